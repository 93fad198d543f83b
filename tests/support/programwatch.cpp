#include "support/programwatch.h"

#include "shared/forms/commanddoors.h"

#include "support/scriptedprompter.h"
#include "support/testinstall.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <atomic>

namespace korvan::test {

namespace {

std::atomic<int> g_faults{0};
QtMessageHandler g_testLog = nullptr;

// "<program>: ... <program> closes." is how a program tells that it closes
// itself (the IDE when rigdesk deselected its chip).
bool closesItself(const QString& message)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\w+): .* \\1 closes\\.$"));
    return pattern.match(message).hasMatch();
}

void watchMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const bool mainThread = qApp && QThread::currentThread() == qApp->thread();
    if (type != QtWarningMsg || !mainThread || !closesItself(message)) {
        if (g_testLog)
            g_testLog(type, context, message);
        return;
    }
    // The test log knows whether the test expects the warning
    // (QTest::ignoreMessage): told there to fail on it, it fails the test
    // only when it was not expected.
    const bool failedBefore = QTest::currentTestFailed();
    QTest::failOnWarning(qPrintable(message));
    if (g_testLog)
        g_testLog(type, context, message);
    if (!failedBefore && QTest::currentTestFailed())
        ++g_faults;
}

// What a modal widget is, for the failure's message.
QString describe(QWidget* w)
{
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
        QStringList buttons;
        for (QAbstractButton* b : box->buttons())
            buttons.append(b->text());
        return QStringLiteral("the box \"%1\": \"%2\" (%3)")
            .arg(box->windowTitle(), box->text(), buttons.join(QStringLiteral(", ")));
    }
    return QStringLiteral("the %1 \"%2\" (%3)")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->windowTitle(), w->objectName());
}

// Looks at the modal widget on top a few times a second (from inside its
// own event loop): one that stays the same for kHangBoundMs was shown to
// nobody who answers it.
class BoxWatch : public QObject {
public:
    BoxWatch()
    {
        m_timer.setInterval(100);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { look(); });
        m_timer.start();
    }

private:
    void look()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != m_box) {
            m_box = modal;
            m_since.start();
            return;
        }
        if (!modal || m_since.elapsed() < unansweredBoxMs())
            return;
        failRunningTest(QStringLiteral("nobody answered %1").arg(describe(modal)));
        m_box = nullptr;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    }

    QTimer m_timer;
    QPointer<QWidget> m_box;
    QElapsedTimer m_since;
};

} // namespace

int runWatched(QObject* test, int argc, char** argv)
{
    QTest::qInit(test, argc, argv);
    // The test log's handler is in place now; the watch goes over it (and
    // goes with it at qCleanup).
    g_testLog = qInstallMessageHandler(watchMessages);
    ScriptedPrompter::unexpectedBox = [](const QString& what) { failRunningTest(what); };
    // A command run while it is disabled (or while a check holds the
    // commands) fails the test whose step ran it.
    const commands::RefusedRunHook before = commands::setRefusedRunHook([](const commands::RefusedRun& run) {
        failRunningTest(refusedRunText(run));
    });
    int status = 0;
    {
        BoxWatch boxes;
        status = QTest::qRun();
    }
    ScriptedPrompter::unexpectedBox = {};
    commands::setRefusedRunHook(before);
    qInstallMessageHandler(g_testLog);
    g_testLog = nullptr;
    QTest::qCleanup();
    return status;
}

QString refusedRunText(const commands::RefusedRun& run)
{
    const QString name = run.command ? run.command->objectName() : QStringLiteral("(gone)");
    QString door;
    if (run.door)
        door = QStringLiteral(" (by its door ") + run.door->objectName() + QLatin1Char(')');
    return QStringLiteral("the command ") + name + QStringLiteral(" ran") + door
        + (run.held ? QStringLiteral(" while the commands were held: a check made it run")
                    : QStringLiteral(" while it was disabled: something ran it past its doors"));
}

void failRunningTest(const QString& what)
{
    ++g_faults;
    QTest::qFail(qPrintable(what), __FILE__, __LINE__);
}

int watchedFaults()
{
    return g_faults.load();
}

int unansweredBoxMs()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("KORVAN_UNANSWERED_BOX_MS", &ok);
    return ok && ms > 0 ? ms : kHangBoundMs;
}

PlantedRun runPlanted(const QString& function, int unansweredMs)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kPlantVariable), function);
    env.insert(QStringLiteral("KORVAN_UNANSWERED_BOX_MS"), QString::number(unansweredMs));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QCoreApplication::applicationFilePath(), {function});
    PlantedRun run;
    run.finished = p.waitForFinished(kHangBoundMs);
    if (!run.finished) {
        p.kill();
        p.waitForFinished(kHangBoundMs);
    }
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.output = QString::fromLocal8Bit(p.readAll());
    return run;
}

} // namespace korvan::test
