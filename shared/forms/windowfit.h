#pragma once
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
#include <QStringList>
#include <Qt>

class QListView;
class QMdiArea;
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
// has it. A window that is visible is left as it is.
void showThenHideOffScreen(QWidget* window);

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

// The Windows menu's layouts of an MDI area's child windows, for every
// program with such an area. They lay out the windows that are shown and not
// minimised (a window its user closed keeps its place for its return), each
// at least at the size the fitting gives it, and the fitting keeps them
// where they were put.
//
// Tile: side by side with no overlap, inside the area (above the icons of
// the minimised windows). Qt::Horizontal gives each window the whole width,
// one below another; Qt::Vertical the whole height, one beside another.
// Windows that do not fit in one line at their sizes go on in a further
// line beside it; where no number of lines holds them, they are cascaded.
void tileSubWindows(QMdiArea* mdi, Qt::Orientation orientation);

// Cascade: each window a title bar lower and to the right of the one below
// it in the stacking order (which stays as it was), so every title bar, its
// caption and its buttons stay in reach.
void cascadeSubWindows(QMdiArea* mdi);

// Arrange: the icons of the minimised windows in rows along the bottom.
void arrangeMinimisedSubWindows(QMdiArea* mdi);

// The shown child windows in their normal state whose title bar (caption
// and buttons) a window above them in the stacking order covers, one line
// each.
QStringList coveredTitleBars(QMdiArea* mdi);

// For places brought back from a file: when a window covers another's title
// bar, the windows are cascaded in their stacking order; otherwise (and
// where a window is maximised) they stay where they are.
void spreadPiledSubWindows(QMdiArea* mdi);

} // namespace korvan
