#pragma once
// The debugger's grid tables ("registera.db", "memorya.db", "tracenew.db"):
// a fixed number of rows of string fields, reached by position only. Rows are
// changed in place (edit, set a field, post), never inserted or deleted.
//
// Each table is one SQLite file in the installation folder holding one table
// named as the file without its extension, with the record-number column
// RECNO (1 .. row count) beside the fields. A file that is missing is created
// with its layout and start rows; an existing file is never replaced.
//
// All rows are also held in memory, so reading never touches the file. Posts
// made inside a FillTransaction reach the file in one transaction when the
// outermost one ends; a post outside one is written at once. Use a table only
// from the thread that created it (the UI thread): the SQLite connection
// belongs to that thread.
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace emudesk {

struct GridField {
    QString name;
    int size = 0;   // longest text the field holds; longer texts are cut
};

struct GridLayout {
    QString tableName;          // table inside the file
    QList<GridField> fields;    // in column order
    int rowCount = 0;
    // The texts of row k (0-based) of a new table, one per field.
    std::function<QStringList(int row)> startRow;

    QStringList fieldNames() const;
    int fieldIndex(const QString& name) const;   // -1 for none
};

// "registera.db": NUMBER, NAME, ADDRESS, READ, WRITE; 512 rows. A new row k
// holds k in hex in NUMBER and "0" in the other fields.
const GridLayout& registerTableLayout();
// "memorya.db": ADDRESS, A0..A9, A..F; 2048 rows. A new row k holds k in hex
// followed by "0" in ADDRESS and "0" in the byte fields.
const GridLayout& memoryTableLayout();
// "tracenew.db": NUMBER ... FCR (17 fields); 1024 rows. A new row k holds k
// in hex in NUMBER and ADDRESS and "0" in the other fields.
const GridLayout& traceTableLayout();

class GridTable : public QObject {
    Q_OBJECT
public:
    // A table in memory only, every row at its start texts, the cursor on the
    // first record. open() ties it to its file.
    explicit GridTable(const GridLayout& layout, QObject* parent = nullptr);
    ~GridTable() override;

    // Opens the table file at path, creating it with the layout's start rows
    // when it does not exist. An existing file must hold the table with every
    // field of the layout; rows it lacks are added with their start texts.
    // On failure (a damaged file, a file of another kind, no write access)
    // the rows stay in memory only, the file is left as it was, and error
    // names the file and the cause.
    [[nodiscard]] bool open(const QString& path, QString* error = nullptr);
    void close();
    [[nodiscard]] bool isOpen() const { return !m_connection.isEmpty(); }
    QString path() const { return m_path; }
    // The last failure of open() or of a write, empty when none.
    QString lastError() const { return m_lastError; }

    const GridLayout& layout() const { return m_layout; }
    int rowCount() const { return m_layout.rowCount; }
    int fieldCount() const { return int(m_layout.fields.size()); }

    // Cursor: the current record number counted from 1. Moves stop at the
    // first and last records; a move with an edit pending posts it first.
    int recNo() const { return m_recNo; }
    void first();
    void last();
    void next();
    void prior();
    void moveBy(int count);
    void moveTo(int recNo);

    // The text of a field of the current record (with a pending edit), or of
    // any row (0-based) as stored. Empty for an unknown field or row.
    QString value(const QString& field) const;
    QString value(int row, int field) const;
    QString value(int row, const QString& field) const;

    // Edit state: set fields of the current record, then post. Setting a
    // field without edit() enters the edit state.
    void edit();
    [[nodiscard]] bool isEditing() const { return m_editing; }
    void setFieldValue(const QString& field, const QString& text);
    void post();
    void cancel();

    // Writes pending rows of the open file now (inside a transaction: at its
    // end). False when the write failed; lastError() says why.
    [[nodiscard]] bool flush();

signals:
    // The cursor moved to another record.
    void cursorMoved(int recNo);
    // A row's texts changed (0-based).
    void rowChanged(int row);
    // A write to the file failed; the rows stay as shown in memory.
    void writeFailed(const QString& error);

private:
    friend class FillTransaction;
    void setRecNo(int recNo);
    [[nodiscard]] bool createFile(const QString& path, QString* error);
    [[nodiscard]] bool loadRows(QString* error);
    [[nodiscard]] bool writeRows(const QList<int>& rows, QString* error);
    QString quoted(const QString& identifier) const;

    GridLayout m_layout;
    QVector<QStringList> m_rows;
    QStringList m_buffer;
    bool m_editing = false;
    int m_recNo = 1;
    QString m_path;
    QString m_connection;
    QString m_lastError;
    QSet<int> m_pending;   // rows posted but not yet in the file
    int m_transactionDepth = 0;
};

// One transaction for a whole fill: posts inside it reach the file together
// when the outermost FillTransaction ends.
class FillTransaction {
public:
    explicit FillTransaction(GridTable& table);
    ~FillTransaction();
    FillTransaction(const FillTransaction&) = delete;
    FillTransaction& operator=(const FillTransaction&) = delete;

private:
    GridTable& m_table;
};

} // namespace emudesk
