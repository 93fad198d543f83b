#include "support/programclock.h"

#include "support/shortpause.h"

#include <algorithm>
#include <thread>
#include <unordered_map>

#include <time.h>

namespace korvan::test {

namespace {

// Clocks are told apart by a number of their own, never by their address
// (a clock made where an ended one was is another clock).
std::atomic<quint64> g_nextClock{1};

// The calling thread's own time on each ProgramClock it has slept on.
thread_local std::unordered_map<quint64, qint64> t_ownTime;

} // namespace

ProgramClock::ProgramClock() : m_id(g_nextClock.fetch_add(1)), m_maker(std::this_thread::get_id()) {}

qint64 ProgramClock::nowMs() const
{
    if (std::this_thread::get_id() != m_maker) {
        const auto own = t_ownTime.find(m_id);
        if (own != t_ownTime.end())
            return ManualClock::nowMs() + own->second;
    }
    return latestMs();
}

qint64 ProgramClock::latestMs() const
{
    return ManualClock::nowMs() + m_latest.load();
}

void ProgramClock::sleepMs(int ms)
{
    if (ms <= 0) {
        letOthersRun();
        return;
    }
    if (!frozen()) {
        qint64& own = t_ownTime.try_emplace(m_id, m_latest.load()).first->second;
        // The test's thread goes on from the latest time it reads.
        if (std::this_thread::get_id() == m_maker)
            own = std::max(own, m_latest.load());
        own += ms;
        qint64 latest = m_latest.load();
        while (latest < own && !m_latest.compare_exchange_weak(latest, own)) {
        }
    }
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
