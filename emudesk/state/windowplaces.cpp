/*
 * Turns the lines or tree nodes of the two window-place files into places, judges whether a file
 * is fit to use, writes places back, and finds where an opening window leaves a set of buttons in
 * sight. Reading goes through decimalValue and then geometryOf, so a bad text yields an empty
 * optional. The judges apply the same limits but answer with a reason. ModuleWindowOpening alone
 * keeps state between calls, two flags driven by window reports.
 */
#include "emudesk/state/windowplaces.h"

#include <algorithm>

namespace emudesk {

namespace {
constexpr int kCoordinateLimit = 32767;

// Gives all four values or none: top 10, left 10, height 0, width 200 is refused for its height
// alone.
[[nodiscard]] std::optional<WindowGeometry> geometryOf(const QString& top, const QString& left, const QString& height,
    const QString& width)
{
    const auto t = decimalValue(top);
    const auto l = decimalValue(left);
    const auto h = decimalValue(height);
    const auto w = decimalValue(width);
    if (!t || !l || !h || !w)
        return std::nullopt;
    auto inRange = [](int v) { return v >= -kCoordinateLimit && v <= kCoordinateLimit; };
    if (!inRange(*t) || !inRange(*l) || *h < 1 || *w < 1 || *h > kCoordinateLimit || *w > kCoordinateLimit)
        return std::nullopt;
    return WindowGeometry{*t, *l, *h, *w};
}

// An index past either end reads as empty text, which decimalValue refuses, so a short list leads
// to an invalid place and not to an out-of-range access.
QString lineAt(const QStringList& lines, int i)
{
    return i >= 0 && i < lines.size() ? lines.at(i) : QString();
}

QString childText(const korvan::TreeNode* node, int i)
{
    const korvan::TreeNode* c = node ? node->child(i) : nullptr;
    return c ? c->text() : QString();
}
} // namespace

std::optional<int> decimalValue(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    int i = 0;
    if (t.at(0) == QLatin1Char('-') || t.at(0) == QLatin1Char('+'))
        i = 1;
    if (i == t.size())
        return std::nullopt;
    for (int k = i; k < t.size(); ++k)
        if (t.at(k) < QLatin1Char('0') || t.at(k) > QLatin1Char('9'))
            return std::nullopt;
    // Digits alone may still not fit an int: 2147483648 passes the loop and is refused here.
    bool ok = false;
    const int v = t.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return v;
}

WindowPlace mdiWindowPlace(const QStringList& lines, int mdiWindow)
{
    WindowPlace place;
    const int b = firstWinPosLine(mdiWindow);
    const auto code = decimalValue(lineAt(lines, b));
    if (!code)
        return place;
    // The code alone decides validity; a bad geometry text leaves geometry empty but the state
    // still applies.
    place.valid = true;
    place.code = *code;
    place.geometry = geometryOf(lineAt(lines, b + 1), lineAt(lines, b + 2), lineAt(lines, b + 3), lineAt(lines, b + 4));
    return place;
}

namespace {
// What is wrong with one value of a window's five, read from where (a line
// of the file, a node of a window); empty for a good one.
QString judgeValue(int k, const QString& text, const QString& where)
{
    const auto v = decimalValue(text);
    // Both strings go in with one arg call, so a %1 inside the file's own text is not taken for a
    // place marker.
    if (!v)
        return QStringLiteral("%1 (\"%2\") is not a number").arg(where, text);
    static const char* const names[5] = {"the state code", "the top", "the left", "the height", "the width"};
    // k is the position within the window's five values: 0 is the state code, 1 and 2 may be
    // negative, 3 and 4 must be at least 1.
    const int low = k == 0 ? StateMaximised : k <= 2 ? -kCoordinateLimit : 1;
    const int high = k == 0 ? StateMinimised : kCoordinateLimit;
    if (*v < low || *v > high)
        return QStringLiteral("%1, %2, is %3, out of its range %4 to %5")
            .arg(where, QLatin1String(names[k]))
            .arg(*v)
            .arg(low)
            .arg(high);
    return QString();
}
} // namespace

QString judgeMdiPlaces(const QStringList& lines)
{
    if (lines.size() != kWinPosLines)
        return QStringLiteral("it holds %1 line%2, a window-place file %3")
            .arg(lines.size())
            .arg(lines.size() == 1 ? QString() : QStringLiteral("s"))
            .arg(kWinPosLines);
    for (int i = 0; i < kWinPosLines; ++i)
        if (const QString why = judgeValue(i % 5, lines.at(i), QStringLiteral("line %1").arg(i + 1)); !why.isEmpty())
            return why;
    return QString();
}

QString judgeCWindowPlaces(const korvan::Tree& tree)
{
    const korvan::TreeNode* list = cWindowListNode(tree);
    if (!list)
        return QStringLiteral("it holds no list of the C windows (the fourth node)");
    for (int i = 0; i < std::min(list->childCount(), kCWindowCount); ++i) {
        if (!cWindowInUse(tree, i))
            continue;
        const korvan::TreeNode* window = list->child(i);
        if (window->childCount() < 6)
            return QStringLiteral("C window %1 holds %2 values, a kept window 6").arg(i + 1).arg(window->childCount());
        // Child 0 is the in-use flag, so value k sits in child k + 1 and is told, counted from 1,
        // as value k + 2: the height (k = 3) is value 5.
        for (int k = 0; k < 5; ++k)
            if (const QString why = judgeValue(k, childText(window, k + 1), QStringLiteral("C window %1, value %2").arg(i + 1).arg(k + 2));
                !why.isEmpty())
                return why;
    }
    return QString();
}

korvan::TreeNode* cWindowListNode(const korvan::Tree& tree)
{
    korvan::TreeNode* node = tree.first();
    // Three steps lead from the first node to the fourth; a shorter tree runs out and gives
    // nullptr.
    for (int i = 0; i < 3 && node; ++i)
        node = node->next();
    return node;
}

// The match is exact, so "True" counts as not in use, as does a missing list or window. A true
// result therefore lets callers use both nodes without another null check.
bool cWindowInUse(const korvan::Tree& tree, int i)
{
    const korvan::TreeNode* list = cWindowListNode(tree);
    const korvan::TreeNode* window = list ? list->child(i) : nullptr;
    return window && childText(window, 0) == QLatin1String("true");
}

WindowPlace cWindowPlace(const korvan::Tree& tree, int i)
{
    WindowPlace place;
    if (i < 0 || i >= kCWindowCount || !cWindowInUse(tree, i))
        return place;
    const korvan::TreeNode* window = cWindowListNode(tree)->child(i);
    const auto code = decimalValue(childText(window, 1));
    if (!code)
        return place;
    place.valid = true;
    place.code = *code;
    place.geometry = geometryOf(childText(window, 2), childText(window, 3), childText(window, 4), childText(window, 5));
    return place;
}

int windowStateCode(bool maximised, bool minimised)
{
    if (maximised)
        return StateMaximised;
    if (minimised)
        return StateMinimised;
    return StateNormal;
}

void storeMdiWindowPlace(QStringList& lines, int mdiWindow, int code, const WindowGeometry& current,
    const WindowGeometry& normal)
{
    // mdiWindow must be 0 to 4: with 25 lines ensured, the last window has b = 20 and ends at
    // index 24.
    while (lines.size() < kWinPosLines)
        lines.append(QString());
    const int b = firstWinPosLine(mdiWindow);
    auto write = [&lines, b](const WindowGeometry& g) {
        lines[b + 1] = QString::number(g.top);
        lines[b + 2] = QString::number(g.left);
        lines[b + 3] = QString::number(g.height);
        lines[b + 4] = QString::number(g.width);
    };
    if (code == StateNormal)
        write(current);
    else if (!geometryOf(lines.at(b + 1), lines.at(b + 2), lines.at(b + 3), lines.at(b + 4)))
        write(normal);
    lines[b] = QString::number(code);
}

bool storeCWindowPlace(korvan::Tree& tree, int i, int code, const WindowGeometry& geometry)
{
    if (i < 0 || i >= kCWindowCount || !cWindowInUse(tree, i))
        return false;
    korvan::TreeNode* window = cWindowListNode(tree)->child(i);
    const QString texts[5] = {QString::number(code), QString::number(geometry.top), QString::number(geometry.left),
        QString::number(geometry.height), QString::number(geometry.width)};
    // Nodes are filled in order, so added ones land in their right place: a window holding only
    // flag, code and top gets left, height and width appended.
    for (int k = 0; k < 5; ++k) {
        korvan::TreeNode* node = window->child(k + 1);
        if (node)
            node->setText(texts[k]);
        else
            window->addChild(texts[k]);
    }
    return true;
}

QRect placeClearOf(const QRect& window, const QRect& keep, const QRect& screen, int gap, int minHeight)
{
    if (!window.isValid() || !keep.isValid() || !window.intersects(keep))
        return window;
    QRect placed = window;
    // QRect's bottom is the last row inside it, hence the + 1: buttons with top 100 and height 30
    // end at 129, and with gap 4 the window starts at 134.
    placed.moveTop(keep.bottom() + 1 + gap);
    if (screen.isValid() && placed.bottom() > screen.bottom())
        placed.setBottom(screen.bottom());
    // A window already shorter than minHeight is measured against its own height, so it moves only
    // if the screen does not cut it.
    if (placed.height() < std::min(minHeight, window.height()))
        return window;
    return placed;
}

std::optional<QRect> ModuleWindowOpening::clearOf(const Report& r)
{
    // The place given no longer meets the buttons, so while they stay put the report that follows
    // the move yields nothing and the exchange ends.
    const QRect placed = placeClearOf(r.frame, r.keep, r.screen);
    if (placed == r.frame)
        return std::nullopt;
    return placed;
}

std::optional<QRect> ModuleWindowOpening::shown(const Report& r)
{
    m_opening = true;
    m_mapped = false;
    return clearOf(r);
}

std::optional<QRect> ModuleWindowOpening::moved(const Report& r)
{
    if (!m_opening)
        return std::nullopt;
    // On the screen with a frame apart from the window itself: the window
    // manager has framed and placed it, and its next moves are the user's.
    // (Reports before the window reached the screen may still carry the
    // frame of an earlier showing.)
    if (m_mapped && r.frame != r.client)
        m_opening = false;
    // The report that ends the opening still gets its place.
    return clearOf(r);
}

std::optional<QRect> ModuleWindowOpening::mapped(const Report& r)
{
    if (!m_opening)
        return std::nullopt;
    m_mapped = true;
    if (r.frame != r.client)
        m_opening = false;
    return clearOf(r);
}

std::optional<QRect> ModuleWindowOpening::buttonsMoved(const Report& r)
{
    // m_opening is not asked here, so moving buttons can push the window even after its opening.
    return clearOf(r);
}

} // namespace emudesk
