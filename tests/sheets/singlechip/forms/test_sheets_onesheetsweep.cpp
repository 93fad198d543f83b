// Every command of two single-chip sheet programs pressed once, as a new
// user tries them: on the demo installation with the selection on the
// program's chip. Questions are answered Cancel, file dialogs cancelled,
// printing goes to PDF files; after each press the program must still run
// and answer events, and closing its sheet at last must end it.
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

class CommandSweepTest : public QObject {
    Q_OBJECT
private slots:
    void everyCommandOnce_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("chip");
        QTest::newRow("onesheetkf02") << QStringLiteral("onesheetkf02") << 8;
        QTest::newRow("onesheetka08") << QStringLiteral("onesheetka08") << 73;
    }
    void everyCommandOnce()
    {
        QFETCH(QString, name);
        QFETCH(int, chip);
        korvan::test::TestInstall install;
        QVERIFY(sheets::test::selectDemoChip(install, chip));
        QTemporaryDir pdfs;
        korvan::test::SweepPrompter prompter(pdfs.path());
        korvan::ManualClock clock;
        auto app = std::make_unique<sheets::singlechip::SingleSheetApp>(prompter, clock, name);
        QVERIFY(app->start());
        app->show();

        korvan::test::SweptProgram program;
        program.name = name;
        program.windows = korvan::test::fixedWindows({app->sheet(), app->selection(), app->watch()});
        program.advanceClock = [&clock](int ms) { clock.advance(ms); };
        // The program ends with its last window, the sheet.
        program.running = [&app] { return app->sheet()->isVisible(); };

        const korvan::test::SweepResult result = korvan::test::sweepAndLeave(program, prompter);
        QVERIFY2(result.failures.isEmpty(), qPrintable(result.failures.join(QLatin1Char('\n'))));
        QVERIFY(result.pressed >= 3);
        QCoreApplication::processEvents();
        app.reset();
    }
};

KORVAN_TEST_MAIN(CommandSweepTest)
#include "test_sheets_onesheetsweep.moc"
