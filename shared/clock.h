#pragma once
// Time for timers, tick counters and sleeps. Workers and time-outs read a
// Clock so that tests can drive time: a 10-second time-out then takes no
// real time.
#include <QtGlobal>

#include <atomic>

namespace korvan {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start; never goes back.
    virtual qint64 nowMs() const = 0;
    // Waits ms milliseconds of this clock's time.
    virtual void sleepMs(int ms) = 0;

    // The real clock shared by the programs.
    static Clock& system();
};

class SystemClock : public Clock {
public:
    qint64 nowMs() const override;
    void sleepMs(int ms) override;
};

// Time moves only when a test advances it or a worker sleeps; a sleep moves
// the time on by its length at once. Safe to use from several threads.
class ManualClock : public Clock {
public:
    explicit ManualClock(qint64 startMs = 0) : m_now(startMs) {}
    qint64 nowMs() const override { return m_now.load(); }
    void sleepMs(int ms) override;
    void advance(qint64 ms) { m_now.fetch_add(ms); }

private:
    std::atomic<qint64> m_now;
};

} // namespace korvan
