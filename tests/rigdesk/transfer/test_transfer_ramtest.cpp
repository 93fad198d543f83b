// The RAM test of the programmer and the PIR serial-ID writer station
// against the simulated board in OTP mode: the image writes and the read
// with their frames, the handshake time-out, "Memory Stop", and the
// station's writer and clear runs with what the board's RAM holds, and a
// board that falls silent under each of them (told once, in the window's
// or the station's words, within the bound of the wait on the link's own
// clock, with nothing shown for what did not come).
#include "transfertestsupport.h"

#include "rigdesk/transfer/idwriter.h"
#include "rigdesk/transfer/ramtest.h"
#include "rigdesk/transfer/threadwait.h"
#include "rigdesk/transfer/transfertexts.h"
#include "link/waitbound.h"
#include "support/programclock.h"
#include "support/shortpause.h"
#include "support/testmain.h"
#include "support/transferends.h"

#include "support/manualclock.h"
#include "shared/hextext.h"
#include "shared/installfolder.h"
#include "support/testinstall.h"

#include <QElapsedTimer>
#include <QTest>

using namespace transfertest;
using rigdesk::IdWriter;
using rigdesk::IdWriterShown;
using rigdesk::RamTest;

namespace {

// What a transfer sleeps on its clock besides the wait that meets a silent
// board (the pulses), on the program's own clock, whose time only its
// sleeps move.
constexpr qint64 kSlackMs = 100;

const QByteArray kReadFrame = QByteArray::fromHex("500000100131");

struct RamRig : Rig {
    // clock: the board link's, which every wait of the RAM threads reads.
    explicit RamRig(korvan::Clock& clock = korvan::Clock::system())
        : Rig(BoardMode::Otp, boardsim::BoardKind::Download, clock)
    {
        ram.locktransfermenus = [this] {
            ++locks;
            controller.locktransfermenus();
        };
        ram.unlocktransfermenus = [this] {
            ++unlocks;
            controller.unlocktransfermenus();
        };
    }
    RamTest ram{controller.link(), controller.flags(), prompter};
    int locks = 0;
    int unlocks = 0;

    bool idle()
    {
        return drive([this] { return !ram.busy() && ram.idle(); }) && drive([] { return true; });
    }
    bool portOpen() { return controller.link().port() != nullptr; }
    // The button of a mode: 0 "read memory", 1 to 3 the image writes.
    void click(int mode)
    {
        if (mode == 0)
            ram.readmemorybuttonClick();
        else if (mode == 1)
            ram.writememorybuttonClick();
        else if (mode == 2)
            ram.writememory2buttonClick();
        else
            ram.writememory3buttonClick();
    }
};

QByteArray counting(int length, int seed)
{
    QByteArray data;
    for (int i = 0; i < length; ++i)
        data.append(char((i * 7 + seed) & 0xFF));
    return data;
}

} // namespace

