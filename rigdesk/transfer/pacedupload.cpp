#include "rigdesk/transfer/pacedupload.h"

#include "rigdesk/transfer/threadwait.h"
#include "rigdesk/transfer/transfertexts.h"

#include "link/exchangeend.h"
#include "link/handshake.h"
#include "link/serialport.h"

#include "shared/installfolder.h"
#include "shared/prompter.h"
#include "shared/textfile.h"

namespace rigdesk {

namespace {
constexpr int kPassSleepMs = 3;
using korvan::link::kStartProgress;
// A continuous pass waits for the window's timer to pace it (every tick
// or every second one), and goes without it once this has passed on its
// own clock: a timer held up slows the passes but never stops the read.
constexpr int kPassPaceMs = 20;
using korvan::link::kStartLabel;
} // namespace

// The read thread: one per request, let go of when the next starts.
class PacedUploadThread : public QThread {
public:
    PacedUploadThread(PacedUpload& upload, const std::atomic<bool>& terminated)
        : m_upload(upload), m_terminated(terminated)
    {
    }

protected:
    void run() override { m_upload.read(m_terminated); }

private:
    PacedUpload& m_upload;
    const std::atomic<bool>& m_terminated;
};

PacedUpload::PacedUpload(BoardLink& link, TransferFlags& flags, std::atomic<quint8>& runstop,
    std::atomic<quint8>& continuousstop, korvan::Prompter& prompter, const Setup& setup, QObject* parent)
    : QObject(parent), m_link(link), m_flags(flags), m_runstop(runstop), m_contstop(continuousstop),
      m_prompter(prompter), m_setup(setup)
{
}

PacedUpload::~PacedUpload()
{
    endthreads();
}

void PacedUpload::endthreads()
{
    m_closing = true;
    m_runstop = 1;
    m_contstop = 1;
    for (auto& t : m_threads)
        t->wait();
}

void PacedUpload::post()
{
    QMetaObject::invokeMethod(this, [this] { emit changed(); }, Qt::QueuedConnection);
}

void PacedUpload::editshown(const std::function<void(PacedShown&)>& f)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        f(pacedshown());
    }
    post();
}

void PacedUpload::forget()
{
    editshown([](PacedShown& s) {
        s.list.clear();
        s.edit.clear();
        s.progress = 0;
        s.label = kStartLabel;
    });
}

bool PacedUpload::running() const
{
    // A read whose thread is over runs on until the window has taken its
    // end: before that the menus are still shut and the window not told.
    if (m_ends.onTheWay())
        return true;
    for (const auto& t : m_threads)
        if (t->isRunning())
            return true;
    return false;
}

bool PacedUpload::canstart() const
{
    return !running() && m_runstop.load() != 0 && m_contstop.load() != 0 && !m_link.line().held();
}

PacedUpload::Start PacedUpload::subbeginClick()
{
    return start(false);
}

PacedUpload::Start PacedUpload::subcontinuouslyClick()
{
    return start(true);
}

