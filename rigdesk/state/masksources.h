#pragma once
// What the selected chip's mask-option bytes are built from, and the file
// they give, saved as one change. The bytes come from two trees: the
// selection tree ("icselect.dat": the chip's type, its folder and mask file,
// its clock keys, its OTP lock) and the option tree ("opticselect.dat": its
// choices); they are written into the chip's mask-option file
// ("emulatorpath" + "\" + "mask"). The trees are saved here and nowhere
// else (they are shared state trees, statefiles.h: their own saves are no
// members), so every command that saves one of them, whatever it changed (a
// key, a choice, a hand edit in the tree store), saves with it the
// mask-option file the trees give when that file says other bytes:
//
//   - the keys and choices the programmer changed are merged into the files
//     as they are under the installation's lock: a key the IDE wrote since
//     stays the IDE's, and the mask-option file is built from the trees as
//     the files then hold them;
//   - every new file is written whole before any takes its name, so a full
//     disk changes none of them (the failure told in one box naming the
//     files, each time);
//   - a mask-option file the build refuses (or would write as a file no
//     reader takes) refuses the change: neither tree is written either;
//   - the trees take their names before the mask-option file, so a kill
//     between two names leaves trees the next start builds the file from
//     again (mendMaskOption, told once).
//
// A change made in memory before the save is put back by the caller when
// the save fails (MaskSourceChange does it for the mask-option build).
#include "rigdesk/state/rigdeskstate.h"
#include "shared/statefiles.h"
#include "shared/textfile.h"

#include <QByteArray>
#include <QStringList>

#include <optional>

namespace rigdesk {

struct MaskKeys;
struct MaskFileRead;

enum class MaskTree { Selection = 0x1, Options = 0x2 };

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

// The selection and option files hold what this program last read or wrote
// there, and its trees nothing it changed since: no other program changed
// them, and no change of this one waits to be saved (no key set since).
// (Held so while the state files' lock is.)
[[nodiscard]] bool maskSourcesAsRead(const RigdeskState& state);

// The two trees added to a change: the option tree when it was read whole
// from its file (one that was not is written nowhere, and builds nothing),
// and the selection tree, with its copy "icselectend.dat" when asked (a chip
// selection). store: that tree is the tree store's Save Tree over its own
// file (StateChange::TreeSave::Store).
void addMaskSources(korvan::StateChange& change, RigdeskState& state, bool withSelectionCopy = false,
    std::optional<MaskTree> store = std::nullopt);
// The mask-option build's file added to a begun change, when its bytes are
// not the file's. False when the file layer would not write it (why set).
[[nodiscard]] bool addBuiltMaskFile(korvan::StateChange& change, const MaskFileBytes& built, QString& why);
// The selected chip's mask-option file as the trees give it now, added to
// a begun change when it says other bytes than the file holds. False, the
// change cancelled and the user told, when those bytes would be a file no
// reader takes.
[[nodiscard]] bool addMaskFileIfDiffers(korvan::StateChange& change, RigdeskState& state);

// The trees saved as one change: what the programmer changed in them, with
// the selected chip's mask-option file as the trees then give it when that
// says other bytes than the file, and (withSelectionCopy) the selection
// tree's copy. False when nothing was saved: a tree that may not be written
// (told when it was read), or a failed write (one box naming the files and
// whatNotDone, told each time), which leaves every file as it was.
[[nodiscard]] bool saveMaskSources(
    RigdeskState& state, const QString& whatNotDone = QString(), bool withSelectionCopy = false);

// The tree store's "Save Tree" of one of the two trees at the path the user
// chose: over the tree's own file, what the user edited in it merged into
// the file as it is now (a tree whose series or chips he changed, or that
// does not stand for the file, whole, once he heard what that puts back),
// with the mask-option file the trees give; elsewhere, the tree alone.
// Failures are told.
[[nodiscard]] bool saveTreeAs(RigdeskState& state, MaskTree which, const korvan::ChosenPath& path);

} // namespace rigdesk
