#pragma once
// The forms a tree file a user brings may take, made from a good file of its
// kind: cut, with a NUL byte, a line too long, huge, of more lines than the
// kind holds, a line of Latin-1 junk, random bytes, empty, and the harmless
// forms (a byte-order mark, LF line ends); and what is no file (a folder, a
// named pipe) or leads elsewhere (a link, a link to nowhere). The rows of a
// test over a kind's readers: each form through every program that reads
// the kind.
#include "shared/textfile.h"
#include "shared/treefile.h"
#include "shared/treekinds.h"
#include "support/oddfiles.h"
#include "support/scriptedprompter.h"
#include "support/testmain.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

namespace korvan::test {

enum class TreeForm {
    CutInTheMiddle,   // the file ends half way through
    LastLineCut,      // its last line cut after its depth
    NulByte,          // a NUL byte inside a node
    LongLine,         // a line one longer than the kind allows
    Huge,             // 48 MB, sparse: refused before it is read
    TooManyLines,     // one line more than the kind holds, each short
    Latin1Junk,       // a line of Latin-1 letters among the nodes
    RandomBytes,      // random bytes
    Empty,            // nothing
    ByteOrderMark,    // harmless: a UTF-8 byte-order mark before the first line
    LfLineEnds,       // harmless: LF for CR LF
    Folder,           // a folder at the name
    NamedPipe,        // a named pipe at the name
    Link,             // harmless: a link to a good file
    LinkToNowhere,    // a link that leads nowhere
};

// Whether a form is one a reader takes whatever the kind (the file's tree
// is the good file's), is no file to read, or is damaged text.
inline bool harmlessForm(TreeForm form)
{
    return form == TreeForm::ByteOrderMark || form == TreeForm::LfLineEnds || form == TreeForm::Link;
}
inline bool noFileForm(TreeForm form)
{
    return form == TreeForm::Folder || form == TreeForm::NamedPipe || form == TreeForm::LinkToNowhere;
}

struct TreeFormRow {
    const char* name;
    TreeForm form;
};

inline QList<TreeFormRow> treeForms()
{
    return {{"cut in the middle", TreeForm::CutInTheMiddle}, {"last line cut", TreeForm::LastLineCut},
        {"a NUL byte", TreeForm::NulByte}, {"a line too long", TreeForm::LongLine}, {"48 MB", TreeForm::Huge},
        {"too many lines", TreeForm::TooManyLines}, {"a line of Latin-1 junk", TreeForm::Latin1Junk},
        {"random bytes", TreeForm::RandomBytes}, {"empty", TreeForm::Empty},
        {"a byte-order mark", TreeForm::ByteOrderMark}, {"LF line ends", TreeForm::LfLineEnds},
        {"a folder", TreeForm::Folder}, {"a named pipe", TreeForm::NamedPipe}, {"a link", TreeForm::Link},
        {"a link to nowhere", TreeForm::LinkToNowhere}};
}

// The rows of a test over the forms (those keep takes, all without it), in
// the column "form".
inline void treeFormRows(const std::function<bool(TreeForm)>& keep = {})
{
    QTest::addColumn<int>("form");
    for (const TreeFormRow& row : treeForms())
        if (!keep || keep(row.form))
            QTest::newRow(row.name) << int(row.form);
}

// The rows "<file>, <form>" of the forms far beyond what a file's kind
// holds (48 MB; more lines than it holds), in the columns "file" and
// "form"; and what such a file is refused with, before it is parsed.
inline void beyondKindRows(std::initializer_list<const char*> files)
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("form");
    for (const char* file : files)
        for (const TreeFormRow& row : treeForms())
            if (row.form == TreeForm::Huge || row.form == TreeForm::TooManyLines)
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(file), QLatin1String(row.name))))
                    << QString::fromLatin1(file) << int(row.form);
}
// The kind of a state file: "systemstatus.dat" a status file, the others
// selection trees ("icselect.dat", "icselectend.dat").
inline const TreeKind& stateFileKind(const QString& file)
{
    return file == QLatin1String("systemstatus.dat") ? treekinds::status : treekinds::selection;
}
inline QString beyondKindReason(TreeForm form, const TreeKind& kind)
{
    return (form == TreeForm::Huge ? QStringLiteral("larger than %1 bytes").arg(kind.maxBytes)
                                   : QStringLiteral("more than %1 lines").arg(kind.maxLines))
        + QStringLiteral(": it is not ") + QLatin1String(kind.what);
}

// Whether an option tree's readers take the form: besides the harmless
// forms, a last line cut after its depth (an empty choice text) and a line
// of Latin-1 (a choice text of an older installation) are option trees.
inline bool optionTreeTakes(TreeForm form)
{
    return harmlessForm(form) || form == TreeForm::LastLineCut || form == TreeForm::Latin1Junk;
}

