// The program window's links to the windows around it: the find forms, the
// main window's find dialog and Step command, the error window, the C-mode
// windows and the user watch.
#include "emudesk/shell/forms/emudesk.h"

#include "emudesk/shell/forms/allwindows.h"
#include "emudesk/shell/forms/runcontrolui.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>

namespace emudesk {

void Emudesk::wireProgramWindow()
{
    pprogram->setFindForms(pdebugfind, pdebugerrorfind);
    // Every stop of the target ends with its line shown in the listing.
    state.hooks.showstopinlist = [this] { pprogram->showstopinlist(); };
    ProgramWindowLinks& links = pprogram->links;
    links.programfinddialog = pmainwin->programfinddialog();
    links.showAndRestore = [this](const QString& instance) { showAndRestore(form(instance)); };
    links.showiceerror = [this](const QString& text) { runcontrolui->showIceError(text); };
    links.cmodulesinuse = [this] { return state.hooks.cmodulesloaded && state.hooks.cmodulesloaded(); };
    links.enableStep = [this](bool enabled) {
        // The item's command, the tool button's too.
        if (QAction* a = pmainwin->item(QStringLiteral("menustepinto")))
            a->setEnabled(enabled);
    };
    links.enableCModuleLineBoxes = [this](bool enabled) {
        for (int i = 0; i < 8; ++i)
            if (auto* w = qobject_cast<CModuleWindow*>(cform(i)))
                w->linelist()->setEnabled(enabled);
    };
    links.toggleuserwatchbutton = [this] { puserwatch->togglerunbutton(); };
    // The C single step's key works whether the program window is shown or
    // not, as the run keys do.
    pmainwin->addAction(pprogram->csinglestepaction());
}

} // namespace emudesk
