#pragma once
// Fitting a sheet's texts to their cells: a release sheet shows every label
// whole, so a text too long for its cell is set smaller (and, where the cell
// has room for more lines, wrapped at word breaks) instead of being cut.
#include <QFont>
#include <QSize>
#include <QString>

namespace sheets {

struct FittedText {
    QFont font;
    bool wrapped = false;   // drawn with Qt::TextWordWrap
};

// Below this a printed sheet is no longer readable: no text is set smaller.
constexpr int kSmallestPixels = 6;

// The font's size in pixels, also when it was given in points.
int pixelSizeOf(const QFont& font);

// The largest size from base down to a small floor at which text fits in
// box: on one line, or wrapped when wrap is allowed and the box is tall
// enough. When nothing fits, the floor size (wrapped when allowed).
FittedText fitText(const QFont& base, const QString& text, const QSize& box, bool wrap = true);

} // namespace sheets
