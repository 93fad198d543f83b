#pragma once
// Reading and saving the trees of the tree store, and the rule that keeps
// what a running IDE wrote into the selection tree: before the programmer
// changes a key it copies the IDE's keys of the selected chip from the file.
#include "rigdesk/state/rigdeskstate.h"
#include "shared/textfile.h"

#include <optional>

namespace rigdesk {

// The keys the IDE owns in the selection tree.
const QStringList& emudeskOwnedKeys();

// Copies the IDE's keys of the selected chip on disk ("icselect.dat") into
// selectedchipnode, in memory only. Nothing changes when the file is
// missing, no chip of it is selected or no chip is selected in memory; a key
// missing on either side is left alone.
void reloadselectedfilekeys(RigdeskState& state);

// Loads a tree file of its kind given in its Windows form; a file that is
// missing or not of the kind is told in a box naming it and what is wrong
// (korvan::prompts::fileNotRead), and the tree is left as it was.
[[nodiscard]] bool loadTreeFile(RigdeskState& state, korvan::Tree& tree, const QString& windowsPath,
    const korvan::TreeKind& kind);
// Reads "systemstatus.dat" into statustree and judges it (a status tree,
// key 3 a number); what is wrong is told in a box naming the file, and the
// tree, keeping the values read before, is then written nowhere.
[[nodiscard]] bool loadStatusTree(RigdeskState& state);
// Writes a tree back over the file it was read from (a tree that was not
// read from it is not written: the file stays as it is); a failed save is reported (once, until a save of the
// file works again) and the old file stays. Not for the selection and
// option trees, which are saved with the mask-option file they give:
[[nodiscard]] bool saveTreeFile(RigdeskState& state, const korvan::Tree& tree, const QString& windowsPath);
void saveTreeFile(RigdeskState& state, const MaskSourceTree& tree, const QString& windowsPath) = delete;
// The selection tree saved, with the selected chip's mask-option file when
// the trees give it other bytes than it holds (masksources.h): whatever a
// command changed in the tree, the two files are saved as one change.
[[nodiscard]] bool saveSelectionTree(RigdeskState& state);

// The markers the options of a chip carry (every option, or one), kept to
// be put back when a change of them could not be saved: the option tree in
// memory then says again what its file says.
class OptionMarks {
public:
    explicit OptionMarks(const korvan::TreeNode* chipOptions, int onlyItem = -1);
    void restore(korvan::TreeNode* chipOptions) const;
    [[nodiscard]] bool operator==(const OptionMarks&) const = default;

private:
    QList<int> m_items;
    QList<QList<QStringList>> m_markers;  // [item][choice]: its children's texts
};

// Sets the value of every key of the chip with that name, as the walk over
// the chip's keys does; false (and nothing added) when the chip has none.
[[nodiscard]] bool setExistingKey(korvan::TreeNode* chip, const QString& name, const QString& value);

// Where the programmer's file dialogs open for a chip: the folder of its
// program file keys (filepath, else the folder of fileload: the chip's
// sample folder), else the installation folder, as the IDE's dialogs do.
QString chipdialogfolder(const korvan::TreeNode* chip);

// A file that the chip's key named key names at path, as the file layer
// writes it: only inside the installation folder or the chip's project
// folders, which are its "filepath" and the folder of its body
// ("confirmletterbody", the program the download and the sheets take).
korvan::DataPath dataPath(const korvan::TreeNode* chip, const QString& key, const QString& path);
// A file named from the touch-pad tool's default configuration (the option
// file beside the configuration it records): only inside the installation
// folder or the chip's project folder, its "filepath" and the folder of its
// program ("fileload"). Not the folder of "confirmletterbody": the touch-pad
// body load sets that key from the very record it judges.
korvan::DataPath touchpadDataPath(const korvan::TreeNode* chip, const QString& key, const QString& path);
// A file of the chip's own folder in the installation ("emulatorpath"):
// only inside the installation folder.
korvan::DataPath installDataPath(const QString& key, const QString& path);

// Decimal value of a key; nullopt when the key is missing or not a number.
[[nodiscard]] std::optional<int> intKey(const korvan::TreeNode* chip, const QString& name);

// Replaces count characters from position (counted from 1); a text shorter
// than the position gets the new text appended.
QString replaceAt(const QString& text, int position, int count, const QString& with);

} // namespace rigdesk
