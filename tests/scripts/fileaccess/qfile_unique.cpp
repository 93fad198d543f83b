// A QFile made by std::make_unique on a path.
#include <QFile>

#include <memory>

std::unique_ptr<QIODevice> plantedUnique(const QString& path)
{
    return std::make_unique<QFile>(path);
}
