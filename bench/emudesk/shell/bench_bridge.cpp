// emudesk's commands that fill long lists and texts, timed through the real
// windows with the accessibility bridge off and on (QT_LINUX_ACCESSIBILITY_
// ALWAYS_ON=1, as under a screen reader), against icesim, the simulated board
// as a separate process. A command is timed from its menu item to the moment
// its last window change is shown. The bridge is chosen when an application
// starts, so each setting runs in a child process of its own.
//
// Needs an X display with a D-Bus session and the accessibility bus (a
// desktop session; or Xvfb, dbus-launch and at-spi-bus-launcher), and for
// the listening stand-in of a screen reader python3 with pyatspi. Without
// them there is nothing to compare: when the listener does not come up or
// dies during the run, or the bridge did not start, no figure is printed.
//
//   bench_bridge               the table: each command, off, on, on/off
//   bench_bridge --child       one run with the environment as it is
#include "emudesk/icelink/objtransfer.h"
#include "emudesk/shell/forms/allwindows.h"

#include "shared/clock.h"
#include "support/scriptedprompter.h"
#include "support/testinstall.h"
#include "shared/forms/windowfit.h"
#include "shared/textfile.h"
#include "tools/boardsim/simcontrol.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>

using namespace emudesk;

namespace {

// Lets the program run until its workers have ended and every window change
// they posted is shown.
bool settle(Emudesk& desk, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (desk.state.runcontrol && desk.state.runcontrol->workers().running() == 0)
            break;
    }
    // The changes were posted before the workers ended: a mark posted now
    // comes after all of them.
    bool done = false;
    QTimer::singleShot(0, qApp, [&done] { done = true; });
    while (!done && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done;
}

struct Command {
    const char* name;
    int chipType;
    const char* mode;
    const char* window;
    const char* action;
};

const Command kCommands[] = {
    {"OBJ upload, 8-bit body (64 KB)", 1, "download", "pobjdownloadform", "menuobjupload"},
    {"OBJ upload, word-line body", 8, "download", "pobjdownloadform", "menuobjupload"},
    {"Read Memory", 8, "normal", "preadmemory", "subuploadmemorydata"},
    {"Read Debug data", 8, "normal", "preaddebug", "subuploaddebugdata"},
    {"Read Trace data", 8, "normal", "preaddebug", "subuploadtracedata"},
};

// The rows that time the program's end after each command.
const char* const kClosePrefix = "end of the program after ";

int child(const QString& demo, const QString& icesim)
{
    korvan::installWindowFitting();
    for (const Command& c : kCommands) {
        QTemporaryDir home;
        // The chip selected as the programmer selects it: in "icselectend.dat"
        // too, or the IDE takes the chip as deselected and closes.
        if (!home.isValid() || !korvan::test::copyFolder(demo, home.path())
            || !korvan::test::selectChipOfType(home.path(), c.chipType)
            || !korvan::copyFileOverwrite(home.filePath(QStringLiteral("icselect.dat")),
                home.filePath(QStringLiteral("icselectend.dat")))) {
            std::fprintf(stderr, "no installation for %s\n", c.name);
            return 1;
        }
        qputenv("KORVAN_ICE_HOME", home.path().toLocal8Bit());
        // The upload's first pass leaves its dump in the working folder.
        QDir::setCurrent(home.path());
        qputenv("KORVAN_BUS_DIR", (home.path() + QStringLiteral("/bus")).toLocal8Bit());
        const QString socket = home.path() + QStringLiteral("/icesim.sock");
        QProcess sim;
        sim.start(icesim, {QStringLiteral("--socket"), socket, QStringLiteral("--mode"), QLatin1String(c.mode),
                              QStringLiteral("--parent-pid"), QString::number(QCoreApplication::applicationPid())});
        if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000)
            || !sim.readAllStandardOutput().startsWith("icesim ready")) {
            std::fprintf(stderr, "icesim did not start\n");
            return 1;
        }
        qputenv("KORVAN_COM1", (QStringLiteral("sim:") + socket).toLocal8Bit());
        qputenv("KORVAN_COM2", (QStringLiteral("sim:") + socket).toLocal8Bit());

        korvan::ScriptedPrompter prompter;
        double seconds = -1;
        double closeSeconds = -1;
        {
            auto owned = std::make_unique<Emudesk>(prompter, korvan::Clock::system());
            Emudesk& desk = *owned;
            desk.pmainwin->show();
            settle(desk, 10000);
            QWidget* window = desk.form(QLatin1String(c.window));
            QAction* action = window ? window->findChild<QAction*>(QLatin1String(c.action)) : nullptr;
            if (!action) {
                std::fprintf(stderr, "%s: no command %s\n", c.name, c.action);
                return 1;
            }
            desk.frameOf(window)->show();
            settle(desk, 10000);
            // The bridge comes up once the application has reached the bus.
            std::printf("bridge\t%d\n", QAccessible::isActive() ? 1 : 0);
            prompter.clear();
            QElapsedTimer timer;
            timer.start();
            action->trigger();
            if (settle(desk, 600000))
                seconds = double(timer.elapsed()) / 1000.0;
            for (const auto& r : prompter.records)
                std::fprintf(stderr, "%s: box \"%s\" %s\n", c.name, qPrintable(r.caption), qPrintable(r.text));
            if (desk.state.runcontrol)
                desk.state.runcontrol->shutdown();
            // A reader reviewing the memory window asks for every cell of its
            // grid; the program's end then drops what the bridge keeps of them.
            desk.frameOf(desk.pmemory)->show();
            if (QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(desk.pmemory->memorygrid()))
                for (int k = 0; k < grid->childCount(); ++k)
                    grid->child(k);
            timer.restart();
            owned.reset();
            closeSeconds = double(timer.elapsed()) / 1000.0;
        }
        boardsim::SimControl(socket).command(QStringLiteral("quit"));
        sim.waitForFinished(5000);
        std::printf("%s\t%.3f\n", c.name, seconds);
        std::printf("%s%s\t%.3f\n", kClosePrefix, c.name, closeSeconds);
        std::fflush(stdout);
    }
    return 0;
}

