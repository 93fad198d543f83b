/*
 * Reads and writes chips held as nested text nodes, and checks that the two trees indexed by the
 * same series and chip positions still fit together. Key access goes through keyValueNode for
 * reading and setExistingKey for writing, and both must agree on how duplicate keys count.
 * findSelectedChip turns the flag stored in a chip into a position, which chipAt then applies to
 * the option tree. The fault functions return an empty text for "nothing to report", so callers
 * test for emptiness. mendSelectionPair is the one function here that changes files, and it does
 * so under the state files lock.
 */
#include "shared/selectiontree.h"

#include "shared/installfolder.h"
#include "shared/prompter.h"
#include "shared/statefiles.h"
#include "shared/textfile.h"
#include "shared/treekinds.h"

namespace korvan {

// The scan runs on past a match so that a later duplicate replaces an earlier one. The last key
// wins even when it has no value node: with "romname" holding "a" followed by a bare "romname",
// the result is nullptr, not the node of "a".
TreeNode* keyValueNode(const TreeNode* chip, const QString& name)
{
    if (!chip)
        return nullptr;
    TreeNode* value = nullptr;
    bool found = false;
    for (int i = 0; i < chip->childCount(); ++i) {
        TreeNode* key = chip->child(i);
        if (key->text() == name) {
            found = true;
            value = key->firstChild();
        }
    }
    return found ? value : nullptr;
}

// The list has two entries in a fixed order, "filepath" first. Empty or equal folders are not
// filtered out, so callers must expect them.
QStringList chipProjectFolders(const TreeNode* chip)
{
    return {keyValue(chip, QStringLiteral("filepath")), folderPart(keyValue(chip, QStringLiteral("fileload")))};
}

std::optional<QString> readKey(const TreeNode* chip, const QString& name)
{
    // A value node with empty text still counts as a value. Only a missing node gives nullopt, so
    // keyValue returns the empty text and not its fallback in that case.
    if (TreeNode* v = keyValueNode(chip, name))
        return v->text();
    return std::nullopt;
}

QString keyValue(const TreeNode* chip, const QString& name, const QString& fallback)
{
    return readKey(chip, name).value_or(fallback);
}

bool setExistingKey(TreeNode* chip, const QString& name, const QString& value)
{
    if (!chip)
        return false;
    // Converted once, before the loop, so that duplicates of the key all receive the same text.
    const QString written = pathKeyValue(name, value);
    bool found = false;
    for (int i = 0; i < chip->childCount(); ++i) {
        TreeNode* key = chip->child(i);
        if (key->text() != name)
            continue;
        // No break after a match: readers take the last duplicate, so stopping at the first would
        // leave them with the old value.
        found = true;
        if (TreeNode* v = key->firstChild())
            v->setText(written);
        else
            key->addChild(written);
    }
    return found;
}

void writeKey(TreeNode* chip, const QString& name, const QString& value)
{
    // setExistingKey also returns false for a null chip, so the chip is tested first; otherwise
    // the append would go through a null pointer. The raw value is passed on because
    // setExistingKey converts it itself; the conversion below serves just the newly added key.
    if (chip && !setExistingKey(chip, name, value))
        chip->addChild(name)->addChild(pathKeyValue(name, value));
}

bool chipIsSelected(const TreeNode* chip)
{
    if (!chip)
        return false;
    // The flag is found by place, not by name. Inserting or moving a key ahead of it changes
    // whether the chip reads as selected.
    const TreeNode* flag = chip->firstChild();
    const TreeNode* value = flag ? flag->firstChild() : nullptr;
    return value && value->text() == QLatin1String("true");
}

TreeNode* chipAt(const Tree& tree, int group, int chip)
{
    TreeNode* root = tree.first();
    // An index past the end gives nullptr from child(), which is how a shorter tree is noticed
    // without comparing counts.
    TreeNode* g = root ? root->child(group) : nullptr;
    return g ? g->child(chip) : nullptr;
}

SelectedChip findSelectedChip(const Tree& selection, const Tree* options)
{
    SelectedChip result;
    TreeNode* root = selection.first();
    if (!root)
        return result;
    for (int g = 0; g < root->childCount(); ++g) {
        TreeNode* group = root->child(g);
        for (int c = 0; c < group->childCount(); ++c) {
            TreeNode* chip = group->child(c);
            // The search ends at the first flagged chip, so further chips reading "true" have no
            // effect on the result.
            if (chipIsSelected(chip)) {
                result.group = g;
                result.chip = c;
                result.chipNode = chip;
                // This can be nullptr while valid() is true; code that uses the option node has to
                // test it separately.
                result.optionNode = options ? chipAt(*options, g, c) : nullptr;
                return result;
            }
        }
    }
    return result;
}

QString noChipText(const Tree& selection, const QString& path, const QString& remedy)
{
    // One chip anywhere is enough to treat the file as a selection tree and offer the remedy. An
    // empty tree has no root, skips the loop and gets the other text.
    const TreeNode* root = selection.first();
    for (int g = 0; root && g < root->childCount(); ++g)
        if (root->child(g)->childCount() > 0)
            return prompts::noChipSelectedText(path, remedy);
    return shownPath(path) + QStringLiteral("\n holds no chip: it is not a selection tree.\n please confirm.\n");
}

void tellNoChip(Prompter& p, const Tree& selection, const QString& path, const QString& remedy)
{
    p.messageBox(Prompter::Warning, prompts::kNoChipCaption, noChipText(selection, path, remedy), Prompter::Ok);
}

namespace {
QString selectedName(const SelectedChip& chip)
{
    return chip.valid() ? chip.chipNode->text() : QString();
}

// What is wrong with a copy of the selection tree that does not select the
// tree's chip, as found: only a copy that selects another chip is what a
// selection cut short between the two files leaves.
QString copyFault(const Tree& copy, const SelectedChip& copied)
{
    // Reached with a valid chip only when it differs from the tree's, since the caller has already
    // returned for a matching pair. That is why a valid selection is itself the fault here.
    if (copied.valid())
        return QStringLiteral("selected %1: a chip selection was cut short between the two files")
            .arg(selectedName(copied));
    const TreeNode* root = copy.first();
    if (!root)
        return QStringLiteral("is empty");
    for (int g = 0; g < root->childCount(); ++g)
        if (root->child(g)->childCount() > 0)
            return QStringLiteral("selects no chip: none of its chips reads \"true\"");
    return QStringLiteral("holds no chip: it is not a selection tree");
}
} // namespace

SelectionPair mendSelectionPair(Prompter& p)
{
    const QString treePath = installPath(QStringLiteral("icselect.dat"));
    const QString copyPath = installPath(QStringLiteral("icselectend.dat"));
    // Neither program changes the pair while it is looked at: a selection
    // half written by the other is never taken for one a kill cut short.
    const StateFilesLock lock;
    Tree copy;
    Tree tree;
    // The error texts are dropped on purpose, as the files' own readers report them. OneChip here
    // means there is nothing to mend, not that the files were compared.
    if (!copy.load(copyPath, treekinds::selection, nullptr) || !tree.load(treePath, treekinds::selection, nullptr))
        return SelectionPair::OneChip;
    const SelectedChip kept = findSelectedChip(tree);
    const SelectedChip copied = findSelectedChip(copy);
    // Place and name must both match. A copy that selects the same series and chip index under
    // another name counts as apart, as positions may have shifted between the two files.
    if (!kept.valid()
        || (copied.valid() && copied.group == kept.group && copied.chip == kept.chip
            && selectedName(copied) == selectedName(kept)))
        return SelectionPair::OneChip;
    // Apart, as read without the lock: nothing is written, and the pair is
    // left for the next start.
    if (!lock.held()) {
        p.messageBox(Prompter::Warning, kSelectionPairCaption,
            QStringLiteral("%1 selects the chip %2, but its copy %3 %4.\n They are not mended now: %5.\n The next "
                           "start mends them.\n")
                .arg(shownPath(treePath), selectedName(kept), shownPath(copyPath), copyFault(copy, copied), lock.why()),
            Prompter::Ok);
        return SelectionPair::NotMended;
    }
    // The copy made anew from the tree's bytes, as a change of the pair
    // (the lock is this thread's already).
    StateChange change(QStringLiteral("%1 is left as it was: the next start mends it.").arg(shownPath(copyPath)));
    // addCopy attaches to the tree added last, so this order matters. No key of the tree was
    // edited, so commit finds nothing to write to the tree's own file and gives the copy the bytes
    // that file holds.
    change.addTree(tree, sharedfiles::selection());
    change.addCopy(copyPath);
    // This commit shows its own failure box, so no second message is needed.
    if (!change.commit(p))
        return SelectionPair::NotMended;
    // The names come from nodes inside the local trees, so both trees must stay alive until the
    // box has been built.
    p.messageBox(Prompter::Warning, kSelectionPairCaption,
        QStringLiteral("%1 selects the chip %2, but its copy %3 %4.\n The selection of %1 is kept: %3 now selects %2 "
                       "too.\n")
            .arg(shownPath(treePath), selectedName(kept), shownPath(copyPath), copyFault(copy, copied)),
        Prompter::Ok);
    return SelectionPair::Mended;
}

namespace {
// Whether a series under the root holds a chip.
[[nodiscard]] bool holdsAChip(const TreeNode* root)
{
    // The root must not be null; both callers test it first.
    for (int g = 0; g < root->childCount(); ++g)
        if (root->child(g)->childCount() > 0)
            return true;
    return false;
}
} // namespace

QString optionTreeDisagrees(const Tree& options, const Tree& selection, const QString& selectionPath)
{
    const TreeNode* optionRoot = options.first();
    const TreeNode* selectionRoot = selection.first();
    if (!optionRoot || !selectionRoot)
        return QString();
    // A selection tree that holds no chip is no selection tree (its reader
    // tells that): nothing to go with.
    if (!holdsAChip(selectionRoot))
        return QString();
    const QString tail = QStringLiteral(": it is not the option tree of its selection tree");
    // Equal series counts are settled first because the loop below uses the same index in both
    // trees.
    if (optionRoot->childCount() != selectionRoot->childCount())
        return QStringLiteral("it holds %1 series, the selection tree %2 %3")
                   .arg(optionRoot->childCount())
                   .arg(shownPath(selectionPath))
                   .arg(selectionRoot->childCount())
            + tail;
    for (int g = 0; g < optionRoot->childCount(); ++g) {
        const TreeNode* series = optionRoot->child(g);
        const int chips = selectionRoot->child(g)->childCount();
        if (series->childCount() != chips)
            return QStringLiteral("its series %1 (\"%2\") holds %3 chips, the selection tree %4 %5")
                       .arg(QString::number(g + 1), series->text(), QString::number(series->childCount()),
                           shownPath(selectionPath), QString::number(chips))
                + tail;
    }
    return QString();
}

// Names match exactly, including case. The table steers two things: chipKeysFault checks the
// number kinds against min and max, and pathKeyValue rewrites the Path kind. Adding or changing a
// row therefore affects both reading and writing of that key. For Path rows and unlisted names the
// range stays 0 to 0 and is not consulted.
KeyRule keyRule(const QString& name)
{
    struct Named {
        const char* name;
        KeyRule rule;
    };
    static const Named rules[] = {
        {"confirmid", {KeyKind::ChipType, 0, 93}},
        {"bodytype", {KeyKind::Number, 0, 99}},
        {"lcdexe", {KeyKind::Number, 0, 99}},
        {"instruction", {KeyKind::Number, 0, 99}},
        {"otpexeload", {KeyKind::Number, 0, 99}},
        {"clock source", {KeyKind::Number, 0, 1}},
        {"clock number", {KeyKind::Number, 0, 511}},
        {"lowclock number", {KeyKind::Number, 0, 511}},
        {"otplock", {KeyKind::Number, 0, 1}},
        {"otpburn", {KeyKind::Number, 0, 7}},
        {"option in c", {KeyKind::Number, 0, 1}},
        {"function number", {KeyKind::Number, 1, 3}},
        {"motherrom", {KeyKind::HexAddress, 0, 0xFFFF}},
        {"fileload", {KeyKind::Path}},
        {"filepath", {KeyKind::Path}},
        {"emulatorpath", {KeyKind::Path}},
        {"romname", {KeyKind::Path}},
        {"otpname", {KeyKind::Path}},
        {"confirmletterbody", {KeyKind::Path}},
        {"confirmletteroption", {KeyKind::Path}},
        {"bodyload", {KeyKind::Path}},
        {"body4load", {KeyKind::Path}},
        {"lcdfilename", {KeyKind::Path}},
        {"embedded file", {KeyKind::Path}},
        {"hexcode file in c", {KeyKind::Path}},
        {"list file in c", {KeyKind::Path}},
        {"text file in c", {KeyKind::Path}},
        {"program file in c", {KeyKind::Path}},
        {"nametree", {KeyKind::Path}},
        {"cfilenametree", {KeyKind::Path}},
        {"body4loadforpiridwriter", {KeyKind::Path}},
        {"optionloadforpiridwriter", {KeyKind::Path}},
    };
    for (const Named& n : rules)
        if (name == QLatin1String(n.name))
            return n.rule;
    return {};
}

QString chipKeysFault(const TreeNode* chip, const QString& path)
{
    if (!chip)
        return QString();
    // The chip type keys every per-chip table: a chip without it is no chip
    // to run for, as one whose chip type is wrong.
    if (!readKey(chip, QStringLiteral("confirmid"))) {
        const KeyRule rule = keyRule(QStringLiteral("confirmid"));
        return shownPath(path)
            + QStringLiteral("\n the chip %1 has no key \"confirmid\", its chip type (a whole number from %2 to %3).\n")
                  .arg(chip->text())
                  .arg(rule.min)
                  .arg(rule.max);
    }
    for (int i = 0; i < chip->childCount(); ++i) {
        const TreeNode* key = chip->child(i);
        const KeyRule rule = keyRule(key->text());
        if (rule.kind == KeyKind::Text || rule.kind == KeyKind::Path)
            continue;
        // The value its readers take: the key's last of its name.
        const std::optional<QString> value = readKey(chip, key->text());
        if (!value)
            continue;
        QString what;
        bool ok = false;
        if (rule.kind == KeyKind::HexAddress) {
            const QString digits = value->trimmed();
            // The length is checked before conversion: "1F0" has three digits, so ok stays false
            // and the value is refused, while "FFFF" gives 65535, the upper limit.
            const int v = digits.size() == 4 ? digits.toInt(&ok, 16) : -1;
            ok = ok && v >= rule.min && v <= rule.max;
            what = QStringLiteral("four hex digits");
        } else {
            bool number = false;
            // The number flag is needed because a failed toInt returns 0, which lies inside most
            // of the ranges: "abc" would otherwise pass as chip type 0. Base 10 is fixed, so
            // "0x10" is refused.
            const int v = value->trimmed().toInt(&number, 10);
            ok = number && v >= rule.min && v <= rule.max;
            what = rule.kind == KeyKind::ChipType
                ? QStringLiteral("a chip type (a whole number from %1 to %2)").arg(rule.min).arg(rule.max)
                : QStringLiteral("a whole number from %1 to %2").arg(rule.min).arg(rule.max);
        }
        // The texts go in through a single arg call, so a "%1" inside a key's value is shown as it
        // stands and not replaced.
        if (!ok)
            return shownPath(path)
                + QStringLiteral("\n the chip %1: key \"%2\" holds \"%3\", which is not %4.\n")
                      .arg(chip->text(), key->text(), *value, what);
    }
    return QString();
}

QString pathKeyValue(const QString& name, const QString& value)
{
    // Empty values return early, so a cleared path key stays empty and is not handed to the path
    // conversion.
    if (keyRule(name).kind != KeyKind::Path || value.isEmpty() || isInstallFolderPath(value))
        return value;
    return installFormPath(value);
}

QString selectionTreeCutShort(const Tree& selection, const Tree& options, const QString& optionsPath)
{
    const TreeNode* selectionRoot = selection.first();
    const TreeNode* optionRoot = options.first();
    if (!selectionRoot || !optionRoot)
        return QString();
    // A tree that holds no chip is no selection tree: its readers tell that.
    if (!holdsAChip(selectionRoot))
        return QString();
    const int series = selectionRoot->childCount();
    const int optionSeries = optionRoot->childCount();
    for (int g = 0; g < series && g < optionSeries; ++g) {
        const int chips = selectionRoot->child(g)->childCount();
        const int optionChips = optionRoot->child(g)->childCount();
        if (chips == optionChips)
            continue;
        // A cut removes the end of the file, so it can explain a shortage only in the last series
        // present. With option counts 4, 5, 6, selection counts 4, 2 are a cut, but 4, 2, 6 are
        // not and are left to optionTreeDisagrees.
        if (g != series - 1 || chips > optionChips)
            return QString();
        return QStringLiteral("its last series %1 (\"%2\") holds %3 chips, its option tree %4 holds %5: it is cut short")
            .arg(QString::number(g + 1), selectionRoot->child(g)->text(), QString::number(chips), shownPath(optionsPath),
                QString::number(optionChips));
    }
    // Getting here means the series present in both trees hold equal chip counts. Counts 4, 5
    // against 4, 5, 6 go on to be reported as a cut between two series.
    if (series >= optionSeries)
        return QString();
    return QStringLiteral("it holds %1 series, its option tree %2 holds %3: it is cut short")
        .arg(QString::number(series), shownPath(optionsPath), QString::number(optionSeries));
}

int chosenChoice(const TreeNode* option)
{
    if (!option)
        return -1;
    // Any child counts as the marker, whatever its text, and the lowest marked index wins if
    // several choices carry one.
    for (int i = 0; i < option->childCount(); ++i)
        if (option->child(i)->childCount() > 0)
            return i;
    return -1;
}

void markChoice(TreeNode* option, int choiceIndex)
{
    if (!option)
        return;
    // Cleared before the new marker is set, so at most one choice ends up marked. This removes all
    // children of the choices, not just those reading "true". Passing the -1 that chosenChoice
    // gives for "none" leaves the option unmarked.
    for (int i = 0; i < option->childCount(); ++i)
        option->child(i)->removeChildren();
    if (TreeNode* chosen = option->child(choiceIndex))
        chosen->addFirstChild(QStringLiteral("true"));
}

} // namespace korvan
