// Every command of every single-chip sheet program (each build of each)
// pressed once, as a new user tries them: on the demo installation with the
// selection on the program's chip. Questions are answered Cancel, file
// dialogs cancelled, printing goes to PDF files; after each press the program
// must still run and answer events, and closing its sheet at last must end
// it. The programs are the sheet library's own list of members, so a program
// added there is swept too; they run one after another in this process,
// spread over several runs. For two of them the close pass closes the other
// windows by their own close first and then presses every command the same
// way.
#include "sheets/family/forms/sheetform.h"
#include "sheets/family/forms/tpconfirmwatch.h"
#include "sheets/family/members.h"
#include "sheets/singlechip/forms/singlesheetapp.h"
#include "sheets/singlechip/forms/tpconfirmselection.h"

#include "support/sweeprows.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include "onesheetfixture.h"

#include <QTemporaryDir>

namespace {

// The chip each program is swept on: the demo chip whose "confirmexe" names
// the program, else (programs no demo chip names, and second builds) the
// chip type its sheet is made for.
struct ProgramChip {
    const char* program;
    int build;
    int type;
};
const ProgramChip kUnnamed[] = {
    {"onesheetkf03l", 1, 58}, {"onesheetkf03", 1, 69}, {"onesheetkr08", 1, 84}, {"onesheetkr09", 1, 85},
    {"onesheetkp12", 1, 86}, {"onesheetkp11", 1, 87}, {"onesheetkp09", 1, 88}, {"onesheetkr11", 1, 90},
    {"onesheetkr10mc", 1, 91}, {"onesheetkp11b", 1, 92}, {"onesheetkr06", 1, 93}, {"onesheetki04b", 1, 38},
    {"onesheetka01", 1, 66}, {"onesheetka01d", 1, 78}, {"onesheetki08", 1, 37}, {"onesheetkd02", 1, 41},
    {"onesheetkd02", 2, 34}, {"onesheetkp04cpu", 1, 34}, {"onesheetkd02c", 1, 57},
};

int chipTypeOf(const QString& program, int build)
{
    for (const ProgramChip& p : kUnnamed)
        if (program == QLatin1String(p.program) && build == p.build)
            return p.type;
    korvan::Tree tree;
    if (!tree.load(QDir(korvan::test::demoFolder()).filePath(QStringLiteral("icselect.dat"))) || !tree.first())
        return -1;
    const korvan::TreeNode* root = tree.first();
    for (int g = 0; g < root->childCount(); ++g)
        for (int c = 0; c < root->child(g)->childCount(); ++c) {
            const korvan::TreeNode* chip = root->child(g)->child(c);
            if (korvan::keyValue(chip, QStringLiteral("confirmexe")) == program)
                return korvan::keyValue(chip, QStringLiteral("confirmid")).toInt();
        }
    return -1;
}

// One single-chip sheet program on the demo installation with the selection
// on its chip, and what the sweep needs of it.
struct SweptSheet : korvan::test::SweptFixture {
    SweptSheet(const QString& name, int build, int chip) : name(name), build(build)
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
        app = std::make_unique<sheets::singlechip::SingleSheetApp>(prompter, clock, name, build);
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
    int build;
    bool chipSelected = false;
    std::unique_ptr<sheets::singlechip::SingleSheetApp> app;
};

// Every single-chip program and build of the member table, once.
void everyProgram()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("build");
    QTest::addColumn<int>("chip");
    QSet<QString> seen;
    int row = 0;
    for (const sheets::Member& m : sheets::memberTable()) {
        if (!m.program.startsWith(QLatin1String("onesheet")))
            continue;
        const QString key = m.program + QLatin1Char(':') + QString::number(m.build);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        if (!korvan::test::inShard(row++))
            continue;
        const QByteArray label = (m.build == 1 ? m.program : key).toLatin1();
        QTest::newRow(label.constData()) << m.program << m.build << chipTypeOf(m.program, m.build);
    }
}

void closePassPrograms()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("build");
    QTest::addColumn<int>("chip");
    // Once, in the first of the runs.
    if (!korvan::test::inShard(0))
        return;
    QTest::newRow("onesheetkf02") << QStringLiteral("onesheetkf02") << 1 << 8;
    QTest::newRow("onesheetka08") << QStringLiteral("onesheetka08") << 1 << 73;
}

} // namespace

class CommandSweepTest : public QObject {
    Q_OBJECT
private slots:
    void everyCommandOnce_data() { everyProgram(); }
    void everyCommandOnce() { run(korvan::test::sweepAndLeave); }

    // The selection and holder forms closed by their own close, then every
    // command.
    void everyWindowClosedThenEveryCommand_data() { closePassPrograms(); }
    void everyWindowClosedThenEveryCommand() { run(korvan::test::closeSweepAndLeave); }

private:
    static void run(korvan::test::SweepPass pass)
    {
        if (!QTest::currentDataTag())
            QSKIP("none of the rows is this run's");
        QFETCH(QString, name);
        QFETCH(int, build);
        QFETCH(int, chip);
        QVERIFY2(chip >= 0, qPrintable(name + QStringLiteral(": no demo chip for the program")));
        SweptSheet d(name, build, chip);
        QVERIFY(d.start());
        const korvan::test::SweepResult result = pass(d.program, d.prompter);
        QVERIFY2(result.failures.isEmpty(), qPrintable(result.failures.join(QLatin1Char('\n'))));
        QVERIFY(result.pressed >= 3);
    }
};

KORVAN_TEST_MAIN(CommandSweepTest)
#include "test_sheets_onesheetsweep.moc"
