/*
 * Builds the frameless main window, which is nothing but a menu bar, and ties its menu items to
 * handlers. Most handlers are thin: they call a step of the shell or the application object, or
 * show a window the application owns. Items are found again by object name, so the names given
 * while the menu is built are what syncMenu and subwindowClick depend on. The menu must exist
 * before the height is fixed, because the height comes from the bar. Closing asks the shell first,
 * then hands over the geometry and ends the program.
 */
#include "rigdesk/shell/forms/tpkvice.h"

#include "rigdesk/shell/forms/conversionwindows.h"
#include "rigdesk/shell/forms/rigdeskapp.h"
#include "rigdesk/shell/forms/shellwindows.h"
#include "rigdesk/shell/forms/tpicselecttop.h"
#include "rigdesk/transfer/forms/tpdownloadtop.h"
#include "rigdesk/transfer/forms/transferwindows.h"

#include "shared/forms/commanddoors.h"
#include "shared/forms/mainbars.h"
#include "shared/forms/windowfit.h"

#include <QAction>
#include <QCloseEvent>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>

namespace rigdesk {

namespace {
QAction* addItem(QMenu* menu, const char* name, const char* caption)
{
    return korvan::commands::addItem(menu, QString::fromLatin1(name), QString::fromLatin1(caption));
}

QAction* addBarItem(QMenuBar* bar, const char* name, const char* caption)
{
    return korvan::commands::addItem(bar, QString::fromLatin1(name), QString::fromLatin1(caption));
}

// A submenu carries two object names: "mainhelp" gives "mainhelpmenu" for one and the plain
// "mainhelp" for the other. syncMenu looks up "mainhelp" as a QAction, so the plain name has to be
// the one on the menu's action.
QMenu* addSubMenu(QMenuBar* bar, const char* name, const char* caption)
{
    return korvan::commands::addMenu(bar, QString::fromLatin1(name) + QStringLiteral("menu"), QString::fromLatin1(name),
        QString::fromLatin1(caption));
}
} // namespace

Tpkvice::Tpkvice(RigdeskApp& app, QWidget* parent) : QMainWindow(parent), m_app(app)
{
    setObjectName(QStringLiteral("pkvice"));
    setWindowTitle(QStringLiteral("Korvan ICE  V1.02"));
    setWindowFlag(Qt::FramelessWindowHint, true);
    Button1 = new QPushButton(QStringLiteral("Button1"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setVisible(false);
    // The button stays hidden, but its command is still wired, so the handler can be reached
    // through the command.
    korvan::commands::onRun(korvan::commands::addButtonCommand(Button1), this, &Tpkvice::Button1Click);
    romrangelistbox = new QListWidget(this);
    romrangelistbox->setObjectName(QStringLiteral("romrangelistbox"));
    romrangelistbox->setVisible(false);
    buildMenu();

    // Each stored value is optional. Without a width the window is 600 wide, and it is moved only
    // when both left and top are present; with just one of them the placing is left to the window
    // system. The height passed to resize does not matter, since fitToMenuBar fixes it below.
    const RigdeskShell::Geometry g = m_app.shell.formCreate();
    resize(g.width.value_or(600), height());
    if (g.left && g.top)
        move(*g.left, *g.top);
    fitToMenuBar();
}

void Tpkvice::buildMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* select = addSubMenu(bar, "mainicselect", "Select  IC");
    korvan::commands::onRun(addItem(select, "subselectic", "Select   IC"), this, &Tpkvice::subselecticClick);
    QAction* sim = addBarItem(bar, "mainsim", "SWemulator");
    // A hidden item is still created, named and connected, so making it visible is all that is
    // needed to offer it.
    sim->setVisible(false);
    korvan::commands::onRun(sim, this, &Tpkvice::mainsimClick);
    korvan::commands::onRun(addBarItem(bar, "maindownload", "Download"), this, &Tpkvice::maindownloadClick);
    korvan::commands::onRun(addBarItem(bar, "mainlcd", "Upload LCD "), this, &Tpkvice::mainlcdClick);
    korvan::commands::onRun(addBarItem(bar, "mainice", "ICE"), this, &Tpkvice::mainiceClick);

    QMenu* command = addSubMenu(bar, "maincommand", "Command ");
    QAction* style = addItem(command, "subwindow", "Window Style");
    // The unchecked start matches the frameless flag set in the constructor. subwindowClick reads
    // the check mark as the wanted style, so the two must begin in step.
    style->setCheckable(true);
    korvan::commands::onRun(style, this, &Tpkvice::subwindowClick);
    korvan::commands::onRun(addItem(command, "subconfirmselection", "View Confirm and use POP-UP to print "), this, &Tpkvice::subconfirmselectionClick);
    korvan::commands::onRun(addItem(command, "objandopttorom", "OBJ And OPT To ROM"), this, 
        &Tpkvice::objandopttoromClick);
    korvan::commands::onRun(addItem(command, "romtooptandobj", "ROM To OPT And  OBJ"), this, 
        &Tpkvice::romtooptandobjClick);
    korvan::commands::onRun(addItem(command, "subexit", "Exit"), this, &Tpkvice::subexitClick);
    command->addSeparator();
    korvan::commands::onRun(addItem(command, "subsupervisorforiceordownload", "Supervisor for ICE version or Download Borad version"), this, &Tpkvice::subsupervisorforiceordownloadClick);
    korvan::commands::onRun(addItem(command, "subsettingdir", "Setting Directory For No Hard Disk User"), this, 
        &Tpkvice::subsettingdirClick);
    QAction* test = addItem(command, "subtest", "Test ");
    test->setVisible(false);
    korvan::commands::onRun(test, this, &Tpkvice::subtestClick);
    korvan::commands::onRun(addItem(command, "subviewwatch", "View Watch"), this, &Tpkvice::subviewwatchClick);
    QAction* transform = addItem(command, "subtransformfortest", "Transform for test");
    transform->setVisible(false);
    korvan::commands::onRun(transform, this, &Tpkvice::subtransformfortestClick);

    QMenu* help = addSubMenu(bar, "mainhelp", "Help");
    // The help items share one handler and differ only in the file name their lambda passes.
    korvan::commands::onRun(addItem(help, "subabout", "About"), this, 
        [this] { helpClick(QStringLiteral("help about.txt")); });
    korvan::commands::onRun(addItem(help, "subreadme", "Read Me"), this, 
        [this] { helpClick(QStringLiteral("help read me.txt")); });
    korvan::commands::onRun(addItem(help, "subconnector", "Application Connector Pin"), this, 
        [this] { helpClick(QStringLiteral("help connector.rtf")); });
    QAction* chapter = addItem(help, "subeasymanual", "Chapter1");
    chapter->setVisible(false);
    korvan::commands::onRun(chapter, this, [this] { helpClick(QStringLiteral("help test simple.rtf")); });
}

void Tpkvice::fitToMenuBar()
{
    // Only the menu bar shows: the client area below it is empty.
    setFixedHeight(menuBar()->sizeHint().height());
}

QAction* Tpkvice::item(const QString& name) const
{
    // The search goes through all descendants and gives nullptr for an unknown name. Callers here
    // use the result unchecked, so a name changed in buildMenu must be changed there too.
    return findChild<QAction*>(name);
}

void Tpkvice::syncMenu(const MainMenuView& view)
{
    item(QStringLiteral("mainice"))->setEnabled(view.mainiceEnabled);
    item(QStringLiteral("subconfirmselection"))->setEnabled(view.subconfirmselectionEnabled);
    item(QStringLiteral("maindownload"))->setEnabled(view.maindownloadEnabled);
    item(QStringLiteral("mainlcd"))->setEnabled(view.mainlcdEnabled);
    item(QStringLiteral("subsupervisorforiceordownload"))->setEnabled(view.subsupervisorforiceordownloadEnabled);
    // This is the action that opens the Help menu, so disabling it shuts off every entry beneath
    // it at once.
    item(QStringLiteral("mainhelp"))->setEnabled(view.mainhelpEnabled);
}

void Tpkvice::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Show events also come when the window is shown again, for example after a style change; the
    // check keeps the shell's first-show step from being repeated then.
    if (!m_app.shell.firstShowDone())
        m_app.shell.formShow();
}

void Tpkvice::closeEvent(QCloseEvent* event)
{
    // The open windows come to the front so that the user sees what is
    // left open before answering.
    QList<QWidget*> order = {m_app.potpconfigure.get(), m_app.picselecttop.get(), m_app.pdirsetting.get(),
        m_app.pwatchtop.get(), m_app.pdownloadtop.get(), m_app.plcddisplay.get(), m_app.pmainlcd.get(),
        m_app.pfunctiontest.get(), m_app.ptestpanel.get(), m_app.plistfile.get(), this};
    // Each raise puts a window above the earlier ones, so the list order is the stacking order and
    // this window, being last, ends on top. Hidden windows are skipped rather than opened.
    for (QWidget* w : order)
        if (w->isVisible())
            w->raise();
    // A refusal ignores the event, which keeps the window open, and returns before the geometry is
    // handed over or the program ended.
    if (!m_app.shell.formCloseQuery()) {
        event->ignore();
        return;
    }
    // The order is width, top, left: y comes before x.
    m_app.shell.formClose(width(), y(), x());
    event->accept();
    m_app.endProgram();
}

void Tpkvice::subselecticClick()
{
    // The window is shown before showLists, because the keyboard can only go to lists in a window
    // that is up.
    m_app.shell.subselecticClick();
    m_app.selection.showStartUpChipOptions();
    RigdeskApp::showWindow(m_app.picselecttop.get());
    m_app.picselecttop->showLists();
}

void Tpkvice::mainsimClick()
{
    m_app.shell.mainsimClick();
}

void Tpkvice::maindownloadClick()
{
    // The Download command comes with the download window's commands.
    m_app.maindownload();
}

void Tpkvice::mainlcdClick()
{
    m_app.mainlcd();
}

void Tpkvice::mainiceClick()
{
    // While the started IDE is still on its way a second click starts no
    // second IDE.
    m_app.runStartCommand([this] { return m_app.shell.mainiceClick(); });
}

void Tpkvice::subwindowClick()
{
    QAction* style = item(QStringLiteral("subwindow"));
    // The action has toggled itself already: checked now means it was not.
    const bool sizeable = style->isChecked();
    // Must be read before setWindowFlag, which hides the window. One that was hidden already stays
    // hidden.
    const bool wasVisible = isVisible();
    // A new style makes the window anew, hidden: the keyboard it had (the
    // command came from its menu) comes back to it once it shows again.
    const bool hadKeyboard = korvan::keyboardWindow() == this;
    // The first click checks the item, so sizeable is true and the frameless flag goes off; the
    // next click unchecks it and the flag comes back.
    setWindowFlag(Qt::FramelessWindowHint, !sizeable);
    // The height stays fixed in both styles, so even with a frame only the width can be dragged.
    fitToMenuBar();
    if (wasVisible) {
        if (hadKeyboard)
            korvan::openWindow(this);
        else
            show();
    }
}

void Tpkvice::subconfirmselectionClick()
{
    m_app.runStartCommand([this] { return m_app.shell.subconfirmselectionClick(); });
}

void Tpkvice::objandopttoromClick()
{
    m_app.objandopttorom();
}

void Tpkvice::romtooptandobjClick()
{
    RigdeskApp::showWindow(m_app.promtooptandobj.get());
}

void Tpkvice::subexitClick()
{
    // Going through close() sends a close event, so Exit asks the same question and hands over the
    // same geometry as any other way of closing.
    close();
}

void Tpkvice::subsupervisorforiceordownloadClick()
{
    m_app.subsupervisor();
}

void Tpkvice::subsettingdirClick()
{
    RigdeskApp::showWindow(m_app.pdirsetting.get());
}

void Tpkvice::subtestClick()
{
    RigdeskApp::showWindow(m_app.pfunctiontest.get());
}

void Tpkvice::subviewwatchClick()
{
    RigdeskApp::showWindow(m_app.pwatchtop.get());
}

void Tpkvice::subtransformfortestClick()
{
    RigdeskApp::showWindow(m_app.ptransformfortest.get());
}

void Tpkvice::helpClick(const QString& fileName)
{
    Tplistfile* viewer = m_app.plistfile.get();
    // The viewer comes up before the file is read. If loading fails it stays open with the text
    // and title it had.
    RigdeskApp::showWindow(viewer);
    const RigdeskShell::HelpFile help = m_app.shell.helpFile(fileName);
    if (!help.loaded)
        return;
    viewer->listfileedit->setPlainText(help.text);
    viewer->setWindowTitle(help.caption);
    // Has to follow setPlainText, since the fit depends on the lines now in the editor.
    korvan::fitLongestLine(viewer->listfileedit);
}

void Tpkvice::Button1Click()
{
    m_app.shell.Button1Click();
}

} // namespace rigdesk
