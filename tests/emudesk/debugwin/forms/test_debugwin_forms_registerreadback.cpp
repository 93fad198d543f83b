// The register window after a Reset against the simulated board: the debug
// block and register area the board answers with reach the window's rows,
// its panel texts and the program window's program counter.
#include "emudesk/shell/forms/allwindows.h"
#include "emudesk/shell/chipfixture.h"
#include "emudesk/shell/forms/deskrun.h"

#include "support/programclock.h"
#include "support/scriptedprompter.h"
#include "support/testinstall.h"
#include "support/testmain.h"
#include "support/boardports.h"

#include <QAction>
#include <QLabel>
#include <QTableWidget>

using namespace emudesk;
using boardsim::Space;

namespace {

QString cell(QTableWidget* grid, int row, int column)
{
    QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QStringLiteral("<none>");
}

QString gridRow(QTableWidget* grid, int row)
{
    return cell(grid, row, 1) + QLatin1Char(' ') + cell(grid, row, 2) + QLatin1Char(' ') + cell(grid, row, 3);
}

} // namespace

class RegisterReadBackTest : public QObject {
    Q_OBJECT
private slots:
    void rowsAfterAReset()
    {
        korvan::test::TestInstall inst;
        QVERIFY(test::selectChip(inst, 15));   // ka05: a 4-bit body
        korvan::ScriptedPrompter prompter;
        korvan::test::ProgramClock clock;
        boardsim::InProcessBoards boards(boardsim::BoardMode::Normal);
        auto board = boards.shared(1);

        // What the target holds: PS = B, PWMC = 7, stack depth 1 with its PC
        // 123 and status 5, status C. A reset puts the program counter at 0.
        QByteArray debug(16, char(0x5A));
        board->poke(Space::Debug, 0x7000, debug);
        QByteArray regs(1024, 0);
        regs[8] = 0x0B;
        regs[288] = 0x07;
        regs[1022] = 1;
        regs[1021] = 0x1;
        regs[1020] = 0x2;
        regs[1019] = 0x3;
        regs[1018] = 0x5;
        regs[1023] = 0x0C;
        board->poke(Space::Register, 0x0000, regs);

        Emudesk desk(prompter, clock);
        desk.pmainwin->show();
        QVERIFY(desk.pmainwin->startupDone());
        // What the assembler's back end leaves after an assembly without error.
        desk.state.assembleok = 1;
        desk.state.resetdone = 0;
        desk.pmainwin->item(QStringLiteral("menureset"))->setEnabled(true);
        desk.pmainwin->item(QStringLiteral("menureset"))->trigger();
        emudesk::test::waitCommandsEnded(desk);
        QCOMPARE(desk.state.resetdone.load(), 1);

        QTableWidget* grid = desk.pregister->registergrid();
        QCOMPARE(desk.state.stopprogramcounter.load(), 0);
        auto label = [&](QWidget* form, const char* name) {
            auto* l = qobject_cast<QLabel*>(desk.control(form, QLatin1String(name)));
            return l ? l->text() : QStringLiteral("<no label>");
        };
        QCOMPARE(label(desk.pregister, "programcounterinregistervalue"), QStringLiteral("0000"));
        QCOMPARE(label(desk.pprogram, "programcounterstatictext"), QStringLiteral("0000"));
        QCOMPARE(gridRow(grid, 8), QStringLiteral("PS 8 B"));
        QCOMPARE(gridRow(grid, 32), QStringLiteral("PWMC 120 7"));
        QCOMPARE(label(desk.pregister, "xregistervalue"), QStringLiteral("123"));
        QCOMPARE(label(desk.pregister, "yregistervalue"), QStringLiteral("  5"));
        QCOMPARE(label(desk.pregister, "statusinregistervalue"), QStringLiteral("  C"));
    }
};

KORVAN_TEST_MAIN(RegisterReadBackTest)
#include "test_debugwin_forms_registerreadback.moc"
