// The README's first walk-through, in a whole emudesk on the demo chip kf02
// against the simulated board in this process: assemble the sample, download
// it with the board in download mode, Reset, Step through the loop (past
// JMP LOOP the program counter goes back to LOOP), a breakpoint on JMP LOOP
// that Go runs into, Go and Stop inside the loop, and a byte written into
// the board's data memory that the memory window shows after the next Step.
// Time is the fixture's ProgramClock; controls are found by their object names.
#include "emudesk/assembler/forms/assemblermenu.h"
#include "emudesk/debugwin/forms/breakpointsui.h"
#include "emudesk/debugwin/forms/tppasscount.h"
#include "emudesk/debugwin/forms/tpmemory.h"
#include "emudesk/shell/forms/allwindows.h"

#include "deskrun.h"
#include "emudesk/icelink/objtransfer.h"
#include "emudesk/shell/forms/tperrorice.h"

#include "link/icetexts.h"
#include "shared/forms/qtprompter.h"
#include "shared/forms/windowfit.h"
#include "shared/installfolder.h"
#include "support/keyboard.h"
#include "support/manualclock.h"
#include "support/scriptedprompter.h"
#include "support/testinstall.h"
#include "support/testmain.h"
#include "support/boardports.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

using namespace korvan::link;
using namespace emudesk;
using boardsim::BoardMode;
using boardsim::Space;
using korvan::ScriptedPrompter;

namespace {

// Calls back at every show of the windows it watches.
class ShowWatch : public QObject {
public:
    explicit ShowWatch(std::function<void(QWidget*)> shown) : m_shown(std::move(shown)) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType())
            m_shown(static_cast<QWidget*>(watched));
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(QWidget*)> m_shown;
};

struct Desk : emudesk::test::DeskOnBoard {
    QListWidget* listing() const { return desk->pprogram->debuglistbox(); }
    // The listing line of a source text ("JMP LOOP" finds "JMP\tLOOP").
    int line(const QString& words) const
    {
        const QStringList wanted = words.split(QLatin1Char(' '));
        for (int i = 0; i < listing()->count(); ++i) {
            const QStringList have = listing()->item(i)->text().simplified().split(QLatin1Char(' '));
            if (have.size() >= wanted.size() && have.mid(have.size() - wanted.size()) == wanted)
                return i;
        }
        return -1;
    }
    void step()
    {
        item("menustepinto")->trigger();
        settle();
    }
    // A click on a listing line sets (or removes) its breakpoint and sends it.
    void clickLine(int row)
    {
        QListWidgetItem* it = listing()->item(row);
        listing()->scrollToItem(it);
        QTest::mouseClick(listing()->viewport(), Qt::LeftButton, {}, listing()->visualItemRect(it).center());
        endClick();
    }
    // The same by keyboard: the line made current, then Space.
    void spaceOnLine(int row)
    {
        listing()->setFocus();
        listing()->setCurrentRow(row, QItemSelectionModel::NoUpdate);
        QTest::keyClick(listing(), Qt::Key_Space);
        endClick();
    }
    void endClick()
    {
        settle();
        desk->breakpoints->core().timergoTimer();
        settle();
    }
    bool lineShowsBreakpoint(int row) const { return listing()->item(row)->isSelected(); }
    // Go, and the board stops the target at pc by itself ("stop 3").
    void goAndStopAt(quint16 pc)
    {
        item("menugo")->trigger();
        QVERIFY(korvan::test::waitUntil([this] { return board->targetRunning(); }));
        board->stopTarget(pc);
        settle();
        QVERIFY(korvan::test::waitUntil([this] { return item("menugo")->isEnabled(); }));
        settle();
    }
    QString memory(int row, int column) const
    {
        return desk->pmemory->memorygrid()->model()->index(row, column + 1).data().toString();
    }
    // Answers the next real box with Enter, as a user does; seen (when
    // given) looks at it first.
    void answerNextBox(QTimer& answer, const std::function<void(QMessageBox*)>& seen)
    {
        QObject::connect(&answer, &QTimer::timeout, &answer, [&answer, seen] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            seen(box);
            answer.stop();
            QTest::keyClick(box, Qt::Key_Return);
        });
        answer.start(1);
    }
    // A key pressed where the keyboard is; false when no window has it.
    bool pressKey(Qt::Key key) { return korvan::test::pressKey(key); }
    int framesStartingWith(const char* head) const
    {
        int n = 0;
        for (const QByteArray& f : board->frames())
            n += boardsim::BoardModel::hex(f).startsWith(QLatin1String(head));
        return n;
    }
};

} // namespace

