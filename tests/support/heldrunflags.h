#pragma once
// The run flags of the debugger held by a test instead of the program's
// state object. Each starts as at the IDE's start (nothing assembled, no
// reset, the LCD reads stopped) unless the test starts it otherwise.
#include "emudesk/icelink/runstate.h"

#include <atomic>

namespace emudesk::test {

struct HeldRunFlags {
    struct Start {
        int assembleok = 0;
        int resetdone = 0;
        int firstresetdone = 0;
    };
    HeldRunFlags() = default;
    explicit HeldRunFlags(Start s) : assembleok(s.assembleok), resetdone(s.resetdone), firstresetdone(s.firstresetdone) {}

    std::atomic<int> assembleok{0}, resetdone{0}, resetbusy{0}, gobusy{0}, tracebusy{0}, stepbusy{0}, gorunning{0},
        gothreadrunning{0}, tracerunning{0}, stoprequest{0}, steprefreshpending{0}, viewfocusrequest{0},
        icenoresponse{0}, debugreadfailed{0}, firstresetdone{0}, bodytype1mode{0}, risc8bitmode{0}, lcdrunstop{1},
        lcdcontinuousstop{1};

    RunFlags view()
    {
        return RunFlags{assembleok, resetdone, resetbusy, gobusy, tracebusy, stepbusy, gorunning, gothreadrunning,
            tracerunning, stoprequest, steprefreshpending, viewfocusrequest, icenoresponse, debugreadfailed,
            firstresetdone, bodytype1mode, risc8bitmode, lcdrunstop, lcdcontinuousstop};
    }
};

} // namespace emudesk::test
