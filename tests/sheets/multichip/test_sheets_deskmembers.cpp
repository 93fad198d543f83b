// The members of the multi-chip program, headless: their rows, the boxes
// their rules set from the option tree (the edge cases of each), the option
// tree place each reads, the code sums, the label copy and the live check
// rows of kx02.
#include "sheets/family/livechecks.h"
#include "sheets/family/sheetfields.h"
#include "shared/installfolder.h"

#include "deskfixture.h"
#include "support/testmain.h"

#include <QFile>
#include <QLocale>
#include <QSet>

using namespace sheets;
using namespace sheets::test;

// Makes the option list a type that QVariant can hold, which the addColumn and QFETCH calls of the
// box tests need. The macro specialises a template of the global namespace, so it stands outside
// the anonymous namespace below.
Q_DECLARE_METATYPE(QList<sheets::test::Opt>)

namespace {

// Splits on blanks and drops empty parts, so double or trailing blanks yield no empty names. A
// caption such as "RTC 32KHz" would fall into two words here, which is why the captions in the
// rows are passed as lists instead.
QStringList words(const char* text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Builds n equal options with their first choice marked. Marks count choices from 1, while the
// list counts options from 0: after firstMarked(4), o[2] is option 3.
QList<Opt> firstMarked(int n, int choices = 2)
{
    return QList<Opt>(n, Opt{choices, {1}});
}

// The same for a chosen set of marks. An empty set gives options without a mark, and one with
// several numbers gives options with several marks, both of which the rules have to settle.
QList<Opt> marked(int n, int choices, QList<int> which)
{
    return QList<Opt>(n, Opt{choices, which});
}

// Reduces the states to the sorted names of the checked boxes, so that two runs compare by what is
// checked, whatever order the map yields, and a failure prints readable names.
QStringList checkedBoxes(const BoxStates& states)
{
    QStringList out;
    for (auto it = states.cbegin(); it != states.cend(); ++it)
        if (it.value())
            out.append(it.key());
    out.sort();
    return out;
}

// The day is fixed but the format is the short one of the machine's locale, so the expected text
// is worked out here and not written out. The DATE checks hold as long as the sheet under test
// takes this same day and this same format.
QString today()
{
    return QLocale::system().toString(QDate(2024, 6, 14), QLocale::ShortFormat);
}

} // namespace

// Compares the static description of the members with a table written out by hand, then checks
// that each description agrees with itself: boxes against rules, controls against the form, fields
// against the table. Qt Test calls rows_data first and then rows once for each named row. Nothing
// is filled here; the form is opened at the end of a row to show that it can be built.
class DeskRowsTest : public QObject {
    Q_OBJECT
private slots:
    // Each member as its Part's member table and box list state it: the
    // cells in the Part's own words, the boxes checked when the form is
    // created by their captions.
    void rows_data()
    {
        // The order and types of these columns must match the values streamed in the row helper
        // below, and the names must match the QFETCH lines of rows(). A new column therefore needs
        // a change in three places.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("formClass");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("fields");
        // The three label counts of a member as one text: option labels, check values, check
        // labels.
        QTest::addColumn<QString>("nvi");
        QTest::addColumn<QString>("labelCopy");
        // Either "walk", for a member that reads the options of the selected chip, or "fixed
        // group/chip" for one that reads them at its own place in the tree, both numbers counted
        // from 0.
        QTest::addColumn<QString>("chipNode");
        QTest::addColumn<QString>("checksum");
        QTest::addColumn<int>("boxes");
        QTest::addColumn<QStringList>("checkedAtCreate");
        // Marker words for what sets a member apart: stayOnTop, fileGridsPost, button1, gate7,
        // live5 and boxesFirst. rows() also tests that a marker which is absent means the feature
        // is off.
        QTest::addColumn<QStringList>("differences");

        auto row = [](const char* name, int type, const char* cls, const char* caption, const char* table, int fields,
                       const char* nvi, const char* copy, const char* node, const char* sum, int boxes,
                       QStringList checked, const char* differences) {
            QTest::newRow(name) << type << QString::fromLatin1(cls) << QString::fromLatin1(caption)
                                << QString::fromLatin1(table) << fields << QString::fromLatin1(nvi)
                                << QString::fromLatin1(copy) << QString::fromLatin1(node) << QString::fromLatin1(sum)
                                << boxes << checked << words(differences);
        };
        // Repeats one caption, because several boxes of a sheet can share it. The comparison
        // counts repeats, so eight "Yes" need eight checked boxes with that caption.
        auto times = [](const char* caption, int n) { return QStringList(n, QString::fromLatin1(caption)); };
        // Captions with a running number, both ends included: "SEG" from 5 to 15 gives eleven
        // captions, SEG5 to SEG15.
        auto numbered = [](const char* prefix, int from, int to) {
            QStringList out;
            for (int k = from; k <= to; ++k)
                out << QString::fromLatin1(prefix) + QString::number(k);
            return out;
        };
        // The checked captions add up to 8 + 4 + 1 + 11 + 1 = 25 of the 50 boxes. This is the row
        // with the gate7 marker: the boxes follow the option tree only when the chip type is 7.
        row("kz01", 7, "Tpconfirmkz01", "confirm kz01", "confirma.DB", 97, "25/5/5", "copyconfirmtotalkz01", "walk",
            "hexbytes", 50, times("Yes", 8) + numbered("AD", 0, 3) + QStringList{"COM3"} + numbered("SEG", 5, 15)
                + QStringList{"RC"},
            "stayOnTop fileGridsPost button1 gate7");
        row("kw02", 6, "Tpconfirmkw02icenew", "confirm kw02", "confirmakw02.DB", 97, "4/8/5",
            "copyconfirmtotalkw02icenew", "fixed 4/0", "objwords", 10,
            {"enable", "RTC 32KHz", "PFD", "crystal or external"}, "");
        row("kn01", 5, "Tpconfirmkn01", "confirm kn01", "confirmakn01.DB", 79, "15/5/5", "copyconfirmtotalkn01",
            "fixed 3/0", "hexbytes", 30, QStringList{"RC", "4 common", "C-type"} + times("Yes", 12),
            "fileGridsPost button1");
        row("km01", 4, "Tpconfirmkm01", "confirm km01", "confirmakm01.DB", 79, "10/8/5", "copyconfirmtotalkm01",
            "fixed 2/0", "objwords", 26,
            QStringList{"32k enable", "4 common", "timer 2hz", "PFD"} + times("phr_kbw", 4)
                + QStringList{"SEG11 select", "SEG12 select"},
            "fileGridsPost button1");
        row("kf02", 8, "Tpconfirmkf02", "confirm kf02", "confirmakf02.DB", 79, "15/8/5", "copyconfirmtotalkf02",
            "fixed 5/1", "objwords", 34,
            {"RC", "PB0", "SEG12", "PB2", "PB3", "PC0", "PC1", "PC2", "PC3", "EL2  EL1", "4 common", "RT2 RR2 CX2",
                "R type", "32khz", "64khz", "no buzzer"},
            "");
        // The form class carries ki90 while caption and table say ki02. The object name is derived
        // from the class, so it is pconfirmki90 and cannot be worked out from the caption.
        row("ki02", 1, "Tpconfirmki90", "confirm ki02", "confirmaki02.DB", 61, "1/8/5", "copyconfirmtotalki90",
            "fixed 0/0", "hexbytes", 2, {}, "boxesFirst");
        // Class and label copy are named ks02 here, unlike the caption. The ki03b row further down
        // names the same label copy, so a change to that copy touches both members.
        row("ki03", 2, "Tpconfirmks02", "confirm ki03", "confirmaki03.DB", 63, "2/8/5", "copyconfirmtotalks02",
            "fixed 0/1", "hexbytes", 4, {}, "boxesFirst");
        row("ki03a", 11, "Tpconfirmki03a", "confirm ki03a", "confirmaki03a.DB", 63, "2/9/9", "copyconfirmtotalki03a",
            "fixed 0/2", "hexbytes", 4, {}, "boxesFirst");
        // The marker live5 stands for five check rows that a click can toggle; kx02LiveCheckRows
        // tests how they behave.
        row("kx02", 10, "Tpconfirmkx02", "confirm kx02", "confirmakx02.DB", 97, "4/8/5", "copyconfirmtotalkx02",
            "fixed 7/1", "objwords", 4, {"PFD"}, "live5");
        row("kq02", 9, "Tpconfirmkq02", "confirm kq02", "confirmakq02.DB", 97, "2/8/5", "copyconfirmtotalkq02",
            "fixed 6/1", "objwords", 4, {"3V", "RTC 32KHz"}, "");
        row("ki03b", 12, "Tpconfirmki03b", "confirm ki03b", "confirmaki03b.DB", 63, "2/8/5", "copyconfirmtotalks02",
            "fixed 0/3", "hexbytes", 4, {}, "boxesFirst");
        // Captions are compared letter by letter, so "PB7 C MOS" with its inner blank has to stay
        // as it is. This is also the one pin of the seven that starts on the CMOS side, which the
        // five-option row of the box tests relies on.
        row("ki04", 19, "Tpconfirmki04", "confirm ki04", "confirmaki04.DB", 79, "9/8/5", "copyconfirmtotalki04", "walk",
            "hexbytes", 18,
            QStringList{"3.64MHz"} + QStringList{"PB1 NMOS", "PB2 NMOS", "PB3 NMOS", "PB4 NMOS", "PB5 NMOS", "PB6 NMOS"}
                + QStringList{"PB7 C MOS", "RESONATOR"},
            "");
        row("kq01", 17, "Tpconfirmkq01", "pconfirmkq01", "confirmakq01.DB", 97, "2/8/5", "copyconfirmtotalkq01",
            "fixed 6/0", "objwords", 4, {"3V", "DC"}, "");
        row("kw01", 22, "Tpconfirmkw01", "pconfirmkw01", "confirmakw01.DB", 97, "4/8/5", "copyconfirmtotalkw01", "walk",
            "objwords", 8, {"Buzzer", "PFD", "crystal or external"}, "");
        row("kx03", 14, "Tpconfirmkx03", "confirm kx03", "confirmakx03.DB", 79, "10/8/5", "copyconfirmtotalkx03",
            "fixed 7/2", "hexbytes", 18,
            {"key scan enable", "PC0", "PC1", "PC2", "PC3", "PB Low", "PB High", "8 common", "RTC enable"}, "");
        row("kf01", 18, "Tpconfirmkf01", "pconfirmkf01", "confirmakf01.DB", 79, "15/8/5", "copyconfirmtotalkf01",
            "fixed 5/0", "objwords", 22,
            {"RC", "PB0", "SEG12", "PB2", "PB3", "EL2  EL1", "4 common", "32khz", "64khz", "no buzzer"}, "");
        // Both boxes of the eight pin pairs PC0/SEG29 to PD3/SEG36 start checked, as do the four
        // common boxes: 4 + 16 + 4 = 24 of 30. A rule that does not run leaves such a pair with
        // both boxes checked, and the box tests expect just that.
        row("km02", 16, "Tpconfirmkm02", "pconfirmkm02", "confirmakm02.DB", 79, "13/8/5", "copyconfirmtotalkm02",
            "fixed 2/1", "objwords", 30,
            QStringList{"RC32k", "1/2 bias", "C-type", "PFD", "PC0", "SEG29", "PC1", "SEG30", "PC2", "SEG31", "PC3",
                "SEG32", "PD0", "SEG33", "PD1", "SEG34", "PD2", "SEG35", "PD3", "SEG36", "3 com", "4 com", "5 com",
                "6 com"},
            "");
        row("ka05", 15, "Tpconfirmka05", "confirm ka05", "confirmaka05.DB", 97, "3/8/5", "copyconfirmtotalka05",
            "fixed 8/0", "objwords", 8, {"RTC 32KHz", "PFD", "resonator or external"}, "");
        row("kx01", 13, "Tpconfirmkx01", "confirm kx01", "confirmakx01.DB", 97, "4/8/5", "copyconfirmtotalkx01",
            "fixed 7/0", "objwords", 4, {"PFD"}, "");
    }
    void rows()
    {
        QFETCH(int, type);
        QFETCH(QString, formClass);
        QFETCH(QString, caption);
        QFETCH(QString, table);
        QFETCH(int, fields);
        QFETCH(QString, nvi);
        QFETCH(QString, labelCopy);
        QFETCH(QString, chipNode);
        QFETCH(QString, checksum);
        QFETCH(int, boxes);
        QFETCH(QStringList, checkedAtCreate);
        QFETCH(QStringList, differences);

        // The lookup can return null, as everyChipTypeWithASheet shows for type 3. QVERIFY leaves
        // the function when it fails, so the lines below can use the pointer.
        const Member* m = findMemberForChipType(QStringLiteral("sheetdesk"), type);
        QVERIFY(m);
        QCOMPARE(m->formClass, formClass);
        // mid(2) cuts the leading "Tp" and a lower-case "p" is put back: "Tpconfirmkz01" becomes
        // "pconfirmkz01".
        QCOMPARE(m->objectName(), QStringLiteral("p") + formClass.mid(2));
        QCOMPARE(m->caption, caption);
        QCOMPARE(m->table, table);
        QCOMPARE(m->fieldCount, fields);
        QCOMPARE(QStringLiteral("%1/%2/%3").arg(m->labels.options).arg(m->labels.checkValues).arg(m->labels.checkLabels),
            nvi);
        QCOMPARE(m->labelCopy, labelCopy);
        // Group and chip count only when the place is fixed; for a walk member they are left out
        // of the comparison.
        QCOMPARE(m->chipNode.fixed ? QStringLiteral("fixed %1/%2").arg(m->chipNode.group).arg(m->chipNode.chip)
                                   : QStringLiteral("walk"),
            chipNode);
        // The last branch names the kind that no row expects, so a member that wrongly had it
        // would fail with its name in the message and not with a bare number.
        QCOMPARE(m->checksum == ChecksumKind::HexBytes ? QStringLiteral("hexbytes")
                : m->checksum == ChecksumKind::ObjWords ? QStringLiteral("objwords")
                                                         : QStringLiteral("romdump"),
            checksum);
        // From here to the key names stand values that are the same in all rows, so they are
        // compared with constants and have no column. A member that differs in one of them would
        // need a column of its own.
        QVERIFY(m->adders.isEmpty());
        QCOMPARE(m->checksumText, ChecksumText::NoLeadingZeros);
        QCOMPARE(m->names, NameSource::FileLoad);
        QCOMPARE(m->keyNames(), (QStringList{"fileload", "filepath", "romname", "confirmid"}));
        // Each marker is compared in both directions. For kn01, "fileGridsPost button1" demands
        // those two handlers and at the same time demands that stayOnTop is off.
        QCOMPARE(m->stayOnTop, differences.contains("stayOnTop"));
        QCOMPARE(m->handlers.fileGridsPost, differences.contains("fileGridsPost"));
        QCOMPARE(m->handlers.button1RunsLabelCopy, differences.contains("button1"));
        QCOMPARE(m->handlers.liveCheckRows, differences.contains("live5") ? 5 : 0);
        QCOMPARE(m->handlers.printPopup, false);
        QCOMPARE(m->boxStep == BoxStep::BeforeKeys, differences.contains("boxesFirst"));
        // -1 stands for a member without a gate on the chip type; gate7 asks for the number 7
        // itself.
        QCOMPARE(m->boxesOnlyForChipType, differences.contains("gate7") ? 7 : -1);

        // The boxes: as many as the sheet has, each named once, each set by a
        // rule and every box a rule sets one of the sheet's.
        const QStringList names = m->boxNames();
        QCOMPARE(names.size(), boxes);
        // A set drops repeats, so it has the full size only if no box name occurs twice.
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), boxes);
        // Gathers the boxes of all rules, repeats included. The two loops that follow check both
        // directions: a rule that names an unknown box fails in the first, a box that no rule
        // reaches fails in the second.
        QStringList ruled;
        for (const BoxRule& r : m->rules)
            ruled += r.allBoxes();
        for (const QString& b : ruled)
            QVERIFY2(names.contains(b), qPrintable(b));
        for (const QString& b : names)
            QVERIFY2(ruled.contains(b), qPrintable(b));
        // Captions are gathered in box order, while the row lists them in the order that was handy
        // to write, so both lists are sorted before they are compared. Sorting keeps repeats.
        QStringList checked;
        for (const CheckBoxDef& b : m->boxes)
            if (b.checked)
                checked.append(b.caption);
        checked.sort();
        checkedAtCreate.sort();
        QCOMPARE(checked, checkedAtCreate);

