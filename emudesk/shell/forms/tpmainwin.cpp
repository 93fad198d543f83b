/*
 * Builds the IDE's main window and turns menu items, tool buttons and keys into work on the
 * program editor, the shared state and the desk's other windows. Actions are filed by name, and
 * the tool bar and the wiring find them by that name, so menus are built first and handlers
 * attached last. Open, Save, Save As and file drop keep four things in step: the editor's text,
 * the paths in the state, the file stamp and the recorded program file. Saves also stop the 100 ms
 * clock while they write. The first show event runs the start-up, once.
 */
#include "emudesk/shell/forms/tpmainwin.h"

#include "emudesk/shell/forms/allwindows.h"
#include "emudesk/shell/forms/mainwinpolling.h"
#include "emudesk/shell/forms/replacedialog.h"
#include "emudesk/shell/sourceedit.h"
#include "emudesk/shell/startup.h"

#include "shared/forms/commanddoors.h"
#include "shared/forms/finddialog.h"
#include "shared/forms/printjob.h"
#include "shared/forms/textview.h"
#include "shared/forms/windowfit.h"
#include "shared/forms/windowlayout.h"
#include "shared/installfolder.h"
#include "shared/prompter.h"
#include "shared/textfile.h"

#include <QAction>
#include <QColor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QPrinter>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include <algorithm>

namespace emudesk {

// Qt parts the two filters at ";;". Open and Save As both use this list, so they offer the same
// kinds of file.
QString Tpmainwin::programDialogFilter()
{
    return QStringLiteral("ASM Files(*.asm);;All Files(*.*)");
}

// The window has no parent, and it holds the desk by reference, so the desk must outlive it.
Tpmainwin::Tpmainwin(Emudesk& desk) : QMainWindow(nullptr), m_desk(desk)
{
    setObjectName(QStringLiteral("pmainwin"));
    setGeometry(193, 124, 1106, 739);

    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("mdiarea"));
    // Each MDI child keeps its own state: activating one never maximises it.
    m_mdi->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    setCentralWidget(m_mdi);

    // Menus come before the tool bar, because most buttons take over an action that a menu item
    // has already filed under its name.
    buildMenus();
    buildToolBar();

    // The replace dialog leans on this one: its searches take direction and case from here, and
    // Replace All reads the match position from here.
    m_programfinddialog = new korvan::FindDialog(this, false);
    m_programfinddialog->setObjectName(QStringLiteral("programfinddialog"));
    m_programfinddialog->setSearchDown(true);
    m_programreplacedialog = new ReplaceDialog(this);
    m_programreplacedialog->setObjectName(QStringLiteral("programreplacedialog"));
    // A 16-pixel fixed-pitch font.
    m_programfont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // This is the font the Font command offers first; setting it here does not touch the editor.
    m_programfont.setPixelSize(16);

    // A button that is never shown and does nothing.
    m_button1 = new QPushButton(QStringLiteral("Button1"), this);
    m_button1->setObjectName(QStringLiteral("Button1"));
    m_button1->setVisible(false);

    m_systemtimer = new QTimer(this);
    m_systemtimer->setObjectName(QStringLiteral("systemtimer"));
    // In milliseconds: ten ticks a second.
    m_systemtimer->setInterval(100);
    // Made before the timer is connected and started, so the object exists by the first tick.
    m_polling = std::make_unique<MainWinPolling>(*this, desk);
    korvan::commands::connectNoCommand(m_systemtimer, &QTimer::timeout, this, &Tpmainwin::systemtimerTimer,
        "the IDE's clock: the state files it polls, the steps of what a command started");
    // No tick can arrive before the constructor ends, since a QTimer fires from the event loop.
    // The commands wired below are therefore in place by then.
    m_systemtimer->start();

    connectCommands();
}

// Passes two names on, one for the menu and one for its action: "menufile" gives "menufile" and
// "menufileaction". The menu is filed in m_menus under the first.
QMenu* Tpmainwin::addMenu(const char* name, const QString& caption)
{
    QMenu* m = korvan::commands::addMenu(menuBar(), QLatin1String(name), QLatin1String(name) + QStringLiteral("action"),
        caption);
    m_menus.insert(QLatin1String(name), m);
    return m;
}

// A null menu puts the item straight on the menu bar, where it acts on click instead of opening a
// list. An item made with visible false is still created and filed, so looking it up and attaching
// a handler work as for the others.
QAction* Tpmainwin::addItem(QMenu* menu, const char* name, const QString& caption, bool visible)
{
    QAction* a = menu ? korvan::commands::addItem(menu, QLatin1String(name), caption)
                      : korvan::commands::addItem(menuBar(), QLatin1String(name), caption);
    a->setVisible(visible);
    m_actions.insert(QLatin1String(name), a);
    return a;
}

