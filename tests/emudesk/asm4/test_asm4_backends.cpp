// The rules of the Assembler command and of the outside-assembler and 4-bit
// back ends: keys and path choice, HEX records, the ROM map, the option file
// of the outside path, the cut, checks and merges of the 4-bit build.
#include "emudesk/asm4/assembler4.h"
#include "emudesk/asm4/assemblerkeys.h"
#include "emudesk/asm4/backend4.h"
#include "emudesk/asm4/codeoptiontexts.h"
#include "emudesk/asm4/optionfile.h"
#include "emudesk/asmbase/hexrecords.h"
#include "emudesk/asm4/tasmbackend.h"
#include "emudesk/asm4/wordrows.h"
#include "shared/textfile.h"
#include "shared/treefile.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace emudesk::asm4;

namespace {

// A key is two levels deep: a child named after the key, and below it a node whose name is the
// value. Nothing stops a second key of the same name, which keysAreReadInTreeOrder relies on.
korvan::TreeNode* addKey(korvan::TreeNode* chip, const QString& name, const QString& value)
{
    korvan::TreeNode* key = chip->addChild(name);
    key->addChild(value);
    return key;
}

// An option with choices, the ones in marked carrying a marker child.
void addOption(korvan::TreeNode* chip, int choices, const QList<int>& marked)
{
    // The name counts the children already there, so on an empty chip the calls give OPTION1,
    // OPTION2 and so on.
    korvan::TreeNode* option = chip->addChild(QStringLiteral("OPTION%1").arg(chip->childCount() + 1));
    for (int i = 0; i < choices; ++i) {
        korvan::TreeNode* choice = option->addChild(QStringLiteral("choice %1").arg(i));
        if (marked.contains(i))
            choice->addChild(QStringLiteral("true"));
    }
}

// A byte record with a correct check sum.
QString byteRecord(int address, const QList<int>& bytes, int type = 0)
{
    // The count, both address bytes and the type belong to the sum as well as the data. For
    // address 0x012A and bytes 1, 2, 3 it is 3 + 1 + 0x2A + 0 + 6 = 0x34, which makes the last
    // field CC.
    int sum = int(bytes.size()) + (address >> 8) + (address & 0xFF) + type;
    QString r = QStringLiteral(":%1%2%3").arg(bytes.size(), 2, 16, QLatin1Char('0')).arg(address, 4, 16, QLatin1Char('0'))
                    .arg(type, 2, 16, QLatin1Char('0'));
    for (int b : bytes) {
        r += QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0'));
        sum += b;
    }
    // The outer mask turns 0x100 into 00 when the low byte of the sum is already zero, so the
    // field keeps its two digits.
    r += QStringLiteral("%1").arg((0x100 - (sum & 0xFF)) & 0xFF, 2, 16, QLatin1Char('0'));
    return r.toUpper();
}

// Three head lines, three places and a tail: the text of the first option is expected at index 3,
// that of the second at index 4.
const QStringList kTemplate = {"HEAD 0", "HEAD 1", "HEAD 2", "PLACE 1", "PLACE 2", "PLACE 3", "TAIL"};

// Expected texts come from the table itself, so the tests check which slot and position is picked
// and on which line it lands, not the wording.
QString outside(int type, int slot, int position)
{
    return codeOptionText(CodeOptionTable::Outside, type, slot, position);
}

// The listing of a 4-bit assembly of source (chip type 8).
QStringList listingOf(const QStringList& source, int chiptype = 8, const QString& flag83ff = QString())
{
    Asm4Input in;
    in.marlo4bitlistbox = source;
    in.chiptype = chiptype;
    in.flag83fftext = flag83ff;
    return assembleSource(in).listingLines;
}

// Six lines make a plain CAD file, with the size on the fifth as four decimal digits, such as
// ROMSIZE2048 WORDS. Lines passed as secondBank follow them and describe a second bank.
QStringList cadFile(int romWords, const QStringList& secondBank = {})
{
    QStringList cad = {"KF CAD INFORMATION", "BODY     4BIT", "ROMSTART:0000", "ROMEND:  07FF",
                       QStringLiteral("ROMSIZE%1 WORDS").arg(romWords, 4, 10, QLatin1Char('0')), "CAD END"};
    cad << secondBank;
    return cad;
}

} // namespace

