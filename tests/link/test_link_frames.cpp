// The frame builders, checked byte for byte against the board model, which
// takes the frames apart with its own code; the ICE tick; the tty backend.
#include "link/frames.h"
#include "link/handshake.h"
#include "link/icetick.h"
#include "support/manualclock.h"
#include "support/peerport.h"
#include "link/portlink.h"
#include "link/ttyport.h"
#include "support/testmain.h"
#include "tools/boardsim/boardmodel.h"
#include "support/testinstall.h"

#include <QtTest>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

using namespace emudesk;
using namespace korvan::link;
using boardsim::BoardMode;
using boardsim::BoardModel;

// QTest::addColumn and QFETCH carry values in a QVariant, so the enum must be a known metatype.
// The macro has to stand outside any namespace, hence the full name.
Q_DECLARE_METATYPE(boardsim::BoardMode)

namespace {

// Spaces are there only for reading: "0A 34" becomes the two bytes 0A and 34. QByteArray::fromHex
// skips characters that are not hex digits instead of failing, so a mistyped row shows up as a
// wrong byte sequence and not as an error here.
QByteArray hexBytes(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Reads count bytes from a file descriptor, bounded only against a hang.
QByteArray readSome(int fd, int count)
{
    // The descriptor must be non-blocking, since the time bound is looked at only between reads. A
    // read takes up to 256 bytes, so the result can hold more than count, and after the time bound
    // it can hold fewer. Comparing the whole result with the expected bytes catches both.
    QByteArray got;
    QElapsedTimer timer;
    timer.start();
    while (got.size() < count && timer.elapsed() < korvan::test::kHangBoundMs) {
        char buffer[256];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0)
            got.append(buffer, n);
        else
            QThread::msleep(5);
    }
    return got;
}

} // namespace

class FrameBytesTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test finds the rows by name: it calls builders_data() first and then runs builders() once
    // for each row. The two names must change together.
    void builders_data();
    void builders();
    void hexLineRecord_data();
    void hexLineRecord();
    void passWord_data();
    void passWord();
};

