// The sheet checksums and adders, the box rules and the field layouts:
// the pure parts of the family, case tables against hand-counted sums.
#include "sheets/family/boxrules.h"
#include "sheets/family/checksums.h"
#include "sheets/family/sheetfields.h"

#include "shared/treefile.h"

#include "support/testmain.h"

using namespace sheets;

namespace {
// Builds one object-file row: the address column "@0000", then eight groups of two blanks and w.
// With a four-character w the words stand at characters 8-11, 14-17, 20-23 and so on, counted from
// 1.
QString words(const QString& w)
{
    QString line = QStringLiteral("@0000");
    for (int k = 0; k < 8; ++k)
        line += QStringLiteral("  ") + w;
    return line;
}

// A ROM text for romdump: k option lines and header lines, the start line
// at k + 9, code rows from k + 12.
QStringList romText(int k, const QString& start, int rows, const QString& byte)
{
    QStringList lines;
    for (int i = 0; i < k + 9; ++i)
        lines << QStringLiteral("HEADER %1").arg(i);
    lines << QStringLiteral("ROMSTART ") + start;   // characters 10-13
    lines << QStringLiteral("x") << QStringLiteral("y");
    for (int r = 0; r < rows; ++r) {
        // The label is the row's own number in hex, 0000, 0001 and so on, not its ROM address; the
        // address comes from the start line. Its five characters and the blank put the first byte
        // at character 7.
        QString row = QStringLiteral("%1:").arg(r, 4, 16, QLatin1Char('0')).toUpper() + QLatin1Char(' ');
        for (int j = 0; j < 16; ++j)
            row += byte + QLatin1Char(' ');
        lines << row;   // bytes at 7, 10, ..., 52
    }
    return lines;
}
} // namespace