// Checks the steps around an assembly: reading the chip's keys, choosing the path, the outside
// assembler's arguments and removing what a killed run left behind.
class Asm4CommandTest : public QObject {
    Q_OBJECT
private slots:
    void keysAreReadInTreeOrder()
    {
        korvan::Tree tree;
        korvan::TreeNode* chip = tree.addTop(QStringLiteral("chip"));
        addKey(chip, QStringLiteral("select"), QStringLiteral("true"));
        addKey(chip, QStringLiteral("confirmid"), QStringLiteral("8"));
        addKey(chip, QStringLiteral("bodytype"), QStringLiteral("2"));
        addKey(chip, QStringLiteral("filepath"), QStringLiteral("c:\\first\\"));
        addKey(chip, QStringLiteral("filepath"), QStringLiteral("c:\\second\\"));
        // Key names are matched by case: this is not cadfile, so the file name of the previous
        // command has to survive.
        addKey(chip, QStringLiteral("Cadfile"), QStringLiteral("not this one"));
        AssemblerChipKeys previous;
        previous.cadfile = QStringLiteral("kept.txt");
        const AssemblerKeyRead r = readAssemblerKeys(chip, previous);
        QVERIFY(r.ok());
        QCOMPARE(r.chiptype, std::optional<int>(8));
        QCOMPARE(r.keys.filepath, QStringLiteral("c:\\second\\"));
        // Missing keys: the last command's value, 2 and "false".
        QCOMPARE(r.keys.cadfile, QStringLiteral("kept.txt"));
        QCOMPARE(r.instruction, 2);
        QCOMPARE(r.cpu8bit, QStringLiteral("false"));
        QVERIFY(!r.lcdexe);

        // The order of these two keys matters: cpu8bit comes after the unreadable number, so its
        // "true" must not show in the result.
        addKey(chip, QStringLiteral("instruction"), QStringLiteral("x1"));
        addKey(chip, QStringLiteral("cpu8bit"), QStringLiteral("true"));
        const AssemblerKeyRead bad = readAssemblerKeys(chip, previous);
        QCOMPARE(bad.badKey, QStringLiteral("instruction"));
        QCOMPARE(bad.badValue, QStringLiteral("x1"));
        // The reading ends at that key.
        QCOMPARE(bad.cpu8bit, QStringLiteral("false"));
    }

    // Two keys decide the path together. Body type 1 with "false" goes to the outside assembler, 2
    // with "false" to the 4-bit build and 2 with "true" to the 8-bit one. The other pairs give
    // None, among them "TRUE", since the text is matched by case.
    void pathChoice_data()
    {
        QTest::addColumn<int>("bodytype");   // -1: no key
        QTest::addColumn<QString>("cpu8bit");
        QTest::addColumn<int>("path");
        QTest::newRow("outside") << 1 << "false" << int(AssemblyPath::Outside);
        QTest::newRow("4-bit") << 2 << "false" << int(AssemblyPath::FourBit);
        QTest::newRow("8-bit") << 2 << "true" << int(AssemblyPath::Risc8);
        QTest::newRow("outside with cpu8bit true") << 1 << "true" << int(AssemblyPath::None);
        QTest::newRow("bodytype 3") << 3 << "false" << int(AssemblyPath::None);
        QTest::newRow("cpu8bit TRUE") << 2 << "TRUE" << int(AssemblyPath::None);
        QTest::newRow("no bodytype") << -1 << "false" << int(AssemblyPath::None);
    }
    void pathChoice()
    {
        QFETCH(int, bodytype);
        QFETCH(QString, cpu8bit);
        QFETCH(int, path);
        // The missing key reaches the chooser as an empty optional, not as the number -1.
        const auto b = bodytype < 0 ? std::nullopt : std::optional<int>(bodytype);
        QCOMPARE(int(chooseAssemblyPath(b, cpu8bit)), path);
    }

    void outsideAssemblerArguments()
    {
        // The number becomes a two-digit switch, and 0 gives the same -02 as 2.
        QCOMPARE(tasmArguments(1), QStringList({"-01", "TEMP.ASM"}));
        QCOMPARE(tasmArguments(2), QStringList({"-02", "TEMP.ASM"}));
        QCOMPARE(tasmArguments(0), QStringList({"-02", "TEMP.ASM"}));
        // The separator follows the folder's own style: a backslash already at the end is not
        // doubled, a missing one is added, and a folder written with forward slashes gets a
        // forward slash.
        QCOMPARE(joinTreePath(QStringLiteral("c:\\x\\"), QStringLiteral("a.obj")), QStringLiteral("c:\\x\\a.obj"));
        QCOMPARE(joinTreePath(QStringLiteral("c:\\x"), QStringLiteral("a.obj")), QStringLiteral("c:\\x\\a.obj"));
        QCOMPARE(joinTreePath(QStringLiteral("/p/x"), QStringLiteral("a.obj")), QStringLiteral("/p/x/a.obj"));
    }

