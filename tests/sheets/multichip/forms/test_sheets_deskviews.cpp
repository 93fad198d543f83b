// `sheetdesk` over the demo installation, headless: the View command fills
// the sheet of each member's chip type and writes its table's first record,
// Print gives one page with the sheet's texts; kx02's live check rows, the
// rows that repeat CHECK6; every sheet's footer shown and printed once.
#include "sheets/family/confirmsheet.h"
#include "sheets/family/forms/sheetform.h"
#include "sheets/family/forms/sheetgrid.h"
#include "sheets/family/livechecks.h"
#include "sheets/family/members.h"
#include "sheets/multichip/forms/sheetdeskapp.h"
#include "sheets/multichip/forms/tpconfirmselection.h"

#include "../deskfixture.h"
#include "checkrows.h"
#include "support/manualclock.h"
#include "support/mouse.h"
#include "support/testmain.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

using namespace sheets;
using namespace sheets::test;
using korvan::test::TestInstall;

namespace {

// Runs a real SheetdeskApp through its menu actions and compares the outcome in the cells and
// boxes of the form, in the table file read over a separate connection, and in the text of a
// printed PDF. DemoDesk holds the installation, the prompter and the program; start() must have
// succeeded before its other helpers are used, since they go through app. The two data-driven
// tests share one desk among their rows, so a row meets the forms and tables its predecessors
// left, while the other two tests make a desk of their own.
const QDate kToday(2024, 6, 14);

// sheetdesk on its own copy of the demo installation with the chip of one
// type selected.
struct DemoDesk {
    ~DemoDesk()
    {
        // The events the forms posted are handled before they go: left
        // queued, every destroyed widget would search the whole queue.
        QCoreApplication::processEvents();
        // Destroyed here while the prompter and the installation still exist. After a failed
        // selection app is still empty and this does nothing.
        app.reset();
    }
    TestInstall install;
    korvan::ScriptedPrompter prompter;
    korvan::ManualClock clock;
    // Last member, so that it would also be destroyed before the members it works on.
    std::unique_ptr<SheetdeskApp> app;

    // The first call builds and shows the program; later calls keep it and only move the
    // selection, which spares each data row a program start. False means the test can't go on.
    bool start(int chipType)
    {
        // Moved before the program is built or refreshed, so both paths below find the new chip
        // already selected.
        if (!selectChipOfType(install, chipType))
            return false;
        if (app) {
            // Another row on the running program: the selection moved, every
            // sheet hidden as at the start.
            app->selection()->FormShow();
            // Cleared after FormShow, so the prompt records a row checks hold nothing from an
            // earlier row or from this refresh.
            prompter.clear();
            return true;
        }
        app = std::make_unique<SheetdeskApp>(prompter, clock);
        if (!app->start())
            return false;
        // The date has to be fixed before the first View, because the tests compare the dates on
        // the sheet and in the table with kToday.
        app->program().setToday([] { return kToday; });
        app->show();
        QCoreApplication::processEvents();
        return true;
    }
    void trigger(const char* action) const
    {
        // The action is found by its object name, which must exist. Tests read the results
        // straight after this call, without returning to an event loop.
        app->selection()->findChild<QAction*>(QString::fromLatin1(action))->trigger();
    }
    // The member's sheet form, built when it is not yet.
    SheetForm* form(int chipType) const
    {
        // Unlike app->sheet(name), which may give null for a form not built yet, this builds it.
        // The chip type must belong to a sheetdesk member.
        return app->sheetFor(findMemberForChipType(QStringLiteral("sheetdesk"), chipType));
    }
    QString cell(int chipType, const char* grid, const char* field) const
    {
        SheetGrid* g = form(chipType)->grid(QString::fromLatin1(grid));
        return g ? g->cellText(QString::fromLatin1(field)) : QStringLiteral("(no grid)");
    }
    QString table(int chipType) const
    {
        return install.path(QStringLiteral("sheetdesk/") + findMemberForChipType(QStringLiteral("sheetdesk"), chipType)->table);
    }
};

QString today()
{
    // Formatted with the machine's own locale, so the expected text is day-first or month-first as
    // the system is set. A fixed string here would fail on differently configured machines.
    return QLocale::system().toString(kToday, QLocale::ShortFormat);
}

} // namespace

