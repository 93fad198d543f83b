// The ROM conversions both ways: the ROM text builder (layout, sums, banks,
// touch-pad edits, 8-bit record merge), the ROM text split (option list,
// word lines, 8-bit object image), the byte-exact round trips on demo chips
// through the windows' logic, and the errors that leave nothing half-built.
#include "rigdesk/builders/objandrom.h"
#include "chip/romtext/chipkinds.h"
#include "chip/romtext/rombuilder.h"
#include "rigdesk/builders/romtooptandobj.h"
#include "romconvtestsupport.h"
#include "chip/romtext/romrows.h"
#include "shared/hexrecord.h"
#include "shared/hextext.h"
#include "shared/installfolder.h"
#include "support/testmain.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace rigdesk;
using romtest::FakeHost;
using romtest::readBytes;
using romtest::readLines;

namespace {

// Option text of the builder: header, one option, "OPTION END" (the last
// line, which the builder leaves out); laid out as the chip's option
// template, which is the same.
const QStringList kOptionText = {"; option", "; customer:", "; code:", "OPTION1 1 RC on", "OPTION END"};

QString wordLine(int address, int word)
{
    QString line = QStringLiteral("@") + korvan::inttohex4(address);
    for (int j = 0; j < 8; ++j)
        line += QStringLiteral("  ") + korvan::inttohex4(word);
    return line;
}

struct Files {
    QTemporaryDir dir;
    // A chip without options, read from an option tree that was not refused.
    korvan::Tree noOptions;
    QString write(const QString& name, const QStringList& lines)
    {
        const QString path = dir.filePath(name);
        KORVAN_EXPECT(korvan::writeTextLines(path, lines));
        return path;
    }
};

// A build of a 4-bit chip: `lines` word lines of one word each, no mask file.
RomBuildInput fourBit(Files& f, int type, int lines, int word = 1)
{
    RomBuildInput in;
    in.tempedit = kOptionText;
    in.optionTemplate = kOptionText;
    in.options = TakenOptions(ChipOptions(f.noOptions, nullptr));
    in.chipType = type;
    in.bodytype = 2;
    in.cadsourceeditbox << QString();
    for (int l = 0; l < lines; ++l)
        in.cadsourceeditbox << wordLine(8 * l, word);
    // The ROM as large as the object's lines (one bank of at most 4096
    // words; lines past it are the second bank's).
    const int words = std::min(8 * lines, 4096);
    in.cadinformationfile = f.write(QStringLiteral("cad.txt"), {"CAD", "BODY 4BIT", "ROMSTART:0000",
        QStringLiteral("ROMEND:  ") + korvan::inttohex4(std::max(words, 1) - 1), QStringLiteral("ROMSIZE%1 WORDS").arg(words),
        "CAD END"});
    in.maskoptionfile = f.dir.filePath(QStringLiteral("missing.hex"));
    in.maskoptionfileShown = QStringLiteral("c:\\chip\\missing.hex");
    in.cad4bitfile = f.dir.filePath(QStringLiteral("cad4bitfile.rom"));
    return in;
}

RomBuildInput eightBit(Files& f, int base, const QStringList& records)
{
    RomBuildInput in = fourBit(f, 1, 0);
    in.bodytype = 1;
    in.cadsourceeditbox = records;
    in.cadinformationfile = f.write(QStringLiteral("cad8.txt"), {"CAD", "BODY 8BIT", QStringLiteral("ROMSTART:") +
        korvan::inttohex4(base), "ROMEND:  FFFF", "ROMSIZE", "CAD END"});
    return in;
}

// The code rows of an 8-bit ROM text with the given base.
QString row(const QStringList& rom, int address)
{
    for (const QString& line : rom)
        if (line.startsWith(korvan::inttohex4(address) + QStringLiteral("  ")))
            return line;
    return QString();
}

// Runs the builder window's generate and waits for the thread's result.
bool build(ObjAndRom& rom)
{
    QSignalSpy finished(&rom, &ObjAndRom::buildFinished);
    rom.menugenerate8bitClick();
    return korvan::test::waitUntil([&] { return finished.count() > 0; }, 10000);
}

} // namespace

class RomBuilderTest : public QObject {
    Q_OBJECT
private slots:
    void fourBitLayoutAndSecondBank()
    {
        Files f;
        const RomBuildResult r = buildRomText(fourBit(f, 12, 600));
        QVERIFY2(r.ok(), qPrintable(r.error));
        const QStringList& rom = r.rom;
        const int n = int(kOptionText.size());
        QCOMPARE(rom.mid(0, n - 1), kOptionText.mid(0, n - 1));
        QCOMPARE(rom[n - 1], QStringLiteral("KORVAN_BYTE NOT FOUND"));
        QCOMPARE(rom[n], QStringLiteral("KORVAN_SUM 0000"));
        // CAD lines but the last, then the code lines without "@".
        QCOMPARE(rom[n + 2], QStringLiteral("CAD"));
        QCOMPARE(rom[n + 6], QStringLiteral("ROMSIZE4096 WORDS"));
        QCOMPARE(rom[n + 7], wordLine(0, 1).mid(1));
        QCOMPARE(rom[n + 7 + 511], wordLine(8 * 511, 1).mid(1));
        // Object line 513 (address 1000) and on move down by 0x800.
        QCOMPARE(rom[n + 7 + 512], wordLine(0x800, 1).mid(1));
        QCOMPARE(rom[n + 7 + 599], wordLine(8 * 599 - 0x800, 1).mid(1));
        // 600 lines of eight words 1: 4800 = 0x12C0, also the total.
        QCOMPARE(rom[n + 1], QStringLiteral("KORVAN_TOTAL 12C0"));
        QCOMPARE(rom.mid(rom.size() - 6),
            (QStringList{"CHECKSUM 12C0", "BANK 0 END", "ROM END", "Board SW Version 0000", "Board HW Version 0000",
                "Board Xilinx Version 0000"}));
        QCOMPARE(r.notices.size(), 1);
        QCOMPARE(r.notices[0].caption, QStringLiteral("open file not found"));
        // The path shown as one local path.
        QCOMPARE(r.notices[0].text, QStringLiteral("c:/chip/missing.hex\n file not found.\n please confirm.\n"));
        QCOMPARE(readLines(f.dir.filePath(QStringLiteral("cad4bitfile.rom"))), fourBit(f, 12, 600).cadsourceeditbox);
    }

