/*
 * Runs one outside program through QProcess. start() waits for the launch and reports a failure,
 * finished() tells whether the run is over, and stop() kills what still runs, also on destruction.
 * m_started separates a launched program from one that never came up.
 */
#include "emudesk/asm4/asmprocess.h"

#include <QProcess>

namespace emudesk::asm4 {

QtAsmProcess::QtAsmProcess() : m_process(std::make_unique<QProcess>()) {}

QtAsmProcess::~QtAsmProcess()
{
    stop();
}

bool QtAsmProcess::start(const QString& program, const QStringList& arguments, const QString& folder, QString* error)
{
    m_process->setProgram(program);
    m_process->setArguments(arguments);
    m_process->setWorkingDirectory(folder);
    m_process->setStandardOutputFile(QProcess::nullDevice());
    m_process->setStandardErrorFile(QProcess::nullDevice());
    m_process->start();
    // Bounded: a program that exists starts in milliseconds.
    if (!m_process->waitForStarted(5000)) {
        if (error)
            *error = program + QStringLiteral(": ") + m_process->errorString();
        m_process->kill();
        m_process->waitForFinished(1000);
        return false;
    }
    m_started = true;
    return true;
}

bool QtAsmProcess::finished()
{
    if (!m_started || m_process->state() == QProcess::NotRunning)
        return true;
    // A zero wait lets QProcess take notice of the program's end without blocking, even when no
    // event loop runs.
    m_process->waitForFinished(0);
    return m_process->state() == QProcess::NotRunning;
}

void QtAsmProcess::stop()
{
    if (m_started && m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(1000);
    }
}

} // namespace emudesk::asm4
