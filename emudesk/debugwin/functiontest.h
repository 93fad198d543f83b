#pragma once
// The Function Test window's read of a 256-byte block of target memory,
// without widgets (the rows and the test panel's matrix are the chip
// floor's).
#include "chip/functiontest/functiontestcore.h"
#include "link/handshake.h"

#include <QByteArray>
#include <QStringList>

#include <atomic>
#include <functional>

namespace korvan::link {
class IceTicks;
class PortLink;
}

namespace emudesk {


// The read states and the counters of the 10 ms timer, shared by the two
// windows and the read thread.
struct FunctionTestState {
    std::atomic<int> oncestop{1};
    std::atomic<int> continuousstop{1};
    std::atomic<int> displaycounter{0};
    std::atomic<int> displayspeed{0};
    std::atomic<int> readtimeoutticks{0};

    // `functiontimergoTimer`.
    void tick();
    [[nodiscard]] bool idle() const { return oncestop.load() == 1 && continuousstop.load() == 1; }
};

// The read frame: 50 00 (block x 16) 10 01 31, a reply of 256 bytes.
QByteArray functionreadframe(int blocknumber);

// What the read thread shows; each is called on the read thread (the
// window posts it on to its own thread).
struct FunctionReadView {
    std::function<void(int)> progress;
    std::function<void()> clearRows;         // the list box and the rich edit emptied
    std::function<void(const QString&)> addRow; // a row added to the list box
    std::function<void(const QString&)> label;
    // The end: the rows to save and show; the port is already closed.
    std::function<void(const QStringList&)> finished;
    // Why a read ended early (a lost port, a short reply), for the error
    // window; never called after a whole read or a Stop.
    std::function<void(const QString&)> tell;
    // The error window emptied as a read starts: an earlier read's error
    // does not stand beside a good one.
    std::function<void()> untell;
};

// `functionupthread`'s body: reads until the stop flags or terminate end it.
// It ends by the one end of a transfer: the bar fills only after a whole
// single read; a Stop (the continuous read's own end) leaves it where the
// read got.
// A silent board ends either read within the bound of its reply; a reply
// above the receive cap ends it at once; both with their message.
void functionupread(korvan::link::PortLink& link, korvan::link::IceTicks& ticks, FunctionTestState& state, TestPanelModel& panel,
    const FunctionReadView& view, const korvan::link::StopFlag& terminated);

} // namespace emudesk
