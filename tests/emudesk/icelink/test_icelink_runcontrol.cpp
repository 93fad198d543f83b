// Run control's reads and sequences against the simulated board in this
// process: the debug-area and memory reads with their dumps and images, the
// starters' waits, the read-back members' limits, the step form, Reset's
// outcomes and the lock tables. Time is ProgramClock (each thread's bound
// counts its own sleeps; tick limits pass at a tenth of real time), except
// where a read must hang until it is stopped.
#include "link/frames.h"
#include "emudesk/icelink/icecontrols.h"
#include "link/icetexts.h"
#include "emudesk/icelink/readbacktexts.h"
#include "emudesk/icelink/runcontrol.h"
#include "shared/textfile.h"
#include "support/heldrunflags.h"
#include "support/manualclock.h"
#include "support/programclock.h"
#include "support/recordingiceerrorsink.h"
#include "support/recordingiceview.h"
#include "support/testmain.h"
#include "tools/boardsim/boardmodel.h"
#include "support/boardports.h"
#include "support/testinstall.h"

#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <optional>
#include <thread>

using namespace korvan::link;
using namespace emudesk;
using emudesk::test::HeldRunFlags;
using boardsim::BoardMode;
using boardsim::BoardModel;
using boardsim::Faults;
using boardsim::Space;

Q_DECLARE_METATYPE(emudesk::StopMember)
Q_DECLARE_METATYPE(emudesk::CStepTest)

namespace {

QByteArray hexBytes(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

QByteArray pattern(int size, int seed)
{
    QByteArray b(size, 0);
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 7 + seed) & 0xFF);
    return b;
}

// A clock whose time never moves: tick limits never pass, so a read that
// gets no answer waits in its handshake until it is stopped.
class FrozenClock : public korvan::Clock {
public:
    qint64 nowMs() const override { return 0; }
    void sleepMs(int) override { std::this_thread::sleep_for(std::chrono::microseconds(200)); }
};

struct Rig {
    explicit Rig(BoardMode mode = BoardMode::Normal, korvan::Clock* clockOverride = nullptr)
        : boards(mode), board(boards.shared(1)), rc(clockOverride ? *clockOverride : clock, flags.view(), view, errors)
    {
    }
    ~Rig() { rc.shutdown(); }

    IceContext ctx() { return rc.context(); }
    UiChanges changes() const { return view.changes(); }
    // Starts the target: a Go frame through a port of its own.
    void runTarget()
    {
        std::unique_ptr<SerialPort> port = createPort(1);
        QCOMPARE(port->open(), SerialPort::OpenResult::Opened);
        const QByteArray go = runpacket(runop::go);
        QCOMPARE(port->write(go), qint64(go.size()));
        port->close();
        QVERIFY(board->targetRunning());
        board->clearTranscript();
    }
    bool idle() { return rc.workers().waitidle(korvan::test::kHangBoundMs); }
    // The hold of the command a read belongs to: its giveback closes the
    // port.
    LineHold hold(const QString& command = QStringLiteral("Step")) { return rc.line().take(command); }

    korvan::test::ProgramClock clock;
    boardsim::InProcessBoards boards;
    std::shared_ptr<BoardModel> board;
    RecordingIceErrorSink errors;
    RecordingIceView view;
    HeldRunFlags flags;
    RunControl rc;
};

// The lines a control shows after the recorded changes.
QStringList linesOf(const UiChanges& changes, const QString& window, const QString& control)
{
    QStringList out;
    for (const UiChange& c : changes) {
        if (c.window != window || c.control != control)
            continue;
        if (c.kind == UiChange::Lines)
            out = c.lines;
        else if (c.kind == UiChange::AppendLines)
            out += c.lines;
    }
    return out;
}

QString textOf(const UiChanges& changes, const QString& window, const QString& control)
{
    QString out;
    for (const UiChange& c : changes)
        if (c.window == window && c.control == control && c.kind == UiChange::Text)
            out = c.text;
    return out;
}

std::optional<bool> enabledOf(const UiChanges& changes, const QString& window, const QString& control)
{
    std::optional<bool> out;
    for (const UiChange& c : changes)
        if (c.window == window && c.control == control && c.kind == UiChange::Enabled)
            out = c.flag;
    return out;
}

int calls(const UiChanges& changes, UiCall call)
{
    int n = 0;
    for (const UiChange& c : changes)
        n += c.kind == UiChange::Call && c.call == call ? 1 : 0;
    return n;
}

QStringList hexFrames(const BoardModel& board)
{
    QStringList out;
    for (const QByteArray& f : board.frames())
        out.append(BoardModel::hex(f));
    return out;
}

} // namespace

