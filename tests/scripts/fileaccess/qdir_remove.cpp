// QDir::remove.
#include <QDir>

bool plantedDirRemove(const QDir& dir, const QString& name)
{
    // QDir::remove is not const, so a copy of dir makes the call.
    return QDir(dir).remove(name);
}
