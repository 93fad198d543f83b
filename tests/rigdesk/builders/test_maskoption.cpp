// The mask-option builder: the frame (keys, file, clock routine, tail), the
// body rows checked against bytes worked out by hand, the LCD option flags,
// the fsys clock warning, the LVR line of the option CAD file and the bodies
// that write the clock keys and set the clock widgets.
#include "chip/maskoption/maskbody.h"
#include "rigdesk/builders/maskbuilder.h"
#include "support/scriptedprompter.h"
#include "shared/hexrecord.h"
#include "shared/installfolder.h"
#include "shared/selectiontree.h"
#include "shared/textfile.h"
#include "shared/treefile.h"
#include "support/testinstall.h"
#include "support/outsidehex.h"
#include "support/testmain.h"
#include "support/writelimit.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QtTest>

#include <set>

using namespace rigdesk;
using korvan::ScriptedPrompter;
using korvan::TreeNode;

namespace {

// The folder as the chip's keys spell it, in Windows form. Rig::folder() is the same place on the
// local disk, so tests compare result paths with kFolder and open files through folder(). The raw
// string keeps the backslashes single.
const QString kFolder = QStringLiteral(R"(c:\Program Files\KORVAN ICE\KC\CHIP)");

// Fixtures stay in the source tree and are shared by the tests. Copy one into the rig's private
// installation before a build works on it, because a build that wrote here would change what later
// tests start from.
QString fixture(const QString& name)
{
    return korvan::test::sourceFolder() + QStringLiteral("/tests/rigdesk/builders/fixtures/") + name;
}

QByteArray readAll(const QString& path)
{
    // Tests compare whole byte arrays rather than lines, so a changed line ending counts as a
    // changed file. The check is not a QVERIFY because that macro leaves the function with a plain
    // return, which a function with a result cannot do.
    QByteArray b;
    KORVAN_EXPECT(korvan::readFileBytes(path, b));
    return b;
}

// One selected chip with its keys and option items, a private installation
// folder holding its mask-option file, and the builder's state.
struct Rig {
    korvan::test::TestInstall install{false};
    korvan::Tree selection;
    korvan::Tree options;
    // Both node pointers point into the trees declared above, which hold the nodes. A key written
    // through chip is therefore part of what a save of the selection tree puts on disk, and a
    // copied Rig would still point into the first one's trees.
    TreeNode* chip = nullptr;
    TreeNode* optionChip = nullptr;
    ScriptedPrompter prompter;
    // What one build leaves here is what the next one starts from. Tests that copy it from one rig
    // to another play a user who goes on to a different chip in the same session.
    MaskBuilderState state;
    QString chiptype;
    std::uint8_t otp = 0;
    QString touch = QStringLiteral("false");
    // Empty unless a test sets it, as KeyRig does. The worked rows of chip types 78 and 73 write
    // clock keys with this left empty and still expect the mask-option file to be saved, so the
    // builder has to accept having no save to call.
    std::function<bool()> saveTree;

    explicit Rig(int chipType)
        : chiptype(QString::number(chipType))
    {
        // Both trees get the same three levels: top node, series, chip. KeyRig::savedKey walks
        // first, child 0, child 0 to find the chip again in the saved file, so a level added here
        // has to be added there too.
        chip = selection.addTop(QStringLiteral("KORVAN ICE"))->addChild(QStringLiteral("KC SERIES"))->addChild(
            QStringLiteral("chip"));
        optionChip = options.addTop(QStringLiteral("KORVAN ICE"))->addChild(QStringLiteral("KC SERIES"))->addChild(
            QStringLiteral("chip"));
        key(QStringLiteral("select"), QStringLiteral("true"));
        key(QStringLiteral("confirmid"), chiptype);
        key(QStringLiteral("emulatorpath"), kFolder);
        key(QStringLiteral("mask"), QStringLiteral("chipmask.hex"));
        key(QStringLiteral("clock select"), QStringLiteral("false"));
        // The folder has to exist before the copy, since QFile::copy creates no folders. It does
        // not overwrite an existing file either, so a test that wants other content saves over the
        // file instead of copying again.
        QDir().mkpath(folder());
        QFile::copy(fixture(QStringLiteral("chipmask.hex")), maskFile());
    }

    QString folder() const { return install.path(QStringLiteral("KC/CHIP")); }
    QString maskFile() const { return folder() + QStringLiteral("/chipmask.hex"); }

    void key(const QString& name, const QString& value) { korvan::writeKey(chip, name, value); }
    // A null string leaves the key out of the chip, while an empty one writes a key with no text.
    // The difference matters: a missing clock number has a default, but an empty one is expected
    // to stop the run as not a number.
    void clock(const QString& source, const QString& number)
    {
        if (!source.isNull())
            key(QStringLiteral("clock source"), source);
        if (!number.isNull())
            key(QStringLiteral("clock number"), number);
    }
    void removeKey(const QString& name)
    {
        // Runs from the last child to the first, so that removing one does not move the children
        // still to be looked at. Duplicates of the name go as well; one left behind would still
        // answer for the key.
        for (int i = chip->childCount() - 1; i >= 0; --i) {
            if (chip->child(i)->text() == name)
                chip->removeChild(i);
        }
    }

    // One token an item: "N" marks choice N of 16, "-" marks none of 16,
    // "N/M" and "-/M" do the same with M choices, "N,K" marks choices N and
    // K, "x" is an item without choices.
    void items(const QString& desc)
    {
        // Clearing first lets a test call this again before a second build on the same rig. "1/2
        // -/2 x 0/1" gives four items: two choices with the second marked, two choices unmarked,
        // no choices, and a single marked choice. Comments and row names count items from 0, while
        // the node captions start at OPTION1.
        optionChip->removeChildren();
        // An empty description has to mean a chip without items. Without SkipEmptyParts the split
        // would return one empty token, and the rig would get an item with 16 choices.
        const QStringList tokens = desc.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (int k = 0; k < tokens.size(); ++k) {
            TreeNode* item = optionChip->addChild(QStringLiteral("OPTION%1").arg(k + 1));
            const QString t = tokens.at(k);
            if (t == QLatin1String("x"))
                continue;
            const QStringList parts = t.split(QLatin1Char('/'));
            const int count = parts.size() > 1 ? parts.at(1).toInt() : 16;
            QList<int> marked;
            // The dash is skipped because toInt would turn it into 0 and mark the first choice. A
            // number at or above the choice count is kept in the list but matches no choice below,
            // so it marks nothing and raises no error.
            for (const QString& n : parts.at(0).split(QLatin1Char(',')))
                if (n != QLatin1String("-"))
                    marked << n.toInt();
            for (int c = 0; c < count; ++c) {
                TreeNode* choice = item->addChild(QStringLiteral("choice %1").arg(c));
                if (marked.contains(c))
                    choice->addChild(QStringLiteral("true"));
            }
        }
    }

    // The input is put together anew from the rig's fields on each call, so a test may change
    // chiptype, otp or touch between two builds. The option node is a parameter so that a test can
    // pass null for a chip that has none.
    MaskBuildResult build(const TreeNode* optionNode)
    {
        MaskBuildInput in;
        in.chiptype = chiptype;
        in.selectedchipnode = chip;
        in.options = ChipOptions(options, optionNode);
        in.otplockflag = otp;
        in.touchprogramonvalue = touch;
        in.saveselecttree = saveTree;
        return buildmaskoption(in, state, prompter);
    }
    MaskBuildResult build() { return build(optionChip); }

    // Reads the file back from disk. The lines in the build's result are a separate claim, and
    // tests that care compare the two.
    QStringList fileLines() const
    {
        QStringList lines;
        KORVAN_EXPECT(korvan::readTextLines(maskFile(), lines));
        return lines;
    }
    // The data of a HEX record starts at index 9, after the colon, two digits of length, four of
    // address and two of record type. In ":02000000ABCD86" that gives ABCD. A missing line gives
    // an empty string, so the comparison fails instead of the program.
    QString line0() const { return fileLines().value(0).mid(9, 4); }
    QString line1(int n) const { return fileLines().value(1).mid(9, n); }
};

const QByteArray kFixtureMask(":02000000ABCD86\r\n:10000100112233445566778899AABBCCDDEEFF00F7\r\n:00000001FF\r\n");

const std::uint8_t* flagEntry(const LcdOptionFlags& f, int family, int e)
{
    // QMap::value returns a zero enum value for a number that is not listed, which would quietly
    // read some other family or none. A test that names a new family has to add it here first.
    static const QMap<int, LcdFamily> families{{4, LcdFamily::Flags4}, {5, LcdFamily::Flags5},
        {7, LcdFamily::Flags7}, {8, LcdFamily::Flags8}, {14, LcdFamily::Flags14}, {16, LcdFamily::Flags16},
        {18, LcdFamily::Flags18}, {21, LcdFamily::Flags21}, {25, LcdFamily::Flags25}, {26, LcdFamily::Flags26},
        {58, LcdFamily::Flag58}, {64, LcdFamily::Flags64}};
    return f.entry(families.value(family), e);
}

// "16:1011111100": the entries of lcdflags16 from 0 on.
QString flagText(const LcdOptionFlags& f, const QString& desc)
{
    // Only the family number and the count of digits are taken from desc; the digits themselves
    // are not read. "16:0000000000" therefore just asks for the first ten entries of family 16,
    // whatever they hold.
    const int family = desc.section(QLatin1Char(':'), 0, 0).toInt();
    const int n = desc.section(QLatin1Char(':'), 1).size();
    QString text = QString::number(family) + QLatin1Char(':');
    for (int e = 0; e < n; ++e) {
        const std::uint8_t* v = flagEntry(f, family, e);
        // An entry that does not exist prints as "?", which equals no expected 0 or 1, so a
        // description longer than the family shows up as a failed comparison and not as a read
        // through a null pointer.
        text += v ? QString::number(*v) : QStringLiteral("?");
    }
    return text;
}

} // namespace

// Tests of the run around a chip's body: finding the file, the clock routine, the checks on the
// content and the save. A refused run must leave the file byte for byte as it was, and most of
// these tests therefore read it back even when nothing should have been written.
class MaskBuilderFrameTest : public QObject {
    Q_OBJECT
private slots:
    void chipWithoutBodyIsRewrittenAsLoadedAndShown_data()
    {
        QTest::addColumn<int>("type");
        // Of the types 0 to 93 these four have no body row, as rowsAreConsistent checks. With
        // clock select false as well, nothing edits a line, so the rewritten file has to equal the
        // loaded one down to its line endings.
        for (int t : {0, 3, 20, 56})
            QTest::newRow(qPrintable(QString::number(t))) << t;
    }
    void chipWithoutBodyIsRewrittenAsLoadedAndShown()
    {
        QFETCH(int, type);
        Rig rig(type);
        rig.items(QStringLiteral("0 1 0 1 0 1 0 1"));
        rig.clock(QStringLiteral("1"), QStringLiteral("300"));
        const MaskBuildResult r = rig.build();
        QVERIFY(r.saved);
        QVERIFY(r.shown);
        QCOMPARE(readAll(rig.maskFile()), kFixtureMask);
        QCOMPARE(r.lines, korvan::splitLines(kFixtureMask));
        QCOMPARE(r.maskoptionpath, kFolder + QStringLiteral("\\chipmask.hex"));
        QCOMPARE(rig.state.maskoptionpath, r.maskoptionpath);
        QVERIFY(rig.prompter.records.isEmpty());
    }

