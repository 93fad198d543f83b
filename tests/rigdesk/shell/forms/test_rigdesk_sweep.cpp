// Every command of rigdesk pressed once, as a new user tries the programmer:
// on the demo installation, for a 4-bit and an 8-bit chip, with the
// simulated board on each position of its mode switch. Questions are
// answered Cancel, file dialogs cancelled, printing goes to PDF files and
// the programs it would start are only recorded; after each press rigdesk
// must still run and answer events, and Exit (accepted at last) must end it.
// The close pass closes every window by its own close first and then
// presses every command the same way.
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
#include "support/testinstall.h"
#include "support/testmain.h"

#include "../shelltestsupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QTemporaryDir>

using namespace rigdesk;
using boardsim::BoardMode;

namespace {

// One rigdesk on the demo installation with the chip selected and the
// simulated board's switch, and what the sweep needs of it.
struct SweptRigdesk : QObject {
    SweptRigdesk(const QString& chip, int type, int mode)
        : prompter(pdfs.path()), boards{BoardMode(mode), boardsim::BoardKind::Download}
    {
        chipSelected = rigtest::selectChipInFile(install, chip, type);
    }
    bool start();

    korvan::test::TestInstall install;
    QTemporaryDir pdfs;
    korvan::test::SweepPrompter prompter;
    korvan::RecordingLauncher launcher;
    korvan::ManualClock clock;
    boardsim::InProcessBoards boards;
    bool chipSelected = false;
    bool ended = false;
    std::unique_ptr<RigdeskApp> app;
    korvan::test::SweptProgram program;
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
    program.idle = [&transfers, lcd, memory, ram] {
        return !transfers.workerRunning() && !lcd->running() && !memory->running() && !ram->busy();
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

class CommandSweepTest : public QObject {
    Q_OBJECT
private slots:
    void everyCommandOnce_data()
    {
        QTest::addColumn<QString>("chip");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("mode");
        QTest::newRow("kf02 (4-bit), board download") << QStringLiteral("kf02") << 8 << int(BoardMode::Download);
        QTest::newRow("kf02 (4-bit), board normal") << QStringLiteral("kf02") << 8 << int(BoardMode::Normal);
        QTest::newRow("kf02 (4-bit), board otp") << QStringLiteral("kf02") << 8 << int(BoardMode::Otp);
        QTest::newRow("ki02 (8-bit), board download") << QStringLiteral("ki02") << 1 << int(BoardMode::Download);
    }
    void everyCommandOnce() { run(korvan::test::sweepAndLeave); }

    // Every window closed by its own close first (the download window's
    // transfers done), then every command: the transfers, the chip changes
    // and the commands that show a window bring it back.
    void everyWindowClosedThenEveryCommand_data()
    {
        QTest::addColumn<QString>("chip");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("mode");
        QTest::newRow("kf02 (4-bit), board download") << QStringLiteral("kf02") << 8 << int(BoardMode::Download);
        QTest::newRow("ki02 (8-bit), board download") << QStringLiteral("ki02") << 1 << int(BoardMode::Download);
    }
    void everyWindowClosedThenEveryCommand() { run(korvan::test::closeSweepAndLeave); }

private:
    static void run(korvan::test::SweepPass pass)
    {
        QFETCH(QString, chip);
        QFETCH(int, type);
        QFETCH(int, mode);
        SweptRigdesk r(chip, type, mode);
        QVERIFY(r.start());
        const korvan::test::SweepResult result = pass(r.program, r.prompter);
        QVERIFY2(result.failures.isEmpty(), qPrintable(result.failures.join(QLatin1Char('\n'))));
        QVERIFY(result.pressed > 100);
    }
};

KORVAN_TEST_MAIN(CommandSweepTest)
#include "test_rigdesk_sweep.moc"
