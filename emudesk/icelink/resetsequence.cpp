#include "emudesk/icelink/resetsequence.h"

#include "link/frames.h"
#include "emudesk/icelink/icecontrols.h"
#include "link/handshake.h"
#include "link/icetexts.h"

#include <bit>
#include <chrono>
#include <thread>

using namespace korvan::link;

namespace emudesk {

namespace {

constexpr int kFirstResetMs = 650;

} // namespace

bool resethandler(IceContext& ctx, const ResetRequest& request, bool firstreset, const std::function<void()>& startthread)
{
    UiChanges first{UiChange::run(UiCall::StopUserWatchRefresh)};
    if (firstreset) {
        first.append(UiChange::run(UiCall::ShowThenHide, icewin::plcddisplay));
        first.append(UiChange::run(UiCall::ShowThenHide, icewin::perrorice));
    }
    first.append(UiChange::run(UiCall::FocusListing));
    ctx.view.post(first);
    if (ctx.flags.assembleok.load() != 1)
        return false;

    if (request.cmodulesloaded)
        ctx.view.post(cmodulelists(false) + UiChanges{UiChange::run(UiCall::ClearCStopMarks)});

    // A reset thread still running finishes first (Reset is disabled while
    // it runs, so this wait is short when it happens at all).
    ctx.clock.sleepMs(15);
    for (int i = 0; i < kBusyPolls && ctx.flags.resetbusy.load() == 1; ++i)
        ctx.clock.sleepMs(50);
    ctx.clock.sleepMs(50);
    ctx.flags.resetbusy = 1;

    ctx.view.post(mainwincontrols(runcommand::reset, false) + UiChanges{UiChange::run(UiCall::LcdGraphRun)});
    startthread();
    return true;
}

void resetthread(IceContext& ctx, const ResetRequest& request, const std::function<void()>& startbuttonthread,
    const StopFlag& shutdown)
{
    ctx.flags.icenoresponse = 0;
    // The line first: an LCD window's reading gives it up; another command
    // keeps it, and this Reset is told so and sends nothing.
    LineHold hold = takeiceline(ctx, membercommand(StopMember::Reset), shutdown);
    bool go = bool(hold);
    if (go) {
        ctx.link.ensureiceport();
        ctx.clock.sleepMs(16);
        if (ctx.link.takeLinkfailed()) {
            // The open failure has put its text into the emptied error
            // window; emptying it again would lose it.
            go = false;
        } else {
            ctx.errors.clearIceErrors();
        }
    }

    if (go) {
        ctx.view.post(lcdallruncontrols(false));
        (void)ctx.link.pulsedtr(); // a port that went is met by the exchange that follows, which tells it
        if (!ctx.link.inNormalMode()) {
            ctx.showiceerror(icetexts::switchToNormalMode);
            go = false;
        }
    }

    if (go && !stopRequested(shutdown)) {
        ctx.view.post(lockicecommandcontrols(IceAction::Reset, request.cmode)
            + UiChanges{UiChange::enable(icewin::pconfigure, QStringLiteral("traceoptions"), false)});
        if (ctx.flags.firstresetdone.load() == 0) {
            ctx.clock.sleepMs(kFirstResetMs);
            ctx.flags.firstresetdone = 1;
        }

        // A run frame has no answer of its own: one that did not go out is met by
        // the wait for the target's stop, which finds the same port and tells it.
        (void)writeframe(ctx.link, runpacket(resetop(request.traceoption)));
        AfterStopReadBack readback(ctx, StopMember::Reset, request.chip, shutdown);
        readback.runreset();

        bool answered = ctx.flags.icenoresponse.load() == 0;
        // The slots whose content is not known (all of them on this IDE's
        // first Reset: an IDE before it may have left breakpoints there,
        // and none is read back) emptied before the target can run, on a
        // board that answered the reset whole. One not emptied leaves the
        // reset not done: the user repushes it (the read's or the frame's
        // failure told).
        int cleared = 0;
        if (answered && request.clearbreakslots != 0 && !readback.whole())
            answered = false;
        if (answered && request.clearbreakslots != 0) {
            const int frames = std::popcount(unsigned(request.clearbreakslots));
            for (int slot = 0; slot < 8 && answered; ++slot) {
                if ((request.clearbreakslots & (1 << slot)) == 0)
                    continue;
                const HandshakeEnd end = sendbreakpointframe(ctx.link, ctx.ticks,
                    breakpointpacket(slot, 0, 0, 0, passcountword(0)), shutdown);
                if (end == HandshakeEnd::Answered) {
                    cleared |= 1 << slot;
                    continue;
                }
                answered = false;
                const int sent = std::popcount(unsigned(cleared));
                const QString command = membercommand(StopMember::Reset);
                if (end == HandshakeEnd::PortLost)
                    ctx.showiceerror(icetexts::breakpointSendLost(command, sent, frames));
                else if (end != HandshakeEnd::Stopped)
                    ctx.showiceerror(
                        icetexts::breakpointSendTimeout(command, sent, frames, NormalHandshakeForm::breakpoint().boundMs()));
            }
        }
        UiChanges done;
        if (request.clearbreakslots != 0) {
            UiChange c = UiChange::run(UiCall::BoardSlotsCleared);
            c.value = cleared;
            done.append(c);
        }
        if (answered) {
            ctx.flags.resetdone = 1;
            // A target a Stop had left running is reset: no run is left.
            if (ctx.readback.runleft.exchange(0) != 0) {
                ctx.flags.gorunning = 0;
                ctx.flags.tracerunning = 0;
                done += mainwincontrols(runcommand::stop, false);
            }
        }
        if (ctx.flags.assembleok.load() == 1)
            done.append(UiChange::run(UiCall::ArmBreakClear));
        done += unlockicecommandcontrols(IceAction::Reset, request.cmode, answered);
        done += lcdallruncontrols(true);
        done.append(listingcontrol(true));
        done.append(UiChange::run(UiCall::ShowStopLine));
        ctx.view.post(done);
    }
    hold.giveback();

    // End steps.
    ctx.clock.sleepMs(50);
    ctx.view.post(lcdallruncontrols(true) + UiChanges{UiChange::run(UiCall::ProgramWindowToTop)});
    ctx.clock.sleepMs(20);
    ctx.view.post(lcdallruncontrols(true));
    startbuttonthread();
    ctx.flags.resetbusy = 0;
    UiChanges last;
    if (request.cmodulesloaded)
        last += cmodulelists(true);
    last.append(listingcontrol(true));
    ctx.view.post(last);
}

void resetbuttonthread(IceContext& ctx, const std::function<bool()>& resetfinished, const StopFlag& shutdown)
{
    ctx.clock.sleepMs(100);
    ctx.view.post(mainwincontrols(runcommand::reset, true));
    // A join: the reset thread's last steps take no time.
    while (resetfinished && !resetfinished() && !stopRequested(shutdown))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace emudesk
