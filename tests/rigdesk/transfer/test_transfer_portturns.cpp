// One command at a time on the programmer's board port. For every pair of
// the commands that can be started together (the download window's
// download, erase and version read, the LCD window's continuous read, the
// function test's read, the RAM test's read and write, the ID writer
// station's run), the first is held in its wait for the board (the line
// holds back the board's answer, and the link's clock stands still, so no
// bound passes meanwhile) and the second is pressed: its doors are shut,
// and pressed all the same it is told in its own words which command holds
// the port; nothing of it reaches the board, and the port stays open under
// the first. Then the board answers: the first ends truly, and the second,
// pressed again, goes through; each is checked against the simulated
// board's memory, or against what the board holds for a read.
#include "transfertestsupport.h"

#include "rigdesk/transfer/functionupload.h"
#include "rigdesk/transfer/idwriter.h"
#include "rigdesk/transfer/lcdupload.h"
#include "rigdesk/transfer/ramtest.h"
#include "rigdesk/transfer/transfertexts.h"
#include "support/manualclock.h"
#include "support/peerport.h"
#include "support/testmain.h"

#include "shared/hextext.h"

#include <QTest>

#include <memory>
#include <mutex>

using namespace transfertest;
using rigdesk::TransferThread;

namespace {

// The board's end of the line; once held, what the board sends back (its
// answer lines and its replies) waits until the line is let go.
class HeldAnswers : public korvan::link::LinePeer {
public:
    explicit HeldAnswers(std::shared_ptr<boardsim::BoardModel> board) : m_board(std::move(board)) {}
    bool connectHost() override { return m_board->connectHost(); }
    void disconnectHost() override { m_board->disconnectHost(); }
    void hostBytes(const QByteArray& bytes) override
    {
        m_board->hostBytes(bytes);
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_holdAtFrame && !m_held)
            m_held = true;
    }
    void hostDtr(bool high) override { m_board->hostDtr(high); }
    void hostRts(bool high) override { m_board->hostRts(high); }
    quint32 currentLines() override { return m_board->currentLines(); }
    std::vector<Event> takeEvents() override
    {
        std::vector<Event> events = m_board->takeEvents();
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_held) {
            m_kept.insert(m_kept.end(), events.begin(), events.end());
            return {};
        }
        if (!m_kept.empty()) {
            m_kept.insert(m_kept.end(), events.begin(), events.end());
            events.swap(m_kept);
            m_kept.clear();
        }
        return events;
    }

    // From the next frame on, the board's answers wait.
    void holdAtNextFrame()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_holdAtFrame = true;
    }
    bool holding() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_held;
    }
    void letGo()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_holdAtFrame = false;
        m_held = false;
    }

private:
    std::shared_ptr<boardsim::BoardModel> m_board;
    mutable std::mutex m_mutex;
    bool m_holdAtFrame = false;
    bool m_held = false;
    std::vector<Event> m_kept;
};

QByteArray counting(int length, int seed)
{
    QByteArray data;
    for (int i = 0; i < length; ++i)
        data.append(char((i * 13 + seed) & 0xFF));
    return data;
}

QString dumpline(int address, const QByteArray& bytes)
{
    QString line = (address == 0 ? QStringLiteral("00") : korvan::inttohex(address)) + QLatin1Char(' ');
    for (char b : bytes)
        line += korvan::inttohex2(quint8(b)) + QLatin1Char(' ');
    return line;
}

// The clocks, made before the rig whose link reads one of them.
struct PairClocks {
    korvan::ManualClock linkclock;
    korvan::ManualClock pauses;
};

struct PairRig : PairClocks, Rig {
    PairRig() : Rig(BoardMode::Normal, boardsim::BoardKind::Ice, linkclock)
    {
        // The bounds of the waits never pass while the board is held: the
        // link's clock stands still (the download window's timer, which
        // drive() runs, ends the settle delays).
        linkclock.setFrozen(true);
        const auto lock = [this] { controller.locktransfermenus(); };
        const auto unlock = [this] { controller.unlocktransfermenus(); };
        ram.locktransfermenus = lock;
        ram.unlocktransfermenus = unlock;
        for (rigdesk::PacedUpload* u : std::initializer_list<rigdesk::PacedUpload*>{&lcd, &fn}) {
            u->locktransfermenus = lock;
            u->unlocktransfermenus = unlock;
            u->showiceerror = [this](const QString& text) { reported.append(text); };
            u->clearerrors = [] {};
        }
        // The settle delays are not what this table is about.
        controller.timer().settleticks = 2;
        lcd.setChip({8, 1, false});
        lcd.setDataselect(0);
        lcd.dumpfile = install.path(QStringLiteral("downloadtemp.dat"));
        fn.dumpfile = install.path(QStringLiteral("downloadtemp.dat"));
        writer.setClock(pauses);
        writer.loadoptionlist = [](const QString&) { return true; };
        writer.optiontoitemoption = [] {};
    }
    std::atomic<quint8>& flag(TransferThread t) { return state.threadstopflags[std::size_t(t)]; }

