#pragma once
// What each press of a command sweep did to the installation copy: every
// file of the folder (size and checksum) before a press and after it, and
// the one list of which commands may change which files. A file that a
// press changed, made or removed and that the list does not give to it is a
// fault: the press was not a save or a transfer of that file.
//
// The file layer's table of writes (tests/writes) checks where each write
// goes; this list says which command may make it at all.
#include <QHash>
#include <QString>
#include <QStringList>

namespace korvan::test {

// The files of a folder, by path relative to it: size and checksum. The
// checksum is taken when a file is first seen and again whenever its stamp
// (size, change times, inode) moved, so a folder of a few hundred files is
// looked at after every press in a few milliseconds.
class FolderFiles {
public:
    explicit FolderFiles(const QString& folder = QString());
    bool isNull() const { return m_folder.isEmpty(); }
    // The folder as it is now; the changes since the last look (made,
    // removed or with other bytes), each as "path (what changed)".
    QStringList changes();

private:
    struct File {
        qint64 size = 0;
        QByteArray stamp;
        QByteArray sum;
    };
    QHash<QString, File> look() const;
    QString m_folder;
    QHash<QString, File> m_files;
};

// Whether the press of command ("window/object name" of what was pressed,
// or "Ctrl+V", "close <window>", "the way out") in the named program may
// change the file at path (relative to the installation folder).
bool mayWrite(const QString& program, const QString& command, const QString& path);

// The changes of changes() that the list does not give to the press, as the
// lines of a failure: "program: press changed file (what changed)".
QStringList unaskedWrites(const QString& program, const QString& press, const QString& command,
    const QStringList& changes);

} // namespace korvan::test
