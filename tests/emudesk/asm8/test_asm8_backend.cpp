// The rules of the 8-bit back end (symbol-table cut, object rows from word
// records) and of the error locator (search, the numbered lines of the three
// listings), without windows.
#include "emudesk/asm8/backend8.h"
#include "emudesk/assembler/errorlocator.h"
#include "support/testmain.h"

#include <QtTest>

using namespace emudesk::asm8;

namespace {

// A word record with a correct check sum.
QString wordRecord(int address, const QList<int>& words)
{
    // The sum starts with the word count and the two address bytes; the record type 00 adds
    // nothing. For the word 1 at 0x07FF it comes to 01 + 07 + FF + 00 + 01 = 0x108, and the check
    // sum to F8.
    int sum = int(words.size()) + (address >> 8) + (address & 0xFF);
    // The type 00 is joined on after the format string: written inside it, directly behind %2, it
    // would be read as the marker %20.
    QString r = QStringLiteral(":%1%2").arg(words.size(), 2, 16, QLatin1Char('0')).arg(address, 4, 16, QLatin1Char('0'))
        + QStringLiteral("00");
    for (int w : words) {
        r += QStringLiteral("%1").arg(w, 4, 16, QLatin1Char('0'));
        // The count is in words but the sum runs over bytes, so each word adds its high and its
        // low byte.
        sum += (w >> 8) + (w & 0xFF);
    }
    // The outer mask matters when the low byte of the sum is 0: 0x100 would otherwise be printed
    // as three digits instead of 00.
    r += QStringLiteral("%1").arg((0x100 - (sum & 0xFF)) & 0xFF, 2, 16, QLatin1Char('0'));
    return r.toUpper();
}

// Only the ROMSIZE line follows the argument, in decimal and padded to four digits, so 4 gives
// "ROMSIZE0004 WORDS". ROMEND stays 07FF even for 4096 words, where the full 512 rows are still
// expected: the size line decides.
QStringList cad(int words)
{
    return {"KW CAD INFORMATION", "BODY     8BIT RISC", "ROMSTART:0000", "ROMEND:  07FF",
            QStringLiteral("ROMSIZE%1 WORDS").arg(words, 4, 10, QLatin1Char('0')), "CAD END"};
}

// The expected text of a row without data: the address of its first word in four capital hex
// digits, then eight zero words, each after two spaces.
QString emptyRow(int address)
{
    return QStringLiteral("@%1").arg(address, 4, 16, QLatin1Char('0')).toUpper() + QStringLiteral("  0000").repeated(8);
}

} // namespace

class Asm8BackEndTest : public QObject {
    Q_OBJECT
private slots:
    void symbolTableIsCut()
    {
        QStringList listing;
        for (int i = 0; i < 45; ++i)
            listing << QStringLiteral("line %1").arg(i);
        listing[40] = QStringLiteral("Symbol Table:");
        // Lines 0 to 38 stay: the blank line above the heading goes too.
        QCOMPARE(cutSymbolTable(listing), listing.mid(0, 39));
        // Without a heading the result is as if the last line were one: it goes together with the
        // line above it. Three lines leave one, and a single line leaves none.
        QCOMPARE(cutSymbolTable({"a", "b", "c"}), QStringList{"a"});
        QCOMPARE(cutSymbolTable({"a"}), QStringList{});
    }

