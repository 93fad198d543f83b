// Value lists from the marks, the value decoders and the per-option loaders
// of the touch-pad tool, run on a MemoryView.
#include "padfixture.h"

#include "padtuner/cfgtree.h"
#include "padtuner/hexfields.h"

#include "support/testmain.h"

using namespace padtuner;
using padtuner::test::ToolFixture;

namespace {
// Both ends are included, so numbers(1, 8) gives eight texts, and a start above the end gives an
// empty list.
QStringList numbers(int from, int to)
{
    QStringList out;
    for (int n = from; n <= to; ++n)
        out << QString::number(n);
    return out;
}
} // namespace

// Checks the hex readers first, then the lists that the build calls derive from a mark text. Each
// test makes its own ToolFixture, so no list or mark carries over from one test to the next. Qt
// Test runs the private slots as test functions.
class ValueListTest : public QObject {
    Q_OBJECT
private slots:
    void hexFieldsReadUpperCaseDigits()
    {
        // Only the first digit counts for the nibble reader: B is 11 and the 7 after it is
        // ignored.
        QCOMPARE(hextonibble(QStringLiteral("B7")), 11);
        QCOMPARE(hextoword12(QStringLiteral("0F0")), 240);
        QCOMPARE(hextowordupper(QStringLiteral("1A2B")), 0x1A2B);
        QCOMPARE(hextobyte(QStringLiteral("FF")), 255);
        // Lower case is no digit for these readers.
        QCOMPARE(hextonibble(QStringLiteral("b")), 0);
        // Positions count from 1. In "@01B8  0207" the address and the two spaces take positions 1
        // to 7, so position 9 is the 2 of the data word and two characters from there are "20".
        QCOMPARE(chars(QStringLiteral("@01B8  0207"), 9, 2), QStringLiteral("20"));
        // A start beyond the end of the text yields an empty string, which is what a short data
        // line gives for the words it lacks.
        QCOMPARE(chars(QStringLiteral("0005"), 10, 2), QString());
        // The argument is in tenths and the text has no digit before the point below one whole
        // unit: 5 becomes ".5", while 25 becomes "2.5". Lists and decoders that want "0.0sec"
        // therefore cannot take it from this function's result for 0.
        QCOMPARE(tenthstext(0), QStringLiteral(".0"));
        QCOMPARE(tenthstext(5), QStringLiteral(".5"));
        QCOMPARE(tenthstext(25), QStringLiteral("2.5"));
        QCOMPARE(tenthstext(120), QStringLiteral("12.0"));
    }

