#pragma once
// What the programmer's two memory reads from the running ICE board share
// (the LCD and memory upload, the function test): the start checks of
// "Run Once" and "Run Continuously", the stop, and the read thread's loop
// of passes paced by the window's 10 ms timer, with its end steps (the
// list saved to the dump file and shown from it). What a pass asks for and
// what it does with the reply is the derived read's.
//
// The read thread never touches a widget: it writes the read's model under
// a lock and announces each change with a queued signal.
#include "rigdesk/transfer/boardlink.h"
#include "rigdesk/transfer/transferflags.h"
#include "rigdesk/transfer/windowends.h"

#include "link/transferend.h"

#include <QByteArray>
#include <QObject>
#include <QString>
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

namespace uploadtexts {
inline const QString switchToNormalOnce = QStringLiteral("please switch to normal mode,and repush the button again");
inline const QString switchToNormalContinuous =
    QStringLiteral("Please switch to normal mode,and repush the button again");
} // namespace uploadtexts

// What both read windows show.
struct PacedShown {
    QStringList list;    // the list box
    QStringList edit;    // the rich edit
    int progress = 0;    // -1 = maximum
    QString label;       // the address label ("0H" as a read starts), where the window has one
    QString front;       // object name of the control in front
    QString page;        // the page "Run Once" made active
};

class PacedUpload : public QObject {
    Q_OBJECT
public:
    static constexpr int kProgressMax = 100;

    ~PacedUpload() override;

    // Hooks: the menu lock (UI thread).
    std::function<void()> locktransfermenus;
    std::function<void()> unlocktransfermenus;
    // The programmer's error window (`showiceerror`): why a read ended
    // early. Called on the user-interface thread.
    std::function<void(const QString&)> showiceerror;
    // The error window emptied as a read starts: an earlier read's error
    // does not stand beside a good one.
    std::function<void()> clearerrors;
    // Where the end steps dump the list.
    QString dumpfile;

    // Busy: a read of this window runs; PortInUse: another command holds
    // the board's port (told in a box); NothingToRead: the chosen read has
    // no bytes for the selected chip (told in a box, nothing sent).
    enum class [[nodiscard]] Start { Started, Busy, PortInUse, LinkFailed, WrongMode, NothingToRead };
    // "Run Once", "Run Continuously" and the stop command.
    Start subbeginClick();
    Start subcontinuouslyClick();
    void subendClick();
    // The close question's Yes: both stop flags to 1.
    void stopreads();
    // Another chip was selected (no read runs then): the window shows
    // nothing of the last chip's read, its bar at 0 and its label "0H".
    void forget();
    // A read runs: its thread, or its end that still has to reach the
    // window (the menus given back, the window told).
    [[nodiscard]] bool running() const;
    // No read runs (nothing waits for it, and the window has its end).
    [[nodiscard]] bool idle() const { return !running(); }
    // A read may start now: none of this window runs and the board's port
    // is free (the window's run commands are shut otherwise).
    [[nodiscard]] bool canstart() const;
    [[nodiscard]] bool timergo() const { return m_timergo.load(); }
    // The frames the read threads have sent.
    int passes() const { return m_passes.load(); }

    // What a read's window names, and where its ticks and dump go.
    struct Setup {
        QString page;       // made active by "Run Once"
        QString listname;   // the list box, in front while a pass lists
        QString editname;   // the rich edit, in front after the end steps
        // The dump file is a Windows-form path to map.
        bool mapdumpfile = false;
        // The window's read as its messages name it ("Run Once" or "Run
        // Continuously" follows).
        QString command;
    };

signals:
    void changed();

protected:
    // runstop / continuousstop: the stop bytes of the single and the
    // continuous read.
    PacedUpload(BoardLink& link, TransferFlags& flags, std::atomic<quint8>& runstop,
        std::atomic<quint8>& continuousstop, korvan::Prompter& prompter, const Setup& setup, QObject* parent);

    // One read's work on its passes, made by the derived read when the
    // thread starts; it lives as long as the read.
    class Passes {
    public:
        virtual ~Passes() = default;
        virtual QByteArray frame() const = 0;
        // The bytes a pass's reply must hold to be whole.
        virtual int expected() const = 0;
        // The list refresh point of a pass.
        virtual void listingstarts() {}
        // The reply of a pass (what arrived; empty when the line was lost).
        virtual void take(const QByteArray& reply, bool listing) = 0;
        // After the end steps have shown the dump.
        virtual void ended() {}
    };
    virtual std::unique_ptr<Passes> beginread() = 0;
    // Why the read as chosen now reads nothing of the selected chip (empty:
    // it reads); asked before anything is sent.
    virtual QString nothingtoread(const QString& command) const = 0;
    // Right before the menus are locked at a start (UI thread).
    virtual void starting() {}
    // With the unlock after a read's end steps (UI thread).
    virtual void endedOnUi() {}
    // The model; called with the lock held.
    virtual PacedShown& pacedshown() = 0;

    void editshown(const std::function<void(PacedShown&)>& f);
    void post();
    // Every read ends and is waited for; derived destructors call it first,
    // since a running read calls into them.
    void endthreads();

    BoardLink& m_link;
    TransferFlags& m_flags;
    std::atomic<quint8>& m_runstop;
    std::atomic<quint8>& m_contstop;
    korvan::Prompter& m_prompter;
    std::atomic<bool> m_timergo{false};
    std::atomic<quint32> m_listpace{0};
    std::atomic<quint32> m_passpace{0};
    std::atomic<int> m_displayspeed{0};
    mutable std::mutex m_mutex;

private:
    friend class PacedUploadThread;
    Start start(bool continuous);
    void read(const std::atomic<bool>& terminated);
    // The end of a read, through the one end of every transfer: its bar
    // full only after a whole "Run Once", one message, the port closed, the
    // menus unlocked, the list dumped and shown.
    void endsteps(Passes& passes, const korvan::link::TransferOutcome& outcome, bool continuous);
    // The read as its messages name it.
    QString commandname(bool continuous) const;
    // Why a read ended early, to the error window (any thread).
    void report(const QString& text);

    Setup m_setup;
    // The port's turn of the read that runs: taken by its start, given
    // back by its end steps.
    korvan::link::LineHold m_turn;
    std::atomic<int> m_passes{0};
    std::atomic<bool> m_closing{false};
    WindowEnds m_ends;
    std::vector<std::unique_ptr<QThread>> m_threads;
};

} // namespace rigdesk
