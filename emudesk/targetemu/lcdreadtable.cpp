/*
 * Maps a chip type to the fixed parameters of its LCD RAM read and builds the request frame from
 * them. A caller looks the entry up first; a null result leaves it no entry to build a frame from.
 */
#include "emudesk/targetemu/lcdreadtable.h"

#include "link/frames.h"

#include "shared/hextext.h"

using namespace korvan::link;

namespace emudesk {

namespace {

struct Row {
    int types[3];
    LcdReadEntry entry;
};

// Chip types (0 ends a list; no row has type 0), then the entry.
constexpr Row kRows[] = {
    {{3, 7, 0}, {0x070, 32, 0, 16}},
    {{4, 0, 0}, {0x010, 32, 0, 16}},
    {{5, 0, 0}, {0x020, 48, 0, 32}},
    {{8, 0, 0}, {0x0A0, 48, 0, 32}},
    {{18, 58, 69}, {0x0A0, 32, 0, 16}},
    {{10, 0, 0}, {0x040, 64, 0, 48}},
    {{13, 0, 0}, {0x040, 48, 0, 32}},
    {{14, 0, 0}, {0x700, 144, 0, 128}},
    {{16, 28, 0}, {0x200, 96, 0, 80}},
    {{21, 0, 0}, {0x200, 48, 0, 32}},
    {{64, 0, 0}, {0x200, 64, 0, 48}},
    // count 64 with fifth byte 1: 64 + 256 - 16 = 304 bytes.
    {{25, 26, 0}, {0x280, 64, 1, 304}},
};

} // namespace

QString LcdReadEntry::firstline() const
{
    return korvan::inttohex(address) + QLatin1Char(' ');
}

const LcdReadEntry* lcdreadentry(int chiptype)
{
    // Zero pads the short type lists, so without this check type 0 would match the first row.
    if (chiptype <= 0)
        return nullptr;
    for (const Row& r : kRows) {
        for (int t : r.types) {
            if (t == chiptype)
                return &r.entry;
        }
    }
    return nullptr;
}

QByteArray lcdreadpacket(const LcdReadEntry& entry)
{
    // The 16-bit address goes out low byte first: 0x280 becomes 80, then 02.
    return readpacket(readop::lcdRam, quint16(entry.address), quint8(entry.count), quint8(entry.fifth));
}

} // namespace emudesk
