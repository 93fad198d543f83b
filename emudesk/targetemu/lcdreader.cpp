#include "emudesk/targetemu/lcdreader.h"

#include "emudesk/icelink/debugread.h"
#include "emudesk/icelink/icecontrols.h"
#include "link/exchangeend.h"
#include "link/icetexts.h"
#include "link/transferend.h"

#include <QElapsedTimer>

#include <chrono>
#include <thread>
#include <vector>

using namespace korvan::link;

namespace emudesk {

namespace {

// How long an ICE thread waits for a running LCD read to give the line back
// (clock time); the read sees its stop flags within a poll, so this bound
// only matters when something is badly wrong.
constexpr qint64 kLineWaitMs = 10000;
constexpr int kPassSleepMs = 3;
constexpr int kStartProgress = 5;

const QString& win()
{
    return icewin::pmainlcd;
}

UiChange progress(int value)
{
    return UiChange::setValue(win(), lcdctl::lcdupprogress, value);
}

} // namespace

LcdReader::LcdReader(RunControl& rc) : m_rc(rc) {}

LcdReader::~LcdReader()
{
    // A worker still reading ends its pass and its end steps first: it
    // reads this reader, so it must have ended before the reader goes.
    m_closing = true;
    stopreads();
    while (!waitidle(10000)) {
        qWarning("LCD reader: a read has not ended after 10 s; waiting for it");
        stopreads();
    }
}

// --- line sharing ------------------------------------------------------------------

bool LcdReader::lcdreading() const
{
    return m_active.load();
}

bool LcdReader::icebusy() const
{
    const RunFlags& f = m_rc.flags();
    return f.resetbusy.load() == 1 || f.gobusy.load() == 1 || f.tracebusy.load() == 1 || f.stepbusy.load() == 1;
}

QString LcdReader::icebusycommand() const
{
    const RunFlags& f = m_rc.flags();
    const QString holder = m_rc.line().holder();
    if (!holder.isEmpty())
        return holder;
    if (f.gobusy.load() == 1)
        return QStringLiteral("Go");
    if (f.tracebusy.load() == 1)
        return QStringLiteral("Trace Go");
    if (f.stepbusy.load() == 1)
        return QStringLiteral("Step");
    return QStringLiteral("Reset");
}

bool LcdReader::takeline(bool wait, const StopFlag& stop)
{
    bool idle = false;
    if (m_active.compare_exchange_strong(idle, true))
        return true;
    if (!wait)
        return false;
    // Another LCD read holds the line: ask it to end, as every ICE thread
    // does, and take the line when it has given it back.
    korvan::Clock& clock = m_rc.clock();
    const qint64 until = clock.nowMs() + kLineWaitMs;
    for (;;) {
        stopreads();
        if (stopRequested(stop) || m_rc.shuttingdown() || clock.nowMs() >= until)
            return false;
        clock.sleepMs(1);
        idle = false;
        if (m_active.compare_exchange_strong(idle, true))
            return true;
    }
}

void LcdReader::disablelcdrun()
{
    m_rc.view().post(lcdruncontrols(false));
}

void LcdReader::enablelcdrun()
{
    m_rc.view().post(lcdruncontrols(true));
}

void LcdReader::stopreads()
{
    RunFlags f = m_rc.flags();
    if (f.lcdrunstop.load() == 0)
        f.lcdrunstop = 1;
    if (f.lcdcontinuousstop.load() == 0)
        f.lcdcontinuousstop = 1;
}

void LcdReader::setLcddisplayspeed(int speed)
{
    m_rc.ticks().setLcddisplayspeed(speed);
}

int LcdReader::lcddisplayspeed() const
{
    return m_rc.ticks().lcddisplayspeed();
}

void LcdReader::setLcddataselectindex(int index)
{
    m_rc.ticks().setLcddataselectindex(index);
}

QStringList LcdReader::lcdlines() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
}

void LcdReader::setlist(const QStringList& lines)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines = lines;
    }
    m_rc.view().post(UiChange::setLines(win(), lcdctl::lcdreadeditbox, lines));
}

void LcdReader::setMessageSink(std::function<void(const QString&)> sink)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sink = std::move(sink);
}

std::function<void(const QString&)> LcdReader::messageSink() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sink;
}

void LcdReader::message(const QString& text)
{
    std::function<void(const QString&)> sink;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        sink = m_sink;
    }
    if (sink)
        sink(text);
}

