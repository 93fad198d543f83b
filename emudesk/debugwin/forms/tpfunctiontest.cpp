/*
 * Runs the memory reads of the function test on a worker thread and shows their results on the UI
 * thread. A run button passes startchecks, which takes the line and opens the port, then lowers
 * its own stop flag in m_state and calls startthread. The thread works on m_state and the panel's
 * model and posts its changes to the widgets back to the UI thread, where finishRead saves and
 * shows the rows. The UI ends a read through the stop flags, or through m_terminate when the
 * window goes; the thread gives the line back itself.
 */
#include "emudesk/debugwin/forms/tpfunctiontest.h"

#include "shared/forms/mainbars.h"
#include "shared/forms/commanddoors.h"

#include "chip/functiontest/forms/functiontestcontrols.h"

#include "link/icetexts.h"
#include "link/icetick.h"
#include "link/portlink.h"
#include "shared/prompter.h"
#include "shared/textfile.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>

#include <tuple>

using namespace korvan::link;

namespace emudesk {

Tpfunctiontest::Tpfunctiontest(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    const FunctionTestControls c = buildFunctionTestControls(this);
    m_functionuplabel = c.functionuplabel;
    m_progress = c.functionupprogress;
    m_displayscrollbar = c.displayscrollbar;
    m_pagememory = c.pagememory;
    m_uploadmemorysheet = c.uploadmemorysheet;
    m_functionreadedit = c.functionreadedit;
    m_functionreadeditbox = c.functionreadeditbox;
    m_timer = c.functiontimergo;
    // The run buttons are doors of these commands.
    korvan::commands::onRun(c.subbegin, this, &Tpfunctiontest::subbeginClick);
    korvan::commands::onRun(c.subcontinuously, this, &Tpfunctiontest::subcontinuouslyClick);
    korvan::commands::onRun(c.subend, this, &Tpfunctiontest::subendClick);
    korvan::commands::onRun(c.mainmenuview, this, &Tpfunctiontest::mainmenuviewClick);
    korvan::commands::connectNoCommand(m_displayscrollbar, &QScrollBar::valueChanged, this,
        [this](int v) { m_state.displayspeed = v; }, "the speed the bar is set to is the pace of the display");
    // Ticks come only while the timer runs: subcontinuouslyClick starts it and finishRead stops
    // it.
    korvan::commands::connectNoCommand(m_timer, &QTimer::timeout, this, [this] { m_state.tick(); },
        "the pace of the continuous read that Continuously started");
}

Tpfunctiontest::~Tpfunctiontest()
{
    // The thread uses this object's members, so it must have ended before they are destroyed;
    // destroying a std::thread that is still joinable would also end the program. Changes it had
    // posted but not yet delivered are dropped by the QPointer test in startthread.
    m_state.oncestop = 1;
    m_state.continuousstop = 1;
    m_terminate = true;
    joinThread();
}

void Tpfunctiontest::bind(const FunctionTestLinks& links, Tptestpanel* panel)
{
    m_links = links;
    m_panel = panel;
}

void Tpfunctiontest::joinThread()
{
    // join() on a thread that was not started, or was joined before, throws; the test lets callers
    // join at any time.
    if (m_thread.joinable())
        m_thread.join();
}

// Returns true with the line held in m_hold and the port open, so the caller must go on to
// startthread. Once the line is taken, each refusal gives it back before returning false. Without
// a line holder bound, the read goes ahead without a hold.
bool Tpfunctiontest::startchecks(const QString& command, const QString& wrongModeText)
{
    // One read at a time: the port belongs to the running one.
    if (m_running.load())
        return false;
    PortLink* link = m_links.link ? m_links.link() : nullptr;
    if (!link)
        return false;
    // The line before the port: another command's read keeps it.
    if (LineHolder* line = m_links.line ? m_links.line() : nullptr) {
        QString busy;
        m_hold = line->take(command, LineYield::Never, {}, &busy);
        if (!m_hold) {
            if (m_links.showiceerror)
                m_links.showiceerror(icetexts::lineBusy(command, busy));
            return false;
        }
    }
    link->ensureport();
    if (link->takeLinkfailed()) {
        m_hold.giveback();
        return false;
    }
    (void)link->pulsedtr(); // a port that went is met by the exchange that follows, which tells it
    // Asked only once the port is open. A wrong mode undoes the steps in reverse, port first and
    // then line, so that another command does not get the line while this port is still open.
    if (!link->inNormalMode()) {
        if (m_links.prompter)
            m_links.prompter->showMessage(wrongModeText);
        link->closeport();
        m_hold.giveback();
        return false;
    }
    // The panel and the LCD controls are touched only after the last check, so a refused start
    // leaves them as they were.
    if (m_panel)
        m_panel->testpanelrunClick();
    if (m_links.disablelcdrun)
        m_links.disablelcdrun();
    m_functionreadedit->clear();
    return true;
}

void Tpfunctiontest::subbeginClick()
{
    m_pagememory->setCurrentWidget(m_uploadmemorysheet);
    if (!startchecks(QStringLiteral("Run Once"), QStringLiteral("please switch to normal mode,and repush the button again")))
        return;
    // Lowered only after the checks: a refused click leaves the flag as it was. It must be 0
    // before the thread starts, since the thread reads the same m_state.
    m_state.oncestop = 0;
    m_state.displaycounter = 1;
    startthread();
}

void Tpfunctiontest::subcontinuouslyClick()
{
    if (!startchecks(QStringLiteral("Run Continuously"),
            QStringLiteral("Please switch to normal mode,and repush the button again")))
        return;
    m_state.continuousstop = 0;
    m_state.displaycounter = 1;
    m_timer->start();
    startthread();
}

// Raises the flags and returns without joining, so the window stays responsive while the pass
// ends.
void Tpfunctiontest::subendClick()
{
    m_state.oncestop = 1;
    m_state.continuousstop = 1;
    // A read that runs ends its pass, closes the port and gives the line and
    // the LCD controls back itself; the port is never closed here, under a
    // read still on it or under another command's.
    if (!m_running.load() && m_links.enablelcdrun)
        m_links.enablelcdrun();
}

void Tpfunctiontest::startthread()
{
    // The previous read has cleared m_running but its std::thread may still be joinable, and
    // assigning over a joinable one ends the program. The wait is short, as clearing m_running is
    // the last thing that thread does.
    joinThread();
    PortLink* link = m_links.link();
    IceTicks* ticks = m_links.ticks ? m_links.ticks() : nullptr;
    if (!ticks) {
        m_state.oncestop = 1;
        m_state.continuousstop = 1;
        m_hold.giveback();
        return;
    }
    // The thread hands every change to this window's thread.
    QPointer<Tpfunctiontest> self(this);
    // The call is queued to the application object, so the QPointer is tested on the UI thread,
    // where the window is also destroyed. The read thread does not wait for delivery, which is why
    // joinThread on the UI thread cannot deadlock on these posts.
    auto post = [self](std::function<void(Tpfunctiontest*)> f) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [self, f] {
            if (self)
                f(self.data());
        }, Qt::QueuedConnection);
    };
    FunctionReadView view;
    view.progress = [post](int v) { post([v](Tpfunctiontest* w) { w->m_progress->setValue(v); }); };
    // A starting read brings the list box to the front to collect rows as they come; finishRead
    // raises the text edit over it again.
    view.clearRows = [post] {
        post([](Tpfunctiontest* w) {
            w->m_functionreadedit->clear();
            w->m_functionreadeditbox->clear();
            w->m_functionreadeditbox->raise();
        });
    };
    view.addRow = [post](const QString& row) {
        post([row](Tpfunctiontest* w) { w->m_functionreadeditbox->addItem(row); });
    };
    view.label = [post](const QString& text) { post([text](Tpfunctiontest* w) { w->m_functionuplabel->setText(text); }); };
    view.finished = [post](const QStringList& rows) { post([rows](Tpfunctiontest* w) { w->finishRead(rows); }); };
    view.tell = [post](const QString& text) { post([text](Tpfunctiontest* w) { w->m_links.showiceerror(text); }); };
    view.untell = [post] {
        post([](Tpfunctiontest* w) {
            if (w->m_links.cleariceerrors)
                w->m_links.cleariceerrors();
        });
    };
    // Set before the thread exists, so a second click is refused at once. m_terminate is lowered
    // here because closeEvent leaves it true, and a window shown again must be able to read.
    m_running = true;
    m_terminate = false;
    m_thread = std::thread([this, link, ticks, view] {
        functionupread(*link, *ticks, m_state, m_panel ? m_panel->model() : m_ownpanel, view,
                       [this] { return m_terminate.load(); });
        // The line goes back before m_running falls: startchecks assigns m_hold only when
        // m_running is false, so the two threads do not touch it at the same time.
        m_hold.giveback();
        m_running = false;
    });
}

