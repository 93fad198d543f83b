#include "emudesk/icelink/debugread.h"

#include "link/exchangeend.h"

#include "link/frames.h"
#include "emudesk/icelink/icecontrols.h"
#include "link/icetexts.h"
#include "emudesk/icelink/readbacktexts.h"

#include "shared/hextext.h"

namespace emudesk {

namespace {

constexpr int kStopSignalLimitTicks = 80;
constexpr int kStepPolls = 10;
constexpr int kStepPollMs = 10;
constexpr int kProgressMax = 100;

const QString& win()
{
    return icewin::preaddebug;
}

UiChange progress(int value)
{
    return UiChange::setValue(win(), readdebugctl::readdebugprogress, value);
}

[[nodiscard]] bool asked(const StopFlag& stop)
{
    return stop && stop();
}

// count entries from the reply; -1 for bytes that did not arrive.
std::vector<int> received(const QByteArray& bytes, int count)
{
    std::vector<int> out(std::size_t(count), -1);
    const int n = qMin(count, int(bytes.size()));
    for (int i = 0; i < n; ++i)
        out[std::size_t(i)] = quint8(bytes[i]);
    return out;
}

void storeDebugBlock(IceContext& ctx, const QByteArray& bytes)
{
    const std::vector<int> got = received(bytes, ReadBackImages::kDebugBlockSize);
    std::array<int, ReadBackImages::kDebugBlockSize> block{};
    std::vector<int> shown(got.size(), -1);
    for (std::size_t i = 0; i < got.size(); ++i) {
        block[i] = got[i] < 0 ? 0 : got[i];
        if (i == 15)
            block[i] &= 0x03;
        if (got[i] >= 0)
            shown[i] = block[i];
    }
    ctx.readback.images.setDebugstateblock(block);
    ctx.view.post({UiChange::appendLines(win(), readdebugctl::debugreadeditbox, dumplines(shown, QStringLiteral("7000 "), 0x7000)),
        UiChange::setText(win(), readdebugctl::readdebuguplabel, dumplabel(0x7010)), progress(10)});
}

void storeRegisterArea(IceContext& ctx, const DebugReadSettings& s, const QByteArray& bytes)
{
    const int count = s.bodytype1mode ? 64 : ReadBackImages::kRegisterImageSize;
    const bool fourBit = !s.bodytype1mode && !s.risc8bitmode;
    const std::vector<int> got = received(bytes, count);
    std::vector<int> stored(got.size(), 0);
    std::vector<int> shown(got.size(), -1);
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (got[i] < 0)
            continue;
        stored[i] = fourBit && s.fsrseriesfalse ? (got[i] & 0x0F) : got[i];
        shown[i] = fourBit ? (got[i] & 0x0F) : got[i];
    }
    ctx.readback.images.setRegisters(0, stored);
    const int first = s.bodytype1mode ? 0x7010 : 0;
    const QString prefix = s.bodytype1mode ? QStringLiteral("7010 ") : QStringLiteral("00 ");
    ctx.view.post({UiChange::appendLines(win(), readdebugctl::debugreadeditbox, dumplines(shown, prefix, first)),
        UiChange::setText(win(), readdebugctl::readdebuguplabel, dumplabel(first + count)), progress(10)});
}

ReadEnd debugread(IceContext& ctx, const DebugReadSettings& s, bool threadForm, bool blockOnly, const StopFlag& extra,
    ReadTeller teller)
{
    const StopFlag stop = [&ctx, &extra] { return ctx.readback.debugreadstop.load() == 1 || asked(extra); };
    // The window's own read starts on an empty error window: an error of an
    // earlier read does not stand beside a good one.
    if (teller == ReadTeller::Read)
        ctx.errors.clearIceErrors();
    ctx.view.post({progress(5), UiChange::setLines(win(), readdebugctl::debugreadedit, {}),
        UiChange::setLines(win(), readdebugctl::debugreadeditbox, {}), UiChange::front(win(), readdebugctl::debugreadeditbox)});

    TransferOutcome outcome;
    outcome.setTotal(blockOnly ? 1 : 2);
    if (stop()) {
        outcome.stop();
    } else {
        const ReadExchange block = normalread(ctx.link, ctx.ticks, debugblockpacket(), receivecap::debugArea,
            NormalHandshakeForm::read(), stop);
        if (block.reply.ok())
            storeDebugBlock(ctx, block.reply.bytes);
        const bool goon = meetreadreply(outcome, block, ReadBackImages::kDebugBlockSize, receivecap::debugArea, stop);

        if (!blockOnly && goon) {
            if (stop()) {
                outcome.stop();
            } else {
                ctx.view.post({progress(5), UiChange::front(win(), readdebugctl::debugreadeditbox)});
                const ReadExchange area = normalread(ctx.link, ctx.ticks, registerareapacket(s.bodytype1mode),
                    receivecap::debugArea, NormalHandshakeForm::read(), stop);
                if (area.reply.ok())
                    storeRegisterArea(ctx, s, area.reply.bytes);
                meetreadreply(outcome, area, s.bodytype1mode ? 64 : ReadBackImages::kRegisterImageSize,
                    receivecap::debugArea, stop);
            }
        }
    }

    endreadback(ctx, outcome, readbacktexts::uploadDebugItem, teller, [&ctx] { ctx.view.post(progress(kProgressMax)); },
        [&ctx, threadForm] {
            if (threadForm)
                ctx.link.closeiceport();
            ctx.ticks.setTimerOn(false);
            ctx.readback.debugreadstop = 1;
            unlockdebugupload(ctx);
        });
    return readendof(outcome);
}

// The starters' first steps: the page to the front and the port. False
// when the port did not open (linkfailed cleared).
[[nodiscard]] bool openForRead(IceContext& ctx)
{
    ctx.view.post(UiChange::front(win(), readdebugctl::uploaddebugtracesheet));
    ctx.link.ensureiceport();
    return !ctx.link.takeLinkfailed();
}

// Waits for the stop signal: 1 ms polls, limit 80 ticks of the third
// counter. True when RLSD is set.
[[nodiscard]] bool waitstopsignal(IceContext& ctx, const StopFlag& extra)
{
    ctx.ticks.setTimerOn(true);
    ctx.ticks.zero(IceTicks::DebugWindowCounter);
    bool failed = false;
    while (!(ctx.link.modemstatus() & ModemRlsd) && !failed) {
        if (asked(extra) || !ctx.link.readmodemstatus())
            return false;
        if (ctx.ticks.counter(IceTicks::DebugWindowCounter) >= kStopSignalLimitTicks)
            failed = true;
        ctx.clock.sleepMs(1);
    }
    return (ctx.link.modemstatus() & ModemRlsd) != 0;
}

// The step form of the wait: 10 ms polls, at most 10 of them (then
// debugreadfailed is set and the read goes on) or 80 ticks (then it does
// not). True when the read may go on.
[[nodiscard]] bool waitstopsignalstep(IceContext& ctx)
{
    ctx.ticks.setTimerOn(true);
    ctx.ticks.zero(IceTicks::DebugWindowCounter);
    ctx.flags.debugreadfailed = 0;
    int polls = 0;
    while (!(ctx.link.modemstatus() & ModemRlsd)) {
        if (!ctx.link.readmodemstatus())
            return false;
        if (ctx.link.modemstatus() & ModemRlsd)
            break;
        if (ctx.ticks.counter(IceTicks::DebugWindowCounter) >= kStopSignalLimitTicks)
            return false;
        ctx.clock.sleepMs(kStepPollMs);
        if (++polls >= kStepPolls && !(ctx.link.modemstatus() & ModemRlsd)) {
            ctx.flags.debugreadfailed = 1;
            break;
        }
    }
    return true;
}

// The start of a debug-area read: its commands locked, its list emptied, the
// tick timer on.
void beginRead(IceContext& ctx, ReadStartResult& r)
{
    lockdebugupload(ctx);
    ctx.view.post(UiChange::setLines(win(), readdebugctl::debugreadedit, {}));
    ctx.readback.debugreadstop = 0;
    ctx.ticks.setTimerOn(true);
    r.start = ReadStart::Started;
}

// After the target has stopped: the mode probe, then the start of the read.
// In the wrong mode the port is closed and nothing is read.
[[nodiscard]] bool probeAndBeginRead(IceContext& ctx, ReadStartResult& r)
{
    ctx.link.pulsedtr();
    if (!ctx.link.inNormalMode()) {
        ctx.showiceerror(icetexts::switchToNormalMode);
        ctx.link.closeiceport();
        r.start = ReadStart::WrongMode;
        return false;
    }
    beginRead(ctx, r);
    return true;
}

ReadStartResult stepstart(IceContext& ctx, const DebugReadSettings& s, bool blockOnly)
{
    ReadStartResult r;
    if (!openForRead(ctx))
        return r;
    if (!waitstopsignalstep(ctx)) {
        ctx.link.closeiceport();
        r.start = ReadStart::NoStopSignal;
        return r;
    }
    if (!probeAndBeginRead(ctx, r))
        return r;
    r.end = blockOnly ? readdebugblock(ctx, s, {}, ReadTeller::Sequence)
                      : readdebugarea(ctx, s, false, {}, ReadTeller::Sequence);
    return r;
}

ReadEnd runtrace(IceContext& ctx, const StopFlag& extra)
{
    lockdebugupload(ctx);
    ctx.view.post(UiChange::setLines(win(), readdebugctl::tracereadedit, {}));
    ctx.readback.tracereadstop = 0;
    ctx.ticks.setTimerOn(true);
    return ctx.trace->readtrace(extra, ReadTeller::Sequence);
}

} // namespace

