#pragma once
// For the tests of timed waits: the program's own clock, and a watch of the
// processor time a wait costs.
//
// The clock's time moves only by the sleeps made on it, never by the wall:
// a wait of 2 s for a silent board is its 2000 sleeps of 1 ms, however long
// a loaded machine takes to run them, so a bound is judged the same on a
// busy machine as on an idle one. Each sleep still sleeps a tenth of its
// length of real time: the waiting thread is asleep meanwhile (what
// CpuWatch checks), and a wait of seconds takes a short real time. The time
// is the sum of the sleeps of every thread on the clock, so a table times
// one waiting thread at a time. While frozen (ManualClock) a sleep sleeps
// and the time stands.
#include "support/manualclock.h"

#include <QtGlobal>

#include <chrono>

namespace korvan::test {

class ProgramClock : public korvan::ManualClock {
public:
    void sleepMs(int ms) override;
    // A sleep of ms on the clock takes ms / kRealShare of real time.
    static constexpr int kRealShare = 10;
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