    void clockRoutine_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("clockSelect");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("items");
        QTest::addColumn<QString>("line0");
        QTest::addColumn<bool>("warning");
        QTest::newRow("5 no clock keys") << 5 << "true" << QString() << QString() << "" << "0200" << false;
        // The number goes in low byte first, and the second byte holds its high bits plus 40 hex
        // for source 1. 300 is 12C hex, so source 1 gives 2C 41; 511 is 1FF, so source 0 gives FF
        // 01 in a row below.
        QTest::newRow("5 source 1 number 300") << 5 << "true" << "1" << "300" << "" << "2C41" << true;
        // Chip type 5 warns for 300 and for 3 but not for 2. The row without clock keys expects
        // the same bytes as source 0 with number 2, and no warning either.
        QTest::newRow("5 source 0 number 2") << 5 << "true" << "0" << "2" << "" << "0200" << false;
        QTest::newRow("5 source 0 number 3") << 5 << "true" << "0" << "3" << "" << "0300" << true;
        QTest::newRow("9 source 1 number 8") << 9 << "true" << "1" << "8" << "0 0" << "0840" << false;
        QTest::newRow("3 clock select false") << 3 << "false" << "1" << "300" << "" << "ABCD" << false;
        QTest::newRow("3 clock select True") << 3 << "True" << "1" << "300" << "" << "ABCD" << false;
        QTest::newRow("0 source 0 number 511") << 0 << "true" << "0" << "511" << "" << "FF01" << false;
        QTest::newRow("out of range 94") << 94 << "true" << "1" << "1" << "" << "0140" << false;
        QTest::newRow("negative type") << -1 << "true" << "1" << "1" << "" << "0140" << false;
        // Bodies that write line 0 replace what the clock routine wrote.
        QTest::newRow("35 fixed text over clock") << 35 << "true" << "1" << "300" << "" << "0200" << false;
        QTest::newRow("19 first choice over clock") << 19 << "true" << "1" << "300" << "0" << "0440" << false;
        // There is no clock source key in this row, yet the second byte is 41, so this body takes
        // a missing source as 1. The clock routine differs: without keys it gives 0200, as the
        // first row shows.
        QTest::newRow("23 own clock reading") << 23 << "true" << QString() << "300" << "" << "2C41" << false;
    }
    void clockRoutine()
    {
        QFETCH(int, type);
        QFETCH(QString, clockSelect);
        QFETCH(QString, source);
        QFETCH(QString, number);
        QFETCH(QString, items);
        QFETCH(QString, line0);
        QFETCH(bool, warning);
        Rig rig(type);
        rig.key(QStringLiteral("clock select"), clockSelect);
        rig.clock(source, number);
        rig.items(items);
        const MaskBuildResult r = rig.build();
        QVERIFY(r.saved);
        QVERIFY(r.shown);
        QCOMPARE(rig.line0(), line0);
        // The lines handed back for showing have to carry the same edit as the file, so that the
        // user sees what was saved.
        QCOMPARE(r.lines.value(0).mid(9, 4), line0);
        QCOMPARE(rig.prompter.count(QStringLiteral("box")), warning ? 1 : 0);
        if (warning) {
            const auto* box = rig.prompter.last();
            QCOMPARE(box->icon, korvan::Prompter::Warning);
            QCOMPARE(box->caption, QStringLiteral("WARNING! system clock change timer and lcd display rate"));
            QCOMPARE(box->text,
                QStringLiteral("Timer and lcd display rate are changed with system clock\n and the normal system clock "
                               "is 4M \n\n unless the external 32k clock and bit 6 of SCR register is selected\n"));
        }
        // The record carries the checksum of its new bytes; the other lines
        // stay as the file held them.
        QVERIFY(korvan::HexRecord::read(rig.fileLines().value(0), korvan::HexSum::Checked));
        // The end record has to survive as the last line, or a reader of the file would not know
        // where it stops.
        QCOMPARE(rig.fileLines().value(2), QStringLiteral(":00000001FF"));
    }

    // The builder puts its own backslash between folder and file name. A key that already ends in
    // one gives two in a row; the result keeps both, and the file has to be found all the same.
    void emulatorPathEndingInBackslash()
    {
        Rig rig(9);
        rig.key(QStringLiteral("emulatorpath"), kFolder + QLatin1Char('\\'));
        rig.items(QStringLiteral("0 0"));
        const MaskBuildResult r = rig.build();
        QCOMPARE(r.maskoptionpath, kFolder + QStringLiteral("\\\\chipmask.hex"));
        QVERIFY(r.saved);
        QVERIFY(r.shown);
        QCOMPARE(rig.line1(8), QStringLiteral("FEFFFFFF"));
    }

    void missingFileOrKey_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QString>("path");
        QTest::newRow("mask key") << "mask" << kFolder + QStringLiteral("\\");
        QTest::newRow("file") << "" << kFolder + QStringLiteral("\\chipmask.hex");
    }
    void missingFileOrKey()
    {
        QFETCH(QString, missing);
        QFETCH(QString, path);
        Rig rig(9);
        // A missing file and a missing key take the same exit. Without the key the name is empty,
        // so the path ends at the folder's backslash, and the mask file itself is still there.
        if (missing.isEmpty())
            QFile::remove(rig.maskFile());
        else
            rig.removeKey(missing);
        const MaskBuildResult r = rig.build();
        QCOMPARE(r.maskoptionpath, path);
        QVERIFY(!r.saved);
        QVERIFY(!r.shown);
        QCOMPARE(rig.prompter.records.size(), 1);
        QCOMPARE(rig.prompter.last()->caption, QStringLiteral("open file not found"));
        QCOMPARE(rig.prompter.last()->icon, korvan::Prompter::Warning);
        // The box shows the path as one local path.
        QCOMPARE(rig.prompter.last()->text,
            korvan::localPath(path) + QStringLiteral("\n file not found.\n please confirm.\n otherwise no mask option\n"));
        // Counts what the run left behind. After the file was removed the folder must stay empty,
        // since a build may not create a mask-option file; in the key case the untouched
        // chipmask.hex is the one file.
        QCOMPARE(QDir(rig.folder()).entryList(QDir::Files).size(), missing.isEmpty() ? 0 : 1);
    }

    // An existing file without content is told apart from a missing one. There is no record to
    // edit and nothing to warn about, so the run ends without a box, and the file must still be
    // empty afterwards.
    void emptyFileEndsTheRunQuietly()
    {
        Rig rig(9);
        QVERIFY(korvan::saveFileAtomic(rig.maskFile(), QByteArray()));
        const MaskBuildResult r = rig.build();
        QVERIFY(!r.saved);
        QVERIFY(!r.shown);
        QVERIFY(rig.prompter.records.isEmpty());
        QCOMPARE(readAll(rig.maskFile()), QByteArray());
    }

    // The target's path is resolved before anything is written: ".." and
    // symbolic links that leave the installation folder are refused with a
    // message and the file there stays as it was; a ".." that stays
    // inside is a path like any other.
    void targetOutsideTheInstallationFolderIsRefused_data()
    {
        QTest::addColumn<QString>("emulatorpath");
        QTest::addColumn<bool>("inside");
        // KORVAN ICE\.. is the folder that holds the installation, so the target is the victim
        // folder made below. The next row climbs two levels from KC to the same place and also
        // shows that the folder prefix is matched without regard to letter case.
        QTest::newRow("dot-dot out") << "c:\\Program Files\\KORVAN ICE\\..\\victim" << false;
        QTest::newRow("dot-dot out, lower case") << "C:\\program files\\korvan ice\\KC\\..\\..\\victim" << false;
        QTest::newRow("symbolic link out") << "c:\\Program Files\\KORVAN ICE\\KC\\LINK" << false;
        QTest::newRow("dot-dot inside") << "c:\\Program Files\\KORVAN ICE\\KC\\..\\KC\\CHIP" << true;
    }
    void targetOutsideTheInstallationFolderIsRefused()
    {
        QFETCH(QString, emulatorpath);
        QFETCH(bool, inside);
        Rig rig(3);
        const QString victim = rig.install.home() + QStringLiteral("/../victim");
        QVERIFY(QDir().mkpath(victim));
        // The link lies inside the installation folder and its path holds no dot-dot, so a check
        // on the text of the path alone would let it through. Only resolving the link shows where
        // the write would land.
        QVERIFY(QFile::link(victim, rig.install.path(QStringLiteral("KC/LINK"))));
        // A complete mask option file out there too: only its place refuses it.
        QVERIFY(korvan::saveFileAtomic(victim + QStringLiteral("/chipmask.hex"), ":02000000ABCD86\n:1000010011\n"));
        rig.key(QStringLiteral("emulatorpath"), emulatorpath);
        rig.key(QStringLiteral("clock select"), QStringLiteral("true"));
        rig.clock(QStringLiteral("1"), QStringLiteral("300"));
        const MaskBuildResult r = rig.build();
        QCOMPARE(readAll(victim + QStringLiteral("/chipmask.hex")), QByteArray(":02000000ABCD86\n:1000010011\n"));
        // The one row that stays inside is the control. KC\..\KC\CHIP resolves to the rig's own
        // folder and has to be written as usual, which shows that dot-dot as such is not what gets
        // refused.
        QCOMPARE(r.saved, inside);
        if (inside) {
            QCOMPARE(rig.line0(), QStringLiteral("2C41"));
            QVERIFY(rig.prompter.records.isEmpty());
            return;
        }
        QVERIFY(!r.shown);
        QCOMPARE(readAll(rig.maskFile()), kFixtureMask);
        QCOMPARE(rig.prompter.records.size(), 1);
        QCOMPARE(rig.prompter.last()->caption, QStringLiteral("mask option file"));
        QCOMPARE(rig.prompter.last()->text,
            korvan::localPath(r.maskoptionpath) + QStringLiteral("\n is outside the installation folder ")
                + rig.install.home() + QStringLiteral(".\n the file is left unchanged.\n please check the chip's emulatorpath.\n"));
    }

    // A file whose lines are not HEX records (a text file the keys name) is
    // not a mask option file: nothing is written over it.
    void fileOfOtherLinesIsLeftUnchanged()
    {
        Rig rig(3);
        // Three lines of text, so the file is not turned away merely for having too few lines. The
        // message counts lines from 1.
        const QByteArray notes("first line of my notes\nsecond line of my notes\nthird\n");
        rig.key(QStringLiteral("mask"), QStringLiteral("notes.txt"));
        QVERIFY(korvan::saveFileAtomic(rig.folder() + QStringLiteral("/notes.txt"), notes));
        rig.key(QStringLiteral("clock select"), QStringLiteral("true"));
        const MaskBuildResult r = rig.build();
        QVERIFY(!r.saved);
        QCOMPARE(readAll(rig.folder() + QStringLiteral("/notes.txt")), notes);
        QCOMPARE(rig.prompter.texts(),
            QStringList{korvan::localPath(r.maskoptionpath)
                + QStringLiteral("\n is not a mask option file: line 1 is not a HEX record.\n the file is left unchanged.\n")});
        // Records from line 3 on are checked too.
        rig.prompter.clear();
        QVERIFY(korvan::saveFileAtomic(rig.maskFile(), kFixtureMask + "end of file\r\n"));
        rig.key(QStringLiteral("mask"), QStringLiteral("chipmask.hex"));
        QVERIFY(!rig.build().saved);
        QVERIFY(rig.prompter.texts().value(0).contains(QStringLiteral("line 4 is not a HEX record")));
        QCOMPARE(readAll(rig.maskFile()), kFixtureMask + "end of file\r\n");
    }

    void malformedFileIsLeftUnchanged_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("one line") << 9 << QByteArray(":02000000ABCD86\r\n");
        QTest::newRow("short line 1") << 9 << QByteArray(":02000000ABCD86\r\n:1000\r\n:00000001FF\r\n");
        QTest::newRow("short line 0") << 3 << QByteArray(":0200\r\n:10000100112233445566778899AABBCCDDEEFF00F7\r\n");
        QTest::newRow("line 1 too short for chip 8's second edit")
            << 8 << QByteArray(":02000000ABCD86\r\n:1000010011223344\r\n:00000001FF\r\n");
    }
    void malformedFileIsLeftUnchanged()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, content);
        Rig rig(type);
        rig.key(QStringLiteral("clock select"), QStringLiteral("true"));
        rig.items(QStringLiteral("0 0 0"));
        QVERIFY(korvan::saveFileAtomic(rig.maskFile(), content));
        const MaskBuildResult r = rig.build();
        QVERIFY(!r.saved);
        QVERIFY(!r.shown);
        QCOMPARE(readAll(rig.maskFile()), content);
        QCOMPARE(rig.prompter.records.size(), 1);
        // The message has to open with the path of the file in local form, so the user can tell
        // which file was left alone.
        QVERIFY(rig.prompter.last()->text.startsWith(korvan::localPath(r.maskoptionpath) + QLatin1Char('\n')));
        QVERIFY(rig.prompter.last()->text.contains(QStringLiteral("left unchanged")));
    }

    void missingItemsAndChoicesDoNotFail_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("noOptionNode");
        QTest::addColumn<QString>("items");
        QTest::addColumn<QString>("line1");
        // Rules of absent items do nothing; an item without choices takes
        // its rule's none value.
        QTest::newRow("9 no option node") << 9 << true << "" << "FCFFFFFF";
        QTest::newRow("9 no items") << 9 << false << "" << "FCFFFFFF";
        // Bit 2 shows the difference between absent and unmarked. Without items byte 0 stays at
        // FC; two items without choices bring it to F8, because a rule whose item exists but has
        // no marked choice writes its none value.
        QTest::newRow("9 items without choices") << 9 << false << "x x" << "F8FFFFFF";
        QTest::newRow("23 three items") << 23 << false << "0 0 0" << "F6F407FF";
        QTest::newRow("41 no items") << 41 << false << "" << "0800000000000000";
        QTest::newRow("43 fewer choices than tested") << 43 << false << "1/2 -/2 x 0/1" << "08010307000008";
        QTest::newRow("1 no items") << 1 << false << "" << "24FFFFFFFFFFFFFF";
        QTest::newRow("2 no items") << 2 << false << "" << "30FFFFFF";
        QTest::newRow("50 two items") << 50 << false << "1 2" << "08010002";
        QTest::newRow("72 two choices each") << 72 << false << "0/2 0/2 0/2 0/2 0/2 0/2 1/2" << "F7F9FFF1";
        // The rule for item 3 tests ten choices, 0 to 9, and here choice 10 of eleven is marked.
        // The fourth byte comes out as 00, the none value, where the worked row of type 77 with
        // choice 9 gets 09.
        QTest::newRow("77 ten choices tested of eleven") << 77 << false << "1 0 0 10/11 1" << "080001000802";
        QTest::newRow("93 no items") << 93 << false << "" << "0800000000000000";
    }
    void missingItemsAndChoicesDoNotFail()
    {
        QFETCH(int, type);
        QFETCH(bool, noOptionNode);
        QFETCH(QString, items);
        QFETCH(QString, line1);
        Rig rig(type);
        rig.items(items);
        // The clock is set but clock select is still false. The expected empty prompter therefore
        // also covers the clock warning, which must not appear just because the keys exist.
        rig.clock(QStringLiteral("1"), QStringLiteral("300"));
        const MaskBuildResult r = noOptionNode ? rig.build(nullptr) : rig.build();
        QVERIFY(r.saved);
        QCOMPARE(rig.line1(line1.size()), line1);
        QVERIFY(rig.prompter.records.isEmpty());
    }

    void failedSaveIsReportedAndNothingShown()
    {
        Rig rig(9);
        // The disk takes no byte of the new file, while the file itself can
        // be read.
        const QString name = QStringLiteral("full.hex");
        QVERIFY(QFile::copy(fixture(QStringLiteral("chipmask.hex")), rig.folder() + QLatin1Char('/') + name));
        rig.key(QStringLiteral("mask"), name);
        rig.items(QStringLiteral("0 0"));
        MaskBuildResult r;
        {
            // The limit lives only in this block, so the checks after it and the clean-up of the
            // folder run on a normal disk. isSet is checked first, because without a limit in
            // force the save would succeed and the test would fail for the wrong reason.
            korvan::test::WriteLimit full{0};
            QVERIFY(full.isSet());
            r = rig.build();
        }
        QVERIFY(!r.saved);
        QVERIFY(!r.shown);
        // No lines come back from a failed save. A caller that showed them would present bytes
        // that are not in the file.
        QVERIFY(r.lines.isEmpty());
        QCOMPARE(rig.prompter.records.size(), 1);
        QCOMPARE(rig.prompter.last()->caption, QStringLiteral("file not saved"));
        QCOMPARE(readAll(rig.folder() + QLatin1Char('/') + name), kFixtureMask);
    }

    void valueThatIsNotANumberStopsTheRun_data()
    {
        QTest::addColumn<QString>("chiptype");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("clockSelect");
        QTest::newRow("chip type") << "x5" << "4" << "false";
        QTest::newRow("clock number in the clock routine") << "3" << "4M" << "true";
        // With clock select false the clock routine does not read the number, so it is the body of
        // type 6 that meets the empty text. The row above reaches the same message through the
        // routine, with type 3, which has no body.
        QTest::newRow("clock number in a body") << "6" << "" << "false";
    }
    void valueThatIsNotANumberStopsTheRun()
    {
        QFETCH(QString, chiptype);
        QFETCH(QString, number);
        QFETCH(QString, clockSelect);
        Rig rig(0);
        // The builder takes the type from the input, not from the confirmid key, which still says
        // 0 here. Replacing the field alone is enough to give it a type that is no number.
        rig.chiptype = chiptype;
        rig.key(QStringLiteral("clock select"), clockSelect);
        rig.clock(QStringLiteral("1"), number);
        const MaskBuildResult r = rig.build();
        QVERIFY(!r.saved);
        QVERIFY(!r.shown);
        QCOMPARE(readAll(rig.maskFile()), kFixtureMask);
        QCOMPARE(rig.prompter.records.size(), 1);
        QVERIFY(rig.prompter.last()->text.startsWith(QStringLiteral("'%1' is not a valid integer value").arg(
            chiptype.startsWith(QLatin1Char('x')) ? chiptype : number)));
    }

    void laterDuplicateKeyWins()
    {
        Rig rig(3);
        rig.key(QStringLiteral("clock select"), QStringLiteral("true"));
        rig.clock(QStringLiteral("1"), QStringLiteral("300"));
        rig.chip->addChild(QStringLiteral("clock number"))->addChild(QStringLiteral("5"));
        rig.chip->addChild(QStringLiteral("mask"))->addChild(QStringLiteral("other.hex"));
        QVERIFY(QFile::copy(fixture(QStringLiteral("chipmask.hex")), rig.folder() + QStringLiteral("/other.hex")));
        const MaskBuildResult r = rig.build();
        QVERIFY(r.saved);
        QCOMPARE(r.maskoptionpath, kFolder + QStringLiteral("\\other.hex"));
        QCOMPARE(r.lines.value(0).mid(9, 4), QStringLiteral("0540"));
        // The file named by the earlier mask key must stay untouched, which shows that the run
        // does not write to both names.
        QCOMPARE(readAll(rig.maskFile()), kFixtureMask);
    }
};

