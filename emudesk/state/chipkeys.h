#pragma once
// The selected chip's keys as emudesk writes them back, and the save of the
// whole selection tree to "icselect.dat".
#include "emudesk/state/emudeskstate.h"

namespace korvan {
class Prompter;
}

namespace emudesk {

// Sets the value of every key node of chip named name. A key that the chip
// lacks is not written (unlike korvan::writeKey, which adds it).
void setExistingKey(korvan::TreeNode* chip, const QString& name, const QString& value);
bool hasKey(const korvan::TreeNode* chip, const QString& name);

// The local path of "icselect.dat".
QString selectTreePath();
// Saves selecttree whole; a failure is reported through the prompter.
bool saveSelectTree(EmudeskState& state, korvan::Prompter& prompter);

} // namespace emudesk
