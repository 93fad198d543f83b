#include "link/handshake.h"

#include <chrono>
#include <thread>

namespace emudesk {

namespace {

// The short pause inside a handshake poll; it only paces the loop (the
// answer is judged on the status read at the top of the poll).
void spinPause(int microseconds)
{
    if (microseconds <= 0)
        return;
    const auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(microseconds);
    while (std::chrono::steady_clock::now() < end)
        std::this_thread::yield();
}

constexpr int kFastPolls = 1000;

bool stopRequested(const StopFlag& stop)
{
    return stop && stop();
}

} // namespace

HandshakeEnd normalhandshake(PortLink& link, IceTicks& ticks, const NormalHandshakeForm& form, const StopFlag& stop)
{
    ticks.setTimerOn(true);
    ticks.zero(form.counter);
    bool seen = false;
    for (;;) {
        if (stopRequested(stop))
            return HandshakeEnd::Stopped;
        const std::shared_ptr<SerialPort> port = link.port();
        if (!port || !link.readmodemstatus())
            return HandshakeEnd::PortLost;
        const quint32 status = link.modemstatus();
        if (status & ModemCts) {
            seen = true;
            port->setDtr(true);
        }
        if (form.paced)
            spinPause(link.pacing().handshakeSpinUs);
        if (seen && !(status & ModemCts)) {
            port->setDtr(false);
            return HandshakeEnd::Answered;
        }
        if (form.limitTicks > 0 && ticks.counter(form.counter) >= form.limitTicks) {
            ticks.zero(form.counter);
            link.pulsedtr();
            return HandshakeEnd::Limit;
        }
        if (form.dtrLowEveryPoll)
            port->setDtr(false);
        if (form.paced)
            link.clock().sleepMs(1);
    }
}

HandshakeEnd downloadhandshake(PortLink& link, DownloadHandshakeForm form, const StopFlag& stop,
    const std::optional<TickLimit>& limit)
{
    if (limit && limit->ticks) {
        limit->ticks->setTimerOn(true);
        limit->ticks->zero(limit->counter);
    }
    bool seen = false;
    int polls = 0;
    for (;;) {
        if (stopRequested(stop))
            return HandshakeEnd::Stopped;
        const std::shared_ptr<SerialPort> port = link.port();
        if (!port || !link.readmodemstatus())
            return HandshakeEnd::PortLost;
        const quint32 status = link.modemstatus();
        if (status & ModemDsr) {
            seen = true;
            port->setDtr(true);
        }
        const bool done = seen && !(status & ModemDsr);
        if (done || form == DownloadHandshakeForm::Write)
            port->setDtr(false);
        if (done)
            return HandshakeEnd::Answered;
        if (limit && limit->ticks && limit->limit > 0 && limit->ticks->counter(limit->counter) >= limit->limit) {
            limit->ticks->zero(limit->counter);
            return HandshakeEnd::Limit;
        }
        // No sleep: the board's answer is seen at once. A yield keeps a
        // silent board from starving the thread that will press Stop. A
        // bounded wait whose board stays silent for a while sleeps 1 ms a
        // poll, so its clock (a test's ManualClock too) moves on.
        if (limit && limit->ticks && ++polls > kFastPolls)
            link.clock().sleepMs(1);
        else
            std::this_thread::yield();
    }
}

Reply readreply(PortLink& link, int receivecap)
{
    Reply reply;
    const std::shared_ptr<SerialPort> port = link.port();
    if (!port)
        return reply;
    reply.queued = port->bytesWaiting();
    if (reply.queued > receivecap) {
        port->purgeInput();
        reply.status = Reply::Status::Oversized;
        return reply;
    }
    reply.bytes = port->read(reply.queued);
    reply.status = Reply::Status::Ok;
    return reply;
}

bool writeframe(PortLink& link, const QByteArray& frame)
{
    const std::shared_ptr<SerialPort> port = link.port();
    return port && port->write(frame) == frame.size();
}

ReadExchange normalread(PortLink& link, IceTicks& ticks, const QByteArray& frame, int receivecap,
    const NormalHandshakeForm& form, const StopFlag& stop)
{
    ReadExchange result;
    const std::shared_ptr<SerialPort> port = link.port();
    if (!port)
        return result;
    port->purgeInput();
    writeframe(link, frame);
    result.handshake = normalhandshake(link, ticks, form, stop);
    if (result.handshake != HandshakeEnd::PortLost)
        result.reply = readreply(link, receivecap);
    return result;
}

ReadExchange downloadread(PortLink& link, const QByteArray& frame, int receivecap, DownloadHandshakeForm form,
    const StopFlag& stop, const std::optional<TickLimit>& limit)
{
    ReadExchange result;
    const std::shared_ptr<SerialPort> port = link.port();
    if (!port)
        return result;
    port->purgeInput();
    writeframe(link, frame);
    result.handshake = downloadhandshake(link, form, stop, limit);
    if (result.handshake != HandshakeEnd::PortLost)
        result.reply = readreply(link, receivecap);
    return result;
}

HandshakeEnd sendbreakpointframe(PortLink& link, IceTicks& ticks, const QByteArray& frame, const StopFlag& stop)
{
    if (!writeframe(link, frame) && !link.port())
        return HandshakeEnd::PortLost;
    return normalhandshake(link, ticks, NormalHandshakeForm::breakpoint(), stop);
}

HandshakeEnd sendrecordframe(PortLink& link, const QByteArray& frame, const StopFlag& stop,
    const std::optional<TickLimit>& limit)
{
    if (!writeframe(link, frame) && !link.port())
        return HandshakeEnd::PortLost;
    return downloadhandshake(link, DownloadHandshakeForm::Write, stop, limit);
}

} // namespace emudesk
