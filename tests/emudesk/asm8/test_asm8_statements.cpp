// Statements, directives, conditional assembly, macros, include and device
// files and the CONFIG expansion of the 8-bit RISC assembler.
#include "asm8fixture.h"
#include "support/testmain.h"

#include <sys/stat.h>

using namespace asm8test;

namespace {
// A device with data EEPROM: what a device include file would set up.
const QByteArray kEepromDevice = "__data_eeprom_size equ 64\n"
                                 " set_type \"K8E64\", \"14-bit\"\n";
} // namespace

// Feeds short source texts to the assembler and checks what comes back. Each test passes its text,
// and where needed a map of named include files, to assemble(), then reads the returned Assembly:
// stored words, symbols, messages, listing lines, symbol table and hex records. The class has no
// fields, so the tests depend on no order among themselves. The slots ending in _data supply rows
// of source and expected message to the slot of the same name. Many sources start with an ORG
// line, because code placed before one raises an error of its own.
class Asm8StatementTest : public QObject {
    Q_OBJECT
private slots:
    void codeBeforeOrg()
    {
        const Assembly a = assemble(" nop\n movlw 1\n");
        QCOMPARE(a.result.errorCount, 1);
        QVERIFY(a.hasMessage(QStringLiteral("Error: ORG value not set")));
        // The first word is not stored; the counter starts at 0 for the next.
        QCOMPARE(a.word(0), 0x2801u);
        // 0xFFFFF is what a word reads as when nothing was stored there. It has more digits than
        // the opcodes used here, so it cannot be confused with a NOP, which is 0x0000.
        QCOMPARE(a.word(1), 0xFFFFFu);
    }

    // An indented name is accepted silently when a colon, EQU, SET or MACRO shows that it is a
    // definition. Only the lone "bare" leaves doubt, so it is still defined as a label but draws
    // the warning.
    void labelPlacementWarning()
    {
        const Assembly a = assemble(" org 0\n"
                                    "one: nop\n"
                                    "  two: nop\n"
                                    "  three equ 3\n"
                                    "  four set 4\n"
                                    "  five macro\n endm\n"
                                    "  bare\n");
        QCOMPARE(a.result.errorCount, 0);
        QCOMPARE(a.count(QStringLiteral("Warning: Label not in the beginning of a line")), 1);
        // The count above has already shown that the message is present, so the index is not -1. A
        // message follows the source line it belongs to, which is why the line itself is found at
        // the index before it.
        const int at = a.result.messageLines.indexOf(QStringLiteral("Warning: Label not in the beginning of a line"));
        QCOMPARE(a.result.messageLines.at(at - 1), QStringLiteral("  bare"));
        // The NOPs of "one" and "two" take addresses 0 and 1. EQU, SET and the macro definition
        // take no program memory, so "bare" gets 2.
        QCOMPARE(a.symbol(QStringLiteral("bare"))->value, 2);
    }

    // Defining a label or an EQU name a second time is an error, while SET may be repeated. The
    // addresses run goto 0, "later" 1, first "twice" 2, second "twice" 3.
    void redefinitions()
    {
        const Assembly a = assemble(" org 0\n"
                                    " goto later\n"
                                    "later nop\n"
                                    "twice nop\n"
                                    "twice nop\n"
                                    "c equ 1\n"
                                    "c equ 2\n"
                                    "s set 1\n"
                                    "s set 2\n");
        QCOMPARE(a.count(QStringLiteral("Error: Multiply defined symbol 'twice'")), 1);
        QCOMPARE(a.count(QStringLiteral("Error: Multiply defined symbol 'c'")), 1);
        QCOMPARE(a.result.errorCount, 2);   // a forward reference defined later and SET again are fine
        QCOMPARE(a.symbol(QStringLiteral("twice"))->value, 3);   // the later address wins
        QCOMPARE(a.symbol(QStringLiteral("s"))->value, 2);
        // The GOTO comes before "later" has an address. The word still holds 1, the label's final
        // address, in its low bits, so the forward reference was resolved.
        QCOMPARE(a.word(0), 0x1801u);
    }

    // "=" directly followed by a name lexes as a local name: no definition.
    void equalsWithoutBlank()
    {
        const Assembly spaced = assemble("x = 5\ny equ 6\n");
        QCOMPARE(spaced.result.errorCount, 0);
        QCOMPARE(spaced.symbol(QStringLiteral("x"))->value, 5);
        // "y" is defined first, so the failure on "x =y" cannot come from an unknown "y". It comes
        // from "=y" being read as one name, which leaves no "=" operator after "x".
        const Assembly glued = assemble(" org 0\ny equ 6\nx =y\n");
        QVERIFY(glued.result.errorsFound);
        // "x" still gets an entry in the symbol table, but one without a subtype, since no value
        // was ever given to it.
        QCOMPARE(glued.symbol(QStringLiteral("x"))->subtype, Risc8Symbol::None);
        QVERIFY(glued.hasMessage(QStringLiteral("Error: Syntax error")));
    }

