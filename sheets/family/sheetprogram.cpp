/*
 * Loads the option tree and the selection tree, finds the selected chip and keeps pointers to its
 * nodes in the shared state. The two trees are tied together only by position: the group and chip
 * indexes found in the selection tree are used to reach the matching nodes of the option tree. The
 * node pointers lead into the trees, so each load must drop or find them again. Either tree may be
 * loaded first, as both loads look up the option nodes.
 */
#include "sheets/family/sheetprogram.h"

#include "shared/clock.h"
#include "shared/installfolder.h"
#include "shared/prompter.h"
#include "shared/selectiontree.h"
#include "shared/textfile.h"
#include "shared/treekinds.h"


namespace sheets {

SheetProgram::SheetProgram(korvan::Prompter& prompter, korvan::Clock& clock, const QString& tablesFolder,
    const QString& programName)
    : m_prompter(prompter)
    , m_clock(clock)
    , m_tablesFolder(tablesFolder)
    , m_programName(programName)
{
}

void SheetProgram::removeSaveLeftovers() const
{
    korvan::removeSaveLeftovers({korvan::korvanHome(), korvan::localPath(m_tablesFolder)});
}

// A function given through setToday wins; without one the system date is used.
QDate SheetProgram::today() const
{
    return m_today ? m_today() : QDate::currentDate();
}

void SheetProgram::noChipSelected() const
{
    m_prompter.messageBox(korvan::Prompter::Warning, QStringLiteral("file not valid"),
        korvan::shownPath(selectionTreePath()) + QStringLiteral("\n no chip is selected.\n please confirm.\n"),
        korvan::Prompter::Ok);
}

QString SheetProgram::optionTreePath()
{
    return QStringLiteral("c:\\Program Files\\KORVAN ICE\\opticselect.dat");
}

QString SheetProgram::selectionTreePath()
{
    return QStringLiteral("c:\\Program Files\\KORVAN ICE\\icselect.dat");
}

void SheetProgram::loadOptionTree()
{
    const QString local = korvan::localPath(optionTreePath());
    // The option nodes point into the tree that is about to be replaced.
    state.selectedoptiongroupnode = nullptr;
    state.selectedoptionnode = nullptr;
    QString error;
    if (!state.microtree.load(local, korvan::treekinds::options, &error))
        korvan::prompts::fileNotRead(m_prompter, optionTreePath(), error);
    // The chip node is found again at the places of the selection tree.
    if (state.selectedchipnode) {
        // The indexes are usable here because findconfirmchip sets them together with the chip
        // node. This also runs after a failed load, since the option nodes were cleared above.
        state.selectedoptiongroupnode = state.microtree.first() ? state.microtree.first()->child(state.selectedgroupindex) : nullptr;
        state.selectedoptionnode = state.selectedoptiongroupnode ? state.selectedoptiongroupnode->child(state.selectedchipindex) : nullptr;
    }
}

void SheetProgram::loadicselecttree()
{
    m_clock.sleepMs(50);
    const QString local = korvan::localPath(selectionTreePath());
    QString error;
    if (state.selecttree.load(local, korvan::treekinds::selection, &error))
        state.selectedchipnode = nullptr;   // pointed into the tree just replaced
    else
        korvan::prompts::fileNotRead(m_prompter, selectionTreePath(), error);
    // Runs after a failed load too, so the selection matches whatever tree is held now.
    findconfirmchip();
}

// Everything is cleared first, so an empty tree or one without a selected chip leaves null and -1
// behind. The first match ends the search: for the third chip of the second group the indexes are
// 1 and 2, and the option nodes are child 1 of the option root and child 2 of that. They stay null
// if the option tree has no root.
void SheetProgram::findconfirmchip()
{
    state.selectedchipnode = nullptr;
    state.selectedgroupindex = -1;
    state.selectedchipindex = -1;
    state.selectedoptiongroupnode = nullptr;
    state.selectedoptionnode = nullptr;
    const korvan::TreeNode* root = state.selecttree.first();
    if (!root)
        return;
    for (int g = 0; g < root->childCount(); ++g) {
        const korvan::TreeNode* group = root->child(g);
        for (int c = 0; c < group->childCount(); ++c) {
            korvan::TreeNode* chip = group->child(c);
            if (korvan::chipIsSelected(chip)) {
                state.selectedgroupindex = g;
                state.selectedchipindex = c;
                state.selectedchipnode = chip;
                const korvan::TreeNode* optionRoot = state.microtree.first();
                state.selectedoptiongroupnode = optionRoot ? optionRoot->child(g) : nullptr;
                state.selectedoptionnode = state.selectedoptiongroupnode ? state.selectedoptiongroupnode->child(c) : nullptr;
                return;
            }
        }
    }
}

SheetProgram::ChipTypeRead SheetProgram::readChipType() const
{
    ChipTypeRead r;
    const std::optional<QString> v = korvan::readKey(state.selectedchipnode, QStringLiteral("confirmid"));
    if (!v)
        return r;
    r.present = true;
    bool ok = false;
    // Base 10 is fixed, so "12" gives 12, while "12a", an empty text or a number too large for an
    // int takes the error path and leaves value at 0.
    const int n = v->toInt(&ok, 10);
    if (!ok) {
        r.ok = false;
        r.error = QStringLiteral("'%1' is not a valid integer value").arg(*v);
        return r;
    }
    r.value = n;
    return r;
}

void SheetProgram::showException(const QString& text) const
{
    m_prompter.messageBox(korvan::Prompter::Critical, m_programName, text, korvan::Prompter::Ok);
}

QString sheetFileNamePart(const QString& path)
{
    // Without a separator all three searches give -1, and the whole text is returned from position
    // 0. A path ending in a separator gives an empty name.
    const int cut = std::max({path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')),
        path.lastIndexOf(QLatin1Char(':'))});
    return path.mid(cut + 1);
}

} // namespace sheets