    std::shared_ptr<HeldAnswers> line = std::make_shared<HeldAnswers>(boards.shared(1));
    korvan::link::ScopedPortFactory wired{[this](int) { return std::make_unique<emudesk::PeerPort>(line); }};
    rigdesk::RamTest ram{controller.link(), controller.flags(), prompter};
    rigdesk::LcdUpload lcd{controller.link(), controller.flags(), flag(TransferThread::lcdupthreadonce),
        flag(TransferThread::lcdupthreadcontinuous), prompter};
    rigdesk::FunctionUpload fn{controller.link(), controller.flags(), flag(TransferThread::functiontestonce),
        flag(TransferThread::functiontestcontinuous), prompter};
    rigdesk::IdWriter writer{context, controller, view, ram};
    QStringList reported;

    // Drives with the station's pauses passing.
    bool run(const std::function<bool()>& done)
    {
        return drive([&] {
            pauses.advance(100);
            return done();
        });
    }
};

// One command of the table.
class Command {
public:
    virtual ~Command() = default;
    QString name;        // as the table names it, and as it names itself holding the port
    QString press;       // as its refusal names it
    BoardMode mode = BoardMode::Download;

    // Its data on the board and in the windows, before the first press.
    virtual void prepare(PairRig&) {}
    virtual void start(PairRig& rig) = 0;
    // Its doors are shut (the controls a user would press to start it).
    virtual bool shut(PairRig& rig) = 0;
    // It has ended; for a run that goes on by itself (the continuous read,
    // the station's polls), once it has gone through once it is stopped.
    virtual bool ended(PairRig& rig) = 0;
    // What it did, against the board.
    virtual void verify(PairRig& rig) = 0;
};

class Download4Bit : public Command {
public:
    Download4Bit()
    {
        name = press = QStringLiteral("Download 4 bit");
    }
    void prepare(PairRig& rig) override
    {
        rig.view.lists[QStringLiteral("bit4writebox")] = {
            QString(),
            QStringLiteral("@0000  1234  5678  9ABC  DEF0  0102  0304  0506  0708")};
    }
    void start(PairRig& rig) override { KORVAN_EXPECT(rig.controller.command(QStringLiteral("download4bit"))); }
    bool shut(PairRig& rig) override { return !rig.controller.menuEnabled(QStringLiteral("download4bit")); }
    bool ended(PairRig& rig) override { return rig.ended(TransferThread::cpu4thread); }
    void verify(PairRig& rig) override
    {
        QCOMPARE(rig.board().peek(Space::Flash1, 0, 8), hexData("3478BCF002040608"));
        QCOMPARE(rig.board().peek(Space::Flash2, 0, 8), hexData("12569ADE01030507"));
        QCOMPARE(rig.view.progress.value(QStringLiteral("cpu4progress")).last(), -1);
    }
};

class Erase4Bit : public Command {
public:
    Erase4Bit()
    {
        name = press = QStringLiteral("Erase 4 bit Body Code");
    }
    void prepare(PairRig& rig) override { rig.board().poke(Space::Flash2, 0, hexData("0011223344556677")); }
    void start(PairRig& rig) override { KORVAN_EXPECT(rig.controller.command(QStringLiteral("erase4bit"))); }
    bool shut(PairRig& rig) override { return !rig.controller.menuEnabled(QStringLiteral("erase4bit")); }
    bool ended(PairRig& rig) override { return rig.ended(TransferThread::erase4bitthread); }
    void verify(PairRig& rig) override { QCOMPARE(rig.board().peek(Space::Flash2, 0, 8), QByteArray(8, char(0xFF))); }
};

