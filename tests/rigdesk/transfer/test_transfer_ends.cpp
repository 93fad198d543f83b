// Every kind of the programmer's transfers against the one end of a
// transfer, on the simulated board: each kind run whole, stopped while the
// board is silent, lost at its first, a middle and its last frame, answered
// with short replies, silent from the start and from the middle on, and
// answered with more than a reply holds. Each row checks the bar, the
// label, the one message, the controls, that nothing was sent after the
// end, and that the next run goes through without a restart; a silent
// board's rows also that the transfer ended by itself within its bound on
// the program's own clock, whose time only its sleeps move (no window timer
// but the download window's runs for it, on the same clock), the process
// asleep while it waited (the waits are real, and short, and a loaded
// machine does not stretch them), and that nothing was shown for the block
// that did not come (the label where the transfer's start put it). The
// queued chain and the one-key sequences end with a Stop or a refusal as
// they do with a lost port.
#include "transfertestsupport.h"

#include "rigdesk/transfer/functionupload.h"
#include "rigdesk/transfer/lcdupload.h"
#include "rigdesk/transfer/ramtest.h"
#include "link/waitbound.h"
#include "support/testmain.h"
#include "support/transferends.h"

#include <QTest>

#include <memory>

using namespace transfertest;
using rigdesk::TransferThread;

namespace {

using How = korvan::test::TransferHow;

// What a transfer sleeps on its clock besides the wait that meets a silent
// board: the pulses; and before an erase's answer the settle delay, 58
// ticks of the window's 10 ms timer (which runs on the same clock).
constexpr qint64 kSlackMs = 100;
constexpr qint64 kSettleMs = 58 * 10;

struct EndRig : Rig {
    EndRig(BoardMode mode, boardsim::BoardKind kind, korvan::Clock& clock) : Rig(mode, kind, clock) {}
    std::atomic<quint8>& flag(TransferThread t) { return state.threadstopflags[std::size_t(t)]; }
    QStringList reported;   // the error window's entries of the two reads of the running board
    int unlocks = 0;
};

// One kind of transfer, as the table runs it.
class Kind {
public:
    virtual ~Kind() = default;
    const char* name = "";
    BoardMode mode = BoardMode::Download;
    boardsim::BoardKind board = boardsim::BoardKind::Download;
    int frames = 1;            // the frames of a whole run
    bool reads = false;        // it reads data (short replies make sense)
    bool replies = false;      // a reply with bytes comes on its way
    // The longest bound of its waits on the board link's clock.
    int boundMs = 0;
    bool erases = false;       // it erases (a settle delay comes first)
    QString command;           // how its messages name it
    QString fullLabel;         // its label after a whole run
    QString startLabel = QStringLiteral("0H");  // its label as it starts, before anything came
    QString noAnswerText;      // what it tells of a silent board, when not the link's words
    bool hasBar = true;        // it shows a bar and a label

    virtual void prepare(EndRig& rig) = 0;
    virtual void start(EndRig& rig) = 0;
    virtual void stop(EndRig& rig) = 0;
    // It has ended (without waiting).
    virtual bool done(EndRig& rig) = 0;
    bool idle(EndRig& rig) { return rig.drive([&] { return done(rig); }) && rig.drive([] { return true; }); }
    // The last value of its bar (-1: full) and its label.
    virtual int bar(EndRig& rig) = 0;
    virtual QString label(EndRig& rig) = 0;
    // The messages it showed.
    virtual QStringList messages(EndRig& rig) = 0;
    // The lines a read has shown of what it read; -1: it shows none.
    virtual int shownlines(EndRig&) { return -1; }
    // The controls its start took are back.
    virtual bool controlsBack(EndRig& rig) = 0;
};

// ---- the download window's transfers ------------------------------------------

class DownloadWindowKind : public Kind {
public:
    TransferThread thread = TransferThread::cpu4thread;
    QString item, barname, labelname, chip;
    int chiptype = 0;

