/*
 * Builds the memory grid and joins it to the MemoryWindow that holds its table and commands.
 * Buttons, menu items and cell clicks go through the slots here to m_window.commands(). In the
 * other direction, m_window reaches the grid through the MemoryGridView overrides. Failures in
 * opening or writing the table meet in reportTableError.
 */
#include "emudesk/debugwin/forms/tpmemory.h"

#include "emudesk/debugwin/forms/gridtableview.h"

#include "shared/forms/commanddoors.h"
#include "shared/installfolder.h"
#include "shared/prompter.h"

#include <QHeaderView>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace emudesk {

// m_window receives this object as its view before the grid and the cursor link exist. The
// overrides use both pointers without a null test, so nothing that may call the view can run until
// they are built.
Tpmemory::Tpmemory(korvan::Prompter& prompter, QWidget* parent)
    : QWidget(parent), m_prompter(prompter), m_window(prompter, *this)
{
    setObjectName(QStringLiteral("pmemory"));
    setWindowTitle(QStringLiteral("Memory"));

    const GridWindowFrame frame =
        buildGridWindowFrame(this, QStringLiteral("pagememory"), QStringLiteral("memorysheet"));
    QToolBar* bar = frame.bar;
    QWidget* sheet = frame.sheet;
    auto* sheetLayout = new QVBoxLayout(sheet);
    sheetLayout->setContentsMargins(0, 0, 0, 0);

    // ADR, then the 16 bytes of the row: columns "0" to "9" and "A" to "F".
    QStringList titles{QStringLiteral("ADR")};
    // Gives 17 titles with ADR: byte 10 becomes "a" in base 16 and is shown as "A", in column 11.
    for (int b = 0; b < 16; ++b)
        titles.append(QString::number(b, 16).toUpper());
    GridTable& table = m_window.memorytable();
    m_model = new GridTableModel(table, titles, this);
    // Starts at 1, leaving the ADR column with the model's own alignment.
    for (int c = 1; c <= 16; ++c)
        m_model->setCentred(c, true);
    m_memorygrid = new QTableView(sheet);
    m_memorygrid->setObjectName(QStringLiteral("memorygrid"));
    m_memorygrid->setModel(m_model);
    setUpReadOnlyGrid(m_memorygrid);
    // The default size applies to existing columns too, so it must come before the wider ADR
    // column is set, and both need the model in place. The columns then take 34 + 16 * 24 = 418
    // pixels.
    m_memorygrid->horizontalHeader()->setDefaultSectionSize(24);
    m_memorygrid->setColumnWidth(0, 34);
    sheetLayout->addWidget(m_memorygrid);
    m_cursor = new GridCursorLink(table, m_memorygrid, this);

    m_popup = korvan::commands::addPopup(this, QStringLiteral("PopupMenu1"));
    // Each entry's action calls the public slot, so a button, a menu item and a direct call of the
    // slot take the same path.
    addGridCommands(this, bar, m_popup,
        {
            {"ToolButton1", "Find", "memoryfind", "Find", [this] { memoryfindClick(); },
                QStyle::SP_FileDialogContentsView},
            {"ToolButton2", "Find Previous", "memoryfindprevious", "Find Previous",
                [this] { memoryfindpreviousClick(); }, QStyle::SP_FileDialogDetailedView},
            {"ToolButton3", "Next", "memorynext", "Next", [this] { memorynextClick(); }, QStyle::SP_ArrowDown},
            {"ToolButton7", "Next Page", "memorynextpage", "Next Page", [this] { memorynextpageClick(); },
                QStyle::SP_MediaSeekForward},
            {"ToolButton4", "End", "memoryend", "End", [this] { memoryendClick(); }, QStyle::SP_MediaSkipForward},
            {"ToolButton5", "Previous", "memoryprevious", "Previous", [this] { memorypreviousClick(); },
                QStyle::SP_ArrowUp},
            {"ToolButton8", "Previous Page", "memorypreviouspage", "Previous Page",
                [this] { memorypreviouspageClick(); }, QStyle::SP_MediaSeekBackward},
            {"ToolButton6", "Start", "memorystart", "Start", [this] { memorystartClick(); },
                QStyle::SP_MediaSkipBackward},
            {"ToolButton13", "Clear", "memoryclear", "Clear", [this] { memoryclearClick(); },
                QStyle::SP_DialogResetButton},
        },
        QSize(40, 25));
    korvan::commands::addPopupOn(sheet, m_popup);
    // A click on a cell is the door of the grid's command.
    korvan::commands::onRun(korvan::commands::addLinesCommand(m_memorygrid, korvan::commands::LineUse::Click), this,
        [this] { memorygridCellClick(m_memorygrid->currentIndex().row(), m_memorygrid->currentIndex().column()); });
    // Connected before the table is opened, so a write failure during opening is reported as well.
    connect(&table, &GridTable::writeFailed, this, &Tpmemory::reportTableError);

    QString error;
    // Comes last because opening may already need the grid, the cursor link and the window title
    // used in the report.
    if (!m_window.openTable(korvan::installPath(QStringLiteral("memorya.db")), &error))
        reportTableError(error);
}

void Tpmemory::reportTableError(const QString& error)
{
    // Opening and write failures share the one m_errorShown flag, so a failing table does not
    // bring up a box for each write.
    reportGridTableErrorOnce(m_prompter, m_errorShown, windowTitle(), error);
}

void Tpmemory::setGridVisible(bool visible)
{
    m_memorygrid->setVisible(visible);
}

void Tpmemory::setGridEnabled(bool enabled)
{
    m_memorygrid->setEnabled(enabled);
}

void Tpmemory::focusColumn(int column)
{
    m_cursor->focusColumn(column);
}

// These slots hold no logic of their own; a change in how the grid moves or searches belongs in
// the commands object.
void Tpmemory::memoryfindClick() { m_window.commands().find(); }
void Tpmemory::memoryfindpreviousClick() { m_window.commands().findPrevious(); }
void Tpmemory::memorynextClick() { m_window.commands().next(); }
void Tpmemory::memorynextpageClick() { m_window.commands().nextPage(); }
void Tpmemory::memoryendClick() { m_window.commands().end(); }
void Tpmemory::memorypreviousClick() { m_window.commands().previous(); }
void Tpmemory::memorypreviouspageClick() { m_window.commands().previousPage(); }
void Tpmemory::memorystartClick() { m_window.commands().start(); }
void Tpmemory::memoryclearClick() { m_window.commands().clear(); }

// Column 0 is the address and byte b stands in column b + 1; the column is passed on unshifted.
void Tpmemory::memorygridCellClick(int row, int column)
{
    m_window.commands().cellClicked(row, column);
}

} // namespace emudesk
