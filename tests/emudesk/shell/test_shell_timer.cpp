// The system timer's polling, the close query's files and the worker stops,
// headless: a copy of the demo installation, a ManualClock that drives the
// ticks, a ScriptedPrompter and a view that records what the timer asks.
#include "emudesk/shell/exitpath.h"
#include "emudesk/shell/sourceedit.h"
#include "emudesk/shell/systemtimer.h"
#include "emudesk/state/workerstops.h"

#include "chipfixture.h"

#include "support/manualclock.h"
#include "support/scriptedprompter.h"
#include "shared/selectiontree.h"
#include "shared/statusfile.h"
#include "shared/textfile.h"
#include "support/oddfiles.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <thread>

#include <unistd.h>

using namespace emudesk;
using korvan::Prompter;
using korvan::ScriptedPrompter;

namespace {

struct RecordingView : SystemTimerView {
    bool focus = false;
    bool hexfocus = false;
    bool hexbutton = false;
    int closes = 0;
    QStringList texts;
    bool programEditorHasFocus() const override { return focus; }
    bool hexEditorHasFocus() const override { return hexfocus; }
    bool hexButtonVisible() const override { return hexbutton; }
    void setProgramText(const emudesk::EditorSource& source) override
    {
        texts.append(emudesk::programTextFromBytes(source.bytes));
    }
    int waitingSaves = 0;
    void runWaitingSave() override { ++waitingSaves; }
    void closeMainWindow() override { ++closes; }
    bool closeQueryRunning() const override { return false; }
};

// The place of the chip of a type in a selection tree.
QPair<int, int> placeOf(const korvan::Tree& tree, int type)
{
    const korvan::TreeNode* chip = test::chipOfType(tree, type);
    return chip ? qMakePair(chip->parent()->index(), chip->index()) : qMakePair(-1, -1);
}

void setFlag(korvan::TreeNode* chip, const QString& value)
{
    chip->firstChild()->firstChild()->setText(value);
}

struct Timer {
    korvan::test::TestInstall inst;
    ScriptedPrompter prompter;
    korvan::ManualClock clock;
    EmudeskState state;
    RecordingView view;
    SystemTimer timer{state, prompter, clock, view};

    // Started for the chip of the type: its place as start-up found it.
    explicit Timer(int type = 8)
    {
        korvan::Tree tree;
        KORVAN_EXPECT(tree.load(inst.path(QStringLiteral("icselect.dat"))));
        const auto place = placeOf(tree, type);
        state.selectedgroupindex = place.first;
        state.selectedchipindex = place.second;
    }
    // n ticks of 100 ms of clock time.
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i) {
            clock.advance(SystemTimer::kIntervalMs);
            timer.runDueTicks();
        }
    }
    // rigdesk's chip selection: the tree saved, then copied to
    // "icselectend.dat".
    void selectElsewhere(int deselectType, int selectType)
    {
        korvan::Tree tree;
        QVERIFY(tree.load(inst.path(QStringLiteral("icselect.dat"))));
        setFlag(test::chipOfType(tree, deselectType), QStringLiteral("false"));
        if (selectType >= 0)
            setFlag(test::chipOfType(tree, selectType), QStringLiteral("true"));
        QVERIFY(korvan::test::saveChipSelection(inst.home(), tree));
    }
    void writeStatusPort(const QString& port)
    {
        // rigdesk's save: the demo's status tree with key 3 as given.
        QVERIFY(korvan::test::writeStateFile(inst.path(QStringLiteral("systemstatus.dat")),
            "systemstatus\r\n\ticeopen\r\n\t\t1\r\n\treserve1\r\n\t\t0\r\n\treserve2\r\n\t\t0\r\n\tcomport\r\n\t\t"
                + port.toLatin1() + "\r\n\twidth\r\n\t\t600\r\n\ttop\r\n\t\t10\r\n\tleft\r\n\t\t10\r\n"));
    }
    // A program file the editor holds, with its stamp.
    QString loadProgram(const QByteArray& bytes)
    {
        QDir().mkpath(inst.path(QStringLiteral("work")));
        inst.write(QStringLiteral("work/prog.asm"), bytes);
        state.programfilepath = inst.path(QStringLiteral("work/prog.asm"));
        state.programfilestamp = korvan::fileStamp(state.programfilepath);
        state.programfileloaded = 1;
        return state.programfilepath;
    }
    // Another program writes the file (a later last-write time, whatever the
    // file system's resolution).
    void changeOnDisk(const QString& path, const QByteArray& bytes, int secondsLater)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.setFileTime(QDateTime::currentDateTime().addSecs(secondsLater), QFileDevice::FileModificationTime);
    }
    int questions() const { return prompter.count(QStringLiteral("box")); }
};

} // namespace

