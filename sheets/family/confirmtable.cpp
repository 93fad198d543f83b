/*
 * Presents a table held in an SQLite file as a cursor over its records, with one record buffered
 * as text under upper-case field names. open finds the table and its columns, first and next
 * choose a record, setValue changes the buffer, and post writes the changed fields and reads the
 * record back. first and next post an open edit before they move; close drops it. Positions count
 * from 1 in ascending record number, and 0 means no current record.
 */
#include "sheets/family/confirmtable.h"

#include "sheets/family/sheetfields.h"
#include "shared/textfile.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>
#include <QVariant>

#include <atomic>

namespace sheets {

namespace {
// Qt keeps connections by name for the whole process, so each opened table takes a number of its
// own; a second table under the same name would replace the first one's connection.
std::atomic<int> g_connections{0};

QString sqlError(const QString& path, const QSqlError& e)
{
    return path + QStringLiteral(": ") + e.text();
}
} // namespace

ConfirmTable::ConfirmTable(QObject* parent)
    : QObject(parent)
{
}

ConfirmTable::~ConfirmTable()
{
    close();
}

// Table and column names cannot be bound as query values, so they are put into the statement
// quoted; an inner quote is doubled, a"b becoming "a""b".
QString ConfirmTable::quoted(const QString& identifier) const
{
    QString s = identifier;
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

QString ConfirmTable::notFoundText(const QString& path)
{
    return path + QStringLiteral("\n table not found.");
}

// A table open before is closed first, and an unposted edit in it is lost. No record is current
// afterwards: the caller goes on with first.
bool ConfirmTable::open(const QString& path, bool readOnly, QString* error)
{
    close();
    const QFileInfo info(path);
    // The table is read and written in place by the database itself: what
    // stands at its name and is no regular file (or, for writing, is a link)
    // is told as what it is; only a name with nothing there is not found.
    korvan::DatabaseOpening opening;
    if (!korvan::databaseOpening(info.absoluteFilePath(), readOnly, opening, error))
        return false;
    // Tested before the database is opened, since SQLite by default creates a file that is not
    // there.
    if (!info.exists()) {
        if (error)
            *error = notFoundText(path);
        return false;
    }
    m_path = path;
    m_readOnly = readOnly;
    m_connection = QStringLiteral("sheets-table-%1").arg(++g_connections);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(opening.name);
        db.setConnectOptions(opening.options);
        if (!db.open()) {
            if (error)
                *error = sqlError(path, db.lastError());
            // Qt wants every handle and query on a connection gone before removeDatabase, hence
            // the empty assignments here and the block around db.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connection);
            return false;
        }
        // The file holds one table, named as the file without its extension.
        QSqlQuery q(db);
        QStringList tables;
        if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))) {
            if (error)
                *error = sqlError(path, q.lastError());
            q = QSqlQuery();
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connection);
            return false;
        }
        while (q.next())
            tables.append(q.value(0).toString());
        const QString base = info.completeBaseName();
        QString table;
        for (const QString& t : tables)
            if (t.compare(base, Qt::CaseInsensitive) == 0)
                table = t;
        // A single table is accepted whatever its name, so a renamed file still opens; with two or
        // more, one must match the file name.
        if (table.isEmpty() && tables.size() == 1)
            table = tables.first();
        QString problem;
        if (table.isEmpty()) {
            problem = path + QStringLiteral("\n holds no table ") + base + QLatin1Char('.');
        } else {
            m_table = table;
            const QSqlRecord rec = db.record(table);
            m_fields.clear();
            bool hasRecno = false;
            for (int i = 0; i < rec.count(); ++i) {
                // The record number is kept out of m_fields, so post never sets it from the buffer
                // and hasField does not report it.
                if (rec.fieldName(i).compare(kRecordNumberColumn, Qt::CaseInsensitive) == 0)
                    hasRecno = true;
                else
                    m_fields.append(rec.fieldName(i));
            }
            if (!hasRecno)
                problem = path + QStringLiteral("\n has no record-number column ") + kRecordNumberColumn + QLatin1Char('.');
        }
        q = QSqlQuery();
        if (!problem.isEmpty()) {
            if (error)
                *error = problem;
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connection);
            m_fields.clear();
            m_table.clear();
            return false;
        }
    }
    m_open = true;
    m_position = 0;
    m_values.clear();
    m_dirty.clear();
    m_editing = false;
    return reload(error);
}

void ConfirmTable::close()
{
    if (m_connection.isEmpty())
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
    m_connection.clear();
    m_open = false;
    m_fields.clear();
    m_recnos.clear();
    m_values.clear();
    m_dirty.clear();
    m_editing = false;
    m_position = 0;
}

bool ConfirmTable::hasField(const QString& name) const
{
    for (const QString& f : m_fields)
        if (f.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QStringList ConfirmTable::missingFields(const QStringList& required) const
{
    QStringList missing;
    for (const QString& f : required)
        if (!hasField(f))
            missing.append(f);
    return missing;
}

// m_recnos turns positions into record numbers: with records 2, 5 and 9, position 2 is record 5.
// Numbers may have gaps, so the two must not be mixed.
bool ConfirmTable::reload(QString* error)
{
    m_recnos.clear();
    if (!m_open)
        return false;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(quoted(kRecordNumberColumn), quoted(m_table)))) {
        if (error)
            *error = sqlError(m_path, q.lastError());
        return false;
    }
    while (q.next())
        m_recnos.append(q.value(0).toLongLong());
    return true;
}

