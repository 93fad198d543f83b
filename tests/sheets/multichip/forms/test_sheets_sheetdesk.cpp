// `sheetdesk` on a fixture installation, headless: the selection form's two
// commands show, refresh and print the kj01 sheet.
#include "sheets/family/confirmsheet.h"
#include "sheets/family/forms/sheetform.h"
#include "sheets/family/forms/sheetgrid.h"
#include "sheets/family/forms/tpconfirmwatch.h"
#include "sheets/family/sheetprogram.h"
#include "sheets/multichip/forms/sheetdeskapp.h"
#include "sheets/multichip/forms/tpconfirmselection.h"

#include "shared/messagebus.h"
#include "support/manualclock.h"
#include "support/mouse.h"
#include "support/scriptedprompter.h"

#include "shared/treekinds.h"
#include "support/damagedtrees.h"

#include "sheetfixture.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sys/stat.h>

using namespace sheets;
using namespace sheets::test;
using korvan::test::TestInstall;

namespace {

// Reads the row with the lowest RECNO through a connection of its own, so the tests see what was
// really written to the table file and not what the form holds. Every value comes back as text
// under its column name. A failed query or an empty table gives an empty hash, and then each
// lookup yields an empty string.
QHash<QString, QString> firstRecord(const QString& path)
{
    QHash<QString, QString> out;
    {
        // The database and query objects live in an inner block because removeDatabase must run
        // after they are gone; otherwise Qt warns that the connection "check" is still in use. The
        // name is freed on each call, so a test can call this several times.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT * FROM confirmakj01 ORDER BY RECNO LIMIT 1"));
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                out.insert(q.record().fieldName(i), q.value(i).toString());
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return out;
}

// One sheetdesk with its own installation, scripted answers and hand-driven clock. The app takes
// the prompter and clock at construction and is declared after them, so it is built later and
// destroyed earlier than what it uses.
struct Desk {
    TestInstall install;
    korvan::ScriptedPrompter prompter;
    korvan::ManualClock clock;
    std::unique_ptr<SheetdeskApp> app;

    // Writes the chip trees and a first code file only; the app is not made until start(), so a
    // test can still damage, remove or replace files before the program reads them.
    explicit Desk(const QList<QList<FixtureChip>>& groups)
    {
        writeTrees(install, groups);
        // The checksum the tests expect from this file is 88, which fits eight words of each value
        // added in hex: 8 x 0001 = 8, 8 x 0010 = 80, together 88.
        setCode(objectText({eight("0001"), eight("0010")}));
    }
    ~Desk()
    {
        // The events the forms posted are handled before they go: left
        // queued, every destroyed widget would search the whole queue.
        QCoreApplication::processEvents();
        app.reset();
    }
    // Returns false as soon as the app refuses to start, before the date is set and the selection
    // form shown. The app object stays in that case, so the destructor still takes it down.
    bool start()
    {
        app = std::make_unique<SheetdeskApp>(prompter, clock);
        if (!app->start())
            return false;
        // Pins today to 9 March 2024 before a command can fill a sheet, so date checks do not
        // depend on the day of the run.
        app->program().setToday([] { return QDate(2024, 3, 9); });
        app->show();
        return true;
    }
    // Can be called again while the app runs: a test that replaces the code file between two
    // commands sees whether the second one reads it anew.
    void setCode(const QByteArray& text) const { install.write(QStringLiteral("work/release7.obj"), text); }
    // Looks the action up by object name below the selection form; the name must exist, as the
    // result is used unchecked. The tests examine the outcome straight after the call, without
    // waiting for events.
    void trigger(const char* action) const
    {
        app->selection()->findChild<QAction*>(QString::fromLatin1(action))->trigger();
    }
    // Null until the sheet has been built, which the tests use to tell that a command built
    // nothing.
    SheetForm* kj01() const { return app->sheet(QStringLiteral("pconfirmkj01")); }
    // Goes through kj01() unchecked, so call it only after a view command has built the sheet.
    QString cell(const char* grid, const char* field) const
    {
        return kj01()->findChild<SheetGrid*>(QString::fromLatin1(grid))->cellText(QString::fromLatin1(field));
    }
    QString table() const { return install.path(QStringLiteral("sheetdesk/confirmakj01.DB")); }
};

// The kj01 chip sits second in the second group, behind two plain chips, so the program has to
// find the selected chip rather than take the first one.
QList<QList<FixtureChip>> kj01Install(const QList<Opt>& options = kj01Options())
{
    return {{plainChip("a", 3)}, {plainChip("b", 4), kj01Chip(options)}};
}

} // namespace

// Each test builds its own Desk and so starts from fresh files. A failing QVERIFY or QCOMPARE
// returns from the test function at once, and the Desk destructor still runs then.
class SheetdeskTest : public QObject {
    Q_OBJECT
private slots:
    void startsWithTheSelectionFormAndHiddenSheets()
    {
        Desk d(kj01Install());
        QVERIFY(d.start());
        Tpconfirmselection* s = d.app->selection();
        QCOMPARE(s->windowTitle(), QStringLiteral("Confirm Selection"));
        QVERIFY(s->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(s->menuBar()->objectName(), QStringLiteral("confirmmainmenu"));
        QCOMPARE(s->findChild<QAction*>(QStringLiteral("subviewandupdateconfirm"))->text(),
            QStringLiteral("View and Update      "));
        QCOMPARE(s->findChild<QAction*>(QStringLiteral("subprintconfirm"))->text(),
            QStringLiteral("Print Confirm after view and update confirm"));
        QVERIFY(s->findChild<QObject*>(QStringLiteral("programprintersetupdialog")));
        QCOMPARE(d.app->watch()->windowTitle(), QStringLiteral("pconfirmwatch"));
        QVERIFY(!d.app->watch()->isVisible());
        QVERIFY(d.prompter.records.isEmpty());
        // The programmer finds it by its name.
        QVERIFY(korvan::MessageBus::exists(QStringLiteral("sheetdesk")));

        // No sheet is built before it is chosen; the command that shows one
        // builds that one alone.
        const auto sheetsBuilt = [] {
            // Counts sheet forms of every kind among the top-level widgets. Qt lists hidden ones
            // too, so a sheet built early but not shown would be found as well.
            int n = 0;
            for (QWidget* w : QApplication::topLevelWidgets())
                n += qobject_cast<SheetForm*>(w) != nullptr;
            return n;
        };
        QVERIFY(!d.kj01());
        QCOMPARE(sheetsBuilt(), 0);
        d.trigger("subviewandupdateconfirm");
        QVERIFY(d.kj01());
        QVERIFY(d.kj01()->isVisible());
        QCOMPARE(d.kj01()->windowTitle(), QStringLiteral("pconfirmkj01"));
        QCOMPARE(d.kj01()->property("formClass").toString(), QStringLiteral("Tpconfirmkj01"));
        QCOMPARE(d.kj01()->size(), QSize(984, 737));
        // One after the command: showing kj01 must not build the other sheets along with it.
        QCOMPARE(sheetsBuilt(), 1);
    }

    // An option tree that is no option tree is told once as sheetdesk
    // starts, naming it and what is wrong, and it is never written. (One cut
    // short is whole to its reader: the fill tells a chip it lacks.)
    void aDamagedOptionTreeIsToldOnce_data()
    {
        // Supplies the rows for the test of the same name, leaving out the three forms for which
        // no refusal at start is expected.
        korvan::test::treeFormRows([](korvan::test::TreeForm f) {
            return f != korvan::test::TreeForm::CutInTheMiddle && f != korvan::test::TreeForm::LastLineCut
                && f != korvan::test::TreeForm::Latin1Junk;
        });
    }
    void aDamagedOptionTreeIsToldOnce()
    {
        QFETCH(int, form);
        const auto f = korvan::test::TreeForm(form);
        Desk d(kj01Install());
        const QString path = d.install.path(QStringLiteral("opticselect.dat"));
        // The intact bytes are read first, because the next step puts the damaged form in place at
        // the same path.
        const QByteArray good = d.install.read(QStringLiteral("opticselect.dat"));
        const auto fifo = korvan::test::makeTreeForm(f, path, good, korvan::treekinds::options,
            d.install.outsideFolder() + QStringLiteral("/options.dat"));
        // Taken after the damage and before the start, so the comparison at the end shows only
        // what the program itself did to the file.
        const QByteArray before = korvan::test::treeFormState(path);
        QVERIFY(d.start());
        // Not every form comes with a fifo object, hence the null check.
        QVERIFY(!fifo || !fifo->fired());
        // Harmless forms must load without a word and leave an option node selected. The others
        // must give exactly one box and leave the node null.
        if (korvan::test::harmlessForm(f)) {
            QCOMPARE(d.prompter.texts(), QStringList());
            QVERIFY(d.app->program().state.selectedoptionnode);
        } else {
            QVERIFY2(d.prompter.records.size() == 1, qPrintable(d.prompter.texts().join(QLatin1Char('|'))));
            korvan::test::checkToldRefused(d.prompter.records.first(), path, f, korvan::treekinds::options.what);
            QVERIFY(!d.app->program().state.selectedoptionnode);
        }
        // The app is ended before the file is compared, so a write during shutdown would be caught
        // too. The destructor's own reset then finds nothing left to do.
        d.app.reset();
        QCOMPARE(korvan::test::treeFormState(path), before);
    }

    // The programmer's busy cursor lasts until sheetdesk's name is on the
    // bus: the name comes once the selection form is up, after its show's
    // work (here the missing option tree's box).
    void theNameReachesTheBusOnceTheSelectionFormIsUp()
    {
        Desk d(kj01Install());
        QFile::remove(d.install.path(QStringLiteral("opticselect.dat")));
        QList<bool> onBusWhileShowing;
        // Runs while a box is being asked, which is the only moment to see whether the name is
        // already on the bus.
        d.prompter.whileAsking = [&](const korvan::ScriptedPrompter::Record&) {
            onBusWhileShowing << korvan::MessageBus::exists(QStringLiteral("sheetdesk"));
        };
        QVERIFY(d.start());
        // A list with a single false says two things: exactly one box came up, and the name was
        // not yet on the bus at that time.
        QCOMPARE(onBusWhileShowing, QList<bool>{false});
        QVERIFY(korvan::MessageBus::exists(QStringLiteral("sheetdesk")));
    }

    // A bus folder that is not private: the selection form shows without
    // the bus, and sheetdesk says so once, naming the folder and the way out.
    void aBusFolderOthersCanReachIsToldOnce()
    {
        Desk d(kj01Install());
        const QByteArray folder = QFile::encodeName(d.install.busFolder());
        ::chmod(folder.constData(), 0755);
        QVERIFY(d.start());
        // start() has already shown the form once; this second show would bring a second message
        // if the telling were not limited to one.
        d.app->show();
        ::chmod(folder.constData(), 0700);
        QStringList told;
        // Only boxes that mention KORVAN_BUS_DIR are counted, so the check stays on the bus
        // message alone.
        for (const auto& r : d.prompter.records)
            if (r.text.contains(QStringLiteral("KORVAN_BUS_DIR")))
                told << r.caption + QLatin1Char('|') + r.text;
        QCOMPARE(told.size(), 1);
        QVERIFY(told.first().startsWith(QStringLiteral("message folder|") + d.install.busFolder()));
        QVERIFY(d.app->selection()->isVisible());
        QVERIFY(!korvan::MessageBus::exists(QStringLiteral("sheetdesk")));
    }

    void theProgrammerBringsItForward()
    {
        Desk d(kj01Install());
        QVERIFY(d.start());
        d.trigger("subviewandupdateconfirm");
        d.kj01()->showMinimized();
        QVERIFY(korvan::MessageBus::raise(QStringLiteral("sheetdesk")));
        // The window state may change only once events are handled, so the test waits for it
        // instead of reading it right after raise.
        QVERIFY(korvan::test::waitUntil([&] { return !(d.kj01()->windowState() & Qt::WindowMinimized); }));
    }

    void viewFillsTheKj01Sheet()
    {
        QList<Opt> options = kj01Options();
        // The list counts from zero, so index 4 is option 5 and index 16 is option 17. The checks
        // below expect seg12box ticked with pc0box clear, and buzzer4kbox ticked with buzzerpfdbox
        // clear.
        options[4] = {2, {}};          // option 5 unmarked: SEG12
        options[16] = {4, {2}};        // option 17: 4khz
        Desk d(kj01Install(options));
        QVERIFY(d.start());
        d.trigger("subviewandupdateconfirm");
        QVERIFY(d.kj01()->isVisible());
        QVERIFY2(d.prompter.records.isEmpty(), qPrintable(d.prompter.texts().join(QLatin1Char('\n'))));

        // Formatted with the system locale's short form, so the expected text follows the machine
        // the test runs on. The same string must appear in the grid, the label and the table.
        const QString date = QLocale::system().toString(QDate(2024, 3, 9), QLocale::ShortFormat);
        QCOMPARE(d.cell("codefilegrid", "CODEFILE"), QStringLiteral("release7.obj"));
        QCOMPARE(d.cell("codefilegrid", "CODEFILEID"), QStringLiteral("Code file"));
        QCOMPARE(d.cell("maskfilegrid", "MASKFILE"), QStringLiteral("release7.opt"));
        QCOMPARE(d.cell("projectgrid", "CODENO"), QStringLiteral("R7-0521.rom"));
        QCOMPARE(d.cell("customergrid", "DATE"), date);
        QCOMPARE(d.cell("checksumgrid", "CHECKSUM"), QStringLiteral("88"));
        QCOMPARE(d.cell("option17grid", "OPTION17ID"), QStringLiteral("buzzer output"));
        QCOMPARE(d.kj01()->findChild<QLabel*>(QStringLiteral("company1text"))->text(),
            QStringLiteral("KORVAN MICROELECTRONICS"));
        QCOMPARE(d.kj01()->findChild<QLabel*>(QStringLiteral("datetext"))->text(), date);
        QCOMPARE(d.kj01()->box(QStringLiteral("pc0box"))->isChecked(), false);
        QCOMPARE(d.kj01()->box(QStringLiteral("seg12box"))->isChecked(), true);
        QCOMPARE(d.kj01()->box(QStringLiteral("buzzer4kbox"))->isChecked(), true);
        QCOMPARE(d.kj01()->box(QStringLiteral("buzzerpfdbox"))->isChecked(), false);
        QCOMPARE(d.kj01()->box(QStringLiteral("pb0box"))->text(), QStringLiteral("PB0"));
        QCOMPARE(d.kj01()->box(QStringLiteral("pb0box"))->pos(), QPoint(288, 371));
        QVERIFY(d.kj01()->blockImage()->image().pixelColor(80, 32) == QColor(0, 0, 255));

        // Read from the file after the command, to show that the fill was posted and did not stay
        // in the grids.
        const auto rec = firstRecord(d.table());
        QCOMPARE(rec.value("CODEFILE"), QStringLiteral("release7.obj"));
        QCOMPARE(rec.value("CHECKSUM"), QStringLiteral("88"));
        QCOMPARE(rec.value("BOTTOMDATE"), date);
        QCOMPARE(rec.value("OPTION1ID"), QStringLiteral("PB0 or SEG8"));
    }

    void printWritesOnePage()
    {
        Desk d(kj01Install());
        QVERIFY(d.start());
        d.trigger("subviewandupdateconfirm");
        const QString pdf = d.install.path(QStringLiteral("sheet.pdf"));
        // The answer has to be in place before the command is triggered, because the print command
        // asks for the printer while it runs.
        d.prompter.answerPrinterPdf(pdf);
        d.trigger("subprintconfirm");
        QCOMPARE(korvan::test::pdfPageCount(pdf), 1);
        const QString text = korvan::test::pdfText(pdf);
        for (const char* expected : {"CODE OPTION CONFIRMATION", "KORVAN MICROELECTRONICS", "kj01 code release",
                 "Option file", "release7.opt", "Code file", "release7.obj", "Code checksum", "88", "R7-0521.rom",
                 "PB0 or SEG8", "RELEASE CHECK LIST", "Customer approval received", "Korvan signature", "SEG19 to SEG16"})
            QVERIFY2(text.contains(QString::fromLatin1(expected)), expected);
    }

    void printRefillsFirst()
    {
        Desk d(kj01Install());
        QVERIFY(d.start());
        d.trigger("subviewandupdateconfirm");
        QCOMPARE(d.cell("checksumgrid", "CHECKSUM"), QStringLiteral("88"));
        // Changed after the view and with no second view, so only a refill by the print command
        // can bring the new sum: 8 x 0A00 = 5000 and 8 x 00B0 = 580 in hex, together 5580.
        d.setCode(objectText({eight("0A00"), eight("00B0")}));
        const QString pdf = d.install.path(QStringLiteral("sheet.pdf"));
        d.prompter.answerPrinterPdf(pdf);
        d.trigger("subprintconfirm");
        QCOMPARE(d.cell("checksumgrid", "CHECKSUM"), QStringLiteral("5580"));
        QCOMPARE(firstRecord(d.table()).value("CHECKSUM"), QStringLiteral("5580"));
        const QString text = korvan::test::pdfText(pdf);
        QVERIFY(text.contains(QLatin1String("5580")));
        // The spaces restrict the match to 88 standing alone, not as part of a longer number.
        QVERIFY(!text.contains(QLatin1String(" 88 ")));
        // One draw for the view and one for the refill before printing; the cancelled print in the
        // next test leaves the count at 1.
        QCOMPARE(d.app->confirmSheet(QStringLiteral("pconfirmkj01"))->blockDraws(), 2);
    }

    void printCancelledChangesNothing()
    {
        Desk d(kj01Install());
        QVERIFY(d.start());
        d.trigger("subviewandupdateconfirm");
        // A bad chip type in the tree is not even read when the printer choice is cancelled.
        FixtureChip bad = kj01Chip(kj01Options());
        bad.keys[0].second = QStringLiteral("x");
        writeTrees(d.install, {{plainChip("a", 3)}, {plainChip("b", 4), bad}});
        // Forgets earlier records, so the single one found below must come from the print command.
        // No PDF answer is scripted here, and the printer question counts as cancelled.
        d.prompter.clear();
        d.trigger("subprintconfirm");
        QCOMPARE(d.prompter.records.size(), 1);
        QCOMPARE(d.prompter.records.first().kind, QStringLiteral("printer"));
        QCOMPARE(d.app->confirmSheet(QStringLiteral("pconfirmkj01"))->blockDraws(), 1);
    }

    void viewRestoresAMinimisedSheet()
    {
        Desk d(kj01Install());
        QVERIFY(d.start());
        d.trigger("subviewandupdateconfirm");
        d.kj01()->setWindowState(Qt::WindowMinimized);
        // A new code file makes the refresh visible: 8 x 0002 is 16, shown in hex as 10.
        d.setCode(objectText({eight("0002")}));
        d.trigger("subviewandupdateconfirm");
        QVERIFY(d.kj01()->isVisible());
        QVERIFY(!(d.kj01()->windowState() & Qt::WindowMinimized));
        QCOMPARE(d.cell("checksumgrid", "CHECKSUM"), QStringLiteral("10"));
        QCOMPARE(d.app->confirmSheet(QStringLiteral("pconfirmkj01"))->blockDraws(), 2);
    }

    void chipTypesWithoutASheet()
    {
        // Two "confirmid" keys: the last counts, and type 8 has no sheet here.
        FixtureChip chip = kj01Chip(kj01Options());
        chip.keys.append({QStringLiteral("confirmid"), QStringLiteral("20")});
        Desk d({{chip}});
        QVERIFY(d.start());
        d.trigger("subviewandupdateconfirm");
        QVERIFY(!d.kj01());   // no sheet shown, none built
        // Shows that the appended key won over the one the chip already had.
        QCOMPARE(d.app->program().state.chiptype, 20);
        const QString pdf = d.install.path(QStringLiteral("none.pdf"));
        // A PDF answer is ready, so the file's absence below comes from there being no sheet to
        // print and not from a cancelled choice.
        d.prompter.answerPrinterPdf(pdf);
        d.trigger("subprintconfirm");
        QCOMPARE(d.prompter.count(QStringLiteral("printer")), 1);
        QVERIFY(!QFile::exists(pdf));
        // The printer question is the only record: neither command puts up a box about the absent
        // sheet.
        QVERIFY(d.prompter.records.size() == 1);
    }

    void noSelectedChipIsToldWithTheTreesLocalPath()
    {
        // The false leaves the chip unselected, so the tree is well formed but gives the program
        // no chip to work on.
        Desk d({{kj01Chip(kj01Options(), false)}});
        QVERIFY(d.start());
        d.trigger("subviewandupdateconfirm");
        QVERIFY(!d.kj01());
        QCOMPARE(d.prompter.records.size(), 1);
        QCOMPARE(d.prompter.records.first().caption, QStringLiteral("file not valid"));
        QCOMPARE(d.prompter.records.first().text,
            d.install.path(QStringLiteral("icselect.dat")) + QStringLiteral("\n no chip is selected.\n please confirm.\n"));
    }

    void whatTheUserTypesIsPosted()
    {
        Desk d(kj01Install());
        QVERIFY(d.start());
        d.trigger("subviewandupdateconfirm");
        auto* customer = d.kj01()->findChild<SheetGrid*>(QStringLiteral("customergrid"));
        // Column 1 holds the value and can be edited; column 0 holds its caption and cannot.
        QVERIFY(customer->item(0, 1)->flags() & Qt::ItemIsEditable);
        QVERIFY(!(customer->item(0, 0)->flags() & Qt::ItemIsEditable));
        // Changes the cell only. The table keeps its old value until a click in the grid posts the
        // record, which the next checks follow step by step.
        customer->item(0, 1)->setText(QStringLiteral("Acme Toys"));
        QVERIFY(firstRecord(d.table()).value("CUSTOMER").isEmpty());   // not posted yet
        QVERIFY(korvan::test::useLine(customer, 0, 0));                                // customergridCellClick
        QCOMPARE(firstRecord(d.table()).value("CUSTOMER"), QStringLiteral("Acme Toys"));

        auto* sig = d.kj01()->findChild<QPlainTextEdit*>(QStringLiteral("korvansigedit"));
        sig->setPlainText(QStringLiteral("J. Lee"));
        // The click goes to the viewport because a QPlainTextEdit receives its mouse events there,
        // not on the outer widget.
        QTest::mouseClick(sig->viewport(), Qt::LeftButton);             // korvansigeditClick
        QCOMPARE(firstRecord(d.table()).value("KORVANSIG"), QStringLiteral("J. Lee"));

        // The next view keeps them; the boxes a user ticked stay until a rule sets them.
        d.kj01()->box(QStringLiteral("seg8box"))->setChecked(true);
        // A tick reaches the confirm sheet's own state at once, without a post.
        QCOMPARE(d.app->confirmSheet(QStringLiteral("pconfirmkj01"))->box(QStringLiteral("seg8box")), true);
        d.trigger("subviewandupdateconfirm");
        // The second view applies the option rules again, which clear this box for the fixture's
        // options, while the customer name typed above is kept.
        QCOMPARE(d.kj01()->box(QStringLiteral("seg8box"))->isChecked(), false);
        QCOMPARE(d.cell("customergrid", "CUSTOMER"), QStringLiteral("Acme Toys"));
    }

    void missingTableEndsTheStart()
    {
        Desk d(kj01Install());
        // Removed before start(), which must then return false after one critical box naming the
        // table.
        QFile::remove(d.table());
        QVERIFY(!d.start());
        QCOMPARE(d.prompter.records.size(), 1);
        QCOMPARE(d.prompter.records.first().icon, korvan::Prompter::Critical);
        QVERIFY(d.prompter.records.first().text.contains(QLatin1String("confirmakj01.DB")));
        // SQLite by default creates a missing file when it is opened, so this would catch a start
        // that left an empty table file behind.
        QVERIFY(!QFile::exists(d.table()));
    }
};

// The test class has Q_OBJECT and is defined in a .cpp file, so its moc output has to be included
// after it.
KORVAN_TEST_MAIN(SheetdeskTest)
#include "test_sheets_sheetdesk.moc"
