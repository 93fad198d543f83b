#pragma once
// Presses every command of a program as a new user would: each enabled,
// visible menu item (context menus included), tool button and push button
// of each of its windows once, in window order, the Close items and then
// the Exit items last. Questions are answered Cancel (or No), file dialogs
// are cancelled and printer choices print into PDF files, so nothing waits
// for a person. After each press the sweep lets the program's worker
// threads end, then moves the program's manual clock on and fires its
// timers by hand (nothing waits for a timer's real time), and checks that
// the program still runs and still answers events; a press that does not
// come back within a bound is reported by name and ends the test program.
// Every text edit also gets Ctrl+V with a clipboard that holds no data.
// Before the first press and after each one, the doors of the program's
// commands are checked (support/doorcheck.h): every menu item, tool button,
// pop-up item, bound button and key of one command has one state.
// Every place a press can write is looked at before each press and after
// it (support/sweepwrites.h: the installation copy, each chip's project
// folder wherever it lies, HOME, which the fixture makes private with a
// PrivateHome, TMPDIR and XDG_RUNTIME_DIR, whose every write the kernel
// tells, and the bus folder, which holds a live socket of another program
// meanwhile): a press that changed, made or removed a file the list of
// sweepwrites.cpp does not give to it, or left a file it may write that its
// reader no longer takes, fails, naming the press and the file. So does a
// press whose command did not run (a door its use did not open: a double
// click is pressed as the hand gives it, press, release, press, release). Showing a window writes nothing: what a window's show wrote fails as
// "showing <window>". With KORVAN_SWEEP_TRACE set, each press (and each
// command left out as not reachable) is listed on stderr with what it
// asked.
#include "support/scriptedprompter.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace korvan::test {

// Cancel to every question (No where there is no Cancel, else the only
// button), every file, folder, font, colour and text choice cancelled; a
// printer choice prints into a new PDF file of the folder. After leave()
// it answers the way out at the end: No to whether to save (a question
// with Yes, No and Cancel, or one that says "saved or not"), OK or Yes to
// everything else.
class SweepPrompter : public ScriptedPrompter {
public:
    explicit SweepPrompter(const QString& pdfFolder) : m_pdfFolder(pdfFolder) {}
    Button messageBox(Icon icon, const QString& caption, const QString& text, Buttons buttons) override;
    Button messageDialog(Icon icon, const QString& text, Buttons buttons) override;
    bool choosePrinter(QPrinter& printer) override;
    void leave() { m_cancelling = false; }
    // Back to Cancel after the answers of leave().
    void stay() { m_cancelling = true; }
    int printed() const { return m_printed; }

private:
    void chooseAnswer(const QString& text, Buttons buttons);
    QString m_pdfFolder;
    bool m_cancelling = true;
    int m_printed = 0;
};

// What the sweep needs of a program.
struct SweptProgram {
    QString name;
    // The installation folder it works in (a copy): its selection tree
    // names the chips' project folders, and no press may change a file there
    // or in them that it was not a save or a transfer of.
    QString installFolder;
    // Its windows, the main window first; asked again before each press,
    // as commands may make windows.
    std::function<QList<QWidget*>()> windows;
    // Objects whose timers (QTimer children) run the program's time; the
    // windows are searched anyway.
    QList<QObject*> timerOwners;
    // Moves the program's manual clock on by ms (may be empty).
    std::function<void(int ms)> advanceClock;
    // True when no worker of the program runs (may be empty).
    std::function<bool()> idle;
    // True while the program waits for its clock (an assembly that polls
    // for its end, a delay): the sweep moves the clock on (may be empty).
    std::function<bool()> waiting;
    // True while the program has not ended.
    std::function<bool()> running;
    // True while a run goes on until the user stops it (Go, a continuous
    // read); the sweep then stops it at once with stopRun, as a user does,
    // before the run's updates pile up (on the manual clock a paced loop
    // runs unpaced); stopRun is true when it could give the stop (a Stop
    // that is not enabled yet is tried again). Both may be empty.
    std::function<bool()> endless;
    std::function<bool()> stopRun;
    // Ends a worker still busy after the bound (a board that never
    // answers): the program's own stop. May be empty.
    std::function<void()> stopWorkers;
    // Commands pressed before all others, in this order (what makes the
    // rest reachable: an assembly, a download, a reset), and commands
    // pressed after the others but before Close and Exit (what throws
    // the program text away), by object name.
    QStringList first;
    QStringList late;
    // Windows (by object name) that the close pass may leave closed: ones
    // the program shows only on an event the sweep does not bring about.
    // Each entry says why where it is set.
    QStringList mayStayClosed;
};

struct SweepResult {
    int pressed = 0;           // presses made
    QStringList commands;      // "window/item" of each, in order
    QStringList failures;      // what went wrong, one line each
    QStringList modalWindows;  // windows that opened modally and were closed
};

// Presses every command (the exits last, answered Cancel). The program
// must be running when it is called.
SweepResult sweepCommands(SweptProgram& program, SweepPrompter& prompter);

// The way out after the sweep: the exits again with the answers accepted,
// then the main window's close. The program must have ended afterwards;
// the failures say why not.
QStringList exitProgram(SweptProgram& program, SweepPrompter& prompter);

// Both in turn: every command, then the way out; the failures of both, and
// a line of what was done (presses, questions, printouts, modal windows) in
// the test's log.
SweepResult sweepAndLeave(SweptProgram& program, SweepPrompter& prompter);

// Closes every window of the program but its main window by its own close,
// as a user closes what he opened: each is shown (as the sweep shows a
// window before it presses in it), then closed as the window manager's
// close box or Alt+F4 closes it, or, inside an MDI area, by its
// sub-window's close; a question on the way is answered as when leaving
// (Yes, not saving). Then the deletions the closes left for the event loop
// are delivered as it delivers them. The program keeps its windows: the
// failures name each window its close deleted, and a program that ended.
QStringList closeEveryWindow(SweptProgram& program, SweepPrompter& prompter);

// The close pass: the first commands (what fills the windows: an assembly,
// a download, a sheet opened), then every window closed by its own close,
// then every command pressed as sweepCommands presses them (the first
// commands again, which bring back the windows they use, the run keys and
// their read-backs into closed windows, the commands that show a window),
// then the way out. The sweep does not show a window itself that was open
// when it was closed: its commands wait until a command of the program
// shows it again (they are pressed then, before Close and Exit), and each
// such window that no command brought back is a failure (unless named in
// mayStayClosed).
SweepResult closeSweepAndLeave(SweptProgram& program, SweepPrompter& prompter);

// A pass over a running program: sweepAndLeave or closeSweepAndLeave.
using SweepPass = SweepResult (*)(SweptProgram& program, SweepPrompter& prompter);

// Lets the program work: posted events, timers, workers, clock; false when
// it is still busy after the bound.
bool settleProgram(SweptProgram& program, int rounds);

// The windows of a program that makes them once: those of the list that
// still exist.
std::function<QList<QWidget*>()> fixedWindows(const QList<QWidget*>& windows);

} // namespace korvan::test
