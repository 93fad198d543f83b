#include "shared/forms/windowfit.h"

#include "shared/forms/controltext.h"
#include "shared/forms/keptwindow.h"
#include "shared/forms/mainbars.h"
#include "shared/forms/x11frames.h"
#include "shared/forms/commanddoors.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMoveEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOption>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <optional>
#include <utility>

namespace korvan {

namespace {

using namespace fit;

// Controls this close (or overlapping by this little) stand side by side.
constexpr int kTouch = 4;
// The room kept beyond the last control of a container that grew.
constexpr int kMaxMargin = 12;
// Room around a button's text beyond the frame, and a combo box's value in
// its field.
constexpr int kButtonPadding = 6;
constexpr int kComboPadding = 4;
// A frame the window manager has not told yet: title bar and borders.
const QMargins kFrameGuess(4, 28, 4, 4);

const char* const kDesign = "korvanFitDesign";   // where the program put a control
const char* const kFitted = "korvanFitFitted";   // where the fitting put it
const char* const kPlaced = "korvanFitPlaced";   // a window's first show was handled
const char* const kHooked = "korvanFitHooked";   // a heading follows its model
const char* const kViewWidth = "korvanFitViewWidth"; // the width the program gave a view
const char* const kAsked = "korvanFitAsked";     // the size last asked for a window
const char* const kLinesWhole = "korvanFitLinesWhole"; // a list that shows its lines whole
const char* const kFills = "korvanFitFills";       // a window that covers the room below the bars
// One that would, maximised as it opened for want of bars to keep clear of.
const char* const kFillsMaximised = "korvanFitFillsMaximised";
// The frame such a window was last asked to have: the room it covers.
const char* const kFilledRoom = "korvanFitFilledRoom";
// How many places a window system reports, at most, while a window that
// covers the room is set in it again (a window manager that keeps putting
// it elsewhere is left to).
constexpr int kFillTries = 8;
// How often, and how many times at most, such a window is looked at after
// it was asked to the room: a window system that puts it exactly where
// asked reports nothing, and one may report nothing of a place it chose
// itself (a frame too tall for the room put back on the screen).
constexpr int kFillLookMs = 250;
constexpr int kFillLooks = 40;
const QString kFillWatch = QStringLiteral("korvanFillWatch");
// Starts (again) the looks at such a window.
void watchFill(QWidget* window, bool fresh = true);
// The bars told last to such a window (a move, or an answer that came late):
// kept clear of also while the program that has them does not answer.
const char* const kBarsToldLate = "korvanFitToldBars";
const QString kPairPlace = QStringLiteral("korvanPairPlace");   // keeps a window beside its pair's first
const char* const kUnframed = "korvanFitUnframed"; // a window on the screen that no frame came to

// --- what a control needs ----------------------------------------------------

[[nodiscard]] bool isStackPage(const QWidget* w)
{
    return qobject_cast<const QStackedWidget*>(w->parentWidget()) != nullptr;
}

// Takes part in the fitting and the check: shown as far as its parent
// decides, or a page of a page control.
[[nodiscard]] bool counts(const QWidget* w)
{
    if (w->isWindow())
        return false;
    return !w->isHidden() || isStackPage(w);
}

[[nodiscard]] bool isFrame(const QWidget* w)
{
    return w->isWindow() || qobject_cast<const QMdiSubWindow*>(w) != nullptr;
}

// A container whose children stand where the program put them (as opposed
// to Qt's own composite widgets, which place their parts themselves).
[[nodiscard]] bool isPlainContainer(const QWidget* w)
{
    if (!w || isViewport(w))
        return false;
    const QMetaObject* m = w->metaObject();
    while (m && !QByteArray(m->className()).startsWith('Q'))
        m = m->superClass();
    if (!m)
        return false;
    static const QByteArrayList plain = {"QWidget", "QFrame", "QGroupBox", "QDialog", "QLabel"};
    return plain.contains(QByteArray(m->className()));
}

[[nodiscard]] bool inLayout(const QLayout* layout, const QWidget* w)
{
    if (!layout)
        return false;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == w || inLayout(item->layout(), w))
            return true;
    }
    return false;
}

// A child that stands where the program put it, in pixels.
[[nodiscard]] bool isFree(const QWidget* w)
{
    const QWidget* p = w->parentWidget();
    return !w->isWindow() && isPlainContainer(p) && !inLayout(p->layout(), w);
}

// The size at which the control shows its own text whole; invalid when it
// has no text of its own. (A container's children are seen to elsewhere.)
QSize ownNeed(const QWidget* w, bool free)
{
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->text().isEmpty())
            return {};
        if (l->wordWrap())
            return free ? QSize(l->width(), l->heightForWidth(l->width())) : QSize();
        return l->sizeHint();
    }
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
        if (!showsButtonText(b))
            return {};
        if (qobject_cast<const QToolButton*>(b))
            return b->sizeHint();
        const QRect r = buttonTextRect(b);
        const QSize text = buttonText(b);
        const int pad = qobject_cast<const QPushButton*>(b) ? kButtonPadding : 2;
        return QSize(b->width() - r.width() + text.width() + pad, b->height() - r.height() + text.height());
    }
    if (const auto* g = qobject_cast<const QGroupBox*>(w))
        return g->minimumSizeHint();
    if (const auto* c = qobject_cast<const QComboBox*>(w)) {
        // Every item's text, not only the one shown now.
        const QFontMetrics fm = c->fontMetrics();
        int text = fm.horizontalAdvance(c->currentText());
        for (int i = 0; i < c->count(); ++i)
            text = std::max(text, fm.horizontalAdvance(c->itemText(i)));
        if (text == 0)
            return {};
        const QRect field = comboField(c);
        return QSize(c->width() - field.width() + text + kComboPadding,
            std::max(c->height(), c->height() - field.height() + fm.height()));
    }
    return {};
}

// The least size a layout gives the widget (what Qt's own layouts use).
QSize layoutMinimum(const QWidget* w)
{
    const QSize hint = w->sizeHint();
    const QSize minHint = w->minimumSizeHint();
    const QSizePolicy sp = w->sizePolicy();
    auto pick = [](QSizePolicy::Policy p, int h, int mh) {
        if (p == QSizePolicy::Ignored)
            return 0;
        return (p & QSizePolicy::ShrinkFlag) ? mh : std::max(h, mh);
    };
    QSize s(pick(sp.horizontalPolicy(), hint.width(), minHint.width()),
        pick(sp.verticalPolicy(), hint.height(), minHint.height()));
    if (w->minimumWidth() > 0)
        s.setWidth(w->minimumWidth());
    if (w->minimumHeight() > 0)
        s.setHeight(w->minimumHeight());
    return s.boundedTo(w->maximumSize());
}

