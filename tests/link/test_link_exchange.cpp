// The link, its pulses and handshakes against the simulated board in this
// process. Time is a ManualClock: the tick limits pass as fast as the
// handshakes poll.
#include "link/frames.h"
#include "link/handshake.h"
#include "link/icetexts.h"
#include "link/icetick.h"
#include "support/manualclock.h"
#include "support/programclock.h"
#include "support/peerport.h"
#include "support/shortpause.h"
#include "link/portlink.h"
#include "support/recordingiceerrorsink.h"
#include "support/testmain.h"
#include "tools/boardsim/boardmodel.h"
#include "support/boardports.h"
#include "support/testinstall.h"

#include <QElapsedTimer>
#include <QtTest>

#include <atomic>
#include <thread>
using boardsim::BoardMode;
using namespace emudesk;
using namespace korvan::link;

using boardsim::BoardModel;
using boardsim::Faults;
using boardsim::Space;

Q_DECLARE_METATYPE(boardsim::BoardMode)
Q_DECLARE_METATYPE(korvan::link::SerialPort::OpenResult)

namespace {

QByteArray hexBytes(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// A clock that stands still: no bound ever passes.
class StillClock : public korvan::Clock {
public:
    qint64 nowMs() const override { return 0; }
    void sleepMs(int) override { std::this_thread::sleep_for(std::chrono::microseconds(100)); }
};

// COM1 and COM2 wired to two boards; a link and the ICE tick on one
// ManualClock; the error window recorded.
struct Rig {
    explicit Rig(BoardMode mode = BoardMode::Normal)
        : boards(mode), board1(boards.shared(1)), board2(boards.shared(2)), link(&errors, clock), ticks(clock)
    {
    }

    // The transcript lines from the last frame on.
    QStringList afterLastFrame() const
    {
        const QStringList lines = board1->transcriptLines();
        int i = int(lines.size()) - 1;
        while (i >= 0 && !lines[i].startsWith(QLatin1String("frame ")))
            --i;
        return i < 0 ? QStringList() : lines.mid(i + 1);
    }

    korvan::ManualClock clock;
    boardsim::InProcessBoards boards;
    std::shared_ptr<BoardModel> board1, board2;
    RecordingIceErrorSink errors;
    IceLink link;
    IceTicks ticks;
};

} // namespace

class LinkTest : public QObject {
    Q_OBJECT
private slots:
    void openEnsureClose();
    void openFailures_data();
    void openFailures();
    void modeProbe_data();
    void modeProbe();
    void pulses();
};

void LinkTest::openEnsureClose()
{
    Rig rig;
    rig.link.ensureiceport();
    QVERIFY(rig.link.com1connected());
    QVERIFY(!rig.link.com2connected());
    QCOMPARE(rig.link.linkstatustext(), QStringLiteral("Connect COM1 Success"));
    QVERIFY(rig.board1->hostConnected());
    const std::shared_ptr<SerialPort> first = rig.link.port();

    // Already open: nothing happens, no new text.
    rig.link.ensureiceport();
    QCOMPARE(rig.link.port(), first);
    QCOMPARE(rig.link.linkstatustext(), QStringLiteral("Connect COM1 Success"));
    QCOMPARE(rig.board1->transcriptLines().count(QStringLiteral("host opens the line")), 1);

    // COM2 chosen while COM1 is open.
    rig.link.setComport(2);
    rig.link.ensureiceport();
    QCOMPARE(rig.link.linkstatustext(), QStringLiteral("Disconnect COM1 ! Connect COM2 Success"));
    QVERIFY(!rig.link.com1connected());
    QVERIFY(rig.link.com2connected());
    QVERIFY(!rig.board1->hostConnected());
    QVERIFY(rig.board2->hostConnected());

    rig.link.closeiceport();
    QVERIFY(!rig.link.com2connected());
    QVERIFY(!rig.board2->hostConnected());
    QVERIFY(!rig.link.port());
    rig.link.closeiceport(); // nothing open: nothing to do

    // closeport closes only the port of comport: COM1 stays open after the
    // choice moved to COM2, until the next ensureport.
    rig.link.setComport(1);
    rig.link.ensureiceport();
    rig.link.setComport(2);
    rig.link.closeiceport();
    QVERIFY(rig.link.com1connected());
    QVERIFY(rig.board1->hostConnected());
    rig.link.ensureiceport();
    QVERIFY(!rig.board1->hostConnected());
    QVERIFY(rig.board2->hostConnected());
    QVERIFY(rig.errors.entries().isEmpty());
}

void LinkTest::openFailures_data()
{
    QTest::addColumn<SerialPort::OpenResult>("failure");
    QTest::addColumn<bool>("lineHeldElsewhere");
    QTest::newRow("cannot open") << SerialPort::OpenResult::NotOpened << false;
    QTest::newRow("settings refused") << SerialPort::OpenResult::NotConfigured << false;
    QTest::newRow("line held by another program") << SerialPort::OpenResult::Opened << true;
}

void LinkTest::openFailures()
{
    QFETCH(SerialPort::OpenResult, failure);
    QFETCH(bool, lineHeldElsewhere);
    Rig rig;
    rig.boards.failNextOpen(1, failure);
    PortLink other(rig.clock);
    if (lineHeldElsewhere)
        other.ensureport();

    rig.link.ensureiceport();
    QVERIFY(!rig.link.com1connected());
    QVERIFY(!rig.link.port());
    QCOMPARE(rig.errors.clears(), 1);
    QCOMPARE(rig.errors.entries(), QStringList{icetexts::connectFail});
    QVERIFY(icetexts::connectFail.startsWith(QLatin1String("rs232 Connect Fail! or STOP rigdesk.exe's RS232 \nlike download form 's")));
    QVERIFY(rig.link.takeLinkfailed());
    QVERIFY(!rig.link.takeLinkfailed());

    // The next action opens it again once the line is free.
    other.closeport();
    rig.link.ensureiceport();
    QVERIFY(rig.link.com1connected());
    QVERIFY(!rig.link.linkfailed());
}

void LinkTest::modeProbe_data()
{
    QTest::addColumn<BoardMode>("mode");
    QTest::addColumn<bool>("wrongModeFault");
    QTest::addColumn<QString>("normalRefusal");
    QTest::addColumn<QString>("downloadRefusal");
    const QString toNormal = QStringLiteral("please switch to normal mode,and repush the button again");
    const QString toDownload = QStringLiteral("Please switch to download mode,and repush the button again");
    QTest::newRow("normal") << BoardMode::Normal << false << QString() << toDownload;
    QTest::newRow("download") << BoardMode::Download << false << toNormal << QString();
    QTest::newRow("otp") << BoardMode::Otp << false << QString() << toDownload;
    QTest::newRow("normal, lines of the other mode") << BoardMode::Normal << true << toNormal << QString();
    QTest::newRow("download, lines of the other mode") << BoardMode::Download << true << QString() << toDownload;
}

void LinkTest::modeProbe()
{
    QFETCH(BoardMode, mode);
    QFETCH(bool, wrongModeFault);
    QFETCH(QString, normalRefusal);
    QFETCH(QString, downloadRefusal);
    Rig rig(mode);
    Faults f;
    f.wrongMode = wrongModeFault;
    rig.board1->setFaults(f);

    rig.link.ensureiceport();
    rig.board1->clearTranscript();
    QCOMPARE(rig.link.probemode(PortLink::Switch::Normal), normalRefusal);
    // The probe is one DTR pulse on the line.
    QCOMPARE(rig.board1->transcriptLines().mid(0, 2), (QStringList{QStringLiteral("DTR 1"), QStringLiteral("DTR 0")}));
    // A refusal closes the port.
    QCOMPARE(rig.link.com1connected(), normalRefusal.isEmpty());

    rig.link.ensureiceport();
    QCOMPARE(rig.link.probemode(PortLink::Switch::Download), downloadRefusal);
    QCOMPARE(rig.link.com1connected(), downloadRefusal.isEmpty());
}

void LinkTest::pulses()
{
    Rig rig;
    rig.link.ensureiceport();
    rig.board1->clearTranscript();
    const qint64 start = rig.clock.nowMs();
    QVERIFY(rig.link.pulsedtr());
    QVERIFY(rig.link.pulserts());
    QCOMPARE(rig.board1->transcriptLines(),
        (QStringList{"DTR 1", "DTR 0", "RTS 1", "RTS 0"}));
    // The pulse widths are clock time: no real waiting with a ManualClock.
    QVERIFY(rig.clock.nowMs() - start >= 2);
    // The status word of the stopped target in normal mode: DSR and RLSD.
    QCOMPARE(rig.link.modemstatus(), quint32(ModemDsr | ModemRlsd));
}

// ---- handshakes ------------------------------------------------------------------

class HandshakeTest : public QObject {
    Q_OBJECT
private slots:
    void readThroughHandshake();
    void readLimitExpires();
    void stuckAnswerLine();
    void breakpointLimit();
    void replySize_data();
    void replySize();
    void traceRead();
    void portClosedDuringWait();
};

void HandshakeTest::readThroughHandshake()
{
    Rig rig;
    const QByteArray block = hexBytes("00 11 22 33 44 55 66 77 88 99 34 12 CC DD EE FF");
    rig.board1->poke(Space::Debug, 0x7000, block);
    QByteArray registers(1024, 0);
    for (int i = 0; i < registers.size(); ++i)
        registers[i] = char(i * 7);
    rig.board1->poke(Space::Register, 0, registers);

    rig.link.ensureiceport();
    QVERIFY(rig.link.probemode(PortLink::Switch::Normal).isEmpty());
    const qint64 start = rig.clock.nowMs();
    const ReadExchange debug = normalread(rig.link, rig.ticks, debugblockpacket(), receivecap::debugArea);
    QCOMPARE(debug.handshake, HandshakeEnd::Answered);
    QVERIFY(debug.reply.ok());
    QCOMPARE(debug.reply.bytes, block);
    // The handshake as the line shows it: the answer line up, DTR up, the
    // reply, the answer line down, DTR down.
    QCOMPARE(rig.afterLastFrame(),
        (QStringList{"CTS 1", "DTR 1", "reply 16 bytes", "CTS 0", "DTR 0"}));
    // The wait counts on its own clock: it switches no tick timer.
    QVERIFY(!rig.ticks.timerOn());
    QVERIFY(rig.clock.nowMs() - start < 10);

    const ReadExchange regs = normalread(rig.link, rig.ticks, registerareapacket(false), receivecap::debugArea);
    QCOMPARE(regs.handshake, HandshakeEnd::Answered);
    QCOMPARE(regs.reply.bytes, registers);
    rig.link.closeiceport();
    QVERIFY(rig.errors.entries().isEmpty());
}

void HandshakeTest::readLimitExpires()
{
    Rig rig;
    rig.link.ensureiceport();
    Faults f;
    f.noAnswer = true;
    rig.board1->setFaults(f);

    // Another read ending meanwhile switches the ticks' timer off (and on)
    // over and over: the wait's bound is its own, on its own clock, and
    // passes all the same.
    // (It gives up after a few real seconds, so that a wait that leans on
    // the timer shows as a late end, not a hang.)
    std::atomic<bool> done{false};
    QElapsedTimer real;
    real.start();
    std::thread other([&] {
        while (!done.load() && real.elapsed() < 3000) {
            rig.ticks.setTimerOn(false);
            korvan::test::letOthersRun();
            rig.ticks.setTimerOn(true);
        }
    });
    const qint64 start = rig.clock.nowMs();
    const ReadExchange r = normalread(rig.link, rig.ticks, debugblockpacket(), receivecap::debugArea);
    done = true;
    other.join();
    QCOMPARE(r.handshake, HandshakeEnd::Limit);
    // 100 ticks of 10 ms of the clock, and then the DTR probe.
    const qint64 clockTime = rig.clock.nowMs() - start;
    QVERIFY2(clockTime >= 1000 && clockTime < 1100, qPrintable(QString::number(clockTime)));
    QVERIFY2(real.elapsed() < korvan::test::kHangBoundMs, qPrintable(QString::number(real.elapsed())));
    QCOMPARE(rig.afterLastFrame(), (QStringList{"DTR 1", "DTR 0"}));
    // The read goes on with whatever is queued: nothing.
    QVERIFY(r.reply.ok());
    QCOMPARE(r.reply.bytes, QByteArray());
    QCOMPARE(r.boundMs, 1000);
    QVERIFY(r.silent());
}

void HandshakeTest::stuckAnswerLine()
{
    Rig rig;
    rig.link.ensureiceport();
    Faults f;
    f.stuckAnswer = true;
    rig.board1->setFaults(f);
    rig.board1->poke(Space::Data, 0, QByteArray(256, char(0x5A)));

    const ReadExchange r = normalread(rig.link, rig.ticks, memorypacket(1), receivecap::large);
    QCOMPARE(r.handshake, HandshakeEnd::Limit);
    QCOMPARE(r.reply.bytes, QByteArray(256, char(0x5A))); // queued at DTR's rise
    QVERIFY(rig.link.modemstatus() & ModemCts);            // still up after the probe
    // The next action's probe reads the stuck line as the wrong mode.
    QCOMPARE(rig.link.probemode(PortLink::Switch::Normal), icetexts::switchToNormalMode);
    QVERIFY(!rig.link.com1connected());
}

void HandshakeTest::breakpointLimit()
{
    Rig rig;
    rig.link.ensureiceport();
    qint64 start = rig.clock.nowMs();
    QCOMPARE(sendbreakpointframe(rig.link, rig.ticks, breakpointpacket(2, 0x1234, 1)), HandshakeEnd::Answered);
    QVERIFY(rig.clock.nowMs() - start < 10);
    QCOMPARE(rig.board1->breakpoint(2).address, quint16(0x1234));
    QCOMPARE(rig.board1->breakpoint(2).password, quint16(0x0000));

    Faults f;
    f.stuckAnswer = true;
    rig.board1->setFaults(f);
    QElapsedTimer real;
    real.start();
    start = rig.clock.nowMs();
    QCOMPARE(sendbreakpointframe(rig.link, rig.ticks, breakpointpacket(3, 0x0456, 70000)), HandshakeEnd::Limit);
    const qint64 clockTime = rig.clock.nowMs() - start;
    QVERIFY2(clockTime >= 200 && clockTime < 260, qPrintable(QString::number(clockTime)));
    QVERIFY(real.elapsed() < korvan::test::kHangBoundMs);
    QCOMPARE(rig.board1->breakpoint(3).password, quint16(0xFFFF));
    QCOMPARE(rig.afterLastFrame(), (QStringList{"CTS 1", "DTR 1", "DTR 0", "DTR 1", "DTR 0"}));
}

void HandshakeTest::replySize_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<BoardMode>("mode");
    QTest::addColumn<int>("cap");
    QTest::addColumn<int>("shortReply");
    QTest::addColumn<int>("extra");
    QTest::addColumn<int>("expected"); // bytes read, -1 = given up
    QTest::newRow("debug block 1281 queued") << debugblockpacket() << BoardMode::Normal << receivecap::debugArea << -1 << 1265 << -1;
    QTest::newRow("debug block 1280 queued") << debugblockpacket() << BoardMode::Normal << receivecap::debugArea << -1 << 1264 << 1280;
    QTest::newRow("register area exact") << registerareapacket(false) << BoardMode::Normal << receivecap::debugArea << -1 << 0 << 1024;
    QTest::newRow("version record 2049") << versionpacket() << BoardMode::Download << receivecap::versionRecord << -1 << 2033 << -1;
    QTest::newRow("code block 16385") << flashblockpacket(0x40, 0) << BoardMode::Download << receivecap::codeUpload << -1 << 12289 << -1;
    QTest::newRow("memory 65536") << memorypacket(8) << BoardMode::Normal << receivecap::large << -1 << 63488 << -1;
    QTest::newRow("short memory reply") << memorypacket(8) << BoardMode::Normal << receivecap::large << 100 << 0 << 100;
    QTest::newRow("empty version reply") << versionpacket() << BoardMode::Download << receivecap::versionRecord << 0 << 0 << 0;
}