// With a command name the button becomes one more door of that existing action; with a null
// command a new action is made for the tool bar alone. Either way the action is also filed under
// the button's name, so "menunew" and "toolnew" lead to the same QAction.
QAction* Tpmainwin::addTool(const char* command, const char* button, const QString& hint)
{
    auto* toolbar = findChild<QToolBar*>(QStringLiteral("ToolBar1"));
    QAction* a = command ? item(QLatin1String(command))
                         : korvan::commands::addToolCommand(toolbar, QLatin1String(button), hint);
    if (command)
        korvan::commands::addToolButton(toolbar, a, QLatin1String(button), hint);
    m_actions.insert(QLatin1String(button), a);
    return a;
}

// Because the context is the whole application, a key must belong to one action: Qt treats a key
// shared by two enabled actions as ambiguous and triggers neither.
void Tpmainwin::runKey(QAction* action, const QKeySequence& key)
{
    // The run keys act from every window of the IDE, not only from the main
    // window: a stop hands the keyboard to the module window of its C line,
    // and the next F6 must step from there. A modal box still takes them
    // (the key waits for the box to close).
    action->setShortcut(key);
    action->setShortcutContext(Qt::ApplicationShortcut);
}

// The short names are the keys by which the tool bar and connectCommands find these actions, so a
// renamed item must be renamed there too. The spaces at the end of some captions are part of the
// text shown.
void Tpmainwin::buildMenus()
{
    menuBar()->setObjectName(QStringLiteral("menumain"));

    QMenu* file = addMenu("menufile", QStringLiteral("File           "));
    addItem(file, "menunew", QStringLiteral("New"));
    addItem(file, "menuopen", QStringLiteral("Open"));
    addItem(file, "menusave", QStringLiteral("Save"));
    addItem(file, "menusaveas", QStringLiteral("Save As"));
    addItem(file, "menuprint", QStringLiteral("Print"));
    addItem(file, "menuexit", QStringLiteral("Exit"));

    // A menu-bar item that acts on click.
    addItem(nullptr, "assemblermenu", QStringLiteral("Assembler         "));

    QMenu* edit = addMenu("menuedit", QStringLiteral("Edit              "));
    addItem(edit, "menuundo", QStringLiteral("Undo"));
    addItem(edit, "menucopy", QStringLiteral("Copy"));
    addItem(edit, "menupaste", QStringLiteral("Paste"));
    addItem(edit, "menucut", QStringLiteral("Cut"));
    addItem(edit, "menudelete", QStringLiteral("Delete"));
    addItem(edit, "menuselectall", QStringLiteral("Select All"));
    addItem(edit, "menufont", QStringLiteral("Font"));
    addItem(edit, "menucolor", QStringLiteral("Color"));
    addItem(edit, "menufind", QStringLiteral("Find"));
    addItem(edit, "menureplace", QStringLiteral("Replace"));
    addItem(edit, "menuclear", QStringLiteral("Clear"));

    QMenu* view = addMenu("menuview", QStringLiteral("View           "));
    addItem(view, "menuprogram", QStringLiteral("Program"));
    addItem(view, "menuregister", QStringLiteral("Register"));
    addItem(view, "menumemory", QStringLiteral("Memory"));
    addItem(view, "menuwindowtrace", QStringLiteral("Trace"));
    addItem(view, "UserWatch1", QStringLiteral("UserWatch"));
    addItem(view, "Objdownloadform", QStringLiteral("Obj  download  form"));
    addItem(view, "menuinput", QStringLiteral("Key"), false);
    addItem(view, "menulistfile", QStringLiteral("List File"));
    addItem(view, "menumessage", QStringLiteral("Message for error or warning"));
    addItem(view, "Version1", QStringLiteral("Version for check"));
    addItem(view, "menuwatch", QStringLiteral("Watch for check"));
    addItem(view, "menudebugandtrace", QStringLiteral("Debug and Trace for check"));
    addItem(view, "menumemorytemp", QStringLiteral("Memory Temp for check"));
    addItem(view, "menuwatchcad", QStringLiteral("Watch Cad for check"), false);
    addItem(view, "menurisc8bittest", QStringLiteral("8bit test"));
    addItem(view, "menu8bitwatch", QStringLiteral("8bit watch"));

    QMenu* bp = addMenu("menubreakpoint", QStringLiteral("Break Point           "));
    addItem(bp, "menuinsert", QStringLiteral("BP Insert/Delete Initial"), false);
    addItem(bp, "menubreaksend", QStringLiteral("BP send to ICE"));
    addItem(bp, "menupasscount", QStringLiteral("BP Pass Count"));
    addItem(bp, "menubreakclear", QStringLiteral("BP clear on screen and HW ICE"));
    addItem(bp, "menubreakstatus", QStringLiteral("BP status"));

    QMenu* run = addMenu("menurun", QStringLiteral("Run           "));
    // addItem returns the new action, which lets runKey give it its key in the same statement.
    runKey(addItem(run, "menugo", QStringLiteral("Go")), Qt::Key_F7);
    runKey(addItem(run, "menustepinto", QStringLiteral("Step ")), Qt::Key_F6);
    addItem(run, "menuruntostop", QStringLiteral("Trace Go"));
    runKey(addItem(run, "menureset", QStringLiteral("Reset")), Qt::Key_F5);
    runKey(addItem(run, "menustop", QStringLiteral("Stop")), Qt::Key_F8);
    addItem(run, "menuviewfocus", QStringLiteral("View Focus"));
    addItem(run, "menuupdatebreakpointonscreen", QStringLiteral("update asm breakpoint on screen"));

    QMenu* window = addMenu("menuwindow", QStringLiteral("Windows         "));
    addItem(window, "menuhorizontally", QStringLiteral("Tile Horizontally"));
    addItem(window, "menuvertically", QStringLiteral("Tile Vertically"));
    addItem(window, "menucascade", QStringLiteral("Cascade"));
    addItem(window, "menuarrange", QStringLiteral("Arrange"));

    QMenu* configure = addMenu("menuconfigure", QStringLiteral("Configure     "));
    addItem(configure, "menuoptions", QStringLiteral("Options"));
    addItem(configure, "menudirforassem", QStringLiteral("Displaying Dir "), false);
    addItem(configure, "subtest", QStringLiteral("Test"), false);

    QMenu* confirm = addMenu("menuconfirm", QStringLiteral("Obj and Rom File  "));
    runKey(addItem(confirm, "objdownloadshortkey", QStringLiteral("OBJ download")), Qt::Key_F1);
    addItem(confirm, "menuobjandrom", QStringLiteral("Obj and Opt to Generate Rom File"));
    addItem(confirm, "menuconfirmview", QStringLiteral("View Confirm"), false);
    addItem(confirm, "menuconfirmprint", QStringLiteral("Print Confirm"), false);
    addItem(confirm, "menutransformtohex", QStringLiteral("Transform"), false);

    // Like the Assembler item, this one stands on the bar itself and has no list below it.
    addItem(nullptr, "menulcd", QStringLiteral("ICE  LCD"));
}

