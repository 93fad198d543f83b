// The members of the single-chip sheet programs, headless: each row run by
// the family's fill over fixture trees: which boxes the marked choices
// check, which files are summed with which adder, the names and the label
// record; and the hidden selection form's two commands.
#include "sheets/family/confirmsheet.h"
#include "sheets/family/members.h"
#include "sheets/family/sheetprogram.h"
#include "sheets/singlechip/singlesheetshell.h"

#include "shared/installfolder.h"
#include "support/manualclock.h"
#include "support/scriptedprompter.h"

#include "onesheetfixture.h"
#include "support/testmain.h"

#include <QFile>
#include <QLocale>

using namespace sheets;
using namespace sheets::test;
using korvan::test::TestInstall;

// Lets a QList<Opt> pass through the QVariant cells of a test table: boxes_data() adds such a
// column and boxes() fetches it. The macro specialises a Qt template, so it stands outside the
// namespaces and names the type in full.
Q_DECLARE_METATYPE(QList<sheets::test::Opt>)

namespace {

// Run hands this day to the program and today() formats it for the expected values, so the date
// checks don't depend on when the test is run.
const QDate kToday(2024, 11, 5);

// Types and tables of the programs under test.
struct ProgramInfo {
    // In lower case. It is appended to "onesheet" to find the member, and Run::chipFile()
    // upper-cases it for the chip's folder.
    const char* code;
    // The chip type that boxes() and checksums() write into the fixture chip.
    int type;
    const char* table;
    // checksums() also uses it to place the start line of the ROM text.
    int options;   // as the demo chip has them
};
// The table names don't follow one pattern: kf04's has no "a" after "confirm", the others do. Copy
// them as they are instead of building them from the code.
const ProgramInfo kPrograms[] = {
    {"kf04", 25, "confirmkf04.DB", 21}, {"kf02", 8, "confirmakf02.DB", 17}, {"kd04", 43, "confirmakd04.DB", 4},
    {"kx03", 14, "confirmakx03.DB", 9}, {"ki07", 24, "confirmaki07.DB", 10}, {"ki06", 23, "confirmaki06.DB", 10},
    {"kd01", 35, "confirmakd01.DB", 4},
};

// Looks a program up by its code and returns a reference into the static table. An unknown code is
// a mistake in the test itself, so qFatal ends the process, which is why no return follows the
// loop.
const ProgramInfo& info(const QString& code)
{
    for (const ProgramInfo& p : kPrograms)
        if (code == QLatin1String(p.code))
            return p;
    qFatal("no program %s", qPrintable(code));
}

// One program under test with its own fixture install, prompter and clock. The order of the
// members matters: they are built from top to bottom, so install exists before the tables folder
// is asked for, and prompter and clock before the program that is given them. The sheet comes last
// and is destroyed first, while the member and the program it was made from still exist.
struct Run {
    TestInstall install;
    korvan::ScriptedPrompter prompter;
    korvan::ManualClock clock;
    QString code;
    // Null when the member table has no entry for the code; open() turns that into a failure.
    const Member* member;
    SheetProgram program;
    std::unique_ptr<ConfirmSheet> sheet;

    explicit Run(const QString& c)
        : code(c)
        , member(findMember(QStringLiteral("onesheet") + c))
        , program(prompter, clock, singlechip::tablesFolder(), QStringLiteral("onesheet") + c)
    {
        // Must be set before a fill, since DATE and BOTTOMDATE are compared with today(), which is
        // made from the same day.
        program.setToday([] { return kToday; });
    }
    // Creates the sheet and opens its tables. Until it has returned true, sheet is null or has no
    // open tables, so each test wraps the call in QVERIFY before it fills. The error text goes to
    // the log, as the caller sees just false.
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
    // Path relative to the install, for install.write() and install.path(). Only the folder is
    // upper-cased: for kf04, "kf04mask.hex" gives CHIPS/KF04/kf04mask.hex.
    QString chipFile(const QString& name) const { return QStringLiteral("CHIPS/") + code.toUpper() + QLatin1Char('/') + name; }
    // Reads the first record from the table file at each call instead of asking the sheet, so the
    // tests see what a fill has stored. A result kept from before a fill is not refreshed.
    QHash<QString, QString> record() const { return firstRecord(install.path(QString::fromLatin1(info(code).table))); }
    // Joins caption and text with a bar, so one QCOMPARE on the list checks the number of boxes
    // shown, their order and both strings.
    QStringList boxTexts() const
    {
        QStringList t;
        for (const auto& r : prompter.records)
            t << r.caption + QLatin1Char('|') + r.text;
        return t;
    }
};

QString today()
{
    // Uses the system locale, so the expected text changes with the machine's settings. A literal
    // date here would fail under another locale.
    return QLocale::system().toString(kToday, QLocale::ShortFormat);
}

} // namespace

