// Option To Item Option: the option lines' values moved onto the choice
// markers of the option tree, chip by chip rule, all or nothing; and the
// command around it (messages, transfer check, the tree saved, the chip
// selection re-run by the ROM-to-OPT window only).
#include "rigdesk/builders/optiontoitem.h"
#include "romconvtestsupport.h"
#include "support/testmain.h"

#include <QtTest>

using namespace rigdesk;
using korvan::TreeNode;
using romtest::markers;

namespace {

// An option chip node with items of the given choice counts, each item's
// first choice marked.
struct Options {
    korvan::Tree tree;
    TreeNode* chip = nullptr;
    explicit Options(const QList<int>& counts)
    {
        chip = tree.addTop(QStringLiteral("KORVAN ICE"))->addChild(QStringLiteral("S"))->addChild(QStringLiteral("c"));
        for (int i = 0; i < counts.size(); ++i) {
            TreeNode* item = chip->addChild(QStringLiteral("OPTION%1").arg(i + 1));
            for (int k = 0; k < counts[i]; ++k)
                item->addChild(QStringLiteral("choice %1").arg(k));
            item->child(0)->addChild(QStringLiteral("true"));
        }
    }
};

// Header, one line per value ("OPTIONn value text"), "OPTION END".
QStringList optionList(const QStringList& values, int headerLines = 3)
{
    QStringList list;
    for (int i = 0; i < headerLines; ++i)
        list << QStringLiteral("; header %1").arg(i);
    for (int i = 0; i < values.size(); ++i)
        list << QStringLiteral("OPTION%1 %2 text").arg(i + 1).arg(values[i]);
    list << QStringLiteral("OPTION END");
    return list;
}

} // namespace

class OptionToItemTest : public QObject {
    Q_OBJECT
private slots:
    // Each item's own line names its choice, the same way for both
    // windows' lists.
    void valuesMoveTheMarkers_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QList<int>>("expected");

