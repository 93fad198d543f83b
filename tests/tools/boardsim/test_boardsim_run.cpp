// The simulated board runs the program downloaded into it: its own decoding
// of the three cores' jumps, calls and returns; Step moves one instruction,
// Go stops at the first breakpoint the program reaches (after its pass
// count) or runs on until Stop; Reset starts the table core at its vector.
// The frames go in as raw bytes, as a host sends them.
#include "support/testmain.h"
#include "tools/boardsim/boardcontrol.h"
#include "tools/boardsim/boardmodel.h"
#include "tools/boardsim/corestep.h"

#include <QtTest>

using namespace boardsim;

namespace {

constexpr quint32 RLSD = 0x80;

QByteArray hexBytes(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

QByteArray record(quint8 command, quint16 address, const QByteArray& data)
{
    QByteArray f;
    f.append(char(command));
    f.append(char(address & 0xFF));
    f.append(char(address >> 8));
    f.append(char(data.size()));
    f.append(char(0));
    return f + data;
}

// The word-line download of the IDE: low bytes at a, high bytes at a + 8000
// of the first flash's bank 0 (the second flash's copy is not needed here).
void downloadWords(BoardModel& board, const QList<quint16>& words)
{
    board.setMode(BoardMode::Download);
    QList<quint16> padded = words;
    while (padded.size() % 8)
        padded.append(0xC000);
    for (int row = 0; row < padded.size(); row += 8) {
        QByteArray low, high;
        for (int i = 0; i < 8; ++i) {
            low.append(char(padded[row + i] & 0xFF));
            high.append(char(padded[row + i] >> 8));
        }
        board.hostBytes(record(0x00, quint16(row), low));
        board.hostBytes(record(0x00, quint16(row + 0x8000), high));
    }
    board.setMode(BoardMode::Normal);
}

// The 8-bit download: 24-byte records at their byte addresses.
void downloadBytes(BoardModel& board, quint16 base, const QByteArray& bytes)
{
    board.setMode(BoardMode::Download);
    for (int at = 0; at < bytes.size(); at += 24)
        board.hostBytes(record(0x00, quint16(base + at), bytes.mid(at, 24).leftJustified(24, char(0))));
    board.setMode(BoardMode::Normal);
}

void send(BoardModel& board, const char* frame)
{
    board.hostBytes(hexBytes(frame));
}

quint16 debugPc(const BoardModel& board)
{
    const QByteArray b = board.peek(Space::Debug, 0x700A, 2);
    return quint16(quint8(b[0]) | (quint8(b[1]) << 8));
}

QList<quint16> steps(BoardModel& board, int n)
{
    QList<quint16> out;
    for (int i = 0; i < n; ++i) {
        send(board, "28 55 55 01 00");
        out.append(board.programCounter());
    }
    return out;
}

// The kf02 demo program: START NOP, LDA $010, STX $011, LOOP NOP, JMP LOOP.
const QList<quint16> kDemo4 = {0x8C01, 0x8410, 0x8C11, 0x8C01, 0xC003};

} // namespace

Q_DECLARE_METATYPE(boardsim::Flow::Kind)

class BoardRunTest : public QObject {
    Q_OBJECT
private slots:
    void fourBitFlow_data()
    {
        QTest::addColumn<int>("word");
        QTest::addColumn<int>("pc");
        QTest::addColumn<boardsim::Flow::Kind>("kind");
        QTest::addColumn<int>("target");
        QTest::newRow("JMP") << 0xC003 << 4 << Flow::Jump << 3;
        QTest::newRow("JMP keeps the page") << 0xC234 << 0x1005 << Flow::Jump << 0x1234;
        QTest::newRow("CAL") << 0xF123 << 7 << Flow::Call << 0x123;
        QTest::newRow("RET") << 0xBFFF << 9 << Flow::Return << 0;
        QTest::newRow("RTS") << 0x8000 << 9 << Flow::Return << 0;
        QTest::newRow("CDP is no jump") << 0xCFFF << 2 << Flow::Next << 0;
        QTest::newRow("CLC is no call") << 0xFFFF << 2 << Flow::Next << 0;
        QTest::newRow("JPC not taken") << 0xD005 << 2 << Flow::Next << 0;
        QTest::newRow("NOP") << 0x8C01 << 2 << Flow::Next << 0;
    }
    void fourBitFlow()
    {
        QFETCH(int, word);
        QFETCH(int, pc);
        QFETCH(boardsim::Flow::Kind, kind);
        QFETCH(int, target);
        const Flow f = boardsim::fourBitFlow(quint16(word), quint16(pc));
        QCOMPARE(f.kind, kind);
        QCOMPARE(int(f.next), pc + 1);
        if (kind == Flow::Jump || kind == Flow::Call)
            QCOMPARE(int(f.target), target);
    }

