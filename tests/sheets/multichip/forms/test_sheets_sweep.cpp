// Every command of sheetdesk pressed once, as a new user tries it: on the
// demo installation, for two chips of its sheets. Questions are answered
// Cancel, file dialogs cancelled, printing goes to PDF files; after each
// press the program must still run and answer events, and closing its main
// window at last must end it. The close pass opens the chip's sheet, closes
// every window by its own close and then presses every command the same way.
#include "sheets/multichip/forms/sheetdeskapp.h"
#include "sheets/multichip/forms/tpconfirmselection.h"

#include "support/sweeprows.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include "singlechip/onesheetfixture.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>

namespace {

// One sheetdesk on the demo installation with the chip selected, and what
// the sweep needs of it.
struct SweptSheetdesk : QObject, korvan::test::SweptFixture {
    explicit SweptSheetdesk(int chip)
    {
        chipSelected = sheets::test::selectDemoChip(install, chip);
    }
    ~SweptSheetdesk() override
    {
        QCoreApplication::processEvents();
        app.reset();
    }
    bool start()
    {
        if (!chipSelected)
            return false;
        app = std::make_unique<sheets::SheetdeskApp>(prompter, clock);
        if (!app->start())
            return false;
        connect(app->selection(), &sheets::Tpconfirmselection::closed, this, [this] { ended = true; });
        app->selection()->show();
        program.name = QStringLiteral("sheetdesk");
        program.installFolder = install.home();
        // Its windows: the selection form first, the holder form and the
        // sheets as they are opened.
        program.windows = [this] { return app->windows(); };
        program.advanceClock = [this](int ms) { clock.advance(ms); };
        program.running = [this] { return !ended; };
        // The chip's sheet first, so that the close pass has it to close.
        program.first = {QStringLiteral("subviewandupdateconfirm")};
        return true;
    }

    bool chipSelected = false;
    bool ended = false;
    std::unique_ptr<sheets::SheetdeskApp> app;
};

void chips()
{
    QTest::addColumn<int>("chip");
    QTest::newRow("kf02") << 8;
    QTest::newRow("kj01") << 21;
    // A sheet with live check rows: their value cells toggle and post.
    QTest::newRow("kx02 (live check rows)") << 10;
}

} // namespace

class CommandSweepTest : public QObject {
    Q_OBJECT
private slots:
    void everyCommandOnce_data() { chips(); }
    void everyCommandOnce() { run(korvan::test::sweepAndLeave); }

    // The chip's sheet opened, every window closed by its own close, then
    // every command: View and Update brings the sheet back.
    void everyWindowClosedThenEveryCommand_data() { chips(); }
    void everyWindowClosedThenEveryCommand() { run(korvan::test::closeSweepAndLeave); }

private:
    static void run(korvan::test::SweepPass pass)
    {
        QFETCH(int, chip);
        SweptSheetdesk d(chip);
        QVERIFY(d.start());
        const korvan::test::SweepResult result = pass(d.program, d.prompter);
        QVERIFY2(result.failures.isEmpty(), qPrintable(result.failures.join(QLatin1Char('\n'))));
        QVERIFY(result.pressed >= 2);
    }
};

KORVAN_TEST_MAIN(CommandSweepTest)
#include "test_sheets_sweep.moc"
