// Patching option data into the transform object text, the option encoders
// and the option control events of the touch-pad tool, on a MemoryView over
// the demo installation's default configuration.
#include "padfixture.h"

#include "padtuner/cfgtree.h"
#include "padtuner/hexfields.h"
#include "padtuner/objpatch.h"

#include "support/testinstall.h"
#include "support/testmain.h"

using namespace padtuner;
using padtuner::test::ToolFixture;

namespace {
// Key under which the sections used here keep their patch text, "@" plus a four-digit hex address,
// two blanks and then four-digit words. The encoder calls and Shown::value() both look data up by
// it.
const QString kData = QStringLiteral("data");

// An object of four word lines after the empty line 0; the word of address
// a reads "W" followed by a in three hex digits.
QStringList smallObject()
{
    QStringList lines{QString()};
    for (int n = 0; n < 4; ++n) {
        // "@" and four digits fill indexes 0 to 4, and a word adds two blanks and four characters.
        // Word m therefore starts at index 7 + 6 * m, and a full line is 5 + 8 * 6 = 53 characters
        // long.
        QString line = QStringLiteral("@") + fieldtext(8 * n, 4);
        for (int m = 0; m < 8; ++m)
            line += QStringLiteral("  W") + fieldtext(8 * n + m, 3);
        lines << line;
    }
    return lines;
}

// The first show over a private copy of the demo installation.
struct Shown {
    // The fixture constructor has already run formCreate(); formShow() has to follow it and fills
    // the body node and both object texts that the accessors below read.
    Shown() { f.tool.formShow(); }
    // Members are built in declaration order and destroyed in reverse. With install ahead of f,
    // the demo files exist before the tool is created and outlast it.
    korvan::test::TestInstall install;
    ToolFixture f;
    PadState& st() { return f.tool.st; }
    // The transform object that the encoders patch. source() below is the text it is copied from,
    // so comparing the two tells whether patches are present.
    QStringList obj() const { return f.view.lines(kInsertObjEdit); }
    QStringList source() const { return f.view.lines(kObjEdit); }
    // The value of a section's key (the first value, or value line i).
    QString value(const QString& section, const QString& key = kData, int i = 0) const
    {
        const TreeNode* body = f.tool.st.bodynode;
        for (int s = 0; s < body->childCount(); ++s)
            if (body->child(s)->text() == section)
                for (int k = 0; k < body->child(s)->childCount(); ++k)
                    if (body->child(s)->child(k)->text() == key)
                        return body->child(s)->child(k)->child(i)->text();
        return QStringLiteral("<none>");
    }
    // Acts like a user choosing an item: it sets the item in the box and then passes the change
    // event to the tool itself. Tests that need a text matching no item call setText() and
    // optionboxChange() directly instead.
    void pick(const QString& box, int item)
    {
        MemoryControl* c = f.view.made(box);
        // QVERIFY2 returns from the function it stands in, so a box that was never made ends
        // pick() before the null pointer is used; the failure is recorded under the box name.
        QVERIFY2(c, qPrintable(box));
        c->pick(item);
        f.tool.optionboxChange(box);
    }
    // Reads the configuration file back from disk rather than the tree in memory, so it proves
    // that the tool saved the record. Key 0 is the last configuration and key 1 the function
    // number. The path is that of the SPI build; the IIC test loads its own file.
    QString recorded(int key) const
    {
        korvan::Tree tree;
        // QVERIFY expands to a plain return, which does not compile in a function returning a
        // QString, hence KORVAN_EXPECT.
        KORVAN_EXPECT(tree.load(install.path(QStringLiteral("defaultk04spi.cfg"))));
        return recordValueNode(tree, key)->text();
    }
};
} // namespace