        // The form: controls named once and inside the form; every field it
        // shows is one of the table's, and the demo's table opens.
        QSet<QString> controls;
        // The form's area starts at 0,0 with the size of the layout. QRect::contains accepts a
        // rectangle that touches the edge but not one that sticks out by a single pixel.
        const QRect form(QPoint(0, 0), m->layout.size);
        for (const GridDef& g : m->layout.grids) {
            QVERIFY2(!controls.contains(g.name), qPrintable(g.name));
            controls.insert(g.name);
            QVERIFY2(form.contains(g.rect), qPrintable(g.name));
        }
        for (const TextDef& t : m->layout.texts)
            QVERIFY2(form.contains(t.rect), qPrintable(t.name));
        for (const MemoDef& e : m->layout.memos)
            QVERIFY2(form.contains(e.rect), qPrintable(e.name));
        // The table's fields follow from the field count alone, so a member with a count of 61
        // must not show a field that exists only in the larger tables.
        QStringList tableFields;
        for (const FieldDef& f : chipTableFields(fields))
            tableFields.append(f.name);
        for (const QString& f : m->usedFields())
            QVERIFY2(tableFields.contains(f), qPrintable(f));
        DeskRun r(type);
        QVERIFY(r.open());
    }

    // Walks the types upwards, so the list found can be compared in order. The range goes beyond
    // both ends of the known types, to catch a lookup that answers for -1 or for a large number.
    // The size check after it ties the 20 types found to the 20 members of the program.
    void everyChipTypeWithASheet()
    {
        // Chip types 1 to 22 but 3 and 20 have a sheet; 0, 3, 20 and the rest none.
        QList<int> with;
        for (int t = -1; t <= 100; ++t)
            if (findMemberForChipType(QStringLiteral("sheetdesk"), t))
                with.append(t);
        QCOMPARE(with, (QList<int>{1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 21, 22}));
        QCOMPARE(programMembers(QStringLiteral("sheetdesk")).size(), 20);
    }
};