class WalkThroughTest : public QObject {
    Q_OBJECT
private slots:
    void stopBreakpointAndMemoryChangeOnTheSimulatedBoard()
    {
        Desk d;
        d.desk = std::make_unique<Emudesk>(d.prompter, d.clock);
        d.desk->pmainwin->show();
        QVERIFY(d.desk->pmainwin->startupDone());
        QVERIFY2(d.prompter.records.isEmpty(), qPrintable(d.prompter.texts().join(QLatin1Char('|'))));

        // Assembler, then the OBJ download (F1) with the switch on download.
        QVERIFY(d.assemble());
        const int start = d.line(QStringLiteral("START: NOP"));
        const int loop = d.line(QStringLiteral("LOOP: NOP"));
        const int jump = d.line(QStringLiteral("JMP LOOP"));
        QVERIFY(start >= 0 && loop > start && jump > loop);
        d.board->setMode(BoardMode::Download);
        d.item("objdownloadshortkey")->trigger();
        d.settle();
        d.board->setMode(BoardMode::Normal);
        QVERIFY2(d.prompter.records.isEmpty(), qPrintable(d.prompter.texts().join(QLatin1Char('|'))));
        // The OBJ Download window took the keyboard while it worked; hidden
        // at its end, it hands the keyboard back to the main window.
        QVERIFY(QTest::qWaitForWindowActive(d.desk->pmainwin));

        // Reset: the program stops at START.
        d.item("menureset")->trigger();
        d.settle();
        QCOMPARE(d.desk->state.resetdone.load(), 1);
        QCOMPARE(d.programCounter(), QStringLiteral("0000"));
        QCOMPARE(d.listing()->currentRow(), start);

        // Step five times: LDA, STX, LOOP, JMP LOOP, and back to LOOP.
        QStringList counters;
        for (int i = 0; i < 5; ++i) {
            d.step();
            counters << d.programCounter();
        }
        QCOMPARE(counters, (QStringList{"0001", "0002", "0003", "0004", "0003"}));
        QCOMPARE(d.listing()->currentRow(), loop);
        // Reset and Step empty the error window without bringing it up: the
        // keyboard stays in the IDE, so the next F6 steps again.
        QCOMPARE(QApplication::activeWindow(), d.desk->pmainwin);
        QVERIFY(d.desk->perrorice->lines().isEmpty());

        // A breakpoint on JMP LOOP: Go stops there by itself.
        d.clickLine(jump);
        QCOMPARE(d.board->breakpoint(0).address, quint16(4));
        QCOMPARE(d.desk->pprogram->findChild<QLabel*>(QStringLiteral("breakpointonicevalue"))->text(), QStringLiteral("0004"));
        // "BP Pass Count" shows the slot; Esc closes the window and the
        // keyboard is back in the IDE, where F7 is Go.
        d.item("menupasscount")->trigger();
        QVERIFY(QTest::qWaitForWindowActive(d.desk->ppasscount));
        QCOMPARE(d.desk->ppasscount->address(0)->text(), QStringLiteral("0004"));
        QCOMPARE(d.desk->ppasscount->passcount(0)->text(), QStringLiteral("1"));
        // The keyboard in the window, as the user clicks into it.
        d.desk->ppasscount->activateWindow();
        d.desk->ppasscount->passcount(0)->setFocus();
        QTRY_COMPARE(QApplication::activeWindow(), d.desk->ppasscount);
        QTest::keyClick(d.desk->ppasscount->passcount(0), Qt::Key_Escape);
        QVERIFY(!d.desk->ppasscount->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(d.desk->pmainwin));
        QCOMPARE(d.desk->ppasscount->passcount(0)->text(), QStringLiteral("1"));
        d.item("menugo")->trigger();
        d.settle();
        QVERIFY(!d.board->targetRunning());
        QCOMPARE(d.programCounter(), QStringLiteral("0004"));
        QCOMPARE(d.listing()->currentRow(), jump);

        // The breakpoint removed: Go runs until the board stops at LOOP; the
        // listing shows no breakpoint on JMP LOOP any more.
        d.clickLine(jump);
        QCOMPARE(d.board->breakpoint(0).address, quint16(0));
        d.goAndStopAt(3);
        QCOMPARE(d.programCounter(), QStringLiteral("0003"));
        QVERIFY(!d.lineShowsBreakpoint(jump));

        // A breakpoint set by keyboard (Space) on the stop line LOOP: the
        // next stop shows it there, as the table holds it; Space again
        // removes it.
        d.spaceOnLine(loop);
        QCOMPARE(d.board->breakpoint(0).address, quint16(3));
        QVERIFY(d.lineShowsBreakpoint(loop));
        d.step();
        QCOMPARE(d.programCounter(), QStringLiteral("0004"));
        QVERIFY(d.lineShowsBreakpoint(loop));
        d.spaceOnLine(loop);
        QCOMPARE(d.board->breakpoint(0).address, quint16(0));
        QVERIFY(!d.lineShowsBreakpoint(loop));

        // Go, then Stop: the board stops inside the loop.
        d.item("menugo")->trigger();
        QVERIFY(korvan::test::waitUntil([&d] { return d.board->targetRunning() && d.item("menustop")->isEnabled(); }));
        d.item("menustop")->trigger();
        d.settle();
        QVERIFY(!d.board->targetRunning());
        QVERIFY(d.programCounter() == QLatin1String("0003") || d.programCounter() == QLatin1String("0004"));
        QVERIFY(!d.lineShowsBreakpoint(jump));

        // A byte written into the board's data memory ("poke data 10 05")
        // is in the memory window after the next Step.
        d.board->poke(Space::Data, 0x10, QByteArray(1, char(0x05)));
        d.step();
        QCOMPARE(d.memory(1, 0), QStringLiteral("05"));
        QVERIFY2(d.prompter.records.isEmpty(), qPrintable(d.prompter.texts().join(QLatin1Char('|'))));
    }

