#include "support/programclock.h"

#include <thread>

#include <time.h>

namespace korvan::test {

void ProgramClock::sleepMs(int ms)
{
    if (ms <= 0) {
        std::this_thread::yield();
        return;
    }
    if (!frozen())
        advance(ms);
    std::this_thread::sleep_for(std::chrono::microseconds(qint64(ms) * 1000 / kRealShare));
}

CpuWatch::CpuWatch()
{
    restart();
}

void CpuWatch::restart()
{
    m_cpu0 = processCpuUs();
    m_wall0 = std::chrono::steady_clock::now();
}

qint64 CpuWatch::processCpuUs()
{
    timespec ts{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts) != 0)
        return 0;
    return qint64(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

qint64 CpuWatch::cpuUs() const
{
    return processCpuUs() - m_cpu0;
}

qint64 CpuWatch::wallUs() const
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - m_wall0).count();
}

double CpuWatch::share() const
{
    const qint64 wall = wallUs();
    return wall > 0 ? double(cpuUs()) / double(wall) : 0.0;
}

} // namespace korvan::test
