#pragma once
// The read-back after every stop of the target (`afterstopreadback`): the
// debug block and register area, the trace memory after a trace run, the
// data memory, the LCD RAM when the chip has an LCD, then the windows'
// refresh; and the two steps that bracket every ICE action, `waitlcdidle`
// and `showstopline`.
//
// Thread form (Go, Trace Go, Reset): each read runs in the command's own
// worker thread, one after another, and is judged by the wait the command
// makes for it: the second tick counter is zeroed before the read starts
// and the read is given up when it reaches the member's limit; the limit's
// text then goes to the error window and the port is closed, and the
// sequence goes on with the next read. A read whose starter met the wrong
// mode or no stop signal leaves its end marker as it was (no limit text);
// one that purged an oversized reply fails its wait.
//
// Step form (Step, C-line step): the same reads as plain calls, no limits.
#include "emudesk/icelink/debugread.h"
#include "emudesk/icelink/memoryread.h"

namespace emudesk {

enum class StopMember {
    GoBreak,      // Go, the target stopped at a breakpoint
    GoStop,       // Go, after the Stop frame
    TraceGoBreak, // Trace Go, stopped at a breakpoint
    TraceGoStop,  // Trace Go, after the Stop frame
    Reset,
};

// The debug read's settings for the chip and the mode bytes now.
DebugReadSettings debugsettings(const IceContext& ctx, const ChipFacts& chip);

// The limit texts of a member.
struct MemberTexts {
    QString trace, debug, memory, lcd;
};
MemberTexts membertexts(StopMember member);

// `waitlcdidle`: asks a running LCD read to stop (lcdrunstop and
// lcdcontinuousstop to 1) and waits, sleeping sleepMs a poll, until it has
// ended. Bounded: after 10 s of clock time it gives up and returns false.
[[nodiscard]] bool waitlcdidle(IceContext& ctx, int sleepMs);

class AfterStopReadBack {
public:
    // shutdown: a stop for the whole sequence (the program closing).
    AfterStopReadBack(IceContext& ctx, StopMember member, const ChipFacts& chip, StopFlag shutdown = {});

    StopMember member() const { return m_member; }
    [[nodiscard]] bool isGo() const { return m_member == StopMember::GoBreak || m_member == StopMember::GoStop; }
    [[nodiscard]] bool isTraceGo() const { return m_member == StopMember::TraceGoBreak || m_member == StopMember::TraceGoStop; }

    // Step 1: when the chip has an LCD and its real-time display is enabled
    // (lcdrunoption 0), waitlcdidle (Go, Trace Go; Reset did it at its
    // start); then disablelcdrun.
    void takelcdline(int lcdrunoption);
    // Trace Go: the trace read (limit 1000 ticks) started by starttraceread,
    // or starttracereadafterstop after the Stop frame. True when its wait
    // failed.
    [[nodiscard]] bool traceread(bool afterStop);
    // The debug read (limit 100 ticks): startdebugread when the stop signal
    // has been seen, startdebugreadafterstop after a Stop or Reset frame.
    // True when its wait failed (GoBreak then also sets debugreadfailed).
    [[nodiscard]] bool debugread(bool afterStop);
    // The rest of the member: Go and Reset: ensureiceport, pulserts,
    // closeiceport; Trace Go: ensureiceport, pulserts, the debug read; then
    // the memory read, the LCD read, disablelcdrun (and gorunning := 0 for
    // Go and Trace Go) and the refresh of the windows. The command unlocks
    // its controls afterwards.
    void rest();
    // Reset's whole member: the debug read after the reset frame, then rest().
    void runreset();

    [[nodiscard]] bool debugfailed() const { return m_debugFailed; }
    [[nodiscard]] bool memoryfailed() const { return m_memoryFailed; }
    [[nodiscard]] bool lcdfailed() const { return m_lcdFailed; }

private:
    class Wait;
    [[nodiscard]] bool failWait(const QString& text);
    void memoryread();
    void lcdread();
    void refresh();

    IceContext& m_ctx;
    StopMember m_member;
    ChipFacts m_chip;
    StopFlag m_shutdown;
    MemberTexts m_texts;
    bool m_debugFailed = false;
    bool m_memoryFailed = false;
    bool m_lcdFailed = false;
};

// The step form, after the step frame: zero the second tick counter and
// hide the Read Debug and Trace window (the steps do it right after each
// step frame).
void afterstepframe(IceContext& ctx);
// The step form from `readdebugareaafterstep` on: the debug read, 30 ms,
// ensureiceport, pulserts, the memory read (`readmemorynow`), 20 ms, the LCD
// read when the chip has an LCD, disablelcdrun, the refresh (the memory
// window alone when debugreadfailed is set on body type 1), 20 ms; then
// steprefreshpending := 1 and the stop line shown by the focus step, which
// clears it.
void afterstepreadback(IceContext& ctx, const ChipFacts& chip);

// `showstopline`: which views show the stop line.
struct StopLineFacts {
    bool cmode = false;           // the program window shows its C buttons
    bool cprogramfound = false;   // the C program listing was found at its last load (cprogrammissing 0)
    bool prodisplay = false;      // "*.pro display when run" checked
    bool clistfound = false;      // the C list or text file was found (clistmissing 0)
    bool txtdisplay = true;       // "*.txt display when run" checked
    bool cmodulesloaded = false;  // the C module windows are loaded
    bool optioninc = false;       // the chip's key "option in c" reads 1
};
struct StopLineShows {
    bool incprogram = false; // showstopincprogram
    bool inlist = false;     // showstopinlist
    bool incmodule = false;  // showstopincmodule
};
StopLineShows stoplineshows(const StopLineFacts& facts);

} // namespace emudesk