// The tool bar must have its parent and its object name before the first addTool call, which finds
// it by searching this window's children for "ToolBar1".
void Tpmainwin::buildToolBar()
{
    auto* toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("ToolBar1"));
    toolbar->setMovable(false);
    addToolBar(toolbar);

    // Each button is a door of its menu item's command (the button keeps
    // its own name and hint): one enabled state, one handler.
    addTool("menunew", "toolnew", QStringLiteral("New"));
    addTool("menuopen", "toolopen", QStringLiteral("Open"));
    addTool("menusave", "toolsave", QStringLiteral("Save"));
    addTool("menusaveas", "toolsaveas", QStringLiteral("Save As"));
    addTool("menuprint", "toolprint", QStringLiteral("Print"));
    toolbar->addSeparator();
    // "OBJ Download" is the command of "OBJ download" (F1) in the menu
    // "Obj and Rom File  ".
    addTool("objdownloadshortkey", "objdownloadbutton", QStringLiteral("OBJ Download"));
    // "Assembler & Download" runs the Assembler: shut whenever it is.
    korvan::commands::shutWith(addTool(nullptr, "tbtnassembleranddownload", QStringLiteral("Assembler & Download")),
        item(QStringLiteral("assemblermenu")));
    toolbar->addSeparator();
    addTool("menuundo", "toolundo", QStringLiteral("Undo"));
    addTool("menucopy", "toolcopy", QStringLiteral("Copy"));
    addTool("menupaste", "toolpaste", QStringLiteral("Paste"));
    addTool("menucut", "toolcut", QStringLiteral("Cut"));
    addTool("menudelete", "tooldelete", QStringLiteral("Delete"));
    addTool("menufont", "toolfont", QStringLiteral("Font"));
    addTool("menufind", "toolfind", QStringLiteral("Find"));
    addTool("menureplace", "toolreplace", QStringLiteral("Replace"));
    addTool("menuclear", "toolclear", QStringLiteral("Clear"));
    toolbar->addSeparator();
    // No hint of its own: it shows "BP send to ICE".
    addTool("menubreaksend", "buttonbreaksend", QString());
    toolbar->addSeparator();
    addTool("menureset", "buttonreset", QStringLiteral("Reset"));
    addTool("menustepinto", "buttonstepinto", QStringLiteral("Step Into"));
    toolbar->addSeparator();
    addTool("menuviewfocus", "buttonviewfocus", QStringLiteral("View Focus"));
    addTool("menugo", "buttongo", QStringLiteral("Go"));
    addTool("menustop", "buttonstop", QStringLiteral("Stop"));
    toolbar->addSeparator();
    addTool("menuruntostop", "buttonruntostop", QStringLiteral("Trace Run To Stop"));
    toolbar->addSeparator();
    addTool("menuprogram", "toolviewprogram", QStringLiteral("View Program"));
    addTool("menuregister", "toolviewregister", QStringLiteral("View Register"));
    addTool("menumemory", "toolviewmemory", QStringLiteral("View Memory"));
    addTool("menuwindowtrace", "toolviewtrace", QStringLiteral("View Trace"));
    addTool("UserWatch1", "ToolButton24", QStringLiteral("View User Watch"));
}

