#pragma once
// What the LCD RAM read asks the ICE board for, by chip type: the fields of
// the read frame (op 60, address low, address high, count, fifth byte, 31)
// and how much of the reply is the chip's LCD RAM. The board sends count +
// 256 x fifth - 16 bytes, which is exactly the bytes used.
#include <QByteArray>
#include <QString>

namespace emudesk {

struct LcdReadEntry {
    int address = 0; // first LCD RAM address read
    int count = 0;   // the frame's count byte
    int fifth = 0;   // the frame's fifth byte
    int used = 0;    // reply bytes stored and listed

    int lines() const { return used / 16; }
    // The text the first list line starts with ("A0 ", "700 ").
    QString firstline() const;
};

// The entry of a chip type; null for a chip type without an LCD read (the
// read is made only for the chips of the table).
const LcdReadEntry* lcdreadentry(int chiptype);

// The read frame of an entry: 60, address low, address high, count, fifth
// byte, 31.
QByteArray lcdreadpacket(const LcdReadEntry& entry);

} // namespace emudesk
