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

// Every line of a text edit that does not wrap its lines (or every item of
// a list) that its viewport does not show whole without scrolling, one
// line each: "<path>: line \"text\"".
QStringList cutLines(QWidget* view);

// Every pair of shown controls below root, one of them showing a text,
// that lie over each other (the later one, drawn on top, hides part of the
// other): "<path> under <path>".
QStringList coveredTexts(QWidget* root);

} // namespace korvan
