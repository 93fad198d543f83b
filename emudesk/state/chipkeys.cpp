#include "emudesk/state/chipkeys.h"

#include "shared/installfolder.h"
#include "shared/prompter.h"
#include "shared/selectiontree.h"
#include "shared/statefiles.h"
#include "shared/treekinds.h"

namespace emudesk {

bool hasKey(const korvan::TreeNode* chip, const QString& name)
{
    if (!chip)
        return false;
    for (int i = 0; i < chip->childCount(); ++i)
        if (chip->child(i)->text() == name)
            return true;
    return false;
}

QString selectTreePath()
{
    return korvan::installPath(QStringLiteral("icselect.dat"));
}

void takeSelectionFileChanges(EmudeskState& state)
{
    (void)korvan::takeFileChanges(state.selecttree, korvan::sharedfiles::selection()); // a save tells a file it cannot read
}

bool saveSelectTree(EmudeskState& state, korvan::Prompter& prompter, const QString& whatNotDone)
{
    korvan::StateChange change(whatNotDone);
    change.addTree(state.selecttree, korvan::sharedfiles::selection());
    // Its copy follows, as after a chip selection: the pair never holds two
    // sets of keys, and the copy a running IDE watches is the tree.
    change.addCopy(korvan::installPath(QStringLiteral("icselectend.dat")));
    if (!change.commit(prompter))
        return false;
    callHook(state.hooks.followselectioncopy);
    return true;
}

bool saveSelectTreeAs(EmudeskState& state, korvan::Prompter& prompter, const korvan::ChosenPath& path)
{
    const QString own = korvan::installPath(QStringLiteral("icselect.dat"));
    if (korvan::Tree::fileKey(korvan::localPath(path.path())) != korvan::Tree::fileKey(own)) {
        // A copy elsewhere (the file layer refuses another shared state
        // file: it is written only by its change).
        QString error;
        if (static_cast<const korvan::Tree&>(state.selecttree).save(path, &error))
            return true;
        korvan::prompts::saveFailed(prompter, error);
        return false;
    }
    // Over its own file: what the user edited merged into the file as it is
    // now, with its copy; a tree that does not stand for the file (loaded
    // from elsewhere), or whose series or chips the user changed, whole,
    // once the user heard what that puts back.
    korvan::StateChange change(
        QStringLiteral("Save Tree was not done: %1 is as it was.").arg(korvan::shownPath(own)));
    change.addTree(state.selecttree, korvan::sharedfiles::selection(), korvan::StateChange::TreeSave::Store);
    change.addCopy(korvan::installPath(QStringLiteral("icselectend.dat")));
    if (!change.begin()) {
        change.tellFailure(prompter);
        return false;
    }
    if (!korvan::confirmWholeWrite(change, prompter)) {
        change.cancel();
        return false;
    }
    if (!change.commit(prompter))
        return false;
    callHook(state.hooks.followselectioncopy);
    return true;
}

bool saveProjectTree(
    EmudeskState& state, korvan::Prompter& prompter, const korvan::Tree& tree, const QString& key, const QString& path)
{
    return state.toldtreesaves.save(tree, dataPath(state, key, path), prompter);
}

korvan::DataPath dataPath(const EmudeskState& state, const QString& key, const QString& path)
{
    const korvan::TreeNode* chip = state.selectedchipnode;
    QStringList folders = {
        chip ? korvan::keyValue(chip, QStringLiteral("filepath")) : QString(), korvan::folderPart(state.programfilepath)};
    // The chip's "hexcode file in c" is read for every chip; its folder is a
    // project folder only while the C project is the one loaded.
    if (state.clanguagebuttontext == QLatin1String("true"))
        folders.append(korvan::folderPart(state.hexcodefileinctext));
    return {key, path, folders};
}

} // namespace emudesk