class SelectionPollTest : public QObject {
    Q_OBJECT
private slots:
    void walkFindsTheChipByPlace_data()
    {
        QTest::addColumn<QByteArray>("tree");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("chip");
        QTest::addColumn<bool>("deselected");
        const QByteArray two = "root\r\n\tg0\r\n\t\ta\r\n\t\t\tselect\r\n\t\t\t\ttrue\r\n"
                               "\tg1\r\n\t\tb\r\n\t\t\tselect\r\n\t\t\t\ttrue\r\n\t\tc\r\n\t\t\tselect\r\n\t\t\t\tfalse\r\n";
        QTest::newRow("deselected") << two << 1 << 1 << true;
        QTest::newRow("still selected") << two << 1 << 0 << false;
        QTest::newRow("chip past the end") << two << 1 << 2 << false;
        QTest::newRow("group past the end") << two << 2 << 0 << false;
        QTest::newRow("no chip at start-up") << two << -1 << -1 << false;
        QTest::newRow("empty copy") << QByteArray() << 0 << 0 << false;
        QTest::newRow("flag without value") << QByteArray("root\r\n\tg0\r\n\t\ta\r\n\t\t\tselect\r\n") << 0 << 0 << false;
        QTest::newRow("other text") << QByteArray("root\r\n\tg0\r\n\t\ta\r\n\t\t\tselect\r\n\t\t\t\tFALSE\r\n") << 0 << 0
                                    << false;
    }
    void walkFindsTheChipByPlace()
    {
        QFETCH(QByteArray, tree);
        QFETCH(int, group);
        QFETCH(int, chip);
        QFETCH(bool, deselected);
        korvan::Tree t;
        QVERIFY(t.fromBytes(tree));
        QCOMPARE(watchedChipDeselected(t, group, chip), deselected);
    }

    void closesTenTicksAfterANewSelection_data()
    {
        QTest::addColumn<int>("started");
        QTest::addColumn<int>("selected");
        QTest::newRow("kf02, group 5 chip 1") << 8 << 9;
        QTest::newRow("type 0") << 0 << 8;
        QTest::newRow("type 93") << 93 << 0;
    }
    void closesTenTicksAfterANewSelection()
    {
        QFETCH(int, started);
        QFETCH(int, selected);
        Timer t(started);
        if (started != 8) {
            QVERIFY(test::selectChip(t.inst, started));
            QVERIFY(korvan::test::writeStateFile(t.inst.path(QStringLiteral("icselectend.dat")),
                t.inst.read(QStringLiteral("icselect.dat"))));
        }
        QVERIFY(t.state.selectedgroupindex >= 0);
        // While the started chip stays selected nothing happens.
        t.ticks(25);
        QCOMPARE(t.view.closes, 0);
        QCOMPARE(t.state.systemtick, 5);
        // Another chip selected: the next second's poll closes.
        t.ticks(5);
        t.selectElsewhere(started, selected);
        t.ticks(9);
        QCOMPARE(t.view.closes, 0);
        QVERIFY(t.prompter.records.isEmpty());
        t.ticks(1);
        QCOMPARE(t.view.closes, 1);
        QCOMPARE(t.state.deselectclose, Byte(1));
        QVERIFY(!t.timer.enabled());
        QCOMPARE(t.inst.read(QStringLiteral("icselectcheck.dat")), t.inst.read(QStringLiteral("icselectend.dat")));
        // Disabled for good; the close told once, in a box.
        t.ticks(30);
        QCOMPARE(t.view.closes, 1);
        QCOMPARE(t.prompter.records.size(), 1);
        QCOMPARE(t.prompter.last()->caption, timertext::kDeselectedCaption);
    }

