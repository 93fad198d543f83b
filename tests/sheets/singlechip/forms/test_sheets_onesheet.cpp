// The single-chip sheet programs on the demo installation, headless: each
// program's sheet is its main form and fills itself when shown, writes its
// table's first record and prints one page; the hidden forms stay hidden; the
// programmer finds a running program by its name and brings it to the front.
#include "sheets/family/confirmsheet.h"
#include "sheets/family/forms/printersetup.h"
#include "sheets/family/forms/sheetform.h"
#include "sheets/family/forms/sheetgrid.h"
#include "sheets/family/forms/tpconfirmwatch.h"
#include "sheets/family/members.h"
#include "sheets/family/sheetprogram.h"
#include "sheets/singlechip/forms/singlesheetapp.h"
#include "sheets/singlechip/forms/tpconfirmselection.h"

#include "shared/installfolder.h"
#include "support/manualclock.h"
#include "support/mouse.h"
#include "support/scriptedprompter.h"
#include "shared/launcher.h"
#include "shared/messagebus.h"

#include "onesheetfixture.h"
#include "support/testmain.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>

#include <sys/stat.h>

using namespace sheets;
using namespace sheets::test;
using korvan::test::TestInstall;

namespace {

// The fixed day every run works with. It is handed over after start() and before the sheet is
// shown, so DATE, BOTTOMDATE and the date label can be compared with a known value whatever day
// the tests run.
const QDate kToday(2024, 11, 5);

// Holds one program together with the installation, the scripted answers and the clock it runs on.
// The application is the last member, so it is destroyed first, while the prompter and clock
// passed to it and the files it works on are still there; keep that order when adding members.
struct Program {
    TestInstall install;
    korvan::ScriptedPrompter prompter;
    korvan::ManualClock clock;
    QString name;
    // The number a chip carries under "confirmid"; start() selects the demo chip by it.
    int chipType;
    // Null until start() has built it, so sheet(), cell(), table() and print() may only be used
    // after that. A failed application start leaves it set, which lets a test look at app->sheet()
    // afterwards.
    std::unique_ptr<singlechip::SingleSheetApp> app;

