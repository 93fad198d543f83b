// The wait for a started program's window: the busy cursor from the start
// until the program's main window is up (marked on the bus: its caption may
// come first), until the program ended, or until the time allowed has
// passed on the wait's clock.
#include "shared/forms/windowwait.h"
#include "shared/messagebus.h"
#include "support/manualclock.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>

#include <csignal>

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
        // Its name alone is no window on the screen.
        QTest::qWait(200);
        QVERIFY(wait.waiting());
        QVERIFY(program.markWindowUp());
        QVERIFY(waitUntil([&] { return ended.size() == 1; }));
        QCOMPARE(ended.at(0).at(0).toString(), QStringLiteral("sheet program"));
        QCOMPARE(ended.at(0).at(1).toBool(), true);
        QVERIFY(!wait.waiting());
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // A program that ends before its window is up ends the wait at once,
    // unseen, also when its name was on the bus already; one whose end
    // came before it could be looked at (it had no start to read) too.
    void endsWhenTheProgramEndsBeforeItsWindow()
    {
        korvan::test::TestInstall install;
        korvan::ManualClock clock;
        WindowWait wait(clock);
        QSignalSpy ended(&wait, &WindowWait::ended);
        qint64 pid = 0;
        QVERIFY(QProcess::startDetached(QStringLiteral("sleep"), {QStringLiteral("60")}, QString(), &pid));
        const korvan::ProcessId process = korvan::ProcessId::of(pid);
        QVERIFY(process.alive());
        korvan::MessageBus program;   // its name, as the IDE's is there early
        QVERIFY(program.registerCaption(QStringLiteral("ide")));
        wait.start(QStringLiteral("ide"), process);
        QTest::qWait(200);
        QVERIFY(wait.waiting());
        QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
        QVERIFY(waitUntil([&] { return ended.size() == 1; }));
        QCOMPARE(ended.at(0).at(1).toBool(), false);

        wait.start(QStringLiteral("ide"), korvan::ProcessId::ended(pid));
        QVERIFY(waitUntil([&] { return ended.size() == 2; }));
        QCOMPARE(ended.at(1).at(1).toBool(), false);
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
