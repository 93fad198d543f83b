// The single-chip sheet programs from km02 to kq02 on the demo
// installation, headless: each program's sheet fills itself from the demo
// chip of its type when shown (names, dates, checksum over the demo's code
// and mask files, labels, boxes of the demo's first choices), writes its
// chip table's first record and prints one page. The rows are split in two
// programs (SHEET_ROWS 1 to 3) to keep each one short.
#include "sheets/family/confirmsheet.h"
#include "sheets/family/forms/sheetform.h"
#include "sheets/family/forms/sheetgrid.h"
#include "sheets/family/forms/tpconfirmwatch.h"
#include "sheets/family/members.h"
#include "sheets/family/sheetprogram.h"
#include "sheets/singlechip/forms/singlesheetapp.h"

#include "support/manualclock.h"
#include "support/scriptedprompter.h"
#include "shared/hextext.h"
#include "shared/launcher.h"
#include "shared/selectiontree.h"
#include "shared/treefile.h"

#include "checkrows.h"
#include "onesheetfixture.h"
#include "support/testmain.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QLocale>
#include <QProcess>

using namespace sheets;
using namespace sheets::test;
using korvan::test::TestInstall;

namespace {

// Given to each sheet program by Program::start or by the test itself, so the expected dates do
// not move with the calendar.
const QDate kToday(2024, 11, 5);

// Constructing it starts nothing, so a test can change the files of install first and then build
// app itself, as the ki09 test does. The application comes last among the fields and is therefore
// destroyed first, before the prompter, clock and installation it works with.
struct Program {
    TestInstall install;
    korvan::ScriptedPrompter prompter;
    korvan::ManualClock clock;
    std::unique_ptr<singlechip::SingleSheetApp> app;

    // Selects the chip, then builds and starts the application, and stops at the first step that
    // fails. Note the order of the two ints: build before chip type here, but type before build in
    // row(). Swapped values would compile and pick another chip.
    bool start(const QString& name, int build, int chipType)
    {
        if (!selectDemoChip(install, chipType))
            return false;
        app = std::make_unique<singlechip::SingleSheetApp>(prompter, clock, name, build);
        if (!app->start())
            return false;
        // Needed before show(), since the sheet is filled, date included, at that moment.
        app->program().setToday([] { return kToday; });
        return true;
    }
    SheetForm* sheet() const { return app->sheet(); }
    // Needs a started app. For a grid the sheet does not have it returns a text naming that grid,
    // which no expected value equals, so the comparison fails and says why.
    QString cell(const QString& grid, const QString& field) const
    {
        auto* g = sheet()->findChild<SheetGrid*>(grid);
        return g ? g->cellText(field) : QStringLiteral("<no grid %1>").arg(grid);
    }
    // Gives the recorded boxes as "caption|text" lines for the message of a failed check.
    QStringList boxTexts() const
    {
        QStringList t;
        for (const auto& r : prompter.records)
            t << r.caption + QLatin1Char('|') + r.text;
        return t;
    }
};

// Adds one row to fillsAndPrints and keeps the order of the columns in one place. The type comes
// before the build here, unlike in Program::start. An empty optionGrid means that the sheet's
// first option label is not checked.
void row(const char* program, int type, int build, const char* codeFile, const char* maskFile, const char* codeNo,
    const char* checksum, const char* optionGrid, const char* optionLabel, const QStringList& checked,
    const QStringList& cleared)
{
    // Build 2 gets a suffix, so the two rows of onesheetkh01 appear as "onesheetkh01" and
    // "onesheetkh01 build 2" and can be told apart and run singly.
    QTest::newRow(QByteArray(program).append(build == 2 ? " build 2" : "").constData())
        << QString::fromLatin1(program) << type << build << QString::fromLatin1(codeFile) << QString::fromLatin1(maskFile)
        << QString::fromLatin1(codeNo) << QString::fromLatin1(checksum) << QString::fromLatin1(optionGrid)
        << QString::fromLatin1(optionLabel) << checked << cleared;
}

} // namespace

