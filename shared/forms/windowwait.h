#pragma once
// The wait for the window of a program just started: from the start until
// the program has put its caption on the message bus (each program does so
// as it shows its window), or until the time allowed has passed, the cursor
// shows that work is going on.
#include "shared/process.h"

#include <QObject>
#include <QString>
#include <QTimer>

namespace korvan {

class Clock;

class WindowWait : public QObject {
    Q_OBJECT
public:
    explicit WindowWait(Clock& clock, QObject* parent = nullptr);
    ~WindowWait() override;

    // The time a started program has to show its window.
    static constexpr int kAllowedMs = 5000;

    // Begins waiting for the window of caption, the busy cursor on; the
    // wait ends at once when process (when given) ends before the window
    // came.
    void start(const QString& caption, const ProcessId& process = {});
    [[nodiscard]] bool waiting() const { return !m_caption.isEmpty(); }

signals:
    // The wait is over: the window is there (shown) or the time ran out.
    void ended(const QString& caption, bool shown);

private:
    void poll();
    void finish(bool shown);

    Clock& m_clock;
    QTimer m_poll;
    QString m_caption;
    ProcessId m_process;
    qint64 m_deadline = 0;
};

} // namespace korvan
