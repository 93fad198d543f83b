// The programmer's LCD and memory upload against the simulated ICE board.
#include "transfertestsupport.h"

#include "rigdesk/transfer/lcdupload.h"
#include "support/programclock.h"
#include "support/shortpause.h"
#include "support/testmain.h"

#include "shared/hextext.h"

#include <QTest>

using namespace transfertest;
using rigdesk::LcdUpload;
using rigdesk::TransferThread;

namespace {

struct UploadRig : Rig {
    explicit UploadRig(korvan::Clock& clock = korvan::Clock::system())
        : Rig(BoardMode::Normal, boardsim::BoardKind::Ice, clock)
    {
        upload.locktransfermenus = [this] { ++locks; };
        upload.unlocktransfermenus = [this] { ++unlocks; };
        upload.showiceerror = [this](const QString& text) { reported.append(text); };
    }
    QStringList reported;
    std::atomic<quint8>& flag(TransferThread t) { return state.threadstopflags[std::size_t(t)]; }
    LcdUpload upload{controller.link(), controller.flags(), flag(TransferThread::lcdupthreadonce),
        flag(TransferThread::lcdupthreadcontinuous), prompter};
    int locks = 0;
    int unlocks = 0;

    bool idle()
    {
        const bool done = korvan::test::waitUntil([this] { return !upload.running(); }, 8000);
        QCoreApplication::processEvents();
        return done;
    }
    void fill(Space space, int address, int length, int seed)
    {
        QByteArray data;
        for (int i = 0; i < length; ++i)
            data.append(char((i * 7 + seed) & 0xFF));
        board().poke(space, quint32(address), data);
    }
};

QString hexline(int address, const QByteArray& bytes)
{
    QString line = (address == 0 ? QStringLiteral("00") : korvan::inttohex(address)) + QLatin1Char(' ');
    for (char b : bytes)
        line += korvan::inttohex2(quint8(b)) + QLatin1Char(' ');
    return line;
}

} // namespace

class LcdUploadRead : public QObject {
    Q_OBJECT
private slots:
    void singleRead_data()
    {
        QTest::addColumn<int>("chiptype");
        QTest::addColumn<int>("select");
        QTest::addColumn<int>("range");
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<int>("boardaddress");
        QTest::addColumn<int>("imageaddress");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("lastprefix");
        QTest::newRow("14 memory 200-3FF") << 14 << 1 << 1 << bytes({0x50, 0x00, 0x02, 0x20, 0x02, 0x31}) << 0x200
                                           << 0x200 << 32 << "3F0 ";
        QTest::newRow("14 memory 400-4FF") << 14 << 1 << 2 << bytes({0x50, 0x00, 0x04, 0x20, 0x01, 0x31}) << 0x400
                                           << 0x400 << 16 << "4F0 ";
        QTest::newRow("9 memory") << 9 << 1 << 0 << bytes({0x50, 0x00, 0x00, 0x20, 0x03, 0x31}) << 0 << 0 << 48
                                  << "2F0 ";
        QTest::newRow("10 memory 1200") << 10 << 1 << 2 << bytes({0x50, 0x00, 0x04, 0x20, 0x02, 0x31}) << 0x400
                                        << 0x1200 << 32 << "13F0 ";
        QTest::newRow("10 memory 2200") << 10 << 1 << 3 << bytes({0x50, 0x00, 0x04, 0x20, 0x02, 0x31}) << 0x400
                                        << 0x2200 << 32 << "23F0 ";
        QTest::newRow("33 memory two pages") << 33 << 1 << 0 << bytes({0x50, 0x00, 0x00, 0x20, 0x02, 0x31}) << 0 << 0
                                             << 32 << "1F0 ";
        QTest::newRow("8 lcd") << 8 << 0 << 0 << bytes({0x60, 0xA0, 0x00, 0x30, 0x00, 0x31}) << 0xA0 << 0xA0 << 2
                               << "B0 ";
        QTest::newRow("14 lcd") << 14 << 0 << 0 << bytes({0x60, 0x00, 0x07, 0x90, 0x00, 0x31}) << 0x700 << 0x700 << 8
                                << "770 ";
        QTest::newRow("25 lcd fifth byte") << 25 << 0 << 0 << bytes({0x60, 0x80, 0x02, 0x40, 0x01, 0x31}) << 0x280
                                           << 0x280 << 19 << "3A0 ";
        // The board keeps back 16 bytes of what a frame asks: the one-line
        // LCD chips ask for their 16 and 16 more.
        for (const int t : {3, 7})
            QTest::addRow("%d lcd", t) << t << 0 << 0 << bytes({0x60, 0x70, 0x00, 0x20, 0x00, 0x31}) << 0x70 << 0x70
                                       << 1 << "70 ";
        for (const int t : {4, 61})
            QTest::addRow("%d lcd", t) << t << 0 << 0 << bytes({0x60, 0x10, 0x00, 0x20, 0x00, 0x31}) << 0x10 << 0x10
                                       << 1 << "10 ";
    }

