#pragma once
// The main window's 100 ms system timer, `systemtimer`: how emudesk learns
// what happens outside it.
//   - once a second: the copy of the selection tree that rigdesk writes after
//     every chip selection; emudesk closes when the chip it was started for
//     (found by its place) is no longer selected;
//   - every two seconds: the status file's copy, which gives the COM port;
//   - twice a second, while the user is in the editor: whether the program
//     file (or, in the C-language mode, the hex file) changed on disk;
//   - the download step of "Assembler & Download";
//   - the user watch's continuous refresh.
//
// Ticks are counted on a korvan::Clock: the window's timer asks for the ticks
// that are due (one per 100 ms of clock time), so a test with a ManualClock
// moves the timer by moving the clock. Everything runs on the UI thread.
#include "emudesk/state/emudeskstate.h"

#include <QString>

namespace korvan {
class Clock;
class Prompter;
} // namespace korvan

namespace emudesk {

// What the timer asks of the windows.
class SystemTimerView {
public:
    virtual ~SystemTimerView() = default;
    // The program window's editor `programedit` has the keyboard focus.
    virtual bool programEditorHasFocus() const = 0;
    // The HEX download window's `hexdownloadwrite` has the keyboard focus.
    virtual bool hexEditorHasFocus() const = 0;
    // The program window's "H" button `hexcodeincbutton` is shown.
    virtual bool hexButtonVisible() const = 0;
    // Replaces the editor's text with the file's (unsaved edits are lost), as
    // StartupView::setProgramText.
    virtual void setProgramText(const EditorSource& source) = 0;
    // Closes the main window (its close query runs).
    virtual void closeMainWindow() = 0;
    // A close query is under way (its question may be open): the close of a
    // deselection waits for it.
    virtual bool closeQueryRunning() const = 0;
};

// Texts of the timer.
namespace timertext {
inline const QString kUpdateCaption = QStringLiteral("update file ");
// path followed directly by the question.
QString fileChanged(const QString& path);
} // namespace timertext

// The watched chip of a copy of the selection tree: the first node's first
// child, its next sibling group times, that node's first child, its next
// sibling chip times. nullptr when the walk runs off the tree or an index is
// negative (no chip was selected at start-up).
const korvan::TreeNode* watchedChip(const korvan::Tree& tree, int group, int chip);
// The watched chip reads "false" as its selection flag (the value of its
// first key). A chip that cannot be found, or whose flag reads anything
// else, is still taken as selected: a copy that does not parse is no change.
bool watchedChipDeselected(const korvan::Tree& tree, int group, int chip);

// A private copy of a file that another program writes, which the IDE polls:
// the copy is made again only when the file's stamp, size, mode or identity
// moved since the last copy (another file took its name, its rights were
// changed), or when the copy is gone. An idle IDE so writes nothing (each
// copy is a whole-file save with its sync) and parses nothing again.
class WatchedCopy {
public:
    // Whether the copy is due now: the file changed since the last copy that
    // settled, or the copy is gone (unless the file was told to be bad), or
    // the last one did not settle.
    bool due(const QString& from, const QString& to);
    // The copy made now is done with (read, or told about): the next one is
    // due only on a change. False: it is due again at the next poll.
    void settle(bool done) { m_settled = done; m_told = false; }
    // The file itself cannot be copied (no regular file, unreadable) and
    // was told: nothing more until it changes, copy or no copy.
    void told() { m_settled = true; m_told = true; }

private:
    QString m_seen;          // the file's stamp, size, mode and identity at the last copy
    bool m_settled = false;
    bool m_told = false;
};

class SystemTimer {
public:
    static constexpr int kIntervalMs = 100;
    // The most ticks one call of runDueTicks() catches up; time beyond that
    // (the UI thread was held, a question stayed open) is skipped.
    static constexpr int kMaxCatchUp = 50;

    SystemTimer(EmudeskState& state, korvan::Prompter& prompter, korvan::Clock& clock, SystemTimerView& view);

    // `systemtimer.Enabled`. Switching it on starts a fresh 100 ms period.
    bool enabled() const { return m_enabled; }
    void setEnabled(bool on);

    // `systemtimerTimer`: runs every tick due by the clock since the last one.
    // Returns the number of ticks run. A call made while a tick is running
    // (from a question's message loop) runs nothing.
    int runDueTicks();
    // One tick, whatever the clock says (nothing while disabled or while a
    // tick is running).
    void tick();

    // The steps, also on their own.
    // Copies "icselectend.dat" to "icselectcheck.dat" and loads it into
    // updateselecttree, when the file's stamp or size changed since the last
    // copy (or the copy is gone). Returns whether the watched chip now reads
    // "false".
    bool pollicselectend();
    // Copies "systemstatus.dat" to "systemstatus2.dat" and loads it into
    // statustree, on the same terms; takes the COM port from key 3.
    void pollstatus();

private:
    // Copies a watched file to its private copy. A file that is there but
    // cannot be read (a named pipe, a folder, no read right) is told once,
    // naming it and what it is, and false is returned; a missing file is
    // passed over in silence (the last copy stays).
    bool copywatched(const QString& from, const QString& to, WatchedCopy& copy);
    void changeCheck();
    void askProgramReload();
    void askHexReload();
    void assemblerAndDownloadStep();
    void userWatchStep();

    EmudeskState& m_state;
    korvan::Prompter& m_prompter;
    korvan::Clock& m_clock;
    SystemTimerView& m_view;
    bool m_enabled = true;
    bool m_inTick = false;
    qint64 m_lastTickMs = 0;
    QString m_newprogramstamp;
    QString m_newhexstamp;
    WatchedCopy m_selectionCopy;  // "icselectend.dat" to "icselectcheck.dat"
    WatchedCopy m_statusCopy;     // "systemstatus.dat" to "systemstatus2.dat"
};

} // namespace emudesk
