#include "emudesk/icelink/readbacksequence.h"

#include "emudesk/icelink/icecontrols.h"
#include "emudesk/icelink/readbacktexts.h"
#include "link/icetexts.h"

using namespace korvan::link;

namespace emudesk {

namespace {

// The reads a member makes when it goes through whole. The C-line step
// reads the debug block after its first step too (one more read for each
// further pair of steps, counted as it makes them).
int plannedreads(StopMember member, const IceContext& ctx, const ChipFacts& chip)
{
    int reads = 2 + 1; // the debug block and register area, the data memory
    if (member == StopMember::CStep)
        reads += 1;
    if (member == StopMember::TraceGoBreak || member == StopMember::TraceGoStop)
        reads += ctx.flags.bodytype1mode.load() == 1 ? 1 : 2;
    if (chip.lcdexevalue == 1 && ctx.lcd)
        reads += 1;
    return reads;
}

} // namespace

QString membercommand(StopMember member)
{
    switch (member) {
    case StopMember::GoBreak:
        return QStringLiteral("Go");
    case StopMember::GoStop:
    case StopMember::TraceGoStop:
        return QStringLiteral("Stop");
    case StopMember::TraceGoBreak:
        return QStringLiteral("Trace Go");
    case StopMember::Reset:
        return QStringLiteral("Reset");
    case StopMember::Step:
        return QStringLiteral("Step");
    case StopMember::CStep:
        break;
    }
    return QStringLiteral("C line step");
}

DebugReadSettings debugsettings(const IceContext& ctx, const ChipFacts& chip)
{
    DebugReadSettings s;
    s.bodytype1mode = ctx.flags.bodytype1mode.load() == 1;
    s.risc8bitmode = ctx.flags.risc8bitmode.load() == 1;
    s.fsrseriesfalse = chip.fsrseriesfalse;
    return s;
}

bool waitlcdidle(IceContext& ctx, int sleepMs)
{
    if (!ctx.lcd)
        return true;
    const BoundWait wait(ctx.clock, WaitBound::fixed(kLcdGiveWayMs));
    while (ctx.lcd->lcdreading()) {
        if (ctx.flags.lcdrunstop.load() == 0)
            ctx.flags.lcdrunstop = 1;
        if (ctx.flags.lcdcontinuousstop.load() == 0)
            ctx.flags.lcdcontinuousstop = 1;
        if (wait.passed())
            return false;
        ctx.clock.sleepMs(qMax(sleepMs, 1));
    }
    return true;
}

LineHold takeiceline(IceContext& ctx, const QString& command, const StopFlag& stop)
{
    QString busy;
    LineHold hold = ctx.line.takefrom(command, ctx.clock, WaitBound::fixed(kLcdGiveWayMs), stop, &busy);
    if (!hold && !stopRequested(stop))
        ctx.showiceerror(icetexts::lineBusy(command, busy));
    return hold;
}

AfterStopReadBack::AfterStopReadBack(IceContext& ctx, StopMember member, const ChipFacts& chip, StopFlag shutdown)
    : m_ctx(ctx), m_member(member), m_chip(chip), m_shutdown(std::move(shutdown))
{
    m_outcome.setTotal(plannedreads(member, ctx, chip));
    // Until this read-back brings them, the target's values are not known:
    // no window shows the last stop's values as this one's.
    const int registers = ctx.flags.bodytype1mode.load() == 1 ? 64 : ReadBackImages::kRegisterImageSize;
    ctx.readback.images.unread(registers, memorybytes(chip.chiptype));
}

bool AfterStopReadBack::whole() const
{
    return m_outcome.end() == TransferEnd::Completed;
}

bool AfterStopReadBack::goon() const
{
    return whole() && !stopRequested(m_shutdown);
}

void AfterStopReadBack::meet(const ReadStartResult& r)
{
    m_outcome.meet(r.outcome);
    if (stopRequested(m_shutdown))
        m_outcome.stop();
}

void AfterStopReadBack::takelcdline(int lcdrunoption)
{
    if (m_chip.lcdexevalue == 1 && lcdrunoption == 0 && !waitlcdidle(m_ctx, 1))
        m_outcome.timeout(membercommand(m_member)
            + QStringLiteral(": the LCD real-time display did not give the serial line back within %1 s; the "
                             "transfer has ended.\n please check the board and repush the button again")
                  .arg(kLcdGiveWayMs / 1000));
    m_ctx.view.post(lcdruncontrols(false));
}

void AfterStopReadBack::notestop(const ReadStartResult& r)
{
    // No stop signal after the Stop frame: the board did not take it.
    if (isGo() || isTraceGo())
        m_stopuntaken = r.start == ReadStart::NoStopSignal && !stopRequested(m_shutdown);
}

bool AfterStopReadBack::traceread(bool afterStop)
{
    if (!goon())
        return true;
    m_ctx.view.post(UiChange::showWindow(icewin::preaddebug, false));
    const ReadStartResult r = afterStop ? starttracereadafterstop(m_ctx, m_shutdown) : starttraceread(m_ctx, m_shutdown);
    if (afterStop)
        notestop(r);
    meet(r);
    return !whole();
}

bool AfterStopReadBack::debugread(bool afterStop)
{
    if (!goon())
        return true;
    m_ctx.view.post(UiChange::showWindow(icewin::preaddebug, false));
    const DebugReadSettings s = debugsettings(m_ctx, m_chip);
    m_debugStarted = true;
    const ReadStartResult r = afterStop ? startdebugreadafterstop(m_ctx, s, m_shutdown) : startdebugread(m_ctx, s, m_shutdown);
    if (afterStop)
        notestop(r);
    meet(r);
    m_debugFailed = !whole();
    if (m_debugFailed && m_member == StopMember::GoBreak)
        m_ctx.flags.debugreadfailed = 1;
    return m_debugFailed;
}

void AfterStopReadBack::memoryread()
{
    if (!goon())
        return;
    m_ctx.view.post(UiChange::showWindow(icewin::preadmemory, false));
    m_memoryStarted = true;
    meet(isStep() ? readmemorynow(m_ctx, m_chip.chiptype, m_shutdown)
                  : startmemoryupload(m_ctx, m_chip.chiptype, m_shutdown, true, ReadTeller::Sequence));
    if (!whole() && isTraceGo())
        m_ctx.readback.memoryreadstop = 1;
}

void AfterStopReadBack::lcdread()
{
    if (m_chip.lcdexevalue != 1 || !m_ctx.lcd || !goon())
        return;
    m_lcdStarted = true;
    meet(m_ctx.lcd->readlcd(m_chip, m_shutdown));
}

void AfterStopReadBack::refresh()
{
    UiChanges out = lcdruncontrols(false);
    if ((isGo() || isTraceGo()) && !m_keeprunning)
        m_ctx.flags.gorunning = 0;
    // A read-back that went through shows what it read; one that ended
    // early refreshes every window, which show what it did not bring as not
    // read.
    const bool memoryonly = whole() && m_ctx.flags.debugreadfailed.load() == 1 && m_chip.bodytype == 1
        && (isGo() || isStep());
    // The read windows of the reads that never started show no dump of an
    // earlier read as this stop's.
    if (!m_debugStarted)
        out += {UiChange::setLines(icewin::preaddebug, readdebugctl::debugreadeditbox, {}),
            UiChange::setText(icewin::preaddebug, readdebugctl::readdebuguplabel, kStartLabel),
            UiChange::setValue(icewin::preaddebug, readdebugctl::readdebugprogress, 0)};
    if (!m_memoryStarted)
        out += {UiChange::setLines(icewin::preadmemory, readmemoryctl::memoryreadeditbox, {}),
            UiChange::setText(icewin::preadmemory, readmemoryctl::readmemoryuplabel, kStartLabel),
            UiChange::setValue(icewin::preadmemory, readmemoryctl::readmemoryprogress, 0)};
    if (!m_lcdStarted && m_chip.lcdexevalue == 1 && m_ctx.lcd)
        m_ctx.lcd->forgetlcd(m_chip);
    if (memoryonly) {
        out.append(UiChange::run(UiCall::RefreshMemoryWindow));
    } else {
        out.append(UiChange::run(UiCall::RefreshDebugWindows));
        // The trace table is built from the trace and the debug block: only
        // a whole read-back has both.
        if (isTraceGo() && whole())
            out.append(UiChange::run(UiCall::FillTraceTable));
    }
    m_ctx.view.post(out);
}

void AfterStopReadBack::endreadback(const TransferOutcome* told)
{
    if (m_ended)
        return;
    m_ended = true;
    if (stopRequested(m_shutdown))
        m_outcome.stop();
    const TransferOutcome& outcome = told ? *told : m_outcome;
    TransferWords words;
    words.command = membercommand(m_member);
    words.unit = QStringLiteral("read");
    const QString head = words.command + QStringLiteral(": ");
    TransferEndFunctions steps(
        // A read-back has no bar of its own: its reads fill theirs.
        [] {},
        // What was to follow was never started: each read starts only after
        // a whole one.
        [] {},
        [this, &head](const TransferMessage& m) {
            // A refusal a read met is told in the command's words too.
            m_ctx.showiceerror(m.text.startsWith(head) ? m.text : head + m.text);
        },
        // The command gives back its controls and the line itself.
        [] {});
    endtransfer(outcome, words, steps);
}

void AfterStopReadBack::runfailed(int lcdrunoption, const TransferOutcome& failure)
{
    // The run's own reads: no read-back read was planned or made. Nothing
    // stopped the target: the run is not over (gorunning stays 1).
    m_keeprunning = true;
    // The display's reads were the run's: what its last pass brought stays,
    // and what did not come is shown as not read.
    m_lcdStarted = true;
    m_outcome.setTotal(0);
    m_outcome.meet(failure);
    takelcdline(lcdrunoption);
    refresh();
    TransferWords words;
    words.command = membercommand(m_member);
    words.unit = QStringLiteral("read");
    // Why it ended, in the run's words; what to do next is the left run's.
    QString why = transferendmessage(m_outcome, words).text;
    if (const int advice = why.indexOf(QLatin1String("\n please")); advice > 0)
        why.truncate(advice);
    TransferOutcome told;
    told.refuse(why + readbacktexts::runMayStillRun);
    endreadback(&told);
}

void AfterStopReadBack::untakenstop()
{
    m_keeprunning = true;
    refresh();
    TransferOutcome told;
    if (m_outcome.end() == TransferEnd::Lost)
        told.refuse(readbacktexts::stopLost(membercommand(m_member)));
    else
        told.timeout(readbacktexts::stopNotTaken(membercommand(m_member), kStopSignalBoundMs));
    endreadback(&told);
}

void AfterStopReadBack::rest()
{
    if (goon()) {
        m_ctx.link.ensureiceport();
        (void)m_ctx.link.pulserts(); // a port that went is met by the read that follows
    }
    if (isTraceGo())
        (void)debugread(false); // its failure is in the outcome, told once at the end
    memoryread();
    lcdread();
    refresh();
    endreadback();
}

void AfterStopReadBack::runreset()
{
    (void)debugread(true); // its failure is in the outcome, told once by rest()
    rest();
}

bool AfterStopReadBack::stepblock()
{
    if (!goon())
        return false;
    // The first block read is in the plan; each further one adds a read.
    if (m_debugStarted)
        m_outcome.setTotal(m_outcome.total() + 1);
    m_debugStarted = true;
    meet(readdebugblockafterstep(m_ctx, debugsettings(m_ctx, m_chip), m_shutdown));
    return whole();
}

void AfterStopReadBack::runstep()
{
    if (goon()) {
        m_debugStarted = true;
        meet(readdebugareaafterstep(m_ctx, debugsettings(m_ctx, m_chip), m_shutdown));
        m_debugFailed = !whole();
    }
    if (goon()) {
        m_ctx.clock.sleepMs(30);
        m_ctx.link.ensureiceport();
        (void)m_ctx.link.pulserts(); // a port that went is met by the read that follows
    }
    memoryread();
    if (goon())
        m_ctx.clock.sleepMs(20);
    lcdread();
    refresh();
    m_ctx.clock.sleepMs(20);
    endreadback();
    m_ctx.flags.steprefreshpending = 1;
    m_ctx.view.post(UiChange::run(UiCall::ShowStopLineAfterStep));
}

void afterstepframe(IceContext& ctx)
{
    ctx.view.post(UiChange::showWindow(icewin::preaddebug, false));
}

bool afterstepreadback(IceContext& ctx, const ChipFacts& chip)
{
    AfterStopReadBack readback(ctx, StopMember::Step, chip);
    readback.runstep();
    return readback.whole();
}

StopLineShows stoplineshows(const StopLineFacts& f)
{
    StopLineShows s;
    if (!f.cmode) {
        s.inlist = true;
        return s;
    }
    s.incprogram = f.cprogramfound && f.prodisplay;
    s.inlist = f.clistfound && f.txtdisplay;
    s.incmodule = f.cmodulesloaded && f.optioninc && f.clistfound;
    return s;
}

} // namespace emudesk
