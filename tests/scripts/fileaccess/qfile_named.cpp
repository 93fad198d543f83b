// A QFile given a file name and opened for writing.
#include <QFile>

bool plantedNamed(const QString& path, const QByteArray& bytes)
{
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}
