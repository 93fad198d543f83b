#pragma once
// Fixtures of the programmer shell's tests: chips chosen in the installed
// trees, status files, the touch-pad tool's files, and the programs the
// shell starts.
#include "support/testinstall.h"

#include "shared/messagebus.h"
#include "shared/selectiontree.h"
#include "shared/process.h"
#include "shared/statusfile.h"
#include "shared/textfile.h"
#include "shared/treefile.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <csignal>
#include <ctime>
#include <sys/types.h>
#include <unistd.h>

namespace rigtest {

using korvan::Tree;
using korvan::TreeNode;

// The chip node of a selection tree by its name and chip type.
inline TreeNode* findChip(const Tree& tree, const QString& name, int type)
{
    TreeNode* root = tree.first();
    for (int g = 0; root && g < root->childCount(); ++g)
        for (int c = 0; c < root->child(g)->childCount(); ++c) {
            TreeNode* chip = root->child(g)->child(c);
            if (chip->text() == name && korvan::keyValue(chip, QStringLiteral("confirmid")) == QString::number(type))
                return chip;
        }
    return nullptr;
}

// Group and place of a chip in the demo trees.
inline QPair<int, int> placeOf(const korvan::test::TestInstall& install, const QString& name, int type)
{
    Tree tree;
    KORVAN_EXPECT(tree.load(install.path(QStringLiteral("icselect.dat"))));
    TreeNode* chip = findChip(tree, name, type);
    return chip ? qMakePair(chip->parent()->index(), chip->index()) : qMakePair(-1, -1);
}

// Marks one chip selected in "icselect.dat" (and its end copy).
inline bool selectChipInFile(const korvan::test::TestInstall& install, const QString& name, int type)
{
    Tree tree;
    if (!tree.load(install.path(QStringLiteral("icselect.dat"))))
        return false;
    TreeNode* wanted = findChip(tree, name, type);
    if (!wanted)
        return false;
    TreeNode* root = tree.first();
    for (int g = 0; g < root->childCount(); ++g)
        for (int c = 0; c < root->child(g)->childCount(); ++c) {
            TreeNode* chip = root->child(g)->child(c);
            chip->firstChild()->firstChild()->setText(chip == wanted ? QStringLiteral("true") : QStringLiteral("false"));
        }
    return korvan::test::saveStateTree(tree, install.path(QStringLiteral("icselect.dat")))
        && korvan::test::saveStateTree(tree, install.path(QStringLiteral("icselectend.dat")));
}

inline bool setKeyInFile(const korvan::test::TestInstall& install, const QString& name, int type, const QString& key,
    const QString& value)
{
    Tree tree;
    if (!tree.load(install.path(QStringLiteral("icselect.dat"))))
        return false;
    TreeNode* chip = findChip(tree, name, type);
    if (!chip)
        return false;
    korvan::writeKey(chip, key, value);
    return korvan::test::saveStateTree(tree, install.path(QStringLiteral("icselect.dat")));
}

inline QString keyInFile(const korvan::test::TestInstall& install, const QString& file, const QString& name, int type,
    const QString& key)
{
    Tree tree;
    KORVAN_EXPECT(tree.load(install.path(file)));
    return korvan::keyValue(findChip(tree, name, type), key, QStringLiteral("<missing>"));
}

inline void writeStatus(const korvan::test::TestInstall& install, const QStringList& values)
{
    // A status tree written whole, as rigdesk finds it on the disk.
    korvan::Tree tree;
    korvan::TreeNode* root = tree.addTop(QStringLiteral("systemstatus"));
    for (int i = 0; i < values.size(); ++i)
        root->addChild(QStringLiteral("key%1").arg(i))->addChild(values.at(i));
    QVERIFY(korvan::test::saveStateTree(tree, install.path(QStringLiteral("systemstatus.dat"))));
}

inline QStringList statusValues(const korvan::test::TestInstall& install, const QString& file)
{
    korvan::StatusFile status;
    KORVAN_EXPECT(status.load(install.path(file)));
    QStringList out;
    for (int i = 0; i < korvan::StatusFile::KeyCount; ++i)
        out.append(status.value(i));
    return out;
}

inline void writeLines(const korvan::test::TestInstall& install, const QString& name, const QStringList& lines)
{
    QDir().mkpath(QFileInfo(install.path(name)).path());
    QVERIFY(korvan::writeTextLines(install.path(name), lines));
}

inline QStringList readLines(const korvan::test::TestInstall& install, const QString& name)
{
    QStringList lines;
    KORVAN_EXPECT(korvan::readTextLines(install.path(name), lines));
    return lines;
}

// The files of the touch-pad path of kp01 (chip type 40): the tool's
// default configuration naming the last saved configuration and the
// function number, the body object that configuration's save wrote, and
// the chip's mask option and option CAD files.
struct TouchPadFiles {
    static QString cfgWindowsPath() { return QStringLiteral("c:\\Program Files\\KORVAN ICE\\SAMPLES\\kp01\\keys.cfg"); }
    static QString objFile() { return QStringLiteral("SAMPLES/kp01/keys.obj"); }
    static QString optFile() { return QStringLiteral("SAMPLES/kp01/keys.opt"); }
    static QString maskFile() { return QStringLiteral("TOUCH PAD/KP01/kp01mask.hex"); }
    static QString optionCadFile() { return QStringLiteral("TOUCH PAD/KP01/kp01optioncad.txt"); }
    // The mask option file's second line before the patch: 16 data bytes,
    // the first seven the bytes kp01's options give (LVR enabled).
    static QString maskLine1() { return QStringLiteral(":100000000800030700000800000000AB000000002B"); }

