#pragma once
// The fields of the confirmation tables: every chip table starts with the
// same 61 fields, wider tables append a ninth check row and option rows up
// to OPTION25; "confirmtotal.DB" carries all 97. Widths are in characters
// (a longer text is stored cut to the width); IMAGE is the one picture field.
#include <QString>
#include <QStringList>

namespace sheets {

struct FieldDef {
    QString name;
    int width = 0;        // characters; 0 for the picture field
    bool picture = false;
};

// The field counts a chip table may have: 61, 63, 79, 81, 87, 89 or 97.
[[nodiscard]] bool isValidFieldCount(int count);
// The fields of a chip table of that many fields, in table order. An invalid
// count gives an empty list.
QList<FieldDef> chipTableFields(int count);
// The width of a field of any chip table; 0 for IMAGE and unknown names.
int fieldWidth(const QString& name);
// The last option row of a table of that many fields (8, 16, 17, 20, 21, 25).
int lastOptionRow(int fieldCount);

// The fields a label copy writes, in its order: the fixed label fields with
// the first n option labels, v check values and i check labels.
QStringList labelCopyFields(int n, int v, int i);

// The record-number column every table carries for record order.
inline const QString kRecordNumberColumn = QStringLiteral("RECNO");

} // namespace sheets