    // Qt Test pairs this table with the test of the same name without "_data". The column names
    // and types must match the QFETCH lines there. Marks are hex texts: the long form has a
    // four-digit step first and a two-digit count at position 10, the short form is a single
    // number.
    void marksMakeTheItemsOfEveryBoxOfTheOption_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QStringList>("items");
        const QString ms = QStringLiteral("ms");
        // The items are multiples of the step, but the first multiple is left out: with step 5 and
        // count 4 the factors are 0, 2, 3 and 4, so 5ms is missing. A count of 1 leaves only the
        // zero item.
        QTest::newRow("debounce step 5 count 4") << 1 << QStringLiteral("0005     04")
                                                 << QStringList{"0ms", "10ms", "15ms", "20ms"};
        QTest::newRow("debounce count 1") << 1 << QStringLiteral("0005     01") << QStringList{"0ms"};
        // The step is in tenths of a second and the factors after zero start at 4: 4*5, 5*5 and
        // 6*5 give 2.0, 2.5 and 3.0 seconds. In the next refresh row, step 2 with count 4 leaves
        // the single factor 4, so 8 tenths, written ".8sec".
        QTest::newRow("refresh step 5 count 6") << 6 << QStringLiteral("0005     06")
                                                << QStringList{"0.0sec", "2.0sec", "2.5sec", "3.0sec"};
        QTest::newRow("refresh step 2 count 4") << 6 << QStringLiteral("0002     04")
                                                << QStringList{"0.0sec", ".8sec"};
        // The text "disable" stands where 1 would be, so a limit of 1 is not offered and mark 01
        // leaves "disable" alone.
        QTest::newRow("key limit 05") << 19 << QStringLiteral("05") << QStringList{"disable", "2", "3", "4", "5"};
        QTest::newRow("key limit 01") << 19 << QStringLiteral("01") << QStringList{"disable"};
        // The mark is hex, so 12 is 18. Between 0 and 16 there is nothing: the list jumps over 1
        // to 15.
        QTest::newRow("count compensation 12") << 4 << QStringLiteral("12") << QStringList{"0", "16", "17", "18"};
        // Key numbers are shown counted from 1 but stored from 0, so mark 07 offers 1 to 8. The
        // expect count in the next row has no such shift and runs from 0 to the mark itself.
        QTest::newRow("max key number 07") << 0 << QStringLiteral("07") << numbers(1, 8);
        QTest::newRow("expect count 03") << 5 << QStringLiteral("03") << numbers(0, 3);
        // The step 000A is 10 seconds and the count is the last factor, so count 2 makes three
        // items. Unlike the debounce list, this one keeps the first multiple.
        QTest::newRow("hold reset step 10 count 2") << 13 << QStringLiteral("000A     02")
                                                    << QStringList{"0sec", "10sec", "20sec"};
        QTest::newRow("sleep count value 02") << 14 << QStringLiteral("02") << numbers(0, 2);
        QTest::newRow("sleep count offset 00") << 15 << QStringLiteral("00") << QStringList{"0"};
        // Sensibility values start at 2, so a mark of 1 leaves no item at all, and mark 4 gives 2,
        // 3 and 4.
        QTest::newRow("sensibility 0001") << 2 << QStringLiteral("0001") << QStringList{};
        QTest::newRow("sensibility 0004") << 2 << QStringLiteral("0004") << QStringList{"2", "3", "4"};
    }

    void marksMakeTheItemsOfEveryBoxOfTheOption()
    {
        QFETCH(int, option);
        QFETCH(QString, mark);
        QFETCH(QStringList, items);
        ToolFixture f;
        // Option 3 is built along with every row's option because the sensibility build call
        // serves options 2 and 3 together, and the option 2 rows check the boxes of both.
        f.build({option, 3});
        // Boxes keep nothing of an earlier, longer list.
        f.tool.buildvaluelist(option, QStringLiteral("0010     10"));
        // The second call works on boxes that the call above has already filled. Items appended
        // without clearing the old ones would make the comparisons below fail.
        f.tool.buildvaluelist(option, mark);
        const QList<ComboControl*> boxes = f.tool.optionBoxes(option);
        // A per-key option has one single box and eight column boxes, so 9. Debounce has such a
        // set for press on and another for press off, so 18. The remaining options in the table
        // have one box.
        const int expectedBoxes = option == 1 ? 18 : (option == 2 || option == 4) ? 9 : 1;
        QCOMPARE(boxes.size(), expectedBoxes);
        for (ComboControl* b : boxes)
            QCOMPARE(b->items(), items);
        if (option == 2)
            for (ComboControl* b : f.tool.optionBoxes(3))
                QCOMPARE(b->items(), items);
        const ValueListSpec* desc = f.tool.profile().valueList(option);
        // The list is a member pointer in the option's spec, so this reads the tool state's own
        // copy of the items. State and boxes must agree after each build call.
        QCOMPARE(f.tool.st.*(desc->list), items);
    }

    void marksAreKept()
    {
        ToolFixture f;
        f.build({1, 6, 13, 19});
        // The characters between step and count are not looked at: the x filling works like the
        // spaces of the other marks. The step and count are kept as decoded numbers, since the
        // value decoders test against them later.
        f.tool.builddebouncelists(QStringLiteral("0005xxxxx04"));
        f.tool.buildrefreshtimelist(QStringLiteral("0005     06"));
        f.tool.buildholdresettimelist(QStringLiteral("000A     06"));
        f.tool.buildkeylimitlist(QStringLiteral("05"));
        QCOMPARE(f.tool.st.debouncestep, 5);
        QCOMPARE(f.tool.st.debouncemark, 4);
        QCOMPARE(f.tool.st.refreshtimestep, 5);
        QCOMPARE(f.tool.st.refreshtimemark, 6);
        QCOMPARE(f.tool.st.holdresettimestep, 10);
        QCOMPARE(f.tool.st.holdresettimemark, 6);
        QCOMPARE(f.tool.st.keylimitmark, 5);
    }

    void sensibilitySidesFollowTheirOptions()
    {
        ToolFixture f;
        f.build({3});
        // With option 2 switched off, the shared build call must fill the press-off side only. The
        // press-on list stays empty and its box is never made, while the mark is stored all the
        // same.
        f.tool.st.optionshown[2] = QStringLiteral("false");
        f.tool.buildsensibilitylists(QStringLiteral("0004"));
        QCOMPARE(f.items(QStringLiteral("pressoffsensebox")), (QStringList{"2", "3", "4"}));
        QCOMPARE(f.items(columnBoxName(QStringLiteral("pressoffsenseboxeach8"), 7)), (QStringList{"2", "3", "4"}));
        QCOMPARE(f.tool.st.pressoffsenselist, (QStringList{"2", "3", "4"}));
        QVERIFY(f.tool.st.pressonsenselist.isEmpty());
        QVERIFY(!f.view.made(QStringLiteral("pressonsensebox")));
        QCOMPARE(f.tool.st.sensibilitymark, 4);
    }

    void listsGrowAsTheMarksAsk()
    {
        ToolFixture f;
        f.build({2, 3, 19});
        // Hex 0300 is 768. The list runs from 2 to 768, which makes 767 items, hence the minus 1
        // in the size checks.
        f.tool.buildsensibilitylists(QStringLiteral("0300"));
        QCOMPARE(f.tool.st.pressonsenselist.size(), 0x300 - 1);
        QCOMPARE(f.tool.st.pressonsenselist.last(), QStringLiteral("768"));
        QCOMPARE(f.view.made(QStringLiteral("pressoffsensebox"))->itemCount(), 0x300 - 1);
        // Hex 50 is 80. "disable" and the numbers 2 to 80 make 1 + 79 = 80 items, so here the size
        // equals the mark.
        f.tool.buildkeylimitlist(QStringLiteral("50"));
        QCOMPARE(f.tool.st.keylimitlist.size(), 80);
        QCOMPARE(f.tool.st.keylimitlist.last(), QStringLiteral("80"));
    }
};

