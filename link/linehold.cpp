/*
 * Hands the serial line to one take at a time and frees it when the take's last hold is given
 * back. A LineHold carries the id of its take, and the LineHolder acts on a hold's request only
 * while that id is still current, so holds of an ended take are harmless. Two mutexes are used,
 * m_order first: it keeps each change, its port close and its callback in sequence, while m_mutex
 * guards the fields for short moments and is released before outside code is called.
 */
#include "link/linehold.h"

#include <utility>

namespace korvan::link {

// The source is left without a holder, so its destructor gives nothing back and the take's count
// stays right.
LineHold::LineHold(LineHold&& other) noexcept : m_holder(std::exchange(other.m_holder, nullptr)), m_id(other.m_id) {}

LineHold& LineHold::operator=(LineHold&& other) noexcept
{
    if (this != &other) {
        // The hold owned so far is given back with its port closed before the new one moves in.
        giveback();
        m_holder = std::exchange(other.m_holder, nullptr);
        m_id = other.m_id;
    }
    return *this;
}

LineHold::~LineHold()
{
    giveback();
}

void LineHold::giveback(PortOnGiveback at)
{
    // The pointer is cleared before the call, so a second giveback, or the destructor after an
    // explicit one, does nothing.
    if (LineHolder* h = std::exchange(m_holder, nullptr))
        h->giveback(m_id, at);
}

LineHold LineHold::share() const
{
    if (!m_holder || !m_holder->share(m_id))
        return {};
    return LineHold(m_holder, m_id);
}

void LineHold::closeport() const
{
    if (m_holder)
        m_holder->closeport(m_id);
}

void LineHold::endtake()
{
    if (LineHolder* h = std::exchange(m_holder, nullptr))
        h->endtake(m_id);
}

bool LineHold::holds() const
{
    return m_holder && m_holder->holds(m_id);
}

LineHolder::LineHolder(PortLink& link) : m_link(link) {}

LineHold LineHolder::take(const QString& command, LineYield yield, std::function<void()> askend, QString* busy)
{
    // The change and its word go out together: a giveback on another thread
    // cannot tell "free" after this take has told "held".
    std::lock_guard<std::mutex> order(m_order);
    quint64 id = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_id != 0) {
            if (busy)
                *busy = m_command;
            return {};
        }
        // Ids start at 1 and count upwards, which leaves 0 to mean a free line and keeps an old
        // hold from matching a later take.
        id = m_id = m_next++;
        m_count = 1;
        m_command = command;
        m_yield = yield;
        m_askend = std::move(askend);
    }
    changed();
    return LineHold(this, id);
}

LineHold LineHolder::takefrom(
    const QString& command, korvan::Clock& clock, const WaitBound& bound, const StopFlag& stop, QString* busy)
{
    const BoundWait wait(clock, bound);
    for (;;) {
        QString holding;
        LineHold hold = take(command, LineYield::Never, {}, &holding);
        if (hold)
            return hold;
        // The callback is copied under the lock and called after it, so a holder may give the line
        // back from inside it. It is asked again on each pass, so it must bear repeated calls.
        std::function<void()> askend;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // If the line came free since the failed take, neither branch applies and the loop
            // simply tries again.
            if (m_id != 0 && m_yield == LineYield::ToCommands)
                askend = m_askend;
            else if (m_id != 0) {
                // Names the holder seen now, which may differ from the one that refused the take
                // above.
                if (busy)
                    *busy = m_command;
                return {};
            }
        }
        if (askend)
            askend();
        if ((stop && stop()) || wait.passed()) {
            if (busy)
                *busy = holding;
            return {};
        }
        clock.sleepMs(1);
    }
}

bool LineHolder::held() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_id != 0;
}

QString LineHolder::holder() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_id != 0 ? m_command : QString();
}

bool LineHolder::yields() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_id != 0 && m_yield == LineYield::ToCommands;
}

void LineHolder::setOnChange(std::function<void(bool held, bool yields)> onchange)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_onchange = std::move(onchange);
}

bool LineHolder::holds(quint64 id) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return id != 0 && m_id == id;
}

bool LineHolder::share(quint64 id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (id == 0 || m_id != id)
        return false;
    ++m_count;
    return true;
}

void LineHolder::closeport(quint64 id)
{
    std::lock_guard<std::mutex> order(m_order);
    // m_order stays held across the check and the close, so the take cannot end and another begin
    // in between, which would close the new holder's port.
    if (holds(id))
        m_link.closeport();
}

void LineHolder::giveback(quint64 id, PortOnGiveback at)
{
    std::lock_guard<std::mutex> order(m_order);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A run with two shares counts 3: the first two givebacks leave 2 and 1 and return, the
        // third reaches 0 and frees the line. A stale id returns before the count is touched.
        if (m_id != id || --m_count > 0)
            return;
    }
    free(at);
}

void LineHolder::endtake(quint64 id)
{
    std::lock_guard<std::mutex> order(m_order);
    if (!holds(id))
        return;
    free(PortOnGiveback::Closed);
}

void LineHolder::free(PortOnGiveback at)
{
    // The port closes before the line is free: the next command opens its
    // own.
    if (at == PortOnGiveback::Closed)
        m_link.closeport();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_id = 0;
        m_count = 0;
        m_command.clear();
        m_yield = LineYield::Never;
        m_askend = nullptr;
    }
    changed();
}

void LineHolder::changed()
{
    std::function<void(bool, bool)> onchange;
    bool held = false;
    bool yields = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Copied out so that the callback runs without m_mutex and may call held() or holder(),
        // which lock it themselves.
        onchange = m_onchange;
        held = m_id != 0;
        yields = held && m_yield == LineYield::ToCommands;
    }
    if (onchange)
        onchange(held, yields);
}

} // namespace korvan::link