    // An idle IDE leaves the selection alone: while "icselectend.dat" keeps
    // its stamp and size it is neither copied nor read again; rigdesk's next
    // selection is copied within a second, and the close it brings is told
    // in a box (it went to standard error only).
    void anUnchangedSelectionIsNotCopiedAgain()
    {
        Timer t;
        t.ticks(10);
        const QString check = t.inst.path(QStringLiteral("icselectcheck.dat"));
        QCOMPARE(t.inst.read(QStringLiteral("icselectcheck.dat")), t.inst.read(QStringLiteral("icselectend.dat")));
        // A marker in the private copy: a copy made over it would show.
        const QByteArray marker = "KORVAN ICE\r\n\tmarker\r\n";
        QVERIFY(korvan::saveFileAtomic(check, marker));
        const QString stamp = korvan::fileStamp(check);
        t.ticks(100);
        QCOMPARE(t.inst.read(QStringLiteral("icselectcheck.dat")), marker);
        QCOMPARE(korvan::fileStamp(check), stamp);
        QCOMPARE(t.view.closes, 0);
        QVERIFY(t.prompter.records.isEmpty());

        t.selectElsewhere(8, 9);
        t.ticks(10);
        QCOMPARE(t.inst.read(QStringLiteral("icselectcheck.dat")), t.inst.read(QStringLiteral("icselectend.dat")));
        QCOMPARE(t.view.closes, 1);
        QCOMPARE(t.state.deselectclose, Byte(1));
        korvan::Tree now;
        QVERIFY(now.load(t.inst.path(QStringLiteral("icselectend.dat"))));
        QCOMPARE(t.prompter.texts(),
            QStringList{t.inst.path(QStringLiteral("icselectend.dat"))
                + QStringLiteral("\n no longer selects the chip emudesk was started for (kf02): the programmer selected "
                                 "%1.\n emudesk closes.\n")
                      .arg(test::chipOfType(now, 9)->text())});
        QCOMPARE(t.prompter.last()->icon, korvan::Prompter::Information);
        // A selection of no chip at all says so.
        QCOMPARE(timertext::deselected(QStringLiteral("/x/icselectend.dat"), QStringLiteral("kf02"), QString()),
            QStringLiteral("/x/icselectend.dat\n no longer selects the chip emudesk was started for (kf02): it "
                           "selects no chip.\n emudesk closes.\n"));
    }

    void reselectingTheSameChipKeepsItOpen()
    {
        Timer t;
        // A selection that keeps kf02 selected and selects another chip too
        // (its flag stays "true").
        korvan::Tree tree;
        QVERIFY(tree.load(t.inst.path(QStringLiteral("icselect.dat"))));
        setFlag(test::chipOfType(tree, 9), QStringLiteral("true"));
        QVERIFY(korvan::test::saveStateTree(tree, t.inst.path(QStringLiteral("icselectend.dat"))));
        t.ticks(40);
        QCOMPARE(t.view.closes, 0);
        QCOMPARE(t.state.deselectclose, Byte(0));
    }

    void noChipAtStartupNeverCloses()
    {
        Timer t;
        t.state.selectedgroupindex = -1;
        t.state.selectedchipindex = -1;
        t.selectElsewhere(8, -1);
        t.ticks(30);
        QCOMPARE(t.view.closes, 0);
    }

    // The selection's copy gone (rigdesk has not chosen a chip on this
    // folder yet, or the file was removed): told once, naming the file
    // rigdesk writes, not the IDE's private copy; then quiet, on the tree as
    // last taken, whatever becomes of the copy, until rigdesk writes the
    // file again.
    void aMissingSelectionIsToldOnce()
    {
        Timer t;
        t.ticks(10);
        QVERIFY(QFile::exists(t.inst.path(QStringLiteral("icselectcheck.dat"))));
        QVERIFY(QFile::remove(t.inst.path(QStringLiteral("icselectend.dat"))));
        t.ticks(50);
        QCOMPARE(t.prompter.texts(),
            QStringList{t.inst.path(QStringLiteral("icselectend.dat")) + QStringLiteral("\n file not found.\n please confirm.\n")});
        QCOMPARE(t.prompter.last()->caption, QStringLiteral("open file not found"));
        QVERIFY(QFile::remove(t.inst.path(QStringLiteral("icselectcheck.dat"))));
        t.ticks(50);
        QCOMPARE(t.prompter.records.size(), 1);
        QCOMPARE(t.view.closes, 0);
        // rigdesk's next selection is taken.
        t.selectElsewhere(8, 9);
        t.ticks(10);
        QCOMPARE(t.view.closes, 1);
        QCOMPARE(t.inst.read(QStringLiteral("icselectcheck.dat")), t.inst.read(QStringLiteral("icselectend.dat")));
        QCOMPARE(t.prompter.records.size(), 2);
        QCOMPARE(t.prompter.last()->caption, timertext::kDeselectedCaption);
    }

