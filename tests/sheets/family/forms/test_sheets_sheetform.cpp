// The family's sheet form on its own, with rows that use the columns the
// multi-chip kj01 row does not: the single-chip "Print" popup, the file
// grids' posts, the hidden label-copy button, boxes placed on their rows.
#include "sheets/family/confirmsheet.h"
#include "sheets/family/forms/printersetup.h"
#include "sheets/family/forms/sheetform.h"
#include "sheets/family/forms/sheetgrid.h"
#include "sheets/family/forms/tpconfirmwatch.h"
#include "sheets/family/members.h"
#include "sheets/family/sheetprogram.h"

#include "support/manualclock.h"
#include "support/mouse.h"
#include "support/scriptedprompter.h"

#include "sheetfixture.h"
#include "support/testinstall.h"
#include "support/testmain.h"
#include "support/writelimit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPageLayout>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTreeWidget>

using namespace sheets;
using namespace sheets::test;
using korvan::test::TestInstall;

namespace {
// Builds a confirm sheet on files written into a test install, puts the form on it, and checks the
// popup, the PDF pages, the chip table and the watch form against what the files and the changed
// member row should give. Data runs from the install through the program to the sheet and then to
// the form, so the sheet's tables must open before a form is made on it. The printing tests take
// the whole chain ready shown from one helper; the others build it by hand and stop at the step
// they test. Printer choices are scripted answers, set before the print that uses them.
struct Env {
    TestInstall install;
    korvan::ScriptedPrompter prompter;
    korvan::ManualClock clock;
    // Uses the install, prompter and clock, so it must stay declared below them. It is built
    // before the constructor body writes the trees and the object file.
    SheetProgram program{prompter, clock, install.path(QStringLiteral("sheetdesk")), QStringLiteral("onesheetkj01")};
    Env()
    {
        writeTrees(install, {{kj01Chip(kj01Options())}});
        // The checksum the form must show comes from here: eight times hex 00A3 is 8 * 163 = 1304,
        // which is hex 0518.
        install.write(QStringLiteral("work/release7.obj"), objectText({eight("00A3")}));
    }
};

// Works on a copy, so the shared member table keeps its row. The lookup is dereferenced at once: a
// row for chip type 21 must exist.
Member singleChipRow()
{
    Member m = *findMemberForChipType(QStringLiteral("sheetdesk"), 21);
    m.program = QStringLiteral("onesheettest");
    m.chipType = 0;
    m.checksumText = ChecksumText::FourDigits;
    m.handlers.printPopup = true;
    m.handlers.fileGridsPost = true;
    m.handlers.button1RunsLabelCopy = true;
    // Two boxes without places: they go on the value cell of option row 3.
    m.boxes.append({QStringLiteral("autoabox"), QStringLiteral("auto A"), false, -1, -1, 3});
    // The third value is the box's first state and the last one the option row;
    // boxesWithoutPlacesSitOnTheirRow expects this box checked and the one before it unchecked.
    m.boxes.append({QStringLiteral("autobbox"), QStringLiteral("auto B"), true, -1, -1, 3});
    return m;
}

// The single-chip row's sheet form with its printer choice, shown (the show
// runs the fill).
struct ShownForm {
    Env e;
    const Member m = singleChipRow();
    ConfirmSheet sheet{m, e.program};
    PrinterSetupDialog printers{e.prompter};
    // Declared last so that it is destroyed first, while the sheet and the printer dialog it was
    // given still exist.
    std::unique_ptr<SheetForm> form;
    ShownForm()
    {
        // A constructor cannot return a failure, so the form stays null when the tables do not
        // open; each test that uses this struct checks it first.
        if (!sheet.openTables(nullptr))
            return;
        form = std::make_unique<SheetForm>(sheet);
        form->setPrinterSetup(&printers);
        form->show();
    }
};
} // namespace

