// Assembles a large generated 4-bit source (every statement form, names,
// comments, long lines, words up to the end of the image) and prints the
// source lines assembled per second, in memory and with the work files.
#include "emudesk/asm4/assembler4.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

using namespace emudesk::asm4;

namespace {

QStringList generateSource()
{
    QStringList lines;
    lines << QStringLiteral("; generated benchmark source") << QString();
    for (int i = 0; i < 64; ++i)
        lines << QStringLiteral(".EQ V%1 #%2").arg(i).arg(i % 16);
    lines << QStringLiteral(".ORG $0");
    int words = 0;
    int label = 0;
    while (words < kImageWords - 40) {
        const int k = words % 24;
        const QString addr = QStringLiteral("$%1").arg(words % 0x40, 2, 16, QLatin1Char('0')).toUpper();
        switch (k) {
        case 0: lines << QStringLiteral("L%1: LDA %2    ; load").arg(label++).arg(addr); break;
        case 1: lines << QStringLiteral("\tADD #$3,%1,M").arg(addr); break;
        case 2: lines << QStringLiteral("\tCMP V%1,%2").arg(words % 64).arg(addr); break;
        case 3: lines << QStringLiteral("\tJMP L%1").arg(std::max(0, label - 1)); break;
        case 4: lines << QStringLiteral("\tSTX %1").arg(addr); break;
        case 5: lines << QStringLiteral("\tRLC %1,A").arg(addr); break;
        case 6: lines << QStringLiteral("\tTST #%1,%2").arg(words % 10).arg(addr); break;
        case 7: lines << QStringLiteral("\tCAL L%1").arg(label / 2); break;
        case 8: lines << QStringLiteral("\tNOP"); break;
        case 9:
            lines << QStringLiteral("\t.DW $1234,$5678,$9ABC,$DEF0,$1111");
            words += 4;
            break;
        case 10: lines << QStringLiteral("; ") + QString(200, QLatin1Char('-')); --words; break;
        case 11: lines << QString(); --words; break;
        case 12: lines << QStringLiteral("\tXOR V%1,%2,A").arg(words % 64).arg(addr); break;
        case 13: lines << QStringLiteral("\tRTS"); break;
        default: lines << QStringLiteral("\tSUB %1,A").arg(addr); break;
        }
        ++words;
    }
    lines << QStringLiteral(".END");
    return lines;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Asm4Input input;
    input.marlo4bitlistbox = generateSource();
    input.chiptype = 8;
    const int lines = int(input.marlo4bitlistbox.size());

    Asm4Result check = assembleSource(input);
    if (!check.succeeded()) {
        std::fprintf(stderr, "the generated source did not assemble:\n%s\n",
                     check.listingLines.mid(0, 20).join(QLatin1Char('\n')).toLocal8Bit().constData());
        return 1;
    }

    const int rounds = 10;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rounds; ++i)
        check = assembleSource(input);
    const double memorySeconds = double(timer.nsecsElapsed()) / 1e9;

    QTemporaryDir project;
    timer.restart();
    for (int i = 0; i < rounds; ++i)
        check = assemble4bit(input, Asm4Paths::inFolder(project.path()));
    const double fileSeconds = double(timer.nsecsElapsed()) / 1e9;
    if (!check.succeeded())
        return 1;

    std::printf("source: %d lines, listing %lld bytes\n", lines, static_cast<long long>(check.listing.size()));
    std::printf("in memory:      %.0f lines per second (%.1f ms an assembly)\n", lines * rounds / memorySeconds,
                memorySeconds * 1000 / rounds);
    std::printf("with work files: %.0f lines per second (%.1f ms an assembly)\n", lines * rounds / fileSeconds,
                fileSeconds * 1000 / rounds);
    return 0;
}
