/*
 * Plays a serial port over a stream socket to a simulated board. The port operations take m_mutex
 * and then call the Locked helpers, which expect it held. Written bytes and DTR or RTS changes
 * mark the port dirty; the next question about the line then sends a numbered Sync and pumps until
 * that number comes back. Pumping gathers raw bytes in m_incoming, cuts whole messages off it and
 * files them in m_queue, m_lines or the flags. A transport failure drops the connection, after
 * which m_fd is -1 and calls fail until the next open().
 */
#include "link/simsocketport.h"

#include "link/simwire.h"

#include <QElapsedTimer>

#include <cerrno>
#include <cstring>
#include <limits>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace korvan::link {

SimSocketPort::SimSocketPort(const QString& socketPath, int transportTimeoutMs)
    : m_path(socketPath), m_timeoutMs(transportTimeoutMs)
{
}

SimSocketPort::~SimSocketPort()
{
    close();
}

// Closes the descriptor and keeps why as the last error. An empty why leaves the earlier text
// alone, which is how close() ends the line without wiping a failure.
void SimSocketPort::dropLocked(const QString& why)
{
    if (!why.isEmpty())
        m_error = why;
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

// Sends the whole message or fails, going on from done after a partial send. The time-out runs
// over the whole message, but it is looked at only when the socket has no room.
bool SimSocketPort::sendLocked(const QByteArray& message)
{
    if (m_fd < 0)
        return false;
    qsizetype done = 0;
    QElapsedTimer timer;
    timer.start();
    while (done < message.size()) {
        // MSG_NOSIGNAL makes a vanished peer an error here instead of a SIGPIPE that could end the
        // process. MSG_DONTWAIT makes a full socket return at once, so the loop can take in input
        // meanwhile.
        const ssize_t n = ::send(m_fd, message.constData() + done, size_t(message.size() - done), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The board is slow to read: take in what it sends meanwhile, so
            // neither side blocks the other, and wait a little for room.
            if (!pumpLocked(0))
                return false;
            const qint64 left = m_timeoutMs - timer.elapsed();
            if (left <= 0) {
                dropLocked(m_path + QStringLiteral(": the simulated board does not read"));
                return false;
            }
            // Waits 50 ms at most, so the loop soon gets back to draining input even if no room
            // appears. The result is not needed: the next send shows how things stand.
            pollfd p {m_fd, POLLOUT, 0};
            ::poll(&p, 1, int(qMin<qint64>(left, 50)));
            continue;
        }
        dropLocked(m_path + QStringLiteral(": send: ") + QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}

// Empties the socket first, then decodes. True says only that the connection holds, not that
// anything came, so callers that wait for an answer loop on its flag or number.
bool SimSocketPort::pumpLocked(int waitMs)
{
    if (m_fd < 0)
        return false;
    bool gotSomething = false;
    for (;;) {
        char chunk[65536];
        const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n > 0) {
            m_incoming.append(chunk, n);
            gotSomething = true;
            continue;
        }
        if (n == 0) {
            dropLocked(m_path + QStringLiteral(": the simulated board closed the line"));
            return false;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            dropLocked(m_path + QStringLiteral(": receive: ") + QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        if (gotSomething || waitMs <= 0)
            break;
        pollfd p {m_fd, POLLIN, 0};
        const int r = ::poll(&p, 1, waitMs);
        if (r <= 0)
            break;
        waitMs = 0; // something is there now; take it and return
    }
    for (;;) {
        simwire::Message m;
        const simwire::TakeResult r = simwire::take(m_incoming, &m);
        // An incomplete message stays in m_incoming, and a later pump adds the rest to it.
        if (r == simwire::TakeResult::NeedMore)
            break;
        if (r == simwire::TakeResult::Malformed) {
            dropLocked(m_path + QStringLiteral(": garbled message from the simulated board"));
            return false;
        }
        switch (m.type) {
        case simwire::Data:
            m_queue.append(m.payload);
            break;
        case simwire::Lines:
            m_lines = simwire::payloadNumber(m.payload);
            break;
        case simwire::Sync:
            m_syncSeen = simwire::payloadNumber(m.payload);
            break;
        case simwire::Welcome:
            m_lines = simwire::payloadNumber(m.payload);
            m_welcomed = true;
            break;
        case simwire::Busy:
            m_busy = true;
            break;
        case simwire::Goodbye:
            m_goodbyeSeen = true;
            break;
        default:
            break;
        }
    }
    return true;
}

// Brings m_queue and m_lines up to date before a question is answered. With nothing sent since the
// last sync, a pump that does not wait is enough. Otherwise the board's echo of a new number
// proves that it has handled what went before, and its replies, sent ahead of the echo, are filed
// by then.
bool SimSocketPort::syncLocked()
{
    if (m_fd < 0)
        return false;
    if (!m_dirty)
        return pumpLocked(0);
    const quint32 seq = ++m_syncSent;
    if (!sendLocked(simwire::encodeNumber(simwire::Sync, seq)))
        return false;
    QElapsedTimer timer;
    timer.start();
    // Only the exact number ends the wait: after sending 7, an echo of 6 keeps it going. One
    // deadline covers all the pumps, so a steady flow of other messages cannot stretch it.
    while (m_syncSeen != seq) {
        const qint64 left = m_timeoutMs - timer.elapsed();
        if (left <= 0) {
            dropLocked(m_path + QStringLiteral(": the simulated board does not answer"));
            return false;
        }
        if (!pumpLocked(int(left)))
            return false;
    }
    m_dirty = false;
    return true;
}

SerialPort::OpenResult SimSocketPort::open()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_fd >= 0)
        return OpenResult::Opened;
    // Bytes left from an earlier connection would otherwise be decoded or read as new input. The
    // stored DTR and RTS levels must match the low lines of a fresh port, or setDtr and setRts
    // would skip a change that is needed.
    m_error.clear();
    m_incoming.clear();
    m_queue.clear();
    m_lines = 0;
    m_dtr = m_rts = false;
    m_dirty = false;
    m_welcomed = m_busy = m_goodbyeSeen = false;

    if (m_path.isEmpty()) {
        m_error = QStringLiteral("no socket path");
        return OpenResult::NotOpened;
    }
    QString why;
    m_fd = simwire::connectSocket(m_path, &why);
    if (m_fd < 0) {
        m_error = m_path + QStringLiteral(": connect: ") + why;
        return OpenResult::NotOpened;
    }
    if (!sendLocked(simwire::encode(simwire::Hello)))
        return OpenResult::NotOpened;
    QElapsedTimer timer;
    timer.start();
    // Welcome or Busy settles the opening; any other message is filed and the wait goes on within
    // the same deadline.
    while (!m_welcomed && !m_busy) {
        const qint64 left = m_timeoutMs - timer.elapsed();
        if (left <= 0) {
            dropLocked(m_path + QStringLiteral(": the simulated board does not answer"));
            return OpenResult::NotOpened;
        }
        if (!pumpLocked(int(left)))
            return OpenResult::NotOpened;
    }
    if (m_busy) {
        dropLocked(m_path + QStringLiteral(": the line is held by another port"));
        return OpenResult::NotOpened;
    }
    return OpenResult::Opened;
}

void SimSocketPort::close()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_fd < 0)
        return;
    // Say goodbye and wait for the board to take it, so that a port opened
    // right after this one finds the line free.
    if (sendLocked(simwire::encode(simwire::Goodbye))) {
        QElapsedTimer timer;
        timer.start();
        while (!m_goodbyeSeen && m_fd >= 0) {
            // The shorter of the transport time-out and one second: 3000 ms gives 1000, 500 ms
            // gives 500.
            const qint64 left = qMin<qint64>(m_timeoutMs, 1000) - timer.elapsed();
            if (left <= 0 || !pumpLocked(int(left)))
                break;
        }
    }
    dropLocked({});
}

