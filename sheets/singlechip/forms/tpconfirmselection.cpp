/*
 * Sets up a window with two menu commands and the printer setup dialog that the sheet form
 * borrows. The commands pass to the shell, which updates the chip type in the program state; their
 * results are dropped, and neither command shows or prints a sheet.
 */
#include "sheets/singlechip/forms/tpconfirmselection.h"

#include "sheets/family/forms/printersetup.h"
#include "sheets/family/sheetprogram.h"
#include "sheets/singlechip/singlesheetshell.h"

#include "shared/forms/commanddoors.h"

#include <QAction>
#include <QMenuBar>

namespace sheets::singlechip {

Tpconfirmselection::Tpconfirmselection(SheetProgram& program, QWidget* parent)
    // Only the system menu among the border icons.
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
              | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
    , m_shell(std::make_unique<SingleSheetShell>(program))
{
    setObjectName(QStringLiteral("pconfirmselection"));
    setWindowTitle(QStringLiteral("Confirm Selection"));
    // The program object hands this pointer to the sheet form, so the window has to outlive the
    // form.
    m_printerSetup = new PrinterSetupDialog(program.prompter(), this);

    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("confirmmainmenu"));
    bar->setNativeMenuBar(false);
    QAction* view =
        korvan::commands::addItem(bar, QStringLiteral("subviewandupdateconfirm"), QStringLiteral("View and Update      "));
    QAction* print = korvan::commands::addItem(bar, QStringLiteral("subprintconfirm"),
        QStringLiteral("Print Confirm after view and update confirm"));
    korvan::commands::onRun(view, this, &Tpconfirmselection::subviewandupdateconfirmClick);
    korvan::commands::onRun(print, this, &Tpconfirmselection::subprintconfirmClick);
    resize(520, bar->sizeHint().height());
}

// Defaulted here because the header only declares SingleSheetShell, and the unique_ptr needs the
// full type to delete it.
Tpconfirmselection::~Tpconfirmselection() = default;

void Tpconfirmselection::subviewandupdateconfirmClick()
{
    (void)m_shell->viewAndUpdate(); // the sheet tells its own failure
}

void Tpconfirmselection::subprintconfirmClick()
{
    // A cancelled dialog leaves the chip type as it was.
    if (m_printerSetup->execute())
        (void)m_shell->chipTypeForPrint(); // the sheet tells its own failure
}

} // namespace sheets::singlechip
