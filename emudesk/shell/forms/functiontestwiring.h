#pragma once
// The Function Test window's side of the program: the ICE link and tick it
// reads through, the prompter, and the LCD run controls it holds off while
// it owns the port.
namespace emudesk {

class Emudesk;

// Call once, after the run control and the LCD reader exist.
void wireFunctionTest(Emudesk& desk);

} // namespace emudesk