    // What is wrong with the selection rigdesk writes is told once, naming
    // that file and what is wrong, and judged before it is copied: the
    // private copy keeps the last good selection.
    void aBadSelectionIsToldOnceAndNotCopied_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("what");
        QTest::newRow("a loop of links") << QStringLiteral("loop") << QStringLiteral("open file not found")
                                         << QStringLiteral("\n ") + QString::fromLocal8Bit(std::strerror(ELOOP))
                + QStringLiteral(".\n please confirm.\n");
        QTest::newRow("larger than a selection tree") << QStringLiteral("large") << QStringLiteral("file not read")
                                                      << QStringLiteral("\n larger than 2097152 bytes: it is not a "
                                                                        "selection tree.\n please confirm.\n");
        QTest::newRow("nested too deep") << QStringLiteral("deep") << QStringLiteral("file not read")
                                         << QStringLiteral("\n nested more than 64 levels deep: it is not a tree "
                                                           "file.\n please confirm.\n");
        QTest::newRow("without the chip's place") << QStringLiteral("short") << QStringLiteral("file not read")
                                                  << QStringLiteral("\n holds no chip at the place of the chip emudesk "
                                                                    "was started for (series 6, chip 2): it is not the "
                                                                    "selection tree emudesk was started with.\n "
                                                                    "emudesk does not close on a new chip selection "
                                                                    "until rigdesk writes the file again.\n please "
                                                                    "confirm.\n");
    }
    void aBadSelectionIsToldOnceAndNotCopied()
    {
        QFETCH(QString, how);
        QFETCH(QString, caption);
        QFETCH(QString, what);
        Timer t;
        QCOMPARE(t.state.selectedgroupindex, 5);
        QCOMPARE(t.state.selectedchipindex, 1);
        t.ticks(10);
        const QString end = t.inst.path(QStringLiteral("icselectend.dat"));
        const QByteArray good = t.inst.read(QStringLiteral("icselectcheck.dat"));
        QVERIFY(QFile::remove(end));
        if (how == QLatin1String("loop")) {
            const QString other = t.inst.path(QStringLiteral("other.dat"));
            QVERIFY(QFile::link(other, end));
            QVERIFY(QFile::link(end, other));
        } else if (how == QLatin1String("large")) {
            // 70 MB, without a byte written: its size is looked at first.
            QFile f(end);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(70 * 1024 * 1024));
        } else if (how == QLatin1String("deep")) {
            QByteArray deep;
            for (int i = 0; i < 100; ++i)
                deep += QByteArray(i, '\t') + "n\r\n";
            QVERIFY(korvan::test::writeStateFile(end, deep));
        } else {
            QVERIFY(korvan::test::writeStateFile(end, "KORVAN ICE\r\n\tKF SERIES\r\n\t\tkf01\r\n\t\t\tselect\r\n\t\t\t\tfalse\r\n"));
        }
        t.ticks(100);
        QCOMPARE(t.prompter.texts(), QStringList{end + what});
        QCOMPARE(t.prompter.last()->caption, caption);
        QCOMPARE(t.inst.read(QStringLiteral("icselectcheck.dat")), good);
        QCOMPARE(t.view.closes, 0);
    }

    void ticksFollowTheClock()
    {
        Timer t;
        QCOMPARE(t.timer.runDueTicks(), 0);
        t.clock.advance(99);
        QCOMPARE(t.timer.runDueTicks(), 0);
        t.clock.advance(1001);
        QCOMPARE(t.timer.runDueTicks(), 11);
        QCOMPARE(t.state.systemtick, 1);
        QCOMPARE(t.state.secondpair, 1);
        // A long stall runs a bounded catch-up; the rest is skipped.
        t.clock.advance(60000);
        QCOMPARE(t.timer.runDueTicks(), SystemTimer::kMaxCatchUp);
        QCOMPARE(t.timer.runDueTicks(), 0);
        // Off: no ticks, and on again a fresh period starts.
        t.timer.setEnabled(false);
        t.clock.advance(500);
        QCOMPARE(t.timer.runDueTicks(), 0);
        t.timer.setEnabled(true);
        QCOMPARE(t.timer.runDueTicks(), 0);
        t.clock.advance(100);
        QCOMPARE(t.timer.runDueTicks(), 1);
    }
};

