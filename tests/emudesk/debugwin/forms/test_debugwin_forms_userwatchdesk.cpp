// The user watch inside the whole program against the simulated board: the
// watched register and data bytes after a Reset, and a Reset switching the
// continuous refresh off.
#include "emudesk/shell/forms/allwindows.h"
#include "emudesk/shell/chipfixture.h"
#include "emudesk/shell/forms/deskrun.h"

#include "support/programclock.h"
#include "support/scriptedprompter.h"
#include "support/testinstall.h"
#include "support/testmain.h"
#include "support/boardports.h"

#include <QAction>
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
};

KORVAN_TEST_MAIN(UserWatchDeskTest)
#include "test_debugwin_forms_userwatchdesk.moc"
