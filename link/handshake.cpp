#include "link/handshake.h"

#include <chrono>
#include <thread>

namespace korvan::link {

namespace {

// A pause of some microseconds of real time, asleep. Never a yield: on a
// loaded machine a yield hands the core to any busy program for the rest
// of its time slice (milliseconds), so a loop of them stretches a handshake
// a thousandfold, and on an idle one a loop of them keeps the core busy.
void shortPause(int microseconds)
{
    std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
}

// The short pause inside a handshake poll; it only paces the loop (the
// answer is judged on the status read at the top of the poll).
void pacePause(int microseconds)
{
    if (microseconds > 0)
        shortPause(microseconds);
}

// The polls a wait makes before it sleeps a millisecond between them: a
// board that answers at once (the simulated ones, a board whose answer is
// on its way) is seen within microseconds; a silent one costs a poll a
// millisecond.
constexpr int kFastPolls = 16;
constexpr int kFastPollPauseUs = 20;

// Between two polls: a short real pause for the first few, then a
// millisecond's sleep on the clock that times the wait (a test's
// ManualClock moves on).
void betweenpolls(korvan::Clock& clock, int& polls)
{
    if (++polls <= kFastPolls)
        shortPause(kFastPollPauseUs);
    else
        clock.sleepMs(1);
}

} // namespace

HandshakeEnd normalhandshake(PortLink& link, IceTicks& ticks, const NormalHandshakeForm& form, const StopFlag& stop)
{
    // The wait's own bound on the clock it sleeps on: a read that ends
    // elsewhere, or a timer switched off, cannot stretch it.
    const NormalHandshakeForm bounded = form.limitTicks > 0 ? form : NormalHandshakeForm::read();
    const BoundWait wait(ticks.clock(), WaitBound::fixed(bounded.boundMs()));
    bool seen = false;
    int polls = 0;
    for (;;) {
        if (stopRequested(stop))
            return HandshakeEnd::Stopped;
        const std::shared_ptr<SerialPort> port = link.port();
        if (!port || !link.readmodemstatus())
            return HandshakeEnd::PortLost;
        const quint32 status = link.modemstatus();
        if (status & ModemCts) {
            seen = true;
            (void)port->setDtr(true); // a port that went is met by the next status read
        }
        if (form.paced)
            pacePause(link.pacing().handshakeSpinUs);
        if (seen && !(status & ModemCts)) {
            (void)port->setDtr(false); // a port that went is met by the next status read
            return HandshakeEnd::Answered;
        }
        if (wait.passed()) {
            // The board is reset from its wait; a port that went meanwhile is lost.
            if (!link.pulsedtr())
                return HandshakeEnd::PortLost;
            return HandshakeEnd::Limit;
        }
        if (form.dtrLowEveryPoll)
            (void)port->setDtr(false); // a port that went is met by the next status read
        if (form.paced)
            ticks.clock().sleepMs(1);
        else
            betweenpolls(ticks.clock(), polls);
    }
}

HandshakeEnd downloadhandshake(PortLink& link, DownloadHandshakeForm form, const WaitBound& bound, const StopFlag& stop)
{
    korvan::Clock& clock = link.clock();
    const BoundWait wait(clock, bound);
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
            (void)port->setDtr(true); // a port that went is met by the next status read
        }
        const bool done = seen && !(status & ModemDsr);
        if (done || form == DownloadHandshakeForm::Write)
            (void)port->setDtr(false); // a port that went is met by the next status read
        if (done)
            return HandshakeEnd::Answered;
        if (wait.passed())
            return HandshakeEnd::Limit;
        betweenpolls(clock, polls);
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
    // A port that went while its reply was looked for brought no reply: what
    // it gave (nothing, or a part) is no short answer of the board.
    reply.status = port->isOpen() ? Reply::Status::Ok : Reply::Status::PortLost;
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
    result.boundMs = (form.limitTicks > 0 ? form : NormalHandshakeForm::read()).boundMs();
    // A frame that did not go out is met as a silent board (or a lost port).
    (void)writeframe(link, frame);
    result.handshake = normalhandshake(link, ticks, form, stop);
    if (result.handshake != HandshakeEnd::PortLost)
        result.reply = readreply(link, receivecap);
    return result;
}

ReadExchange downloadread(PortLink& link, const QByteArray& frame, int receivecap, DownloadHandshakeForm form,
    const StopFlag& stop)
{
    ReadExchange result;
    const std::shared_ptr<SerialPort> port = link.port();
    if (!port)
        return result;
    port->purgeInput();
    const WaitBound bound = WaitBound::reply(frame);
    result.boundMs = bound.ms();
    // A frame that did not go out is met as a silent board (or a lost port).
    (void)writeframe(link, frame);
    result.handshake = downloadhandshake(link, form, bound, stop);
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

HandshakeEnd sendrecordframe(PortLink& link, const QByteArray& frame, const StopFlag& stop)
{
    if (!writeframe(link, frame) && !link.port())
        return HandshakeEnd::PortLost;
    return downloadhandshake(link, DownloadHandshakeForm::Write, WaitBound::written(frame), stop);
}

} // namespace korvan::link
