// Every command of rigdesk pressed once, as a new user tries the programmer:
// on the demo installation, for a chip of every kind (4-bit, 8-bit RISC,
// table assembler, C mode, touch pad, LCD, ID writer, two banks), with the
// simulated board on each position of its mode switch, once with the chip's
// projects outside the installation folder. Questions are
// answered Cancel, file dialogs cancelled, printing goes to PDF files and
// the programs it would start are only recorded; after each press rigdesk
// must still run and answer events, and Exit (accepted at last) must end it.
// The close pass closes every window by its own close first and then
// presses every command the same way.
#include "rigdesk/builders/forms/conversionwindows.h"
#include "rigdesk/builders/objandrom.h"
#include "rigdesk/shell/forms/rigdeskapp.h"
#include "rigdesk/shell/forms/tpkvice.h"
#include "rigdesk/transfer/forms/tpdownloadtop.h"
#include "rigdesk/transfer/forms/transferwindows.h"
#include "rigdesk/transfer/idwriter.h"
#include "rigdesk/transfer/lcdupload.h"
#include "rigdesk/transfer/functionupload.h"
#include "rigdesk/transfer/ramtest.h"
#include "rigdesk/transfer/transfercontroller.h"
#include "support/boardports.h"

#include "support/manualclock.h"
#include "support/recordinglauncher.h"
#include "support/commandsweep.h"
#include "support/sweeprows.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include "../shelltestsupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QTemporaryDir>

using namespace rigdesk;
using boardsim::BoardMode;

namespace {

// One rigdesk on the demo installation with the chip selected and the
// simulated board's switch, and what the sweep needs of it.
struct SweptRigdesk : QObject, korvan::test::SweptFixture {
    SweptRigdesk(int type, int mode, bool projectsOutside) : boards{BoardMode(mode), boardsim::BoardKind::Download}
    {
        chipSelected = (!projectsOutside || !korvan::test::moveProjectsOut(install, type).isEmpty())
            && korvan::test::selectChipOfType(install.home(), type);
    }
    bool start();

    korvan::RecordingLauncher launcher;
    boardsim::InProcessBoards boards;
    bool chipSelected = false;
    bool ended = false;
    std::unique_ptr<RigdeskApp> app;
};

bool SweptRigdesk::start()
{
    if (!chipSelected)
        return false;
    app = std::make_unique<RigdeskApp>(prompter, launcher);
    connect(app.get(), &RigdeskApp::programEnded, this, [this] { ended = true; });
    app->pkvice->show();
    app->pkq01idwriter->writer()->setClock(clock);
    TransferController& transfers = app->pdownloadtop->controller();
    // The download window's 10 ms timer ends each settle delay at once.
    transfers.timer().settleticks = 0;

    program.name = QStringLiteral("rigdesk");
    program.installFolder = install.home();
    program.windows = [this] { return app->windows(); };
    program.timerOwners = {app.get()};
    program.advanceClock = [this](int ms) { clock.advance(ms); };
    LcdUpload* lcd = app->pmainlcd->upload();
    FunctionUpload* memory = app->pfunctiontest->upload();
    RamTest* ram = app->preadwritememory->ramtest();
    IdWriter* station = app->pkq01idwriter->writer();
    ObjAndRom* rombuild = &app->pobjandrom->model;
    program.idle = [&transfers, lcd, memory, ram, rombuild] {
        return !transfers.workerRunning() && !lcd->running() && !memory->running() && !ram->busy()
            && !rombuild->building();
    };
    // The continuous LCD and memory reads and the ID writer station run
    // until stopped; each is stopped with its own Stop.
    program.endless = [lcd, memory, station] { return lcd->timergo() || memory->timergo() || station->running(); };
    program.stopRun = [this, lcd, memory, station] {
        bool stopped = false;
        const auto press = [&stopped](QObject* stop) {
            if (auto* a = qobject_cast<QAction*>(stop); a && a->isEnabled()) {
                a->trigger();
                stopped = true;
            } else if (auto* b = qobject_cast<QAbstractButton*>(stop); b && b->isEnabled()) {
                b->click();
                stopped = true;
            }
        };
        if (lcd->timergo())
            press(app->pmainlcd->findChild<QAction*>(QStringLiteral("subend")));
        if (memory->timergo())
            press(app->pfunctiontest->findChild<QAction*>(QStringLiteral("subend")));
        if (station->running())
            press(app->pkq01idwriter->findChild<QAbstractButton*>(QStringLiteral("kq01idwriterstopbutton")));
        return stopped;
    };
    program.running = [this] { return !ended; };
    // The chip's files in the download window first, so that the
    // transfers have something to send.
    program.first = {QStringLiteral("maindownload")};
    program.stopWorkers = [&transfers] { transfers.stopdownupClick(); };
    return true;
}

} // namespace

namespace {

const korvan::test::SweepRow kRows[] = {
    {"kf02 (4-bit), board download", 8, BoardMode::Download},
    {"kf02 (4-bit), board normal", 8, BoardMode::Normal},
    {"kf02 (4-bit), board otp", 8, BoardMode::Otp},
    {"kf02 (4-bit), its projects outside the installation, board download", 8, BoardMode::Download, true},
    {"ki02 (table assembler), board download", 1, BoardMode::Download},
    {"kw03 (8-bit RISC), board download", 67, BoardMode::Download},
    {"ka08 (C mode), board download", 73, BoardMode::Download},
    {"kp01 (touch pad), board download", 40, BoardMode::Download},
    {"km01 (LCD), board download", 4, BoardMode::Download},
    {"kq01-45 (ID writer), board otp", 45, BoardMode::Otp},
    {"kx02 (two banks), board download", 10, BoardMode::Download},
    {"ki07 (table assembler, 32 KB), board download", 24, BoardMode::Download},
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
    void everyCommandOnce() { korvan::test::sweepRow<SweptRigdesk>(korvan::test::sweepAndLeave, 50); }

    // Every window closed by its own close first (the download window's
    // transfers done), then every command: the transfers, the chip changes
    // and the commands that show a window bring it back.
    void everyWindowClosedThenEveryCommand_data() { rows(1); }
    void everyWindowClosedThenEveryCommand()
    {
        korvan::test::sweepRow<SweptRigdesk>(korvan::test::closeSweepAndLeave, 50);
    }
};

KORVAN_TEST_MAIN(CommandSweepTest)
#include "test_rigdesk_sweep.moc"