    // Every LCD row asks the board for at least the bytes it uses (the
    // board sends 16 fewer than a frame's count), on every chip type; a type
    // without LCD RAM asks nothing.
    void everyLcdEntryAsksForItsBytes()
    {
        for (int t = 0; t < 100; ++t) {
            const rigdesk::UploadReadEntry e = rigdesk::uploadreadentry(t, 0, 0);
            const QByteArray frame = rigdesk::uploadreadpacket(e);
            const int asked = quint8(frame[3]) + 256 * quint8(frame[4]) - 16;
            QVERIFY2(e.used == 0 || asked >= e.used, qPrintable(QString::number(t)));
        }
    }

    // LCD data of a chip type with no LCD RAM to read: told, nothing sent,
    // nothing locked.
    void nothingToRead()
    {
        UploadRig rig;
        rig.upload.setChip({20, 1, false});
        rig.upload.setDataselect(0);
        QCOMPARE(rig.upload.subbeginClick(), LcdUpload::Start::NothingToRead);
        QCOMPARE(rig.prompter.texts(), QStringList{rigdesk::uploadtexts::noLcdToRead(QStringLiteral("Upload LCD Run Once"), 20)});
        QVERIFY(rig.board().frames().isEmpty());
        QCOMPARE(rig.locks, 0);
        QVERIFY(!rig.controller.link().port());
        // Its memory reads as ever.
        rig.upload.setDataselect(1);
        QCOMPARE(rig.upload.subbeginClick(), LcdUpload::Start::Started);
        QVERIFY(rig.idle());
        QCOMPARE(rig.board().frames().size(), 1);
    }
    // One read: the frame, the image, the list, the dump file and the rich
    // edit, the grid, the menus locked and unlocked, the flags back to 1.
    void singleRead()
    {
        QFETCH(int, chiptype);
        QFETCH(int, select);
        QFETCH(int, range);
        QFETCH(QByteArray, frame);
        QFETCH(int, boardaddress);
        QFETCH(int, imageaddress);
        QFETCH(int, lines);
        QFETCH(QString, lastprefix);

        UploadRig rig;
        const Space space = select == 0 ? Space::Lcd : Space::Data;
        rig.fill(space, boardaddress, lines * 16, chiptype);
        rig.upload.setChip({chiptype, 1, false});
        rig.upload.resetGrid();
        rig.upload.setDataselect(select);
        rig.upload.setRange(range);
        QCOMPARE(rig.upload.subbeginClick(), LcdUpload::Start::Started);
        QVERIFY(rig.idle());

        QCOMPARE(rig.board().frames(), QList<QByteArray>{frame});
        const QByteArray data = rig.board().peek(space, quint32(boardaddress), lines * 16);
        const rigdesk::UploadShown shown = rig.upload.shown();
        QCOMPARE(shown.list.size(), lines);
        QCOMPARE(shown.list.first(), hexline(imageaddress, data.left(16)));
        QVERIFY2(shown.list.last().startsWith(lastprefix), qPrintable(shown.list.last()));
        QCOMPARE(shown.list.last(), lastprefix + hexline(1, data.right(16)).mid(2));
        QCOMPARE(shown.edit, shown.list);
        QStringList dumped;
        QVERIFY(korvan::readTextLines(rig.install.path(QStringLiteral("downloadtemp.dat")), dumped));
        QCOMPARE(dumped, shown.list);
        QCOMPARE(shown.front, QStringLiteral("lcdreadedit"));
        QCOMPARE(shown.page, QStringLiteral("uploadlcdsheet"));
        QCOMPARE(shown.progress, -1);
        for (int i = 0; i < lines * 16; ++i)
            QCOMPARE(rig.upload.lcdramimage().at(imageaddress + i), int(quint8(data[i])));
        // The grid: every row the read filled, the rest left blank.
        for (int r = 0; r < rigdesk::UploadShown::kGridRows; ++r)
            QCOMPARE(shown.grid[std::size_t(r)][5],
                r < lines ? korvan::inttohex2(quint8(data[r * 16 + 5])) : QStringLiteral("FF"));
        QCOMPARE(rig.locks, 1);
        QCOMPARE(rig.unlocks, 1);
        QCOMPARE(rig.flag(TransferThread::lcdupthreadonce).load(), quint8(1));
        QCOMPARE(rig.flag(TransferThread::lcdupthreadcontinuous).load(), quint8(1));
        QVERIFY(!rig.controller.link().port());
        QVERIFY(!rig.upload.timergo());
    }

