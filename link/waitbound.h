#pragma once
// How long a wait for the board may last. Every wait of both programs gets
// its bound here, from what it waits for: the bytes that must cross the
// line at the port's speed (the frame out, the reply back) and the time the
// board itself takes to act on a frame before it raises its answer line.
// A board silent for longer has not answered: the wait ends as timed out.
#include "shared/clock.h"

#include <QByteArray>

namespace korvan::link {

namespace boardtiming {
constexpr int kBaud = 38400;       // the line speed every port is opened with
constexpr int kBitsPerByte = 10;   // start bit, 8 data bits, stop bit
// The board acts on a frame and raises its answer line within this (the
// read handshakes' 100 ticks of 10 ms).
constexpr int kAnswerMs = 1000;
// A flash erase, a whole flash at most, before the board answers it.
constexpr int kEraseMs = 5000;
} // namespace boardtiming

// The time `bytes` take on the line, in whole milliseconds.
int linetimems(int bytes);

class WaitBound {
public:
    // A read frame's answer: the frame out, the bytes it asks for back.
    static WaitBound reply(const QByteArray& readframe);
    // A written frame's answer (a record, a flash command without erase).
    static WaitBound written(const QByteArray& frame);
    // An erase packet's answer, once its settle delay has passed.
    static WaitBound erase(const QByteArray& erasepacket);
    // A board's answer after a frame of its own bytes.
    static WaitBound bytes(int out, int back, int boardMs = boardtiming::kAnswerMs);

    int ms() const { return m_ms; }
    // The same bound in ICE ticks of 10 ms, rounded up.
    int ticks() const;

    // A bound of ms milliseconds, for a wait whose length is not a
    // reply's (the stop signal, a read's turn on the line).
    static WaitBound fixed(int ms) { return WaitBound(ms); }

private:
    explicit WaitBound(int ms) : m_ms(ms) {}
    int m_ms;
};

// One wait's own bound, counted on the clock the wait itself reads (and
// sleeps on): it starts when made and has passed once that clock has moved
// on by the bound. No other thread, timer or counter can stop or restart it.
class BoundWait {
public:
    BoundWait(korvan::Clock& clock, const WaitBound& bound)
        : m_clock(clock), m_ms(bound.ms()), m_until(clock.nowMs() + bound.ms())
    {
    }
    korvan::Clock& clock() const { return m_clock; }
    int ms() const { return m_ms; }
    [[nodiscard]] bool passed() const { return m_clock.nowMs() >= m_until; }

private:
    korvan::Clock& m_clock;
    int m_ms;
    qint64 m_until;
};

} // namespace korvan::link
