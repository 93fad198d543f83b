// The user watch without a window: the ".EQ" names cut from the program
// text, the watch list and its grid rows, the filter, the 4-bit values read
// from the images with the change mark, and the continuous-refresh switch.
#include "emudesk/debugwin/userwatch.h"

#include "support/testmain.h"

#include <QtTest>

#include <map>

using namespace emudesk;

namespace {

// Images that answer with a fixed byte per address and note what was read.
struct Images {
    // Bytes by image address. An address a test never set reads as 0, so each test fills in just
    // the cells it cares about.
    std::map<int, int> memory;
    std::map<int, int> registers;
    // Both readers append to this one list in call order, with the address in decimal: a memory
    // read of $2A is noted as "m42", a register read of $10 as "r16".
    QStringList reads;
    // The returned function captures this object by pointer, so the Images must outlive it and
    // stay where it is.
    UserWatch::ImageRead memoryRead()
    {
        return [this](int a) {
            reads.append(QStringLiteral("m%1").arg(a));
            // count() is asked first because operator[] on a missing key would insert an entry.
            return memory.count(a) ? memory[a] : 0;
        };
    }
    UserWatch::ImageRead registerRead()
    {
        return [this](int a) {
            reads.append(QStringLiteral("r%1").arg(a));
            return registers.count(a) ? registers[a] : 0;
        };
    }
};

// Names from row 1 on; row 0 is passed over. The empty row that closes the grid is included, so
// the expected lists end in "".
QStringList names(const UserWatch& w)
{
    QStringList out;
    for (int r = 1; r < w.rowcount(); ++r)
        out.append(w.row(r).name);
    return out;
}

} // namespace

// Qt Test runs each private slot as a test of its own; a slot named like another plus _data fills
// the table whose rows the other one fetches. These tests cover the way from program text to name
// list, with no images involved.
class TestUserWatchNames : public QObject {
    Q_OBJECT
private slots:
    // Blanks, tabs and commas separate tokens, and letters come out in upper case. A lone "$" or
    // "#" is joined with the token after it, so "$ 3F" gives "$3F", except where it is the first
    // token of the line.
    void tokens_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("comma") << ".EQ RAM1,$2A" << QStringList{".EQ", "RAM1", "$2A"};
        QTest::newRow("blank after dollar") << "  .eq  flag , $ 3F" << QStringList{".EQ", "FLAG", "$3F"};
        QTest::newRow("tabs") << "\t.eq\tx\t#\t5" << QStringList{".EQ", "X", "#5"};
        QTest::newRow("dollar first token ends") << "$ a" << QStringList{"$", "A"};
        QTest::newRow("label first") << "lab .eq ram,$20" << QStringList{"LAB", ".EQ", "RAM", "$20"};
        QTest::newRow("empty") << "   ,,  " << QStringList{};
    }
    void tokens()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, expected);
        QCOMPARE(userwatchtokens(line), expected);
    }

    // 50 tokens go in and 40 come out, so the last one kept is number 39. A single token of 300
    // characters is cut to 255.
    void tokenLimits()
    {
        QString many;
        for (int i = 0; i < 50; ++i)
            many += QStringLiteral("t%1 ").arg(i);
        const QStringList t = userwatchtokens(many);
        QCOMPARE(t.size(), 40);
        QCOMPARE(t.last(), QStringLiteral("T39"));
        QCOMPARE(userwatchtokens(QString(300, QLatin1Char('a'))).value(0).size(), 255);
    }

    // Only a line whose first token is ".EQ" counts, which leaves out "lab .eq other,$10". A
    // repeated name keeps both entries, each with its own value, and a name without a value is
    // listed with an empty one.
    void selectListsEqNamesInOrder()
    {
        UserWatch w;
        const QStringList names = w.select({".EQ RAM1,$2A", "  .eq  flag , $ 3F", "lab .eq other,$10", "  ld a,b",
                                            ".EQ RAM1,$2B", ".EQ lonely"});
        QCOMPARE(names, (QStringList{"RAM1", "FLAG", "RAM1", "LONELY"}));
        QCOMPARE(w.eqnametable()[1].value, QStringLiteral("$3F"));
        QCOMPARE(w.eqnametable()[2].value, QStringLiteral("$2B"));
        QCOMPARE(w.eqnametable()[3].value, QString());
        // A second select starts afresh: its result holds none of the four names found before.
        QVERIFY(w.select({"  nop", "; .EQ x,$1"}).isEmpty());
    }

    // The filter matches the start of a name, case included, and returns positions in the selected
    // list. "RA" therefore finds RAM1 and RAM2 but not XRAM, and an empty text finds nothing
    // rather than everything.
    void filter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::vector<int>>("expected");
        QTest::newRow("RA") << "RA" << std::vector<int>{0, 1};
        QTest::newRow("lower case") << "ra" << std::vector<int>{};
        QTest::newRow("empty") << "" << std::vector<int>{};
        QTest::newRow("whole name") << "XRAM" << std::vector<int>{2};
    }
    void filter()
    {
        QFETCH(QString, text);
        QFETCH(std::vector<int>, expected);
        UserWatch w;
        w.select({".EQ RAM1,$20", ".EQ RAM2,$21", ".EQ XRAM,$22"});
        QCOMPARE(w.filter(text), expected);
    }
};

