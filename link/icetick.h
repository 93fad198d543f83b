#pragma once
// The ICE tick: the 10 ms timer `timergo` of the hidden ICE LCD window and
// the counters it advances, against which every ICE time-out is measured.
//
// The ticks are derived from a korvan::Clock, not from a timer of the user-
// interface thread: whoever reads a counter first brings the counters up to
// the clock's time (one tick per 10 ms of clock time while the timer is on).
// So a wait on any thread, the UI thread included, sees its ticks, and a
// test with a ManualClock sees a 100-tick limit pass as fast as its polling
// loop sleeps (each 1 ms sleep of the ManualClock moves the time on).
// tick() advances one tick by hand, for a test that drives the ticks itself.
#include "shared/clock.h"

#include <mutex>

namespace korvan::link {

class IceTicks {
public:
    static constexpr int kTickMs = 10;
    static constexpr int kCounterCount = 3;
    // The three counters of `icetickcounters` and what they time.
    enum Counter {
        HandshakeCounter = 0, // read and breakpoint handshakes, memory and LCD reads
        RunCounter = 1,       // run, trace-go, reset and step waits, ROM build
        DebugWindowCounter = 2 // the Read Debug and Trace window's waits for the stop signal
    };

    explicit IceTicks(korvan::Clock& clock = korvan::Clock::system());

    korvan::Clock& clock() const { return m_clock; }

    // `timergo`: the counters move only while it is on. Switching it on
    // starts a fresh 10 ms period.
    void setTimerOn(bool on);
    [[nodiscard]] bool timerOn() const;

    // `icetickcounters`: 0 .. 65,534; a counter that reaches 65,535 is 0 at
    // the end of the same tick.
    int counter(int index);
    void zero(int index);

    // The LCD read's pacing counters and the two settings they depend on
    // (`lcddisplayspeed` 3..15, the data selection index of the hidden
    // choice group: 0 = LCD data).
    quint32 lcdlistpace();
    void setLcdlistpace(quint32 value);
    quint32 lcdpasspace();
    void setLcdpasspace(quint32 value);
    int lcddisplayspeed() const;
    void setLcddisplayspeed(int speed);
    int lcddataselectindex() const;
    void setLcddataselectindex(int index);

    // One tick of `timergo` (`timergoTimer`), given now whatever the clock
    // says; does nothing while the timer is off.
    void tick();
    // Brings the counters up to the clock's time.
    void update();

private:
    void tickLocked();
    void catchUpLocked();

    korvan::Clock& m_clock;
    mutable std::mutex m_mutex;
    bool m_on = false;
    qint64 m_periodStartMs = 0;
    int m_counters[kCounterCount] = {0, 0, 0};
    quint32 m_listPace = 0;
    quint32 m_passPace = 0;
    int m_displaySpeed = 3;
    int m_dataSelect = 0;
};

} // namespace korvan::link