// A control that a layout (or Qt's composite widget) places: it gets at
// least the room it needs.
void raiseConstraints(QWidget* w, QSize need)
{
    const QSize least = layoutMinimum(w);
    QSize min = w->minimumSize();
    QSize max = w->maximumSize();
    if (need.width() > least.width())
        min.setWidth(std::max(min.width(), need.width()));
    if (need.height() > least.height())
        min.setHeight(std::max(min.height(), need.height()));
    max = max.expandedTo(min);
    if (max != w->maximumSize())
        w->setMaximumSize(max);
    if (min != w->minimumSize())
        w->setMinimumSize(min);
}

// Where the program put a free control: its first place, moved and resized
// by whatever the program changed since the fitting last placed it.
QRect designOf(QWidget* w)
{
    const QRect now = w->geometry();
    const QVariant d = w->property(kDesign);
    if (!d.isValid()) {
        w->setProperty(kDesign, now);
        return now;
    }
    QRect design = d.toRect();
    const QRect fitted = w->property(kFitted).toRect();
    if (now != fitted) {
        design.translate(now.topLeft() - fitted.topLeft());
        design.setSize(design.size() + (now.size() - fitted.size()));
        w->setProperty(kDesign, design);
    }
    return design;
}

void place(QWidget* w, const QRect& r)
{
    if (w->geometry() != r)
        w->setGeometry(r);
    // Where it really stands: a minimum size of its own may have won.
    w->setProperty(kFitted, w->geometry());
}

// --- headings ----------------------------------------------------------------

void fitHeader(QHeaderView* h);
void fitFrame(QWidget* frame);
QWidget* frameOf(QWidget* w);

void hookHeader(QHeaderView* h)
{
    if (h->property(kHooked).toBool() || !h->model())
        return;
    h->setProperty(kHooked, true);
    QPointer<QHeaderView> header(h);
    auto refit = [header] {
        QTimer::singleShot(0, header, [header] {
            if (header)
                fitFrame(frameOf(header));
        });
    };
    QObject::connect(h->model(), &QAbstractItemModel::headerDataChanged, h, refit);
    korvan::commands::connectNoCommand(h, &QHeaderView::sectionCountChanged, h, refit,
        "fits the window to its headings again");
}

void fitHeader(QHeaderView* h)
{
    if (!h || h->isHidden() || !h->model())
        return;
    hookHeader(h);
    for (int v = 0; v < h->count(); ++v) {
        const int logical = h->logicalIndex(v);
        if (h->isSectionHidden(logical))
            continue;
        const QHeaderView::ResizeMode mode = h->sectionResizeMode(logical);
        if (mode != QHeaderView::Interactive && mode != QHeaderView::Fixed)
            continue;
        if (h->stretchLastSection() && v == h->count() - 1)
            continue;
        const int hint = h->sectionSizeHint(logical);
        if (h->sectionSize(logical) < hint)
            h->resizeSection(logical, hint);
    }
}

// --- the arrangement of free controls ----------------------------------------

struct Free {
    QWidget* w;
    QRect design;
    QSize need;
    QRect now;
    int shift = 0;
};

[[nodiscard]] bool overlaps(int a0, int a1, int b0, int b1)
{
    return a0 < b1 && b0 < a1;
}

// One direction at a time: controls in one column (same left and width) or
// one row (same top and height) grow together by what the neediest of them
// needs, and every control that stands after a grown one, beside it, moves
// by what that one grew plus what moved it.
void grow(QList<Free>& items, bool horizontal)
{
    auto start = [horizontal](const QRect& r) { return horizontal ? r.x() : r.y(); };
    auto length = [horizontal](const QRect& r) { return horizontal ? r.width() : r.height(); };
    auto needed = [horizontal](const QSize& s) { return horizontal ? s.width() : s.height(); };
    auto across0 = [horizontal](const QRect& r) { return horizontal ? r.y() : r.x(); };
    auto across1 = [horizontal](const QRect& r) { return horizontal ? r.y() + r.height() : r.x() + r.width(); };

    QHash<QPair<int, int>, int> group;
    for (const Free& f : items) {
        const QPair<int, int> key(start(f.design), length(f.design));
        group[key] = std::max(group.value(key), needed(f.need) - length(f.design));
    }
    QList<int> order;
    for (int i = 0; i < items.size(); ++i) {
        Free& f = items[i];
        const int extra = group.value({start(f.design), length(f.design)});
        if (extra > 0) {
            if (horizontal)
                f.now.setWidth(f.design.width() + extra);
            else
                f.now.setHeight(f.design.height() + extra);
        }
        f.shift = 0;
        order.append(i);
    }
    std::stable_sort(order.begin(), order.end(),
        [&](int a, int b) { return start(items[a].design) < start(items[b].design); });
    for (int k = 0; k < order.size(); ++k) {
        Free& s = items[order[k]];
        // Across the direction the placed rectangle counts: a column that
        // grew wider stands beside more of the rows below it.
        const QRect& sa = horizontal ? s.design : s.now;
        for (int j = 0; j < k; ++j) {
            const Free& t = items[order[j]];
            const QRect& ta = horizontal ? t.design : t.now;
            const int tEnd = start(t.design) + length(t.design);
            if (start(s.design) <= start(t.design) || start(s.design) < tEnd - kTouch)
                continue;
            if (!overlaps(across0(ta), across1(ta), across0(sa), across1(sa)))
                continue;
            s.shift = std::max(s.shift, t.shift + length(t.now) - length(t.design));
        }
    }
    for (Free& f : items) {
        if (horizontal)
            f.now.moveLeft(f.design.x() + f.shift);
        else
            f.now.moveTop(f.design.y() + f.shift);
    }
}

// Arranges the free controls of parent; returns the size parent needs to
// hold its texts and what the fitting moved or grew (0 across a direction in
// which nothing of that lies: any other control that the program itself
// sizes with its parent, or puts partly outside it, asks for nothing). With
// a room given (the most the parent can get), a control that the fitting
// would push past it is moved back inside, over its neighbours if need be.
QSize arrange(QWidget* parent, QList<Free>& items, QSize room = {})
{
    QRect designed;
    for (Free& f : items) {
        f.now = f.design;
        designed |= f.design;
    }
    grow(items, true);
    grow(items, false);
    const int right = std::clamp(parent->width() - (designed.x() + designed.width()), 0, kMaxMargin);
    const int bottom = std::clamp(parent->height() - (designed.y() + designed.height()), 0, kMaxMargin);
    const QSize limit = room.isValid() ? room.expandedTo(parent->size()) : QSize();
    QSize need(0, 0);
    for (Free& f : items) {
        const bool text = showsText(f.w);
        const bool across = text || f.now.x() != f.design.x() || f.now.width() != f.design.width();
        const bool down = text || f.now.y() != f.design.y() || f.now.height() != f.design.height();
        if (limit.isValid() && across)
            f.now.moveLeft(std::max(0, std::min(f.now.x(), limit.width() - f.now.width())));
        if (limit.isValid() && down)
            f.now.moveTop(std::max(0, std::min(f.now.y(), limit.height() - f.now.height())));
        const QRect box = textBox(f.w, f.now);
        if (across)
            need.setWidth(std::max(need.width(), box.x() + box.width() + right));
        if (down)
            need.setHeight(std::max(need.height(), box.y() + box.height() + bottom));
        place(f.w, f.now);
    }
    if (limit.isValid())
        need = need.boundedTo(limit);
    return need;
}

