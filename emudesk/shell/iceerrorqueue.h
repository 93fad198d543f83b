#pragma once
// The requests to the error window, in the order they were made, from any
// thread. A worker thread never writes into the window: it queues its
// request here, and the window takes the queue on the user-interface thread.
// Each request carries its own text, so a second failure reported before
// the window has caught up never replaces the first.
#include <QList>
#include <QString>
#include <QStringList>

#include <mutex>

namespace emudesk {

struct IceErrorRequest {
    enum Kind { Clear, Append, Note };
    Kind kind = Append;
    QString text; // Append, Note: the entry (may hold several lines)
};

class IceErrorQueue {
public:
    // Adds a request. True when the queue was empty before: whoever pushed
    // must then make sure the window takes the queue.
    [[nodiscard]] bool push(const IceErrorRequest& request);
    // Every request queued so far, oldest first; the queue is empty after.
    QList<IceErrorRequest> takeAll();

private:
    std::mutex m_mutex;
    QList<IceErrorRequest> m_requests;
};

// The lines of one entry: its text split at each line break ("\n", or CR LF).
QStringList iceErrorLines(const QString& text);

} // namespace emudesk
