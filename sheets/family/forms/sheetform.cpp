#include "sheets/family/forms/sheetform.h"

#include "sheets/family/confirmsheet.h"
#include "sheets/family/livechecks.h"
#include "sheets/family/forms/printersetup.h"
#include "sheets/family/forms/sheetgrid.h"
#include "sheets/family/forms/textfit.h"
#include "shared/forms/commanddoors.h"
#include "shared/forms/textedits.h"

#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace sheets {

namespace {

// The sheet's texts are set smaller, or wrapped, to stay whole in their
// places; the font they were laid out with is kept to fit each new text.
const char* const kLaidOutFont = "laidOutFont";

void fitLabel(QLabel* label)
{
    const QFont base = label->property(kLaidOutFont).value<QFont>();
    const FittedText fitted = fitText(base, label->text(), label->contentsRect().size());
    label->setFont(fitted.font);
    label->setWordWrap(fitted.wrapped);
}

// Sets a check box's caption smaller until the box is no wider than width.
void fitBox(QCheckBox* box, int width)
{
    QFont f = box->font();
    for (int px = pixelSizeOf(f); box->sizeHint().width() > width && px > kSmallestPixels;) {
        f.setPixelSize(--px);
        box->setFont(f);
    }
    box->adjustSize();
}

// The value cell of a live check row: after the grid's own painting, the
// blank picture stretched over the cell and the tick or the cross centred
// on it by the tick's size.
class LiveCheckDelegate : public QStyledItemDelegate {
public:
    LiveCheckDelegate(const SheetForm& form, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_form(form)
    {
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        painter->drawPixmap(option.rect, m_form.blankBitmap());
        const QPoint at = livePictureOrigin(option.rect, m_form.tickBitmap().size());
        painter->drawPixmap(at,
            liveValueShowsTick(index.data().toString()) ? m_form.tickBitmap() : m_form.crossBitmap());
    }

private:
    const SheetForm& m_form;
};

} // namespace

BlockImage::BlockImage(const QSize& size, QWidget* parent)
    : QWidget(parent)
    , m_image(size, QImage::Format_RGB32)
{
    setObjectName(QStringLiteral("blockimage"));
    m_image.fill(Qt::white);
    setFixedSize(size);
}

void BlockImage::drawBlockMark()
{
    QPainter p(&m_image);
    p.setBrush(QColor(0, 0, 255));
    p.setPen(QColor(0, 0, 0));
    for (const auto& quad : blockMarkQuads()) {
        const QPoint points[4] = {quad[0], quad[1], quad[2], quad[3]};
        p.drawPolygon(points, 4);
    }
    p.end();
    update();
}

void BlockImage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, m_image);
}

