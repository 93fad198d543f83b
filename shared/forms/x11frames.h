#pragma once
// The frames a window manager puts around a program's windows on an X
// display. The platform learns a window's frame when the window is
// configured; a manager that frames a window without moving it (it puts the
// frame around the place the program asked for) leaves the platform
// counting no frame, and the program would place the window as if it had
// none: its title bar over the bars above it.
#include <functional>

#include <QRect>

#include <optional>

class QWindow;

namespace korvan {

// From now on, each time the window manager announces a new frame around
// one of the program's top-level windows (the frame's extents on the
// window), the platform is made to read the frame again (the window's own
// frame margins then tell it), and, on each place the manager reports,
// changed(window) runs from the event loop: a widget window takes its frame
// from the window there. Nothing off X, or
// where the program was built without the X library.
void followFramesOnX11(std::function<void(QWindow*)> changed);

// The window's frame and place read again from the window manager (a place
// the platform took from the program's own ask may be stale); changed()
// runs as the answer comes. Nothing before followFramesOnX11 or off X.
void readFrameAgainOnX11(QWindow* window);

// The window's frame as the X server holds it now (the window manager's
// frame around it, else the window); none off X.
[[nodiscard]] std::optional<QRect> frameOnX11(QWindow* window);

} // namespace korvan
