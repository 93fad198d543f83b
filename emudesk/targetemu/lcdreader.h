#pragma once
// The LCD RAM read of emudesk (`lcdupthread` and its starters) and the
// line-sharing state of the ICE LCD window.
//
// A read sends one read frame (60, address, count, fifth byte, 31) for the
// chip type, waits for the board's CTS/DTR answer (100 ticks of the first
// tick counter at most), stores the reply in `lcdramimage` and lists it as
// hex lines in the window's list `lcdreadeditbox`. It is made once in the
// calling thread (`readlcdonce`, the steps and the after-stop read-back),
// once in a worker (`startlcdreadthread`, the window's "Run Once"), or over
// and over in a worker while the target runs (`startlcdcontinuous`, Go and
// Trace Go, and the window's "Run and run forward if go command is on")
// until lcdrunstop and lcdcontinuousstop are both 1.
//
// The serial line: the window's own reads ("Run Once", "Run and run forward
// if go command is on") take the run control's line (link/linehold.h) as a
// holder that gives way, from their starter's port check to their end
// steps; a command that asks for the line sets both stop flags, the read
// sees them at its next poll, ends its pass and gives the line back (the
// port closed) as its very last step. A read a command makes under its own
// hold (the read-back's `readlcdonce`, the display while a run goes) takes
// no line of its own and closes no port. lcdreading() says an LCD read runs
// (the window shows it by disabling "Run Once" and the other run controls);
// a run takes its display back with waitlcdidle(). Two LCD reads never run
// at once: a starter called while one runs waits for it to end (a command's
// read) or refuses (the window's commands, which also refuse while another
// command holds the line).
//
// Workers never touch a widget: every window change is posted to the run
// control's view; the message of a wrong board mode goes to the message sink.
#include "emudesk/icelink/runcontrol.h"
#include "chip/lcdgraph/lcdramimage.h"
#include "emudesk/targetemu/lcdreadtable.h"
#include "emudesk/targetemu/lcdwindow.h"
#include "link/transferend.h"

#include <QStringList>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>

namespace emudesk {

enum class [[nodiscard]] LcdStart {
    Started,    // the read ran (or runs in its worker)
    NoRead,     // the chip type has no LCD read: nothing was sent
    Busy,       // the line could not be taken (another read or ICE action holds it)
    LinkFailed, // the port did not open (its text is in the error window)
    WrongMode,  // the board is not in normal mode: message shown, port closed
};

class LcdReader : public LcdReading {
public:
    static constexpr int kProgressMax = 100;

    explicit LcdReader(RunControl& rc);
    ~LcdReader() override;
    LcdReader(const LcdReader&) = delete;
    LcdReader& operator=(const LcdReader&) = delete;

    RunControl& runcontrol() const { return m_rc; }

    // --- LcdReading (run control) ----------------------------------------------
    [[nodiscard]] bool lcdreading() const override;
    ReadStartResult readlcd(const ChipFacts& chip, const korvan::link::StopFlag& stop) override;
    [[nodiscard]] bool startlcdcontinuous(const ChipFacts& chip) override;
    [[nodiscard]] bool displayfailed(korvan::link::TransferOutcome* outcome) const override;
    void forgetlcd(const ChipFacts& chip) override;

    // --- the starters --------------------------------------------------------------
    // `readlcdonce`: the whole read in the calling thread; stop ends it early.
    LcdStart readlcdonce(const ChipFacts& chip, const korvan::link::StopFlag& stop = {});
    // `startlcdreadthread`: one read in a worker; returns at once.
    LcdStart startlcdreadthread(const ChipFacts& chip);
    // `startlcdcontinuous` with its result.
    LcdStart startcontinuous(const ChipFacts& chip);

    // --- the window's commands (UI thread) ---------------------------------------------
    // "Run Once" and "Run and run forward if go command is on". graph runs
    // after the mode check, before the read (the LCD graph's show and Run).
    LcdStart subbeginClick(const ChipFacts& chip, const std::function<void()>& graph = {});
    LcdStart subcontinuouslyClick(const ChipFacts& chip, const std::function<void()>& graph = {});
    // "LCD Run Stop".
    void subendClick();
    // Both stop flags to 1 (the Yes of the window's close question).
    void stopreads();

    // `disablelcdrun` / `enablelcdrun`: the window's four run controls.
    void disablelcdrun();
    void enablelcdrun();

    // `lcddisplayspeed` (3..15) and the data selection of the hidden choice
    // group, as the tick paces the reads.
    void setLcddisplayspeed(int speed);
    int lcddisplayspeed() const;
    void setLcddataselectindex(int index);

    // What the LCD graph draws from: the last bytes read.
    LcdRamImage& lcdramimage() { return m_image; }
    const LcdRamImage& lcdramimage() const { return m_image; }
    // The lines the window's list shows now (as posted to it).
    QStringList lcdlines() const;

    // Where the starters' mode message goes (the program shows it with its
    // message dialog on the UI thread). Set before any read starts.
    void setMessageSink(std::function<void(const QString&)> sink);
    std::function<void(const QString&)> messageSink() const;

    // Waits (real time) until no worker of this reader runs; false when
    // one still runs.
    [[nodiscard]] bool waitidle(int timeoutMs);

private:
    enum class Kind { Once, Thread, Continuous, WindowOnce, WindowContinuous };
    struct Run {
        LcdStart start = LcdStart::NoRead;
        korvan::link::TransferOutcome outcome;
    };
    [[nodiscard]] static bool windowkind(Kind kind) { return kind == Kind::WindowOnce || kind == Kind::WindowContinuous; }

    [[nodiscard]] bool icebusy() const;
    // The command icebusy() stands for, as a refusal names it.
    QString icebusycommand() const;
    [[nodiscard]] bool takeline(bool wait, const korvan::link::StopFlag& stop);
    LcdStart starter(Kind kind, const ChipFacts& chip, const korvan::link::StopFlag& stop, const std::function<void()>& graph,
        const LcdReadEntry** entry);
    LcdStart startworker(Kind kind, const ChipFacts& chip, const std::function<void()>& graph);
    Run runonce(const ChipFacts& chip, const korvan::link::StopFlag& stop);
    korvan::link::TransferOutcome readlcddata(const ChipFacts& chip, const LcdReadEntry& entry, const korvan::link::StopFlag& terminated);
    void store(const LcdReadEntry& entry, const QByteArray& reply, bool fullbytes, bool listing);
    // The one end of a transfer: the bar full only after a whole read, one
    // message in the error window (the read-back tells its own), the run
    // controls back, the line given back last (a window's read: the port
    // closed with it).
    void endsteps(const LcdReadEntry& entry, Kind kind, const korvan::link::TransferOutcome& outcome);
    static QString lcdreadcommand(Kind kind);
    void setlist(const QStringList& lines);
    void message(const QString& text);

    RunControl& m_rc;
    LcdRamImage m_image;
    std::atomic<bool> m_active{false};  // an LCD read holds the line
    std::atomic<int> m_threads{0};      // workers of this reader not yet finished
    std::atomic<bool> m_closing{false};
    // The run control's line, held by a window's read from its starter to
    // its end steps.
    korvan::link::LineHold m_windowhold;
    mutable std::mutex m_mutex;
    QStringList m_lines;
    // How the run's display ended when a read of it did not go through
    // whole (cleared at its start).
    std::optional<korvan::link::TransferOutcome> m_displayfailure;
    std::function<void(const QString&)> m_sink;
};

} // namespace emudesk