    static void writeDefaultConfiguration(const korvan::test::TestInstall& install, const QString& file,
        const QString& cfgPath, const QString& functionNumber)
    {
        writeLines(install, file,
            {QStringLiteral("touch pad"), QStringLiteral("\tseries"), QStringLiteral("\t\tKP01 SERIES"),
                QStringLiteral("\t\t\tkp01"), QStringLiteral("\t\t\t\tbody select"), QStringLiteral("\t\t\t\t\ttrue"),
                QStringLiteral("\t\t\t\tbody available"), QStringLiteral("\t\t\t\t\ttrue"), QStringLiteral("\trecord"),
                QStringLiteral("\t\tlast cfg"),
                QStringLiteral("\t\t\t") + cfgPath, QStringLiteral("\t\tfunction number"),
                QStringLiteral("\t\t\t") + functionNumber});
    }

    // A whole body whose word sum is hex 1234 (with a carry out of 16 bits);
    // its first line, empty, holds no code.
    static void writeBody(const korvan::test::TestInstall& install)
    {
        writeLines(install, objFile(),
            {QString(),
                QStringLiteral("@0000  1000  0200  0034  FFFF  0001  0000  0000  0000"),
                QStringLiteral("@0008  0000  0000  0000  0000  0000  0000  0000  0000")});
    }

    static void writeChipFiles(const korvan::test::TestInstall& install)
    {
        writeLines(install, maskFile(),
            {QStringLiteral(":020000000240BC"), maskLine1(), QStringLiteral(":00000001FF")});
        writeLines(install, optionCadFile(), {QStringLiteral("OPTION4 1 LVR(2.0V~3.5V) enable"), QStringLiteral("OPTION END")});
    }

    static void writeAll(const korvan::test::TestInstall& install, const QString& functionNumber)
    {
        writeDefaultConfiguration(install, QStringLiteral("default.cfg"), cfgWindowsPath(), functionNumber);
        writeBody(install);
        writeChipFiles(install);
    }
};

// Processes of a built program started for this test's installation folder
// (the same program file and KORVAN_ICE_HOME).
inline QList<qint64> programProcesses(const QString& programPath, const QString& home)
{
    QList<qint64> out;
    const QString wantedExe = QFileInfo(programPath).canonicalFilePath();
    const QByteArray wantedHome = "KORVAN_ICE_HOME=" + QFile::encodeName(home);
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& e : entries) {
        bool ok = false;
        const qint64 pid = e.toLongLong(&ok);
        if (!ok)
            continue;
        if (QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath() != wantedExe)
            continue;
        QFile status(QStringLiteral("/proc/%1/stat").arg(pid));
        if (status.open(QIODevice::ReadOnly) && status.readAll().contains(") Z "))
            continue;  // a zombie has ended
        QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
        if (!environ.open(QIODevice::ReadOnly))
            continue;
        if (environ.readAll().split('\0').contains(wantedHome))
            out.append(pid);
    }
    return out;
}

