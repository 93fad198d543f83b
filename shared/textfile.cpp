#include "shared/textfile.h"

#include "shared/crashpoint.h"
#include "shared/installfolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <cstddef>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace korvan {

QString unreachableReason(const QString& path)
{
    struct stat st;
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) == 0)
        return QString();
    const int why = errno;
    if (why == ENOENT || why == ENOTDIR)
        return QString();
    return QString::fromLocal8Bit(std::strerror(why));
}

namespace {
QString systemReason(int why)
{
    return QString::fromLocal8Bit(std::strerror(why));
}

void setError(QString* error, const QString& path, const QString& reason)
{
    if (error)
        *error = path + QStringLiteral(": ") + reason;
}

// The error set, for a step that returns false.
[[nodiscard]] bool failWith(QString* error, const QString& path, const QString& reason)
{
    setError(error, path, reason);
    return false;
}

QString kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return QString();
    if (S_ISDIR(mode))
        return QStringLiteral("a folder, not a file");
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe (FIFO), not a regular file");
    if (S_ISCHR(mode))
        return QStringLiteral("a character device, not a regular file");
    if (S_ISBLK(mode))
        return QStringLiteral("a block device, not a regular file");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket, not a regular file");
    return QStringLiteral("not a regular file");
}
} // namespace

QString notRegularReason(const QString& path)
{
    struct stat st;
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QString();
    return kindOf(st.st_mode);
}

bool openRegularFile(QFile& f, const QString& path, QString* error)
{
    const auto fail = [&](const QString& reason) {
        if (error)
            *error = path + QStringLiteral(": ") + reason;
        return false;
    };
    // Opened without waiting, then looked at: only a regular file is read.
    // A named pipe put in a file's place would otherwise hold the open (and
    // the program) until some writer came.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int why = errno;
        // A name that is there but leads nowhere (a loop of links, a folder
        // that may not be entered) is no missing file: its reason is told.
        if (why == ENOENT || why == ENOTDIR)
            return fail(QStringLiteral("file not found"));
        const QString kind = notRegularReason(path);  // a socket refuses the open
        return fail(kind.isEmpty() ? QString::fromLocal8Bit(std::strerror(why)) : kind);
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int why = errno;
        ::close(fd);
        return fail(QString::fromLocal8Bit(std::strerror(why)));
    }
    const QString kind = kindOf(st.st_mode);
    if (!kind.isEmpty()) {
        ::close(fd);
        return fail(kind);
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(f.errorString());
    }
    return true;
}

bool readFileBytes(const QString& path, QByteArray& out, QString* error)
{
    QFile f;
    if (!openRegularFile(f, path, error))
        return false;
    QByteArray read = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return failWith(error, path, f.errorString());
    out = std::move(read);
    return true;
}

bool readBoundedFile(const QString& path, qint64 maxBytes, const QString& what, QByteArray& out, QString* error)
{
    QFile f;
    if (!openRegularFile(f, path, error))
        return false;
    // One byte past the bound tells a longer file, also one that grew
    // since its size was looked at.
    QByteArray read = f.size() > maxBytes ? QByteArray() : f.read(maxBytes + 1);
    if (f.error() != QFileDevice::NoError)
        return failWith(error, path, f.errorString());
    if (f.size() > maxBytes || read.size() > maxBytes)
        return failWith(error, path, QStringLiteral("larger than %1 bytes: it is not %2").arg(maxBytes).arg(what));
    out = std::move(read);
    return true;
}

bool readFileHead(const QString& path, qint64 maxBytes, QByteArray& out, QString* error)
{
    QFile f;
    if (!openRegularFile(f, path, error))
        return false;
    QByteArray read = f.read(maxBytes);
    if (f.error() != QFileDevice::NoError)
        return failWith(error, path, f.errorString());
    out = std::move(read);
    return true;
}

bool readFileTail(const QString& path, qint64 maxBytes, QByteArray& out, QString* error)
{
    QFile f;
    if (!openRegularFile(f, path, error))
        return false;
    if (f.size() > maxBytes && !f.seek(f.size() - maxBytes))
        return failWith(error, path, f.errorString());
    QByteArray read = f.read(maxBytes);
    if (f.error() != QFileDevice::NoError)
        return failWith(error, path, f.errorString());
    out = std::move(read);
    return true;
}

QStringList splitLines(const QByteArray& bytes)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    while (start < n) {
        qsizetype end = bytes.indexOf('\n', start);
        qsizetype next;
        if (end < 0) {
            end = n;
            next = n;
        } else {
            next = end + 1;
        }
        qsizetype stop = end;
        if (stop > start && bytes.at(stop - 1) == '\r')
            --stop;
        lines.append(QString::fromLatin1(bytes.constData() + start, stop - start));
        start = next;
    }
    return lines;
}