// --- scrolling views ---------------------------------------------------------

QMargins frameMargins(const QWidget* w);
QSize windowRoom(const QWidget* window);

// The width at which a scrolling panel shows the whole width of its content
// (what runs on down the panel is scrolled, not cut), as far as the screen
// allows.
int viewWidth(const QAbstractScrollArea* area, int content)
{
    int width = content + 2 * area->frameWidth();
    if (area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        width += area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area->verticalScrollBar());
    const QRect avail = availableFor(area->window());
    if (!avail.isEmpty())
        width = std::min(width, avail.width() - kScreenRoom);
    return width;
}

// The width a scrolling view had when the fitting first saw it.
int designedWidth(QWidget* view)
{
    if (!view->property(kViewWidth).isValid())
        view->setProperty(kViewWidth, view->width());
    return view->property(kViewWidth).toInt();
}

// A top-level window grows by what a view in it lacks of the width it
// wants; only once it is shown, when the view's width is real.
void growWindowFor(QWidget* view, int wanted)
{
    QWidget* window = view->window();
    if (!window->isVisible() || window->isMaximized() || window->isFullScreen() || view->width() >= wanted)
        return;
    for (QWidget* p = view->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<QMdiSubWindow*>(p))
            return;
    const int width = std::min(window->width() + wanted - view->width(), windowRoom(window).width());
    if (width > window->width()) {
        window->resize(width, window->height());
        window->setProperty(kAsked, QSize(width, window->height()));
    }
}

// The width of a heading's sections; a section that stretches counts with
// the width its heading needs.
int headerLength(const QHeaderView* h)
{
    int length = 0;
    for (int v = 0; v < h->count(); ++v) {
        const int logical = h->logicalIndex(v);
        if (h->isSectionHidden(logical))
            continue;
        const bool stretches = h->sectionResizeMode(logical) == QHeaderView::Stretch
            || (h->stretchLastSection() && v == h->count() - 1);
        length += stretches ? h->sectionSizeHint(logical) : h->sectionSize(logical);
    }
    return length;
}

// A grid scrolls to its other columns; it keeps at least the width the
// program gave it, or less when its columns need less.
int gridWidth(QAbstractScrollArea* grid, int columns)
{
    return std::min(viewWidth(grid, columns), designedWidth(grid));
}

// The most an MDI area can get: its main window as large as the screen.
QSize mdiRoom(const QMdiArea* mdi)
{
    const QWidget* window = mdi->window();
    const QSize room = windowRoom(window);
    if (!room.isValid())
        return mdi->size();
    return room - (window->size() - mdi->size());
}

// --- the walk ----------------------------------------------------------------

QSize fit(QWidget* w, bool free);

// A grid's headings fit their columns; the grid keeps the width the program
// gave it (see gridWidth).
QSize fitGrid(QAbstractItemView* view)
{
    if (auto* table = qobject_cast<QTableView*>(view)) {
        fitHeader(table->horizontalHeader());
        fitHeader(table->verticalHeader());
        const QHeaderView* rows = table->verticalHeader();
        const int columns = (rows->isHidden() ? 0 : rows->sizeHint().width())
            + headerLength(table->horizontalHeader());
        return QSize(gridWidth(table, columns), 0);
    }
    if (auto* tree = qobject_cast<QTreeView*>(view)) {
        fitHeader(tree->header());
        if (!tree->header()->isHidden())
            return QSize(gridWidth(tree, headerLength(tree->header())), 0);
    }
    return {};
}

// An MDI child in its normal state keeps its title bar inside the area that
// holds it, as far as its width allows: the area has no scroll bars, and a
// title bar above or beside it could be neither dragged nor closed. Whatever
// placed it there (a layout command, a saved place, the fitting itself) is
// mended here, so the place saved at exit is inside too.
void keepTitleBarInArea(QMdiSubWindow* sub)
{
    QMdiArea* mdi = sub ? sub->mdiArea() : nullptr;
    if (!mdi || sub->isHidden() || sub->isMaximized() || sub->isMinimized())
        return;
    QStyleOptionTitleBar option;
    option.initFrom(sub);
    const int title = std::max(1, sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, sub));
    const QRect area = mdi->viewport()->rect();
    const QRect g = sub->geometry();
    const int x = std::clamp(g.x(), area.left(), std::max(area.left(), area.left() + area.width() - g.width()));
    const int y = std::clamp(g.y(), area.top(), std::max(area.top(), area.top() + area.height() - title));
    if (QPoint(x, y) != g.topLeft())
        sub->move(x, y);
}

// The child windows stand in the area like controls in a panel: one that
// grows moves the ones beside and below it, and the main window grows with
// the area as far as the screen allows (once: the user may make it smaller
// again).
void fitMdiArea(QMdiArea* mdi)
{
    QList<Free> items;
    for (QMdiSubWindow* sub : mdi->subWindowList()) {
        if (sub->isHidden()) {
            // A window its user closed holds its place: the windows beside
            // it neither shrink nor move into it.
            if (isClosedKeptWindow(sub) && !sub->isMaximized() && !sub->isMinimized())
                items.append({sub, designOf(sub), sub->size(), {}});
            continue;
        }
        if (sub->isMaximized() || sub->isMinimized()) {
            fitFrame(sub);
            continue;
        }
        const QSize n = fit(sub, true);
        items.append({sub, designOf(sub), n.isValid() ? n : QSize(0, 0), {}});
    }
    if (items.isEmpty())
        return;
    const QSize around = mdi->size() - mdi->viewport()->size();
    const QSize inside = arrange(mdi->viewport(), items, mdiRoom(mdi) - around);
    for (const Free& f : items) {
        auto* sub = static_cast<QMdiSubWindow*>(f.w);
        if (sub->isHidden())
            continue;
        keepTitleBarInArea(sub);
        sub->setProperty(kFitted, sub->geometry());
    }
    const QSize more(std::max(0, inside.width() + around.width() - mdi->width()),
        std::max(0, inside.height() + around.height() - mdi->height()));
    QWidget* window = mdi->window();
    if ((more.width() > 0 || more.height() > 0) && window->isWindow() && !window->isMaximized()
        && !window->isFullScreen()) {
        const QSize want = window->size() + more;
        window->resize(want);
        window->setProperty(kAsked, want);
    }
}

