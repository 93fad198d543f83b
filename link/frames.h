#pragma once
// The frames of the boards' serial protocol. There is no framing layer, no
// checksum and no header: each frame is a fixed byte layout written whole in
// one write. Multi-byte addresses go low byte first; a breakpoint's pass
// word goes high byte first.
#include <QByteArray>
#include <QString>

#include <optional>

namespace korvan::link {

// ---- Run control (normal mode), 5 bytes: op 55 55 01 00 -------------------
namespace runop {
constexpr quint8 go = 0xA8;
constexpr quint8 stop = 0x58;
constexpr quint8 step = 0x28;
} // namespace runop

// The reset op of a Trace Options item: 0 -> 0x1A, 1 -> 0x18, 2 -> 0x19.
quint8 resetop(int traceoption);
// The trace-go op of a Trace Options item: 0 -> 0x3C, 1 -> 0x39, 2 -> 0x3A.
quint8 tracegoop(int traceoption);
// `runpacket`.
QByteArray runpacket(quint8 op);

// ---- Reads, 6 bytes: op, address low, address high, count, multiplier, 31 -
namespace readop {
constexpr quint8 debugBlock = 0x70;
constexpr quint8 registerAreaBody1 = 0x68; // the 8-bit body of the table assembler
constexpr quint8 registerArea = 0xE8;       // every other body
constexpr quint8 traceMemory = 0x78;
constexpr quint8 dataMemory = 0x50;         // also the target RAM in OTP mode
constexpr quint8 lcdRam = 0x60;
constexpr quint8 versionRecord = 0xC6;      // second flash, bank 6 (download mode)
} // namespace readop

// `readpacket`.
QByteArray readpacket(quint8 op, quint16 address, quint8 count, quint8 multiplier);
// The debug block: 70 00 70 20 00 31.
QByteArray debugblockpacket();
// The register area: 68 10 70 50 00 31 (bodytype1mode), else E8 00 00 10 04 31.
QByteArray registerareapacket(bool bodytype1mode);
// Trace memory, read 0 (78 00 00 10 10 31) or read 1 (78 00 10 10 0C 31).
QByteArray tracepacket(int read);
// Data memory of `blocks` 256-byte blocks: 50 00 00 10 blocks 31.
QByteArray memorypacket(quint8 blocks);
// The board version record: C6 00 00 20 00 31.
QByteArray versionpacket();
// One 4 KB block of a flash area (download mode): op 00 (block*16) 10 10 31.
QByteArray flashblockpacket(quint8 op, int block);
// The bytes a read frame asks the board for: its count and multiplier
// bytes as one number (count the low byte), less 16. A reply with fewer
// came short.
int askedbytes(const QByteArray& readframe);

// ---- Breakpoints, 5 bytes: 08+slot, address low, high, pass word high, low -
// `passcountword`: pass count - 1 for 1..65535, else 0xFFFF.
quint16 passcountword(qint64 passcount);
// `breakpointpacket` of slot 0..7. A slot whose address is 0 is free and
// carries FF FF whatever its pass count.
QByteArray breakpointpacket(int slot, int address, qint64 passcount);
// The same with the address bytes and pass word as the sender holds them.
QByteArray breakpointpacket(int slot, int address, quint8 addressLow, quint8 addressHigh, quint16 password);

// ---- Flash areas (download mode) -------------------------------------------
// A board holds two flashes of eight 64 KB banks.
enum class Flash { First, Second };
constexpr quint8 flashselect(Flash f)
{
    return f == Flash::First ? 0x20 : 0xA0;
}
constexpr quint8 eraseselect(Flash f, int bank)
{
    return quint8(flashselect(f) + (bank & 7));
}
constexpr quint8 recordcommand(Flash f, int bank)
{
    return quint8((f == Flash::First ? 0x00 : 0x80) + (bank & 7));
}
constexpr quint8 flashreadop(Flash f, int bank)
{
    return quint8((f == Flash::First ? 0x40 : 0xC0) + (bank & 7));
}
// Record command 0x10 writes the target RAM (OTP mode).
constexpr quint8 ramrecordcommand = 0x10;

// ---- Records, count + 5 bytes: command, address low, high, count, 00, data -
// `recordpacket`; at most 255 data bytes (the count is one byte).
QByteArray recordpacket(quint8 command, quint16 address, const QByteArray& data);
QByteArray recordpacket(quint8 command, quint8 addressLow, quint8 addressHigh, const QByteArray& data);
// The record of one Intel HEX data line ":" LL AAAA TT data CC: count LL,
// address AAAA, the data bytes; type and checksum are not sent. Nothing for
// a line that is too short for its count, holds a non-hex digit where a
// byte is read, or is neither a data record (type 00) nor an empty end
// record (01, a frame of no data): the line is not sent rather than sent
// wrong.
[[nodiscard]] std::optional<QByteArray> hexlinerecordpacket(quint8 command, const QString& line);

// ---- Flash command packet, 36 bytes: six groups of
// select, address low, address high, 01, 00, data.
// Groups 1-5 are the JEDEC unlock and erase set-up (5555:AA 2AAA:55 5555:80
// 5555:AA 2AAA:55) with `select`; group 6 is lastSelect, lastAddress, lastData.
QByteArray flashcommandpacket(quint8 select, quint8 lastSelect, quint16 lastAddress, quint8 lastData);
// Sector erase of one bank: group 6 is (select + bank) 00 00 01 00 30.
QByteArray sectorerasepacket(Flash f, int bank);
// Chip erase of a whole flash: group 6 is select 55 55 01 00 10.
QByteArray chiperasepacket(Flash f);

} // namespace korvan::link
