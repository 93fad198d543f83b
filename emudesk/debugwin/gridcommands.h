#pragma once
// The command set of the debugger's grid windows (register, memory, trace):
// Find and Find Previous over the texts of the grid's columns, Next, Next
// Page, End, Previous, Previous Page, Start and Clear. The windows differ in
// their table, their columns, their page size and their captions only.
#include "emudesk/sfrtables/gridtable.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace korvan {
class Prompter;
}

namespace emudesk {

// What the commands do to the window besides its table.
class GridCommandView {
public:
    virtual ~GridCommandView() = default;
    virtual void setGridVisible(bool visible) = 0;
    // Puts the grid's focus on a column (of the current row).
    virtual void focusColumn(int column) = 0;
};

struct GridCommandConfig {
    QString findCaption;               // input box of Find
    QString findPreviousCaption;       // input box of Find Previous
    QString findAgainCaption;          // question after a hit of Find
    QString findPreviousAgainCaption;  // question after a hit of Find Previous
    QStringList columns;               // the fields behind the grid's columns, in column order
    // Whether a column is shown (hidden columns are never searched); all
    // are when empty.
    std::function<bool(int column)> columnVisible;
    int page = 16;                     // rows a page
    int margin = 15;                   // rows shown after a row brought into view
    QStringList clearFields;           // fields Clear sets back to their start texts
    bool clearEndsOnFirst = true;      // after Clear: first row, else last row
};

// The commands of the register, memory and trace windows. The trace
// window sets columnVisible from its grid.
GridCommandConfig registerGridCommands();
GridCommandConfig memoryGridCommands();
GridCommandConfig traceGridCommands();

class GridCommands {
public:
    GridCommands(GridTable& table, korvan::Prompter& prompter, GridCommandView& view, GridCommandConfig config);

    // The column of the last hit or grid click; 0 at start.
    int findcolumn() const { return m_findcolumn; }
    void setFindcolumn(int column) { m_findcolumn = column; }
    const GridCommandConfig& config() const { return m_config; }

    void find();
    void findPrevious();
    void next();
    void nextPage();
    void end();
    void previous();
    void previousPage();
    void start();
    void clear();
    // A click on a cell of the grid: that row becomes the current record and
    // the column the find column.
    void cellClicked(int row, int column);

    // Keeps the current record and scrolls so that up to a margin of rows
    // after it are shown.
    void bringIntoView();

private:
    enum Direction { Down, Up };
    void search(Direction direction);
    [[nodiscard]] bool visible(int column) const;
    [[nodiscard]] bool matches(int row, int column, const QString& text) const;

    GridTable& m_table;
    korvan::Prompter& m_prompter;
    GridCommandView& m_view;
    GridCommandConfig m_config;
    int m_findcolumn = 0;
};

} // namespace emudesk
