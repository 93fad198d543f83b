#pragma once
// The memory window: the target's data memory, 16 bytes a row, in a
// read-only grid over the table "memorya.db". An MDI child. Its tool bar and
// pop-up menu run Find, Find Previous, row and page movement and Clear; the
// refresh after a stop rewrites the rows of the chip's memory blocks.
#include "emudesk/debugwin/memorywindow.h"

#include <QWidget>

#include <vector>

class QMenu;
class QTableView;

namespace korvan {
class Prompter;
}

namespace emudesk {

class GridCursorLink;
class GridTableModel;

class Tpmemory : public QWidget, public MemoryGridView {
    Q_OBJECT
public:
    // Opens (creating it when missing) the table "memorya.db" of the
    // installation folder; a table that cannot be opened is reported and the
    // window works on rows in memory.
    explicit Tpmemory(korvan::Prompter& prompter, QWidget* parent = nullptr);

    QTableView* memorygrid() const { return m_memorygrid; }
    MemoryWindow& window() { return m_window; }
    GridTable& memorytable() { return m_window.memorytable(); }
    int memoryfindcolumn() const { return m_window.memoryfindcolumn(); }

    // See MemoryWindow.
    void refreshmemorywindow(std::vector<int>& memoryimage, int chiptype)
    {
        m_window.refreshmemorywindow(memoryimage, chiptype);
    }

    // MemoryGridView
    void setGridVisible(bool visible) override;
    void setGridEnabled(bool enabled) override;
    void focusColumn(int column) override;

public slots:
    void memoryfindClick();
    void memoryfindpreviousClick();
    void memorynextClick();
    void memorynextpageClick();
    void memoryendClick();
    void memorypreviousClick();
    void memorypreviouspageClick();
    void memorystartClick();
    void memoryclearClick();
    void memorygridCellClick(int row, int column);

private:
    void reportTableError(const QString& error);

    korvan::Prompter& m_prompter;
    MemoryWindow m_window;
    QTableView* m_memorygrid = nullptr;
    GridTableModel* m_model = nullptr;
    GridCursorLink* m_cursor = nullptr;
    QMenu* m_popup = nullptr;
    bool m_errorShown = false;
};

} // namespace emudesk