void FrameBytesTest::builders_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<BoardMode>("mode");
    // Compared as text with the board's transcript, so the wording must match the board model's
    // exactly.
    QTest::addColumn<QString>("meaning"); // what the board made of it

    // The mode belongs to the meaning of a frame. The bytes 50 00 00 10 01 31 appear twice below:
    // the board reads them as a data read in normal mode and as a RAM read in OTP mode.
    const BoardMode N = BoardMode::Normal, D = BoardMode::Download, O = BoardMode::Otp;
    // The run frames differ only in the first byte. The rest is 55 55 01 00, with no data after
    // it.
    QTest::newRow("go") << runpacket(runop::go) << hexBytes("A8 55 55 01 00") << N << "go";
    QTest::newRow("stop") << runpacket(runop::stop) << hexBytes("58 55 55 01 00") << N << "stop";
    QTest::newRow("step") << runpacket(runop::step) << hexBytes("28 55 55 01 00") << N << "step";
    // Option numbers do not map to the opcode in order: reset gives 1A, 18, 19 for options 0, 1,
    // 2, and trace go gives 3C, 39, 3A. Adding the option to a base opcode would be wrong for
    // option 0.
    QTest::newRow("reset option 0") << runpacket(resetop(0)) << hexBytes("1A 55 55 01 00") << N << "reset, trace option 0";
    QTest::newRow("reset option 1") << runpacket(resetop(1)) << hexBytes("18 55 55 01 00") << N << "reset, trace option 1";
    QTest::newRow("reset option 2") << runpacket(resetop(2)) << hexBytes("19 55 55 01 00") << N << "reset, trace option 2";
    QTest::newRow("trace go option 0") << runpacket(tracegoop(0)) << hexBytes("3C 55 55 01 00") << N << "trace go, trace option 0";
    QTest::newRow("trace go option 1") << runpacket(tracegoop(1)) << hexBytes("39 55 55 01 00") << N << "trace go, trace option 1";
    QTest::newRow("trace go option 2") << runpacket(tracegoop(2)) << hexBytes("3A 55 55 01 00") << N << "trace go, trace option 2";

    // A read frame is opcode, address low byte first, count low byte first, then 31. The count
    // sent is 16 more than the length the board reports: 20 00 is 32 for a length of 16, and 10 04
    // is 1040 for a length of 1024.
    QTest::newRow("debug block") << debugblockpacket() << hexBytes("70 00 70 20 00 31") << N << "read debug length 16";
    QTest::newRow("register area body 1") << registerareapacket(true) << hexBytes("68 10 70 50 00 31") << N << "read debug length 64";
    QTest::newRow("register area") << registerareapacket(false) << hexBytes("E8 00 00 10 04 31") << N << "read register length 1024";
    QTest::newRow("trace read 0") << tracepacket(0) << hexBytes("78 00 00 10 10 31") << N << "read trace length 4096";
    // The index selects the 4096-byte step: index 1 starts at 1000, sent as 00 10. This read is
    // shorter than the one for index 0: 0C10 is 3088, less 16 is 3072.
    QTest::newRow("trace read 1") << tracepacket(1) << hexBytes("78 00 10 10 0C 31") << N << "read trace length 3072";
    // The argument counts units of 256 bytes and lands in the high byte of the count, above a
    // fixed low byte of 10. So 8 gives 0810, a length of 2048.
    QTest::newRow("memory chip type 10") << memorypacket(8) << hexBytes("50 00 00 10 08 31") << N << "read data length 2048";
    QTest::newRow("memory chip type 3") << memorypacket(1) << hexBytes("50 00 00 10 01 31") << N << "read data length 256";
    // The last two arguments are the low and high bytes of the count: 64 and 1 make 0140, which is
    // 320, and less 16 that is a length of 304. Address 0280 goes out as 80 02.
    QTest::newRow("lcd chip types 25 26") << readpacket(readop::lcdRam, 0x280, 64, 1) << hexBytes("60 80 02 40 01 31") << N
                                          << "read lcd length 304";

    // The opcode is 08 plus the slot, so slot 2 gives 0A. The address goes low byte first, 34 12,
    // and a pass count of 1 becomes the pass word 0000.
    QTest::newRow("breakpoint slot 2") << breakpointpacket(2, 0x1234, 1) << hexBytes("0A 34 12 00 00") << N
                                       << "breakpoint slot 2 address 1234 pass word 0000";
    // Address 0 marks a free slot, and its pass word is FFFF whatever the count: the count of 1
    // given here would otherwise make 0000.
    QTest::newRow("breakpoint free slot 5") << breakpointpacket(5, 0, 1) << hexBytes("0D 00 00 FF FF") << N
                                            << "breakpoint slot 5 address 0000 pass word FFFF";
    QTest::newRow("breakpoint slot 7 cleared") << breakpointpacket(7, 0, 0) << hexBytes("0F 00 00 FF FF") << N
                                               << "breakpoint slot 7 address 0000 pass word FFFF";

    // Reads the same place that the "version record" row writes: bank 6 of the second flash,
    // address 0, 16 bytes.
    QTest::newRow("version read") << versionpacket() << hexBytes("C6 00 00 20 00 31") << D << "read flash2 bank 6 length 16";
    // Block n starts at n times 1000 hex, so block 15 is F000, sent as 00 F0. The opcode is 40
    // plus the bank for the first flash and C0 plus the bank for the second.
    QTest::newRow("flash1 block 15") << flashblockpacket(flashreadop(Flash::First, 0), 15) << hexBytes("40 00 F0 10 10 31") << D
                                     << "read flash1 bank 0 length 4096";
    QTest::newRow("flash2 block 1") << flashblockpacket(flashreadop(Flash::Second, 0), 1) << hexBytes("C0 00 10 10 10 31") << D
                                    << "read flash2 bank 0 length 4096";
    QTest::newRow("otp exe block 12") << flashblockpacket(flashreadop(Flash::Second, 7), 12) << hexBytes("C7 00 C0 10 10 31") << D
                                      << "read flash2 bank 7 length 4096";

    // An erase is six one-byte writes joined into one 36-byte frame, each made of opcode, address,
    // count 1 and data. They follow the usual flash unlock order: AA to 5555, 55 to 2AAA, 80 to
    // 5555, AA and 55 again, then 30 to the sector. The flash acts only on the complete sequence.
    QTest::newRow("erase E20") << sectorerasepacket(Flash::First, 0)
                               << hexBytes("20 55 55 01 00 AA 20 AA 2A 01 00 55 20 55 55 01 00 80 "
                                           "20 55 55 01 00 AA 20 AA 2A 01 00 55 20 00 00 01 00 30")
                               << D << "sector erase flash1 bank 0";
    // Only the sixth write carries the bank: the five before it keep A0, and the last uses A6.
    QTest::newRow("erase EA6") << sectorerasepacket(Flash::Second, 6)
                               << hexBytes("A0 55 55 01 00 AA A0 AA 2A 01 00 55 A0 55 55 01 00 80 "
                                           "A0 55 55 01 00 AA A0 AA 2A 01 00 55 A6 00 00 01 00 30")
                               << D << "sector erase flash2 bank 6";
    QTest::newRow("erase E25") << sectorerasepacket(Flash::First, 5)
                               << hexBytes("20 55 55 01 00 AA 20 AA 2A 01 00 55 20 55 55 01 00 80 "
                                           "20 55 55 01 00 AA 20 AA 2A 01 00 55 25 00 00 01 00 30")
                               << D << "sector erase flash1 bank 5";
    // Differs from a sector erase in the sixth write alone, which puts 10 at 5555 instead of 30 in
    // a bank.
    QTest::newRow("chip erase flash1") << chiperasepacket(Flash::First)
                                       << hexBytes("20 55 55 01 00 AA 20 AA 2A 01 00 55 20 55 55 01 00 80 "
                                                   "20 55 55 01 00 AA 20 AA 2A 01 00 55 20 55 55 01 00 10")
                                       << D << "chip erase flash1";
    // The builder under the sector erases, given raw opcodes: the first goes into the first five
    // writes and the second into the sixth. The board takes the bank from that last one, 23, and
    // so names bank 3.
    QTest::newRow("mask S1 20 S6 23") << flashcommandpacket(0x20, 0x23, 0x0000, 0x30)
                                      << hexBytes("20 55 55 01 00 AA 20 AA 2A 01 00 55 20 55 55 01 00 80 "
                                                  "20 55 55 01 00 AA 20 AA 2A 01 00 55 23 00 00 01 00 30")
                                      << D << "sector erase flash1 bank 3";

    // The low and high bytes of the words 1234, 5678, 9ABC and DEF0, split into two runs. The
    // three phases below send the low bytes to 0010 and the high bytes to 8010 in the first flash,
    // then the high bytes to 0010 in the second.
    const QByteArray lowBytes = hexBytes("34 78 BC F0 00 11 22 33");
    const QByteArray highBytes = hexBytes("12 56 9A DE 00 11 22 33");
    // A record frame is opcode, address low byte first, data count low byte first, then the data.
    // Here the address is passed as two bytes, low then high, so 10 and 80 in phase 2 mean 8010.
    QTest::newRow("word phase 1") << recordpacket(recordcommand(Flash::First, 0), 0x10, 0x00, lowBytes)
                                  << hexBytes("00 10 00 08 00 34 78 BC F0 00 11 22 33") << D << "record flash1 bank 0";
    QTest::newRow("word phase 2") << recordpacket(recordcommand(Flash::First, 0), 0x10, 0x80, highBytes)
                                  << hexBytes("00 10 80 08 00 12 56 9A DE 00 11 22 33") << D << "record flash1 bank 0";
    QTest::newRow("word phase 3") << recordpacket(recordcommand(Flash::Second, 0), 0x10, 0x00, highBytes)
                                  << hexBytes("80 10 00 08 00 12 56 9A DE 00 11 22 33") << D << "record flash2 bank 0";
    // The frame takes address, count and data from the hex line. The record type and the closing
    // checksum byte are not sent.
    QTest::newRow("version record") << *hexlinerecordpacket(recordcommand(Flash::Second, 6),
                                           QStringLiteral(":1000000000FF040102FFFFFFFFFFFFFFFFFFFFFFFF"))
                                    << hexBytes("86 00 00 10 00 00 FF 04 01 02 FF FF FF FF FF FF FF FF FF FF FF") << D
                                    << "record flash2 bank 6";
    // This form takes the address as one 16-bit value: 0068 goes out as 68 00.
    QTest::newRow("ram record download mode") << recordpacket(ramrecordcommand, 0x0068, hexBytes("EF AB"))
                                              << hexBytes("10 68 00 02 00 EF AB") << D << "record ram";

    QTest::newRow("ram read") << memorypacket(1) << hexBytes("50 00 00 10 01 31") << O << "read ram length 256";
    QTest::newRow("ram record") << recordpacket(ramrecordcommand, 0x00A0, hexBytes("01")) << hexBytes("10 A0 00 01 00 01") << O
                                << "record ram";
}

