#include "emudesk/icelink/gosequence.h"

#include "link/frames.h"
#include "emudesk/icelink/icecontrols.h"
#include "link/icetexts.h"

#include <chrono>
#include <optional>
#include <thread>

using namespace korvan::link;

namespace emudesk {

namespace {

constexpr int kGoFrameSettleMs = 50;
constexpr int kGoAfterLoopMs = 50;
constexpr int kTraceAfterLoopMs = 48;

// The handlers' common start: the user watch stops; nothing more before a
// Reset the ICE answered; the focus goes to the listing and the C module
// line lists are disabled.
[[nodiscard]] bool handlerstart(IceContext& ctx, const RunRequest& request)
{
    ctx.view.post(UiChange::run(UiCall::StopUserWatchRefresh));
    if (ctx.flags.resetdone.load() != 1)
        return false;
    UiChanges focus{UiChange::run(UiCall::FocusListing)};
    if (request.cmodulesloaded)
        focus += cmodulelists(false);
    ctx.view.post(focus);
    return true;
}

// The command's pair off, then the wait for its previous thread (bounded:
// 250 polls of 50 ms), then busy set.
void waitbusy(IceContext& ctx, const QStringList& pair, std::atomic<int>& busy)
{
    ctx.clock.sleepMs(15);
    ctx.view.post(mainwincontrols(pair, false));
    ctx.clock.sleepMs(15);
    for (int i = 0; i < kBusyPolls && busy.load() == 1; ++i)
        ctx.clock.sleepMs(50);
    ctx.clock.sleepMs(50);
    busy = 1;
}

// The threads' first steps: the line (an LCD window's reading gives it
// up), the port, the error window emptied, the mode probe. False when the
// action ends here (the line is another command's, the port did not open,
// or the board is not in normal mode: then the refusal is told by
// `refuse`); the hold's giveback closes the port.
[[nodiscard]] bool takeline(IceContext& ctx, LineHold& hold, const QString& command, const StopFlag& stop,
    const std::function<void()>& refuse)
{
    hold = takeiceline(ctx, command, stop);
    if (!hold)
        return false;
    ctx.link.ensureiceport();
    ctx.clock.sleepMs(16);
    // The open failure has put its text into the error window; emptying it
    // would lose it.
    if (ctx.link.takeLinkfailed())
        return false;
    ctx.errors.clearIceErrors();
    ctx.view.post(lcdallruncontrols(false));
    (void)ctx.link.pulsedtr(); // a port that went is met by the exchange that follows, which tells it
    if (!ctx.link.inNormalMode()) {
        refuse();
        return false;
    }
    return true;
}

// After the run frame: 50 ms, then the LCD real-time display when the chip
// has one and it is enabled.
void startlcddisplay(IceContext& ctx, const RunRequest& request)
{
    ctx.clock.sleepMs(kGoFrameSettleMs);
    if (!request.lcdshown())
        return;
    ctx.view.post(UiChange::run(UiCall::StartLcdGraph));
    if (ctx.lcd)
        (void)ctx.lcd->startlcdcontinuous(request.chip); // the LCD window tells a reading that did not start
}

// What one look at the board finds while the target runs.
enum class RunLook {
    Running,
    Stopped, // at a breakpoint: the ICE board raised RLSD
    Failed   // a read of the run's failed (its LCD display's, or the port is lost)
};

// One look: the run's LCD display first (its reads are the run's), then the
// modem lines. failure: what the failed read met.
[[nodiscard]] RunLook lookatrun(IceContext& ctx, TransferOutcome& failure)
{
    if (ctx.lcd && ctx.lcd->displayfailed(&failure))
        return RunLook::Failed;
    if (!ctx.link.readmodemstatus()) {
        failure = TransferOutcome();
        failure.lose();
        return RunLook::Failed;
    }
    return (ctx.link.modemstatus() & ModemRlsd) ? RunLook::Stopped : RunLook::Running;
}

// Stop was pressed while the target ran: the line taken back from the LCD
// display, the port made sure of, the DTR pulse (its CTS is not tested) and
// the Stop frame.
void sendstop(IceContext& ctx, AfterStopReadBack& readback, const RunRequest& request)
{
    readback.takelcdline(request.lcdrunoption);
    ctx.link.ensureiceport();
    (void)ctx.link.pulsedtr(); // a port that went is met by the exchange that follows, which tells it
    // A run frame has no answer of its own: one that did not go out is met by
    // the wait for the target's stop, which finds the same port and tells it.
    (void)writeframe(ctx.link, runpacket(runop::stop));
}

// The end of a run after its read-back: Stop off, the controls of the lock
// back, the LCD controls and the listing back, then the stop line.
void unlockafterrun(IceContext& ctx, IceAction action, const RunRequest& request)
{
    UiChanges done = mainwincontrols(runcommand::stop, false);
    done += unlockicecommandcontrols(action, request.cmode);
    done += lcdallruncontrols(true);
    done.append(listingcontrol(true));
    ctx.view.post(done);
    ctx.clock.sleepMs(10);
    ctx.view.post(UiChange::run(UiCall::ShowStopLine));
}

// A Stop the board did not take, or a run ended by a failed read on its
// way: the run thread ends, the target may still run. Stop and Reset open (Stop sends the Stop frame again, Reset restarts
// the target); Go, Step, Trace Go and View Focus stay shut from the run's
// lock; the LCD controls and the listing back; no stop line.
void leftrunning(IceContext& ctx, bool trace)
{
    ctx.readback.runleft = trace ? 2 : 1;
    UiChanges left = mainwincontrols(runcommand::stop, true) + mainwincontrols(runcommand::reset, true);
    left += lcdallruncontrols(true);
    left.append(listingcontrol(true));
    ctx.view.post(left);
    ctx.clock.sleepMs(10);
    ctx.view.post(UiChange::run(UiCall::ShowStopLine));
}

// The end steps of both run threads (every path). givepair: the command's
// own pair comes back (not while the target was left running).
void endsteps(IceContext& ctx, const RunRequest& request, const QStringList& pair, std::atomic<int>& busy,
    bool givepair = true)
{
    ctx.view.post((givepair ? mainwincontrols(pair, true) : UiChanges()) + lcdallruncontrols(true)
        + UiChanges{UiChange::run(UiCall::ProgramWindowToTop)});
    busy = 0;
    UiChanges last;
    if (request.cmodulesloaded)
        last += cmodulelists(true);
    last.append(listingcontrol(true));
    ctx.view.post(last);
}

// What makes a run thread Go's or Trace Go's.
struct RunKind {
    IceAction action;
    StopMember breakmember; // the target stopped at a breakpoint
    StopMember stopmember;  // after the Stop frame
    QByteArray frame;       // the run frame
    int afterloopms;
    std::atomic<int>& inrun; // gothreadrunning, tracerunning
    std::atomic<int>& busy;  // gobusy, tracebusy
    const QStringList& pair;
    std::function<void()> refuse; // the wrong mode told
    [[nodiscard]] bool trace() const { return action == IceAction::TraceGo; }
};

// How the run's loop ended.
enum class [[nodiscard]] RunEnd {
    Break,  // the target stopped at a breakpoint
    Asked,  // Stop was pressed
    Failed, // a read of the run's failed
    Left    // the program closing: no further frame
};

// The run: until the target stops at a breakpoint, Stop is asked for, or a
// read of the run's fails; a millisecond of the clock between two looks at
// the board, so it takes no core while the target runs.
RunEnd watchrun(IceContext& ctx, const StopFlag& terminated, TransferOutcome& failure)
{
    for (;;) {
        if (stopRequested(terminated))
            return RunEnd::Left;
        if (ctx.flags.stoprequest.load() != 0)
            return RunEnd::Asked;
        switch (lookatrun(ctx, failure)) {
        case RunLook::Stopped:
            return RunEnd::Break;
        case RunLook::Failed:
            return RunEnd::Failed;
        case RunLook::Running:
            break;
        }
        ctx.clock.sleepMs(kRunPollMs);
        std::this_thread::sleep_for(std::chrono::microseconds(kRunPollPauseUs));
    }
}

// The first read after the target stopped: the trace for Trace Go, the
// debug area for Go (a failed read-back ends in rest(), which tells it).
void firstread(AfterStopReadBack& readback, const RunKind& kind, bool afterStop)
{
    if (kind.trace())
        (void)readback.traceread(afterStop); // a failed read-back ends in rest(), which tells it
    else
        (void)readback.debugread(afterStop); // a failed read-back ends in rest(), which tells it
}

void runthread(IceContext& ctx, const RunRequest& request, const StopFlag& terminated, RunEntry start, const RunKind& kind)
{
    const bool again = start == RunEntry::StopAgain;
    RunFlags& f = ctx.flags;
    LineHold hold;
    const bool go = takeline(ctx, hold, membercommand(again ? kind.stopmember : kind.breakmember), terminated, kind.refuse);
    bool left = false; // the target left running after a Stop it did not take
    if (go && !stopRequested(terminated)) {
        f.gorunning = 1;
        kind.inrun = 1;
        ctx.view.post(lockicecommandcontrols(kind.action, request.cmode));
        if (!again) {
            f.stoprequest = 0;
            if (!kind.trace())
                f.debugreadfailed = 0;
            // A run frame has no answer of its own: one that did not go out is
            // met by the look at the board that follows, which finds the same
            // port lost.
            (void)writeframe(ctx.link, kind.frame);
            startlcddisplay(ctx, request);
            ctx.view.post(mainwincontrols(runcommand::stop, true));
        }

        TransferOutcome failure;
        const RunEnd end = watchrun(ctx, terminated, failure);
        std::optional<AfterStopReadBack> readback;
        if (end == RunEnd::Break) {
            // A breakpoint stop reads at once.
            readback.emplace(ctx, kind.breakmember, request.chip, terminated);
            readback->takelcdline(request.lcdrunoption);
            firstread(*readback, kind, false);
        }
        if (!again)
            ctx.clock.sleepMs(kind.afterloopms);

        const auto runover = [&f, &kind] {
            f.stoprequest = 0;
            kind.inrun = 0;
        };
        if (stopRequested(terminated) || end == RunEnd::Left || f.gorunning.load() != 1) {
            // Left without a stop (the program closing): no further frame.
            kind.inrun = 0;
            ctx.view.post(mainwincontrols(runcommand::stop, false));
        } else if (end == RunEnd::Failed) {
            // Nothing stopped the target: it may still run, as after a Stop
            // it did not take.
            readback.emplace(ctx, kind.breakmember, request.chip, terminated);
            readback->runfailed(request.lcdrunoption, failure);
            runover();
            left = true;
            leftrunning(ctx, kind.trace());
        } else {
            if (end == RunEnd::Asked) {
                readback.emplace(ctx, kind.stopmember, request.chip, terminated);
                sendstop(ctx, *readback, request);
                firstread(*readback, kind, true);
            }
            if (end == RunEnd::Asked && readback->stopuntaken()) {
                readback->untakenstop();
                runover();
                left = true;
                leftrunning(ctx, kind.trace());
            } else {
                readback->rest();
                runover();
                unlockafterrun(ctx, kind.action, request);
            }
        }
    } else if (again) {
        // The Stop did not get to the board: the target is still left
        // running, and Stop and Reset stay open for it.
        left = true;
        leftrunning(ctx, kind.trace());
    }
    hold.giveback();
    endsteps(ctx, request, kind.pair, kind.busy, !left);
}

} // namespace

// --- Go ------------------------------------------------------------------------------

bool gohandler(IceContext& ctx, const RunRequest& request, const std::function<void()>& startthread)
{
    if (!handlerstart(ctx, request))
        return false;
    waitbusy(ctx, runcommand::go, ctx.flags.gobusy);
    ctx.view.post(UiChange::run(UiCall::LcdGraphRun));
    startthread();
    return true;
}

void gothread(IceContext& ctx, const RunRequest& request, const StopFlag& terminated, RunEntry start)
{
    const RunKind kind{IceAction::Go, StopMember::GoBreak, StopMember::GoStop, runpacket(runop::go), kGoAfterLoopMs,
        ctx.flags.gothreadrunning, ctx.flags.gobusy, runcommand::go,
        [&ctx] { ctx.showiceerror(icetexts::switchToNormalMode); }};
    runthread(ctx, request, terminated, start, kind);
}

// --- Trace Go -------------------------------------------------------------------------

bool tracegohandler(IceContext& ctx, const RunRequest& request, const std::function<void()>& startthread)
{
    if (!handlerstart(ctx, request))
        return false;
    waitbusy(ctx, runcommand::tracego, ctx.flags.tracebusy);
    ctx.view.post(UiChange::run(UiCall::LcdGraphRun));
    ctx.flags.gorunning = 1;
    ctx.flags.stoprequest = 0;
    ctx.flags.tracerunning = 1;
    startthread();
    return true;
}

void tracegothread(IceContext& ctx, const RunRequest& request, const StopFlag& terminated, RunEntry start)
{
    const RunKind kind{IceAction::TraceGo, StopMember::TraceGoBreak, StopMember::TraceGoStop,
        runpacket(tracegoop(request.traceoption)), kTraceAfterLoopMs, ctx.flags.tracerunning, ctx.flags.tracebusy,
        runcommand::tracego, [&request] {
            if (request.messagebox)
                request.messagebox(runtexts::messageCaption, icetexts::switchToNormalMode);
        }};
    runthread(ctx, request, terminated, start, kind);
}

// --- Stop --------------------------------------------------------------------------------

bool stophandler(IceContext& ctx)
{
    ctx.view.post(UiChange::run(UiCall::StopUserWatchRefresh));
    if (ctx.flags.gorunning.load() != 1)
        return false;
    ctx.flags.stoprequest = 1;
    ctx.view.post(mainwincontrols(runcommand::stop, false));
    return true;
}

bool stopagainhandler(IceContext& ctx)
{
    const int left = ctx.readback.runleft.load();
    if (left == 0 || !stophandler(ctx))
        return false;
    ctx.readback.runleft = 0;
    // The run thread that sends the Stop again holds the line; Reset comes
    // back with its end.
    ctx.view.post(mainwincontrols(runcommand::reset, false));
    (left == 2 ? ctx.flags.tracebusy : ctx.flags.gobusy) = 1;
    return true;
}

} // namespace emudesk
