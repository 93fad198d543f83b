/*
 * Shows the rows of the register table in a grid with a column of named text labels beside it,
 * while m_window holds the table, the commands and the refresh. The constructor builds the widgets
 * first, then connects the table's signals, and only then opens the table. From there changes run
 * in two directions: the table's signals rewrite grid cells and move the grid's current cell, and
 * a cell chosen in the grid moves the table's cursor. Both directions share the m_syncing flag,
 * which stops one from setting off the other. Panel labels are reached by name through m_labels.
 */
#include "emudesk/debugwin/forms/tpregister.h"

#include "emudesk/debugwin/forms/gridtableview.h"

#include "shared/forms/commanddoors.h"
#include "shared/installfolder.h"
#include "shared/prompter.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace emudesk {

namespace {

// Left edges of the panel's columns and the height of a panel line.
constexpr int kTitleLeft = 8;
// The gaps between these edges are also the label widths: a title gets 120 - 8 = 112 pixels and a
// value 172 - 120 = 52, so moving one edge resizes the column to its left.
constexpr int kValueLeft = 120;
constexpr int kCommentLeft = 172;
constexpr int kLine = 20;

} // namespace

// m_window is handed this widget twice, as panel view and as command view, while m_registergrid is
// still null. setGridVisible and focusColumn use the grid without a test, so they may be called
// only after the constructor has made it.
Tpregister::Tpregister(korvan::Prompter& prompter, QWidget* parent)
    : QWidget(parent), m_prompter(prompter), m_window(prompter, *this, *this)
{
    setObjectName(QStringLiteral("pregister"));
    setWindowTitle(QStringLiteral("Register"));

    const GridWindowFrame frame =
        buildGridWindowFrame(this, QStringLiteral("pageregister"), QStringLiteral("registersheet"));
    QToolBar* bar = frame.bar;
    QWidget* sheet = frame.sheet;
    auto* sheetLayout = new QVBoxLayout(sheet);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Horizontal, sheet);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    sheetLayout->addWidget(splitter);

    // The grid: one line per row of the table; WRITE is never shown.
    const GridTable& table = m_window.registertable();
    // The row count is taken before the table is opened and this class does not change it later,
    // so the table has to keep the number of rows it has here.
    m_registergrid = new QTableWidget(table.rowCount(), table.fieldCount(), splitter);
    m_registergrid->setObjectName(QStringLiteral("registergrid"));
    m_registergrid->setHorizontalHeaderLabels({QStringLiteral("NUMBER"), QStringLiteral("NAME"), QStringLiteral("ADR"),
        QStringLiteral("READ"), QStringLiteral("WRITE")});
    // Hidden rather than left out, so that grid columns keep the same numbers as table fields;
    // showRow fills both by one index.
    m_registergrid->setColumnHidden(4, true);
    m_registergrid->setColumnWidth(0, 34);
    m_registergrid->setColumnWidth(2, 43);
    setUpReadOnlyGrid(m_registergrid);
    m_registergrid->resize(249, m_registergrid->height());
    splitter->addWidget(m_registergrid);

    auto* scroll = new QScrollArea(splitter);
    // Made without a parent because setWidget hands the panel to the scroll area, which then owns
    // it.
    m_panel = new QWidget;
    m_panel->setObjectName(QStringLiteral("registerpanel"));
    scroll->setWidget(m_panel);
    splitter->addWidget(scroll);
    splitter->setSizes({249, 260});

    // The panel: title, value and (where there is one) comment of each line.
    struct Line {
        const char* title;
        const char* titleText;
        const char* value;
        const char* valueText;
        const char* comment;
        const char* commentText;
    };
    // The name strings are the keys under which setPanelText and its siblings find a label, so
    // they must match the names m_window uses. A null comment means the line has no third label.
    // The comment named stack0statuscomment stands on the Y register's line.
    const Line lines[] = {
        {"programcounterinregistertitle", "Program Counter:", "programcounterinregistervalue", "0000", nullptr, nullptr},
        {"stackinregistertitle", "Stack:", "stackinregistervalue", "XXXX", nullptr, nullptr},
        {"statusinregistertitle", "Status:", "statusinregistervalue", "XX", "statuscomment", "(IEZC)"},
        {"accumulatorinregistertitle", "Accumulator:", "accumulatorinregistervalue", "XX", nullptr, nullptr},
        {"xregistertitle", "X register:", "xregistervalue", "   XX", nullptr, nullptr},
        {"yregistertitle", "Y register:", "yregistervalue", "XX", "stack0statuscomment", "(EZC)"},
        {"stack1pctitle", "Stack1 PC:", "stack1pcvalue", "XXX", nullptr, nullptr},
        {"stack1statustitle", "Stack1 status:", "stack1statusvalue", "X", "stack1statuscomment", "(EZC)"},
        {"stack2pctitle", "Stack2 PC:", "stack2pcvalue", "XXX", nullptr, nullptr},
        {"stack2statustitle", "Stack2 status:", "stack2statusvalue", "X", "stack2statuscomment", "(EZC)"},
        {"stack3pctitle", "Stack3 PC:", "stack3pcvalue", "XXX", nullptr, nullptr},
        {"stack3statustitle", "Stack3 status:", "stack3statusvalue", "X", "stack3statuscomment", "(EZC)"},
    };
    int top = 8;
    // Twelve lines of 20 pixels starting at 8 leave top at 248; half a line more puts the heading
    // of the next block at 258 and its first level at 278.
    for (const Line& l : lines) {
        panelLabel(QLatin1String(l.title), QLatin1String(l.titleText), kTitleLeft, top, kValueLeft - kTitleLeft);
        panelLabel(QLatin1String(l.value), QLatin1String(l.valueText), kValueLeft, top, kCommentLeft - kValueLeft);
        if (l.comment)
            panelLabel(QLatin1String(l.comment), QLatin1String(l.commentText), kCommentLeft, top, 60);
        top += kLine;
    }
    // The FSR stack: hidden until a refresh of such a chip shows it.
    top += kLine / 2;
    const QList<PanelLabel>& fsr = fsrStackLabels();
    panelLabel(fsr.at(0).name, fsr.at(0).caption, kTitleLeft, top, 90)->setVisible(false);
    panelLabel(fsr.at(1).name, fsr.at(1).caption, kTitleLeft + 92, top, 40)->setVisible(false);
    top += kLine;
    // After the heading pair the list is read as name and value pairs, so its size must be even.
    // The first 16 pairs form the left column, the following ones the right. For i = 32 the level
    // is 30 / 2 % 16 = 15, the last on the left; for i = 34 it is 16 % 16 = 0 with high set, the
    // first on the right.
    for (int i = 2; i < fsr.size(); i += 2) {
        const int level = (i - 2) / 2 % 16;
        const bool high = i - 2 >= 32;
        const int left = high ? 136 : kTitleLeft;
        const int y = top + level * kLine;
        panelLabel(fsr.at(i).name, fsr.at(i).caption, left, y, 84)->setVisible(false);
        panelLabel(fsr.at(i + 1).name, fsr.at(i + 1).caption, left + 86, y, 36)->setVisible(false);
    }
    // The scroll area does not resize its widget by default, so the panel needs an explicit size
    // that covers all 16 levels: 278 + 320 + 8 = 606 pixels high.
    m_panel->resize(270, top + 16 * kLine + 8);

    // Creates m_popup, so it has to run before the pop-up is attached to the window and the sheet.
    buildCommands(bar);
    korvan::commands::addPopupOn(this, m_popup);
    korvan::commands::addPopupOn(sheet, m_popup);

    auto* hidden = new QPushButton(QStringLiteral("Button1"), this);
    hidden->setObjectName(QStringLiteral("Button1"));
    hidden->setVisible(false);
    korvan::commands::onRun(korvan::commands::addButtonCommand(hidden), this, &Tpregister::Button1Click);

    // The grid follows the table and the table the grid's cursor.
    GridTable& t = m_window.registertable();
    // Connected before openTable, so that row changes, cursor moves and write errors signalled
    // during the opening already reach the grid.
    connect(&t, &GridTable::rowChanged, this, &Tpregister::showRow);
    connect(&t, &GridTable::cursorMoved, this, &Tpregister::followCursor);
    connect(&t, &GridTable::writeFailed, this, &Tpregister::reportTableError);
    // A click on a cell is the door of the grid's command; the cell the
    // keyboard moves to is the table's current record.
    korvan::commands::onRun(korvan::commands::addLinesCommand(m_registergrid, korvan::commands::LineUse::Click), this,
        [this] { registergridCellClick(m_registergrid->currentRow(), m_registergrid->currentColumn()); });
    korvan::commands::connectNoCommand(m_registergrid, &QTableWidget::currentCellChanged, this,
        [this](int row, int column) { gridCurrentChanged(row, column); },
        "the cell moved to is the table's current record");

    QString error;
    const bool opened = m_window.openTable(korvan::installPath(QStringLiteral("registera.db")), &error);
    // Fills every cell whether or not the opening signalled changes, and also when it failed. The
    // error is reported last, once the grid has its contents and its current row.
    for (int row = 0; row < t.rowCount(); ++row)
        showRow(row);
    followCursor(t.recNo());
    if (!opened)
        reportTableError(error);
}

