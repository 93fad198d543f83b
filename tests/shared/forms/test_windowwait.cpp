// The wait for a started program's window: the busy cursor from the start
// until the program's caption is on the bus, or until the time allowed has
// passed on the wait's clock.
#include "shared/forms/windowwait.h"
#include "shared/messagebus.h"
#include "support/manualclock.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include <QGuiApplication>
#include <QSignalSpy>

using korvan::WindowWait;
using korvan::test::waitUntil;

namespace {
bool busy()
{
    return QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::BusyCursor;
}
} // namespace

class WindowWaitTest : public QObject {
    Q_OBJECT
private slots:
    void endsWhenTheWindowIsThere()
    {
        korvan::test::TestInstall install;   // a private bus
        korvan::ManualClock clock;
        WindowWait wait(clock);
        QSignalSpy ended(&wait, &WindowWait::ended);
        wait.start(QStringLiteral("sheet program"));
        QVERIFY(wait.waiting());
        QVERIFY(busy());
        // A second start while waiting keeps one busy cursor.
        wait.start(QStringLiteral("sheet program"));
        korvan::MessageBus program;
        QVERIFY(program.registerCaption(QStringLiteral("sheet program")));
        QVERIFY(waitUntil([&] { return ended.size() == 1; }));
        QCOMPARE(ended.at(0).at(0).toString(), QStringLiteral("sheet program"));
        QCOMPARE(ended.at(0).at(1).toBool(), true);
        QVERIFY(!wait.waiting());
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void endsWhenTheTimeRunsOut()
    {
        korvan::test::TestInstall install;
        korvan::ManualClock clock;
        WindowWait wait(clock);
        QSignalSpy ended(&wait, &WindowWait::ended);
        wait.start(QStringLiteral("never shown"));
        clock.advance(WindowWait::kAllowedMs - 1);
        QTest::qWait(100);
        QVERIFY(wait.waiting());
        QVERIFY(busy());
        clock.advance(1);
        QVERIFY(waitUntil([&] { return ended.size() == 1; }));
        QCOMPARE(ended.at(0).at(1).toBool(), false);
        QVERIFY(!QGuiApplication::overrideCursor());
    }
};

KORVAN_TEST_MAIN(WindowWaitTest)
#include "test_windowwait.moc"