class ReadTest : public QObject {
    Q_OBJECT
private slots:
    void dumpText()
    {
        std::vector<int> bytes(32);
        for (int i = 0; i < 32; ++i)
            bytes[std::size_t(i)] = i == 3 ? 0x0A : i;
        bytes[20] = -1; // did not arrive
        const QStringList lines = dumplines(bytes, QStringLiteral("00 "), 0);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], QStringLiteral("00 00 01 02 0A 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F "));
        QCOMPARE(lines[1], QStringLiteral("10 10 11 12 13 -- 15 16 17 18 19 1A 1B 1C 1D 1E 1F "));
        QCOMPARE(dumplines(std::vector<int>(64, 0xFF), QStringLiteral("7010 "), 0x7010).last().left(5),
            QStringLiteral("7040 "));
        QCOMPARE(dumplabel(0x7010), QStringLiteral("7010H"));
        QCOMPARE(dumplabel(0x400), QStringLiteral("400H"));
        QCOMPARE(dumplabel(2048), QStringLiteral("800H"));
    }

    void memoryBlocks_data()
    {
        QTest::addColumn<int>("chiptype");
        QTest::addColumn<int>("blocks");
        for (int t : {0, 3, 8, 80, 93})
            QTest::addRow("type %d", t) << t << 1;
        for (int t : {9, 16, 21, 28, 64})
            QTest::addRow("type %d", t) << t << 3;
        for (int t : {10, 14})
            QTest::addRow("type %d", t) << t << 8;
        for (int t : {15, 24, 52, 79, 81, 86, 92})
            QTest::addRow("type %d", t) << t << 2;
        for (int t : {25, 26, 29})
            QTest::addRow("type %d", t) << t << 4;
    }
    void memoryBlocks()
    {
        QFETCH(int, chiptype);
        QFETCH(int, blocks);
        QCOMPARE(memoryblocks(chiptype), blocks);
    }

    // The debug block and the register area of each body kind: frames,
    // images (with the nibble rules), list lines and labels, end steps.
    void debugArea_data()
    {
        QTest::addColumn<bool>("body1");
        QTest::addColumn<bool>("risc8");
        QTest::addColumn<bool>("fsrfalse");
        QTest::addColumn<QString>("registerFrame");
        QTest::addColumn<int>("count");
        QTest::addRow("8-bit table body") << true << false << true << "68 10 70 50 00 31" << 64;
        QTest::addRow("4-bit, fsrseries false") << false << false << true << "E8 00 00 10 04 31" << 1024;
        QTest::addRow("4-bit, fsrseries true") << false << false << false << "E8 00 00 10 04 31" << 1024;
        QTest::addRow("8-bit RISC") << false << true << true << "E8 00 00 10 04 31" << 1024;
    }
    void debugArea()
    {
        QFETCH(bool, body1);
        QFETCH(bool, risc8);
        QFETCH(bool, fsrfalse);
        QFETCH(QString, registerFrame);
        QFETCH(int, count);
        Rig rig;
        QByteArray block = pattern(16, 0x30);
        block[15] = char(0xFF);
        rig.board->poke(Space::Debug, 0x7000, block);
        const QByteArray area = pattern(count, 0x5B);
        rig.board->poke(body1 ? Space::Debug : Space::Register, body1 ? 0x7010 : 0, area);

        IceContext ctx = rig.ctx();
        DebugReadSettings s{body1, risc8, fsrfalse};
        ReadStartResult r;
        {
            const LineHold h = rig.hold();
            r = startdebugread(ctx, s);
        }
        QCOMPARE(r.start, ReadStart::Started);
        QCOMPARE(r.end, ReadEnd::Ended);
        QCOMPARE(hexFrames(*rig.board), QStringList({"70 00 70 20 00 31", registerFrame}));

        // Byte 15 of the debug block keeps its two low bits.
        const auto debug = rig.rc.images().debugstateblock();
        QCOMPARE(debug[15], 3);
        QCOMPARE(debug[10], quint8(block[10]));
        const bool fourBit = !body1 && !risc8;
        const std::vector<int> regs = rig.rc.images().registerimage();
        for (int i : {0, 1, 17, count - 1}) {
            const int b = quint8(area[i]);
            QCOMPARE(regs[std::size_t(i)], fourBit && fsrfalse ? (b & 0x0F) : b);
        }

        const QStringList lines = linesOf(rig.changes(), icewin::preaddebug, QStringLiteral("debugreadeditbox"));
        QCOMPARE(lines.size(), 1 + count / 16);
        QCOMPARE(lines[0].left(5), QStringLiteral("7000 "));
        QVERIFY(lines[0].endsWith(QStringLiteral(" 03 ")));
        // The list shows low nibbles for a 4-bit body whatever is stored.
        const int b1 = quint8(area[1]);
        const QString second = QStringLiteral("%1 ").arg(fourBit ? (b1 & 0x0F) : b1, 2, 16, QLatin1Char('0')).toUpper();
        QCOMPARE(lines[1].mid(body1 ? 8 : 6, 3), second);
        QCOMPARE(lines[1].left(body1 ? 5 : 3), body1 ? QStringLiteral("7010 ") : QStringLiteral("00 "));
        QCOMPARE(lines.last().left(body1 ? 5 : 4), body1 ? QStringLiteral("7040 ") : QStringLiteral("3F0 "));
        QCOMPARE(textOf(rig.changes(), icewin::preaddebug, QStringLiteral("readdebuguplabel")),
            body1 ? QStringLiteral("7050H") : QStringLiteral("400H"));

        // End steps: commands back, stop flag set, port closed (the line
        // given back), no timer left on.
        QCOMPARE(enabledOf(rig.changes(), icewin::preaddebug, QStringLiteral("uploaddebugdatabutton")), true);
        QCOMPARE(rig.rc.readback().debugreadended.load(), 1);
        QCOMPARE(rig.rc.readback().debugreadstop.load(), 1);
        QVERIFY(!rig.board->hostConnected());
        QVERIFY(!rig.rc.ticks().timerOn());
    }

    // A short reply shows the bytes that came and "--" for the rest (the
    // image holds them as not read, -1, not what an earlier read left); an
    // oversized one is purged and the read ends without data, through its
    // end steps.
    void shortAndOversizedReplies()
    {
        {
            Rig rig;
            rig.rc.images().setDebugstateblock({9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 3});
            rig.rc.images().setMemory(0, std::vector<int>(512, 0xAA));
            rig.board->poke(Space::Debug, 0x7000, hexBytes("01 02 03 04 05"));
            rig.board->poke(Space::Data, 0, pattern(256, 1));
            Faults f;
            f.shortReply = 5;
            rig.board->setFaults(f);
            IceContext ctx = rig.ctx();
            QCOMPARE(startdebugread(ctx, DebugReadSettings{}).outcome.end(), TransferEnd::Short);
            const QStringList lines = linesOf(rig.changes(), icewin::preaddebug, QStringLiteral("debugreadeditbox"));
            QCOMPARE(lines[0], QStringLiteral("7000 01 02 03 04 05 -- -- -- -- -- -- -- -- -- -- -- "));
            // The short block ends the read: the register area is not asked for.
            QCOMPARE(lines.size(), 1);
            QCOMPARE(hexFrames(*rig.board), QStringList({"70 00 70 20 00 31"}));
            const auto debug = rig.rc.images().debugstateblock();
            QCOMPARE(debug[4], 5);
            QCOMPARE(debug[5], -1);
            QCOMPARE(debug[15], -1);

            QCOMPARE(startmemoryupload(ctx, 3).outcome.end(), TransferEnd::Short);
            const std::vector<int> mem = rig.rc.images().memoryimage();
            QCOMPARE(mem[4], quint8(pattern(256, 1)[4]));
            QCOMPARE(mem[5], -1);
            QCOMPARE(mem[255], -1);
            QCOMPARE(mem[256], 0xAA); // beyond the chip's range: untouched
            const QStringList memLines = linesOf(rig.changes(), icewin::preadmemory, QStringLiteral("memoryreadeditbox"));
            QCOMPARE(memLines.size(), 16);
            QVERIFY(memLines[0].endsWith(QStringLiteral("-- -- ")));
        }
        {
            Rig rig;
            rig.rc.images().setDebugstateblock({7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 3});
            Faults f;
            f.oversizedReply = receivecap::debugArea;
            rig.board->setFaults(f);
            IceContext ctx = rig.ctx();
            // The sequence's read ends through its end steps (commands
            // back; the port closes with its command's line) and leaves the
            // telling to the sequence.
            ReadStartResult r;
            {
                const LineHold h = rig.hold();
                r = startdebugread(ctx, DebugReadSettings{});
            }
            QCOMPARE(r.end, ReadEnd::Failed);
            QCOMPARE(r.outcome.end(), TransferEnd::Oversized);
            QCOMPARE(hexFrames(*rig.board), QStringList({"70 00 70 20 00 31"}));
            QVERIFY(linesOf(rig.changes(), icewin::preaddebug, QStringLiteral("debugreadeditbox")).isEmpty());
            QCOMPARE(rig.rc.images().debugstate(0), 7);
            QCOMPARE(rig.rc.readback().debugreadended.load(), 1);
            QCOMPARE(rig.rc.readback().debugreadstop.load(), 1);
            QVERIFY(!rig.board->hostConnected());
            QVERIFY(rig.errors.entries().isEmpty());

            // The window's read tells it, once, in its command's words.
            f.oversizedReply = 65536;
            rig.board->setFaults(f);
            {
                const LineHold h = rig.hold(QStringLiteral("Upload Memory Data"));
                QCOMPARE(startmemoryupload(ctx, 3).end, ReadEnd::Failed);
            }
            QCOMPARE(rig.rc.readback().memoryreadended.load(), 1);
            QVERIFY(!rig.board->hostConnected());
            QCOMPARE(rig.errors.entries().size(), 1);
            QVERIFY2(rig.errors.entries().first().startsWith(QStringLiteral("Upload Memory Data: the board sent ")),
                qPrintable(rig.errors.entries().first()));
        }
    }

    void memoryRead_data()
    {
        QTest::addColumn<int>("chiptype");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("lastPrefix");
        QTest::addColumn<QString>("label");
        QTest::addRow("type 10") << 10 << "50 00 00 10 08 31" << 128 << "7F0 " << "800H";
        QTest::addRow("type 3") << 3 << "50 00 00 10 01 31" << 16 << "F0 " << "100H";
        QTest::addRow("type 64") << 64 << "50 00 00 10 03 31" << 48 << "2F0 " << "300H";
    }
    void memoryRead()
    {
        QFETCH(int, chiptype);
        QFETCH(QString, frame);
        QFETCH(int, lines);
        QFETCH(QString, lastPrefix);
        QFETCH(QString, label);
        Rig rig;
        const QByteArray data = pattern(2048, 3);
        rig.board->poke(Space::Data, 0, data);
        IceContext ctx = rig.ctx();
        ReadStartResult r;
        {
            const LineHold h = rig.hold(QStringLiteral("Upload Memory Data"));
            r = startmemoryupload(ctx, chiptype);
        }
        QCOMPARE(r.end, ReadEnd::Ended);
        QVERIFY(r.outcome.whole());
        QCOMPARE(hexFrames(*rig.board), QStringList({frame}));
        const std::vector<int> mem = rig.rc.images().memoryimage();
        QCOMPARE(mem[std::size_t(lines * 16 - 1)], quint8(data[lines * 16 - 1]));
        const QStringList list = linesOf(rig.changes(), icewin::preadmemory, QStringLiteral("memoryreadeditbox"));
        QCOMPARE(list.size(), lines);
        QCOMPARE(list[0].left(3), QStringLiteral("00 "));
        QVERIFY(list.last().startsWith(lastPrefix));
        QCOMPARE(list.last().size(), lastPrefix.size() + 48);
        QCOMPARE(textOf(rig.changes(), icewin::preadmemory, QStringLiteral("readmemoryuplabel")), label);
        QCOMPARE(enabledOf(rig.changes(), icewin::preadmemory, QStringLiteral("subuploadmemorydata")), true);
        QCOMPARE(rig.rc.readback().memoryreadstop.load(), 1);
        QVERIFY(!rig.board->hostConnected());
    }

    // A board that never answers keeps the read in its handshake (the clock
    // does not move here) until "Upload Memory Stop": the read ends, the
    // port is closed and "Upload Memory Data" comes back.
    void memoryStopDuringHandshake()
    {
        FrozenClock frozen;
        Rig rig(BoardMode::Normal, &frozen);
        Faults f;
        f.noAnswer = true;
        rig.board->setFaults(f);
        QCOMPARE(rig.rc.subuploadmemorydataClick(3), RunControl::Upload::Started);
        QCOMPARE(enabledOf(rig.changes(), icewin::preadmemory, QStringLiteral("uploadmemorydatabutton")), false);
        QVERIFY(QTest::qWaitFor([&] { return rig.board->frames().size() == 1; }, korvan::test::kHangBoundMs));
        QCOMPARE(rig.rc.workers().running(), 1);
        rig.rc.subuploadmemorydatastopClick();
        QVERIFY(rig.idle());
        QCOMPARE(rig.rc.readback().memoryreadstop.load(), 1);
        QCOMPARE(rig.rc.readback().memoryreadended.load(), 1);
        QCOMPARE(enabledOf(rig.changes(), icewin::preadmemory, QStringLiteral("uploadmemorydatabutton")), true);
        QVERIFY(!rig.board->hostConnected());
        QVERIFY(rig.errors.entries().isEmpty());
    }

    // "Upload Data Stop" during the debug block read: the register area is
    // not read and the upload commands come back.
    void debugStopDuringBlock()
    {
        FrozenClock frozen;
        Rig rig(BoardMode::Normal, &frozen);
        Faults f;
        f.noAnswer = true;
        rig.board->setFaults(f);
        QCOMPARE(rig.rc.subuploaddebugdataClick(DebugReadSettings{}), RunControl::Upload::Started);
        QVERIFY(QTest::qWaitFor([&] { return rig.board->frames().size() == 1; }, korvan::test::kHangBoundMs));
        rig.rc.subuploaddatastopClick();
        QVERIFY(rig.idle());
        QCOMPARE(hexFrames(*rig.board), QStringList({"70 00 70 20 00 31"}));
        QCOMPARE(rig.rc.readback().debugreadended.load(), 1);
        QCOMPARE(rig.rc.readback().debugreadstop.load(), 1);
        QCOMPARE(enabledOf(rig.changes(), icewin::preaddebug, QStringLiteral("subuploadtracedata")), true);
    }

    // The window's own commands check the mode and the stop signal first.
    void uploadCommandChecks()
    {
        {
            Rig rig(BoardMode::Download);
            QCOMPARE(rig.rc.subuploaddebugdataClick(DebugReadSettings{}), RunControl::Upload::WrongMode);
            QCOMPARE(rig.rc.subuploadmemorydataClick(3), RunControl::Upload::WrongMode);
            QVERIFY(rig.board->frames().isEmpty());
            QVERIFY(!rig.board->hostConnected());
            QVERIFY(rig.errors.entries().isEmpty());
        }
        {
            Rig rig;
            rig.runTarget();
            QCOMPARE(rig.rc.subuploaddebugdataClick(DebugReadSettings{}), RunControl::Upload::NoStopSignal);
            QVERIFY(rig.board->frames().isEmpty());
            QVERIFY(!rig.board->hostConnected());
            QVERIFY(!enabledOf(rig.changes(), icewin::preaddebug, QStringLiteral("uploaddebugdatabutton")).has_value());
        }
        {
            Rig rig;
            rig.boards.failNextOpen(1, SerialPort::OpenResult::NotOpened);
            QCOMPARE(rig.rc.subuploadmemorydataClick(3), RunControl::Upload::LinkFailed);
            QCOMPARE(rig.errors.entries(), QStringList({icetexts::connectFail}));
            QVERIFY(!rig.rc.link().linkfailed());
        }
    }
};

