#pragma once
// The check list of a shown sheet as the user reads it: a check row with an
// empty label is a row the installation shipped without its text (its
// result is left for the person who signs the sheet, so only the label
// tells what the row checks).
#include "sheets/family/forms/sheetform.h"
#include "sheets/family/forms/sheetgrid.h"

#include <QRegularExpression>
#include <QStringList>

namespace sheets::test {

// "<grid> row n" for every grid that shows check row n's value beside an empty label.
inline QStringList unlabelledCheckRows(const SheetForm& form)
{
    static const QRegularExpression label(QStringLiteral("^CHECK(\\d+)ID$"));
    QStringList rows;
    for (const SheetGrid* g : form.findChildren<SheetGrid*>()) {
        for (const QString& field : g->def().fields) {
            const QRegularExpressionMatch m = label.match(field);
            if (!m.hasMatch())
                continue;
            const QString value = QStringLiteral("CHECK") + m.captured(1);
            if (g->def().fields.contains(value) && g->cellText(field).trimmed().isEmpty())
                rows << g->objectName() + QStringLiteral(" row ") + m.captured(1);
        }
    }
    return rows;
}

} // namespace sheets::test
