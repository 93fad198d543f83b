// QTemporaryFile.
#include <QTemporaryFile>

bool plantedTemporary(const QString& path)
{
    QTemporaryFile temp(path + QStringLiteral(".XXXXXX"));
    // The file is deleted again when temp goes out of scope on return.
    return temp.open();
}