QByteArray joinLinesCrlf(const QStringList& lines)
{
    QByteArray out;
    for (const QString& l : lines) {
        out += eightBitBytes(l);
        out += "\r\n";
    }
    return out;
}

QByteArray eightBitBytes(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() > 0xFF)
            return text.toUtf8();
    return text.toLatin1();
}

QString fromEightBit(const QByteArray& bytes, bool* oneCharacterAByte)
{
    // A broken sequence, a byte-order mark or anything else that would not
    // encode back to these bytes makes the text one character a byte.
    const QString utf8 = QString::fromUtf8(bytes);
    const bool latin1 = utf8.toUtf8() != bytes;
    if (oneCharacterAByte)
        *oneCharacterAByte = latin1;
    return latin1 ? QString::fromLatin1(bytes) : utf8;
}

QByteArray pathBytes(const QString& path)
{
    return QFile::encodeName(path);
}

QString pathFromBytes(const QByteArray& bytes)
{
    return fromEightBit(bytes);
}

bool LineReader::next(QByteArray& line)
{
    constexpr qsizetype kBlock = 64 * 1024;
    if (m_overlong)
        return false;
    // A line past the bound is not handed out: reading stops at it.
    auto take = [this, &line](qsizetype stop) {
        if (m_maxLine >= 0 && stop - m_pos > m_maxLine) {
            m_overlong = true;
            return false;
        }
        line = m_buffer.mid(m_pos, stop - m_pos);
        return true;
    };
    for (;;) {
        const qsizetype end = m_buffer.indexOf('\n', m_pos);
        if (end >= 0) {
            qsizetype stop = end;
            if (stop > m_pos && m_buffer.at(stop - 1) == '\r')
                --stop;
            if (!take(stop))
                return false;
            m_pos = end + 1;
            return true;
        }
        if (m_atEnd) {
            // A final line without a line end is kept (a CR at its end
            // dropped, as before a line end).
            if (m_pos >= m_buffer.size())
                return false;
            qsizetype stop = m_buffer.size();
            if (stop > m_pos && m_buffer.at(stop - 1) == '\r')
                --stop;
            if (!take(stop))
                return false;
            m_pos = m_buffer.size();
            return true;
        }
        // No line end yet: a line already past the bound (and its CR) is
        // not read on.
        if (m_maxLine >= 0 && m_buffer.size() - m_pos > m_maxLine + 1) {
            m_overlong = true;
            return false;
        }
        m_buffer.remove(0, m_pos);
        m_pos = 0;
        const qsizetype held = m_buffer.size();
        m_buffer.resize(held + kBlock);
        const qint64 got = m_device.read(m_buffer.data() + held, kBlock);
        m_buffer.resize(held + std::max<qint64>(got, 0));
        if (got < 0)
            m_failed = true;
        if (got <= 0)
            m_atEnd = true;
    }
}

bool readTextLines(const QString& path, QStringList& lines, QString* error)
{
    QFile f;
    if (!openRegularFile(f, path, error))
        return false;
    LineReader reader(f);
    QStringList read;
    QByteArray line;
    while (reader.next(line))
        read.append(QString::fromLatin1(line));
    if (reader.failed()) {
        if (error)
            *error = path + QStringLiteral(": ") + f.errorString();
        return false;
    }
    lines = std::move(read);
    return true;
}

QString linkRefusal(const QString& path)
{
    struct stat st;
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISLNK(st.st_mode))
        return QString();
    return path + QStringLiteral(": ") + kThroughLink;
}

