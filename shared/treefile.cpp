/*
 * Turns tab-indented text into a tree of nodes, edits that tree in memory and writes it back as
 * text. A load reads the whole file, judges its lines, builds a separate tree, checks its shape
 * and only then swaps the nodes in, so a refused file leaves the old nodes standing. Each node
 * owns its children and stores its own position among its siblings, which insertions, removals and
 * moves must keep right, since the walk in tree order relies on it. Edits also mark nodes as set,
 * unless a per-thread counter says that the program is only reading or copying.
 */
#include "shared/treefile.h"
#include "shared/textfile.h"
#include "shared/treekinds.h"
#include "shared/usertext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace korvan {

// Members are destroyed in reverse order of declaration, so without the explicit clear m_life
// would be released ahead of m_children.
TreeNode::~TreeNode()
{
    // Children go first, so references to them read as null before this
    // one's do (the order a holder of both would see).
    m_children.clear();
}

namespace {
// A counter and not a flag, because guards nest: insertCopy() holds one while becomeCopyOf() takes
// another at each level of its recursion. Edits count again only when the outermost guard is gone.
// It is per thread, so a guard must end on the thread that made it.
thread_local int t_quiet = 0;
} // namespace

QuietEdits::QuietEdits()
{
    ++t_quiet;
}

QuietEdits::~QuietEdits()
{
    --t_quiet;
}

void TreeNode::markSet()
{
    if (t_quiet == 0)
        m_set = true;
}

bool TreeNode::setBelow() const
{
    if (m_set)
        return true;
    for (const std::unique_ptr<TreeNode>& c : m_children)
        if (c->setBelow())
            return true;
    return false;
}

void TreeNode::setText(const QString& text)
{
    // Set to the text it holds, it is still set: what a command sets is
    // written even where the program's copy held it already.
    markSet();
    // Returning here keeps m_latin1, so an unchanged Latin-1 line is still saved with the bytes it
    // was read from. A new text drops the flag and is saved as UTF-8.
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
    markSet();
    m_text = fromEightBit(bytes, &m_latin1);
}

// The token is made when the first NodeRef asks for it, so a node that is never referenced costs
// no allocation. It is mutable because asking does not change the node.
const std::shared_ptr<char>& TreeNode::lifeToken() const
{
    if (!m_life)
        m_life = std::make_shared<char>(0);
    return m_life;
}

