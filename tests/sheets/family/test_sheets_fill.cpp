// The family's fill on a fixture installation: the kj01 member of the
// multi-chip program, and variants of its row for the other columns (the
// adders, romdump, a fixed chip node, the names from "confirmletterbody").
#include "sheets/family/confirmsheet.h"
#include "sheets/family/confirmtable.h"
#include "sheets/family/members.h"
#include "sheets/family/sheetprogram.h"

#include "shared/installfolder.h"
#include "support/damagedtrees.h"
#include "support/manualclock.h"
#include "support/oddfiles.h"
#include "support/scriptedprompter.h"

#include "sheetfixture.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

#include <memory>

using namespace sheets;
using namespace sheets::test;
using korvan::test::TestInstall;

namespace {

// The fixture hands this date to the program and today() formats it, so the expected date fields
// do not depend on the day the test runs.
const QDate kToday(2024, 3, 9);

// The first record of a table file, read apart from the code under test.
QHash<QString, QString> firstRecord(const QString& path, int* count = nullptr)
{
    QHash<QString, QString> out;
    {
        // The connection has its own name, so it stays apart from the program's. The inner braces
        // matter: the handle and the query must be gone before removeDatabase, or Qt warns that
        // the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(path);
        db.open();
        const QString table = QFileInfo(path).completeBaseName();
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table));
        if (count)
            *count = q.next() ? q.value(0).toInt() : -1;
        // RECNO sets the order, so "first" is the lowest number and not whatever row the database
        // returns first. An empty table leaves the hash empty, and value() then gives a null
        // string.
        q.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY RECNO LIMIT 1").arg(table));
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                out.insert(q.record().fieldName(i), q.value(i).toString());
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return out;
}

void setField(const QString& path, const QString& field, const QString& value)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("set"));
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        // Without a WHERE the value goes into each record of the table. SQL cannot bind table and
        // field names as parameters, so they go into the text; the value is bound.
        q.prepare(QStringLiteral("UPDATE \"%1\" SET \"%2\" = ?").arg(QFileInfo(path).completeBaseName(), field));
        q.addBindValue(value);
        q.exec();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("set"));
}

const Member& kj01Member()
{
    // Chip type 21 is also what the fixture's kj01 chip carries, so the label record and this row
    // agree. The caller gets a reference to the found row; tests that need other columns change a
    // copy of it.
    const Member* m = findMemberForChipType(QStringLiteral("sheetdesk"), 21);
    Q_ASSERT(m);
    return *m;
}

// A sheet program on a fixture installation, with scripted prompts.
struct Fixture {
    TestInstall install;
    korvan::ScriptedPrompter prompter;
    korvan::ManualClock clock;
    // The program is built from install, prompter and clock, so it is declared after them: members
    // are constructed in this order and destroyed in reverse.
    SheetProgram program{prompter, clock, install.path(QStringLiteral("sheetdesk")), QStringLiteral("sheetdesk")};

    Fixture() { program.setToday([] { return kToday; }); }

    QString table() const { return install.path(QStringLiteral("sheetdesk/confirmakj01.DB")); }
    // release7.obj is the code file the fixture chip's keys lead to. A test that does not call
    // this runs the fill with the code file missing, which costs a message and an "XXXX" checksum
    // but does not stop the fill.
    void code(const QByteArray& text) const { install.write(QStringLiteral("work/release7.obj"), text); }
    QStringList warnings() const
    {
        QStringList t;
        for (const auto& r : prompter.records)
            t << r.caption + QLatin1Char('|') + r.text;
        return t;
    }
};

QString today()
{
    return QLocale::system().toString(kToday, QLocale::ShortFormat);
}

} // namespace

