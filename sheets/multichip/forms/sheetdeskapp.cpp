#include "sheets/multichip/forms/sheetdeskapp.h"

#include "sheets/family/confirmsheet.h"
#include "sheets/family/forms/sheetform.h"
#include "sheets/family/forms/tpconfirmwatch.h"
#include "sheets/family/members.h"
#include "sheets/family/sheetprogram.h"
#include "sheets/multichip/forms/tpconfirmselection.h"
#include "sheets/multichip/sheetdeskshell.h"

#include "shared/forms/commanddoors.h"
#include "shared/forms/keptwindow.h"
#include "shared/forms/mainbars.h"
#include "shared/hookcheck.h"
#include "shared/messagebus.h"

namespace sheets {

SheetdeskApp::SheetdeskApp(korvan::Prompter& prompter, korvan::Clock& clock)
    : m_program(std::make_unique<SheetProgram>(prompter, clock, sheetdeskTablesFolder(), kSheetdesk))
{
}

SheetdeskApp::~SheetdeskApp()
{
    // The forms go before the sheets they are bound to.
    m_forms.clear();
    m_sheets.clear();
}

bool SheetdeskApp::start()
{
    // The selection form is the main form, the holder form follows the
    // first sheet in the program's order; the sheets come when chosen.
    m_program->removeSaveLeftovers();
    m_selection = std::make_unique<Tpconfirmselection>(*m_program);
    m_watch = std::make_unique<Tpconfirmwatch>(m_program->state);
    // The program keeps its windows until it ends: a close only hides one.
    // Each is left by Esc too, with or without a window manager (the
    // selection form has no Exit).
    for (QWidget* w : std::initializer_list<QWidget*>{m_selection.get(), m_watch.get()}) {
        korvan::keepOnClose(w);
        korvan::commands::addCloseKey(w);
    }
    m_selection->sheetFor = [this](const Member* m) { return sheetFor(m); };
    korvan::requireHooks("sheetdesk", {KORVAN_HOOK(m_selection->sheetFor)});
    for (const Member* m : programMembers(kSheetdesk)) {
        QString error;
        if (!ConfirmSheet::tablesPresent(*m, *m_program, &error)) {
            m_program->showException(error);
            return false;
        }
    }
    return true;
}

void SheetdeskApp::show()
{
    const bool first = !m_bus;
    if (first) {
        m_bus = std::make_unique<korvan::MessageBus>();
        QObject::connect(m_bus.get(), &korvan::MessageBus::raiseRequested, m_selection.get(), [this] { raise(); });
    }
    // Up with the keyboard, as a desktop gives it to a program just started,
    // also where no window manager does.
    korvan::openWindow(m_selection.get());
    // The name goes on the bus once the selection form is up: the programmer
    // that started the program waits for it with a busy cursor. A second
    // copy of the program finds the name taken; it still runs. A bus
    // folder others can reach is told once, and the program runs without it.
    if (first) {
        (void)m_bus->registerCaption(kSheetdesk, m_program->prompter()); // told in the prompter
        // Its menu bar, which the suite's windows keep clear of.
        korvan::setMainWindow(m_selection.get(), m_bus.get());
    }
}

void SheetdeskApp::raise()
{
    for (const auto& f : m_forms) {
        if (f->windowState() & Qt::WindowMinimized)
            f->setWindowState(f->windowState() & ~Qt::WindowMinimized);
        if (f->isVisible())
            f->raise();
    }
    korvan::openWindow(m_selection.get());
}

SheetForm* SheetdeskApp::sheetFor(const Member* member)
{
    if (!member)
        return nullptr;
    if (SheetForm* f = sheet(member->objectName()))
        return f;
    auto sheet = std::make_unique<ConfirmSheet>(*member, *m_program);
    QString error;
    if (!sheet->openTables(&error)) {
        m_program->showException(error);
        return nullptr;
    }
    auto form = std::make_unique<SheetForm>(*sheet);
    korvan::keepOnClose(form.get());
    korvan::commands::addCloseKey(form.get());
    form->setPrinterSetup(m_selection->programprintersetupdialog());
    m_selection->addSheet(member, form.get());
    m_sheets.push_back(std::move(sheet));
    m_forms.push_back(std::move(form));
    return m_forms.back().get();
}

SheetForm* SheetdeskApp::sheet(const QString& objectName) const
{
    for (const auto& f : m_forms)
        if (f->objectName() == objectName)
            return f.get();
    return nullptr;
}

QList<QWidget*> SheetdeskApp::windows() const
{
    QList<QWidget*> out{m_selection.get(), m_watch.get()};
    for (const auto& f : m_forms)
        out.append(f.get());
    return out;
}

ConfirmSheet* SheetdeskApp::confirmSheet(const QString& objectName) const
{
    for (const auto& s : m_sheets)
        if (s->member().objectName() == objectName)
            return s.get();
    return nullptr;
}

} // namespace sheets