class ChecksumTest : public QObject {
    Q_OBJECT
private slots:
    // The records are Intel HEX: colon, byte count, four-digit address, type, data bytes, check
    // byte. In the first row the data 01 02 03 04 add to 10, while the count 04 and the check byte
    // F2 stay out of the sum.
    void hexBytes_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("sum");
        QTest::newRow("data bytes only, end record adds nothing")
            << QStringList{QStringLiteral(":0400000001020304F2"), QStringLiteral(":00000001FF")} << true << 10;
        // 16 x 255 + 16 x 1 = 4096. The second record ends in 00 though its bytes call for D0, so
        // the row also pins that the check byte has no say in the result.
        QTest::newRow("16-byte records")
            << QStringList{QStringLiteral(":10000000") + QStringLiteral("FF").repeated(16) + QStringLiteral("00"),
                   QStringLiteral(":10001000") + QStringLiteral("01").repeated(16) + QStringLiteral("00"),
                   QStringLiteral(":00000001FF")}
            << true << (16 * 255 + 16);
        // 300 x 4080 = 1224000, and taking off 18 x 65536 leaves 44352. The records repeat address
        // 0000 and still count one by one.
        QTest::newRow("sum wraps at 65536")
            << QStringList(300, QStringLiteral(":10000000") + QStringLiteral("FF").repeated(16) + QStringLiteral("00"))
            << true << (300 * 16 * 255) % 65536;
        QTest::newRow("blank lines carry nothing") << QStringList{QString(), QStringLiteral(":0100000005FA"), QString()}
                                                   << true << 5;
        QTest::newRow("short record fails") << QStringList{QStringLiteral(":04000000010203")} << false << 0;
        // Count, data and check byte agree here (02 + 0A + 0B + E9 ends in 00), so only the case
        // of the letters can make it fail.
        QTest::newRow("lower-case hex fails") << QStringList{QStringLiteral(":020000000a0bE9")} << false << 0;
    }
    void hexBytes()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, ok);
        QFETCH(int, sum);
        const SumResult r = sumHexBytes(lines);
        QCOMPARE(r.ok, ok);
        if (ok)
            QCOMPARE(r.sum, sum);
        else
            QVERIFY(r.problem.contains(QLatin1String("line 1")));
    }

    void objWords_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("sum");
        QTest::newRow("one line gives 0") << QStringList{words(QStringLiteral("1234"))} << true << 0;
        QTest::newRow("line 0 never added")
            << QStringList{words(QStringLiteral("FFFF")), words(QStringLiteral("0001"))} << true << 8;
        // 65535 + 3 = 65538, which is 2 after the wrap at 65536.
        QTest::newRow("FFFF + 0003 wraps to 2")
            << QStringList{QString(), QStringLiteral("@0000  FFFF  0003  0000  0000  0000  0000  0000  0000")} << true << 2;
        QTest::newRow("a short row fails")
            << QStringList{QString(), QStringLiteral("@0000  0001  0002")} << false << 0;
        // "00 1" keeps the four-character width, so the words after it stay in their columns and
        // only the blank inside the word is wrong.
        QTest::newRow("a blank in a word fails")
            << QStringList{QString(), QStringLiteral("@0000  00 1  0002  0000  0000  0000  0000  0000  0000")} << false << 0;
    }
    void objWords()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, ok);
        QFETCH(int, sum);
        const SumResult r = sumObjWords(lines);
        QCOMPARE(r.ok, ok);
        if (ok)
            QCOMPARE(r.sum, sum);
    }

    void romDump_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("options");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("sum");
        // From FFF0 to FFFF are 16 bytes, one row: 16 x 1 = 16. The text has a second row, which
        // would make 32 if the reader ran on.
        QTest::newRow("FFF0 reads exactly the line k + 12") << romText(3, QStringLiteral("FFF0"), 2, QStringLiteral("01")) << 3
                                                           << true << 16;
        QTest::newRow("FF00 reads 16 rows") << romText(0, QStringLiteral("FF00"), 16, QStringLiteral("02")) << 0 << true
                                            << 16 * 16 * 2;
        // Fifteen rows cover 240 of the 256 bytes from FF00 to FFFF; a partial sum must not pass
        // as a result.
        QTest::newRow("ends before FFFF") << romText(2, QStringLiteral("FF00"), 15, QStringLiteral("02")) << 2 << false << 0;
        QTest::newRow("no start line") << QStringList{QStringLiteral("a"), QStringLiteral("b")} << 0 << false << 0;
        // An option count of -1 stands for a chip node that was not found. The text itself is
        // valid for k = 1, so the failure comes from the count alone.
        QTest::newRow("no chip node") << romText(1, QStringLiteral("FFF0"), 1, QStringLiteral("01")) << -1 << false << 0;
    }
    void romDump()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, options);
        QFETCH(bool, ok);
        QFETCH(int, sum);
        const SumResult r = sumRomDump(lines, options);
        QCOMPARE(r.ok, ok);
        if (ok)
            QCOMPARE(r.sum, sum);
        else
            QVERIFY(!r.problem.isEmpty());
    }

    void problemsNameTheLineAndWhatIsThere_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("problem");
        // Four options: the start line is the file's line 14.
        QTest::newRow("start address not hex")
            << romText(4, QStringLiteral("zz"), 1, QStringLiteral("01"))
            << "line 14 of the file (\"ROMSTART zz\"): characters 10-13 hold \"zz\", not 4 upper-case hex digits";
        QTest::newRow("start address cut short")
            << romText(4, QStringLiteral("FF"), 1, QStringLiteral("01"))
            << "line 14 of the file (\"ROMSTART FF\") ends after character 11, where characters 10-13 should hold 4 "
               "upper-case hex digits";
        // Index 16 is k + 12 with k = 4, the first code row. Offset 9 counted from 0 is character
        // 10 counted from 1, where the second byte stands. The expected text is put together after
        // the change, so it quotes the altered row.
        QStringList lowByte = romText(4, QStringLiteral("FFF0"), 1, QStringLiteral("01"));
        lowByte[16].replace(9, 2, QStringLiteral("0a"));
        QTest::newRow("a code byte in lower case")
            << lowByte << "line 17 of the file (\"" + lowByte[16]
                   + "\"): characters 10-11 hold \"0a\", not 2 upper-case hex digits";
    }
    void problemsNameTheLineAndWhatIsThere()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, problem);
        const SumResult r = sumRomDump(lines, 4);
        QVERIFY(!r.ok);
        QCOMPARE(r.problem, problem);
    }

    void adders()
    {
        // Data bytes 01..08 of line 1 add 36; line 0 adds nothing.
        SumResult r = maskOptionBytes({QStringLiteral(":02000000FFFF00"), QStringLiteral(":0800010001020304050607080000")});
        QVERIFY(r.ok);
        QCOMPARE(r.sum, 36);
        QVERIFY(!maskOptionBytes({QStringLiteral(":02000000FFFF00")}).ok);
        QVERIFY(!maskOptionBytes({QString(), QStringLiteral(":080001000102")}).ok);

        // Lines 1 to 6 of eight words 0001 add 48; line 7 on adds nothing.
        QStringList add = {words(QStringLiteral("FFFF"))};
        for (int i = 0; i < 8; ++i)
            add << words(QStringLiteral("0001"));
        r = maskAddFileWords(add);
        QVERIFY(r.ok);
        QCOMPARE(r.sum, 48);
        QVERIFY(!maskAddFileWords(add.mid(0, 6)).ok);
    }
};

