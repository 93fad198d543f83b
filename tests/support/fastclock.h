#pragma once
// For the tests that must see what a wait costs the processor: a real clock
// that runs `factor` times faster than the wall (a sleep of ms takes ms /
// factor of real time, and the thread is asleep meanwhile), so a wait of
// seconds on the program's clock is a real, short one; and a watch of the
// processor time this process used against the wall time that passed.
#include "shared/clock.h"

#include <QtGlobal>

#include <chrono>

namespace korvan::test {

class FastClock : public korvan::Clock {
public:
    explicit FastClock(int factor = 10);
    qint64 nowMs() const override;
    void sleepMs(int ms) override;
    int factor() const { return m_factor; }

private:
    int m_factor;
    std::chrono::steady_clock::time_point m_start;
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
