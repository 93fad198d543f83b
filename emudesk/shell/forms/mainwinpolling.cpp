#include "emudesk/shell/forms/mainwinpolling.h"

#include "emudesk/shell/forms/allwindows.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

namespace emudesk {

namespace {
WindowGeometry geometryOf(const QRect& r)
{
    return WindowGeometry{r.y(), r.x(), r.height(), r.width()};
}

// The windows that could hide the close question, in the order they come to
// the front before it is asked.
const char* const kFrontBeforeQuestion[] = {"pmainwin", "KeyPad", "pconfigure", "plistfile", "pdirsettingmain",
    "pwatch", "preadmemory", "preaddebug", "pobjandrom", "pmainlcd", "plcddisplay", "pfunctiontest", "ptestpanel"};
} // namespace

MainWinPolling::MainWinPolling(Tpmainwin& mainwin, Emudesk& desk)
    : m_mainwin(mainwin), m_desk(desk), m_timer(desk.state, desk.prompter, desk.clock, *this),
      m_exit(desk.state, desk.prompter, *this)
{
    // Whether the copy still selects the IDE's chip is the next tick's to
    // act on, as for any poll.
    desk.state.hooks.followselectioncopy = [this] { (void)m_timer.pollicselectend(); };
}

// --- system timer ------------------------------------------------------------------

bool MainWinPolling::programEditorHasFocus() const
{
    return m_desk.pprogram && m_desk.pprogram->programedit()->hasFocus();
}

bool MainWinPolling::hexEditorHasFocus() const
{
    auto* editor = qobject_cast<QWidget*>(m_desk.control(m_desk.pchex, QStringLiteral("hexdownloadwrite")));
    return editor && editor->hasFocus();
}

bool MainWinPolling::hexButtonVisible() const
{
    return m_desk.pprogram && m_mainwin.clanguagemode();
}

void MainWinPolling::setProgramText(const EditorSource& source)
{
    m_desk.setProgramText(source);
}

void MainWinPolling::runWaitingSave()
{
    m_mainwin.menusaveClick();
}

void MainWinPolling::closeMainWindow()
{
    m_mainwin.systemtimer()->stop();
    m_mainwin.close();
}

// --- close query -------------------------------------------------------------------

bool MainWinPolling::programModified() const
{
    return m_desk.pprogram && m_desk.pprogram->programedit()->document()->isModified();
}

void MainWinPolling::bringWindowsToFront()
{
    for (const char* name : kFrontBeforeQuestion) {
        QWidget* frame = m_desk.frameOf(m_desk.form(QLatin1String(name)));
        if (frame && frame->isVisible()) {
            frame->raise();
            frame->activateWindow();
        }
    }
}

bool MainWinPolling::saveProgram()
{
    m_mainwin.menusaveClick();
    return !programModified();
}

WindowSnapshot MainWinPolling::mdiWindow(int mdiWindow) const
{
    WindowSnapshot s;
    QWidget* frame = m_desk.frameOf(m_desk.mdiForm(mdiWindow));
    if (!frame)
        return s;
    s.maximised = frame->isMaximized();
    s.minimised = frame->isMinimized();
    s.geometry = geometryOf(frame->geometry());
    // An MDI child keeps its place to come back to privately; its current
    // place stands in for it.
    s.normalGeometry = s.geometry;
    return s;
}

WindowSnapshot MainWinPolling::cWindow(int i) const
{
    WindowSnapshot s;
    QWidget* w = m_desk.cform(i);
    if (!w)
        return s;
    const Qt::WindowStates state = w->windowState();
    s.maximised = state.testFlag(Qt::WindowMaximized);
    s.minimised = !s.maximised && state.testFlag(Qt::WindowMinimized);
    // As the start-up restores it: the frame's position, the window's size.
    s.geometry = WindowGeometry{w->y(), w->x(), w->height(), w->width()};
    const QRect normal = w->normalGeometry();
    s.normalGeometry = normal.isValid() ? geometryOf(normal) : s.geometry;
    return s;
}

// --- the main window's side ----------------------------------------------------------

Tpmainwin::~Tpmainwin() = default;

void Tpmainwin::systemtimerTimer()
{
    m_polling->timer().runDueTicks();
}

bool Tpmainwin::FormCloseQuery()
{
    // A second close while the question of the first is open waits for the
    // first's answer.
    if (m_polling->closing())
        return false;
    m_polling->setClosing(true);
    const bool mayClose = m_polling->exitpath().FormCloseQuery();
    m_polling->setClosing(false);
    return mayClose;
}

void Tpmainwin::closeEvent(QCloseEvent* event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    // Nothing polls after the close.
    m_systemtimer->stop();
    m_polling->timer().setEnabled(false);
    event->accept();
}

} // namespace emudesk
