// The user watch inside the whole program against the simulated board: the
// watched register and data bytes after a Reset, and a Reset switching the
// continuous refresh off.
#include "emudesk/icelink/memoryread.h"
#include "emudesk/shell/forms/allwindows.h"
#include "emudesk/shell/chipfixture.h"
#include "emudesk/shell/forms/deskrun.h"

#include "support/programclock.h"
#include "support/scriptedprompter.h"
#include "support/testinstall.h"
#include "support/testmain.h"
#include "support/boardports.h"

#include <QAction>
#include <QTextEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>

using namespace emudesk;
using boardsim::Space;

class UserWatchDeskTest : public QObject {
    Q_OBJECT
private slots:
    void resetRefreshesAndStopsContinuous()
    {
        korvan::test::TestInstall inst;
        QVERIFY(test::selectChip(inst, 15)); // a 4-bit body
        korvan::ScriptedPrompter prompter;
        korvan::test::ProgramClock clock;
        boardsim::InProcessBoards boards(boardsim::BoardMode::Normal);
        auto board = boards.shared(1);
        QByteArray regs(1024, 0);
        regs[16] = 0x3C;
        board->poke(Space::Register, 0x0000, regs);

        Emudesk desk(prompter, clock);
        desk.pmainwin->show();
        QVERIFY(desk.pmainwin->startupDone());
        desk.pprogram->programedit()->setPlainText(QStringLiteral(".EQ FLAGS,$10\n  .eq  ram1 , $ 2A\n"));
        desk.puserwatch->btnwatchselect()->click();
        QListWidget* parameters = desk.puserwatchselect->parameterlist();
        QCOMPARE(parameters->count(), 2);
        parameters->item(0)->setSelected(true);
        desk.puserwatchselect->addButton()->click();
        QTableWidget* grid = desk.puserwatch->userwatchgrid();
        QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("FLAGS"));
        QCOMPARE(grid->item(0, 3)->text(), QStringLiteral("0")); // no stop yet

        // The hidden button switches the continuous refresh on the shell's flag.
        QPushButton* run = desk.puserwatch->runContinuouslybtn();
        desk.puserwatch->togglerunbutton();
        run->click();
        QCOMPARE(run->text(), QStringLiteral("stopContinuously"));
        QCOMPARE(desk.state.userwatchrunning.load(), 1);

        desk.state.assembleok = 1;
        desk.state.resetdone = 0;
        desk.pmainwin->item(QStringLiteral("menureset"))->setEnabled(true);
        desk.pmainwin->item(QStringLiteral("menureset"))->trigger();
        emudesk::test::waitCommandsEnded(desk);
        QCOMPARE(desk.state.resetdone.load(), 1);
        QCOMPARE(run->text(), QStringLiteral("runContinuously"));
        QCOMPARE(desk.state.userwatchrunning.load(), 0);
        QVERIFY(korvan::test::waitUntil([&] { return grid->item(0, 3)->text() == QStringLiteral("C"); }));
        QCOMPARE(grid->item(0, 2)->text(), QStringLiteral("12"));
        QCOMPARE(grid->item(0, 4)->text(), QStringLiteral("1100"));
    }

    // The continuous refresh is a continuous read too: its first memory read
    // that meets a reply fault (eight bytes short, one byte short, none at
    // all) ends it, told once, and no further read follows.
    void continuousRefreshEndsAtItsFirstFault_data()
    {
        QTest::addColumn<int>("missing"); // bytes short; -1: no reply at all
        QTest::newRow("eight bytes short") << 8;
        QTest::newRow("one byte short") << 1;
        QTest::newRow("no reply") << -1;
    }
    void continuousRefreshEndsAtItsFirstFault()
    {
        QFETCH(int, missing);
        test::DeskOnBoard d;
        d.start(15);
        QPushButton* run = d.desk->puserwatch->runContinuouslybtn();
        d.desk->puserwatch->togglerunbutton();
        run->click();
        QCOMPARE(d.desk->state.userwatchrunning.load(), 1);
        boardsim::Faults faults;
        if (missing < 0)
            faults.noAnswer = true;
        else
            faults.shortReply = memorybytes(15) - missing;
        d.board->setFaults(faults);
        d.board->clearTranscript();
        d.desk->perrorice->clearIceErrors();

        // The system timer's refresh step, as long as the refresh runs.
        for (int step = 0; step < 3 && d.desk->state.userwatchrunning.load() == 1; ++step) {
            d.desk->state.hooks.userwatchrefresh();
            d.settle();
        }
        QCOMPARE(d.board->frames().size(), 1);
        QCOMPARE(d.desk->state.userwatchrunning.load(), 0);
        QCOMPARE(run->text(), QStringLiteral("runContinuously"));
        const QString told = d.desk->perrorice->errorreadedit()->toPlainText();
        QCOMPARE(told.count(QStringLiteral("please check the board")), 1);
        QVERIFY2(told.contains(missing < 0 ? QStringLiteral("did not answer") : QStringLiteral("came short")),
            qPrintable(told));
    }
};

KORVAN_TEST_MAIN(UserWatchDeskTest)
#include "test_debugwin_forms_userwatchdesk.moc"