// A scrolling panel shows the whole width of its content when that is small;
// a larger one keeps at least the width the program gave it (or what its
// content needs, if less), and its window grows once to show the whole
// width, as far as the screen allows.
QSize fitScrollArea(QScrollArea* scroll)
{
    QWidget* content = scroll->widget();
    if (!content)
        return {};
    const QSize n = fit(content, false);
    if (n.isValid()) {
        if (scroll->widgetResizable())
            raiseConstraints(content, n);
        else if (n.width() > content->width() || n.height() > content->height())
            content->resize(content->size().expandedTo(n));
    }
    int width = content->width();
    if (scroll->widgetResizable())
        width = n.isValid() ? n.width() : content->minimumSizeHint().width();
    const int wanted = viewWidth(scroll, width);
    growWindowFor(scroll, wanted);
    // A small panel always shows whole; a large scrolling range may be
    // scrolled in a window made smaller.
    const QRect avail = availableFor(scroll->window());
    if (!avail.isEmpty() && wanted <= avail.width() / 2)
        return QSize(wanted, 0);
    return QSize(std::min(wanted, designedWidth(scroll)), 0);
}

// Fits everything below w; returns the size w needs (invalid: no need).
QSize fit(QWidget* w, bool free)
{
    QSize need = ownNeed(w, free);
    auto take = [&need](const QSize& s) {
        if (s.isValid())
            need = need.isValid() ? need.expandedTo(s) : s;
    };
    if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
        take(fitGrid(view));
        return need;
    }
    if (auto* mdi = qobject_cast<QMdiArea*>(w)) {
        fitMdiArea(mdi);
        return need;
    }
    if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
        take(fitScrollArea(scroll));
        return need;
    }
    if (qobject_cast<QAbstractScrollArea*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w)
        || qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractButton*>(w))
        return need;

    const bool plain = isPlainContainer(w);
    QList<Free> items;
    for (QObject* o : w->children()) {
        if (!o->isWidgetType())
            continue;
        auto* kid = static_cast<QWidget*>(o);
        if (!counts(kid))
            continue;
        const bool kidFree = isFree(kid);
        const QSize n = fit(kid, kidFree);
        if (kidFree)
            items.append({kid, designOf(kid), n.isValid() ? n : QSize(0, 0), {}});
        else if (n.isValid())
            raiseConstraints(kid, n);
    }
    if (!items.isEmpty())
        take(arrange(w, items));
    if (w->layout())
        take(w->layout()->totalMinimumSize());
    else if (!plain)
        take(w->minimumSizeHint());
    return need;
}

void fitFrame(QWidget* frame)
{
    const QSize need = fit(frame, false);
    // A window takes the least size of its layout now, not when the layout
    // next runs: what follows sees its real size.
    if (frame->isWindow() && frame->layout())
        frame->layout()->activate();
    if (!need.isValid() || (need.width() <= frame->width() && need.height() <= frame->height()))
        return;
    frame->resize(frame->size().expandedTo(need));
    if (frame->isWindow())
        frame->setProperty(kAsked, frame->size().expandedTo(need));
    // An MDI child that grew stays inside the main window's area.
    auto* sub = qobject_cast<QMdiSubWindow*>(frame);
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    if (area && !sub->isMaximized()) {
        const QRect room = area->viewport()->rect();
        const int x = std::max(0, std::min(sub->x(), room.width() - sub->width()));
        const int y = std::max(0, std::min(sub->y(), room.height() - sub->height()));
        if (QPoint(x, y) != sub->pos())
            sub->move(x, y);
    }
}

// --- the screen --------------------------------------------------------------

