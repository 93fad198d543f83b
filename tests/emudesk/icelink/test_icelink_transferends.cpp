// Every kind of the IDE's board transfers against the one end of a transfer,
// on the simulated board in this process: the OBJ Download window's word
// download and its two read-backs, the HEX download window's download and
// read-back, and the Version window's read; each run whole, stopped while
// the board is silent, lost at its first, a middle and its last frame,
// (the reads) answered with short replies, silent from the start or from
// the middle on, and answered with more than a reply holds. Each row checks
// the bar, the label, the one entry in the error window, the controls, that
// nothing was sent after the end, and that the next run goes through; a
// silent board's rows also that the transfer ended by itself within its
// bound, the process asleep while it waited (on the program's own clock,
// whose time only its sleeps move: the waits are real, and short, and a
// loaded machine does not stretch them).
#include "emudesk/icelink/versionread.h"

#include "link/frames.h"
#include "link/waitbound.h"
#include "objtransferrig.h"
#include "support/testmain.h"
#include "support/transferends.h"

#include <QtTest>

#include <memory>

using namespace korvan::link;
using namespace objtest;
using boardsim::Faults;
using boardsim::Space;

namespace {

using How = korvan::test::TransferHow;

// What a transfer sleeps on its clock besides the wait that meets a silent
// board: the pulses; and before an erase's answer its settle delay.
constexpr qint64 kSlackMs = 100;
constexpr qint64 kSettleMs = 58 * 10;

class Kind {
public:
    virtual ~Kind() = default;
    QString window = icewin::pobjdownloadform;
    QString bar = objctl::objdownloadprogress;
    QString label = objctl::objdownloadlabel;
    QString fullLabel;
    QString command;
    int frames = 1;
    bool reads = false;
    bool replies = false;  // a version record is read on its way
    int boundMs = 0;       // the longest bound of its waits
    bool erases = false;   // it erases (a settle delay comes first)

