#include "shared/usertext.h"

#include "shared/hexrecord.h"
#include "shared/prompter.h"
#include "shared/textfile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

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

namespace {

// The characters of bytes when they are valid UTF-8 (a byte-order mark
// among them a character like any other).
[[nodiscard]] std::optional<QString> utf8Text(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

[[nodiscard]] bool isUtf8(QByteArrayView bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return utf8Text(bytes).has_value();
    return true;
}

} // namespace

TextForm textFormOf(QByteArrayView bytes)
{
    TextForm form;
    const qsizetype mark = byteOrderMarkSize(bytes);
    form.byteOrderMark = mark > 0;
    form.encoding = isUtf8(bytes.sliced(mark)) ? TextForm::Utf8 : TextForm::Latin1;
    return form;
}

QString decodeText(QByteArrayView bytes, TextForm::Encoding encoding)
{
    if (encoding == TextForm::Utf8)
        if (const std::optional<QString> text = utf8Text(bytes))
            return *text;
    return QString::fromLatin1(bytes);
}

TextForm::Encoding writtenEncoding(const QString& text, const TextForm& form)
{
    bool latin1 = form.encoding == TextForm::Latin1;
    for (qsizetype i = 0; latin1 && i < text.size(); ++i)
        latin1 = text.at(i).unicode() <= 0xFF;
    return latin1 ? TextForm::Latin1 : TextForm::Utf8;
}

QByteArray encodeText(const QString& text, const TextForm& form)
{
    QByteArray out = form.byteOrderMark ? kByteOrderMark : QByteArray();
    return out + (writtenEncoding(text, form) == TextForm::Latin1 ? text.toLatin1() : text.toUtf8());
}

TextForm::Encoding encodingOfLines(const QStringList& byteLines)
{
    for (const QString& line : byteLines)
        for (const QChar c : line)
            if (c.unicode() >= 0x80)
                return textFormOf(byteLines.join(QLatin1Char('\n')).toLatin1()).encoding;
    return TextForm::Utf8;
}

QStringList decodeLines(const QStringList& byteLines, TextForm::Encoding encoding)
{
    QStringList out;
    out.reserve(byteLines.size());
    for (const QString& line : byteLines) {
        // (A line that holds a character beyond Latin-1 is text already.)
        bool high = false;
        bool text = false;
        for (qsizetype i = 0; i < line.size() && !text; ++i) {
            high = high || line.at(i).unicode() >= 0x80;
            text = line.at(i).unicode() > 0xFF;
        }
        out << (high && !text ? decodeText(line.toLatin1(), encoding) : line);
    }
    return out;
}

QString shownLine(const QString& byteLine)
{
    bool high = false;
    for (QChar c : byteLine) {
        if (c.unicode() > 0xFF)
            return byteLine;
        high = high || c.unicode() >= 0x80;
    }
    if (!high)
        return byteLine;
    return utf8Text(byteLine.toLatin1()).value_or(byteLine);
}

namespace {

// The characters of valid UTF-8: a character is one lead byte and its
// continuation bytes.
qsizetype utf8Characters(QByteArrayView line)
{
    qsizetype count = 0;
    for (char c : line)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

// The start of a line cut at a byte count, less a UTF-8 character the cut
// went through, so that a box shows it decoded.
QByteArray wholeCharacters(QByteArray start)
{
    for (int drop = 0; drop < 3 && !start.isEmpty() && !isUtf8(start); ++drop)
        start.chop(1);
    return start;
}

// The characters of a line's bytes: its UTF-8 characters when it is valid
// UTF-8, else its bytes.
qsizetype lineCharacters(QByteArrayView line)
{
    return isUtf8(line) ? utf8Characters(line) : line.size();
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

QString lineExcerpt(const QString& byteLine, int max)
{
    const QString line = shownLine(byteLine);
    QString out;
    qsizetype at = 0;
    for (int characters = 0; at < line.size() && characters < max; ++characters, ++at) {
        const QChar c = line.at(at);
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            out += QStringLiteral("<%1>").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
            continue;
        }
        out += c;
        // A character beyond the first plane is two units, kept together.
        if (c.isHighSurrogate() && at + 1 < line.size())
            out += line.at(++at);
    }
    if (at < line.size())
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
    const auto tooLong = [&refuse, &what, maxLine](int index, const QString& line) {
        return refuse(UserTextRead::LongLine, index, line,
            QStringLiteral("is longer than %1 characters, which no line of a %2 is: it is not a %2").arg(maxLine).arg(what));
    };
    // The bound counts characters: the reader's bound in bytes lets a line
    // of the most characters in UTF-8 (four bytes each) and a byte-order
    // mark through, and no line of megabytes.
    LineReader reader(device, maxLine < 0 ? -1 : qsizetype(maxLine) * 4 + kByteOrderMark.size());
    QStringList read;
    QByteArray line;
    // Whether the text is UTF-8 is known only once every line is read; a
    // line within the bound in UTF-8 but not in Latin-1 (more bytes than
    // characters) is held until a line that is no UTF-8 makes the text
    // Latin-1.
    bool utf8 = true;
    int longInLatin1 = -1;
    while (reader.next(line)) {
        const int index = int(read.size());
        if (index == 0)
            line.remove(0, byteOrderMarkSize(line));
        const QString text = QString::fromLatin1(line);
        if (const qsizetype nul = line.indexOf('\0'); nul >= 0)
            return refuse(UserTextRead::NulByte, index, text,
                QStringLiteral("holds a NUL byte at character %1: it is no line of text").arg(lineCharacters(line.left(nul)) + 1));
        if (maxLine >= 0) {
            if (utf8 && !isUtf8(line)) {
                utf8 = false;
                if (longInLatin1 >= 0)
                    return tooLong(longInLatin1, read.at(longInLatin1));
            }
            if ((utf8 ? utf8Characters(line) : line.size()) > maxLine)
                return tooLong(index, text);
            if (utf8 && longInLatin1 < 0 && line.size() > maxLine)
                longInLatin1 = index;
        }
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
                QStringLiteral("holds a DOS end mark (1A) at character %1 with more text after it").arg(lineCharacters(line.left(mark)) + 1));
        if (mark > 0)
            read.append(QString::fromLatin1(line.left(mark)));
        break;
    }
    if (reader.overlong())
        return tooLong(int(read.size()), QString::fromLatin1(wholeCharacters(reader.overlongStart(4 * 80))));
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