// Each test makes its own install and prompter, so files and prompt counts do not carry over from
// one test to the next.
class SheetFormTest : public QObject {
    Q_OBJECT
private slots:
    void printPopup()
    {
        ShownForm shown;
        QVERIFY(shown.form);
        Env& e = shown.e;
        ConfirmSheet& sheet = shown.sheet;
        SheetForm& form = *shown.form;
        QCOMPARE(form.findChild<SheetGrid*>(QStringLiteral("checksumgrid"))->cellText(QStringLiteral("CHECKSUM")),
            QStringLiteral("0518"));
        QAction* print = form.findChild<QAction*>(QStringLiteral("printpopmenu"));
        QVERIFY(print);
        QCOMPARE(print->text(), QStringLiteral("Print"));
        QCOMPARE(form.printPopup()->objectName(), QStringLiteral("printpop"));

        // A right click anywhere on the sheet opens it: the background, a
        // cell, a signature box, a cell being typed into.
        auto* customer = form.findChild<SheetGrid*>(QStringLiteral("customergrid"));
        // Looked up by field name, so the test does not depend on the order of the grid's columns.
        const int column = int(customer->def().fields.indexOf(QStringLiteral("CUSTOMER")));
        customer->editItem(customer->item(0, column));
        QLineEdit* typing = customer->viewport()->findChild<QLineEdit*>();
        QVERIFY(typing && typing->isVisible());
        // Scroll areas receive their mouse and menu events on the viewport, so the event goes
        // there. Line edits and text edits have a standard context menu of their own, which the
        // sheet's popup has to replace.
        const QList<QWidget*> places = {&form, customer->viewport(), typing,
            form.findChild<QPlainTextEdit*>(QStringLiteral("customersigedit"))->viewport(),
            form.findChild<QPlainTextEdit*>(QStringLiteral("korvansigedit"))->viewport()};
        for (QWidget* place : places) {
            const QPoint at(place->width() / 2, place->height() / 2);
            QContextMenuEvent click(QContextMenuEvent::Mouse, at, place->mapToGlobal(at));
            QApplication::sendEvent(place, &click);
            QVERIFY2(form.printPopup()->isVisible(), qPrintable(place->objectName() + QLatin1Char(' ')
                                                           + QString::fromLatin1(place->metaObject()->className())));
            // Hidden again so that the next place has to open it itself; a popup left open would
            // pass the check for every later place.
            form.printPopup()->hide();
        }

        // Cancel prints nothing and does not fill again.
        print->trigger();
        // The prompt was asked once although nothing was printed, so the action did run and was
        // cancelled.
        QCOMPARE(e.prompter.count(QStringLiteral("printer")), 1);
        const QString pdf = e.install.path(QStringLiteral("popup.pdf"));
        e.prompter.answerPrinterPdf(pdf);
        print->trigger();
        QCOMPARE(korvan::test::pdfPageCount(pdf), 1);
        QVERIFY(korvan::test::pdfText(pdf).contains(QLatin1String("0518")));
        // The one draw is that of the show; neither the cancelled nor the finished print added
        // another.
        QCOMPARE(sheet.blockDraws(), 1);
    }

    // A print to a PDF file on a full disk is a failure: a box names the
    // file, and no empty file is left; a file printed before stays as it was.
    void printOnAFullDisk()
    {
        ShownForm shown;
        QVERIFY(shown.form);
        Env& e = shown.e;
        QAction* print = shown.form->findChild<QAction*>(QStringLiteral("printpopmenu"));
        const QString pdf = e.install.path(QStringLiteral("full.pdf"));
        const QString kept = e.install.path(QStringLiteral("kept.pdf"));
        e.prompter.answerPrinterPdf(kept);
        print->trigger();
        const QByteArray before = e.install.read(QStringLiteral("kept.pdf"));
        // The first print must be well over the 2048 limit set below, or printing the same sheet
        // again could fit and nothing would fail.
        QVERIFY(before.size() > 4096);
        {
            // The limit holds only inside this block, so the files are compared after it is
            // lifted.
            korvan::test::WriteLimit full(2048);
            QVERIFY(full.isSet());
            e.prompter.answerPrinterPdf(pdf);
            print->trigger();
            e.prompter.answerPrinterPdf(kept);
            print->trigger();
        }
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(korvan::test::failedSaves(e.prompter, pdf), 1);
        QCOMPARE(e.install.read(QStringLiteral("kept.pdf")), before);
        QCOMPARE(korvan::test::failedSaves(e.prompter, kept), 1);
        // The trailing star in the pattern also catches partly written files with an added suffix,
        // such as full.pdf.tmp.
        QCOMPARE(QDir(e.install.home()).entryList({QStringLiteral("*.pdf*")}, QDir::Files),
            QStringList{QStringLiteral("kept.pdf")});
    }