    void prepare(EndRig& rig) override { QVERIFY(rig.choose(chip, chiptype)); }
    void start(EndRig& rig) override { QVERIFY(rig.controller.command(item)); }
    void stop(EndRig& rig) override { rig.controller.stopdownupClick(); }
    bool done(EndRig& rig) override { return rig.ended(thread); }
    // Where the window's bar stands for the last value it was given.
    int bar(EndRig& rig) override
    {
        const QList<int> values = rig.view.progress.value(barname);
        return values.isEmpty() || values.last() < 0 ? -1 : rigdesk::progressposition(values.last(), 100);
    }
    QString label(EndRig& rig) override { return rig.view.labels.value(labelname).value(rig.view.labels.value(labelname).size() - 1); }
    QStringList messages(EndRig& rig) override { return rig.prompter.texts(); }
    bool controlsBack(EndRig& rig) override
    {
        return rig.controller.menuEnabled(item) && !rig.controller.link().boardcomopen(1) && rig.stopflag(thread) == 1;
    }
};

class Download4Bit : public DownloadWindowKind {
public:
    Download4Bit()
    {
        name = "Download 4 bit";
        command = QStringLiteral("Download 4 bit");
        thread = TransferThread::cpu4thread;
        item = QStringLiteral("download4bit");
        barname = QStringLiteral("cpu4progress");
        labelname = QStringLiteral("cpu4label");
        chip = QStringLiteral("kf02");
        chiptype = 8;
        // erase, 2 + 2 records, erase, 2 records (the board's version
        // record, whose messages are the check's own, was checked before)
        frames = 7;
        boundMs = korvan::link::WaitBound::erase(erasePacket(0xA0, 0xA0)).ms();
        erases = true;
        // The last word the board took: 000F, of the line at 0008.
        fullLabel = QStringLiteral("0000H");
    }
    void prepare(EndRig& rig) override
    {
        DownloadWindowKind::prepare(rig);
        rig.controller.flags().versioncheck(rigdesk::VersionCheckClass::cpu4thread) = 1;
        rig.view.lists[QStringLiteral("bit4writebox")] = {QString(),
            QStringLiteral("@0000  1234  5678  9ABC  DEF0  0102  0304  0506  0708"),
            QStringLiteral("@0008  A1B2  C3D4  E5F6  0718  293A  4B5C  6D7E  8F90")};
    }
};

class UploadBody : public DownloadWindowKind {
public:
    UploadBody()
    {
        name = "Upload 8 bit Body Code";
        command = QStringLiteral("Upload 8 bit Body Code");
        thread = TransferThread::bodyupthread;
        item = QStringLiteral("uploadbodycode");
        barname = QStringLiteral("bodyupprogress");
        labelname = QStringLiteral("bodyuplabel");
        chip = QStringLiteral("ki02");
        chiptype = 1;
        frames = 16;
        reads = true;
        boundMs = korvan::link::WaitBound::reply(bytes({0x40, 0x00, 0x00, 0x10, 0x10, 0x31})).ms();
        fullLabel = QStringLiteral("10000H");
    }
    int shownlines(EndRig& rig) override { return int(rig.view.lists.value(QStringLiteral("bodyreadeditbox")).size()); }
};

class UploadVersion : public DownloadWindowKind {
public:
    UploadVersion()
    {
        name = "Upload ICE version";
        command = QStringLiteral("Upload ICE or Download Borad version");
        thread = TransferThread::iceversionupload;
        item = QStringLiteral("subuploadiceversion");
        barname = QStringLiteral("iceversionupprogress");
        labelname = QStringLiteral("iceversionuplabel");
        chip = QStringLiteral("ki02");
        chiptype = 1;
        frames = 1;
        reads = true;
        boundMs = korvan::link::WaitBound::reply(versionRead()).ms();
        fullLabel = QStringLiteral("10H");
    }
    int shownlines(EndRig& rig) override
    {
        return int(rig.view.lists.value(QStringLiteral("iceversionupreadeditbox")).size());
    }
    // The version window's own stop button.
    void stop(EndRig& rig) override { rig.controller.stopdownoruploadClick(); }
};

class Erase4Bit : public DownloadWindowKind {
public:
    Erase4Bit()
    {
        name = "Erase 4 bit Body Code";
        command = QStringLiteral("Erase 4 bit Body Code");
        thread = TransferThread::erase4bitthread;
        item = QStringLiteral("erase4bit");
        chip = QStringLiteral("kf02");
        chiptype = 8;
        frames = 1;
        // An erase shows no bar or label: only the menus coming back and
        // its message (in an erase's words: it sent nothing).
        hasBar = false;
        boundMs = korvan::link::WaitBound::erase(erasePacket(0xA0, 0xA0)).ms();
        erases = true;
    }
    // The transfer lock is off again (the Erase items themselves follow
    // the chip's kind).
    bool controlsBack(EndRig& rig) override
    {
        return rig.controller.menuEnabled(QStringLiteral("closecom")) && !rig.controller.link().boardcomopen(1)
            && rig.stopflag(thread) == 1;
    }
};

// ---- the RAM test ------------------------------------------------------------------

class RamKind : public Kind {
public:
    std::unique_ptr<rigdesk::RamTest> ram;
    int image = 0;   // 0 "read memory", else the image written

