#pragma once
// Where the link and the ICE actions put their failures: the error window
// (`Tperrorice`, `iceerrortext` + `showiceerror`). The window implements it;
// tests record.
#include <QString>
#include <QStringList>

#include <mutex>

namespace emudesk {

class IceErrorSink {
public:
    virtual ~IceErrorSink() = default;
    // Shows the error window and empties its text (an operation starts).
    virtual void clearIceErrors() = 0;
    // Appends one entry (several lines when the text holds "\n") and brings
    // the window up.
    virtual void showIceError(const QString& text) = 0;
};

// Keeps the entries; for tests. Safe to use from several threads.
class RecordingIceErrorSink : public IceErrorSink {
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
