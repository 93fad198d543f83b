#pragma once
// The Function Test window's read of a 256-byte block of target memory and
// the Test Panel's 40 x 20 dot matrix, without widgets.
#include "link/handshake.h"

#include <QByteArray>
#include <QStringList>

#include <array>
#include <atomic>
#include <functional>
#include <mutex>

namespace emudesk {

class IceTicks;
class PortLink;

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
    bool idle() const { return oncestop.load() == 1 && continuousstop.load() == 1; }
};

// The read frame: 50 00 (block x 16) 10 01 31, a reply of 256 bytes.
QByteArray functionreadframe(int blocknumber);

// The hex rows of one block: "00 " then 16 bytes "hh " a row, each next row
// led by the hex offset without leading zeros. Positions that did not
// arrive read "XX".
struct FunctionRows {
    QStringList rows;
    QString label; // the received count in hex and "H", e.g. "100H"
};
FunctionRows functionrows(const QByteArray& bytes, int blocknumber);

// The 40 x 20 matrix: each bit of the 100 panel bytes, bit 7 first, five
// bytes a row. Cells are stored column by column with a stride of 90.
class TestPanelModel {
public:
    static constexpr int kColumns = 40;
    static constexpr int kRows = 20;
    static constexpr int kStride = 90;
    static constexpr int kBytes = 100;
    static constexpr int kOrigin = 8;
    static constexpr int kCell = 8;

    TestPanelModel();
    // The panel's bytes are bytes 128 .. 227 of a block.
    void setBytesFromBlock(const QByteArray& block);
    std::array<int, kBytes> bytes() const;
    // `drawtestpanel`: the cells from the bytes.
    void drawtestpanel();
    int cell(int column, int row) const;
    int testpanelpainted = 0;

private:
    mutable std::mutex m_mutex;
    std::array<int, kBytes> m_bytes;
    std::array<int, kColumns * kStride> m_cells;
};

// What the read thread shows; each is called on the read thread (the
// window posts it on to its own thread).
struct FunctionReadView {
    std::function<void(int)> progress;
    std::function<void()> clearRows;         // the list box and the rich edit emptied
    std::function<void(const QString&)> addRow; // a row added to the list box
    std::function<void(const QString&)> label;
    // The end: the rows to save and show; the port is already closed.
    std::function<void(const QStringList&)> finished;
};

// `functionupthread`'s body: reads until the stop flags or terminate end it.
// Returns false when it ended at once on an oversized reply.
bool functionupread(PortLink& link, IceTicks& ticks, FunctionTestState& state, TestPanelModel& panel,
    const FunctionReadView& view, const StopFlag& terminated);

} // namespace emudesk