class StatusPollTest : public QObject {
    Q_OBJECT
private slots:
    void comPortFollowsKey3OfTheCopy()
    {
        Timer t;
        t.state.icelink.comport = 1;
        t.writeStatusPort(QStringLiteral("2"));
        t.ticks(19);
        QCOMPARE(t.state.icelink.comport, 1);
        t.ticks(1);
        QCOMPARE(t.state.icelink.comport, 2);
        QCOMPARE(t.inst.read(QStringLiteral("systemstatus2.dat")), t.inst.read(QStringLiteral("systemstatus.dat")));
        QCOMPARE(t.state.statustree.value(korvan::StatusFile::ComPort), QStringLiteral("2"));
        // The number as written: "3" is COM3.
        t.writeStatusPort(QStringLiteral("3"));
        t.ticks(20);
        QCOMPARE(t.state.icelink.comport, 3);
        t.writeStatusPort(QStringLiteral("1"));
        t.ticks(20);
        QCOMPARE(t.state.icelink.comport, 1);
        // A key 3 that is no number is no change, and is told once.
        QVERIFY(t.prompter.records.isEmpty());
        t.writeStatusPort(QStringLiteral("COM2"));
        t.ticks(100);
        QCOMPARE(t.state.icelink.comport, 1);
        QCOMPARE(t.state.statustree.value(korvan::StatusFile::ComPort), QStringLiteral("1"));
        QCOMPARE(t.prompter.texts(),
            QStringList{t.inst.path(QStringLiteral("systemstatus.dat"))
                + QStringLiteral("\n key \"3\" is not a number: \"COM2\"\n please confirm.\n")});
        QCOMPARE(t.inst.read(QStringLiteral("systemstatus2.dat")).contains("COM2"), false);
        t.writeStatusPort(QStringLiteral("2"));
        t.ticks(20);
        QCOMPARE(t.state.icelink.comport, 2);
        QCOMPARE(t.prompter.records.size(), 1);
    }

    // An idle IDE writes nothing: while neither the status file nor the
    // selection's copy changes, thirty seconds of the timer make not one
    // write call (each copy was a whole-file save with its sync, every two
    // seconds). A change of the status file is copied within two seconds,
    // and a copy that went is made again.
    void anIdleTimerWritesNothing()
    {
        Timer t;
        t.ticks(20);
        const QString copy = t.inst.path(QStringLiteral("systemstatus2.dat"));
        QCOMPARE(t.inst.read(QStringLiteral("systemstatus2.dat")), t.inst.read(QStringLiteral("systemstatus.dat")));
        const QString stamp = korvan::fileStamp(copy);
        const korvan::test::WriteCount before = korvan::test::writesSoFar();
        QVERIFY(before.bytes >= 0 && before.calls >= 0);
        t.ticks(300);
        const korvan::test::WriteCount after = korvan::test::writesSoFar();
        QCOMPARE(after.bytes - before.bytes, qint64(0));
        QCOMPARE(after.calls - before.calls, qint64(0));
        QCOMPARE(korvan::fileStamp(copy), stamp);
        QVERIFY(t.prompter.records.isEmpty());

        // rigdesk's port choice: the same size, at once after the last save.
        t.writeStatusPort(QStringLiteral("2"));
        t.ticks(20);
        QCOMPARE(t.inst.read(QStringLiteral("systemstatus2.dat")), t.inst.read(QStringLiteral("systemstatus.dat")));
        QCOMPARE(t.state.icelink.comport, 2);
        t.writeStatusPort(QStringLiteral("1"));
        t.ticks(20);
        QCOMPARE(t.state.icelink.comport, 1);
        QVERIFY(QFile::remove(copy));
        t.ticks(20);
        QCOMPARE(t.inst.read(QStringLiteral("systemstatus2.dat")), t.inst.read(QStringLiteral("systemstatus.dat")));
        QVERIFY(t.prompter.records.isEmpty());
    }

