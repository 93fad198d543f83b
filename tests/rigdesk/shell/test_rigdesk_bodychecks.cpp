// The body-code checks: the OTP body image (blank records, fillers, the
// object laid over, the low record), the 4-bit blank-word check and the
// line count of a 4-bit object, each against the chip's CAD information
// file in a private installation folder, with their messages and the
// commands they disable.
#include "shelltestsupport.h"

#include "rigdesk/shell/bodychecks.h"
#include "rigdesk/shell/downloadsetup.h"
#include "rigdesk/state/rigdeskstate.h"

#include "support/scriptedprompter.h"
#include "shared/hexrecord.h"
#include "shared/hextext.h"
#include "shared/otpimage.h"
#include "support/recordinglauncher.h"
#include "support/outsidehex.h"
#include "support/testmain.h"

#include <QHash>
#include <QTest>

using namespace rigdesk;
using korvan::ScriptedPrompter;
using korvan::test::TestInstall;

namespace {

// Builds a data record (type 00) of an 8-bit object. The checksum field is a fixed 00 and is not
// computed, yet the tests expect such records to be laid, so the overlay must not hold an object
// to its sums.
QString record(int address, const QStringList& bytes)
{
    // The length field is the number of list entries, so each entry must be exactly one byte of
    // two hex digits. Address C000 with 05 and 06 gives :02C00000050600.
    QString r = QStringLiteral(":") + korvan::inttohex2(bytes.size()) + korvan::inttohex4(address) + QStringLiteral("00");
    for (const QString& b : bytes)
        r += b;
    return r + QStringLiteral("00");
}

// Rising bytes make a shifted or swapped byte visible in the image; equal bytes would hide it. The
// values wrap after FF, so a run from FE goes FE, FF, 00.
QStringList byteRun(int first, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out.append(korvan::inttohex2((first + i) & 0xFF));
    return out;
}

// A 4-bit object line: "@" + word address + eight words.
QString wordLine(int address, const QString& word, const QString& odd = QString())
{
    QString line = QStringLiteral("@") + korvan::inttohex4(address);
    // A given odd word replaces only the fourth of the eight, so a check that looked at just the
    // first word of a line would miss it.
    for (int k = 0; k < 8; ++k)
        line += QStringLiteral("  ") + (k == 3 && !odd.isEmpty() ? odd : word);
    return line;
}

// Stands in for the windows that the checks read from and write to. The tests fill rom, body8 and
// body4 as input and read the other members as the outcome.
struct FakeHost : BodyCheckHost {
    QStringList rom, body8, body4, checkImage, otpImage, body8Image;
    bool generate = true;
    // Holds the last state set for each download item. A missing key means the item was never
    // touched, which is different from disabled; the running-transfer test relies on that.
    QHash<QString, bool> items;
    QStringList cadsourceeditbox() const override { return rom; }
    void setGenerateEnabled(bool e) override { generate = e; }
    void setCheckImage(const QStringList& i) override { checkImage = i; }
    QStringList bodywriteeditbox() const override { return body8; }
    QStringList bit4writebox() const override { return body4; }
    void setOtpImage(const QStringList& i) override { otpImage = i; }
    void setBody8Image(const QStringList& l) override { body8Image = l; }
    void setDownloadItemEnabled(const QString& item, bool e) override { items.insert(item, e); }
    // Writes into the same lists that bodywriteeditbox() and bit4writebox() return, so lines set
    // here are what a later check reads.
    void setBodyLines(bool fourBit, const QStringList& l) override { (fourBit ? body4 : body8) = l; }
};

// The state with one chip selected (a tree of its own) and its keys
// pointed at a CAD file of the test's own, in an empty installation folder.
struct Rig {
    // Members are built in this order and destroyed in reverse: the state is handed the prompter
    // and launcher, and the checks are handed the state and host, so each must be declared after
    // what it uses.
    TestInstall install{false};
    ScriptedPrompter prompter;
    korvan::RecordingLauncher launcher;
    RigdeskState state{prompter, launcher};
    FakeHost host;
    BodyChecks checks{state, host};

