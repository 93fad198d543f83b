/*
 * Builds the byte frames sent to the boards as plain return values; nothing here touches a port or
 * keeps state, so calls may come in any order. The named read frames are fixed arguments to one
 * six-byte builder, and askedbytes reads the reply size back out of such a frame. Records and
 * breakpoints each have one builder that lays out the bytes, and the other overload splits an
 * address for it. A hex line is checked and decoded before it becomes a record, and both erase
 * frames are the same six-group sequence with a different last group.
 */
#include "link/frames.h"

#include <algorithm>

#include "shared/hextext.h"

namespace korvan::link {

namespace {
// Keeps the low eight bits only, so a caller passes a whole address for its low byte and the
// address shifted by 8 for its high byte.
char byteOf(int v)
{
    return char(quint8(v & 0xFF));
}


// The byte of the two hex letters at 0-based index i; -1 when not hex.
int hexPair(const QString& line, int i)
{
    // Both letters must lie inside the line, so a truncated line gives -1 instead of a read past
    // its end.
    if (i < 0 || i + 1 >= line.size())
        return -1;
    const int hi = korvan::hexDigitValue(line[i]);
    const int lo = korvan::hexDigitValue(line[i + 1]);
    return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}
} // namespace

quint8 resetop(int traceoption)
{
    switch (traceoption) {
    case 1:
        return 0x18;
    case 2:
        return 0x19;
    default:
        return 0x1A;
    }
}

quint8 tracegoop(int traceoption)
{
    switch (traceoption) {
    case 1:
        return 0x39;
    case 2:
        return 0x3A;
    default:
        return 0x3C;
    }
}

QByteArray runpacket(quint8 op)
{
    QByteArray f(5, 0);
    f[0] = char(op);
    f[1] = byteOf(0x55);
    f[2] = byteOf(0x55);
    f[3] = byteOf(0x01);
    f[4] = byteOf(0x00);
    return f;
}

QByteArray readpacket(quint8 op, quint16 address, quint8 count, quint8 multiplier)
{
    QByteArray f(6, 0);
    f[0] = char(op);
    f[1] = byteOf(address);
    f[2] = byteOf(address >> 8);
    f[3] = char(count);
    f[4] = char(multiplier);
    f[5] = byteOf(0x31);
    return f;
}

QByteArray debugblockpacket()
{
    return readpacket(readop::debugBlock, 0x7000, 0x20, 0x00);
}

QByteArray registerareapacket(bool bodytype1mode)
{
    return bodytype1mode ? readpacket(readop::registerAreaBody1, 0x7010, 0x50, 0x00)
                         : readpacket(readop::registerArea, 0x0000, 0x10, 0x04);
}

QByteArray tracepacket(int read)
{
    // Read 0 asks for 4096 bytes from 0x0000; read 1 goes on at 0x1000 with 0x0C * 256 = 3072
    // bytes.
    return read == 0 ? readpacket(readop::traceMemory, 0x0000, 0x10, 0x10)
                     : readpacket(readop::traceMemory, 0x1000, 0x10, 0x0C);
}

QByteArray memorypacket(quint8 blocks)
{
    return readpacket(readop::dataMemory, 0x0000, 0x10, blocks);
}

QByteArray versionpacket()
{
    return readpacket(readop::versionRecord, 0x0000, 0x20, 0x00);
}

QByteArray flashblockpacket(quint8 op, int block)
{
    // The block number becomes the high address byte: block 3 gives 0x30, address 0x3000. The mask
    // wraps block 16 to address 0.
    return readpacket(op, quint16(((block * 16) & 0xFF) << 8), 0x10, 0x10);
}

int askedbytes(const QByteArray& readframe)
{
    if (readframe.size() < 5)
        return 0;
    // The quint8 casts keep bytes from 0x80 up from turning negative. Count 0x10 with multiplier
    // 0x04 gives 16 + 1024 - 16 = 1024; a count below 16 with multiplier 0 gives 0.
    return std::max(0, int(quint8(readframe.at(3))) + 256 * int(quint8(readframe.at(4))) - 16);
}

quint16 passcountword(qint64 passcount)
{
    // 1 becomes 0 and 65535 becomes 0xFFFE, so 0xFFFF is left for zero, negative and larger
    // counts.
    if (passcount > 0 && passcount < 65536)
        return quint16(passcount - 1);
    return 0xFFFF;
}

QByteArray breakpointpacket(int slot, int address, quint8 addressLow, quint8 addressHigh, quint16 password)
{
    QByteArray f(5, 0);
    f[0] = byteOf(0x08 + (slot & 7));
    f[1] = char(addressLow);
    f[2] = char(addressHigh);
    // The address argument alone decides whether the slot is free; the two address bytes are sent
    // as given either way.
    if (address == 0) {
        f[3] = byteOf(0xFF);
        f[4] = byteOf(0xFF);
    } else {
        f[3] = byteOf(password >> 8);
        f[4] = byteOf(password);
    }
    return f;
}

QByteArray breakpointpacket(int slot, int address, qint64 passcount)
{
    return breakpointpacket(slot, address, quint8(address & 0xFF), quint8((address >> 8) & 0xFF),
        passcountword(passcount));
}

QByteArray recordpacket(quint8 command, quint8 addressLow, quint8 addressHigh, const QByteArray& data)
{
    // Longer data is cut without notice, so the count byte matches the bytes that follow.
    const QByteArray body = data.left(255);
    QByteArray f(5, 0);
    f[0] = char(command);
    f[1] = char(addressLow);
    f[2] = char(addressHigh);
    f[3] = byteOf(int(body.size()));
    f[4] = 0;
    f.append(body);
    return f;
}

QByteArray recordpacket(quint8 command, quint16 address, const QByteArray& data)
{
    return recordpacket(command, quint8(address & 0xFF), quint8(address >> 8), data);
}

std::optional<QByteArray> hexlinerecordpacket(quint8 command, const QString& line)
{
    // ":" LL AAAA TT data...: count at 1-based characters 2-3, address 4-7,
    // data byte m at 10 + 2m.
    const int count = hexPair(line, 1);
    const int high = hexPair(line, 3);
    const int low = hexPair(line, 5);
    if (count < 0 || high < 0 || low < 0)
        return std::nullopt;
    // Only a data record's bytes are data: an extended address or a start
    // address sent as one would write its bytes at 0000 (and put every byte
    // after it at the address it meant to leave). An end record holds none
    // and writes none.
    const int type = hexPair(line, 7);
    // A type that is missing or not hex arrives as -1 and is refused here too.
    if (type != 0x00 && !(type == 0x01 && count == 0))
        return std::nullopt;
    QByteArray data;
    data.reserve(count);
    for (int m = 0; m < count; ++m) {
        // In ":02001000AABB" the bytes are read at indexes 9 and 11. A count larger than the line
        // holds ends in -1, and the whole line is refused.
        const int b = hexPair(line, 9 + 2 * m);
        if (b < 0)
            return std::nullopt;
        data.append(char(b));
    }
    return recordpacket(command, quint8(low), quint8(high), data);
}

QByteArray flashcommandpacket(quint8 select, quint8 lastSelect, quint16 lastAddress, quint8 lastData)
{
    struct Group {
        quint8 select;
        quint16 address;
        quint8 data;
    };
    // The order is part of the command: the flash accepts the last group only after these five
    // writes.
    const Group groups[6] = {
        {select, 0x5555, 0xAA},
        {select, 0x2AAA, 0x55},
        {select, 0x5555, 0x80},
        {select, 0x5555, 0xAA},
        {select, 0x2AAA, 0x55},
        {lastSelect, lastAddress, lastData},
    };
    QByteArray f;
    f.reserve(36);
    for (const Group& g : groups) {
        f.append(char(g.select));
        f.append(byteOf(g.address));
        f.append(byteOf(g.address >> 8));
        // Each group has the layout of a record with one data byte.
        f.append(byteOf(0x01));
        f.append(byteOf(0x00));
        f.append(char(g.data));
    }
    return f;
}

QByteArray sectorerasepacket(Flash f, int bank)
{
    // Only the last group carries the bank: bank 3 of the second flash sends 0xA0 five times, then
    // 0xA3.
    return flashcommandpacket(flashselect(f), eraseselect(f, bank), 0x0000, 0x30);
}

QByteArray chiperasepacket(Flash f)
{
    return flashcommandpacket(flashselect(f), flashselect(f), 0x5555, 0x10);
}

} // namespace korvan::link