PacedUpload::Start PacedUpload::start(bool continuous)
{
    // A second read of the window while one runs is refused: its doors
    // are shut, and the running one goes on as it was.
    if (running() || m_runstop.load() == 0 || m_contstop.load() == 0)
        return Start::Busy;
    // Whatever the read comes to, its bar and label no longer tell of an
    // earlier one.
    editshown([this, continuous](PacedShown& s) {
        if (!continuous)
            s.page = m_setup.page;
        s.progress = 0;
        s.label = kStartLabel;
    });
    const QString command = commandname(continuous);
    // A read that would ask the board for nothing is not started.
    if (const QString why = nothingtoread(command); !why.isEmpty()) {
        m_prompter.showMessage(why);
        return Start::NothingToRead;
    }
    // One command at a time on the board's port.
    korvan::link::LineHold turn = m_link.line().take(command);
    if (!turn) {
        m_prompter.showMessage(transfertexts::portInUse(command, m_link.line().holder()));
        return Start::PortInUse;
    }
    m_link.ensureboardport();
    if (m_link.takeboardlinkfailed())
        return Start::LinkFailed;
    (void)m_link.pulsedtr(); // a port that went is met by the exchange that follows, which tells it
    if (m_link.modemstatus() & korvan::link::ModemCts) {
        m_prompter.showMessage(continuous ? uploadtexts::switchToNormalContinuous : uploadtexts::switchToNormalOnce);
        turn.giveback();
        return Start::WrongMode;
    }
    starting();
    if (clearerrors)
        clearerrors();
    if (locktransfermenus)
        locktransfermenus();
    editshown([](PacedShown& s) { s.edit.clear(); });

    dropendedthreads(m_threads);
    auto thread = std::make_unique<PacedUploadThread>(*this, m_closing);
    if (continuous)
        m_contstop = 0;
    else
        m_runstop = 0;
    m_listpace = 1;
    m_passpace = 0;
    // The timer paces the passes and the list (the wait for the board is
    // bound on its own clock).
    m_timergo = true;
    m_turn = std::move(turn);
    // The window hears once more when the thread has wholly ended: its run
    // commands come back only then.
    connect(thread.get(), &QThread::finished, this, [this] { emit changed(); }, Qt::QueuedConnection);
    thread->start(QThread::LowPriority);
    m_threads.push_back(std::move(thread));
    return Start::Started;
}

void PacedUpload::subendClick()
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

void PacedUpload::stopreads()
{
    m_runstop = 1;
    m_contstop = 1;
}

void PacedUpload::read(const std::atomic<bool>& terminated)
{
    using Hs = UploadHandshake;
    const auto runstop = [this] { return m_runstop.load() != 0; };
    const auto contstop = [this] { return m_contstop.load() != 0; };
    const auto ended = [&terminated, this] { return terminated.load() || m_flags.shuttingdown.load(); };

    // Set-up.
    bool listing = false;
    int passcount = 0;
    int step = kStartProgress;
    const bool continuous = !contstop();
    korvan::link::TransferOutcome outcome;
    editshown([this](PacedShown& s) {
        s.progress = kStartProgress;
        s.edit.clear();
        s.list.clear();
        s.front = m_setup.listname;
    });
    const std::unique_ptr<Passes> passes = beginread();
    const QByteArray frame = passes->frame();
    const korvan::link::WaitBound bound = normalreadbound();

    const std::function<bool()> stopped = [&] { return (runstop() && contstop()) || ended(); };
    while (!ended() && (!runstop() || !contstop()) && passcount < 1) {
        // Gate: a continuous pass starts when the pass pacing counter is 0.
        if (runstop()) {
            bool go = false;
            korvan::Clock& clock = m_link.clock();
            const qint64 paced = clock.nowMs() + kPassPaceMs;
            while (!ended() && !contstop()) {
                if (m_passpace.load() == 0 || clock.nowMs() >= paced) {
                    go = true;
                    break;
                }
                clock.sleepMs(1);
            }
            if (!go)
                break;
        }
        m_link.clock().sleepMs(kPassSleepMs);
        listing = !runstop() || (!contstop() && m_listpace.load() == 1);
        if (!contstop()) {
            passcount = 0;
            step = kStartProgress;
            editshown([this](PacedShown& s) {
                s.progress = kStartProgress;
                s.front = m_setup.listname;
            });
        }

        const std::shared_ptr<korvan::link::SerialPort> port = m_link.port();
        Hs hs = Hs::Lost;
        if (port) {
            port->purgeInput();
            // A frame that did not go out is met as a silent board, or as
            // the lost port it was.
            if (korvan::link::writeframe(m_link, frame) || m_link.port()) {
                ++m_passes;
                hs = uploadhandshake(m_link, bound, stopped);
            }
        }
        // A Stop during the wait: what is queued is no answer, and it is
        // not shown as one.
        if (hs == Hs::Stopped)
            break;
        korvan::link::ReadExchange exchange;
        exchange.boundMs = bound.ms();
        exchange.handshake = hs == Hs::Lost ? korvan::link::HandshakeEnd::PortLost
            : hs == Hs::Limit               ? korvan::link::HandshakeEnd::Limit
                                            : korvan::link::HandshakeEnd::Answered;
        if (hs != Hs::Lost)
            exchange.reply = korvan::link::readreply(m_link, korvan::link::receivecap::large);
        // A lost port, a reply above the cap (purged) or a board silent past
        // the bound: the pass shows nothing (no line, no label, no bar for
        // what did not come) and the read ends, told once. A short reply
        // (also one that came in part by the bound): the pass shows what
        // came, the rest as its placeholders, and the read ends there too,
        // a continuous one as well: it never goes on past a short reply.
        const korvan::link::PassReply got =
            korvan::link::meetpass(outcome, exchange, passes->expected(), korvan::link::receivecap::large);
        if (got == korvan::link::PassReply::None)
            break;
        // (A pass that lists starts its list only now: a stopped pass
        // leaves the last one. The short pass that ends a read is listed
        // whatever the pacing: an earlier pass's list never stands for it.)
        if (got == korvan::link::PassReply::Short)
            listing = true;
        if (listing)
            passes->listingstarts();
        passes->take(exchange.reply.bytes, listing);
        listing = false;
        if (got == korvan::link::PassReply::Short)
            break;
        outcome.addDone();

        if (!runstop())
            ++passcount;
        ++step;
        editshown([step](PacedShown& s) { s.progress = kStartProgress * step; });
    }
    // Only "Run Once" runs to an end of its own; a read that left its loop
    // otherwise was stopped.
    if (passcount < 1 && !outcome.broken())
        outcome.stop();
    if (!continuous)
        outcome.setTotal(1);
    endsteps(*passes, outcome, continuous);
}