// The one box that told a file refused: "open file not found" for what is
// no file, else "file not read"; its text names the file first, and says
// what it is not (what, "a touch-pad configuration") when given.
inline void checkToldRefused(const ScriptedPrompter::Record& told, const QString& path, TreeForm form,
    const char* what = nullptr)
{
    QCOMPARE(told.caption, noFileForm(form) ? QStringLiteral("open file not found") : QStringLiteral("file not read"));
    QVERIFY2(told.text.startsWith(path + QStringLiteral("\n ")), qPrintable(told.text));
    if (what && !noFileForm(form))
        QVERIFY2(told.text.endsWith(QStringLiteral(": it is not %1.\n please confirm.\n").arg(QLatin1String(what))),
            qPrintable(told.text));
}

// The bytes of a form made of good (a file of kind, CR LF line ends, at
// least a few lines). Empty for the forms that are no bytes of their own.
inline QByteArray treeFormBytes(TreeForm form, const QByteArray& good, const TreeKind& kind)
{
    // The start of the line in the middle of the file.
    const qsizetype middle = good.lastIndexOf('\n', good.size() / 2) + 1;
    const qsizetype depth = [&] {
        qsizetype d = middle;
        while (d < good.size() && good.at(d) == '\t')
            ++d;
        return d - middle;
    }();
    switch (form) {
    case TreeForm::CutInTheMiddle:
        return good.left(good.size() / 2);
    case TreeForm::LastLineCut: {
        const QByteArray trimmed = good.chopped(good.endsWith("\r\n") ? 2 : 0);
        qsizetype cut = trimmed.lastIndexOf('\n') + 1;
        while (cut < trimmed.size() && trimmed.at(cut) == '\t')
            ++cut;
        return trimmed.left(cut);
    }
    case TreeForm::NulByte: {
        QByteArray out = good;
        out.insert(middle + depth + 1, '\0');
        return out;
    }
    case TreeForm::LongLine: {
        QByteArray out = good;
        out.insert(middle, QByteArray(depth, '\t') + QByteArray(kind.maxLineLength + 1 - depth, 'x') + "\r\n");
        return out;
    }
    case TreeForm::TooManyLines: {
        QByteArray out = good.left(good.indexOf('\n') + 1);
        for (qsizetype lines = 1; lines <= kind.maxLines; ++lines)
            out += "\tk\r\n";
        return out;
    }
    case TreeForm::Latin1Junk: {
        QByteArray out = good;
        out.insert(middle, QByteArray(depth, '\t') + "\xC4rger \xFC\xE9\xE0 \xF6\xE7\xE6\xF8\r\n");
        return out;
    }
    case TreeForm::RandomBytes: {
        QByteArray random(std::min<qsizetype>(64 * 1024, kind.maxBytes), '\0');
        QRandomGenerator generator(92);
        for (char& c : random)
            c = char(generator.bounded(256));
        return random;
    }
    case TreeForm::Empty:
        return QByteArray();
    case TreeForm::ByteOrderMark:
        return kUtf8ByteOrderMark + good;
    case TreeForm::LfLineEnds: {
        QByteArray out = good;
        return out.replace("\r\n", "\n");
    }
    default:
        return QByteArray();
    }
}

// Makes the form at path: a link leads to outside, where a good file is
// put (a link to nowhere: nothing is there). The named pipe stays while
// the returned holder lives (a reader that waited in its open is let go).
[[nodiscard]] inline std::unique_ptr<FifoInPlace> makeTreeForm(TreeForm form, const QString& path,
    const QByteArray& good, const TreeKind& kind, const QString& outside)
{
    QFile::remove(path);
    switch (form) {
    case TreeForm::Huge: {
        QFile f(path);
        KORVAN_EXPECT(f.open(QIODevice::WriteOnly) && f.resize(48LL * 1024 * 1024));
        return nullptr;
    }
    case TreeForm::Folder:
        KORVAN_EXPECT(QDir().mkpath(path));
        return nullptr;
    case TreeForm::NamedPipe:
        return std::make_unique<FifoInPlace>(path);
    case TreeForm::Link:
        KORVAN_EXPECT(saveFileAtomic(outside, good));
        KORVAN_EXPECT(QFile::link(outside, path));
        return nullptr;
    case TreeForm::LinkToNowhere:
        QFile::remove(outside);
        KORVAN_EXPECT(QFile::link(outside, path));
        return nullptr;
    default:
        // As an editor or another program leaves it (a state file the
        // programs share is written by its change alone).
        KORVAN_EXPECT(writeStateFile(path, treeFormBytes(form, good, kind)));
        return nullptr;
    }
}

// What is at path now, to tell that nothing was written there: a file's
// bytes (a large one by its size and stamp), a link's target and what it
// leads to, or what else it is.
inline QByteArray treeFormState(const QString& path)
{
    const QFileInfo info(path);
    QByteArray state;
    if (info.isSymLink())
        state = "link to " + QFile::encodeName(info.symLinkTarget()) + ": ";
    if (!info.exists())
        return state + "missing";
    if (info.isDir())
        return state + "folder";
    if (!info.isFile())
        return state + "not a file";
    if (info.size() > 1024 * 1024)
        return state + "size " + QByteArray::number(info.size()) + " " + fileStamp(path).toLatin1();
    QByteArray bytes;
    return state + (readFileBytes(path, bytes) ? bytes : QByteArray("unread"));
}

} // namespace korvan::test
