#include "emudesk/shell/startup.h"
#include "emudesk/asm4/assemblerkeys.h"
#include "emudesk/shell/exitpath.h"
#include "emudesk/shell/sourceedit.h"
#include "emudesk/shell/systemtimer.h"

#include "emudesk/state/chipkeys.h"
#include "emudesk/shell/embedded.h"
#include "chip/romtext/chipkinds.h"

#include "shared/clock.h"
#include "shared/installfolder.h"
#include "shared/launcher.h"
#include "shared/messagebus.h"
#include "shared/prompter.h"
#include "shared/selectiontree.h"
#include "shared/textfile.h"
#include "shared/treekinds.h"

#include <QDir>
#include <QFileInfo>

namespace emudesk {

namespace {
using CC = ControlChange;

const QString kOpenFileNotFound = QStringLiteral("open file not found");
const QString kStack0Pc = QStringLiteral("Stack0 PC");
const QString kStackDepth = QStringLiteral("       X");   // seven blanks

ControlChanges hideAll(const QString& window, const QStringList& controls)
{
    ControlChanges out;
    for (const QString& c : controls)
        out.append(CC::show(window, c, false));
    return out;
}

QString chipText(const EmudeskState& state)
{
    return state.selectedchipnode ? state.selectedchipnode->text() : QString();
}
} // namespace

IceMode iceMode(const EmudeskState& state)
{
    if (state.bodytype1mode.load() == 1)
        return IceMode::Body8Table;
    return state.risc8bitmode.load() == 1 ? IceMode::Risc8 : IceMode::Body4;
}

ControlChanges formCreateChanges()
{
    ControlChanges out;
    for (const char* name : {"menugo", "buttongo", "menustepinto", "buttonstepinto", "menubreaksend",
             "buttonbreaksend", "menureset", "buttonreset", "menustop", "buttonstop", "menuruntostop",
             "buttonruntostop", "menuviewfocus", "buttonviewfocus", "menuinsert", "menubreakclear",
             "menubreakstatus"})
        out.append(CC::enable(win::pmainwin, QLatin1String(name), false));
    return out;
}

void findselectedchip(EmudeskState& state)
{
    const korvan::SelectedChip found = korvan::findSelectedChip(state.selecttree, &state.microtree);
    state.selectedgroupindex = found.group;
    state.selectedchipindex = found.chip;
    state.selectedchipnode = found.chipNode;
    state.selectedoptionnode = found.optionNode;
}

QString joinFolder(const QString& folder, const QString& fileName)
{
    // Trees written here hold Windows paths; a folder recorded from this
    // system's own dialogs is a local path and keeps its separator. A
    // "filepath" that ends with its separator (as the demo's do) gives no
    // doubled one: the path is recorded again as "fileload" and "romname".
    return korvan::pathInFolder(folder, fileName);
}

QList<QPair<QString, QString>> readChipKeys(EmudeskState& state)
{
    QList<QPair<QString, QString>> bad;
    auto setBad = [&bad](const QString& key, const QString* value) {
        for (int i = 0; i < bad.size(); ++i)
            if (bad.at(i).first == key) {
                bad.removeAt(i);
                break;
            }
        if (value)
            bad.append({key, *value});
    };

    const korvan::TreeNode* chip = state.selectedchipnode;
    if (!chip)
        return bad;
    StartupKeys& keys = state.startupkeys;
    for (int i = 0; i < chip->childCount(); ++i) {
        const korvan::TreeNode* key = chip->child(i);
        const korvan::TreeNode* valueNode = key->firstChild();
        if (!valueNode)
            continue;
        const QString& name = key->text();
        const QString& value = valueNode->text();
        if (name == QLatin1String("filepath")) {
            keys.programfolder = value;
        } else if (name == QLatin1String("fileload")) {
            const QString path = joinFolder(keys.programfolder, korvan::fileNamePart(value));
            state.programfilepath = path;
            state.asmfilepath = path;
        } else if (name == QLatin1String("bodytype")) {
            const auto v = decimalValue(value);
            keys.bodytypevalid = v.has_value();
            keys.bodytype = v.value_or(0);
            setBad(name, v ? nullptr : &value);
        } else if (name == QLatin1String("touchprogramon")) {
            state.touchprogramontext = value;
        } else if (name == QLatin1String("fsrseries")) {
            state.fsrseriestext = value;
        } else if (name == QLatin1String("flag83ff")) {
            state.flag83fftext = value;
        } else if (name == QLatin1String("clanguage button")) {
            state.clanguagebuttontext = value;
        } else if (name == QLatin1String("option in c")) {
            state.optioninctext = value;
        } else if (name == QLatin1String("hexcode file in c")) {
            state.hexcodefileinctext = value;
        } else if (name == QLatin1String("list file in c")) {
            state.listfileinctext = value;
        } else if (name == QLatin1String("text file in c")) {
            state.textfileinctext = value;
        } else if (name == QLatin1String("confirmid")) {
            // A chip type that is not a number matches no per-chip table.
            const auto v = decimalValue(value);
            state.chiptype = v.value_or(-1);
            setBad(name, v ? nullptr : &value);
        } else if (name == QLatin1String("lcdexe")) {
            // Not a number: the chip is taken to have no LCD.
            const auto v = decimalValue(value);
            state.lcdexevalue = v.value_or(0);
            setBad(name, v ? nullptr : &value);
        } else if (name == QLatin1String("embedded button")) {
            keys.embeddedbuttontext = value;
        } else if (name == QLatin1String("cpu8bit")) {
            keys.cpu8bittext = value;
        } else if (name == QLatin1String("with c property")) {
            keys.withcpropertytext = value;
        }
    }
    return bad;
}

void chooseIceMode(EmudeskState& state)
{
    const StartupKeys& keys = state.startupkeys;
    if (!keys.bodytypevalid)
        return;
    if (keys.bodytype == 1 && keys.cpu8bittext == QLatin1String("false")) {
        state.bodytype1mode = 1;
        state.risc8bitmode = 0;
    } else if (keys.bodytype == 2 && keys.cpu8bittext == QLatin1String("false")) {
        state.bodytype1mode = 0;
        state.risc8bitmode = 0;
    } else if (keys.bodytype == 2 && keys.cpu8bittext == QLatin1String("true")) {
        state.bodytype1mode = 0;
        state.risc8bitmode = 1;
    }
}

ControlChanges registerLayout(IceMode mode)
{
    const QString& w = win::pregister;
    ControlChanges out;
    switch (mode) {
    case IceMode::Body4:
        out << CC::setText(w, QStringLiteral("statusinregistervalue"), QStringLiteral("  X"))
            << CC::show(w, QStringLiteral("accumulatorinregistertitle"), false)
            << CC::show(w, QStringLiteral("accumulatorinregistervalue"), false)
            << CC::setText(w, QStringLiteral("stackinregistervalue"), kStackDepth)
            << CC::setText(w, QStringLiteral("xregistervalue"), QStringLiteral("XXX"))
            << CC::setText(w, QStringLiteral("xregistertitle"), kStack0Pc)
            << CC::setText(w, QStringLiteral("yregistervalue"), QStringLiteral("  X"))
            << CC::setText(w, QStringLiteral("yregistertitle"), QStringLiteral("Stack0 status"));
        break;
    case IceMode::Body8Table:
        out << hideAll(w, {QStringLiteral("statuscomment"), QStringLiteral("stack0statuscomment"),
                              QStringLiteral("stack1statuscomment"), QStringLiteral("stack2statuscomment"),
                              QStringLiteral("stack3statuscomment")});
        for (int s = 1; s <= 3; ++s) {
            const QString n = QString::number(s);
            out << hideAll(w, {QStringLiteral("stack") + n + QStringLiteral("pctitle"),
                                  QStringLiteral("stack") + n + QStringLiteral("pcvalue"),
                                  QStringLiteral("stack") + n + QStringLiteral("statustitle"),
                                  QStringLiteral("stack") + n + QStringLiteral("statusvalue")});
        }
        break;
    case IceMode::Risc8:
        out << CC::setText(w, QStringLiteral("stackinregistervalue"), kStackDepth)
            << CC::setText(w, QStringLiteral("xregistervalue"), QStringLiteral("XXX"))
            << CC::setText(w, QStringLiteral("xregistertitle"), kStack0Pc);
        out << hideAll(w, {QStringLiteral("statuscomment"), QStringLiteral("stack0statuscomment"),
                              QStringLiteral("stack1statuscomment"), QStringLiteral("stack2statuscomment"),
                              QStringLiteral("stack3statuscomment")});
        for (int s = 1; s <= 3; ++s) {
            const QString n = QString::number(s);
            out << hideAll(w, {QStringLiteral("stack") + n + QStringLiteral("statustitle"),
                                  QStringLiteral("stack") + n + QStringLiteral("statusvalue")});
        }
        out << hideAll(w, {QStringLiteral("yregistertitle"), QStringLiteral("yregistervalue"),
                              QStringLiteral("statusinregistertitle"), QStringLiteral("statusinregistervalue")});
        break;
    }
    return out;
}

bool traceRamLayout(IceMode mode)
{
    return mode != IceMode::Body8Table;
}

ControlChanges menuChangesByChip(int chiptype, const QString& touchprogramontext)
{
    // The File menu stays: its Exit is the way out of the IDE, and the C
    // mode's step enables or disables its other items. "OBJ download" (F1)
    // follows the tool button "OBJ Download" (the main window keeps the two
    // together); for these chips the download itself says why it sends
    // nothing.
    ControlChanges out;
    if (korvan::downloadedByProgrammer(chiptype, touchprogramontext)) {
        for (const char* name : {"assemblermenu", "menuedit", "menubreakpoint", "menurun", "menuwindow",
                 "menuconfigure"})
            out.append(CC::enable(win::pmainwin, QLatin1String(name), false));
    } else {
        for (const char* name : {"assemblermenu", "menufile", "menuview", "menuedit", "menubreakpoint", "menurun",
                 "menuwindow", "menuconfigure"})
            out.append(CC::enable(win::pmainwin, QLatin1String(name), true));
    }
    return out;
}

ControlChanges cModeChanges(bool cmode)
{
    ControlChanges out;
    for (const char* name : {"hexcodeincbutton", "optionincbutton", "programincbutton", "moduleincbutton"})
        out.append(CC::show(win::pprogram, QLatin1String(name), cmode));
    out.append(CC::show(win::pprogram, QStringLiteral("csinglestep"), false));
    out.append(CC::show(win::pmainwin, QStringLiteral("objdownloadbutton"), !cmode));
    for (const char* name : {"menunew", "menuopen", "menusave", "menusaveas", "menuprint", "menuedit", "assemblermenu"})
        out.append(CC::enable(win::pmainwin, QLatin1String(name), !cmode));
    out.append(CC::enable(win::pmainwin, QStringLiteral("menureset"), cmode));
    out.append(CC::enable(win::pmainwin, QStringLiteral("buttonreset"), cmode));
    out.append(CC::enable(win::pmainwin, QStringLiteral("menubreakclear"), cmode));
    return out;
}

ControlChanges readBackChanges()
{
    ControlChanges out;
    const QStringList none;
    out << CC::setLines(win::preaddebug, QStringLiteral("debugreadedit"), none)
        << CC::setLines(win::preaddebug, QStringLiteral("tracereadedit"), none)
        << CC::setLines(win::preaddebug, QStringLiteral("debugreadeditbox"), none)
        << CC::setLines(win::preaddebug, QStringLiteral("tracereadeditbox"), none)
        << CC::setLines(win::preadmemory, QStringLiteral("memoryreadedit"), none)
        << CC::setLines(win::preadmemory, QStringLiteral("memoryreadeditbox"), none)
        << CC::setLines(win::pmainlcd, QStringLiteral("lcdreadedit"), none)
        << CC::setLines(win::pmainlcd, QStringLiteral("lcdreadeditbox"), none)
        << CC::setLines(win::pemudesk8bitforotp, QStringLiteral("body8bitotplistbox"), none)
        << CC::setLines(win::pemudesk8bitforotp, QStringLiteral("otpdownloadwritebox"), none)
        << CC::setLines(win::pversionup, QStringLiteral("iceversionupread"), none)
        << CC::setLines(win::pversionup, QStringLiteral("iceversionupreadeditbox"), none)
        << CC::setLines(win::pversionup, QStringLiteral("iceversionwrite"), defaultVersionRecord());
    return out;
}

ControlChanges hiddenAfterStartup()
{
    ControlChanges out = hideAll(win::pprogram,
        {QStringLiteral("breakpointonscreentitle"), QStringLiteral("breakpointonscreenvalue"),
            QStringLiteral("breakpointonicetitle"), QStringLiteral("breakpointonicevalue"),
            QStringLiteral("passcounttitle"), QStringLiteral("passcountvalue")});
    out << hideAll(win::pmainwin,
        {QStringLiteral("menubreakstatus"), QStringLiteral("menubreaksend"), QStringLiteral("buttonbreaksend")});
    return out;
}

// --- the sequence ------------------------------------------------------------

Startup::Startup(EmudeskState& state, korvan::Prompter& prompter, korvan::Clock& clock, StartupView& view)
    : m_state(state), m_prompter(prompter), m_clock(clock), m_view(view)
{
}

void Startup::warn(const QString& path, const QString& tail)
{
    m_prompter.messageBox(korvan::Prompter::Warning, kOpenFileNotFound, korvan::shownPath(path) + tail, korvan::Prompter::Ok);
}

void Startup::loadOptionTree()
{
    const QString path = korvan::installPath(QStringLiteral("opticselect.dat"));
    QString error;
    if (!m_state.microtree.load(path, korvan::treekinds::options, &error)) {
        // Nothing is built from it: every build says why.
        m_state.microtree.refuse(error);
        korvan::prompts::fileNotRead(m_prompter, path, error);
    }
}

void Startup::loadStatusTree()
{
    // A problem is told here once; the system timer's polls do not tell it
    // again until the file changes.
    korvan::StatusFile fresh;
    if (!loadStatusFile(m_state, m_prompter, fresh)) {
        m_state.statustree.clear();
        return;
    }
    m_state.statustree.copyFrom(fresh);
    if (const auto port = m_state.statustree.comPort())
        m_state.icelink.comport = *port;
}

namespace {
// A window-place file that is a link is read through (its places are the
// user's), but never written through: told once here, it is not written
// back at the exit.
[[nodiscard]] bool linkAtPlaces(korvan::Prompter& prompter, const QString& path)
{
    const QString refusal = korvan::linkRefusal(path);
    if (refusal.isEmpty())
        return false;
    prompter.messageBox(korvan::Prompter::Warning, exittext::kPositionsNotSavedCaption,
        refusal + QStringLiteral(": the windows' places are not kept there at the exit."), korvan::Prompter::Ok);
    return true;
}
} // namespace

void Startup::loadWindowPositions()
{
    const QString path = korvan::installPath(QStringLiteral("icwinpos.dat"));
    QString error;
    if (m_state.winposedit.load(path, kMdiPlacesKind, &error)) {
        if (const QString why = judgeMdiPlaces(m_state.winposedit.lines); !why.isEmpty())
            error = path + QStringLiteral(": ") + why;
        else if (linkAtPlaces(m_prompter, path))
            m_state.winposedit.forgetFile();
    }
    if (!error.isEmpty()) {
        // Told once; no window moves, and the close leaves the file as it is.
        m_state.winposedit.forgetFile();
        m_state.winposedit.lines = QStringList{QString()};
        korvan::prompts::fileNotRead(m_prompter, path, error);
    }
}

void Startup::restoreCWindowPositions()
{
    const QString path = korvan::installPath(QStringLiteral("icwinposinc.dat"));
    korvan::Tree& tree = m_state.cwindowpositiontree;
    QString error;
    if (tree.load(path, kCWindowPlacesKind, &error) && linkAtPlaces(m_prompter, path))
        tree.forgetFile();
    if (!error.isEmpty()) {
        // Told once; the C windows keep their designed places, and the
        // close leaves the file as it is.
        tree.clear();
        korvan::prompts::fileNotRead(m_prompter, path, error);
        return;
    }
    for (int i = 0; i < kCWindowCount; ++i) {
        const WindowPlace place = cWindowPlace(tree, i);
        if (place.valid)
            m_view.restoreCWindow(i, place);
    }
}

void Startup::restoreMdiWindows()
{
    for (int w = 0; w < kMdiWindowCount; ++w) {
        const WindowPlace place = mdiWindowPlace(m_state.winposedit.lines, w);
        if (place.valid)
            m_view.restoreMdiWindow(w, place);
    }
    m_view.fitProgramEditor();
}

void Startup::loadSelectionTree()
{
    const QString path = selectTreePath();
    QString error;
    m_selectionLoaded = m_state.selecttree.load(path, korvan::treekinds::selection, &error);
    if (!m_selectionLoaded) {
        m_state.selecttree.refuse(error);
        korvan::prompts::fileNotRead(m_prompter, path, error);
    }
}

void Startup::loadProgramFile()
{
    const QString path = m_state.programfilepath;
    const QString local = path.isEmpty() ? QString() : korvan::localPath(path);
    QByteArray bytes;
    // An empty path reads as a missing file.
    const korvan::UserTextRead read = readProgramSource(path, bytes);
    if (read.ok()) {
        m_view.setProgramText({path, bytes, {}});
        m_view.apply({ControlChange::setText(win::pprogram, QString(), QStringLiteral("Program "))});
        m_view.setMainCaption(m_state.maincaption + QLatin1Char('[') + korvan::shownPath(path) + QLatin1Char(']'));
        m_state.programfilestamp = korvan::fileStamp(local);
        m_state.programfileloaded = 1;
    } else {
        m_state.programfilepath.clear();
        if (read.outcome == korvan::UserTextRead::Refused)
            tellRefusedSource(m_prompter, path, read);
        else
            warn(path, startuptext::kLoadedFileNotFound);
        m_state.programfileloaded = 0;
    }
}

void Startup::run()
{
    // 1-3
    m_state.flag83fftext = QStringLiteral("false");
    m_view.showThenHide({win::passemblerokerror, win::pversionup, win::perrorice, win::pwatch, win::pwatchcadx});
    m_view.showMainWindow();

    // 4-7: option and status trees, window positions.
    loadOptionTree();
    loadStatusTree();
    loadWindowPositions();
    restoreCWindowPositions();

    // 8-11
    m_view.apply(readBackChanges());
    m_view.maximiseMainWindow();
    restoreMdiWindows();
    m_view.resizeWindow(win::perrorice, 750, 200);

    // 12-14: the selection tree and the selected chip. A selection that a
    // kill cut short between the tree and its copy is finished first: the
    // copy the timer watches then names the chip the IDE starts for.
    (void)korvan::mendSelectionPair(m_prompter); // told in the prompter
    loadSelectionTree();
    // The option tree goes with the selection tree by position: a selection
    // tree cut short at a chip is told as itself and not used (nor ever
    // written back); an option tree that does not go with it (cut short,
    // another installation's) is told, and nothing is built from it.
    const QString optionPath = korvan::installPath(QStringLiteral("opticselect.dat"));
    if (const QString why = korvan::selectionTreeCutShort(m_state.selecttree, m_state.microtree, optionPath);
        !why.isEmpty()) {
        korvan::prompts::fileNotRead(m_prompter, selectTreePath(), selectTreePath() + QStringLiteral(": ") + why);
        m_state.selecttree.refuse(selectTreePath() + QStringLiteral(": ") + why);
        m_selectionLoaded = false;
    } else if (const QString why = korvan::optionTreeDisagrees(m_state.microtree, m_state.selecttree, selectTreePath());
        !why.isEmpty()) {
        korvan::prompts::fileNotRead(m_prompter, optionPath, optionPath + QStringLiteral(": ") + why);
        m_state.microtree.refuse(optionPath + QStringLiteral(": ") + why);
    }
    m_clock.sleepMs(18);
    findselectedchip(m_state);
    // The keys read as numbers and the chip type, judged before any is used:
    // a chip whose keys cannot be taken is no chip to run for.
    bool keysRefused = false;
    if (const QString fault = korvan::chipKeysFault(m_state.selectedchipnode, selectTreePath()); !fault.isEmpty()) {
        m_prompter.messageBox(korvan::Prompter::Warning, korvan::kKeyFaultCaption,
            fault + QStringLiteral(" the IDE runs without a chip.\n please correct the key or select a chip in rigdesk.\n"),
            korvan::Prompter::Ok);
        m_state.selectedgroupindex = -1;
        m_state.selectedchipindex = -1;
        m_state.selectedchipnode = nullptr;
        m_state.selectedoptionnode = nullptr;
        keysRefused = true;
    }
    if (!m_state.selectedchipnode) {
        // No chip type is made up: none of the per-chip tables matches.
        m_state.chiptype = -1;
        if (m_selectionLoaded && !keysRefused)
            korvan::tellNoChip(m_prompter, m_state.selecttree, selectTreePath(), startuptext::kNoChipRemedy);
    }
    m_state.maincaption = QStringLiteral("Korvan ICE ") + chipText(m_state) + QStringLiteral(" V2.0 ");
    m_view.setMainCaption(m_state.maincaption);
    m_state.touchprogramontext = QStringLiteral("false");

    // 15: the chip's keys.
    const auto bad = readChipKeys(m_state);
    for (const auto& [key, value] : bad)
        m_prompter.messageBox(korvan::Prompter::Warning, startuptext::kKeyValueCaption,
            startuptext::notANumber(selectTreePath(), key, value), korvan::Prompter::Ok);

    // 16-17. Without a chip no program file is named: the box above has
    // said what is wrong, and a second one about an empty path would not.
    if (m_state.selectedchipnode) {
        loadProgramFile();
    } else {
        m_state.programfilepath.clear();
        m_state.programfileloaded = 0;
    }
    ControlChanges changes;
    changes << ControlChange::setLines(win::pwatchcadx, QStringLiteral("tempedit"), {})
            << ControlChange::setLines(win::pobjandrom, QStringLiteral("cadsourceeditbox"), {});
    if (m_state.chiptype == 27)
        changes << ControlChange::enable(win::pobjandrom, QStringLiteral("menugenerate8bit"), false);
    if (m_state.lcdexevalue == 0)
        changes << ControlChange::enable(win::pmainwin, QStringLiteral("menulcd"), false);
    m_view.apply(changes);

    // 18-20: ICE mode, register and trace windows.
    chooseIceMode(m_state);
    const IceMode mode = iceMode(m_state);
    m_view.apply(registerLayout(mode));
    if (traceRamLayout(mode))
        m_view.setTraceRamLayout();
    m_view.refreshRegisterWindow();

    // 21-24: menus by chip, the C button, the C-language mode.
    m_view.apply(menuChangesByChip(m_state.chiptype, m_state.touchprogramontext));
    m_view.apply({ControlChange::show(win::pprogram, QStringLiteral("clanguagebutton"),
        m_state.startupkeys.withcpropertytext == QLatin1String("true"))});
    const bool cmode = m_state.clanguagebuttontext == QLatin1String("true");
    if (cmode)
        m_view.setProgramText({});
    m_view.apply(cModeChanges(cmode));
    if (cmode)
        m_view.loadCProject();

    // 25-27
    m_view.apply(embeddedAtStartup(m_state, m_prompter));
    m_view.apply(hiddenAfterStartup());
    // Only now do the windows hold what they show after the start: the
    // program window's break point fields, shown until step 26, ask for
    // more width than a tiling may have given it, and the fitting grew the
    // window over its neighbour's title bar (the start then took the tiling
    // for a pile). The places are put back as saved, and only where they
    // still leave a title bar covered are they spread.
    restoreMdiWindows();
    m_view.spreadPiledMdiWindows();
    m_view.fitProgramEditor();
    m_state.cbuttonready = 1;
    m_state.coptionsarmed = 1;

    // What a save of an earlier run that was killed left behind, in the
    // folders the IDE writes to, and what an assembly that was killed left
    // in the project's folders.
    korvan::removeSaveLeftovers(leftoverFolders(m_state));
    asm4::removeKilledAssemblyScratch(localProjectFolders(m_state));
}

bool refuseSecondStart(korvan::Prompter& prompter, korvan::FolderLock& claim)
{
    return korvan::refuseSecondStart(prompter, claim,
        {korvan::MessageBus::ideCaption(), QStringLiteral("The ICE window"), QStringLiteral("ICE window"), kIdeLockName});
}

QStringList leftoverFolders(const EmudeskState& state)
{
    // The installation folder with the folder of its RAM and LCD dumps, the
    // working folder (a read-back's first pass), and the chip's project
    // folders.
    return QStringList{korvan::korvanHome(), korvan::localPath(kDumpFolder), QDir::currentPath()}
        + localProjectFolders(state);
}

QStringList localProjectFolders(const EmudeskState& state)
{
    QStringList folders;
    for (const QString& folder : dataPath(state, QString(), QString()).projectFolders)
        if (!folder.trimmed().isEmpty())
            folders.append(korvan::localPath(folder));
    return folders;
}

} // namespace emudesk
