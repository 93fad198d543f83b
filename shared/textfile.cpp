#include "shared/textfile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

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

namespace {

bool openForReading(QFile& f, const QString& path, QString* error)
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

} // namespace

bool readFileBytes(const QString& path, QByteArray& out, QString* error)
{
    QFile f(path);
    if (!openForReading(f, path, error))
        return false;
    out = f.readAll();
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
    for (;;) {
        const qsizetype end = m_buffer.indexOf('\n', m_pos);
        if (end >= 0) {
            qsizetype stop = end;
            if (stop > m_pos && m_buffer.at(stop - 1) == '\r')
                --stop;
            line = m_buffer.mid(m_pos, stop - m_pos);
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
            line = m_buffer.mid(m_pos, stop - m_pos);
            m_pos = m_buffer.size();
            return true;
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
    QFile f(path);
    if (!openForReading(f, path, error))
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
    if (!QFileInfo(path).isSymLink())
        return QString();
    return path + QStringLiteral(": ") + kThroughLink;
}

bool writeTextLines(const QString& path, const QStringList& lines, QString* error, Links links)
{
    return saveFileAtomic(path, joinLinesCrlf(lines), error, links);
}

bool saveFileAtomic(const QString& path, const QByteArray& data, QString* error, Links links)
{
    // The save replaces the file a link points at, wherever that is.
    if (links == Links::Refuse) {
        const QString refused = linkRefusal(path);
        if (!refused.isEmpty()) {
            if (error)
                *error = refused;
            return false;
        }
    }
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = path + QStringLiteral(": ") + f.errorString();
        return false;
    }
    if (f.write(data) != data.size()) {
        if (error)
            *error = path + QStringLiteral(": ") + f.errorString();
        f.cancelWriting();
        return false;
    }
    return commitSaveFile(f, error);
}

bool commitSaveFile(QSaveFile& file, QString* error)
{
    // The device buffers what it is given, so a small file's bytes reach the
    // disk only here. commit() would rename a short temporary file over the
    // old one when that last write fails (no space left, file too large), so
    // the buffer is written and checked first; on failure the temporary file
    // is dropped and the old file stays as it was.
    bool written = file.error() == QFileDevice::NoError;
    while (written && file.bytesToWrite() > 0)
        written = file.flush();
    if (!written || file.error() != QFileDevice::NoError) {
        // A write cut short by the disk leaves no reason of its own.
        QString reason = file.errorString();
        if (reason.isEmpty() || reason == QLatin1String("Unknown error"))
            reason = QStringLiteral("the file could not be written whole (is the disk full?)");
        if (error)
            *error = file.fileName() + QStringLiteral(": ") + reason;
        file.cancelWriting();
        file.commit(); // removes the temporary file; the old file is untouched
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.fileName() + QStringLiteral(": ") + file.errorString();
        return false;
    }
    return true;
}

bool copyFileOverwrite(const QString& from, const QString& to, QString* error, Links links)
{
    QByteArray data;
    if (!readFileBytes(from, data, error))
        return false;
    return saveFileAtomic(to, data, error, links);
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
