// The link through a real icesim process: KORVAN_COM1 names its socket,
// the control connection drives the board and reads its transcript.
#include "link/frames.h"
#include "link/handshake.h"
#include "link/icetexts.h"
#include "link/portlink.h"
#include "link/simsocketport.h"
#include "link/simwire.h"
#include "shared/messagebus.h"
#include "support/manualclock.h"
#include "support/recordingiceerrorsink.h"
#include "support/testinstall.h"
#include "support/testmain.h"
#include "tools/boardsim/simcontrol.h"
#include "tools/boardsim/simserver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QtTest>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace korvan::link;
using namespace emudesk;

namespace {

QByteArray hexBytes(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// A raw connection to a board's socket, at a path of any length.
bool connectTo(QLocalSocket& socket, const QString& path)
{
    // Once the socket has taken the descriptor it also closes it; only when it refuses is the
    // descriptor closed here.
    const int fd = simwire::connectSocket(path);
    if (fd < 0)
        return false;
    if (socket.setSocketDescriptor(qintptr(fd)))
        return true;
    ::close(fd);
    return false;
}

// An icesim process with its socket in a private installation folder (or
// a folder below it); KORVAN_COM1 points at it while the object lives.
class Icesim {
public:
    // Blocks until the board has printed its ready line, so a port can connect as soon as ready()
    // is true. The variable is set even when the start failed, so a test must check ready() first.
    explicit Icesim(const QStringList& extra = {}, const QString& below = {})
    {
        QDir(m_install.home()).mkpath(below.isEmpty() ? QStringLiteral(".") : below);
        m_socket = m_install.home() + (below.isEmpty() ? QString() : QLatin1Char('/') + below)
            + QStringLiteral("/icesim.sock");
        m_process.setProgram(korvan::test::programFolder() + QStringLiteral("/icesim"));
        m_process.setArguments(QStringList{QStringLiteral("--socket"), m_socket} + extra);
        // Standard output stays free of error text, so waitForLine sees only what the board prints
        // there.
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start();
        m_ready = m_process.waitForStarted(korvan::test::kHangBoundMs) && waitForLine("icesim ready");
        qputenv("KORVAN_COM1", ("sim:" + m_socket).toLocal8Bit());
    }
    // Some tests end the process themselves, hence the check of its state. A board that ignores
    // the polite request within the bound is killed, and the last wait lets QProcess collect it
    // before the folder goes.
    ~Icesim()
    {
        qunsetenv("KORVAN_COM1");
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(korvan::test::kHangBoundMs))
                m_process.kill();
            m_process.waitForFinished(korvan::test::kHangBoundMs);
        }
    }

    bool ready() const { return m_ready; }
    QString socket() const { return m_socket; }
    QProcess& process() { return m_process; }
    // The control client is made with the first command and kept for the later ones. It is
    // separate from the port, so commands can be sent while a link holds the line.
    QString run(const QString& command)
    {
        if (!m_control)
            m_control = std::make_unique<boardsim::SimControl>(m_socket);
        return m_control->command(command);
    }

private:
    // The text is gathered over several reads, since a line may arrive in two parts. Output is
    // read before the state is checked, so a line printed just before the process ended still
    // counts; an ended process stops the wait at once.
    bool waitForLine(const char* text)
    {
        QElapsedTimer timer;
        timer.start();
        QByteArray out;
        while (timer.elapsed() < korvan::test::kHangBoundMs) {
            if (m_process.waitForReadyRead(100))
                out += m_process.readAllStandardOutput();
            if (out.contains(text))
                return true;
            if (m_process.state() == QProcess::NotRunning)
                return false;
        }
        return false;
    }

    // Declared first and so destroyed last: the folder with the socket outlives the process and
    // the control client.
    korvan::test::TestInstall m_install{false};
    QString m_socket;
    QProcess m_process;
    bool m_ready = false;
    std::unique_ptr<boardsim::SimControl> m_control;
};

} // namespace

