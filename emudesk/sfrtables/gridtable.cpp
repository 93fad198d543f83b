/*
 * Holds a fixed number of text rows in memory and mirrors them to one SQLite file. open() creates
 * the file if it is missing, connects to it and lets loadRows() replace the rows in memory with
 * those of the file. Changes go through an edit buffer: edit() copies the current row, post()
 * stores it back and marks it pending, and flush() writes the pending rows as UPDATEs in one
 * transaction. FillTransaction raises a depth counter that makes post() leave the flush to the end
 * of the outermost one. An empty connection name means memory only, and post() then marks nothing.
 */
#include "emudesk/sfrtables/gridtable.h"

#include "shared/hextext.h"
#include "shared/textfile.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QUrl>
#include <QVariant>

#include <algorithm>
#include <atomic>

namespace emudesk {

namespace {

const QString kRecno = QStringLiteral("RECNO");

// Gives each connection a name of its own. Qt keeps connections in a registry for the whole
// process, where adding a name already in use replaces the older connection. It is atomic because
// tables may be opened in different threads.
std::atomic<int> g_connections{0};

QString sqlError(const QString& path, const QString& what)
{
    return path + QStringLiteral(": ") + what;
}

QStringList zeros(int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out.append(QStringLiteral("0"));
    return out;
}

GridLayout makeRegisterLayout()
{
    GridLayout l;
    l.tableName = QStringLiteral("registera");
    l.fields = {{QStringLiteral("NUMBER"), 4}, {QStringLiteral("NAME"), 16}, {QStringLiteral("ADDRESS"), 8},
        {QStringLiteral("READ"), 4}, {QStringLiteral("WRITE"), 4}};
    l.rowCount = 512;
    l.startRow = [](int k) {
        QStringList row = zeros(5);
        row[0] = korvan::inttohex(k);
        return row;
    };
    return l;
}

GridLayout makeMemoryLayout()
{
    GridLayout l;
    l.tableName = QStringLiteral("memorya");
    l.fields.append({QStringLiteral("ADDRESS"), 4});
    // Digits 0 to 9 give A0 to A9, then i = 10 gives plain A and i = 15 gives F. With ADDRESS in
    // front that makes 17 fields, the number of texts startRow has to return.
    for (int i = 0; i < 16; ++i)
        l.fields.append({i < 10 ? QStringLiteral("A%1").arg(i) : QString(QChar(u'A' + (i - 10))), 2});
    l.rowCount = 2048;
    l.startRow = [](int k) {
        QStringList row = zeros(17);
        // The added digit multiplies the row number by 16, as one row covers 16 bytes: row 1
        // stands for address 0x10 and the last row, 0x7FF, for 0x7FF0.
        row[0] = korvan::inttohex(k) + QStringLiteral("0");
        return row;
    };
    return l;
}

GridLayout makeTraceLayout()
{
    GridLayout l;
    l.tableName = QStringLiteral("tracenew");
    l.fields = {{QStringLiteral("NUMBER"), 4}, {QStringLiteral("ADDRESS"), 4}, {QStringLiteral("DATA"), 4},
        {QStringLiteral("SYNC"), 1}, {QStringLiteral("RWB"), 4}, {QStringLiteral("IRQB"), 4},
        {QStringLiteral("EXTERNAL"), 2}, {QStringLiteral("ACC"), 2}, {QStringLiteral("REGX"), 2},
        {QStringLiteral("STATUS"), 2}, {QStringLiteral("WDT"), 4}, {QStringLiteral("PA"), 2},
        {QStringLiteral("PB"), 2}, {QStringLiteral("IRO"), 1}, {QStringLiteral("NMIB"), 1},
        {QStringLiteral("IRC"), 2}, {QStringLiteral("FCR"), 2}};
    l.rowCount = 1024;
    l.startRow = [](int k) {
        // The count must equal the number of fields above. createFile() and loadRows() bind one
        // text per field, and value() indexes a row by field number.
        QStringList row = zeros(17);
        row[0] = korvan::inttohex(k);
        row[1] = korvan::inttohex(k);
        return row;
    };
    return l;
}

} // namespace

QStringList GridLayout::fieldNames() const
{
    QStringList out;
    for (const GridField& f : fields)
        out.append(f.name);
    return out;
}

// Compares with case, and the first match wins. The -1 for an unknown name can go straight into
// value(row, field), which answers it with an empty text.
int GridLayout::fieldIndex(const QString& name) const
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).name == name)
            return i;
    return -1;
}

