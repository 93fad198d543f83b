/*
 * Measures the text of live Qt widgets against the room they have and returns each misfit as one
 * line of text, changing nothing in the widgets. The three entry points stand alone: one judges
 * each control by its kind and then by its place in its ancestors, one judges the lines of a
 * single scrolling view, and one compares siblings pairwise. They share only the path that names a
 * widget in a report. An empty list means that nothing was found, which is also the answer for a
 * null argument.
 */
#include "support/cuttexts.h"

#include "shared/forms/controltext.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QWidget>
#include <QAbstractScrollArea>
#include <QFontMetrics>

namespace korvan {

namespace {

using namespace fit;

// Climbs from the widget to its window, whose name is included, and puts each name in front, so
// the path reads from the outside in. Names starting with "qt_" are skipped, and a widget with no
// usable name on the way is given by its class.
QString pathOf(const QWidget* w)
{
    QStringList names;
    for (const QWidget* p = w; p; p = p->isWindow() ? nullptr : p->parentWidget())
        if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_")))
            names.prepend(p->objectName());
    if (names.isEmpty())
        names.append(QString::fromLatin1(w->metaObject()->className()));
    return names.join(QLatin1Char('/'));
}

// Content that no window on this screen shows whole: it is scrolled.
bool widerThanScreen(const QWidget* content)
{
    const QRect avail = availableFor(content->window());
    return !avail.isEmpty() && content->width() > avail.width() - kScreenRoom;
}

// Whether a scrolling view that holds w shows only a part of its width.
bool cutBySide(const QWidget* w)
{
    // The rectangle starts in the widget's own coordinates and is moved into those of each
    // ancestor in turn. In a viewport 200 wide, a text box 100 wide at x 150 spans 150 to 249 and
    // is cut; at x 300 it is scrolled out entirely, which doesn't count.
    QRect r = textBox(w, w->rect());
    const QWidget* child = w;
    for (const QWidget* p = w->parentWidget(); p && !child->isWindow(); child = p, p = p->parentWidget()) {
        r.translate(child->pos());
        // Content too wide for the screen has to be scrolled sideways, so a cut there is accepted.
        if (isViewport(p) && !widerThanScreen(child)) {
            const bool left = r.left() < 0 && r.right() >= 0;
            const bool right = r.right() > p->width() - 1 && r.left() <= p->width() - 1;
            if (left || right)
                return true;
        }
        // Clipping to this ancestor means outer views are judged only by the part that still
        // shows; once nothing is left, no outer view can cut it.
        r &= p->rect();
        if (r.isEmpty())
            return false;
    }
    return false;
}

// Two independent tests run here, so one control can add a line for its own size and another for
// its place.
void check(QWidget* w, QStringList& out)
{
    const QString path = pathOf(w);
    auto report = [&](const char* what, const QString& text) {
        out.append(path + QStringLiteral(": ") + QLatin1String(what) + QStringLiteral(" \"") + text
            + QLatin1Char('"'));
    };
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
        if (!l->text().isEmpty()) {
            const QSize hint = l->sizeHint();
            // A wrapping label is given its present width and needs enough height for it; any
            // other label needs both sides of its size hint.
            const bool fits = l->wordWrap() ? l->heightForWidth(l->width()) <= l->height()
                                            : l->width() >= hint.width() && l->height() >= hint.height();
            if (!fits)
                report("label", l->text());
        }
    } else if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
        if (showsButtonText(b)) {
            bool fits;
            if (qobject_cast<const QToolButton*>(b)) {
                const QSize text = buttonText(b);
                fits = b->width() >= text.width() + 4 && b->height() >= text.height();
            } else {
                const QRect r = buttonTextRect(b);
                const QSize text = buttonText(b);
                fits = r.width() >= text.width() && r.height() >= text.height();
            }
            if (!fits)
                report(qobject_cast<const QRadioButton*>(b) ? "radio button"
                        : qobject_cast<const QCheckBox*>(b) ? "check box"
                                                            : "button",
                    b->text());
        }
    } else if (const auto* g = qobject_cast<const QGroupBox*>(w)) {
        // QRect::right() is the last pixel inside, so a caption ending exactly there still fits.
        if (!g->title().isEmpty() && groupTitleRect(g).right() > g->rect().right())
            report("group caption", g->title());
    } else if (const auto* c = qobject_cast<const QComboBox*>(w)) {
        if (!c->currentText().isEmpty()
            && c->fontMetrics().horizontalAdvance(c->currentText()) > comboField(c).width())
            report("value", c->currentText());
    } else if (const auto* h = qobject_cast<const QHeaderView*>(w)) {
        if (h->model()) {
            for (int v = 0; v < h->count(); ++v) {
                // Sections can be moved, so the visual position is turned into the logical index
                // that the size, hidden and model calls expect.
                const int logical = h->logicalIndex(v);
                if (h->isSectionHidden(logical))
                    continue;
                // A grid shows its other columns when scrolled; each
                // column's heading must fit the column.
                const bool last = h->stretchLastSection() && v == h->count() - 1;
                // A stretched last section takes whatever width is left over, so its size is not
                // held against it.
                if (h->sectionSize(logical) < h->sectionSizeHint(logical) && !last)
                    report("heading", h->model()->headerData(logical, h->orientation()).toString());
            }
        }
    }
    // A text control partly outside the container that holds it in pixels,
    // or cut at the side of a scrolling view.
    QString text = w->property("text").toString();
    // Properties are read by name to cover many classes at once; a missing one gives an empty
    // string and the next is tried.
    if (text.isEmpty())
        text = w->property("title").toString();
    if (text.isEmpty())
        text = w->property("currentText").toString();
    if (showsText(w) && !text.isEmpty()) {
        const QWidget* parent = w->parentWidget();
        // A viewport's child may rightly lie beyond its edges, so it skips the containment test
        // and goes to the side check.
        const bool inView = parent && isViewport(parent);
        if (parent && !inView && !parent->rect().contains(textBox(w, w->geometry())))
            report("outside its parent", text);
        else if (cutBySide(w))
            report("cut by the side of its view", text);
    }
}

} // namespace