// Each slot that makes an Icesim has a board process of its own, so no fault or memory content
// passes from one slot to the next. A failed check returns from the slot, and the destructor then
// ends the process. Protocol time runs on a ManualClock, while real timers only bound the waiting
// for another process.
class IcesimTest : public QObject {
    Q_OBJECT
private slots:
    void readThroughIcesim();
    void wrongModeProbe();
    void faultsInNoRealTime();
    void targetStopsAtBreakpoint();
    void lineHeldByAnotherPort();
    void downloadRoundTrip();
    void endsWithItsParent();
    void wireOrder();
    void boardVanishes();
    void killSwitchDropsThePort();
    void socketPathIsCheckedAndMayBeRelative();
    void socketPathLongerThanAnAddressHolds();
    void aQuitReceiverThatEndsTheServer();
};

void IcesimTest::readThroughIcesim()
{
    Icesim sim;
    QVERIFY(sim.ready());
    // Puts 16 known bytes in the board's debug memory; the read below must bring back just these.
    QCOMPARE(sim.run("poke debug 7000 00112233445566778899AABBCCDDEEFF"), QStringLiteral("ok"));

    korvan::ManualClock clock;
    RecordingIceErrorSink errors;
    IceLink link(&errors, clock);
    IceTicks ticks(clock);
    link.ensureiceport();
    QVERIFY(link.com1connected());
    // Shows that the setting in KORVAN_COM1 led to the socket port and not to another kind.
    QVERIFY(dynamic_cast<SimSocketPort*>(link.port().get()));
    QVERIFY(link.probemode(PortLink::Switch::Normal).isEmpty());
    // Empties the board's records after the probe, so the frames and the transcript compared below
    // hold the one read and the closing of the line.
    QVERIFY(sim.run("clear") == QLatin1String("ok"));

    const ReadExchange r = normalread(link, ticks, debugblockpacket(), receivecap::debugArea);
    QCOMPARE(r.handshake, HandshakeEnd::Answered);
    QCOMPARE(r.reply.bytes, hexBytes("00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF"));
    link.closeiceport();

    QCOMPARE(sim.run("frames"), QStringLiteral("ok\n70 00 70 20 00 31"));
    // The lines rise before the reply and fall after it, and the closing comes last because the
    // port was closed before this question.
    QCOMPARE(sim.run("transcript"),
        QStringLiteral("ok\nframe 70 00 70 20 00 31 read debug length 16\nCTS 1\nDTR 1\nreply 16 bytes\nCTS 0\nDTR 0\n"
                       "host closes the line"));
    QVERIFY(errors.entries().isEmpty());
}

void IcesimTest::wrongModeProbe()
{
    Icesim sim(QStringList{QStringLiteral("--mode"), QStringLiteral("download")});
    QVERIFY(sim.ready());
    korvan::ManualClock clock;
    IceLink link(nullptr, clock);
    link.ensureiceport();
    // The board is in download mode, so the probe for normal mode gives the text that asks the
    // user to switch.
    QCOMPARE(link.probemode(PortLink::Switch::Normal), icetexts::switchToNormalMode);
    QVERIFY(!link.com1connected()); // closed by the refusal
    QCOMPARE(sim.run("mode normal"), QStringLiteral("ok"));
    // The refusal closed the port, so it has to be opened again before the next probe.
    link.ensureiceport();
    QVERIFY(link.probemode(PortLink::Switch::Normal).isEmpty());
    // The same check the other way round: the board is now in normal mode and download mode is
    // refused.
    QCOMPARE(link.probemode(PortLink::Switch::Download), icetexts::switchToDownloadMode);
}

