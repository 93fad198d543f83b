/*
 * Checks the assembler in two ways: by calling assemble() in this process on short programs, and
 * by running the built tasm program in a temporary folder. The in-process tests load an
 * instruction table from the demo folder, assemble, and compare the listing and, in one test, the
 * hex records as text, so the column positions of a listing line are part of what is checked. The
 * two table-driven tests send each row through one shared helper, which puts the row's line into a
 * fixed small program and looks for either its bytes or its single error. Opcode bytes are looked
 * up in the loaded table, so the expectations follow the table.
 */
#include "shared/textfile.h"
#include "support/testinstall.h"
#include "support/outsidehex.h"
#include "support/testmain.h"
#include "tools/tasm/tasmcore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace tasm;

namespace {
// Reads a table from the demo folder by its file name. Latin-1 maps each byte to one character, so
// decoding cannot fail. A parse failure is only logged: the caller then gets the table as parse()
// left it, and its own checks have to notice.
InstructionTable demoTable(const QString& name)
{
    QByteArray bytes;
    KORVAN_EXPECT(korvan::readFileBytes(korvan::test::demoFolder() + QLatin1Char('/') + name, bytes));
    InstructionTable t;
    QString error;
    if (!t.parse(QString::fromLatin1(bytes), &error))
        qWarning() << error;
    return t;
}

// The number after each entry is its source line; in an error-free listing that line is at index
// number - 1. From $0100 the code takes 2 (LDA), 2 (STA), 1 (DEX), 2 (BNE), 3 (JMP), 5 (.BYTE) and
// 1 (RTS) bytes, 16 in all, ending at $010F. Adding or resizing a line moves the addresses and the
// record length expected below.
const QStringList kProgram = {
    "; blink",                      // 1
    "PORT    = $20",                // 2
    "        .ORG $0100",           // 3
    "START:  LDA #$05",             // 4
    "        STA PORT",             // 5
    "LOOP    DEX",                  // 6
    "        BNE LOOP",             // 7
    "        JMP FAR",              // 8
    "        .BYTE 1,2,\"AB\",$FF",  // 9
    "FAR     RTS",                  // 10
    "        .END",                 // 11
};
} // namespace

class TasmTest : public QObject {
    Q_OBJECT
private slots:
    void tablesParse()
    {
        const InstructionTable t1 = demoTable(QStringLiteral("Tasm01.tab"));
        const InstructionTable t2 = demoTable(QStringLiteral("Tasm02.tab"));
        QVERIFY(t1.size() > 100);
        QVERIFY(t2.size() > t1.size());
        // PHX tells the two tables apart; errorLinesFollowTheirSourceLine relies on its absence
        // from the first one to get an unrecognized instruction.
        QVERIFY(!t1.hasMnemonic(QStringLiteral("PHX")));
        QVERIFY(t2.hasMnemonic(QStringLiteral("PHX")));
        InstructionTable bad;
        QString error;
        // A table line with only two fields must be refused, and the message must say which line
        // it was, counted from 1.
        QVERIFY(!bad.parse(QStringLiteral("LDA IMM\n"), &error));
        QVERIFY(error.contains(QStringLiteral("line 1")));
    }

