#include "rigdesk/state/chipkeys.h"

#include "rigdesk/state/masksources.h"

#include "shared/installfolder.h"
#include "shared/prompter.h"
#include "shared/selectiontree.h"
#include "shared/treekinds.h"

#include <QFileInfo>

namespace rigdesk {

using korvan::TreeNode;

const QStringList& emudeskOwnedKeys()
{
    static const QStringList keys = {
        QStringLiteral("filepath"),
        QStringLiteral("fileload"),
        QStringLiteral("embedded button"),
        QStringLiteral("embedded select"),
        QStringLiteral("embedded file"),
        QStringLiteral("confirmletterbody"),
        QStringLiteral("confirmletteroption"),
    };
    return keys;
}

void reloadselectedfilekeys(RigdeskState& state)
{
    const QString path = korvan::localPath(paths::kSelection);
    if (!QFileInfo::exists(path))
        return;
    if (!state.updateselecttree.load(path, korvan::treekinds::selection, nullptr))
        return;
    const korvan::SelectedChip onDisk = korvan::findSelectedChip(state.updateselecttree);
    if (!onDisk.valid() || !state.selectedchipnode)
        return;
    for (const QString& key : emudeskOwnedKeys()) {
        const std::optional<QString> value = korvan::readKey(onDisk.chipNode, key);
        if (value)
            (void)setExistingKey(state.selectedchipnode, key, *value); // a key the chip lacks is not made up
    }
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

bool saveTreeFile(RigdeskState& state, const korvan::Tree& tree, const QString& windowsPath)
{
    return state.toldtreesaves.save(tree, windowsPath, state.prompter);
}

bool saveSelectionTree(RigdeskState& state)
{
    return saveMaskSources(state, MaskTree::Selection);
}

OptionMarks::OptionMarks(const TreeNode* chipOptions, int onlyItem)
{
    for (int k = 0; chipOptions && k < chipOptions->childCount(); ++k) {
        if (onlyItem >= 0 && k != onlyItem)
            continue;
        QList<QStringList> choices;
        const TreeNode* item = chipOptions->child(k);
        for (int c = 0; c < item->childCount(); ++c) {
            QStringList markers;
            for (int m = 0; m < item->child(c)->childCount(); ++m)
                markers << item->child(c)->child(m)->text();
            choices << markers;
        }
        m_items << k;
        m_markers << choices;
    }
}

void OptionMarks::restore(TreeNode* chipOptions) const
{
    for (int i = 0; chipOptions && i < m_items.size(); ++i) {
        TreeNode* item = chipOptions->child(m_items.at(i));
        for (int c = 0; item && c < item->childCount() && c < m_markers.at(i).size(); ++c) {
            TreeNode* choice = item->child(c);
            choice->removeChildren();
            for (const QString& marker : m_markers.at(i).at(c))
                choice->addChild(marker);
        }
    }
}

bool setExistingKey(TreeNode* chip, const QString& name, const QString& value)
{
    if (!chip)
        return false;
    bool found = false;
    for (int i = 0; i < chip->childCount(); ++i) {
        TreeNode* key = chip->child(i);
        if (key->text() != name)
            continue;
        found = true;
        if (TreeNode* v = key->firstChild())
            v->setText(value);
        else
            key->addChild(value);
    }
    return found;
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
