// The OTP settings of the selected chip and the directory setting, without
// windows: the keys written and saved, the OTP information file patched,
// the mask option rebuilt on a lock change, and the folder a chip's files
// are looked for in.
#include "quietwindows.h"
#include "shelltestsupport.h"

#include "rigdesk/shell/chipselection.h"
#include "rigdesk/shell/dirsetting.h"
#include "rigdesk/shell/otpconfigure.h"
#include "rigdesk/shell/rigdeskshell.h"

#include "support/scriptedprompter.h"
#include "support/recordinglauncher.h"
#include "support/outsidehex.h"
#include "support/testmain.h"

#include <QDir>
#include <QTemporaryDir>

using namespace rigdesk;
using korvan::ScriptedPrompter;
using korvan::test::TestInstall;

namespace {

// Overrides the two OTP calls and leaves the remaining ones to QuietWindows. The ints start at -1,
// which no lock or burn value in these tests uses, so a call that never came fails the comparison.
// The information lines are appended rather than replaced, so a test can also count how often they
// were shown.
struct RecordingWindows : rigtest::QuietWindows {
    int otplock = -1, otpburn = -1;
    QList<QStringList> otpInformation;
    void showOtpSettings(int lock, int burn) override
    {
        otplock = lock;
        otpburn = burn;
    }
    void showOtpInformation(const QStringList& lines) override { otpInformation << lines; }
};

// The member order matters: C++ initialises members in the order they are declared, and state
// takes the prompter and launcher, context takes state and windows, and shell and selection take
// context. Moving one above something it refers to would hand out a reference to an object not yet
// constructed.
struct Programmer {
    ScriptedPrompter prompter;
    korvan::RecordingLauncher launcher;
    RecordingWindows windows;
    RigdeskState state{prompter, launcher};
    ShellContext context{state, windows};
    RigdeskShell shell{context};
    ChipSelection selection{context};

    // Selects the chip the way a user does, through the list clicks, so that state and the saved
    // selection are filled by the code under test. The TestInstall and files the start reads must
    // be in place before this runs.
    explicit Programmer(const TestInstall& install, const QString& chip = QStringLiteral("ki02"), int type = 1)
    {
        shell.formCreate();
        selection.formCreate();
        shell.formShow();
        // The pair holds the series row first and the row of the body within that series second.
        // The series click must come first, as the body row counts within the list of that series.
        const auto place = rigtest::placeOf(install, chip, type);
        selection.serieslistboxClick(place.first);
        selection.bodylistboxMouseDown(place.second);
        selection.bodylistboxClick();
        // Drops whatever the start and the selection told, so a test that expects no message or
        // exactly one counts its own steps alone.
        prompter.records.clear();
    }
};

// Every value of a key of the selected chip in the selection tree file.
QStringList keyValuesOnDisk(const TestInstall& install, const QString& key)
{
    // Loads the tree from the file again instead of looking at the one held in state, so a change
    // made in memory but not saved shows up as a wrong value.
    korvan::Tree tree;
    KORVAN_EXPECT(tree.load(install.path(QStringLiteral("icselect.dat"))));
    const korvan::SelectedChip chip = korvan::findSelectedChip(tree);
    QStringList values;
    // The valid() test sits in the loop condition, so without a selected chip the node is never
    // dereferenced and the result is an empty list. A key that occurs twice gives two entries in
    // file order, and a key without a child node gives none.
    for (int i = 0; chip.valid() && i < chip.chipNode->childCount(); ++i) {
        korvan::TreeNode* k = chip.chipNode->child(i);
        if (k->text() == key && k->firstChild())
            values << k->firstChild()->text();
    }
    return values;
}

// Returns raw bytes, so comparisons also cover line ends and a changed length, not just the text.
QByteArray fileBytes(const QString& path)
{
    QByteArray bytes;
    KORVAN_EXPECT(korvan::readFileBytes(path, bytes));
    return bytes;
}

// In the third line "BURN SELECT" and four spaces take columns 0 to 14, which puts the two digits
// of the burn value at columns 15 and 16. The patch writes at exactly that place.
const QStringList kOtpInfo = {
    QStringLiteral("OTP INFORMATION"),
    QStringLiteral("VERSION    0100"),
    QStringLiteral("BURN SELECT    07 END"),
    QStringLiteral("INFO END"),
};

// The path belongs to ki02, the default chip of Programmer. Tests that need the file write it here
// themselves before they toggle.
QString otpInfoPath(const TestInstall& install)
{
    return install.path(QStringLiteral("IR/KI02/ki02otpinfo.txt"));
}

} // namespace

