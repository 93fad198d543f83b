// The time from a click on the programmer's View Confirm or STEP 1 to the
// started program's window, through the programmer's own windows and the real
// launcher, on a copy of the demo installation with a private message bus.
// A window counts as shown when its program has put its caption on the bus,
// which each program does as it shows its window. Each row also gives the
// time the click's handler keeps the programmer busy, and the rows after
// them the multi-chip sheet program's start on its own and what the bus's
// look-ups cost with no program, a program, and a program that never
// answers (a hung one: a request to come forward waits for it once, then
// not while it has not answered).
//
//   bench_clicktowindow [runs] [row...]   median and worst of each row (5 runs);
//                                         rows named: only those whose name holds
//                                         one of them ("STEP 1": the click alone,
//                                         as a profiler is pointed at)
//   bench_clicktowindow --hung CAPTION   the hung program (started by the above)
//
// Runs on any display; under an accessibility bridge (QT_LINUX_ACCESSIBILITY_
// ALWAYS_ON=1) the programs' own starts are what changes.
//
// The handler's time is what the click blocks the programmer's window for.
// On a busy machine its instruction count is the measure that repeats:
//
//   valgrind --tool=callgrind --collect-atstart=no \
//     --toggle-collect='*ChipSelection::step1buttonClick*' bench_clicktowindow 1 "STEP 1"
//
// STEP 1 for kp01 shows the download window on the way, whose mask-option
// build makes a change of the shared state files (both trees read anew and
// merged) only where the build has something to write: about 100 million
// instructions in a Debug -O1 build, against 360 million with the change
// made each time and 121 million before that change came.
#include "rigdesk/shell/forms/rigdeskapp.h"
#include "rigdesk/shell/forms/tpicselecttop.h"
#include "rigdesk/shell/forms/tpkvice.h"

#include "support/scriptedprompter.h"
#include "support/testinstall.h"
#include "shared/launcher.h"
#include "shared/messagebus.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <cstdio>
#include <functional>

#include <unistd.h>