void Tpmainwin::FormCreate()
{
    // Files dropped on the window are opened like files chosen with Open.
    setAcceptDrops(true);
    // The form's changes are applied before the start values are set, so a field that both write
    // ends with its start value.
    m_desk.apply(formCreateChanges());
    m_desk.state.setStartValues();
}

// Qt sends a show event at every show, not just the first. The flag is set before FormShow runs,
// so a further show event that arrives during the start-up does not begin it again.
void Tpmainwin::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_showStarted) {
        m_showStarted = true;
        FormShow();
    }
}

// The Startup object lives for this call alone and works on the desk's own state. m_startupDone
// turns true only once run() has returned, and the keyboard is handed to the Program window after
// that.
void Tpmainwin::FormShow()
{
    Startup startup(m_desk.state, m_desk.prompter, m_desk.clock, m_desk);
    startup.run();
    m_startupDone = true;
    m_desk.keysToProgramAfterStart();
}

// Anything that carries URLs is accepted here; which files are of use is decided at the drop. A
// drag left unaccepted gets no drop event from Qt.
void Tpmainwin::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void Tpmainwin::dropEvent(QDropEvent* event)
{
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    event->acceptProposedAction();
    filedropped(paths);
}

// --- wiring -----------------------------------------------------------------

void Tpmainwin::connectCommands()
{
    // One handler a command, whichever of its doors (item, tool button,
    // key) is used.
    auto on = [this](const char* name, void (Tpmainwin::*slot)()) {
        // The lookup is by name, so the action must have been filed by buildMenus or buildToolBar
        // before this runs.
        korvan::commands::onRun(item(QLatin1String(name)), this, slot);
    };
    // For commands whose work is a few calls on the desk and needs no member function of its own.
    auto show = [this](const char* name, std::function<void()> f) {
        korvan::commands::onRun(item(QLatin1String(name)), this, f);
    };
    on("menunew", &Tpmainwin::menunewClick);
    on("menuopen", &Tpmainwin::menuopenClick);
    on("menusave", &Tpmainwin::menusaveClick);
    on("menusaveas", &Tpmainwin::menusaveasClick);
    on("menuprint", &Tpmainwin::menuprintClick);
    on("menuexit", &Tpmainwin::menuexitClick);
    on("menuundo", &Tpmainwin::menuundoClick);
    on("menucopy", &Tpmainwin::menucopyClick);
    on("menupaste", &Tpmainwin::menupasteClick);
    on("menucut", &Tpmainwin::menucutClick);
    on("menudelete", &Tpmainwin::menudeleteClick);
    on("menuselectall", &Tpmainwin::menuselectallClick);
    on("menufont", &Tpmainwin::menufontClick);
    on("menucolor", &Tpmainwin::menucolorClick);
    on("menufind", &Tpmainwin::menufindClick);
    on("menureplace", &Tpmainwin::menureplaceClick);
    on("menuclear", &Tpmainwin::menuclearClick);
    // The dialogs' buttons are signals rather than filed actions, so they are connected directly.
    connect(m_programfinddialog, &korvan::FindDialog::find, this, &Tpmainwin::programfinddialogFind);
    connect(m_programreplacedialog, &ReplaceDialog::find, this, &Tpmainwin::programreplacedialogFind);
    connect(m_programreplacedialog, &ReplaceDialog::replace, this, &Tpmainwin::programreplacedialogReplace);
    connect(m_programreplacedialog, &ReplaceDialog::replaceAll, this, &Tpmainwin::programreplacedialogReplaceAll);

    // The lambdas capture the desk object itself through this reference, so they stay valid after
    // this function returns. They read the form pointers at the click, not now, so a form may be
    // created after this window.
    Emudesk& d = m_desk;
    show("menuprogram", [&d] { d.showAndRestore(d.pprogram); });
    show("menuregister", [&d] { d.showAndRestore(d.pregister); });
    show("menumemory", [&d] { d.showAndRestore(d.pmemory); });
    show("menuwindowtrace", [&d] { d.showAndRestore(d.ptrace); });
    show("UserWatch1", [&d] { d.showAndRestore(d.puserwatch); });
    show("Objdownloadform", [&d] { d.showAndRestore(d.pobjdownloadform); });
    show("menuinput", [&d] { d.showAndRestore(d.KeyPad); });
    show("menulistfile", [&d] { d.showAndRestore(d.plistfile); });
    show("menumessage", [&d] { d.showAndRestore(d.perrorice); });
    show("Version1", [&d] { d.showAndRestore(d.pversionup); });
    show("menuwatch", [&d] {
        // The pair: the check window beside the watch window, which has
        // the keyboard.
        korvan::showBeside(d.pwatchcadx, d.pwatch);
        d.showAndRestore(d.pwatch);
    });
    show("menudebugandtrace", [&d] { d.showForm(d.preaddebug); });
    show("menumemorytemp", [&d] { d.showForm(d.preadmemory); });
    show("menuwatchcad", [&d] { d.showAndRestore(d.pwatchcadx); });
    show("menurisc8bittest", [&d] { d.showAndRestore(d.prisc8bit); });
    show("menu8bitwatch", [&d] {
        // The three trees are filled from the state at each use of the command, before the window
        // is shown, so it opens with the state's present content.
        fillTreeWidget(d.p8bitwatch->cwindowpositiontree(), d.state.cwindowpositiontree);
        fillTreeWidget(d.p8bitwatch->cfilenametree(), d.state.cfilenametree);
        fillTreeWidget(d.p8bitwatch->csourcestandardtree(), d.state.csourcestandardtree);
        // The pair: the watch window the command is named for, with the
        // keyboard, and the HEX window beside it.
        korvan::showBeside(d.phex, d.p8bitwatch);
        d.showAndRestore(d.p8bitwatch);
    });
    show("menuoptions", [&d] { d.showForm(d.pconfigure); });
    show("menudirforassem", [&d] { d.showForm(d.pdirsettingmain); });
    show("subtest", [&d] { d.showAndRestore(d.pfunctiontest); });
    on("menuupdatebreakpointonscreen", &Tpmainwin::menuupdatebreakpointonscreenClick);
    on("menuhorizontally", &Tpmainwin::menuhorizontallyClick);
    on("menuvertically", &Tpmainwin::menuverticallyClick);
    on("menucascade", &Tpmainwin::menucascadeClick);
    on("menuarrange", &Tpmainwin::menuarrangeClick);
    // The item "OBJ download", its key F1 and the tool button "OBJ
    // Download" are one command.
    on("objdownloadshortkey", &Tpmainwin::objdownloadbuttonClick);
    on("tbtnassembleranddownload", &Tpmainwin::tbtnassembleranddownloadClick);
    // The hook is read from the state at the click, so it may be set or replaced after the wiring.
    show("assemblermenu", [&d] { callHook(d.state.hooks.assemblermenuClick); });
}

