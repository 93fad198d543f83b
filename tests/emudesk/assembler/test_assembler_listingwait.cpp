// The back ends' wait for their assembler's listing on the clock: a look at
// the file, one wait of clock time, then the listing is taken, another look
// follows, or the wait gives up after its last look.
#include "emudesk/assembler/clockdelay.h"
#include "emudesk/assembler/listingwait.h"
#include "support/manualclock.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace emudesk::asm8;

namespace {

struct Wait {
    static constexpr int kTries = 3;
    static constexpr int kMs = 100;

    korvan::ManualClock clock;
    ClockDelay delay{clock};
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("TEMP.LIST"));
    int seen = 0;
    int gaveUp = 0;

    void start()
    {
        waitForFile(delay, path, kTries, kMs, [this] { ++seen; }, [this] { ++gaveUp; });
    }
    // One wait of clock time, and the look that follows it.
    void step()
    {
        clock.advance(kMs);
        QTest::qWait(10 * ClockDelay::kLookMs);
    }
};

} // namespace

class ListingWaitTest : public QObject {
    Q_OBJECT
private slots:
    void givesUpAfterTheLastLook()
    {
        Wait w;
        w.start();
        for (int look = 1; look < Wait::kTries; ++look)
            w.step();
        QCOMPARE(w.gaveUp, 0);
        w.clock.advance(Wait::kMs - 1);
        QTest::qWait(10 * ClockDelay::kLookMs);
        QCOMPARE(w.gaveUp, 0);
        w.clock.advance(1);
        QTRY_COMPARE_WITH_TIMEOUT(w.gaveUp, 1, korvan::test::kHangBoundMs);
        QCOMPARE(w.seen, 0);
        QVERIFY(!w.delay.pending());
    }

    void takesTheListingOneWaitAfterTheLookThatFoundIt()
    {
        Wait w;
        w.start();   // the first look finds nothing
        QFile file(w.path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        w.step();    // the second look finds it
        QCOMPARE(w.seen, 0);
        w.clock.advance(Wait::kMs);
        QTRY_COMPARE_WITH_TIMEOUT(w.seen, 1, korvan::test::kHangBoundMs);
        QCOMPARE(w.gaveUp, 0);
        QVERIFY(!w.delay.pending());
    }

    void aListingThereAtOnceIsTakenAfterOneWait()
    {
        Wait w;
        QFile file(w.path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        w.start();
        QTest::qWait(10 * ClockDelay::kLookMs);
        QCOMPARE(w.seen, 0);
        w.clock.advance(Wait::kMs);
        QTRY_COMPARE_WITH_TIMEOUT(w.seen, 1, korvan::test::kHangBoundMs);
    }
};

KORVAN_TEST_MAIN(ListingWaitTest)
#include "test_assembler_listingwait.moc"
