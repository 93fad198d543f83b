// Goes through the file layer only: the check passes it.
#include "shared/textfile.h"

#include <QBuffer>
#include <QFile>

bool plantedClean(const QString& path, const QStringList& lines, QString* error)
{
    QFile file;   // nameless: the file layer opens it
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return false;
    return korvan::openRegularFile(file, path, error) && korvan::writeTextLines(path, lines, error);
}