// Writes an option tree, fills the sheet from it and looks at the boxes that result. Besides the
// rows of edge cases it tests where the options are read: at a fixed place, from the selected
// chip, from neither when the chip type is gated, and what is left when the place does not exist.
// Many rows rest on states from the creation of the form, so they depend on the captions listed in
// DeskRowsTest.
class DeskBoxesTest : public QObject {
    Q_OBJECT
private slots:
    // The edge cases of each member's rules: the options of the chip node
    // the member reads, the boxes that end checked and those that end clear.
    // With `before`, a first show with those options runs first.
    void boxes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<Opt>>("before");
        QTest::addColumn<QList<Opt>>("options");
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<QStringList>("cleared");
        // Names in `checked` must end checked and names in `cleared` must end clear; a box in
        // neither list is not looked at. `before` comes last with a default, so just the rows that
        // need a first show pass it.
        auto row = [](const char* name, int type, QList<Opt> options, const char* checked, const char* cleared,
                       QList<Opt> before = {}) {
            QTest::newRow(name) << type << before << options << words(checked) << words(cleared);
        };
        // One list is reused for many rows. Streaming it into a row stores a copy, so later
        // changes leave earlier rows alone, but an entry that was changed stays changed until the
        // list is built anew.
        QList<Opt> o;

        // kz01
        row("kz01 PA0 first choice: No", 7, firstMarked(25), "pa0nopullupbox ad0selectbox pf0box pf7box pg3box rcbox",
            "pa0pullupbox pe0selectbox com3box seg11box seg15box resonatorbox");
        o = marked(25, 2, {2});
        row("kz01 second choices: Yes, PE, COM3, SEG, resonator", 7, o,
            "pa0pullupbox pa7pullupbox pe3selectbox com3box seg5box seg11box seg12box seg15box resonatorbox",
            "pa0nopullupbox ad3selectbox pf0box pf1box pg0box rcbox");
        // Five options more than the 25 the sheet has. The first one is marked differently from
        // the rest, so a rule that took its option from the wrong end of the list would show up in
        // PA0.
        o = marked(30, 2, {2});
        o[0] = {2, {1}};
        row("kz01 thirty options: the first 25 set", 7, o, "pa0nopullupbox pa1pullupbox resonatorbox",
            "pa0pullupbox rcbox");

        // kw02
        o = firstMarked(4);
        // Option 3 has four choices and no mark. The rule takes the first marked one of choices 1
        // to 3 and falls back to PFD, so no mark ends at the same box as a mark on choice 4,
        // tested two rows below.
        o[2] = {4, {}};
        row("kw02 option 3 none of the first three: PFD alone", 6, o, "buzzerpfdbox voltagedisablebox timebasertcbox rcbox",
            "rc2kbox rc4kbox rc6kbox voltageenablebox timebasercbox externalbox");
        // Two marks: the lower one wins, so choice 2 checks RC4K, and RC6K stays clear although
        // choice 3 is marked too.
        o[2] = {4, {2, 3}};
        row("kw02 option 3 second and third: RC4K alone", 6, o, "rc4kbox", "rc2kbox rc6kbox buzzerpfdbox");
        o = marked(6, 2, {2});
        o[2] = {4, {4}};
        row("kw02 six options, option 3 fourth choice: PFD", 6, o,
            "voltageenablebox timebasercbox buzzerpfdbox externalbox", "voltagedisablebox timebasertcbox rcbox rc6kbox");
        // Without a fourth option the oscillator rule does not run. The external box is checked
        // since the form was created, and the row expects it to stay so.
        o = firstMarked(3);
        row("kw02 three options: the oscillator keeps its state", 6, o, "externalbox voltagedisablebox", "rcbox");

        // kn01
        row("kn01 option 2 first: 3 common", 5, firstMarked(15),
            "rcbox common3box lcdctypebox pa0nowakeupbox pb7nowakeupbox", "crystalbox common4box pa0wakeupbox pb7wakeupbox");
        row("kn01 second choices: crystal, 4 common, R-type, Yes", 5, marked(15, 2, {2}),
            "crystalbox common4box lcdrtypebox pa0wakeupbox pa7wakeupbox pb4wakeupbox pb7wakeupbox",
            "rcbox common3box lcdctypebox pa0nowakeupbox pb4nowakeupbox");

