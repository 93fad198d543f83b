#pragma once
// `Tpconfirmselection`: the multi-chip program's main window, caption
// "Confirm Selection", stay-on-top, a menu bar with two commands: show and
// refresh the sheet of the selected chip, and print it. It owns the printer
// setup dialog every sheet prints through.
#include <QHash>
#include <QMainWindow>

#include <functional>

class QAction;

namespace sheets {

class PrinterSetupDialog;
class SheetForm;
class SheetProgram;
class SheetdeskShell;
struct Member;

class Tpconfirmselection : public QMainWindow {
    Q_OBJECT
public:
    Tpconfirmselection(SheetProgram& program, QWidget* parent = nullptr);
    ~Tpconfirmselection() override;

    // The sheets the commands show, by member, and their hide order.
    void addSheet(const Member* member, SheetForm* form);
    // The sheet form of a member that is not built yet; set by the program,
    // which builds it on the first command that shows it.
    std::function<SheetForm*(const Member*)> sheetFor;

    PrinterSetupDialog* programprintersetupdialog() const { return m_printerSetup; }

    // The handlers.
    void FormShow();
    void subviewandupdateconfirmClick();
    void subprintconfirmClick();

signals:
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Shows the member's sheet, or refreshes it in place when it is visible.
    SheetForm* showSheet(const Member* member);

    SheetProgram& m_program;
    std::unique_ptr<SheetdeskShell> m_shell;
    PrinterSetupDialog* m_printerSetup;
    QHash<const Member*, SheetForm*> m_sheets;
    QList<SheetForm*> m_order;
    QAction* m_view;
    QAction* m_print;
};

} // namespace sheets
