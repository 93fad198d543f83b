#pragma once
// A clock for tests: time moves only when a test advances it or a worker
// sleeps; a sleep moves the time on by its length at once. Safe to use from
// several threads.
#include "shared/clock.h"

#include <atomic>

namespace korvan {

class ManualClock : public Clock {
public:
    explicit ManualClock(qint64 startMs = 0) : m_now(startMs) {}
    qint64 nowMs() const override { return m_now.load(); }
    void sleepMs(int ms) override;
    void advance(qint64 ms) { m_now.fetch_add(ms); }
    // While frozen a sleep does not move the time on (it waits a little
    // real time instead): no bound passes until the test lets time run.
    void setFrozen(bool frozen) { m_frozen = frozen; }
    bool frozen() const { return m_frozen.load(); }

private:
    std::atomic<qint64> m_now;
    std::atomic<bool> m_frozen{false};
};

} // namespace korvan
