// The Function Test read against the simulated board: the read frame, the
// hex rows and label of one block, the bytes the Test Panel takes and the
// matrix it draws from them, the continuous read until its stop, a silent
// board that ends either read by its bound, and the oversized reply that
// ends the read at once.
#include "emudesk/debugwin/functiontest.h"
#include "support/recordingiceerrorsink.h"
#include "link/icetick.h"
#include "link/portlink.h"
#include "link/waitbound.h"
#include "support/manualclock.h"
#include "support/programclock.h"
#include "support/testinstall.h"
#include "support/testmain.h"
#include "tools/boardsim/boardmodel.h"
#include "support/boardports.h"
#include "support/transferends.h"

#include <QtTest>

#include <atomic>
#include <mutex>
#include <thread>

using namespace korvan::link;
using namespace emudesk;
using boardsim::BoardMode;
using boardsim::Faults;
using boardsim::Space;

namespace {

struct Rig {
    explicit Rig(korvan::Clock* use = nullptr) : link(&errors, use ? *use : clock), ticks(use ? *use : clock) {}
    korvan::ManualClock clock;
    boardsim::InProcessBoards boards{BoardMode::Normal};
    RecordingIceErrorSink errors;
    IceLink link;
    IceTicks ticks;
    FunctionTestState state;
    TestPanelModel panel;
};

QByteArray pattern()
{
    QByteArray block;
    for (int i = 0; i < 256; ++i)
        block.append(char(i ^ 0x5A));
    return block;
}

// What the read showed, collected from the read thread.
struct Shown {
    std::mutex mutex;
    QStringList rows;
    QString label;
    QList<int> progress;
    QStringList finished;
    QStringList told;
    int clears = 0;
    bool ended = false;
    FunctionReadView view()
    {
        FunctionReadView v;
        v.progress = [this](int p) { std::lock_guard<std::mutex> l(mutex); progress.append(p); };
        v.clearRows = [this] { std::lock_guard<std::mutex> l(mutex); rows.clear(); ++clears; };
        v.addRow = [this](const QString& r) { std::lock_guard<std::mutex> l(mutex); rows.append(r); };
        v.label = [this](const QString& t) { std::lock_guard<std::mutex> l(mutex); label = t; };
        v.finished = [this](const QStringList& r) {
            std::lock_guard<std::mutex> l(mutex);
            finished = r;
            ended = true;
        };
        v.tell = [this](const QString& t) { std::lock_guard<std::mutex> l(mutex); told.append(t); };
        return v;
    }
    int lastProgress()
    {
        std::lock_guard<std::mutex> l(mutex);
        return progress.isEmpty() ? -1 : progress.last();
    }
};

using How = korvan::test::TransferHow;

} // namespace

class TestFunctionTest : public QObject {
    Q_OBJECT
private slots:
    void frameAndRows()
    {
        QCOMPARE(functionreadframe(0).toHex(' '), QByteArray("50 00 00 10 01 31"));
        QCOMPARE(functionreadframe(1).toHex(' '), QByteArray("50 00 10 10 01 31"));
        const FunctionRows rows = functionrows(pattern(), 0);
        QCOMPARE(rows.rows.size(), 16);
        QCOMPARE(rows.rows[0], QStringLiteral("00 5A 5B 58 59 5E 5F 5C 5D 52 53 50 51 56 57 54 55 "));
        QVERIFY(rows.rows[1].startsWith(QLatin1String("10 4A ")));
        QVERIFY(rows.rows[15].startsWith(QLatin1String("F0 AA ")));
        QCOMPARE(rows.label, QStringLiteral("100H"));
        // A short reply: the missing positions read XX.
        const FunctionRows part = functionrows(pattern().left(20), 0);
        QCOMPARE(part.rows[1], QStringLiteral("10 4A 4B 48 49 XX XX XX XX XX XX XX XX XX XX XX XX "));
    }

    void ticks_data()
    {
        QTest::addColumn<int>("speed");
        QTest::addColumn<QList<int>>("counters");
        QTest::newRow("speed 0") << 0 << QList<int>{1, 1, 1};
        QTest::newRow("speed 3") << 3 << QList<int>{2, 1, 2};
    }
    void ticks()
    {
        QFETCH(int, speed);
        QFETCH(QList<int>, counters);
        FunctionTestState s;
        s.displaycounter = 1;
        s.displayspeed = speed;
        QList<int> seen;
        for (int i = 0; i < counters.size(); ++i) {
            s.tick();
            seen.append(s.displaycounter.load());
        }
        QCOMPARE(seen, counters);
        s.readtimeoutticks = 0xFFFE;
        s.tick();
        QCOMPARE(s.readtimeoutticks.load(), 0);
    }

