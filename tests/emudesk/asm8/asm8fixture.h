#pragma once
// Assembles a source written into a private folder (with any include files
// beside it) and reads the three output files back as lines.
#include "emudesk/asm8/risc8assembler.h"
#include "support/manualclock.h"
#include "shared/textfile.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

namespace asm8test {

using namespace emudesk::asm8;

struct Assembly {
    std::shared_ptr<QTemporaryDir> dir;
    Risc8AssemblyResult result;
    QStringList listing;   // the listing's lines
    QStringList dos;       // the message file's lines
    QStringList hex;       // the HEX file's lines

    // The listing lines between the heading and the totals.
    QStringList body() const
    {
        QStringList out;
        for (int i = 3; i < listing.size(); ++i) {
            const QString& l = listing.at(i);
            if (l.isEmpty() && i + 2 < listing.size() && listing.at(i + 2) == QLatin1String("Symbol Table:"))
                break;
            out << l;
        }
        static const QRegularExpression totals(QStringLiteral("^(\\d+ (errors? found|warnings?)|No code generated)$"));
        while (!out.isEmpty() && totals.match(out.last()).hasMatch())
            out.removeLast();
        return out;
    }
    // The totals lines before the symbol table.
    QStringList totals() const
    {
        const int at = listing.indexOf(QStringLiteral("Symbol Table:"));
        QStringList out;
        static const QRegularExpression totals(QStringLiteral("^(\\d+ (errors? found|warnings?)|No code generated)$"));
        for (int i = at - 3; i >= 3 && totals.match(listing.at(i)).hasMatch(); --i)
            out.prepend(listing.at(i));
        return out;
    }
    // The lines after "Symbol Table:" and its heading.
    QStringList symbolTable() const
    {
        const int at = listing.indexOf(QStringLiteral("Symbol Table:"));
        return at < 0 ? QStringList() : listing.mid(at + 2);
    }
    bool hasMessage(const QString& text) const
    {
        for (const QString& l : result.messageLines)
            if (l == text)
                return true;
        return false;
    }
    int count(const QString& text) const
    {
        int n = 0;
        for (const QString& l : result.messageLines)
            if (l == text)
                ++n;
        return n;
    }
    quint32 word(int address) const { return result.programImage.at(static_cast<std::size_t>(address)); }
    const Risc8Symbol* symbol(const QString& name) const
    {
        for (const Risc8Symbol& s : result.symbols)
            if (s.name == name)
                return &s;
        return nullptr;
    }
};

// A diagnostic's message line as the assembler writes it: the line holds
// 127 characters, so one that names a path of the test's own folder (as
// long as the folder's name happens to be) is expected cut where the line
// ends.
inline QString messageLine(const QString& text)
{
    return text.left(127);
}

// The location line before a message: the file's name as the assembler
// names it there (99 characters at most, however long the test's folder
// makes it) and the line.
inline QString locationLine(const QString& name, int line)
{
    return name.left(99) + QLatin1Char(':') + QString::number(line) + QLatin1Char(':');
}

inline QStringList readLines(const QString& path)
{
    QStringList lines;
    KORVAN_EXPECT(korvan::readTextLines(path, lines));
    return lines;
}

inline void writeFile(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
}

// files: extra files by name relative to the folder (include files).
inline Assembly assemble(const QByteArray& source, const QMap<QString, QByteArray>& files = {},
                         const QString& sourceName = QStringLiteral("TEMP.ASM"))
{
    Assembly a;
    a.dir = std::make_shared<QTemporaryDir>();
    const QString folder = a.dir->path();
    writeFile(folder + QLatin1Char('/') + sourceName, source);
    for (auto it = files.begin(); it != files.end(); ++it)
        writeFile(folder + QLatin1Char('/') + it.key(), it.value());
    korvan::ManualClock clock;
    Risc8AssemblyRequest request;
    request.sourceFile = folder + QLatin1Char('/') + sourceName;
    request.baseFolder = folder;
    request.stamp = QDateTime(QDate(1993, 6, 30), QTime(21, 49, 8));
    request.clock = &clock;
    Risc8Assembler assembler;
    a.result = assembler.assemble(request);
    a.listing = readLines(a.result.listPath);
    a.dos = readLines(a.result.dosPath);
    a.hex = readLines(a.result.hexPath);
    return a;
}

} // namespace asm8test
