/*
 * Lays a ROM out as zeroed HEX records when built, then lets callers set bytes by data record
 * index and take the text; a low record put in front stays out of those indexes.
 */
#include "shared/otpimage.h"

namespace korvan {

namespace {
constexpr int kRecordBytes = 24;
constexpr int kLowRecordFrom = 1152;
} // namespace

OtpImage::OtpImage(int base)
{
    int last = -1;
    for (int a = base; a < 0xFFF0; a += kRecordBytes) {
        m_records.append(HexRecord(a, QByteArray(kRecordBytes, '\0')));
        last = a;
    }
    if (last >= 0) {
        // From base 0 the last start is FFD8, leaving 23, so 16 bytes go at FFF0; from base 8 it
        // is FFE0, leaving 15, so 8 go at FFF8.
        const int rest = (0xFFEF - last) % kRecordBytes;
        if (rest >= 16)
            m_records.append(HexRecord(0xFFF0, QByteArray(16, '\0')));
        else if (rest >= 8)
            m_records.append(HexRecord(0xFFF8, QByteArray(8, '\0')));
    }
}

bool OtpImage::setByte(int index, int column, quint8 value)
{
    const int at = index + (m_low ? 1 : 0);
    if (index < 0 || at >= m_records.size())
        return false;
    return m_records[at].setByte(column, value);
}

void OtpImage::prependLowRecord()
{
    QByteArray bytes(16, '\0');
    // The copy is taken now: bytes set in record 1152 later do not reach it.
    const int from = kLowRecordFrom + (m_low ? 1 : 0);
    if (from < m_records.size() && m_records.at(from).count() >= 16)
        bytes = m_records.at(from).data().left(16);
    m_records.prepend(HexRecord(0x03F0, bytes));
    m_low = true;
}

QStringList OtpImage::lines() const
{
    QStringList out = hexRecordLines(m_records);
    out << HexRecord::end().text();
    return out;
}

} // namespace korvan