// The C mode is read from the Program window's button, not from a field of its own. isVisibleTo
// asks whether the button would show if its window did, so the answer holds while the Program
// window is hidden, when isVisible would give false.
bool Tpmainwin::clanguagemode() const
{
    return m_desk.pprogram->hexcodeincbutton()->isVisibleTo(m_desk.pprogram);
}

// --- File commands ---------------------------------------------------------------

void Tpmainwin::showProgramPath(const QString& path)
{
    // Replaces the "Program no name" title that New leaves behind. The path goes into the main
    // window's title, in brackets after the caption kept in the state.
    m_desk.pprogram->setWindowTitle(QStringLiteral("Program "));
    setWindowTitle(m_desk.state.maincaption + QLatin1Char('[') + korvan::shownPath(path) + QLatin1Char(']'));
}

// The caller has already read the bytes and dealt with a failed read, so nothing here can stop
// halfway. On return the editor, both paths and the stamp belong to the same file.
void Tpmainwin::loadProgram(const QString& path, const QByteArray& bytes)
{
    EmudeskState& s = m_desk.state;
    m_desk.setProgramText({path, bytes, {}});
    // The listing below belonged to the program shown before: a click on one
    // of its lines would set a breakpoint in that program.
    m_desk.pprogram->clearListing(Tpprogram::assembleToSeeListing());
    s.programfilepath = path;
    s.asmfilepath = path;
    // Records the file as it is at loading, so that a later change on disk can be told from it.
    s.programfilestamp = korvan::fileStamp(korvan::localPath(path));
    s.programfileloaded = 1;
}

// The dialogs start at the file last opened, saved under a new name or dropped in this session;
// before there is one, the start path is worked out from the state.
QString Tpmainwin::programDialogStart() const
{
    return m_programdialogfile.isEmpty() ? dialogStartPath(m_desk.state) : m_programdialogfile;
}

// False means the user has already been told why, so callers just give up on this file without a
// message of their own. The bytes are for use only after true.
bool Tpmainwin::readSourceOrTell(const QString& path, QByteArray& bytes)
{
    const korvan::UserTextRead r = readProgramSource(path, bytes);
    switch (r.outcome) {
    case korvan::UserTextRead::Read:
        return true;
    case korvan::UserTextRead::Refused:
        tellRefusedSource(m_desk.prompter, path, r);
        return false;
    case korvan::UserTextRead::Missing:
        korvan::prompts::fileNotRead(m_desk.prompter, path, r.error);
        return false;
    }
    // Reached only if the outcome is none of the three cases above; it counts as not read.
    return false;
}