// First the table of body rows is checked for slips that no single run would show, then bodies are
// run and compared with bytes worked out by hand. The later tests look at what the builder's state
// carries from one run to the next.
class MaskBodyRowsTest : public QObject {
    Q_OBJECT
private slots:
    // Catches slips in the rows themselves.
    void rowsAreConsistent()
    {
        // Collects the types over all rows. A type listed in two rows would leave it to the order
        // of the table which body the chip gets.
        std::set<int> seen;
        for (const MaskBody& body : maskBodies()) {
            const int nBytes = int(body.start.size());
            for (int t : body.chipTypes)
                QVERIFY2(seen.insert(t).second, qPrintable(QStringLiteral("type %1 twice").arg(t)));
            // Each edit inserts exactly as many characters as it deletes, and
            // the bytes are lettered in the order they stand in the output,
            // line 1 first, unwritten bytes last.
            QList<int> order;
            for (int pass = 1; pass >= 0; --pass) {
                for (const OutEdit& e : body.out) {
                    int length = 0;
                    for (const OutPiece& p : e.pieces) {
                        // A piece with a byte number of 0 or more prints that byte as two hex
                        // digits; a negative number marks literal text, which counts with its own
                        // length.
                        length += p.byte >= 0 ? 2 : int(p.literal.size());
                        if (p.byte >= 0 && e.line == pass)
                            order << p.byte;
                        QVERIFY(p.byte < nBytes);
                    }
                    // An edit of another length would move the characters behind it, and the
                    // record's length field would no longer match its data.
                    QCOMPARE(length, e.count);
                }
            }
            // The gathered numbers must be exactly 0, 1, 2 and so on. A byte printed twice or left
            // out in between fails: with 0, 1, 3 the check stops at position 2. Bytes that are not
            // printed come after the printed ones and do not appear here.
            for (int i = 0; i < order.size(); ++i)
                QCOMPARE(order.at(i), i);
            for (const ItemRule& rule : body.rules) {
                QVERIFY(!rule.cases.empty());
                auto check = [&](const RuleCase& c) {
                    // A value may only set bits that its mask covers. Value 02 with mask 0C, for
                    // example, would touch a bit that belongs to another rule.
                    for (const ByteWrite& w : c.writes)
                        QVERIFY(w.byte < nBytes && (w.value & ~w.mask) == 0);
                    for (const FlagWrite& f : c.flags)
                        QVERIFY(f.entry < LcdOptionFlags::size(f.family) && f.value <= 1);
                };
                for (const RuleCase& c : rule.cases)
                    check(c);
                check(rule.none);
            }
            // A body that never reads the clock has no use for the two byte numbers, so they are
            // checked only when they will be used.
            if (body.clock.when != ClockRead::Never)
                QVERIFY(body.clock.numberByte < nBytes && body.clock.flagByte < nBytes);
        }
        for (const MaskBody& body : maskBodies()) {
            const int nBytes = int(body.start.size());
            for (const ItemRule& rule : body.rules) {
                for (const RuleCase& c : rule.cases) {
                    for (const BitCopy& k : c.copies)
                        QVERIFY(k.fromByte < nBytes && k.byte < nBytes && k.fromBit < 8 && k.bit < 8);
                }
            }
            // A lock bit that moves to another place needs a normal place as well, so a row with
            // otpMoved must also name an otp byte.
            if (body.otpMoved)
                QVERIFY(body.otpMoved->byte < nBytes && body.otp.byte >= 0);
            if (body.clockWrite)
                QVERIFY(body.clockWrite->numberByte < nBytes && body.clockWrite->flagByte < nBytes);
        }
        // Covers the whole range of types, so a row dropped from the table by accident is found
        // here. The three exceptions are the types that are rewritten as loaded.
        for (int t = 1; t <= 93; ++t) {
            const bool hasBody = t != 3 && t != 20 && t != 56;
            QVERIFY2((maskBodyFor(t) != nullptr) == hasBody, qPrintable(QString::number(t)));
        }
        QVERIFY(!maskBodyFor(0) && !maskBodyFor(-1) && !maskBodyFor(94));
        // Chip types told as one body share one row.
        for (const auto& [a, b] : {std::pair{28, 48}, std::pair{31, 55}, std::pair{34, 52}, std::pair{42, 49},
                 std::pair{42, 53}, std::pair{42, 54}, std::pair{47, 60}, std::pair{58, 69}, std::pair{66, 78},
                 std::pair{72, 74}, std::pair{84, 91}, std::pair{87, 93}})
            QCOMPARE(maskBodyFor(a), maskBodyFor(b));
        // Rows stay in ascending order of their lowest chip type.
        int previous = -1;
        for (const MaskBody& body : maskBodies()) {
            const int lowest = *std::min_element(body.chipTypes.begin(), body.chipTypes.end());
            // Strictly greater also rules out two rows with the same lowest type. The types within
            // one row may stand in any order, as only the smallest is compared.
            QVERIFY(lowest > previous);
            previous = lowest;
        }
    }