void PacedUpload::report(const QString& text)
{
    QMetaObject::invokeMethod(
        this,
        [this, text] {
            if (showiceerror)
                showiceerror(text);
        },
        Qt::QueuedConnection);
}

QString PacedUpload::commandname(bool continuous) const
{
    return m_setup.command + (continuous ? QStringLiteral(" Run Continuously") : QStringLiteral(" Run Once"));
}

void PacedUpload::endsteps(Passes& passes, const korvan::link::TransferOutcome& outcome, bool continuous)
{
    korvan::link::TransferWords words;
    words.command = commandname(continuous);
    words.unit = QStringLiteral("pass");
    korvan::link::TransferEndFunctions steps([this] { editshown([](PacedShown& s) { s.progress = korvan::link::kFullBar; }); },
        // A read of the running board starts nothing after it.
        [] {},
        [this](const korvan::link::TransferMessage& m) { report(m.text); },
        [this, &passes] {
            // The dump file and the edit are final before the menus come back:
            // a press then sees the whole read, never the list without its text.
            const QString path = m_setup.mapdumpfile ? korvan::localPath(dumpfile) : dumpfile;
            QStringList saved;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                saved = pacedshown().list;
            }
            QString error;
            const bool written = korvan::writeTextLines(path, saved, &error);
            if (!written)
                QMetaObject::invokeMethod(
                    this, [this, error] { korvan::prompts::saveFailed(m_prompter, error); }, Qt::QueuedConnection);
            // The edit shows the file as written back; the list itself when it
            // could not be written or read back.
            QStringList loaded = saved;
            QStringList back;
            if (written && korvan::readTextLines(path, back))
                loaded = back;
            editshown([this, &loaded](PacedShown& s) {
                s.edit = loaded;
                s.front = m_setup.editname;
            });
            // The port closed and given back before the menus come back.
            m_turn.giveback();
            m_ends.send(this, [this] {
                if (unlocktransfermenus)
                    unlocktransfermenus();
                endedOnUi();
            });
            passes.ended();
            m_timergo = false;
            m_runstop = 1;
            m_contstop = 1;
        });
    korvan::link::endtransfer(outcome, words, steps);
}

} // namespace rigdesk
