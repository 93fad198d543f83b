/*
 * Carries an assembly run from its listing to the finished project files. The entry call only
 * starts a timed wait; the rest runs in callbacks, through listingSeen or giveUp, and both end in
 * finish. listingSeen shows the listing, then settles the verdict, which buildObject decides when
 * the assembler found no errors, and writes the output files last, because the object is saved
 * only under assembleok. All steps work on the shared AssemblerContext.
 */
#include "emudesk/assembler/forms/risc8backend.h"

#include "emudesk/asm4/backend4.h"
#include "emudesk/asm4/optionfile.h"
#include "emudesk/asm8/backend8.h"
#include "emudesk/assembler/clockdelay.h"
#include "emudesk/assembler/listingwait.h"
#include "emudesk/debugwin/forms/tpprogram.h"
#include "emudesk/debugwin/sourcelines.h"
#include "emudesk/assembler/forms/backendsteps.h"
#include "emudesk/assembler/forms/tpassemblerokerror.h"
#include "emudesk/asm8/forms/tphex.h"
#include "emudesk/asm8/forms/tprisc8bit.h"
#include "emudesk/state/emudeskstate.h"

#include "shared/installfolder.h"
#include "shared/prompter.h"
#include "shared/textfile.h"

namespace emudesk {

using namespace backendsteps;

// The context is kept by reference, so it must outlive this object. The delay gets this object as
// its parent and is freed with it.
Risc8BackEnd::Risc8BackEnd(AssemblerContext& context, QObject* parent)
    : QObject(parent), m_ctx(context), m_delay(new asm8::ClockDelay(context.clock, this))
{
}

void Risc8BackEnd::finishassembly8bitrisc()
{
    m_running = true;
    controls::setEnabled(m_ctx.windows.pmainwin, QStringLiteral("objdownloadbutton"), false);
    controls::setEnabled(m_ctx.windows.pobjdownloadform, QStringLiteral("menuobjdownload"), false);
    // At worst 51 looks of 100 ms each are made, so giveUp comes after about 5.1 s of clock time.
    // The wait keeps a reference to asmlistpath, not a copy: the member must stay alive, and a
    // change to it during the wait redirects the looks still to come.
    asm8::waitForFile(*m_delay, m_ctx.asmstate.asmlistpath, kTries, kTryMs, [this] { listingSeen(); },
                      [this] { giveUp(); });
}

// Reached when the wait runs out, and also from listingSeen when the file is there but cannot be
// read. It calls finish itself, so a caller must return right after it or finished() would be
// emitted twice.
void Risc8BackEnd::giveUp()
{
    missingFile(m_ctx, m_ctx.asmstate.asmlistpath);
    showWriteErrors();
    disableRunCommands(m_ctx);
    failedBuild(m_ctx);
    finish();
}

// Each false return follows an error report, so the caller need not add the reason. mapeditbox is
// replaced as soon as the cad file is read, and objedit before TEMP.OBJ is written: a failed write
// returns false with the new rows already in objedit.
bool Risc8BackEnd::buildObject()
{
    const asm4::AssemblerChipKeys& keys = m_ctx.asmstate.assemblerchipkeys;
    const QString cadPath = asm4::joinTreePath(keys.emulatorpath, keys.cadfile);
    QStringList cad;
    if (!korvan::readTextLines(korvan::localPath(cadPath), cad)) {
        missingFile(m_ctx, cadPath);
        return false;
    }
    m_ctx.asmstate.mapeditbox = cad;
    const QStringList hex = m_ctx.windows.phex ? m_ctx.windows.phex->lines() : QStringList();
    const asm8::ObjectRowsResult rows = asm8::buildObjectRows(cad, hex);
    switch (rows.status) {
    case asm8::ObjectRowsResult::Ok:
        break;
    case asm8::ObjectRowsResult::NoRomSize:
        errorBox(m_ctx, korvan::shownPath(cadPath) + QStringLiteral("\n line 4 holds no program ROM size.\n please confirm.\n"));
        return false;
    case asm8::ObjectRowsResult::OutOfRom:
        errorBox(m_ctx, asm4::kOutOfRomText);
        return false;
    case asm8::ObjectRowsResult::BadRecord:
        // rows.line counts from 0, so index 0 is shown as record 1; value() gives an empty string
        // for an index outside the list.
        errorBox(m_ctx, QStringLiteral("error found \nHEX record %1 %2: %3\nfor program to assembler.\n")
                            .arg(rows.line + 1)
                            .arg(hex.value(rows.line), rows.why));
        return false;
    }
    m_ctx.asmstate.objedit = rows.rows;
    const QString tempObj = projectFolder(keys) + QLatin1Char('/') + asm4::kTempObj;
    QString error;
    if (!korvan::writeTextLines(tempObj, rows.rows, &error)) {
        writeFailed(m_ctx, error);
        return false;
    }
    return true;
}

void Risc8BackEnd::listingSeen()
{
    EmudeskState& s = m_ctx.state;
    asm4::AssemblerState& a = m_ctx.asmstate;
    const asm4::AssemblerChipKeys& keys = a.assemblerchipkeys;
    const int chiptype = asm4::decimalKeyValue(keys.confirmid).value_or(-1);

    QStringList listing;
    if (!korvan::readTextLines(a.asmlistpath, listing)) {
        giveUp();
        return;
    }
    s.list8bitfile = a.asmlistpath;
    // The listing puts an error line before or after its source line's, by
    // when the assembler found it: the assembler says which line each is
    // about.
    if (m_ctx.windows.prisc8bit)
        for (const asm8::Risc8Diagnostic& d : m_ctx.windows.prisc8bit->lastResult().diagnostics)
            if (d.listingIndex >= 0 && d.lineListingIndex >= 0)
                m_ctx.errorlines.append({d.listingIndex, d.text,
                    listingsourcenumber(listing.value(d.lineListingIndex), sourcenumberfield(ListingKind::Risc8bit).column)
                        .value_or(0)});
    showListing(m_ctx, listing);
    disableRunCommands(m_ctx);
    m_ctx.windows.pprogram->loadListing(asm8::cutSymbolTable(listing), m_ctx.asmstate.sourceencoding);
    controls::showWindow(m_ctx.windows.passemblerokerror);
    if (m_ctx.windows.passemblerokerror)
        m_ctx.windows.passemblerokerror->clearLines();

    // Without the prisc8bit window there is no result to consult, and that counts as a failed
    // assembly.
    const bool errors = !m_ctx.windows.prisc8bit || m_ctx.windows.prisc8bit->commandstate.asm8errorsfound == 1;
    auto showMessage = [this](const QString& text) {
        m_ctx.asmstate.assemblermessagetext = text;
        if (m_ctx.windows.passemblerokerror)
            m_ctx.windows.passemblerokerror->showassemblermessage(m_ctx.asmstate.assemblermessagetext);
    };
    auto errorBranch = [&] {
        showMessage(asm4::kErrorFoundText);
        showWriteErrors();
        m_ctx.windows.pprogram->gotoasmerror8bitrisc();
        controls::setEnabled(m_ctx.windows.pprogram, QStringLiteral("findasmerrorbutton"), true);
        s.asmerrorlisting = 1;
        failedBuild(m_ctx);
    };
    if (errors) {
        errorBranch();
    } else {
        // Emptied first, so a buildObject that stops before its rows are ready leaves no rows of
        // an earlier program.
        a.objedit.clear();
        controls::focus(m_ctx.windows.pprogram, QStringLiteral("debuglistbox"));
        // The rows are built before the verdict is shown, so that code the
        // ROM cannot hold is reported as the failure it is.
        if (buildObject()) {
            s.assembleok = 1;
            controls::setEnabled(m_ctx.windows.pprogram, QStringLiteral("findasmerrorbutton"), false);
            s.asmerrorlisting = 0;
            showMessage(asm4::kNoErrorText);
            enableBreakpointCommands(m_ctx);
        } else {
            showMessage(asm4::kErrorFoundText);
            controls::setEnabled(m_ctx.windows.pprogram, QStringLiteral("findasmerrorbutton"), false);
            // The assembler reported no error here, so there is no error line to search for, and
            // the flag and the find button are both off.
            s.asmerrorlisting = 0;
            failedBuild(m_ctx);
        }
    }

    const QString folder = projectFolder(keys);
    const QString objPath = outputIn(keys, QStringLiteral(".obj"));
    const QString listCopy = outputIn(keys, QStringLiteral(".list"));
    const QString optPath = outputIn(keys, QStringLiteral(".opt"));
    QString error;
    if (s.assembleok == 1) {
        // A failure is reported and the assembled object loaded all the same.
        (void)saveProgramObject(m_ctx, folder + QLatin1Char('/') + asm4::kTempObj, objPath);
    }
    // The listing is copied after a failed assembly too, and a failed copy does not stop the
    // option file.
    if (!korvan::copyFileOverwrite(a.asmlistpath, listCopy, &error))
        writeFailed(m_ctx, error);

    const QString templatePath = asm4::joinTreePath(keys.emulatorpath, keys.optioncad);
    QStringList option;
    const asm4::OptionFileWrite written = asm4::writeOptionFile(optPath, korvan::localPath(templatePath),
        s.selectedoptionnode, chiptype, asm4::CodeOptionTable::Risc8, &option, &error);
    if (written == asm4::OptionFileWrite::TemplateUnread) {
        missingFile(m_ctx, templatePath);
    } else {
        // The option lines are shown even when their file could not be written, but loadOption
        // runs only after a successful write.
        controls::setLines(m_ctx.windows.p8bitwatch, QStringLiteral("templistbox"), option);
        if (written == asm4::OptionFileWrite::NotWritten)
            writeFailed(m_ctx, error);
        else
            loadOption(m_ctx, option);
    }
    finish();
}

void Risc8BackEnd::showWriteErrors()
{
    // Output files the assembler could not write whole: the disk keeps the
    // old ones, so the user is told which and why.
    if (!m_ctx.windows.prisc8bit || !m_ctx.windows.passemblerokerror)
        return;
    controls::showWindow(m_ctx.windows.passemblerokerror);
    for (const QString& error : m_ctx.windows.prisc8bit->lastResult().writeErrors)
        m_ctx.windows.passemblerokerror->showassemblermessage(asm8::writeErrorLine(error));
}

// m_running drops before the breakpoints are followed and the signal goes out, so a slot on
// finished() that asks running() gets false.
void Risc8BackEnd::finish()
{
    enableAfterAssembly(m_ctx);
    setDownloadCommands(m_ctx, true);
    controls::setEnabled(m_ctx.windows.pmainwin, QStringLiteral("assemblermenu"), true);
    m_running = false;
    followBreakpoints(m_ctx, AssembledBreakpoints::KeepOnLines);
    emit finished();
}

} // namespace emudesk
