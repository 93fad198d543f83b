// The programmer's windows and the keyboard on a real X display (its own
// Xvfb), without a window manager and, run again with KORVAN_TEST_WM=openbox,
// with one: the X server, asked as a user's keyboard is, says which window
// has the keyboard and where each window lies, and the keys go through it.
// - Every window a command of the bar opens has the keyboard at once; Esc
//   at the keyboard closes it and the keyboard is back in the programmer.
// - Command > "Window Style", twice, with the IDE that ICE started below
//   the bar and a window of the programmer's own open below it: the
//   keyboard stays on the bar, and no window of either lies under the bar
//   as it is framed anew (with a window manager, its title bar makes it
//   taller).
// - A program that had the keyboard killed, its window gone before its end
//   is seen: the bar takes the keyboard.
// - A second programmer started on the same folder is refused in a box:
//   the box has the keyboard, Esc ends that start, and the keyboard comes
//   back to the bar (asked of it on the bus by the program that ends).
#include "../shelltestsupport.h"
#include "rigdesk/shell/forms/rigdeskapp.h"
#include "rigdesk/shell/forms/tpicselecttop.h"
#include "rigdesk/shell/forms/tpkvice.h"

#include "shared/forms/mainbars.h"
#include "shared/launcher.h"
#include "shared/messagebus.h"
#include "support/scriptedprompter.h"
#include "support/testinstall.h"
#include "support/testmain.h"
#include "support/windowwalk.h"
#include "support/xdisplay.h"

#include <QAction>
#include <QProcess>
#include <QScopeGuard>
#include <QtTest>

#include <csignal>

using namespace rigdesk;
using korvan::test::keyboardReaches;
using korvan::test::windowSystemDoes;
using korvan::test::xUser;
using korvan::test::xWindowOf;