// Runs whole fills of the kj01 row. The usual course is to write the trees and the code file, open
// the tables, call fill(), and then check three places: the stored record through a connection of
// its own, the boxes in the sheet, and the messages kept by the prompter. openTables() comes
// before fill(), which posts to the opened table.
class FillTest : public QObject {
    Q_OBJECT
private slots:
    void kj01FillsTheSheet()
    {
        Fixture f;
        QList<Opt> options = kj01Options();
        // The list is indexed from 0 while options are numbered from 1. An Opt holds the number of
        // choices and the numbers of the marked ones, also from 1.
        options[1] = {2, {2}};        // option 2: second choice -> SEG9
        options[16] = {4, {3, 4}};    // option 17: third before fourth -> 6khz
        options[19] = {4, {}};        // option 20: none marked -> sip3
        // The selected chip at group 1, chip 2; the option tree's names differ.
        writeTrees(f.install, {{plainChip("a", 3)}, {plainChip("b", 4), plainChip("c", 5), kj01Chip(options)}});
        f.code(objectText({eight("0001"), eight("0100")}));

        // The check label past i = 5 as the table was shipped.
        setField(f.table(), QStringLiteral("CHECK6ID"), QStringLiteral("shipped row 6"));

        ConfirmSheet sheet(kj01Member(), f.program);
        QString error;
        QVERIFY2(sheet.openTables(&error), qPrintable(error));
        QVERIFY(sheet.fill());
        QVERIFY2(f.prompter.records.isEmpty(), qPrintable(f.warnings().join(QLatin1Char('\n'))));

        QCOMPARE(f.program.state.selectedgroupindex, 1);
        QCOMPARE(f.program.state.selectedchipindex, 2);
        QCOMPARE(f.program.state.chiptype, 21);
        // The clock is a manual one that moves only by the waits asked of it, so this is the total
        // wait of one fill.
        QCOMPARE(f.clock.nowMs(), 50);   // the wait before the selection tree

        int count = 0;
        const auto rec = firstRecord(f.table(), &count);
        // The table came with a record, so the fill has to edit it; a count of 2 would mean that
        // it appended one.
        QCOMPARE(count, 1);
        QCOMPARE(rec.value("CODEFILE"), QStringLiteral("release7.obj"));
        QCOMPARE(rec.value("MASKFILE"), QStringLiteral("release7.opt"));
        QCOMPARE(rec.value("CODENO"), QStringLiteral("R7-0521.rom"));
        QCOMPARE(rec.value("DATE"), today());
        QCOMPARE(rec.value("BOTTOMDATE"), today());
        QCOMPARE(rec.value("CHECKSUM"), QStringLiteral("808"));   // 8 x 0x0001 + 8 x 0x0100, no leading zeros
        // The labels of record 21: kj01's own option labels, the check list.
        QCOMPARE(rec.value("TITLE"), QStringLiteral("kj01 code release"));
        QCOMPARE(rec.value("OPTION1ID"), QStringLiteral("PB0 or SEG8"));
        QCOMPARE(rec.value("OPTION20ID"), QStringLiteral("input SIP filter"));
        QCOMPARE(rec.value("CHECK8"), QString());   // the demo leaves every result to the signer
        QCOMPARE(rec.value("CHECK5ID"), QStringLiteral("Customer approval received"));
        QCOMPARE(rec.value("CHECK6ID"), QStringLiteral("shipped row 6"));   // beyond i = 5: not copied
        QCOMPARE(rec.value("COMPANY1"), QStringLiteral("KORVAN MICROELECTRONICS"));

        QCOMPARE(sheet.box("pb0box"), true);
        QCOMPARE(sheet.box("seg8box"), false);
        QCOMPARE(sheet.box("pb1box"), false);
        QCOMPARE(sheet.box("seg9box"), true);
        // Option 17 has choices 3 and 4 marked; the lower one wins, so buzzer6kbox is on and the
        // other two buzzer boxes are off.
        QCOMPARE(sheet.box("buzzer6kbox"), true);
        QCOMPARE(sheet.box("buzzerpfdbox"), false);
        QCOMPARE(sheet.box("buzzer2kbox"), false);
        QCOMPARE(sheet.box("sixoffbox"), true);
        QCOMPARE(sheet.box("allbox"), false);
        QCOMPARE(sheet.box("crystalbox"), true);
        QCOMPARE(sheet.blockDraws(), 1);
        QCOMPARE(f.program.state.templistbox.size(), 3);
    }

