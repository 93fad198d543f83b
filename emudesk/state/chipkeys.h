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
[[nodiscard]] bool hasKey(const korvan::TreeNode* chip, const QString& name);

// The local path of "icselect.dat".
QString selectTreePath();
// Copies into the selected chip in memory the keys its mask-option bytes are
// built from (the clock keys and the OTP lock) as "icselect.dat" holds them
// now. The programmer writes those keys, with the mask-option file they give,
// while the IDE runs: the IDE's copy of them may be old. Nothing changes when
// the file cannot be read or holds another chip at the selected chip's place.
void takeMaskKeysFromFile(EmudeskState& state);
// Saves selecttree whole, its mask keys first taken from the file (so a save
// of the IDE never puts back a clock or lock the programmer changed), and
// then its copy "icselectend.dat" as a chip selection does; a failure is
// told through the prompter once, not again at every save, until the file
// is written again.
[[nodiscard]] bool saveSelectTree(EmudeskState& state, korvan::Prompter& prompter);
// Saves one of the C project's trees to the path its key names (see
// dataPath); a failure is told once for that path, until it saves again.
[[nodiscard]] bool saveProjectTree(
    EmudeskState& state, korvan::Prompter& prompter, const korvan::Tree& tree, const QString& key, const QString& path);

// A file that the chip's key named key names at path, as the file layer
// writes it: only inside the installation folder or the chip's project
// folders, which are its "filepath", the folder of the loaded program and,
// in C mode, the folder of the loaded HEX file.
korvan::DataPath dataPath(const EmudeskState& state, const QString& key, const QString& path);

} // namespace emudesk