    // One run per body block, the expected bytes worked out by hand from the
    // block (line 1 from character 10, line 0 characters 10 to 13; "ABCD" is
    // what the file holds there) and the LCD flags the run leaves.
    void workedBodies_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("items");
        QTest::addColumn<int>("otp");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("line1");
        QTest::addColumn<QString>("line0");
        QTest::addColumn<QString>("flags");
        const QString none;
        QTest::newRow("1 first") << 1 << "0" << 1 << none << none << "26FFFFFFFFFFFFFF" << "0040" << "";
        QTest::newRow("1 other") << 1 << "1" << 0 << none << none << "24FFFFFFFFFFFFFF" << "0440" << "";
        QTest::newRow("2 second, lock") << 2 << "1" << 1 << "1" << "300" << "33FFFFFF" << "0040" << "";
        // This row reads the clock keys: 300 with source 0 gives 2C01. The rows around it, second
        // and first choice, also have 300 set but expect the fixed texts 0040 and 0440.
        QTest::newRow("11 third") << 11 << "2" << 0 << "0" << "300" << "20FFFFFF" << "2C01" << "";
        QTest::newRow("12 first") << 12 << "0" << 0 << "1" << "300" << "30FFFFFF" << "0440" << "";
        QTest::newRow("4") << 4 << "0 1 0 1 2 0 - 1 0 1" << 1 << none << none << "FFFFFFFFFFFF2B56" << "ABCD"
                           << "4:110";
        QTest::newRow("5") << 5 << "1 0 - 0 1 0 1 0 1 0 1 0 1 0 1" << 0 << none << none << "00005525" << "ABCD"
                           << "5:0";
        QTest::newRow("6") << 6 << "1 1 0 2 0" << 1 << "1" << "5" << "0F0000000400" << "0540" << "";
        QTest::newRow("7") << 7 << "0 1 0 1 0 0 1 1 1 1 0 1 0 0 0 0 1 1 1 1 1 0 1 0 0" << 1 << none << none
                           << "0735FCFFFFF40FFA" << "ABCD" << "7:000011111010";
        // Not all nine bytes are written. 66, 88 and 99 are the fixture's own sixth, eighth and
        // ninth bytes, so the row also proves that the gap between the two edits, and what follows
        // them, is kept. 260 is 104 hex, hence 0401.
        QTest::newRow("8") << 8 << "0 1 0 0 1 - 0 1 0 1 0 0 1 2 - 1 0" << 0 << "0" << "260"
                           << "FAF6FAF6FE66FE8899" << "0401" << "8:0110010100111";
        QTest::newRow("9 one item, lock") << 9 << "0" << 1 << none << none << "FFFFFFFF" << "ABCD" << "";
        // The lock is on here and off in the row of type 13 below, and both expect the same bytes:
        // these bodies have no lock bit.
        QTest::newRow("10 lock ignored") << 10 << "1" << 1 << none << none << "D8000000" << "ABCD" << "";
        QTest::newRow("13 as 10") << 13 << "1" << 0 << none << none << "D8000000" << "ABCD" << "";
        QTest::newRow("14") << 14 << "1 0 1 0 0 1 1 0 0" << 1 << none << none << "00000000000000CD" << "ABCD"
                            << "14:0101100";
        QTest::newRow("15") << 15 << "0 0 1 0" << 0 << "1" << "0" << "0C20020000" << "0040" << "";
        QTest::newRow("16") << 16 << "0 1 1 - 2" << 1 << none << none << "FFF9F9FF" << "ABCD" << "16:1011111100";
        QTest::newRow("17") << 17 << "1 0" << 1 << none << none << "FDFBFFFF" << "ABCD" << "";
        QTest::newRow("18") << 18 << "0 0 1 0 1 0 1 1 -" << 1 << none << none << "FAF5FFF1FDFFFFFF" << "ABCD"
                            << "18:101011";
        QTest::newRow("19 second") << 19 << "1 0 1 0 1 0 1 0 1" << 0 << "1" << "300" << "0006AA00" << "0440" << "";
        QTest::newRow("38 third") << 38 << "2" << 1 << "1" << "8" << "0106FE00" << "0840" << "";
        QTest::newRow("21") << 21 << "1 0 0 1 0 1 0 0 0 1 0 0 0 0 1 0 2 1 0" << 1 << "1" << "511"
                            << "0B0D060D0E000800" << "FF41" << "21:101101011011";
        QTest::newRow("22") << 22 << "1 1 0" << 0 << "0" << "3" << "FEFCFFFFFA" << "0300" << "";
        QTest::newRow("23") << 23 << "0 1 0 1 0 1 0 1 1 0" << 1 << "0" << "300" << "F7F655FF" << "2C01" << "";
        QTest::newRow("24 second") << 24 << "1 0 0 0 0 0 0 0 1 0" << 1 << "1" << "2" << "0106FF" << "0240" << "";
        QTest::newRow("24 none") << 24 << "2" << 0 << none << none << "000C00" << "0440" << "";
        QTest::newRow("25") << 25 << "0 0 1 0 1 1 0 1 0 1 0 1 0 1 0 3 2 0 1 1 3" << 1 << "1" << "2"
                            << "15F5FBF7F3F6F5FD" << "0240" << "25:110000111";
        QTest::newRow("26") << 26 << "0 1 2 1 1 0 1 0 0 1 2 0 1 4 5 6 0" << 0 << "0" << "400"
                            << "0C09090B040E0A04" << "9001" << "26:001011111";
        QTest::newRow("27") << 27 << "1 1 - 1" << 1 << "1" << "4" << "0900000006" << "0440" << "";
        QTest::newRow("28") << 28 << "1 0 2 0 7 0 1" << 0 << none << none << "FCFEFEFCFD" << "ABCD"
                            << "16:0110000000";
        QTest::newRow("29") << 29 << "0 1 1" << 1 << none << none << "0902" << "ABCD" << "";
        QTest::newRow("30") << 30 << "1 0 1 0 1 0" << 0 << none << none << "0A00040000" << "ABCD" << "";
        QTest::newRow("31") << 31 << "0 0 1 0 1 0 1 0 1 2" << 1 << "1" << "0" << "0107AAF4F9" << "ABCD" << "";
        QTest::newRow("32 none of item 9") << 32 << "1 x x x x x x x x 3" << 0 << none << none << "000600FCFB"
                                           << "ABCD" << "";
        QTest::newRow("33") << 33 << "2 1 1" << 1 << none << none << "090600" << "ABCD" << "";
        QTest::newRow("44 as 33") << 44 << "2 1 1" << 1 << none << none << "090600" << "ABCD" << "";
        QTest::newRow("34 clock read") << 34 << "0 1 1 0 1 - 0 6 1 0 1" << 0 << "1" << "300" << "080D050009000E00"
                                       << "2C41" << "";
        // Item 8 decides about the clock. Its second choice, in the row above, reads the keys and
        // gives 2C41; its first choice writes the fixed 0200 although the keys hold 300.
        QTest::newRow("34 clock not read") << 34 << "- - - - - - - - 0" << 1 << "1" << "300" << "090F000000000700"
                                           << "0200" << "";
        QTest::newRow("35") << 35 << "1 2 3 0 0 0 0 0 0 0 2" << 1 << "1" << "300" << "09020203000008" << "0200" << "";
        QTest::newRow("36") << 36 << "0 0 1" << 0 << none << none << "0806" << "ABCD" << "";
        QTest::newRow("39 as 36") << 39 << "0 0 1" << 0 << none << none << "0806" << "ABCD" << "";
        // This body writes the first byte only. 22, 33 and 44 are what the fixture held, and they
        // are listed to show that the edit ends after two characters.
        QTest::newRow("37 two characters only") << 37 << "0 0" << 1 << none << none << "09223344" << "ABCD" << "";
        QTest::newRow("41") << 41 << "0 1 0 1 1 0 1 0 2 1 0 2 1 5 0" << 1 << "0" << "256" << "09060A050A080500"
                            << "0001" << "";
        QTest::newRow("41 item 13 unmarked") << 41 << "x x x x x x x x 0 x x x x - x" << 0 << "1" << "300"
                                             << "080F000000000000" << "0200" << "";
        QTest::newRow("43") << 43 << "6 - 7 1" << 0 << "1" << "300" << "08060307000000" << "0200" << "";
        QTest::newRow("45") << 45 << "0 1" << 0 << none << none << "FEFAFFFF" << "ABCD" << "";
        QTest::newRow("46") << 46 << "1 0 1 2 0 0 1 0 0 1 0 1 3 12 0 0 1" << 0 << "1" << "10" << "0E020507090C0C04"
                            << "0A40" << "";
        QTest::newRow("47 clock read") << 47 << "0 1 2 1 0 1 0 1 1 0 1 0 2 10 5 0 1 0" << 1 << "1" << "300"
                                       << "0D06050B050F0A08" << "2C41" << "";
        QTest::newRow("60 clock not read") << 60 << "0 - - - x x x x 0" << 0 << "1" << "300" << "080F000000080000"
                                           << "0200" << "";
        QTest::newRow("47 none of item 14's seven") << 47 << "x x x x x x x x x x x x x - 7" << 0 << none << none
                                                   << "080F030F00000000" << "0200" << "";
        QTest::newRow("48 as 28") << 48 << "0 1 2 0 2 1 0" << 0 << none << none << "FEFAF9FCFE" << "ABCD"
                                  << "16:0111111100";
        QTest::newRow("50") << 50 << "1 2 0 0" << 0 << "0" << "5" << "08050202" << "0500" << "";
        QTest::newRow("51") << 51 << "0 1 0 1 2 1 1 3 2 1 0" << 1 << "1" << "8" << "0906020005000B00" << "0840" << "";
        // Same items as the row of type 51 above. Bit 3 moves from the seventh byte to the third:
        // 02 and 0B there become 0A and 03 here. The two rows keep the bodies from being merged by
        // mistake.
        QTest::newRow("52 items 6 and 10 exchanged") << 52 << "0 1 0 1 2 1 1 3 2 1 0" << 1 << "1" << "8"
                                                     << "09060A0005000300" << "0840" << "";
        QTest::newRow("55 as 31") << 55 << "0 1 0 1 0 1 0 1 0 1" << 0 << "1" << "4" << "000755F0F8" << "ABCD" << "";
        QTest::newRow("57") << 57 << "0 0 1 1 0 2 0 5 1 0 1 0" << 0 << "0" << "256" << "0808050003080D00" << "0001"
                            << "";
        QTest::newRow("58") << 58 << "0 - 2 1 0" << 1 << none << none << "0D0201" << "ABCD" << "58:0";
        QTest::newRow("69 as 58") << 69 << "1 1 - 0 1" << 0 << none << none << "080702" << "ABCD" << "58:1";
        QTest::newRow("59") << 59 << "0 3 6 1" << 1 << "1" << "300" << "09050306000000" << "0200" << "";
        QTest::newRow("61 none marked") << 61 << "- - - - - - - - - -" << 0 << none << none << "FCF3FAFAFCFFA1CA"
                                        << "ABCD" << "4:111";
        QTest::newRow("61 first marked, lock") << 61 << "0 0 0 0 0 0 0 0 0 0" << 1 << none << none
                                               << "FFFFF0F0F3FF0F30" << "ABCD" << "4:000";
        QTest::newRow("61 mixed") << 61 << "1 0 1 2 1 - 0 1 1 0" << 0 << none << none << "FCF7F9F4FAFF95A4" << "ABCD"
                                  << "4:001";
        QTest::newRow("62") << 62 << "2 0 0 1 1 - 0 13 0 0" << 0 << "1" << "300" << "0A0D020D0B" << "0200" << "";
        // Same items as type 62, but bit 1 sits in the fourth byte instead of the fifth: 0D 0B
        // turns into 0F 09.
        QTest::newRow("63") << 63 << "2 0 0 1 1 - 0 13 0 0" << 0 << "1" << "300" << "0A0D020F09" << "0200" << "";
        QTest::newRow("64 third of item 3") << 64 << "0 0 0 2 0" << 0 << "1" << "300" << "08040309" << "0200"
                                            << "64:11111100";
        QTest::newRow("64 eighth of item 3, clock read") << 64 << "1 1 1 7 1" << 1 << "1" << "300" << "0901000E"
                                                         << "2C41" << "64:10000000";
        QTest::newRow("64 none of item 3") << 64 << "2 1 1 - 1" << 0 << "0" << "3" << "0802000F" << "0300"
                                           << "64:00000000";
        QTest::newRow("65") << 65 << "1 0 1 11 0" << 0 << "1" << "300" << "0800010B0801" << "0200" << "";
        QTest::newRow("66 clock read") << 66 << "0 2 1 0 1 0" << 1 << "0" << "300" << "0901020A" << "2C01" << "";
        QTest::newRow("78 clock written") << 78 << "1 0 0 0 0 0" << 0 << "0" << "300" << "0800000F" << "0240" << "";
        QTest::newRow("67 items 4 and 6") << 67 << "0 1 0 3 2 x 5" << 0 << "0" << "7" << "BA07" << "0700" << "";
        QTest::newRow("67 five items") << 67 << "0 1 0 3 2" << 0 << "0" << "7" << "5A07" << "0700" << "";
        QTest::newRow("68") << 68 << "1 0 1 0 0 1 6" << 1 << "1" << "2" << "DD08" << "0240" << "";
        QTest::newRow("70") << 70 << "1 0 1 0 0 2 0 4 2 0 0 1" << 0 << "1" << "511" << "08080E000A000C00" << "FF41"
                            << "";
        QTest::newRow("71 third of item 3") << 71 << "1 0 0 2" << 1 << "1" << "2" << "E8FFF7FC" << "0240" << "";
        QTest::newRow("71 third of item 3, clock not read") << 71 << "0 0 0 2" << 1 << "1" << "2" << "EAFFF7FC"
                                                            << "0040" << "";
        QTest::newRow("71 first of item 3") << 71 << "0 1 0 0" << 0 << "0" << "5" << "EFFFFFFE" << "0040" << "";
        QTest::newRow("71 none of item 3") << 71 << "1 1 1 -" << 1 << "0" << "5" << "EEFFF7FC" << "0500" << "";
        QTest::newRow("72") << 72 << "0 0 0 0 0 0 10" << 0 << "1" << "300" << "F7F9FFFA" << "0100" << "";
        // For this type the lock clears bit 0, F7 to F6, while for types such as 84 it sets the
        // bit, 08 to 09. A shared rule for the lock bit would break one of them.
        QTest::newRow("72 lock") << 72 << "0 0 0 0 0 0 10" << 1 << none << none << "F6F9FFFA" << "0100" << "";
        QTest::newRow("72 none of item 6") << 72 << "0 0 0 0 0 0 -" << 0 << none << none << "F7F9FFFF" << "0100"
                                           << "";
        QTest::newRow("74 as 72") << 74 << "1 1 2 1 1 1 15" << 1 << none << none << "F4FCF8FF" << "0100" << "";
        // The first choice of item 6 stands for the divider 250, which is FA hex, and the body
        // writes source 0. Neither the 300 nor the source 1 of the keys reaches the file. The
        // third choice below stands for divider 1.
        QTest::newRow("73 first of item 6") << 73 << "0 0 0 0 0 0 0 0" << 0 << "1" << "300" << "1729" << "FA00" << "";
        QTest::newRow("73 third of item 6, lock") << 73 << "1 1 1 1 1 1 2 3" << 1 << "1" << "300" << "50C2" << "0100"
                                                  << "";
        QTest::newRow("75") << 75 << "0 1 0 3 2 0 1 0" << 1 << "1" << "300" << "09050B0008020000" << "0200" << "";
        QTest::newRow("75 four-choice rules unmarked") << 75 << "0 1 0 - -" << 0 << none << none << "0805000000000000"
                                                      << "0200" << "";
        QTest::newRow("76") << 76 << "0 1 0 1 1 3 0 0 1 1 0 1 0 2" << 0 << none << none << "0A020D03010A0000"
                            << "0200" << "";
        QTest::newRow("77") << 77 << "1 0 0 9 1" << 1 << none << none << "090001090802" << "0200" << "";
        QTest::newRow("79") << 79 << "0 1 0 1 0 1 0 1" << 0 << none << none << "F7FAFAFF" << "0100" << "";
        QTest::newRow("80") << 80 << "2 1 7 0" << 0 << none << none << "080002070001" << "0200" << "";
        QTest::newRow("81") << 81 << "2 1 0 1" << 1 << none << none << "0900060200000000" << "0200" << "";
        QTest::newRow("82") << 82 << "0 0 13 1" << 0 << none << none << "0800000D00020000" << "0200" << "";
        QTest::newRow("89 as 82, I = 01") << 89 << "0 0 13 1" << 0 << none << none << "0800000D00020000" << "0100"
                                          << "";
        // The rule tests fourteen choices, 0 to 13. Marking choice 14 gives 00 in the fourth byte,
        // as if nothing were marked, where choice 13 in the row of type 82 above gives 0D.
        QTest::newRow("82 fifteenth choice untested") << 82 << "0 0 14 1" << 0 << none << none << "0800000000020000"
                                                      << "0200" << "";
        QTest::newRow("83") << 83 << "1 0 1 2 3 0" << 0 << none << none << "08020E0000010000" << "0200" << "";
        QTest::newRow("84 lock") << 84 << "0 0 0" << 1 << "1" << "300" << "0900000000000000" << "0100" << "";
        QTest::newRow("92") << 92 << "" << 0 << none << none << "0800000000000000" << "0000" << "";
    }
    void workedBodies()
    {
        QFETCH(int, type);
        QFETCH(QString, items);
        QFETCH(int, otp);
        QFETCH(QString, source);
        QFETCH(QString, number);
        QFETCH(QString, line1);
        QFETCH(QString, line0);
        QFETCH(QString, flags);
        Rig rig(type);
        rig.items(items);
        rig.otp = std::uint8_t(otp);
        rig.clock(source, number);
        const MaskBuildResult r = rig.build();
        QVERIFY(r.saved);
        QVERIFY(r.shown);
        // Only as many characters are compared as the row gives. A short expected text says
        // nothing about the bytes after it.
        QCOMPARE(rig.line1(line1.size()), line1);
        QCOMPARE(rig.line0(), line0);
        QCOMPARE(r.lines, rig.fileLines());
        if (!flags.isEmpty())
            QCOMPARE(flagText(rig.state.lcd, flags), flags);
        QVERIFY(rig.prompter.records.isEmpty());
        QVERIFY(r.warningLines.isEmpty());
        // Nothing but the data characters and the checksum that follows
        // them changes: every record is whole.
        const QStringList before = korvan::splitLines(kFixtureMask);
        const QStringList after = rig.fileLines();
        QCOMPARE(after.size(), before.size());
        QCOMPARE(after.value(1).size(), before.value(1).size());
        // The first nine characters are the record's length, address and type, which no edit may
        // reach. Together with the equal line length this pins the edits to the data and the
        // checksum.
        QCOMPARE(after.value(1).left(9), before.value(1).left(9));
        for (const QString& line : after)
            QVERIFY2(korvan::HexRecord::read(line, korvan::HexSum::Checked), qPrintable(line));
        QCOMPARE(after.value(2), before.value(2));
        // A second reader, separate from the HexRecord code that the check above uses, looks at
        // the file too. An error shared by the builder and its own reader would otherwise go
        // unseen. The text is empty when it has no objection.
        const QString outside = korvan::test::outsideReaderDisagrees(rig.maskFile());
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
    }

    // Two marked choices of one item build what the rule's winner alone
    // builds, and not what the other alone builds: a one-bit rule and a
    // multi-choice rule take the first marked choice, the sixteen-choice rule
    // (chip type 41's item 13) the last.
    void twoMarkedChoicesOfOneItem_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("both");
        QTest::addColumn<QString>("winner");
        QTest::addColumn<QString>("loser");
        QTest::newRow("one-bit rule, item 0") << 0 << "0,1" << "0" << "1";
        QTest::newRow("multi-choice rule, item 8") << 8 << "1,2" << "1" << "2";
        QTest::newRow("multi-choice rule, item 11, the none value") << 11 << "2,5" << "2" << "5";
        QTest::newRow("sixteen-choice rule, item 13") << 13 << "3,9" << "9" << "3";
    }
    void twoMarkedChoicesOfOneItem()
    {
        QFETCH(int, item);
        QFETCH(QString, both);
        QFETCH(QString, winner);
        QFETCH(QString, loser);
        // Each variant gets a rig of its own, so no state or file from one build can reach the
        // next. Apart from the one replaced token the three builds have the same input.
        const auto built = [item](const QString& marks) {
            QStringList items = QStringLiteral("0 1 0 1 1 0 1 0 2 1 0 2 1 5 0").split(QLatin1Char(' '));
            items[item] = marks;
            Rig rig(41);
            rig.items(items.join(QLatin1Char(' ')));
            rig.clock(QStringLiteral("0"), QStringLiteral("256"));
            const MaskBuildResult r = rig.build();
            KORVAN_EXPECT(r.saved);
            return rig.fileLines();
        };
        const QStringList fromBoth = built(both);
        QCOMPARE(fromBoth, built(winner));
        // Without this check the test would also pass if both choices happened to give the same
        // bytes, and it would then say nothing about which one wins.
        QVERIFY(fromBoth != built(loser));
    }

    void chip25KeepsTheUntouchedBitsOfItsFirstByte_data()
    {
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("written");
        // Going from F3 to F6 clears bit 0 and sets bit 2; all other bits are those the file held.
        // The lower-case row shows that the digits are read in either case and written in upper
        // case.
        QTest::newRow("F3") << "F3" << "F6";
        QTest::newRow("lower case") << "f3" << "F6";
        // A letter that is not hex: no record can be written from it, and
        // the file is left as it is.
        QTest::newRow("not hex") << "G3" << "";
    }
    void chip25KeepsTheUntouchedBitsOfItsFirstByte()
    {
        QFETCH(QString, held);
        QFETCH(QString, written);
        Rig rig(25);
        QByteArray content = kFixtureMask;
        // Only the data byte is changed. The record keeps its old checksum F7, which no longer
        // fits F3, so these rows also need the builder to accept a file whose checksum is out of
        // date and to write a fresh one.
        content.replace(":1000010011", ":10000100" + held.toLatin1());
        QVERIFY(korvan::saveFileAtomic(rig.maskFile(), content));
        rig.items(QStringLiteral("0"));
        if (written.isEmpty()) {
            QVERIFY(!rig.build().saved);
            QVERIFY(rig.prompter.texts().value(0).contains(QStringLiteral("line 2 is not a HEX record")));
            QCOMPARE(readAll(rig.maskFile()), content);
            return;
        }
        QVERIFY(rig.build().saved);
        QCOMPARE(rig.line1(2), written);
    }

    void lcdFlagsFollowOnlyTheItemsTheChipHas()
    {
        Rig rig(16);
        QCOMPARE(flagText(rig.state.lcd, QStringLiteral("16:0000000000")), QStringLiteral("16:0000000000"));
        rig.items(QStringLiteral("0 0 2 0 0"));
        (void)rig.build(); // what the build leaves in the state is checked
        QCOMPARE(flagText(rig.state.lcd, QStringLiteral("16:0000000000")), QStringLiteral("16:0111111111"));
        // Item 4 missing: its entries keep what the last run left.
        rig.items(QStringLiteral("0 0 -"));
        (void)rig.build(); // what the build leaves in the state is checked
        QCOMPARE(flagText(rig.state.lcd, QStringLiteral("16:0000000000")), QStringLiteral("16:1111111111"));
        // Item 4 is present now but unmarked, so its none value applies and entries 2 to 9 go to
        // 0. In the run before, the item was missing altogether and the same entries kept their 1.
        rig.items(QStringLiteral("0 0 - 0 -"));
        (void)rig.build(); // what the build leaves in the state is checked
        QCOMPARE(flagText(rig.state.lcd, QStringLiteral("16:0000000000")), QStringLiteral("16:1100000000"));
        // Other families keep their start values.
        QCOMPARE(flagText(rig.state.lcd, QStringLiteral("4:000")), QStringLiteral("4:111"));
        QCOMPARE(flagText(rig.state.lcd, QStringLiteral("8:0000000000000")), QStringLiteral("8:1000000000000"));
        QCOMPARE(rig.state.lcd.lcdflag58, std::uint8_t(1));
    }

    // The LCD graph's option facts come with the build of the chip: type 61
    // as type 4, type 48 as types 16 and 28; other types keep theirs.
    void lcdFactsFollowTheBuild()
    {
        // Stands for a family whose item has no known choice yet. The presets checked below hold
        // this value until a build of a matching chip type replaces it.
        const std::optional<int> notZero = emudesk::LcdOptionFacts::kNoChoice;
        Rig rig(61);
        // The main window's presets.
        QCOMPARE(rig.state.lcdfacts.choice(4, 1), notZero);
        QCOMPARE(rig.state.lcdfacts.choice(5, 1), notZero);
        QCOMPARE(rig.state.lcdfacts.choice(7, 12), notZero);
        emudesk::LcdRamImage ram;
        emudesk::LcdOnBits bits;
        // One RAM value is decoded twice, before and after a build, with nothing else changed.
        // With no choice known it lights pair 3, 1; once the first choice is recorded it has to
        // light pair 2, 1 instead.
        ram.set(20, 0x0C);
        QVERIFY(emudesk::decodeLcdRam(61, ram, rig.state.lcdfacts, bits, emudesk::LcdDecoderTable::Programmer));
        QVERIFY(bits.pair(3, 1));
        rig.items(QStringLiteral("1/2 0/2"));
        QVERIFY(rig.build().saved);
        // Type 61 records its item 1 under family 4. The 0 is the number of the marked choice,
        // counted from 0, and not a flag.
        QCOMPARE(rig.state.lcdfacts.choice(4, 1), std::optional<int>(0));
        // Clears what the first decoding lit. Otherwise pair 3, 1 could still be on from before
        // and the next check would fail whatever the decoder did.
        bits.clear();
        QVERIFY(emudesk::decodeLcdRam(61, ram, rig.state.lcdfacts, bits, emudesk::LcdDecoderTable::Programmer));
        QVERIFY(!bits.pair(3, 1));
        QVERIFY(bits.pair(2, 1));
        QCOMPARE(rig.state.lcdfacts.choice(5, 1), notZero);

        Rig rig48(48);
        // Item 4 has nine choices with the second marked. One build of type 48 has to record that
        // 1 under family 16 and also under family 28.
        rig48.items(QStringLiteral("0/2 0/2 0/4 0/4 1/9"));
        QVERIFY(rig48.build().saved);
        QCOMPARE(rig48.state.lcdfacts.choice(16, 4), std::optional<int>(1));
        QCOMPARE(rig48.state.lcdfacts.choice(28, 4), std::optional<int>(1));
    }

    // Bodies that write line 0 without reading the clock keys write the
    // same four characters whatever the clock routine put there.
    void lineZeroFixedText_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("line0");
        for (int t : {72, 74, 79, 84, 85, 86, 88, 89, 90, 91})
            QTest::newRow(qPrintable(QString::number(t))) << t << "0100";
        for (int t : {35, 43, 59, 62, 63, 65, 75, 76, 77, 80, 81, 82, 83})
            QTest::newRow(qPrintable(QString::number(t))) << t << "0200";
        for (int t : {87, 92, 93})
            QTest::newRow(qPrintable(QString::number(t))) << t << "0000";
    }
    void lineZeroFixedText()
    {
        QFETCH(int, type);
        QFETCH(QString, line0);
        Rig rig(type);
        rig.key(QStringLiteral("clock select"), QStringLiteral("true"));
        rig.clock(QStringLiteral("1"), QStringLiteral("300"));
        rig.items(QStringLiteral("1 1 1 1 1 1 1 1 1 1 1 1 1 1"));
        QVERIFY(rig.build().saved);
        QCOMPARE(rig.line0(), line0);
        QVERIFY(rig.prompter.records.isEmpty());
    }

    void lcdflag58FollowsItem3OfTheLastRun()
    {
        Rig rig(69);
        QCOMPARE(rig.state.lcd.lcdflag58, std::uint8_t(1));
        rig.items(QStringLiteral("0 0 0 1 0"));
        (void)rig.build(); // what the build leaves in the state is checked
        QCOMPARE(rig.state.lcd.lcdflag58, std::uint8_t(0));
        // A chip without item 3, and a chip of another type, leave it.
        rig.items(QStringLiteral("0 0 0"));
        (void)rig.build(); // what the build leaves in the state is checked
        QCOMPARE(rig.state.lcd.lcdflag58, std::uint8_t(0));
        Rig other(61);
        // The state moves on to a chip of type 61, as when the user changes chips. That body sets
        // the flags of family 4 and must not touch lcdflag58, which stays 0 from the type 69 run.
        other.state = rig.state;
        other.items(QStringLiteral("0 0 0 0 0 0 0 0 0 0"));
        (void)other.build(); // what the build leaves in the state is checked
        QCOMPARE(other.state.lcd.lcdflag58, std::uint8_t(0));
        Rig kb(58);
        kb.state = other.state;
        kb.items(QStringLiteral("0 0 0 0 0"));
        (void)kb.build(); // what the build leaves in the state is checked
        QCOMPARE(kb.state.lcd.lcdflag58, std::uint8_t(1));
        // The zeros of family 4 were left by the type 61 run two steps back. The type 58 build has
        // changed its own flag to 1 and nothing in this family.
        QCOMPARE(flagText(kb.state.lcd, QStringLiteral("4:000")), QStringLiteral("4:000"));
    }
};