    void bankOneEndByChipType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("bank1");
        QTest::newRow("10") << 10 << true;
        QTest::newRow("13") << 13 << true;
        QTest::newRow("46") << 46 << true;
        QTest::newRow("12") << 12 << false;
    }

    void bankOneEndByChipType()
    {
        QFETCH(int, type);
        QFETCH(bool, bank1);
        Files f;
        const RomBuildResult r = buildRomText(fourBit(f, type, 2));
        QVERIFY(r.ok());
        QCOMPARE(r.rom[r.rom.size() - 6] == QLatin1String("BANK 1 END"), bank1);
        QCOMPARE(r.rom[r.rom.size() - (bank1 ? 7 : 6)], QStringLiteral("CHECKSUM 0010"));
    }

    void maskBytesAndAddWordsEnterTheSums()
    {
        Files f;
        RomBuildInput in = fourBit(f, 43, 1, 2);  // code sum 16
        in.maskoptionfile = f.write(QStringLiteral("mask.hex"),
            {":020000000400FA", ":0800010001020304050607086B", ":00000001FF"});
        QStringList add = {"add"};
        for (int l = 0; l < 6; ++l)
            add << wordLine(8 * l, 0x10);  // 48 words of 0x10
        add << "end";
        in.maskaddfile = f.write(QStringLiteral("add.txt"), add);
        in.maskhiddenon = true;
        const RomBuildResult r = buildRomText(in);
        QVERIFY2(r.ok(), qPrintable(r.error));
        const int n = int(kOptionText.size());
        // The bytes chip type 43's options give (none here: 08 00 00 00 00
        // 00 00, the OTP lock off) over the record's own (its eighth byte 08
        // stays).
        QCOMPARE(r.rom[n - 1], QStringLiteral("KORVAN_BYTE 0800000000000008"));
        // 0x10 mask bytes + 0x300 add words; the total also takes the code sum.
        QCOMPARE(r.rom[n], QStringLiteral("KORVAN_SUM 0310"));
        QCOMPARE(r.rom[n + 1], QStringLiteral("KORVAN_TOTAL 0320"));
        QVERIFY(r.notices.isEmpty());

        // The add file missing: its own box, no add words anywhere.
        in.maskaddfile = f.dir.filePath(QStringLiteral("none.txt"));
        in.maskaddfileShown = QStringLiteral("c:\\chip\\none.txt");
        const RomBuildResult m = buildRomText(in);
        QCOMPARE(m.rom[n], QStringLiteral("KORVAN_SUM 0010"));
        QCOMPARE(m.rom[n + 1], QStringLiteral("KORVAN_TOTAL 0020"));
        QCOMPARE(m.notices.size(), 1);
        QCOMPARE(m.notices[0].text, QStringLiteral("c:/chip/none.txt\n mask add file not found.\n please confirm.\n"));
    }

    void eightBitRecordsMergeIntoRows()
    {
        Files f;
        // 16 bytes at 8008: row 8000 positions 8-15, row 8010 positions 0-7.
        QByteArray bytes;
        for (int j = 0; j < 16; ++j)
            bytes.append(char(0xA0 + j));
        const QStringList fixed = {korvan::HexRecord(0x8008, bytes).text(), ":01FFFF0055AC",
            ":00000001FF"};
        const RomBuildResult r = buildRomText(eightBit(f, 0x8000, fixed));
        QVERIFY2(r.ok(), qPrintable(r.error));
        const QString r8000 = row(r.rom, 0x8000);
        QCOMPARE(r8000.mid(0, 30), QStringLiteral("8000  ") + QStringLiteral("00 ").repeated(8));
        QCOMPARE(r8000.mid(30, 24), QStringLiteral("A0 A1 A2 A3 A4 A5 A6 A7 "));
        QCOMPARE(row(r.rom, 0x8010).mid(6, 24), QStringLiteral("A8 A9 AA AB AC AD AE AF "));
        QCOMPARE(row(r.rom, 0xFFF0).mid(51, 3), QStringLiteral("55 "));
        // An end record that holds data is no record of Intel HEX: the
        // object is refused, its bytes merged nowhere.
        const RomBuildResult withData =
            buildRomText(eightBit(f, 0x8000, {fixed.at(0), fixed.at(1), QStringLiteral(":02900001EEEE91")}));
        QVERIFY2(withData.error.contains(QStringLiteral("line 3 (\":02900001EEEE91\"): not a whole Intel HEX record: "
                                                        "an end record (01) holds 0 data bytes, this one 2")),
            qPrintable(withData.error));
        // The ROM text's rows have 16-bit addresses: an extended address
        // other than 0 is refused, its records merged nowhere; one of 0 and
        // a start address change nothing.
        const RomBuildResult moved = buildRomText(
            eightBit(f, 0x8000, {QStringLiteral(":020000040001F9"), fixed.at(0), fixed.at(1), fixed.at(2)}));
        QVERIFY2(moved.error.contains(QStringLiteral("line 1 (\":020000040001F9\"): no record of the ROM text: an "
                                                     "extended linear address record (04) moves the addresses that "
                                                     "follow by 10000")),
            qPrintable(moved.error));
        const RomBuildResult same = buildRomText(eightBit(f, 0x8000,
            {QStringLiteral(":020000040000FA"), fixed.at(0), QStringLiteral(":0400000500000010E7"), fixed.at(1), fixed.at(2)}));
        QVERIFY2(same.ok(), qPrintable(same.error));
        QCOMPARE(row(same.rom, 0x8000), r8000);
        // Rows from 8000 to FFF0, 16 bytes each.
        const int n = int(kOptionText.size());
        QCOMPARE(r.rom[n + 7], r8000);
        QCOMPARE(r.rom.size(), n + 7 + 0x800 + 6);
        const int sum = (0xA0 * 16 + 120 + 0x55) & 0xFFFF;
        QCOMPARE(r.rom[r.rom.size() - 6], QStringLiteral("CHECKSUM ") + korvan::inttohex4(sum));
    }

    void touchPadEditsOfTheOptionText_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("touch");
        QTest::addColumn<int>("first");  // first edited line, -1 none
        QTest::newRow("40 without touch program") << 40 << "false" << 9;
        QTest::newRow("40 with touch program") << 40 << "true" << 9;
        QTest::newRow("42") << 42 << "false" << 16;
        QTest::newRow("42 with touch program") << 42 << "true" << 16;
        QTest::newRow("49 with touch program") << 49 << "true" << 16;
        QTest::newRow("49 without") << 49 << "false" << -1;
        QTest::newRow("53 with touch program") << 53 << "true" << 16;
        QTest::newRow("53 without") << 53 << "false" << -1;
        QTest::newRow("54 with touch program") << 54 << "true" << 16;
        QTest::newRow("54 without") << 54 << "false" << -1;
        QTest::newRow("41 with touch program") << 41 << "true" << -1;
    }

    void touchPadEditsOfTheOptionText()
    {
        QFETCH(int, type);
        QFETCH(QString, touch);
        QFETCH(int, first);
        Files f;
        RomBuildInput in = fourBit(f, type, 1);
        in.tempedit.clear();
        const QString filler = QStringLiteral("x").repeated(32);
        for (int l = 0; l < 22; ++l)
            in.tempedit << filler;
        in.optionTemplate = in.tempedit;
        in.touchprogramonvalue = touch;
        in.functionnumber = QStringLiteral("7");
        in.selectchecksum = QStringLiteral("A1B2");
        const RomBuildResult r = buildRomText(in);
        QVERIFY(r.ok());
        for (int l = 0; l < 21; ++l) {
            QString expected = filler;
            if (first < 0)
                ;
            else if (l == first)
                expected[16] = QLatin1Char('7');
            else if (l == first + 1)
                expected.replace(25, 4, QStringLiteral("A1B2"));
            else if (l == first + 2)
                expected.replace(20, 4, QStringLiteral("0000"));
            else if (l == first + 3)
                expected.replace(24, 4, QStringLiteral("0000"));
            QCOMPARE(r.rom[l], expected);
        }
    }

    void malformedInputBuildsNothing_data()
    {
        QTest::addColumn<int>("body");
        QTest::addColumn<QStringList>("object");
        QTest::addColumn<QStringList>("mask");
        QTest::addColumn<QString>("named");
        const QStringList mask = {":020000000400FA", ":0800010001020304050607086B", ":00000001FF"};
        QStringList badWord = {QString(), wordLine(0, 1)};
        badWord[1].replace(7, 4, QStringLiteral("0G12"));
        QTest::newRow("4-bit word not hex") << 2 << badWord << mask << QStringLiteral("line 2");
        QTest::newRow("4-bit short line") << 2 << QStringList{QString(), QStringLiteral("@0000  0001")} << mask
                                          << QStringLiteral("line 2");
        QTest::newRow("mask line 1 short") << 2 << QStringList{QString(), wordLine(0, 1)}
                                           << QStringList{":020000000400FA", ":0800010001"}
                                           << QStringLiteral("Mask-option file");
        QTest::newRow("8-bit data not hex") << 1 << QStringList{":02F00000ZZ0000", ":00000001FF"} << mask
                                            << QStringLiteral("line 1");
        QTest::newRow("8-bit record below the base") << 1 << QStringList{":021000001122BB", ":00000001FF"} << mask
                                                     << QStringLiteral("outside the ROM");
        QTest::newRow("8-bit record past FFFF") << 1 << QStringList{":04FFFE001122334455", ":00000001FF"} << mask
                                                << QStringLiteral("past FFFF");
        QTest::newRow("8-bit without end record") << 1 << QStringList{":02F000001122DB", ":02F01000334487"} << mask
                                                  << QStringLiteral("line 2 (\":02F01000334487\"): the last line is no end record");
        // An option text not laid out as the chip's option template.
        QTest::newRow("option text of another layout") << 2 << QStringList{QString(), wordLine(0, 1)} << mask
                                                       << QStringLiteral("Line 4 of the option text, \"OPTION2");
    }

    void malformedInputBuildsNothing()
    {
        QFETCH(int, body);
        QFETCH(QStringList, object);
        QFETCH(QStringList, mask);
        QFETCH(QString, named);
        Files f;
        RomBuildInput in = body == 1 ? eightBit(f, 0xF000, object) : fourBit(f, 8, 0);
        in.cadsourceeditbox = object;
        if (named.contains(QLatin1String("option text")))
            in.tempedit[3] = QStringLiteral("OPTION2 1 RC on");
        in.objectfileShown = QStringLiteral("c:\\chip\\body.obj");
        in.maskoptionfile = f.write(QStringLiteral("mask.hex"), mask);
        const RomBuildResult r = buildRomText(in);
        QVERIFY(!r.ok());
        QVERIFY2(r.error.contains(named), qPrintable(r.error));
        QVERIFY(r.rom.isEmpty());
    }
};