namespace {

QString name(const QWidget* w)
{
    return w ? w->objectName() : QStringLiteral("no window of the programmer");
}

// The bar just shown has the keyboard as the server and the programmer both
// see it, before another program is let take it: a programmer that has not
// yet handled its window's mapping still asks the window manager to
// activate it then, and takes the keyboard back from the other program.
bool barHasKeyboard(QWidget* bar)
{
    return keyboardReaches([bar](QWidget* k) { return k == bar && bar->isActiveWindow(); }) == bar;
}

QString text(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The windows on the screen of the processes given (this one's and the
// IDE's) that lie under the bar, as the server places them; one line each.
QStringList underTheBar(quint32 bar, const QList<qint64>& processes)
{
    QStringList out;
    const QRect barFrame = xUser().frameOf(bar);
    for (const qint64 pid : processes)
        for (const quint32 w : xUser().windowsOf(pid))
            if (w != bar && xUser().frameOf(w).intersects(barFrame))
                out << QStringLiteral("%1 at %2 under the bar at %3")
                           .arg(xUser().titleOf(w), text(xUser().frameOf(w)), text(barFrame));
    return out;
}

// The IDE that ICE started, once its window is up and has taken the
// keyboard as it came (0 when it did not come within the bound).
qint64 ideUp(RigdeskApp& app)
{
    const korvan::ProcessId ide = app.state.programs.started(korvan::MessageBus::ideCaption());
    if (ide.isNull()) {
        qInfo("ICE started no IDE");
        return 0;
    }
    if (!windowSystemDoes([&ide] {
            return korvan::MessageBus::windowUp(korvan::MessageBus::ideCaption(), ide)
                && xUser().processOf(xUser().focus()) == ide.pid;
        })) {
        // What of the two did not come.
        qInfo("the IDE's window %s; the keyboard in a window of process %lld (the IDE is %lld)",
            korvan::MessageBus::windowUp(korvan::MessageBus::ideCaption(), ide) ? "is up" : "did not come up",
            qint64(xUser().processOf(xUser().focus())), qint64(ide.pid));
        return 0;
    }
    return ide.pid;
}

// The programmer whose ICE starts the built IDE, on a folder of its own;
// the IDEs started there end with it.
struct WithIde {
    WithIde() : binBefore(qgetenv("KORVAN_BIN_DIR"))
    {
        qputenv("KORVAN_BIN_DIR", QFile::encodeName(bin));
    }
    ~WithIde()
    {
        rigtest::endProcesses(rigtest::programProcesses(bin + QStringLiteral("/emudesk"), install.home()));
        qputenv("KORVAN_BIN_DIR", binBefore);
    }
    WithIde(const WithIde&) = delete;
    WithIde& operator=(const WithIde&) = delete;
    korvan::test::TestInstall install;
    const QString bin = korvan::test::programFolder();
    const QByteArray binBefore;
    korvan::ScriptedPrompter prompter;
    RigdeskApp app{prompter, korvan::Launcher::system()};
};

} // namespace

class X11KeysTest : public QObject {
    Q_OBJECT
private slots:
    void everyWindowOpensByItsKeyWithTheKeyboard()
    {
        korvan::test::TestInstall install;
        korvan::ScriptedPrompter prompter;
        RigdeskApp app(prompter, korvan::Launcher::system());
        RigdeskApp::showWindow(app.pkvice.get());
        QVERIFY(keyboardReaches([&app](QWidget* k) { return k == app.pkvice.get(); }));
        QList<QAction*> commands;
        for (const char* command : {"subselectic", "maindownload", "mainlcd", "romtooptandobj",
                 "subsupervisorforiceordownload", "subsettingdir", "subviewwatch", "subabout", "subreadme",
                 "subconnector", "objandopttorom"})
            commands.append(app.pkvice->item(QString::fromLatin1(command)));
        QVERIFY(korvan::test::allWhole(korvan::test::openedByCommands(commands, [&app] { return app.windows(); })));
    }

    void windowStyleKeepsTheKeyboardAndEveryWindowBelowTheBar()
    {
        WithIde w;
        RigdeskApp& app = w.app;
        QWidget* bar = app.pkvice.get();
        RigdeskApp::showWindow(bar);
        QVERIFY(keyboardReaches([bar](QWidget* k) { return k == bar; }));
        app.pkvice->item(QStringLiteral("mainice"))->trigger();
        // The IDE up below the bar, a window of the programmer's own opened
        // just below it, and the keyboard back on the bar.
        const qint64 ide = ideUp(app);
        QVERIFY(ide > 0);
        app.pkvice->item(QStringLiteral("subselectic"))->trigger();
        QVERIFY(keyboardReaches([&app](QWidget* k) { return k == app.picselecttop.get(); }));
        QWidget* select = app.picselecttop.get();
        QVERIFY(korvan::test::placedOnScreen(select));
        select->move(select->x(), bar->frameGeometry().bottom() + 1);
        QVERIFY(windowSystemDoes([select, bar] {
            return xUser().frameOf(xWindowOf(select)).top() == bar->frameGeometry().bottom() + 1;
        }));
        korvan::openWindow(bar);
        QVERIFY(keyboardReaches([bar](QWidget* k) { return k == bar; }));
        const QList<qint64> processes{qint64(::getpid()), ide};
        QStringList faults;
        const auto clearOfTheBar = [&](const QString& when) {
            QStringList under;
            (void)windowSystemDoes([&] { return (under = underTheBar(xWindowOf(bar), processes)).isEmpty(); }); // named below
            for (const QString& u : std::as_const(under))
                faults << when + QStringLiteral(": ") + u;
        };
        clearOfTheBar(QStringLiteral("before"));
        const QRect frameless = xUser().frameOf(xWindowOf(bar));
        for (const QString& style : {QStringLiteral("framed"), QStringLiteral("frameless")}) {
            app.pkvice->item(QStringLiteral("subwindow"))->trigger();
            if (style == QLatin1String("framed") && xUser().managed())
                QVERIFY(windowSystemDoes([&] { return xUser().frameOf(xWindowOf(bar)).height() > frameless.height(); }));
            QCOMPARE(name(keyboardReaches([bar](QWidget* k) { return k == bar; })), name(bar));
            clearOfTheBar(style);
        }
        QVERIFY(korvan::test::allWhole(faults));
    }

    // The IDE that ICE started has the keyboard and is killed: the keyboard
    // does not stay with no window, the bar takes it.
    void aKilledProgramLeavesTheKeyboardToTheBar()
    {
        WithIde w;
        RigdeskApp& app = w.app;
        QWidget* bar = app.pkvice.get();
        RigdeskApp::showWindow(bar);
        QVERIFY(keyboardReaches([bar](QWidget* k) { return k == bar; }));
        app.pkvice->item(QStringLiteral("mainice"))->trigger();
        const qint64 ide = ideUp(app);
        QVERIFY(ide > 0);
        QCOMPARE(::kill(pid_t(ide), SIGKILL), 0);
        QCOMPARE(name(keyboardReaches([bar](QWidget* k) { return k == bar; })), name(bar));
    }

    // Another program that has the keyboard is killed on a busy machine:
    // its window goes as its connection closes, a while before its process
    // is seen to have ended. The bar takes the keyboard once it has.
    void aProgramSeenEndedLateLeavesTheKeyboardToTheBar()
    {
        korvan::test::TestInstall install;
        korvan::ScriptedPrompter prompter;
        RigdeskApp app(prompter, korvan::Launcher::system());
        QWidget* bar = app.pkvice.get();
        RigdeskApp::showWindow(bar);
        QVERIFY(barHasKeyboard(bar));
        korvan::test::EndingProgram other(400);
        QVERIFY(other.ready());
        // The programmer has heard of it: the keyboard's leaving comes to
        // the programmer after the other's window was put on the screen.
        QVERIFY2(windowSystemDoes([&other, bar] {
            return xUser().processOf(xUser().focus()) == other.pid() && !bar->isActiveWindow();
        }),
            qPrintable(QStringLiteral("focus in window %1 of process %2 (the other is %3), the bar %4")
                           .arg(xUser().focus(), 0, 16)
                           .arg(xUser().processOf(xUser().focus()))
                           .arg(other.pid())
                           .arg(bar->isActiveWindow() ? QStringLiteral("active") : QStringLiteral("not active"))));
        other.end();
        QCOMPARE(name(keyboardReaches([bar](QWidget* k) { return k == bar; })), name(bar));
    }

    void aSecondStartRefusedHandsTheKeyboardBack()
    {
        korvan::test::TestInstall install;
        korvan::ScriptedPrompter prompter;
        RigdeskApp app(prompter, korvan::Launcher::system());
        QWidget* bar = app.pkvice.get();
        RigdeskApp::showWindow(bar);
        QVERIFY(barHasKeyboard(bar));
        QProcess second;
        second.start(korvan::test::programFolder() + QStringLiteral("/rigdesk"), {});
        QVERIFY(second.waitForStarted());
        const qint64 pid = second.processId();
        const auto end = qScopeGuard([&second] {
            second.kill();
            second.waitForFinished();
        });
        // Its box, over the bar it brought to the front, has the keyboard.
        QVERIFY(windowSystemDoes([pid] { return xUser().processOf(xUser().focus()) == pid; }));
        QVERIFY(xUser().press(korvan::test::keysym::Escape));
        QVERIFY(windowSystemDoes([&second] { return second.state() == QProcess::NotRunning; }));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(name(keyboardReaches([bar](QWidget* k) { return k == bar; })), name(bar));
    }
};

KORVAN_X11_TEST_MAIN(X11KeysTest)
#include "test_rigdesk_x11keys.moc"
