/*
 * Shows the current record of a ConfirmTable as a one-row grid with a cell for each field of its
 * GridDef, and draws the thin sheet border that other framed widgets can share. The constructor
 * fixes the geometry, column widths and cell flags, then refresh() pulls the values from the
 * table. Typing goes the other way: onItemChanged() hands the new text to the table's edit buffer,
 * and nothing here posts it. The table's change signal makes the owning form call refresh() again,
 * so m_refreshing keeps the two directions from feeding each other.
 */
#include "sheets/family/forms/sheetgrid.h"

#include "sheets/family/confirmtable.h"
#include "sheets/family/forms/textfit.h"
#include "shared/forms/commanddoors.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace sheets {

namespace {
const QColor kHeadingColour(180, 180, 180);   // the system's active-border colour

// Paints its frame's border in place of the frame's own painting.
class SheetFrame : public QObject {
public:
    using QObject::QObject;
    // Returning true for a paint event keeps QFrame from drawing its own box; other events pass
    // through. A scroll area's contents are painted on its viewport, a separate widget, so they
    // are not affected.
    [[nodiscard]] bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* frame = qobject_cast<QFrame*>(watched);
        if (event->type() != QEvent::Paint || !frame)
            return false;
        QPainter p(frame);
        p.setPen(QPen(frame->palette().color(QPalette::Dark), 1));
        p.setBrush(Qt::NoBrush);
        // A pen one pixel wide is centred on its path, so the half-pixel inset lands it on whole
        // pixels: a frame 100 wide gets lines from 0.5 to 99.5, covering pixel columns 0 and 99.
        p.drawRect(QRectF(frame->rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        return true;
    }
};

// Draws a cell's text whole: set smaller, or wrapped, where it is longer
// than its cell, instead of cut with an ellipsis.
class FitTextDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        // With the text taken out, the style draws just the cell's background and decoration;
        // otherwise the text would appear twice.
        opt.text.clear();
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        if (text.isEmpty())
            return;
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect area = opt.rect.adjusted(margin, 0, -margin, 0);
        const FittedText fitted = fitText(opt.font, text, area.size());
        painter->save();
        painter->setFont(fitted.font);
        // initStyleOption() has put the item's foreground brush into this palette role, so the
        // colour set on the item is the one used.
        painter->setPen(opt.palette.color(QPalette::Text));
        painter->setClipRect(opt.rect);
        painter->drawText(area, int(opt.displayAlignment) | (fitted.wrapped ? int(Qt::TextWordWrap) : 0), text);
        painter->restore();
    }
};
} // namespace

void drawSheetFrame(QFrame* frame)
{
    // The contents stand one pixel inside the border, the border's width.
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame->setLineWidth(1);
    // The frame owns the filter, which therefore goes away with it.
    frame->installEventFilter(new SheetFrame(frame));
}

SheetGrid::SheetGrid(const GridDef& def, ConfirmTable& table, QWidget* parent)
    : QTableWidget(1, int(def.fields.size()), parent)
    , m_def(def)
    , m_table(table)
{
    setObjectName(def.name);
    setGeometry(def.rect);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    drawSheetFrame(this);
    setShowGrid(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(def.editable.isEmpty() ? Qt::NoFocus : Qt::StrongFocus);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
        | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    QFont f = font();
    f.setPixelSize(13);
    setFont(f);
    setItemDelegate(new FitTextDelegate(this));

    const int inner = def.rect.width() - 2;
    const int n = int(def.fields.size());
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->resizeSection(0, def.rect.height() - 2);
    horizontalHeader()->setMinimumSectionSize(1);
    int used = 0;
    for (int c = 0; c < n; ++c) {
        // Given widths count only when there is one for each column; otherwise the columns share
        // the space equally. The last column takes what is left, so rounding leaves no gap: 100
        // pixels over three fields give 33, 33 and 34.
        int w = def.widths.size() == n ? def.widths.at(c) : inner / n;
        if (c == n - 1)
            w = std::max(1, inner - used);
        horizontalHeader()->resizeSection(c, w);
        used += w;
    }

    const bool heading = def.style == GridDef::Heading || def.style == GridDef::HeadingCentred;
    const bool centred = def.style == GridDef::Centred || def.style == GridDef::HeadingCentred;
    for (int c = 0; c < n; ++c) {
        auto* item = new QTableWidgetItem;
        Qt::ItemFlags flags = Qt::ItemIsEnabled;
        // The edit triggers apply to the whole grid; this flag decides which cells really open an
        // editor.
        if (def.editable.contains(def.fields.at(c)))
            flags |= Qt::ItemIsEditable | Qt::ItemIsSelectable;
        item->setFlags(flags);
        const Qt::Alignment vertical = def.style == GridDef::PlainTop ? Qt::AlignTop : Qt::AlignVCenter;
        item->setTextAlignment(centred ? Qt::Alignment(Qt::AlignCenter) : (Qt::AlignLeft | vertical));
        item->setBackground(heading ? QBrush(kHeadingColour) : QBrush(Qt::white));
        item->setForeground(QBrush(Qt::black));
        setItem(0, c, item);
    }
    // Connected after the cells are built, because a change reported for a still empty editable
    // cell would overwrite the record's value with nothing.
    korvan::commands::connectNoCommand(this, &QTableWidget::itemChanged, this, &SheetGrid::onItemChanged,
        "what is typed in a cell goes into the table's edit buffer; the sheet's commands post it");
    refresh();
}

QString SheetGrid::cellText(const QString& field) const
{
    const int c = int(m_def.fields.indexOf(field));
    return c < 0 ? QString() : item(0, c)->text();
}

void SheetGrid::refresh()
{
    m_refreshing = true;
    for (int c = 0; c < m_def.fields.size(); ++c) {
        const QString v = m_table.value(m_def.fields.at(c));
        if (item(0, c)->text() != v)
            item(0, c)->setText(v);
    }
    m_refreshing = false;
}

void SheetGrid::onItemChanged(QTableWidgetItem* item)
{
    if (m_refreshing || !item)
        return;
    const QString field = m_def.fields.value(item->column());
    if (!m_def.editable.contains(field))
        return;
    // A change of an item's look also arrives here, and equal text must not reach the edit buffer.
    if (m_table.value(field) != item->text())
        m_table.setValue(field, item->text());
}

} // namespace sheets
