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

// An object file as every door of both programs takes it (the download
// window's body loads, the ROM windows' object loads, the objects an
// assembly or a download reads): read as a text the user brings
// (korvan::readUserText: a file too large, a NUL byte or a line of
// megabytes refused) and taken whole by readObjectLines in the form of the
// chip's body. So a file whose own checksums, lines or end say it is not
// whole is refused alike at every door, in one box naming the file and its
// line, and nothing of it is taken.
struct [[nodiscard]] ObjectFile {
    enum [[nodiscard]] Outcome { Read, Missing, Refused };
    Outcome outcome = Read;
    QStringList lines;  // Read: the object in the suite's own form
    // Missing: why it could not be read; Refused: the file, the line and
    // why, as a box says it (without what the door adds after it).
    QString fault;
    [[nodiscard]] bool ok() const { return outcome == Read; }
};
// path: the file's local path; shown: how the box names it (path when
// empty).
ObjectFile readObjectFile(const QString& path, bool eightBit, const QString& shown = QString());

} // namespace rigdesk