    RamKind()
    {
        mode = BoardMode::Otp;
        noAnswerText = rigdesk::ramtexts::otpTimeout;
    }
    void prepare(EndRig& rig) override
    {
        ram = std::make_unique<rigdesk::RamTest>(rig.controller.link(), rig.controller.flags(), rig.prompter);
        ram->unlocktransfermenus = [&rig] {
            ++rig.unlocks;
            rig.controller.unlocktransfermenus();
        };
        ram->locktransfermenus = [&rig] { rig.controller.locktransfermenus(); };
        QStringList image;
        for (int r = 0; r < 12; ++r)
            image.append(hexLine(r * 0x100, bytes({r})));
        image.append(QStringLiteral(":00000001FF"));
        for (int m = 1; m <= 3; ++m)
            ram->setImage(m, image);
    }
    void start(EndRig&) override
    {
        if (image == 0)
            ram->readmemorybuttonClick();
        else
            ram->writememory2buttonClick();
    }
    void stop(EndRig&) override { ram->memorystopbuttonClick(); }
    bool done(EndRig&) override { return !ram->busy() && ram->idle(); }
    int bar(EndRig&) override { return ram->shown().progress[std::size_t(image)]; }
    QString label(EndRig&) override { return ram->shown().labels[std::size_t(image)]; }
    QStringList messages(EndRig& rig) override
    {
        rig.drive([] { return true; });
        return rig.prompter.texts() + ram->shown().errors;
    }
    bool controlsBack(EndRig& rig) override
    {
        return !ram->busy() && !rig.controller.link().boardcomopen(1) && rig.unlocks > 0
            && rig.controller.menuEnabled(QStringLiteral("downloadmask")) && !rig.controller.link().line().held();
    }
};

class RamRead : public RamKind {
public:
    RamRead()
    {
        name = "read memory";
        command = QStringLiteral("read memory");
        reads = true;
        frames = 1;
        fullLabel = QStringLiteral("100H");
        boundMs = korvan::link::WaitBound::reply(bytes({0x50, 0x00, 0x00, 0x10, 0x01, 0x31})).ms();
    }
    int shownlines(EndRig&) override { return int(ram->shown().readedit.size()); }
};

class RamWrite : public RamKind {
public:
    RamWrite()
    {
        name = "write memory 2";
        command = QStringLiteral("write memory 2");
        image = 2;
        frames = 12;
        fullLabel = QStringLiteral("0B00H");
        boundMs = korvan::link::WaitBound::written(record(0x10, 0, bytes({0}))).ms();
    }
};

// ---- the reads of the running board -------------------------------------------------

class PacedKind : public Kind {
public:
    PacedKind()
    {
        Kind::mode = BoardMode::Normal;
        board = boardsim::BoardKind::Ice;
        reads = true;
        frames = 1;
        // The 100 ticks of a read of the ICE board in normal mode.
        boundMs = 1000;
    }
    rigdesk::PacedUpload* upload = nullptr;
    void hook(EndRig& rig)
    {
        upload->showiceerror = [&rig](const QString& text) { rig.reported.append(text); };
        upload->unlocktransfermenus = [&rig] { ++rig.unlocks; };
    }
    void stop(EndRig&) override { upload->subendClick(); }
    bool done(EndRig&) override { return !upload->running(); }
    QStringList messages(EndRig& rig) override
    {
        rig.drive([] { return true; });
        return rig.prompter.texts() + rig.reported;
    }
    bool controlsBack(EndRig& rig) override
    {
        return !upload->running() && !rig.controller.link().boardcomopen(1) && rig.unlocks > 0
            && !rig.controller.link().line().held();
    }
};

class LcdOnce : public PacedKind {
public:
    std::unique_ptr<rigdesk::LcdUpload> lcd;
    LcdOnce()
    {
        name = "Upload LCD Run Once";
        command = QStringLiteral("Upload LCD Run Once");
        fullLabel = QStringLiteral("2");  // the list's lines: kf02's 32 LCD bytes
        startLabel = QStringLiteral("0");
    }
    void prepare(EndRig& rig) override
    {
        lcd = std::make_unique<rigdesk::LcdUpload>(rig.controller.link(), rig.controller.flags(),
            rig.flag(TransferThread::lcdupthreadonce), rig.flag(TransferThread::lcdupthreadcontinuous), rig.prompter);
        upload = lcd.get();
        hook(rig);
        lcd->setChip({8, 1, false});
        lcd->setDataselect(0);
        lcd->dumpfile = rig.install.path(QStringLiteral("downloadtemp.dat"));
    }
    void start(EndRig&) override { QCOMPARE(lcd->subbeginClick(), rigdesk::LcdUpload::Start::Started); }
    int bar(EndRig&) override { return lcd->shown().progress; }
    QString label(EndRig&) override { return QString::number(lcd->shown().list.size()); }
    int shownlines(EndRig&) override { return int(lcd->shown().list.size()); }
};

class FunctionOnce : public PacedKind {
public:
    std::unique_ptr<rigdesk::FunctionUpload> fn;
    FunctionOnce()
    {
        name = "Memory DATA Run Once";
        command = QStringLiteral("Memory DATA Run Once");
        fullLabel = QStringLiteral("100H");
    }
    void prepare(EndRig& rig) override
    {
        fn = std::make_unique<rigdesk::FunctionUpload>(rig.controller.link(), rig.controller.flags(),
            rig.flag(TransferThread::functiontestonce), rig.flag(TransferThread::functiontestcontinuous), rig.prompter);
        upload = fn.get();
        hook(rig);
        fn->dumpfile = rig.install.path(QStringLiteral("downloadtemp.dat"));
    }
    void start(EndRig&) override { QCOMPARE(fn->subbeginClick(), rigdesk::FunctionUpload::Start::Started); }
    int bar(EndRig&) override { return fn->shown().progress; }
    QString label(EndRig&) override { return fn->shown().label; }
    int shownlines(EndRig&) override { return int(fn->shown().list.size()); }
};

std::unique_ptr<Kind> makeKind(const QString& name)
{
    std::unique_ptr<Kind> k;
    if (name == QLatin1String("Download 4 bit"))
        k = std::make_unique<Download4Bit>();
    else if (name == QLatin1String("Upload 8 bit Body Code"))
        k = std::make_unique<UploadBody>();
    else if (name == QLatin1String("Upload ICE version"))
        k = std::make_unique<UploadVersion>();
    else if (name == QLatin1String("Erase 4 bit Body Code"))
        k = std::make_unique<Erase4Bit>();
    else if (name == QLatin1String("read memory"))
        k = std::make_unique<RamRead>();
    else if (name == QLatin1String("write memory 2"))
        k = std::make_unique<RamWrite>();
    else if (name == QLatin1String("Upload LCD Run Once"))
        k = std::make_unique<LcdOnce>();
    else
        k = std::make_unique<FunctionOnce>();
    return k;
}

const QStringList kKinds = {QStringLiteral("Download 4 bit"), QStringLiteral("Upload 8 bit Body Code"),
    QStringLiteral("Upload ICE version"), QStringLiteral("Erase 4 bit Body Code"), QStringLiteral("read memory"), QStringLiteral("write memory 2"),
    QStringLiteral("Upload LCD Run Once"), QStringLiteral("Memory DATA Run Once")};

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
        // Every wait is timed on the program's own clock; until a Stop
        // time stands still, so no bound passes first.
        korvan::test::ProgramClock clock;
        const bool silent = korvan::test::silent(how);
        EndRig rig(k->mode, k->board, clock);
        rig.timerClock = &clock;
        if (how == How::StopSilent)
            clock.setFrozen(true);
        k->prepare(rig);
        if (QTest::currentTestFailed())
            return;