class MaskClockKeysTest : public QObject {
    Q_OBJECT
private:
    // A rig whose selection tree is saved to the installation folder by the
    // builder's save request, as the shell does.
    struct KeyRig : Rig {
        int saves = 0;
        bool failSave = false;
        explicit KeyRig(int type)
            : Rig(type)
        {
            // The callback keeps a pointer to this rig, so a KeyRig must not be copied or moved
            // after it is built. The count goes up before failSave is looked at, which lets a test
            // see that a failing save was tried.
            saveTree = [this] {
                ++saves;
                if (failSave)
                    return false;
                return korvan::test::saveStateTree(selection, selectionFile());
            };
        }
        QString selectionFile() const { return install.path(QStringLiteral("icselect.dat")); }
        QString savedKey(const QString& name) const
        {
            // Loads the tree from disk into a fresh object, so a key that was changed only in
            // memory does not pass as saved. The two marker texts tell a file that could not be
            // loaded from a key that is not in it.
            korvan::Tree saved;
            if (!saved.load(selectionFile()))
                return QStringLiteral("<not saved>");
            const TreeNode* c = saved.first()->child(0)->child(0);
            return korvan::keyValue(c, name, QStringLiteral("<missing>"));
        }
        QString memoryKey(const QString& name) const
        {
            return korvan::keyValue(chip, name, QStringLiteral("<missing>"));
        }
    };

