// The ROM text of emudesk: board version lines, the automatic save name,
// the customer option files and whole builds from a chip's files.
#include "emudesk/icelink/romtext.h"

#include "chip/romtext/chipkinds.h"

#include "shared/hextext.h"
#include "shared/selectiontree.h"
#include "shared/textfile.h"
#include "shared/treefile.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include <QDir>
#include <QtTest>

using namespace emudesk;

namespace {

// The option text of most builds below, and the chip's option template it
// is laid out as.
const QStringList kOption = {QStringLiteral("OPTION1 0 one"), QStringLiteral("OPTION2 1 two"), QStringLiteral("END")};
const QStringList kTemplate = kOption;

// A chip of the selection tree whose files lie in <home>/CHIP.
struct ChipFixture {
    korvan::Tree tree;
    korvan::Tree options;
    korvan::TreeNode* chip;
    korvan::TreeNode* option;
    korvan::test::TestInstall& install;

    explicit ChipFixture(korvan::test::TestInstall& i) : install(i)
    {
        chip = tree.addTop(QStringLiteral("series"))->addChild(QStringLiteral("chip"));
        option = options.addTop(QStringLiteral("series"))->addChild(QStringLiteral("chip"));
        QDir(install.home()).mkpath(QStringLiteral("CHIP"));
        key("emulatorpath", "c:\\Program Files\\KORVAN ICE\\CHIP");
        key("cadfile", "cad.txt");
        key("mask", "mask.hex");
        key("romname", "first.rom");
        // The chip's option template: the option texts below are laid out
        // as it is.
        key("optioncad", "optioncad.txt");
        file(QStringLiteral("optioncad.txt"), kTemplate);
    }
    void key(const char* name, const char* value) { korvan::writeKey(chip, QLatin1String(name), QLatin1String(value)); }
    void file(const QString& name, const QStringList& lines)
    {
        QVERIFY(korvan::writeTextLines(install.path(QStringLiteral("CHIP/") + name), lines));
    }
    RomTextJob job(int chiptype, const QStringList& option, const QStringList& object, const QString& version = {})
    {
        RomTextJob j = romtextjob(chip, rigdesk::ChipOptions(options, this->option), chiptype, QStringLiteral("false"));
        j.input.tempedit = option;
        j.input.cadsourceeditbox = object;
        j.versionline = version;
        return j;
    }
};

QString wordRow(int address, int word)
{
    QString row = QStringLiteral("@") + korvan::inttohex4(address);
    for (int i = 0; i < 8; ++i)
        row += QStringLiteral("  ") + korvan::inttohex4(word);
    return row;
}

const QStringList kCad = {QStringLiteral("CAD 0"), QStringLiteral("CAD 1"), QStringLiteral("START    0000"),
    QStringLiteral("CAD last")};
const QStringList kMask = {QStringLiteral(":020000040000FA"), QStringLiteral(":08000000F10203040506070800"),
    QStringLiteral(":00000001FF")};

} // namespace

