#pragma once
// For the tests of timed waits: the program's own clock, and a watch of the
// processor time a wait costs.
//
// The clock's time moves only by the sleeps made on it, never by the wall:
// a wait of 2 s for a silent board is its 2000 sleeps of 1 ms, however long
// a loaded machine takes to run them, so a bound is judged the same on a
// busy machine as on an idle one.
//
// Each of the program's threads keeps its own time: a thread's sleeps move
// its time alone, from the latest time any thread had reached when it first
// slept. A bound a thread counts is then its own sleeps, whatever other
// threads sleep meanwhile (another read, a worker of the same command): two
// sleepers do not make a wait twice as short. The thread that made the
// clock (the test's, which also runs the windows and their timers) reads
// the latest time any thread has reached, as an onlooker of the program
// would, and its own sleeps go on from there. advance() moves every
// thread's time.
//
// Each sleep still sleeps a tenth of its length of real time: the waiting
// thread is asleep meanwhile (what CpuWatch checks), and a wait of seconds
// takes a short real time. While frozen (ManualClock) a sleep sleeps and
// the time stands.
#include "support/manualclock.h"

#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <thread>

namespace korvan::test {

class ProgramClock : public korvan::ManualClock {
public:
    ProgramClock();
    qint64 nowMs() const override;
    void sleepMs(int ms) override;
    // The latest time any thread has reached.
    qint64 latestMs() const;
    // A sleep of ms on the clock takes ms / kRealShare of real time.
    static constexpr int kRealShare = 10;

private:
    const quint64 m_id;
    const std::thread::id m_maker;
    // The most any thread's own sleeps (and its start) came to.
    std::atomic<qint64> m_latest{0};
};

// Starts at construction. share(): processor time of the whole process
// (every thread) over wall time since then.
class CpuWatch {
public:
    CpuWatch();
    void restart();
    qint64 cpuUs() const;
    qint64 wallUs() const;
    double share() const;

private:
    static qint64 processCpuUs();
    qint64 m_cpu0 = 0;
    std::chrono::steady_clock::time_point m_wall0;
};

// What a wait may cost at most: half the wall time it took (a
// waiter that polls without sleeping takes a whole core, however many
// other tests share the machine's cores; a sleeping one a few per cent).
constexpr double kIdleWaitShare = 0.5;

} // namespace korvan::test