void IcesimTest::faultsInNoRealTime()
{
    Icesim sim;
    QVERIFY(sim.ready());
    korvan::ManualClock clock;
    IceLink link(nullptr, clock);
    IceTicks ticks(clock);
    link.ensureiceport();

    // A board that never answers: the 100-tick limit on the ManualClock.
    QCOMPARE(sim.run("fault noanswer on"), QStringLiteral("ok"));
    QElapsedTimer real;
    real.start();
    // The time on the manual clock is measured apart from the real time: the limit must pass on
    // the first, and only the hang bound applies to the second.
    qint64 start = clock.nowMs();
    const ReadExchange silent = normalread(link, ticks, memorypacket(2), receivecap::large);
    QCOMPARE(silent.handshake, HandshakeEnd::Limit);
    // A limit of 100 ticks that takes at least 1000 ms means 10 ms a tick.
    QVERIFY(clock.nowMs() - start >= 1000);
    QVERIFY2(real.elapsed() < korvan::test::kHangBoundMs, qPrintable(QString::number(real.elapsed())));
    QVERIFY(silent.reply.bytes.isEmpty());

    // A stuck answer line: the breakpoint's 20 ticks.
    QCOMPARE(sim.run("fault none"), QStringLiteral("ok"));
    // The earlier fault was cleared just before, so that only the stuck line acts here.
    QCOMPARE(sim.run("fault stuck on"), QStringLiteral("ok"));
    start = clock.nowMs();
    QCOMPARE(sendbreakpointframe(link, ticks, breakpointpacket(0, 0x0100, 1)), HandshakeEnd::Limit);
    // 20 ticks of 10 ms make 200 ms; the upper bound shows that the breakpoint does not use the
    // longer limit of 100 ticks.
    QVERIFY(clock.nowMs() - start >= 200 && clock.nowMs() - start < 300);

    // Oversized and short replies.
    QCOMPARE(sim.run("fault none"), QStringLiteral("ok"));
    link.closeiceport(); // the stuck line is cleared by the next probe's DTR rise
    link.ensureiceport();
    QVERIFY(link.probemode(PortLink::Switch::Normal).isEmpty());
    // The debug block is 16 bytes, and the fault adds 1265 to it, which gives the 1281 bytes
    // expected in the queue.
    QCOMPARE(sim.run("fault oversize 1265"), QStringLiteral("ok"));
    const ReadExchange big = normalread(link, ticks, debugblockpacket(), receivecap::debugArea);
    QCOMPARE(big.reply.status, Reply::Status::Oversized);
    QCOMPARE(big.reply.queued, 1281);
    // The surplus must be gone from the port, or the next read would begin with bytes of this
    // reply.
    QCOMPARE(link.port()->bytesWaiting(), 0);
    QCOMPARE(sim.run("fault oversize off"), QStringLiteral("ok"));
    QCOMPARE(sim.run("fault short 5"), QStringLiteral("ok"));
    const ReadExchange small = normalread(link, ticks, registerareapacket(false), receivecap::debugArea);
    // A short reply still ends the handshake as answered; only the number of bytes shows that
    // something is missing.
    QCOMPARE(small.handshake, HandshakeEnd::Answered);
    QCOMPARE(small.reply.bytes.size(), 5);
}

void IcesimTest::targetStopsAtBreakpoint()
{
    Icesim sim;
    QVERIFY(sim.ready());
    korvan::ManualClock clock;
    IceLink link(nullptr, clock);
    IceTicks ticks(clock);
    link.ensureiceport();
    // The order matters: the target is reset, gets its breakpoint and only then runs, so the
    // breakpoint is in the board before the start.
    QVERIFY(writeframe(link, runpacket(resetop(0))));
    QCOMPARE(sendbreakpointframe(link, ticks, breakpointpacket(1, 0x0222, 1)), HandshakeEnd::Answered);
    QCOMPARE(sim.run("breakpoint 1"), QStringLiteral("ok address=0222 password=0000 sent=1"));
    QVERIFY(writeframe(link, runpacket(runop::go)));
    QVERIFY(link.readmodemstatus());
    // The line is low while the target runs; its rise is what the loop below waits for.
    QVERIFY(!(link.modemstatus() & ModemRlsd));

    // The run thread polls RLSD; the board stops the target meanwhile.
    QCOMPARE(sim.run("break 1"), QStringLiteral("ok"));
    QElapsedTimer real;
    real.start();
    bool stopped = false;
    // Bounded by real time, since the board is a process of its own and its line change has to
    // travel through the socket.
    while (!stopped && real.elapsed() < korvan::test::kHangBoundMs) {
        QVERIFY(link.readmodemstatus());
        stopped = link.modemstatus() & ModemRlsd;
        clock.sleepMs(1);
    }
    QVERIFY(stopped);
    QVERIFY(link.probemode(PortLink::Switch::Normal).isEmpty());
    const ReadExchange debug = normalread(link, ticks, debugblockpacket(), receivecap::debugArea);
    // Bytes 10 and 11 of the debug block hold the address low byte first, so 22 02 is 0222, the
    // breakpoint's address and the pc in the state below.
    QCOMPARE(debug.reply.bytes.mid(10, 2), hexBytes("22 02"));
    QVERIFY(sim.run("state").startsWith(QLatin1String("ok mode=normal running=0 tracing=0 pc=0222")));
}

