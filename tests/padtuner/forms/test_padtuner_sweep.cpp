// Every command of the three touch-pad tools pressed once, as a new user
// tries them: on the demo installation. Questions are answered Cancel, file
// dialogs cancelled, printing goes to PDF files; after each press the tool
// must still run and answer events, and closing its main window at last
// must end it. The close pass closes the tool's other window by its own
// close first and then presses every command the same way.
#include "padtuner/forms/tpmain.h"
#include "padtuner/forms/tpwatch.h"

#include "support/sweeprows.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include <QTemporaryDir>

using namespace padtuner;

namespace {

const BuildProfile& profileOf(const QString& build)
{
    return build == QLatin1String("kp01") ? BuildProfile::kp01()
        : build == QLatin1String("kp04spi") ? BuildProfile::kp04spi()
                                            : BuildProfile::kp04iic();
}

// One touch-pad tool on the demo installation, and what the sweep needs of
// it.
struct SweptTool : QObject, korvan::test::SweptFixture {
    explicit SweptTool(const QString& build)
    {
        const BuildProfile& profile = profileOf(build);
        tool = std::make_unique<Tpmain>(profile, prompter);
        connect(tool.get(), &Tpmain::closed, this, [this] { ended = true; });
        tool->show();
        program.name = profile.program;
        program.installFolder = install.home();
        program.windows = korvan::test::fixedWindows({tool.get(), tool->watch()});
        program.running = [this] { return !ended; };
    }
    ~SweptTool() override
    {
        QCoreApplication::processEvents();
        tool.reset();
    }

    bool ended = false;
    std::unique_ptr<Tpmain> tool;
};

void builds()
{
    QTest::addColumn<QString>("build");
    QTest::newRow("padtuner") << QStringLiteral("kp01");
    QTest::newRow("padtunerkp04spi") << QStringLiteral("kp04spi");
    QTest::newRow("padtunerkp04iic") << QStringLiteral("kp04iic");
}

} // namespace

class CommandSweepTest : public QObject {
    Q_OBJECT
private slots:
    void everyCommandOnce_data() { builds(); }
    void everyCommandOnce() { run(korvan::test::sweepAndLeave); }

    // The watch window closed by its own close first, then every command.
    void everyWindowClosedThenEveryCommand_data() { builds(); }
    void everyWindowClosedThenEveryCommand() { run(korvan::test::closeSweepAndLeave); }

private:
    static void run(korvan::test::SweepPass pass)
    {
        QFETCH(QString, build);
        SweptTool t(build);
        const korvan::test::SweepResult result = pass(t.program, t.prompter);
        QVERIFY2(result.failures.isEmpty(), qPrintable(result.failures.join(QLatin1Char('\n'))));
        QVERIFY(result.pressed >= 4);
    }
};

KORVAN_TEST_MAIN(CommandSweepTest)
#include "test_padtuner_sweep.moc"
