// The members of the single-chip sheet programs from km02 to kq02,
// headless: the member rows, the boxes the marked choices check, the names
// and sums of each name source and checksum kind, and the ki09 mask adder.
#include "sheets/family/confirmsheet.h"
#include "sheets/family/members.h"
#include "sheets/family/sheetfields.h"
#include "sheets/family/sheetprogram.h"
#include "sheets/singlechip/singlesheetshell.h"

#include "shared/installfolder.h"
#include "support/manualclock.h"
#include "support/scriptedprompter.h"

#include "onesheetfixture.h"
#include "support/testmain.h"

#include <QFile>
#include <QSignalSpy>

using namespace sheets;
using namespace sheets::test;
using korvan::test::TestInstall;

// Checks table-driven sheet definitions at two levels: what a member row declares, and what a
// sheet built from that row shows and writes for a chip prepared on disk. The filling tests share
// one path: a Run makes a fresh install, the test writes chip tables and work files into it,
// open() builds the sheet, and fill() ticks the boxes and writes the record the test reads back.
// Files must be in place before the step that reads them. Message boxes land in the scripted
// prompter, where tests count and compare them. The metatype declaration lets data columns hold
// option lists.
Q_DECLARE_METATYPE(QList<sheets::test::Opt>)

namespace {

// A fixed date keeps the filled records independent of the day the tests are run.
const QDate kToday(2024, 11, 5);

// One program's sheet with an install folder of its own. Members are initialised in declaration
// order, so the prompter and the clock must stay above the program built on them, and the sheet
// must stay last so that it is destroyed before the program and the member row it was built from.
struct Run {
    TestInstall install;
    korvan::ScriptedPrompter prompter;
    korvan::ManualClock clock;
    QString code;
    // Null when no member matches the program name and build. open() checks for this, but
    // chip-table access through record() does not, so tests verify it or open the sheet first.
    const Member* member;
    SheetProgram program;
    // Empty until open() succeeds in getting past the member check, so nothing may be called on
    // it, nor a signal spy attached, before then.
    std::unique_ptr<ConfirmSheet> sheet;

    // Takes the short code and adds the common prefix: "ka05" looks up the program "onesheetka05".
    // Build 1 is the default, and only kh01 is opened here with build 2.
    explicit Run(const QString& c, int build = 1)
        : code(c)
        , member(findMember(QStringLiteral("onesheet") + c, build))
        , program(prompter, clock, singlechip::tablesFolder(), QStringLiteral("onesheet") + c)
    {
        program.setToday([] { return kToday; });
    }
    // Builds a new sheet and opens its tables. Failure comes back as false, so the caller's
    // QVERIFY stops the test at its own line.
    bool open()
    {
        if (!member)
            return false;
        sheet = std::make_unique<ConfirmSheet>(*member, program);
        QString error;
        if (!sheet->openTables(&error)) {
            // The reason goes to the test log, because the bare false returned to QVERIFY would
            // not tell which table failed to open.
            qWarning("%s", qPrintable(error));
            return false;
        }
        return true;
    }
    // Path relative to the install folder, with the folder name in capitals and the file name as
    // given: code ka05 and ka05mask.hex give CHIPS/KA05/ka05mask.hex. Direct file access needs
    // install.path() around it, while install.write() takes it as it is.
    QString chipFile(const QString& name) const
    {
        return QStringLiteral("CHIPS/") + code.toUpper() + QLatin1Char('/') + name;
    }
    // Reads the table file afresh on each call, so after a second fill() it shows the new values
    // and not those of an earlier read.
    QHash<QString, QString> record() const { return firstRecord(install.path(member->table)); }
    // Joins caption and text with a bar, so that one comparison of the whole list checks the
    // number, order and wording of the message boxes.
    QStringList boxTexts() const
    {
        QStringList t;
        for (const auto& r : prompter.records)
            t << r.caption + QLatin1Char('|') + r.text;
        return t;
    }
};

// Key names a program must at least have. rows() tests that each is present and does not reject
// further keys, so these lists are lower bounds and not full key sets.
const QStringList kBodyKeys = {"confirmletterbody", "confirmletteroption", "romname", "confirmid", "emulatorpath", "mask"};
const QStringList kFileloadKeys = {"fileload", "filepath", "romname", "confirmid", "emulatorpath", "mask"};
// Has optioncad where the body list has confirmletteroption. The presence of optioncad also makes
// rows() demand that confirmletteroption is absent.
const QStringList kOptioncadKeys = {"confirmletterbody", "optioncad", "romname", "confirmid", "emulatorpath", "mask"};

} // namespace

