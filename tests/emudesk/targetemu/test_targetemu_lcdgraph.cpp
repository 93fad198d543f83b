// The LCD graph without its window: the .lcd file forms, the bitmap import,
// the editor's tools on the planes, the decoders with their option rules,
// the run repaint of changed pairs only, and the 72-key matrix state.
#include "emudesk/targetemu/keymatrix.h"
#include "chip/lcdgraph/lcddecoders.h"
#include "chip/lcdgraph/lcdgraphcore.h"

#include "shared/treefile.h"
#include "support/testmain.h"

#include <QTest>

#include <map>
#include <vector>

using namespace emudesk;

namespace {

// Pixel coordinates of the middle of dot (c, r) on Image1.
int px(int c) { return 4 + 5 * c + 2; }
// The last row, 89, has its middle at 450 and the grid ends at 453; the last column, 119, has its
// middle at 601 and the grid ends at 604. The points 455 and 606 used further down therefore lie
// just outside.
int py(int r) { return 3 + 5 * r + 2; }

// The core's mouseDown takes only a button and works on the dot of the last mouseMove, so the move
// must come first. The button is left held: callers go on to drag, or call mouseUp themselves.
void press(LcdGraphCore& g, int c, int r, LcdButton b = LcdButton::Left)
{
    g.mouseMove(px(c), py(r));
    g.mouseDown(b);
}

// Builds a one-bit bitmap with the dots of a 120 x 90 picture. The length does not follow width
// and height, which go only into the header, so a wrong size is refused for what the header says
// and not for missing bytes.
QByteArray bitmap(int width, int height, const std::vector<std::pair<int, int>>& blackDots)
{
    // Set bits are white dots here. The header bytes not written below keep 0xFF as well, and the
    // import still accepts the file, so it does not depend on those fields.
    QByteArray b(62 + 16 * 90, char(0xFF));
    b[0] = 'B';
    b[1] = 'M';
    // Writes all four bytes, low byte first, as BMP stores its numbers. The high bytes must be
    // overwritten too, because they start as 0xFF: 120 becomes 78 00 00 00.
    auto put32 = [&b](int at, int v) {
        for (int k = 0; k < 4; ++k)
            b[at + k] = char((v >> (8 * k)) & 0xFF);
    };
    put32(18, width);
    put32(22, height);
    b[28] = 1;
    b[29] = 0;
    for (auto [c, r] : blackDots) {
        // BMP rows run from the bottom up and the leftmost dot is the highest bit. Dot (10, 0)
        // lies in the last row of the file: 62 + 16 * 89 + 1 = byte 1487, and 7 - 10 % 8 = bit 5
        // is cleared.
        const int at = 62 + 16 * (89 - r) + c / 8;
        b[at] = char(quint8(b[at]) & ~(1u << (7 - c % 8)));
    }
    return b;
}

} // namespace

