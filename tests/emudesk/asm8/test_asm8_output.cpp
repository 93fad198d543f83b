// Instruction encodings, forward references, and the listing, message and
// HEX files of the 8-bit RISC assembler command.
#include "asm8fixture.h"
#include "support/manualclock.h"
#include "support/testmain.h"
#include "support/writelimit.h"

#include <QFileInfo>

#include <thread>

using namespace asm8test;

// Runs whole programs through the assembler and checks the words they encode to and the files they
// leave: listing, messages and HEX. Most tests use the fixture's assemble(), which returns the
// result together with the lines of those files. Tests that need a special folder, a failing write
// or a second run build a Risc8AssemblyRequest themselves with a manual clock, or go through
// runCommand() with a Risc8CommandState that carries the source name in and the error flag out.
// Expected listing lines and HEX records are literal, so a change of layout shows up here.
class Asm8OutputTest : public QObject {
    Q_OBJECT
private slots:
    // The five-line forward-reference program, file by file.
    void forwardReferenceProgram()
    {
        const Assembly a = assemble(" org 0\n"
                                    " goto next\n"
                                    " movlw hibyte(tab)\n"
                                    "next nop\n"
                                    "tab equ 0x1234\n");
        QCOMPARE(a.result.errorCount, 0);
        QCOMPARE(a.result.errorsFound, false);
        QCOMPARE(a.listing.mid(0, 3), QStringList({QStringLiteral("** 8bit assembler v1.18 "),
                                                   QStringLiteral("**  ") + a.result.sourcePath
                                                       + QStringLiteral("  assembled   Wed Jun 30 21:49:08 1993"),
                                                   QStringLiteral(" ")}));
        // "?" marks the words filled in later; the listing keeps them unfilled.
        QCOMPARE(a.body(), QStringList({QStringLiteral("0001  0000 ----  org 0"),
                                        QStringLiteral("0002  0000?1800  goto next"),
                                        QStringLiteral("0003  0001?2800  movlw hibyte(tab)"),
                                        QStringLiteral("0004  0002 0000 next nop"),
                                        QStringLiteral("0005   00001234 tab equ 0x1234")}));
        // The listing has three heading lines and then one line for each of the five source lines,
        // so the closing part starts at index 8.
        QCOMPARE(a.listing.mid(8), QStringList({QString(), QString(), QStringLiteral("Symbol Table:"),
                                                QStringLiteral("name                 decimal    hex"),
                                                QStringLiteral("next                       2  0x0002 (label)"),
                                                QStringLiteral("tab                     4660  0x1234")}));
        // The first byte counts words, not bytes: three words from address 0, each written high
        // byte first. The last byte makes the sum of the record zero: 03 + 18 + 02 + 28 + 12 is 57
        // hex, and 100 - 57 = A9. The words here are the filled-in ones, 1802 for next at 2 and
        // 2812 for the high byte of 0x1234, unlike in the listing.
        QCOMPARE(a.hex, QStringList({QStringLiteral(":03000000180228120000A9"), QStringLiteral(":00000001FF")}));
        QCOMPARE(a.result.hexLines, a.hex);
        QVERIFY(a.dos.isEmpty());
        // The files end their lines with CR LF.
        QFile hex(a.result.hexPath);
        // The file is opened without QIODevice::Text, so the CR bytes are compared as they stand
        // on the disk.
        QVERIFY(hex.open(QIODevice::ReadOnly));
        QCOMPARE(hex.readAll(), QByteArray(":03000000180228120000A9\r\n:00000001FF\r\n"));
        QCOMPARE(QFileInfo(a.result.listPath).fileName(), QStringLiteral("TEMP.lst"));
        QCOMPARE(QFileInfo(a.result.dosPath).fileName(), QStringLiteral("TEMP.dos"));
    }

