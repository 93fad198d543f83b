#include "rigdesk/shell/programstarts.h"

#include "shared/messagebus.h"
#include "shared/prompter.h"

namespace rigdesk {

using korvan::Prompter;

namespace {
const QString kNoAnswerCaption = QStringLiteral("program does not answer");
const QString kStartFailedCaption = QStringLiteral("program start failed");
} // namespace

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