        int lostAt = 0;
        const boardsim::Faults faults = korvan::test::transferfaults(how, k->frames, &lostAt);
        rig.board().setFaults(faults);
        const korvan::test::CpuWatch watch;
        const qint64 started = clock.nowMs();
        k->start(rig);
        if (QTest::currentTestFailed())
            return;
        if (how == How::StopSilent) {
            QVERIFY(rig.drive([&] { return !rig.board().frames().isEmpty(); }));
            k->stop(rig);
            clock.setFrozen(false);
        } else if (silent) {
            // The frames the board still answers, then the one it leaves.
            // Only the download window's timer runs (as rig.drive() does),
            // none of the test windows': each wait ends on its own clock.
            const int answered = how == How::SilentMiddle ? k->frames / 2 : 0;
            // (A wait that does not sleep on its clock never reaches its
            // bound: the transfer never ends.)
            QVERIFY2(rig.drive([&] { return k->done(rig); }), "the transfer did not end by itself");
            korvan::test::checkidlewait(
                clock.nowMs() - started, k->boundMs, kSlackMs + (k->erases ? kSettleMs : 0), watch.share());
            QCOMPARE(int(rig.board().frames().size()), answered + 1);
            // Nothing was shown for the block that did not come: the label
            // stands where the start put it.
            if (k->hasBar && how == How::SilentFirst)
                QCOMPARE(k->label(rig), k->startLabel);
            if (how == How::SilentFirst && k->shownlines(rig) >= 0)
                QCOMPARE(k->shownlines(rig), 0);
        }
        QVERIFY(k->idle(rig));

