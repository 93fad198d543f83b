// emudesk's windows as a user sees them on a 1366 x 800 screen with this
// platform's fonts, in each kind of body and in C mode: every window shown
// in turn, every page brought to the front, and no label, button, radio
// button, check box, group caption or heading cut, no window reaching past
// the screen, no child window cut by the main window's edge or lying over
// another, no C line or module name cut.
#include "emudesk/shell/forms/allwindows.h"

#include "../chipfixture.h"

#include "support/manualclock.h"
#include "support/scriptedprompter.h"
#include "shared/forms/windowfit.h"
#include "support/testinstall.h"
#include "support/windowwalk.h"
#include "support/boardports.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>

using namespace emudesk;

namespace {

struct Desk {
    Desk() : boards(boardsim::BoardMode::Normal) { boards.shared(1); }
    korvan::test::TestInstall inst;
    korvan::ScriptedPrompter prompter;
    korvan::ManualClock clock;
    boardsim::InProcessBoards boards;
    std::unique_ptr<Emudesk> desk;

    void start()
    {
        desk = std::make_unique<Emudesk>(prompter, clock);
        desk->pmainwin->show();
        // The start's own reads run first: a Reset pressed while they run
        // is not taken, and the once-a-second timer would start more.
        QVERIFY(desk->pmainwin->startupDone());
        desk->pmainwin->systemtimer()->stop();
        QVERIFY(korvan::test::waitUntil([this] { return desk->state.runcontrol->workers().running() == 0; }, 20000));
        korvan::test::settle();
    }
    // Reset on the board, and the stop it shows.
    void reset()
    {
        desk->pmainwin->item(QStringLiteral("menureset"))->trigger();
        QVERIFY(korvan::test::waitUntil([this] {
            return desk->state.resetdone.load() == 1 && desk->state.runcontrol->workers().running() == 0;
        }, 20000));
        korvan::test::settle();
    }
    QStringList mdiPlaces() const { return korvan::test::mdiChildrenPlaced(desk->pmainwin->mdiArea()); }
    ~Desk()
    {
        if (desk && desk->state.runcontrol)
            desk->state.runcontrol->abandonruns();
        QCoreApplication::processEvents();
        desk.reset();
    }
};

constexpr int kKa08 = 73;

} // namespace

class TextsFitTest : public QObject {
    Q_OBJECT
private slots:
    // One chip of each kind of body: the register panel, the trace columns
    // and the menus differ between them.
    void everyWindowShowsItsTextsWhole_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("4-bit body") << 8;
        QTest::newRow("8-bit body of the table assembler") << 1;
        QTest::newRow("8-bit RISC body") << 67;
    }
    void everyWindowShowsItsTextsWhole()
    {
        QFETCH(int, type);
        Desk d;
        QVERIFY(emudesk::test::selectChip(d.inst, type));
        d.start();
        QWidget* main = d.desk->pmainwin;
        QVERIFY(main->isMaximized() || main->screen()->availableGeometry().contains(main->frameGeometry()));
        // Where no window manager maximises it, the main window covers the
        // screen by itself, and its child windows lie whole inside it.
        QCOMPARE(main->normalGeometry().size(), main->screen()->availableGeometry().size());
        QVERIFY(korvan::test::allWhole(d.mdiPlaces()));
        const QStringList cut = korvan::test::lookAtAll(d.desk->windows());
        QVERIFY(korvan::test::allWhole(cut));
    }

    // C mode on the demo's C project: after the start (the module window of
    // main shown) and after Reset (the C-line step button shown), every
    // window shows its texts whole, the module windows and the c file window
    // their lines, and the program window lies beside the register window,
    // not over it.
    void cModeWindowsShowTheirTextsWhole()
    {
        Desk d;
        QVERIFY(emudesk::test::selectChip(d.inst, kKa08));
        d.start();
        QVERIFY(d.desk->pcform1->isVisible());
        d.reset();
        QVERIFY(d.desk->pprogram->findChild<QWidget*>(QStringLiteral("csinglestep"))->isVisible());
        QVERIFY(korvan::test::allWhole(d.mdiPlaces()));

        QStringList cut = korvan::test::lookAtAll(d.desk->windows());
        for (int k = 0; k < 8; ++k) {
            QWidget* window = d.desk->cform(k);
            if (window->windowTitle().startsWith(QLatin1String("c form")))
                continue;   // no module in it
            window->show();
            korvan::test::settle();
            cut += korvan::test::linesWhole(window->findChild<QListWidget*>());
            window->hide();
        }
        d.desk->pcmodule->show();
        korvan::test::settle();
        cut += korvan::test::linesWhole(d.desk->pcmodule->findChild<QListWidget*>(QStringLiteral("cfilenamebox")));
        cut += d.mdiPlaces();
        QVERIFY(korvan::test::allWhole(cut));
    }
};

KORVAN_WINDOW_TEST_MAIN(TextsFitTest)
#include "test_shell_forms_textsfit.moc"
