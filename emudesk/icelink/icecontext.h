#pragma once
// What every ICE action of emudesk works with: the clock, the link, the
// tick counters, the run flags, the read-back state, the error window and
// the view that applies its window changes; and the LCD and trace reads,
// which their own windows provide.
#include "link/handshake.h"
#include "link/iceerrorsink.h"
#include "link/icetick.h"
#include "link/linehold.h"
#include "link/portlink.h"
#include "link/transferend.h"
#include "emudesk/icelink/runstate.h"
#include "emudesk/icelink/uichange.h"

#include "shared/clock.h"

namespace emudesk {

// Who tells a read's early end (a lost port, short replies, no answer, a
// refusal): the read itself, in the error window under its command's name
// (its window's command, the ROM build), or the command that made it among
// others (a run key's read-back), which ends at its first failed read and
// tells it once, in its own words.
enum class ReadTeller { Read, Sequence };

// How a read-back ended.
enum class [[nodiscard]] ReadEnd {
    Ended,    // through its end steps: the upload commands enabled, the stop flag 1
    Silent,   // through its end steps, but the board did not answer within the read's bound
    Failed,   // through its end steps, but the board sent more than a reply holds: a sequence
              // that made the read tells it as its own failure
    Abandoned // asked to stop before anything was read (a thread that ends early): no end steps
};

enum class [[nodiscard]] ReadStart {
    Started,      // the read ran
    LinkFailed,   // the port did not open (its text is in the error window)
    WrongMode,    // the board is not in normal mode
    NoStopSignal, // RLSD never came within its bound
    Busy,         // another read of the same kind did not give way within its bound
    NoRead        // the chip has nothing of this kind to read: nothing was sent
};

// How one read ended: its end marker's way (end) and what it met, counted
// in reads (outcome), for a command that made it among others to judge and
// tell in its own words.
struct [[nodiscard]] ReadResult {
    ReadEnd end = ReadEnd::Abandoned;
    korvan::link::TransferOutcome outcome;
};

struct [[nodiscard]] ReadStartResult {
    ReadStart start = ReadStart::LinkFailed;
    ReadEnd end = ReadEnd::Abandoned; // when started
    korvan::link::TransferOutcome outcome;          // when started; a refusal or a silent stop signal too
};

// The LCD RAM read of the ICE LCD window, as run control uses it. Until the
// LCD window provides one, run control reads no LCD RAM.
class LcdReading {
public:
    virtual ~LcdReading() = default;
    // A single or continuous LCD read is running (the window's "Run Once"
    // and "Run and run forward if go command is on" items are disabled).
    [[nodiscard]] virtual bool lcdreading() const = 0;
    // One LCD RAM read made in the calling thread for a command that holds
    // the line (a read-back), with the window's own port and mode checks
    // (`readlcdonce`), for the chip the command read when it started. It
    // gives up when stop() turns true. The result says how it ended; the
    // command tells its failure in its own words (the read tells nothing).
    [[nodiscard]] virtual ReadStartResult readlcd(const ChipFacts& chip, const korvan::link::StopFlag& stop) = 0;
    // `startlcdcontinuous`: the LCD RAM read over and over in a worker of
    // its own while the target runs (Go, Trace Go, under their hold of the
    // line), with the same port and mode checks; it ends when
    // lcdcontinuousstop is set (waitlcdidle), or at its first read that does
    // not go through whole. Its reads are the run's: it tells nothing itself.
    // True when the reading was started.
    [[nodiscard]] virtual bool startlcdcontinuous(const ChipFacts& chip) = 0;
    // The run's display (the last startlcdcontinuous) ended at a read that
    // did not go through whole: true, with what it met, for the run to end
    // on and tell in its own words. False while it runs, after its stop, or
    // when none was started.
    [[nodiscard]] virtual bool displayfailed(korvan::link::TransferOutcome* outcome) const = 0;
    // A read-back that ended before its LCD read: the window's list, its bar
    // and the graph's bytes of the chip show nothing of an earlier read.
    virtual void forgetlcd(const ChipFacts& chip) = 0;
};

// The trace-memory read (`traceupthread`), as the Read Debug and Trace
// window and the Trace Go read-back start it. The starters hold the line,
// have opened the port, probed the board, locked the window's upload
// commands and cleared tracereadstop. Runs in the calling thread; gives up
// when stop() turns true or tracereadstop is set.
class TraceReading {
public:
    virtual ~TraceReading() = default;
    [[nodiscard]] virtual ReadResult readtrace(const korvan::link::StopFlag& stop, ReadTeller teller) = 0;
};

struct IceContext {
    korvan::Clock& clock;
    korvan::link::IceLink& link;
    // Who holds the link: one command at a time (link/linehold.h).
    korvan::link::LineHolder& line;
    korvan::link::IceTicks& ticks;
    RunFlags flags;
    ReadBackState& readback;
    korvan::link::IceErrorSink& errors;
    IceView& view;
    LcdReading* lcd = nullptr;
    TraceReading* trace = nullptr;

    // The error window: the text as one more entry.
    void showiceerror(const QString& text) const { errors.showIceError(text); }
};

} // namespace emudesk
