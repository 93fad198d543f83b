#pragma once
// Starting the suite's other programs: a program path and an argument list,
// never a shell command line.
#include "shared/process.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace korvan {

class Launcher {
public:
    virtual ~Launcher() = default;
    // Starts program detached; started (when given) gets its process, a
    // null one when the launcher cannot tell. False with a message when it
    // cannot start.
    [[nodiscard]] virtual bool start(const QString& program, const QStringList& arguments, const QString& workingFolder,
        QString* error, ProcessId* started) = 0;

    // Where the suite's own programs are: KORVAN_BIN_DIR, else the folder of
    // the running program.
    static QString programFolder();
    // A program named as the Windows programs named it ("emudesk.exe",
    // "c:\Program Files\KORVAN ICE\TOUCH PAD\KP01\padtuner.exe", "onesheetkf02"):
    // the suite's built program of that name when there is one, otherwise
    // the local path of the name given when it is a program inside the
    // installation folder. Names come from tree files, so a program
    // elsewhere is never started: empty, and refused (when given) says so,
    // naming its local path. Empty, with refused empty, when neither exists.
    [[nodiscard]] static QString resolveProgram(const QString& name, QString* refused = nullptr);

    // The launcher the programs use.
    static Launcher& system();
};

class FolderLock;
class Prompter;

// A program of which one runs per installation folder (the programmer, the
// IDE), however it is started.
struct SoleProgram {
    QString caption;     // the name its window registers on the message bus
    QString name;        // as a box names it ("The programmer")
    QString boxCaption;  // the caption of the box that tells of a second start
    QString lockName;    // its lock file in the folder (FolderLock)
};

// Before such a program starts: when another one already runs on this
// installation folder, it is asked to come to the front, the user is told
// which one it is (and when it does not answer, or cannot be reached), and
// true comes back (the start ends there). The folder's claim is taken into
// claim, which the program holds while it runs: one that the message bus
// cannot show (its folder unusable, its socket not made) still keeps a
// second one from starting. Where the lock file cannot be made (a read-only
// installation folder) or is no lock file of this user, the start is told so
// once in a box and goes on, held by the user's private lock (FolderLock);
// where neither can be had, the start is refused with a box that says why,
// rather than run blind beside another.
[[nodiscard]] bool refuseSecondStart(Prompter& prompter, FolderLock& claim, const SoleProgram& program);

class ProcessLauncher : public Launcher {
public:
    [[nodiscard]] bool start(const QString& program, const QStringList& arguments, const QString& workingFolder,
        QString* error, ProcessId* started) override;
};

// The programs one program starts and then finds on the message bus by the
// caption each registers there. A program counts as running while its
// process lives: the one started here from its start on, whether or not it
// has registered yet (a slow start) or answers (stopped or hung), and one on
// the bus that another program started. So a second command never starts a
// second copy while the first runs, however long it takes to show.
class ProgramStarts {
public:
    explicit ProgramStarts(Launcher& launcher) : m_launcher(launcher) {}

    // Starts program (no arguments) as the program of caption.
    [[nodiscard]] bool start(const QString& caption, const QString& program, QString* error);
    // The process id of the running program of caption; 0 when none runs.
    qint64 running(const QString& caption) const;
    // The process started last as the program of caption (null when none
    // was, or the launcher could not tell), whether or not it still runs.
    ProcessId started(const QString& caption) const { return m_started.value(caption); }

private:
    Launcher& m_launcher;
    QHash<QString, ProcessId> m_started;
};

} // namespace korvan