// Creates a label as a child of m_panel and files it in m_labels. Names must be unique: a second
// label of the same name would replace the first in the hash, and later text changes would miss
// the first. The height of kLine - 2 leaves two pixels between lines.
QLabel* Tpregister::panelLabel(const QString& name, const QString& caption, int left, int top, int width)
{
    auto* l = new QLabel(caption, m_panel);
    l->setObjectName(name);
    l->setGeometry(left, top, width, kLine - 2);
    m_labels.insert(name, l);
    return l;
}

void Tpregister::buildCommands(QToolBar* bar)
{
    // The pop-up must exist before addGridCommands gets it. Each entry below pairs a tool button
    // with a menu item and gives both one handler, so the two ways in cannot drift apart.
    m_popup = korvan::commands::addPopup(this, QStringLiteral("PopupMenu1"));
    addGridCommands(this, bar, m_popup,
        {
            {"buttonregisterfind", "Find", "registerfindpop", "Find", [this] { buttonregisterfindClick(); },
                QStyle::SP_FileDialogContentsView},
            {"butttonregisterfindprevious", "Find Previous", "registerfindpreviouspop", "Find Previous",
                [this] { butttonregisterfindpreviousClick(); }, QStyle::SP_FileDialogDetailedView},
            {"buttonregisternext", "Next", "registernextpop", "Next", [this] { buttonregisternextClick(); },
                QStyle::SP_ArrowDown},
            {"buttonregisternextpage", "Next Page", "registernextpagepop", "Next Page",
                [this] { buttonregisternextpageClick(); }, QStyle::SP_MediaSeekForward},
            {"buttonregisterend", "End", "registerendpop", "End", [this] { buttonregisterendClick(); },
                QStyle::SP_MediaSkipForward},
            {"buttonregisterprevious", "Previous", "registerpreviouspop", "Previous",
                [this] { buttonregisterpreviousClick(); }, QStyle::SP_ArrowUp},
            {"buttonregisterpreviouspage", "Previous Page", "registerpreviouspagepop", "Previous Page",
                [this] { buttonregisterpreviouspageClick(); }, QStyle::SP_MediaSeekBackward},
            {"buttonregisterstart", "Start", "registerstartpop", "Start", [this] { buttonregisterstartClick(); },
                QStyle::SP_MediaSkipBackward},
            {"buttonregisterclear", "Clear", "registerclearpop", "Clear", [this] { registerclearpopClick(); },
                QStyle::SP_DialogResetButton},
        },
        QSize(40, 24));
}

