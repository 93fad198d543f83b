// The programmer's erases, read-backs, circuit downloads, OTP writer
// download and the version window's transfers against the simulated
// download board: the frames the board sees, its memories afterwards, the
// dump lines, labels and bars the window shows, and Stop.
#include "transfertestsupport.h"

#include "link/waitbound.h"
#include "support/programclock.h"

#include "rigdesk/transfer/dumplines.h"
#include "rigdesk/transfer/transferplans.h"
#include "rigdesk/transfer/transfertexts.h"
#include "shared/hextext.h"
#include "support/testmain.h"

using namespace rigdesk;
using namespace transfertest;

namespace {

// The board's memory is one flat range per flash, with eight areas of 0x10000 bytes each in these
// tests. Area 6 at 0x100 is therefore read at 0x60100.
QByteArray flash(Rig& rig, Space space, int bank, int address, int length)
{
    return rig.board().peek(space, quint32(bank * 0x10000 + address), length);
}

// A read frame asks for one block of 0x1000 bytes. The op byte is 0x40 plus the area for the first
// flash and 0xC0 plus the area for the second. The next two bytes are the start address, low byte
// first, so block 12 gives 00 C0, that is 0xC000.
QByteArray readFrame(int op, int block)
{
    return bytes({op, 0x00, (block * 16) & 0xFF, 0x10, 0x10, 0x31});
}

// The frames of a kind (read frames by their fixed tail, erases by size).
QList<QByteArray> readFrames(Rig& rig)
{
    QList<QByteArray> out;
    // Size and tail are both tested: an erase packet has 36 bytes, and the six-byte version read
    // ends in 20 00 31, so neither is counted as a block read.
    for (const QByteArray& f : rig.board().frames())
        if (f.size() == 6 && f.endsWith(bytes({0x10, 0x10, 0x31})))
            out.append(f);
    return out;
}

// The address is used as given, because the dump formats differ in how they pad it. The blank
// after the sixteenth field belongs to the line, and a comparison without it fails.
QString ffLine(const QString& address)
{
    QString line = address + QLatin1Char(' ');
    for (int i = 0; i < 16; ++i)
        line += QStringLiteral("FF ");
    return line;
}

} // namespace

