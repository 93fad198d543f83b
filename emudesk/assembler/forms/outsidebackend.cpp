/*
 * Waits for the outside assembler to end and turns its listing and object into a finished build. A
 * timer repeats tryListing until the process has ended or the looks run out, and control goes to
 * listingSeen or giveUp; both end in finish(), which releases the process and enables the menus.
 * The texts travel in shared state: sourceeditbox holds the object's records, and templistbox
 * holds the CAD text until writeProgramOptionFile reuses it for the option text.
 */
#include "emudesk/assembler/forms/outsidebackend.h"

#include "emudesk/asm4/backend4.h"
#include "emudesk/asmbase/hexrecords.h"
#include "emudesk/asm4/optionfile.h"
#include "emudesk/asm4/tasmbackend.h"
#include "emudesk/assembler/clockdelay.h"
#include "emudesk/debugwin/forms/tpprogram.h"
#include "emudesk/assembler/forms/backendsteps.h"
#include "emudesk/state/emudeskstate.h"

#include "shared/installfolder.h"
#include "shared/prompter.h"
#include "shared/textfile.h"

#include <QFileInfo>

namespace emudesk {

using namespace backendsteps;

TasmBackEnd::TasmBackEnd(AssemblerContext& context, QObject* parent)
    : QObject(parent), m_ctx(context), m_delay(new asm8::ClockDelay(context.clock, this))
{
}

TasmBackEnd::~TasmBackEnd() = default;

// Takes over the process; tryListing treats a null one as already ended.
void TasmBackEnd::begin(std::unique_ptr<asm4::AsmProcess> process)
{
    m_process = std::move(process);
    m_running = true;
    m_delay->start(kStartMs, [this] { finishassemblytasm(); });
}

void TasmBackEnd::finishassemblytasm()
{
    m_running = true;
    setDownloadCommands(m_ctx, false);
    m_tries = 0;
    m_found = false;
    tryListing();
}

// One look sets m_ended and m_found, and the timer acts on them 500 ms later. If the process has
// ended by look 3 and the listing exists, listingSeen runs 500 ms after that look; without a
// listing, giveUp runs and no further look is taken. A process still running at look 51 is given
// up after 51 times 500 ms, or 25.5 seconds.
void TasmBackEnd::tryListing()
{
    ++m_tries;
    // The files are read only after the assembler has ended: a listing seen
    // while it still runs may be half written.
    m_ended = !m_process || m_process->finished();
    if (m_ended && QFileInfo(m_ctx.asmstate.asmworkfilepath).isFile())
        m_found = true;
    // m_found is tested first because m_ended is true along with it; the other order would report
    // a listing that exists as missing.
    m_delay->start(kTryMs, [this] {
        if (m_found)
            listingSeen();
        else if (m_ended)
            giveUp(Failure::NoListing);
        else if (m_tries < kTries)
            tryListing();
        else
            giveUp(Failure::NotEnded);
    });
}

// No output file is published on this path. The process has to be stopped before finish(), which
// drops the pointer to it.
void TasmBackEnd::giveUp(Failure failure)
{
    if (failure == Failure::NotEnded) {
        if (m_process)
            m_process->stop();
        errorBox(m_ctx, asm4::kTasmExe + QStringLiteral(" did not end within 25.5 seconds and was stopped.\n")
                            + QStringLiteral("for program to assembler.\n"));
    } else {
        missingFile(m_ctx, m_ctx.asmstate.asmworkfilepath);
    }
    disableRunCommands(m_ctx);
    failedBuild(m_ctx);
    finish();
}

// Needs templistbox and sourceeditbox as listingSeen has filled them. Each false return has
// already shown its own box, so the caller just runs failedBuild.
bool TasmBackEnd::successBranch(const asm4::AssemblerChipKeys& keys)
{
    EmudeskState& s = m_ctx.state;
    const QString cadPath = asm4::joinTreePath(keys.emulatorpath, keys.cadfile);
    const auto start = asm4::cadRomStartText(s.templistbox);
    if (!start) {
        errorBox(m_ctx, korvan::shownPath(cadPath) + QStringLiteral("\n line 2 holds no ROM start address.\n please confirm.\n"));
        return false;
    }
    const asm4::RomMapResult map = asm4::buildRomMap(*start, s.sourceeditbox);
    switch (map.status) {
    case asm4::RomMapResult::Ok:
        break;
    case asm4::RomMapResult::OutOfRom:
        errorBox(m_ctx, asm4::kOutOfRomText);
        return false;
    case asm4::RomMapResult::BadRecord:
        errorBox(m_ctx, QStringLiteral("error found \n%1 line %2: %3\n%4\nfor program to assembler.\n")
                            .arg(asm4::kTempObj)
                            .arg(map.line + 1)
                            .arg(map.why, s.sourceeditbox.value(map.line)));
        return false;
    case asm4::RomMapResult::NoEndRecord:
        errorBox(m_ctx, QStringLiteral("error found \n%1 does not end with %2\nfor program to assembler.\n")
                            .arg(asm4::kTempObj, asm4::kHexEndRecord));
        return false;
    }
    s.mapeditbox = map.rows;
    QString error;
    if (!korvan::writeTextLines(projectFolder(keys) + QLatin1Char('/') + asm4::kRomDat, map.rows, &error)) {
        writeFailed(m_ctx, error);
        return false;
    }
    return true;
}

void TasmBackEnd::listingSeen()
{
    EmudeskState& s = m_ctx.state;
    asm4::AssemblerState& a = m_ctx.asmstate;
    const asm4::AssemblerChipKeys keys = readChipKeys(m_ctx);
    s.chiptype = asm4::decimalKeyValue(keys.confirmid).value_or(-1);

    QStringList listing;
    if (!korvan::readTextLines(a.asmworkfilepath, listing)) {
        giveUp(Failure::NoListing);
        return;
    }
    // Cleared first so that a failed read cannot leave the records of an earlier assembly for
    // buildRomMap.
    s.sourceeditbox.clear();
    if (!korvan::readTextLines(a.tempobjpath, s.sourceeditbox))
        missingFile(m_ctx, a.tempobjpath);
    showListing(m_ctx, listing);
    const QString cadPath = asm4::joinTreePath(keys.emulatorpath, keys.cadfile);
    // An earlier run may have left its option text here, and successBranch would look for the ROM
    // start address in it if the read failed.
    s.templistbox.clear();
    if (!korvan::readTextLines(korvan::localPath(cadPath), s.templistbox))
        missingFile(m_ctx, cadPath);

    disableRunCommands(m_ctx);
    if (asm4::tasmListingSucceeded(listing)) {
        // This is the listing's verdict alone; failedBuild sets it back to 0 when successBranch
        // fails, and the object is then not published.
        s.assembleok = 1;
        controls::setEnabled(m_ctx.windows.pprogram, QStringLiteral("findasmerrorbutton"), false);
        s.asmerrorlisting = 0;
        if (successBranch(keys)) {
            enableBreakpointCommands(m_ctx);
            m_ctx.prompter.showMessage(asm4::kNoErrorText);
            controls::focus(m_ctx.windows.pprogram, QStringLiteral("debuglistbox"));
        } else {
            failedBuild(m_ctx);
        }
    } else {
        m_ctx.prompter.showMessage(asm4::kErrorFoundText);
        m_ctx.windows.pprogram->gotoasmerrortasm();
        controls::setEnabled(m_ctx.windows.pprogram, QStringLiteral("findasmerrorbutton"), true);
        s.asmerrorlisting = 1;
        failedBuild(m_ctx);
    }

    QString error;
    if (s.assembleok == 1) {
        if (saveProgramObject(m_ctx, a.tempobjpath, outputIn(keys, QStringLiteral(".obj"))))
            recordKey(m_ctx, QStringLiteral("confirmletterbody"), outputKey(keys, QStringLiteral(".obj")));
    }
    if (!korvan::copyFileOverwrite(a.asmworkfilepath, outputIn(keys, QStringLiteral(".lst")), &error))
        writeFailed(m_ctx, error);

    // Comes after successBranch, which needs the CAD text in templistbox, and after recordKey, so
    // that the object's key is saved as well.
    writeProgramOptionFile(m_ctx, keys, asm4::CodeOptionTable::Outside);
    finish();
}

void TasmBackEnd::finish()
{
    enableAfterAssembly(m_ctx);
    setDownloadCommands(m_ctx, true);
    // The command disabled the Assembler menu; nothing after this back end
    // would enable it again.
    controls::setEnabled(m_ctx.windows.pmainwin, QStringLiteral("assemblermenu"), true);
    // Released before finished() is emitted, so this back end no longer holds the old process when
    // a receiver reacts.
    m_process.reset();
    m_running = false;
    // A new program of the table assembler starts without breakpoints.
    followBreakpoints(m_ctx, AssembledBreakpoints::ClearOnBoard);
    emit finished();
}

} // namespace emudesk