    void assemblesListingAndHex()
    {
        const InstructionTable t = demoTable(QStringLiteral("Tasm01.tab"));
        const Result r = assemble(kProgram, t);
        QCOMPARE(r.errors, 0);
        QCOMPARE(r.listing.last(), QStringLiteral("tasm: Number of errors = 0"));
        // PORT is $20 and defined before its use, so STA is expected in its two-byte zero-page
        // form. An absolute STA would be one byte longer and shift every later address.
        const quint8 ldaImm = *t.opcode(QStringLiteral("LDA"), Mode::Immediate);
        const quint8 staZp = *t.opcode(QStringLiteral("STA"), Mode::ZeroPage);
        const quint8 bne = *t.opcode(QStringLiteral("BNE"), Mode::Relative);
        const quint8 jmp = *t.opcode(QStringLiteral("JMP"), Mode::Absolute);
        // Line number in columns 1-4, address in columns 8-11.
        const QString line4 = r.listing.at(3);
        QCOMPARE(line4.left(4), QStringLiteral("0004"));
        QCOMPARE(line4.mid(7, 4), QStringLiteral("0100"));
        // arg() writes hex digits in lower case while the listing uses upper case, hence toUpper()
        // on the whole expected text.
        QVERIFY(line4.contains(QStringLiteral("%1 05").arg(ldaImm, 2, 16, QLatin1Char('0')).toUpper()));
        QCOMPARE(r.listing.at(4).mid(7, 4), QStringLiteral("0102"));
        // BNE LOOP at 0105 back to 0104: offset -3.
        QVERIFY(r.listing.at(6).contains(QStringLiteral("%1 FD").arg(bne, 2, 16, QLatin1Char('0')).toUpper()));
        // Forward reference: JMP FAR, FAR after 5 data bytes at 010A -> 010F.
        QVERIFY(r.listing.at(7).contains(QStringLiteral("%1 0F 01").arg(jmp, 2, 16, QLatin1Char('0')).toUpper()));
        // Comment lines carry no address.
        QCOMPARE(r.listing.at(0).mid(7, 4), QStringLiteral("    "));

        // The Intel HEX end record: no data bytes, address 0000, type 01, check sum FF.
        QCOMPARE(r.hexRecords.last(), QStringLiteral(":00000001FF"));
        QCOMPARE(r.hexRecords.size(), 2);   // 0100-010F in one record, then the end
        const QString first = r.hexRecords.first();
        // After the colon come the byte count 10 (16 in decimal), the address 0100 and the type 00
        // for data. That header is nine characters long, so the data starts at index 9, and its
        // first eight digits are the LDA and STA instructions.
        QCOMPARE(first.left(9), QStringLiteral(":10010000"));
        QCOMPARE(first.mid(9, 8),
            QStringLiteral("%1%2%3%4").arg(ldaImm, 2, 16, QLatin1Char('0')).arg(5, 2, 16, QLatin1Char('0'))
                .arg(staZp, 2, 16, QLatin1Char('0')).arg(0x20, 2, 16, QLatin1Char('0')).toUpper());
        // Check sums add up to zero.
        for (const QString& rec : r.hexRecords) {
            int sum = 0;
            // Starts after the colon and takes two digits at a time, the check sum included. For
            // the end record, 00+00+00+01+FF is $100, whose low byte is 0.
            for (int i = 1; i + 1 < rec.size(); i += 2)
                sum += rec.mid(i, 2).toInt(nullptr, 16);
            QCOMPARE(sum & 0xFF, 0);
            QCOMPARE(rec, rec.toUpper());
        }
    }

    void errorLinesFollowTheirSourceLine()
    {
        const InstructionTable t = demoTable(QStringLiteral("Tasm01.tab"));
        const QStringList src = {"  .ORG $200", "  FOO $10", "  LDA NOWHERE", "  BNE FARAWAY",
            "  .BLOCK 200", "FARAWAY NOP", "DUP NOP", "DUP NOP", "  PHX", "  .END"};
        const Result r = assemble(src, t);
        QCOMPARE(r.errors, 5);
        QCOMPARE(r.listing.last(), QStringLiteral("tasm: Number of errors = 5"));
        // The last line reads "Number of errors" in columns 7-22.
        QCOMPARE(r.listing.last().mid(6, 16), QStringLiteral("Number of errors"));
        // Finds the listing line of a source line by its four-digit number and three blanks, and
        // returns the line straight after it. Error lines begin with "tasm:", so they never match
        // as a source line. When nothing matches, the empty string makes the caller's startsWith()
        // fail.
        auto errorAfter = [&](const QString& number) {
            for (int i = 0; i + 1 < r.listing.size(); ++i)
                if (r.listing.at(i).startsWith(number + QStringLiteral("   ")))
                    return r.listing.at(i + 1);
            return QString();
        };
        QVERIFY(errorAfter(QStringLiteral("0002")).startsWith(QStringLiteral("tasm: Line 0002: unrecognized instruction")));
        QVERIFY(errorAfter(QStringLiteral("0003")).startsWith(QStringLiteral("tasm: Line 0003: label not found")));
        QVERIFY(errorAfter(QStringLiteral("0004")).startsWith(QStringLiteral("tasm: Line 0004: branch out of range")));
        QVERIFY(errorAfter(QStringLiteral("0008")).startsWith(QStringLiteral("tasm: Line 0008: label defined twice")));
        QVERIFY(errorAfter(QStringLiteral("0009")).startsWith(QStringLiteral("tasm: Line 0009: unrecognized instruction")));
        // Addresses stay in step after the errors: FARAWAY at 0200 + 3 + 2 + 200.
        QVERIFY(!r.listing.filter(QRegularExpression(QStringLiteral("^0006   02CD  "))).isEmpty());
    }