void IcesimTest::lineHeldByAnotherPort()
{
    Icesim sim;
    QVERIFY(sim.ready());
    korvan::ManualClock clock;
    // This port takes the line first and keeps it open while the second one tries.
    PortLink other(clock);
    other.ensureport();
    QVERIFY(other.com1connected());

    RecordingIceErrorSink errors;
    IceLink link(&errors, clock);
    link.ensureiceport();
    QVERIFY(!link.com1connected());
    QVERIFY(link.takeLinkfailed());
    // One entry shows that the refused attempt was reported once.
    QCOMPARE(errors.entries(), QStringList{icetexts::connectFail});

    other.closeport();
    // No wait lies between closing and opening, so the board must have let go of the first port by
    // the time the second connects.
    link.ensureiceport(); // free again at once
    QVERIFY(link.com1connected());
}

void IcesimTest::downloadRoundTrip()
{
    Icesim sim(QStringList{QStringLiteral("--mode"), QStringLiteral("download")});
    QVERIFY(sim.ready());
    korvan::ManualClock clock;
    PortLink link(clock);
    link.ensureport();
    QVERIFY(link.probemode(PortLink::Switch::Download).isEmpty());

    // The sector is erased before it is written; the bytes past the image are later expected to
    // read FF.
    QVERIFY(writeframe(link, sectorerasepacket(Flash::Second, 0)));
    QCOMPARE(downloadhandshake(link, DownloadHandshakeForm::Write, WaitBound::erase(sectorerasepacket(Flash::Second, 0))),
        HandshakeEnd::Answered);
    QByteArray image;
    for (int line = 0; line < 64; ++line) {
        QByteArray data;
        for (int i = 0; i < 8; ++i)
            data.append(char(line * 8 + i));
        image += data;
        QCOMPARE(sendrecordframe(link, recordpacket(recordcommand(Flash::Second, 0), quint16(line * 8), data)),
            HandshakeEnd::Answered);
    }
    QVERIFY(link.port()->setRts(true));
    const ReadExchange back = downloadread(link, flashblockpacket(flashreadop(Flash::Second, 0), 0), receivecap::codeUpload,
        DownloadHandshakeForm::Write);
    QCOMPARE(back.handshake, HandshakeEnd::Answered);
    // The read returns 4096 bytes, of which the records filled only the first 512; the next four
    // are checked to be still erased.
    QCOMPARE(back.reply.bytes.size(), 4096);
    QCOMPARE(back.reply.bytes.left(512), image);
    QCOMPARE(back.reply.bytes.mid(512, 4), QByteArray(4, char(0xFF)));
    // 1F8 is 504, the start of the last record, and 504 - 256 = 248 is F8, so the eight bytes run
    // from F8 to FF. This asks the board directly and not through the link.
    QCOMPARE(sim.run("peek flash2 1F8 8"), QStringLiteral("ok F8F9FAFBFCFDFEFF"));
    link.closeport();
}

