#include "emudesk/icelink/runcontrol.h"

#include "emudesk/icelink/icecontrols.h"
#include "emudesk/icelink/readbacktexts.h"
#include "link/icetexts.h"

#include <QElapsedTimer>

#include <chrono>

using namespace korvan::link;

namespace emudesk {

// --- workers ---------------------------------------------------------------------

IceWorkers::~IceWorkers()
{
    joinall();
}

void IceWorkers::reapLocked()
{
    for (auto it = m_workers.begin(); it != m_workers.end();) {
        if (it->done->load() && it->thread.get_id() != std::this_thread::get_id()) {
            it->thread.join();
            it = m_workers.erase(it);
        } else {
            ++it;
        }
    }
}

void IceWorkers::start(std::function<void()> body)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    reapLocked();
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread t([body = std::move(body), done] {
        body();
        done->store(true);
    });
    m_workers.push_back({std::move(t), done});
}

int IceWorkers::running() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int n = 0;
    for (const Worker& w : m_workers)
        n += w.done->load() ? 0 : 1;
    return n;
}

bool IceWorkers::waitidle(int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (running() > 0) {
        if (timer.elapsed() >= timeoutMs)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void IceWorkers::joinall()
{
    std::list<Worker> all;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        all.swap(m_workers);
    }
    for (Worker& w : all) {
        if (w.thread.joinable() && w.thread.get_id() != std::this_thread::get_id())
            w.thread.join();
        else if (w.thread.joinable())
            w.thread.detach();
    }
}

// --- run control ---------------------------------------------------------------

RunControl::RunControl(korvan::Clock& clock, RunFlags flags, IceView& view, IceErrorSink& errors)
    : m_clock(clock), m_flags(flags), m_view(view), m_errors(errors), m_link(&errors, clock), m_ticks(clock),
      m_traceupload([this] { return context(); })
{
    m_line.setOnChange([this](bool held, bool yields) {
        m_view.post(UiChange::lineHeld(!held ? LineState::Free : yields ? LineState::GivesWay : LineState::Held));
    });
}

RunControl::~RunControl()
{
    shutdown();
}

IceContext RunControl::context()
{
    return IceContext{m_clock, m_link, m_line, m_ticks, m_flags, m_readback, m_errors, m_view, m_lcd, m_trace};
}

StopFlag RunControl::shutdownflag() const
{
    return [this] { return m_shutdown.load(); };
}

void RunControl::shutdown()
{
    m_shutdown = true;
    m_readback.debugreadstop = 1;
    m_readback.tracereadstop = 1;
    m_readback.memoryreadstop = 1;
    m_workers.joinall();
    m_link.closeiceport();
}

bool RunControl::menuresetClick(const ResetRequest& request)
{
    IceContext ctx = context();
    const bool first = !m_firstresetclicked;
    m_firstresetclicked = true;
    return resethandler(ctx, request, first, [this, request] {
        ++m_resetthreads;
        startworker([this, request] {
            IceContext worker = context();
            resetthread(worker, request,
                [this] {
                    startworker([this] {
                        IceContext button = context();
                        resetbuttonthread(button, [this] { return m_resetthreads.load() == 0; }, shutdownflag());
                    });
                },
                shutdownflag());
            --m_resetthreads;
        });
    });
}

// --- Go, Stop, Trace Go, Step, View Focus ------------------------------------------------

StopFlag RunControl::runstopflag() const
{
    return [this] { return m_shutdown.load() || m_abandon.load(); };
}

void RunControl::startrunthread(std::function<void(IceContext&, const StopFlag&)> body)
{
    ++m_runthreads;
    startworker([this, body = std::move(body)] {
        IceContext worker = context();
        body(worker, runstopflag());
        --m_runthreads;
    });
}

bool RunControl::menugoClick(const RunRequest& request)
{
    IceContext ctx = context();
    return gohandler(ctx, request, [this, request] {
        m_lastrun = request;
        m_readback.runleft = 0;
        m_abandon = false;
        startrunthread([request](IceContext& worker, const StopFlag& stop) { gothread(worker, request, stop); });
    });
}

bool RunControl::menustopClick()
{
    IceContext ctx = context();
    // A Stop the board did not take left the target running: this Stop
    // sends the Stop frame again, in a run thread of the run it stops.
    const bool trace = m_readback.runleft.load() == 2;
    if (m_lastrun && stopagainhandler(ctx)) {
        const RunRequest request = *m_lastrun;
        m_abandon = false;
        startrunthread([request, trace](IceContext& worker, const StopFlag& stop) {
            if (trace)
                tracegothread(worker, request, stop, RunEntry::StopAgain);
            else
                gothread(worker, request, stop, RunEntry::StopAgain);
        });
        return true;
    }
    return stophandler(ctx);
}

bool RunControl::menuruntostopClick(const RunRequest& request)
{
    IceContext ctx = context();
    return tracegohandler(ctx, request, [this, request] {
        m_lastrun = request;
        m_readback.runleft = 0;
        m_abandon = false;
        startrunthread([request](IceContext& worker, const StopFlag& stop) { tracegothread(worker, request, stop); });
    });
}

StepStart RunControl::menustepintoClick(const RunRequest& request)
{
    IceContext ctx = context();
    return stephandler(ctx, request);
}

void RunControl::icecstep(const RunRequest& request, const CStepFacts& facts)
{
    IceContext ctx = context();
    emudesk::icecstep(ctx, request, facts);
}

bool RunControl::menuviewfocusClick()
{
    IceContext ctx = context();
    return viewfocushandler(ctx, [this] {
        startworker([this] {
            IceContext worker = context();
            focusthread(worker);
        });
    });
}

void RunControl::abandonruns()
{
    m_abandon = true;
    if (m_flags.lcdrunstop.load() == 0)
        m_flags.lcdrunstop = 1;
    if (m_flags.lcdcontinuousstop.load() == 0)
        m_flags.lcdcontinuousstop = 1;
}

// --- Read Debug and Trace window ---------------------------------------------------------

LineHold RunControl::takeupload(const QString& command)
{
    QString busy;
    LineHold hold = m_line.take(command, LineYield::Never, {}, &busy);
    if (!hold)
        m_errors.showIceError(icetexts::lineBusy(command, busy));
    return hold;
}

RunControl::Upload RunControl::subuploaddebugdataClick(const DebugReadSettings& settings)
{
    IceContext ctx = context();
    ctx.view.post({UiChange::front(icewin::preaddebug, readdebugctl::uploaddebugtracesheet),
        UiChange::setValue(icewin::preaddebug, readdebugctl::readdebugprogress, 0),
        UiChange::setText(icewin::preaddebug, readdebugctl::readdebuguplabel, kStartLabel)});
    auto hold = std::make_shared<LineHold>(takeupload(readbacktexts::uploadDebugItem));
    if (!*hold)
        return Upload::Busy;
    m_link.ensureiceport();
    if (m_link.takeLinkfailed())
        return Upload::LinkFailed;
    (void)m_link.pulsedtr(); // a port that went is met by the exchange that follows, which tells it
    const quint32 status = m_link.modemstatus();
    if (status & ModemCts)
        return Upload::WrongMode;
    if (!(status & ModemRlsd))
        return Upload::NoStopSignal;
    lockdebugupload(ctx);
    ctx.view.post(UiChange::setLines(icewin::preaddebug, readdebugctl::debugreadedit, {}));
    m_readback.debugreadstop = 0;
    startworker([this, settings, hold] {
        IceContext worker = context();
        // The read tells its own end.
        (void)readdebugarea(worker, settings, shutdownflag());
        hold->giveback();
    });
    return Upload::Started;
}

RunControl::Upload RunControl::subuploadtracedataClick()
{
    if (!m_trace)
        return Upload::Unavailable;
    IceContext ctx = context();
    ctx.view.post({UiChange::front(icewin::preaddebug, readdebugctl::uploaddebugtracesheet),
        UiChange::setValue(icewin::preaddebug, readdebugctl::readdebugprogress, 0),
        UiChange::setText(icewin::preaddebug, readdebugctl::readdebuguplabel, kStartLabel)});
    auto hold = std::make_shared<LineHold>(takeupload(readbacktexts::uploadTraceItem));
    if (!*hold)
        return Upload::Busy;
    m_link.ensureiceport();
    if (m_link.takeLinkfailed())
        return Upload::LinkFailed;
    (void)m_link.readmodemstatus(); // the trace read's first exchange meets a port that went
    lockdebugupload(ctx);
    ctx.view.post(UiChange::setLines(icewin::preaddebug, readdebugctl::tracereadedit, {}));
    m_readback.tracereadstop = 0;
    startworker([this, hold] {
        if (m_trace)
            (void)m_trace->readtrace(shutdownflag(), ReadTeller::Read); // the read tells its own end
        hold->giveback();
    });
    return Upload::Started;
}

void RunControl::subuploaddatastopClick()
{
    // The read sees its stop flag within a poll, ends its pass and gives
    // its commands and the line back itself: closing the port or enabling
    // the commands here would do it under a read still on the line (or
    // under another command's).
    m_readback.tracereadstop = 1;
    m_readback.debugreadstop = 1;
}

RunControl::Upload RunControl::subuploadmemorydataClick(int chiptype)
{
    IceContext ctx = context();
    ctx.view.post({UiChange::front(icewin::preadmemory, readmemoryctl::uploadmemorysheet),
        UiChange::setValue(icewin::preadmemory, readmemoryctl::readmemoryprogress, 0),
        UiChange::setText(icewin::preadmemory, readmemoryctl::readmemoryuplabel, kStartLabel)});
    auto hold = std::make_shared<LineHold>(takeupload(readbacktexts::uploadMemoryItem));
    if (!*hold)
        return Upload::Busy;
    switch (memorystartchecks(ctx)) {
    case StartCheck::LinkFailed:
        return Upload::LinkFailed;
    case StartCheck::WrongMode:
        return Upload::WrongMode;
    case StartCheck::Ok:
        break;
    }
    prepareMemoryRead(ctx);
    startworker([this, chiptype, hold] {
        IceContext worker = context();
        // The read tells its own end.
        (void)readmemorydata(worker, chiptype, shutdownflag());
        hold->giveback();
    });
    return Upload::Started;
}

void RunControl::subuploadmemorydatastopClick()
{
    // As "Upload Data Stop": the read ends itself.
    m_readback.memoryreadstop = 1;
}

bool RunControl::startwatchread(int chiptype)
{
    if (m_readback.memoryreadended.load() != 1)
        return false;
    // A refresh gives way at once: asked to end, it stops its read.
    auto hold = std::make_shared<LineHold>(m_line.take(readbacktexts::userWatchRefresh, LineYield::ToCommands,
        [this] { m_readback.memoryreadstop = 1; }));
    if (!*hold)
        return false;
    startworker([this, chiptype, hold] {
        IceContext worker = context();
        // The read tells its own end. The continuous refresh never goes on
        // past a read that did not come whole (a short or missing reply, a
        // port that did not open or went): it ends there, told once by the
        // read. One that gave way to a command is no failure.
        const ReadStartResult r = startmemoryupload(
            worker, chiptype, shutdownflag(), true, ReadTeller::Read, readbacktexts::userWatchRefresh);
        hold->giveback();
        const bool failed = r.start == ReadStart::Started
            ? !r.outcome.whole() && r.outcome.end() != korvan::link::TransferEnd::Stopped
            : r.start != ReadStart::NoRead && r.start != ReadStart::Busy;
        // The grid shows what this read brought (the bytes that did not
        // come as not read) before the refresh ends: no later refresh would.
        if (failed)
            worker.view.post(UiChange::run(UiCall::WatchReadFailed));
    });
    return true;
}

} // namespace emudesk
