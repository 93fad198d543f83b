/*
 * Puts a grid table on screen: a model turns the table's rows and fields into cells, a link keeps
 * the view's current cell and the table's current record in step, and helpers build the frame,
 * commands and error report around them. Table changes reach the view through the rowChanged and
 * cursorMoved signals, while a cell picked in the view goes back through moveTo. Model rows count
 * from 0 and records from 1, so the link converts at each crossing. The model and the link hold
 * the table by reference, so it must outlive them.
 */
#include "emudesk/debugwin/forms/gridtableview.h"

#include "shared/forms/commanddoors.h"
#include "shared/prompter.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace emudesk {

GridTableModel::GridTableModel(GridTable& table, QStringList titles, QObject* parent)
    : QAbstractTableModel(parent), m_table(table), m_titles(std::move(titles))
{
    for (int c = 0; c < m_table.fieldCount(); ++c)
        m_centred.append(false);
    // A changed row repaints across its full width, but only its texts; alignment is not
    // announced.
    connect(&m_table, &GridTable::rowChanged, this, [this](int row) {
        emit dataChanged(index(row, 0), index(row, columnCount() - 1), {Qt::DisplayRole});
    });
}

// The id depends on the row alone, so repeated calls for one cell give equal indexes, as Qt's
// comparison includes the id. A position out of range, such as row -1 from record 0, yields an
// invalid index.
QModelIndex GridTableModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return {};
    // Fibonacci hashing of the row: neighbouring rows land far apart.
    return createIndex(row, column, quintptr(row) * quintptr(0x9E3779B97F4A7C15ull));
}

int GridTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells have no children in a flat table.
    return parent.isValid() ? 0 : m_table.rowCount();
}

int GridTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_table.fieldCount();
}

QVariant GridTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return m_table.value(index.row(), index.column());
    if (role == Qt::TextAlignmentRole && m_centred.value(index.column()))
        return int(Qt::AlignCenter);
    return {};
}

QVariant GridTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_titles.value(section);
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section + 1;
    return {};
}

void GridTableModel::setTitle(int column, const QString& title)
{
    if (column < 0 || column >= m_titles.size())
        return;
    m_titles[column] = title;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

// Emits no signal, so a view already painted keeps the old alignment until it next repaints.
void GridTableModel::setCentred(int column, bool centred)
{
    if (column >= 0 && column < m_centred.size())
        m_centred[column] = centred;
}

// The view needs its model before this runs: setModel gives the view a new selection model, and
// the connection below is to the present one.
GridCursorLink::GridCursorLink(GridTable& table, QTableView* view, QObject* parent)
    : QObject(parent), m_table(table), m_view(view)
{
    connect(&m_table, &GridTable::cursorMoved, this, &GridCursorLink::followCursor);
    korvan::commands::connectNoCommand(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex& current) {
            // The guard stops the echo: moveTo can emit cursorMoved, which would set the current
            // cell again. Row 4 becomes record 5.
            if (m_syncing || !current.isValid())
                return;
            m_syncing = true;
            m_table.moveTo(current.row() + 1);
            m_syncing = false;
        },
        "the line moved to is the table's current record");
    // No signal has come yet, so the starting record is shown by hand.
    followCursor(m_table.recNo());
}

void GridCursorLink::followCursor(int recNo)
{
    if (m_syncing)
        return;
    m_syncing = true;
    // Keeps the user's column while the row changes; with no current cell the column is -1, which
    // becomes 0.
    const int column = std::max(0, m_view->currentIndex().column());
    const QModelIndex index = m_view->model()->index(recNo - 1, column);
    m_view->setCurrentIndex(index);
    m_view->scrollTo(index);
    m_syncing = false;
}

void GridCursorLink::focusColumn(int column)
{
    // The record stays the same, so the guard keeps the cell change from reaching moveTo.
    m_syncing = true;
    m_view->setCurrentIndex(m_view->model()->index(m_table.recNo() - 1, column));
    m_syncing = false;
    m_view->setFocus();
}

void addGridCommands(QWidget* owner, QToolBar* bar, QMenu* popup, const QList<GridCommandButton>& commands,
    QSize buttonSize)
{
    for (const GridCommandButton& c : commands) {
        // One command: the pop-up item and the tool button are its doors.
        QAction* command =
            korvan::commands::addItem(popup, QLatin1String(c.popupItem), QLatin1String(c.popupCaption));
        command->setIcon(owner->style()->standardIcon(c.icon));
        korvan::commands::onRun(command, owner, c.handler);
        // The size is set only when a button comes back, so a null result is tolerated.
        if (QToolButton* button = korvan::commands::addToolButton(bar, command, QLatin1String(c.button),
                QLatin1String(c.hint)))
            button->setFixedSize(buttonSize);
    }
}

GridWindowFrame buildGridWindowFrame(QWidget* window, const QString& pagesName, const QString& sheetName)
{
    GridWindowFrame frame;
    auto* outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    frame.bar = new QToolBar(window);
    frame.bar->setObjectName(QStringLiteral("ToolBar1"));
    frame.bar->setIconSize(QSize(16, 16));
    outer->addWidget(frame.bar);

    frame.pages = new QTabWidget(window);
    frame.pages->setObjectName(pagesName);
    outer->addWidget(frame.pages, 1);
    frame.sheet = new QWidget(frame.pages);
    frame.sheet->setObjectName(sheetName);
    // The tab copies the title now, so the window's title must be set before this call. The sheet
    // has no layout yet.
    frame.pages->addTab(frame.sheet, window->windowTitle());
    return frame;
}

void setUpReadOnlyGrid(QTableView* grid)
{
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->setVisible(false);
    grid->verticalHeader()->setDefaultSectionSize(18);
}

void reportGridTableErrorOnce(korvan::Prompter& prompter, bool& shown, const QString& windowTitle,
    const QString& error)
{
    if (shown)
        return;
    // Set before the box opens, so a call made while it is still open returns at once. The caller
    // owns the flag, and its lifetime decides how long the silence lasts.
    shown = true;
    prompter.messageBox(korvan::Prompter::Warning, windowTitle,
        error + QStringLiteral("\nThe %1 table is shown but not kept.").arg(windowTitle.toLower()), korvan::Prompter::Ok);
}

} // namespace emudesk
