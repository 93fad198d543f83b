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
    [[nodiscard]] virtual bool programEditorHasFocus() const = 0;
    // The HEX download window's `hexdownloadwrite` has the keyboard focus.
    [[nodiscard]] virtual bool hexEditorHasFocus() const = 0;
    // The program window's "H" button `hexcodeincbutton` is shown.
    [[nodiscard]] virtual bool hexButtonVisible() const = 0;
    // Replaces the editor's text with the file's (unsaved edits are lost), as
    // StartupView::setProgramText.
    virtual void setProgramText(const EditorSource& source) = 0;
    // Runs the Save that was pressed while the watch asked about the
    // program file's change, after the user kept the editor's text (the
    // same Save as the menu item's).
    virtual void runWaitingSave() = 0;
    // Closes the main window (its close query runs).
    virtual void closeMainWindow() = 0;
    // A close query is under way (its question may be open): the close of a
    // deselection waits for it.
    [[nodiscard]] virtual bool closeQueryRunning() const = 0;
};

// Texts of the timer.
namespace timertext {
inline const QString kUpdateCaption = QStringLiteral("update file ");
// The file watch's question: the path, the question, and what each answer
// does. The program file's Yes reads it into the program editor again (what
// was typed and not saved is lost); the HEX file's reads the C project
// again and clears its breakpoints.
QString programFileChanged(const QString& path);
QString hexFileChanged(const QString& path);
// The IDE closes because the programmer selected another chip: the copy
// of the selection it watches, the chip it was started for, and the chip
// selected now (empty: none).
inline const QString kDeselectedCaption = QStringLiteral("chip deselected");
QString deselected(const QString& copyPath, const QString& startedFor, const QString& selected);
} // namespace timertext

// The watched chip of a copy of the selection tree: the first node's first
// child, its next sibling group times, that node's first child, its next
// sibling chip times. nullptr when the walk runs off the tree or an index is
// negative (no chip was selected at start-up).
const korvan::TreeNode* watchedChip(const korvan::Tree& tree, int group, int chip);
// The watched chip reads "false" as its selection flag (the value of its
// first key). A chip that cannot be found, or whose flag reads anything
// else, is still taken as selected: a copy that does not parse is no change.
[[nodiscard]] bool watchedChipDeselected(const korvan::Tree& tree, int group, int chip);

// A state file another program writes, which the IDE polls, and the IDE's
// private copy of it: the file is read (and judged, and then copied) again
// only when it changed since the last poll (korvan::fileChangeMark), or when
// a copy that was made is gone. An idle IDE so writes nothing (each copy is
// a whole-file save with its sync) and parses nothing again, and a file that
// is missing or bad is told at one poll only.
class PolledCopy {
public:
    // Whether the file, as mark says it stands, is to be read now.
    [[nodiscard]] bool due(const QString& mark, const QString& copy) const;
    // The file as it stood at mark was read; copied says whether the copy
    // was made of it.
    void polled(const QString& mark, bool copied)
    {
        m_polled = true;
        m_mark = mark;
        m_copied = copied;
    }

private:
    bool m_polled = false;
    QString m_mark;
    bool m_copied = false;
};

// Reads "systemstatus.dat" into fresh (bytes, when given, gets what was
// read) and judges it (korvan::StatusFile::load): true only for a file read
// whole that is a status tree with a port number as key 3. Anything else
// (missing, no regular file, unreadable, larger than a tree file, no status
// tree, key 3 no number) is told in a box naming the file and what is wrong
// with it, once for the file as it stands (state.statusfiletold): the
// start-up, the timer, the COM test and the close tell it once between
// them. Only a tree this gave true for is taken, or written back.
[[nodiscard]] bool loadStatusFile(EmudeskState& state, korvan::Prompter& prompter, korvan::StatusFile& fresh, QByteArray* bytes = nullptr);

class SystemTimer {
public:
    static constexpr int kIntervalMs = 100;
    // The most ticks one call of runDueTicks() catches up; time beyond that
    // (the UI thread was held, a question stayed open) is skipped.
    static constexpr int kMaxCatchUp = 50;

    SystemTimer(EmudeskState& state, korvan::Prompter& prompter, korvan::Clock& clock, SystemTimerView& view);

    // `systemtimer.Enabled`. Switching it on starts a fresh 100 ms period.
    [[nodiscard]] bool enabled() const { return m_enabled; }
    void setEnabled(bool on);

    // `systemtimerTimer`: runs every tick due by the clock since the last one.
    // Returns the number of ticks run. A call made while a tick is running
    // (from a question's message loop) runs nothing.
    int runDueTicks();
    // One tick, whatever the clock says (nothing while disabled or while a
    // tick is running).
    void tick();

    // The steps, also on their own.
    // Reads "icselectend.dat" when it changed (PolledCopy), and when it
    // holds the watched chip's place takes it into updateselecttree and
    // copies it to "icselectcheck.dat". A file that is missing, cannot be
    // read as a tree or does not hold the watched chip is told once, naming
    // it, and the tree as last taken stays. Returns whether the watched chip
    // now reads "false".
    [[nodiscard]] bool pollicselectend();
    // Reads "systemstatus.dat" on the same terms (loadStatusFile); one whose
    // key 3 is a port number is taken into statustree and copied to
    // "systemstatus2.dat", and the COM port is taken from key 3.
    void pollstatus();

private:
    // The private copy of a state file, made of the bytes that were judged;
    // false, told, when it cannot be written (PolledCopy tries it again
    // only when the file changes).
    [[nodiscard]] bool savecopy(const QString& to, const QByteArray& bytes);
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
    PolledCopy m_selectionCopy;  // "icselectend.dat" to "icselectcheck.dat"
    PolledCopy m_statusCopy;     // "systemstatus.dat" to "systemstatus2.dat"
    ToldFile m_selectionTold;    // what is wrong with "icselectend.dat"
};

} // namespace emudesk
