#pragma once
// The code checksums of the confirmation sheets and the two mask adders.
// Every value is read as upper-case hex text; every addition is taken modulo
// 65536. Character positions count from 1 within a line, lines from 0.
//
// The readers are strict: a summed position that is missing or does not hold
// upper-case hex digits makes the sum fail with a message naming the line and
// the character, so a damaged file never yields a plausible wrong checksum.
// Lines that are wholly empty carry no code and are passed over by the line
// sums (hexbytes, objwords).
#include <QString>
#include <QStringList>

namespace sheets {

struct [[nodiscard]] SumResult {
    bool ok = false;
    int sum = 0;          // 0..65535 when ok
    QString problem;      // why not ok: "line 4, character 10: ..."
};

// hexbytes: every line an Intel HEX record; its data bytes (count at
// characters 2-3, data from character 10) are added.
SumResult sumHexBytes(const QStringList& lines);
// objwords: lines 1 to the last (line 0 is never added); the eight words at
// characters 8, 14, ..., 50.
SumResult sumObjWords(const QStringList& lines);
// romdump: k = the chip's option count; the start address is the word at
// characters 10-13 of line k + 9; from line k + 12 one line per 16
// addresses while the address is below 65536, its 16 bytes at characters
// 7, 10, ..., 52. A shift moves both lines that many lines further on (a
// ROM text with one more header line).
SumResult sumRomDump(const QStringList& lines, int optionCount, int lineShift = 0);

// The mask-option adder's part: the eight bytes of line 1 at characters
// 10, 12, ..., 24.
SumResult maskOptionBytes(const QStringList& maskLines);
// The mask-add-file adder's part: lines 1 to 6, eight words each at
// characters 8, 14, ..., 50.
SumResult maskAddFileWords(const QStringList& addLines);

// Reading one value at a 1-based character position; false when the
// characters are missing or not upper-case hex digits.
[[nodiscard]] bool readUpperHexByte(const QString& line, int position, int& value);
[[nodiscard]] bool readUpperHexWord(const QString& line, int position, int& value);

} // namespace sheets
