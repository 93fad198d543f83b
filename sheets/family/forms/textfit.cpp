/*
 * Finds a font size by trial: it steps down from the base size one pixel at a time and keeps the
 * first size whose measured text fits, trying one line before wrapped lines at each size.
 */
#include "sheets/family/forms/textfit.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QRect>

#include <climits>

namespace sheets {

int pixelSizeOf(const QFont& font)
{
    // pixelSize() is -1 for a font set in points, so the resolved font is asked instead.
    return font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
}

FittedText fitText(const QFont& base, const QString& text, const QSize& box, bool wrap)
{
    FittedText fitted{base, false};
    const int start = pixelSizeOf(base);
    if (text.isEmpty() || box.width() <= 0)
        return fitted;
    for (int px = start; px >= kSmallestPixels; --px) {
        QFont f = base;
        f.setPixelSize(px);
        const QFontMetrics fm(f);
        // One line is taken at any height: the cells are laid out for one.
        if (fm.horizontalAdvance(text) <= box.width()) {
            fitted.font = f;
            fitted.wrapped = false;
            return fitted;
        }
        if (wrap) {
            // The unbounded height lets r report the height the wrapped text needs; its width
            // still exceeds the box when a single word is too long to break.
            const QRect r = fm.boundingRect(QRect(0, 0, box.width(), INT_MAX), Qt::TextWordWrap, text);
            if (r.width() <= box.width() && r.height() <= box.height()) {
                fitted.font = f;
                fitted.wrapped = true;
                return fitted;
            }
        }
    }
    // A base size already below the floor skips the loop and is raised to it here.
    fitted.font.setPixelSize(kSmallestPixels);
    fitted.wrapped = wrap;
    return fitted;
}

} // namespace sheets