// What a process is doing, as the system shows it: its program, its state
// and what it waits in, how long ago it started and how its time went since,
// with the machine's load beside.
inline QString processReport(qint64 pid)
{
    const auto read = [pid](const char* what) {
        QFile f(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(what)));
        return f.open(QIODevice::ReadOnly) ? f.read(4096) : QByteArray();
    };
    const QByteArray stat = read("stat");
    const qsizetype close = stat.lastIndexOf(')');
    const QByteArrayList fields = close < 0 ? QByteArrayList() : stat.mid(close + 1).simplified().split(' ');
    const double tick = double(::sysconf(_SC_CLK_TCK));
    QString age = QStringLiteral("?");
    QFile uptime(QStringLiteral("/proc/uptime"));
    if (fields.size() > 19 && uptime.open(QIODevice::ReadOnly)) {
        const double now = QString::fromLatin1(uptime.readAll().split(' ').value(0)).toDouble();
        age = QString::number(now - fields.at(19).toDouble() / tick, 'f', 1);
    }
    QString stack = QString::fromLatin1(read("stack")).trimmed();
    stack.replace(QLatin1Char('\n'), QStringLiteral(" < "));
    // How its time went: on a core, waiting for one (a starved process), or
    // neither (asleep); and its page faults (from disk: the major ones).
    const auto seconds = [&](int field) { return QString::number(fields.value(field).toDouble() / tick, 'f', 2); };
    const QByteArrayList sched = read("schedstat").simplified().split(' ');
    const auto schedSeconds = [&](int field) { return QString::number(sched.value(field).toDouble() / 1e9, 'f', 2); };
    // When it last came off a core (the scheduler's clock runs with the
    // monotonic one): a runnable process that has not run for long is one
    // the system starves; its ongoing wait is not yet in the sums above.
    QString lastRan = QStringLiteral("?");
    for (const QByteArray& line : read("sched").split('\n')) {
        if (line.startsWith("se.exec_start")) {
            timespec now{};
            ::clock_gettime(CLOCK_MONOTONIC, &now);
            const double nowMs = double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
            lastRan = QString::number((nowMs - line.mid(line.indexOf(':') + 1).trimmed().toDouble()) / 1e3, 'f', 2);
        }
    }
    QString switches;
    for (const QByteArray& line : read("status").split('\n'))
        if (line.contains("ctxt_switches"))
            switches += QLatin1Char(' ') + QString::fromLatin1(line.simplified());
    QFile load(QStringLiteral("/proc/loadavg"));
    QFile cpu(QStringLiteral("/proc/pressure/cpu"));
    const QString machine = QString::fromLatin1((load.open(QIODevice::ReadOnly) ? load.readAll() : QByteArray())
                                                + (cpu.open(QIODevice::ReadOnly) ? cpu.readAll() : QByteArray()))
                                .simplified();
    return QStringLiteral("program %1 (%2), state %3, waiting in %4, started %5 s ago, %6 threads, user %7 s, system "
                          "%8 s, on a core %9 s, waiting for a core %10 s, last on a core %11 s ago, faults %12 (%13 from "
                          "disk),%14; machine: load %15%16")
        .arg(QString::fromLocal8Bit(read("comm")).trimmed(),
            QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget(),
            QString::fromLatin1(fields.value(0)), QString::fromLatin1(read("wchan")), age,
            QString::fromLatin1(fields.value(17)), seconds(11), seconds(12), schedSeconds(0))
        .arg(schedSeconds(1), lastRan, QString::fromLatin1(fields.value(7)), QString::fromLatin1(fields.value(9)), switches,
            machine, stack.isEmpty() ? QString() : QStringLiteral(", kernel stack ") + stack);
}

// The process of the IDE that the programmer started: it is on the bus under
// the installation folder, the programmer's wait for it has ended, and it
// answers (its start-up is over: it comes to the front when asked). 0 when
// none came within the hang bound.
template <typename App>
inline qint64 ideProcess(App& app)
{
    QList<qint64> owners;
    bool waiting = false;
    bool raised = false;
    const QString ide = korvan::MessageBus::ideCaption();
    const bool came = korvan::test::waitUntil([&] {
        owners = korvan::MessageBus::owners(ide);
        waiting = app.windowwait.waiting();
        raised = owners.size() == 1 && !waiting && korvan::MessageBus::raise(ide);
        return raised;
    });
    if (!came) {
        // What the wait saw last, to tell a start that never came from one
        // that came and does not answer.
        QStringList pids;
        for (qint64 pid : owners)
            pids << QString::number(pid);
        // The IDE the programmer started last, and whether it still runs:
        // one that ended tells a failed start from one that hangs.
        const korvan::ProcessId started = app.state.programs.started(ide);
        qWarning("no IDE came: bus owners [%s], the programmer %s waiting for its window, raise %s, the IDE it "
                 "started (process %lld) %s",
            qPrintable(pids.join(QLatin1Char(' '))), waiting ? "still" : "no longer", raised ? "taken" : "not taken",
            static_cast<long long>(started.pid),
            qPrintable(started.isNull() ? QStringLiteral("none")
                    : started.alive()   ? QStringLiteral("runs: ") + processReport(started.pid)
                                        : QStringLiteral("has ended")));
    }
    return came && owners.size() == 1 ? owners.first() : 0;
}

// Ends the processes this test started, by their ids.
inline void endProcesses(const QList<qint64>& pids)
{
    for (qint64 pid : pids)
        ::kill(pid_t(pid), SIGTERM);
}

} // namespace rigtest
