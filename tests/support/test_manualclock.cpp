// The test clock refuses what would make its bounds pass early: two live
// threads sleeping on one ManualClock at once (their sleeps add up). This
// program runs itself again with one function of the planted class each
// and reads what that run printed: two threads sleeping at once end the run
// with a message that names ProgramClock; one thread after another, or two
// threads on a ProgramClock, pass.
#include "support/manualclock.h"
#include "support/programclock.h"
#include "support/programwatch.h"
#include "support/testmain.h"

#include <QtTest>

#include <atomic>
#include <cstdio>
#include <thread>

namespace {

void say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// Two threads that wait on the clock at the same time: each sleeps until
// both have slept, then 10 ms more.
void twoSleepersAtOnce(korvan::Clock& clock)
{
    std::atomic<int> started{0};
    const auto wait = [&] {
        clock.sleepMs(1);
        ++started;
        while (started.load() < 2)
            clock.sleepMs(1);
        for (int i = 0; i < 10; ++i)
            clock.sleepMs(1);
    };
    std::thread a(wait);
    std::thread b(wait);
    a.join();
    b.join();
    say("both waits ended");
}

} // namespace

// The planted cases, each run on its own by the test below.
class Planted : public QObject {
    Q_OBJECT
private slots:
    void twoThreadsSleepAtOnce()
    {
        korvan::ManualClock clock;
        twoSleepersAtOnce(clock);
    }
    void twoThreadsSleepAtOnceOnTheProgramClock()
    {
        korvan::test::ProgramClock clock;
        twoSleepersAtOnce(clock);
    }
    // The test's thread sleeps, a worker sleeps after it has ended, then
    // the test's thread again: never two at once.
    void oneThreadAfterAnother()
    {
        korvan::ManualClock clock;
        std::thread([&] { clock.sleepMs(5); }).join();
        std::thread([&] { clock.sleepMs(5); }).join();
        clock.sleepMs(5);
        QCOMPARE(clock.nowMs(), qint64(15));
        say("the sleeps took turns");
    }
    // Reading and advancing the clock from other threads is no sleep.
    void othersReadAndAdvance()
    {
        korvan::ManualClock clock;
        std::atomic<bool> done{false};
        std::thread reader([&] {
            while (!done.load())
                clock.advance(1);
        });
        for (int i = 0; i < 100; ++i)
            clock.sleepMs(1);
        done = true;
        reader.join();
        say("the reader advanced the clock");
    }
};

class ManualClockTest : public QObject {
    Q_OBJECT
private slots:
    void twoSleepersAtOnceAreRefused_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("printed");
        QTest::newRow("two live threads on one ManualClock")
            << QStringLiteral("twoThreadsSleepAtOnce") << true
            << QStringLiteral("both sleep on one ManualClock while both live: their sleeps add up, so every bound "
                              "passes early. Give the test a korvan::test::ProgramClock");
        QTest::newRow("two live threads on one ProgramClock")
            << QStringLiteral("twoThreadsSleepAtOnceOnTheProgramClock") << false
            << QStringLiteral("both waits ended");
        QTest::newRow("one thread after another")
            << QStringLiteral("oneThreadAfterAnother") << false << QStringLiteral("the sleeps took turns");
        QTest::newRow("another thread reads and advances")
            << QStringLiteral("othersReadAndAdvance") << false << QStringLiteral("the reader advanced the clock");
    }
    void twoSleepersAtOnceAreRefused()
    {
        QFETCH(QString, function);
        QFETCH(bool, fails);
        QFETCH(QString, printed);
        const korvan::test::PlantedRun run = korvan::test::runPlanted(function, korvan::test::unansweredBoxMs());
        QVERIFY2(run.finished, qPrintable(run.output));
        QVERIFY2((run.exitCode != 0) == fails, qPrintable(run.output));
        QVERIFY2(run.output.contains(printed), qPrintable(run.output));
        if (fails)
            QVERIFY2(!run.output.contains(QLatin1String("both waits ended")), qPrintable(run.output));
    }
};

KORVAN_TEST_MAIN_WITH_PLANTS(Planted, ManualClockTest)
#include "test_manualclock.moc"
