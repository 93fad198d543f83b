// QFile::setPermissions: follows a link.
#include <QFile>

bool plantedPermissions(const QString& from, const QString& to)
{
    return QFile::setPermissions(to, QFile::permissions(from));
}