    virtual void prepare(Rig&) {}
    virtual void start(Rig& r) = 0;
    virtual void stop(Rig& r) = 0;
    virtual bool done(Rig& r) { return r.rc.workers().running() == 0; }
    virtual bool controlsBack(Rig& r)
    {
        return r.view.enabled(window, objctl::menuobjdownload) == std::optional<bool>(true)
            && r.view.enabled(window, objctl::menuobjupload) == std::optional<bool>(true);
    }
};

const QStringList kWords = {QString(), QStringLiteral("@0000  1234  5678  9ABC  DEF0  0000  1111  2222  3333"),
    QStringLiteral("@0008  4444  5555  6666  7777  8888  9999  AAAA  BBBB")};

class ObjDownload : public Kind {
public:
    ObjDownload()
    {
        command = QStringLiteral("OBJ download");
        // version read, erase, 2 low, 2 high, erase, 2 records
        frames = 8;
        replies = true;
        boundMs = WaitBound::erase(sectorerasepacket(Flash::First, 0)).ms();
        erases = true;
        fullLabel = QStringLiteral("0000H");
    }
    void prepare(Rig& r) override { r.object(kWords); }
    void start(Rig& r) override { QCOMPARE(r.transfer.menuobjdownloadClick(), ObjTransfer::Start::Started); }
    void stop(Rig& r) override { r.transfer.sopbuttonforobjdownloadClick(); }
};

class ObjUpload : public Kind {
public:
    bool eightbit = false;
    explicit ObjUpload(bool eight) : eightbit(eight)
    {
        bar = objctl::objuploadprogress;
        label = objctl::objuploadlabel;
        command = QStringLiteral("OBJ upload");
        reads = true;
        frames = eight ? 16 : 4;
        boundMs = WaitBound::reply(flashblockpacket(0x40, 0)).ms();
        fullLabel = eight ? QStringLiteral("10000H") : QStringLiteral("1800H");
    }
    void prepare(Rig& r) override { r.flags.bodytype1mode = eightbit ? 1 : 0; }
    void start(Rig& r) override { QCOMPARE(r.transfer.menuobjuploadClick(), ObjTransfer::Start::Started); }
    void stop(Rig& r) override { r.transfer.sopbuttonforobjdownloadClick(); }
};

class HexTransfer : public Kind {
public:
    bool upload = false;
    explicit HexTransfer(bool up) : upload(up)
    {
        window = objwin::pchex;
        command = up ? QStringLiteral("HEX upload") : QStringLiteral("HEX download");
        reads = up;
        bar = up ? objctl::objuploadprogress : objctl::objdownloadprogress;
        label = up ? objctl::objuploadlabel : objctl::objdownloadlabel;
        // erase, 2 low, 2 high, erase, 2 records; or 2 + 2 blocks
        frames = up ? 4 : 8;
        boundMs = up ? WaitBound::reply(flashblockpacket(0x40, 0)).ms() : WaitBound::erase(sectorerasepacket(Flash::First, 0)).ms();
        erases = !up;
        fullLabel = up ? QStringLiteral("1800H") : QStringLiteral("0000H");
    }
    void start(Rig& r) override
    {
        // The HEX download window's command has opened the port and
        // locked its controls.
        r.rc.link().ensureiceport();
        QVERIFY(!r.rc.link().takeLinkfailed());
        ObjJob job;
        job.thread = upload ? ObjThread::RiscUpload : ObjThread::RiscDownload;
        job.chiptype = 8;
        job.lines = kWords;
        job.firstpassfolder = r.inst.home();
        r.transfer.startthread(job);
    }
    void stop(Rig& r) override
    {
        r.transfer.state().hexdownloadstop = 1;
        r.transfer.state().hexuploadstop = 1;
    }
};

class VersionUpload : public Kind {
public:
    std::unique_ptr<VersionRead> version;
    VersionUpload()
    {
        window = icewin::pversionup;
        bar = versionctl::iceversionupprogress;
        label = versionctl::iceversionuplabel;
        command = versiontexts::uploadItem;
        reads = true;
        frames = 1;
        boundMs = WaitBound::reply(versionpacket()).ms();
        fullLabel = QStringLiteral("10H");
    }
    void prepare(Rig& r) override { version = std::make_unique<VersionRead>(r.rc); }
    void start(Rig&) override { QCOMPARE(version->subuploadiceordownloadversionClick({8}), VersionRead::Start::Started); }
    void stop(Rig&) override { version->Button1Click(); }
    bool done(Rig& r) override { return !version->running() && Kind::done(r); }
    bool controlsBack(Rig& r) override
    {
        return r.view.enabled(window, QStringLiteral("subuploadiceordownloadversion")) == std::optional<bool>(true);
    }
};

std::unique_ptr<Kind> makeKind(const QString& name)
{
    if (name == QLatin1String("OBJ download"))
        return std::make_unique<ObjDownload>();
    if (name == QLatin1String("OBJ upload, word lines"))
        return std::make_unique<ObjUpload>(false);
    if (name == QLatin1String("OBJ upload, 8-bit body"))
        return std::make_unique<ObjUpload>(true);
    if (name == QLatin1String("HEX download"))
        return std::make_unique<HexTransfer>(false);
    if (name == QLatin1String("HEX upload"))
        return std::make_unique<HexTransfer>(true);
    return std::make_unique<VersionUpload>();
}

const QStringList kKinds = {QStringLiteral("OBJ download"), QStringLiteral("OBJ upload, word lines"),
    QStringLiteral("OBJ upload, 8-bit body"), QStringLiteral("HEX download"), QStringLiteral("HEX upload"),
    QStringLiteral("Version upload")};

} // namespace

