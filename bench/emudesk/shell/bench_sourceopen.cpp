// File > Open in emudesk's own windows, timed from the menu item to the
// moment the window answers events again: files picked by mistake (a line of
// 50 MB, a text of 48 MB, a line of 1.5 MB), which are refused with a box,
// and sources the program editor takes (one at the largest size a source
// may have, a source of an ordinary size). The goal: every one within a
// second, the window never held longer; and the memory the whole run took at
// its peak.
//
//   bench_sourceopen [runs]      median and worst of the runs (5) per file
#include "emudesk/shell/forms/allwindows.h"

#include "shared/clock.h"
#include "shared/textfile.h"
#include "shared/usertext.h"
#include "support/scriptedprompter.h"
#include "support/testinstall.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <sys/resource.h>

namespace {

QByteArray shortLines(qint64 size)
{
    const QByteArray line("\tLDA  $12          ; a line of an ordinary source, sixty long\r\n");
    QByteArray out;
    out.reserve(size + line.size());
    while (out.size() + line.size() <= size)
        out += line;
    return out;
}

// Runs the events until the window answers a posted one: what the command
// left to the event loop is done.
void answer()
{
    bool done = false;
    QTimer::singleShot(0, qApp, [&done] { done = true; });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    korvan::test::TestInstall inst;
    korvan::ScriptedPrompter prompter;
    emudesk::Emudesk desk(prompter, korvan::Clock::system());
    desk.pmainwin->show();
    answer();

    struct File {
        const char* name;
        QByteArray bytes;
        bool taken;
    };
    const File files[] = {
        {"a line of 50 MB", QByteArray(50 * 1024 * 1024, 'x'), false},
        {"a text of 48 MB", shortLines(48 * 1024 * 1024), false},
        {"a line of 1.5 MB", "; " + QByteArray(1536 * 1024, 'x') + "\r\n", false},
        {"a source at the largest size", shortLines(korvan::kMaxSourceBytes), true},
        {"a source of 100 KB", shortLines(100 * 1024), true},
    };
    QAction* open = desk.pmainwin->item(QStringLiteral("menuopen"));
    for (const File& f : files) {
        const QString path = inst.path(QStringLiteral("picked.asm"));
        if (!korvan::saveFileAtomic(path, f.bytes)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::vector<qint64> times;
        for (int run = 0; run < runs; ++run) {
            prompter.clear();
            prompter.answerFile(path);
            QElapsedTimer t;
            t.start();
            open->trigger();
            answer();
            times.push_back(t.elapsed());
            const bool refused = prompter.count(QStringLiteral("box")) > 0;
            if (refused == f.taken) {
                std::fprintf(stderr, "%s was %s\n", f.name, refused ? "refused" : "opened");
                return 1;
            }
            // The next run opens the file again.
            desk.pprogram->programedit()->document()->setModified(false);
        }
        std::sort(times.begin(), times.end());
        std::printf("%-30s %9lld bytes %-8s median %5lld ms, worst %5lld ms\n", f.name,
            static_cast<long long>(f.bytes.size()), f.taken ? "opened" : "refused",
            static_cast<long long>(times[times.size() / 2]), static_cast<long long>(times.back()));
    }
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory of the whole run (the files built in memory included): %ld MB\n",
        usage.ru_maxrss / 1024);
    return 0;
}
