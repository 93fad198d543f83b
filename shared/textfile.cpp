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
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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

// What a save renames its file to: the name itself, never a link there;
// following links (a path the user chose), the file they lead to. mode
// gets the permissions of the file that is there, -1 for a new file.
[[nodiscard]] bool saveTarget(const QString& path, bool follow, QByteArray& target, int& mode, QString* error)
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
    if (!saveTarget(m_path, m_follow, m_target, m_mode, error))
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

bool saveFilesTogether(const QList<FileBytes>& files, QString* error, int* placed)
{
    if (placed)
        *placed = 0;
    std::vector<std::unique_ptr<SaveFile>> saves;
    for (const FileBytes& f : files) {
        auto save = f.chosen.isEmpty() ? std::make_unique<SaveFile>(f.path) : std::make_unique<SaveFile>(f.chosen);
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

FolderLock::~FolderLock()
{
    letGo();
}

void FolderLock::letGo()
{
    if (m_fd >= 0)
        ::close(m_fd);   // lets the lock go
    if (m_nameFd >= 0)
        ::close(m_nameFd);   // lets the name go
    m_fd = -1;
    m_nameFd = -1;
}

FolderLock::Claim FolderLock::take(const QString& folder)
{
    if (m_fd >= 0 || m_nameFd >= 0)
        return Claim::Taken;
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const QString why = fd < 0 ? folder + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)) : QString();
    return settle(claim(fd), why, folder, QString());
}

FolderLock::Claim FolderLock::take(const QString& folder, const QString& lockName)
{
    if (m_fd >= 0 || m_nameFd >= 0)
        return Claim::Taken;
    const QString local = folder + QLatin1Char('/') + lockName;
    const QByteArray path = QFile::encodeName(local);
    const int fd = ::open(path.constData(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    const int openError = errno;
    QString why;
    struct stat st;
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        why = local + QStringLiteral(": ") + notRegularReason(local);
        return settle(Claim::CannotTell, why, folder, lockName);
    }
    if (fd < 0) {
        if (openError == ELOOP)
            why = local + QStringLiteral(": a symbolic link, which a lock is never taken through");
        else if (openError == EISDIR)
            why = local + QStringLiteral(": ") + notRegularReason(local);
        else
            why = local + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(openError));
    }
    return settle(claim(fd), why, folder, lockName);
}

FolderLock::Claim FolderLock::settle(Claim file, const QString& fileWhy, const QString& folder, const QString& kind)
{
    QString nameWhy;
    const Claim name = claimName(folder, kind, nameWhy);
    if (file == Claim::HeldElsewhere || name == Claim::HeldElsewhere) {
        letGo();
        return Claim::HeldElsewhere;
    }
    if (file == Claim::CannotTell && name == Claim::CannotTell) {
        letGo();
        m_why = (fileWhy.isEmpty() ? folder : fileWhy) + QStringLiteral("; ") + nameWhy;
        return Claim::CannotTell;
    }
    if (file == Claim::CannotTell)
        m_fileProblem = fileWhy.isEmpty() ? folder + QStringLiteral(": it cannot be locked") : fileWhy;
    return Claim::Taken;
}

namespace {

// The user whose process listens at the name; none when nothing answers.
[[nodiscard]] std::optional<uid_t> nameHolder(const sockaddr_un& address, socklen_t length)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return std::nullopt;
    std::optional<uid_t> holder;
    ucred peer{};
    socklen_t size = sizeof peer;
    // A holder that listens answers at once (the system queues the
    // connection); one that does not, or whose queue is full, is not told.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0
        && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer)
        holder = peer.uid;
    ::close(fd);
    return holder;
}

} // namespace

FolderLock::Claim FolderLock::claimName(const QString& folder, const QString& kind, QString& why)
{
    struct stat st;
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0) {
        why = folder + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        return Claim::CannotTell;
    }
    // The user, the kind and the folder's identity: one name however the
    // folder is reached (a link to it, another spelling), apart for each
    // kind and for each user.
    const uid_t self = ::geteuid();
    const QByteArray name = QByteArrayLiteral("korvan-ice-lock/") + QByteArray::number(quint64(self)) + '/'
        + QFile::encodeName(kind) + '/' + QByteArray::number(quint64(st.st_dev)) + ':'
        + QByteArray::number(quint64(st.st_ino));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (qsizetype(sizeof(address.sun_path)) < name.size() + 1) {
        why = QStringLiteral("the lock's name is too long: ") + QString::fromLocal8Bit(name);
        return Claim::CannotTell;
    }
    address.sun_path[0] = '\0';   // the abstract namespace: no file is made
    std::memcpy(address.sun_path + 1, name.constData(), std::size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        why = QStringLiteral("no local socket: ") + QString::fromLocal8Bit(std::strerror(errno));
        return Claim::CannotTell;
    }
    const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + std::size_t(name.size()));
    // The holder listens, so that a second claim can ask the system whose
    // it is. (Nothing accepts: a claim only connects, reads the holder's
    // user and lets go.)
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 && ::listen(fd, SOMAXCONN) == 0) {
        m_nameFd = fd;
        return Claim::Taken;
    }
    const int bindError = errno;
    ::close(fd);
    if (bindError != EADDRINUSE) {
        why = QStringLiteral("the folder's lock name cannot be taken: ") + QString::fromLocal8Bit(std::strerror(bindError));
        return Claim::CannotTell;
    }
    // Any local user can take any name of the abstract namespace: the name
    // is this user's program's only when its holder runs as this user.
    // Another user's process (or one that does not answer) is no program
    // of this user: the name cannot hold the folder, which the file lock
    // then holds alone.
    const std::optional<uid_t> holder = nameHolder(address, length);
    if (holder && *holder == self)
        return Claim::HeldElsewhere;
    why = holder ? QStringLiteral("the folder's lock name is held by a process of another user (uid %1)").arg(quint64(*holder))
                 : QStringLiteral("the folder's lock name is held by a process that does not answer as a program of "
                                  "this user");
    return Claim::CannotTell;
}


FolderLock::Claim FolderLock::claim(int fd)
{
    if (fd < 0)
        return Claim::CannotTell;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        m_fd = fd;
        return Claim::Taken;
    }
    const int why = errno;
    ::close(fd);
    return why == EWOULDBLOCK ? Claim::HeldElsewhere : Claim::CannotTell;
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
    m_held = false;
}

ExclusiveFileLock::Claim ExclusiveFileLock::tryTake(const QString& path)
{
    if (m_held)
        return Claim::Taken;
    if (m_fd < 0) {
        const QByteArray name = QFile::encodeName(path);
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        if (fd < 0) {
            const int why = errno;
            if (why == EROFS || why == EACCES || why == EPERM || why == ENOENT || why == ENOTDIR)
                return Claim::NotHere;
            m_why = path + QStringLiteral(": ")
                + (why == ELOOP ? QStringLiteral("a symbolic link, which a lock is never taken through")
                                : (why == EISDIR ? kindOf(S_IFDIR) : systemReason(why)));
            return Claim::Refused;
        }
        struct stat st;
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            m_why = path + QStringLiteral(": ") + notRegularReason(path);
            return Claim::Refused;
        }
        m_fd = fd;
    }
    for (;;) {
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
            break;
        if (errno == EINTR)
            continue;
        if (errno == EWOULDBLOCK)
            return Claim::HeldElsewhere;
        // A file system without locks: no other program can hold it either.
        break;
    }
    m_held = true;
    return Claim::Taken;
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