void HandshakeTest::replySize()
{
    QFETCH(QByteArray, frame);
    QFETCH(BoardMode, mode);
    QFETCH(int, cap);
    QFETCH(int, shortReply);
    QFETCH(int, extra);
    QFETCH(int, expected);
    Rig rig(mode);
    Faults f;
    f.shortReply = shortReply;
    f.oversizedReply = extra;
    rig.board1->setFaults(f);
    rig.link.ensureiceport();

    const ReadExchange r = mode == BoardMode::Normal ? normalread(rig.link, rig.ticks, frame, cap)
                                                     : downloadread(rig.link, frame, cap);
    QCOMPARE(r.handshake, HandshakeEnd::Answered);
    if (expected < 0) {
        QCOMPARE(r.reply.status, Reply::Status::Oversized);
        QCOMPARE(r.reply.queued, cap + 1);
        QVERIFY(r.reply.bytes.isEmpty());
        QCOMPARE(rig.link.port()->bytesWaiting(), 0); // purged
    } else {
        QVERIFY(r.reply.ok());
        QCOMPARE(int(r.reply.bytes.size()), expected);
    }
}

void HandshakeTest::traceRead()
{
    Rig rig;
    QByteArray trace(8192, 0);
    for (int i = 0; i < trace.size(); ++i)
        trace[i] = char(i / 3);
    rig.board1->poke(Space::Trace, 0, trace);
    rig.link.ensureiceport();
    const ReadExchange r0 =
        normalread(rig.link, rig.ticks, tracepacket(0), receivecap::large, NormalHandshakeForm::trace(tracepacket(0)));
    QCOMPARE(r0.handshake, HandshakeEnd::Answered);
    QCOMPARE(r0.reply.bytes, trace.left(4096));
    QCOMPARE(rig.afterLastFrame(), (QStringList{"CTS 1", "DTR 1", "reply 4096 bytes", "CTS 0", "DTR 0"}));
    const ReadExchange r1 =
        normalread(rig.link, rig.ticks, tracepacket(1), receivecap::large, NormalHandshakeForm::trace(tracepacket(1)));
    QCOMPARE(r1.reply.bytes, trace.mid(4096, 3072));

    // A silent board holds the read until the stop request, if that comes
    // first, then the read takes what is queued.
    Faults f;
    f.noAnswer = true;
    rig.board1->setFaults(f);
    int polls = 0;
    const ReadExchange stopped = normalread(rig.link, rig.ticks, tracepacket(0), receivecap::large,
        NormalHandshakeForm::trace(tracepacket(0)), [&polls] { return ++polls > 50; });
    QCOMPARE(stopped.handshake, HandshakeEnd::Stopped);
    QVERIFY(stopped.reply.ok());
    QVERIFY(stopped.reply.bytes.isEmpty());
}

