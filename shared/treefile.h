#pragma once
// Tree files: the plain text form in which every program keeps its trees
// (selection, option, status, window positions, configurations). One node a
// line, its depth given by leading tabs, lines ended by CR LF, 8-bit text.
//
// The characters of the 8-bit text: a line whose bytes are UTF-8 (plain
// ASCII included) is read as UTF-8, any other line one character a byte
// (Latin-1), as older installations wrote them. A node saves back the bytes
// it was read from as long as its text is unchanged, so a file round-trips
// byte for byte; a text set by the programs is written as UTF-8, which is
// how the file system names files on Linux: a path saved into a tree reads
// back as the same path.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <memory>
#include <vector>

namespace korvan {

class ChosenPath;
struct DataPath;
class Tree;

// A kind of tree file (a selection tree, a touch-pad configuration, ...) as
// its one reader takes it: what a file of the kind can be, judged before
// and after the file is parsed. Every limit comes from the largest real
// file of the kind, well beyond it: a file past one is no file of the kind
// (a log, a binary, a file cut or grown by mistake), and is refused before
// it is parsed, so a reader's time and memory are bounded by what its kind
// can hold. The kinds are in treekinds.h (and beside the one program that
// reads a kind of its own).
struct TreeKind {
    // How a message names the kind: "a touch-pad configuration".
    const char* what;
    // A larger file is refused unread.
    qint64 maxBytes;
    // A file of more lines is refused before it is parsed: nodes cost far
    // more memory than the bytes of their lines.
    qsizetype maxLines;
    // A longer line (its depth tabs counted) is refused.
    qsizetype maxLineLength;
    // The text of its lines: UTF-8 (plain ASCII included) for a kind the
    // suite alone writes; otherwise 8-bit text, where a line of an older
    // installation may be one character a byte. No kind holds a NUL or
    // another control character but the tab.
    bool utf8Only;
    // What is wrong with a tree read from a file of the kind, as a reason
    // ("it holds ..."); empty when it has the shape the kind's readers
    // need. nullptr: any shape (the kind's readers judge it themselves).
    QString (*shape)(const Tree&);
    // Each line at most one level deeper than the line before it: a kind
    // only the programs write, which never skip a level, so a line nested
    // deeper is damage (otherwise it is taken one level deeper).
    bool stepwise;
};

class TreeNode {
public:
    explicit TreeNode(const QString& text = QString()) : m_text(text) {}
    TreeNode(const TreeNode&) = delete;
    TreeNode& operator=(const TreeNode&) = delete;

    ~TreeNode();

    const QString& text() const { return m_text; }
    // A text equal to the present one changes nothing (the node keeps the
    // bytes it was read from).
    void setText(const QString& text);
    // The node's line text as the file holds it.
    QByteArray textBytes() const;
    // The node's text from the bytes of a file line (see above).
    void setTextBytes(const QByteArray& bytes);

    TreeNode* parent() const { return m_parent; }
    int index() const { return m_index; }
    int childCount() const { return int(m_children.size()); }
    TreeNode* child(int i) const;            // nullptr when out of range
    TreeNode* firstChild() const { return child(0); }
    TreeNode* lastChild() const { return child(childCount() - 1); }
    TreeNode* nextSibling() const;           // nullptr after the last sibling
    TreeNode* previousSibling() const;
    // The next node in tree order (parents before children); nullptr at the end.
    TreeNode* next() const;
    // Depth counted from the top-level nodes (0).
    int depth() const;

    TreeNode* addChild(const QString& text);        // as the last child
    TreeNode* addFirstChild(const QString& text);   // as the first child
    TreeNode* insertChild(int index, const QString& text);
    // A new sibling in front of this node.
    TreeNode* insertBefore(const QString& text);
    // A copy of source with its subtree (the bytes of its texts kept, and
    // what was set in it) as child index.
    TreeNode* insertCopy(int index, const TreeNode* source);
    // Removes child i with its subtree.
    void removeChild(int i);
    // Moves this node with its subtree to just before target (in this tree
    // or another). False, and nothing moved, when target is this node, lies
    // inside this node's subtree, or is a root.
    [[nodiscard]] bool moveBefore(TreeNode* target);
    // True when node is this node or lies below it.
    [[nodiscard]] bool contains(const TreeNode* node) const;
    void removeChildren();