// The split of ROM texts the builder wrote: what goes in comes back.
RomSplitInput splitInput(const RomBuildInput& built, const RomBuildResult& r)
{
    RomSplitInput in;
    in.rom = r.rom;
    in.chipType = built.chipType;
    in.bodytype = built.bodytype;
    in.chipName = QStringLiteral("test chip");
    in.optionTemplate = built.optionTemplate;
    in.cadInfo = readLines(built.cadinformationfile);
    return in;
}

class RomSplitTest : public QObject {
    Q_OBJECT
private slots:
    // The code rows against the ROM the chip holds: word rows against the
    // ROM size of the CAD information (2048 words: 256 rows), byte rows
    // against the ROM from its start to FFFF. A text whose rows end at the
    // ROM's last row is taken; one row more is refused at that row, one row
    // fewer at the CHECKSUM line. The code is all zeros, so the row added or
    // taken away leaves every sum as it was: the rows alone are wrong.
    void codeRowsAtTheRomsEnd_data()
    {
        QTest::addColumn<int>("body");
        QTest::addColumn<int>("rows");  // -1: one fewer; 0: as built; 1: one more
        QTest::addColumn<QString>("says");
        QTest::newRow("word rows, the ROM's last") << 2 << 0 << QString();
        QTest::newRow("word rows, one past the ROM")
            << 2 << 1 << QStringLiteral("is a code row more than the ROM's 256 rows (2048 words) below address 1000");
        QTest::newRow("word rows, one short of the ROM")
            << 2 << -1 << QStringLiteral("the code has 255 rows below address 1000 where the ROM holds 256");
        QTest::newRow("byte rows, the ROM's last") << 1 << 0 << QString();
        QTest::newRow("byte rows, one past FFFF") << 1 << 1 << QStringLiteral("is a code row past address FFFF");
        QTest::newRow("byte rows, one short of FFFF")
            << 1 << -1 << QStringLiteral("stands where the code row of address FFF0 belongs");
    }
    void codeRowsAtTheRomsEnd()
    {
        QFETCH(int, body);
        QFETCH(int, rows);
        QFETCH(QString, says);
        Files f;
        const RomBuildInput built =
            body == 1 ? eightBit(f, 0xF000, {korvan::HexRecord::end().text()}) : fourBit(f, 8, 256, 0);
        const RomBuildResult rom = buildRomText(built);
        QVERIFY2(rom.ok(), qPrintable(rom.error));
        RomSplitInput in = splitInput(built, rom);
        int checksum = 0;
        while (checksum < in.rom.size() && !in.rom.at(checksum).startsWith(kChecksumKey))
            ++checksum;
        const QString last = in.rom.value(checksum - 1);
        QCOMPARE(last.left(4), QLatin1String(body == 1 ? "FFF0" : "07F8"));
        if (rows > 0)
            in.rom.insert(checksum, (body == 1 ? QStringLiteral("0000") : QStringLiteral("0800")) + last.mid(4));
        else if (rows < 0)
            in.rom.removeAt(checksum - 1);
        const RomSplitResult r = splitRomText(in);
        if (rows == 0) {
            QVERIFY2(r.ok(), qPrintable(r.error));
            if (body == 1)
                QCOMPARE(r.object.size(), rigdesk::blankObjectImage(0xF000).size());
            else
                QCOMPARE(r.object, built.cadsourceeditbox);
            return;
        }
        QVERIFY(!r.ok());
        // The row past the ROM is named; a missing row at the line that
        // stands in its place.
        const int named = rows > 0 ? checksum + 1 : checksum;
        QVERIFY2(r.error.startsWith(QStringLiteral("Line %1 of the ROM text, ").arg(named)), qPrintable(r.error));
        QVERIFY2(r.error.contains(says), qPrintable(r.error));
        QVERIFY(r.object.isEmpty());
        QVERIFY(r.options.isEmpty());
    }

