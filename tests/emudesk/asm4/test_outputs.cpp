// Word lines, the code-option text tables and the option file.
#include "emudesk/asm4/assemblerkeys.h"
#include "emudesk/asm4/codeoptiontexts.h"
#include "emudesk/asm4/optionfile.h"
#include "chip/romtext/optionlines.h"
#include "emudesk/asm4/wordrows.h"
#include "shared/installfolder.h"
#include "shared/selectiontree.h"
#include "shared/textfile.h"
#include "shared/treefile.h"
#include "support/testinstall.h"
#include "support/testmain.h"
#include "support/writelimit.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

using namespace emudesk::asm4;

namespace {

// A file that cannot be opened reads as the bytes "<missing>", so a comparison tells it from an
// empty file and the failure message shows which of the two it was.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Opening with WriteOnly truncates, so whatever the file held is gone. No text mode is set, so
// each \r\n in bytes reaches the disk as given. A failed QVERIFY returns from this helper only:
// the test is marked as failed, but its caller runs on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// An option with choices, the ones in marked carrying a marker child.
void addOption(korvan::TreeNode* chip, int choices, const QList<int>& marked)
{
    // The name is built before the child is added, so the options of a chip count from 1 in the
    // order of the calls: OPTION1, OPTION2 and so on.
    korvan::TreeNode* option = chip->addChild(QStringLiteral("OPTION%1").arg(chip->childCount() + 1));
    for (int i = 0; i < choices; ++i) {
        korvan::TreeNode* choice = option->addChild(QStringLiteral("choice %1").arg(i));
        // A mark is a child node below the choice, not a part of the choice's own text; taking
        // that child away unmarks the choice.
        if (marked.contains(i))
            choice->addChild(QStringLiteral("true"));
    }
}

} // namespace

// A word row is "@", four address digits and eight words of four digits, each with two blanks
// before it: 5 + 8 * 6 = 53 characters. Counted from 0, word n starts at 7 + 6 * n, which is what
// the fixed numbers in the checks come from.
class Asm4WordRowTest : public QObject {
    Q_OBJECT
private slots:
    void rowsHaveTheirFixedColumns()
    {
        const std::uint16_t ffff[8] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
        QCOMPARE(wordRow(0x400, ffff), QStringLiteral("@0400  FFFF  FFFF  FFFF  FFFF  FFFF  FFFF  FFFF  FFFF"));
        // Values such as 0xA and 0x1 need leading zeros; without them the row would be shorter
        // than kWordRowLength and the later words would leave their columns.
        const std::uint16_t words[8] = {0x8420, 0x18D2, 0xC010, 0xC000, 0x000A, 0x1, 0x2, 0xBEEF};
        const QString row = wordRow(0x10, words);
        QCOMPARE(row.size(), kWordRowLength);
        QVERIFY(isWordRow(row));
        // Word 2 stands in characters 20 to 23, word 3 in 26 to 29 (from 1).
        QCOMPARE(rowWord(row, 2), row.mid(19, 4));
        QCOMPARE(rowWord(row, 2), QStringLiteral("C010"));
        QCOMPARE(rowWord(row, 3), row.mid(25, 4));
        QCOMPARE(rowWord(row, 7), QStringLiteral("BEEF"));
        // The words count from 0 to 7. A number past the last one gives an empty string, not a
        // piece of the row.
        QCOMPARE(rowWord(row, 8), QString());
        // The row is const here: the setters hand back a changed copy, so each check starts from
        // the same text.
        QCOMPARE(setRowWord(row, 2, QStringLiteral("CFD0")).mid(19, 4), QStringLiteral("CFD0"));
        QCOMPARE(setRowAddress(row, 0x7F8).left(5), QStringLiteral("@07F8"));
        // One character short of the 53 is enough to refuse the row.
        QVERIFY(!isWordRow(row.left(52)));
        // Character 8 is the second digit of word 0, so this row has a lower-case hex digit. Only
        // upper-case digits make a word row.
        QVERIFY(!isWordRow(QString(row).replace(8, 1, QLatin1Char('e'))));
        // Character 12 is the second blank between word 0 (7 to 10) and word 1 (13 to 16). The
        // gaps are checked too, not just the digits.
        QVERIFY(!isWordRow(QString(row).replace(12, 1, QLatin1Char('x'))));
    }