class OtpConfigureTest : public QObject {
    Q_OBJECT
private slots:
    // The first toggle must reach the state, the window and the saved key, and change the mask
    // file. The second must undo this, down to the bytes of the mask file, which shows that the
    // rebuild depends on the lock value and leaves no trace of the earlier one.
    void lockToggleTwiceReturnsTheKeyAndRebuildsTheMaskOption()
    {
        TestInstall install;
        Programmer p(install, QStringLiteral("kf02"), 8);
        OtpConfigure otp(p.state, p.windows);
        QCOMPARE(keyValuesOnDisk(install, "otplock"), QStringList{"0"});
        const QString mask = install.path(QStringLiteral("KFX/KF02/kf02mask.hex"));
        // Taken before the first toggle, as this is the content the second toggle has to bring
        // back.
        const QByteArray unlockedMask = fileBytes(mask);

        otp.otplockvaluetoggleClick();
        QCOMPARE(p.state.otplockflag, quint8(1));
        QCOMPARE(p.windows.otplock, 1);
        QCOMPARE(keyValuesOnDisk(install, "otplock"), QStringList{"1"});
        const QByteArray locked = fileBytes(install.path("icselect.dat"));
        const QByteArray lockedMask = fileBytes(mask);
        QVERIFY(lockedMask != unlockedMask);

        otp.otplockvaluetoggleClick();
        QCOMPARE(p.state.otplockflag, quint8(0));
        QCOMPARE(p.windows.otplock, 0);
        QCOMPARE(keyValuesOnDisk(install, "otplock"), QStringList{"0"});
        QVERIFY(fileBytes(install.path("icselect.dat")) != locked);
        QCOMPARE(fileBytes(mask), unlockedMask);
        QVERIFY2(p.prompter.records.isEmpty(), qPrintable(p.prompter.texts().join('|')));
    }