class SequenceTest : public QObject {
    Q_OBJECT
private slots:
    // The step form waits up to 10 polls for the stop signal; without it
    // debugreadfailed is set and the read still goes on.
    void stepWaitWithoutStopSignal()
    {
        Rig rig;
        rig.runTarget();
        IceContext ctx = rig.ctx();
        const ReadStartResult r = readdebugblockafterstep(ctx, DebugReadSettings{});
        QCOMPARE(r.start, ReadStart::Started);
        QCOMPARE(rig.flags.debugreadfailed.load(), 1);
        QCOMPARE(hexFrames(*rig.board), QStringList({"70 00 70 20 00 31"}));
        // The step form keeps the port for the next read.
        QVERIFY(rig.board->hostConnected());
    }

    // The step form of the read-back: debug block, register area, the RTS
    // pulse, the memory read, the refresh, then the stop line pending.
    void stepForm()
    {
        Rig rig;
        IceContext ctx = rig.ctx();
        ChipFacts chip;
        chip.chiptype = 3;
        afterstepframe(ctx);
        QVERIFY(afterstepreadback(ctx, chip));
        QCOMPARE(hexFrames(*rig.board),
            QStringList({"70 00 70 20 00 31", "E8 00 00 10 04 31", "50 00 00 10 01 31"}));
        const QStringList t = rig.board->transcriptLines();
        const int area = int(t.indexOf(QStringLiteral("frame E8 00 00 10 04 31 read register length 1024")));
        const int rts = int(t.indexOf(QStringLiteral("RTS 1")));
        const int memory = int(t.indexOf(QStringLiteral("frame 50 00 00 10 01 31 read data length 256")));
        QVERIFY(area >= 0 && area < rts && rts < memory);
        QCOMPARE(t[rts + 1], QStringLiteral("RTS 0"));
        QCOMPARE(rig.flags.steprefreshpending.load(), 1);
        QCOMPARE(calls(rig.changes(), UiCall::RefreshDebugWindows), 1);
        QCOMPARE(calls(rig.changes(), UiCall::ShowStopLineAfterStep), 1);
        QVERIFY(rig.errors.entries().isEmpty());
    }

