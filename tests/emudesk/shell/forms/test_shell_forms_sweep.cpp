// Every command of emudesk pressed once, as a new user tries the IDE: on the
// demo installation, for chips of the three assembler paths and the C mode,
// with the simulated board on each position of its mode switch. Questions
// are answered Cancel, file dialogs cancelled, printing goes to PDF files;
// after each press the IDE must still run and answer events, and Exit
// (accepted at last) must end it.
#include "emudesk/assembler/forms/assemblermenu.h"
#include "emudesk/debugwin/forms/tpfunctiontest.h"
#include "emudesk/shell/forms/allwindows.h"

#include "../chipfixture.h"

#include "support/manualclock.h"
#include "support/commandsweep.h"
#include "support/testinstall.h"
#include "support/testmain.h"
#include "support/boardports.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>

using namespace emudesk;
using boardsim::BoardMode;

class CommandSweepTest : public QObject {
    Q_OBJECT
private slots:
    void everyCommandOnce_data()
    {
        QTest::addColumn<int>("chip");
        QTest::addColumn<int>("mode");
        QTest::newRow("kf02 (4-bit), board normal") << 8 << int(BoardMode::Normal);
        QTest::newRow("kf02 (4-bit), board download") << 8 << int(BoardMode::Download);
        QTest::newRow("kw03 (8-bit RISC), board otp") << 67 << int(BoardMode::Otp);
        QTest::newRow("ki02 (table assembler), board download") << 1 << int(BoardMode::Download);
        QTest::newRow("ka08 (C mode), board normal") << 73 << int(BoardMode::Normal);
    }
    void everyCommandOnce()
    {
        QFETCH(int, chip);
        QFETCH(int, mode);
        korvan::test::TestInstall inst;
        QVERIFY(test::selectChip(inst, chip));
        // As rigdesk leaves it after a selection: the IDE closes itself when
        // this copy no longer selects its chip.
        QFile::remove(inst.path(QStringLiteral("icselectend.dat")));
        QVERIFY(QFile::copy(inst.path(QStringLiteral("icselect.dat")), inst.path(QStringLiteral("icselectend.dat"))));
        QTemporaryDir pdfs;
        korvan::test::SweepPrompter prompter(pdfs.path());
        korvan::ManualClock clock;
        boardsim::InProcessBoards boards{BoardMode(mode)};
        auto desk = std::make_unique<Emudesk>(prompter, clock);
        desk->pmainwin->show();
        QVERIFY(desk->pmainwin->startupDone());

        korvan::test::SweptProgram program;
        program.name = QStringLiteral("emudesk");
        program.windows = [&desk] { return desk->windows(); };
        program.timerOwners = {desk.get()};
        program.advanceClock = [&clock](int ms) { clock.advance(ms); };
        program.idle = [&desk] {
            const EmudeskState& s = desk->state;
            return s.runcontrol->workers().running() == 0 && s.steprefreshpending.load() == 0
                && !desk->pfunctiontest->reading();
        };
        // Go, Trace Go and the continuous LCD and memory reads run until
        // stopped; each is stopped with its own Stop.
        const auto goRuns = [&desk] { return desk->state.gorunning.load() != 0; };
        const auto lcdRuns = [&desk] { return desk->state.lcdcontinuousstop.load() == 0; };
        const auto memoryRuns = [&desk] {
            return desk->pfunctiontest->reading() && desk->pfunctiontest->state().continuousstop == 0;
        };
        // A trace or debug read waits for the ICE's answer until "Upload Data
        // Stop"; off the normal position the ICE never answers.
        const auto readWaits = [&desk, mode] {
            const ReadBackState& rb = desk->state.runcontrol->readback();
            return BoardMode(mode) != BoardMode::Normal && (rb.tracereadstop.load() == 0 || rb.debugreadstop.load() == 0);
        };
        program.endless = [=] { return goRuns() || lcdRuns() || memoryRuns() || readWaits(); };
        program.stopRun = [=, &desk] {
            const auto press = [](QAction* stop) {
                if (!stop || !stop->isEnabled())
                    return false;
                stop->trigger();
                return true;
            };
            bool stopped = false;
            if (goRuns())
                stopped |= press(desk->pmainwin->item(QStringLiteral("menustop")));
            if (lcdRuns())
                stopped |= press(desk->form(QStringLiteral("pmainlcd"))->findChild<QAction*>(QStringLiteral("subend")));
            if (memoryRuns())
                stopped |= press(desk->pfunctiontest->findChild<QAction*>(QStringLiteral("subend")));
            if (readWaits())
                stopped |= press(desk->form(QStringLiteral("preaddebug"))->findChild<QAction*>(QStringLiteral("subuploaddatastop")));
            return stopped;
        };
        program.waiting = [&desk] { return desk->assembler->busy(); };
        program.running = [&desk] { return desk->pmainwin->isVisible(); };
        // The program assembled, downloaded (when the switch is on
        // download) and reset first, so that the run commands can act; what
        // empties the program text after everything else.
        program.first = {QStringLiteral("assemblermenu"), QStringLiteral("objdownloadshortkey"),
            QStringLiteral("menureset")};
        program.late = {QStringLiteral("menunew"), QStringLiteral("toolnew"), QStringLiteral("menuclear"),
            QStringLiteral("toolclear"), QStringLiteral("menucut"), QStringLiteral("toolcut"),
            QStringLiteral("menudelete"), QStringLiteral("tooldelete")};
        program.stopWorkers = [&desk] { desk->state.runcontrol->abandonruns(); };

        const korvan::test::SweepResult result = korvan::test::sweepAndLeave(program, prompter);
        QVERIFY2(result.failures.isEmpty(), qPrintable(result.failures.join(QLatin1Char('\n'))));
        QVERIFY(result.pressed > 100);
        desk->state.runcontrol->abandonruns();
        desk.reset();
    }
};

KORVAN_TEST_MAIN(CommandSweepTest)
#include "test_shell_forms_sweep.moc"