    // Only notes the name and type. The installation already exists at this point, so a test can
    // remove or change files before it calls start().
    Program(const QString& program, int type)
        : name(program)
        , chipType(type)
    {
    }
    // One run of the program: the demo selection on its chip, the forms.
    bool start()
    {
        // The selection goes to the disk before the application is built. When this fails, app
        // stays as it was and nothing is started.
        if (!selectDemoChip(install, chipType))
            return false;
        // The new application is built before the assignment deletes an old one. A test that wants
        // a second run on the same installation therefore calls app.reset() first, so that the two
        // never exist side by side.
        app = std::make_unique<singlechip::SingleSheetApp>(prompter, clock, name);
        if (!app->start())
            return false;
        // Reached only after a good start, and early enough: the fill happens on show(), so the
        // sheet already sees the fixed day.
        app->program().setToday([] { return kToday; });
        return true;
    }
    SheetForm* sheet() const { return app->sheet(); }
    QString cell(const QString& grid, const QString& field) const
    {
        // Grids are found by object name. A wrong name gives the text "<no grid ...>" instead of a
        // null access, so the failing comparison itself tells which grid was looked for.
        auto* g = sheet()->findChild<SheetGrid*>(grid);
        return g ? g->cellText(field) : QStringLiteral("<no grid %1>").arg(grid);
    }
    QString table() const { return install.path(app->member()->table); }
    QStringList boxTexts() const
    {
        // Caption and text are joined with a bar, so one string comparison covers both, as in
        // "file not valid|...".
        QStringList t;
        for (const auto& r : prompter.records)
            t << r.caption + QLatin1Char('|') + r.text;
        return t;
    }
    // Triggers the action directly without opening the menu. The answer to the printer choice has
    // to be scripted beforehand, since the callers check the outcome as soon as this returns.
    void print() const { sheet()->findChild<QAction*>(QStringLiteral("printpopmenu"))->trigger(); }
};

QString today()
{
    // Written with the machine's own locale, so no date text is fixed in the tests. The
    // comparisons hold as long as the sheet uses the same locale and the short format.
    return QLocale::system().toString(kToday, QLocale::ShortFormat);
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// one it is named after. Each test builds its own installation, so the tables, selections and bus
// folders of one test do not reach the next.
class OnesheetProgramsTest : public QObject {
    Q_OBJECT
private slots:
    // Every program over the demo installation with its chip selected: the
    // demo's code, mask and label files give the sheet below. Every option of
    // the demo marks its first choice.
    void fillsAndPrints_data()
    {
        // The rows below stream their values in exactly this column order, and the test fetches
        // them by column name. A new column needs a value at the same place in each row and its
        // own QFETCH.
        QTest::addColumn<QString>("program");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("caption");
        // Kept as text and not as a number, because the sheet shows four digits with leading
        // zeros, as in "01F9" or "00EE".
        QTest::addColumn<QString>("checksum");
        QTest::addColumn<QString>("optionGrid");   // a grid, its label field and the label it shows
        QTest::addColumn<QString>("optionField");
        QTest::addColumn<QString>("optionLabel");
        // Boxes that must be ticked because the first choice of their option is marked. The
        // cleared list names boxes that must stay empty, so a sheet that ticked everything would
        // fail too.
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<QStringList>("cleared");
        QTest::addColumn<QStringList>("printed");   // texts besides the family's and the file names

        // The object name of the label grid differs between the forms: "option19id" here,
        // "option14grid" or plain "optiongrid" in other rows. That is why the grid and its field
        // are separate columns.
        QTest::newRow("kf04") << "onesheetkf04" << 25 << "confirm kf04" << "34BF" << "option19id" << "OPTION19ID" << "LCD bias"
                              << QStringList{"vbvddbox", "rfone00box", "lvrc00box", "lcd3combox", "seg000box"}
                              << QStringList{"vbvrefbox", "rfone11box", "lcd6combox", "lcd8combox", "lcd11box"}
                              << QStringList{"SEG pins", "VDD/2", "RC built-in,input port enable", "PC2-PC3,PD0-PD3"};
        QTest::newRow("kf02") << "onesheetkf02" << 8 << "confirm kf02" << "01F9" << "option14grid" << "OPTION14ID" << "RC oscillator"
                              << QStringList{"rc32kbox", "seg12box", "rc32koscbox", "nobuzzerbox", "rcselectbox"}
                              << QStringList{"rtcbox", "pb1box", "rc64kbox", "externalrcbox", "crystalselectbox"}
                              << QStringList{"main oscillator", "SEG31 SEG30 SEG29", "crystal/resonator"};
        // The caption expected here reads "confirm kd01" although the program is onesheetkd04, so
        // the caption cannot be built from the program name and has a column of its own.
        QTest::newRow("kd04") << "onesheetkd04" << 43 << "confirm kd01" << "948C" << "optiongrid" << "OPTION1ID" << "touch pads (port Y)"
                              << QStringList{"tp0ybox", "lowbox", "tp0box", "v5box"}
                              << QStringList{"tp1ybox", "dualbox", "tp07box", "v3box"}
                              << QStringList{"wake-up trigger", "falling edge", "tp0-7"};
        QTest::newRow("kx03") << "onesheetkx03" << 14 << "confirm kx03" << "5ECE" << "option9grid" << "OPTION9ID" << "RTC"
                              << QStringList{"enablekeyscanbox", "seg41box", "seg5249box", "common8box", "rtcenable"}
                              << QStringList{"disablekeyscanbox", "pc0box", "pbhighbox", "common9box", "rtcdisable"}
                              << QStringList{"PB high or SEG52-49", "SEG48 to SEG45", "key scan enable"};
        QTest::newRow("ki07") << "onesheetki07" << 24 << "confirm ki07" << "8716" << "option10grid" << "OPTION10ID" << "oscillator"
                              << QStringList{"pb0nmosbox", "pb1cmosbox", "fsysby2box", "resonatorbox"}
                              << QStringList{"pb0cmosbox", "dacbox", "pb1nmosbox", "rcbox"}
                              << QStringList{"system clock", "PB7 C MOS", "System/2"};
        QTest::newRow("ki06") << "onesheetki06" << 23 << "confirm ki06" << "69C0" << "optiongrid" << "OPTION1ID" << "PB0 output"
                              << QStringList{"dacbox", "pb7cmosbox", "fsysby2box"}
                              << QStringList{"pb0nmosbox", "pb7nmosbox", "fsysbox"}
                              << QStringList{"PB0 NMOS", "DAC", "resonator"};
        QTest::newRow("kd01") << "onesheetkd01" << 35 << "confirm kd01" << "00EE" << "option4grid" << "OPTION4ID" << "supply voltage"
                              << QStringList{"pfdbenablebox", "lowbox", "tp0box", "v5box"}
                              << QStringList{"pfdbdisablebox", "risingbox", "tp01box", "v3box"}
                              << QStringList{"PFDB", "disable", "rising edge"};
    }
    void fillsAndPrints()
    {
        QFETCH(QString, program);
        QFETCH(int, type);
        QFETCH(QString, caption);
        QFETCH(QString, checksum);
        QFETCH(QString, optionGrid);
        QFETCH(QString, optionField);
        QFETCH(QString, optionLabel);
        QFETCH(QStringList, checked);
        QFETCH(QStringList, cleared);
        QFETCH(QStringList, printed);

        Program p(program, type);
        // Drops the eight letters of "onesheet": "onesheetkf04" leaves "kf04", from which the
        // expected kf04.obj, kf04.opt, kf04.rom and "kf04 code release" are made.
        const QString chip = program.mid(8);
        QVERIFY(p.start());
        QVERIFY(!p.sheet()->isVisible());
        // Starting alone must not fill anything. The counter goes from 0 here to 1 after the show,
        // and it must still be 1 after printing.
        QCOMPARE(p.app->confirmSheet()->blockDraws(), 0);
        p.app->show();   // the show fills the sheet
        QVERIFY(p.sheet()->isVisible());
        // A complete demo installation gives no reason for a message, so any box is a failure; its
        // caption and text are printed to show what went wrong.
        QVERIFY2(p.prompter.records.isEmpty(), qPrintable(p.boxTexts().join(QLatin1Char('\n'))));
        QCOMPARE(p.app->confirmSheet()->blockDraws(), 1);
        QCOMPARE(p.sheet()->windowTitle(), caption);
        QCOMPARE(p.app->program().state.chiptype, type);

        // Names, dates, checksum, labels on the sheet.
        QCOMPARE(p.cell(QStringLiteral("codefilegrid"), QStringLiteral("CODEFILE")), chip + QStringLiteral(".obj"));
        QCOMPARE(p.cell(QStringLiteral("maskfilegrid"), QStringLiteral("MASKFILE")), chip + QStringLiteral(".opt"));
        QCOMPARE(p.cell(QStringLiteral("projectgrid"), QStringLiteral("CODENO")), chip + QStringLiteral(".rom"));
        QCOMPARE(p.cell(QStringLiteral("customergrid"), QStringLiteral("DATE")), today());
        QCOMPARE(p.cell(QStringLiteral("checksumgrid"), QStringLiteral("CHECKSUM")), checksum);
        QCOMPARE(p.cell(optionGrid, optionField), optionLabel);
        QCOMPARE(p.sheet()->findChild<QLabel*>(QStringLiteral("datetext"))->text(), today());
        // The pointer is tested before the state, so a box name the form does not have fails with
        // that name instead of crashing.
        for (const QString& b : checked)
            QVERIFY2(p.sheet()->box(b) && p.sheet()->box(b)->isChecked(), qPrintable(b));
        for (const QString& b : cleared)
            QVERIFY2(p.sheet()->box(b) && !p.sheet()->box(b)->isChecked(), qPrintable(b));
        // One sample point of the block picture must be pure blue, which shows that the drawing
        // reached the image and was not merely counted.
        QVERIFY(p.sheet()->blockImage()->image().pixelColor(80, 32) == QColor(0, 0, 255));

        // The table's first record.
        int records = 0;
        // The number of records comes back through the pointer. Exactly one is expected, so
        // showing the sheet must not leave further records behind.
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

        // Cancel in the printer choice prints nothing.
        const QString cancelled = p.install.path(QStringLiteral("cancelled.pdf"));
        // An empty path is the scripted cancel. The count of 1 below shows that the program did
        // ask for a printer.
        p.prompter.answerPrinterPdf(QString());
        p.print();
        QCOMPARE(p.prompter.count(QStringLiteral("printer")), 1);
        QVERIFY(!QFile::exists(cancelled));

        // Print: one page with the sheet's texts.
        const QString pdf = p.install.path(QStringLiteral("sheet.pdf"));
        p.prompter.answerPrinterPdf(pdf);
        p.print();
        // The prompter keeps its records for the whole test, so the cancelled choice and this one
        // add up to 2.
        QCOMPARE(p.prompter.count(QStringLiteral("printer")), 2);
        QCOMPARE(korvan::test::pdfPageCount(pdf), 1);
        const QString text = korvan::test::pdfText(pdf);
        // These texts are expected from each program in the table; the row's own texts are added
        // below. Only their presence on the page is checked, not their place or order.
        QStringList expected = {QStringLiteral("CODE OPTION CONFIRMATION"), QStringLiteral("KORVAN MICROELECTRONICS"),
            chip + QStringLiteral(" code release"), QStringLiteral("Code file"), chip + QStringLiteral(".obj"),
            QStringLiteral("Option file"), chip + QStringLiteral(".opt"), QStringLiteral("Code checksum"), checksum,
            chip + QStringLiteral(".rom"), optionLabel, QStringLiteral("RELEASE CHECK LIST"),
            QStringLiteral("Customer approval received"), QStringLiteral("Korvan signature")};
        expected += printed;
        for (const QString& e : expected)
            QVERIFY2(text.contains(e), qPrintable(e));
        // Printing neither fills again nor writes.
        QCOMPARE(p.app->confirmSheet()->blockDraws(), 1);
    }

    void theHiddenForms()
    {
        Program p(QStringLiteral("onesheetkf04"), 25);
        QVERIFY(p.start());
        p.app->show();
        singlechip::Tpconfirmselection* s = p.app->selection();
        QCOMPARE(s->objectName(), QStringLiteral("pconfirmselection"));
        QCOMPARE(s->windowTitle(), QStringLiteral("Confirm Selection"));
        QVERIFY(s->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!(s->windowFlags() & Qt::WindowMinimizeButtonHint));
        QCOMPARE(s->menuBar()->objectName(), QStringLiteral("confirmmainmenu"));
        auto* view = s->findChild<QAction*>(QStringLiteral("subviewandupdateconfirm"));
        auto* print = s->findChild<QAction*>(QStringLiteral("subprintconfirm"));
        // The trailing spaces belong to the menu text and are compared exactly, like the one after
        // "6com " further down.
        QCOMPARE(view->text(), QStringLiteral("View and Update      "));
        QCOMPARE(print->text(), QStringLiteral("Print Confirm after view and update confirm"));
        QVERIFY(view->shortcut().isEmpty() && print->shortcut().isEmpty());
        QCOMPARE(s->programprintersetupdialog()->objectName(), QStringLiteral("programprintersetupdialog"));
        QCOMPARE(p.app->watch()->windowTitle(), QStringLiteral("pconfirmwatch"));
        // Checked after show(), so it proves that showing the application brings up the sheet
        // alone.
        QVERIFY(!s->isVisible());
        QVERIFY(!p.app->watch()->isVisible());
        QCOMPARE(p.sheet()->objectName(), QStringLiteral("pconfirmkf04"));
        QCOMPARE(p.sheet()->property("formClass").toString(), QStringLiteral("Tpconfirmkf04"));
        QCOMPARE(p.sheet()->size(), QSize(1005, 737));
        QCOMPARE(p.sheet()->printPopup()->objectName(), QStringLiteral("printpop"));
        // The boxes stand where the form puts them.
        QCOMPARE(p.sheet()->box(QStringLiteral("seg010box"))->pos(), QPoint(504, 362));
        QCOMPARE(p.sheet()->box(QStringLiteral("lcd6combox"))->text(), QStringLiteral("6com "));
        QVERIFY(p.sheet()->findChild<SheetGrid*>(QStringLiteral("DBGrid2")));
        QVERIFY(p.sheet()->findChild<SheetGrid*>(QStringLiteral("option20id")));
    }

    void aMissingTableEndsTheStart()
    {
        Program p(QStringLiteral("onesheetkd04"), 43);
        // Must come before start(), because the missing table has to be noticed while the program
        // starts.
        QVERIFY(QFile::remove(p.install.path(QStringLiteral("confirmakd04.DB"))));
        QVERIFY(!p.start());
        QCOMPARE(p.prompter.records.size(), 1);
        QCOMPARE(p.prompter.records.first().icon, korvan::Prompter::Critical);
        QCOMPARE(p.prompter.records.first().caption, QStringLiteral("onesheetkd04"));
        QVERIFY(p.prompter.records.first().text.contains(QLatin1String("confirmakd04.DB")));
        QVERIFY(!QFile::exists(p.install.path(QStringLiteral("confirmakd04.DB"))));   // never created
        // start() had already stored the application when it failed, so app can be used here and
        // only its sheet is null.
        QVERIFY(!p.app->sheet());

        // Type 8 is a chip the demo has, so the selection succeeds and the start fails on the
        // program name alone. It again costs exactly one box.
        Program unknown(QStringLiteral("onesheetnone"), 8);
        QVERIFY(!unknown.start());
        QCOMPARE(unknown.prompter.records.size(), 1);
    }

    // A chip whose key for the code file (or the ROM text) is empty: the
    // warning names the key, since there is no path to show.
    void aKeyThatNamesNoFileIsNamed_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("key");
        QTest::newRow("ROM text") << "onesheetkz01" << 7 << "romname";
        QTest::newRow("code file") << "onesheetkd01" << 35 << "confirmletterbody";
    }

    void aKeyThatNamesNoFileIsNamed()
    {
        QFETCH(QString, program);
        QFETCH(int, type);
        QFETCH(QString, key);
        // Not started yet: the selection file is edited first, and the start below has to work
        // with the emptied key.
        Program p(program, type);
        korvan::Tree tree;
        QVERIFY(tree.load(p.install.path(QStringLiteral("icselect.dat"))));
        korvan::TreeNode* root = tree.first();
        // The top node holds the groups and each group holds its chips, so two levels are walked.
        // The chip is recognised by its "confirmid": for type 35 the key must read "35".
        for (int g = 0; g < root->childCount(); ++g)
            for (int c = 0; c < root->child(g)->childCount(); ++c)
                if (korvan::keyValue(root->child(g)->child(c), QStringLiteral("confirmid")) == QString::number(type))
                    korvan::writeKey(root->child(g)->child(c), key, QString());
        // start() selects the chip again after this save, so the test also relies on the selection
        // step leaving the emptied key alone.
        QVERIFY(korvan::test::saveStateTree(tree, p.install.path(QStringLiteral("icselect.dat"))));
        QVERIFY(p.start());
        p.app->show();
        QCOMPARE(p.cell(QStringLiteral("checksumgrid"), QStringLiteral("CHECKSUM")), QStringLiteral("XXXX"));
        const QStringList boxes = p.boxTexts();
        QVERIFY2(boxes.contains(QStringLiteral("file not valid|") + p.install.path(QStringLiteral("icselect.dat"))
                     + QStringLiteral("\n the selected chip's key \"%1\" names no file.\n the checksum is XXXX.\n please confirm.\n").arg(key)),
            qPrintable(boxes.join(QLatin1Char('#'))));
        // A missing file box has the path between the bar and the first line break. A text that
        // starts with a break right after the bar would be such a box with an empty path, which
        // must not appear.
        for (const QString& b : boxes)
            QVERIFY2(!b.startsWith(QStringLiteral("open file not found|\n")), qPrintable(b));
    }

    void userEntriesArePostedAndKept()
    {
        Program p(QStringLiteral("onesheetkf02"), 8);
        QVERIFY(p.start());
        p.app->show();
        auto* check6 = p.sheet()->findChild<SheetGrid*>(QStringLiteral("check6grid"));
        QVERIFY(check6->item(0, 1)->flags() & Qt::ItemIsEditable);
        auto* customer = p.sheet()->findChild<SheetGrid*>(QStringLiteral("customergrid"));
        customer->item(0, 1)->setText(QStringLiteral("Acme Toys"));
        // Setting the cell text alone is not taken as posted; using the line is what writes the
        // entry, and the table is read from the disk next to prove it.
        QVERIFY(korvan::test::useLine(customer, 0, 0));   // customergridCellClick posts
        QCOMPARE(firstRecord(p.table()).value("CUSTOMER"), QStringLiteral("Acme Toys"));
        // Ends the first run while the installation and the prompter live on, so the second run
        // meets the same table.
        p.app.reset();

        // The next run renews labels, names and checksum and keeps the entry.
        QFile::remove(p.install.path(QStringLiteral("SAMPLES/kf02/kf02.obj")));
        // With the code file gone, the checksum must change from 01F9 to XXXX. That tells a
        // renewed value from one merely kept, while the customer entry has to survive the same
        // fill.
        QVERIFY(p.start());
        p.app->show();
        QCOMPARE(p.cell(QStringLiteral("customergrid"), QStringLiteral("CUSTOMER")), QStringLiteral("Acme Toys"));
        QCOMPARE(p.cell(QStringLiteral("titlegrid"), QStringLiteral("TITLE")), QStringLiteral("kf02 code release"));
        QCOMPARE(firstRecord(p.table()).value("CHECKSUM"), QStringLiteral("XXXX"));
        // The whole list is compared, and it covers both runs because the prompter was not reset:
        // the first run gave no box and the second exactly one.
        QCOMPARE(p.boxTexts(), QStringList{QStringLiteral("open file not found|") + korvan::localPath(kHome +
                                   QStringLiteral("SAMPLES\\kf02\\kf02.obj")) + QStringLiteral("\n file not found.\n please confirm.\n")});
    }

    // A bus folder that is not private: the sheet shows without the bus and
    // the program says so once.
    void aBusFolderOthersCanReachIsToldOnce()
    {
        Program p(QStringLiteral("onesheetkf02"), 8);
        ::chmod(QFile::encodeName(p.install.busFolder()).constData(), 0755);
        QVERIFY(p.start());
        p.app->show();
        // Shown twice on purpose: the second show must not repeat the message.
        p.app->show();
        const QStringList told = p.boxTexts().filter(QStringLiteral("KORVAN_BUS_DIR"));
        QCOMPARE(told.size(), 1);
        QVERIFY(told.first().startsWith(QStringLiteral("message folder|") + p.install.busFolder()));
        QVERIFY(p.sheet()->isVisible());
        ::chmod(QFile::encodeName(p.install.busFolder()).constData(), 0700);
        // The folder is private again by now, so a negative answer is about the name, which was
        // never registered, and not about the folder's mode.
        QVERIFY(!korvan::MessageBus::exists(QStringLiteral("onesheetkf02")));
    }

    // The programmer's busy cursor lasts until the program's name is on the
    // bus: the name comes once the sheet is filled and up, not before the
    // fill (here a missing code file's box during the fill).
    void theNameReachesTheBusOnceTheSheetIsFilled()
    {
        Program p(QStringLiteral("onesheetkf02"), 8);
        QFile::remove(p.install.path(QStringLiteral("SAMPLES/kf02/kf02.obj")));
        QList<bool> onBusWhileFilling;
        // The hook runs while a box is being asked, which is a moment in the middle of the fill.
        // It notes whether the name could already be found then.
        p.prompter.whileAsking = [&](const korvan::ScriptedPrompter::Record&) {
            onBusWhileFilling << korvan::MessageBus::exists(QStringLiteral("onesheetkf02"));
        };
        QVERIFY(p.start());
        QVERIFY(!korvan::MessageBus::exists(QStringLiteral("onesheetkf02")));
        p.app->show();
        // Exactly one entry, and it is false. If the fill had asked nothing, the list would be
        // empty and this would fail as well, so the check cannot pass without having looked.
        QCOMPARE(onBusWhileFilling, QList<bool>{false});
        QCOMPARE(p.cell(QStringLiteral("checksumgrid"), QStringLiteral("CHECKSUM")), QStringLiteral("XXXX"));
        QVERIFY(korvan::MessageBus::exists(QStringLiteral("onesheetkf02")));
    }

    void raisedNotRefilled()
    {
        Program p(QStringLiteral("onesheetkf02"), 8);
        QVERIFY(p.start());
        p.app->show();
        QVERIFY(korvan::MessageBus::exists(QStringLiteral("onesheetkf02")));
        // The name on the bus is the program's name, not the caption of its window.
        QVERIFY(!korvan::MessageBus::exists(QStringLiteral("confirm kf02")));
        p.sheet()->setWindowState(Qt::WindowMinimized);
        // The code changes on disk: a raise shows the sheet as it was filled.
        p.install.write(QStringLiteral("SAMPLES/kf02/kf02.obj"), "\r\n");
        QVERIFY(korvan::MessageBus::raise(QStringLiteral("onesheetkf02")));
        // The request travels over the bus, so the window state changes some time after raise()
        // has returned and has to be waited for.
        QVERIFY(korvan::test::waitUntil([&] { return !(p.sheet()->windowState() & Qt::WindowMinimized); }));
        QCOMPARE(p.app->confirmSheet()->blockDraws(), 1);
        // The file on the disk now holds only an empty line, so the old 01F9 shows that the raise
        // did not read it again.
        QCOMPARE(p.cell(QStringLiteral("checksumgrid"), QStringLiteral("CHECKSUM")), QStringLiteral("01F9"));
        p.app.reset();
        // Deleting the application must also take its name off the bus.
        QVERIFY(!korvan::MessageBus::exists(QStringLiteral("onesheetkf02")));
    }

    // The programmer's "View Confirm" names each program by the chip's
    // "confirmexe": the demo chips name these programs, and the built
    // programs answer to those names.
    void theProgrammerFindsThePrograms_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("program");
        for (const auto& [type, program] : QList<QPair<int, const char*>>{{25, "onesheetkf04"}, {8, "onesheetkf02"},
                 {43, "onesheetkd04"}, {14, "onesheetkx03"}, {24, "onesheetki07"}, {23, "onesheetki06"},
                 {35, "onesheetkd01"}})
            QTest::newRow(program) << type << QString::fromLatin1(program);
    }
    void theProgrammerFindsThePrograms()
    {
        QFETCH(int, type);
        QFETCH(QString, program);
        TestInstall install;
        // Needs no selection: the key is read straight from the demo chip of this type.
        QCOMPARE(demoKey(install, type, QStringLiteral("confirmexe")), program);
        QVERIFY(findMember(program));
        // Puts the path together from the chip's folder, two slashes, the name and ".exe".
        // Resolving it must drop both the folder and the ending: "...//onesheetkf02.exe" becomes
        // onesheetkf02 in the folder of the built programs.
        const QString exe = demoKey(install, type, QStringLiteral("emulatorpath")) + QStringLiteral("//") + program
            + QStringLiteral(".exe");
        QCOMPARE(korvan::Launcher::resolveProgram(exe), korvan::Launcher::programFolder() + QLatin1Char('/') + program);
    }

