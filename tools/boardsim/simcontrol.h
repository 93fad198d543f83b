#pragma once
// A control connection to a running icesim: the commands of boardcontrol.h
// over its socket. Each call waits for the answer (bounded in real time).
#include <QString>

class QLocalSocket;

namespace boardsim {

class SimControl {
public:
    explicit SimControl(const QString& socketPath, int timeoutMs = 5000);
    ~SimControl();
    SimControl(const SimControl&) = delete;
    SimControl& operator=(const SimControl&) = delete;

    [[nodiscard]] bool connectToBoard();
    // Runs one command; the answer text, or "error ..." when the connection failed.
    QString command(const QString& text);
    // The answer without its leading "ok" line or word; empty on error.
    QString value(const QString& text);

private:
    QString m_path;
    int m_timeoutMs;
    QLocalSocket* m_socket = nullptr;
};

} // namespace boardsim
