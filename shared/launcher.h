#pragma once
// Starting the suite's other programs: a program path and an argument list,
// never a shell command line.
#include <QString>
#include <QStringList>

namespace korvan {

class Launcher {
public:
    virtual ~Launcher() = default;
    // Starts program detached. False with a message when it cannot start.
    virtual bool start(const QString& program, const QStringList& arguments, const QString& workingFolder,
        QString* error) = 0;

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
    static QString resolveProgram(const QString& name, QString* refused = nullptr);

    // The launcher the programs use.
    static Launcher& system();
};

class ProcessLauncher : public Launcher {
public:
    bool start(const QString& program, const QStringList& arguments, const QString& workingFolder,
        QString* error) override;
};

} // namespace korvan