// Checks patchdata() on the small synthetic object, where the expected text can be counted by
// hand, and then the two tool methods that apply such a patch to the edit controls.
class PatchTest : public QObject {
    Q_OBJECT
private slots:
    // The column "line" is the index of the object line that the address selects, and 0 means that
    // the object has no such line. It is kept apart from "expected" because a patch can find its
    // line and still change nothing.
    void dataTextsPatchTheirLine_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<bool>("aligned");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("expected");   // empty: the object stays as it was
        const QStringList o = smallObject();
        QString l3 = o.at(3);
        // Address 0012 is word 18 % 8 = 2 of its line, so it starts at index 2 * 6 + 7 = 19. The
        // row name counts characters from 1, the replace() call from 0.
        QTest::newRow("one word at address 0012: line 3, characters 20-23")
            << QStringLiteral("@0012  ABCD") << false << 3 << QString(l3).replace(19, 4, QStringLiteral("ABCD"));
        // The aligned form still takes the line from the address but ignores the position within
        // it: the word goes to index 7, the first word's place.
        QTest::newRow("aligned: columns 8-11")
            << QStringLiteral("@0012  ABCD") << true << 3 << QString(l3).replace(7, 4, QStringLiteral("ABCD"));
        QString three = l3;
        three.replace(43, 4, QStringLiteral("AAAA")).replace(49, 4, QStringLiteral("BBBB")).append(QStringLiteral("CCCC"));
        QTest::newRow("address 0016: AAAA at 44, BBBB at 50, CCCC past the end appended")
            << QStringLiteral("@0016  AAAA  BBBB  CCCC") << false << 3 << three;
        const QString whole = QStringLiteral("@0009  1111  2222  3333  4444  5555  6666  7777  8888");
        QTest::newRow("eight words replace the line, address included") << whole << false << 2 << whole;
        // Two digits overwrite just the first half of the word: "W012" becomes "AB12".
        QTest::newRow("a word cut after its high byte")
            << QStringLiteral("@0012  AB") << false << 3 << QString(l3).replace(19, 2, QStringLiteral("AB"));
        QTest::newRow("eight characters hold no word") << QStringLiteral("@0012  A") << false << 3 << QString();
        QTest::newRow("no line at that address") << QStringLiteral("@0100  ABCD") << false << 0 << QString();
    }

    void dataTextsPatchTheirLine()
    {
        QFETCH(QString, data);
        QFETCH(bool, aligned);
        QFETCH(int, line);
        QFETCH(QString, expected);
        const QStringList before = smallObject();
        QStringList lines = before;
        // patchdata() changes the list in place, so the untouched copy in "before" serves as the
        // base for the expected object.
        const bool patched = patchdata(lines, data, aligned);
        QStringList want = before;
        if (!expected.isEmpty())
            want[line] = expected;
        // Comparing the whole list also catches a patch that lands in a wrong line or spills into
        // a neighbouring one.
        QCOMPARE(lines, want);
        // The result tells whether the address has a line, not whether any text changed.
        QCOMPARE(patched, line != 0);
        QCOMPARE(datawordcount(QStringLiteral("@0012  ABCD")), 1);
        QCOMPARE(datawordcount(want.at(1)), 8);
    }

    void theToolPatchesItsTransformObjectOnly()
    {
        ToolFixture f;
        // Both edits start with the same text, so a patch written to the wrong one shows up as a
        // difference in kObjEdit.
        f.view.setLines(kObjEdit, smallObject());
        f.view.setLines(kInsertObjEdit, smallObject());
        f.tool.patchobjline(QStringLiteral("@0012  ABCD"));
        f.tool.patchobjlinealigned(QStringLiteral("@0019  EEEE"));
        QCOMPARE(f.view.lines(kObjEdit), smallObject());
        QCOMPARE(f.view.lines(kInsertObjEdit).at(3).mid(19, 4), QStringLiteral("ABCD"));
        QCOMPARE(f.view.lines(kInsertObjEdit).at(4).mid(7, 4), QStringLiteral("EEEE"));
        // A replaced word leaves the line at its 53 characters, so the columns of the words after
        // it do not move.
        QCOMPARE(f.view.lines(kInsertObjEdit).at(4).size(), 53);
    }
};

