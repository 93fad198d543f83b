#include "rigdesk/state/masksources.h"

#include "chip/maskoption/maskbytes.h"
#include "chip/maskoption/maskfile.h"
#include "rigdesk/state/chipkeys.h"
#include "shared/installfolder.h"
#include "shared/prompter.h"
#include "shared/selectiontree.h"
#include "shared/treefile.h"
#include "shared/treesave.h"

#include <QFileInfo>

namespace rigdesk {

namespace {

using korvan::TreeNode;

// What the selection tree gives the selected chip's bytes.
struct KeySources {
    QString type;
    QString folder;
    QString mask;
    MaskKeys keys;
    [[nodiscard]] bool operator==(const KeySources&) const = default;

    static KeySources of(const TreeNode* chip)
    {
        return {korvan::keyValue(chip, QStringLiteral("confirmid")),
            korvan::keyValue(chip, QStringLiteral("emulatorpath")), korvan::keyValue(chip, QStringLiteral("mask")),
            MaskKeys::ofChip(chip)};
    }
};

QString treeLocal(MaskTree which)
{
    return korvan::localPath(which == MaskTree::Selection ? paths::kSelection : paths::kOptionsUpper);
}

const MaskSourceTree& treeOf(const RigdeskState& state, MaskTree which)
{
    return which == MaskTree::Selection ? state.selecttree : state.microtree;
}

// The node at the place of node (a chip of a group) in the tree the file
// holds now; null when the file cannot be read or has no chip there.
const TreeNode* sameChipOnDisk(korvan::Tree& disk, const QString& local, const TreeNode* node)
{
    if (!node || !node->parent() || !disk.load(local))
        return nullptr;
    return korvan::chipAt(disk, node->parent()->index(), node->index());
}

// Whether the tree's part of the selected chip in memory is not what its
// file holds: the mask-option bytes built from memory would then belong to
// no file.
[[nodiscard]] bool partDiffersFromFile(const RigdeskState& state, MaskTree which)
{
    korvan::Tree disk;
    if (which == MaskTree::Selection) {
        const TreeNode* onDisk = sameChipOnDisk(disk, treeLocal(which), state.selectedchipnode);
        return !onDisk || !(KeySources::of(onDisk) == KeySources::of(state.selectedchipnode));
    }
    if (!state.selectedoptionnode)
        return false;
    const TreeNode* onDisk = sameChipOnDisk(disk, treeLocal(which), state.selectedoptionnode);
    return !onDisk || !(MaskChoices::ofOptionNode(onDisk) == MaskChoices::ofOptionNode(state.selectedoptionnode));
}

} // namespace

MaskKeys selectedMaskKeys(const RigdeskState& state)
{
    MaskKeys keys = MaskKeys::ofChip(state.selectedchipnode);
    // The lock the chip's own key says; a chip without the key has only the
    // flag the OTP configuration toggles.
    if (!korvan::readKey(state.selectedchipnode, QStringLiteral("otplock")))
        keys.otpLock = state.otplockflag != 0;
    return keys;
}

bool SelectedMaskFile::differs() const
{
    return !sameMaskRecords(built, onDisk);
}

std::optional<SelectedMaskFile> selectedMaskFile(const RigdeskState& state, MaskFileRead* read)
{
    const TreeNode* chip = state.selectedchipnode;
    bool ok = false;
    const int chipType = state.chiptype.trimmed().toInt(&ok, 10);
    // An option tree that was not read (missing, or refused as damaged) is no
    // source of options: the mask-option file stays as it is.
    if (!chip || !ok || state.microtree.isEmpty())
        return std::nullopt;
    SelectedMaskFile out;
    out.shown = korvan::keyValue(chip, QStringLiteral("emulatorpath")) + QLatin1Char('\\')
        + korvan::keyValue(chip, QStringLiteral("mask"));
    const QString local = korvan::localPath(out.shown);
    if (!QFileInfo(local).isFile() || !korvan::isInsideInstallFolder(local))
        return std::nullopt;
    const MaskFileRead judged = readMaskOptionFile(local, out.onDisk);
    if (read)
        *read = judged;
    if (!judged.ok() || out.onDisk.isEmpty())
        return std::nullopt;
    const MaskLines built = buildMaskLines(
        chipType, out.onDisk, MaskChoices::ofOptionNode(state.selectedoptionnode), selectedMaskKeys(state));
    if (!built.ok())
        return std::nullopt;
    out.built = built.lines;
    return out;
}

bool saveMaskSources(RigdeskState& state, MaskTrees named, const std::optional<MaskFileBytes>& built, TreeWrite how)
{
    for (const MaskTree which : {MaskTree::Options, MaskTree::Selection}) {
        // A tree that was not read whole from its file is written nowhere
        // (its reader told why), and nothing is built from it.
        if (named.testFlag(which) && how == TreeWrite::WriteBack
            && !korvan::writeBackRefusal(treeOf(state, which), treeLocal(which)).isEmpty())
            return false;
    }
    const QString firstNamed = named.testFlag(MaskTree::Options) ? treeLocal(MaskTree::Options)
        : named.testFlag(MaskTree::Selection)                    ? treeLocal(MaskTree::Selection)
                                                                  : QString();

    std::optional<korvan::FileBytes> mask;
    QString error;
    if (built) {
        const QString local = korvan::localDataPath(built->target);
        error = korvan::dataPathRefusal(built->target);
        if (!error.isEmpty())
            return state.toldtreesaves.settle(false, firstNamed.isEmpty() ? local : firstNamed, error, state.prompter);
        QByteArray was;
        if (!korvan::readFileBytes(local, was) || was != built->bytes)
            mask = korvan::FileBytes{local, built->bytes};
    } else if (const std::optional<SelectedMaskFile> file = selectedMaskFile(state); file && file->differs()) {
        const korvan::DataPath target = installDataPath(QStringLiteral("emulatorpath"), file->shown);
        // A file the file layer would not write is left to the build, which
        // tells why when it runs.
        if (korvan::dataPathRefusal(target).isEmpty())
            mask = korvan::FileBytes{korvan::localDataPath(target), korvan::joinLinesCrlf(file->built)};
    }

    MaskTrees writing = named;
    if (mask) {
        // The trees the file is built from go with it, as memory holds them;
        // one that may not be written keeps the file out (it would be built
        // from a tree no file holds).
        for (const MaskTree which : {MaskTree::Options, MaskTree::Selection}) {
            if (named.testFlag(which) || !partDiffersFromFile(state, which))
                continue;
            if (!korvan::writeBackRefusal(treeOf(state, which), treeLocal(which)).isEmpty()) {
                mask.reset();
                writing = named;
                break;
            }
            writing |= which;
        }
    }

    // Options before keys, both before the mask-option file: a kill between
    // two names leaves the sources new and their product old, which the
    // next start builds again.
    QList<korvan::FileBytes> files;
    for (const MaskTree which : {MaskTree::Options, MaskTree::Selection})
        if (writing.testFlag(which))
            files.append({treeLocal(which), treeOf(state, which).toBytes()});
    if (mask)
        files.append(*mask);
    if (files.isEmpty())
        return true;
    const bool saved = korvan::saveFilesTogether(files, &error);
    if (saved) {
        for (const korvan::FileBytes& f : files) {
            // Each file saved: its next failure is told again.
            (void)state.toldtreesaves.settle(true, f.path, QString(), state.prompter);
        }
    }
    // Told once, at the file the change is about.
    return state.toldtreesaves.settle(saved, firstNamed.isEmpty() ? files.first().path : firstNamed, error,
        state.prompter);
}

bool saveTreeAs(RigdeskState& state, MaskTree which, const korvan::ChosenPath& path)
{
    if (korvan::Tree::fileKey(korvan::localPath(path.path())) == korvan::Tree::fileKey(treeLocal(which)))
        return saveMaskSources(state, which, std::nullopt, TreeWrite::AsChosen);
    // A copy elsewhere is no file the mask-option bytes are built from.
    QString error;
    const korvan::Tree& tree = treeOf(state, which);
    if (tree.save(path, &error))
        return true;
    korvan::prompts::saveFailed(state.prompter, error);
    return false;
}

} // namespace rigdesk