    // A debug read the board does not answer ends the read-back there,
    // within the read's own bound: nothing after it goes to the board, one
    // message names the command, Go's flag says the debug read failed, and
    // every window is refreshed with what was not read as not read.
    void debugEndsReadBack_data()
    {
        QTest::addColumn<StopMember>("member");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("failedFlag");
        QTest::addRow("go, breakpoint") << StopMember::GoBreak
                                        << "Go: the board did not answer within 1.0 s after 0 of 3 reads" << 1;
        QTest::addRow("trace go") << StopMember::TraceGoBreak
                                  << "Trace Go: the board did not answer within 1.0 s after 0 of 5 reads" << 0;
        QTest::addRow("reset") << StopMember::Reset
                               << "Reset: the board did not answer within 1.0 s after 0 of 3 reads" << 0;
    }
    void debugEndsReadBack()
    {
        QFETCH(StopMember, member);
        QFETCH(QString, text);
        QFETCH(int, failedFlag);
        Rig rig;
        Faults f;
        f.noAnswer = true;
        rig.board->setFaults(f);
        rig.flags.gorunning = 1;
        rig.rc.images().setMemory(0, std::vector<int>(256, 0x55));
        IceContext ctx = rig.ctx();
        const qint64 started = rig.clock.nowMs();
        {
            const LineHold h = rig.hold(membercommand(member));
            ChipFacts chip;
            chip.chiptype = 3;
            chip.bodytype = 1;
            AfterStopReadBack readback(ctx, member, chip);
            QVERIFY(readback.debugread(false));
            readback.rest();
            QVERIFY(!readback.whole());
        }
        QVERIFY2(rig.clock.nowMs() - started < 1200, qPrintable(QString::number(rig.clock.nowMs() - started)));
        QCOMPARE(rig.errors.entries().size(), 1);
        QVERIFY2(rig.errors.entries().first().startsWith(text), qPrintable(rig.errors.entries().first()));
        QCOMPARE(rig.flags.debugreadfailed.load(), failedFlag);
        QVERIFY(!rig.board->hostConnected());
        // Only the debug block frame went out.
        QCOMPARE(hexFrames(*rig.board), QStringList({"70 00 70 20 00 31"}));
        QCOMPARE(calls(rig.changes(), UiCall::RefreshDebugWindows), 1);
        QCOMPARE(calls(rig.changes(), UiCall::RefreshMemoryWindow), 0);
        QCOMPARE(rig.flags.gorunning.load(), member == StopMember::Reset ? 1 : 0);
        // Nothing of the last stop is shown as this one's.
        QCOMPARE(rig.rc.images().debugprogramcounter(), -1);
        QCOMPARE(rig.rc.images().memorybyte(0), -1);
        QCOMPARE(rig.rc.images().registerbyte(0), -1);
    }
};

