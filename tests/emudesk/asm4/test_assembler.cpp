// The 4-bit assembler: work lines, encodings, listings, errors and work files.
#include "emudesk/asm4/assembler4.h"
#include "support/testmain.h"
#include "support/writelimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace emudesk::asm4;

namespace {

// Assembles in memory, with no file paths involved. The defaults, chip type 8 and an empty flag,
// make unused words C000, which the expected code tables below rely on.
Asm4Result assemble(const QStringList& source, int chiptype = 8, const QString& flag83ff = QString())
{
    Asm4Input input;
    input.marlo4bitlistbox = source;
    input.chiptype = chiptype;
    input.flag83fftext = flag83ff;
    return assembleSource(input);
}

// One statement at $10 between an origin and the end.
Asm4Result assembleAt10(const QString& statement)
{
    return assemble({QStringLiteral(".ORG $10"), statement, QStringLiteral(".END")});
}

// Opens without text mode, so CR LF pairs arrive unchanged. A file that can't be opened gives
// "<missing>" instead of an empty array, which lets a comparison with QByteArray() prove that a
// file exists and is empty.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Looks at each line feed and the byte before it. "A\r\nB\n" fails at the last byte, and a line
// feed at index 0 fails without reading index -1. Empty input passes, and a lone carriage return
// is not looked for.
bool onlyCrlfLineEnds(const QByteArray& bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (bytes.at(i) == '\n' && (i == 0 || bytes.at(i - 1) != '\r'))
            return false;
    return true;
}

} // namespace

// Covers sources that assemble, plus one over-long line. Qt Test runs a slot named x once for each
// row that x_data adds, so each such pair must keep matching names, and the column names must
// match the QFETCH variables.
class Asm4ListingTest : public QObject {
    Q_OBJECT
private slots:
    void fiveLineExampleGivesListingAndCodeTable()
    {
        const Asm4Result r = assemble({QStringLiteral(".ORG $10"), QStringLiteral("START: LDA $20"),
                                       QStringLiteral("ADD #$3,$12,M"), QStringLiteral("JMP START"),
                                       QStringLiteral(".END")});
        QVERIFY(r.succeeded());
        QCOMPARE(r.errorCount, 0);
        const QStringList& l = r.listingLines;
        // Five work lines, the table heading and a blank line, the table rows, then a blank line
        // and the total. This layout fixes the indexes used below: table row n stands at 7 + n.
        QCOMPARE(l.size(), 5 + 2 + kCodeTableRows + 2);
        QCOMPARE(l.at(0), QStringLiteral("00001 .---- ---- -- ---- ---- ---- |.ORG $10"));
        // The columns after the address are the word's parts: top digit 8, two mode bits 01, no
        // constant, address $020. Together they are 1000 01 0000100000, or 0x8420, the first word
        // of the @0010 row below.
        QCOMPARE(l.at(1), QStringLiteral("00002 $0010    8 01 ---- $020 ---- |START: LDA $20"));
        // With a constant, the low ten bits split into four for the constant and six for the
        // address: 0001 10 0011 010010 is 0x18D2. That is why this form reaches only $3F while the
        // plain form reaches $3FF.
        QCOMPARE(l.at(2), QStringLiteral("00003 $0011    1 10 #$03 $012 ---- |ADD #$3,$12,M"));
        // The looked-up address replaces the name; the names digit stays.
        QCOMPARE(l.at(3), QStringLiteral("10004 $0012    C -- ---- $010 ---- |JMP START"));
        QCOMPARE(l.at(4), QStringLiteral("00005 .---- ---- -- ---- ---- ---- |.END"));
        QCOMPARE(l.at(5), QStringLiteral("****** ROM code table   ******"));
        QCOMPARE(l.at(6), QString());
        QCOMPARE(l.at(7), QStringLiteral("@0000  C000  C000  C000  C000  C000  C000  C000  C000"));
        // A row holds eight words, so row 2 starts at $10 and stands at index 7 + 2. The three
        // statements fill $10 to $12, and the rest of the row keeps the fill word.
        QCOMPARE(l.at(9), QStringLiteral("@0010  8420  18D2  C010  C000  C000  C000  C000  C000"));
        QCOMPARE(l.at(7 + kCodeTableRows - 1), QStringLiteral("@1FF8  C000  C000  C000  C000  C000  C000  C000  C000"));
        QCOMPARE(l.at(l.size() - 2), QString());
        QCOMPARE(l.last(), QStringLiteral("****** Total error= 0     ******"));
        QVERIFY(listingSucceeded(l));
        QVERIFY(r.listing.endsWith("****** Total error= 0     ******\r\n"));
        QVERIFY(onlyCrlfLineEnds(r.listing));
        QCOMPARE(r.codeTable.size(), kCodeTableRows);
        QCOMPARE(r.codeTable.at(2), l.at(9));
        // The work file carries the same table after its work lines.
        QVERIFY(r.workFile.startsWith("00001 .---- ---- -- ---- ---- ---- |.ORG $10\r\n00002 $0010"));
        // The work file keeps the name START where the listing shows $010, so the two texts differ
        // in lines that use names. From the table heading on they must be identical, which the
        // next check compares byte for byte.
        QVERIFY(r.workFile.contains("10004 $0012    C -- ---- START ---- |JMP START\r\n"));
        QVERIFY(r.workFile.endsWith(r.listing.mid(r.listing.indexOf("****** ROM code table"))));
        // Every listing line knows its source line.
        QCOMPARE(r.listingSourceLines.mid(0, 5), QList<int>({1, 2, 3, 4, 5}));
    }

