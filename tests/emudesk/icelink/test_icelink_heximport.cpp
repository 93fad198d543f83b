// The HEX import: the transform of the compiler's records, the object text
// in word-line form and the code-option lines.
#include "emudesk/icelink/hexobjects.h"
#include "emudesk/icelink/hextransform.h"
#include "shared/textfile.h"
#include "shared/treefile.h"
#include "support/testmain.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace emudesk;

namespace {
// The report ends its last line with a "\n" too, so split() leaves one empty string behind it. It
// is dropped here because the tests read the closing line with last() or mid(size - 2) and would
// otherwise compare that empty string.
QStringList reportLines(const HexTransformer& t)
{
    QStringList lines = t.report().split(QLatin1Char('\n'));
    lines.removeLast(); // after the last "\n"
    return lines;
}
} // namespace

// Runs the transform on records held in the tests and judges it by three results: transformed()
// holds the lines to be written, report() the echoed input with its messages, and ok() whether it
// got through. A warning is counted and leaves ok() true; an error ends the run and makes it
// false.
class HexTransformTest : public QObject {
    Q_OBJECT
private slots:
    // The data bytes hold a word low byte first: 05 28 is 0x2805, which becomes 0x1805. The
    // transform changes just the high byte, so the checksum moves by the same amount the other
    // way: 0x28 to 0x18 takes 0x10 off the sum, and D1 becomes E1.
    void convertsOneRecord_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("expected");
        QTest::newRow("goto 5") << ":020000000528D1" << ":020000000518E1";
        QTest::newRow("movlw 0x55") << ":02000000553079" << ":02000000552881";
        QTest::newRow("bsf") << ":02000000831665" << ":02000000832655";
        QTest::newRow("call 0x123") << ":020000002321BA" << ":020000002309D2";
        // The high byte 0x00 of a movwf maps to itself, so the record comes out with its bytes and
        // its checksum 5D unchanged.
        QTest::newRow("movwf keeps") << ":02000000A1005D" << ":02000000A1005D";
        QTest::newRow("byte ops 8..15") << ":020000002A08CC" << ":020000002A10C4";
        // A changed record is written again with the checksum of its new
        // bytes; one the transform leaves alone goes out as it came.
        QTest::newRow("lower-case letters") << ":020000000528d1" << ":020000000518E1";
    }
    // Each record is followed by an end record, since a transform without one is an error. The
    // report echoes the record as it was given, not as it was converted: in the lower-case row it
    // still shows "d1" while transformed() shows the new bytes in capitals.
    void convertsOneRecord()
    {
        QFETCH(QString, record);
        QFETCH(QString, expected);
        HexTransformer t;
        t.transform({record, QStringLiteral(":00000001FF")});
        QVERIFY2(t.ok(), qPrintable(t.report()));
        QCOMPARE(t.transformed(), (QStringList{expected, QStringLiteral(":00000001FF")}));
        QCOMPARE(reportLines(t),
                 (QStringList{record, QStringLiteral(":00000001FF"), QStringLiteral("Warning number: 0"),
                              QStringLiteral("No error")}));
    }

    // Where the low bits of the high byte belong to the operand they must survive the change of
    // class. The call 0x27FF gives 0x0F, which is 0x08 with the address bits 7 kept, and the goto
    // 0x2FFF gives 0x1F, which is 0x18 with the same bits; in the bit rows the bit number is
    // carried the same way.
    void highBytesOfEveryClass_data()
    {
        QTest::addColumn<int>("word");
        QTest::addColumn<int>("high"); // -1: unknown
        QTest::newRow("nop") << 0x0000 << 0x00;
        QTest::newRow("return") << 0x0008 << 0x00;
        QTest::newRow("sleep") << 0x0063 << 0x00;
        // With a high byte of 0x00 the low byte decides: 0x0008 and 0x0063 are instructions,
        // 0x0005 and 0x007F are not, and 0x00FF, with bit 7 set, is a movwf. A table indexed by
        // the high byte alone could not tell these apart.
        QTest::newRow("0x0005 unknown") << 0x0005 << -1;
        QTest::newRow("0x007F unknown") << 0x007F << -1;
        QTest::newRow("movwf") << 0x00FF << 0x00;
        QTest::newRow("clrf") << 0x01A0 << 0x01;
        QTest::newRow("addwf") << 0x0720 << 0x07;
        QTest::newRow("movf") << 0x0820 << 0x10;
        QTest::newRow("incfsz") << 0x0F20 << 0x17;
        QTest::newRow("bcf bit 7") << 0x13A0 << 0x23;
        QTest::newRow("btfsc") << 0x1820 << 0x30;
        QTest::newRow("btfss bit 7") << 0x1FA0 << 0x37;
        QTest::newRow("call 0x7FF") << 0x27FF << 0x0F;
        QTest::newRow("goto 0x7FF") << 0x2FFF << 0x1F;
        QTest::newRow("retlw") << 0x3400 << 0x2C;
        QTest::newRow("iorlw") << 0x3800 << 0x38;
        QTest::newRow("andlw") << 0x3900 << 0x39;
        QTest::newRow("xorlw") << 0x3A00 << 0x3A;
        QTest::newRow("0x3B00 unknown") << 0x3B00 << -1;
        // 0x3D gives 0x3C, and 0x3F in the next row gives 0x3E: the lowest bit of the high byte is
        // not carried over here. The instruction set leaves that bit open in both instructions.
        QTest::newRow("sublw") << 0x3D00 << 0x3C;
        QTest::newRow("addlw") << 0x3F00 << 0x3E;
    }
    void highBytesOfEveryClass()
    {
        QFETCH(int, word);
        QFETCH(int, high);
        const std::optional<int> got = transformedhighbyte(word);
        // An empty result means the word is unknown. It is shown as -1, which no high byte can
        // equal; 0 would not do, because 0x00 is the right answer for nop, return, sleep and
        // movwf.
        QCOMPARE(got.value_or(-1), high);
    }

    // Puts all the kinds of warning into one run, to show that each leaves the lines after it to
    // be worked on and that the count runs over the whole file.
    void warningsGoOn()
    {
        HexTransformer t;
        t.transform({
            QStringLiteral("no colon here"),
            QStringLiteral(":02400E00723FFF"),       // word address 0x2007
            QStringLiteral(":0600000005282800053001"), // word 2 unknown, word 3 not converted
            QStringLiteral(":020000000528D2"),       // wrong checksum, still converted
            QStringLiteral(":020000040000FA"),       // extended address: echoed, address kept
            QStringLiteral(":02000200003BC1"),       // 0x3B00 unknown
            QStringLiteral(":00000001FF"),
        });
        QVERIFY(t.ok());
        // The five are the missing colon, the address 2007, word 2 of the third line, the checksum
        // D2 and the word 0x3B00. The checksum 01 of the third line does not fit its bytes either
        // (70 would), but it brings no sixth warning: the first unknown word ends the work on its
        // record.
        QVERIFY2(t.warnings() == 5, qPrintable(t.report()));
        // Seven lines go in and seven come out, warned about or not. In the third, 0x2805 has
        // become 0x1805 before the unknown 0x0028 was met, and 0x3005 behind it stays as it was.
        // The new bytes 06 05 18 28 05 30 add up to 0x80, so the checksum is 80.
        QCOMPARE(t.transformed(), (QStringList{
                                      QStringLiteral("no colon here"),
                                      QStringLiteral(":02400E00723FFF"),
                                      // Changed records carry the checksum of their
                                      // new bytes (the wrong one was warned about).
                                      QStringLiteral(":0600000005182800053080"),
                                      QStringLiteral(":020000000518E1"),
                                      QStringLiteral(":020000040000FA"),
                                      QStringLiteral(":02000200003BC1"),
                                      QStringLiteral(":00000001FF"),
                                  }));
        const QStringList report = reportLines(t);
        // A warning stands above the echo of the line it is about. Data bytes are counted from 1
        // and the high byte is the one named: byte4 is the 00 of the second word 28 00, and byte2
        // further down is the 3B of 00 3B.
        QCOMPARE(report.mid(0, 6), (QStringList{
                                       QStringLiteral("Warning: line started without :"),
                                       QStringLiteral("no colon here"),
                                       QStringLiteral("Warning:rom address out of 8K '2007'"),
                                       QStringLiteral(":02400E00723FFF"),
                                       QStringLiteral("Warning:unknown instruction in byte4"),
                                       QStringLiteral(":0600000005282800053001"),
                                   }));
        QVERIFY(report.contains(QStringLiteral("Warning:Object file checksum error")));
        QVERIFY(report.contains(QStringLiteral("Warning:unknown instruction in byte2")));
        // Warnings alone still close with "No error"; the count in the line before it is what
        // tells them from a run without any.
        QCOMPARE(report.mid(report.size() - 2),
                 (QStringList{QStringLiteral("Warning number: 5"), QStringLiteral("No error")}));
    }

    // Each row breaks one rule, so the message can be tied to one check. Where the order of the
    // checks matters the rest of the record is kept in order.
    void errorsStop_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("error");
        QTest::newRow("no end record") << QStringList{":020000000528D1"} << "Error: EOF in object file";
        // Eight characters end before the record type is complete, so this is refused without
        // regard to the count. The next row has a full head but three data bytes where its count
        // asks for four and a checksum.
        QTest::newRow("short line") << QStringList{":0200000", ":00000001FF"} << "Error: hex format line too short";
        QTest::newRow("short for count")
            << QStringList{":04000000052805", ":00000001FF"} << "Error: hex format line too short when count is counted";
        QTest::newRow("long for count")
            << QStringList{":02000000052800D1", ":00000001FF"} << "Error: hex format line too long when count is counted";
        // A count of 2 makes a record of 15 characters and this one has 16. The length is compared
        // in characters: counted in whole bytes, the single trailing digit would go unnoticed.
        QTest::newRow("a letter long for count")
            << QStringList{":020000000528D10", ":00000001FF"} << "Error: hex format line too long when count is counted";
        // A word takes two bytes, so a record with an odd count or an odd address cannot be cut
        // into words. Both rows carry the right length and the right checksum D0, which leaves the
        // oddness as the sole thing to refuse.
        QTest::newRow("odd count") << QStringList{":03000000052800D0", ":00000001FF"} << "Error: Odd length/address";
        QTest::newRow("odd address") << QStringList{":020001000528D0", ":00000001FF"} << "Error: Odd length/address";
        QTest::newRow("bad digit") << QStringList{":02000000052GD1", ":00000001FF"} << "Error:Invalid hex digit 'G'";
    }
    void errorsStop()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, error);
        HexTransformer t;
        t.transform(lines);
        QVERIFY(!t.ok());
        const QStringList report = reportLines(t);
        QVERIFY2(report.contains(error), qPrintable(t.report()));
        QCOMPARE(report.last(), QStringLiteral("errors exists"));
        // An error leaves the loop over the lines at once, so the end record behind a refused line
        // must not show up in the result.
        QVERIFY(!t.transformed().contains(QStringLiteral(":00000001FF")));

        // The next transform starts with a clear error mark.
        t.transform({QStringLiteral(":020000000528D1"), QStringLiteral(":00000001FF")});
        QVERIFY(t.ok());
        QCOMPARE(t.transformed().first(), QStringLiteral(":020000000518E1"));
    }

    // The words of a data range in use are passed on unconverted, because they hold data and not
    // instructions.
    void dataRangesKeepWords()
    {
        DataRomRanges ranges;
        // The bounds are word addresses and both belong to the range, so this one covers exactly
        // word 1.
        ranges[1] = {true, 1, 1};
        ranges[2] = {false, 0, 0x1FFF}; // not in use
        HexTransformer t(ranges);
        t.transform({QStringLiteral(":0600000005280528052873"), QStringLiteral(":00000001FF")});
        QVERIFY(t.ok());
        // Words 0 and 2 become 0x1805 and word 1 stays 0x2805, although range 2, which is switched
        // off, spans them all. Two high bytes fell by 0x10 each, so the checksum rises by 0x20
        // from 73 to 93.
        QCOMPARE(t.transformed().first(), QStringLiteral(":0600000005180528051893"));
    }

    // Each word is judged at the address its file places it, extended
    // address and all: a word an extended segment address moves into a
    // data range is kept, one it moves into the configuration words is
    // left out with a warning; an extended address the board cannot hold
    // stops the transform naming what it does.
    void extendedAddressesPlaceTheWords_data()
    {
        QTest::addColumn<QStringList>("lines");      // the end record follows
        QTest::addColumn<QStringList>("transformed"); // empty: refused
        QTest::addColumn<QString>("reported");
        // A segment address counts in steps of 16 bytes: 0x0100 moves the data by 0x1000 bytes,
        // which is 0x800 words. The two words then stand at 800 and 801, and the range of the test
        // holds 801. Judged by the record's own address 0000, both would have been converted.
        QTest::newRow("into a data range: word 800 converted, 801 kept")
            << QStringList{":020000020100FB", ":0400000005280528A2"}
            << QStringList{":020000020100FB", ":0400000005180528B2"} << "No error";
        // The segment 0x0400 adds 0x4000 bytes, and with the record's 000E that is byte 400E or
        // word 2007. The record passes through with its bytes unchanged.
        QTest::newRow("into the configuration words")
            << QStringList{":020000020400F8", ":02000E00723F3F"} << QStringList{":020000020400F8", ":02000E00723F3F"}
            << "Warning:rom address out of 8K '2007'";
        // A linear address record gives the upper 16 bits, so 0001 places the data at byte 10000,
        // beyond the FFFF where the board's addresses end.
        QTest::newRow("past FFFF") << QStringList{":020000040001F9", ":020000000528D1"} << QStringList()
                                   << "Error: holds bytes at 10000 to 10001, where the ICE board has none (its byte "
                                      "addresses are 0000 to 1FFF and 4000 to FFFF): an extended linear address record (04) of "
                                      "line 1 moved them by 10000";
    }
    void extendedAddressesPlaceTheWords()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, transformed);
        QFETCH(QString, reported);
        DataRomRanges ranges;
        ranges[0] = {true, 0x801, 0x801};
        HexTransformer t(ranges);
        t.transform(lines + QStringList{QStringLiteral(":00000001FF")});
        QVERIFY2(reportLines(t).contains(reported), qPrintable(t.report()));
        // The empty list marks a row that must be refused. Its message has been checked above, and
        // what transformed() holds after a refusal is left open.
        if (transformed.isEmpty()) {
            QVERIFY(!t.ok());
            return;
        }
        QVERIFY2(t.ok(), qPrintable(t.report()));
        QCOMPARE(t.transformed(), transformed + QStringList{QStringLiteral(":00000001FF")});
    }

    // Takes the transform through real files: prog.ins beside the HEX file receives the converted
    // records and prog.tra the report.
    void filesBesideTheHex()
    {
        QTemporaryDir dir;
        const QString hex = dir.filePath(QStringLiteral("prog.hex"));
        QVERIFY(korvan::writeTextLines(hex, {QStringLiteral(":020000000528D1"), QStringLiteral(":00000001FF")}));
        const HexTransformFiles r = transformhexfile({QStringLiteral("hexcode file in c"), hex, {dir.path()}}, {});
        QCOMPARE(r.status, HexTransformFiles::Done);
        QVERIFY(r.ok);
        // The bytes are read raw, since the line ends are part of what is checked: each record,
        // the last one too, must be closed by "\r\n". Reading by lines would hide that.
        QCOMPARE(korvan::latin1([&] {
                     QByteArray b;
                     KORVAN_EXPECT(korvan::readFileBytes(dir.filePath(QStringLiteral("prog.ins")), b));
                     return b;
                 }()),
                 QStringLiteral(":020000000518E1\r\n:00000001FF\r\n"));
        QStringList tra;
        QVERIFY(korvan::readTextLines(dir.filePath(QStringLiteral("prog.tra")), tra));
        QCOMPARE(tra.last(), QStringLiteral("No error"));
        // The files are named after the HEX file without its extension,
        // whatever its length; a name without one is kept whole, never cut
        // into the folder above.
        QCOMPARE(heximportfile(QStringLiteral("/p/chex/blink.hex"), QStringLiteral(".ins")), QStringLiteral("/p/chex/blink.ins"));
        QCOMPARE(heximportfile(QStringLiteral("/p/chex/blink.ihex"), QStringLiteral(".ins")), QStringLiteral("/p/chex/blink.ins"));
        QCOMPARE(heximportfile(QStringLiteral("/p/chex/ab"), QStringLiteral(".ins")), QStringLiteral("/p/chex/ab.ins"));
        // A file beside it is a path of the HEX file's key, written only
        // inside the same folders.
        const korvan::DataPath obj =
            besidehex(hexdatapath(QStringLiteral("/p/chex/blink.hex"), {QStringLiteral("/p/chex")}), QStringLiteral(".obj"));
        QCOMPARE(obj.key, QStringLiteral("hexcode file in c"));
        QCOMPARE(obj.path, QStringLiteral("/p/chex/blink.obj"));
        QCOMPARE(obj.projectFolders, QStringList{QStringLiteral("/p/chex")});
        // A HEX file that is not there has a status of its own, so a caller can tell it from a
        // file that was read and refused.
        QCOMPARE(transformhexfile({QStringLiteral("hexcode file in c"), dir.filePath(QStringLiteral("gone.hex")), {dir.path()}}, {})
                     .status,
            HexTransformFiles::HexMissing);
    }
};