QMargins frameMargins(const QWidget* w)
{
    const QRect g = w->geometry();
    const QRect f = w->frameGeometry();
    const QMargins m(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
    // A frame smaller than the window is none a window system gives: one
    // read while a window manager was still making it (its frame not yet
    // grown to the window's size). Guessed until the real one comes.
    if (m.left() < 0 || m.top() < 0 || m.right() < 0 || m.bottom() < 0)
        return kFrameGuess;
    if (!m.isNull() || (w->windowFlags() & Qt::FramelessWindowHint) || w->property(kUnframed).toBool())
        return m;
    return kFrameGuess;
}

// The most a top-level window can get of its screen, its frame left out;
// invalid when there is no screen.
QSize windowRoom(const QWidget* window)
{
    const QRect avail = availableFor(window);
    if (avail.isEmpty())
        return {};
    const QMargins m = frameMargins(window);
    return QSize(avail.width() - m.left() - m.right(), avail.height() - m.top() - m.bottom());
}

// A window system may take a resize asked for a moment ago only later: the
// size that counts is the one the window is about to have.
QSize comingSize(const QWidget* window)
{
    const QVariant asked = window->property(kAsked);
    return asked.isValid() ? window->size().expandedTo(asked.toSize()) : window->size();
}

// Moves a window whose frame has the given size as little as it takes to
// lie inside the available geometry (as far as its size allows).
void moveInsideScreen(QWidget* window, const QRect& avail, const QSize& frame)
{
    // move() places the frame's corner.
    const QPoint at = window->pos();
    const int right = std::max(avail.left(), avail.left() + avail.width() - frame.width());
    const int bottom = std::max(avail.top(), avail.top() + avail.height() - frame.height());
    const int x = std::clamp(at.x(), avail.left(), right);
    const int y = std::clamp(at.y(), avail.top(), bottom);
    if (QPoint(x, y) != at)
        window->move(x, y);
}

// The bars a window keeps clear of where it stands: those in the upper
// half of the screen (a main window moved far down leaves the windows their
// room).
QList<QRect> upperBars(const QWidget* window, const QRect& avail,
    MessageBus::BarsWait wait = MessageBus::BarsWait::Short)
{
    QList<QRect> bars;
    for (const QRect& b : barsToKeepClear(window, wait))
        if (b.bottom() < avail.center().y())
            bars.append(b);
    return bars;
}

// Moves a window that lies over any of the bars down below them, and makes
// it shorter where it would then reach past the screen's bottom (never
// below its least size).
void moveBelowBars(QWidget* window, const QRect& avail, const QMargins& m, const QList<QRect>& bars)
{
    if (bars.isEmpty())
        return;
    const QSize size = comingSize(window);
    const QRect frame(window->pos(), QSize(size.width() + m.left() + m.right(), size.height() + m.top() + m.bottom()));
    const QRect below = belowBars(frame, bars);
    if (below.top() == frame.top())
        return;
    const int room = avail.top() + avail.height() - below.top() - m.top() - m.bottom();
    if (room < size.height()) {
        const QSize smaller(size.width(), std::max(room, window->minimumHeight()));
        window->resize(smaller);
        window->setProperty(kAsked, smaller);
    }
    window->move(below.left(), below.top());
}

// Moves a window that lies over the menu or tool bars of a main window (of
// this program or another) down below them. Only bars in the upper half of
// the screen count: a main window moved far down leaves the windows their
// room.
void keepClearOfBars(QWidget* window, const QRect& avail, const QMargins& m)
{
    moveBelowBars(window, avail, m, upperBars(window, avail));
}

// The room of the screen below the bars a window keeps clear of.
QRect roomBelow(const QWidget* window, const QRect& avail, MessageBus::BarsWait wait = MessageBus::BarsWait::Short)
{
    QList<QRect> bars = upperBars(window, avail, wait);
    if (const QRect told = window->property(kBarsToldLate).toRect(); told.isValid() && told.bottom() < avail.center().y())
        bars.append(told);
    const QRect below = belowBars(avail, bars);
    return QRect(below.topLeft(), QPoint(avail.right(), avail.bottom())).intersected(avail);
}

// Whether the window keeps clear of the bars now: every window does while
// it opens; a main window then keeps its place, and one whose place is its
// own keeps it from the start.
[[nodiscard]] bool clearsBars(const QWidget* window, bool opening)
{
    if (keepsItsPlace(window))
        return false;
    return opening || !isMainWindow(window);
}

[[nodiscard]] bool fillsRoom(const QWidget* w)
{
    return w->property(kFills).toBool() && !w->isMaximized() && !w->isMinimized() && !w->isFullScreen();
}

// A frame at the corner of the room and inside it (a frame guessed larger
// than none that came leaves the window smaller than the room).
[[nodiscard]] bool standsIn(const QRect& frame, const QRect& room)
{
    return frame.topLeft() == room.topLeft() && room.contains(frame);
}

// A window that covers the room below the bars, standing in its frame
// where it was last asked to (a window that does not cover it stands
// where it stands).
[[nodiscard]] bool inItsRoom(const QWidget* w)
{
    return !fillsRoom(w) || standsIn(w->frameGeometry(), w->property(kFilledRoom).toRect());
}

// A window that covers the room below the bars: its frame there, whole.
void askRoom(QWidget* window, const QRect& room);

void fillRoom(QWidget* window, const QRect& avail)
{
    askRoom(window, roomBelow(window, avail));
}

// The window's frame asked to be the room, as far as the frame is known.
void askRoom(QWidget* window, const QRect& room)
{
    const QMargins m = frameMargins(window);
    const QSize size(room.width() - m.left() - m.right(), room.height() - m.top() - m.bottom());
    if (window->size() != size) {
        window->resize(size);
        window->setProperty(kAsked, size);
    }
    if (window->pos() != room.topLeft())
        window->move(room.topLeft());
    window->setProperty(kFilledRoom, room);
}

// Moves a top-level window inside the available geometry of its screen
// and, when asked to, first makes one that is larger smaller; a window that
// opens, and any but a main window, then goes clear of the bars. The places
// a window system gives after the show keep the program's size.
void placeInsideScreen(QWidget* window, bool shrink, bool opening = false)
{
    if (!window || !window->isWindow() || window->isMaximized() || window->isMinimized() || window->isFullScreen())
        return;
    const QRect avail = availableFor(window);
    if (avail.isEmpty())
        return;
    if (opening && window->property(kFills).toBool()) {
        fillRoom(window, avail);
        return;
    }
    const QMargins m = frameMargins(window);
    QSize size = comingSize(window);
    if (shrink) {
        size = size.expandedTo(window->minimumSize());
        const int maxWidth = avail.width() - m.left() - m.right();
        const int maxHeight = avail.height() - m.top() - m.bottom();
        if (size.width() > maxWidth || size.height() > maxHeight) {
            size = size.boundedTo(QSize(maxWidth, maxHeight)).expandedTo(window->minimumSize());
            window->resize(size);
            window->setProperty(kAsked, size);
        }
    }
    moveInsideScreen(window, avail, QSize(size.width() + m.left() + m.right(), size.height() + m.top() + m.bottom()));
    if (clearsBars(window, opening))
        keepClearOfBars(window, avail, m);
}

// --- the application-wide filter ---------------------------------------------

[[nodiscard]] bool isFittedWindow(const QWidget* w)
{
    if (qobject_cast<const QMenu*>(w))
        return false;
    switch (w->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool:
        return true;
    default:
        return false;
    }
}

QWidget* frameOf(QWidget* w)
{
    while (w && !isFrame(w))
        w = w->parentWidget();
    return w;
}

class WindowFitter : public QObject {
public:
    explicit WindowFitter(QObject* parent) : QObject(parent) {}

    [[nodiscard]] bool eventFilter(QObject* o, QEvent* e) override
    {
        if (m_busy)
            return false;
        if (e->type() == QEvent::Expose && !m_opening.isEmpty()) {
            if (auto* handle = qobject_cast<QWindow*>(o); handle && handle->isExposed())
                reachedScreen(handle);
            return false;
        }
        if (!o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        switch (e->type()) {
        case QEvent::Show:
            if (w->isWindow()) {
                if (isFittedWindow(w)) {
                    const bool first = !w->property(kPlaced).toBool();
                    firstShow(w);
                    Opening* o = opening(w);
                    o->onScreen = false;
                    o->first = o->first || first;
                }
            } else {
                if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
                    run([sub] { keepTitleBarInArea(sub); });
                later(w->parentWidget());
            }
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
                run([sub] { keepTitleBarInArea(sub); });
                break;
            }
            if (e->type() == QEvent::WindowStateChange && w->isWindow() && isFittedWindow(w)
                && (static_cast<QWindowStateChangeEvent*>(e)->oldState() & Qt::WindowMaximized)) {
                restoredFromMaximised(w);
                break;
            }
            if (e->type() != QEvent::WindowStateChange && w->isWindow() && w->isVisible() && !m_opening.isEmpty())
                if (Opening* o = find(w))
                    placedBySystem(*o);
            break;
        case QEvent::Hide:
            if (w->isWindow())
                forget(w);
            break;
        case QEvent::LayoutRequest:
            // A free control's text changed: its parent, which has no layout,
            // is asked to lay it out again.
            if (!w->layout() && isPlainContainer(w) && !w->children().isEmpty())
                later(w);
            break;
        default:
            break;
        }
        return false;
    }

private:
    void firstShow(QWidget* w)
    {
        if (w->property(kPlaced).toBool()) {
            // Shown again: inside the screen and clear of the bars of the
            // main windows that came up meanwhile (a main window keeps its
            // place).
            if (!w->testAttribute(Qt::WA_DontShowOnScreen))
                run([w] { placeInsideScreen(w, false); });
            later(w);
            return;
        }
        w->setProperty(kPlaced, true);
        run([w] {
            fitWindow(w);
            placeInsideScreen(w, true, true);
        });
        // Once more after the window's own show handler has run.
        QPointer<QWidget> window(w);
        QTimer::singleShot(0, this, [this, window] {
            if (window && window->isVisible())
                run([&] {
                    fitWindow(window);
                    placeInsideScreen(window, true, true);
                });
        });
    }

    // A maximised window made normal again gets the place it had before,
    // which may put its title bar above the screen (a window maximised
    // before its frame came), or its frame over the bars of another
    // program's main window that came meanwhile (a window manager puts it
    // back where it was): it is kept inside the screen and clear of the
    // bars as when it opened (one that covers the room below them covers
    // it again), now and at the place the window system reports next.
    void restoredFromMaximised(QWidget* w)
    {
        if (w->isMaximized() || w->isMinimized() || w->isFullScreen() || !w->isVisible())
            return;
        // Made normal (by the user, or as bars came): maximised again, it
        // is the user's.
        if (w->property(kFillsMaximised).toBool()) {
            w->setProperty(kFillsMaximised, false);
            w->setProperty(kFills, true);
        }
        run([w] { placeInsideScreen(w, true, true); });
        Opening* o = opening(w);
        o->onScreen = true;
        o->first = true;
        o->fillTries = 0;
        watchFill(w);
        QPointer<QWidget> window(w);
        QTimer::singleShot(0, this, [this, window] {
            if (window && window->isVisible())
                run([&] { placeInsideScreen(window, true, true); });
        });
    }

    // A window manager frames and places a window after its show, by its
    // own rules, which may put the frame's edge off the screen: the window
    // is kept inside the screen again from each place the window system
    // reports until the window is on the screen in its frame (or, where no
    // frame comes, until the first place reported after it reached the
    // screen). Moves after that are the user's or the program's.
    struct Opening {
        QPointer<QWidget> window;
        bool onScreen = false;
        // Its first show: a main window keeps clear of the bars only then.
        bool first = false;
        // Places reported while a window that covers the room was set in
        // it again.
        int fillTries = 0;
        // Set in a room already decided (covering it again): each report
        // asks it there, the bars of windows opened since left aside.
        bool keepRoom = false;
    };

    Opening* find(const QWidget* w)
    {
        for (Opening& o : m_opening)
            if (o.window == w)
                return &o;
        return nullptr;
    }

    Opening* opening(QWidget* w)
    {
        forget(nullptr);
        if (Opening* o = find(w))
            return o;
        m_opening.append({w, false, false, 0, false});
        return &m_opening.last();
    }

    // Drops the window, and any window deleted meanwhile.
    void forget(const QWidget* w)
    {
        m_opening.removeIf([w](const Opening& o) { return !o.window || o.window == w; });
    }

    void reachedScreen(QWindow* handle)
    {
        for (Opening& o : m_opening)
            if (o.window && o.window->windowHandle() == handle) {
                QWidget* w = o.window;
                // Shown again on the screen (uncovered) with no place
                // reported since: it stands where it opened (one that
                // covers the room, once it stands in it).
                if (o.onScreen) {
                    if (keepFilling(o, inItsRoom(w)))
                        placeAgain(o);
                    else
                        forget(w);
                    return;
                }
                // On the screen with no frame: none comes (no window
                // manager), and the window's size is its frame's.
                if (w->frameGeometry() == w->geometry())
                    w->setProperty(kUnframed, true);
                const bool inRoom = inItsRoom(w);
                placeAgain(o);
                // Framed on the screen: placed for good. Otherwise the
                // window manager's frame and place may still follow, as the
                // next report.
                if (w->frameGeometry() != w->geometry() && !keepFilling(o, inRoom))
                    forget(w);
                else
                    o.onScreen = true;
                return;
            }
    }

public:
    void frameChanged(QWindow* handle)
    {
        // A widget takes its window's frame when its window moves: a move
        // to where it stands tells it the new one.
        QMoveEvent moved(handle->position(), handle->position());
        QCoreApplication::sendEvent(handle, &moved);
        for (Opening& o : m_opening)
            if (o.window && o.window->windowHandle() == handle) {
                // A frame came after all.
                if (o.window->frameGeometry() != o.window->geometry())
                    o.window->setProperty(kUnframed, false);
                placedBySystem(o);
                return;
            }
        // A frame that came (or changed) after the window's opening: the
        // window keeps inside the screen and clear of the bars in it.
        // (One that covers the room below the bars covers it again.)
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowHandle() == handle && w->isVisible() && isFittedWindow(w)) {
                if (w->property(kFills).toBool())
                    refill(w, QRect(), false);
                else
                    run([w] { placeInsideScreen(w, false, false); });
            }
    }

    // A window that covers the room below the bars covers it again, and
    // is followed as when it opened: the room given (the bars moved), or
    // the room below the bars as they are now (its frame changed). fresh:
    // for a new reason (not a frame read again).
    void refill(QWidget* w, const QRect& room, bool fresh)
    {
        Opening* o = opening(w);
        o->first = true;
        o->onScreen = true;
        o->fillTries = 0;
        o->keepRoom = true;
        if (room.isValid())
            run([w, room] { askRoom(w, room); });
        else
            run([w] { placeInsideScreen(w, false, true); });
        watchFill(w, fresh);
    }

    // Such a window asked to the room it was last asked to, again, from
    // outside the reports (the bars it keeps clear of are those it was
    // asked there for: a window opened later keeps clear of it).
    void setInRoom(QWidget* w)
    {
        run([w] { askRoom(w, w->property(kFilledRoom).toRect()); });
    }

    // It stands in its room: placed for good (a move after it is the
    // user's).
    void placed(const QWidget* w) { forget(w); }

private:
    void placedBySystem(Opening& o)
    {
        QWidget* w = o.window;
        // Where the window system put it, before it is asked again (the
        // widget shows an ask at once).
        const bool inRoom = inItsRoom(w);
        if (o.onScreen && fillsRoom(w) && inRoom) {
            forget(w);
            return;
        }
        placeAgain(o);
        // The first place reported once the window is on the screen is the
        // last the window system gives by itself (where no frame ever comes
        // too): later moves are the user's or the program's.
        if (o.onScreen && !keepFilling(o, inRoom))
            forget(w);
    }

    // A window that covers the room below the bars is set in it from each
    // place reported until it stands there in its frame: the window system
    // answers each ask on its own time (the widget shows the old place
    // meanwhile), and a window manager that frames it after the ask puts a
    // frame too tall for the room back on the screen, over the bars.
    [[nodiscard]] bool keepFilling(Opening& o, bool inRoom)
    {
        return o.window && fillsRoom(o.window) && !inRoom && ++o.fillTries < kFillTries;
    }

    // The window placed again from a report: inside the screen and clear
    // of the bars as it opens, or in the room it was asked to cover.
    void placeAgain(const Opening& o)
    {
        QWidget* w = o.window;
        if (o.keepRoom && fillsRoom(w))
            run([w] { askRoom(w, w->property(kFilledRoom).toRect()); });
        else
            run([w, first = o.first] { placeInsideScreen(w, false, first); });
    }

    void later(QWidget* w)
    {
        QWidget* frame = frameOf(w);
        if (!frame || m_pending.contains(frame))
            return;
        m_pending.append(frame);
        if (!m_scheduled) {
            m_scheduled = true;
            QTimer::singleShot(0, this, [this] { flush(); });
        }
    }

    void flush()
    {
        m_scheduled = false;
        const QList<QPointer<QWidget>> pending = std::exchange(m_pending, {});
        for (const QPointer<QWidget>& frame : pending)
            if (frame && frame->isVisible())
                run([&] { fitWindow(frame); });
    }

    template <typename F>
    void run(F f)
    {
        m_busy = true;
        f();
        m_busy = false;
    }

    QList<QPointer<QWidget>> m_pending;
    // Windows shown and not yet framed on the screen.
    QList<Opening> m_opening;
    bool m_scheduled = false;
    bool m_busy = false;
};