    // What a killed 4-bit assembly left: its copy of the source goes, from
    // every project folder given (a link at the name as a link); a folder of
    // that name, the source and the other work files stay.
    void killedAssemblyScratchIsRemoved()
    {
        QTemporaryDir a;
        QTemporaryDir b;
        QTemporaryDir c;
        const auto write = [](const QString& path, const QByteArray& bytes) { QVERIFY(korvan::saveFileAtomic(path, bytes)); };
        write(a.filePath(kTempFalseAsm), "NOP\r\n");
        write(a.filePath(QStringLiteral("kf02.asm")), "NOP\r\n");
        write(a.filePath(kTempAsm), "NOP\r\n");
        // This file has to stay while kTempFalseAsm goes, so the removal must match the name
        // exactly.
        write(a.filePath(QStringLiteral("tempfalse.asm")), "NOP\r\n");
        write(b.filePath(QStringLiteral("target.asm")), "kept");
        QVERIFY(QFile::link(b.filePath(QStringLiteral("target.asm")), b.filePath(kTempFalseAsm)));
        QVERIFY(QDir(c.path()).mkdir(kTempFalseAsm));
        // The empty folder name and the first folder given a second time must add nothing to the
        // result, which lists each removed path once, in the order of the folders.
        const QStringList removed = removeKilledAssemblyScratch({a.path(), b.path(), c.path(), QString(), a.path()});
        QCOMPARE(removed, (QStringList{a.filePath(kTempFalseAsm), b.filePath(kTempFalseAsm)}));
        QStringList left = QDir(a.path()).entryList(QDir::Files);
        left.sort();
        QCOMPARE(left, (QStringList{kTempAsm, QStringLiteral("kf02.asm"), QStringLiteral("tempfalse.asm")}));
        // The link itself is tested first and then its target, which shows that the removal does
        // not follow the link.
        QVERIFY(!QFileInfo(b.filePath(kTempFalseAsm)).isSymLink());
        QVERIFY(QFileInfo(b.filePath(QStringLiteral("target.asm"))).isFile());
        QVERIFY(QFileInfo(c.filePath(kTempFalseAsm)).isDir());
    }
};

// Runs the record parser over good and damaged lines. The reason text is tied to the result: empty
// for a valid record, filled for a refused one.
class Asm4HexRecordTest : public QObject {
    Q_OBJECT
private slots:
    void recordsAreChecked_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("unitBytes");
        QTest::addColumn<bool>("valid");
        QTest::newRow("bytes") << byteRecord(0x012A, {1, 2, 3}) << 1 << true;
        QTest::newRow("end record") << ":00000001FF" << 1 << true;
        // The count is in units of unitBytes. Here 01 covers the two data bytes 0000, and the sum
        // of 1 gives the check sum FF. The same line read with one-byte units, further down, has a
        // byte too many and is refused.
        QTest::newRow("words") << ":010000000000FF" << 2 << true;
        QTest::newRow("lower case") << byteRecord(0x012A, {0xAB}).toLower() << 1 << true;
        // The bytes before the last field add up to 0x1B, so the check sum would have to be E5,
        // not 03.
        QTest::newRow("check sum") << ":0300120001020303" << 1 << false;
        // Count 03 asks for three data bytes, but a single byte follows the type.
        QTest::newRow("short") << ":0300120001" << 1 << false;
        QTest::newRow("count counts words") << ":010000000000FF" << 1 << false;
        QTest::newRow("letter") << ":0G00000001FF" << 1 << false;
        QTest::newRow("no colon") << "00000001FF" << 1 << false;
        QTest::newRow("empty") << "" << 1 << false;
    }
    void recordsAreChecked()
    {
        QFETCH(QString, line);
        QFETCH(int, unitBytes);
        QFETCH(bool, valid);
        HexRecord r;
        QString why;
        QCOMPARE(parseHexRecord(line, unitBytes, &r, &why), valid);
        QCOMPARE(why.isEmpty(), valid);
    }
};

// Follows the outside path after tasm has run: the verdict from its listing, the ROM start from
// the CAD file, the merge of the object records into the ROM map, and the option file.
class Asm4TasmBackEndTest : public QObject {
    Q_OBJECT
private slots:
    // The success line must be the last one and match to the character. A trailing blank, an empty
    // line after it, another error count or an empty listing all mean failure.
    void successIsTheExactLastLine()
    {
        QVERIFY(tasmListingSucceeded({"0001   F000  EA  NOP", "tasm: Number of errors = 0"}));
        QVERIFY(!tasmListingSucceeded({"tasm: Number of errors = 0 "}));
        QVERIFY(!tasmListingSucceeded({"tasm: Number of errors = 0", ""}));
        QVERIFY(!tasmListingSucceeded({"tasm: Number of errors = 1"}));
        QVERIFY(!tasmListingSucceeded({}));
    }

    // The start address is the four hex digits after ROMSTART:, on the third line of these
    // samples, and comes back in capitals. A missing line, two digits or a letter beyond F give no
    // value.
    void romStartFromTheCadFile()
    {
        QCOMPARE(cadRomStartText({"a", "b", "ROMSTART:F000"}), std::optional<QString>(QStringLiteral("F000")));
        QCOMPARE(cadRomStartText({"a", "b", "ROMSTART:f00a"}), std::optional<QString>(QStringLiteral("F00A")));
        QVERIFY(!cadRomStartText({"a", "b"}));
        QVERIFY(!cadRomStartText({"a", "b", "ROMSTART:F0"}));
        QVERIFY(!cadRomStartText({"a", "b", "ROMSTART:F0G0"}));
    }