class TestLcdDotMap : public QObject {
    Q_OBJECT
private slots:
    // After the marker come the common plane and then the segment plane, both row by row. Dot (3,
    // 4) has index 4 * 120 + 3 = 483, so its bytes are 484 and 11284. The load passes false and
    // still gets two planes: the marker decides the form, not the argument.
    void twoPlaneFileRoundTrip()
    {
        LcdGraphCore g;
        g.lcdcommonplane[LcdGraphCore::index(3, 4)] = 5;
        g.lcdsegmentplane[LcdGraphCore::index(3, 4)] = 40;
        const QByteArray file = g.saveBytes(true);
        QCOMPARE(file.size(), 21601);
        QCOMPARE(quint8(file[0]), quint8(0xFF));
        QCOMPARE(quint8(file[1 + 4 * 120 + 3]), quint8(5));
        QCOMPARE(quint8(file[1 + 10800 + 4 * 120 + 3]), quint8(40));
        LcdGraphCore back;
        back.loadDotMap(file, false);
        QVERIFY(back.lcdtwoplaneform);
        QVERIFY(back.lcdcommonplane == g.lcdcommonplane);
        QVERIFY(back.lcdsegmentplane == g.lcdsegmentplane);
    }
    // The same file is loaded twice. With false it stays a one-plane map; with true each code is
    // split into the two planes. The top three bits are the common and the low five the segment,
    // so 0x47 gives common 2, segment 7.
    void onePlaneFileRoundTripAndConversion()
    {
        LcdGraphCore g;
        g.lcdcodeplane[LcdGraphCore::index(0, 0)] = 0x47;
        g.lcdcodeplane[LcdGraphCore::index(119, 89)] = 0x1F;
        const QByteArray file = g.saveBytes(false);
        QCOMPARE(file.size(), 10800);
        LcdGraphCore one;
        one.loadDotMap(file, false);
        QVERIFY(!one.lcdtwoplaneform);
        QVERIFY(one.lcdcodeplane == g.lcdcodeplane);

        LcdGraphCore two;
        two.loadDotMap(file, true);
        QVERIFY(two.lcdtwoplaneform);
        QCOMPARE(int(two.lcdcommonplane[0]), 2);
        QCOMPARE(int(two.lcdsegmentplane[0]), 7);
        // An unassigned code must be carried over as it is. Split like the others, 0x80 would turn
        // into common 4, segment 0, an assigned dot.
        QCOMPARE(int(two.lcdcommonplane[1]), 0x80);
        QVERIFY(!two.assigned(1));
    }
    // The file ends after the marker and one common byte. Missing bytes read as 0xFF, which counts
    // as unassigned just like 0x80, so a cut map gives empty dots and not dots of common 0.
    void shortFileReadsUnassigned()
    {
        LcdGraphCore g;
        QByteArray file(1, char(0xFF));
        file.append(char(2));
        g.loadDotMap(file, false);
        QCOMPARE(int(g.lcdcommonplane[0]), 2);
        QCOMPARE(int(g.lcdcommonplane[1]), 0xFF);
        QVERIFY(!g.assigned(1));
    }
    // The dots lie in the first, a middle and the last row of the file, so a picture read upside
    // down would fail. Imported dots get common 0, and the selection moves from 5 to 1, which
    // stands for that same common.
    void bitmapImport()
    {
        LcdGraphCore g;
        g.lcdselcommon = 5;
        QVERIFY(g.importBitmap(bitmap(120, 90, {{0, 89}, {10, 0}, {119, 45}})));
        QVERIFY(g.assigned(LcdGraphCore::index(0, 89)));
        QVERIFY(g.assigned(LcdGraphCore::index(10, 0)));
        QVERIFY(g.assigned(LcdGraphCore::index(119, 45)));
        // This dot shares its file byte with (0, 89), so the check shows that single bits are read
        // and not whole bytes.
        QVERIFY(!g.assigned(LcdGraphCore::index(1, 89)));
        QCOMPARE(int(g.lcdcommonplane[LcdGraphCore::index(10, 0)]), 0);
        QCOMPARE(g.lcdselcommon, 1);
        QCOMPARE(g.lcdgraphstate, LcdMode::Fill);
    }
    // Apart from the empty one, each file starts as a bitmap that would be accepted and has one
    // thing spoiled, so a refusal can be traced to that one check.
    void bitmapRefused_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("121 wide") << bitmap(121, 90, {{0, 0}});
        QTest::newRow("91 high") << bitmap(120, 91, {{0, 0}});
        QByteArray notBm = bitmap(120, 90, {{0, 0}});
        notBm[0] = 'X';
        QTest::newRow("not BM") << notBm;
        QByteArray fourBits = bitmap(120, 90, {{0, 0}});
        fourBits[28] = 4;
        QTest::newRow("4 bits") << fourBits;
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("header only") << bitmap(120, 90, {{0, 0}}).left(62);
        // The byte taken away is padding: a row has 15 bytes of dots and one filler. Even with
        // every dot present, 1501 of 1502 bytes are refused.
        QTest::newRow("last row cut") << bitmap(120, 90, {{0, 0}}).chopped(1);
    }
    void bitmapRefused()
    {
        QFETCH(QByteArray, file);
        LcdGraphCore g;
        // One assigned dot makes the map differ from an empty one, so clearing it before the
        // refusal would be noticed.
        g.lcdcommonplane[7] = 3;
        const auto before = g.lcdcommonplane;
        QVERIFY(!g.importBitmap(file));
        QVERIFY(g.lcdcommonplane == before);
        QCOMPARE(g.lcdgraphstate, LcdMode::Draw);
    }
};