// Checks the static member rows without opening a sheet or touching the disk. The expected values
// are written out as literals because table, caption and form class often do not follow from the
// program name, as with onesheetkh01 and its confirmaka02.DB.
class GroupRowsTest : public QObject {
    Q_OBJECT
private slots:
    // Every program's row: form class, caption, chip table and its fields,
    // label copy and counts, keys, checksum kind and box count.
    void rows_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<int>("build");
        QTest::addColumn<QString>("formClass");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("fields");
        QTest::addColumn<QString>("labelCopy");
        // Three label counts in the order options, check values, check labels. {6, 8, 7} therefore
        // means six option labels, eight check values and seven check labels.
        QTest::addColumn<QList<int>>("nvi");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<int>("checksum");   // ChecksumKind
        QTest::addColumn<int>("boxes");
        // The enum values are turned into int to match the checksum column, and rows() converts
        // the member's kind in the same way before comparing.
        const int obj = int(ChecksumKind::ObjWords), rom = int(ChecksumKind::RomDump);
        // Builds one data row from plain literals. The tag gets " build 2" for the second build,
        // because the two kh01 rows would otherwise carry the same tag and could not be told apart
        // in a failure report.
        auto row = [&](const char* program, int build, const char* formClass, const char* caption, const char* table,
                       int fields, const char* copy, QList<int> nvi, const QStringList& keys, int sum, int boxes) {
            QTest::newRow(QByteArray(program).append(build == 2 ? " build 2" : "").constData())
                << QString::fromLatin1(program) << build << QString::fromLatin1(formClass) << QString::fromLatin1(caption)
                << QString::fromLatin1(table) << fields << QString::fromLatin1(copy) << nvi << keys << sum << boxes;
        };
        // The third group, second part.
        row("onesheetkh01", 1, "Tpconfirmka02", "confirm ka02", "confirmaka02.DB", 97, "copyconfirmtotalsingleka02",
            {6, 8, 7}, kBodyKeys, obj, 10);
        // Differs from build 1 only in its keys: the code file comes by way of fileload and
        // filepath, while form, table, labels and boxes are the same.
        row("onesheetkh01", 2, "Tpconfirmka02", "confirm ka02", "confirmaka02.DB", 97, "copyconfirmtotalsingleka02",
            {6, 8, 7}, kFileloadKeys, obj, 10);
        row("onesheetkw02", 1, "Tpconfirmkw02icenew", "confirm kw02", "confirmakw02.DB", 97, "copyconfirmtotalsinglekw02",
            {5, 8, 5}, kBodyKeys, obj, 12);
        row("onesheetka01", 1, "Tpconfirmka01", "confirm ka03", "confirmaka01.DB", 97, "copyconfirmtotalsingleka01",
            {6, 8, 5}, kBodyKeys, obj, 14);
        row("onesheetka01d", 1, "Tpconfirmka01d", "confirm ka01d", "confirmaka01d.DB", 97, "copyconfirmtotalsingleka01",
            {6, 8, 5}, kBodyKeys, obj, 14);
        row("onesheetka04", 1, "Tpconfirmka04", "confirm ka04", "confirmaka04.DB", 97, "copyconfirmtotalsingleka04",
            {6, 8, 5}, kFileloadKeys, obj, 14);
        row("onesheetka03", 1, "Tpconfirmka03", "confirm ka03", "confirmaka03.DB", 97, "copyconfirmtotalsingleka03",
            {4, 8, 5}, kBodyKeys, obj, 12);
        row("onesheetkx01", 1, "Tpconfirmkx01", "confirm kx01", "confirmakx01.DB", 97, "copyconfirmtotalkx01", {4, 8, 5},
            kFileloadKeys, obj, 4);
        row("onesheetkw01", 1, "Tpconfirmkw01", "confirm kw01", "confirmakw01.DB", 97, "copyconfirmtotalkw01", {4, 8, 5},
            kBodyKeys, obj, 8);
        row("onesheetka05", 1, "Tpconfirmka05", "confirm ka05", "confirmaka05.DB", 97, "copyconfirmtotalkw02icenew",
            {4, 8, 5}, kBodyKeys, obj, 10);
        row("onesheetkx02", 1, "Tpconfirmkx02", "confirm kx02", "confirmakx02.DB", 97, "copyconfirmtotalkx02", {4, 8, 5},
            kBodyKeys, obj, 4);
        row("onesheetki01v", 1, "Tpconfirmki01", "confirm ki01(for ku01b verification only)", "confirmaki01v.DB", 97,
            "copyconfirmtotalsingleki01v", {3, 8, 5}, kOptioncadKeys, obj, 6);
        row("onesheetki01w", 1, "Tpconfirmki01", "confirm ki01(for ku01c verification only)", "confirmaki01w.DB", 97,
            "copyconfirmtotalsingleki01v", {3, 8, 5}, kOptioncadKeys, obj, 6);
        // Shares its form class and label copy with ki01v and ki01w, but has its own caption and
        // table, and uses confirmletteroption where those two use optioncad.
        row("onesheetki01", 1, "Tpconfirmki01", "confirm ki01", "confirmaki01.DB", 97, "copyconfirmtotalsingleki01v",
            {3, 8, 5}, kBodyKeys, obj, 6);
        row("onesheetkp04iic", 1, "Tpconfirmkp04", "confirm kp04 iic", "confirmakp04iic.DB", 97,
            "copyconfirmtotalsinglekp04iic", {1, 8, 5}, kBodyKeys, obj, 2);
        row("onesheetkp04", 1, "Tpconfirmkp04", "confirm kp04 direct", "confirmakp04.DB", 97,
            "copyconfirmtotalsinglekp04iic", {1, 8, 5}, kBodyKeys, obj, 2);
        row("onesheetkp01", 1, "Tpconfirmkp01", "confirm kp01", "confirmakp01.DB", 97, "copyconfirmtotalsinglekp04iic",
            {1, 8, 5}, kBodyKeys, obj, 2);
        row("onesheetkp04spi", 1, "Tpconfirmkp04", "confirm kp04 spi", "confirmakp04spi.DB", 97,
            "copyconfirmtotalsinglekp04iic", {1, 8, 5}, kBodyKeys, obj, 2);
        // Zero boxes is a real expectation and not a gap: the box and rule loops in rows() then
        // have nothing to visit, and ki08HasNoBoxes covers the filled sheet.
        row("onesheetki08", 1, "Tpconfirmki01b", "confirm ki08", "confirmaki01b.DB", 97, "copyconfirmtotalsingleki08",
            {2, 8, 5}, kBodyKeys, obj, 0);
        row("onesheetkq01", 1, "Tpconfirmkq01", "confirm kq01", "confirmakq01.DB", 97, "copyconfirmtotalkq01", {2, 8, 5},
            kBodyKeys, obj, 4);
        row("onesheetkq02", 1, "Tpconfirmkq02", "confirm kq02", "confirmakq02.DB", 97, "copyconfirmtotalkq02", {2, 8, 5},
            kBodyKeys, obj, 4);
        // The second group.
        row("onesheetkm02", 1, "Tpconfirmkm02", "confirm km02", "confirmakm025v.DB", 79, "copyconfirmtotalsinglekm02",
            {15, 8, 6}, kBodyKeys, obj, 25);
        row("onesheetkp06", 1, "Tpconfirmkp06", "confirm kp06", "confirmkp06.DB", 79, "copyconfirmtotalsinglekp06",
            {13, 8, 6}, kBodyKeys, obj, 30);
        row("onesheetkr07", 1, "Tpconfirmkr07", "confirm kr07", "confirmkr07.DB", 89, "copyconfirmtotalsinglekr05",
            {17, 5, 5}, kBodyKeys, obj, 22);
        row("onesheetkf03", 1, "Tpconfirmkf03", "confirm kf03", "confirmakf03.DB", 81, "copyconfirmtotalsinglekf03l",
            {17, 8, 5}, kBodyKeys, obj, 13);
        row("onesheetkf01", 1, "Tpconfirmkf01", "confirmkf01", "confirmakf01.DB", 79, "copyconfirmtotalkf01", {15, 8, 5},
            kFileloadKeys, obj, 22);
        row("onesheetkn01", 1, "Tpconfirmkn01", "confirm kn01", "confirmakn01.DB", 79, "copyconfirmtotalkn01",
            {15, 5, 5}, kBodyKeys, rom, 30);
        row("onesheetkw03", 1, "Tpconfirmkw03", "confirm km02L", "confirmkw03.DB", 79, "copyconfirmtotalsinglekp06",
            {13, 8, 6}, kFileloadKeys, obj, 18);
        row("onesheetki04f", 1, "Tpconfirmki04", "confirm ki04D", "confirmaki04F.DB", 79, "copyconfirmtotalsingleki04",
            {11, 8, 5}, kBodyKeys, rom, 22);
        row("onesheetki09", 1, "Tpconfirmki09", "confirm ki09", "confirmaki09.DB", 97, "copyconfirmtotalsingleki09",
            {4, 8, 5}, kBodyKeys, obj, 9);
        row("onesheetkr06", 1, "Tpconfirmkr06b", "confirm kr06b", "confirmkr06b.DB", 89, "copyconfirmtotalsinglekp08",
            {17, 5, 5}, kBodyKeys, obj, 0);
        // Lists its keys inline, since only these four names are required of it. The test makes no
        // statement about emulatorpath or mask for this program.
        row("onesheetki04b", 1, "Tpconfirmki04", "confirm ki04(for ku01b verification only)", "confirmaki04B.DB", 79,
            "copyconfirmtotalsingleki04c", {9, 8, 5}, {"confirmletterbody", "optioncad", "romname", "confirmid"}, rom,
            18);
        row("onesheetkp01ice", 1, "Tpconfirmkd01", "confirm tkp01ice", "confirmakd01.DB", 97,
            "copyconfirmtotalsinglekp01ice", {4, 8, 5}, kBodyKeys, obj, 16);
    }
    // Compares one member row with its literals, then checks that the row agrees with itself:
    // boxes against rules, and used fields against the chip table.
    void rows()
    {
        QFETCH(QString, program);
        QFETCH(int, build);
        QFETCH(QString, formClass);
        QFETCH(QString, caption);
        QFETCH(QString, table);
        QFETCH(int, fields);
        QFETCH(QString, labelCopy);
        QFETCH(QList<int>, nvi);
        QFETCH(QStringList, keys);
        QFETCH(int, checksum);
        QFETCH(int, boxes);
        const Member* m = findMember(program, build);
        // QVERIFY returns from the test when it fails, so the pointer can be used freely below.
        QVERIFY(m);
        QCOMPARE(m->program, program);
        QCOMPARE(m->formClass, formClass);
        // The object name is the form class with its first two letters replaced by a small p:
        // Tpconfirmka02 gives pconfirmka02.
        QCOMPARE(m->objectName(), QStringLiteral("p") + formClass.mid(2));
        QCOMPARE(m->caption, caption);
        QCOMPARE(m->table, table);
        QCOMPARE(m->fieldCount, fields);
        QCOMPARE(m->labelCopy, labelCopy);
        QCOMPARE((QList<int>{m->labels.options, m->labels.checkValues, m->labels.checkLabels}), nvi);
        QCOMPARE(int(m->checksum), checksum);
        QCOMPARE(m->checksumText, ChecksumText::FourDigits);
        QVERIFY(m->handlers.printPopup);
        for (const QString& k : keys)
            QVERIFY2(m->keyNames().contains(k), qPrintable(k));
        // optioncad stands in the place of confirmletteroption.
        if (keys.contains(QLatin1String("optioncad")))
            QVERIFY(!m->keyNames().contains(QLatin1String("confirmletteroption")));
        QCOMPARE(m->boxes.size(), boxes);
        const QStringList names = m->boxNames();
        // The set drops duplicates, so its size equals the expected count only if no box name
        // occurs twice.
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), boxes);
        // Boxes and rules are compared in both directions. A box named in a rule but missing from
        // the sheet fails the first loop, and a box that no rule ever sets fails the second.
        QStringList ruled;
        for (const BoxRule& r : m->rules)
            ruled += r.allBoxes();
        for (const QString& b : ruled)
            QVERIFY2(names.contains(b), qPrintable(b));
        for (const QString& b : names)
            QVERIFY2(ruled.contains(b), qPrintable(b));
        // Every field the sheet shows or writes is one of its chip table's.
        QStringList tableFields;
        // The field count picks the table layout, so a wrong count can also show up here as a used
        // field that the layout does not have.
        for (const FieldDef& f : chipTableFields(fields))
            tableFields.append(f.name);
        for (const QString& f : m->usedFields())
            QVERIFY2(tableFields.contains(f), qPrintable(f));
    }

    // The program list holds each program once, and its builds.
    void everyProgramHasItsMember()
    {
        for (const char* p : {"onesheetkh01", "onesheetkw02", "onesheetka01", "onesheetka01d", "onesheetka04",
                 "onesheetka03", "onesheetkx01", "onesheetkw01", "onesheetka05", "onesheetkx02", "onesheetki01v",
                 "onesheetki01w", "onesheetki01", "onesheetkp04iic", "onesheetkp04", "onesheetkp01", "onesheetkp04spi",
                 "onesheetki08", "onesheetkq01", "onesheetkq02", "onesheetkm02", "onesheetkp06", "onesheetkr05",
                 "onesheetkr07", "onesheetkr04", "onesheetkp10", "onesheetkm02l", "onesheetkm01l", "onesheetkr02",
                 "onesheetkf03l", "onesheetkf03", "onesheetka08", "onesheetkr02m", "onesheetkp07", "onesheetkf01",
                 "onesheetkr01", "onesheetkn01", "onesheetki05", "onesheetka07", "onesheetkw03", "onesheetki04",
                 "onesheetki09", "onesheetki04f", "onesheetki04d", "onesheetkr03mc", "onesheetkr08", "onesheetkr09",
                 "onesheetkp12", "onesheetkp11", "onesheetkp09", "onesheetkr11", "onesheetkr10mc", "onesheetkp11b",
                 "onesheetkr06", "onesheetki04c", "onesheetki04b", "onesheetkp01ice"}) {
            QVERIFY2(findMember(QString::fromLatin1(p)), p);
            // Counts the builds as well as finding the program, so a member entered twice by
            // mistake is caught. Only kh01 has two builds; each other program in the list has one.
            QCOMPARE(programMembers(QString::fromLatin1(p)).size(), QString::fromLatin1(p) == "onesheetkh01" ? 2 : 1);
        }
        QVERIFY(findMember(QStringLiteral("onesheetkh01"), 2));
        // A build that does not exist must give null, and must not fall back to build 1.
        QVERIFY(!findMember(QStringLiteral("onesheetkw02"), 2));
    }
};