void HandshakeTest::portClosedDuringWait()
{
    // The download window's stop button closes the port from the UI thread
    // while the transfer thread polls a silent board (on a clock that
    // stands still, the wait's bound does not end it first).
    StillClock still;
    Rig rig(BoardMode::Download);
    IceLink link(&rig.errors, still);
    IceTicks ticks(still);
    Faults f;
    f.noAnswer = true;
    rig.board1->setFaults(f);
    link.ensureiceport();
    std::atomic<int> result{-1};
    std::thread worker([&] {
        result = int(downloadhandshake(link, DownloadHandshakeForm::Write, WaitBound::written(QByteArray(8, 0))));
    });
    QTest::qWait(50);
    const int early = result.load();
    link.closeiceport();
    worker.join();
    QCOMPARE(early, -1);
    QCOMPARE(HandshakeEnd(result.load()), HandshakeEnd::PortLost);

    // The same for the trace read's handshake.
    rig.board1->setMode(BoardMode::Normal);
    link.ensureiceport();
    result = -1;
    std::thread worker2([&] {
        result = int(normalhandshake(link, ticks, NormalHandshakeForm::trace(tracepacket(0))));
    });
    QTest::qWait(50);
    link.closeiceport();
    worker2.join();
    QCOMPARE(HandshakeEnd(result.load()), HandshakeEnd::PortLost);
}

