#pragma once
// Live check rows: check rows whose value cell shows a tick or a cross
// picture for the stored value and toggles it on a click, instead of showing
// the text. The rules are here so that the form only paints and forwards
// clicks.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace sheets {

// The stored values of a live row.
inline const QString kLiveTrue = QStringLiteral("True");
inline const QString kLiveFalse = QStringLiteral("False");

// The tick is shown for "True" exactly; anything else (also "true" and the
// empty text) shows the cross.
[[nodiscard]] bool liveValueShowsTick(const QString& value);
// A click turns "True" into "False" and anything else into "True".
QString toggledLiveValue(const QString& value);
// Where the picture's top-left corner goes in a cell: centred by the
// picture's size, the halves truncated toward zero.
QPoint livePictureOrigin(const QRect& cell, const QSize& picture);

} // namespace sheets
