// The IDE's read-backs against the one end of a transfer, on the simulated
// board in this process: the Read Memory window's read, the Read Debug and
// Trace window's debug and trace reads; each run whole, stopped while the
// board is silent, lost at its first frame, answered with short replies,
// silent, and answered with more than a reply holds. Each row checks the
// bar (full only after a whole read), the label, the one entry in the error
// window, the controls, the port, and that the next run goes through and
// leaves the error window empty; a silent board's rows also that the read
// ended by itself within its bound, the process asleep while it waited.
#include "emudesk/icelink/memoryread.h"
#include "emudesk/icelink/traceupload.h"

#include "link/frames.h"
#include "link/waitbound.h"
#include "objtransferrig.h"
#include "support/testmain.h"
#include "support/transferends.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace korvan::link;
using namespace objtest;

namespace {

using How = korvan::test::TransferHow;

// What a read sleeps on its clock besides its wait (the pulses).
constexpr qint64 kSlackMs = 100;

class Kind {
public:
    virtual ~Kind() = default;
    QString window = icewin::preaddebug;
    QString bar = readdebugctl::readdebugprogress;
    QString label = readdebugctl::readdebuguplabel;
    QString command;  // the menu item its messages name
    QString control;  // a command its start takes and its end gives back
    QString fullLabel;
    int frames = 1;
    int boundMs = 1000; // the read handshake's 100 ticks

    virtual void prepare(Rig&) {}
    virtual void start(Rig& r) = 0;
    virtual void stop(Rig& r) = 0;
};

class MemoryKind : public Kind {
public:
    MemoryKind()
    {
        window = icewin::preadmemory;
        bar = readmemoryctl::readmemoryprogress;
        label = readmemoryctl::readmemoryuplabel;
        command = QStringLiteral("Upload Memory Data");
        control = QStringLiteral("subuploadmemorydata");
        fullLabel = QStringLiteral("100H"); // one block of 256 bytes for chip type 8
    }
    void start(Rig& r) override { QCOMPARE(r.rc.subuploadmemorydataClick(8), RunControl::Upload::Started); }
    void stop(Rig& r) override { r.rc.subuploadmemorydatastopClick(); }
};

class DebugKind : public Kind {
public:
    DebugKind()
    {
        command = QStringLiteral("Upload Debug Data");
        control = QStringLiteral("subuploaddebugdata");
        fullLabel = QStringLiteral("400H"); // the debug block, then 1024 register bytes
        frames = 2;
    }
    void start(Rig& r) override
    {
        QCOMPARE(r.rc.subuploaddebugdataClick(DebugReadSettings{}), RunControl::Upload::Started);
    }
    void stop(Rig& r) override { r.rc.subuploaddatastopClick(); }
};

class TraceKind : public Kind {
public:
    QTemporaryDir dir;
    std::unique_ptr<TraceUpload> upload;
    TraceKind()
    {
        command = QStringLiteral("Upload Trace Data");
        control = QStringLiteral("subuploadtracedata");
        fullLabel = QStringLiteral("2000H"); // two reads of 4096 bytes
        frames = 2;
        boundMs = WaitBound::reply(tracepacket(0)).ticks() * 10;
    }
    void prepare(Rig& r) override
    {
        upload = std::make_unique<TraceUpload>([&r] { return r.rc.context(); }, dir.filePath(QStringLiteral("icetemp.dat")));
        r.rc.setTraceReading(upload.get());
    }
    void start(Rig& r) override { QCOMPARE(r.rc.subuploadtracedataClick(), RunControl::Upload::Started); }
    void stop(Rig& r) override { r.rc.subuploaddatastopClick(); }
};

std::unique_ptr<Kind> makeKind(const QString& name)
{
    if (name == QLatin1String("Upload Memory Data"))
        return std::make_unique<MemoryKind>();
    if (name == QLatin1String("Upload Debug Data"))
        return std::make_unique<DebugKind>();
    return std::make_unique<TraceKind>();
}

const QStringList kKinds = {QStringLiteral("Upload Memory Data"), QStringLiteral("Upload Debug Data"),
    QStringLiteral("Upload Trace Data")};

} // namespace

