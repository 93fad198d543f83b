#pragma once
#include <QStringList>
#include <Qt>

class QMdiArea;

namespace korvan {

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