    // The keyboard after a box: F1 with the board's switch still on normal
    // gives the download's refusal in a box; once it is answered (Enter, as
    // a user does) the main window has the keyboard again, with no window
    // manager to give it back, and F1, F5 and F6 reach the board.
    void keysReachTheBoardAfterABox()
    {
        korvan::QtPrompter boxes;
        Desk d;
        d.desk = std::make_unique<Emudesk>(boxes, d.clock);
        d.desk->pmainwin->show();
        QVERIFY(d.desk->pmainwin->startupDone());
        QVERIFY(d.assemble());
        QVERIFY(QTest::qWaitForWindowActive(d.desk->pmainwin));

        QString boxText;
        QTimer answer;
        d.answerNextBox(answer, [&](QMessageBox* box) { boxText = box->text(); });
        QVERIFY(d.pressKey(Qt::Key_F1));
        QCOMPARE(boxText, icetexts::switchToDownloadMode);
        QVERIFY(!QApplication::activeModalWidget());

        d.board->setMode(BoardMode::Download);
        d.board->clearTranscript();
        QVERIFY2(d.pressKey(Qt::Key_F1), "no window has the keyboard after the box");
        d.settle();
        d.board->setMode(BoardMode::Normal);
        QVERIFY(d.board->frames().size() > 2);

        d.board->clearTranscript();
        QVERIFY(d.pressKey(Qt::Key_F5));
        d.settle();
        QCOMPARE(d.desk->state.resetdone.load(), 1);
        QVERIFY(d.pressKey(Qt::Key_F6));
        d.settle();
        QCOMPARE(d.framesStartingWith("28 55 55 01 00"), 1);
        QCOMPARE(d.programCounter(), QStringLiteral("0001"));
    }