        // km01
        o = firstMarked(10);
        // Options 5 to 8 belong to PA0 to PA3. Marks 1 and 2 together give phrkbw, as the first
        // mark wins; no mark and mark 3 both give nophrnokbw; mark 2 alone gives phrnokbw. Option
        // 4 with mark 3 gives the 4 kHz buzzer.
        o[3] = {4, {3}};
        o[4] = {3, {1, 2}};
        o[5] = {3, {}};
        o[6] = {3, {3}};
        o[7] = {3, {2}};
        row("km01 4khz, phr_kbw over phr_NOkbw, none and third give NOphr_NOkbw", 4, o,
            "disable32kbox common3box timer32box buzzer4kbox pa0phrkbwbox pa1nophrnokbwbox pa2nophrnokbwbox "
            "pa3phrnokbwbox pb0selectbox pb1selectbox",
            "enable32kbox buzzerpfdbox pa0phrnokbwbox pa1phrkbwbox pa2phrnokbwbox pa3phrkbwbox seg11selectbox "
            "seg12selectbox");
        // With eight options the list ends at PA3. The rules for options 9 and 10 have nothing to
        // read, so SEG11 and SEG12 keep the checks they got when the form was created.
        o = marked(8, 2, {2});
        o[3] = {4, {4}};
        row("km01 eight options: PB0/SEG11 and PB1/SEG12 keep their states; fourth choice 6khz", 4, o,
            "enable32kbox common4box timer2kbox buzzer6kbox seg11selectbox seg12selectbox",
            "disable32kbox buzzerpfdbox pb0selectbox pb1selectbox");

        // kf02
        o = firstMarked(15);
        // Option 14 sits at index 13. The first show leaves it without a mark, which checks the
        // 256 kHz box, and the second show marks choice 2. So the row tests that the rule clears
        // the box of the earlier show as well as checking the new one. Note the two similar names:
        // rc32kbox pairs with rtcbox, while rc32koscbox belongs to option 14.
        o[13] = {4, {2}};
        QList<Opt> first = firstMarked(15);
        first[13] = {4, {}};
        row("kf02 option 14 second after none: 64khz alone", 8, o, "rc64kbox nobuzzerbox rc32kbox",
            "rc32koscbox rc128kbox rc256kbox rtcbox", first);
        // Option 14 with mark 4 and option 15 without a mark show the same fallback from two
        // sides: both end at the last box of their group, 256 kHz and 5.3 kHz.
        o = marked(15, 2, {2});
        o[13] = {4, {4}};
        o[14] = {4, {}};
        row("kf02 second choices; fourth or none checks the last box", 8, o,
            "rtcbox pb0box pb1box el2el1box common4box rt2rr2cx2box rtypebox rc256kbox buzzer5point3kbox",
            "rc32kbox rt1box seg12box seg11seg10box common3box ctypebox rc32koscbox rc64kbox nobuzzerbox");

        // ki02
        o = {{2, {2}}, {2, {1}}, {2, {1}}};
        row("ki02 three options: option 1 alone decides; not first: 455KHz", 1, o, "a455kbox", "a364mbox");
        row("ki02 first choice: 3.64MHz", 1, {{2, {1}}}, "a364mbox", "a455kbox");

        // ki03, ki03a, ki03b: one rule
        for (int t : {2, 11, 12}) {
            // Held as a byte array because row takes a const char*. The joined text is a temporary
            // that lives until the call returns, and newRow keeps its own copy of the name.
            const QByteArray n = t == 2 ? "ki03" : t == 11 ? "ki03a" : "ki03b";
            row(n + " first: 455KHz resonator", t, {{3, {1}}}, "a455kbox resonatorbox", "a364mbox rcbox");
            row(n + " second: 3.64MHz resonator", t, {{3, {2}}}, "a364mbox resonatorbox", "a455kbox rcbox");
            row(n + " first and second: the first wins", t, {{3, {1, 2}}}, "a455kbox resonatorbox", "a364mbox rcbox");
            row(n + " none: RC at 455KHz", t, {{3, {}}}, "rcbox a455kbox", "a364mbox resonatorbox");
            row(n + " only the third: as none", t, {{3, {3}}, {2, {1}}}, "rcbox a455kbox", "a364mbox resonatorbox");
        }

        // kx02
        row("kx02 second and third: RC2K alone", 10, {{4, {2, 3}}}, "rc2kbox", "buzzerpfdbox rc4kbox rc6kbox");
        // The fallback differs from kw02: without a mark among the first three choices this member
        // ends at RC6K, where kw02 ends at PFD. The two rules must not be merged.
        row("kx02 none: RC6K alone", 10, {{4, {}}}, "rc6kbox", "buzzerpfdbox rc2kbox rc4kbox");
        row("kx02 only the fourth: RC6K alone", 10, {{4, {4}}, {2, {1}}}, "rc6kbox", "buzzerpfdbox rc2kbox rc4kbox");
        // The first show marks choice 3, so the second one has to clear what that show set as well
        // as check PFD.
        row("kx02 first: PFD", 10, {{4, {1}}}, "buzzerpfdbox", "rc2kbox rc4kbox rc6kbox", {{4, {3}}});

        // kq02
        row("kq02 first choices: 5V and RTC 32KHz", 9, {{2, {1}}, {2, {1}}}, "voltage5vbox rtc32kbox",
            "voltage3vbox onepinrcbox");
        row("kq02 second choice: 3V; none: one pin RC", 9, {{2, {2}}, {2, {}}, {2, {1}}}, "voltage3vbox onepinrcbox",
            "voltage5vbox rtc32kbox");
        // Option 2 is absent, so the clock pair is not touched, and RTC 32KHz is still checked
        // from the creation of the form.
        row("kq02 one option: the clock pair keeps its state", 9, {{2, {1}}}, "voltage5vbox rtc32kbox", "onepinrcbox");

        // ki04
        o = firstMarked(8);
        o[0] = {3, {1}};
        row("ki04 first: 455KHz resonator; first choices CMOS", 19, o,
            "a455kbox resonatorbox pb1cmosbox pb4cmosbox pb7cmosbox", "a364mbox rcbox pb1nmosbox pb4nmosbox pb7nmosbox");
        // Option 1 picks the oscillator and options 2 to 8 set PB1 to PB7. Options 9 and 10 lie
        // past the last rule and must change nothing.
        o = marked(10, 2, {2});
        o[0] = {3, {2}};
        row("ki04 second: 3.64MHz resonator; others NMOS; nine and ten set nothing", 19, o,
            "a364mbox resonatorbox pb1nmosbox pb7nmosbox", "a455kbox rcbox pb1cmosbox pb7cmosbox");
        // Five options reach as far as PB4. An option without a mark counts as not first and so
        // gives NMOS; PB5 to PB7 keep their states from creation, NMOS for two of them and CMOS
        // for PB7.
        o = marked(5, 2, {});
        o[0] = {3, {3}};
        row("ki04 neither: 455KHz RC; five options keep PB5 to PB7", 19, o,
            "a455kbox rcbox pb1nmosbox pb4nmosbox pb5nmosbox pb6nmosbox pb7cmosbox",
            "a364mbox resonatorbox pb4cmosbox pb5cmosbox pb6cmosbox pb7nmosbox");

        // kq01
        row("kq01 first choices: 5V AC", 17, {{2, {1}}, {2, {1}}}, "voltage5vbox powertypeacbox",
            "voltage3vbox powertypedcbox");
        row("kq01 other choices: 3V DC", 17, {{3, {3}}, {2, {}}}, "voltage3vbox powertypedcbox",
            "voltage5vbox powertypeacbox");
        // The power type keeps its state for want of an option 2, and DC is what the form starts
        // with.
        row("kq01 one option: DC keeps", 17, {{2, {1}}}, "voltage5vbox powertypedcbox", "powertypeacbox");