namespace {

// Processes events until done() holds; the milliseconds it took, -1 past the limit.
qint64 until(const std::function<bool()>& done, const QElapsedTimer& since, int limitMs = 20000)
{
    while (!done()) {
        if (since.elapsed() > limitMs)
            return -1;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return since.elapsed();
}

// Ends the programs that registered caption, by their process ids.
void endPrograms(const QString& caption)
{
    for (qint64 pid : korvan::MessageBus::owners(caption))
        ::kill(pid_t(pid), SIGTERM);
    QElapsedTimer t;
    t.start();
    until([&] { return !korvan::MessageBus::exists(caption); }, t, 5000);
}

struct Row {
    QString name;
    QList<qint64> a;   // the click's handler, or the whole measure
    QList<qint64> b;   // click to window
};

QString stats(QList<qint64> v)
{
    if (v.isEmpty())
        return QStringLiteral("        -         -");
    std::sort(v.begin(), v.end());
    if (v.first() < 0)
        return QStringLiteral("   no window        ");
    return QStringLiteral("%1 %2").arg(v.at(v.size() / 2), 9).arg(v.last(), 9);
}

struct Case {
    const char* name;
    int chipType;
    const char* caption;   // the started program's window
    bool step1;            // STEP 1, else View Confirm
};

const Case kCases[] = {
    {"View Confirm, kf02: onesheetkf02", 8, "onesheetkf02", false},
    {"View Confirm, km01: sheetdesk", 4, "sheetdesk", false},
    {"STEP 1, kp01: padtuner", 40, "Touch pad", true},
};

Row clickToWindow(const Case& c, const QString& home, int runs)
{
    Row row{QString::fromLatin1(c.name), {}, {}};
    const QString caption = QString::fromLatin1(c.caption);
    for (int run = 0; run < runs; ++run) {
        if (!korvan::test::selectChipOfType(home, c.chipType))
            break;
        korvan::ScriptedPrompter prompter;
        rigdesk::RigdeskApp app(prompter, korvan::Launcher::system());
        app.pkvice->show();
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        if (c.step1)
            app.picselecttop->step1button->click();
        else
            app.pkvice->item(QStringLiteral("subconfirmselection"))->trigger();
        row.a << t.elapsed();
        row.b << until([&] { return korvan::MessageBus::exists(caption); }, t);
        for (const auto& r : prompter.records)
            std::fprintf(stderr, "%s: box \"%s\" %s\n", c.name, qPrintable(r.caption), qPrintable(r.text));
        endPrograms(caption);
    }
    return row;
}

Row sheetdeskStart(const QString& home, int runs)
{
    Row row{QStringLiteral("sheetdesk's own start (process)"), {}, {}};
    korvan::test::selectChipOfType(home, 4);
    for (int run = 0; run < runs; ++run) {
        QProcess p;
        QElapsedTimer t;
        t.start();
        p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/sheetdesk"), {});
        row.b << until([] { return korvan::MessageBus::exists(QStringLiteral("sheetdesk")); }, t);
        p.kill();
        p.waitForFinished(5000);
    }
    return row;
}

// A program that registered caption and then hangs: it runs, the system
// queues the connections to it, but it never takes what is sent (this
// program started with --hung, in a process of its own: the bus never waits
// on its own process's programs).
bool startHung(QProcess& process, const QString& caption)
{
    process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hung"), caption});
    return process.waitForReadyRead(20000) && process.readAllStandardOutput().startsWith("registered");
}

// --hung CAPTION: registers caption, says so, and runs no event loop until
// its standard input closes.
int hungMain(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    korvan::MessageBus bus;
    if (!bus.registerCaption(QString::fromLocal8Bit(argv[2])))
        return 1;
    std::printf("registered\n");
    std::fflush(stdout);
    char c;
    while (::read(STDIN_FILENO, &c, 1) > 0) {
    }
    return 0;
}

QList<Row> busLookups(int runs)
{
    const QString none = QStringLiteral("bench: nobody");
    const QString live = QStringLiteral("bench: live");
    const QString hung = QStringLiteral("bench: hung");
    korvan::MessageBus bus;
    if (!bus.registerCaption(live))
        qWarning("bench: %s is not on the bus: its look-ups measure a program that is not there", qPrintable(live));
    QProcess hungProgram;
    if (!startHung(hungProgram, hung))
        std::fprintf(stderr, "the hung program did not start: its rows measure nothing\n");
    // Each look-up's answer is checked: one that answers wrong measures
    // something else.
    bool wrong = false;
    QList<Row> rows = {{QStringLiteral("bus: is there a program (none)"), {}, {}},
        {QStringLiteral("bus: is there a program (running)"), {}, {}},
        {QStringLiteral("bus: is there a program (hung)"), {}, {}},
        {QStringLiteral("bus: bring it to the front (hung)"), {}, {}}};
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer t;
        t.start();
        wrong |= korvan::MessageBus::exists(none);
        rows[0].a << t.restart();
        wrong |= !korvan::MessageBus::exists(live);
        rows[1].a << t.restart();
        wrong |= !korvan::MessageBus::exists(hung);
        rows[2].a << t.restart();
        wrong |= korvan::MessageBus::raise(hung);
        rows[3].a << t.restart();
    }
    if (wrong)
        qWarning("bench: a bus look-up answered other than expected; its times measure something else");
    hungProgram.closeWriteChannel();
    if (!hungProgram.waitForFinished(5000))
        hungProgram.kill();
    return rows;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--hung") == 0)
        return hungMain(argc, argv);
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 5;
    QTemporaryDir home;
    if (!home.isValid() || !korvan::test::copyFolder(QStringLiteral(KORVAN_BENCH_DEMO_DIR), home.path())) {
        std::fprintf(stderr, "no installation\n");
        return 1;
    }
    qputenv("KORVAN_ICE_HOME", QFile::encodeName(home.path()));
    QDir().mkpath(home.path() + QStringLiteral("/bus"));
    QFile::setPermissions(home.path() + QStringLiteral("/bus"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("KORVAN_BUS_DIR", QFile::encodeName(home.path() + QStringLiteral("/bus")));
    qputenv("KORVAN_BIN_DIR", QFile::encodeName(QCoreApplication::applicationDirPath()));

    QStringList only;
    for (int i = 2; i < argc; ++i)
        only << QString::fromLocal8Bit(argv[i]);
    const auto wanted = [&only](const QString& name) {
        return only.isEmpty() || std::any_of(only.cbegin(), only.cend(), [&name](const QString& o) {
            return name.contains(o, Qt::CaseInsensitive);
        });
    };
    QList<Row> rows;
    for (const Case& c : kCases)
        if (wanted(QString::fromLatin1(c.name)))
            rows << clickToWindow(c, home.path(), runs);
    if (wanted(QStringLiteral("sheetdesk's own start (process)")))
        rows << sheetdeskStart(home.path(), runs);
    if (wanted(QStringLiteral("bus:")))
        rows << busLookups(runs);

    std::printf("%d runs, milliseconds: median and worst\n", runs);
    std::printf("%-40s %19s %19s\n", "", "handler / lookup", "click to window");
    for (const Row& r : rows)
        std::printf("%-40s %19s %19s\n", qPrintable(r.name), qPrintable(stats(r.a)), qPrintable(stats(r.b)));
    return 0;
}