// The tools are driven through mouseMove, mouseDown and mouseUp alone. Results are read from the
// planes and, where painting matters, from the colours passed to the callbacks.
class TestLcdEditor : public QObject {
    Q_OBJECT
private slots:
    void drawAssignsAndRightButtonUnassigns()
    {
        LcdGraphCore g;
        std::map<int, LcdColour> painted;
        g.fillCell = [&](int c, int r, LcdColour colour) { painted[LcdGraphCore::index(c, r)] = colour; };
        // Selection numbers are one above the pair they stand for, because 0 means any: 3 is
        // common 2, and 11 is segment 10.
        g.lcdselcommon = 3;   // common 2
        g.lcdselsegment = 11; // segment 10
        press(g, 5, 6);
        g.mouseMove(px(6), py(6)); // drag draws
        g.mouseUp();
        for (int c : {5, 6}) {
            const int i = LcdGraphCore::index(c, 6);
            QCOMPARE(int(g.lcdcommonplane[i]), 2);
            QCOMPARE(int(g.lcdsegmentplane[i]), 10);
            QCOMPARE(painted[i], LcdColour::Red);
        }
        // The right button takes a dot away only if it carries the selected pair. Dot (5, 6) was
        // just drawn with this selection, so it goes; after the change to segment 11 further down,
        // dot (6, 6) with segment 10 stays.
        press(g, 5, 6, LcdButton::Right);
        g.mouseUp();
        QVERIFY(!g.assigned(LcdGraphCore::index(5, 6)));
        QCOMPARE(painted[LcdGraphCore::index(5, 6)], LcdColour::White);
        // A dot of another pair is not unassigned by the right button.
        g.lcdselsegment = 12;
        press(g, 6, 6, LcdButton::Right);
        QVERIFY(g.assigned(LcdGraphCore::index(6, 6)));
    }
    // Drawing and filling need a definite pair, so they do nothing while both selections are 0.
    // The other rows use a valid pair and fail on the position or the mode instead.
    void nothingHappens_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("common");
        QTest::addColumn<int>("segment");
        QTest::newRow("draw both any") << int(LcdMode::Draw) << px(3) << py(3) << 0 << 0;
        QTest::newRow("fill both any") << int(LcdMode::Fill) << px(3) << py(3) << 0 << 0;
        QTest::newRow("right margin") << int(LcdMode::Draw) << 606 << py(3) << 1 << 1;
        QTest::newRow("below grid") << int(LcdMode::Draw) << px(3) << 455 << 1 << 1;
        QTest::newRow("running") << int(LcdMode::Running) << px(3) << py(3) << 1 << 1;
    }
    void nothingHappens()
    {
        QFETCH(int, mode);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, common);
        QFETCH(int, segment);
        LcdGraphCore g;
        // The dot under the pointer is assigned, so a fill would have a place to start and a draw
        // would have a value to overwrite.
        g.lcdcommonplane[LcdGraphCore::index(3, 3)] = 4;
        g.lcdgraphstate = LcdMode(mode);
        g.lcdselcommon = common;
        g.lcdselsegment = segment;
        const auto before = g.lcdcommonplane;
        const auto segs = g.lcdsegmentplane;
        g.mouseMove(x, y);
        g.mouseDown(LcdButton::Left);
        g.mouseUp();
        QVERIFY(g.lcdcommonplane == before);
        QVERIFY(g.lcdsegmentplane == segs);
    }
    // The fill starts at (50, 89) and steps between neighbouring assigned dots. It stops at
    // unassigned dots and at dots that already carry the selection, common 7 and segment 0. On the
    // bottom row it therefore reaches 46 to 59, and it climbs column 50 to row 80.
    void fillSpreadsOverConnectedAssignedDots()
    {
        LcdGraphCore g;
        // An assigned strip along the bottom row and up column 50, with an
        // unassigned gap at column 60 and a dot already carrying the selection.
        for (int c = 40; c < 70; ++c)
            g.lcdcommonplane[LcdGraphCore::index(c, 89)] = 1;
        for (int r = 80; r < 89; ++r)
            g.lcdcommonplane[LcdGraphCore::index(50, r)] = 1;
        g.lcdcommonplane[LcdGraphCore::index(60, 89)] = 0x80;
        g.lcdcommonplane[LcdGraphCore::index(45, 89)] = 7; // common 7, segment 0 = the selection
        g.lcdselcommon = 8;
        g.lcdselsegment = 1;
        g.lcdgraphstate = LcdMode::Fill;
        press(g, 50, 89);
        g.mouseUp();
        auto common = [&g](int c, int r) { return int(g.lcdcommonplane[LcdGraphCore::index(c, r)]); };
        QCOMPARE(common(50, 89), 7);
        QCOMPARE(common(46, 89), 7);
        QCOMPARE(common(59, 89), 7);
        QCOMPARE(common(50, 80), 7);
        // Dot 45 already had the selected pair and acts as a wall. Dot 44 beyond it keeps common
        // 1, though both are part of the same strip.
        QCOMPARE(common(44, 89), 1); // behind the dot that had the selection
        QCOMPARE(common(61, 89), 1); // behind the gap
        QCOMPARE(common(60, 89), 0x80);
    }
    // The selection 2 and 3 stands for common 1, segment 2, the pair that all four neighbours
    // already carry. The start dot takes the pair and the fill can go no further.
    void fillWithSurroundedStartChangesOnlyIt()
    {
        LcdGraphCore g;
        g.lcdselcommon = 2;
        g.lcdselsegment = 3;
        for (auto [c, r] : std::vector<std::pair<int, int>>{{9, 10}, {11, 10}, {10, 9}, {10, 11}}) {
            g.lcdcommonplane[LcdGraphCore::index(c, r)] = 1;
            g.lcdsegmentplane[LcdGraphCore::index(c, r)] = 2;
        }
        g.lcdcommonplane[LcdGraphCore::index(10, 10)] = 5;
        g.lcdcommonplane[LcdGraphCore::index(12, 10)] = 5; // reachable only through (11, 10)
        g.lcdgraphstate = LcdMode::Fill;
        press(g, 10, 10);
        QCOMPARE(int(g.lcdcommonplane[LcdGraphCore::index(10, 10)]), 1);
        QCOMPARE(int(g.lcdsegmentplane[LcdGraphCore::index(10, 10)]), 2);
        QCOMPARE(int(g.lcdcommonplane[LcdGraphCore::index(12, 10)]), 5);
    }
    // The dot pressed belongs to the block and the dot under the pointer at the end does not. From
    // (10, 20) to (14, 25) that covers columns 10 to 13 and rows 20 to 24, 4 * 5 = 20 dots. The
    // larger rectangle passed on the way leaves nothing behind.
    void blockAssignsRectangleAndProbes()
    {
        LcdGraphCore g;
        g.lcdselcommon = 2;
        g.lcdselsegment = 4; // common 1, segment 3
        g.lcdgraphstate = LcdMode::Block;
        press(g, 10, 20);
        g.mouseMove(px(20), py(30));
        g.mouseMove(px(14), py(25)); // shrink
        g.mouseUp();
        int assignedCount = 0;
        for (int i = 0; i < kLcdDots; ++i)
            assignedCount += g.assigned(i) ? 1 : 0;
        QCOMPARE(assignedCount, 4 * 5);
        QVERIFY(g.assigned(LcdGraphCore::index(13, 24)));
        QVERIFY(!g.assigned(LcdGraphCore::index(14, 24)));
        QCOMPARE(int(g.lcdsegmentplane[LcdGraphCore::index(12, 22)]), 3);

        // Up and left of the start: only the pressed dot.
        LcdGraphCore h;
        h.lcdgraphstate = LcdMode::Block;
        press(h, 30, 30);
        // An end point above and to the left spans no columns or rows, yet the pressed dot itself
        // is still assigned.
        h.mouseMove(px(20), py(20));
        h.mouseUp();
        int count = 0;
        for (int i = 0; i < kLcdDots; ++i)
            count += h.assigned(i) ? 1 : 0;
        QCOMPARE(count, 1);
        QVERIFY(h.assigned(LcdGraphCore::index(30, 30)));
    }
    // Probe turns the dot's pair into selection numbers by adding one: common 9 and segment 33
    // become 10 and 34. The callback gets these same numbers, not the raw pair, and the dot itself
    // is not changed.
    void probeTakesTheDotsPair()
    {
        LcdGraphCore g;
        int shownCommon = -1;
        int shownSegment = -1;
        g.selectionShown = [&](int c, int s) {
            shownCommon = c;
            shownSegment = s;
        };
        g.lcdcommonplane[LcdGraphCore::index(7, 8)] = 9;
        g.lcdsegmentplane[LcdGraphCore::index(7, 8)] = 33;
        g.lcdgraphstate = LcdMode::Probe;
        press(g, 7, 8);
        QCOMPARE(g.lcdselcommon, 10);
        QCOMPARE(g.lcdselsegment, 34);
        QCOMPARE(shownCommon, 10);
        QCOMPARE(shownSegment, 34);
        QVERIFY(g.assigned(LcdGraphCore::index(7, 8)));
    }
};

