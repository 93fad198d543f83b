#include "shared/usertext.h"

#include "shared/hexrecord.h"
#include "shared/prompter.h"
#include "shared/textfile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

namespace korvan {

namespace {

const QByteArray kByteOrderMark("\xEF\xBB\xBF", 3);
constexpr char kEndMark = '\x1A';

[[nodiscard]] bool onlyBlanks(const QString& line)
{
    for (QChar c : line)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

// What a kind of text takes.
struct Rules {
    qint64 maxBytes = -1;   // -1: no bound of its own (read a line at a time)
    bool endMark = true;    // a DOS end mark ends the text
    bool records = false;   // HEX records only
};

Rules rulesOf(UserTextKind kind)
{
    switch (kind) {
    case UserTextKind::Source: return {kMaxSourceBytes, false, false};
    case UserTextKind::HexFile: return {kMaxHexFileBytes, true, true};
    case UserTextKind::RomText:
    case UserTextKind::OptionFile:
    case UserTextKind::ObjectFile: break;
    }
    return {};
}

// Only end marks and carriage returns: what may follow a DOS end mark.
[[nodiscard]] bool onlyEndMarks(const QByteArray& bytes)
{
    for (char c : bytes)
        if (c != kEndMark && c != '\r')
            return false;
    return true;
}

} // namespace

QString userTextName(UserTextKind kind)
{
    switch (kind) {
    case UserTextKind::RomText: return QStringLiteral("ROM text");
    case UserTextKind::OptionFile: return QStringLiteral("option file");
    case UserTextKind::ObjectFile: return QStringLiteral("object file");
    case UserTextKind::Source: return QStringLiteral("source");
    case UserTextKind::HexFile: return QStringLiteral("HEX file");
    }
    return QString();
}

QString lineExcerpt(const QString& line, int max)
{
    QString out;
    for (QChar c : QStringView(line).left(max)) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            out += QStringLiteral("<%1>").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    if (line.size() > max)
        out += QStringLiteral("...");
    return out;
}

QString lineFault(const QString& what, int index, const QString& line, const QString& why)
{
    return QStringLiteral("Line %1 of the %2, \"%3\", %4.").arg(index + 1).arg(what, lineExcerpt(line), why);
}

qsizetype byteOrderMarkSize(QByteArrayView bytes)
{
    return bytes.startsWith(QByteArrayView(kByteOrderMark)) ? kByteOrderMark.size() : 0;
}

namespace {

[[nodiscard]] UserTextRead missing(const QString& path)
{
    UserTextRead out;
    out.outcome = UserTextRead::Missing;
    out.error = prompts::fileNotFoundText(path);
    return out;
}

// The file opened for reading, or why not (Missing).
[[nodiscard]] bool openUserText(QFile& file, const QString& path, UserTextRead& out)
{
    QString error;
    if (path.isEmpty() || !QFileInfo(path).isFile() || !openRegularFile(file, path, &error)) {
        out = missing(path);
        return false;
    }
    return true;
}

// A file larger than its kind can be is refused before it is read.
[[nodiscard]] bool tooLarge(qint64 size, const Rules& rules, const QString& what, UserTextRead& out)
{
    if (rules.maxBytes < 0 || size <= rules.maxBytes)
        return false;
    out.outcome = UserTextRead::Refused;
    out.fault = UserTextRead::TooLarge;
    out.error = QStringLiteral("The file is %1 bytes long, which no %2 is (%3 bytes at most): it is not a %2.")
                    .arg(size)
                    .arg(what)
                    .arg(rules.maxBytes);
    return true;
}

// The lines of the device judged as their kind: into lines when they are
// whole, else out says what is wrong and where.
UserTextRead judgeLines(QIODevice& device, const Rules& rules, const QString& what, int maxLine, QStringList& lines)
{
    UserTextRead out;
    auto refuse = [&out, &what](UserTextRead::Fault fault, int index, const QString& line, const QString& why) {
        out.outcome = UserTextRead::Refused;
        out.fault = fault;
        out.line = index;
        out.error = lineFault(what, index, line, why);
        return out;
    };
    LineReader reader(device, maxLine);
    QStringList read;
    QByteArray line;
    while (reader.next(line)) {
        const int index = int(read.size());
        if (index == 0)
            line.remove(0, byteOrderMarkSize(line));
        const QString text = QString::fromLatin1(line);
        if (const qsizetype nul = line.indexOf('\0'); nul >= 0)
            return refuse(UserTextRead::NulByte, index, text,
                QStringLiteral("holds a NUL byte at character %1: it is no line of text").arg(nul + 1));
        const qsizetype mark = rules.endMark ? line.indexOf(kEndMark) : -1;
        if (mark < 0) {
            read.append(text);
            continue;
        }
        // A DOS end mark ends the text; nothing but line ends and further
        // marks may follow it.
        bool rest = onlyEndMarks(line.mid(mark));
        QByteArray after;
        while (rest && reader.next(after))
            rest = onlyEndMarks(after);
        if (!rest || reader.overlong())
            return refuse(UserTextRead::EndMark, index, text,
                QStringLiteral("holds a DOS end mark (1A) at character %1 with more text after it").arg(mark + 1));
        if (mark > 0)
            read.append(QString::fromLatin1(line.left(mark)));
        break;
    }
    if (reader.overlong())
        return refuse(UserTextRead::LongLine, int(read.size()), QString::fromLatin1(reader.overlongStart(80)),
            QStringLiteral("is longer than %1 characters, which no line of a %2 is: it is not a %2").arg(maxLine).arg(what));
    if (reader.failed()) {
        out.outcome = UserTextRead::Missing;
        out.error = device.errorString();
        return out;
    }
    while (!read.isEmpty() && onlyBlanks(read.last()))
        read.removeLast();
    if (rules.records) {
        if (const std::optional<HexFileFault> f = hexFileFault(read)) {
            if (f->line < read.size())
                return refuse(UserTextRead::NoRecord, f->line, read.at(f->line), f->why);
            out.outcome = UserTextRead::Refused;
            out.fault = UserTextRead::NoRecord;
            out.line = f->line;
            out.error = QStringLiteral("The %1 ends after line %2: %3.").arg(what).arg(read.size()).arg(f->why);
            return out;
        }
    }
    lines = std::move(read);
    return out;
}

} // namespace

UserTextRead readUserText(const QString& path, UserTextKind kind, QStringList& lines, int maxLine)
{
    UserTextRead out;
    QFile file;
    if (!openUserText(file, path, out))
        return out;
    const Rules rules = rulesOf(kind);
    if (tooLarge(file.size(), rules, userTextName(kind), out))
        return out;
    out = judgeLines(file, rules, userTextName(kind), maxLine, lines);
    if (out.outcome == UserTextRead::Missing)
        out.error = path + QStringLiteral(": ") + out.error;
    return out;
}

UserTextRead readUserTextBytes(const QString& path, UserTextKind kind, QByteArray& bytes)
{
    UserTextRead out;
    QFile file;
    if (!openUserText(file, path, out))
        return out;
    const Rules rules = rulesOf(kind);
    const QString what = userTextName(kind);
    if (tooLarge(file.size(), rules, what, out))
        return out;
    // One byte past the bound tells a file that grew since its size was
    // looked at.
    QByteArray all = rules.maxBytes < 0 ? file.readAll() : file.read(rules.maxBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        out.outcome = UserTextRead::Missing;
        out.error = path + QStringLiteral(": ") + file.errorString();
        return out;
    }
    if (tooLarge(all.size(), rules, what, out))
        return out;
    QBuffer buffer(&all);
    buffer.open(QIODevice::ReadOnly);
    QStringList lines;
    out = judgeLines(buffer, rules, what, kMaxUserTextLine, lines);
    buffer.close();
    if (out.ok())
        bytes = std::move(all);
    return out;
}

} // namespace korvan
