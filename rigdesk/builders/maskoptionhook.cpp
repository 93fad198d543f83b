#include "rigdesk/builders/maskoptionhook.h"

#include "rigdesk/builders/maskbuilder.h"
#include "rigdesk/state/chipkeys.h"
#include "rigdesk/state/shellviews.h"

namespace rigdesk {

void buildmaskoption(RigdeskState& state)
{
    MaskBuildInput input;
    input.chiptype = state.chiptype;
    input.selectedchipnode = state.selectedchipnode;
    input.selectedoptionnode = state.selectedoptionnode;
    input.otplockflag = state.otplockflag;
    input.touchprogramonvalue = state.touchprogramonvalue;
    // Bodies that choose the clock write its keys and save the tree first.
    input.saveselecttree = [&state] { return saveSelectionTree(state); };
    // The option click of the chip types that warn about the fsys clock
    // asks the build for that warning; each build reads it once.
    state.maskbuilder.clockwarnrequest = state.optionclicked;
    const MaskBuildResult result = buildmaskoption(input, state.maskbuilder, state.prompter);
    state.optionclicked = 0;
    state.maskbuilder.clockwarnrequest = 0;
    if (result.shown) {
        state.maskfileedit = result.lines;
        if (state.windows)
            state.windows->showMaskWrite(result.lines);
    }
    if (result.clockwidgets) {
        const ClockWidgetsChange& w = *result.clockwidgets;
        if (w.sourceRow >= 0)
            state.hoscsource = w.sourceRow;
        if (w.numberRow >= 0)
            state.hoscnumber = w.numberRow;
        if (state.windows)
            state.windows->setClockWidgets(w);
    }
    if (!result.warningLines.isEmpty() && state.windows)
        state.windows->showWarning(result.warningLines.join(QLatin1Char('\n')));
}

} // namespace rigdesk
