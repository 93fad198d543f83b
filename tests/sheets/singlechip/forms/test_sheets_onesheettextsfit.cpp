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
#include "shared/forms/windowfit.h"
#include "support/windowwalk.h"

#include "onesheetfixture.h"

#include <QApplication>
#include <QtTest>

class OnesheetTextsFitTest : public QObject {
    Q_OBJECT
private slots:
    // Every window of the program without a window manager: inside the
    // screen, clear of the bars of the programs' main windows, and left by
    // Esc (the sheet, its main window, too: it has no Exit).
    void everyWindowOpensClearOfTheBarsAndIsLeftByKey()
    {
        korvan::test::TestInstall install;
        QVERIFY(sheets::test::selectDemoChip(install, 8));
        korvan::ScriptedPrompter prompter;
        korvan::ManualClock clock;
        sheets::singlechip::SingleSheetApp app(prompter, clock, QStringLiteral("onesheetkf02"));
        QVERIFY(app.start());
        app.show();
        korvan::test::settle();
        QVERIFY(korvan::test::allWhole(korvan::test::reachableAndLeft({app.selection(), app.watch(), app.sheet()})));
    }

    void everyWindowShowsItsTextsWhole()
    {
        korvan::test::TestInstall install;
        QVERIFY(sheets::test::selectDemoChip(install, 8));
        korvan::ScriptedPrompter prompter;
        korvan::ManualClock clock;
        sheets::singlechip::SingleSheetApp app(prompter, clock, QStringLiteral("onesheetkf02"));
        QVERIFY(app.start());
        app.show();
        korvan::test::settle();
        const QStringList cut = korvan::test::lookAtAll({app.sheet(), app.selection(), app.watch()});
        QVERIFY(korvan::test::allWhole(cut));
        QCoreApplication::processEvents();
    }
};

KORVAN_WINDOW_TEST_MAIN(OnesheetTextsFitTest)
#include "test_sheets_onesheettextsfit.moc"
