#include "emudesk/debugwin/functiontest.h"

#include "link/exchangeend.h"
#include "link/handshake.h"
#include "link/icetick.h"
#include "link/portlink.h"
#include "link/transferend.h"

using namespace korvan::link;

namespace emudesk {

void FunctionTestState::tick()
{
    int counter = displaycounter.load() + 1;
    if (counter >= displayspeed.load())
        counter = 1;
    displaycounter = counter;
    int ticks = readtimeoutticks.load() + 1;
    readtimeoutticks = ticks >= 0xFFFF ? 0 : ticks;
}

QByteArray functionreadframe(int blocknumber)
{
    QByteArray frame;
    frame.append(char(0x50));
    frame.append(char(0x00));
    frame.append(char(quint8(blocknumber * 16)));
    frame.append(char(0x10));
    frame.append(char(0x01));
    frame.append(char(0x31));
    return frame;
}

namespace {
void call(const std::function<void()>& f)
{
    if (f)
        f();
}
template <typename T> void call(const std::function<void(T)>& f, T value)
{
    if (f)
        f(value);
}
} // namespace

void functionupread(PortLink& link, IceTicks& ticks, FunctionTestState& state, TestPanelModel& panel,
    const FunctionReadView& view, const StopFlag& terminated)
{
    korvan::Clock& clock = link.clock();
    auto isTerminated = [&terminated] { return terminated && terminated(); };
    call(view.untell);
    call<int>(view.progress, 5);
    call(view.clearRows);
    int blocknumber = 0;
    int progressstep = 5;
    QStringList shown;
    TransferOutcome outcome;
    const bool continuous = state.continuousstop.load() == 0;
    while (!isTerminated() && blocknumber < 1 && (state.oncestop.load() == 0 || state.continuousstop.load() == 0)) {
        clock.sleepMs(3);
        const bool fill = state.oncestop.load() == 0
            || (state.continuousstop.load() == 0 && state.displaycounter.load() == 1);
        if (fill)
            call(view.clearRows);
        if (state.continuousstop.load() == 0) {
            blocknumber = 0;
            progressstep = 5;
            call<int>(view.progress, 5);
        }
        // The single read waits for the bound of its reply; the continuous
        // read gives up after 100 ticks and probes the mode.
        const QByteArray frame = functionreadframe(blocknumber);
        const NormalHandshakeForm form =
            state.continuousstop.load() != 0 ? NormalHandshakeForm::reply(frame) : NormalHandshakeForm::read();
        state.readtimeoutticks = 0;
        const StopFlag stop = [&state, &isTerminated] { return state.idle() || isTerminated(); };
        const ReadExchange ex = normalread(link, ticks, frame, receivecap::large, form, stop);
        // A read cut short by Stop has no reply: the rows of the last whole
        // pass stay (shown again at the end) instead of a pass of "XX".
        if (ex.handshake == HandshakeEnd::Stopped || state.idle() || isTerminated()) {
            outcome.stop();
            break;
        }
        // A lost port, an oversized reply or nothing within the bound ends
        // the read (the continuous one too, rather than wait on without a
        // word): no pass of "XX" rows is shown for it. A short reply is
        // shown (what did not come as "XX") and ends it too.
        const PassReply got = meetpass(outcome, ex, 256, receivecap::large);
        if (got == PassReply::None)
            break;
        const QByteArray& bytes = ex.reply.bytes;
        panel.setBytesFromBlock(bytes);
        const FunctionRows rows = functionrows(bytes, blocknumber);
        // The short pass that ends the read is shown whatever the pacing:
        // the rows of an earlier pass never stand for it.
        if (!fill && got == PassReply::Short)
            call(view.clearRows);
        if (fill || got == PassReply::Short) {
            shown = rows.rows;
            for (const QString& r : rows.rows)
                call<const QString&>(view.addRow, r);
        }
        call<const QString&>(view.label, rows.label);
        if (got == PassReply::Short)
            break;
        if (state.oncestop.load() == 0)
            ++blocknumber;
        ++progressstep;
        call<int>(view.progress, progressstep * 5);
    }
    // A continuous read ends by its Stop (or its board's failure, a short
    // reply among them); a single read that ends before its pass went
    // through was stopped.
    if (blocknumber < 1 && !outcome.broken())
        outcome.stop();

    TransferWords words;
    words.command = continuous ? QStringLiteral("Run Continuously") : QStringLiteral("Run Once");
    words.unit = QStringLiteral("read");
    TransferEndFunctions steps([&view] { call<int>(view.progress, 100); },
        // Nothing follows a function-test read.
        [] {},
        [&view](const TransferMessage& m) { call<const QString&>(view.tell, m.text); },
        [&] {
            link.closeport();
            // Whatever ended it, no read of the window runs now (a
            // continuous one that met a fault too).
            state.oncestop = 1;
            state.continuousstop = 1;
            call<const QStringList&>(view.finished, shown);
        });
    endtransfer(outcome, words, steps);
}

} // namespace emudesk