    void riscAndTableFlow()
    {
        QCOMPARE(riscFlow(0x1802, 3).kind, Flow::Jump);
        QCOMPARE(int(riscFlow(0x1802, 3).target), 2);
        QCOMPARE(int(riscFlow(0x1802, 0x0805).target), 0x0802); // the 2K page of the counter
        QCOMPARE(riscFlow(0x0805, 1).kind, Flow::Call);
        QCOMPARE(riscFlow(0x0008, 1).kind, Flow::Return);
        QCOMPARE(riscFlow(0x0009, 1).kind, Flow::Return);
        QCOMPARE(riscFlow(0x2C41, 1).kind, Flow::Return);      // retlw
        QCOMPARE(riscFlow(0x12A0, 1).kind, Flow::Next);        // incf
        QCOMPARE(riscFlow(0x1720, 1).kind, Flow::Next);        // incfsz: the skip not taken

        const QByteArray mem = hexBytes("18 FF A2 83 34 12 85 00 F1 8E AF FE 86 10 84 11 00 20 00 00");
        auto at = [&mem](quint16 a) { return a < mem.size() ? quint8(mem[a]) : quint8(0xFF); };
        QCOMPARE(int(tableFlow(at, 0).next), 2);               // LDX #
        QCOMPARE(int(tableFlow(at, 2).next), 3);               // TXS
        QCOMPARE(tableFlow(at, 3).kind, Flow::Jump);           // JMP $1234
        QCOMPARE(int(tableFlow(at, 3).target), 0x1234);
        QCOMPARE(tableFlow(at, 6).kind, Flow::Call);           // JSR $F100
        QCOMPARE(int(tableFlow(at, 6).target), 0xF100);
        QCOMPARE(int(tableFlow(at, 6).next), 9);
        QCOMPARE(tableFlow(at, 9).kind, Flow::Return);         // RTS
        QCOMPARE(int(tableFlow(at, 10).target), 10);           // BRA -2: to itself
        QCOMPARE(tableFlow(at, 12).kind, Flow::Next);          // BEQ not taken
        QCOMPARE(int(tableFlow(at, 12).next), 14);
        QCOMPARE(int(tableFlow(at, 14).target), 0x0020);       // JMP ($0011): the word at 0011
    }

    void stepFollowsTheDemoProgram()
    {
        BoardModel board;
        QVERIFY(board.connectHost());
        downloadWords(board, kDemo4);
        QCOMPARE(board.effectiveCore(), Core::FourBit);
        send(board, "1A 55 55 01 00"); // reset
        QCOMPARE(board.programCounter(), quint16(0));
        // Past JMP LOOP the counter goes back to LOOP, never to 5.
        QCOMPARE(steps(board, 7), (QList<quint16>{1, 2, 3, 4, 3, 4, 3}));
        QCOMPARE(debugPc(board), quint16(3));
        QCOMPARE(board.lines() & RLSD, RLSD);
    }

