#pragma once
// The saves of the state files a program reads and writes back again and
// again (the selection and option trees, the status tree, the window
// places, a C project's trees).
//
// A state file is written back only from a copy that was read from it
// whole (and that its reader judged good): a tree whose load failed, that
// was never read, or that was read from another file is not written over
// the file, which is left as it was. What was wrong with the file was told
// when it was read; the refused write tells nothing more. So a program
// that started without its state file, or with a damaged one, can never
// write a stub or the damage back as the file.
//
// A save that fails is told once for its file, not at every save of it,
// and told again only after that file has been written once more. A
// failing file is never forgotten because another one saved.
#include <QSet>
#include <QString>
#include <QStringList>

namespace korvan {

class Prompter;
class Tree;
struct DataPath;
struct TreeKind;

// Why tree may not be written back as the file at localPath (empty when it
// may: it was read whole from that very file); "<path>: not written: ...".
[[nodiscard]] QString writeBackRefusal(const Tree& tree, const QString& localPath);
// Writes tree back over the file it was read from, whole (the one writer);
// a refusal or a failed write leaves the file as it was, with error set.
[[nodiscard]] bool writeBack(const Tree& tree, const QString& localPath, QString* error);
// A shared state file's tree is written by a StateChange (statefiles.h),
// key by key into the file as it is: never whole over it.
class SharedStateTree;
void writeBack(const SharedStateTree&, const QString&, QString*) = delete;

class ToldTreeSaves {
public:
    // Writes tree back at path (local or Windows form) or at the place a
    // data file names, when it was read from that file (writeBackRefusal;
    // false, nothing told, when not); a failed write is told in prompter
    // once per file. True when saved.
    [[nodiscard]] bool save(const Tree& tree, const QString& path, Prompter& prompter);
    [[nodiscard]] bool save(const Tree& tree, const DataPath& target, Prompter& prompter);
    // A copy of a tree read whole from its own file, saved under another
    // name (the end copies "systemstatusend.dat", "icselectend.dat"): only
    // a tree that was read from a file is copied.
    [[nodiscard]] bool saveCopy(const Tree& tree, const QString& path, Prompter& prompter);
    // Not for a shared state file's tree (statefiles.h).
    void save(const SharedStateTree&, const QString&, Prompter&) = delete;
    void save(const SharedStateTree&, const DataPath&, Prompter&) = delete;
    void saveCopy(const SharedStateTree&, const QString&, Prompter&) = delete;

    // Whether a failure of the file at path was told and it has not saved
    // since.
    [[nodiscard]] bool told(const QString& path) const;

    // The end of a save of the file at local made elsewhere (with other
    // files, as one change): a failure (error) told once as the saves above
    // tell theirs, a success lets the next failure be told. Returns saved.
    [[nodiscard]] bool settle(bool saved, const QString& local, const QString& error, Prompter& prompter);

private:
    QSet<QString> m_told;  // local paths
};

// A state file kept as plain lines ("icwinpos.dat"): the lines, and the file
// they were read whole from, the only one they are written back over.
class StateLines {
public:
    // Reads the file whole, judged as a file of its kind (a larger one is
    // refused unread, "<path>: larger than N bytes: it is not <what>", its
    // text as Tree::load judges it: judgeKindText); a byte-order mark
    // before the first line is dropped. On failure the lines are emptied,
    // they stand for no file, and error says why.
    [[nodiscard]] bool load(const QString& localPath, const TreeKind& kind, QString* error = nullptr);
    // The lines no longer stand for the file (it was judged and found
    // wrong, or it is a link): they are written back nowhere.
    void forgetFile() { m_readFrom.clear(); }
    // The file the lines were read from (Tree::fileKey form); empty when
    // they were not read.
    const QString& readFrom() const { return m_readFrom; }
    // Written back over the file they were read from, whole; refused (false,
    // error "<path>: not written: ...") when they were not read from it.
    [[nodiscard]] bool writeBack(const QString& localPath, QString* error) const;

    QStringList lines;

private:
    QString m_readFrom;
};

} // namespace korvan