// ---- download mode ----------------------------------------------------------------

class DownloadTest : public QObject {
    Q_OBJECT
private slots:
    void eraseWriteReadBack();
    void silentBoard();
    void waitsEndByTheirBound_data();
    void waitsEndByTheirBound();
    void waitsSleep();
    void aBoundIsTheWaitersOwn();
    void unacknowledgedEraseThenProbe();
};

void DownloadTest::eraseWriteReadBack()
{
    Rig rig(BoardMode::Download);
    rig.board1->poke(Space::Flash1, 0x0100, QByteArray(32, char(0x00))); // old contents
    rig.link.ensureiceport();
    QVERIFY(rig.link.probemode(PortLink::Switch::Download).isEmpty());

    QVERIFY(writeframe(rig.link, sectorerasepacket(Flash::First, 0)));
    QCOMPARE(downloadhandshake(rig.link, DownloadHandshakeForm::Write, WaitBound::erase(sectorerasepacket(Flash::First, 0))),
        HandshakeEnd::Answered);
    // Write form: DTR dropped on every poll.
    QCOMPARE(rig.afterLastFrame(), (QStringList{"DSR 1", "DTR 1", "DSR 0", "DTR 0"}));
    QCOMPARE(rig.board1->peek(Space::Flash1, 0x0100, 4), QByteArray(4, char(0xFF)));

    const auto record = hexlinerecordpacket(recordcommand(Flash::First, 0), QStringLiteral(":0401000012345678EC"));
    QVERIFY(record);
    QCOMPARE(sendrecordframe(rig.link, *record), HandshakeEnd::Answered);
    // A second write over it only clears bits.
    QCOMPARE(sendrecordframe(rig.link, recordpacket(0x00, 0x0100, hexBytes("F0 F0 0F 0F"))), HandshakeEnd::Answered);
    QCOMPARE(rig.board1->peek(Space::Flash1, 0x0100, 4), hexBytes("10 30 06 08"));

    const ReadExchange back = downloadread(rig.link, flashblockpacket(flashreadop(Flash::First, 0), 0), receivecap::codeUpload);
    QCOMPARE(back.handshake, HandshakeEnd::Answered);
    QCOMPARE(back.reply.bytes.size(), 4096);
    QCOMPARE(back.reply.bytes.mid(0x100, 5), hexBytes("10 30 06 08 FF"));
    // Read form: DTR held until the answer ends.
    QCOMPARE(rig.afterLastFrame(), (QStringList{"DSR 1", "DTR 1", "reply 4096 bytes", "DSR 0", "DTR 0"}));

    const ReadExchange version = downloadread(rig.link, versionpacket(), receivecap::versionRecord);
    QCOMPARE(version.reply.bytes, hexBytes("00 FF 04 01 02 FF FF FF FF FF FF FF FF FF FF FF"));

    // The second flash, after RTS has been raised, as the high-byte reads do.
    QVERIFY(rig.link.port()->setRts(true));
    const ReadExchange high = downloadread(rig.link, flashblockpacket(flashreadop(Flash::Second, 0), 0), receivecap::codeUpload,
        DownloadHandshakeForm::Write);
    QCOMPARE(high.handshake, HandshakeEnd::Answered);
    QCOMPARE(high.reply.bytes, QByteArray(4096, char(0xFF)));
    rig.link.closeiceport();
    QVERIFY(rig.board1->transcriptLines().contains(QStringLiteral("RTS 0"))); // dropped by the close
}

