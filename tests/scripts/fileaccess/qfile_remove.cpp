// QFile::remove on a path.
#include <QFile>

bool plantedRemove(const QString& path)
{
    return QFile::remove(path);
}
