#include "support/manualclock.h"

#include <thread>

namespace korvan {

void ManualClock::sleepMs(int ms)
{
    if (ms > 0)
        m_now.fetch_add(ms);
    // Let other threads run, as a real sleep would.
    std::this_thread::yield();
}

} // namespace korvan
