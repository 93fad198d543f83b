#pragma once
// The trace window: the trace grid with one column per field of the trace
// table, in field order. An MDI child. Start-up hides the "NMIB" column and
// relabels "RWB" and "IRQB" for the 4-bit and 8-bit RISC bodies; the fill and
// the grid commands come with the trace work.
#include <QStringList>
#include <QWidget>

class QTableWidget;

namespace emudesk {

class Tptrace : public QWidget {
    Q_OBJECT
public:
    explicit Tptrace(QWidget* parent = nullptr);

    // The fields of the trace table in column order.
    static const QStringList& fieldNames();

    QTableWidget* tracegrid() const { return m_tracegrid; }
    // Column of a field by its name; -1 for none.
    int fieldColumn(const QString& field) const;
    void setFieldVisible(const QString& field, bool visible);
    bool isFieldVisible(const QString& field) const;
    // The field's display label (the column title).
    void setFieldLabel(const QString& field, const QString& label);
    QString fieldLabel(const QString& field) const;

private:
    QTableWidget* m_tracegrid;
};

} // namespace emudesk
