// QDir::mkpath.
#include <QDir>

bool plantedMkpath(const QString& path)
{
    // Creates missing parents too; a directory already there also gives true.
    return QDir().mkpath(path);
}
