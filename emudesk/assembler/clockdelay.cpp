/*
 * Polls a clock from a repeating event-loop timer and fires the stored action at the first look at
 * or after the due time. The running timer itself marks a wait as pending.
 */
#include "emudesk/assembler/clockdelay.h"

#include "shared/clock.h"

#include <QTimer>

namespace emudesk::asm8 {

ClockDelay::ClockDelay(korvan::Clock& clock, QObject* parent) : QObject(parent), m_clock(clock), m_timer(new QTimer(this))
{
    m_timer->setInterval(kLookMs);
    connect(m_timer, &QTimer::timeout, this, &ClockDelay::look);
}

void ClockDelay::start(int ms, std::function<void()> action)
{
    m_due = m_clock.nowMs() + ms;
    m_action = std::move(action);
    m_timer->start();
}

void ClockDelay::cancel()
{
    m_timer->stop();
    m_action = nullptr;
}

bool ClockDelay::pending() const
{
    return m_timer->isActive();
}

void ClockDelay::look()
{
    if (m_clock.nowMs() < m_due)
        return;
    m_timer->stop();
    // The action may start the next wait.
    std::function<void()> action = std::move(m_action);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly.
    m_action = nullptr;
    if (action)
        action();
}

} // namespace emudesk::asm8