        QTest::newRow("two choices: 1 first, 0 second")
            << 8 << QList<int>{2, 2, 2} << optionList({"1", "0", "1"}) << QList<int>{0, 1, 0};
        QTest::newRow("three choices: 10 is the third") << 4 << QList<int>{3} << optionList({"10"}) << QList<int>{2};
        QTest::newRow("four choices: 11 is the fourth") << 4 << QList<int>{4} << optionList({"11"}) << QList<int>{3};
        QTest::newRow("option 10 and on: the value after the number")
            << 8 << QList<int>{2, 2, 2, 2, 2, 2, 2, 2, 2, 2}
            << optionList({"1", "1", "1", "1", "1", "1", "1", "1", "1", "0"})
            << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 1};

        // Chip type 1's option lines carry no item number, as its option
        // tree and its option file give them.
        QTest::newRow("no item number: 0 is the second")
            << 1 << QList<int>{2} << QStringList{"h", "h", "h", "OPTION 0 CLOCK455K SELECT", "OPTION END"}
            << QList<int>{1};
        QTest::newRow("no item number: 1 is the first")
            << 1 << QList<int>{2} << QStringList{"h", "h", "h", "OPTION 1 CLOCK3.64M SELECT", "OPTION END"}
            << QList<int>{0};

        // Chip type 2: its clock's RC choice is told by the "OPTION2" line
        // after the clock's.
        QStringList type2 = {"h", "h", "h", "OPTION1 1 clock", "OPTION2 1 clock bit", "OPTION END"};
        QTest::newRow("type 2: 1 and next 1 is the second") << 2 << QList<int>{3} << type2 << QList<int>{1};
        type2[4] = QStringLiteral("OPTION2 0 clock bit");
        QTest::newRow("type 2: next 0 is the third") << 2 << QList<int>{3} << type2 << QList<int>{2};
        type2[3] = QStringLiteral("OPTION1 0 clock");
        QTest::newRow("type 2: next 0 whatever the own digit") << 2 << QList<int>{3} << type2 << QList<int>{2};

        QTest::newRow("type 25: six choices, 101 is index 3")
            << 25 << QList<int>{6} << optionList({"101"}) << QList<int>{3};
        QTest::newRow("type 25: three choices, 01 is the first")
            << 25 << QList<int>{3} << optionList({"01"}) << QList<int>{0};
        QTest::newRow("type 47: eight choices, 1011 is index 5")
            << 47 << QList<int>{8} << optionList({"1011"}) << QList<int>{5};
        QTest::newRow("type 16: upper eight of sixteen, 1010 is index 3")
            << 16 << QList<int>{9} << optionList({"1010"}) << QList<int>{3};
        QTest::newRow("type 16: 0111 is the first") << 16 << QList<int>{9} << optionList({"0111"}) << QList<int>{0};
        QTest::newRow("type 62: sixteen choices, 1110 is index 14")
            << 62 << QList<int>{16} << optionList({"1110"}) << QList<int>{14};
        // Both windows read sixteen choices of type 75 by four digits, and
        // fourteen of type 65 up to 1101.
        QTest::newRow("type 75: sixteen choices by four digits")
            << 75 << QList<int>{16} << optionList({"1001"}) << QList<int>{9};
        QTest::newRow("type 65: fourteen choices up to 1101")
            << 65 << QList<int>{14} << optionList({"1101"}) << QList<int>{13};
        // Type 46 (kd05): its sleep channels are the odd values of eight
        // ("0001" the first), its clock dividers "00", "10", "11".
        QTest::newRow("type 46: eight choices, 0001 is the first")
            << 46 << QList<int>{8} << optionList({"0001"}) << QList<int>{0};
        QTest::newRow("type 46: eight choices, 1111 is the last")
            << 46 << QList<int>{8} << optionList({"1111"}) << QList<int>{7};
        QTest::newRow("type 46: sixteen choices, 0001 is the second")
            << 46 << QList<int>{16} << optionList({"0001"}) << QList<int>{1};
        QTest::newRow("type 46: three choices, 10 is the second")
            << 46 << QList<int>{3} << optionList({"10"}) << QList<int>{1};

        // Types 31, 32, 55: every item reads its own line, the transistor
        // ("OPTION10") and the multi programming ("OPTION11") too.
        const QList<int> ki04{2, 2, 2, 2, 2, 2, 2, 2, 2, 4};
        QStringList type31 = optionList({"1", "1", "1", "1", "1", "1", "1", "1"});
        type31.insert(11, QStringLiteral("OPTION10 0 External NPN transistor"));
        type31.insert(12, QStringLiteral("OPTION11 10 F4F9 multi programming 2nd time"));
        for (int t : {31, 32, 55})
            QTest::newRow(qPrintable(QStringLiteral("type %1: OPTION10 and OPTION11 their own").arg(t)))
                << t << ki04 << type31 << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 1, 2};

        // Chip type 42: option lines from list line 19, value after the
        // number.
        QStringList type42;
        for (int i = 0; i < 19; ++i)
            type42 << QStringLiteral("; touch line %1").arg(i);
        type42 << QStringLiteral("OPTION7  0 LVR") << QStringLiteral("OPTION END");
        QTest::newRow("type 42: lines from 19") << 42 << QList<int>{2} << type42 << QList<int>{1};
        // The kp04 family's own option files (the option CAD file whose LVR
        // line the mask-option build writes at line 9, and the customer and
        // confirmation option files copied from it) hold the option lines
        // from line 9 on, read as every other chip's.
        QStringList kp04;
        for (int i = 1; i <= 6; ++i)
            kp04 << QStringLiteral("OPTION%1 0 touch pad option %1, set by the touch-pad tool").arg(i);
        kp04 = QStringList{"; KP04 code option", "; customer:", "; code:"} + kp04;
        kp04 << QStringLiteral("OPTION7 0 LVR(2.0V~3.5V) disable") << QStringLiteral("OPTION END");
        for (int t : {42, 49, 53, 54})
            QTest::newRow(qPrintable(QStringLiteral("type %1: the LVR line at 9").arg(t)))
                << t << QList<int>{2} << kp04 << QList<int>{1};

        // Type 19 tells its clock's RC choice by its "OPTION9" line; its
        // transistor line ("OPTION10") is its own option's and moves no
        // other.
        const QList<int> ki04b{3, 2, 2, 2, 2, 2, 2, 2, 2};
        QStringList type19 = optionList({"1", "1", "1", "1", "1", "1", "1", "1"});
        type19.insert(11, QStringLiteral("OPTION10 0 External NPN transistor"));
        QTest::newRow("type 19: the transistor line moves the transistor only")
            << 19 << ki04b << type19 << QList<int>{1, 0, 0, 0, 0, 0, 0, 0, 1};
        type19[3] = QStringLiteral("OPTION1 0 CLOCK455K SELECT");
        type19.insert(12, QStringLiteral("OPTION9 0 RC SELECT"));
        QTest::newRow("type 19: OPTION9 0 is the RC choice")
            << 19 << ki04b << type19 << QList<int>{2, 0, 0, 0, 0, 0, 0, 0, 1};
        type19[12] = QStringLiteral("OPTION9 1 RESONATOR SELECT");
        QTest::newRow("type 19: OPTION9 1 keeps the own digit's choice")
            << 19 << ki04b << type19 << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 1};
    }

    void valuesMoveTheMarkers()
    {
        QFETCH(int, type);
        QFETCH(QList<int>, counts);
        QFETCH(QStringList, list);
        QFETCH(QList<int>, expected);
        for (const OptionListSource source : {OptionListSource::RomToOpt, OptionListSource::RomBuild}) {
            Options o(counts);
            // A second marker on the item is gone afterwards as well.
            o.chip->child(0)->child(counts.value(0) - 1)->addChild(QStringLiteral("true"));
            const OptionToItemResult r = optiontoitemoption(list, type, o.chip, source);
            QVERIFY2(r.ok(), qPrintable(r.error));
            QCOMPARE(markers(o.chip), expected);
        }
    }

    // A list that cannot be read whole, or one of whose lines names no
    // choice of its option, moves no marker; the refusal names the line.
    void malformedListsChangeNothing_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QString>("named");
        const QList<int> two{2, 2};
        QTest::newRow("value not a number") << 8 << two << optionList({"1", "x"}) << QStringLiteral("Line 5");
        QTest::newRow("short line") << 8 << two << QStringList{"h", "h", "h", "OPTION1 1 a", "OPTION2"}
                                    << QStringLiteral("Line 5");
        QTest::newRow("fewer lines than items") << 8 << two << QStringList{"h", "h", "h", "OPTION1 0 a"}
                                                << QStringLiteral("Line 4");
        QTest::newRow("two choices: digit 7") << 8 << two << optionList({"1", "7"}) << QStringLiteral("Line 5");
        QTest::newRow("three choices: 11") << 4 << QList<int>{2, 3} << optionList({"1", "11"})
                                           << QStringLiteral("Line 5");
        QTest::newRow("type 25: five choices, 101") << 25 << QList<int>{2, 5} << optionList({"1", "101"})
                                                    << QStringLiteral("Line 5");
        QTest::newRow("type 47: eight choices, 0010") << 47 << QList<int>{2, 8} << optionList({"1", "0010"})
                                                      << QStringLiteral("Line 5");
        // Types 31, 32, 55: a list without the multi programming line.
        QStringList type31 = optionList({"1", "1", "1", "1", "1", "1", "1", "1"});
        type31.insert(11, QStringLiteral("OPTION10 1 Built-in transistor or external PNP transistor"));
        QTest::newRow("type 31: no OPTION11 line")
            << 31 << QList<int>{2, 2, 2, 2, 2, 2, 2, 2, 2, 4} << type31 << QStringLiteral("Line 13");
    }

    void malformedListsChangeNothing()
    {
        QFETCH(int, type);
        QFETCH(QList<int>, counts);
        QFETCH(QStringList, list);
        QFETCH(QString, named);
        // The last bad item comes after a good one: nothing may move at all.
        Options o(counts);
        const QList<int> before = markers(o.chip);
        // The reading alone tells the same refusal, before anything else is
        // done with the list.
        QCOMPARE(checkOptionList(list, type, o.chip, OptionListSource::RomToOpt).error,
            optiontoitemoption(list, type, o.chip, OptionListSource::RomToOpt).error);
        const OptionToItemResult r = optiontoitemoption(list, type, o.chip, OptionListSource::RomToOpt);
        QVERIFY(!r.ok());
        QVERIFY2(r.error.startsWith(named + QStringLiteral(" of the option list, ")), qPrintable(r.error));
        QCOMPARE(markers(o.chip), before);
    }

    void commandSavesTheTreeAndReselects()
    {
        korvan::test::TestInstall install;
        romtest::FakeHost host(install);
        const QByteArray before = install.read(QStringLiteral("opticselect.dat"));

        // Empty list, transfer running: a message, nothing saved.
        QVERIFY(!runOptionToItemOption(host, {}, OptionListSource::RomToOpt));
        QCOMPARE(host.prompts.last()->text, kOptionListEmpty);
        host.transferRunning = true;
        const QStringList list = romtest::readLines(host.dataPath(QStringLiteral("optioncad")));
        QVERIFY(!runOptionToItemOption(host, list, OptionListSource::RomToOpt));
        QCOMPARE(host.prompts.last()->text, kPortTransferRunning);
        QCOMPARE(install.read(QStringLiteral("opticselect.dat")), before);
        QCOMPARE(host.reselects, 0);

        // kf02's template: every two-choice option "1", the two four-choice
        // options "00"; then option 2 set to 0.
        host.transferRunning = false;
        QStringList changed = list;
        changed[4] = QStringLiteral("OPTION2 0 RT1 select");
        changed[16] = QStringLiteral("OPTION14 11 RC 32KHz");
        QVERIFY(runOptionToItemOption(host, changed, OptionListSource::RomToOpt));
        QCOMPARE(host.reselects, 1);
        korvan::Tree saved;
        QVERIFY(saved.load(install.path(QStringLiteral("opticselect.dat"))));
        QList<int> expected(17, 0);
        expected[1] = 1;
        expected[13] = 3;
        QCOMPARE(markers(korvan::chipAt(saved, romtest::kf02.group, romtest::kf02.chip)), expected);

        // The ROM build's variant saves and leaves the re-run to its caller.
        QVERIFY(runOptionToItemOption(host, list, OptionListSource::RomBuild));
        QCOMPARE(host.reselects, 1);
        QCOMPARE(markers(host.optionChip), QList<int>(17, 0));
    }
};

KORVAN_TEST_MAIN(OptionToItemTest)
#include "test_optiontoitem.moc"
