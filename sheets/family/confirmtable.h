#pragma once
// One confirmation table: an SQLite file named as the table ("confirmtotal.DB",
// "confirmakj01.DB") holding one table whose columns are the sheet's field
// names plus the record-number column that gives the record order.
//
// The class keeps a cursor and an edit buffer the way a sheet uses its table:
// move to the first record, put it in edit state, set fields, post. A field
// set while editing stays in the buffer until the next post; moving the
// cursor posts a pending edit first, so nothing typed is dropped. A table
// file that does not exist is never created: open() reports it.
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

namespace sheets {

class ConfirmTable : public QObject {
    Q_OBJECT
public:
    explicit ConfirmTable(QObject* parent = nullptr);
    ~ConfirmTable() override;

    // Opens the table in an existing file; readOnly tables are never written.
    // False with a message naming the file when it is missing, not a table
    // file, or has no record-number column.
    [[nodiscard]] bool open(const QString& path, bool readOnly, QString* error = nullptr);
    // The message of a table file that is not there.
    static QString notFoundText(const QString& path);
    void close();
    [[nodiscard]] bool isOpen() const { return m_open; }
    QString path() const { return m_path; }
    QString tableName() const { return m_table; }

    QStringList fieldNames() const { return m_fields; }   // table order, without the record number
    [[nodiscard]] bool hasField(const QString& name) const;
    // The names of required that the table lacks.
    QStringList missingFields(const QStringList& required) const;

    // 1-based position of the current record; 0 when the table is empty.
    int position() const { return m_position; }

    // Cursor moves post a pending edit first. first() on an empty table
    // leaves no current record (the next post creates the first one);
    // next() stays on the last record.
    [[nodiscard]] bool first(QString* error = nullptr);
    [[nodiscard]] bool next(QString* error = nullptr);

    // The current record's value (with the edit buffer); empty for a field
    // that is null or absent.
    QString value(const QString& field) const;

    void edit() { m_editing = true; }
    [[nodiscard]] bool isEditing() const { return m_editing; }
    // Sets a field of the current record (edit state); text is cut to the
    // field's width.
    void setValue(const QString& field, const QString& text);
    // Writes the edit buffer to the file; an empty table gets its first
    // record. Without an edit state it does nothing and succeeds.
    [[nodiscard]] bool post(QString* error = nullptr);
    // Drops the edit buffer.
    void cancel();

signals:
    // The current record or its buffer changed (move, set, post).
    void changed();

private:
    [[nodiscard]] bool reload(QString* error);
    [[nodiscard]] bool loadRecord(QString* error);
    QString quoted(const QString& identifier) const;

    QString m_connection;
    QString m_path;
    QString m_table;
    QStringList m_fields;
    bool m_open = false;
    bool m_readOnly = true;
    QList<qint64> m_recnos;
    int m_position = 0;           // 1-based, 0 = none
    QHash<QString, QString> m_values;
    QSet<QString> m_dirty;
    bool m_editing = false;
};

} // namespace sheets
