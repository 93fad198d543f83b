#pragma once
// The worker threads the IDE must stop before it ends. A worker (or the
// object that starts workers of one kind) registers how to tell that it is
// running and how to ask it to stop; the close query then asks every running
// worker to stop and waits, for a bounded time, until none runs. Nothing is
// suspended or killed from outside: each worker polls its own stop flag and
// ends on its own.
//
// Safe to use from several threads: workers may register and unregister
// from their own threads while the close query runs.
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>
#include <vector>

namespace emudesk {

class WorkerStops {
public:
    using Id = int;

    // running: true while the worker runs (called from the stopping thread;
    // it must be cheap and safe, typically an atomic read). requeststop: sets
    // the worker's stop flag; it must not wait for the worker.
    Id add(const QString& name, std::function<bool()> running, std::function<void()> requeststop);
    void remove(Id id);

    // The names of the workers running now.
    QStringList running() const;

    // Asks every running worker to stop, then waits until none runs or
    // boundMs of real time have passed (the threads need real time to see
    // their flags, whatever clock the program runs on). Returns the names of
    // the workers still running at the end (empty: all stopped).
    QStringList stopAll(int boundMs);

    // How long the close query waits.
    static constexpr int kExitBoundMs = 3000;

private:
    struct Entry {
        Id id = 0;
        QString name;
        std::function<bool()> running;
        std::function<void()> requeststop;
    };
    std::vector<Entry> snapshot() const;

    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
    Id m_next = 1;
};

} // namespace emudesk
