#include "emudesk/icelink/readbacksequence.h"

#include "emudesk/icelink/icecontrols.h"
#include "emudesk/icelink/readbacktexts.h"

namespace emudesk {

namespace {

constexpr int kDebugLimit = 100;
constexpr int kTraceLimit = 1000;
constexpr int kLcdLimit = 100;
constexpr int kTraceGoMemoryLimit = 100;
constexpr qint64 kLcdIdleBoundMs = 10000;

} // namespace

DebugReadSettings debugsettings(const IceContext& ctx, const ChipFacts& chip)
{
    DebugReadSettings s;
    s.bodytype1mode = ctx.flags.bodytype1mode.load() == 1;
    s.risc8bitmode = ctx.flags.risc8bitmode.load() == 1;
    s.fsrseriesfalse = chip.fsrseriesfalse;
    return s;
}

MemberTexts membertexts(StopMember member)
{
    using namespace readbacktexts;
    switch (member) {
    case StopMember::GoBreak:
        return {QString(), goDebugRunningFails, memoryFails, lcdFailsCheck};
    case StopMember::GoStop:
        return {QString(), goDebugStopFails, memoryFails, lcdFailsCheck};
    case StopMember::TraceGoBreak:
        return {traceRunningFails, traceDebugFails, traceMemoryFails, lcdFailsReset};
    case StopMember::TraceGoStop:
        return {traceStopFails, traceDebugFails, traceMemoryFails, lcdFailsReset};
    case StopMember::Reset:
        break;
    }
    return {QString(), resetDebugFails, memoryFails, lcdFailsCheck};
}

bool waitlcdidle(IceContext& ctx, int sleepMs)
{
    if (!ctx.lcd)
        return true;
    const qint64 until = ctx.clock.nowMs() + kLcdIdleBoundMs;
    while (ctx.lcd->lcdreading()) {
        if (ctx.flags.lcdrunstop.load() == 0)
            ctx.flags.lcdrunstop = 1;
        if (ctx.flags.lcdcontinuousstop.load() == 0)
            ctx.flags.lcdcontinuousstop = 1;
        if (ctx.clock.nowMs() >= until)
            return false;
        ctx.clock.sleepMs(qMax(sleepMs, 1));
    }
    return true;
}

// One wait of the thread form: the second tick counter zeroed before the
// read starts; the read is asked to stop once the counter reaches the limit
// (or the sequence is shut down).
class AfterStopReadBack::Wait {
public:
    Wait(IceContext& ctx, std::function<int()> limit, const StopFlag& shutdown)
        : m_ctx(ctx), m_limit(std::move(limit)), m_shutdown(shutdown)
    {
        ctx.ticks.zero(IceTicks::RunCounter);
    }
    StopFlag stop()
    {
        return [this] {
            if (m_hit)
                return true;
            if (m_shutdown && m_shutdown())
                return true;
            if (m_ctx.ticks.counter(IceTicks::RunCounter) >= m_limit())
                m_hit = true;
            return m_hit;
        };
    }
    [[nodiscard]] bool hit() const { return m_hit; }

private:
    IceContext& m_ctx;
    std::function<int()> m_limit;
    StopFlag m_shutdown;
    bool m_hit = false;
};

AfterStopReadBack::AfterStopReadBack(IceContext& ctx, StopMember member, const ChipFacts& chip, StopFlag shutdown)
    : m_ctx(ctx), m_member(member), m_chip(chip), m_shutdown(std::move(shutdown)), m_texts(membertexts(member))
{
}

bool AfterStopReadBack::failWait(const QString& text)
{
    if (m_shutdown && m_shutdown())
        return true;
    m_ctx.showiceerror(text);
    m_ctx.link.closeiceport();
    return true;
}

void AfterStopReadBack::takelcdline(int lcdrunoption)
{
    if (m_chip.lcdexevalue == 1 && lcdrunoption == 0)
        waitlcdidle(m_ctx, 1);
    m_ctx.view.post(lcdruncontrols(false));
}

bool AfterStopReadBack::traceread(bool afterStop)
{
    m_ctx.view.post(UiChange::showWindow(icewin::preaddebug, false));
    Wait wait(m_ctx, [] { return kTraceLimit; }, m_shutdown);
    const ReadStartResult r = afterStop ? starttracereadafterstop(m_ctx, wait.stop()) : starttraceread(m_ctx, wait.stop());
    const bool ended = m_ctx.readback.debugreadended.load() == 1 || m_ctx.readback.tracereadstop.load() == 1;
    // The trace read's own bound ends a silent board's read before the
    // sequence's wait: that is a failure of the read-back all the same.
    if (wait.hit() || !ended || r.end == ReadEnd::Failed || r.end == ReadEnd::Silent)
        return failWait(m_texts.trace);
    return false;
}

bool AfterStopReadBack::debugread(bool afterStop)
{
    m_ctx.view.post(UiChange::showWindow(icewin::preaddebug, false));
    Wait wait(m_ctx, [] { return kDebugLimit; }, m_shutdown);
    const DebugReadSettings s = debugsettings(m_ctx, m_chip);
    const ReadStartResult r =
        afterStop ? startdebugreadafterstop(m_ctx, s, wait.stop()) : startdebugread(m_ctx, s, wait.stop());
    const bool ended = m_ctx.readback.debugreadended.load() == 1 || m_ctx.readback.debugreadstop.load() == 1;
    m_debugFailed = false;
    if (wait.hit() || !ended || r.end == ReadEnd::Failed) {
        m_debugFailed = failWait(m_texts.debug);
        if (m_member == StopMember::GoBreak)
            m_ctx.flags.debugreadfailed = 1;
    }
    return m_debugFailed;
}

void AfterStopReadBack::memoryread()
{
    m_ctx.view.post(UiChange::showWindow(icewin::preadmemory, false));
    const bool traceGo = isTraceGo();
    if (!traceGo)
        m_ctx.readback.memoryreadwaitlimit = 100;
    ReadBackState& rb = m_ctx.readback;
    Wait wait(m_ctx,
        [traceGo, &rb] { return traceGo ? kTraceGoMemoryLimit : rb.memoryreadwaitlimit.load(); }, m_shutdown);
    const ReadStartResult r = startmemoryupload(m_ctx, m_chip.chiptype, wait.stop(), true, ReadTeller::Sequence);
    const bool ended = rb.memoryreadended.load() == 1 || rb.memoryreadstop.load() == 1;
    m_memoryFailed = false;
    if (wait.hit() || !ended || r.end == ReadEnd::Failed) {
        m_memoryFailed = failWait(m_texts.memory);
        if (traceGo)
            rb.memoryreadstop = 1;
    }
}

void AfterStopReadBack::lcdread()
{
    m_lcdFailed = false;
    if (m_chip.lcdexevalue != 1)
        return;
    const bool go = isTraceGo() ? !m_memoryFailed : m_ctx.flags.icenoresponse.load() == 0;
    if (!go || !m_ctx.lcd)
        return;
    Wait wait(m_ctx, [] { return kLcdLimit; }, m_shutdown);
    const bool ended = m_ctx.lcd->readlcd(m_chip, wait.stop());
    if (wait.hit() || !ended)
        m_lcdFailed = failWait(m_texts.lcd);
}

void AfterStopReadBack::refresh()
{
    UiChanges out = lcdruncontrols(false);
    if (isGo() || isTraceGo())
        m_ctx.flags.gorunning = 0;
    if (isGo() && m_ctx.flags.debugreadfailed.load() == 1 && m_chip.bodytype == 1) {
        out.append(UiChange::run(UiCall::RefreshMemoryWindow));
    } else {
        out.append(UiChange::run(UiCall::RefreshDebugWindows));
        if (isTraceGo())
            out.append(UiChange::run(UiCall::FillTraceTable));
    }
    m_ctx.view.post(out);
}

void AfterStopReadBack::rest()
{
    m_ctx.link.ensureiceport();
    m_ctx.link.pulserts();
    if (isTraceGo()) {
        debugread(false);
    } else {
        m_ctx.link.closeiceport();
    }
    memoryread();
    lcdread();
    refresh();
}

void AfterStopReadBack::runreset()
{
    debugread(true);
    rest();
}

void afterstepframe(IceContext& ctx)
{
    ctx.ticks.zero(IceTicks::RunCounter);
    ctx.view.post(UiChange::showWindow(icewin::preaddebug, false));
}

void afterstepreadback(IceContext& ctx, const ChipFacts& chip)
{
    readdebugareaafterstep(ctx, debugsettings(ctx, chip));
    ctx.clock.sleepMs(30);
    ctx.link.ensureiceport();
    ctx.link.pulserts();

    ctx.ticks.zero(IceTicks::RunCounter);
    ctx.view.post(UiChange::showWindow(icewin::preadmemory, false));
    ctx.readback.memoryreadwaitlimit = 100;
    readmemorynow(ctx, chip.chiptype);

    ctx.clock.sleepMs(20);
    if (chip.lcdexevalue == 1 && ctx.lcd) {
        ctx.ticks.zero(IceTicks::RunCounter);
        ctx.lcd->readlcd(chip, {});
    }

    UiChanges out = lcdruncontrols(false);
    if (ctx.flags.debugreadfailed.load() == 1 && chip.bodytype == 1)
        out.append(UiChange::run(UiCall::RefreshMemoryWindow));
    else
        out.append(UiChange::run(UiCall::RefreshDebugWindows));
    ctx.view.post(out);
    ctx.clock.sleepMs(20);

    ctx.flags.steprefreshpending = 1;
    ctx.view.post(UiChange::run(UiCall::ShowStopLineAfterStep));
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
