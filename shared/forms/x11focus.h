#pragma once
// The keyboard given to a window on an X display with the server's current
// time: an X server refuses a focus asked for with a time older than the
// last change of focus, and the time a program knows is that of the last
// input it saw. A program asked by another to take the keyboard (the
// other's last window closed, or it ended) has seen no input for a while;
// a window opened after a wait (a transfer's end, a box of a worker) comes
// long after the key that started it.
#include <functional>

class QWidget;

namespace korvan {

// Gives window the X input focus now (nothing on other platforms, or where
// the program was built without the X library). The window must be on the
// screen (exposed): a server refuses the focus to a window that is not.
void focusNowOnX11(QWidget* window);

// From now on, on an X display where no window manager runs: each time a
// window of another program goes because that program was killed (the
// server destroys its windows) and the keyboard falls to no window with it,
// lost() runs from the event loop. A program that ends by itself hands the
// keyboard on as it goes; a killed one cannot. Nothing elsewhere.
void followKeyboardOfKilledProgramsOnX11(std::function<void()> lost);

// Whether the keyboard fell to no window on an X display where no window
// manager runs: the server gives the keys to none, to the root window, or
// to the window under the pointer (over the root window, which no one
// has). That is where the server puts it when the window that had it goes
// off the screen; asked of the server, after the program's requests so far.
// False elsewhere.
[[nodiscard]] bool keyboardFellOnX11();

// Whether the program runs on an X display where a window manager runs,
// which hands the keyboard to the windows a program asks for: a program
// that also gave it directly would race the manager, which may still be
// handing it to the window asked for before.
[[nodiscard]] bool windowManagerOnX11();

} // namespace korvan
