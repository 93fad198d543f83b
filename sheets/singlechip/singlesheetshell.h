#pragma once
// The frame every single-chip sheet program shares, headless: where its
// tables are, and the two commands of its hidden
// selection form (present as in the multi-chip program, but never reached,
// since that form is never shown).
#include <QString>

namespace sheets {

class SheetProgram;

namespace singlechip {

// The tables of every single-chip program ("confirmtotal.DB" and its chip
// table) are in the installation folder itself.
QString tablesFolder();

class SingleSheetShell {
public:
    explicit SingleSheetShell(SheetProgram& program);

    // "View and Update      ": the option tree, the selection tree and the
    // selected chip's "confirmid" as the chip type. False when the chip type
    // is not an integer (the conversion error is shown).
    [[nodiscard]] bool viewAndUpdate();
    // "Print Confirm after view and update confirm", after the printer
    // choice was confirmed: the chip type read again from the chip node of
    // the last load.
    [[nodiscard]] bool chipTypeForPrint();

private:
    [[nodiscard]] bool readChipType();
    SheetProgram& m_program;
};

} // namespace singlechip

} // namespace sheets
