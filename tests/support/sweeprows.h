#pragma once
// The rows of a program's command sweep: one chip of each kind of the demo,
// with the board's switch at a position of its own for each, and where the
// chip's projects lie; what every sweep's fixture holds; and the body of a
// sweep's test function, which every program's sweep shares.

#include "support/commandsweep.h"
#include "support/programclock.h"
#include "support/testinstall.h"
#include "tools/boardsim/boardmodel.h"

#include <QTemporaryDir>
#include <QTest>

#include <span>

namespace korvan::test {

struct SweepRow {
    const char* label;
    int chip;
    boardsim::BoardMode mode;
    bool projectsOutside = false;
};

// The data of one pass's test function. The rows of both passes are counted
// together, so that the runs of the test (its shards) share them out evenly.
inline void addSweepRows(std::span<const SweepRow> rows, int pass)
{
    QTest::addColumn<int>("chip");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("outside");
    const int count = int(rows.size());
    for (int i = 0; i < count; ++i)
        if (inShard(pass * count + i))
            QTest::newRow(rows[i].label) << rows[i].chip << int(rows[i].mode) << rows[i].projectsOutside;
}

} // namespace korvan::test

namespace korvan::test {

// What a swept program runs on: a private HOME, a copy of the demo
// installation, a folder for its printouts, private temporary and runtime
// folders, the sweep's prompter, the program's clock (its workers, such as a
// command's thread and the one it waits for, sleep on it at the same time)
// and what the sweep needs of the program (filled in by the program's
// fixture).
struct SweptFixture {
    SweptFixture() : prompter(pdfs.path()) {}

    PrivateHome home;
    TestInstall install;
    // The printouts go to the sweep's own folder, outside every folder it
    // looks at.
    QTemporaryDir pdfs;
    PrivateTemp temp;
    SweepPrompter prompter;
    ProgramClock clock;
    SweptProgram program;
};

// The body of a sweep's test function: the row's program (a Swept made of
// the row's chip type, board switch and whether the projects lie outside,
// whose start() starts it) swept by pass; the pass must find nothing and
// press more than leastPressed commands.
template <typename Swept>
void sweepRow(SweepPass pass, int leastPressed)
{
    if (!QTest::currentDataTag())
        QSKIP("none of the rows is this run's");
    QFETCH(int, chip);
    QFETCH(int, mode);
    QFETCH(bool, outside);
    Swept swept(chip, mode, outside);
    QVERIFY(swept.start());
    const SweepResult result = pass(swept.program, swept.prompter);
    QVERIFY2(result.failures.isEmpty(), qPrintable(result.failures.join(QLatin1Char('\n'))));
    QVERIFY(result.pressed > leastPressed);
}

} // namespace korvan::test
