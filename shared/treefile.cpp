#include "shared/treefile.h"
#include "shared/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace korvan {

TreeNode::~TreeNode()
{
    // Children go first, so references to them read as null before this
    // one's do (the order a holder of both would see).
    m_children.clear();
}

void TreeNode::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_latin1 = false;
}

QByteArray TreeNode::textBytes() const
{
    return m_latin1 ? m_text.toLatin1() : m_text.toUtf8();
}

void TreeNode::setTextBytes(const QByteArray& bytes)
{
    m_text = fromEightBit(bytes, &m_latin1);
}

const std::shared_ptr<char>& TreeNode::lifeToken() const
{
    if (!m_life)
        m_life = std::make_shared<char>(0);
    return m_life;
}

NodeRef& NodeRef::operator=(TreeNode* node)
{
    m_node = node;
    m_life = node ? std::weak_ptr<char>(node->lifeToken()) : std::weak_ptr<char>();
    return *this;
}

TreeNode* TreeNode::child(int i) const
{
    if (i < 0 || i >= childCount())
        return nullptr;
    return m_children[size_t(i)].get();
}

TreeNode* TreeNode::nextSibling() const
{
    return m_parent ? m_parent->child(m_index + 1) : nullptr;
}

TreeNode* TreeNode::previousSibling() const
{
    return m_parent ? m_parent->child(m_index - 1) : nullptr;
}

TreeNode* TreeNode::next() const
{
    if (!m_children.empty())
        return m_children.front().get();
    const TreeNode* n = this;
    while (n && !n->m_isRoot) {
        if (TreeNode* s = n->nextSibling())
            return s;
        n = n->m_parent;
    }
    return nullptr;
}

int TreeNode::depth() const
{
    int d = 0;
    for (const TreeNode* p = m_parent; p && !p->m_isRoot; p = p->m_parent)
        ++d;
    return d;
}

void TreeNode::renumberFrom(int i)
{
    for (size_t k = size_t(std::max(i, 0)); k < m_children.size(); ++k)
        m_children[k]->m_index = int(k);
}

TreeNode* TreeNode::insertChild(int index, const QString& text)
{
    index = std::clamp(index, 0, childCount());
    auto node = std::make_unique<TreeNode>(text);
    node->m_parent = this;
    TreeNode* raw = node.get();
    m_children.insert(m_children.begin() + index, std::move(node));
    renumberFrom(index);
    return raw;
}

TreeNode* TreeNode::addChild(const QString& text) { return insertChild(childCount(), text); }
TreeNode* TreeNode::addFirstChild(const QString& text) { return insertChild(0, text); }

TreeNode* TreeNode::insertBefore(const QString& text)
{
    if (!m_parent)
        return nullptr;
    return m_parent->insertChild(m_index, text);
}

void TreeNode::removeChild(int i)
{
    if (i < 0 || i >= childCount())
        return;
    m_children.erase(m_children.begin() + i);
    renumberFrom(i);
}

void TreeNode::removeChildren() { m_children.clear(); }

bool TreeNode::contains(const TreeNode* node) const
{
    for (const TreeNode* n = node; n; n = n->m_parent)
        if (n == this)
            return true;
    return false;
}

bool TreeNode::moveBefore(TreeNode* target)
{
    if (!target || m_isRoot || !m_parent || !target->m_parent || contains(target))
        return false;
    TreeNode* from = m_parent;
    const int at = m_index;
    std::unique_ptr<TreeNode> self = std::move(from->m_children[std::size_t(at)]);
    from->m_children.erase(from->m_children.begin() + at);
    from->renumberFrom(at);
    TreeNode* to = target->m_parent;
    const int index = target->m_index;
    self->m_parent = to;
    to->m_children.insert(to->m_children.begin() + index, std::move(self));
    to->renumberFrom(index);
    return true;
}

Tree::Tree() { m_root.m_isRoot = true; }

void Tree::clear()
{
    m_root.removeChildren();
    m_readFrom.clear();
}

QString Tree::fileKey(const QString& localPath)
{
    return localPath.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(localPath).absoluteFilePath());
}

void Tree::remove(TreeNode* node)
{
    if (!node || node == &m_root || !node->parent())
        return;
    node->parent()->removeChild(node->index());
}

int Tree::nodeCount() const
{
    int n = 0;
    for (TreeNode* p = first(); p; p = p->next())
        ++n;
    return n;
}

