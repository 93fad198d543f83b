#include "shared/usertext.h"

#include "shared/prompter.h"
#include "shared/textfile.h"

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

UserTextRead readUserText(const QString& path, UserTextKind kind, QStringList& lines, int maxLine)
{
    UserTextRead out;
    const QString what = userTextName(kind);
    auto refuse = [&out, &what](int index, const QString& line, const QString& why) {
        out.outcome = UserTextRead::Refused;
        out.line = index;
        out.error = lineFault(what, index, line, why);
        return out;
    };
    QFile file;
    QString error;
    if (path.isEmpty() || !QFileInfo(path).isFile() || !openRegularFile(file, path, &error)) {
        out.outcome = UserTextRead::Missing;
        out.error = prompts::fileNotFoundText(path);
        return out;
    }
    LineReader reader(file, maxLine);
    QStringList read;
    QByteArray line;
    while (reader.next(line)) {
        const int index = int(read.size());
        if (index == 0 && line.startsWith(kByteOrderMark))
            line.remove(0, kByteOrderMark.size());
        const QString text = QString::fromLatin1(line);
        if (const qsizetype nul = line.indexOf('\0'); nul >= 0)
            return refuse(index, text, QStringLiteral("holds a NUL byte at character %1: it is no line of text").arg(nul + 1));
        const qsizetype mark = line.indexOf(kEndMark);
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
            return refuse(index, text, QStringLiteral("holds a DOS end mark (1A) at character %1 with more text after "
                                                      "it")
                                           .arg(mark + 1));
        if (mark > 0)
            read.append(QString::fromLatin1(line.left(mark)));
        break;
    }
    if (reader.overlong())
        return refuse(int(read.size()), QString::fromLatin1(reader.overlongStart(80)),
            QStringLiteral("is longer than %1 characters, which no line of a %2 is: it is not a %2").arg(maxLine).arg(what));
    if (reader.failed()) {
        out.outcome = UserTextRead::Missing;
        out.error = path + QStringLiteral(": ") + file.errorString();
        return out;
    }
    while (!read.isEmpty() && onlyBlanks(read.last()))
        read.removeLast();
    lines = std::move(read);
    return out;
}

} // namespace korvan
