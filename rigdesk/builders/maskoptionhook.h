#pragma once
// The mask-option build that every option choice, clock edit and OTP lock
// toggle runs: it regenerates the selected chip's mask option bytes from the
// trees in memory. The build itself lives with the mask-option generation;
// this is the one place the shell calls it.
#include "rigdesk/state/rigdeskstate.h"

namespace rigdesk {

void buildmaskoption(RigdeskState& state);

} // namespace rigdesk
