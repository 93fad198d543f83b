#pragma once
// What the read windows' commands need of the program: its run control, its
// prompter and the selected chip's facts. The program hands it to the
// windows once both exist; until then their commands do nothing.
#include "emudesk/icelink/runcontrol.h"

#include <functional>

namespace korvan {
class Prompter;
}

namespace emudesk {

struct IceBinding {
    RunControl* runcontrol = nullptr;
    korvan::Prompter* prompter = nullptr;
    // Called on the UI thread before each command: the selected chip's facts
    // now (the program also brings the link's port number up to date).
    std::function<ChipFacts()> prepare;

    [[nodiscard]] bool bound() const { return runcontrol && prompter; }
};

} // namespace emudesk