    // An empty cad list writes no file at all, which is how a test gets a chip whose CAD file is
    // missing. The default chip type 8 is one whose blank 4-bit word is C000 unless a key says
    // otherwise.
    explicit Rig(const QStringList& cad, int chiptype = 8)
    {
        // The node must exist before the first setKey(), which writes to the selected chip.
        state.selectedchipnode = state.selecttree.addTop(QStringLiteral("TEST SERIES"))->addChild(QStringLiteral("chip"));
        setKey("select", QStringLiteral("true"));
        // The key holds a Windows path, while the file is written to CADTEST below the test's
        // installation folder; the checks have to map the one to the other to find it.
        setKey("emulatorpath", QStringLiteral("c:\\Program Files\\KORVAN ICE\\CADTEST"));
        setKey("cadfile", QStringLiteral("testcad.txt"));
        setKey("confirmid", QString::number(chiptype));
        // The chip type is kept twice, in the node's confirmid key and in the state. Both are set
        // from one number so that they cannot disagree in a test.
        state.chiptype = QString::number(chiptype);
        if (!cad.isEmpty())
            rigtest::writeLines(install, QStringLiteral("CADTEST/testcad.txt"), cad);
    }
    void setKey(const char* key, const QString& value)
    {
        korvan::writeKey(state.selectedchipnode, QString::fromLatin1(key), value);
    }
    QStringList texts() const { return prompter.texts(); }
};

// Makes the lines of a CAD file. Their positions matter as well as their text: the size of the
// first range is at index 4, the index cadFields() passes to cadsize(). A negative size2 leaves
// out the second range, whose lines follow CAD END.
QStringList cad(const QString& start, int size, int size2 = -1)
{
    // ROMEND is FFFF whatever the size, so the tests vary only the start and the size. The size is
    // decimal and padded to at least four digits: 16 becomes 0016, while 16384 keeps its five.
    QStringList lines = {QStringLiteral("TEST CAD INFORMATION"), QStringLiteral("BODY     8BIT"),
        QStringLiteral("ROMSTART:") + start, QStringLiteral("ROMEND:  FFFF"),
        QStringLiteral("ROMSIZE") + QStringLiteral("%1 WORDS").arg(size, 4, 10, QLatin1Char('0')),
        QStringLiteral("CAD END")};
    if (size2 >= 0)
        lines << QStringLiteral("BANK2ST: 1000") << QStringLiteral("BANK2E: 17FF")
              << QStringLiteral("ROMSIZE") + QStringLiteral("%1").arg(size2, 4, 10, QLatin1Char('0'));
    return lines;
}

} // namespace

// Tests the image and CAD functions directly, without a Rig: no chip, prompter or file takes part,
// so a failure here lies in the calculation itself.
class BodyImageTest : public QObject {
    Q_OBJECT
private slots:
    // Qt runs this before blankImageEnds() and then runs that test once per row. The image reaches
    // from the base to FFFF in records of 24 bytes, and a filler takes the rest. From C000 there
    // are 16384 bytes: 682 records make 16368, and 16 bytes remain at FFF0. From 0008 the rest is
    // 8 bytes; from 0010 the 65520 bytes divide evenly, so there is no filler.
    void blankImageEnds_data()
    {
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("blanks");
        QTest::addColumn<QString>("lastBlank");
        QTest::addColumn<QString>("filler");  // empty: none
        QTest::newRow("C000") << 0xC000 << 682 << "FFD8" << ":10FFF0000000000000000000000000000000000001";
        QTest::newRow("0008") << 0x0008 << 2730 << "FFE0" << ":08FFF800000000000000000001";
        QTest::newRow("0010") << 0x0010 << 2730 << "FFE8" << "";
    }
    void blankImageEnds()
    {
        QFETCH(int, base);
        QFETCH(int, blanks);
        QFETCH(QString, lastBlank);
        QFETCH(QString, filler);
        const QStringList image = blankotpimage(base);
        // The last 1 is the end record. Base C000 gives 682 + 1 + 1 = 684 lines.
        QCOMPARE(image.size(), blanks + (filler.isEmpty() ? 0 : 1) + 1);
        // Every record carries the checksum of its bytes.
        QCOMPARE(image.first(), korvan::HexRecord(base, QByteArray(24, '\0')).text());
        for (const QString& line : image)
            QVERIFY2(korvan::HexRecord::read(line, korvan::HexSum::Checked), qPrintable(line));
        // A full record has 59 characters: the colon, 8 digits of length, address and type, 48
        // digits for 24 bytes, and 2 of checksum. So data starts at character 9 and the address at
        // character 3, the offsets used throughout these tests.
        QCOMPARE(image.first().size(), 59);
        QCOMPARE(image.at(blanks - 1).mid(3, 4), lastBlank);
        if (!filler.isEmpty())
            QCOMPARE(image.at(blanks), filler);
        QCOMPARE(image.last(), QStringLiteral(":00000001FF"));
    }