// Turns the editor's text into CRLF form, then into file bytes by the save option and text form in
// the state. Callers stop the clock first.
bool Tpmainwin::writeProgram(const korvan::ChosenPath& path)
{
    const QString text = korvan::crlfText(m_desk.pprogram->programedit()->document());
    const QByteArray bytes = programFileBytes(text, m_desk.state.filesaveoption, editorTextForm(m_desk.state));
    QString error;
    // A failed write returns before the state or the modified flag is touched, so the text still
    // counts as unsaved.
    if (!korvan::saveFileAtomic(path, bytes, &error)) {
        korvan::prompts::saveFailed(m_desk.prompter, error);
        return false;
    }
    // The file the user chose now holds the editor's text: the one a Save
    // writes over from now on.
    m_desk.state.editorsource = {path.path(), bytes, {}};
    // With the flag cleared, New and Open no longer ask about unsaved text until the next edit.
    m_desk.pprogram->programedit()->document()->setModified(false);
    return true;
}

void Tpmainwin::menunewClick()
{
    QTextEdit* editor = m_desk.pprogram->programedit();
    // The question is put only when there are unsaved edits; a refusal leaves text, titles and
    // state as they were.
    if (editor->document()->isModified() && !korvan::prompts::continueWithoutSaving(m_desk.prompter))
        return;
    m_desk.setProgramText({});
    m_desk.showForm(m_desk.pprogram);
    // A new program is typed in its editor.
    editor->setFocus(Qt::OtherFocusReason);
    m_desk.pprogram->setWindowTitle(QStringLiteral("Program no name"));
    // With no path, the next Save turns into a Save As instead of writing over the program shown
    // before.
    m_desk.state.programfilepath.clear();
    m_desk.state.programfileloaded = 0;
}

// All that can fail or be cancelled comes first: the unsaved-text question, the file choice, the
// reading. Each early return therefore leaves the present program in place.
void Tpmainwin::menuopenClick()
{
    QTextEdit* editor = m_desk.pprogram->programedit();
    if (editor->document()->isModified() && !korvan::prompts::continueWithoutSaving(m_desk.prompter))
        return;
    const QString path =
        m_desk.prompter.openFileName(QStringLiteral("Open"), programDialogStart(), programDialogFilter());
    if (path.isEmpty())
        return;
    QByteArray bytes;
    if (!readSourceOrTell(path, bytes))
        return;
    // Set only after a successful read, so a file that could not be read does not become the next
    // dialog's starting point.
    m_programdialogfile = path;
    loadProgram(path, bytes);
    m_desk.showForm(m_desk.pprogram);
    showProgramPath(path);
    // The folder the user chose the file in.
    const QString folder = folderWithoutSeparator(path);
    m_desk.pdirsettingmain->showDirectory(folder);
    (void)recordProgramFile(m_desk.state, folder, path, m_desk.prompter); // a failed save is told in the prompter
}

void Tpmainwin::menusaveClick()
{
    EmudeskState& s = m_desk.state;
    // A program that has never had a file, such as one begun with New, has nothing to write over,
    // so the user is asked for a name.
    if (s.programfilepath.isEmpty()) {
        menusaveasClick();
        return;
    }
    // The change watch must not see the file half written nor take this
    // save for an outside change.
    const bool timerWasOn = m_systemtimer->isActive();
    m_systemtimer->stop();
    QTextDocument* document = m_desk.pprogram->programedit()->document();
    if (saveProgramEditor(s, m_desk.prompter, document->isModified(), korvan::crlfText(document))
        != SaveResult::Saved) {
        // A failed save puts the clock back as it was found, running or stopped. After a
        // successful one it is started in either case.
        if (timerWasOn)
            m_systemtimer->start();
        return;
    }
    document->setModified(false);
    (void)recordSavedProgram(s, m_desk.prompter); // a failed save is told in the prompter
    // The new stamp is taken after the write and before the clock starts again, so the next tick
    // finds a stamp that matches the saved file.
    s.programfilestamp = korvan::fileStamp(korvan::localPath(s.programfilepath));
    s.programfileloaded = 1;
    m_systemtimer->start();
}

