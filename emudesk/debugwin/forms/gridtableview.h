#pragma once
// What the register, memory and trace windows share on screen: the window's
// frame (a tool bar over one page), a read-only table view over a grid table
// (the view follows the table's cursor and a row picked in the view becomes the
// table's current record), the tool bar and pop-up menu of their commands, and
// the report of a table that cannot be kept.
#include "emudesk/sfrtables/gridtable.h"

#include <QAbstractTableModel>
#include <QStyle>

#include <functional>

class QMenu;
class QTabWidget;
class QTableView;
class QToolBar;

namespace korvan {
class Prompter;
}

namespace emudesk {

class GridTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    GridTableModel(GridTable& table, QStringList titles, QObject* parent = nullptr);

    // Indexes whose internal id spreads the rows apart. A model index hashes
    // as row * 16 + column + internal id, so the cells of a grid wider than 16
    // columns would hash to one unbroken run, and every persistent index the
    // accessibility bridge keeps for a cell would cost a walk along that run
    // when it goes: half a minute for the memory grid at exit under a screen reader.
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    QString title(int column) const { return m_titles.value(column); }
    void setTitle(int column, const QString& title);
    // Columns whose texts are centred.
    void setCentred(int column, bool centred);

private:
    GridTable& m_table;
    QStringList m_titles;
    QList<bool> m_centred;
};

// Keeps a view's current cell and the table's current record together.
class GridCursorLink : public QObject {
    Q_OBJECT
public:
    GridCursorLink(GridTable& table, QTableView* view, QObject* parent = nullptr);
    // Puts the view's current cell on a column of the current record.
    void focusColumn(int column);

private:
    void followCursor(int recNo);
    GridTable& m_table;
    QTableView* m_view;
    bool m_syncing = false;
};

struct GridCommandButton {
    const char* button;
    const char* hint;
    const char* popupItem;
    const char* popupCaption;
    std::function<void()> handler;
    QStyle::StandardPixmap icon;
};

// The commands of a grid window: each one action, an item of popup and a
// tool button on bar (its doors share its state and its handler).
void addGridCommands(QWidget* owner, QToolBar* bar, QMenu* popup, const QList<GridCommandButton>& commands,
    QSize buttonSize);

// The frame of a grid window: the tool bar "ToolBar1" on top and a tab widget
// with one page, captioned with the window's title, below it.
struct GridWindowFrame {
    QToolBar* bar = nullptr;
    QTabWidget* pages = nullptr;
    QWidget* sheet = nullptr;
};
GridWindowFrame buildGridWindowFrame(QWidget* window, const QString& pagesName, const QString& sheetName);

// A grid the user reads and moves in but never edits: one cell selected, no
// row header, rows 18 pixels high.
void setUpReadOnlyGrid(QTableView* grid);

// A table that cannot be opened or written is reported once per run: the rows
// stay on screen, and a refresh after every stop would repeat the message.
void reportGridTableErrorOnce(korvan::Prompter& prompter, bool& shown, const QString& windowTitle,
    const QString& error);

} // namespace emudesk
