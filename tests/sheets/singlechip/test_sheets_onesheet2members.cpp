// The members of kp05, kd05, kz01, kd03, ka06, kd02 (both builds), kp03,
// kj01, kp13, kp04cpu, kd02c and kp08, headless: each row run by the
// family's fill over fixture trees: which boxes the marked choices check,
// which files are summed with which adders, the names, the label record and
// the table the kd02 sheets share.
#include "sheets/family/confirmsheet.h"
#include "sheets/family/members.h"
#include "sheets/family/sheetprogram.h"
#include "sheets/singlechip/singlesheetshell.h"

#include "support/manualclock.h"
#include "support/scriptedprompter.h"

#include "onesheetfixture.h"
#include "support/testmain.h"

#include <QFile>
#include <QLocale>

using namespace sheets;
using namespace sheets::test;
using korvan::test::TestInstall;

// QFETCH and addColumn carry values through QVariant, so the option lists of the boxes table need
// a registered metatype. The macro has to stand at global scope, outside the unnamed namespace
// below, because it specialises a Qt template.
Q_DECLARE_METATYPE(QList<sheets::test::Opt>)

namespace {

// A fixed day, handed to each program through setToday or compared through today(), keeps the DATE
// and BOTTOMDATE checks independent of the day the tests run.
const QDate kToday(2024, 11, 5);

// The programs under test: their chip code (the program is "onesheet" +
// code), build, a chip type that shows the sheet and its option count.
struct ProgramInfo {
    const char* code;
    int build;
    int type;
    int options;
};
// The pair of code and build identifies a row; the code alone does not, since kd02 stands here
// twice with different types and option counts. The option count feeds firstMarked and romText, so
// a wrong number here shifts the ROM text lines as well as the marked options.
const ProgramInfo kPrograms[] = {
    {"kp05", 1, 60, 18}, {"kd05", 1, 46, 17}, {"kz01", 1, 7, 25}, {"kd03", 1, 47, 18}, {"ka06", 1, 26, 17},
    {"kd02", 1, 41, 17}, {"kp03", 1, 62, 10}, {"kj01", 1, 21, 19}, {"kp13", 1, 63, 10}, {"kd02", 2, 34, 11},
    {"kp04cpu", 1, 34, 11}, {"kd02c", 1, 57, 12}, {"kp08", 1, 76, 14},
};

// "kd02" or "kd02/2".
const ProgramInfo& info(const QString& id)
{
    // "kd02/2" splits into "kd02" and build 2, while "kp05" has no second part and gets build 1.
    // Text after the slash that is no number becomes build 0, which matches no row and ends in
    // qFatal.
    const QStringList parts = id.split(QLatin1Char('/'));
    const int build = parts.size() > 1 ? parts.at(1).toInt() : 1;
    for (const ProgramInfo& p : kPrograms)
        if (parts.first() == QLatin1String(p.code) && build == p.build)
            return p;
    // qFatal ends the whole test process, so a mistyped id in a data row cannot pass as an
    // ordinary failed row. It also means the function needs no return value after the loop.
    qFatal("no program %s", qPrintable(id));
}

// The demo's label table and a chip table into a fixture of our own.
void copyDemoTables(const TestInstall& install, const QString& table)
{
    // The table name is empty when the constructor of Run found no member, and that entry is
    // skipped. QFile::copy never overwrites, so a table already in the fixture would stay as it
    // is.
    for (const QString& name : {QStringLiteral("confirmtotal.DB"), table})
        if (!name.isEmpty())
            QFile::copy(korvan::test::demoFolder() + QLatin1Char('/') + name, install.path(name));
}

// One program with its own fixture folder, ready to fill. Members are initialised in the order
// they are declared: member needs code, and program needs the prompter, the clock and code.
// Destruction runs the other way, so the sheet goes before the program it was built on and before
// the fixture. Keep that order when adding fields.
struct Run {
    TestInstall install;
    korvan::ScriptedPrompter prompter;
    korvan::ManualClock clock;
    QString code;
    // Not owned, and null when findMember knows no such program and build. open() turns null into
    // false and rows() checks it first; record() dereferences it unchecked, so a test calls open()
    // under QVERIFY before reading the record.
    const Member* member;
    SheetProgram program;
    std::unique_ptr<ConfirmSheet> sheet;

    // The fixture holds the trees and files each test writes and, of the
    // demo, only the label table and the member's chip table.
    explicit Run(const QString& id)
        : install(false)
        , code(QString::fromLatin1(info(id).code))
        , member(findMember(QStringLiteral("onesheet") + code, info(id).build))
        , program(prompter, clock, singlechip::tablesFolder(), QStringLiteral("onesheet") + code)
    {
        // The sheet takes its date from this callback, which is why today() can predict what the
        // record holds.
        program.setToday([] { return kToday; });
        copyDemoTables(install, member ? member->table : QString());
    }
    // Kept out of the constructor so that a test can report a failure through QVERIFY and can
    // write its trees beforehand. A second call would replace the sheet and with it the state of
    // its boxes. An error text goes to the log, since the caller sees just false.
    bool open()
    {
        if (!member)
            return false;
        sheet = std::make_unique<ConfirmSheet>(*member, program);
        QString error;
        if (!sheet->openTables(&error)) {
            qWarning("%s", qPrintable(error));
            return false;
        }
        return true;
    }
    // The chip of the fixture trees, selected, with the options given.
    FixtureChip chip(const QList<Opt>& options, int type = 0) const
    {
        // Type 0 stands for the program's own type. The lookup goes through id() and not through
        // code, because "kd02" alone would give the second build the type 41 of the first instead
        // of its own 34.
        return singleChip(code, type ? type : info(id()).type, options);
    }
    // The inverse of info(): the build is appended when it is above 1, so kd02's second build
    // gives "kd02/2" and the first plain "kd02".
    QString id() const { return member && member->build > 1 ? code + QStringLiteral("/2") : code; }
    // The folder is the code in capitals and the name is taken as given: for kd02, "kd02mask.hex"
    // becomes "CHIPS/KD02/kd02mask.hex". The build plays no part, so both kd02 builds use the same
    // folder.
    QString chipFile(const QString& name) const { return QStringLiteral("CHIPS/") + code.toUpper() + QLatin1Char('/') + name; }
    // Read from the table's file in the fixture and not from the open sheet, so a value checked
    // through this has really been posted.
    QHash<QString, QString> record() const { return firstRecord(install.path(member->table)); }
    QStringList boxTexts() const
    {
        // These are the message boxes the prompter recorded, not the sheet's check boxes. Caption
        // and text are joined with a bar so that one failure message can show both.
        QStringList t;
        for (const auto& r : prompter.records)
            t << r.caption + QLatin1Char('|') + r.text;
        return t;
    }
    // The code files both name sources reach, the mask-option file and the
    // mask add file of the fixture chip.
    void writeFiles(const QByteArray& words, const QByteArray& maskBytes, const QByteArray& addFile)
    {
        // Both code files get the same words, so the checksum does not depend on which one a
        // member picks. The choice shows in CODEFILE instead: "prog.obj" for members that read
        // fileload, "body.obj" for those that read confirmletterbody.
        install.write(QStringLiteral("work/prog.obj"), words);
        install.write(QStringLiteral("work/body.obj"), words);
        install.write(chipFile(code + QStringLiteral("mask.hex")), maskOptionFile(maskBytes));
        install.write(chipFile(code + QStringLiteral("add.txt")), addFile);
    }
};

QString today()
{
    // Formatted with the system locale's short form, not with a fixed pattern, so the comparison
    // follows the locale of the machine the test runs on.
    return QLocale::system().toString(kToday, QLocale::ShortFormat);
}

// Options with the choice counts given and the first choice marked.
QList<Opt> firstChoices(std::initializer_list<int> counts)
{
    // firstChoices({2, 4}) gives two options, one of two choices and one of four, both with choice
    // 1 marked. The tests then replace single entries of the list to reach an edge case.
    QList<Opt> o;
    for (int c : counts)
        o.append(Opt{c, {1}});
    return o;
}

// A mask add file whose lines 1 to 6 hold eight words 0001 (48 in all); its
// line 0 and line 7 would add a lot if they were read.
QByteArray addFileOf48()
{
    // The two guard rows would be visible in a sum. Eight words FFFF add FFF8 modulo 10000 hex,
    // turning kd02's 00DC into 00D4, and eight words 1000 add 8000, turning it into 80DC.
    QByteArray add = wordRow(0, eight(QStringLiteral("FFFF")));
    for (int i = 1; i <= 6; ++i)
        add += wordRow(8 * i, eight(QStringLiteral("0001")));
    return add + wordRow(56, eight(QStringLiteral("1000")));
}

// A ROM text as the sheets read it: the header lines, the start address on
// line options + 9, and from line options + 12 one row of sixteen bytes
// 02 per sixteen addresses up to FFFF.
QByteArray romText(int options, int start)
{
    QByteArray rom;
    for (int i = 0; i < options + 9; ++i)
        rom += "HEADER\r\n";
    rom += "START AT " + QByteArray::number(start, 16).toUpper().rightJustified(4, '0') + "\r\nCODE\r\nADDR\r\n";
    // The counter is an int so that it can reach 10000 hex and end the loop; a 16-bit counter
    // would wrap to 0. Start FFF0 gives one row, F000 gives 256 and 0000 gives 4096, each row
    // adding 16 x 2 = 20 hex to a sum.
    for (int a = start; a < 0x10000; a += 16) {
        rom += QByteArray::number(a, 16).toUpper().rightJustified(4, '0') + "  ";
        for (int j = 0; j < 16; ++j)
            rom += "02 ";
        rom += "\r\n";
    }
    return rom + "ROM END\r\n";
}

} // namespace