    // A read whose thread is over runs on until the window has taken its
    // end: until then the menus are still shut, so nothing that asks may
    // take it for ended (it did, and a check right after its end found the
    // menus shut).
    void aReadRunsOnUntilTheWindowHasTakenItsEnd()
    {
        UploadRig rig;
        rig.fill(Space::Data, 0x200, 32 * 16, 14);
        rig.upload.setChip({14, 1, false});
        rig.upload.resetGrid();
        rig.upload.setDataselect(1);
        rig.upload.setRange(1);
        QCOMPARE(rig.upload.subbeginClick(), LcdUpload::Start::Started);
        // No event is taken here: the read's end stays on its way to the
        // window. Its end steps are over once it paces no more; its thread
        // then returns, and is given a second for that.
        QVERIFY(korvan::test::waitTakingNoEvents([&] { return !rig.upload.timergo(); }, korvan::test::kHangBoundMs));
        QVERIFY(!korvan::test::waitTakingNoEvents([&] { return !rig.upload.running(); }, 1000));
        QCOMPARE(rig.unlocks, 0);
        QVERIFY(!rig.upload.canstart());

        QVERIFY(rig.idle());
        QCOMPARE(rig.unlocks, 1);
        QVERIFY(rig.upload.canstart());
    }

    // A continuous read of unchanging data fills the list once and leaves
    // its items alone; a changed byte replaces just its line.
    void continuousKeepsItems()
    {
        UploadRig rig;
        rig.fill(Space::Data, 0, 256, 3);
        rig.upload.setChip({20, 1, false});
        rig.upload.setDataselect(1);
        QCOMPARE(rig.upload.subcontinuouslyClick(), LcdUpload::Start::Started);
        QCOMPARE(rig.upload.subbeginClick(), LcdUpload::Start::Busy);
        QVERIFY(korvan::test::waitUntil([&] { return rig.upload.passes() >= 3; }));
        const rigdesk::UploadShown first = rig.upload.shown();
        QCOMPARE(first.list.size(), 16);
        QCOMPARE(first.listchanges, 16);
        QCOMPARE(first.page, QString());
        QVERIFY(!first.groupenabled);

        rig.board().poke(Space::Data, 0x35, QByteArray(1, char(0xEE)));
        const int seen = rig.upload.passes();
        QVERIFY(korvan::test::waitUntil([&] { return rig.upload.passes() >= seen + 2; }));
        rig.upload.subendClick();
        QVERIFY(rig.idle());
        const rigdesk::UploadShown after = rig.upload.shown();
        QCOMPARE(after.listchanges, 17);
        QVERIFY(after.list[3].contains(QStringLiteral(" EE ")));
        QCOMPARE(after.list[2], first.list[2]);
        QCOMPARE(after.edit, after.list);
        QVERIFY(after.groupenabled);
        QCOMPARE(rig.unlocks, 1);
        QVERIFY(!rig.controller.link().port());
    }