SheetForm::SheetForm(ConfirmSheet& sheet, QWidget* parent)
    : QWidget(parent)
    , m_sheet(sheet)
{
    const Member& m = sheet.member();
    setObjectName(m.objectName());
    setProperty("formClass", m.formClass);
    setWindowTitle(m.caption);
    if (m.stayOnTop)
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    // Printed texts stay searchable: no ligatures that a PDF reader would
    // give back as single letters.
    QFont font = this->font();
    font.setStyleStrategy(QFont::PreferNoShaping);
    setFont(font);

    // The sheet at the size it was laid out for, in a window that scrolls
    // it where the screen below the programs' bars holds less.
    m_page = new QWidget;
    m_page->setObjectName(QStringLiteral("sheetpage"));
    m_page->setFixedSize(m.layout.size);
    m_page->setAutoFillBackground(true);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("sheetscroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(m_page);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    resize(m.layout.size);
    QWidget* page = m_page;

    // Hidden controls that take no part in the sheet: the logo picture and
    // the two buttons.
    auto* logo = new QLabel(page);
    logo->setObjectName(QStringLiteral("Image1"));
    logo->setPixmap(QPixmap(QStringLiteral(":/sheets/sheetlogo.jpg")));
    logo->setGeometry(8, 8, 64, 64);
    logo->hide();
    m_button1 = new QPushButton(QStringLiteral("Button1"), page);
    m_button1->setObjectName(QStringLiteral("Button1"));
    m_button1->hide();
    auto* button2 = new QPushButton(QStringLiteral("Button2"), page);
    button2->setObjectName(QStringLiteral("Button2"));
    button2->hide();
    if (m.handlers.button1RunsLabelCopy)
        korvan::commands::onRun(korvan::commands::addButtonCommand(m_button1), this, 
            [this] { (void)m_sheet.labelCopy(); });   // Button1Click; the sheet tells its own failure

    m_blockimage = new BlockImage(m.layout.blockImage.size(), page);
    m_blockimage->move(m.layout.blockImage.topLeft());

    for (const TextDef& t : m.layout.texts) {
        auto* label = new QLabel(page);
        label->setObjectName(t.name);
        label->setTextFormat(Qt::PlainText);   // table texts are never markup
        label->setGeometry(t.rect);
        QFont f = label->font();
        f.setPixelSize(t.pixelSize);
        label->setFont(f);
        label->setProperty(kLaidOutFont, f);
        label->setAlignment(t.centred ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
        m_texts.append({t.field, label});
    }
    for (const GridDef& g : m.layout.grids) {
        auto* grid = new SheetGrid(g, sheet.chipTable(), page);
        m_grids.insert(g.name, grid);
        // A grid whose click does something: a click on its cell (a live
        // check row's value cell, any cell of a grid that posts) is the door
        // of its command.
        const int live = liveColumn(g);
        if (live >= 0 || postsOnClick(g.name))
            korvan::commands::onRun(korvan::commands::addLinesCommand(grid, korvan::commands::LineUse::Click,
                                        QString(),
                                        [live](const QModelIndex& cell) { return live < 0 || cell.column() == live; }),
                this, [this, grid, name = g.name] { cellClicked(name, grid->currentColumn()); });
    }
    for (const MemoDef& d : m.layout.memos) {
        auto* edit = new korvan::PlainTextEdit(page);
        edit->setObjectName(d.name);
        edit->setGeometry(d.rect);
        edit->setLineWrapMode(QPlainTextEdit::NoWrap);
        drawSheetFrame(edit);
        // customersigeditClick, korvansigeditClick: a press in the box is
        // the door of its command, edit and post.
        QAction* post = korvan::commands::addCommand(edit, d.name, d.name);
        korvan::commands::bindPress(edit, post);
        korvan::commands::onRun(post, this, [this] {
            (void)m_sheet.editAndPost(); // the sheet tells its own failure
        });
        korvan::commands::connectNoCommand(edit, &QPlainTextEdit::textChanged, this,
            [this, edit, field = d.field] {
                if (m_refreshing)
                    return;
                if (m_sheet.chipTable().value(field) != edit->toPlainText())
                    m_sheet.chipTable().setValue(field, edit->toPlainText());
            },
            "keeps what is typed in the box in the record, which Post writes");
        m_memos.insert(d.field, edit);
    }
    // The option boxes lie over the value cells of their rows.
    for (const CheckBoxDef& b : m.boxes) {
        auto* box = new QCheckBox(QString(b.caption).replace(QLatin1Char('&'), QStringLiteral("&&")), page);
        box->setObjectName(b.name);
        box->setChecked(b.checked);
        box->adjustSize();
        m_boxes.insert(b.name, box);
        korvan::commands::onChange(korvan::commands::addButtonCommand(box), this, [this, name = b.name](bool on) {
            if (!m_refreshing)
                m_sheet.setBox(name, on);
        });
    }
    placeBoxes();

    // FormCreate of a sheet with live check rows: the three pictures, and
    // the value cells of check rows 1..n drawn with them.
    if (m.handlers.liveCheckRows > 0) {
        createLivePictures();
        for (int n = 1; n <= m.handlers.liveCheckRows; ++n) {
            SheetGrid* g = m_grids.value(QStringLiteral("check%1grid").arg(n));
            const int column = g ? int(g->def().fields.indexOf(QStringLiteral("CHECK%1").arg(n))) : -1;
            if (column >= 0)
                g->setItemDelegateForColumn(column, new LiveCheckDelegate(*this, g));
        }
    }

    if (m.handlers.printPopup) {
        m_printpop = korvan::commands::addPopup(this, QStringLiteral("printpop"));
        QAction* print = korvan::commands::addItem(m_printpop, QStringLiteral("printpopmenu"), QStringLiteral("Print"));
        korvan::commands::onRun(print, this, &SheetForm::printpopmenuClick);
        // A right click anywhere on the sheet opens it: on a cell, in a
        // signature box or in a cell being typed into, where the controls
        // would show their own text menus.
        korvan::commands::addPopupOn(this, m_printpop, true);
    }

    connect(&sheet.chipTable(), &ConfirmTable::changed, this, &SheetForm::refreshRecord);
    connect(&sheet, &ConfirmSheet::boxesChanged, this, &SheetForm::refreshBoxes);
    connect(&sheet, &ConfirmSheet::blockImageDrawn, m_blockimage, &BlockImage::drawBlockMark);
    refreshRecord();
    refreshBoxes();
}

SheetForm::~SheetForm() = default;

void SheetForm::placeBoxes()
{
    const Member& m = m_sheet.member();
    // The value cell that holds the boxes of an option row, and its boxes.
    struct RowCell {
        int left = 0;
        int right = 0;
        int top = 0;
        int height = 0;
        QList<QCheckBox*> boxes;
    };
    QMap<int, RowCell> rows;
    for (const CheckBoxDef& b : m.boxes) {
        QCheckBox* box = m_boxes.value(b.name);
        if (b.left >= 0) {
            box->move(b.left, b.top);
            // A caption longer than the column it stands in is set smaller.
            for (const SheetGrid* g : std::as_const(m_grids)) {
                const QRect r = g->geometry();
                const QPoint at(box->x(), box->y() + box->height() / 2);
                if (!r.contains(at))
                    continue;
                const int column = g->columnAt(at.x() - r.left() - g->frameWidth());
                if (column >= 0)
                    fitBox(box,
                        r.left() + g->frameWidth() + g->columnViewportPosition(column) + g->columnWidth(column)
                            - box->x() - 1);
                break;
            }
            continue;
        }
        const QString value = QStringLiteral("OPTION%1").arg(b.row);
        for (const GridDef& g : m.layout.grids) {
            const int c = int(g.fields.indexOf(value));
            const SheetGrid* grid = m_grids.value(g.name);
            if (c < 0 || !grid)
                continue;
            RowCell& row = rows[b.row];
            row.left = g.rect.left() + grid->frameWidth() + grid->columnViewportPosition(c);
            row.right = row.left + grid->columnWidth(c);
            row.top = g.rect.top();
            row.height = g.rect.height();
            row.boxes.append(box);
            break;
        }
    }
    // The boxes of a row side by side from 8 pixels into the cell, 12
    // apart; captions that together run past the cell are set smaller, the
    // gaps narrowed, until the row fits.
    for (const RowCell& row : std::as_const(rows)) {
        const auto widthAt = [&row](int gap) {
            int w = 8 + gap * int(row.boxes.size() - 1);
            for (const QCheckBox* box : row.boxes)
                w += box->width();
            return w;
        };
        int gap = 12;
        for (int px = pixelSizeOf(row.boxes.first()->font());
             widthAt(gap) > row.right - row.left && px > kSmallestPixels;) {
            if (gap > 6) {
                gap -= 2;
                continue;
            }
            --px;
            for (QCheckBox* box : row.boxes) {
                QFont f = box->font();
                f.setPixelSize(px);
                box->setFont(f);
                box->adjustSize();
            }
        }
        int x = row.left + 8;
        for (QCheckBox* box : row.boxes) {
            box->move(x, row.top + (row.height - box->height()) / 2);
            x += box->width() + gap;
        }
    }
}

void SheetForm::refreshRecord()
{
    m_refreshing = true;
    for (SheetGrid* g : std::as_const(m_grids))
        g->refresh();
    for (const auto& [field, label] : std::as_const(m_texts)) {
        label->setText(m_sheet.chipTable().value(field));
        fitLabel(label);
    }
    for (auto it = m_memos.cbegin(); it != m_memos.cend(); ++it) {
        const QString v = m_sheet.chipTable().value(it.key());
        if (it.value()->toPlainText() != v)
            it.value()->setPlainText(v);
    }
    m_refreshing = false;
}

void SheetForm::refreshBoxes()
{
    m_refreshing = true;
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        it.value()->setChecked(m_sheet.box(it.key()));
    m_refreshing = false;
}

void SheetForm::FormShow()
{
    (void)m_sheet.fill(); // the sheet tells its own failure; the form shows what it holds
    refreshRecord();
    refreshBoxes();
}

void SheetForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A restore from the minimised state is not a show of the form.
    if (!event->spontaneous())
        FormShow();
}

void SheetForm::createLivePictures()
{
    const QSize size(16, 16);
    m_blank = QPixmap(size);
    m_blank.fill(Qt::white);
    m_tick = m_blank;
    m_cross = m_blank;
    QPen pen(Qt::black, 2);
    {
        QPainter p(&m_tick);
        p.setPen(pen);
        const QPoint tick[3] = {QPoint(3, 8), QPoint(6, 12), QPoint(13, 3)};
        p.drawPolyline(tick, 3);
    }
    {
        QPainter p(&m_cross);
        p.setPen(pen);
        p.drawLine(3, 3, 12, 12);
        p.drawLine(12, 3, 3, 12);
    }
}

int SheetForm::liveColumn(const GridDef& grid) const
{
    for (int n = 1; n <= m_sheet.member().handlers.liveCheckRows; ++n)
        if (grid.name == QStringLiteral("check%1grid").arg(n))
            return int(grid.fields.indexOf(QStringLiteral("CHECK%1").arg(n)));
    return -1;
}

bool SheetForm::postsOnClick(const QString& gridName) const
{
    static const QStringList always = {QStringLiteral("customergrid"), QStringLiteral("projectgrid")};
    static const QStringList fileGrids = {QStringLiteral("maskfilegrid"), QStringLiteral("codefilegrid"),
        QStringLiteral("checksumgrid")};
    return always.contains(gridName) || (m_sheet.member().handlers.fileGridsPost && fileGrids.contains(gridName));
}

void SheetForm::cellClicked(const QString& gridName, int column)
{
    // The click action of live check row n: only on the cell of its own
    // field CHECKn, which toggles and is posted at once.
    const int live = m_sheet.member().handlers.liveCheckRows;
    for (int n = 1; n <= live; ++n) {
        if (gridName != QStringLiteral("check%1grid").arg(n))
            continue;
        const SheetGrid* g = m_grids.value(gridName);
        if (g && g->def().fields.value(column) == QStringLiteral("CHECK%1").arg(n))
            (void)m_sheet.toggleLiveCheck(n); // the sheet tells its own failure
        return;
    }

    // customergridCellClick, projectgridCellClick and, where the member
    // wires them, maskfilegridCellClick, codefilegridCellClick,
    // checksumgridCellClick: edit and post what the user typed.
    if (postsOnClick(gridName))
        (void)m_sheet.editAndPost(); // the sheet tells its own failure
}

void SheetForm::printpopmenuClick()
{
    if (!m_printerSetup || !m_printerSetup->execute())
        return;
    (void)m_printerSetup->print(*this); // a failed print is told by the printer layer
}

} // namespace sheets
