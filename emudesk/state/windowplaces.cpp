#include "emudesk/state/windowplaces.h"

#include <algorithm>

namespace emudesk {

namespace {
constexpr int kCoordinateLimit = 32767;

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
    place.valid = true;
    place.code = *code;
    place.geometry = geometryOf(lineAt(lines, b + 1), lineAt(lines, b + 2), lineAt(lines, b + 3), lineAt(lines, b + 4));
    return place;
}

korvan::TreeNode* cWindowListNode(const korvan::Tree& tree)
{
    korvan::TreeNode* node = tree.first();
    for (int i = 0; i < 3 && node; ++i)
        node = node->next();
    return node;
}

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
    placed.moveTop(keep.bottom() + 1 + gap);
    if (screen.isValid() && placed.bottom() > screen.bottom())
        placed.setBottom(screen.bottom());
    if (placed.height() < std::min(minHeight, window.height()))
        return window;
    return placed;
}

std::optional<QRect> ModuleWindowOpening::clearOf(const Report& r)
{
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
    return clearOf(r);
}

} // namespace emudesk