class DeskViewsTest : public QObject {
    Q_OBJECT
private slots:
    // The desk sits in a static holder and would otherwise live until static destruction, when the
    // application object its widgets need is gone.
    void cleanupTestCase() { PerTestFunction<DemoDesk>::release(); }

    // Every member over the demo: its chip's code file summed, the names,
    // the date and its label record; the boxes from the demo's marks (every
    // first choice); one printed page.
    void viewAndPrint_data()
    {
        // Names and types must match the QFETCH lines of viewAndPrint.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("checksum");
        QTest::addColumn<QString>("firstOption");
        QTest::addColumn<QString>("checkedBox");
        QTest::addColumn<QString>("clearBox");
        // The name does double duty: it labels the row and is the stem of the expected files, so
        // "ki02" leads to ki02.obj, ki02.opt, ki02.rom and the title "ki02 code release".
        auto row = [](int type, const char* name, const char* sum, const char* option, const char* on, const char* off) {
            QTest::newRow(name) << type << QString::fromLatin1(name) << QString::fromLatin1(sum)
                                << QString::fromLatin1(option) << QString::fromLatin1(on) << QString::fromLatin1(off);
        };
        // Checksums are compared as text, so kx02's EEB and ka05's 71C must stay without a leading
        // zero. The last two names are a box that must be checked and one that must be clear, so a
        // sheet ticking everything, or nothing, fails.
        row(1, "ki02", "5B7C", "oscillator", "a364mbox", "a455kbox");
        row(2, "ki03", "5EE5", "oscillator", "a455kbox", "rcbox");
        row(4, "km01", "D9E5", "32k oscillator", "disable32kbox", "enable32kbox");
        row(5, "kn01", "5B9A", "oscillator", "common3box", "common4box");
        row(6, "kw02", "1234", "voltage detect", "voltagedisablebox", "voltageenablebox");
        row(7, "kz01", "56EB", "PA0 pull-up", "pa0nopullupbox", "pa0pullupbox");
        row(8, "kf02", "FA6C", "RC or RTC", "rt1box", "pb0box");
        row(9, "kq02", "C60D", "supply voltage", "voltage5vbox", "voltage3vbox");
        row(10, "kx02", "EEB", "buzzer clock", "buzzerpfdbox", "rc6kbox");
        row(11, "ki03a", "5E0B", "oscillator", "resonatorbox", "rcbox");
        row(12, "ki03b", "60C6", "oscillator", "a455kbox", "a364mbox");
        row(13, "kx01", "8583", "buzzer clock", "buzzerpfdbox", "rc2kbox");
        row(14, "kx03", "5D4F", "key scan", "seg41box", "pc0box");
        row(15, "ka05", "71C", "time base", "timebasertcbox", "timebasercbox");
        row(16, "km02", "F343", "RTC or RC32k", "seg29box", "pc0box");
        row(17, "kq01", "6CA7", "supply voltage", "voltage5vbox", "voltage3vbox");
        row(18, "kf01", "4108", "RC or RTC", "rc32kbox", "rtcbox");
        row(19, "ki04", "6343", "oscillator", "pb1cmosbox", "rcbox");
        row(21, "kj01", "8436", "PB0 or SEG8", "pb0box", "seg8box");
        row(22, "kw01", "C8D3", "PC1 or buzzer", "buzzerbox", "pc1box");
    }
    void viewAndPrint()
    {
        QFETCH(int, type);
        QFETCH(QString, name);
        QFETCH(QString, checksum);
        QFETCH(QString, firstOption);
        QFETCH(QString, checkedBox);
        QFETCH(QString, clearBox);
        DemoDesk& d = PerTestFunction<DemoDesk>::get();
        QVERIFY(d.start(type));
        d.trigger("subviewandupdateconfirm");
        SheetForm* f = d.form(type);
        QVERIFY(f->isVisible());
        // Only the viewed member's sheet may be visible. In the second row, for instance, ki02's
        // form still exists from the first and must be hidden.
        for (const Member* m : programMembers(QStringLiteral("sheetdesk"))) {
            const SheetForm* built = d.app->sheet(m->objectName());
            // A form not built yet counts as hidden.
            QCOMPARE(built && built->isVisible(), m->chipType == type);
        }
        // View must finish without a single prompt; if one came up, its text becomes the failure
        // message.
        QVERIFY2(d.prompter.records.isEmpty(), qPrintable(d.prompter.texts().join(QLatin1Char('\n'))));

        QCOMPARE(d.cell(type, "codefilegrid", "CODEFILE"), name + QStringLiteral(".obj"));
        QCOMPARE(d.cell(type, "maskfilegrid", "MASKFILE"), name + QStringLiteral(".opt"));
        QCOMPARE(d.cell(type, "projectgrid", "CODENO"), name + QStringLiteral(".rom"));
        QCOMPARE(d.cell(type, "checksumgrid", "CHECKSUM"), checksum);
        QCOMPARE(d.cell(type, "customergrid", "DATE"), today());
        QCOMPARE(d.cell(type, "titlegrid", "TITLE"), name + QStringLiteral(" code release"));
        QCOMPARE(d.cell(type, "optiongrid", "OPTION1ID"), firstOption);
        QCOMPARE(f->findChild<QLabel*>(QStringLiteral("datetext"))->text(), today());
        QVERIFY(f->box(checkedBox)->isChecked());
        QVERIFY(!f->box(clearBox)->isChecked());
        QCOMPARE(unlabelledCheckRows(*f), QStringList());
        // One pixel stands for the whole picture: a null image yields an invalid colour, which is
        // not this blue.
        QVERIFY(f->blockImage()->image().pixelColor(80, 32) == QColor(0, 0, 255));
        // Read from the file, so values that only reached the form and were never posted fail
        // here.
        const auto rec = deskRecord(d.table(type));
        QCOMPARE(rec.value("CODEFILE"), name + QStringLiteral(".obj"));
        QCOMPARE(rec.value("CHECKSUM"), checksum);
        QCOMPARE(rec.value("BOTTOMDATE"), today());
        QCOMPARE(rec.value("TITLE"), name + QStringLiteral(" code release"));

        const QString pdf = d.install.path(name + QStringLiteral(".pdf"));
        // The answer has to be queued before Print is triggered, as the print command asks for the
        // printer while it runs.
        d.prompter.answerPrinterPdf(pdf);
        d.trigger("subprintconfirm");
        QCOMPARE(korvan::test::pdfPageCount(pdf), 1);
        const QString text = korvan::test::pdfText(pdf);
        // The footer once, on the sheet and on paper.
        const QString version = QStringLiteral("Form CR-2 rev 3");
        int shown = 0;
        // isVisibleTo counts a label that would show whenever the form does, so the result doesn't
        // depend on the window being on screen. The conditional covers the whole && expression.
        for (const QLabel* l : f->findChildren<QLabel*>())
            shown += l->isVisibleTo(f) && l->text() == version ? 1 : 0;
        QCOMPARE(shown, 1);
        QCOMPARE(text.count(version), 1);
        for (const QString& expected : {name + QStringLiteral(" code release"), name + QStringLiteral(".obj"),
                 name + QStringLiteral(".opt"), checksum, firstOption, QStringLiteral("KORVAN MICROELECTRONICS"),
                 QStringLiteral("CODE OPTION CONFIRMATION"), QStringLiteral("Customer approval received"),
                 QStringLiteral("Korvan signature"), f->box(checkedBox)->text(), today()})
            QVERIFY2(text.contains(expected), qPrintable(expected));

        // Every label prints whole: no text cut with an ellipsis, every
        // label cell (the fields named ...ID) and every box caption in full,
        // and each box within the column it stands in.
        const QString flat = text.simplified();
        // U+2026 is the ellipsis character that elided text ends with.
        QVERIFY2(!text.contains(QChar(0x2026)), qPrintable(text));
        for (const SheetGrid* g : f->findChildren<SheetGrid*>()) {
            for (const QString& field : g->def().fields) {
                const QString label = g->cellText(field).simplified();
                // Empty labels are skipped because any text contains the empty string, so the
                // check would prove nothing.
                if (field.endsWith(QLatin1String("ID")) && !label.isEmpty())
                    QVERIFY2(flat.contains(label), qPrintable(field + QStringLiteral(": ") + label));
            }
        }
        for (const QCheckBox* box : f->findChildren<QCheckBox*>()) {
            QVERIFY2(flat.contains(box->text().simplified()), qPrintable(box->text()));
            // The left edge at mid-height decides which grid and column a box belongs to. Boxes
            // and grids are compared by geometry, so they need the same parent.
            const QPoint at(box->x(), box->geometry().center().y());
            for (const SheetGrid* g : f->findChildren<SheetGrid*>()) {
                if (!g->geometry().contains(at))
                    continue;
                // columnAt expects viewport coordinates, hence the grid's position and frame width
                // come off; the next line adds them back.
                const int column = g->columnAt(at.x() - g->x() - g->frameWidth());
                const int right = g->x() + g->frameWidth() + g->columnViewportPosition(column) + g->columnWidth(column);
                // right is the first pixel past the column, while QRect::right() is the last pixel
                // inside the box. With a column from 100 and 50 wide, right is 150: a box ending
                // at 149 passes, one ending at 150 fails.
                QVERIFY2(box->geometry().right() < right, qPrintable(box->objectName()));
            }
        }
    }