    void blankObjectImage_data()
    {
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("records");
        QTest::addColumn<QString>("lastData");
        QTest::addColumn<int>("filler");
        QTest::newRow("8000") << 0x8000 << 1365 << "FFE0" << 8;
        QTest::newRow("8008") << 0x8008 << 1365 << "FFE8" << 0;
        QTest::newRow("F000") << 0xF000 << 170 << "FFD8" << 16;
    }

    void blankObjectImage()
    {
        QFETCH(int, base);
        QFETCH(int, records);
        QFETCH(QString, lastData);
        QFETCH(int, filler);
        const QStringList image = rigdesk::blankObjectImage(base);
        // Every record carries the checksum of the bytes it holds.
        QCOMPARE(image.first(), korvan::HexRecord(base, QByteArray(24, '\0')).text());
        QCOMPARE(image.first(), QStringLiteral(":18") + korvan::inttohex4(base) + QStringLiteral("00")
                + QStringLiteral("0").repeated(48) + korvan::inttohex2((0x100 - ((0x18 + base / 256 + base % 256) & 0xFF)) & 0xFF));
        QCOMPARE(image.last(), QStringLiteral(":00000001FF"));
        QCOMPARE(image.at(records - 1).mid(3, 4), lastData);
        QCOMPARE(image.size(), records + (filler == 0 ? 1 : 2));
        if (filler == 16)
            QCOMPARE(image.at(records), QStringLiteral(":10FFF0000000000000000000000000000000000001"));
        if (filler == 8)
            QCOMPARE(image.at(records), QStringLiteral(":08FFF800000000000000000001"));
    }

    void eightBitCodeFillsTheRecordsInOrder()
    {
        // Row a holds the bytes a/16 .. a/16 + 15: the object that makes it.
        Files f;
        QStringList records;
        for (int a = 0x8000; a <= 0xFFF0; a += 16) {
            QByteArray bytes;
            for (int j = 0; j < 16; ++j)
                bytes.append(char((a / 16 + j) & 0xFF));
            records << korvan::HexRecord(a, bytes).text();
        }
        records << korvan::HexRecord::end().text();
        const RomBuildInput built = eightBit(f, 0x8000, records);
        const RomBuildResult rom = buildRomText(built);
        QVERIFY2(rom.ok(), qPrintable(rom.error));
        const RomSplitResult r = splitRomText(splitInput(built, rom));
        QVERIFY2(r.ok(), qPrintable(r.error));
        QVERIFY(r.objectImage);
        // The option text comes back with its last line.
        QCOMPARE(r.options, kOptionText);
        QCOMPARE(r.object.size(), 1365 + 2);
        // Row 8000 holds 00..0F, row 8010 01..10: the first record takes all
        // of the first row and half of the second.
        QCOMPARE(r.object[0].mid(9, 48), QStringLiteral("000102030405060708090A0B0C0D0E0F0102030405060708"));
        QCOMPARE(r.object[1].mid(9, 16), QStringLiteral("090A0B0C0D0E0F10"));
        // The filler takes the last eight bytes (FFF8 to FFFF).
        QCOMPARE(r.object[1365].left(25), QStringLiteral(":08FFF8000708090A0B0C0D0E"));
        // Each record's checksum is that of its bytes.
        for (const QString& line : r.object)
            QVERIFY2(korvan::HexRecord::read(line, korvan::HexSum::Checked), qPrintable(line));
    }

