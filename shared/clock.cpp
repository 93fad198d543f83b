/*
 * Backs the shared clock with the standard library's steady clock and a sleep of the calling
 * thread.
 */
#include "shared/clock.h"

#include <chrono>
#include <thread>

namespace korvan {

Clock& Clock::system()
{
    // Made on the first call, and only once even when several threads ask together.
    static SystemClock clock;
    return clock;
}

qint64 SystemClock::nowMs() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SystemClock::sleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms < 0 ? 0 : ms));
}

} // namespace korvan
