#pragma once
// Object files of the three body kinds, made from the demo programs by the
// real assemblers: the table assembler's Intel HEX records (ki02), the 4-bit
// assembler's word lines (kf02) and the 8-bit RISC assembler's code as word
// lines (kw03). The 8-bit RISC words that the program leaves empty read 3FFF
// here; the object file the Assembler writes holds 0000 there (riscObject of
// support/assembledobject.h).
#include "shared/textfile.h"
#include "support/assembledobject.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include <QByteArray>
#include <QDir>
#include <QStringList>

#include <vector>

namespace objtest {

// Rows as the lines of an object file: an empty line 0, then the rows.
inline QStringList wordLines(const QStringList& rows)
{
    return QStringList{QString()} + rows;
}

inline QStringList demoLines(const QString& relative)
{
    QStringList lines;
    KORVAN_EXPECT(korvan::readTextLines(QDir(korvan::test::demoFolder()).filePath(relative), lines));
    return lines;
}

// TEMP.OBJ of the table assembler for the ki02 demo program (table 01).
inline QStringList tasmBody(QString* error = nullptr)
{
    const korvan::test::AssembledObject r = korvan::test::tableAssembled(
        demoLines(QStringLiteral("SAMPLES/ki02/ki02.asm")), QDir(korvan::test::demoFolder()).filePath(QStringLiteral("Tasm01.tab")));
    if (error)
        *error = r.error;
    return r.lines;
}

// The object file of the 4-bit assembler for the kf02 demo program: an
// empty line, then the 1024 rows of the code table.
inline QStringList asm4Body(QString* error = nullptr)
{
    const korvan::test::AssembledObject r =
        korvan::test::fourBitAssembled(demoLines(QStringLiteral("SAMPLES/kf02/kf02.asm")), 8);
    if (error)
        *error = r.error;
    return r.lines;
}

// The kw03 demo program through the 8-bit RISC assembler (in a folder of
// its own: the assembler writes its files beside the source), as word lines
// of the chip's program memory.
inline QStringList riscBody(const QString& folder, QString* error = nullptr)
{
    const korvan::test::AssembledObject r = korvan::test::riscAssembled(
        QDir(korvan::test::demoFolder()).filePath(QStringLiteral("SAMPLES/kw03/kw03.asm")), QString(), folder);
    if (error)
        *error = r.error;
    return r.lines;
}

// The words of word lines (line 0 skipped), by word address.
inline std::vector<int> wordsOf(const QStringList& lines, int size = 0x2000)
{
    std::vector<int> out(std::size_t(size), -1);
    for (int k = 1; k < lines.size(); ++k) {
        const int a = lines[k].mid(1, 4).toInt(nullptr, 16);
        for (int n = 0; n < 8; ++n) {
            if (a + n < size)
                out[std::size_t(a + n)] = lines[k].mid(7 + 6 * n, 4).toInt(nullptr, 16);
        }
    }
    return out;
}

} // namespace objtest