void DownloadTest::silentBoard()
{
    // The stop request ends the wait before its bound: on a clock that
    // stands still, the bound never passes.
    StillClock still;
    Rig rig(BoardMode::Download);
    IceLink link(&rig.errors, still);
    Faults f;
    f.noAnswer = true;
    rig.board1->setFaults(f);
    link.ensureiceport();

    std::atomic<bool> stop{false};
    std::thread stopper([&stop] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        stop = true;
    });
    const QByteArray record = recordpacket(0x00, 0x0000, hexBytes("01 02"));
    QVERIFY(writeframe(link, record));
    QCOMPARE(downloadhandshake(link, DownloadHandshakeForm::Write, WaitBound::written(record), [&stop] { return stop.load(); }),
        HandshakeEnd::Stopped);
    stopper.join();
    QCOMPARE(rig.board1->peek(Space::Flash1, 0, 2), hexBytes("FF FF")); // swallowed, not written
}

// Every wait of the link on a silent board ends by its bound, decided from
// what it waits for: the bytes on the line at 38400 baud (10 bits a byte)
// and the board's own second to answer, five more for an erase.
void DownloadTest::waitsEndByTheirBound_data()
{
    QTest::addColumn<QString>("wait");
    QTest::addColumn<int>("boundMs");
    // 6 + 16 bytes; 6 + 4096 bytes; 5 + 2 bytes; 36 bytes.
    QTest::newRow("version read") << QStringLiteral("version") << 1000 + 6;
    QTest::newRow("flash block read") << QStringLiteral("block") << 1000 + 1069;
    QTest::newRow("record") << QStringLiteral("record") << 1000 + 2;
    QTest::newRow("erase") << QStringLiteral("erase") << 6000 + 10;
    // The normal-mode reads count 10 ms ticks: 100 of them, and for the
    // trace read (6 + 4096 bytes) the ticks of its bound.
    QTest::newRow("debug block read") << QStringLiteral("debug") << 1000;
    QTest::newRow("trace read") << QStringLiteral("trace") << 2070;
}