    void imageRowsCoverTheImage()
    {
        // 8192 words at eight a row make 1024 rows, and the last one starts at 8192 - 8 = 8184,
        // which is 1FF8 in hex. Addresses count words, not bytes. The one word that differs, at
        // index 3, must come out in the fourth column of the first row.
        std::vector<std::uint16_t> image(8192, 0x83FF);
        image[3] = 0x1234;
        const QStringList rows = imageRows(image);
        QCOMPARE(rows.size(), 1024);
        QCOMPARE(rows.first(), QStringLiteral("@0000  83FF  83FF  83FF  1234  83FF  83FF  83FF  83FF"));
        QCOMPARE(rows.last().left(5), QStringLiteral("@1FF8"));
        for (const QString& row : rows)
            QVERIFY2(isWordRow(row), qPrintable(row));
        // A short last row is completed with the fill word.
        QCOMPARE(imageRows({0x0001, 0x0002}, 0x3FFF),
                 QStringList{QStringLiteral("@0000  0001  0002  3FFF  3FFF  3FFF  3FFF  3FFF  3FFF")});
    }
};

// Checks the option texts from two sides: the size and chip types of each whole table, then single
// lookups by table, chip type, slot and position. Slots count from 1 and positions from 0, and a
// combination without a text reads as an empty string.
class Asm4OptionTextTest : public QObject {
    Q_OBJECT
private slots:
    void tablesHoldTheirTexts_data()
    {
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("texts");
        QTest::addColumn<QList<int>>("types");
        // Only groups of two or more types are listed here; the test leaves out groups of one
        // before it compares.
        QTest::addColumn<QList<QList<int>>>("shared");
        QTest::newRow("4-bit") << int(CodeOptionTable::FourBit) << 1225
                               << QList<int>({4, 6, 8, 9, 10, 13, 15, 16, 17, 18, 21, 22, 25, 26, 27, 28, 29,
                                              30, 33, 34, 35, 41, 43, 44, 46, 47, 48, 50, 51, 52, 57, 58, 59,
                                              60, 62, 63, 64, 65, 66, 69, 70, 71, 75, 76, 77, 78, 80, 81, 82,
                                              83, 89})
                               << QList<QList<int>>({{10, 13}, {28, 48}, {47, 60}, {58, 69}, {66, 78}, {82, 89}});
        QTest::newRow("8-bit RISC") << int(CodeOptionTable::Risc8) << 142
                                    << QList<int>({67, 68, 72, 73, 74, 79}) << QList<QList<int>>();
        QTest::newRow("outside") << int(CodeOptionTable::Outside) << 249
                                 << QList<int>({1, 2, 5, 7, 11, 12, 14, 19, 23, 24, 31, 32, 55})
                                 << QList<QList<int>>({{2, 11, 12}, {31, 32, 55}});
    }

    void tablesHoldTheirTexts()
    {
        QFETCH(int, table);
        QFETCH(int, texts);
        QFETCH(QList<int>, types);
        QFETCH(QList<QList<int>>, shared);
        // The table travels through the data columns as an int and becomes the enum again here.
        const auto t = CodeOptionTable(table);
        QCOMPARE(codeOptionTextCount(t), texts);
        QCOMPARE(codeOptionChipTypes(t), types);
        QList<QList<int>> groups;
        for (const QList<int>& g : codeOptionGroups(t))
            if (g.size() > 1)
                groups.append(g);
        // The lists are compared in order, so both the order of the groups and the order of the
        // types in each group count.
        QCOMPARE(groups, shared);
        // Types sharing texts read the same text everywhere.
        const CodeOptionLayout layout = codeOptionLayout(t);
        // Empty texts are compared as well: where one type of the pair has a gap, the other must
        // have it too.
        for (const QList<int>& g : shared)
            for (int n = 1; n <= layout.slotCount; ++n)
                for (int p = 0; p < layout.positionsPerSlot; ++p)
                    QCOMPARE(codeOptionText(t, g.last(), n, p), codeOptionText(t, g.first(), n, p));
    }

