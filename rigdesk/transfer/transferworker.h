#pragma once
// What every transfer thread of the programmer shares: one thread object
// per request (never reused), the stop byte it polls, the erase-settle-
// handshake step, the record loop with its bar and address label, the
// board version read, what the transfer met on its way, and its end, which
// goes through the one end of every board transfer (link/transferend.h):
// the bar full only when the transfer went through whole, nothing of a
// queued chain or one-key sequence after any other end, one message, the
// port closed, menus unlocked on the user-interface thread, stop byte back
// to 1.
//
// A thread never touches a widget: what it shows goes out as queued
// signals to the download window's controller on the user-interface thread.
#include "rigdesk/state/rigdeskstate.h"
#include "rigdesk/transfer/boardlink.h"
#include "rigdesk/transfer/dumplines.h"
#include "rigdesk/transfer/readbackplans.h"
#include "rigdesk/transfer/transferflags.h"
#include "rigdesk/transfer/transferplans.h"
#include "rigdesk/transfer/versionrecord.h"

#include "link/transferend.h"
#include "link/waitbound.h"

#include <QThread>

#include <QHash>

#include <atomic>
#include <functional>

namespace rigdesk {

struct WorkerContext {
    BoardLink& link;
    TransferFlags& flags;
    std::atomic<quint8>& stopflag;  // the class's byte of threadstopflags
};

class TransferWorker : public QThread {
    Q_OBJECT
public:
    // A bar value that stands for the bar's maximum.
    static constexpr int kMaximum = korvan::link::kFullBar;

    TransferWorker(TransferThread kind, const WorkerContext& context, QObject* parent = nullptr);
    ~TransferWorker() override;

    TransferThread kind() const { return m_kind; }
    // The port's turn its starter took; the end closes the port through it
    // and gives it back. Set before the thread starts.
    void setturn(korvan::link::LineHold turn) { m_turn = std::move(turn); }

signals:
    void progressChanged(const QString& bar, int value);
    void labelChanged(const QString& label, const QString& text);
    // A message box with an OK button; the thread does not wait for it.
    void messageRaised(const QString& caption, const QString& text);
    // The version window's "ICE Version" page is made ready for a read.
    void versionReadStarted();
    // The dump line of the board version record that was read; whole: all
    // 16 bytes came.
    void versionLineRead(const QString& line, bool whole);
    // The end steps ran on the thread (the port is closed); the menus are
    // unlocked on the user-interface thread.
    void endStepsRun(int kind);

    // The lines of a list box or rich edit: emptied, lines added at the
    // end, lines from `first` on replaced.
    void linesCleared(const QString& control);
    void linesAppended(const QString& control, const QStringList& lines);
    void linesReplaced(const QString& control, int first, const QStringList& lines);
    // A text area of a side comes in front of the others.
    void layerFront(const QString& control);
    // A read-back's working list goes through a dump file (the installation
    // folder's "downloadtemp.dat", or with firstPass the one of the current
    // folder) into the side's text view, which then comes in front.
    void dumpToView(const QString& list, const QString& view, bool firstPass);

protected:
    void run() final;
    // The transfer. When it returns the end steps run.
    virtual void execute() = 0;
    // End steps after the stop byte is set back to 1.
    virtual void afterStopByte() {}

    // The stop byte is set (or the program closes, or the port is gone).
    [[nodiscard]] bool stopped() const;
    // The same test where the transfer gives up its work when it is true:
    // it records why (a Stop, the program closing or the lost port).
    [[nodiscard]] bool halted();
    // What the transfer met so far; its end follows from it.
    korvan::link::TransferOutcome& outcome() { return m_outcome; }
    BoardLink& link() { return m_context.link; }
    TransferFlags& flags() { return m_context.flags; }

    // The bar and label of the page; the end steps set the bar to its
    // maximum when the last record loop sent. After a stop, a lost port or
    // an abandoned thread no bar moves again: it stays where it stopped.
    void setPageBar(const QString& bar, const QString& label);
    // The page's bar at its start for a transfer that sends total record
    // frames through all its phases; each record the board takes moves it
    // on (korvan::link::transferBar).
    void startBar(int total);
    void showProgress(int value);
    void setBar(const QString& bar, int value);
    [[nodiscard]] bool endedearly() const;
    void setLastLoopSent(int sent) { m_lastLoopSent = sent; }