// Feeds single data lines to the show calls and checks box texts, state and messages. A line is an
// address, two spaces, then four-digit hex words with two spaces between them. Lists and option
// texts are set up first, because the marks that limit a value come from the build calls. A value
// above its mark leads to a message and leaves the box text as it was.
class DecoderTest : public QObject {
    Q_OBJECT
private slots:
    void maxKeyNumberFillsTheKeyList()
    {
        ToolFixture f;
        f.build({0});
        f.tool.buildmaxkeynumberlist(QStringLiteral("07"));
        // The stored value 3 means four keys, so the box shows 4 and the key list gets four rows.
        f.tool.showmaxkeynumber(QStringLiteral("@01B8  0203"));
        QCOMPARE(f.text(QStringLiteral("maxkeynumberbox")), QStringLiteral("4"));
        QCOMPARE(f.tool.st.maxkeynumbervalue, 3);
        QCOMPARE(f.view.memoryList(QStringLiteral("keylistbox"))->items(),
            (QStringList{"key1 function", "key2 function", "key3 function", "key4 function"}));

        // Above the mark: the message, an empty key list, the value kept.
        f.tool.showmaxkeynumber(QStringLiteral("@01B8  0209"));
        QCOMPARE(f.messages(),
            QStringList{"the default.cfg set the max key number larger than the max key number mark "});
        QCOMPARE(f.view.memoryList(QStringLiteral("keylistbox"))->itemCount(), 0);
        QCOMPARE(f.tool.st.maxkeynumbervalue, 3);
        QCOMPARE(f.text(QStringLiteral("maxkeynumberbox")), QStringLiteral("4"));
    }

    void keyPointerIsTestedAgainstTheMaxKeyNumber()
    {
        ToolFixture f;
        f.build({0});
        // The mark allows values up to 15, but the data line sets the number to 7. Pointer 9 is
        // then refused although it is below the mark, which shows that the limit is the current
        // key number.
        f.tool.buildmaxkeynumberlist(QStringLiteral("0F"));
        f.tool.showmaxkeynumber(QStringLiteral("@01B8  0207"));
        // The pointer is stored from 0 and shown from 1: pointer 2 selects row 2 of the key list,
        // the third one, and the caption says 3.
        f.tool.showkeypointer(QStringLiteral("02"));
        QCOMPARE(f.tool.st.keynumberpointer, 2);
        QCOMPARE(f.tool.st.keypointer, 2);
        QVERIFY(f.view.memoryList(QStringLiteral("keylistbox"))->isSelected(2));
        QCOMPARE(f.view.control(QStringLiteral("allkeysamebutton"))->caption(),
            QStringLiteral("all key same button,pointer=3"));
        f.tool.showkeypointer(QStringLiteral("09"));
        QCOMPARE(f.messages(),
            QStringList{"the default.cfg set the max key number pointer larger than the max key number "});
        QCOMPARE(f.tool.st.keynumberpointer, 2);
        QCOMPARE(f.tool.st.keypointer, 2);
    }

