#pragma once
// What every ICE action of emudesk works with: the clock, the link, the
// tick counters, the run flags, the read-back state, the error window and
// the view that applies its window changes; and the LCD and trace reads,
// which their own windows provide.
#include "link/handshake.h"
#include "link/iceerrorsink.h"
#include "link/icetick.h"
#include "link/portlink.h"
#include "emudesk/icelink/runstate.h"
#include "emudesk/icelink/uichange.h"

#include "shared/clock.h"

namespace emudesk {

// The LCD RAM read of the ICE LCD window, as run control uses it. Until the
// LCD window provides one, run control reads no LCD RAM.
class LcdReading {
public:
    virtual ~LcdReading() = default;
    // A single or continuous LCD read is running (the window's "Run Once"
    // and "Run and run forward if go command is on" items are disabled).
    [[nodiscard]] virtual bool lcdreading() const = 0;
    // One LCD RAM read made in the calling thread, with the window's own
    // port and mode checks (`startlcdreadthread` and its end, or
    // `readlcdonce`), for the chip the command read when it started. It
    // gives up when stop() turns true (the waiting sequence's limit). True
    // when the read ended (its end marker set or its stop flag set); false
    // when it did not (it gave up, or it met a reply above its receive cap).
    [[nodiscard]] virtual bool readlcd(const ChipFacts& chip, const StopFlag& stop) = 0;
    // `startlcdcontinuous`: the LCD RAM read over and over in a worker of
    // its own while the target runs (Go, Trace Go), with the same port and
    // mode checks; it ends when lcdcontinuousstop is set (waitlcdidle).
    // True when the reading was started.
    [[nodiscard]] virtual bool startlcdcontinuous(const ChipFacts& chip) = 0;
};

// The trace-memory read (`traceupthread`), as the Read Debug and Trace
// window and the Trace Go read-back start it. The starters have opened the
// port, probed the board, locked the window's upload commands and cleared
// tracereadstop. Runs in the calling thread; gives up when stop() turns true
// or tracereadstop is set. True when it ended with its end steps (the upload
// commands enabled again, tracereadstop 1).
// Who tells a read-back's early end (a lost port, short replies, no
// answer): the read itself, in the error window under its command's name
// (its window's command, the ROM build), or the sequence that made it,
// which judges its reads by its own limits and tells their failure in its
// own words.
enum class ReadTeller { Read, Sequence };

// How a read-back ended.
enum class [[nodiscard]] ReadEnd {
    Ended,    // through its end steps: the upload commands enabled, the stop flag 1
    Silent,   // through its end steps, but the board did not answer within the read's bound
    Failed,   // through its end steps, but the board sent more than a reply holds: a sequence
              // that made the read tells it as its own failure
    Abandoned // asked to stop before anything was read (a thread that ends early): no end steps
};

class TraceReading {
public:
    virtual ~TraceReading() = default;
    virtual ReadEnd readtrace(const StopFlag& stop, ReadTeller teller) = 0;
};

struct IceContext {
    korvan::Clock& clock;
    IceLink& link;
    IceTicks& ticks;
    RunFlags flags;
    ReadBackState& readback;
    IceErrorSink& errors;
    IceView& view;
    LcdReading* lcd = nullptr;
    TraceReading* trace = nullptr;

    // The error window: the text as one more entry.
    void showiceerror(const QString& text) const { errors.showIceError(text); }
};

} // namespace emudesk
