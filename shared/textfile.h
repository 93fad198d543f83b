#pragma once
// The file layer: the one reader and the one writer every program's files
// go through (scripts/check-file-access.sh keeps it so). Files are 8-bit
// text: read as bytes, held as Latin-1 strings (one character per byte,
// nothing re-encoded), written with CR LF. How a save is made, and which
// paths it refuses, is told at "The one writer" below.
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QFile>
#include <QStringList>

#include <memory>

namespace korvan {

// Whole file; false with a message naming the file when it is missing, is no
// regular file or cannot be read.
[[nodiscard]] bool readFileBytes(const QString& path, QByteArray& out, QString* error = nullptr);

// Why a local path that names something cannot be reached, as the system
// says it ("Too many levels of symbolic links", "Permission denied"); empty
// when the path is reachable or simply not there.
[[nodiscard]] QString unreachableReason(const QString& path);

// What a local path names when it is there but is no regular file, as a
// message says it ("a named pipe (FIFO), not a regular file", "a folder, not a
// file"); empty for a regular file and for a path that is not there. The
// readers below refuse such a path: a named pipe would hold the reader in its
// open until a writer came, a device would never end.
[[nodiscard]] QString notRegularReason(const QString& path);

// 8-bit text and the paths in it. Text read one character a byte writes
// back the same bytes. A text that holds a character beyond one byte (a path
// from a dialog, text typed in) is written as UTF-8, the bytes the file
// system names files with on Linux, rather than losing the character.
QByteArray eightBitBytes(const QString& text);
// Bytes of a file line as text: UTF-8 when they are UTF-8 (plain ASCII
// included) and encode back to the very same bytes, otherwise one character
// a byte, as older installations wrote them (oneCharacterAByte then true).
QString fromEightBit(const QByteArray& bytes, bool* oneCharacterAByte = nullptr);
// A local path as the bytes that name it in the file system, and back.
QByteArray pathBytes(const QString& path);
QString pathFromBytes(const QByteArray& bytes);

// The UTF-8 byte-order mark an editor may put before a text's first line:
// no part of the line.
inline const QByteArray kUtf8ByteOrderMark("\xEF\xBB\xBF", 3);

// Lines of 8-bit text; CR LF and LF both end a line, a final line without an
// end is kept, nothing follows the last line end.
QStringList splitLines(const QByteArray& bytes);
// Each line followed by CR LF.
QByteArray joinLinesCrlf(const QStringList& lines);

// The lines of 8-bit text read from a device one at a time, split as
// splitLines() splits them, holding no more of the text than one block and
// the line being read: for files too large to hold twice.
//
// With a bound (maxLine >= 0) a line longer than maxLine characters is not
// read on: next() stops there with overlong() set, having read no more of
// the file than the line's start, the bound and one block. A file picked by
// mistake (a log, a binary) with a line of megabytes is told at once.
class LineReader {
public:
    explicit LineReader(QIODevice& device, qsizetype maxLine = -1) : m_device(device), m_maxLine(maxLine) {}
    // The next line, without its line end; false at the end of the text, at
    // a line past the bound (overlong() then tells) or when the device could
    // not be read (failed() then tells).
    [[nodiscard]] bool next(QByteArray& line);
    [[nodiscard]] bool failed() const { return m_failed; }
    [[nodiscard]] bool overlong() const { return m_overlong; }
    // The first bytes (at most n) of the line that was past the bound.
    QByteArray overlongStart(qsizetype n) const { return m_overlong ? m_buffer.mid(m_pos, n) : QByteArray(); }

private:
    QIODevice& m_device;
    qsizetype m_maxLine = -1;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    bool m_atEnd = false;
    bool m_failed = false;
    bool m_overlong = false;
};

// Convenience: read a text file as lines (false when missing/unreadable).
// The file is read a block at a time, so only the lines are held whole.
[[nodiscard]] bool readTextLines(const QString& path, QStringList& lines, QString* error = nullptr);

// The one reader's open: a regular file opened for reading, never waiting
// (a named pipe is refused at once, as is a device, a folder or a socket).
// For readers that take a file a block at a time.
[[nodiscard]] bool openRegularFile(QFile& file, const QString& path, QString* error = nullptr);

// A whole file whose content is bounded (a tree file, a dot map): a file
// longer than maxBytes is refused as not being one ("<path>: larger than N
// bytes: it is not <what>"), so a huge file is never read whole.
[[nodiscard]] bool readBoundedFile(const QString& path, qint64 maxBytes, const QString& what, QByteArray& out,
    QString* error = nullptr);
// The first maxBytes of a file at most (a bitmap, a dot map: what follows
// is never read); the last maxBytes at most.
[[nodiscard]] bool readFileHead(const QString& path, qint64 maxBytes, QByteArray& out, QString* error = nullptr);
[[nodiscard]] bool readFileTail(const QString& path, qint64 maxBytes, QByteArray& out, QString* error = nullptr);

// ---- The one writer ----------------------------------------------------
//
// Every save writes a new file beside the target, created exclusively, and
// renames it over the name: a reader never sees half a file, a failed save
// leaves the old file as it was, and no byte is ever written through a
// symbolic link. A link at the name is refused, and the message names it
// (kThroughLink); a link put there while a save runs is replaced by the
// saved file, never written through. A name that is there but is no
// regular file (a folder, a named pipe) is refused as what it is. A save
// keeps the permissions of the file it replaces.
//
// Only a path the user picked in a save dialog (a ChosenPath) is written
// where a link there leads: the user named that very file.

// A path the user picked in a file dialog: a save dialog's answer or the
// file a print dialog prints to. Only the dialogs make one (Prompter), so
// no path from a data file can pass for it.
class ChosenPath {
public:
    ChosenPath() = default;
    const QString& path() const { return m_path; }
    [[nodiscard]] bool isEmpty() const { return m_path.isEmpty(); }

private:
    friend class Prompter;
    explicit ChosenPath(const QString& path) : m_path(path) {}
    QString m_path;
};

// The state files the programs of an installation share ("icselect.dat",
// "icselectend.dat", "opticselect.dat", "systemstatus.dat" in the
// installation folder, in any case) are written by one door alone: a change
// of their keys, merged into each file as it is under the installation's
// lock (statefiles.h). Every other write of them (a save, a copy, a scratch
// file put in place, a removal, a path the user chose or a link that leads
// there) is refused with kStateFileDoor, and the file is left as it is.
inline const QString kStateFileDoor = QStringLiteral(
    "not written: a state file the programs of the installation share is written only by a change of its keys, "
    "merged into it under the installation's lock");
// Whether the local path names one of those files (the name itself: a link
// at it is not followed).
[[nodiscard]] bool isSharedStateFile(const QString& path);
// What the change of the shared state files hands to the writer: only it
// can make one.
class StateFileDoor {
private:
    friend class StateChange;
    StateFileDoor() = default;
};

// Why a save does not write path: "path: " and kThroughLink when the name
// is a symbolic link; empty otherwise.
[[nodiscard]] QString linkRefusal(const QString& path);
inline const QString kThroughLink = QStringLiteral("it is a symbolic link, and nothing is written through a link");

[[nodiscard]] bool saveFileAtomic(const QString& path, const QByteArray& bytes, QString* error = nullptr);
[[nodiscard]] bool saveFileAtomic(const ChosenPath& path, const QByteArray& bytes, QString* error);
// Lines with CR LF, whole and atomically.
[[nodiscard]] bool writeTextLines(const QString& path, const QStringList& lines, QString* error = nullptr);
[[nodiscard]] bool writeTextLines(const ChosenPath& path, const QStringList& lines, QString* error);
// The bytes of from (read by the one reader) saved as to, with the
// permissions of from, as the system's copy makes it.
[[nodiscard]] bool copyFileOverwrite(const QString& from, const QString& to, QString* error = nullptr);

// A save written a piece at a time (an assembler's listing): the pieces go
// to the temporary file, commit() puts it in place. Destroyed without a
// commit, the temporary file is removed and the old file stays.
class SaveFile : public QIODevice {
public:
    explicit SaveFile(const QString& path);
    explicit SaveFile(const ChosenPath& path);
    ~SaveFile() override;
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    // The path saved to, as given.
    QString fileName() const { return m_path; }
    // Makes the temporary file and opens the device for writing; false with
    // a message naming the file (a link at the name among the reasons).
    [[nodiscard]] bool create(QString* error);
    // True only when every byte reached the temporary file and it replaced
    // the old one. On failure the old file is kept and the message names the
    // file and why; the temporary file is gone either way.
    [[nodiscard]] bool commit(QString* error);
    // Drops what was written; the old file stays.
    void cancel();
    // A write was refused (errorString() says why); commit() then fails.
    [[nodiscard]] bool failed() const { return !m_writeError.isEmpty(); }
    // The save may write a shared state file (given by its change alone).
    void openDoor(const StateFileDoor&) { m_door = true; }

