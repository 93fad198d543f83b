// The tree reader's time and peak memory for every kind of tree file, at
// the kind's bounds and far past them: the most lines a file of the kind may
// hold (each the shortest a node can be, the costliest form for memory),
// lines as long as the kind allows up to its size, and a file of 48 MB (a
// root and 12 million keys), which is refused before it is read. The goals:
// every case within a second, and the memory the read adds a small multiple
// of the file's size, at most about 100 MB.
//
//   bench_treekinds                 the table, each case in a process of its own
#include "bench/peakmemory.h"
#include "shared/textfile.h"
#include "shared/treefile.h"
#include "shared/treekinds.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <QFile>

#include <cstdio>

namespace {

struct Kind {
    const char* name;
    const korvan::TreeKind* kind;
};
const Kind kKinds[] = {
    {"selection", &korvan::treekinds::selection},
    {"options", &korvan::treekinds::options},
    {"status", &korvan::treekinds::status},
    {"configuration", &korvan::treekinds::touchpadConfiguration},
    {"protected", &korvan::treekinds::protectedNames},
    {"cnametree", &korvan::treekinds::cNameTree},
    {"cfilenametree", &korvan::treekinds::cFileNameTree},
    {"cstandard", &korvan::treekinds::cStandardTree},
};
const char* const kCases[] = {"most lines", "17-byte lines", "longest lines", "48 MB of keys"};

// The file of the case: a root, then keys one level below it.
QByteArray fileOf(const korvan::TreeKind& kind, int which)
{
    QByteArray out = "root\r\n";
    if (which == 0) {
        // "\tk\r\n": the shortest line a node with a text can have.
        for (qsizetype i = 1; i < kind.maxLines; ++i)
            out += "\tk\r\n";
    } else if (which == 1 || which == 2) {
        // A selection tree's lines are 17 bytes on average.
        const QByteArray line = "\t" + QByteArray(which == 1 ? 14 : kind.maxLineLength - 1, 'k') + "\r\n";
        for (qsizetype lines = 1; out.size() + line.size() <= kind.maxBytes && lines < kind.maxLines; ++lines)
            out += line;
    } else {
        for (int i = 0; i < 12 * 1000 * 1000; ++i)
            out += "\tk\r\n";
    }
    return out;
}

int child(int k, const QString& path)
{
    const korvan::TreeKind& kind = *kKinds[k].kind;
    korvan::bench::resetPeak();
    const long before = korvan::bench::statusKb("VmRSS");
    korvan::Tree tree;
    QString error;
    QElapsedTimer timer;
    timer.start();
    const bool taken = tree.load(path, kind, &error);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    const long after = korvan::bench::statusKb("VmHWM");
    std::printf("%.3f\t%ld\t%ld\t%s\n", seconds, before, after,
        taken ? "taken" : qPrintable(error.mid(path.size() + 2).left(60)));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--child")
        return child(QByteArray(argv[2]).toInt(), QString::fromLocal8Bit(argv[3]));

    std::printf("%-14s %-15s %10s %9s %11s %8s  %s\n", "kind", "case", "file", "seconds", "read adds", "x file",
        "outcome");
    for (int k = 0; k < int(std::size(kKinds)); ++k) {
        for (int which = 0; which < int(std::size(kCases)); ++which) {
            // The file is made here; the child that reads it holds nothing
            // else.
            QTemporaryDir folder;
            const QString path = folder.filePath(QStringLiteral("tree.dat"));
            double file = 0;
            {
                const QByteArray bytes = fileOf(*kKinds[k].kind, which);
                file = double(bytes.size());
                if (!korvan::saveFileAtomic(path, bytes)) {
                    std::fprintf(stderr, "%s could not be written\n", qPrintable(path));
                    return 1;
                }
            }
            QProcess p;
            p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), QString::number(k), path});
            const bool finished = p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
            const QList<QByteArray> parts = p.readAllStandardOutput().trimmed().split('\t');
            if (!finished || parts.size() != 4) {
                std::fprintf(stderr, "no figure for %s, %s\n", kKinds[k].name, kCases[which]);
                return 1;
            }
            // What the read adds: the resident peak during the read above
            // what the process held before it.
            const double adds = std::max(0.0, parts.at(2).toDouble() - parts.at(1).toDouble()) * 1024.0;
            std::printf("%-14s %-15s %7.2f MB %8.3fs %8.1f MB %8.1f  %s\n", kKinds[k].name, kCases[which],
                file / 1048576.0, parts.at(0).toDouble(), adds / 1048576.0, adds / file, parts.at(3).constData());
        }
    }
    return 0;
}