const GridLayout& registerTableLayout()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const GridLayout l = makeRegisterLayout();
    return l;
}

const GridLayout& memoryTableLayout()
{
    static const GridLayout l = makeMemoryLayout();
    return l;
}

const GridLayout& traceTableLayout()
{
    static const GridLayout l = makeTraceLayout();
    return l;
}

// --- GridTable ---------------------------------------------------------------

GridTable::GridTable(const GridLayout& layout, QObject* parent)
    : QObject(parent), m_layout(layout)
{
    m_rows.reserve(m_layout.rowCount);
    for (int k = 0; k < m_layout.rowCount; ++k)
        m_rows.append(m_layout.startRow(k));
}

GridTable::~GridTable()
{
    // The flush has to come before close(), because close() drops the pending rows. An edit that
    // was begun but not posted is lost.
    if (isOpen()) {
        (void)flush(); // a failed write is told through writeFailed
        close();
    }
}

// Identifiers cannot be bound as parameters, so they are put into the SQL text in double quotes
// with inner quotes doubled: a"b becomes "a""b".
QString GridTable::quoted(const QString& identifier) const
{
    QString s = identifier;
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

bool GridTable::createFile(const QString& path, QString* error)
{
    // Built in a scratch file made beside it and put in place only where no
    // file is yet, so a program that dies half-way never leaves a table file
    // without all its rows, and nothing is written through a link.
    korvan::ScratchFile scratch(path);
    if (!scratch.create(error))
        return false;
    const QString temp = scratch.fileName();
    const QString connection = QStringLiteral("grid-table-create-%1").arg(++g_connections);
    // The block ends the life of the database handle and the query before removeDatabase() below,
    // which requires that nothing still uses the connection.
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(temp);
        if (!db.open()) {
            *error = sqlError(path, db.lastError().text());
        } else {
            QSqlQuery q(db);
            QStringList columns = {quoted(kRecno) + QStringLiteral(" INTEGER PRIMARY KEY")};
            for (const GridField& f : m_layout.fields)
                columns.append(quoted(f.name) + QStringLiteral(" TEXT"));
            // All rows are inserted in one transaction, which also spares SQLite a separate commit
            // for each row.
            ok = db.transaction()
                && q.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(m_layout.tableName), columns.join(", ")));
            if (ok) {
                QStringList marks;
                // Runs up to and including fieldCount() to get one mark more for RECNO: five
                // fields need six marks.
                for (int i = 0; i <= fieldCount(); ++i)
                    marks.append(QStringLiteral("?"));
                ok = q.prepare(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(quoted(m_layout.tableName), marks.join(", ")));
                for (int k = 0; ok && k < rowCount(); ++k) {
                    // Records count from 1 and rows from 0. Binding is by position and exec()
                    // starts the positions anew, so each round must bind RECNO first and then the
                    // fields in layout order.
                    q.addBindValue(k + 1);
                    for (const QString& v : m_layout.startRow(k))
                        q.addBindValue(v);
                    ok = q.exec();
                }
            }
            ok = ok && db.commit();
            if (!ok) {
                *error = sqlError(path, q.lastError().isValid() ? q.lastError().text() : db.lastError().text());
                db.rollback();
            }
            // Lets go of the prepared statement, which still belongs to the connection, before the
            // connection is closed.
            q = QSqlQuery();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    QString placeError;
    // Failing to place the scratch file is no error when a file now stands at path, for example
    // one another program made in the meantime. open() then checks and loads that file like any
    // existing one.
    if (ok && !scratch.placeNew(&placeError) && !QFileInfo::exists(path)) {
        *error = path + QStringLiteral(": the new table file could not be put in place.");
        ok = false;
    }
    return ok;
}