// Drives the encoders directly with an item number, without a box event. An encoder writes the
// option into the body's data text, and the tests compare that text, the transform object and,
// where it matters, the record saved on disk.
class EncoderTest : public QObject {
    Q_OBJECT
private slots:
    // The rows start from the demo defaults, so digits that belong to a neighbouring option must
    // come through unchanged. Type 10 sets the high byte of the word at 01BC and type 11 the low
    // byte, and neither row disturbs the other half.
    void singleOptionsWriteTheirField_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("data");
        QTest::addColumn<bool>("aligned");
        QTest::newRow("output level") << "output level" << 3 << 1 << "@01BA  0001" << false;
        QTest::newRow("key limit 0 is 00") << "output level" << 15 << 0 << "@01BA  0000" << false;
        // The item number is not always the value written: item 3 of the key limit is stored as
        // 04, while item 0 stays 00.
        QTest::newRow("key limit item 3 is 04") << "output level" << 15 << 3 << "@01BA  0400" << false;
        QTest::newRow("test display") << "test display" << 13 << 1 << "@01BD  0001" << false;
        QTest::newRow("serial mode") << "serial mode" << 14 << 1 << "@01BE  0001" << false;
        QTest::newRow("reference de-bounce times") << "sleep count compensation" << 10 << 9 << "@01BC  0902" << false;
        QTest::newRow("sleep compensation offset") << "sleep count compensation" << 11 << 10 << "@01BC  040A" << false;
        QTest::newRow("sleep mode sets bit 0 only") << "auto power refresh time" << 5 << 1 << "@01B9  1801" << false;
        // The high byte holds the time in eighths of a second: item 2 is 20, hex 14, or 2.5
        // seconds. The default 18 hex is 24, shown as "3.0sec".
        QTest::newRow("refresh time item 2 is 20 eighths") << "auto power refresh time" << 7 << 2 << "@01B9  1400"
                                                           << false;
        QTest::newRow("key-stuck release time item 1 is 80") << "input hold reset" << 9 << 1 << "@01BB  0050" << false;
        // Address 01B8 is a multiple of 8, so its word is the first of its line and starts at
        // index 7 whether it is patched aligned or by address.
        QTest::newRow("expect count, aligned") << "maxkeynumber expectcount" << 2 << 16 << "@01B8  0107" << true;
        QTest::newRow("available keys, aligned") << "maxkeynumber expectcount" << 1 << 3 << "@01B8  0203" << true;
    }

    void singleOptionsWriteTheirField()
    {
        QFETCH(QString, section);
        QFETCH(int, type);
        QFETCH(int, value);
        QFETCH(QString, data);
        QFETCH(bool, aligned);
        // Each row gets a fresh installation and a fresh tool, because an encoder changes the tree
        // and the object text and would otherwise affect the next row.
        Shown s;
        // The first show has to be silent; otherwise the same check at the end could not be tied
        // to the encoder.
        QVERIFY(s.f.messages().isEmpty());
        const QStringList before = s.obj();
        s.f.tool.encodeoption(value, section, kData, type);
        QCOMPARE(s.value(section), data);
        // The word lands in its line at its own column (or from column 8),
        // and nothing else of the object changes.
        const int address = hextowordupper(data.mid(1, 4));
        QStringList want = before;
        want[address / 8 + 1].replace(aligned ? 7 : (address % 8) * 6 + 7, 4, data.mid(7, 4));
        QCOMPARE(s.obj(), want);
        QVERIFY(s.f.messages().isEmpty());
    }

    // The two options that are one bit each of character 11 of the "auto
    // power refresh time" data, set and cleared with the digit's other bits
    // on and off: the sleep mode (type 5) is bit 0, the refresh type (type
    // 6) bit 1 (item 1, timed refresh, sets it; item 0 clears it; item 2,
    // refresh off, leaves the digit). The object takes the data word.
    void bitOptionsSetAndCleared_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("item");
        QTest::addColumn<QChar>("before");
        QTest::addColumn<QChar>("after");
        const auto row = [](const char* name, int type, int item, char before, char after) {
            QTest::newRow(name) << type << item << QChar::fromLatin1(before) << QChar::fromLatin1(after);
        };
        // The digits are chosen so that the other three bits are all clear or all set. E is 1110
        // and becomes F when bit 0 is set; D is 1101 and becomes F when bit 1 is set.
        row("sleep mode on, other bits clear", 5, 1, '0', '1');
        row("sleep mode on, other bits set", 5, 1, 'E', 'F');
        row("sleep mode off, other bits clear", 5, 0, '1', '0');
        row("sleep mode off, other bits set", 5, 0, 'F', 'E');
        row("timed refresh, other bits clear", 6, 1, '0', '2');
        row("timed refresh, other bits set", 6, 1, 'D', 'F');
        row("untimed refresh, other bits clear", 6, 0, '2', '0');
        row("untimed refresh, other bits set", 6, 0, 'F', 'D');
        row("refresh off keeps bit 1 set", 6, 2, 'F', 'F');
        row("refresh off keeps bit 1 clear", 6, 2, '0', '0');
    }
    void bitOptionsSetAndCleared()
    {
        QFETCH(int, type);
        QFETCH(int, item);
        QFETCH(QChar, before);
        QFETCH(QChar, after);
        Shown s;
        const QString section = QStringLiteral("auto power refresh time");
        // value() returns a copy of the text, but the starting digit has to be written into the
        // node, so the same search is repeated here for a pointer that can be changed.
        TreeNode* data = nullptr;
        for (int i = 0; i < s.st().bodynode->childCount(); ++i)
            if (TreeNode* sec = s.st().bodynode->child(i); sec->text() == section)
                for (int k = 0; k < sec->childCount(); ++k)
                    if (sec->child(k)->text() == kData)
                        data = sec->child(k)->child(0);
        QVERIFY(data);
        QCOMPARE(data->text(), QStringLiteral("@01B9  1800"));
        // Replaces the last digit in the tree alone, past the tool, so the object text does not
        // know it yet. The comparison at the end therefore shows that the encoder patches the
        // whole word and not just the bit it changed.
        data->setText(data->text().left(10) + before);
        s.f.tool.encodeoption(item, section, kData, type);
        const QString written = s.value(section);
        QCOMPARE(written.at(10), after);
        // Switching the refresh off also clears the time in the high byte, so that case expects 00
        // where the others keep 18.
        QCOMPARE(written.left(9), type == 6 && item == 2 ? QStringLiteral("@01B9  00") : QStringLiteral("@01B9  18"));
        // The word of address 01B9 in its line of the object.
        QCOMPARE(s.obj().at(0x1B9 / 8 + 1).mid((0x1B9 % 8) * 6 + 7, 4), written.mid(7, 4));
    }

    void refreshTypeOffKeepsTheTime()
    {
        Shown s;
        const QString section = QStringLiteral("auto power refresh time");
        QCOMPARE(s.value(section), QStringLiteral("@01B9  1800"));
        s.f.tool.encodeoption(2, section, kData, 6);
        // The data word now holds a zero time, so the state keeps the last one, 24 or 18 hex.
        // Without it, switching the refresh on again could not bring back 1800 below.
        QCOMPARE(s.st().refreshtimeword, 24);
        QCOMPARE(s.value(section), QStringLiteral("@01B9  0000"));
        QVERIFY(!s.f.visible(QStringLiteral("refreshtimebox")));
        QVERIFY(!s.f.visible(QStringLiteral("refreshtimeboxlabel")));
        s.f.tool.encodeoption(0, section, kData, 6);
        QCOMPARE(s.value(section), QStringLiteral("@01B9  1800"));
        QCOMPARE(s.f.text(QStringLiteral("refreshtimebox")), QStringLiteral("3.0sec"));
        // The time box belongs to the enhanced view: it shows there only.
        QVERIFY(!s.f.visible(QStringLiteral("refreshtimebox")));
        s.f.tool.enhancemodebuttonClick();
        s.f.tool.encodeoption(2, section, kData, 6);
        QVERIFY(!s.f.visible(QStringLiteral("refreshtimebox")));
        s.f.tool.encodeoption(0, section, kData, 6);
        QCOMPARE(s.value(section), QStringLiteral("@01B9  1800"));
        QVERIFY(s.f.visible(QStringLiteral("refreshtimebox")));
        QVERIFY(s.f.visible(QStringLiteral("refreshtimeboxlabel")));
        // Timed refresh sets bit 1 of the digit.
        s.f.tool.encodeoption(1, section, kData, 6);
        // Bit 1 is set beside the time that has come back: high byte 18, last digit 2.
        QCOMPARE(s.value(section), QStringLiteral("@01B9  1802"));
        QCOMPARE(s.obj().at(56).mid(13, 4), QStringLiteral("1802"));

        // A zero time in sleep mode is written with a warning; the box then
        // shows the item "0.0sec", which a save accepts.
        s.f.tool.encodeoption(0, section, kData, 6);
        s.f.tool.encodeoption(1, section, kData, 5);
        QCOMPARE(s.value(section), QStringLiteral("@01B9  1801"));
        // The order matters: sleep mode has to be on before the time is set to zero, or the
        // warning has no cause. The word then keeps the sleep bit and loses the time, 1801 to
        // 0001.
        s.f.tool.encodeoption(0, section, kData, 7);
        QCOMPARE(s.f.messages(), QStringList{" warning: sleep mode the refresh time can not be zero"});
        QCOMPARE(s.value(section), QStringLiteral("@01B9  0001"));
        s.f.tool.encodeoption(0, section, kData, 6);
        // Zero is now the remembered time, so selecting the untimed refresh again writes 00 and
        // does not fall back to the earlier 24.
        QCOMPARE(s.value(section), QStringLiteral("@01B9  0001"));
        QCOMPARE(s.f.text(QStringLiteral("refreshtimebox")), QStringLiteral("0.0sec"));
        // A result of 0 means that the check found nothing wrong with the text in the box.
        QCOMPARE(s.f.tool.validate(QStringLiteral("checkrefreshtime")), 0);
    }

    void keyStuckReleaseOffKeepsTheTime()
    {
        Shown s;
        const QString section = QStringLiteral("input hold reset");
        // Item 1 switches the release off and item 0 switches it on. Off writes a zero word, while
        // the state keeps 240, hex F0; at eighths of a second that is the "30sec" shown once it is
        // on again.
        s.f.tool.encodeoption(1, section, kData, 8);
        QCOMPARE(s.value(section), QStringLiteral("@01BB  0000"));
        QCOMPARE(s.st().holdresettimeword, 240);
        QVERIFY(!s.f.visible(QStringLiteral("inputholdresettimebox")));
        s.f.tool.encodeoption(0, section, kData, 8);
        QCOMPARE(s.value(section), QStringLiteral("@01BB  00F0"));
        QCOMPARE(s.f.text(QStringLiteral("inputholdresettimebox")), QStringLiteral("30sec"));
        // In the default view it stays hidden under the hold reset box's
        // place; the enhanced view shows it.
        QVERIFY(!s.f.visible(QStringLiteral("inputholdresettimebox")));
        s.f.tool.enhancemodebuttonClick();
        s.f.tool.encodeoption(1, section, kData, 8);
        QVERIFY(!s.f.visible(QStringLiteral("inputholdresettimebox")));
        s.f.tool.encodeoption(0, section, kData, 8);
        QCOMPARE(s.value(section), QStringLiteral("@01BB  00F0"));
        QVERIFY(s.f.visible(QStringLiteral("inputholdresettimebox")));
    }

    // Follows one tool through three combinations: direct output with multi key gives function 2,
    // SPI output with multi key gives 3, and SPI output with single key gives 1. The steps build
    // on each other, so their order has to stay.
    void keyTypeAndOutputTypeSetTheFunctionNumber()
    {
        Shown s;
        const QString power = QStringLiteral("auto power refresh time");
        const QString level = QStringLiteral("output level");
        // A patch made before: the reload of the source object drops it.
        s.f.tool.encodeoption(1, QStringLiteral("serial mode"), kData, 14);
        // Makes sure that the object really differs from its source first; otherwise the later
        // equality would prove nothing about the reload.
        QVERIFY(s.obj() != s.source());

        s.f.tool.encodeoption(0, level, kData, 4);      // direct output
        s.f.tool.encodeoption(0, power, kData, 12);     // multi key
        QCOMPARE(s.st().functionnumbertext, QStringLiteral("2"));
        QCOMPARE(s.recorded(1), QStringLiteral("2"));
        QCOMPARE(s.f.view.control(QStringLiteral("customerpanel"))->caption(),
            QStringLiteral("  IC:KP04SPI,  KEY TYPE: multi key"));

        s.f.tool.encodeoption(1, level, kData, 4);      // SPI output
        QCOMPARE(s.st().functionnumbertext, QStringLiteral("3"));
        QCOMPARE(s.recorded(1), QStringLiteral("3"));
        QCOMPARE(s.value(level), QStringLiteral("@01BA  0010"));
        // The output type digit is not patched by its own encoder; the
        // transform object is a fresh copy of the source.
        QCOMPARE(s.obj(), s.source());
        QCOMPARE(s.st().directoutput, 0);
        QVERIFY(s.f.visible(QStringLiteral("serialmodebox")));

        s.f.view.made(QStringLiteral("keysuppressionbox"))->pick(1);
        s.f.tool.encodeoption(1, power, kData, 12);     // single key
        QCOMPARE(s.st().functionnumbertext, QStringLiteral("1"));
        QCOMPARE(s.recorded(1), QStringLiteral("1"));
        QCOMPARE(s.value(power), QStringLiteral("@01B9  1810"));
        // The reload comes before the patch: the object is copied afresh and then receives the key
        // type word. In the other order the copy would wipe out 1810.
        QCOMPARE(s.obj().at(56).mid(13, 4), QStringLiteral("1810"));
        QCOMPARE(s.f.view.control(QStringLiteral("customerpanel"))->caption(),
            QStringLiteral("  IC:KP04SPI,  KEY TYPE: single key"));
        // The body now names the build's object file; the last saved
        // configuration in the record is untouched.
        QCOMPARE(keyValue(s.st().bodynode->child(3)), QStringLiteral("defaultkp04spi.obj"));
        QCOMPARE(s.recorded(0), QStringLiteral("defaultk04spi.cfg"));
        QVERIFY(s.f.messages().isEmpty());
    }

    void theIicBuildReloadsItsOwnObject()
    {
        korvan::test::TestInstall install;
        // ToolFixture runs formCreate() only, so the first show is called here by hand, once the
        // installation exists.
        ToolFixture f(BuildProfile::kp04iic());
        f.tool.formShow();
        f.tool.encodeoption(1, QStringLiteral("auto power refresh time"), kData, 12);
        QCOMPARE(f.tool.st.sourceobjpath, install.path(QStringLiteral("defaultkp04iic.obj")));
        QCOMPARE(f.view.control(QStringLiteral("sourceobjpanel"))->caption(), f.tool.st.sourceobjpath);
        korvan::Tree tree;
        QVERIFY(tree.load(install.path(QStringLiteral("defaultk04iic.cfg"))));
        // The function number goes into the configuration file of the IIC build, which is why
        // recorded() with its SPI path is not used.
        QCOMPARE(recordValueNode(tree, 1)->text(), QStringLiteral("1"));
        QVERIFY(f.messages().isEmpty());
    }

    void aMissingSourceObjectStopsTheReload()
    {
        Shown s;
        // The file is removed after the first show, so the object text is already loaded and just
        // the reload caused by the key type fails.
        QVERIFY(QFile::remove(s.install.path(QStringLiteral("defaultkp04spi.obj"))));
        s.f.tool.encodeoption(1, QStringLiteral("serial mode"), kData, 14);
        // Taken with the serial mode patch in it. Since no fresh copy replaces the object, that
        // patch must still be there at the end, next to the new key type word.
        const QStringList patched = s.obj();
        s.f.tool.encodeoption(1, QStringLiteral("auto power refresh time"), kData, 12);
        QCOMPARE(s.st().objmissing, 1);
        QCOMPARE(s.f.messages(),
            QStringList{s.install.path(QStringLiteral("defaultkp04spi.obj")) + "\n file not found.\n please confirm.\n"});
        // The field is written and patched into the unchanged object text;
        // the function number is not recorded.
        QStringList want = patched;
        want[56].replace(13, 4, QStringLiteral("1810"));
        QCOMPARE(s.obj(), want);
        QCOMPARE(s.recorded(1), QStringLiteral("2"));
    }

    // The maximum is the highest key index, counted from 0, so 3 leaves keys 0 to 3. Both pointers
    // stand at 5, outside that range, and go back to 0; the caption counts from 1 and shows
    // pointer=1.
    void maxKeyNumberBelowThePointerMovesIt()
    {
        Shown s;
        s.st().keypointer = 5;
        s.st().keynumberpointer = 5;
        s.f.tool.setmaxkeynumber(3);
        QCOMPARE(s.st().keypointer, 0);
        QCOMPARE(s.st().keynumberpointer, 0);
        QCOMPARE(s.st().maxkeynumbervalue, 3);
        QCOMPARE(s.value(QStringLiteral("maxkeynumber expectcount"), QStringLiteral("pointer maxkeynumber")),
            QStringLiteral("00"));
        QCOMPARE(s.value(QStringLiteral("maxkeynumber expectcount")), QStringLiteral("@01B8  0203"));
        QCOMPARE(s.f.view.control(QStringLiteral("allkeysamebutton"))->caption(),
            QStringLiteral("all key same button,pointer=1"));
        // Keys 4 to 7 are past the new maximum, so their labels and row boxes are hidden.
        for (int k = 4; k < 8; ++k) {
            QVERIFY(!s.f.visible(columnBoxName(QStringLiteral("keylabel"), k)));
            QVERIFY(!s.f.visible(columnBoxName(QStringLiteral("directmodeoutputboxeach8"), k)));
        }
        // The count compensation column is not a row control here.
        QVERIFY(s.f.visible(columnBoxName(QStringLiteral("channelresistanceboxeach8"), 6)));
    }

    void perKeyEncodersWriteTheKeysWord()
    {
        Shown s;
        s.st().keypointer = 2;
        s.f.tool.encodekeyoption(3, QStringLiteral("press on off debounce"), kData, 0);
        s.f.tool.encodekeyoption(0, QStringLiteral("press on off debounce"), kData, 1);
        s.f.tool.encodekeyoption(4, QStringLiteral("press on off sensibility"), kData, 4);
        s.f.tool.encodekeyoption(2, QStringLiteral("count compensation"), kData, 5);
        // Key 2 has its word at index 2 * 6 + 7 = 19. Type 0 writes the low byte, item 3 as 04,
        // and type 1 the high byte, item 0 as 00, so the two calls together make 0004.
        QCOMPARE(s.value(QStringLiteral("press on off debounce")).mid(19, 4), QStringLiteral("0004"));
        QCOMPARE(s.value(QStringLiteral("press on off sensibility")).mid(19, 4), QStringLiteral("0608"));
        QCOMPARE(s.value(QStringLiteral("count compensation")).mid(19, 4), QStringLiteral("1100"));
        QCOMPARE(s.obj().at(49), s.value(QStringLiteral("press on off debounce")));
        QCOMPARE(s.obj().at(51), s.value(QStringLiteral("press on off sensibility")));
        // The second group of keys is the second data line.
        s.st().keynumberpointer = 9;
        s.st().keypointer = 9;
        s.f.tool.encodekeyoption(1, QStringLiteral("press on off debounce"), kData, 0);
        QCOMPARE(s.value(QStringLiteral("press on off debounce"), kData, 1).mid(13, 4), QStringLiteral("0302"));
        QCOMPARE(s.obj().at(50).mid(13, 4), QStringLiteral("0302"));
    }
};

