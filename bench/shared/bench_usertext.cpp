// The time a ROM text with one line of 50 MB takes to be refused, and the
// size of what the refusal says (the box quotes a short excerpt only). The
// goal: well under a second, whatever the line's length.
//
//   bench_usertext [megabytes]      median and worst of 5 runs (50 MB)
#include "shared/textfile.h"
#include "shared/usertext.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int megabytes = argc > 1 ? std::max(1, atoi(argv[1])) : 50;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picked.rom"));
    QByteArray bytes = QByteArray("KF02 CAD INFORMATION\r\n");
    bytes += QByteArray(qsizetype(megabytes) * 1024 * 1024, 'z');
    bytes += "\r\nROM END\r\n";
    if (!korvan::saveFileAtomic(path, bytes)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    bytes.clear();
    std::vector<qint64> times;
    qsizetype said = 0;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer t;
        t.start();
        QStringList lines;
        const korvan::UserTextRead r = korvan::readUserText(path, korvan::UserTextKind::RomText, lines);
        times.push_back(t.elapsed());
        if (r.outcome != korvan::UserTextRead::Refused) {
            std::fprintf(stderr, "the text was not refused\n");
            return 1;
        }
        said = r.error.size();
    }
    std::sort(times.begin(), times.end());
    std::printf("a line of %d MB refused: median %lld ms, worst %lld ms; the refusal says %lld characters\n",
        megabytes, static_cast<long long>(times[times.size() / 2]), static_cast<long long>(times.back()),
        static_cast<long long>(said));
    return 0;
}