// Checks the member table itself, then the rules that turn marked choices into checked boxes.
// rows() needs no chip, while the box tests write chip trees and run a whole fill.
class MemberRowsTest : public QObject {
    Q_OBJECT
private slots:
    // The rows as the member table holds them.
    void rows_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("fields");
        QTest::addColumn<QString>("labelCopy");
        QTest::addColumn<int>("boxes");
        QTest::addColumn<QStringList>("keys");
        // The key names shared by the programs that take their code file from fileload. rows()
        // checks that each is present, so a further key in a member would not fail the row.
        const QStringList fileload = {"fileload", "filepath", "romname", "confirmid", "emulatorpath", "mask"};
        QTest::newRow("kf04") << "kf04" << "confirm kf04" << 89 << "copyconfirmtotalsinglekf04" << 56 << fileload;
        QTest::newRow("kf02") << "kf02" << "confirm kf02" << 81 << "copyconfirmtotalsinglekf02" << 38
                              << QStringList{"confirmletterbody", "confirmletteroption", "romname", "confirmid",
                                     "emulatorpath", "mask"};
        // kd04 is expected to carry the caption "confirm kd01" and the same label copy as kd01, so
        // neither can serve to tell the two members apart.
        QTest::newRow("kd04") << "kd04" << "confirm kd01" << 97 << "copyconfirmtotalsinglekp01ice" << 22
                              << QStringList{"fileload", "filepath", "romname", "confirmid", "emulatorpath",
                                     "maskhiddenon", "hiddenfilename"};
        QTest::newRow("kx03") << "kx03" << "confirm kx03" << 79 << "copyconfirmtotalkx03" << 18 << fileload;
        QTest::newRow("ki07") << "ki07" << "confirm ki07" << 79 << "copyconfirmtotalsingleki07" << 21 << fileload;
        QTest::newRow("ki06") << "ki06" << "confirm ki06" << 79 << "copyconfirmtotalsingleki07" << 20 << fileload;
        QTest::newRow("kd01") << "kd01" << "confirm kd01" << 97 << "copyconfirmtotalsinglekp01ice" << 16
                              << QStringList{"confirmletterbody", "confirmletteroption", "romname", "confirmid",
                                     "emulatorpath", "mask"};
    }
    void rows()
    {
        QFETCH(QString, code);
        QFETCH(QString, caption);
        QFETCH(int, fields);
        QFETCH(QString, labelCopy);
        QFETCH(int, boxes);
        QFETCH(QStringList, keys);
        const Member* m = findMember(QStringLiteral("onesheet") + code);
        QVERIFY(m);
        QCOMPARE(m->formClass, QStringLiteral("Tpconfirm") + code);
        QCOMPARE(m->objectName(), QStringLiteral("pconfirm") + code);
        QCOMPARE(m->caption, caption);
        QCOMPARE(m->table, QString::fromLatin1(info(code).table));
        QCOMPARE(m->fieldCount, fields);
        QCOMPARE(m->labelCopy, labelCopy);
        QCOMPARE(m->boxes.size(), boxes);
        QCOMPARE(m->checksumText, ChecksumText::FourDigits);
        QVERIFY(m->handlers.printPopup);
        for (const QString& k : keys)
            QVERIFY2(m->keyNames().contains(k), qPrintable(k));
        // Every box a rule sets is a box of the sheet, and every box has a rule.
        QStringList ruled;
        // allBoxes() gives the boxes a rule can set whatever the marked choice, so the two loops
        // below compare the rules with the sheet without any chip.
        for (const BoxRule& r : m->rules)
            ruled += r.allBoxes();
        for (const QString& b : ruled)
            QVERIFY2(m->boxNames().contains(b), qPrintable(b));
        for (const QString& b : m->boxNames())
            QVERIFY2(ruled.contains(b), qPrintable(b));
        const QStringList names = m->boxNames();
        // A set drops duplicates, so its size equals the expected count only if no box name occurs
        // twice.
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), boxes);
        // Every field the form shows is one of its table's.
        Run r(code);
        QVERIFY(r.open());
    }

    // Boxes from marked choices: the edge cases of every member's rules.
    void boxes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QList<Opt>>("options");
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<QStringList>("cleared");

        // An Opt holds the number of choices and the marked ones counted from 1: {4, {1, 3}} is
        // four choices with the first and third marked. The list itself is indexed from 0, so
        // o[19] is option 20.
        QList<Opt> o = firstMarked(21);
        QTest::newRow("kf04 first choices: VDD/2, C type, 1/4 bias, first com and segment box")
            << "kf04" << o
            << QStringList{"vbvddbox", "highinternalbox", "highrcbox", "rfone00box", "pg2withbox", "lvrc00box",
                   "lcd00box", "lcdcbox", "lcd4box", "lcd3combox", "seg000box"}
            << QStringList{"vbvrefbox", "highexternalbox", "rfone10box", "rfone11box", "pg2nobox", "lvrc11box",
                   "lcd11box", "lcdrbox", "lcd3box", "lcd6combox", "lcd8combox", "seg110box"};
        o = firstMarked(21);
        o[0] = {2, {2}};
        o[5] = {3, {3}};
        o[15] = {4, {4}};
        // No choice is marked here, and still the last box of the group is expected, just as when
        // the fourth is marked: it is what remains once the earlier choices have failed.
        o[16] = {4, {}};
        o[19] = {7, {7}};
        // The lowest mark wins. The box names count in binary from 000, so the third choice is
        // seg010box and the fifth seg100box; the row expects the first of these and not the
        // second.
        o[20] = {7, {3, 5}};
        QTest::newRow("kf04 last boxes: third and fourth choices never tested, com past the sixth")
            << "kf04" << o << QStringList{"vbvrefbox", "rfone11box", "lvrc11box", "lcd11box", "seg010box"}
            << QStringList{"vbvddbox", "rfone00box", "rfone10box", "lvrc00box", "lcd00box", "lcd3combox", "lcd6combox",
                   "lcd8combox", "seg000box", "seg100box"};
        // With the two options missing their rules must not touch the boxes. The row shows it by
        // expecting lcd6combox and lcd8combox checked together and seg000box clear, unlike the
        // first row, where the first choices were marked.
        o = firstMarked(19);
        QTest::newRow("kf04 with 19 options keeps options 20 and 21 as designed")
            << "kf04" << o << QStringList{"lcd6combox", "lcd8combox", "lcd4box"}
            << QStringList{"lcd3combox", "lcd7combox", "seg000box", "seg110box"};

        o = firstMarked(17);
        QTest::newRow("kf02 first choices")
            << "kf02" << o
            << QStringList{"rc32kbox", "rt1box", "seg12box", "seg27box", "seg11seg10box", "common3box", "ctypebox",
                   "rc32koscbox", "nobuzzerbox", "builtinrcbox", "rcselectbox"}
            << QStringList{"rtcbox", "pb0box", "pb1box", "pc3box", "el2el1box", "common4box", "rtypebox", "rc64kbox",
                   "rc256kbox", "buzzer2kbox", "externalrcbox", "crystalselectbox"};
        o = firstMarked(17);
        o[0] = {2, {2}};
        o[13] = {4, {2}};
        // The first and third choices are both marked, and nobuzzerbox, the box of the first, is
        // expected while buzzer4kbox stays clear.
        o[14] = {4, {1, 3}};
        o[16] = {2, {}};
        QTest::newRow("kf02 RTC, 64khz alone, no buzzer over 4khz, crystal")
            << "kf02" << o << QStringList{"rtcbox", "rc64kbox", "nobuzzerbox", "crystalselectbox"}
            << QStringList{"rc32kbox", "rc32koscbox", "rc128kbox", "rc256kbox", "buzzer4kbox", "rcselectbox"};
        // Option 17 is absent, so rcselectbox and crystalselectbox both stay checked as designed.
        // With the option present, the two rows above expect exactly one of them.
        o = firstMarked(16);
        o[13] = {4, {4}};
        o[14] = {4, {}};
        QTest::newRow("kf02 fourth choice or none checks the last box; a missing option keeps its design")
            << "kf02" << o << QStringList{"rc256kbox", "buzzer5point3kbox", "rcselectbox", "crystalselectbox"}
            << QStringList{"rc32koscbox", "rc64kbox", "nobuzzerbox"};

        // In the third option choices 2 and 5 are marked. They stand for tp01box and tp04box, and
        // the lower one is expected to win.
        o = {{8, {3}}, {4, {2, 3}}, {8, {2, 5}}, {2, {2}}};
        QTest::newRow("kd04 tp0-2 alone, falling edge, first of two marks, 3 V")
            << "kd04" << o << QStringList{"tp2ybox", "fallingbox", "tp01box", "v3box"}
            << QStringList{"tp0ybox", "tp1ybox", "tp3ybox", "tp7ybox", "risingbox", "dualbox", "lowbox", "tp04box",
                   "v5box"};
        // A group without a last-box fallback behaves differently from kf02's: the third option
        // has no mark, and neither tp0box nor tp07box is checked. The fourth option is missing, so
        // v5box keeps its design.
        o = {{9, {9}}, {4, {4}}, {8, {}}};
        QTest::newRow("kd04 ninth choice clears all, fourth choice is dual, three options keep 5 V")
            << "kd04" << o << QStringList{"dualbox", "v5box"}
            << QStringList{"tp0ybox", "tp7ybox", "lowbox", "tp0box", "tp07box", "v3box"};

        // The edge option has no mark and gives dualbox, the same box its fourth choice gives in
        // the kd04 row above.
        o = {{2, {1}}, {4, {}}, {8, {8}}, {2, {1}}};
        QTest::newRow("kd01 enable, dual edge, tp0-7, 5 V")
            << "kd01" << o << QStringList{"pfdbenablebox", "dualbox", "tp07box", "v5box"}
            << QStringList{"pfdbdisablebox", "lowbox", "tp0box", "v3box"};
        o = {{2, {2}}};
        QTest::newRow("kd01 disable; the other rows keep their design")
            << "kd01" << o << QStringList{"pfdbdisablebox", "dualbox", "v5box"} << QStringList{"pfdbenablebox", "v3box"};

        // The order of the choices differs between pins: the first choice is NMOS for PB0 but CMOS
        // for PB2 and PB7, which keep their first marks here. A rule copied from one pin to
        // another would swap the boxes.
        o = firstMarked(10);
        o[0] = {3, {1, 2}};
        o[1] = {2, {2}};
        o[8] = {2, {2}};
        o[9] = {2, {1}};
        QTest::newRow("ki07 PB0 NMOS over CMOS, PB1 NMOS, System, resonator")
            << "ki07" << o << QStringList{"pb0nmosbox", "pb1nmosbox", "pb2cmosbox", "pb7cmosbox", "fsysbox", "resonatorbox"}
            << QStringList{"pb0cmosbox", "dacbox", "pb1cmosbox", "pb2nmosbox", "pb7nmosbox", "fsysby2box", "rcbox"};
        // One option only, so the boxes of the other pins and of the clock show the form's design:
        // pb1nmosbox and fsysby2box checked.
        o = {{3, {2}}};
        QTest::newRow("ki07 PB0 CMOS") << "ki07" << o << QStringList{"pb0cmosbox", "pb1nmosbox", "fsysby2box"}
                                       << QStringList{"pb0nmosbox", "dacbox", "pb1cmosbox"};
        o = {{3, {3}}};
        QTest::newRow("ki07 third choice is DAC") << "ki07" << o << QStringList{"dacbox"}
                                                  << QStringList{"pb0nmosbox", "pb0cmosbox"};
        // ki06 has the PB0 boxes in another order than ki07: its first choice is DAC, which is
        // ki07's third.
        o = firstMarked(10);
        QTest::newRow("ki06 DAC on the first choice") << "ki06" << o << QStringList{"dacbox", "pb1cmosbox", "fsysby2box"}
                                                      << QStringList{"pb0nmosbox", "pb1nmosbox", "fsysbox"};
        o = {{2, {2}}};
        QTest::newRow("ki06 PB0 NMOS otherwise") << "ki06" << o << QStringList{"pb0nmosbox"} << QStringList{"dacbox"};
    }
    void boxes()
    {
        QFETCH(QString, code);
        QFETCH(QList<Opt>, options);
        QFETCH(QStringList, checked);
        QFETCH(QStringList, cleared);
        // A new Run for each row gives new tables and a new sheet. Rows that expect a box to keep
        // its design rely on no earlier fill having set it.
        Run r(code);
        writeChipTrees(r.install, singleChip(code, info(code).type, options));
        QVERIFY(r.open());
        QVERIFY(r.sheet->fill());
        for (const QString& b : checked)
            QVERIFY2(r.sheet->box(b), qPrintable(b + QStringLiteral(" should be checked")));
        // A box in neither list is not checked, so a row that adds a case should name the
        // neighbouring boxes that must stay clear too.
        for (const QString& b : cleared)
            QVERIFY2(!r.sheet->box(b), qPrintable(b + QStringLiteral(" should be clear")));
    }

    void kx03BoxesFollowTheFixedPlace()
    {
        // The selected chip marks every second choice; the chip at group 7,
        // place 2 every first: the boxes follow the latter, the keys the former.
        Run r(QStringLiteral("kx03"));
        // Nine options of two choices each, the second marked. The list passed separately to
        // writeChipTrees() is for the chip at the fixed place, so the two chips disagree on every
        // option.
        QList<Opt> second(9, Opt{2, {2}});
        writeChipTrees(r.install, singleChip(QStringLiteral("kx03"), 14, second), firstMarked(9));
        QVERIFY(r.open());
        QVERIFY(r.sheet->fill());
        for (const char* b : {"enablekeyscanbox", "seg41box", "seg44box", "seg4845box", "common8box", "rtcenable"})
            QVERIFY2(r.sheet->box(QString::fromLatin1(b)), b);
        for (const char* b : {"disablekeyscanbox", "pc0box", "pblowbox", "common9box", "rtcdisable"})
            QVERIFY2(!r.sheet->box(QString::fromLatin1(b)), b);
        // The chip type and the code file come from the selected chip, which shows that only the
        // boxes are taken from the fixed place.
        QCOMPARE(r.program.state.chiptype, 14);
        QCOMPARE(r.record().value("CODEFILE"), QStringLiteral("prog.obj"));
    }
};