    // Hostile expressions end as error lines, never as a crash or a silent
    // wrong value: the arithmetic wraps at 32 bits, the one undefined
    // quotient and a division by zero are errors, and so are nestings past
    // the cap and values that do not fit the data word.
    void hostileExpressions_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("error");   // empty: none
        QTest::addColumn<QString>("bytes");   // the line's bytes in the listing
        // 20000 levels are far past the cap, so an evaluator recursing once per level without a
        // limit could exhaust the stack. The row with 200 levels below shows that ordinary nesting
        // still works.
        const QString deep = QStringLiteral("(").repeated(20000) + QLatin1Char('1') + QStringLiteral(")").repeated(20000);
        // The dividend is -2147483648, the lowest 32-bit value; divided by -1 it would be
        // 2147483648, which does not fit.
        QTest::newRow("minimum by minus one") << "  .WORD (-2147483647-1)/-1" << "division overflow" << "";
        QTest::newRow("division by zero") << "  .WORD 5/(3-3)" << "division by zero" << "";
        QTest::newRow("deep parentheses") << QStringLiteral("  .WORD ") + deep << "expression nested too deeply" << "";
        QTest::newRow("deep negation") << QStringLiteral("  .BYTE ") + QStringLiteral("-").repeated(20000) + "1"
                                       << "expression nested too deeply" << "";
        // BIG is 2147483647, defined by checkLine. BIG+1 wraps to -2147483648, and 65535*65535 in
        // the next row wraps to -131071; neither fits a word.
        QTest::newRow("sum past the top") << "  .WORD BIG+1" << "value out of word range" << "";
        QTest::newRow("product past the top") << "  .WORD 65535*65535" << "value out of word range" << "";
        // BIG+BIG wraps to -2, and adding 3 gives 1, a valid word, listed low byte first as 01 00.
        QTest::newRow("wraps to a word") << "  .WORD BIG+BIG+3" << "" << "01 00";
        QTest::newRow("nesting within the cap") << QStringLiteral("  .WORD ") + QStringLiteral("(").repeated(200) + "$1234"
                + QStringLiteral(")").repeated(200) << "" << "34 12";
        QTest::newRow("block past the top") << "  .BLOCK 2147483647" << "block out of range" << "";
        QTest::newRow("branch to the minimum") << "  BNE -2147483647-1" << "branch out of range" << "";
    }

    void hostileExpressions()
    {
        QFETCH(QString, line);
        QFETCH(QString, error);
        QFETCH(QString, bytes);
        checkLine(line, error, bytes);
    }

    // An operand at each end of its field: a byte (immediate, zero page,
    // relative), an address, a data byte and word, each one over and one
    // under; a value of 256 or more is never a zero-page byte, whether known
    // at the instruction or defined after it.
    void operandBoundaries_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("mode");    // the opcode's mode ("" for none: data)
        QTest::addColumn<QString>("operand"); // the bytes after the opcode
        QTest::addColumn<QString>("error");   // empty: none
        // A byte operand may be signed or unsigned, so -128 to 255 is accepted: -128 is stored as
        // 80, and 255 as FF.
        QTest::newRow("immediate 255") << "  LDA #255" << "Immediate" << "FF" << "";
        QTest::newRow("immediate 256") << "  LDA #256" << "Immediate" << "" << "value out of byte range";
        QTest::newRow("immediate -128") << "  LDA #-128" << "Immediate" << "80" << "";
        QTest::newRow("immediate -129") << "  LDA #-129" << "Immediate" << "" << "value out of byte range";
        QTest::newRow("zero page 0") << "  LDA 0" << "ZeroPage" << "00" << "";
        QTest::newRow("zero page 255") << "  LDA 255" << "ZeroPage" << "FF" << "";
        QTest::newRow("256 is an address") << "  LDA 256" << "Absolute" << "00 01" << "";
        QTest::newRow("256 indexed is an address") << "  LDA 256,X" << "AbsoluteX" << "00 01" << "";
        QTest::newRow("255 indexed is zero page") << "  LDA 255,X" << "ZeroPageX" << "FF" << "";
        // The value is not yet known when the assembler first meets this line, so it must not
        // settle on the two-byte zero-page form: 256 needs the three-byte absolute one.
        QTest::newRow("256 defined after the instruction") << "  LDA LATER256" << "Absolute" << "00 01" << "";
        QTest::newRow("address 65535") << "  LDA 65535" << "Absolute" << "FF FF" << "";
        QTest::newRow("address 65536") << "  LDA 65536" << "Absolute" << "" << "address out of range";
        // The instruction is at $0300 and two bytes long, so the offset counts from $0302. The
        // reach is -128 (80) to +127 (7F), and the rows try both ends and one step past each.
        QTest::newRow("branch back 128") << "  BNE $0302-128" << "Relative" << "80" << "";
        QTest::newRow("branch back 129") << "  BNE $0302-129" << "Relative" << "" << "branch out of range";
        QTest::newRow("branch on 127") << "  BNE $0302+127" << "Relative" << "7F" << "";
        QTest::newRow("branch on 128") << "  BNE $0302+128" << "Relative" << "" << "branch out of range";
        QTest::newRow("data byte 255") << "  .BYTE 255" << "" << "FF" << "";
        QTest::newRow("data byte 256") << "  .BYTE 256" << "" << "" << "value out of byte range";
        QTest::newRow("data word 65535") << "  .WORD 65535" << "" << "FF FF" << "";
        QTest::newRow("data word 65536") << "  .WORD 65536" << "" << "" << "value out of word range";
    }

    void operandBoundaries()
    {
        QFETCH(QString, line);
        QFETCH(QString, mode);
        QFETCH(QString, operand);
        QFETCH(QString, error);
        QString bytes = operand;
        // Rows for instructions give only the operand bytes, so the opcode is put in front here;
        // data rows have no opcode and use the operand as it stands. In rows that expect an error
        // the bytes are not compared, but the table must still have the opcode.
        if (!mode.isEmpty()) {
            const InstructionTable t = demoTable(QStringLiteral("Tasm01.tab"));
            const QString mnemonic = line.trimmed().section(QLatin1Char(' '), 0, 0);
            const QHash<QString, Mode> modes = {{QStringLiteral("Immediate"), Mode::Immediate},
                {QStringLiteral("ZeroPage"), Mode::ZeroPage}, {QStringLiteral("ZeroPageX"), Mode::ZeroPageX},
                {QStringLiteral("Absolute"), Mode::Absolute}, {QStringLiteral("AbsoluteX"), Mode::AbsoluteX},
                {QStringLiteral("Relative"), Mode::Relative}};
            // QHash::value() returns a default Mode for an unknown key, so a misspelt mode in a
            // row would otherwise look up the wrong opcode.
            QVERIFY2(modes.contains(mode), qPrintable(mode));
            const std::optional<quint8> op = t.opcode(mnemonic, modes.value(mode));
            QVERIFY(op);
            bytes = QStringLiteral("%1").arg(*op, 2, 16, QLatin1Char('0')).toUpper()
                + (operand.isEmpty() ? QString() : QLatin1Char(' ') + operand);
        }
        // A failed check inside checkLine returns from checkLine only, so this call stays last:
        // code after it would still run on a failed row.
        checkLine(line, error, bytes);
    }