    // The three choices share one number: the body changes it by 1, the mask option by 2 and the
    // information by 4. So 5 (4 + 1) becomes 7 when the mask option is added, and 7 becomes 3 when
    // the information is taken out. The other bits must come through unchanged.
    void burnTogglesFlipTheirBitAndPatchTheInformationFile_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("bit");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("field");
        QTest::newRow("body off from 5") << 5 << int(OtpBody) << 4 << "04";
        QTest::newRow("body on from 4") << 4 << int(OtpBody) << 5 << "05";
        QTest::newRow("mask option on from 5") << 5 << int(OtpMaskOption) << 7 << "07";
        QTest::newRow("mask option off from 7") << 7 << int(OtpMaskOption) << 5 << "05";
        QTest::newRow("information off from 7") << 7 << int(OtpInformation) << 3 << "03";
    }
    // Follows one toggle to four places: the state, the window, the saved key and the information
    // file, whose new lines must also be shown once.
    void burnTogglesFlipTheirBitAndPatchTheInformationFile()
    {
        QFETCH(int, start);
        QFETCH(int, bit);
        QFETCH(int, result);
        QFETCH(QString, field);
        TestInstall install;
        QVERIFY(korvan::writeTextLines(otpInfoPath(install), kOtpInfo));
        Programmer p(install);
        // Set straight in state after the chip was selected, so the start value comes from the row
        // and not from the key the installation holds.
        p.state.otpburnvalue = start;
        OtpConfigure otp(p.state, p.windows);
        if (bit == OtpBody)
            otp.otpbodytoggleClick();
        else if (bit == OtpMaskOption)
            otp.otpmaskoptiontoggleClick();
        else
            otp.otpinformationtoggleClick();

        QCOMPARE(p.state.otpburnvalue, result);
        QCOMPARE(p.windows.otpburn, result);
        // The key holds the plain decimal number, for example "4", while the file field has two
        // digits, "04".
        QCOMPARE(keyValuesOnDisk(install, "otpburn"), QStringList{QString::number(result)});
        QStringList expected = kOtpInfo;
        expected[2] = QStringLiteral("BURN SELECT    ") + field + QStringLiteral(" END");
        // Compared as bytes with CRLF line ends, so a rewrite that changed the line ends or
        // another line would fail.
        QCOMPARE(fileBytes(otpInfoPath(install)), korvan::joinLinesCrlf(expected));
        QCOMPARE(p.windows.otpInformation.size(), 1);
        QCOMPARE(p.windows.otpInformation.first(), expected);
        QVERIFY2(p.prompter.records.isEmpty(), qPrintable(p.prompter.texts().join('|')));
    }

    // The OTP information file is Intel HEX: the burn choice goes into its
    // record, which carries the checksum of its new bytes, and an outside
    // reader takes the file as the suite's reader does.
    void burnChoiceGoesIntoTheInformationRecord()
    {
        TestInstall install;
        QStringList info;
        // Borrows the information file of kf02 as the content for ki02, since ki02 is the chip
        // selected below.
        QVERIFY(korvan::readTextLines(install.path(QStringLiteral("KFX/KF02/kf02otpinfo.txt")), info));
        QVERIFY(korvan::writeTextLines(otpInfoPath(install), info));
        Programmer p(install);
        p.state.otpburnvalue = 5;
        OtpConfigure otp(p.state, p.windows);
        otp.otpmaskoptiontoggleClick();
        QCOMPARE(p.state.otpburnvalue, 7);
        QStringList after;
        QVERIFY(korvan::readTextLines(otpInfoPath(install), after));
        QCOMPARE(after.size(), info.size());
        // A record starts with a colon, two digits of length, four of address and two of type,
        // nine characters in all. Data bytes follow from column 9, so column 15 is the fourth data
        // byte.
        QCOMPARE(after.at(2).mid(15, 2), QStringLiteral("07"));
        QCOMPARE(after.at(2).left(15), info.at(2).left(15));
        const QString outside = korvan::test::outsideReaderDisagrees(otpInfoPath(install));
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
        QVERIFY2(p.prompter.records.isEmpty(), qPrintable(p.prompter.texts().join('|')));
    }

    // The first toggle meets no file, the second a file whose third line is too short. In both
    // cases there is one message, and the file is neither created from nothing nor changed.
    void missingOrShortInformationFileIsReportedAndLeftAlone()
    {
        TestInstall install;
        Programmer p(install);
        OtpConfigure otp(p.state, p.windows);
        otp.otpbodytoggleClick();
        QCOMPARE(p.prompter.records.size(), 1);
        QCOMPARE(p.prompter.records.first().caption, QStringLiteral("open file not found"));
        QCOMPARE(p.prompter.records.first().text,
            install.path(QStringLiteral("IR/KI02/ki02otpinfo.txt"))
                + QStringLiteral("\n otp information file not found.\n please confirm.\n"));
        // The key is still written: the choice is the user's, the file only carries it.
        QCOMPARE(keyValuesOnDisk(install, "otpburn"), QStringList{"6"});

        p.prompter.records.clear();
        // The third line has four characters, so it ends long before column 15 where the burn
        // value would go.
        const QStringList shortFile = {QStringLiteral("OTP INFORMATION"), QStringLiteral("VERSION"),
            QStringLiteral("BURN")};
        QVERIFY(korvan::writeTextLines(otpInfoPath(install), shortFile));
        const QByteArray before = fileBytes(otpInfoPath(install));
        otp.otpbodytoggleClick();
        QCOMPARE(p.prompter.records.size(), 1);
        QVERIFY(p.prompter.records.first().text.contains(QStringLiteral("left unchanged")));
        QCOMPARE(fileBytes(otpInfoPath(install)), before);
    }

    // The field starts at column 15, so a plain line needs at least 15 characters: with 14 there
    // would be a gap before it. At 15 the digits are appended, at 16 they replace the last
    // character and add one, and beyond that the text after column 16 stays.
    void patchNeedsALineTwoThatReachesTheField_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("patched");
        QTest::addColumn<QString>("line2");
        QTest::newRow("two lines") << QStringList{"a", "b"} << false << QString();
        QTest::newRow("line 2 of 14") << QStringList{"a", "b", "12345678901234"} << false << QString();
        QTest::newRow("line 2 of 15") << QStringList{"a", "b", "123456789012345"} << true << "12345678901234509";
        QTest::newRow("line 2 of 16") << QStringList{"a", "b", "1234567890123456"} << true << "12345678901234509";
        QTest::newRow("longer") << QStringList{"a", "b", "123456789012345xxyy"} << true << "12345678901234509yy";
        // An Intel HEX record gets the byte and the checksum of its new bytes.
        QTest::newRow("record") << QStringList{"a", "b", ":0400200001020304D2"} << true << ":0400200001020309CD";
        // This record has 15 characters, enough for a plain line, but just two data bytes, AA and
        // BB. There is no fourth byte to replace, so it is refused. The next row promises four
        // data bytes and ends without a checksum.
        QTest::newRow("record too short") << QStringList{"a", "b", ":02002000AABB79"} << false << QString();
        QTest::newRow("damaged record") << QStringList{"a", "b", ":0400200001020304"} << false << QString();
    }
    // Works on bare lines without an installation. In the accepted record the bytes 04 00 20 00 01
    // 02 03 04 add up to 2E, giving checksum D2; with 09 as the last byte they add up to 33,
    // giving CD.
    void patchNeedsALineTwoThatReachesTheField()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, patched);
        QFETCH(QString, line2);
        // patchBurnValue changes the list it is given, so a copy is needed to show that a refusal
        // left all lines alone.
        const QStringList before = lines;
        QCOMPARE(OtpConfigure::patchBurnValue(lines, 9), patched);
        if (patched)
            QCOMPARE(lines.at(2), line2);
        else
            QCOMPARE(lines, before);
    }
};

