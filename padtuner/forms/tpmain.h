#pragma once
// The touch-pad tool's main window "Touch pad": the option page with the
// run-time option controls, the object page (source and transform object
// texts) and the series and body lists. The logic is TouchpadTool's; the
// window shows it and hands it the user's actions and the programmer's
// window message.
#include "padtuner/controls.h"
#include "padtuner/profile.h"
#include "padtuner/touchpadtool.h"

#include "shared/messagebus.h"
#include "shared/prompter.h"

#include <QHash>
#include <QMainWindow>
#include <memory>

class QListWidget;
class QPlainTextEdit;
class QTabWidget;
class QWidget;

namespace padtuner {

class Tpwatch;

class Tpmain : public QMainWindow, public PadView {
    Q_OBJECT
public:
    // Registers the caption "Touch pad" on the message bus.
    Tpmain(const BuildProfile& profile, korvan::Prompter& prompter, QWidget* parent = nullptr);
    ~Tpmain() override;

    TouchpadTool& tool() { return m_tool; }
    Tpwatch* watch() const { return m_watch; }

    // PadView
    Control* control(const QString& name) override;
    ListControl* list(const QString& name) override;
    ComboControl* createCombo(const ControlPlace& place) override;
    Control* createLabel(const ControlPlace& place) override;
    void destroy(Control* control) override;
    void setActivePage(const QString& page) override;
    QString activePage() const override;
    QStringList lines(const QString& edit) const override;
    void setLines(const QString& edit, const QStringList& lines) override;
    void showWatch() override;
    void closeWindow() override;

signals:
    // The main window has closed; the program ends.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    [[nodiscard]] bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    QWidget* panel(Panel p) const;

    TouchpadTool m_tool;
    korvan::Prompter& m_prompter;
    korvan::MessageBus m_bus;
    bool m_busUsable = false;       // the bus folder is private
    bool m_busRegistered = false;   // the caption is on the bus
    Tpwatch* m_watch = nullptr;
    QTabWidget* m_pages = nullptr;
    QWidget* m_refpanel = nullptr;
    QWidget* m_optionpanel = nullptr;
    QPlainTextEdit* m_objedit = nullptr;
    QPlainTextEdit* m_insertobjedit = nullptr;
    QHash<QString, std::shared_ptr<Control>> m_design;
    QHash<QString, std::shared_ptr<ListControl>> m_lists;
    QHash<Control*, std::shared_ptr<Control>> m_made;
};

} // namespace padtuner