    // C010 is byte 16 of the first image line, which ends before C018. Eight of the 16 bytes fit
    // there, at character 9 + 32, and the other eight open the second line.
    void recordSpansTwoImageLines()
    {
        korvan::OtpImage otp(0xC000);
        int rejects = 0;
        overlayobject(otp, {record(0xC010, byteRun(0xA0, 16)), QStringLiteral(":00000001FF")}, 0xC000,
            [&](int, const QString&) { ++rejects; });
        const QStringList image = otp.lines();
        QCOMPARE(rejects, 0);
        QCOMPARE(image.at(0).mid(9, 32), QString(32, QLatin1Char('0')));
        QCOMPARE(image.at(0).mid(9 + 32, 16), QStringLiteral("A0A1A2A3A4A5A6A7"));
        QCOMPARE(image.at(1).mid(9, 16), QStringLiteral("A8A9AAABACADAEAF"));
        QCOMPARE(image.at(1).mid(25, 32), QString(32, QLatin1Char('0')));
        QCOMPARE(image.at(1).size(), 59);
    }

    void recordBelowBaseIsSkipped()
    {
        korvan::OtpImage otp(0xC000);
        int rejects = 0;
        overlayobject(otp,
            {record(0xBFF8, byteRun(0x11, 8)), record(0xC018, byteRun(0x55, 2)), QStringLiteral(":00000001FF")},
            0xC000, [&](int, const QString&) { ++rejects; });
        const QStringList image = otp.lines();
        QCOMPARE(rejects, 1);
        QCOMPARE(image.at(1).mid(9, 4), QStringLiteral("5556"));
        // The first line must equal the blank one, checksum included, which shows that no byte of
        // the rejected record came in at the base.
        QCOMPARE(image.at(0), blankotpimage(0xC000).at(0));
    }

    // The image has 16-bit addresses: an extended address other than 0 is
    // rejected, and so is every record after it (they lie elsewhere than
    // their 16 bits say); one of 0 and a start address lay nothing.
    void extendedAddressesArePlaced()
    {
        korvan::OtpImage otp(0xC000);
        QList<int> rejects;
        QStringList whys;
        overlayobject(otp,
            {QStringLiteral(":020000040000FA"), record(0xC018, byteRun(0x55, 2)), QStringLiteral(":0400000500000010E7"),
                QStringLiteral(":020000040001F9"), record(0xC030, byteRun(0x11, 2)), QStringLiteral(":00000001FF")},
            0xC000, [&](int line, const QString& why) {
                rejects << line;
                whys << why;
            });
        QCOMPARE(rejects, (QList<int>{3, 4}));
        // Each told as what it is, not as an address below the ROM.
        QCOMPARE(whys.at(0), QStringLiteral("an extended linear address record (04) moves the addresses that follow by "
                                            "10000, which the OTP body image cannot take: its addresses are 16 bits, no "
                                            "extended address but 0"));
        QCOMPARE(whys.at(1), QStringLiteral("it follows line 4, after which no record lies where its own address says"));
        const QStringList image = otp.lines();
        QCOMPARE(image.at(1).mid(9, 4), QStringLiteral("5556"));
        QCOMPARE(image.at(2), blankotpimage(0xC000).at(2));
    }

