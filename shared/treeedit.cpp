#include "shared/treeedit.h"

namespace korvan::treeedit {

TreeNode* addTree(Tree& tree, TreeNode* selected)
{
    if (tree.isEmpty())
        return tree.addTop(QStringLiteral("unnamed node"));
    if (!selected)
        return nullptr;
    return selected->addFirstChild(QStringLiteral("unnamed node"));
}

bool deleteTree(Tree& tree, TreeNode* selected)
{
    if (!selected || !holds(tree, selected))
        return false;
    tree.remove(selected);
    return true;
}

TreeNode* insertTree(TreeNode* selected)
{
    return selected ? selected->insertBefore(QStringLiteral("inserted node")) : nullptr;
}

void sortTree(TreeNode* selected)
{
    if (!selected)
        return;
    // The bubble sort of the command: a greater text lets its next sibling
    // pass in front of it, so equal texts never change places.
    for (int k = selected->childCount(); k > 1; --k) {
        TreeNode* cursor = selected->firstChild();
        for (int step = 0; step < k - 1 && cursor; ++step) {
            TreeNode* sibling = cursor->nextSibling();
            if (!sibling)
                break;
            if (QString::compare(cursor->text(), sibling->text(), Qt::CaseSensitive) > 0)
                (void)sibling->moveBefore(cursor); // a next sibling before its neighbour: never refused
            else
                cursor = sibling;
        }
    }
}

void addOption(TreeNode* selected)
{
    if (!selected || !selected->parent())
        return;
    for (int i = 1; i <= 7; ++i)
        selected->insertBefore(QStringLiteral("option%1").arg(i));
}

void addOnOff(TreeNode* selected)
{
    if (!selected)
        return;
    for (int i = 0; i < selected->childCount(); ++i) {
        TreeNode* choice = selected->child(i);
        choice->addFirstChild(QStringLiteral("off 0"));
        choice->addFirstChild(QStringLiteral("on 1"))->addFirstChild(QStringLiteral("true"));
    }
}

TreeNode* twoStepsOn(TreeNode* selected)
{
    TreeNode* one = selected ? selected->next() : nullptr;
    return one ? one->next() : nullptr;
}

bool holds(const Tree& tree, const TreeNode* node)
{
    // Searched from the tree down, never through node itself: a remembered
    // node may have been deleted since, and must not be touched then.
    if (!node)
        return false;
    for (const TreeNode* n = tree.first(); n; n = n->next())
        if (n == node)
            return true;
    return false;
}

} // namespace korvan::treeedit
