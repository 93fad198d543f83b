/*
 * Compares, flips and centres without keeping any state.
 */
#include "sheets/family/livechecks.h"

namespace sheets {

bool liveValueShowsTick(const QString& value)
{
    return value == kLiveTrue;
}

QString toggledLiveValue(const QString& value)
{
    return value == kLiveTrue ? kLiveFalse : kLiveTrue;
}

QPoint livePictureOrigin(const QRect& cell, const QSize& picture)
{
    // A 73 by 25 cell with a 16 by 16 picture gives offsets 28 and 4.
    const int dx = (cell.width() - picture.width()) / 2;
    const int dy = (cell.height() - picture.height()) / 2;
    return QPoint(cell.left() + dx, cell.top() + dy);
}

} // namespace sheets