    // A record that starts inside the image but runs past FFFF is cut, not rejected. FFFC is byte
    // 12 of the filler at FFF0, so 01 to 04 are laid and 05 to 08 fall away; an address that
    // wrapped would put them at the low end.
    void bytesBeyondTheImageAreDropped()
    {
        // FFD8: one blank record, the 16-byte filler at FFF0, the end.
        korvan::OtpImage otp(0xFFD8);
        QCOMPARE(otp.lines().size(), 3);
        overlayobject(otp, {record(0xFFFC, byteRun(1, 8)), QStringLiteral(":00000001FF")}, 0xFFD8, {});
        const QStringList image = otp.lines();
        // The filler's checksum is worked out anew after the overlay: 10 + FF + F0 + 01 + 02 + 03
        // + 04 is hex 209, and F7 brings the low byte to 00.
        QCOMPARE(image.at(1), QStringLiteral(":10FFF00000000000000000000000000001020304F7"));
        QCOMPARE(image.last(), QStringLiteral(":00000001FF"));
    }

    // The rows show the order of the choice. Type 34 alone gives 83FF, but with an 8-bit cpu it
    // gives FFFF, so the cpu key is looked at first. The flag gives 83FF to a type that is not
    // listed, and what is left gets C000.
    void blankWords_data()
    {
        QTest::addColumn<QString>("cpu8bit");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("flag83ff");
        QTest::addColumn<QString>("word");
        QTest::newRow("8-bit cpu") << "true" << 34 << "false" << "FFFF";
        QTest::newRow("listed type") << "false" << 34 << "false" << "83FF";
        QTest::newRow("last listed type") << "false" << 68 << "false" << "83FF";
        QTest::newRow("flag83ff") << "false" << 8 << "true" << "83FF";
        QTest::newRow("plain") << "false" << 8 << "false" << "C000";
    }
    void blankWords()
    {
        QFETCH(QString, cpu8bit);
        QFETCH(int, type);
        QFETCH(QString, flag83ff);
        QFETCH(QString, word);
        QCOMPARE(blank4bitword(cpu8bit, type, flag83ff), word);
    }

    void wordsBeyondTheRom()
    {
        // Two ROM lines: lines 3 on are beyond the ROM.
        const QStringList ok = {QString(), wordLine(0, QStringLiteral("1234")), wordLine(8, QStringLiteral("1234")),
            wordLine(0x10, QStringLiteral("C000")), wordLine(0x1000, QStringLiteral("5555")), QString()};
        // The line at word address 1000 holds 5555 but is not reported, and neither is the empty
        // last line: -1 means no line counts as overflow.
        QCOMPARE(first4bitoverflow(ok, 2, QStringLiteral("C000")), -1);
        QStringList bad = ok;
        bad.insert(4, wordLine(0x18, QStringLiteral("C000"), QStringLiteral("C001")));
        QCOMPARE(first4bitoverflow(bad, 2, QStringLiteral("C000")), 4);
        // The same lines fail with another blank word: C000 at index 3 now counts as code beyond
        // the ROM.
        QCOMPARE(first4bitoverflow(ok, 2, QStringLiteral("83FF")), 3);
    }

    void cadFields()
    {
        QCOMPARE(cadromstart(cad(QStringLiteral("C000"), 2048)), 0xC000);
        // An object line holds eight words and the object opens with an empty line: 2048 / 8 + 1 =
        // 257. A second range of 1024 words adds 128 lines and no further empty one.
        QCOMPARE(expectedobjlines(cad(QStringLiteral("0000"), 2048)), 257);
        // A size that is not a number reads as 0.
        QCOMPARE(expectedobjlines(cad(QStringLiteral("0000"), 2048, 1024)), 257 + 128);
        QCOMPARE(cadsize({QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x"),
                             QStringLiteral("ROMSIZEabcd")},
                     4),
            0);
    }
};

