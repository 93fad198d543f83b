#pragma once
// `Tpconfirmselection` as the single-chip programs have it: created hidden
// and never shown. It owns the printer setup dialog the sheet's "Print"
// popup runs; its two menu commands carry no shortcut keys, so nothing in
// the program reaches them, and its show does nothing.
#include <QMainWindow>

#include <memory>

class QAction;

namespace sheets {

class PrinterSetupDialog;
class SheetProgram;

namespace singlechip {

class SingleSheetShell;

class Tpconfirmselection : public QMainWindow {
    Q_OBJECT
public:
    explicit Tpconfirmselection(SheetProgram& program, QWidget* parent = nullptr);
    ~Tpconfirmselection() override;

    PrinterSetupDialog* programprintersetupdialog() const { return m_printerSetup; }

    // The handlers.
    void FormShow() {}
    void subviewandupdateconfirmClick();
    void subprintconfirmClick();

private:
    std::unique_ptr<SingleSheetShell> m_shell;
    PrinterSetupDialog* m_printerSetup;
};

} // namespace singlechip

} // namespace sheets