class ResetTest : public QObject {
    Q_OBJECT
private slots:
    void outcomes_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("error"); // the one entry's start; none when empty
        QTest::addColumn<int>("resetdone");
        QTest::addColumn<int>("frames");
        QTest::addRow("answered") << "ok" << QString() << 1 << 4;
        QTest::addRow("download mode") << "download" << icetexts::switchToNormalMode << 0 << 0;
        QTest::addRow("no stop signal")
            << "running" << "Reset: the board did not answer within 0.8 s after 0 of 3 reads; the transfer has ended."
            << 0 << 1;
        QTest::addRow("port fails") << "port" << icetexts::connectFail << 0 << 0;
        QTest::addRow("silent board")
            << "silent" << "Reset: the board did not answer within 1.0 s after 0 of 3 reads; the transfer has ended."
            << 1 << 2;
    }
    void outcomes()
    {
        QFETCH(QString, setup);
        QFETCH(QString, error);
        QFETCH(int, resetdone);
        QFETCH(int, frames);
        Rig rig(setup == QLatin1String("download") ? BoardMode::Download : BoardMode::Normal);
        Faults f;
        if (setup == QLatin1String("running")) {
            rig.runTarget();
            f.noAnswer = true;
        } else if (setup == QLatin1String("silent")) {
            f.noAnswer = true;
        } else if (setup == QLatin1String("port")) {
            rig.boards.failNextOpen(1, SerialPort::OpenResult::NotConfigured);
        }
        rig.board->setFaults(f);
        rig.flags.assembleok = 1;
        ResetRequest request;
        request.chip.chiptype = 3;
        QVERIFY(rig.rc.menuresetClick(request));
        QCOMPARE(rig.flags.resetbusy.load(), 1);
        QVERIFY(rig.idle());
        QCOMPARE(rig.flags.resetbusy.load(), 0);
        const QStringList errors = rig.errors.entries();
        QCOMPARE(errors.size(), error.isEmpty() ? 0 : 1);
        if (!error.isEmpty())
            QVERIFY2(errors.first().startsWith(error), qPrintable(errors.first()));
        QCOMPARE(rig.flags.resetdone.load(), resetdone);
        QCOMPARE(rig.board->frames().size(), frames);
        const UiChanges changes = rig.changes();
        // Reset comes back in every case; Go only after an answer.
        QCOMPARE(enabledOf(changes, icewin::pmainwin, QStringLiteral("menureset")), true);
        QCOMPARE(enabledOf(changes, icewin::pmainwin, QStringLiteral("buttonreset")), true);
        const std::optional<bool> go = enabledOf(changes, icewin::pmainwin, QStringLiteral("menugo"));
        if (setup == QLatin1String("ok") || setup == QLatin1String("silent"))
            QCOMPARE(go, true);
        else if (setup == QLatin1String("running"))
            QCOMPARE(go, false); // locked, and left so
        else
            QVERIFY(!go.has_value()); // never locked: no frame went out
        QCOMPARE(rig.flags.icenoresponse.load(), setup == QLatin1String("running") ? 1 : 0);
        QCOMPARE(rig.flags.firstresetdone.load(), frames > 0 ? 1 : 0);
        QVERIFY(!rig.board->hostConnected());
    }

    void traceOptionOp_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("frame");
        QTest::addRow("item 0") << 0 << "1A 55 55 01 00";
        QTest::addRow("item 1") << 1 << "18 55 55 01 00";
        QTest::addRow("item 2") << 2 << "19 55 55 01 00";
    }
    void traceOptionOp()
    {
        QFETCH(int, option);
        QFETCH(QString, frame);
        Rig rig;
        rig.flags.assembleok = 1;
        ResetRequest request;
        request.traceoption = option;
        QVERIFY(rig.rc.menuresetClick(request));
        QVERIFY(rig.idle());
        QCOMPARE(hexFrames(*rig.board).value(0), frame);
        QCOMPARE(rig.board->traceOption(), option);
        QCOMPARE(enabledOf(rig.changes(), icewin::pconfigure, QStringLiteral("traceoptions")), false);
    }

    // Without a good assembly Reset only stops the user-watch refresh and
    // moves the focus (and shows and hides two windows the first time).
    void withoutAssembly()
    {
        Rig rig;
        QVERIFY(!rig.rc.menuresetClick(ResetRequest{}));
        QVERIFY(rig.idle());
        QVERIFY(rig.board->transcript().isEmpty());
        QCOMPARE(calls(rig.changes(), UiCall::StopUserWatchRefresh), 1);
        QCOMPARE(calls(rig.changes(), UiCall::ShowThenHide), 2);
        QCOMPARE(calls(rig.changes(), UiCall::FocusListing), 1);
        QCOMPARE(rig.flags.resetbusy.load(), 0);
        rig.view.clear();
        (void)rig.rc.menuresetClick(ResetRequest{}); // the boxes it shows are what is checked
        QCOMPARE(calls(rig.changes(), UiCall::ShowThenHide), 0);
    }
};

