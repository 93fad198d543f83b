#pragma once
// The ways a board transfer may end, as the tables of both programs'
// transfers drive them on the simulated board: the rows a kind of transfer
// takes, the board's faults that bring each end about, and the checks of
// an end (the bar, the one message, a silent board's wait).
#include "support/programclock.h"
#include "support/testinstall.h"
#include "tools/boardsim/boardmodel.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <QTest>

#include <functional>

namespace korvan::test {

enum class TransferHow {
    Completed,
    StopSilent,
    LostFirst,
    LostMiddle,
    LostLast,
    Short,
    SilentFirst,  // the board never answers: the transfer's bound ends it
    SilentMiddle, // the board answers half the frames, then falls silent
    Oversized     // every reply holds more than a reply can
};

} // namespace korvan::test

Q_DECLARE_METATYPE(korvan::test::TransferHow)

namespace korvan::test {

// The ends a kind of transfer of `frames` frames takes: short replies only
// for a read, an oversized reply only where the board replies with bytes
// (replies), a middle and a last frame only where there is more than one.
inline QList<QPair<const char*, TransferHow>> transferhows(int frames, bool reads, bool replies)
{
    QList<QPair<const char*, TransferHow>> out;
    const QList<QPair<const char*, TransferHow>> all = {{"completed", TransferHow::Completed},
        {"stop while the board is silent", TransferHow::StopSilent}, {"lost at the first frame", TransferHow::LostFirst},
        {"lost at a middle frame", TransferHow::LostMiddle}, {"lost at the last frame", TransferHow::LostLast},
        {"short replies", TransferHow::Short}, {"silent from the start", TransferHow::SilentFirst},
        {"silent in the middle", TransferHow::SilentMiddle}, {"oversized reply", TransferHow::Oversized}};
    for (const auto& row : all) {
        if (row.second == TransferHow::Short && !reads)
            continue;
        if (row.second == TransferHow::Oversized && !replies)
            continue;
        if ((row.second == TransferHow::LostMiddle || row.second == TransferHow::LostLast
                || row.second == TransferHow::SilentMiddle)
            && frames == 1)
            continue;
        out.append(row);
    }
    return out;
}

inline bool silent(TransferHow how)
{
    return how == TransferHow::SilentFirst || how == TransferHow::SilentMiddle;
}

// The rows of a table over kinds of transfer and their ends (this shard's
// share): "kind, end". facts(kind) gives a kind's frames, whether it reads
// and whether a reply with bytes comes on its way (a read, or a download
// that reads the board's version record first).
struct TransferFacts {
    int frames = 1;
    bool reads = false;
    bool replies = false;
};
inline void addtransferrows(const QStringList& kinds, const std::function<TransferFacts(const QString&)>& facts)
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<TransferHow>("how");
    int row = 0;
    for (const QString& kind : kinds) {
        const TransferFacts f = facts(kind);
        for (const auto& [label, how] : transferhows(f.frames, f.reads, f.reads || f.replies))
            if (inShard(row++))
                QTest::addRow("%s, %s", qPrintable(kind), label) << kind << how;
    }
}

// The board's faults for an end; lostAt: the frame the board dies at (0:
// it does not).
inline boardsim::Faults transferfaults(TransferHow how, int frames, int* lostAt)
{
    boardsim::Faults faults;
    *lostAt = 0;
    switch (how) {
    case TransferHow::Completed:
        break;
    case TransferHow::StopSilent:
    case TransferHow::SilentFirst:
        faults.noAnswer = true;
        break;
    case TransferHow::SilentMiddle:
        faults.silentAfter = frames / 2;
        break;
    case TransferHow::Oversized:
        faults.oversizedReply = boardsim::kMaxOversizedReply;
        break;
    case TransferHow::LostFirst:
        *lostAt = 1;
        break;
    case TransferHow::LostMiddle:
        *lostAt = frames / 2;
        break;
    case TransferHow::LostLast:
        *lostAt = frames;
        break;
    case TransferHow::Short:
        faults.shortReply = 3;
        break;
    }
    if (*lostAt > 0)
        faults.dieAfter = *lostAt;
    return faults;
}

// The bar after an end: full, with the label of a whole transfer, only
// after a completed one; anywhere short of full after any other end.
inline void checkendbar(TransferHow how, int bar, const QString& label, const QString& fullLabel)
{
    if (how == TransferHow::Completed) {
        QCOMPARE(bar, 100);
        QCOMPARE(label, fullLabel);
    } else {
        QVERIFY2(bar >= 0 && bar < 100, qPrintable(QString::number(bar)));
    }
}

// The messages after an end: none after a whole transfer or a Stop; one
// after any other end, which after a loss names the command and the loss.
// (What a short or unanswered transfer says is each table's own check.)
inline void checkendmessages(TransferHow how, const QStringList& messages, const QString& command)
{
    switch (how) {
    case TransferHow::Completed:
    case TransferHow::StopSilent:
        QCOMPARE(messages, QStringList());
        break;
    case TransferHow::LostFirst:
    case TransferHow::LostMiddle:
    case TransferHow::LostLast:
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().startsWith(command + QStringLiteral(": the serial port was lost")),
            qPrintable(messages.first()));
        break;
    case TransferHow::Short:
        QCOMPARE(messages.size(), 1);
        break;
    case TransferHow::SilentFirst:
    case TransferHow::SilentMiddle:
        // Told as a board that did not answer, naming the command.
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().startsWith(command + QStringLiteral(": the board did not answer")),
            qPrintable(messages.first()));
        break;
    case TransferHow::Oversized:
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().startsWith(command + QStringLiteral(": the board sent ")), qPrintable(messages.first()));
        break;
    }
}

// A wait for a silent board ended by itself within its bound (time of the
// program's clock, ProgramClock, from the start of the transfer to its end:
// boundMs plus slackMs, what the transfer sleeps besides the wait) and
// asleep: the process used at most kIdleWaitShare of the wall time that
// passed.
inline void checkidlewait(qint64 clockMs, qint64 boundMs, qint64 slackMs, double cpuShare)
{
    QVERIFY2(clockMs <= boundMs + slackMs,
        qPrintable(QStringLiteral("ended after %1 ms of its clock, bound %2 ms and %3 ms besides the wait")
                       .arg(clockMs)
                       .arg(boundMs)
                       .arg(slackMs)));
    QVERIFY2(cpuShare <= kIdleWaitShare,
        qPrintable(QStringLiteral("the process used %1 of the wall time while it waited").arg(cpuShare)));
}

} // namespace korvan::test
