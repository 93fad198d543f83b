#pragma once
// Reading and saving the trees of the tree store. What a running IDE writes
// into the selection tree stays its own: the programmer's saves merge only
// the keys it changed into the file as it is (statefiles.h).
#include "rigdesk/state/rigdeskstate.h"
#include "shared/selectiontree.h"
#include "shared/textfile.h"

#include <optional>

namespace rigdesk {

// Brings the selection tree in memory up to "icselect.dat" as it is now:
// every key another program (the IDE) changed there since the programmer
// read or wrote it, and that the programmer has not changed, is taken
// (statefiles.h). A file that cannot be read leaves the tree as it is.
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
// The keys of "systemstatus.dat" the programmer changed, written into the
// file as it is (the IDE's key stays its own), with the end copy
// "systemstatusend.dat" when asked, both or neither. Only a tree read from
// the file and judged good is written; a failed save is told each time.
[[nodiscard]] bool saveStatusTree(RigdeskState& state, bool withEndCopy = false);
// The selection tree saved, with the selected chip's mask-option file when
// the trees give it other bytes than it holds (masksources.h): whatever a
// command changed in the tree, the two files are saved as one change;
// whatNotDone for the one box of a failure.
[[nodiscard]] bool saveSelectionTree(RigdeskState& state, const QString& whatNotDone = QString());

// The options of a chip (every option, or one) as they are, kept to be put
// back when a change of them could not be saved: the option tree in memory
// then says again what its file says, and holds nothing set that the
// change set.
class OptionMarks {
public:
    explicit OptionMarks(const korvan::TreeNode* chipOptions, int onlyItem = -1);
    void restore(korvan::TreeNode* chipOptions) const;

private:
    QList<int> m_items;
    korvan::Tree m_copies;  // the items, in m_items' order, below its root
};

// A key kept to be put back when the change it is part of cannot be saved
// (every key of the name, as it was, what was set in it too): a key the
// chip did not have is removed again.
class KeyValueWas {
public:
    KeyValueWas(korvan::TreeNode* chip, const QString& name);
    void restore() const;

private:
    korvan::NodeRef m_chip;
    QString m_name;
    QList<int> m_places;
    korvan::Tree m_copies;  // the keys, in m_places' order, below its root
};

// Sets the value of every key of the chip with that name (selectiontree.h).
using korvan::setExistingKey;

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
