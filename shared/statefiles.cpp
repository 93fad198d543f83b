#include "shared/statefiles.h"

#include "shared/installfolder.h"
#include "shared/prompter.h"
#include "shared/treekinds.h"
#include "shared/treesave.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <chrono>
#include <mutex>
#include <optional>

namespace korvan {

// --- the lock -----------------------------------------------------------------

namespace {

// The threads of this program take the lock one at a time; the thread that
// holds it takes it again as the same hold. The file's lock is held while
// the depth is above 0.
std::recursive_timed_mutex& lockMutex()
{
    static std::recursive_timed_mutex mutex;
    return mutex;
}
ExclusiveFileLock& lockFile()
{
    static ExclusiveFileLock lock;
    return lock;
}
int g_lockDepth = 0;

const QString kCannotBeHad = QStringLiteral(
    ": the lock the programs of the installation take around a change of their state files cannot be had");

} // namespace

QString StateFilesLock::path()
{
    return installPath(QStringLiteral(".korvan-state.lock"));
}

StateFilesLock::StateFilesLock()
{
    const QString file = path();
    if (!lockMutex().try_lock_for(std::chrono::milliseconds(kWaitMs))) {
        m_why = file + QStringLiteral(": another part of this program has held the installation's state files for "
                                      "more than %1 seconds")
                           .arg(kWaitMs / 1000);
        return;
    }
    m_counted = true;
    if (g_lockDepth > 0) {
        ++g_lockDepth;
        m_held = true;
        return;
    }
    const QDeadlineTimer deadline(kWaitMs);
    for (;;) {
        const ExclusiveFileLock::Claim claim = lockFile().tryTake(file);
        // A folder no file can be made in is one no program writes in: the
        // saves tell why they fail.
        if (claim == ExclusiveFileLock::Claim::Taken || claim == ExclusiveFileLock::Claim::NotHere)
            break;
        if (claim == ExclusiveFileLock::Claim::Refused || deadline.hasExpired()) {
            m_why = claim == ExclusiveFileLock::Claim::Refused
                ? lockFile().why() + kCannotBeHad
                : file
                    + QStringLiteral(": another program of this installation has held its state files for more than "
                                     "%1 seconds (it is stopped or hangs)")
                          .arg(kWaitMs / 1000);
            lockFile().release();
            m_counted = false;
            lockMutex().unlock();
            return;
        }
        QThread::msleep(2);
    }
    ++g_lockDepth;
    m_held = true;
}

StateFilesLock::~StateFilesLock()
{
    if (!m_counted)
        return;
    if (m_held && --g_lockDepth == 0)
        lockFile().release();
    lockMutex().unlock();
}

// --- the files ----------------------------------------------------------------

namespace sharedfiles {
SharedTreeFile selection()
{
    return {installPath(QStringLiteral("icselect.dat")), &treekinds::selection, 3};
}
SharedTreeFile options()
{
    return {installPath(QStringLiteral("opticselect.dat")), &treekinds::options, 3};
}
SharedTreeFile status()
{
    return {installPath(QStringLiteral("systemstatus.dat")), &treekinds::status, 1};
}
} // namespace sharedfiles

// --- keys and frames ------------------------------------------------------------

namespace {

void appendSubtree(QByteArray& out, const TreeNode* node, int depth)
{
    out += QByteArray(depth, '\t');
    out += node->textBytes();
    out += '\n';
    for (int i = 0; i < node->childCount(); ++i)
        appendSubtree(out, node->child(i), depth + 1);
}

// Whether the nodes above the keys are the same in both: the same texts in
// the same places. parent's children stand at childDepth.
[[nodiscard]] bool sameFrame(const TreeNode* a, const TreeNode* b, int childDepth, int keyDepth)
{
    if (childDepth >= keyDepth)
        return true;
    if (a->childCount() != b->childCount())
        return false;
    for (int i = 0; i < a->childCount(); ++i)
        if (a->child(i)->textBytes() != b->child(i)->textBytes()
            || !sameFrame(a->child(i), b->child(i), childDepth + 1, keyDepth))
            return false;
    return true;
}
[[nodiscard]] bool sameFrame(const Tree& a, const Tree& b, int keyDepth)
{
    return sameFrame(a.rootNode(), b.rootNode(), 0, keyDepth);
}

// The nodes whose children are keys, in tree order.
void keyParents(TreeNode* node, int childDepth, int keyDepth, QList<TreeNode*>& out)
{
    if (childDepth >= keyDepth) {
        out.append(node);
        return;
    }
    for (int i = 0; i < node->childCount(); ++i)
        keyParents(node->child(i), childDepth + 1, keyDepth, out);
}
QList<TreeNode*> keyParents(Tree& tree, int keyDepth)
{
    QList<TreeNode*> out;
    keyParents(tree.rootNode(), 0, keyDepth, out);
    return out;
}

// A key by its name and, among the keys of that name, its place.
struct KeyId {
    QByteArray name;
    int occurrence = 0;
    [[nodiscard]] bool operator==(const KeyId&) const = default;
};

KeyId idOf(const TreeNode* parent, int index)
{
    KeyId id{parent->child(index)->textBytes(), 0};
    for (int i = 0; i < index; ++i)
        if (parent->child(i)->textBytes() == id.name)
            ++id.occurrence;
    return id;
}

int indexOf(const TreeNode* parent, const KeyId& id)
{
    int seen = 0;
    for (int i = 0; i < parent->childCount(); ++i) {
        if (parent->child(i)->textBytes() != id.name)
            continue;
        if (seen++ == id.occurrence)
            return i;
    }
    return -1;
}

[[nodiscard]] std::optional<QByteArray> keyText(const TreeNode* parent, const KeyId& id)
{
    const int i = indexOf(parent, id);
    if (i < 0)
        return std::nullopt;
    QByteArray out;
    appendSubtree(out, parent->child(i), 0);
    return out;
}

// The key id of `to` made what `from` holds there (nothing: removed); a new
// key goes after the key before it in `from`.
void takeKey(TreeNode* to, const KeyId& id, const TreeNode* from)
{
    // Taken as it is: the key is the other side's, set by no command here.
    const QuietEdits taken;
    const int at = indexOf(to, id);
    const int source = indexOf(from, id);
    if (source < 0) {
        if (at >= 0)
            to->removeChild(at);
        return;
    }
    if (at >= 0) {
        to->child(at)->becomeCopyOf(from->child(source));
        return;
    }
    int insertAt = source == 0 ? 0 : to->childCount();
    if (source > 0)
        if (const int before = indexOf(to, idOf(from, source - 1)); before >= 0)
            insertAt = before + 1;
    to->insertCopy(insertAt, from->child(source));
}

QList<KeyId> allIds(std::initializer_list<const TreeNode*> parents)
{
    QList<KeyId> ids;
    for (const TreeNode* p : parents)
        for (int i = 0; i < p->childCount(); ++i)
            if (const KeyId id = idOf(p, i); !ids.contains(id))
                ids.append(id);
    return ids;
}

QByteArray subtreeText(const TreeNode* node)
{
    QByteArray out;
    appendSubtree(out, node, 0);
    return out;
}

// Whether this program changed the key id of a chip: a command set it (or
// something below it), or it is otherwise than this program last read or
// wrote it (a key removed, renamed).
[[nodiscard]] bool changedHere(const TreeNode* mine, const TreeNode* base, const KeyId& id)
{
    const int at = indexOf(mine, id);
    if (at >= 0 && mine->child(at)->setBelow())
        return true;
    return keyText(mine, id) != keyText(base, id);
}

// Every key this program did not change (mine as base) that the file holds
// otherwise: taken into mine and, as read, into base. True when one was.
[[nodiscard]] bool takeOthersKeys(Tree& mine, Tree& base, Tree& disk, int keyDepth)
{
    const QList<TreeNode*> m = keyParents(mine, keyDepth);
    const QList<TreeNode*> b = keyParents(base, keyDepth);
    const QList<TreeNode*> d = keyParents(disk, keyDepth);
    bool took = false;
    for (qsizetype p = 0; p < m.size() && p < b.size() && p < d.size(); ++p) {
        // Most chips changed in neither file.
        if (subtreeText(b[p]) == subtreeText(d[p]))
            continue;
        for (const KeyId& id : allIds({m[p], b[p], d[p]})) {
            if (changedHere(m[p], b[p], id))
                continue;  // this program's change
            if (keyText(m[p], id) == keyText(d[p], id))
                continue;
            takeKey(m[p], id, d[p]);
            takeKey(b[p], id, d[p]);
            took = true;
        }
    }
    return took;
}

// Every key this program changed written into disk. True when one was.
[[nodiscard]] bool putOwnKeys(Tree& mine, Tree& base, Tree& disk, int keyDepth)
{
    const QList<TreeNode*> m = keyParents(mine, keyDepth);
    const QList<TreeNode*> b = keyParents(base, keyDepth);
    const QList<TreeNode*> d = keyParents(disk, keyDepth);
    bool put = false;
    for (qsizetype p = 0; p < m.size() && p < b.size() && p < d.size(); ++p) {
        if (!m[p]->setBelow() && subtreeText(m[p]) == subtreeText(b[p]))
            continue;
        for (const KeyId& id : allIds({m[p], b[p]})) {
            if (!changedHere(m[p], b[p], id) || keyText(m[p], id) == keyText(d[p], id))
                continue;
            takeKey(d[p], id, m[p]);
            put = true;
        }
    }
    return put;
}

// The keys the file holds otherwise than from, as "<chip>: <key> <value>":
// what other programs changed since this one read it (from: what it read),
// or what a whole write of from puts back (from: the tree written; a key a
// command set in it is no key put back).
QStringList othersKeys(Tree& from, Tree& disk, int keyDepth)
{
    QStringList out;
    const QList<TreeNode*> b = keyParents(from, keyDepth);
    const QList<TreeNode*> d = keyParents(disk, keyDepth);
    for (qsizetype p = 0; p < b.size() && p < d.size(); ++p) {
        if (subtreeText(b[p]) == subtreeText(d[p]))
            continue;
        for (const KeyId& id : allIds({b[p], d[p]})) {
            const int set = indexOf(b[p], id);
            if (keyText(b[p], id) == keyText(d[p], id) || (set >= 0 && b[p]->child(set)->setBelow()))
                continue;
            const int at = indexOf(d[p], id);
            const TreeNode* value = at >= 0 ? d[p]->child(at)->firstChild() : nullptr;
            out << QStringLiteral("%1: %2 %3")
                       .arg(d[p]->text(), QString::fromUtf8(id.name),
                           at < 0 ? QStringLiteral("(removed)") : (value ? value->text() : QString()));
        }
    }
    return out;
}

QString notReadReason(const Tree& mine, const QString& local)
{
    return writeBackRefusal(mine, local);
}

QString frameChanged()
{
    return QStringLiteral("another program changed its series or chips since this program read it, so no key of it "
                          "can be found again: start this program again to read it anew");
}

// The file as it is now, read and judged, and the tree this program last
// read or wrote there; error set when either cannot be had.
[[nodiscard]] bool readNow(const Tree& mine, const SharedTreeFile& file, Tree& disk, QByteArray& diskBytes,
    Tree& base, QString& error)
{
    if (const QString why = notReadReason(mine, file.local); !why.isEmpty()) {
        error = why;
        return false;
    }
    if (!disk.load(file.local, *file.kind, diskBytes, &error))
        return false;
    if (file.shape)
        if (const QString why = file.shape(disk); !why.isEmpty()) {
            error = file.local + QStringLiteral(": ") + why;
            return false;
        }
    if (const QString why = base.read(mine.readBytes(), *file.kind); !why.isEmpty()) {
        error = file.local + QStringLiteral(": what this program read of it is no longer ") + QLatin1String(file.kind->what);
        return false;
    }
    return true;
}

QString joinNames(const QStringList& files)
{
    QStringList shown;
    for (const QString& f : files)
        if (!shown.contains(shownPath(f)))
            shown.append(shownPath(f));
    return shown.join(QStringLiteral(", "));
}

} // namespace

void syncTree(Tree& target, const Tree& source)
{
    target.rootNode()->becomeCopyOf(source.rootNode());
}

bool takeFileChanges(Tree& mine, const SharedTreeFile& file, QString* error)
{
    const StateFilesLock lock;
    QString why = lock.held() ? QString() : lock.why();
    Tree disk;
    Tree base;
    QByteArray diskBytes;
    if (why.isEmpty() && readNow(mine, file, disk, diskBytes, base, why)) {
        if (!sameFrame(mine, base, file.keyDepth))
            why = file.local + QStringLiteral(": its series or chips were changed by hand in this program: nothing is taken "
                                              "from the file until they are saved");
        else if (!sameFrame(disk, base, file.keyDepth))
            why = file.local + QStringLiteral(": ") + frameChanged();
    }
    if (!why.isEmpty()) {
        if (error)
            *error = why;
        return false;
    }
    if (takeOthersKeys(mine, base, disk, file.keyDepth))
        mine.setReadBytes(base.toBytes());
    return true;
}

// --- one change -------------------------------------------------------------------

struct StateChange::Merge {
    Tree disk;
    QByteArray diskBytes;
    Tree base;
    Tree before;          // mine as begin() found it, to put back
    bool merged = false;  // keys merged; else written whole
};

StateChange::StateChange(const QString& whatNotDone) : m_whatNotDone(whatNotDone) {}

StateChange::~StateChange()
{
    cancel();
}

void StateChange::addTree(Tree& mine, const SharedTreeFile& file, TreeSave how)
{
    m_trees.append({&mine, file, how, QString()});
}

void StateChange::addCopy(const QString& local)
{
    if (!m_trees.isEmpty())
        m_trees.last().copy = local;
}

void StateChange::addFile(const FileBytes& file)
{
    m_files.append(file);
}

void StateChange::addBuilt(const FileBytes& file)
{
    m_built.append(file);
}

QStringList StateChange::targets() const
{
    QStringList out;
    for (const FileBytes& f : m_files)
        out << f.path;
    for (const TreeEntry& t : m_trees) {
        out << t.file.local;
        if (!t.copy.isEmpty())
            out << t.copy;
    }
    for (const FileBytes& f : m_built)
        out << f.path;
    return out;
}

bool StateChange::fail(const QString& file, const QString& reason, const QStringList& notSaved,
    const QStringList& saved)
{
    m_failedFile = file;
    QString text = reason;
    if (!saved.isEmpty())
        text += QStringLiteral("\nSaved before the failure: ") + joinNames(saved) + QLatin1Char('.');
    if (notSaved.size() > 1 || (notSaved.size() == 1 && shownPath(notSaved.first()) != shownPath(file)))
        text += QStringLiteral("\nNot saved, each as it was: ") + joinNames(notSaved) + QLatin1Char('.');
    if (!m_whatNotDone.isEmpty())
        text += QLatin1Char('\n') + m_whatNotDone;
    m_message = text;
    return false;
}

void StateChange::putBack()
{
    for (std::size_t i = 0; i < m_merges.size(); ++i)
        if (m_merges[i]->merged)
            m_trees[qsizetype(i)].mine->rootNode()->becomeCopyOf(m_merges[i]->before.rootNode());
}

void StateChange::release()
{
    m_merges.clear();
    m_built.clear();
    m_lock.reset();
}

void StateChange::cancel()
{
    if (!m_lock)
        return;
    putBack();
    release();
}

bool StateChange::begin()
{
    if (m_lock)
        return true;
    m_failedFile.clear();
    m_message.clear();
    m_undone.clear();
    m_toldByReader = false;
    m_wrote = false;
    m_lock = std::make_unique<StateFilesLock>();
    if (!m_lock->held()) {
        const QString why = m_lock->why();
        release();
        return fail(StateFilesLock::path(), why, targets());
    }
    for (const TreeEntry& t : std::as_const(m_trees)) {
        auto m = std::make_unique<Merge>();
        if (t.how == TreeSave::Store && t.mine->readFrom() != Tree::fileKey(t.file.local)) {
            // The user's whole tree, over whatever the file holds: what the
            // write puts back of it is told first.
            QString unread;
            if (!m->disk.load(t.file.local, *t.file.kind, m->diskBytes, &unread))
                (void)readFileBytes(t.file.local, m->diskBytes); // a damaged or missing file is replaced whole
            else if (sameFrame(m->disk, *t.mine, t.file.keyDepth))
                m_undone += othersKeys(*t.mine, m->disk, t.file.keyDepth);
            else
                m_undone << shownPath(t.file.local) + QStringLiteral(": its series and chips as it holds them");
            m_merges.push_back(std::move(m));
            continue;
        }
        QString error;
        // A tree whose read failed was told by its reader; one read from
        // another file (the tree store's Load Tree) is told here.
        if (t.mine->readFrom().isEmpty())
            m_toldByReader = true;
        if (!readNow(*t.mine, t.file, m->disk, m->diskBytes, m->base, error)) {
            const QStringList all = targets();
            cancel();
            return fail(t.file.local, error, all);
        }
        if (!sameFrame(m->disk, m->base, t.file.keyDepth)) {
            const QStringList all = targets();
            cancel();
            return fail(t.file.local, t.file.local + QStringLiteral(": not written: ") + frameChanged(), all);
        }
        // A frame this program changed by hand is the user's whole tree:
        // what it puts back of the other programs' keys is told first.
        m->merged = sameFrame(*t.mine, m->base, t.file.keyDepth);
        if (m->merged) {
            m->before.copyFrom(*t.mine);
            (void)takeOthersKeys(*t.mine, m->base, m->disk, t.file.keyDepth); // what mine took, base took too
        } else {
            const QStringList undone = othersKeys(m->base, m->disk, t.file.keyDepth);
            if (t.how == TreeSave::Merged && !undone.isEmpty()) {
                const QStringList all = targets();
                cancel();
                return fail(t.file.local,
                    t.file.local
                        + QStringLiteral(": not written: its series or chips were changed by hand in this program, so "
                                         "it is written whole, which would put back what another program changed "
                                         "since (%1); save it in the tree store (Save Tree), which asks first")
                              .arg(undone.join(QStringLiteral("; "))),
                    all);
            }
            m_undone += undone;
        }
        m_merges.push_back(std::move(m));
    }
    return true;
}

bool StateChange::commit()
{
    if (!begin())
        return false;
    QList<FileBytes> files = m_files;
    QList<QByteArray> written;
    for (qsizetype i = 0; i < m_trees.size(); ++i) {
        const TreeEntry& t = m_trees.at(i);
        Merge& m = *m_merges[std::size_t(i)];
        QByteArray bytes;
        bool changed = false;
        if (m.merged) {
            changed = putOwnKeys(*t.mine, m.base, m.disk, t.file.keyDepth);
            bytes = changed ? m.disk.toBytes() : m.diskBytes;
        } else {
            bytes = t.mine->toBytes();
            changed = bytes != m.diskBytes;
        }
        written.append(bytes);
        if (changed)
            files.append({t.file.local, bytes});
        if (!t.copy.isEmpty()) {
            QByteArray copy;
            if (changed || !readFileBytes(t.copy, copy) || copy != bytes)
                files.append({t.copy, bytes});
        }
    }
    files += m_built;

    if (!files.isEmpty()) {
        QString error;
        int placed = 0;
        if (!saveFilesTogether(files, &error, &placed, StateFileDoor())) {
            cancel();
            QStringList saved;
            QStringList notSaved;
            QString at;
            for (qsizetype i = 0; i < files.size(); ++i) {
                (i < placed ? saved : notSaved) << files.at(i).path;
                if (at.isEmpty() && error.startsWith(files.at(i).path + QStringLiteral(": ")))
                    at = files.at(i).path;
            }
            return fail(at.isEmpty() ? notSaved.value(0) : at, error, notSaved, saved);
        }
        m_wrote = true;
    }
    for (qsizetype i = 0; i < m_trees.size(); ++i) {
        Tree& mine = *m_trees[i].mine;
        if (mine.readFrom() == Tree::fileKey(m_trees.at(i).file.local))
            mine.setReadBytes(written.at(i));
        // What was set is in the file now.
        mine.clearSet();
    }
    release();
    return true;
}

bool confirmWholeWrite(const StateChange& change, Prompter& prompter)
{
    const QStringList& undone = change.undoneByWhole();
    if (undone.isEmpty())
        return true;
    QStringList shown = undone.mid(0, 20);
    if (undone.size() > shown.size())
        shown << QStringLiteral("and %1 more").arg(undone.size() - shown.size());
    return prompter.messageBox(Prompter::Warning, kWholeWriteCaption,
               QStringLiteral("The tree is saved whole over its file, which another program changed since this one "
                              "read it. The save puts back what the file holds now:\n %1\n Save the whole tree?\n")
                   .arg(shown.join(QStringLiteral("\n "))),
               Prompter::Yes | Prompter::No)
        == Prompter::Yes;
}

bool StateChange::commit(Prompter& prompter)
{
    if (commit())
        return true;
    tellFailure(prompter);
    return false;
}

void StateChange::tellFailure(Prompter& prompter) const
{
    // Every refusal is told, each time: a change not saved is never left
    // for the user to take for one saved.
    if (!m_message.isEmpty())
        prompts::saveFailed(prompter, m_message);
}

} // namespace korvan