namespace {

// A core, a RAM image and option facts wired up for the run tests, with the painted dots recorded
// by index. The callback holds this object's address, so a Run must not be copied or moved.
struct Run {
    LcdGraphCore g;
    LcdRamImage ram;
    LcdOptionFacts facts;
    std::map<int, LcdColour> painted;
    Run()
    {
        g.paintDot = [this](int c, int r, LcdColour colour) { painted[LcdGraphCore::index(c, r)] = colour; };
    }
    // Dot (k, 0) bound to (common, segment).
    void bind(int k, int common, int segment)
    {
        g.lcdcommonplane[std::size_t(k)] = quint8(common);
        g.lcdsegmentplane[std::size_t(k)] = quint8(segment);
    }
    // One timer tick without a timer: decode the RAM into the core's bits, then repaint. painted
    // is emptied first and so holds just the dots of this tick. The core is kept between ticks,
    // which is what lets repaint() find the changes.
    void tick(int chiptype, LcdDecoderTable table = LcdDecoderTable::Ice)
    {
        painted.clear();
        (void)decodeLcdRam(chiptype, ram, facts, g.bits, table); // the bits it leaves are what is painted
        g.repaint();
    }
};

} // namespace

class TestLcdDecoders : public QObject {
    Q_OBJECT
private slots:
    // Each row sets a single bit of the RAM and asks for one pair. Rows that expect false have
    // that bit set all the same, so it is the option's choice, a fixed rule or the end of the
    // address range that keeps the pair off. Rows that differ only in the choice show what the
    // option changes.
    void pairs_data()
    {
        QTest::addColumn<int>("chiptype");
        QTest::addColumn<int>("option");
        QTest::addColumn<int>("choice"); // -1: no fact
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("common");
        QTest::addColumn<int>("segment");
        QTest::addColumn<bool>("on");
        // The segment is the address less 19 and the bit number is the common. 0x08 at 19 is
        // common 3, segment 0, which choice 0 keeps off.
        QTest::newRow("4 opt1 c0: common 3 off") << 4 << 1 << 0 << 19 << 0x08 << 3 << 0 << false;
        QTest::newRow("4 opt1 c0: common 0 seg 0 on") << 4 << 1 << 0 << 19 << 0x01 << 0 << 0 << true;
        QTest::newRow("4 opt1 c1: seg 0 off") << 4 << 1 << 1 << 19 << 0x01 << 0 << 0 << false;
        QTest::newRow("4 opt1 c1: common 3 follows") << 4 << 1 << 1 << 20 << 0x08 << 3 << 1 << true;
        QTest::newRow("61 as 4 (programmer)") << 61 << 1 << 0 << 20 << 0x08 << 3 << 1 << false;
        // Here one address serves two segments, four commons each. Address 48 is 16 past 32, so
        // its low nibble is segment 32 and its high nibble segment 33.
        QTest::newRow("5 opt1 c0: addr 48 seg 32") << 5 << 1 << 0 << 48 << 0x01 << 0 << 32 << true;
        QTest::newRow("5 opt1 c0: seg 33 off") << 5 << 1 << 0 << 48 << 0x10 << 0 << 33 << false;
        // The same bit as two rows above, but with choice 1 address 48 is no longer part of the
        // LCD area, so segment 32 stays off.
        QTest::newRow("5 opt1 c1: range ends at 47") << 5 << 1 << 1 << 48 << 0x01 << 0 << 32 << false;
        // Address 33 holds segments 2 and 3. Bit 6 lies in the high nibble, 6 - 4 = 2, which gives
        // common 2 of segment 3.
        QTest::newRow("5 byte scheme high nibble") << 5 << 1 << 1 << 33 << 0x40 << 2 << 3 << true;
        QTest::newRow("7 opt15 c0: seg 7 off") << 7 << 15 << 0 << 123 << 0x20 << 1 << 7 << false;
        QTest::newRow("8 opt11 c1: seg 30 off") << 8 << 11 << 1 << 190 << 0x01 << 0 << 30 << false;
        QTest::newRow("8 opt11 c0: seg 30 on") << 8 << 11 << 0 << 190 << 0x01 << 0 << 30 << true;
        QTest::newRow("10 no rules") << 10 << 0 << -1 << 103 << 0x08 << 3 << 39 << true;
        QTest::newRow("14 opt7 c0: common 8 off") << 14 << 7 << 0 << 1860 << 0x01 << 8 << 4 << false;
        QTest::newRow("14 opt7 c1: common 8 on") << 14 << 7 << 1 << 1860 << 0x01 << 8 << 4 << true;
        QTest::newRow("14 common 7") << 14 << 7 << 0 << 1800 << 0x80 << 7 << 8 << true;
        QTest::newRow("16 opt2 c2: common 4 seg 2") << 16 << 2 << 2 << 549 << 0x01 << 4 << 2 << true;
        QTest::newRow("16 opt2 c2: common 5 off") << 16 << 2 << 2 << 549 << 0x02 << 5 << 2 << false;
        QTest::newRow("16 opt2 c2: seg 1 first off") << 16 << 2 << 2 << 513 << 0x01 << 0 << 1 << false;
        QTest::newRow("16 opt2 c2: seg 2 first on") << 16 << 2 << 2 << 514 << 0x01 << 0 << 2 << true;
        QTest::newRow("16 opt2 c1: seg 2 second off") << 16 << 2 << 1 << 549 << 0x01 << 3 << 2 << false;
        // Address 548 belongs to both ranges. In the first it is segment 548 - 512 = 36 and its
        // low bits are commons from 0; in the second it is segment 1 with the higher commons. This
        // row checks the first meaning, the next one the second.
        QTest::newRow("16 overlap 548 common 3 seg 36") << 16 << 2 << 2 << 548 << 0x08 << 3 << 36 << true;
        QTest::newRow("16 second range seg 1 always off") << 16 << 2 << 3 << 548 << 0x01 << 4 << 1 << false;
        QTest::newRow("48 opt4 c1: seg 36 off (programmer)") << 48 << 4 << 1 << 548 << 0x01 << 0 << 36 << false;
        QTest::newRow("28 opt4 c1: seg 35 on") << 28 << 4 << 1 << 547 << 0x01 << 0 << 35 << true;
        // One address and one choice, two neighbouring bits: bit 1 would be common 5, which choice
        // 2 keeps off, while bit 0 as common 4 in the next row still comes through.
        QTest::newRow("25 opt19 c2: common 5 off") << 25 << 19 << 2 << 900 << 0x02 << 5 << 4 << false;
        QTest::newRow("25 opt19 c2: common 4 on") << 25 << 19 << 2 << 900 << 0x01 << 4 << 4 << true;
        QTest::newRow("25 opt19 c2: seg 35 off") << 25 << 19 << 2 << 675 << 0x01 << 0 << 35 << false;
        QTest::newRow("25 opt20 c3: seg 2 off") << 25 << 20 << 3 << 642 << 0x01 << 0 << 2 << false;
        QTest::newRow("25 opt20 c3: seg 3 on") << 25 << 20 << 3 << 643 << 0x01 << 0 << 3 << true;
        QTest::newRow("26 opt13 c1: seg 35 off") << 26 << 13 << 1 << 675 << 0x01 << 0 << 35 << false;
        QTest::newRow("58 common 3 always off") << 58 << 3 << 0 << 160 << 0x08 << 3 << 0 << false;
        QTest::newRow("69 opt3 c1: common 2 off") << 69 << 3 << 1 << 160 << 0x04 << 2 << 0 << false;
        QTest::newRow("64 opt3 c2: seg 32 off") << 64 << 3 << 2 << 544 << 0x01 << 0 << 32 << false;
        QTest::newRow("64 opt3 c2: seg 31 on") << 64 << 3 << 2 << 543 << 0x01 << 0 << 31 << true;
        QTest::newRow("21 opt9 c1: seg 23 off") << 21 << 9 << 1 << 535 << 0x01 << 0 << 23 << false;
        QTest::newRow("18 opt5 c0: seg 10 on") << 18 << 5 << 0 << 170 << 0x01 << 0 << 10 << true;
    }
    void pairs()
    {
        QFETCH(int, chiptype);
        QFETCH(int, option);
        QFETCH(int, choice);
        QFETCH(int, address);
        QFETCH(int, value);
        QFETCH(int, common);
        QFETCH(int, segment);
        QFETCH(bool, on);
        LcdOptionFacts facts;
        // A choice of -1 leaves the facts empty, so the decoder is also run for a type about which
        // nothing was stored.
        if (choice >= 0)
            facts.set(chiptype, option, choice);
        LcdRamImage ram;
        ram.set(address, value);
        LcdOnBits bits;
        // The programmer's table is used for every row, because the IDE's does not know all the
        // types listed, 61 among them. The return value tells that the type has a decoder; which
        // pairs are on stands in bits.
        QVERIFY(decodeLcdRam(chiptype, ram, facts, bits, LcdDecoderTable::Programmer));
        QCOMPARE(bits.pair(common, segment), on);
    }
    // Type 3 sets bits by dot code, common * 32 + segment, so that a one-plane map can look them
    // up directly. Common 1, segment 19 is code 0x33: word 0x33 / 16 = 3, bit 0x33 % 16 = 3.
    void chip3WritesCodeBits()
    {
        LcdRamImage ram;
        ram.set(127, 0x20); // n = 9: bit 5 = common 1 of segment 19
        LcdOnBits bits;
        QVERIFY(decodeLcdRam(3, ram, LcdOptionFacts(), bits));
        QCOMPARE(bits.code[3], quint32(1u << 3)); // word 2 + 19 / 16, bit 3
        QCOMPARE(bits.on[1][1], quint32(0));
    }
    void programmerTypesOnlyInProgrammer()
    {
        LcdRamImage ram;
        LcdOnBits bits;
        QVERIFY(!decodeLcdRam(61, ram, LcdOptionFacts(), bits, LcdDecoderTable::Ice));
        QVERIFY(decodeLcdRam(61, ram, LcdOptionFacts(), bits, LcdDecoderTable::Programmer));
    }
    // The child's position under the chip is the option number, and the position of its marked
    // child is the choice. Option 2 has its mark below choice 2. Facts read for type 28 are found
    // under 16 and 48 as well, so these types share one set.
    void optionsReadFromTheTree()
    {
        korvan::Tree tree;
        korvan::TreeNode* chip = tree.addTop(QStringLiteral("chip"));
        for (int n = 0; n < 3; ++n) {
            korvan::TreeNode* opt = chip->addChild(QStringLiteral("opt%1").arg(n));
            for (int k = 0; k < 4; ++k)
                opt->addChild(QStringLiteral("c%1").arg(k));
        }
        chip->child(2)->child(2)->addChild(QStringLiteral("true"));
        LcdOptionFacts facts;
        facts.set(16, 4, 1);
        facts.readFrom(28, chip);
        QCOMPARE(facts.choice(16, 2), std::optional<int>(2));
        // The option exists but none of its choices is marked. That is stored as kNoChoice, which
        // is different from having no fact at all, as in the last check.
        QCOMPARE(facts.choice(16, 0), std::optional<int>(LcdOptionFacts::kNoChoice));
        QCOMPARE(facts.choice(48, 4), std::optional<int>(1)); // an option the node lacks keeps its fact
        facts.readFrom(10, chip);                              // a type without rules stores nothing
        QVERIFY(!facts.choice(10, 0).has_value());
    }
};