    // Word-line ROM texts the builder wrote give back the object and the
    // option file they were made of.
    void wordLinesComeBack_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QStringList>("options");   // the option text the ROM text was built from
        QTest::addColumn<QStringList>("optionTemplate");  // the selected chip's, the split reads by
        QTest::addColumn<QStringList>("expected");  // the option list the split gives
        QTest::newRow("type 8") << 8 << 256 << kOptionText << kOptionText << kOptionText;
        QTest::newRow("type 10: BANK 1 END") << 10 << 256 << kOptionText << kOptionText << kOptionText;
        // Type 46 also closes with "BANK 1 END": its CHECKSUM line is no
        // code line of the object.
        QTest::newRow("type 46: BANK 1 END") << 46 << 256 << kOptionText << kOptionText << kOptionText;
        // Object lines from 513 on (address 1000 on) are labelled 800 lower
        // in the ROM text and get their own address back.
        QTest::newRow("second bank") << 12 << 600 << kOptionText << kOptionText << kOptionText;
        // A ROM text of type 31 made without the transistor option's line
        // (as older builds made it) gets the line back where the chip's
        // option template has it.
        QStringList ki04 = {"; KI04 code option", "; customer:", "; code:"};
        for (int i = 1; i <= 8; ++i)
            ki04 << QStringLiteral("OPTION%1 1 o").arg(i);
        ki04 << "OPTION11 00 0000 multi programming yes no" << "OPTION END";
        QStringList ki04Back = ki04;
        ki04Back.insert(11, QStringLiteral("OPTION10 1 Built-in transistor or external PNP transistor"));
        QTest::newRow("type 31 without the transistor line") << 31 << 256 << ki04 << ki04Back << ki04Back;
    }

    void wordLinesComeBack()
    {
        QFETCH(int, type);
        QFETCH(int, lines);
        QFETCH(QStringList, options);
        QFETCH(QStringList, optionTemplate);
        QFETCH(QStringList, expected);
        Files f;
        RomBuildInput built = fourBit(f, type, lines);
        built.tempedit = options;
        built.optionTemplate = options;
        const RomBuildResult rom = buildRomText(built);
        QVERIFY2(rom.ok(), qPrintable(rom.error));
        RomSplitInput in = splitInput(built, rom);
        in.optionTemplate = optionTemplate;
        const RomSplitResult r = splitRomText(in);
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(r.object, built.cadsourceeditbox);
        QCOMPARE(r.options, expected);
    }
};

class RoundTripTest : public QObject {
    Q_OBJECT
private slots:
    // kf02 (4-bit): option and object files to a ROM text, the ROM text back
    // to option and object files, and those to the same ROM text again.
    void fourBitDemoChipBothWays()
    {
        korvan::test::TestInstall install;
        FakeHost host(install, romtest::kf02);
        const QString folder = install.path(QStringLiteral("SAMPLES/kf02/"));
        const QString opt = host.dataPath(QStringLiteral("optioncad"));
        const QString obj = host.keyPath(QStringLiteral("confirmletterbody"));

        ObjAndRom builder(host);
        host.prompts.answerFile(opt);
        builder.menuoptionfileClick();
        QCOMPARE(builder.optionlinecount, 21);
        QCOMPARE(korvan::localPath(korvan::keyValue(host.chip, QStringLiteral("confirmletteroption"))), opt);
        QCOMPARE(host.optionSaves, 1);
        QCOMPARE(host.reselects, 1);
        host.prompts.answerFile(obj);
        builder.menucodefileClick();
        QCOMPARE(builder.cadsourceeditbox, readLines(obj));
        host.prompts.answerFile(folder + QStringLiteral("first.rom"));
        QVERIFY(build(builder));
        QVERIFY(builder.menugenerate8bitEnabled);
        const QStringList rom = readLines(folder + QStringLiteral("first.rom"));
        QCOMPARE(rom, builder.cadmapeditbox);
        QCOMPARE(korvan::localPath(korvan::keyValue(host.chip, QStringLiteral("romname"))), folder + QStringLiteral("first.rom"));
        QCOMPARE(korvan::localPath(korvan::keyValue(romtest::FakeHost(install).chip, QStringLiteral("romname"))),
            folder + QStringLiteral("first.rom"));
        // The mask bytes of the demo's options (the first choice of every
        // option); 256 code lines after the 20 option lines and the five CAD
        // lines.
        QCOMPARE(rom[20], QStringLiteral("KORVAN_BYTE FAFFFFFFF0C5FFE2"));
        QCOMPARE(rom[27], QStringLiteral("ROMSIZE2048 WORDS"));
        QCOMPARE(rom[28], readLines(obj)[1].mid(1));
        QCOMPARE(rom.size(), 20 + 3 + 5 + 256 + 6);

        RomToOptAndObj split(host);
        host.prompts.answerFile(folder + QStringLiteral("first.rom"));
        split.menuromfileClick();
        QCOMPARE(split.page, RomToOptAndObj::RomPage);
        split.menugenerateoptandobjClick();
        QVERIFY(split.lastGenerateOk());
        host.prompts.answerFile(folder + QStringLiteral("back.opt"));
        split.menusaveasoptClick();
        // The dialog proposes the ROM's name with the file's extension.
        QVERIFY(host.prompts.last()->text.startsWith(folder + QStringLiteral("first.opt|")));
        host.prompts.answerFile(folder + QStringLiteral("back.obj"));
        split.menusaveasobjClick();
        // The word lines come back byte for byte.
        QCOMPARE(readBytes(folder + QStringLiteral("back.obj")), readBytes(obj));

        ObjAndRom again(host);
        host.prompts.answerFile(folder + QStringLiteral("back.opt"));
        again.menuoptionfileClick();
        host.prompts.answerFile(folder + QStringLiteral("back.obj"));
        again.menucodefileClick();
        host.prompts.answerFile(folder + QStringLiteral("second.rom"));
        QVERIFY(build(again));
        QCOMPARE(readBytes(folder + QStringLiteral("second.rom")), readBytes(folder + QStringLiteral("first.rom")));

        // A ROM named without an extension: the proposal keeps its whole
        // name, never a name cut short.
        QVERIFY(QFile::copy(folder + QStringLiteral("first.rom"), folder + QStringLiteral("release7")));
        RomToOptAndObj bare(host);
        host.prompts.answerFile(folder + QStringLiteral("release7"));
        bare.menuromfileClick();
        bare.menugenerateoptandobjClick();
        QVERIFY(bare.lastGenerateOk());
        bare.menusaveasoptClick();
        QVERIFY2(host.prompts.last()->text.startsWith(folder + QStringLiteral("release7.opt|")),
            qPrintable(host.prompts.last()->text));
    }

