#include "sheets/multichip/forms/sheetdeskapp.h"

#include "sheets/family/confirmsheet.h"
#include "sheets/family/forms/sheetform.h"
#include "sheets/family/forms/tpconfirmwatch.h"
#include "sheets/family/members.h"
#include "sheets/family/sheetprogram.h"
#include "sheets/multichip/forms/tpconfirmselection.h"
#include "sheets/multichip/sheetdeskshell.h"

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
    QList<const Member*> members = programMembers(kSheetdesk);
    auto createSheet = [this](const Member* m) -> bool {
        auto sheet = std::make_unique<ConfirmSheet>(*m, *m_program);
        QString error;
        if (!sheet->openTables(&error)) {
            m_program->showException(error);
            return false;
        }
        auto form = std::make_unique<SheetForm>(*sheet);
        form->setPrinterSetup(m_selection->programprintersetupdialog());
        m_selection->addSheet(m, form.get());
        m_sheets.push_back(std::move(sheet));
        m_forms.push_back(std::move(form));
        return true;
    };
    for (const QString& name : sheetdeskCreationOrder()) {
        if (name == QLatin1String("pconfirmselection")) {
            m_selection = std::make_unique<Tpconfirmselection>(*m_program);
        } else if (name == QLatin1String("pconfirmwatch")) {
            m_watch = std::make_unique<Tpconfirmwatch>(m_program->state);
        } else {
            for (int i = 0; i < members.size(); ++i) {
                if (members.at(i)->objectName() == name) {
                    if (!createSheet(members.takeAt(i)))
                        return false;
                    break;
                }
            }
        }
    }
    for (const Member* m : members)   // members outside the listed order come last
        if (!createSheet(m))
            return false;
    return true;
}

SheetForm* SheetdeskApp::sheet(const QString& objectName) const
{
    for (const auto& f : m_forms)
        if (f->objectName() == objectName)
            return f.get();
    return nullptr;
}

ConfirmSheet* SheetdeskApp::confirmSheet(const QString& objectName) const
{
    for (const auto& s : m_sheets)
        if (s->member().objectName() == objectName)
            return s.get();
    return nullptr;
}

} // namespace sheets