    void blankMapRunsToFFFF()
    {
        const QStringList rows = blankRomMap(QStringLiteral("F008"));
        // The first row ends with its block; every other row is a block.
        QCOMPARE(rows.first(), QStringLiteral("F008  ") + QString(QStringLiteral("00 ")).repeated(8));
        QCOMPARE(rows.at(1), QStringLiteral("F010  ") + QString(QStringLiteral("00 ")).repeated(16));
        QCOMPARE(rows.last().left(6), QStringLiteral("FFF0  "));
        // After the short first row the blocks start at F010: (0x10000 - 0xF010) / 16 = 255 of
        // them, so 256 rows in all. A start of 0000 has no short row and gives 0x10000 / 16 =
        // 4096.
        QCOMPARE(rows.size(), 1 + (0x10000 - 0xF010) / 16);
        QCOMPARE(blankRomMap(QStringLiteral("0000")).size(), 4096);
    }

    void recordsLandInTheirColumns()
    {
        // The record for the higher address comes first, so the rows have to be found by address
        // and not by order of arrival.
        const QStringList obj = {byteRecord(0x012A, {0x11, 0x22, 0x33}),
                                 byteRecord(0x0100, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}),
                                 kHexEndRecord};
        const RomMapResult r = buildRomMap(QStringLiteral("0000"), obj);
        QCOMPARE(r.status, RomMapResult::Ok);
        // 0x012A: the row of block 0x0120 at characters 37, 40 and 43.
        const QString row120 = r.rows.at(0x12);
        // A row is a four-digit address, two blanks and three characters for each byte. Byte 0x0A
        // of the block therefore starts at index 6 + 10 * 3 = 36. The byte before it, at index 33,
        // was not in the record and stays 00.
        QCOMPARE(row120.mid(36, 2), QStringLiteral("11"));
        QCOMPARE(row120.mid(39, 2), QStringLiteral("22"));
        QCOMPARE(row120.mid(42, 2), QStringLiteral("33"));
        QCOMPARE(row120.mid(33, 2), QStringLiteral("00"));
        // 20 bytes at 0x0100: the whole row 0x0100 and four bytes of 0x0110.
        QCOMPARE(r.rows.at(0x10), QStringLiteral("0100  01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 "));
        QCOMPARE(r.rows.at(0x11), QStringLiteral("0110  11 12 13 14 ") + QString(QStringLiteral("00 ")).repeated(12));
    }

    // The line column is the index of the record at fault, counted from 0. It is -1 where there is
    // none to point at: after a good merge and for an empty object.
    void faultsStopTheMerge_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("obj");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("line");
        QTest::newRow("below the ROM") << "F000" << QStringList{byteRecord(0xE000, {1}), kHexEndRecord}
                                       << int(RomMapResult::OutOfRom) << 0;
        // Eight bytes from 0xFFF8 reach 0xFFFF, and the ninth falls past the end of the map.
        QTest::newRow("past FFFF") << "F000" << QStringList{byteRecord(0xFFF8, {1, 2, 3, 4, 5, 6, 7, 8, 9}), kHexEndRecord}
                                   << int(RomMapResult::OutOfRom) << 0;
        // The bytes of the second record add up to 0x102, so its check sum would have to be FE,
        // not EF. The good record before it makes the reported index 1.
        QTest::newRow("bad check sum") << "F000" << QStringList{byteRecord(0xF000, {1}), ":01F0100001EF", kHexEndRecord}
                                       << int(RomMapResult::BadRecord) << 1;
        // The map's rows have 16-bit addresses: an extended address other
        // than 0 would put the records after it where it meant to move
        // them from.
        QTest::newRow("extended linear address 1") << "F000"
                                                   << QStringList{":020000040001F9", byteRecord(0xF000, {1}), kHexEndRecord}
                                                   << int(RomMapResult::BadRecord) << 0;
        // The check sum is right (02 + 02 + 0F = 0x13, which gives ED), so the refusal is about
        // the address alone. In Intel HEX a segment of 0F00 puts offset 0 at F000, the start of
        // this ROM, and the record is refused all the same.
        QTest::newRow("extended segment address F00") << "F000"
                                                      << QStringList{":020000020F00ED", byteRecord(0x0000, {1}), kHexEndRecord}
                                                      << int(RomMapResult::BadRecord) << 0;
        // An upper address of 0 moves nothing, and a type 05 record carries a start address and no
        // bytes for the map, so neither stops the merge.
        QTest::newRow("extended linear address 0 and a start address")
            << "F000" << QStringList{":020000040000FA", byteRecord(0xF000, {1}), ":0400000500000010E7", kHexEndRecord}
            << int(RomMapResult::Ok) << -1;
        QTest::newRow("no end record") << "F000" << QStringList{byteRecord(0xF000, {1})}
                                       << int(RomMapResult::NoEndRecord) << 0;
        QTest::newRow("empty object") << "F000" << QStringList{} << int(RomMapResult::NoEndRecord) << -1;
    }
    void faultsStopTheMerge()
    {
        QFETCH(QString, start);
        QFETCH(QStringList, obj);
        QFETCH(int, status);
        QFETCH(int, line);
        const RomMapResult r = buildRomMap(start, obj);
        QCOMPARE(int(r.status), status);
        QCOMPARE(r.line, line);
    }

    // Options are taken in tree order: option n uses slot n of the table and replaces the template
    // line at index n + 2. For this chip the first of two choices gives position 1, and three
    // choices with none marked give position 2.
    void optionFileOfTheOutsidePath()
    {
        korvan::Tree tree;
        korvan::TreeNode* chip = tree.addTop(QStringLiteral("chip"));
        addOption(chip, 2, {0});   // position 1
        addOption(chip, 3, {});    // position 2
        addOption(chip, 5, {0});   // no text: the template's line stays
        const QStringList lines = tasmOptionFileLines(kTemplate, chip, 23);
        // (Where the table holds no text for a slot, the template's line.)
        const auto orPlace = [](const QString& text, const char* place) {
            return text.isEmpty() ? QString::fromLatin1(place) : text;
        };
        QCOMPARE(lines, QStringList({"HEAD 0", "HEAD 1", "HEAD 2", orPlace(outside(23, 1, 1), "PLACE 1"),
                            orPlace(outside(23, 2, 2), "PLACE 2"), "PLACE 3", "TAIL"}));
        // A slot without a text must not leave an empty line in the file.
        QVERIFY(!lines.contains(QString()));
        // The option file writer of the outside path builds these lines.
        QCOMPARE(optionFileLines(kTemplate, chip, 23, CodeOptionTable::Outside), lines);
    }

    // A four-choice option (the multi programming of types 31, 32, 55)
    // takes the texts of the slot after its own, at its own line, for every
    // choice; past the first choice the header says "multiple programming".
    void fourChoiceOptions_data()
    {
        QTest::addColumn<int>("marked");
        QTest::addColumn<int>("position");
        // Here the index of the marked choice is the position itself, unlike the two-choice option
        // below, whose second choice gives position 0. With none marked the position is 3, the
        // same as for the fourth choice.
        QTest::newRow("first") << 0 << 0;
        QTest::newRow("second") << 1 << 1;
        QTest::newRow("third") << 2 << 2;
        QTest::newRow("fourth") << 3 << 3;
        QTest::newRow("none") << -1 << 3;
    }
    void fourChoiceOptions()
    {
        QFETCH(int, marked);
        QFETCH(int, position);
        korvan::Tree tree;
        korvan::TreeNode* chip = tree.addTop(QStringLiteral("chip"));
        addOption(chip, 2, {1});   // position 0
        addOption(chip, 4, marked < 0 ? QList<int>{} : QList<int>{marked});
        const QStringList lines = tasmOptionFileLines(kTemplate, chip, 31);
        // (Where the table holds no text, the template's line of the option.)
        const QString text = outside(31, 3, position);
        // The chip's second option keeps its own line, index 4, but reads slot 3. With the third
        // choice marked, index 4 takes the text of slot 3, position 2, and the line at index 1
        // gets the added words.
        QStringList expected = {"HEAD 0", "HEAD 1", "HEAD 2", outside(31, 1, 0),
            text.isEmpty() ? QStringLiteral("PLACE 2") : text, "PLACE 3", "TAIL"};
        if (position > 0)
            expected[1] = QStringLiteral("HEAD 1 multiple programming");
        QCOMPARE(lines, expected);
    }

    // The clock's RC/resonator line after the option lines ("OPTION2" of
    // types 2, 11, 12; "OPTION9" of types 19, 38) says the clock's choice,
    // where the template has it; no line is added or lost.
    void clockOptionOfTypes2And19()
    {
        korvan::Tree tree;
        korvan::TreeNode* chip = tree.addTop(QStringLiteral("chip"));
        addOption(chip, 3, {1});
        // Both templates have the clock line straight after the place of the single option. They
        // differ only in its OPTION number, which has to fit the chip type.
        const QStringList tpl2 = {"H0", "H1", "H2", "PLACE", "OPTION2 1 RC LINE", "TAIL"};
        const QStringList tpl19 = {"H0", "H1", "H2", "PLACE", "OPTION9 1 RC LINE", "TAIL"};
        // The second of three choices gives position 1. Slot 1 fills the place, and the clock line
        // takes position 1 of slot 2.
        QCOMPARE(tasmOptionFileLines(tpl2, chip, 2), QStringList({"H0", "H1", "H2", outside(2, 1, 1), outside(2, 2, 1), "TAIL"}));
        // Type 19: slot 10, its RC/resonator texts.
        QCOMPARE(tasmOptionFileLines(tpl19, chip, 19),
                 QStringList({"H0", "H1", "H2", outside(19, 1, 1), outside(19, 10, 1), "TAIL"}));
        // The third choice (RC): types 2, 11, 12 write slot 1's position 0
        // and its position-2 line; type 19 its position 2 and slot 10's RC.
        korvan::Tree tree2;
        korvan::TreeNode* chip2 = tree2.addTop(QStringLiteral("chip"));
        addOption(chip2, 3, {2});
        QCOMPARE(tasmOptionFileLines(tpl2, chip2, 12),
                 QStringList({"H0", "H1", "H2", outside(12, 1, 0), outside(12, 1, 2), "TAIL"}));
        QCOMPARE(tasmOptionFileLines(tpl19, chip2, 19),
                 QStringList({"H0", "H1", "H2", outside(19, 1, 2), outside(19, 10, 0), "TAIL"}));
        // A template without that line keeps its lines as they are.
        const QStringList plain = {"H0", "H1", "H2", "PLACE", "OPTION END"};
        QCOMPARE(tasmOptionFileLines(plain, chip2, 19), QStringList({"H0", "H1", "H2", outside(19, 1, 2), "OPTION END"}));
    }
};

