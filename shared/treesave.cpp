/*
 * Guards the writing back of state files: content goes over a file only when the key of that path
 * equals the key recorded when the content was read. ToldTreeSaves::save makes this check, writes,
 * and hands the outcome to settle, which keeps the set of files whose failure was already told.
 * StateLines holds plain lines to the same rule, with load recording the key that its writeBack
 * compares.
 */
#include "shared/treesave.h"

#include "shared/installfolder.h"
#include "shared/prompter.h"
#include "shared/textfile.h"
#include "shared/treefile.h"

namespace korvan {

namespace {
QString notReadRefusal(const QString& local, const QString& readFrom)
{
    return local
        + (readFrom.isEmpty()
                ? QStringLiteral(": not written: it was not read whole and found good, so what the program holds of "
                                 "it is not the file's; it is left as it was")
                : QStringLiteral(": not written: what the program holds was read from %1, not from this file; it is "
                                 "left as it was")
                      .arg(readFrom));
}
} // namespace

QString writeBackRefusal(const Tree& tree, const QString& localPath)
{
    const QString key = Tree::fileKey(localPath);
    // An empty key must not count as a match: a tree read from no file has an empty readFrom()
    // too, and the two would compare equal.
    if (!key.isEmpty() && key == tree.readFrom())
        return QString();
    return notReadRefusal(localPath, tree.readFrom());
}

bool writeBack(const Tree& tree, const QString& localPath, QString* error)
{
    const QString why = writeBackRefusal(tree, localPath);
    if (!why.isEmpty()) {
        if (error)
            *error = why;
        return false;
    }
    return tree.save(localPath, error);
}

bool ToldTreeSaves::save(const Tree& tree, const QString& path, Prompter& prompter)
{
    const QString local = localPath(path);
    // Not read from this file: the reader told what was wrong with it.
    if (!writeBackRefusal(tree, local).isEmpty())
        return false;
    QString error;
    const bool saved = tree.save(local, &error);
    return settle(saved, local, error, prompter);
}

bool ToldTreeSaves::save(const Tree& tree, const DataPath& target, Prompter& prompter)
{
    // The local form serves the check and the told set; the write itself goes to target.
    const QString local = localDataPath(target);
    if (!writeBackRefusal(tree, local).isEmpty())
        return false;
    QString error;
    const bool saved = tree.save(target, &error);
    return settle(saved, local, error, prompter);
}

bool ToldTreeSaves::saveCopy(const Tree& tree, const QString& path, Prompter& prompter)
{
    // The target is not compared with readFrom(), since a copy goes under another name.
    if (tree.readFrom().isEmpty())
        return false;
    const QString local = localPath(path);
    QString error;
    const bool saved = tree.save(local, &error);
    return settle(saved, local, error, prompter);
}

bool ToldTreeSaves::told(const QString& path) const
{
    return m_told.contains(Tree::fileKey(localPath(path)));
}

bool ToldTreeSaves::settle(bool saved, const QString& local, const QString& error, Prompter& prompter)
{
    const QString key = Tree::fileKey(local);
    if (saved) {
        m_told.remove(key);
        return true;
    }
    // Three failed saves of one file in a row show one message; a success then removes the key, so
    // the next failure shows again.
    if (!m_told.contains(key)) {
        m_told.insert(key);
        prompts::saveFailed(prompter, error);
    }
    return false;
}

bool StateLines::load(const QString& localPath, const TreeKind& kind, QString* error)
{
    QByteArray bytes;
    QString why;
    if (!readBoundedFile(localPath, kind.maxBytes, QLatin1String(kind.what), bytes, error)
        || !(why = judgeKindText(bytes, kind)).isEmpty()) {
        // After a failed read why is still empty, as the text is judged only once the read
        // succeeded, so error keeps what the read put there.
        if (!why.isEmpty() && error)
            *error = localPath + QStringLiteral(": ") + why;
        lines.clear();
        m_readFrom.clear();
        return false;
    }
    // A byte-order mark an editor put before the first line is no part of it.
    lines = splitLines(bytes.startsWith(kUtf8ByteOrderMark) ? bytes.sliced(kUtf8ByteOrderMark.size()) : bytes);
    m_readFrom = Tree::fileKey(localPath);
    return true;
}

bool StateLines::writeBack(const QString& localPath, QString* error) const
{
    const QString key = Tree::fileKey(localPath);
    // After forgetFile() or a failed load m_readFrom is empty, so an empty key would equal it and
    // has to be refused first.
    if (key.isEmpty() || key != m_readFrom) {
        if (error)
            *error = notReadRefusal(localPath, m_readFrom);
        return false;
    }
    return writeTextLines(localPath, lines, error);
}

} // namespace korvan
