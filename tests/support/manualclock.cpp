#include "support/manualclock.h"

#include <chrono>
#include <thread>

namespace korvan {

void ManualClock::sleepMs(int ms)
{
    if (m_frozen.load()) {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        return;
    }
    if (ms > 0)
        m_now.fetch_add(ms);
    // Let other threads run, as a real sleep would.
    std::this_thread::yield();
}

} // namespace korvan
