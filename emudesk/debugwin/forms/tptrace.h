#pragma once
// The trace window: the steps of the last trace run in a read-only grid over
// the table "tracenew.db", one column per field in field order. An MDI
// child. Start-up hides the "NMIB" column and relabels "RWB" and "IRQB" for
// the 4-bit and 8-bit RISC bodies. Its tool bar and pop-up menu run Find and
// Find Previous over the shown columns, row and page movement, Clear and
// Save ("trace.dat"); the fill after a trace run rewrites the rows.
#include "emudesk/debugwin/tracewindow.h"

#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class QListWidget;
class QMenu;
class QTableView;

namespace korvan {
class Prompter;
}

namespace emudesk {

class GridCursorLink;
class GridTableModel;

class Tptrace : public QWidget, public GridCommandView {
    Q_OBJECT
public:
    // Opens (creating it when missing) the table "tracenew.db" of the
    // installation folder; a table that cannot be opened is reported and the
    // window works on rows in memory.
    explicit Tptrace(korvan::Prompter& prompter, QWidget* parent = nullptr);

    // The fields of the trace table in column order.
    static const QStringList& fieldNames();

    QTableView* tracegrid() const { return m_tracegrid; }
    QListWidget* tracelistboxWidget() const { return m_tracelistbox; }
    TraceWindow& window() { return m_window; }
    GridTable& tracetable() { return m_window.tracetable(); }
    int tracefindcolumn() const { return m_window.tracefindcolumn(); }

    // Column of a field by its name; -1 for none.
    int fieldColumn(const QString& field) const;
    void setFieldVisible(const QString& field, bool visible);
    [[nodiscard]] bool isFieldVisible(const QString& field) const;
    // The field's display label (the column title).
    void setFieldLabel(const QString& field, const QString& label);
    QString fieldLabel(const QString& field) const;

    // How the buffer is read and how Save heads its file (the ICE mode of the
    // selected chip); the 8-bit body until one is set.
    void setModeSource(std::function<TraceMode()> source) { m_modeSource = std::move(source); }
    const std::function<TraceMode()>& modeSource() const { return m_modeSource; }
    TraceMode mode() const { return m_modeSource ? m_modeSource() : TraceMode::Body8bit; }

    // See TraceWindow::filltracetable (the mode from the mode source).
    void filltracetable(std::vector<int>& tracebuffer, const std::array<int, 16>& debugstateblock, int traceoption);

    // GridCommandView
    void setGridVisible(bool visible) override;
    void focusColumn(int column) override;

public slots:
    void tracefindClick();
    void tracefindpreviousClick();
    void tracenextClick();
    void tracenextpageClick();
    void traceendClick();
    void tracepreviousClick();
    void tracepreviouspageClick();
    void tracestartClick();
    void traceclearClick();
    void tracesaveClick();
    void tracegridCellClick(int row, int column);

protected:
    // The window's can-resize event: the grid's height follows the window.
    void resizeEvent(QResizeEvent* event) override;
    [[nodiscard]] bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reportTableError(const QString& error);
    void layOutGrid();

    korvan::Prompter& m_prompter;
    TraceWindow m_window;
    QWidget* m_sheet = nullptr;
    QTableView* m_tracegrid = nullptr;
    QListWidget* m_tracelistbox = nullptr;
    GridTableModel* m_model = nullptr;
    GridCursorLink* m_cursor = nullptr;
    QMenu* m_popup = nullptr;
    std::function<TraceMode()> m_modeSource;
    bool m_errorShown = false;
};

} // namespace emudesk
