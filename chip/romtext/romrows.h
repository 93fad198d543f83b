#pragma once
// The code rows of a ROM text, as the ROM build writes them and the ROM
// conversion reads them back, and the lines of the object files they come
// from. Both sides read them here, so the conversion takes back exactly what
// the build can write, and refuses the rest.
//
//   word row   "AAAA" then eight words, each two blanks and four hex digits
//              (the object's word line without its "@")
//   byte row   "AAAA", two blanks, then sixteen bytes, each two hex digits
//              and a blank
//
// Blanks after the last word or byte are allowed (an editor may keep or drop
// them); anything else makes the row no row.
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace rigdesk {

// The line without the blanks after its last field: every line of a fixed
// form (code rows, object lines, the ROM text's keyed and CAD lines) is
// read so.
QString withoutTrailingBlanks(const QString& text);

struct WordRow {
    int address = 0;
    std::array<int, 8> words{};
    int sum() const;
};

struct ByteRow {
    int address = 0;
    std::array<int, 16> bytes{};
    int sum() const;
};

[[nodiscard]] std::optional<WordRow> readWordRow(const QString& text);
[[nodiscard]] std::optional<ByteRow> readByteRow(const QString& text);

// The word address of code row `row` (from 0) of a word-line ROM text, the
// object's line row + 1: the rows follow eight words apart from 0, and from
// the 513th row (object address 1000) on they are labelled 800 lower.
int wordRowAddress(int row);
// What the object's line row + 1 holds as its address.
int wordObjectAddress(int row);

// The ROM size in words the CAD information file gives on its line 4
// (characters 8 to 11, decimal), 0 when it gives none.
int cadRomWords(const QStringList& cad);

// Follows word rows in order by their object addresses: the first at 0000,
// each eight words after the one before, and once a step up to the second
// bank (an address from 1000 on). With a ROM size (romWords > 0) the first
// bank holds exactly romWords / 8 rows.
class WordRowWalk {
public:
    explicit WordRowWalk(int romWords) : m_romRows(romWords / 8) {}
    // The next row's object address: empty when it follows, else why not.
    [[nodiscard]] QString next(int address);
    // After the last row: empty when the first bank is whole, else why not.
    [[nodiscard]] QString end() const;

private:
    int m_romRows = 0;
    int m_rows = 0;
    int m_firstBankRows = 0;
    int m_last = -1;
};

// The tail of a ROM text after its code rows: "CHECKSUM " and its sum,
// "BANK 1 END" (word-line chips of types 10, 13 and 46 only), "BANK 0 END",
// "ROM END" and the three board version lines.
[[nodiscard]] bool hasBankOneEnd(int chipType, int bodytype);
inline const QString kChecksumKey = QStringLiteral("CHECKSUM ");

} // namespace rigdesk
