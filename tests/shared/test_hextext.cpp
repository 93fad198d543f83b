/*
 * Pins down how hex text becomes numbers and numbers become hex text, damaged input included. The
 * table-driven slots come in pairs: Qt Test runs the slot with the _data suffix first, then its
 * partner once for each row, where QFETCH finds a column by the name and type declared there. Two
 * ways of failing run through the expected values. The lenient conversions give 0 or an empty or
 * shortened text for what they cannot take, while the checked field reader gives -1, which no
 * valid field can produce.
 */
#include "shared/hextext.h"
#include "support/testmain.h"

using namespace korvan;

class HexTextTest : public QObject {
    Q_OBJECT
private slots:
    // An expected 0 stands for the letter 0 but also for input that is not exactly one accepted
    // letter, so a caller cannot tell G or an empty text from a real zero by the result.
    void letterValues_data()
    {
        QTest::addColumn<QString>("letter");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("upperValue");
        QTest::newRow("0") << "0" << 0 << 0;
        QTest::newRow("9") << "9" << 9 << 9;
        QTest::newRow("a") << "a" << 10 << 0;   // lower case is not a letter for the upper-case reader
        QTest::newRow("A") << "A" << 10 << 10;
        QTest::newRow("f") << "f" << 15 << 0;
        QTest::newRow("F") << "F" << 15 << 15;
        QTest::newRow("G") << "G" << 0 << 0;
        QTest::newRow("empty") << "" << 0 << 0;
        QTest::newRow("two letters") << "12" << 0 << 0;
    }
    void letterValues()
    {
        QFETCH(QString, letter);
        QFETCH(int, value);
        QFETCH(int, upperValue);
        QCOMPARE(hexvalue(letter), value);
        QCOMPARE(hexvalueupper(letter), upperValue);
    }

    void textToNumber()
    {
        QCOMPARE(hextoword(QStringLiteral("1a2B")), 0x1A2B);
        // The first four letters count and the 5 is dropped; it does not push the others up.
        // Likewise hextobyte takes 0F from 0F7 and leaves the 7.
        QCOMPARE(hextoword(QStringLiteral("12345")), 0x1234);
        QCOMPARE(hextobyte(QStringLiteral("FF")), 255);
        QCOMPARE(hextobyte(QStringLiteral("0F7")), 15);
        // Damaged input reads the bad or missing letters as 0, never garbage.
        QCOMPARE(hextobyte(QStringLiteral("F")), 240);
        QCOMPARE(hextobyte(QString()), 0);
        // Letters keep their place from the left: the 1 is worth 4096, Z and the two missing
        // letters add 0, so the result is 0x1000 and not 0x10. By the same rule a lone F is the
        // high half of a byte, 15 * 16 = 240.
        QCOMPARE(hextoword(QStringLiteral("1Z")), 0x1000);
    }