// Each test starts an erase by its menu item and then turns the window timer and event loop by
// hand through the Rig. The worker's settle delay is counted in ticks of that timer, so an erase
// that has sent its packet ends only when the test keeps driving, when Stop is pressed, or when
// the link's own bound runs out.
class EraseTest : public QObject {
    Q_OBJECT
private slots:
    // The rows differ mainly in the last group. A whole-flash erase ends in 55 55 01 00 10. An
    // area erase ends in 00 00 01 00 30 and carries the area in the low bits of its first byte, so
    // 0x26 is area 6 of the first flash.
    void eraseSendsOnePacketAndClearsItsArea_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("thread");
        QTest::addColumn<int>("select");
        QTest::addColumn<QByteArray>("last");
        QTest::addColumn<int>("space");   // 1 or 2
        QTest::addColumn<int>("area");    // -1: the whole flash
        using T = TransferThread;
        QTest::newRow("Flash1") << "eraseflash1" << int(T::eraseflash1thread) << 0x20
                                << bytes({0x20, 0x55, 0x55, 0x01, 0x00, 0x10}) << 1 << -1;
        QTest::newRow("Flash2") << "eraseflash2" << int(T::eraseflash2thread) << 0xA0
                                << bytes({0xA0, 0x55, 0x55, 0x01, 0x00, 0x10}) << 2 << -1;
        QTest::newRow("8 bit body") << "erasebody" << int(T::erasebodythread) << 0x20
                                    << bytes({0x20, 0x00, 0x00, 0x01, 0x00, 0x30}) << 1 << 0;
        QTest::newRow("4 bit body") << "erase4bit" << int(T::erase4bitthread) << 0xA0
                                    << bytes({0xA0, 0x00, 0x00, 0x01, 0x00, 0x30}) << 2 << 0;
        // The set-up groups stay on 0x20 although the erase itself goes to 0x26: only the last
        // group names the area. The circuit and OTP rows follow the same pattern.
        QTest::newRow("mask option") << "erasemaskoption" << int(T::erasemaskthread) << 0x20
                                     << bytes({0x26, 0x00, 0x00, 0x01, 0x00, 0x30}) << 1 << 6;
        QTest::newRow("circuit") << "erasexilinx1menu" << int(T::erasexilinx1) << 0x20
                                 << bytes({0x24, 0x00, 0x00, 0x01, 0x00, 0x30}) << 1 << 4;
        QTest::newRow("ICE circuit") << "erasexilinx2" << int(T::erasexilinx2thread) << 0x20
                                     << bytes({0x25, 0x00, 0x00, 0x01, 0x00, 0x30}) << 1 << 5;
        QTest::newRow("OTP EXE") << "eraseotp" << int(T::eraseotpthread) << 0x20
                                 << bytes({0x27, 0x00, 0x00, 0x01, 0x00, 0x30}) << 1 << 7;
    }

    // The test marks every area of both flashes, runs one erase, and then checks the exact packet
    // and what is left in all sixteen areas, so an erase that reaches too far fails as surely as
    // one that does nothing.
    void eraseSendsOnePacketAndClearsItsArea()
    {
        QFETCH(QString, item);
        QFETCH(int, thread);
        QFETCH(int, select);
        QFETCH(QByteArray, last);
        QFETCH(int, space);
        QFETCH(int, area);
        Rig rig;
        QVERIFY(rig.choose(QStringLiteral("kf02"), 8));
        const Space mine = space == 1 ? Space::Flash1 : Space::Flash2;
        const Space other = space == 1 ? Space::Flash2 : Space::Flash1;
        const QByteArray data = hexData("0102030405060708");
        // The marks are bytes other than FF, because an erased flash reads FF and an unmarked area
        // would look cleared whatever happened.
        for (int a = 0; a < 8; ++a) {
            rig.board().poke(Space::Flash1, quint32(a * 0x10000 + 0x100), data);
            rig.board().poke(Space::Flash2, quint32(a * 0x10000 + 0x100), data);
        }
        // The page is noted before the command, since the check at the end is that the erase did
        // not switch it.
        const QString page = rig.view.page;
        QVERIFY(rig.controller.command(item));
        // This must be asked before the transfer is driven to its end, because the end steps
        // enable the menus again.
        QVERIFY(!rig.controller.menuEnabled(item));
        QVERIFY(rig.runToEnd(TransferThread(thread)));

        // One write of 36 bytes: five set-up groups on the select byte, then the erase.
        QByteArray packet;
        // The packet is built here and not with erasePacket(), whose last group is fixed to 00 00
        // 01 00 30 and so cannot give the two whole-flash rows. Five groups of six bytes and the
        // last one make the 36.
        const int setup[5][3] = {{0x55, 0x55, 0xAA}, {0xAA, 0x2A, 0x55}, {0x55, 0x55, 0x80}, {0x55, 0x55, 0xAA},
            {0xAA, 0x2A, 0x55}};
        for (const auto& g : setup)
            packet += bytes({select, g[0], g[1], 0x01, 0x00, g[2]});
        packet += last;
        // The whole transcript is compared, so a packet split into two writes or any additional
        // frame fails too.
        QCOMPARE(rig.board().frames(), QList<QByteArray>{packet});

        for (int a = 0; a < 8; ++a) {
            // An area of -1 means every area of the chosen flash is cleared; otherwise just the
            // one with that number. The other flash must keep its data in both cases.
            const bool cleared = area < 0 || a == area;
            QCOMPARE(flash(rig, mine, a, 0x100, 8), cleared ? QByteArray(8, char(0xFF)) : data);
            QCOMPARE(flash(rig, other, a, 0x100, 8), data);
        }
        // The erase leaves the page and the bars alone; its end closes the port.
        QCOMPARE(rig.view.page, page);
        QVERIFY(rig.view.progress.isEmpty());
        QVERIFY(!rig.controller.link().boardcomopen(1));
        QVERIFY(rig.controller.menuEnabled(QStringLiteral("closecom")));
    }

    // The erase waits for the board's answer after the settle delay: a
    // board that never gives it is told, once, after the erase's bound (on
    // the program's own clock), not taken as erased.
    void eraseWithoutABoardIsToldAfterItsBound()
    {
        // The clock is declared before the Rig because the Rig keeps a reference and a pointer to
        // it; locals are destroyed in reverse order, so the clock outlives its users.
        korvan::test::ProgramClock clock;
        Rig rig(BoardMode::Download, boardsim::BoardKind::Download, clock);
        // The window timer has to run on the same clock as the link. Without this line drive()
        // gives one tick a loop turn, whatever the clock shows, and the 58 ticks would no longer
        // stand for 580 ms in the sum below.
        rig.timerClock = &clock;
        QVERIFY(rig.choose(QStringLiteral("kf02"), 8));
        boardsim::Faults silent;
        silent.noAnswer = true;
        // The fault is set before the command is given, so that the erase can never get an answer.
        rig.board().setFaults(silent);
        const qint64 started = clock.nowMs();
        QVERIFY(rig.controller.command(QStringLiteral("erasebody")));
        QVERIFY(rig.drive([&] { return rig.ended(TransferThread::erasebodythread); }));
        // The settle delay's 58 ticks of the 10 ms timer, then the erase's
        // bound.
        const qint64 waited = clock.nowMs() - started;
        // This is a lower limit only: 58 ticks of 10 ms make 580 ms, and the link's bound for this
        // very packet comes on top. An erase that gave up early, or skipped the settle delay,
        // would fall below it.
        QVERIFY2(waited >= 58 * 10 + korvan::link::WaitBound::erase(erasePacket(0x20, 0x20)).ms(), qPrintable(QString::number(waited)));
        // One more turn of timer and event loop lets the end steps finish after the worker has
        // stopped; runToEnd() does the same. The menus are checked only after it.
        QVERIFY(rig.drive([] { return true; }));
        QVERIFY(rig.controller.menuEnabled(QStringLiteral("closecom")));
        QVERIFY(!rig.controller.link().boardcomopen(1));
        // Exactly one message is allowed, so a second report of the same failure from the end
        // steps would fail here.
        QCOMPARE(rig.prompter.texts().size(), 1);
        QVERIFY2(rig.prompter.texts().first().startsWith(QStringLiteral("Erase 8 bit Body Code: the board did not answer within 6.0 s")),
            qPrintable(rig.prompter.texts().first()));
    }

    void stopDuringTheSettleWaitEndsAtOnce()
    {
        Rig rig;
        QVERIFY(rig.choose(QStringLiteral("kf02"), 8));
        QVERIFY(rig.controller.command(QStringLiteral("eraseflash2")));
        // This waits with the event loop alone and not with drive(), so no window timer tick is
        // given while the packet goes out. The settle delay is thus still at its start when Stop
        // comes.
        QTRY_VERIFY_WITH_TIMEOUT(rig.board().frames().size() == 1, korvan::test::kHangBoundMs);
        QCOMPARE(rig.controller.flags().settledelayflag.load(), quint8(1));
        // The thread leaves its wait at once, well before the 58 ticks, and
        // its end steps give the menus back.
        rig.controller.stopdownupClick();
        // The count goes up once for each turn of drive(), and with no timerClock set each turn is
        // also one timer tick. Ending below 58 therefore proves that Stop ended the wait and not
        // the delay running out.
        int ticks = 0;
        QVERIFY(rig.drive([&] {
            ++ticks;
            return rig.ended(TransferThread::eraseflash2thread);
        }));
        QVERIFY(ticks < 58);
        QVERIFY(rig.drive([] { return true; }));
        QVERIFY(rig.controller.menuEnabled(QStringLiteral("downloadmask")));
        QVERIFY(!rig.controller.link().boardcomopen(1));
        // Still one frame: Stop ends the waiting but sends nothing more to the board.
        QCOMPARE(rig.board().frames().size(), 1);
        QCOMPARE(rig.stopflag(TransferThread::eraseflash2thread), quint8(1));
    }