    // An erase packet (first five groups with select, the sixth with
    // lastSelect, 0000, 30), the settle wait and the handshake. With arm
    // the thread sets the settle flag first (every erase but a run's
    // first, whose flag the starter set). Nothing goes out after a stop;
    // false then.
    [[nodiscard]] bool erase(quint8 select, quint8 lastSelect, bool arm, const std::function<void()>& perPoll = {});
    // The packet written and the settle delay waited out; false when the
    // port was lost or a stop came.
    [[nodiscard]] bool sendandsettle(const QByteArray& packet);
    // The settle delay after a flash command: the download window's timer
    // ends it, or the set delay counted on the link's own clock, whichever
    // comes first (a timer held up never holds the transfer).
    void settlewait(bool stoppable = true);
    // The handshake after a written frame, within the bound of what was
    // written; true when the board answered. A board that let the bound
    // pass ends the transfer as timed out (abandoned()).
    [[nodiscard]] bool handshake(const korvan::link::WaitBound& bound, const std::function<void()>& perPoll = {});
    // One record loop: every frame with its handshake, the label and the
    // bar (the records taken of those startBar was given). Returns the
    // frames sent.
    int sendrecords(const QList<RecordFrame>& frames);

    // One read frame and its reply: the board's bytes (fewer than asked
    // when the reply was short), or why there are none.
    struct BlockRead {
        enum [[nodiscard]] Status { Read, Stopped, Oversized, Lost } status = Stopped;
        QByteArray bytes;
    };
    // writeForm: the handshake that drops DTR on every poll (the merge
    // passes), else the read form. An oversized reply is reported and the
    // thread abandoned.
    [[nodiscard]] BlockRead readblock(const QByteArray& frame, bool writeForm = false);

    // One pass of a read-back (the pass's blocks into dump lines). False
    // when the thread was stopped or must end.
    [[nodiscard]] bool runreadpass(const ReadPass& pass);
    // The lines this thread has put into a control.
    QStringList& heldlines(const QString& control) { return m_held[control]; }

    enum class VersionRead { Read, Short, Oversized, Silent, Stopped };
    struct [[nodiscard]] VersionReadResult {
        VersionRead status = VersionRead::Stopped;
        QString line;
        int count = 0;
    };
    // Reads the board version record and shows it on the version window.
    [[nodiscard]] VersionReadResult readversion();
    // The check of the body downloads: the record read, the hardware and
    // circuit comparisons (with compare) and the rewrite of the record
    // when the software version differs. False when the thread must end
    // (the board sent more than a reply can hold).
    [[nodiscard]] bool bodyversioncheck(VersionCheckClass cls, const VersionKeys& keys, bool compare);
    // The same frame for any class: `check` makes the messages and the
    // record to write back from the line read.
    enum class [[nodiscard]] VersionOutcome { Checked, Rewritten, Abandon };
    [[nodiscard]] VersionOutcome checkversion(VersionCheckClass cls, const std::function<BodyVersionCheck(const QString&)>& check);
    // Writes a version record line (EA6 erase, one 0x86 record); false
    // when nothing was written.
    [[nodiscard]] bool writeversionrecord(const QString& line);

    // A write found the port gone: the end steps report it.
    void portLost();
    // The thread must end now (the end steps still run); why is in the outcome.
    void abandon() { m_abandoned = true; }
    [[nodiscard]] bool abandoned() const { return m_abandoned; }

private:
    TransferThread m_kind;
    WorkerContext m_context;
    korvan::link::LineHold m_turn;
    QString m_bar;
    QString m_label;
    int m_barDone = 0;
    int m_barTotal = 0;
    int m_lastLoopSent = 0;
    std::atomic<bool> m_lost{false};
    bool m_abandoned = false;
    QString m_lastRecord;     // the label of the last record the board took
    korvan::link::TransferOutcome m_outcome;
    QHash<QString, QStringList> m_held;
};

} // namespace rigdesk
