/*
 * Gives a LinePeer the face of a serial port: writes and changes of DTR and RTS go straight to the
 * peer, while what the peer sends waits as events until a call on the port fetches them.
 * bytesWaiting, read, purgeInput and modemStatus fetch through pullLocked, which sorts the events
 * into the byte queue and the line state. A hangup among them closes the port, so such a call can
 * find it open and leave it closed.
 */
#include "support/peerport.h"

using namespace korvan::link;

namespace emudesk {

PeerPort::PeerPort(std::shared_ptr<LinePeer> peer) : m_peer(std::move(peer)) {}

PeerPort::~PeerPort()
{
    close();
}

// The caller holds m_mutex and has seen the port open. As a hangup may close it in here, a caller
// that reports a result looks at m_open again afterwards.
void PeerPort::pullLocked()
{
    for (LinePeer::Event& e : m_peer->takeEvents()) {
        switch (e.kind) {
        case LinePeer::Event::Data:
            m_queue.append(e.data);
            break;
        case LinePeer::Event::Lines:
            m_lines = e.lines;
            break;
        case LinePeer::Event::Hangup:
            // The far end is gone: the port is lost, as a device that
            // vanished under an open handle.
            m_open = false;
            // Bytes received but not yet read are lost, and the return drops the events behind the
            // hangup in this batch.
            m_queue.clear();
            m_error = QStringLiteral("the far end closed the line");
            m_peer->disconnectHost();
            return;
        }
    }
}

SerialPort::OpenResult PeerPort::open()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_open)
        return OpenResult::Opened;
    // A failure set by failNextOpen serves once: it is reset before the return, so the open after
    // it goes to the peer. An open on a port already open returns earlier and leaves the failure
    // pending.
    if (m_failOpen != OpenResult::Opened) {
        const OpenResult r = m_failOpen;
        m_failOpen = OpenResult::Opened;
        m_error = r == OpenResult::NotConfigured ? QStringLiteral("settings refused") : QStringLiteral("cannot open");
        return r;
    }
    if (!m_peer || !m_peer->connectHost()) {
        m_error = QStringLiteral("the line is held by another port");
        return OpenResult::NotOpened;
    }
    m_open = true;
    // Both lines count as low after each open, so setDtr(false) right afterwards tells the peer
    // nothing, while setDtr(true) does.
    m_dtr = m_rts = false;
    m_queue.clear();
    m_lines = m_peer->currentLines();
    return OpenResult::Opened;
}

void PeerPort::close()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_open)
        return;
    m_open = false;
    m_peer->disconnectHost();
    m_queue.clear();
}

// Fetches no events, so after a hangup it stays true until a call that fetches them meets it.
bool PeerPort::isOpen() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_open;
}

qint64 PeerPort::write(const QByteArray& bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_open)
        return -1;
    m_peer->hostBytes(bytes);
    return bytes.size();
}

int PeerPort::bytesWaiting()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_open)
        return 0;
    pullLocked();
    return m_open ? int(m_queue.size()) : 0;
}

QByteArray PeerPort::read(int maxCount)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_open || maxCount <= 0)
        return {};
    pullLocked();
    if (!m_open)
        return {};
    // With 6 bytes queued and a maxCount of 4, 4 go out and 2 stay for the next read.
    const QByteArray out = m_queue.left(maxCount);
    m_queue.remove(0, out.size());
    return out;
}

void PeerPort::purgeInput()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_open)
        return;
    // Fetched first, so that bytes still waiting at the peer are thrown away too; line changes
    // among the events are kept.
    pullLocked();
    m_queue.clear();
}

bool PeerPort::setDtr(bool high)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_open)
        return false;
    if (m_dtr != high) {
        m_dtr = high;
        m_peer->hostDtr(high);
    }
    return true;
}

bool PeerPort::setRts(bool high)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_open)
        return false;
    if (m_rts != high) {
        m_rts = high;
        m_peer->hostRts(high);
    }
    return true;
}

bool PeerPort::modemStatus(quint32* status)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_open)
        return false;
    pullLocked();
    if (!m_open)
        return false;
    if (status)
        *status = m_lines;
    return true;
}

QString PeerPort::lastError() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_error;
}

} // namespace emudesk
