// The 4-bit assembler on generated sources of 100,000 and 1,000,000 lines,
// run the way the Assembler command runs it: the source file read as lines,
// both passes, a.dat and TEMP.LIST written. For each size it prints the time
// and the peak memory of a process that did nothing else. A source that lacks
// one of the line kinds below, or that does not assemble without errors,
// gives no figure.
//
//   bench_asm4                       the table
//   bench_asm4 --child LINES FOLDER  one assembly in FOLDER, whose a.dat and
//                                    TEMP.LIST stay there (to compare builds)
#include "emudesk/asm4/assembler4.h"
#include "shared/textfile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <array>
#include <cstdio>

using namespace emudesk::asm4;

namespace {

// The line kinds of the generated program, in the order of one round of 24
// lines; every kind not named takes the last one.
enum Kind {
    LabelledLoad,     // "L7: LDA $12    ; load"
    AluConstant,      // "\tADD #$3,$12,M"
    ConstantName,     // "\tCMP V7,$12"
    Jump,             // "\tJMP L6"
    Store,            // "\tSTX $12"
    Rotate,           // "\tRLC $12,A"
    ConstantDecimal,  // "\tTST #7,$12"
    Call,             // "\tCAL L3"
    NoOperand,        // "\tNOP"
    Words,            // "\t.DW" with five words
    LongComment,      // "; " and 200 dashes
    Blank,            // ""
    AluName,          // "\tXOR V7,$12,A"
    Return,           // "\tRTS"
    AluMemory,        // "\tSUB $12,A"
    KindCount
};

const char* const kKindNames[KindCount] = {
    "label and LDA with a comment", "ADD with a constant", "CMP with an .EQ name", "JMP to a label", "STX",
    "RLC", "TST with a decimal constant", "CAL to a label", "NOP", ".DW of five words", "long comment",
    "blank line", "XOR with an .EQ name", "RTS", "SUB",
};

constexpr int kRound = 24;
constexpr int kEquates = 64;
// The image holds 8192 words: before the location counter comes near its
// end, an origin of 0 starts the image again (0 is the one origin that may
// lie below the counter).
constexpr int kWordsPerOrigin = kImageWords - 200;

// Writes a source of exactly lines lines (CR LF, as the command saves it) and
// counts the lines of every kind.
bool writeSource(const QString& path, int lines, std::array<int, KindCount>& counts)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    counts.fill(0);
    QByteArray out;
    int written = 0;
    const auto line = [&](const QByteArray& text) {
        out += text;
        out += "\r\n";
        ++written;
        if (out.size() > (1 << 20)) {
            file.write(out);
            out.clear();
        }
    };
    line("; generated benchmark source");
    for (int i = 0; i < kEquates; ++i)
        line(".EQ V" + QByteArray::number(i) + " #" + QByteArray::number(i % 16));
    const QByteArray longComment = "; " + QByteArray(200, '-');
    int words = kWordsPerOrigin;
    int label = 0;
    for (int n = 0; written < lines - 1; ++n) {
        if (words >= kWordsPerOrigin) {
            line(".ORG $0");
            words = 0;
            continue;
        }
        const Kind kind = Kind(std::min(n % kRound, int(AluMemory)));
        const QByteArray addr = '$' + QByteArray::number(n % 0x40, 16).toUpper().rightJustified(2, '0');
        const QByteArray name = 'V' + QByteArray::number(n % kEquates);
        switch (kind) {
        case LabelledLoad: line('L' + QByteArray::number(label++) + ": LDA " + addr + "    ; load"); break;
        case AluConstant: line("\tADD #$3," + addr + ",M"); break;
        case ConstantName: line("\tCMP " + name + ',' + addr); break;
        case Jump: line("\tJMP L" + QByteArray::number(std::max(0, label - 1))); break;
        case Store: line("\tSTX " + addr); break;
        case Rotate: line("\tRLC " + addr + ",A"); break;
        case ConstantDecimal: line("\tTST #" + QByteArray::number(n % 10) + ',' + addr); break;
        case Call: line("\tCAL L" + QByteArray::number(label / 2)); break;
        case NoOperand: line("\tNOP"); break;
        case Words: line("\t.DW $1234,$5678,$9ABC,$DEF0,$1111"); break;
        case LongComment: line(longComment); break;
        case Blank: line(QByteArray()); break;
        case AluName: line("\tXOR " + name + ',' + addr + ",A"); break;
        case Return: line("\tRTS"); break;
        case AluMemory: line("\tSUB " + addr + ",A"); break;
        case KindCount: break;
        }
        ++counts[kind];
        words += kind == Words ? 5 : (kind == LongComment || kind == Blank) ? 0 : 1;
    }
    line(".END");
    file.write(out);
    return file.error() == QFileDevice::NoError;
}

// The last bytes of a file.
QByteArray fileTail(const QString& path, qint64 length)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    f.seek(std::max<qint64>(0, f.size() - length));
    return f.readAll();
}

int child(int lines, const QString& folder)
{
    std::array<int, KindCount> counts;
    const QString sourcePath = folder + QStringLiteral("/TEMPfalse.ASM");
    if (!writeSource(sourcePath, lines, counts)) {
        std::fprintf(stderr, "%s could not be written\n", qPrintable(sourcePath));
        return 1;
    }
    for (int k = 0; k < KindCount; ++k) {
        if (counts[std::size_t(k)] == 0) {
            std::fprintf(stderr, "the source of %d lines has no line of the kind \"%s\"\n", lines, kKindNames[k]);
            return 1;
        }
    }

    QElapsedTimer timer;
    timer.start();
    Asm4Input input;
    if (!korvan::readTextLines(sourcePath, input.marlo4bitlistbox)) {
        std::fprintf(stderr, "%s could not be read\n", qPrintable(sourcePath));
        return 1;
    }
    input.chiptype = 8;
    const Asm4Result result = assemble4bit(input, Asm4Paths::inFolder(folder));
    const double seconds = double(timer.nsecsElapsed()) / 1e9;

    const QByteArray end = QByteArray(kTotalErrorLine) + "\r\n";
    if (input.marlo4bitlistbox.size() != lines || !result.succeeded()
        || fileTail(folder + QStringLiteral("/TEMP.LIST"), end.size()) != end) {
        std::fprintf(stderr, "the source of %d lines did not assemble without errors (%d errors)\n", lines,
                     result.errorCount);
        return 1;
    }
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%d\t%.3f\t%ld\n", lines, seconds, long(usage.ru_maxrss));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--child")
        return child(QByteArray(argv[2]).toInt(), QString::fromLocal8Bit(argv[3]));

    std::printf("%10s %10s %14s\n", "lines", "seconds", "peak memory");
    for (const int lines : {100000, 1000000}) {
        QTemporaryDir folder;
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--child"), QString::number(lines), folder.path()});
        const bool finished = p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        const QList<QByteArray> parts = p.readAllStandardOutput().trimmed().split('\t');
        if (!finished || parts.size() != 3 || parts.at(0).toInt() != lines) {
            std::fprintf(stderr, "no figure for %d lines\n", lines);
            return 1;
        }
        std::printf("%10d %9.3fs %11.1f MB\n", lines, parts.at(1).toDouble(), parts.at(2).toDouble() / 1024.0);
    }
    return 0;
}