    // A selection that cannot be read as a tree is told once, naming the
    // file rigdesk writes, not every second, until the selection changes
    // again.
    void anUnreadableSelectionIsToldOnce()
    {
        Timer t;
        QByteArray deep;
        for (int i = 0; i < 100; ++i)
            deep += QByteArray(i, '\t') + "n\r\n";
        QVERIFY(korvan::test::writeStateFile(t.inst.path(QStringLiteral("icselectend.dat")), deep));
        t.ticks(50);
        QCOMPARE(t.prompter.records.size(), 1);
        QCOMPARE(t.prompter.last()->caption, QStringLiteral("file not read"));
        QCOMPARE(t.prompter.last()->text,
            t.inst.path(QStringLiteral("icselectend.dat"))
                + QStringLiteral("\n nested more than 64 levels deep: it is not a tree file.\n please confirm.\n"));
        QCOMPARE(t.view.closes, 0);
        t.selectElsewhere(8, 9);
        t.ticks(10);
        QCOMPARE(t.prompter.records.size(), 2);
        QCOMPARE(t.prompter.last()->caption, timertext::kDeselectedCaption);
        QCOMPARE(t.view.closes, 1);
    }

    // A state file rigdesk writes that the IDE cannot read (a named pipe, a
    // folder, no read right): one box naming that file and what it is, not
    // the IDE's private copy; then nothing, copy or no copy, until the file
    // changes. Made good again, it is read at its next poll.
    void aBadStateFileIsToldOnce_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("kind");
        for (const char* file : {"icselectend.dat", "systemstatus.dat"})
            for (const char* kind : {"named pipe", "folder", "unreadable"})
                QTest::addRow("%s, %s", file, kind) << QString::fromLatin1(file) << QString::fromLatin1(kind);
    }
    void aBadStateFileIsToldOnce()
    {
        QFETCH(QString, file);
        QFETCH(QString, kind);
        if (kind == QLatin1String("unreadable") && ::geteuid() == 0)
            QSKIP("the super-user reads a file without the read right");
        Timer t;
        t.ticks(20);
        const QString path = t.inst.path(file);
        const QByteArray good = t.inst.read(file);
        QVERIFY(QFile::remove(path));
        std::unique_ptr<korvan::test::FifoInPlace> fifo;
        QString what;
        QString caption = QStringLiteral("open file not found");
        if (kind == QLatin1String("named pipe")) {
            fifo = std::make_unique<korvan::test::FifoInPlace>(path);
            QVERIFY(fifo->made());
            what = QStringLiteral("\n is a named pipe (FIFO), not a regular file.\n please confirm.\n");
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
            what = QStringLiteral("\n is a folder, not a file.\n please confirm.\n");
        } else {
            t.inst.write(file, good);
            QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
            what = QStringLiteral("\n ") + QString::fromLocal8Bit(std::strerror(EACCES)) + QStringLiteral(".\n please confirm.\n");
            caption = QStringLiteral("file not read");
        }
        t.ticks(100);
        QCOMPARE(t.prompter.texts(), QStringList{path + what});
        QCOMPARE(t.prompter.last()->caption, caption);
        QVERIFY(!fifo || !fifo->fired());

        // Made good again.
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir(path).removeRecursively());
        else
            QVERIFY(QFile::remove(path));
        fifo.reset();
        t.inst.write(file, good);
        if (file == QLatin1String("systemstatus.dat")) {
            t.writeStatusPort(QStringLiteral("2"));
            t.ticks(20);
            QCOMPARE(t.state.icelink.comport, 2);
        } else {
            t.selectElsewhere(8, 9);
            t.ticks(10);
            QCOMPARE(t.view.closes, 1);
            QCOMPARE(t.prompter.last()->caption, timertext::kDeselectedCaption);
        }
        QCOMPARE(t.prompter.records.size(), file == QLatin1String("systemstatus.dat") ? 1 : 2);
    }

    // The status file gone: told once, naming it; then quiet, with the port
    // as last read, copy or no copy, until rigdesk writes it again.
    void aMissingStatusFileIsToldOnce()
    {
        Timer t;
        t.writeStatusPort(QStringLiteral("2"));
        t.ticks(20);
        QVERIFY(QFile::remove(t.inst.path(QStringLiteral("systemstatus.dat"))));
        t.ticks(100);
        QCOMPARE(t.prompter.texts(),
            QStringList{t.inst.path(QStringLiteral("systemstatus.dat")) + QStringLiteral("\n file not found.\n please confirm.\n")});
        QCOMPARE(t.state.icelink.comport, 2);
        QVERIFY(QFile::remove(t.inst.path(QStringLiteral("systemstatus2.dat"))));
        t.ticks(100);
        QCOMPARE(t.prompter.records.size(), 1);
        QCOMPARE(t.state.icelink.comport, 2);
        t.writeStatusPort(QStringLiteral("1"));
        t.ticks(20);
        QCOMPARE(t.state.icelink.comport, 1);
        QCOMPARE(t.prompter.records.size(), 1);
    }
};

