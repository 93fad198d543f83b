#pragma once
// The debug-area read after a stop: the 16-byte debug block (the stop state;
// bytes 10 and 11 give the program counter) and the register area (64 bytes
// for the 8-bit body of the outside assembler, 1024 for every other body),
// into the target images and the list of the Read Debug and Trace window;
// and its starters, which wait for the stop signal and probe the board.
//
// The reads run in the calling thread, under the hold of the command that
// makes them: a run key's read-back makes them itself and tells their
// failure in its own words; the window's command runs them in a worker of
// their own. No read closes the port: the command's end gives the line back.
#include "emudesk/icelink/icecontext.h"
#include "link/transferend.h"

#include <vector>

namespace emudesk {

// The Read Debug and Trace window's controls.
namespace readdebugctl {
inline const QString debugreadedit = QStringLiteral("debugreadedit");
inline const QString debugreadeditbox = QStringLiteral("debugreadeditbox");
inline const QString tracereadedit = QStringLiteral("tracereadedit");
inline const QString tracereadeditbox = QStringLiteral("tracereadeditbox");
inline const QString readdebuguplabel = QStringLiteral("readdebuguplabel");
inline const QString readdebugprogress = QStringLiteral("readdebugprogress");
inline const QString uploaddebugtracesheet = QStringLiteral("uploaddebugtracesheet");
} // namespace readdebugctl

// The window's bar at value (the debug read's and the trace read's).
UiChange debugreadbar(int value);

// Dump lines of 16 bytes. The first line starts with firstPrefix, each
// following line with the address of its first byte (firstAddress + 16 per
// line) in upper-case hex without leading zeros and a blank. A byte is two
// upper-case hex digits and a blank; a byte that did not arrive (-1) is
// "-- ", so a short reply never shows old bytes as read.
QStringList dumplines(const std::vector<int>& bytes, const QString& firstPrefix, int firstAddress);
// The address label after the line that ends just below nextAddress: the
// hex digits of nextAddress / 16, then "0H" ("7010H", "400H").
QString dumplabel(int nextAddress);

struct DebugReadSettings {
    bool bodytype1mode = false;  // register area 64 bytes from 0x7010
    bool risc8bitmode = false;
    bool fsrseriesfalse = false; // a 4-bit body stores low nibbles only
};


// What one read exchange of `want` bytes tells its read's outcome: a lost
// port, a reply above the receive cap, a Stop (what is queued after it is
// no answer), a reply with fewer bytes than asked (the handshake's limit
// included) or a whole reply. False when the read cannot go on.
// stop: the read's stop (a Stop that closes the port under the read is a
// Stop, not a loss).
[[nodiscard]] bool meetreadreply(korvan::link::TransferOutcome& outcome, const korvan::link::ReadExchange& exchange, int want, int receivecap, const korvan::link::StopFlag& stop);
// How a read that went through its end steps ended: Silent for a board that
// did not answer within the read's bound, Failed for one that sent more than
// a reply holds.
ReadEnd readendof(const korvan::link::TransferOutcome& outcome);

// The one end of a read: the bar full only after a whole read, the error
// window told why any other end came (nothing after a Stop; nothing when
// the command that made it tells), and giveback (the stop flag, the
// commands) run after every end.
void endreadback(IceContext& ctx, const korvan::link::TransferOutcome& outcome, const QString& command, ReadTeller teller,
    std::function<void()> fillbar, std::function<void()> giveback);

// `readdebugarea` (both areas) and `readdebugblock` (the debug block alone).
// extraStop: a stop besides debugreadstop (a program shutting down).
// teller: who tells an early end (the starters below are the read-backs').
// The images take what came; a byte that did not come is -1 in them (not
// read), and a block that did not come posts no line, label or bar.
[[nodiscard]] ReadResult readdebugarea(IceContext& ctx, const DebugReadSettings& settings,
    const korvan::link::StopFlag& extraStop = {}, ReadTeller teller = ReadTeller::Read);
[[nodiscard]] ReadResult readdebugblock(IceContext& ctx, const DebugReadSettings& settings,
    const korvan::link::StopFlag& extraStop = {}, ReadTeller teller = ReadTeller::Read);

// The starters of the read-backs' reads; none tells anything: the wrong
// mode and a stop signal that never came are in the result's outcome for
// the read-back to tell.
// `startdebugread`: no wait for the stop signal, the DTR probe without a
// CTS test, then the read.
[[nodiscard]] ReadStartResult startdebugread(
    IceContext& ctx, const DebugReadSettings& settings, const korvan::link::StopFlag& extraStop = {});
// `startdebugreadafterstop`: waits for RLSD within kStopSignalBoundMs of
// the clock (a board that gives none did not answer: icenoresponse and
// debugreadfailed are set), probes, then the read.
[[nodiscard]] ReadStartResult startdebugreadafterstop(
    IceContext& ctx, const DebugReadSettings& settings, const korvan::link::StopFlag& extraStop = {});
// The step forms: up to 10 polls of 10 ms for RLSD (debugreadfailed set
// when it never comes; the read goes on), the probe, then the read.
[[nodiscard]] ReadStartResult readdebugareaafterstep(IceContext& ctx, const DebugReadSettings& settings,
    const korvan::link::StopFlag& extraStop = {});
[[nodiscard]] ReadStartResult readdebugblockafterstep(IceContext& ctx, const DebugReadSettings& settings,
    const korvan::link::StopFlag& extraStop = {});

// `starttraceread` and `starttracereadafterstop`: the same starters for the
// trace read (ctx.trace); nothing happens without one.
[[nodiscard]] ReadStartResult starttraceread(IceContext& ctx, const korvan::link::StopFlag& extraStop = {});
[[nodiscard]] ReadStartResult starttracereadafterstop(IceContext& ctx, const korvan::link::StopFlag& extraStop = {});

// How long a read-back waits for the stop signal after a Stop or Reset
// frame (the 80 ticks of 10 ms), on its own clock.
constexpr int kStopSignalBoundMs = 800;

// The changes of `lockdebugupload` / `unlockdebugupload`, with the end
// marker kept in step.
void lockdebugupload(IceContext& ctx);
void unlockdebugupload(IceContext& ctx);

} // namespace emudesk
