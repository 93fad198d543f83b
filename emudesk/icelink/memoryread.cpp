#include "emudesk/icelink/memoryread.h"

#include "link/frames.h"
#include "emudesk/icelink/icecontrols.h"
#include "link/icetexts.h"
#include "emudesk/icelink/readbacktexts.h"

namespace emudesk {

namespace {

constexpr int kProgressMax = 100;

const QString& win()
{
    return icewin::preadmemory;
}

UiChange progress(int value)
{
    return UiChange::setValue(win(), readmemoryctl::readmemoryprogress, value);
}

[[nodiscard]] bool asked(const StopFlag& stop)
{
    return stop && stop();
}

} // namespace

int memoryblocks(int chiptype)
{
    switch (chiptype) {
    case 9: case 16: case 21: case 28: case 64:
        return 3;
    case 10: case 14:
        return 8;
    case 15: case 24: case 33: case 34: case 41: case 42: case 43: case 46: case 47: case 50: case 51: case 52:
    case 60: case 62: case 67: case 68: case 70: case 72: case 74: case 75: case 76: case 79:
        return 2;
    case 25: case 26: case 29:
        return 4;
    default:
        return chiptype >= 81 && chiptype <= 92 ? 2 : 1;
    }
}

void disablememoryupload(IceContext& ctx)
{
    ctx.readback.memoryreadended = 0;
    ctx.view.post(memoryuploadcontrols(false));
}

void enablememoryupload(IceContext& ctx)
{
    ctx.readback.memoryreadended = 1;
    ctx.view.post(memoryuploadcontrols(true));
}

void prepareMemoryRead(IceContext& ctx)
{
    disablememoryupload(ctx);
    ctx.view.post(UiChange::setLines(win(), readmemoryctl::memoryreadedit, {}));
    ctx.readback.memoryreadstop = 0;
    ctx.ticks.setTimerOn(true);
}

ReadEnd readmemorydata(IceContext& ctx, int chiptype, const StopFlag& extraStop, ReadTeller teller)
{
    const int count = memorybytes(chiptype);
    ctx.readback.memoryreadwaitlimit = chiptype == 10 ? 1000 : 500;
    // The window's own read starts on an empty error window: an error of an
    // earlier read does not stand beside a good one.
    if (teller == ReadTeller::Read)
        ctx.errors.clearIceErrors();
    ctx.view.post({progress(5), UiChange::setLines(win(), readmemoryctl::memoryreadedit, {}),
        UiChange::setLines(win(), readmemoryctl::memoryreadeditbox, {}),
        UiChange::front(win(), readmemoryctl::memoryreadeditbox)});

    const StopFlag stop = [&ctx, &extraStop] { return ctx.readback.memoryreadstop.load() == 1 || asked(extraStop); };
    TransferOutcome outcome;
    outcome.setTotal(1);
    bool made = false;
    if (ctx.readback.memoryreadstop.load() != 1 && !asked(extraStop)) {
        made = true;
        const ReadExchange ex = normalread(ctx.link, ctx.ticks, memorypacket(quint8(memoryblocks(chiptype))),
            receivecap::large, NormalHandshakeForm::read(), stop);
        const bool goon = meetreadreply(outcome, ex, count, receivecap::large, stop);
        // What is queued is shown even when the bound passed first: the
        // bytes that did not come as "--".
        if (ex.reply.ok()) {
            std::vector<int> image(std::size_t(count), 0);
            std::vector<int> shown(std::size_t(count), -1);
            const int n = qMin(count, int(ex.reply.bytes.size()));
            for (int i = 0; i < n; ++i)
                image[std::size_t(i)] = shown[std::size_t(i)] = quint8(ex.reply.bytes[i]);
            ctx.readback.images.setMemory(0, image);
            ctx.view.post({UiChange::appendLines(win(), readmemoryctl::memoryreadeditbox, dumplines(shown, QStringLiteral("00 "), 0)),
                UiChange::setText(win(), readmemoryctl::readmemoryuplabel, dumplabel(count))});
        }
        // A read that ended early leaves its bar where it was.
        if (goon)
            ctx.view.post(progress(30));
    } else {
        outcome.stop();
    }
    if (ctx.readback.memoryreadstop.load() != 1 && !made)
        return ReadEnd::Abandoned;

    endreadback(ctx, outcome, readbacktexts::uploadMemoryItem, teller, [&ctx] { ctx.view.post(progress(kProgressMax)); },
        [&ctx] {
            ctx.link.closeiceport();
            ctx.ticks.setTimerOn(false);
            ctx.readback.memoryreadstop = 1;
            enablememoryupload(ctx);
        });
    return readendof(outcome);
}

StartCheck memorystartchecks(IceContext& ctx)
{
    ctx.link.ensureiceport();
    if (ctx.link.takeLinkfailed())
        return StartCheck::LinkFailed;
    ctx.link.pulsedtr();
    if (!ctx.link.inNormalMode()) {
        ctx.link.closeiceport();
        return StartCheck::WrongMode;
    }
    return StartCheck::Ok;
}

ReadStartResult startmemoryupload(
    IceContext& ctx, int chiptype, const StopFlag& extraStop, bool showPage, ReadTeller teller)
{
    ReadStartResult r;
    if (showPage)
        ctx.view.post(UiChange::front(win(), readmemoryctl::uploadmemorysheet));
    switch (memorystartchecks(ctx)) {
    case StartCheck::LinkFailed:
        return r;
    case StartCheck::WrongMode:
        ctx.showiceerror(icetexts::switchToNormalMode);
        r.start = ReadStart::WrongMode;
        return r;
    case StartCheck::Ok:
        break;
    }
    prepareMemoryRead(ctx);
    r.start = ReadStart::Started;
    r.end = readmemorydata(ctx, chiptype, extraStop, teller);
    return r;
}

} // namespace emudesk