ReadEnd readendof(const TransferOutcome& outcome)
{
    switch (outcome.end()) {
    case TransferEnd::TimedOut:
        return ReadEnd::Silent;
    case TransferEnd::Oversized:
        return ReadEnd::Failed;
    default:
        return ReadEnd::Ended;
    }
}

bool meetreadreply(TransferOutcome& outcome, const ReadExchange& exchange, int want, int receivecap, const StopFlag& stop)
{
    if (exchange.handshake == HandshakeEnd::Stopped || asked(stop)) {
        outcome.stop();
        return false;
    }
    if (!meetexchange(outcome, exchange, receivecap))
        return false;
    if (exchange.reply.bytes.size() < want)
        outcome.shortreply();
    else
        outcome.addDone();
    return true;
}

void endreadback(IceContext& ctx, const TransferOutcome& outcome, const QString& command, ReadTeller teller,
    std::function<void()> fillbar, std::function<void()> giveback)
{
    TransferWords words;
    words.command = command;
    words.unit = QStringLiteral("read");
    TransferEndFunctions steps(std::move(fillbar),
        // Nothing waits on a read-back's end: a run thread or sequence that
        // made it judges it by its own flags.
        [] {},
        [&ctx, teller](const TransferMessage& m) {
            if (teller == ReadTeller::Read)
                ctx.showiceerror(m.text);
        },
        std::move(giveback));
    endtransfer(outcome, words, steps);
}

