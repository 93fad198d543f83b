#pragma once
// The programs rigdesk starts or brings forward (the IDE, the sheet
// programs, the touch-pad tools): one way to start one and one way to bring
// a running one to the front, so ICE, View Confirm and STEP 1 behave alike.
#include "rigdesk/state/rigdeskstate.h"

#include <QString>

namespace rigdesk {

// Starts windowsPath as the program of caption (its window's name on the
// bus); a start that fails is told in a "program start failed" box with the
// launcher's reason.
[[nodiscard]] bool startProgram(RigdeskState& state, const QString& caption, const QString& windowsPath);
// The "program start failed" box with the reason.
void tellNotStarted(RigdeskState& state, const QString& error);
// The wait for the window of the program started as caption ended without
// the window (WindowWait): a program that has ended meanwhile is told, so
// the command that started it does not end without a word. One that still
// runs is still starting, and counts as running.
void tellEndedUnseen(RigdeskState& state, const QString& caption);
// Asks the running program of caption (process pid) to come to the front;
// when it does not answer the user is told so, naming it as program. True
// when it came.
[[nodiscard]] bool bringForward(RigdeskState& state, const QString& caption, const QString& program, qint64 pid);

} // namespace rigdesk
