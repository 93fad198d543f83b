#pragma once
// The multi-chip sheet program's shell, headless: the order in which it
// hides its forms, the folder of its tables, and the two menu
// commands' choice of the sheet to show from the selected chip's type.
#include <QString>
#include <QStringList>

namespace sheets {

class SheetProgram;
struct Member;

inline const QString kSheetdesk = QStringLiteral("sheetdesk");

// The order in which the selection form's show hides the sheets.
QStringList sheetdeskHideOrder();
// The program's tables ("confirmtotal.DB" and the chip tables): the folder
// "sheetdesk" of the installation folder. They are apart from the tables of
// the single-chip programs, which share some file names.
QString sheetdeskTablesFolder();

class SheetdeskShell {
public:
    explicit SheetdeskShell(SheetProgram& program);

    // The selection form's show: both trees loaded.
    void formShow();
    // "View and Update      ": both trees loaded, the chip type read from the
    // selected chip; the member of that chip type, or nullptr (no sheet for
    // the type, no selected chip, or a chip type that is not an integer --
    // each reported).
    const Member* viewTarget();
    // "Print Confirm after view and update confirm", after the printer
    // choice: the chip type read again from the chip node of the last load
    // (the trees are not reloaded).
    const Member* printTarget();

private:
    const Member* fromSelectedChip();
    SheetProgram& m_program;
};

} // namespace sheets
