#include "rigdesk/shell/maskoptionhook.h"

#include "rigdesk/builders/maskbuilder.h"
#include "rigdesk/shell/shellviews.h"

namespace rigdesk {

void buildmaskoption(RigdeskState& state)
{
    MaskBuildInput input;
    input.chiptype = state.chiptype;
    input.selectedchipnode = state.selectedchipnode;
    input.selectedoptionnode = state.selectedoptionnode;
    input.otplockflag = state.otplockflag;
    input.touchprogramonvalue = state.touchprogramonvalue;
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
    if (!result.warningLines.isEmpty() && state.windows)
        state.windows->showWarning(result.warningLines.join(QLatin1Char('\n')));
}

} // namespace rigdesk