class RomTextParts : public QObject {
    Q_OBJECT
private slots:
    void versionLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("record 01..10")
            << QStringLiteral("00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 ")
            << QStringList{"Board SW Version 0102", "Board HW Version 0304", "Board Xilinx Version 0506"};
        QTest::newRow("never read") << QString()
                                    << QStringList{"Board SW Version ", "Board HW Version ", "Board Xilinx Version "};
        QTest::newRow("short line") << QStringLiteral("00 AB CD E")
                                    << QStringList{"Board SW Version ABCD", "Board HW Version E", "Board Xilinx Version "};
        // A reply of 3 bytes as the 8-bit download's version check shows it.
        QTest::newRow("bytes that did not arrive")
            << QStringLiteral("00 AB CD EF ") + QStringLiteral("-- ").repeated(13)
            << QStringList{"Board SW Version ABCD", "Board HW Version ", "Board Xilinx Version "};
    }
    void versionLines()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, expected);
        QCOMPARE(boardversionlines(line), expected);
    }

    void versionLineOfReply()
    {
        QByteArray reply;
        for (int i = 1; i <= 16; ++i)
            reply.append(char(i));
        const QString line = versionline(reply);
        QCOMPARE(line, QStringLiteral("00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 "));
        QCOMPARE(line.size(), 51);
        QCOMPARE(versionline(QByteArray("\xFF", 1)), QStringLiteral("00 FF ") + QStringLiteral("-- ").repeated(15));
    }

    void autoName_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("rom");
        QTest::newRow("lower") << "/w/demo.asm" << "/w/demo.rom";
        QTest::newRow("upper") << "/w/DEMO.ASM" << "/w/DEMO.rom";
        QTest::newRow("another extension") << "/w/demo.txt" << "/w/demo.rom";
        QTest::newRow("no extension") << "/w/noext" << "/w/noext.rom";
        QTest::newRow("two dots") << "/w/a.b.c" << "/w/a.b.rom";
        QTest::newRow("the ROM text's own extension") << "/w/demo.rom" << "/w/demo.rom.rom";
    }
    void autoName()
    {
        QFETCH(QString, source);
        QFETCH(QString, rom);
        QCOMPARE(autoromname(source), rom);
    }

    void customerFiles()
    {
        QCOMPARE(korvan::customerOptionFile(19),
            QStringLiteral("c:\\Program Files\\KORVAN ICE\\IR\\KI04B\\ki04Bcustomer.opt"));
        QCOMPARE(korvan::customerOptionFile(40),
            QStringLiteral("c:\\Program Files\\KORVAN ICE\\TOUCH PAD\\KP01\\kp01customer.opt"));
        QCOMPARE(korvan::customerOptionFile(54),
            QStringLiteral("c:\\Program Files\\KORVAN ICE\\TOUCH PAD\\KP04iic\\kp04iiccustomer.opt"));
        QVERIFY(korvan::customerOptionFile(41).isEmpty());
        QVERIFY(korvan::customerOptionFile(8).isEmpty());
    }

    void touchPreview()
    {
        QStringList lines;
        for (int i = 0; i < 20; ++i)
            lines << QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
        QStringList t40 = lines;
        touchpreview(t40, 40, QStringLiteral("7"), QStringLiteral("BEEF"));
        QCOMPARE(t40.at(9), QStringLiteral("ABCDEFGHIJKLMNOP7RSTUVWXYZ0123456789"));
        QCOMPARE(t40.at(10), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYBEEF3456789"));
        QCOMPARE(t40.at(17), lines.at(17));
        QStringList t42 = lines;
        touchpreview(t42, 42, QStringLiteral("7"), QStringLiteral("BEEF"));
        QCOMPARE(t42.at(17), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYBEEF3456789"));
        QCOMPARE(t42.at(9), lines.at(9));
    }
};

class RomTextBuild : public QObject {
    Q_OBJECT
private slots:
    void wordLineWithVersions()
    {
        korvan::test::TestInstall install(false);
        ChipFixture f(install);
        f.file(QStringLiteral("cad.txt"), kCad);
        f.file(QStringLiteral("mask.hex"), kMask);
        const QStringList object = {QString(), wordRow(0, 0x0001), wordRow(8, 0x0102)};
        const rigdesk::RomBuildResult r = buildromtext(
            f.job(8, kOption, object, QStringLiteral("00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 ")));
        QVERIFY2(r.ok(), qPrintable(r.error));
        // The mask bytes chip type 8's body gives for a chip without options
        // (F8 F0 F0 F0 F0 at bytes 0-4, FF at byte 6) over the file's record,
        // whose bytes 5 and 7 stay: F8+4*F0+06+FF+08 = 0x5C5; code 8*1 +
        // 8*0x102 = 0x818
        const QStringList expected = {"OPTION1 0 one", "OPTION2 1 two", "KORVAN_BYTE F8F0F0F0F006FF08",
            "KORVAN_SUM 05C5", "KORVAN_TOTAL 0DDD", "CAD 0", "CAD 1", "START    0000",
            wordRow(0, 1).mid(1), wordRow(8, 0x102).mid(1), "CHECKSUM 0818", "BANK 0 END", "ROM END",
            "Board SW Version 0102", "Board HW Version 0304", "Board Xilinx Version 0506"};
        QCOMPARE(r.rom, expected);
        QVERIFY(r.notices.isEmpty());
        // The working copy of the object text.
        QStringList copy;
        QVERIFY(korvan::readTextLines(install.path(QStringLiteral("cad4bitfile.rom")), copy));
        QCOMPARE(copy, object);
    }

    // The option tree was refused (missing, damaged, not its selection
    // tree's): no ROM text and no mask byte is built, and the error says
    // why, naming the file; nothing is written beside it either.
    void aRefusedOptionTreeBuildsNothing()
    {
        korvan::test::TestInstall install(false);
        ChipFixture f(install);
        f.file(QStringLiteral("cad.txt"), kCad);
        f.file(QStringLiteral("mask.hex"), kMask);
        const QString why = install.path(QStringLiteral("opticselect.dat")) + QStringLiteral(": file not found");
        f.options.refuse(why);
        const QStringList object = {QString(), wordRow(0, 0x0001)};
        RomTextJob job = f.job(8, kOption, object);
        job.input.options = rigdesk::TakenOptions(rigdesk::ChipOptions(f.options, nullptr));
        const rigdesk::RomBuildResult r = buildromtext(job);
        QVERIFY(!r.ok());
        QVERIFY(r.rom.isEmpty());
        QVERIFY2(r.error.startsWith(QStringLiteral("No mask-option byte is built, and nothing is written")) && r.error.contains(why),
            qPrintable(r.error));
        QVERIFY(!QFileInfo::exists(install.path(QStringLiteral("cad4bitfile.rom"))));
    }

    void missingMaskAndBanks_data()
    {
        QTest::addColumn<int>("chiptype");
        QTest::addColumn<bool>("bank1");
        QTest::newRow("type 10") << 10 << true;
        QTest::newRow("type 13") << 13 << true;
        QTest::newRow("type 46") << 46 << true;
        QTest::newRow("type 8") << 8 << false;
    }
    void missingMaskAndBanks()
    {
        QFETCH(int, chiptype);
        QFETCH(bool, bank1);
        korvan::test::TestInstall install(false);
        ChipFixture f(install);
        QStringList object = {QString()};
        for (int i = 0; i < 1024; ++i)
            object << wordRow(8 * i, i);
        RomTextJob job = f.job(chiptype, kOption, object);
        QVERIFY(job.missingMask);
        QCOMPARE(job.maskShown, QStringLiteral("c:\\Program Files\\KORVAN ICE\\CHIP\\mask.hex"));
        const rigdesk::RomBuildResult r = buildromtext(job);
        QVERIFY2(r.ok(), qPrintable(r.error));
        QVERIFY(r.notices.isEmpty()); // the missing mask file goes to the error window
        QCOMPARE(r.rom.at(2), QStringLiteral("KORVAN_BYTE NOT FOUND"));
        QCOMPARE(r.rom.at(3), QStringLiteral("KORVAN_SUM 0000"));
        // sum of 8 * (0 + 1 + ... + 1023) = 8 * 523776 = 4190208 = 0x3FF000 -> F000
        QCOMPARE(r.rom.at(4), QStringLiteral("KORVAN_TOTAL F000"));
        // No CAD lines: the rows follow at once; rows from word address 4096
        // are labelled 2048 lower.
        QCOMPARE(r.rom.at(5).left(4), QStringLiteral("0000"));
        QCOMPARE(r.rom.at(5 + 511).left(4), QStringLiteral("0FF8"));
        QCOMPARE(r.rom.at(5 + 512).left(4), QStringLiteral("0800"));
        QCOMPARE(r.rom.at(5 + 1023).left(4), QStringLiteral("17F8"));
        QStringList tail = r.rom.mid(5 + 1024);
        QStringList expected = {"CHECKSUM F000"};
        if (bank1)
            expected << "BANK 1 END";
        expected << "BANK 0 END" << "ROM END" << "Board SW Version " << "Board HW Version "
                 << "Board Xilinx Version ";
        QCOMPARE(tail, expected);
    }

    void eightBitImage()
    {
        korvan::test::TestInstall install(false);
        ChipFixture f(install);
        f.key("bodytype", "1");
        f.file(QStringLiteral("cad.txt"), {"C0", "C1", "START    F000", "C3", "C4", "C5"});
        f.file(QStringLiteral("mask.hex"), kMask);
        const QStringList object = {":03F00500AABBCCD7", ":00000001FF"};
        const rigdesk::RomBuildResult r = buildromtext(f.job(10, kOption, object));
        QVERIFY2(r.ok(), qPrintable(r.error));
        const int first = 10; // 2 option lines, 3 mask lines, 5 CAD lines
        QCOMPARE(r.rom.at(first), QStringLiteral("F000  00 00 00 00 00 AA BB CC 00 00 00 00 00 00 00 00 "));
        QCOMPARE(r.rom.at(first + 255).left(6), QStringLiteral("FFF0  "));
        QCOMPARE(r.rom.at(first + 256), QStringLiteral("CHECKSUM 0231"));
        QCOMPARE(r.rom.at(first + 257), QStringLiteral("BANK 0 END")); // never BANK 1 for 8-bit
        // Chip type 10's bytes F8 00 00 00 and the record's 05 06 07 08 (0x112)
        // and the code sum 0x231.
        QCOMPARE(r.rom.at(4), QStringLiteral("KORVAN_TOTAL 0343"));
    }

    void type71ClearsBit3()
    {
        korvan::test::TestInstall install(false);
        ChipFixture f(install);
        f.file(QStringLiteral("mask.hex"), kMask);
        QStringList optionTemplate = {QStringLiteral("; option"), QStringLiteral("; customer:"), QStringLiteral("; code:")};
        for (int o = 0; o < 4; ++o) {
            korvan::TreeNode* item = f.option->addChild(QStringLiteral("option"));
            for (int c = 0; c < 3; ++c)
                item->addChild(QStringLiteral("choice"));
            korvan::markChoice(item, 0);
            optionTemplate << QStringLiteral("OPTION%1 00 option").arg(o + 1);
        }
        optionTemplate << QStringLiteral("OPTION END");
        f.file(QStringLiteral("optioncad.txt"), optionTemplate);
        // The option text chooses what the option tree chooses: item 3 on
        // its third choice ("10"), then on its second ("01").
        QStringList thirdChoice = optionTemplate;
        thirdChoice[6] = QStringLiteral("OPTION4 10 option");
        QStringList secondChoice = optionTemplate;
        secondChoice[6] = QStringLiteral("OPTION4 01 option");
        korvan::markChoice(f.option->child(3), 2);
        const QStringList object = {QString(), wordRow(0, 0)};
        // Item 3 on its third choice: the mask build writes EE FF F7 FC (its
        // bits moved, the OTP lock at A.2), and the ROM text's copy has bit 3
        // of its first byte cleared: E6. The bytes come from the options,
        // whatever the file held there (F1 ..., FF ...).
        rigdesk::RomBuildResult r = buildromtext(f.job(71, thirdChoice, object));
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(r.rom.at(7), QStringLiteral("KORVAN_BYTE E6FFF7FC05060708"));
        QCOMPARE(r.rom.at(8), QStringLiteral("KORVAN_SUM 03F2"));
        f.file(QStringLiteral("mask.hex"), {kMask.at(0), ":08000000FF0203040506070800", kMask.at(2)});
        r = buildromtext(f.job(71, thirdChoice, object));
        QCOMPARE(r.rom.at(7), QStringLiteral("KORVAN_BYTE E6FFF7FC05060708"));
        // The file itself is not written by the ROM text's build.
        QStringList file;
        QVERIFY(korvan::readTextLines(install.path(QStringLiteral("CHIP/mask.hex")), file));
        QCOMPARE(file.at(1), QStringLiteral(":08000000FF0203040506070800"));
        // On its second choice nothing is cleared: EF FF FF FF.
        korvan::markChoice(f.option->child(3), 1);
        QCOMPARE(buildromtext(f.job(71, secondChoice, object)).rom.at(7), QStringLiteral("KORVAN_BYTE EFFFFFFF05060708"));
        // An option text that chooses otherwise than the option tree builds
        // nothing, and says which choice each names.
        r = buildromtext(f.job(71, thirdChoice, object));
        QVERIFY(!r.ok());
        QVERIFY2(r.error.contains(QStringLiteral("line 7 of the option text, \"OPTION4 10 option\": it names choice 3 "
                                                 "of option 4, the option tree has choice 2, \"choice\"")),
            qPrintable(r.error));
    }
};

KORVAN_TEST_MAIN(RomTextParts, RomTextBuild)
#include "test_icelink_romtext.moc"
