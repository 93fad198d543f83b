/*
 * Shows watched names with their address and value in a grid, and lets a second window choose
 * them. m_watch keeps the names and rows; the widgets only pass it row numbers and display the
 * strings it returns. For that reason the lists in the select window must stay in the same order
 * as the data in m_watch. A change to the watch list is followed by a refresh from the images in
 * m_links and a rewrite of the grid. Choosing, adding, removing and filtering do nothing until
 * setSelectWindow has supplied the window.
 */
#include "emudesk/debugwin/forms/tpuserwatch.h"

#include "shared/forms/mainbars.h"
#include "shared/forms/commanddoors.h"

#include <QAction>
#include <QColor>
#include <QEvent>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace emudesk {

namespace {
QPushButton* makeButton(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QPushButton(QLatin1String(caption), parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// Returns the selected rows in ascending order whatever order the user picked them in: rows 3 and
// then 1 give {1, 3}. The removal below depends on that order.
std::vector<int> selectedRows(const QListWidget* list)
{
    std::vector<int> rows;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            rows.push_back(i);
    return rows;
}
} // namespace

QKeySequence Tpuserwatch::userwatchchord()
{
    // The same chord as the program window's.
    return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W);
}

Tpuserwatch::Tpuserwatch(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("puserwatch"));
    setWindowTitle(QStringLiteral("User Watch"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("Panel1"));
    auto* panelLayout = new QHBoxLayout(m_panel);
    m_btnwatchselect = makeButton(m_panel, "btnwatchselect", "select");
    m_runContinuouslybtn = makeButton(m_panel, "runContinuouslybtn", "runContinuously");
    // Stays hidden until the key chord calls togglerunbutton.
    m_runContinuouslybtn->setVisible(false);
    panelLayout->addWidget(m_btnwatchselect);
    panelLayout->addWidget(m_runContinuouslybtn);
    panelLayout->addStretch();
    layout->addWidget(m_panel);

    // The fixed header row is the table's header; table row r - 1 is grid
    // row r.
    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("userwatchgrid"));
    m_grid->setColumnCount(5);
    m_grid->setHorizontalHeaderLabels(UserWatch::headers());
    m_grid->verticalHeader()->setVisible(false);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // In the order of the cells in writeGrid: name, address, decimal, hexadecimal, binary.
    const int widths[] = {172, 38, 29, 26, 40};
    for (int c = 0; c < 5; ++c)
        m_grid->setColumnWidth(c, widths[c]);
    layout->addWidget(m_grid);
    writeGrid();

    // The service chord, anywhere in the window (its panel, its grid):
    // it shows or hides the continuous-refresh button.
    QAction* chord = korvan::commands::addKeyCommand(this, QStringLiteral("userwatchchordkey"),
        QStringLiteral("User watch refresh button"), userwatchchord());
    // The default context would be the whole top-level window; this one answers only while the
    // focus is in this widget or one of its children.
    chord->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    korvan::commands::onRun(chord, this, &Tpuserwatch::togglerunbutton);

    korvan::commands::onRun(korvan::commands::addButtonCommand(m_btnwatchselect), this, 
        &Tpuserwatch::btnwatchselectClick);
    korvan::commands::onRun(korvan::commands::addButtonCommand(m_runContinuouslybtn), this, 
        &Tpuserwatch::runContinuouslybtnClick);
}

// The window is not owned and its pointer is kept, so it must outlive this widget's use of it or
// be replaced by null. Each call with a window connects its controls and nothing here undoes an
// earlier connection, so a window should be given once.
void Tpuserwatch::setSelectWindow(Tpuserwatchselect* select)
{
    m_select = select;
    if (!select)
        return;
    korvan::commands::onRun(korvan::commands::addButtonCommand(select->addButton()), this, 
        &Tpuserwatch::btnuserwatchselectaddClick);
    korvan::commands::onRun(korvan::commands::addButtonCommand(select->delButton()), this, 
        &Tpuserwatch::btnuserwatchselectdelClick);
    korvan::commands::connectNoCommand(select->parameterseachedit(), &QLineEdit::textChanged, this,
        &Tpuserwatch::parameterseacheditChange, "shows the names that begin with what is typed");
}

// The caption depends on the state of the refresh, so it is read again once the flag is in place.
void Tpuserwatch::setRefreshFlag(std::atomic<int>* flag)
{
    m_watch.setRefreshFlag(flag);
    m_runContinuouslybtn->setText(m_watch.refreshcaption());
}

// Rebuilds the parameter list from the program lines each time it is opened, with no lines when no
// source is set. The watch list is left as it is, so names chosen earlier remain.
void Tpuserwatch::btnwatchselectClick()
{
    if (!m_select)
        return;
    korvan::openWindow(m_select);
    m_select->parameterlist()->clear();
    const QStringList lines = m_links.programLines ? m_links.programLines() : QStringList();
    m_select->parameterlist()->addItems(m_watch.select(lines));
}

void Tpuserwatch::btnuserwatchselectaddClick()
{
    if (!m_select)
        return;
    // The row numbers refer to the list that select() last returned, which is why parameterlist
    // must not be sorted or thinned out on its own. The returned lines are appended to the watch
    // list.
    m_select->watchlist()->addItems(m_watch.add(selectedRows(m_select->parameterlist())));
    refreshuserwatch();
}