class TestLcdRepaint : public QObject {
    Q_OBJECT
private slots:
    // Dots 0 and 1 hang on segment 0, which choice 1 forces off, so their RAM bits must not paint
    // anything. Address 24 is segment 5 and bit 1 is common 1, so only dot 2 is painted. The
    // second tick has the same RAM and paints nothing; the third clears the bit and paints dot 2
    // white.
    void changedPairsOnly()
    {
        Run r;
        r.bind(0, 0, 0);
        r.bind(1, 3, 0);
        r.bind(2, 1, 5);
        r.facts.set(4, 1, 1);
        r.g.startRun();
        r.ram.set(19, 0x09); // commons 0 and 3 of segment 0; segment 0 forced off
        r.ram.set(24, 0x02); // common 1 segment 5
        r.tick(4);
        QCOMPARE(r.painted.size(), std::size_t(1));
        QCOMPARE(r.painted[2], LcdColour::Black);
        r.tick(4);
        QVERIFY(r.painted.empty());
        r.ram.set(24, 0);
        r.tick(4);
        QCOMPARE(r.painted[2], LcdColour::White);
    }
    // The RAM does not change between the two runs. Dot 0 turns black again only if startRun()
    // drops the bits last painted; otherwise the repaint would see no difference and leave the dot
    // white.
    void stopThenRunRepaintsFromWhite()
    {
        Run r;
        std::vector<bool> grids;
        std::map<int, LcdColour> cells;
        r.g.drawGrid = [&](bool white) { grids.push_back(white); };
        r.g.fillCell = [&](int c, int row, LcdColour colour) { cells[LcdGraphCore::index(c, row)] = colour; };
        r.bind(0, 0, 5);
        r.g.startRun();
        r.ram.set(24, 0x01);
        r.tick(4);
        QCOMPARE(r.painted[0], LcdColour::Black);
        r.g.stopRun();
        QCOMPARE(r.g.lcdgraphstate, LcdMode::Draw);
        QCOMPARE(cells[0], LcdColour::Black); // its edit colour: assigned, not the selection
        r.g.startRun();
        QCOMPARE(cells[0], LcdColour::White);
        r.tick(4);
        QCOMPARE(r.painted[0], LcdColour::Black);
        // The grid is drawn once for each change of state: true for the start, false for the stop
        // and true for the second start.
        QCOMPARE(grids, (std::vector<bool>{true, false, true}));
    }
    // Code 0x05 is common 0, segment 5, just the pair that type 4 turns on from address 24. The
    // dot stays unpainted because a one-plane map looks only at the code bits, and those are
    // filled by the type 3 decoder.
    void onePlaneMapWithOtherDecoderPaintsNothing()
    {
        Run r;
        r.g.lcdtwoplaneform = false;
        r.g.lcdcodeplane[0] = 0x05;
        r.g.startRun();
        r.ram.set(24, 0x01);
        r.tick(4);
        QVERIFY(r.painted.empty());
        r.ram.set(120 - 2, 0x01); // type 3: address 118 bit 0 = common 0, segment 0
        // The plane is changed in the middle of the run without a new start, and the next tick
        // already follows it: the repaint reads the map on each tick.
        r.g.lcdcodeplane[0] = 0x00;
        r.tick(3);
        QCOMPARE(r.painted[0], LcdColour::Black);
    }
};

