/*
 * Keeps a list of workers under one mutex, asks the running ones to stop and polls until they
 * have. Queries work on a copy of the list, so callbacks run with the mutex free and may call add
 * or remove without deadlock.
 */
#include "emudesk/state/workerstops.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace emudesk {

WorkerStops::Id WorkerStops::add(const QString& name, std::function<bool()> running, std::function<void()> requeststop)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The id, not the name, identifies an entry, so several workers may share a name.
    const Id id = m_next++;
    m_entries.push_back(Entry{id, name, std::move(running), std::move(requeststop)});
    return id;
}

void WorkerStops::remove(Id id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [id](const Entry& e) { return e.id == id; }),
        m_entries.end());
}

std::vector<WorkerStops::Entry> WorkerStops::snapshot() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries;
}

QStringList WorkerStops::running() const
{
    QStringList names;
    // The callbacks run outside the lock: a worker may unregister meanwhile.
    for (const Entry& e : snapshot())
        if (e.running && e.running())
            names.append(e.name);
    return names;
}

QStringList WorkerStops::stopAll(int boundMs)
{
    for (const Entry& e : snapshot())
        if (e.running && e.running() && e.requeststop)
            e.requeststop();
    // A negative bound counts as zero: workers are asked and then looked at once, without waiting.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, boundMs));
    QStringList still = running();
    while (!still.isEmpty() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        still = running();
    }
    return still;
}

} // namespace emudesk
