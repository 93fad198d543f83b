#include "emudesk/shell/forms/userwatchwiring.h"

#include "emudesk/icelink/memoryread.h"
#include "emudesk/icelink/runcontrol.h"
#include "emudesk/shell/forms/allwindows.h"
#include "emudesk/shell/forms/emudesk.h"

#include <QTextEdit>

#include <algorithm>

namespace emudesk {

void wireUserWatch(Emudesk& desk)
{
    Tpuserwatch* w = desk.puserwatch;
    UserWatchLinks links;
    links.programLines = [&desk] {
        return desk.pprogram->programedit()->toPlainText().split(QLatin1Char('\n'));
    };
    links.memoryimage = [&desk](int a) { return desk.targetimages.memory(a); };
    links.registerimage = [&desk](int a) { return desk.targetimages.reg(a); };
    w->bind(links);
    w->setSelectWindow(desk.puserwatchselect);
    // The 100 ms timer counts its ticks on this flag.
    w->setRefreshFlag(&desk.state.userwatchrunning);

    EmudeskState& s = desk.state;
    s.hooks.refreshuserwatch = [w] { w->refreshuserwatch(); };
    s.hooks.stopuserwatchrefresh = [w] { w->stopuserwatchrefresh(); };
    // Every seventh tick: a memory read starts on a worker, and the grid
    // shows the images as they stand; the read lands in the next refresh.
    s.hooks.userwatchrefresh = [&desk, w] {
        RunControl* rc = desk.state.runcontrol.get();
        // The read takes the line when it is free (and gives it up to any
        // command that asks); while another read holds it, the next tick
        // tries again.
        if (rc)
            (void)rc->startwatchread(desk.state.chiptype); // a refused read is told in the error window
        if (rc) {
            const std::vector<int> memory = rc->images().memoryimage();
            std::copy_n(memory.begin(), std::min(memory.size(), desk.targetimages.memoryimage.size()),
                        desk.targetimages.memoryimage.begin());
            const std::vector<int> regs = rc->images().registerimage();
            std::copy_n(regs.begin(), std::min(regs.size(), desk.targetimages.registerimage.size()),
                        desk.targetimages.registerimage.begin());
        }
        w->refreshuserwatch();
    };
}

} // namespace emudesk