bool LcdReader::waitidle(int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (m_threads.load() > 0) {
        if (timer.elapsed() >= timeoutMs)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// --- starters ----------------------------------------------------------------------

LcdStart LcdReader::starter(Kind kind, const ChipFacts& chip, const StopFlag& stop,
    const std::function<void()>& graph, const LcdReadEntry** entry)
{
    const LcdReadEntry* e = lcdreadentry(chip.chiptype);
    if (!e)
        return LcdStart::NoRead;
    const bool window = windowkind(kind);
    if (m_rc.shuttingdown() || m_closing.load())
        return LcdStart::Busy;
    // The window's press that sends nothing says so, in its own words.
    if (window && icebusy()) {
        message(icetexts::lineBusy(lcdreadcommand(kind), icebusycommand()));
        return LcdStart::Busy;
    }
    if (!takeline(!window, stop)) {
        if (window)
            message(icetexts::lineBusy(lcdreadcommand(kind), QStringLiteral("another LCD read")));
        return LcdStart::Busy;
    }
    if (window) {
        // The window's read holds the run control's line, and gives it up
        // to a command that asks for it.
        QString busy;
        m_windowhold = m_rc.line().take(lcdreadcommand(kind), LineYield::ToCommands, [this] { stopreads(); }, &busy);
        if (!m_windowhold) {
            m_active = false;
            message(icetexts::lineBusy(lcdreadcommand(kind), busy));
            return LcdStart::Busy;
        }
    }
    // A start that ends here gives the line back (the port closed with it).
    const auto refused = [this](LcdStart start) {
        m_windowhold.giveback();
        m_active = false;
        return start;
    };

    IceLink& link = m_rc.link();
    m_rc.view().post(UiChange::front(win(), lcdctl::uploadlcdsheet));
    link.ensureiceport();
    if (link.takeLinkfailed())
        return refused(LcdStart::LinkFailed);
    (void)link.pulsedtr(); // a port that went is met by the exchange that follows, which tells it
    if (!link.inNormalMode()) {
        // A read-back's read is told by the read-back, in its own words.
        if (kind != Kind::Once) {
            const bool continuous = kind == Kind::Continuous || kind == Kind::WindowContinuous;
            message(continuous ? icetexts::switchToNormalModeBox : icetexts::switchToNormalMode);
        }
        return refused(LcdStart::WrongMode);
    }
    if (graph)
        graph();
    disablelcdrun();
    m_rc.view().post(UiChange::setLines(win(), lcdctl::lcdreadedit, {}));
    *entry = e;
    return LcdStart::Started;
}

LcdReader::Run LcdReader::runonce(const ChipFacts& chip, const StopFlag& stop)
{
    Run run;
    const LcdReadEntry* entry = nullptr;
    run.start = starter(Kind::Once, chip, stop, {}, &entry);
    if (run.start != LcdStart::Started)
        return run;
    RunFlags f = m_rc.flags();
    f.lcdrunstop = 0;
    IceTicks& ticks = m_rc.ticks();
    ticks.setLcdlistpace(1);
    ticks.setLcdpasspace(0);
    ticks.setTimerOn(true);
    const StopFlag terminated = [this, &stop] { return stopRequested(stop) || m_closing.load(); };
    run.outcome = readlcddata(chip, *entry, terminated);
    endsteps(*entry, Kind::Once, run.outcome);
    return run;
}

LcdStart LcdReader::readlcdonce(const ChipFacts& chip, const StopFlag& stop)
{
    return runonce(chip, stop).start;
}

ReadStartResult LcdReader::readlcd(const ChipFacts& chip, const StopFlag& stop)
{
    ReadStartResult r;
    const Run run = runonce(chip, stop);
    switch (run.start) {
    case LcdStart::Started:
        r.start = ReadStart::Started;
        r.outcome = run.outcome;
        r.end = readendof(run.outcome);
        break;
    case LcdStart::NoRead:
        // Nothing to read for this chip: nothing was sent, nothing failed.
        r.start = ReadStart::NoRead;
        break;
    case LcdStart::Busy:
        r.start = ReadStart::Busy;
        r.outcome.timeout(QStringLiteral("the LCD read did not get the serial line from the LCD display within %1 s; "
                                         "the transfer has ended.\n please repush the button again")
                              .arg(kLineWaitMs / 1000));
        break;
    case LcdStart::LinkFailed:
        // The link's text is in the error window: a refusal already told.
        r.outcome.refuse(QString());
        break;
    case LcdStart::WrongMode:
        r.start = ReadStart::WrongMode;
        r.outcome.refuse(icetexts::switchToNormalMode);
        break;
    }
    return r;
}

LcdStart LcdReader::startworker(Kind kind, const ChipFacts& chip, const std::function<void()>& graph)
{
    const LcdReadEntry* e = nullptr;
    const StopFlag stop = m_rc.shutdownflag();
    const LcdStart start = starter(kind, chip, stop, graph, &e);
    if (start != LcdStart::Started)
        return start;
    const bool continuous = kind == Kind::Continuous || kind == Kind::WindowContinuous;
    RunFlags f = m_rc.flags();
    if (continuous)
        f.lcdcontinuousstop = 0;
    else
        f.lcdrunstop = 0;
    IceTicks& ticks = m_rc.ticks();
    ticks.setLcdlistpace(1);
    ticks.setLcdpasspace(0);
    ticks.setTimerOn(true);

    ++m_threads;
    const LcdReadEntry entry = *e;
    // The window's own reads start on an empty error window: an error of an
    // earlier read does not stand beside a good one.
    if (windowkind(kind))
        m_rc.errors().clearIceErrors();
    m_rc.startworker([this, chip, entry, kind] {
        const StopFlag terminated = [this] { return m_closing.load() || m_rc.shuttingdown(); };
        endsteps(entry, kind, readlcddata(chip, entry, terminated));
        --m_threads;
    });
    return LcdStart::Started;
}

LcdStart LcdReader::startlcdreadthread(const ChipFacts& chip)
{
    return startworker(Kind::Thread, chip, {});
}

LcdStart LcdReader::startcontinuous(const ChipFacts& chip)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_displayfailure.reset();
    }
    return startworker(Kind::Continuous, chip, {});
}