    void wrongMode_data()
    {
        QTest::addColumn<bool>("continuous");
        QTest::addColumn<QString>("text");
        QTest::newRow("once") << false << "please switch to normal mode,and repush the button again";
        QTest::newRow("continuous") << true << "Please switch to normal mode,and repush the button again";
    }
    // A board in download mode: the message, the port closed, nothing sent.
    void wrongMode()
    {
        QFETCH(bool, continuous);
        QFETCH(QString, text);
        UploadRig rig;
        rig.board().setMode(BoardMode::Download);
        rig.upload.setChip({8, 1, false});
        const LcdUpload::Start s = continuous ? rig.upload.subcontinuouslyClick() : rig.upload.subbeginClick();
        QCOMPARE(s, LcdUpload::Start::WrongMode);
        QCOMPARE(rig.prompter.texts(), QStringList{text});
        QVERIFY(!rig.controller.link().port());
        QVERIFY(rig.board().frames().isEmpty());
        QCOMPARE(rig.locks, 0);
        QCOMPARE(rig.flag(TransferThread::lcdupthreadonce).load(), quint8(1));
    }

    // A choice group disabled by the opener stays disabled after the read.
    void disabledGroupStaysDisabled()
    {
        UploadRig rig;
        rig.upload.setChip({8, 1, false});
        rig.upload.setDataselect(1);
        rig.upload.setGroupEnabled(false);
        QCOMPARE(rig.upload.subbeginClick(), LcdUpload::Start::Started);
        QVERIFY(rig.idle());
        QVERIFY(!rig.upload.shown().groupenabled);
    }

    // A silent board: the wait ends by itself at its 100 ticks of 10 ms,
    // counted on the link's own clock (the window's timer does not run
    // here), with the DTR probe; nothing is listed for the pass that did
    // not come, the LCD image keeps what the last read brought, and the
    // read is told once as one the board did not answer.
    void handshakeLimit()
    {
        korvan::test::ProgramClock clock;
        UploadRig rig(clock);
        rig.upload.setChip({8, 1, false});
        rig.board().poke(Space::Lcd, 0xA0, QByteArray(32, char(0x5A)));
        QCOMPARE(rig.upload.subbeginClick(), LcdUpload::Start::Started);
        QVERIFY(rig.idle());
        QCOMPARE(rig.upload.lcdramimage().at(0xA0), 0x5A);
        QCOMPARE(rig.upload.shown().list.size(), 2);

        boardsim::Faults f;
        f.noAnswer = true;
        rig.board().setFaults(f);
        rig.board().clearTranscript();
        const qint64 started = clock.nowMs();
        QCOMPARE(rig.upload.subbeginClick(), LcdUpload::Start::Started);
        QVERIFY(rig.idle());
        QVERIFY2(clock.nowMs() - started <= 1000 + 100, qPrintable(QString::number(clock.nowMs() - started)));
        const QStringList t = rig.board().transcriptLines();
        QVERIFY(t.filter(QStringLiteral("DTR 1")).size() >= 1);
        QCOMPARE(rig.upload.shown().list, QStringList());
        QCOMPARE(rig.upload.lcdramimage().at(0xA0), 0x5A);
        QVERIFY(rig.upload.shown().progress >= 0 && rig.upload.shown().progress < 100);
        QVERIFY(korvan::test::waitUntil([&] {
            QCoreApplication::processEvents();
            return !rig.reported.isEmpty();
        }));
        QCOMPARE(rig.reported.size(), 1);
        QVERIFY2(rig.reported.first().startsWith(
                     QStringLiteral("Upload LCD Run Once: the board did not answer within 1.0 s after 0 of 1 pass;")),
            qPrintable(rig.reported.first()));
        QCOMPARE(rig.unlocks, 2);
        QVERIFY(!rig.controller.link().line().held());
    }

    // A reply that came short: the bytes that came, the rest "XX" in the
    // list and the grid, and not read in the image (the graph draws them so,
    // never with what an earlier read left).
    void shortReplyShowsNotRead()
    {
        UploadRig rig;
        rig.upload.setChip({8, 1, false});
        rig.board().poke(Space::Lcd, 0xA0, QByteArray(32, char(0x11)));
        QCOMPARE(rig.upload.subbeginClick(), LcdUpload::Start::Started);
        QVERIFY(rig.idle());
        rig.board().poke(Space::Lcd, 0xA0, QByteArray(32, char(0x22)));
        boardsim::Faults f;
        f.shortReply = 20;
        rig.board().setFaults(f);
        QCOMPARE(rig.upload.subbeginClick(), LcdUpload::Start::Started);
        QVERIFY(rig.idle());
        const rigdesk::UploadShown s = rig.upload.shown();
        QCOMPARE(s.list.value(0), hexline(0xA0, QByteArray(16, char(0x22))));
        QCOMPARE(s.list.value(1), QStringLiteral("B0 22 22 22 22 ") + QStringLiteral("XX ").repeated(12));
        QCOMPARE(s.grid[1][3], QStringLiteral("22"));
        QCOMPARE(s.grid[1][4], QStringLiteral("XX"));
        QCOMPARE(rig.upload.lcdramimage().at(0xB3), 0x22);
        QCOMPARE(rig.upload.lcdramimage().at(0xB4), emudesk::LcdRamImage::kNotRead);
    }