// The file is chosen before the clock is stopped, so the clock stands still for the write and its
// bookkeeping, not for as long as the dialog is open.
void Tpmainwin::menusaveasClick()
{
    const korvan::ChosenPath chosen = korvan::prompts::saveFileNameWithExtension(m_desk.prompter,
        QStringLiteral("Save As"), programDialogStart(), programDialogFilter(), programDialogDefaultExt());
    if (chosen.isEmpty())
        return;
    const QString path = chosen.path();
    EmudeskState& s = m_desk.state;
    const bool timerWasOn = m_systemtimer->isActive();
    m_systemtimer->stop();
    // The paths, titles and records below change only once the file is written; after a failure
    // the program still belongs to its former file.
    if (!writeProgram(chosen)) {
        if (timerWasOn)
            m_systemtimer->start();
        return;
    }
    m_programdialogfile = path;
    s.programfilepath = path;
    showProgramPath(path);
    const QString folder = folderWithoutSeparator(path);
    m_desk.pdirsettingmain->showDirectory(folder);
    s.asmfilepath = path;
    (void)recordProgramFile(s, folder, path, m_desk.prompter); // a failed save is told in the prompter
    // The stamp must be that of the new file, so it is read after the write and before the clock
    // is started again.
    s.programfilestamp = korvan::fileStamp(korvan::localPath(path));
    s.programfileloaded = 1;
    m_systemtimer->start();
}

void Tpmainwin::menuprintClick()
{
    QPrinter printer;
    // False means no printer was chosen, and nothing is printed.
    if (!m_desk.prompter.choosePrinter(printer))
        return;
    printer.setDocName(m_desk.state.programfilepath);
    // A failed print is told.
    (void)korvan::printWhole(printer, m_desk.prompter, [this](QPrinter& p) {
        // Prints the whole document, whatever is selected. QTextDocument::print returns nothing,
        // so the function reports success itself.
        m_desk.pprogram->programedit()->document()->print(&p);
        return true;
    });
}

void Tpmainwin::menuexitClick()
{
    // Goes through the window's close event, the same way as its close box, so whatever is decided
    // there holds for Exit too.
    close();
}

// --- Edit commands ---------------------------------------------------------------

void Tpmainwin::menuundoClick() { m_desk.pprogram->programedit()->undo(); }
// These commands address the program editor directly, so they act on it whichever window has the
// keyboard.
void Tpmainwin::menucopyClick() { m_desk.pprogram->programedit()->copy(); }
void Tpmainwin::menupasteClick() { m_desk.pprogram->programedit()->paste(); }
void Tpmainwin::menucutClick() { m_desk.pprogram->programedit()->cut(); }
void Tpmainwin::menuselectallClick() { m_desk.pprogram->programedit()->selectAll(); }

void Tpmainwin::menudeleteClick()
{
    QTextEdit* editor = m_desk.pprogram->programedit();
    // textCursor() returns a copy: the removal changes the document through it, and setTextCursor
    // then gives the editor the resulting position. With nothing selected the text stays as it is.
    QTextCursor c = editor->textCursor();
    c.removeSelectedText();
    editor->setTextCursor(c);
}

void Tpmainwin::menufontClick()
{
    // The dialog works on a copy, so a cancelled choice leaves the remembered font alone.
    QFont font = m_programfont;
    if (!m_desk.prompter.chooseFont(font))
        return;
    m_programfont = font;
    QTextEdit* editor = m_desk.pprogram->programedit();
    QTextCharFormat format;
    // FontPropertiesAll marks every property of the font as set, so the merge replaces size,
    // weight and the rest, not just the family.
    format.setFont(font, QTextCharFormat::FontPropertiesAll);
    QTextCursor c = editor->textCursor();
    if (c.hasSelection()) {
        c.mergeCharFormat(format);
    } else {
        // The whole editor takes the font.
        editor->document()->setDefaultFont(font);
        // The default font does not reach text that carries a font of its own, so the format is
        // merged over the whole document as well. setCurrentFont then covers what is typed next.
        QTextCursor all(editor->document());
        all.select(QTextCursor::Document);
        all.mergeCharFormat(format);
        editor->setCurrentFont(font);
    }
}

void Tpmainwin::menucolorClick()
{
    QTextEdit* editor = m_desk.pprogram->programedit();
    // The dialog opens with the colour at the caret; unlike the font, the choice is not kept in a
    // member.
    QColor color = editor->textColor();
    if (!m_desk.prompter.chooseColor(color))
        return;
    QTextCharFormat format;
    format.setForeground(color);
    QTextCursor c = editor->textCursor();
    // As with the font, a selection alone takes the colour; without one the whole text does, and
    // so does what is typed next.
    if (c.hasSelection()) {
        c.mergeCharFormat(format);
    } else {
        QTextCursor all(editor->document());
        all.select(QTextCursor::Document);
        all.mergeCharFormat(format);
        editor->setTextColor(color);
    }
}

void Tpmainwin::menufindClick()
{
    m_programfinddialog->openWithKeyboard();
}

// The search data stays in the find dialog's pair, so Find, Replace and Replace All go on from one
// shared position.
void Tpmainwin::programfinddialogFind()
{
    // A text not found is told.
    (void)korvan::runFindStep(m_desk.pprogram->programedit(), m_programfinddialog->request(), m_programfinddialog->pair,
        m_desk.prompter);
}

