#pragma once
// Object code as word lines: "@", the word address of the row's first word in
// four upper-case hex digits, then eight words, each as two blanks and four
// upper-case hex digits (53 characters). The 4-bit object files (TEMP.OBJ,
// <name>.obj), the 8-bit rows and "cad4bitfile.rom" are lists of such rows
// behind one empty line, written with CR LF after every line.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace emudesk::asm4 {

inline constexpr int kWordRowLength = 53;
inline constexpr int kWordsPerRow = 8;

// "@AAAA  WWWW  WWWW ..." from an address and eight words.
QString wordRow(int address, const std::uint16_t* words);
// True for a 53-character row: "@", four upper-case hex digits, and eight
// groups of two blanks and four upper-case hex digits.
[[nodiscard]] bool isWordRow(const QString& row);
// Word c (0..7) of a row as its four letters (characters 8 + 6c to 11 + 6c,
// counted from 1); empty when the row is too short.
QString rowWord(const QString& row, int c);
// The row with word c replaced by four letters (the row is left as it is when
// it is too short or the text is not four letters long).
QString setRowWord(const QString& row, int c, const QString& word);
// The row's address field (characters 2 to 5) replaced by address.
QString setRowAddress(const QString& row, int address);

// The rows of a whole image, one per 8 words from address 0 (an image of 8192
// words gives the 1024 rows of the ROM code table). A short last row is
// completed with fillWord.
QStringList imageRows(const std::vector<std::uint16_t>& image, std::uint16_t fillWord = 0xC000);

} // namespace emudesk::asm4
