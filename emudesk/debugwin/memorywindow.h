#pragma once
// The memory window without its widgets: the table "memorya.db" of the
// target's data memory (16 bytes a row as two-letter hex), the grid
// commands over it and the fill after a stop from the uploaded memory image.
//
// The table is written on the window's own (UI) thread only. A refresh asked
// for on another thread hands its copy of the image to the UI thread.
#include "emudesk/debugwin/gridcommands.h"
#include "emudesk/sfrtables/gridtable.h"

#include <QList>
#include <QObject>

#include <vector>

namespace korvan {
class Prompter;
}

namespace emudesk {

// What the fill does to the window besides its table.
class MemoryGridView : public GridCommandView {
public:
    // The grid is disabled while a block of rows is written.
    virtual void setGridEnabled(bool enabled) = 0;
};

// One run of image entries shown from a table row on, 16 entries a row.
struct MemoryBlock {
    int firstEntry = 0;
    int firstRow = 0;
    int rows = 0;
    [[nodiscard]] bool operator==(const MemoryBlock&) const = default;
};

// The blocks of the memory window for a chip type.
QList<MemoryBlock> memorywindowblocks(int chiptype);

// The copies a chip type makes inside the image before the rows are
// written (mirrored register areas); they stay in the image for every later
// reader. Entries outside the image are left alone.
void copymemoryimage(std::vector<int>& memoryimage, int chiptype);

// A byte as the table shows it: at least two upper-case hex letters. An
// entry outside the image, or not a byte, shows as "--".
QString memorybytetext(const std::vector<int>& memoryimage, int entry);

// `refreshmemorywindow` on a table: the copies, then each block's rows
// (the grid disabled around each block), then back to the record that was
// current. ADDRESS is never written.
void refreshmemorywindow(GridTable& table, MemoryGridView& view, std::vector<int>& memoryimage, int chiptype);

class MemoryWindow : public QObject {
    Q_OBJECT
public:
    MemoryWindow(korvan::Prompter& prompter, MemoryGridView& grid, QObject* parent = nullptr);

    GridTable& memorytable() { return m_table; }
    GridCommands& commands() { return m_commands; }
    int memoryfindcolumn() const { return m_commands.findcolumn(); }

    // Opens (or creates) the table file; the rows stay in memory only when
    // it fails.
    [[nodiscard]] bool openTable(const QString& path, QString* error = nullptr);

    // The fill from the image for the chip type. On the window's thread the
    // copies land in memoryimage; from another thread the window works on a
    // copy and the caller's image gets the copies at once.
    void refreshmemorywindow(std::vector<int>& memoryimage, int chiptype);

private:
    GridTable m_table;
    MemoryGridView& m_view;
    GridCommands m_commands;
};

} // namespace emudesk