// Goes in through the control events instead of the encoders and checks which of them move the key
// pointer, which write data and which do neither.
class EventTest : public QObject {
    Q_OBJECT
private slots:
    void perKeyBoxesMoveThePointer()
    {
        Shown s;
        const QString debounce = QStringLiteral("press on off debounce");
        s.pick(columnBoxName(QStringLiteral("pressondebounceboxeach8"), 2), 3);
        QCOMPARE(s.st().keypointer, 2);
        QCOMPARE(s.f.view.control(QStringLiteral("allkeysamebutton"))->caption(),
            QStringLiteral("all key same button,pointer=3"));
        // Key 2's word starts at index 19 and its low byte at 21. Item 3 is stored as 04, in the
        // data text and in the object alike.
        QCOMPARE(s.value(debounce).mid(21, 2), QStringLiteral("04"));
        QCOMPARE(s.obj().at(49).mid(21, 2), QStringLiteral("04"));

        // Entering a box moves the pointer and writes nothing.
        const QString sense = s.value(QStringLiteral("press on off sensibility"));
        s.f.tool.optionboxEnter(columnBoxName(QStringLiteral("pressoffsenseboxeach8"), 5));
        QCOMPARE(s.f.view.control(QStringLiteral("allkeysamebutton"))->caption(),
            QStringLiteral("all key same button,pointer=6"));
        QCOMPARE(s.value(QStringLiteral("press on off sensibility")), sense);
        // The count compensation column has no enter handler.
        s.f.tool.optionboxEnter(columnBoxName(QStringLiteral("channelresistanceboxeach8"), 1));
        // The pointer stays at 5 from the box entered before, although column 1 was named.
        QCOMPARE(s.st().keypointer, 5);

        // A direct mode output box moves the pointer; its data stays.
        const QString direct = s.value(QStringLiteral("direct mode output"));
        s.pick(columnBoxName(QStringLiteral("directmodeoutputboxeach8"), 4), 1);
        QCOMPARE(s.st().keypointer, 4);
        QCOMPARE(s.value(QStringLiteral("direct mode output")), direct);

        // A typed text picks no item: the pointer moves, nothing is written.
        const QString line = s.value(debounce);
        // setText() puts in a text that matches no item of the box, so there is no item number to
        // encode.
        s.f.view.made(columnBoxName(QStringLiteral("pressondebounceboxeach8"), 6))->setText(QStringLiteral("7ms"));
        s.f.tool.optionboxChange(columnBoxName(QStringLiteral("pressondebounceboxeach8"), 6));
        QCOMPARE(s.st().keypointer, 6);
        QCOMPARE(s.value(debounce), line);
    }