// Runs the checks through a Rig of each test's own and looks at the whole outcome: the message,
// the rejected mark in the state, the items enabled or disabled, and the image shown and saved.
class BodyChecksTest : public QObject {
    Q_OBJECT
private slots:
    void otpImageIsSavedAndBecomesTheBody()
    {
        Rig rig(cad(QStringLiteral("C000"), 16384));
        rig.host.body8 = {record(0xC000, byteRun(0x10, 16)), record(0xFFE0, byteRun(0x20, 4)),
            QStringLiteral(":00000001FF")};
        rig.checks.buildotpbodyimage();
        QVERIFY2(rig.prompter.records.isEmpty(), qPrintable(rig.texts().join('|')));
        QCOMPARE(rig.state.bodycoderejected, quint8(0));
        QCOMPARE(rig.host.items.value(QStringLiteral("bodycodedownload")), true);
        QCOMPARE(rig.host.otpImage.size(), 684);
        QCOMPARE(rig.host.otpImage.at(0).mid(9, 32), QStringLiteral("101112131415161718191A1B1C1D1E1F"));
        // FFE0 - C000 = 0x3FE0: line 0x3FE0 / 24 = 681, column 8.
        QCOMPARE(rig.host.otpImage.at(681).mid(9 + 16, 8), QStringLiteral("20212223"));
        // The finished image goes to three places that must agree: the OTP view, the 8-bit body
        // and downloadtemp.dat.
        QCOMPARE(rig.host.body8Image, rig.host.otpImage);
        QCOMPARE(rigtest::readLines(rig.install, QStringLiteral("downloadtemp.dat")), rig.host.otpImage);
        // The answer is empty when the outside reader agrees with the file; otherwise its text
        // becomes the failure message.
        const QString outside = korvan::test::outsideReaderDisagrees(rig.install.path(QStringLiteral("downloadtemp.dat")));
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
    }

    // A rejected record does not stop the work: 0100 lies below the base C000, yet the byte at
    // C000 is laid and the file is written. Only the download is barred.
    void rejectedRecordDisablesTheDownload()
    {
        Rig rig(cad(QStringLiteral("C000"), 16384));
        rig.host.body8 = {record(0x0100, byteRun(0x10, 16)), record(0xC000, byteRun(0x77, 1)),
            QStringLiteral(":00000001FF")};
        rig.checks.buildotpbodyimage();
        QCOMPARE(rig.texts(), QStringList{bodytexts::kDownload8Rejected});
        QCOMPARE(rig.state.bodycoderejected, quint8(1));
        // The default of true makes the test fail if the item was never set, since a missing key
        // would otherwise read as disabled.
        QCOMPARE(rig.host.items.value(QStringLiteral("bodycodedownload"), true), false);
        QCOMPARE(rig.host.otpImage.at(0).mid(9, 2), QStringLiteral("77"));
        QCOMPARE(rigtest::readLines(rig.install, QStringLiteral("downloadtemp.dat")), rig.host.otpImage);
    }

    void runningTransferKeepsTheDownloadAsItIs()
    {
        Rig rig(cad(QStringLiteral("C000"), 16384));
        // With this flag at 0 the check must leave the download item alone, neither enabling nor
        // disabling it.
        rig.state.threadstopflags[std::size_t(TransferThread::maskthread)].store(0);
        rig.host.body8 = {record(0xC000, byteRun(1, 4)), QStringLiteral(":00000001FF")};
        rig.checks.buildotpbodyimage();
        QVERIFY(!rig.host.items.contains(QStringLiteral("bodycodedownload")));
    }

    // With no body lines the blank image is still shown, but it neither becomes the body nor
    // reaches the disk.
    void emptyBodyLeavesTheBlankImage()
    {
        Rig rig(cad(QStringLiteral("C000"), 16384));
        rig.checks.buildotpbodyimage();
        QCOMPARE(rig.texts(), QStringList{bodytexts::kBody8Empty});
        QCOMPARE(rig.host.otpImage, blankotpimage(0xC000));
        QVERIFY(rig.host.body8Image.isEmpty());
        QVERIFY(!QFile::exists(rig.install.path(QStringLiteral("downloadtemp.dat"))));
    }

    void lowRecordOfTheOtpAddChip()
    {
        Rig rig(cad(QStringLiteral("0000"), 16384), 24);
        rig.setKey("otpadd", QStringLiteral("1"));
        // Image line 1152 starts at 1152 * 24 = 0x6C00.
        rig.host.body8 = {record(0x6C00, byteRun(0x40, 16)), QStringLiteral(":00000001FF")};
        rig.checks.buildotpbodyimage();
        QCOMPARE(rig.host.otpImage.first(), QStringLiteral(":1003F000404142434445464748494A4B4C4D4E4F85"));
        QCOMPARE(rig.host.otpImage.at(1).mid(3, 4), QStringLiteral("0000"));
        const QString outside = korvan::test::outsideReaderDisagrees(rig.install.path(QStringLiteral("downloadtemp.dat")));
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
    }

