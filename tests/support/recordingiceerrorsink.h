#pragma once
// An error sink for tests: it keeps the entries.
#include "link/iceerrorsink.h"

#include <QStringList>

#include <mutex>

namespace emudesk {

// Keeps the entries; for tests. Safe to use from several threads.
class RecordingIceErrorSink : public korvan::link::IceErrorSink {
public:
    void clearIceErrors() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_entries.clear();
        ++m_clears;
    }
    void showIceError(const QString& text) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_entries.append(text);
    }
    void showIceNote(const QString& text) override { showIceError(text); }
    QStringList entries() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_entries;
    }
    int clears() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_clears;
    }

private:
    mutable std::mutex m_mutex;
    QStringList m_entries;
    int m_clears = 0;
};

} // namespace emudesk
