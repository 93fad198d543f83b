#pragma once
// The selection tree ("icselect.dat": root / series / chip / key / value) and
// the option tree ("opticselect.dat": root / series / chip / option / choice
// / marker). The two are parallel by position only.
#include "shared/treefile.h"

#include <optional>

namespace korvan {

class Prompter;

// The value of a chip's key: the first child of the LAST key node whose text
// equals name exactly. nullopt when there is no such key (or it has no value
// node), so the caller keeps its previous value.
[[nodiscard]] std::optional<QString> readKey(const TreeNode* chip, const QString& name);
// As readKey, with a fallback for a missing key.
QString keyValue(const TreeNode* chip, const QString& name, const QString& fallback = QString());
// The value node of the last key named name, or nullptr.
TreeNode* keyValueNode(const TreeNode* chip, const QString& name);
// Sets the value of every key named name (readers take the last, both are
// written); a path in the installation's own form (pathKeyValue). A missing
// key is added at the end of the chip's keys; a key without a value node
// gets one. The caller saves the tree.
void writeKey(TreeNode* chip, const QString& name, const QString& value);
// The same for a key the chip has; false, and nothing added, when it has
// none (a key the chip lacks is not made up).
[[nodiscard]] bool setExistingKey(TreeNode* chip, const QString& name, const QString& value);

// A chip's project folders as its keys give them: its "filepath" and the
// folder of its program ("fileload"); empty texts for keys it lacks.
QStringList chipProjectFolders(const TreeNode* chip);

// The selection flag: the first key's value is exactly "true".
[[nodiscard]] bool chipIsSelected(const TreeNode* chip);

// Chip at group g, place c of a selection or option tree (first top-level
// node's children); nullptr when the tree is shorter.
TreeNode* chipAt(const Tree& tree, int group, int chip);

struct SelectedChip {
    int group = -1;
    int chip = -1;
    TreeNode* chipNode = nullptr;     // selectedchipnode
    TreeNode* optionNode = nullptr;   // selectedoptionnode; nullptr when the option tree is shorter
    [[nodiscard]] bool valid() const { return chipNode != nullptr; }
};

// The first chip in tree order whose flag reads "true". Invalid (no chip)
// when none does; optionNode is nullptr when the option tree has no chip at
// that position.
SelectedChip findSelectedChip(const Tree& selection, const Tree* options = nullptr);

// What the user is told when a selection tree as read selects no chip: the
// file's path and what is wrong, either that it holds no chip at all (it is
// not a selection tree: one long line, bytes that are no text) or that none
// of its chips reads "true" (with remedy, what the user may do about it).
QString noChipText(const Tree& selection, const QString& path, const QString& remedy);
// The same in a warning box "chip not selected".
void tellNoChip(Prompter& p, const Tree& selection, const QString& path, const QString& remedy);

// The pair a chip selection writes: the selection tree "icselect.dat" and
// its copy "icselectend.dat", which a running IDE watches to learn of a new
// selection. The selection saves the tree, then copies it: the tree is the
// selection, the copy follows it. A programmer killed between the two
// leaves them whole on different chips, and an IDE started on the tree
// would take the copy for a new selection and close.
//
// mendSelectionPair, run by each program at its start (and by the
// programmer's ICE before it starts an IDE): when the tree selects a chip
// and the copy, read whole as a tree, selects another one (by its place or
// its name) or none, the copy is made anew from the tree's bytes, and the
// user is told once, in a box that names both files and the chip kept. A
// pair that agrees, a tree that selects no chip and a file that cannot be
// read are left as they are (their readers tell those). The pair is looked
// at and mended under the installation's lock, so a selection another
// program makes meanwhile is never taken for one cut short; where the lock
// cannot be had a pair found apart is left for the next start, and the
// user told (a pair that agrees tells nothing).
enum class SelectionPair {
    OneChip,     // both name the same chip, or there is nothing to mend
    Mended,      // the copy was made anew: both name the tree's chip
    NotMended,   // the copy could not be written (told)
};
[[nodiscard]] SelectionPair mendSelectionPair(Prompter& p);
inline const QString kSelectionPairCaption = QStringLiteral("chip selection");

// How the programs read a chip's keys. A key not listed is text, read as it
// is.
enum class KeyKind {
    Text,
    ChipType,    // "confirmid": a whole number from 0 to 93
    Number,      // a whole decimal number within the key's range
    HexAddress,  // four hex digits ("motherrom")
    Path,        // a file or folder: written in the installation's own form (pathKeyValue)
};
struct KeyRule {
    KeyKind kind = KeyKind::Text;
    int min = 0;
    int max = 0;
};
KeyRule keyRule(const QString& name);

// What is wrong with the keys of a chip that the programs read as its chip
// type or as numbers: the first such key whose value they cannot take, as a
// box says it ("<file>\n the chip kf02: key \"confirmid\" holds \"abc\", which is
// not a chip type (a whole number from 0 to 93).\n"), or a chip without
// its chip type ("confirmid"); empty when every one holds what its readers
// take. Judged when the chip is read, before any of
// its keys is used: nothing is built from a chip that fails.
QString chipKeysFault(const TreeNode* chip, const QString& path);
inline const QString kKeyFaultCaption = QStringLiteral("key value error");

// A path as a key holds it: one inside the installation folder in the
// installation's own form ("c:\Program Files\KORVAN ICE\SAMPLES\kf02\back.obj",
// as the demo's keys are), so a copied or moved installation finds its own
// files; any other path as it is. A key that is no path keeps its value.
QString pathKeyValue(const QString& name, const QString& value);

// A selection tree that holds fewer series than the option tree beside it,
// or fewer chips in its last series while every series before it holds the
// option tree's: a selection tree cut short at a chip (a cut inside a chip
// its shape refuses). A reason naming both files ("it holds ... : it is cut
// short"); empty otherwise, also when the two disagree elsewhere (the
// option tree is then the one that does not go with its selection tree).
QString selectionTreeCutShort(const Tree& selection, const Tree& options, const QString& optionsPath);

// What keeps an option tree from going with the selection tree read beside
// it: the two are parallel by position, so the option tree holds as many
// series as the selection tree, and as many chips in each (an option tree
// cut short holds fewer). A reason ("it holds 3 series, the selection tree
// <path> 13"); empty when they agree, or when either holds no tree or the
// selection tree no chip (its reader told that).
QString optionTreeDisagrees(const Tree& options, const Tree& selection, const QString& selectionPath);

// Option trees: the choice index that carries a marker (a child), -1 for none.
int chosenChoice(const TreeNode* option);
// Deletes the marker of every choice of the option and adds "true" as the
// first child of the chosen one. Out of range: every marker cleared.
void markChoice(TreeNode* option, int choiceIndex);

} // namespace korvan
