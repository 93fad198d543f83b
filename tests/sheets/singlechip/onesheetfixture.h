#pragma once
// Fixture installations for the single-chip sheet programs: either the demo
// installation with the selection moved to the program's chip, or small
// trees of our own with one chip whose keys name files under "work\" and
// "CHIPS\<chip>\", and a chip at the option tree's fixed place 7/2.
#include "sheets/family/sheetprogram.h"

#include "shared/selectiontree.h"
#include "shared/treefile.h"

#include "sheetfixture.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

namespace sheets::test {

// Moves the demo selection to the chip of that type: its flag "true", every
// other chip's "false".
inline bool selectDemoChip(const korvan::test::TestInstall& install, int chipType)
{
    return korvan::test::selectChipOfType(install.home(), chipType);
}

// The value of a key of the demo chip of that type.
inline QString demoKey(const korvan::test::TestInstall& install, int chipType, const QString& key)
{
    korvan::Tree tree;
    KORVAN_EXPECT(tree.load(install.path(QStringLiteral("icselect.dat"))));
    const korvan::TreeNode* root = tree.first();
    for (int g = 0; root && g < root->childCount(); ++g)
        for (int c = 0; c < root->child(g)->childCount(); ++c) {
            const korvan::TreeNode* chip = root->child(g)->child(c);
            if (korvan::keyValue(chip, QStringLiteral("confirmid")) == QString::number(chipType))
                return korvan::keyValue(chip, key);
        }
    return QString();
}

// A chip of our own: every key a sheet reads, the files under "work\" and
// "CHIPS\<code>\".
inline FixtureChip singleChip(const QString& code, int type, const QList<Opt>& options)
{
    FixtureChip c;
    c.name = code;
    c.selected = true;
    c.keys = {
        {QStringLiteral("confirmid"), QString::number(type)},
        {QStringLiteral("emulatorpath"), kHome + QStringLiteral("CHIPS\\") + code.toUpper() + QLatin1Char('\\')},
        {QStringLiteral("filepath"), kHome + QStringLiteral("work")},
        {QStringLiteral("fileload"), kHome + QStringLiteral("src\\prog.asm")},
        {QStringLiteral("romname"), kHome + QStringLiteral("work\\R-0042.rom")},
        {QStringLiteral("confirmletterbody"), kHome + QStringLiteral("work\\body.obj")},
        {QStringLiteral("confirmletteroption"), kHome + QStringLiteral("opt\\body.opt")},
        {QStringLiteral("optioncad"), code + QStringLiteral("optioncad.txt")},
        {QStringLiteral("mask"), code + QStringLiteral("mask.hex")},
        {QStringLiteral("maskhiddenon"), QStringLiteral("false")},
        {QStringLiteral("hiddenfilename"), code + QStringLiteral("add.txt")},
    };
    c.options = options;
    return c;
}

// Sets a key of a fixture chip (appended when it is not there).
inline void setKey(FixtureChip& chip, const QString& key, const QString& value)
{
    for (auto& kv : chip.keys)
        if (kv.first == key) {
            kv.second = value;
            return;
        }
    chip.keys.append({key, value});
}

// n options of `choices` choices each, the first choice marked.
inline QList<Opt> firstMarked(int n, int choices = 2)
{
    return QList<Opt>(n, Opt{choices, {1}});
}

// The trees: eight groups; the chip at group 1, place 0; group 7 holds three
// chips, the third (the fixed place 7/2) with the options given.
inline void writeChipTrees(const korvan::test::TestInstall& install, const FixtureChip& chip,
    const QList<Opt>& fixedPlaceOptions = {})
{
    QList<QList<FixtureChip>> groups(8);
    groups[0] = {plainChip(QStringLiteral("a"), 3)};
    groups[1] = {chip};
    for (int g = 2; g < 7; ++g)
        groups[g] = {plainChip(QStringLiteral("g%1").arg(g), 90 + g)};
    FixtureChip fixed = plainChip(QStringLiteral("fixed"), 14, 0);
    fixed.options = fixedPlaceOptions;
    groups[7] = {plainChip(QStringLiteral("x1"), 13), plainChip(QStringLiteral("x2"), 10), fixed};
    writeTrees(install, groups);
}

// The first record of a table file, read apart from the code under test.
inline QHash<QString, QString> firstRecord(const QString& path, int* count = nullptr)
{
    QHash<QString, QString> out;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(path);
        db.open();
        const QString table = QFileInfo(path).completeBaseName();
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table));
        if (count)
            *count = q.next() ? q.value(0).toInt() : -1;
        q.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY RECNO LIMIT 1").arg(table));
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                out.insert(q.record().fieldName(i), q.value(i).toString());
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return out;
}

// A word-line row of eight words.
inline QByteArray wordRow(int address, const QStringList& words)
{
    QByteArray line = "@" + QByteArray::number(address, 16).toUpper().rightJustified(4, '0');
    for (const QString& w : words)
        line += "  " + w.toLatin1();
    return line + "\r\n";
}

// A mask-option file whose option record carries the eight bytes given.
inline QByteArray maskOptionFile(const QByteArray& eightBytesHex)
{
    return ":02000000FFFF00\r\n:08000100" + eightBytesHex + "00\r\n:00000001FF\r\n";
}

} // namespace sheets::test