    void rowsFromWordRecords()
    {
        // 4096 words: 512 empty rows after the empty first line.
        ObjectRowsResult r = buildObjectRows(cad(4096), {":00000001FF"});
        QCOMPARE(r.status, ObjectRowsResult::Ok);
        QCOMPARE(r.rows.size(), 513);
        QCOMPARE(r.rows.first(), QString());
        QCOMPARE(r.rows.at(1), emptyRow(0));
        // The last of the 512 rows starts at 511 * 8 = 4088, which is 0xFF8.
        QCOMPARE(r.rows.last(), emptyRow(0xFF8));

        // Record addresses count words. 0x000A is in the second row of eight, found at index 2
        // because index 0 holds the empty first line. The second record starts in the middle of a
        // row and has to run on into the next.
        r = buildObjectRows(cad(2048), {wordRecord(0x000A, {0x1111, 0x2222, 0x3333}),
                                        wordRecord(0x0014, {1, 2, 3, 4, 5, 6, 7, 8}), ":00000001FF"});
        QCOMPARE(r.status, ObjectRowsResult::Ok);
        // Three words at 0x000A: columns 2, 3 and 4 of the row 0x0008.
        QCOMPARE(r.rows.at(2), QStringLiteral("@0008  0000  0000  1111  2222  3333  0000  0000  0000"));
        // Eight words at 0x0014: columns 4-7 of 0x0010 and 0-3 of 0x0018.
        QCOMPARE(r.rows.at(3), QStringLiteral("@0010  0000  0000  0000  0000  0001  0002  0003  0004"));
        QCOMPARE(r.rows.at(4), QStringLiteral("@0018  0005  0006  0007  0008  0000  0000  0000  0000"));
    }

    void recordsOutsideTheRom_data()
    {
        // The line column is the index of the refused record in the list, counted from 0, or -1
        // when the whole list is accepted.
        QTest::addColumn<QStringList>("hex");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("line");
        // ID words, the configuration word and EEPROM data are passed over.
        QTest::newRow("id and config") << QStringList{wordRecord(0x2000, {1, 2, 3, 4}), wordRecord(0x2007, {0x3FFF}),
                                                      wordRecord(0x2100, {0x12}), ":00000001FF"}
                                       << int(ObjectRowsResult::Ok) << -1;
        // With 2048 words the last address is 0x07FF, so this record just fits. The list is
        // accepted without an end record.
        QTest::newRow("last ROM word") << QStringList{wordRecord(0x07FF, {1})} << int(ObjectRowsResult::Ok) << -1;
        QTest::newRow("past the ROM") << QStringList{wordRecord(0x0000, {1}), wordRecord(0x0800, {1})}
                                      << int(ObjectRowsResult::OutOfRom) << 1;
        // The start is inside the ROM, but five words from 0x07FC end at 0x0800, one past the
        // last. The whole record has to be checked, not just its address.
        QTest::newRow("running past it") << QStringList{wordRecord(0x07FC, {1, 2, 3, 4, 5})}
                                         << int(ObjectRowsResult::OutOfRom) << 0;
        // Correct as a byte record, since 01 + 01 + FE gives 100 in hex, but its one data item has
        // two digits where a word needs four.
        QTest::newRow("byte record") << QStringList{":0100000001FE"} << int(ObjectRowsResult::BadRecord) << 0;
        // A well-formed word record whose sum is 2, so the check sum would have to be FE.
        QTest::newRow("check sum") << QStringList{":010000000001FF"} << int(ObjectRowsResult::BadRecord) << 0;
    }
    void recordsOutsideTheRom()
    {
        QFETCH(QStringList, hex);
        QFETCH(int, status);
        QFETCH(int, line);
        const ObjectRowsResult r = buildObjectRows(cad(2048), hex);
        QCOMPARE(int(r.status), status);
        QCOMPARE(r.line, line);
    }

    void romSizeMustBeThere()
    {
        QCOMPARE(buildObjectRows({"a", "b"}, {}).status, ObjectRowsResult::NoRomSize);
        // A size line that is present but out of range gets the same status as a missing one: 4
        // words are too few and 9000 too many, while 2048 and 4096 are accepted above.
        QCOMPARE(buildObjectRows(cad(4), {}).status, ObjectRowsResult::NoRomSize);
        QCOMPARE(buildObjectRows(cad(9000), {}).status, ObjectRowsResult::NoRomSize);
    }
};