// Runs whole fills and reads the stored record back: first the sums and names for every program,
// then missing files, the add file switch, the label record and how keys are matched.
class MemberFillTest : public QObject {
    Q_OBJECT
private slots:
    // Each member's names, code file, checksum kind and adder.
    void checksums_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("codeFile");
        QTest::addColumn<QString>("maskFile");
        QTest::addColumn<QString>("checksum");
        // objwords: 8 x 0011 on line 1 (line 0 never counts) = 0x88; the
        // mask record 01..08 adds 36 (0x24).
        QTest::newRow("kf04: fileload names, filepath code file, mask bytes") << "kf04" << "prog.obj" << "prog.opt"
                                                                             << "00AC";
        // The checksum equals kf04's because both code files get the same words. CODEFILE and
        // MASKFILE tell which file was used.
        QTest::newRow("kf02: confirmletterbody is the code file") << "kf02" << "body.obj" << "body.opt" << "00AC";
        QTest::newRow("kd01: as kf02") << "kd01" << "body.obj" << "body.opt" << "00AC";
        // kd04: no mask bytes; the add file's lines 1 to 6 of eight 0001 add 48.
        QTest::newRow("kd04: mask add file instead of the mask bytes") << "kd04" << "prog.obj" << "prog.opt" << "00B8";
        // hexbytes: data bytes 10 + 20 + 30 = 60; no count, address, type or
        // record checksum; the end record adds nothing.
        QTest::newRow("kx03: Intel HEX data bytes") << "kx03" << "prog.obj" << "prog.opt" << "0060";
        // The sum is shown in hexadecimal, so 0060 is not the decimal 60 of the data bytes. Those
        // are 0A + 14 + 1E = 3C, and the mask bytes add 24, giving 60. The same holds for kx03.
        QTest::newRow("ki06: Intel HEX data bytes") << "ki06" << "prog.obj" << "prog.opt" << "0060";
        // romdump from FFF0: exactly one row of 16 x 02 = 0x20.
        QTest::newRow("ki07: the ROM text from its start address") << "ki07" << "prog.obj" << "prog.opt" << "0044";
    }
    void checksums()
    {
        QFETCH(QString, code);
        QFETCH(QString, codeFile);
        QFETCH(QString, maskFile);
        QFETCH(QString, checksum);
        Run r(code);
        FixtureChip chip = singleChip(code, info(code).type, firstMarked(info(code).options));
        // Turns the add file on. Its 48 is 0x30, so the sum is 88 + 30 = B8, with no 24 from the
        // mask option file although that file exists.
        if (code == QLatin1String("kd04"))
            setKey(chip, QStringLiteral("maskhiddenon"), QStringLiteral("true"));
        writeChipTrees(r.install, chip, firstMarked(9));

        const QByteArray words = wordRow(0, eight("FFFF")) + wordRow(8, eight("0011")) + "\r\n";   // line 0 is not summed
        r.install.write(QStringLiteral("work/prog.obj"), words);
        r.install.write(QStringLiteral("work/body.obj"), words);
        // Replaces the word file for the two programs that read Intel HEX. The third record has a
        // count of 0 and the last is the end record, so neither brings data.
        if (code == QLatin1String("kx03") || code == QLatin1String("ki06"))
            r.install.write(QStringLiteral("work/prog.obj"),
                ":020000000A14E0\r\n:010010001EB1\r\n:0000000000\r\n:00000001FF\r\n");
        QByteArray rom;
        // The header grows with the number of options. For ki07 that is 10 + 9 = 19 lines, which
        // puts the START line at index 19, counted from 0.
        for (int i = 0; i < info(code).options + 9; ++i)
            rom += "HEADER\r\n";
        // The row at FFF0 holds the 16 bytes up to FFFF. They sum to 0x20, and the mask bytes
        // bring ki07 to 0x44.
        rom += "START AT FFF0\r\nCODE\r\nADDR\r\nFFF0  02 02 02 02 02 02 02 02 02 02 02 02 02 02 02 02 \r\nROM END\r\n";
        r.install.write(QStringLiteral("work/R-0042.rom"), rom);
        r.install.write(r.chipFile(code + QStringLiteral("mask.hex")), maskOptionFile("0102030405060708"));
        QByteArray add = wordRow(0, eight("FFFF"));
        for (int i = 0; i < 6; ++i)
            add += wordRow(8 * (i + 1), eight("0001"));
        // If it were counted, this line would add 8 x 1000 = 8000, so reading one line too many
        // shows at once in the checksum.
        add += wordRow(56, eight("1000"));   // line 7: not added
        r.install.write(r.chipFile(code + QStringLiteral("add.txt")), add);

        if (code == QLatin1String("ki07"))   // it sums the ROM text alone
            QFile::remove(r.install.path(QStringLiteral("work/prog.obj")));

        QVERIFY(r.open());
        QVERIFY(r.sheet->fill());
        // No box may appear, so each file the fill asked for was found. On failure the texts of
        // the boxes are printed to show which was not.
        QVERIFY2(r.prompter.records.isEmpty(), qPrintable(r.boxTexts().join(QLatin1Char('\n'))));
        const auto rec = r.record();
        QCOMPARE(rec.value("CODEFILE"), codeFile);
        QCOMPARE(rec.value("MASKFILE"), maskFile);
        QCOMPARE(rec.value("CODENO"), QStringLiteral("R-0042.rom"));
        QCOMPARE(rec.value("DATE"), today());
        QCOMPARE(rec.value("BOTTOMDATE"), today());
        QCOMPARE(rec.value("CHECKSUM"), checksum);
        QCOMPARE(rec.value("NUMBER"), QStringLiteral("0001"));   // not a label: kept
    }

    // Four fills of one open sheet, with files changed between them. The steps build on each
    // other: each keeps the files left by the one before, so they can't be reordered.
    void kf04MissingFilesAndWrap()
    {
        Run r(QStringLiteral("kf04"));
        writeChipTrees(r.install, singleChip(QStringLiteral("kf04"), 25, firstMarked(21)));
        QVERIFY(r.open());

        // A one-line code file: the mask bytes alone.
        r.install.write(QStringLiteral("work/prog.obj"), wordRow(0, eight("1234")));
        r.install.write(r.chipFile(QStringLiteral("kf04mask.hex")), maskOptionFile("0102030405060708"));
        QVERIFY(r.sheet->fill());
        QCOMPARE(r.record().value("CHECKSUM"), QStringLiteral("0024"));

        // A sum past FFFF keeps four digits: 8 x F000 + 0x24 wraps to 8024.
        r.install.write(QStringLiteral("work/prog.obj"), "\r\n" + wordRow(0, eight("F000")));
        QVERIFY(r.sheet->fill());
        QCOMPARE(r.record().value("CHECKSUM"), QStringLiteral("8024"));

        // No mask option file: its box, an 8 ms pause, the code sum alone.
        QFile::remove(r.install.path(r.chipFile(QStringLiteral("kf04mask.hex"))));
        const qint64 before = r.clock.nowMs();
        QVERIFY(r.sheet->fill());
        // The manual clock makes the elapsed time exact: 8 ms belong to the box, the other 50 pass
        // elsewhere in the same fill.
        QCOMPARE(r.clock.nowMs() - before, 50 + 8);
        QCOMPARE(r.boxTexts(), QStringList{QStringLiteral("open file not found|") + korvan::localPath(kHome +
                                   QStringLiteral("CHIPS\\KF04\\\\kf04mask.hex")) + QStringLiteral("\n file not found.\n please confirm.\n")});
        // The sum without the mask bytes is 78000, again cut to four digits.
        QCOMPARE(r.record().value("CHECKSUM"), QStringLiteral("8000"));

        // No code file: "XXXX", and the mask option file is not even looked for.
        QFile::remove(r.install.path(QStringLiteral("work/prog.obj")));
        // The box of the previous fill is still recorded; without this the comparison below would
        // find two.
        r.prompter.clear();
        QVERIFY(r.sheet->fill());
        QCOMPARE(r.boxTexts(), QStringList{QStringLiteral("open file not found|") + korvan::localPath(kHome +
                                   QStringLiteral("work\\prog.obj")) + QStringLiteral("\n file not found.\n please confirm.\n")});
        QCOMPARE(r.record().value("CHECKSUM"), QStringLiteral("XXXX"));
        QCOMPARE(r.record().value("CODEFILE"), QStringLiteral("prog.obj"));
        // One draw for each of the four fills, including those where a file was missing.
        QCOMPARE(r.sheet->blockDraws(), 4);
    }

    void kd04MaskAddFileSwitch()
    {
        Run r(QStringLiteral("kd04"));
        FixtureChip chip = singleChip(QStringLiteral("kd04"), 43, firstMarked(4));
        r.install.write(QStringLiteral("work/prog.obj"), "\r\n" + wordRow(0, eight("0002")));
        // A mask option file that would add if it were read: kd04 never reads it.
        r.install.write(r.chipFile(QStringLiteral("kd04mask.hex")), maskOptionFile("FFFFFFFFFFFFFFFF"));
        QVERIFY(r.open());

        // "True" is not "true": nothing added, no box.
        setKey(chip, QStringLiteral("maskhiddenon"), QStringLiteral("True"));
        // The trees are written again after each setKey(), which changes just the chip in memory.
        // The sheet stays open and the next fill picks up the new files.
        writeChipTrees(r.install, chip);
        QVERIFY(r.sheet->fill());
        QVERIFY(r.prompter.records.isEmpty());
        QCOMPARE(r.record().value("CHECKSUM"), QStringLiteral("0010"));

        // "true" without the add file: its own box, nothing added.
        setKey(chip, QStringLiteral("maskhiddenon"), QStringLiteral("true"));
        writeChipTrees(r.install, chip);
        QVERIFY(r.sheet->fill());
        // The prompter needs no clearing first: the fill with "True" was checked to show no box.
        QCOMPARE(r.boxTexts(), QStringList{QStringLiteral("open file not found|") + korvan::localPath(kHome +
                                   QStringLiteral("CHIPS\\KD04\\\\kd04add.txt")) + QStringLiteral("\n mask add file not found.\n please confirm.\n")});
        QCOMPARE(r.record().value("CHECKSUM"), QStringLiteral("0010"));
    }

    // The title shows which label record was chosen, and the two option columns where the copy
    // ends. An empty notCopied means the row checks no label beyond the last one.
    void labelRecordOfTheChipType_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("confirmid");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("lastOption");   // the last option label the copy writes
        QTest::addColumn<QString>("notCopied");    // the first option label it leaves alone
        QTest::newRow("kf04 own type") << "kf04" << "25" << "kf04 code release" << "OPTION21ID" << "";
        QTest::newRow("kf04 type 1 or less: the first record") << "kf04" << "0" << "ki02 code release" << "OPTION21ID"
                                                               << "";
        QTest::newRow("kf02 17 labels") << "kf02" << "8" << "kf02 code release" << "OPTION17ID" << "";
        QTest::newRow("kd04 4 labels of 25") << "kd04" << "43" << "kd04 code release" << "OPTION4ID" << "OPTION5ID";
        QTest::newRow("kx03 past the last record: the last") << "kx03" << "500" << "kc93 code release" << "OPTION10ID"
                                                             << "OPTION11ID";
        QTest::newRow("ki06 ki07's copy") << "ki06" << "23" << "ki06 code release" << "OPTION10ID" << "OPTION11ID";
    }
    void labelRecordOfTheChipType()
    {
        QFETCH(QString, code);
        QFETCH(QString, confirmid);
        QFETCH(QString, title);
        QFETCH(QString, lastOption);
        QFETCH(QString, notCopied);
        Run r(code);
        // The type given here is a placeholder, replaced on the next line by the row's confirmid,
        // which is the value the program reads.
        FixtureChip chip = singleChip(code, 0, firstMarked(info(code).options));
        setKey(chip, QStringLiteral("confirmid"), confirmid);
        writeChipTrees(r.install, chip, firstMarked(9));
        QVERIFY(r.open());
        // What the user typed and a stale label in the chip table.
        QVERIFY(r.sheet->chipTable().first());
        // The values must be posted before the fill, as the test checks how the fill treats a
        // record that already holds them.
        r.sheet->chipTable().edit();
        r.sheet->chipTable().setValue(QStringLiteral("CUSTOMER"), QStringLiteral("Acme Toys"));
        r.sheet->chipTable().setValue(QStringLiteral("KORVANSIG"), QStringLiteral("J. Tan"));
        r.sheet->chipTable().setValue(QStringLiteral("OPTION1"), QStringLiteral("typed"));
        if (!notCopied.isEmpty())
            r.sheet->chipTable().setValue(notCopied, QStringLiteral("stale"));
        QVERIFY(r.sheet->chipTable().post());
        QVERIFY(r.sheet->fill());
        const auto rec = r.record();
        QCOMPARE(rec.value("TITLE"), title);
        // Shows that the copy reached its last label. The stale value checked at the end shows
        // that it went no further.
        QVERIFY(!rec.value(lastOption).isEmpty());
        QCOMPARE(rec.value("CUSTOMER"), QStringLiteral("Acme Toys"));
        QCOMPARE(rec.value("KORVANSIG"), QStringLiteral("J. Tan"));
        // OPTION1 is a field the user types in and is kept, while OPTION1ID and its like are
        // labels written by the copy.
        QCOMPARE(rec.value("OPTION1"), QStringLiteral("typed"));
        QCOMPARE(rec.value("CHECK1ID"), QStringLiteral("Code run and verified on the ICE board"));
        if (!notCopied.isEmpty())
            QCOMPARE(rec.value(notCopied), QStringLiteral("stale"));
    }

    void keysAreExact()
    {
        // "ConfirmID" is not "confirmid"; a key given twice takes the later value.
        Run r(QStringLiteral("kf02"));
        FixtureChip chip = singleChip(QStringLiteral("kf02"), 8, firstMarked(17));
        // Renames the first pair, so the test depends on singleChip() putting confirmid there. The
        // chip type 0 checked below would show it if that changed.
        chip.keys[0].first = QStringLiteral("ConfirmID");
        chip.keys.append({QStringLiteral("confirmletterbody"), kHome + QStringLiteral("work\\later.obj")});
        writeChipTrees(r.install, chip);
        r.install.write(QStringLiteral("work/later.obj"), "\r\n" + wordRow(0, eight("00A3")) + wordRow(8, eight("0000")));
        r.install.write(r.chipFile(QStringLiteral("kf02mask.hex")), maskOptionFile("A300000000000000"));
        QVERIFY(r.open());
        QVERIFY(r.sheet->fill());
        QCOMPARE(r.program.state.chiptype, 0);
        const auto rec = r.record();
        QCOMPARE(rec.value("TITLE"), QStringLiteral("ki02 code release"));   // chip type 0: the first record
        QCOMPARE(rec.value("CODEFILE"), QStringLiteral("later.obj"));
        QCOMPARE(rec.value("CHECKSUM"), QStringLiteral("05BB"));   // 8 x A3 + A3
    }
};

