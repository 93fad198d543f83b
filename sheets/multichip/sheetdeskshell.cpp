/*
 * Chooses the sheet for the selected chip. Both commands end in fromSelectedChip, which needs a
 * chip node, reads the chip type, stores it in the shared program state and looks up the member
 * for it. Viewing loads the two trees first, while printing works from the node the last load
 * left.
 */
#include "sheets/multichip/sheetdeskshell.h"

#include "sheets/family/members.h"
#include "sheets/family/sheetprogram.h"

#include "shared/installfolder.h"
#include "shared/prompter.h"

namespace sheets {

QStringList sheetdeskHideOrder()
{
    return {
        QStringLiteral("pconfirmkm01"), QStringLiteral("pconfirmkz01"), QStringLiteral("pconfirmkn01"),
        QStringLiteral("pconfirmkw02icenew"), QStringLiteral("pconfirmkq02"), QStringLiteral("pconfirmkf02"),
        QStringLiteral("pconfirmkx02"), QStringLiteral("pconfirmki90"), QStringLiteral("pconfirmks02"),
        QStringLiteral("pconfirmki03a"), QStringLiteral("pconfirmki03b"), QStringLiteral("pconfirmkx01"),
        QStringLiteral("pconfirmkx03"), QStringLiteral("pconfirmka05"), QStringLiteral("pconfirmkf01"),
        QStringLiteral("pconfirmkm02"), QStringLiteral("pconfirmkq01"), QStringLiteral("pconfirmki04"),
        QStringLiteral("pconfirmkj01"), QStringLiteral("pconfirmkw01"),
    };
}

QString sheetdeskTablesFolder()
{
    return korvan::installPath(QStringLiteral("sheetdesk"));
}

SheetdeskShell::SheetdeskShell(SheetProgram& program)
    : m_program(program)
{
}

void SheetdeskShell::formShow()
{
    m_program.loadOptionTree();
    m_program.loadicselecttree();
}

const Member* SheetdeskShell::fromSelectedChip()
{
    if (!m_program.state.selectedchipnode) {
        m_program.noChipSelected();
        return nullptr;
    }
    const SheetProgram::ChipTypeRead type = m_program.readChipType();
    if (!type.ok) {
        m_program.showException(type.error);
        return nullptr;
    }
    // With no value present, the chip type of an earlier read stays in the state and decides the
    // sheet.
    if (type.present)
        m_program.state.chiptype = type.value;
    return findMemberForChipType(kSheetdesk, m_program.state.chiptype);
}

const Member* SheetdeskShell::viewTarget()
{
    // The loads come before the chip node is tested, so the choice follows the trees as they are
    // now.
    m_program.loadOptionTree();
    m_program.loadicselecttree();
    return fromSelectedChip();
}

const Member* SheetdeskShell::printTarget()
{
    return fromSelectedChip();
}

} // namespace sheets