    void encodings_data()
    {
        // The messages column holds the complete expected list in order, so a row with none also
        // asserts that no warning appears. The statement column is what gets assembled; a row's
        // name is just its label in the test output.
        QTest::addColumn<QString>("statement");
        QTest::addColumn<uint>("word");
        QTest::addColumn<QStringList>("messages");
        const QStringList none;
        QTest::newRow("movlw char") << "movlw 'A'" << 0x2841u << none;
        QTest::newRow("movlw string") << "movlw \"A\"" << 0x2841u << none;
        // Without a destination the result goes to the register: bit 0x80 is set, which makes
        // 0x0785 where ",0" gives 0x0705.
        QTest::newRow("addwf omitted") << "addwf 5" << 0x0785u
                                       << QStringList{QStringLiteral("Warning: Destination speficier omitted")};
        QTest::newRow("addwf omitted before comment") << "addwf 5 ; to f" << 0x0785u
                                                      << QStringList{QStringLiteral("Warning: Destination speficier omitted")};
        QTest::newRow("addwf ,0") << "addwf 5,0" << 0x0705u << none;
        // A destination of 2 is warned about and encoded like 0, so bit 0x80 stays clear.
        QTest::newRow("addwf ,2") << "addwf 5,2" << 0x0705u
                                  << QStringList{QStringLiteral("Warning: Destination specifier not 0 or 1")};
        QTest::newRow("bsf 3,7") << "bsf 3,7" << 0x2783u << none;
        // The bit number sits above the seven register bits, so bit 7 of register 3 is 0x2400 +
        // 0x380 + 3 = 0x2783. Of an 8 only the low three bits are kept, which leaves bit 0 and
        // 0x2403.
        QTest::newRow("bsf 3,8") << "bsf 3,8" << 0x2403u << QStringList{QStringLiteral("Warning: Bit number out of range")};
        // 5000 is 0x1388 and its low 11 bits are 0x388, so the word is 0x0800 + 0x388 = 0x0B88.
        // The word is placed even though one of the messages is an error, and the two messages
        // come in this order.
        QTest::newRow("call 5000") << "call 5000" << 0x0B88u
                                   << QStringList{QStringLiteral("Error: GOTO/CALL address out of range"),
                                                  QStringLiteral("Warning: GOTO/CALL address out of 2K")};
        QTest::newRow("goto 0x800") << "goto 0x800" << 0x1800u
                                    << QStringList{QStringLiteral("Warning: GOTO/CALL address out of 2K")};
        // An out-of-range literal keeps its word, so later addresses stay.
        QTest::newRow("movlw 300") << "movlw 300" << 0x282Cu
                                   << QStringList{QStringLiteral("Warning: 8-bit literal out of range")};
        QTest::newRow("movlw -1") << "movlw -1" << 0x28FFu << none;
        // The register field has seven bits: 0x85 leaves 5, and the 0x80 in the word belongs to
        // the instruction.
        QTest::newRow("movwf 0x85") << "movwf 0x85" << 0x0085u
                                    << QStringList{QStringLiteral("Warning: Register file address out of range")};
        QTest::newRow("adda") << "adda 5" << 0x0705u << none;
        // The mnemonic itself says where the result goes, so it gives the same words as addwf 5,0
        // and addwf 5,1 with no warning about a missing destination.
        QTest::newRow("addm") << "addm 5" << 0x0785u << none;
        QTest::newRow("adcm") << "adcm 3" << 0x3F83u << none;
        QTest::newRow("sbca") << "sbca 3" << 0x3D03u << none;
        QTest::newRow("decmsz") << "decmsz 0x20" << 0x13A0u << none;
        QTest::newRow("tbrdm") << "tbrdm 0x10" << 0x3B90u << none;
        QTest::newRow("tbrda") << "tbrda" << 0x3B00u << none;
        QTest::newRow("clrf") << "clrm 0x21" << 0x01A1u << none;
        QTest::newRow("stx") << "stx 0x21" << 0x00A1u << none;
        QTest::newRow("btfss") << "tstss 3, 2" << 0x3503u << none;
        QTest::newRow("bclr") << "bclr 3, 0" << 0x2003u << none;
        QTest::newRow("xorn") << "xorn 0x0F" << 0x3A0Fu << none;
        QTest::newRow("dt") << "dt 2" << 0x2C02u << none;
        QTest::newRow("jump") << "jump 0x10" << 0x1810u << none;
        QTest::newRow("clra") << "clra" << 0x0103u << none;
        QTest::newRow("clrwdt") << "clrwdt" << 0x0064u << none;
        QTest::newRow("reti") << "reti" << 0x0009u << none;
        QTest::newRow("rets") << "rets" << 0x0008u << none;
        QTest::newRow("slp") << "slp" << 0x0063u << none;
        QTest::newRow("swapf") << "swapf 0x30,0" << 0x1630u << none;
        // The sum inside the parentheses is worked out first: 0x1334, whose high byte is 0x13.
        QTest::newRow("hibyte expression") << "movlw hibyte(0x1234 + 0x100)" << 0x2813u << none;
    }
    void encodings()
    {
        QFETCH(QString, statement);
        QFETCH(uint, word);
        QFETCH(QStringList, messages);
        // The nop after the statement shows that each statement takes exactly one word, including
        // those that draw an error or a warning.
        const Assembly a = assemble(" org 0\n " + statement.toLatin1() + "\n nop\n");
        QCOMPARE(a.word(0), word);
        QCOMPARE(a.word(1), 0u);   // the next statement follows directly
        QStringList got;
        // The message lines also hold location lines and the source text, which the table leaves
        // out. Only the errors and warnings themselves are compared.
        for (const QString& l : a.result.messageLines)
            if (l.startsWith(QLatin1String("Error")) || l.startsWith(QLatin1String("Warning")))
                got << l;
        QCOMPARE(got, messages);
    }