// Runs the box rules on a filled sheet. Each row names boxes that must be checked and boxes that
// must be clear; a box in neither list is not tested by that row.
class GroupBoxesTest : public QObject {
    Q_OBJECT
private slots:
    // Boxes from marked choices. {n, {k...}}: an option of n choices with
    // choices k marked.
    void boxes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QList<Opt>>("options");
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<QStringList>("cleared");
        auto row = [](const char* name, const char* code, const QList<Opt>& o, const QStringList& on,
                       const QStringList& off) { QTest::newRow(name) << QString::fromLatin1(code) << o << on << off; };

        row("ka02 first choices: low, low, enable", "kh01", {{4, {1}}, {4, {1}}, {2, {1}}},
            {"lowlevel", "lowlevel1", "pfdboutputenable"},
            {"fallingedge", "risingedge", "dualedge", "fallingedge1", "dualedge1", "pfdboutputdisable"});
        row("ka02 third, fourth or none: rising, dual, disable", "kh01", {{4, {3}}, {4, {4}}, {2, {}}},
            {"risingedge", "dualedge1", "pfdboutputdisable"}, {"lowlevel", "dualedge", "lowlevel1", "pfdboutputenable"});
        // With choices 2 and 3 both marked the lower one wins, so fallingedge is checked and
        // risingedge is not. The chip has just one option, so the second box group keeps its
        // designed state, dualedge1.
        row("ka02 choices 2 and 3 marked: the second decides", "kh01", {{4, {2, 3}}}, {"fallingedge", "dualedge1"},
            {"risingedge", "lowlevel", "dualedge"});
        row("kw02 first choices", "kw02", firstMarked(5), {"buzzerselectbox", "voltagedisablebox", "timebasertcbox",
            "rc2kbox", "rcbox"}, {"pc1selectbox", "voltageenablebox", "timebasercbox", "rc4kbox", "buzzerpfdbox",
            "externalbox"});
        // A marked second choice and no mark at all give the same result for these pairs: only a
        // marked first choice selects the other box.
        row("kw02 choice 2 or none ticks the left box", "kw02", {{2, {2}}, {2, {}}, {2, {2}}, {4, {}}, {2, {}}},
            {"pc1selectbox", "voltageenablebox", "timebasercbox", "buzzerpfdbox", "externalbox"},
            {"buzzerselectbox", "voltagedisablebox", "timebasertcbox", "rc2kbox", "rcbox"});
        row("ka01 first choices", "ka01", firstMarked(6),
            {"externalbox", "rc2kbox", "int0rise", "int1rise", "int2rise", "int3rise"},
            {"builtinbox", "buzzerpfdbox", "int0fall", "int1fall", "int2fall", "int3fall"});
        row("ka01 none marked: internal, 4.5V, falling edges", "ka01", QList<Opt>(6, Opt{4, {}}),
            {"builtinbox", "buzzerpfdbox", "int0fall", "int3fall"}, {"externalbox", "rc6kbox", "int0rise", "int3rise"});
        // Only two options are given. Choice 3 of the second one selects rc6kbox, and int1rise
        // shows the designed state of an edge pair whose option is absent, unlike the falling
        // edges above, where the options exist but are unmarked.
        row("ka01d as ka01", "ka01d", {{2, {1}}, {4, {3}}}, {"externalbox", "rc6kbox", "int1rise"},
            {"builtinbox", "rc2kbox", "buzzerpfdbox"});
        row("ka04 first choices", "ka04", firstMarked(6),
            {"bzbenable", "pwma2enable", "lvrenenable", "rc2kbox", "internalrbox", "rcbox"},
            {"bzbdisable", "pwma2disable", "lvrendisable", "buzzerpfdbox", "externalrbox", "externalbox"});
        // An absent option and an unmarked one are different cases. Options 1 to 4 exist and are
        // evaluated, while 5 and 6 do not exist, so their rules leave externalrbox and externalbox
        // as they were.
        row("ka04 with four options keeps options 5 and 6 as designed", "ka04", {{2, {2}}, {2, {2}}, {2, {2}}, {4, {}}},
            {"bzbdisable", "lvrendisable", "buzzerpfdbox", "externalrbox", "externalbox"},
            {"bzbenable", "rc2kbox", "internalrbox", "rcbox"});
        row("ka03 oscillator by choice; fourth choice built-in", "ka03", {{4, {2}}, {4, {1, 2}}, {2, {1}}, {2, {1}}},
            {"resonatorbox", "rc2kbox", "resetbox", "lvrenenable"},
            {"builtinbox", "externalbox", "builtin2box", "rc4kbox", "inputportbox", "lvrendisable"});
        // The fourth option is absent, so lvrenenable remains from the design. The first three
        // exist without a mark and so fall to the last box of their group.
        row("ka03 none marked; no fourth option keeps enable", "ka03", {{4, {}}, {4, {}}, {2, {}}},
            {"builtin2box", "buzzerpfdbox", "inputportbox", "lvrenenable"}, {"builtinbox", "rc6kbox", "resetbox",
            "lvrendisable"});
        row("kx01 first choice is PFD; a second option changes nothing", "kx01", {{4, {1}}, {2, {1}}},
            {"buzzerpfdbox"}, {"rc2kbox", "rc4kbox", "rc6kbox"});
        // Here an unmarked option gives rc6kbox. In kx01 the PFD box belongs to the first choice,
        // so the usual fallback to buzzerpfdbox must not be assumed for these two programs.
        row("kx02 none marked ticks the fourth box", "kx02", {{4, {}}}, {"rc6kbox"},
            {"buzzerpfdbox", "rc2kbox", "rc4kbox"});
        row("kw01 first choices", "kw01", firstMarked(3), {"buzzerbox", "rc2kbox", "rcbox"},
            {"pc1box", "buzzerpfdbox", "externalbox"});
        row("kw01 with one option keeps PFD and crystal", "kw01", {{2, {}}}, {"pc1box", "buzzerpfdbox", "externalbox"},
            {"buzzerbox", "rcbox"});
        // A four-box option of fewer than three choices: the missing ones count as unmarked.
        row("kw01 two choices, the second marked", "kw01", {{2, {}}, {2, {2}}}, {"rc4kbox"},
            {"rc2kbox", "rc6kbox", "buzzerpfdbox"});
        row("kw01 one choice, none marked", "kw01", {{2, {}}, {1, {}}}, {"buzzerpfdbox"}, {"rc2kbox", "rc4kbox"});
        row("ka05 fourth option: first choice enable", "ka05", {{2, {}}, {4, {3}}, {2, {1}}, {2, {1}}},
            {"timebasercbox", "rc6kbox", "rcbox", "lvrenenable"}, {"timebasertcbox", "buzzerpfdbox", "lvrendisable"});
        // The fourth option exists but has no mark, which selects disable. This is the counterpart
        // of the ka03 row, where an absent fourth option keeps enable.
        row("ka05 fourth option: none marked is disable", "ka05", {{2, {1}}, {4, {}}, {2, {}}, {2, {}}},
            {"timebasertcbox", "buzzerpfdbox", "externalbox", "lvrendisable"}, {"lvrenenable", "rcbox"});
        row("ki01v CMOS, NMOS, pnp", "ki01v", {{2, {1}}, {2, {2}}, {2, {1}}},
            {"pd2cmosbox", "pd3nmosbox", "externalpnpbox"}, {"pd2nmosbox", "pd3cmosbox", "externalnpnbox"});
        // The second option has both choices marked and still gives pd3cmosbox, because choice 1
        // decides. The third option is absent, so externalpnpbox stays.
        row("ki01 with two options keeps pnp", "ki01", {{2, {}}, {2, {1, 2}}},
            {"pd2nmosbox", "pd3cmosbox", "externalpnpbox"}, {"pd2cmosbox", "pd3nmosbox", "externalnpnbox"});
        row("kp04iic enable", "kp04iic", {{2, {1}}, {2, {}}}, {"v5box"}, {"v3box"});
        row("kp01 disable", "kp01", {{2, {2}}, {2, {1}}}, {"v3box"}, {"v5box"});
        // The power type pair belongs to a second option that this chip lacks, so DC stays
        // checked. The next row supplies the option and switches it to AC.
        row("kq01 one option keeps DC", "kq01", {{2, {1}}}, {"voltage5vbox", "powertypedcbox"},
            {"voltage3vbox", "powertypeacbox"});
        row("kq01 AC", "kq01", {{2, {}}, {2, {1}}}, {"voltage3vbox", "powertypeacbox"}, {"voltage5vbox", "powertypedcbox"});
        row("kq02 RTC on choice 1, one pin RC otherwise", "kq02", {{2, {1}}, {2, {1}}}, {"voltage5vbox", "rtc32kbox"},
            {"voltage3vbox", "onepinrcbox"});
        row("kq02 choice 2 is one pin RC", "kq02", {{2, {}}, {2, {2}}}, {"voltage3vbox", "onepinrcbox"},
            {"voltage5vbox", "rtc32kbox"});
        // The second group: rules beyond the pair and the first-marked list.
        row("ki04 clock: choice 2 alone is fcpu=fsys; times: choices 2 and 3 give 1st time", "ki04",
            {{2, {2}}, {2, {1}}, {2, {}}, {2, {}}, {2, {}}, {2, {}}, {2, {}}, {2, {1}}, {2, {1}}, {4, {2, 3}}},
            {"a455kbox", "pb1cmosbox", "pb2nmosbox", "pb7cmosbox", "externalpnpbox", "firsttimebox"},
            {"a364mbox", "pb1nmosbox", "pb2cmosbox", "pb7nmosbox", "externalnpnbox", "yesnobox", "secondtimebox",
                "thirdtimebox"});
        // All ten options must be given, even though most are unmarked, because the time boxes
        // hang on the tenth. Its choice 4 gives thirdtimebox.
        row("ki04 clock: neither choice keeps fcpu=fsys/2; fourth time choice", "ki04",
            {{2, {}}, {2, {}}, {2, {}}, {2, {}}, {2, {}}, {2, {}}, {2, {}}, {2, {}}, {2, {}}, {4, {4}}},
            {"a364mbox", "thirdtimebox"}, {"a455kbox", "yesnobox", "firsttimebox", "secondtimebox"});
        // Both clock choices are marked. Since a455kbox needs choice 2 alone, the result is
        // a364mbox.
        row("ki04c has no time boxes; clock choice 1", "ki04c", {{2, {1, 2}}}, {"a364mbox", "pb1nmosbox"},
            {"a455kbox", "pb1cmosbox"});
        // The fourth option exists with three unmarked choices, which selects k1reservedbox and
        // clears both k1box and k2box.
        row("ki09 1K, 2K, or 1K reused", "ki09", {{2, {1}}, {2, {}}, {2, {1}}, {3, {}}},
            {"rcbox", "pd2nmosbox", "pd3cmosbox", "k1reservedbox"}, {"resonatorbox", "pd2cmosbox", "k1box", "k2box"});
        // Without the fourth option its rule does not run, and the designed state shows through
        // with two boxes of the group checked at once, k2box and k1reservedbox. A rule that always
        // cleared the group first would break this row.
        row("ki09 three options keep 2K and 1K reused", "ki09", {{2, {}}, {2, {}}, {2, {}}},
            {"resonatorbox", "k2box", "k1reservedbox"}, {"rcbox", "k1box"});
        // The layout option has nine choices with 3 and 6 marked. The walk stops at choice 3,
        // which gives pd2xbox, and choice 6 has no effect.
        row("km02 segment walk: the first marked layout alone", "km02",
            {{2, {1}}, {2, {}}, {4, {2}}, {4, {}}, {9, {3, 6}}},
            {"rc32kbox", "bias2box", "common4box", "buzzer6kbox", "pd2xbox"},
            {"rtcbox", "bias3box", "common3box", "buzzerpfdbox", "segbox", "pc3xbox"});
        // Each touch pad box follows its own choice, counted from zero: choices 1, 5 and 16 check
        // tp0box, tp04box and tp15box together, and the neighbours tp01box and tp14box stay clear.
        row("kp06 touch pads: each marked choice", "kp06", {{2, {1}}, {2, {1}}, {4, {4}}, {2, {}}, {2, {}}, {2, {}},
            {16, {1, 5, 16}}}, {"enablebox", "mclreenablebox", "v25box", "pwm1box", "disablepc3box", "start0box",
            "tp0box", "tp04box", "tp15box"}, {"disablebox", "v45box", "tp01box", "tp14box"});
        // Same kind of option as in kp06 but another rule: of choices 2 and 4 only the first
        // marked one counts, so tp01box is checked and tp03box stays clear.
        row("kp01ice touch pads: the first marked alone", "kp01ice", {{2, {2}}, {4, {3}}, {8, {2, 4}}, {2, {}}},
            {"pfdbdisablebox", "risingbox", "tp01box", "v3box"}, {"pfdbenablebox", "dualbox", "tp03box", "v5box"});
    }
    // Drives one sheet from chip tables to boxes. The tables are written before open(), and the
    // boxes are read only after fill() has applied the rules.
    void boxes()
    {
        QFETCH(QString, code);
        QFETCH(QList<Opt>, options);
        QFETCH(QStringList, checked);
        QFETCH(QStringList, cleared);
        Run r(code);
        QVERIFY(r.member);
        writeChipTrees(r.install, singleChip(code, 8, options));
        QVERIFY(r.open());
        QVERIFY(r.sheet->fill());
        for (const QString& b : checked) {
            QVERIFY2(r.member->boxNames().contains(b), qPrintable(b + QStringLiteral(" is no box of the sheet")));
            QVERIFY2(r.sheet->box(b), qPrintable(b + QStringLiteral(" should be checked")));
        }
        for (const QString& b : cleared) {
            // The name is checked first because a misspelt box in the cleared list might otherwise
            // pass as simply not checked.
            QVERIFY2(r.member->boxNames().contains(b), qPrintable(b + QStringLiteral(" is no box of the sheet")));
            QVERIFY2(!r.sheet->box(b), qPrintable(b + QStringLiteral(" should be clear")));
        }
    }

    // Four options are supplied on purpose, more than the two this program labels, to show that
    // the surplus reaches neither boxes nor the table.
    void ki08HasNoBoxes()
    {
        Run r(QStringLiteral("ki08"));
        writeChipTrees(r.install, singleChip(QStringLiteral("ki08"), 8, firstMarked(4)));
        QVERIFY(r.open());
        QVERIFY(r.sheet->fill());
        QVERIFY(r.member->boxes.isEmpty());
        QVERIFY(r.member->rules.isEmpty());
        for (const GridDef& g : r.member->layout.grids)
            QVERIFY2(!g.fields.contains(QLatin1String("OPTION1")), qPrintable(g.name));
        // Its two option labels still reach the chip table.
        QCOMPARE(r.record().value("OPTION2ID").isEmpty(), false);
        // The member's option label count is 2, so the third label is left empty although the chip
        // has a third option.
        QVERIFY(r.record().value("OPTION3ID").isEmpty());
    }
};

