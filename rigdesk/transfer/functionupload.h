#pragma once
// The programmer's function-test memory read (`functionupthread` and the
// commands of the "Function Test " window): the first 256 bytes of the
// running target's data memory, read once or continuously from the ICE
// board in normal mode and listed as 16 hex lines.
//
// The read thread writes the model below under a lock and announces each
// change with a queued signal; the window redraws from the model.
#include "rigdesk/transfer/boardlink.h"
#include "rigdesk/transfer/transferflags.h"

#include <QObject>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace korvan {
class Prompter;
} // namespace korvan

namespace rigdesk {

namespace functiontexts {
inline const QString leaveTestCaption = QStringLiteral("confirm for leaving Test ");
} // namespace functiontexts

// The read frame: 50 00 00 10 01 31.
QByteArray functionreadpacket();

struct FunctionShown {
    QStringList list;    // `functionreadeditbox`
    QStringList edit;    // `functionreadedit`
    QString label;       // `functionuplabel`
    int progress = 0;    // -1 = maximum
    QString front;       // "functionreadeditbox" or "functionreadedit"
    QString page;        // "Memory  DATA" page made active by "Run Once"
};

class FunctionUpload : public QObject {
    Q_OBJECT
public:
    static constexpr int kHandshakeLimit = 100;
    static constexpr int kProgressMax = 100;

    // runstop / continuousstop: `functionrunstop`, `functioncontinuousstop`.
    FunctionUpload(BoardLink& link, TransferFlags& flags, std::atomic<quint8>& runstop,
        std::atomic<quint8>& continuousstop, korvan::Prompter& prompter, QObject* parent = nullptr);
    ~FunctionUpload() override;

    // Hooks: the menu lock, the test panel's Run and its timer's stop.
    std::function<void()> locktransfermenus;
    std::function<void()> unlocktransfermenus;
    std::function<void()> testpanelrun;
    std::function<void()> testtimeroff;
    // The dump file: "downloadtemp.dat" in the current folder.
    QString dumpfile = QStringLiteral("downloadtemp.dat");

    enum class Start { Started, Busy, LinkFailed, WrongMode };
    Start subbeginClick();
    Start subcontinuouslyClick();
    // "Memory Run Stop".
    void subendClick();
    // The close question's Yes.
    void stopreads();
    bool running() const;
    bool waitidle(int timeoutMs) const;

    // `functiontimergo` and its 10 ms tick.
    bool timergo() const { return m_timergo.load(); }
    void functiontimergoTimer();
    quint32 functionlistpace() const { return m_listpace.load(); }
    quint32 functionpasspace() const { return m_passpace.load(); }
    int functiontickcounter() const { return m_tickcounter.load(); }
    void setFunctiondisplayspeed(int speed) { m_displayspeed = speed; }
    int functiondisplayspeed() const { return m_displayspeed.load(); }

    FunctionShown shown() const;
    int passes() const { return m_passes.load(); }

signals:
    void changed();

private:
    friend class FunctionUploadThread;
    Start start(bool continuous);
    void read(const std::atomic<bool>& terminated);
    using Hs = UploadHandshake;
    Hs handshake(const std::function<bool()>& stopped);
    void endsteps();
    template <typename F> void edit(F f)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            f(m_shown);
        }
        QMetaObject::invokeMethod(this, [this] { emit changed(); }, Qt::QueuedConnection);
    }

    BoardLink& m_link;
    TransferFlags& m_flags;
    std::atomic<quint8>& m_runstop;
    std::atomic<quint8>& m_contstop;
    korvan::Prompter& m_prompter;
    std::atomic<bool> m_timergo{false};
    std::atomic<quint32> m_listpace{0};
    std::atomic<quint32> m_passpace{0};
    std::atomic<int> m_tickcounter{0};
    std::atomic<int> m_displayspeed{0};
    std::atomic<int> m_passes{0};
    std::atomic<bool> m_closing{false};
    mutable std::mutex m_mutex;
    FunctionShown m_shown;
    std::vector<std::unique_ptr<QThread>> m_threads;
};

} // namespace rigdesk