    void singleBoxesEncodeThePickedItem()
    {
        Shown s;
        s.pick(QStringLiteral("serialmodebox"), 1);
        QCOMPARE(s.value(QStringLiteral("serial mode")), QStringLiteral("@01BE  0001"));
        // A typed text is left for the save to check.
        s.f.view.made(QStringLiteral("testdisplaybox"))->setText(QStringLiteral("maybe"));
        s.f.tool.optionboxChange(QStringLiteral("testdisplaybox"));
        QCOMPARE(s.value(QStringLiteral("test display")), QStringLiteral("@01BD  0000"));
        // The output type enables the enhance mode button whatever it holds.
        s.f.view.made(QStringLiteral("outputtypebox"))->setText(QStringLiteral("typed"));
        s.f.tool.outputtypeboxChange();
        QVERIFY(s.f.view.control(QStringLiteral("enhancemodebutton"))->enabled());
        // The serial mode patch at address 01BE, word 6 of its line, is still in the object, so
        // the typed output type has not caused a reload. Picking a real item next does, and the
        // object equals its source again.
        QCOMPARE(s.obj().at(56).mid(43, 4), QStringLiteral("0001"));
        s.pick(QStringLiteral("outputtypebox"), 1);
        QCOMPARE(s.obj(), s.source());
        QCOMPARE(s.value(QStringLiteral("output level")), QStringLiteral("@01BA  0010"));
        s.pick(QStringLiteral("maxkeynumberbox"), 5);
        // For this box the item number is the value itself: item 5 gives the low byte 05.
        QCOMPARE(s.value(QStringLiteral("maxkeynumber expectcount")), QStringLiteral("@01B8  0205"));
        QCOMPARE(s.st().maxkeynumbervalue, 5);
    }