void FrameBytesTest::builders()
{
    QFETCH(QByteArray, frame);
    QFETCH(QByteArray, expected);
    QFETCH(BoardMode, mode);
    QFETCH(QString, meaning);

    // Compared as spaced upper-case hex, so that a failure prints readable bytes in the style of
    // the table.
    QCOMPARE(frame.toHex(' ').toUpper(), expected.toHex(' ').toUpper());

    // Through a link to the board: the board takes exactly this frame and
    // reads it as meant.
    korvan::ManualClock clock;
    // Shared between the port and the test, so the test can still ask the board what it received
    // after the link has made its port.
    auto board = std::make_shared<BoardModel>(boardsim::BoardKind::Ice, mode);
    // Must be in place before ensureport(), which is where the link gets its port. Being declared
    // before the link, it is also destroyed after it.
    ScopedPortFactory factory([board](int) { return std::make_unique<PeerPort>(board); });
    PortLink link(clock);
    link.ensureport();
    QVERIFY(link.port());
    QVERIFY(writeframe(link, frame));
    // Exactly one entry: a frame split in two, or extra bytes sent along with it, fails here even
    // if the board understood them.
    QCOMPARE(board->frames(), QList<QByteArray>{expected});
    const QStringList lines = board->transcriptLines();
    QVERIFY2(lines.contains(QStringLiteral("frame %1 %2").arg(BoardModel::hex(expected), meaning)), qPrintable(lines.join('\n')));
    // Finding the expected line does not rule out a complaint on another line, so that is checked
    // separately.
    QVERIFY(!lines.join('\n').contains(QLatin1String("bad frame")));
}

