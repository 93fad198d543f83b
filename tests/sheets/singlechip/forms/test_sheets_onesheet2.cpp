// The single-chip sheet programs kp05, kd05, kz01, kd03, ka06, kd02 (both
// builds), kp03, kj01, kp13, kp04cpu, kd02c and kp08 on the demo
// installation, headless: each sheet is its program's main form, fills
// itself when shown, writes its table's first record and prints one page;
// the built programs stand where the programmer looks for them.
#include "sheets/family/confirmsheet.h"
#include "sheets/family/forms/sheetform.h"
#include "sheets/family/forms/sheetgrid.h"
#include "sheets/family/forms/tpconfirmwatch.h"
#include "sheets/family/members.h"
#include "sheets/family/sheetprogram.h"
#include "sheets/singlechip/forms/singlesheetapp.h"
#include "sheets/singlechip/forms/tpconfirmselection.h"

#include "support/manualclock.h"
#include "support/mouse.h"
#include "support/scriptedprompter.h"
#include "shared/launcher.h"
#include "shared/messagebus.h"
#include "shared/selectiontree.h"

#include "onesheetfixture.h"
#include "support/testmain.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QPushButton>

using namespace sheets;
using namespace sheets::test;
using korvan::test::TestInstall;

namespace {

// Program::start hands this day to the sheet program, so the dates on the sheet, in the table and
// on the printed page can be compared whatever day the test runs.
const QDate kToday(2024, 11, 5);

// Holds one run's installation, prompter and clock together with the application that uses them.
// The application is declared last, so it is destroyed first, while the objects handed to it still
// exist; keep that order. Until start() has built it, app is null and the helpers that go through
// it must not be called.
struct Program {
    TestInstall install;
    korvan::ScriptedPrompter prompter;
    korvan::ManualClock clock;
    QString name;
    int build;
    int chipType;
    std::unique_ptr<singlechip::SingleSheetApp> app;

    // Takes the build before the chip type. Both are plain ints, so swapped arguments would
    // compile.
    Program(const QString& program, int b, int type)
        : name(program)
        , build(b)
        , chipType(type)
    {
    }
    // One run of the program: the demo selection on its chip, the forms.
    bool start()
    {
        // The chip has to be selected in the installation before the application starts on it.
        // Failure is returned rather than checked here, so that the caller's QVERIFY ends the test
        // method itself.
        if (!selectDemoChip(install, chipType))
            return false;
        app = std::make_unique<singlechip::SingleSheetApp>(prompter, clock, name, build);
        if (!app->start())
            return false;
        // Has to happen before show(), because the fill that show() sets off writes the date to
        // the sheet and the table.
        app->program().setToday([] { return kToday; });
        return true;
    }
    SheetForm* sheet() const { return app->sheet(); }
    // Reads the text a grid shows for one table field. An unknown grid name yields a text such as
    // "<no grid option16grid>", so the comparison fails with a readable message instead of
    // following a null pointer.
    QString cell(const QString& grid, const QString& field) const
    {
        auto* g = sheet()->findChild<SheetGrid*>(grid);
        return g ? g->cellText(field) : QStringLiteral("<no grid %1>").arg(grid);
    }
    // The file name comes from the member entry of the started program. Two builds can lead to one
    // table, as those of onesheetkd02 do with confirmkd02.DB.
    QString table() const { return install.path(app->member()->table); }
    // Turns each recorded box into "caption|text", so that a failed check for no boxes shows what
    // the program reported.
    QStringList boxTexts() const
    {
        QStringList t;
        for (const auto& r : prompter.records)
            t << r.caption + QLatin1Char('|') + r.text;
        return t;
    }
    // Fires the sheet's own print action. The prompter needs its printer answer queued beforehand,
    // and the tests rely on the PDF being written when this returns.
    void print() const { sheet()->findChild<QAction*>(QStringLiteral("printpopmenu"))->trigger(); }
};

// Uses the system's short date format, so the expected text follows the locale of the machine
// instead of one fixed spelling.
QString today()
{
    return QLocale::system().toString(kToday, QLocale::ShortFormat);
}

} // namespace

