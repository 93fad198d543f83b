#pragma once
// The state files both programs of an installation read and write while the
// other runs: the selection tree, the option tree and the status file, and
// what is saved with them (the selection tree's copy, the mask-option file
// built from the trees, a file a command makes with them).
//
// One owner for every key. A program writes only the keys it changed, into
// the file as it is on disk at that moment: what another program changed
// since this one read the file stays, whatever the timing. The read and the
// write are held together against the other programs of the installation
// by a lock all of them take around each read-modify-write (StateFilesLock),
// a lock of this user's programs alone.
//
// A key is a node at the tree's key depth with everything below it: a
// chip's key with its value in the selection tree, an option with its
// choices and marker in the option tree, a numbered key with its value in
// the status file. The nodes above the keys (the series and the chips) are
// the tree's frame; keys are found by their place in the frame and their
// name (the second key of one name by being the second). What this program
// changed is every key a command of it set (TreeNode::isSet: also to the
// value its copy held, which is its change all the same) and every key its
// tree holds otherwise than the bytes it last read or wrote (a key removed;
// Tree::readBytes); what another program changed, what the file holds
// beside those bytes. A key taken from the file is taken as read: set by
// no command here.
//
// A change (StateChange) is whole or nothing: every file it writes is made
// beside its target before any takes its name, so a full disk, a file that
// cannot be read as its kind, or a tree another program changed in its frame
// leave every file as it was, and one message names each file not saved and
// what was not done, told each time a change is refused. It is the one door
// of the shared state files: the file layer refuses every other write of
// them (textfile.h, kStateFileDoor).
#include "shared/textfile.h"
#include "shared/treefile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace korvan {

class Prompter;

// The installation's lock on its shared state files, held while the object
// lives: an empty hidden file of this user in the installation folder (mode
// 0600: no other user can open it, so none can hold it) that every program
// of the installation locks around each read-modify-write. Taken again by
// the thread that holds it (a change inside a change) it is the same hold.
// A lock another program holds is waited for, at most kWaitMs; one that
// cannot be had then, or whose file is no lock file of this user (another
// user's, one that cannot be opened for writing, a link, a folder, a named
// pipe), is not held, and why() says so: the change is refused, never made
// without it. A folder where no file is and none can be made (read only)
// needs no lock: no program can write there.
class StateFilesLock {
public:
    StateFilesLock();
    ~StateFilesLock();
    StateFilesLock(const StateFilesLock&) = delete;
    StateFilesLock& operator=(const StateFilesLock&) = delete;

    [[nodiscard]] bool held() const { return m_held; }
    // Why it is not held: "<lock file>: ...".
    const QString& why() const { return m_why; }

    // The lock file.
    static QString path();
    static constexpr int kWaitMs = 3000;

private:
    bool m_held = false;
    bool m_counted = false;
    QString m_why;
};

// A tree of a shared state file as a program holds it (the selection and
// option trees): written only through a StateChange, which writes the keys
// this program changed into the file as it is then. The tree's own saves,
// which would write every key it holds over the file, are no members of it
// (a copy elsewhere goes through a plain korvan::Tree reference on purpose).
class SharedStateTree : public Tree {
public:
    void save(const QString&, QString* = nullptr) const = delete;
    void save(const ChosenPath&, QString*) const = delete;
    void save(const DataPath&, QString*) const = delete;
};

// A shared tree file: its local path, its kind, and the depth of its keys.
struct SharedTreeFile {
    QString local;
    const TreeKind* kind = nullptr;
    int keyDepth = 3;
    // What else its readers judge (the status file's shape); empty when the
    // tree is one. Nullptr: the kind's judgement alone.
    QString (*shape)(const Tree&) = nullptr;
};
namespace sharedfiles {
SharedTreeFile selection();  // "icselect.dat": chips' keys at depth 3
SharedTreeFile options();    // "opticselect.dat": chips' options at depth 3
SharedTreeFile status();     // "systemstatus.dat": its keys at depth 1
} // namespace sharedfiles

// Brings a tree read from its file up to the file as it is now (read under
// the lock and judged as its kind): every key another program changed since
// the tree last read or wrote the file, and that this program has not
// changed, is taken into the tree (nodes kept where they can be). Nothing
// is taken when the tree was not read from that file, when this program
// changed the tree's frame by hand, or when the file cannot be read or has
// another frame: false, error saying why.
[[nodiscard]] bool takeFileChanges(Tree& mine, const SharedTreeFile& file, QString* error = nullptr);

// Makes target hold what source holds, its nodes kept where they can be (a
// reference to a chip or a key stays good): a tree put back as a copy of it
// was. The file it stands for stays target's.
void syncTree(Tree& target, const Tree& source);

