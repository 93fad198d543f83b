#pragma once
// The touch-pad configuration tree (".cfg"): root > series container >
// series > bodies > option sections > keys > values, and beside the series
// container the record node, whose first two keys hold the last saved
// configuration path and the touch-pad function number. Structure nodes are
// found by position, sections and keys by exact text.
#include "shared/treefile.h"

#include <QString>

namespace padtuner {

using korvan::Tree;
using korvan::TreeNode;

// The root (the tree's first node), the series container (its first child)
// and the record node (its second child); nullptr when missing.
TreeNode* cfgRoot(const Tree& tree);
TreeNode* seriesContainer(const Tree& tree);
TreeNode* recordNode(const Tree& tree);

// The value of a key: its first child's text. has is false (and the text
// empty) when the key has no child.
QString keyValue(const TreeNode* key, bool* has = nullptr);
// The value node of record key i (0: last configuration, 1: function
// number); nullptr when the tree lacks it.
TreeNode* recordValueNode(const Tree& tree, int key);

// A body is marked when its first child's first child reads "true".
[[nodiscard]] bool isMarkedBody(const TreeNode* body);

struct BodyPlace {
    bool found = false;
    int seriesindex = 0;
    int bodyindex = 0;
    TreeNode* seriesnode = nullptr;
    TreeNode* bodynode = nullptr;
};
// The first marked body in tree order.
BodyPlace findMarkedBody(const Tree& tree);

// The value of the last "objfilename" child of body; false when it has none.
[[nodiscard]] bool objFileNameOf(const TreeNode* body, QString* name);

// The transform object file of a configuration: "NAME.cfg" gives
// "NAME.obj"; a path that rule would let collide with another keeps its
// whole name (korvan::touchpadCompanionPath).
QString transformPathOf(const QString& cfgpath);

} // namespace padtuner
