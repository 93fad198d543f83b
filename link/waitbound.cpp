/*
 * Turns byte counts into line time and adds the board's own time to give each wait its bound.
 */
#include "link/waitbound.h"

#include "link/frames.h"

namespace korvan::link {

// Rounds up: 100 bytes are 1000 bits, 26.04 ms at 38400 baud, so 27. Negative counts give 0, and
// the 64-bit product keeps large ones from overflowing.
int linetimems(int bytes)
{
    const qint64 bits = qint64(qMax(bytes, 0)) * boardtiming::kBitsPerByte * 1000;
    return int((bits + boardtiming::kBaud - 1) / boardtiming::kBaud);
}

WaitBound WaitBound::bytes(int out, int back, int boardMs)
{
    return WaitBound(linetimems(out + back) + qMax(boardMs, 0));
}

WaitBound WaitBound::reply(const QByteArray& readframe)
{
    return bytes(int(readframe.size()), askedbytes(readframe));
}

WaitBound WaitBound::written(const QByteArray& frame)
{
    return bytes(int(frame.size()), 0);
}

WaitBound WaitBound::erase(const QByteArray& erasepacket)
{
    return bytes(int(erasepacket.size()), 0, boardtiming::kAnswerMs + boardtiming::kEraseMs);
}

int WaitBound::ticks() const
{
    return (m_ms + 9) / 10;
}

} // namespace korvan::link
