// The board model on its own: the bytes go in raw (not from the programs'
// frame builders), the answers are read from its line events.
#include "support/testmain.h"
#include "tools/boardsim/boardcontrol.h"
#include "tools/boardsim/boardmodel.h"
#include "support/peerport.h"

#include <QtTest>

#include <limits>

using namespace boardsim;
using Event = korvan::link::LinePeer::Event;

// QTest::addColumn and QFETCH carry values through QVariant, so BoardMode is registered as a
// metatype. The macro specialises a global Qt template, so it stays outside the unnamed namespace
// below.
Q_DECLARE_METATYPE(boardsim::BoardMode)

namespace {

// Frames are written as spaced pairs of hex digits, in the order they go down the line.
// QByteArray::fromHex skips characters that are not hex digits, so a mistyped digit gives
// different bytes and no error.
QByteArray hexBytes(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Masks for the line levels that lines(), the line events and modemStatus() report. They are
// combined by OR, so DSR and RLSD together read A0, as in the "state" command's answer further
// down.
constexpr quint32 CTS = 0x10, DSR = 0x20, RLSD = 0x80;

// Runs the host side of one answer: raises DTR, lowers it; returns the
// reply bytes, checking that they come before the answer line falls.
QByteArray takeAnswer(BoardModel& board, quint32 answerLine)
{
    // Throws away what was queued before, such as the rise of the answer line, so the loop below
    // sees just what the two DTR edges cause.
    board.takeEvents();
    board.hostDtr(true);
    board.hostDtr(false);
    QByteArray reply;
    bool lineFell = false;
    for (const Event& e : board.takeEvents()) {
        if (e.kind == Event::Data) {
            // QVERIFY returns without a value when it fails, so it cannot stand in a function that
            // returns bytes. Wrong order is reported by qWarning instead, and the bytes are still
            // collected.
            if (lineFell)
                qWarning("reply bytes after the line change");
            reply.append(e.data);
        } else if (!(e.lines & answerLine)) {
            // A line event carries the levels of all the lines as one mask, so the answer has
            // fallen once its bit is missing, whatever the other lines show.
            lineFell = true;
        }
    }
    if (!lineFell)
        qWarning("the answer line did not fall");
    return reply;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data fills the table for the slot
// it is named after. The class has no fields: each test that needs a board builds its own, so
// nothing carries over between tests or rows. Q_OBJECT in a .cpp file needs the .moc include at
// the end of the file.
class BoardModelTest : public QObject {
    Q_OBJECT
private slots:
    void linesByMode_data();
    void linesByMode();
    void readAnswer();
    void replyLengths_data();
    void replyLengths();
    void flashOnlyClearsBits();
    void badFrames_data();
    void badFrames();
    void runControl();
    void modeSwitchKeepsNothingOfTheOldMode_data();
    void modeSwitchKeepsNothingOfTheOldMode();
    void faults();
    void otpRamFlip();
    void dyingBoard();
    void lineOwnership();
    void controlCommands();
    void names();
};

void BoardModelTest::linesByMode_data()
{
    QTest::addColumn<BoardMode>("mode");
    QTest::addColumn<bool>("wrongMode");
    // The column type must be the exact type QFETCH names; quint32 is the same type as uint, so
    // the masks can be streamed in without a cast.
    QTest::addColumn<uint>("lines");
    QTest::newRow("normal, target stopped") << BoardMode::Normal << false << (DSR | RLSD);
    QTest::newRow("download") << BoardMode::Download << false << CTS;
    QTest::newRow("otp") << BoardMode::Otp << false << DSR;
    // The fault makes a board show lines that belong to another mode: normal and otp boards show
    // the CTS of download mode, a download board shows the DSR of otp mode.
    QTest::newRow("normal, wrong mode lines") << BoardMode::Normal << true << CTS;
    QTest::newRow("otp, wrong mode lines") << BoardMode::Otp << true << CTS;
    QTest::newRow("download, wrong mode lines") << BoardMode::Download << true << DSR;
}

void BoardModelTest::linesByMode()
{
    QFETCH(BoardMode, mode);
    QFETCH(bool, wrongMode);
    QFETCH(uint, lines);
    BoardModel board(BoardKind::Ice, mode);
    // The fault is set after construction and lines() is asked directly, with no host connected:
    // the resting levels depend on mode and faults alone here.
    Faults f;
    f.wrongMode = wrongMode;
    board.setFaults(f);
    QCOMPARE(board.lines(), quint32(lines));
}

// Follows one normal-mode read through its handshake: the whole frame raises CTS, the host's DTR
// pulse fetches the bytes, and CTS falls after them. In 70 00 70 20 00 31 the address is sent low
// byte first (7000) and the count is 0020, so 32 less 16 gives the 16 bytes poked here.
void BoardModelTest::readAnswer()
{
    BoardModel board;
    board.poke(Space::Debug, 0x7000, hexBytes("01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10"));
    QVERIFY(board.connectHost());
    board.hostBytes(hexBytes("70 00"));
    QCOMPARE(board.lines() & CTS, 0u); // half a frame: nothing yet
    // The frame arrives in two writes, so the board has to keep the first two bytes until these
    // four complete it. The frame list at the end shows it as one frame.
    board.hostBytes(hexBytes("70 20 00 31"));
    QCOMPARE(board.lines() & CTS, CTS);
    std::vector<Event> events = board.takeEvents();
    QCOMPARE(events.size(), size_t(1));
    QCOMPARE(events[0].kind, Event::Lines); // no reply bytes before the host's DTR
    QCOMPARE(takeAnswer(board, CTS), hexBytes("01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10"));
    QCOMPARE(board.lines() & CTS, 0u);
    // A second DTR rise gives nothing more.
    board.hostDtr(true);
    // The reply is handed over once. Line events may still appear here, so the loop refuses data
    // events only.
    board.hostDtr(false);
    for (const Event& e : board.takeEvents())
        QVERIFY(e.kind != Event::Data);
    QCOMPARE(board.frames(), QList<QByteArray>{hexBytes("70 00 70 20 00 31")});
}

void BoardModelTest::replyLengths_data()
{
    QTest::addColumn<BoardMode>("mode");
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<int>("length");
    // count and multiplier form a 16-bit number; the board sends it less 16
    QTest::newRow("lcd type 3") << BoardMode::Normal << hexBytes("60 70 00 20 00 31") << 16;
    QTest::newRow("lcd type 14") << BoardMode::Normal << hexBytes("60 00 07 90 00 31") << 128;
    // The multiplier is the high byte: 40 01 is 0140, so 320 less 16 gives 304. In the same way 10
    // 04 in the next row is 0410, so 1040 less 16 gives 1024.
    QTest::newRow("lcd types 25 26") << BoardMode::Normal << hexBytes("60 80 02 40 01 31") << 304;
    QTest::newRow("memory 4 blocks") << BoardMode::Normal << hexBytes("50 00 00 10 04 31") << 1024;
    QTest::newRow("register body 1") << BoardMode::Normal << hexBytes("68 10 70 50 00 31") << 64;
    QTest::newRow("flash block") << BoardMode::Download << hexBytes("44 00 30 10 10 31") << 4096;
    QTest::newRow("otp ram") << BoardMode::Otp << hexBytes("50 00 00 10 01 31") << 256;
    // 0008 less 16 would be negative; the reply is then empty, yet the frame is still valid and
    // the answer line still rises and falls.
    QTest::newRow("count below 16") << BoardMode::Normal << hexBytes("50 00 00 08 00 31") << 0;
}

void BoardModelTest::replyLengths()
{
    QFETCH(BoardMode, mode);
    QFETCH(QByteArray, frame);
    QFETCH(int, length);
    BoardModel board(BoardKind::Ice, mode);
    QVERIFY(board.connectHost());
    board.hostBytes(frame);
    // Download mode rests with CTS up, so a rise of CTS could not signal anything there and DSR
    // answers instead. In normal and otp mode CTS rests low and is the answer.
    const quint32 answer = mode == BoardMode::Download ? DSR : CTS;
    QVERIFY(board.lines() & answer);
    QCOMPARE(int(takeAnswer(board, answer).size()), length);
}

// Checks that programming a byte ANDs it into the flash, that addresses stay inside their 64 KB
// bank, and that only an erase sets bits again. The steps build on each other: the erases below
// act on bytes the earlier records wrote. Peek addresses are bank times 10000 (hex) plus the
// offset.
void BoardModelTest::flashOnlyClearsBits()
{
    BoardModel board(BoardKind::Download, BoardMode::Download);
    QVERIFY(board.connectHost());
    // The download board's version record.
    QCOMPARE(board.peek(Space::Flash2, 6 * 0x10000, 6), hexBytes("00 FF 03 01 01 FF"));
    board.hostBytes(hexBytes("03 10 00 02 00 0F F0")); // first flash, bank 3, 0010
    takeAnswer(board, DSR);
    // The same two bytes are programmed again without an erase between: 0F AND F3 is 03, and F0
    // AND 3F is 30. A plain overwrite would leave F3 3F.
    board.hostBytes(hexBytes("03 10 00 02 00 F3 3F"));
    takeAnswer(board, DSR);
    QCOMPARE(board.peek(Space::Flash1, 3 * 0x10000 + 0x10, 2), hexBytes("03 30"));
    // A record past the end of a bank wraps within it.
    board.hostBytes(hexBytes("85 FF FF 02 00 11 22"));
    takeAnswer(board, DSR);
    QCOMPARE(board.peek(Space::Flash2, 5 * 0x10000 + 0xFFFF, 1), hexBytes("11"));
    QCOMPARE(board.peek(Space::Flash2, 5 * 0x10000, 1), hexBytes("22"));
    QCOMPARE(board.peek(Space::Flash2, 6 * 0x10000, 1), hexBytes("00")); // bank 6 untouched

    // Sector erase of another bank leaves bank 3; its own bank comes back to FF.
    board.hostBytes(hexBytes("20 55 55 01 00 AA 20 AA 2A 01 00 55 20 55 55 01 00 80 20 55 55 01 00 AA 20 AA 2A 01 00 55 24 00 00 01 00 30"));
    takeAnswer(board, DSR);
    QCOMPARE(board.peek(Space::Flash1, 3 * 0x10000 + 0x10, 2), hexBytes("03 30"));
    board.hostBytes(hexBytes("20 55 55 01 00 AA 20 AA 2A 01 00 55 20 55 55 01 00 80 20 55 55 01 00 AA 20 AA 2A 01 00 55 23 00 00 01 00 30"));
    takeAnswer(board, DSR);
    QCOMPARE(board.peek(Space::Flash1, 3 * 0x10000 + 0x10, 2), hexBytes("FF FF"));
    // Chip erase of the second flash.
    board.hostBytes(hexBytes("A0 55 55 01 00 AA A0 AA 2A 01 00 55 A0 55 55 01 00 80 A0 55 55 01 00 AA A0 AA 2A 01 00 55 A0 55 55 01 00 10"));
    takeAnswer(board, DSR);
    QCOMPARE(board.peek(Space::Flash2, 5 * 0x10000, 1), hexBytes("FF"));
    QCOMPARE(board.peek(Space::Flash2, 6 * 0x10000, 6), QByteArray(6, char(0xFF)));
}

// Each row breaks one rule of the frame format and names the reason the transcript must give. The
// string literals fit the QString column because Qt Test converts them when they are streamed.
void BoardModelTest::badFrames_data()
{
    QTest::addColumn<BoardMode>("mode");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("why");
    QTest::newRow("run frame tail") << BoardMode::Normal << hexBytes("A8 55 55 01 01") << "a run frame ends 55 55 01 00";
    QTest::newRow("read frame end byte") << BoardMode::Normal << hexBytes("70 00 70 20 00 30") << "a read frame ends with 31";
    // A8 starts a run frame in normal mode. The first byte alone is enough to refuse it in another
    // mode; the board does not wait for more.
    QTest::newRow("normal frame in download mode") << BoardMode::Download << hexBytes("A8") << "no download-mode frame starts with this byte";
    QTest::newRow("download frame in normal mode") << BoardMode::Normal << hexBytes("C6") << "no normal-mode frame starts with this byte";
    // 26 names bank 6 in every group, but a bank may be named in the sixth group only.
    QTest::newRow("erase, select with bank in the set-up")
        << BoardMode::Download
        << hexBytes("26 55 55 01 00 AA 26 AA 2A 01 00 55 26 55 55 01 00 80 26 55 55 01 00 AA 26 AA 2A 01 00 55 26 00 00 01 00 30")
        << "the set-up groups carry the bare select 20 or A0";
    // Addresses go low byte first, so 2A AA in the second group means AA2A and not the 2AAA the
    // set-up needs.
    QTest::newRow("erase, 2AAA sent high byte first")
        << BoardMode::Download
        << hexBytes("20 55 55 01 00 AA 20 2A AA 01 00 55 20 55 55 01 00 80 20 55 55 01 00 AA 20 AA 2A 01 00 55 20 00 00 01 00 30")
        << "group 2 is not the JEDEC set-up";
    // Five groups address the first flash with 20 and the sixth turns to the second with A0; an
    // erase must stay with one flash.
    QTest::newRow("erase, other flash in group 6")
        << BoardMode::Download
        << hexBytes("20 55 55 01 00 AA 20 AA 2A 01 00 55 20 55 55 01 00 80 20 55 55 01 00 AA 20 AA 2A 01 00 55 A0 00 00 01 00 30")
        << "group 6 is neither a sector nor a chip erase";
    QTest::newRow("record fifth byte") << BoardMode::Download << hexBytes("00 00 00 01 01 AA") << "a record's fifth byte is 00";
    QTest::newRow("otp record fifth byte") << BoardMode::Otp << hexBytes("10 00 00 01 01 AA") << "a record's fifth byte is 00";
}

void BoardModelTest::badFrames()
{
    QFETCH(BoardMode, mode);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, why);
    BoardModel board(BoardKind::Ice, mode);
    QVERIFY(board.connectHost());
    // Taken before the bytes go in, to compare afterwards. The bad download record, for one, aims
    // AA at offset 0000 of the first flash, so carrying it out would show here.
    const QByteArray flash = board.peek(Space::Flash1, 0, 0x10);
    const quint32 before = board.lines();
    board.hostBytes(bytes);
    QCOMPARE(board.lines(), before); // no answer, no run change
    // The frame list holds accepted frames only; a refused one leaves its mark in the transcript
    // alone.
    QVERIFY(board.frames().isEmpty());
    const QString all = board.transcriptLines().join('\n');
    QVERIFY2(all.contains(QStringLiteral("bad frame")) && all.contains(why), qPrintable(all));
    QCOMPARE(board.peek(Space::Flash1, 0, 0x10), flash);
    // The run frame with the wrong tail would have started the target had the board acted on its
    // first bytes.
    QVERIFY(!board.targetRunning());
}

void BoardModelTest::runControl()
{
    BoardModel board;
    QVERIFY(board.connectHost());
    // The address travels low byte first, 34 12 for 1234, but the password travels high byte
    // first, 00 02 for 0002. A pass count of 3 is thus sent as 2.
    board.hostBytes(hexBytes("0A 34 12 00 02")); // breakpoint slot 2 at 1234, pass count 3
    takeAnswer(board, CTS);
    QCOMPARE(board.breakpoint(2).address, quint16(0x1234));
    QCOMPARE(board.breakpoint(2).password, quint16(0x0002));
    QVERIFY(!board.hitBreakpoint(2)); // not running

    // Unlike the breakpoint frame, a run frame gets no answer on CTS: the exact comparison below
    // allows DSR alone.
    board.hostBytes(hexBytes("A8 55 55 01 00"));
    QVERIFY(board.targetRunning());
    QCOMPARE(board.lines(), DSR); // RLSD down while the target runs
    QVERIFY(board.hitBreakpoint(2));
    QCOMPARE(board.lines(), DSR | RLSD);
    // A stop leaves its address in debug memory at 700A, low byte first, where a host can read it:
    // 1234 is stored as 34 12. The stop at 0400 further down is stored as 00 04.
    QCOMPARE(board.peek(Space::Debug, 0x700A, 2), hexBytes("34 12"));

    // This frame moves the program counter one on from where the breakpoint stopped it, 1234 to
    // 1235, so it relies on the hit above.
    board.hostBytes(hexBytes("28 55 55 01 00"));
    QCOMPARE(board.programCounter(), quint16(0x1235));
    board.hostBytes(hexBytes("3A 55 55 01 00"));
    QVERIFY(board.tracing());
    QCOMPARE(board.traceOption(), 2);
    board.stopTarget(0x0400);
    QCOMPARE(board.peek(Space::Debug, 0x700A, 2), hexBytes("00 04"));
    // Sets the program counter to 0 and the trace option to 1. RLSD is up afterwards, so the
    // target is not left running.
    board.hostBytes(hexBytes("18 55 55 01 00"));
    QCOMPARE(board.programCounter(), quint16(0));
    QCOMPARE(board.traceOption(), 1);
    QCOMPARE(board.lines(), DSR | RLSD);
}

// A switch of the mode drops what the old mode had under way: the answer
// its last frame raised (and the reply that waited for the host's DTR) and
// half a frame the host had sent; the new mode's first frame is whole and
// answered by the new mode's own line, from every mode to every other.
void BoardModelTest::modeSwitchKeepsNothingOfTheOldMode_data()
{
    QTest::addColumn<BoardMode>("from");
    QTest::addColumn<BoardMode>("to");
    const BoardMode modes[] = {BoardMode::Normal, BoardMode::Download, BoardMode::Otp};
    // Three modes, each paired with the two others, give six rows. The row names come from
    // modeName(), so they follow the spellings the control commands use.
    for (const BoardMode from : modes)
        for (const BoardMode to : modes)
            if (from != to)
                QTest::addRow("%s to %s", qPrintable(modeName(from)), qPrintable(modeName(to))) << from << to;
}

void BoardModelTest::modeSwitchKeepsNothingOfTheOldMode()
{
    QFETCH(BoardMode, from);
    QFETCH(BoardMode, to);
    // Per mode: a read of 16 bytes, the line that answers it, the lines of
    // the board at rest.
    const auto readOf = [](BoardMode m) {
        // All three frames ask for 0020 less 16, which is 16 bytes, so one length check serves
        // every row.
        return hexBytes(m == BoardMode::Normal ? "70 00 70 20 00 31"
                : m == BoardMode::Download     ? "40 00 00 20 00 31"
                                               : "50 00 00 20 00 31");
    };
    const auto answerOf = [](BoardMode m) { return m == BoardMode::Download ? DSR : CTS; };
    const auto restOf = [](BoardMode m) {
        return m == BoardMode::Normal ? DSR | RLSD : m == BoardMode::Download ? CTS : DSR;
    };
    BoardModel board(BoardKind::Ice, from);
    QVERIFY(board.connectHost());
    board.hostBytes(readOf(from));
    QCOMPARE(board.lines(), restOf(from) | answerOf(from));
    // Two of six bytes stay waiting in the board. If they outlived the switch, the new mode's
    // first frame would be read from the wrong byte.
    board.hostBytes(readOf(from).left(2));
    board.setMode(to);
    QCOMPARE(board.lines(), restOf(to));
    board.takeEvents();
    board.hostDtr(true);
    board.hostDtr(false);
    for (const Event& e : board.takeEvents())
        QVERIFY2(e.kind != Event::Data, "a reply of the old mode came after the switch");
    QCOMPARE(board.lines(), restOf(to));
    board.hostBytes(readOf(to));
    // The list of frames itself survives the switch: it keeps the old mode's whole frame, and the
    // two loose bytes appear nowhere in it.
    QCOMPARE(board.frames(), (QList<QByteArray>{readOf(from), readOf(to)}));
    QCOMPARE(board.lines(), restOf(to) | answerOf(to));
    QCOMPARE(takeAnswer(board, answerOf(to)).size(), 16);
    QCOMPARE(board.lines(), restOf(to));
}

void BoardModelTest::faults()
{
    BoardModel board;
    QVERIFY(board.connectHost());
    Faults f;
    f.noAnswer = true;
    board.setFaults(f);
    // Two frames in one write, five bytes of run and six of read. Both are split off and listed,
    // but neither is carried out: the target stays stopped and CTS stays low.
    board.hostBytes(hexBytes("A8 55 55 01 00 70 00 70 20 00 31"));
    QVERIFY(!board.targetRunning());
    QCOMPARE(board.lines() & CTS, 0u);
    QCOMPARE(board.frames().size(), 2); // seen, swallowed

    // Starting again from a fresh Faults switches the previous fault off, so each part below tests
    // one fault alone.
    f = Faults();
    f.shortReply = 3;
    board.setFaults(f);
    board.hostBytes(hexBytes("50 00 00 10 01 31"));
    QCOMPARE(takeAnswer(board, CTS).size(), 3);
    f = Faults();
    f.oversizedReply = 10;
    board.setFaults(f);
    board.hostBytes(hexBytes("50 00 00 10 01 31"));
    // The frame asks for 0110 less 16, which is 256 bytes; the ten extra ones are added to that.
    // The short reply above cuts the same 256 down to 3.
    QCOMPARE(takeAnswer(board, CTS).size(), 266);

    f = Faults();
    f.stuckAnswer = true;
    board.setFaults(f);
    board.hostBytes(hexBytes("08 00 00 FF FF"));
    board.takeEvents();
    board.hostDtr(true);
    board.hostDtr(false);
    QCOMPARE(board.lines() & CTS, CTS);
    // Clearing the fault does not lower CTS by itself. The answer stays pending until the host
    // raises DTR again.
    board.setFaults(Faults());
    board.hostDtr(true); // cleared: the next rise takes it
    QCOMPARE(board.lines() & CTS, 0u);
    QVERIFY(board.transcriptLines().contains(QStringLiteral("faults: stuck answer line")));
}

// OTP mode: a RAM record is read back as written; the flip switch inverts
// one byte of every RAM read, wherever the read starts, and leaves the RAM.
void BoardModelTest::otpRamFlip()
{
    BoardModel board(BoardKind::Download, BoardMode::Otp);
    QVERIFY(board.connectHost());
    // A record is select, offset low byte first, count, 00 and then the data: 5A goes to 00A7 and
    // C3 to 00A8. Its answer carries no reply bytes, unlike that of a read.
    board.hostBytes(hexBytes("10 A7 00 02 00 5A C3"));
    QVERIFY(takeAnswer(board, CTS).isEmpty());
    board.hostBytes(hexBytes("50 00 00 10 01 31"));
    QByteArray ram = takeAnswer(board, CTS);
    QCOMPARE(ram.mid(0xA7, 2), hexBytes("5A C3"));

    QCOMPARE(runControlCommand(board, "fault flipram A8"), QStringLiteral("ok"));
    QCOMPARE(board.faults().flipRam, 0xA8);
    QVERIFY(board.transcriptLines().contains(QStringLiteral("faults: ram byte 00A8 flipped")));
    board.hostBytes(hexBytes("50 00 00 10 01 31"));
    ram = takeAnswer(board, CTS);
    // Inverting C3 gives 3C, and its neighbour 5A stays as written, so one byte alone is changed.
    QCOMPARE(ram.mid(0xA7, 2), hexBytes("5A 3C"));
    // This read starts at 00A0, so the flipped byte is the ninth of the reply and not number A8
    // counted from zero. The flip goes by RAM address, not by place in the reply.
    board.hostBytes(hexBytes("50 A0 00 20 00 31"));
    QCOMPARE(takeAnswer(board, CTS), hexBytes("00 00 00 00 00 00 00 5A 3C 00 00 00 00 00 00 00"));
    QCOMPARE(board.peek(Space::Ram, 0xA8, 1), hexBytes("C3"));
    QCOMPARE(runControlCommand(board, "fault flipram 10000").left(5), QStringLiteral("error"));
    QCOMPARE(runControlCommand(board, "fault flipram off"), QStringLiteral("ok"));
    QVERIFY(!board.faults().any());
}

// The kill switch: after the frames it was given the board dies; the host's
// port loses the line (the last frame is not answered), no port opens it
// again, and "off" brings the board back.
void BoardModelTest::dyingBoard()
{
    // The port shares ownership of the board, and the test keeps its own pointer to look inside
    // after the port has lost the line.
    auto board = std::make_shared<BoardModel>(BoardKind::Download, BoardMode::Otp);
    emudesk::PeerPort port(board);
    QCOMPARE(port.open(), korvan::link::SerialPort::OpenResult::Opened);
    QCOMPARE(runControlCommand(*board, "fault die 2"), QStringLiteral("ok"));
    QCOMPARE(board->faults().dieAfter, 2);
    QVERIFY(board->faults().any());
    QCOMPARE(port.write(hexBytes("10 A7 00 01 00 5A")), qint64(6));
    quint32 lines = 0;
    QVERIFY(port.modemStatus(&lines));
    QCOMPARE(lines & CTS, CTS); // the first frame is answered
    // The count goes down with each frame, from 2 to 1 here, and the board dies on the frame that
    // uses up the last one.
    QCOMPARE(board->faults().dieAfter, 1);
    QVERIFY(port.setDtr(true));
    QVERIFY(port.setDtr(false));
    // The write still reports all six bytes, though the board dies on them. The host learns of the
    // loss from its next calls: the modem status fails, and a later write returns -1.
    QCOMPARE(port.write(hexBytes("50 00 00 10 01 31")), qint64(6));
    QVERIFY(board->dead());
    QVERIFY(!port.modemStatus(&lines));
    QVERIFY(!port.isOpen());
    QVERIFY(!port.setDtr(true));
    QCOMPARE(port.write(hexBytes("50")), qint64(-1));
    QVERIFY(!board->hostConnected());
    QCOMPARE(port.open(), korvan::link::SerialPort::OpenResult::NotOpened);
    QVERIFY(board->transcriptLines().contains(QStringLiteral("frame 50 00 00 10 01 31 (the board dies)")));
    // The byte from the first frame is still in RAM: dying cuts the line but does not clear the
    // memory.
    QCOMPARE(board->peek(Space::Ram, 0xA7, 1), hexBytes("5A"));

    QCOMPARE(runControlCommand(*board, "fault die off"), QStringLiteral("ok"));
    QVERIFY(!board->dead());
    QCOMPARE(port.open(), korvan::link::SerialPort::OpenResult::Opened);
    // "kill": at once, also under an open port.
    QCOMPARE(runControlCommand(*board, "kill"), QStringLiteral("ok"));
    QVERIFY(!port.modemStatus(&lines));
    QCOMPARE(runControlCommand(*board, "fault die x").left(5), QStringLiteral("error"));
    // "fault none" revives a board put down by "kill" too, so the port can be opened again.
    QCOMPARE(runControlCommand(*board, "fault none"), QStringLiteral("ok"));
    QCOMPARE(port.open(), korvan::link::SerialPort::OpenResult::Opened);
}

void BoardModelTest::lineOwnership()
{
    BoardModel board;
    QVERIFY(board.connectHost());
    QVERIFY(!board.connectHost()); // held
    board.hostDtr(true);
    board.hostRts(true);
    board.disconnectHost();
    // Closing drops the host's lines; nothing is queued for nobody.
    QVERIFY(!board.hostDtrLevel());
    QVERIFY(!board.hostRtsLevel());
    // With no host connected the stop still goes into the transcript, but no event is queued that
    // the next host would find.
    board.stopTarget(0x10);
    QVERIFY(board.takeEvents().empty());
    QVERIFY(board.connectHost());
    QCOMPARE(board.currentLines(), DSR | RLSD);
    // The transcript fixes the order on closing: DTR and RTS are dropped first, then the line is
    // closed. The refused second connect leaves no entry.
    QCOMPARE(board.transcriptLines(),
        (QStringList{"host opens the line", "DTR 1", "RTS 1", "DTR 0", "RTS 0", "host closes the line",
            "target stops at 0010", "host opens the line"}));
}

void BoardModelTest::controlCommands()
{
    BoardModel board;
    QCOMPARE(runControlCommand(board, "mode download"), QStringLiteral("ok"));
    QCOMPARE(board.mode(), BoardMode::Download);
    QCOMPARE(runControlCommand(board, "mode sideways").left(5), QStringLiteral("error"));
    QCOMPARE(runControlCommand(board, "fault short 12"), QStringLiteral("ok"));
    QCOMPARE(runControlCommand(board, "fault oversize 100"), QStringLiteral("ok"));
    QCOMPARE(runControlCommand(board, "fault stuck on"), QStringLiteral("ok"));
    QCOMPARE(board.faults().shortReply, 12);
    QCOMPARE(board.faults().oversizedReply, 100);
    QVERIFY(board.faults().stuckAnswer);
    QCOMPARE(runControlCommand(board, "fault none"), QStringLiteral("ok"));
    QVERIFY(!board.faults().any());
    QCOMPARE(runControlCommand(board, "fault short -3").left(5), QStringLiteral("error"));
    // An oversized reply is bounded: past the bound the command is refused
    // and the fault stays as it was; a fault set in the process is clamped.
    QCOMPARE(runControlCommand(board, "fault oversize 65536"), QStringLiteral("ok"));
    QCOMPARE(board.faults().oversizedReply, 65536);
    QCOMPARE(runControlCommand(board, "fault oversize 2147483647"), QStringLiteral("error at most 65536 extra bytes"));
    QCOMPARE(runControlCommand(board, "fault oversize 65537").left(5), QStringLiteral("error"));
    QCOMPARE(board.faults().oversizedReply, 65536);
    Faults huge;
    huge.oversizedReply = std::numeric_limits<int>::max();
    board.setFaults(huge);
    QCOMPARE(board.faults().oversizedReply, kMaxOversizedReply);
    board.setFaults(Faults());
    // Addresses and data are hex without a prefix: 30010 is offset 0010 of bank 3. The peek that
    // follows asks for one byte more than was poked and gets the FF of blank flash.
    QCOMPARE(runControlCommand(board, "poke flash1 30010 A1B2"), QStringLiteral("ok"));
    QCOMPARE(runControlCommand(board, "peek flash1 30010 3"), QStringLiteral("ok A1B2FF"));
    // Three digits do not make whole bytes, so the command is refused rather than padded.
    QCOMPARE(runControlCommand(board, "poke ram 0 A1B").left(5), QStringLiteral("error"));
    QCOMPARE(runControlCommand(board, "mode normal"), QStringLiteral("ok"));
    // Hex is taken in lower case and given back in upper case: the state line below shows pc=1A2B.
    QCOMPARE(runControlCommand(board, "stop 1a2b"), QStringLiteral("ok"));
    QCOMPARE(runControlCommand(board, "state"),
        QStringLiteral("ok mode=normal running=0 tracing=0 pc=1A2B traceoption=0 lines=A0 host=0 dtr=0 rts=0"));
    // A command word must be given in full; a shortened "breakpoint" is refused.
    QCOMPARE(runControlCommand(board, "break 1").left(5), QStringLiteral("error"));
    QCOMPARE(runControlCommand(board, "breakpoint 1"), QStringLiteral("ok address=0000 password=FFFF sent=0"));
    QVERIFY(runControlCommand(board, "transcript").startsWith(QLatin1String("ok\nmode switch download")));
    QCOMPARE(runControlCommand(board, "clear"), QStringLiteral("ok"));
    QCOMPARE(runControlCommand(board, "frames"), QStringLiteral("ok"));
    // The quit command only sets the flag its caller passes in, and ending is left to that caller.
    // The other calls here leave the pointer out.
    bool quit = false;
    QCOMPARE(runControlCommand(board, "quit", &quit), QStringLiteral("ok"));
    QVERIFY(quit);
    QCOMPARE(runControlCommand(board, "").left(5), QStringLiteral("error"));
}

// The spellings the control commands and the transcript use, each read back
// to its own value; other spellings are refused.
void BoardModelTest::names()
{
    const QList<QPair<Space, QString>> spaces = {{Space::Debug, "debug"}, {Space::Register, "register"},
        {Space::Trace, "trace"}, {Space::Data, "data"}, {Space::Lcd, "lcd"}, {Space::Ram, "ram"},
        {Space::Flash1, "flash1"}, {Space::Flash2, "flash2"}};
    for (const auto& [value, name] : spaces) {
        QCOMPARE(spaceName(value), name);
        // The variable starts with some other value than the one expected, so a lookup that
        // returned true without writing its result would fail the comparison.
        Space back = value == Space::Debug ? Space::Ram : Space::Debug;
        QVERIFY2(spaceFromName(name, &back), qPrintable(name));
        QCOMPARE(back, value);
    }
    const QList<QPair<BoardMode, QString>> modes = {
        {BoardMode::Normal, "normal"}, {BoardMode::Download, "download"}, {BoardMode::Otp, "otp"}};
    for (const auto& [value, name] : modes) {
        QCOMPARE(modeName(value), name);
        BoardMode back = value == BoardMode::Normal ? BoardMode::Otp : BoardMode::Normal;
        QVERIFY2(modeFromName(name, &back), qPrintable(name));
        QCOMPARE(back, value);
    }
    const QList<QPair<Core, QString>> cores = {
        {Core::Auto, "auto"}, {Core::FourBit, "4bit"}, {Core::Risc, "risc"}, {Core::Table, "table"}};
    for (const auto& [value, name] : cores) {
        QCOMPARE(coreName(value), name);
        Core back = value == Core::Auto ? Core::Table : Core::Auto;
        QVERIFY2(coreFromName(name, &back), qPrintable(name));
        QCOMPARE(back, value);
    }
    Space space = Space::Lcd;
    BoardMode mode = BoardMode::Otp;
    Core core = Core::Risc;
    // Names are matched exactly: case counts, a trailing space is not trimmed and an empty name is
    // refused. The comparisons below show that a refused name leaves the caller's variable as it
    // was.
    QVERIFY(!spaceFromName(QStringLiteral("Flash1"), &space));
    QVERIFY(!modeFromName(QStringLiteral("otp "), &mode));
    QVERIFY(!coreFromName(QString(), &core));
    QCOMPARE(space, Space::Lcd);
    QCOMPARE(mode, BoardMode::Otp);
    QCOMPARE(core, Core::Risc);
}

KORVAN_TEST_MAIN(BoardModelTest)

#include "test_boardsim_model.moc"
