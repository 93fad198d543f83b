#pragma once
// A real serial device (/dev/ttyS0, a USB adapter ...) through termios, with
// the modem lines through TIOCMGET / TIOCMBIS / TIOCMBIC.
#include "link/serialport.h"

#include <mutex>

namespace korvan::link {

class TtyPort : public SerialPort {
public:
    explicit TtyPort(const QString& devicePath);
    ~TtyPort() override;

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

    QString devicePath() const { return m_path; }

private:
    [[nodiscard]] bool setLine(int bit, bool high);
    void noteError(const char* what);

    QString m_path;
    mutable std::mutex m_mutex;
    int m_fd = -1;
    QString m_error;
};

} // namespace korvan::link
