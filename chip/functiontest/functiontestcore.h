#pragma once
// What the IDE's and the programmer's function tests share without
// widgets: a 256-byte block of data memory as 16 hex rows, and the test
// panel's 40 x 20 dot matrix drawn from 100 of the block's bytes.
#include <QByteArray>
#include <QStringList>

#include <array>
#include <mutex>

namespace emudesk {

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

} // namespace emudesk
