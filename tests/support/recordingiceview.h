#pragma once
// An ICE view for tests: it keeps every change.
#include "emudesk/icelink/uichange.h"

#include <mutex>

namespace emudesk {

// Keeps every change; for tests. Safe to use from several threads.
class RecordingIceView : public IceView {
public:
    void post(const UiChanges& changes) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_changes += changes;
    }
    using IceView::post;
    UiChanges changes() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_changes;
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_changes.clear();
    }

private:
    mutable std::mutex m_mutex;
    UiChanges m_changes;
};

} // namespace emudesk