    // ki02 (8-bit, ROM from F000, its mask-option file taken away): Intel HEX
    // records to dump rows, the rows to the object image and back.
    void eightBitDemoChipBothWays()
    {
        korvan::test::TestInstall install;
        QVERIFY(QFile::remove(install.path(QStringLiteral("IR/KI02/ki02mask.hex"))));
        FakeHost host(install, romtest::ki02);
        const QString folder = install.path(QStringLiteral("SAMPLES/ki02/"));
        QDir().mkpath(folder);
        QStringList records = {":10F000001C83DF6B64D8A42C2163CB78DFC0C24C97", ":05F12300A1A2A3A4A5B8",
            ":08F1FC00B1B2B3B4B5B6B7B867", ":08FFF800C1C2C3C4C5C6C7C8DD", ":00000001FF"};
        QVERIFY(korvan::writeTextLines(folder + QStringLiteral("ki02.obj"), records));
        QStringList opt = readLines(host.dataPath(QStringLiteral("optioncad")));
        opt[3] = QStringLiteral("OPTION 0 CLOCK455K SELECT");
        QVERIFY(korvan::writeTextLines(folder + QStringLiteral("ki02.opt"), opt));

        ObjAndRom builder(host);
        host.prompts.answerFile(folder + QStringLiteral("ki02.opt"));
        builder.menuoptionfileClick();
        host.prompts.answerFile(folder + QStringLiteral("ki02.obj"));
        builder.menucodefileClick();
        host.prompts.answerFile(folder + QStringLiteral("first"));  // ".rom" added
        QVERIFY(build(builder));
        // The option went into the tree; the missing mask-option file was
        // reported after the build.
        QCOMPARE(romtest::markers(host.optionChip), QList<int>{1});
        QCOMPARE(host.prompts.count(QStringLiteral("box")), 1);
        const QStringList rom = readLines(folder + QStringLiteral("first.rom"));
        QVERIFY(!rom.isEmpty());
        const int n = int(opt.size());
        QCOMPARE(rom[n - 1], QStringLiteral("KORVAN_BYTE NOT FOUND"));
        QCOMPARE(rom[n + 7], QStringLiteral("F000  1C 83 DF 6B 64 D8 A4 2C 21 63 CB 78 DF C0 C2 4C "));
        QCOMPARE(row(rom, 0xF120), QStringLiteral("F120  00 00 00 A1 A2 A3 A4 A5 ") + QStringLiteral("00 ").repeated(8));
        QCOMPARE(row(rom, 0xF200).left(18), QStringLiteral("F200  B5 B6 B7 B8 "));
        QCOMPARE(row(rom, 0xFFF0).mid(30), QStringLiteral("C1 C2 C3 C4 C5 C6 C7 C8 "));

        RomToOptAndObj split(host);
        host.prompts.answerFile(folder + QStringLiteral("first.rom"));
        split.menuromfileClick();
        split.menugenerateoptandobjClick();
        QVERIFY(split.lastGenerateOk());
        QCOMPARE(split.cadobjeditbox, readLines(korvan::localPath(kTempTransformPath)));
        QCOMPARE(split.cadobjeditbox.size(), 170 + 2);
        // The option file comes back whole: the line the ROM text leaves out
        // is the last line of the chip's option CAD file ("OPTION END").
        QCOMPARE(split.cadopteditbox, opt);
        host.prompts.answerFile(folder + QStringLiteral("back.opt"));
        split.menusaveasoptClick();
        host.prompts.answerFile(folder + QStringLiteral("back.obj"));
        split.menusaveasobjClick();

        ObjAndRom again(host);
        host.prompts.answerFile(folder + QStringLiteral("back.opt"));
        again.menuoptionfileClick();
        host.prompts.answerFile(folder + QStringLiteral("back.obj"));
        again.menucodefileClick();
        host.prompts.answerFile(folder + QStringLiteral("second.rom"));
        QVERIFY(build(again));
        QCOMPARE(readBytes(folder + QStringLiteral("second.rom")), readBytes(folder + QStringLiteral("first.rom")));
    }

    // A sub-body chip (ki02 made one, mother ROM E000): the ROM text starts
    // at the mother ROM, where the split reads it back from, so the object
    // comes back unchanged.
    void subBodyChipBuildsFromItsMotherRom()
    {
        korvan::test::TestInstall install;
        FakeHost host(install, romtest::ki02);
        korvan::writeKey(host.chip, QStringLiteral("subbody"), QStringLiteral("true"));
        korvan::writeKey(host.chip, QStringLiteral("motherrom"), QStringLiteral("E000"));
        const QString folder = install.path(QStringLiteral("SAMPLES/ki02/"));
        QDir().mkpath(folder);
        QVERIFY(korvan::writeTextLines(folder + QStringLiteral("sub.obj"), {":04E00800A1A2A3A48A", ":00000001FF"}));
        ObjAndRom builder(host);
        builder.tempedit = readLines(host.dataPath(QStringLiteral("optioncad")));
        host.prompts.answerFile(folder + QStringLiteral("sub.obj"));
        builder.menucodefileClick();
        QCOMPARE(host.objchecks, 1);
        host.prompts.answerFile(folder + QStringLiteral("sub.rom"));
        QVERIFY(build(builder));
        const QStringList rom = readLines(folder + QStringLiteral("sub.rom"));
        const int n = int(builder.tempedit.size());
        QCOMPARE(rom.value(n + 7), QStringLiteral("E000  ") + QStringLiteral("00 ").repeated(8)
                + QStringLiteral("A1 A2 A3 A4 ") + QStringLiteral("00 ").repeated(4));

        RomToOptAndObj split(host);
        host.prompts.answerFile(folder + QStringLiteral("sub.rom"));
        split.menuromfileClick();
        split.menugenerateoptandobjClick();
        QVERIFY(split.lastGenerateOk());
        QVERIFY(split.cadobjeditbox.value(0).startsWith(QStringLiteral(":18E00000") + QStringLiteral("00").repeated(8)
            + QStringLiteral("A1A2A3A4")));
    }

