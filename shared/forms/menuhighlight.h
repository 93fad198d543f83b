#pragma once
// The item of a menu bar that the keyboard is on shows highlighted: after
// Alt (and while the arrow keys move along the bar) as under the mouse, so
// a user who works by keys sees where Enter will go. The platform's own
// style highlights a menu-bar item only while its menu is open.
namespace korvan {

// Installed once by each program's start-up, after the QApplication is made.
void installMenuHighlight();

} // namespace korvan