namespace {

// The file names of the shared state files, in lower case.
[[nodiscard]] bool sharedStateName(const QByteArray& name)
{
    static const QByteArray names[] = {"icselect.dat", "icselectend.dat", "opticselect.dat", "systemstatus.dat"};
    const QByteArray lower = name.toLower();
    return std::find(std::begin(names), std::end(names), lower) != std::end(names);
}

// Whether the name (the local bytes of a path, not followed at its last
// component) is one of the shared state files: one of their names in a
// folder that is the installation folder, however either is reached.
[[nodiscard]] bool sharedStateTarget(const QByteArray& target)
{
    const qsizetype slash = target.lastIndexOf('/');
    if (!sharedStateName(target.mid(slash + 1)))
        return false;
    const QByteArray folder = slash < 0 ? QByteArray(".") : (slash == 0 ? QByteArray("/") : target.left(slash));
    struct stat at;
    struct stat home;
    if (::stat(folder.constData(), &at) != 0 || ::stat(QFile::encodeName(korvanHome()).constData(), &home) != 0)
        return false;
    return at.st_dev == home.st_dev && at.st_ino == home.st_ino;
}

// A write of a shared state file without its change's door: refused.
[[nodiscard]] bool refusedByDoor(const QByteArray& target, bool door, const QString& shown, QString* error)
{
    if (door || !sharedStateTarget(target))
        return false;
    return !failWith(error, shown, kStateFileDoor);
}

// What a save renames its file to: the name itself, never a link there;
// following links (a path the user chose), the file they lead to. mode
// gets the permissions of the file that is there, -1 for a new file. A
// shared state file is a target only through its change's door.
[[nodiscard]] bool saveTarget(
    const QString& path, bool follow, QByteArray& target, int& mode, QString* error, bool door = false)
{
    QByteArray name = QFile::encodeName(path);
    if (name.isEmpty())
        return failWith(error, path, QStringLiteral("no file name"));
    for (int hops = 0;; ++hops) {
        struct stat st;
        if (::lstat(name.constData(), &st) != 0) {
            const int why = errno;
            if (why != ENOENT)
                return failWith(error, path, systemReason(why));
            mode = -1;   // a new file (a missing folder fails when the file is made)
            break;
        }
        if (S_ISLNK(st.st_mode)) {
            if (!follow)
                return failWith(error, path, kThroughLink);
            if (hops >= 40)
                return failWith(error, path, systemReason(ELOOP));
            QByteArray link(4096, '\0');
            const ssize_t n = ::readlink(name.constData(), link.data(), size_t(link.size()));
            if (n < 0 || n >= link.size())
                return failWith(error, path, systemReason(n < 0 ? errno : ENAMETOOLONG));
            link.resize(n);
            if (!link.startsWith('/'))
                link.prepend(name.left(name.lastIndexOf('/') + 1));
            name = link;
            continue;
        }
        if (!S_ISREG(st.st_mode))
            return failWith(error, path, kindOf(st.st_mode));
        if (::access(name.constData(), W_OK) != 0)
            return failWith(error, path, systemReason(errno));
        mode = int(st.st_mode & 07777);
        break;
    }
    if (refusedByDoor(name, door, path, error))
        return false;
    target = name;
    return true;
}

const char kTempLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// A new file beside target, made exclusively (never an existing name,
// never through a link), for writing: NAME + kSaveTempTag + six letters or
// digits. It is locked while it is open, so the start-up's sweep of
// leftovers (removeSaveLeftovers) never takes a file a save is writing.
int createBeside(const QByteArray& target, QByteArray& temp, QString* error, const QString& shown,
    int access = O_WRONLY)
{
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = target.left(slash + 1);
    const QByteArray base = target.mid(slash + 1).left(200);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = folder + base + kSaveTempTag;
        for (int i = 0; i < 6; ++i)
            temp += kTempLetters[QRandomGenerator::global()->bounded(int(sizeof kTempLetters - 1))];
        const int fd = ::open(temp.constData(), access | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            // Where the file system has no locks the age of a leftover alone
            // keeps a save's file from the sweep.
            (void)::flock(fd, LOCK_EX | LOCK_NB);
            passCrashPoint(CrashPoint::SaveMade, target);
            return fd;
        }
        if (errno != EEXIST) {
            setError(error, shown, systemReason(errno));
            return -1;
        }
    }
    setError(error, shown, systemReason(EEXIST));
    return -1;
}

[[nodiscard]] bool writeAll(int fd, const char* data, qint64 size, int& why)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(std::min<qint64>(size, 1 << 30)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            why = errno;
            return false;
        }
        if (n == 0) {
            why = ENOSPC;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// A write cut short by the disk leaves a reason of its own; a plain one is
// worded for the user.
QString writeReason(int why)
{
    if (why == ENOSPC || why == EFBIG || why == EDQUOT)
        return systemReason(why) + QStringLiteral(" (the file could not be written whole)");
    return systemReason(why);
}

// Why the rename of a save's new file failed. A new file that is gone
// (another program took it, its folder was moved) is told as such, not as
// a missing target.
QString renameReason(int why, const QByteArray& temp)
{
    if (why == ENOENT)
        return QStringLiteral("its new file %1 was gone before it could take the name (another program removed it, "
                              "or its folder was moved): nothing was saved, and the file is as it was")
            .arg(QFile::decodeName(temp.mid(temp.lastIndexOf('/') + 1)));
    return writeReason(why);
}

// Puts a written temporary file in place of target: its permissions, its
// bytes on the disk, the rename. The file is held (its lock) until it has
// the target's name, so no start-up sweep of leftovers can take it however
// long the save stalls; the temporary file is gone either way.
[[nodiscard]] bool finishSave(int fd, const QByteArray& temp, const QByteArray& target, int mode, QString* error,
    const QString& shown)
{
    int why = 0;
    bool ok = true;
    if (mode >= 0 && ::fchmod(fd, mode_t(mode)) != 0) {
        why = errno;
        ok = false;
    }
    if (ok && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
        why = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.constData());
        ::close(fd);
        return failWith(error, shown, writeReason(why));
    }
    passCrashPoint(CrashPoint::SaveWritten, target);
    // rename() replaces the name, a link there included; it never writes
    // where a link leads.
    if (::rename(temp.constData(), target.constData()) != 0) {
        why = errno;
        ::unlink(temp.constData());
        ::close(fd);
        return failWith(error, shown, renameReason(why, temp));
    }
    passCrashPoint(CrashPoint::SaveNamed, target);
    // The bytes are on the disk: a close that reports an error now comes
    // too late to keep the old file, and is told all the same.
    if (::close(fd) != 0)
        return failWith(error, shown, writeReason(errno));
    return true;
}

