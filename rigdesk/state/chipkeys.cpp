#include "rigdesk/state/chipkeys.h"

#include "rigdesk/state/masksources.h"

#include "shared/installfolder.h"
#include "shared/prompter.h"
#include "shared/selectiontree.h"
#include "shared/treekinds.h"

#include <QFileInfo>

namespace rigdesk {

using korvan::TreeNode;

void reloadselectedfilekeys(RigdeskState& state)
{
    // Every key the IDE changed in the file since, and the programmer did
    // not: the programmer's next save merges only its own keys in any case,
    // this brings what it shows and builds from up to the file. A file that
    // cannot be read leaves the tree as it is (a save tells why).
    (void)korvan::takeFileChanges(state.selecttree, korvan::sharedfiles::selection()); // the save tells a file it cannot read
    (void)state.updateselecttree.load(korvan::localPath(paths::kSelection), korvan::treekinds::selection, nullptr); // only shown
}

bool loadTreeFile(RigdeskState& state, korvan::Tree& tree, const QString& windowsPath, const korvan::TreeKind& kind)
{
    // Only a regular file is read (a named pipe in its place would hold the
    // programmer in the open); the box says what is wrong with the file.
    QString error;
    if (!tree.load(korvan::localPath(windowsPath), kind, &error)) {
        korvan::prompts::fileNotRead(state.prompter, windowsPath, error);
        return false;
    }
    return true;
}

bool loadStatusTree(RigdeskState& state)
{
    QString error;
    if (state.statustree.load(korvan::localPath(paths::kStatus), &error))
        return true;
    korvan::prompts::fileNotRead(state.prompter, paths::kStatus, error);
    return false;
}

bool saveStatusTree(RigdeskState& state, bool withEndCopy)
{
    const QString path = korvan::localPath(paths::kStatus);
    QString message;
    if (state.statustree.save(path, &message, withEndCopy ? korvan::localPath(paths::kStatusEnd) : QString()))
        return true;
    // A tree not read whole from the file was told by its reader; any other
    // refusal is told each time.
    if (state.statustree.tree().readFrom().isEmpty())
        return false;
    korvan::prompts::saveFailed(state.prompter, message);
    return false;
}

bool saveSelectionTree(RigdeskState& state, const QString& whatNotDone)
{
    return saveMaskSources(state, whatNotDone);
}

OptionMarks::OptionMarks(const TreeNode* chipOptions, int onlyItem)
{
    const korvan::QuietEdits copying;
    for (int k = 0; chipOptions && k < chipOptions->childCount(); ++k) {
        if (onlyItem >= 0 && k != onlyItem)
            continue;
        m_items << k;
        m_copies.rootNode()->insertCopy(m_copies.topCount(), chipOptions->child(k));
    }
}

void OptionMarks::restore(TreeNode* chipOptions) const
{
    for (int i = 0; chipOptions && i < m_items.size(); ++i)
        if (TreeNode* item = chipOptions->child(m_items.at(i)))
            item->becomeCopyOf(m_copies.top(i));
}

KeyValueWas::KeyValueWas(TreeNode* chip, const QString& name) : m_chip(chip), m_name(name)
{
    const korvan::QuietEdits copying;
    for (int i = 0; chip && i < chip->childCount(); ++i)
        if (chip->child(i)->text() == name) {
            m_places << i;
            m_copies.rootNode()->insertCopy(m_copies.topCount(), chip->child(i));
        }
}

void KeyValueWas::restore() const
{
    TreeNode* chip = m_chip.get();
    if (!chip)
        return;
    // Put back as it was: no edit of a command's.
    const korvan::QuietEdits puttingBack;
    for (int i = chip->childCount() - 1; i >= 0; --i)
        if (chip->child(i)->text() == m_name)
            chip->removeChild(i);
    for (int i = 0; i < m_places.size(); ++i)
        chip->insertCopy(std::min(m_places.at(i), chip->childCount()), m_copies.top(i));
}

QString chipdialogfolder(const TreeNode* chip)
{
    if (!chip)
        return korvan::dialogFolder({});
    return korvan::dialogFolder({korvan::keyValue(chip, QStringLiteral("filepath")),
        korvan::folderPart(korvan::keyValue(chip, QStringLiteral("fileload")))});
}

std::optional<int> intKey(const TreeNode* chip, const QString& name)
{
    const std::optional<QString> text = korvan::readKey(chip, name);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const int value = text->trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

QString replaceAt(const QString& text, int position, int count, const QString& with)
{
    QString out = text;
    const int index = std::max(position - 1, 0);
    if (index >= out.size())
        return out + with;
    out.remove(index, count);
    out.insert(index, with);
    return out;
}

korvan::DataPath dataPath(const korvan::TreeNode* chip, const QString& key, const QString& path)
{
    return {key, path,
        {korvan::keyValue(chip, QStringLiteral("filepath")),
            korvan::folderPart(korvan::keyValue(chip, QStringLiteral("confirmletterbody")))}};
}

korvan::DataPath touchpadDataPath(const korvan::TreeNode* chip, const QString& key, const QString& path)
{
    return {key, path, korvan::chipProjectFolders(chip)};
}

korvan::DataPath installDataPath(const QString& key, const QString& path)
{
    return {key, path, {}};
}

} // namespace rigdesk