        // kw01
        for (int c = 1; c <= 4; ++c) {
            // Index c - 1 holds the box that choice c must check: 1 gives RC2K, 4 gives PFD. The
            // other three are expected clear.
            const char* box[] = {"rc2kbox", "rc4kbox", "rc6kbox", "buzzerpfdbox"};
            QStringList others = words("rc2kbox rc4kbox rc6kbox buzzerpfdbox");
            others.removeAll(QString::fromLatin1(box[c - 1]));
            // Streamed by hand, as the name and both lists are built in the loop and row takes
            // plain text. The values must follow the column order: type, before, options, checked,
            // cleared.
            QTest::newRow(qPrintable(QStringLiteral("kw01 option 2 choice %1").arg(c)))
                << 22 << QList<Opt>{} << QList<Opt>{{2, {1}}, {4, {c}}, {2, {2}}}
                << QStringList{QString::fromLatin1(box[c - 1]), "buzzerbox", "externalbox"}
                << (others << "pc1box" << "rcbox");
        }
        // The marks are given as 3, 2 to show that their order in the list does not count: the
        // lower choice wins and checks RC4K.
        row("kw01 earliest of several; none marked: PC1", 22, {{2, {}}, {4, {3, 2}}, {2, {1}}}, "rc4kbox pc1box rcbox",
            "rc2kbox rc6kbox buzzerpfdbox buzzerbox externalbox");
        row("kw01 two options: the oscillator keeps its state", 22, {{2, {1}}, {4, {}}}, "externalbox buzzerpfdbox",
            "rcbox");

        // kx03
        row("kx03 first choices", 14, firstMarked(9),
            "enablekeyscanbox seg41box seg44box seg4845box seg5249box common8box rtcenable",
            "disablekeyscanbox pc0box pc3box pblowbox pbhighbox common9box rtcdisable");
        // Option 1 sets the key scan and options 2 to 5 set PC0 to PC3. The boxes for PB, the
        // common count and RTC stay as created.
        o = marked(5, 2, {2});
        row("kx03 five options: the others keep theirs", 14, o,
            "disablekeyscanbox pc0box pc3box pblowbox pbhighbox common8box rtcenable",
            "enablekeyscanbox seg41box seg44box seg4845box common9box rtcdisable");

        // kf01
        o = firstMarked(9);
        // The first show has mark 4 on option 8, which checks the 256 kHz box; mark 2 must then
        // leave 64 kHz as the one box of that group that is checked.
        o[7] = {4, {2}};
        QList<Opt> before = firstMarked(9);
        before[7] = {4, {4}};
        row("kf01 option 8 second after rc256khz: 64khz alone", 18, o, "rc64kbox rc32kbox rt1box",
            "rc32koscbox rc128kbox rc256kbox rtcbox pb0box", before);
        // Option 9 has marks 1 and 2, and the first wins: no buzzer, with the 2 kHz box clear.
        // Option 8 without a mark falls back to 256 kHz. The next row changes option 9 alone, to
        // no mark, and ends at 5.3 kHz.
        o = marked(9, 2, {2});
        o[7] = {4, {}};
        o[8] = {4, {1, 2}};
        row("kf01 no buzzer over a later mark; none: rc256khz; others", 18, o,
            "nobuzzerbox rc256kbox rtcbox pb0box pb1box el2el1box common4box",
            "buzzer2kbox rc32koscbox rc32kbox rt1box seg12box seg11seg10box common3box");
        o[8] = {4, {}};
        row("kf01 no mark among the first three: 5.3khz", 18, o, "buzzer5point3kbox", "nobuzzerbox buzzer2kbox buzzer4kbox");

        // km02
        o = firstMarked(13);
        // The common boxes all start checked, so seeing 6 com as the last one left shows that the
        // rule cleared the other three.
        o[3] = {4, {}};
        o[12] = {4, {4}};
        row("km02 first choices; options 4 and 13 none or fourth: 6khz, 6 com", 16, o,
            "rc32kbox bias3box lcdctypebox buzzer6kbox seg29box seg36box common6box",
            "rtcbox bias2box lcdrtypebox buzzerpfdbox pc0box pd3box common3box common4box common5box");
        // Option 5 is the last one present and sets the pair PC0/SEG29, so SEG29 is cleared. From
        // PC1/SEG30 on no rule runs and both boxes of a pair stay checked, as do the common boxes.
        o = marked(5, 2, {2});
        o[3] = {4, {3}};
        row("km02 five options: the pin rows 6 to 13 keep both boxes", 16, o,
            "rtcbox bias2box lcdrtypebox buzzer4kbox pc0box pc1box seg30box pd3box seg36box common3box common6box",
            "rc32kbox bias3box lcdctypebox buzzerpfdbox seg29box");

        // ka05
        row("ka05 first choices: RTC, RC2K, RC", 15, {{2, {1}}, {4, {1}}, {2, {1}}}, "timebasertcbox rc2kbox rcbox",
            "timebasercbox rc4kbox rc6kbox buzzerpfdbox externalbox");
        row("ka05 fourth or none: PFD alone; others", 15, {{2, {}}, {4, {4}}, {2, {2}}},
            "timebasercbox buzzerpfdbox externalbox", "timebasertcbox rc2kbox rc4kbox rc6kbox rcbox");
        row("ka05 two options: the oscillator keeps its state", 15, {{2, {2}}, {4, {}}}, "externalbox buzzerpfdbox",
            "rcbox");

