/*
 * Shows the trace table through a model and a table view, and passes commands, fills and saves on
 * to m_window. Fields are addressed by name: their position in the table layout is the column
 * number used for hiding, labelling and searching. A fill and a save each ask for the trace mode
 * at the moment they run. The grid is placed by hand, not by a layout, so size changes of the
 * window and of the sheet both lead to layOutGrid.
 */
#include "emudesk/debugwin/forms/tptrace.h"

#include "emudesk/debugwin/forms/gridtableview.h"

#include "shared/forms/commanddoors.h"
#include "shared/installfolder.h"
#include "shared/prompter.h"

#include <QHeaderView>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QResizeEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace emudesk {

namespace {
constexpr int kGridWidth = 473;
constexpr int kGridHeight = 203;
} // namespace

// The list is built on the first call and kept until the program ends, so the returned reference
// stays valid.
const QStringList& Tptrace::fieldNames()
{
    static const QStringList names = traceTableLayout().fieldNames();
    return names;
}

// m_window is declared ahead of m_tracegrid and so is built before that pointer is set to null.
// The column test given to it may therefore be called only once the constructor body runs; from
// there until the grid is made it answers false for any column.
Tptrace::Tptrace(korvan::Prompter& prompter, QWidget* parent)
    : QWidget(parent)
    , m_prompter(prompter)
    , m_window(prompter, *this, [this](int column) { return m_tracegrid && !m_tracegrid->isColumnHidden(column); })
{
    setObjectName(QStringLiteral("ptrace"));
    setWindowTitle(QStringLiteral("Trace"));

    const GridWindowFrame frame =
        buildGridWindowFrame(this, QStringLiteral("pagetrace"), QStringLiteral("tracesheet"));
    QToolBar* bar = frame.bar;
    m_sheet = frame.sheet;
    // Resize events of the sheet go to eventFilter from here on. layOutGrid uses m_tracegrid
    // without a test, so the grid has to exist before the first of them arrives.
    m_sheet->installEventFilter(this);

    // The grid sits at the top left of the sheet, not aligned: its height
    // follows the window (resizeEvent).
    GridTable& table = m_window.tracetable();
    m_model = new GridTableModel(table, fieldNames(), this);
    m_tracegrid = new QTableView(m_sheet);
    m_tracegrid->setObjectName(QStringLiteral("tracegrid"));
    // The model has to be set before fields are hidden below, because a QTableView ignores
    // setColumnHidden for a column it does not have yet.
    m_tracegrid->setModel(m_model);
    setUpReadOnlyGrid(m_tracegrid);
    m_tracegrid->horizontalHeader()->setDefaultSectionSize(60);
    m_tracegrid->setGeometry(0, 0, kGridWidth, kGridHeight);
    // Columns shown as designed: NUMBER, ADDRESS, DATA, RWB, IRQB, NMIB.
    for (const char* hidden : {"SYNC", "EXTERNAL", "ACC", "REGX", "STATUS", "WDT", "PA", "PB", "IRO", "IRC", "FCR"})
        setFieldVisible(QLatin1String(hidden), false);
    m_cursor = new GridCursorLink(table, m_tracegrid, this);

    auto* splitter = new QSplitter(Qt::Vertical, m_sheet);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    splitter->setGeometry(0, kGridHeight, kGridWidth, 3);

    // Holds the lines of the last Save.
    m_tracelistbox = new QListWidget(m_sheet);
    m_tracelistbox->setObjectName(QStringLiteral("tracelistbox"));
    m_tracelistbox->setVisible(false);

    m_popup = korvan::commands::addPopup(this, QStringLiteral("PopupMenu1"));
    // The numbers in the button names do not follow the order on the bar: ToolButton4 (Next)
    // stands before ToolButton3 (Next Page).
    addGridCommands(this, bar, m_popup,
        {
            {"ToolButton1", "Find", "tracefind", "Find", [this] { tracefindClick(); },
                QStyle::SP_FileDialogContentsView},
            {"ToolButton2", "Find Previous", "tracefindprevious", "Find Previous",
                [this] { tracefindpreviousClick(); }, QStyle::SP_FileDialogDetailedView},
            {"ToolButton4", "Next", "tracenext", "Next", [this] { tracenextClick(); }, QStyle::SP_ArrowDown},
            {"ToolButton3", "Next Page", "tracenextpage", "Next Page", [this] { tracenextpageClick(); },
                QStyle::SP_MediaSeekForward},
            {"ToolButton5", "End", "traceend", "End", [this] { traceendClick(); }, QStyle::SP_MediaSkipForward},
            {"ToolButton6", "Previous", "traceprevious", "Previous", [this] { tracepreviousClick(); },
                QStyle::SP_ArrowUp},
            {"ToolButton8", "Previous Page", "tracepreviouspage", "Previous Page",
                [this] { tracepreviouspageClick(); }, QStyle::SP_MediaSeekBackward},
            {"ToolButton7", "Start", "tracestart", "Start", [this] { tracestartClick(); },
                QStyle::SP_MediaSkipBackward},
            {"ToolButton9", "Clear", "traceclear", "Clear", [this] { traceclearClick(); },
                QStyle::SP_DialogResetButton},
            {"ToolButton10", "Save", "tracesave", "Save", [this] { tracesaveClick(); },
                QStyle::SP_DialogSaveButton},
        },
        QSize(50, 25));
    korvan::commands::addPopupOn(m_sheet, m_popup);
    // A click on a cell is the door of the grid's command.
    korvan::commands::onRun(korvan::commands::addLinesCommand(m_tracegrid, korvan::commands::LineUse::Click), this,
        [this] { tracegridCellClick(m_tracegrid->currentIndex().row(), m_tracegrid->currentIndex().column()); });
    // Connected before openTable, so that a write failing during the opening is reported as well.
    connect(&table, &GridTable::writeFailed, this, &Tptrace::reportTableError);

    QString error;
    if (!m_window.openTable(korvan::installPath(QStringLiteral("tracenew.db")), &error))
        reportTableError(error);
}