    // What the program set in the node: its text (also to the text it
    // held) or its children (one added, removed or moved), by any edit
    // made outside a QuietEdits. A shared state file takes every key a
    // command set, whatever the program's copy held (statefiles.h); a tree
    // read from a file holds nothing set, and a change that wrote the file
    // clears the marks.
    [[nodiscard]] bool isSet() const { return m_set; }
    // This node or a node below it was set.
    [[nodiscard]] bool setBelow() const;
    // Makes this node hold what source holds (texts with their bytes, what
    // was set, children), its own nodes kept where they can be (a reference
    // to one stays good): a node put back as a copy of it was, or a key
    // taken from a file. Nothing is marked set by it.
    void becomeCopyOf(const TreeNode* source);

private:
    friend class Tree;
    friend class NodeRef;
    void renumberFrom(int i);
    // Shared with the NodeRefs to this node; released when the node goes.
    const std::shared_ptr<char>& lifeToken() const;
    QString m_text;
    // Marks this node set, unless a QuietEdits lives.
    void markSet();
    bool m_latin1 = false;   // read from a line that is not UTF-8
    bool m_set = false;      // see isSet()
    TreeNode* m_parent = nullptr;
    int m_index = 0;
    bool m_isRoot = false;
    std::vector<std::unique_ptr<TreeNode>> m_children;
    mutable std::shared_ptr<char> m_life;
};

// While one lives, the edits this thread makes to any tree are no command's:
// nothing they touch is marked set (TreeNode::isSet). A tree built from a
// file, a key taken from the file another program wrote, a tree put back as
// it was when a change could not be saved.
class QuietEdits {
public:
    QuietEdits();
    ~QuietEdits();
    QuietEdits(const QuietEdits&) = delete;
    QuietEdits& operator=(const QuietEdits&) = delete;
};

// The text of a file of the kind as its reader judges it before it parses
// it (a byte-order mark before the first line skipped): its number of
// lines, their length, their characters and their nesting. Empty when it
// may be parsed; otherwise the first fault, as a reason ("line 3, \"...\",
// holds a NUL byte: it is not a touch-pad configuration"). Also for a
// state file of plain lines ("icwinpos.dat").
[[nodiscard]] QString judgeKindText(const QByteArray& bytes, const TreeKind& kind);

// A node kept between events (the selected chip, a remembered node): reads
// as null once the node is gone, whether it was deleted with its subtree,
// its tree cleared or loaded anew, or the tree itself destroyed. A node that
// moves stays the same node. Holders that need the node that the rules pick
// now (the selected chip) look it up again after the tree was edited.
class NodeRef {
public:
    NodeRef() = default;
    NodeRef(std::nullptr_t) {}
    NodeRef(TreeNode* node) { *this = node; }
    NodeRef& operator=(TreeNode* node);
    NodeRef& operator=(std::nullptr_t) { return *this = static_cast<TreeNode*>(nullptr); }

    TreeNode* get() const { return m_life.expired() ? nullptr : m_node; }
    operator TreeNode*() const { return get(); }
    TreeNode* operator->() const { return get(); }

private:
    TreeNode* m_node = nullptr;
    std::weak_ptr<char> m_life;
};

class Tree {
public:
    Tree();
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;

    void clear();
    [[nodiscard]] bool isEmpty() const { return m_root.childCount() == 0; }
    // The top-level nodes.
    int topCount() const { return m_root.childCount(); }
    TreeNode* top(int i) const { return m_root.child(i); }
    TreeNode* first() const { return m_root.child(0); }
    TreeNode* addTop(const QString& text) { return m_root.addChild(text); }
    // Removes node with its subtree, wherever it is.
    void remove(TreeNode* node);
    // Every node in tree order.
    int nodeCount() const;

    // The deepest nesting a tree file may have. The suite's trees go six
    // levels deep; a text nested far deeper is no tree file (and would take
    // every walk of the tree as deep), so it is refused.
    static constexpr int kMaxDepth = 64;
    // The largest tree file of any kind (the selection tree's bound).
    static constexpr qint64 kMaxBytes = 2 * 1024 * 1024;

    // Parse the file text. A line deeper than one level below the line
    // before it is taken as a child of that line; empty lines are skipped; a
    // line of only tabs or blanks is a node with empty text. A text that
    // nests deeper than kMaxDepth leaves the tree as it was and gives false.
    [[nodiscard]] bool fromBytes(const QByteArray& bytes);
    QByteArray toBytes() const;