    void panelMatrix()
    {
        TestPanelModel panel;
        // Before any draw every cell is 1.
        QCOMPARE(panel.cell(0, 0), 1);
        QCOMPARE(panel.cell(39, 19), 1);
        panel.drawtestpanel();
        for (int c : {0, 2, 38})
            QCOMPARE(panel.cell(c, 5), 0);
        for (int c : {1, 3, 39})
            QCOMPARE(panel.cell(c, 5), 1);
        // Bytes 128 .. 227 of a block; five bytes a row, bit 7 first.
        QByteArray block(256, '\0');
        block[128] = char(0x80);
        block[132] = char(0x01);
        block[133] = char(0xC0);
        block[227] = char(0x01);
        block[228] = char(0xFF); // past the panel's bytes
        panel.setBytesFromBlock(block);
        panel.drawtestpanel();
        QCOMPARE(panel.cell(0, 0), 1);
        QCOMPARE(panel.cell(1, 0), 0);
        QCOMPARE(panel.cell(39, 0), 1);
        QCOMPARE(panel.cell(0, 1), 1);
        QCOMPARE(panel.cell(1, 1), 1);
        QCOMPARE(panel.cell(39, 19), 1);
        QCOMPARE(panel.cell(38, 19), 0);
    }

    void singleReadFromBoard()
    {
        Rig rig;
        rig.boards.board(1).poke(Space::Data, 0, pattern());
        rig.link.ensureiceport();
        rig.state.oncestop = 0;
        rig.state.displaycounter = 1;
        Shown shown;
        functionupread(rig.link, rig.ticks, rig.state, rig.panel, shown.view(), {});
        QVERIFY(shown.ended);
        QCOMPARE(shown.rows, functionrows(pattern(), 0).rows);
        QCOMPARE(shown.finished, shown.rows);
        QCOMPARE(shown.label, QStringLiteral("100H"));
        QCOMPARE(shown.progress.first(), 5);
        QCOMPARE(shown.progress.last(), 100);
        QCOMPARE(rig.state.oncestop.load(), 1);
        QVERIFY(!rig.link.com1connected());
        QCOMPARE(rig.panel.bytes()[0], int(quint8(pattern()[128])));
        QCOMPARE(rig.panel.bytes()[99], int(quint8(pattern()[227])));
    }

    void continuousReadUntilStop()
    {
        Rig rig;
        rig.boards.board(1).poke(Space::Data, 0, pattern());
        rig.link.ensureiceport();
        rig.state.continuousstop = 0;
        rig.state.displaycounter = 1;
        Shown shown;
        std::atomic<bool> done{false};
        std::thread reader([&] {
            functionupread(rig.link, rig.ticks, rig.state, rig.panel, shown.view(), {});
            done = true;
        });
        // Several passes, each refreshing the rows (displaycounter stays 1).
        QVERIFY(QTest::qWaitFor([&] { std::lock_guard<std::mutex> l(shown.mutex); return shown.clears >= 4; }, korvan::test::kHangBoundMs));
        rig.state.continuousstop = 1;
        reader.join();
        QVERIFY(done.load());
        QCOMPARE(shown.finished, functionrows(pattern(), 0).rows);
        QVERIFY(!rig.link.com1connected());
    }