QStringList dumplines(const std::vector<int>& bytes, const QString& firstPrefix, int firstAddress)
{
    QStringList lines;
    QString line = firstPrefix;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const int b = bytes[i];
        line += b < 0 ? QStringLiteral("-- ") : korvan::inttohex2(b & 0xFF) + QLatin1Char(' ');
        if ((i + 1) % 16 == 0) {
            lines.append(line);
            line = korvan::inttohex(firstAddress + int(i) + 1) + QLatin1Char(' ');
        }
    }
    return lines;
}

QString dumplabel(int nextAddress)
{
    return korvan::inttohex(nextAddress / 16) + QStringLiteral("0H");
}

void lockdebugupload(IceContext& ctx)
{
    ctx.readback.debugreadended = 0;
    ctx.view.post(debuguploadcontrols(false));
}

void unlockdebugupload(IceContext& ctx)
{
    ctx.readback.debugreadended = 1;
    ctx.view.post(debuguploadcontrols(true));
}

ReadEnd readdebugarea(
    IceContext& ctx, const DebugReadSettings& settings, bool threadForm, const StopFlag& extraStop, ReadTeller teller)
{
    return debugread(ctx, settings, threadForm, false, extraStop, teller);
}

ReadEnd readdebugblock(IceContext& ctx, const DebugReadSettings& settings, const StopFlag& extraStop, ReadTeller teller)
{
    return debugread(ctx, settings, false, true, extraStop, teller);
}

ReadStartResult startdebugread(IceContext& ctx, const DebugReadSettings& settings, const StopFlag& extraStop)
{
    ReadStartResult r;
    if (!openForRead(ctx))
        return r;
    ctx.link.pulsedtr();
    beginRead(ctx, r);
    r.end = readdebugarea(ctx, settings, true, extraStop, ReadTeller::Sequence);
    return r;
}

ReadStartResult startdebugreadafterstop(IceContext& ctx, const DebugReadSettings& settings, const StopFlag& extraStop)
{
    ReadStartResult r;
    if (!openForRead(ctx))
        return r;
    if (!waitstopsignal(ctx, extraStop)) {
        if (!asked(extraStop)) {
            ctx.showiceerror(readbacktexts::debugNoResponse);
            ctx.flags.icenoresponse = 1;
            ctx.flags.debugreadfailed = 1;
        }
        ctx.link.closeiceport();
        r.start = ReadStart::NoStopSignal;
        return r;
    }
    if (!probeAndBeginRead(ctx, r))
        return r;
    r.end = readdebugarea(ctx, settings, true, extraStop, ReadTeller::Sequence);
    return r;
}

ReadStartResult readdebugareaafterstep(IceContext& ctx, const DebugReadSettings& settings)
{
    return stepstart(ctx, settings, false);
}

ReadStartResult readdebugblockafterstep(IceContext& ctx, const DebugReadSettings& settings)
{
    return stepstart(ctx, settings, true);
}

ReadStartResult starttraceread(IceContext& ctx, const StopFlag& extraStop)
{
    ReadStartResult r;
    if (!ctx.trace || !openForRead(ctx))
        return r;
    ctx.link.pulsedtr();
    r.start = ReadStart::Started;
    r.end = runtrace(ctx, extraStop);
    return r;
}

ReadStartResult starttracereadafterstop(IceContext& ctx, const StopFlag& extraStop)
{
    ReadStartResult r;
    if (!ctx.trace || !openForRead(ctx))
        return r;
    if (!waitstopsignal(ctx, extraStop)) {
        if (!asked(extraStop))
            ctx.showiceerror(readbacktexts::traceNoResponse);
        ctx.link.closeiceport();
        r.start = ReadStart::NoStopSignal;
        return r;
    }
    ctx.link.pulsedtr();
    if (!ctx.link.inNormalMode()) {
        ctx.showiceerror(icetexts::switchToNormalMode);
        ctx.link.closeiceport();
        r.start = ReadStart::WrongMode;
        return r;
    }
    r.start = ReadStart::Started;
    r.end = runtrace(ctx, extraStop);
    return r;
}

} // namespace emudesk
