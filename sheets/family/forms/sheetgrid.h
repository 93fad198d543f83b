#pragma once
// A data-bound grid that shows one record of a sheet's chip table: one row,
// one column per field, with column and row lines, no headers. Cells of the
// fields marked editable accept typing; what is typed goes into the table's
// edit buffer (the table is posted by the sheet's click handlers).
#include "sheets/family/member.h"

#include <QTableWidget>

namespace sheets {

class ConfirmTable;

// Draws a one-line box frame (a grid's, a signature box's) inside the
// frame's own rectangle, in the style's dark line colour, so that the printed
// page shows the four sides the screen shows. The style's sunken box draws
// its right and bottom lines light over dark, which a page's finer pixels
// turn into hairlines under the frame's contents.
void drawSheetFrame(QFrame* frame);

class SheetGrid : public QTableWidget {
    Q_OBJECT
public:
    SheetGrid(const GridDef& def, ConfirmTable& table, QWidget* parent = nullptr);

    const GridDef& def() const { return m_def; }
    // The text shown in the cell of a field ("" when the grid has no such field).
    QString cellText(const QString& field) const;
    // Shows the table's current record.
    void refresh();

private:
    void onItemChanged(QTableWidgetItem* item);

    GridDef m_def;
    ConfirmTable& m_table;
    bool m_refreshing = false;
};

} // namespace sheets
