#pragma once
// The messages between a port client and the icesim program over its Unix
// socket. A message is a type byte, a 4-byte little-endian payload length
// and the payload. The board's messages keep the order in which the board
// produced them, so reply bytes always arrive before the line change that
// announces them.
//
// A port connection starts with Hello and is answered by Welcome (payload:
// the modem lines, 4 bytes) or Busy (the line belongs to another port).
// A control connection sends Control messages (a text command) and gets one
// Control message back for each (the answer text).
#include <QByteArray>
#include <QString>

namespace korvan::link::simwire {

enum Type : char {
    Hello = 'H',    // host: open the port
    Welcome = 'W',  // board: the port is yours; payload = modem lines
    Busy = 'B',     // board: another port holds the line
    Data = 'D',     // either way: line bytes
    Dtr = 'T',      // host: DTR level, payload one byte 0 / 1
    Rts = 'R',      // host: RTS level, payload one byte 0 / 1
    Lines = 'L',    // board: the modem lines (CTS 0x10, DSR 0x20, RLSD 0x80), 4 bytes
    Sync = 'S',     // host: payload 4-byte number; board: echoes it after all it sent before
    Goodbye = 'Q',  // host: closing the port; board: acknowledged
    Control = 'C',  // control command or its answer (text)
};

constexpr int kHeaderSize = 5;
constexpr int kMaxPayload = 64 * 1024 * 1024;

struct Message {
    char type = 0;
    QByteArray payload;
};

QByteArray encode(char type, const QByteArray& payload = {});
QByteArray encodeNumber(char type, quint32 value);
quint32 payloadNumber(const QByteArray& payload);

enum class [[nodiscard]] TakeResult { Message, NeedMore, Malformed };
// Takes the first complete message off the front of buffer.
TakeResult take(QByteArray& buffer, Message* out);

// The board's socket at path, whatever the path's length: a socket address
// holds 107 bytes of path, and a longer one (a long installation, TMPDIR or
// runtime folder) is reached through a descriptor of its folder
// (korvan::SocketAddress). Both ends and the control client come here.
//
// A descriptor connected to the socket, or -1 with why (the text and the
// errno of the failure; ECONNREFUSED: a socket no one listens on).
[[nodiscard]] int connectSocket(const QString& path, QString* error = nullptr, int* why = nullptr);
// A descriptor listening at path, the socket file only its user may
// reach, or -1 with why.
[[nodiscard]] int listenSocket(const QString& path, QString* error = nullptr);

} // namespace korvan::link::simwire
