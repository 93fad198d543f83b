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
#include "support/scriptedprompter.h"

#include "sheetfixture.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

using namespace sheets;
using namespace sheets::test;
using korvan::test::TestInstall;

namespace {
struct Env {
    TestInstall install;
    korvan::ScriptedPrompter prompter;
    korvan::ManualClock clock;
    SheetProgram program{prompter, clock, install.path(QStringLiteral("sheetdesk")), QStringLiteral("onesheetkj01")};
    Env()
    {
        writeTrees(install, {{kj01Chip(kj01Options())}});
        install.write(QStringLiteral("work/release7.obj"), objectText({eight("00A3")}));
    }
};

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
    m.boxes.append({QStringLiteral("autobbox"), QStringLiteral("auto B"), true, -1, -1, 3});
    return m;
}
} // namespace

class SheetFormTest : public QObject {
    Q_OBJECT
private slots:
    void printPopup()
    {
        Env e;
        const Member m = singleChipRow();
        ConfirmSheet sheet(m, e.program);
        QVERIFY(sheet.openTables(nullptr));
        PrinterSetupDialog printers(e.prompter);
        SheetForm form(sheet);
        form.setPrinterSetup(&printers);
        form.show();   // the show runs the fill
        QCOMPARE(form.findChild<SheetGrid*>(QStringLiteral("checksumgrid"))->cellText(QStringLiteral("CHECKSUM")),
            QStringLiteral("0518"));
        QAction* print = form.findChild<QAction*>(QStringLiteral("printpopmenu"));
        QVERIFY(print);
        QCOMPARE(print->text(), QStringLiteral("Print"));
        QCOMPARE(form.printPopup()->objectName(), QStringLiteral("printpop"));

        // Cancel prints nothing and does not fill again.
        print->trigger();
        QCOMPARE(e.prompter.count(QStringLiteral("printer")), 1);
        const QString pdf = e.install.path(QStringLiteral("popup.pdf"));
        e.prompter.answerPrinterPdf(pdf);
        print->trigger();
        QCOMPARE(korvan::test::pdfPageCount(pdf), 1);
        QVERIFY(korvan::test::pdfText(pdf).contains(QLatin1String("0518")));
        QCOMPARE(sheet.blockDraws(), 1);
    }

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
        form.FormShow();
        // What the user typed is posted by a click on a file grid.
        sheet.chipTable().setValue(QStringLiteral("PROJECT"), QStringLiteral("Clock radio"));
        QVERIFY(sheet.chipTable().isEditing());
        emit form.findChild<SheetGrid*>(QStringLiteral("codefilegrid"))->cellClicked(0, 1);
        QVERIFY(!sheet.chipTable().isEditing());
        // The hidden Button1 copies the labels again.
        sheet.chipTable().setValue(QStringLiteral("TITLE"), QStringLiteral("changed"));
        sheet.editAndPost();
        form.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        QCOMPARE(sheet.chipTable().value(QStringLiteral("TITLE")), QStringLiteral("kj01 code release"));
        QVERIFY(form.findChild<QLabel*>(QStringLiteral("Image1")));
        QVERIFY(!form.findChild<QLabel*>(QStringLiteral("Image1"))->pixmap().isNull());
    }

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

KORVAN_TEST_MAIN(SheetFormTest)
#include "test_sheets_sheetform.moc"
