/*
 * Refreshes the chip type in the shared program state, after loading both trees for the view
 * command and from the nodes already loaded for the print command.
 */
#include "sheets/singlechip/singlesheetshell.h"

#include "sheets/family/sheetprogram.h"

namespace sheets::singlechip {

QString tablesFolder()
{
    return QStringLiteral("c:\\Program Files\\KORVAN ICE");
}

SingleSheetShell::SingleSheetShell(SheetProgram& program)
    : m_program(program)
{
}

bool SingleSheetShell::readChipType()
{
    const SheetProgram::ChipTypeRead type = m_program.readChipType();
    if (!type.ok) {
        m_program.showException(type.error);
        return false;
    }
    // An absent value counts as success and leaves the earlier chip type in place.
    if (type.present)
        m_program.state.chiptype = type.value;
    return true;
}

bool SingleSheetShell::viewAndUpdate()
{
    m_program.loadOptionTree();
    m_program.loadicselecttree();
    return readChipType();
}

bool SingleSheetShell::chipTypeForPrint()
{
    return readChipType();
}

} // namespace sheets::singlechip