bool GridTable::open(const QString& path, QString* error)
{
    // Rows still pending for the file open until now are dropped here, not written to it or to the
    // new one.
    close();
    QString problem;
    const QFileInfo info(path);
    if (!info.exists() && !createFile(info.absoluteFilePath(), &problem)) {
        m_lastError = problem;
        if (error)
            *error = problem;
        return false;
    }
    // Set before the checks that follow because loadRows() puts it into its error texts. A failed
    // open can therefore leave path() naming the file that was tried.
    m_path = info.absoluteFilePath();
    // The table is written in place by the database itself: only a regular
    // file, never through a link.
    korvan::DatabaseOpening opening;
    if (!korvan::databaseOpening(m_path, false, opening, &problem)) {
        m_lastError = problem;
        if (error)
            *error = problem;
        return false;
    }
    // From here on isOpen() is true, which lets close() undo a connection that fails to open or to
    // load.
    m_connection = QStringLiteral("grid-table-%1").arg(++g_connections);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(opening.name);
        db.setConnectOptions(opening.options);
        if (!db.open())
            problem = sqlError(m_path, db.lastError().text());
    }
    // The test below goes by the text alone, so a load that fails without one is given a general
    // text.
    if (problem.isEmpty() && !loadRows(&problem) && problem.isEmpty())
        problem = sqlError(m_path, QStringLiteral("its rows could not be read"));
    if (!problem.isEmpty()) {
        close();
        m_lastError = problem;
        if (error)
            *error = problem;
        return false;
    }
    m_lastError.clear();
    return true;
}

