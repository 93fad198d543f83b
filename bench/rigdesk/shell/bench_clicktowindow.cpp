// The time from a click on the programmer's View Confirm or STEP 1 to the
// started program's window, through the programmer's own windows and the real
// launcher, on a copy of the demo installation with a private message bus.
// A window counts as shown when its program has put its caption on the bus,
// which each program does as it shows its window. Each row also gives the
// time the click's handler keeps the programmer busy, and the rows after
// them the multi-chip sheet program's start on its own and what the bus's
// look-ups cost with no program, a program, and a program that takes no
// connection (a hung one).
//
//   bench_clicktowindow [runs]      median and worst of each row (5 runs)
//
// Runs on any display; under an accessibility bridge (QT_LINUX_ACCESSIBILITY_
// ALWAYS_ON=1) the programs' own starts are what changes.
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

#include <sys/socket.h>
#include <sys/un.h>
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

// A listening socket under caption's name whose program takes no
// connection: its backlog filled, a connect neither succeeds nor is refused.
int hungPeer(const QString& caption)
{
    korvan::MessageBus scratch;
    if (!scratch.registerCaption(caption))
        return -1;
    const QString folder = korvan::MessageBus::busFolder();
    QString path;
    for (const QString& e : QDir(folder).entryList(QDir::System | QDir::Files))
        path = QDir(folder).filePath(e);
    scratch.unregisterAll();
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, name.constData(), sizeof(addr.sun_path) - 1);
    ::unlink(name.constData());
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || ::listen(fd, 0) != 0)
        return -1;
    for (int i = 0; i < 4; ++i) {
        const int c = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(c, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    }
    return fd;
}

QList<Row> busLookups(int runs)
{
    const QString none = QStringLiteral("bench: nobody");
    const QString live = QStringLiteral("bench: live");
    const QString hung = QStringLiteral("bench: hung");
    korvan::MessageBus bus;
    if (!bus.registerCaption(live))
        qWarning("bench: %s is not on the bus: its look-ups measure a program that is not there", qPrintable(live));
    const int fd = hungPeer(hung);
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
    if (fd >= 0)
        ::close(fd);
    return rows;
}

} // namespace

int main(int argc, char** argv)
{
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

    QList<Row> rows;
    for (const Case& c : kCases)
        rows << clickToWindow(c, home.path(), runs);
    rows << sheetdeskStart(home.path(), runs);
    rows << busLookups(runs);

    std::printf("%d runs, milliseconds: median and worst\n", runs);
    std::printf("%-40s %19s %19s\n", "", "handler / lookup", "click to window");
    for (const Row& r : rows)
        std::printf("%-40s %19s %19s\n", qPrintable(r.name), qPrintable(stats(r.a)), qPrintable(stats(r.b)));
    return 0;
}
