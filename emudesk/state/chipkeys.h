#pragma once
// The selected chip's keys as emudesk writes them back, and the save of the
// whole selection tree to "icselect.dat".
#include "emudesk/state/emudeskstate.h"
#include "shared/textfile.h"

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

// A file that the chip's key named key names at path, as the file layer
// writes it: only inside the installation folder or the chip's project
// folders, which are its "filepath", the folder of the loaded program and,
// in C mode, the folder of the loaded HEX file.
korvan::DataPath dataPath(const EmudeskState& state, const QString& key, const QString& path);

} // namespace emudesk
