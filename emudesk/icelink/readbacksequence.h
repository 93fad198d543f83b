#pragma once
// The read-back after every stop of the target (`afterstopreadback`): the
// debug block and register area, the trace memory after a trace run, the
// data memory, the LCD RAM when the chip has an LCD, then the windows'
// refresh; the taking of the line every command does first; and
// `showstopline`'s choice of views.
//
// A read-back is one transfer of its command (Reset, Go, Stop, Trace Go,
// Step, the C-line step): its reads run one after another in the command's
// thread, under the command's hold of the line, each within its own bound
// on the clock. It ends at its first read that did not go through whole (a
// board that did not answer, a lost port, short replies, a reply above its
// cap, the wrong mode): what was to follow does not start, and one message
// in the command's own words tells why, through the one end of a transfer.
// What it did not bring is not read in the images (the windows show it so,
// and a program counter not read marks no stop line).
//
// Thread form (Go, Trace Go, Reset) and step form (Step, C-line step, on
// the UI thread) differ only in their starters and pauses.
#include "emudesk/icelink/debugread.h"
#include "emudesk/icelink/memoryread.h"

namespace emudesk {

enum class StopMember {
    GoBreak,      // Go, the target stopped at a breakpoint
    GoStop,       // Go, after the Stop frame
    TraceGoBreak, // Trace Go, stopped at a breakpoint
    TraceGoStop,  // Trace Go, after the Stop frame
    Reset,
    Step,         // Step
    CStep,        // the C-line step
};

// The command a member's message names ("Go", "Stop", "Trace Go", "Reset",
// "Step", "C line step").
QString membercommand(StopMember member);

// The debug read's settings for the chip and the mode bytes now.
DebugReadSettings debugsettings(const IceContext& ctx, const ChipFacts& chip);

// How long a command waits for the LCD window's read to give it the line
// (the read sees its stop flags within a poll), on the command's clock.
constexpr int kLcdGiveWayMs = 10000;

// `waitlcdidle`, for the LCD display a run reads under its own hold: asks
// it to stop (lcdrunstop and lcdcontinuousstop to 1) and waits, sleeping
// sleepMs a poll, until it has ended. Bounded by kLcdGiveWayMs of clock
// time: false when it did not end within it.
[[nodiscard]] bool waitlcdidle(IceContext& ctx, int sleepMs);

// The line for a command, taken before its first frame: from an LCD
// window's read, which gives way (within kLcdGiveWayMs), or free. Refused
// while another command holds it: the error window then says so in the
// command's words ("Step: the serial line is busy with ...") and the hold
// is empty. wait false: a read that gives way is not waited for (the caller
// refuses it by its own rule before).
[[nodiscard]] korvan::link::LineHold takeiceline(IceContext& ctx, const QString& command, const korvan::link::StopFlag& stop = {});

class AfterStopReadBack {
public:
    // shutdown: a stop for the whole sequence (the program closing).
    AfterStopReadBack(IceContext& ctx, StopMember member, const ChipFacts& chip, korvan::link::StopFlag shutdown = {});

    StopMember member() const { return m_member; }
    [[nodiscard]] bool isGo() const { return m_member == StopMember::GoBreak || m_member == StopMember::GoStop; }
    [[nodiscard]] bool isTraceGo() const { return m_member == StopMember::TraceGoBreak || m_member == StopMember::TraceGoStop; }
    [[nodiscard]] bool isStep() const { return m_member == StopMember::Step || m_member == StopMember::CStep; }

    // Step 1: when the chip has an LCD and its real-time display is enabled
    // (lcdrunoption 0), the display that ran with the target ends first
    // (waitlcdidle; a display that does not end within its bound ends the
    // read-back); then disablelcdrun.
    void takelcdline(int lcdrunoption);
    // Trace Go: the trace read started by starttraceread, or
    // starttracereadafterstop after the Stop frame. True when the read-back
    // has failed (by this read or before).
    [[nodiscard]] bool traceread(bool afterStop);
    // The debug read: startdebugread when the stop signal has been seen,
    // startdebugreadafterstop after a Stop or Reset frame. True when the
    // read-back has failed (GoBreak then also sets debugreadfailed).
    [[nodiscard]] bool debugread(bool afterStop);
    // The rest of the member: ensureiceport and pulserts (Trace Go: then
    // its debug read); the memory read; the LCD read; disablelcdrun (and
    // gorunning := 0 for Go and Trace Go); the refresh of the windows; the
    // one message when it failed. The command unlocks its controls
    // afterwards.
    void rest();
    // Reset's whole member: the debug read after the reset frame, then rest().
    void runreset();

    // The step form: the debug area (after the step's stop signal), 30 ms,
    // ensureiceport, pulserts, the memory read, 20 ms, the LCD read, the
    // refresh, 20 ms; then steprefreshpending := 1 and the stop line by the
    // focus step; the one message when it failed.
    void runstep();
    // The C-line step's debug block after each step; false when the
    // read-back has failed (it then ends with runstep's refresh and
    // message, reading nothing more).
    [[nodiscard]] bool stepblock();

    // A run's end at its first failed read on its way (the LCD display's, a
    // lost port), before any read-back: the display given back, the windows
    // refreshed with nothing read, the run not over (the target may still
    // run), one message in the run's words that says so (no count of
    // read-back reads: none was made). The command leaves Stop and Reset
    // open.
    void runfailed(int lcdrunoption, const korvan::link::TransferOutcome& failure);
    // After a Stop frame: the board gave no stop signal (it did not answer
    // within the bound, or the port was lost): the target may still run.
    [[nodiscard]] bool stopuntaken() const { return m_stopuntaken; }
    // The end of a read-back after such a Stop: the windows refreshed with
    // nothing read, the run not over (gorunning stays 1), one message that
    // says so and what the user can do. The command leaves Stop and Reset
    // open.
    void untakenstop();

    // The read-back went through whole so far.
    [[nodiscard]] bool whole() const;
    const korvan::link::TransferOutcome& outcome() const { return m_outcome; }
    [[nodiscard]] bool debugfailed() const { return m_debugFailed; }

private:
    [[nodiscard]] bool goon() const;
    void meet(const ReadStartResult& r);
    void memoryread();
    void lcdread();
    void refresh();
    // The one message: of what the read-back met, or told (a text of its own).
    void endreadback(const korvan::link::TransferOutcome* told = nullptr);
    void notestop(const ReadStartResult& r);

    IceContext& m_ctx;
    StopMember m_member;
    ChipFacts m_chip;
    korvan::link::StopFlag m_shutdown;
    korvan::link::TransferOutcome m_outcome;
    bool m_debugFailed = false;
    bool m_debugStarted = false;
    bool m_memoryStarted = false;
    bool m_lcdStarted = false;
    bool m_ended = false;
    bool m_stopuntaken = false;
    bool m_keeprunning = false; // the target may still run: gorunning stays 1
};

// The step form after the step frame: hide the Read Debug and Trace window
// (the steps do it right after each step frame).
void afterstepframe(IceContext& ctx);
// The whole step form of a Step (`readdebugareaafterstep` on): see
// AfterStopReadBack::runstep. True when it went through whole.
[[nodiscard]] bool afterstepreadback(IceContext& ctx, const ChipFacts& chip);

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