// Assembles short sources and builds ROM images from their listings. The tests cover the cut to
// the ROM size, a second bank, words beyond the ROM, the embedded program, the upper half of type
// 71 and the trimmed listing.
class Asm4FourBitBackEndTest : public QObject {
    Q_OBJECT
private slots:
    // A 4-bit image is a list of rows of eight words with an empty line in front, so address a is
    // found on line a / 8 + 1. The full image has 8192 words, which makes 1024 rows and 1025
    // lines; a ROM of 2048 words keeps the first 256 rows.
    void successCutsTheTableToTheRom()
    {
        Backend4Input in;
        in.listing = listingOf({".ORG $000", "START: NOP", "LDA $010", "JMP START", ".END"});
        in.cadLines = cadFile(2048);
        in.chiptype = 8;
        const Backend4Result r = buildFourBit(in);
        QVERIFY(r.built());
        QVERIFY(r.boxes.isEmpty());
        // The image before any cut: 1024 rows.
        QCOMPARE(r.cad4bitLines.size(), 1025);
        QCOMPARE(r.cad4bitLines.first(), QString());
        // TEMP.OBJ: the empty line and 256 rows.
        QCOMPARE(r.objectLines.size(), 257);
        // NOP gives 8C01, LDA $010 gives 8410 and the jump to address 0 gives C000. The unused
        // words of this chip type hold C000 too, so the jump looks the same as the fill after it.
        QCOMPARE(r.objectLines.at(1), QStringLiteral("@0000  8C01  8410  C000  C000  C000  C000  C000  C000"));
        QCOMPARE(r.objectLines.last().left(5), QStringLiteral("@07F8"));
        QCOMPARE(r.abank, r.objectLines);
        // The rows cut from the table, 768 of them, go here behind an empty line of their own.
        QCOMPARE(r.leftbank.size(), 1 + 1024 - 256);
        // The upper half of the image, 0x1000 to 0x1FFF, is 4096 / 8 = 512 rows. This list has no
        // empty line in front.
        QCOMPARE(r.bbank.size(), 512);
        QCOMPARE(r.bbank.first().left(5), QStringLiteral("@1000"));
        // The program window keeps the lines above the table less the one
        // just above it (the .END line), trimmed.
        QCOMPARE(r.programListing.size(), 4);
        QCOMPARE(r.programListing.at(2), QStringLiteral("00003 $0001 LDA $010"));
        QVERIFY(!r.cadsecondbank);
    }