class ControlsTest : public QObject {
    Q_OBJECT
private slots:
    void lockTables()
    {
        auto has = [](const UiChanges& c, const QString& w, const char* name, bool on) {
            return enabledOf(c, w, QLatin1String(name)) == std::optional<bool>(on);
        };
        const UiChanges resetLock = lockicecommandcontrols(IceAction::Reset, false);
        QVERIFY(has(resetLock, icewin::pmainwin, "menugo", false));
        QVERIFY(has(resetLock, icewin::pobjdownloadform, "menuobjupload", false));
        QVERIFY(has(resetLock, icewin::pversionup, "subuploadiceordownloadversion", false));
        QVERIFY(!enabledOf(resetLock, icewin::pmainwin, QStringLiteral("menureset")).has_value());
        QVERIFY(!enabledOf(resetLock, icewin::pmainwin, QStringLiteral("menustop")).has_value());
        QVERIFY(has(lockicecommandcontrols(IceAction::Go, false), icewin::pmainwin, "buttonreset", false));
        QVERIFY(has(lockicecommandcontrols(IceAction::Go, true), icewin::pprogram, "csinglestep", false));
        QVERIFY(!enabledOf(lockicecommandcontrols(IceAction::Step, true), icewin::pprogram,
            QStringLiteral("csinglestep")).has_value());

        // An unanswered Reset leaves the run commands off; C mode keeps
        // "Assembler" and the OBJ download button off and shows the C step.
        const UiChanges silent = unlockicecommandcontrols(IceAction::Reset, false, false);
        QVERIFY(!enabledOf(silent, icewin::pmainwin, QStringLiteral("menustepinto")).has_value());
        QVERIFY(has(silent, icewin::pmainwin, "menubreaksend", true));
        QVERIFY(has(silent, icewin::pmainwin, "assemblermenu", true));
        const UiChanges cmode = unlockicecommandcontrols(IceAction::Reset, true, true);
        QVERIFY(has(cmode, icewin::pmainwin, "menuviewfocus", true));
        QVERIFY(!enabledOf(cmode, icewin::pmainwin, QStringLiteral("assemblermenu")).has_value());
        QVERIFY(!enabledOf(cmode, icewin::pmainwin, QStringLiteral("objdownloadbutton")).has_value());
        QVERIFY(has(cmode, icewin::pprogram, "csinglestep", true));
    }

    // The C-line step is locked and given back by the runs alone, Go and
    // Trace Go, in C mode; Reset shows it and gives it back when the ICE
    // answered; no action touches it outside C mode.
    void cLineStepByAction_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("cmode");
        QTest::addColumn<bool>("locked");
        const struct {
            const char* name;
            IceAction action;
            bool locked;
        } actions[] = {{"Reset", IceAction::Reset, false}, {"Go", IceAction::Go, true},
            {"Trace Go", IceAction::TraceGo, true}, {"Step", IceAction::Step, false}};
        for (const auto& a : actions)
            for (const bool cmode : {true, false})
                QTest::addRow("%s, %s", a.name, cmode ? "C mode" : "assembler mode")
                    << int(a.action) << cmode << (a.locked && cmode);
    }
    void cLineStepByAction()
    {
        QFETCH(int, action);
        QFETCH(bool, cmode);
        QFETCH(bool, locked);
        const IceAction a = IceAction(action);
        const QString step = QStringLiteral("csinglestep");
        QCOMPARE(enabledOf(lockicecommandcontrols(a, cmode), icewin::pprogram, step),
            locked ? std::optional<bool>(false) : std::nullopt);
        const std::optional<bool> back = enabledOf(unlockicecommandcontrols(a, cmode, true), icewin::pprogram, step);
        QCOMPARE(back, locked || (cmode && a == IceAction::Reset) ? std::optional<bool>(true) : std::nullopt);
    }

    void stopLine()
    {
        StopLineFacts f;
        StopLineShows s = stoplineshows(f);
        QVERIFY(s.inlist && !s.incprogram && !s.incmodule);
        f.cmode = true;
        f.clistfound = true;
        f.cmodulesloaded = true;
        f.optioninc = true;
        s = stoplineshows(f);
        QVERIFY(s.inlist && !s.incprogram && s.incmodule);
        f.txtdisplay = false;
        f.cprogramfound = true;
        f.prodisplay = true;
        f.clistfound = false;
        s = stoplineshows(f);
        QVERIFY(!s.inlist && s.incprogram && !s.incmodule);
    }
};


