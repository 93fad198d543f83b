// emudesk's windows as a user sees them on a 1366 x 800 screen with this
// platform's fonts, in each kind of body and in C mode: every window shown
// in turn, every page brought to the front, and no label, button, radio
// button, check box, group caption or heading cut, no window reaching past
// the screen, no child window cut by the main window's edge or lying over
// another, no C line or module name cut. The Windows menu's layouts and the
// places brought back at start leave every title bar in reach, and the
// error window shows a long message whole, clear of the menu and tool bars,
// and closes by its button and by Esc.
#include "emudesk/shell/forms/allwindows.h"
#include "emudesk/shell/forms/tperrorice.h"
#include "emudesk/assembler/clockdelay.h"
#include "emudesk/assembler/errorlocator.h"
#include "emudesk/assembler/forms/assemblermenu.h"
#include "emudesk/assembler/forms/tpassemblerokerror.h"
#include "emudesk/debugwin/forms/tpprogram.h"
#include "deskrun.h"

#include "../chipfixture.h"

#include "support/programclock.h"
#include "support/scriptedprompter.h"
#include "shared/forms/commanddoors.h"
#include "shared/forms/mainbars.h"
#include "shared/forms/windowfit.h"
#include "shared/messagebus.h"
#include "shared/textfile.h"
#include "support/testinstall.h"
#include "support/windowwalk.h"
#include "support/boardports.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextEdit>
#include <QToolBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QContextMenuEvent>
#include <QStyle>
#include <QStyleOption>
#include <QProcess>
#include <QScopeGuard>
#include <QtTest>

#include <csignal>

using namespace emudesk;

