#pragma once
// A program's start-up check of its hooks, seen from outside: the test
// program runs itself again with KORVAN_HOOK_PROBE naming one hook; that run
// builds what the probe function builds, empties the hook and runs the
// check, which is to end the run with the hook's name. A test program that
// probes ends in
//     KORVAN_TEST_MAIN_WITH_HOOK_PROBE(probeFunction, FirstTest, ...)
// where probeFunction(hook) returns the exit code of a run the check let
// pass.
#include "support/testinstall.h"
#include "support/testmain.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QHash>
#include <QStringList>
#include <QtTest>

#include <cstdio>
#include <functional>

#include <sys/resource.h>

namespace korvan::test {

inline constexpr char kHookProbeVariable[] = "KORVAN_HOOK_PROBE";

struct HookProbeRun {
    bool finished = false;
    bool crashed = false; // ended by a signal (a fatal error aborts)
    int exitCode = -1;
    QStringList errorLines; // what the run wrote to stderr
};

// Runs this test program again with the hook named and waits for its end
// (bounded only against a hang).
inline HookProbeRun runHookProbe(const QString& hook)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kHookProbeVariable), hook);
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), {});
    HookProbeRun run;
    run.finished = p.waitForFinished(kHangBoundMs);
    if (!run.finished) {
        p.kill();
        p.waitForFinished(kHangBoundMs);
    }
    // Its abort removed none of its throw-away folders.
    removeDeadRunFolders();
    run.crashed = p.exitStatus() == QProcess::CrashExit;
    run.exitCode = p.exitCode();
    run.errorLines = QString::fromLocal8Bit(p.readAllStandardError()).split(QLatin1Char('\n'));
    return run;
}

// The name a probe is given to empty no hook: the run's check is to pass.
inline const QString kNoHook = QStringLiteral("none");

// The probe's run on an app object its program entry would build: the hook
// named emptied by its entry of the table (none for kNoHook), then the app's
// check run again. Returns 0 when the check let the run pass.
template <typename App>
int emptyHookAndCheck(App& app, const QHash<QString, std::function<void(App&)>>& emptiers, const QString& hook)
{
    if (hook != kNoHook) {
        const std::function<void(App&)> empty = emptiers.value(hook);
        if (!empty) {
            std::fprintf(stderr, "no such hook in the test's table\n");
            return 2;
        }
        empty(app);
    }
    app.checkHooks();
    return 0;
}

// One test row per hook of the table.
template <typename App>
void addHookRows(const QHash<QString, std::function<void(App&)>>& emptiers)
{
    QTest::addColumn<QString>("hook");
    for (auto it = emptiers.cbegin(); it != emptiers.cend(); ++it)
        QTest::newRow(qPrintable(it.key())) << it.key();
}

// Empty when a probe run with the hook emptied stopped naming it on the
// owner's line of unset hooks, else what happened instead.
inline QString probeStopsNaming(const char* owner, const QString& hook)
{
    const HookProbeRun run = runHookProbe(hook);
    const QString line = QString::fromLatin1(owner) + QStringLiteral(": hooks left unset at start-up: ") + hook;
    if (run.finished && run.crashed && run.errorLines.contains(line))
        return QString();
    return QStringLiteral("expected a stop with \"%1\"; finished %2, crashed %3, exit code %4, stderr:\n%5")
        .arg(line)
        .arg(run.finished)
        .arg(run.crashed)
        .arg(run.exitCode)
        .arg(run.errorLines.join(QLatin1Char('\n')));
}

// Empty when a probe run that empties no hook passes its check.
inline QString probePasses()
{
    const HookProbeRun run = runHookProbe(kNoHook);
    if (run.finished && !run.crashed && run.exitCode == 0)
        return QString();
    return QStringLiteral("the check stopped a run with every hook set; exit code %1, stderr:\n%2")
        .arg(run.exitCode)
        .arg(run.errorLines.join(QLatin1Char('\n')));
}

} // namespace korvan::test

#define KORVAN_TEST_MAIN_WITH_HOOK_PROBE(probe, ...)                                            \
    int main(int argc, char** argv)                                                           \
    {                                                                                         \
        if (qEnvironmentVariableIsSet(korvan::test::kHookProbeVariable)) {                   \
            /* The abort the probe expects leaves no core file behind. */                    \
            const rlimit noCore{0, 0};                                                       \
            ::setrlimit(RLIMIT_CORE, &noCore);                                               \
            QApplication app(argc, argv);                                                    \
            return probe(qEnvironmentVariable(korvan::test::kHookProbeVariable));             \
        }                                                                                     \
        return korvan::test::runTests<__VA_ARGS__>(argc, argv);                              \
    }