class BoxRuleTest : public QObject {
    Q_OBJECT

    // An option with n choices, the given ones marked.
    static korvan::TreeNode* option(korvan::Tree& t, int n, const QList<int>& marked)
    {
        // A choice counts as marked by having a child node named "true"; an unmarked one has no
        // child. Choices are numbered from 1, as in the rules.
        korvan::TreeNode* o = t.addTop(QStringLiteral("OPTION"));
        for (int j = 1; j <= n; ++j) {
            korvan::TreeNode* c = o->addChild(QStringLiteral("choice"));
            if (marked.contains(j))
                c->addChild(QStringLiteral("true"));
        }
        return o;
    }

    static QString checked(const BoxStates& s)
    {
        QStringList on;
        for (auto it = s.cbegin(); it != s.cend(); ++it)
            if (it.value())
                on << it.key();
        return on.join(QLatin1Char(','));
    }

private slots:
    void rules_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("choices");
        QTest::addColumn<QList<int>>("marked");
        QTest::addColumn<QString>("expected");
        const int fm = BoxRule::FirstMarked, walk = BoxRule::FirstMarkedWalk, each = BoxRule::EachMarked;
        QTest::newRow("pair, first marked") << fm << 2 << QList<int>{1} << QStringLiteral("a");
        QTest::newRow("pair, second marked") << fm << 2 << QList<int>{2} << QStringLiteral("b");
        QTest::newRow("pair, both marked") << fm << 2 << QList<int>{1, 2} << QStringLiteral("a");
        QTest::newRow("four-way, only fourth marked") << fm << 4 << QList<int>{4} << QStringLiteral("d");
        // FirstMarked falls back to the last box: with no mark among four choices d is checked,
        // just as when the fourth alone is marked.
        QTest::newRow("four-way, none marked") << fm << 4 << QList<int>{} << QStringLiteral("d");
        QTest::newRow("four-way, second and third") << fm << 4 << QList<int>{2, 3} << QStringLiteral("b");
        QTest::newRow("four-way, choices missing read unmarked") << fm << 1 << QList<int>{} << QStringLiteral("d");
        QTest::newRow("walk, none marked") << walk << 4 << QList<int>{} << QString();
        QTest::newRow("walk, third then fourth") << walk << 6 << QList<int>{3, 4} << QStringLiteral("c");
        // Choice 5 has no box among a to d. The walk has no fallback, so the four boxes end up
        // cleared.
        QTest::newRow("walk, beyond the boxes") << walk << 6 << QList<int>{5} << QString();
        // EachMarked checks one box per marked choice; the mark on choice 6 has no box to go to
        // and drops out.
        QTest::newRow("each, several") << each << 6 << QList<int>{1, 3, 4, 6} << QStringLiteral("a,c,d");
    }
    void rules()
    {
        QFETCH(int, kind);
        QFETCH(int, choices);
        QFETCH(QList<int>, marked);
        QFETCH(QString, expected);
        const QStringList boxes = kind == BoxRule::FirstMarked && choices == 2 ? QStringList{"a", "b"}
                                                                                : QStringList{"a", "b", "c", "d"};
        BoxRule r = BoxRule::firstMarked(1, boxes);
        r.kind = BoxRule::Kind(kind);
        korvan::Tree t;
        // The boxes start checked, so a rule has to clear the ones it does not choose, not just
        // set its own.
        BoxStates s = {{"a", true}, {"b", true}, {"c", true}, {"d", true}};
        if (boxes.size() == 2)
            s = {{"a", true}, {"b", true}};
        applyBoxRule(r, option(t, choices, marked), s);
        QCOMPARE(checked(s), expected);
    }

    void branches()
    {
        // The oscillator rule over four boxes: choice 1, else choice 2, else the fallback.
        const BoxRule r = BoxRule::branchRule(1,
            {{1, {"a455", "res"}}, {2, {"a364", "res"}}}, {"rc", "a455"});
        // With 1 and 2 marked the first branch wins over the second. Choice 3 has no branch of its
        // own and ends in the fallback, like no mark at all.
        const QList<QPair<QList<int>, QString>> cases = {
            {{1, 2}, "a455,res"}, {{2}, "a364,res"}, {{3}, "a455,rc"}, {{}, "a455,rc"}};
        for (const auto& [marked, expected] : cases) {
            korvan::Tree t;
            BoxStates s = {{"a455", false}, {"a364", true}, {"rc", false}, {"res", true}};
            applyBoxRule(r, option(t, 3, marked), s);
            QCOMPARE(checked(s), expected);
        }
    }

    void chipNodePass()
    {
        // Rules of options the chip lacks, and options without choices,
        // leave their boxes; a choice-less option is never read through
        // to the next option's choices.
        korvan::Tree t;
        korvan::TreeNode* chip = t.addTop(QStringLiteral("chip"));
        chip->addChild(QStringLiteral("OPTION1")); // no choices
        korvan::TreeNode* o2 = chip->addChild(QStringLiteral("OPTION2"));
        o2->addChild(QStringLiteral("c1"))->addChild(QStringLiteral("true"));
        o2->addChild(QStringLiteral("c2"));
        const QList<BoxRule> rules = {BoxRule::pair(1, "a1", "b1"), BoxRule::pair(2, "a2", "b2"), BoxRule::pair(3, "a3", "b3")};
        // Option 2's first choice is marked, so a2 replaces b2. Pairs 1 and 3 keep b1 and a3. Had
        // option 1 been read through to option 2's choices, a1 would be checked instead of b1.
        BoxStates s = {{"a1", false}, {"b1", true}, {"a2", false}, {"b2", true}, {"a3", true}, {"b3", false}};
        const BoxPassResult r = applyBoxRules(rules, chip, s);
        // Only an option that is present but has no choices is reported; option 3, which the chip
        // lacks, is passed over silently.
        QCOMPARE(r.optionsWithoutChoices, QList<int>{1});
        QCOMPARE(checked(s), QStringLiteral("a2,a3,b1"));
    }
};