// mode: the permissions the file gets, -1: those of the file replaced (a
// new file's as the system makes it).
[[nodiscard]] bool saveWhole(const QString& path, bool follow, const QByteArray& data, int givenMode, QString* error)
{
    QByteArray target;
    int mode = -1;
    if (!saveTarget(path, follow, target, mode, error))
        return false;
    if (givenMode >= 0)
        mode = givenMode;
    QByteArray temp;
    const int fd = createBeside(target, temp, error, path);
    if (fd < 0)
        return false;
    int why = 0;
    if (!writeAll(fd, data.constData(), data.size(), why)) {
        ::close(fd);
        ::unlink(temp.constData());
        return failWith(error, path, writeReason(why));
    }
    return finishSave(fd, temp, target, mode, error, path);
}

} // namespace

bool saveFileAtomic(const QString& path, const QByteArray& data, QString* error)
{
    return saveWhole(path, false, data, -1, error);
}

bool saveFileAtomic(const ChosenPath& path, const QByteArray& data, QString* error)
{
    return saveWhole(localPath(path.path()), true, data, -1, error);
}

bool writeTextLines(const QString& path, const QStringList& lines, QString* error)
{
    return saveFileAtomic(path, joinLinesCrlf(lines), error);
}

bool writeTextLines(const ChosenPath& path, const QStringList& lines, QString* error)
{
    return saveFileAtomic(path, joinLinesCrlf(lines), error);
}