void Tpregister::setRefreshSource(std::function<RegisterRefreshInput()> source)
{
    m_window.setRefreshSource(std::move(source));
}

void Tpregister::setStopProgramCounterSink(std::function<void(int)> sink)
{
    m_window.setStopProgramCounterSink(std::move(sink));
}

// Copies one table row, counted from 0, into the grid. Items are created the first time a row is
// shown; afterwards a cell is touched only when its text differs, which spares needless change
// signals and repaints when a refresh rewrites equal values.
void Tpregister::showRow(int row)
{
    const GridTable& t = m_window.registertable();
    for (int c = 0; c < t.fieldCount(); ++c) {
        QTableWidgetItem* item = m_registergrid->item(row, c);
        const QString text = t.value(row, c);
        if (!item)
            m_registergrid->setItem(row, c, new QTableWidgetItem(text));
        else if (item->text() != text)
            item->setText(text);
    }
}

// Moves the grid to the table's record. Records count from 1 and grid rows from 0, so record 5 is
// row 4. With m_syncing set, the currentCellChanged that setCurrentCell causes is ignored by
// gridCurrentChanged instead of moving the table again.
void Tpregister::followCursor(int recNo)
{
    if (m_syncing)
        return;
    m_syncing = true;
    // currentColumn() is -1 while the grid has no current cell; column 0 is used then.
    const int column = std::max(0, m_registergrid->currentColumn());
    m_registergrid->setCurrentCell(recNo - 1, column);
    m_registergrid->scrollToItem(m_registergrid->item(recNo - 1, column));
    m_syncing = false;
}