    void rejectedStatements_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("message");
        QTest::newRow("two characters") << "movlw \"AB\"" << "Error: single character expected";
        QTest::newRow("16-bit family") << "addwfc 5" << "Error: Syntax error";
        QTest::newRow("option") << "option" << "Error: Syntax error";
        QTest::newRow("tris") << "tris 6" << "Error: Syntax error";
        QTest::newRow("number") << "5" << "Error: Syntax error";
        QTest::newRow("expression function") << "hibyte(1)" << "Error: Syntax error";
        QTest::newRow("no comma before bit") << "bsf 3" << "Error: ',' expected";
        QTest::newRow("no blank after register") << "addwf 5)" << "Error: Syntax error";
        QTest::newRow("hibyte of a macro") << "movlw hibyte(mac)" << "Error: Invalid symbol type";
        QTest::newRow("local outside LOCAL") << "goto =x" << "Error: Local symbol outside a LOCAL block";
    }
    void rejectedStatements()
    {
        QFETCH(QString, statement);
        QFETCH(QString, message);
        // The macro exists for the row that takes hibyte of its name. The statement is the only
        // one after the ORG, so if it is refused no word is placed.
        const Assembly a = assemble("mac macro\n endm\n org 0\n " + statement.toLatin1() + "\n");
        QVERIFY2(a.hasMessage(message), qPrintable(a.result.messageLines.join(QLatin1Char('\n'))));
        // 0xFFFFF is what the fixture reports for a word that was not placed. It is wider than 14
        // bits, so no instruction can look like it.
        QCOMPARE(a.word(0), 0xFFFFFu);
        QVERIFY(a.hex.isEmpty());
    }

    void forwardReferences()
    {
        const Assembly a = assemble(" org 0\n"
                                    " goto next\n"
                                    " movlw tab\n"
                                    " movlw hibyte(tab)\n"
                                    " call next\n"
                                    " org 0x900\n"
                                    "next nop\n"
                                    "tab equ 0x1234\n");
        QCOMPARE(a.result.errorCount, 0);
        // The label next is at 0x900, whose low 11 bits are 0x100. That gives 0x1800 + 0x100 for
        // the goto and 0x0800 + 0x100 for the call.
        QCOMPARE(a.word(0), 0x1900u);
        // The two references to tab need different parts of 0x1234: the plain one gets the low
        // byte 0x34, the one in hibyte() the high byte 0x12. What is remembered for a forward
        // reference therefore has to include which byte is wanted.
        QCOMPARE(a.word(1), 0x2834u);
        QCOMPARE(a.word(2), 0x2812u);
        QCOMPARE(a.word(3), 0x0900u);
        // Resolved newest first, after the pass, with no location lines.
        QCOMPARE(a.dos, QStringList({QStringLiteral("Warning: next GOTO/CALL address out of 2K"),
                                     QStringLiteral("Warning: next GOTO/CALL address out of 2K")}));
    }

    // A GOTO or CALL to the first and to the last word of every program
    // memory size, by a label defined before it (backward) or after it
    // (forward, filled in after the pass): the word carries the low 11 bits
    // of the address, and an address of 2K or more is warned about either
    // way; one word past the end is out of range.
    void jumpReferencesReachEveryRomEnd_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("mnemonic");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<int>("target");
        // Six sizes, two mnemonics, two directions and two targets make 48 rows. The sizes lie on
        // both sides of 2048, so the rows cover jumps with and without the 2K warning.
        for (int size : {512, 1024, 2048, 4096, 8192, 16384})
            for (const char* mnemonic : {"goto", "call"})
                for (const bool forward : {false, true})
                    for (const int target : {0, size - 1})
                        QTest::addRow("%s %s to %04X of %d words", mnemonic, forward ? "forward" : "backward", target,
                            size)
                            << size << QString::fromLatin1(mnemonic) << forward << target;
    }
    void jumpReferencesReachEveryRomEnd()
    {
        QFETCH(int, size);
        QFETCH(QString, mnemonic);
        QFETCH(bool, forward);
        QFETCH(int, target);
        // The jump at word 1, or at the other end when the target is 1.
        const int at = target == 1 ? size - 2 : 1;
        const QByteArray head = "__progmem_size equ " + QByteArray::number(size) + "\n set_type \"K14\", \"14-bit\"\n";
        const QByteArray jump = " org " + QByteArray::number(at) + "\n " + mnemonic.toLatin1() + " there\n";
        const QByteArray label = " org " + QByteArray::number(target) + "\nthere nop\n";
        // The same pieces are joined in either order: with the jump first the label is still
        // unknown and is filled in later, with the label first it is known at once. The memory
        // size and the chip type come first in both cases.
        const Assembly a = assemble(head + (forward ? jump + label : label + jump));
        QCOMPARE(a.result.errorCount, 0);
        const quint32 base = mnemonic == QLatin1String("goto") ? 0x1800u : 0x0800u;
        // With 4096 words and the target 0xFFF, the low 11 bits are 0x7FF: a goto becomes 0x1FFF
        // and the warning is due. In a chip of 2048 words the last target is 2047, which still
        // fits and draws no warning.
        QCOMPARE(a.word(at), base | (quint32(target) & 0x7FFu));
        const bool warned = !a.result.messageLines.filter(QStringLiteral("GOTO/CALL address out of 2K")).isEmpty();
        QCOMPARE(warned, target >= 2048);
        // The address one past the end is no address of the chip.
        const Assembly past = assemble(head + " org 0\n " + mnemonic.toLatin1() + " " + QByteArray::number(size) + "\n");
        QVERIFY(!past.result.messageLines.filter(QStringLiteral("GOTO/CALL address out of range")).isEmpty());
    }

    void undefinedLabels()
    {
        const Assembly a = assemble(" org 0\n goto nowhere\n local\n goto =inner\n endlocal\n");
        QCOMPARE(a.result.errorCount, 2);
        QVERIFY(a.result.errorsFound);
        QVERIFY(a.hex.isEmpty());
        // The local one is reported at its ENDLOCAL, the global one at the end.
        QCOMPARE(a.dos, QStringList({locationLine(a.result.sourcePath, 5), QStringLiteral(" endlocal"),
                                     QStringLiteral("Error: Undefined label '=inner'"),
                                     QStringLiteral("Error: Undefined label 'nowhere'")}));
        // A name that was referred to but not defined is still listed in the symbol table, marked
        // UNDEFINED.
        QVERIFY(a.symbolTable().contains(QStringLiteral("nowhere               UNDEFINED")));
        QCOMPARE(a.totals(), QStringList({QStringLiteral("2 errors found")}));
    }

    void overlappingCode()
    {
        const Assembly a = assemble(" org 0\n nop\n org 0\n clrw\n");
        QVERIFY(a.hasMessage(QStringLiteral("Error: Overlapping code at 0x0")));
        // The later statement wins: word 0 holds the clrw and not the nop, even though the overlap
        // is reported.
        QCOMPARE(a.word(0), 0x0103u);
    }

    void dataWords()
    {
        // The second value needs 15 bits. It is cut to 14, and 0x4001 & 0x3FFF is 1, so the word
        // is placed and the third value stays at address 2.
        const Assembly a = assemble(" org 0\n data 1, 0x4001, 3\n");
        QCOMPARE(a.word(0), 1u);
        QCOMPARE(a.word(1), 1u);
        QCOMPARE(a.word(2), 3u);
        QCOMPARE(a.count(QStringLiteral("Warning: DATA value out of range")), 1);
        // The warning stands above the statement's first line. Each further word gets a line of
        // its own with the same line number and no source text.
        QCOMPARE(a.body().mid(1), QStringList({QStringLiteral("Warning: DATA value out of range"),
                                               QStringLiteral("0002  0000 0001  data 1, 0x4001, 3"),
                                               QStringLiteral("0002  0001 0001"),
                                               QStringLiteral("0002  0002 0003")}));
        QCOMPARE(a.totals(), QStringList({QStringLiteral("1 warning")}));
    }

    void hexRecords()
    {
        const Assembly one = assemble(" org 0\n nop\n");
        QCOMPARE(one.hex, QStringList({QStringLiteral(":010000000000FF"), QStringLiteral(":00000001FF")}));
        QCOMPARE(one.body(), QStringList({QStringLiteral("0001  0000 ----  org 0"),
                                          QStringLiteral("0002  0000 0000  nop")}));

        // A record holds at most eight words, so the ninth starts a new one at address 0008, which
        // counts words. The gap up to 0x20 starts another. In the last data record 01 + 20 + 3F +
        // FF is 15F hex, and the checksum of 5F is A1.
        const Assembly nine = assemble(" org 0\n data 1,2,3,4,5,6,7,8,9\n org 0x20\n data 0x3FFF\n");
        QCOMPARE(nine.hex, QStringList({QStringLiteral(":0800000000010002000300040005000600070008D4"),
                                        QStringLiteral(":010008000009EE"),
                                        QStringLiteral(":010020003FFFA1"),
                                        QStringLiteral(":00000001FF")}));
    }

    // Where the ID and configuration words go for each core type.
    void coreTypesPlaceIdAndConfig()
    {
        // The configuration macro has an empty body, so __config keeps the 0x3F it is set to here.
        // That is the word expected in the output, whatever A=B says.
        const QByteArray device = "__config set 0x3F\n__do_config macro\n endm\n";
        const Assembly b12 = assemble(device + "__progmem_size equ 512\n set_type \"K12\", \"12-bit\"\n org 0\n nop\n picid 1\n config A=B\n");
        QCOMPARE(b12.result.errorCount, 0);
        // The ID words follow directly after the 512 words of program memory, at 0x200. One value
        // is given and the record carries four words, the other three being 3FFF. The
        // configuration word goes to 0x0FFF.
        QCOMPARE(b12.hex, QStringList({QStringLiteral(":010000000000FF"), QStringLiteral(":0402000000013FFF3FFF3FFF3F"), QStringLiteral(":010FFF00003FB2"),
                                       QStringLiteral(":00000001FF")}));
        const Assembly b16 = assemble(device + " set_type \"K16\", \"16bit_nomul\"\n org 0\n nop\n config A=B\n");
        QCOMPARE(b16.result.errorCount, 0);
        // No encoder for the 16-bit cores: the NOP places nothing, so there
        // is no code and no HEX file; the configuration word is kept.
        QVERIFY(b16.hex.isEmpty());
        QCOMPARE(b16.totals(), QStringList({QStringLiteral("No code generated")}));
        QCOMPARE(b16.result.configWord, 0x3Fu);
        const Assembly b16eeprom = assemble(device + "__data_eeprom_size equ 4\n set_type \"K16\", \"16-bit\"\n org 0\n edata 7\n config A=B\n");
        // Data for the EEPROM is enough to get a HEX file even when no instruction was placed. The
        // records are not sorted by address: the configuration word at FE00 comes before the
        // EEPROM data at 2100.
        QCOMPARE(b16eeprom.hex, QStringList({QStringLiteral(":01FE0000003FC2"), QStringLiteral(":012100000007D7"),
                                             QStringLiteral(":00000001FF")}));
    }

    void totals()
    {
        // The summary line is worded differently for one error and for several, and likewise for
        // warnings. This test covers one error and two warnings; undefinedLabels() has two errors
        // and dataWords() one warning.
        const Assembly oneError = assemble(" org 0\n nop\n goto\n");
        QCOMPARE(oneError.totals(), QStringList({QStringLiteral("1 error found")}));
        QVERIFY(oneError.hex.isEmpty());
        QVERIFY(QFileInfo::exists(oneError.result.hexPath));   // created, but empty

        const Assembly twoWarnings = assemble(" org 0\n bsf 3,9\n movlw 999\n");
        QCOMPARE(twoWarnings.totals(), QStringList({QStringLiteral("2 warnings")}));
        QCOMPARE(twoWarnings.result.errorsFound, false);
        // Warnings do not hold the HEX file back: both words fit into one data record, and the end
        // record makes the second line.
        QCOMPARE(twoWarnings.hex.size(), 2);

        // An EQU alone places no word. That is reported in the totals but is not an error, so
        // errorsFound stays false while the HEX file has no lines.
        const Assembly noCode = assemble("x equ 1\n");
        QCOMPARE(noCode.totals(), QStringList({QStringLiteral("No code generated")}));
        QVERIFY(noCode.hex.isEmpty());
        QCOMPARE(noCode.result.errorsFound, false);
    }

    void symbolTable()
    {
        const Assembly a = assemble("__hidden equ 1\n"
                                    "zeta set -1\n"
                                    "Alpha equ 5\n"
                                    "m macro\n endm\n"
                                    " org 0x0F\n"
                                    "first nop\n"
                                    "beta nop\n"
                                    " cblock 0x30\n reg\n endc\n");
        // Names are sorted without regard to case, which puts Alpha before beta. A name that
        // starts with two underscores is left out of the table but stays in the symbols, as the
        // check below shows. Hex values have at least four digits, and -1 takes eight.
        QCOMPARE(a.symbolTable(), QStringList({QStringLiteral("Alpha                      5  0x0005"),
                                               QStringLiteral("beta                      16  0x0010 (label)"),
                                               QStringLiteral("first                     15  0x000f"),
                                               QStringLiteral("m                      MACRO"),
                                               QStringLiteral("reg                       48  0x0030 (regfile)"),
                                               QStringLiteral("zeta                      -1  0xffffffff (set)")}));
        QVERIFY(a.symbol(QStringLiteral("__hidden")));
    }

    // A message in a macro expansion: location lines go to the message file
    // and window, the message line also to the listing.
    void messagesInMacro()
    {
        // One statement draws both errors. An operand that begins with an unknown name is taken as
        // a forward reference to that name, so "+ 1" is left over and counts as extraneous. The
        // reference itself is only found to be undefined at the end of the pass.
        const Assembly a = assemble("m macro\n"
                                    " nop\n"
                                    " movlw nosuch + 1\n"
                                    " endm\n"
                                    " org 0\n"
                                    " m\n");
        const QStringList expected = {QStringLiteral("(Macro m line 2)"), locationLine(a.result.sourcePath, 6),
                                      QStringLiteral(" movlw nosuch + 1"),
                                      QStringLiteral("Error: Extraneous characters after a valid source line"),
                                      QStringLiteral("Error: Undefined label 'nosuch'")};
        QCOMPARE(a.dos, expected);
        QCOMPARE(a.result.messageLines, expected);
        QVERIFY(!a.listing.contains(QStringLiteral("(Macro m line 2)")));
        // The first five listing lines are the four of the macro definition and the ORG. The lines
        // of the expansion carry the number of the call, 6, with a + after it.
        QCOMPARE(a.body().mid(5), QStringList({QStringLiteral("0006       ----  m"),
                                               QStringLiteral("0006+ 0000 0000  nop"),
                                               QStringLiteral("0006+ 0001?2800  movlw nosuch + 1"),
                                               QStringLiteral("Error: Extraneous characters after a valid source line"),
                                               QStringLiteral("Error: Undefined label 'nosuch'")}));
        const Risc8Diagnostic& d = a.result.diagnostics.at(0);
        QCOMPARE(d.macroName, QStringLiteral("m"));
        QCOMPARE(d.macroLine, 2);
        QCOMPARE(d.fileLine, 6);
        QCOMPARE(d.mainSourceLine, 6);
        QCOMPARE(d.inMainSource, false);
        QCOMPARE(a.listing.at(d.listingIndex), d.text);
        QCOMPARE(d.listingNumber, 6);
        // Both are about the expansion's line: the one found after it was
        // listed, and the label it named, found at the end of the pass.
        for (const Risc8Diagnostic& e : a.result.diagnostics)
            QCOMPARE(a.listing.value(e.lineListingIndex), QStringLiteral("0006+ 0001?2800  movlw nosuch + 1"));
    }

    // Where a diagnostic came from, for the error locator.
    void diagnosticLocations()
    {
        QMap<QString, QByteArray> files;
        files[QStringLiteral("part.inc")] = " nop\n bsf 3,9\n";
        const Assembly a = assemble(" org 0\n include \"part.inc\"\n movlw 300\n", files);
        QCOMPARE(a.result.diagnostics.size(), 2);
        const Risc8Diagnostic& inc = a.result.diagnostics.at(0);
        QCOMPARE(inc.kind, Risc8Diagnostic::Warning);
        QCOMPARE(inc.fileName, QStringLiteral("part.inc"));
        QCOMPARE(inc.filePath, a.dir->path() + QStringLiteral("/part.inc"));
        // Inside an include, fileLine counts in the included file, while mainSourceLine stays on
        // the line of the include statement. Both happen to be 2 here.
        QCOMPARE(inc.fileLine, 2);
        QCOMPARE(inc.mainSourceLine, 2);
        QCOMPARE(inc.inMainSource, false);
        QCOMPARE(inc.sourceText, QStringLiteral(" bsf 3,9"));
        const Risc8Diagnostic& main = a.result.diagnostics.at(1);
        QCOMPARE(main.text, QStringLiteral("Warning: 8-bit literal out of range"));
        // The text carries the kind in front, as it appears in the listing; the message is the
        // same without it.
        QCOMPARE(main.message, QStringLiteral("8-bit literal out of range"));
        QCOMPARE(main.fileLine, 3);
        QCOMPARE(main.inMainSource, true);
        QCOMPARE(a.listing.at(main.listingIndex), main.text);
        // The message stands just before the listing line it concerns.
        // (The include line and the included lines take no number.)
        QCOMPARE(a.listing.at(main.listingIndex + 1), QStringLiteral("0002  0002 282C  movlw 300"));
        QCOMPARE(main.lineListingIndex, main.listingIndex + 1);
        QCOMPARE(a.listing.value(inc.lineListingIndex), QStringLiteral("0001  0001 2483  bsf 3,9"));
    }

    void aFolderBeyondLatin1()
    {
        // The source lies in a folder whose name is beyond one byte a
        // character, and includes a file of such a name as its text spells
        // it (UTF-8). Both are found; the listing names the source by the
        // bytes the file system knows it by, and a message names the include.
        QTemporaryDir dir;
        const QString folder = dir.path() + QStringLiteral("/\u6D4B\u8BD5");
        // The three bytes are the UTF-8 form of U+5B9A, the name under which the next line creates
        // the include file.
        writeFile(folder + QStringLiteral("/TEMP.ASM"), " org 0\n include \"\xE5\xAE\x9A.inc\"\n nop\n");
        writeFile(folder + QStringLiteral("/\u5B9A.inc"), " bsf 3,9\n");
        korvan::ManualClock clock;
        Risc8AssemblyRequest request;
        request.sourceFile = folder + QStringLiteral("/TEMP.ASM");
        request.clock = &clock;
        const Risc8AssemblyResult r = Risc8Assembler().assemble(request);
        QVERIFY(!r.sourceUnreadable);
        QCOMPARE(r.sourcePath, folder + QStringLiteral("/TEMP.ASM"));
        QCOMPARE(r.listPath, folder + QStringLiteral("/TEMP.lst"));
        QCOMPARE(r.errorCount, 0);
        // The bsf 3,9 in the include is the only statement that draws a message, so this one
        // warning proves that the file was found and read.
        QCOMPARE(r.diagnostics.size(), 1);
        QCOMPARE(r.diagnostics.at(0).fileName, QStringLiteral("\u5B9A.inc"));
        QCOMPARE(r.diagnostics.at(0).filePath, folder + QStringLiteral("/\u5B9A.inc"));
        QByteArray listing;
        QVERIFY(korvan::readFileBytes(r.listPath, listing));
        // The listing is compared as raw bytes, because the path in its heading is in the encoding
        // of the file system. QFile::encodeName() gives the same bytes.
        QVERIFY(listing.contains("**  " + QFile::encodeName(request.sourceFile) + "  assembled"));
        QCOMPARE(readLines(r.hexPath).size(), 2);
    }

    void fatalErrors()
    {
        // The source ends before an ENDM, so the definition is still open at the end. In the text
        // of a fatal error the word "fatal" runs straight into the message.
        const Assembly a = assemble("m macro\n nop\n");
        QVERIFY(a.hasMessage(QStringLiteral("Error: fatalMacro definition not terminated")));
        QCOMPARE(a.result.diagnostics.at(0).kind, Risc8Diagnostic::Fatal);

        QByteArray many = " org 0\n";
        // 25 faulty lines are more than the assembler puts up with. It reports 20 of them, and the
        // message that it gives up counts as error 21.
        for (int i = 0; i < 25; ++i)
            many += " goto\n";
        const Assembly tooMany = assemble(many);
        QCOMPARE(tooMany.count(QStringLiteral("Error: Expression syntax error")), 20);
        QVERIFY(tooMany.hasMessage(QStringLiteral("Error: fataltoo many errors, aborting")));
        QCOMPARE(tooMany.result.errorCount, 21);

        // The first nop fills the last address, 4095, and the second has no room. The message
        // appears once although a third nop follows, since a fatal error ends the assembly.
        const Assembly full = assemble(" org 4095\n nop\n nop\n nop\n");
        QCOMPARE(full.count(QStringLiteral("Error: fatalCode address out of range")), 1);
    }

    // Messages are cut to their line length.
    void longMessagesAreCut()
    {
        const QByteArray name(200, 'n');
        const Assembly a = assemble("x equ " + name + "\n");
        const QString error = a.result.messageLines.last();
        // The 7 is the length of "Error: ", which is not part of the limit of 120. The words
        // before the name take 18 characters, so 102 of its 200 letters remain.
        QCOMPARE(error.size(), 7 + 120);
        QCOMPARE(error, QStringLiteral("Error: Undefined symbol '") + QString(120 - 18, QLatin1Char('n')));
        QCOMPARE(a.result.messageLines.at(1).size(), 100);   // the source line
        // With the label at 0x900 the goto is sure to draw the 2K warning. The long name uses up
        // all 118 characters, so the wording after it is cut away; with the 9 of "Warning: " the
        // line is as long as the error above, 127.
        const Assembly b = assemble(" org 0\n goto " + name + "\n org 0x900\n" + name + " nop\n");
        const QString warning = b.result.messageLines.last();
        QCOMPARE(warning.size(), 9 + 118);
        QCOMPARE(warning, QStringLiteral("Warning: ") + QString(118, QLatin1Char('n')));
    }

    void unwritableOutputFiles()
    {
        QTemporaryDir dir;
        writeFile(dir.path() + QStringLiteral("/TEMP.ASM"), " org 0\n nop\n");
        // Folders take the names of the listing and the message file, so neither can be opened for
        // writing. This works whatever rights the user running the test has.
        QDir(dir.path()).mkdir(QStringLiteral("TEMP.lst"));
        QDir(dir.path()).mkdir(QStringLiteral("TEMP.dos"));
        korvan::ManualClock clock;
        Risc8AssemblyRequest request;
        request.sourceFile = dir.path() + QStringLiteral("/TEMP.ASM");
        request.clock = &clock;
        const Risc8AssemblyResult r = Risc8Assembler().assemble(request);
        QVERIFY(r.errorsFound);
        QCOMPARE(r.errorCount, 2);
        QCOMPARE(r.fileBoxes.size(), 2);
        QCOMPARE(r.fileBoxes.at(0).caption, QStringLiteral("list file create error"));
        QCOMPARE(r.fileBoxes.at(0).text, QStringLiteral("\n can not create list file \n "));
        QCOMPARE(r.fileBoxes.at(1).caption, QStringLiteral("dos file create error"));
        // The second box repeats the text of the first and adds its own, so the texts pile up from
        // box to box.
        QCOMPARE(r.fileBoxes.at(1).text,
                 QStringLiteral("\n can not create list file \n \n can not create dos file \n "));
        QVERIFY(r.messageLines.at(0).startsWith(messageLine(QStringLiteral("Error: fatalCan't create listing file '")
                                                            + dir.path() + QStringLiteral("/TEMP.lst': "))));
        QVERIFY(r.messageLines.at(1).startsWith(QStringLiteral("Error: fatalCan't create dos file '")));
        // Nothing is assembled; the HEX file is created and stays empty.
        QCOMPARE(r.codeGenerated, false);
        QVERIFY(QFileInfo(r.hexPath).isFile());
        QCOMPARE(QFileInfo(r.hexPath).size(), 0);
    }

    void outputThatCannotBeWrittenWhole()
    {
        // Listing off and many data words: the HEX file is the largest of the
        // three, so a limit between them fails its write alone.
        QByteArray source(" opt nolist\n org 0\n");
        // These 512 words make 64 records of 45 bytes each with CR LF, and 13 bytes for the end
        // record: 2893 bytes, well above the limit of 1500 used below.
        for (int i = 0; i < 64; ++i)
            source += " data 1,2,3,4,5,6,7,8\n";
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/TEMP.ASM");
        writeFile(path, source);
        const QString hexPath = dir.path() + QStringLiteral("/TEMP.hex");
        // An older HEX file is put in place first, so that the test can see whether a failed write
        // damages it.
        writeFile(hexPath, ":00000001FF\r\n");
        korvan::ManualClock clock;
        Risc8AssemblyRequest request;
        request.sourceFile = path;
        request.clock = &clock;
        Risc8AssemblyResult r;
        {
            // The limit lasts for this block only; the files are read back once it is lifted.
            korvan::test::WriteLimit full(1500);
            r = Risc8Assembler().assemble(request);
        }
        // The source itself has no errors and its code was generated, but the failed write sets
        // errorsFound all the same. Callers have to look at that flag and not at the count.
        QCOMPARE(r.errorCount, 0);
        QVERIFY(r.codeGenerated);
        QVERIFY(r.errorsFound);
        QVERIFY(!r.hexWritten);
        // The result reports no HEX lines when the file was not written, so it does not promise
        // what the disk lacks.
        QCOMPARE(r.hexLines, QStringList());
        QCOMPARE(r.writeErrors.size(), 1);
        QVERIFY2(r.writeErrors.first().startsWith(hexPath + QStringLiteral(": ")), qPrintable(r.writeErrors.first()));
        QCOMPARE(r.messageLines.last(), writeErrorLine(r.writeErrors.first()));
        // The disk keeps the old HEX file whole.
        QCOMPARE(readLines(hexPath), QStringList{QStringLiteral(":00000001FF")});

        // The command counts it as failed.
        Risc8CommandState state;
        state.sourcefilename = path;
        {
            korvan::test::WriteLimit full(1500);
            // Cut short by the write limit: the files left are what is checked.
            (void)Risc8Assembler().runCommand(state, dir.path(), &clock);
        }
        QCOMPARE(state.asm8errorsfound, 1);
        // With room again, the same source assembles and writes its HEX file.
        r = Risc8Assembler().assemble(request);
        // The same request succeeds once the limit is gone. The sizes below confirm the premise of
        // the test: 1500 lies above the listing and the message file and below the HEX file.
        QVERIFY(r.hexWritten);
        QCOMPARE(readLines(hexPath), r.hexLines);
        QVERIFY(QFileInfo(hexPath).size() > 1500);
        QVERIFY(QFileInfo(r.listPath).size() < 1500);
        QVERIFY(QFileInfo(r.dosPath).size() < 1500);
    }

    void unreadableSource()
    {
        QTemporaryDir dir;
        Risc8CommandState state;
        QCOMPARE(state.sourcefilename, QStringLiteral("test.asm"));
        korvan::ManualClock clock;
        // The relative name in the state is looked up in the folder passed along. When the source
        // cannot be read, the flag is set and no output file is created, not even an empty one.
        const Risc8AssemblyResult r = Risc8Assembler().runCommand(state, dir.path(), &clock);
        QVERIFY(r.sourceUnreadable);
        QCOMPARE(state.asm8errorsfound, 1);
        QCOMPARE(r.sourcePath, dir.path() + QStringLiteral("/test.asm"));
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());

        writeFile(dir.path() + QStringLiteral("/test.asm"), " org 0\n nop\n");
        QStringList streamed;
        // The state is used again with its flag still at 1, so the 0 below shows that a successful
        // run clears it. The callback receives message lines, and a clean source has none.
        const Risc8AssemblyResult ok = Risc8Assembler().runCommand(state, dir.path(), &clock,
                                                                   [&](const QString& l) { streamed << l; });
        QCOMPARE(state.asm8errorsfound, 0);
        QCOMPARE(ok.hexLines.size(), 2);
        QVERIFY(streamed.isEmpty());
        QCOMPARE(clock.nowMs(), 20);   // the heading's wait goes through the clock
    }

    // A second assembly starts from nothing and replaces the files.
    void assembliesAreIndependent()
    {
        // The first run leaves an error in the message file and no HEX records. The second uses
        // the same paths, so anything left over from the first would show in the checks below.
        const Assembly first = assemble(" org 0\n goto\n");
        writeFile(first.result.sourcePath, " org 0\n nop\n");
        korvan::ManualClock clock;
        Risc8AssemblyRequest request;
        request.sourceFile = first.result.sourcePath;
        request.clock = &clock;
        const Risc8AssemblyResult second = Risc8Assembler().assemble(request);
        QCOMPARE(second.errorCount, 0);
        QVERIFY(second.messageLines.isEmpty());
        QCOMPARE(readLines(second.hexPath).size(), 2);
        QVERIFY(readLines(second.dosPath).isEmpty());
    }

    // The command runs on worker threads: assemblies share no state.
    void concurrentAssemblies()
    {
        QByteArray source = "m macro\n movlw \\1\n endm\n org 0\n";
        // Each round places two words, 4000 in all. Every goto but the last refers forward to the
        // next label, and the last wraps round to l0. The mask keeps the movlw operand within
        // eight bits.
        for (int i = 0; i < 2000; ++i)
            source += "l" + QByteArray::number(i) + " m " + QByteArray::number(i & 0xFF) + "\n goto l"
                + QByteArray::number((i + 1) % 2000) + "\n";
        const Assembly reference = assemble(source);
        QCOMPARE(reference.result.errorCount, 0);
        // Each thread writes to its own element, so no lock is needed. The counter t is captured
        // by value because it changes while the threads run, and the comparisons wait until all of
        // them have been joined.
        Assembly results[4];
        std::thread workers[4];
        for (int t = 0; t < 4; ++t)
            workers[t] = std::thread([&, t] { results[t] = assemble(source); });
        for (std::thread& w : workers)
            w.join();
        for (const Assembly& r : results) {
            QCOMPARE(r.hex, reference.hex);
            QCOMPARE(r.body(), reference.body());
        }
    }
};

KORVAN_TEST_MAIN(Asm8OutputTest)
#include "test_asm8_output.moc"