void DownloadTest::waitsEndByTheirBound()
{
    QFETCH(QString, wait);
    QFETCH(int, boundMs);
    const bool normal = wait == QLatin1String("debug") || wait == QLatin1String("trace");
    Rig rig(normal ? BoardMode::Normal : BoardMode::Download);
    Faults f;
    f.noAnswer = true;
    rig.board1->setFaults(f);
    rig.link.ensureiceport();
    const qint64 start = rig.clock.nowMs();
    HandshakeEnd end = HandshakeEnd::Answered;
    int told = -1;
    if (wait == QLatin1String("version") || wait == QLatin1String("block")) {
        const QByteArray frame = wait == QLatin1String("version") ? versionpacket() : flashblockpacket(flashreadop(Flash::First, 0), 0);
        const ReadExchange x = downloadread(rig.link, frame, receivecap::large);
        end = x.handshake;
        told = x.boundMs;
        QVERIFY(x.silent());
    } else if (wait == QLatin1String("record")) {
        end = sendrecordframe(rig.link, recordpacket(0x00, 0x0000, hexBytes("01 02")));
    } else if (wait == QLatin1String("erase")) {
        const QByteArray packet = sectorerasepacket(Flash::First, 0);
        QVERIFY(writeframe(rig.link, packet));
        end = downloadhandshake(rig.link, DownloadHandshakeForm::Write, WaitBound::erase(packet));
    } else {
        const QByteArray frame = wait == QLatin1String("debug") ? debugblockpacket() : tracepacket(0);
        const ReadExchange x = normalread(rig.link, rig.ticks, frame, receivecap::large,
            wait == QLatin1String("debug") ? NormalHandshakeForm::read() : NormalHandshakeForm::trace(frame));
        end = x.handshake;
        told = x.boundMs;
        QVERIFY(x.silent());
    }
    QCOMPARE(end, HandshakeEnd::Limit);
    const qint64 waited = rig.clock.nowMs() - start;
    QVERIFY2(waited >= boundMs && waited <= boundMs + 30, qPrintable(QString::number(waited)));
    if (told >= 0)
        QCOMPARE(told, boundMs);
}

