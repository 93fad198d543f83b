// A single-chip sheet program on the demo installation as a user sees it on
// a 1366 x 800 screen with this platform's fonts: its sheet, selection and
// holder windows shown in turn, with no label, button, radio button, check
// box, group caption or heading cut and none past the screen.
#include "sheets/family/forms/sheetform.h"
#include "sheets/singlechip/forms/singlesheetapp.h"
#include "sheets/singlechip/forms/tpconfirmselection.h"
#include "sheets/family/forms/tpconfirmwatch.h"

#include "support/manualclock.h"
#include "support/scriptedprompter.h"
#include "shared/forms/mainbars.h"
#include "shared/forms/windowfit.h"
#include "support/windowwalk.h"

#include "onesheetfixture.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QtTest>

#include <memory>

// onesheetkf02 on a copy of the demo with kf02 selected, started and shown.
struct ShownOnesheet {
    bool open()
    {
        if (!sheets::test::selectDemoChip(install, 8))
            return false;
        app = std::make_unique<sheets::singlechip::SingleSheetApp>(prompter, clock, QStringLiteral("onesheetkf02"));
        if (!app->start())
            return false;
        app->show();
        korvan::test::settle();
        return true;
    }

    korvan::test::TestInstall install;
    korvan::ScriptedPrompter prompter;
    korvan::ManualClock clock;
    std::unique_ptr<sheets::singlechip::SingleSheetApp> app;
};

class OnesheetTextsFitTest : public QObject {
    Q_OBJECT
private slots:
    // Every window of the program without a window manager: inside the
    // screen, clear of the bars of the programs' main windows, and left by
    // Esc (the sheet, its main window, too: it has no Exit).
    void everyWindowOpensClearOfTheBarsAndIsLeftByKey()
    {
        ShownOnesheet one;
        QVERIFY(one.open());
        sheets::singlechip::SingleSheetApp& app = *one.app;
        QVERIFY(korvan::test::allWhole(korvan::test::reachableAndLeft({app.selection(), app.watch(), app.sheet()})));
    }

    // Started by the programmer with an IDE up (its bar and the IDE's bars
    // across the top, no window manager): the sheet opens with the
    // keyboard below both and whole inside the screen, however tall it is
    // (it reached past the screen's bottom, or lay over the IDE's bars):
    // its window scrolls the sheet, which keeps the size it was laid out
    // for.
    void theSheetOpensBelowTheBarsAndScrolls()
    {
        korvan::test::StandInBars bars;
        QVERIFY(bars.up());
        korvan::test::settle();

        ShownOnesheet one;
        QVERIFY(one.open());
        sheets::SheetForm* sheet = one.app->sheet();
        QVERIFY(QTest::qWaitForWindowActive(sheet));
        korvan::test::settle();
        const QString misplaced = bars.clearOfBars(sheet);
        QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced));
        QCOMPARE(sheet->page()->size(), QSize(984, 737));
        QVERIFY(sheet->height() < sheet->page()->height());
        auto* scroll = sheet->findChild<QScrollArea*>(QStringLiteral("sheetscroll"));
        QVERIFY(scroll && scroll->verticalScrollBar()->maximum() > 0);
    }

    void everyWindowShowsItsTextsWhole()
    {
        ShownOnesheet one;
        QVERIFY(one.open());
        sheets::singlechip::SingleSheetApp& app = *one.app;
        const QStringList cut = korvan::test::lookAtAll({app.sheet(), app.selection(), app.watch()});
        QVERIFY(korvan::test::allWhole(cut));
        QCoreApplication::processEvents();
    }
};

KORVAN_WINDOW_TEST_MAIN(OnesheetTextsFitTest)
#include "test_sheets_onesheettextsfit.moc"
