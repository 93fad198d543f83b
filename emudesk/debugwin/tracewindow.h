#pragma once
// The trace window without its widgets: the table "tracenew.db" that the
// circular trace buffer of a trace run is laid into (oldest step first), the
// grid commands over it, the text of a Save ("trace.dat") and the grid
// height the window gives its grid when it is resized.
//
// The table is written on the window's own (UI) thread only.
#include "emudesk/debugwin/gridcommands.h"
#include "emudesk/sfrtables/gridtable.h"

#include <QObject>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

namespace korvan {
class Prompter;
}

namespace emudesk {

// How the planes of the trace buffer are read.
enum class TraceMode {
    Body8bit,   // the 8-bit body of the outside assembler (bodytype1mode)
    FourBit,    // the 4-bit body
    Risc8bit,   // the 8-bit RISC body
};

// Where the trace stands after a run, from the debug block: the pointer
// (entry 15 bits 0-1 over entry 14) and whether the memory has wrapped
// (entry 12 bit 3).
struct TracePosition {
    int pointer = 0;
    bool wrapped = false;
};
TracePosition traceposition(const std::array<int, 16>& debugstateblock);

// The trace step shown in row 1. traceoption: the Trace Options choice of
// the configure window (0 and 1 keep the step at the pointer out of a
// wrapped 4-bit or RISC trace).
int tracestart(const TracePosition& position, TraceMode mode, int traceoption);

// Blanks the steps from the pointer on that a run which did not wrap has not
// reached: plane 0 to 0x60, the other planes the mode reads to 0.
void blanktracesteps(std::vector<int>& tracebuffer, int pointer, TraceMode mode);

// The texts the fill writes for step j of the buffer, by field name
// (ADDRESS, DATA, RWB, IRQB and, for the 8-bit body, NMIB and EXTERNAL).
QList<QPair<QString, QString>> tracestepfields(const std::vector<int>& tracebuffer, int step, TraceMode mode);

// `filltracetable` on a table: blanks what the run did not reach, writes the
// 1024 rows from the start step on (NUMBER and the fields the mode does not
// write keep their texts) and goes back to the record that was current.
void filltracetable(GridTable& table, std::vector<int>& tracebuffer, const std::array<int, 16>& debugstateblock,
    TraceMode mode, int traceoption);

// The lines of a Save: the header, the 1024 rows and the header again after
// every 37th row.
QStringList tracesavelines(const GridTable& table, TraceMode mode);
QString traceheader(TraceMode mode);

// The grid height for a normal window of the given height; current when the
// window is too low for the grid to change.
int tracegridheight(int windowHeight, int current);

class TraceWindow : public QObject {
    Q_OBJECT
public:
    // columnVisible: whether a grid column (field index) is shown; only shown
    // columns are searched.
    TraceWindow(korvan::Prompter& prompter, GridCommandView& grid, std::function<bool(int column)> columnVisible,
        QObject* parent = nullptr);

    GridTable& tracetable() { return m_table; }
    GridCommands& commands() { return m_commands; }
    int tracefindcolumn() const { return m_commands.findcolumn(); }

    // Opens (or creates) the table file; the rows stay in memory only when
    // it fails.
    [[nodiscard]] bool openTable(const QString& path, QString* error = nullptr);

    void filltracetable(std::vector<int>& tracebuffer, const std::array<int, 16>& debugstateblock, TraceMode mode,
        int traceoption);

    // `tracesaveClick` without its widgets: builds the lines (kept in
    // tracelistbox until the next Save), asks for the file with the save
    // dialog preset to "trace.dat" of the installation folder and writes
    // them, replacing the file. The current row ends on the last row. False
    // when the dialog was cancelled or the file could not be written (the
    // prompter has said why).
    [[nodiscard]] bool save(TraceMode mode);
    const QStringList& tracelistbox() const { return m_tracelistbox; }

private:
    korvan::Prompter& m_prompter;
    GridTable m_table;
    GridCommandView& m_view;
    GridCommands m_commands;
    QStringList m_tracelistbox;
};

} // namespace emudesk
