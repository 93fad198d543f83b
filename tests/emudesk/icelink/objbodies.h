#pragma once
// Object files of the three body kinds, made from the demo programs by the
// real assemblers: the table assembler's Intel HEX records (ki02), the 4-bit
// assembler's word lines (kf02) and the 8-bit RISC assembler's code as word
// lines (kw03). The 8-bit RISC words that the program leaves empty read 3FFF.
#include "emudesk/asm4/assembler4.h"
#include "emudesk/asm4/wordrows.h"
#include "emudesk/asm8/risc8assembler.h"
#include "support/manualclock.h"
#include "shared/textfile.h"
#include "support/testinstall.h"
#include "tools/tasm/tasmcore.h"
#include "support/testmain.h"

#include <QByteArray>
#include <QDir>
#include <QStringList>

#include <cstdint>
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
    QByteArray table;
    KORVAN_EXPECT(korvan::readFileBytes(QDir(korvan::test::demoFolder()).filePath(QStringLiteral("Tasm01.tab")), table));
    tasm::InstructionTable t;
    QString why;
    if (!t.parse(QString::fromLatin1(table), &why)) {
        if (error)
            *error = why;
        return {};
    }
    const tasm::Result r = tasm::assemble(demoLines(QStringLiteral("SAMPLES/ki02/ki02.asm")), t);
    if (r.errors != 0) {
        if (error)
            *error = r.listing.join(QLatin1Char('\n'));
        return {};
    }
    return r.hexRecords;
}

// The object file of the 4-bit assembler for the kf02 demo program: an
// empty line, then the 1024 rows of the code table.
inline QStringList asm4Body(QString* error = nullptr)
{
    emudesk::asm4::Asm4Input in;
    in.marlo4bitlistbox = demoLines(QStringLiteral("SAMPLES/kf02/kf02.asm"));
    in.chiptype = 8;
    const emudesk::asm4::Asm4Result r = emudesk::asm4::assembleSource(in);
    if (!r.succeeded()) {
        if (error)
            *error = r.listingLines.join(QLatin1Char('\n'));
        return {};
    }
    return wordLines(r.codeTable);
}

// The kw03 demo program through the 8-bit RISC assembler (in a folder of
// its own: the assembler writes its files beside the source), as word lines
// of the chip's program memory.
inline QStringList riscBody(const QString& folder, QString* error = nullptr)
{
    const QString source = QDir(folder).filePath(QStringLiteral("kw03.asm"));
    KORVAN_EXPECT(korvan::writeTextLines(source, demoLines(QStringLiteral("SAMPLES/kw03/kw03.asm"))));
    korvan::ManualClock clock;
    emudesk::asm8::Risc8AssemblyRequest request;
    request.sourceFile = source;
    request.clock = &clock;
    emudesk::asm8::Risc8Assembler assembler;
    const emudesk::asm8::Risc8AssemblyResult r = assembler.assemble(request);
    if (r.errorsFound || !r.codeGenerated) {
        if (error)
            *error = r.messageLines.join(QLatin1Char('\n'));
        return {};
    }
    std::vector<std::uint16_t> words(std::size_t(r.programMemorySize), 0x3FFF);
    for (std::size_t i = 0; i < words.size() && i < r.programImage.size(); ++i) {
        if (r.programImage[i] != 0xFFFFF)
            words[i] = std::uint16_t(r.programImage[i] & 0xFFFF);
    }
    return wordLines(emudesk::asm4::imageRows(words, 0x3FFF));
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