// The press and release calls return the PA row whose level changed, or -1 when none did, so that
// a caller knows which row to show anew.
class TestKeyMatrix : public QObject {
    Q_OBJECT
private slots:
    void keyMapAndRowRule()
    {
        KeyMatrixState k;
        // The keys tried here fit column = 7 - (n - 1) / 8 and row = 7 - (n - 1) % 8. For key 12
        // that is 7 - 1 = 6 and 7 - 3 = 4.
        QCOMPARE(KeyMatrixState::columnOf(12), 6);
        QCOMPARE(KeyMatrixState::rowOf(12), 4);
        QCOMPARE(KeyMatrixState::columnOf(57), 0);
        QCOMPARE(KeyMatrixState::rowOf(57), 7);
        QCOMPARE(KeyMatrixState::vssRowOf(68), 4);
        // Column high-impedance: the key is held, the row keeps its level.
        QCOMPARE(k.matrixDown(12), -1);
        // A cleared bit is a held key. The entries run from row 7 down, so row 4 is entry 3, and
        // column 6 clears bit 6: 0xFF becomes 0xBF.
        QCOMPARE(int(k.keymatrix[3]), 0xBF);
        QCOMPARE(int(k.keypadpa.load()), 0xFF);
        k.keypadpb = 0; // every column driven low
        // Setting keypadpb alone changes nothing. refresh() takes over the columns and works the
        // rows out again from the held keys, which pulls bit 4 of keypadpa low: 0xEF.
        k.refresh();
        QCOMPARE(int(k.keypadpa.load()), 0xEF);
        k.keypadpb = 0x80; // columns 0x40: PB6 high-impedance
        k.refresh();
        QCOMPARE(int(k.keypadcolumns), 0x40);
        QCOMPARE(int(k.keypadpa.load()), 0xFF);
    }
    // The columns are the port value rotated right by one bit, with bit 0 coming back in as bit 7.
    // In 0x81, bit 7 moves to 6 and bit 0 to 7, which gives 0xC0.
    void columnsRotate_data()
    {
        QTest::addColumn<int>("pb");
        QTest::addColumn<int>("columns");
        QTest::newRow("1") << 0x01 << 0x80;
        QTest::newRow("2") << 0x02 << 0x01;
        QTest::newRow("0") << 0x00 << 0x00;
        QTest::newRow("81") << 0x81 << 0xC0;
    }
    void columnsRotate()
    {
        QFETCH(int, pb);
        QFETCH(int, columns);
        KeyMatrixState k;
        k.keypadpb = quint8(pb);
        k.refresh();
        QCOMPARE(int(k.keypadcolumns), columns);
    }
    // toggleLock() returns whether the keys are now unlatched. While latched, a press still
    // reports its row but the release returns -1 and changes nothing. Unlocking releases all keys
    // of both kinds at once and leaves the columns as they were.
    void latchAndUnlock()
    {
        KeyMatrixState k;
        // The columns have to be driven low first. With high-impedance columns the matrix key
        // would be held without moving its row, and matrixDown() would return -1.
        k.keypadpb = 0;
        k.refresh();
        QVERIFY(!k.toggleLock());
        QCOMPARE(k.matrixDown(57), 7);
        QCOMPARE(k.matrixUp(57), -1);
        QVERIFY(!k.rowHigh(7));
        QCOMPARE(int(k.keymatrix[0]), 0xFE);
        // A Vss key pulls its row low by itself, without a column, so it is kept in vsskeys by
        // row: row 4 clears bit 4, 0xEF.
        QCOMPARE(k.vssDown(68), 4);
        QCOMPARE(k.vssUp(68), -1);
        QCOMPARE(int(k.vsskeys), 0xEF);
        QVERIFY(k.toggleLock());
        QCOMPARE(int(k.keypadpa.load()), 0xFF);
        QCOMPARE(int(k.vsskeys), 0xFF);
        QCOMPARE(int(k.keymatrix[0]), 0xFF);
        QCOMPARE(int(k.keypadcolumns), 0x00);
        // Unlatched: release restores.
        k.vssDown(68);
        k.vssUp(68);
        QVERIFY(k.rowHigh(4));
        QCOMPARE(int(k.vsskeys), 0xFF);
    }
};

KORVAN_TEST_MAIN(TestLcdDotMap, TestLcdEditor, TestLcdDecoders, TestLcdRepaint, TestKeyMatrix)
#include "test_targetemu_lcdgraph.moc"