private:
    // Line 3 of a program at $300 (after BIG, the largest value), with
    // LATER256 (256) defined after it: its bytes in the listing, or the one
    // error it makes.
    void checkLine(const QString& line, const QString& error, const QString& bytes)
    {
        // Kept outside the slots sections because Qt Test runs private slots as tests; this helper
        // takes arguments and is called by the two data-driven tests.
        const InstructionTable t = demoTable(QStringLiteral("Tasm01.tab"));
        const Result r = assemble({QStringLiteral("BIG .EQU 2147483647"), QStringLiteral("  .ORG $300"), line,
                                      QStringLiteral("LATER256 .EQU 256"), QStringLiteral("  .END")}, t);
        // Exactly one error is expected, so a bad operand must not set off further errors on the
        // same line or the ones after it.
        QCOMPARE(r.errors, error.isEmpty() ? 0 : 1);
        QCOMPARE(r.listing.last(), QStringLiteral("tasm: Number of errors = %1").arg(r.errors));
        int at = 0;
        while (at < r.listing.size() && !r.listing.at(at).startsWith(QStringLiteral("0003   ")))
            ++at;
        // If the search ran off the end, this stops the test before at() is called with an index
        // outside the listing.
        QVERIFY(at + 1 < r.listing.size());
        if (error.isEmpty()) {
            // Index 7 holds the four address digits, then two blanks, then the bytes. For "01 00"
            // that is 4 + 2 + 5 characters, compared with "0300  01 00".
            QVERIFY2(r.listing.at(at).mid(7, 4 + 2 + bytes.size()) == QStringLiteral("0300  ") + bytes,
                qPrintable(r.listing.at(at).left(40)));
        } else {
            QVERIFY2(r.listing.at(at + 1).startsWith(QStringLiteral("tasm: Line 0003: ") + error),
                qPrintable(r.listing.at(at + 1).left(80)));
        }
    }