    // For a sub body the base comes from the motherrom key, read as hex, and not from the CAD
    // file, whose start is 0000 here.
    void subBodyUsesTheMotherRom()
    {
        Rig rig(cad(QStringLiteral("0000"), 16384));
        rig.setKey("subbody", QStringLiteral("true"));
        rig.setKey("motherrom", QStringLiteral("E000"));
        rig.host.body8 = {record(0xE000, byteRun(1, 1)), QStringLiteral(":00000001FF")};
        rig.checks.buildotpbodyimage();
        QCOMPARE(rig.host.otpImage.first().mid(3, 4), QStringLiteral("E000"));
        QCOMPARE(rig.host.otpImage.first().mid(9, 2), QStringLiteral("01"));
    }

    // Without the CAD file the check fails with one warning that names the full path in the
    // installation folder, and it makes no image.
    void missingCadFileIsReported()
    {
        Rig rig({});
        rig.host.rom = {QString()};
        QVERIFY(!rig.checks.checkobjromsize());
        QCOMPARE(rig.prompter.records.size(), 1);
        QCOMPARE(rig.prompter.records.first().caption, QStringLiteral("open file not found"));
        QCOMPARE(rig.prompter.records.first().icon, korvan::Prompter::Warning);
        QCOMPARE(rig.prompter.records.first().text, rig.install.path(QStringLiteral("CADTEST/testcad.txt")) + bodytexts::kCadNotFound);
        QVERIFY(rig.host.checkImage.isEmpty());
    }