// Checks the member table in two data-driven tests, where Qt Test runs each slot once per row of
// its _data slot. rows() compares the stored facts of a member and the consistency of its box
// rules without filling, and boxes() runs a fill over a fixture chip and looks at the resulting
// check boxes.
class SecondGroupRowsTest : public QObject {
    Q_OBJECT
private slots:
    // The rows as the member table holds them.
    void rows_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("formClass");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("fields");
        // The three numbers are the counts of option labels, check values and check labels, in the
        // order rows() builds its list from the member. labelRecord() later shows their effect on
        // the record.
        QTest::addColumn<QList<int>>("labels");   // n, v, i
        QTest::addColumn<QString>("labelCopy");
        QTest::addColumn<int>("boxes");
        QTest::addColumn<QStringList>("keys");
        // Two sets of keys recur: members that find their code file through fileload and filepath,
        // and members that go through confirmletterbody and confirmletteroption. Some rows append
        // keys to one of them; kd03 is written out because it reads no "mask" key. The order is
        // free, as rows() sorts both sides.
        const QStringList fileload = {"fileload", "filepath", "romname", "confirmid", "emulatorpath", "mask"};
        const QStringList letterBody = {"confirmletterbody", "confirmletteroption", "romname", "confirmid",
            "emulatorpath", "mask"};
        // The label count belongs to the copy and not to the chip: kp03 has 10 options and kd02's
        // second build 11, yet both copy 17 option labels.
        const QList<int> n17 = {17, 5, 5};
        // The names in a row cannot be derived from the program's code. kp05 shows the form class
        // and caption of kd03 but has a table of its own, and kd03 in turn uses the label copy
        // named after kp05.
        QTest::newRow("kp05") << "kp05" << "Tpconfirmkd03" << "confirm kd03" << "confirmkp05.DB" << 89
                              << QList<int>{18, 5, 5} << "copyconfirmtotalsinglekp05" << 63
                              << letterBody + QStringList{"filepath", "maskhiddenon", "hiddenfilename"};
        QTest::newRow("kd05") << "kd05" << "Tpconfirmkd05" << "confirm kd05" << "confirmkd05.DB" << 89 << n17
                              << "copyconfirmtotalsinglekd05" << 57
                              << fileload + QStringList{"maskhiddenon", "hiddenfilename"};
        // kz01 departs from the others in its table name and its size: 97 fields against 89,
        // because its copy carries 25 option labels.
        QTest::newRow("kz01") << "kz01" << "Tpconfirmkz01" << "confirm kz01" << "confirmcamera.DB" << 97
                              << QList<int>{25, 5, 5} << "copyconfirmtotalkz01" << 50
                              << letterBody + QStringList{"filepath"};
        QTest::newRow("kd03") << "kd03" << "Tpconfirmkd03" << "confirm kd03" << "confirmkd03.DB" << 89
                              << QList<int>{18, 5, 5} << "copyconfirmtotalsinglekp05" << 59
                              << QStringList{"fileload", "filepath", "romname", "confirmid", "emulatorpath",
                                     "maskhiddenon", "hiddenfilename"};
        QTest::newRow("ka06") << "ka06" << "Tpconfirmka06" << "confirm ka06" << "confirmka06.DB" << 89 << n17
                              << "copyconfirmtotalsingleka06" << 55 << fileload;
        QTest::newRow("kd02") << "kd02" << "Tpconfirmkd02" << "confirm kd02" << "confirmkd02.DB" << 89 << n17
                              << "copyconfirmtotalsinglekd02" << 46
                              << fileload + QStringList{"maskhiddenon", "hiddenfilename"};
        QTest::newRow("kp03") << "kp03" << "Tpconfirmkp03" << "confirm kp03" << "confirmkp03.DB" << 89 << n17
                              << "copyconfirmtotalsinglekp03" << 42 << letterBody;
        // The one row with eight check values instead of five. labelRecord() relies on this when
        // it expects CHECK8 to be written and CHECK9 to be left alone.
        QTest::newRow("kj01") << "kj01" << "Tpconfirmkj01" << "confirm kj01" << "confirmakj01.DB" << 89
                              << QList<int>{19, 8, 5} << "copyconfirmtotalsinglekj01" << 40 << fileload;
        QTest::newRow("kp13") << "kp13" << "Tpconfirmkp13" << "confirm kp13" << "confirmkp13.DB" << 89 << n17
                              << "copyconfirmtotalsinglekp03" << 34 << letterBody;
        QTest::newRow("kd02 second build") << "kd02/2" << "Tpconfirmkd02" << "confirm kd02" << "confirmkd02.DB" << 89
                                           << n17 << "copyconfirmtotalsinglekd02c" << 34 << fileload;
        QTest::newRow("kp04cpu") << "kp04cpu" << "Tpconfirmkp04cpu" << "confirm kp04" << "confirmkp04cpu.DB" << 89
                                 << n17 << "copyconfirmtotalsinglekp04cpu" << 34 << letterBody;
        QTest::newRow("kd02c") << "kd02c" << "Tpconfirmkd02" << "confirm kd02" << "confirmkd02.DB" << 89 << n17
                               << "copyconfirmtotalsinglekd02c" << 36 << fileload;
        QTest::newRow("kp08") << "kp08" << "Tpconfirmkp08" << "confirm kp08" << "confirmkp08.DB" << 89 << n17
                              << "copyconfirmtotalsinglekp08" << 34 << letterBody;
    }
    void rows()
    {
        QFETCH(QString, id);
        QFETCH(QString, formClass);
        QFETCH(QString, caption);
        QFETCH(QString, table);
        QFETCH(int, fields);
        QFETCH(QList<int>, labels);
        QFETCH(QString, labelCopy);
        QFETCH(int, boxes);
        QFETCH(QStringList, keys);
        Run r(id);
        const Member* m = r.member;
        QVERIFY(m);
        QCOMPARE(m->build, info(id).build);
        QCOMPARE(m->formClass, formClass);
        // The object name is the class name with its leading "Tp" replaced by "p": "Tpconfirmkd03"
        // gives "pconfirmkd03".
        QCOMPARE(m->objectName(), QStringLiteral("p") + formClass.mid(2));
        QCOMPARE(m->caption, caption);
        QCOMPARE(m->table, table);
        QCOMPARE(m->fieldCount, fields);
        // The outer parentheses are needed: the commas inside the braces would otherwise be read
        // as separate arguments of the QCOMPARE macro.
        QCOMPARE((QList<int>{m->labels.options, m->labels.checkValues, m->labels.checkLabels}), labels);
        QCOMPARE(m->labelCopy, labelCopy);
        QCOMPARE(m->boxes.size(), boxes);
        QCOMPARE(m->checksumText, ChecksumText::FourDigits);
        QVERIFY(m->handlers.printPopup);
        QCOMPARE(m->chipNode.fixed, false);
        // Sorting both lists makes the order of the keys irrelevant while a missing, extra or
        // doubled key still fails the comparison.
        QStringList read = m->keyNames();
        std::sort(read.begin(), read.end());
        std::sort(keys.begin(), keys.end());
        QCOMPARE(read, keys);
        // Every box a rule sets is a box of the sheet, every box has a rule,
        // and no option has two rules.
        QStringList ruled;
        QList<int> options;
        // Gathers the boxes of every rule into one list and, on the way, rejects an option number
        // seen before. The number is looked up before it is appended, otherwise each rule would
        // collide with itself.
        for (const BoxRule& rule : m->rules) {
            ruled += rule.allBoxes();
            QVERIFY2(!options.contains(rule.option), qPrintable(QString::number(rule.option)));
            options.append(rule.option);
        }
        for (const QString& b : ruled)
            QVERIFY2(m->boxNames().contains(b), qPrintable(b));
        for (const QString& b : m->boxNames())
            QVERIFY2(ruled.contains(b), qPrintable(b));
        // With every box of the sheet covered by the loop above, a count equal to the number of
        // boxes also shows that no box is ruled twice: one box in two rules would push the count
        // past it.
        QCOMPARE(ruled.size(), boxes);
        // Every field the form shows is one of its table's (the demo's table).
        QVERIFY(r.open());
    }

    // Boxes from marked choices: the edge cases of every member's rules.
    void boxes_data()
    {
        QTest::addColumn<QString>("id");
        // A type other than the program's own lets a row test a rule that depends on the chip
        // type, as the kz01 row with type 3 does.
        QTest::addColumn<int>("type");   // 0: the program's own
        QTest::addColumn<QList<Opt>>("options");
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<QStringList>("cleared");

        // kp05
        QList<Opt> o = firstChoices({2, 2, 4, 4, 2, 2, 2, 2, 4, 2, 2, 2, 3, 16, 8, 2, 2, 2});
        // The base case for kp05: choice 1 marked everywhere, so each pair or group shows its
        // first box, and the cleared list names its rivals. The rows after it change single
        // options of the same list.
        QTest::newRow("kp05 first choices") << "kp05" << 0 << o
            << QStringList{"v5box", "singlecpubox", "lowbox", "lowbox1", "cpubbox", "iiccpubbox", "pf2withbox",
                   "pf3withbox", "builtinbox", "pfdbenablebox", "irobenablebox", "box1k", "f1cpuaf2cpubbox", "tp0box",
                   "box01", "lvr30vbox", "voltage5box", "ldo33vbox"}
            << QStringList{"v3box", "dualcpubox", "dualbox", "dualbox1", "cpuabox", "iiccpuabox", "pf2nobox",
                   "pf3nobox", "builtin2box", "pfdbdisablebox", "irobdisablebox", "box05k", "f1f2cpubbox", "tp01box",
                   "box03", "lvr22vbox", "voltage3box", "ldo27vbox"};
        // List positions count from 0 and options from 1, so o[0] is option 1 and o[14] is option
        // 15. With nothing marked, option 1 falls to its otherwise box, v3box.
        o[0] = {2, {}};
        // Two marked choices in a group that shows one box: falling wins over rising, so the order
        // in which the rule tests the choices matters.
        o[2] = {4, {2, 3}};
        o[3] = {4, {4}};
        o[8] = {4, {3}};
        o[12] = {3, {3}};
        // Pads are numbered from 0 in the box names, so choice 3 is tp02box and choice 11 is
        // tp10box. kp05 checks both, unlike the members that stop at the first marked pad.
        o[13] = {16, {3, 11}};
        // The odd pads follow 2n - 1: choice 8 checks box15, and choice 1 would check box01.
        o[14] = {8, {8}};
        o[17] = {2, {2}};
        QTest::newRow("kp05 otherwise boxes, any number of pads, the eighth odd pad") << "kp05" << 0 << o
            << QStringList{"v3box", "fallingbox", "dualbox1", "externalbox", "f1f2cpubbox", "tp02box", "tp10box",
                   "box15", "ldo27vbox"}
            << QStringList{"v5box", "lowbox", "risingbox", "lowbox1", "builtinbox", "f1cpuaf2cpubbox", "f1f2cpuabox",
                   "tp0box", "tp01box", "tp03box", "tp15box", "box01", "box13", "ldo33vbox"};
        // Options the chip does not have are not handled, so their boxes keep the form's starting
        // state. For option 7 that means both boxes of the pair are checked at once, a state no
        // marked choice would produce.
        QTest::newRow("kp05 six options keep option 7's two boxes")
            << "kp05" << 0 << firstChoices({2, 2, 4, 4, 2, 2})
            << QStringList{"pf2withbox", "pf2nobox", "box1k", "lvr30vbox"} << QStringList{"box05k", "tp0box", "box01"};

        // kd05
        o = firstChoices({4, 2, 2, 4, 4, 2, 2, 2, 2, 3, 2, 2, 8, 16, 2, 2, 2});
        // The options come in another order than kp05's: option 1 is the builtin group here and
        // option 9 there. Entries of one member's list therefore cannot be reused for another.
        QTest::newRow("kd05 first choices") << "kd05" << 0 << o
            << QStringList{"builtinbox", "pfdbenablebox", "irobenablebox", "lowbox", "lowbox1", "singlecpubox",
                   "pf2withbox", "pf3withbox", "v5box", "f1cpuaf2cpubbox", "cpubbox", "ua10box", "box01", "tp0box",
                   "nopumpbox", "lvrvoltagehigh", "ldo33vbox"}
            << QStringList{"builtin2box", "pfdbdisablebox", "irobdisablebox", "dualbox", "dualbox1", "dualcpubox",
                   "pf2nobox", "pf3nobox", "v3box", "f1f2cpubbox", "cpuabox", "ua05box", "box03", "tp01box",
                   "pumpbox", "lvrvoltagelow", "ldo27vbox"};
        o[0] = {4, {}};
        o[9] = {3, {3}};
        // Choices 2 and 4 check box03 and box07. Choice 6 is marked as well, to show that it adds
        // nothing to these two.
        o[12] = {8, {2, 4, 6}};
        // The same marks as in the kp05 row with another result: kd05 stops at the first marked
        // pad, so tp02box is checked and tp10box stays clear.
        o[13] = {16, {3, 11}};
        o[14] = {2, {2}};
        QTest::newRow("kd05 odd pads of choices 2 and 4 only, the first marked pad alone, cpua") << "kd05" << 0 << o
            << QStringList{"builtin2box", "f1f2cpubbox", "box03", "box07", "tp02box", "pumpbox"}
            << QStringList{"builtinbox", "externalbox", "f1cpuaf2cpubbox", "f1f2cpuabox", "box01", "box05", "tp0box",
                   "tp10box", "nopumpbox"};
        // Choice 13 is tp12box, the highest pad kd05 checks. Choice 15 is marked too and must not
        // show, since the first marked pad stands alone.
        o[13] = {16, {13, 15}};
        QTest::newRow("kd05 the thirteenth pad is the last one checked") << "kd05" << 0 << o
            << QStringList{"tp12box"} << QStringList{"tp0box", "tp11box", "tp13box", "tp14box", "tp15box"};
        // The first marked pad is now choice 14, past the limit. The list of checked boxes is
        // empty, so the row rests entirely on the cleared ones.
        o[13] = {16, {14, 15}};
        QTest::newRow("kd05 a first marked pad past the thirteenth checks none") << "kd05" << 0 << o << QStringList{}
            << QStringList{"tp0box", "tp12box", "tp13box", "tp14box", "tp15box"};
        QTest::newRow("kd05 six options keep option 7's two boxes") << "kd05" << 0 << firstChoices({4, 2, 2, 4, 4, 2})
            << QStringList{"pf2withbox", "pf2nobox", "ua10box", "nopumpbox"} << QStringList{"ua05box", "tp0box"};

        // kz01: a marked first choice checks the second box, and only for chip type 7.
        o = firstMarked(25);
        // The form's own state, as the type 3 row expects it. It mixes the results of the two type
        // 7 rows: pa0pullupbox as with no choice, but ad0selectbox and rcbox as with first
        // choices. Finding exactly this mix shows that no rule ran, which a state equal to either
        // result could not.
        const QStringList yes = {"pa0pullupbox", "pa7pullupbox", "ad0selectbox", "ad3selectbox", "com3box", "seg5box",
            "seg11box", "seg12box", "seg15box", "rcbox"};
        const QStringList no = {"pa0nopullupbox", "pa7nopullupbox", "pe0selectbox", "pe3selectbox", "pf0box", "pf1box",
            "pf7box", "pg0box", "pg3box", "resonatorbox"};
        QTest::newRow("kz01 first choices check the second boxes") << "kz01" << 0 << o
            << QStringList{"pa0nopullupbox", "pa7nopullupbox", "ad0selectbox", "ad3selectbox", "pf0box", "pf1box",
                   "pf7box", "pg0box", "pg3box", "rcbox"}
            << QStringList{"pa0pullupbox", "pa7pullupbox", "pe0selectbox", "pe3selectbox", "com3box", "seg5box",
                   "seg11box", "seg12box", "seg15box", "resonatorbox"};
        // Twenty-five options of two choices with nothing marked. This is the counterpart of the
        // row before: pe0selectbox replaces ad0selectbox and resonatorbox replaces rcbox, both of
        // which differ from the form's starting state.
        QTest::newRow("kz01 no choice checks the first boxes") << "kz01" << 0 << QList<Opt>(25, Opt{2, {}})
            << QStringList{"pa0pullupbox", "pe0selectbox", "pe3selectbox", "com3box", "seg15box", "resonatorbox"}
            << QStringList{"pa0nopullupbox", "ad0selectbox", "ad3selectbox", "pf0box", "pg3box", "rcbox"};
        QTest::newRow("kz01 chip type 3 leaves the form's boxes") << "kz01" << 3 << o << yes << no;

        // kd03
        o = firstChoices({2, 2, 4, 4, 2, 2, 2, 2, 4, 2, 2, 2, 3, 16, 6, 2, 2, 2});
        // All sixteen pads are marked and the row samples the first, the eighth and the last,
        // which shows that kd03 neither stops at the first marked pad nor has kd05's limit of
        // thirteen.
        o[13] = {16, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}};
        o[14] = {6, {1, 2, 3, 4, 5}};
        QTest::newRow("kd03 every pad and every odd pad") << "kd03" << 0 << o
            << QStringList{"v5box", "singlecpubox", "lowbox", "cpubbox", "iiccpubbox", "pf2withbox", "builtinbox",
                   "box1k", "f1cpuaf2cpubbox", "tp0box", "tp07box", "tp15box", "box01", "box03", "box05", "box07",
                   "lvr30vbox", "voltage5box", "ldo33vbox"}
            << QStringList{"v3box", "dualcpubox", "dualbox", "cpuabox", "iiccpuabox", "pf2nobox", "builtin2box",
                   "box05k", "f1f2cpubbox", "lvr22vbox", "voltage3box", "ldo27vbox"};
        o[11] = {2, {}};
        o[12] = {3, {3}};
        o[13] = {16, {}};
        // Choices 5 and 6 lie past the four odd pads kd03 handles, so box01 to box07 must all end
        // up clear. The fill before has no influence, as each row starts with a new sheet.
        o[14] = {6, {5, 6}};
        QTest::newRow("kd03 third choice never tested, no pad, odd pads past the fourth") << "kd03" << 0 << o
            << QStringList{"box05k", "f1f2cpubbox"}
            << QStringList{"box1k", "f1cpuaf2cpubbox", "tp0box", "tp07box", "tp15box", "box01", "box07"};
        // With no choice at all option 13 gives f1f2cpubbox, the same box as with choice 3 above.
        // Together the two rows show that this box is the fallback and not tied to the third
        // choice.
        o[12] = {3, {}};
        QTest::newRow("kd03 option 13 without a choice") << "kd03" << 0 << o << QStringList{"f1f2cpubbox"}
                                                         << QStringList{"f1cpuaf2cpubbox", "f1f2cpuabox"};

        // ka06
        o = firstChoices({2, 3, 3, 4, 2, 2, 2, 2, 2, 2, 4, 2, 2, 6, 7, 8, 2});
        QTest::newRow("ka06 first choices") << "ka06" << 0 << o
            << QStringList{"vbvddbox", "highcrystalbox", "lowcrystalbox", "lvrc00box", "pf0withbox", "pf3withbox",
                   "pfdbpb11box", "pfdbpd21box", "lcd00box", "lcdcbox", "lcd4box", "lcd3combox", "seg000box",
                   "adc000box", "eldisplayenablebox"}
            << QStringList{"vbvrefbox", "highexternalbox", "highinternalbox", "lowinternalbox", "lvrc11box",
                   "pf0nobox", "pfdbpb10box", "pfdbpd20box", "lcd11box", "lcdrbox", "lcd3box", "lcd6combox",
                   "lcd8combox", "seg110box", "adc111box", "eldisplaydisablebox"};
        // Option 2 with its third choice and option 3 with none both end on the internal box,
        // which is the fallback of these three-way groups.
        o[1] = {3, {3}};
        o[2] = {3, {}};
        // Choices 2 and 4 are marked, but the com group takes the first marked one, so lcd4combox
        // is checked and lcd8combox stays clear.
        o[13] = {6, {2, 4}};
        o[14] = {7, {}};
        // The option itself is enlarged to nine choices so that the ninth can be marked. No ADC
        // box answers to it, and there is no fallback box either.
        o[15] = {9, {9}};
        QTest::newRow("ka06 three-way fallbacks, second com alone, nothing past the eighth ADC") << "ka06" << 0 << o
            << QStringList{"highinternalbox", "lowinternalbox", "lcd4combox"}
            << QStringList{"highcrystalbox", "highexternalbox", "lowcrystalbox", "lcd3combox", "lcd6combox",
                   "lcd8combox", "seg000box", "seg110box", "adc000box", "adc111box"};
        // Here the form's starting state has two com boxes checked together, lcd6combox and
        // lcd8combox. It remains because a chip with thirteen options never reaches option 14.
        QTest::newRow("ka06 thirteen options keep the form's com and EL boxes")
            << "ka06" << 0 << firstChoices({2, 3, 3, 4, 2, 2, 2, 2, 2, 2, 4, 2, 2})
            << QStringList{"lcd6combox", "lcd8combox", "eldisplayenablebox"}
            << QStringList{"lcd3combox", "seg000box", "adc000box", "eldisplaydisablebox"};

        // kd02, first build
        o = firstChoices({2, 2, 2, 2, 2, 2, 2, 2, 4, 2, 2, 4, 4, 8, 2, 2, 2});
        // For the two options before the last, the first choice means disable and 16 clk, and the
        // otherwise boxes are enable and 4 clk. That is the reverse of the enable-first options
        // such as pfdbenablebox.
        QTest::newRow("kd02 first choices: disable and 16 clk") << "kd02" << 0 << o
            << QStringList{"pe0withbox", "pe3withbox", "pf1withbox", "pf3withbox", "builtinbox", "pfdbenablebox",
                   "irobenablebox", "lowbox", "lowbox1", "tp0box", "ostdisablebox", "clk16box", "v5box"}
            << QStringList{"pe0nobox", "pf2nobox", "pf3nobox", "builtin2box", "pfdbdisablebox", "irobdisablebox",
                   "dualbox", "dualbox1", "tp01box", "ostenablebox", "clk4box", "v3box"};
        o[5] = {2, {2}};
        o[8] = {4, {2, 3}};
        // Choices 3 and 5 give tp02box alone; tp04box would show that the rule went on after the
        // first marked pad.
        o[13] = {8, {3, 5}};
        o[14] = {2, {2}};
        o[15] = {2, {}};
        QTest::newRow("kd02 the first marked pad alone, enable and 4 clk") << "kd02" << 0 << o
            << QStringList{"pf1nobox", "resonatorbox", "tp02box", "ostenablebox", "clk4box"}
            << QStringList{"pf1withbox", "externalbox", "tp0box", "tp04box", "ostdisablebox", "clk16box"};
        o[13] = {9, {9}};
        QTest::newRow("kd02 a pad past the eighth checks none") << "kd02" << 0 << o << QStringList{}
                                                                << QStringList{"tp0box", "tp07box"};
        QTest::newRow("kd02 thirteen options keep the form's last boxes")
            << "kd02" << 0 << firstChoices({2, 2, 2, 2, 2, 2, 2, 2, 4, 2, 2, 4, 4})
            << QStringList{"ostdisablebox", "clk16box", "v5box"} << QStringList{"ostenablebox", "tp0box", "v3box"};

        // kp03 and kp13
        o = firstChoices({4, 4, 2, 2, 4, 4, 2, 16, 2, 2});
        // kp03 and kp13 share the order of their ten options, so one base list serves both. They
        // differ in option 8: sixteen keys for kp03 and eight for kp13.
        QTest::newRow("kp03 first choices") << "kp03" << 0 << o
            << QStringList{"lowbox", "lowbox1", "v30box", "highpsrbox", "disablebox", "disablebox1", "v42box",
                   "tp0box", "nooffsetbox", "a5vbox"}
            << QStringList{"dualbox", "dualbox1", "v22box", "lowpsrbox", "int0box", "int1box", "v27box", "tp01box",
                   "tpnobox", "offsetbox", "a3vbox"};
        o[0] = {4, {2, 3}};
        o[2] = {2, {}};
        o[4] = {4, {4}};
        // Key 3 comes before the ninth, so tp02box is checked and tpnobox, the box for no touch
        // key, stays clear.
        o[7] = {16, {3, 9}};
        o[8] = {2, {2}};
        QTest::newRow("kp03 falling edge over rising, 2.2v, int0, the first marked key") << "kp03" << 0 << o
            << QStringList{"fallingbox", "v22box", "int0box", "tp02box", "offsetbox"}
            << QStringList{"lowbox", "risingbox", "dualbox", "v30box", "disablebox", "tpnobox", "nooffsetbox"};
        // With the ninth choice as the first one marked, no key box is checked and tpnobox is. The
        // seventeenth choice in the next row checks neither a key box nor tpnobox.
        o[7] = {16, {9}};
        QTest::newRow("kp03 the ninth key is no touch key") << "kp03" << 0 << o << QStringList{"tpnobox"}
                                                            << QStringList{"tp0box", "tp07box", "tp1box"};
        o[7] = {17, {17}};
        QTest::newRow("kp03 a key past the sixteenth checks none") << "kp03" << 0 << o << QStringList{}
                                                                   << QStringList{"tp0box", "tpnobox", "tp17box"};
        QTest::newRow("kp03 seven options keep the form's last boxes") << "kp03" << 0 << firstChoices({4, 4, 2, 2, 4, 4, 2})
            << QStringList{"nooffsetbox", "a5vbox"} << QStringList{"tp0box", "tpnobox", "tp17box", "offsetbox"};
        o = firstChoices({4, 4, 2, 2, 4, 4, 2, 8, 2, 2});
        o[0] = {4, {}};
        o[7] = {8, {2, 5}};
        o[8] = {2, {}};
        QTest::newRow("kp13 dual edge, the second key alone, off") << "kp13" << 0 << o
            << QStringList{"dualbox", "tp01box", "offsetbox", "a5vbox"}
            << QStringList{"lowbox", "tp0box", "tp04box", "nooffsetbox", "a3vbox"};
        // For kp13 the ninth choice lies outside its eight keys and checks nothing, whereas the
        // same choice checks tpnobox on kp03.
        o[7] = {9, {9}};
        QTest::newRow("kp13 a key past the eighth checks none") << "kp13" << 0 << o << QStringList{}
                                                                << QStringList{"tp0box", "tp07box"};
        QTest::newRow("kp13 seven options keep the form's last boxes") << "kp13" << 0 << firstChoices({4, 4, 2, 2, 4, 4, 2})
            << QStringList{"nooffsetbox", "a5vbox"} << QStringList{"tp0box", "tp07box", "offsetbox"};

        // kj01
        o = firstChoices({2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 4, 2, 2});
        QTest::newRow("kj01 first choices") << "kj01" << 0 << o
            << QStringList{"seg8box", "seg15box", "vrefbox", "seg1916box", "pgbox", "v40box", "duty3box", "ua100box",
                   "buzzer2kbox", "rtcbox", "crystalbox"}
            << QStringList{"pb0box", "pc3box", "vddpumpbox", "pdbox", "seg3128box", "vddbox", "duty4box", "ua20box",
                   "buzzerpfdbox", "pf3box", "rcbox"};
        // Options 13 and 14 without a choice fall to seg3128box and vddbox, the last boxes of
        // their groups.
        o[12] = {2, {}};
        o[13] = {2, {}};
        // Choices 2 and 3 are both marked; the 4khz box wins because the group shows a single box
        // and the earlier test decides.
        o[16] = {4, {2, 3}};
        QTest::newRow("kj01 PA3, internal, 4khz over 6khz") << "kj01" << 0 << o
            << QStringList{"seg3128box", "vddbox", "buzzer4kbox"}
            << QStringList{"pgbox", "v40box", "buzzer2kbox", "buzzer6kbox", "buzzerpfdbox"};
        o[16] = {4, {4}};
        QTest::newRow("kj01 the fourth buzzer choice is never tested") << "kj01" << 0 << o
                                                                       << QStringList{"buzzerpfdbox"}
                                                                       << QStringList{"buzzer2kbox", "buzzer6kbox"};
        // Unlike kp05's untouched pairs, where both boxes start checked, rtcbox and pf3box as well
        // as crystalbox and rcbox start clear. An option that is not handled therefore leaves
        // neither box of such a pair checked.
        QTest::newRow("kj01 sixteen options keep the form's last boxes") << "kj01" << 0 << firstMarked(16)
            << QStringList{"buzzerpfdbox"} << QStringList{"buzzer2kbox", "rtcbox", "pf3box", "crystalbox", "rcbox"};

        // kd02's second build, kp04cpu, kd02c
        const QList<Opt> eleven = firstChoices({2, 2, 2, 2, 4, 4, 2, 8, 4, 2, 2});
        // The eleven-option list serves kd02's second build and kp04cpu, and later stands for a
        // kd02c chip that lacks its twelfth option. It is const, so the variants are made on the
        // copy in o.
        QTest::newRow("kd02/2 first choices") << "kd02/2" << 0 << eleven
            << QStringList{"pf0withbox", "pf3withbox", "lowbox", "lowbox1", "v5box", "tp0box", "builtinbox",
                   "pfdbenablebox", "irobenablebox"}
            << QStringList{"pf0nobox", "pf2nobox", "dualbox", "dualbox1", "v3box", "tp01box", "builtin2box",
                   "pfdbdisablebox", "irobdisablebox"};
        o = eleven;
        o[4] = {4, {4}};
        o[7] = {8, {3, 6}};
        QTest::newRow("kd02/2 dual edge whatever the fourth choice, the third pad alone") << "kd02/2" << 0 << o
            << QStringList{"dualbox", "tp02box"} << QStringList{"lowbox", "risingbox", "tp0box", "tp05box"};
        o[7] = {9, {9}};
        QTest::newRow("kd02/2 a pad past the eighth checks none") << "kd02/2" << 0 << o << QStringList{}
                                                                  << QStringList{"tp0box", "tp07box"};
        // Options 3 and later are absent. pf2withbox and pf2nobox both start checked, while of the
        // pf1 pair just the first does, so the starting state has to be checked box by box and not
        // assumed per pair.
        QTest::newRow("kd02/2 two options keep option 3's two boxes") << "kd02/2" << 0 << firstChoices({2, 2})
            << QStringList{"pf2withbox", "pf2nobox", "pf1withbox"} << QStringList{"pf1nobox"};
        o = eleven;
        o[7] = {8, {2}};
        // Option 11 of kp04cpu decides between v5box and v3box. In kd02c the same pair hangs on
        // option 7, which is why the two members change different entries.
        o[10] = {2, {}};
        QTest::newRow("kp04cpu enable, a pad that cann't be used, off") << "kp04cpu" << 0 << o
            << QStringList{"irobenablebox", "tp01box", "v3box"} << QStringList{"irobdisablebox", "tp0box", "v5box"};
        o[7] = {9, {9}};
        QTest::newRow("kp04cpu a pad past the eighth checks none") << "kp04cpu" << 0 << o << QStringList{}
                                                                   << QStringList{"tp0box", "tp07box"};
        o = firstChoices({2, 2, 2, 2, 4, 4, 2, 8, 4, 2, 2, 2});
        QTest::newRow("kd02c single") << "kd02c" << 0 << o << QStringList{"singlecpubox", "v5box", "irobenablebox"}
                                      << QStringList{"dualcpubox", "v3box"};
        o[6] = {2, {}};
        o[7] = {8, {3, 6}};
        o[11] = {2, {2}};
        QTest::newRow("kd02c dual, disable, the third pad alone") << "kd02c" << 0 << o
            << QStringList{"dualcpubox", "v3box", "tp02box"} << QStringList{"singlecpubox", "v5box", "tp05box"};
        // Option 12 decides between single and dual. Without it the form's singlecpubox stays
        // checked and no fallback to dual happens, although an option that is present but has
        // another choice marked does give dual.
        QTest::newRow("kd02c eleven options keep single") << "kd02c" << 0 << eleven << QStringList{"singlecpubox"}
                                                          << QStringList{"dualcpubox"};

        // kp08: every box clear in the form.
        o = firstChoices({2, 2, 2, 2, 4, 4, 2, 2, 2, 2, 2, 2, 2, 4});
        QTest::newRow("kp08 first choices check the left boxes") << "kp08" << 0 << o
            << QStringList{"lvr30v", "pwm0start1", "pwm2start1", "int0low", "int1low", "int0pa0", "int1pb0",
                   "pwm0pb0", "pwm1pb1", "ldo42v", "lvrenable", "specialio", "pwm2pa0_1"}
            << QStringList{"lvr22v", "pwm0start0", "int0dual", "int1dual", "int0pb3", "int1pb2", "pwm0pa2", "pwm1pa1",
                   "ldo27v", "lvrdisable", "normalio", "pwm2pa0andpb2"};
        // Two fallbacks at once: option 13 without a choice gives normalio, and option 14 with its
        // fourth choice gives pwm2pa0andpb2 because no test asks for that choice.
        o[12] = {2, {}};
        o[13] = {4, {4}};
        QTest::newRow("kp08 normal IO, PA0 & PB2 whatever the fourth choice") << "kp08" << 0 << o
            << QStringList{"normalio", "pwm2pa0andpb2"} << QStringList{"specialio", "pwm2pa0_1", "pwm2pb2"};
        QTest::newRow("kp08 thirteen options leave option 14's boxes clear")
            << "kp08" << 0 << firstChoices({2, 2, 2, 2, 4, 4, 2, 2, 2, 2, 2, 2, 2}) << QStringList{"specialio"}
            << QStringList{"pwm2pa0_1", "pwm2pa0_2", "pwm2pb2", "pwm2pa0andpb2"};
    }
    void boxes()
    {
        QFETCH(QString, id);
        QFETCH(int, type);
        QFETCH(QList<Opt>, options);
        QFETCH(QStringList, checked);
        QFETCH(QStringList, cleared);
        Run r(id);
        // The trees must be on disk before the fill, which reads the marked choices from them. No
        // code or mask files are written here, as this test looks at the check boxes and not at
        // the checksum.
        writeChipTrees(r.install, r.chip(options, type));
        QVERIFY(r.open());
        QVERIFY(r.sheet->fill());
        // File-not-found messages may well come, since the code files are absent, so the test does
        // not ask for an empty list. It rejects just the message about an option without choices,
        // which would mean that the fixture chip and the member's rules do not fit together.
        QVERIFY2(!r.boxTexts().join(QLatin1Char('\n')).contains(QLatin1String("no choices")), "an option without choices");
        // A row lists the boxes that matter to it. Boxes in neither list are not looked at, so a
        // new box needs to be added to the rows that should watch it.
        for (const QString& b : checked)
            QVERIFY2(r.sheet->box(b), qPrintable(b + QStringLiteral(" should be checked")));
        for (const QString& b : cleared)
            QVERIFY2(!r.sheet->box(b), qPrintable(b + QStringLiteral(" should be clear")));
    }

    // kp05's odd pads: only box01 to box07 are cleared before option 15 is
    // handled, so a later pad checked by one fill stays for the next.
    void kp05OddPadsPastTheFourthAreNotCleared()
    {
        Run r(QStringLiteral("kp05"));
        QList<Opt> o = firstChoices({2, 2, 4, 4, 2, 2, 2, 2, 4, 2, 2, 2, 3, 16, 8, 2, 2, 2});
        // Choices 1, 5 and 6 check box01, box09 and box11 by the rule 2n - 1. The first lies in
        // the range that is cleared before option 15, the other two lie past it.
        o[14] = {8, {1, 5, 6}};
        writeChipTrees(r.install, r.chip(o));
        QVERIFY(r.open());
        QVERIFY(r.sheet->fill());
        for (const char* b : {"box01", "box09", "box11"})
            QVERIFY2(r.sheet->box(QString::fromLatin1(b)), b);
        // The second fill runs on the same sheet with choice 2 alone. box01 is cleared and box03
        // checked, while box09 and box11 are left over from the first fill.
        o[14] = {8, {2}};
        writeChipTrees(r.install, r.chip(o));
        QVERIFY(r.sheet->fill());
        QVERIFY(!r.sheet->box(QStringLiteral("box01")));
        QVERIFY(r.sheet->box(QStringLiteral("box03")));
        QVERIFY(r.sheet->box(QStringLiteral("box09")));
        QVERIFY(r.sheet->box(QStringLiteral("box11")));
        // kd05's pads, by contrast, are all cleared by every fill.
        Run d(QStringLiteral("kd05"));
        QList<Opt> k = firstChoices({4, 2, 2, 4, 4, 2, 2, 2, 2, 3, 2, 2, 8, 16, 2, 2, 2});
        // Choice 16 is past kd05's limit, so this fill checks no pad by itself. tp15box is then
        // set by hand before the fill, and finding it clear afterwards proves that the fill
        // cleared it and did not merely leave it unchecked.
        k[13] = {16, {16}};
        writeChipTrees(d.install, d.chip(k));
        QVERIFY(d.open());
        d.sheet->setBox(QStringLiteral("tp15box"), true);
        QVERIFY(d.sheet->fill());
        QVERIFY(!d.sheet->box(QStringLiteral("tp15box")));
    }
};