        // The bar: full only after a whole transfer.
        const int bar = k->hasBar ? k->bar(rig) : -1;
        if (!k->hasBar) {
        } else if (how == How::Completed) {
            QCOMPARE(bar, -1);
            QCOMPARE(k->label(rig), k->fullLabel.isEmpty() ? k->label(rig) : k->fullLabel);
        } else {
            QVERIFY2(bar >= 0 && bar < 100, qPrintable(QString::number(bar)));
        }
        // One message in the command's own words; none for a whole
        // transfer or a Stop.
        const QStringList messages = k->messages(rig);
        if (!(silent && !k->noAnswerText.isEmpty()))
            korvan::test::checkendmessages(how, messages, k->command);
        else
            QCOMPARE(messages.size(), 1);
        if (QTest::currentTestFailed())
            return;
        if (how == How::LostFirst || how == How::LostMiddle || how == How::LostLast) {
            QVERIFY(rig.board().dead());
            QCOMPARE(rig.board().frames().size(), lostAt);
        }
        // A silent board is told as one that did not answer, not as one
        // whose replies came short (in the link's words, or the kind's own).
        if (silent && !k->noAnswerText.isEmpty())
            QCOMPARE(messages.first(), k->noAnswerText);
        if (how == How::Short) {
            QVERIFY2(messages.first().startsWith(k->command + QStringLiteral(": ")), qPrintable(messages.first()));
            QVERIFY2(messages.first().contains(QStringLiteral("came short from the board")), qPrintable(messages.first()));
        }
        // An erase sent nothing: it never asks for something to be sent
        // again, only for the erase.
        if (!k->hasBar && !messages.isEmpty()) {
            QVERIFY2(!messages.first().contains(QStringLiteral("send it again")), qPrintable(messages.first()));
            QVERIFY2(messages.first().contains(QStringLiteral("erase it again")), qPrintable(messages.first()));
        }
        // The controls are back, and nothing goes out after the end.
        QVERIFY(k->controlsBack(rig));
        const int sent = int(rig.board().frames().size());
        int ticks = 0;
        rig.drive([&] { return ++ticks > 100; });
        QCOMPARE(int(rig.board().frames().size()), sent);