void IcesimTest::endsWithItsParent()
{
    // A sleeping process plays the parent. The board is not its child and only gets its pid, so it
    // has to notice the end by watching that pid. The 30 seconds end the sleeper even if the test
    // is cut short.
    QProcess parent;
    parent.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    QVERIFY(parent.waitForStarted(korvan::test::kHangBoundMs));
    Icesim sim(QStringList{QStringLiteral("--parent-pid"), QString::number(parent.processId())});
    QVERIFY(sim.ready());
    QVERIFY(QFileInfo::exists(sim.socket()));
    parent.kill();
    // A killed process keeps its pid until it has been waited for, so without this wait the parent
    // could still seem to exist.
    parent.waitForFinished(korvan::test::kHangBoundMs);
    QVERIFY(sim.process().waitForFinished(korvan::test::kHangBoundMs));
    // A normal exit means that the board left by itself and was not ended by a signal.
    QCOMPARE(sim.process().exitStatus(), QProcess::NormalExit);
    QVERIFY(!QFileInfo::exists(sim.socket())); // cleaned up on the way out
}

void IcesimTest::wireOrder()
{
    // On the socket itself: the reply bytes come before the line change
    // that announces them, and the sync echo after both.
    Icesim sim;
    QVERIFY(sim.ready());
    QLocalSocket socket;
    QVERIFY(connectTo(socket, sim.socket()));
    // All four messages are written before anything is read, so the order of the answers is the
    // board's own doing. The sync comes last, and its echo marks the end of what the test has to
    // collect.
    socket.write(simwire::encode(simwire::Hello));
    socket.write(simwire::encode(simwire::Data, memorypacket(1)));
    socket.write(simwire::encode(simwire::Dtr, QByteArray(1, 1)));
    socket.write(simwire::encodeNumber(simwire::Sync, 7));
    socket.flush();
    QByteArray buffer;
    QList<simwire::Message> messages;
    QElapsedTimer timer;
    timer.start();
    // Stops at the sync echo. A message may be split over two reads: take removes whole messages,
    // and the rest waits in the buffer for more.
    while (timer.elapsed() < korvan::test::kHangBoundMs && (messages.isEmpty() || messages.last().type != simwire::Sync)) {
        if (socket.waitForReadyRead(100))
            buffer += socket.readAll();
        simwire::Message m;
        while (simwire::take(buffer, &m) == simwire::TakeResult::Message)
            messages.append(m);
    }
    // Each message becomes a short label that can be compared as text: L with the line bits as two
    // hex digits, D with the number of bytes, otherwise the type character. Between Lb0 and La0
    // only the bit 10 differs, the CTS line.
    QStringList kinds;
    for (const simwire::Message& m : messages) {
        if (m.type == simwire::Lines)
            kinds << QStringLiteral("L%1").arg(simwire::payloadNumber(m.payload), 2, 16, QLatin1Char('0'));
        else if (m.type == simwire::Data)
            kinds << QStringLiteral("D%1").arg(m.payload.size());
        else
            kinds << QString(QLatin1Char(m.type));
    }
    // Welcome, CTS up (with DSR and RLSD), the 256 bytes, CTS down, the echo.
    QCOMPARE(kinds, (QStringList{"W", "Lb0", "D256", "La0", "S"}));
    // The echo carries back the number that was sent with the request.
    QCOMPARE(simwire::payloadNumber(messages.last().payload), 7u);
}

void IcesimTest::boardVanishes()
{
    Icesim sim;
    QVERIFY(sim.ready());
    korvan::ManualClock clock;
    RecordingIceErrorSink errors;
    IceLink link(&errors, clock);
    IceTicks ticks(clock);
    link.ensureiceport();
    QVERIFY(link.com1connected());
    // Killed without a chance to clean up; the wait makes sure that the process is gone before the
    // link is used.
    sim.process().kill();
    sim.process().waitForFinished(korvan::test::kHangBoundMs);
    QElapsedTimer real;
    real.start();
    // The end must be reported as a lost port and not as a reached limit, which would mean that
    // the link took a dead board for a silent one.
    QCOMPARE(normalhandshake(link, ticks, NormalHandshakeForm::trace(tracepacket(0))), HandshakeEnd::PortLost);
    QVERIFY(real.elapsed() < korvan::test::kHangBoundMs);
    link.closeiceport();
    link.ensureiceport();
    QVERIFY(link.takeLinkfailed());
    // The single entry comes from the failed new connection; losing the port during the handshake
    // added none.
    QCOMPARE(errors.entries(), QStringList{icetexts::connectFail});
}