    // "LCD Run Stop" ends a wait that has no answer.
    void stopEndsWait()
    {
        UploadRig rig;
        boardsim::Faults f;
        f.noAnswer = true;
        rig.board().setFaults(f);
        rig.upload.setChip({3, 1, false});
        QCOMPARE(rig.upload.subcontinuouslyClick(), LcdUpload::Start::Started);
        QTest::qWait(50);
        rig.upload.subendClick();
        QVERIFY(rig.idle());
        QCOMPARE(rig.flag(TransferThread::lcdupthreadcontinuous).load(), quint8(1));
        QVERIFY(!rig.controller.link().port());
    }
};

class LcdUploadTables : public QObject {
    Q_OBJECT
private slots:
    // The 72/79 copies inside the reply; 73 and 74 make only the first.
    void replyCopies()
    {
        QByteArray base(0x200, '\0');
        for (int i = 0; i < base.size(); ++i)
            base[i] = char(i & 0xFF);
        QByteArray full = base;
        rigdesk::patchuploadreply(79, full);
        for (int off : {0xF0, 0x170, 0x1F0})
            QCOMPARE(full.mid(off, 16), base.mid(0x70, 16));
        QCOMPARE(full.mid(0x1A0, 80), base.mid(0x120, 80));
        QByteArray part = base;
        rigdesk::patchuploadreply(74, part);
        QCOMPARE(part.mid(0xF0, 16), base.mid(0x70, 16));
        QCOMPARE(part.mid(0x170, 16), base.mid(0x170, 16));
        QCOMPARE(part.mid(0x1A0, 80), base.mid(0x1A0, 80));
        QByteArray other = base;
        rigdesk::patchuploadreply(70, other);
        QCOMPARE(other, base);
    }

    void gridCells_data()
    {
        QTest::addColumn<int>("bodytype");
        QTest::addColumn<bool>("cpu8bit");
        QTest::addColumn<int>("byte");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("blank");
        QTest::newRow("body 1") << 1 << false << 0x0A << "0A" << "FF";
        QTest::newRow("4-bit") << 0 << false << 0x0A << "A" << "F";
        QTest::newRow("4-bit high") << 0 << false << 0x3C << "3C" << "F";
        QTest::newRow("cpu8bit") << 0 << true << 0x0A << "0A" << "FF";
    }
    void gridCells()
    {
        QFETCH(int, bodytype);
        QFETCH(bool, cpu8bit);
        QFETCH(int, byte);
        QFETCH(QString, cell);
        QFETCH(QString, blank);
        QCOMPARE(rigdesk::uploadgridcell(byte, bodytype, cpu8bit), cell);
        QCOMPARE(rigdesk::gridblankcell(bodytype, cpu8bit), blank);
    }

    void rangeItemsAndGridLabels()
    {
        QCOMPARE(rigdesk::memoryranges(10),
            (QStringList{"00 to 1FF(default)", "200 to 3FF", "1200 to 13FF", "2200 to 23FF"}));
        QCOMPARE(rigdesk::memoryranges(14), (QStringList{"00 to FF(default)", "200 to 3FF", "400 to 4FF"}));
        // Any other type keeps the items the group has.
        QVERIFY(rigdesk::memoryranges(12).isEmpty());
        QCOMPARE(rigdesk::gridrowlabel(1), QStringLiteral("00"));
        QCOMPARE(rigdesk::gridrowlabel(2), QStringLiteral("10"));
        QCOMPARE(rigdesk::gridrowlabel(48), QStringLiteral("2F0"));
        QCOMPARE(rigdesk::gridcolumnlabel(16), QStringLiteral("0F"));
    }
};

KORVAN_TEST_MAIN(LcdUploadRead, LcdUploadTables)
#include "test_transfer_lcdupload.moc"