    // A chip type belongs to one table at most. The set collects the types of all three lists, so
    // a type that stands in two lists, or twice in one, fails at its second appearance.
    void noChipTypeInTwoTables()
    {
        const QList<int> four = codeOptionChipTypes(CodeOptionTable::FourBit);
        const QList<int> risc = codeOptionChipTypes(CodeOptionTable::Risc8);
        const QList<int> outside = codeOptionChipTypes(CodeOptionTable::Outside);
        QSet<int> all;
        for (const QList<int>* l : {&four, &risc, &outside})
            for (int type : *l) {
                QVERIFY2(!all.contains(type), qPrintable(QString::number(type)));
                all.insert(type);
            }
        // Each path reads only its own table.
        QCOMPARE(codeOptionText(CodeOptionTable::FourBit, 67, 1, 0), QString());
        // Type 4 has texts in the 4-bit table, yet the outside table must answer with nothing: a
        // lookup does not fall back to another table.
        QCOMPARE(codeOptionText(CodeOptionTable::Outside, 4, 1, 0), QString());
    }

    // The expected texts carry their own option number and bits, and neither can be worked out
    // from the slot and position. Slot 9 of type 19 reads OPTION10, and position 8 of slot 5 of
    // type 16 prints the bits 1111.
    void lookups_data()
    {
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("text");
        const int four = int(CodeOptionTable::FourBit), risc = int(CodeOptionTable::Risc8),
                  outside = int(CodeOptionTable::Outside);
        QTest::newRow("4 1 0") << four << 4 << 1 << 0 << "OPTION1 0 32k enable";
        QTest::newRow("4 1 1") << four << 4 << 1 << 1 << "OPTION1 1 32k disable";
        QTest::newRow("4 3 0") << four << 4 << 3 << 0 << "OPTION3 0 timer 128hz";
        QTest::newRow("16 5 8") << four << 16 << 5 << 8 << "OPTION5 1111 PD3-PD0,PC3-PC0";
        // Types 10 and 13 share their texts, so this reads through the shared group.
        QTest::newRow("13 as 10") << four << 13 << 1 << 3 << "OPTION1 11 buzzer RC6K";
        QTest::newRow("25 slot 21") << four << 25 << 21 << 6 << "OPTION21 110 SEG0-SEG5";
        QTest::newRow("25 slot 21 position 0") << four << 25 << 21 << 0 << "OPTION21 000 PC2-PC3,PD0-PD3";
        // The blank at the end belongs to the text; trimming the table's texts would break this
        // row.
        QTest::newRow("trailing blank kept") << four << 21 << 10 << 0 << "OPTION10 0 PD3 to PD0 ";
        // This row and the next are gaps inside the table's range: type 4 has texts, but none at
        // these places.
        QTest::newRow("unlisted position") << four << 4 << 1 << 2 << "";
        QTest::newRow("unlisted slot") << four << 4 << 11 << 0 << "";
        // Slot 0 needs a check of its own. By the flat index, slot 0 of type 26 is the same place
        // as slot 21 of type 25, which does hold a text, "OPTION21 000 PC2-PC3,PD0-PD3".
        QTest::newRow("slot 0") << four << 26 << 0 << 0 << "";
        // Without a limit on the slot this would run on into the next type: 336 * 25 + 16 * 22
        // equals 336 * 26 + 16, which is slot 1 of type 26.
        QTest::newRow("slot above 21") << four << 25 << 22 << 0 << "";
        // A slot has the positions 0 to 15 here; position 16 of slot 4 would land on position 0 of
        // slot 5.
        QTest::newRow("position past the slot") << four << 16 << 4 << 16 << "";
        QTest::newRow("type past the table") << four << 99 << 1 << 0 << "";
        // A negative type would give a negative index, 336 * -1 + 16 = -320, so it has to be
        // refused before the table is read.
        QTest::newRow("negative type") << four << -1 << 1 << 0 << "";
        QTest::newRow("risc 67") << risc << 67 << 1 << 0 << "OPTION1 0 watch dog enable";
        QTest::newRow("risc 67 slot 5 position 7") << risc << 67 << 5 << 7 << "OPTION5 111 ER oscillator CLKO RES";
        QTest::newRow("risc 68 slot 5, lower-case p kept") << risc << 68 << 5 << 0 << "OPTION5 0 pB7 is INT";
        QTest::newRow("risc 72 slot 7 position 15") << risc << 72 << 7 << 15 << "OPTION7 1111 touch pad 0-15 enable";
        QTest::newRow("outside 19 crossed 9") << outside << 19 << 9 << 0 << "OPTION10 0 External NPN transistor";
        QTest::newRow("outside 55 crossed 10") << outside << 55 << 10 << 1 << "OPTION9 1 RESONATOR SELECT";
        // The third position of slot 1 already carries the text of another option number, so one
        // slot can hold the texts of more than one option.
        QTest::newRow("outside 12 third text") << outside << 12 << 1 << 2 << "OPTION2 0 RC SELECT";
        QTest::newRow("outside 31 slot 11") << outside << 31 << 11 << 3 << "OPTION11 11 FCFB multi programming 3rd time";
        // The outside table has four positions to a slot, so position 4 is the first one past the
        // end, although the 4-bit table would accept it.
        QTest::newRow("outside position 4") << outside << 31 << 11 << 4 << "";
    }

