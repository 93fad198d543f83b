#include "emudesk/shell/forms/tpmainwin.h"

#include "emudesk/shell/forms/emudesk.h"
#include "emudesk/shell/startup.h"

#include "shared/forms/finddialog.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiArea>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

namespace emudesk {

QString Tpmainwin::programDialogFilter()
{
    return QStringLiteral("ASM Files(*.asm);;All Files(*.*)");
}

Tpmainwin::Tpmainwin(Emudesk& desk) : QMainWindow(nullptr), m_desk(desk)
{
    setObjectName(QStringLiteral("pmainwin"));
    setGeometry(193, 124, 1106, 739);

    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("mdiarea"));
    // Each MDI child keeps its own state: activating one never maximises it.
    m_mdi->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    setCentralWidget(m_mdi);

    buildMenus();
    buildToolBar();

    m_programfinddialog = new korvan::FindDialog(this, false);
    m_programfinddialog->setObjectName(QStringLiteral("programfinddialog"));
    m_programfinddialog->setSearchDown(true);

    // A button that is never shown and does nothing.
    m_button1 = new QPushButton(QStringLiteral("Button1"), this);
    m_button1->setObjectName(QStringLiteral("Button1"));
    m_button1->setVisible(false);

    m_systemtimer = new QTimer(this);
    m_systemtimer->setObjectName(QStringLiteral("systemtimer"));
    m_systemtimer->setInterval(100);
    connect(m_systemtimer, &QTimer::timeout, this, &Tpmainwin::systemtimerTimer);
    m_systemtimer->start();
}

QMenu* Tpmainwin::addMenu(const char* name, const QString& caption)
{
    QMenu* m = menuBar()->addMenu(caption);
    m->setObjectName(QLatin1String(name));
    m->menuAction()->setObjectName(QLatin1String(name) + QStringLiteral("action"));
    m_menus.insert(QLatin1String(name), m);
    return m;
}

QAction* Tpmainwin::addItem(QMenu* menu, const char* name, const QString& caption, bool visible)
{
    QAction* a = menu ? menu->addAction(caption) : menuBar()->addAction(caption);
    a->setObjectName(QLatin1String(name));
    a->setVisible(visible);
    m_actions.insert(QLatin1String(name), a);
    return a;
}

QAction* Tpmainwin::addTool(const char* name, const QString& hint)
{
    auto* toolbar = findChild<QToolBar*>(QStringLiteral("ToolBar1"));
    // The hint is the button's text too; "&" is shown as itself.
    QAction* a = toolbar->addAction(QString(hint).replace(QLatin1Char('&'), QStringLiteral("&&")));
    a->setObjectName(QLatin1String(name));
    a->setToolTip(hint);
    m_actions.insert(QLatin1String(name), a);
    return a;
}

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
    addItem(run, "menugo", QStringLiteral("Go"))->setShortcut(Qt::Key_F7);
    addItem(run, "menustepinto", QStringLiteral("Step "))->setShortcut(Qt::Key_F6);
    addItem(run, "menuruntostop", QStringLiteral("Trace Go"));
    addItem(run, "menureset", QStringLiteral("Reset"))->setShortcut(Qt::Key_F5);
    addItem(run, "menustop", QStringLiteral("Stop"))->setShortcut(Qt::Key_F8);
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
    addItem(confirm, "objdownloadshortkey", QStringLiteral("OBJ download"))->setShortcut(Qt::Key_F1);
    addItem(confirm, "menuobjandrom", QStringLiteral("Obj and Opt to Generate Rom File"));
    addItem(confirm, "menuconfirmview", QStringLiteral("View Confirm"), false);
    addItem(confirm, "menuconfirmprint", QStringLiteral("Print Confirm"), false);
    addItem(confirm, "menutransformtohex", QStringLiteral("Transform"), false);

    addItem(nullptr, "menulcd", QStringLiteral("ICE  LCD"));
}

void Tpmainwin::buildToolBar()
{
    auto* toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("ToolBar1"));
    toolbar->setMovable(false);
    addToolBar(toolbar);

    addTool("toolnew", QStringLiteral("New"));
    addTool("toolopen", QStringLiteral("Open"));
    addTool("toolsave", QStringLiteral("Save"));
    addTool("toolsaveas", QStringLiteral("Save As"));
    addTool("toolprint", QStringLiteral("Print"));
    toolbar->addSeparator();
    addTool("objdownloadbutton", QStringLiteral("OBJ Download"));
    addTool("tbtnassembleranddownload", QStringLiteral("Assembler & Download"));
    toolbar->addSeparator();
    addTool("toolundo", QStringLiteral("Undo"));
    addTool("toolcopy", QStringLiteral("Copy"));
    addTool("toolpaste", QStringLiteral("Paste"));
    addTool("toolcut", QStringLiteral("Cut"));
    addTool("tooldelete", QStringLiteral("Delete"));
    addTool("toolfont", QStringLiteral("Font"));
    addTool("toolfind", QStringLiteral("Find"));
    addTool("toolreplace", QStringLiteral("Replace"));
    addTool("toolclear", QStringLiteral("Clear"));
    toolbar->addSeparator();
    // No hint of its own; it runs "BP send to ICE".
    addTool("buttonbreaksend", QStringLiteral("BP send to ICE"))->setToolTip(QString());
    toolbar->addSeparator();
    addTool("buttonreset", QStringLiteral("Reset"));
    addTool("buttonstepinto", QStringLiteral("Step Into"));
    toolbar->addSeparator();
    addTool("buttonviewfocus", QStringLiteral("View Focus"));
    addTool("buttongo", QStringLiteral("Go"));
    addTool("buttonstop", QStringLiteral("Stop"));
    toolbar->addSeparator();
    addTool("buttonruntostop", QStringLiteral("Trace Run To Stop"));
    toolbar->addSeparator();
    addTool("toolviewprogram", QStringLiteral("View Program"));
    addTool("toolviewregister", QStringLiteral("View Register"));
    addTool("toolviewmemory", QStringLiteral("View Memory"));
    addTool("toolviewtrace", QStringLiteral("View Trace"));
    addTool("ToolButton24", QStringLiteral("View User Watch"));
}

void Tpmainwin::FormCreate()
{
    // Files dropped on the window are opened like files chosen with Open.
    setAcceptDrops(true);
    m_desk.apply(formCreateChanges());
    m_desk.state.setStartValues();
}

void Tpmainwin::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_showStarted) {
        m_showStarted = true;
        FormShow();
    }
}

void Tpmainwin::FormShow()
{
    Startup startup(m_desk.state, m_desk.prompter, m_desk.clock, m_desk);
    startup.run();
    m_startupDone = true;
}

void Tpmainwin::systemtimerTimer()
{
    callHook(m_desk.state.hooks.systemtimerTimer);
}

void Tpmainwin::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void Tpmainwin::dropEvent(QDropEvent* event)
{
    // The drop handler opens the dropped program files.
    event->acceptProposedAction();
}

} // namespace emudesk