// The current folder belongs to the whole process, and these tests move it, so it is state shared
// between them.
class DirectorySettingTest : public QObject {
    Q_OBJECT
private:
    QString m_start;
private slots:
    // Qt Test calls init before and cleanup after each test function and data row, also when a
    // check failed, so a moved current folder does not leak into the next test.
    void init() { m_start = QDir::currentPath(); }
    void cleanup() { QDir::setCurrent(m_start); }

    // Paths are compared in canonical form because the temporary folder may be reached through a
    // symbolic link, while the current folder is reported resolved.
    void firstShowOpensTheChipsFolderLaterShowsTheCurrentOne()
    {
        TestInstall install;
        Programmer p(install);
        DirectorySetting dir(p.state);
        const QString shown = dir.formShow();
        QCOMPARE(shown, QDir(install.path(QStringLiteral("IR/KI02"))).canonicalPath());
        QCOMPARE(QDir::currentPath(), shown);
        QVERIFY(dir.firstShown());
        QVERIFY(p.prompter.records.isEmpty());

        // Moves away from the chip's folder, so the second show can tell the two apart: going back
        // to the chip's folder would give another path.
        QDir::setCurrent(install.home());
        QCOMPARE(dir.formShow(), QDir(install.home()).canonicalPath());
    }

    void firstShowOfAMissingFolderSaysSo()
    {
        TestInstall install;
        Programmer p(install);
        // Changes the key in the loaded tree that DirectorySetting works from. The message then
        // spells the path with forward slashes.
        korvan::writeKey(p.state.selectedchipnode, QStringLiteral("emulatorpath"), QStringLiteral("c:\\nowhere\\KI02"));
        DirectorySetting dir(p.state);
        QCOMPARE(dir.formShow(), QString());
        QCOMPARE(p.prompter.texts(), QStringList{QStringLiteral("Setting  c:/nowhere/KI02    fail  ")});
        QCOMPARE(QDir::currentPath(), m_start);
    }