// Works on a copy of the rows and replaces m_rows as the last step, so a failure at any point
// leaves the texts in memory as they were.
bool GridTable::loadRows(QString* error)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery q(db);
    QString table;
    if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
        *error = sqlError(m_path, q.lastError().text());
        return false;
    }
    // SQLite ignores case in table names, so the search does too, and the spelling found in the
    // file is kept. Storing it in m_layout makes the later UPDATEs use it as well.
    while (q.next())
        if (q.value(0).toString().compare(m_layout.tableName, Qt::CaseInsensitive) == 0)
            table = q.value(0).toString();
    if (table.isEmpty()) {
        *error = m_path + QStringLiteral(": holds no table ") + m_layout.tableName + QLatin1Char('.');
        return false;
    }
    m_layout.tableName = table;
    const QSqlRecord record = db.record(table);
    QStringList missing;
    for (const QString& f : QStringList(kRecno) + m_layout.fieldNames())
        if (record.indexOf(f) < 0)
            missing.append(f);
    if (!missing.isEmpty()) {
        *error = m_path + QStringLiteral(": the table lacks the fields ") + missing.join(", ") + QLatin1Char('.');
        return false;
    }

    QStringList columns;
    for (const QString& f : m_layout.fieldNames())
        columns.append(quoted(f));
    // Columns are asked for by name, so their order in the file and extra columns do not matter.
    // RECNO comes back at position 0 and field i at i + 1.
    if (!q.exec(QStringLiteral("SELECT %1, %2 FROM %3").arg(quoted(kRecno), columns.join(", "), quoted(table)))) {
        *error = sqlError(m_path, q.lastError().text());
        return false;
    }
    QVector<bool> present(rowCount(), false);
    QVector<QStringList> rows = m_rows;
    while (q.next()) {
        bool isNumber = false;
        // Read as a 64-bit number and checked before the cast to int, so a huge record number
        // cannot wrap into the range. With 2048 rows, record 2048 goes to row 2047 and record 2049
        // is skipped but stays in the file.
        const qlonglong recno = q.value(0).toLongLong(&isNumber);
        if (!isNumber || recno < 1 || recno > rowCount())
            continue;   // rows beyond the layout are not the table's
        QStringList row;
        for (int i = 0; i < fieldCount(); ++i)
            row.append(q.value(i + 1).toString());
        rows[int(recno - 1)] = row;
        present[int(recno - 1)] = true;
    }
    q = QSqlQuery();

    // Rows the file lacks get their start texts, so every position exists.
    QList<int> added;
    for (int k = 0; k < rowCount(); ++k)
        if (!present.at(k)) {
            rows[k] = m_layout.startRow(k);
            added.append(k);
        }
    // A complete file starts no write transaction. A register file holding just records 1 to 256
    // gets rows 256 to 511 inserted as records 257 to 512, all of them or, after the rollback,
    // none.
    if (!added.isEmpty()) {
        QSqlQuery insert(db);
        QStringList marks;
        for (int i = 0; i <= fieldCount(); ++i)
            marks.append(QStringLiteral("?"));
        bool ok = db.transaction()
            && insert.prepare(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (%4)")
                                  .arg(quoted(table), quoted(kRecno), columns.join(", "), marks.join(", ")));
        for (int k : added) {
            if (!ok)
                break;
            insert.addBindValue(k + 1);
            for (const QString& v : rows.at(k))
                insert.addBindValue(v);
            ok = insert.exec();
        }
        ok = ok && db.commit();
        if (!ok) {
            *error = sqlError(m_path, insert.lastError().isValid() ? insert.lastError().text() : db.lastError().text());
            db.rollback();
            return false;
        }
    }
    // Texts posted while the table was in memory only give way to those of the file here. The
    // cursor and an edit in progress are left alone.
    m_rows = rows;
    m_pending.clear();
    for (int k = 0; k < rowCount(); ++k)
        emit rowChanged(k);
    return true;
}