    void lookups()
    {
        QFETCH(int, table);
        QFETCH(int, type);
        QFETCH(int, slot);
        QFETCH(int, position);
        QFETCH(QString, text);
        QCOMPARE(codeOptionText(CodeOptionTable(table), type, slot, position), text);
    }

    // The index is stride * type + positions per slot * slot + position, and the slot goes in as
    // it is, counted from 1. For the 4-bit table the stride is 336 = 21 * 16, so slot 21 spills
    // over into the next type's unused slot 0.
    void flatIndexFollowsTheLayout()
    {
        QCOMPARE(codeOptionIndex(CodeOptionTable::FourBit, 4, 1, 1), 336 * 4 + 16 + 1);
        // Option 21 of type 25 is slot 0 of type 26.
        QCOMPARE(codeOptionIndex(CodeOptionTable::FourBit, 25, 21, 6), 336 * 26 + 6);
        // This gives 728 + 100 + 1 = 829. The next type starts at 104 * 8 = 832, so with this
        // stride even slot 25 stays inside its own type.
        QCOMPARE(codeOptionIndex(CodeOptionTable::Outside, 7, 25, 1), 104 * 7 + 4 * 25 + 1);
        // -1 stands for a combination that has no place in the table. Type 85 is refused for its
        // slot 21, type 86 already for slot 1.
        QCOMPARE(codeOptionIndex(CodeOptionTable::Risc8, 85, 21, 0), -1);
        QCOMPARE(codeOptionIndex(CodeOptionTable::Risc8, 86, 1, 0), -1);
        QVERIFY(!codeOptionText(CodeOptionTable::Risc8, 79, 1, 0).isEmpty());
    }
};