    // The text of a file of the kind, judged as its reader judges it (see
    // load()): empty, and the tree replaced, when it is one; otherwise what
    // is wrong with it ("line 3, \"...\", holds a NUL byte: it is not a
    // touch-pad configuration"), and the tree is left as it was.
    [[nodiscard]] QString read(const QByteArray& bytes, const TreeKind& kind);

    // The one reader of the tree files: the file at path read whole and
    // judged as a file of its kind. A UTF-8 byte-order mark before the
    // first line is dropped; CR LF and LF end a line. Refused, the nodes
    // left as they were, readFrom() emptied and error saying why
    // ("<path>: <reason>"): a file that is missing, no regular file or
    // unreadable, larger than the kind can be (unread), of more lines than
    // it can hold, with a NUL or another control character, a line longer
    // than the kind allows or (for a UTF-8 kind) a line that is not UTF-8,
    // nested too deep, or a tree without the kind's shape.
    [[nodiscard]] bool load(const QString& path, const TreeKind& kind, QString* error);
    // The same, giving the bytes read: a copy of the file is made of the
    // very bytes the tree was judged by.
    [[nodiscard]] bool load(const QString& path, const TreeKind& kind, QByteArray& bytes, QString* error);
    // A tree file of no kind of its own (the tree store window's "Load
    // Tree", the tests' outside reads): treekinds::anyTree.
    [[nodiscard]] bool load(const QString& path, QString* error = nullptr);
    // Saved by the one writer (textfile.h): whole, renamed over the old file,
    // never through a link but at a path the user chose; a path a data file
    // names only inside its folders. On failure the old file is untouched.
    [[nodiscard]] bool save(const QString& path, QString* error = nullptr) const;
    [[nodiscard]] bool save(const ChosenPath& path, QString* error) const;
    [[nodiscard]] bool save(const DataPath& path, QString* error) const;

    // Deep copy of another tree, with the file it was read from and what
    // was set in it.
    void copyFrom(const Tree& other);
    // Nothing in the tree is set any more: the file holds what was set.
    void clearSet();

    // The file whose whole text the tree's nodes were read from (a local
    // path, absolute and cleaned): set by a load, kept through edits of the
    // nodes and by copyFrom; empty for a tree made in memory, one that was
    // cleared or parsed from other bytes, and one whose last load failed
    // (the nodes read before are kept, but they are no longer known to be
    // the file's). A state file is written back only from a tree read from
    // it (treesave.h), so a tree that was never read cannot stand in for
    // one that was.
    const QString& readFrom() const { return m_readFrom; }
    // The tree no longer stands for the file it was read from (it was
    // judged and found wrong): readFrom() is empty from now on.
    void forgetFile()
    {
        m_readFrom.clear();
        m_readBytes.clear();
    }
    // Why the tree stands for no file: what was wrong with it when it was
    // read ("<path>: <reason>", a load that failed), or what refused it
    // after (refuse()). Empty for a tree read whole and for one made in
    // memory. Nothing is built from a refused tree.
    const QString& refusal() const { return m_refusal; }
    // The tree was judged and found wrong after it was read (an option tree
    // that does not go with its selection tree): its nodes go, and why is
    // its refusal().
    void refuse(const QString& why)
    {
        clear();
        m_refusal = why;
    }
    // The text of readFrom() as this tree last knew it whole: the bytes a
    // load read, or those a change of the shared state files wrote there
    // (statefiles.h). What the nodes hold beside it is what this program
    // changed since; what the file holds beside it, what another program
    // changed. Empty when readFrom() is.
    const QByteArray& readBytes() const { return m_readBytes; }
    // The file readFrom() names holds bytes now, and the nodes agree with
    // them (a change of the shared state files wrote them).
    void setReadBytes(const QByteArray& bytes) { m_readBytes = bytes; }
    // The form readFrom() gives a local path in.
    static QString fileKey(const QString& localPath);

    // The invisible parent of the top-level nodes.
    TreeNode* rootNode() { return &m_root; }
    const TreeNode* rootNode() const { return &m_root; }

private:
    // Builds the nodes of text that was judged (from start: after a
    // byte-order mark).
    void build(const QByteArray& bytes, qsizetype start);
    TreeNode m_root;
    QString m_readFrom;
    QByteArray m_readBytes;
    QString m_refusal;
};

} // namespace korvan