NodeRef& NodeRef::operator=(TreeNode* node)
{
    m_node = node;
    // The weak pointer does not keep the node alive; it only tells whether m_node may still be
    // handed out. The address alone could not tell, as a new node may be given the address of a
    // deleted one.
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
    // The last sibling asks for an index past the end and gets nullptr from child(), as does a
    // node without a parent.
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
    // Without children, the walk climbs until an ancestor has a next sibling. With top-level nodes
    // a and c, and b below a, b has no sibling, so the climb reaches a and gives c. It stops at
    // the root, which is not itself given.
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

// Restores the rule that m_index equals the node's place in its parent's vector. Call it after
// each change to m_children, with the first place that shifted.
void TreeNode::renumberFrom(int i)
{
    for (size_t k = size_t(std::max(i, 0)); k < m_children.size(); ++k)
        m_children[k]->m_index = int(k);
}

TreeNode* TreeNode::insertChild(int index, const QString& text)
{
    // Out-of-range places are pulled in: with three children, -1 inserts at 0 and 99 appends at 3.
    index = std::clamp(index, 0, childCount());
    auto node = std::make_unique<TreeNode>(text);
    node->m_parent = this;
    TreeNode* raw = node.get();
    m_children.insert(m_children.begin() + index, std::move(node));
    renumberFrom(index);
    // The new node carries the mark, not its parent; the parent shows it through setBelow().
    raw->markSet();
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
    // The removed node can carry no mark any more, so its parent takes it.
    markSet();
}

void TreeNode::removeChildren()
{
    m_children.clear();
    markSet();
}

// Climbs from node towards the root, so the cost is node's depth and not the size of this subtree.
// A null node gives false.
bool TreeNode::contains(const TreeNode* node) const
{
    for (const TreeNode* n = node; n; n = n->m_parent)
        if (n == this)
            return true;
    return false;
}

bool TreeNode::moveBefore(TreeNode* target)
{
    // Moving a node into its own subtree would make it its own ancestor and cut the branch off
    // from the tree, hence the contains() test, which also covers target being this node.
    if (!target || m_isRoot || !m_parent || !target->m_parent || contains(target))
        return false;
    TreeNode* from = m_parent;
    const int at = m_index;
    // Ownership is held here between the two vectors, so the node is never destroyed and NodeRefs
    // to it stay good.
    std::unique_ptr<TreeNode> self = std::move(from->m_children[std::size_t(at)]);
    from->m_children.erase(from->m_children.begin() + at);
    from->renumberFrom(at);
    TreeNode* to = target->m_parent;
    // Read only after the erase and renumbering, since both nodes may share a parent. Moving a
    // before c in a, b, c leaves c at 1, and inserting there gives b, a, c; the former index 2
    // would give b, c, a.
    const int index = target->m_index;
    self->m_parent = to;
    TreeNode* moved = self.get();
    to->m_children.insert(to->m_children.begin() + index, std::move(self));
    to->renumberFrom(index);
    from->markSet();
    to->markSet();
    moved->markSet();
    return true;
}

Tree::Tree() { m_root.m_isRoot = true; }

void Tree::clear()
{
    m_root.removeChildren();
    m_readFrom.clear();
    m_readBytes.clear();
    m_refusal.clear();
}

QString Tree::fileKey(const QString& localPath)
{
    // A relative path is taken from the current directory, and "." and ".." are resolved by text
    // alone, so symbolic links are not followed.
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
qsizetype leadingBlanks(QByteArrayView line)
{
    qsizetype depth = 0;
    while (depth < line.size() && (line.at(depth) == '\t' || line.at(depth) == ' '))
        ++depth;
    return depth;
}

// Each line of the text from start, as splitLines() splits it (CR LF and
// LF end a line, a final line without an end is kept), to f, until f gives
// false. Nothing is copied: a text of a million lines costs no list.
template <typename F>
void forEachLine(const QByteArray& bytes, qsizetype start, F f)
{
    const qsizetype n = bytes.size();
    while (start < n) {
        qsizetype end = bytes.indexOf('\n', start);
        const qsizetype next = end < 0 ? n : end + 1;
        if (end < 0)
            end = n;
        qsizetype stop = end;
        // The test against start keeps an empty line from looking at the byte before it. Only one
        // CR is dropped, so "a\r\r\n" still gives a line ending in CR.
        if (stop > start && bytes.at(stop - 1) == '\r')
            --stop;
        if (!f(QByteArrayView(bytes.constData() + start, stop - start)))
            return;
        start = next;
    }
}

// The depth the build gives a line after a line of lastDepth (-1: the
// first line): one level deeper at most.
int levelOf(QByteArrayView line, int lastDepth)
{
    const qsizetype depth = leadingBlanks(line);
    if (lastDepth < 0)
        return 0;
    // After a line at depth 1, five tabs give 2 and no tabs give 0. build() applies the same rule,
    // and the two must agree or the depth limit would be checked on another tree than the one
    // built.
    return depth > lastDepth ? lastDepth + 1 : int(depth);
}

QString nestedTooDeep()
{
    return QStringLiteral("nested more than %1 levels deep: it is not a tree file").arg(Tree::kMaxDepth);
}

// "line N, "<excerpt>", <why>".
QString lineReason(qsizetype index, QByteArrayView line, const QString& why)
{
    return QStringLiteral("line %1, \"%2\", %3")
        .arg(QString::number(index + 1), lineExcerpt(QString::fromLatin1(line.data(), line.size())), why);
}

// What is wrong with the text of a file of kind, before it is parsed: its
// lines, their characters and their nesting; the first fault found.
QString judgeTreeLines(const QByteArray& bytes, qsizetype start, const TreeKind& kind)
{
    const QString notIt = QStringLiteral(": it is not ") + QLatin1String(kind.what);
    qsizetype lines = bytes.count('\n');
    // A last line without a line end counts too: "a\nb" has one newline but two lines.
    if (!bytes.isEmpty() && !bytes.endsWith('\n'))
        ++lines;
    if (lines > kind.maxLines)
        return QStringLiteral("more than %1 lines").arg(kind.maxLines) + notIt;
    QString why;
    qsizetype index = 0;
    int lastDepth = -1;
    forEachLine(bytes, start, [&](QByteArrayView line) {
        // Empty lines are counted as well, so the reported number is the line's place in the file.
        const qsizetype at = index++;
        if (line.size() > kind.maxLineLength) {
            why = QStringLiteral("line %1 is longer than %2 characters").arg(at + 1).arg(kind.maxLineLength) + notIt;
            return false;
        }
        for (char c : line) {
            // Plain char may be signed; without the cast, bytes from 0x80 up could compare as
            // below 0x20 and be refused as control characters.
            const uchar u = uchar(c);
            if (u == 0) {
                why = lineReason(at, line, QStringLiteral("holds a NUL byte")) + notIt;
                return false;
            }
            if ((u < 0x20 && c != '\t') || u == 0x7F) {
                const QString code = QStringLiteral("%1").arg(u, 2, 16, QLatin1Char('0')).toUpper();
                why = lineReason(at, line, QStringLiteral("holds the control character ") + code) + notIt;
                return false;
            }
        }
        if (kind.utf8Only && !line.isValidUtf8()) {
            why = lineReason(at, line, QStringLiteral("is no UTF-8 text")) + notIt;
            return false;
        }
        if (line.isEmpty())
            return true;
        // With lastDepth at -1, the first non-empty line must start without tabs or blanks. Later,
        // depth 3 after depth 1 is reported as 2 levels below.
        if (const qsizetype depth = leadingBlanks(line); kind.stepwise && depth > lastDepth + 1) {
            why = lineReason(at, line,
                      lastDepth < 0 ? QStringLiteral("is nested below nothing, where a tree's first node stands at the top")
                                    : QStringLiteral("is nested %1 levels below the line before it, where a node is "
                                                     "one level below its parent")
                                          .arg(depth - lastDepth))
                + notIt;
            return false;
        }
        lastDepth = levelOf(line, lastDepth);
        // Depths 0 to 64 pass and 65 is refused. The limit also bounds the recursion of
        // setBelow(), becomeCopyOf() and the destructor on trees read from files.
        if (lastDepth > Tree::kMaxDepth) {
            why = nestedTooDeep();
            return false;
        }
        return true;
    });
    return why;
}

// How deep the tree of the text nests, by the rule the build uses; stops
// counting past limit.
int nesting(const QByteArray& bytes, int limit)
{
    int deepest = 0;
    int lastDepth = -1;
    forEachLine(bytes, 0, [&](QByteArrayView line) {
        if (line.isEmpty())
            return true;
        lastDepth = levelOf(line, lastDepth);
        deepest = std::max(deepest, lastDepth);
        // A line adds at most one level, so the result never exceeds limit + 1, which is enough
        // for the caller's comparison.
        return deepest <= limit;
    });
    return deepest;
}

} // namespace

QString judgeKindText(const QByteArray& bytes, const TreeKind& kind)
{
    // The kind's shape is not judged here, as that needs a parsed tree.
    return judgeTreeLines(bytes, bytes.startsWith(kUtf8ByteOrderMark) ? kUtf8ByteOrderMark.size() : 0, kind);
}

void Tree::build(const QByteArray& bytes, qsizetype start)
{
    const QuietEdits read;   // a tree read from a file holds nothing set
    // This also empties m_readBytes, so bytes must not be a reference to this tree's own
    // readBytes().
    clear();
    TreeNode* last = nullptr;   // the node of the line before
    int lastDepth = -1;
    forEachLine(bytes, start, [&](QByteArrayView line) {
        if (line.isEmpty())
            return true;
        const qsizetype depth = leadingBlanks(line);
        TreeNode* node = nullptr;
        if (!last) {
            // The first node is put at the top whatever its indentation.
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
            // After lines at depths 0, 1 and 2, a line at depth 1 climbs one step from the last
            // node to the one at depth 1, and the new node becomes the last child of that node's
            // parent.
            while (d > depth) {
                anchor = anchor->parent();
                --d;
            }
            node = anchor->parent()->addChild(QString());
            lastDepth = int(depth);
        }
        node->setTextBytes(line.sliced(depth).toByteArray());
        last = node;
        return true;
    });
}

bool Tree::fromBytes(const QByteArray& bytes)
{
    // Checked first because build() clears the tree. Apart from the nesting nothing is judged
    // here, and no byte-order mark is skipped.
    if (nesting(bytes, kMaxDepth) > kMaxDepth)
        return false;
    build(bytes, 0);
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

QString Tree::read(const QByteArray& bytes, const TreeKind& kind)
{
    const qsizetype start = bytes.startsWith(kUtf8ByteOrderMark) ? kUtf8ByteOrderMark.size() : 0;
    if (const QString why = judgeTreeLines(bytes, start, kind); !why.isEmpty())
        return why;
    // Built apart from this tree, so a failed shape test leaves the present nodes untouched.
    Tree fresh;
    fresh.build(bytes, start);
    if (kind.shape)
        if (const QString why = kind.shape(fresh); !why.isEmpty())
            return why + QStringLiteral(": it is not ") + QLatin1String(kind.what);
    // The fresh nodes become this tree's; the nodes it held before go (and
    // every reference to them reads as null).
    clear();
    // Only the owning pointers move; the nodes keep their addresses and indexes. Their parent
    // still points at the root of fresh, which dies on return, so it is set anew below.
    m_root.m_children = std::move(fresh.m_root.m_children);
    for (const std::unique_ptr<TreeNode>& top : m_root.m_children)
        top->m_parent = &m_root;
    return QString();
}

bool Tree::load(const QString& path, QString* error)
{
    return load(path, treekinds::anyTree, error);
}

bool Tree::load(const QString& path, const TreeKind& kind, QString* error)
{
    QByteArray bytes;
    return load(path, kind, bytes, error);
}

bool Tree::load(const QString& path, const TreeKind& kind, QByteArray& bytes, QString* error)
{
    QString failed;
    if (!readBoundedFile(path, kind.maxBytes, QLatin1String(kind.what), bytes, &failed)) {
        forgetFile();
        m_refusal = failed;
        if (error)
            *error = failed;
        return false;
    }
    if (const QString why = read(bytes, kind); !why.isEmpty()) {
        forgetFile();
        // The caller gets no bytes of a file that was refused.
        bytes.clear();
        m_refusal = path + QStringLiteral(": ") + why;
        if (error)
            *error = m_refusal;
        return false;
    }
    // Set only after read(), whose clear() empties both the path and the bytes.
    m_readFrom = fileKey(path);
    m_readBytes = bytes;
    return true;
}

// Saving changes neither readFrom(), readBytes() nor the set marks; setReadBytes() and clearSet()
// are separate steps for the caller.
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

TreeNode* TreeNode::insertCopy(int index, const TreeNode* source)
{
    TreeNode* copy = nullptr;
    {
        // The guard ends with this block, so the marks inside the copy are those of source, and
        // only its top node is marked as a new edit. source must not be this node or one above it,
        // or the copy would become part of what is being copied.
        const QuietEdits copying;
        copy = insertChild(index, QString());
        copy->becomeCopyOf(source);
    }
    // The copy is an edit of this tree (a command's, unless quiet).
    copy->markSet();
    return copy;
}

void TreeNode::becomeCopyOf(const TreeNode* source)
{
    // Needed although m_set is copied below: the later addChild() and removeChild() calls would
    // otherwise set marks that source does not have.
    const QuietEdits copying;
    m_text = source->m_text;
    m_latin1 = source->m_latin1;
    m_set = source->m_set;
    // Children are matched by position, not by text. With three here and five in source, three are
    // overwritten in place and two added; with five here and three there, the last two are
    // removed.
    const int common = std::min(childCount(), source->childCount());
    for (int i = 0; i < common; ++i)
        m_children[std::size_t(i)]->becomeCopyOf(source->child(i));
    while (childCount() > source->childCount())
        removeChild(childCount() - 1);
    for (int i = common; i < source->childCount(); ++i)
        addChild(QString())->becomeCopyOf(source->child(i));
}

void Tree::copyFrom(const Tree& other)
{
    // Copying a tree onto itself would otherwise clear the nodes it is about to copy.
    if (&other == this)
        return;
    clear();
    m_root.becomeCopyOf(&other.m_root);
    m_readFrom = other.m_readFrom;
    m_readBytes = other.m_readBytes;
    m_refusal = other.m_refusal;
}

void Tree::clearSet()
{
    // The walk from first() does not visit the root, which takes marks of its own when top-level
    // nodes are removed or moved.
    m_root.m_set = false;
    for (TreeNode* n = first(); n; n = n->next())
        n->m_set = false;
}

} // namespace korvan
