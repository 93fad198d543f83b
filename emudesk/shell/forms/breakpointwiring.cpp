// The Break Point menu and its tool button, the pass-count window and the
// listing clicks, bound to the breakpoint core; and the hooks through which
// the assembler back ends and "update asm breakpoint on screen" reach it.
#include "emudesk/shell/forms/emudesk.h"

#include "shared/forms/commanddoors.h"

#include "emudesk/debugwin/forms/breakpointsui.h"
#include "emudesk/shell/forms/allwindows.h"

#include <QAction>

namespace emudesk {

void Emudesk::wireBreakpoints()
{
    breakpoints = std::make_unique<BreakpointsUi>(state, *state.runcontrol, *pprogram, *ppasscount, prompter);
    Breakpoints& bp = breakpoints->core();
    state.hooks.breakpointsafterassembly = [&bp](AssembledBreakpoints rule) { bp.afterassembly(rule); };
    state.hooks.showbreakpointsonscreen = [&bp] { bp.showbreakpointsonscreen(); };

    auto on = [this](std::initializer_list<const char*> names, std::function<void()> f) {
        for (const char* name : names)
            if (QAction* a = pmainwin->item(QLatin1String(name)))
                korvan::commands::onRun(a, breakpoints.get(), f);
    };
    // The item's command is the tool button's too.
    on({"menubreaksend"}, [&bp] { (void)bp.menubreaksendClick(); /* a refused send is told in the error window */ });
    on({"menubreakclear"}, [&bp] { bp.menubreakclearClick(); });
    on({"menubreakstatus"}, [&bp] { bp.menubreakstatusClick(); });
    on({"menuinsert"}, [&bp] { bp.menuinsertClick(); });
    // "BP Pass Count": the first time, the Version, error and pass-count
    // windows are shown and hidden once.
    on({"menupasscount"}, [this] {
        if (state.passcountfirstuse == 0) {
            state.passcountfirstuse = 1;
            showThenHide({QStringLiteral("pversionup"), QStringLiteral("perrorice"), QStringLiteral("ppasscount")});
        }
        showAndRestore(ppasscount);
    });
}

} // namespace emudesk
