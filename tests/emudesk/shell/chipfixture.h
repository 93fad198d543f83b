#pragma once
// Test helpers: choose the selected chip of a test installation's selection
// tree and change its keys.
#include "shared/selectiontree.h"
#include "shared/treefile.h"
#include "support/testinstall.h"

#include <QtTest>

#include <functional>

namespace emudesk::test {

inline korvan::TreeNode* chipOfType(const korvan::Tree& tree, int type)
{
    korvan::TreeNode* root = tree.first();
    for (int g = 0; root && g < root->childCount(); ++g)
        for (int c = 0; c < root->child(g)->childCount(); ++c) {
            korvan::TreeNode* chip = root->child(g)->child(c);
            if (korvan::keyValue(chip, QStringLiteral("confirmid")) == QString::number(type))
                return chip;
        }
    return nullptr;
}

// Makes the chip of the type the only selected one in the installation's
// selection; edit may change its keys before the tree is saved (with its
// copy, saveChipSelection).
inline bool selectChip(const korvan::test::TestInstall& inst, int type,
    const std::function<void(korvan::TreeNode*)>& edit = {})
{
    korvan::Tree tree;
    if (!tree.load(inst.path(QStringLiteral("icselect.dat"))))
        return false;
    korvan::TreeNode* root = tree.first();
    for (int g = 0; g < root->childCount(); ++g)
        for (int c = 0; c < root->child(g)->childCount(); ++c)
            root->child(g)->child(c)->firstChild()->firstChild()->setText(QStringLiteral("false"));
    korvan::TreeNode* chip = chipOfType(tree, type);
    if (!chip)
        return false;
    chip->firstChild()->firstChild()->setText(QStringLiteral("true"));
    if (edit)
        edit(chip);
    return korvan::test::saveChipSelection(inst.home(), tree);
}

inline void removeKey(korvan::TreeNode* chip, const QString& name)
{
    for (int i = chip->childCount() - 1; i >= 0; --i)
        if (chip->child(i)->text() == name)
            chip->removeChild(i);
}

// Moves the key node named name to the end of the chip's keys.
inline void moveKeyToEnd(korvan::TreeNode* chip, const QString& name)
{
    for (int i = 0; i < chip->childCount(); ++i)
        if (chip->child(i)->text() == name) {
            const QString value = chip->child(i)->firstChild() ? chip->child(i)->firstChild()->text() : QString();
            chip->removeChild(i);
            chip->addChild(name)->addChild(value);
            return;
        }
}

} // namespace emudesk::test