bool copyFileOverwrite(const QString& from, const QString& to, QString* error)
{
    QFile f;
    if (!openRegularFile(f, from, error))
        return false;
    const QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return failWith(error, from, f.errorString());
    // The copy carries the permissions of its source, as a system copy
    // does (a copied program stays runnable).
    struct stat st;
    const int mode = ::fstat(f.handle(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    return saveWhole(to, false, data, mode, error);
}

// --- SaveFile ------------------------------------------------------------------

SaveFile::SaveFile(const QString& path) : m_path(path) {}

SaveFile::SaveFile(const ChosenPath& path) : m_path(localPath(path.path())), m_follow(true) {}

SaveFile::~SaveFile()
{
    cancel();
}

bool SaveFile::create(QString* error)
{
    cancel();
    m_writeError.clear();
    if (!saveTarget(m_path, m_follow, m_target, m_mode, error, m_door))
        return false;
    m_fd = createBeside(m_target, m_temp, error, m_path);
    if (m_fd < 0)
        return false;
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    return true;
}

qint64 SaveFile::writeData(const char* data, qint64 size)
{
    if (m_fd < 0 || !m_writeError.isEmpty())
        return -1;
    int why = 0;
    if (!writeAll(m_fd, data, size, why)) {
        m_writeError = writeReason(why);
        setErrorString(m_writeError);
        return -1;
    }
    return size;
}

bool SaveFile::commit(QString* error)
{
    if (m_fd < 0)
        return failWith(error, m_path, m_writeError.isEmpty() ? QStringLiteral("not open") : m_writeError);
    QIODevice::close();
    const int fd = std::exchange(m_fd, -1);
    if (!m_writeError.isEmpty()) {
        ::close(fd);
        ::unlink(m_temp.constData());
        return failWith(error, m_path, m_writeError);
    }
    return finishSave(fd, m_temp, m_target, m_mode, error, m_path);
}

namespace {
[[nodiscard]] bool saveTogether(const QList<FileBytes>& files, QString* error, int* placed, const StateFileDoor* door)
{
    if (placed)
        *placed = 0;
    std::vector<std::unique_ptr<SaveFile>> saves;
    for (const FileBytes& f : files) {
        auto save = f.chosen.isEmpty() ? std::make_unique<SaveFile>(f.path) : std::make_unique<SaveFile>(f.chosen);
        if (door)
            save->openDoor(*door);
        if (!save->create(error))
            return false;
        if (save->write(f.bytes) != f.bytes.size() || save->failed())
            return failWith(error, f.path, save->errorString());
        saves.push_back(std::move(save));
    }
    for (const std::unique_ptr<SaveFile>& save : saves) {
        if (!save->commit(error))
            return false;
        if (placed)
            ++*placed;
    }
    return true;
}
} // namespace

bool saveFilesTogether(const QList<FileBytes>& files, QString* error, int* placed)
{
    return saveTogether(files, error, placed, nullptr);
}

bool saveFilesTogether(const QList<FileBytes>& files, QString* error, int* placed, const StateFileDoor& door)
{
    return saveTogether(files, error, placed, &door);
}

bool isSharedStateFile(const QString& path)
{
    return sharedStateTarget(QFile::encodeName(path));
}

void SaveFile::cancel()
{
    if (isOpen())
        QIODevice::close();
    if (m_fd >= 0) {
        ::close(std::exchange(m_fd, -1));
        ::unlink(m_temp.constData());
    }
}

// --- ScratchFile ---------------------------------------------------------------

ScratchFile::ScratchFile(const QString& target) : m_target(target), m_file(std::make_unique<QFile>()) {}

ScratchFile::ScratchFile(const ChosenPath& target)
    : m_target(localPath(target.path())), m_chosen(true), m_file(std::make_unique<QFile>())
{
}

ScratchFile::~ScratchFile()
{
    m_file->close();
    if (!m_temp.isEmpty())
        ::unlink(m_temp.constData());
}

bool ScratchFile::create(QString* error)
{
    m_resolved = QFile::encodeName(m_target);
    if (m_chosen && !saveTarget(m_target, true, m_resolved, m_mode, error))
        return false;
    if (refusedByDoor(m_resolved, false, m_target, error))
        return false;
    const int fd = createBeside(m_resolved, m_temp, error, m_target, O_RDWR);
    if (fd < 0) {
        m_temp.clear();
        return false;
    }
    if (!m_file->open(fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return failWith(error, m_target, m_file->errorString());
    }
    return true;
}

QString ScratchFile::fileName() const
{
    return QFile::decodeName(m_temp);
}

bool ScratchFile::place(QString* error)
{
    if (m_temp.isEmpty()) {
        m_file->close();
        return failWith(error, m_target, QStringLiteral("nothing was written"));
    }
    // Only a path the user chose replaces a file; any other is put in place
    // only where no file is yet.
    if (!m_chosen)
        return placeNew(error);
    // Held (its lock) until it has its name: no start-up sweep of
    // leftovers takes it meanwhile.
    if (!m_file->flush() || (m_mode >= 0 && ::chmod(m_temp.constData(), mode_t(m_mode)) != 0)) {
        const QString why = m_file->error() != QFileDevice::NoError ? m_file->errorString() : systemReason(errno);
        m_file->close();
        return failWith(error, m_target, why);
    }
    passCrashPoint(CrashPoint::SaveWritten, m_resolved);
    if (::rename(m_temp.constData(), m_resolved.constData()) != 0) {
        const int why = errno;
        m_file->close();
        return failWith(error, m_target, renameReason(why, m_temp));
    }
    passCrashPoint(CrashPoint::SaveNamed, m_resolved);
    m_file->close();
    m_temp.clear();
    return true;
}

bool ScratchFile::placeNew(QString* error)
{
    if (m_temp.isEmpty()) {
        m_file->close();
        return failWith(error, m_target, QStringLiteral("nothing was written"));
    }
    if (!m_file->flush()) {
        const QString why = m_file->errorString();
        m_file->close();
        return failWith(error, m_target, why);
    }
    passCrashPoint(CrashPoint::SaveWritten, m_resolved);
    // link() never replaces a name that is there, a link included. The
    // file is held (its lock) until it has its name.
    if (::link(m_temp.constData(), m_resolved.constData()) != 0) {
        const int why = errno;
        m_file->close();
        return failWith(error, m_target, why == ENOENT && !QFileInfo::exists(QFile::decodeName(m_temp))
                ? renameReason(why, m_temp)
                : systemReason(why));
    }
    passCrashPoint(CrashPoint::SaveNamed, m_resolved);
    ::unlink(m_temp.constData());
    m_file->close();
    m_temp.clear();
    return true;
}

// --- Paths a data file names ---------------------------------------------------

QString localDataPath(const DataPath& target)
{
    return localPath(target.path);
}

QString dataPathRefusal(const DataPath& target)
{
    const QString local = localDataPath(target);
    QStringList projects;
    for (const QString& folder : target.projectFolders) {
        if (folder.trimmed().isEmpty())
            continue;
        const QString shown = QDir::cleanPath(localPath(folder));
        if (!projects.contains(shown))
            projects.append(shown);
    }
    if (isInsideFolder(local, korvanHome()))
        return QString();
    for (const QString& folder : std::as_const(projects))
        if (isInsideFolder(local, folder))
            return QString();
    QString places = QStringLiteral("the installation folder ") + korvanHome();
    if (!projects.isEmpty())
        places += (projects.size() == 1 ? QStringLiteral(" and the project folder ") : QStringLiteral(" and the project folders "))
            + projects.join(QStringLiteral(", "));
    return shownPath(target.path) + QStringLiteral(": not written: the key \"") + target.key
        + QStringLiteral("\" names a place outside ") + places;
}

namespace {
[[nodiscard]] bool refusedPlace(const DataPath& target, QString* error)
{
    const QString why = dataPathRefusal(target);
    if (why.isEmpty())
        return false;
    if (error)
        *error = why;
    return true;
}
} // namespace

bool saveFileAtomic(const DataPath& target, const QByteArray& bytes, QString* error)
{
    return !refusedPlace(target, error) && saveFileAtomic(localDataPath(target), bytes, error);
}

bool writeTextLines(const DataPath& target, const QStringList& lines, QString* error)
{
    return saveFileAtomic(target, joinLinesCrlf(lines), error);
}

bool copyFileOverwrite(const QString& from, const DataPath& to, QString* error)
{
    return !refusedPlace(to, error) && copyFileOverwrite(from, localDataPath(to), error);
}

QString databaseRefusal(const QString& path, bool forWriting)
{
    struct stat st;
    const QByteArray name = QFile::encodeName(path);
    if (::lstat(name.constData(), &st) != 0)
        return QString();
    if (S_ISLNK(st.st_mode)) {
        if (forWriting)
            return path + QStringLiteral(": ") + kThroughLink;
        // A reader follows the link: what it leads to must be a file.
        if (::stat(name.constData(), &st) != 0) {
            const QString reason = unreachableReason(path);
            return reason.isEmpty() ? QString() : path + QStringLiteral(": ") + reason;
        }
    }
    const QString kind = kindOf(st.st_mode);
    return kind.isEmpty() ? QString() : path + QStringLiteral(": ") + kind;
}

bool databaseOpening(const QString& path, bool readOnly, DatabaseOpening& out, QString* error)
{
    const QString refused = databaseRefusal(path, !readOnly);
    if (!refused.isEmpty()) {
        if (error)
            *error = refused;
        return false;
    }
    QUrl url = QUrl::fromLocalFile(path);
    url.setQuery(readOnly ? QStringLiteral("mode=ro") : QStringLiteral("mode=rw"));
    out.name = url.toString(QUrl::FullyEncoded);
    out.options = QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=3000")
        + (readOnly ? QStringLiteral(";QSQLITE_OPEN_READONLY") : QString());
    return true;
}

bool removeFile(const QString& path, QString* error)
{
    const QByteArray name = QFile::encodeName(path);
    if (refusedByDoor(name, false, path, error))
        return false;
    struct stat st;
    if (::lstat(name.constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? true : failWith(error, path, QStringLiteral("not removed: ") + systemReason(errno));
    if (S_ISDIR(st.st_mode))
        return failWith(error, path, QStringLiteral("not removed: a folder, not a file"));
    if (::unlink(name.constData()) != 0 && errno != ENOENT)
        return failWith(error, path, QStringLiteral("not removed: ") + systemReason(errno));
    return true;
}

namespace {
// The six letters or digits a temporary name ends with.
[[nodiscard]] bool tempLetters(const QString& text)
{
    if (text.size() != 6)
        return false;
    for (const QChar c : text)
        if (c.unicode() == 0 || c.unicode() > 0x7F || !std::strchr(kTempLetters, char(c.unicode())))
            return false;
    return true;
}

// The temporary file itself for a database's journal beside it ("-journal",
// "-wal", "-shm"), else the name as it is.
QString scratchOf(const QString& fileName)
{
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const QLatin1String tail(suffix);
        if (fileName.endsWith(tail))
            return fileName.left(fileName.size() - tail.size());
    }
    return fileName;
}

// Whether a save holds the file at path now (its lock); a file that cannot
// be opened counts as held: it is left alone.
[[nodiscard]] bool heldBySave(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno != ENOENT;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}
} // namespace

bool isSaveLeftoverName(const QString& fileName)
{
    const QString name = scratchOf(fileName);
    const qsizetype tag = name.lastIndexOf(QLatin1String(kSaveTempTag));
    return tag > 0 && tempLetters(name.mid(tag + qsizetype(std::strlen(kSaveTempTag))));
}

QStringList removeSaveLeftovers(const QStringList& folders)
{
    QStringList removed;
    QStringList seen;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (const QString& given : folders) {
        if (given.trimmed().isEmpty())
            continue;
        const QString folder = QDir::cleanPath(QFileInfo(given).absoluteFilePath());
        if (seen.contains(folder))
            continue;
        seen.append(folder);
        const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
        for (const QString& name : names) {
            if (!isSaveLeftoverName(name))
                continue;
            const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + name);
            struct stat st;
            if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode))
                continue;
            if (now - qint64(st.st_mtim.tv_sec) < kSaveLeftoverAgeSeconds)
                continue;
            // A journal goes with its database's scratch file: not while
            // that one is held.
            const QString scratch = scratchOf(name);
            if (heldBySave(path)
                || (scratch != name && heldBySave(QFile::encodeName(folder + QLatin1Char('/') + scratch))))
                continue;
            if (::unlink(path.constData()) == 0)
                removed.append(QFile::decodeName(path));
        }
    }
    return removed;
}

// --- Locks -----------------------------------------------------------------------

namespace {

// What an own lock file gives.
enum class Own { Taken, HeldElsewhere, NotHere, Refused };

QString ownerText(const struct stat& st)
{
    return QStringLiteral("it belongs to uid %1, mode %2").arg(quint64(st.st_uid)).arg(st.st_mode & 07777, 4, 8, QLatin1Char('0'));
}

// A lock file other users may open (or one left by an older program that
// made it so) is made anew in its place, of this user alone: a process of
// another user that opened the old one holds nothing of the new.
[[nodiscard]] bool makeOwnLockFileAnew(const QByteArray& name, int& why)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray temp = name + kSaveTempTag;
        for (int i = 0; i < 6; ++i)
            temp += kTempLetters[QRandomGenerator::global()->bounded(int(sizeof kTempLetters - 1))];
        const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            why = errno;
            return false;
        }
        const bool made = ::fchmod(fd, 0600) == 0 && ::rename(temp.constData(), name.constData()) == 0;
        why = errno;
        ::close(fd);
        if (!made)
            ::unlink(temp.constData());
        return made;
    }
    why = EEXIST;
    return false;
}