    // The value column is the Windows spelling the key must get. A folder inside the installation
    // is written under its c: path; the root lies outside it and is kept as "/".
    void okWritesEveryEmulatorPathKeyAndSavesTheTree_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QString>("value");
        QTest::newRow("a chip folder") << "KFX/KF02" << "c:\\Program Files\\KORVAN ICE\\KFX\\KF02";
        QTest::newRow("the installation folder") << "" << "c:\\Program Files\\KORVAN ICE";
        QTest::newRow("the root") << "/" << "/";
    }
    void okWritesEveryEmulatorPathKeyAndSavesTheTree()
    {
        QFETCH(QString, relative);
        QFETCH(QString, value);
        TestInstall install;
        Programmer p(install);
        // A second key of the same name gets the value too.
        korvan::TreeNode* extra = p.state.selectedchipnode->addChild(QStringLiteral("emulatorpath"));
        // The value of a key is the text of its first child, so the added key needs one to count
        // as a key with a value.
        extra->addChild(QStringLiteral("old"));
        DirectorySetting dir(p.state);
        const QString folder = relative.startsWith('/') ? relative : QDir(install.home()).filePath(relative);
        QVERIFY(dir.dirokClick(QDir::cleanPath(folder)));
        QCOMPARE(keyValuesOnDisk(install, "emulatorpath"), (QStringList{value, value}));
        QVERIFY(p.prompter.records.isEmpty());
    }

    // A refusal shows in three ways: the return value is false, one message is told, and the
    // selection file keeps its bytes.
    void okOnAFolderThatIsGoneWritesNothing()
    {
        TestInstall install;
        Programmer p(install);
        const QByteArray before = fileBytes(install.path("icselect.dat"));
        DirectorySetting dir(p.state);
        QVERIFY(!dir.dirokClick(install.path(QStringLiteral("no such folder"))));
        QCOMPARE(p.prompter.texts(), QStringList{QStringLiteral("Directory settings fail")});
        QCOMPARE(fileBytes(install.path("icselect.dat")), before);
    }

    // How deep the temporary folder lies differs between machines, so the rows are counted from
    // the end. For /tmp/x/top there would be six rows, and top would be row 3, followed by A and
    // b.
    void folderRowsListAncestorsThenSubfolders()
    {
        QTemporaryDir tmp;
        // b is made before A, so the expected order cannot come from the order of creation.
        QDir(tmp.path()).mkpath(QStringLiteral("top/b"));
        QDir(tmp.path()).mkpath(QStringLiteral("top/A"));
        const QString top = QDir(tmp.path()).filePath(QStringLiteral("top"));
        const QList<FolderRow> rows = DirectorySetting::folderRows(top);
        QVERIFY(rows.size() >= 4);
        QCOMPARE(rows.first().path, QStringLiteral("/"));
        QCOMPARE(rows.first().depth, 0);
        const int topRow = int(rows.size()) - 3;
        QCOMPARE(rows.at(topRow).path, QDir::cleanPath(top));
        QCOMPARE(rows.at(topRow + 1).path, QDir::cleanPath(top + "/A"));
        QCOMPARE(rows.at(topRow + 2).path, QDir::cleanPath(top + "/b"));
        QCOMPARE(rows.at(topRow + 1).depth, rows.at(topRow).depth + 1);
    }
};

// The moc include that follows is needed because the Q_OBJECT classes are defined in this source
// file and not in a header.
KORVAN_TEST_MAIN(OtpConfigureTest, DirectorySettingTest)
#include "test_rigdesk_settings.moc"
