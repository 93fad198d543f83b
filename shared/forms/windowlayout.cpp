#include "shared/forms/windowlayout.h"

#include "shared/forms/windowfit.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <optional>

namespace korvan {

namespace {

// The child windows a layout command lays out: shown and not minimised (a
// window its user closed keeps its place for its return, and the icons of
// minimised windows keep their row along the bottom), in the order asked.
QList<QMdiSubWindow*> laidOut(QMdiArea* mdi, QMdiArea::WindowOrder order)
{
    QList<QMdiSubWindow*> out;
    for (QMdiSubWindow* sub : mdi->subWindowList(order))
        if (!sub->isHidden() && !sub->isMinimized())
            out.append(sub);
    return out;
}

// The area's room for laid-out windows: above the icons of the minimised
// ones.
QRect layoutRoom(QMdiArea* mdi)
{
    QRect room = mdi->viewport()->rect();
    int icons = 0;
    for (QMdiSubWindow* sub : mdi->subWindowList())
        if (!sub->isHidden() && sub->isMinimized())
            icons = std::max(icons, sub->height());
    if (icons > 0 && icons < room.height())
        room.setBottom(room.bottom() - icons);
    return room;
}

// The least size a child window takes: what its texts, its layout and its
// own minimum ask for. The fitting grows a window laid out smaller back to
// it, over its neighbours.
QSize leastSize(QMdiSubWindow* sub)
{
    QSize least = sub->minimumSizeHint().expandedTo(sub->minimumSize());
    const QSize need = leastFittedSize(sub);
    if (need.isValid())
        least = least.expandedTo(need);
    return least.expandedTo(QSize(1, 1));
}

// The strip at the top of a child window that holds its caption and its
// buttons (the frame above it included).
int titleStrip(const QMdiSubWindow* sub)
{
    if (const QWidget* form = sub->widget(); form && form->y() > 0)
        return form->y();
    QStyleOptionTitleBar option;
    option.initFrom(sub);
    return std::max(1, sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, sub));
}

// A window a layout command placed stands where it was put: the fitting
// takes the place as the program's own and moves it only when its texts
// come to need more room than it was given.
void placeLaidOut(QMdiSubWindow* sub, const QRect& r)
{
    if (sub->isMaximized())
        sub->showNormal();
    placeAsLaidOut(sub, r);
}

// Shares length among parts that each take at least their need, as evenly
// as the needs allow; empty when the needs do not fit into length.
QList<int> share(int length, const QList<int>& needs)
{
    qint64 total = 0;
    for (int n : needs)
        total += n;
    if (needs.isEmpty() || total > length)
        return {};
    QList<int> sizes(needs.size(), -1);
    int left = length;
    qsizetype open = needs.size();
    for (bool changed = true; changed && open > 0;) {
        changed = false;
        const int fair = int(left / open);
        for (qsizetype i = 0; i < needs.size(); ++i)
            if (sizes[i] < 0 && needs[i] > fair) {
                sizes[i] = needs[i];
                left -= needs[i];
                --open;
                changed = true;
            }
    }
    qsizetype k = 0;
    for (int& size : sizes)
        if (size < 0) {
            size = int(left / open) + (k < left % open ? 1 : 0);
            ++k;
        }
    return sizes;
}

// Tiles the windows in lines of the given orientation (Qt::Horizontal: each
// window across the whole width, one below another), in as few lines side
// by side as give every window at least its least size; nullopt when no
// number of lines does.
[[nodiscard]] std::optional<QList<QRect>> tiling(const QList<QSize>& least, const QRect& room, Qt::Orientation orientation)
{
    const bool across = orientation == Qt::Horizontal;
    auto along = [across](const QSize& s) { return across ? s.height() : s.width(); };
    auto beside = [across](const QSize& s) { return across ? s.width() : s.height(); };
    const qsizetype n = least.size();
    for (qsizetype lines = 1; lines <= n; ++lines) {
        // The first lines take one window more where they do not share
        // evenly.
        QList<QList<qsizetype>> groups;
        qsizetype next = 0;
        for (qsizetype g = 0; g < lines; ++g) {
            const qsizetype count = n / lines + (g < n % lines ? 1 : 0);
            QList<qsizetype> group;
            for (qsizetype c = 0; c < count; ++c)
                group.append(next++);
            groups.append(group);
        }
        QList<int> widths;
        for (const QList<qsizetype>& group : groups) {
            int widest = 0;
            for (qsizetype i : group)
                widest = std::max(widest, beside(least[i]));
            widths.append(widest);
        }
        const QList<int> lineSizes = share(beside(room.size()), widths);
        if (lineSizes.isEmpty())
            continue;
        QList<QRect> places(n);
        bool fits = true;
        int lineStart = across ? room.left() : room.top();
        for (qsizetype g = 0; g < groups.size() && fits; ++g) {
            QList<int> needs;
            for (qsizetype i : groups[g])
                needs.append(along(least[i]));
            const QList<int> sizes = share(along(room.size()), needs);
            fits = !sizes.isEmpty();
            int start = across ? room.top() : room.left();
            for (qsizetype k = 0; fits && k < groups[g].size(); ++k) {
                places[groups[g][k]] = across ? QRect(lineStart, start, lineSizes[g], sizes[k])
                                              : QRect(start, lineStart, sizes[k], lineSizes[g]);
                start += sizes[k];
            }
            lineStart += lineSizes[g];
        }
        if (fits)
            return places;
    }
    return std::nullopt;
}

// Cascades the windows in the order given, the last on top: each one a
// title strip lower and to the right of the one before it, so no window
// lies over another's title bar (the caption and its buttons stay in
// reach). Where the room is too low for all of them, the windows go on in
// a further column beside the first.
void cascade(const QList<QMdiSubWindow*>& windows, const QRect& room)
{
    if (windows.isEmpty())
        return;
    int step = 1;
    QList<QSize> least;
    for (QMdiSubWindow* sub : windows) {
        if (sub->isMaximized())
            sub->showNormal();
        step = std::max(step, titleStrip(sub));
        least.append(leastSize(sub));
    }
    const qsizetype n = windows.size();
    // A window keeps at least two title strips of itself in sight below
    // the last title bar of its column.
    const qsizetype rows = std::clamp<qsizetype>((room.height() - 2 * step) / step + 1, 1, n);
    const qsizetype columns = (n + rows - 1) / rows;
    const int columnWidth = room.width() / int(columns);
    for (qsizetype i = 0; i < n; ++i) {
        const qsizetype column = i / rows;
        const qsizetype row = i % rows;
        const qsizetype inColumn = std::min(rows, n - column * rows);
        const int left = room.left() + int(column) * columnWidth;
        QSize size(columnWidth - int(inColumn - 1) * step, room.height() - int(inColumn - 1) * step);
        size = size.expandedTo(least[i]);
        int x = left + int(row) * step;
        // A window wider than what is left of its column keeps its right
        // edge inside the area; only its title strip's height matters to
        // the windows below and above it.
        x = std::max(left, std::min(x, room.left() + room.width() - size.width()));
        placeLaidOut(windows[i], QRect(QPoint(x, room.top() + int(row) * step), size));
    }
    for (QMdiSubWindow* sub : windows)
        sub->raise();
}

} // namespace