    void userEntriesSurviveAndLabelsReturn()
    {
        Fixture f;
        writeTrees(f.install, {{kj01Chip(kj01Options())}});
        f.code(objectText({eight("0001")}));
        // Three stored values for three cases: CUSTOMER is not in the label copy and stays, CHECK1
        // is in it and gets emptied, CHECK9 lies past the copied check values and stays.
        setField(f.table(), QStringLiteral("CUSTOMER"), QStringLiteral("Acme Toys"));
        setField(f.table(), QStringLiteral("CHECK1"), QStringLiteral("no"));
        setField(f.table(), QStringLiteral("CHECK9"), QStringLiteral("kept"));
        ConfirmSheet sheet(kj01Member(), f.program);
        QVERIFY(sheet.openTables(nullptr));
        // Typed but not posted yet: the fill's first post keeps it.
        sheet.chipTable().setValue(QStringLiteral("PROJECT"), QStringLiteral("Talking bear"));
        QVERIFY(sheet.fill());
        const auto rec = firstRecord(f.table());
        QCOMPARE(rec.value("CUSTOMER"), QStringLiteral("Acme Toys"));
        QCOMPARE(rec.value("PROJECT"), QStringLiteral("Talking bear"));
        QCOMPARE(rec.value("CHECK1"), QString());   // check values 1..v come back from the (empty) template
        QCOMPARE(rec.value("CHECK9"), QStringLiteral("kept"));   // beyond v
    }

    // The chip type picks the label record by its position, held within the table: 0 and 1 both
    // give the first record, 500 gives the last, and 21 in the other tests gives kj01's.
    void labelRecordByChipType_data()
    {
        QTest::addColumn<QString>("confirmid");
        QTest::addColumn<QString>("title");
        QTest::newRow("0 takes the first record") << QStringLiteral("0") << QStringLiteral("ki02 code release");
        QTest::newRow("1 takes the first record") << QStringLiteral("1") << QStringLiteral("ki02 code release");
        QTest::newRow("8") << QStringLiteral("8") << QStringLiteral("kf02 code release");
        QTest::newRow("beyond the last takes the last") << QStringLiteral("500") << QStringLiteral("kc93 code release");
    }
    void labelRecordByChipType()
    {
        QFETCH(QString, confirmid);
        QFETCH(QString, title);
        Fixture f;
        FixtureChip chip = kj01Chip(kj01Options());
        // The first key of the fixture chip is its chip type. Changing it alone keeps the kj01
        // member with its table and boxes, so only the label record moves.
        chip.keys[0].second = confirmid;
        writeTrees(f.install, {{chip}});
        ConfirmSheet sheet(kj01Member(), f.program);
        QVERIFY(sheet.openTables(nullptr));
        // No code file is written here, so the fill has no checksum to give; it still returns true
        // and copies the title.
        QVERIFY(sheet.fill());
        QCOMPARE(firstRecord(f.table()).value("TITLE"), title);
    }

