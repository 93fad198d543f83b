/*
 * Carries the assemble command from the click to the point where a back end takes over. The click
 * locks the command, reads the option tree and the chip's keys, and chooses the outside, 4-bit or
 * 8-bit path. Each path writes the editor's text into the project folder and starts or runs its
 * assembler, then passes on to its back end, whose finished signal releases the lock. A failure
 * after the lock goes through earlyExit instead, which also gives the controls back. File paths
 * and keys travel in m_asmstate, which the back ends reach through m_ctx.
 */
#include "emudesk/assembler/forms/assemblermenu.h"

#include "emudesk/asm4/assembler4.h"
#include "emudesk/asm4/backend4.h"
#include "emudesk/assembler/forms/fourbitbackend.h"
#include "emudesk/assembler/forms/outsidebackend.h"
#include "emudesk/assembler/forms/asmerrorlocator.h"
#include "emudesk/assembler/forms/backendsteps.h"
#include "emudesk/assembler/forms/risc8backend.h"
#include "emudesk/assembler/forms/tpassemblerokerror.h"
#include "emudesk/asm8/forms/tprisc8bit.h"
#include "emudesk/debugwin/forms/tpprogram.h"
#include "emudesk/state/chipkeys.h"
#include "emudesk/state/emudeskstate.h"
#include "emudesk/state/startuptext.h"

#include "shared/forms/windowfit.h"
#include "shared/installfolder.h"
#include "shared/prompter.h"
#include "shared/selectiontree.h"
#include "shared/textfile.h"
#include "shared/treekinds.h"
#include "shared/usertext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextEdit>