private:
    static bool prompterQuiet(Rig& rig) { return rig.prompter.texts().isEmpty(); }
};

// Each test puts known bytes into the simulated flashes, runs an upload command and compares the
// frames asked for with the dump shown. One block is 0x1000 bytes, which gives 256 dump lines of
// sixteen bytes, and most of the line numbers below follow from that.
class ReadbackTest : public QObject {
    Q_OBJECT
private slots:
    void bodyReadBackShowsSixteenBlocksAsDumpLines()
    {
        Rig rig;
        QVERIFY(rig.choose(QStringLiteral("ki02"), 1));
        const QByteArray first = hexData("00112233445566778899AABBCCDDEEFF");
        rig.board().poke(Space::Flash1, 0x0000, first);
        rig.board().poke(Space::Flash1, 0x0105, hexData("5A"));
        rig.board().poke(Space::Flash1, 0xFFF0, hexData("0102"));
        // A line left from an earlier read must be gone afterwards; if it stayed, the count would
        // be 4097 and every index would be off by one.
        rig.view.lists[QStringLiteral("bodyreadedit")] = {QStringLiteral("old")};
        QVERIFY(rig.controller.command(QStringLiteral("uploadbodycode")));
        QCOMPARE(rig.view.page, QStringLiteral("bodycodesheet"));
        QVERIFY(rig.runToEnd(TransferThread::bodyupthread));

        QList<QByteArray> expected;
        // Sixteen blocks cover the whole 0x10000 bytes. The comparison takes the full transcript
        // in order, so a repeated or skipped block fails.
        for (int b = 0; b < 16; ++b)
            expected.append(readFrame(0x40, b));
        QCOMPARE(rig.board().frames(), expected);

        const QStringList lines = rig.view.lists.value(QStringLiteral("bodyreadedit"));
        QCOMPARE(lines.size(), 4096);
        // In this dump the address has at least two digits and grows as needed: 00, 10, 100, FFF0.
        // The 4-bit dump pads to three digits instead.
        QCOMPARE(lines.at(0), QStringLiteral("00 00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF "));
        QCOMPARE(lines.at(1), ffLine(QStringLiteral("10")));
        QCOMPARE(lines.at(15), ffLine(QStringLiteral("F0")));
        QCOMPARE(lines.at(16), QStringLiteral("100 FF FF FF FF FF 5A FF FF FF FF FF FF FF FF FF FF "));
        QCOMPARE(lines.at(4095), QStringLiteral("FFF0 01 02 FF FF FF FF FF FF FF FF FF FF FF FF FF FF "));
        QCOMPARE(rig.view.lists.value(QStringLiteral("bodyreadeditbox")), lines);
        // The final view is what the dump file holds.
        QStringList onDisk;
        QVERIFY(korvan::readTextLines(rig.install.path(QStringLiteral("downloadtemp.dat")), onDisk));
        QCOMPARE(onDisk, lines);

        // The label counts bytes in steps of one line, so entry n reads n * 16 in hex: entry 256
        // is 1000H, and after 4096 lines it ends at 10000H.
        const QStringList labels = rig.view.labels.value(QStringLiteral("bodyuplabel"));
        QCOMPARE(labels.first(), QStringLiteral("0H"));
        QCOMPARE(labels.at(1), QStringLiteral("10H"));
        QCOMPARE(labels.at(256), QStringLiteral("1000H"));
        QCOMPARE(labels.last(), QStringLiteral("10000H"));
        const QList<int> bar = rig.view.progress.value(QStringLiteral("bodyupprogress"));
        // The bar goes from 0 to 5 at the start, then to 10 after the first block and 16 after the
        // second. The -1 for its maximum may come only when the whole read is done.
        QCOMPARE(bar.mid(0, 4), (QList<int>{0, 5, 10, 16}));
        QCOMPARE(bar.last(), -1);
        QVERIFY(!rig.controller.link().boardcomopen(1));
        QVERIFY(rig.controller.menuEnabled(QStringLiteral("uploadbodycode")));
    }

