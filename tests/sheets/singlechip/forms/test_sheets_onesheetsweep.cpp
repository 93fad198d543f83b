// Every command of two single-chip sheet programs pressed once, as a new
// user tries them: on the demo installation with the selection on the
// program's chip. Questions are answered Cancel, file dialogs cancelled,
// printing goes to PDF files; after each press the program must still run
// and answer events, and closing its sheet at last must end it. The close
// pass closes its other windows by their own close first and then presses
// every command the same way.
#include "sheets/family/forms/sheetform.h"
#include "sheets/family/forms/tpconfirmwatch.h"
#include "sheets/singlechip/forms/singlesheetapp.h"
#include "sheets/singlechip/forms/tpconfirmselection.h"

#include "support/manualclock.h"
#include "support/commandsweep.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include "onesheetfixture.h"

#include <QTemporaryDir>

namespace {

// One single-chip sheet program on the demo installation with the selection
// on its chip, and what the sweep needs of it.
struct SweptSheet {
    SweptSheet(const QString& name, int chip) : name(name), prompter(pdfs.path())
    {
        chipSelected = sheets::test::selectDemoChip(install, chip);
    }
    ~SweptSheet()
    {
        QCoreApplication::processEvents();
        app.reset();
    }
    bool start()
    {
        if (!chipSelected)
            return false;
        app = std::make_unique<sheets::singlechip::SingleSheetApp>(prompter, clock, name);
        if (!app->start())
            return false;
        app->show();
        program.name = name;
        program.installFolder = install.home();
        program.windows = korvan::test::fixedWindows({app->sheet(), app->selection(), app->watch()});
        program.advanceClock = [this](int ms) { clock.advance(ms); };
        // The program ends with its last window, the sheet.
        program.running = [this] { return app->sheet()->isVisible(); };
        return true;
    }

    QString name;
    korvan::test::TestInstall install;
    QTemporaryDir pdfs;
    korvan::test::SweepPrompter prompter;
    korvan::ManualClock clock;
    bool chipSelected = false;
    std::unique_ptr<sheets::singlechip::SingleSheetApp> app;
    korvan::test::SweptProgram program;
};

void programs()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("chip");
    QTest::newRow("onesheetkf02") << QStringLiteral("onesheetkf02") << 8;
    QTest::newRow("onesheetka08") << QStringLiteral("onesheetka08") << 73;
}

} // namespace

class CommandSweepTest : public QObject {
    Q_OBJECT
private slots:
    void everyCommandOnce_data() { programs(); }
    void everyCommandOnce() { run(korvan::test::sweepAndLeave); }

    // The selection and holder forms closed by their own close, then every
    // command.
    void everyWindowClosedThenEveryCommand_data() { programs(); }
    void everyWindowClosedThenEveryCommand() { run(korvan::test::closeSweepAndLeave); }

private:
    static void run(korvan::test::SweepPass pass)
    {
        QFETCH(QString, name);
        QFETCH(int, chip);
        SweptSheet d(name, chip);
        QVERIFY(d.start());
        const korvan::test::SweepResult result = pass(d.program, d.prompter);
        QVERIFY2(result.failures.isEmpty(), qPrintable(result.failures.join(QLatin1Char('\n'))));
        QVERIFY(result.pressed >= 3);
    }
};

KORVAN_TEST_MAIN(CommandSweepTest)
#include "test_sheets_onesheetsweep.moc"
