// Go, Stop and Step through a real icesim process on the system clock, the
// way run.sh wires emudesk to the simulated board: KORVAN_COM1 names its
// socket, the control connection stops the target and reads the frames.
#include "link/frames.h"
#include "emudesk/icelink/runcontrol.h"
#include "support/heldrunflags.h"
#include "support/recordingiceerrorsink.h"
#include "support/recordingiceview.h"
#include "support/testinstall.h"
#include "support/testmain.h"
#include "tools/boardsim/simcontrol.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

using namespace emudesk;
using emudesk::test::HeldRunFlags;

namespace {

// An icesim process with its socket in a private folder; KORVAN_COM1 points
// at it while the object lives.
class Icesim {
public:
    // Waits until the process has printed that it is ready, because the socket is used next. A
    // failed start is kept in m_ready instead of ending the test here, as QVERIFY works only in
    // the test method; the test has to ask ready() first.
    Icesim()
    {
        m_socket = m_install.home() + QStringLiteral("/icesim.sock");
        m_process.setProgram(korvan::test::programFolder() + QStringLiteral("/icesim"));
        m_process.setArguments({QStringLiteral("--socket"), m_socket});
        m_process.start();
        m_ready = m_process.waitForStarted(korvan::test::kHangBoundMs) && waitForLine("icesim ready");
        qputenv("KORVAN_COM1", ("sim:" + m_socket).toLocal8Bit());
    }
    // Asks the process to end and uses kill() when it has not done so in time. The second wait
    // collects a killed process, so none is left running behind the test.
    ~Icesim()
    {
        qunsetenv("KORVAN_COM1");
        m_process.terminate();
        if (!m_process.waitForFinished(korvan::test::kHangBoundMs))
            m_process.kill();
        m_process.waitForFinished(korvan::test::kHangBoundMs);
    }
    bool ready() const { return m_ready; }
    // Opens the control connection with the first command, not in the constructor, where the
    // process may have failed to start. Later commands use the same connection.
    QString value(const QString& command)
    {
        if (!m_control)
            m_control = std::make_unique<boardsim::SimControl>(m_socket);
        return m_control->value(command);
    }

private:
    // Output may arrive in pieces, so it is gathered and searched as a whole. Waiting in slices of
    // 100 ms lets the loop notice a process that has ended early instead of sitting out the full
    // bound.
    bool waitForLine(const char* text)
    {
        QElapsedTimer timer;
        timer.start();
        QByteArray out;
        while (timer.elapsed() < korvan::test::kHangBoundMs && m_process.state() != QProcess::NotRunning) {
            if (m_process.waitForReadyRead(100))
                out += m_process.readAllStandardOutput();
            if (out.contains(text))
                return true;
        }
        return false;
    }

    // Declared first and so destroyed last: the install whose home folder holds the socket
    // outlives the process and the control connection.
    korvan::test::TestInstall m_install{false};
    QString m_socket;
    QProcess m_process;
    bool m_ready = false;
    std::unique_ptr<boardsim::SimControl> m_control;
};

} // namespace

class IcesimRunTest : public QObject {
    Q_OBJECT
private slots:
    void goStopStep()
    {
        // Declared before the RunControl, so it is destroyed after it and the board is still there
        // while that is taken down.
        Icesim sim;
        QVERIFY(sim.ready());
        HeldRunFlags flags{HeldRunFlags::Start{.assembleok = 1, .resetdone = 1, .firstresetdone = 1}};
        RecordingIceView view;
        RecordingIceErrorSink errors;
        RunControl rc(korvan::Clock::system(), flags.view(), view, errors);
        RunRequest request;
        request.chip.chiptype = 3;

        // Go, then a breakpoint stop at 0x12 made by the board.
        QVERIFY(rc.menugoClick(request));
        QVERIFY(korvan::test::waitUntil([&] { return flags.gothreadrunning.load() == 1; }));
        // The flag above shows the thread on the emudesk side, this one the target on the board.
        // Both are awaited so that the stop meets a running target.
        QVERIFY(korvan::test::waitUntil([&] { return sim.value(QStringLiteral("state")).contains(QStringLiteral("running=1")); }));
        sim.value(QStringLiteral("stop 12"));
        QVERIFY(korvan::test::waitUntil([&] { return rc.workers().running() == 0; }, 10000));
        // The control command reads its number as hexadecimal: "stop 12" halts at 0x12, not at 12.
        QCOMPARE(rc.images().debugprogramcounter(), 0x12);

        // Go, then Stop.
        QVERIFY(rc.menugoClick(request));
        QVERIFY(korvan::test::waitUntil([&] { return flags.gothreadrunning.load() == 1; }));
        QVERIFY(korvan::test::waitUntil([&] { return sim.value(QStringLiteral("state")).contains(QStringLiteral("running=1")); }));
        QVERIFY(rc.menustopClick());
        QVERIFY(korvan::test::waitUntil([&] { return rc.workers().running() == 0; }, 10000));

        // Step, on this thread.
        QCOMPARE(rc.menustepintoClick(request), StepStart::Stepped);
        // No wait is needed, as the step is complete when the click returns. It ends one word past
        // the breakpoint stop at 0x12.
        QCOMPARE(rc.images().debugprogramcounter(), 0x13);
        QVERIFY(errors.entries().isEmpty());

        // Fetched before shutdown(), so that the list ends with what the step sent. Empty parts
        // are skipped because a closing line end would make last() an empty string.
        const QStringList frames = sim.value(QStringLiteral("frames")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Go was clicked twice and its frame must appear twice; the two frames below appear once
        // each, as Stop and Step were clicked once.
        QCOMPARE(frames.count(QStringLiteral("A8 55 55 01 00")), 2);
        QCOMPARE(frames.count(QStringLiteral("58 55 55 01 00")), 1);
        QCOMPARE(frames.count(QStringLiteral("28 55 55 01 00")), 1);
        QCOMPARE(frames.last(), QStringLiteral("50 00 00 10 01 31"));
        rc.shutdown();
    }
};

KORVAN_TEST_MAIN(IcesimRunTest)
#include "test_icelink_icesimrun.moc"