void Tpmainwin::menureplaceClick()
{
    m_programreplacedialog->openWithKeyboard();
}

// The text is copied into the find dialog, so it is also what that dialog offers when opened
// afterwards.
void Tpmainwin::programreplacedialogFind()
{
    // The direction and the case come from the find dialog.
    m_programfinddialog->setFindText(m_programreplacedialog->findText());
    programfinddialogFind();
}

// With nothing selected this only searches. Once a find has selected a match, the next press
// replaces it and goes on to the one after.
void Tpmainwin::programreplacedialogReplace()
{
    QTextCursor c = m_desk.pprogram->programedit()->textCursor();
    if (c.hasSelection()) {
        c.insertText(m_programreplacedialog->replaceText());
        m_desk.pprogram->programedit()->setTextCursor(c);
    }
    programreplacedialogFind();
}

void Tpmainwin::programreplacedialogReplaceAll()
{
    QTextEdit* editor = m_desk.pprogram->programedit();
    // Each occurrence present when the command starts is replaced at most
    // once, so the loop ends even when the replacement holds the find text.
    const int limit = countOccurrences(korvan::crlfText(editor->document()), m_programreplacedialog->findText(),
        m_programfinddialog->matchCase());
    // Goes on from the match an earlier find left selected; with findposition at 0 nothing is
    // replaced. If the text held two occurrences at the start, limit is 2: done takes 0 and 1, and
    // the loop ends even if a third find succeeds inside the replaced text.
    for (int done = 0; m_programfinddialog->pair.findposition > 0 && done < limit; ++done) {
        QTextCursor c = editor->textCursor();
        // Without a selection insertText would add the replacement at the caret instead of
        // replacing a match.
        if (!c.hasSelection())
            break;
        c.insertText(m_programreplacedialog->replaceText());
        editor->setTextCursor(c);
        programreplacedialogFind();
    }
}

void Tpmainwin::menuclearClick()
{
    // Taken out as an edit, so Undo brings it back (the editor's own
    // clear forgets what Undo could bring back, and a Save after it would
    // write the program empty).
    QTextEdit* editor = m_desk.pprogram->programedit();
    QTextCursor all(editor->document());
    all.select(QTextCursor::Document);
    all.removeSelectedText();
    // (The text gone from the editor but not from the file leaves it
    // unsaved; an Undo back to the file's text, saved again.)
    editor->setTextCursor(all);
}

// --- file drop -----------------------------------------------------------------

void Tpmainwin::filedropped(const QStringList& paths)
{
    EmudeskState& s = m_desk.state;
    // Files are loaded one after another into the same editor, so of several the last one loaded
    // stays. A path that is turned down or cannot be read is skipped, and the rest still get their
    // turn.
    for (const QString& path : paths) {
        if (!isAsmDrop(path))
            continue;
        QByteArray bytes;
        if (!readSourceOrTell(path, bytes))
            continue;
        m_programdialogfile = path;
        // Beyond what Open does, a drop also makes the file the assembler's source and the name
        // the ROM save dialog starts from.
        m_desk.pobjandrom->romsavedialogFileName = path;
        s.assemblersourcepath = path;
        loadProgram(path, bytes);
        m_desk.showForm(m_desk.pprogram);
        showProgramPath(path);
        const QString folder = folderWithoutSeparator(path);
        m_desk.pdirsettingmain->showDirectory(folder);
        (void)recordProgramFile(s, folder, path, m_desk.prompter); // a failed save is told in the prompter
    }
}

// --- Windows menu ----------------------------------------------------------------

void Tpmainwin::menuhorizontallyClick()
{
    // The four layout commands act on the sub-windows of the MDI area; a form open as a window of
    // its own is not moved.
    korvan::tileSubWindows(m_mdi, Qt::Horizontal);
}

void Tpmainwin::menuverticallyClick()
{
    korvan::tileSubWindows(m_mdi, Qt::Vertical);
}

void Tpmainwin::menucascadeClick()
{
    korvan::cascadeSubWindows(m_mdi);
}

void Tpmainwin::menuarrangeClick()
{
    korvan::arrangeMinimisedSubWindows(m_mdi);
}

// --- tool buttons that start transfers -----------------------------------------------

void Tpmainwin::objdownloadbuttonClick()
{
    // The mode is read at the click, so the download follows what the Program window is set to at
    // that moment.
    objdownloadClick(m_desk.state, clanguagemode());
}

void Tpmainwin::tbtnassembleranddownloadClick()
{
    // The emudesk:: prefix is needed: the plain name would find this member function, which takes
    // no argument, and not the free function.
    emudesk::tbtnassembleranddownloadClick(m_desk.state);
}

void Tpmainwin::menuupdatebreakpointonscreenClick()
{
    // Qualified for the same reason; the mode is again read at the click.
    emudesk::menuupdatebreakpointonscreenClick(m_desk.state, clanguagemode());
}

} // namespace emudesk