    void fullRomAndSecondBank()
    {
        Backend4Input in;
        // The second NOP is placed at 0x1008, far above a 2K ROM, so the three builds below differ
        // only in what their CAD files say about that address.
        in.listing = listingOf({".ORG $000", "NOP", ".ORG $1008", "NOP", ".END"});
        in.chiptype = 8;
        // 8192 words: nothing is cut, nothing is checked.
        in.cadLines = cadFile(8192);
        Backend4Result r = buildFourBit(in);
        QVERIFY(r.built());
        QCOMPARE(r.objectLines.size(), 1025);
        // With the whole image in the ROM only the empty first line is left over.
        QCOMPARE(r.leftbank, QStringList{QString()});

        // Second bank 0x1008 .. 0x1017 (rows 1 and 2) beside a 2K ROM.
        in.cadLines = cadFile(2048, {"BANK1FROM1008", "BANK1TO1017", "BANK1SIZE0016"});
        r = buildFourBit(in);
        QVERIFY(r.cadsecondbank);
        QVERIFY(r.built());
        QCOMPARE(r.objectLines.size(), 1 + 256 + 2);
        QCOMPARE(r.objectLines.at(257).left(18), QStringLiteral("@1008  8C01  C000 "));
        QCOMPARE(r.objectLines.at(258).left(5), QStringLiteral("@1010"));
        QCOMPARE(r.leftbank.size(), 1 + 1024 - 256 - 2);

        // Code in the second bank outside its used rows is beyond the ROM.
        in.cadLines = cadFile(2048, {"BANK1FROM1010", "BANK1TO1017", "BANK1SIZE0008"});
        // The bank now starts at 0x1010, so the NOP at 0x1008 lies neither in the first 2048 words
        // nor in the bank, and the build gives no object lines.
        r = buildFourBit(in);
        QVERIFY(r.outOfRom);
        QCOMPARE(r.boxes, QStringList{kOutOfRomText});
        QVERIFY(r.objectLines.isEmpty());
        // The flag stays for later builds even with a six-line file.
        in.cadsecondbank = true;
        in.cadLines = cadFile(2048);
        QVERIFY(buildFourBit(in).cadsecondbank);
    }