    // Each row is one statement and the word expected at $10. The rows cover each operand form,
    // number notation, spacing, comments and labels, so a change in how a line is split shows up
    // here even when the bit layout is untouched.
    void encodings_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("word");
        QTest::newRow("LDA $20") << "LDA $20" << 0x8420;
        QTest::newRow("STX $20") << "STX $20" << 0x8C20;
        QTest::newRow("CMP $20") << "CMP $20" << 0x7420;
        QTest::newRow("TST $20") << "TST $20" << 0x7C20;
        // CMP and TST share top digit 7 and differ in the mode bits. With a constant CMP has 00
        // and TST has 10: 0x7000 + (5 << 6) + 0x12 = 0x7152, and TST adds 0x800 to give 0x7952.
        QTest::newRow("CMP #$5,$12") << "CMP #$5,$12" << 0x7152;
        QTest::newRow("TST #$5,$12") << "TST #$5,$12" << 0x7952;
        // The blank between # and 5 must be closed up before the operands are split, or the 5
        // would count as a field of its own. The word is 0x7000 + 0x140 + 0x10.
        QTest::newRow("CMP # 5, $10 (joined)") << "CMP # 5, $10" << 0x7150;
        QTest::newRow("ADD $12,A") << "ADD $12, A" << 0x1412;
        QTest::newRow("ADD $12,M") << "ADD $12,M" << 0x1C12;
        QTest::newRow("ADD #$3,$12,M") << "ADD #$3,$12,M" << 0x18D2;
        QTest::newRow("RLC $12,A") << "RLC $12,A" << 0x9012;
        QTest::newRow("RRC $12,A") << "RRC $12,A" << 0x9412;
        QTest::newRow("XOR $3FF,M") << "XOR $3FF,M" << 0x5FFF;
        // Lower case is accepted for the mnemonic, the hex digits and the destination. Both low
        // fields are full here, 1111 and 111111, so the word ends in 3FF while the mode bits stay
        // 00.
        QTest::newRow("SUB #$F,$3F,A") << "sub #$f,$3f,a" << 0x33FF;
        // Decimal 20 needs five bits and the constant field has four. It is added, not masked: 20
        // << 6 is 0x500, so 0x1000 + 0x500 + 1 = 0x1501 and the carry lands in the mode bits.
        QTest::newRow("ADD #20 adds into the field") << "ADD #20,$1,A" << 0x1501;
        QTest::newRow("JMP $123") << "JMP $123" << 0xC123;
        QTest::newRow("CAL $123") << "CAL $123" << 0xF123;
        // A jump stores the low 12 bits of its address, so $1FFE becomes FFE behind the C. The bit
        // for $1000 does not appear in the word.
        QTest::newRow("JMP $1FFE") << "JMP $1FFE" << 0xCFFE;
        // "$#" marks a decimal address: 32 is $20, so the word equals that of LDA $20.
        QTest::newRow("LDA decimal $#32") << "LDA $#32" << 0x8420;
        // A semicolon starts a comment even with no blank before it, so X is not read as an
        // operand.
        QTest::newRow("LDA $10;X") << "LDA $10;X" << 0x8410;
        QTest::newRow("tabs and comment") << "\tLDA\t$20\t; load" << 0x8420;
        // NOP has the same word as STX $1: top digit 8, mode bits 11, address 1. Listings
        // therefore show it as "8 11 ---- $001".
        QTest::newRow("NOP") << "NOP" << 0x8C01;
        QTest::newRow("RTS") << "RTS" << 0x8000;
        QTest::newRow("RET") << "RET" << 0xBFFF;
        QTest::newRow("RTI") << "RTI" << 0xBFFF;
        QTest::newRow("CLC") << "CLC" << 0xFFFF;
        QTest::newRow("SEC") << "SEC" << 0xEFFF;
        QTest::newRow("SDP") << "SDP" << 0xDFFF;
        QTest::newRow("CDP") << "CDP" << 0xCFFF;
        QTest::newRow("label and NOP") << "HERE: NOP" << 0x8C01;
        // The blank before the colon must not make HERE a label without a colon. The label is the
        // statement's own address, $10, so the jump encodes as C010.
        QTest::newRow("label, blank colon, jump to itself") << "HERE : JMP HERE" << 0xC010;
        QTest::newRow("labelled ALU with constant") << "L: ADD #$3,$12,M" << 0x18D2;
        QTest::newRow("labelled constant form") << "L: CMP #$5,$12" << 0x7152;
        QTest::newRow("labelled jump to a name") << "L: JPZ L" << 0xE010;
    }

    void encodings()
    {
        QFETCH(QString, statement);
        QFETCH(int, word);
        const Asm4Result r = assembleAt10(statement);
        // The whole listing is the failure message, because the assembler's own error line tells
        // more than a wrong word would.
        QVERIFY2(r.succeeded(), qPrintable(r.listingLines.join(QLatin1Char('\n'))));
        QCOMPARE(int(r.image.at(0x10)), word);
    }

    // Checks in one image that names are resolved across the source, including labels used before
    // they are defined, and that words land at the right addresses. The last source line would be
    // an error if it were read, so success also shows that reading stops at .END.
    void namesAndWordsAcrossTheImage()
    {
        const Asm4Result r = assemble({
            QStringLiteral("NOP"),                     // no origin: lands at 1
            QStringLiteral(".EQ TEN #10"), QStringLiteral(".EQ HEX #$12"), QStringLiteral(".EQ ADR $23"),
            QStringLiteral(".ORG $10"), QStringLiteral(".DW $1234, $5678"),
            QStringLiteral("JMP FAR"), QStringLiteral("LDA HIGH"), QStringLiteral("CMP TEN,ADR"),
            QStringLiteral("ADD HEX,$1,M"),
            QStringLiteral(".ORG $1010"), QStringLiteral("HIGH:"), QStringLiteral(".ORG $1234"),
            QStringLiteral("FAR: NOP"), QStringLiteral(".END"), QStringLiteral("garbage after the end"),
        });
        QVERIFY2(r.succeeded(), qPrintable(r.listingLines.join(QLatin1Char('\n'))));
        QCOMPARE(int(r.image.at(1)), 0x8C01);
        QCOMPARE(int(r.image.at(0x10)), 0x1234);
        QCOMPARE(int(r.image.at(0x11)), 0x5678);
        QCOMPARE(int(r.image.at(0x12)), 0xC234);   // the label's low 12 bits
        // HIGH is $1010, beyond the ten address bits of LDA. It is first cut to 12 bits, $010, and
        // that passes the $400 limit: 0x8400 + 0x010 = 0x8410. The listing still shows the full
        // $1010.
        QCOMPARE(int(r.image.at(0x13)), 0x8410);   // $1010 cut to $010 passes
        // TEN is 10, so the word is 0x7000 + (10 << 6) + 0x23 = 0x72A3. If #10 were read as hex,
        // the constant would be 16 and the word 0x7423.
        QCOMPARE(int(r.image.at(0x14)), 0x72A3);   // constant 10 from #10 (decimal)
        // A constant from .EQ may exceed four bits: 0x12 << 6 is 0x480, and 0x1800 + 0x480 + 1 =
        // 0x1C81. Written directly as #$12 in an ALU statement, the same value is refused in pass
        // 1.
        QCOMPARE(int(r.image.at(0x15)), 0x1C81);   // constant $12 adds into the field
        QCOMPARE(int(r.image.at(0x1234)), 0x8C01);
        // With no origin the NOP went to 1, and the next origin is $10, so address 2 was never
        // written and must hold the fill word.
        QCOMPARE(int(r.image.at(2)), 0xC000);
        // Score 3 writes the constant and clears the names digit; score 7 keeps it.
        QVERIFY(r.listingLines.contains(QStringLiteral("20009 $0014    7 00 #$0A $023 ---- |CMP TEN,ADR")));
        QVERIFY(r.listingLines.contains(QStringLiteral("00010 $0015    1 10 #$12 $001 ---- |ADD HEX,$1,M")));
        QVERIFY(r.listingLines.contains(QStringLiteral("10008 $0013    8 01 ---- $1010 ---- |LDA HIGH")));
    }

    // Rows 40 and 41 stand on the two sides of the chip type limit. A chip type above it gives
    // 83FF even with the flag "false". Below it the flag decides, and only the exact lower-case
    // "true" counts, as the "TRUE" row shows.
    void fillWordFollowsChipTypeAndFlag_data()
    {
        QTest::addColumn<int>("chiptype");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<int>("fill");
        QTest::newRow("type 41") << 41 << QString() << 0x83FF;
        QTest::newRow("type 77") << 77 << QStringLiteral("false") << 0x83FF;
        QTest::newRow("type 40, flag false") << 40 << QStringLiteral("false") << 0xC000;
        QTest::newRow("type 8, flag true") << 8 << QStringLiteral("true") << 0x83FF;
        QTest::newRow("type 8, flag TRUE") << 8 << QStringLiteral("TRUE") << 0xC000;
    }

    void fillWordFollowsChipTypeAndFlag()
    {
        QFETCH(int, chiptype);
        QFETCH(QString, flag);
        QFETCH(int, fill);
        const Asm4Result r = assemble({QStringLiteral("NOP"), QStringLiteral(".END")}, chiptype, flag);
        QVERIFY(r.succeeded());
        const QString text = QString::number(fill, 16).toUpper();
        // One arg() call replaces each %1, so the fill word is expected in all seven unused
        // places. 8C01 stands second because a source without an origin starts at address 1.
        QCOMPARE(r.codeTable.at(0), QStringLiteral("@0000  %1  8C01  %1  %1  %1  %1  %1  %1").arg(text));
        QCOMPARE(fillWordText(chiptype, flag), text);
    }

    void longSourceLinesAreReadWhole()
    {
        // A statement whose work line is longer than 256 characters.
        const QString comment = QStringLiteral("; ") + QString(240, QLatin1Char('x'));
        const Asm4Result r = assembleAt10(QStringLiteral("LDA $20 ") + comment);
        QVERIFY(r.succeeded());
        QCOMPARE(r.listingLines.at(1), QStringLiteral("00002 $0010    8 01 ---- $020 ---- |LDA $20 ") + comment);
        // Past 256 characters the line is an error, reported and kept whole.
        const QString longComment = QStringLiteral(";") + QString(3000, QLatin1Char('y'));
        const Asm4Result t = assembleAt10(QStringLiteral("NOP ") + longComment);
        QCOMPARE(t.status, Asm4Status::Pass1Errors);
        // The error line repeats the statement without its comment and comes before the work line.
        // The work line at the next index still carries the full source text, so nothing is lost
        // in the listing.
        QCOMPARE(t.listingLines.at(1), QStringLiteral("  1   ******  line length over 256 chars  ******NOP "));
        QCOMPARE(t.listingLines.at(2), QStringLiteral("00002 $0010    8 11 ---- $001 ---- |NOP ") + longComment);
    }
};

