#pragma once
// A clock for tests: time moves only when a test advances it or a worker
// sleeps; a sleep moves the time on by its length at once. Safe to read and
// advance from several threads, but only one live thread may sleep on it:
// the sleeps of two threads waiting at the same time would add up, so each
// bound would pass up to twice as early. A second thread that sleeps on it
// while the first still lives ends the test program with a message naming
// ProgramClock (programclock.h), which keeps each thread's own time.
#include "shared/clock.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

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
    // The calling thread becomes the clock's sleeper; the program ends when
    // another thread that still lives is the sleeper.
    void claimSleeper();
    std::atomic<qint64> m_now;
    std::atomic<bool> m_frozen{false};
    std::mutex m_sleeperLock;
    std::thread::id m_sleeper;
    std::weak_ptr<const int> m_sleeperLives;   // expires when the sleeper's thread ends
};

} // namespace korvan
