#include "emudesk/icelink/memoryread.h"

#include "link/frames.h"
#include "emudesk/icelink/icecontrols.h"
#include "link/icetexts.h"
#include "link/transferend.h"
#include "emudesk/icelink/readbacktexts.h"

using namespace korvan::link;

namespace emudesk {

namespace {

UiChange memoryreadbar(int value)
{
    return UiChange::setValue(icewin::preadmemory, readmemoryctl::readmemoryprogress, value);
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
    ctx.view.post(UiChange::setLines(icewin::preadmemory, readmemoryctl::memoryreadedit, {}));
    ctx.readback.memoryreadstop = 0;
}

ReadResult readmemorydata(IceContext& ctx, int chiptype, const StopFlag& extraStop, ReadTeller teller, const QString& command)
{
    const int count = memorybytes(chiptype);
    // The window's own read starts on an empty error window: an error of an
    // earlier read does not stand beside a good one.
    if (teller == ReadTeller::Read)
        ctx.errors.clearIceErrors();
    ctx.view.post({memoryreadbar(5), UiChange::setText(icewin::preadmemory, readmemoryctl::readmemoryuplabel, kStartLabel),
        UiChange::setLines(icewin::preadmemory, readmemoryctl::memoryreadedit, {}),
        UiChange::setLines(icewin::preadmemory, readmemoryctl::memoryreadeditbox, {}),
        UiChange::front(icewin::preadmemory, readmemoryctl::memoryreadeditbox)});

    const StopFlag stop = [&ctx, &extraStop] { return ctx.readback.memoryreadstop.load() == 1 || stopRequested(extraStop); };
    ReadResult result;
    TransferOutcome& outcome = result.outcome;
    outcome.setTotal(1);
    bool made = false;
    if (ctx.readback.memoryreadstop.load() != 1 && !stopRequested(extraStop)) {
        made = true;
        const ReadExchange ex = normalread(ctx.link, ctx.ticks, memorypacket(quint8(memoryblocks(chiptype))),
            receivecap::large, NormalHandshakeForm::read(), stop);
        const bool goon = meetreadreply(outcome, ex, count, receivecap::large, stop);
        // What came is stored, the bytes that did not come as not read (-1,
        // "--" in the list); a reply that did not come at all, or came after
        // a Stop, posts nothing and leaves the range not read.
        const bool came = ex.reply.ok() && ex.handshake != HandshakeEnd::Stopped && !stop();
        std::vector<int> image(std::size_t(count), -1);
        const int n = came ? qMin(count, int(ex.reply.bytes.size())) : 0;
        for (int i = 0; i < n; ++i)
            image[std::size_t(i)] = quint8(ex.reply.bytes[i]);
        ctx.readback.images.setMemory(0, image);
        if (n > 0)
            ctx.view.post({UiChange::appendLines(icewin::preadmemory, readmemoryctl::memoryreadeditbox, dumplines(image, QStringLiteral("00 "), 0)),
                UiChange::setText(icewin::preadmemory, readmemoryctl::readmemoryuplabel, dumplabel(count))});
        // A read that ended early leaves its bar where it was.
        if (goon)
            ctx.view.post(memoryreadbar(30));
    } else {
        outcome.stop();
    }
    if (ctx.readback.memoryreadstop.load() != 1 && !made)
        return result;

    endreadback(ctx, outcome, command, teller, [&ctx] { ctx.view.post(memoryreadbar(kProgressMax)); },
        [&ctx] {
            ctx.readback.memoryreadstop = 1;
            enablememoryupload(ctx);
        });
    result.end = readendof(outcome);
    return result;
}

StartCheck memorystartchecks(IceContext& ctx)
{
    ctx.link.ensureiceport();
    if (ctx.link.takeLinkfailed())
        return StartCheck::LinkFailed;
    (void)ctx.link.pulsedtr(); // a port that went is met by the exchange that follows, which tells it
    // The port closes when the command gives the line back.
    if (!ctx.link.inNormalMode())
        return StartCheck::WrongMode;
    return StartCheck::Ok;
}

ReadStartResult startmemoryupload(
    IceContext& ctx, int chiptype, const StopFlag& extraStop, bool showPage, ReadTeller teller, const QString& command)
{
    ReadStartResult r;
    if (showPage)
        ctx.view.post(UiChange::front(icewin::preadmemory, readmemoryctl::uploadmemorysheet));
    switch (memorystartchecks(ctx)) {
    case StartCheck::LinkFailed:
        // The link's text is in the error window: a refusal already told.
        r.outcome.refuse(QString());
        return r;
    case StartCheck::WrongMode:
        if (teller == ReadTeller::Read)
            ctx.showiceerror(icetexts::switchToNormalMode);
        r.start = ReadStart::WrongMode;
        r.outcome.refuse(icetexts::switchToNormalMode);
        return r;
    case StartCheck::Ok:
        break;
    }
    prepareMemoryRead(ctx);
    r.start = ReadStart::Started;
    const ReadResult read = readmemorydata(ctx, chiptype, extraStop, teller, command);
    r.end = read.end;
    r.outcome = read.outcome;
    return r;
}

} // namespace emudesk