        // kx01
        row("kx01 first: PFD, the RC boxes cleared", 13, {{4, {1}}}, "buzzerpfdbox", "rc2kbox rc4kbox rc6kbox",
            {{4, {2}}});
        row("kx01 fourth or none: RC6K alone", 13, {{4, {4}}}, "rc6kbox", "buzzerpfdbox rc2kbox rc4kbox");
        row("kx01 none", 13, {{4, {}}}, "rc6kbox", "buzzerpfdbox rc2kbox rc4kbox");
    }
    // Runs one row: open the form, show it once with the `before` options if there are some, then
    // write the tree again and show it with the row's options. The same sheet serves both shows,
    // so states carry over from the first to the second. A rule that fails to clear a box is seen
    // only that way.
    void boxes()
    {
        QFETCH(int, type);
        QFETCH(QList<Opt>, before);
        QFETCH(QList<Opt>, options);
        QFETCH(QStringList, checked);
        QFETCH(QStringList, cleared);
        DeskRun r(type);
        // The code file has to exist although its sum is of no interest here: a missing one makes
        // the sheet report it, and the check for an empty message list below would fail.
        r.install.write(QStringLiteral("work/") + QString::fromLatin1(placeOfType(type).code) + QStringLiteral(".obj"),
            "\r\n");
        QVERIFY(r.open());
        if (!before.isEmpty()) {
            writeDeskTrees(r.install, {type, before, type, std::nullopt});
            QVERIFY(r.sheet->fill());
        }
        // The type is given twice: once for the place where the options go and once for the chip
        // that is selected. Fixed and walk members therefore read the same options in this test.
        writeDeskTrees(r.install, {type, options, type, std::nullopt});
        QVERIFY(r.sheet->fill());
        QVERIFY2(r.prompter.records.isEmpty(), qPrintable(r.messages().join(QLatin1Char('\n'))));
        for (const QString& b : checked) {
            // Tells a misspelt name in the row from a wrong state of the box; without it a typing
            // error in `cleared` could pass unnoticed.
            QVERIFY2(r.member->boxNames().contains(b), qPrintable(b + QStringLiteral(" is no box")));
            QVERIFY2(r.sheet->box(b), qPrintable(b + QStringLiteral(" should be checked")));
        }
        for (const QString& b : cleared) {
            QVERIFY2(r.member->boxNames().contains(b), qPrintable(b + QStringLiteral(" is no box")));
            QVERIFY2(!r.sheet->box(b), qPrintable(b + QStringLiteral(" should be clear")));
        }
    }

    // Fixed members read their options at their place whichever chip is
    // selected; walk members those of the selected chip. The keys come from
    // the selected chip in both.
    void placeTheOptionsComeFrom_data()
    {
        QTest::addColumn<int>("type");
        // Takes the members from the program itself, so a new one is tested here without a new
        // row.
        for (const Member* m : programMembers(QStringLiteral("sheetdesk")))
            QTest::newRow(qPrintable(m->code)) << m->chipType;
    }
    // Puts one option list at the member's place and a different one on a selected chip elsewhere,
    // then sees which of the two the boxes follow. Two reference runs supply the expected states,
    // so no box names are needed and one test body fits fixed and walk members alike.
    void placeTheOptionsComeFrom()
    {
        QFETCH(int, type);
        // 25 options cover the longest sheet, kz01, so no rule goes without an option in either
        // list. One list marks first choices, the other second choices.
        const QList<Opt> atPlace = firstMarked(25, 4);
        const QList<Opt> ofSelected = marked(25, 4, {2});

        // Reference: the boxes from each option list with the chip at its place selected.
        auto boxesFor = [type](const QList<Opt>& options) {
            DeskRun r(type);
            r.install.write(QStringLiteral("work/") + QString::fromLatin1(placeOfType(type).code) + QStringLiteral(".obj"),
                "\r\n");
            writeDeskTrees(r.install, {type, options, type, std::nullopt});
            r.open();
            // QVERIFY holds a plain return and would not compile in a lambda that returns a value,
            // so the expectation macro is used here.
            KORVAN_EXPECT(r.sheet->fill());
            return r.sheet->boxes();
        };
        const BoxStates fromPlace = boxesFor(atPlace);
        const BoxStates fromSelected = boxesFor(ofSelected);
        // Guards the test itself: if both lists led to the same boxes, the comparison further down
        // would pass whichever place was read.
        QVERIFY(checkedBoxes(fromPlace) != checkedBoxes(fromSelected));

        DeskRun r(type);
        r.install.write(QStringLiteral("work/elsewhere.obj"), "\r\n");
        // The 0 leaves the chip at the member's own place unselected; the chip "elsewhere" has the
        // same type and is the one the keys come from.
        writeDeskTrees(r.install,
            {type, atPlace, 0, deskChip(QStringLiteral("elsewhere"), type, ofSelected)});
        QVERIFY(r.open());
        QVERIFY(r.sheet->fill());
        QCOMPARE(checkedBoxes(r.sheet->boxes()), checkedBoxes(r.member->chipNode.fixed ? fromPlace : fromSelected));
        QCOMPARE(r.program.state.chiptype, type);
        const auto rec = deskRecord(r.table());
        // The code file name follows the selected chip for fixed members too. Its file holds a
        // blank line and nothing to add, hence the sum 0.
        QCOMPARE(rec.value("CODEFILE"), QStringLiteral("elsewhere.obj"));
        QCOMPARE(rec.value("CHECKSUM"), QStringLiteral("0"));
    }

    // Covers the gate7 marker of the member table: the gate stops the box rules but not the rest
    // of the fill.
    void kz01SetsItsBoxesOnlyForChipType7()
    {
        // A chip type other than 7: the 50 boxes keep their states; the
        // names, dates and checksum are written all the same.
        DeskRun r(7);
        r.install.write(QStringLiteral("work/kz01.obj"), ":0100000005FA\r\n:00000001FF\r\n");
        // Second choices would exchange AD0 to AD3 for the PE boxes, as the rows above show, so
        // unchanged boxes prove that the rules did not run. The type given to the chip is 3.
        FixtureChip chip = deskChip(QStringLiteral("kz01"), 3, marked(25, 2, {2}));
        writeDeskTrees(r.install, {0, {}, 0, chip});
        QVERIFY(r.open());
        const BoxStates designed = r.sheet->boxes();
        QVERIFY(r.sheet->fill());
        QCOMPARE(r.sheet->boxes(), designed);
        const auto rec = deskRecord(r.table());
        QCOMPARE(rec.value("CODEFILE"), QStringLiteral("kz01.obj"));
        QCOMPARE(rec.value("DATE"), today());
        QCOMPARE(rec.value("CHECKSUM"), QStringLiteral("5"));
    }

    void noChipAtTheFixedPlace_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("place");
        QTest::newRow("kw02 fewer than five groups") << 6 << "group 4, chip 0";
        QTest::newRow("kx02 fewer than eight groups") << 10 << "group 7, chip 1";
        QTest::newRow("ki03b boxes first") << 12 << "group 0, chip 3";
        QTest::newRow("ka05 no group 8") << 15 << "group 8, chip 0";
    }
    void noChipAtTheFixedPlace()
    {
        // The sheet needs a chip node for its boxes: it says which place is
        // missing, leaves the boxes and fills the rest.
        QFETCH(int, type);
        QFETCH(QString, place);
        DeskRun r(type);
        r.install.write(QStringLiteral("work/mine.obj"), "\r\n" + QByteArray("@0000  0001  0001  0001  0001  0001  0001  0001  0001\r\n"));
        FixtureChip chip = deskChip(QStringLiteral("mine"), type, firstMarked(4));
        // writeTrees is called directly here, so the chip has to be marked as selected by hand.
        chip.selected = true;
        // Two groups: the first with chips 0 to 2, the second with the selected chip. Group 0,
        // chip 3 is thus one past the end of a group that exists, while groups 4, 7 and 8 do not
        // exist at all. Both ways of missing the place are covered.
        writeTrees(r.install, {{plainChip(QStringLiteral("a"), 3), plainChip(QStringLiteral("b"), 3),
                                   plainChip(QStringLiteral("c"), 3)},
                                  {chip}});
        QVERIFY(r.open());
        const BoxStates designed = r.sheet->boxes();
        QVERIFY(r.sheet->fill());
        QCOMPARE(r.sheet->boxes(), designed);
        QCOMPARE(r.messages().size(), 1);
        QVERIFY2(r.messages().first().contains(QStringLiteral("has no chip at ") + place), qPrintable(r.messages().first()));
        const auto rec = deskRecord(r.table());
        QCOMPARE(rec.value("CODEFILE"), QStringLiteral("mine.obj"));
        QVERIFY(!rec.value("CHECKSUM").isEmpty());
    }
};