class RamTestTest : public QObject {
    Q_OBJECT
private slots:
    // Each image: its records (not the end record) as 10 frames on the
    // board, in order, into its RAM; the page, label and bar of its page.
    void writesEachImage_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("page");
        QTest::newRow("write memory") << 1 << "edit";
        QTest::newRow("write memory 2") << 2 << "edit2";
        QTest::newRow("write memory 3") << 3 << "edit3sheet";
    }
    void writesEachImage()
    {
        QFETCH(int, mode);
        QFETCH(QString, page);
        RamRig rig;
        const QByteArray a = counting(16, mode);
        const QByteArray b = bytes({0x5A, 0xC3, 0x0A});
        rig.ram.setImage(mode, {hexLine(0x0010, a), hexLine(0x0168, b), QStringLiteral(":00000001FF")});
        rig.ram.reporterror(QStringLiteral("old text"));
        QVERIFY(rig.drive([&] { return !rig.ram.shown().errors.isEmpty(); }));
        rig.click(mode);
        QVERIFY(rig.idle());
        QCOMPARE(rig.board().frames(), (QList<QByteArray>{record(0x10, 0x0010, a), record(0x10, 0x0168, b)}));
        QCOMPARE(rig.board().peek(Space::Ram, 0x10, 16), a);
        QCOMPARE(rig.board().peek(Space::Ram, 0x168, 3), b);
        const rigdesk::RamShown s = rig.ram.shown();
        QCOMPARE(s.page, page);
        QCOMPARE(s.labels[std::size_t(mode)], QStringLiteral("0100H"));
        QCOMPARE(s.progress[std::size_t(mode)], -1);
        // Each transfer of the window starts on an empty error window.
        QVERIFY(s.errors.isEmpty());
        QCOMPARE(rig.ram.ramwritemode(), mode);
        QCOMPARE(rig.ram.memorywritethreadstop.load(), quint8(1));
        QCOMPARE(rig.locks, 1);
        QCOMPARE(rig.unlocks, 1);
        QVERIFY(!rig.portOpen());
        QVERIFY(!rig.controller.link().line().held());
    }

    // The read: one frame, 16 dump lines headed 00 to F0, 100H, the RAM
    // image; the menus its start locked are back at its end.
    void readsTheFirst256Bytes()
    {
        RamRig rig;
        QByteArray data = counting(256, 3);
        data[0x25] = char(0x0A);
        rig.board().poke(Space::Ram, 0, data);
        rig.ram.readmemorybuttonClick();
        QVERIFY(rig.idle());
        QCOMPARE(rig.board().frames(), QList<QByteArray>{bytes({0x50, 0x00, 0x00, 0x10, 0x01, 0x31})});
        const rigdesk::RamShown s = rig.ram.shown();
        QCOMPARE(s.page, QStringLiteral("edit"));
        QCOMPARE(s.readedit.size(), 16);
        for (int l = 0; l < 16; ++l) {
            QString expected = (l == 0 ? QStringLiteral("00") : korvan::inttohex(l * 16)) + QLatin1Char(' ');
            for (int i = 0; i < 16; ++i)
                expected += korvan::inttohex2(quint8(data[l * 16 + i])) + QLatin1Char(' ');
            QCOMPARE(s.readedit[l], expected);
        }
        QVERIFY(s.readedit[2].contains(QStringLiteral(" 0A ")));
        QCOMPARE(s.labels[0], QStringLiteral("100H"));
        QCOMPARE(s.progress[0], -1);
        for (int n = 0; n < 256; ++n)
            QCOMPARE(rig.ram.ramimage(n), int(quint8(data[n])));
        QCOMPARE(rig.locks, 1);
        QCOMPARE(rig.unlocks, 1);
        QVERIFY(rig.controller.menuEnabled(QStringLiteral("downloadmask")));
        QVERIFY(!rig.portOpen());
    }

    // A read whose thread is over is not idle until the window has taken
    // its end: until then the menus are still shut, so nothing that asks
    // may take it for ended.
    void aReadIsNotIdleUntilTheWindowHasTakenItsEnd()
    {
        RamRig rig;
        rig.board().poke(Space::Ram, 0, counting(256, 3));
        rig.ram.readmemorybuttonClick();
        // No event is taken here: the read's end stays on its way to the
        // window. Its end steps are over once its stop flag is back; its
        // thread then returns, and is given a second for that.
        QVERIFY(korvan::test::waitTakingNoEvents([&] { return !rig.ram.busy(); }, korvan::test::kHangBoundMs));
        QVERIFY(!korvan::test::waitTakingNoEvents([&] { return rig.ram.idle(); }, 1000));
        QCOMPARE(rig.unlocks, 0);
        QVERIFY(!rig.ram.canstart());

        QVERIFY(rig.drive([&] { return rig.ram.idle(); }));
        QCOMPARE(rig.unlocks, 1);
        QVERIFY(rig.controller.menuEnabled(QStringLiteral("downloadmask")));
        QVERIFY(rig.ram.canstart());
    }

    // A board that is not in OTP mode: the message, the port closed,
    // nothing sent or locked.
    void refusesAnotherMode()
    {
        RamRig rig;
        rig.board().setMode(BoardMode::Download);
        rig.ram.writememory3buttonClick();
        rig.ram.readmemorybuttonClick();
        QCOMPARE(rig.prompter.texts(), (QStringList{rigdesk::ramtexts::switchToOtp, rigdesk::ramtexts::switchToOtp}));
        QVERIFY(rig.board().frames().isEmpty());
        QCOMPARE(rig.locks, 0);
        QVERIFY(!rig.portOpen());
        QVERIFY(!rig.ram.busy());
    }

    // A silent board: "Memory Stop" ends a write after its frame and a
    // read at its wait, each with its end steps and without a word; their
    // bars stay where they were, and nothing is shown as read. A second
    // transfer waits while one runs; the next runs go through.
    void memoryStopEndsTransfers()
    {
        RamRig rig;
        boardsim::Faults f;
        f.noAnswer = true;
        rig.board().setFaults(f);
        rig.ram.setImage(2, {hexLine(0, bytes({1})), hexLine(1, bytes({2})), QStringLiteral(":00000001FF")});
        rig.ram.writememory2buttonClick();
        QVERIFY(rig.drive([&] { return rig.board().frames().size() == 1; }));
        QVERIFY(rig.ram.busy());
        QCOMPARE(rig.ram.startramread(QThread::LowPriority), RamTest::Start::Busy);
        rig.ram.memorystopbuttonClick();
        QVERIFY(rig.idle());
        QCOMPARE(rig.board().frames().size(), 1);
        QCOMPARE(rig.ram.shown().progress[2], 5);
        QCOMPARE(rig.ram.shown().labels[2], QStringLiteral("0H"));
        QCOMPARE(rig.unlocks, 1);
        QVERIFY(!rig.portOpen());

        rig.ram.readmemorybuttonClick();
        QVERIFY(rig.drive([&] { return rig.board().frames().size() == 2; }));
        rig.ram.memorystopbuttonClick();
        QVERIFY(rig.idle());
        // Nothing arrived, and nothing is shown as read.
        QCOMPARE(rig.ram.shown().readedit, QStringList());
        QCOMPARE(rig.ram.shown().progress[0], 5);
        QCOMPARE(rig.ram.shown().labels[0], QStringLiteral("0H"));
        QVERIFY(!rig.portOpen());
        QVERIFY(rig.ram.shown().errors.isEmpty());
        QVERIFY(rig.prompter.texts().isEmpty());
        QCOMPARE(rig.board().frames().size(), 2);

        rig.board().setFaults({});
        rig.ram.writememory2buttonClick();
        QVERIFY(rig.idle());
        QCOMPARE(rig.ram.shown().progress[2], -1);
        rig.ram.readmemorybuttonClick();
        QVERIFY(rig.idle());
        QCOMPARE(rig.ram.shown().progress[0], -1);
        // The image's two records, read back.
        QCOMPARE(rig.ram.ramimage(0), 1);
        QCOMPARE(rig.ram.ramimage(1), 2);
        QVERIFY(rig.ram.shown().errors.isEmpty());
    }

    // No handshake within the bound of the frame, counted on the link's
    // own clock (no window's timer runs here): the error window's line, the
    // link failure; a write ends after that frame, a read shows nothing of
    // the block that did not come (no line, its label where the start put
    // it, and no byte of an earlier read left standing as the RAM's).
    void handshakeTimeout_data()
    {
        QTest::addColumn<int>("mode");   // 0 the read, 1 the write of image 1
        QTest::newRow("write memory") << 1;
        QTest::newRow("read memory") << 0;
    }
    void handshakeTimeout()
    {
        QFETCH(int, mode);
        korvan::test::ProgramClock clock;
        RamRig rig(clock);
        rig.ram.setImage(1, {hexLine(0xA0, bytes({1})), hexLine(0xA7, bytes({2})), QStringLiteral(":00000001FF")});
        // A read that went through first: its bytes are the RAM's until the
        // next read.
        rig.board().poke(Space::Ram, 0, counting(256, 9));
        rig.ram.readmemorybuttonClick();
        QVERIFY(rig.idle());
        QCOMPARE(rig.ram.ramimage(0), int(quint8(counting(256, 9)[0])));
        rig.board().clearTranscript();
        rig.unlocks = 0;

        boardsim::Faults f;
        f.noAnswer = true;
        rig.board().setFaults(f);
        const korvan::test::CpuWatch watch;
        const qint64 started = clock.nowMs();
        rig.click(mode);
        QVERIFY(rig.idle());
        const int boundMs = mode == 0 ? korvan::link::WaitBound::reply(kReadFrame).ms()
                                      : korvan::link::WaitBound::written(record(0x10, 0xA0, bytes({1}))).ms();
        korvan::test::checkidlewait(clock.nowMs() - started, boundMs, kSlackMs, watch.share());
        QVERIFY(rig.drive([&] { return rig.ram.shown().errorshows > 0; }));
        QCOMPARE(rig.ram.shown().errors, QStringList{rigdesk::ramtexts::otpTimeout});
        QCOMPARE(rig.ram.ramerrortext(), rigdesk::ramtexts::otpTimeout);
        QCOMPARE(rig.ram.ramlinkfailed.load(), quint8(1));
        QCOMPARE(rig.board().frames().size(), 1);
        QCOMPARE(rig.unlocks, 1);
        QVERIFY(!rig.portOpen());
        QVERIFY(!rig.controller.link().line().held());
        const rigdesk::RamShown s = rig.ram.shown();
        QCOMPARE(s.labels[std::size_t(mode)], QStringLiteral("0H"));
        QVERIFY2(s.progress[std::size_t(mode)] >= 0 && s.progress[std::size_t(mode)] <= 5,
            qPrintable(QString::number(s.progress[std::size_t(mode)])));
        if (mode == 0) {
            QCOMPARE(s.readedit, QStringList());
            for (int n = 0; n < 256; ++n)
                QCOMPARE(rig.ram.ramimage(n), -1);
        }
    }

    // A reply that came in part by the bound: the bytes that came, the rest
    // as XX; the label goes only as far as the lines that came; told as a
    // short read.
    void partReplyShowsWhatCame()
    {
        korvan::test::ProgramClock clock;
        RamRig rig(clock);
        const QByteArray data = counting(256, 4);
        rig.board().poke(Space::Ram, 0, data);
        boardsim::Faults f;
        f.shortReply = 40;
        rig.board().setFaults(f);
        rig.ram.readmemorybuttonClick();
        QVERIFY(rig.idle());
        const rigdesk::RamShown s = rig.ram.shown();
        QCOMPARE(s.readedit.size(), 16);
        QVERIFY(s.readedit[2].startsWith(QStringLiteral("20 ") + korvan::inttohex2(quint8(data[0x20]))));
        QVERIFY(s.readedit[2].contains(QStringLiteral(" XX ")));
        QCOMPARE(s.readedit[3], QStringLiteral("30 ") + QStringLiteral("XX ").repeated(16));
        QCOMPARE(s.labels[0], QStringLiteral("30H"));
        QCOMPARE(rig.ram.ramimage(39), int(quint8(data[39])));
        QCOMPARE(rig.ram.ramimage(40), -1);
        QVERIFY(rig.drive([&] { return rig.ram.shown().errorshows > 0; }));
        QCOMPARE(rig.ram.shown().errors.size(), 1);
        QVERIFY2(rig.ram.shown().errors.first().startsWith(QStringLiteral("read memory: 1 of 1 block came short")),
            qPrintable(rig.ram.shown().errors.first()));
    }

    // The board dies under a transfer: the error window says the port was
    // lost and why nothing more was done, the bar stays where the transfer
    // stopped, and the end steps still run.
    void boardLostMidTransfer_data()
    {
        QTest::addColumn<int>("mode");     // 0 the read, 1 to 3 the images
        QTest::addColumn<int>("dieAfter"); // frames the board takes, the last unanswered
        QTest::addColumn<int>("bar");      // where the bar stays
        QTest::addColumn<QString>("label");
        QTest::newRow("read memory") << 0 << 1 << 5 << "0H";
        QTest::newRow("write memory") << 1 << 1 << 5 << "0H";
        QTest::newRow("write memory 2") << 2 << 11 << 1 << "0900H";
        QTest::newRow("write memory 3") << 3 << 12 << 1 << "0A00H";
    }
    void boardLostMidTransfer()
    {
        QFETCH(int, mode);
        QFETCH(int, dieAfter);
        QFETCH(int, bar);
        QFETCH(QString, label);
        const char* command = QTest::currentDataTag();
        RamRig rig;
        QStringList image;
        for (int r = 0; r < 12; ++r)
            image.append(hexLine(r * 0x100, bytes({r})));
        image.append(QStringLiteral(":00000001FF"));
        rig.ram.setImage(mode == 0 ? 1 : mode, image);
        boardsim::Faults f;
        f.dieAfter = dieAfter;
        rig.board().setFaults(f);
        rig.click(mode);
        QVERIFY(rig.idle());
        QVERIFY(rig.board().dead());
        QVERIFY(rig.drive([&] { return rig.ram.shown().errorshows == 1; }));
        const rigdesk::RamShown s = rig.ram.shown();
        QCOMPARE(s.errors.size(), 1);
        QVERIFY2(isLoss(s.errors.first(), QString::fromLatin1(command)), qPrintable(s.errors.first()));
        QCOMPARE(s.progress[std::size_t(mode)], bar);
        QCOMPARE(s.labels[std::size_t(mode)], label);
        QCOMPARE(rig.board().frames().size(), dieAfter);
        QVERIFY(!rig.portOpen());
        QCOMPARE(rig.unlocks, 1);
        QVERIFY(rig.controller.menuEnabled(QStringLiteral("downloadmask")));
        QVERIFY(!rig.controller.link().line().held());
    }

    // A line that is not a record: reported, nothing sent.
    void badRecordSendsNothing()
    {
        RamRig rig;
        rig.ram.setImage(3, {hexLine(0, bytes({1})), QStringLiteral(":01000G0001"), QStringLiteral(":00000001FF")});
        rig.ram.writememory3buttonClick();
        QVERIFY(rig.idle());
        QVERIFY(rig.drive([&] { return rig.ram.shown().errorshows == 1; }));
        QVERIFY(rig.ram.shown().errors.value(0).startsWith(QStringLiteral("line 2 of the RAM image is not a record")));
        QVERIFY(rig.board().frames().isEmpty());
        QCOMPARE(rig.unlocks, 1);
        QVERIFY(!rig.portOpen());
    }

    // The ID writer starts a RAM thread every poll: the ended ones are let
    // go of at the next start, a running one is kept.
    void endedThreadsAreDropped()
    {
        std::atomic<bool> release{false};
        std::vector<std::unique_ptr<QThread>> threads;
        threads.emplace_back(QThread::create([] {}));
        threads.emplace_back(QThread::create([&release] {
            while (!release.load())
                QThread::msleep(1);
        }));
        for (auto& t : threads)
            t->start();
        QVERIFY(threads[0]->wait(korvan::test::kHangBoundMs));
        QThread* const running = threads[1].get();
        rigdesk::dropendedthreads(threads);
        QCOMPARE(threads.size(), std::size_t(1));
        QCOMPARE(threads[0].get(), running);
        release = true;
        QVERIFY(threads[0]->wait(korvan::test::kHangBoundMs));
        rigdesk::dropendedthreads(threads);
        QVERIFY(threads.empty());
    }
};