// The opposite way: grid row 4 becomes record 5. A row of -1 means that no cell is current and
// leaves the table's cursor alone.
void Tpregister::gridCurrentChanged(int row, int)
{
    if (m_syncing || row < 0)
        return;
    m_syncing = true;
    m_window.registertable().moveTo(row + 1);
    m_syncing = false;
}

// A failed opening and later write failures share m_errorShown, which no other method here resets.
void Tpregister::reportTableError(const QString& error)
{
    reportGridTableErrorOnce(m_prompter, m_errorShown, windowTitle(), error);
}

void Tpregister::setGridVisible(bool visible)
{
    m_registergrid->setVisible(visible);
}

// The hash yields a null pointer for a name it does not hold, so an unknown control is ignored
// here and in the next two methods.
void Tpregister::setPanelText(const QString& control, const QString& text)
{
    if (QLabel* l = m_labels.value(control))
        l->setText(text);
}

// Only the vertical place changes; the label keeps the column it was built in.
void Tpregister::setPanelTop(const QString& control, int top)
{
    if (QLabel* l = m_labels.value(control))
        l->move(l->x(), top);
}

void Tpregister::setPanelShown(const QString& control, bool shown)
{
    if (QLabel* l = m_labels.value(control))
        l->setVisible(shown);
}

// Puts the current cell on the table's present record in the given column. The table is already
// there, so m_syncing keeps the move from being sent back to it.
void Tpregister::focusColumn(int column)
{
    m_syncing = true;
    m_registergrid->setCurrentCell(m_window.registertable().recNo() - 1, column);
    m_syncing = false;
    m_registergrid->setFocus();
}

void Tpregister::buttonregisterfindClick() { m_window.commands().find(); }
void Tpregister::butttonregisterfindpreviousClick() { m_window.commands().findPrevious(); }
void Tpregister::buttonregisternextClick() { m_window.commands().next(); }
void Tpregister::buttonregisternextpageClick() { m_window.commands().nextPage(); }
void Tpregister::buttonregisterendClick() { m_window.commands().end(); }
void Tpregister::buttonregisterpreviousClick() { m_window.commands().previous(); }
void Tpregister::buttonregisterpreviouspageClick() { m_window.commands().previousPage(); }
void Tpregister::buttonregisterstartClick() { m_window.commands().start(); }
void Tpregister::registerclearpopClick() { m_window.commands().clear(); }

// Row and column are grid indexes counted from 0, not record numbers.
void Tpregister::registergridCellClick(int row, int column)
{
    m_window.commands().cellClicked(row, column);
}

void Tpregister::Button1Click()
{
    m_window.initialiseTable();
}

} // namespace emudesk