class VersionRead : public Command {
public:
    VersionRead()
    {
        name = press = QStringLiteral("Upload ICE or Download Borad version");
    }
    void start(PairRig& rig) override { KORVAN_EXPECT(rig.controller.command(QStringLiteral("subuploadiceversion"))); }
    bool shut(PairRig& rig) override { return !rig.controller.menuEnabled(QStringLiteral("subuploadiceversion")); }
    bool ended(PairRig& rig) override { return rig.ended(TransferThread::iceversionupload); }
    void verify(PairRig& rig) override
    {
        QCOMPARE(rig.view.lists.value(QStringLiteral("iceversionupreadeditbox")),
            QStringList{dumpline(0, rig.board().peek(Space::Flash2, 6 * 0x10000, 16))});
        QCOMPARE(rig.view.labels.value(QStringLiteral("iceversionuplabel")).last(), QStringLiteral("10H"));
    }
};

class LcdContinuous : public Command {
public:
    LcdContinuous()
    {
        name = press = QStringLiteral("Upload LCD Run Continuously");
        mode = BoardMode::Normal;
    }
    void prepare(PairRig& rig) override { rig.board().poke(Space::Lcd, 0xA0, counting(32, 5)); }
    void start(PairRig& rig) override { (void)rig.lcd.subcontinuouslyClick(); /* the turn is judged by shut() */ }
    bool shut(PairRig& rig) override { return !rig.lcd.canstart() && !rig.controller.menuEnabled(QStringLiteral("subcontinuously")); }
    bool ended(PairRig& rig) override
    {
        if (rig.lcd.running() && rig.lcd.shown().list.size() == 2)
            rig.lcd.subendClick();
        return !rig.lcd.running();
    }
    void verify(PairRig& rig) override
    {
        const QByteArray lcd = rig.board().peek(Space::Lcd, 0xA0, 32);
        QCOMPARE(rig.lcd.shown().list, (QStringList{dumpline(0xA0, lcd.left(16)), dumpline(0xB0, lcd.mid(16))}));
    }
};

class FunctionOnce : public Command {
public:
    FunctionOnce()
    {
        name = press = QStringLiteral("Memory DATA Run Once");
        mode = BoardMode::Normal;
    }
    void prepare(PairRig& rig) override { rig.board().poke(Space::Data, 0, counting(256, 6)); }
    void start(PairRig& rig) override { (void)rig.fn.subbeginClick(); /* the turn is judged by shut() */ }
    bool shut(PairRig& rig) override { return !rig.fn.canstart(); }
    bool ended(PairRig& rig) override { return !rig.fn.running(); }
    void verify(PairRig& rig) override
    {
        const rigdesk::FunctionShown s = rig.fn.shown();
        QCOMPARE(s.list.size(), 16);
        QCOMPARE(s.list.first(), dumpline(0, rig.board().peek(Space::Data, 0, 16)));
        QCOMPARE(s.list.last(), dumpline(0xF0, rig.board().peek(Space::Data, 0xF0, 16)));
        QCOMPARE(s.label, QStringLiteral("100H"));
        QCOMPARE(s.progress, -1);
    }
};

class RamRead : public Command {
public:
    RamRead()
    {
        name = press = QStringLiteral("read memory");
        mode = BoardMode::Otp;
    }
    void prepare(PairRig& rig) override
    {
        // (The ID writer's state bytes at A3 .. A5 as a station leaves them
        // after a pass: counter 0, state 0.)
        QByteArray ram = counting(256, 7);
        ram.replace(0xA3, 3, QByteArray(3, '\0'));
        rig.board().poke(Space::Ram, 0, ram);
    }
    void start(PairRig& rig) override { rig.ram.readmemorybuttonClick(); }
    bool shut(PairRig& rig) override { return !rig.ram.canstart(); }
    bool ended(PairRig& rig) override { return !rig.ram.busy() && rig.ram.idle(); }
    void verify(PairRig& rig) override
    {
        const rigdesk::RamShown s = rig.ram.shown();
        QCOMPARE(s.readedit.size(), 16);
        for (int l = 0; l < 16; ++l)
            QCOMPARE(s.readedit[l], dumpline(l * 16, rig.board().peek(Space::Ram, quint32(l * 16), 16)));
        QCOMPARE(s.labels[0], QStringLiteral("100H"));
        QCOMPARE(s.progress[0], -1);
    }
};