    // Clicks twice, because going back must hide again what the first click showed. Boxes that
    // belong to both views, such as the count compensation column, have to stay visible after the
    // second click.
    void theEnhanceModeButtonSwitchesTheView()
    {
        Shown s;
        Control* button = s.f.view.control(QStringLiteral("enhancemodebutton"));
        s.f.tool.enhancemodebuttonClick();
        QCOMPARE(s.st().enhancemode, 1);
        QCOMPARE(button->caption(), QStringLiteral("default mode"));
        for (const char* name : {"pressondebounceboxeach8[7]", "pressonsenseboxeach8[0]", "keylabel[3]",
                 "debouncelabel", "sensibilitylabel", "pressondebounceboxlabel", "keyslabel", "expectcountbox",
                 "refreshtimeboxlabel", "inputholdresettimebox", "sleepcountvaluebox", "multikeylimitbox"})
            QVERIFY2(s.f.visible(QString::fromLatin1(name)), name);
        QVERIFY(s.f.view.control(QStringLiteral("allkeysamebutton"))->visible());
        // Created invisible, never shown; direct output hides the test display.
        for (const char* name : {"maxkeynumberbox", "testdisplaybox", "testdisplayboxlabel",
                 "directmodeoutputboxeach8[0]", "directmodeoutputboxlabel", "pressondebouncebox"})
            QVERIFY2(!s.f.visible(QString::fromLatin1(name)), name);

        s.f.tool.enhancemodebuttonClick();
        QCOMPARE(s.st().enhancemode, 0);
        QCOMPARE(button->caption(), QStringLiteral("enhance mode"));
        for (const char* name : {"pressondebounceboxeach8[7]", "keylabel[3]", "debouncelabel", "keyslabel",
                 "expectcountbox", "multikeylimitbox", "maxkeynumberbox"})
            QVERIFY2(!s.f.visible(QString::fromLatin1(name)), name);
        QVERIFY(!s.f.view.control(QStringLiteral("allkeysamebutton"))->visible());
        QVERIFY(s.f.visible(QStringLiteral("channelresistanceboxeach8[0]")));
        QVERIFY(s.f.visible(QStringLiteral("sleepcountoffsetbox")));
    }

