// Numbers, the lexer, expressions and symbols of the 8-bit RISC assembler.
#include "asm8fixture.h"
#include "support/testmain.h"

#include <climits>
#include <tuple>

using namespace asm8test;

// Assembles short sources through the fixture's assemble() and checks what comes back: symbol
// values, program words, listing lines and message lines. Expressions are mostly tested as the
// operand of an EQU, whose value is then read from the symbol v. The tests with a _data partner
// run once per row of that table, and Qt Test fills the table first; the other tests hold their
// sources inline. The tests share no members, so they do not depend on their order.
class Asm8ExpressionTest : public QObject {
    Q_OBJECT
private slots:
    void values_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<int>("value");
        // Precedence: comparisons, then + - | ^ << >>, then * / % &, left to right.
        QTest::newRow("mul before add") << "3 + 4 * 2" << 11;
        // Left to right on one level this is (1 | 2) << 1 = 6. With the precedence of C it would
        // be 1 | 4 = 5, so the row tells the two apart.
        QTest::newRow("or and shift one level") << "1 | 2 << 1" << 6;
        // (8 & 3) + 1 = 0 + 1 = 1, where C would add first and get 8 & 4 = 0.
        QTest::newRow("and binds like mul") << "8 & 3 + 1" << 1;
        QTest::newRow("quotient toward zero") << "-7 / 2" << -3;
        QTest::newRow("remainder sign of dividend") << "-7 % 2" << -1;
        QTest::newRow("not") << "~0" << -1;
        QTest::newRow("greater") << "5 > 3" << 1;
        // Grouped from the left, 1 < 2 gives 1 and 1 < 3 gives 1. Grouped from the right it would
        // be 1 < 1, which is 0.
        QTest::newRow("comparisons chain") << "1 < 2 < 3" << 1;
        QTest::newRow("not equal <>") << "5 <> 4" << 1;
        QTest::newRow("not equal !=") << "5 != 5" << 0;
        QTest::newRow("=<") << "2 =< 2" << 1;
        QTest::newRow("=>") << "3 => 4" << 0;
        QTest::newRow("==") << "3 == 3" << 1;
        // 33 modulo 32 is 1, so the shift is 1 << 1 = 2.
        QTest::newRow("shift count modulo 32") << "1 << 33" << 2;
        QTest::newRow("arithmetic shift right") << "-16 >> 2" << -4;
        QTest::newRow("wraps at 32 bits") << "0x7FFFFFFF + 1" << INT_MIN;
        QTest::newRow("xor") << "6 ^ 3" << 5;
        QTest::newRow("parentheses") << "(3 + 4) * 2" << 14;
        // Each number in the list sets that bit: 1 + 8 + 128 = 137 = 0x89. Blanks separate the
        // numbers; a comma is an error, as errors_data() shows.
        QTest::newRow("bit list") << "[0 3 7]" << 0x89;
        QTest::newRow("hibyte") << "hibyte(0x1234)" << 0x12;
        // The index counts from 0, so 1 picks 'B', which is 66. An index past the end, as in the
        // next row, gives -1 and no error.
        QTest::newRow("chrval in") << "chrval(\"AB\", 1)" << 66;
        QTest::newRow("chrval out") << "chrval(\"AB\", 2)" << -1;
        QTest::newRow("streq with case") << "streq(\"a\", \"A\")" << 0;
        // The string and symbol functions return -1 for true, while the comparison operators above
        // return 1. Both count as true, but code that compares the result with 1 would tell them
        // apart.
        QTest::newRow("streqcase") << "streqcase(\"a\", \"A\")" << -1;
        QTest::newRow("isstr string") << "isstr(\"a\")" << -1;
        QTest::newRow("isstr number") << "isstr(5)" << 0;
        // The names known, here and mac come from the source that values() puts around each
        // expression. A macro name counts as not defined, just like a name that does not exist.
        QTest::newRow("defined constant") << "defined(known)" << -1;
        QTest::newRow("defined label") << "defined(here)" << -1;
        QTest::newRow("defined macro") << "defined(mac)" << 0;
        QTest::newRow("defined absent") << "defined(nosuch)" << 0;
        // The location is 0x10 because values() writes org 0x10 and then only a label and the EQU,
        // neither of which takes up a word.
        QTest::newRow("current location .") << "." << 0x10;
        QTest::newRow("current location $") << "$ + 1" << 0x11;
        // Numbers.
        QTest::newRow("b'0101'") << "b'0101'" << 5;
        QTest::newRow("h'1F'") << "h'1F'" << 31;
        QTest::newRow("o'17'") << "o'17'" << 15;
        QTest::newRow("d'19'") << "d'19'" << 19;
        // A $ directly followed by digits starts a hex number, whereas the $ followed by a blank
        // in the row above is the current location.
        QTest::newRow("$1F") << "$1F" << 31;
        QTest::newRow("character") << "'A'" << 65;
        QTest::newRow("0x alone") << "0x" << 0;
        QTest::newRow("0FFh") << "0FFh" << 255;
        QTest::newRow("377o") << "377o" << 255;
        QTest::newRow("1010b") << "1010b" << 10;
        QTest::newRow("0b1010") << "0b1010" << 10;
        QTest::newRow("12d") << "12d" << 12;
        QTest::newRow("12") << "12" << 12;
        QTest::newRow("0x1F") << "0x1F" << 31;
        // The text starts like a binary number, as 0b1010 does, but the closing H decides: 0B hex
        // is 11.
        QTest::newRow("0BH is hex") << "0BH" << 11;
        QTest::newRow("unsigned wrap") << "0xFFFFFFFF" << -1;
    }
    void values()
    {
        QFETCH(QString, expression);
        QFETCH(int, value);
        // The EQU must stay on the seventh line, since the listing check below expects the line
        // number 0007. The lines before it supply the constant, macro, label and location that
        // some rows refer to.
        const QByteArray source = "known equ 7\n"
                                  "mac macro\n"
                                  " nop\n"
                                  " endm\n"
                                  " org 0x10\n"
                                  "here\n"
                                  "v equ "
            + expression.toLatin1() + "\n";
        const Assembly a = assemble(source);
        QVERIFY2(a.result.errorCount == 0, qPrintable(a.result.messageLines.join(QLatin1Char('\n'))));
        const Risc8Symbol* v = a.symbol(QStringLiteral("v"));
        QVERIFY(v);
        QCOMPARE(v->value, value);
        // The listing shows the value in place of an address.
        const QString hex = QString::number(quint32(value), 16).toUpper().rightJustified(8, QLatin1Char('0'));
        // The cast to quint32 makes a negative value print as its 32-bit pattern: -3 is listed as
        // FFFFFFFD. The value always takes eight upper-case digits, padded with zeros.
        QCOMPARE(a.body().last(), QStringLiteral("0007   ") + hex + QStringLiteral(" v equ ") + expression);
    }

    // Every comparison in each of its spellings, with the left side one
    // below, equal to and one above the right: the value of an EQU and the
    // branch a conditional block takes. The signed pair puts the equality
    // between a negative number and itself, the unsigned wrap beside it.
    void comparisonsAtTheirEdges_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<int>("value");
        const struct {
            const char* spelling;
            // The expected results for a left side below, equal to and above the right side.
            // Spellings of the same operator, such as <= and =<, must carry the same three
            // numbers.
            int below, equal, above;
        } truth[] = {{"==", 0, 1, 0}, {"!=", 1, 0, 1}, {"<>", 1, 0, 1}, {"<", 1, 0, 0}, {"<=", 1, 1, 0},
            {"=<", 1, 1, 0}, {">", 0, 0, 1}, {">=", 0, 1, 1}, {"=>", 0, 1, 1}};
        for (const auto& t : truth) {
            // Only the first entry names std::tuple; the type of the list is deduced from it and
            // the other braces are converted to that type. Nine spellings with six pairs each make
            // 54 rows. The pair 0 and -1 would come out reversed if -1 were compared as
            // 0xFFFFFFFF.
            for (const auto& [left, right, value, side] :
                {std::tuple{"3", "4", t.below, "below"}, {"4", "4", t.equal, "equal"}, {"5", "4", t.above, "above"},
                    {"-2", "-1", t.below, "below, negative"}, {"-1", "-1", t.equal, "equal, negative"},
                    {"0", "-1", t.above, "above, negative"}})
                QTest::addRow("%s %s %s (%s)", left, t.spelling, right, side)
                    << QStringLiteral("%1 %2 %3").arg(QLatin1String(left), QLatin1String(t.spelling), QLatin1String(right))
                    << value;
        }
    }
    void comparisonsAtTheirEdges()
    {
        QFETCH(QString, expression);
        QFETCH(int, value);
        const QByteArray e = expression.toLatin1();
        // The same text serves as EQU operand and as IF condition, so both uses must agree. For 3
        // < 4 the value is 1 and word 0 holds movlw 1 = 0x2801; for 4 < 4 it is 0 and the ELSE
        // branch leaves 0x2802.
        const Assembly a = assemble(" org 0\nv equ " + e + "\n if " + e + "\n movlw 1\n else\n movlw 2\n endif\n");
        QVERIFY2(a.result.errorCount == 0, qPrintable(a.result.messageLines.join(QLatin1Char('\n'))));
        QCOMPARE(a.symbol(QStringLiteral("v"))->value, value);
        QCOMPARE(a.word(0), value ? 0x2801u : 0x2802u);
    }

    void errors_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("message");
        QTest::newRow("comma in bit list") << "[0, 3]" << "Error: Expression syntax error";
        // Bit numbers run from 0 to 31, so 32 is the first one refused.
        QTest::newRow("bit out of range") << "[32]" << "Error: bit number out of range";
        QTest::newRow("bad digit") << "12a" << "Error: Invalid digit in a number";
        QTest::newRow("bad binary digit") << "b'102'" << "Error: Invalid digit in a number";
        QTest::newRow("division by zero") << "1 / 0" << "Error: Division by zero";
        QTest::newRow("remainder by zero") << "1 % 0" << "Error: Division by zero";
        QTest::newRow("undefined") << "nosuch + 1" << "Error: Undefined symbol 'nosuch'";
        QTest::newRow("macro name") << "mac" << "Error: Invalid usage of macro name 'mac'";
        QTest::newRow("local outside LOCAL") << "=loc" << "Error: Local symbol outside a LOCAL block";
        QTest::newRow("missing )") << "(1 + 2" << "Error: ')' expected";
        QTest::newRow("defined without (") << "defined x" << "Error: '(' expected";
        QTest::newRow("defined of a number") << "defined(5)" << "Error: Symbol expected";
        QTest::newRow("streq of numbers") << "streq(1, 2)" << "Error: Quoted string expected";
        QTest::newRow("streq without comma") << "streq(\"a\" \"b\")" << "Error: ',' expected";
        QTest::newRow("location before ORG") << "." << "Error: ORG value not set";
        QTest::newRow("two unary") << "--1" << "Error: Expression syntax error";
        QTest::newRow("string unterminated") << "\"abc" << "Error: String not terminated";
        QTest::newRow("invalid token") << "1 @ 2" << "Error: Invalid token";
        QTest::newRow("! alone") << "!1" << "Error: Invalid token";
    }
    void errors()
    {
        QFETCH(QString, expression);
        QFETCH(QString, message);
        // There is deliberately no ORG here: the row with "." needs a source without a location.
        // The macro is there for the row that uses its name as a value.
        const QByteArray source = "mac macro\n endm\nv equ " + expression.toLatin1() + "\n";
        const Assembly a = assemble(source);
        QVERIFY2(a.hasMessage(message), qPrintable(a.result.messageLines.join(QLatin1Char('\n'))));
        QVERIFY(a.result.errorsFound);
    }

    // An expression error abandons the rest of its line only: the next line
    // is assembled and the line is listed once.
    void errorAbandonsOnlyItsLine()
    {
        const Assembly a = assemble(" org 0\n movlw (1 +\n movlw 2\n");
        QCOMPARE(a.result.errorCount, 1);
        // The abandoned statement took no address, so movlw 2 lands in word 0 and not in word 1.
        QCOMPARE(a.word(0), 0x2802u);
        const QStringList body = a.body();
        QCOMPARE(body.filter(QStringLiteral("movlw (1 +")).size(), 1);
        // The message stands directly above the line it belongs to, and that line shows ---- in
        // place of a word because nothing was placed.
        QCOMPARE(body.indexOf(QStringLiteral("Error: Expression syntax error")) + 1,
                 body.indexOf(QStringLiteral("0002       ----  movlw (1 +")));
    }

    void keywordsIgnoreCaseSymbolsDoNot()
    {
        const Assembly a = assemble(" ORG 0\n MOVLW 1\n movlw 2\n MovLw 3\nStart equ 1\nstart equ 2\n");
        QCOMPARE(a.result.errorCount, 0);
        QCOMPARE(a.word(0), 0x2801u);
        QCOMPARE(a.word(1), 0x2802u);
        QCOMPARE(a.word(2), 0x2803u);
        QCOMPARE(a.symbol(QStringLiteral("Start"))->value, 1);
        QCOMPARE(a.symbol(QStringLiteral("start"))->value, 2);
    }

    // label, Label: and =loop inside a LOCAL block are a label, a label with
    // its colon and a local label.
    void labelsAndLocalNames()
    {
        // Both LOCAL blocks define =loop, which would clash if the names outlived their block.
        // Each goto jumps to itself: the first is at word 2 and gives 0x1800 + 2, the second at
        // word 3 gives 0x1800 + 3.
        const Assembly a = assemble(" org 0\n"
                                    "label nop\n"
                                    "Label: nop\n"
                                    " local\n"
                                    "=loop goto =loop\n"
                                    " endlocal\n"
                                    " local\n"
                                    "=loop goto =loop\n"
                                    " endlocal\n");
        QCOMPARE(a.result.errorCount, 0);
        QCOMPARE(a.result.warningCount, 0);
        QCOMPARE(a.symbol(QStringLiteral("label"))->value, 0);
        QCOMPARE(a.symbol(QStringLiteral("Label"))->value, 1);
        // Local names live only in their block.
        QVERIFY(!a.symbol(QStringLiteral("loop")));
        QCOMPARE(a.word(2), 0x1802u);
        QCOMPARE(a.word(3), 0x1803u);
    }

    void commentEndsStatement()
    {
        // The first comment follows nop with no blank between them, so the semicolon alone has to
        // end the mnemonic.
        const Assembly a = assemble(" org 0\n nop;comment\n movlw 1 ; another\n");
        QCOMPARE(a.result.errorCount, 0);
        QCOMPARE(a.word(0), 0x0000u);
        QCOMPARE(a.word(1), 0x2801u);
    }

    // The lexer reports nothing inside a false conditional block.
    void noInvalidTokenInFalseBlock()
    {
        // The skipped line holds an invalid token, an open string and a bad number at once. The
        // endif after it must still be recognised.
        const Assembly skipped = assemble(" if 0\n @ \"open 12a\n endif\n");
        QCOMPARE(skipped.result.errorCount, 0);
        const Assembly assembled = assemble(" if 1\n @\n endif\n");
        QVERIFY(assembled.hasMessage(QStringLiteral("Error: Invalid token")));
    }

    // A string without its closing quote ends at the end of its line; the
    // next line is assembled as usual.
    void unterminatedStringEndsWithItsLine()
    {
        const Assembly a = assemble(" org 0\n movlw \"A\n movlw 2\n");
        QCOMPARE(a.count(QStringLiteral("Error: String not terminated")), 1);
        QCOMPARE(a.result.errorCount, 1);
        // The statement is still encoded from the text read so far: 'A' is 0x41, so the word is
        // 0x2800 + 0x41. It keeps word 0 and the next statement goes to word 1.
        QCOMPARE(a.word(0), 0x2841u);
        QCOMPARE(a.word(1), 0x2802u);
    }

    // Character literals and strings keep their bytes (8-bit text).
    void eightBitText()
    {
        const Assembly a = assemble(" org 0\n movlw '\xE9'\n movlw \"\xFC\"\n");
        QCOMPARE(a.result.errorCount, 0);
        // Byte 0xE9 goes unchanged into the low eight bits of the movlw word 0x2800. Decoding the
        // source as UTF-8 would lose it, because a lone 0xE9 is not valid there.
        QCOMPARE(a.word(0), 0x28E9u);
        QCOMPARE(a.word(1), 0x28FCu);
    }
};

KORVAN_TEST_MAIN(Asm8ExpressionTest)
#include "test_asm8_expressions.moc"
