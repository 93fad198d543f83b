#pragma once
// How the run control meets the IDE's state: the flags of runstate as the
// run-control workers see them, and the selected chip's keys an ICE action
// reads when it starts.
#include "emudesk/state/emudeskstate.h"

namespace emudesk {

// The runstate flags and mode bytes of the state.
RunFlags runFlags(EmudeskState& state);

// The selected chip's "confirmid", "lcdexe", "bodytype" and "fsrseries",
// read from the selection tree now (a key the chip lacks keeps the value
// start-up read; a value that is not a number gives chip type -1, LCD 0,
// body type 0). chiptype and lcdexevalue of the state take the values read,
// as every ICE action does when it starts.
ChipFacts readChipFacts(EmudeskState& state);

} // namespace emudesk