    void emptyChipTableGetsItsFirstRecord()
    {
        Fixture f;
        writeTrees(f.install, {{kj01Chip(kj01Options())}});
        f.code(objectText({eight("000A")}));
        {
            // Empties the table through a connection that is closed and removed before the sheet
            // opens the same file, so the two do not hold it at once.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("empty"));
            db.setDatabaseName(f.table());
            db.open();
            QSqlQuery(db).exec(QStringLiteral("DELETE FROM confirmakj01"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("empty"));
        ConfirmSheet sheet(kj01Member(), f.program);
        QVERIFY(sheet.openTables(nullptr));
        QVERIFY(sheet.fill());
        int count = 0;
        const auto rec = firstRecord(f.table(), &count);
        // With no record to edit the fill has to add one, which then gets its sum and labels like
        // a shipped one: 8 x 10 = 80, hex 50.
        QCOMPARE(count, 1);
        QCOMPARE(rec.value("CHECKSUM"), QStringLiteral("50"));
        QCOMPARE(rec.value("CONFIRM"), QStringLiteral("CODE OPTION CONFIRMATION"));
    }

    void missingCodeFile()
    {
        Fixture f;
        writeTrees(f.install, {{kj01Chip(kj01Options())}});
        ConfirmSheet sheet(kj01Member(), f.program);
        QVERIFY(sheet.openTables(nullptr));
        QVERIFY(sheet.fill());
        QCOMPARE(f.prompter.records.size(), 1);
        QCOMPARE(f.prompter.records.first().caption, QStringLiteral("open file not found"));
        QCOMPARE(f.prompter.records.first().text,
            korvan::localPath(kHome + QStringLiteral("work\\\\release7.obj")) + QStringLiteral("\n file not found.\n please confirm.\n"));
        // "XXXX" takes the place of the sum, so no earlier checksum is left standing for a file
        // that could not be read.
        QCOMPARE(firstRecord(f.table()).value("CHECKSUM"), QStringLiteral("XXXX"));
        QCOMPARE(sheet.blockDraws(), 1);   // the rest of the fill runs
        QCOMPARE(sheet.box("pb0box"), true);
    }

    void damagedCodeFile()
    {
        Fixture f;
        writeTrees(f.install, {{kj01Chip(kj01Options())}});
        f.code("\r\n@0000  0001  0002  00x3\r\n");
        ConfirmSheet sheet(kj01Member(), f.program);
        QVERIFY(sheet.openTables(nullptr));
        QVERIFY(sheet.fill());
        QCOMPARE(f.prompter.records.size(), 1);
        QCOMPARE(f.prompter.records.first().caption, QStringLiteral("file not valid"));
        QVERIFY(f.prompter.records.first().text.contains(
            QLatin1String("line 2 of the file (\"@0000  0001  0002  00x3\"): characters 20-23 hold \"00x3\", not 4 "
                          "upper-case hex digits")));
        QCOMPARE(firstRecord(f.table()).value("CHECKSUM"), QStringLiteral("XXXX"));
    }

    void optionsTheChipLacksKeepTheirBoxes()
    {
        Fixture f;
        QList<Opt> options;
        // Twelve options, where kj01's rules go up to 20. The second choices are marked so that an
        // applied rule shows: pb0box goes off while seg8box stays on.
        for (int n = 1; n <= 12; ++n)
            options.append(Opt{2, {2}});   // second choices: the SEG boxes
        writeTrees(f.install, {{kj01Chip(options)}});
        f.code(objectText({}));
        ConfirmSheet sheet(kj01Member(), f.program);
        QVERIFY(sheet.openTables(nullptr));
        QVERIFY(sheet.fill());
        // With no rows to add the sum is 0, and kj01's checksum text has no leading zeros, so a
        // single 0 is written and not 0000.
        QCOMPARE(firstRecord(f.table()).value("CHECKSUM"), QStringLiteral("0"));
        QCOMPARE(sheet.box("pb0box"), false);
        QCOMPARE(sheet.box("seg8box"), true);
        QCOMPARE(sheet.box("pb2box"), false);
        // Options 13 to 20 keep the form's states.
        QCOMPARE(sheet.box("pgbox"), false);
        QCOMPARE(sheet.box("seg3128box"), true);
        QCOMPARE(sheet.box("duty4box"), true);
        QCOMPARE(sheet.box("buzzerpfdbox"), true);
        QCOMPARE(sheet.box("sixoffbox"), true);
    }

    void badTreesAreReported()
    {
        // A non-integer chip type ends the fill before anything is written.
        {
            Fixture f;
            FixtureChip chip = kj01Chip(kj01Options());
            // "2x" starts with a digit, so a lenient conversion would read 2 and carry on; the
            // whole text has to be an integer.
            chip.keys[0].second = QStringLiteral("2x");
            writeTrees(f.install, {{chip}});
            // "old" is the witness: a sum or "XXXX" would replace it if the fill got as far as the
            // checksum.
            setField(f.table(), QStringLiteral("CHECKSUM"), QStringLiteral("old"));
            ConfirmSheet sheet(kj01Member(), f.program);
            QVERIFY(sheet.openTables(nullptr));
            QVERIFY(!sheet.fill());
            QCOMPARE(f.prompter.records.last().text, QStringLiteral("'2x' is not a valid integer value"));
            QCOMPARE(firstRecord(f.table()).value("CHECKSUM"), QStringLiteral("old"));
        }
        // No selected chip: reported, nothing written.
        {
            Fixture f;
            writeTrees(f.install, {{kj01Chip(kj01Options(), false)}});
            ConfirmSheet sheet(kj01Member(), f.program);
            QVERIFY(sheet.openTables(nullptr));
            QVERIFY(!sheet.fill());
            QVERIFY(f.prompter.records.last().text.contains(QLatin1String("no chip is selected")));
        }
        // The option tree lacks the chip: reported, the boxes stay, the rest is filled.
        {
            Fixture f;
            writeTrees(f.install, {{plainChip("a", 3), kj01Chip(kj01Options())}});
            korvan::Tree options;
            QVERIFY(options.load(f.install.path(QStringLiteral("opticselect.dat"))));
            // Takes chip 1 of group 0 out of the option tree only; the selection tree still
            // selects it, so the two files disagree.
            options.first()->child(0)->removeChild(1);
            QVERIFY(korvan::test::saveStateTree(options, f.install.path(QStringLiteral("opticselect.dat"))));
            f.code(objectText({eight("0001")}));
            ConfirmSheet sheet(kj01Member(), f.program);
            QVERIFY(sheet.openTables(nullptr));
            QVERIFY(sheet.fill());
            QCOMPARE(f.prompter.records.size(), 1);
            QVERIFY(f.prompter.records.first().text.contains(QLatin1String("has no chip at group 0, chip 1")));
            // Option 1 of this chip has its first choice marked, which would clear seg8box, so
            // finding the box on shows that its rule did not run.
            QCOMPARE(sheet.box("seg8box"), true);
            QCOMPARE(firstRecord(f.table()).value("CHECKSUM"), QStringLiteral("8"));
        }
        // Options without choices: one message naming them, their boxes kept,
        // the next option's choices never taken for theirs.
        {
            Fixture f;
            QList<Opt> options = kj01Options();
            // Option 1 without choices stands right before option 2, whose second choice is
            // marked. Reading on into option 2 would clear pb0box and leave only seg8box on. Both
            // on together is the form's own state, which a pair rule cannot produce.
            options[0] = {0, {}};
            options[1] = {2, {2}};
            options[16] = {0, {}};
            writeTrees(f.install, {{kj01Chip(options)}});
            f.code(objectText({eight("0001")}));
            ConfirmSheet sheet(kj01Member(), f.program);
            QVERIFY(sheet.openTables(nullptr));
            QVERIFY(sheet.fill());
            QCOMPARE(f.prompter.records.size(), 1);
            QCOMPARE(f.prompter.records.first().text,
                f.install.path(QStringLiteral("opticselect.dat"))
                    + QStringLiteral("\n options 1, 17 of the chip have no choices.\n"
                                     " its boxes are left as they were.\n please confirm.\n"));
            QCOMPARE(sheet.box("pb0box"), true);
            QCOMPARE(sheet.box("seg8box"), true);
            QCOMPARE(sheet.box("seg9box"), true);
            QCOMPARE(sheet.box("buzzerpfdbox"), true);
        }
        // Missing tree files: the boxes for both paths, the old trees kept.
        {
            Fixture f;
            writeTrees(f.install, {{kj01Chip(kj01Options())}});
            f.code(objectText({eight("0001")}));
            ConfirmSheet sheet(kj01Member(), f.program);
            QVERIFY(sheet.openTables(nullptr));
            QVERIFY(sheet.fill());
            // The first fill loaded both trees. With the files gone the second one reports both
            // paths, the option tree first, and goes on with the trees in memory, so it still
            // returns true and the chip type stays 21.
            QFile::remove(f.install.path(QStringLiteral("opticselect.dat")));
            QFile::remove(f.install.path(QStringLiteral("icselect.dat")));
            f.prompter.clear();
            QVERIFY(sheet.fill());
            QCOMPARE(f.prompter.texts(),
                QStringList({f.install.path(QStringLiteral("opticselect.dat")) + QStringLiteral("\n file not found.\n please confirm.\n"),
                    f.install.path(QStringLiteral("icselect.dat")) + QStringLiteral("\n file not found.\n please confirm.\n")}));
            QCOMPARE(f.program.state.chiptype, 21);
        }
    }

    void missingTableIsReportedNotCreated()
    {
        Fixture f;
        QFile::remove(f.table());
        ConfirmSheet sheet(kj01Member(), f.program);
        QString error;
        QVERIFY(!sheet.openTables(&error));
        QVERIFY(error.contains(QLatin1String("confirmakj01.DB")));
        // Asked of the file system, since opening the path with SQLite would create the very file
        // that must not be there.
        QVERIFY(!QFile::exists(f.table()));

        // A table without a field the member writes is refused as well.
        Fixture g;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("narrow"));
            db.setDatabaseName(g.table());
            db.open();
            // The missing column is caught in openTables(), before a fill could post anything, and
            // the error names the field.
            QSqlQuery(db).exec(QStringLiteral("ALTER TABLE confirmakj01 DROP COLUMN OPTION20ID"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("narrow"));
        ConfirmSheet narrow(kj01Member(), g.program);
        QVERIFY(!narrow.openTables(&error));
        QVERIFY(error.contains(QLatin1String("OPTION20ID")));
    }

    // What stands at a table's name and is no regular file is told as what
    // it is, read or written, never as a missing table, and never waited on.
    void tableThatIsNoFile_data()
    {
        korvan::test::notAFileRows(true);
    }
    void tableThatIsNoFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        // For kinds other than "fifo" and "folder" the row's kind is itself the path to open.
        // Those two are made in the temporary folder.
        QString path = kind;
        // Declared outside the if so that the fifo lasts through both opens and can be asked
        // afterwards; it stays null for the other rows.
        std::unique_ptr<korvan::test::FifoInPlace> fifo;
        if (kind == QLatin1String("fifo")) {
            path = dir.filePath(QStringLiteral("confirmakj01.DB"));
            fifo = std::make_unique<korvan::test::FifoInPlace>(path);
            QVERIFY(fifo->made());
        } else if (kind == QLatin1String("folder")) {
            path = dir.filePath(QStringLiteral("confirmakj01.DB"));
            QVERIFY(QDir().mkdir(path));
        }
        for (const bool readOnly : {true, false}) {
            ConfirmTable table;
            QString error;
            QVERIFY(!table.open(path, readOnly, &error));
            QCOMPARE(error, QFileInfo(path).absoluteFilePath() + QStringLiteral(": ") + reason);
        }
        if (fifo)
            QVERIFY(!fifo->fired());
    }
};

// Other columns of the member row, run through the same engine.
class MemberColumnsTest : public QObject {
    Q_OBJECT
private slots:
    void maskAdders()
    {
        Fixture f;
        // A copy, so the shared member row stays as it is for the other tests. One sheet is filled
        // again and again below while the files change, which works because each fill reads the
        // trees, the code file and the adder files anew.
        Member m = kj01Member();
        m.adders = {Adder::MaskOption, Adder::MaskAddFile};
        m.checksumText = ChecksumText::FourDigits;
        FixtureChip chip = kj01Chip(kj01Options());
        writeTrees(f.install, {{chip}});
        f.code(objectText({eight("0001")}));
        f.install.write(QStringLiteral("STD LCD/KJ01/kj01mask.hex"),
            ":02000000FFFF00\r\n:0800010001020304050607080000\r\n:00000001FF\r\n");
        ConfirmSheet sheet(m, f.program);
        QVERIFY(sheet.openTables(nullptr));
        QVERIFY(sheet.fill());
        QCOMPARE(firstRecord(f.table()).value("CHECKSUM"), QStringLiteral("002C"));   // 8 + 36, four digits
        QVERIFY(f.prompter.records.isEmpty());

        // "maskhiddenon" "True" is not "true": no box, nothing added.
        chip.keys[9].second = QStringLiteral("True");
        writeTrees(f.install, {{chip}});
        QVERIFY(sheet.fill());
        QCOMPARE(firstRecord(f.table()).value("CHECKSUM"), QStringLiteral("002C"));

        // "true" with the add file missing: its own box, nothing added.
        chip.keys[9].second = QStringLiteral("true");
        writeTrees(f.install, {{chip}});
        QVERIFY(sheet.fill());
        QCOMPARE(f.prompter.records.size(), 1);
        QCOMPARE(f.prompter.records.first().text,
            korvan::localPath(kHome + QStringLiteral("STD LCD\\KJ01\\\\kj01add.txt")) + QStringLiteral("\n mask add file not found.\n please confirm.\n"));

        // With the add file: lines 1 to 6 of eight 0001 words add 48.
        QByteArray add = "@0000  FFFF  FFFF  FFFF  FFFF  FFFF  FFFF  FFFF  FFFF\r\n";
        for (int i = 0; i < 7; ++i)
            add += "@0000  0001  0001  0001  0001  0001  0001  0001  0001\r\n";
        f.install.write(QStringLiteral("STD LCD/KJ01/kj01add.txt"), add);
        QVERIFY(sheet.fill());
        QCOMPARE(firstRecord(f.table()).value("CHECKSUM"), QStringLiteral("005C"));

        // A missing mask-option file: its box and an 8 ms wait; the code sum stands.
        QFile::remove(f.install.path(QStringLiteral("STD LCD/KJ01/kj01mask.hex")));
        f.prompter.clear();
        // Only the difference is compared, as the clock has already run through the fills above.
        // 50 ms is the wait before the selection tree and 8 ms the one for the missing file.
        // Without the 36 the sum is 8 + 48 = 56, hex 38.
        const qint64 before = f.clock.nowMs();
        QVERIFY(sheet.fill());
        QCOMPARE(f.clock.nowMs() - before, 50 + 8);
        QCOMPARE(f.prompter.records.size(), 1);
        QCOMPARE(firstRecord(f.table()).value("CHECKSUM"), QStringLiteral("0038"));

        // A short mask-option file: reported, no checksum.
        f.install.write(QStringLiteral("STD LCD/KJ01/kj01mask.hex"), ":02000000FFFF00\r\n");
        f.prompter.clear();
        QVERIFY(sheet.fill());
        QCOMPARE(f.prompter.records.first().caption, QStringLiteral("file not valid"));
        // A missing mask-option file just drops its share of the sum, but one that is there and
        // too short spoils the whole sum, so no total that lacks part of it is written.
        QCOMPARE(firstRecord(f.table()).value("CHECKSUM"), QStringLiteral("XXXX"));

        // A file far beyond any mask-option file (refused before it is
        // read), or one that is no text of records: told as what it is, no
        // checksum, the file as it was.
        const QString maskPath = f.install.path(QStringLiteral("STD LCD/KJ01/kj01mask.hex"));
        // The empty byte array marks the oversized case, which is made below by resizing. The
        // other one needs its explicit length of 31, because as a plain C string it would end at
        // the NUL after 11 characters.
        const std::pair<QByteArray, QString> refused[] = {
            {QByteArray(), QStringLiteral("larger than 65536 bytes: it is not a mask-option file")},
            {QByteArray(":02000000FF\0FF00\r\n:00000001FF\r\n", 31), QStringLiteral("holds a NUL byte")}};
        for (const auto& [bytes, why] : refused) {
            if (bytes.isEmpty()) {
                QFile huge(maskPath);
                // 48 MiB is 768 times the limit of 65536 bytes; resize sets the length without the
                // test having to hold that much data.
                QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(48LL * 1024 * 1024));
            } else {
                f.install.write(QStringLiteral("STD LCD/KJ01/kj01mask.hex"), bytes);
            }
            // Taken before the fill and compared after it, so a refusal that changed or replaced
            // the file would show.
            const QByteArray was = korvan::test::treeFormState(maskPath);
            f.prompter.clear();
            QVERIFY(sheet.fill());
            QCOMPARE(f.prompter.records.size(), 1);
            QCOMPARE(f.prompter.records.first().caption, QStringLiteral("file not read"));
            QVERIFY2(f.prompter.records.first().text.startsWith(maskPath + QStringLiteral("\n ")),
                qPrintable(f.prompter.records.first().text));
            QVERIFY2(f.prompter.records.first().text.contains(why), qPrintable(f.prompter.records.first().text));
            QCOMPARE(firstRecord(f.table()).value("CHECKSUM"), QStringLiteral("XXXX"));
            QCOMPARE(korvan::test::treeFormState(maskPath), was);
        }