namespace {

struct Desk {
    Desk() : boards(boardsim::BoardMode::Normal) { boards.shared(1); }
    korvan::test::TestInstall inst;
    korvan::ScriptedPrompter prompter;
    korvan::test::ProgramClock clock;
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
        emudesk::test::waitCommandsEnded(*desk);
    }
    // Reset on the board, and the stop it shows.
    void reset()
    {
        desk->pmainwin->item(QStringLiteral("menureset"))->trigger();
        QVERIFY(korvan::test::waitUntil(
            [this] { return desk->state.resetdone.load() == 1 && emudesk::test::commandsEnded(*desk); }));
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

// The child windows whose title bar a mouse cannot fully reach: along the
// middle of the strip above each shown window's form (its caption and its
// buttons), every point must be the window's own, not a window stacked
// above it, and inside the area. The stacking is the area's own widget
// order (a window raised is its last child).
QStringList titleBarsCovered(QMdiArea* area)
{
    QStringList out;
    QWidget* viewport = area->viewport();
    for (QObject* o : viewport->children()) {
        auto* sub = qobject_cast<QMdiSubWindow*>(o);
        if (!sub || !sub->isVisible() || sub->isMinimized() || sub->isMaximized())
            continue;
        const int strip = sub->widget()->mapTo(sub, QPoint(0, 0)).y();
        const int y = sub->y() + strip / 2;
        for (int x = sub->x() + 2; x < sub->x() + sub->width() - 2; x += 2) {
            QWidget* at = viewport->rect().contains(QPoint(x, y)) ? viewport->childAt(x, y) : nullptr;
            if (at && (at == sub || sub->isAncestorOf(at)))
                continue;
            QWidget* over = at;
            while (over && over->parentWidget() != viewport)
                over = over->parentWidget();
            auto* top = qobject_cast<QMdiSubWindow*>(over);
            out << QStringLiteral("%1: title bar at %2,%3 under %4")
                       .arg(sub->widget()->objectName())
                       .arg(x)
                       .arg(y)
                       .arg(top ? top->widget()->objectName() : QStringLiteral("nothing of the area"));
            break;
        }
    }
    return out;
}

// The main window's menu bar and tool bars, in screen coordinates.
QRect barsOnScreen(QMainWindow* main)
{
    QRect bars;
    QList<QWidget*> parts = {main->menuBar()};
    for (QToolBar* t : main->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
        parts << t;
    for (QWidget* w : parts)
        if (w->isVisible())
            bars |= QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    return bars;
}

// What of the error window's text cannot be read without scrolling, by the
// font's measure: a line wider than the view (where lines are not wrapped),
// lines below its bottom.
QStringList textCut(QTextEdit* edit)
{
    QStringList out;
    const QFontMetrics fm(edit->font());
    const int margin = int(edit->document()->documentMargin());
    const int room = edit->viewport()->width() - 2 * margin;
    const QStringList lines = edit->toPlainText().split(QLatin1Char('\n'));
    if (edit->lineWrapMode() == QTextEdit::NoWrap) {
        for (const QString& line : lines)
            if (fm.horizontalAdvance(line) > room)
                out << QStringLiteral("line cut at %1 of %2 pixels: %3").arg(room).arg(fm.horizontalAdvance(line)).arg(line);
    } else if (edit->document()->size().width() > edit->viewport()->width()) {
        out << QStringLiteral("wrapped text wider than its view");
    }
    // At least one text line per line of the message, in the view's height.
    const int height = edit->viewport()->height() - 2 * margin;
    if (int(lines.size()) * fm.lineSpacing() > height || edit->verticalScrollBar()->maximum() > 0)
        out << QStringLiteral("%1 lines in a view %2 pixels high").arg(lines.size()).arg(height);
    if (edit->horizontalScrollBar()->maximum() > 0)
        out << QStringLiteral("text scrolls sideways");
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

    // Every window of the IDE without a window manager: one of its own lies
    // inside the screen and clear of the main window's menu and tool bars
    // (and of the programmer's bar, which lies in them) and is left by Esc;
    // one in the main window's area by its frame's Close; the main window
    // by File > Exit.
    void everyWindowOpensClearOfTheBarsAndIsLeftByKey()
    {
        Desk d;
        QVERIFY(emudesk::test::selectChip(d.inst, kKa08));
        d.start();
        QAction* exit = d.desk->pmainwin->findChild<QAction*>(QStringLiteral("menuexit"));
        QVERIFY(exit);
        const QStringList faults =
            korvan::test::reachableAndLeft(d.desk->windows(), {{d.desk->pmainwin, exit}});
        QVERIFY(korvan::test::allWhole(faults));
    }

    // With the programmer running: the IDE covers the screen below its bar and
    // starts with the keyboard in the program window's editor (it was in the
    // User Watch window, which takes no typing); every window of its own
    // that a command opens has the keyboard, lies clear of the bar and the
    // IDE's bars, and Esc closes it (a pair opened together closes as one)
    // and gives the keyboard back to the IDE; File > New puts it in the
    // editor again.
    void everyWindowOpensByItsKeyWithTheKeyboard()
    {
        Desk d;
        QVERIFY(emudesk::test::selectChip(d.inst, 8));
        // The programmer as a user runs it beside the IDE (the built program
        // on this installation folder and screen): its bar at the top.
        QProcess programmer;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KORVAN_ICE_HOME"), d.inst.home());
        programmer.setProcessEnvironment(env);
        programmer.setWorkingDirectory(d.inst.home());
        programmer.start(korvan::test::programFolder() + QStringLiteral("/rigdesk"), {});
        const auto endProgrammer = qScopeGuard([&programmer] {
            ::kill(pid_t(programmer.processId()), SIGKILL);
            programmer.waitForFinished(korvan::test::kHangBoundMs);
        });
        QList<QRect> others;
        QVERIFY(korvan::test::waitUntil([&] {
            others = korvan::MessageBus::barsOfOthers();
            return others.size() == 1;
        }));
        const QRect bar = others.first();
        d.start();
        QVERIFY(QTest::qWaitForWindowActive(d.desk->pmainwin));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(d.desk->pprogram->programedit()),
            korvan::test::kHangBoundMs);
        QVERIFY(!d.desk->pmainwin->frameGeometry().intersects(bar));
        QCOMPARE(d.desk->pmainwin->frameGeometry().left(), d.desk->pmainwin->screen()->availableGeometry().left());
        QCOMPARE(d.desk->pmainwin->frameGeometry().right(), d.desk->pmainwin->screen()->availableGeometry().right());
        QCOMPARE(d.desk->pmainwin->frameGeometry().bottom(), d.desk->pmainwin->screen()->availableGeometry().bottom());

        QList<QAction*> commands;
        for (const char* name : {"menulistfile", "menumessage", "Version1", "menuwatch", "menudebugandtrace",
                 "menumemorytemp", "menurisc8bittest", "menu8bitwatch", "menuoptions", "Objdownloadform",
                 "menupasscount", "menuobjandrom", "menulcd"})
            commands.append(d.desk->pmainwin->item(QString::fromLatin1(name)));
        const QStringList faults =
            korvan::test::openedByCommands(commands, [&d] { return d.desk->windows(); });
        QVERIFY(korvan::test::allWhole(faults));

        // From a button of the program window's own, or another window.
        d.desk->pprogram->findChild<QPushButton*>(QStringLiteral("findformbutton"))->setFocus();
        d.desk->pmainwin->item(QStringLiteral("menunew"))->trigger();
        korvan::test::settle();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d.desk->pprogram->programedit()));
        d.desk->showForm(d.desk->puserwatch);
        d.desk->pmainwin->item(QStringLiteral("menunew"))->trigger();
        korvan::test::settle();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d.desk->pprogram->programedit()));
    }

    // The 8-bit path's message window: "Find asm error" opens it with the
    // keyboard, its text whole (the message after the last error line ran
    // past its edge), a right click on its text shows Close last, and Esc
    // closes it and gives the keyboard back to the IDE.
    void eightBitMessageWindowShowsItsTextWholeAndCloses()
    {
        Desk d;
        QVERIFY(emudesk::test::selectChip(d.inst, 67));
        d.start();
        d.desk->pprogram->programedit()->setPlainText(QStringLiteral(
            ";kw03 with an error\n\torg\t0\nstart:\tmovlw\t0x01\nloop:\tincf\t0x20,\n\tgoto\tloop\n\tend\n"));
        d.desk->pmainwin->item(QStringLiteral("assemblermenu"))->trigger();
        // The assembly's delays run on the program's clock.
        for (int i = 0; i < 4000 && d.desk->assembler->busy(); ++i) {
            d.clock.advance(20);
            QTest::qWait(2 * asm8::ClockDelay::kLookMs);
        }
        QVERIFY(d.desk->pprogram->findasmerrorbutton()->isEnabled());
        d.desk->pprogram->programedit()->moveCursor(QTextCursor::Start);
        d.desk->pprogram->findasmerrorbutton()->click();
        korvan::test::settle();
        Tpassemblerokerror* w = d.desk->passemblerokerror;
        QCOMPARE(w->lines(), QStringList{asm8::kNoFurtherErrorText});
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), static_cast<QWidget*>(w), korvan::test::kHangBoundMs);
        QTextEdit* text = w->okerrorreadedit();
        QTRY_VERIFY_WITH_TIMEOUT(
            text->viewport()->width() > text->fontMetrics().horizontalAdvance(asm8::kNoFurtherErrorText),
            korvan::test::kHangBoundMs);
        QVERIFY(w->screen()->availableGeometry().contains(w->frameGeometry()));

        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), text->viewport()->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(text->viewport(), &click);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QCOMPARE(menu->actions().constLast(), korvan::commands::closeCommandOf(w));
        menu->close();
        // (This platform gives a pop-up the keyboard as a window, and none
        // back when it closes; an X display leaves it with the window.)
        w->activateWindow();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), static_cast<QWidget*>(w), korvan::test::kHangBoundMs);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : text, Qt::Key_Escape);
        korvan::test::settle();
        QVERIFY(!w->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), static_cast<QWidget*>(d.desk->pmainwin),
            korvan::test::kHangBoundMs);
    }

    // The Windows menu's layout commands, with a window closed by its close
    // box, minimised or maximised or not: Tile lays the shown windows side
    // by side inside the area, none over another (nor over the icon of a
    // minimised one), Cascade leaves every title bar in reach of the mouse,
    // and a closed window keeps its place for its return. Every title bar
    // stays inside the main window's area; so does the place saved at
    // exit, and the next start shows them there, none covered. (Tile used to
    // put User Watch's title bar under Register, Cascade Trace's title bar
    // under Memory and User Watch wholly behind Register, and the pile came
    // back at the next start.)
    void layoutCommandsKeepTitleBarsInside_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QStringList>("commands");
        QTest::newRow("Memory closed: Tile Horizontally, Cascade")
            << "memory closed" << QStringList{"menuhorizontally", "menucascade"};
        QTest::newRow("Memory closed: Tile Vertically, Arrange, Cascade")
            << "memory closed" << QStringList{"menuvertically", "menuarrange", "menucascade"};
        QTest::newRow("Cascade, Tile Horizontally, Tile Vertically, Cascade")
            << "" << QStringList{"menucascade", "menuhorizontally", "menuvertically", "menucascade"};
        QTest::newRow("Register maximised, Memory minimised: Tile Horizontally, Arrange, Cascade, Tile Vertically")
            << "register maximised, memory minimised"
            << QStringList{"menuhorizontally", "menuarrange", "menucascade", "menuvertically"};
        QTest::newRow("Program in front: Cascade, Tile Horizontally")
            << "program in front" << QStringList{"menucascade", "menuhorizontally"};
    }
    void layoutCommandsKeepTitleBarsInside()
    {
        QFETCH(QString, before);
        QFETCH(QStringList, commands);
        Desk d;
        QVERIFY(emudesk::test::selectChip(d.inst, 8));
        d.start();
        QMdiArea* area = d.desk->pmainwin->mdiArea();
        QWidget* memory = d.desk->frameOf(d.desk->pmemory);
        QRect closedAt;
        if (before.contains(QLatin1String("memory closed"))) {
            QVERIFY(memory->close());
            closedAt = memory->geometry();
        }
        if (before.contains(QLatin1String("register maximised")))
            d.desk->frameOf(d.desk->pregister)->showMaximized();
        if (before.contains(QLatin1String("memory minimised")))
            memory->showMinimized();
        if (before.contains(QLatin1String("program in front")))
            area->setActiveSubWindow(static_cast<QMdiSubWindow*>(d.desk->frameOf(d.desk->pprogram)));
        korvan::test::settle();
        for (const QString& command : commands) {
            d.desk->pmainwin->item(command)->trigger();
            korvan::test::settle();
            QVERIFY2(korvan::test::allWhole(titleBarsOutside(area)), qPrintable(command));
            QVERIFY2(korvan::test::allWhole(titleBarsCovered(area)), qPrintable(command));
            if (command.startsWith(QLatin1String("menu")) && command.endsWith(QLatin1String("ally"))) {
                QStringList laid = d.mdiPlaces();
                for (QMdiSubWindow* sub : area->subWindowList())
                    if (sub->isVisible() && sub->isMinimized())
                        for (QMdiSubWindow* other : area->subWindowList())
                            if (other->isVisible() && !other->isMinimized()
                                && other->geometry().intersects(sub->geometry()))
                                laid << other->widget()->objectName() + QStringLiteral(" lies over an icon");
                QVERIFY2(korvan::test::allWhole(laid), qPrintable(command));
            }
            if (closedAt.isValid())
                QCOMPARE(memory->geometry(), closedAt);
        }
        if (before.contains(QLatin1String("program in front")))
            QCOMPARE(area->subWindowList(QMdiArea::StackingOrder).constLast()->widget(), d.desk->pprogram);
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
        QVERIFY(korvan::test::allWhole(titleBarsCovered(again.desk->pmainwin->mdiArea())));
    }

    // Places saved as a pile (by an earlier run, or by hand) come back
    // spread: no title bar under another window.
    void savedPileIsSpreadAtStart_data()
    {
        QTest::addColumn<QByteArray>("places");
        QTest::newRow("all five in one place") << QByteArray(
            "1\r\n0\r\n0\r\n400\r\n500\r\n"
            "1\r\n0\r\n0\r\n400\r\n500\r\n"
            "1\r\n0\r\n0\r\n400\r\n500\r\n"
            "1\r\n0\r\n0\r\n400\r\n500\r\n"
            "1\r\n0\r\n0\r\n400\r\n500\r\n");
        // Qt's own cascade in a maximised window: a strip apart, shorter
        // than a title bar.
        QTest::newRow("steps shorter than a title bar") << QByteArray(
            "1\r\n0\r\n0\r\n508\r\n286\r\n"
            "1\r\n10\r\n10\r\n282\r\n482\r\n"
            "1\r\n20\r\n20\r\n283\r\n384\r\n"
            "1\r\n30\r\n30\r\n91\r\n525\r\n"
            "1\r\n40\r\n40\r\n266\r\n264\r\n");
    }
    void savedPileIsSpreadAtStart()
    {
        QFETCH(QByteArray, places);
        Desk d;
        QVERIFY(emudesk::test::selectChip(d.inst, 8));
        d.inst.write(QStringLiteral("icwinpos.dat"), places);
        d.start();
        QMdiArea* area = d.desk->pmainwin->mdiArea();
        QVERIFY(korvan::test::allWhole(titleBarsOutside(area)));
        QVERIFY(korvan::test::allWhole(titleBarsCovered(area)));
    }

    // Each layout of the Windows menu, and places a user gave by hand,
    // come back at the next start as they were, read from the file the
    // exit wrote: the windows' places and their order (a tiled layout came
    // back cascaded, taken for a pile).
    void aLayoutComesBackAsItWas_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("Tile Horizontally") << "menuhorizontally";
        QTest::newRow("Tile Vertically") << "menuvertically";
        QTest::newRow("Cascade") << "menucascade";
        QTest::newRow("user places") << "";
    }
    void aLayoutComesBackAsItWas()
    {
        QFETCH(QString, command);
        const auto framesOf = [](const Desk& d) {
            QList<QRect> out;
            for (int w = 0; w < kMdiWindowCount; ++w)
                out << d.desk->frameOf(d.desk->mdiForm(w))->geometry();
            return out;
        };
        Desk d;
        QVERIFY(emudesk::test::selectChip(d.inst, 8));
        d.start();
        if (command.isEmpty()) {
            // Apart from each other, none where a layout puts it.
            const QRect placed[kMdiWindowCount] = {QRect(10, 5, 300, 330), QRect(330, 20, 500, 300),
                QRect(850, 10, 400, 280), QRect(40, 380, 200, 200), QRect(700, 400, 300, 250)};
            for (int w = 0; w < kMdiWindowCount; ++w)
                d.desk->frameOf(d.desk->mdiForm(w))->setGeometry(placed[w]);
        } else {
            d.desk->pmainwin->item(command)->trigger();
        }
        korvan::test::settle();
        const QList<QRect> laid = framesOf(d);
        d.desk->pmainwin->item(QStringLiteral("menuexit"))->trigger();
        korvan::test::settle();

        Desk again;
        QVERIFY(emudesk::test::selectChip(again.inst, 8));
        again.inst.write(QStringLiteral("icwinpos.dat"), d.inst.read(QStringLiteral("icwinpos.dat")));
        again.start();
        korvan::test::settle();
        QCOMPARE(framesOf(again), laid);
        QVERIFY(again.prompter.records.isEmpty());
    }

    // The error window after a long message (an OBJ download on a board
    // that does not answer; a line longer than the screen): inside the
    // screen, clear of the main window's menu and tool bars, its whole text
    // readable without scrolling, and closed by its "Close" button and by
    // Esc.
    void errorWindowShowsALongMessageWholeAndCloses_data()
    {
        QTest::addColumn<bool>("download");
        QTest::newRow("OBJ download on a board that does not answer") << true;
        QTest::newRow("a line longer than the screen") << false;
    }
    void errorWindowShowsALongMessageWholeAndCloses()
    {
        QFETCH(bool, download);
        Desk d;
        QVERIFY(emudesk::test::selectChip(d.inst, 8));
        d.start();
        Tperrorice* window = d.desk->perrorice;
        QVERIFY(!window->isVisible());
        if (download) {
            QVERIFY(emudesk::test::assembleByMenu(*d.desk, d.clock));
            d.boards.board().setMode(boardsim::BoardMode::Download);
            boardsim::Faults f;
            f.noAnswer = true;
            d.boards.board().setFaults(f);
            d.desk->pmainwin->item(QStringLiteral("objdownloadshortkey"))->trigger();
            emudesk::test::waitCommandsEnded(*d.desk);
            QVERIFY(window->isVisible());
            QVERIFY2(window->lines().value(0).contains(QLatin1String("did not answer")),
                qPrintable(window->lines().join(QLatin1Char('|'))));
        } else {
            window->showIceError(QStringLiteral("C source: ") + QString(40, QLatin1Char('x')).repeated(5)
                + QStringLiteral(" not updated.\n please check the file"));
        }
        korvan::test::settle();
        QVERIFY(window->isVisible());
        const QRect frame = window->frameGeometry();
        QVERIFY2(window->screen()->availableGeometry().contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4")
            .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
        QVERIFY(!frame.intersects(barsOnScreen(d.desk->pmainwin)));
        QVERIFY(korvan::test::allWhole(textCut(window->errorreadedit())));

        auto* close = window->findChild<QPushButton*>(QStringLiteral("errorclosebutton"));
        QVERIFY(close && close->isVisible() && close->isEnabled());
        QVERIFY(window->rect().contains(close->geometry()));
        QTest::mouseClick(close, Qt::LeftButton);
        korvan::test::settle();
        QVERIFY(!window->isVisible());

        d.desk->pmainwin->item(QStringLiteral("menumessage"))->trigger();
        korvan::test::settle();
        QVERIFY(window->isVisible());
        QVERIFY(!window->frameGeometry().intersects(barsOnScreen(d.desk->pmainwin)));
        window->activateWindow();
        window->errorreadedit()->setFocus();
        QTest::keyClick(window->errorreadedit(), Qt::Key_Escape);
        korvan::test::settle();
        QVERIFY(!window->isVisible());
    }

    // A place saved outside the area (by an earlier run, or by hand) is
    // brought inside at start.
    void savedPlaceOutsideIsBroughtInside()
    {
        Desk d;
        QVERIFY(emudesk::test::selectChip(d.inst, 8));
        d.inst.write(QStringLiteral("icwinpos.dat"),
            "1\r\n0\r\n0\r\n300\r\n500\r\n"        // program
            "1\r\n-180\r\n520\r\n300\r\n400\r\n"    // register: above the area
            "1\r\n320\r\n5000\r\n200\r\n300\r\n"    // memory: far right
            "1\r\n4000\r\n-900\r\n200\r\n300\r\n"   // trace: below and left
            "1\r\n320\r\n600\r\n150\r\n150\r\n");   // user watch: inside
        d.start();
        QMdiArea* area = d.desk->pmainwin->mdiArea();
        QVERIFY(korvan::test::allWhole(titleBarsOutside(area)));
        // Nothing lay over another's title bar: the places stay (the one
        // above the area only brought inside, beside the program window).
        QCOMPARE(d.desk->frameOf(d.desk->pregister)->y(), 0);
        QVERIFY(d.desk->frameOf(d.desk->pregister)->x() > d.desk->frameOf(d.desk->pprogram)->geometry().right());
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