// Grid rows and list positions differ by one: the entry at position 0 of the watch list stands in
// row 1. The row count is the number of watches plus two, for row 0 and the empty last row.
class TestUserWatchRows : public QObject {
    Q_OBJECT
private slots:
    // add takes positions in the selected name list and returns the names it added. Three watches,
    // A twice among them, make 3 + 2 = 5 rows.
    void addKeepsDuplicatesAndEmptyLastRow()
    {
        UserWatch w;
        QCOMPARE(w.rowcount(), 2);
        w.select({".EQ A,$21", ".EQ B,$22", ".EQ C,$23"});
        QCOMPARE(w.add({0, 2}), (QStringList{"A", "C"}));
        QCOMPARE(w.add({0}), QStringList{"A"});
        QCOMPARE(w.rowcount(), 5);
        QCOMPARE(names(w), (QStringList{"A", "C", "A", ""}));
        QCOMPARE(w.row(2).address, QStringLiteral("$23"));
        QVERIFY(w.row(4).address.isEmpty());
    }

    // The positions given to remove all refer to the list as it was before the call. With {1, 3},
    // N2 and N4 go; were 3 counted again after N2 had left, N5 would be removed instead.
    void deleteMovesRowsUp()
    {
        UserWatch w;
        w.select({".EQ N1,$21", ".EQ N2,$22", ".EQ N3,$23", ".EQ N4,$24", ".EQ N5,$25"});
        w.add({0, 1, 2, 3, 4});
        w.remove({1, 3});
        QCOMPARE(w.rowcount(), 5);
        QCOMPARE(names(w), (QStringList{"N1", "N3", "N5", ""}));
        QCOMPARE(w.row(3).address, QStringLiteral("$25"));
        QCOMPARE(w.watchnames(), (QStringList{"N1", "N3", "N5"}));
        w.remove({0, 1, 2});
        QCOMPARE(w.rowcount(), 2);
        QVERIFY(w.row(1).name.isEmpty());
    }

    // Name list and watch list each hold 1024 entries. Of 1100 lines the first 1024 are taken, and
    // an add to the full watch list returns no names and leaves its size alone.
    void tablesStopAt1024()
    {
        QStringList lines;
        for (int i = 0; i < 1100; ++i)
            lines << QStringLiteral(".EQ N%1,$%2").arg(i).arg(i % 200 + 32, 0, 16);
        UserWatch w;
        QCOMPARE(w.select(lines).size(), 1024);
        std::vector<int> all(1024);
        for (int i = 0; i < 1024; ++i)
            all[std::size_t(i)] = i;
        w.add(all);
        QVERIFY(w.add({0}).isEmpty());
        QCOMPARE(int(w.watchtable().size()), 1024);
        QCOMPARE(w.rowcount(), 1026);
    }
};