// --- a pair opened together ----------------------------------------------------

// The fitting every program's start-up installs.
QPointer<WindowFitter> fitter;

// Looks at a window that covers the room below the bars until it stands
// there in its frame, and asks it there again while it does not.
class FillWatch : public QObject {
public:
    explicit FillWatch(QWidget* window) : QObject(window), m_window(window)
    {
        setObjectName(kFillWatch);
        m_timer.setInterval(kFillLookMs);
        connect(&m_timer, &QTimer::timeout, this, &FillWatch::look);
    }

    // fresh: asked there for a new reason (the bars moved, it was made
    // normal), with as many looks again.
    void again(bool fresh)
    {
        if (fresh) {
            m_looks = 0;
            m_inRoom = 0;
        }
        if (m_looks <= kFillLooks && !m_timer.isActive())
            m_timer.start();
    }

private:
    void look()
    {
        QWidget* w = m_window;
        if (!fillsRoom(w) || !w->isVisible() || !fitter) {
            m_timer.stop();
            return;
        }
        // Where the server has it: the platform's view may be an ask not
        // answered, or a frame read before the manager made it (each ask
        // for the frame's place then one for the window's inside it).
        const QRect room = w->property(kFilledRoom).toRect();
        const std::optional<QRect> served = frameOnX11(w->windowHandle());
        const bool seen = inItsRoom(w);
        if (seen && (!served || standsIn(*served, room))) {
            // Twice in a row: no answer of the window system still on its
            // way.
            if (++m_inRoom >= 2) {
                m_timer.stop();
                fitter->placed(w);
            }
            return;
        }
        m_inRoom = 0;
        if (++m_looks > kFillLooks) {
            m_timer.stop();
            return;
        }
        if (seen)
            readFrameAgainOnX11(w->windowHandle());   // the answer sets it in its room
        else
            fitter->setInRoom(w);
    }