    static QString widgetText(const std::optional<ClockWidgetsChange>& w)
    {
        // Turns the request into one short text so a failed comparison shows all of it.
        // "1/2/0.91M/off" is source row 1, number row 2, the result text and disabled widgets; "?"
        // means that enabling is left open, and "-" that nothing was asked for.
        if (!w)
            return QStringLiteral("-");
        return QStringLiteral("%1/%2/%3/%4")
            .arg(w->sourceRow)
            .arg(w->numberRow)
            .arg(w->resultText, !w->enabled ? QStringLiteral("?") : *w->enabled ? QStringLiteral("on")
                                                                                : QStringLiteral("off"));
    }

private slots:
    // Chip types 66 and 78: item 0's first choice lets the clock keys count;
    // otherwise the body writes source 1, divider 2 into them and into line
    // 0, saves the selection tree and asks for the clock widgets to show that
    // clock, disabled.
    void clockChosenByItem0_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("items");
        QTest::addColumn<bool>("withKeys");
        QTest::addColumn<QString>("line1");
        QTest::addColumn<QString>("line0");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("saves");
        QTest::addColumn<QString>("widgets");
        QTest::newRow("66 written") << 66 << "1 0 0 0 0 0" << true << "0800000F" << "0240" << "1" << "2" << 1
                                    << "1/2/0.91M/off";
        QTest::newRow("66 read") << 66 << "0 0 0 0 0 0" << true << "0801000F" << "2C01" << "0" << "300" << 0
                                 << "-1/-1//on";
        QTest::newRow("78 no items") << 78 << "" << true << "08000000" << "0240" << "1" << "2" << 1
                                     << "1/2/0.91M/off";
        QTest::newRow("78 item 0 without choices") << 78 << "x" << true << "08000000" << "0240" << "1" << "2" << 1
                                                   << "1/2/0.91M/off";
        QTest::newRow("66 written, no clock keys") << 66 << "1" << false << "08000000" << "0200" << "<missing>"
                                                   << "<missing>" << 1 << "1/2/0.91M/off";
    }
    void clockChosenByItem0()
    {
        QFETCH(int, type);
        QFETCH(QString, items);
        QFETCH(bool, withKeys);
        QFETCH(QString, line1);
        QFETCH(QString, line0);
        QFETCH(QString, source);
        QFETCH(QString, number);
        QFETCH(int, saves);
        QFETCH(QString, widgets);
        KeyRig rig(type);
        if (withKeys)
            rig.clock(QStringLiteral("0"), QStringLiteral("300"));
        rig.items(items);
        const MaskBuildResult r = rig.build();
        QVERIFY(r.saved);
        QVERIFY(r.shown);
        QCOMPARE(rig.line1(8), line1);
        QCOMPARE(rig.line0(), line0);
        QCOMPARE(rig.memoryKey(QStringLiteral("clock source")), source);
        QCOMPARE(rig.memoryKey(QStringLiteral("clock number")), number);
        QCOMPARE(rig.saves, saves);
        QCOMPARE(r.selecttreechanged, saves > 0);
        QCOMPARE(r.selecttreesaved, saves > 0);
        if (saves > 0) {
            QCOMPARE(rig.savedKey(QStringLiteral("clock source")), source);
            QCOMPARE(rig.savedKey(QStringLiteral("clock number")), number);
        } else {
            // The rig starts without this file, so its absence proves that nothing saved the tree
            // behind the callback's back.
            QVERIFY(!QFile::exists(rig.selectionFile()));
        }
        QCOMPARE(widgetText(r.clockwidgets), widgets);
        QVERIFY(rig.prompter.records.isEmpty());

        // The build the widget change stands for finds the keys as written
        // and writes the same file again.
        const QByteArray first = readAll(rig.maskFile());
        const MaskBuildResult again = rig.build();
        QCOMPARE(readAll(rig.maskFile()), first);
        // A repeated build has to ask for the same widget change. Otherwise the widgets would
        // depend on how often the chip was built.
        QCOMPARE(again.clockwidgets, r.clockwidgets);
        QCOMPARE(rig.memoryKey(QStringLiteral("clock number")), number);
    }

    void everyKeyOfTheNameIsWritten()
    {
        KeyRig rig(78);
        rig.clock(QStringLiteral("0"), QStringLiteral("300"));
        // Adds a second node of the same name. Reading takes the last one, so a writer that
        // changed only the first would leave 7 in force.
        rig.chip->addChild(QStringLiteral("clock number"))->addChild(QStringLiteral("7"));
        rig.items(QStringLiteral("1"));
        const MaskBuildResult r = rig.build();
        QVERIFY(r.saved);
        int numbers = 0;
        for (int i = 0; i < rig.chip->childCount(); ++i) {
            const TreeNode* key = rig.chip->child(i);
            if (key->text() == QLatin1String("clock number")) {
                ++numbers;
                QCOMPARE(key->firstChild()->text(), QStringLiteral("2"));
            }
        }
        QCOMPARE(numbers, 2);
        const QList<QPair<QString, QString>> written{
            {QStringLiteral("clock source"), QStringLiteral("1")}, {QStringLiteral("clock number"), QStringLiteral("2")}};
        // The report names a key once with its new value, although two nodes were changed for it.
        QCOMPARE(r.clockkeys, written);
    }

    void failedSelectionSaveEndsTheRun_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("items");
        QTest::newRow("66") << 66 << "1";
        // The fifth choice of item 6 is one that writes divider 2 and also has a widget request,
        // so both types reach the failing save with the same number in memory.
        QTest::newRow("73") << 73 << "0 0 0 0 0 0 4";
    }
    void failedSelectionSaveEndsTheRun()
    {
        QFETCH(int, type);
        QFETCH(QString, items);
        KeyRig rig(type);
        rig.failSave = true;
        rig.clock(QStringLiteral("0"), QStringLiteral("300"));
        rig.items(items);
        const MaskBuildResult r = rig.build();
        QCOMPARE(rig.saves, 1);
        // The selection tree is saved before the mask file is written. When that save fails the
        // run ends there, so the mask file on disk cannot get ahead of the keys on disk.
        QVERIFY(!r.saved);
        QVERIFY(!r.shown);
        QVERIFY(r.selecttreechanged);
        QVERIFY(!r.selecttreesaved);
        QCOMPARE(readAll(rig.maskFile()), kFixtureMask);
        // The keys stay changed in memory for the next save.
        QCOMPARE(rig.memoryKey(QStringLiteral("clock number")), QStringLiteral("2"));
        // For type 66 the widget request is dropped with the failed run. What type 73 returns at
        // this point is left open by the test.
        if (type == 66)
            QVERIFY(!r.clockwidgets);
    }

    void clockKeyThatIsNotANumberStopsTheRead()
    {
        KeyRig rig(66);
        rig.clock(QStringLiteral("1"), QStringLiteral("4M"));
        rig.items(QStringLiteral("0"));
        const MaskBuildResult r = rig.build();
        QVERIFY(!r.saved);
        // The reading stops the run before anything is saved, so neither the selection tree nor
        // the mask file changes.
        QCOMPARE(rig.saves, 0);
        QCOMPARE(readAll(rig.maskFile()), kFixtureMask);
        QCOMPARE(rig.prompter.records.size(), 1);
        QVERIFY(rig.prompter.last()->text.startsWith(QStringLiteral("'4M' is not a valid integer value")));
        // Item 0 unmarked: the keys are written over, not read.
        rig.prompter.clear();
        rig.items(QStringLiteral("1"));
        QVERIFY(rig.build().saved);
        QCOMPARE(rig.line0(), QStringLiteral("0240"));
        QVERIFY(rig.prompter.records.isEmpty());
    }

    // Chip type 73: item 6 chooses the divider written into the keys and
    // line 0; its fifth and sixth choices set the clock widgets.
    void clockDivider_data()
    {
        QTest::addColumn<QString>("items");
        QTest::addColumn<bool>("numberKey");
        QTest::addColumn<QString>("line1");
        QTest::addColumn<QString>("line0");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("widgets");
        QTest::newRow("first") << "0 0 0 0 0 0 0 0" << true << "1729" << "FA00" << "250" << "-";
        QTest::newRow("second") << "0 0 0 0 0 0 1 0" << true << "3729" << "0200" << "2" << "-";
        QTest::newRow("third") << "0 0 0 0 0 0 2 0" << true << "5729" << "0100" << "1" << "-";
        QTest::newRow("fifth") << "0 0 0 0 0 0 4 0" << true << "9729" << "0200" << "2" << "0/2/4M/?";
        QTest::newRow("sixth") << "0 0 0 0 0 0 5 0" << true << "B729" << "0200" << "2" << "0/2/4M/?";
        // The rule tests seven choices, 0 to 6. Choice 7 falls to the none value, which puts F in
        // the first digit and uses divider 2 without a widget request.
        QTest::newRow("none of seven") << "0 0 0 0 0 0 7 0" << true << "F729" << "0200" << "2" << "-";
        QTest::newRow("no item 6") << "0 0 0 0 0 0" << true << "97E9" << "0200" << "2" << "-";
        QTest::newRow("no clock number key") << "0 0 0 0 0 0 0 0" << false << "1729" << "0800" << "<missing>"
                                             << "-";
    }
    void clockDivider()
    {
        QFETCH(QString, items);
        QFETCH(bool, numberKey);
        QFETCH(QString, line1);
        QFETCH(QString, line0);
        QFETCH(QString, number);
        QFETCH(QString, widgets);
        KeyRig rig(73);
        rig.clock(QStringLiteral("1"), numberKey ? QStringLiteral("300") : QString());
        rig.items(items);
        const MaskBuildResult r = rig.build();
        QVERIFY(r.saved);
        QCOMPARE(rig.line1(4), line1);
        QCOMPARE(rig.line0(), line0);
        // The source was 1 before the build and must be 0 after it in all rows, whichever divider
        // is chosen.
        QCOMPARE(rig.memoryKey(QStringLiteral("clock source")), QStringLiteral("0"));
        QCOMPARE(rig.memoryKey(QStringLiteral("clock number")), number);
        // Two keys are written but the tree is saved once, so there is no moment at which the disk
        // holds a new source with an old number.
        QCOMPARE(rig.saves, 1);
        QCOMPARE(rig.savedKey(QStringLiteral("clock source")), QStringLiteral("0"));
        QCOMPARE(rig.savedKey(QStringLiteral("clock number")), number);
        QCOMPARE(widgetText(r.clockwidgets), widgets);
        QVERIFY(rig.prompter.records.isEmpty());
    }

    void bodiesThatReadTheClockWriteNoKeys()
    {
        for (int type : {47, 67, 70, 71}) {
            KeyRig rig(type);
            rig.clock(QStringLiteral("1"), QStringLiteral("300"));
            // One set of items serves all four types; a chip type has no use for items beyond its
            // own rules. What counts is that the clock keys come out as they went in and no save
            // or widget change is asked for.
            rig.items(QStringLiteral("1 1 1 1 1 1 1 1 2 1 1 1"));
            const MaskBuildResult r = rig.build();
            QVERIFY(r.saved);
            QCOMPARE(rig.saves, 0);
            QVERIFY(!r.selecttreechanged);
            QVERIFY(r.clockkeys.isEmpty());
            QVERIFY(!r.clockwidgets);
            QCOMPARE(rig.memoryKey(QStringLiteral("clock number")), QStringLiteral("300"));
        }
    }
};

