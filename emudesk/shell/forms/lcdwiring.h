#pragma once
// The ICE LCD window's side of the program: the LCD reader made on the
// program's run control and registered as its LCD read, the window bound to
// it, and the main window's "ICE  LCD" command.
namespace emudesk {

class Emudesk;

// Call once, after the run control exists.
void wireLcdWindow(Emudesk& desk);

} // namespace emudesk