class FieldTest : public QObject {
    Q_OBJECT
private slots:
    void layouts()
    {
        // The argument is the number of fields wanted. 62 lies between two known layouts and gives
        // an empty list, not the nearest layout or a cut one.
        for (int n : {61, 63, 79, 81, 87, 89, 97})
            QCOMPARE(chipTableFields(n).size(), n);
        QVERIFY(chipTableFields(62).isEmpty());
        const QList<FieldDef> f = chipTableFields(87);
        QCOMPARE(f.first().name, QStringLiteral("NUMBER"));
        QCOMPARE(f.at(60).name, QStringLiteral("TITLE"));
        QCOMPARE(f.at(61).name, QStringLiteral("CHECK9ID"));
        QCOMPARE(f.last().name, QStringLiteral("OPTION20"));
        QCOMPARE(fieldWidth(QStringLiteral("CHECK1ID")), 128);
        QCOMPARE(fieldWidth(QStringLiteral("CHECK2ID")), 88);
        QCOMPARE(fieldWidth(QStringLiteral("CHECKSUM")), 8);
        QCOMPARE(fieldWidth(QStringLiteral("IMAGE")), 0);
    }
    void labelCopyList()
    {
        const QStringList f = labelCopyFields(20, 8, 5);
        QCOMPARE(f.size(), 56);
        QCOMPARE(f.at(14), QStringLiteral("RELEASEOPTION"));
        QCOMPARE(f.at(15), QStringLiteral("OPTION1ID"));
        QCOMPARE(f.at(35), QStringLiteral("CHECKLIST"));
        QCOMPARE(f.last(), QStringLiteral("CHECK5ID"));
        // The list names the fields a fill overwrites from the label record. CUSTOMER is an entry
        // of the user's, so having it in here would lose it at the next fill.
        QVERIFY(!f.contains(QStringLiteral("CUSTOMER")));
        QVERIFY(!f.contains(QStringLiteral("OPTION1")));
    }
};

// The classes to run are listed here. The .moc include below is needed because their Q_OBJECT
// declarations are in this .cpp file and not in a header.
KORVAN_TEST_MAIN(ChecksumTest, BoxRuleTest, FieldTest)
#include "test_sheets_checksums.moc"
