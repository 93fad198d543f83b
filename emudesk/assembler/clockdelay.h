#pragma once
// A one-shot wait measured on a korvan::Clock, for the UI thread: the wait
// never blocks; a short timer of the event loop looks at the clock and runs
// the action once the time has passed. With a ManualClock a test moves the
// time on and the action runs at the next look.
#include <QObject>

#include <functional>

class QTimer;

namespace korvan {
class Clock;
}

namespace emudesk::asm8 {

class ClockDelay : public QObject {
    Q_OBJECT
public:
    explicit ClockDelay(korvan::Clock& clock, QObject* parent = nullptr);

    // Runs action once, ms milliseconds of clock time from now. A new start
    // replaces a pending one.
    void start(int ms, std::function<void()> action);
    void cancel();
    [[nodiscard]] bool pending() const;

    // How often the clock is looked at (real milliseconds).
    static constexpr int kLookMs = 5;

private:
    void look();

    korvan::Clock& m_clock;
    QTimer* m_timer;
    qint64 m_due = 0;
    std::function<void()> m_action;
};

} // namespace emudesk::asm8
