#pragma once
// The tests' check that a window shows its texts whole.
#include <QStringList>

class QWidget;

namespace korvan {

// Every text below root (root included) that does not fit its control, lies
// partly outside its parent or is cut at the side of a scrolling panel that
// the screen could show whole, one line each: "<path>: <what> \"text\"".
// Only what shows when root shows counts.
QStringList cutTexts(QWidget* root);

} // namespace korvan