void FrameBytesTest::hexLineRecord_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QByteArray>("expected"); // empty: refused

    // The frame begins with the command given by the test, 00. Address 0100 follows as 00 01, and
    // the count byte 10 is widened to 10 00. The line's last byte, 77, is left out.
    QTest::newRow("16 bytes at 0100") << ":1001000000112233445566778899AABBCCDDEEFF77"
                                      << hexBytes("00 00 01 10 00 00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF");
    QTest::newRow("24 bytes at C000")
        << ":18C00000000102030405060708090A0B0C0D0E0F1011121314151617FF"
        << hexBytes("00 00 C0 18 00 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 15 16 17");
    QTest::newRow("lower case digits") << ":02001000abcd00" << hexBytes("00 10 00 02 00 AB CD");
    // An end record without data is accepted and gives a frame of five bytes with count 0. It is
    // not an empty result, so it stays distinct from the refused rows.
    QTest::newRow("no data") << ":00000001FF" << hexBytes("00 00 00 00 00");
    // Only a data record's bytes are sent: an address record sent as one
    // would write its bytes at 0000 and leave the records after it where
    // it meant to move them from.
    QTest::newRow("extended linear address") << ":020000040001F9" << QByteArray();
    QTest::newRow("extended segment address") << ":020000020100FB" << QByteArray();
    QTest::newRow("start linear address") << ":0400000500000010E7" << QByteArray();
    // Type 01 passes only when it is empty, as in the "no data" row; with two data bytes it is
    // refused.
    QTest::newRow("an end record holding data") << ":02900001EEEE91" << QByteArray();
    QTest::newRow("record type 06") << ":00000006FA" << QByteArray();
    // The count promises 16 bytes, but only three follow the record type.
    QTest::newRow("line shorter than its count") << ":10010000001122" << QByteArray();
    QTest::newRow("bad digit in data") << ":02001000ABXD00" << QByteArray();
    QTest::newRow("bad digit in address") << ":020G1000ABCD00" << QByteArray();
    QTest::newRow("empty") << "" << QByteArray();
}