    QWidget* m_window;
    QTimer m_timer;
    int m_looks = 0;
    int m_inRoom = 0;
};

void watchFill(QWidget* window, bool fresh)
{
    auto* watch = window->findChild<FillWatch*>(kFillWatch, Qt::FindDirectChildrenOnly);
    if (!watch)
        watch = new FillWatch(window);
    watch->again(fresh);
}

// Keeps the second window of a pair beside the first while the two open:
// the first's place may come only later, from a window manager.
class PairPlace : public QObject {
public:
    PairPlace(QWidget* second, const QWidget* first) : QObject(second), m_second(second), m_first(first)
    {
        setObjectName(kPairPlace);
        second->installEventFilter(this);
        const_cast<QWidget*>(first)->installEventFilter(this);
        place();
    }

    [[nodiscard]] bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
            if (!m_placing)
                QTimer::singleShot(0, this, [this] { place(); });
            break;
        case QEvent::Hide:
            // The pair is no more: a later opening places it anew.
            deleteLater();
            break;
        default:
            break;
        }
        return QObject::eventFilter(o, e);
    }

private:
    void place()
    {
        if (!m_first || !m_second || !m_second->isVisible())
            return;
        const QRect a = m_first->frameGeometry();
        const QRect b = m_second->frameGeometry();
        if (!a.intersects(b)) {
            // Apart on the screen, both placed where they stay: done.
            const auto settled = [](const QWidget* w) {
                return w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed()
                    && (w->frameGeometry() != w->geometry() || w->property(kUnframed).toBool()
                        || (w->windowFlags() & Qt::FramelessWindowHint));
            };
            if (settled(m_first) && settled(m_second))
                deleteLater();
            return;
        }
        const QRect avail = availableFor(m_second);
        const QRect right(QPoint(a.right() + 1, a.top()), b.size());
        const QRect below(QPoint(a.left(), a.bottom() + 1), b.size());
        m_placing = true;
        if (avail.contains(right))
            m_second->move(right.topLeft());
        else if (avail.contains(below))
            m_second->move(below.topLeft());
        m_placing = false;
    }

    QPointer<QWidget> m_second;
    QPointer<const QWidget> m_first;
    bool m_placing = false;
};

// --- lists that show their lines whole ------------------------------------------

class LinesWhole : public QObject {
public:
    explicit LinesWhole(QListView* list) : QObject(list), m_list(list)
    {
        list->window()->installEventFilter(this);
        const QAbstractItemModel* model = list->model();
        connect(model, &QAbstractItemModel::rowsInserted, this, &LinesWhole::later);
        connect(model, &QAbstractItemModel::modelReset, this, &LinesWhole::later);
        connect(model, &QAbstractItemModel::dataChanged, this, &LinesWhole::later);
        connect(model, &QAbstractItemModel::layoutChanged, this, &LinesWhole::later);
    }

    [[nodiscard]] bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_list->window() && event->type() == QEvent::Show)
            later();
        return false;
    }

private:
    // Once the window's own show handling (and its fitting) has run.
    void later()
    {
        if (m_pending)
            return;
        m_pending = true;
        QTimer::singleShot(0, this, [this] {
            m_pending = false;
            if (m_list->isVisible())
                fitLongestLine(m_list);
        });
    }

    QListView* m_list;
    bool m_pending = false;
};

// What a window that stands where it was put needs, fitting it on the way.
QSize fitFree(QWidget* w)
{
    return fit(w, true);
}


} // namespace

void installWindowFitting()
{
    if (!qApp)
        return;
    installKeyboardHandOver();
    if (fitter)
        return;
    fitter = new WindowFitter(qApp);
    qApp->installEventFilter(fitter);
    // A frame the window manager put around a window without moving it
    // comes as no place reported: it is taken as one.
    followFramesOnX11([](QWindow* handle) {
        if (fitter)
            fitter->frameChanged(handle);
        framesChanged();
    });
}