    // The printed page shows the signature boxes as the screen does: all
    // four sides of each box are drawn lines.
    void printedSignatureBoxesHaveTheirFourSides()
    {
        ShownForm shown;
        QVERIFY(shown.form);
        Env& e = shown.e;
        SheetForm& form = *shown.form;
        const QString pdf = e.install.path(QStringLiteral("boxes.pdf"));
        e.prompter.answerPrinterPdf(pdf);
        form.printPopup()->actions().first()->trigger();
        const int dpi = 100;
        const QImage page = korvan::test::pdfPageImage(pdf, dpi);
        QVERIFY(!page.isNull());
        const QImage screen = form.grab().toImage().convertToFormat(QImage::Format_Grayscale8);

        // Where a point of the form lands on the page: the form fills the
        // printable width or height from the printable area's corner.
        QPrinter printer(QPrinter::HighResolution);
        // Nothing is printed with this printer; it only supplies the default page layout for
        // working out where the form lands.
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QRectF area = printer.pageLayout().paintRect(QPageLayout::Inch);
        // The smaller ratio keeps the whole form on the page. With an area of 8 by 11 inches and a
        // form of 800 by 1000 pixels, the ratios are 0.01 and 0.011, so 0.01 is used; at 100 dpi
        // one form pixel is then one dot.
        const qreal inchPerPixel = std::min(area.width() / form.width(), area.height() / form.height());
        const auto onPage = [&](qreal x, qreal y) {
            return QPoint(int((area.left() + x * inchPerPixel) * dpi), int((area.top() + y * inchPerPixel) * dpi));
        };
        // The share of a side's points with a dark mark within two dots.
        const auto drawnShare = [](const QImage& image, QPoint from, QPoint to) {
            int drawn = 0;
            const int steps = 40;
            for (int i = 0; i < steps; ++i) {
                // The points run from 10% to 88% of the side, which keeps them off the corners,
                // where the adjoining sides would count as marks for a missing one.
                const QPoint at = from + (to - from) * (0.1 + 0.8 * i / steps);
                // Starts as white, so a point wholly outside the image counts as not drawn.
                int darkest = 255;
                for (int dx = -2; dx <= 2; ++dx)
                    for (int dy = -2; dy <= 2; ++dy)
                        if (image.valid(at.x() + dx, at.y() + dy))
                            darkest = std::min(darkest, qGray(image.pixel(at.x() + dx, at.y() + dy)));
                // Adds one when the darkest dot is below 200, so a thin line smoothed to grey
                // still counts.
                drawn += darkest < 200;
            }
            return double(drawn) / steps;
        };
        for (const char* name : {"customersigedit", "korvansigedit"}) {
            const QRect box = form.findChild<QPlainTextEdit*>(QString::fromLatin1(name))->geometry();
            // QRect's right and bottom are the last pixels inside the box, so these sides run
            // along its outermost pixels.
            const QList<QPair<QPoint, QPoint>> sides = {{box.topLeft(), box.bottomLeft()},
                {box.topRight(), box.bottomRight()}, {box.topLeft(), box.topRight()},
                {box.bottomLeft(), box.bottomRight()}};
            for (const auto& [a, b] : sides) {
                const QString where = QStringLiteral("%1 side (%2,%3)-(%4,%5)")
                                          .arg(QString::fromLatin1(name)).arg(a.x()).arg(a.y()).arg(b.x()).arg(b.y());
                QVERIFY2(drawnShare(screen, a, b) > 0.9, qPrintable(QStringLiteral("screen: ") + where));
                // The added half moves from a pixel's corner to its centre before scaling. Above
                // 0.9 means at least 37 of the 40 points, since 36 give exactly 0.9.
                QVERIFY2(drawnShare(page, onPage(a.x() + 0.5, a.y() + 0.5), onPage(b.x() + 0.5, b.y() + 0.5)) > 0.9,
                    qPrintable(QStringLiteral("page: ") + where));
            }
        }
    }

