#pragma once
// Time for timers, tick counters and sleeps. Workers and time-outs read a
// Clock so that tests can drive time: a 10-second time-out then takes no
// real time.
#include <QtGlobal>

namespace korvan {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start; never goes back.
    virtual qint64 nowMs() const = 0;
    // Waits ms milliseconds of this clock's time.
    virtual void sleepMs(int ms) = 0;

    // The real clock shared by the programs.
    static Clock& system();
};

class SystemClock : public Clock {
public:
    qint64 nowMs() const override;
    void sleepMs(int ms) override;
};

} // namespace korvan