// Qt Test pairs a slot with its _data slot by name and runs it once for each row added there, so
// rename both or neither. The sheet tests drive the application inside this process; the last slot
// also runs a built program as a process of its own.
class SecondGroupProgramsTest : public QObject {
    Q_OBJECT
private slots:
    // Every program over the demo installation with a chip it shows
    // selected (every option of the demo marks its first choice); the
    // demo's code, mask and label files give the sheets below.
    void fillsAndPrints_data()
    {
        // Each row below streams its values in this column order, and QFETCH finds a column by its
        // name and type. A column added or moved here has to be added or moved in each row.
        QTest::addColumn<QString>("program");
        QTest::addColumn<int>("build");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("chip");          // the demo chip: its files are <chip>.obj, .opt, .rom
        // Object name and caption are written out because they need not follow the program's name:
        // the sheet of kp05 is pconfirmkd03 and its title is "confirm kd03".
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("checksum");
        QTest::addColumn<QString>("optionGrid");    // a grid, its label field and the label it shows
        QTest::addColumn<QString>("optionField");
        QTest::addColumn<QString>("optionLabel");
        // Boxes that must be ticked and, in the next column, boxes that must exist but be empty.
        // Naming both sides of a choice, such as v5box and v3box, catches a sheet that ticks
        // everything as well as one that ticks nothing.
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<QStringList>("cleared");
        QTest::addColumn<QStringList>("printed");   // texts besides the family's and the file names

        // The number in a grid's name and that of its field are independent: option16grid shows
        // OPTION14ID here but OPTION8ID in the kp03 row.
        QTest::newRow("kp05") << "onesheetkp05" << 1 << 60 << "kp05" << "pconfirmkd03" << "confirm kd03"
                              << QSize(1005, 732) << "7E82" << "option16grid" << "OPTION14ID" << "touch pads"
                              << QStringList{"v5box", "tp0box", "box01", "ldo33vbox"}
                              << QStringList{"v3box", "tp01box", "box03", "ldo27vbox"}
                              << QStringList{"odd touch pads", "f1 cpua,f2 cpub", "offset 0.5K"};
        QTest::newRow("kd05") << "onesheetkd05" << 1 << 46 << "kd05" << "pconfirmkd05" << "confirm kd05"
                              << QSize(1005, 738) << "2634" << "option14grid" << "OPTION14ID" << "touch pads"
                              << QStringList{"builtinbox", "box01", "tp0box", "nopumpbox"}
                              << QStringList{"builtin2box", "box03", "tp01box", "pumpbox"}
                              << QStringList{"charge pump", "5 V no pump", "0.5uA"};
        // Chip type 7 is used again by kz01FileRowsPost and by the programmer's lookup, so a
        // change of this demo chip has to be followed there.
        QTest::newRow("kz01") << "onesheetkz01" << 1 << 7 << "kz01" << "pconfirmkz01" << "confirm kz01"
                              << QSize(1024, 738) << "80A6" << "DBGrid11" << "OPTION25ID" << "oscillator"
                              << QStringList{"pa0nopullupbox", "ad0selectbox", "pf0box", "rcbox"}
                              << QStringList{"pa0pullupbox", "pe0selectbox", "com3box", "resonatorbox"}
                              << QStringList{"PG3 or SEG15", "PG3", "resonator"};
        QTest::newRow("kd03") << "onesheetkd03" << 1 << 47 << "kd03" << "pconfirmkd03" << "confirm kd03"
                              << QSize(1005, 732) << "F32C" << "DBGrid5" << "OPTION18ID" << "LDO voltage"
                              << QStringList{"v5box", "tp0box", "box01", "ldo33vbox"}
                              << QStringList{"v3box", "tp01box", "box07", "ldo27vbox"}
                              << QStringList{"use 0.5K", "odd touch pads"};
        QTest::newRow("ka06") << "onesheetka06" << 1 << 26 << "ka06" << "pconfirmka06" << "confirm ka06"
                              << QSize(1005, 713) << "E0B4" << "DBGrid2" << "OPTION15ID" << "SEG pins"
                              << QStringList{"vbvddbox", "lcd3combox", "seg000box", "adc000box"}
                              << QStringList{"vbvrefbox", "lcd6combox", "lcd8combox", "adc111box"}
                              << QStringList{"ADC inputs", "AI0,PA1-PA3,PB0-PB3", "iro disable pfdb enable"};
        // The chip column is not always the program's name: type 41 is the demo chip kc41, so this
        // sheet shows kc41.obj, kc41.opt and kc41.rom. The printed texts are matched as
        // substrings, so "oscillator star" is also found inside a longer word.
        QTest::newRow("kd02") << "onesheetkd02" << 1 << 41 << "kc41" << "pconfirmkd02" << "confirm kd02"
                              << QSize(1005, 713) << "0016" << "option16grid" << "OPTION14ID" << "touch pads"
                              << QStringList{"pe0withbox", "builtinbox", "tp0box", "ostdisablebox", "clk16box", "v5box"}
                              << QStringList{"pe0nobox", "tp01box", "ostenablebox", "clk4box"}
                              << QStringList{"PE0 pull-up", "16 clk", "oscillator star"};
        QTest::newRow("kp03") << "onesheetkp03" << 1 << 62 << "kp03" << "pconfirmkp03" << "confirm kp03"
                              << QSize(1005, 743) << "BC78" << "option16grid" << "OPTION8ID" << "touch keys"
                              << QStringList{"lowbox", "tp0box", "nooffsetbox", "a5vbox"}
                              << QStringList{"dualbox", "tpnobox", "offsetbox", "a3vbox"}
                              << QStringList{"no touch key", "pwm/pfd2"};
        QTest::newRow("kj01") << "onesheetkj01" << 1 << 21 << "kj01" << "pconfirmkj01" << "confirm kj01"
                              << QSize(984, 715) << "8480" << "option19id" << "OPTION19ID" << "oscillator"
                              << QStringList{"seg8box", "buzzer2kbox", "crystalbox"}
                              << QStringList{"pb0box", "buzzerpfdbox", "rcbox"}
                              << QStringList{"SEG19 to SEG16", "RTCO/RTCI"};
        QTest::newRow("kp13") << "onesheetkp13" << 1 << 63 << "kp13" << "pconfirmkp13" << "confirm kp13"
                              << QSize(1005, 690) << "F84D" << "option10grid" << "OPTION10ID" << "analog supply"
                              << QStringList{"lowbox", "tp0box", "nooffsetbox"} << QStringList{"tp01box", "offsetbox"}
                              << QStringList{"tp0-7", "low psr"};
        // Same program name as the kd02 row, but build 2 on chip type 34. Object name and caption
        // stay the same, while the height is 690 instead of 713 and the row looks for PF0 boxes
        // where the first build has PE0 ones.
        QTest::newRow("kd02 second build") << "onesheetkd02" << 2 << 34 << "kc34" << "pconfirmkd02" << "confirm kd02"
                                           << QSize(1005, 690) << "F12C" << "option11grid" << "OPTION11ID"
                                           << "power switch"
                                           << QStringList{"pf0withbox", "v5box", "tp0box", "irobenablebox"}
                                           << QStringList{"pf0nobox", "v3box", "tp01box", "irobdisablebox"}
                                           << QStringList{"power switch", "with pull-up", "tp0-7"};
        // Reads the same demo chip as the second kd02 build, so both rows expect F12C. A change to
        // the kc34 code or mask file changes both rows and the sums in theSecondBuildRuns. The
        // text "cann't be used" has to match the printed sheet letter for letter.
        QTest::newRow("kp04cpu") << "onesheetkp04cpu" << 1 << 34 << "kc34" << "pconfirmkp04cpu" << "confirm kp04"
                                 << QSize(1005, 690) << "F12C" << "option5grid" << "OPTION1ID" << "PF0 pull-up"
                                 << QStringList{"irobenablebox", "v5box", "tp0box"}
                                 << QStringList{"irobdisablebox", "v3box", "tp01box"}
                                 << QStringList{"cann't be used", "off"};
        QTest::newRow("kd02c") << "onesheetkd02c" << 1 << 57 << "kc57" << "pconfirmkd02" << "confirm kd02"
                               << QSize(1005, 690) << "1AAE" << "DBGrid3" << "OPTION12ID" << "CPU mode"
                               << QStringList{"singlecpubox", "v5box"} << QStringList{"dualcpubox", "v3box"}
                               << QStringList{"single", "dual"};
        QTest::newRow("kp08") << "onesheetkp08" << 1 << 76 << "kp08" << "pconfirmkp08" << "confirm kp08"
                              << QSize(1004, 756) << "01DC" << "DBGrid2" << "OPTION14ID" << "PWM2 pin"
                              << QStringList{"lvr30v", "int0low", "pwm2pa0_1"}
                              << QStringList{"lvr22v", "int0dual", "pwm2pa0andpb2"}
                              << QStringList{"PA0 & PB2", "special IO"};
    }
    // Takes one program through start, show, table record, a cancelled print and a real print. The
    // steps build on each other: the record is there because show() filled the sheet, and the
    // prompter's printer count runs on over both prints.
    void fillsAndPrints()
    {
        QFETCH(QString, program);
        QFETCH(int, build);
        QFETCH(int, type);
        QFETCH(QString, chip);
        QFETCH(QString, objectName);
        QFETCH(QString, caption);
        QFETCH(QSize, size);
        QFETCH(QString, checksum);
        QFETCH(QString, optionGrid);
        QFETCH(QString, optionField);
        QFETCH(QString, optionLabel);
        QFETCH(QStringList, checked);
        QFETCH(QStringList, cleared);
        QFETCH(QStringList, printed);

        Program p(program, build, type);
        QVERIFY(p.start());
        // The name alone does not tell which member was taken, since onesheetkd02 has two builds.
        QCOMPARE(p.app->member()->build, build);
        QVERIFY(!p.sheet()->isVisible());
        // No draw before the show and one after it prove that start() leaves the sheet unfilled
        // and that one show fills it once, not twice.
        QCOMPARE(p.app->confirmSheet()->blockDraws(), 0);
        p.app->show();   // the show fills the sheet
        QVERIFY(p.sheet()->isVisible());
        // A normal fill raises no box. If one came up, its caption and text become the failure
        // message.
        QVERIFY2(p.prompter.records.isEmpty(), qPrintable(p.boxTexts().join(QLatin1Char('\n'))));
        QCOMPARE(p.app->confirmSheet()->blockDraws(), 1);
        QCOMPARE(p.sheet()->objectName(), objectName);
        QCOMPARE(p.sheet()->windowTitle(), caption);
        QCOMPARE(p.sheet()->size(), size);
        QCOMPARE(p.app->program().state.chiptype, type);
        QVERIFY(!p.app->selection()->isVisible());
        QVERIFY(!p.app->watch()->isVisible());

        // Names, dates, checksum, labels on the sheet.
        QCOMPARE(p.cell(QStringLiteral("codefilegrid"), QStringLiteral("CODEFILE")), chip + QStringLiteral(".obj"));
        QCOMPARE(p.cell(QStringLiteral("maskfilegrid"), QStringLiteral("MASKFILE")), chip + QStringLiteral(".opt"));
        QCOMPARE(p.cell(QStringLiteral("projectgrid"), QStringLiteral("CODENO")), chip + QStringLiteral(".rom"));
        QCOMPARE(p.cell(QStringLiteral("customergrid"), QStringLiteral("DATE")), today());
        // The sum is compared as text of four hex digits, leading zeros included, as in 0016 for
        // kd02 or 01DC for kp08.
        QCOMPARE(p.cell(QStringLiteral("checksumgrid"), QStringLiteral("CHECKSUM")), checksum);
        QCOMPARE(p.cell(optionGrid, optionField), optionLabel);
        QCOMPARE(p.sheet()->findChild<QLabel*>(QStringLiteral("datetext"))->text(), today());
        // box() is tested before isChecked(), so a name the sheet lacks fails with that name as
        // the message.
        for (const QString& b : checked)
            QVERIFY2(p.sheet()->box(b) && p.sheet()->box(b)->isChecked(), qPrintable(b));
        // A missing box fails here too, as being absent is not the same as being cleared.
        for (const QString& b : cleared)
            QVERIFY2(p.sheet()->box(b) && !p.sheet()->box(b)->isChecked(), qPrintable(b));
        // Pure blue at this one point shows that the block picture was really painted, which the
        // draw counter alone cannot tell.
        QVERIFY(p.sheet()->blockImage()->image().pixelColor(80, 32) == QColor(0, 0, 255));
        // Every box lies inside the form.
        for (QCheckBox* b : p.sheet()->findChildren<QCheckBox*>())
            QVERIFY2(QRect(QPoint(0, 0), size).contains(b->geometry().topLeft()), qPrintable(b->objectName()));

        // The table's first record.
        int records = 0;
        // The number of records comes back through the second argument, which lets the next check
        // tell a single record from a table that was appended to.
        const auto rec = firstRecord(p.table(), &records);
        QCOMPARE(records, 1);
        QCOMPARE(rec.value("NUMBER"), QStringLiteral("0001"));
        QCOMPARE(rec.value("CODEFILE"), chip + QStringLiteral(".obj"));
        QCOMPARE(rec.value("MASKFILE"), chip + QStringLiteral(".opt"));
        QCOMPARE(rec.value("CODENO"), chip + QStringLiteral(".rom"));
        QCOMPARE(rec.value("CHECKSUM"), checksum);
        QCOMPARE(rec.value("DATE"), today());
        QCOMPARE(rec.value("BOTTOMDATE"), today());
        QCOMPARE(rec.value("TITLE"), chip + QStringLiteral(" code release"));
        // The label is stored under the same field the grid shows, so one pair of row values
        // serves the sheet and the table.
        QCOMPARE(rec.value(optionField), optionLabel);

        // Cancel in the printer choice prints nothing.
        const QString cancelled = p.install.path(QStringLiteral("cancelled.pdf"));
        // Answers are queued before the print is triggered. An empty path stands for Cancel, and
        // the question still counts as asked, hence the 1 below.
        p.prompter.answerPrinterPdf(QString());
        p.print();
        QCOMPARE(p.prompter.count(QStringLiteral("printer")), 1);
        QVERIFY(!QFile::exists(cancelled));

        // Print: one page with the sheet's texts.
        const QString pdf = p.install.path(QStringLiteral("sheet.pdf"));
        // The count checked after this print is 2 because it includes the cancelled one.
        p.prompter.answerPrinterPdf(pdf);
        p.print();
        QCOMPARE(p.prompter.count(QStringLiteral("printer")), 2);
        QCOMPARE(korvan::test::pdfPageCount(pdf), 1);
        const QString text = korvan::test::pdfText(pdf);
        QStringList expected = {QStringLiteral("CODE OPTION CONFIRMATION"), QStringLiteral("KORVAN MICROELECTRONICS"),
            chip + QStringLiteral(" code release"), QStringLiteral("Code file"), chip + QStringLiteral(".obj"),
            QStringLiteral("Option file"), chip + QStringLiteral(".opt"), QStringLiteral("Code checksum"), checksum,
            chip + QStringLiteral(".rom"), optionLabel, QStringLiteral("RELEASE CHECK LIST"),
            QStringLiteral("Customer approval received"), QStringLiteral("Korvan signature"), today()};
        // The row's own texts join those common to the family. The check covers that each text is
        // on the page, not where it stands.
        expected += printed;
        for (const QString& e : expected)
            QVERIFY2(text.contains(e), qPrintable(e));
        // Printing neither fills again nor writes.
        QCOMPARE(p.app->confirmSheet()->blockDraws(), 1);
    }

