#pragma once
// The wait for the window of a program just started: from the start until
// the program's main window is on the screen (each program marks it on the
// message bus as it gets there: its caption alone may come earlier, as the
// IDE's does), or until the time allowed has passed, the cursor shows that
// work is going on. A program that ends before its window is up ends the
// wait at once, however early it ends.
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

    // Begins waiting for the window of caption (of process, when given),
    // the busy cursor on; the wait ends at once when process ends before
    // the window came.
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