class ChangeCheckTest : public QObject {
    Q_OBJECT
private slots:
    void oneQuestionPerChange()
    {
        Timer t;
        t.view.focus = true;
        const QString path = t.loadProgram("; one\r\n");
        t.ticks(10);
        QCOMPARE(t.questions(), 0);

        t.changeOnDisk(path, "; two\r\n", 10);
        t.ticks(5);
        QCOMPARE(t.questions(), 1);
        QCOMPARE(t.prompter.last()->caption, QStringLiteral("update file "));
        // The path, a blank, the question, and what each answer does.
        QCOMPARE(t.prompter.last()->text, timertext::programFileChanged(path));
        QVERIFY(t.prompter.last()->text.startsWith(path + QStringLiteral(" has been changed,do you need update file?\n")));
        QVERIFY(t.prompter.last()->text.contains(QStringLiteral("not saved is lost")));
        QCOMPARE(t.prompter.last()->buttons, Prompter::Yes | Prompter::No);
        // The empty script answers Yes: the file is loaded.
        QCOMPARE(t.prompter.last()->answer, QStringLiteral("Yes"));
        QCOMPARE(t.view.texts, QStringList{QStringLiteral("; two")});
        QCOMPARE(t.state.programfilestamp, korvan::fileStamp(path));
        t.ticks(30);
        QCOMPARE(t.questions(), 1);

        // No keeps the editor's text; the same change is not asked again, a
        // new one is.
        t.changeOnDisk(path, "; three\r\n", 20);
        t.prompter.answerButton(Prompter::No);
        t.ticks(5);
        QCOMPARE(t.questions(), 2);
        QCOMPARE(t.view.texts.size(), 1);
        t.ticks(30);
        QCOMPARE(t.questions(), 2);
        t.changeOnDisk(path, "; four\r\n", 30);
        t.ticks(5);
        QCOMPARE(t.questions(), 3);
        QCOMPARE(t.view.texts.last(), QStringLiteral("; four"));
    }

    void askedOnlyWhileTheEditorHasTheFocus()
    {
        Timer t;
        const QString path = t.loadProgram("a\r\n");
        t.changeOnDisk(path, "b\r\n", 10);
        t.ticks(30);
        QCOMPARE(t.questions(), 0);
        t.view.focus = true;
        t.ticks(5);
        QCOMPARE(t.questions(), 1);
        // The C-language mode watches the hex file instead.
        t.state.clanguagebuttontext = QStringLiteral("true");
        t.changeOnDisk(path, "c\r\n", 20);
        t.ticks(10);
        QCOMPARE(t.questions(), 1);
    }

    void deletedFileCountsAsAChange()
    {
        Timer t;
        t.view.focus = true;
        const QString path = t.loadProgram("a\r\n");
        QFile::remove(path);
        t.ticks(5);
        QCOMPARE(t.questions(), 2);
        QCOMPARE(t.prompter.records.at(0).caption, QStringLiteral("update file "));
        QCOMPARE(t.prompter.records.at(1).icon, Prompter::Critical);
        QVERIFY(t.view.texts.isEmpty());
        t.ticks(20);
        QCOMPARE(t.questions(), 2);
    }