        // A missing code file: "XXXX", the adders do not run (no mask box).
        QFile::remove(f.install.path(QStringLiteral("work/release7.obj")));
        f.prompter.clear();
        QVERIFY(sheet.fill());
        // The mask-option file with the NUL byte is still in place, so an adder that ran would
        // have added a second message.
        QCOMPARE(f.prompter.records.size(), 1);
        QCOMPARE(firstRecord(f.table()).value("CHECKSUM"), QStringLiteral("XXXX"));
    }

    void romDumpAndLetterBodyNames()
    {
        Fixture f;
        Member m = kj01Member();
        m.names = NameSource::ConfirmLetterBody;
        m.maskFileKey = QStringLiteral("optioncad");
        m.checksum = ChecksumKind::RomDump;
        QList<Opt> options = {{2, {1}}, {2, {1}}};   // k = 2
        writeTrees(f.install, {{kj01Chip(options)}});
        QByteArray rom;
        // 2 + 9 header lines take indexes 0 to 10, the start line is 11, x and y are 12 and 13,
        // and the code rows begin at 14 = k + 12. The 2 must match the number of options above, or
        // the start line is looked for in the wrong place.
        for (int i = 0; i < 2 + 9; ++i)
            rom += "HEADER\r\n";
        rom += "ROMSTART FFE0\r\nx\r\ny\r\n";
        rom += "FFE0: 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01\r\n";
        rom += "FFF0: 02 02 02 02 02 02 02 02 02 02 02 02 02 02 02 02\r\n";
        f.install.write(QStringLiteral("work/R7-0521.rom"), rom);
        ConfirmSheet sheet(m, f.program);
        QVERIFY(sheet.openTables(nullptr));
        QVERIFY(sheet.fill());
        QVERIFY(f.prompter.records.isEmpty());
        const auto rec = firstRecord(f.table());
        // FFE0 to FFFF are 32 bytes, two rows: 16 x 1 + 16 x 2 = 48, hex 30.
        QCOMPARE(rec.value("CHECKSUM"), QStringLiteral("30"));
        QCOMPARE(rec.value("CODEFILE"), QStringLiteral("body.obj"));
        QCOMPARE(rec.value("MASKFILE"), QStringLiteral("kj01optioncad.txt"));
        QCOMPARE(sheet.lastCodeFile(), kHome + QStringLiteral("work\\body.obj"));
    }