class RamWrite : public Command {
public:
    RamWrite()
    {
        name = press = QStringLiteral("write memory 2");
        mode = BoardMode::Otp;
    }
    void prepare(PairRig& rig) override
    {
        rig.ram.setImage(2, {hexLine(0x30, counting(8, 8)), hexLine(0x130, counting(4, 9)), QStringLiteral(":00000001FF")});
    }
    void start(PairRig& rig) override { rig.ram.writememory2buttonClick(); }
    bool shut(PairRig& rig) override { return !rig.ram.canstart(); }
    bool ended(PairRig& rig) override { return !rig.ram.busy() && rig.ram.idle(); }
    void verify(PairRig& rig) override
    {
        QCOMPARE(rig.board().peek(Space::Ram, 0x30, 8), counting(8, 8));
        QCOMPARE(rig.board().peek(Space::Ram, 0x130, 4), counting(4, 9));
        QCOMPARE(rig.ram.shown().progress[2], -1);
    }
};

class Station : public Command {
public:
    Station()
    {
        name = QStringLiteral("ID writer station");
        press = QStringLiteral("ENTER");
        mode = BoardMode::Otp;
    }
    void prepare(PairRig& rig) override
    {
        // The IC on the board passed, and its counter stands at 0.
        rig.board().poke(Space::Ram, 0xA3, QByteArray(3, '\0'));
        rig.writer.statusdatapending = 0;
        QStringList image = rig.ram.image(1);
        rigdesk::writechecksum(image, 0x1234);
        rig.ram.setImage(1, image);
        rig.writer.checksumhigh = 0x12;
        rig.writer.checksumlow = 0x34;
        rig.writer.enable1checkboxClick(false);
        rig.writer.setfirstid(1, QStringLiteral("0123456789ABCDEF"));
        rig.writer.setfirstid(2, QStringLiteral("0000111122223333"));
    }
    void start(PairRig& rig) override { rig.writer.enterbuttonClick(); }
    bool shut(PairRig& rig) override { return !rig.writer.portfree(); }
    bool ended(PairRig& rig) override
    {
        if (rig.writer.polling() && rig.writer.shown().idoktext == QLatin1String(" pass"))
            rig.writer.kq01idwriterstopbuttonClick();
        return !rig.writer.running() && !rig.ram.busy() && rig.ram.idle();
    }
    void verify(PairRig& rig) override
    {
        QCOMPARE(rig.board().peek(Space::Ram, 0x68, 4), hexData("EFAB6723"));
        QCOMPARE(rig.board().peek(Space::Ram, 0x88, 4), hexData("CD894501"));
        QCOMPARE(rig.writer.shown().presentid1, QStringLiteral("0123 4567 89AB CDEF"));
    }
};

std::unique_ptr<Command> makeCommand(const QString& name)
{
    std::unique_ptr<Command> c;
    if (name == QLatin1String("Download 4 bit"))
        c = std::make_unique<Download4Bit>();
    else if (name == QLatin1String("Erase 4 bit Body Code"))
        c = std::make_unique<Erase4Bit>();
    else if (name == QLatin1String("Upload ICE or Download Borad version"))
        c = std::make_unique<VersionRead>();
    else if (name == QLatin1String("Upload LCD Run Continuously"))
        c = std::make_unique<LcdContinuous>();
    else if (name == QLatin1String("Memory DATA Run Once"))
        c = std::make_unique<FunctionOnce>();
    else if (name == QLatin1String("read memory"))
        c = std::make_unique<RamRead>();
    else if (name == QLatin1String("write memory 2"))
        c = std::make_unique<RamWrite>();
    else
        c = std::make_unique<Station>();
    return c;
}

const QStringList kCommands = {QStringLiteral("Download 4 bit"), QStringLiteral("Erase 4 bit Body Code"),
    QStringLiteral("Upload ICE or Download Borad version"), QStringLiteral("Upload LCD Run Continuously"),
    QStringLiteral("Memory DATA Run Once"), QStringLiteral("read memory"), QStringLiteral("write memory 2"),
    QStringLiteral("ID writer station")};

} // namespace