    void goStopsAtABreakpointOnTheWay()
    {
        BoardModel board;
        QVERIFY(board.connectHost());
        downloadWords(board, kDemo4);
        send(board, "1A 55 55 01 00");
        send(board, "0C 04 00 00 00"); // slot 4 at 0004 (JMP LOOP), pass count 1
        send(board, "A8 55 55 01 00"); // go
        QVERIFY(!board.targetRunning());
        QCOMPARE(board.programCounter(), quint16(4));
        QCOMPARE(debugPc(board), quint16(4));
        QCOMPARE(board.lines() & RLSD, RLSD);
        QVERIFY(board.transcriptLines().contains(QStringLiteral("target stops at breakpoint slot 4 (pass 1)")));

        // Pass count 3 on LOOP: the third arrival stops it.
        send(board, "0C 03 00 00 02");
        send(board, "A8 55 55 01 00");
        QCOMPARE(board.programCounter(), quint16(3));
        QVERIFY(board.transcriptLines().contains(QStringLiteral("target stops at breakpoint slot 4 (pass 3)")));

        // A removed slot (address 0, pass word FFFF) stops nothing: the
        // target runs until Stop, which finds it in the loop.
        send(board, "0C 00 00 FF FF");
        send(board, "A8 55 55 01 00");
        QVERIFY(board.targetRunning());
        QCOMPARE(board.lines() & RLSD, 0u);
        send(board, "58 55 55 01 00"); // stop
        QVERIFY(!board.targetRunning());
        QVERIFY(board.programCounter() == 3 || board.programCounter() == 4);
        QCOMPARE(board.lines() & RLSD, RLSD);
    }

    // Every slot set, then cleared as the IDE clears it (address 0, pass
    // word FFFF) and with any other pass word: a cleared slot stops nothing,
    // neither at the address it held nor at address 0, which the program's
    // loop passes at every turn; the slot beside it still stops the run;
    // "break N" on a cleared slot stops nothing either.
    void clearedSlotsStopNothing_data()
    {
        QTest::addColumn<int>("slot");
        for (int slot = 0; slot < 8; ++slot)
            QTest::addRow("slot %d", slot) << slot;
    }
    void clearedSlotsStopNothing()
    {
        QFETCH(int, slot);
        const auto slotFrame = [](int s, quint16 address, quint16 password) {
            QByteArray f;
            f.append(char(0x08 + s));
            f.append(char(address & 0xFF));
            f.append(char(address >> 8));
            f.append(char(password >> 8));
            f.append(char(password & 0xFF));
            return f;
        };
        BoardModel board;
        QVERIFY(board.connectHost());
        // 0 NOP, 1 NOP, 2 JMP 0.
        downloadWords(board, {0x8C01, 0x8C01, 0xC000});
        send(board, "1A 55 55 01 00");
        const int other = (slot + 1) % 8;
        board.hostBytes(slotFrame(slot, 0x0001, 0x0000));
        board.hostBytes(slotFrame(other, 0x0002, 0x0000));
        send(board, "A8 55 55 01 00");
        QVERIFY(!board.targetRunning());
        QCOMPARE(board.programCounter(), quint16(1));
        QVERIFY(board.transcriptLines().contains(QStringLiteral("target stops at breakpoint slot %1 (pass 1)").arg(slot)));

        board.hostBytes(slotFrame(slot, 0x0000, 0xFFFF));
        QCOMPARE(board.breakpoint(slot).address, quint16(0));
        send(board, "A8 55 55 01 00");
        QVERIFY(!board.targetRunning());
        QCOMPARE(board.programCounter(), quint16(2));
        QVERIFY(board.transcriptLines().contains(QStringLiteral("target stops at breakpoint slot %1 (pass 1)").arg(other)));

        board.hostBytes(slotFrame(other, 0x0000, 0x0000));
        send(board, "A8 55 55 01 00");
        QVERIFY(board.targetRunning());
        QVERIFY(!board.hitBreakpoint(slot));
        QVERIFY(!board.hitBreakpoint(other));
        QVERIFY(board.targetRunning());
        send(board, "58 55 55 01 00");
        QVERIFY(!board.targetRunning());
    }