class Asm8ErrorLocatorTest : public QObject {
    Q_OBJECT
private slots:
    // What each path's search stops at: the lines its assembler wrote for
    // an error, never its totals line or program text that names an error.
    void errorLines_data()
    {
        QTest::addColumn<int>("path");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("error");
        // The paths go through the data table as plain int and are cast back to ErrorPath in the
        // test.
        const int risc = int(ErrorPath::Risc8bit), four = int(ErrorPath::FourBit), tasm = int(ErrorPath::Tasm);
        QTest::newRow("8-bit error") << risc << "Error: Syntax error" << true;
        QTest::newRow("8-bit fatal error") << risc << "Error: fatalCan't open 'x.i': No such file" << true;
        QTest::newRow("8-bit totals") << risc << "2 errors found" << false;
        QTest::newRow("8-bit warning") << risc << "Warning: Bit number out of range" << false;
        // The words "Error:" stand in the program text of a listing line here; a search for them
        // anywhere in the line would stop wrongly.
        QTest::newRow("8-bit comment") << risc << "0003         ---- ; Error: not one" << false;
        QTest::newRow("8-bit lower case") << risc << "error: x" << false;
        QTest::newRow("4-bit pass 1")
            << four << "  1   ****** pass1 error  unused instruction    ******BAR $999 " << true;
        QTest::newRow("4-bit pass 2") << four << "  2   ****** pass2 error  label duplicated      ******" << true;
        // A label name stands where the other rows have a number, so the match cannot depend on
        // what comes before the asterisks.
        QTest::newRow("4-bit name twice") << four << "LOOP   ****** pass2 error label defined 2 times   ******" << true;
        QTest::newRow("4-bit pass 1 totals") << four << "   ****** pass1 total   1 errors    ******" << false;
        QTest::newRow("4-bit pass 2 totals") << four << "   ****** pass2 total   2 errors    ******" << false;
        QTest::newRow("4-bit success") << four << "****** Total error= 0     ******" << false;
        QTest::newRow("4-bit comment") << four << "00001 .---- |;an error here is none" << false;
        QTest::newRow("tasm error") << tasm << "tasm: Line 0005: label not found: (NOWHERE)" << true;
        QTest::newRow("tasm other error") << tasm << "tasm: could not open" << true;
        // The totals line has the same "tasm:" start as the error lines, so it has to be told
        // apart by what follows.
        QTest::newRow("tasm totals") << tasm << "tasm: Number of errors = 1" << false;
        QTest::newRow("tasm comment") << tasm << "0001                 ;tasm names it" << false;
    }
    void errorLines()
    {
        QFETCH(int, path);
        QFETCH(QString, line);
        QFETCH(bool, error);
        QCOMPARE(isAsmErrorLine(ErrorPath(path), line), error);
    }

    // The search goes down the listing; past the last error line it finds
    // none and says there were earlier ones, and from -1 (the first search
    // after a failed assembly, or the one after that) it starts at line 0.
    void searchStopsAtTheLastErrorLine()
    {
        QStringList listing(8, QStringLiteral("0001  0000 0000  nop"));
        listing[2] = QStringLiteral("Error: first");
        listing[5] = QStringLiteral("Error: second");
        listing[7] = QStringLiteral("1 error found");
        auto next = [&listing](int from) { return findNextErrorLine(listing, ErrorPath::Risc8bit, from); };
        QCOMPARE(next(-1).line, 2);
        // The search begins on the line after the one passed in, so handing back the last hit
        // moves on to the next.
        QCOMPARE(next(2).line, 5);
        QCOMPARE(next(5).line, -1);
        QVERIFY(next(5).earlier);
        // A start beyond the end of the listing is allowed and gives the same answer as one after
        // the last error.
        QCOMPARE(next(99).line, -1);
        QVERIFY(next(99).earlier);
        // An error on line 0 is the first one found.
        listing[0] = QStringLiteral("Error: at the top");
        QCOMPARE(next(-1).line, 0);
        // None at all.
        const ErrorLineSearch none = findNextErrorLine({"error", "1 error found"}, ErrorPath::Risc8bit, -1);
        QCOMPARE(none.line, -1);
        QVERIFY(!none.earlier);
        QCOMPARE(notFindWordText(errorWord(ErrorPath::Tasm)), QStringLiteral("not find tasm word string!"));
    }