    // The built program itself: started as the programmer starts it, it
    // fills its sheet on its own and answers on the bus to its name.
    void theBuiltProgramRuns()
    {
        TestInstall install;
        // The selection must be in place before the process starts, since the program fills its
        // sheet without further help.
        QVERIFY(selectDemoChip(install, 8));
        const QString exe = korvan::Launcher::resolveProgram(QStringLiteral("onesheetkf02.exe"));
        QVERIFY(!exe.isEmpty());
        QProcess process;
        process.setProgram(exe);
        process.start();
        QVERIFY(process.waitForStarted());
        // The three results are only stored here. QVERIFY leaves the function on failure, so the
        // checks wait until the process has been killed and has ended.
        const bool registered = korvan::test::waitUntil(
            [&] { return korvan::MessageBus::exists(QStringLiteral("onesheetkf02")); }, 10000);
        // The table is the only view into the other process's sheet, so it is read again and again
        // until the checksum has been written or the limit is reached.
        const bool filled = korvan::test::waitUntil(
            [&] { return firstRecord(install.path(QStringLiteral("confirmakf02.DB"))).value("CHECKSUM") == "01F9"; }, 10000);
        // Has to come before the kill, because only a running program can answer.
        const bool raised = korvan::MessageBus::raise(QStringLiteral("onesheetkf02"));
        process.kill();
        process.waitForFinished();
        QVERIFY(registered);
        QVERIFY(filled);
        QVERIFY(raised);
    }
};

// The test class is declared in a source file and not in a header, so its generated moc code has
// to be included below; without it the class would not link.
KORVAN_TEST_MAIN(OnesheetProgramsTest)
#include "test_sheets_onesheet.moc"