    // Generate And Put To System: the object saved and put on the download
    // window's body page, its key set, the option tree written.
    void generateAndPutToSystem()
    {
        korvan::test::TestInstall install;
        FakeHost host(install, romtest::kf02);
        const QString folder = install.path(QStringLiteral("SAMPLES/kf02/"));
        QStringList opt = readLines(host.dataPath(QStringLiteral("optioncad")));
        opt[3] = QStringLiteral("OPTION1 0 RC on");
        QVERIFY(korvan::writeTextLines(folder + QStringLiteral("src.opt"), opt));
        ObjAndRom builder(host);
        host.prompts.answerFile(folder + QStringLiteral("src.opt"));
        builder.menuoptionfileClick();
        host.prompts.answerFile(host.keyPath(QStringLiteral("confirmletterbody")));
        builder.menucodefileClick();
        host.prompts.answerFile(folder + QStringLiteral("release.rom"));
        QVERIFY(build(builder));
        // Back to the first choice before the ROM text is put to the system.
        korvan::markChoice(host.optionChip->child(0), 0);

        RomToOptAndObj split(host);
        host.prompts.answerFile(folder + QStringLiteral("release.rom"));
        split.menuromfileClick();
        QCOMPARE(split.romfilename, folder + QStringLiteral("release.rom"));
        const int reselects = host.reselects;
        const int optionSaves = host.optionSaves;
        host.prompts.answerFile(QString());  // the object's save dialog cancelled
        split.menugenerateandputtosystemClick();
        // The command is not done: no object, nothing put, the options and
        // the chip's body download as they were.
        QVERIFY(host.bodyLines.isEmpty());
        QCOMPARE(host.reselects, reselects);
        QCOMPARE(host.optionSaves, optionSaves);
        QCOMPARE(romtest::markers(host.optionChip)[0], 0);
        QVERIFY(!QFile::exists(folder + QStringLiteral("release.obj")));

        // Done: the object saved with the options and the key naming it, as
        // one change, then put on the download window's body page.
        host.prompts.answerFile(folder + QStringLiteral("release.obj"));
        split.menugenerateandputtosystemClick();
        QCOMPARE(host.optionSaves, optionSaves + 1);
        QCOMPARE(host.reselects, reselects + 1);
        QCOMPARE(romtest::markers(host.optionChip)[0], 1);
        QCOMPARE(host.bodyCaption, QStringLiteral("Korvan Download kf02") + folder + QStringLiteral("release.obj"));
        QCOMPARE(host.bodyLines, readLines(folder + QStringLiteral("release.obj")));
        QCOMPARE(korvan::localPath(korvan::keyValue(host.chip, QStringLiteral("body4load"))), folder + QStringLiteral("release.obj"));

        host.bodyLines.clear();
        host.prompts.answerFile(folder + QStringLiteral("release.obj"));
        split.menuobjtobodycodeClick();
        QCOMPARE(host.bodyCaption, QStringLiteral("Korvan Download kf02") + folder + QStringLiteral("release.obj"));
        QCOMPARE(host.bodyLines, readLines(host.keyPath(QStringLiteral("confirmletterbody"))));
        // A 4-bit body goes to the page its download sends from.
        QVERIFY(!host.bodyEightBit);
        QCOMPARE(korvan::localPath(korvan::keyValue(host.chip, QStringLiteral("body4load"))), folder + QStringLiteral("release.obj"));
        const korvan::ScriptedPrompter::Record* save = nullptr;
        for (const auto& r : host.prompts.records)
            if (r.kind == QLatin1String("save"))
                save = &r;
        QVERIFY(save);

        // A cancelled save later still puts the file saved before.
        host.bodyLines.clear();
        host.prompts.answerFile(QString());
        split.menuobjtobodycodeClick();
        QCOMPARE(host.bodyLines, readLines(host.keyPath(QStringLiteral("confirmletterbody"))));
    }

    void emptyListsAndMissingFiles()
    {
        korvan::test::TestInstall install;
        FakeHost host(install, romtest::kf02);
        RomToOptAndObj split(host);
        split.menugenerateoptandobjClick();
        split.menusaveasoptClick();
        split.menusaveasobjClick();
        split.menugenerateandputtosystemClick();
        QCOMPARE(host.prompts.texts(), (QStringList{kRomListEmpty, kOptListEmptyForSave, kObjListEmpty, kRomListEmpty}));

        ObjAndRom builder(host);
        host.prompts.clear();
        builder.menugenerate8bitClick();
        builder.tempedit = QStringList{"x"};
        builder.menugenerate8bitClick();
        QCOMPARE(host.prompts.texts(), (QStringList{kOptTextEmpty, kObjTextEmpty}));
        QVERIFY(!builder.building());

        // Missing files: the box, lists and keys as they were; a missing
        // object file also turns the generate command off.
        host.prompts.clear();
        const QString gone = install.path(QStringLiteral("nothing.obj"));
        host.prompts.answerFile(gone);
        builder.menucodefileClick();
        QVERIFY(!builder.menugenerate8bitEnabled);
        host.prompts.answerFile(gone);
        split.menuromfileClick();
        QCOMPARE(host.prompts.count(QStringLiteral("box")), 2);
        QCOMPARE(host.prompts.last()->caption, QStringLiteral("open file not found"));
        QCOMPARE(host.prompts.last()->text, gone + QStringLiteral("\n file not found.\n please confirm.\n"));
        QVERIFY(split.cadromeditbox.isEmpty());
        QCOMPARE(host.selectionSaves, 0);

        // A malformed ROM text: the message, the lists left as they were and
        // no object image written.
        QVERIFY(korvan::writeTextLines(install.path(QStringLiteral("short.rom")), {"one", "two"}));
        host.prompts.answerFile(install.path(QStringLiteral("short.rom")));
        split.menuromfileClick();
        split.cadopteditbox = QStringList{"kept"};
        split.menugenerateoptandobjClick();
        QVERIFY(!split.lastGenerateOk());
        QCOMPARE(host.prompts.last()->caption, QStringLiteral("ROM text error"));
        QCOMPARE(split.cadopteditbox, QStringList{"kept"});
        QVERIFY(!QFile::exists(korvan::localPath(kTempTransformPath)));
    }

    // The option file command after a requested put to the system runs
    // Option To Item Option once; a cancelled load leaves the request.
    void putToSystemRequest()
    {
        korvan::test::TestInstall install;
        FakeHost host(install, romtest::kf02);
        RomToOptAndObj split(host);
        split.puttosystemrequest = 1;
        host.prompts.answerFile(QString());
        split.menuloadoptionfileClick();
        QCOMPARE(split.puttosystemrequest, quint8(1));
        QCOMPARE(host.reselects, 0);
        host.prompts.answerFile(host.dataPath(QStringLiteral("optioncad")));
        split.menuloadoptionfileClick();
        QCOMPARE(split.puttosystemrequest, quint8(0));
        QCOMPARE(host.reselects, 1);
        QCOMPARE(host.optionSaves, 1);
    }
};

