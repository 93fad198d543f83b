#pragma once
#include <functional>
// The windows are laid out in pixels that were chosen for a narrower font
// than this platform's. Here they are made readable: a label, button, radio
// button, check box, group box, combo box or grid heading whose text is cut
// grows, and the controls beside or below it move along (controls in one
// column or row grow together, so columns stay aligned; MDI child windows
// move like controls in a panel); a scrolling panel gets the width of its
// content as far as the screen allows; a window opens inside the available
// screen, and an MDI child window keeps its title bar inside its area,
// wherever it is put. Nothing ever shrinks, and controls that a layout places
// are only given the room their texts need.
#include <QRect>
#include <QSize>
#include <Qt>

class QListView;
class QWidget;

namespace korvan {

// Installed once by each program's start-up, after the QApplication is made:
// every window is fitted when it is first shown and kept inside the screen,
// a control that is shown later or whose text changes is fitted again, and
// an MDI child that is shown, moved or resized keeps its title bar inside
// its area (as far as its width allows).
void installWindowFitting();

// A window's first show and hide, given to windows that are only to be
// made ready: it is laid out (and fitted) at its size without reaching the
// screen, so nothing flashes and the keyboard stays with the window that
// has it. A window that is visible is left as it is. whileShown runs
// between the show and the hide (what a program does to a window it shows
// for a moment: a window system hands the keyboard to a window that
// reaches the screen, even for a moment, and keys then go to it hidden).
void showThenHideOffScreen(QWidget* window, const std::function<void()>& whileShown = {});

// Fits a window (or an MDI child frame) and everything in it.
void fitWindow(QWidget* window);

// Moves a top-level window, and shrinks it if it is larger, so that it lies
// inside the available geometry of its screen. Maximised, minimised and
// full-screen windows are left as they are.
void keepOnScreen(QWidget* window);

// Widens the window of a text edit that does not wrap its lines, or of a
// list, so that its longest line shows whole, as far as the screen allows.
// The window must be shown (its controls have their real widths).
void fitLongestLine(QWidget* edit);

// Gives a text edit that does not wrap its lines, or a list, at least the
// width that shows the line whole beside its vertical scroll bar: a pane of
// rows of one form (a memory dump, an object's word lines) then shows whole
// rows, and the window that holds it opens wide enough. Pass the widest row
// the pane can hold.
void fitWidthToLine(QWidget* view, const QString& line);

// From now on the window of the list widens, as far as the screen allows,
// whenever the list's longest line would be cut: when the window is shown
// and when its lines change while it is shown. For lists whose lines are
// read one by one (a module's source, file paths), not scrolled listings.
void keepLinesWhole(QListView* list);

// The size a window needs for its texts whole, fitting what is in it as it
// goes (invalid: no need of its own).
[[nodiscard]] QSize leastFittedSize(QWidget* window);

// Puts a window where a layout command placed it: the fitting takes the
// place as the program's own and moves it only when its texts come to need
// more room than it was given.
void placeAsLaidOut(QWidget* window, const QRect& r);

// Shows a window over the whole screen below the bars of the other main
// windows (the programmer's bar, ...): its frame there, now and once a
// window manager framed it; maximised where there are no such bars (bars
// told later, by a program that did not answer in time, make it normal and
// put it below them, unless the user made it normal or maximised since).
void fillRoomBelowBars(QWidget* window);

// The program's windows that lie under bars now (the bars of a main window
// that keeps its place, which moved: its window style changed, it moved,
// it came, or a program that did not answer in time told them late) go
// below them, made shorter where the screen's bottom would cut them (one
// that covers the room below the bars covers the room left). Only bars in
// the upper half of the screen count, as when a window opens. Main windows
// that keep their place, and maximised or minimised windows, stay (but for
// one maximised for want of bars: see fillRoomBelowBars). Run by itself
// whenever such bars move (mainbars.h).
void keepWindowsClearOfBars(const QRect& bars);

// The second window of a pair a command opens together (shown, in front of
// the other windows, the keyboard left to the first): it goes beside the
// first, to its right where the screen has room, else below it, else where
// it is, rather than over it.
void showBeside(QWidget* window, const QWidget* first);

// Whether a program's start-up installed the fitting.
[[nodiscard]] bool windowFittingInstalled();

} // namespace korvan
