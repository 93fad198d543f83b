#pragma once
// The thread objects of a transfer window: one per request, let go of once
// they have ended. Nothing here waits for a thread: a start that finds the
// last one still running is refused (and tried again, or told), and every
// wait of a thread has a bound of its own, so a thread always ends.
#include <QThread>

#include <memory>
#include <vector>

namespace rigdesk {

// Lets go of the thread objects whose threads have ended, so that a run
// that starts a thread again and again (the ID writer's polls) does not
// pile them up.
inline void dropendedthreads(std::vector<std::unique_ptr<QThread>>& threads)
{
    std::erase_if(threads, [](const std::unique_ptr<QThread>& t) { return !t->isRunning(); });
}

} // namespace rigdesk
