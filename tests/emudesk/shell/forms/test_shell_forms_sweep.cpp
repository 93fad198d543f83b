// Every command of emudesk pressed once, as a new user tries the IDE: on the
// demo installation, for a chip of every kind (the three assembler paths, the
// C mode, touch pad, LCD, ID writer, two banks), with the simulated board on
// each position of its mode switch, once with the chip's projects outside the
// installation folder. Questions
// are answered Cancel, file dialogs cancelled, printing goes to PDF files;
// after each press the IDE must still run and answer events, and Exit
// (accepted at last) must end it. The close pass closes every window by its
// own close box first and then presses every command the same way.
#include "emudesk/assembler/forms/assemblermenu.h"
#include "emudesk/debugwin/forms/tpfunctiontest.h"
#include "emudesk/shell/forms/allwindows.h"
#include "emudesk/shell/forms/romfileui.h"

#include "support/sweeprows.h"
#include "support/testinstall.h"
#include "support/testmain.h"
#include "support/boardports.h"

#include <QAction>

using namespace emudesk;
using boardsim::BoardMode;

namespace {

// One emudesk on the demo installation with the chip and the simulated
// board's switch, and what the sweep needs of it.
struct SweptDesk : korvan::test::SweptFixture {
    SweptDesk(int chip, int mode, bool projectsOutside) : boards{BoardMode(mode)}, mode(mode)
    {
        chipSelected = (!projectsOutside || !korvan::test::moveProjectsOut(install, chip).isEmpty())
            && korvan::test::selectChipOfType(install.home(), chip);
    }
    ~SweptDesk()
    {
        if (desk)
            desk->state.runcontrol->abandonruns();
        desk.reset();
    }
    bool start()
    {
        if (!chipSelected)
            return false;
        desk = std::make_unique<Emudesk>(prompter, clock);
        desk->pmainwin->show();
        if (!desk->pmainwin->startupDone())
            return false;
        wire();
        return true;
    }
    void wire();

    boardsim::InProcessBoards boards;
    int mode;
    bool chipSelected = false;
    std::unique_ptr<Emudesk> desk;
};

void SweptDesk::wire()
{
    program.name = QStringLiteral("emudesk");
    program.installFolder = install.home();
    program.windows = [this] { return desk->windows(); };
    program.timerOwners = {desk.get()};
    program.advanceClock = [this](int ms) { clock.advance(ms); };
    program.idle = [this] {
        const EmudeskState& s = desk->state;
        return s.runcontrol->workers().running() == 0 && s.steprefreshpending.load() == 0
            && !desk->pfunctiontest->reading() && !desk->romfileui->building();
    };
    // Go, Trace Go and the continuous LCD and memory reads run until
    // stopped; each is stopped with its own Stop.
    const auto goRuns = [this] { return desk->state.gorunning.load() != 0; };
    const auto lcdRuns = [this] { return desk->state.lcdcontinuousstop.load() == 0; };
    const auto memoryRuns = [this] {
        return desk->pfunctiontest->reading() && desk->pfunctiontest->state().continuousstop == 0;
    };
    // A trace or debug read waits for the ICE's answer until "Upload Data
    // Stop"; off the normal position the ICE never answers.
    const auto readWaits = [this] {
        const ReadBackState& rb = desk->state.runcontrol->readback();
        return BoardMode(mode) != BoardMode::Normal && (rb.tracereadstop.load() == 0 || rb.debugreadstop.load() == 0);
    };
    program.endless = [=] { return goRuns() || lcdRuns() || memoryRuns() || readWaits(); };
    program.stopRun = [=, this] {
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
            stopped |= press(
                desk->form(QStringLiteral("preaddebug"))->findChild<QAction*>(QStringLiteral("subuploaddatastop")));
        return stopped;
    };
    program.waiting = [this] { return desk->assembler->busy(); };
    program.running = [this] { return desk->pmainwin->isVisible(); };
    // The program assembled, downloaded (when the switch is on download) and
    // reset first, so that the run commands can act; what empties the
    // program text after everything else.
    program.first = {QStringLiteral("assemblermenu"), QStringLiteral("objdownloadshortkey"),
        QStringLiteral("menureset")};
    // (Their tool buttons are doors of these commands.)
    program.late = {QStringLiteral("menunew"), QStringLiteral("menuclear"), QStringLiteral("menucut"),
        QStringLiteral("menudelete")};
    program.stopWorkers = [this] { desk->state.runcontrol->abandonruns(); };
}

const korvan::test::SweepRow kRows[] = {
    {"kf02 (4-bit), board normal", 8, BoardMode::Normal},
    {"kf02 (4-bit), board download", 8, BoardMode::Download},
    {"kf02 (4-bit), its projects outside the installation, board download", 8, BoardMode::Download, true},
    {"kw03 (8-bit RISC), board otp", 67, BoardMode::Otp},
    {"ki02 (table assembler), board download", 1, BoardMode::Download},
    {"ka08 (C mode), board normal", 73, BoardMode::Normal},
    {"kp01 (touch pad), board download", 40, BoardMode::Download},
    {"km01 (LCD), board normal", 4, BoardMode::Normal},
    {"kq01-45 (ID writer), board otp", 45, BoardMode::Otp},
    {"kx02 (two banks), board download", 10, BoardMode::Download},
    {"ki07 (table assembler, 32 KB), board normal", 24, BoardMode::Normal},
};

void rows(int pass)
{
    korvan::test::addSweepRows(kRows, pass);
}

} // namespace

class CommandSweepTest : public QObject {
    Q_OBJECT
private slots:
    void everyCommandOnce_data() { rows(0); }
    void everyCommandOnce() { korvan::test::sweepRow<SweptDesk>(korvan::test::sweepAndLeave, 50); }

    // Every window closed by its own close box first, then every command:
    // the run keys read their stops back into the closed windows, and the
    // commands that show a window bring it back.
    void everyWindowClosedThenEveryCommand_data() { rows(1); }
    void everyWindowClosedThenEveryCommand() { korvan::test::sweepRow<SweptDesk>(korvan::test::closeSweepAndLeave, 50); }
};

KORVAN_TEST_MAIN(CommandSweepTest)
#include "test_shell_forms_sweep.moc"
