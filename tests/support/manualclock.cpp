#include "support/manualclock.h"

#include "support/shortpause.h"

#include <QtGlobal>

#include <chrono>
#include <sstream>
#include <thread>

namespace korvan {

namespace {

// Goes with its thread: a weak pointer to it tells whether the thread lives.
thread_local const std::shared_ptr<const int> t_lives = std::make_shared<const int>(0);

// A thread whose work is done may not have ended quite yet when the next
// one starts to sleep (a QThread tells it finished before its thread-locals
// go): the next sleeper waits that long for the first to end before the two
// count as sleeping at once.
constexpr auto kEndingGrace = std::chrono::seconds(2);

std::string threadName(std::thread::id id)
{
    std::ostringstream s;
    s << id;
    return s.str();
}

} // namespace

void ManualClock::claimSleeper()
{
    const std::thread::id me = std::this_thread::get_id();
    std::unique_lock lock(m_sleeperLock);
    if (m_sleeper == me)
        return;
    const auto giveUp = std::chrono::steady_clock::now() + kEndingGrace;
    while (!m_sleeperLives.expired()) {
        if (std::chrono::steady_clock::now() > giveUp)
            qFatal("Threads %s and %s both sleep on one ManualClock while both live: their sleeps add up, so every "
                   "bound passes early. Give the test a korvan::test::ProgramClock (support/programclock.h), which "
                   "keeps each thread's own time.",
                threadName(m_sleeper).c_str(), threadName(me).c_str());
        lock.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        lock.lock();
    }
    m_sleeper = me;
    m_sleeperLives = t_lives;
}

void ManualClock::sleepMs(int ms)
{
    if (m_frozen.load()) {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        return;
    }
    if (ms > 0) {
        claimSleeper();
        m_now.fetch_add(ms);
    }
    // Let other threads run, as a real sleep would.
    test::letOthersRun();
}

} // namespace korvan
