// The multi-chip sheet program's windows on the demo installation as a user
// sees them on a 1366 x 800 screen with this platform's fonts: the selection
// form, the holder form and every member's sheet shown in turn, with no
// label, button, radio button, check box, group caption or heading cut and
// none past the screen.
#include "sheets/family/members.h"
#include "sheets/multichip/forms/sheetdeskapp.h"
#include "sheets/multichip/forms/tpconfirmselection.h"

#include "support/manualclock.h"
#include "support/scriptedprompter.h"
#include "shared/forms/windowfit.h"
#include "support/testinstall.h"
#include "support/windowwalk.h"

#include <QApplication>
#include <QMenu>
#include <QtTest>

// The program's windows shown now, its menus' pop-ups left out.
static QList<QWidget*> shownWindows()
{
    QList<QWidget*> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!qobject_cast<QMenu*>(w) && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog))
            windows.append(w);
    return windows;
}

class SheetdeskTextsFitTest : public QObject {
    Q_OBJECT
private slots:
    // Every window of the program without a window manager: inside the
    // screen, clear of the bars of the programs' main windows, and left by
    // Esc (its menu-bar window too, which has no Exit).
    void everyWindowOpensClearOfTheBarsAndIsLeftByKey()
    {
        korvan::test::TestInstall install;
        korvan::ScriptedPrompter prompter;
        korvan::ManualClock clock;
        sheets::SheetdeskApp app(prompter, clock);
        QVERIFY(app.start());
        app.show();
        for (const sheets::Member* m : sheets::programMembers(QStringLiteral("sheetdesk")))
            QVERIFY(app.sheetFor(m));
        korvan::test::settle();
        const QList<QWidget*> windows = shownWindows();
        QVERIFY(windows.size() > 20);
        QVERIFY(korvan::test::allWhole(korvan::test::reachableAndLeft(windows)));
    }

    void everyWindowShowsItsTextsWhole()
    {
        korvan::test::TestInstall install;
        korvan::ScriptedPrompter prompter;
        korvan::ManualClock clock;
        sheets::SheetdeskApp app(prompter, clock);
        QVERIFY(app.start());
        app.show();
        // Every member's sheet, built as its command would build it.
        for (const sheets::Member* m : sheets::programMembers(QStringLiteral("sheetdesk")))
            QVERIFY(app.sheetFor(m));
        korvan::test::settle();
        const QList<QWidget*> windows = shownWindows();
        QVERIFY(windows.size() > 20);
        const QStringList cut = korvan::test::lookAtAll(windows);
        QVERIFY(korvan::test::allWhole(cut));
        QCoreApplication::processEvents();
    }
};

KORVAN_WINDOW_TEST_MAIN(SheetdeskTextsFitTest)
#include "test_sheets_textsfit.moc"