bool LcdReader::displayfailed(TransferOutcome* outcome) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_displayfailure)
        return false;
    if (outcome)
        *outcome = *m_displayfailure;
    return true;
}

bool LcdReader::startlcdcontinuous(const ChipFacts& chip)
{
    return startcontinuous(chip) == LcdStart::Started;
}

void LcdReader::forgetlcd(const ChipFacts& chip)
{
    const LcdReadEntry* e = lcdreadentry(chip.chiptype);
    if (!e)
        return;
    for (int i = 0; i < e->used; ++i)
        m_image.forget(e->address + i);
    setlist({});
    m_rc.view().post(progress(0));
}

LcdStart LcdReader::subbeginClick(const ChipFacts& chip, const std::function<void()>& graph)
{
    return startworker(Kind::WindowOnce, chip, graph);
}

LcdStart LcdReader::subcontinuouslyClick(const ChipFacts& chip, const std::function<void()>& graph)
{
    return startworker(Kind::WindowContinuous, chip, graph);
}

void LcdReader::subendClick()
{
    RunFlags f = m_rc.flags();
    f.lcdrunstop = 1;
    f.lcdcontinuousstop = 1;
    // A read that runs ends its pass and gives the run controls and the line
    // back itself; enabling the controls before it has finished would let
    // another action onto the line while it still uses it. The port is
    // never closed here: it belongs to whoever holds the line.
    if (m_active.load() || icebusy() || m_rc.line().held())
        return;
    enablelcdrun();
}

// --- the read loop -------------------------------------------------------------------

TransferOutcome LcdReader::readlcddata(const ChipFacts& chip, const LcdReadEntry& entry, const StopFlag& terminated)
{
    RunFlags f = m_rc.flags();
    IceTicks& ticks = m_rc.ticks();
    korvan::Clock& clock = m_rc.clock();
    IceView& view = m_rc.view();
    const auto runstop = [&f] { return f.lcdrunstop.load() != 0; };
    const auto contstop = [&f] { return f.lcdcontinuousstop.load() != 0; };
    const auto ended = [&terminated] { return stopRequested(terminated); };

    // Set-up.
    const bool fullbytes = chip.bodytype == 1;
    bool listing = false;
    int passcount = 0;
    int step = kStartProgress;
    view.post({progress(kStartProgress), UiChange::setLines(win(), lcdctl::lcdreadedit, {})});
    setlist({});
    view.post(UiChange::front(win(), lcdctl::lcdreadeditbox));

    const QByteArray frame = lcdreadpacket(entry);
    const StopFlag stopped = [&] { return (runstop() && contstop()) || ended(); };
    TransferOutcome outcome;
    outcome.setTotal(1);

    while (!ended() && (!runstop() || !contstop()) && passcount < 1) {
        // 1. Gate: a continuous read starts a pass only on a tick where the
        // pass pacing counter reads 0 (every other tick).
        if (runstop()) {
            bool go = false;
            while (!ended() && !contstop()) {
                if (ticks.lcdpasspace() == 0) {
                    go = true;
                    break;
                }
                clock.sleepMs(1);
            }
            if (!go)
                break;
        }
        // 2.
        clock.sleepMs(kPassSleepMs);
        // 3. The list is refreshed on a single read and, in a continuous
        // read, at the passes that find the list pacing counter at 1.
        if (!runstop() || (!contstop() && ticks.lcdlistpace() == 1)) {
            setlist({});
            listing = true;
        }
        // 4.
        if (!contstop()) {
            passcount = 0;
            step = kStartProgress;
            view.post({progress(kStartProgress), UiChange::front(win(), lcdctl::lcdreadeditbox)});
        }
        // 5.-10. The frame, the answer (100 ticks, then the DTR probe) and
        // whatever is queued.
        const ReadExchange x = normalread(m_rc.link(), ticks, frame, receivecap::large, NormalHandshakeForm::read(), stopped);
        // 10.-11. Whatever is queued is stored and listed, even after a stop
        // or the bound (a byte that did not come as "--"). The short pass
        // that ends a read is listed whatever the pacing: an earlier pass's
        // list never stands for it.
        const bool stoppedhere =
            x.handshake != HandshakeEnd::PortLost && (x.handshake == HandshakeEnd::Stopped || stopped());
        if (!stoppedhere && !listing && x.reply.ok() && !x.silent() && x.reply.bytes.size() < entry.used) {
            setlist({});
            listing = true;
        }
        if (x.handshake != HandshakeEnd::PortLost && x.reply.ok()) {
            store(entry, x.reply.bytes, fullbytes, listing);
            listing = false;
        }
        // A stop ends the read; a lost port, a board that sent nothing
        // within the bound, or more than a reply holds, ends it with its
        // message (a continuous read too: it does not go on without a word).
        if (stoppedhere) {
            outcome.stop();
            break;
        }
        // A short reply ends the read, a continuous one too: told once, the
        // bytes that did not come shown as not read.
        if (meetpass(outcome, x, entry.used, receivecap::large) != PassReply::Whole)
            break;
        if (!runstop())
            outcome.addDone();
        // 12.
        if (!runstop())
            ++passcount;
        ++step;
        view.post(progress(kStartProgress * step));
    }
    // A single read that did not get its pass was stopped; a continuous
    // read ends only by its Stop (or its board's failure, a short reply
    // among them).
    if (passcount < 1 && !outcome.broken())
        outcome.stop();
    return outcome;
}

