#include "emudesk/icelink/debugread.h"

#include "link/exchangeend.h"

#include "link/frames.h"
#include "emudesk/icelink/icecontrols.h"
#include "link/icetexts.h"
#include "link/transferend.h"
#include "emudesk/icelink/readbacktexts.h"

#include "shared/hextext.h"

using namespace korvan::link;

namespace emudesk {

namespace {

constexpr int kStepPolls = 10;
constexpr int kStepPollMs = 10;

// count entries from the reply; -1 for bytes that did not arrive.
std::vector<int> received(const QByteArray& bytes, int count)
{
    std::vector<int> out(std::size_t(count), -1);
    const int n = qMin(count, int(bytes.size()));
    for (int i = 0; i < n; ++i)
        out[std::size_t(i)] = quint8(bytes[i]);
    return out;
}

// What came of a block is stored, and shown when something came: a block
// the board did not send posts no line, label or bar, and its bytes stay
// not read (-1) in the image.
void storeDebugBlock(IceContext& ctx, const QByteArray& bytes)
{
    const std::vector<int> got = received(bytes, ReadBackImages::kDebugBlockSize);
    std::array<int, ReadBackImages::kDebugBlockSize> block{};
    for (std::size_t i = 0; i < got.size(); ++i)
        block[i] = got[i] < 0 ? -1 : (i == 15 ? got[i] & 0x03 : got[i]);
    ctx.readback.images.setDebugstateblock(block);
    if (bytes.isEmpty())
        return;
    const std::vector<int> shown(block.begin(), block.end());
    ctx.view.post({UiChange::appendLines(icewin::preaddebug, readdebugctl::debugreadeditbox, dumplines(shown, QStringLiteral("7000 "), 0x7000)),
        UiChange::setText(icewin::preaddebug, readdebugctl::readdebuguplabel, dumplabel(0x7010)), debugreadbar(10)});
}

void storeRegisterArea(IceContext& ctx, const DebugReadSettings& s, const QByteArray& bytes)
{
    const int count = s.bodytype1mode ? 64 : ReadBackImages::kRegisterImageSize;
    const bool fourBit = !s.bodytype1mode && !s.risc8bitmode;
    const std::vector<int> got = received(bytes, count);
    std::vector<int> stored(got.size(), -1);
    std::vector<int> shown(got.size(), -1);
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (got[i] < 0)
            continue;
        stored[i] = fourBit && s.fsrseriesfalse ? (got[i] & 0x0F) : got[i];
        shown[i] = fourBit ? (got[i] & 0x0F) : got[i];
    }
    ctx.readback.images.setRegisters(0, stored);
    if (bytes.isEmpty())
        return;
    const int first = s.bodytype1mode ? 0x7010 : 0;
    const QString prefix = s.bodytype1mode ? QStringLiteral("7010 ") : QStringLiteral("00 ");
    ctx.view.post({UiChange::appendLines(icewin::preaddebug, readdebugctl::debugreadeditbox, dumplines(shown, prefix, first)),
        UiChange::setText(icewin::preaddebug, readdebugctl::readdebuguplabel, dumplabel(first + count)), debugreadbar(10)});
}

// A reply is taken (stored and shown) unless the read was stopped (what is
// queued after a Stop is no answer) or the port went.
[[nodiscard]] bool taken(const ReadExchange& x, const StopFlag& stop)
{
    return x.reply.ok() && x.handshake != HandshakeEnd::Stopped && !stopRequested(stop);
}

ReadResult debugread(IceContext& ctx, const DebugReadSettings& s, bool blockOnly, const StopFlag& extra, ReadTeller teller)
{
    const StopFlag stop = [&ctx, &extra] { return ctx.readback.debugreadstop.load() == 1 || stopRequested(extra); };
    // The window's own read starts on an empty error window: an error of an
    // earlier read does not stand beside a good one.
    if (teller == ReadTeller::Read)
        ctx.errors.clearIceErrors();
    ctx.view.post({debugreadbar(5), UiChange::setText(icewin::preaddebug, readdebugctl::readdebuguplabel, kStartLabel),
        UiChange::setLines(icewin::preaddebug, readdebugctl::debugreadedit, {}),
        UiChange::setLines(icewin::preaddebug, readdebugctl::debugreadeditbox, {}), UiChange::front(icewin::preaddebug, readdebugctl::debugreadeditbox)});

    ReadResult result;
    TransferOutcome& outcome = result.outcome;
    outcome.setTotal(blockOnly ? 1 : 2);
    if (stop()) {
        outcome.stop();
    } else {
        const ReadExchange block = normalread(ctx.link, ctx.ticks, debugblockpacket(), receivecap::debugArea,
            NormalHandshakeForm::read(), stop);
        if (taken(block, stop))
            storeDebugBlock(ctx, block.reply.bytes);
        // A block that came short ends the read: the register area is not
        // asked for after it.
        const bool goon = meetreadreply(outcome, block, ReadBackImages::kDebugBlockSize, receivecap::debugArea, stop)
            && outcome.shortreplies() == 0;

        if (!blockOnly && goon) {
            if (stop()) {
                outcome.stop();
            } else {
                ctx.view.post({debugreadbar(5), UiChange::front(icewin::preaddebug, readdebugctl::debugreadeditbox)});
                const ReadExchange area = normalread(ctx.link, ctx.ticks, registerareapacket(s.bodytype1mode),
                    receivecap::debugArea, NormalHandshakeForm::read(), stop);
                if (taken(area, stop))
                    storeRegisterArea(ctx, s, area.reply.bytes);
                // The outcome holds how the reply ended.
                (void)meetreadreply(outcome, area, s.bodytype1mode ? 64 : ReadBackImages::kRegisterImageSize,
                    receivecap::debugArea, stop);
            }
        }
    }

    endreadback(ctx, outcome, readbacktexts::uploadDebugItem, teller, [&ctx] { ctx.view.post(debugreadbar(kProgressMax)); },
        [&ctx] {
            ctx.readback.debugreadstop = 1;
            unlockdebugupload(ctx);
        });
    result.end = readendof(outcome);
    return result;
}

// The starters' first steps: the page to the front and the port. False
// when the port did not open (linkfailed cleared).
[[nodiscard]] bool openForRead(IceContext& ctx)
{
    ctx.view.post(UiChange::front(icewin::preaddebug, readdebugctl::uploaddebugtracesheet));
    ctx.link.ensureiceport();
    return !ctx.link.takeLinkfailed();
}

// Waits for the stop signal, 1 ms polls, within its own bound on the
// clock. True when RLSD is set; false when it did not come (or the port
// went: lost set, or the wait was asked to stop).
[[nodiscard]] bool waitstopsignal(IceContext& ctx, const StopFlag& extra, bool* lost)
{
    const BoundWait wait(ctx.clock, WaitBound::fixed(kStopSignalBoundMs));
    while (!(ctx.link.modemstatus() & ModemRlsd)) {
        if (stopRequested(extra))
            return false;
        if (!ctx.link.readmodemstatus()) {
            *lost = true;
            return false;
        }
        if (ctx.link.modemstatus() & ModemRlsd)
            break;
        if (wait.passed())
            return false;
        ctx.clock.sleepMs(1);
    }
    return true;
}

// The step form of the wait: 10 ms polls, at most 10 of them (then
// debugreadfailed is set and the read goes on). False when the port went.
[[nodiscard]] bool waitstopsignalstep(IceContext& ctx)
{
    ctx.flags.debugreadfailed = 0;
    int polls = 0;
    while (!(ctx.link.modemstatus() & ModemRlsd)) {
        if (!ctx.link.readmodemstatus())
            return false;
        if (ctx.link.modemstatus() & ModemRlsd)
            break;
        ctx.clock.sleepMs(kStepPollMs);
        if (++polls >= kStepPolls && !(ctx.link.modemstatus() & ModemRlsd)) {
            ctx.flags.debugreadfailed = 1;
            break;
        }
    }
    return true;
}

// The start of a debug-area read: its commands locked, its list emptied.
void beginRead(IceContext& ctx, ReadStartResult& r)
{
    lockdebugupload(ctx);
    ctx.view.post(UiChange::setLines(icewin::preaddebug, readdebugctl::debugreadedit, {}));
    ctx.readback.debugreadstop = 0;
    r.start = ReadStart::Started;
}

// The wrong mode, for the read-back to tell.
void wrongmode(ReadStartResult& r)
{
    r.start = ReadStart::WrongMode;
    r.outcome.refuse(icetexts::switchToNormalMode);
}

// After the target has stopped: the mode probe, then the start of the read.
// In the wrong mode nothing is read.
[[nodiscard]] bool probeAndBeginRead(IceContext& ctx, ReadStartResult& r)
{
    if (!ctx.link.pulsedtr()) {
        r.start = ReadStart::Started;
        r.outcome.lose();
        return false;
    }
    if (!ctx.link.inNormalMode()) {
        wrongmode(r);
        return false;
    }
    beginRead(ctx, r);
    return true;
}

void take(ReadStartResult& r, const ReadResult& read)
{
    r.end = read.end;
    r.outcome = read.outcome;
}

// A port that did not open: the link's own text is in the error window,
// and it is the read-back's one message (a refusal already told).
ReadStartResult notopened()
{
    ReadStartResult r;
    r.outcome.refuse(QString());
    return r;
}

ReadStartResult stepstart(IceContext& ctx, const DebugReadSettings& s, bool blockOnly, const StopFlag& extra)
{
    ReadStartResult r;
    if (!openForRead(ctx))
        return notopened();
    if (!waitstopsignalstep(ctx)) {
        r.start = ReadStart::NoStopSignal;
        r.outcome.lose();
        return r;
    }
    if (!probeAndBeginRead(ctx, r))
        return r;
    take(r, blockOnly ? readdebugblock(ctx, s, extra, ReadTeller::Sequence)
                      : readdebugarea(ctx, s, extra, ReadTeller::Sequence));
    return r;
}

ReadResult runtrace(IceContext& ctx, const StopFlag& extra)
{
    lockdebugupload(ctx);
    ctx.view.post(UiChange::setLines(icewin::preaddebug, readdebugctl::tracereadedit, {}));
    ctx.readback.tracereadstop = 0;
    return ctx.trace->readtrace(extra, ReadTeller::Sequence);
}

// After a Stop or Reset frame: the stop signal within its bound. A board
// that gives none did not answer (the read-back tells it).
[[nodiscard]] bool stopsignal(IceContext& ctx, const StopFlag& extra, ReadStartResult& r)
{
    bool lost = false;
    if (waitstopsignal(ctx, extra, &lost))
        return true;
    r.start = ReadStart::NoStopSignal;
    if (lost)
        r.outcome.lose();
    else if (stopRequested(extra))
        r.outcome.stop();
    else
        r.outcome.silent(kStopSignalBoundMs);
    return false;
}

} // namespace