// A wait takes no core: on the program's own clock a silent board's waits
// are real and short, and the process sleeps through them.
void DownloadTest::waitsSleep()
{
    korvan::test::ProgramClock clock;
    for (const BoardMode mode : {BoardMode::Download, BoardMode::Normal}) {
        boardsim::InProcessBoards boards(mode);
        Faults f;
        f.noAnswer = true;
        boards.board(1).setFaults(f);
        RecordingIceErrorSink errors;
        IceLink link(&errors, clock);
        IceTicks ticks(clock);
        link.ensureiceport();
        const korvan::test::CpuWatch watch;
        const ReadExchange x = mode == BoardMode::Download
            ? downloadread(link, flashblockpacket(flashreadop(Flash::First, 0), 0), receivecap::large)
            : normalread(link, ticks, tracepacket(0), receivecap::large, NormalHandshakeForm::trace(tracepacket(0)));
        QCOMPARE(x.handshake, HandshakeEnd::Limit);
        QVERIFY2(watch.share() <= korvan::test::kIdleWaitShare, qPrintable(QString::number(watch.share())));
    }
}

// Each thread's bound is its own: a silent board's wait lasts its whole
// bound of the waiting thread's own sleeps while another thread sleeps a
// long sleep on the same clock meanwhile.
void DownloadTest::aBoundIsTheWaitersOwn()
{
    // The program's clock, counting the sleeps of the waiting thread.
    struct CountingClock : korvan::test::ProgramClock {
        void sleepMs(int ms) override
        {
            if (std::this_thread::get_id() == waiter.load())
                slept += ms;
            ProgramClock::sleepMs(ms);
        }
        std::atomic<std::thread::id> waiter;
        std::atomic<qint64> slept{0};
    };
    CountingClock clock;
    boardsim::InProcessBoards boards(BoardMode::Download);
    Faults f;
    f.noAnswer = true;
    boards.board(1).setFaults(f);
    RecordingIceErrorSink errors;
    IceLink link(&errors, clock);
    ReadExchange x;
    qint64 waited = -1;
    std::thread waiter([&] {
        link.ensureiceport();
        clock.waiter = std::this_thread::get_id();
        const qint64 start = clock.nowMs();
        x = downloadread(link, flashblockpacket(flashreadop(Flash::First, 0), 0), receivecap::large);
        waited = clock.nowMs() - start;
    });
    // Another thread (a reader of another port, say) sleeps five seconds
    // once the wait has begun.
    std::thread other([&] {
        while (clock.slept.load() == 0)
            korvan::test::letOthersRun();
        clock.sleepMs(5000);
    });
    waiter.join();
    other.join();
    QCOMPARE(x.handshake, HandshakeEnd::Limit);
    QVERIFY2(clock.slept.load() >= x.boundMs,
        qPrintable(QStringLiteral("the wait slept %1 ms of a bound of %2 ms").arg(clock.slept.load()).arg(x.boundMs)));
    QVERIFY2(waited >= x.boundMs && waited <= x.boundMs + 30, qPrintable(QString::number(waited)));
}