private slots:

    void programWritesObjAndListInTheProjectFolder()
    {
        // The program, its table and the source share one temporary folder, which is also the
        // working directory, so the outputs are looked for there and are removed with it.
        QTemporaryDir dir;
        const QString bin = korvan::test::programFolder() + QStringLiteral("/tasm");
        QVERIFY(QFile::exists(bin));
        QVERIFY(QFile::copy(bin, dir.filePath(QStringLiteral("TASM.EXE"))));
        QVERIFY(QFile::copy(korvan::test::demoFolder() + QStringLiteral("/Tasm02.tab"),
            dir.filePath(QStringLiteral("Tasm02.tab"))));
        QVERIFY(korvan::writeTextLines(dir.filePath(QStringLiteral("TEMP.ASM")), kProgram));
        QProcess p;
        p.setWorkingDirectory(dir.path());
        // The IDE passes the parameters as one text with blanks around the name.
        p.start(dir.filePath(QStringLiteral("TASM.EXE")), {QStringLiteral("-02  TEMP.ASM ")});
        // A false result means the program did not finish within the bound, and the exit code
        // would then mean nothing.
        QVERIFY(p.waitForFinished(korvan::test::kHangBoundMs));
        QCOMPARE(p.exitCode(), 0);
        QStringList lst, obj;
        QVERIFY(korvan::readTextLines(dir.filePath(QStringLiteral("TEMP.LST")), lst));
        QVERIFY(korvan::readTextLines(dir.filePath(QStringLiteral("TEMP.OBJ")), obj));
        QCOMPARE(lst.last(), QStringLiteral("tasm: Number of errors = 0"));
        QCOMPARE(obj.last(), QStringLiteral(":00000001FF"));
        QByteArray raw;
        // Read again as raw bytes, since the line ends, which must be CR LF, cannot be checked in
        // the list of lines.
        QVERIFY(korvan::readFileBytes(dir.filePath(QStringLiteral("TEMP.OBJ")), raw));
        QVERIFY(raw.endsWith("\r\n"));
        // A reader other than the assembler's own code checks the file; it returns an empty text
        // when it agrees, otherwise the text shown on failure.
        const QString outside = korvan::test::outsideReaderDisagrees(dir.filePath(QStringLiteral("TEMP.OBJ")));
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
        // A missing table is an error of the program, not a crash.
        QProcess q;
        q.setWorkingDirectory(dir.path());
        // Only Tasm02.tab was copied, so -01 asks for a table that is not in the folder. The
        // parameters come as two arguments this time, the other form the program has to take.
        q.start(dir.filePath(QStringLiteral("TASM.EXE")), {QStringLiteral("-01"), QStringLiteral("TEMP.ASM")});
        QVERIFY(q.waitForFinished(korvan::test::kHangBoundMs));
        QCOMPARE(q.exitCode(), 2);
    }
};

// The class has Q_OBJECT in a .cpp file, so its moc file is included after it; without that the
// test slots' meta-object would be undefined at link time.
KORVAN_TEST_MAIN(TasmTest)
#include "test_tasm.moc"