class ReadBackEndTable : public QObject {
    Q_OBJECT
private slots:
    void ends_data()
    {
        korvan::test::addtransferrows(kKinds, [](const QString&) {
            // A lost port ends a read at once: the first frame is the row
            // that tells.
            return korvan::test::TransferFacts{1, true, true};
        });
    }
    void ends()
    {
        QFETCH(QString, kind);
        QFETCH(How, how);
        const std::unique_ptr<Kind> k = makeKind(kind);
        // Every wait is timed on the program's own clock (a real wait, and
        // short). A silent board keeps the read in its handshake until the
        // Stop only while time stands still.
        korvan::test::ProgramClock clock;
        const bool silent = korvan::test::silent(how);
        Rig r(BoardMode::Normal, &clock);
        if (how == How::StopSilent)
            clock.setFrozen(true);
        k->prepare(r);
        int lostAt = 0;
        r.board->setFaults(korvan::test::transferfaults(how, k->frames, &lostAt));
        const korvan::test::CpuWatch watch;
        const qint64 started = clock.nowMs();
        k->start(r);
        if (QTest::currentTestFailed())
            return;
        if (how == How::StopSilent) {
            QVERIFY(korvan::test::waitUntil([&] { return !r.board->frames().isEmpty(); }));
            k->stop(r);
            clock.setFrozen(false);
        }
        QVERIFY(r.idle());
        if (silent)
            korvan::test::checkidlewait(clock.nowMs() - started, k->boundMs, kSlackMs, watch.share());

        // The bar: full only after a whole read.
        korvan::test::checkendbar(how, r.view.value(k->window, k->bar), r.view.text(k->window, k->label), k->fullLabel);
        if (QTest::currentTestFailed())
            return;
        // One entry in the error window, in the command's own words; none
        // after a whole read or a Stop.
        const QStringList errors = r.errors.entries();
        korvan::test::checkendmessages(how, errors, k->command);
        if (QTest::currentTestFailed())
            return;
        if (how == How::LostFirst) {
            QVERIFY(r.board->dead());
            QCOMPARE(int(r.board->frames().size()), lostAt);
        }
        if (how == How::Short)
            QVERIFY2(errors.first().startsWith(k->command + QStringLiteral(": "))
                    && errors.first().contains(QStringLiteral("came short")),
                qPrintable(errors.first()));
        // The command is back and the port is closed.
        QCOMPARE(r.view.enabled(k->window, k->control), std::optional<bool>(true));
        QVERIFY(!r.board->hostConnected());

        // The next run goes through, without a restart.
        if (how == How::Completed)
            return;
        r.board->setFaults({});
        r.board->clearTranscript();
        k->start(r);
        QVERIFY(r.idle());
        QCOMPARE(r.view.value(k->window, k->bar), 100);
        // The error of the last read does not stand beside a good one.
        QVERIFY2(r.errors.entries().isEmpty(), qPrintable(r.errors.entries().join(QLatin1Char('|'))));
        QCOMPARE(r.view.enabled(k->window, k->control), std::optional<bool>(true));
    }
};

// Each reply of each read at its length, one byte short and one byte long:
// short, the read stops there and says that it came short, its bar short of
// full; long (the board sends a byte beyond what the reply asks for, within
// what a reply can hold), the read is whole.
class ReplyLengthTable : public QObject {
    Q_OBJECT
private slots:
    void replyLengths_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("length");  // the reply's length
        QTest::addColumn<int>("by");      // -1: one byte short; 1: one byte long
        QTest::addColumn<int>("frames");  // the frames the board gets when the reply is short
        const struct {
            const char* kind;
            int length;
            int frames;
        } replies[] = {{"Upload Memory Data", 256, 1}, {"Upload Debug Data", 16, 1}, {"Upload Debug Data", 1024, 2},
            {"Upload Trace Data", 4096, 1}};
        for (const auto& reply : replies)
            for (const int by : {-1, 1})
                QTest::addRow("%s, reply of %d bytes, one byte %s", reply.kind, reply.length, by < 0 ? "short" : "long")
                    << QString::fromLatin1(reply.kind) << reply.length << by << reply.frames;
    }
    void replyLengths()
    {
        QFETCH(QString, kind);
        QFETCH(int, length);
        QFETCH(int, by);
        QFETCH(int, frames);
        const std::unique_ptr<Kind> k = makeKind(kind);
        korvan::test::ProgramClock clock;
        Rig r(BoardMode::Normal, &clock);
        k->prepare(r);
        boardsim::Faults faults;
        if (by < 0)
            faults.shortReply = length - 1;
        else
            faults.oversizedReply = 1;
        r.board->setFaults(faults);
        k->start(r);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(r.idle());
        const QStringList errors = r.errors.entries();
        if (by < 0) {
            QCOMPARE(errors.size(), 1);
            QVERIFY2(errors.first().startsWith(k->command + QStringLiteral(": ")) && errors.first().contains(QStringLiteral("came short")),
                qPrintable(errors.first()));
            QVERIFY(r.view.value(k->window, k->bar) < 100);
            // Nothing is asked for after the reply that came short.
            QCOMPARE(int(r.board->frames().size()), frames);
        } else {
            QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('|'))));
            QCOMPARE(r.view.value(k->window, k->bar), 100);
            QCOMPARE(r.view.text(k->window, k->label), k->fullLabel);
        }
    }
};

KORVAN_TEST_MAIN(ReadBackEndTable, ReplyLengthTable)
#include "test_icelink_readbackends.moc"
