/*
 * Finds and starts other programs, and keeps a sole program to one per installation folder. A
 * start turns the given name into an executable's path, runs it detached and reports its process,
 * which ProgramStarts keeps by caption so that it is found before it shows on the message bus. The
 * check for a second start takes the folder's claim first and then asks the bus; either sign of
 * another program ends the start, after a box that tells the user.
 */
#include "shared/launcher.h"
#include "shared/installfolder.h"
#include "shared/messagebus.h"
#include "shared/prompter.h"
#include "shared/textfile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

namespace korvan {

QString Launcher::programFolder()
{
    const QString env = qEnvironmentVariable("KORVAN_BIN_DIR");
    if (!env.isEmpty())
        return env;
    return QCoreApplication::applicationDirPath();
}

QString Launcher::resolveProgram(const QString& name, QString* refused)
{
    // Cleared first, so an empty result with refused still empty means "not found" and one with
    // text means "found but not allowed".
    if (refused)
        refused->clear();
    // The folder given is dropped for this first search: "c:\Program Files\KORVAN ICE\TOUCH
    // PAD\KP01\padtuner.exe" is looked up as "padtuner" among the suite's own programs, which
    // therefore win over a file at the given path.
    QString base = fileNamePart(name.trimmed());
    const QLatin1String exe(".exe");
    if (base.endsWith(exe, Qt::CaseInsensitive))
        base.chop(exe.size());
    if (!base.isEmpty()) {
        const QString folder = programFolder();
        const QString exact = folder + QLatin1Char('/') + base;
        QFileInfo fi(exact);
        if (fi.isFile() && fi.isExecutable())
            return exact;
        // The exact spelling is tried before lower case: "EmuDesk.exe" looks for "EmuDesk", then
        // "emudesk".
        const QString lower = folder + QLatin1Char('/') + base.toLower();
        QFileInfo fl(lower);
        if (fl.isFile() && fl.isExecutable())
            return lower;
    }
    // The whole name is used here, with its folder and any ".exe".
    const QString local = localPath(name);
    QFileInfo fi(local);
    if (!fi.isFile() || !fi.isExecutable())
        return QString();
    // Comes after the test for an executable file, so a refusal is told only for a program that is
    // really there.
    if (!isInsideInstallFolder(local)) {
        if (refused)
            *refused = local + QStringLiteral(": not started: only the suite's programs and the programs inside the "
                                              "installation folder ") + korvanHome() + QStringLiteral(" are started");
        return QString();
    }
    return local;
}

Launcher& Launcher::system()
{
    static ProcessLauncher launcher;
    return launcher;
}

bool ProcessLauncher::start(const QString& program, const QStringList& arguments, const QString& workingFolder,
    QString* error, ProcessId* started)
{
    // Reset before anything can fail, so a failed start never leaves an earlier process in the
    // caller's variable.
    if (started)
        *started = {};
    QString refused;
    const QString path = resolveProgram(program, &refused);
    if (path.isEmpty()) {
        if (error)
            *error = refused.isEmpty() ? program + QStringLiteral(": program not found") : refused;
        return false;
    }
    QProcess process;
    process.setProgram(path);
    process.setArguments(arguments);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(localPath(workingFolder));
    qint64 pid = 0;
    // Detached, the program outlives this QProcess object and this program itself.
    if (!process.startDetached(&pid)) {
        if (error)
            *error = path + QStringLiteral(": ") + process.errorString();
        return false;
    }
    if (started) {
        // One that ended already (killed at once) is still the one
        // started: its end is told like any other.
        *started = ProcessId::of(pid);
        if (started->isNull() && pid > 0)
            *started = ProcessId::ended(pid);
    }
    return true;
}

bool refuseSecondStart(Prompter& prompter, FolderLock& claim, const SoleProgram& program)
{
    const QString home = QFileInfo(korvanHome()).absoluteFilePath();
    const FolderLock::Claim taken = claim.take(home, program.lockName);
    if (taken == FolderLock::Claim::CannotTell) {
        // Neither lock can be had: another one may run unseen, so this one
        // does not start beside it blind.
        prompter.messageBox(Prompter::Critical, program.boxCaption,
            program.name
                + QStringLiteral(" cannot tell whether another one already runs on the installation folder\n %1\n "
                                 "(%2); this start ends.\n")
                      .arg(home, claim.why()),
            Prompter::Ok);
        return true;
    }
    const bool heldElsewhere = taken == FolderLock::Claim::HeldElsewhere;
    // Asked even when the claim was taken, because a program on the bus refuses this start without
    // holding the lock.
    const QList<qint64> running = MessageBus::owners(program.caption);
    if (running.isEmpty() && !heldElsewhere) {
        // Told once, as the program starts: its lock file is not there to
        // see, yet a second start is still refused by the user's own lock.
        if (!claim.fileProblem().isEmpty())
            prompter.messageBox(Prompter::Warning, program.boxCaption,
                QStringLiteral("%1 could not make its lock on the installation folder:\n %2.\n It holds the folder "
                               "by its lock in %3 instead: a second start on this folder is still refused while it "
                               "runs.\n")
                    .arg(program.name, claim.fileProblem(), privateLockFolder()),
                Prompter::Ok);
        return false;
    }
    QString state;
    // Stays 0 when only the lock tells of the other program; the box then leaves out the process
    // number.
    qint64 process = 0;
    if (!running.isEmpty()) {
        process = running.first();
        // raise() may wait a while for the other program to answer; its result only chooses the
        // wording, and the start ends either way.
        state = MessageBus::raise(program.caption) ? QStringLiteral("it is brought to the front")
                                                   : QStringLiteral("it does not answer, so it cannot come to the front");
    } else {
        // It holds the folder, but the bus does not show it (not yet, or
        // its bus folder cannot be used): it still is the one that runs.
        QString error;
        // Called again for the text alone: it gives the folder's path, or the reason in error when
        // the folder cannot be used.
        const QString folder = MessageBus::busFolder(&error);
        state = QStringLiteral("it is not on the programs' message bus (%1), so it cannot come to the front")
                    .arg(folder.isEmpty() ? error : folder);
    }
    prompter.messageBox(Prompter::Information, program.boxCaption,
        (process ? QStringLiteral("%1 (process %2)").arg(program.name).arg(process) : program.name)
            + QStringLiteral(" already runs on the installation folder\n %1\n %2; this second start ends.\n")
                  .arg(home, state),
        Prompter::Ok);
    return true;
}

bool ProgramStarts::start(const QString& caption, const QString& program, QString* error)
{
    ProcessId process;
    // A failed start returns before the table is touched, so the process recorded earlier for this
    // caption stays.
    if (!m_launcher.start(program, {}, QString(), error, &process))
        return false;
    // An unknown process must also clear the older entry, or running() could report the earlier
    // process as the one started last.
    if (process.isNull())
        m_started.remove(caption);
    else
        m_started.insert(caption, process);
    return true;
}

qint64 ProgramStarts::running(const QString& caption) const
{
    const ProcessId started = m_started.value(caption);
    // The process started here goes before the bus, so a slow or hung one still counts; the bus is
    // asked only once that one is gone or was never known.
    if (started.alive())
        return started.pid;
    const QList<qint64> owners = MessageBus::owners(caption);
    return owners.isEmpty() ? 0 : owners.first();
}

} // namespace korvan
