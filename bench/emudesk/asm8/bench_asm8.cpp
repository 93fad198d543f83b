// Generates a source of about 100,000 lines (labels, forward references,
// macros, conditionals, LOCAL blocks and include files), assembles it
// several times and prints lines per second and the peak memory.
//
//   bench_asm8 [lines] [runs]
//
// It also assembles a quarter and a half of the source, so a look at the
// lines per second shows that the time grows linearly with the size.
#include "emudesk/asm8/risc8assembler.h"
#include "support/manualclock.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace emudesk::asm8;

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

// One block: 60 source lines, 7 code words, 2 macro lines, one forward
// GOTO and one forward HIBYTE, a false and a true conditional, a LOCAL block
// with a local forward reference; every tenth block includes a file.
QByteArray block(int n)
{
    QByteArray b;
    b += "; ---- block " + QByteArray::number(n) + " ----\r\n";
    b += "blk" + QByteArray::number(n) + ":\r\n";
    b += "\tgoto\tfwd" + QByteArray::number(n) + "\t\t; forward reference\r\n";
    b += "\tmovlw\thibyte(tab" + QByteArray::number(n) + ")\r\n";
    b += "\taddk\t" + QByteArray::number(n & 0xFF) + ", 0x20\r\n";
    b += "\tif\t" + QByteArray::number(n % 2) + "\r\n\tnop\r\n\telse\r\n\tclrw\r\n\tendif\r\n";
    for (int i = 0; i < 12; ++i)
        b += "c" + QByteArray::number(n) + "_" + QByteArray::number(i) + "\tequ\t" + QByteArray::number(i)
            + " * 3 + (" + QByteArray::number(n) + " & 0x7F) << 1\r\n";
    for (int i = 0; i < 12; ++i)
        b += "acc\tset\tacc + c" + QByteArray::number(n) + "_" + QByteArray::number(i) + " % 7\r\n";
    b += "\tlocal\r\n\tgoto\t=skip\r\n=skip\tnop\r\n\tendlocal\r\n";
    b += "fwd" + QByteArray::number(n) + "\tnop\r\n";
    b += "tab" + QByteArray::number(n) + "\tequ\t0x1200 + " + QByteArray::number(n) + "\r\n";
    if (n % 10 == 0)
        b += "\tinclude\t\"part.inc\"\r\n";
    else
        b += "; no include in this block\r\n";
    b += "\tif\tdefined(tab" + QByteArray::number(n) + ") & (acc > 0)\r\n";
    b += "\tendif\r\n";
    for (int i = 0; i < 13; ++i)
        b += "; comment line " + QByteArray::number(i) + " of the block, long enough to be realistic\r\n";
    b += "\r\n";
    return b;
}

struct Run {
    int lines = 0;
    double seconds = 0;
    Risc8AssemblyResult result;
};

// Writes a source of about `wanted` lines into folder and assembles it
// `runs` times; the best time counts.
Run measure(const QString& folder, int wanted, int runs)
{
    QByteArray main;
    main += "; generated benchmark source\r\n";
    main += "__progmem_size\tequ\t16384\r\n";
    main += "\tset_type\t\"BENCH\", \"14-bit\"\r\n";
    main += "acc\tset\t0\r\n";
    main += "addk\tmacro\r\n\tmovlw\t\\1\r\n\taddwf\t\\2,1\r\n\tendm\r\n";
    main += "\torg\t0\r\n";
    int lines = 10;
    int blocks = 0;
    while (lines < wanted) {
        const QByteArray b = block(blocks++);
        main += b;
        lines += static_cast<int>(b.count('\n'));
    }
    main += "\tend\r\n";
    QByteArray part;
    for (int i = 0; i < 8; ++i)
        part += "part\tset\t" + QByteArray::number(i) + " + acc\r\n";
    writeFile(folder + "/BENCH.ASM", main);
    writeFile(folder + "/part.inc", part);

    korvan::ManualClock clock;   // the listing heading's 20 ms wait costs nothing
    Risc8AssemblyRequest request;
    request.sourceFile = folder + "/BENCH.ASM";
    request.baseFolder = folder;
    request.clock = &clock;

    Risc8Assembler assembler;
    Run run;
    run.seconds = 1e30;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        run.result = assembler.assemble(request);
        run.seconds = std::min(run.seconds, t.nsecsElapsed() / 1e9);
    }
    run.lines = run.result.sourceLinesRead + run.result.expandedLinesRead;
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // At most about 120,000 lines: the generated code must fit the 16K words
    // of program memory.
    const int wanted = std::clamp(argc > 1 ? std::atoi(argv[1]) : 100000, 1000, 120000);
    const int runs = std::max(1, argc > 2 ? std::atoi(argv[2]) : 5);

    QTemporaryDir dir;
    std::printf("%10s %12s %14s\n", "lines", "seconds", "lines/second");
    Run run;
    for (int size : {wanted / 4, wanted / 2, wanted}) {
        run = measure(dir.path(), size, runs);
        std::printf("%10d %12.4f %14.0f\n", run.lines, run.seconds, run.lines / run.seconds);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const Risc8AssemblyResult& result = run.result;
    std::printf("last source: %d lines read from files, %d from macro expansions\n", result.sourceLinesRead,
                result.expandedLinesRead);
    std::printf("errors %d, warnings %d, HEX records %d\n", result.errorCount, result.warningCount,
                static_cast<int>(result.hexLines.size()));
    std::printf("peak memory (resident): %.1f MB\n", usage.ru_maxrss / 1024.0);
    if (result.errorCount > 0) {
        std::printf("the generated source should assemble without errors; first messages:\n");
        for (int i = 0; i < std::min<int>(12, static_cast<int>(result.messageLines.size())); ++i)
            std::printf("  %s\n", qPrintable(result.messageLines.at(i)));
        return 1;
    }
    return 0;
}
