#pragma once
// The text form of what the programmer reads back from a board: dump lines
// of sixteen bytes, word dump lines after a second pass has merged the other
// flash's bytes in, and the checks that read them again (Check Blank and
// the compares of what was written with what was read back).
//
// Dump line: the address of its first byte, one blank, sixteen fields of
// two upper-case hex letters each followed by a blank. Plain layout: the
// address without leading zeros but 0 written "00" (five letters beyond the
// first 64 KB); three-digit layout: at least three letters, 0 written "000".
// A byte that did not come shows "XX", so a short reply never reads as data
// and never checks blank or compares equal.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace rigdesk {

enum class DumpLayout { Plain, ThreeDigit };

// The address text of a line.
QString dumpaddress(quint32 address, DumpLayout layout);
// The field of byte `pos` of a reply: two hex letters, "XX" when it did not come.
QString dumpfield(const QByteArray& reply, int pos);
// A whole dump line of 16 bytes from reply[first ..].
QString dumpline(quint32 address, DumpLayout layout, const QByteArray& reply, int first);
// The address label after `lines` lines: inttohex(lines) + "0H".
QString dumplabel(int lines);
// Merges 16 bytes of a second pass into a line: the two letters of each
// byte go in front of the field at the same position (the word dump line).
QString mergeline(const QString& line, const QByteArray& reply, int first);

// ---- Check Blank --------------------------------------------------------

// The first line that holds a field other than "FF" (or "FFFF" with word
// fields); nullopt when all are blank. A short line is not blank.
[[nodiscard]] std::optional<int> firstnotblank(const QStringList& lines, bool wordFields);

// ---- Compare ------------------------------------------------------------

// One Intel HEX record of a write side: ":" LL AAAA TT data.
struct CompareRecord {
    int address = 0;
    QList<int> data;  // -1 for a pair that is not hex
};
[[nodiscard]] std::optional<CompareRecord> comparerecord(const QString& line);

// Where a compare stopped.
struct CompareFinding {
    enum [[nodiscard]] Status {
        Same,         // every byte (word) equal
        Different,    // the field at `line`, `letter` differs
        BadWriteLine  // write line `writeLine` is not a record the compare can read
    };
    Status status = Same;
    int writeLine = -1;    // the write line being compared
    int line = 0;          // dump line
    int letter = 0;        // the field's first letter in its line, from 1
    int position = 0;      // the text position of the field (line breaks count two)
    QString field;         // the dump's field text (empty when the dump has no such field)
    int fieldLength = 2;
    bool located = true;   // the dump has the line (a field can be selected)
};

// The byte compares of the download window. `first` is the first write
// line; every line but the last is compared. `base` subtracts from each
// record address (0xC000 for the OTP writer program's dump).
enum class ByteDump {
    Addressed,  // lines headed by their address: fields at 4, 5, 6 or 7 by the address
    OtpExe      // the OTP writer program's dump (C000 .. FFF0): fields at 6, lines 55 long
};
CompareFinding comparebytes(const QStringList& write, int first, const QStringList& dump, ByteDump kind, int base = 0);
// The ICE-board circuit: three banks of 4096 records, one line between
// them that is not compared; the bank is added to the record address.
CompareFinding comparecircuit2(const QStringList& write, const QStringList& dump);
// The 4-bit body: word lines (from line 1) against the word dump.
CompareFinding comparewords(const QStringList& write, const QStringList& dump);

// Text positions of a field letter f (from 1) in dump line n.
int bytedumpposition(int line, int letter);
int worddumpposition(int line, int letter);

} // namespace rigdesk
