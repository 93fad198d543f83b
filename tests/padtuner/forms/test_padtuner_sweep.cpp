// Every command of the three touch-pad tools pressed once, as a new user
// tries them: on the demo installation. Questions are answered Cancel, file
// dialogs cancelled, printing goes to PDF files; after each press the tool
// must still run and answer events, and closing its main window at last
// must end it.
#include "padtuner/forms/tpmain.h"
#include "padtuner/forms/tpwatch.h"

#include "support/commandsweep.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include <QTemporaryDir>

using namespace padtuner;

class CommandSweepTest : public QObject {
    Q_OBJECT
private slots:
    void everyCommandOnce_data()
    {
        QTest::addColumn<QString>("build");
        QTest::newRow("padtuner") << QStringLiteral("kp01");
        QTest::newRow("padtunerkp04spi") << QStringLiteral("kp04spi");
        QTest::newRow("padtunerkp04iic") << QStringLiteral("kp04iic");
    }
    void everyCommandOnce()
    {
        QFETCH(QString, build);
        korvan::test::TestInstall install;
        QTemporaryDir pdfs;
        korvan::test::SweepPrompter prompter(pdfs.path());
        const BuildProfile& profile = build == QLatin1String("kp01") ? BuildProfile::kp01()
            : build == QLatin1String("kp04spi")                       ? BuildProfile::kp04spi()
                                                                      : BuildProfile::kp04iic();
        auto tool = std::make_unique<Tpmain>(profile, prompter);
        bool ended = false;
        connect(tool.get(), &Tpmain::closed, this, [&ended] { ended = true; });
        tool->show();

        korvan::test::SweptProgram program;
        program.name = profile.program;
        program.windows = korvan::test::fixedWindows({tool.get(), tool->watch()});
        program.running = [&ended] { return !ended; };

        const korvan::test::SweepResult result = korvan::test::sweepAndLeave(program, prompter);
        QVERIFY2(result.failures.isEmpty(), qPrintable(result.failures.join(QLatin1Char('\n'))));
        QVERIFY(result.pressed >= 4);
        QCoreApplication::processEvents();
        tool.reset();
    }
};

KORVAN_TEST_MAIN(CommandSweepTest)
#include "test_padtuner_sweep.moc"
