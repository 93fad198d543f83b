#include "rigdesk/state/masksources.h"

#include "chip/maskoption/maskbytes.h"
#include "chip/maskoption/maskfile.h"
#include "rigdesk/state/chipkeys.h"
#include "shared/installfolder.h"
#include "shared/prompter.h"
#include "shared/selectiontree.h"
#include "shared/textfile.h"
#include "shared/treefile.h"
#include "shared/treesave.h"

#include <QFileInfo>

namespace rigdesk {

namespace {

QString treeLocal(MaskTree which)
{
    return korvan::localPath(which == MaskTree::Selection ? paths::kSelection : paths::kOptionsUpper);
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

bool maskSourcesAsRead(const RigdeskState& state)
{
    const auto asRead = [](const korvan::Tree& tree, MaskTree which) {
        QByteArray now;
        return !tree.readFrom().isEmpty() && korvan::readFileBytes(treeLocal(which), now) && now == tree.readBytes()
            && tree.toBytes() == tree.readBytes();
    };
    return asRead(state.selecttree, MaskTree::Selection) && asRead(state.microtree, MaskTree::Options);
}

bool SelectedMaskFile::differs() const
{
    return !sameMaskRecords(built, onDisk);
}

std::optional<SelectedMaskFile> selectedMaskFile(const RigdeskState& state, MaskFileRead* read)
{
    const korvan::TreeNode* chip = state.selectedchipnode;
    bool ok = false;
    const int chipType = state.chiptype.trimmed().toInt(&ok, 10);
    // A refused option tree (missing, damaged, not the selection tree's) is
    // no source of options: the mask-option file stays as it is.
    const ChipOptions options(state.microtree, state.selectedoptionnode);
    if (!chip || !ok || !options.refusal().isEmpty())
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
        chipType, out.onDisk, MaskChoices::ofOptionNode(options.node()), selectedMaskKeys(state));
    if (!built.ok())
        return std::nullopt;
    out.built = built.lines;
    return out;
}

void addMaskSources(korvan::StateChange& change, RigdeskState& state, bool withSelectionCopy, TreeWrite how,
    MaskTree which)
{
    // An option tree that was not read whole from its file (missing, or
    // refused as damaged) is written nowhere: its reader told why.
    if (!state.microtree.readFrom().isEmpty() || (how == TreeWrite::AsChosen && which == MaskTree::Options)) {
        korvan::SharedTreeFile options = korvan::sharedfiles::options();
        options.local = treeLocal(MaskTree::Options);
        change.addTree(state.microtree, options, how == TreeWrite::AsChosen && which == MaskTree::Options);
    }
    korvan::SharedTreeFile selection = korvan::sharedfiles::selection();
    selection.local = treeLocal(MaskTree::Selection);
    change.addTree(state.selecttree, selection, how == TreeWrite::AsChosen && which == MaskTree::Selection);
    if (withSelectionCopy)
        change.addCopy(korvan::localPath(paths::kSelectionEnd));
}

bool addBuiltMaskFile(korvan::StateChange& change, const MaskFileBytes& built, QString& why)
{
    why = korvan::dataPathRefusal(built.target);
    if (!why.isEmpty())
        return false;
    const QString local = korvan::localDataPath(built.target);
    QByteArray was;
    if (!korvan::readFileBytes(local, was) || was != built.bytes)
        change.addBuilt({local, built.bytes});
    return true;
}

void addMaskFileIfDiffers(korvan::StateChange& change, const RigdeskState& state)
{
    const std::optional<SelectedMaskFile> file = selectedMaskFile(state);
    if (!file || !file->differs())
        return;
    const korvan::DataPath target = installDataPath(QStringLiteral("emulatorpath"), file->shown);
    // A file the file layer would not write is left to the build, which
    // tells why when it runs.
    if (korvan::dataPathRefusal(target).isEmpty())
        change.addBuilt({korvan::localDataPath(target), korvan::joinLinesCrlf(file->built)});
}

bool saveMaskSources(RigdeskState& state, const QString& whatNotDone, bool withSelectionCopy, TreeWrite how,
    MaskTree which)
{
    korvan::StateChange change(whatNotDone);
    addMaskSources(change, state, withSelectionCopy, how, which);
    // The trees first take what the IDE wrote since: the mask-option file
    // is built from the trees as the files will hold them.
    if (!change.begin()) {
        change.tellFailure(state.prompter, state.toldtreesaves);
        return false;
    }
    addMaskFileIfDiffers(change, state);
    return change.commit(state.prompter, state.toldtreesaves);
}

bool saveTreeAs(RigdeskState& state, MaskTree which, const korvan::ChosenPath& path)
{
    if (korvan::Tree::fileKey(korvan::localPath(path.path())) == korvan::Tree::fileKey(treeLocal(which)))
        return saveMaskSources(state, QString(), false, TreeWrite::AsChosen, which);
    // A copy elsewhere is no file the mask-option bytes are built from.
    QString error;
    const korvan::Tree& tree = which == MaskTree::Selection ? state.selecttree : state.microtree;
    if (tree.save(path, &error))
        return true;
    korvan::prompts::saveFailed(state.prompter, error);
    return false;
}

} // namespace rigdesk