    // A ROM of 2048 words ends at 0x7FF, so 0x800 is the first address outside it. The last two
    // rows check that a used word is still found when the unused ones hold 83FF, set once by the
    // chip type and once by the flag.
    void wordsBeyondTheRom_data()
    {
        QTest::addColumn<int>("chiptype");
        QTest::addColumn<QString>("flag83ff");
        QTest::addColumn<QString>("org");
        QTest::addColumn<bool>("outOfRom");
        QTest::newRow("last word of the ROM") << 8 << "" << "$7FF" << false;
        QTest::newRow("first word after it") << 8 << "" << "$800" << true;
        QTest::newRow("83FF fill by type") << 34 << "" << "$800" << true;
        QTest::newRow("83FF fill by flag") << 8 << "true" << "$1FFF" << true;
    }
    void wordsBeyondTheRom()
    {
        QFETCH(int, chiptype);
        QFETCH(QString, flag83ff);
        QFETCH(QString, org);
        QFETCH(bool, outOfRom);
        Backend4Input in;
        // The assembler gets the same chip type and flag as the back end below, so that the
        // listing and the build belong to one set-up.
        in.listing = listingOf({".ORG " + org, "NOP", ".END"}, chiptype, flag83ff);
        in.cadLines = cadFile(2048);
        in.chiptype = chiptype;
        in.flag83fftext = flag83ff;
        const Backend4Result r = buildFourBit(in);
        QCOMPARE(r.outOfRom, outOfRom);
        QCOMPARE(r.built(), !outOfRom);
    }

    void embeddedProgram()
    {
        // An embedded object: 0x700 up its own words.
        QStringList embedded{QString()};
        // Each row holds its own number plus 0xE000, so a merged row shows where it came from. Row
        // 224 is address 0x700 and holds E0E0 eight times.
        for (int i = 0; i < 1024; ++i) {
            std::uint16_t words[8];
            for (auto& w : words)
                w = std::uint16_t(0xE000 + i);
            embedded << wordRow(8 * i, words);
        }
        Backend4Input in;
        in.chiptype = 34;   // fill 83FF
        in.cadLines = cadFile(4096);
        in.embeddedincluded = true;
        in.embeddedLines = embedded;
        in.listing = listingOf({".ORG $010", "NOP", ".END"}, 34);
        Backend4Result r = buildFourBit(in);
        QVERIFY(r.built());
        // The build itself puts CFD0 and CFD1 at addresses 2 and 3, which the source leaves
        // unused. A program with its own words there is refused further down.
        QCOMPARE(rowWord(r.objectLines.at(1), 2), QStringLiteral("CFD0"));
        QCOMPARE(rowWord(r.objectLines.at(1), 3), QStringLiteral("CFD1"));
        // Line 225 (0x700) takes the embedded words, keeping its address.
        QCOMPARE(r.objectLines.at(225), QStringLiteral("@0700") + embedded.at(225).mid(5));
        QCOMPARE(r.objectLines.at(224).mid(5), QStringLiteral("  83FF").repeated(8));

        // 0x700 used by the program: one box, nothing merged.
        in.listing = listingOf({".ORG $700", "NOP", ".END"}, 34);
        r = buildFourBit(in);
        QVERIFY(r.embeddedError);
        QCOMPARE(r.boxes, QStringList{kEmbeddedAreaText});
        // 0002 and 0003 both used: the message once.
        in.listing = listingOf({".ORG $002", "NOP", "NOP", ".END"}, 34);
        r = buildFourBit(in);
        QCOMPARE(r.boxes, QStringList{kEmbeddedPositionText});
        // The embedded checks run after an out-of-ROM error too.
        in.cadLines = cadFile(2048);
        in.listing = listingOf({".ORG $002", "NOP", ".ORG $900", "NOP", ".END"}, 34);
        r = buildFourBit(in);
        // Address 0x900 is past the 2048 words and address 2 is reserved, so both messages are
        // due, the ROM one first.
        QCOMPARE(r.boxes, QStringList({kOutOfRomText, kEmbeddedPositionText}));
    }

