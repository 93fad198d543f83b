#pragma once
// Go, Stop and Trace Go: the handlers' steps on the UI thread and the run
// threads (`cputhread`, `utracethread`). A run thread probes the board,
// sends the run frame (A8 55 55 01 00 for Go, the trace option's op for
// Trace Go), starts the LCD real-time display when the chip has one, and
// polls the modem status until the target stops at a breakpoint (RLSD) or
// the user presses Stop; then the target's state is read back.
//
// Stop never touches the run thread: it sets stoprequest, which the run
// loop polls. The loop also ends when `terminated` turns true (the program
// closing); it then leaves at once, without another frame.
#include "emudesk/icelink/readbacksequence.h"

#include <functional>

namespace emudesk {

namespace runtexts {
// The caption of Trace Go's refusal in download mode.
inline const QString messageCaption = QStringLiteral("message ");
} // namespace runtexts

// What Go, Trace Go and the steps work with, taken on the UI thread when
// the command is clicked.
struct RunRequest {
    ChipFacts chip;
    int traceoption = 0;          // Configure's "Trace Options" item: the trace-run op
    int lcdrunoption = 0;         // Configure's LCD display when running: 0 "ENABLE", 1 "DISABLE"
    bool cmode = false;           // the program window shows its C buttons
    bool cmodulesloaded = false;  // C mode with loaded C module windows
    // Trace Go's refusal in download mode: a message box (caption, text) with
    // one OK button, shown on the UI thread.
    std::function<void(const QString& caption, const QString& text)> messagebox;

    // The LCD real-time display runs while the target runs.
    [[nodiscard]] bool lcdshown() const { return chip.lcdexevalue == 1 && lcdrunoption == 0; }
};

// The run loop's poll: 1 ms of the clock between two reads of the modem
// status, plus a short real pause. With a real clock the pause only adds a
// little to the millisecond; with a clock that does not wait (tests) it
// keeps the loop from running the shared clock ahead of the LCD reading
// that uses the line at the same time.
constexpr int kRunPollMs = 1;
constexpr int kRunPollPauseUs = 200;

// `Tpmainwin::menugoClick` (UI thread): stops the user watch, refuses before
// a Reset the ICE answered, waits for the previous Go thread (gobusy),
// runs the LCD graph's Run and starts the Go thread. False when it stopped
// early.
[[nodiscard]] bool gohandler(IceContext& ctx, const RunRequest& request, const std::function<void()>& startthread);
// How a run thread starts: with its run frame, or (after a Stop the board
// did not take, the target left running) with the Stop frame again, the
// run's read-back and end as after any Stop.
enum class RunEntry { Fresh, StopAgain };

// `cputhread`. A run ends at its first failed read on its way (the LCD
// display's, a lost port) as well: told once, in the run's words, with the
// target left possibly running. That, and a Stop the board did not take (no
// stop signal), leave Stop and Reset open, Go, Step and Trace Go shut: only
// a taken Stop or the target's own stop ends a run with its read-back.
void gothread(IceContext& ctx, const RunRequest& request, const korvan::link::StopFlag& terminated = {},
    RunEntry start = RunEntry::Fresh);

// `Tpmainwin::menuruntostopClick` (UI thread), and `utracethread`.
[[nodiscard]] bool tracegohandler(IceContext& ctx, const RunRequest& request, const std::function<void()>& startthread);
void tracegothread(IceContext& ctx, const RunRequest& request, const korvan::link::StopFlag& terminated = {},
    RunEntry start = RunEntry::Fresh);

// `Tpmainwin::menustopClick` (UI thread): when a run is under way, asks it
// to stop (stoprequest) and disables Stop. True when it asked.
[[nodiscard]] bool stophandler(IceContext& ctx);
// A Stop the board did not take left the target running with no run thread
// (ReadBackState::runleft): Stop asks again. The same steps as
// stophandler's, and Reset shut until the run thread's end; the caller
// starts that thread (Go's, or Trace Go's when runleft was 2) with
// RunEntry::StopAgain. False when no run was left so.
[[nodiscard]] bool stopagainhandler(IceContext& ctx);

} // namespace emudesk
