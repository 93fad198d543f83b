#pragma once
// The register window: the grid over the register table "registera.db" and,
// beside it, the panel of texts for program counter, stack, status and
// working registers (and the 16-level FSR stack). An MDI child. Its tool bar
// and pop-up menu run Find, Find Previous, row and page movement and Clear;
// the refresh after a stop rewrites the rows and the panel.
#include "emudesk/debugwin/gridcommands.h"
#include "emudesk/debugwin/registerwindow.h"
#include "emudesk/sfrtables/registerrefresh.h"

#include <QHash>
#include <QWidget>

class QLabel;
class QMenu;
class QTableWidget;
class QToolBar;

namespace korvan {
class Prompter;
}

namespace emudesk {

class Tpregister : public QWidget, public RegisterPanelView, public GridCommandView {
    Q_OBJECT
public:
    // Opens (creating it when missing) the table "registera.db" of the
    // installation folder; a table that cannot be opened is reported and the
    // window works on rows in memory.
    explicit Tpregister(korvan::Prompter& prompter, QWidget* parent = nullptr);

    QTableWidget* registergrid() const { return m_registergrid; }
    RegisterWindow& window() { return m_window; }
    GridTable& registertable() { return m_window.registertable(); }
    int registerfindcolumn() const { return m_window.registerfindcolumn(); }

    // See RegisterWindow.
    void setRefreshSource(std::function<RegisterRefreshInput()> source);
    void setStopProgramCounterSink(std::function<void(int)> sink);
    int refreshregisterwindow() { return m_window.refreshregisterwindow(); }

    // RegisterPanelView
    void setGridVisible(bool visible) override;
    void setPanelText(const QString& control, const QString& text) override;
    void setPanelTop(const QString& control, int top) override;
    void setPanelShown(const QString& control, bool shown) override;
    // GridCommandView
    void focusColumn(int column) override;

public slots:
    void buttonregisterfindClick();
    void butttonregisterfindpreviousClick();
    void buttonregisternextClick();
    void buttonregisternextpageClick();
    void buttonregisterendClick();
    void buttonregisterpreviousClick();
    void buttonregisterpreviouspageClick();
    void buttonregisterstartClick();
    void registerclearpopClick();
    void registergridCellClick(int row, int column);
    void Button1Click();

private:
    void buildCommands(QToolBar* bar);
    QLabel* panelLabel(const QString& name, const QString& caption, int left, int top, int width);
    void showRow(int row);
    void followCursor(int recNo);
    void gridCurrentChanged(int row, int column);
    void reportTableError(const QString& error);

    korvan::Prompter& m_prompter;
    QTableWidget* m_registergrid = nullptr;
    QWidget* m_panel = nullptr;
    QMenu* m_popup = nullptr;
    QHash<QString, QLabel*> m_labels;
    RegisterWindow m_window;
    bool m_syncing = false;
    bool m_errorShown = false;
};

} // namespace emudesk
