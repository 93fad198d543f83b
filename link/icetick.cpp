/*
 * Turns elapsed clock time into timer ticks on demand, with no thread of its own. Reading or
 * writing a counter first runs the ticks owed since the last call, then does its own work, all
 * under one mutex. The helpers ending in Locked expect that mutex to be held already. Settings
 * that shape a tick are changed after the owed ticks have run, so past time is counted under the
 * old values.
 */
#include "link/icetick.h"

namespace korvan::link {

namespace {
// Ticks owed beyond this many (hours of a timer left on with nobody reading)
// are dropped: every waiter zeroes its counter before it counts.
constexpr qint64 kMaxCatchUp = 1000000;
} // namespace

IceTicks::IceTicks(korvan::Clock& clock) : m_clock(clock) {}

void IceTicks::catchUpLocked()
{
    if (!m_on)
        return;
    const qint64 now = m_clock.nowMs();
    // Whole periods only: a period start of 1000 and a time of 1037 owe 3 ticks, the start moves
    // to 1030, and the remaining 7 ms count towards the next tick.
    qint64 owed = (now - m_periodStartMs) / kTickMs;
    if (owed <= 0)
        return;
    // Moves by the full debt before the cap below, so dropped ticks are not owed again at the next
    // call.
    m_periodStartMs += owed * kTickMs;
    if (owed > kMaxCatchUp)
        owed = kMaxCatchUp;
    for (qint64 i = 0; i < owed; ++i)
        tickLocked();
}

void IceTicks::tickLocked()
{
    ++m_listPace;
    ++m_passPace;
    for (int& c : m_counters)
        ++c;
    // With a speed of 3, the list pace cycles 1 to 5 and the pass pace alternates between 0 and 1;
    // for other selections the list pace cycles 1 to 2 and the pass pace ends each tick at 0.
    if (m_dataSelect == 0) {
        if (m_listPace >= quint32(2 * m_displaySpeed))
            m_listPace = 1;
        if (m_passPace >= 2u)
            m_passPace = 0;
    } else {
        if (m_listPace >= quint32(m_displaySpeed))
            m_listPace = 1;
        if (m_passPace >= 1u)
            m_passPace = 0;
    }
    for (int& c : m_counters) {
        if (c >= 0xFFFF)
            c = 0;
    }
}

void IceTicks::setTimerOn(bool on)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (on == m_on)
        return;
    if (on) {
        m_on = true;
        m_periodStartMs = m_clock.nowMs();
    } else {
        // Must run before the flag drops, since catching up does nothing while the timer is off
        // and the last ticks would be lost.
        catchUpLocked();
        m_on = false;
    }
}

bool IceTicks::timerOn() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_on;
}

int IceTicks::counter(int index)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (index < 0 || index >= kCounterCount)
        return 0;
    catchUpLocked();
    return m_counters[index];
}

void IceTicks::zero(int index)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (index < 0 || index >= kCounterCount)
        return;
    // Without this, ticks owed from before the call would land on the counter after it was zeroed.
    catchUpLocked();
    m_counters[index] = 0;
}

quint32 IceTicks::lcdlistpace()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    catchUpLocked();
    return m_listPace;
}

void IceTicks::setLcdlistpace(quint32 value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    catchUpLocked();
    m_listPace = value;
}

quint32 IceTicks::lcdpasspace()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    catchUpLocked();
    return m_passPace;
}

void IceTicks::setLcdpasspace(quint32 value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    catchUpLocked();
    m_passPace = value;
}

int IceTicks::lcddisplayspeed() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_displaySpeed;
}

void IceTicks::setLcddisplayspeed(int speed)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    catchUpLocked();
    m_displaySpeed = speed;
}

int IceTicks::lcddataselectindex() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_dataSelect;
}

void IceTicks::setLcddataselectindex(int index)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    catchUpLocked();
    m_dataSelect = index;
}

void IceTicks::tick()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The extra tick leaves the period start alone, so the clock's next tick still falls due at
    // its usual time.
    catchUpLocked();
    if (m_on)
        tickLocked();
}

void IceTicks::update()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    catchUpLocked();
}

} // namespace korvan::link