// Covers the two functions that build text from the imported program: hexobjectlines() lays the
// records out as words, and hexoptionlines() fills the option lines of a template from the choices
// marked in a tree.
class HexObjectsTest : public QObject {
    Q_OBJECT
private slots:
    void emptyTransformGivesZeros()
    {
        const QStringList lines = hexobjectlines({});
        QCOMPARE(lines.size(), 513);
        QCOMPARE(lines.first(), QString());
        QCOMPARE(lines.at(1), QStringLiteral("@0000  0000  0000  0000  0000  0000  0000  0000  0000"));
        QCOMPARE(lines.at(512), QStringLiteral("@0FF8  0000  0000  0000  0000  0000  0000  0000  0000"));
    }

    // A record's address counts bytes and the text counts words: 0008 is word 4, and A3 20 is
    // shown there as 20A3. Word 6 in the second row leaves two places on the first line, so its
    // other six words run on to the next. The checksums of these two rows do not fit their bytes,
    // and the words are placed all the same.
    void recordsFillWords_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("line1");
        QTest::addColumn<QString>("line2");
        QTest::newRow("two words at word 4")
            << ":04000800A3200528D0" << "@0000  0000  0000  0000  0000  20A3  2805  0000  0000"
            << "@0008  0000  0000  0000  0000  0000  0000  0000  0000";
        QTest::newRow("eight words at word 6 run on")
            << ":10000C000100020003000400050006000700080000"
            << "@0000  0000  0000  0000  0000  0000  0000  0001  0002"
            << "@0008  0003  0004  0005  0006  0007  0008  0000  0000";
        QTest::newRow("word 0x1000 left out")
            << ":02200000FFFFFF" << "@0000  0000  0000  0000  0000  0000  0000  0000  0000"
            << "@0008  0000  0000  0000  0000  0000  0000  0000  0000";
        QTest::newRow("extended address record ignored")
            << ":020000040000FA" << "@0000  0000  0000  0000  0000  0000  0000  0000  0000"
            << "@0008  0000  0000  0000  0000  0000  0000  0000  0000";
    }
    void recordsFillWords()
    {
        QFETCH(QString, record);
        QFETCH(QString, line1);
        QFETCH(QString, line2);
        const QStringList lines = hexobjectlines({record, QStringLiteral(":00000001FF")});
        QCOMPARE(lines.size(), 513);
        QCOMPARE(lines.at(1), line1);
        QCOMPARE(lines.at(2), line2);
    }

    // Byte address 1FFC is word 0xFFE, so 0011 and 0022 take the last two places. The end is
    // tested for each word, not once for the record: 0033 and 0044 are dropped while the words
    // before them stay.
    void lastWordsOfTheText()
    {
        // A record at word 0xFFE whose third and fourth words lie beyond 0xFFF.
        const QStringList lines = hexobjectlines({QStringLiteral(":081FFC001100220033004400FF")});
        QCOMPARE(lines.size(), 513);
        QCOMPARE(lines.at(512), QStringLiteral("@0FF8  0000  0000  0000  0000  0000  0000  0011  0022"));
    }

    void optionLines_data()
    {
        QTest::addColumn<int>("chiptype");
        QTest::addColumn<int>("watchdogmarked");
        QTest::addColumn<int>("bormarked"); // -1: none marked
        QTest::addColumn<QStringList>("expected");
        // The expected lists hold seven entries: the three head lines, the lines for options 1, 4
        // and 7, and the tail. The test fills in the lines of the options it never marks.
        const QStringList head{"h0", "h1", "h2"};
        QTest::newRow("73 first choice")
            << 73 << 0 << 3
            << head + QStringList{"OPTION1 1 watch dog enable", "OPTION4 11 BOR voltage 2.1V", "OPTION7 010 reserved",
                                  "tail"};
        QTest::newRow("73 second choice")
            << 73 << 1 << 1
            << head + QStringList{"OPTION1 0 watch dog disable", "OPTION4 01 BOR voltage 3.3V", "OPTION7 010 reserved",
                                  "tail"};
        // With no choice marked, option 4 still gets a line, the same "11" as in the first row
        // where choice 3 is marked.
        QTest::newRow("73 four choices none marked")
            << 73 << 1 << -1
            << head + QStringList{"OPTION1 0 watch dog disable", "OPTION4 11 BOR voltage 2.1V", "OPTION7 010 reserved",
                                  "tail"};
        QTest::newRow("other chip") << 8 << 0 << 0 << QStringList{};
    }
    void optionLines()
    {
        QFETCH(int, chiptype);
        QFETCH(int, watchdogmarked);
        QFETCH(int, bormarked);
        QFETCH(QStringList, expected);
        // Options 0 (two choices), 3 (four) and 6 (eight) of the table, at
        // the places 0, 3 and 6 of the chip's options.
        korvan::Tree tree;
        korvan::TreeNode* chip = tree.addTop(QStringLiteral("chip"));
        for (int i = 0; i < 7; ++i) {
            korvan::TreeNode* option = chip->addChild(QStringLiteral("option%1").arg(i));
            // The number of choices sets the width of the value: one binary digit for two choices,
            // two for four, three for eight. Choice 1 of option 3 is written as 01 and choice 2 of
            // option 6 as 010.
            const int m = i == 3 ? 4 : i == 6 ? 8 : 2;
            for (int c = 0; c < m; ++c)
                option->addChild(QStringLiteral("choice%1").arg(c));
        }
        // A choice is marked by a child named "true" below it. Options 1, 2, 4 and 5 get no mark
        // and are expected with the value 0.
        chip->child(0)->child(watchdogmarked)->addChild(QStringLiteral("true"));
        if (bormarked >= 0)
            chip->child(3)->child(bormarked)->addChild(QStringLiteral("true"));
        chip->child(6)->child(2)->addChild(QStringLiteral("true"));
        const QStringList templ{"h0", "h1", "h2", "o1", "o2", "o3", "o4", "o5", "o6", "o7", "tail"};
        const QStringList got = hexoptionlines(templ, chip, chiptype);
        // A chip whose options the table holds no text for keeps the
        // template's lines: an option file never loses a line of it.
        if (chiptype != 73) {
            QCOMPARE(got, templ);
            // The row for the other chip has an empty expected list, so the test must leave before
            // expected.at(0) below, which would reach outside it.
            return;
        }
        const QStringList want = {expected.at(0), expected.at(1), expected.at(2), expected.at(3),
                                  chiptype == 73 ? "OPTION2 0 BOR disable" : "",
                                  chiptype == 73 ? "OPTION3 0 PA5 is input only" : "",
                                  expected.at(4),
                                  chiptype == 73 ? "OPTION5 0 PB0 is INT" : "",
                                  chiptype == 73 ? "OPTION6 0 ADC enable" : "",
                                  expected.at(5), expected.at(6)};
        QCOMPARE(got, want);
    }

    // An option with five choices and no mark yields no line at all, and the text must close up
    // over it.
    void optionWithoutMarkLeavesNoGap()
    {
        korvan::Tree tree;
        korvan::TreeNode* chip = tree.addTop(QStringLiteral("chip"));
        korvan::TreeNode* five = chip->addChild(QStringLiteral("five choices"));
        for (int c = 0; c < 5; ++c)
            five->addChild(QStringLiteral("c"));
        korvan::TreeNode* two = chip->addChild(QStringLiteral("two choices"));
        two->addChild(QStringLiteral("c"));
        two->addChild(QStringLiteral("c"));
        const QStringList got = hexoptionlines({"h0", "h1", "h2", "a", "b", "tail1", "tail2"}, chip, 73);
        // Two options use up the template lines "a" and "b" but write one line between them, and
        // "tail1" follows it directly. The number in OPTION2 comes from the option's place in the
        // tree, not from the lines written so far, so it stays 2.
        QCOMPARE(got, (QStringList{"h0", "h1", "h2", "OPTION2 0 BOR disable", "tail1", "tail2"}));
    }
};

KORVAN_TEST_MAIN(HexTransformTest, HexObjectsTest)
#include "test_icelink_heximport.moc"
