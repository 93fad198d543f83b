#pragma once
// The object an assembly makes of a source, made here by the assemblers'
// cores themselves, never through a program: the independent truth an
// object a program wrote is judged against. And an object file read as the
// places it fills.
#include <QMap>
#include <QString>
#include <QStringList>

namespace korvan::test {

// An object as what it puts where: word lines ("@AAAA  wwww ...") by word
// address, Intel HEX records by byte address. error names the first line
// that is neither.
struct ObjectImage {
    bool hexRecords = false;
    QMap<int, int> values;
    QString error;
};
ObjectImage objectImage(const QStringList& lines);

// The object lines of an assembly; error when the source does not assemble
// (its first message) or cannot be read.
struct AssembledObject {
    QStringList lines;
    QString error;
};

// The table assembler's Intel HEX records of source with the instruction
// table at tablePath.
AssembledObject tableAssembled(const QStringList& source, const QString& tablePath);
// The 4-bit assembler's object: an empty line, then the rows of the code
// table.
AssembledObject fourBitAssembled(const QStringList& source, int chipType, const QString& flag83ff = QString());
// The 8-bit RISC assembler's program memory as word lines (an empty line,
// then the rows; the words the program leaves empty read 3FFF), of the
// source file at sourcePath with its include and device files taken from
// baseFolder (empty: the source's folder). The assembler writes its listing,
// message and HEX files beside a copy of the source in scratchFolder.
AssembledObject riscAssembled(const QString& sourcePath, const QString& baseFolder, const QString& scratchFolder);

// The chip's program ROM as its CAD information file gives it (lines from
// 0, characters from 1): line 4, characters 8 to 11, the first bank's size
// in words (decimal); in a file of more than six lines, line 6 characters
// 10 to 13 and line 7 characters 8 to 11, the first and the last word of the
// second bank's used area (hex). error when a field is missing.
struct ChipRom {
    int words = 0;
    int bankFirst = -1;   // -1: no second bank
    int bankLast = -1;
    QString error;
};
ChipRom chipRom(const QStringList& cadLines);

// What the 4-bit Assembler is to write into a chip's object file, made
// from the assembler's code table (fourBitAssembled's lines) by the rules of
// the object, never by the program's back end: the rows of the ROM's first
// bank, then those of the second bank's used area; the embedded touch-pad
// program's rows (embedded: its object lines, empty when none is included)
// laid over from word 0700 with words 0002 and 0003 calling it; the upper
// 1K of chip type 71 as its option chooses. error when the Assembler is to
// write no object: a word beyond the ROM that is not the fill word, code
// where the embedded program lies.
struct FourBitChip {
    ChipRom rom;
    int fill = 0xC000;
    QStringList embedded;
    enum Upper { Keep, Blank, Mirror } upper71 = Keep;   // chip type 71 only
};
AssembledObject fourBitObject(const QStringList& codeTable, const FourBitChip& chip);

// What the 8-bit RISC Assembler is to write into a chip's object file: the
// rows of the ROM's words (romWords, the CAD information file's size), the
// assembly's words laid over rows of 0000 (the object form leaves a word no
// record sets as 0000, as the HEX import's object does); the words from
// 2000 on (ID, configuration, EEPROM data) have no row. error when the
// source does not assemble or puts code beyond the ROM (no object is
// written then).
AssembledObject riscObject(const QString& sourcePath, const QString& baseFolder, const QString& scratchFolder,
    int romWords);

// What differs between an object a program wrote and the one it was to
// write: empty when both fill the same places with the same values, else
// the first place that differs (or a place missing or added, or the written
// file being no object).
QString objectDifference(const QStringList& written, const QStringList& expected);

} // namespace korvan::test