// Runs whole fills over code, mask and ROM files in a fixture and reads the record back from the
// chip table. It covers the sums and names of each member, the messages and sums when files are
// absent, the copying of labels, and values that have to survive a later fill.
class SecondGroupFillTest : public QObject {
    Q_OBJECT
private slots:
    // Each member's names, code file, checksum kind and adders. The chip's
    // "maskhiddenon" reads "true" and every file is there, so a member that
    // adds a file it should not shows in its sum.
    void checksums_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("codeFile");
        QTest::addColumn<QString>("maskFile");
        QTest::addColumn<QString>("checksum");
        // objwords: 8 x 0011 on line 1 (line 0 never counts) = 0x88; the mask
        // record 01..08 adds 0x24; the mask add file 48 (0x30).
        QTest::newRow("kp05: confirmletterbody, mask bytes") << "kp05" << "body.obj" << "body.opt" << "00AC";
        // 88 + 24 = AC in hex. kp05 and kd05 both read the key maskhiddenon, which is "true" here,
        // yet the 30 of the mask add file must not appear in their sums.
        QTest::newRow("kd05: fileload, mask bytes") << "kd05" << "prog.obj" << "prog.opt" << "00AC";
        // romdump from FFF0: one row of 16 x 02 = 0x20, and the mask bytes.
        QTest::newRow("kz01: the ROM text and the mask bytes") << "kz01" << "body.obj" << "body.opt" << "0044";
        // 88 + 30 = B8: kd03 takes the mask add file but not the 24 of the option file's mask
        // bytes.
        QTest::newRow("kd03: the mask add file alone") << "kd03" << "prog.obj" << "prog.opt" << "00B8";
        QTest::newRow("ka06: fileload, mask bytes") << "ka06" << "prog.obj" << "prog.opt" << "00AC";
        // The one member with both adders: 88 + 24 + 30 = DC.
        QTest::newRow("kd02: mask bytes, then the mask add file") << "kd02" << "prog.obj" << "prog.opt" << "00DC";
        QTest::newRow("kp03: confirmletterbody, mask bytes") << "kp03" << "body.obj" << "body.opt" << "00AC";
        QTest::newRow("kj01: fileload, mask bytes") << "kj01" << "prog.obj" << "prog.opt" << "00AC";
        QTest::newRow("kp13: confirmletterbody, mask bytes") << "kp13" << "body.obj" << "body.opt" << "00AC";
        // The second build shares code, files and chip table with the first but lacks the mask add
        // file, so it comes out 30 hex lower.
        QTest::newRow("kd02/2: mask bytes only") << "kd02/2" << "prog.obj" << "prog.opt" << "00AC";
        QTest::newRow("kp04cpu: confirmletterbody, mask bytes") << "kp04cpu" << "body.obj" << "body.opt" << "00AC";
        QTest::newRow("kd02c: mask bytes only") << "kd02c" << "prog.obj" << "prog.opt" << "00AC";
        QTest::newRow("kp08: confirmletterbody, mask bytes") << "kp08" << "body.obj" << "body.opt" << "00AC";
    }
    void checksums()
    {
        QFETCH(QString, id);
        QFETCH(QString, codeFile);
        QFETCH(QString, maskFile);
        QFETCH(QString, checksum);
        Run r(id);
        FixtureChip chip = r.chip(firstMarked(info(id).options));
        // Set to "true" for every member, including those that never read the key, so that an
        // adder wired to the wrong member changes its checksum.
        setKey(chip, QStringLiteral("maskhiddenon"), QStringLiteral("true"));
        writeChipTrees(r.install, chip);
        r.writeFiles(wordRow(0, eight(QStringLiteral("FFFF"))) + wordRow(8, eight(QStringLiteral("0011"))) + "\r\n",
            "0102030405060708", addFileOf48());
        // Written for all members with their own option count, since the place of the start
        // address depends on it. Only kz01 takes its sum from this file; for the others it
        // supplies no more than the name in CODENO.
        r.install.write(QStringLiteral("work/R-0042.rom"), romText(info(id).options, 0xFFF0));
        QVERIFY(r.open());
        QVERIFY(r.sheet->fill());
        // With every file in place no message box may come. The joined texts serve as the failure
        // message, so a failed row names the file that was not found.
        QVERIFY2(r.prompter.records.isEmpty(), qPrintable(r.boxTexts().join(QLatin1Char('\n'))));
        const auto rec = r.record();
        QCOMPARE(rec.value("CODEFILE"), codeFile);
        QCOMPARE(rec.value("MASKFILE"), maskFile);
        QCOMPARE(rec.value("CODENO"), QStringLiteral("R-0042.rom"));
        QCOMPARE(rec.value("DATE"), today());
        QCOMPARE(rec.value("BOTTOMDATE"), today());
        QCOMPARE(rec.value("CHECKSUM"), checksum);
        QCOMPARE(rec.value("NUMBER"), QStringLiteral("0001"));   // not a label: kept
        // One fill draws the block once. missingFiles() asks for the same count, so a file that
        // cannot be opened neither skips nor repeats the drawing.
        QCOMPARE(r.sheet->blockDraws(), 1);
    }

    // What the members do when files are missing, in the order the boxes come.
    void missingFiles_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("maskhiddenon");
        QTest::addColumn<QStringList>("removed");   // files of the fixture removed before the fill
        QTest::addColumn<QString>("checksum");
        QTest::addColumn<QStringList>("boxes");     // what the boxes say, in order, after the path
        QTest::newRow("kd02: both mask files missing, option file first") << "kd02" << "true"
            << QStringList{"mask.hex", "add.txt"} << "0088"
            << QStringList{"kd02mask.hex\n file not found.\n please confirm.\n",
                   "kd02add.txt\n mask add file not found.\n please confirm.\n"};
        // The two adders are independent: without the option file its 24 is lost, but the 30 of
        // the add file still goes in, 88 + 30 = B8.
        QTest::newRow("kd02: no option file, the add file still added") << "kd02" << "true"
            << QStringList{"mask.hex"} << "00B8" << QStringList{"kd02mask.hex\n file not found.\n please confirm.\n"};
        // The comparison is case-sensitive. "TRUE" leaves out the add file, giving 88 + 24 = AC,
        // although the file exists.
        QTest::newRow("kd02: \"TRUE\" is not \"true\"") << "kd02" << "TRUE" << QStringList{} << "00AC" << QStringList{};
        // The add file is removed here as well, and still no box comes: with the key not exactly
        // "true" the file is not even looked for.
        QTest::newRow("kd03: \"True\" adds nothing and shows no box") << "kd03" << "True" << QStringList{"add.txt"}
                                                                      << "0088" << QStringList{};
        QTest::newRow("kd03: no add file while \"true\"") << "kd03" << "true" << QStringList{"add.txt"} << "0088"
            << QStringList{"kd03add.txt\n mask add file not found.\n please confirm.\n"};
        // Without a code file there is no sum to add to, so the field gets "XXXX" and the adders
        // are not run. A partial sum made of mask bytes alone would look like a valid checksum.
        QTest::newRow("kd03: no code file, no adder") << "kd03" << "true" << QStringList{"prog.obj"} << "XXXX"
                                                      << QStringList{"prog.obj\n file not found.\n please confirm.\n"};
        // Two files are gone but one message comes, which shows that the option file is not opened
        // once the code file has failed.
        QTest::newRow("kp08: no code file, the option file not read") << "kp08" << "false"
            << QStringList{"body.obj", "mask.hex"} << "XXXX"
            << QStringList{"body.obj\n file not found.\n please confirm.\n"};
        // For kz01 the ROM text takes the place of the code file. Both .obj files are present in
        // this row and do not help.
        QTest::newRow("kz01: no ROM text") << "kz01" << "false" << QStringList{"R-0042.rom"} << "XXXX"
                                           << QStringList{"R-0042.rom\n file not found.\n please confirm.\n"};
        QTest::newRow("kj01: no option file, the code words alone") << "kj01" << "false" << QStringList{"mask.hex"}
            << "0088" << QStringList{"kj01mask.hex\n file not found.\n please confirm.\n"};
    }
    void missingFiles()
    {
        QFETCH(QString, id);
        QFETCH(QString, maskhiddenon);
        QFETCH(QStringList, removed);
        QFETCH(QString, checksum);
        QFETCH(QStringList, boxes);
        Run r(id);
        FixtureChip chip = r.chip(firstMarked(info(id).options));
        setKey(chip, QStringLiteral("maskhiddenon"), maskhiddenon);
        writeChipTrees(r.install, chip);
        r.writeFiles(wordRow(0, eight(QStringLiteral("FFFF"))) + wordRow(8, eight(QStringLiteral("0011"))),
            "0102030405060708", addFileOf48());
        r.install.write(QStringLiteral("work/R-0042.rom"), romText(info(id).options, 0xFFF0));
        // The full set is written first and the row's files are taken away again. Names ending in
        // .obj or .rom live in "work/"; the others get the chip's code in front, so "mask.hex"
        // becomes "CHIPS/KD02/kd02mask.hex".
        for (const QString& f : removed) {
            const QString path = f.endsWith(QLatin1String(".obj")) || f.endsWith(QLatin1String(".rom"))
                ? QStringLiteral("work/") + f
                : r.chipFile(r.code + f);
            // Checking the removal catches a misspelt name in a row, which would otherwise leave
            // the file in place and test the wrong situation.
            QVERIFY2(QFile::remove(r.install.path(path)), qPrintable(path));
        }
        QVERIFY(r.open());
        QVERIFY(r.sheet->fill());
        QCOMPARE(r.record().value("CHECKSUM"), checksum);
        // The count is compared before the loop so that at(i) stays within range. A failed
        // QCOMPARE returns from the test.
        QCOMPARE(r.prompter.records.size(), boxes.size());
        for (int i = 0; i < boxes.size(); ++i) {
            QCOMPARE(r.prompter.records.at(i).caption, QStringLiteral("open file not found"));
            // The text begins with the path of the fixture folder, which differs between runs, so
            // just its end is compared.
            QVERIFY2(r.prompter.records.at(i).text.endsWith(boxes.at(i)), qPrintable(r.prompter.records.at(i).text));
        }
        // Names, dates and boxes are filled all the same.
        QVERIFY(!r.record().value("CODEFILE").isEmpty());
        QCOMPARE(r.record().value("DATE"), today());
        QCOMPARE(r.sheet->blockDraws(), 1);
    }

    // A sum past FFFF wraps and keeps four digits; a small one is zero-padded.
    void sumsKeepFourDigits()
    {
        Run r(QStringLiteral("kp04cpu"));
        writeChipTrees(r.install, r.chip(firstMarked(11)));
        QVERIFY(r.open());
        // 8 x F000 + 8 x 1000 wraps to 0; the mask bytes add 0xAB.
        r.writeFiles("\r\n" + wordRow(0, eight(QStringLiteral("F000"))) + wordRow(8, eight(QStringLiteral("1000"))),
            "AB00000000000000", QByteArray());
        QVERIFY(r.sheet->fill());
        QCOMPARE(r.record().value("CHECKSUM"), QStringLiteral("00AB"));
        // A one-line code file: the mask bytes alone; none at all: 0000.
        r.writeFiles(wordRow(0, eight(QStringLiteral("1234"))), "0000000000000000", QByteArray());
        QVERIFY(r.sheet->fill());
        QCOMPARE(r.record().value("CHECKSUM"), QStringLiteral("0000"));
    }

    // kz01 sums the ROM text from the line its option count gives.
    void kz01RomText_data()
    {
        QTest::addColumn<int>("options");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("checksum");
        // Rows of 16 x 02 = 0x20 each, plus 0x24 from the mask bytes.
        QTest::newRow("FFF0: one row") << 25 << 0xFFF0 << "0044";
        // 256 x 20 = 2000, plus 24, gives 2024 hex.
        QTest::newRow("F000: 256 rows") << 25 << 0xF000 << "2024";
        // 4096 x 20 = 20000 hex, which wraps to 0 and leaves the 24 of the mask bytes.
        QTest::newRow("0000: 4096 rows wrap") << 25 << 0x0000 << "0024";
        // Two rows from FFE0 give 40, and 40 + 24 = 64 hex. A fixed line number for the address,
        // such as 34 for the usual 25 options, would fail in this row.
        QTest::newRow("four options: address on line 13") << 4 << 0xFFE0 << "0064";
    }
    void kz01RomText()
    {
        QFETCH(int, options);
        QFETCH(int, start);
        QFETCH(QString, checksum);
        Run r(QStringLiteral("kz01"));
        // The same count goes into the trees and into the ROM text. If they differed, the sheet
        // would look for the start address on the wrong line.
        writeChipTrees(r.install, r.chip(firstMarked(options)));
        // The .obj files are written empty, so the sum can come from the ROM text and the mask
        // bytes alone.
        r.writeFiles(QByteArray(), "0102030405060708", QByteArray());
        r.install.write(QStringLiteral("work/R-0042.rom"), romText(options, start));
        QVERIFY(r.open());
        QVERIFY(r.sheet->fill());
        QVERIFY2(r.prompter.records.isEmpty(), qPrintable(r.boxTexts().join(QLatin1Char('\n'))));
        QCOMPARE(r.record().value("CHECKSUM"), checksum);
    }

    // The label record of the chip type: n option labels, v check values
    // and five check labels copied, everything else kept.
    void labelRecord_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("confirmid");
        QTest::addColumn<QString>("title");
        // lastOption and notCopied mark both sides of the boundary: the first must lose its stale
        // value in the fill, the second must keep it. For kj01 the boundary tested is that of the
        // check values, not of the option labels.
        QTest::addColumn<QString>("lastOption");   // the last option label the copy writes
        QTest::addColumn<QString>("notCopied");    // a label field it leaves alone
        QTest::newRow("kp05 own type, 18 labels") << "kp05" << "60" << "kp05 code release" << "OPTION18ID" << "OPTION19ID";
        QTest::newRow("kd03 kp05's copy") << "kd03" << "47" << "kd03 code release" << "OPTION18ID" << "CHECK6";
        QTest::newRow("kz01 25 labels, CHECK6 kept") << "kz01" << "7" << "kz01 code release" << "OPTION25ID" << "CHECK6";
        QTest::newRow("kj01 eight check values") << "kj01" << "21" << "kj01 code release" << "CHECK8" << "CHECK9";
        // The confirmid works as a position in the label table, held within its ends: 0 takes the
        // first record here, 5 takes the fifth below, and 500 takes the last.
        QTest::newRow("ka06 type 1 or less: the first record") << "ka06" << "0" << "ki02 code release" << "OPTION17ID"
                                                               << "OPTION18ID";
        QTest::newRow("kp13 kp03's copy, the fifth record") << "kp13" << "5" << "kn01 code release" << "OPTION17ID"
                                                            << "OPTION18ID";
        QTest::newRow("kd02c past the last record: the last") << "kd02c" << "500" << "kc93 code release" << "OPTION17ID"
                                                              << "OPTION18ID";
        QTest::newRow("kp08 own type") << "kp08" << "76" << "kp08 code release" << "OPTION17ID" << "OPTION18ID";
    }
    void labelRecord()
    {
        QFETCH(QString, id);
        QFETCH(QString, confirmid);
        QFETCH(QString, title);
        QFETCH(QString, lastOption);
        QFETCH(QString, notCopied);
        Run r(id);
        FixtureChip chip = r.chip(firstMarked(info(id).options));
        setKey(chip, QStringLiteral("confirmid"), confirmid);
        writeChipTrees(r.install, chip);
        QVERIFY(r.open());
        // What the user typed and a stale label in the chip table.
        QVERIFY(r.sheet->chipTable().first());
        // A value is changed between edit() and post(), and the record is posted before the fill
        // so that these entries are already in the table when the labels are copied over it.
        r.sheet->chipTable().edit();
        r.sheet->chipTable().setValue(QStringLiteral("CUSTOMER"), QStringLiteral("Acme Toys"));
        r.sheet->chipTable().setValue(QStringLiteral("KORVANSIG"), QStringLiteral("J. Tan"));
        // OPTION1 is what the user typed and OPTION1ID is the label beside it. The copy may write
        // the second but must leave the first.
        r.sheet->chipTable().setValue(QStringLiteral("OPTION1"), QStringLiteral("typed"));
        r.sheet->chipTable().setValue(notCopied, QStringLiteral("stale"));
        r.sheet->chipTable().setValue(lastOption, QStringLiteral("stale"));
        QVERIFY(r.sheet->chipTable().post());
        QVERIFY(r.sheet->fill());
        const auto rec = r.record();
        QCOMPARE(rec.value("TITLE"), title);
        // Written from the template (a check value there is empty).
        QVERIFY(rec.value(lastOption) != QLatin1String("stale"));
        QCOMPARE(rec.value(notCopied), QStringLiteral("stale"));
        QCOMPARE(rec.value("CUSTOMER"), QStringLiteral("Acme Toys"));
        QCOMPARE(rec.value("KORVANSIG"), QStringLiteral("J. Tan"));
        QCOMPARE(rec.value("OPTION1"), QStringLiteral("typed"));
        // The fifth and last check label, present whatever the number of check values: kj01 has
        // eight of those and still five labels.
        QCOMPARE(rec.value("CHECK5ID"), QStringLiteral("Customer approval received"));
        int records = 0;
        firstRecord(r.install.path(r.member->table), &records);
        // The fill edits the existing record. A second record would mean that it had been
        // appended, leaving the user's entries behind in the first.
        QCOMPARE(records, 1);
    }

    // Both builds of onesheetkd02 and onesheetkd02c write the first record
    // of the one table "confirmkd02.DB": each run renews the labels, names
    // and checksum, and the user's entries stay for the next.
    void theKd02SheetsShareOneTable()
    {
        // One fixture for all three programs, which is why Run is not used here: it would give
        // each of them a folder and a chip table of its own.
        TestInstall install(false);
        copyDemoTables(install, QStringLiteral("confirmkd02.DB"));
        korvan::ScriptedPrompter prompter;
        korvan::ManualClock clock;
        const struct {
            const char* program;
            int build;
            int type;
            int options;
            const char* fileload;
        } runs[] = {{"onesheetkd02", 1, 41, 17, "first.asm"}, {"onesheetkd02c", 1, 57, 12, "third.asm"},
            {"onesheetkd02", 2, 34, 11, "second.asm"}};
        QString typed;
        for (const auto& run : runs) {
            // All three use the chip name kd02, also the program kd02c, and differ in type and
            // option count. The type then decides the title expected below.
            FixtureChip chip = singleChip(QStringLiteral("kd02"), run.type, firstMarked(run.options));
            // A different source file per run makes the renewal visible: CODEFILE must turn from
            // "first.obj" to "third.obj" to "second.obj", with folder dropped and extension
            // changed.
            setKey(chip, QStringLiteral("fileload"), kHome + QStringLiteral("src\\") + QString::fromLatin1(run.fileload));
            writeChipTrees(install, chip);
            // Program and sheet are built anew in each round and destroyed at its end, so whatever
            // carries over to the next one has gone through the table.
            SheetProgram program(prompter, clock, singlechip::tablesFolder(), QString::fromLatin1(run.program));
            const Member* member = findMember(QString::fromLatin1(run.program), run.build);
            QVERIFY(member);
            QCOMPARE(member->table, QStringLiteral("confirmkd02.DB"));
            ConfirmSheet sheet(*member, program);
            QVERIFY(sheet.openTables(nullptr));
            QVERIFY(sheet.fill());
            // Checked after the fill, so the entry of the previous program has survived both the
            // opening and the label copy. The first round has no predecessor and skips this.
            if (!typed.isEmpty())
                QCOMPARE(sheet.chipTable().value(QStringLiteral("CUSTOMER")), typed);
            typed = QStringLiteral("customer of ") + QString::fromLatin1(run.program);
            sheet.chipTable().edit();
            sheet.chipTable().setValue(QStringLiteral("CUSTOMER"), typed);
            // Posts the entry before the file is read back, and thereby leaves it in the table for
            // the next round.
            QVERIFY(sheet.editAndPost());
            int records = 0;
            const auto rec = firstRecord(install.path(QStringLiteral("confirmkd02.DB")), &records);
            QCOMPARE(records, 1);
            QCOMPARE(rec.value("CODEFILE"), QString::fromLatin1(run.fileload).replace(QStringLiteral(".asm"), QStringLiteral(".obj")));
            QCOMPARE(rec.value("TITLE"), QStringLiteral("kc%1 code release").arg(run.type));
            QCOMPARE(rec.value("CUSTOMER"), typed);
        }
    }

    // kz01's Button1 copies the labels again; its file rows post.
    void kz01LabelCopyAgain()
    {
        Run r(QStringLiteral("kz01"));
        writeChipTrees(r.install, r.chip(firstMarked(25)));
        QVERIFY(r.open());
        QVERIFY(r.sheet->fill());
        // The two handler flags mark what sets kz01's form apart; the label copy is then called
        // directly instead of through the button.
        QVERIFY(r.member->handlers.button1RunsLabelCopy);
        QVERIFY(r.member->handlers.fileGridsPost);
        QVERIFY(r.sheet->labelCopy());
        // The copy brings back the label record's placeholders over the names.
        QCOMPARE(r.record().value("CODEFILE"), QStringLiteral("(code file)"));
        QCOMPARE(r.record().value("TITLE"), QStringLiteral("kz01 code release"));
    }
};

// Both classes are declared with Q_OBJECT in a source file and not in a header, so the moc output
// has to be included after them; without it their meta-object code would be undefined at link
// time.
KORVAN_TEST_MAIN(SecondGroupRowsTest, SecondGroupFillTest)
#include "test_sheets_onesheet2members.moc"
