// tasm: the table assembler, started by the IDE in the project folder as
//   TASM.EXE -01 TEMP.ASM     (table "Tasm01.tab")
//   TASM.EXE -02 TEMP.ASM     (table "Tasm02.tab")
// It writes TEMP.OBJ and TEMP.LST beside the source. The table is looked up
// beside the program first, then in the current folder.
#include "shared/textfile.h"
#include "tools/tasm/tasmcore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {
int fail(const QString& text)
{
    std::fprintf(stderr, "tasm: %s\n", qPrintable(text));
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The caller may pass "-01  TEMP.ASM " as one parameter: split on blanks.
    QStringList words;
    for (int i = 1; i < argc; ++i)
        words << QString::fromLocal8Bit(argv[i]).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString tableNumber, source;
    for (const QString& w : words) {
        if (w.startsWith(QLatin1Char('-')) && w.size() == 3)
            tableNumber = w.mid(1);
        else if (source.isEmpty())
            source = w;
    }
    if (tableNumber.isEmpty() || source.isEmpty())
        return fail(QStringLiteral("usage: TASM.EXE -01|-02 SOURCE"));

    const QString tableName = QStringLiteral("Tasm%1.tab").arg(tableNumber);
    QString tablePath = QCoreApplication::applicationDirPath() + QLatin1Char('/') + tableName;
    if (!QFileInfo::exists(tablePath))
        tablePath = QDir::current().filePath(tableName);
    QByteArray tableBytes;
    QString error;
    if (!korvan::readFileBytes(tablePath, tableBytes, &error))
        return fail(error);
    tasm::InstructionTable table;
    if (!table.parse(QString::fromLatin1(tableBytes), &error))
        return fail(tablePath + QStringLiteral(": ") + error);

    QStringList lines;
    if (!korvan::readTextLines(source, lines, &error))
        return fail(error);
    const tasm::Result result = tasm::assemble(lines, table);

    QFileInfo si(source);
    QString base = si.path() + QLatin1Char('/') + si.completeBaseName();
    const bool upper = si.suffix() == si.suffix().toUpper();
    const QString objPath = base + (upper ? QStringLiteral(".OBJ") : QStringLiteral(".obj"));
    const QString lstPath = base + (upper ? QStringLiteral(".LST") : QStringLiteral(".lst"));
    // The object first: the IDE takes the listing as the sign that both are there.
    if (!korvan::writeTextLines(objPath, result.hexRecords, &error))
        return fail(error);
    if (!korvan::writeTextLines(lstPath, result.listing, &error))
        return fail(error);
    return result.errors == 0 ? 0 : 1;
}
