#include "shared/selectiontree.h"

#include "shared/installfolder.h"
#include "shared/prompter.h"
#include "shared/statefiles.h"
#include "shared/textfile.h"
#include "shared/treekinds.h"

namespace korvan {

TreeNode* keyValueNode(const TreeNode* chip, const QString& name)
{
    if (!chip)
        return nullptr;
    TreeNode* value = nullptr;
    bool found = false;
    for (int i = 0; i < chip->childCount(); ++i) {
        TreeNode* key = chip->child(i);
        if (key->text() == name) {
            found = true;
            value = key->firstChild();
        }
    }
    return found ? value : nullptr;
}

QStringList chipProjectFolders(const TreeNode* chip)
{
    return {keyValue(chip, QStringLiteral("filepath")), folderPart(keyValue(chip, QStringLiteral("fileload")))};
}

std::optional<QString> readKey(const TreeNode* chip, const QString& name)
{
    if (TreeNode* v = keyValueNode(chip, name))
        return v->text();
    return std::nullopt;
}

QString keyValue(const TreeNode* chip, const QString& name, const QString& fallback)
{
    return readKey(chip, name).value_or(fallback);
}

void writeKey(TreeNode* chip, const QString& name, const QString& value)
{
    if (!chip)
        return;
    bool found = false;
    for (int i = 0; i < chip->childCount(); ++i) {
        TreeNode* key = chip->child(i);
        if (key->text() != name)
            continue;
        found = true;
        if (TreeNode* v = key->firstChild())
            v->setText(value);
        else
            key->addChild(value);
    }
    if (!found)
        chip->addChild(name)->addChild(value);
}

bool chipIsSelected(const TreeNode* chip)
{
    if (!chip)
        return false;
    const TreeNode* flag = chip->firstChild();
    const TreeNode* value = flag ? flag->firstChild() : nullptr;
    return value && value->text() == QLatin1String("true");
}

TreeNode* chipAt(const Tree& tree, int group, int chip)
{
    TreeNode* root = tree.first();
    TreeNode* g = root ? root->child(group) : nullptr;
    return g ? g->child(chip) : nullptr;
}

SelectedChip findSelectedChip(const Tree& selection, const Tree* options)
{
    SelectedChip result;
    TreeNode* root = selection.first();
    if (!root)
        return result;
    for (int g = 0; g < root->childCount(); ++g) {
        TreeNode* group = root->child(g);
        for (int c = 0; c < group->childCount(); ++c) {
            TreeNode* chip = group->child(c);
            if (chipIsSelected(chip)) {
                result.group = g;
                result.chip = c;
                result.chipNode = chip;
                result.optionNode = options ? chipAt(*options, g, c) : nullptr;
                return result;
            }
        }
    }
    return result;
}

QString noChipText(const Tree& selection, const QString& path, const QString& remedy)
{
    const TreeNode* root = selection.first();
    for (int g = 0; root && g < root->childCount(); ++g)
        if (root->child(g)->childCount() > 0)
            return prompts::noChipSelectedText(path, remedy);
    return shownPath(path) + QStringLiteral("\n holds no chip: it is not a selection tree.\n please confirm.\n");
}

void tellNoChip(Prompter& p, const Tree& selection, const QString& path, const QString& remedy)
{
    p.messageBox(Prompter::Warning, prompts::kNoChipCaption, noChipText(selection, path, remedy), Prompter::Ok);
}

namespace {
QString selectedName(const SelectedChip& chip)
{
    return chip.valid() ? chip.chipNode->text() : QString();
}

// What is wrong with a copy of the selection tree that does not select the
// tree's chip, as found: only a copy that selects another chip is what a
// selection cut short between the two files leaves.
QString copyFault(const Tree& copy, const SelectedChip& copied)
{
    if (copied.valid())
        return QStringLiteral("selected %1: a chip selection was cut short between the two files")
            .arg(selectedName(copied));
    const TreeNode* root = copy.first();
    if (!root)
        return QStringLiteral("is empty");
    for (int g = 0; g < root->childCount(); ++g)
        if (root->child(g)->childCount() > 0)
            return QStringLiteral("selects no chip: none of its chips reads \"true\"");
    return QStringLiteral("holds no chip: it is not a selection tree");
}
} // namespace

SelectionPair mendSelectionPair(Prompter& p)
{
    // Neither program changes the pair while it is looked at: a selection
    // half written by the other is never taken for one a kill cut short.
    const StateFilesLock lock;
    const QString treePath = installPath(QStringLiteral("icselect.dat"));
    const QString copyPath = installPath(QStringLiteral("icselectend.dat"));
    // The copy is read first: a selection that goes on meanwhile writes the
    // tree before the copy, so the tree read after it is never older.
    const QString copyMark = fileChangeMark(copyPath);
    Tree copy;
    Tree tree;
    QByteArray treeBytes;
    QByteArray copyBytes;
    if (!copy.load(copyPath, treekinds::selection, copyBytes, nullptr)
        || !tree.load(treePath, treekinds::selection, treeBytes, nullptr))
        return SelectionPair::OneChip;
    const SelectedChip kept = findSelectedChip(tree);
    const SelectedChip copied = findSelectedChip(copy);
    if (!kept.valid()
        || (copied.valid() && copied.group == kept.group && copied.chip == kept.chip
            && selectedName(copied) == selectedName(kept)))
        return SelectionPair::OneChip;
    if (fileChangeMark(copyPath) != copyMark)
        return SelectionPair::OneChip;
    QString error;
    if (!saveFileAtomic(copyPath, treeBytes, &error)) {
        prompts::saveFailed(p, error);
        return SelectionPair::NotMended;
    }
    p.messageBox(Prompter::Warning, kSelectionPairCaption,
        QStringLiteral("%1 selects the chip %2, but its copy %3 %4.\n The selection of %1 is kept: %3 now selects %2 "
                       "too.\n")
            .arg(shownPath(treePath), selectedName(kept), shownPath(copyPath), copyFault(copy, copied)),
        Prompter::Ok);
    return SelectionPair::Mended;
}

QString optionTreeDisagrees(const Tree& options, const Tree& selection, const QString& selectionPath)
{
    const TreeNode* optionRoot = options.first();
    const TreeNode* selectionRoot = selection.first();
    if (!optionRoot || !selectionRoot)
        return QString();
    // A selection tree that holds no chip is no selection tree (its reader
    // tells that): nothing to go with.
    bool chips = false;
    for (int g = 0; g < selectionRoot->childCount() && !chips; ++g)
        chips = selectionRoot->child(g)->childCount() > 0;
    if (!chips)
        return QString();
    const QString tail = QStringLiteral(": it is not the option tree of its selection tree");
    if (optionRoot->childCount() != selectionRoot->childCount())
        return QStringLiteral("it holds %1 series, the selection tree %2 %3")
                   .arg(optionRoot->childCount())
                   .arg(shownPath(selectionPath))
                   .arg(selectionRoot->childCount())
            + tail;
    for (int g = 0; g < optionRoot->childCount(); ++g) {
        const TreeNode* series = optionRoot->child(g);
        const int chips = selectionRoot->child(g)->childCount();
        if (series->childCount() != chips)
            return QStringLiteral("its series %1 (\"%2\") holds %3 chips, the selection tree %4 %5")
                       .arg(QString::number(g + 1), series->text(), QString::number(series->childCount()),
                           shownPath(selectionPath), QString::number(chips))
                + tail;
    }
    return QString();
}

int chosenChoice(const TreeNode* option)
{
    if (!option)
        return -1;
    for (int i = 0; i < option->childCount(); ++i)
        if (option->child(i)->childCount() > 0)
            return i;
    return -1;
}

void markChoice(TreeNode* option, int choiceIndex)
{
    if (!option)
        return;
    for (int i = 0; i < option->childCount(); ++i)
        option->child(i)->removeChildren();
    if (TreeNode* chosen = option->child(choiceIndex))
        chosen->addFirstChild(QStringLiteral("true"));
}

} // namespace korvan
