/*
 * Turns two menu commands into a sheet on screen or on paper. The shell picks the member for the
 * selected chip, showSheet takes its form from the hash or has sheetFor build it, and the print
 * command hands that form to the printer dialog. A show of the window made by the program also
 * loads the trees and hides the registered sheets.
 */
#include "sheets/multichip/forms/tpconfirmselection.h"

#include "sheets/family/forms/printersetup.h"
#include "sheets/family/forms/sheetform.h"
#include "sheets/family/sheetprogram.h"
#include "sheets/multichip/sheetdeskshell.h"

#include "shared/forms/commanddoors.h"
#include "shared/forms/mainbars.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenuBar>
#include <QShowEvent>

namespace sheets {

Tpconfirmselection::Tpconfirmselection(SheetProgram& program, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
              | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
    , m_program(program)
    , m_shell(std::make_unique<SheetdeskShell>(program))
{
    setObjectName(QStringLiteral("pconfirmselection"));
    setWindowTitle(QStringLiteral("Confirm Selection"));
    m_printerSetup = new PrinterSetupDialog(program.prompter(), this);

    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("confirmmainmenu"));
    bar->setNativeMenuBar(false);
    m_view =
        korvan::commands::addItem(bar, QStringLiteral("subviewandupdateconfirm"), QStringLiteral("View and Update      "));
    m_print = korvan::commands::addItem(bar, QStringLiteral("subprintconfirm"),
        QStringLiteral("Print Confirm after view and update confirm"));
    korvan::commands::onRun(m_view, this, &Tpconfirmselection::subviewandupdateconfirmClick);
    korvan::commands::onRun(m_print, this, &Tpconfirmselection::subprintconfirmClick);
    resize(520, bar->sizeHint().height());
}

Tpconfirmselection::~Tpconfirmselection() = default;

void Tpconfirmselection::addSheet(const Member* member, SheetForm* form)
{
    m_sheets.insert(member, form);
    m_order.append(form);
}

void Tpconfirmselection::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A spontaneous show comes from the window system, such as a restore from minimised, and must
    // not hide the sheets again.
    if (!event->spontaneous())
        FormShow();
}

void Tpconfirmselection::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    emit closed();
}

void Tpconfirmselection::FormShow()
{
    m_shell->formShow();
    // Every sheet built starts hidden, in the program's order.
    for (const QString& name : sheetdeskHideOrder())
        for (SheetForm* f : std::as_const(m_order))
            if (f->objectName() == name)
                f->hide();
    // Catches the forms whose object name is not in the hide order.
    for (SheetForm* f : std::as_const(m_order))
        f->hide();
}

SheetForm* Tpconfirmselection::showSheet(const Member* member)
{
    SheetForm* form = m_sheets.value(member);
    // The program's sheetFor registers the new form through addSheet, so the next command for this
    // member finds it in the hash.
    if (!form && sheetFor)
        form = sheetFor(member);
    if (!form)
        return nullptr;
    // A sheet up refreshes in place; a hidden one is filled by its show.
    if (form->isVisible())
        form->FormShow();
    korvan::openWindow(form);
    return form;
}

void Tpconfirmselection::subviewandupdateconfirmClick()
{
    if (const Member* m = m_shell->viewTarget())
        showSheet(m);
}

void Tpconfirmselection::subprintconfirmClick()
{
    if (!m_printerSetup->execute())
        return;
    // Read after the dialog, so that a cancelled one leaves the chip type in the program state as
    // it was.
    const Member* m = m_shell->printTarget();
    if (!m)
        return;
    if (SheetForm* form = showSheet(m))
        (void)m_printerSetup->print(*form); // a failed print is told by the printer layer
}

} // namespace sheets
