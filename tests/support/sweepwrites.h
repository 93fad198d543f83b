#pragma once
// What each press of a command sweep did to the files: every place a press
// can write is looked at before a press and after it (the installation copy,
// each chip's project folder wherever its keys put it, HOME and the message
// bus's folder), and the one list of which command may change which file.
// A file that a press changed, made or removed and that the list does not
// give to it is a fault, and so is a file the list gives to it that its own
// reader no longer takes whole (an emptied object, a tree cut short).
//
// The list names files by their role for the chip selected when the press
// was made (its program, object, option, list, ROM, HEX and mask files, its
// project folder), never by a pattern that fits every chip's files, and the
// state files of the installation each command owns.
//
// The file layer's table of writes (tests/writes) checks where each write
// goes; this list says which command may make it at all.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace korvan::test {

// One file a press made, changed or removed.
struct FileChange {
    enum What { Made, Changed, Removed };
    QString path;        // absolute
    QString shown;       // relative to the installation folder, else absolute
    What what = Changed;
    qint64 before = -1;  // sizes in bytes (-1: not there)
    qint64 after = -1;
    bool socket = false; // a local socket (the message bus's)
    // "SAMPLES/kw03/kw03.obj (14082 -> 0 bytes, other bytes)"
    QString text() const;
};

// The files of one folder and those below it: size and checksum. The
// checksum is taken when a file is first seen and again whenever its stamp
// (size, change times, inode) moved, so a folder of a few hundred files is
// looked at after every press in a few milliseconds.
class FolderFiles {
public:
    // Files shown relative to shownFrom when they lie inside it; the
    // folders of skipped (looked at by others) are left out.
    explicit FolderFiles(const QString& folder = QString(), const QString& shownFrom = QString(),
        const QStringList& skipped = {});
    bool isNull() const { return m_folder.isEmpty(); }
    QString folder() const { return m_folder; }
    // The changes since the last look.
    QList<FileChange> changes();

private:
    struct File {
        qint64 size = 0;
        // The stamp: inode, size, change times.
        quint64 inode = 0;
        qint64 modified = 0;
        qint64 changed = 0;
        QByteArray sum;
        bool socket = false;
        bool sameStamp(const File& o) const
        {
            return inode == o.inode && size == o.size && modified == o.modified && changed == o.changed;
        }
    };
    using Files = QHash<QByteArray, File>;   // by local 8-bit path
    void walk(const QByteArray& folder, Files& now) const;
    QString m_folder;
    QString m_shownFrom;
    QList<QByteArray> m_skipped;
    Files m_files;
};

// The selected chip's files as its keys name them, as local paths.
struct ChipFiles {
    bool valid = false;
    int type = -1;
    int group = -1;
    int place = -1;
    QStringList projects;   // its project folders: "filepath", the program's folder, the C project's HEX folder
    QString name;           // the program's name: "fileload" without folder and extension
    QString chipData;       // "emulatorpath"
    QString mask;           // "emulatorpath" + "mask"
    QString hexStem;        // the C project's HEX file ("hexcode file in c") without its extension
    QHash<QString, QString> keys;     // every key's value as a local path
    QHash<QString, QString> values;   // every key's value as it stands
};

// The chip the installation's selection tree selects now.
ChipFiles selectedChipFiles(const QString& installFolder);

