// Every command of sheetdesk pressed once, as a new user tries it: on the
// demo installation, for two chips of its sheets. Questions are answered
// Cancel, file dialogs cancelled, printing goes to PDF files; after each
// press the program must still run and answer events, and closing its main
// window at last must end it.
#include "sheets/multichip/forms/sheetdeskapp.h"
#include "sheets/multichip/forms/tpconfirmselection.h"

#include "support/manualclock.h"
#include "support/commandsweep.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include "singlechip/onesheetfixture.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>

class CommandSweepTest : public QObject {
    Q_OBJECT
private slots:
    void everyCommandOnce_data()
    {
        QTest::addColumn<int>("chip");
        QTest::newRow("kf02") << 8;
        QTest::newRow("kj01") << 21;
    }
    void everyCommandOnce()
    {
        QFETCH(int, chip);
        korvan::test::TestInstall install;
        QVERIFY(sheets::test::selectDemoChip(install, chip));
        QTemporaryDir pdfs;
        korvan::test::SweepPrompter prompter(pdfs.path());
        korvan::ManualClock clock;
        auto app = std::make_unique<sheets::SheetdeskApp>(prompter, clock);
        QVERIFY(app->start());
        bool ended = false;
        connect(app->selection(), &sheets::Tpconfirmselection::closed, this, [&ended] { ended = true; });
        app->selection()->show();
        // Its windows: the selection form first, the holder form and every
        // member's sheet.
        QList<QWidget*> windows{app->selection()};
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != app->selection() && !qobject_cast<QMenu*>(w) && w->windowType() == Qt::Window)
                windows.append(w);

        korvan::test::SweptProgram program;
        program.name = QStringLiteral("sheetdesk");
        program.windows = korvan::test::fixedWindows(windows);
        program.advanceClock = [&clock](int ms) { clock.advance(ms); };
        program.running = [&ended] { return !ended; };

        const korvan::test::SweepResult result = korvan::test::sweepAndLeave(program, prompter);
        QVERIFY2(result.failures.isEmpty(), qPrintable(result.failures.join(QLatin1Char('\n'))));
        QVERIFY(result.pressed >= 2);
        QCoreApplication::processEvents();
        app.reset();
    }
};

KORVAN_TEST_MAIN(CommandSweepTest)
#include "test_sheets_sweep.moc"