    void fixedChipNodeAndBoxesFirst()
    {
        // Options from group 0, chip 0 whatever chip is selected; the keys
        // from the selected chip. Boxes set before the keys: a chip type
        // gate on a type the fill has not read yet keeps them.
        Fixture f;
        Member m = kj01Member();
        m.chipNode = ChipNodePlace::at(0, 0);
        // The twenty options added below have their second choice marked, while option 1 of the
        // selected chip has its first. So seg8box on and pb0box off can only come from group 0,
        // chip 0.
        FixtureChip fixedChip = plainChip("fixed", 3, 0);
        for (int n = 1; n <= 20; ++n)
            fixedChip.options.append(Opt{2, {2}});
        writeTrees(f.install, {{fixedChip}, {kj01Chip(kj01Options())}});
        f.code(objectText({eight("0002")}));
        ConfirmSheet sheet(m, f.program);
        QVERIFY(sheet.openTables(nullptr));
        QVERIFY(sheet.fill());
        QCOMPARE(sheet.box("seg8box"), true);
        QCOMPARE(sheet.box("pb0box"), false);
        QCOMPARE(firstRecord(f.table()).value("CHECKSUM"), QStringLiteral("10"));

        Member gated = kj01Member();
        gated.boxesOnlyForChipType = 7;
        Fixture g;
        // The second choices are marked, which would switch pb0box off; it stays on below because
        // the gate keeps the rules from running.
        writeTrees(g.install, {{kj01Chip(QList<Opt>(20, Opt{2, {2}}))}});
        ConfirmSheet gatedSheet(gated, g.program);
        QVERIFY(gatedSheet.openTables(nullptr));
        QVERIFY(gatedSheet.fill());
        QCOMPARE(gatedSheet.box("pb0box"), true);    // the form's state: chip type 21 is not 7
        QCOMPARE(gatedSheet.box("seg8box"), true);
    }

    void fieldsAreCutToTheirWidth()
    {
        Fixture f;
        FixtureChip chip = kj01Chip(kj01Options());
        // CODEFILE takes its name from this key. Fifty letters alone exceed the field's 38
        // characters, so the last twelve and the extension are cut off.
        chip.keys[3].second = kHome + QStringLiteral("work\\") + QString(50, QLatin1Char('n')) + QStringLiteral(".asm");
        writeTrees(f.install, {{chip}});
        ConfirmSheet sheet(kj01Member(), f.program);
        QVERIFY(sheet.openTables(nullptr));
        QVERIFY(sheet.fill());
        QCOMPARE(firstRecord(f.table()).value("CODEFILE"), QString(38, QLatin1Char('n')));
        // Quotes and SQL in a value are data.
        sheet.chipTable().setValue(QStringLiteral("CUSTOMER"), QStringLiteral("O'Brien\"; DROP TABLE x"));
        QVERIFY(sheet.editAndPost());
        QCOMPARE(firstRecord(f.table()).value("CUSTOMER"), QStringLiteral("O'Brien\"; DROP TABLE x"));
    }
};

KORVAN_TEST_MAIN(FillTest, MemberColumnsTest)
#include "test_sheets_fill.moc"