// Follows an option from its marked choices to a position, from the position to a text, and from
// there to the line in the written file. The template supplies three header lines, then one line
// for each option, then the closing lines.
class Asm4OptionFileTest : public QObject {
    Q_OBJECT
private slots:
    void positionsFromMarks_data()
    {
        QTest::addColumn<int>("choices");
        QTest::addColumn<QList<int>>("marked");
        QTest::addColumn<int>("position");
        // With two choices the order is turned round: the first choice is position 1 and the
        // second is position 0. From three choices on, the position is the index of the choice.
        QTest::newRow("2, first") << 2 << QList<int>({0}) << 1;
        QTest::newRow("2, second") << 2 << QList<int>({1}) << 0;
        // No mark counts like a mark on the second choice.
        QTest::newRow("2, none") << 2 << QList<int>() << 0;
        QTest::newRow("3, first") << 3 << QList<int>({0}) << 0;
        QTest::newRow("3, second") << 3 << QList<int>({1}) << 1;
        QTest::newRow("3, third") << 3 << QList<int>({2}) << 2;
        // With three or four choices, no mark means the last choice: position 2 here, position 3
        // in the row with four.
        QTest::newRow("3, none") << 3 << QList<int>() << 2;
        // The first mark decides. Here that is choice 0, which the two-choice order turns into
        // position 1.
        QTest::newRow("2, both") << 2 << QList<int>({0, 1}) << 1;
        QTest::newRow("3, first and second") << 3 << QList<int>({0, 1}) << 0;
        QTest::newRow("3, second and third") << 3 << QList<int>({1, 2}) << 1;
        QTest::newRow("4, first and fourth") << 4 << QList<int>({0, 3}) << 0;
        QTest::newRow("4, second and third") << 4 << QList<int>({1, 2}) << 1;
        QTest::newRow("4, fourth") << 4 << QList<int>({3}) << 3;
        QTest::newRow("4, none") << 4 << QList<int>() << 3;
        QTest::newRow("9, fifth") << 9 << QList<int>({4}) << 4;
        QTest::newRow("9, third and seventh") << 9 << QList<int>({2, 6}) << 2;
        // With nine choices, or with a single one, there is no choice to fall back on: -1 means
        // that the option has no position.
        QTest::newRow("9, none") << 9 << QList<int>() << -1;
        QTest::newRow("1, marked") << 1 << QList<int>({0}) << 0;
        QTest::newRow("1, none") << 1 << QList<int>() << -1;
    }

    void positionsFromMarks()
    {
        QFETCH(int, choices);
        QFETCH(QList<int>, marked);
        QFETCH(int, position);
        korvan::Tree tree;
        korvan::TreeNode* chip = tree.addTop(QStringLiteral("chip"));
        addOption(chip, choices, marked);
        QCOMPARE(optionChoicePosition(chip->child(0)), position);
    }

