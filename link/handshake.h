#pragma once
// The answer handshakes of the boards and the reading of a reply.
//
// Normal mode (the ICE board, and a board in OTP mode): the board raises CTS
// when it has an answer; the host raises DTR; the board queues its reply
// and drops CTS; the host drops DTR. Download mode: the same on DSR.
// A frame is written whole in one write; a read frame is preceded by a purge
// of the input queue, the other frames are not.
//
// Every wait polls the modem status and ends by the answer, by its bound
// (link/waitbound.h), counted on the clock the wait sleeps on (the ticks'
// clock in normal mode, the link's in download mode) from the moment it
// starts, by the caller's stop flag, or when the port is gone
// (closed by another thread, or its device vanished). No wait takes a core:
// after a few quick polls, some microseconds apart (a board that answers at
// once is seen at once), every poll sleeps a millisecond on the clock.
#include "link/icetick.h"
#include "link/portlink.h"
#include "link/waitbound.h"

#include <QByteArray>

#include <functional>

namespace korvan::link {

// Receive caps (`receivecap`): the most queued reply bytes a read accepts.
namespace receivecap {
constexpr int debugArea = 1280;      // debug block and register area
constexpr int versionRecord = 2048;  // board version record (Version window, OBJ download)
constexpr int codeUpload = 16384;    // body read-back blocks
constexpr int large = 65535;         // LCD RAM, data memory, trace memory, other reads
} // namespace receivecap

enum class [[nodiscard]] HandshakeEnd {
    Answered, // the answer line rose and fell
    Limit,    // the bound passed first (a normal handshake then sent the DTR probe)
    Stopped,  // the caller's stop flag was set
    PortLost  // the modem status could not be read: the port is closed or gone
};

// The caller's stop request, polled on every pass; empty = none.
using StopFlag = std::function<bool()>;

// Whether the caller asks to stop now (an empty flag never does).
[[nodiscard]] inline bool stopRequested(const StopFlag& stop)
{
    return stop && stop();
}

// The members of the normal-mode handshake family.
struct NormalHandshakeForm {
    int limitTicks = 100;                        // the bound, in ICE ticks of 10 ms
    bool dtrLowEveryPoll = false;                // drop DTR at the end of every poll
    bool paced = true;                           // short pause and 1 ms sleep per poll

    int boundMs() const { return limitTicks * IceTicks::kTickMs; }

    // Debug block, register area, LCD RAM, data memory (and the OTP-mode
    // handshake with its own counter): 100 ticks, then the DTR probe.
    static NormalHandshakeForm read() { return {}; }
    // A read bound by the reply its frame asks for (link/waitbound.h).
    static NormalHandshakeForm reply(const QByteArray& readframe)
    {
        return {WaitBound::reply(readframe).ticks(), false, true};
    }
    // A breakpoint slot: 20 ticks, then the DTR probe.
    static NormalHandshakeForm breakpoint() { return {20, false, true}; }
    // Trace memory: bound by the reply the frame asks for, DTR dropped
    // after every poll, no pause within a poll.
    static NormalHandshakeForm trace(const QByteArray& readframe)
    {
        return {WaitBound::reply(readframe).ticks(), true, false};
    }
};

// `normalhandshake`: waits for the CTS answer, its bound (the form's ticks)
// counted on ticks.clock() from its start, whatever the tick timer does. At
// the bound it runs the DTR probe (link.pulsedtr()) before it returns Limit.
HandshakeEnd normalhandshake(PortLink& link, IceTicks& ticks, const NormalHandshakeForm& form, const StopFlag& stop = {});

enum class DownloadHandshakeForm {
    Read, // after a read frame: DTR dropped once, when the answer ends
    Write // after records, flash command packets and the high-byte reads: DTR dropped every poll
};

// `downloadhandshake`: waits for the DSR answer within the bound, timed on
// the link's clock.
HandshakeEnd downloadhandshake(PortLink& link, DownloadHandshakeForm form, const WaitBound& bound,
    const StopFlag& stop = {});

struct [[nodiscard]] Reply {
    enum class [[nodiscard]] Status {
        Ok,        // the queued bytes were read (possibly none, possibly fewer than asked)
        Oversized, // more than the cap was queued: the input was purged, nothing read
        PortLost
    };
    Status status = Status::PortLost;
    QByteArray bytes;
    int queued = 0; // the count found waiting

    [[nodiscard]] bool ok() const { return status == Status::Ok; }
};

// Reads a reply: the queued count, compared with the cap (above it the input
// is purged and the read given up), then exactly that many bytes; a port
// found gone meanwhile is lost (no reply, not a short one).
[[nodiscard]] Reply readreply(PortLink& link, int receivecap);

// A whole read: purge, the read frame, the handshake, the reply. The reply is
// read however the handshake ended (the readers go on with whatever is
// queued), except when the port is lost.
// The bound of a download read is that of the reply its frame asks for.
struct [[nodiscard]] ReadExchange {
    HandshakeEnd handshake = HandshakeEnd::PortLost;
    Reply reply;
    int boundMs = 0; // how long the board was given

    // The board let the bound pass and sent nothing: it did not answer.
    [[nodiscard]] bool silent() const { return handshake == HandshakeEnd::Limit && reply.ok() && reply.bytes.isEmpty(); }
};
ReadExchange normalread(PortLink& link, IceTicks& ticks, const QByteArray& frame, int receivecap,
    const NormalHandshakeForm& form = NormalHandshakeForm::read(), const StopFlag& stop = {});
ReadExchange downloadread(PortLink& link, const QByteArray& frame, int receivecap,
    DownloadHandshakeForm form = DownloadHandshakeForm::Read, const StopFlag& stop = {});

// Writes a frame in one write, without a purge. False when no port is open
// or the write failed.
[[nodiscard]] bool writeframe(PortLink& link, const QByteArray& frame);

// A breakpoint frame and its 20-tick handshake.
HandshakeEnd sendbreakpointframe(PortLink& link, IceTicks& ticks, const QByteArray& frame, const StopFlag& stop = {});
// A record frame and its write-form download handshake, bound by the frame.
HandshakeEnd sendrecordframe(PortLink& link, const QByteArray& frame, const StopFlag& stop = {});

} // namespace korvan::link
