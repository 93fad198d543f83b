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

constexpr int kBusyPolls = 250;
constexpr int kGoFrameSettleMs = 50;
constexpr int kGoAfterLoopMs = 50;
constexpr int kTraceAfterLoopMs = 48;

[[nodiscard]] bool asked(const StopFlag& stop)
{
    return stop && stop();
}

UiChanges lcdBack()
{
    return lcdruncontrols(true) + lcdrunstopcontrols(true);
}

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
    ctx.view.post(lcdruncontrols(false) + lcdrunstopcontrols(false));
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

// The target stopped at a breakpoint: the ICE board raised RLSD.
[[nodiscard]] bool targetstopped(IceContext& ctx)
{
    return ctx.link.readmodemstatus() && (ctx.link.modemstatus() & ModemRlsd);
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
    done += lcdBack();
    done.append(listingcontrol(true));
    ctx.view.post(done);
    ctx.clock.sleepMs(10);
    ctx.view.post(UiChange::run(UiCall::ShowStopLine));
}

// The end steps of both run threads (every path).
void endsteps(IceContext& ctx, const RunRequest& request, const QStringList& pair, std::atomic<int>& busy)
{
    ctx.view.post(mainwincontrols(pair, true) + lcdBack() + UiChanges{UiChange::run(UiCall::ProgramWindowToTop)});
    busy = 0;
    UiChanges last;
    if (request.cmodulesloaded)
        last += cmodulelists(true);
    last.append(listingcontrol(true));
    ctx.view.post(last);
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

void gothread(IceContext& ctx, const RunRequest& request, const StopFlag& terminated)
{
    const ChipFacts& chip = request.chip;
    LineHold hold;
    const bool go = takeline(ctx, hold, membercommand(StopMember::GoBreak), terminated,
        [&ctx] { ctx.showiceerror(icetexts::switchToNormalMode); });
    if (go && !asked(terminated)) {
        RunFlags& f = ctx.flags;
        f.gorunning = 1;
        f.stoprequest = 0;
        f.gothreadrunning = 1;
        ctx.view.post(lockicecommandcontrols(IceAction::Go, request.cmode));

        // A run frame has no answer of its own: one that did not go out is met by
        // the wait for the target's stop, which finds the same port and tells it.
        (void)writeframe(ctx.link, runpacket(runop::go));
        startlcddisplay(ctx, request);
        bool stopped = false;
        f.debugreadfailed = 0;
        ctx.view.post(mainwincontrols(runcommand::stop, true));

        // The run: until the target stops at a breakpoint or Stop is asked
        // for. A breakpoint stop reads the debug area at once.
        std::optional<AfterStopReadBack> readback;
        while (!asked(terminated) && !stopped && f.stoprequest.load() == 0) {
            if (targetstopped(ctx)) {
                readback.emplace(ctx, StopMember::GoBreak, chip, terminated);
                readback->takelcdline(request.lcdrunoption);
                (void)readback->debugread(false); // a failed read-back ends in rest(), which tells it
                stopped = true;
            }
            ctx.clock.sleepMs(kRunPollMs);
            std::this_thread::sleep_for(std::chrono::microseconds(kRunPollPauseUs));
        }

        ctx.clock.sleepMs(kGoAfterLoopMs);
        if ((stopped || f.stoprequest.load() == 1) && f.gorunning.load() == 1 && !asked(terminated)) {
            if (!stopped) {
                readback.emplace(ctx, StopMember::GoStop, chip, terminated);
                sendstop(ctx, *readback, request);
                (void)readback->debugread(true); // a failed read-back ends in rest(), which tells it
            }
            readback->rest();
            f.stoprequest = 0;
            f.gothreadrunning = 0;
            unlockafterrun(ctx, IceAction::Go, request);
        } else {
            // Left without a stop (the program closing): no further frame.
            f.gothreadrunning = 0;
            ctx.view.post(mainwincontrols(runcommand::stop, false));
        }
    }
    hold.giveback();
    endsteps(ctx, request, runcommand::go, ctx.flags.gobusy);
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

void tracegothread(IceContext& ctx, const RunRequest& request, const StopFlag& terminated)
{
    const ChipFacts& chip = request.chip;
    LineHold hold;
    const bool go = takeline(ctx, hold, membercommand(StopMember::TraceGoBreak), terminated, [&request] {
        if (request.messagebox)
            request.messagebox(runtexts::messageCaption, icetexts::switchToNormalMode);
    });
    if (go && !asked(terminated)) {
        RunFlags& f = ctx.flags;
        ctx.view.post(lockicecommandcontrols(IceAction::TraceGo, request.cmode));
        f.gorunning = 1;
        f.stoprequest = 0;
        f.tracerunning = 1;

        // A run frame has no answer of its own: one that did not go out is met by
        // the wait for the target's stop, which finds the same port and tells it.
        (void)writeframe(ctx.link, runpacket(tracegoop(request.traceoption)));
        startlcddisplay(ctx, request);
        bool stopped = false;
        ctx.view.post(mainwincontrols(runcommand::stop, true));

        // The trace run polls as the Go run does: a millisecond of the
        // clock between two looks at the board, so it takes no core while
        // the target runs.
        std::optional<AfterStopReadBack> readback;
        while (!asked(terminated) && !stopped && f.stoprequest.load() == 0) {
            if (targetstopped(ctx)) {
                readback.emplace(ctx, StopMember::TraceGoBreak, chip, terminated);
                readback->takelcdline(request.lcdrunoption);
                (void)readback->traceread(false); // a failed read-back ends in rest(), which tells it
                stopped = true;
            } else {
                ctx.clock.sleepMs(kRunPollMs);
                std::this_thread::sleep_for(std::chrono::microseconds(kRunPollPauseUs));
            }
        }

        ctx.clock.sleepMs(kTraceAfterLoopMs);
        if ((stopped || f.stoprequest.load() == 1) && f.gorunning.load() == 1 && !asked(terminated)) {
            if (!stopped) {
                readback.emplace(ctx, StopMember::TraceGoStop, chip, terminated);
                sendstop(ctx, *readback, request);
                (void)readback->traceread(true); // a failed read-back ends in rest(), which tells it
            }
            readback->rest();
            f.stoprequest = 0;
            f.tracerunning = 0;
            unlockafterrun(ctx, IceAction::TraceGo, request);
        } else {
            f.tracerunning = 0;
            ctx.view.post(mainwincontrols(runcommand::stop, false));
        }
    }
    hold.giveback();
    endsteps(ctx, request, runcommand::tracego, ctx.flags.tracebusy);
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

} // namespace emudesk