    // The form is neither shown nor filled here, so the places and check states tested are those
    // its constructor gives.
    void boxesWithoutPlacesSitOnTheirRow()
    {
        Env e;
        const Member m = singleChipRow();
        ConfirmSheet sheet(m, e.program);
        QVERIFY(sheet.openTables(nullptr));
        SheetForm form(sheet);
        const QRect row = form.findChild<SheetGrid*>(QStringLiteral("option3grid"))->geometry();
        QCheckBox* a = form.box(QStringLiteral("autoabox"));
        QCheckBox* b = form.box(QStringLiteral("autobbox"));
        QVERIFY(a->x() > row.left() + 110 && a->geometry().right() < b->x());
        QVERIFY(b->geometry().right() <= row.right());
        QVERIFY(a->geometry().center().y() > row.top() && a->geometry().center().y() < row.bottom());
        QVERIFY(!a->isChecked());
        QVERIFY(b->isChecked());
    }

    void fileGridsAndButton1()
    {
        Env e;
        const Member m = singleChipRow();
        ConfirmSheet sheet(m, e.program);
        QVERIFY(sheet.openTables(nullptr));
        SheetForm form(sheet);
        // Called directly, so the sheet is filled without a window being shown.
        form.FormShow();
        // What the user typed is posted by a click on a file grid.
        sheet.chipTable().setValue(QStringLiteral("PROJECT"), QStringLiteral("Clock radio"));
        // Makes sure an edit is pending, so that the later check proves the click posted it.
        QVERIFY(sheet.chipTable().isEditing());
        QVERIFY(korvan::test::useLine(form.findChild<SheetGrid*>(QStringLiteral("codefilegrid")), 0, 1));
        QVERIFY(!sheet.chipTable().isEditing());
        // The hidden Button1 copies the labels again.
        sheet.chipTable().setValue(QStringLiteral("TITLE"), QStringLiteral("changed"));
        // The changed title is posted first, so the old text can come back only through the
        // button's copy.
        QVERIFY(sheet.editAndPost());
        // click() works on a hidden button as long as it is enabled.
        form.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        QCOMPARE(sheet.chipTable().value(QStringLiteral("TITLE")), QStringLiteral("kj01 code release"));
        QVERIFY(form.findChild<QLabel*>(QStringLiteral("Image1")));
        QVERIFY(!form.findChild<QLabel*>(QStringLiteral("Image1"))->pixmap().isNull());
    }

    // Uses the table's row unchanged. The watch form is given only the program's state, so the
    // sheet is filled first and what the watch shows comes through the program they share.
    void watchFormShowsTheTrees()
    {
        Env e;
        ConfirmSheet sheet(*findMemberForChipType(QStringLiteral("sheetdesk"), 21), e.program);
        QVERIFY(sheet.openTables(nullptr));
        QVERIFY(sheet.fill());
        Tpconfirmwatch watch(e.program.state);
        watch.show();
        QCOMPARE(watch.windowTitle(), QStringLiteral("pconfirmwatch"));
        QCOMPARE(watch.findChild<QTreeWidget*>(QStringLiteral("selecttree"))->topLevelItem(0)->text(0),
            QStringLiteral("KORVAN ICE"));
        QCOMPARE(watch.findChild<QListWidget*>(QStringLiteral("templistbox"))->count(), 2);
    }
};

// The test class is declared in this source file, so its moc output has to be included here, after
// the class.
KORVAN_TEST_MAIN(SheetFormTest)
#include "test_sheets_sheetform.moc"
