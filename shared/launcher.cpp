#include "shared/launcher.h"
#include "shared/installfolder.h"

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
    if (refused)
        refused->clear();
    QString base = fileNamePart(name.trimmed());
    if (base.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        base.chop(4);
    if (!base.isEmpty()) {
        const QString folder = programFolder();
        const QString exact = folder + QLatin1Char('/') + base;
        QFileInfo fi(exact);
        if (fi.isFile() && fi.isExecutable())
            return exact;
        const QString lower = folder + QLatin1Char('/') + base.toLower();
        QFileInfo fl(lower);
        if (fl.isFile() && fl.isExecutable())
            return lower;
    }
    const QString local = localPath(name);
    QFileInfo fi(local);
    if (!fi.isFile() || !fi.isExecutable())
        return QString();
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
    QString* error)
{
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
    if (!process.startDetached(&pid)) {
        if (error)
            *error = path + QStringLiteral(": ") + process.errorString();
        return false;
    }
    return true;
}

} // namespace korvan