    void chipWithTwoOptionsOneUnmarked()
    {
        // kq02 (chip type 9) of the demo option tree: two options of two
        // choices, the first choice of each marked; the second loses its mark.
        korvan::test::TestInstall install;
        QVERIFY(install.isValid());
        korvan::Tree options;
        QVERIFY(options.load(install.path(QStringLiteral("opticselect.dat"))));
        // Group and chip both count from 0, as in the loops over all demo chips further down.
        korvan::TreeNode* chip = korvan::chipAt(options, 6, 1);
        QVERIFY(chip);
        QCOMPARE(chip->childCount(), 2);
        // chosenChoice gives the plain index of the marked choice, -1 for none. It is not the
        // position used for the texts: for the same option that is 1.
        QCOMPARE(korvan::chosenChoice(chip->child(0)), 0);
        // This changes the tree in memory only. The option now has no mark, which with two choices
        // still gives position 0, so its line is written and does not stay "old option 2".
        chip->child(1)->child(0)->removeChildren();
        QCOMPARE(korvan::chosenChoice(chip->child(1)), -1);

        QTemporaryDir dir;
        const QString templatePath = dir.filePath(QStringLiteral("kq02.opt"));
        writeFile(templatePath, "OPTION\r\nkq02\r\nheader 2\r\nold option 1\r\nold option 2\r\nOPTION END\r\n");
        // Only the base name of the Windows path is used: the result lies in the given folder,
        // with the new extension.
        const QString optionPath = programOutputPath(dir.path(), QStringLiteral("c:\\work\\demo.asm"),
                                                     QStringLiteral(".opt"));
        QCOMPARE(optionPath, dir.filePath(QStringLiteral("demo.opt")));
        // The old content is longer than the new, so a write that did not cut the file would leave
        // a tail behind and fail the byte comparison.
        writeFile(optionPath, "an older option file that is longer than the new one\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
        QString error;
        QStringList lines;
        QCOMPARE(writeOptionFile(optionPath, templatePath, chip, 9, CodeOptionTable::FourBit, &lines, &error),
                 OptionFileWrite::Written);
        QCOMPARE(readAll(optionPath), QByteArray("OPTION\r\nkq02\r\nheader 2\r\n"
                                                 "OPTION1 1 VDD type 5V\r\n"
                                                 "OPTION2 0 OSC one pin RC\r\n"
                                                 "OPTION END\r\n"));
        QCOMPARE(lines, QStringList({"OPTION", "kq02", "header 2", "OPTION1 1 VDD type 5V", "OPTION2 0 OSC one pin RC",
                                     "OPTION END"}));

        // A file that cannot be written (a full disk): the lines are built
        // all the same, the message names the file, the old file stays.
        const QByteArray before = readAll(optionPath);
        // Emptied so that the six lines found below can only come from the failing call.
        lines.clear();
        {
            // The limit lives in a block of its own, so it is gone before the message and the file
            // are checked.
            korvan::test::WriteLimit full(0);
            QVERIFY(full.isSet());
            // Chip type 4 instead of 9 gives other texts, for example "OPTION1 1 32k disable", so
            // a write that went through after all would show in the file's bytes.
            QCOMPARE(writeOptionFile(optionPath, templatePath, chip, 4, CodeOptionTable::FourBit, &lines, &error),
                     OptionFileWrite::NotWritten);
        }
        QVERIFY2(error.contains(optionPath), qPrintable(error));
        QCOMPARE(lines.size(), 6);
        QCOMPARE(readAll(optionPath), before);
    }

    void templateAndTableEdges()
    {
        korvan::Tree tree;
        korvan::TreeNode* chip = tree.addTop(QStringLiteral("chip"));
        // The second of two choices is marked, so the position is 0 and the text is "OPTION1 0 32k
        // enable". The third option has its first choice marked and takes position 1, "OPTION3 1
        // timer 2hz".
        addOption(chip, 2, {1});
        addOption(chip, 9, {});   // no mark, no line
        addOption(chip, 2, {0});
        const QStringList longTemplate = {QStringLiteral("h0"), QStringLiteral("h1"), QStringLiteral("h2"),
                                          QStringLiteral("o1"), QStringLiteral("o2"), QStringLiteral("o3"),
                                          QStringLiteral("t1"), QStringLiteral("t2")};
        // Chip type 4: the option without a marked choice keeps the
        // template's line at its place.
        QCOMPARE(optionFileLines(longTemplate, chip, 4, CodeOptionTable::FourBit),
                 QStringList({QStringLiteral("h0"), QStringLiteral("h1"), QStringLiteral("h2"),
                              QStringLiteral("OPTION1 0 32k enable"), QStringLiteral("o2"),
                              QStringLiteral("OPTION3 1 timer 2hz"), QStringLiteral("t1"), QStringLiteral("t2")}));
        // A chip type without texts keeps every line of the template; where
        // a short template has no line, an empty text gives an empty line
        // (appended) and an option without a mark none.
        for (const CodeOptionTable table : {CodeOptionTable::FourBit, CodeOptionTable::Risc8, CodeOptionTable::Outside})
            QCOMPARE(optionFileLines(longTemplate, chip, 40, table), longTemplate);
        // Type 5 has no texts in the 4-bit table. The first and third options each add an empty
        // line after "h0" and the second, without a position, adds none: three lines in all.
        QCOMPARE(optionFileLines({QStringLiteral("h0")}, chip, 5, CodeOptionTable::FourBit),
                 QStringList({QStringLiteral("h0"), QString(), QString()}));
        // No option node: the template unchanged.
        QCOMPARE(optionFileLines(longTemplate, nullptr, 4, CodeOptionTable::FourBit), longTemplate);
    }

    // The template is read before anything is touched: if that fails, neither the option file nor
    // the caller's lines change, and the message names the template.
    void missingTemplateLeavesTheOptionFile()
    {
        QTemporaryDir dir;
        const QString optionPath = dir.filePath(QStringLiteral("demo.opt"));
        writeFile(optionPath, "old\r\n");
        korvan::Tree tree;
        QString error;
        // A list with something in it shows that the failing call leaves it alone; an empty list
        // could not tell that from being cleared.
        QStringList lines{QStringLiteral("kept")};
        QCOMPARE(writeOptionFile(optionPath, dir.filePath(QStringLiteral("none.opt")), tree.addTop(QStringLiteral("c")),
                                 4, CodeOptionTable::FourBit, &lines, &error),
                 OptionFileWrite::TemplateUnread);
        QVERIFY(error.contains(QStringLiteral("none.opt")));
        QCOMPARE(readAll(optionPath), QByteArray("old\r\n"));
        QCOMPARE(lines, QStringList{QStringLiteral("kept")});
    }
};

// Every demo chip's option file as its assembly writes it from the chip's
// own option template and option choices: each line the template has is
// there, in its place, but the option lines the table holds a text for,
// which carry that text; no line is blanked. The touch-pad chips, whose
// table holds no texts, keep their option file byte for byte.
class Asm4DemoOptionFilesTest : public QObject {
    Q_OBJECT
private slots:
    void everyChipKeepsEveryOptionLine()
    {
        const QDir demo(korvan::test::demoFolder());
        korvan::Tree selection;
        korvan::Tree options;
        QVERIFY(selection.load(demo.filePath(QStringLiteral("icselect.dat"))));
        QVERIFY(options.load(demo.filePath(QStringLiteral("opticselect.dat"))));
        // Turns an installed Windows path into one below the demo folder: the prefix goes,
        // whatever its letter case, and backslashes become slashes. A path outside the prefix
        // gives an empty string, which is no file, so that chip is skipped below.
        const auto inDemo = [&demo](const QString& windowsPath) {
            const QString prefix = QStringLiteral("c:\\Program Files\\KORVAN ICE\\");
            return windowsPath.startsWith(prefix, Qt::CaseInsensitive)
                ? demo.filePath(windowsPath.mid(prefix.size()).replace(QLatin1Char('\\'), QLatin1Char('/')))
                : QString();
        };
        int checked = 0;
        int untouched = 0;
        for (int g = 0; g < selection.first()->childCount(); ++g) {
            for (int c = 0; c < selection.first()->child(g)->childCount(); ++c) {
                const korvan::TreeNode* chip = korvan::chipAt(selection, g, c);
                // Both trees are read at the same group and chip number, so they must list the
                // chips in the same order.
                const korvan::TreeNode* chipOptions = korvan::chipAt(options, g, c);
                const QString name = chip->text();
                bool typeOk = false;
                // toInt gives 0 for a missing or unreadable number, so the flag is needed to tell
                // that from a real 0.
                const int type = korvan::keyValue(chip, QStringLiteral("confirmid")).toInt(&typeOk);
                bool bodyOk = false;
                const int body = korvan::keyValue(chip, QStringLiteral("bodytype")).toInt(&bodyOk);
                // A body type that is no number is passed on as no value, not as the 0 that toInt
                // returned, so the choice of the path can tell the two apart.
                const AssemblyPath path = chooseAssemblyPath(bodyOk ? std::optional<int>(body) : std::nullopt,
                    korvan::keyValue(chip, QStringLiteral("cpu8bit")));
                const QString templatePath = inDemo(joinTreePath(korvan::keyValue(chip, QStringLiteral("emulatorpath")),
                    korvan::keyValue(chip, QStringLiteral("optioncad"))));
                // A chip without a usable type, path, option node or template is passed over
                // without a failure. The count at the end keeps this from hiding too many chips.
                QStringList templateLines;
                if (!typeOk || path == AssemblyPath::None || !chipOptions || !QFileInfo(templatePath).isFile()
                    || !korvan::readTextLines(templatePath, templateLines))
                    continue;
                // AssemblyPath::None was passed over above, so each path left other than Outside
                // and Risc8 reads the 4-bit table.
                const CodeOptionTable table = path == AssemblyPath::Outside ? CodeOptionTable::Outside
                    : path == AssemblyPath::Risc8                           ? CodeOptionTable::Risc8
                                                                            : CodeOptionTable::FourBit;
                const QStringList lines = optionFileLines(templateLines, chipOptions, type, table);
                ++checked;
                // The texts of the chip's slots in the table.
                QSet<QString> texts;
                // The set takes in the texts of every slot and position of the type, not just the
                // chosen ones. It shows that a line comes from the chip's own texts, not that it
                // is the right one for the choice.
                const CodeOptionLayout layout = codeOptionLayout(table);
                for (int slot = 1; slot <= layout.slotCount; ++slot)
                    for (int p = 0; p < layout.positionsPerSlot; ++p)
                        if (const QString t = codeOptionText(table, type, slot, p); !t.isEmpty())
                            texts.insert(t);
                // Each line is the template's or a text of the table, and no
                // line was blanked.
                // (The outside assembler's four-choice options mark the
                // header.)
                // (A chip type without texts writes its chosen choices' own
                // lines.)
                QSet<QString> choiceTexts;
                for (int o = 0; o < chipOptions->childCount(); ++o)
                    for (int c = 0; c < chipOptions->child(o)->childCount(); ++c)
                        choiceTexts.insert(chipOptions->child(o)->child(c)->text());
                // The last alternative is the header line at index 1 with " multiple programming"
                // added. It is the one change to a header line that is accepted here.
                for (const QString& line : lines)
                    QVERIFY2(templateLines.contains(line) || texts.contains(line) || choiceTexts.contains(line)
                            || line == templateLines.value(1) + QStringLiteral(" multiple programming"),
                        qPrintable(QStringLiteral("%1 (type %2): \"%3\"").arg(name).arg(type).arg(line)));
                // Every line of the template is there, in its place: the
                // option lines where the template has them (each carrying the
                // template line's option number), its other lines as they are.
                QCOMPARE(lines.size(), templateLines.size());
                // Starts after the three header lines, because the one at index 1 may have been
                // changed. The size comparison before it must hold first, as at(i) is used on both
                // lists.
                for (int i = 3; i < lines.size(); ++i)
                    QVERIFY2(rigdesk::optionLabel(lines.at(i)) == rigdesk::optionLabel(templateLines.at(i)),
                        qPrintable(QStringLiteral("%1 (type %2), line %3: \"%4\" where the template has \"%5\"")
                                       .arg(name).arg(type).arg(i + 1).arg(lines.at(i), templateLines.at(i))));
                // The template may have empty lines of its own, so the counts are compared; an
                // option line that turned empty would raise the count of the result.
                QVERIFY2(lines.count(QString()) <= templateLines.count(QString()),
                    qPrintable(QStringLiteral("%1 (type %2): a line blanked: %3").arg(name).arg(type).arg(lines.join(QLatin1Char('|')))));
                // A chip the table holds no text for: the template's lines
                // or its chosen choices' own.
                if (texts.isEmpty())
                    for (int i = 0; i < lines.size(); ++i)
                        QVERIFY(lines.at(i) == templateLines.at(i) || choiceTexts.contains(lines.at(i)));
                // Counts the chips whose whole list, header included, equals the template's.
                if (lines == templateLines)
                    ++untouched;
            }
        }
        // Chips can be skipped above, so without this lower bound the test would also pass if no
        // template were found at all.
        QVERIFY(checked > 90);
        QVERIFY(untouched > 0);
    }
};

// A test class runs only if it is listed here. The classes with Q_OBJECT are defined in this .cpp,
// so their generated moc code has to be included after them.
KORVAN_TEST_MAIN(Asm4WordRowTest, Asm4OptionTextTest, Asm4OptionFileTest, Asm4DemoOptionFilesTest)
#include "test_outputs.moc"