void Tpfunctiontest::finishRead(const QStringList& rows)
{
    if (m_links.enablelcdrun)
        m_links.enablelcdrun();
    // The rows are kept in "downloadtemp.dat" and shown from it.
    const QString path = QDir::current().filePath(QStringLiteral("downloadtemp.dat"));
    // Starts as the rows read, so they are what is shown if either the write or the reading back
    // fails; only a failed write is reported.
    QStringList saved = rows;
    QString error;
    QStringList back;
    if (korvan::writeTextLines(path, rows, &error)) {
        // Shown as the file holds them; as read from the board when the
        // file cannot be read back.
        if (korvan::readTextLines(path, back))
            saved = back;
    } else if (m_links.prompter)
        korvan::prompts::saveFailed(*m_links.prompter, error);
    m_functionreadedit->setPlainText(saved.join(QLatin1Char('\n')));
    m_functionreadedit->raise();
    m_timer->stop();
    if (m_panel) {
        // A read can end before the panel's timer first fires: the panel
        // draws the bytes it ended with once more.
        m_panel->testtimer()->stop();
        m_panel->drawtestpanel();
    }
}

void Tpfunctiontest::mainmenuviewClick()
{
    if (!m_panel)
        return;
    korvan::openWindow(m_panel);
}

void Tpfunctiontest::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_panel)
        m_panel->showAndHide();
}

void Tpfunctiontest::closeEvent(QCloseEvent* event)
{
    // With no prompter bound the window closes without asking.
    const auto answer = m_links.prompter
        ? m_links.prompter->messageBox(korvan::Prompter::Question, QStringLiteral("confirm for leaving Test "),
                                       QStringLiteral("Leave the function test?\n Yes: its reads stop and the window "
                                                      "closes.\n No: the window stays open.\n"),
                                       korvan::Prompter::Yes | korvan::Prompter::No)
        : korvan::Prompter::Yes;
    if (answer != korvan::Prompter::Yes) {
        event->ignore();
        return;
    }
    // Joining blocks the UI thread until the read notices the flags. The panel is closed after
    // that, once the thread has stopped using its model.
    m_state.oncestop = 1;
    m_state.continuousstop = 1;
    m_terminate = true;
    joinThread();
    if (m_panel)
        m_panel->close();
    event->accept();
}

} // namespace emudesk