// Drives the two commands through SingleSheetShell without opening a sheet; the results are read
// from the program's shared state.
class SelectionCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void viewAndPrintSetTheChipType()
    {
        Run r(QStringLiteral("kf02"));
        writeChipTrees(r.install, singleChip(QStringLiteral("kf02"), 8, firstMarked(17)));
        // The shell works on the Run's program, so what it loads shows up in r.program.state and
        // its boxes in r.prompter.
        singlechip::SingleSheetShell shell(r.program);
        QVERIFY(shell.viewAndUpdate());
        QCOMPARE(r.program.state.chiptype, 8);
        QVERIFY(r.program.state.selectedoptionnode);
        QCOMPARE(r.program.state.selectedoptionnode->childCount(), 17);

        // The print command reads the chip node of the last load again.
        korvan::writeKey(r.program.state.selectedchipnode, QStringLiteral("confirmid"), QStringLiteral("x8"));
        QVERIFY(!shell.chipTypeForPrint());
        QCOMPARE(r.prompter.records.size(), 1);
        QCOMPARE(r.prompter.records.first().text, QStringLiteral("'x8' is not a valid integer value"));
        // A failed conversion leaves the chip type of the last good load in place.
        QCOMPARE(r.program.state.chiptype, 8);
    }
};

// The test classes are listed here by name, so a new one must be added. The .moc include that
// follows is needed because the Q_OBJECT classes are defined in this source file and not in a
// header.
KORVAN_TEST_MAIN(MemberRowsTest, MemberFillTest, SelectionCommandsTest)
#include "test_sheets_onesheetmembers.moc"
