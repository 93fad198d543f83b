#pragma once
// emudesk's run control: the ICE link (`icelink`), the tick counters
// (`icetickcounters`), the read-back state and images, the worker threads of
// the ICE actions, and the commands of Reset and of the Read Debug and
// Trace and Read Memory windows. One object per program, made with the
// program's clock, the run flags of its state, the view that applies the
// actions' window changes and the error window.
//
// Threads: every command runs its serial work in a worker thread of its
// own (a new one per request); a worker never touches a widget, it posts
// its changes to the view. shutdown() asks every worker to end and joins
// them.
//
// The line: every command takes the run control's LineHolder before its
// first frame and gives it back at its end (link/linehold.h). Each take
// and giveback is posted to the view as UiCall::LineHeld (value: a
// LineState), which shuts the commands that would start another read.
#include "emudesk/icelink/resetsequence.h"
#include "emudesk/icelink/stepsequence.h"
#include "emudesk/icelink/traceupload.h"

#include <QtGlobal>

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace emudesk {

// Worker threads, one per request, joined when they have finished.
class IceWorkers {
public:
    IceWorkers() = default;
    ~IceWorkers();
    IceWorkers(const IceWorkers&) = delete;
    IceWorkers& operator=(const IceWorkers&) = delete;

    void start(std::function<void()> body);
    // Workers that have not finished.
    int running() const;
    // Waits (real time) until none runs; false when some still run.
    [[nodiscard]] bool waitidle(int timeoutMs);
    // Joins every worker (they must be on their way out).
    void joinall();

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    void reapLocked();

    mutable std::mutex m_mutex;
    std::list<Worker> m_workers;
};

class RunControl {
public:
    RunControl(korvan::Clock& clock, RunFlags flags, IceView& view, korvan::link::IceErrorSink& errors);
    ~RunControl();
    RunControl(const RunControl&) = delete;
    RunControl& operator=(const RunControl&) = delete;

    korvan::Clock& clock() const { return m_clock; }
    korvan::link::IceLink& link() { return m_link; }
    korvan::link::LineHolder& line() { return m_line; }
    korvan::link::IceTicks& ticks() { return m_ticks; }
    ReadBackState& readback() { return m_readback; }
    ReadBackImages& images() { return m_readback.images; }
    const ReadBackImages& images() const { return m_readback.images; }
    const RunFlags& flags() const { return m_flags; }
    IceView& view() const { return m_view; }
    korvan::link::IceErrorSink& errors() const { return m_errors; }

    // The LCD read, provided by its window (null: none), and the trace read
    // (this run control's own TraceUpload until another is set).
    void setLcdReading(LcdReading* lcd) { m_lcd = lcd; }
    void setTraceReading(TraceReading* trace) { m_trace = trace; }
    TraceUpload& traceupload() { return m_traceupload; }

    // A context for an ICE action.
    IceContext context();
    IceWorkers& workers() { return m_workers; }
    // Starts a worker thread for an ICE action.
    void startworker(std::function<void()> body) { m_workers.start(std::move(body)); }
    // True once shutdown() began: every worker's loops end.
    korvan::link::StopFlag shutdownflag() const;
    [[nodiscard]] bool shuttingdown() const { return m_shutdown.load(); }
    // Asks every read and sequence to end (stop flags set, waits cut short)
    // and joins the workers.
    void shutdown();

    // --- Reset -------------------------------------------------------------------
    // The Reset handler (UI thread): true when a reset thread was started.
    [[nodiscard]] bool menuresetClick(const ResetRequest& request);
    [[nodiscard]] bool resetthreadrunning() const { return m_resetthreads.load() > 0; }

    // --- Go, Stop, Trace Go, Step, View Focus (UI thread) ------------------------------
    // The handlers; true when a run thread was started (Go, Trace Go), the
    // run was asked to stop (Stop), the focus step was started (View Focus).
    [[nodiscard]] bool menugoClick(const RunRequest& request);
    [[nodiscard]] bool menustopClick();
    [[nodiscard]] bool menuruntostopClick(const RunRequest& request);
    StepStart menustepintoClick(const RunRequest& request);
    // The C-line step of the program window's C single-step button.
    void icecstep(const RunRequest& request, const CStepFacts& facts);
    [[nodiscard]] bool menuviewfocusClick();
    // A Go or Trace Go thread has not finished.
    [[nodiscard]] bool runthreadrunning() const { return m_runthreads.load() > 0; }
    // The program is closing: a running Go or Trace Go thread leaves its run
    // loop without another frame (the target keeps running), and the LCD
    // reading that shares the line stops. The next Go or Trace Go clears it.
    void abandonruns();

    // --- Read Debug and Trace window (UI thread) -----------------------------------
    enum class Upload {
        Started,
        Busy,         // another command holds the line (told in the error window): nothing sent
        LinkFailed,   // the port did not open (its text is in the error window)
        WrongMode,    // "Please switch to normal mode,and repush the button again"
        NoStopSignal, // "Reading debug data mode is of no response,and repush the button again"
        Unavailable   // no trace read in this program yet
    };
    // "Upload Debug Data": the stop signal must already be there.
    Upload subuploaddebugdataClick(const DebugReadSettings& settings);
    // "Upload Trace Data" (Unavailable only when the trace read was taken
    // away).
    Upload subuploadtracedataClick();
    // "Upload Data Stop".
    void subuploaddatastopClick();

    // --- Read Memory window (UI thread) ---------------------------------------------
    // "Upload Memory Data".
    Upload subuploadmemorydataClick(int chiptype);
    // "Upload Memory Data Stop" / "Upload Memory Stop".
    void subuploadmemorydatastopClick();

    // --- User watch ----------------------------------------------------------------------
    // The user watch's continuous refresh: a memory read in a worker when
    // the line is free (it gives way to any command that asks for it).
    // False when the line is held: the refresh reads at a later tick. A read
    // that did not come whole ends the continuous refresh (told once, by the
    // read).
    [[nodiscard]] bool startwatchread(int chiptype);

private:
    // A run thread's stop: the program closing or the runs abandoned.
    korvan::link::StopFlag runstopflag() const;
    void startrunthread(std::function<void(IceContext&, const korvan::link::StopFlag&)> body);

    // Takes the line for a window's upload on the UI thread; told in the
    // error window when another command holds it.
    korvan::link::LineHold takeupload(const QString& command);

    korvan::Clock& m_clock;
    RunFlags m_flags;
    IceView& m_view;
    korvan::link::IceErrorSink& m_errors;
    korvan::link::IceLink m_link;
    korvan::link::LineHolder m_line{m_link};
    korvan::link::IceTicks m_ticks;
    ReadBackState m_readback;
    LcdReading* m_lcd = nullptr;
    TraceUpload m_traceupload;
    TraceReading* m_trace = &m_traceupload;
    std::atomic<bool> m_shutdown{false};
    std::atomic<bool> m_abandon{false};
    std::atomic<int> m_resetthreads{0};
    std::atomic<int> m_runthreads{0};
    bool m_firstresetclicked = false;
    // The request of the last Go or Trace Go, for a Stop sent again after
    // one the board did not take (UI thread).
    std::optional<RunRequest> m_lastrun;
    IceWorkers m_workers; // last: joined before the rest goes
};

} // namespace emudesk