// A stand-in for a screen reader while the bridge is on: it listens to the
// events a reader listens to and asks for what each one names, as a reader
// keeping its cache does (python3 with pyatspi).
const char* const kListener = R"(
import pyatspi
def seen(e):
    try:
        if e.type.startswith('object:children-changed') and e.any_data is not None:
            e.any_data.name
        else:
            e.source.name
    except Exception:
        pass
pyatspi.Registry.registerEventListener(seen, 'object:children-changed', 'object:property-change',
    'object:state-changed', 'object:text-changed', 'object:selection-changed', 'window')
print('listening', flush=True)
pyatspi.Registry.start()
)";

// The listener's own words when it is not there to listen.
void reportListener(QProcess& listener, const char* what)
{
    std::fprintf(stderr, "the screen-reader stand-in (python3 with pyatspi) %s: no figure with the bridge on\n", what);
    const QByteArray said = listener.readAllStandardError().trimmed();
    if (!said.isEmpty())
        std::fprintf(stderr, "%s\n", said.constData());
}

// The times of one child run; empty when there is nothing to report: the
// child failed or, with the bridge on, the listener never listened or did
// not outlive the run.
QMap<QString, double> runChild(bool bridge)
{
    QProcess listener;
    if (bridge) {
        listener.start(QStringLiteral("python3"), {QStringLiteral("-c"), QLatin1String(kListener)});
        // It says so once its listeners are registered with the bus.
        bool listening = listener.waitForStarted(5000);
        while (listening && !listener.canReadLine())
            listening = listener.waitForReadyRead(10000);
        if (!listening || !listener.readLine().startsWith("listening")) {
            listener.waitForFinished(1000);
            reportListener(listener, "did not start listening");
            listener.kill();
            listener.waitForFinished(5000);
            return {};
        }
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"));
    env.remove(QStringLiteral("QT_ACCESSIBILITY"));
    if (bridge) {
        env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        env.insert(QStringLiteral("QT_ACCESSIBILITY"), QStringLiteral("1"));
    }
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child")});
    p.waitForFinished(-1);
    if (bridge) {
        // QProcess learns of the end only when asked.
        const bool alive = !listener.waitForFinished(0) && listener.state() == QProcess::Running;
        if (!alive) {
            reportListener(listener, "died during the run");
            return {};
        }
        listener.kill();
        listener.waitForFinished(5000);
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "the run with the bridge %s failed\n", bridge ? "on" : "off");
        return {};
    }
    QMap<QString, double> times;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split('\t');
        if (parts.size() == 2)
            times.insert(QString::fromUtf8(parts[0]), parts[1].toDouble());
    }
    return times;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && QByteArray(argv[1]) == "--child") {
        QApplication app(argc, argv);
        return child(QStringLiteral(KORVAN_BENCH_DEMO_DIR), QCoreApplication::applicationDirPath() + "/icesim");
    }
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        std::fprintf(stderr, "no DISPLAY: run inside a desktop or an Xvfb session with an accessibility bus\n");
    const QMap<QString, double> off = runChild(false);
    if (off.isEmpty())
        return 1;
    if (off.value(QStringLiteral("bridge"), 1) != 0) {
        std::fprintf(stderr, "the bridge was on in the run without it: no figure\n");
        return 1;
    }
    const QMap<QString, double> on = runChild(true);
    if (on.isEmpty())
        return 1;
    if (on.value(QStringLiteral("bridge")) != 1) {
        std::fprintf(stderr, "the bridge did not start (no accessibility bus?): no figure with the bridge on\n");
        return 1;
    }
    // A command that did not finish in time has no figure in its row.
    const auto seconds = [](double t) { return t >= 0 ? QByteArray::number(t, 'f', 3) + 's' : QByteArray("-"); };
    bool all = true;
    std::printf("%-48s %10s %10s %8s\n", "command", "bridge off", "bridge on", "on/off");
    for (const Command& c : kCommands) {
        const double a = off.value(QLatin1String(c.name), -1);
        const double b = on.value(QLatin1String(c.name), -1);
        all = all && a >= 0 && b >= 0;
        std::printf("%-48s %10s %10s %8s\n", c.name, seconds(a).constData(), seconds(b).constData(),
                    a > 0 && b >= 0 ? QByteArray::number(b / a, 'f', 2).constData() : "-");
    }
    for (const Command& c : kCommands) {
        const QString name = QLatin1String(kClosePrefix) + QLatin1String(c.name);
        const double a = off.value(name, -1);
        const double b = on.value(name, -1);
        all = all && a >= 0 && b >= 0;
        std::printf("%-48s %10s %10s\n", qPrintable(QStringLiteral("end after ") + QLatin1String(c.name)),
                    seconds(a).constData(), seconds(b).constData());
    }
    return all ? 0 : 1;
}