// Tests the part of the fill that writes the record: names, dates and code sum, the labels copied
// from the template, and the live check rows. Each test opens a form in its own folder, fills it
// and reads the record back from the table, so it sees what was stored and not what the form
// holds.
class DeskFillTest : public QObject {
    Q_OBJECT
private slots:
    // Each member's names and code sum: Intel HEX data bytes or the words of
    // the word lines from line 1, written without leading zeros.
    void checksums_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QString>("checksum");
        // Data bytes 0A + 14 + 1E; the counts, addresses, types, record
        // checksums and the end record add nothing.
        const QByteArray hex = ":020000000A14E0\r\n:010010001EB1\r\n:0000000000\r\n:00000001FF\r\n";
        // Line 0 is never added; eight 0011 on line 1.
        const QByteArray obj = "@0000  FFFF  FFFF  FFFF  FFFF  FFFF  FFFF  FFFF  FFFF\r\n"
                               "@0008  0011  0011  0011  0011  0011  0011  0011  0011\r\n";
        // One file for each way of adding. The hex file gives 10 + 20 + 30 = 60, written 3C; the
        // word file gives eight times 11 hex, written 88.
        for (const Member* m : programMembers(QStringLiteral("sheetdesk"))) {
            const bool isHex = m->checksum == ChecksumKind::HexBytes;
            QTest::newRow(qPrintable(m->code)) << m->chipType << (isHex ? hex : obj) << QString::fromLatin1(isHex ? "3C" : "88");
        }
        QTest::newRow("ki03 one record 01 02 03 04: A") << 2 << QByteArray(":0400000001020304F2\r\n:00000001FF\r\n") << "A";
        QTest::newRow("ki03a the same") << 11 << QByteArray(":0400000001020304F2\r\n:00000001FF\r\n") << "A";
        // The blank in the literal is taken out before the file is written. The data bytes 01, 02
        // and 0A add up to 13, written D.
        QTest::newRow("kx03 01 02 0A: D") << 14 << QByteArray(":030000000102 0AF0\r\n").replace(" ", "") << "D";
        QTest::newRow("kx03 only the end record: 0") << 14 << QByteArray(":00000001FF\r\n") << "0";
        // The count byte 10 announces sixteen data bytes of 01, which add up to 10 hex. EF behind
        // them is the record's checksum and must stay out of the sum.
        QTest::newRow("ki04 sixteen bytes, not the seventeenth") << 19
            << QByteArray(":1000000001010101010101010101010101010101EF\r\n:00000001FF\r\n") << "10";
        QTest::newRow("ki04 empty file: 0") << 19 << QByteArray() << "0";
        // 257 records of sixteen FF bytes give 257 * 16 * 255 = 1048560, or FFFF0 hex. The sum
        // keeps 16 bits, which leaves FFF0.
        QTest::newRow("kz01 bytes past FFFF wrap") << 7 << QByteArray(QByteArray(":10000000") + QByteArray(32, 'F') + "F0\r\n").repeated(257)
                                                  << "FFF0";
        QTest::newRow("kq01 a line of FFFF lowers the sum by 8") << 17
            << QByteArray("\r\n@0000  0064  0000  0000  0000  0000  0000  0000  0000\r\n"
                          "@0008  FFFF  FFFF  FFFF  FFFF  FFFF  FFFF  FFFF  FFFF\r\n")
            << "5C";
        QTest::newRow("kw01 one line: 0") << 22 << QByteArray("@0000  1234  1234  1234  1234  1234  1234  1234  1234\r\n")
                                          << "0";
        const QByteArray ffff = "\r\n@0000  FFFF  FFFF  FFFF  FFFF  FFFF  FFFF  FFFF  FFFF\r\n";
        QTest::newRow("kx01 eight FFFF: FFF8") << 13 << ffff << "FFF8";
        QTest::newRow("ka05 eight FFFF: FFF8") << 15 << ffff << "FFF8";
        QTest::newRow("km02 eight FFFF: FFF8") << 16 << ffff << "FFF8";
        // FFFF + 3 is 10002 hex; the carry is lost and 2 remains, written without leading zeros.
        QTest::newRow("kf01 FFFF + 3: 2") << 18
            << QByteArray("\r\n@0000  FFFF  0003  0000  0000  0000  0000  0000  0000\r\n") << "2";
        QTest::newRow("kq02 only line 0: 0") << 9 << QByteArray("@0000  0001  0001  0001  0001  0001  0001  0001  0001")
                                             << "0";
    }
    // Writes the row's bytes as the code file of the selected chip, fills once and reads the
    // record. The file names are all built from the chip's code, with a different ending or prefix
    // for each field, and one fill must cause exactly one drawing of the block.
    void checksums()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, code);
        QFETCH(QString, checksum);
        DeskRun r(type);
        const QString name = QString::fromLatin1(placeOfType(type).code);
        r.install.write(QStringLiteral("work/") + name + QStringLiteral(".obj"), code);
        writeDeskTrees(r.install, {0, {}, type, std::nullopt});
        QVERIFY(r.open());
        QVERIFY(r.sheet->fill());
        QVERIFY2(r.prompter.records.isEmpty(), qPrintable(r.messages().join(QLatin1Char('\n'))));
        const auto rec = deskRecord(r.table());
        QCOMPARE(rec.value("CHECKSUM"), checksum);
        QCOMPARE(rec.value("CODEFILE"), name + QStringLiteral(".obj"));
        QCOMPARE(rec.value("MASKFILE"), name + QStringLiteral(".opt"));
        QCOMPARE(rec.value("CODENO"), QStringLiteral("R-") + name + QStringLiteral(".rom"));
        QCOMPARE(rec.value("DATE"), today());
        QCOMPARE(rec.value("BOTTOMDATE"), today());
        QCOMPARE(rec.value("NUMBER"), QStringLiteral("0001"));
        QCOMPARE(r.sheet->blockDraws(), 1);
    }

    void missingCodeFile_data()
    {
        // One member for each path to the sum: boxes set before the keys, options from the
        // selected chip, and options from a fixed place.
        QTest::addColumn<int>("type");
        QTest::newRow("ki03b hexbytes, boxes first") << 12;
        QTest::newRow("kw01 objwords, walk") << 22;
        QTest::newRow("kx02 objwords, fixed") << 10;
    }
    // A missing code file must not stop the fill: it yields one message and XXXX as checksum,
    // while names and date are still written and the block is drawn once.
    void missingCodeFile()
    {
        QFETCH(int, type);
        DeskRun r(type);
        const QString name = QString::fromLatin1(placeOfType(type).code);
        // The result is ignored on purpose: what matters is that no such file is there afterwards,
        // whether or not one existed.
        QFile::remove(r.install.path(QStringLiteral("work/") + name + QStringLiteral(".obj")));
        writeDeskTrees(r.install, {0, {}, type, std::nullopt});
        QVERIFY(r.open());
        QVERIFY(r.sheet->fill());
        QCOMPARE(r.messages(), QStringList{QStringLiteral("open file not found|")
                                   + korvan::localPath(kHome + QStringLiteral("work\\") + name + QStringLiteral(".obj"))
                                   + QStringLiteral("\n file not found.\n please confirm.\n")});
        const auto rec = deskRecord(r.table());
        QCOMPARE(rec.value("CHECKSUM"), QStringLiteral("XXXX"));
        QCOMPARE(rec.value("CODEFILE"), name + QStringLiteral(".obj"));
        QCOMPARE(rec.value("DATE"), today());
        QCOMPARE(r.sheet->blockDraws(), 1);
    }

    // The label copy: the template record of the chip type, the first n
    // option labels, v check values and i check labels; every other field
    // keeps what the table holds.
    void labelCopy_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("confirmid");
        QTest::addColumn<QString>("title");
        // How many labels are copied, in the order option labels, check values, check labels. The
        // copy test turns these into the field names it expects to change.
        QTest::addColumn<QList<int>>("nvi");
        auto row = [](const char* name, int type, const char* id, const char* title, QList<int> nvi) {
            QTest::newRow(name) << type << QString::fromLatin1(id) << QString::fromLatin1(title) << nvi;
        };
        row("kz01 25/5/5", 7, "7", "kz01 code release", {25, 5, 5});
        row("kw02 4/8/5, record 6", 6, "6", "kw02 code release", {4, 8, 5});
        row("kn01 15/5/5, record 5", 5, "5", "kn01 code release", {15, 5, 5});
        row("km01 10/8/5", 4, "4", "km01 code release", {10, 8, 5});
        row("kf02 15/8/5, record 8", 8, "8", "kf02 code release", {15, 8, 5});
        row("ki02 1/8/5, record 1", 1, "1", "ki02 code release", {1, 8, 5});
        row("ki03 2/8/5, record 2", 2, "2", "ki03 code release", {2, 8, 5});
        row("ki03a 2/9/9 in its own field order, record 11", 11, "11", "ki03a code release", {2, 9, 9});
        row("kx02 4/8/5, record 10", 10, "10", "kx02 code release", {4, 8, 5});
        row("kq02 2/8/5, record 9", 9, "9", "kq02 code release", {2, 8, 5});
        row("ki03b ki03's copy, record 12", 12, "12", "ki03b code release", {2, 8, 5});
        row("ki04 9/8/5", 19, "19", "ki04 code release", {9, 8, 5});
        row("kq01 2/8/5", 17, "17", "kq01 code release", {2, 8, 5});
        // The id decides which template record is used, not the member: kw01 with id 1 receives
        // the title of ki02, but still copies its own 4/8/5 labels.
        row("kw01 chip type 1: the first record", 22, "1", "ki02 code release", {4, 8, 5});
        row("kx03 10/8/5, record 14", 14, "14", "kx03 code release", {10, 8, 5});
        row("kf01 15/8/5, record 18", 18, "18", "kf01 code release", {15, 8, 5});
        row("km02 13/8/5", 16, "16", "km02 code release", {13, 8, 5});
        row("ka05 3/8/5", 15, "15", "ka05 code release", {3, 8, 5});
        // An id beyond the end of the template table does not fail; the last record is used.
        row("kx01 past the last record: the last", 13, "400", "kc93 code release", {4, 8, 5});
    }
    // Fills the label fields with a known text beforehand, runs the fill, then sorts the fields
    // into those that must have been replaced and those that must still hold the old text. This
    // catches a copy that goes too far as well as one that stops too early.
    void labelCopy()
    {
        QFETCH(int, type);
        QFETCH(QString, confirmid);
        QFETCH(QString, title);
        QFETCH(QList<int>, nvi);
        DeskRun r(type);
        const QString name = QString::fromLatin1(placeOfType(type).code);
        FixtureChip chip = deskChip(name, 0, firstMarked(2));
        // Overwrites the chip's first key with the id of the row as text, so an id such as 400 can
        // be tested without a chip type to match.
        chip.keys[0].second = confirmid;
        writeDeskTrees(r.install, {0, {}, 0, chip});
        QVERIFY(r.open());

        // A stale text in every label field the table has, and what the user typed.
        QStringList fields;
        for (const FieldDef& f : chipTableFields(r.member->fieldCount))
            fields.append(f.name);
        ConfirmTable& t = r.sheet->chipTable();
        QVERIFY(t.first());
        t.edit();
        // The prefix CHECK also matches CHECKLIST, which therefore starts out stale too and has to
        // come back as the template's heading.
        for (const QString& f : fields)
            if (f.startsWith(QLatin1String("OPTION")) || f.startsWith(QLatin1String("CHECK")))
                t.setValue(f, QStringLiteral("stale"));
        // Two fields with opposite fates: CUSTOMER was typed by the user and must survive the
        // fill, PROJECTID must be replaced from the template.
        t.setValue(QStringLiteral("CUSTOMER"), QStringLiteral("Acme Toys"));
        t.setValue(QStringLiteral("PROJECTID"), QStringLiteral("stale"));
        QVERIFY(t.post());
        QVERIFY(r.sheet->fill());

        const auto rec = deskRecord(r.table());
        QCOMPARE(rec.value("TITLE"), title);
        QCOMPARE(rec.value("PROJECTID"), QStringLiteral("Project"));
        QCOMPARE(rec.value("CUSTOMER"), QStringLiteral("Acme Toys"));
        QCOMPARE(rec.value("CHECKLIST"), QStringLiteral("RELEASE CHECK LIST"));
        for (const QString& f : fields) {
            // Matches OPTION12ID, CHECK3 and CHECK3ID, but not CHECKLIST, which has no digits. The
            // number and the ending ID are captured separately.
            static const QRegularExpression numbered(QStringLiteral("^(OPTION|CHECK)(\\d+)(ID)?$"));
            const QRegularExpressionMatch m = numbered.match(f);
            if (!m.hasMatch())
                continue;
            const int k = m.captured(2).toInt();
            const bool id = !m.captured(3).isEmpty();
            const bool option = m.captured(1) == QLatin1String("OPTION");
            // Four cases: option labels (with ID) are copied up to n, option fields without ID are
            // kept, check labels (with ID) are copied up to i, and check values up to v. For
            // 2/8/5, OPTION2ID, CHECK8 and CHECK5ID change, while OPTION3ID and CHECK6ID stay.
            const bool copied = option ? (id && k <= nvi[0]) : (id ? k <= nvi[2] : k <= nvi[1]);
            // Asks just for a value other than the stale one, because a template field may itself
            // be empty.
            if (copied)
                QVERIFY2(rec.value(f) != QLatin1String("stale"), qPrintable(f + QStringLiteral(" should be copied")));
            else
                QVERIFY2(rec.value(f) == QLatin1String("stale"), qPrintable(f + QStringLiteral(" should be kept")));
        }
    }

    // Goes from the two helper functions to the stored record: first the picture and its position,
    // then the toggling of rows 1 to 5, the limits on either side, and last a member without live
    // rows.
    void kx02LiveCheckRows()
    {
        // The pictures: the tick for "True" alone, centred by its size.
        QVERIFY(liveValueShowsTick(QStringLiteral("True")));
        // The comparison is exact, including upper and lower case, so another spelling of the same
        // word shows no tick.
        for (const char* v : {"False", "", "true", "TRUE", "OK"})
            QVERIFY2(!liveValueShowsTick(QString::fromLatin1(v)), v);
        // Half the spare room is added to the corner, with the remainder dropped: (47 - 16) / 2 =
        // 15 and (33 - 16) / 2 = 8, giving 115 and 208.
        QCOMPARE(livePictureOrigin(QRect(100, 200, 47, 33), QSize(16, 16)), QPoint(115, 208));
        // A picture larger than its cell is still centred and so starts outside it: (10 - 16) / 2
        // = -3.
        QCOMPARE(livePictureOrigin(QRect(0, 0, 10, 10), QSize(16, 16)), QPoint(-3, -3));

        // A click turns "True" into "False" and anything else into "True",
        // posted at once; the next show brings the template's values back.
        DeskRun r(10);
        r.install.write(QStringLiteral("work/kx02.obj"), "\r\n");
        writeDeskTrees(r.install, {0, {}, 10, std::nullopt});
        QVERIFY(r.open());
        QVERIFY(r.sheet->fill());
        // The demo's template record leaves every result empty.
        QCOMPARE(deskRecord(r.table()).value("CHECK5"), QString());
        QCOMPARE(deskRecord(r.table()).value("CHECK1"), QString());
        // Toggles twice to see both directions, and reads the record after each click to show that
        // the value was posted without a separate save.
        QVERIFY(r.sheet->toggleLiveCheck(1));
        QCOMPARE(deskRecord(r.table()).value("CHECK1"), QStringLiteral("True"));
        QVERIFY(r.sheet->toggleLiveCheck(1));
        QCOMPARE(deskRecord(r.table()).value("CHECK1"), QStringLiteral("False"));
        QVERIFY(r.sheet->toggleLiveCheck(5));
        QCOMPARE(deskRecord(r.table()).value("CHECK5"), QStringLiteral("True"));
        // Values that are neither "True" nor "False" all turn into "True", including "true" in
        // lower case.
        for (const char* v : {"", "true", "x"}) {
            r.sheet->chipTable().edit();
            r.sheet->chipTable().setValue(QStringLiteral("CHECK3"), QString::fromLatin1(v));
            QVERIFY(r.sheet->chipTable().post());
            QVERIFY(r.sheet->toggleLiveCheck(3));
            QCOMPARE(deskRecord(r.table()).value("CHECK3"), QStringLiteral("True"));
        }
        QVERIFY(!r.sheet->toggleLiveCheck(6));   // not a live row
        QVERIFY(!r.sheet->toggleLiveCheck(0));
        // A new fill copies the check values from the template again, so what was clicked in row 5
        // is lost.
        QVERIFY(r.sheet->fill());
        QCOMPARE(deskRecord(r.table()).value("CHECK5"), QString());

        // No other member has live rows.
        DeskRun other(13);
        // kx01 stands for the members without live rows: the call returns false and leaves the
        // record alone. The handler count of the others is compared in DeskRowsTest.
        other.install.write(QStringLiteral("work/kx01.obj"), "\r\n");
        writeDeskTrees(other.install, {0, {}, 13, std::nullopt});
        QVERIFY(other.open());
        QVERIFY(other.sheet->fill());
        QVERIFY(!other.sheet->toggleLiveCheck(1));
        QCOMPARE(deskRecord(other.table()).value("CHECK1"), QString());
    }
};

// A test class runs only if it is listed here. The moc output is included at the end of the file
// because the classes with Q_OBJECT are defined in a .cpp file, and that output needs their full
// definitions.
KORVAN_TEST_MAIN(DeskRowsTest, DeskBoxesTest, DeskFillTest)
#include "test_sheets_deskmembers.moc"