        // The next run goes through, without a restart.
        if (how == How::Completed)
            return;
        rig.board().setFaults({});
        rig.board().clearTranscript();
        rig.prompter.clear();
        rig.reported.clear();
        k->start(rig);
        QVERIFY(k->idle(rig));
        if (k->hasBar)
            QCOMPARE(k->bar(rig), -1);
        QCOMPARE(k->messages(rig), QStringList());
        QVERIFY(k->controlsBack(rig));
    }

    // One Stop ends the whole "ROM download to ICE board": the mask option
    // download it stops is not followed by the queued 4-bit download, and
    // the next command starts at once.
    void aStopEndsTheQueuedChain()
    {
        Rig rig;
        QVERIFY(rig.choose(QStringLiteral("kf02"), 8));
        rig.view.lists[QStringLiteral("maskwriteedit")] = {hexLine(0x0000, hexData("0102030405060708")),
            QStringLiteral(":00000001FF")};
        rig.view.lists[QStringLiteral("bit4writebox")] = {QString(),
            QStringLiteral("@0000  1234  5678  9ABC  DEF0  0102  0304  0506  0708")};
        boardsim::Faults silent;
        silent.noAnswer = true;
        rig.board().setFaults(silent);
        rig.controller.flags().queuedchainstate = 0;
        QVERIFY(rig.drive([&] { return rig.controller.worker(TransferThread::maskthread) != nullptr; }));
        QVERIFY(rig.drive([&] { return !rig.board().frames().isEmpty(); }));
        rig.controller.stopdownupClick();
        QVERIFY(rig.runToEnd(TransferThread::maskthread));
        int ticks = 0;
        QVERIFY(rig.drive([&] { return ++ticks > 200; }));
        QCOMPARE(rig.controller.worker(TransferThread::cpu4thread), nullptr);
        QCOMPARE(rig.controller.flags().queuedchainstate.load(), -1);
        QCOMPARE(rig.board().frames().size(), 1);
        QVERIFY(rig.prompter.texts().isEmpty());
        QVERIFY(rig.controller.menuEnabled(QStringLiteral("download4bit")));
    }

    // A chained command that is refused ends its chain: a later mask
    // download, of whatever command, does not resume it.
    void aRefusalEndsTheQueuedChain()
    {
        Rig rig;
        QVERIFY(rig.choose(QStringLiteral("kf02"), 8));
        rig.view.lists[QStringLiteral("maskwriteedit")] = {hexLine(0x0000, hexData("0102030405060708")),
            QStringLiteral(":00000001FF")};
        rig.board().setMode(BoardMode::Normal);
        rig.controller.flags().queuedchainstate = 0;
        QVERIFY(rig.drive([&] { return rig.prompter.texts().size() == 1; }));
        QCOMPARE(rig.controller.flags().queuedchainstate.load(), -1);
        rig.board().setMode(BoardMode::Download);
        rig.prompter.clear();
        rig.controller.downloadmaskClick();
        QVERIFY(rig.runToEnd(TransferThread::maskthread));
        int ticks = 0;
        QVERIFY(rig.drive([&] { return ++ticks > 100; }));
        QCOMPARE(rig.controller.worker(TransferThread::cpu4thread), nullptr);
    }
};

KORVAN_TEST_MAIN(TransferEndTable)
#include "test_transfer_ends.moc"
