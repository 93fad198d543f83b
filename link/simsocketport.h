#pragma once
// The port of a simulated board served by the icesim program, reached over
// its Unix socket ("sim:PATH"). Line changes and written bytes go out as
// messages; before the port answers a question about the line (modem
// status, waiting bytes) it makes sure the board has seen everything sent
// so far and that all the board sent back has been taken in, so the answers
// are those of a real line whose board reacts at once.
//
// The socket transfers themselves are bounded in real time (a dead icesim
// makes the port fail, it never hangs a caller); the protocol's time-outs
// are the callers' and count ticks.
#include "link/serialport.h"

#include <mutex>

namespace korvan::link {

class SimSocketPort : public SerialPort {
public:
    explicit SimSocketPort(const QString& socketPath, int transportTimeoutMs = 3000);
    ~SimSocketPort() override;

    OpenResult open() override;
    void close() override;
    [[nodiscard]] bool isOpen() const override;
    [[nodiscard]] qint64 write(const QByteArray& bytes) override;
    int bytesWaiting() override;
    QByteArray read(int maxCount) override;
    void purgeInput() override;
    [[nodiscard]] bool setDtr(bool high) override;
    [[nodiscard]] bool setRts(bool high) override;
    [[nodiscard]] bool modemStatus(quint32* status) override;
    QString lastError() const override;

    QString socketPath() const { return m_path; }

private:
    [[nodiscard]] bool sendLocked(const QByteArray& message);
    // Takes in what has arrived; waits up to waitMs for something when
    // nothing is there. False when the connection is gone.
    [[nodiscard]] bool pumpLocked(int waitMs);
    [[nodiscard]] bool syncLocked();
    void dropLocked(const QString& why);

    QString m_path;
    int m_timeoutMs;
    mutable std::mutex m_mutex;
    int m_fd = -1;
    QByteArray m_incoming;
    QByteArray m_queue;
    quint32 m_lines = 0;
    bool m_dtr = false;
    bool m_rts = false;
    bool m_dirty = false;
    quint32 m_syncSent = 0;
    quint32 m_syncSeen = 0;
    bool m_welcomed = false;
    bool m_busy = false;
    bool m_goodbyeSeen = false;
    QString m_error;
};

} // namespace korvan::link
