// The README's first walk-through, in a whole emudesk on the demo chip kf02
// against the simulated board in this process: assemble the sample, download
// it with the board in download mode, Reset, Step through the loop (past
// JMP LOOP the program counter goes back to LOOP), a breakpoint on JMP LOOP
// that Go runs into, Go and Stop inside the loop, and a byte written into
// the board's data memory that the memory window shows after the next Step.
// Time is a ManualClock; controls are found by their object names.
#include "emudesk/assembler/forms/assemblermenu.h"
#include "emudesk/debugwin/forms/breakpointsui.h"
#include "emudesk/debugwin/forms/tpmemory.h"
#include "emudesk/shell/forms/allwindows.h"

#include "support/manualclock.h"
#include "support/scriptedprompter.h"
#include "support/testinstall.h"
#include "support/testmain.h"
#include "support/boardports.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QTableView>
#include <QTest>

using namespace emudesk;
using boardsim::BoardMode;
using boardsim::Space;
using korvan::ScriptedPrompter;

namespace {

struct Desk {
    Desk() : boards(BoardMode::Normal), board(boards.shared(1)) {}
    ~Desk()
    {
        if (desk) {
            desk->state.runcontrol->abandonruns();
            settle();
        }
    }
    QAction* item(const char* name) const { return desk->pmainwin->item(QLatin1String(name)); }
    void settle()
    {
        QVERIFY(korvan::test::waitUntil([this] {
            return desk->state.runcontrol->workers().running() == 0 && desk->state.steprefreshpending.load() == 0
                && desk->state.breaksendfinished.load() == 1;
        }, 20000));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    bool assemble()
    {
        item("assemblermenu")->trigger();
        for (int i = 0; i < 4000 && desk->assembler->busy(); ++i) {
            clock.advance(20);
            QTest::qWait(2);
        }
        return !desk->assembler->busy() && desk->state.assembleok == 1;
    }
    QString programCounter() const
    {
        return desk->pprogram->findChild<QLabel*>(QStringLiteral("programcounterstatictext"))->text();
    }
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
        settle();
        desk->breakpoints->core().timergoTimer();
        settle();
    }
    QString memory(int row, int column) const
    {
        return desk->pmemory->memorygrid()->model()->index(row, column + 1).data().toString();
    }

    korvan::test::TestInstall inst;
    ScriptedPrompter prompter;
    korvan::ManualClock clock;
    boardsim::InProcessBoards boards;
    std::shared_ptr<boardsim::BoardModel> board;
    std::unique_ptr<Emudesk> desk;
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

        // A breakpoint on JMP LOOP: Go stops there by itself.
        d.clickLine(jump);
        QCOMPARE(d.board->breakpoint(0).address, quint16(4));
        QCOMPARE(d.desk->pprogram->findChild<QLabel*>(QStringLiteral("breakpointonicevalue"))->text(), QStringLiteral("0004"));
        d.item("menugo")->trigger();
        d.settle();
        QVERIFY(!d.board->targetRunning());
        QCOMPARE(d.programCounter(), QStringLiteral("0004"));
        QCOMPARE(d.listing()->currentRow(), jump);

        // The breakpoint removed: Go runs until Stop, which finds the loop.
        d.clickLine(jump);
        QCOMPARE(d.board->breakpoint(0).address, quint16(0));
        d.item("menugo")->trigger();
        QVERIFY(korvan::test::waitUntil([&d] { return d.board->targetRunning() && d.item("menustop")->isEnabled(); }));
        d.item("menustop")->trigger();
        d.settle();
        QVERIFY(!d.board->targetRunning());
        QVERIFY(d.programCounter() == QLatin1String("0003") || d.programCounter() == QLatin1String("0004"));

        // A byte written into the board's data memory ("poke data 10 05")
        // is in the memory window after the next Step.
        d.board->poke(Space::Data, 0x10, QByteArray(1, char(0x05)));
        d.step();
        QCOMPARE(d.memory(1, 0), QStringLiteral("05"));
        QVERIFY2(d.prompter.records.isEmpty(), qPrintable(d.prompter.texts().join(QLatin1Char('|'))));
    }
};

KORVAN_TEST_MAIN(WalkThroughTest)
#include "test_shell_forms_walkthrough.moc"
