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
            && tree.toBytes() == tree.readBytes() && !tree.rootNode()->setBelow();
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

void addMaskSources(korvan::StateChange& change, RigdeskState& state, bool withSelectionCopy, std::optional<MaskTree> store)
{
    using How = korvan::StateChange::TreeSave;
    // An option tree that was not read whole from its file (missing, or
    // refused as damaged) is written nowhere (its reader told why), unless
    // the user saves it over the file in the tree store.
    if (!state.microtree.readFrom().isEmpty() || store == MaskTree::Options) {
        korvan::SharedTreeFile options = korvan::sharedfiles::options();
        options.local = treeLocal(MaskTree::Options);
        change.addTree(state.microtree, options, store == MaskTree::Options ? How::Store : How::Merged);
    }
    korvan::SharedTreeFile selection = korvan::sharedfiles::selection();
    selection.local = treeLocal(MaskTree::Selection);
    change.addTree(state.selecttree, selection, store == MaskTree::Selection ? How::Store : How::Merged);
    if (withSelectionCopy)
        change.addCopy(korvan::localPath(paths::kSelectionEnd));
}

bool addBuiltMaskFile(korvan::StateChange& change, const MaskFileBytes& built, QString& why)
{
    why = korvan::dataPathRefusal(built.target);
    if (!why.isEmpty())
        return false;
    // Only bytes its reader takes (the build judged them already).
    QStringList lines = korvan::splitLines(built.bytes);
    if (const MaskFileText text = maskFileText(lines, built.target.path); !text.ok() || text.bytes != built.bytes) {
        why = text.ok() ? korvan::localDataPath(built.target) + QStringLiteral(": not written: its lines do not end in CR LF")
                        : text.refusal;
        return false;
    }
    const QString local = korvan::localDataPath(built.target);
    QByteArray was;
    if (!korvan::readFileBytes(local, was) || was != built.bytes)
        change.addBuilt({local, built.bytes});
    return true;
}

bool addMaskFileIfDiffers(korvan::StateChange& change, RigdeskState& state)
{
    const std::optional<SelectedMaskFile> file = selectedMaskFile(state);
    if (!file || !file->differs())
        return true;
    const korvan::DataPath target = installDataPath(QStringLiteral("emulatorpath"), file->shown);
    // A file the file layer would not write is left to the build, which
    // tells why when it runs.
    if (!korvan::dataPathRefusal(target).isEmpty())
        return true;
    // The trees would give a file no reader takes: the change is refused
    // with it.
    const MaskFileText text = maskFileText(file->built, file->shown);
    if (!text.ok()) {
        change.cancel();
        state.prompter.messageBox(korvan::Prompter::Warning, QStringLiteral("mask option file"),
            text.refusal + change.whatNotDone(), korvan::Prompter::Ok);
        return false;
    }
    change.addBuilt({korvan::localDataPath(target), text.bytes});
    return true;
}

bool saveMaskSources(RigdeskState& state, const QString& whatNotDone, bool withSelectionCopy)
{
    korvan::StateChange change(whatNotDone);
    addMaskSources(change, state, withSelectionCopy);
    // The trees first take what the IDE wrote since: the mask-option file
    // is built from the trees as the files will hold them.
    if (!change.begin()) {
        change.tellFailure(state.prompter);
        return false;
    }
    return addMaskFileIfDiffers(change, state) && change.commit(state.prompter);
}

bool saveTreeAs(RigdeskState& state, MaskTree which, const korvan::ChosenPath& path)
{
    const QString own = treeLocal(which);
    if (korvan::Tree::fileKey(korvan::localPath(path.path())) == korvan::Tree::fileKey(own)) {
        // Over its own file: what the user edited in the tree merged into
        // the file as it is now, with the mask-option file the trees then
        // give; a tree that does not stand for the file (loaded from
        // elsewhere) is written whole, once the user heard what that puts
        // back.
        korvan::StateChange change(QStringLiteral("Save Tree was not done: %1 is as it was.").arg(korvan::shownPath(own)));
        addMaskSources(change, state, false, which);
        if (!change.begin()) {
            change.tellFailure(state.prompter);
            return false;
        }
        if (!korvan::confirmWholeWrite(change, state.prompter)) {
            change.cancel();
            return false;
        }
        return addMaskFileIfDiffers(change, state) && change.commit(state.prompter);
    }
    // A copy elsewhere is no file the mask-option bytes are built from.
    const korvan::Tree& tree = which == MaskTree::Selection ? state.selecttree : state.microtree;
    QString error;
    if (tree.save(path, &error))
        return true;
    korvan::prompts::saveFailed(state.prompter, error);
    return false;
}

} // namespace rigdesk