// A warning needs a request in the state, a marked choice of item 0 and a clock that do not go
// together. The request is used up by the next build, whether or not that build has anything to
// warn about.
class MaskFsysWarningTest : public QObject {
    Q_OBJECT
private slots:
    void warning_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("request");
        QTest::addColumn<QString>("item0");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("line1");
        const QString none;
        const QString fsys = QStringLiteral("Clock is 3.64M,but fcpu=fsys");
        const QString half = QStringLiteral("Clock is 455k,but fcpu=fsys/2");
        QTest::newRow("second, 3.64M") << 31 << 1 << "1" << "1" << "0" << fsys << "0006";
        // 256 has the low byte 00, the same as the number 0 that warns in the row above. It must
        // not warn, so the whole number has to be compared. The row with 260 does the same for 4.
        QTest::newRow("second, number 256") << 31 << 1 << "1" << "1" << "256" << none << "0006";
        QTest::newRow("second, source 0") << 31 << 1 << "1" << "0" << "0" << none << "0006";
        QTest::newRow("no request") << 31 << 0 << "1" << "1" << "0" << none << "0006";
        QTest::newRow("first, 455k") << 32 << 1 << "0" << "1" << "4" << half << "0007";
        // Without clock keys the warning still appears, so missing keys count here as source 1
        // with number 4.
        QTest::newRow("first, no clock keys") << 32 << 1 << "0" << none << none << half << "0007";
        QTest::newRow("first, 3.64M") << 32 << 1 << "0" << "1" << "0" << none << "0007";
        QTest::newRow("neither noted") << 31 << 1 << "2" << "1" << "0" << none << "0006";
        QTest::newRow("55 first, 455k") << 55 << 1 << "0" << "1" << "4" << half << "0007";
        QTest::newRow("55 first, number 260") << 55 << 1 << "0" << "1" << "260" << none << "0007";
        QTest::newRow("55 no request") << 55 << 0 << "0" << "1" << "4" << none << "0007";
        QTest::newRow("55 second, 3.64M") << 55 << 1 << "1" << "1" << "0" << fsys << "0006";
    }
    void warning()
    {
        QFETCH(int, type);
        QFETCH(int, request);
        QFETCH(QString, item0);
        QFETCH(QString, source);
        QFETCH(QString, number);
        QFETCH(QString, warning);
        QFETCH(QString, line1);
        Rig rig(type);
        rig.state.clockwarnrequest = std::uint8_t(request);
        rig.items(item0);
        rig.clock(source, number);
        const MaskBuildResult r = rig.build();
        QVERIFY(r.saved);
        QCOMPARE(r.warningLines, warning.isEmpty() ? QStringList() : QStringList{warning});
        // The request is taken back in all rows, also in those without a warning. If it stayed, a
        // later build would warn about a click that was already dealt with.
        QCOMPARE(rig.state.clockwarnrequest, std::uint8_t(0));
        QCOMPARE(rig.line1(4), line1);
        QCOMPARE(rig.line0(), QStringLiteral("ABCD"));
        QVERIFY(rig.prompter.records.isEmpty());
        // A second build without a new option click warns no more.
        QVERIFY(rig.build().warningLines.isEmpty());
    }
};

