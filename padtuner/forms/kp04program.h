#pragma once
#include "padtuner/profile.h"

namespace padtuner {

// The program entry of a kp04 build: the main window "Touch pad" first,
// then the watch window; the program ends when the main window closes. The
// command line is not read.
int runKp04Program(int argc, char** argv, const BuildProfile& profile);

} // namespace padtuner
