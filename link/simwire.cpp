/*
 * Builds and cuts apart the length-prefixed messages of the simulated board's socket, and opens
 * either end of that socket. take() undoes encode() on a buffer that grows as bytes arrive, and
 * number payloads share the byte order of the length field. The socket functions give the caller a
 * descriptor to own, or leave through failed().
 */
#include "link/simwire.h"

#include "shared/messagebus.h"
#include "shared/textfile.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvan::link::simwire {

namespace {
// Low byte first, whatever the machine's own order: 300 (0x12C) becomes 2C 01 00 00.
void appendNumber(QByteArray& out, quint32 v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
    out.append(char((v >> 16) & 0xFF));
    out.append(char((v >> 24) & 0xFF));
}
} // namespace

QByteArray encode(char type, const QByteArray& payload)
{
    QByteArray out;
    out.reserve(kHeaderSize + payload.size());
    out.append(type);
    appendNumber(out, quint32(payload.size()));
    out.append(payload);
    return out;
}

QByteArray encodeNumber(char type, quint32 value)
{
    QByteArray payload;
    appendNumber(payload, value);
    return encode(type, payload);
}

quint32 payloadNumber(const QByteArray& payload)
{
    quint32 v = 0;
    // Missing high bytes count as 0 and bytes past the fourth are ignored. The quint8 cast keeps a
    // byte such as 0x80 from spreading its sign into the higher bits.
    for (int i = 0; i < 4 && i < payload.size(); ++i)
        v |= quint32(quint8(payload[i])) << (8 * i);
    return v;
}

TakeResult take(QByteArray& buffer, Message* out)
{
    if (buffer.size() < kHeaderSize)
        return TakeResult::NeedMore;
    const quint32 length = payloadNumber(buffer.mid(1, 4));
    // Tested before waiting for the payload, as a garbled length could otherwise keep the reader
    // gathering bytes for a message that never completes.
    if (length > quint32(kMaxPayload))
        return TakeResult::Malformed;
    // With a length of 3, 7 bytes are too few and 8 are enough. Until then the buffer stays
    // untouched.
    if (buffer.size() < kHeaderSize + qsizetype(length))
        return TakeResult::NeedMore;
    if (out) {
        out->type = buffer[0];
        out->payload = buffer.mid(kHeaderSize, qsizetype(length));
    }
    buffer.remove(0, kHeaderSize + qsizetype(length));
    return TakeResult::Message;
}

namespace {

// The shared way out on failure: closes fd if there is one, fills the outputs the caller asked for
// and returns -1 for the caller to pass on.
[[nodiscard]] int failed(int fd, int errorNumber, const QString& why, QString* error, int* number)
{
    if (fd >= 0)
        ::close(fd);
    if (error)
        *error = why;
    if (number)
        *number = errorNumber;
    return -1;
}

[[nodiscard]] QString errnoText(int number)
{
    return QString::fromLocal8Bit(std::strerror(number));
}

} // namespace

int connectSocket(const QString& path, QString* error, int* why)
{
    const SocketAddress address(path);
    if (!address.valid())
        return failed(-1, ENAMETOOLONG, address.error(), error, why);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return failed(-1, errno, errnoText(errno), error, why);
    if (::connect(fd, address.address(), address.size()) != 0) {
        // Saved at once, because later calls, such as the close in failed(), may change errno.
        const int number = errno;
        return failed(fd, number, errnoText(number), error, why);
    }
    return fd;
}

int listenSocket(const QString& path, QString* error)
{
    const SocketAddress address(path);
    if (!address.valid())
        return failed(-1, ENAMETOOLONG, address.error(), error, nullptr);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return failed(-1, errno, errnoText(errno), error, nullptr);
    // The file the bind makes takes the socket's own mode: its user only.
    if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0 || ::bind(fd, address.address(), address.size()) != 0) {
        const int number = errno;
        return failed(fd, number, errnoText(number), error, nullptr);
    }
    if (::listen(fd, SOMAXCONN) != 0) {
        const int number = errno;
        // The socket file the bind made goes with the listener that failed.
        QString why = errnoText(number);
        QString removal;
        if (!korvan::removeFile(path, &removal))
            why += QStringLiteral("; ") + removal;
        return failed(fd, number, why, error, nullptr);
    }
    return fd;
}

} // namespace korvan::link::simwire
