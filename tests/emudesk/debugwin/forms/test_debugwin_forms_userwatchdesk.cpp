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
    // all) ends it, told once in the words of the command the user pressed,
    // and no further read follows. The grid then shows what that read
    // brought: a watched byte that did not come as not read (never the value
    // the read before left), one that came as it came.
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
        // Two watched data bytes: the first of the data memory, which every
        // reply that comes brings, and the last, which a short one leaves out.
        d.desk->pprogram->programedit()->setPlainText(QStringLiteral(".EQ FIRST,$20\n.EQ LAST,$1FF\n"));
        d.desk->puserwatch->btnwatchselect()->click();
        QListWidget* parameters = d.desk->puserwatchselect->parameterlist();
        QCOMPARE(parameters->count(), 2);
        parameters->item(0)->setSelected(true);
        parameters->item(1)->setSelected(true);
        d.desk->puserwatchselect->addButton()->click();
        QByteArray data(memorybytes(15), 0);
        data[0x20] = char(0x05);
        data[0x1FF] = char(0x3C);
        d.board->poke(Space::Data, 0, data);
        QTableWidget* grid = d.desk->puserwatch->userwatchgrid();
        const auto cells = [grid](int row) {
            return QStringList{grid->item(row, 2)->text(), grid->item(row, 3)->text(), grid->item(row, 4)->text()};
        };

        QPushButton* run = d.desk->puserwatch->runContinuouslybtn();
        d.desk->puserwatch->togglerunbutton();
        run->click();
        QCOMPARE(d.desk->state.userwatchrunning.load(), 1);
        // A whole read first: the grid shows both bytes (a read lands in the
        // refresh after it).
        for (int step = 0; step < 2; ++step) {
            d.desk->state.hooks.userwatchrefresh();
            d.settle();
        }
        QCOMPARE(cells(0), (QStringList{"5", "5", "0101"}));
        QCOMPARE(cells(1), (QStringList{"12", "C", "1100"}));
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
        QVERIFY2(told.startsWith(QStringLiteral("User Watch \"runContinuously\": ")), qPrintable(told));
        QVERIFY2(!told.contains(QStringLiteral("Upload Memory Data")), qPrintable(told));
        const QStringList notRead{"--", "--", "----"};
        QCOMPARE(cells(0), missing < 0 ? notRead : (QStringList{"5", "5", "0101"}));
        QCOMPARE(cells(1), notRead);
    }
};

KORVAN_TEST_MAIN(UserWatchDeskTest)
#include "test_debugwin_forms_userwatchdesk.moc"
