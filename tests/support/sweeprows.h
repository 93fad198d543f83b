#pragma once
// The rows of a program's command sweep: one chip of each kind of the demo,
// with the board's switch at a position of its own for each, and where the
// chip's projects lie.

#include "support/testinstall.h"
#include "tools/boardsim/boardmodel.h"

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
