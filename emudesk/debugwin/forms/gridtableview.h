#pragma once
// What the memory and trace windows share on screen: a read-only table view
// over a grid table (the view follows the table's cursor and a row picked in
// the view becomes the table's current record), and the tool bar and pop-up
// menu of their commands.
#include "emudesk/sfrtables/gridtable.h"

#include <QAbstractTableModel>
#include <QStyle>

#include <functional>

class QMenu;
class QTableView;
class QToolBar;

namespace emudesk {

class GridTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    GridTableModel(GridTable& table, QStringList titles, QObject* parent = nullptr);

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

// The tool buttons (on bar) and the pop-up items (in popup) of the commands,
// each pair running the same handler.
void addGridCommands(QWidget* owner, QToolBar* bar, QMenu* popup, const QList<GridCommandButton>& commands,
    QSize buttonSize);

} // namespace emudesk