// Every place a press of the program can write, looked at together: the
// installation copy and the folder that holds it (what lies beside it),
// HOME, TMPDIR, XDG_RUNTIME_DIR and the bus folder (taken from the
// environment: the sweep's fixtures make them private), and each chip's
// project folder that lies outside the installation (found from the
// selection tree at every look, so a folder a key names later is watched
// from then on). A socket of the bus folder that a press removed while its
// program still runs (one of another process, or one a bus of this process
// still listens on) cut that program off the bus: a failure; the places put
// such a socket of another program there for every press to leave alone. A
// socket a press left there that no program listens on (one of this process
// that no bus holds, one of a program that ended) is a failure too. Nothing
// a press writes into TMPDIR or XDG_RUNTIME_DIR passes, even what it removed
// again before the look (the kernel tells each write there). An object the
// Assembler wrote is judged against the object the assembler's core makes
// of the same source (support/assembledobject.h); an option file against
// the chip's option template and option tree; a tree of every chip (the
// selection trees, the option tree) against the tree the last look saw:
// only the chip selected before or after the press may change in it, and
// in the selection trees only the keys of it the list gives the press.
class SweptPlaces {
public:
    explicit SweptPlaces(const QString& installFolder);
    ~SweptPlaces();
    SweptPlaces(const SweptPlaces&) = delete;
    SweptPlaces& operator=(const SweptPlaces&) = delete;
    // What keeps the sweep from seeing every place (HOME not a private
    // folder, no bus folder): one line each.
    QStringList faults() const { return m_faults; }
    // The changes since the last look, judged against the list for the
    // press of command in program: one failure line each, naming the
    // press and the file.
    QStringList check(const QString& program, const QString& press, const QString& command);
    // The folders looked at, for the test's log.
    QStringList folders() const;
    // The socket of another program that runs, which the places put into
    // the bus folder while they live (a program of another process on the
    // bus, listening): no press may remove it. Empty without a bus folder.
    QString otherProgramSocket() const;

private:
    // Every entry made, written, moved or removed in TMPDIR and
    // XDG_RUNTIME_DIR and in the folders below them, as the kernel tells it
    // (inotify): what a press wrote there and removed again, or a folder it
    // made, is seen too. The programs keep nothing there.
    class Touches;
    // Another program on the bus (otherProgramSocket()).
    class OtherProgram;
    [[nodiscard]] QString socketFault(const FileChange& change) const;
    // What a press changed of a tree of every chip (the selection trees,
    // the option tree) beyond the chip selected before it or after it: the
    // tree as the last look saw it against the file now, which is kept for
    // the next look. In the selection trees, of that chip only the values of
    // the keys the list gives the press of command.
    [[nodiscard]] QString treeChangeFault(const QString& program, const QString& command, const QString& path,
        const ChipFiles& before);
    // The selected chip and the project folders, again when the selection
    // tree changed since the last look; true when it did.
    bool readSelection();
    void watchProjects();
    QString m_install;
    QByteArray m_selectionStamp;
    QStringList m_faults;
    std::vector<std::unique_ptr<FolderFiles>> m_folders;
    ChipFiles m_chip;   // the selected chip as of the last look
    QHash<QString, QByteArray> m_trees;   // the trees of every chip as of the last look, by path
    std::unique_ptr<Touches> m_touches;
    std::unique_ptr<OtherProgram> m_other;
};

// Whether the press of command ("window/object name" of what was pressed,
// or "Ctrl+V", "show:<window>", "close:<window>", "wayout") in the named
// program may change the file at path (absolute), with chip selected.
bool mayWrite(const QString& program, const QString& command, const QString& path, const QString& installFolder,
    const ChipFiles& chip);

// Whether the press of command may remove the file at path (one it may
// write): the scratch files of a build; none else.
bool mayRemove(const QString& program, const QString& command, const QString& path, const QString& installFolder,
    const ChipFiles& chip);

// What is wrong with what a press wrote into a file whose content the sweep
// knows without the program: the object the Assembler wrote against the
// one the assembler's core makes of the chip's program file, laid into the
// chip's ROM as its CAD information file gives it (support/assembledobject.h),
// compared in full. Empty when it is right, or when the file is none of
// these.
QString contentFault(const QString& program, const QString& command, const QString& path,
    const QString& installFolder, const ChipFiles& chip);

// What is wrong with a file that a press was allowed to write, read back
// with the suite's own reader for its kind (a tree file, an object's word
// lines or Intel HEX records, an option list, a ROM text, a window-place
// file, a table): empty when it is whole; "left empty" for a file of no
// bytes.
QString unreadableFile(const QString& path, const QString& installFolder, const ChipFiles& chip);

} // namespace korvan::test