    // The high byte counts eighths of a second, shown as tenths with the rest cut off: 02 is
    // 2*10/8 = 2 tenths, 10 is hex for 16 and gives 2.0, and 18 gives 24/8 = 3.0. Hex 20 would be
    // 4.0 seconds, above the 6*5 = 30 tenths of the mark. The texts ".2sec" and "0.5sec" are not
    // items of the list built in the test, so the box shows values that cannot be picked from it.
    void refreshTimeShowsTenthsOfItsEighths_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("text");
        QTest::newRow("04") << QStringLiteral("@01B9  0400") << QStringLiteral("0.5sec");
        QTest::newRow("10") << QStringLiteral("@01B9  1000") << QStringLiteral("2.0sec");
        QTest::newRow("02") << QStringLiteral("@01B9  0200") << QStringLiteral(".2sec");
        QTest::newRow("00") << QStringLiteral("@01B9  0000") << QStringLiteral("0.0sec");
        QTest::newRow("18") << QStringLiteral("@01B9  1800") << QStringLiteral("3.0sec");
        QTest::newRow("20 above the mark") << QStringLiteral("@01B9  2000") << QStringLiteral("before");
    }

    void refreshTimeShowsTenthsOfItsEighths()
    {
        QFETCH(QString, data);
        QFETCH(QString, text);
        ToolFixture f;
        f.build({6});
        f.tool.buildrefreshtimelist(QStringLiteral("0005     06"));
        // A text the decoder never produces, so a refused value can be told apart from one that
        // was written again. The last row of the table expects it back.
        f.view.made(QStringLiteral("refreshtimebox"))->setText(QStringLiteral("before"));
        f.tool.showrefreshtime(data);
        QCOMPARE(f.text(QStringLiteral("refreshtimebox")), text);
        QCOMPARE(f.messages().size(), text == QLatin1String("before") ? 1 : 0);
        if (text == QLatin1String("before"))
            QCOMPARE(f.messages().first(),
                QStringLiteral("the default.cfg set the refresh time larger than the refresh time mark  "));
    }

    void refreshTypeHidesTheTimeWhenItIsZero()
    {
        ToolFixture f;
        f.build({6, 7});
        for (int i = 0; i < 3; ++i)
            f.tool.addoptiontext(7, QStringLiteral("type %1").arg(i), i);
        // The last digit picks the type counted from 1, so 3 shows the text at index 2. The time
        // byte is 00 here, and both the time box and its label disappear; 1802 below carries time
        // 18 and brings the box back.
        f.tool.showrefreshtype(QStringLiteral("@01B9  0003"));
        QCOMPARE(f.text(QStringLiteral("refreshtypebox")), QStringLiteral("type 2"));
        QVERIFY(!f.visible(QStringLiteral("refreshtimebox")));
        QVERIFY(!f.visible(labelName(QStringLiteral("refreshtimebox"))));
        f.tool.showrefreshtype(QStringLiteral("@01B9  1802"));
        QCOMPARE(f.text(QStringLiteral("refreshtypebox")), QStringLiteral("type 1"));
        QVERIFY(f.visible(QStringLiteral("refreshtimebox")));
        f.tool.showrefreshtype(QStringLiteral("@01B9  1801"));
        QCOMPARE(f.text(QStringLiteral("refreshtypebox")), QStringLiteral("type 0"));
    }

    void keyStuckReleaseAndItsTime()
    {
        ToolFixture f;
        f.build({13, 12});
        f.tool.addoptiontext(12, QStringLiteral("enable"), 0);
        f.tool.addoptiontext(12, QStringLiteral("disable"), 1);
        // Step 2 with count 1 offers only 0sec and 2sec, so 2 seconds is the largest time the
        // second half of the test may show.
        f.tool.buildholdresettimelist(QStringLiteral("0002     01"));
        // Text 0 is "enable" and text 1 is "disable", so zero data shows the second text. It also
        // hides the time box together with its label, and the nonzero data below shows the box
        // again.
        f.tool.showinputholdreset(QStringLiteral("@01BB  0000"));
        QCOMPARE(f.text(QStringLiteral("inputholdresetbox")), QStringLiteral("disable"));
        QVERIFY(!f.visible(QStringLiteral("inputholdresettimebox")));
        QVERIFY(!f.visible(labelName(QStringLiteral("inputholdresettimebox"))));
        f.tool.showinputholdreset(QStringLiteral("@01BB  0010"));
        f.tool.showholdresettime(QStringLiteral("@01BB  0010"));
        QCOMPARE(f.text(QStringLiteral("inputholdresetbox")), QStringLiteral("enable"));
        QVERIFY(f.visible(QStringLiteral("inputholdresettimebox")));
        QCOMPARE(f.text(QStringLiteral("inputholdresettimebox")), QStringLiteral("2sec"));
        // This time lies above the 2 second limit: one message is raised and the box stays at 2sec
        // from the call before.
        f.tool.showholdresettime(QStringLiteral("@01BB  0018"));
        QCOMPARE(f.messages(),
            QStringList{
                "the default.cfg set the input hold reset time larger than the input hold reset time mark  "});
        QCOMPARE(f.text(QStringLiteral("inputholdresettimebox")), QStringLiteral("2sec"));
    }

    // The data holds one byte of key bits per plane, and a key belongs to the plane whose byte has
    // its bit set. In "0102  0400" plane 0 is the low byte 02 (key 1), plane 1 the high byte 01
    // (key 0), and plane 2 the high byte 04 of the second word (key 2). Keys are counted from 0.
    void directModeOutputTakesThePlaneOfThePointerKey()
    {
        ToolFixture f;
        f.build({11});
        for (int i = 0; i < 3; ++i)
            f.tool.addoptiontext(11, QStringLiteral("plane %1").arg(i), i);
        QCOMPARE(f.items(columnBoxName(QStringLiteral("directmodeoutputboxeach8"), 4)),
            (QStringList{"plane 0", "plane 1", "plane 2"}));
        f.tool.st.keynumberpointer = 1;
        f.tool.showdirectmodeoutput(QStringLiteral("@01B0  0102  0400"));
        QCOMPARE(f.text(QStringLiteral("directmodeoutputbox")), QStringLiteral("plane 0"));
        f.tool.st.keynumberpointer = 0;
        f.tool.showdirectmodeoutput(QStringLiteral("@01B0  0102  0400"));
        QCOMPARE(f.text(QStringLiteral("directmodeoutputbox")), QStringLiteral("plane 1"));
        // Each key's box shows its own key: key 2 is in the third plane.
        QCOMPARE(f.text(columnBoxName(QStringLiteral("directmodeoutputboxeach8"), 1)), QStringLiteral("plane 0"));
        QCOMPARE(f.text(columnBoxName(QStringLiteral("directmodeoutputboxeach8"), 2)), QStringLiteral("plane 2"));
        // Keys above 2 have their bit in no plane, yet nothing has been reported so far: the
        // message belongs to the pointer key alone.
        QVERIFY(f.messages().isEmpty());
        // Key 3 has no bit in any of the planes, so the single box keeps "plane 1" from the
        // previous call and the message appears.
        f.tool.st.keynumberpointer = 3;
        f.tool.showdirectmodeoutput(QStringLiteral("@01B0  0102  0400"));
        QCOMPARE(f.messages(), QStringList{"the default.cfg set the direct mode output wrong default data  "});
        QCOMPARE(f.text(QStringLiteral("directmodeoutputbox")), QStringLiteral("plane 1"));
    }

    // One line holds eight words, here for keys 8 to 15 counted from 0. Column box n takes word n
    // of the line that is passed in, and the single box takes the word of the pointer key, at
    // index pointer minus 8 for this second line.
    void perKeyLinesFillTheColumnsAndTheSingleBoxes()
    {
        ToolFixture f;
        f.build({1, 2, 3, 4});
        f.tool.builddebouncelists(QStringLiteral("0005     04"));
        f.tool.buildsensibilitylists(QStringLiteral("0010"));
        f.tool.buildcountcompensationlist(QStringLiteral("20"));
        f.tool.st.keynumberpointer = 10;   // key 11: word 2 of the second line
        // Words: high byte release, low byte press; key 1 release above the mark.
        f.tool.showdebounce(QStringLiteral("@0188  0302  0500  0004  0000  0000  0000  0000  0000"));
        // The pointer key's word is 0004: press count 4 times step 5 is 20ms, release count 0 is
        // 0ms. Column 0 reads 0302, so press 2 gives 10ms and release 3 gives 15ms.
        QCOMPARE(f.text(QStringLiteral("pressondebouncebox")), QStringLiteral("20ms"));
        QCOMPARE(f.text(QStringLiteral("pressoffdebouncebox")), QStringLiteral("0ms"));
        QCOMPARE(f.text(columnBoxName(QStringLiteral("pressondebounceboxeach8"), 0)), QStringLiteral("10ms"));
        QCOMPARE(f.text(columnBoxName(QStringLiteral("pressoffdebounceboxeach8"), 0)), QStringLiteral("15ms"));
        // The word 0500 asks for release count 5 with a mark of 4. The box was never given a text,
        // so it is still empty, and the off counter message is raised once.
        QCOMPARE(f.text(columnBoxName(QStringLiteral("pressoffdebounceboxeach8"), 1)), QString());
        QCOMPARE(f.messages(),
            QStringList{"the default.cfg set the debounce off counter larger than the debounce mark counter "});
        // Clears the debounce message so that the check at the end sees only what the next two
        // calls report.
        f.prompter.clear();
        // Sensibility values are shown as they are, without a step: 0A0B gives press 11 and
        // release 10. The line has three words instead of eight, and the missing ones raise no
        // message, as the last check of this test confirms.
        f.tool.showsensibility(QStringLiteral("@0198  0302  0809  0A0B"));
        QCOMPARE(f.text(QStringLiteral("pressonsensebox")), QStringLiteral("11"));
        QCOMPARE(f.text(QStringLiteral("pressoffsensebox")), QStringLiteral("10"));
        QCOMPARE(f.text(columnBoxName(QStringLiteral("pressonsenseboxeach8"), 1)), QStringLiteral("9"));
        QCOMPARE(f.text(columnBoxName(QStringLiteral("pressoffsenseboxeach8"), 0)), QStringLiteral("3"));
        // Count compensation: the high byte; key 3 (33) lies above the mark 32.
        f.tool.st.keynumberpointer = 9;
        // Pointer 9 is index 1 of the line, and the high byte 11 is hex for 17. The low bytes play
        // no part in the expected texts.
        f.tool.showcountcompensation(QStringLiteral("@01A8  1000  1100  2100"));
        QCOMPARE(f.text(QStringLiteral("channelresistancebox")), QStringLiteral("17"));
        QCOMPARE(f.text(columnBoxName(QStringLiteral("channelresistanceboxeach8"), 0)), QStringLiteral("16"));
        QCOMPARE(f.text(columnBoxName(QStringLiteral("channelresistanceboxeach8"), 2)), QString());
        QCOMPARE(f.messages(),
            QStringList{"the default.cfg set the count compensation larger than the count compensation mark "});
    }

    void textOptionsAndTheKeyLimit()
    {
        ToolFixture f;
        f.build({8, 9, 17, 18, 19, 14, 15, 5});
        f.tool.addoptiontext(8, QStringLiteral("normal"), 0);
        f.tool.addoptiontext(8, QStringLiteral("sleep"), 1);
        f.tool.showsystempower(QStringLiteral("@01B9  1803"));
        QCOMPARE(f.text(QStringLiteral("systempowerbox")), QStringLiteral("sleep"));
        f.tool.buildkeylimitlist(QStringLiteral("05"));
        // Zero stands for "disable", and other values are shown as the number itself. With mark
        // 05, the 6 in the last of these calls is refused.
        f.tool.showkeylimit(QStringLiteral("@01BA  0000"));
        QCOMPARE(f.text(QStringLiteral("multikeylimitbox")), QStringLiteral("disable"));
        f.tool.showkeylimit(QStringLiteral("@01BA  0400"));
        QCOMPARE(f.text(QStringLiteral("multikeylimitbox")), QStringLiteral("4"));
        f.tool.showkeylimit(QStringLiteral("@01BA  0600"));
        QCOMPARE(f.messages(),
            QStringList{"the default.cfg set the multi key limit larger than the multi key limit mark "});
        f.tool.buildsleepcountvaluelist(QStringLiteral("0F"));
        f.tool.buildsleepcountoffsetlist(QStringLiteral("03"));
        // Both calls get the same line and each takes its own byte: the high byte 04 is the count
        // value, the low byte 02 the offset.
        f.tool.showsleepcountvalue(QStringLiteral("@01BC  0402"));
        f.tool.showsleepcountoffset(QStringLiteral("@01BC  0402"));
        QCOMPARE(f.text(QStringLiteral("sleepcountvaluebox")), QStringLiteral("4"));
        QCOMPARE(f.text(QStringLiteral("sleepcountoffsetbox")), QStringLiteral("2"));
        f.tool.buildexpectcountlist(QStringLiteral("40"));
        // The expect count is 32, which is hex 20, the two middle digits of the word 0207. The
        // last digit 7 is the max key number's part, so the two options share one word.
        f.tool.showexpectcount(QStringLiteral("@01B8  0207"));
        QCOMPARE(f.text(QStringLiteral("expectcountbox")), QStringLiteral("32"));
        // A value that no item of the list stands for shows an empty text.
        f.tool.showserialmode(QStringLiteral("@01BE  0005"));
        QCOMPARE(f.text(QStringLiteral("serialmodebox")), QString());
    }

    void keyTypeAndOutputTypeSetTheFlags()
    {
        ToolFixture f;
        // A body has to be loaded here because showkeytype also writes the panel caption, which
        // names the IC next to the key type text.
        QVERIFY(f.loadBodies(QStringLiteral("   BODY\n    body select\n     true\n")));
        f.build({16, 10, 18, 9, 19});
        f.tool.addoptiontext(16, QStringLiteral("multi key"), 0);
        f.tool.addoptiontext(16, QStringLiteral("single key"), 1);
        f.tool.addoptiontext(10, QStringLiteral("direct"), 0);
        f.tool.addoptiontext(10, QStringLiteral("serial"), 1);
        // The third digit of the word is the key type: 1 picks "single key", clears the multikey
        // flag and hides the key limit box.
        f.tool.showkeytype(QStringLiteral("@01B9  1810"));
        QCOMPARE(f.text(QStringLiteral("keysuppressionbox")), QStringLiteral("single key"));
        QCOMPARE(f.view.control(QStringLiteral("customerpanel"))->caption(),
            QStringLiteral("  IC:KP04SPI,  KEY TYPE: single key"));
        QCOMPARE(f.tool.st.multikey, 0);
        QVERIFY(!f.visible(QStringLiteral("multikeylimitbox")));

        // Output type 1 is serial: the serial mode box is shown and the output level box hidden.
        // Type 0 sets directoutput and hides the serial mode box with its label.
        f.tool.showoutputtype(QStringLiteral("@01BA  0010"));
        QCOMPARE(f.text(QStringLiteral("outputtypebox")), QStringLiteral("serial"));
        QCOMPARE(f.tool.st.directoutput, 0);
        QVERIFY(f.visible(QStringLiteral("serialmodebox")));
        QVERIFY(!f.visible(QStringLiteral("outputlevelbox")));
        f.tool.showoutputtype(QStringLiteral("@01BA  0000"));
        QCOMPARE(f.tool.st.directoutput, 1);
        QVERIFY(!f.visible(QStringLiteral("serialmodebox")));
        QVERIFY(!f.visible(labelName(QStringLiteral("serialmodebox"))));

        // Key type 0 with direct output in enhance mode shows the key limit.
        f.tool.st.enhancemode = 1;
        // The result rests on the state left by earlier calls: directoutput is 1 from the last
        // showoutputtype call, and enhancemode was set just above. Moving this call ahead of them
        // would change what the test checks.
        f.tool.showkeytype(QStringLiteral("@01B9  1800"));
        QCOMPARE(f.tool.st.multikey, 1);
        QVERIFY(f.visible(QStringLiteral("multikeylimitbox")));
        QVERIFY(f.visible(labelName(QStringLiteral("multikeylimitbox"))));
    }
};