    void risc8NumberedLine()
    {
        const QStringList listing = {"0001  0000 ----  org 0", "Error: x", "0002+ 0000 0000  nop", "0003 ",
                                     "Symbol"};
        // The plus sign after 0002 does not stop the line from counting as numbered.
        QCOMPARE(numberedLineRisc8(listing, 1), std::optional<int>(2));
        // A line shorter than 7 is passed over; lower-case hex is no number.
        QVERIFY(!numberedLineRisc8({"Error: x", "0003 ", "00a1  0000 0000  nop"}, 0));
        // The search starts below the given line, though that line is numbered itself, and does
        // not turn back to the ones above. What is left is too short or has no number.
        QVERIFY(!numberedLineRisc8(listing, 2));
    }

    void fourBitNumberedLine()
    {
        const QStringList listing = {"00001 .---- ---- -- ---- ---- ---- |.ORG $10",
                                     "  1   ****** pass2 error  value not defined 5 register or label miss ******",
                                     "10002 $0010    C -- ---- NOWHERE ---- |JMP NOWHERE", "x"};
        // The answer is the index in the listing, not the number printed there, which is 10002.
        QCOMPARE(numberedLine4bit(listing, 1), std::optional<int>(2));
        // None after: the nearest before.
        QCOMPARE(numberedLine4bit({"$---- line", "error", "short"}, 1), std::optional<int>(0));
        // The second line starts with a number too, but it belongs to an error message, so it is
        // no program line to go to.
        QVERIFY(!numberedLine4bit({"error", "  1   ****"}, 0));
    }

    void tasmMapping_data()
    {
        QTest::addColumn<QStringList>("listing");
        QTest::addColumn<int>("hit");
        QTest::addColumn<int>("answer");   // -1: none
        QTest::addColumn<QString>("failure");
        QTest::newRow("above the tasm lines")
            << QStringList{"0011   F000  EA       nop", "0012   F001           lda nowhere", "tasm: Line 0012: a",
                           "tasm: Line 0012: b"}
            << 3 << 1 << "";
        QTest::newRow("below") << QStringList{"0001   F000  EA  nop", "tasm: Line 0002: x", "0002   F001  EA  nop"} << 1
                               << 2 << "";
        // No program line has the number 0007, so there is no answer, and the text says why
        // instead of a nearby line being offered.
        QTest::newRow("nowhere") << QStringList{"0001   F000", "tasm: Line 0007: x", "0002   F001"} << 1 << -1
                                 << kWhyNotFindErrorText;
        // The summary names no line number, yet it still leads to the program line above it; the
        // other tasm message in the next row gives a failure text.
        QTest::newRow("summary line") << QStringList{"0003   F000  EA  nop", "tasm: Number of errors = 2"} << 1 << 0
                                      << "";
        QTest::newRow("other tasm line") << QStringList{"0003   F000", "tasm: could not open"} << 1 << -1
                                         << kWhyNotFindLineText;
    }
    void tasmMapping()
    {
        QFETCH(QStringList, listing);
        QFETCH(int, hit);
        QFETCH(int, answer);
        QFETCH(QString, failure);
        const TasmMapping m = mapasmerrortasm(listing, hit);
        // An index is never negative, so -1 can stand for an empty answer in the table.
        QCOMPARE(m.answer.value_or(-1), answer);
        QCOMPARE(m.failureText, failure);
    }

};

KORVAN_TEST_MAIN(Asm8BackEndTest, Asm8ErrorLocatorTest)
#include "test_asm8_backend.moc"
