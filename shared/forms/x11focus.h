#pragma once
// The keyboard given to a window at once on an X display, with the server's
// current time: a program that is asked by another to take the keyboard
// (the other's last window closed) has seen no input for a while, and an
// X server refuses a focus asked for with a time older than the last
// change of focus.
class QWidget;

namespace korvan {

// Gives window the X input focus now (nothing on other platforms, or where
// the program was built without the X library). The window must be shown.
void focusNowOnX11(QWidget* window);

} // namespace korvan