    void theKeyListCommitsBeforeThePointerMoves()
    {
        Shown s;
        MemoryList* keys = s.f.view.memoryList(QStringLiteral("keylistbox"));
        // Both texts are set without a change event, so they are still uncommitted when the mouse
        // goes down on the list. The mouse handler has to write them before it moves the pointer.
        s.f.view.made(columnBoxName(QStringLiteral("pressonsenseboxeach8"), 0))->setText(QStringLiteral("6"));
        s.f.view.made(columnBoxName(QStringLiteral("pressondebounceboxeach8"), 4))->setText(QStringLiteral("20ms"));
        s.f.tool.keylistboxMouseDown(4);
        QCOMPARE(s.st().keynumberpointer, 4);
        // The two pointers are separate: the list moves keynumberpointer to 4, while keypointer,
        // which the row boxes move, stays at 0.
        QCOMPARE(s.st().keypointer, 0);
        QCOMPARE(s.value(QStringLiteral("maxkeynumber expectcount"), QStringLiteral("pointer maxkeynumber")),
            QStringLiteral("04"));
        // Key 0's word starts at index 7, so its low byte is at 9. The typed "6" has been stored
        // as 06 for key 0, even though the list was clicked on key 4.
        QCOMPARE(s.value(QStringLiteral("press on off sensibility")).mid(9, 2), QStringLiteral("06"));
        QVERIFY(!keys->isSelected(0));
        // The single boxes show the pointer key's values.
        QCOMPARE(s.f.text(QStringLiteral("pressondebouncebox")), QStringLiteral("20ms"));
        // Key 4 still has 8 here; showing 6 would mean that the single box had taken key 0's
        // value.
        QCOMPARE(s.f.text(QStringLiteral("pressonsensebox")), QStringLiteral("8"));

        // A bad text keeps the pointer key.
        keys->setSelected(4, true);
        // The text error is in column 3, neither the pointer key 4 nor the clicked key 6, so the
        // check covers the other keys' boxes too. It must fail before anything moves: pointer and
        // selection both stay on 4.
        s.f.view.made(columnBoxName(QStringLiteral("channelresistanceboxeach8"), 3))->setText(QStringLiteral("99"));
        s.f.tool.keylistboxMouseDown(6);
        QCOMPARE(s.f.messages(), QStringList{"there is text error on [count compensation] "});
        QCOMPARE(s.st().keynumberpointer, 4);
        QVERIFY(keys->isSelected(4));
        QVERIFY(!keys->isSelected(6));
    }
};

// Runs the three test classes from one program. They are declared with Q_OBJECT in a source file,
// so the moc output has to be included below for their meta-objects to be built.
KORVAN_TEST_MAIN(PatchTest, EncoderTest, EventTest)
#include "test_padtuner_encoders.moc"