namespace {
// A body offering every option, in the section layout of the shipped files.
const char* const kFullBody = R"(   BODY A
    body select
     true
    body available
     true
    objfilename
     first.obj
    objfilename
     second.obj
    maxkeynumber expectcount
     select
      true
     select expectcount
      true
     mark maxkeynumber
      0F
     mark expectcount
      40
     data
      @01B8  020B
     pointer maxkeynumber
      09
    press on off debounce
     select
      true
     mark
      0005     04
     data
      @0180  0303  0303  0303  0303  0303  0303  0303  0303
      @0188  0302  0204  0303  0303  0303  0303  0303  0303
    press on off sensibility
     select on
      true
     select off
      false
     mark
      0010
     data
      @0190  0808  0808  0808  0808  0808  0808  0808  0808
      @0198  0808  0709  0808  0808  0808  0808  0808  0808
    auto power refresh time
     select refresh time
      true
     select refresh type
      true
     select key suppression
      true
     mark refresh time
      0005     06
     refresh time text
      in sleep
      always
      off
     system power text
      normal
      sleep
     key suppression text
      multi key
      single key
     data
      @01B9  1812
    output level
     select
      true
     select key limit
      true
     mark key limit
      05
     output level text
      low active
      high active
     output type text
      direct mode output
      SPI output
     data
      @01BA  0311
    output type
     select
      true
)";
} // namespace

