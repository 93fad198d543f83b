#pragma once
// Waiting for a transfer's thread objects to end.
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>

#include <memory>
#include <vector>

namespace rigdesk {

// Waits (real time) until none of the threads runs; false when one still
// runs after timeoutMs.
inline bool waitthreads(const std::vector<std::unique_ptr<QThread>>& threads, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    for (const auto& t : threads) {
        if (!t->isRunning())
            continue;
        const qint64 left = timeoutMs - timer.elapsed();
        if (left <= 0 || !t->wait(QDeadlineTimer(left)))
            return false;
    }
    return true;
}

// Lets go of the thread objects whose threads have ended, so that a run
// that starts a thread again and again (the ID writer's polls) does not
// pile them up.
inline void dropendedthreads(std::vector<std::unique_ptr<QThread>>& threads)
{
    std::erase_if(threads, [](const std::unique_ptr<QThread>& t) { return !t->isRunning(); });
}

} // namespace rigdesk
