#include "shared/statusfile.h"

namespace korvan {

QString StatusFile::value(int key) const
{
    TreeNode* root = m_tree.first();
    TreeNode* k = root ? root->child(key) : nullptr;
    TreeNode* v = k ? k->firstChild() : nullptr;
    return v ? v->text() : QString();
}

std::optional<int> StatusFile::number(int key) const
{
    bool ok = false;
    const int v = value(key).trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(v) : std::nullopt;
}

void StatusFile::setValue(int key, const QString& value)
{
    if (key < 0)
        return;
    TreeNode* root = m_tree.first();
    if (!root)
        root = m_tree.addTop(QStringLiteral("systemstatus"));
    while (root->childCount() <= key)
        root->addChild(QStringLiteral("key%1").arg(root->childCount()));
    TreeNode* k = root->child(key);
    if (TreeNode* v = k->firstChild())
        v->setText(value);
    else
        k->addChild(value);
}

} // namespace korvan