class RunCommandsTest : public QObject {
    Q_OBJECT
private slots:
    // The C-line step's stop test: the program counter's line in the C
    // list file, then the listing line before it.
    void cstepStopTest_data()
    {
        QTest::addColumn<int>("pc");
        QTest::addColumn<bool>("assembleok");
        QTest::addColumn<bool>("clistmissing");
        QTest::addColumn<CStepTest>("expected");
        QTest::addRow("code before the line") << 0x12 << true << false << CStepTest::StepOn;
        QTest::addRow("blank before the line: a C line") << 0x14 << true << false << CStepTest::Stop;
        QTest::addRow("first line") << 0x10 << true << false << CStepTest::Stop;
        QTest::addRow("not in the C list file") << 0x99 << true << false << CStepTest::Stop;
        QTest::addRow("beyond the listing's lines") << 0x20 << true << false << CStepTest::Stop;
        QTest::addRow("no assembled program") << 0x12 << false << false << CStepTest::Undecided;
        QTest::addRow("C list file missing") << 0x12 << true << true << CStepTest::Undecided;
    }
    void cstepStopTest()
    {
        QFETCH(int, pc);
        QFETCH(bool, assembleok);
        QFETCH(bool, clistmissing);
        QFETCH(CStepTest, expected);
        CStepFacts facts;
        // Characters 3 to 6 of a C list line hold its address, characters
        // 11 to 14 of a listing line its code (blank on a C source line).
        facts.clistlines = {"  0010  x", "  0011  x", "  0012  x", "  0014  x", "  0020  x"};
        facts.listing = {"          8C01  code", "          8C02  code", "                c = 1;", "x"};
        facts.clistmissing = clistmissing;
        QCOMPARE(cstepstoptest(assembleok, facts, pc), expected);
    }

    // The trace read: one read for the 8-bit body of the outside
    // assembler, two otherwise; the buffer, the list, the label and the
    // text kept in icetemp.dat.
    void traceRead_data()
    {
        QTest::addColumn<bool>("body1");
        QTest::addColumn<QStringList>("frames");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("label");
        QTest::addRow("one read") << true << QStringList({"78 00 00 10 10 31"}) << 256 << "1000H";
        QTest::addRow("two reads") << false << QStringList({"78 00 00 10 10 31", "78 00 10 10 0C 31"}) << 512
                                   << "2000H";
    }
    void traceRead()
    {
        QFETCH(bool, body1);
        QFETCH(QStringList, frames);
        QFETCH(int, lines);
        QFETCH(QString, label);
        QTemporaryDir dir;
        Rig rig;
        rig.flags.bodytype1mode = body1 ? 1 : 0;
        TraceUpload upload([&rig] { return rig.rc.context(); }, dir.filePath(QStringLiteral("icetemp.dat")));
        rig.rc.setTraceReading(&upload);
        QByteArray trace = pattern(8192, 5);
        trace[3] = 0x0A;
        rig.board->poke(Space::Trace, 0, trace);
        // Entries of planes 4 to 7 keep what they held when only one read
        // is made.
        rig.rc.images().setTrace(4096, std::vector<int>(4096, 0x77));

        IceContext ctx = rig.ctx();
        ReadStartResult r;
        {
            const LineHold h = rig.hold(QStringLiteral("Upload Trace Data"));
            r = starttraceread(ctx);
        }
        QCOMPARE(r.start, ReadStart::Started);
        QCOMPARE(r.end, ReadEnd::Ended);
        QCOMPARE(hexFrames(*rig.board), frames);
        QCOMPARE(rig.rc.images().tracebyte(3), 0x0A);
        QCOMPARE(rig.rc.images().tracebyte(4095), quint8(trace[4095]));
        if (body1) {
            QCOMPARE(rig.rc.images().tracebyte(4096), 0x77);
        } else {
            QCOMPARE(rig.rc.images().tracebyte(4096), quint8(trace[4096]));
            QCOMPARE(rig.rc.images().tracebyte(4096 + 3071), quint8(trace[4096 + 3071]));
            // Plane 7 is not asked for: 0.
            QCOMPARE(rig.rc.images().tracebyte(4096 + 3072), 0);
        }

        QStringList text;
        QVERIFY(korvan::readTextLines(upload.icetemppath(), text));
        QCOMPARE(text.size(), lines);
        QCOMPARE(text[0].left(15), QStringLiteral("00 %1 %2 %3 0A ")
                                       .arg(quint8(trace[0]), 2, 16, QLatin1Char('0'))
                                       .arg(quint8(trace[1]), 2, 16, QLatin1Char('0'))
                                       .arg(quint8(trace[2]), 2, 16, QLatin1Char('0'))
                                       .toUpper());
        QCOMPARE(text[0].size(), 3 + 16 * 3);
        QCOMPARE(text[255].left(4), QStringLiteral("FF0 "));
        if (!body1) {
            QCOMPARE(text[256].left(5), QStringLiteral("1000 "));
            QCOMPARE(text[448].left(5), QStringLiteral("1C00 "));
            QCOMPARE(text[448].mid(5, 3), QStringLiteral("-- "));
            QCOMPARE(text[511].left(5), QStringLiteral("1FF0 "));
        }
        const UiChanges changes = rig.changes();
        QCOMPARE(linesOf(changes, icewin::preaddebug, readdebugctl::tracereadeditbox), text);
        QCOMPARE(linesOf(changes, icewin::preaddebug, readdebugctl::tracereadedit), text);
        QCOMPARE(textOf(changes, icewin::preaddebug, readdebugctl::readdebuguplabel), label);
        QCOMPARE(rig.rc.readback().tracereadstop.load(), 1);
        QCOMPARE(rig.rc.readback().debugreadended.load(), 1);
        QCOMPARE(enabledOf(changes, icewin::preaddebug, QStringLiteral("uploadtracedatabutton")), true);
        QVERIFY(!rig.board->hostConnected());
    }