    // Both a missing and a surplus line are refused, for the count must match exactly: 257 for one
    // range, 257 + 128 = 385 for two. The message depends on the number of ranges, not on the
    // direction of the error.
    void lineCountOfA4BitObject_data()
    {
        QTest::addColumn<int>("size2");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("message");  // empty: passes
        QTest::newRow("one range, match") << -1 << 257 << "";
        QTest::newRow("one range, short") << -1 << 256 << bodytexts::kLineCountOne;
        QTest::newRow("two ranges, match") << 1024 << 385 << "";
        QTest::newRow("two ranges, long") << 1024 << 386 << bodytexts::kLineCountTwo;
    }
    void lineCountOfA4BitObject()
    {
        QFETCH(int, size2);
        QFETCH(int, lines);
        QFETCH(QString, message);
        Rig rig(cad(QStringLiteral("0000"), 2048, size2));
        // A bodytype of 2 leads to the line count; the 8-bit test below uses 1, which leads to the
        // check of addresses against the ROM.
        rig.setKey("bodytype", QStringLiteral("2"));
        // Starts as false so that a passing row proves the check itself enables the generate
        // command.
        rig.host.generate = false;
        for (int i = 0; i < lines; ++i)
            rig.host.rom.append(i == 0 ? QString() : wordLine(8 * (i - 1), QStringLiteral("C000")));
        QCOMPARE(rig.checks.checkobjromsize(), message.isEmpty());
        QCOMPARE(rig.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(rig.host.generate, message.isEmpty());
        // Counting lines lays no bytes, so no check image is handed over.
        QVERIFY(rig.host.checkImage.isEmpty());
    }

    void romWindowCheckOf8BitObject()
    {
        Rig rig(cad(QStringLiteral("C000"), 16384));
        rig.setKey("bodytype", QStringLiteral("1"));
        rig.host.rom = {record(0xC000, byteRun(5, 2)), QStringLiteral(":00000001FF")};
        QVERIFY(rig.checks.checkobjromsize());
        QVERIFY(rig.prompter.records.isEmpty());
        QVERIFY(rig.host.generate);
        QCOMPARE(rig.host.checkImage.first().mid(9, 4), QStringLiteral("0506"));

        // Records below the ROM and a record in lower case: the lower-case
        // one is read as it is (its address in either case), the two below
        // the ROM refuse the object once, in one box.
        rig.prompter.records.clear();
        // Each prepend goes to the front, so the object ends up as 8010, 8000, C0A0, C000 and the
        // end record: rejected records come first and good ones follow.
        rig.host.rom.prepend(record(0x8000, byteRun(5, 2)));
        rig.host.rom.prepend(record(0x8010, byteRun(7, 2)));
        rig.host.rom.insert(2, record(0xC0A0, byteRun(0xAB, 2)).toLower());
        QVERIFY(!rig.checks.checkobjromsize());
        QCOMPARE(rig.texts(), QStringList{bodytexts::kRomRejected});
        QCOMPARE(rig.host.checkImage.at(6).mid(9 + 2 * 16, 4), QStringLiteral("ABAC"));
        // The first check left the command enabled, so this shows that a later refusal takes it
        // back.
        QVERIFY(!rig.host.generate);
        QCOMPARE(rig.state.bodycoderejected, quint8(1));
    }

    // The blank word is given as the lines beyond the ROM hold it, and the chip's keys and type
    // decide which one is right. Type 47 takes 83FF; the last row puts that word in a chip that
    // expects C000, so unused space counts as code.
    void fourBitWordsBeyondTheRom_data()
    {
        QTest::addColumn<QString>("cpu8bit");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("blank");
        QTest::addColumn<bool>("passes");
        QTest::newRow("C000 chip") << "false" << 8 << "C000" << true;
        QTest::newRow("83FF chip") << "false" << 47 << "83FF" << true;
        QTest::newRow("8-bit cpu") << "true" << 8 << "FFFF" << true;
        QTest::newRow("wrong blank") << "false" << 8 << "83FF" << false;
    }
    void fourBitWordsBeyondTheRom()
    {
        QFETCH(QString, cpu8bit);
        QFETCH(int, type);
        QFETCH(QString, blank);
        QFETCH(bool, passes);
        Rig rig(cad(QStringLiteral("0000"), 16), type);  // two ROM lines
        rig.setKey("cpu8bit", cpu8bit);
        // Indexes 1 and 2 fill the ROM of 16 words and may hold anything, while 3 and 4 must be
        // blank. The line at 1000 holds 1234 and still passes, as in wordsBeyondTheRom().
        rig.host.body4 = {QString(), wordLine(0, QStringLiteral("1111")), wordLine(8, QStringLiteral("2222")),
            wordLine(0x10, blank), wordLine(0x18, blank), wordLine(0x1000, QStringLiteral("1234"))};
        rig.checks.check4bitobjsize();
        QCOMPARE(rig.state.bodycoderejected, quint8(passes ? 0 : 1));
        QCOMPARE(rig.host.items.value(QStringLiteral("download4bit")), passes);
        QCOMPARE(rig.texts(), passes ? QStringList{} : QStringList{bodytexts::kDownload4Rejected});
    }
};

class DownloadSetupTest : public QObject {
    Q_OBJECT
private slots:
    // Type 30 has no file of its own and gets the common iceboard.hex. Types 19, 38 and 55 differ
    // only in a trailing letter of folder and file, so a mixed-up entry would be hard to notice
    // without these rows.
    void firmwareByChipType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("file");
        QTest::newRow("5") << 5 << "STD LCD\\KN01\\icekn01.hex";
        QTest::newRow("19") << 19 << "IR\\KI04B\\iceki04B.hex";
        QTest::newRow("24") << 24 << "IR\\KI07\\iceki07.hex";
        QTest::newRow("38") << 38 << "IR\\KI04\\iceki04.hex";
        QTest::newRow("55") << 55 << "IR\\KI04F\\iceki04F.hex";
        QTest::newRow("30") << 30 << "iceboard.hex";
    }
    void firmwareByChipType()
    {
        QFETCH(int, type);
        QFETCH(QString, file);
        // The function returns a Windows path under the fixed program folder, not one in the
        // test's installation, so no Rig is needed.
        QCOMPARE(iceboardfile(type), QStringLiteral("c:\\Program Files\\KORVAN ICE\\") + file);
    }
};

// A new test class has to be named here to be run. The include below must stay after the classes:
// they use Q_OBJECT inside a source file, so the code moc makes for them is compiled as part of
// it.
KORVAN_TEST_MAIN(BodyImageTest, BodyChecksTest, DownloadSetupTest)
#include "test_rigdesk_bodychecks.moc"