    void numberToText_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("h");
        QTest::addColumn<QString>("h2");
        QTest::addColumn<QString>("h3");
        QTest::addColumn<QString>("h4");
        QTest::newRow("0") << 0 << "0" << "00" << "000" << "0000";
        QTest::newRow("10") << 10 << "A" << "0A" << "00A" << "000A";
        QTest::newRow("31") << 31 << "1F" << "1F" << "01F" << "001F";
        QTest::newRow("255") << 255 << "FF" << "FF" << "0FF" << "00FF";
        // The widths are minimums, not cuts: 256 needs three digits, so inttohex2 still gives all
        // of 100 and only inttohex4 adds a zero.
        QTest::newRow("256") << 256 << "100" << "100" << "100" << "0100";
        QTest::newRow("511") << 511 << "1FF" << "1FF" << "1FF" << "01FF";
        QTest::newRow("4096") << 4096 << "1000" << "1000" << "1000" << "1000";
        QTest::newRow("65535") << 65535 << "FFFF" << "FFFF" << "FFFF" << "FFFF";
        // From 65536 up the top digit drops out.
        QTest::newRow("65536") << 65536 << "000" << "000" << "000" << "000";
        // Above the low three digits stands 0x12 = 18, more than one hex digit can hold, and none
        // of it appears. The width is not made up either: even inttohex4 gives three letters here.
        QTest::newRow("0x12345") << 0x12345 << "345" << "345" << "345" << "345";
        // A negative value gives the padding alone.
        QTest::newRow("-1") << -1 << "" << "0" << "00" << "000";
    }
    void numberToText()
    {
        QFETCH(int, value);
        QFETCH(QString, h);
        QFETCH(QString, h2);
        QFETCH(QString, h3);
        QFETCH(QString, h4);
        QCOMPARE(inttohex(value), h);
        QCOMPARE(inttohex2(value), h2);
        QCOMPARE(inttohex3(value), h3);
        QCOMPARE(inttohex4(value), h4);
    }

    void digitsAndBits()
    {
        QCOMPARE(digittohex(0), QStringLiteral("0"));
        QCOMPARE(digittohex(15), QStringLiteral("F"));
        // QCOMPARE treats a null and an empty QString as equal, so these checks do not fix which
        // of the two comes back.
        QCOMPARE(digittohex(16), QString());
        QCOMPARE(digittohex(-1), QString());
        QCOMPARE(hextobinary(QStringLiteral("0")), QStringLiteral("0000"));
        QCOMPARE(hextobinary(QStringLiteral("5")), QStringLiteral("0101"));
        QCOMPARE(hextobinary(QStringLiteral("a")), QStringLiteral("1010"));
        QCOMPARE(hextobinary(QStringLiteral("A")), QStringLiteral("1010"));
        QCOMPARE(hextobinary(QStringLiteral("F")), QStringLiteral("1111"));
        QCOMPARE(hextobinary(QStringLiteral("G")), QString());
        QCOMPARE(hextobinary(QString()), QString());
    }

    void byteAndLong_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("byteText");
        QTest::addColumn<QString>("longText");
        QTest::newRow("0") << 0 << "0" << "0";
        QTest::newRow("7") << 7 << "7" << "7";
        QTest::newRow("255") << 255 << "FF" << "FF";
        // Past 255 the byte text is empty; the value is not cut to its low byte.
        QTest::newRow("256") << 256 << "" << "100";
        QTest::newRow("-1") << -1 << "" << "";
        QTest::newRow("-5") << -5 << "" << "";
        QTest::newRow("65535") << 65535 << "" << "FFFF";
        QTest::newRow("65536") << 65536 << "" << "10000";
        QTest::newRow("0xFFFFF") << 0xFFFFF << "" << "FFFFF";
        // Five digits are the most that come out whole. From here on just the low four remain,
        // zeros included, so 0x123456 gives 3456.
        QTest::newRow("0x100000") << 0x100000 << "" << "0000";
        QTest::newRow("0x123456") << 0x123456 << "" << "3456";
    }
    void byteAndLong()
    {
        QFETCH(int, value);
        QFETCH(QString, byteText);
        QFETCH(QString, longText);
        QCOMPARE(bytetohex(value), byteText);
        QCOMPARE(longtohex(value), longText);
    }

    void letterCheck()
    {
        HexLetterCheck check;
        const QList<QPair<QString, int>> cases = {
            {"A", 0}, {"0", 0}, {"F", 0}, {"a", 1}, {"", 1}, {"G", 1}, {"AB", 1}};
        for (const auto& c : cases) {
            // The letter goes in through a field and the answer comes back through another, so the
            // call must stand between them. Lower case counts as no hex letter here, unlike in
            // hexvalue.
            check.hexcheckletter = c.first;
            check.checkhexletter();
            QCOMPARE(int(check.nothexletter), c.second);
        }
    }

    void checkedFields_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("value");
        QTest::newRow("record length") << ":10F000" << 1 << 2 << 0x10;
        QTest::newRow("address, lower case") << ":10f0a0" << 3 << 4 << 0xF0A0;
        QTest::newRow("one letter") << "xA" << 1 << 1 << 10;
        // From position 3 only the F is left of the four letters asked for; the field is refused,
        // where hextoword would count the missing letters as 0.
        QTest::newRow("too short") << ":10F" << 3 << 4 << -1;
        QTest::newRow("not hex") << ":1G" << 1 << 2 << -1;
        QTest::newRow("blank inside") << "1 2" << 0 << 3 << -1;
        QTest::newRow("negative start") << "12" << -1 << 2 << -1;
        QTest::newRow("no letters") << "12" << 0 << 0 << -1;
    }
    void checkedFields()
    {
        QFETCH(QString, text);
        QFETCH(int, from);
        QFETCH(int, count);
        QFETCH(int, value);
        QCOMPARE(korvan::checkedHexValue(text, from, count), value);
        // For a single letter both readers must agree. The bounds test comes first because
        // QString::at needs a position inside the text.
        if (count == 1 && from >= 0 && from < text.size())
            QCOMPARE(korvan::hexDigitValue(text.at(from)), value);
    }
};

KORVAN_TEST_MAIN(HexTextTest)
#include "test_hextext.moc"
