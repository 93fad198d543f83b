#pragma once
// What the shell's logic works on: the programmer's state, the windows it
// asks for things, and the views of the controls it sets.
#include "rigdesk/state/rigdeskstate.h"
#include "rigdesk/state/shellviews.h"

namespace rigdesk {

struct ShellContext {
    ShellContext(RigdeskState& s, RigdeskWindows& w) : state(s), windows(w) { s.windows = &w; }
    ShellContext(const ShellContext&) = delete;
    ShellContext& operator=(const ShellContext&) = delete;

    RigdeskState& state;
    RigdeskWindows& windows;
    MainMenuView menu;
    SelectWindowView select;
};

} // namespace rigdesk
