// What the selected chip's mask-option file costs the programmer's start: a
// start on a copy of the demo installation with the chip's own file, and
// one with a 48 MB file in its place (refused before it is read, one box).
// Each start runs in a process of its own, which measures the time from
// the programmer's creation until its bar is shown and the resident peak
// that adds to what the process held before; the rows give the median of
// the runs and what the 48 MB file adds to a normal start.
//
//   bench_maskfilestart [runs]      (5 runs)
#include "bench/peakmemory.h"
#include "rigdesk/shell/forms/rigdeskapp.h"
#include "rigdesk/shell/forms/tpkvice.h"

#include "support/recordinglauncher.h"
#include "support/scriptedprompter.h"
#include "support/testinstall.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

const char* const kMask = "KFX/KF02/kf02mask.hex";

// One start in this process, on the installation at home: the
// milliseconds, the KB the start adds to the resident peak, the boxes.
int child(const QString& home)
{
    qputenv("KORVAN_ICE_HOME", QFile::encodeName(home));
    qputenv("KORVAN_BUS_DIR", QFile::encodeName(home + QStringLiteral("/bus")));
    korvan::bench::resetPeak();
    const long before = korvan::bench::statusKb("VmRSS");
    QElapsedTimer timer;
    timer.start();
    korvan::ScriptedPrompter prompter;
    korvan::RecordingLauncher launcher;
    rigdesk::RigdeskApp app(prompter, launcher);
    app.pkvice->show();
    QCoreApplication::processEvents();
    const qint64 ms = timer.elapsed();
    const long peak = korvan::bench::statusKb("VmHWM");
    QStringList told;
    for (const auto& r : prompter.records)
        told << r.caption;
    std::printf("%lld\t%ld\t%s\n", static_cast<long long>(ms), std::max(0L, peak - before),
        qPrintable(told.join(QStringLiteral(", "))));
    return 0;
}

struct Measure {
    QList<qint64> ms;
    QList<qint64> kb;
    QString told;
};

qint64 median(QList<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? -1 : v.at(v.size() / 2);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0) {
        QApplication app(argc, argv);
        return child(QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 5;
    const char* const names[] = {"the chip's own mask-option file", "a 48 MB mask-option file"};
    Measure measures[2];
    for (int huge = 0; huge < 2; ++huge) {
        for (int run = 0; run < runs; ++run) {
            QTemporaryDir home;
            if (!home.isValid() || !korvan::test::copyFolder(QStringLiteral(KORVAN_BENCH_DEMO_DIR), home.path())) {
                std::fprintf(stderr, "no installation\n");
                return 1;
            }
            QDir().mkpath(home.path() + QStringLiteral("/bus"));
            QFile::setPermissions(home.path() + QStringLiteral("/bus"),
                QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            if (huge) {
                QFile mask(home.filePath(QLatin1String(kMask)));
                if (!mask.open(QIODevice::WriteOnly) || !mask.resize(48LL * 1024 * 1024)) {
                    std::fprintf(stderr, "the 48 MB file could not be made\n");
                    return 1;
                }
            }
            QProcess p;
            p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), home.path()});
            const bool finished = p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
            const QList<QByteArray> parts = p.readAllStandardOutput().trimmed().split('\t');
            if (!finished || parts.size() < 2) {
                std::fprintf(stderr, "no figure for %s\n", names[huge]);
                return 1;
            }
            measures[huge].ms << parts.at(0).toLongLong();
            measures[huge].kb << parts.at(1).toLongLong();
            measures[huge].told = QString::fromLocal8Bit(parts.value(2));
        }
    }
    std::printf("%d runs each, medians\n", runs);
    std::printf("%-34s %10s %12s  %s\n", "start with", "ms", "adds (MB)", "boxes");
    for (int huge = 0; huge < 2; ++huge)
        std::printf("%-34s %10lld %12.1f  %s\n", names[huge], static_cast<long long>(median(measures[huge].ms)),
            double(median(measures[huge].kb)) / 1024.0,
            measures[huge].told.isEmpty() ? "none" : qPrintable(measures[huge].told));
    std::printf("%-34s %10lld %12.1f\n", "the 48 MB file costs",
        static_cast<long long>(median(measures[1].ms) - median(measures[0].ms)),
        double(median(measures[1].kb) - median(measures[0].kb)) / 1024.0);
    return 0;
}
