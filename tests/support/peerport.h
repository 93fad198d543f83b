#pragma once
// A port wired to a LinePeer in the same process.
#include "link/linepeer.h"
#include "link/serialport.h"

#include <memory>
#include <mutex>

namespace emudesk {

class PeerPort : public korvan::link::SerialPort {
public:
    explicit PeerPort(std::shared_ptr<korvan::link::LinePeer> peer);
    ~PeerPort() override;

    OpenResult open() override;
    void close() override;
    bool isOpen() const override;
    qint64 write(const QByteArray& bytes) override;
    int bytesWaiting() override;
    QByteArray read(int maxCount) override;
    void purgeInput() override;
    bool setDtr(bool high) override;
    bool setRts(bool high) override;
    bool modemStatus(quint32* status) override;
    QString lastError() const override;

    // Makes the next open fail, as a device that opens but refuses the line
    // settings does (NotConfigured), or one that cannot be opened.
    void failNextOpen(OpenResult result) { m_failOpen = result; }

private:
    void pullLocked();

    std::shared_ptr<korvan::link::LinePeer> m_peer;
    mutable std::mutex m_mutex;
    bool m_open = false;
    bool m_dtr = false;
    bool m_rts = false;
    quint32 m_lines = 0;
    QByteArray m_queue;
    OpenResult m_failOpen = OpenResult::Opened;
    QString m_error;
};

} // namespace emudesk