    // File > Save As onto the sample that is there: the file dialog's own
    // box "... already exists. Do you want to replace it?" answered No
    // leaves the dialog open with the keyboard (no window manager gives it
    // back), so Esc closes it, and the main window has the keyboard after.
    void keyboardBackInTheFileDialogAfterNo()
    {
        korvan::QtPrompter boxes;
        Desk d;
        d.desk = std::make_unique<Emudesk>(boxes, d.clock);
        d.desk->pmainwin->show();
        QVERIFY(d.desk->pmainwin->startupDone());
        QVERIFY(QTest::qWaitForWindowActive(d.desk->pmainwin));
        const QString existing = QFileInfo(korvan::localPath(d.desk->state.programfilepath)).fileName();
        QVERIFY(!existing.isEmpty());

        int step = 0;
        // Only ends a test whose keyboard never comes back (the check
        // below then fails): never a measure of how fast it comes.
        QElapsedTimer waited;
        QString question;
        bool keyboardBack = false;
        QTimer driver;
        QObject::connect(&driver, &QTimer::timeout, &driver, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (step == 0 && dialog && dialog->isVisible()) {
                auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                QVERIFY(name);
                name->setText(existing);
                // The box opens inside the key's handling: from the event
                // loop, not from this tick (a timer does not tick inside
                // its own slot).
                QTimer::singleShot(0, name, [name] { QTest::keyClick(name, Qt::Key_Return); });
                step = 1;
            } else if (auto* box = qobject_cast<QMessageBox*>(modal); step == 1 && box && box->isVisible()) {
                question = box->text();
                box->button(QMessageBox::No)->click();
                waited.start();
                step = 2;
            } else if (step == 2 && dialog) {
                if (QApplication::activeWindow() == dialog && dialog->isAncestorOf(QApplication::focusWidget())) {
                    keyboardBack = true;
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                    step = 3;
                } else if (waited.elapsed() > korvan::test::kHangBoundMs) {
                    dialog->reject();
                    step = 3;
                }
            }
        });
        driver.start(2);
        d.item("menusaveas")->trigger();
        driver.stop();
        QVERIFY2(question.contains(QStringLiteral("already exists")), qPrintable(question));
        QVERIFY2(keyboardBack, "the file dialog has no keyboard after No");
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(QTest::qWaitForWindowActive(d.desk->pmainwin));
    }

    // F1 in download mode fills the OBJ Download window's bar; F1 after the
    // next assembly with the switch on normal mode is refused, and by the
    // time its box is up the window no longer shows the last download's
    // bar and address beside the new object's words (the board still holds
    // the old program). The box belongs to that window, which stays on top,
    // so it is in front of it.
    void aRefusedDownloadShowsNoOldBar()
    {
        korvan::QtPrompter boxes;
        Desk d;
        d.desk = std::make_unique<Emudesk>(boxes, d.clock);
        d.desk->pmainwin->show();
        QVERIFY(d.desk->pmainwin->startupDone());
        QVERIFY(d.assemble());
        QWidget* window = d.desk->pobjdownloadform;
        auto* bar = window->findChild<QProgressBar*>(QStringLiteral("objdownloadprogress"));
        auto* label = window->findChild<QLabel*>(QStringLiteral("objdownloadlabel"));
        QVERIFY(bar && label);
        d.board->setMode(BoardMode::Download);
        d.item("objdownloadshortkey")->trigger();
        d.settle();
        QCOMPARE(bar->value(), bar->maximum());
        QVERIFY(label->text() != QLatin1String("0H"));

        d.board->setMode(BoardMode::Normal);
        QVERIFY(d.assemble());
        QString boxText;
        QWidget* boxWindow = nullptr;
        int barAtBox = -1;
        QString labelAtBox;
        QTimer answer;
        d.answerNextBox(answer, [&](QMessageBox* box) {
            boxText = box->text();
            boxWindow = box->parentWidget() ? box->parentWidget()->window() : nullptr;
            barAtBox = bar->value();
            labelAtBox = label->text();
        });
        d.item("objdownloadshortkey")->trigger();
        QCOMPARE(boxText, icetexts::switchToDownloadMode);
        QCOMPARE(boxWindow, window);
        QCOMPARE(barAtBox, 0);
        QCOMPARE(labelAtBox, QStringLiteral("0H"));
    }

    // Another source opened over an assembled one: the old listing goes,
    // its place says how to see the new one, and a click where the old lines
    // stood sets no breakpoint; the next assembly shows the new listing.
    void anotherSourceDropsTheOldListing_data()
    {
        QTest::addColumn<bool>("dropped");
        QTest::newRow("File > Open") << false;
        QTest::newRow("dropped on the window") << true;
    }
    void anotherSourceDropsTheOldListing()
    {
        QFETCH(bool, dropped);
        Desk d;
        d.desk = std::make_unique<Emudesk>(d.prompter, d.clock);
        d.desk->pmainwin->show();
        QVERIFY(d.assemble());
        const int jump = d.line(QStringLiteral("JMP LOOP"));
        QVERIFY(jump > 0);
        QVERIFY(d.desk->pprogram->listingNote().isEmpty());
        QListWidget* l = d.listing();
        l->scrollToItem(l->item(jump));
        const QPoint wasJump = l->visualItemRect(l->item(jump)).center();

        const QString other = d.inst.path(QStringLiteral("SAMPLES/kf02/other.asm"));
        d.inst.write(QStringLiteral("SAMPLES/kf02/other.asm"), ";another program\r\n\t.ORG\t$000\r\nSTART:\tNOP\r\n\tNOP\r\nLOOP:\tNOP\r\n\tJMP\tLOOP\r\n\t.END\r\n");
        if (dropped) {
            d.desk->pmainwin->filedropped({other});
        } else {
            d.prompter.answerFile(other);
            d.item("menuopen")->trigger();
        }
        QCOMPARE(d.desk->state.programfilepath, other);
        QCOMPARE(d.listing()->count(), 0);
        QCOMPARE(d.desk->pprogram->listingNote(), QStringLiteral("assemble to see the listing"));
        QVERIFY(d.desk->pprogram->findChild<QLabel*>(QStringLiteral("listingnote"))->isVisible());

        // A click where JMP LOOP was, and Space on the listing.
        d.board->clearTranscript();
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, wasJump);
        l->setFocus();
        QTest::keyClick(l, Qt::Key_Space);
        d.endClick();
        QVERIFY(d.board->frames().isEmpty());
        for (const BreakpointSlot& slot : d.desk->state.breakpointtable)
            QCOMPARE(slot.used, Byte(0));
        QVERIFY2(d.prompter.count(QStringLiteral("box")) == 0, qPrintable(d.prompter.texts().join(QLatin1Char('|'))));
        QVERIFY2(d.prompter.count(QStringLiteral("dialog")) == 0, qPrintable(d.prompter.texts().join(QLatin1Char('|'))));

        QVERIFY(d.assemble());
        QVERIFY(d.listing()->count() > 0);
        QVERIFY(d.desk->pprogram->listingNote().isEmpty());
        QVERIFY(!d.desk->pprogram->findChild<QLabel*>(QStringLiteral("listingnote"))->isVisible());
        QCOMPARE(d.line(QStringLiteral("JMP LOOP")), d.line(QStringLiteral("LOOP: NOP")) + 1);
    }

    // The error window stays away at the start and comes with the first
    // message: the board lost during the OBJ download, in the download's
    // own words (no word of another program's port). It shows the message
    // from its first column, its first line whole.
    void errorWindowComesWithItsMessageFromItsFirstColumn()
    {
        Desk d;
        d.desk = std::make_unique<Emudesk>(d.prompter, d.clock);
        QVERIFY(!d.desk->perrorice->isVisible());
        // Shows that reach the screen (a first show made off the screen, to
        // lay the window out, does not).
        int mapped = 0;
        ShowWatch watch([&mapped](QWidget* w) { mapped += !w->testAttribute(Qt::WA_DontShowOnScreen); });
        d.desk->perrorice->installEventFilter(&watch);
        d.desk->pmainwin->show();
        QVERIFY(d.desk->pmainwin->startupDone());
        QVERIFY(d.assemble());
        QCOMPARE(mapped, 0);
        QVERIFY(!d.desk->perrorice->isVisible());

        d.board->setMode(BoardMode::Download);
        boardsim::Faults f;
        f.dieAfter = 4;
        d.board->setFaults(f);
        d.item("objdownloadshortkey")->trigger();
        d.settle();
        QVERIFY(korvan::test::waitUntil([&d] { return d.desk->perrorice->isVisible(); }));
        const QStringList lines = d.desk->perrorice->lines();
        QVERIFY2(lines.size() == 3 && lines.first().startsWith(QLatin1String("OBJ download: the serial port was lost"))
                && lines.last().startsWith(QLatin1String(" please check the port")),
            qPrintable(lines.join(QLatin1Char('|'))));
        QCOMPARE(mapped, 1);
        QScrollBar* sideways = d.desk->perrorice->errorreadedit()->horizontalScrollBar();
        QCOMPARE(sideways->maximum(), 0);
        QCOMPARE(sideways->value(), 0);
    }

    // A click on a listing line whose breakpoint the board refuses (its
    // switch on download) brings the error window up with the keyboard; Esc
    // closes it and the keyboard is back in the listing, where the next
    // Down and Space go (it went to the program editor, and a key typed
    // there changed the source).
    void anErrorWindowClosedByEscHandsTheKeyboardBackToTheListing()
    {
        // What the program's start-up installs (the last test of this
        // program: the others run without it).
        korvan::installWindowFitting();
        Desk d;
        d.start();
        QVERIFY(QTest::qWaitForWindowActive(d.desk->pmainwin));
        QVERIFY(d.assemble());
        const int jump = d.line(QStringLiteral("JMP LOOP"));
        QVERIFY(jump > 0);
        const QString source = d.desk->pprogram->programedit()->toPlainText();
        d.board->setMode(BoardMode::Download);
        // As a user's mouse gives it: the press gives the listing the
        // keyboard, the click sends.
        d.clickLine(jump);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), static_cast<QWidget*>(d.desk->perrorice),
            korvan::test::kHangBoundMs);
        QVERIFY(!d.desk->perrorice->lines().isEmpty());
        QVERIFY(d.pressKey(Qt::Key_Escape));
        QVERIFY(!d.desk->perrorice->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), static_cast<QWidget*>(d.desk->pmainwin),
            korvan::test::kHangBoundMs);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d.listing()));
        QVERIFY(d.pressKey(Qt::Key_Q));
        QCOMPARE(d.desk->pprogram->programedit()->toPlainText(), source);
    }
};

KORVAN_TEST_MAIN(WalkThroughTest)
#include "test_shell_forms_walkthrough.moc"