namespace {

// The depth a line gives: its leading tabs and blanks.
int leadingBlanks(const QString& line)
{
    int depth = 0;
    while (depth < line.size() && (line.at(depth) == QLatin1Char('\t') || line.at(depth) == QLatin1Char(' ')))
        ++depth;
    return depth;
}

// How deep the tree of the text nests, by the rule fromBytes() builds it
// with; stops counting past limit.
int nesting(const QStringList& lines, int limit)
{
    int deepest = 0;
    int lastDepth = -1;
    for (const QString& line : lines) {
        if (line.isEmpty())
            continue;
        const int depth = leadingBlanks(line);
        lastDepth = lastDepth < 0 ? 0 : (depth > lastDepth ? lastDepth + 1 : depth);
        deepest = std::max(deepest, lastDepth);
        if (deepest > limit)
            break;
    }
    return deepest;
}

} // namespace

bool Tree::fromBytes(const QByteArray& bytes)
{
    const QStringList lines = splitLines(bytes);
    if (nesting(lines, kMaxDepth) > kMaxDepth)
        return false;
    clear();
    TreeNode* last = nullptr;   // the node of the line before
    int lastDepth = -1;
    for (const QString& latin1Line : lines) {
        // splitLines holds one character a byte: the line's own bytes.
        const QByteArray line = latin1Line.toLatin1();
        if (line.isEmpty())
            continue;
        const int depth = leadingBlanks(latin1Line);
        TreeNode* node = nullptr;
        if (!last) {
            node = m_root.addChild(QString());
            lastDepth = 0;
        } else if (depth > lastDepth) {
            // One level deeper (or more, which is taken as one).
            node = last->addChild(QString());
            lastDepth += 1;
        } else {
            // Same level or shallower: a sibling of the ancestor at that level.
            TreeNode* anchor = last;
            int d = lastDepth;
            while (d > depth) {
                anchor = anchor->parent();
                --d;
            }
            node = anchor->parent()->addChild(QString());
            lastDepth = depth;
        }
        node->setTextBytes(line.mid(depth));
        last = node;
    }
    return true;
}

QByteArray Tree::toBytes() const
{
    QByteArray out;
    for (TreeNode* n = first(); n; n = n->next()) {
        out += QByteArray(n->depth(), '\t');
        out += n->textBytes();
        out += "\r\n";
    }
    return out;
}

bool Tree::load(const QString& path, QString* error)
{
    QByteArray bytes;
    return load(path, bytes, error);
}

bool Tree::load(const QString& path, QByteArray& bytes, QString* error)
{
    return load(path, kMaxBytes, QStringLiteral("a tree file"), bytes, error);
}

bool Tree::load(const QString& path, qint64 maxBytes, const QString& what, QString* error)
{
    QByteArray bytes;
    return load(path, std::min(maxBytes, kMaxBytes), what, bytes, error);
}

bool Tree::load(const QString& path, qint64 maxBytes, const QString& what, QByteArray& bytes, QString* error)
{
    if (!readBoundedFile(path, maxBytes, what, bytes, error)) {
        m_readFrom.clear();
        return false;
    }
    if (!fromBytes(bytes)) {
        m_readFrom.clear();
        if (error)
            *error = path + QStringLiteral(": nested more than %1 levels deep: it is not a tree file").arg(kMaxDepth);
        return false;
    }
    m_readFrom = fileKey(path);
    return true;
}

bool Tree::save(const QString& path, QString* error) const
{
    return saveFileAtomic(path, toBytes(), error);
}

bool Tree::save(const ChosenPath& path, QString* error) const
{
    return saveFileAtomic(path, toBytes(), error);
}

bool Tree::save(const DataPath& path, QString* error) const
{
    return saveFileAtomic(path, toBytes(), error);
}

namespace {
void copyChildren(const TreeNode* from, TreeNode* to)
{
    for (int i = 0; i < from->childCount(); ++i) {
        const TreeNode* c = from->child(i);
        TreeNode* copy = to->addChild(QString());
        copy->setTextBytes(c->textBytes());
        copyChildren(c, copy);
    }
}
} // namespace

void Tree::copyFrom(const Tree& other)
{
    if (&other == this)
        return;
    clear();
    copyChildren(other.rootNode(), &m_root);
    m_readFrom = other.m_readFrom;
}

} // namespace korvan