// The kill switch through icesim: the port's connection drops as when the
// process is killed, and icesim itself keeps serving its control line.
void IcesimTest::killSwitchDropsThePort()
{
    Icesim sim;
    QVERIFY(sim.ready());
    korvan::ManualClock clock;
    RecordingIceErrorSink errors;
    IceLink link(&errors, clock);
    IceTicks ticks(clock);
    link.ensureiceport();
    QVERIFY(link.com1connected());
    // The first way to lose the board: the fault is set beforehand and strikes during the read
    // that follows.
    QCOMPARE(sim.run("fault die 1"), QStringLiteral("ok"));
    QCOMPARE(normalread(link, ticks, memorypacket(2), receivecap::large).handshake, HandshakeEnd::PortLost);
    // The answer to this question is itself the proof that the process still runs and serves its
    // control connection.
    QVERIFY(sim.run("transcript").contains(QStringLiteral("the board dies")));
    // Switched off before the link connects again, so that the new connection is not hit by the
    // same fault.
    QCOMPARE(sim.run("fault die off"), QStringLiteral("ok"));
    link.closeiceport();
    link.ensureiceport();
    QVERIFY(link.com1connected());
    // The second way: the command drops the port without waiting for a frame, and the next
    // handshake finds it gone.
    QCOMPARE(sim.run("kill"), QStringLiteral("ok"));
    QCOMPARE(normalhandshake(link, ticks, NormalHandshakeForm::trace(tracepacket(0))), HandshakeEnd::PortLost);
}

namespace {

// icesim started in a working folder; for the calls that end by themselves.
struct IcesimRun {
    // Stays -1 when the process did not end within the bound, which no check for 0 or 1 can take
    // for a real result.
    int exitCode = -1;
    QString out;
    QString err;
};

// Waits for the program to end, so it suits refused starts and --send calls. A board that keeps
// serving would be killed after the bound and give the empty result.
IcesimRun runIcesim(const QString& folder, const QStringList& arguments)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(korvan::test::programFolder() + QStringLiteral("/icesim"), arguments);
    IcesimRun r;
    if (!p.waitForFinished(korvan::test::kHangBoundMs)) {
        p.kill();
        p.waitForFinished(korvan::test::kHangBoundMs);
        return r;
    }
    r.exitCode = p.exitCode();
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

// The first line a started board prints ("icesim ready <socket>"), or what
// it printed before it ended or the bound passed.
QByteArray firstLine(QProcess& board)
{
    // The board must have been waited for until it started: in the starting state the loop ends at
    // once with nothing read.
    QByteArray out;
    QElapsedTimer timer;
    timer.start();
    while (!out.contains('\n') && timer.elapsed() < korvan::test::kHangBoundMs && board.state() == QProcess::Running)
        if (board.waitForReadyRead(100))
            out += board.readAllStandardOutput();
    return out;
}

// A socket file that no one listens on, as a board that died leaves it
// (at a path of any length).
bool makeStaleSocket(const QString& path)
{
    // Closing a bound socket does not remove its file, and listen was never called, so a
    // connection to the path is refused. bind fails when something already lies at the path, so it
    // must be free.
    const korvan::SocketAddress address(path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = fd >= 0 && address.valid() && ::bind(fd, address.address(), address.size()) == 0;
    if (fd >= 0)
        ::close(fd);
    return bound && QFileInfo(path).exists();
}

} // namespace

// The socket path: relative to the working folder; a stale socket there is
// replaced, while a file that is not a socket and a socket a running board
// serves are left alone with a message.
void IcesimTest::socketPathIsCheckedAndMayBeRelative()
{
    korvan::test::TestInstall install(false);
    const QString folder = install.home();
    QVERIFY(QDir(folder).mkpath(QStringLiteral("sim")));
    // The absolute form is what the messages and the ready line must show, although the program is
    // given the relative one.
    const QString socket = folder + QStringLiteral("/sim/board.sock");

    // Not a socket: refused, the file kept whole.
    install.write(QStringLiteral("sim/board.sock"), "keep me\n");
    IcesimRun refused = runIcesim(folder, {QStringLiteral("--socket"), QStringLiteral("sim/board.sock")});
    // The refusal is an ordinary exit with code 1 and a reason on standard error, and the content
    // of the file is compared afterwards.
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.err.contains(QStringLiteral("cannot listen on ") + socket) && refused.err.contains(QLatin1String("not a socket")),
        qPrintable(refused.err));
    QCOMPARE(install.read(QStringLiteral("sim/board.sock")), QByteArray("keep me\n"));
    // The plain file has to go first, since the stale socket is bound at the same path.
    QVERIFY(QFile::remove(socket));