    void callsReturnWhereTheyCameFrom()
    {
        BoardModel board;
        QVERIFY(board.connectHost());
        // 0 CAL 4, 1 NOP, 2 JMP 0, 3 NOP, 4 NOP, 5 RTS
        downloadWords(board, {0xF004, 0x8C01, 0xC000, 0x8C01, 0x8C01, 0x8000});
        send(board, "1A 55 55 01 00");
        QCOMPARE(steps(board, 5), (QList<quint16>{4, 5, 1, 2, 0}));
    }

    void riscProgramsAreFoundByTheirWords()
    {
        BoardModel board;
        QVERIFY(board.connectHost());
        // kw03: movlw 0x01, movwf 0x20, loop: incf 0x20,1, goto loop (fill 3FFF)
        downloadWords(board, {0x2801, 0x00A0, 0x12A0, 0x1802, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF});
        QCOMPARE(board.effectiveCore(), Core::Risc);
        send(board, "1A 55 55 01 00");
        QCOMPARE(steps(board, 5), (QList<quint16>{1, 2, 3, 2, 3}));
    }

    void theTableCoreStartsAtItsVector()
    {
        BoardModel board;
        QVERIFY(board.connectHost());
        // ki02 at F000: LDX #$FF, TXS, LDA #$00, STA $80, LOOP INC $80, JMP LOOP; the vector at FFFC.
        downloadBytes(board, 0xF000, hexBytes("18 FF A2 10 00 22 80 67 80 83 07 F0"));
        // The image ends on a filler record of 8 bytes (a ROM from 8000
        // ends so), which holds the vector: still the table core's download.
        board.setMode(BoardMode::Download);
        board.hostBytes(record(0x00, 0xFFF8, hexBytes("00 00 00 00 00 F0 00 F0")));
        board.setMode(BoardMode::Normal);
        QCOMPARE(board.effectiveCore(), Core::Table);
        send(board, "1A 55 55 01 00");
        QCOMPARE(board.programCounter(), quint16(0xF000));
        // The table core gives its program counter in its register area
        // (7014 low, 7015 high), where the IDE reads it for that core.
        QCOMPARE(board.peek(Space::Debug, 0x7014, 2), hexBytes("00 F0"));
        QCOMPARE(steps(board, 6), (QList<quint16>{0xF002, 0xF003, 0xF005, 0xF007, 0xF009, 0xF007}));
        QCOMPARE(board.peek(Space::Debug, 0x7014, 2), hexBytes("07 F0"));
    }

    void erasedMemoryOnlyMovesTheCounter()
    {
        // Nothing downloaded: Step adds one, Go finds no breakpoint.
        BoardModel board;
        QVERIFY(board.connectHost());
        send(board, "0A 05 00 00 00");
        send(board, "1A 55 55 01 00");
        QCOMPARE(steps(board, 2), (QList<quint16>{1, 2}));
        send(board, "A8 55 55 01 00");
        QVERIFY(board.targetRunning());
        send(board, "58 55 55 01 00");
        QCOMPARE(board.programCounter(), quint16(2));
    }

    void helpAndCoreCommands()
    {
        BoardModel board;
        const QString help = runControlCommand(board, QStringLiteral("help"));
        QVERIFY(help.startsWith(QLatin1String("ok\n")));
        for (const char* command : {"stop ADDR", "break N", "poke SPACE ADDR HEXBYTES", "peek SPACE", "mode normal",
                 "fault none", "fault flipram ADDR|off", "core [auto|4bit|risc|table]", "state", "quit"})
            QVERIFY2(help.contains(QLatin1String(command)), command);
        QCOMPARE(runControlCommand(board, QStringLiteral("core")), QStringLiteral("ok auto (4bit)"));
        QCOMPARE(runControlCommand(board, QStringLiteral("core risc")), QStringLiteral("ok risc (risc)"));
        QCOMPARE(board.effectiveCore(), Core::Risc);
        QVERIFY(runControlCommand(board, QStringLiteral("core z80")).startsWith(QLatin1String("error")));
        QVERIFY(runControlCommand(board, QStringLiteral("hlep")).contains(QLatin1String("help lists the commands")));
    }
};

KORVAN_TEST_MAIN(BoardRunTest)
#include "test_boardsim_run.moc"