// Opens the lock file at path for writing, made the first time: a regular
// file of this user that no other user may open (none can then lock it).
// NotHere: no file is there and none can be made (a read-only or missing
// folder), so nothing can be written there either. Refused, with why:
// whatever else is at the name, left as it is (a link, a folder, a named
// pipe, a file of another user, one that cannot be opened for writing).
[[nodiscard]] Own openOwnLockFile(const QString& path, int& fd, QString& why)
{
    const QByteArray name = QFile::encodeName(path);
    for (int attempt = 0; attempt < 8; ++attempt) {
        fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (fd < 0) {
            const int error = errno;
            struct stat st;
            const bool there = ::lstat(name.constData(), &st) == 0;
            if (error == EROFS || (!there && (error == ENOENT || error == ENOTDIR || error == EACCES || error == EPERM))) {
                why = path + QStringLiteral(": ") + systemReason(error);
                return Own::NotHere;
            }
            if (error == ELOOP || (there && S_ISLNK(st.st_mode)))
                why = path + QStringLiteral(": a symbolic link, which a lock is never taken through");
            else if (there && !S_ISREG(st.st_mode))
                why = path + QStringLiteral(": ") + kindOf(st.st_mode);
            else if (there && (error == EACCES || error == EPERM))
                why = path + QStringLiteral(": it cannot be opened for writing (%1): %2").arg(systemReason(error), ownerText(st));
            else
                why = path + QStringLiteral(": ") + systemReason(error);
            return Own::Refused;
        }
        struct stat st;
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            fd = -1;
            why = path + QStringLiteral(": ") + notRegularReason(path);
            return Own::Refused;
        }
        if (st.st_uid != ::geteuid()) {
            ::close(fd);
            fd = -1;
            why = path + QStringLiteral(": it belongs to another user (uid %1), whose programs could hold it: only this "
                                        "user's lock is taken (remove the file, and it is made anew)")
                             .arg(quint64(st.st_uid));
            return Own::Refused;
        }
        if ((st.st_mode & 077) == 0)
            return Own::Taken;
        ::close(fd);
        fd = -1;
        int error = 0;
        if (!makeOwnLockFileAnew(name, error)) {
            why = path + QStringLiteral(": other users may open it (mode %1), and it cannot be made anew: %2")
                             .arg(st.st_mode & 07777, 4, 8, QLatin1Char('0'))
                             .arg(systemReason(error));
            return Own::Refused;
        }
    }
    why = path + QStringLiteral(": it was made anew again and again while it was opened");
    return Own::Refused;
}

