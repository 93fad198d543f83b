#pragma once
// The register window without its widgets: the table "registera.db", the
// grid commands over it and the refresh after a stop, fed by a source of the
// images and the chip's mode.
//
// The table is written on the window's own (UI) thread only. A refresh asked
// for on another thread takes its input and the stop program counter there
// and hands the writing of the rows and texts to the UI thread.
#include "emudesk/debugwin/gridcommands.h"
#include "emudesk/sfrtables/gridtable.h"
#include "emudesk/sfrtables/registerrefresh.h"

#include <QObject>

#include <functional>

namespace korvan {
class Prompter;
}

namespace emudesk {

class RegisterWindow : public QObject {
    Q_OBJECT
public:
    RegisterWindow(korvan::Prompter& prompter, RegisterPanelView& panel, GridCommandView& grid,
        QObject* parent = nullptr);

    GridTable& registertable() { return m_table; }
    GridCommands& commands() { return m_commands; }
    int registerfindcolumn() const { return m_commands.findcolumn(); }

    // Opens (or creates) the table file; the rows stay in memory only when
    // it fails.
    [[nodiscard]] bool openTable(const QString& path, QString* error = nullptr);

    // Where a refresh takes the images and the chip's mode from; until one is
    // set a refresh shows zero images for chip type 0.
    void setRefreshSource(std::function<RegisterRefreshInput()> source) { m_source = std::move(source); }
    // Told the stop program counter on the UI thread after each refresh
    // (the program window shows it too).
    void setStopProgramCounterSink(std::function<void(int)> sink) { m_sink = std::move(sink); }
    const std::function<RegisterRefreshInput()>& refreshSource() const { return m_source; }
    const std::function<void(int)>& stopProgramCounterSink() const { return m_sink; }

    // The refresh after a stop; returns the stop program counter at once.
    int refreshregisterwindow();
    // Table initialisation: every row to its number and "0".
    void initialiseTable();

private:
    void apply(const RegisterRefreshInput& input);

    GridTable m_table;
    RegisterPanelView& m_panel;
    GridCommands m_commands;
    std::function<RegisterRefreshInput()> m_source;
    std::function<void(int)> m_sink;
};

} // namespace emudesk
