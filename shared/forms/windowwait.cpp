/*
 * Polls the message bus on a timer until a started program's window is up, its process ends or
 * time runs out; a non-empty caption marks the wait.
 */
#include "shared/forms/windowwait.h"

#include "shared/clock.h"
#include "shared/messagebus.h"

#include <QCursor>
#include <QGuiApplication>

namespace korvan {

namespace {
constexpr int kPollMs = 40;
}

WindowWait::WindowWait(Clock& clock, QObject* parent) : QObject(parent), m_clock(clock)
{
    m_poll.setInterval(kPollMs);
    connect(&m_poll, &QTimer::timeout, this, &WindowWait::poll);
}

WindowWait::~WindowWait()
{
    if (waiting())
        QGuiApplication::restoreOverrideCursor();
}

void WindowWait::start(const QString& caption, const ProcessId& process)
{
    if (caption.isEmpty())
        return;
    // Override cursors stack, and finish restores just one, so a start during a wait adds none.
    if (!waiting())
        QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    m_caption = caption;
    m_process = process;
    m_deadline = m_clock.nowMs() + kAllowedMs;
    m_poll.start();
}

void WindowWait::poll()
{
    // Asked first, so a window found up at the deadline still counts as shown.
    if (MessageBus::windowUp(m_caption, m_process))
        finish(true);
    else if (m_clock.nowMs() >= m_deadline || (!m_process.isNull() && !m_process.alive()))
        finish(false);
}

void WindowWait::finish(bool shown)
{
    m_poll.stop();
    // Kept for the signal, since clearing m_caption ends the wait before a slot can call start
    // again.
    const QString caption = m_caption;
    m_caption.clear();
    QGuiApplication::restoreOverrideCursor();
    emit ended(caption, shown);
}

} // namespace korvan