    // kz01's file rows post what was typed; its sixth check row takes typing.
    void kz01FileRowsPost()
    {
        Program p(QStringLiteral("onesheetkz01"), 1, 7);
        QVERIFY(p.start());
        p.app->show();
        auto* check6 = p.sheet()->findChild<SheetGrid*>(QStringLiteral("check6grid"));
        QVERIFY(check6);
        // Column 1 holds the value. The check5grid cell is tested as the counterpart, so a sheet
        // that made its check rows editable throughout would fail.
        QVERIFY(check6->item(0, 1)->flags() & Qt::ItemIsEditable);
        QVERIFY(!(p.sheet()->findChild<SheetGrid*>(QStringLiteral("check5grid"))->item(0, 1)->flags()
            & Qt::ItemIsEditable));
        // Setting the item's text takes the place of typing. The table is read only after a line
        // of another grid has been used, as when the signer goes on to the next row.
        check6->item(0, 1)->setText(QStringLiteral("done"));
        QVERIFY(korvan::test::useLine(p.sheet()->findChild<SheetGrid*>(QStringLiteral("checksumgrid")), 0, 1));
        QCOMPARE(firstRecord(p.table()).value("CHECK6"), QStringLiteral("done"));
        // The hidden Button1 copies the labels again.
        p.sheet()->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        // The fill had posted kz01.obj, as the kz01 row of fillsAndPrints checks. Finding the
        // placeholder label here proves that the click wrote to the table again.
        QCOMPARE(firstRecord(p.table()).value("CODEFILE"), QStringLiteral("(code file)"));
    }

