#pragma once
// The selected chip's keys as emudesk writes them back, and their save into
// "icselect.dat".
#include "emudesk/state/emudeskstate.h"
#include "shared/selectiontree.h"
#include "shared/textfile.h"

namespace korvan {
class Prompter;
}

namespace emudesk {

// Sets the value of every key node of chip named name (selectiontree.h). A
// key that the chip lacks is not written (unlike korvan::writeKey, which
// adds it).
using korvan::setExistingKey;
[[nodiscard]] bool hasKey(const korvan::TreeNode* chip, const QString& name);

// The local path of "icselect.dat".
QString selectTreePath();
// Brings selecttree up to "icselect.dat" as it is now: every key the
// programmer (or another program) changed there since the IDE read or wrote
// it, and that the IDE has not changed, is taken (statefiles.h): the clock
// keys and OTP lock a ROM text's mask bytes are built from, among others.
// A file that cannot be read leaves the tree as it is.
void takeSelectionFileChanges(EmudeskState& state);
// Saves the keys the IDE set in selecttree (whatever its copy held), each
// into "icselect.dat" as it is now (a key the programmer wrote since stays
// the programmer's: the IDE never writes a key it did not set), and with it
// the copy "icselectend.dat" as a chip selection does, both or neither; a
// failure is told in one box each time, ending with whatNotDone (what the
// command leaves undone).
[[nodiscard]] bool saveSelectTree(
    EmudeskState& state, korvan::Prompter& prompter, const QString& whatNotDone = QString());
// The "Watch for check" tree store's "Save Tree" at the path the user
// chose: over "icselect.dat", what the user edited in the tree merged into
// the file as it is now, with the copy "icselectend.dat" (a tree whose
// series or chips he changed, or that does not stand for the file, whole,
// once he heard what that puts back); elsewhere, the tree alone. Failures
// are told.
[[nodiscard]] bool saveSelectTreeAs(EmudeskState& state, korvan::Prompter& prompter, const korvan::ChosenPath& path);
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