void DownloadTest::unacknowledgedEraseThenProbe()
{
    // An erase whose answer was not taken (its command was stopped during
    // the settle delay): the next action's probe still finds the board in
    // download mode (its DTR rise takes the pending answer).
    Rig rig(BoardMode::Download);
    rig.link.ensureiceport();
    QVERIFY(writeframe(rig.link, chiperasepacket(Flash::Second)));
    rig.link.closeiceport();
    QVERIFY(rig.board1->lines() & ModemDsr);
    rig.link.ensureiceport();
    QVERIFY(rig.link.probemode(PortLink::Switch::Download).isEmpty());
}

// ---- run control on the board ------------------------------------------------------

class RunControlTest : public QObject {
    Q_OBJECT
private slots:
    void goBreakpointStop();
};

void RunControlTest::goBreakpointStop()
{
    Rig rig;
    rig.link.ensureiceport();
    QVERIFY(writeframe(rig.link, runpacket(resetop(2))));
    QVERIFY(rig.link.readmodemstatus());
    QVERIFY(rig.link.modemstatus() & ModemRlsd);
    QCOMPARE(rig.board1->traceOption(), 2);
    QCOMPARE(sendbreakpointframe(rig.link, rig.ticks, breakpointpacket(4, 0x0ABC, 3)), HandshakeEnd::Answered);

    QVERIFY(writeframe(rig.link, runpacket(runop::go)));
    QVERIFY(rig.link.readmodemstatus());
    QVERIFY(!(rig.link.modemstatus() & ModemRlsd));
    QVERIFY(!rig.board1->hitBreakpoint(5)); // a free slot
    QVERIFY(rig.board1->hitBreakpoint(4));  // the test makes the target stop
    QVERIFY(rig.link.readmodemstatus());
    QVERIFY(rig.link.modemstatus() & ModemRlsd);
    const ReadExchange debug = normalread(rig.link, rig.ticks, debugblockpacket(), receivecap::debugArea);
    QCOMPARE(quint8(debug.reply.bytes[10]), quint8(0xBC));
    QCOMPARE(quint8(debug.reply.bytes[11]), quint8(0x0A));

    QVERIFY(writeframe(rig.link, runpacket(runop::step)));
    QCOMPARE(rig.board1->programCounter(), quint16(0x0ABD));
    QVERIFY(writeframe(rig.link, runpacket(tracegoop(1))));
    QVERIFY(rig.board1->tracing());
    QVERIFY(writeframe(rig.link, runpacket(runop::stop)));
    QVERIFY(!rig.board1->targetRunning());
    QVERIFY(rig.link.readmodemstatus());
    QVERIFY(rig.link.modemstatus() & ModemRlsd);
}

KORVAN_TEST_MAIN(LinkTest, HandshakeTest, DownloadTest, RunControlTest)

#include "test_link_exchange.moc"

