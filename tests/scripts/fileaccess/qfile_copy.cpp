// A named QFile copied by its member copy().
#include <QFile>

bool plantedCopy(QFile& src, const QString& to)
{
    return src.copy(to);
}
