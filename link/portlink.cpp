/*
 * Opens, switches and closes the one serial port of a program and reads the board's switch through
 * the modem lines. An action calls ensureport, then checks takeLinkfailed, may probe the mode, and
 * closes the port at its end. State is guarded by one mutex, but opening, closing and line changes
 * run outside it on a shared pointer, so a slow device does not hold up the getters. A failed open
 * is reported through a virtual method that IceLink extends with the error window.
 */
#include "link/portlink.h"

#include "link/icetexts.h"

namespace korvan::link {

namespace {
// Maps any number but 2 to 1, so an odd setting can't index outside the three flags; slot 0 is
// never picked.
int portIndex(int comport)
{
    return comport == 2 ? 2 : 1;
}
} // namespace

PortLink::PortLink(korvan::Clock& clock) : m_clock(clock) {}

PortLink::~PortLink()
{
    std::shared_ptr<SerialPort> port;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        port = std::move(m_port);
    }
    if (port)
        port->close();
}

int PortLink::comport() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_comport;
}

void PortLink::setComport(int port, int device)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_comport = port;
    // Leaving the device out resets it to 0, which drops a device number set earlier.
    m_device = device;
}

bool PortLink::com1connected() const
{
    return connected(1);
}

bool PortLink::com2connected() const
{
    return connected(2);
}

bool PortLink::connected(int port) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_connected[portIndex(port)];
}

QString PortLink::linkstatustext() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_linkstatustext;
}

bool PortLink::linkfailed() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_linkfailed;
}

void PortLink::setLinkfailed(bool failed)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_linkfailed = failed;
}

// Test and clear happen under one lock, so two threads cannot both collect the same failure.
bool PortLink::takeLinkfailed()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const bool failed = m_linkfailed;
    m_linkfailed = false;
    return failed;
}

quint32 PortLink::modemstatus() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_modemstatus;
}

std::shared_ptr<SerialPort> PortLink::port() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_port;
}

void PortLink::openport()
{
    int n = 1;
    int device = 1;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        n = portIndex(m_comport);
        // With comport 1 and device 7, device 7 is opened while the flag and the status text stay
        // those of COM1.
        device = m_device > 0 ? m_device : n;
    }
    std::shared_ptr<SerialPort> port = createPort(device);
    const SerialPort::OpenResult result = port ? port->open() : SerialPort::OpenResult::NotOpened;
    if (result == SerialPort::OpenResult::Opened) {
        std::shared_ptr<SerialPort> previous;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            previous = std::move(m_port);
            m_port = std::move(port);
            m_linkstatustext += icetexts::connectSuccess(n);
            m_connected[1] = m_connected[2] = false;
            m_connected[n] = true;
        }
        // Only one port is ever open; a stray handle left by the other port
        // (comport changed under an open link) goes now.
        if (previous)
            previous->close();
        return;
    }
    const QString detail = port ? port->lastError() : QString();
    // Called without the mutex, so a handler may query the link; locking it here first would
    // deadlock such a handler.
    reportOpenFailure(result, detail);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_linkfailed = true;
}

void PortLink::ensureport()
{
    std::shared_ptr<SerialPort> toClose;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const int n = portIndex(m_comport);
        // A port already marked connected is kept as it is, and its status text with it.
        if (m_connected[n])
            return;
        m_linkstatustext.clear();
        const int other = n == 1 ? 2 : 1;
        if (m_connected[other]) {
            // The successful open appends to this, so a change from COM1 to COM2 reads "Disconnect
            // COM1 ! Connect COM2 Success".
            m_linkstatustext = icetexts::disconnected(other);
            m_connected[other] = false;
            toClose = std::move(m_port);
        }
    }
    // The old port closes before the new one opens, which matters when both numbers are mapped to
    // the same device.
    if (toClose)
        toClose->close();
    openport();
}

void PortLink::closeport()
{
    std::shared_ptr<SerialPort> toClose;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const int n = portIndex(m_comport);
        // Goes by the current comport: after a change from 1 to 2 with COM1 still open, this does
        // nothing, and the next ensureport closes COM1.
        if (!m_port || !m_connected[n])
            return;
        m_connected[n] = false;
        toClose = std::move(m_port);
    }
    toClose->close();
}

void PortLink::lineSleep(int ms)
{
    if (ms > 0)
        m_clock.sleepMs(ms);
}

bool PortLink::readmodemstatus()
{
    // The local shared pointer keeps the port object alive if another thread closes the link
    // during the call.
    const std::shared_ptr<SerialPort> p = port();
    quint32 status = 0;
    // On failure the last status read stays in place, so callers must check the result before
    // testing the mode.
    if (!p || !p->modemStatus(&status))
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_modemstatus = status;
    return true;
}

bool PortLink::pulsedtr()
{
    const std::shared_ptr<SerialPort> p = port();
    if (!p)
        return false;
    // Every edge must reach the board: a line that did not move is no pulse.
    bool moved = p->setDtr(false);
    lineSleep(m_pacing.dtrLowMs);
    // The call stands left of && so that the line is driven even when an earlier edge failed;
    // swapped, the pulse would be cut short.
    moved = p->setDtr(true) && moved;
    lineSleep(m_pacing.dtrHighMs);
    moved = p->setDtr(false) && moved;
    // The status is read first for the same reason: it is refreshed even when an edge did not
    // move.
    return readmodemstatus() && moved;
}

bool PortLink::pulserts()
{
    const std::shared_ptr<SerialPort> p = port();
    if (!p)
        return false;
    // Unlike the DTR pulse, this one waits before its first edge.
    lineSleep(m_pacing.rtsLeadMs);
    // Every edge must reach the board: a line that did not move is no pulse.
    bool moved = p->setRts(false);
    lineSleep(m_pacing.rtsLowMs);
    moved = p->setRts(true) && moved;
    lineSleep(m_pacing.rtsHighMs);
    moved = p->setRts(false) && moved;
    return readmodemstatus() && moved;
}

bool PortLink::inNormalMode() const
{
    // A set bit means the wrong position: with CTS set and DSR clear, this is false and the
    // download check true.
    return (modemstatus() & ModemCts) == 0;
}

bool PortLink::inDownloadMode() const
{
    return (modemstatus() & ModemDsr) == 0;
}

QString PortLink::probemode(Switch expected)
{
    // A port whose status cannot be read says nothing of the switch.
    if (!pulsedtr()) {
        closeport();
        return icetexts::connectFail;
    }
    const bool right = expected == Switch::Normal ? inNormalMode() : inDownloadMode();
    // The port stays open on success, ready for the exchange; both refusals close it, so the
    // caller has only the text to show.
    if (right)
        return {};
    closeport();
    return expected == Switch::Normal ? icetexts::switchToNormalMode : icetexts::switchToDownloadMode;
}

void PortLink::reportOpenFailure(SerialPort::OpenResult result, const QString& detail)
{
    if (onOpenFailure)
        onOpenFailure(result, detail);
}

IceLink::IceLink(IceErrorSink* errors, korvan::Clock& clock) : PortLink(clock), m_errors(errors) {}

void IceLink::reportOpenFailure(SerialPort::OpenResult result, const QString& detail)
{
    if (m_errors) {
        // Clearing first leaves the connect failure as the window's only entry from this report.
        // The base call below still runs onOpenFailure, with or without a sink.
        m_errors->clearIceErrors();
        m_errors->showIceError(icetexts::connectFail);
    }
    PortLink::reportOpenFailure(result, detail);
}

} // namespace korvan::link