namespace emudesk {

using namespace backendsteps;
using asm4::AssemblyPath;

namespace {
const QString kNoPathText = QStringLiteral(
    "The chip's keys \"bodytype\" %1 and \"cpu8bit\" \"%2\" name no assembler.\n please confirm.\n");
}

// m_ctx refers to m_asmstate in this same object, and the locator keeps a reference to m_ctx, so
// neither may move while the object lives. The window pointers are copied here: a later change to
// the caller's struct is not seen. The empty braces at the end of m_ctx start the error line list
// empty.
AssemblerMenu::AssemblerMenu(EmudeskState& state, korvan::Prompter& prompter, korvan::Clock& clock,
                             const AssemblerWindows& windows, std::function<void(const QString&)> showworkingfolder,
                             std::function<bool()> nameprogram, QObject* parent)
    : QObject(parent),
      m_ctx{state, m_asmstate, prompter, clock, windows, std::move(showworkingfolder), {}},
      m_locator(std::make_unique<AsmErrorLocator>(m_ctx)),
      m_tasm(new TasmBackEnd(m_ctx, this)),
      m_fourbit(new FourBitBackEnd(m_ctx, this)),
      m_risc8(new Risc8BackEnd(m_ctx, this)),
      m_processFactory([] { return std::make_unique<asm4::QtAsmProcess>(); }),
      m_nameprogram(std::move(nameprogram))
{
    // The click calls this without testing it, and calling an empty std::function throws.
    Q_ASSERT(m_nameprogram);
    connect(m_tasm, &TasmBackEnd::finished, this, &AssemblerMenu::backEndEnded);
    connect(m_fourbit, &FourBitBackEnd::finished, this, &AssemblerMenu::backEndEnded);
    connect(m_risc8, &Risc8BackEnd::finished, this, &AssemblerMenu::backEndEnded);
}

// Defined here because destroying the unique_ptr to AsmErrorLocator needs the complete class,
// which this file includes.
AssemblerMenu::~AssemblerMenu() = default;

// Releases the lock only. Unlike earlyExit it enables no controls and leaves assembleanddownload
// as it is.
void AssemblerMenu::backEndEnded()
{
    m_busy = false;
}

// Undoes what the click did before a back end took over. The names here must cover those the click
// disables: one added there and forgotten here would stay disabled after a failed start. Enabling
// one that was not yet disabled does no harm, so the same routine serves early and late failures.
void AssemblerMenu::earlyExit()
{
    EmudeskState& s = m_ctx.state;
    controls::setEnabled(m_ctx.windows.pmainwin,
                         {"assemblermenu", "objdownloadbutton", "tbtnassembleranddownload", "menudirforassem",
                          "menuconfirmview", "menuobjandrom"},
                         true);
    controls::setEnabled(m_ctx.windows.pobjdownloadform, QStringLiteral("menuobjdownload"), true);
    // The download that was to follow this assembly is dropped with it; a flag left at 1 would
    // outlive the failed command.
    if (s.assembleanddownload == 1)
        s.assembleanddownload = 0;
    m_busy = false;
}

void AssemblerMenu::clearAtFirstUse(bool cpu8bit)
{
    const AssemblerWindows& w = m_ctx.windows;
    // For other chips nothing is cleared, yet the click counts the first use as done either way.
    if (!cpu8bit)
        return;
    if (w.prisc8bit)
        w.prisc8bit->programedit()->clear();
    m_asmstate.objedit.clear();
    m_asmstate.mapeditbox.clear();
    controls::clear(w.p8bitwatch, QStringLiteral("templistbox"));
    for (const char* name : {"objdownloadwrite", "objdownloadwritebox", "objuploadread", "objuploadreadbox"})
        controls::clear(w.pobjdownloadform, QLatin1String(name));
    for (const char* name : {"tempedit", "romtexteditbox", "maskchecksumbox", "addmaskchecksumbox"})
        controls::clear(w.pwatchcadx, QLatin1String(name));
    controls::clear(w.pobjandrom, QStringLiteral("cadsourceeditbox"));
    controls::clear(w.pobjandrom, QStringLiteral("cadmapeditbox"));
    if (w.passemblerokerror)
        w.passemblerokerror->clearLines();
    controls::clear(w.pversionup, QStringLiteral("iceversionupread"));
    controls::clear(w.pversionup, QStringLiteral("iceversionupreadeditbox"));
    // Unlike its neighbours this box is not left empty but gets the default record.
    controls::setLines(w.pversionup, QStringLiteral("iceversionwrite"), defaultVersionRecord());
    controls::clear(w.plistfile, QStringLiteral("listfileedit"));
}

void AssemblerMenu::setWorkingFolder(const QString& filepath)
{
    // This changes the current folder of the whole process, so relative paths anywhere in the
    // program resolve against it from here on. A failure is only shown: the click goes on with the
    // assembly, and workingfolder keeps its former value.
    if (!QDir::setCurrent(korvan::localPath(filepath))) {
        m_ctx.prompter.showMessage(QStringLiteral("Setting  ") + korvan::shownPath(filepath) + QStringLiteral("    fail  "));
        return;
    }
    const QString current = QDir::currentPath();
    if (current.isEmpty()) {
        m_ctx.prompter.showMessage(QStringLiteral("Getting  ") + korvan::shownPath(filepath) + QStringLiteral("    fail  "));
        return;
    }
    // At most 260 characters are kept: of a 300-character path the last 40 are cut from the stored
    // and shown text, while the process's current folder is unaffected.
    m_asmstate.workingfolder = current.left(260);
    if (m_ctx.showworkingfolder)
        m_ctx.showworkingfolder(m_asmstate.workingfolder);
}

bool AssemblerMenu::saveSource(const QString& path)
{
    auto* edit = qobject_cast<QTextEdit*>(controls::find(m_ctx.windows.pprogram, QStringLiteral("programedit")));
    // Without an editor the text is empty, and a file with no lines is written.
    const QString text = edit ? edit->toPlainText() : QString();
    // The assemblers read the program's bytes: the editor's text in the form
    // of the file it was read from (so the bytes a Save writes there), one
    // character per byte, without a byte-order mark.
    korvan::TextForm form = korvan::textFormOf(m_ctx.state.editorsource.bytes);
    form.byteOrderMark = false;
    m_asmstate.sourceencoding = korvan::writtenEncoding(text, form);
    // The text is encoded before it is split, so the lines hold bytes and not letters. In a UTF-8
    // program an "é" is the two bytes C3 A9 and so becomes two characters here. An empty text is
    // kept apart because splitting it would give one empty line.
    const QStringList lines =
        text.isEmpty() ? QStringList() : korvan::latin1(korvan::encodeText(text, form)).split(QLatin1Char('\n'));
    QString error;
    if (!korvan::writeTextLines(path, lines, &error)) {
        // The message is given here, so callers only have to end the command.
        writeFailed(m_ctx, error);
        return false;
    }
    return true;
}

void AssemblerMenu::assemblermenuClick()
{
    EmudeskState& s = m_ctx.state;
    const AssemblerWindows& w = m_ctx.windows;
    // One assembly at a time: the command's controls are disabled until its
    // back end ends, and a call by other means waits for that too.
    if (m_busy)
        return;
    // An unnamed program is named before anything is written; without a
    // name the command ends here (a pending "Assembler & Download" with it).
    if (s.programfilepath.isEmpty() && !m_nameprogram()) {
        // Nothing has been locked or disabled yet, so only the flag needs resetting and earlyExit
        // is not called.
        if (s.assembleanddownload == 1)
            s.assembleanddownload = 0;
        return;
    }
    // From here on each way out must lead to earlyExit or to a back end's finished signal; a plain
    // return would leave the command locked.
    m_busy = true;
    m_ctx.errorlines.clear();
    callHook(s.hooks.stopuserwatchrefresh);
    controls::setEnabled(w.pmainwin, {"assemblermenu", "objdownloadbutton", "tbtnassembleranddownload"}, false);
    controls::setEnabled(w.pobjdownloadform, QStringLiteral("menuobjdownload"), false);

    const bool first = s.assemblerfirstuse == 0;
    if (first) {
        controls::clear(w.perrorice, QStringLiteral("errorreadedit"));
        controls::clear(w.pversionup, QStringLiteral("iceversionupread"));
        controls::clear(w.pversionup, QStringLiteral("iceversionupreadeditbox"));
        // Made ready without reaching the screen: the error window comes up
        // with a message only, and the keyboard stays where it is.
        for (QWidget* window : {w.pversionup, w.perrorice})
            korvan::showThenHideOffScreen(window);
    }

    // The option tree as the programmer last saved it, and the chip's place
    // in it (the old nodes go with the old tree).
    const QString optionPath = korvan::installPath(QStringLiteral("opticselect.dat"));
    QString optionError;
    // A tree that can't be read is reported but does not end the command. The node is looked up
    // again in either case, since the pointer from before the load can't be relied on.
    if (!s.microtree.load(optionPath, korvan::treekinds::options, &optionError))
        korvan::prompts::fileNotRead(m_ctx.prompter, optionPath, optionError);
    s.selectedoptionnode = korvan::chipAt(s.microtree, s.selectedgroupindex, s.selectedchipindex);

    controls::setEnabled(w.pmainwin, {"menudirforassem", "menuconfirmview", "menuobjandrom"}, false);

    if (!s.selectedchipnode) {
        m_ctx.prompter.messageBox(korvan::Prompter::Warning, startuptext::kNoChipCaption, startuptext::noChipSelected(selectTreePath()),
                                  korvan::Prompter::Ok);
        earlyExit();
        return;
    }
    const asm4::AssemblerKeyRead keys = asm4::readAssemblerKeys(s.selectedchipnode, m_asmstate.assemblerchipkeys);
    // Stored before the check below, so a bad key ends the command with the other results already
    // in the state. The chip type and lcdexe are replaced only when the read gave a value;
    // otherwise the earlier ones stand.
    m_asmstate.assemblerchipkeys = keys.keys;
    if (keys.chiptype)
        s.chiptype = *keys.chiptype;
    if (keys.lcdexe)
        s.lcdexevalue = *keys.lcdexe;
    if (!keys.ok()) {
        m_ctx.prompter.messageBox(korvan::Prompter::Critical, startuptext::kKeyValueCaption,
                                  startuptext::notANumber(selectTreePath(), keys.badKey, keys.badValue),
                                  korvan::Prompter::Ok);
        earlyExit();
        return;
    }

    // This waits for the keys because the clearing depends on cpu8bit, which must be exactly
    // "true". The flag is set only now, so a first click that ended above for want of a chip or a
    // valid key repeats the first-use steps next time.
    if (first)
        clearAtFirstUse(keys.cpu8bit == QLatin1String("true"));
    s.assemblerfirstuse = 1;

    setWorkingFolder(keys.keys.filepath);

    m_lastPath = asm4::chooseAssemblyPath(keys.bodytype, keys.cpu8bit);
    // Each path writes both mode flags before it runs, so none is left from another chip's
    // assembly: outside gives 1 and 0, 4-bit 0 and 0, 8-bit 0 and 1. With no path they stay as
    // they were.
    switch (m_lastPath) {
    case AssemblyPath::Outside:
        s.bodytype1mode = 1;
        s.risc8bitmode = 0;
        runOutside(keys);
        break;
    case AssemblyPath::FourBit:
        s.bodytype1mode = 0;
        s.risc8bitmode = 0;
        runFourBit(keys);
        break;
    case AssemblyPath::Risc8:
        s.bodytype1mode = 0;
        s.risc8bitmode = 1;
        runRisc8(keys);
        break;
    case AssemblyPath::None:
        errorBox(m_ctx, kNoPathText.arg(keys.bodytype ? QString::number(*keys.bodytype) : QStringLiteral("(none)"),
                                        keys.cpu8bit));
        earlyExit();
        break;
    }
}

// Prepares the project folder, then starts the outside assembler as a separate process. The steps
// are in order: tools copied, needed files checked, old outputs removed, source written, process
// started. The function returns while the process may still be running, and the rest is up to
// m_tasm.
void AssemblerMenu::runOutside(const asm4::AssemblerKeyRead& keys)
{
    const asm4::AssemblerChipKeys& k = keys.keys;
    const QString folder = projectFolder(k);
    auto inFolder = [&folder](const QString& name) { return folder + QLatin1Char('/') + name; };
    m_asmstate.asmworkfilepath = inFolder(asm4::kTempLst);
    m_asmstate.tempobjpath = inFolder(asm4::kTempObj);
    const QString cadinformationfile = asm4::joinTreePath(k.emulatorpath, k.cadfile);
    const QString optionCad = asm4::joinTreePath(k.emulatorpath, k.optioncad);

    // The assembler and its tables beside the source. A copy that fails
    // ends the command: the project folder may hold an older (or anyone's)
    // TASM.EXE, which must not run in place of the installation's.
    for (const QString& name : {asm4::kTasmExe, asm4::kTasm01, asm4::kTasm02}) {
        const QString from = korvan::installPath(name);
        QString error;
        // exists() follows links, so a link whose target is gone looks missing. The second test
        // lets it through to the copy, whose message then names the real failure.
        if (!QFileInfo::exists(from) && !QFileInfo(from).isSymLink()) {
            missingFile(m_ctx, from);
            earlyExit();
            return;
        }
        if (!korvan::copyFileOverwrite(from, inFolder(name), &error)) {
            errorBox(m_ctx, asm4::tasmCopyFailed(from, inFolder(name), error));
            earlyExit();
            return;
        }
    }
    // Each pair holds the path to test and the path to show in the message. The two cad files are
    // looked for under emulatorpath, not in the project folder.
    const QList<QPair<QString, QString>> needed = {
        {inFolder(asm4::kTasmExe), asm4::joinTreePath(k.filepath, asm4::kTasmExe)},
        {inFolder(asm4::kTasm01), asm4::joinTreePath(k.filepath, asm4::kTasm01)},
        {korvan::localPath(cadinformationfile), cadinformationfile},
        {korvan::localPath(optionCad), optionCad},
    };
    for (const auto& [local, shown] : needed) {
        // isFile() also refuses a folder that bears the file's name.
        if (!QFileInfo(local).isFile()) {
            missingFile(m_ctx, shown);
            earlyExit();
            return;
        }
    }
    // The outside assembler's outputs of an earlier run go first: one left
    // behind would be read as this run's.
    for (const QString& name : {asm4::kGoDoc, asm4::kTempLst, asm4::kTempObj}) {
        QString error;
        if (!korvan::removeFile(inFolder(name), &error)) {
            writeFailed(m_ctx, error);
            earlyExit();
            return;
        }
    }

    m_asmstate.tempasmpath = inFolder(asm4::kTempAsm);
    if (!saveSource(m_asmstate.tempasmpath)) {
        earlyExit();
        return;
    }
    std::unique_ptr<asm4::AsmProcess> process = m_processFactory();
    QString error;
    // On failure the process object is destroyed as the function returns, and no back end has been
    // started.
    if (!process->start(inFolder(asm4::kTasmExe), asm4::tasmArguments(keys.instruction), folder, &error)) {
        errorBox(m_ctx, error + QStringLiteral("\nfor program to assembler.\n"));
        earlyExit();
        return;
    }
    // Ownership passes to the back end, and process is empty afterwards. The lock stays on until
    // finished arrives.
    m_tasm->begin(std::move(process));
}

// Assembles inside the program, without a separate process: assemble4bit has ended by the time the
// back end begins. The source is written to tempfalseasmpath and copied from there to tempasmpath,
// so that both files hold the same bytes.
void AssemblerMenu::runFourBit(const asm4::AssemblerKeyRead& keys)
{
    EmudeskState& s = m_ctx.state;
    const QString folder = projectFolder(keys.keys);
    m_asmstate.tempasmpath = folder + QLatin1Char('/') + asm4::kTempAsm;
    m_asmstate.tempfalseasmpath = folder + QLatin1Char('/') + asm4::kTempFalseAsm;
    m_asmstate.asmworkfilepath = folder + QLatin1Char('/') + asm4::kWorkDat;
    m_asmstate.asmlistpath = folder + QLatin1Char('/') + asm4::kTempList;
    QString error;
    // Both leftovers must go before anything is written; if the first can't be removed, the second
    // is not tried.
    if (!korvan::removeFile(m_asmstate.tempasmpath, &error) || !korvan::removeFile(m_asmstate.tempfalseasmpath, &error)) {
        writeFailed(m_ctx, error);
        earlyExit();
        return;
    }

    if (!saveSource(m_asmstate.tempfalseasmpath)) {
        earlyExit();
        return;
    }
    if (!korvan::copyFileOverwrite(m_asmstate.tempfalseasmpath, m_asmstate.tempasmpath, &error)) {
        writeFailed(m_ctx, error);
        removeScratch(m_ctx, m_asmstate.tempfalseasmpath);
        earlyExit();
        return;
    }
    // The assembler's input is read back from the saved file and not taken from the editor, so it
    // has the same lines as the copy on disk.
    const std::optional<QStringList> source = korvan::prompts::readLinesOrTell(m_ctx.prompter, m_asmstate.tempfalseasmpath);
    if (!source) {
        earlyExit();
        return;
    }
    controls::setLines(m_ctx.windows.pwatchcadx, QStringLiteral("marlo4bitlistbox"), *source);

    asm4::Asm4Input input;
    input.marlo4bitlistbox = *source;
    input.chiptype = s.chiptype;
    input.flag83fftext = s.flag83fftext;
    asm4::Asm4Paths paths;
    paths.tempasmpath = m_asmstate.tempasmpath;
    paths.asmworkfilepath = m_asmstate.asmworkfilepath;
    paths.asmlistpath = m_asmstate.asmlistpath;
    const asm4::Asm4Result result = asm4::assemble4bit(input, paths);
    // The listing puts each error line before its source line's, but for
    // the address range errors (after it) and the names defined twice
    // (after the last line): the assembler says which line each is about.
    for (const asm4::Asm4Diagnostic& d : result.diagnostics)
        m_ctx.errorlines.append({d.listingLine, d.text, d.sourceLine});
    // This copy goes whatever the result was. The one at tempfalseasmpath is removed below only on
    // failure and is otherwise still there when the back end begins.
    removeScratch(m_ctx, m_asmstate.tempasmpath);
    // Only a failed work file ends the command here. Any other status, errors in the program
    // included, goes on to the back end.
    if (result.status == asm4::Asm4Status::WorkFileFailed) {
        writeFailed(m_ctx, result.fileError);
        removeScratch(m_ctx, m_asmstate.tempfalseasmpath);
        earlyExit();
        return;
    }
    m_fourbit->begin();
}

// Leaves the assembling to the 8-bit assembler's window: it is given the saved source's path and
// run through its click routine, and its result is read as soon as that returns.
void AssemblerMenu::runRisc8(const asm4::AssemblerKeyRead& keys)
{
    const QString folder = projectFolder(keys.keys);
    m_asmstate.tempasmpath = folder + QLatin1Char('/') + asm4::kTempAsm;
    // The 8-bit assembler names its listing after the source: TEMP.lst.
    m_asmstate.asmlistpath = folder + QStringLiteral("/TEMP.lst");
    if (!saveSource(m_asmstate.tempasmpath)) {
        earlyExit();
        return;
    }
    Tprisc8bit* assembler = m_ctx.windows.prisc8bit;
    // Without that window there is nothing to run, and the command ends with no message from here.
    if (!assembler) {
        earlyExit();
        return;
    }
    assembler->setSourceFileName(m_asmstate.tempasmpath);
    // False means that no assembly came about; this function adds no message of its own, and the
    // back end is not started.
    if (!assembler->dosclickClick()) {
        earlyExit();
        return;
    }
    // The path the assembler reports takes the place of the one assumed above. It must be settled
    // before the back end is called, since asmlistpath is shared with it through the context.
    if (!assembler->lastResult().listPath.isEmpty())
        m_asmstate.asmlistpath = assembler->lastResult().listPath;
    m_risc8->finishassembly8bitrisc();
}

} // namespace emudesk