// The comparison is case-sensitive: "SYNC" finds its column, "sync" gives -1.
int Tptrace::fieldColumn(const QString& field) const
{
    return int(fieldNames().indexOf(field));
}

// A field the table does not have is ignored, so callers need not check the name first.
void Tptrace::setFieldVisible(const QString& field, bool visible)
{
    const int c = fieldColumn(field);
    if (c >= 0)
        m_tracegrid->setColumnHidden(c, !visible);
}

// An unknown field counts as not visible. The answer comes from the grid itself, so it also
// reflects columns hidden by other means than setFieldVisible.
bool Tptrace::isFieldVisible(const QString& field) const
{
    const int c = fieldColumn(field);
    return c >= 0 && !m_tracegrid->isColumnHidden(c);
}

void Tptrace::setFieldLabel(const QString& field, const QString& label)
{
    m_model->setTitle(fieldColumn(field), label);
}

QString Tptrace::fieldLabel(const QString& field) const
{
    return m_model->title(fieldColumn(field));
}

// mode() is asked on each fill, so a change of mode takes effect with the next fill and does not
// touch rows already shown. The buffer is passed as a changeable reference; callers should not
// count on it coming back unaltered.
void Tptrace::filltracetable(std::vector<int>& tracebuffer, const std::array<int, 16>& debugstateblock,
    int traceoption)
{
    m_window.filltracetable(tracebuffer, debugstateblock, mode(), traceoption);
}

void Tptrace::reportTableError(const QString& error)
{
    reportGridTableErrorOnce(m_prompter, m_errorShown, windowTitle(), error);
}

void Tptrace::setGridVisible(bool visible)
{
    m_tracegrid->setVisible(visible);
}

void Tptrace::focusColumn(int column)
{
    m_cursor->focusColumn(column);
}

// The base class handles the event first, then the grid is fitted to the new window height.
void Tptrace::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOutGrid();
}

// The filter only listens: the event is passed on through the base class, so the sheet still
// handles its own resize.
bool Tptrace::eventFilter(QObject* watched, QEvent* event)
{
    // The sheet takes its new size after the window: a maximised grid
    // follows the sheet's height.
    if (watched == m_sheet && event->type() == QEvent::Resize)
        layOutGrid();
    return QWidget::eventFilter(watched, event);
}

// Sets only the grid's height and keeps its width. Minimised, nothing changes, so the grid still
// has its former height on restoring. Maximised, it fills the sheet from top to bottom. Otherwise
// tracegridheight works out the height from the frame's height and the grid's present one, so the
// result depends on the size the grid had before.
void Tptrace::layOutGrid()
{
    // The frame that is minimised, maximised or normal: the MDI sub-window
    // of the child, the window itself otherwise.
    QWidget* frame = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
    if (frame->isMinimized())
        return;
    if (frame->isMaximized()) {
        m_tracegrid->setGeometry(0, 0, m_tracegrid->width(), m_sheet->height());
        return;
    }
    m_tracegrid->resize(m_tracegrid->width(), tracegridheight(frame->height(), m_tracegrid->height()));
}

void Tptrace::tracefindClick() { m_window.commands().find(); }
void Tptrace::tracefindpreviousClick() { m_window.commands().findPrevious(); }
void Tptrace::tracenextClick() { m_window.commands().next(); }
void Tptrace::tracenextpageClick() { m_window.commands().nextPage(); }
void Tptrace::traceendClick() { m_window.commands().end(); }
void Tptrace::tracepreviousClick() { m_window.commands().previous(); }
void Tptrace::tracepreviouspageClick() { m_window.commands().previousPage(); }
void Tptrace::tracestartClick() { m_window.commands().start(); }
void Tptrace::traceclearClick() { m_window.commands().clear(); }

// The mode is read at the time of saving, which need not be the mode the rows were filled with if
// the source's answer has changed since.
void Tptrace::tracesaveClick()
{
    // A trace that was not saved stays in the list (the save told why).
    if (!m_window.save(mode()))
        return;
    m_tracelistbox->clear();
    m_tracelistbox->addItems(m_window.tracelistbox());
}

// With no current cell the index is invalid and both row and column arrive as -1.
void Tptrace::tracegridCellClick(int row, int column)
{
    m_window.commands().cellClicked(row, column);
}

} // namespace emudesk