// Tests of the second file a build may rewrite, the option CAD text, and of its copy at the
// confirmation path. Trouble with either of them gives a box but does not stop the mask-option
// file, which the tests still expect to be saved.
class MaskOptionCadTest : public QObject {
    Q_OBJECT
private:
    struct CadRig : Rig {
        explicit CadRig(int type)
            : Rig(type)
        {
            key(QStringLiteral("optioncad"), QStringLiteral("optioncad.txt"));
            key(QStringLiteral("confirmletteroption"),
                QStringLiteral(R"(c:\Program Files\KORVAN ICE\SAMPLES\user\user.opt)"));
            // The folder for the copy is made here, but not the file itself. A user.opt that
            // exists after a build can only have come from that build.
            QDir().mkpath(confirmFolder());
            QFile::copy(fixture(QStringLiteral("optioncad.txt")), cadFile());
        }
        QString cadFile() const { return folder() + QStringLiteral("/optioncad.txt"); }
        QString confirmFolder() const { return install.path(QStringLiteral("SAMPLES/user")); }
        QString confirmFile() const { return confirmFolder() + QStringLiteral("/user.opt"); }
        QStringList cadLines() const
        {
            QStringList l;
            KORVAN_EXPECT(korvan::readTextLines(cadFile(), l));
            return l;
        }
    };

private slots:
    void lvrLine_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("items");
        QTest::addColumn<int>("otp");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("line1");
        QTest::newRow("40 enable") << 40 << "0/2" << 0 << 6 << "OPTION4 1 LVR(2.0V~3.5V) enable" << "08000307000008";
        QTest::newRow("40 disable") << 40 << "1/2" << 1 << 6 << "OPTION4 0 LVR(2.0V~3.5V) disable"
                                    << "09000307000000";
        QTest::newRow("40 no choices") << 40 << "x" << 0 << 6 << "OPTION4 0 LVR(2.0V~3.5V) disable"
                                       << "08000307000000";
        // An empty text means that the line is gone from the file, not that it is blank. The last
        // byte is 08 as in the enable row, whereas type 42 without items gets 07, the value of its
        // disable row.
        QTest::newRow("40 no items") << 40 << "" << 0 << 6 << "" << "08000307000008";
        QTest::newRow("42 enable") << 42 << "0/2" << 0 << 9 << "OPTION7 1 LVR(2.0V~3.5V) enable" << "080F00000F000F";
        QTest::newRow("42 disable") << 42 << "1/2" << 1 << 9 << "OPTION7 0 LVR(2.0V~3.5V) disable"
                                    << "090F00000F0007";
        QTest::newRow("42 no items") << 42 << "" << 0 << 9 << "" << "080F00000F0007";
        QTest::newRow("49 enable") << 49 << "0/2" << 0 << 9 << "OPTION7 1 LVR(2.0V~3.5V) enable" << "080F00000F000F";
        QTest::newRow("53 disable") << 53 << "1/2" << 1 << 9 << "OPTION7 0 LVR(2.0V~3.5V) disable"
                                    << "090F00000F0007";
        QTest::newRow("54 no items") << 54 << "" << 0 << 9 << "" << "080F00000F0007";
    }
    void lvrLine()
    {
        QFETCH(int, type);
        QFETCH(QString, items);
        QFETCH(int, otp);
        QFETCH(int, line);
        QFETCH(QString, text);
        QFETCH(QString, line1);
        CadRig rig(type);
        // Chip types 49, 53 and 54 rewrite the file on the touch-pad path
        // only; 40 and 42 do it either way.
        rig.touch = QStringLiteral("true");
        rig.items(items);
        rig.otp = std::uint8_t(otp);
        QStringList expected = korvan::splitLines(readAll(fixture(QStringLiteral("optioncad.txt"))));
        // The expected file is the fixture with one line taken out and, if the row has a text, the
        // new one put in its place. The comparison covers all other lines too, so an edit one line
        // off is noticed.
        expected.removeAt(line);
        if (!text.isEmpty())
            expected.insert(line, text);
        const MaskBuildResult r = rig.build();
        QVERIFY(r.saved);
        QCOMPARE(rig.line1(14), line1);
        QCOMPARE(rig.cadLines(), expected);
        // The copy is made after the LVR line is rewritten; a copy taken before that would still
        // show the old line.
        QCOMPARE(readAll(rig.confirmFile()), readAll(rig.cadFile()));
        QVERIFY(rig.prompter.records.isEmpty());
    }

    void missingOptionCadWritesNothingStale()
    {
        // A run of chip 42 loads its option CAD file ...
        CadRig kp04(42);
        kp04.items(QStringLiteral("0/2"));
        QVERIFY(kp04.build().saved);
        // ... and a run of chip 40, whose option CAD file is missing, must
        // not write that text (or anything) over chip 40's files.
        CadRig kp01(40);
        // Hands over the state of the type 42 run, with whatever option text that run left in it.
        // A new rig with a clean state could not show that old text being written out.
        kp01.state = kp04.state;
        QFile::remove(kp01.cadFile());
        // The confirmation file holds a customer's text beforehand, so any write at all would
        // show, not just one with the wrong content.
        QVERIFY(korvan::saveFileAtomic(kp01.confirmFile(), "customer option file\r\n"));
        kp01.items(QStringLiteral("0/2"));
        const MaskBuildResult r = kp01.build();
        QVERIFY(r.saved);
        QCOMPARE(kp01.line1(14), QStringLiteral("08000307000008"));
        QVERIFY(!QFile::exists(kp01.cadFile()));
        QCOMPARE(readAll(kp01.confirmFile()), QByteArray("customer option file\r\n"));
        QCOMPARE(kp01.prompter.records.size(), 1);
        QCOMPARE(kp01.prompter.last()->caption, QStringLiteral("open file not found"));
        QCOMPARE(kp01.prompter.last()->text,
            korvan::localPath(kFolder + QStringLiteral("\\optioncad.txt"))
                + QStringLiteral("\n file not found.\n please confirm.\n otherwise no correct option file\n"));
    }

    void touchPadChipOffThePathLeavesTheFilesAlone_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("touch");
        QTest::newRow("49 false") << 49 << "false";
        QTest::newRow("53 empty") << 53 << "";
        // The touch value is compared as exact text, like clock select. "True" with a capital
        // counts as off.
        QTest::newRow("54 True") << 54 << "True";
    }
    void touchPadChipOffThePathLeavesTheFilesAlone()
    {
        // Without the touch-pad path the frame reads no option CAD keys: the
        // body builds its bytes, touches no file and names no empty path.
        QFETCH(int, type);
        QFETCH(QString, touch);
        CadRig rig(type);
        rig.touch = touch;
        rig.items(QStringLiteral("0/2"));
        const MaskBuildResult r = rig.build();
        QVERIFY(r.saved);
        QVERIFY(r.shown);
        QCOMPARE(rig.line1(14), QStringLiteral("080F00000F000F"));
        QCOMPARE(readAll(rig.cadFile()), readAll(fixture(QStringLiteral("optioncad.txt"))));
        QVERIFY(!QFile::exists(rig.confirmFile()));
        // The two files are the mask-option file and the option CAD file from the set-up. A third
        // would mean that the build wrote under some name made from an empty path.
        QCOMPARE(QDir(rig.folder()).entryList(QDir::Files).size(), 2);
        QVERIFY(rig.prompter.records.isEmpty());
    }

    void touchPadChipWithMissingOptionCad()
    {
        CadRig rig(53);
        rig.touch = QStringLiteral("true");
        QFile::remove(rig.cadFile());
        rig.items(QStringLiteral("1/2"));
        rig.otp = 1;
        const MaskBuildResult r = rig.build();
        QVERIFY(r.saved);
        // The byte for the LVR choice and the lock bit are still built from the items. Only the
        // text file and its copy are left out when the option CAD file is missing.
        QCOMPARE(rig.line1(14), QStringLiteral("090F00000F0007"));
        QVERIFY(!QFile::exists(rig.cadFile()));
        QVERIFY(!QFile::exists(rig.confirmFile()));
        QCOMPARE(rig.prompter.records.size(), 1);
        QCOMPARE(rig.prompter.last()->text,
            korvan::localPath(kFolder + QStringLiteral("\\optioncad.txt"))
                + QStringLiteral("\n file not found.\n please confirm.\n otherwise no correct option file\n"));
    }

    // The option CAD file's name comes from the chip's keys as well: one
    // that resolves to outside the installation folder is neither read nor
    // written (nor copied to the confirmation file); the mask option file,
    // inside, is built as usual.
    void optionCadOutsideTheFolderIsLeftAlone()
    {
        CadRig rig(42);
        const QString outside = rig.install.home() + QStringLiteral("/../elsewhere.txt");
        QVERIFY(QFile::copy(fixture(QStringLiteral("optioncad.txt")), outside));
        // The name is joined to the chip's folder, three levels deep in the installation: CHIP,
        // KC, then the installation folder itself. Three steps up end beside that folder, at the
        // file copied there just above.
        rig.key(QStringLiteral("optioncad"), QStringLiteral("..\\..\\..\\elsewhere.txt"));
        rig.items(QStringLiteral("0/2"));
        QVERIFY(rig.build().saved);
        QCOMPARE(readAll(outside), readAll(fixture(QStringLiteral("optioncad.txt"))));
        QVERIFY(!QFile::exists(rig.confirmFile()));
        QCOMPARE(rig.prompter.records.size(), 1);
        QVERIFY(rig.prompter.last()->text.contains(QStringLiteral("elsewhere.txt\n is outside the installation folder")));
    }

    void optionCadTooShortIsLeftUnchanged()
    {
        CadRig rig(42);
        // Type 42 replaces the line at index 9, and this file has two lines. It must be left as it
        // is rather than be padded or have the line added at its end.
        const QByteArray shortFile("; header\r\nOPTION1 1 x\r\n");
        QVERIFY(korvan::saveFileAtomic(rig.cadFile(), shortFile));
        rig.items(QStringLiteral("0/2"));
        QVERIFY(rig.build().saved);
        QCOMPARE(readAll(rig.cadFile()), shortFile);
        QVERIFY(!QFile::exists(rig.confirmFile()));
        QCOMPARE(rig.prompter.records.size(), 1);
        QVERIFY(rig.prompter.last()->text.startsWith(korvan::localPath(kFolder + QStringLiteral("\\optioncad.txt")) + QLatin1Char('\n')));
    }

    void copyNeedsAnotherConfirmationPath_data()
    {
        QTest::addColumn<QString>("confirm");
        // The confirmation key names the option CAD file itself, so there is nothing to copy. The
        // rewritten LVR line must still be there afterwards, as it would not be if a copy onto
        // itself emptied the file.
        QTest::newRow("same text") << kFolder + QStringLiteral("\\optioncad.txt");
        QTest::newRow("empty") << "";
    }
    void copyNeedsAnotherConfirmationPath()
    {
        QFETCH(QString, confirm);
        CadRig rig(40);
        rig.key(QStringLiteral("confirmletteroption"), confirm);
        rig.items(QStringLiteral("1/2"));
        QVERIFY(rig.build().saved);
        QCOMPARE(rig.cadLines().value(6), QStringLiteral("OPTION4 0 LVR(2.0V~3.5V) disable"));
        QCOMPARE(QDir(rig.folder()).entryList(QDir::Files).size(), 2);
        QVERIFY(!QFile::exists(rig.confirmFile()));
        QVERIFY(rig.prompter.records.isEmpty());
    }

    // The confirmation option file is the project's: the build copies the
    // option CAD file there only when it is an option file (".opt", a
    // regular or new file, not a link) inside the installation folder or the
    // chip's project folder. A path in the installation folder's form, or a
    // relative one (taken from the installation folder), stays inside that
    // folder. A refused file stays byte for byte, and a box names it.
    void confirmationFileIsOnlyAnOptionFile_data()
    {
        QTest::addColumn<QString>("confirm");   // {out}: a folder outside the installation
        QTest::addColumn<QString>("victim");    // the file that must stay as it is
        QTest::addColumn<QString>("named");     // the path the box names
        QTest::addColumn<QString>("why");
        // The braces are placeholders, because the data function runs before a rig exists and the
        // temporary folders are not known yet. The test replaces them in three columns: the key,
        // the victim and the name in the box.
        QTest::newRow("absolute, not .opt") << "{out}/notes.txt" << "{out}/notes.txt" << "{out}/notes.txt"
                                            << "it is not an option file (.opt)";
        QTest::newRow("installation form leaving it")
            << R"(c:\Program Files\KORVAN ICE\..\outside\x.opt)" << "{out}/x.opt" << "{home}/../outside/x.opt"
            << "it is outside the installation folder";
        QTest::newRow("relative leaving it") << R"(..\outside\x.opt)" << "{out}/x.opt" << "{home}/../outside/x.opt"
                                             << "it is outside the installation folder";
        QTest::newRow("link outside the folders") << "{out}/link.opt" << "{out}/notes.txt" << "{out}/link.opt"
                                                  << "names a place outside the installation folder";
        // The project folder is a permitted place, so this row is refused for being a link and
        // nothing else. The link outside has no permitted place to begin with, and its message
        // says so.
        QTest::newRow("link in the project folder") << "{project}/link.opt" << "{out}/notes.txt" << "{project}/link.opt"
                                                    << "it is a symbolic link, and nothing is written through a link";
        QTest::newRow("link in the installation folder")
            << R"(c:\Program Files\KORVAN ICE\SAMPLES\user\link.opt)" << "{out}/notes.txt"
            << "{home}/SAMPLES/user/link.opt" << "it is outside the installation folder";
        // The path ends in .opt but is a folder. The file inside stands in as the victim, to show
        // that the folder was not replaced.
        QTest::newRow("a folder") << "{out}/folder.opt" << "{out}/folder.opt/inside.txt" << "{out}/folder.opt"
                                  << "it is not a regular file";
    }
    void confirmationFileIsOnlyAnOptionFile()
    {
        QFETCH(QString, confirm);
        QFETCH(QString, victim);
        QFETCH(QString, named);
        QFETCH(QString, why);
        CadRig rig(40);
        // Both folders lie beside the installation folder. Only project is named by the filepath
        // key below, which makes it a permitted place, while outside is permitted by nothing.
        const QString out = QFileInfo(rig.install.home()).absolutePath() + QStringLiteral("/outside");
        const QString project = QFileInfo(rig.install.home()).absolutePath() + QStringLiteral("/project");
        QVERIFY(QDir().mkpath(out + QStringLiteral("/folder.opt")));
        QVERIFY(QDir().mkpath(project));
        rig.key(QStringLiteral("filepath"), project);
        const auto place = [&](QString t) {
            return t.replace(QStringLiteral("{out}"), out).replace(QStringLiteral("{home}"), rig.install.home())
                .replace(QStringLiteral("{project}"), project);
        };
        const QByteArray kept("#!/bin/sh\necho customer file\n");
        for (const char* name : {"/notes.txt", "/x.opt", "/folder.opt/inside.txt"})
            QVERIFY(korvan::saveFileAtomic(out + QLatin1String(name), kept));
        QVERIFY(QFile::link(out + QStringLiteral("/notes.txt"), out + QStringLiteral("/link.opt")));
        QVERIFY(QFile::link(out + QStringLiteral("/notes.txt"), project + QStringLiteral("/link.opt")));
        QVERIFY(QFile::link(out + QStringLiteral("/notes.txt"), rig.confirmFolder() + QStringLiteral("/link.opt")));
        rig.key(QStringLiteral("confirmletteroption"), place(confirm));
        rig.items(QStringLiteral("1/2"));
        QVERIFY(rig.build().saved);
        QCOMPARE(rig.cadLines().value(6), QStringLiteral("OPTION4 0 LVR(2.0V~3.5V) disable"));
        QCOMPARE(readAll(place(victim)), kept);
        // Comparing the victim's bytes is not enough here. A save that put a new file in the place
        // of the link would leave notes.txt as it was and still destroy the link.
        QVERIFY(QFileInfo(out + QStringLiteral("/link.opt")).isSymLink());
        QCOMPARE(rig.prompter.records.size(), 1);
        QVERIFY2(rig.prompter.last()->text.startsWith(place(named)), qPrintable(rig.prompter.last()->text));
        QVERIFY2(rig.prompter.last()->text.contains(why), qPrintable(rig.prompter.last()->text));
    }

    // An option file in the chip's project folder ("filepath"), wherever
    // that is kept, is written; a relative one is the installation folder's,
    // not the working folder's.
    void confirmationFileWhereTheProjectIs()
    {
        CadRig rig(40);
        const QString out = QFileInfo(rig.install.home()).absolutePath() + QStringLiteral("/project");
        // The project folder gets the same SAMPLES/user below it as the installation has. A
        // relative path taken from the wrong folder would then find a real place to write to, and
        // the test would see it.
        QVERIFY(QDir().mkpath(out + QStringLiteral("/SAMPLES/user")));
        rig.key(QStringLiteral("filepath"), out);
        rig.key(QStringLiteral("confirmletteroption"), out + QStringLiteral("/demo.opt"));
        rig.items(QStringLiteral("1/2"));
        QVERIFY(rig.build().saved);
        QCOMPARE(readAll(out + QStringLiteral("/demo.opt")), readAll(rig.cadFile()));

        const QByteArray kept("working folder's file\r\n");
        QVERIFY(korvan::saveFileAtomic(out + QStringLiteral("/SAMPLES/user/user.opt"), kept));
        const QString working = QDir::currentPath();
        QVERIFY(QDir::setCurrent(out));
        rig.key(QStringLiteral("confirmletteroption"), QStringLiteral(R"(SAMPLES\user\user.opt)"));
        // The result is kept and checked only after the working folder is set back. A QVERIFY that
        // failed here would leave the function at once, and later tests would run in the wrong
        // folder.
        const bool saved = rig.build().saved;
        QDir::setCurrent(working);
        QVERIFY(saved);
        // With the project as the working folder, both files of this relative name exist in their
        // own trees. The one under the project has to keep its text, and the installation's copy
        // has to match the option CAD file.
        QCOMPARE(readAll(out + QStringLiteral("/SAMPLES/user/user.opt")), kept);
        QCOMPARE(readAll(rig.confirmFile()), readAll(rig.cadFile()));
        QVERIFY(rig.prompter.records.isEmpty());
    }

    void otherChipsLeaveTheOptionCadAlone()
    {
        // The touch-pad path reads the keys for any chip, but only the LVR
        // bodies rewrite the file.
        CadRig rig(37);
        rig.touch = QStringLiteral("true");
        QVERIFY(rig.build().saved);
        QCOMPARE(readAll(rig.cadFile()), readAll(fixture(QStringLiteral("optioncad.txt"))));
        QVERIFY(!QFile::exists(rig.confirmFile()));
    }
};

// A new test class has to be added to this list as well to be run. The .moc include after it is
// needed because these Q_OBJECT classes are declared in a .cpp file, so their generated code has
// to be compiled as part of it.
KORVAN_TEST_MAIN(MaskBuilderFrameTest, MaskBodyRowsTest, MaskClockKeysTest, MaskFsysWarningTest, MaskOptionCadTest)
#include "test_maskoption.moc"
