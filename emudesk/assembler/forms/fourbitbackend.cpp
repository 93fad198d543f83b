/*
 * Carries a built-in 4-bit assembly from its listing file to the published object, listing and
 * option files. begin() defers to the event loop, finishassembly4bit waits for the listing, and
 * the wait ends in listingSeen or giveUp. listingSeen collects the chip's keys and the CAD text,
 * has asm4::buildFourBit compute the result, and applies it to flags, windows and disk. assembleok
 * is the verdict that the later steps test, and both ways out pass through finish().
 */
#include "emudesk/assembler/forms/fourbitbackend.h"

#include "emudesk/asm4/assembler4.h"
#include "emudesk/asm4/backend4.h"
#include "emudesk/asm4/optionfile.h"
#include "emudesk/assembler/clockdelay.h"
#include "emudesk/assembler/listingwait.h"
#include "emudesk/debugwin/forms/tpprogram.h"
#include "emudesk/assembler/forms/backendsteps.h"
#include "emudesk/state/emudeskstate.h"

#include "shared/installfolder.h"
#include "shared/prompter.h"
#include "shared/textfile.h"

#include <QFile>

namespace emudesk {

using namespace backendsteps;

FourBitBackEnd::FourBitBackEnd(AssemblerContext& context, QObject* parent)
    : QObject(parent), m_ctx(context), m_delay(new asm8::ClockDelay(context.clock, this))
{
}

// A delay of 0 still goes through the timer, so the caller returns before the work starts.
// m_running is set here too, so that running() is true during that gap.
void FourBitBackEnd::begin()
{
    m_running = true;
    m_delay->start(0, [this] { finishassembly4bit(); });
}

void FourBitBackEnd::finishassembly4bit()
{
    m_running = true;
    setDownloadCommands(m_ctx, false);
    // 51 looks, each followed by 500 ms, make the longest wait about 25.5 seconds.
    asm8::waitForFile(*m_delay, m_ctx.asmstate.asmlistpath, kTries, kTryMs, [this] { listingSeen(); },
                      [this] { giveUp(); });
}

// Also reached from listingSeen when the file is there but cannot be read. startRomBuild does not
// run on this path, so the menus are enabled here. A pending assembleanddownload of 1 is dropped
// to 0; other values stay.
void FourBitBackEnd::giveUp()
{
    EmudeskState& s = m_ctx.state;
    missingFile(m_ctx, m_ctx.asmstate.asmlistpath);
    disableRunCommands(m_ctx);
    failedBuild(m_ctx);
    if (s.assembleanddownload == 1)
        s.assembleanddownload = 0;
    removeScratch(m_ctx, m_ctx.asmstate.tempfalseasmpath);
    enableAfterAssembly(m_ctx);
    // No ROM-file build follows: the commands it would enable come back now.
    setDownloadCommands(m_ctx, true);
    controls::setEnabled(m_ctx.windows.pmainwin, QStringLiteral("assemblermenu"), true);
    finish();
}

void FourBitBackEnd::listingSeen()
{
    EmudeskState& s = m_ctx.state;
    asm4::AssemblerState& a = m_ctx.asmstate;

    QStringList listing;
    if (!korvan::readTextLines(a.asmlistpath, listing)) {
        giveUp();
        return;
    }
    s.list4bitfile = a.asmlistpath;
    const asm4::AssemblerChipKeys keys = readChipKeys(m_ctx);
    s.chiptype = asm4::decimalKeyValue(keys.confirmid).value_or(-1);
    showListing(m_ctx, listing);
    disableRunCommands(m_ctx);

    asm4::Backend4Input in;
    in.listing = listing;
    in.chiptype = s.chiptype;
    in.flag83fftext = s.flag83fftext;
    in.embeddedincluded = s.embeddedobjloaded == 1;
    in.embeddedLines = s.embeddedsourcelines;
    in.chipOptions = s.selectedoptionnode;
    in.cadsecondbank = a.cadsecondbank;
    in.cadPath = asm4::joinTreePath(keys.emulatorpath, keys.cadfile);
    // The CAD file is read just for a listing without errors. Otherwise, or when the read fails,
    // in.cadLines stays unset, and the test before the r.problem box relies on that to avoid a
    // second message.
    const bool assembled = asm4::listingSucceeded(listing);
    if (assembled) {
        QStringList cad;
        if (korvan::readTextLines(korvan::localPath(in.cadPath), cad)) {
            in.cadLines = cad;
            s.mapeditbox = cad;
        } else {
            missingFile(m_ctx, in.cadPath);
        }
    }
    const asm4::Backend4Result r = asm4::buildFourBit(in);
    // The bank value goes into the build and comes back out, so it carries over to the next
    // assembly.
    a.cadsecondbank = r.cadsecondbank;
    const QString folder = projectFolder(keys);
    QString error;

    if (r.assembled) {
        controls::focus(m_ctx.windows.pprogram, QStringLiteral("debuglistbox"));
        s.assembleok = 1;
        controls::setEnabled(m_ctx.windows.pprogram, QStringLiteral("findasmerrorbutton"), false);
        s.asmerrorlisting = 0;
        // When cad4bitLines is empty, the three bank lists in the watch window keep their old
        // content. A failed write is reported but does not fail the build.
        if (!r.cad4bitLines.isEmpty()) {
            if (!korvan::writeTextLines(korvan::installPath(asm4::kCad4bitFile), r.cad4bitLines, &error))
                writeFailed(m_ctx, error);
            controls::setLines(m_ctx.windows.pwatchcadx, QStringLiteral("abanklistbox"), r.abank);
            controls::setLines(m_ctx.windows.pwatchcadx, QStringLiteral("bbanklistbox"), r.bbank);
            controls::setLines(m_ctx.windows.pwatchcadx, QStringLiteral("leftbanklistbox"), r.leftbank);
        }
        for (const QString& box : r.boxes)
            errorBox(m_ctx, box);
        // A missing CAD file has been shown as such already.
        if (!r.problem.isEmpty() && in.cadLines)
            errorBox(m_ctx, r.problem);
        // Narrows the build's own verdict by the write of its object: saveProgramObject later
        // copies this very file, so after a failed write it could publish an older object.
        bool built = r.built();
        if (built && !korvan::writeTextLines(folder + QLatin1Char('/') + asm4::kTempObj, r.objectLines, &error)) {
            writeFailed(m_ctx, error);
            built = false;
        }
        if (built)
            enableBreakpointCommands(m_ctx);
        else
            failedBuild(m_ctx);
        // Loads the listing a second time now that assembleok is settled, because showListing
        // loaded the raw lines while it was 0. The List file window keeps the raw listing.
        m_ctx.windows.pprogram->loadListing(r.programListing, m_ctx.asmstate.sourceencoding);
    } else {
        m_ctx.prompter.showMessage(asm4::kErrorFoundText);
        m_ctx.windows.pprogram->loadListing(r.programListing, m_ctx.asmstate.sourceencoding);
        m_ctx.windows.pprogram->gotoasmerror4bit();
        controls::setEnabled(m_ctx.windows.pprogram, QStringLiteral("findasmerrorbutton"), true);
        s.asmerrorlisting = 1;
        failedBuild(m_ctx);
    }

    // 1 here means that the listing had no errors and that the object was built and written, since
    // failedBuild has set 0 otherwise. A pending assembleanddownload of 1 becomes 2 in the first
    // case and 0 in the second.
    if (s.assembleok == 1) {
        if (saveProgramObject(m_ctx, folder + QLatin1Char('/') + asm4::kTempObj, outputIn(keys, QStringLiteral(".obj"))))
            recordKey(m_ctx, QStringLiteral("confirmletterbody"), outputKey(keys, QStringLiteral(".obj")));
        if (s.assembleanddownload == 1)
            s.assembleanddownload = 2;
    } else if (s.assembleanddownload == 1) {
        s.assembleanddownload = 0;
    }
    if (!korvan::copyFileOverwrite(a.asmlistpath, outputIn(keys, QStringLiteral(".list")), &error))
        writeFailed(m_ctx, error);

    writeProgramOptionFile(m_ctx, keys, asm4::CodeOptionTable::FourBit);
    controls::setEnabled(m_ctx.windows.pmainwin, {"menudirforassem", "menuconfirmview", "menuobjandrom"}, true);
    removeScratch(m_ctx, a.tempfalseasmpath);
    controls::setEnabled(m_ctx.windows.pconfigure, QStringLiteral("traceoptions"), true);
    startRomBuild();
    finish();
}

// The flags are set before the hook is called, so that the build finds them. With a good object
// and a hook, the function returns with romafterassembly at 1 and menugenerate8bit disabled;
// otherwise both are put back here.
void FourBitBackEnd::startRomBuild()
{
    EmudeskState& s = m_ctx.state;
    s.romtootp = 0;
    s.romafterassembly = 1;
    controls::setEnabled(m_ctx.windows.pobjandrom, QStringLiteral("menugenerate8bit"), false);
    // Only an error-free assembly has an object: after a failed one the
    // ROM File window still holds an older program's object, which must not
    // be saved under this source's name.
    if (s.assembleok == 1 && s.hooks.startobjandrombuild) {
        s.hooks.startobjandrombuild();
        return;
    }
    // Without a ROM-file build the commands it enables at its end come back
    // at once, so that nothing stays disabled.
    controls::setEnabled(m_ctx.windows.pmainwin, {"assemblermenu", "objdownloadbutton", "tbtnassembleranddownload"},
                         true);
    controls::setEnabled(m_ctx.windows.pobjdownloadform, QStringLiteral("menuobjdownload"), true);
    controls::setEnabled(m_ctx.windows.pobjandrom, QStringLiteral("menugenerate8bit"), true);
    s.romafterassembly = 0;
}

// running() is already false when the breakpoint hook and the receivers of finished() are called,
// so they see an idle back end.
void FourBitBackEnd::finish()
{
    m_running = false;
    followBreakpoints(m_ctx, AssembledBreakpoints::KeepOnLines);
    emit finished();
}

} // namespace emudesk
