/*
 * Starts the shared state with every transfer flag at stopped, and answers from the flags and the
 * selection.
 */
#include "rigdesk/state/rigdeskstate.h"

namespace rigdesk {

RigdeskState::RigdeskState(korvan::Prompter& p, korvan::Launcher& l) : prompter(p), launcher(l)
{
    for (auto& flag : threadstopflags)
        flag.store(1);
}

bool RigdeskState::anyTransferRunning() const
{
    for (const auto& flag : threadstopflags)
        if (flag.load() == 0)
            return true;
    return false;
}

void RigdeskState::requestStopAll()
{
    // Waits for no thread: a flag at 1 may belong to one still ending.
    for (auto& flag : threadstopflags)
        flag.store(1);
}

int RigdeskState::chipTypeValue() const
{
    bool ok = false;
    // " 45 " gives 45; "4A" or an empty text gives -1.
    const int value = chiptype.trimmed().toInt(&ok);
    return ok ? value : -1;
}

QString RigdeskState::selectedChipName() const
{
    return selectedchipnode ? selectedchipnode->text() : QString();
}

} // namespace rigdesk
