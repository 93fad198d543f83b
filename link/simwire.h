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

} // namespace korvan::link::simwire
