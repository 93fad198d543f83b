#include "rigdesk/transfer/functionupload.h"

#include "link/handshake.h"
#include "link/serialport.h"

#include "shared/hextext.h"
#include "shared/prompter.h"
#include "shared/textfile.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>

namespace rigdesk {

namespace {
constexpr int kPassSleepMs = 3;
constexpr int kStartProgress = 5;
const QString kOnce = QStringLiteral("please switch to normal mode,and repush the button again");
const QString kContinuous = QStringLiteral("Please switch to normal mode,and repush the button again");
} // namespace

class FunctionUploadThread : public QThread {
public:
    FunctionUploadThread(FunctionUpload& upload, const std::atomic<bool>& terminated)
        : m_upload(upload), m_terminated(terminated)
    {
    }

protected:
    void run() override { m_upload.read(m_terminated); }

private:
    FunctionUpload& m_upload;
    const std::atomic<bool>& m_terminated;
};

QByteArray functionreadpacket()
{
    QByteArray frame(6, '\0');
    frame[0] = char(0x50);
    frame[1] = 0x00;
    frame[2] = 0x00;
    frame[3] = 0x10;
    frame[4] = 0x01;
    frame[5] = 0x31;
    return frame;
}

FunctionUpload::FunctionUpload(BoardLink& link, TransferFlags& flags, std::atomic<quint8>& runstop,
    std::atomic<quint8>& continuousstop, korvan::Prompter& prompter, QObject* parent)
    : QObject(parent), m_link(link), m_flags(flags), m_runstop(runstop), m_contstop(continuousstop),
      m_prompter(prompter)
{
}

FunctionUpload::~FunctionUpload()
{
    m_closing = true;
    m_runstop = 1;
    m_contstop = 1;
    for (auto& t : m_threads)
        t->wait();
}

FunctionShown FunctionUpload::shown() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_shown;
}

bool FunctionUpload::running() const
{
    for (const auto& t : m_threads)
        if (t->isRunning())
            return true;
    return false;
}

bool FunctionUpload::waitidle(int timeoutMs) const
{
    QElapsedTimer timer;
    timer.start();
    for (const auto& t : m_threads) {
        const qint64 left = timeoutMs - timer.elapsed();
        if (left <= 0 || !t->wait(QDeadlineTimer(left)))
            return !running();
    }
    return true;
}

void FunctionUpload::functiontimergoTimer()
{
    if (!m_timergo.load())
        return;
    quint32 list = m_listpace.load() + 1;
    quint32 pass = m_passpace.load() + 1;
    int ticks = m_tickcounter.load() + 1;
    if (list >= quint32(qMax(0, m_displayspeed.load())))
        list = 1;
    if (pass >= 1)
        pass = 0;
    if (ticks == 0xFFFF)
        ticks = 0;
    m_listpace = list;
    m_passpace = pass;
    m_tickcounter = ticks;
}

FunctionUpload::Start FunctionUpload::subbeginClick()
{
    return start(false);
}

FunctionUpload::Start FunctionUpload::subcontinuouslyClick()
{
    return start(true);
}

FunctionUpload::Start FunctionUpload::start(bool continuous)
{
    // A second read on the same port while one runs is refused.
    if (running() || m_runstop.load() == 0 || m_contstop.load() == 0)
        return Start::Busy;
    if (!continuous)
        edit([](FunctionShown& s) { s.page = QStringLiteral("Memory  DATA"); });
    m_link.ensureboardport();
    if (m_link.takeboardlinkfailed())
        return Start::LinkFailed;
    m_link.pulsedtr();
    if (m_link.modemstatus() & emudesk::ModemCts) {
        m_prompter.showMessage(continuous ? kContinuous : kOnce);
        m_link.closeboardport();
        return Start::WrongMode;
    }
    if (testpanelrun)
        testpanelrun();
    if (locktransfermenus)
        locktransfermenus();
    edit([](FunctionShown& s) { s.edit.clear(); });
    auto thread = std::make_unique<FunctionUploadThread>(*this, m_closing);
    if (continuous)
        m_contstop = 0;
    else
        m_runstop = 0;
    m_listpace = 1;
    m_passpace = 0;
    // Both starters switch the timer on, so that every handshake has its
    // 100-tick bound.
    m_timergo = true;
    thread->start(QThread::LowPriority);
    m_threads.push_back(std::move(thread));
    return Start::Started;
}

