#pragma once
// What the selected chip's mask-option bytes are built from, and the file
// they give, saved as one change. The bytes come from two trees: the
// selection tree ("icselect.dat": the chip's type, its folder and mask file,
// its clock keys, its OTP lock) and the option tree ("opticselect.dat": its
// choices); they are written into the chip's mask-option file
// ("emulatorpath" + "\" + "mask"). The trees are saved here and nowhere
// else (their own saves are deleted members of MaskSourceTree), so every
// command that saves one of them, whatever it changed (a key, a choice, a
// hand edit in the tree store), saves with it the mask-option file the trees
// give when that file says other bytes:
//
//   - every new file is written whole before any takes its name, so a full
//     disk changes none of them (the failure told once);
//   - the trees take their names before the mask-option file, so a kill
//     between two names leaves trees the next start builds the file from
//     again (mendMaskOption, told once);
//   - the mask-option file is saved only with the trees it was built from:
//     a tree whose part of the selected chip in memory is not its file's (a
//     hand edit in the tree store) is saved with it.
//
// A change made in memory before the save is put back by the caller when
// the save fails (MaskSourceChange does it for the mask-option build).
#include "rigdesk/state/rigdeskstate.h"
#include "shared/textfile.h"

#include <QByteArray>
#include <QFlags>
#include <QStringList>

#include <optional>

namespace rigdesk {

struct MaskKeys;
struct MaskFileRead;

enum class MaskTree { Selection = 0x1, Options = 0x2 };
Q_DECLARE_FLAGS(MaskTrees, MaskTree)
Q_DECLARE_OPERATORS_FOR_FLAGS(MaskTrees)

// A mask-option file as the mask-option build made it: where it goes, and
// its bytes.
struct MaskFileBytes {
    korvan::DataPath target;
    QByteArray bytes;
};

// The selected chip's keys the bytes are built from; its OTP lock is its
// "otplock" key's (the flag the OTP configuration toggles for a chip that
// has no such key), whatever chip the flag was set for last.
[[nodiscard]] MaskKeys selectedMaskKeys(const RigdeskState& state);

// The selected chip's mask-option file as the trees in memory give it (its
// records with the bytes of its options, clock keys and OTP lock written),
// beside what the file holds. Nullopt where no file is built: no chip, a
// chip type that is no number, no option tree read, a file that is missing,
// empty, outside the installation folder or no mask-option file (the build
// tells those when it runs; read, when given, says how the file was read:
// a file readMaskOptionFile refused is Refused there).
struct SelectedMaskFile {
    QString shown;         // the path as the chip's keys give it (Windows form)
    QStringList onDisk;    // the file's lines
    QStringList built;     // the lines the trees give
    // Whether the file says other bytes than the trees give (the records'
    // checksums aside).
    [[nodiscard]] bool differs() const;
};
[[nodiscard]] std::optional<SelectedMaskFile> selectedMaskFile(const RigdeskState& state, MaskFileRead* read = nullptr);

// How a named tree is written: back over the file it was read from (a tree
// not read whole from it is not written, as every state file), or as the
// user chose to save it there (the tree store's "Save Tree").
enum class TreeWrite { WriteBack, AsChosen };

// Saves the trees named, with the selected chip's mask-option file: built
// (the mask-option build's bytes, written whenever they are not the
// file's), or else as the trees in memory give it, when that says other
// bytes than the file. A tree not named joins the save when its part of
// the selected chip is not its file's; one that may not be written keeps
// the mask-option file out of the save. False when nothing was saved: a
// named tree that may not be written (told when it was read), or a failed
// write (told once, until a save of that file works again), which leaves
// every file as it was.
[[nodiscard]] bool saveMaskSources(RigdeskState& state, MaskTrees named,
    const std::optional<MaskFileBytes>& built = std::nullopt, TreeWrite how = TreeWrite::WriteBack);

// The tree store's "Save Tree" of one of the two trees at the path the user
// chose: over the tree's own file, it is saved as a command's save is, with
// the mask-option file the trees give (written as memory holds it, whatever
// file it was read from); elsewhere, the tree alone. Failures are told.
[[nodiscard]] bool saveTreeAs(RigdeskState& state, MaskTree which, const korvan::ChosenPath& path);

} // namespace rigdesk