bool SimSocketPort::isOpen() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_fd >= 0;
}

qint64 SimSocketPort::write(const QByteArray& bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_fd < 0)
        return -1;
    // Nothing goes out, so the port is not marked dirty and the next question needs no round trip.
    if (bytes.isEmpty())
        return 0;
    if (!sendLocked(simwire::encode(simwire::Data, bytes)))
        return -1;
    // The socket has taken the message, but the board may not have seen it yet; the mark makes the
    // next question wait for that.
    m_dirty = true;
    return bytes.size();
}

int SimSocketPort::bytesWaiting()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A lost connection gives 0 just as an empty queue does; isOpen() tells the two apart.
    if (!syncLocked())
        return 0;
    return int(qMin<qsizetype>(m_queue.size(), std::numeric_limits<int>::max()));
}

// Hands out only what is already in m_queue, without pumping, so bytesWaiting() has to come first
// to bring new bytes in. With 10 bytes queued and maxCount 4, it returns 4 and leaves 6.
QByteArray SimSocketPort::read(int maxCount)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_fd < 0 || maxCount <= 0)
        return {};
    const QByteArray out = m_queue.left(maxCount);
    m_queue.remove(0, out.size());
    return out;
}

void SimSocketPort::purgeInput()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Syncing first brings in the replies to what was already sent, so they are discarded too
    // instead of turning up after the purge.
    if (!syncLocked())
        return;
    m_queue.clear();
}

bool SimSocketPort::setDtr(bool high)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_fd < 0)
        return false;
    // An unchanged level costs no message. The stored level moves only after a successful send, so
    // a failed change is not taken for done.
    if (m_dtr == high)
        return true;
    if (!sendLocked(simwire::encode(simwire::Dtr, QByteArray(1, high ? 1 : 0))))
        return false;
    m_dtr = high;
    m_dirty = true;
    return true;
}

bool SimSocketPort::setRts(bool high)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_fd < 0)
        return false;
    if (m_rts == high)
        return true;
    if (!sendLocked(simwire::encode(simwire::Rts, QByteArray(1, high ? 1 : 0))))
        return false;
    m_rts = high;
    m_dirty = true;
    return true;
}

bool SimSocketPort::modemStatus(quint32* status)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!syncLocked())
        return false;
    if (status)
        *status = m_lines;
    return true;
}

QString SimSocketPort::lastError() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_error;
}

} // namespace korvan::link