void FrameBytesTest::hexLineRecord()
{
    QFETCH(QString, line);
    QFETCH(QByteArray, expected);
    const std::optional<QByteArray> frame = hexlinerecordpacket(0x00, line);
    // An accepted line gives at least the five header bytes, so an empty expected value can safely
    // stand for "refused".
    if (expected.isEmpty()) {
        QVERIFY(!frame.has_value());
        return;
    }
    QVERIFY(frame.has_value());
    QCOMPARE(frame->toHex(' ').toUpper(), expected.toHex(' ').toUpper());
}

void FrameBytesTest::passWord_data()
{
    // 64 bits wide so that counts outside the 16-bit range, such as -1 and 70000, reach the
    // function unchanged.
    QTest::addColumn<qint64>("passcount");
    QTest::addColumn<int>("word");
    QTest::newRow("1") << qint64(1) << 0x0000;
    QTest::newRow("2") << qint64(2) << 0x0001;
    // The pass word is the count less one, for counts from 1 to 65535. The largest gives FFFE,
    // which keeps FFFF free to mean any count outside that range.
    QTest::newRow("65535") << qint64(65535) << 0xFFFE;
    QTest::newRow("0") << qint64(0) << 0xFFFF;
    QTest::newRow("65536") << qint64(65536) << 0xFFFF;
    QTest::newRow("70000") << qint64(70000) << 0xFFFF;
    QTest::newRow("-1") << qint64(-1) << 0xFFFF;
}

void FrameBytesTest::passWord()
{
    QFETCH(qint64, passcount);
    QFETCH(int, word);
    QCOMPARE(int(passcountword(passcount)), word);
    // The address must not be 0 here: a free slot gets FFFF for any count, which would hide a
    // wrong conversion.
    const QByteArray f = breakpointpacket(3, 0x0456, passcount);
    // The pass word goes high byte first, unlike the address before it: a count of 2 ends the
    // frame with 00 01. The casts matter because char may be signed.
    QCOMPARE(quint8(f[3]), quint8(word >> 8));
    QCOMPARE(quint8(f[4]), quint8(word & 0xFF));
}

// ---- the ICE tick ------------------------------------------------------------

class IceTickTest : public QObject {
    Q_OBJECT
private slots:
    void countsClockTimeOnlyWhileOn();
    void wrapsAt65535();
    void pacingCounters();
    void manualTicks();
};

void IceTickTest::countsClockTimeOnlyWhileOn()
{
    korvan::ManualClock clock;
    IceTicks ticks(clock);
    clock.advance(500);
    QCOMPARE(ticks.counter(0), 0); // timer off: nothing counts
    ticks.setTimerOn(true);
    // A tick is 10 ms of clock time: after 9 ms nothing is counted, and the tenth brings the
    // counter to 1.
    clock.advance(9);
    QCOMPARE(ticks.counter(0), 0);
    clock.advance(1);
    QCOMPARE(ticks.counter(0), 1);
    // Each counter is zeroed on its own. The next 995 ms hold 99 whole ticks, so counter 1 shows
    // 99, while counters 0 and 2 go from 1 to 100.
    ticks.zero(1);
    clock.advance(995);
    QCOMPARE(ticks.counter(0), 100);
    QCOMPARE(ticks.counter(1), 99);
    QCOMPARE(ticks.counter(2), 100);
    ticks.setTimerOn(false);
    clock.advance(1000);
    QCOMPARE(ticks.counter(0), 100); // kept while off
    // Sleeps of the clock move the ticks: 1000 polls of 1 ms are 100 ticks.
    ticks.setTimerOn(true);
    // The time switched off was not added, so counting starts afresh from 0 here. Whether or not
    // the 5 ms left over from before still count, 1000 ms more make 100 ticks.
    ticks.zero(0);
    for (int i = 0; i < 1000; ++i)
        clock.sleepMs(1);
    QCOMPARE(ticks.counter(0), 100);
}

void IceTickTest::wrapsAt65535()
{
    korvan::ManualClock clock;
    IceTicks ticks(clock);
    ticks.setTimerOn(true);
    // The counter runs through 65535 values, 0 to 65534. This goes to the highest one in a single
    // advance, so the ticks of a long step must all be counted.
    clock.advance(65534LL * 10);
    QCOMPARE(ticks.counter(0), 65534);
    clock.advance(10);
    QCOMPARE(ticks.counter(0), 0); // never shows 65535
    clock.advance(10);
    QCOMPARE(ticks.counter(0), 1);
}

