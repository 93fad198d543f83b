#include "sheets/singlechip/forms/singlesheetapp.h"
#include "sheets/singlechip/forms/singlesheetmain.h"

#include "sheets/family/confirmsheet.h"
#include "sheets/family/forms/sheetform.h"
#include "sheets/family/forms/tpconfirmwatch.h"
#include "sheets/family/members.h"
#include "sheets/family/sheetprogram.h"
#include "sheets/singlechip/forms/tpconfirmselection.h"
#include "sheets/singlechip/singlesheetshell.h"

#include "shared/clock.h"
#include "shared/forms/commanddoors.h"
#include "shared/forms/keptwindow.h"
#include "shared/forms/mainbars.h"
#include "shared/forms/menuhighlight.h"
#include "shared/forms/qtprompter.h"
#include "shared/forms/windowfit.h"
#include "shared/messagebus.h"

#include <QApplication>

namespace sheets::singlechip {

SingleSheetApp::SingleSheetApp(korvan::Prompter& prompter, korvan::Clock& clock, const QString& program, int build)
    : m_name(program)
    , m_build(build)
    , m_program(std::make_unique<SheetProgram>(prompter, clock, tablesFolder(), program))
{
}

SingleSheetApp::~SingleSheetApp()
{
    if (m_bus)
        m_bus->unregisterAll();
    // The forms go before the sheet they are bound to.
    m_form.reset();
    m_selection.reset();
    m_watch.reset();
    m_sheet.reset();
}

bool SingleSheetApp::start()
{
    m_program->removeSaveLeftovers();
    m_member = findMember(m_name, m_build);
    if (!m_member) {
        m_program->showException(m_name + QStringLiteral(": no confirmation sheet is known for this program."));
        return false;
    }
    // The sheet first (the main form; creating it opens its tables), then
    // the selection form, then the holder form.
    m_sheet = std::make_unique<ConfirmSheet>(*m_member, *m_program);
    QString error;
    if (!m_sheet->openTables(&error)) {
        m_program->showException(error);
        m_sheet.reset();
        return false;
    }
    m_form = std::make_unique<SheetForm>(*m_sheet);
    m_selection = std::make_unique<Tpconfirmselection>(*m_program);
    m_watch = std::make_unique<Tpconfirmwatch>(m_program->state);
    // The program keeps its windows until it ends: a close only hides one.
    // Each is left by Esc too, with or without a window manager (the sheet
    // has no Exit).
    for (QWidget* w : std::initializer_list<QWidget*>{m_form.get(), m_selection.get(), m_watch.get()}) {
        korvan::keepOnClose(w);
        korvan::commands::addCloseKey(w);
    }
    m_form->setPrinterSetup(m_selection->programprintersetupdialog());
    // A mask adder that changed the loaded mask lines shows the holder form
    // beside the sheet; nothing hides it again.
    QObject::connect(m_sheet.get(), &ConfirmSheet::watchFormRequested, m_watch.get(), [this] {
        m_watch->show();
        m_watch->refresh();
    });
    return true;
}

void SingleSheetApp::show()
{
    if (!m_form)
        return;
    const bool first = !m_bus;
    if (first) {
        m_bus = std::make_unique<korvan::MessageBus>();
        QObject::connect(m_bus.get(), &korvan::MessageBus::raiseRequested, m_form.get(), [this] { raiseSheet(); });
    }
    // Up with the keyboard, as a desktop gives it to a program just started,
    // also where no window manager does.
    korvan::openWindow(m_form.get());
    // The name goes on the bus once the sheet is filled and up: the
    // programmer that started the program waits for it with a busy cursor.
    // A second copy of the program finds the name taken; it still runs.
    if (first) {
        (void)m_bus->registerCaption(m_name, m_program->prompter()); // told in the prompter
        korvan::markUpOnScreen(m_form.get(), m_bus.get());
    }
}

void SingleSheetApp::raiseSheet()
{
    if (!m_form)
        return;
    if (m_form->windowState() & Qt::WindowMinimized)
        m_form->setWindowState(m_form->windowState() & ~Qt::WindowMinimized);
    if (!m_form->isVisible())
        return;
    korvan::openWindow(m_form.get());
}

int singleSheetMain(int argc, char** argv, const char* program, int build)
{
    QApplication app(argc, argv);
    const QString name = QString::fromLatin1(program);
    QApplication::setApplicationName(name);
    korvan::installWindowFitting();
    korvan::installMenuHighlight();
    SingleSheetApp sheet(korvan::QtPrompter::instance(), korvan::Clock::system(), name, build);
    if (!sheet.start())
        return 0;
    sheet.show();
    return app.exec();
}

} // namespace sheets::singlechip