class TestUserWatchRefresh : public QObject {
    Q_OBJECT
private slots:
    // $20 to $1FF come from the memory image; $1 to $1F and $200 to $3FF from the register image.
    // The address is passed on unshifted, so $200 asks for register 512, not 0.
    void imageChoice_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("read");
        QTest::newRow("data memory") << "$2A" << "m42";
        QTest::newRow("first data byte") << "$20" << "m32";
        QTest::newRow("last data byte") << "$1FF" << "m511";
        QTest::newRow("low register") << "$10" << "r16";
        QTest::newRow("register 1") << "$1" << "r1";
        QTest::newRow("high register") << "$200" << "r512";
        QTest::newRow("last register") << "$3FF" << "r1023";
    }
    void imageChoice()
    {
        QFETCH(QString, address);
        QFETCH(QString, read);
        UserWatch w;
        w.select({QStringLiteral(".EQ X,") + address});
        w.add({0});
        Images img;
        w.refresh(img.memoryRead(), img.registerRead());
        QCOMPARE(img.reads, QStringList{read});
    }

    // Only the low four bits of the byte are shown: 0x5C gives C, 12 and 1100. The binary text is
    // padded to four digits, the other two are not padded.
    void valueCells_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addColumn<QString>("dec");
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QString>("bin");
        QTest::newRow("5C") << 0x5C << "12" << "C" << "1100";
        QTest::newRow("00") << 0x00 << "0" << "0" << "0000";
        QTest::newRow("FF") << 0xFF << "15" << "F" << "1111";
        QTest::newRow("A9") << 0xA9 << "9" << "9" << "1001";
    }
    void valueCells()
    {
        QFETCH(int, byte);
        UserWatch w;
        w.select({".EQ X,$2A"});
        w.add({0});
        Images img;
        img.memory[42] = byte;
        w.refresh(img.memoryRead(), img.registerRead());
        QTEST(w.row(1).dec, "dec");
        QTEST(w.row(1).hex, "hex");
        QTEST(w.row(1).bin, "bin");
    }

    // The mark compares a row's value with the one from the refresh before. The first refresh has
    // nothing to compare with, 3 to 4 sets the mark, and a further refresh with the same value
    // takes it away again.
    void changedOnlyForSameAddressInSameRow()
    {
        UserWatch w;
        w.select({".EQ A,$2A", ".EQ B,$2B"});
        w.add({0});
        Images img;
        img.memory[42] = 3;
        w.refresh(img.memoryRead(), img.registerRead());
        QCOMPARE(w.row(1).changed, 0);
        img.memory[42] = 4;
        w.refresh(img.memoryRead(), img.registerRead());
        QCOMPARE(w.row(1).hex, QStringLiteral("4"));
        QCOMPARE(w.row(1).changed, 1);
        w.refresh(img.memoryRead(), img.registerRead());
        QCOMPARE(w.row(1).changed, 0);
        // A high nibble change alone is no change of the shown value.
        img.memory[42] = 0x94;
        w.refresh(img.memoryRead(), img.registerRead());
        QCOMPARE(w.row(1).changed, 0);

        // Row 1 now shows another address: its different value is not red.
        w.add({1});
        // Removing A moves B from row 2 up to row 1, where the last refresh showed 4 for $2A.
        w.remove({0});
        img.memory[43] = 7;
        w.refresh(img.memoryRead(), img.registerRead());
        QCOMPARE(w.row(1).name, QStringLiteral("B"));
        QCOMPARE(w.row(1).hex, QStringLiteral("7"));
        QCOMPARE(w.row(1).changed, 0);
    }

    // An entry without a usable address stays in the list and keeps its row, but its cells are
    // empty and neither image is asked. $400 is the first address past the last register, $3FF.
    void rowsWithoutUsableAddress()
    {
        UserWatch w;
        w.select({".EQ A,$2A", ".EQ ZERO,$0", ".EQ DEC,42", ".EQ BARE,$", ".EQ BAD,$2G", ".EQ FAR,$400"});
        w.add({0, 1, 2, 3, 4, 5});
        Images img;
        img.memory[42] = 9;
        img.registers[0] = 9;
        w.refresh(img.memoryRead(), img.registerRead());
        QCOMPARE(w.row(1).dec, QStringLiteral("9"));
        for (int r : {2, 3, 4, 5, 6})
            QVERIFY2(w.row(r).hex.isEmpty(), qPrintable(w.row(r).name));
        // Only $2A was read: address 0, texts without a hex address and one
        // past the register image read nothing.
        QCOMPARE(img.reads, QStringList{"m42"});
        // The empty last row is blanked.
        QVERIFY(w.row(7).dec.isEmpty());
        // A trailing blank does not spoil the address: $1F is 31.
        QCOMPARE(UserWatch::watchaddress(QStringLiteral("$1F ")), 31);
    }

    // An image of zeros is shown as the value 0, unlike the empty cells of a row that has no
    // address.
    void noStopYetShowsZero()
    {
        UserWatch w;
        w.select({".EQ A,$30"});
        w.add({0});
        std::vector<int> memory(2048, 0);
        w.refresh([&](int a) { return memory[std::size_t(a)]; }, [](int) { return 0; });
        QCOMPARE(w.row(1).dec, QStringLiteral("0"));
        QCOMPARE(w.row(1).bin, QStringLiteral("0000"));
    }

    // The caption names what the next press will do, so it reads "runContinuously" while
    // refreshing is off. The window's switch writes 1 or 0 through the pointer it was given;
    // shellFlag is declared before w and so outlives it.
    void continuousSwitch()
    {
        std::atomic<int> shellFlag{0};
        UserWatch w;
        QCOMPARE(w.refreshcaption(), QStringLiteral("runContinuously"));
        w.setRefreshFlag(&shellFlag);
        QCOMPARE(w.toggleuserwatchrefresh(), QStringLiteral("stopContinuously"));
        QCOMPARE(shellFlag.load(), 1);
        QCOMPARE(w.toggleuserwatchrefresh(), QStringLiteral("runContinuously"));
        QCOMPARE(shellFlag.load(), 0);
        // Switched on once more, so that the stop that follows has a running refresh to end and
        // the flag really goes from 1 to 0.
        w.toggleuserwatchrefresh();
        QCOMPARE(w.stopuserwatchrefresh(), QStringLiteral("runContinuously"));
        QCOMPARE(shellFlag.load(), 0);
    }
};

// The classes above carry Q_OBJECT inside a .cpp file, so the .moc include has to stay below their
// definitions; without it their meta-object code would not be built in.
KORVAN_TEST_MAIN(TestUserWatchNames, TestUserWatchRows, TestUserWatchRefresh)
#include "test_debugwin_userwatch.moc"