    // Names in a block may be separated by commas or just blanks, and an empty line does not end
    // the block. The second CBLOCK gives no address and goes on where the first stopped: alpha,
    // beta and gamma take 0x20 to 0x22, so delta gets 0x23.
    void cblock()
    {
        const Assembly a = assemble("  cblock 0x20\n"
                                    "  alpha, beta gamma\n"
                                    "\n"
                                    "  endc\n"
                                    "  cblock\n"
                                    "  delta\n"
                                    "  endc\n");
        QCOMPARE(a.result.errorCount, 0);
        QCOMPARE(a.symbol(QStringLiteral("alpha"))->value, 0x20);
        QCOMPARE(a.symbol(QStringLiteral("beta"))->value, 0x21);
        QCOMPARE(a.symbol(QStringLiteral("gamma"))->value, 0x22);
        QCOMPARE(a.symbol(QStringLiteral("gamma"))->subtype, Risc8Symbol::RegisterFile);
        QCOMPARE(a.symbol(QStringLiteral("delta"))->value, 0x23);
        // A line that reserves registers shows the address of its first name, here 0x0020 for
        // alpha, and dashes in place of a code word. The CBLOCK and ENDC lines show no address at
        // all.
        QCOMPARE(a.body().mid(0, 4), QStringList({QStringLiteral("0001       ----   cblock 0x20"),
                                                  QStringLiteral("0002  0020 ----   alpha, beta gamma"),
                                                  QStringLiteral("0003  "),
                                                  QStringLiteral("0004       ----   endc")}));
        QVERIFY(a.symbolTable().contains(QStringLiteral("alpha                     32  0x0020 (regfile)")));
    }

    void cblockErrors()
    {
        const Assembly eof = assemble(" cblock 0x20\n a\n");
        QCOMPARE(eof.count(QStringLiteral("Error: Unexpected EOF inside a CBLOCK")), 1);
        // "a" is already an EQU constant and cannot become a register name. The rejected entry
        // uses up no address, so "b" gets 0x20 and not 0x21.
        const Assembly conflict = assemble("a equ 1\n cblock 0x20\n a, b\n endc\n");
        QVERIFY(conflict.hasMessage(QStringLiteral("Error: Symbol type conflict (a)")));
        QCOMPARE(conflict.symbol(QStringLiteral("b"))->value, 0x20);
        // A bad entry ends the block: "endc" is then an instruction.
        const Assembly bad = assemble(" cblock 0x20\n a, 5\n endc\n");
        QVERIFY(bad.hasMessage(QStringLiteral("Error: identifier expected")));
        QVERIFY(bad.hasMessage(QStringLiteral("Error: Syntax error")));
        // With no address given and no earlier block to continue, counting starts at 0. That is a
        // warning and not an error, and "a" is still defined.
        const Assembly unset = assemble(" cblock\n a\n endc\n");
        QVERIFY(unset.hasMessage(QStringLiteral("Warning: ORG/CBLOCK register address not set")));
        QCOMPARE(unset.symbol(QStringLiteral("a"))->value, 0);
    }

    // The inner IF 1 lies in a skipped part, so its body is skipped too, yet it must be counted:
    // otherwise its ENDIF would close the outer IF 0. Only "movlw 3" from the first ELSE and
    // "movlw 4" from the second IF are stored, in words 0 and 1, and word 2 stays empty.
    void conditionalAssembly()
    {
        const Assembly a = assemble(" org 0\n"
                                    " if 0\n"
                                    " movlw 1\n"
                                    " if 1\n"
                                    " movlw 2\n"
                                    " endif\n"
                                    " else\n"
                                    " movlw 3\n"
                                    " endif\n"
                                    " if 1\n"
                                    " movlw 4\n"
                                    " else\n"
                                    " movlw 5\n"
                                    " endif\n");
        QCOMPARE(a.result.errorCount, 0);
        QCOMPARE(a.word(0), 0x2803u);
        QCOMPARE(a.word(1), 0x2804u);
        QCOMPARE(a.word(2), 0xFFFFFu);
        const QStringList body = a.body();
        QCOMPARE(body.at(2), QStringLiteral("0003 !     ----  movlw 1"));
        QCOMPARE(body.at(6), QStringLiteral("0007 !     ----  else"));
        QCOMPARE(body.at(7), QStringLiteral("0008  0000 2803  movlw 3"));
        QCOMPARE(body.at(12), QStringLiteral("0013 !     ----  movlw 5"));
        QCOMPARE(body.at(13), QStringLiteral("0014 !     ----  endif"));
    }

