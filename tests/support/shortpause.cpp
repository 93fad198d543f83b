#include "support/shortpause.h"

#include <QElapsedTimer>

#include <chrono>
#include <thread>

#include <sys/prctl.h>

namespace korvan::test {

void letOthersRun()
{
    // A thread's sleeps end up to its timer slack late (50 us by default):
    // the test's threads ask for none, so that the pause stays short.
    thread_local const bool precise = prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL) == 0;
    static_cast<void>(precise); // a slack the kernel refused leaves the pause a little longer
    std::this_thread::sleep_for(std::chrono::nanoseconds(1));
}

bool waitTakingNoEvents(const std::function<bool()>& done, int ms)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > ms)
            return done();
        // What it waits for is a thread's end: a millisecond's sleep, so a
        // wait that runs out (as such a test expects) keeps no core busy.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace korvan::test