// Covers what pass 1 and pass 2 refuse. Pass 1 looks at one statement at a time, at operand syntax
// and at ranges of written numbers. Pass 2 looks up names, so undefined or duplicate labels and
// ranges of label addresses can only fail there. The texts are compared exactly, blanks included.
class Asm4ErrorTest : public QObject {
    Q_OBJECT
private slots:
    void passOneFailureWithoutEnd()
    {
        const Asm4Result r = assemble({QStringLiteral("FOO $10")});
        QCOMPARE(r.status, Asm4Status::Pass1Errors);
        QCOMPARE(r.errorCount, 2);
        // An error line starts with its running number and ends with the statement's fields,
        // upper-cased and each followed by a blank. That is where the blank after "FOO $10" comes
        // from. The missing .END has no statement to repeat.
        QCOMPARE(r.listingLines,
                 QStringList({QStringLiteral("  1   ****** pass1 error  unused instruction    ******FOO $10 "),
                              QStringLiteral("00001 $0001 -- ---- ---- ---- ---- |FOO $10"),
                              QStringLiteral("  2   ****** pass1 error .END missed    ******"), QString(), QString(),
                              QString(), QStringLiteral("   ****** pass1 total   2 errors    ******")}));
        // The listing is the work file, which ends without a line end.
        QCOMPARE(r.listing, r.workFile);
        QVERIFY(r.listing.endsWith("errors    ******"));
        QVERIFY(!listingSucceeded(r.listingLines));
        QCOMPARE(r.diagnostics.size(), 2);
        // The first diagnostic points to the error line at index 0, which stands before its work
        // line. The second points to index 2, after the only work line.
        QCOMPARE(r.diagnostics.at(0).sourceLine, 1);
        QCOMPARE(r.diagnostics.at(0).listingLine, 0);
        QCOMPARE(r.diagnostics.at(1).listingLine, 2);
    }

