// QSaveFile: follows a link at the name.
#include <QSaveFile>

bool plantedSaveFile(const QString& path)
{
    QSaveFile save(path);
    return save.open(QIODevice::WriteOnly) && save.commit();
}