void IceTickTest::pacingCounters()
{
    korvan::ManualClock clock;
    IceTicks ticks(clock);
    ticks.setTimerOn(true);
    // Both paces are given a known start, because the lists below depend on it. The list pace is
    // stepped before it is read, so the first value is 2, and after 5 it returns to 1. The pass
    // pace flips between 0 and 1.
    ticks.setLcdlistpace(1);
    ticks.setLcdpasspace(0);
    QList<quint32> list, pass;
    for (int i = 0; i < 10; ++i) {
        clock.advance(10);
        list << ticks.lcdlistpace();
        pass << ticks.lcdpasspace();
    }
    QCOMPARE(list, (QList<quint32>{2, 3, 4, 5, 1, 2, 3, 4, 5, 1}));
    QCOMPARE(pass, (QList<quint32>{1, 0, 1, 0, 1, 0, 1, 0, 1, 0}));

    // With speed 15 the list pace climbs to 29, which is twice the speed less one. Sixty ticks
    // cover two whole rounds, so a higher value would have been seen.
    ticks.setLcddisplayspeed(15);
    ticks.setLcdlistpace(1);
    quint32 highest = 0;
    for (int i = 0; i < 60; ++i) {
        clock.advance(10);
        highest = qMax(highest, ticks.lcdlistpace());
    }
    QCOMPARE(highest, 29u);

    // Memory data selected: cycles of lcddisplayspeed, a pass every tick.
    ticks.setLcddataselectindex(1);
    // At speed 3 the list pace now alternates between 2 and 1, and the pass pace stays at 0
    // instead of flipping.
    ticks.setLcddisplayspeed(3);
    ticks.setLcdlistpace(1);
    list.clear();
    pass.clear();
    for (int i = 0; i < 4; ++i) {
        clock.advance(10);
        list << ticks.lcdlistpace();
        pass << ticks.lcdpasspace();
    }
    QCOMPARE(list, (QList<quint32>{2, 1, 2, 1}));
    QCOMPARE(pass, (QList<quint32>{0, 0, 0, 0}));
}

void IceTickTest::manualTicks()
{
    korvan::ManualClock clock;
    IceTicks ticks(clock);
    // tick() steps the counters directly, without the clock. It still obeys the timer switch, so
    // the call made while off is lost and not saved up for later.
    ticks.tick();
    QCOMPARE(ticks.counter(0), 0); // off: a tick does nothing
    ticks.setTimerOn(true);
    for (int i = 0; i < 20; ++i)
        ticks.tick();
    QCOMPARE(ticks.counter(0), 20);
    // Shows that the 20 ticks came from the calls alone, as no clock time has passed.
    QCOMPARE(clock.nowMs(), qint64(0));
}

// ---- the tty backend, on a pseudo-terminal -----------------------------------

class TtyPortTest : public QObject {
    Q_OBJECT
private slots:
    void deviceNames();
    void bytesBothWays();
    void missingDevice();
    void modemLinesOfAPseudoTerminal();
};

void TtyPortTest::deviceNames()
{
    // Cleared first, so that settings in the environment of whoever runs the tests cannot change
    // the default names.
    qunsetenv("KORVAN_COM1");
    qunsetenv("KORVAN_COM2");
    // Ports are numbered from 1 and the tty devices from 0.
    QCOMPARE(portDeviceName(1), QStringLiteral("/dev/ttyS0"));
    QCOMPARE(portDeviceName(2), QStringLiteral("/dev/ttyS1"));
    // A value from the environment replaces the default and is returned unchanged, prefix
    // included.
    qputenv("KORVAN_COM2", "sim:/tmp/x/board.sock");
    QCOMPARE(portDeviceName(2), QStringLiteral("sim:/tmp/x/board.sock"));
    QVERIFY(dynamic_cast<TtyPort*>(makePortForDevice(QStringLiteral("/dev/ttyUSB0")).get()));
    QVERIFY(createPort(2) != nullptr);
    // The environment belongs to the whole process, so the setting is removed before later tests
    // run.
    qunsetenv("KORVAN_COM2");
}

