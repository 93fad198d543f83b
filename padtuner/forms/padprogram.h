#pragma once
#include "padtuner/profile.h"

namespace padtuner {

// The program entry of a touch-pad tool build: the main window "Touch pad"
// first, then the watch window; the program ends when the main window
// closes. The command line is not read.
int runPadProgram(int argc, char** argv, const BuildProfile& profile);

} // namespace padtuner