    // "Upload Data Stop" while the board keeps read 0 waiting: the read
    // ends with nothing come, so nothing is saved or shown (no lines, no
    // label past "0H"), the bar stays where it was and the commands come
    // back. A reply above the receive buffer saves nothing and ends the
    // read through its end steps.
    void traceReadEnds()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("icetemp.dat"));
        {
            FrozenClock frozen;
            Rig rig(BoardMode::Normal, &frozen);
            TraceUpload upload([&rig] { return rig.rc.context(); }, path);
            rig.rc.setTraceReading(&upload);
            Faults f;
            f.noAnswer = true;
            rig.board->setFaults(f);
            QCOMPARE(rig.rc.subuploadtracedataClick(), RunControl::Upload::Started);
            QVERIFY(QTest::qWaitFor([&] { return rig.board->frames().size() == 1; }, korvan::test::kHangBoundMs));
            rig.rc.subuploaddatastopClick();
            QVERIFY(rig.idle());
            QVERIFY(!QFile::exists(path));
            QVERIFY(linesOf(rig.changes(), icewin::preaddebug, readdebugctl::tracereadeditbox).isEmpty());
            QCOMPARE(textOf(rig.changes(), icewin::preaddebug, readdebugctl::readdebuguplabel), QStringLiteral("0H"));
            QCOMPARE(rig.rc.readback().tracereadstop.load(), 1);
            QCOMPARE(rig.rc.readback().debugreadended.load(), 1);
            // No bar moves after the Stop.
            int bar = -1;
            for (const UiChange& c : rig.changes())
                if (c.kind == UiChange::Value && c.window == icewin::preaddebug && c.control == readdebugctl::readdebugprogress)
                    bar = c.value;
            QCOMPARE(bar, 5);
        }
        {
            Rig rig;
            TraceUpload upload([&rig] { return rig.rc.context(); }, path);
            rig.rc.setTraceReading(&upload);
            Faults f;
            f.oversizedReply = 65536;
            rig.board->setFaults(f);
            IceContext ctx = rig.ctx();
            {
                const LineHold h = rig.hold(QStringLiteral("Upload Trace Data"));
                QCOMPARE(starttraceread(ctx).end, ReadEnd::Failed);
            }
            QVERIFY(!QFile::exists(path));
            QCOMPARE(rig.rc.readback().tracereadstop.load(), 1);
            QCOMPARE(rig.rc.readback().debugreadended.load(), 1);
            QVERIFY(!rig.board->hostConnected());
        }
    }

    // The C-line step against the board (its program counter moves on by
    // one a step): with no decision possible it makes one step; while the
    // listing shows code before the counter's line it steps on two frames
    // at a time, up to its bound, and says so.
    void cstep()
    {
        {
            Rig rig;
            RunRequest request;
            request.chip.chiptype = 3;
            CStepFacts facts;
            facts.clistmissing = true;
            rig.flags.assembleok = 1;
            rig.flags.stepbusy = 1;
            rig.rc.icecstep(request, facts);
            QCOMPARE(hexFrames(*rig.board),
                QStringList({"28 55 55 01 00", "70 00 70 20 00 31", "70 00 70 20 00 31", "E8 00 00 10 04 31",
                    "50 00 00 10 01 31"}));
            QCOMPARE(rig.flags.stepbusy.load(), 0);
            QCOMPARE(enabledOf(rig.changes(), icewin::pprogram, QStringLiteral("csinglestep")), true);
            QCOMPARE(enabledOf(rig.changes(), icewin::pmainwin, QStringLiteral("menustepinto")), true);
            QVERIFY(rig.errors.entries().isEmpty());
        }
        {
            Rig rig;
            RunRequest request;
            request.chip.chiptype = 3;
            CStepFacts facts;
            for (int a = 0; a < 64; ++a) {
                facts.clistlines.append(QStringLiteral("  %1").arg(a, 4, 16, QLatin1Char('0')).toUpper());
                facts.listing.append(QStringLiteral("          8C01"));
            }
            facts.maxrepeats = 3;
            std::atomic<int> pc{0};
            facts.stopprogramcounter = &pc;
            rig.flags.assembleok = 1;
            rig.rc.icecstep(request, facts);
            QStringList steps = hexFrames(*rig.board).filter(QStringLiteral("28 55 55 01 00"));
            QCOMPARE(steps.size(), 7);
            QCOMPARE(int(rig.board->programCounter()), 7);
            QCOMPARE(pc.load(), 7);
            QCOMPARE(rig.errors.entries(), QStringList({runtexts::cstepNoCLine(7)}));

            // The counter's predecessor blank at 0x0B: 1 + 2 + 2 steps.
            rig.board->stopTarget(0);
            rig.board->clearTranscript();
            facts.listing[0x0A] = QString(14, QLatin1Char(' '));
            facts.maxrepeats = 500;
            rig.rc.icecstep(request, facts);
            steps = hexFrames(*rig.board).filter(QStringLiteral("28 55 55 01 00"));
            QCOMPARE(steps.size(), 11);
            QCOMPARE(pc.load(), 0x0B);
            QVERIFY(rig.errors.entries().isEmpty());
        }
    }

    // The program closing while Go runs: the run loop ends without a Stop
    // frame (the target keeps running) and the Go thread's end steps run.
    void goAbandoned()
    {
        Rig rig;
        rig.flags.resetdone = 1;
        RunRequest request;
        request.chip.chiptype = 3;
        QVERIFY(rig.rc.menugoClick(request));
        QCOMPARE(rig.flags.gobusy.load(), 1);
        QVERIFY(QTest::qWaitFor([&] { return rig.board->targetRunning() && rig.flags.gothreadrunning.load() == 1; }, korvan::test::kHangBoundMs));
        QVERIFY(rig.rc.runthreadrunning());
        rig.rc.abandonruns();
        QVERIFY(rig.idle());
        QCOMPARE(hexFrames(*rig.board), QStringList({"A8 55 55 01 00"}));
        QVERIFY(rig.board->targetRunning());
        QCOMPARE(rig.flags.gobusy.load(), 0);
        QCOMPARE(rig.flags.gothreadrunning.load(), 0);
        QVERIFY(!rig.rc.runthreadrunning());
        QCOMPARE(enabledOf(rig.changes(), icewin::pmainwin, QStringLiteral("menugo")), true);
        QCOMPARE(enabledOf(rig.changes(), icewin::pmainwin, QStringLiteral("menustop")), false);
    }
};

KORVAN_TEST_MAIN(ReadTest, SequenceTest, ResetTest, ControlsTest, RunCommandsTest)
#include "test_icelink_runcontrol.moc"
