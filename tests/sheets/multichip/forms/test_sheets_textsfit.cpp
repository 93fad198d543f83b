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

// sheetdesk on a copy of the demo, shown, with every member's sheet built
// as its command would build it.
struct ShownSheetdesk {
    bool open()
    {
        if (!app.start())
            return false;
        app.show();
        for (const sheets::Member* m : sheets::programMembers(QStringLiteral("sheetdesk")))
            if (!app.sheetFor(m))
                return false;
        korvan::test::settle();
        windows = shownWindows();
        return windows.size() > 20;
    }

    korvan::test::TestInstall install;
    korvan::ScriptedPrompter prompter;
    korvan::ManualClock clock;
    sheets::SheetdeskApp app{prompter, clock};
    QList<QWidget*> windows;
};

class SheetdeskTextsFitTest : public QObject {
    Q_OBJECT
private slots:
    // Every window of the program without a window manager: inside the
    // screen, clear of the bars of the programs' main windows, and left by
    // Esc (its menu-bar window too, which has no Exit).
    void everyWindowOpensClearOfTheBarsAndIsLeftByKey()
    {
        ShownSheetdesk desk;
        QVERIFY(desk.open());
        QVERIFY(korvan::test::allWhole(korvan::test::reachableAndLeft(desk.windows)));
    }

    void everyWindowShowsItsTextsWhole()
    {
        ShownSheetdesk desk;
        QVERIFY(desk.open());
        const QStringList cut = korvan::test::lookAtAll(desk.windows);
        QVERIFY(korvan::test::allWhole(cut));
        QCoreApplication::processEvents();
    }
};

KORVAN_WINDOW_TEST_MAIN(SheetdeskTextsFitTest)
#include "test_sheets_textsfit.moc"
