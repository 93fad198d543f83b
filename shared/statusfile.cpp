/*
 * Loads the seven-key status tree, checks its shape, and gives access to its values by key
 * position. A load goes through a scratch tree that is judged before it replaces the one held, so
 * a bad file never overwrites values already known. Reads and edits share one positional lookup,
 * and saving hands the held tree to a StateChange, which judges the file on disk by the same shape
 * rule.
 */
#include "shared/statusfile.h"

#include "shared/treekinds.h"
#include "shared/treesave.h"

namespace korvan {

namespace {
// Null for a negative key, an empty tree or a key without a value, so callers test one pointer for
// all these cases.
TreeNode* valueNode(const Tree& tree, int key)
{
    TreeNode* root = tree.first();
    TreeNode* k = root && key >= 0 ? root->child(key) : nullptr;
    return k ? k->firstChild() : nullptr;
}

// Base 10 is fixed: " 3 " gives 3 and "010" gives 10, while "0x3", empty text and a number too
// large for int give nothing.
[[nodiscard]] std::optional<int> decimal(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(v) : std::nullopt;
}
} // namespace

// The port is tested before the shape, so a tree with five keys whose key 3 holds "COM3" is
// reported as PortNotNumber, not NotStatusTree.
QString StatusFile::judge(const Tree& tree, Fault* fault)
{
    const auto bad = [fault](Fault f, const QString& why) {
        if (fault)
            *fault = f;
        return why;
    };
    // A key 3 that is there but no number is told as such: that is what a
    // user who typed a port name finds.
    if (const TreeNode* port = valueNode(tree, ComPort); port && !decimal(port->text()))
        return bad(Fault::PortNotNumber,
            QStringLiteral("key \"3\" is not a number: \"%1\"").arg(port->text()));
    const TreeNode* root = tree.first();
    QString shape;
    if (!root)
        shape = QStringLiteral("it holds no tree");
    else if (tree.topCount() != 1)
        shape = QStringLiteral("it holds %1 top-level nodes, a status tree one").arg(tree.topCount());
    else if (root->childCount() != KeyCount)
        shape = QStringLiteral("it holds %1 keys, a status tree %2").arg(root->childCount()).arg(KeyCount);
    else
        for (int key = 0; key < KeyCount && shape.isEmpty(); ++key) {
            // The count check above guarantees that this child exists.
            const TreeNode* k = root->child(key);
            if (k->childCount() != 1 || k->firstChild()->childCount() != 0)
                shape = QStringLiteral("key \"%1\" does not hold one value").arg(key);
        }
    if (!shape.isEmpty())
        return bad(Fault::NotStatusTree, shape + QStringLiteral(": it is not a status file"));
    if (fault)
        *fault = Fault::None;
    return QString();
}

bool StatusFile::load(const QString& path, QString* error, QByteArray* bytes)
{
    Tree fresh;
    QByteArray read;
    if (!fresh.load(path, treekinds::status, read, error)) {
        m_fault = Fault::Unread;
        m_faultPort.clear();
        m_tree.forgetFile();
        if (bytes)
            bytes->clear();
        return false;
    }
    const QString why = judge(fresh, &m_fault);
    m_faultPort.clear();
    // This fault is set only when key 3 has a value node, so the lookup cannot be null here.
    if (m_fault == Fault::PortNotNumber)
        m_faultPort = valueNode(fresh, ComPort)->text();
    if (!why.isEmpty()) {
        m_tree.forgetFile();
        if (error)
            *error = path + QStringLiteral(": ") + why;
        if (bytes)
            bytes->clear();
        return false;
    }
    m_tree.copyFrom(fresh);
    if (bytes)
        *bytes = read;
    return true;
}

namespace {
QString statusShape(const Tree& tree)
{
    return StatusFile::judge(tree);
}
} // namespace

bool StatusFile::save(const QString& path, QString* error, const QString& copyLocal)
{
    SharedTreeFile file = sharedfiles::status();
    file.local = path;
    file.shape = &statusShape;
    StateChange change;
    change.addTree(m_tree, file);
    // A copy belongs to the tree added last, so this must follow addTree.
    if (!copyLocal.isEmpty())
        change.addCopy(copyLocal);
    if (change.commit())
        return true;
    if (error)
        *error = change.message();
    return false;
}

QString StatusFile::value(int key) const
{
    const TreeNode* v = valueNode(m_tree, key);
    return v ? v->text() : QString();
}

// A missing key reads as empty text, which decimal() refuses, so both end as nothing.
std::optional<int> StatusFile::number(int key) const
{
    return decimal(value(key));
}

bool StatusFile::setValue(int key, const QString& value)
{
    TreeNode* v = valueNode(m_tree, key);
    if (!v)
        return false;
    v->setText(value);
    return true;
}

void StatusFile::copyFrom(const StatusFile& other)
{
    m_tree.copyFrom(other.m_tree);
    m_fault = other.m_fault;
    m_faultPort = other.m_faultPort;
}

// The fault returns to None although no file was read, so None alone does not prove that a tree is
// held.
void StatusFile::clear()
{
    m_tree.clear();
    m_fault = Fault::None;
    m_faultPort.clear();
}

} // namespace korvan