void LcdReader::store(const LcdReadEntry& entry, const QByteArray& reply, bool fullbytes, bool listing)
{
    // A byte the board did not send is not read in the image (the graph
    // draws it so) and "--" in the list: a short reply never leaves the bytes
    // of an earlier read looking fresh, nor shows a byte as 00.
    std::vector<int> shown(std::size_t(entry.used), -1);
    const int n = qMin(entry.used, int(reply.size()));
    for (int i = 0; i < entry.used; ++i) {
        if (i < n) {
            const int b = quint8(reply[i]);
            m_image.set(entry.address + i, b);
            shown[std::size_t(i)] = fullbytes ? b : (b & 0x0F);
        } else {
            m_image.forget(entry.address + i);
        }
    }
    if (listing)
        setlist(dumplines(shown, entry.firstline(), entry.address));
}

void LcdReader::endsteps(const LcdReadEntry& entry, Kind kind, const TransferOutcome& outcome)
{
    const TransferEnd end = outcome.end();
    if (end == TransferEnd::Oversized) {
        // The reply was purged unread: nothing of it is shown as read.
        for (int i = 0; i < entry.used; ++i)
            m_image.forget(entry.address + i);
        setlist({});
    }
    TransferWords words;
    words.command = lcdreadcommand(kind);
    words.unit = QStringLiteral("read");
    TransferEndFunctions steps([this] { m_rc.view().post(progress(kProgressMax)); },
        // Nothing follows an LCD read.
        [] {},
        [this, kind, &outcome](const TransferMessage& m) {
            // The read-back tells its reads' failures itself, and the run its
            // display's: that ends the run, which tells it once, in its words.
            if (kind == Kind::Continuous) {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_displayfailure = outcome;
            } else if (kind != Kind::Once) {
                m_rc.errors().showIceError(m.text);
            }
        },
        [this, kind] {
            m_rc.ticks().setTimerOn(false);
            RunFlags f = m_rc.flags();
            f.lcdrunstop = 1;
            f.lcdcontinuousstop = 1;
            enablelcdrun();
            // Last: the line is free for the next action (a window's read
            // closes the port with it; a command's read leaves the port to
            // its command).
            if (windowkind(kind))
                m_windowhold.giveback();
            m_active = false;
        });
    endtransfer(outcome, words, steps);
}

QString LcdReader::lcdreadcommand(Kind kind)
{
    switch (kind) {
    case Kind::WindowOnce:
        return QStringLiteral("Run Once");
    case Kind::WindowContinuous:
        return QStringLiteral("Run and run forward if go command is on");
    case Kind::Continuous:
        return QStringLiteral("LCD real-time display");
    case Kind::Once:
    case Kind::Thread:
        break;
    }
    return QStringLiteral("LCD read");
}

} // namespace emudesk