    // A merged field holds the second pass's byte on the left and the first pass's on the right.
    // With 12 at 0x0000 of the first flash and AB at 0x0000 of the second, the field is AB12.
    void fourBitReadBackMergesTheSecondPass_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("thread");
        QTest::addColumn<QString>("chiptype");
        QTest::addColumn<QList<QByteArray>>("frames");
        QTest::addColumn<QString>("line0");     // first field of line 000
        QTest::addColumn<QString>("line1800");  // first field of line 1800
        using T = TransferThread;
        // The plain read takes its second pass from the second flash at the same addresses.
        const QList<QByteArray> upFrames = {readFrame(0x40, 0), readFrame(0x40, 1), readFrame(0xC0, 0),
            readFrame(0xC0, 1)};
        // The read for OTP stays in the first flash for both passes; its second pass starts at
        // block 8, address 0x8000, so 33 there and 12 at 0x0000 make 3312.
        const QList<QByteArray> otpFrames = {readFrame(0x40, 0), readFrame(0x40, 1), readFrame(0x40, 8),
            readFrame(0x40, 9)};
        QTest::newRow("4 bit") << "uploadcpu4" << int(T::cpu4upthread) << "8" << upFrames << "AB12" << "CD11";
        QTest::newRow("4 bit, type 46") << "uploadcpu4" << int(T::cpu4upthread) << "46" << upFrames << "AB12"
                                        << "EF22";
        QTest::newRow("for OTP") << "upload4bitforotp" << int(T::cpu4upforotpthread) << "8" << otpFrames << "3312"
                                 << "4411";
        // For OTP the type makes no difference: both rows expect 4411, from 0x9000 and 0x1000.
        QTest::newRow("for OTP, type 46") << "upload4bitforotp" << int(T::cpu4upforotpthread) << "46" << otpFrames
                                          << "3312" << "4411";
    }

    void fourBitReadBackMergesTheSecondPass()
    {
        QFETCH(QString, item);
        QFETCH(int, thread);
        QFETCH(QString, chiptype);
        QFETCH(QList<QByteArray>, frames);
        QFETCH(QString, line0);
        QFETCH(QString, line1800);
        Rig rig;
        QVERIFY(rig.choose(QStringLiteral("kf02"), 8));
        // This comes after choose(), which sets the type from the chip and would overwrite it.
        rig.state.chiptype = chiptype;
        // Every address that could feed a checked field holds a different byte, so a wrong flash,
        // pass or offset shows up as a wrong field and cannot pass by chance.
        rig.board().poke(Space::Flash1, 0x0000, hexData("12"));
        rig.board().poke(Space::Flash1, 0x1000, hexData("11"));
        rig.board().poke(Space::Flash1, 0x1800, hexData("22"));
        rig.board().poke(Space::Flash2, 0x0000, hexData("AB"));
        rig.board().poke(Space::Flash2, 0x1000, hexData("CD"));
        rig.board().poke(Space::Flash2, 0x1800, hexData("EF"));
        rig.board().poke(Space::Flash1, 0x8000, hexData("33"));
        rig.board().poke(Space::Flash1, 0x9000, hexData("44"));
        QVERIFY(rig.controller.command(item));
        QVERIFY(rig.runToEnd(TransferThread(thread)));
        QCOMPARE(readFrames(rig), frames);
        const QStringList lines = rig.view.lists.value(QStringLiteral("bit4read"));
        QCOMPARE(lines.size(), 384);
        QVERIFY(lines.at(0).startsWith(QStringLiteral("000 ") + line0 + QLatin1Char(' ')));
        QVERIFY(lines.at(255).startsWith(QStringLiteral("FF0 FFFF ")));
        QVERIFY(lines.at(256).startsWith(QStringLiteral("1800 ") + line1800 + QLatin1Char(' ')));
        QVERIFY(lines.at(383).startsWith(QStringLiteral("1FF0 ")));
        // Every field has four letters after the merge.
        QCOMPARE(lines.at(1).size(), 4 + 16 * 5);
        // Between the passes the first pass went through the current folder's dump file.
        QVERIFY(QFile::exists(rig.install.path(QStringLiteral("downloadtemp.dat"))));
    }

    void circuitIceReadBackCoversTwoOrThreeAreas_data()
    {
        QTest::addColumn<QString>("doublecpu");
        QTest::addColumn<int>("lines");
        // 32 or 48 blocks of 256 lines, up to 1FFF0 or 2FFF0.
        QTest::newRow("single") << "false" << 8192;
        QTest::newRow("double cpu") << "true" << 12288;
    }

    // The areas are read one after another, and the dump numbers them as one run of addresses:
    // area 5 of the first flash starts at 10000, and area 4 of the second, read only for a double
    // cpu, at 20000.
    void circuitIceReadBackCoversTwoOrThreeAreas()
    {
        QFETCH(QString, doublecpu);
        QFETCH(int, lines);
        Rig rig;
        QVERIFY(rig.choose(QStringLiteral("kf02"), 8));
        rig.state.doublecpuvalue = doublecpu;
        rig.board().poke(Space::Flash1, 5 * 0x10000 + 0x10, hexData("55"));
        rig.board().poke(Space::Flash2, 4 * 0x10000 + 0xFF0, hexData("C4"));
        QVERIFY(rig.controller.command(QStringLiteral("uploadcircuit2")));
        // The larger time only raises the limit, since drive() takes the greater of this and its
        // own hang bound.
        QVERIFY(rig.runToEnd(TransferThread::serial2circuitup, 20000));
        const QStringList dump = rig.view.lists.value(QStringLiteral("circuit2readedit"));
        QCOMPARE(dump.size(), lines);
        // Frames 0 to 15 read the first area, so frame 16 must be block 0 of the next one.
        QCOMPARE(readFrames(rig).at(16), readFrame(0x45, 0));
        QVERIFY(dump.at(0).startsWith(QStringLiteral("00 ")));
        QVERIFY(dump.at(255).startsWith(QStringLiteral("FF0 FF ")));
        QVERIFY(dump.at(4095).startsWith(QStringLiteral("FFF0 FF ")));
        QVERIFY(dump.at(4096).startsWith(QStringLiteral("10000 FF ")));
        QVERIFY(dump.at(4097).startsWith(QStringLiteral("10010 55 ")));
        // The leading digit is the number of the last bank: 8192 / 4096 - 1 gives 1FFF0, and 12288
        // gives 2FFF0.
        QVERIFY(dump.last().startsWith(QStringLiteral("%1FFF0 ").arg(lines / 4096 - 1)));
        // A single cpu has just 32 read frames, so index 32 exists only in the double case.
        if (lines == 12288) {
            QCOMPARE(readFrames(rig).at(32), readFrame(0xC4, 0));
            QVERIFY(dump.at(8192 + 255).startsWith(QStringLiteral("20FF0 C4 ")));
        }
        QCOMPARE(rig.view.progress.value(QStringLiteral("circuit2upprogress")).last(), -1);
    }

    // The ICE-board circuit's compare goes through three banks of 4096
    // records, one line between banks (its extended address) that is not
    // compared. A circuit of three whole banks read back from the board
    // compares equal, and a byte the board holds otherwise at either side
    // of each bank's end is named at its own record and dump line.
    void circuitCompareMeetsEachBankAtItsRecord_data()
    {
        // Both line numbers count from 0. The write side has one additional line before each bank,
        // so its line is bank * 4097 + 1 + offset / 16, while the dump line is bank * 4096 +
        // offset / 16. For 0x1FFFF that gives 4097 + 1 + 4095 = 8193 and 4096 + 4095 = 8191.
        QTest::addColumn<int>("changed");  // the address (bank * 0x10000 + offset) changed; -1: none
        QTest::addColumn<int>("writeLine");
        QTest::addColumn<int>("dumpLine");
        QTest::newRow("three whole banks") << -1 << -1 << -1;
        QTest::newRow("first byte of bank 0") << 0x00000 << 1 << 0;
        QTest::newRow("last byte of bank 0") << 0x0FFFF << 4096 << 4095;
        QTest::newRow("first byte of bank 1") << 0x10000 << 4098 << 4096;
        QTest::newRow("last byte of bank 1") << 0x1FFFF << 8193 << 8191;
        QTest::newRow("first byte of bank 2") << 0x20000 << 8195 << 8192;
        QTest::newRow("last byte of bank 2") << 0x2FFFF << 12290 << 12287;
    }

    void circuitCompareMeetsEachBankAtItsRecord()
    {
        QFETCH(int, changed);
        QFETCH(int, writeLine);
        QFETCH(int, dumpLine);
        Rig rig;
        QVERIFY(rig.choose(QStringLiteral("kf02"), 8));
        // Only the double cpu setting makes the read-back cover the third bank.
        rig.state.doublecpuvalue = QStringLiteral("true");
        // Each bank's bytes, different in every record and bank; the write
        // side as an Intel HEX file: an extended address line before each
        // bank, sixteen bytes a record, the end record.
        QStringList write;
        // A record's bytes differ from those of its neighbour and of the same offset in the next
        // bank, so a compare that slips by one line or one bank cannot find them equal.
        const auto byteAt = [](int bank, int offset) { return char((offset * 7 + offset / 256 + bank * 31) & 0xFF); };
        for (int bank = 0; bank < 3; ++bank) {
            QByteArray data(0x10000, '\0');
            for (int offset = 0; offset < 0x10000; ++offset)
                data[offset] = byteAt(bank, offset);
            // The checksum brings the sum of the record's bytes to 0 modulo 0x100. The fixed bytes
            // 02 and 04 give 6 and the bank is added, so bank 2 ends in F8.
            write << QStringLiteral(":02000004%1%2").arg(korvan::inttohex4(bank), korvan::inttohex2((0x100 - 6 - bank) & 0xFF));
            for (int offset = 0; offset < 0x10000; offset += 16)
                write << hexLine(offset, data.mid(offset, 16));
            // The byte is changed after the bank's records have been written, so the file keeps
            // the original and only the board differs. Inverting every bit guarantees a different
            // value.
            if (changed >= 0 && changed / 0x10000 == bank)
                data[changed % 0x10000] = char(~byteAt(bank, changed % 0x10000));
            // Bank 0 and 1 in areas 4 and 5 of the first flash, bank 2 in
            // area 4 of the second (the read-back's order).
            if (bank < 2)
                rig.board().poke(Space::Flash1, quint32((4 + bank) * 0x10000), data);
            else
                rig.board().poke(Space::Flash2, quint32(4 * 0x10000), data);
        }
        write << QStringLiteral(":00000001FF");
        QVERIFY(rig.controller.command(QStringLiteral("uploadcircuit2")));
        QVERIFY(rig.runToEnd(TransferThread::serial2circuitup, 60000));
        const QStringList dump = rig.view.lists.value(QStringLiteral("circuit2readedit"));
        // The dump must be complete before it is compared; a short read would otherwise look like
        // a difference in the circuit.
        QCOMPARE(dump.size(), 3 * 4096);

        const CompareFinding f = comparecircuit2(write, dump);
        if (changed < 0) {
            QCOMPARE(int(f.status), int(CompareFinding::Same));
            return;
        }
        QCOMPARE(int(f.status), int(CompareFinding::Different));
        QCOMPARE(f.writeLine, writeLine);
        QCOMPARE(f.line, dumpLine);
        // The field named is the byte the board holds there.
        QCOMPARE(f.field, QString::fromLatin1(QByteArray(1, char(~byteAt(changed / 0x10000, changed % 0x10000))).toHex().toUpper()));
    }

    // Only the fields for addresses 104 to 106 are replaced by FF, and only for type 16 without
    // the full view. The other two rows expect the bytes as the board holds them.
    void maskReadBackHidesTheIdBytesOfFunction16_data()
    {
        QTest::addColumn<QString>("chiptype");
        QTest::addColumn<bool>("fullview");
        QTest::addColumn<QString>("line100");
        const QString raw = QStringLiteral("100 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F ");
        const QString hidden = QStringLiteral("100 00 01 02 03 FF FF FF 07 08 09 0A 0B 0C 0D 0E 0F ");
        QTest::newRow("16") << "16" << false << hidden;
        QTest::newRow("16, hidden view") << "16" << true << raw;
        QTest::newRow("8") << "8" << false << raw;
    }

    void maskReadBackHidesTheIdBytesOfFunction16()
    {
        QFETCH(QString, chiptype);
        QFETCH(bool, fullview);
        QFETCH(QString, line100);
        Rig rig;
        QVERIFY(rig.choose(QStringLiteral("kf02"), 8));
        // The type is written to the chip's node and not to the state. The last check, that the
        // state holds the same type, shows that the command takes it from there.
        korvan::writeKey(rig.state.selectedchipnode, QStringLiteral("confirmid"), chiptype);
        rig.controller.maskfullview = fullview ? 1 : 0;
        rig.board().poke(Space::Flash1, 6 * 0x10000 + 0x100, hexData("000102030405060708090A0B0C0D0E0F"));
        QVERIFY(rig.controller.command(QStringLiteral("uploadmask")));
        QVERIFY(rig.runToEnd(TransferThread::maskupthread));
        QCOMPARE(readFrames(rig), QList<QByteArray>{readFrame(0x46, 0)});
        const QStringList lines = rig.view.lists.value(QStringLiteral("maskreadedit"));
        QCOMPARE(lines.size(), 256);
        QCOMPARE(lines.at(16), line100);
        QCOMPARE(rig.state.chiptype, chiptype);
    }

    void maskReadBackWithTheMaskAddFileReadsBothFlashes()
    {
        Rig rig;
        QVERIFY(rig.choose(QStringLiteral("kf02"), 8));
        // With this key set, the command adds two passes over area 3, one in each flash, after the
        // usual mask read.
        korvan::writeKey(rig.state.selectedchipnode, QStringLiteral("maskhiddenon"), QStringLiteral("true"));
        rig.board().poke(Space::Flash1, 3 * 0x10000 + 0x10, hexData("34"));
        rig.board().poke(Space::Flash2, 3 * 0x10000 + 0x10, hexData("12"));
        rig.view.lists[QStringLiteral("maskhiddenread")] = {QStringLiteral("old")};
        QVERIFY(rig.controller.command(QStringLiteral("uploadmask")));
        QVERIFY(rig.runToEnd(TransferThread::maskupthread));
        QCOMPARE(readFrames(rig), (QList<QByteArray>{readFrame(0x46, 0), readFrame(0x43, 0), readFrame(0xC3, 0)}));
        const QStringList hidden = rig.view.lists.value(QStringLiteral("maskhiddenread"));
        QCOMPARE(hidden.size(), 256);
        // The byte from the first flash (34) is the right half of the field and the one from the
        // second (12) the left half, as in the 4-bit merge. The address is padded to three digits
        // here.
        QCOMPARE(hidden.at(1), QStringLiteral("010 1234") + QStringLiteral(" FFFF").repeated(15) + QLatin1Char(' '));
        QVERIFY(hidden.at(255).startsWith(QStringLiteral("FF0 FFFF ")));
        QCOMPARE(rig.view.lists.value(QStringLiteral("maskreadedit")).size(), 256);
        // Each pass starts its bar at 5 again.
        QCOMPARE(rig.view.progress.value(QStringLiteral("maskupprogress")).count(5), 3);
    }

    void otpReadBacksFillTheirTwoSides()
    {
        Rig rig;
        QVERIFY(rig.choose(QStringLiteral("kf02"), 8));
        rig.board().poke(Space::Flash1, 1 * 0x10000 + 0x0010, hexData("A1"));
        rig.board().poke(Space::Flash2, 7 * 0x10000 + 0xC000, hexData("B2"));
        QVERIFY(rig.controller.command(QStringLiteral("uploadotpexe")));
        QVERIFY(rig.runToEnd(TransferThread::otpexeupthread));
        // One block gives the information side its 256 lines. The program side starts at block 12,
        // address 0xC000, and its four blocks up to FFFF give 1024 lines.
        QCOMPARE(readFrames(rig), (QList<QByteArray>{readFrame(0x41, 0), readFrame(0xC7, 12), readFrame(0xC7, 13),
                                      readFrame(0xC7, 14), readFrame(0xC7, 15)}));
        const QStringList info = rig.view.lists.value(QStringLiteral("otpcommandreadedit"));
        QCOMPARE(info.size(), 256);
        QVERIFY(info.at(1).startsWith(QStringLiteral("10 A1 ")));
        const QStringList exe = rig.view.lists.value(QStringLiteral("otpexereadedit"));
        QCOMPARE(exe.size(), 1024);
        QVERIFY(exe.at(0).startsWith(QStringLiteral("C000 B2 ")));
        QVERIFY(exe.last().startsWith(QStringLiteral("FFF0 ")));
        // The second pass counts its label on from 3072 lines.
        QVERIFY(rig.view.labels.value(QStringLiteral("otpexeuplabel")).contains(QStringLiteral("C010H")));

        // The board's transcript is emptied so that the frame count below belongs to the second
        // command alone.
        rig.board().clearTranscript();
        rig.board().poke(Space::Flash1, 3 * 0x10000, hexData("C3"));
        rig.board().poke(Space::Flash1, 2 * 0x10000 + 0x8000, hexData("D4"));
        QVERIFY(rig.controller.command(QStringLiteral("uploadotpbodycode")));
        QVERIFY(rig.runToEnd(TransferThread::otpbodyupthread));
        // One block is for the information side and eight are for the body, 0x8000 to 0xFFFF of
        // area 2, which makes the 2048 lines checked below.
        QCOMPARE(readFrames(rig).size(), 9);
        QVERIFY(rig.view.lists.value(QStringLiteral("otpinformationread")).value(0).startsWith("00 C3 "));
        const QStringList body = rig.view.lists.value(QStringLiteral("otpbodyreadedit"));
        QCOMPARE(body.size(), 2048);
        QVERIFY(body.at(0).startsWith(QStringLiteral("8000 D4 ")));
        QVERIFY(rig.view.labels.value(QStringLiteral("otpbodyuplabel")).contains(QStringLiteral("8010H")));
        QCOMPARE(rig.view.progress.value(QStringLiteral("otpinformationprogress")).last(), -1);
    }

    // A read-back answered with short blocks shows what came and "XX" for
    // the rest, but it is not whole: the message says how many blocks came
    // short, and the bar stays short of full.
    void shortReplyShowsPlaceholdersAndIsToldShort()
    {
        Rig rig;
        QVERIFY(rig.choose(QStringLiteral("kf02"), 8));
        boardsim::Faults faults;
        faults.shortReply = 20;
        rig.board().setFaults(faults);
        QVERIFY(rig.controller.command(QStringLiteral("uploadmask")));
        QVERIFY(rig.runToEnd(TransferThread::maskupthread));
        const QStringList lines = rig.view.lists.value(QStringLiteral("maskreadedit"));
        QCOMPARE(lines.size(), 256);
        QCOMPARE(lines.at(1), QStringLiteral("10 FF FF FF FF XX XX XX XX XX XX XX XX XX XX XX XX "));
        QCOMPARE(rig.prompter.texts(),
            QStringList{QStringLiteral("Upload Mask Option Code: 1 of 1 block came short from the board: the bytes "
                                       "that did not come show as not read and the read is not whole.\n please check the "
                                       "board and repush the button again")});
        // A -1 anywhere in the list would mean that the bar was shown as full for a read that was
        // not whole.
        QVERIFY(!rig.view.progress.value(QStringLiteral("maskupprogress")).contains(-1));
        QVERIFY(rig.controller.menuEnabled(QStringLiteral("uploadmask")));
    }

    void stopDuringTheHandshakeKeepsTheCompletedBlocks()
    {
        Rig rig;
        QVERIFY(rig.choose(QStringLiteral("ki02"), 1));
        QVERIFY(rig.controller.command(QStringLiteral("uploadbodycode")));
        // Let two blocks come, then the board stops answering.
        QVERIFY(rig.drive([&] { return readFrames(rig).size() >= 2; }));
        boardsim::Faults silent;
        silent.noAnswer = true;
        rig.board().setFaults(silent);
        // At least one block has to be on the page before Stop, so that there is something to
        // keep.
        QVERIFY(rig.drive([&] { return rig.view.lists.value(QStringLiteral("bodyreadeditbox")).size() >= 256; }));
        // The pause gives the worker time to end by itself if it were going to. That it still runs
        // afterwards shows that it is waiting for the silent board when Stop is pressed.
        QThread::msleep(50);
        QVERIFY(rig.controller.workerRunning());
        rig.controller.stopdownupClick();
        QVERIFY(rig.runToEnd(TransferThread::bodyupthread));
        const int shown = rig.view.lists.value(QStringLiteral("bodyreadedit")).size();
        // The exact number is left open, because more than two blocks may have come before the
        // fault took effect. What must hold is that some but not all are there, and that none is
        // shown in part.
        QVERIFY(shown > 0 && shown < 4096);
        QCOMPARE(shown % 256, 0);
        QVERIFY(!rig.controller.link().boardcomopen(1));
        QVERIFY(rig.controller.menuEnabled(QStringLiteral("uploadbodycode")));
    }

    // The board dies under a read-back: the lost port is told once, the
    // blocks that came are shown, and the bar stays at the last block read
    // (never its maximum).
    void boardLostMidReadBack()
    {
        Rig rig;
        QVERIFY(rig.choose(QStringLiteral("ki02"), 1));
        boardsim::Faults faults;
        // The board sees the third read frame but dies on it, so three frames are in the
        // transcript while only two blocks, 512 lines, have come.
        faults.dieAfter = 3;
        rig.board().setFaults(faults);
        QVERIFY(rig.controller.command(QStringLiteral("uploadbodycode")));
        QVERIFY(rig.runToEnd(TransferThread::bodyupthread));
        QVERIFY(rig.board().dead());
        QCOMPARE(readFrames(rig).size(), 3);
        QCOMPARE(rig.prompter.texts(),
            QStringList{QStringLiteral("Upload 8 bit Body Code: the serial port was lost after 2 of 16 blocks; the "
                                       "transfer has ended.\n only what came before is shown.\n please check the port "
                                       "and the board, and repush the button again")});
        QCOMPARE(rig.prompter.last()->caption, QStringLiteral("rs232"));
        // The list ends at 16, the value after the second block, with no -1 behind it.
        QCOMPARE(rig.view.progress.value(QStringLiteral("bodyupprogress")), (QList<int>{0, 5, 10, 16}));
        QCOMPARE(rig.view.lists.value(QStringLiteral("bodyreadedit")).size(), 2 * 256);
        QVERIFY(!rig.controller.link().boardcomopen(1));
        QVERIFY(rig.controller.menuEnabled(QStringLiteral("uploadbodycode")));
    }

    void oversizedReplyLeavesTheTransferForStop()
    {
        Rig rig;
        QVERIFY(rig.choose(QStringLiteral("ki02"), 1));
        boardsim::Faults faults;
        // The reply is far longer than the 4096 bytes a block has, so it cannot be taken as one.
        faults.oversizedReply = 70000;
        rig.board().setFaults(faults);
        QVERIFY(rig.controller.command(QStringLiteral("uploadbodycode")));
        // Only the worker's end is awaited here, not ended(), which would also want the stop flag
        // set. The menus and the port are checked after Stop, with no further turn of the loop, so
        // the click itself must have put them right.
        QVERIFY(rig.drive([&] { return rig.controller.worker(TransferThread::bodyupthread)->isFinished(); }));
        // After such a reply no second block is asked for.
        QCOMPARE(readFrames(rig).size(), 1);
        rig.controller.stopdownupClick();
        QVERIFY(rig.controller.menuEnabled(QStringLiteral("uploadbodycode")));
        QVERIFY(!rig.controller.link().boardcomopen(1));
    }
};

// Both test classes are defined in this source, so their Qt meta-object code comes in through the
// .moc include below, which has to stay after the class definitions.
KORVAN_TEST_MAIN(EraseTest, ReadbackTest)

#include "test_transfer_readbacks.moc"