namespace {

struct StationRig : RamRig {
    explicit StationRig(korvan::Clock& linkclock = korvan::Clock::system()) : RamRig(linkclock)
    {
        writer.setClock(clock);
        writer.loadoptionlist = [this](const QString& path) {
            optionlists.append(path);
            return true;
        };
        writer.optiontoitemoption = [this] { ++optiontoitem; };
        if (!choose(QStringLiteral("kq01-45 id writer"), 45) || !ram.loadimages(state.selectedchipnode))
            qWarning("the ID writer chip or its images are missing");
    }
    korvan::ManualClock clock;
    IdWriter writer{context, controller, view, ram};
    QStringList optionlists;
    int optiontoitem = 0;

    bool stationDrive(const std::function<bool()>& done)
    {
        return drive([&] {
            clock.advance(100);
            return done();
        });
    }
    bool runEnded() { return stationDrive([this] { return !writer.running(); }) && idle(); }
    // The IDs of the edits into the station, as the user types them.
    void type(const QString& id1, const QString& id2)
    {
        writer.setfirstid(1, id1);
        writer.setfirstid(2, id2);
    }
};

} // namespace

class IdWriterTest : public QObject {
    Q_OBJECT
private slots:
    void idChecks_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::newRow("15 letters") << "0123456789ABCDE" << "" << rigdesk::idwritertexts::notSixteen;
        QTest::newRow("17 letters") << "0123456789ABCDEF0" << "" << rigdesk::idwritertexts::notSixteen;
        QTest::newRow("letter G") << "0123456789ABCDEG" << rigdesk::idwritertexts::notHexCaption
                                  << rigdesk::idwritertexts::notHex;
    }
    // A refused ID: its message, nothing written.
    void idChecks()
    {
        QFETCH(QString, id);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        StationRig rig;
        rig.type(QStringLiteral("8000000000000000"), id);
        rig.writer.enterbuttonClick();
        QCOMPARE(rig.prompter.texts(), QStringList{text});
        QCOMPARE(rig.prompter.last()->caption, caption);
        QVERIFY(!rig.writer.running());
        QVERIFY(rig.writer.shown().buttonsEnabled);
        QVERIFY(rig.board().frames().isEmpty());
    }

    // The rolling boxes set or clear bit 7 of the first byte.
    void rollingBoxes()
    {
        StationRig rig;
        rig.type(QStringLiteral("8123456789abcdef"), QStringLiteral("0123456789ABCDEF"));
        rig.writer.enable1checkboxClick(false);
        rig.writer.enable2checkboxClick(true);
        QCOMPARE(rig.writer.shown().firstid1, QStringLiteral("0123456789abcdef"));
        QCOMPARE(rig.writer.shown().firstid2, QStringLiteral("8123456789ABCDEF"));
        rig.writer.lockcheckboxClick(false);
        QCOMPARE(rig.ram.image(1).value(2).mid(9, 2), QStringLiteral("00"));
        QCOMPARE(rig.writer.lockvalue, 0);
    }

    // The initial load: the object into the download window, the keys, the
    // option file, and the checksum into the ID image and the label.
    void initialLoadAndChecksum()
    {
        StationRig rig;
        const QString body = korvan::keyValue(rig.state.selectedchipnode, QStringLiteral("body4loadforpiridwriter"));
        const QString option = korvan::keyValue(rig.state.selectedchipnode, QStringLiteral("optionloadforpiridwriter"));
        QVERIFY(body.endsWith(QStringLiteral("kq01.obj")));
        rig.view.lists[QStringLiteral("maskwriteedit")] =
            QStringList{QStringLiteral(":020000000400FA"), QStringLiteral(":0800010001020304050607FF00")};
        rig.writer.initialload(body, option);
        QStringList obj;
        QVERIFY(korvan::readTextLines(korvan::localPath(body), obj));
        QCOMPARE(rig.view.lists.value(QStringLiteral("bit4writebox")), obj);
        QCOMPARE(rig.view.lists.value(QStringLiteral("bit4write")), obj);
        QCOMPARE(rig.windows.calls, QStringList{QStringLiteral("takebody")});
        QCOMPARE(rig.optionlists, QStringList{korvan::localPath(option)});
        QCOMPARE(rig.optiontoitem, 1);
        QCOMPARE(rig.writer.shown().filenametext, korvan::localPath(body));
        korvan::Tree saved;
        QVERIFY(saved.load(rig.install.path(QStringLiteral("icselect.dat"))));
        // The code sum: the words of every line after the first.
        int code = 0;
        for (int l = 1; l < obj.size(); ++l)
            for (int k = 0; k < 8; ++k)
                code += obj[l].mid(7 + 6 * k, 4).toInt(nullptr, 16);
        code &= 0xFFFF;
        const int total = (code + 1 + 2 + 3 + 4 + 5 + 6 + 7 + 0xFF) & 0xFFFF;
        QCOMPARE(rig.writer.shown().checksumtext, QStringLiteral("checksum: ") + korvan::inttohex4(total));
        QCOMPARE(rig.writer.checksumhigh, code >> 8);
        QCOMPARE(rig.writer.checksumlow, code & 0xFF);
        QCOMPARE(rig.ram.image(1).value(4).mid(9, 2), korvan::inttohex2(code >> 8));
        QCOMPARE(rig.ram.image(1).value(3).mid(9, 2), korvan::inttohex2(code & 0xFF));

        // A missing object: its message, nothing more.
        rig.prompter.clear();
        rig.writer.initialload(QStringLiteral("c:\\Program Files\\KORVAN ICE\\nothing.obj"), option);
        QCOMPARE(rig.prompter.texts(),
            QStringList{rig.install.home() + QStringLiteral("/nothing.obj\n file not found.\n please confirm.\n")});
        QCOMPARE(rig.optiontoitem, 1);
    }

    // ENTER on a fresh station: the status image, then the ID image, then
    // polls; the board's RAM holds the IDs, lock and checksum; the polls
    // show the state, the present IDs and the counter until STOP.
    void writerCycle()
    {
        StationRig rig;
        rig.writer.checksumhigh = 0x12;
        rig.writer.checksumlow = 0x34;
        QStringList image = rig.ram.image(1);
        rigdesk::writechecksum(image, 0x1234);
        rig.ram.setImage(1, image);
        rig.writer.enable1checkboxClick(false);
        rig.type(QStringLiteral("0123456789ABCDEF"), QStringLiteral("8000aaaa0000BBBB"));
        rig.writer.enterbuttonClick();
        QVERIFY(!rig.writer.shown().buttonsEnabled);
        QVERIFY(!rig.writer.shown().inputsEnabled);
        QVERIFY(rig.stationDrive([&] { return rig.writer.shown().idoktext == QLatin1String(" pass"); }));
        // The run holds the menus from ENTER to its end, between its polls
        // too: none of its RAM transfers gives them back on its own.
        QVERIFY(!rig.controller.menuEnabled(QStringLiteral("downloadmask")));
        QCOMPARE(rig.unlocks, 0);

        // Status image (A3 .. A5), the five ID records, then a read.
        const QList<QByteArray> frames = rig.board().frames();
        QVERIFY(frames.size() >= 7);
        QCOMPARE(frames[0], record(0x10, 0xA3, bytes({0, 0, 0})));
        QCOMPARE(frames[1], record(0x10, 0x68, hexData("EFAB6723BB00AA00")));
        QCOMPARE(frames[2], record(0x10, 0x88, hexData("CD894501BB00AA80")));
        QCOMPARE(frames[3], record(0x10, 0xA0, bytes({1})));
        QCOMPARE(frames[4], record(0x10, 0xA7, bytes({0x34})));
        QCOMPARE(frames[5], record(0x10, 0xB7, bytes({0x12})));
        QCOMPARE(frames[6], bytes({0x50, 0x00, 0x00, 0x10, 0x01, 0x31}));
        QCOMPARE(rig.board().peek(Space::Ram, 0x68, 8), hexData("EFAB6723BB00AA00"));
        QCOMPARE(rig.board().peek(Space::Ram, 0x88, 8), hexData("CD894501BB00AA80"));
        const IdWriterShown& s = rig.writer.shown();
        QCOMPARE(s.firstid1, QStringLiteral("0123456789ABCDEF"));
        QCOMPARE(s.firstid2, QStringLiteral("8000AAAA0000BBBB"));
        QCOMPARE(s.presentid1, QStringLiteral("0123 4567 89AB CDEF"));
        QCOMPARE(s.presentid2, QStringLiteral("8000 AAAA 0000 BBBB"));
        QCOMPARE(s.iccountertext, QStringLiteral("00000"));
        QCOMPARE(s.idokcolour, IdWriterShown::Colour::Lime);
        QCOMPARE(rig.writer.statusdatapending, quint8(0));

        // The board burns: the next poll shows what its RAM says.
        rig.board().poke(Space::Ram, 0xA3, bytes({0x01, 0x02, 0x02}));
        QVERIFY(rig.stationDrive([&] { return rig.writer.shown().idoktext == QLatin1String(" fail"); }));
        QCOMPARE(rig.writer.shown().iccountertext, QStringLiteral("00258"));
        QCOMPARE(rig.writer.shown().idokcolour, IdWriterShown::Colour::Red);
        QVERIFY(rig.ram.shown().errors.isEmpty());

        rig.writer.kq01idwriterstopbuttonClick();
        QVERIFY(rig.runEnded());
        QCOMPARE(rig.writer.shown().idoktext, QStringLiteral(" not connected"));
        QCOMPARE(rig.writer.shown().idokcolour, IdWriterShown::Colour::White);
        QVERIFY(rig.writer.shown().buttonsEnabled);
        QVERIFY(rig.writer.shown().inputsEnabled);
        QVERIFY(rig.controller.menuEnabled(QStringLiteral("downloadmask")));
        QVERIFY(!rig.portOpen());

        // The second ENTER reads first, and refuses while the IC is busy.
        rig.board().clearTranscript();
        rig.board().poke(Space::Ram, 0xA5, bytes({1}));
        rig.writer.enterbuttonClick();
        QVERIFY(rig.runEnded());
        QCOMPARE(rig.board().frames(), QList<QByteArray>{bytes({0x50, 0x00, 0x00, 0x10, 0x01, 0x31})});
        QVERIFY(rig.drive([&] { return rig.ram.shown().errors == QStringList{rigdesk::idwritertexts::busy}; }));
    }

    // A board whose RAM returns the checksum's low byte flipped: the error
    // window says so and the run ends after that poll.
    void flippedChecksumEndsTheRun()
    {
        StationRig rig;
        rig.writer.statusdatapending = 0;
        QStringList image = rig.ram.image(1);
        rigdesk::writechecksum(image, 0x1234);
        rig.ram.setImage(1, image);
        rig.writer.checksumhigh = 0x12;
        rig.writer.checksumlow = 0x34;
        boardsim::Faults f;
        f.flipRam = 0xA7;
        rig.board().setFaults(f);
        rig.writer.enterbuttonClick();
        QVERIFY(rig.runEnded());
        QVERIFY(rig.drive([&] { return rig.ram.shown().errorshows > 0; }));
        QCOMPARE(rig.ram.shown().errors, QStringList{rigdesk::idwritertexts::checksumDiffers});
        QCOMPARE(rig.board().peek(Space::Ram, 0xA7, 1), bytes({0x34}));
        // The poll still showed the IDs.
        QCOMPARE(rig.writer.shown().presentid1, QStringLiteral("8000 0000 0000 0000"));
        QCOMPARE(rig.writer.shown().idoktext, QStringLiteral(" not connected"));
    }

    // A board not in OTP mode: the first handshake's text, the run ends.
    void writerRefusedByMode()
    {
        StationRig rig;
        rig.board().setMode(BoardMode::Download);
        rig.writer.enterbuttonClick();
        QVERIFY(rig.runEnded());
        QVERIFY(rig.drive([&] { return rig.ram.shown().errorshows > 0; }));
        QCOMPARE(rig.ram.shown().errors, QStringList{rigdesk::idwritertexts::firstHandshake});
        QVERIFY(rig.board().frames().isEmpty());
        QCOMPARE(rig.writer.statusdatapending, quint8(1));
        QVERIFY(rig.writer.shown().buttonsEnabled);
    }

    // The board is lost under the station's run, at its first contact, its
    // ID write or a poll: the loss is told once, in the error window and in
    // the station's words (not those of the RAM test's buttons); the run
    // ends, its label says so and the buttons come back; no poll tries the
    // port again (each would bring up the port's box).
    void boardLostEndsTheRun_data()
    {
        QTest::addColumn<int>("dieAfter");
        QTest::newRow("status image") << 1;
        QTest::newRow("ID image") << 3;
        QTest::newRow("a poll") << 8;
    }
    void boardLostEndsTheRun()
    {
        QFETCH(int, dieAfter);
        const QString command = rigdesk::ramtexts::station;
        StationRig rig;
        boardsim::Faults f;
        f.dieAfter = dieAfter;
        rig.board().setFaults(f);
        rig.writer.enterbuttonClick();
        QVERIFY(rig.runEnded());
        QVERIFY(rig.board().dead());
        QCOMPARE(int(rig.board().frames().size()), dieAfter);
        QVERIFY(rig.drive([&] { return !rig.ram.shown().errors.isEmpty(); }));
        const QStringList errors = rig.ram.shown().errors;
        QCOMPARE(errors.size(), 1);
        QVERIFY2(isLoss(errors.first(), command), qPrintable(errors.first()));
        QVERIFY(rig.prompter.texts().isEmpty());
        QCOMPARE(rig.writer.shown().idoktext, QStringLiteral(" not connected"));
        QVERIFY(rig.writer.shown().buttonsEnabled);
        QVERIFY(rig.writer.shown().inputsEnabled);
        QVERIFY(rig.controller.menuEnabled(QStringLiteral("downloadmask")));
        // Polls go on no more.
        rig.stationDrive([&] { return rig.clock.nowMs() > 10000; });
        QCOMPARE(int(rig.board().frames().size()), dieAfter);
        QVERIFY(rig.prompter.texts().isEmpty());
        QCOMPARE(rig.ram.shown().errors.size(), 1);
    }

    // The board falls silent under the station's run: at the status image,
    // the ID image, a poll, or Clear's read. The run ends by itself within
    // the bound of that wait on the link's own clock (no window's timer
    // runs here), told once in the error window in the station's words
    // (not the RAM window's "please switch to otp mode ..."); its controls
    // come back, the port is closed and free, and nothing of the read that
    // did not come is shown: the present IDs stay what the last poll read.
    void silentBoardEndsTheRun_data()
    {
        QTest::addColumn<bool>("clear");
        QTest::addColumn<int>("answered"); // frames the board answers before it falls silent
        QTest::addColumn<bool>("read");    // the frame it leaves unanswered is a read
        QTest::newRow("status image") << false << 0 << false;
        QTest::newRow("ID image") << false << 2 << false;
        QTest::newRow("a poll") << false << 7 << true;
        QTest::newRow("Clear's read") << true << 0 << true;
    }
    void silentBoardEndsTheRun()
    {
        QFETCH(bool, clear);
        QFETCH(int, answered);
        QFETCH(bool, read);
        korvan::test::ProgramClock clock;
        StationRig rig(clock);
        QStringList image = rig.ram.image(1);
        rigdesk::writechecksum(image, 0x1234);
        rig.ram.setImage(1, image);
        rig.writer.checksumhigh = 0x12;
        rig.writer.checksumlow = 0x34;
        rig.writer.enable1checkboxClick(false);
        rig.type(QStringLiteral("0123456789ABCDEF"), QStringLiteral("8000AAAA0000BBBB"));
        boardsim::Faults f;
        f.silentAfter = answered;
        rig.board().setFaults(f);
        if (clear)
            rig.writer.clearbuttonClick();
        else
            rig.writer.enterbuttonClick();
        QVERIFY(rig.stationDrive([&] { return rig.board().frames().size() > answered; }));
        const qint64 silentAt = clock.nowMs();
        const int boundMs = read ? korvan::link::WaitBound::reply(kReadFrame).ms()
                                 : korvan::link::WaitBound::written(rig.board().frames().last()).ms();
        // The window's thread is busy meanwhile (no event, no timer of the
        // station runs): the run frees the port on its own clock all the
        // same, within the bound, and the station learns of it at its next
        // step.
        QElapsedTimer hang;
        hang.start();
        while (rig.controller.link().line().held() && hang.elapsed() < korvan::test::kHangBoundMs)
            QThread::msleep(1);
        QVERIFY(!rig.controller.link().line().held());
        QVERIFY(!rig.portOpen());
        QVERIFY2(clock.nowMs() - silentAt <= boundMs + kSlackMs,
            qPrintable(QStringLiteral("port free %1 ms after the frame, bound %2 ms").arg(clock.nowMs() - silentAt).arg(boundMs)));
        QVERIFY(rig.writer.running());
        QVERIFY(rig.runEnded());
        QVERIFY2(clock.nowMs() - silentAt <= boundMs + kSlackMs,
            qPrintable(QStringLiteral("ended %1 ms after the frame, bound %2 ms").arg(clock.nowMs() - silentAt).arg(boundMs)));
        QCOMPARE(int(rig.board().frames().size()), answered + 1);
        QVERIFY(rig.drive([&] { return !rig.ram.shown().errors.isEmpty(); }));
        const QString again = clear ? rigdesk::ramtexts::pressClearAgain : rigdesk::ramtexts::pressEnterAgain;
        QCOMPARE(rig.ram.shown().errors, QStringList{rigdesk::ramtexts::stationSilent(again, boundMs)});
        QVERIFY(rig.prompter.texts().isEmpty());
        QVERIFY(rig.writer.shown().buttonsEnabled);
        QVERIFY(rig.controller.menuEnabled(QStringLiteral("downloadmask")));
        QVERIFY(!rig.portOpen());
        QVERIFY(!rig.controller.link().line().held());
        // What the polls showed is what the board's RAM held when a poll
        // went through, and nothing the silent one did not bring.
        if (answered == 7)
            QCOMPARE(rig.writer.shown().presentid1, QStringLiteral("0123 4567 89AB CDEF"));
        else
            QCOMPARE(rig.writer.shown().presentid1, QStringLiteral("0000 0000 0000 0000"));
        if (!clear)
            QCOMPARE(rig.writer.shown().idoktext, QStringLiteral(" not connected"));
        // No poll goes on.
        rig.stationDrive([&] { return rig.clock.nowMs() > 10000; });
        QCOMPARE(int(rig.board().frames().size()), answered + 1);
        QCOMPARE(rig.ram.shown().errors.size(), 1);
    }

    // A board that is gone before ENTER: one box in the station's words
    // (not the connect failure that blames another program), and the run
    // ends.
    void goneBoardIsToldOnce()
    {
        StationRig rig;
        boardsim::Faults f;
        f.dieAfter = 0;
        rig.board().setFaults(f);
        rig.writer.enterbuttonClick();
        QVERIFY(rig.runEnded());
        rig.stationDrive([&] { return rig.clock.nowMs() > 10000; });
        QCOMPARE(rig.prompter.texts(), QStringList{rigdesk::ramtexts::stationConnectFail});
        QVERIFY(!rig.writer.running());
        QVERIFY(rig.writer.shown().buttonsEnabled);
    }

    // Clear: a read, then the clear image; refused unless the IC passed.
    void clearRun_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("pass") << 0 << true;
        QTest::newRow("fail") << 2 << false;
    }
    void clearRun()
    {
        QFETCH(int, state);
        QFETCH(bool, cleared);
        StationRig rig;
        rig.board().poke(Space::Ram, 0xA3, bytes({0x01, 0x02, state}));
        rig.writer.clearbuttonClick();
        QVERIFY(!rig.writer.shown().buttonsEnabled);
        QVERIFY(rig.runEnded());
        QVERIFY(rig.writer.shown().buttonsEnabled);
        QVERIFY(rig.controller.menuEnabled(QStringLiteral("downloadmask")));
        QList<QByteArray> expected{bytes({0x50, 0x00, 0x00, 0x10, 0x01, 0x31})};
        if (cleared)
            expected.append(record(0x10, 0xA3, bytes({0, 0})));
        QCOMPARE(rig.board().frames(), expected);
        QCOMPARE(rig.board().peek(Space::Ram, 0xA3, 2), cleared ? bytes({0, 0}) : bytes({1, 2}));
        QCOMPARE(rig.writer.shown().iccountertext, QStringLiteral("00000"));
        if (!cleared)
            QVERIFY(rig.drive([&] { return rig.ram.shown().errors == QStringList{rigdesk::idwritertexts::busy}; }));
    }
};

KORVAN_TEST_MAIN(RamTestTest, IdWriterTest)
#include "test_transfer_ramtest.moc"