// One change of the installation's state files: the trees added, each
// merged into its file as it is, and the files added and built with them,
// all or none.
//
//     StateChange change("The chip ki09 is not selected.");
//     change.addTree(selecttree, sharedfiles::selection());
//     change.addCopy(installPath("icselectend.dat"));
//     if (change.begin()) {              // the lock taken, the trees up to their files
//         change.addBuilt(maskFile());   // built from the trees as they are now
//         saved = change.commit(prompter);
//     }
class StateChange {
public:
    // whatNotDone: what the message of a failure says was not done ("The
    // chip ki09 is not selected: kf02 stays selected.").
    explicit StateChange(const QString& whatNotDone = QString());
    // A change begun and never committed is dropped: the trees are put
    // back as begin() found them, the lock let go.
    ~StateChange();
    StateChange(const StateChange&) = delete;
    StateChange& operator=(const StateChange&) = delete;

    // How a tree is written.
    enum class TreeSave {
        // Its keys merged into the file. A tree whose series or chips the
        // user changed by hand (the tree store) cannot be merged: it is
        // written whole, but only where that puts back no key another
        // program changed since (else the change is refused, and says so).
        Merged,
        // The tree store's Save Tree over the tree's own file: merged as
        // above, else (its series or chips changed by hand, or a tree that
        // does not stand for the file: one loaded from elsewhere, or one the
        // file's damage kept from being read) written whole, undoneByWhole()
        // telling first what that puts back, for the user to confirm.
        Store,
    };
    // A tree this change writes when it holds a change of this program's
    // (or its copy is wanted): every key a command set in it (TreeNode::
    // isSet), whatever the file or this program's copy held, and every key
    // it holds otherwise than this program last read or wrote it (one
    // removed).
    void addTree(Tree& mine, const SharedTreeFile& file, TreeSave how = TreeSave::Merged);
    // A copy of the tree added last, written with it whenever the tree's
    // file is written or the copy holds other bytes ("icselectend.dat").
    void addCopy(const QString& local);
    // A file written with the trees, before them (an object file a command
    // makes): a kill between the names leaves it new and the trees old.
    void addFile(const FileBytes& file);

    // Takes the lock, reads each tree's file as it is now (judged as its
    // kind) and brings the tree up to it: every key another program changed
    // that this one did not is taken (nodes kept where they can be). False
    // when the lock cannot be had, a file cannot be read as its kind, or
    // another program changed a tree's frame: nothing is changed, and the
    // message says why.
    [[nodiscard]] bool begin();
    // A file built from the trees as they are after begin() (the mask-option
    // file), written after the trees: a kill between the names leaves the
    // trees new, and the next start builds the file from them again.
    void addBuilt(const FileBytes& file);
    // Writes every file that needs it (begun first when it was not), and
    // lets the lock go. True when all were written (also when none needed
    // it). False leaves every file as it was (but those named before a
    // rename that failed, which message() names as saved), the trees in
    // memory holding this program's change still (the caller puts its
    // change back) and as begin() found them otherwise.
    [[nodiscard]] bool commit();
    // The same, a failure told in one box ("file not saved": the message,
    // which ends with what was not done), each time a change fails.
    [[nodiscard]] bool commit(Prompter& prompter);
    // Tells the failure of begin() or commit() as commit(prompter) does.
    void tellFailure(Prompter& prompter) const;
    // Drops a begun change: the trees back as begin() found them.
    void cancel();
    // After begin(): the keys other programs changed in the file of a tree
    // written whole since this program read it, which its write puts back
    // ("<chip>: <key> <value in the file>"); empty when there are none.
    const QStringList& undoneByWhole() const { return m_undone; }

    // What a failure's message says was not done.
    const QString& whatNotDone() const { return m_whatNotDone; }
    // After a failure: the file at fault (local path), and the whole
    // message: "<file>: <reason>", the files saved and not saved, what was
    // not done.
    const QString& failedFile() const { return m_failedFile; }
    const QString& message() const { return m_message; }
    // The failure is a tree that was not read whole from its file (its
    // reader told that).
    [[nodiscard]] bool toldByReader() const { return m_toldByReader; }
    // Whether the last commit wrote a file.
    [[nodiscard]] bool wrote() const { return m_wrote; }

private:
    struct TreeEntry {
        Tree* mine = nullptr;
        SharedTreeFile file;
        TreeSave how = TreeSave::Merged;
        QString copy;  // local path of its copy, or empty
    };
    struct Merge;
    [[nodiscard]] bool fail(const QString& file, const QString& reason, const QStringList& notSaved,
        const QStringList& saved = {});
    QStringList targets() const;
    void putBack();
    void release();

    QString m_whatNotDone;
    QList<TreeEntry> m_trees;
    QList<FileBytes> m_files;
    QList<FileBytes> m_built;
    std::vector<std::unique_ptr<Merge>> m_merges;
    std::unique_ptr<StateFilesLock> m_lock;
    QString m_failedFile;
    QString m_message;
    QStringList m_undone;
    bool m_toldByReader = false;
    bool m_wrote = false;
};

// Before a begun change that writes a tree whole is committed: when the
// write puts back keys other programs changed (undoneByWhole), the user is
// asked, in a box that lists them, whether to save the whole tree. True
// when there are none, or he answers Yes.
[[nodiscard]] bool confirmWholeWrite(const StateChange& change, Prompter& prompter);
inline const QString kWholeWriteCaption = QStringLiteral("save the whole tree");

} // namespace korvan