// SHEET_ROWS decides at compile time what is in this class: 1 gives only sheet rows, 2 adds the
// ki09 holder form test, and 3 adds the tests of editable cells and of the second kh01 build. With
// any other value fillsAndPrints would get no rows. Slots and their _data slots are paired by
// name.
class OnesheetSheetsTest : public QObject {
    Q_OBJECT
private slots:
    // Every option of the demo trees marks its first choice; the checksums
    // are the word sums of the demo code files (or the byte sums of the ROM
    // texts) plus the eight option bytes of the demo mask files.
    void fillsAndPrints_data()
    {
        // row() streams its values in exactly this order, and the QFETCH lines use these names and
        // types. Change all three places together.
        QTest::addColumn<QString>("program");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("build");
        // File names are given in full because they cannot be derived from the program:
        // onesheetkh01 shows ka02.obj, and some mask files end in optioncad.txt instead of .opt.
        QTest::addColumn<QString>("codeFile");
        QTest::addColumn<QString>("maskFile");
        QTest::addColumn<QString>("codeNo");
        QTest::addColumn<QString>("checksum");
        QTest::addColumn<QString>("optionGrid");   // the grid of OPTION1 and the label it shows
        QTest::addColumn<QString>("optionLabel");
        // Names of boxes that must be ticked, then of boxes that must exist but be empty. They are
        // samples; the number of boxes is checked against the member entry.
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<QStringList>("cleared");
#if SHEET_ROWS == 3
        row("onesheetkh01", 33, 1, "ka02.obj", "ka02.opt", "ka02.rom", "A0BF", "optiongrid", "INT0 trigger", QStringList{"lowlevel", "lowlevel1", "pfdboutputenable"}, QStringList{"dualedge", "pfdboutputdisable"});
        // The second build must give the same sheet as the first on the unchanged demo chip. Where
        // the two differ is the subject of kh01SecondBuildRuns.
        row("onesheetkh01", 33, 2, "ka02.obj", "ka02.opt", "ka02.rom", "A0BF", "optiongrid", "INT0 trigger", QStringList{"lowlevel", "lowlevel1", "pfdboutputenable"}, QStringList{"dualedge", "pfdboutputdisable"});
        row("onesheetkw02", 6, 1, "kw02.obj", "kw02.opt", "kw02.rom", "13A5", "DBGrid6", "voltage detect", QStringList{"buzzerselectbox", "voltagedisablebox", "rc2kbox"}, QStringList{"pc1selectbox", "buzzerpfdbox"});
        row("onesheetka01", 66, 1, "kc66.obj", "kc66.opt", "kc66.rom", "F943", "optiongrid", "oscillator", QStringList{"externalbox", "rc2kbox", "int3rise"}, QStringList{"builtinbox", "int3fall"});
        row("onesheetka01d", 78, 1, "kc78.obj", "kc78.opt", "kc78.rom", "CD8F", "optiongrid", "oscillator", QStringList{"externalbox", "rc2kbox", "int3rise"}, QStringList{"builtinbox", "int3fall"});
        row("onesheetka04", 30, 1, "ka04.obj", "ka04.opt", "ka04.rom", "04DF", "optiongrid", "buzzer output", QStringList{"bzbenable", "rc2kbox", "rcbox"}, QStringList{"bzbdisable", "externalbox"});
        row("onesheetka03", 50, 1, "ka03.obj", "ka03.opt", "ka03.rom", "0A02", "optiongrid", "oscillator", QStringList{"builtinbox", "rc2kbox", "resetbox", "lvrenenable"}, QStringList{"builtin2box", "inputportbox"});
        row("onesheetkx01", 13, 1, "kx01.obj", "kx01.opt", "kx01.rom", "88C9", "optiongrid", "buzzer clock", QStringList{"buzzerpfdbox"}, QStringList{"rc6kbox"});
        row("onesheetkw01", 22, 1, "kw01.obj", "kw01.opt", "kw01.rom", "CE24", "optiongrid", "PC1 or buzzer", QStringList{"buzzerbox", "rc2kbox", "rcbox"}, QStringList{"pc1box", "externalbox"});
        row("onesheetka05", 15, 1, "ka05.obj", "ka05.opt", "ka05.rom", "0861", "optiongrid", "time base", QStringList{"timebasertcbox", "rc2kbox", "lvrenenable"}, QStringList{"timebasercbox", "lvrendisable"});
        row("onesheetkx02", 10, 1, "kx02.obj", "kx02.opt", "kx02.rom", "11E1", "optiongrid", "buzzer clock", QStringList{"buzzerpfdbox"}, QStringList{"rc2kbox"});
        // The mask file's name differs from the code file's by more than its ending, so the sheet
        // cannot simply swap .obj for .opt on this chip.
        row("onesheetki01v", 36, 1, "ki01v.obj", "ki01voptioncad.txt", "ki01v.rom", "0F64", "optiongrid", "PD2 output", QStringList{"pd2cmosbox", "pd3cmosbox", "externalpnpbox"}, QStringList{"pd2nmosbox", "externalnpnbox"});
        row("onesheetki01w", 39, 1, "ki01w.obj", "ki01woptioncad.txt", "ki01w.rom", "00A5", "optiongrid", "PD2 output", QStringList{"pd2cmosbox", "externalpnpbox"}, QStringList{"pd2nmosbox"});
        row("onesheetki01", 29, 1, "ki01.obj", "ki01.opt", "ki01.rom", "4271", "optiongrid", "PD2 output", QStringList{"pd2cmosbox", "externalpnpbox"}, QStringList{"pd2nmosbox"});
        row("onesheetkp04iic", 54, 1, "kp04iic.obj", "kp04iic.opt", "kp04iic.rom", "CF44", "optiongrid", "LVR", QStringList{"v5box"}, QStringList{"v3box"});
        row("onesheetkp04", 42, 1, "kp04.obj", "kp04.opt", "kp04.rom", "11B5", "optiongrid", "LVR", QStringList{"v5box"}, QStringList{"v3box"});
        row("onesheetkp01", 40, 1, "kp01.obj", "kp01.opt", "kp01.rom", "1CEF", "optiongrid", "LVR", QStringList{"v5box"}, QStringList{"v3box"});
        row("onesheetkp04spi", 53, 1, "kp04spi.obj", "kp04spi.opt", "kp04spi.rom", "E272", "optiongrid", "LVR", QStringList{"v5box"}, QStringList{"v3box"});
        // The empty grid and label make fillsAndPrints skip the label check on the sheet and on
        // the page. Names, sum, record and number of boxes are still checked.
        row("onesheetki08", 37, 1, "kc37.obj", "kc37.opt", "kc37.rom", "DB79", "", "", QStringList{}, QStringList{});
        row("onesheetkq01", 17, 1, "kq01.obj", "kq01.opt", "kq01.rom", "72B7", "optiongrid", "supply voltage", QStringList{"voltage5vbox", "powertypeacbox"}, QStringList{"voltage3vbox", "powertypedcbox"});
        row("onesheetkq02", 9, 1, "kq02.obj", "kq02.opt", "kq02.rom", "CBD0", "optiongrid", "supply voltage", QStringList{"voltage5vbox", "rtc32kbox"}, QStringList{"voltage3vbox", "onepinrcbox"});
#elif SHEET_ROWS == 1
        row("onesheetkm02", 28, 1, "km02.obj", "km02.opt", "km02.rom", "DCEE", "optiongrid", "RTC or RC16k", QStringList{"rc32kbox", "bias3box", "common3box", "buzzerpfdbox", "segbox"}, QStringList{"rtcbox", "pd3xbox"});
        row("onesheetkp06", 72, 1, "kp06.obj", "kp06.opt", "kp06.rom", "B4CB", "optiongrid", "watchdog", QStringList{"enablebox", "v45box", "tp0box"}, QStringList{"disablebox", "tp01box"});
        row("onesheetkr05", 82, 1, "kr05.obj", "kr05.opt", "kr05.rom", "DC41", "optiongrid", "wake-up trigger", QStringList{"lowbox", "specialiobox", "tp0box", "cmpbox"}, QStringList{"dualbox", "normaliobox"});
        row("onesheetkr07", 89, 1, "kr07.obj", "kr07.opt", "kr07.rom", "0DFC", "optiongrid", "wake-up trigger", QStringList{"lowbox", "tp0box"}, QStringList{"dualbox"});
        row("onesheetkr04", 81, 1, "kr04.obj", "kr04.opt", "kr04.rom", "1E76", "optiongrid", "INT0 trigger", QStringList{"int0low", "int1pb0", "lvrenable"}, QStringList{"int0dual", "lvrdisable"});
        row("onesheetkp10", 83, 1, "kp10.obj", "kp10.opt", "kp10.rom", "E36A", "optiongrid", "PWM0 start", QStringList{"pwm0start1", "int0low", "cmp"}, QStringList{"pwm0start0", "smt"});
        // Shows the same three file names as the onesheetkm02 row, yet expects F892 instead of
        // DCEE: the chips differ, type 16 here and 28 there, and equal names do not mean equal
        // sums.
        row("onesheetkm02l", 16, 1, "km02.obj", "km02.opt", "km02.rom", "F892", "optiongrid", "RTC or RC32k", QStringList{"rc32kbox", "bias3box", "segbox"}, QStringList{"rtcbox", "bias2box"});
        row("onesheetkm01l", 61, 1, "km01l.obj", "km01l.opt", "km01l.rom", "67DA", "optiongrid", "32k oscillator", QStringList{"disable32kbox", "common3box", "pa0phrkbwbox", "pb1selectbox"}, QStringList{"enable32kbox", "seg12selectbox"});
        row("onesheetkr02", 77, 1, "kr02.obj", "kr02.opt", "kr02.rom", "3966", "optiongrid", "wake-up trigger", QStringList{"lowbox", "lvrenbox", "tp0box", "cmpbox"}, QStringList{"lvrdisbox", "smtbox"});
        row("onesheetkf03l", 58, 1, "kc58.obj", "kc58.opt", "kc58.rom", "2C43", "optiongrid", "RC resistor", QStringList{"externalrcbox", "rc128kbox", "nobuzzerbox", "common3box", "fastbox"}, QStringList{"builtinrcbox", "slowbox"});
        row("onesheetkf03", 69, 1, "kc69.obj", "kc69.opt", "kc69.rom", "2B04", "optiongrid", "RC resistor", QStringList{"externalrcbox", "fastbox"}, QStringList{"builtinrcbox"});
        row("onesheetka08", 73, 1, "ka08.obj", "ka08.opt", "ka08.rom", "3B62", "optiongrid", "watchdog", QStringList{"disablebox", "resetbox", "lpbox", "box10ns"}, QStringList{"enablebox", "xtbox"});
        row("onesheetkr02m", 80, 1, "kr02m.obj", "kr02m.opt", "kr02m.rom", "D93B", "optiongrid", "wake-up trigger", QStringList{"lowbox", "tp0box"}, QStringList{"normaliobox"});
        row("onesheetkp07", 75, 1, "kp07.obj", "kp07.opt", "kp07.rom", "ECE0", "optiongrid", "PWM0 start", QStringList{"pwm0start1", "lvrenable", "specialio"}, QStringList{"pwm0start0", "normalio"});
        row("onesheetkf01", 18, 1, "kf01.obj", "kf01.opt", "kf01.rom", "48E0", "optiongrid", "RC or RTC", QStringList{"rc32kbox", "rt1box", "seg11seg10box", "rc32koscbox"}, QStringList{"rtcbox", "pb0box"});
        row("onesheetkr01", 65, 1, "kr01.obj", "kr01.opt", "kr01.rom", "5190", "optiongrid", "wake-up trigger", QStringList{"lowbox", "a5vbox", "tp0box"}, QStringList{"a3vbox", "normaliobox"});
        row("onesheetkn01", 5, 1, "kn01.obj", "kn01.opt", "kn01.rom", "7FE3", "optiongrid", "oscillator", QStringList{"rcbox", "common3box", "pa0nowakeupbox"}, QStringList{"crystalbox", "pa0wakeupbox"});
        row("onesheetki05", 64, 1, "ki05.obj", "ki05.opt", "ki05.rom", "D1CA", "optiongrid", "oscillator", QStringList{"builtinbox", "timebasertcbox", "segbox"}, QStringList{"builtin2box", "timebasercbox"});
#elif SHEET_ROWS == 2
        row("onesheetka07", 68, 1, "ka07.obj", "ka07.opt", "ka07.rom", "E17E", "optiongrid", "watchdog", QStringList{"enablebox", "v45box", "lpbox"}, QStringList{"disablebox", "v25box"});
        row("onesheetkw03", 67, 1, "kw03.obj", "kw03.opt", "kw03.rom", "8E6F", "optiongrid", "watchdog", QStringList{"enablebox", "lpbox"}, QStringList{"disablebox"});
        row("onesheetki04", 31, 1, "ki04.obj", "ki04.opt", "ki04.rom", "822F", "optiongrid", "CPU clock", QStringList{"a364mbox", "pb1cmosbox", "externalpnpbox", "yesnobox"}, QStringList{"a455kbox", "pb1nmosbox", "firsttimebox"});
        row("onesheetki09", 71, 1, "ki09.obj", "ki09.opt", "ki09.rom", "E32C", "optiongrid", "oscillator", QStringList{"rcbox", "pd2cmosbox", "k1box"}, QStringList{"resonatorbox", "k1reservedbox"});
        row("onesheetki04f", 55, 1, "ki04f.obj", "ki04f.opt", "ki04f.rom", "7F50", "optiongrid", "CPU clock", QStringList{"a364mbox", "pb7cmosbox"}, QStringList{"a455kbox"});
        row("onesheetki04d", 32, 1, "ki04d.obj", "ki04d.opt", "ki04d.rom", "8332", "optiongrid", "CPU clock", QStringList{"a364mbox", "pb7cmosbox"}, QStringList{"a455kbox"});
        row("onesheetkr03mc", 79, 1, "kr03mc.obj", "kr03mc.opt", "kr03mc.rom", "D807", "optiongrid", "watchdog", QStringList{"WDTEenable", "LDOS27v", "PWMstart1"}, QStringList{"WDTEdisable", "PWMstart0"});
        // From here to the onesheetkr06 row the first label is "Option 1" and no box is named. The
        // box count in fillsAndPrints still has to agree with the member entry.
        row("onesheetkr08", 84, 1, "kc84.obj", "kc84.opt", "kc84.rom", "E59B", "optiongrid", "Option 1", QStringList{}, QStringList{});
        row("onesheetkr09", 85, 1, "kc85.obj", "kc85.opt", "kc85.rom", "636E", "optiongrid", "Option 1", QStringList{}, QStringList{});
        row("onesheetkp12", 86, 1, "kc86.obj", "kc86.opt", "kc86.rom", "E13F", "optiongrid", "Option 1", QStringList{}, QStringList{});
        row("onesheetkp11", 87, 1, "kc87.obj", "kc87.opt", "kc87.rom", "CF12", "optiongrid", "Option 1", QStringList{}, QStringList{});
        row("onesheetkp09", 88, 1, "kc88.obj", "kc88.opt", "kc88.rom", "ECE0", "optiongrid", "Option 1", QStringList{}, QStringList{});
        row("onesheetkr11", 90, 1, "kc90.obj", "kc90.opt", "kc90.rom", "BF79", "optiongrid", "Option 1", QStringList{}, QStringList{});
        row("onesheetkr10mc", 91, 1, "kc91.obj", "kc91.opt", "kc91.rom", "3D4D", "optiongrid", "Option 1", QStringList{}, QStringList{});
        row("onesheetkp11b", 92, 1, "kc92.obj", "kc92.opt", "kc92.rom", "1B1F", "optiongrid", "Option 1", QStringList{}, QStringList{});
        row("onesheetkr06", 93, 1, "kc93.obj", "kc93.opt", "kc93.rom", "F8E7", "optiongrid", "Option 1", QStringList{}, QStringList{});
        row("onesheetki04c", 38, 1, "ki04c.obj", "ki04coptioncad.txt", "ki04c.rom", "826B", "optiongrid", "CPU clock", QStringList{"a364mbox", "pb1cmosbox"}, QStringList{"a455kbox", "pb1nmosbox"});
        // A different program on the same chip, type 38, as the row above, so files and sum are
        // equal. A change to that demo chip's files has to be made in both rows.
        row("onesheetki04b", 38, 1, "ki04c.obj", "ki04coptioncad.txt", "ki04c.rom", "826B", "optiongrid", "CPU clock", QStringList{"a364mbox", "externalpnpbox"}, QStringList{"externalnpnbox"});
        row("onesheetkp01ice", 59, 1, "kp01ice.obj", "kp01ice.opt", "kp01ice.rom", "ED47", "optiongrid", "PFDB", QStringList{"pfdbenablebox", "lowbox", "tp0box", "v5box"}, QStringList{"pfdbdisablebox", "tp01box"});
#endif
    }
    // Checks one sheet in the order in which its data arises: started but hidden, filled by the
    // show, written to the table, printed. Caption, object name, table name and number of boxes
    // come from the member entry, the rest of the expected values from the row.
    void fillsAndPrints()
    {
        QFETCH(QString, program);
        QFETCH(int, type);
        QFETCH(int, build);
        QFETCH(QString, codeFile);
        QFETCH(QString, maskFile);
        QFETCH(QString, codeNo);
        QFETCH(QString, checksum);
        QFETCH(QString, optionGrid);
        QFETCH(QString, optionLabel);
        QFETCH(QStringList, checked);
        QFETCH(QStringList, cleared);

        // Each row gets an installation of its own, so the single record found below must come
        // from this program.
        Program p;
        QVERIFY(p.start(program, build, type));
        const Member* m = p.app->member();
        // Pointers are compared, so the application must use the very entry that the name and
        // build lead to, not an equal one.
        QCOMPARE(m, findMember(program, build));
        QVERIFY(!p.sheet()->isVisible());
        p.app->show();   // the show fills the sheet
        QVERIFY(p.sheet()->isVisible());
        // A box raised during the fill would be recorded here. The joined texts are then the
        // failure message.
        QVERIFY2(p.prompter.records.isEmpty(), qPrintable(p.boxTexts().join(QLatin1Char('\n'))));
        QVERIFY(!p.app->watch()->isVisible());
        // One show must draw the block picture once; a second draw would mean that the sheet was
        // filled twice.
        QCOMPARE(p.app->confirmSheet()->blockDraws(), 1);
        // Compares the form with the member entry, so this shows that the entry reached the form.
        // A caption changed in the entry changes the expectation with it.
        QCOMPARE(p.sheet()->windowTitle(), m->caption);
        QCOMPARE(p.sheet()->objectName(), m->objectName());
        QCOMPARE(p.app->program().state.chiptype, type);

        const QString today = QLocale::system().toString(kToday, QLocale::ShortFormat);
        QCOMPARE(p.cell(QStringLiteral("codefilegrid"), QStringLiteral("CODEFILE")), codeFile);
        QCOMPARE(p.cell(QStringLiteral("maskfilegrid"), QStringLiteral("MASKFILE")), maskFile);
        QCOMPARE(p.cell(QStringLiteral("projectgrid"), QStringLiteral("CODENO")), codeNo);
        QCOMPARE(p.cell(QStringLiteral("customergrid"), QStringLiteral("DATE")), today);
        QCOMPARE(p.cell(QStringLiteral("checksumgrid"), QStringLiteral("CHECKSUM")), checksum);
        // Only the row of onesheetki08 leaves the grid empty. An empty name must not be looked up,
        // as cell() would report a missing grid.
        if (!optionGrid.isEmpty())
            QCOMPARE(p.cell(optionGrid, QStringLiteral("OPTION1ID")), optionLabel);
        // Testing the pointer first turns a misspelt or missing box into a failure that names it.
        for (const QString& b : checked)
            QVERIFY2(p.sheet()->box(b) && p.sheet()->box(b)->isChecked(), qPrintable(b));
        // The box has to be there as well as empty; a sheet that lacks it does not pass.
        for (const QString& b : cleared)
            QVERIFY2(p.sheet()->box(b) && !p.sheet()->box(b)->isChecked(), qPrintable(b));
        // Counts the boxes on the form against the member's list, which catches a box that was
        // never made or made twice, even where the row names none.
        QCOMPARE(p.sheet()->findChildren<QCheckBox*>().size(), m->boxes.size());
        // Every check row the sheet shows reads with its label.
        QCOMPARE(unlabelledCheckRows(*p.sheet()), QStringList());

        // The chip table's first record, the only one.
        int records = 0;
        // Gives the fields of the first record and, through records, how many the table holds.
        // More than one would mean that the fill appended instead of keeping a single record.
        const auto rec = firstRecord(p.install.path(m->table), &records);
        QCOMPARE(records, 1);
        QCOMPARE(rec.value("NUMBER"), QStringLiteral("0001"));
        QCOMPARE(rec.value("CODEFILE"), codeFile);
        QCOMPARE(rec.value("MASKFILE"), maskFile);
        QCOMPARE(rec.value("CHECKSUM"), checksum);
        QCOMPARE(rec.value("BOTTOMDATE"), today);
        // Only the ending is fixed. What stands before it depends on the chip and is not a column
        // of the rows.
        QVERIFY(rec.value("TITLE").endsWith(QLatin1String(" code release")));

        // One printed page with the sheet's texts.
        const QString pdf = p.install.path(QStringLiteral("sheet.pdf"));
        // The path has to be queued before the action is triggered, because the printer question
        // comes up during the trigger. The file is read back straight after it.
        p.prompter.answerPrinterPdf(pdf);
        p.sheet()->findChild<QAction*>(QStringLiteral("printpopmenu"))->trigger();
        QCOMPARE(korvan::test::pdfPageCount(pdf), 1);
        const QString text = korvan::test::pdfText(pdf);
        // The title is taken from the table record, so page and table have to agree on it. The
        // date is not among the texts looked for here.
        QStringList expected = {QStringLiteral("CODE OPTION CONFIRMATION"), rec.value("TITLE"), codeFile, maskFile,
            checksum, codeNo, QStringLiteral("RELEASE CHECK LIST"), QStringLiteral("Korvan signature")};
        // Appending an empty label would add nothing to the check, since each text contains the
        // empty string.
        if (!optionGrid.isEmpty())
            expected << optionLabel;
        for (const QString& e : expected)
            QVERIFY2(text.contains(e), qPrintable(e));
    }
#if SHEET_ROWS == 2
    // ki09 on the demo chip with its fourth option on the third choice: the
    // first mask byte counts with bit 3 cleared and the holder form shows
    // the patched mask lines beside the sheet, not modal.
    void ki09ShowsTheHolderForm()
    {
        // Program::start is not used here: it would select the chip and build the application in
        // one go, leaving no room to change the option tree between the two steps.
        Program p;
        QVERIFY(selectDemoChip(p.install, 71));
        // The two trees run in parallel: the same group and chip index leads to a chip in one and
        // to its options in the other. That is why the chip is looked up in selection but the node
        // is taken from options.
        korvan::Tree selection, options;
        QVERIFY(selection.load(p.install.path(QStringLiteral("icselect.dat"))));
        QVERIFY(options.load(p.install.path(QStringLiteral("opticselect.dat"))));
        // Children count from 0, so child(3) below is the fourth option. It stays null if no chip
        // has confirmid 71, which the check after the loops reports.
        korvan::TreeNode* fourth = nullptr;
        for (int g = 0; !fourth && g < selection.first()->childCount(); ++g)
            for (int c = 0; c < selection.first()->child(g)->childCount(); ++c)
                if (korvan::keyValue(selection.first()->child(g)->child(c), QStringLiteral("confirmid")) == "71")
                    fourth = options.first()->child(g)->child(c)->child(3);
        // Guards the two lines below, which use the first and the third choice, at index 0 and 2.
        QVERIFY(fourth && fourth->childCount() == 3);
        // A choice is marked by a child reading "true". The demo marks the first choice, so the
        // mark has to be taken off there before the third gets it; otherwise two choices of one
        // option would be marked.
        fourth->child(0)->removeChildren();
        fourth->child(2)->addChild(QStringLiteral("true"));
        // The application reads the tree from the installation, so the change has to be saved
        // before it is built.
        QVERIFY(korvan::test::saveStateTree(options, p.install.path(QStringLiteral("opticselect.dat"))));
        const QString mask = p.install.path(QStringLiteral("IR/KI09/ki09mask.hex"));
        QFile f(mask);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The whole content is kept for the last check, which shows that the patch is made only in
        // what the form displays.
        const QByteArray before = f.readAll();
        f.close();
        // Takes the second line of the file and from it the two hex digits at position 9. In an
        // Intel HEX record that is the first data byte, after the colon and the digits for length
        // (2), address (4) and type (2).
        const int first = before.split('\n').value(1).mid(9, 2).toInt(nullptr, 16);

        // The application is built by hand here without naming a build, then started and given the
        // fixed day just as Program::start does.
        p.app = std::make_unique<singlechip::SingleSheetApp>(p.prompter, p.clock, QStringLiteral("onesheetki09"));
        QVERIFY(p.app->start());
        p.app->program().setToday([] { return kToday; });
        p.app->show();
        // The third choice must show in the boxes: k1reservedbox is ticked and k1box, which the
        // ordinary ki09 row expects ticked, is not.
        QVERIFY(p.sheet()->box(QStringLiteral("k1reservedbox"))->isChecked());
        QVERIFY(!p.sheet()->box(QStringLiteral("k1box"))->isChecked());
        QVERIFY(p.app->watch()->isVisible());
        // A modal form would block the sheet while the mask lines are shown.
        QVERIFY(!p.app->watch()->isModal());
        auto* box = p.app->watch()->findChild<QListWidget*>(QStringLiteral("maskchecksumbox"));
        // The next line reads item 1, so the list needs at least two lines. It corresponds to the
        // second line of the file read above.
        QVERIFY(box && box->count() > 1);
        // 0xF7 has every bit set but bit 3. A first byte of FF would have to read F7, while one
        // with bit 3 already clear would be unchanged.
        QCOMPARE(box->item(1)->text().mid(9, 2), korvan::inttohex2(first & 0xF7));
        // The sum is the demo sum less the cleared bit; the file is untouched.
        const int demoSum = 0xE1CE;
        QCOMPARE(p.cell(QStringLiteral("checksumgrid"), QStringLiteral("CHECKSUM")),
            korvan::inttohex4((demoSum - (first & 0x08)) & 0xFFFF));
        // The file was closed after the first reading, so opening it again reads from the start
        // and sees anything the program might have written.
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }
#endif
#if SHEET_ROWS == 3
    // Of the cells only CUSTOMER, PROJECT and the CHECK6 values may be typed
    // into; the rows after CHECK6 on the ka02 sheet show CHECK7 and CHECK8.
    void editableCells_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<int>("type");
        // The grids whose value cell is open for typing, listed by object name because sheets
        // differ: kw02 has five of them, kh01 only one.
        QTest::addColumn<QStringList>("check6Grids");
        QTest::newRow("kh01") << "onesheetkh01" << 33 << QStringList{"check6grid"};
        QTest::newRow("kw02") << "onesheetkw02" << 6
                              << QStringList{"check6grid", "DBGrid2", "DBGrid3", "DBGrid4", "DBGrid5"};
        QTest::newRow("ka01") << "onesheetka01" << 66 << QStringList{"DBGrid3", "DBGrid4"};
        QTest::newRow("kq01") << "onesheetkq01" << 17 << QStringList{"check6grid", "DBGrid2", "DBGrid3", "DBGrid5"};
    }
    // Collects each editable cell of the sheet and compares the list with the expected one as a
    // whole. A cell that wrongly accepts typing fails the test just like one that wrongly refuses
    // it.
    void editableCells()
    {
        QFETCH(QString, program);
        QFETCH(int, type);
        QFETCH(QStringList, check6Grids);
        Program p;
        QVERIFY(p.start(program, 1, type));
        p.app->show();
        QStringList editable;
        // Goes through all the grids of the form, not only the listed ones. The item is tested
        // first because a cell without one gives a null pointer.
        for (SheetGrid* g : p.sheet()->findChildren<SheetGrid*>())
            for (int r = 0; r < g->rowCount(); ++r)
                for (int c = 0; c < g->columnCount(); ++c)
                    if (g->item(r, c) && (g->item(r, c)->flags() & Qt::ItemIsEditable))
                        editable << g->objectName() + QLatin1Char('/') + g->item(r, c)->text();
        // Entries have the form "grid/text". Nothing after the slash means that the cell must also
        // be empty after the fill, so an editable cell that already holds a value would fail.
        QStringList expected = {QStringLiteral("customergrid/"), QStringLiteral("projectgrid/")};
        for (const QString& g : check6Grids)
            expected << g + QStringLiteral("/");   // the result left for the signer
        // Both lists are sorted, so the order in which the form holds its grids does not matter.
        editable.sort();
        expected.sort();
        QCOMPARE(editable, expected);
        // Only this row has the extra rows. The CHECK7 label is compared with the one in the
        // table, so its wording may change, while the CHECK8 value must be empty.
        if (program == QLatin1String("onesheetkh01")) {
            QCOMPARE(p.cell(QStringLiteral("DBGrid2"), QStringLiteral("CHECK7ID")),
                firstRecord(p.install.path(QStringLiteral("confirmaka02.DB"))).value("CHECK7ID"));
            QCOMPARE(p.cell(QStringLiteral("DBGrid3"), QStringLiteral("CHECK8")), QString());
        }
    }

    // The second build of onesheetkh01, a program of the same name in a
    // folder of its own, takes its names from "fileload" and "filepath": a
    // "fileload" naming another file gives other names and another code
    // file, which the first build does not read.
    void kh01SecondBuildRuns()
    {
        TestInstall install;
        // Type 33 is the chip of both kh01 rows in fillsAndPrints, where the untouched demo gives
        // ka02.obj and A0BF.
        QVERIFY(selectDemoChip(install, 33));
        korvan::Tree selection;
        QVERIFY(selection.load(install.path(QStringLiteral("icselect.dat"))));
        for (int g = 0; g < selection.first()->childCount(); ++g)
            for (int c = 0; c < selection.first()->child(g)->childCount(); ++c) {
                korvan::TreeNode* chip = selection.first()->child(g)->child(c);
                // Only the file's base name is meant to be used: the key points to d:\elsewhere,
                // while prog.obj is written to SAMPLES/ka02 below and has to be found there.
                if (korvan::keyValue(chip, QStringLiteral("confirmid")) == "33")
                    korvan::writeKey(chip, QStringLiteral("fileload"), QStringLiteral("d:\\elsewhere\\prog.asm"));
            }
        // The process started below has its own memory and sees only what is saved by then.
        QVERIFY(korvan::test::saveStateTree(selection, install.path(QStringLiteral("icselect.dat"))));
        // prog.obj in the filepath folder: one line of eight 0001 after line 0.
        install.write(QStringLiteral("SAMPLES/ka02/prog.obj"),
            "\r\n@0000  0001  0001  0001  0001  0001  0001  0001  0001\r\n");
        const QString exe = korvan::Launcher::programFolder() + QStringLiteral("/build2/onesheetkh01");
        // Checked apart from the start, so a program that was not built is reported with its path.
        QVERIFY2(QFile::exists(exe), qPrintable(exe));
        QProcess process;
        process.setProgram(exe);
        process.start();
        QVERIFY(process.waitForStarted());
        const QString table = install.path(QStringLiteral("confirmaka02.DB"));
        // The process fills the table in its own time, so the record is polled. Eight words of
        // 0001 give 8 and the option bytes 0x02FD, together 0305. Reading ka02.obj instead would
        // give another sum, and the wait would run out.
        const bool filled = korvan::test::waitUntil(
            [&] { return firstRecord(table).value("CHECKSUM") == QLatin1String("0305"); }, 10000);
        // The result is held in filled until the process is gone, because a failing QVERIFY
        // returns at once and would skip the kill.
        process.kill();
        process.waitForFinished();
        QVERIFY(filled);
        const auto rec = firstRecord(table);
        // 8 x 0001 and the eight option bytes of the demo's ka02 mask file.
        QCOMPARE(rec.value("CODEFILE"), QStringLiteral("prog.obj"));
        // The mask file's name follows "fileload" as well, although the option bytes in the sum
        // are those of the ka02 mask file.
        QCOMPARE(rec.value("MASKFILE"), QStringLiteral("prog.opt"));
    }
#endif
};

// The moc output is included after this because the class is declared in a .cpp file. Without it
// the slots would have no meta-object and the test would not link.
KORVAN_TEST_MAIN(OnesheetSheetsTest)
#include "test_sheets_onesheetsheets.moc"