void fillRoomBelowBars(QWidget* window)
{
    if (!window)
        return;
    const QRect avail = availableFor(window);
    if (avail.isEmpty())
        return;
    // The place it keeps: each program asked for its bars is waited for,
    // also on a busy machine.
    window->setProperty(kBarsToldLate, QVariant());
    const QRect room = roomBelow(window, avail, MessageBus::BarsWait::Patient);
    if (room == avail) {
        // Nothing to keep clear of: the window is maximised, by the window
        // manager where there is one.
        window->setProperty(kFills, false);
        window->setProperty(kFillsMaximised, true);
        window->setGeometry(avail);
        window->showMaximized();
        return;
    }
    window->setProperty(kFills, true);
    window->setProperty(kFillsMaximised, false);
    window->setWindowState(window->windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    fillRoom(window, avail);
    window->show();
    watchFill(window);
}

void keepWindowsClearOfBars(const QRect& bars)
{
    if (!bars.isValid())
        return;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || !isFittedWindow(w) || w->testAttribute(Qt::WA_DontShowOnScreen) || w->isMinimized()
            || w->isFullScreen() || keepsItsPlace(w))
            continue;
        const QRect avail = availableFor(w);
        // Only bars in the upper half count, as when a window opens.
        if (avail.isEmpty() || bars.bottom() >= avail.center().y())
            continue;
        if (w->property(kFills).toBool() || w->property(kFillsMaximised).toBool())
            w->setProperty(kBarsToldLate, bars);
        if (w->isMaximized()) {
            // Maximised as it opened for want of bars (a program that had
            // them did not answer in time), and left so: it covers the room
            // below them now (its fitting does, as it is made normal).
            if (!w->property(kFillsMaximised).toBool())
                continue;
            w->showNormal();
        }
        // One that covers the room covers the room below them, judged by
        // the room it was asked to cover: where it stands now may be an old
        // place, its last ask not answered yet.
        QRect room = w->property(kFilledRoom).toRect();
        if (w->property(kFills).toBool() && fitter && room.isValid()) {
            if (room.intersects(bars) || w->frameGeometry().intersects(bars)) {
                room.setTop(std::max(room.top(), bars.bottom() + 1));
                fitter->refill(w, room, true);
            }
        } else if (w->frameGeometry().intersects(bars))
            moveBelowBars(w, avail, frameMargins(w), {bars});
    }
}

void showBeside(QWidget* window, const QWidget* first)
{
    if (!window || !first)
        return;
    // The keyboard stays with the first: a window manager that gives a
    // window coming on the screen the keyboard would race the first's
    // opening for it. The platform reads the wish from the window's handle
    // as it shows it, and the widget hands it there only as it makes the
    // handle (a window shown before, or made ready off the screen, has one).
    const bool quiet = window->testAttribute(Qt::WA_ShowWithoutActivating);
    window->setAttribute(Qt::WA_ShowWithoutActivating, true);
    const char* const wish = "_q_showWithoutActivating";
    QWindow* handle = window->windowHandle();
    const QVariant handleWish = handle ? handle->property(wish) : QVariant();
    if (handle)
        handle->setProperty(wish, true);
    if (window->isMinimized())
        window->showNormal();
    window->show();
    window->raise();
    window->setAttribute(Qt::WA_ShowWithoutActivating, quiet);
    if (handle)
        handle->setProperty(wish, handleWish);
    // Placed beside the first now, and again as the window system places
    // and frames the two, until both are on the screen apart.
    if (!window->findChild<QObject*>(kPairPlace, Qt::FindDirectChildrenOnly))
        new PairPlace(window, first);
}

void fitWindow(QWidget* window)
{
    if (!window)
        return;
    const QSize before = comingSize(window);
    fitFrame(window);
    // A window that the fitting made larger stays on the screen.
    const QSize after = comingSize(window);
    const bool grew = after.width() > before.width() || after.height() > before.height();
    if (window->isWindow() && window->isVisible() && grew)
        keepOnScreen(window);
}

void showThenHideOffScreen(QWidget* window, const std::function<void()>& whileShown)
{
    // A window system may hand the keyboard to any window shown, even one
    // hidden at once, and show it for a moment.
    if (!window || window->isVisible())
        return;
    const bool offscreen = window->testAttribute(Qt::WA_DontShowOnScreen);
    window->setAttribute(Qt::WA_DontShowOnScreen, true);
    window->show();
    if (whileShown)
        whileShown();
    window->hide();
    window->setAttribute(Qt::WA_DontShowOnScreen, offscreen);
}

void keepOnScreen(QWidget* window)
{
    placeInsideScreen(window, true);
}


void fitLongestLine(QWidget* edit)
{
    QString text;
    int margin = 0;
    if (auto* t = qobject_cast<QTextEdit*>(edit)) {
        if (t->lineWrapMode() != QTextEdit::NoWrap)
            return;
        text = t->toPlainText();
        margin = int(t->document()->documentMargin());
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(edit)) {
        if (p->lineWrapMode() != QPlainTextEdit::NoWrap)
            return;
        text = p->toPlainText();
        margin = int(p->document()->documentMargin());
    } else if (!qobject_cast<QListView*>(edit)) {
        return;
    }
    auto* area = static_cast<QAbstractScrollArea*>(edit);
    const QFontMetrics fm(edit->font());
    int longest = 0;
    if (auto* list = qobject_cast<QListView*>(edit)) {
        // An item with its check box and its text.
        longest = list->sizeHintForColumn(0);
    } else {
        for (const QString& line : text.split(QLatin1Char('\n')))
            longest = std::max(longest, fm.size(Qt::TextExpandTabs, line).width());
    }
    // Room for the text cursor beside the last character.
    const int extra = longest + 2 * margin + 2 - area->viewport()->width();
    QWidget* window = edit->window();
    if (extra <= 0 || !window || window->isMaximized() || window->isFullScreen())
        return;
    const int width = std::min(window->width() + extra, windowRoom(window).width());
    if (width > window->width())
        window->resize(width, window->height());
    keepOnScreen(window);
}

void fitWidthToLine(QWidget* view, const QString& line)
{
    auto* area = qobject_cast<QAbstractScrollArea*>(view);
    if (!area)
        return;
    int margin = 0;
    if (auto* t = qobject_cast<QTextEdit*>(view))
        margin = int(t->document()->documentMargin());
    else if (auto* p = qobject_cast<QPlainTextEdit*>(view))
        margin = int(p->document()->documentMargin());
    const QFontMetrics fm(view->font());
    // The line, the document's margins and room for the text cursor; the
    // frame and the vertical scroll bar around the viewport.
    const int text = fm.size(Qt::TextExpandTabs, line).width() + 2 * margin + 2;
    const int scrollBar = area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
        ? 0
        : area->verticalScrollBar()->sizeHint().width();
    const int width = text + 2 * area->frameWidth() + scrollBar;
    if (width > area->minimumWidth())
        area->setMinimumWidth(width);
}

QSize leastFittedSize(QWidget* window)
{
    if (!window)
        return {};
    return fitFree(window);
}

void placeAsLaidOut(QWidget* window, const QRect& r)
{
    window->setGeometry(r);
    window->setProperty(kDesign, window->geometry());
    window->setProperty(kFitted, window->geometry());
}

bool windowFittingInstalled()
{
    return !fitter.isNull();
}

void keepLinesWhole(QListView* list)
{
    if (!list || list->property(kLinesWhole).toBool())
        return;
    list->setProperty(kLinesWhole, true);
    new LinesWhole(list);
}

} // namespace korvan