    // A stale socket is replaced; the relative path is the working folder's.
    QVERIFY(makeStaleSocket(socket));
    QProcess board;
    board.setWorkingDirectory(folder);
    board.setProgram(korvan::test::programFolder() + QStringLiteral("/icesim"));
    board.setArguments({QStringLiteral("--socket"), QStringLiteral("sim/board.sock")});
    board.start();
    QVERIFY(board.waitForStarted(korvan::test::kHangBoundMs));
    // The whole output is compared, so the board must name the absolute path and print nothing
    // before or with that line.
    QCOMPARE(firstLine(board), QByteArray("icesim ready ") + socket.toLocal8Bit() + "\n");
    // With --send the program acts as a client: it passes one command to the running board, prints
    // the answer and ends.
    const IcesimRun state = runIcesim(folder, {QStringLiteral("--socket"), QStringLiteral("sim/board.sock"),
                                                  QStringLiteral("--send"), QStringLiteral("state")});
    QCOMPARE(state.exitCode, 0);
    QVERIFY2(state.out.startsWith(QLatin1String("ok mode=normal")), qPrintable(state.out));

    // A second board on the same path leaves the first one serving.
    const IcesimRun second = runIcesim(folder, {QStringLiteral("--socket"), socket});
    QCOMPARE(second.exitCode, 1);
    QVERIFY2(second.err.contains(QLatin1String("another board listens there")), qPrintable(second.err));
    // A new control client gets an answer, so the refused second board has neither replaced nor
    // removed the first one's socket.
    QCOMPARE(boardsim::SimControl(socket).command(QStringLiteral("mode download")), QStringLiteral("ok"));

    board.terminate();
    QVERIFY(board.waitForFinished(korvan::test::kHangBoundMs));
    // A board that is asked to end takes its socket file with it, unlike one that is killed.
    QVERIFY(!QFileInfo::exists(socket));
}