    void kx02LiveRows()
    {
        // A desk of its own, so the checks toggled here can't leak into other tests and start from
        // the untouched demo.
        DemoDesk d;
        QVERIFY(d.start(10));
        d.trigger("subviewandupdateconfirm");
        SheetForm* f = d.form(10);
        // The demo's template leaves every check for the signer: each live
        // row shows the cross of an empty value.
        auto pictureIn = [f](int row) {
            SheetGrid* g = f->grid(QStringLiteral("check%1grid").arg(row));
            // Column 1 holds the value, column 0 the label. The rectangle is in viewport
            // coordinates, which is why the viewport is grabbed and not the whole grid.
            const QRect cell = g->visualItemRect(g->item(0, 1));
            const QImage shot = g->viewport()->grab().toImage();
            // The cut is 16 by 16 pixels, so the tick and cross bitmaps must have that size to
            // compare equal.
            const QImage shown = shot.copy(QRect(livePictureOrigin(cell, f->tickBitmap().size()), QSize(16, 16)));
            // QImage never treats images of different pixel formats as equal for ordinary colour
            // data, so the bitmap is converted to the format of the grab first.
            if (shown == f->tickBitmap().toImage().convertToFormat(shown.format()))
                return QStringLiteral("tick");
            if (shown == f->crossBitmap().toImage().convertToFormat(shown.format()))
                return QStringLiteral("cross");
            return QStringLiteral("neither");
        };
        for (int row = 1; row <= 5; ++row)
            QCOMPARE(pictureIn(row), QStringLiteral("cross"));
        QCOMPARE(d.cell(10, "check6grid", "CHECK6"), QString());

        // A click on the value toggles and posts; one on the label does nothing.
        SheetGrid* g5 = f->grid(QStringLiteral("check5grid"));
        QVERIFY(korvan::test::useLine(g5, 0, 0));
        // An absent field, a null and an empty text all read as an empty string here.
        QCOMPARE(deskRecord(d.table(10)).value("CHECK5"), QString());
        QVERIFY(korvan::test::useLine(g5, 0, 1));
        // Read from the file right after the click, which shows that the click itself posts, with
        // no further command.
        QCOMPARE(deskRecord(d.table(10)).value("CHECK5"), QStringLiteral("True"));
        QCOMPARE(pictureIn(5), QStringLiteral("tick"));
        QVERIFY(korvan::test::useLine(g5, 0, 1));
        // The second click gives False, not the empty value the row began with, though both are
        // drawn as a cross.
        QCOMPARE(deskRecord(d.table(10)).value("CHECK5"), QStringLiteral("False"));
        QCOMPARE(pictureIn(5), QStringLiteral("cross"));
        QVERIFY(korvan::test::useLine(f->grid(QStringLiteral("check1grid")), 0, 1));
        QCOMPARE(deskRecord(d.table(10)).value("CHECK1"), QStringLiteral("True"));
        QCOMPARE(pictureIn(1), QStringLiteral("tick"));
        // Row 6 is no live row.
        QVERIFY(korvan::test::useLine(f->grid(QStringLiteral("check6grid")), 0, 1));
        QCOMPARE(deskRecord(d.table(10)).value("CHECK6"), QString());

        // The next View shows the template's values again.
        d.trigger("subviewandupdateconfirm");
        QCOMPARE(pictureIn(1), QStringLiteral("cross"));
        QCOMPARE(pictureIn(5), QStringLiteral("cross"));
        // The picture can't tell False from empty, so only the record proves that View put the
        // template's value back.
        QCOMPARE(deskRecord(d.table(10)).value("CHECK5"), QString());
    }