class TransferEndTable : public QObject {
    Q_OBJECT
private slots:
    void ends_data()
    {
        korvan::test::addtransferrows(kKinds, [](const QString& name) {
            const std::unique_ptr<Kind> k = makeKind(name);
            return korvan::test::TransferFacts{k->frames, k->reads, k->replies};
        });
    }
    void ends()
    {
        QFETCH(QString, kind);
        QFETCH(How, how);
        const std::unique_ptr<Kind> k = makeKind(kind);
        // Every wait is timed on the program's own clock; until the Stop
        // time stands still, so no bound passes first.
        korvan::test::ProgramClock clock;
        const bool silent = korvan::test::silent(how);
        Rig r(BoardMode::Download, &clock);
        if (how == How::StopSilent)
            clock.setFrozen(true);
        k->prepare(r);
        int lostAt = 0;
        const boardsim::Faults faults = korvan::test::transferfaults(how, k->frames, &lostAt);
        r.board->setFaults(faults);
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
        QVERIFY(korvan::test::waitUntil([&] { return k->done(r); }));
        if (silent)
            korvan::test::checkidlewait(
                clock.nowMs() - started, k->boundMs, kSlackMs + (k->erases ? kSettleMs : 0), watch.share());
        QVERIFY(r.idle());

        // The bar: full only after a whole transfer.
        korvan::test::checkendbar(how, r.view.value(k->window, k->bar), r.view.text(k->window, k->label), k->fullLabel);
        if (QTest::currentTestFailed())
            return;
        // One entry in the error window, in the command's own words; none
        // after a whole transfer or a Stop.
        const QStringList errors = r.errors.entries();
        korvan::test::checkendmessages(how, errors, k->command);
        if (QTest::currentTestFailed())
            return;
        if (how == How::LostFirst || how == How::LostMiddle || how == How::LostLast) {
            QVERIFY(r.board->dead());
            QCOMPARE(int(r.board->frames().size()), lostAt);
        }
        // Nothing follows the frame the board left unanswered.
        if (silent)
            QCOMPARE(int(r.board->frames().size()), how == How::SilentFirst ? 1 : k->frames / 2 + 1);
        // (The version read says in its own words that no version line is
        // kept.)
        if (how == How::Short)
            QVERIFY2(errors.first().contains(QStringLiteral("came short")) || errors.first().contains(QStringLiteral("came back")),
                qPrintable(errors.first()));
        // The controls are back, the port is closed, and nothing goes out
        // after the end.
        QVERIFY(k->controlsBack(r));
        QVERIFY(!r.board->hostConnected());
        const int sent = int(r.board->frames().size());
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(int(r.board->frames().size()), sent);

        // The next run goes through, without a restart.
        if (how == How::Completed)
            return;
        r.board->setFaults({});
        r.board->clearTranscript();
        k->start(r);
        QVERIFY(korvan::test::waitUntil([&] { return k->done(r); }));
        QVERIFY(r.idle());
        QCOMPARE(r.view.value(k->window, k->bar), 100);
        QCOMPARE(r.errors.entries(), QStringList());
        QVERIFY(k->controlsBack(r));
    }
};

// The board's version record (16 bytes), read by the Version window and by
// the OBJ download before it writes: one byte short it is no version line
// (the read says how many bytes came, the download sends nothing more);
// one byte long (within what a reply can hold) the read is whole.
class VersionReplyTable : public QObject {
    Q_OBJECT
private slots:
    void versionReplyLengths_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("by");  // -1: one byte short; 1: one byte long
        int row = 0;
        for (const char* kind : {"Version upload", "OBJ download"})
            for (const int by : {-1, 1})
                if (korvan::test::inShard(row++))
                    QTest::addRow("%s, one byte %s", kind, by < 0 ? "short" : "long") << QString::fromLatin1(kind) << by;
    }
    void versionReplyLengths()
    {
        if (!QTest::currentDataTag())
            QSKIP("none of the rows is this run's");
        QFETCH(QString, kind);
        QFETCH(int, by);
        const std::unique_ptr<Kind> k = makeKind(kind);
        korvan::test::ProgramClock clock;
        Rig r(BoardMode::Download, &clock);
        k->prepare(r);
        boardsim::Faults faults;
        if (by < 0)
            faults.shortReply = 15;
        else
            faults.oversizedReply = 1;
        r.board->setFaults(faults);
        k->start(r);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(korvan::test::waitUntil([&] { return k->done(r); }));
        QVERIFY(r.idle());
        const QStringList errors = r.errors.entries();
        if (by < 0) {
            QCOMPARE(errors.size(), 1);
            QVERIFY2(errors.first().contains(QStringLiteral("15 of 16 bytes")) || errors.first().contains(QStringLiteral("came short")),
                qPrintable(errors.first()));
            QVERIFY(r.view.value(k->window, k->bar) < 100);
            // Nothing is asked for after the record that came short.
            QCOMPARE(int(r.board->frames().size()), 1);
        } else {
            QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('|'))));
            QCOMPARE(r.view.value(k->window, k->bar), 100);
        }
        QVERIFY(k->controlsBack(r));
    }
};

KORVAN_TEST_MAIN(TransferEndTable, VersionReplyTable)
#include "test_icelink_transferends.moc"
