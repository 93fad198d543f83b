// The five windows inside emudesk's main window (Register, Memory, Program,
// Trace, User Watch) closed by their own close box, in a whole emudesk on
// the demo chip kf02 against the simulated board: after a download, F5 and
// F6 read their stops back with the window closed and the program keeps
// running; the window's View command brings it back where it was, showing
// what the board held at the last stop; an unsaved edit of the source is
// still there. Time is a ManualClock; controls are found by object names.
#include "emudesk/debugwin/forms/tpmemory.h"
#include "emudesk/debugwin/forms/tptrace.h"
#include "emudesk/debugwin/forms/tpuserwatch.h"
#include "emudesk/shell/forms/allwindows.h"

#include "deskrun.h"

#include "support/keyboard.h"
#include "support/testmain.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>

using namespace emudesk;
using boardsim::BoardMode;
using boardsim::Space;

namespace {

QString cell(const QAbstractItemView* view, int row, int column)
{
    return view->model()->index(row, column).data().toString();
}

struct Desk : emudesk::test::DeskOnBoard {
    // A key as the user presses it, where the keyboard is, and its work done.
    bool key(Qt::Key k)
    {
        if (!korvan::test::pressKey(k))
            return false;
        settle();
        return true;
    }
};

// A trace buffer whose every step shows DATA 12A at ADDRESS 0-3FF, the
// pointer at 210 and wrapped: the grid's first row shows step 211.
void pokeTrace(boardsim::BoardModel& board)
{
    QByteArray trace(8192, 0);
    for (int j = 0; j < 1024; ++j) {
        trace[3 * 1024 + j] = char(0x2A);
        trace[4 * 1024 + j] = char(0x01);
        trace[5 * 1024 + j] = char(j & 0xFF);
        trace[6 * 1024 + j] = char(0xE0 | (j >> 8));
    }
    board.poke(Space::Trace, 0, trace);
    board.poke(Space::Debug, 0x700C, QByteArray::fromHex("08001002"));
}

// Each window: the form, the command that shows it again (a View item or
// its tool button), whether a stop brings it to the front by itself (the
// program window, with the stop line), what the board is given while the
// window is closed and the run that reads it back, and what the window then
// shows.
struct Window {
    const char* name;
    const char* view;
    bool stopShowsIt;
    std::function<void(Desk&)> changeBoard;
    std::function<void(Desk&)> readBack;
    std::function<QString(Desk&)> shows;
    const char* expected;
};

void resetAndStep(Desk& d)
{
    QVERIFY2(d.key(Qt::Key_F5), "no window has the keyboard for F5 after the close");
    QCOMPARE(d.desk->state.resetdone.load(), 1);
    QVERIFY2(d.key(Qt::Key_F6), "no window has the keyboard for F6 after the close");
    QCOMPARE(d.programCounter(), QStringLiteral("0001"));
}

const Window kWindows[] = {
    {"pregister", "menuregister", false, [](Desk&) {}, resetAndStep,
        [](Desk& d) {
            return d.desk->pregister->findChild<QLabel*>(QStringLiteral("programcounterinregistervalue"))->text();
        },
        "0001"},
    {"pmemory", "toolviewmemory", false,
        [](Desk& d) { d.board->poke(Space::Data, 0x20, QByteArray::fromHex("5AA5")); }, resetAndStep,
        [](Desk& d) {
            const QTableView* grid = d.desk->pmemory->memorygrid();
            return cell(grid, 2, 1) + QLatin1Char(' ') + cell(grid, 2, 2);
        },
        "5A A5"},
    {"pprogram", "menuprogram", true, [](Desk&) {}, resetAndStep,
        [](Desk& d) {
            const QListWidget* listing = d.desk->pprogram->debuglistbox();
            const QListWidgetItem* current = listing->currentItem();
            return current ? current->text().simplified().section(QLatin1Char(' '), -2) : QString();
        },
        "LDA $010"},
    {"ptrace", "toolviewtrace", false, [](Desk& d) { pokeTrace(*d.board); },
        [](Desk& d) {
            resetAndStep(d);
            // Trace Go, and the board stops the target: the trace comes back.
            d.item("menuruntostop")->trigger();
            QVERIFY(korvan::test::waitUntil(
                [&d] { return d.board->targetRunning() && d.item("menustop")->isEnabled(); }));
            d.board->stopTarget(2);
            d.settle();
        },
        [](Desk& d) {
            const QTableView* grid = d.desk->ptrace->tracegrid();
            return cell(grid, 0, 0) + QLatin1Char(' ') + cell(grid, 0, 1) + QLatin1Char(' ') + cell(grid, 0, 2);
        },
        "0 211 12A"},
    {"puserwatch", "UserWatch1", false,
        [](Desk& d) {
            QByteArray registers(1024, 0);
            registers[0x10] = char(0x3C);
            d.board->poke(Space::Register, 0, registers);
        },
        resetAndStep,
        [](Desk& d) {
            const QTableWidget* grid = d.desk->puserwatch->userwatchgrid();
            return grid->item(0, 0)->text() + QLatin1Char(' ') + grid->item(0, 3)->text();
        },
        "FLAGS C"},
};

} // namespace

class ClosedWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void closedWindowComesBackFilled_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(kWindows)); ++i)
            QTest::newRow(kWindows[i].name) << i;
    }
    void closedWindowComesBackFilled()
    {
        QFETCH(int, index);
        const Window& w = kWindows[index];
        Desk d;
        d.desk = std::make_unique<Emudesk>(d.prompter, d.clock);
        d.desk->pmainwin->show();
        QVERIFY(d.desk->pmainwin->startupDone());

        // A source with a name to watch, assembled and downloaded (F1 with
        // the board's switch on download), Reset and Step: every window
        // shows a stop.
        QTextEdit* source = d.desk->pprogram->programedit();
        source->setPlainText(QStringLiteral("\t.EQ\tFLAGS,$10\n") + source->toPlainText());
        QVERIFY(d.assemble());
        d.desk->puserwatch->btnwatchselect()->click();
        QListWidget* names = d.desk->puserwatchselect->parameterlist();
        QCOMPARE(names->count(), 1);
        names->item(0)->setSelected(true);
        d.desk->puserwatchselect->addButton()->click();
        d.desk->puserwatchselect->hide();
        d.board->setMode(BoardMode::Download);
        QVERIFY(QTest::qWaitForWindowActive(d.desk->pmainwin));
        QVERIFY(d.key(Qt::Key_F1));
        d.board->setMode(BoardMode::Normal);
        QVERIFY(QTest::qWaitForWindowActive(d.desk->pmainwin));
        QVERIFY(d.key(Qt::Key_F5));
        QVERIFY(d.key(Qt::Key_F6));
        QCOMPARE(d.programCounter(), QStringLiteral("0001"));
        // An edit of the source not saved yet.
        source->append(QStringLiteral("; not saved yet"));
        const QString edited = source->toPlainText();
        QVERIFY(source->document()->isModified());

        // The window closed by its sub-window's close box, and what the
        // event loop does next: the deletions the close asked for.
        QPointer<QWidget> form = d.desk->form(QLatin1String(w.name));
        QVERIFY(form);
        auto* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget());
        QVERIFY(frame);
        QPointer<QMdiSubWindow> frameGuard = frame;
        const QRect place = frame->geometry();
        QVERIFY(frame->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(form && frameGuard, "the close deleted the window");
        QVERIFY(!frame->isVisible());

        // The board changes; F5 and F6 (and the window's own run) read the
        // stop back into the closed window.
        w.changeBoard(d);
        w.readBack(d);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(d.desk->pmainwin->isVisible());
        QCOMPARE(frame->isVisible(), w.stopShowsIt);
        QCOMPARE(form->isVisible(), w.stopShowsIt);

        // Its View command brings it back where it was, in front, showing
        // the last stop.
        QObject* view = d.desk->control(d.desk->pmainwin, QLatin1String(w.view));
        QVERIFY(view);
        if (auto* a = qobject_cast<QAction*>(view))
            a->trigger();
        else
            qobject_cast<QAbstractButton*>(view)->click();
        QVERIFY(frame->isVisible());
        QVERIFY(form->isVisible());
        QCOMPARE(frame->geometry(), place);
        QCOMPARE(d.desk->pmainwin->mdiArea()->activeSubWindow(), frame);
        QCOMPARE(w.shows(d), QString::fromLatin1(w.expected));

        // Closed and shown again, the source keeps its unsaved edit.
        QCOMPARE(source->toPlainText(), edited);
        QVERIFY(source->document()->isModified());
    }
};

KORVAN_TEST_MAIN(ClosedWindowsTest)
#include "test_shell_forms_closedwindows.moc"