    // The single read against the one end of a transfer: the bar full only
    // after a whole read, one message naming the command after a lost port,
    // a short reply, a silent board (within the read's bound, the process
    // asleep meanwhile) or an oversized reply, none after a Stop; the port
    // closed and the end reached every time.
    void singleReadEnds_data()
    {
        korvan::test::addtransferrows({QStringLiteral("Run Once")},
            [](const QString&) { return korvan::test::TransferFacts{1, true, true}; });
    }
    void singleReadEnds()
    {
        QFETCH(How, how);
        // Timed on the program's own clock; until the Stop time stands
        // still, so the read's bound does not pass first.
        korvan::test::ProgramClock clock;
        const bool silent = korvan::test::silent(how);
        Rig rig(&clock);
        if (how == How::StopSilent)
            clock.setFrozen(true);
        rig.boards.board(1).poke(Space::Data, 0, pattern());
        int lostAt = 0;
        rig.boards.board(1).setFaults(korvan::test::transferfaults(how, 1, &lostAt));
        rig.link.ensureiceport();
        rig.state.oncestop = 0;
        rig.state.displaycounter = 1;
        Shown shown;
        const korvan::test::CpuWatch watch;
        const qint64 started = clock.nowMs();
        std::thread reader([&] { functionupread(rig.link, rig.ticks, rig.state, rig.panel, shown.view(), {}); });
        if (how == How::StopSilent) {
            // Until its bound the single read waits for its answer, or the Stop.
            QVERIFY(korvan::test::waitUntil([&] { return !rig.boards.board(1).frames().isEmpty(); }));
            rig.state.oncestop = 1;
            rig.state.continuousstop = 1;
            clock.setFrozen(false);
        }
        reader.join();
        if (silent)
            korvan::test::checkidlewait(clock.nowMs() - started, WaitBound::reply(functionreadframe(0)).ticks() * 10, 100,
                watch.share());
        QVERIFY(shown.ended);
        QVERIFY(!rig.link.com1connected());
        QCOMPARE(rig.state.oncestop.load(), 1);
        if (how == How::Completed)
            QCOMPARE(shown.lastProgress(), 100);
        else
            QVERIFY2(shown.lastProgress() < 100, qPrintable(QString::number(shown.lastProgress())));
        korvan::test::checkendmessages(how, shown.told, QStringLiteral("Run Once"));
        if (how == How::Short)
            QVERIFY2(shown.told.first().startsWith(QStringLiteral("Run Once: ")), qPrintable(shown.told.first()));
    }

    // The continuous read ends by its Stop: no message and no full bar; a
    // lost port ends it at once with its message, a board that falls
    // silent by the read's bound with its own.
    void continuousReadEnds_data()
    {
        QTest::addColumn<How>("how");
        QTest::newRow("stop") << How::StopSilent;
        QTest::newRow("lost") << How::LostFirst;
        QTest::newRow("silent") << How::SilentMiddle;
    }
    void continuousReadEnds()
    {
        QFETCH(How, how);
        Rig rig;
        rig.boards.board(1).poke(Space::Data, 0, pattern());
        Faults f;
        if (how == How::LostFirst)
            f.dieAfter = 2;
        else if (how == How::SilentMiddle)
            f.silentAfter = 2;
        rig.boards.board(1).setFaults(f);
        rig.link.ensureiceport();
        rig.state.continuousstop = 0;
        rig.state.displaycounter = 1;
        Shown shown;
        std::thread reader([&] { functionupread(rig.link, rig.ticks, rig.state, rig.panel, shown.view(), {}); });
        if (how == How::StopSilent) {
            QVERIFY(QTest::qWaitFor([&] { std::lock_guard<std::mutex> l(shown.mutex); return shown.clears >= 3; },
                korvan::test::kHangBoundMs));
            rig.state.continuousstop = 1;
        }
        reader.join();
        QVERIFY(shown.ended);
        QVERIFY(!rig.link.com1connected());
        QVERIFY2(shown.lastProgress() < 100, qPrintable(QString::number(shown.lastProgress())));
        korvan::test::checkendmessages(how, shown.told, QStringLiteral("Run Continuously"));
        if (how == How::StopSilent)
            QCOMPARE(shown.finished, functionrows(pattern(), 0).rows);
    }

    void oversizedReplyEndsAtOnce()
    {
        Rig rig;
        Faults f;
        f.oversizedReply = 0x10000;
        rig.boards.board(1).setFaults(f);
        rig.link.ensureiceport();
        rig.state.oncestop = 0;
        Shown shown;
        functionupread(rig.link, rig.ticks, rig.state, rig.panel, shown.view(), {});
        // Through the one end: nothing shown as read, the port closed, the
        // read's stop flag back, one message.
        QVERIFY(shown.ended);
        QVERIFY(shown.rows.isEmpty());
        QVERIFY(!rig.link.com1connected());
        QCOMPARE(rig.state.oncestop.load(), 1);
        korvan::test::checkendmessages(How::Oversized, shown.told, QStringLiteral("Run Once"));
    }
};

KORVAN_TEST_MAIN(TestFunctionTest)
#include "test_debugwin_functiontest.moc"