    [[nodiscard]] bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    QString m_path;
    bool m_follow = false;
    bool m_door = false;
    QByteArray m_target;   // the name renamed over
    QByteArray m_temp;     // the temporary file beside it
    int m_fd = -1;
    int m_mode = -1;       // permissions to give, -1: as created
    QString m_writeError;
};

// Files that belong together saved as one change: every new file is written
// whole beside its target first, and only when all of them are written are
// they put in place, one after another. A write that fails (a full disk)
// leaves every file as it was; false with the message naming the file and
// why. (A program killed between two of the renames leaves the first files
// new and the others old: what belongs together is mended at the next
// start by whoever derives one file from the other.)
struct FileBytes {
    QString path;  // local
    QByteArray bytes;
    // Set: the user picked the file in a save dialog (path is its path),
    // and it is written where a link there leads.
    ChosenPath chosen = {};
};
// placed (when given) gets how many of the files, from the first, took
// their names: all of them on success, none when a write failed, and those
// before the one whose rename failed.
[[nodiscard]] bool saveFilesTogether(const QList<FileBytes>& files, QString* error, int* placed = nullptr);
// The same through the door of the shared state files.
[[nodiscard]] bool saveFilesTogether(
    const QList<FileBytes>& files, QString* error, int* placed, const StateFileDoor& door);

// Removes the file at path (a symbolic link there goes itself, never what it
// leads to): true when nothing is at path afterwards, also when nothing was.
// A folder is not removed: false, as for a file that cannot go, with a
// message naming it and why ("<path>: not removed: ...").
[[nodiscard]] bool removeFile(const QString& path, QString* error = nullptr);

// ---- Leftovers of saves that never ended --------------------------------
//
// Every save above, and every ScratchFile below, writes a new file beside
// its target named NAME + kSaveTempTag + six letters or digits
// ("kf02.asm.korvan-tmp-Ab12Cd"); a database built in a scratch file may
// leave its journal beside it (that name + "-journal", "-wal" or "-shm"). A
// program killed while it saves leaves them behind.
inline constexpr char kSaveTempTag[] = ".korvan-tmp-";
// Whether a file name (no folder) is one of those names.
[[nodiscard]] bool isSaveLeftoverName(const QString& fileName);
// How long after its last write a file of that pattern counts as left
// behind. A save under way holds a lock on its file besides: a file that is
// locked is never taken, however old.
inline constexpr int kSaveLeftoverAgeSeconds = 10;
// Removes, in each folder (not in the folders below it), the regular files
// whose names are the writers' temporary names, that no save holds and that
// were last written kSaveLeftoverAgeSeconds or more ago: what a program that
// was killed while it saved left there. Nothing else is touched: a file of
// another name, a link, a folder. A folder that is empty text, missing or
// given twice is skipped. Called at a program's start with the folders it
// writes to; returns the paths removed.
QStringList removeSaveLeftovers(const QStringList& folders);

// A new empty file beside a target, made exclusively (never an existing
// name, never through a link): for a writer that opens a file by name
// itself (a printer, a database), or a scratch text written and read back
// through device(). Made for a path, it is put in place only where no file
// is yet (placeNew); made for a path the user chose, it is made beside the
// file a link there leads to and replaces that file (place). Destroyed
// unplaced, it is removed.
class ScratchFile {
public:
    explicit ScratchFile(const QString& target);
    explicit ScratchFile(const ChosenPath& target);
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    [[nodiscard]] bool create(QString* error);
    QString fileName() const;
    // The scratch file, open for reading and writing once created.
    QFile& device() { return *m_file; }
    [[nodiscard]] bool place(QString* error);
    [[nodiscard]] bool placeNew(QString* error);

private:
    QString m_target;
    bool m_chosen = false;
    QByteArray m_resolved;   // the file a chosen path leads to
    int m_mode = -1;
    QByteArray m_temp;
    std::unique_ptr<QFile> m_file;
};

// ---- Paths a data file names -------------------------------------------
//
// A path that comes from a data file (a tree key, a configuration, a HEX or
// ROM file's name) is written only inside the installation folder or one of
// the chip's project folders (the folder of the loaded program, the chip's
// "filepath"); its folder is judged once links and ".." are resolved. Every
// such write goes through the writers below, which refuse any other place
// with a message that names the key and the path.
struct DataPath {
    QString key;                 // what names the path ("cfilenametree"), as the message says it
    QString path;                // as the data holds it: a Windows-form or local path
    QStringList projectFolders;  // Windows-form or local; empty ones are skipped
};

// Why path may not be written: "<path>: not written: the key ... names a
// place outside ..."; empty when it lies inside one of the folders. Only
// the place is judged here; the writers refuse a link at the name too.
[[nodiscard]] QString dataPathRefusal(const DataPath& target);
// The local path of the target.
QString localDataPath(const DataPath& target);

[[nodiscard]] bool saveFileAtomic(const DataPath& target, const QByteArray& bytes, QString* error);
[[nodiscard]] bool writeTextLines(const DataPath& target, const QStringList& lines, QString* error);
[[nodiscard]] bool copyFileOverwrite(const QString& from, const DataPath& to, QString* error);

// Why a database file (opened and written in place by the database itself)
// may not be opened: no regular file, or, for writing, a link at the name;
// empty when it may and when nothing is there (its caller tells that: a
// missing table, or one it makes). The database is opened at once after
// this check.
[[nodiscard]] QString databaseRefusal(const QString& path, bool forWriting = true);

// How a database file is opened in place after databaseRefusal allowed it:
// the database name (a URI whose mode never makes a file, so a file removed
// after the check is reported, not made up empty) and the connect options.
struct DatabaseOpening {
    QString name;
    QString options;
};
// False with error set when databaseRefusal refuses path.
[[nodiscard]] bool databaseOpening(const QString& path, bool readOnly, DatabaseOpening& out, QString* error);

// The locks of an installation's programs are their user's alone: each is
// an empty file of this user that no other user may open (mode 0600), so no
// other local user can take it or hold it, whatever the folder's rights
// let him read. A lock file that is no such file (another user's, one that
// cannot be opened for writing, a link, a folder, a named pipe) is never
// taken and never skipped: the lock says why. One other users may open (an
// older program made it so) is made anew in its place.

// A folder of this user alone (his own, no other user's to open): given
// when it is not empty, else $XDG_RUNTIME_DIR/<name>, else
// /tmp/<name>-<uid>; made (mode 0700) the first time. Empty, with error set,
// when it cannot be made ("<folder>: cannot create <what>") or what is at its
// name is not his alone ("<folder>: not a private folder of this user":
// another user's folder, one others may open, a file).
QString userPrivateFolder(const QString& given, const QString& name, const QString& what, QString* error = nullptr);

// This user's private folder for the locks of his programs (mode 0700,
// his own: $XDG_RUNTIME_DIR/korvan-ice-locks, else
// /tmp/korvan-ice-locks-<uid>), made the first time; empty, with error set,
// when it is not his alone (made by another user in its place).
QString privateLockFolder(QString* error = nullptr);

// One program of a kind on one folder (the programmer, the IDE on its
// installation folder): a lock held while the object lives and let go by
// the system when the process ends, however it ends. It holds whether or
// not the programs can find each other on their message bus.
//
// The lock is held twice, both of this user: on the program's lock file in
// the folder (".emudesk.lock", ".rigdesk.lock"), and on a lock file in the
// user's private folder named by the folder's device and inode, so by the
// folder however it is named. A second program of the kind on the same
// folder meets one of them, also where the lock file in the folder cannot
// be made (a read-only installation folder) or is no lock file of this user
// (fileProblem() then tells why, and the private lock holds alone).
class FolderLock {
public:
    enum class Claim {
        Taken,          // this object holds the folder now
        HeldElsewhere,  // another program (another process) holds it
        CannotTell,     // neither lock can be had here (a missing folder, no private folder): why()
    };
    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // The lock of one kind of program on the folder: lockName, an empty
    // hidden file in it made the first time and never written.
    [[nodiscard]] Claim take(const QString& folder, const QString& lockName);

