#pragma once
// The windows a program makes once and reaches through pointers for its
// whole run. Closing such a window (its close box, Alt+F4 or the window
// manager's close, an MDI sub-window's close) only hides it: the command
// that showed it brings it back where it was, with its content. A window
// that deleted itself on its close would leave every pointer to it
// dangling, and the program's next use of it would take the program down.
// Each program's window maker puts every window it makes through these.
class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace korvan {

// A window the program keeps: its close hides it, never deletes it.
void keepOnClose(QWidget* window);

// Puts a form the program keeps into the MDI area, in a sub-window of its
// own that is as kept as the form: closing the sub-window hides it and the
// form, and showing the sub-window again, by whichever command, shows the
// form in it as it was. The sub-window is not shown here.
QMdiSubWindow* addKeptSubWindow(QMdiArea* area, QWidget* form);

// Two windows that a command opens together close together: when either is
// closed (or hidden), the other goes too. A minimised one stays.
void closeTogether(QWidget* first, QWidget* second);

// A kept sub-window its user closed: until it is shown again it keeps its
// place among the windows beside it, which stay as they were laid out with
// it (a window hidden by the program itself takes no room).
[[nodiscard]] bool isClosedKeptWindow(const QWidget* window);

} // namespace korvan