    // The rows that show CHECK6 again: each shows the same label and value,
    // and what is typed into one is the value of all.
    void check6Repeated_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("grids");
        // Order matters: check6grid comes first and a repeat last, because the test types into the
        // last grid of the list.
        QTest::newRow("kw02: six times") << 6 << QStringList{"check6grid", "DBGrid2", "DBGrid3", "DBGrid4", "DBGrid5", "DBGrid6"};
        QTest::newRow("kx02: three times") << 10 << QStringList{"check6grid", "DBGrid2", "DBGrid3"};
        QTest::newRow("kq02: four times") << 9 << QStringList{"check6grid", "DBGrid2", "DBGrid3", "DBGrid4"};
        // kq01 skips DBGrid4, which shows OPTION2ID on that sheet.
        QTest::newRow("kq01: four times") << 17 << QStringList{"check6grid", "DBGrid2", "DBGrid3", "DBGrid5"};
        QTest::newRow("kw01: five times") << 22 << QStringList{"check6grid", "DBGrid2", "DBGrid3", "DBGrid4", "DBGrid5"};
        QTest::newRow("ka05: five times") << 15 << QStringList{"check6grid", "DBGrid2", "DBGrid3", "DBGrid4", "DBGrid5"};
        QTest::newRow("kx01: three times") << 13 << QStringList{"check6grid", "DBGrid2", "DBGrid3"};
    }
    void check6Repeated()
    {
        QFETCH(int, type);
        QFETCH(QStringList, grids);
        DemoDesk& d = PerTestFunction<DemoDesk>::get();
        QVERIFY(d.start(type));
        // CHECK6ID is no label the copy writes: what the table holds stays.
        QVERIFY(d.form(type));
        // Looked up only after form(type) has built the member's sheet.
        ConfirmSheet* sheet = d.app->confirmSheet(findMemberForChipType(QStringLiteral("sheetdesk"), type)->objectName());
        // setValue works on the current record, so the table is placed on its first one before the
        // label is changed and posted.
        QVERIFY(sheet->chipTable().first());
        sheet->chipTable().setValue(QStringLiteral("CHECK6ID"), QStringLiteral("Release notes read"));
        QVERIFY(sheet->chipTable().post());
        d.trigger("subviewandupdateconfirm");
        SheetForm* f = d.form(type);
        for (const QString& g : grids) {
            QCOMPARE(f->grid(g)->cellText(QStringLiteral("CHECK6ID")), QStringLiteral("Release notes read"));
            QCOMPARE(f->grid(g)->cellText(QStringLiteral("CHECK6")), QString());
            // The value in column 1 can be typed over; the label in column 0 can't.
            QVERIFY(f->grid(g)->item(0, 1)->flags() & Qt::ItemIsEditable);
            QVERIFY(!(f->grid(g)->item(0, 0)->flags() & Qt::ItemIsEditable));
        }
        // Typing into the last repeat instead of check6grid shows that a change also travels back
        // to the first grid.
        f->grid(grids.last())->item(0, 1)->setText(QStringLiteral("done"));
        for (const QString& g : grids)
            QCOMPARE(f->grid(g)->cellText(QStringLiteral("CHECK6")), QStringLiteral("done"));

        const QString pdf = d.install.path(QStringLiteral("check6-%1.pdf").arg(type));
        d.prompter.answerPrinterPdf(pdf);
        d.trigger("subprintconfirm");
        // The label must be printed once per grid, so kw02 needs exactly six.
        QCOMPARE(korvan::test::pdfText(pdf).count(QStringLiteral("Release notes read")), grids.size());
    }

    void formsOfTheirOwn()
    {
        DemoDesk d;
        QVERIFY(d.start(1));
        d.trigger("subviewandupdateconfirm");
        // ki02: the date typed over.
        SheetForm* ki02 = d.form(1);
        // Column 3 is the date cell of this grid.
        QVERIFY(ki02->grid(QStringLiteral("customergrid"))->item(0, 3)->flags() & Qt::ItemIsEditable);
        QCOMPARE(ki02->size(), findMemberForChipType(QStringLiteral("sheetdesk"), 1)->layout.size);

        // kz01 stays on top.
        SheetForm* kz01 = d.form(7);
        // The flag is checked on a form that was only built, never viewed; ki02 below shows that
        // it isn't set for every sheet.
        QVERIFY(kz01->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!(ki02->windowFlags() & Qt::WindowStaysOnTopHint));
        QCOMPARE(kz01->size(), QSize(1036, 756));
        // Places the sheets come with.
        QCOMPARE(d.form(19)->box(QStringLiteral("pb7cmosbox"))->pos(), QPoint(344, 551));
        QCOMPARE(d.form(19)->box(QStringLiteral("pb7cmosbox"))->text(), QStringLiteral("PB7 C MOS"));
        QCOMPARE(d.form(22)->box(QStringLiteral("rc6kbox"))->text(), QStringLiteral("RC5.3K"));
        QCOMPARE(d.form(16)->box(QStringLiteral("common6box"))->pos(), QPoint(872, 211));
        // The same grid name can serve different fields: here DBGrid2 shows an option, while on
        // kw02 it repeats CHECK6.
        QCOMPARE(d.form(16)->grid(QStringLiteral("DBGrid2"))->def().fields.first(), QStringLiteral("OPTION13ID"));
        QCOMPARE(d.form(17)->grid(QStringLiteral("DBGrid4"))->def().fields.first(), QStringLiteral("OPTION2ID"));
        QCOMPARE(d.form(12)->size(), QSize(965, 714));
        QCOMPARE(d.form(14)->size(), QSize(1036, 693));
        QCOMPARE(d.form(18)->grid(QStringLiteral("check8grid"))->geometry(), QRect(472, 363, 473, 28));
    }
};

// The test class is declared in this source, so its moc output has to be included after it, as
// below.
KORVAN_TEST_MAIN(DeskViewsTest)
#include "test_sheets_deskviews.moc"
