#pragma once
// Fixture installations for the multi-chip program's members: trees with a
// chip of each member's type at the place the member reads (the fixed
// places, and the walk members anywhere), each chip naming its code file
// "work\<code>.obj"; one member's chip carries the options under test.
#include "sheets/family/confirmsheet.h"
#include "sheets/family/members.h"
#include "sheets/family/sheetprogram.h"

#include "support/manualclock.h"
#include "support/scriptedprompter.h"
#include "shared/selectiontree.h"

#include "sheetfixture.h"
#include "support/testinstall.h"

#include <QFileInfo>
#include <QTest>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

#include <memory>
#include <optional>

namespace sheets::test {

// The chips of the fixture trees: group by group, (code, chip type). The
// fixed places of the multi-chip program hold their members' types; the walk
// members (7, 19, 21, 22) sit where the demo puts them; group 9 holds a chip
// of no sheet, type 3.
struct DeskPlace {
    int group;
    int chip;
    const char* code;
    int type;
};
inline const QList<DeskPlace>& deskPlaces()
{
    static const QList<DeskPlace> places = {
        {0, 0, "ki02", 1}, {0, 1, "ki03", 2}, {0, 2, "ki03a", 11}, {0, 3, "ki03b", 12}, {0, 4, "ki04", 19},
        {1, 0, "kz01", 7}, {2, 0, "km01", 4}, {2, 1, "km02", 16}, {3, 0, "kn01", 5}, {3, 1, "kj01", 21},
        {4, 0, "kw02", 6}, {4, 1, "kw01", 22}, {5, 0, "kf01", 18}, {5, 1, "kf02", 8}, {6, 0, "kq01", 17},
        {6, 1, "kq02", 9}, {7, 0, "kx01", 13}, {7, 1, "kx02", 10}, {7, 2, "kx03", 14}, {8, 0, "ka05", 15},
        {9, 0, "other", 3},
    };
    return places;
}

inline const DeskPlace& placeOfType(int type)
{
    for (const DeskPlace& p : deskPlaces())
        if (p.type == type)
            return p;
    qFatal("no place for chip type %d", type);
}

// A chip whose keys name "src\<code>.asm", "work" and "work\R-<code>.rom".
inline FixtureChip deskChip(const QString& code, int type, const QList<Opt>& options = {})
{
    FixtureChip c;
    c.name = code;
    c.keys = {
        {QStringLiteral("confirmid"), QString::number(type)},
        {QStringLiteral("filepath"), kHome + QStringLiteral("work")},
        {QStringLiteral("fileload"), kHome + QStringLiteral("src\\") + code + QStringLiteral(".asm")},
        {QStringLiteral("romname"), kHome + QStringLiteral("work\\R-") + code + QStringLiteral(".rom")},
    };
    c.options = options;
    return c;
}

// The trees: every place of deskPlaces() with two options of two choices,
// the first marked; `options` replaces the options of the chip of type
// `optionsType`; `selectedType`'s chip is selected (or, when selectedElsewhere
// holds a chip, that chip is added to group 9 and selected).
struct DeskTrees {
    int optionsType = 0;
    QList<Opt> options;
    int selectedType = 0;
    std::optional<FixtureChip> selectedElsewhere;
};
inline void writeDeskTrees(const korvan::test::TestInstall& install, const DeskTrees& t)
{
    QList<QList<FixtureChip>> groups(10);
    for (const DeskPlace& p : deskPlaces()) {
        FixtureChip c = deskChip(QString::fromLatin1(p.code), p.type, QList<Opt>(2, Opt{2, {1}}));
        if (p.type == t.optionsType)
            c.options = t.options;
        c.selected = !t.selectedElsewhere && p.type == t.selectedType;
        groups[p.group].append(c);
    }
    if (t.selectedElsewhere) {
        FixtureChip c = *t.selectedElsewhere;
        c.selected = true;
        groups[9].append(c);
    }
    writeTrees(install, groups);
}

// One T for all the data rows of a test function: made on the function's
// first row, replaced when another function asks, dropped by release().
template <typename T>
class PerTestFunction {
public:
    static T& get()
    {
        const QByteArray current = QTest::currentTestFunction();
        if (!item() || function() != current) {
            item().reset();
            item() = std::make_unique<T>();
            function() = current;
        }
        return *item();
    }
    static void release() { item().reset(); }

private:
    static std::unique_ptr<T>& item()
    {
        static std::unique_ptr<T> p;
        return p;
    }
    static QByteArray& function()
    {
        static QByteArray f;
        return f;
    }
};

struct DeskInstall {
    korvan::test::TestInstall install;
};
// The installation (a copy of the demo) of the current test function: its
// rows share it, each writing the trees and code files it reads.
inline korvan::test::TestInstall& deskInstall()
{
    return PerTestFunction<DeskInstall>::get().install;
}

// A multi-chip member's sheet on the shared installation (the demo's tables
// under "sheetdesk"), with scripted prompts and a fixed date.
struct DeskRun {
    korvan::test::TestInstall& install = deskInstall();
    korvan::ScriptedPrompter prompter;
    korvan::ManualClock clock;
    SheetProgram program{prompter, clock, install.path(QStringLiteral("sheetdesk")), QStringLiteral("sheetdesk")};
    const Member* member = nullptr;
    std::unique_ptr<ConfirmSheet> sheet;

    explicit DeskRun(int chipType)
        : member(findMemberForChipType(QStringLiteral("sheetdesk"), chipType))
    {
        program.setToday([] { return QDate(2024, 6, 14); });
    }
    bool open()
    {
        if (!member)
            return false;
        sheet = std::make_unique<ConfirmSheet>(*member, program);
        QString error;
        if (!sheet->openTables(&error)) {
            qWarning("%s", qPrintable(error));
            return false;
        }
        return true;
    }
    QString table() const { return install.path(QStringLiteral("sheetdesk/") + member->table); }
    QStringList messages() const
    {
        QStringList t;
        for (const auto& r : prompter.records)
            t << r.caption + QLatin1Char('|') + r.text;
        return t;
    }
};

// Moves the selection of an installation's selection tree to the first
// chip of that type.
inline bool selectChipOfType(const korvan::test::TestInstall& install, int chipType)
{
    return korvan::test::selectChipOfType(install.home(), chipType);
}

// The first record of a table file, read apart from the code under test.
inline QHash<QString, QString> deskRecord(const QString& path)
{
    QHash<QString, QString> out;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("deskcheck"));
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY RECNO LIMIT 1").arg(QFileInfo(path).completeBaseName()));
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                out.insert(q.record().fieldName(i), q.value(i).toString());
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("deskcheck"));
    return out;
}

} // namespace sheets::test