void Tpuserwatch::btnuserwatchselectdelClick()
{
    if (!m_select)
        return;
    QListWidget* list = m_select->watchlist();
    // Collected before either side changes, so m_watch and the list remove the same rows.
    const std::vector<int> doomed = selectedRows(list);
    m_watch.remove(doomed);
    // Runs from the highest row down, since each removal shifts the rows after it. For {1, 3},
    // taking 1 first would make 3 point at the former row 4. takeItem gives up ownership, hence
    // the delete.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
        delete list->takeItem(*it);
    refreshuserwatch();
}

// Filtering selects the matching rows and hides none, so row numbers stay valid for m_watch. As
// the selection is also what the add button reads, it can take over all matches at once.
void Tpuserwatch::parameterseacheditChange(const QString& text)
{
    if (!m_select)
        return;
    QListWidget* list = m_select->parameterlist();
    list->clearSelection();
    for (int i : m_watch.filter(text))
        if (QListWidgetItem* item = list->item(i))
            item->setSelected(true);
}

void Tpuserwatch::refreshuserwatch()
{
    m_watch.refresh(m_links.memoryimage, m_links.registerimage);
    writeGrid();
}

// rowcount() includes the header row: a count of 4 gives 3 grid rows, with watch rows 1 to 3
// landing in grid rows 0 to 2. Existing items are reused, and setRowCount drops those of rows that
// are gone.
void Tpuserwatch::writeGrid()
{
    const int rows = m_watch.rowcount() - 1;
    m_grid->setRowCount(rows);
    for (int r = 1; r <= rows; ++r) {
        const UserWatchRow& row = m_watch.row(r);
        const QString cells[] = {row.name, row.address, row.dec, row.hex, row.bin};
        for (int c = 0; c < 5; ++c) {
            QTableWidgetItem* item = m_grid->item(r - 1, c);
            if (!item) {
                item = new QTableWidgetItem;
                m_grid->setItem(r - 1, c, item);
            }
            item->setText(cells[c]);
            // Black is set explicitly because items are reused; a cell coloured red earlier would
            // otherwise stay red. Name and address keep the default look.
            if (c >= 2) {
                // A value that changed since the row's last refresh of the
                // same address is drawn red, centred.
                item->setTextAlignment(Qt::AlignCenter);
                item->setForeground(row.changed == 1 ? QColor(Qt::red) : QColor(Qt::black));
            }
        }
    }
}

// The toggle returns the caption for the new state, so button text and state change together.
void Tpuserwatch::runContinuouslybtnClick()
{
    m_runContinuouslybtn->setText(m_watch.toggleuserwatchrefresh());
}

void Tpuserwatch::stopuserwatchrefresh()
{
    m_runContinuouslybtn->setText(m_watch.stopuserwatchrefresh());
}

void Tpuserwatch::togglerunbutton()
{
    // isVisibleTo(this) tells whether the button itself is hidden, even while the whole window is
    // not on screen, where isVisible() would be false in either case. Hiding the button does not
    // stop a running refresh.
    m_runContinuouslybtn->setVisible(!m_runContinuouslybtn->isVisibleTo(this));
    m_runContinuouslybtn->setText(m_watch.refreshcaption());
}

// The Qt::Window flag makes this a window of its own even when it has a parent. The labels, the
// filter and the buttons are placed here, the two lists only in resizeEvent.
Tpuserwatchselect::Tpuserwatchselect(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("puserwatchselect"));
    setWindowTitle(QStringLiteral("Watch select"));
    auto label = [this](const char* text, int x, int y) {
        auto* l = new QLabel(QLatin1String(text), this);
        l->move(x, y);
    };
    label("Filter", 8, 4);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("parameterseachedit"));
    m_edit->setGeometry(8, 22, 280, 24);
    label("Parameter list", 8, 52);
    label("Watch list", 368, 52);
    m_parameterlist = new QListWidget(this);
    m_parameterlist->setObjectName(QStringLiteral("parameterlist"));
    // Several rows must be selectable at once, both for adding in one go and for a filter that
    // matches more than one name.
    m_parameterlist->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_watchlist = new QListWidget(this);
    m_watchlist->setObjectName(QStringLiteral("watchlist"));
    m_watchlist->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_add = makeButton(this, "btnuserwatchselectadd", ">>");
    m_add->setGeometry(298, 120, 60, 28);
    m_add->setToolTip(QStringLiteral(">>"));
    m_del = makeButton(this, "btnuserwatchselectdel", "<<");
    m_del->setGeometry(298, 160, 60, 28);
    m_del->setToolTip(QStringLiteral("<<"));
    resize(660, 480);
}

// Only the height follows the window: at 480 the lists are 360 high and end at 430. Their widths
// are fixed, leaving the gap from 288 to 368 for the two buttons.
void Tpuserwatchselect::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int h = height() - 120;
    m_parameterlist->setGeometry(8, 70, 280, h);
    m_watchlist->setGeometry(368, 70, 280, h);
}

} // namespace emudesk