// A socket path longer than a socket address holds (the board in a long
// installation, TMPDIR or runtime folder): the board listens there with
// the file its user's only, a port and the control client reach it, a
// killed board's socket is replaced by the next board, and the file goes
// with the board.
void IcesimTest::socketPathLongerThanAnAddressHolds()
{
    // The folder name alone has 120 characters, more than the 108 bytes that a socket address
    // holds on Linux, so the path is too long wherever the installation lies.
    Icesim sim({}, QString(120, QLatin1Char('f')));
    const QString path = sim.socket();
    // Checks the premise of the test: the path does not fit in the address, the closing zero
    // counted.
    QVERIFY(QFile::encodeName(path).size() >= int(sizeof(sockaddr_un::sun_path)));
    QVERIFY(sim.ready());
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    QVERIFY(S_ISSOCK(st.st_mode));
    // The mask 077 picks the permission bits of group and others, and none of them may be set.
    QCOMPARE(int(st.st_mode & 077), 0);

    // The same bytes and the same read as over a short path, here to show that the port reaches
    // the board.
    QCOMPARE(sim.run("poke debug 7000 00112233445566778899AABBCCDDEEFF"), QStringLiteral("ok"));
    korvan::ManualClock clock;
    IceLink link(nullptr, clock);
    IceTicks ticks(clock);
    link.ensureiceport();
    QVERIFY(link.com1connected());
    QVERIFY(link.probemode(PortLink::Switch::Normal).isEmpty());
    const ReadExchange r = normalread(link, ticks, debugblockpacket(), receivecap::debugArea);
    QCOMPARE(r.reply.bytes, hexBytes("00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF"));
    link.closeiceport();
    const IcesimRun state = runIcesim(QFileInfo(path).path(),
        {QStringLiteral("--socket"), path, QStringLiteral("--send"), QStringLiteral("state")});
    QCOMPARE(state.exitCode, 0);
    QVERIFY2(state.out.startsWith(QLatin1String("ok mode=normal")), qPrintable(state.out));

    // A killed board leaves its file behind, as the check below confirms, so the next board meets
    // a real stale socket at a long path.
    sim.process().kill();
    QVERIFY(sim.process().waitForFinished(korvan::test::kHangBoundMs));
    QVERIFY(QFileInfo::exists(path));
    QProcess next;
    next.start(korvan::test::programFolder() + QStringLiteral("/icesim"), {QStringLiteral("--socket"), path});
    QVERIFY(next.waitForStarted(korvan::test::kHangBoundMs));
    QCOMPARE(firstLine(next), QByteArray("icesim ready ") + QFile::encodeName(path) + "\n");
    // The new board answers on the path, so it has replaced the old file and not merely printed
    // its line.
    QCOMPARE(boardsim::SimControl(path).command(QStringLiteral("mode download")), QStringLiteral("ok"));
    next.terminate();
    QVERIFY(next.waitForFinished(korvan::test::kHangBoundMs));
    QVERIFY(!QFileInfo::exists(path));
}

void IcesimTest::aQuitReceiverThatEndsTheServer()
{
    // The board in-process. The receiver of the quit request frees the
    // server while the same read still holds a command behind the quit: the
    // server handles nothing more and touches nothing of itself.
    korvan::test::TestInstall install(false);
    // Declared before the server that refers to it, so the board is still there when the server is
    // deleted in the middle of its work.
    boardsim::BoardModel board;
    auto* server = new boardsim::SimServer(board);
    QVERIFY(server->listen(install.home() + QStringLiteral("/inprocess.sock")));
    // The server is deleted while it is still sending its own signal. The pointer set to null is
    // what the wait below looks for.
    QObject::connect(server, &boardsim::SimServer::quitRequested, this, [&server] {
        delete server;
        server = nullptr;
    });
    QLocalSocket socket;
    QVERIFY(connectTo(socket, install.home() + QStringLiteral("/inprocess.sock")));
    // Both commands go out in one write, so that the second is already with the server when the
    // first one is handled.
    socket.write(simwire::encode(simwire::Control, "quit") + simwire::encode(simwire::Control, "mode normal"));
    socket.flush();
    QVERIFY(korvan::test::waitUntil([&] { return !server; }));
    // Waits until the server's end is closed, so that all it ever sent has arrived before the
    // answers are counted.
    QVERIFY(korvan::test::waitUntil([&] { return socket.state() == QLocalSocket::UnconnectedState; }));
    QByteArray buffer = socket.readAll();
    simwire::Message answer;
    // The quit itself must still be answered, so the reply has to leave before the server is gone.
    QCOMPARE(simwire::take(buffer, &answer), simwire::TakeResult::Message);
    QVERIFY(answer.payload.startsWith("ok"));
    // One answer only: the command behind the quit was not handled.
    QCOMPARE(simwire::take(buffer, &answer), simwire::TakeResult::NeedMore);
}

KORVAN_TEST_MAIN(IcesimTest)

#include "test_boardsim_icesim.moc"
