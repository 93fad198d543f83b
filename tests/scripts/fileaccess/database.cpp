// A database opened on its file outside the listed places.
#include <QSqlDatabase>

void plantedDatabase(QSqlDatabase& db, const QString& path)
{
    db.setDatabaseName(path);
}