// "OBJ And OPT To ROM" of the main window prepares the builder by chip.
class PrepareTest : public QObject {
    Q_OBJECT
private slots:
    void fixedOptionChips_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("touch");
        QTest::addColumn<bool>("customer");   // the customer option file is loaded
        QTest::addColumn<bool>("body");       // the body object is loaded, the manual items off
        QTest::addColumn<int>("functionLine");  // the line the function number is patched into (-1: none)
        QTest::addColumn<int>("checksumLine");  // the line the selection checksum is patched into (-1: none)
        QTest::newRow("40") << "40" << "false" << true << true << 9 << 10;
        QTest::newRow("40 with touch program") << "40" << "true" << true << true << 9 << 10;
        QTest::newRow("42 without touch program: manual") << "42" << "false" << false << false << -1 << -1;
        QTest::newRow("42 with touch program") << "42" << "true" << true << true << -1 << 17;
        QTest::newRow("41 with touch program: no customer file") << "41" << "true" << false << true << -1 << -1;
    }

    void fixedOptionChips()
    {
        QFETCH(QString, type);
        QFETCH(QString, touch);
        QFETCH(bool, customer);
        QFETCH(bool, body);
        QFETCH(int, functionLine);
        QFETCH(int, checksumLine);
        korvan::test::TestInstall install;
        FakeHost host(install, romtest::Place{9, 0});  // kp01
        host.type = type;
        host.touch = touch;
        // A customer option file as long as the chips' are, with a text of
        // its own on every line.
        QStringList customerLines;
        for (int l = 0; l < 20; ++l)
            customerLines << QStringLiteral("line %1 ").arg(l, 2, 10, QLatin1Char('0')) + QStringLiteral("-").repeated(24);
        // (Chip type 41 has none: kp01's is there.)
        const QString customerFile = korvan::customerOptionFile(type.toInt());
        const QString customerPath = korvan::localPath(customerFile.isEmpty() ? korvan::customerOptionFile(40) : customerFile);
        QDir().mkpath(QFileInfo(customerPath).path());
        QVERIFY(korvan::writeTextLines(customerPath, customerLines));
        const QString bodyPath = host.keyPath(QStringLiteral("confirmletterbody"));
        QDir().mkpath(QFileInfo(bodyPath).path());
        const QStringList bodyLines = {"", wordLine(0, 1)};
        QVERIFY(korvan::writeTextLines(bodyPath, bodyLines));
        korvan::writeKey(host.chip, QStringLiteral("function number"), QStringLiteral("5"));

        ObjAndRom builder(host);
        builder.cadmapeditbox = QStringList{"as it was"};
        builder.optionlinecount = 1;
        builder.objandopttoromClick();

        const bool manual = type == QLatin1String("42") && touch != QLatin1String("true");
        QCOMPARE(builder.menuoptionfileEnabled, manual);
        QCOMPARE(builder.menucodefileEnabled, !body);
        QCOMPARE(builder.menufileEnabled, !body);
        if (customer) {
            QCOMPARE(builder.optionlinecount, 20);
            QCOMPARE(builder.cadmapeditbox.size(), 19);
        } else {
            QCOMPARE(builder.cadmapeditbox, QStringList{"as it was"});
            QCOMPARE(builder.optionlinecount, 1);
        }
        if (!manual && !customer) {
            QCOMPARE(host.prompts.records.size(), 1);
            QCOMPARE(host.prompts.last()->caption, QStringLiteral("open file for confirm option not found"));
            QCOMPARE(host.prompts.last()->text, QStringLiteral("\n file not found.\n please confirm.\n"));
        }
        if (body) {
            QCOMPARE(builder.cadsourceeditbox, bodyLines);
            QCOMPARE(builder.panel3Caption, korvan::shownPath(korvan::keyValue(host.chip, QStringLiteral("confirmletterbody"))));
        }
        // The function number at position 17 of its line, the selection
        // checksum at 26 to 29 of its line; every other line as the file has
        // it.
        if (customer) {
            for (int l = 0; l < 19; ++l) {
                QString expected = customerLines.at(l);
                if (l == functionLine)
                    expected.replace(16, 1, QStringLiteral("5"));
                if (l == checksumLine)
                    expected.replace(25, 4, korvan::keyValue(host.chip, QStringLiteral("selectchecksum")));
                QCOMPARE(builder.cadmapeditbox.at(l), expected);
            }
        }
    }

    // The window stays open: its generate takes the customer option file
    // and the touch-pad chip's body object as they are when it is pressed;
    // without the customer file it builds nothing (one box).
    void generateTakesTheFixedTextsAsTheyAreNow()
    {
        korvan::test::TestInstall install;
        FakeHost host(install, romtest::Place{9, 0});  // kp01
        host.type = QStringLiteral("40");
        const QString customerPath = korvan::localPath(korvan::customerOptionFile(40));
        QDir().mkpath(QFileInfo(customerPath).path());
        QVERIFY(korvan::writeTextLines(customerPath, {"opened", "END"}));
        const QString bodyPath = host.keyPath(QStringLiteral("confirmletterbody"));
        QDir().mkpath(QFileInfo(bodyPath).path());
        QVERIFY(korvan::writeTextLines(bodyPath, {"", wordLine(0, 1)}));
        ObjAndRom builder(host);
        builder.objandopttoromClick();
        QCOMPARE(builder.tempedit, (QStringList{"opened", "END"}));

        QVERIFY(korvan::writeTextLines(customerPath, {"now", "the customer's", "END"}));
        QVERIFY(korvan::writeTextLines(bodyPath, {"", wordLine(0, 2)}));
        QVERIFY(build(builder));
        QCOMPARE(builder.tempedit, (QStringList{"now", "the customer's", "END"}));
        QCOMPARE(builder.cadsourceeditbox, (QStringList{"", wordLine(0, 2)}));

        host.prompts.records.clear();
        QVERIFY(QFile::remove(customerPath));
        builder.menugenerate8bitClick();
        QVERIFY(!builder.building());
        QCOMPARE(host.prompts.records.size(), 1);
        QCOMPARE(host.prompts.last()->caption, QStringLiteral("open file for confirm option not found"));
    }
};

KORVAN_TEST_MAIN(RomBuilderTest, RomSplitTest, RoundTripTest, PrepareTest)
#include "test_romconvert.moc"
