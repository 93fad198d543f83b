#include "emudesk/icelink/stepsequence.h"

#include "link/frames.h"
#include "emudesk/icelink/icecontrols.h"
#include "link/icetexts.h"

#include "shared/hextext.h"

using namespace korvan::link;

namespace emudesk {

namespace {

constexpr int kListLineMax = 255;

// The steps' first part: the line, the port, the error window, the LCD
// controls, the mode probe (the C-line step pulses DTR right after the first
// port check). The hold's giveback closes the port whatever the end.
[[nodiscard]] bool steplinecheck(IceContext& ctx, bool secondensure, LineHold& hold, const QString& command)
{
    hold = takeiceline(ctx, command);
    if (!hold)
        return false;
    ctx.link.ensureiceport();
    ctx.clock.sleepMs(16);
    // The open failure's text stays in the error window.
    if (ctx.link.takeLinkfailed())
        return false;
    ctx.errors.clearIceErrors();
    ctx.view.post(lcdallruncontrols(false));
    if (secondensure)
        ctx.link.ensureiceport();
    (void)ctx.link.pulsedtr(); // a port that went is met by the exchange that follows, which tells it
    if (!ctx.link.inNormalMode()) {
        ctx.showiceerror(icetexts::switchToNormalMode);
        return false;
    }
    return true;
}

void sendstep(IceContext& ctx)
{
    // A run frame has no answer of its own: one that did not go out is met by
    // the wait for the target's stop, which finds the same port and tells it.
    (void)writeframe(ctx.link, runpacket(runop::step));
    afterstepframe(ctx);
}

void unlockafterstep(IceContext& ctx, const RunRequest& request)
{
    ctx.view.post(unlockicecommandcontrols(IceAction::Step, request.cmode) + lcdallruncontrols(true));
}

void stependsteps(IceContext& ctx, const RunRequest& request, bool cstep)
{
    ctx.clock.sleepMs(50);
    UiChanges end = lcdallruncontrols(true) + mainwincontrols(runcommand::step, true);
    if (cstep)
        end.append(UiChange::enable(icewin::pprogram, kCStep, true));
    ctx.view.post(end);
    ctx.flags.stepbusy = 0;
    UiChanges last;
    if (request.cmodulesloaded)
        last += cmodulelists(true);
    last.append(listingcontrol(true));
    ctx.view.post(last);
}

int steppc(IceContext& ctx, const CStepFacts& facts)
{
    const int pc = ctx.readback.images.debugprogramcounter();
    if (facts.stopprogramcounter)
        *facts.stopprogramcounter = pc;
    return pc;
}

} // namespace

// --- Step -------------------------------------------------------------------------------

StepStart stephandler(IceContext& ctx, const RunRequest& request)
{
    ctx.view.post(UiChange::run(UiCall::StopUserWatchRefresh));
    if (ctx.flags.resetdone.load() != 1 || ctx.flags.steprefreshpending.load() == 1)
        return StepStart::NotReady;
    UiChanges focus{UiChange::run(UiCall::FocusListing)};
    if (request.cmodulesloaded)
        focus += cmodulelists(false);
    ctx.view.post(focus);

    // The LCD line lists stay disabled until the next ICE action ends.
    if (ctx.flags.lcdrunstop.load() != 1 || ctx.flags.lcdcontinuousstop.load() != 1)
        return StepStart::LcdReading;

    ctx.clock.sleepMs(15);
    for (int i = 0; i < kBusyPolls && ctx.flags.stepbusy.load() == 1; ++i)
        ctx.clock.sleepMs(20);
    ctx.clock.sleepMs(20);
    ctx.flags.stepbusy = 1;
    ctx.view.post(mainwincontrols(runcommand::step, false) + UiChanges{UiChange::run(UiCall::LcdGraphRun)});
    icestep(ctx, request);
    return StepStart::Stepped;
}

void icestep(IceContext& ctx, const RunRequest& request)
{
    LineHold hold;
    if (steplinecheck(ctx, true, hold, membercommand(StopMember::Step))) {
        ctx.view.post(lockicecommandcontrols(IceAction::Step, request.cmode));
        sendstep(ctx);
        // Told in the error window when it did not go through.
        (void)afterstepreadback(ctx, request.chip);
        unlockafterstep(ctx, request);
    }
    hold.giveback();
    stependsteps(ctx, request, false);
}

// --- C-line step ----------------------------------------------------------------------

CStepTest cstepstoptest(bool assembleok, const CStepFacts& facts, int pc)
{
    if (!assembleok || facts.clistmissing)
        return CStepTest::Undecided;
    const QString pctext = korvan::inttohex4(pc & 0xFFFF);
    const int lines = qMin(int(facts.listing.size()), int(facts.clistlines.size()));
    for (int k = 0; k < lines; ++k) {
        const QString line = facts.clistlines[k].left(kListLineMax);
        if (line.mid(2, 4) != pctext)
            continue;
        // The counter's line has no listing line before it: a C line is
        // taken to start there.
        if (k == 0)
            return CStepTest::Stop;
        return facts.listing[k - 1].mid(10, 4) == QLatin1String("    ") ? CStepTest::Stop : CStepTest::StepOn;
    }
    return CStepTest::Stop;
}

void icecstep(IceContext& ctx, const RunRequest& request, const CStepFacts& facts)
{
    // A step is under way (the LCD window's commands refuse meanwhile).
    ctx.flags.stepbusy = 1;
    LineHold hold;
    if (steplinecheck(ctx, false, hold, membercommand(StopMember::CStep))) {
        ctx.view.post(lockicecommandcontrols(IceAction::Step, request.cmode));
        AfterStopReadBack readback(ctx, StopMember::CStep, request.chip);
        sendstep(ctx);
        bool read = readback.stepblock();
        int pc = steppc(ctx, facts);
        int repeats = 0;
        while (read && cstepstoptest(ctx.flags.assembleok.load() == 1, facts, pc) == CStepTest::StepOn) {
            if (repeats >= facts.maxrepeats) {
                ctx.showiceerror(runtexts::cstepNoCLine(1 + 2 * repeats));
                break;
            }
            ++repeats;
            sendstep(ctx);
            sendstep(ctx);
            read = readback.stepblock();
            pc = steppc(ctx, facts);
        }
        // After a block that did not come this reads nothing more: it
        // refreshes the windows and tells why.
        readback.runstep();
        unlockafterstep(ctx, request);
    }
    hold.giveback();
    stependsteps(ctx, request, true);
}

// --- View Focus -----------------------------------------------------------------------

bool viewfocushandler(IceContext& ctx, const std::function<void()>& startfocusthread)
{
    if (ctx.flags.resetdone.load() != 1)
        return false;
    ctx.view.post(UiChange::run(UiCall::FocusListing));
    ctx.flags.viewfocusrequest = 1;
    startfocusthread();
    return true;
}

void focusthread(IceContext& ctx)
{
    if (ctx.flags.viewfocusrequest.load() == 1) {
        ctx.flags.viewfocusrequest = 0;
        ctx.view.post(UiChange::run(UiCall::ShowStopLine));
    } else {
        ctx.view.post(UiChange::run(UiCall::ShowStopLineAfterStep));
    }
}

} // namespace emudesk
