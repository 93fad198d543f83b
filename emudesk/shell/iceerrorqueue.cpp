/*
 * Guards one list of error requests with a mutex; only a push onto an empty list returns true.
 */
#include "emudesk/shell/iceerrorqueue.h"

namespace emudesk {

bool IceErrorQueue::push(const IceErrorRequest& request)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const bool wasEmpty = m_requests.isEmpty();
    m_requests.append(request);
    return wasEmpty;
}

QList<IceErrorRequest> IceErrorQueue::takeAll()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QList<IceErrorRequest> out;
    // Swapping under the lock hands over the whole batch, and the next push finds the queue empty
    // again.
    out.swap(m_requests);
    return out;
}

QStringList iceErrorLines(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t.split(QLatin1Char('\n'));
}

} // namespace emudesk