    // Errors depend on the number of fields as well as on the mnemonic, so the rows vary both.
    // Commas separate fields in the source but show as blanks in the error line, and a label
    // counts as a field.
    void passOneErrors_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("errorLine");   // the first line of the listing after the .ORG line
        const auto row = [](const char* name, const char* statement, const char* error) {
            QTest::newRow(name) << QString::fromLatin1(statement) << QString::fromLatin1(error);
        };
        row("ALU without destination", "ADD $12",
            "  1   ****** pass1 error  address or destination missed    ******ADD $12 ");
        row("ALU constant form address $40", "ADD #$3,$40,M",
            "  1           ****** pass1 error address over range    ******ADD #$3 $40 M ");
        row("jump past $1FFE", "JMP $1FFF", "  1   ****** pass1 error address over range    ******JMP $1FFF ");
        row("memory address $400", "lda $400", "  1   ****** pass1 error address over range    ******LDA $400 ");
        // The number of digits is checked here, not the value: $0020 is within range but has four
        // digits, and a labelled number may have three.
        row("labelled oversize", "L: LDA $0020",
            "  1   ****** pass1 error  address oversize    ******L: LDA $0020 ");
        row("labelled range", "L: LDA $400",
            "  1           ****** pass1 error  address over range    ******L: LDA $400 ");
        row("labelled ALU with one operand", "L: ADD $12",
            "  1   ****** pass1 error  address or destination missed    ******L: ADD $12 ");
        row("constant with $", "CMP $5,$10",
            "  1   ****** pass1 error 1st  operand syntax error $-->#  ******CMP $5 $10 ");
        // A hex constant may have one digit, so #$F passes and #$12 is refused. The limit applies
        // to the written form, as decimal #20 is accepted in the encodings test.
        row("constant too long", "TST #$12,$10", "  1   ****** pass1 error 1st  operand oversize    ******TST #$12 $10 ");
        row("constant form address $40", "CMP #1,$40", "  1   ****** pass1 error address over range    ******CMP #1 $40 ");
        row("ALU constant too long", "ADD #$12,$1,A",
            "  1   ****** pass1 error 1st operand oversize    ******ADD #$12 $1 A ");
        row("bad destination", "ADD $12,X", "  1   ****** pass1 error 2nd  operand syntax error ******ADD $12 X ");
        row("two mnemonics", "LDA JMP $10", "  1   ****** pass1 error double instructions    ******LDA JMP $10 ");
        row("four fields, jump", "JMP $10,$20,$30", "  1   ****** pass1 error  syntax error ******JMP $10 $20 $30 ");
        row("unknown mnemonic, three fields", "FOO $1,A", "  1   ****** pass1 error  unused instruction    ******FOO $1 A ");
        row("LDA with destination", "LDA $1,A", "  1   ****** pass1 error  unused instruction    ******LDA $1 A ");
        row("five fields, no ALU", "L: LDA $1,$2,A",
            "  1   ****** pass1 error  unused instruction or Syntax error    ******L: LDA $1 $2 A ");
        row("six fields", "L: ADD #1,$2,A,X",
            "  1   ****** pass1 error  unused instruction or Syntax error    ******L: ADD #1 $2 A X ");
        row("label without colon", "START LDA $20", "  1   ****** pass1 error Label  : missed    ******START LDA $20 ");
        row("lone word", "START", "  1   ****** pass1 error Label  : missed    ******START ");
        row(".ORG without $", ".ORG 10", "  1   ****** pass1 error .ORG   syntax error  ******.ORG 10 ");
        // The image ends at $1FFF, so $2000 is the first address outside it.
        row(".ORG outside the image", ".ORG $2000", "  1   ****** pass1 error .ORG  address over range  ******.ORG $2000 ");
        // The counter stands at $10 after the first line, so an origin of $8 would go back over
        // addresses already passed.
        row(".ORG back", ".ORG $8", "  1   ****** pass1 error .ORG  address overlaped  ******.ORG $8 ");
        row(".DW alone", ".DW", "  1   ****** pass1 error .DW   syntax error  ******.DW ");
        row(".DW without $", ".DW 12", "  1   ****** pass1 error .DW  $ sign missed  ******.DW 12 ");
        row(".EQ one operand", ".EQ X", "  1   ****** pass1 error .EQ  operand  missed    ******.EQ X ");
        row(".EQ name with $", ".EQ $X 5", "  1   ****** pass1 error .EQ  1st operand with '$'  ******.EQ $X 5 ");
        // The second operand needs digits throughout, so the G after a valid 5 is enough to refuse
        // it.
        row(".EQ letters", ".EQ X 5G", "  1   ****** pass1 error .EQ  2nd operand not digit ******.EQ X 5G ");
        // The name has 41 characters, four runs of A to J and a K, one more than the 40 allowed.
        row(".EQ long name", ".EQ ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJK 1",
            "  1   ****** pass1 error .EQ  operand   >40 chars   ******.EQ ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJK 1 ");
    }

    void passOneErrors()
    {
        QFETCH(QString, statement);
        QFETCH(QString, errorLine);
        // .ORG $10 then a NOP, so that ".ORG $8" goes back.
        const Asm4Result r = assemble({QStringLiteral(".ORG $10"), statement, QStringLiteral(".END")});
        QCOMPARE(r.status, Asm4Status::Pass1Errors);
        QCOMPARE(r.listingLines.at(1), errorLine);
        QVERIFY(r.listingLines.last().startsWith(QStringLiteral("   ****** pass1 total ")));
        QCOMPARE(r.diagnostics.first().sourceLine, 2);
        QCOMPARE(r.diagnostics.first().listingLine, 1);
    }

    // Each operand range of every form at its last value and one past: the
    // last is encoded in full (no bit cut off into a neighbouring field),
    // the next one is an error of its own line, never a value cut to its
    // bits. "@" stands for the operand.
    void operandRangesAtTheirLastValue_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("word");
        QTest::addColumn<QString>("past");
        QTest::addColumn<QString>("errorLine");
        const auto row = [](const char* name, const char* statement, const char* last, int word, const char* past,
                             const char* error) {
            QTest::newRow(name) << QString::fromLatin1(statement) << QString::fromLatin1(last) << word
                                << QString::fromLatin1(past) << QString::fromLatin1(error);
        };
        row("memory form", "LDA @", "$3FF", 0x87FF, "$400",
            "  1   ****** pass1 error address over range    ******LDA $400 ");
        // With a label the same fault gives a different error line, with more blanks before the
        // stars. Labelled and plain forms therefore have separate rows.
        row("memory form, labelled", "L: STX @", "$3FF", 0x8FFF, "$400",
            "  1           ****** pass1 error  address over range    ******L: STX $400 ");
        row("long address", "CAL @", "$1FFE", 0xFFFE, "$1FFF",
            "  1   ****** pass1 error address over range    ******CAL $1FFF ");
        // A labelled number holds three digits at most.
        row("long address, labelled", "L: JPZ @", "$FFF", 0xEFFF, "$1000",
            "  1   ****** pass1 error  address oversize    ******L: JPZ $1000 ");
        row("ALU form", "ADD @,A", "$3FF", 0x17FF, "$400",
            "  1   ****** pass1 error address over range    ******ADD $400 A ");
        row("ALU form, labelled", "L: AND @,M", "$3FF", 0x6FFF, "$400",
            "  1   ****** pass1 error address over range    ******L: AND $400 M ");
        row("rotate form", "RLC @,M", "$3FF", 0x9BFF, "$400",
            "  1   ****** pass1 error address over range    ******RLC $400 M ");
        row("constant form", "TST #$1,@", "$3F", 0x787F, "$40",
            "  1   ****** pass1 error address over range    ******TST #$1 $40 ");
        // The limit applies to the value, not to how it is written: decimal 63 is $3F and passes,
        // 64 is $40 and fails. The word is 0x7000 + (1 << 6) + 0x3F = 0x707F.
        row("constant form, decimal address", "CMP #1,@", "$#63", 0x707F, "$#64",
            "  1   ****** pass1 error address over range    ******CMP #1 $#64 ");
        row("constant form, labelled", "L: STX #$2,@", "$3F", 0x88BF, "$40",
            "  1   ****** pass1 error address over range    ******L: STX #$2 $40 ");
        row("ALU form with a constant", "SUB #$3,@,A", "$3F", 0x30FF, "$40",
            "  1           ****** pass1 error address over range    ******SUB #$3 $40 A ");
        row("ALU form with a constant, labelled", "L: XOR #$3,@,M", "$3F", 0x58FF, "$40",
            "  1           ****** pass1 error address over range    ******L: XOR #$3 $40 M ");
    }

    void operandRangesAtTheirLastValue()
    {
        QFETCH(QString, statement);
        QFETCH(QString, last);
        QFETCH(int, word);
        QFETCH(QString, past);
        QFETCH(QString, errorLine);
        const Asm4Result taken = assembleAt10(QString(statement).replace(QLatin1Char('@'), last));
        QVERIFY2(taken.succeeded(), qPrintable(taken.listingLines.join(QLatin1Char('\n'))));
        // Words are compared as hex text so that a failure prints them in the notation of the
        // table above. Neither side is padded with zeros.
        QCOMPARE(QString::number(taken.image.at(0x10), 16), QString::number(word, 16));
        const Asm4Result refused = assembleAt10(QString(statement).replace(QLatin1Char('@'), past));
        QCOMPARE(refused.status, Asm4Status::Pass1Errors);
        // Exactly one error shows that the refused operand does not cause a second message, and
        // that .END was still found after it.
        QCOMPARE(refused.errorCount, 1);
        QCOMPARE(refused.listingLines.at(1), errorLine);
    }

    // The same ranges for a label, which pass 2 reads: a label at the last
    // address the form holds is encoded in full; one past it is the pass-2
    // range error after the line.
    void labelAddressesAtTheirLastValue_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("word");
        QTest::addColumn<QString>("error");
        QTest::newRow("memory form") << "LDA HERE" << 0x3FF << 0x87FF << "  1   ****** pass2 error address>$400    ******";
        QTest::newRow("ALU form") << "ORI HERE,M" << 0x3FF << 0x4FFF << "  1   ****** pass2 error address>$400    ******";
        QTest::newRow("constant form") << "CMP #$5,HERE" << 0x3F << 0x717F << "  1   ****** pass2 error address>$40    ******";
        // ADC has top digit 0, so the word is (2 << 6) + 0x3F = 0x00BF. The comparison below sees
        // it as "bf" on both sides.
        QTest::newRow("ALU form with a constant") << "ADC #$2,HERE,A" << 0x3F << 0x00BF
                                                  << "  1   ****** pass2 error address>$40    ******";
    }

    void labelAddressesAtTheirLastValue()
    {
        QFETCH(QString, statement);
        QFETCH(int, last);
        QFETCH(int, word);
        QFETCH(QString, error);
        // Builds the same program with HERE at the given address. The label is defined after its
        // use, so its address is not known when pass 1 reads the statement.
        const auto source = [&statement](int at) {
            return QStringList{QStringLiteral(".ORG $10"), statement,
                QStringLiteral(".ORG $") + QString::number(at, 16).toUpper(), QStringLiteral("HERE: NOP"),
                QStringLiteral(".END")};
        };
        const Asm4Result taken = assemble(source(last));
        QVERIFY2(taken.succeeded(), qPrintable(taken.listingLines.join(QLatin1Char('\n'))));
        QCOMPARE(QString::number(taken.image.at(0x10), 16), QString::number(word, 16));
        const Asm4Result refused = assemble(source(last + 1));
        QCOMPARE(refused.status, Asm4Status::Pass2Errors);
        QCOMPARE(refused.errorCount, 1);
        QVERIFY2(refused.listingLines.contains(error), qPrintable(refused.listingLines.join(QLatin1Char('\n'))));
    }

    void statementsWithoutWorkLineKeepOnlyTheirText()
    {
        const Asm4Result r = assemble({QStringLiteral("LDA JMP $10"), QStringLiteral("NOP"), QStringLiteral(".END")});
        QCOMPARE(r.listingLines.at(1), QStringLiteral("LDA JMP $10"));
        // The counter did not move for the refused statement.
        QCOMPARE(r.listingLines.at(2), QStringLiteral("00002 $0001    8 11 ---- $001 ---- |NOP"));
    }

    // An address is checked before anything is stored there. The rows reach the end of the image
    // by an instruction, by a word list that starts inside it and runs over, and by an origin.
    void nothingIsPlacedOutsideTheImage_data()
    {
        QTest::addColumn<QStringList>("source");
        QTest::addColumn<QString>("error");
        QTest::newRow("instruction after $1FFF")
            << QStringList({".ORG $1FFF", "NOP", "NOP", ".END"})
            << "  1   ****** pass1 error address over range    ******NOP ";
        // The list would need $1FFE, $1FFF and $2000. The third word does not fit, and the error
        // names the whole statement.
        QTest::newRow(".DW past the end")
            << QStringList({".ORG $1FFE", ".DW $1,$2,$3", ".END"})
            << "  1   ****** pass1 error address over range    ******.DW $1 $2 $3 ";
        QTest::newRow(".ORG far out")
            << QStringList({".ORG $FFF0", "NOP", ".END"})
            << "  1   ****** pass1 error .ORG  address over range  ******.ORG $FFF0 ";
        // After the NOP at $1FFF the counter is $2000, so an origin of $1FFF counts as going back,
        // not as out of range.
        QTest::newRow(".ORG after the last word")
            << QStringList({".ORG $1FFF", "NOP", ".ORG $1FFF", ".END"})
            << "  1   ****** pass1 error .ORG  address overlaped  ******.ORG $1FFF ";
    }

    void nothingIsPlacedOutsideTheImage()
    {
        QFETCH(QStringList, source);
        QFETCH(QString, error);
        const Asm4Result r = assemble(source);
        QCOMPARE(r.status, Asm4Status::Pass1Errors);
        QVERIFY2(r.listingLines.contains(error), qPrintable(r.listingLines.join(QLatin1Char('\n'))));
        // The image keeps its full size after an error, so callers may index it whatever the
        // status is.
        QCOMPARE(int(r.image.size()), kImageWords);
    }

    void lastWordOfTheImageIsAccepted()
    {
        const Asm4Result r = assemble({QStringLiteral(".ORG $1FFF"), QStringLiteral("NOP"), QStringLiteral(".END")});
        QVERIFY(r.succeeded());
        // The last row starts at $1FF8, so its eighth word is $1FFF, the address of the NOP.
        QCOMPARE(r.codeTable.last(), QStringLiteral("@1FF8  C000  C000  C000  C000  C000  C000  C000  8C01"));
    }

    void passTwoErrors()
    {
        const Asm4Result r = assemble({
            QStringLiteral(".EQ C5 #5"),
            QStringLiteral("LDA NOWHERE"),    // 2
            QStringLiteral("ADD C5,BIG,A"),   // 3: constant form address >= $40
            QStringLiteral("LDA BIG"),        // 4: memory form address >= $400
            QStringLiteral("TWICE:"),         // 5
            QStringLiteral("TWICE:"),         // 6
            QStringLiteral(".ORG $500"),
            QStringLiteral("BIG: NOP"),
            QStringLiteral(".END"),
        });
        QCOMPARE(r.status, Asm4Status::Pass2Errors);
        // The undefined name NOWHERE gives two errors, "not defined" and "duplicated". The two
        // range errors and the label defined twice bring the total to five.
        QCOMPARE(r.errorCount, 5);
        // Lookup errors stand before the line they belong to, range errors after it with a blank
        // line behind them, and the duplicate label after all work lines. BIG is $500, which is
        // too large for both the $40 and the $400 limit.
        const QStringList expected = {
            QStringLiteral("00001 .---- ---- -- ---- ---- ---- |.EQ C5 #5"),
            QStringLiteral("  1   ****** pass2 error  value not defined 5 register or label miss ******"),
            QStringLiteral("  2   ****** pass2 error  value duplicated      ******"),
            QStringLiteral("10002 $0001    8 01 ---- NOWHERE ---- |LDA NOWHERE"),
            QStringLiteral("20003 $0002    1 00 #$05 $500 ---- |ADD C5,BIG,A"),
            QStringLiteral("  3   ****** pass2 error address>$40    ******"),
            QString(),
            QStringLiteral("10004 $0003    8 01 ---- $500 ---- |LDA BIG"),
            QStringLiteral("  4   ****** pass2 error address>$400    ******"),
            QString(),
            QStringLiteral("00005 #---- ---- -- ---- ---- ---- |TWICE:"),
            QStringLiteral("00006 #---- ---- -- ---- ---- ---- |TWICE:"),
            QStringLiteral("00007 .---- ---- -- ---- ---- ---- |.ORG $500"),
            QStringLiteral("00008 $0500    8 11 ---- $001 ---- |BIG: NOP"),
            QStringLiteral("00009 .---- ---- -- ---- ---- ---- |.END"),
            QStringLiteral("TWICE   ****** pass2 error label defined 2 times   ******"),
            QString(), QString(), QString(),
            QStringLiteral("   ****** pass2 total   5 errors    ******"),
        };
        QCOMPARE(r.listingLines, expected);
        QVERIFY(r.listing.endsWith("errors    ******\r\n"));
        // No table is built when a name could not be resolved, so callers must check the status
        // before reading table rows.
        QVERIFY(r.codeTable.isEmpty());
        // The work file has no code table after pass-2 errors.
        QVERIFY(!r.workFile.contains("ROM code table"));
        // Errors lead to their source lines; the duplicate to its second definition.
        QList<int> sources;
        for (const Asm4Diagnostic& d : r.diagnostics) {
            // Each diagnostic's index must lead to its own text. Errors are inserted before and
            // after work lines, so an index taken too early would point to a neighbouring line.
            QCOMPARE(r.listingLines.at(d.listingLine), d.text);
            QCOMPARE(d.pass, 2);
            sources.append(d.sourceLine);
        }
        QCOMPARE(sources, QList<int>({2, 2, 3, 4, 6}));
    }

    // A label used as an address must have one definition. The error comes before the jump, the
    // work line keeps the name L in place of an address, and the label is reported again after the
    // last work line.
    void labelFoundTwiceAsAddress()
    {
        const Asm4Result r = assemble({QStringLiteral("L:"), QStringLiteral("L:"), QStringLiteral("JMP L"),
                                       QStringLiteral(".END")});
        QCOMPARE(r.status, Asm4Status::Pass2Errors);
        QCOMPARE(r.listingLines.at(2), QStringLiteral("  1   ****** pass2 error  label duplicated      ******"));
        QCOMPARE(r.listingLines.at(3), QStringLiteral("10003 $0001    C -- ---- L ---- |JMP L"));
        QCOMPARE(r.listingLines.at(5), QStringLiteral("L   ****** pass2 error label defined 2 times   ******"));
    }

    // The source has 1025 names, one over 1024. Indexes 0 to 1024 are the work lines and 1025 is
    // the missing .END, so the name error is at 1026. With .END added, the same names assemble.
    void tooManyNamesWithoutEnd()
    {
        QStringList source;
        for (int i = 0; i < 1025; ++i)
            source.append(QStringLiteral(".EQ N%1 1").arg(i));
        const Asm4Result r = assemble(source);
        QCOMPARE(r.errorCount, 2);
        QCOMPARE(r.listingLines.at(1026),
                 QStringLiteral("  2   ****** pass1 error lable & Variable total > 1024    ******"));
        source.append(QStringLiteral(".END"));
        QVERIFY(assemble(source).succeeded());
    }
};