    // Qt Test runs this slot first and then calls conditionalErrors() once per row, finding it by
    // the shared name. Renaming one of the two without the other breaks the pairing.
    void conditionalErrors_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("message");
        QTest::newRow("unterminated") << QByteArray(" if 0\n nop\n") << "Error: fatalConditional not terminated";
        // An END among skipped lines does not finish the source in an orderly way: the result is
        // the same fatal error as running out of lines.
        QTest::newRow("end inside") << QByteArray(" if 0\n end\n") << "Error: fatalConditional not terminated";
        QTest::newRow("else without if") << QByteArray(" else\n endif\n") << "Error: ELSE without IF";
        QTest::newRow("endif without if") << QByteArray(" endif\n") << "Error: ENDIF without IF";
        QTest::newRow("two else") << QByteArray(" if 1\n else\n else\n endif\n")
                                  << "Error: Multiple ELSE statements with one IF";
        QTest::newRow("label on if") << QByteArray("l if 1\n endif\n") << "Error: Label not allowed with IF";
        // The labels on these directives are checked even while lines are being skipped, so a
        // false IF does not hide the mistake on its ENDIF.
        QTest::newRow("label on skipped endif") << QByteArray(" if 0\nl endif\n")
                                                << "Error: Label not allowed with ENDIF";
        QTest::newRow("label on else") << QByteArray(" if 1\nl: else\n endif\n")
                                       << "Error: Label not allowed with ELSE";
        // This IF is true, so the source ends while lines are being assembled. The message differs
        // from the fatal one in the first row, where the source ends while lines are being
        // skipped.
        QTest::newRow("missing endif at the end") << QByteArray(" if 1\n")
                                                  << "Error: conditional assembly not terminated by ENDIF";
    }
    void conditionalErrors()
    {
        QFETCH(QByteArray, source);
        QFETCH(QString, message);
        // The ORG in front gives the NOP in the rows a valid address. The check below asks only
        // whether the expected message is present, so a row may cause further errors as well.
        const Assembly a = assemble(" org 0\n" + source);
        QVERIFY2(a.hasMessage(message), qPrintable(a.result.messageLines.join(QLatin1Char('\n'))));
    }

    // The two NOPs between the OPT lines are assembled but neither listed nor numbered. The
    // listing therefore goes from 0003 to 0004, while the address of the next listed NOP is 3,
    // after the words at 0, 1 and 2. An error message stands in the listing before its line.
    void optNolist()
    {
        const Assembly a = assemble(" org 0\n nop\n opt nolist\n nop\n nop\n opt list\n nop\n opt bad\n");
        QCOMPARE(a.body(), QStringList({QStringLiteral("0001  0000 ----  org 0"),
                                        QStringLiteral("0002  0000 0000  nop"),
                                        QStringLiteral("0003       ----  opt nolist"),
                                        QStringLiteral("0004       ----  opt list"),
                                        QStringLiteral("0005  0003 0000  nop"),
                                        QStringLiteral("Error: OPT syntax error"),
                                        QStringLiteral("0006       ----  opt bad")}));
    }

    void extraneousCharacters()
    {
        // The first NOP is complete when the extra text is found, so its word is kept and the next
        // line goes to address 1. The mistake costs one error and no shift of the following code.
        const Assembly a = assemble(" org 0\n nop nop\n movlw 1\n");
        QCOMPARE(a.count(QStringLiteral("Error: Extraneous characters after a valid source line")), 1);
        QCOMPARE(a.result.errorCount, 1);
        QCOMPARE(a.word(0), 0x0000u);
        QCOMPARE(a.word(1), 0x2801u);
    }

    // EDATA takes its address from ORG and stores one byte for each number and for each character
    // of a string. How many bytes the device has comes from __data_eeprom_size, and without that
    // symbol the directive is refused.
    void eeprom()
    {
        const Assembly none = assemble(" set_type \"K8X\", \"14-bit\"\n org 0\n edata \"AB\", 3\n");
        QVERIFY(none.hasMessage(QStringLiteral("Error: K8X does not have data EEPROM")));

        const Assembly a = assemble(kEepromDevice + " org 0\n edata \"AB\", 3\n");
        QCOMPARE(a.result.errorCount, 0);
        QCOMPARE(a.result.eepromImage.at(0), 0x41u);
        QCOMPARE(a.result.eepromImage.at(1), 0x42u);
        QCOMPARE(a.result.eepromImage.at(2), 0x03u);
        // The count 03 in the record is in words, not bytes, and each EEPROM byte fills a 16-bit
        // field at word address 0x2100 and up. The checksum makes the byte sum zero:
        // 03+21+41+42+03 is 0xAA in hex, and 0xAA+0x56 gives 0x100.
        QCOMPARE(a.hex, QStringList({QStringLiteral(":0321000000410042000356"), QStringLiteral(":00000001FF")}));
        // A statement that yields several values gets one listing line per value. The line number
        // is repeated, the address counts up, and the source text appears only on the first.
        QCOMPARE(a.body().mid(3), QStringList({QStringLiteral("0004  0000 0041  edata \"AB\", 3"),
                                               QStringLiteral("0004  0001 0042"),
                                               QStringLiteral("0004  0002 0003")}));

        // The second ORG 0 puts the 9 on a byte that is already taken, which is reported, but the
        // 9 replaces the old value. With 64 bytes the last address is 63: the 1 fits there, and
        // the 2 would need address 64, which is the fatal error.
        const Assembly errors = assemble(kEepromDevice + " org 0\n edata 256, 1\n org 0\n edata 9\n org 63\n edata 1, 2\n");
        QVERIFY(errors.hasMessage(QStringLiteral("Error: Data EEPROM byte out of range")));
        QVERIFY(errors.hasMessage(QStringLiteral("Error: Overlapping EEPROM data at 0x0")));
        QVERIFY(errors.hasMessage(QStringLiteral("Error: fatalData EEPROM address out of range")));
        QCOMPARE(errors.result.eepromImage.at(0), 9u);
    }

    // PICID may be given once, with at most four values that must fit the core's word. The ID
    // words have no ordinary program address, so the listing shows "++++" in the address column.
    void idWords()
    {
        const Assembly a = assemble(" org 0\n nop\n picid 1, 2\n");
        QCOMPARE(a.result.errorCount, 0);
        QCOMPARE(a.body().mid(2), QStringList({QStringLiteral("0003        picid 1, 2"),
                                               QStringLiteral("0003  ++++ 0001"),
                                               QStringLiteral("0003  ++++ 0002")}));
        // 14-bit core: the four ID words at 0x2000, unused ones 0x3FFF.
        QCOMPARE(a.hex.at(1), QStringLiteral(":04200000000100023FFF3FFF5D"));
        // The extra PICID lines are reported as repeated definitions. The length check therefore
        // needs a source of its own, in which the five values are the first definition.
        const Assembly twice = assemble(" org 0\n picid 1\n picid 2\n picid 1,2,3,4,5\n");
        QVERIFY(twice.hasMessage(QStringLiteral("Error: Multiple ID definitions")));
        const Assembly tooLong = assemble(" org 0\n picid 1,2,3,4,5\n");
        QVERIFY(tooLong.hasMessage(QStringLiteral("Error: ID too long (max 4 bytes)")));
        // A 14-bit word goes up to 0x3FFF, so 0x4000 is the first value that does not fit.
        const Assembly range = assemble(" org 0\n picid 0x4000\n");
        QVERIFY(range.hasMessage(QStringLiteral("Error: ID value out of range")));
        const Assembly core16 = assemble(" set_type \"K16\", \"16bit\"\n picid 1\n");
        QVERIFY(core16.hasMessage(QStringLiteral("Error: ID locations not supported on K16")));
    }

    // __progmem_size has to be defined before SET_TYPE, which takes the program memory size from
    // it. With 8192 words ORG 5000 is accepted, while the last case, which sets no device, already
    // refuses ORG 4096.
    void setType()
    {
        const Assembly a = assemble("__progmem_size equ 8192\n set_type \"PICK8A\", \"14-bit\"\n org 5000\n nop\n");
        QCOMPARE(a.result.errorCount, 0);
        QCOMPARE(a.result.programMemorySize, 8192);
        // The device name also becomes a symbol with the value 1, which sources can test for.
        // "PICK8A" loses its leading "PIC" and gains two underscores, giving "__K8A".
        QCOMPARE(a.symbol(QStringLiteral("__K8A"))->value, 1);
        const Assembly bad = assemble(" set_type \"X\", \"13-bit\"\n");
        QVERIFY(bad.hasMessage(QStringLiteral("Error: fatalInvalid set_type parameters")));
        // The type string is valid here, so the failure can be put down to the negative size.
        // "12bit" and "14-bit" show that the hyphen may be left out.
        const Assembly negative = assemble("__progmem_size equ -1\n set_type \"X\", \"12bit\"\n");
        QVERIFY(negative.hasMessage(QStringLiteral("Error: fatalInvalid __progmem_size")));
        const Assembly range = assemble(" org 4096\n");
        QVERIFY(range.hasMessage(QStringLiteral("Error: ORG value out of range")));
    }

    // What follows ORG decides which memory its address belongs to. DS turns it into a register
    // address, so "buf" starts at 0x40 and its 4 registers put "next" at 0x44. After an
    // instruction the address belongs to program memory, and a DS is then a mode conflict.
    void registerSpace()
    {
        const Assembly a = assemble(" org 0x40\nbuf ds 4\nnext ds 1\n");
        QCOMPARE(a.result.errorCount, 0);
        QCOMPARE(a.symbol(QStringLiteral("buf"))->value, 0x40);
        QCOMPARE(a.symbol(QStringLiteral("buf"))->subtype, Risc8Symbol::RegisterFile);
        QCOMPARE(a.symbol(QStringLiteral("next"))->value, 0x44);
        const Assembly conflict = assemble(" org 0\n nop\n ds 1\n");
        QVERIFY(conflict.hasMessage(QStringLiteral("Error: ORG mode conflict")));
        // Both reservations together ask for 513 registers from address 0, which goes past the end
        // of the register file.
        const Assembly full = assemble(" org 0\n ds 512\n ds 1\n");
        QVERIFY(full.hasMessage(QStringLiteral("Error: fatalRegister file address out of range")));
    }

    // A name starting with "=" belongs to the LOCAL block around it. The GOTO is at 0 and a NOP at
    // 1, so "=done" is 2 and the first word is 0x1802. The second ENDLOCAL has nothing left to
    // close, and the last LOCAL is still open at the end of the source.
    void localBlocks()
    {
        const Assembly a = assemble(" org 0\n local\n goto =done\n nop\n=done nop\n endlocal\n endlocal\n local\n");
        QCOMPARE(a.word(0), 0x1802u);
        QVERIFY(a.hasMessage(QStringLiteral("Error: ENDLOCAL without LOCAL")));
        QVERIFY(a.hasMessage(QStringLiteral("Error: LOCAL not terminated with ENDLOCAL")));
    }

    // --- macros ---

    void macroArgumentsAndNumbering()
    {
        const Assembly a = assemble("load macro\n"
                                    " movlw \\1\n"
                                    "here\\@ nop\n"
                                    " retlw \\#\n"
                                    " endm\n"
                                    " org 0\n"
                                    " load 5\n"
                                    " load 6, 7\n");
        QCOMPARE(a.result.errorCount, 0);
        QCOMPARE(a.word(0), 0x2805u);
        // Each call stores three words. "load 5" fills 0 to 2 and ends with RETLW 1, as it has one
        // argument; "load 6, 7" fills 3 to 5 and ends with RETLW 2. The labels on the middle words
        // are therefore 1 and 4.
        QCOMPARE(a.word(2), 0x2C01u);
        QCOMPARE(a.word(3), 0x2806u);
        QCOMPARE(a.word(5), 0x2C02u);
        QCOMPARE(a.symbol(QStringLiteral("here001"))->value, 1);
        QCOMPARE(a.symbol(QStringLiteral("here002"))->value, 4);
        // Call lines take a number, expansion lines are marked "+".
        QCOMPARE(a.body().mid(6, 5), QStringList({QStringLiteral("0007       ----  load 5"),
                                                  QStringLiteral("0007+ 0000 2805  movlw 5"),
                                                  QStringLiteral("0007+ 0001 0000 here001 nop"),
                                                  QStringLiteral("0007+ 0002 2C01  retlw 1"),
                                                  QStringLiteral("0008       ----  load 6, 7")}));
        // A macro shares the symbol table with ordinary symbols but is printed with the word MACRO
        // where others show a value.
        QVERIFY(a.symbolTable().contains(QStringLiteral("load                   MACRO")));
    }

    void macroArgumentCutting()
    {
        const QByteArray m = "show macro\n"
                             "v\\@ set streq(\"\\1\", \"\\2\")\n"
                             "n\\@ set \\#\n"
                             " endm\n";
        // A comma inside parentheses or quotes stays in its argument.
        const Assembly a = assemble(m + " show (1,2),(1,2)\n show 'a,b' ,'c,d'\n");
        QCOMPARE(a.result.errorCount, 0);
        // Both calls must count two arguments although each has three commas. In the first call
        // the arguments are the same text "(1,2)", so streq gives -1 for true; in the second they
        // differ and it gives 0.
        QCOMPARE(a.symbol(QStringLiteral("n001"))->value, 2);
        QCOMPARE(a.symbol(QStringLiteral("v001"))->value, -1);
        QCOMPARE(a.symbol(QStringLiteral("v002"))->value, 0);
        // The blank before the comma in the second call ends the first argument, and the comma
        // after it still leads on to the second.
        QCOMPARE(a.symbol(QStringLiteral("n002"))->value, 2);
        // A blank ends an argument; more text without a comma is extraneous.
        const Assembly blank = assemble(m + " show a b\n");
        QVERIFY(blank.hasMessage(QStringLiteral("Error: Extraneous characters after a valid source line")));
        // The macro is expanded in spite of the error, with "a" as its one argument.
        QCOMPARE(blank.symbol(QStringLiteral("n001"))->value, 1);
    }

    void nineArgumentLimit()
    {
        const Assembly a = assemble("m macro\n"
                                    "count set \\#\n"
                                    "last set \\9\n"
                                    "tenth set \\10\n"
                                    " endm\n"
                                    " m 1,2,3,4,5,6,7,8,9,10\n");
        // A tenth argument is only a warning and the macro is still expanded. "\#" reports all 10
        // of them, but with one digit after the backslash the highest that the body can reach is
        // "\9".
        QCOMPARE(a.count(QStringLiteral("Warning: Too many macro arguments (max. 9)")), 1);
        QCOMPARE(a.symbol(QStringLiteral("count"))->value, 10);
        QCOMPARE(a.symbol(QStringLiteral("last"))->value, 9);
        // "\10" is the first argument followed by 0.
        QCOMPARE(a.symbol(QStringLiteral("tenth"))->value, 10);
        // Nine arguments are the exact limit and must pass without the warning.
        const Assembly nine = assemble("m macro\n endm\n m 1,2,3,4,5,6,7,8,9\n");
        QCOMPARE(nine.result.warningCount, 0);
    }

    // Rows for macroDefinitionErrors(). The "count" column gives the exact number of times the
    // message may appear, so a message that is reported twice fails the row just as a missing one
    // does.
    void macroDefinitionErrors_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("count");
        QTest::newRow("unterminated") << QByteArray("m macro\n nop\n") << "Error: fatalMacro definition not terminated" << 1;
        // As with a skipped IF, an END inside the body does not close the definition, and the
        // error is fatal.
        QTest::newRow("end inside") << QByteArray("m macro\n end\n nop\n")
                                    << "Error: fatalMacro definition not terminated" << 1;
        QTest::newRow("nested") << QByteArray("m macro\nn macro\n endm\n endm\n nop\n")
                                << "Error: fatalNested macro definitions not allowed" << 1;
        QTest::newRow("defined twice") << QByteArray("m macro\n endm\nm macro\n endm\n")
                                       << "Error: Multiple definition of macro 'm'" << 1;
        // Macros and other symbols share one set of names. A clash with an EQU gives the general
        // symbol message, while a clash with another macro, as in the row above, has its own.
        QTest::newRow("name taken") << QByteArray("m equ 1\nm macro\n endm\n")
                                    << "Error: Multiply defined symbol 'm'" << 1;
        QTest::newRow("no name") << QByteArray(" macro\n") << "Error: MACRO without a macro name" << 1;
        QTest::newRow("endm alone") << QByteArray(" endm\n") << "Error: ENDM not allowed outside a macro" << 1;
        QTest::newRow("label on endm") << QByteArray("m macro\nx endm\n") << "Error: Label not allowed with ENDM" << 1;
        QTest::newRow("exitm outside") << QByteArray(" exitm\n") << "Error: EXITM not allowed outside a macro" << 1;
    }
    void macroDefinitionErrors()
    {
        QFETCH(QByteArray, source);
        QFETCH(QString, message);
        QFETCH(int, count);
        const Assembly a = assemble(source);
        QCOMPARE(a.count(message), count);
        QVERIFY(a.result.errorsFound);
    }

    // EXITM ends the expansion at once, also from inside an IF, and leaves
    // the numbering of the main source alone.
    void exitm()
    {
        // "m 1" stores MOVLW 1 and leaves at EXITM, so neither ENDIF nor MOVLW 9 is reached. "m 2"
        // skips the IF and stores MOVLW 2 and MOVLW 9. The final NOP thus lands at address 3.
        const Assembly a = assemble("m macro\n"
                                    " movlw \\1\n"
                                    " if \\1 == 1\n"
                                    " exitm\n"
                                    " endif\n"
                                    " movlw 9\n"
                                    " endm\n"
                                    " org 0\n"
                                    " m 1\n"
                                    " m 2\n"
                                    " nop\n");
        // No error also means that the IF left open by EXITM was closed along with the expansion.
        // Otherwise it would be reported as missing its ENDIF.
        QCOMPARE(a.result.errorCount, 0);
        QCOMPARE(a.word(0), 0x2801u);
        QCOMPARE(a.word(1), 0x2802u);
        QCOMPARE(a.word(2), 0x2809u);
        QCOMPARE(a.word(3), 0x0000u);
        QVERIFY(a.body().contains(QStringLiteral("0009+      ----  exitm")));
        QCOMPARE(a.body().last(), QStringLiteral("0011  0003 0000  nop"));
    }

    // --- include and device files ---

    void includeFiles()
    {
        // The file is stored as "sub/Part.inc" but also asked for as "SUB\part.inc". It is found
        // both ways, so a backslash works as a folder separator and upper and lower case need not
        // match.
        QMap<QString, QByteArray> files;
        files[QStringLiteral("sub/Part.inc")] = " movlw 2\n movlw 3\n";
        const Assembly a = assemble(" org 0\n movlw 1\n include \"SUB\\part.inc\"\n #include \"sub/Part.inc\"\n movlw 4\n",
                                    files);
        QCOMPARE(a.result.errorCount, 0);
        // Each include adds two words: MOVLW 1 is at 0, the first include fills 1 and 2, the
        // second 3 and 4, and MOVLW 4 ends up at 5.
        QCOMPARE(a.word(1), 0x2802u);
        QCOMPARE(a.word(4), 0x2803u);
        QCOMPARE(a.word(5), 0x2804u);
        // The include line and the file's lines do not advance the number.
        QCOMPARE(a.body(), QStringList({QStringLiteral("0001  0000 ----  org 0"),
                                        QStringLiteral("0002  0000 2801  movlw 1"),
                                        QStringLiteral("0002       ----  include \"SUB\\part.inc\""),
                                        QStringLiteral("0002  0001 2802  movlw 2"),
                                        QStringLiteral("0002  0002 2803  movlw 3"),
                                        QStringLiteral("0002       ----  #include \"sub/Part.inc\""),
                                        QStringLiteral("0002  0003 2802  movlw 2"),
                                        QStringLiteral("0002  0004 2803  movlw 3"),
                                        QStringLiteral("0003  0005 2804  movlw 4")}));
    }

    // A source and an include file an editor saved with a byte-order mark:
    // the mark is no character of their first lines, which assemble as
    // without it (a label the mark stood before is defined by its name).
    void byteOrderMarksAreNoText()
    {
        const QByteArray source(" org 0\nstart movlw 1\n include \"part.inc\"\n goto start\n goto second\n end\n");
        const QByteArray part("second movlw 2\n");
        const QByteArray mark("\xEF\xBB\xBF");
        const Assembly plain = assemble(source, {{QStringLiteral("part.inc"), part}});
        const Assembly marked = assemble(mark + source, {{QStringLiteral("part.inc"), mark + part}});
        QCOMPARE(plain.result.errorCount, 0);
        // On failure the output of the marked source is printed, since an error there would show
        // up as a message about the first line or about an unknown "start" or "second".
        QVERIFY2(marked.result.errorCount == 0, qPrintable(marked.dos.join(QLatin1Char('|'))));
        // Four words are all that the source yields: MOVLW 1, MOVLW 2 from the include, and the
        // two GOTOs. The GOTOs would change if a label behind a mark were lost or moved.
        for (int a = 0; a < 4; ++a)
            QCOMPARE(marked.word(a), plain.word(a));
        QCOMPARE(marked.hex, plain.hex);
    }

    // Names are taken from the base folder given, not the current folder.
    void includeUsesBaseFolder()
    {
        QTemporaryDir elsewhere;
        writeFile(elsewhere.path() + QStringLiteral("/only.inc"), " nop\n");
        const QString old = QDir::currentPath();
        QDir::setCurrent(elsewhere.path());
        const Assembly a = assemble(" org 0\n include \"only.inc\"\n");
        // The old folder is restored before the check, because QVERIFY returns from the function
        // when it fails. The tests that follow would otherwise run in a temporary folder that has
        // been removed.
        QDir::setCurrent(old);
        QVERIFY(a.hasMessage(QStringLiteral("Error: Can't open include file 'only.inc': No such file or directory")));
    }

    // Listing numbers count the main source's lines: a macro called inside
    // an include file does not start counting the include file's lines.
    void listingNumbersFollowMainSource()
    {
        QMap<QString, QByteArray> files;
        files[QStringLiteral("calls.inc")] = " m\n nop\n nop\n";
        const Assembly a = assemble("m macro\n nop\n endm\n org 0\n include \"calls.inc\"\n clrw\n", files);
        QCOMPARE(a.result.errorCount, 0);
        // The include on the fifth line keeps number 4, so CLRW on the sixth line gets 5. Its
        // address is 3, after the macro's NOP at 0 and the include file's two at 1 and 2.
        QCOMPARE(a.body().last(), QStringLiteral("0005  0003 0103  clrw"));
        QVERIFY(a.body().contains(QStringLiteral("0004  0002 0000  nop")));
    }

    // Neither source has a condition that would end the recursion, so the assembler itself has to
    // stop it. The error is fatal and is expected exactly once, not once per nesting level.
    void endlessRecursionStops()
    {
        const Assembly macro = assemble("m macro\n m\n endm\n org 0\n m\n");
        QCOMPARE(macro.count(QStringLiteral("Error: fatalOut of memory")), 1);
        QMap<QString, QByteArray> files;
        files[QStringLiteral("self.inc")] = " include \"self.inc\"\n";
        const Assembly include = assemble(" include \"self.inc\"\n", files);
        QCOMPARE(include.count(QStringLiteral("Error: fatalOut of memory")), 1);
    }

    // File lines longer than 254 characters go on as the next line; macro
    // lines longer than 255 are cut.
    void longLines()
    {
        const QByteArray pad(250, ' ');
        const Assembly a = assemble(" org 0\n" + pad + "nop nop\n");
        QCOMPARE(a.result.errorCount, 0);   // "nop" then " nop" on the next line
        QCOMPARE(a.word(0), 0u);
        // A 0 here, and not 0xFFFFF, shows that the second NOP was stored as an instruction of its
        // own.
        QCOMPARE(a.word(1), 0u);
        // The ORG line counts as one and the overlong line as two, which makes three lines read
        // from a source with two.
        QCOMPARE(a.result.sourceLinesRead, 3);

        const QByteArray arg(200, '1');
        // The expanded line would have 408 characters: 7 for the text up to the first argument,
        // two times 200, and a blank. It is cut to 255 inside its comment, so the NOP survives and
        // is stored. The calling line, with 203 characters, is short enough to be read whole.
        const Assembly b = assemble("m macro\n nop ; \\1 \\1\n endm\n org 0\n m " + arg + "\n");
        QCOMPARE(b.count(QStringLiteral("Error: Line buffer overflow")), 1);
        QCOMPARE(b.word(0), 0u);
        QCOMPARE(b.result.diagnostics.at(0).sourceText.size(), 255);
    }

    void missingIncludeFile()
    {
        const Assembly a = assemble(" org 0\n include \"missing.inc\"\n movlw 1\n include 5\n");
        QCOMPARE(a.dos.mid(0, 3), QStringList({locationLine(a.result.sourcePath, 2),
                                               QStringLiteral(" include \"missing.inc\""),
                                               QStringLiteral("Error: Can't open include file 'missing.inc': No such file or directory")}));
        QVERIFY(a.hasMessage(QStringLiteral("Error: Missing file name after INCLUDE")));
        QCOMPARE(a.word(0), 0x2801u);   // the pass goes on
        QCOMPARE(a.result.errorCount, 2);
    }

    // Only regular files are read: a device has no end and a named pipe
    // would wait for a writer for ever.
    void includeOfFileThatIsNoRegularFile()
    {
        QTemporaryDir dir;
        const QString fifo = dir.filePath(QStringLiteral("pipe.inc"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.inc")));
        const QByteArray source = " org 0\n include \"/dev/zero\"\n include \"" + fifo.toLatin1()
            + "\"\n include \"" + dir.filePath(QStringLiteral("folder.inc")).toLatin1() + "\"\n movlw 1\n";
        const Assembly a = assemble(source);
        QVERIFY(a.hasMessage(QStringLiteral("Error: Can't open include file '/dev/zero': Not a regular file")));
        QVERIFY(a.hasMessage(messageLine(QStringLiteral("Error: Can't open include file '") + fifo
            + QStringLiteral("': Not a regular file"))));
        QVERIFY(a.hasMessage(messageLine(QStringLiteral("Error: Can't open include file '")
            + dir.filePath(QStringLiteral("folder.inc")) + QStringLiteral("': Is a directory"))));
        // Each refused name costs one error. A folder is told apart from the device and the pipe
        // by the reason given in its message.
        QCOMPARE(a.result.errorCount, 3);
        QCOMPARE(a.word(0), 0x2801u);   // the pass goes on
    }

    void endifMissingInIncludeFile()
    {
        QMap<QString, QByteArray> files;
        files[QStringLiteral("open.inc")] = " if 1\n nop\n";
        const Assembly a = assemble(" org 0\n include \"open.inc\"\n endif\n", files);
        QCOMPARE(a.count(QStringLiteral("Error: conditional assembly not terminated by ENDIF")), 1);
        const int at = a.result.messageLines.indexOf(QStringLiteral("Error: conditional assembly not terminated by ENDIF"));
        QCOMPARE(a.result.messageLines.at(at - 2), QStringLiteral("open.inc:2:"));
        // Its IF is closed with the file: the ENDIF of the main source has none.
        QVERIFY(a.hasMessage(QStringLiteral("Error: ENDIF without IF")));
    }

    // The file name is built from the device name: lower case, with "8bit" put in front unless it
    // is already there, then an underscore before it and ".i" after it. Both "8bitAB12" in quotes
    // and AB12 without them lead to "_8bitab12.i".
    void deviceFiles()
    {
        QMap<QString, QByteArray> files;
        files[QStringLiteral("_8bitab12.i")] = "devmark equ 1\n";
        const Assembly a = assemble(" device \"8bitAB12\"\n", files);
        QCOMPARE(a.result.errorCount, 0);
        QVERIFY(a.symbol(QStringLiteral("devmark")));
        const Assembly b = assemble(" device AB12\n", files);
        QCOMPARE(b.result.errorCount, 0);
        QVERIFY(b.symbol(QStringLiteral("devmark")));
        // A missing device file is fatal, unlike a missing include file, after which assembly goes
        // on.
        const Assembly missing = assemble(" device zz\n nop\n");
        QVERIFY(missing.hasMessage(QStringLiteral("Error: fatalCan't open '_8bitzz.i': No such file or directory")));
        const Assembly none = assemble(" device 5\n");
        QVERIFY(none.hasMessage(QStringLiteral("Error: DEVICE requires a device type")));
    }

    // --- CONFIG ---

    void configExpandsPairsLastFirst()
    {
        const QByteArray device = "__config set 0\n"
                                  "__do_config macro\n"
                                  "__config set __config * 16 + \\2\n"
                                  " endm\n";
        const Assembly a = assemble(device + " org 0\n config CP=1, WDT = 2\n; after\n nop\n");
        QCOMPARE(a.result.errorCount, 0);
        QCOMPARE(a.result.configWord, 0x21u);   // the second pair first, then the first
        // The configuration word gets a record of its own at word address 0x2007, after the
        // program record. As in the other records the count 01 stands for one word.
        QCOMPARE(a.hex, QStringList({QStringLiteral(":010000000000FF"), QStringLiteral(":012007000021B7"),
                                     QStringLiteral(":00000001FF")}));
        // The expansions are not listed; the next line shows the word.
        QCOMPARE(a.body().mid(5), QStringList({QStringLiteral("0006       ----  config CP=1, WDT = 2"),
                                               QStringLiteral("0007   00000021 ; after"),
                                               QStringLiteral("0008  0000 0000  nop")}));
    }

    void configErrors_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("message");
        // An empty macro is enough to get past the first check. __config is left out here on
        // purpose of the later row that expects its absence to be reported; the syntax rows give
        // their own messages without it.
        const QByteArray device = "__do_config macro\n endm\n";
        QTest::newRow("no __do_config") << QByteArray(" config A=B\n")
                                        << "Error: __do_config not defined, cannot set configuration bits";
        QTest::newRow("syntax") << device + " config 5=B\n" << "Error: CONFIG syntax error";
        QTest::newRow("no =") << device + " config A B\n" << "Error: '=' expected";
        QTest::newRow("no __config") << device + " config A=B\n"
                                     << "Error: Internal CONFIG error: __config not defined (or wrong type)";
        // __config is defined for this row, so its absence cannot be the reason for the failure.
        // The loop builds K0=V to K30=V, with a comma before every pair but the first.
        QByteArray many = device + "__config set 0\n config ";
        for (int i = 0; i < 31; ++i)
            many += (i ? ", K" : "K") + QByteArray::number(i) + "=V";
        QTest::newRow("31 pairs") << many + "\n" << "Error: Too many config keyword=value pairs";
    }
    void configErrors()
    {
        QFETCH(QByteArray, source);
        QFETCH(QString, message);
        const Assembly a = assemble(source);
        QVERIFY2(a.hasMessage(message), qPrintable(a.result.messageLines.join(QLatin1Char('\n'))));
    }
};

// The class is declared in a .cpp file, so the moc output has to be included here, after the class
// definition. Without it the meta-object that Q_OBJECT declares would have no definition and the
// program would not link.
KORVAN_TEST_MAIN(Asm8StatementTest)
#include "test_asm8_statements.moc"
