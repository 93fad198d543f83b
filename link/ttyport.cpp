/*
 * Drives a serial device in raw, non-blocking mode at 38400 baud with 8 data bits, no parity and
 * one stop bit. One mutex guards the descriptor and the error text, so calls from several threads
 * run one at a time. m_fd is -1 while the port is closed, and the calls that reach the device test
 * it first, so they then return a failure, zero or nothing.
 */
#include "link/ttyport.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace korvan::link {

TtyPort::TtyPort(const QString& devicePath) : m_path(devicePath) {}

TtyPort::~TtyPort()
{
    close();
}

// Called with m_mutex held; it must not lock it again, as the mutex is not recursive. It reads
// errno, so it has to follow the failed call directly.
void TtyPort::noteError(const char* what)
{
    m_error = QStringLiteral("%1: %2: %3").arg(m_path, QString::fromLatin1(what), QString::fromLocal8Bit(std::strerror(errno)));
}

SerialPort::OpenResult TtyPort::open()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_fd >= 0)
        return OpenResult::Opened;
    m_error.clear();
    const QByteArray path = QFile::encodeName(m_path);
    // O_NONBLOCK keeps the open from waiting for a carrier and makes later reads and writes return
    // at once; O_CLOEXEC keeps started programs from inheriting the port.
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        noteError("open");
        return OpenResult::NotOpened;
    }
    // No sharing: a second open of the device fails while this one holds it.
    ::ioctl(fd, TIOCEXCL);

    termios tio {};
    bool configured = ::tcgetattr(fd, &tio) == 0;
    if (configured) {
        ::cfmakeraw(&tio);
        tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
        // CLOCAL ignores the carrier line, so a board that does not raise it can still be reached;
        // HUPCL drops the modem lines at the last close.
        tio.c_cflag |= CS8 | CREAD | CLOCAL | HUPCL;
        tio.c_iflag &= ~(IXON | IXOFF | IXANY);
        tio.c_cc[VMIN] = 0;
        tio.c_cc[VTIME] = 0;
        // The speed must stay equal to boardtiming::kBaud, from which the wait bounds are worked
        // out.
        configured = ::cfsetispeed(&tio, B38400) == 0 && ::cfsetospeed(&tio, B38400) == 0
            && ::tcsetattr(fd, TCSANOW, &tio) == 0;
    }
    if (!configured) {
        // Comes before the close, which could change errno.
        noteError("settings");
        // A handle that refused the settings is not kept: a later open of the
        // port must be able to succeed.
        ::close(fd);
        return OpenResult::NotConfigured;
    }
    // The programs drive DTR and RTS themselves; both start low, as on a
    // port opened with flow control off.
    int lines = TIOCM_DTR | TIOCM_RTS;
    ::ioctl(fd, TIOCMBIC, &lines);
    // Stored only once the settings took, so isOpen() is never true for a half-configured port.
    m_fd = fd;
    return OpenResult::Opened;
}

void TtyPort::close()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

bool TtyPort::isOpen() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_fd >= 0;
}

// Returns how many bytes the driver took, fewer than asked after an error or a stall; -1 means a
// closed port or an error before the first byte.
qint64 TtyPort::write(const QByteArray& bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_fd < 0)
        return -1;
    qint64 done = 0;
    int stalls = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
            stalls = 0;
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            noteError("write");
            return done > 0 ? done : -1;
        }
        // Output queue full: wait for room, but not for ever.
        pollfd p {m_fd, POLLOUT, 0};
        // Only a wait that ends without room counts. Ten of them, up to 200 ms each and so about 2
        // s, end the write; a byte taken sets the count back to zero.
        if (::poll(&p, 1, 200) <= 0 && ++stalls >= 10) {
            m_error = m_path + QStringLiteral(": write stalled");
            return done;
        }
    }
    return done;
}

int TtyPort::bytesWaiting()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_fd < 0)
        return 0;
    int count = 0;
    if (::ioctl(m_fd, FIONREAD, &count) != 0) {
        noteError("FIONREAD");
        return 0;
    }
    return count;
}

// Takes what is already queued and does not wait for more: asked for 64 with 10 queued, it returns
// 10 bytes.
QByteArray TtyPort::read(int maxCount)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QByteArray out;
    if (m_fd < 0 || maxCount <= 0)
        return out;
    out.resize(maxCount);
    qsizetype got = 0;
    while (got < maxCount) {
        const ssize_t n = ::read(m_fd, out.data() + got, size_t(maxCount - got));
        if (n > 0) {
            got += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break; // nothing more queued (EAGAIN), end of file or an error
    }
    out.resize(got);
    return out;
}

void TtyPort::purgeInput()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_fd >= 0)
        ::tcflush(m_fd, TCIFLUSH);
}

// TIOCMBIS and TIOCMBIC change only the line named in bit, so DTR and RTS do not disturb each
// other.
bool TtyPort::setLine(int bit, bool high)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_fd < 0)
        return false;
    if (::ioctl(m_fd, high ? TIOCMBIS : TIOCMBIC, &bit) != 0) {
        noteError(high ? "TIOCMBIS" : "TIOCMBIC");
        return false;
    }
    return true;
}

bool TtyPort::setDtr(bool high)
{
    return setLine(TIOCM_DTR, high);
}

bool TtyPort::setRts(bool high)
{
    return setLine(TIOCM_RTS, high);
}

bool TtyPort::modemStatus(quint32* status)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_fd < 0)
        return false;
    int lines = 0;
    if (::ioctl(m_fd, TIOCMGET, &lines) != 0) {
        noteError("TIOCMGET");
        return false;
    }
    quint32 s = 0;
    if (lines & TIOCM_CTS)
        s |= ModemCts;
    if (lines & TIOCM_DSR)
        s |= ModemDsr;
    if (lines & TIOCM_RI)
        s |= ModemRing;
    if (lines & TIOCM_CD)
        s |= ModemRlsd;
    if (status)
        *status = s;
    return true;
}

QString TtyPort::lastError() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_error;
}

} // namespace korvan::link