void tileSubWindows(QMdiArea* mdi, Qt::Orientation orientation)
{
    if (!mdi)
        return;
    const QList<QMdiSubWindow*> windows = laidOut(mdi, QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    // A maximised window is measured and placed in its normal state.
    for (QMdiSubWindow* sub : windows)
        if (sub->isMaximized())
            sub->showNormal();
    QList<QSize> least;
    for (QMdiSubWindow* sub : windows)
        least.append(leastSize(sub));
    const QRect room = layoutRoom(mdi);
    if (const auto places = tiling(least, room, orientation)) {
        for (qsizetype i = 0; i < windows.size(); ++i)
            placeLaidOut(windows[i], places->at(i));
        return;
    }
    // The area is too small to hold them side by side at the sizes they
    // need: they are cascaded, which keeps every title bar in reach.
    cascade(laidOut(mdi, QMdiArea::StackingOrder), room);
}

void cascadeSubWindows(QMdiArea* mdi)
{
    if (mdi)
        cascade(laidOut(mdi, QMdiArea::StackingOrder), layoutRoom(mdi));
}

void arrangeMinimisedSubWindows(QMdiArea* mdi)
{
    if (!mdi)
        return;
    // The icons in rows along the bottom, the next row above the last.
    const QRect room = mdi->viewport()->rect();
    int x = room.left();
    int bottom = room.top() + room.height();
    int rowHeight = 0;
    for (QMdiSubWindow* sub : mdi->subWindowList(QMdiArea::CreationOrder)) {
        if (sub->isHidden() || !sub->isMinimized())
            continue;
        if (x > room.left() && x + sub->width() > room.left() + room.width()) {
            x = room.left();
            bottom -= rowHeight;
            rowHeight = 0;
        }
        sub->move(x, bottom - sub->height());
        x += sub->width();
        rowHeight = std::max(rowHeight, sub->height());
    }
}

QStringList coveredTitleBars(QMdiArea* mdi)
{
    QStringList out;
    if (!mdi)
        return out;
    const QList<QMdiSubWindow*> stack = mdi->subWindowList(QMdiArea::StackingOrder);
    for (qsizetype i = 0; i < stack.size(); ++i) {
        QMdiSubWindow* sub = stack[i];
        if (sub->isHidden() || sub->isMinimized() || sub->isMaximized())
            continue;
        const QRect bar(sub->pos(), QSize(sub->width(), titleStrip(sub)));
        for (qsizetype j = i + 1; j < stack.size(); ++j)
            if (!stack[j]->isHidden() && stack[j]->geometry().intersects(bar)) {
                const QWidget* form = sub->widget();
                const QWidget* over = stack[j]->widget();
                out.append(QStringLiteral("%1: title bar under %2")
                               .arg(form ? form->objectName() : sub->objectName(),
                                   over ? over->objectName() : stack[j]->objectName()));
                break;
            }
    }
    return out;
}

void spreadPiledSubWindows(QMdiArea* mdi)
{
    if (!mdi)
        return;
    // A maximised window covers the others by its user's choice.
    for (QMdiSubWindow* sub : mdi->subWindowList())
        if (!sub->isHidden() && sub->isMaximized())
            return;
    // Where the fitting has not placed the windows yet, it does now: what
    // counts is where they will stand.
    if (windowFittingInstalled())
        fitWindow(mdi->window());
    if (!coveredTitleBars(mdi).isEmpty())
        cascadeSubWindows(mdi);
}

} // namespace korvan