// Runs the loaders on configuration bodies given as text, where indentation makes the tree. The
// usual order is loadBodies, readselectflags, then building the options, because the flags decide
// which options get boxes and the loaders then read marks, texts and data from the selected body.
class LoaderTest : public QObject {
    Q_OBJECT
private slots:
    void selectFlagsFollowTheWalks()
    {
        ToolFixture f;
        QVERIFY(f.loadBodies(QString::fromLatin1(kFullBody)));
        f.tool.readselectflags();
        // The flags are kept as the texts found in the body, not as bool, so "false" and an empty
        // text are different results: the first was read, the second never set.
        const QVector<QString>& shown = f.tool.st.optionshown;
        QCOMPARE(shown[0], QStringLiteral("true"));
        QCOMPARE(shown[2], QStringLiteral("true"));
        QCOMPARE(shown[3], QStringLiteral("false"));
        QCOMPARE(shown[7], QStringLiteral("true"));
        QCOMPARE(shown[8], QString());   // the body has no such key
        QCOMPARE(shown[16], QStringLiteral("true"));
        QCOMPARE(shown[19], QStringLiteral("true"));

        // "select off" before "select on": the walk stops at "select off",
        // so option 2 keeps its value.
        ToolFixture g;
        QVERIFY(g.loadBodies(QStringLiteral(R"(   B
    body select
     true
    press on off sensibility
     select off
      true
     select on
      false
)")));
        // The body gives "false" for this option, so a walk that did reach "select on" would
        // overwrite the marker.
        g.tool.st.optionshown[2] = QStringLiteral("earlier");
        g.tool.readselectflags();
        QCOMPARE(g.tool.st.optionshown[3], QStringLiteral("true"));
        QCOMPARE(g.tool.st.optionshown[2], QStringLiteral("earlier"));
    }

    void loadersFillTheBoxesFromTheBody()
    {
        ToolFixture f;
        QVERIFY(f.loadBodies(QString::fromLatin1(kFullBody)));
        f.tool.st.usercfgactive = 1;
        f.tool.readselectflags();
        // The profile's order is used because loaders depend on each other: the per-key loaders
        // need the key pointer that the max key number option reads from the body.
        for (int n : *f.tool.profile().buildOrder)
            f.tool.buildoption(n);
        QVERIFY(f.messages().isEmpty());
        // Max key number 11 (12 keys), pointer key 10: the per-key loaders
        // read the second line of their data, word 2.
        QCOMPARE(f.text(QStringLiteral("maxkeynumberbox")), QStringLiteral("12"));
        // Pointer 9 minus 8 is index 1, so the second word counted from 1. Debounce 0204 gives
        // press 4*5 = 20ms and release 2*5 = 10ms, and sensibility 0709 gives press 9. The first
        // data line would give 15ms for both debounce boxes.
        QCOMPARE(f.tool.st.keynumberpointer, 9);
        QCOMPARE(f.text(QStringLiteral("pressondebouncebox")), QStringLiteral("20ms"));
        QCOMPARE(f.text(QStringLiteral("pressoffdebouncebox")), QStringLiteral("10ms"));
        QCOMPARE(f.text(columnBoxName(QStringLiteral("pressondebounceboxeach8"), 0)), QStringLiteral("10ms"));
        QCOMPARE(f.text(QStringLiteral("pressonsensebox")), QStringLiteral("9"));
        // "select off" is false in the body, so the press-off box is not even created, although
        // the data has release bytes for it.
        QVERIFY(!f.view.made(QStringLiteral("pressoffsensebox")));
        QCOMPARE(f.tool.st.optionbuilt[3], QStringLiteral("false"));
        // One data value feeds four options.
        QCOMPARE(f.text(QStringLiteral("refreshtimebox")), QStringLiteral("3.0sec"));
        QCOMPARE(f.text(QStringLiteral("keysuppressionbox")), QStringLiteral("single key"));
        QCOMPARE(f.text(QStringLiteral("refreshtypebox")), QStringLiteral("always"));
        QCOMPARE(f.items(QStringLiteral("refreshtypebox")), (QStringList{"in sleep", "always", "off"}));
        QCOMPARE(f.tool.st.refreshtypecount, 3);
        // The output level data: key limit 3, output type 1, output level 1.
        QCOMPARE(f.text(QStringLiteral("multikeylimitbox")), QStringLiteral("3"));
        // The output type takes its texts and its data from the "output level" section; its own
        // section holds only the select flag. In 0311 the third digit is the type and the last
        // digit the level.
        QCOMPARE(f.text(QStringLiteral("outputtypebox")), QStringLiteral("SPI output"));
        QCOMPARE(f.text(QStringLiteral("outputlevelbox")), QStringLiteral("high active"));
        // The last "objfilename" counts.
        f.tool.readobjfilename();
        QCOMPARE(f.tool.st.sourceobjname, QStringLiteral("second.obj"));
    }

    void theDefaultConfigurationShowsItsOutputTypeText()
    {
        // The default configuration shows the item its data holds (not a
        // fixed text that a save would then write over the data), and leaves
        // the output flags and the other boxes alone.
        ToolFixture f;
        QVERIFY(f.loadBodies(QString::fromLatin1(kFullBody)));
        // The other loader test sets this to 1 for a user configuration. The item shown here must
        // still follow from the data word 0311, whose type digit 1 picks the second text.
        f.tool.st.usercfgactive = 0;
        f.tool.readselectflags();
        f.build({10});
        QCOMPARE(f.text(QStringLiteral("outputtypebox")), QStringLiteral("SPI output"));
        QCOMPARE(f.tool.st.directoutput, 0);
        QCOMPARE(f.items(QStringLiteral("outputtypebox")), (QStringList{"direct mode output", "SPI output"}));
    }

    void thePointerIsTestedAgainstTheMaxKeyNumberReadBeforeIt()
    {
        ToolFixture f;
        QVERIFY(f.loadBodies(QStringLiteral(R"(   B
    body select
     true
    maxkeynumber expectcount
     select
      true
     mark maxkeynumber
      0F
     pointer maxkeynumber
      09
     data
      @01B8  020F
)")));
        f.tool.readselectflags();
        // The body lists the pointer ahead of the data, so pointer 9 meets the old value 7 and is
        // refused, and only then does the data set the number to 15. In the full body the data
        // comes first, and the same pointer is accepted against 11.
        f.tool.st.maxkeynumbervalue = 7;   // an earlier load
        f.build({0});
        QCOMPARE(f.messages(),
            QStringList{"the default.cfg set the max key number pointer larger than the max key number "});
        QCOMPARE(f.tool.st.keynumberpointer, 0);
        QCOMPARE(f.tool.st.maxkeynumbervalue, 15);
    }

    // Section names are matched with their case, so the texts under "Output Level" are not found,
    // and the "data" key has no value below it. The loader must then leave text, count and items
    // untouched.
    void missingKeysLeaveTheBoxesAsTheyWere()
    {
        ToolFixture f;
        QVERIFY(f.loadBodies(QStringLiteral(R"(   B
    body select
     true
    Output Level
     output level text
      wrong case
    output level
     select
      true
     data
)")));
        f.tool.readselectflags();
        f.build({9});
        // The count and the text are set after the build and just before the direct loader call,
        // so any change seen below comes from that one call.
        f.tool.st.outputlevelcount = 7;
        f.view.made(QStringLiteral("outputlevelbox"))->setText(QStringLiteral("kept"));
        f.tool.loadoutputlevel();
        QCOMPARE(f.text(QStringLiteral("outputlevelbox")), QStringLiteral("kept"));
        QCOMPARE(f.tool.st.outputlevelcount, 7);
        QVERIFY(f.items(QStringLiteral("outputlevelbox")).isEmpty());
    }

    void theFirstMarkedBodyIsSelected()
    {
        korvan::Tree tree;
        QVERIFY(tree.fromBytes(test::cfgWithBodies(QStringLiteral(R"(   ONE
    body select
     false
   TWO
    body select
     true
   THREE
    body select
     true
)"))));
        // Bodies count from 0, so TWO is index 1. THREE is marked as well, but the search ends at
        // the first match.
        BodyPlace place = findMarkedBody(tree);
        QVERIFY(place.found);
        QCOMPARE(place.bodyindex, 1);
        QCOMPARE(place.bodynode->text(), QStringLiteral("TWO"));
        // The mark is compared exactly: "True" with a capital is not "true", so no body is found.
        QVERIFY(tree.fromBytes(test::cfgWithBodies(QStringLiteral("   ONE\n    body select\n     True\n"))));
        QVERIFY(!findMarkedBody(tree).found);
        QCOMPARE(transformPathOf(QStringLiteral("/home/u/my.cfg")), QStringLiteral("/home/u/my.obj"));
        // Another extension would share "my.obj" with "my.cfg": the whole name is kept.
        QCOMPARE(transformPathOf(QStringLiteral("/home/u/my.txt")), QStringLiteral("/home/u/my.txt.cfg.obj"));
        // Neither value stands in the body text passed in, so both come from the records that
        // cfgWithBodies writes around the bodies.
        QCOMPARE(recordValueNode(tree, 0)->text(), QStringLiteral("defaultk04spi.cfg"));
        QCOMPARE(recordValueNode(tree, 1)->text(), QStringLiteral("2"));
    }
};

// The classes with Q_OBJECT are defined in this .cpp, not in a header, so the generated .moc has
// to be included after them.
KORVAN_TEST_MAIN(ValueListTest, DecoderTest, LoaderTest)
#include "test_padtuner_lists.moc"
