/*
 * Turns a block of data memory into hex text rows, and its panel bytes into the cells of the dot
 * matrix. For the matrix, setBytesFromBlock stores the bytes and drawtestpanel unpacks them into
 * the cells that cell() returns; one mutex guards both arrays.
 */
#include "chip/functiontest/functiontestcore.h"

#include "shared/hextext.h"

namespace emudesk {

FunctionRows functionrows(const QByteArray& bytes, int blocknumber)
{
    FunctionRows out;
    QString row = QStringLiteral("00 ");
    for (int p = 0; p < 256; ++p) {
        row += p < bytes.size() ? korvan::inttohex2(quint8(bytes[p])) : QStringLiteral("XX");
        row += QLatin1Char(' ');
        if ((p + 1) % 16 == 0) {
            out.rows.append(row);
            // Starts the next row: after p = 15 in block 1 it begins with 1010. The row begun
            // after p = 255 is dropped, leaving 16.
            row = korvan::inttohex(blocknumber * 4096 + p + 1) + QLatin1Char(' ');
            out.label = korvan::inttohex(p + 1) + QLatin1Char('H');
        }
    }
    return out;
}

TestPanelModel::TestPanelModel()
{
    m_bytes.fill(0x55);
    m_cells.fill(1);
}

void TestPanelModel::setBytesFromBlock(const QByteArray& block)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A short block replaces only what it holds: 130 bytes change panel bytes 0 and 1.
    for (int p = 0; p < kBytes && 128 + p < block.size(); ++p)
        m_bytes[std::size_t(p)] = quint8(block[128 + p]);
}

std::array<int, TestPanelModel::kBytes> TestPanelModel::bytes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bytes;
}

void TestPanelModel::drawtestpanel()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int row = 0;
    int column = 0;
    for (int b : m_bytes) {
        for (int bit = 7; bit >= 0; --bit) {
            m_cells[std::size_t(column * kStride + row)] = (b >> bit) & 1;
            ++column;
        }
        if (column >= kColumns) {
            ++row;
            column = 0;
        }
    }
}

int TestPanelModel::cell(int column, int row) const
{
    if (column < 0 || column >= kColumns || row < 0 || row >= kRows)
        return 0;
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_cells[std::size_t(column * kStride + row)];
}

} // namespace emudesk