void TtyPortTest::bytesBothWays()
{
    int master = -1, slave = -1;
    char name[256] = {0};
    // The test plays the device on the master side. The slave descriptor is closed at once,
    // because TtyPort opens that side itself by its name; the master is made non-blocking for
    // readSome().
    QVERIFY(::openpty(&master, &slave, name, nullptr, nullptr) == 0);
    ::close(slave);
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    TtyPort port(QString::fromLatin1(name));
    QCOMPARE(port.open(), SerialPort::OpenResult::Opened);
    QVERIFY(port.isOpen());

    const QByteArray frame = runpacket(runop::go);
    QCOMPARE(port.write(frame), qint64(5));
    QCOMPARE(readSome(master, 5), frame);

    // On a terminal in its default line mode, 03 and 04 are the interrupt and end-of-file
    // characters and would not arrive as data. These bytes get through only if the port has
    // switched the line to raw mode.
    const QByteArray reply("\x01\x02\x03\x04", 4);
    QCOMPARE(::write(master, reply.constData(), 4), ssize_t(4));
    // Bytes written to the master need not be readable on the other side at once, so the count is
    // polled before anything is read.
    QTRY_COMPARE_WITH_TIMEOUT(port.bytesWaiting(), 4, korvan::test::kHangBoundMs);
    QCOMPARE(port.read(2), reply.left(2));
    QCOMPARE(port.read(10), reply.mid(2)); // what is queued, no waiting for more
    // An empty queue gives an empty array, with no wait and no error.
    QCOMPARE(port.read(10), QByteArray());

    QCOMPARE(::write(master, reply.constData(), 4), ssize_t(4));
    QTRY_COMPARE_WITH_TIMEOUT(port.bytesWaiting(), 4, korvan::test::kHangBoundMs);
    // The four bytes are known to be waiting at this point, so a count of 0 afterwards is the work
    // of the purge and not of a late arrival.
    port.purgeInput();
    QCOMPARE(port.bytesWaiting(), 0);

    port.close();
    QVERIFY(!port.isOpen());
    // A closed port answers -1, which a caller can tell from a write of zero bytes.
    QCOMPARE(port.write(frame), qint64(-1));
    ::close(master);
}

void TtyPortTest::missingDevice()
{
    TtyPort port(QStringLiteral("/nonexistent/ttyS9"));
    QCOMPARE(port.open(), SerialPort::OpenResult::NotOpened);
    QVERIFY(!port.lastError().isEmpty());
    // A port that failed to open must report failure when asked for its modem lines, not a status
    // of 0 that looks like lines being low.
    quint32 s = 0;
    QVERIFY(!port.modemStatus(&s));
}

void TtyPortTest::modemLinesOfAPseudoTerminal()
{
    // A pseudo-terminal has no modem lines. The link must then end its
    // handshakes instead of polling for ever.
    int master = -1, slave = -1;
    char name[256] = {0};
    QVERIFY(::openpty(&master, &slave, name, nullptr, nullptr) == 0);
    ::close(slave);
    // The path is copied into the lambda as a QString, so the port does not depend on the local
    // buffer. The port number is ignored: any port the link asks for is this terminal.
    ScopedPortFactory factory([path = QString::fromLatin1(name)](int) { return std::make_unique<TtyPort>(path); });
    korvan::ManualClock clock;
    IceTicks ticks(clock);
    PortLink link(clock);
    link.ensureport();
    QVERIFY(link.com1connected());
    quint32 s = 0;
    // What follows holds only if the status call fails, and that is up to the kernel. QSKIP leaves
    // the function here, so the handshakes are not started on a system where their premise is
    // untrue.
    if (link.port()->modemStatus(&s))
        QSKIP("this kernel reports modem lines on a pseudo-terminal");
    // Both kinds of handshake must end with PortLost. They run on the same link, so the second
    // also shows that the call still returns after an earlier one has failed.
    QCOMPARE(normalhandshake(link, ticks, NormalHandshakeForm::trace(tracepacket(0))), HandshakeEnd::PortLost);
    QCOMPARE(downloadhandshake(link, DownloadHandshakeForm::Read, WaitBound::reply(versionpacket())), HandshakeEnd::PortLost);
    link.closeport();
    ::close(master);
}

// A new test class has to be added to this list as well. The moc include after it is needed
// because the Q_OBJECT classes are defined in a source file and not in a header.
KORVAN_TEST_MAIN(FrameBytesTest, IceTickTest, TtyPortTest)

#include "test_link_frames.moc"

