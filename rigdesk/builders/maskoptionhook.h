#pragma once
// The mask-option build that every option choice, clock edit and OTP lock
// toggle runs: it regenerates the selected chip's mask option bytes from the
// trees in memory. The build itself lives with the mask-option generation;
// this is the one place the shell calls it.
#include "rigdesk/state/rigdeskstate.h"

namespace rigdesk {

void buildmaskoption(RigdeskState& state);

// An option change (an option click, an option list put to the system)
// saved as one change: the option tree and the mask-option file it gives,
// both or neither, a failure told once. False when neither was saved: the
// caller puts the options in memory back as they were. (Without a
// mask-option file to build, the option tree is saved alone.)
[[nodiscard]] bool saveOptionChange(RigdeskState& state);

// At the programmer's start: the selected chip's mask-option file as its
// options and keys give it. A file that says otherwise (an option change cut
// short between the two files by a kill) is built anew from the option tree
// and the user told once, in a box naming both files.
void mendMaskOption(RigdeskState& state);
inline const QString kMaskPairCaption = QStringLiteral("mask option");

} // namespace rigdesk