class PortTurnTable : public QObject {
    Q_OBJECT
private slots:
    void pairs_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        int row = 0;
        for (const QString& first : kCommands)
            for (const QString& second : kCommands)
                if (first != second && korvan::test::inShard(row++))
                    QTest::addRow("%s, then %s", qPrintable(first), qPrintable(second)) << first << second;
    }
    void pairs()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        const std::unique_ptr<Command> a = makeCommand(first);
        const std::unique_ptr<Command> b = makeCommand(second);
        PairRig rig;
        QVERIFY(rig.choose(QStringLiteral("kq01-45 id writer"), 45));
        QVERIFY(rig.ram.loadimages(rig.state.selectedchipnode));
        a->prepare(rig);
        b->prepare(rig);
        if (QTest::currentTestFailed())
            return;

        // The first, held in its wait for the board's answer.
        rig.board().setMode(a->mode);
        rig.line->holdAtNextFrame();
        a->start(rig);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(rig.drive([&] { return rig.line->holding(); }));
        QCOMPARE(rig.controller.link().line().holder(), a->name);
        const int frames = int(rig.board().frames().size());
        QVERIFY(rig.prompter.texts().isEmpty());

        // The second: shut at its doors; pressed all the same, told.
        QVERIFY(b->shut(rig));
        b->start(rig);
        QCOMPARE(rig.prompter.texts(), QStringList{rigdesk::transfertexts::portInUse(b->press, a->name)});
        QVERIFY(rig.drive([] { return true; }));
        QCOMPARE(int(rig.board().frames().size()), frames);
        QVERIFY(rig.controller.link().boardcomopen(1));
        QCOMPARE(rig.controller.link().line().holder(), a->name);
        QVERIFY(!a->ended(rig));

        // The board answers: the first ends truly, with no word, and the
        // port is closed and free.
        rig.line->letGo();
        QVERIFY(rig.run([&] { return a->ended(rig); }));
        QVERIFY(rig.drive([] { return true; }));
        a->verify(rig);
        QCOMPARE(rig.prompter.texts().size(), 1);
        QVERIFY(rig.reported.isEmpty());
        QVERIFY(rig.ram.shown().errors.isEmpty());
        QVERIFY(!rig.controller.link().line().held());
        QVERIFY(!rig.controller.link().boardcomopen(1));
        QVERIFY(rig.controller.menuEnabled(QStringLiteral("downloadmask")));

        // Now the second goes through.
        rig.prompter.clear();
        rig.board().setMode(b->mode);
        b->start(rig);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(rig.run([&] { return b->ended(rig); }));
        QVERIFY(rig.drive([] { return true; }));
        b->verify(rig);
        QVERIFY(rig.prompter.texts().isEmpty());
        QVERIFY(rig.reported.isEmpty());
        QVERIFY(rig.ram.shown().errors.isEmpty());
        QVERIFY(!rig.controller.link().line().held());
        QVERIFY(!rig.controller.link().boardcomopen(1));
    }

    // Neither a Stop of the download window, nor "LCD Run Stop", nor
    // "Close Communication" closes the port under a transfer of another
    // window, or gives the menus back under it; "Open Communication" opens
    // no other port under it.
    void noOtherEndClosesThePort()
    {
        PairRig rig;
        QVERIFY(rig.choose(QStringLiteral("kq01-45 id writer"), 45));
        RamRead read;
        read.prepare(rig);
        rig.board().setMode(read.mode);
        rig.line->holdAtNextFrame();
        read.start(rig);
        QVERIFY(rig.drive([&] { return rig.line->holding(); }));
        const QStringList disconnects = rig.board().transcriptLines().filter(QStringLiteral("host closes the line"));
        rig.controller.stopdownupClick();
        rig.lcd.subendClick();
        rig.fn.subendClick();
        rig.controller.closecomClick();
        rig.controller.opencomClick();
        QVERIFY(rig.drive([] { return true; }));
        QVERIFY(rig.controller.link().boardcomopen(1));
        QCOMPARE(rig.board().transcriptLines().filter(QStringLiteral("host closes the line")), disconnects);
        QVERIFY(!rig.controller.menuEnabled(QStringLiteral("downloadmask")));
        QCOMPARE(rig.prompter.texts(),
            (QStringList{rigdesk::transfertexts::portInUse(rigdesk::transfertexts::closeCommunication, read.name),
                rigdesk::transfertexts::portInUse(rigdesk::transfertexts::openCommunication, read.name)}));
        rig.line->letGo();
        QVERIFY(rig.run([&] { return read.ended(rig); }));
        read.verify(rig);
        QVERIFY(rig.controller.menuEnabled(QStringLiteral("downloadmask")));
        QVERIFY(!rig.controller.link().boardcomopen(1));
    }
};

KORVAN_TEST_MAIN(PortTurnTable)
#include "test_transfer_portturns.moc"
