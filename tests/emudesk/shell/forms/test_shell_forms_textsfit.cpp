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
#include "shared/textfile.h"
#include "support/testinstall.h"
#include "support/windowwalk.h"
#include "support/boardports.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOption>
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

// The child windows whose title bar does not lie inside the main window's
// area (as far as the window's width allows): they could not be dragged or
// closed there.
QStringList titleBarsOutside(QMdiArea* area)
{
    QStringList out;
    const QRect room = area->viewport()->rect();
    for (QMdiSubWindow* sub : area->subWindowList()) {
        if (!sub->isVisible() || sub->isMinimized() || sub->isMaximized())
            continue;
        QStyleOptionTitleBar option;
        option.initFrom(sub);
        const int height = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, sub);
        const QRect bar(sub->pos(), QSize(std::min(sub->width(), room.width()), height));
        if (!room.contains(bar))
            out << QStringLiteral("%1: title bar at %2,%3 %4x%5 outside %6x%7")
                       .arg(sub->widget()->objectName())
                       .arg(bar.x())
                       .arg(bar.y())
                       .arg(bar.width())
                       .arg(bar.height())
                       .arg(room.width())
                       .arg(room.height());
    }
    return out;
}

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

    // The Windows menu's layout commands, with a window closed by its close
    // box or not, leave every child window's title bar inside the main
    // window's area; so does the place saved at exit, and the next start
    // shows them there. (Memory closed, Tile Horizontally, Cascade used to
    // put the Register window's title bar above the area, and keep it there.)
    void layoutCommandsKeepTitleBarsInside_data()
    {
        QTest::addColumn<bool>("memoryClosed");
        QTest::addColumn<QStringList>("commands");
        QTest::newRow("Memory closed: Tile Horizontally, Cascade")
            << true << QStringList{"menuhorizontally", "menucascade"};
        QTest::newRow("Memory closed: Tile Vertically, Arrange, Cascade")
            << true << QStringList{"menuvertically", "menuarrange", "menucascade"};
        QTest::newRow("Cascade, Tile Horizontally, Tile Vertically, Cascade")
            << false << QStringList{"menucascade", "menuhorizontally", "menuvertically", "menucascade"};
    }
    void layoutCommandsKeepTitleBarsInside()
    {
        QFETCH(bool, memoryClosed);
        QFETCH(QStringList, commands);
        Desk d;
        QVERIFY(emudesk::test::selectChip(d.inst, 8));
        d.start();
        QMdiArea* area = d.desk->pmainwin->mdiArea();
        if (memoryClosed)
            QVERIFY(d.desk->frameOf(d.desk->pmemory)->close());
        for (const QString& command : commands) {
            d.desk->pmainwin->item(command)->trigger();
            korvan::test::settle();
            QVERIFY2(korvan::test::allWhole(titleBarsOutside(area)), qPrintable(command));
        }
        const QRect room = area->viewport()->rect();
        d.desk->pmainwin->item(QStringLiteral("menuexit"))->trigger();
        korvan::test::settle();
        QStringList places;
        QVERIFY(korvan::readTextLines(d.inst.path(QStringLiteral("icwinpos.dat")), places));
        QCOMPARE(places.size(), 25);
        for (int b = 0; b < 25; b += 5)
            if (places.at(b) == QLatin1String("1"))
                QVERIFY2(places.at(b + 1).toInt() >= 0 && places.at(b + 1).toInt() < room.height()
                        && places.at(b + 2).toInt() >= 0 && places.at(b + 2).toInt() < room.width(),
                    qPrintable(places.mid(b, 5).join(QLatin1Char(' '))));

        Desk again;
        QVERIFY(emudesk::test::selectChip(again.inst, 8));
        again.inst.write(QStringLiteral("icwinpos.dat"), d.inst.read(QStringLiteral("icwinpos.dat")));
        again.start();
        QVERIFY(korvan::test::allWhole(titleBarsOutside(again.desk->pmainwin->mdiArea())));
    }

    // A place saved outside the area (by an earlier run, or by hand) is
    // brought inside at start.
    void savedPlaceOutsideIsBroughtInside()
    {
        Desk d;
        QVERIFY(emudesk::test::selectChip(d.inst, 8));
        d.inst.write(QStringLiteral("icwinpos.dat"),
            "1\r\n0\r\n0\r\n300\r\n500\r\n"        // program
            "1\r\n-180\r\n40\r\n300\r\n400\r\n"     // register: above the area
            "1\r\n20\r\n5000\r\n200\r\n300\r\n"     // memory: far right
            "1\r\n4000\r\n-900\r\n200\r\n300\r\n"   // trace: below and left
            "1\r\n100\r\n100\r\n150\r\n150\r\n");   // user watch: inside
        d.start();
        QMdiArea* area = d.desk->pmainwin->mdiArea();
        QVERIFY(korvan::test::allWhole(titleBarsOutside(area)));
        QCOMPARE(d.desk->frameOf(d.desk->pregister)->y(), 0);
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
