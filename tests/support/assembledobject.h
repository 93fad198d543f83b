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

// What differs between an object a program wrote and the one it was to
// write: empty when both fill the same places with the same values, else
// the first place that differs (or a place missing, or the written file
// being no object).
// With leftOutFill (a word value), a place of the assembly that the written
// object leaves out is right when the assembly holds that fill word there
// (the 4-bit object stops at the chip's ROM, beyond which the assembly
// holds only the fill word).
QString objectDifference(const QStringList& written, const QStringList& expected, int leftOutFill = -1);

} // namespace korvan::test