    // The programmer's "View Confirm" names each program by the chip's
    // "confirmexe": the demo chips of known name name these programs, and
    // the built programs answer to those names.
    void theProgrammerFindsThePrograms_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("program");
        // The types repeat those of the sheet rows. The programs kd02, kp04cpu and kd02c have no
        // entry: the demo chips used for them are kc41, kc34 and kc57, which do not carry the
        // program's name.
        for (const auto& [type, program] : QList<QPair<int, const char*>>{{60, "onesheetkp05"}, {46, "onesheetkd05"},
                 {7, "onesheetkz01"}, {47, "onesheetkd03"}, {26, "onesheetka06"}, {62, "onesheetkp03"},
                 {21, "onesheetkj01"}, {63, "onesheetkp13"}, {76, "onesheetkp08"}})
            QTest::newRow(program) << type << QString::fromLatin1(program);
    }
    // Goes the programmer's way from a chip to a program file: find the chip by "confirmid", read
    // its "confirmexe", build the path and let the launcher resolve it. No program is started.
    void theProgrammerFindsThePrograms()
    {
        QFETCH(int, type);
        QFETCH(QString, program);
        // The demo's selection tree read in place: the chip of that type.
        static korvan::Tree demo;
        // Initialised on the first row only, so the file is parsed once for all rows. The result
        // is kept so that each row, not just the first, fails if loading failed.
        static const bool loaded = demo.load(korvan::test::demoFolder() + QStringLiteral("/icselect.dat"));
        QVERIFY(loaded);
        const korvan::TreeNode* chip = nullptr;
        const korvan::TreeNode* root = demo.first();
        // The root's children are groups and their children chips. Both loops stop at the first
        // match, and a tree without a root leaves chip null for the check below.
        for (int g = 0; root && !chip && g < root->childCount(); ++g)
            for (int c = 0; !chip && c < root->child(g)->childCount(); ++c)
                if (korvan::keyValue(root->child(g)->child(c), QStringLiteral("confirmid")) == QString::number(type))
                    chip = root->child(g)->child(c);
        QVERIFY(chip);
        QCOMPARE(korvan::keyValue(chip, QStringLiteral("confirmexe")), program);
        QVERIFY(findMember(program));
        // The path has a double slash and an .exe ending, as in "//onesheetkp05.exe" after the
        // emulator path. The launcher must replace that path by its own program folder and drop
        // the ending.
        const QString exe = korvan::keyValue(chip, QStringLiteral("emulatorpath")) + QStringLiteral("//") + program
            + QStringLiteral(".exe");
        QCOMPARE(korvan::Launcher::resolveProgram(exe), korvan::Launcher::programFolder() + QLatin1Char('/') + program);
    }

    // Every program of the group is built; the second build of onesheetkd02
    // keeps the program's file name in a folder of its own.
    void theProgramsAreBuilt()
    {
        const QString bin = korvan::Launcher::programFolder();
        // isExecutable() is also false for a file that does not exist, so one check covers a
        // program that was not built and one that may not be run.
        for (const char* program : {"onesheetkp05", "onesheetkd05", "onesheetkz01", "onesheetkd03", "onesheetka06",
                 "onesheetkd02", "onesheetkp03", "onesheetkj01", "onesheetkp13", "onesheetkp04cpu", "onesheetkd02c",
                 "onesheetkp08"})
            QVERIFY2(QFileInfo(bin + QLatin1Char('/') + QString::fromLatin1(program)).isExecutable(), program);
        QVERIFY(QFileInfo(bin + QStringLiteral("/build2/onesheetkd02")).isExecutable());
        // Were the build number ignored in the lookup, both calls would return the same pointer.
        QVERIFY(findMember(QStringLiteral("onesheetkd02"), 1) != findMember(QStringLiteral("onesheetkd02"), 2));
    }

    // The second build run as a program: it fills the shared table with its
    // own sheet (no mask add file, which the first build would add) and
    // answers on the bus to the program's name.
    void theSecondBuildRuns()
    {
        TestInstall install;
        QVERIFY(selectDemoChip(install, 34));
        // The chip turns the mask add file on: only the first build sums it.
        korvan::Tree tree;
        QVERIFY(tree.load(install.path(QStringLiteral("icselect.dat"))));
        // The keys are written to the chip's node inside tree, in memory. The programs see them
        // only after the save below, which therefore has to come before the process starts.
        korvan::SelectedChip selected = korvan::findSelectedChip(tree);
        QVERIFY(selected.chipNode);
        korvan::writeKey(selected.chipNode, QStringLiteral("maskhiddenon"), QStringLiteral("true"));
        korvan::writeKey(selected.chipNode, QStringLiteral("hiddenfilename"), QStringLiteral("kc34add.txt"));
        QVERIFY(korvan::test::saveStateTree(tree, install.path(QStringLiteral("icselect.dat"))));
        // Seven rows of eight words: zeros at address 0, ones at addresses 8 to 48. A build that
        // reads the file adds 6 x 8 = 48, or 0x30, to its sum.
        QByteArray add = wordRow(0, eight(QStringLiteral("0000")));
        for (int i = 1; i <= 6; ++i)
            add += wordRow(8 * i, eight(QStringLiteral("0001")));
        install.write(QStringLiteral("KD/KC34/kc34add.txt"), add);

        QProcess process;
        process.setProgram(korvan::Launcher::programFolder() + QStringLiteral("/build2/onesheetkd02"));
        process.start();
        QVERIFY(process.waitForStarted());
        // The process works at its own pace, so both results are polled. They are kept in bools
        // and checked after the kill, because a failing QVERIFY returns at once and would skip the
        // kill.
        const bool registered = korvan::test::waitUntil(
            [&] { return korvan::MessageBus::exists(QStringLiteral("onesheetkd02")); }, 10000);
        // F12C is the sum without the add file, as in the second build's row of fillsAndPrints.
        const bool filled = korvan::test::waitUntil(
            [&] { return firstRecord(install.path(QStringLiteral("confirmkd02.DB"))).value("CHECKSUM") == "F12C"; },
            10000);
        // Stopped before the first build starts below, as both write to confirmkd02.DB.
        process.kill();
        process.waitForFinished();
        QVERIFY(registered);
        QVERIFY(filled);

        // The first build on the same chip adds the file's 48.
        korvan::ScriptedPrompter prompter;
        korvan::ManualClock clock;
        // Installation, chip and program name are the same as for the process, so only the build
        // number can explain a different sum.
        singlechip::SingleSheetApp first(prompter, clock, QStringLiteral("onesheetkd02"), 1);
        QVERIFY(first.start());
        QVERIFY(first.confirmSheet()->fill());
        // F12C plus 0x30 gives F15C. It stands in the first record, so this fill replaced the sum
        // the second build had left there.
        QCOMPARE(firstRecord(install.path(QStringLiteral("confirmkd02.DB"))).value("CHECKSUM"), QStringLiteral("F15C"));
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so its moc output has to be included after
// it; without that the meta-object that Qt Test reads the slots from is missing.
KORVAN_TEST_MAIN(SecondGroupProgramsTest)
#include "test_sheets_onesheet2.moc"