    // Taken, though the lock file in the folder could not be had: its path
    // and why ("<path>: Permission denied", "<path>: a symbolic link ...");
    // the private lock holds the folder alone. Empty when both hold it.
    const QString& fileProblem() const { return m_fileProblem; }
    // CannotTell: why neither lock could be taken.
    const QString& why() const { return m_why; }

private:
    void letGo();
    int m_fd = -1;
    int m_privateFd = -1;
    QString m_fileProblem;
    QString m_why;
};

// An exclusive lock on an empty file of this user (made the first time,
// never written), held from a take until release() or the object's end,
// and let go by the system when the process ends however it ends: what the
// programs of an installation take around a change of the files they share
// (statefiles.h).
class ExclusiveFileLock {
public:
    enum class Claim {
        Taken,          // this object holds it now
        HeldElsewhere,  // another open of the file holds it: try again later
        NotHere,        // no file is there and none can be made (a read-only or missing folder): nothing is written there either
        Refused,        // what is at the name is no lock file of this user: why()
    };
    ExclusiveFileLock() = default;
    ~ExclusiveFileLock();
    ExclusiveFileLock(const ExclusiveFileLock&) = delete;
    ExclusiveFileLock& operator=(const ExclusiveFileLock&) = delete;

    // One try, never waiting.
    [[nodiscard]] Claim tryTake(const QString& path);
    void release();
    // With Claim::Refused (and NotHere): "<path>: <why>".
    const QString& why() const { return m_why; }

private:
    int m_fd = -1;
    QString m_why;
};

// A file's last-write time as decimal text; empty when the file is missing.
// Compared between polls to notice that another program changed the file.
[[nodiscard]] QString fileStamp(const QString& path);
// What a program that polls a file another program writes compares between
// polls: the file's stamp, size, identity (the programs save by renaming a
// new file over the old, so a save within the stamp's resolution that keeps
// the size still shows), mode and change time (a read right given back, a
// pipe replaced by a file). Empty when nothing is at the path.
[[nodiscard]] QString fileChangeMark(const QString& path);

inline QString latin1(const QByteArray& b) { return QString::fromLatin1(b); }
inline QByteArray bytes(const QString& s) { return s.toLatin1(); }

} // namespace korvan
