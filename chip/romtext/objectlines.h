#pragma once
// The object files the ROM conversions load and build from, read one way
// everywhere: what a line must be, and the form it is taken in.
//
//   8-bit body (bodytype 1): every line a whole Intel HEX record whose
//   checksum is that of its bytes, placed at 16-bit addresses (an extended
//   address record other than 0 is refused: korvan::HexPlacer), the last
//   one an end record. A record is
//   taken in either case and held as the suite writes it (upper case, its
//   checksum, nothing after it).
//   word lines (every other body): line 0 empty, then "@", four hex digits of
//   the address and eight words of four hex digits, two blanks before each;
//   taken in either case and held in upper case. The rows follow one another
//   from address 0000, eight words apart (and once a step up to the second
//   bank, from address 1000 on).
//
// Blanks after a line's last field are taken and dropped. A line that is
// none of these is refused with its line named, and nothing is taken.
#include <QString>
#include <QStringList>

namespace rigdesk {

struct [[nodiscard]] ObjectLines {
    QStringList lines;  // the object in the suite's own form
    int line = -1;      // the line at fault (from 0)
    QString why;
    [[nodiscard]] bool ok() const { return why.isEmpty(); }
};

ObjectLines readObjectLines(const QStringList& lines, bool eightBit);

// "Object file <path>, line N ("excerpt"): why." for a refusal of
// readObjectLines; fileShown may be empty.
QString objectLinesFault(const ObjectLines& read, const QStringList& lines, const QString& fileShown);

} // namespace rigdesk
