#pragma once
// The hand-editing commands of the tree stores: each works on the tree in
// memory and the node the user has selected; none of them saves a file.
#include "shared/treefile.h"

namespace korvan::treeedit {

// "unnamed node": a top-level node when the tree is empty (whether or not
// a node is selected), else the first child of the selected node. Returns
// the new node, nullptr when nothing was added.
TreeNode* addTree(Tree& tree, TreeNode* selected);
// The selected node with its subtree, without asking.
[[nodiscard]] bool deleteTree(Tree& tree, TreeNode* selected);
// "inserted node" just before the selected node, as its sibling.
TreeNode* insertTree(TreeNode* selected);
// Sorts the selected node's children by text in byte order; equal texts
// keep their order.
void sortTree(TreeNode* selected);
// "option1" to "option7" just before the selected node, in that order.
void addOption(TreeNode* selected);
// Gives every child of the selected node the choices "on 1" (marked with
// "true") and "off 0" in front of its former children.
void addOnOff(TreeNode* selected);
// The node two steps after the selected one in tree order; nullptr when
// the tree ends before.
TreeNode* twoStepsOn(TreeNode* selected);
// True when node is one of the tree's nodes. Safe for a pointer to a node
// deleted since: the pointer is only compared.
[[nodiscard]] bool holds(const Tree& tree, const TreeNode* node);

} // namespace korvan::treeedit
