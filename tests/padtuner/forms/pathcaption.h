#pragma once
// What a caption of the touch-pad tool that names a file shows: the path
// whole, or cut in its middle where the screen has no room for it (a long
// installation or test folder), the whole path its tip.
#include <QString>
#include <QWidget>

namespace padtuner::test {

[[nodiscard]] inline bool namesPath(const QWidget* control, const QString& shown, const QString& path)
{
    if (!control || control->toolTip() != path)
        return false;
    if (shown == path)
        return true;
    const int cut = shown.indexOf(QChar(0x2026));
    return cut > 0 && path.startsWith(shown.left(cut)) && path.endsWith(shown.mid(cut + 1));
}

} // namespace padtuner::test