// Takes the own lock file at path, never waiting: Taken with fd holding it
// (the file at the name when it was taken), HeldElsewhere when another open
// of it holds it.
[[nodiscard]] Own takeOwnLock(const QString& path, int& fd, QString& why)
{
    const QByteArray name = QFile::encodeName(path);
    for (int attempt = 0; attempt < 8; ++attempt) {
        const Own opened = openOwnLockFile(path, fd, why);
        if (opened != Own::Taken)
            return opened;
        int locked = 0;
        do
            locked = ::flock(fd, LOCK_EX | LOCK_NB);
        while (locked != 0 && errno == EINTR);
        if (locked != 0 && errno == EWOULDBLOCK) {
            ::close(fd);
            fd = -1;
            return Own::HeldElsewhere;
        }
        // (A file system without locks: no other program holds it either.)
        // The file locked must be the one at the name still: one made anew
        // meanwhile is the lock now.
        struct stat held;
        struct stat named;
        if (::fstat(fd, &held) == 0 && ::stat(name.constData(), &named) == 0 && held.st_dev == named.st_dev
            && held.st_ino == named.st_ino)
            return Own::Taken;
        ::close(fd);
        fd = -1;
    }
    why = path + QStringLiteral(": it was made anew again and again while it was locked");
    return Own::Refused;
}

} // namespace