// Rows, cursor and edit state survive, so the table goes on in memory. A second call finds an
// empty name and does nothing.
void GridTable::close()
{
    if (m_connection.isEmpty())
        return;
    {
        // This handle must be gone before removeDatabase(), hence the block around it.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
    m_connection.clear();
    // Without this, rows left over from this file would be written into the next one opened.
    m_pending.clear();
}

void GridTable::setRecNo(int recNo)
{
    // The inner max keeps the upper bound from falling below the lower one in a table without
    // rows, which std::clamp does not allow. With 512 rows, next() on record 512 asks for 513,
    // gets 512 and sends no signal.
    recNo = std::clamp(recNo, 1, std::max(1, rowCount()));
    // Must run before m_recNo changes, because post() stores the buffer in the row the cursor
    // stands on. It also runs when the move ends on the same record.
    if (m_editing)
        post();
    if (recNo == m_recNo)
        return;
    m_recNo = recNo;
    emit cursorMoved(m_recNo);
}

void GridTable::first() { setRecNo(1); }
void GridTable::last() { setRecNo(rowCount()); }
void GridTable::next() { setRecNo(m_recNo + 1); }
void GridTable::prior() { setRecNo(m_recNo - 1); }
void GridTable::moveBy(int count) { setRecNo(m_recNo + count); }
void GridTable::moveTo(int recNo) { setRecNo(recNo); }

QString GridTable::value(const QString& field) const
{
    const int f = m_layout.fieldIndex(field);
    if (f < 0)
        return {};
    if (m_editing)
        return m_buffer.at(f);
    return value(m_recNo - 1, f);
}

QString GridTable::value(int row, int field) const
{
    if (row < 0 || row >= m_rows.size() || field < 0 || field >= fieldCount())
        return {};
    return m_rows.at(row).at(field);
}

QString GridTable::value(int row, const QString& field) const
{
    return value(row, m_layout.fieldIndex(field));
}

void GridTable::edit()
{
    // A second call during an edit must not copy the row again, or the fields set so far would be
    // lost.
    if (m_editing || rowCount() == 0)
        return;
    m_buffer = m_rows.at(m_recNo - 1);
    m_editing = true;
}

void GridTable::setFieldValue(const QString& field, const QString& text)
{
    const int f = m_layout.fieldIndex(field);
    if (f < 0)
        return;
    edit();
    if (!m_editing)
        return;
    // Cuts to the layout's size, so "12345" set in a field of size 4 is held as "1234". Start
    // texts and texts read from the file do not pass through this cut.
    m_buffer[f] = text.left(m_layout.fields.at(f).size);
}

void GridTable::post()
{
    if (!m_editing)
        return;
    // Cleared before the signal, so a slot that asks for the current record gets the stored row
    // and one that moves the cursor does not post again.
    m_editing = false;
    const int row = m_recNo - 1;
    // An unchanged row sends no signal and is not written, which keeps repeated fills with the
    // same texts cheap.
    if (m_rows.at(row) == m_buffer)
        return;
    m_rows[row] = m_buffer;
    emit rowChanged(row);
    if (!isOpen())
        return;
    // A set, so a row posted several times within a FillTransaction is written once, with its last
    // texts.
    m_pending.insert(row);
    if (m_transactionDepth == 0)
        (void)flush(); // a failed write is told through writeFailed
}

// The buffer keeps its old texts, but nothing reads it until edit() has filled it again.
void GridTable::cancel()
{
    m_editing = false;
}

bool GridTable::flush()
{
    if (!isOpen() || m_pending.isEmpty())
        return true;
    Q_ASSERT_X(QThread::currentThread() == thread(), "GridTable::flush", "grid tables are written from their own thread");
    QList<int> rows = m_pending.values();
    // The set has no order of its own; sorting makes the updates run in record order.
    std::sort(rows.begin(), rows.end());
    QString problem;
    // On failure m_pending is kept, so the next flush tries the same rows again together with any
    // added since.
    if (!writeRows(rows, &problem)) {
        m_lastError = problem;
        emit writeFailed(problem);
        return false;
    }
    m_pending.clear();
    m_lastError.clear();
    return true;
}

bool GridTable::writeRows(const QList<int>& rows, QString* error)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery q(db);
    QStringList sets;
    for (const GridField& f : m_layout.fields)
        sets.append(quoted(f.name) + QStringLiteral(" = ?"));
    bool ok = db.transaction()
        && q.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                         .arg(quoted(m_layout.tableName), sets.join(", "), quoted(kRecno)));
    for (int row : rows) {
        if (!ok)
            break;
        for (const QString& v : m_rows.at(row))
            q.addBindValue(v);
        // RECNO is bound last because its mark stands in the WHERE part, after one mark for each
        // field.
        q.addBindValue(row + 1);
        ok = q.exec();
    }
    ok = ok && db.commit();
    if (!ok) {
        *error = sqlError(m_path, q.lastError().isValid() ? q.lastError().text() : db.lastError().text());
        db.rollback();
    }
    return ok;
}

// --- FillTransaction ---------------------------------------------------------

FillTransaction::FillTransaction(GridTable& table)
    : m_table(table)
{
    // Holds a reference, so the table has to outlive this object.
    ++m_table.m_transactionDepth;
}

FillTransaction::~FillTransaction()
{
    // An edit left open is posted while the depth is still above zero, so its row joins this batch
    // instead of being written by itself.
    if (m_table.m_editing)
        m_table.post();
    // In a nested pair the inner object takes the depth from 2 to 1 and writes nothing; the outer
    // one reaches 0 and writes everything.
    if (--m_table.m_transactionDepth == 0)
        (void)m_table.flush(); // a failed write is told through writeFailed
}

} // namespace emudesk
