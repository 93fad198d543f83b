/*
 * Starts companion programs, asks running ones to come forward, and reports each failure in a
 * warning box. The launcher state in RigdeskState knows programs by caption, and the message bus
 * uses the same caption to raise a window. A caller checks for a running process first, then calls
 * either bringForward or startProgram; tellEndedUnseen serves the wait that follows a start.
 */
#include "rigdesk/shell/programstarts.h"

#include "shared/messagebus.h"
#include "shared/prompter.h"

namespace rigdesk {

using korvan::Prompter;

namespace {
const QString kNoAnswerCaption = QStringLiteral("program does not answer");
const QString kStartFailedCaption = QStringLiteral("program start failed");
const QString kEndedCaption = QStringLiteral("program ended");
} // namespace

// True means only that the launch succeeded; the window may still be to come.
bool startProgram(RigdeskState& state, const QString& caption, const QString& windowsPath)
{
    QString error;
    if (state.programs.start(caption, windowsPath, &error))
        return true;
    tellNotStarted(state, error);
    return false;
}

void tellNotStarted(RigdeskState& state, const QString& error)
{
    state.prompter.messageBox(Prompter::Warning, kStartFailedCaption, error + QStringLiteral("\n please confirm.\n"),
        Prompter::Ok);
}

void tellEndedUnseen(RigdeskState& state, const QString& caption)
{
    const korvan::ProcessId process = state.programs.started(caption);
    // Silent when no process is recorded under the caption, or when it still runs and may yet show
    // its window.
    if (process.isNull() || state.programs.running(caption))
        return;
    const QString program = caption == korvan::MessageBus::ideCaption() ? QStringLiteral("The ICE window") : caption;
    state.prompter.messageBox(Prompter::Warning, kEndedCaption,
        program
            + QStringLiteral(" (process %1) ended before its window came up, so it is not open.\n A box of its own"
                             " said why where it could; the command starts it again.\n")
                  .arg(process.pid),
        Prompter::Ok);
}

// The pid serves only the message text; the caller must already have found the process running.
bool bringForward(RigdeskState& state, const QString& caption, const QString& program, qint64 pid)
{
    if (korvan::MessageBus::raise(caption))
        return true;
    state.prompter.messageBox(Prompter::Warning, kNoAnswerCaption,
        program
            + QStringLiteral(" (process %1) runs on this installation folder but does not answer, so it cannot come"
                             " to the front: it is busy, still starting, or stopped.\n Wait for it, or end that"
                             " process; a second copy is not started while it runs.\n")
                  .arg(pid),
        Prompter::Ok);
    return false;
}

} // namespace rigdesk