    void hexFileInTheCLanguageMode()
    {
        Timer t;
        int reloads = 0;
        t.state.hooks.reloadhexfile = [&] { ++reloads; };
        t.state.clanguagebuttontext = QStringLiteral("true");
        QDir().mkpath(t.inst.path(QStringLiteral("work")));
        t.inst.write(QStringLiteral("work/prog.hex"), ":00000001FF\r\n");
        t.state.hexcodefileinctext = t.inst.path(QStringLiteral("work/prog.hex"));
        t.state.hexfilestamp = korvan::fileStamp(t.state.hexcodefileinctext);
        t.state.hexfileloaded = 1;
        t.view.focus = true; // the program editor does not count here
        t.changeOnDisk(t.state.hexcodefileinctext, ":00000001FF\r\n\r\n", 10);
        t.ticks(10);
        QCOMPARE(t.questions(), 0);
        t.view.hexfocus = true;
        t.ticks(5);
        QCOMPARE(t.questions(), 1);
        QCOMPARE(t.prompter.last()->text, timertext::hexFileChanged(t.state.hexcodefileinctext));
        QVERIFY(t.prompter.last()->text.startsWith(
            t.state.hexcodefileinctext + QStringLiteral(" has been changed,do you need update file?\n")));
        QCOMPARE(reloads, 1);
        t.prompter.answerButton(Prompter::No);
        t.changeOnDisk(t.state.hexcodefileinctext, ":00000001FF\r\n", 20);
        t.ticks(5);
        QCOMPARE(t.questions(), 2);
        QCOMPARE(reloads, 1);
    }
};

class FollowUpTest : public QObject {
    Q_OBJECT
private slots:
    void assemblerAndDownload_data()
    {
        QTest::addColumn<bool>("cmode");
        QTest::addColumn<bool>("starts");
        QTest::addColumn<int>("calls");
        QTest::addColumn<int>("after");
        QTest::newRow("download starts") << false << true << 1 << 3;
        QTest::newRow("download refuses once") << false << false << 1 << 0;
        QTest::newRow("C-language mode never downloads") << true << true << 0 << 0;
    }
    void assemblerAndDownload()
    {
        QFETCH(bool, cmode);
        QFETCH(bool, starts);
        QFETCH(int, calls);
        QFETCH(int, after);
        Timer t;
        t.view.hexbutton = cmode;
        int downloads = 0;
        t.state.hooks.menuobjdownloadClick = [&] {
            ++downloads;
            if (starts)
                t.state.assembleanddownload = 3;
        };
        t.state.assembleanddownload = 1;
        t.ticks(3);
        QCOMPARE(downloads, 0);
        t.state.assembleanddownload = 2;
        // The ROM build after the assembly runs first.
        t.state.romafterassembly = 1;
        t.ticks(3);
        QCOMPARE(downloads, 0);
        t.state.romafterassembly = 0;
        t.ticks(10);
        QCOMPARE(downloads, calls);
        QCOMPARE(t.state.assembleanddownload.load(), after);
    }

    void userWatchRefreshEverySevenTicks()
    {
        Timer t;
        int refreshes = 0;
        t.state.hooks.userwatchrefresh = [&] { ++refreshes; };
        t.ticks(20);
        QCOMPARE(refreshes, 0);
        t.state.userwatchrunning = 1;
        t.ticks(6);
        QCOMPARE(refreshes, 0);
        t.ticks(1);
        QCOMPARE(refreshes, 1);
        t.ticks(14);
        QCOMPARE(refreshes, 3);
        t.state.userwatchrunning = 0;
        t.ticks(20);
        QCOMPARE(refreshes, 3);
    }
};

class WorkerStopsTest : public QObject {
    Q_OBJECT
private slots:
    void stopsCooperativelyWithABound()
    {
        WorkerStops stops;
        std::atomic<bool> stopA{false}, stopB{false}, runningA{true}, runningB{true};
        std::thread a([&] {
            while (!stopA)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            runningA = false;
        });
        // B never looks at its flag until the test lets it.
        std::atomic<bool> release{false};
        std::thread b([&] {
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            runningB = false;
        });
        stops.add(QStringLiteral("a"), [&] { return runningA.load(); }, [&] { stopA = true; });
        const auto idB = stops.add(QStringLiteral("b"), [&] { return runningB.load(); }, [&] { stopB = true; });
        int idle = 0;
        stops.add(QStringLiteral("idle"), [] { return false; }, [&] { ++idle; });
        QCOMPARE(stops.running(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));

        QCOMPARE(stops.stopAll(100), QStringList{QStringLiteral("b")});
        QVERIFY(!runningA);
        QVERIFY(stopB);
        QCOMPARE(idle, 0);
        release = true;
        a.join();
        b.join();
        stops.remove(idB);
        QVERIFY(stops.stopAll(0).isEmpty());
    }
};

KORVAN_TEST_MAIN(SelectionPollTest, StatusPollTest, ChangeCheckTest, FollowUpTest, WorkerStopsTest)
#include "test_shell_timer.moc"
