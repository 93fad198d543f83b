#pragma once
// Where a control shows its own text and what room that text needs, and
// what the screen gives a window: what the window fitting measures with, and
// the tests' check of cut texts with it.
#include <QRect>
#include <QSize>

class QAbstractButton;
class QComboBox;
class QGroupBox;
class QWidget;

namespace korvan::fit {

// What a window as wide as the screen leaves of it for its own frame.
inline constexpr int kScreenRoom = 40;

// A control that shows a text of its own, which must show whole wherever the
// program put it.
[[nodiscard]] bool showsText(const QWidget* w);
// The viewport of a scrolling view: what it holds is scrolled, not cut.
[[nodiscard]] bool isViewport(const QWidget* w);
// A button's text (with its icon) at the button's font.
QSize buttonText(const QAbstractButton* b);
// Where a push button, check box or radio button draws its text.
QRect buttonTextRect(const QAbstractButton* b);
// Whether the button shows its text (a tool button may show only its icon).
[[nodiscard]] bool showsButtonText(const QAbstractButton* b);
// Where a group box draws its caption.
QRect groupTitleRect(const QGroupBox* g);
// Where a combo box shows its value.
QRect comboField(const QComboBox* c);
// Where a control at rect shows its text: a label only the room its text
// takes (a label larger than its text may reach past its parent unseen), any
// other control all of it.
QRect textBox(const QWidget* w, const QRect& rect);
// The available geometry of the screen a widget is on.
QRect availableFor(const QWidget* w);

} // namespace korvan::fit