QString userPrivateFolder(const QString& given, const QString& name, const QString& what, QString* error)
{
    QString folder = given;
    if (folder.isEmpty()) {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        folder = runtime.isEmpty() ? QStringLiteral("/tmp/%1-%2").arg(name).arg(quint64(::geteuid()))
                                   : runtime + QLatin1Char('/') + name;
    }
    const QByteArray native = QFile::encodeName(folder);
    struct stat st;
    if (::lstat(native.constData(), &st) != 0
        && (::mkdir(native.constData(), 0700) != 0 || ::lstat(native.constData(), &st) != 0)) {
        if (error)
            *error = folder + QStringLiteral(": cannot create ") + what;
        return QString();
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
        if (error)
            *error = folder + QStringLiteral(": not a private folder of this user");
        return QString();
    }
    return folder;
}

QString privateLockFolder(QString* error)
{
    return userPrivateFolder(QString(), QStringLiteral("korvan-ice-locks"), QStringLiteral("the folder of this user's locks"),
        error);
}

FolderLock::~FolderLock()
{
    letGo();
}

void FolderLock::letGo()
{
    if (m_fd >= 0)
        ::close(m_fd);   // lets the lock go
    if (m_privateFd >= 0)
        ::close(m_privateFd);
    m_fd = -1;
    m_privateFd = -1;
}

FolderLock::Claim FolderLock::take(const QString& folder, const QString& lockName)
{
    if (m_fd >= 0 || m_privateFd >= 0)
        return Claim::Taken;
    m_fileProblem.clear();
    m_why.clear();
    QString fileWhy;
    const Own file = takeOwnLock(folder + QLatin1Char('/') + lockName, m_fd, fileWhy);
    // The folder's own lock of this user, in the user's private folder: by
    // the folder's identity, so one however the folder is reached.
    QString privateWhy;
    Own own = Own::NotHere;
    struct stat st;
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0) {
        privateWhy = folder + QStringLiteral(": ") + systemReason(errno);
    } else if (const QString mine = privateLockFolder(&privateWhy); !mine.isEmpty()) {
        own = takeOwnLock(mine + QStringLiteral("/%1-%2").arg(quint64(st.st_dev)).arg(quint64(st.st_ino)) + lockName,
            m_privateFd, privateWhy);
    }
    if (file == Own::HeldElsewhere || own == Own::HeldElsewhere) {
        letGo();
        return Claim::HeldElsewhere;
    }
    if (file != Own::Taken && own != Own::Taken) {
        letGo();
        m_why = fileWhy + QStringLiteral("; ") + privateWhy;
        return Claim::CannotTell;
    }
    if (file != Own::Taken)
        m_fileProblem = fileWhy;
    return Claim::Taken;
}

ExclusiveFileLock::~ExclusiveFileLock()
{
    release();
}

void ExclusiveFileLock::release()
{
    if (m_fd >= 0)
        ::close(m_fd);  // lets the lock go
    m_fd = -1;
}

ExclusiveFileLock::Claim ExclusiveFileLock::tryTake(const QString& path)
{
    if (m_fd >= 0)
        return Claim::Taken;
    m_why.clear();
    switch (takeOwnLock(path, m_fd, m_why)) {
    case Own::Taken:
        return Claim::Taken;
    case Own::HeldElsewhere:
        return Claim::HeldElsewhere;
    case Own::NotHere:
        return Claim::NotHere;
    case Own::Refused:
        break;
    }
    return Claim::Refused;
}

QString fileChangeMark(const QString& path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QString();
    return fileStamp(path)
        + QStringLiteral("/%1/%2/%3/%4/%5.%6")
              .arg(st.st_size)
              .arg(st.st_dev)
              .arg(st.st_ino)
              .arg(st.st_mode)
              .arg(st.st_ctim.tv_sec)
              .arg(st.st_ctim.tv_nsec);
}

QString fileStamp(const QString& path)
{
    // Nanoseconds, so two saves within one millisecond still differ.
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QString();
    const qint64 ns = qint64(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    return QString::number(ns);
}

} // namespace korvan
