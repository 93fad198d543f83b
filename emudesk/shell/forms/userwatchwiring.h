#pragma once
// The User Watch window's side of the program: its reads of the program
// text and the target images, and the shell's hooks for its refresh after a
// stop, its continuous refresh and the stop of that refresh.
namespace emudesk {

class Emudesk;

// Call once, after the windows exist.
void wireUserWatch(Emudesk& desk);

} // namespace emudesk