// Checks the record that fill() writes: file names, checksum, date and title, and which message
// boxes come up on the way.
class GroupFillTest : public QObject {
    Q_OBJECT
private slots:
    // Names of each name source and the sum: 8 x 0011 on line 1 = 0x88 and
    // the mask record 01..08 (0x24).
    void namesAndSums_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("build");
        QTest::addColumn<QString>("codeFile");
        QTest::addColumn<QString>("maskFile");
        QTest::addColumn<QString>("checksum");
        QTest::newRow("kh01 build 1: confirmletterbody") << "kh01" << 1 << "body.obj" << "body.opt" << "00AC";
        QTest::newRow("kh01 build 2: fileload, the code file in filepath") << "kh01" << 2 << "prog.obj" << "prog.opt"
                                                                          << "00CC";
        // The fileload sum differs from the body sum because its code words do: 8 x 0015 = A8, and
        // A8 + 24 = CC, against 88 + 24 = AC.
        QTest::newRow("ka04: fileload") << "ka04" << 1 << "prog.obj" << "prog.opt" << "00CC";
        QTest::newRow("kx01: fileload") << "kx01" << 1 << "prog.obj" << "prog.opt" << "00CC";
        QTest::newRow("ki01v: MASKFILE from optioncad") << "ki01v" << 1 << "body.obj" << "ki01voptioncad.txt" << "00AC";
        QTest::newRow("ki01w: as ki01v") << "ki01w" << 1 << "body.obj" << "ki01woptioncad.txt" << "00AC";
        QTest::newRow("ki01: MASKFILE from confirmletteroption") << "ki01" << 1 << "body.obj" << "body.opt" << "00AC";
        QTest::newRow("kp04spi") << "kp04spi" << 1 << "body.obj" << "body.opt" << "00AC";
        QTest::newRow("ki08") << "ki08" << 1 << "body.obj" << "body.opt" << "00AC";
        QTest::newRow("kq02") << "kq02" << 1 << "body.obj" << "body.opt" << "00AC";
        QTest::newRow("kf01: fileload") << "kf01" << 1 << "prog.obj" << "prog.opt" << "00CC";
        QTest::newRow("kr09: the kr08 sheet") << "kr09" << 1 << "body.obj" << "body.opt" << "00AC";
        // romdump from FFF0: one row of 16 x 02 = 0x20; with the mask 0x44.
        QTest::newRow("kn01: the ROM text") << "kn01" << 1 << "body.obj" << "body.opt" << "0044";
        QTest::newRow("ki04d: the ROM text") << "ki04d" << 1 << "body.obj" << "body.opt" << "0044";
        // ki04c's ROM text has one header line more: the start address one line further on.
        QTest::newRow("ki04c: the longer ROM header; MASKFILE from optioncad")
            << "ki04c" << 1 << "body.obj" << "ki04coptioncad.txt" << "0044";
    }
    // Both code files and the ROM text are present for each row, so a program that reads the wrong
    // source still finds a file, but its sum comes out as a different one of 00AC, 00CC and 0044.
    void namesAndSums()
    {
        QFETCH(QString, code);
        QFETCH(int, build);
        QFETCH(QString, codeFile);
        QFETCH(QString, maskFile);
        QFETCH(QString, checksum);
        Run r(code, build);
        QVERIFY(r.member);
        // The number of options must suit the program, since the header length of the ROM text
        // below is worked out from it. The ki04c case is corrected to nine where the value is
        // used.
        const int options = code.startsWith(QLatin1String("ki04")) ? 10 : code == QLatin1String("kn01") ? 15 : 4;
        writeChipTrees(r.install, singleChip(code, 8, firstMarked(code == QLatin1String("ki04c") ? 9 : options)));
        // The first row is filled with FFFF to prove that it is skipped. Were it counted, eight
        // times FFFF would add FFF8 in 16 bits and the sum would be off by 8.
        r.install.write(QStringLiteral("work/body.obj"), wordRow(0, eight("FFFF")) + wordRow(8, eight("0011")));
        // The fileload code file: line 1 of eight 0015 (0xA8).
        r.install.write(QStringLiteral("work/prog.obj"), wordRow(0, eight("FFFF")) + wordRow(8, eight("0015")));
        const int k = code == QLatin1String("ki04c") ? 9 : options;
        QByteArray rom;
        // The start address line comes after one line per option plus nine. For ki04d that is 10 +
        // 9 = 19 lines, for kn01 15 + 9 = 24, and for ki04c 9 + 9 + 1 = 19.
        for (int i = 0; i < k + 9 + (code == QLatin1String("ki04c") ? 1 : 0); ++i)
            rom += "HEADER\r\n";
        rom += "START AT FFF0\r\nCODE\r\nADDR\r\nFFF0  02 02 02 02 02 02 02 02 02 02 02 02 02 02 02 02 \r\nROM END\r\n";
        r.install.write(QStringLiteral("work/R-0042.rom"), rom);
        r.install.write(r.chipFile(code + QStringLiteral("mask.hex")), maskOptionFile("0102030405060708"));
        QVERIFY(r.open());
        QVERIFY(r.sheet->fill());
        // With all files in place no message box may appear. If one does, its text is printed as
        // the failure message.
        QVERIFY2(r.prompter.records.isEmpty(), qPrintable(r.boxTexts().join(QLatin1Char('\n'))));
        const auto rec = r.record();
        QCOMPARE(rec.value("CODEFILE"), codeFile);
        QCOMPARE(rec.value("MASKFILE"), maskFile);
        QCOMPARE(rec.value("CODENO"), QStringLiteral("R-0042.rom"));
        QCOMPARE(rec.value("BOTTOMDATE"), rec.value("DATE"));
        QCOMPARE(rec.value("CHECKSUM"), checksum);
        QCOMPARE(rec.value("NUMBER"), QStringLiteral("0001"));
    }

    // Four digits always; the sum wraps; a code file of one line gives the
    // mask bytes alone; a missing mask file the code alone; a missing code
    // file XXXX without the mask file read.
    void sumEdges()
    {
        // One Run serves all the steps below, so files and recorded boxes carry over from step to
        // step and their order matters.
        Run r(QStringLiteral("ka05"));
        writeChipTrees(r.install, singleChip(QStringLiteral("ka05"), 8, firstMarked(4)));
        QVERIFY(r.open());
        const QString mask = r.chipFile(QStringLiteral("ka05mask.hex"));
        // Only the mask byte FF may count. The code file written next has a single row, which is
        // skipped; counted, 8 x 1234 would add 91A0.
        r.install.write(mask, maskOptionFile("FF00000000000000"));
        r.install.write(QStringLiteral("work/body.obj"), wordRow(0, eight("1234")));
        QVERIFY(r.sheet->fill());
        QCOMPARE(r.record().value("CHECKSUM"), QStringLiteral("00FF"));

        // A zero sum must still be written as four digits and not as an empty or shortened field.
        r.install.write(mask, maskOptionFile("0000000000000000"));
        QVERIFY(r.sheet->fill());
        QCOMPARE(r.record().value("CHECKSUM"), QStringLiteral("0000"));

        // FFFF + 0002 wraps to 0001; the others are 0.
        r.install.write(QStringLiteral("work/body.obj"),
            "\r\n@0000  FFFF  0002  0000  0000  0000  0000  0000  0000\r\n");
        QVERIFY(r.sheet->fill());
        QCOMPARE(r.record().value("CHECKSUM"), QStringLiteral("0001"));

        // The code file from the last step stays, so the sum remains 0001: the mask bytes were all
        // zero and their loss alters nothing but the message box.
        QFile::remove(r.install.path(mask));
        QVERIFY(r.sheet->fill());
        QCOMPARE(r.record().value("CHECKSUM"), QStringLiteral("0001"));
        // The prompter has not been cleared since the start, so one record also proves that the
        // three earlier fills raised no box.
        QCOMPARE(r.prompter.records.size(), 1);
        QVERIFY(r.prompter.records.first().text.endsWith(QLatin1String("ka05mask.hex\n file not found.\n please confirm.\n")));

        // Cleared so that the list compared below holds only the boxes of the next fill.
        r.prompter.clear();
        QFile::remove(r.install.path(QStringLiteral("work/body.obj")));
        QVERIFY(r.sheet->fill());
        // The mask file is still missing as well, yet the list holds just the box for the code
        // file. A second box here would mean the mask was looked up after the code file had
        // failed.
        QCOMPARE(r.boxTexts(), QStringList{QStringLiteral("open file not found|") + korvan::localPath(kHome +
                                   QStringLiteral("work\\body.obj")) + QStringLiteral("\n file not found.\n please confirm.\n")});
        QCOMPARE(r.record().value("CHECKSUM"), QStringLiteral("XXXX"));
    }

    // ki09: with the fourth option on its third choice alone the first mask
    // byte counts with bit 3 cleared and the holder form is asked for; the
    // file on disk stays as it was.
    void ki09MaskAdder_data()
    {
        QTest::addColumn<QList<int>>("marked");   // of the fourth option
        QTest::addColumn<QString>("firstByte");
        QTest::addColumn<QString>("checksum");
        QTest::addColumn<bool>("watch");
        // 8 x 0011 = 0x88; the other seven mask bytes are 01.
        QTest::newRow("third choice, FF counts F7") << QList<int>{3} << "FF" << "0186" << true;
        // Bit 3 is already clear in F7, so the byte stays F7 and the sum stays 0186. Subtracting 8
        // in place of clearing the bit would give EF and a sum of 017E. The form is asked for even
        // though the byte does not change.
        QTest::newRow("third choice, a byte without bit 3") << QList<int>{3} << "F7" << "0186" << true;
        // The third choice is marked too but not alone, so the byte counts in full: 88 + FF + 7 =
        // 18E. With the patch it would be 88 + F7 + 7 = 186.
        QTest::newRow("first choice: no patch") << QList<int>{1, 3} << "FF" << "018E" << false;
        QTest::newRow("second choice: no patch") << QList<int>{2, 3} << "FF" << "018E" << false;
        QTest::newRow("none marked: no patch") << QList<int>{} << "FF" << "018E" << false;
    }
    // Follows the patched byte to three places: the written sum, the mask text held in the
    // program's state, and the file on disk, which has to keep the original byte.
    void ki09MaskAdder()
    {
        QFETCH(QList<int>, marked);
        QFETCH(QString, firstByte);
        QFETCH(QString, checksum);
        QFETCH(bool, watch);
        Run r(QStringLiteral("ki09"));
        writeChipTrees(r.install, singleChip(QStringLiteral("ki09"), 71, {{2, {1}}, {2, {1}}, {2, {1}}, {3, marked}}));
        r.install.write(QStringLiteral("work/body.obj"), wordRow(0, eight("FFFF")) + wordRow(8, eight("0011")));
        // Kept in a variable because the same bytes are compared with the file after the fill.
        const QByteArray maskText = maskOptionFile(firstByte.toLatin1() + "01010101010101");
        const QString mask = r.chipFile(QStringLiteral("ki09mask.hex"));
        r.install.write(mask, maskText);
        QVERIFY(r.open());
        // The spy needs the sheet that open() creates, and has to be attached before fill(),
        // during which the signal is sent.
        QSignalSpy shown(r.sheet.get(), &ConfirmSheet::watchFormRequested);
        QVERIFY(r.sheet->fill());
        QCOMPARE(r.record().value("CHECKSUM"), checksum);
        QCOMPARE(shown.size(), watch ? 1 : 0);
        QFile f(r.install.path(mask));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), maskText);
        if (watch)
            QCOMPARE(r.program.state.maskchecksumbox.value(1).mid(9, 2), QStringLiteral("F7"));
    }

    // Marks the third choice alone and supplies an FF mask byte, so the missing body.obj is the
    // only thing that keeps the adder from running.
    void ki09MissingCodeFileRunsNoAdder()
    {
        Run r(QStringLiteral("ki09"));
        writeChipTrees(r.install, singleChip(QStringLiteral("ki09"), 71, {{2, {1}}, {2, {1}}, {2, {1}}, {3, {3}}}));
        r.install.write(r.chipFile(QStringLiteral("ki09mask.hex")), maskOptionFile("FF01010101010101"));
        QVERIFY(r.open());
        QSignalSpy shown(r.sheet.get(), &ConfirmSheet::watchFormRequested);
        QVERIFY(r.sheet->fill());
        QCOMPARE(r.record().value("CHECKSUM"), QStringLiteral("XXXX"));
        QCOMPARE(shown.size(), 0);
        // The box rules do not depend on the checksum, so the fourth option still sets its box
        // when the code file is missing.
        QVERIFY(r.sheet->box(QStringLiteral("k1reservedbox")));
    }

    // Delivered copies fill their own chip table under their own caption.
    void copiesFillTheirOwnTable_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("original");
        QTest::newRow("ki01w of ki01v") << "ki01w" << "ki01v";
        QTest::newRow("kp01 of kp04iic") << "kp01" << "kp04iic";
        QTest::newRow("ka01d of ka01") << "ka01d" << "ka01";
        QTest::newRow("ki04f of ki04") << "ki04f" << "ki04";
    }
    // Fills the copy and its original in separate installs from the same chip and code file, then
    // compares the two records field by field.
    void copiesFillTheirOwnTable()
    {
        QFETCH(QString, code);
        QFETCH(QString, original);
        QHash<QString, QString> records[2];
        QString tables[2];
        for (int i = 0; i < 2; ++i) {
            // Each pass has its own Run, whose install ends with the pass. This is why the record
            // and table name are copied into the arrays outside the loop.
            Run r(i == 0 ? code : original);
            // The same chip for both: the same keys and files.
            writeChipTrees(r.install, singleChip(original, 9, firstMarked(10)));
            r.install.write(QStringLiteral("work/body.obj"), wordRow(0, eight("FFFF")) + wordRow(8, eight("0011")));
            QVERIFY(r.open());
            QVERIFY(r.sheet->fill());
            records[i] = r.record();
            tables[i] = r.member->table;
            // The other program's table is left alone.
            QVERIFY(firstRecord(r.install.path(i == 0 ? findMember(QStringLiteral("onesheet") + original)->table
                                                      : findMember(QStringLiteral("onesheet") + code)->table))
                        .value("CHECKSUM")
                        .isEmpty());
        }
        // Equal records would prove little if both programs named the same table, so the names
        // must differ.
        QVERIFY(tables[0] != tables[1]);
        for (const char* f : {"CODEFILE", "MASKFILE", "CHECKSUM", "TITLE", "OPTION1ID", "CHECK1ID"})
            QCOMPARE(records[0].value(f), records[1].value(f));
        // The loop above only shows that the two titles agree, which two empty ones would also do.
        // The literal makes sure that a title was really written.
        QCOMPARE(records[0].value("TITLE"), QStringLiteral("kq02 code release"));   // chip type 9
    }
};

// The test classes carry Q_OBJECT inside a .cpp file, so the generated .moc has to be included
// after their definitions. A new test class goes above this line and into this list.
KORVAN_TEST_MAIN(GroupRowsTest, GroupBoxesTest, GroupFillTest)
#include "test_sheets_onesheetgroups.moc"
