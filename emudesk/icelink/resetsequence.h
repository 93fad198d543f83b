#pragma once
// Reset: the handler's steps on the UI thread, the reset thread
// (`uiceresetthread`) that sends the reset frame and reads the target's
// state back, and `buttonthread`, which gives the Reset command back. A
// Reset the ICE answered sets resetdone, the gate of Go, Trace Go, Step and
// View Focus.
#include "emudesk/icelink/readbacksequence.h"

#include <functional>

namespace emudesk {

// What a Reset works with, taken on the UI thread when it is clicked.
struct ResetRequest {
    ChipFacts chip;
    int traceoption = 0;          // Configure's "Trace Options" item: the reset op
    bool cmode = false;           // the program window shows its C buttons
    bool cmodulesloaded = false;  // C mode with loaded C module windows
    // The board's breakpoint slots (one bit a slot) that a good reset
    // empties with the frames of "BP clear on screen and HW ICE" before the
    // target can run: those whose content the IDE does not know
    // (Breakpoints::slotstoclear). Their end is posted as
    // UiCall::BoardSlotsCleared (UiChange::value: the slots the board
    // answered); one that is not answered leaves the reset not done.
    int clearbreakslots = 0;
};

// `Tpmainwin::menuresetClick` (UI thread). firstreset: the first Reset
// since start-up (the LCD graph and error windows are shown and hidden
// once). startthread starts the reset thread. False when the handler stops
// early (assembleok not 1).
[[nodiscard]] bool resethandler(IceContext& ctx, const ResetRequest& request, bool firstreset,
    const std::function<void()>& startthread);

// The reset thread. startbuttonthread starts `buttonthread`; shutdown asks
// the sequence to end early (the program closing).
void resetthread(IceContext& ctx, const ResetRequest& request, const std::function<void()>& startbuttonthread,
    const korvan::link::StopFlag& shutdown = {});

// `buttonthread`: 100 ms, then "Reset" enabled; then it waits until the
// reset thread has finished (resetfinished).
void resetbuttonthread(IceContext& ctx, const std::function<bool()>& resetfinished, const korvan::link::StopFlag& shutdown = {});

} // namespace emudesk