QStringList cutTexts(QWidget* root)
{
    QStringList out;
    if (!root)
        return out;
    QList<QWidget*> all = root->findChildren<QWidget*>();
    all.prepend(root);
    // Visibility is asked relative to root, so this works before root is shown. Separate windows
    // owned by root, and their contents, are left out.
    for (QWidget* w : all)
        if (w == root || (!w->isWindow() && w->window() == root->window() && w->isVisibleTo(root)))
            check(w, out);
    return out;
}

QStringList cutLines(QWidget* view)
{
    QStringList out;
    auto* area = qobject_cast<QAbstractScrollArea*>(view);
    if (!area)
        return out;
    QStringList lines;
    int margin = 0;
    if (const auto* t = qobject_cast<const QTextEdit*>(view)) {
        lines = t->toPlainText().split(QLatin1Char('\n'));
        margin = int(t->document()->documentMargin());
    } else if (const auto* p = qobject_cast<const QPlainTextEdit*>(view)) {
        lines = p->toPlainText().split(QLatin1Char('\n'));
        margin = int(p->document()->documentMargin());
    } else if (const auto* l = qobject_cast<const QListWidget*>(view)) {
        for (int i = 0; i < l->count(); ++i)
            lines.append(l->item(i)->text());
        // Views of other kinds leave the list of lines empty and so report nothing.
        margin = l->spacing() + 2;
    }
    const QFontMetrics fm(view->font());
    const int room = area->viewport()->width();
    // The margin counts on both sides: with a margin of 4 and a viewport of 200, a line of 192
    // passes and one of 193 is reported. Tabs are measured expanded.
    for (const QString& line : lines)
        if (fm.size(Qt::TextExpandTabs, line).width() + 2 * margin > room)
            out.append(pathOf(view) + QStringLiteral(": line \"") + line + QLatin1Char('"'));
    return out;
}

QStringList coveredTexts(QWidget* root)
{
    QStringList out;
    if (!root)
        return out;
    QList<QWidget*> parents = root->findChildren<QWidget*>();
    parents.prepend(root);
    for (QWidget* parent : parents) {
        if (parent != root && !parent->isVisibleTo(root))
            continue;
        // The parent's shown children in drawing order (later on top).
        QList<QWidget*> shown;
        // QObject::children() follows the stacking order of sibling widgets, so a later entry is
        // drawn above an earlier one.
        for (QObject* o : parent->children())
            if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow() && w->isVisibleTo(parent))
                shown.append(w);
        // Starting at i + 1 visits each pair once, always with the lower widget first.
        for (int i = 0; i < shown.size(); ++i)
            for (int j = i + 1; j < shown.size(); ++j) {
                QWidget* below = shown[i];
                QWidget* above = shown[j];
                if (!showsText(below) && !showsText(above))
                    continue;
                // A control that shows text counts with its text box only, any other with its
                // whole geometry. Boxes that merely touch, one ending at pixel 99 and the next
                // starting at 100, don't intersect.
                const QRect a = showsText(below) ? textBox(below, below->geometry()) : below->geometry();
                const QRect b = showsText(above) ? textBox(above, above->geometry()) : above->geometry();
                if (a.intersects(b))
                    out.append(pathOf(below) + QStringLiteral(" under ") + pathOf(above));
            }
    }
    return out;
}

} // namespace korvan