// Covers assembly through files in a project folder. The in-memory result for the same input is
// the reference, so these tests check file names, bytes and clean-up and leave the encodings to
// the tests above.
class Asm4WorkFileTest : public QObject {
    Q_OBJECT
private slots:
    void workFilesGoToTheProjectFolder()
    {
        QTemporaryDir project;
        QTemporaryDir elsewhere;
        const QString oldCurrent = QDir::currentPath();
        // The current folder is a second empty one, so a file opened by its bare name would turn
        // up there and fail the last check.
        QVERIFY(QDir::setCurrent(elsewhere.path()));
        Asm4Input input;
        input.marlo4bitlistbox = {QStringLiteral(".ORG $10"), QStringLiteral("START: LDA $20"),
                                  QStringLiteral("JMP START"), QStringLiteral(".END")};
        const Asm4Paths paths = Asm4Paths::inFolder(project.path());
        QCOMPARE(paths.asmworkfilepath, project.filePath(QStringLiteral("a.dat")));
        const Asm4Result r = assemble4bit(input, paths);
        // Put back before the checks, because a failing QVERIFY or QCOMPARE leaves the function at
        // once. Later tests would otherwise run in a folder that has been deleted.
        QDir::setCurrent(oldCurrent);
        QVERIFY(r.succeeded());
        const Asm4Result inMemory = assembleSource(input);
        QCOMPARE(readAll(project.filePath(QStringLiteral("a.dat"))), inMemory.workFile);
        QCOMPARE(readAll(project.filePath(QStringLiteral("TEMP.LIST"))), inMemory.listing);
        QVERIFY(onlyCrlfLineEnds(readAll(project.filePath(QStringLiteral("a.dat")))));
        // TEMP.ASM is created when missing and never written.
        QVERIFY(QFile::exists(project.filePath(QStringLiteral("TEMP.ASM"))));
        QCOMPARE(QFileInfo(project.filePath(QStringLiteral("TEMP.ASM"))).size(), 0);
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files), QStringList());
    }

    // A source long enough that both texts pass through their files in
    // many blocks: the files hold the very bytes the in-memory assembly
    // gives, with and without errors.
    void longSourceGivesTheSameFiles_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<int>("status");
        QTest::newRow("assembled") << QString() << int(Asm4Status::Assembled);
        QTest::newRow("pass 1 errors") << QStringLiteral("LDA $10,$20,$30") << int(Asm4Status::Pass1Errors);
        QTest::newRow("pass 2 errors") << QStringLiteral("JMP NOWHERE") << int(Asm4Status::Pass2Errors);
    }

    void longSourceGivesTheSameFiles()
    {
        QFETCH(QString, ending);
        QFETCH(int, status);
        Asm4Input input;
        // With this chip type an origin may go back. The loop below needs that for its repeated
        // .ORG $0; with type 8 a backward origin is a pass-1 error.
        input.chiptype = 34;
        input.marlo4bitlistbox << QStringLiteral(".EQ TEN #10");
        for (int i = 0; i < 3000; ++i) {
            // A round places nine words: LDA, six from .DW, CMP and JMP. 500 rounds take 4500 of
            // the $2000 (8192) addresses, while 1000 rounds would need 9000 and run past the end.
            if (i % 500 == 0)
                input.marlo4bitlistbox << QStringLiteral(".ORG $0");
            // The remainder keeps the address at $3FF or below, within the memory form and the
            // three digits a labelled number may have. The jump goes to label i / 2, which is
            // already defined, so the only errors come from the chosen ending.
            input.marlo4bitlistbox << QStringLiteral("L%1: LDA $%2\t; a comment").arg(i).arg(i % 0x400, 0, 16)
                                   << QStringLiteral("\t.DW $1,$2,$3,$4,$5,$6") << QString()
                                   << QStringLiteral("\tCMP TEN,$12") << QStringLiteral("\tJMP L%1").arg(i / 2)
                                   << QStringLiteral("; ") + QString(120, QLatin1Char('='));
        }
        // The ending stands just before .END, so an error appears only after thousands of good
        // lines. For the first row it is an empty line.
        input.marlo4bitlistbox << ending << QStringLiteral(".END");
        QTemporaryDir project;
        const Asm4Result r = assemble4bit(input, Asm4Paths::inFolder(project.path()));
        QCOMPARE(int(r.status), status);
        const Asm4Result inMemory = assembleSource(input);
        QVERIFY(inMemory.listing.size() > 1000000);
        QCOMPARE(readAll(project.filePath(QStringLiteral("a.dat"))), inMemory.workFile);
        QCOMPARE(readAll(project.filePath(QStringLiteral("TEMP.LIST"))), inMemory.listing);
        QCOMPARE(r.errorCount, inMemory.errorCount);
        QCOMPARE(r.diagnostics.size(), inMemory.diagnostics.size());
        QCOMPARE(r.image == inMemory.image, true);
        // The scratch copy of the work file is gone.
        QCOMPARE(QDir(project.path()).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase),
                 QStringList({QStringLiteral("a.dat"), QStringLiteral("TEMP.ASM"), QStringLiteral("TEMP.LIST")}));
    }

    // A disk that fills while the work files are written: the assembly
    // fails with the file named, and neither a part of the listing nor the
    // work file's scratch copy is left.
    void filesCutShortLeaveNoPart()
    {
        Asm4Input input;
        input.marlo4bitlistbox << QStringLiteral(".ORG $0");
        // Each NOP takes a work line of 103 characters plus CR LF, so 4000 of them come to about
        // 420000 bytes, well over the limit of 200000 set below. The 4000 words themselves fit in
        // the image, so a full disk is the only reason to fail.
        for (int i = 0; i < 4000; ++i)
            input.marlo4bitlistbox << QStringLiteral("\tNOP\t; ") + QString(60, QLatin1Char('-'));
        input.marlo4bitlistbox << QStringLiteral(".END");
        QTemporaryDir project;
        Asm4Result r;
        {
            // The limit lives only inside this block, while the result is declared outside it. The
            // checks and the second assembly must run after the limit has ended.
            korvan::test::WriteLimit full(200000);
            QVERIFY(full.isSet());
            r = assemble4bit(input, Asm4Paths::inFolder(project.path()));
        }
        QCOMPARE(r.status, Asm4Status::WorkFileFailed);
        QVERIFY2(r.fileError.startsWith(project.path()), qPrintable(r.fileError));
        // The listing file must exist and be empty, since a missing one would read as "<missing>".
        // The contents of a.dat are not checked here.
        QCOMPARE(readAll(project.filePath(QStringLiteral("TEMP.LIST"))), QByteArray());
        QCOMPARE(QDir(project.path()).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase),
                 QStringList({QStringLiteral("a.dat"), QStringLiteral("TEMP.ASM"), QStringLiteral("TEMP.LIST")}));
        // With room again the same assembly goes through.
        QVERIFY(assemble4bit(input, Asm4Paths::inFolder(project.path())).succeeded());
    }

    void existingTempAsmIsLeftAsItIs()
    {
        QTemporaryDir project;
        const QString tempAsm = project.filePath(QStringLiteral("TEMP.ASM"));
        QFile f(tempAsm);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("NOP\r\n.END\r\n");
        // Closing writes the buffered bytes to disk, so the assembler meets the complete file and
        // the later comparison is with its real contents.
        f.close();
        Asm4Input input;
        input.marlo4bitlistbox = {QStringLiteral("NOP"), QStringLiteral(".END")};
        QVERIFY(assemble4bit(input, Asm4Paths::inFolder(project.path())).succeeded());
        QCOMPARE(readAll(tempAsm), QByteArray("NOP\r\n.END\r\n"));
    }

    void missingFolderWritesNothing()
    {
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("missing"));
        Asm4Input input;
        input.marlo4bitlistbox = {QStringLiteral("NOP"), QStringLiteral(".END")};
        const Asm4Result r = assemble4bit(input, Asm4Paths::inFolder(folder));
        QCOMPARE(r.status, Asm4Status::WorkFileFailed);
        QVERIFY(!r.fileError.isEmpty());
        // The missing folder is reported through the status and the error text and is not created
        // on the way.
        QVERIFY(!QFileInfo::exists(folder));
    }

    void failedWriteLeavesNoEarlierListing()
    {
        QTemporaryDir project;
        const QString list = project.filePath(QStringLiteral("TEMP.LIST"));
        QFile old(list);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // This is the total line of a successful run. If it survived a failed one, a reader of
        // TEMP.LIST would take the old result for the new.
        old.write("****** Total error= 0     ******\r\n");
        old.close();
        // a.dat cannot be written: a folder stands in its place.
        QVERIFY(QDir(project.path()).mkdir(QStringLiteral("a.dat")));
        Asm4Input input;
        input.marlo4bitlistbox = {QStringLiteral("NOP"), QStringLiteral(".END")};
        const Asm4Result r = assemble4bit(input, Asm4Paths::inFolder(project.path()));
        QCOMPARE(r.status, Asm4Status::WorkFileFailed);
        QVERIFY(!r.fileError.isEmpty());
        // Passes whether the old listing was emptied or removed, since "<missing>" doesn't contain
        // the text either.
        QVERIFY(!readAll(list).contains("Total error"));
    }
};

// The .moc include has to follow the classes: they use Q_OBJECT inside a .cpp file, so their
// generated code needs the full definitions above it.
KORVAN_TEST_MAIN(Asm4ListingTest, Asm4ErrorTest, Asm4WorkFileTest)
#include "test_assembler.moc"