    // The marked choice decides what stands from 0x400 up: the first writes FFFF, the second
    // leaves the 83FF fill, and the third repeats the words from address 0, here the two NOPs as
    // 8C01. With none marked the result is that of the second.
    void upperRomOfType71_data()
    {
        QTest::addColumn<int>("marked");
        QTest::addColumn<QString>("row400");
        QTest::newRow("blank") << 0 << "@0400  FFFF  FFFF  FFFF  FFFF  FFFF  FFFF  FFFF  FFFF";
        QTest::newRow("keep") << 1 << "@0400  83FF  83FF  83FF  83FF  83FF  83FF  83FF  83FF";
        QTest::newRow("mirror") << 2 << "@0400  8C01  8C01  83FF  83FF  83FF  83FF  83FF  83FF";
        QTest::newRow("none marked") << -1 << "@0400  83FF  83FF  83FF  83FF  83FF  83FF  83FF  83FF";
    }
    void upperRomOfType71()
    {
        QFETCH(int, marked);
        QFETCH(QString, row400);
        korvan::Tree tree;
        korvan::TreeNode* chip = tree.addTop(QStringLiteral("chip"));
        // Three plain options go first, so that the one with the marked choice under test is the
        // chip's fourth.
        addOption(chip, 2, {0});
        addOption(chip, 2, {0});
        addOption(chip, 2, {0});
        addOption(chip, 3, marked < 0 ? QList<int>{} : QList<int>{marked});
        Backend4Input in;
        in.chiptype = 71;
        in.flag83fftext = QStringLiteral("true");
        in.chipOptions = chip;
        in.cadLines = cadFile(2048);
        in.listing = listingOf({".ORG $000", "NOP", "NOP", ".END"}, 71, in.flag83fftext);
        Backend4Result r = buildFourBit(in);
        QVERIFY(r.built());
        // Address 0x400 is row 0x400 / 8 = 128, and the empty first line makes it index 129.
        QCOMPARE(r.objectLines.at(129), row400);
        QCOMPARE(r.objectLines.size(), 257);
        // A word in use at 0x400 breaks the blank and mirror rules only.
        in.listing = listingOf({".ORG $400", "NOP", ".END"}, 71, in.flag83fftext);
        r = buildFourBit(in);
        // The second choice and no mark leave the upper half to the program, so its NOP at 0x400
        // passes there.
        QCOMPARE(r.outOfRom, marked == 0 || marked == 2);
    }

    // A jump to an unknown label fails the assembly. No image or object lines may come out of it,
    // but the trimmed listing is still returned.
    void failedAssemblyIsTrimmedOnly()
    {
        Backend4Input in;
        in.listing = listingOf({"JMP NOWHERE", ".END"});
        in.cadLines = cadFile(2048);
        const Backend4Result r = buildFourBit(in);
        QVERIFY(!r.assembled);
        QVERIFY(r.cad4bitLines.isEmpty());
        QVERIFY(r.objectLines.isEmpty());
        QCOMPARE(r.programListing, trimlisting4bit(in.listing));
        // A listing without the table and a CAD file without a size.
        in.listing = {QString::fromLatin1(kTotalErrorLine)};
        QVERIFY(!buildFourBit(in).problem.isEmpty());
        in.listing = listingOf({"NOP", ".END"});
        in.cadLines = QStringList{"only", "three", "lines"};
        QVERIFY(!buildFourBit(in).problem.isEmpty());
        // No CAD file at all is a case of its own, apart from one that is too short to hold a
        // size, and it must not count as built either.
        in.cadLines.reset();
        QVERIFY(!buildFourBit(in).built());
    }

    // A listing line keeps its first 12 characters, the line number and the address, and the text
    // after the bar; the columns between them go. Lines that do not fit this pattern have to come
    // back unchanged.
    void trimKeepsShortAndPassLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("trimmed");
        QTest::newRow("listing line") << "00002 $0010    8 01 ---- $020 ---- |START: LDA $20"
                                      << "00002 $0010 START: LDA $20";
        QTest::newRow("pass line") << "  1   ****** pass1 error .EQ  2nd operand not digit ******.EQ X 5G "
                                   << "  1   ****** pass1 error .EQ  2nd operand not digit ******.EQ X 5G ";
        // This line stays whole although it has more than five blanks before its bar; its address
        // column is blank.
        QTest::newRow("eleven blanks") << "00001            | x" << "00001            | x";
        // Only four blanks come before the bar, so nothing is cut.
        QTest::newRow("fewer than five blanks") << "00002 $0010 8 01 ----|x" << "00002 $0010 8 01 ----|x";
        // The bar that counts is the first one after the fifth blank, which here comes after 01.
        // The earlier bar is dropped with the columns, and only x is left of the rest.
        QTest::newRow("bar before the fifth blank") << "00002 $0010 | 8 01 ---- $020 |x" << "00002 $0010 x";
        QTest::newRow("more blanks before the bar") << "00002 $0010 a b c d e     |x" << "00002 $0010 x";
        QTest::newRow("no bar") << "00002 $0010    8 01 ---- $020 ----" << "00002 $0010    8 01 ---- $020 ----";
        QTest::newRow("short") << "abc" << "abc";
    }
    void trimKeepsShortAndPassLines()
    {
        QFETCH(QString, line);
        QFETCH(QString, trimmed);
        QCOMPARE(trimlisting4bit({line}), QStringList{trimmed});
    }
};

// Each test class is named here to be run. The .moc include after it is needed because the
// Q_OBJECT classes are declared in a .cpp file.
KORVAN_TEST_MAIN(Asm4CommandTest, Asm4HexRecordTest, Asm4TasmBackEndTest, Asm4FourBitBackEndTest)
#include "test_asm4_backends.moc"
