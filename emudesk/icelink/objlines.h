#pragma once
// The two text forms of an object file as the OBJ transfers read them.
//
// Intel HEX record ":" LL AAAA TT data CC: count LL, address AAAA (high byte
// first), type TT, LL data bytes from the tenth character. The transfers send
// the count, address and data; the type and the checksum are not looked at.
//
// Word line "@AAAA  WWWW  WWWW ...": the word address, then eight words, each
// two blanks and four hex digits (53 characters).
//
// Hex letters are read in either case: an object file written in lower case
// is read as the same bytes, never as zeros.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace emudesk {

struct HexRecordLine {
    int count = 0;         // LL
    int address = 0;       // AAAA
    int type = 0;          // TT
    QByteArray data;       // the LL data bytes
    QString addresshigh;   // characters 4-5 (1-based) as written ("C0")

    [[nodiscard]] bool isEndRecord() const { return type == 1; }
};

// Parses a record line; nothing when it does not start with ":", is shorter
// than its count says, or holds a non-hex letter where a field is read.
[[nodiscard]] std::optional<HexRecordLine> parsehexrecordline(const QString& line);

inline constexpr int kWordLineLength = 53;

struct WordLine {
    int address = 0;             // characters 2-5
    int addresshigh = 0;         // characters 2-3
    int addresslow = 0;          // characters 4-5
    QString addresshightext;     // characters 2-3 as written
    std::array<quint16, 8> words{};
};

// Parses a word line; nothing when it is shorter than 53 characters, does
// not start with "@", has no two blanks before a word or holds a non-hex
// letter in the address or a word.
[[nodiscard]] std::optional<WordLine> parsewordline(const QString& line);

// The lines of an object list without the empty lines after its last (a
// file's last line end read as one more line): what the object reader
// judges.
QStringList withoutTrailingEmptyLines(QStringList lines);

// The value of the hex letters text[from .. from + count - 1] (either case);
// -1 when one is missing or not a hex letter.
int hexfield(const QString& text, int from, int count);

} // namespace emudesk