void FunctionUpload::subendClick()
{
    m_runstop = 1;
    m_contstop = 1;
    // A running read closes the port and unlocks the menus at its end.
    if (running())
        return;
    m_link.closeboardport();
    if (unlocktransfermenus)
        unlocktransfermenus();
}

void FunctionUpload::stopreads()
{
    m_runstop = 1;
    m_contstop = 1;
}

FunctionUpload::Hs FunctionUpload::handshake(const std::function<bool()>& stopped)
{
    return uploadhandshake(m_link, m_tickcounter, kHandshakeLimit, stopped);
}

void FunctionUpload::read(const std::atomic<bool>& terminated)
{
    const auto runstop = [this] { return m_runstop.load() != 0; };
    const auto contstop = [this] { return m_contstop.load() != 0; };
    const auto ended = [&terminated, this] { return terminated.load() || m_flags.shuttingdown.load(); };
    bool listing = false;
    int passcount = 0;
    int step = kStartProgress;
    edit([](FunctionShown& s) {
        s.progress = kStartProgress;
        s.edit.clear();
        s.list.clear();
        s.front = QStringLiteral("functionreadeditbox");
    });
    const QByteArray frame = functionreadpacket();
    const std::function<bool()> stopped = [&] { return (runstop() && contstop()) || ended(); };

    while (!ended() && (!runstop() || !contstop()) && passcount < 1) {
        if (runstop()) {
            bool go = false;
            while (!ended() && !contstop()) {
                if (m_passpace.load() == 0) {
                    go = true;
                    break;
                }
                m_link.clock().sleepMs(1);
            }
            if (!go)
                break;
        }
        m_link.clock().sleepMs(kPassSleepMs);
        if (!runstop() || (!contstop() && m_listpace.load() == 1)) {
            edit([](FunctionShown& s) { s.list.clear(); });
            listing = true;
        }
        if (!contstop()) {
            passcount = 0;
            step = kStartProgress;
            edit([](FunctionShown& s) {
                s.progress = kStartProgress;
                s.front = QStringLiteral("functionreadeditbox");
            });
        }
        const std::shared_ptr<emudesk::SerialPort> port = m_link.port();
        Hs hs = Hs::Lost;
        if (port) {
            port->purgeInput();
            m_tickcounter = 0;
            emudesk::writeframe(m_link, frame);
            ++m_passes;
            hs = handshake(stopped);
        }
        QByteArray reply;
        if (hs != Hs::Lost) {
            const emudesk::Reply r = emudesk::readreply(m_link, emudesk::receivecap::large);
            if (r.status == emudesk::Reply::Status::Oversized)
                break; // purged: the read is abandoned (the end steps still run)
            reply = r.bytes;
        }
        QStringList lines;
        QString line = QStringLiteral("00 ");
        QString label;
        for (int i = 0; i < 256; ++i) {
            const int b = i < reply.size() ? quint8(reply[i]) : 0;
            line += korvan::inttohex2(b) + QLatin1Char(' ');
            if ((i + 1) % 16 == 0) {
                lines.append(line);
                line = korvan::inttohex(i + 1) + QLatin1Char(' ');
                label = korvan::inttohex(i + 1) + QLatin1Char('H');
            }
        }
        const bool list = listing;
        edit([&lines, &label, list](FunctionShown& s) {
            if (list)
                s.list = lines;
            s.label = label;
        });
        listing = false;
        if (!runstop())
            ++passcount;
        ++step;
        edit([step](FunctionShown& s) { s.progress = kStartProgress * step; });
        if (hs == Hs::Lost)
            break;
    }
    endsteps();
}

void FunctionUpload::endsteps()
{
    edit([](FunctionShown& s) { s.progress = -1; });
    m_link.closeboardport();
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (unlocktransfermenus)
                unlocktransfermenus();
            if (testtimeroff)
                testtimeroff();
        },
        Qt::QueuedConnection);
    QStringList saved;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        saved = m_shown.list;
    }
    korvan::writeTextLines(dumpfile, saved);
    QStringList loaded;
    korvan::readTextLines(dumpfile, loaded);
    edit([&loaded](FunctionShown& s) {
        s.edit = loaded;
        s.front = QStringLiteral("functionreadedit");
    });
    m_timergo = false;
    m_runstop = 1;
    m_contstop = 1;
}

} // namespace rigdesk