bool ConfirmTable::loadRecord(QString* error)
{
    m_values.clear();
    m_dirty.clear();
    m_editing = false;
    // No current record is a success, not an error: the buffer is empty and the position becomes
    // 0, which makes a later post insert.
    if (m_position < 1 || m_position > m_recnos.size()) {
        m_position = 0;
        emit changed();
        return true;
    }
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(quoted(m_table), quoted(kRecordNumberColumn)));
    q.addBindValue(m_recnos.at(m_position - 1));
    if (!q.exec() || !q.next()) {
        if (error)
            *error = sqlError(m_path, q.lastError());
        emit changed();
        return false;
    }
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) {
        const QVariant v = rec.value(i);
        if (v.typeId() == QMetaType::QByteArray)
            continue;   // the picture field is neither shown as text nor written
        // Keys are upper case because value and setValue look up in upper case, whatever spelling
        // the column has.
        m_values.insert(rec.fieldName(i).toUpper(), v.isNull() ? QString() : v.toString());
    }
    emit changed();
    return true;
}

bool ConfirmTable::first(QString* error)
{
    if (!m_open)
        return false;
    // The move is not made when the post fails, since loading a record would drop the edit.
    if (m_editing && !post(error))
        return false;
    if (!reload(error))
        return false;
    m_position = m_recnos.isEmpty() ? 0 : 1;
    return loadRecord(error);
}

bool ConfirmTable::next(QString* error)
{
    if (!m_open)
        return false;
    if (m_editing && !post(error))
        return false;
    // At the last record, or with none current, nothing moves and the result is still true; a
    // caller finds the end by comparing position, as ConfirmSheet::labelCopy does.
    if (m_position > 0 && m_position < m_recnos.size()) {
        ++m_position;
        return loadRecord(error);
    }
    return true;
}

QString ConfirmTable::value(const QString& field) const
{
    return m_values.value(field.toUpper());
}

void ConfirmTable::setValue(const QString& field, const QString& text)
{
    // Text is cut to the field's width, so a width of 8 keeps the first 8 of 10 characters; a
    // width of 0 or less means no limit.
    const int width = fieldWidth(field.toUpper());
    const QString v = width > 0 ? text.left(width) : text;
    m_editing = true;
    const QString key = field.toUpper();
    m_values.insert(key, v);
    m_dirty.insert(key);
    emit changed();
}

void ConfirmTable::cancel()
{
    if (!m_editing)
        return;
    // A record that cannot be read again shows empty and is not written.
    (void)loadRecord(nullptr);
}

// Writes only the fields changed since the record was loaded. When the database refuses the
// statement, the buffer and its marks stay, so the post can be tried again.
bool ConfirmTable::post(QString* error)
{
    if (!m_open)
        return false;
    if (!m_editing)
        return true;
    if (m_readOnly) {
        if (error)
            *error = m_path + QStringLiteral("\n is read-only.");
        return false;
    }
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QStringList names;
    for (const QString& f : m_fields)
        if (m_dirty.contains(f.toUpper()))
            names.append(f);
    QSqlQuery q(db);
    qint64 recno = 0;
    if (m_position > 0) {
        recno = m_recnos.at(m_position - 1);
        // An UPDATE with no columns is not valid SQL, so an edit without changes skips it and just
        // reads the record again.
        if (!names.isEmpty()) {
            QStringList sets;
            for (const QString& f : names)
                sets.append(quoted(f) + QStringLiteral(" = ?"));
            q.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                          .arg(quoted(m_table), sets.join(QStringLiteral(", ")), quoted(kRecordNumberColumn)));
            for (const QString& f : names)
                q.addBindValue(m_values.value(f.toUpper()));
            q.addBindValue(recno);
            if (!q.exec()) {
                if (error)
                    *error = sqlError(m_path, q.lastError());
                return false;
            }
        }
    } else {
        // The table was empty: the post creates its first record.
        QSqlQuery last(db);
        if (!last.exec(QStringLiteral("SELECT MAX(%1) FROM %2").arg(quoted(kRecordNumberColumn), quoted(m_table)))) {
            if (error)
                *error = sqlError(m_path, last.lastError());
            return false;
        }
        // MAX gives null on an empty table, so the first number is 1; with records present but
        // none current it is one above the highest, 7 giving 8.
        recno = (last.next() && !last.value(0).isNull()) ? last.value(0).toLongLong() + 1 : 1;
        QStringList cols = {quoted(kRecordNumberColumn)};
        QStringList marks = {QStringLiteral("?")};
        for (const QString& f : names) {
            cols.append(quoted(f));
            marks.append(QStringLiteral("?"));
        }
        q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(quoted(m_table), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
        q.addBindValue(recno);
        for (const QString& f : names)
            q.addBindValue(m_values.value(f.toUpper()));
        if (!q.exec()) {
            if (error)
                *error = sqlError(m_path, q.lastError());
            return false;
        }
    }
    if (!reload(error))
        return false;
    // The position is found anew from the record number. indexOf counts from 0 and gives -1 when
    // the record has gone, which turns into position 0, no record.
    m_position = int(m_recnos.indexOf(recno)) + 1;
    return loadRecord(error);
}

} // namespace sheets
