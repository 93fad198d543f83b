#include "emudesk/icelink/traceupload.h"

#include "emudesk/icelink/debugread.h"
#include "link/frames.h"
#include "link/transferend.h"
#include "emudesk/icelink/readbacktexts.h"

#include "shared/hextext.h"
#include "shared/installfolder.h"
#include "shared/textfile.h"

using namespace korvan::link;

namespace emudesk {

namespace {

constexpr int kProgressAfterRead[2] = {30, 35};

// The trace read's last steps after every end: the text shown, the
// commands back.
void finishtrace(IceContext& ctx, const QStringList& shown)
{
    ctx.view.post({UiChange::setLines(icewin::preaddebug, readdebugctl::tracereadedit, shown),
        UiChange::front(icewin::preaddebug, readdebugctl::tracereadedit)});
    ctx.readback.tracereadstop = 1;
    unlockdebugupload(ctx);
}

// The bytes a read asks for: planes 0 to 3, then 4 to 6.
int tracereadsize(int read)
{
    return read == 0 ? TraceUpload::kReadSize : 3072;
}

} // namespace

QStringList tracelines(const std::vector<int>& bytes, int read)
{
    const int first = read * TraceUpload::kReadSize;
    const QString prefix = read == 0 ? QStringLiteral("00 ") : korvan::inttohex(first) + QLatin1Char(' ');
    return dumplines(bytes, prefix, first);
}

TraceUpload::TraceUpload(std::function<IceContext()> context, QString icetemppath)
    : m_context(std::move(context)), m_path(std::move(icetemppath))
{
}

QString TraceUpload::icetemppath() const
{
    return m_path.isEmpty() ? korvan::installPath(QStringLiteral("icetemp.dat")) : m_path;
}

ReadResult TraceUpload::readtrace(const StopFlag& extra, ReadTeller teller)
{
    IceContext ctx = m_context();
    ReadBackState& rb = ctx.readback;
    const auto stopped = [&rb] { return rb.tracereadstop.load() == 1; };
    const auto terminated = [&extra] { return stopRequested(extra); };
    const StopFlag handshakeStop = [&] { return stopped() || terminated(); };

    // The window's own read starts on an empty error window: an error of an
    // earlier read does not stand beside a good one.
    if (teller == ReadTeller::Read)
        ctx.errors.clearIceErrors();
    ctx.view.post({debugreadbar(kStartProgress), UiChange::setText(icewin::preaddebug, readdebugctl::readdebuguplabel, kStartLabel),
        UiChange::setLines(icewin::preaddebug, readdebugctl::tracereadedit, {}),
        UiChange::setLines(icewin::preaddebug, readdebugctl::tracereadeditbox, {}),
        UiChange::front(icewin::preaddebug, readdebugctl::tracereadeditbox)});

    const int reads = ctx.flags.bodytype1mode.load() == 1 ? 1 : 2;
    ReadResult result;
    TransferOutcome& outcome = result.outcome;
    outcome.setTotal(reads);
    QStringList text;
    int made = 0;
    for (int i = 0; i < reads && !terminated() && !stopped(); ++i) {
        const std::shared_ptr<SerialPort> port = ctx.link.port();
        if (!port) {
            outcome.lose();
            break;
        }
        const QByteArray frame = tracepacket(i);
        const ReadExchange x = normalread(ctx.link, ctx.ticks, frame, receivecap::large,
            NormalHandshakeForm::trace(frame), handshakeStop);
        // A stop that met a lost port is the stop; the read ends as a
        // stopped read does.
        if (x.handshake == HandshakeEnd::PortLost && !stopped()) {
            outcome.lose();
            break;
        }
        // A silent board or more than the receive buffer holds (purged):
        // the read ends here, nothing of it shown. After "Upload Data Stop"
        // the read takes what is queued, and its bar stays where it was.
        if (stopped())
            outcome.stop();
        else if (!meetreadreply(outcome, x, tracereadsize(i), receivecap::large, handshakeStop))
            break;

        // Every position of the read is stored; one the board did not send
        // is 0 in the buffer and "--" in the text. A read that brought
        // nothing (stopped before its reply) shows no lines, label or bar.
        const int n = qMin(kReadSize, int(x.reply.bytes.size()));
        if (n == 0)
            break;
        std::vector<int> shown(std::size_t(kReadSize), -1);
        std::vector<int> stored(std::size_t(kReadSize), 0);
        for (int p = 0; p < n; ++p) {
            const int b = quint8(x.reply.bytes[p]);
            shown[std::size_t(p)] = b;
            stored[std::size_t(p)] = b;
        }
        rb.images.setTrace(i * kReadSize, stored);
        const QStringList lines = tracelines(shown, i);
        text += lines;
        UiChanges shownread{UiChange::appendLines(icewin::preaddebug, readdebugctl::tracereadeditbox, lines),
            UiChange::setText(icewin::preaddebug, readdebugctl::readdebuguplabel, dumplabel((i + 1) * kReadSize))};
        if (!stopped())
            shownread.append(debugreadbar(kProgressAfterRead[i]));
        ctx.view.post(shownread);
        ++made;
        // A read that came short ends the trace read: no further frame.
        if (int(x.reply.bytes.size()) < tracereadsize(i))
            break;
    }
    if (made < reads && (stopped() || terminated()))
        outcome.stop();

    // Ended from outside before any read (a sequence's limit, the program
    // closing): nothing is saved and nothing is enabled; the sequence
    // tells its own failure.
    if (!stopped() && made == 0 && outcome.end() == TransferEnd::Stopped)
        return result;

    endreadback(ctx, outcome, readbacktexts::uploadTraceItem, teller, [&ctx] { ctx.view.post(debugreadbar(kProgressMax)); },
        [&] {
            // A read that ended before its first reply (a lost port, a
            // silent board, a reply above the buffer, a Stop) leaves the
            // last saved trace as it was.
            if (made == 0)
                return finishtrace(ctx, QStringList());
            const QString path = icetemppath();
            QString error;
            QStringList shown = text;
            if (korvan::writeTextLines(path, text, &error)) {
                QStringList back;
                if (korvan::readTextLines(path, back))
                    shown = back;
            } else {
                ctx.showiceerror(error);
            }
            finishtrace(ctx, shown);
        });
    result.end = readendof(outcome);
    return result;
}

} // namespace emudesk