UiChange debugreadbar(int value)
{
    return UiChange::setValue(icewin::preaddebug, readdebugctl::readdebugprogress, value);
}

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
    if (exchange.handshake == HandshakeEnd::Stopped || stopRequested(stop)) {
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
        // Nothing waits on a read's end: a read-back that made it judges it
        // by its result.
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
    return korvan::link::addressLabel(qint64(nextAddress / 16) * 16);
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

ReadResult readdebugarea(IceContext& ctx, const DebugReadSettings& settings, const StopFlag& extraStop, ReadTeller teller)
{
    return debugread(ctx, settings, false, extraStop, teller);
}

ReadResult readdebugblock(IceContext& ctx, const DebugReadSettings& settings, const StopFlag& extraStop, ReadTeller teller)
{
    return debugread(ctx, settings, true, extraStop, teller);
}

ReadStartResult startdebugread(IceContext& ctx, const DebugReadSettings& settings, const StopFlag& extraStop)
{
    ReadStartResult r;
    if (!openForRead(ctx))
        return notopened();
    if (!ctx.link.pulsedtr()) {
        r.start = ReadStart::Started;
        r.outcome.lose();
        return r;
    }
    beginRead(ctx, r);
    take(r, readdebugarea(ctx, settings, extraStop, ReadTeller::Sequence));
    return r;
}

ReadStartResult startdebugreadafterstop(IceContext& ctx, const DebugReadSettings& settings, const StopFlag& extraStop)
{
    ReadStartResult r;
    if (!openForRead(ctx))
        return notopened();
    if (!stopsignal(ctx, extraStop, r)) {
        if (!stopRequested(extraStop)) {
            ctx.flags.icenoresponse = 1;
            ctx.flags.debugreadfailed = 1;
        }
        return r;
    }
    if (!probeAndBeginRead(ctx, r))
        return r;
    take(r, readdebugarea(ctx, settings, extraStop, ReadTeller::Sequence));
    return r;
}

ReadStartResult readdebugareaafterstep(IceContext& ctx, const DebugReadSettings& settings, const StopFlag& extraStop)
{
    return stepstart(ctx, settings, false, extraStop);
}

ReadStartResult readdebugblockafterstep(IceContext& ctx, const DebugReadSettings& settings, const StopFlag& extraStop)
{
    return stepstart(ctx, settings, true, extraStop);
}

ReadStartResult starttraceread(IceContext& ctx, const StopFlag& extraStop)
{
    ReadStartResult r;
    if (!ctx.trace)
        return r;
    if (!openForRead(ctx))
        return notopened();
    if (!ctx.link.pulsedtr()) {
        r.start = ReadStart::Started;
        r.outcome.lose();
        return r;
    }
    r.start = ReadStart::Started;
    take(r, runtrace(ctx, extraStop));
    return r;
}

ReadStartResult starttracereadafterstop(IceContext& ctx, const StopFlag& extraStop)
{
    ReadStartResult r;
    if (!ctx.trace)
        return r;
    if (!openForRead(ctx))
        return notopened();
    if (!stopsignal(ctx, extraStop, r))
        return r;
    if (!ctx.link.pulsedtr()) {
        r.start = ReadStart::Started;
        r.outcome.lose();
        return r;
    }
    if (!ctx.link.inNormalMode()) {
        wrongmode(r);
        return r;
    }
    r.start = ReadStart::Started;
    take(r, runtrace(ctx, extraStop));
    return r;
}

} // namespace emudesk
