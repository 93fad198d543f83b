// Register tables: the member descriptions against the rows, addresses and
// names each chip type must show; the dispatch by chip type; the refresh of
// the register window (stop program counter, panel texts per ICE mode, kept
// record); the grid table files (created when missing, kept between runs,
// written in one transaction per fill).
#include "emudesk/sfrtables/gridtable.h"
#include "emudesk/sfrtables/registerrefresh.h"
#include "emudesk/sfrtables/sfrdispatch.h"
#include "emudesk/sfrtables/sfrmember.h"

#include "shared/hextext.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace emudesk;
using korvan::inttohex;

namespace {

// A register image whose entries differ from their index and from their
// neighbours, and a data memory that differs from it.
TargetImages patternImages()
{
    TargetImages im;
    // The factor 7 is odd, so 256 neighbouring indices give 256 different bytes and none equals
    // its own index: 8 gives 59 (3B), 9 gives 66 (42). The pattern repeats every 256 entries, so
    // banked rows such as 1 and 257 both read A and are told apart by their ADDRESS text.
    for (int k = 0; k < 1024; ++k)
        im.registerimage[std::size_t(k)] = (k * 7 + 3) & 0xFF;
    // Counts down, so at the same index it never equals the register pattern: at 88 the memory
    // holds 167 (A7) and the register image 107 (6B). A row that reads the wrong image therefore
    // shows a wrong READ text.
    for (int k = 0; k < 1024; ++k)
        im.memoryimage[std::size_t(k)] = 0xFF - (k & 0xFF);
    return im;
}

// Records what the refresh does to the window; the grid's visibility is
// checked whenever a row changes.
struct FakePanel : RegisterPanelView {
    // The last text written to each control. A control that is missing from the map was not
    // written at all, which panelPerMode tells apart from an empty text.
    QHash<QString, QString> texts;
    // Filled only when the refresh moves a control, so an empty map means that the layout was left
    // alone.
    QHash<QString, int> tops;
    // The controls shown at this moment: hiding one takes it out again, so the set holds the end
    // state and not the history of calls.
    QSet<QString> shown;
    // Starts as true, as the window stands before a refresh. The refresh has to hide the grid
    // before its first row write for the check in rowsAndRecord to hold.
    bool gridVisible = true;
    void setGridVisible(bool v) override { gridVisible = v; }
    void setPanelText(const QString& c, const QString& t) override { texts[c] = t; }
    void setPanelTop(const QString& c, int top) override { tops[c] = top; }
    void setPanelShown(const QString& c, bool s) override
    {
        // Showing the same control twice leaves one entry, so the size of the set counts controls
        // and not calls. fsrStack relies on that for its count of 66.
        if (s)
            shown.insert(c);
        else
            shown.remove(c);
    }
};

// The three texts most checks compare. NUMBER and WRITE are read straight from the table where
// they matter. The texts are copies, so a Row keeps its values when the table is filled again.
struct Row {
    QString name, address, read;
};

// Takes a row index from 0, while moveTo and recNo count records from 1: what is posted at record
// 3 is read back here as row 2.
Row rowOf(const GridTable& t, int row)
{
    return {t.value(row, QStringLiteral("NAME")), t.value(row, QStringLiteral("ADDRESS")),
        t.value(row, QStringLiteral("READ"))};
}

// A table as the refresh leaves it for a chip type.
void fillFor(GridTable& t, int chiptype, const TargetImages& im)
{
    // The panel is thrown away after the call: callers of this helper look at the grid rows only.
    // Tests of the panel texts build their own FakePanel and input.
    FakePanel panel;
    RegisterRefreshInput in;
    // Only the chip type and the images are set, the other mode fields keep their defaults. The
    // chip type alone selects head rows and member through the dispatch.
    in.modes.chiptype = chiptype;
    in.images = im;
    refreshregisterwindow(t, panel, in);
}

// "8-13,15-31,88-104" to the list of addresses.
QList<int> addressList(const QString& blocks)
{
    // The order of the blocks is kept because it is the order of the rows: "0-12,31" gives 14
    // addresses, and the last one, 31, belongs to the fourteenth row. Both ends of a block are
    // included.
    QList<int> out;
    for (const QString& part : blocks.split(QLatin1Char(','))) {
        const QStringList ends = part.split(QLatin1Char('-'));
        const int from = ends.at(0).toInt();
        // A block without a dash is a single address, so "262" runs from 262 to 262 and adds one
        // entry.
        const int to = ends.size() > 1 ? ends.at(1).toInt() : from;
        for (int a = from; a <= to; ++a)
            out.append(a);
    }
    return out;
}

// The expected READ: "reg:N", "reg2:N" (two letters), "mem:N", or a literal.
QString expectedRead(const QString& desc, const TargetImages& im)
{
    // The number is an index into the image, not the address the row shows. With patternImages
    // "reg:12" is 12 * 7 + 3 = 87, so the text "57", although the row of IRC that uses it has
    // address 2.
    if (desc.startsWith(QLatin1String("reg:")))
        return inttohex(im.registerimage[std::size_t(desc.mid(4).toInt())]);
    // Cannot be taken for "reg:", whose fourth character is the colon, so the order of the two
    // checks does not matter. The digits begin one place later, hence mid(5).
    if (desc.startsWith(QLatin1String("reg2:")))
        return korvan::inttohex2(im.registerimage[std::size_t(desc.mid(5).toInt())]);
    if (desc.startsWith(QLatin1String("mem:")))
        return inttohex(im.memoryimage[std::size_t(desc.mid(4).toInt())]);
    // Whatever has no prefix is compared as it stands: "XX" for a value that is not shown, "0" for
    // a cleared row.
    return desc;
}


// One run of consecutive register addresses as the register-table summary
// states it, with the names of its first and last address ("8-D=PS..INTF1",
// "3FF=CLRWDT"; a run without "=" has no names). A list of runs joined by
// ";" is decimal, or hex after "hex:".
struct AddressRun {
    // Both ends belong to the run, in the numbers of the address column. A run of one address has
    // from equal to to.
    int from = 0;
    int to = 0;
    QString first, last;
    // False for a run written without "=", such as "590-592": its rows must show address and READ
    // while the name stays "0".
    bool named = true;
};

// Takes the text by value because the "hex:" prefix is cut from it. The runs come back in the
// order written, which runRows walks as the order of the rows.
QList<AddressRun> addressRuns(QString text)
{
    int base = 10;
    // The prefix holds for the whole list, so decimal and hex runs cannot be mixed in one text.
    // With it "12-1F" is 18 to 31; without it "12-25" is 12 to 25.
    if (text.startsWith(QLatin1String("hex:"))) {
        base = 16;
        text = text.mid(4);
    }
    QList<AddressRun> out;
    for (const QString& part : text.split(QLatin1Char(';'))) {
        // Range and names are split at "=" before the dash is looked for. Names may hold dashes
        // themselves, as in "288-289=PWMC..AD-SEL0", and must not be cut there.
        const QString range = part.section(QLatin1Char('='), 0, 0);
        const QString names = part.section(QLatin1Char('='), 1);
        AddressRun r;
        r.from = range.section(QLatin1Char('-'), 0, 0).toInt(nullptr, base);
        // Without a dash the run ends where it starts: "15=WDTREN" gives from 15 and to 15.
        r.to = range.contains(QLatin1Char('-')) ? range.section(QLatin1Char('-'), 1).toInt(nullptr, base) : r.from;
        r.named = !names.isEmpty();
        r.first = names.section(QLatin1String(".."), 0, 0);
        // A single name serves as both ends. For "142=PCON" first and last are both PCON, and the
        // check in runRows reaches the first-name branch for that one address.
        r.last = names.contains(QLatin1String("..")) ? names.section(QLatin1String(".."), 1) : r.first;
        out.append(r);
    }
    return out;
}

// The rows a member leaves when the refresh runs it: the table cleared,
// then the head rows and the member.
void fillWithMember(GridTable& t, const SfrMember& m, SfrHead head, const TargetImages& im)
{
    // Runs clear, head rows and member by hand, for a description that no dispatch entry leads to
    // and that fillFor therefore cannot reach. The clear has to come first, or rows of an earlier,
    // longer table would stay behind the member's last row.
    FakePanel panel;
    sfrtableclear(t, panel);
    runSfrHead(t, head, im);
    runSfrMember(t, m, im);
}

} // namespace

// Tests the member descriptions at several depths. memberRows and runRows compare whole tables,
// edgeRows and recurringNames pick out rows and names that a general check would miss, and the
// later slots test the READ forms, the cursor and the fill rules. Qt Test runs each slot once per
// row of its _data partner, and each run builds its own tables, so the slots share no state.
class MembersTest : public QObject {
    Q_OBJECT
private slots:
    // Each member as the register-table summary states it: the chip types
    // that run it, the rows it fills, the addresses those rows show, the
    // first names, and nothing after its last row.
    void memberRows_data()
    {
        // The columns must stand in the order in which add streams the values and have the types
        // QFETCH asks for. A mismatch shows up only when the test runs, not when it is compiled.
        QTest::addColumn<QString>("member");
        QTest::addColumn<QList<int>>("types");
        // True stands for the standard head rows. Tables with them start at row 8, behind rows 0
        // to 7; the others here start at row 0.
        QTest::addColumn<bool>("head");
        QTest::addColumn<int>("firstRow");
        QTest::addColumn<int>("lastRow");
        QTest::addColumn<QString>("blocks");
        QTest::addColumn<QStringList>("firstNames");
        // What is added to an address to get its index in the register image. With 10, the row for
        // address 14 reads entry 24, which is 171 in the pattern and shows as "AB".
        QTest::addColumn<int>("readOffset");
        QTest::addColumn<QStringList>("specialNames");   // READ not the plain register at address + offset

        // The first six names that several of the small tables share. The list is compared by
        // position from the first row on, so a table that differs in one of them needs its own
        // list.
        const QStringList six = {"PS", "WDT", "IRC", "FCR", "PA", "PB"};
        // Only the first names are given here; the rows behind them are checked for address, READ
        // and for having a name. Names in special keep their address check but are left out of the
        // comparison with the plain register.
        auto add = [](const char* member, QList<int> types, bool head, int first, int last, const char* blocks,
                       QStringList names, int offset, QStringList special = {}) {
            QTest::newRow(member) << QString::fromLatin1(member) << types << head << first << last
                                  << QString::fromLatin1(blocks) << names << offset << special;
        };
        add("sfrtablechip14", {14}, false, 0, 14, "0-14", {"PS", "TBF", "TMRC", "TMRA", "TMRB", "INTC"}, 10);
        // PS is special because its row shows "XX" instead of entry 10, as edgeRows spells out.
        // The other four rows without a special name read address plus 10.
        add("sfrtablechip1", {1}, false, 0, 5, "0-5", six, 10, {"PS", "WDT"});
        add("sfrtablechips2and11and12", {2, 11, 12}, false, 0, 8, "0-8", six, 10, {"PS", "WDT", "INTF", "TMRH", "TMRL"});
        // Same addresses and names as the table above, but with other special values: in edgeRows
        // PS at address 0 reads entry 26 and TMRL at address 8 reads entry 34, where the offset of
        // 10 would give 10 and 18.
        add("sfrtablechips19and31and32and55", {19, 31, 32, 55}, false, 0, 8, "0-8", six, 10,
            {"PS", "WDT", "INTF", "TMRH", "TMRL"});
        add("sfrtablechip23", {23}, false, 0, 11, "0-11", six, 10, {"WDT"});
        add("sfrtablechip24", {24}, false, 0, 11, "0-11", six, 10, {"WDT"});
        // Addresses 0 to 12 fill rows 0 to 12, then the walk goes straight to 31, which takes row
        // 13. With the offset its READ comes from entry 41.
        add("sfrtablechip5", {5}, false, 0, 13, "0-12,31", {"SCR", "WDT", "TBF", "TMRA", "TMRAC", "TMRB"}, 10);
        add("sfrtablechip9", {9}, true, 8, 36, "8-31,288-292", {"PS", "INTF", "INTC", "SV/ADoff", "PA", "PAC"}, 0);
        // The walk crosses four banks of 128 addresses and leaves gaps in each, so row and address
        // soon drift apart: address 129 is row 12 and address 396 is row 42. The list holds 43
        // addresses for rows 0 to 42.
        add("sfrtablechip67", {67}, false, 0, 42,
            "1-6,10-12,14-16,129-134,138-140,142,149-150,257-260,262,266-271,385-388,390,394-396",
            {"TMR0", "PCL", "STATUS", "FSR", "PORTA", "PORTB"}, 0);
        add("sfrtablechip6", {6, 27}, true, 8, 31, "8-31", {"PS", "INTF", "INTC", "PAC", "PA", "PBC"}, 0);
        add("sfrtablechip8", {8}, true, 8, 26, "8-26", {"PS", "INTF", "INTC", "PA", "PAC", "PB"}, 0);
        add("sfrtablechips58and69", {58, 69}, true, 8, 28, "8-28", {"PS", "INTF", "INTC", "PA", "PAC", "PB"}, 0);
        add("sfrtablechip13", {13}, true, 8, 20, "8-20", {"PS", "INTF", "INTC", "PAC", "PA", "PBC"}, 0, {"PS", "INTC"});
        add("sfrtablechip10", {10}, true, 8, 23, "8-23", {"PS", "INTF", "INTC", "PAC", "PA", "PB"}, 0, {"KMSO"});
        // Address 14 is left out, so address 15 takes row 14 and each later row is shifted too.
        // The AD names are special because their values come from the data memory, not from the
        // register image.
        add("sfrtablechip66", {66, 78}, true, 8, 47, "8-13,15-31,88-104",
            {"PS", "INTC1", "INTF1", "CTLA", "TBC/BZC", "PAC"}, 0,
            {"AD0_H", "AD0_L", "AD1_H", "AD1_L", "AD2_H", "AD2_L", "AD3_H", "AD3_L"});
        add("sfrtablechip15", {15}, true, 8, 42, "8-31,288-298", {"PS", "INTF", "INTC", "PA0/CTL", "PAC", "PA"}, 0);
    }
    void memberRows()
    {
        QFETCH(QString, member);
        QFETCH(QList<int>, types);
        QFETCH(bool, head);
        QFETCH(int, firstRow);
        QFETCH(int, lastRow);
        QFETCH(QString, blocks);
        QFETCH(QStringList, firstNames);
        QFETCH(int, readOffset);
        QFETCH(QStringList, specialNames);

        // A null pointer means that no description has this name. The check ends the run of this
        // row before m is used.
        const SfrMember* m = findSfrMember(member);
        QVERIFY(m);
        // Lists are compared element by element, so the order of the chip types counts as well as
        // their number.
        QCOMPARE(QList<int>(m->chipTypes.begin(), m->chipTypes.end()), types);
        const QList<int> addresses = addressList(blocks);
        // Tests the test data itself. A block list with one address too many or too few would
        // otherwise show up as a confusing shift in the rows behind it.
        QCOMPARE(addresses.size(), lastRow - firstRow + 1);
        const TargetImages im = patternImages();
        for (int type : types) {
            // Goes through the dispatch as well as the description: both must agree on which
            // member a chip type runs, otherwise fillFor would fill a table other than the one
            // described here.
            const SfrDispatchEntry* e = sfrDispatch(type);
            QVERIFY(e && e->member);
            QCOMPARE(QString::fromLatin1(e->member), member);
            QCOMPARE(e->head == SfrHead::Standard, head);

            // Each chip type gets a table of its own, so what one type filled cannot make the
            // check of the next one pass.
            GridTable t(registerTableLayout());
            fillFor(t, type, im);
            for (int i = 0; i < addresses.size(); ++i) {
                // Rows follow the position in the list and not the address. For chip type 9 the
                // address 288 is entry 24 of the list and so lands on row 8 + 24 = 32.
                const int row = firstRow + i;
                const Row r = rowOf(t, row);
                QVERIFY2(r.address == inttohex(addresses.at(i)), qPrintable(QStringLiteral("row %1").arg(row)));
                // Holds only for the names given, six in each row of data. Behind them the check
                // below asks merely that there is a name.
                if (i < firstNames.size())
                    QCOMPARE(r.name, firstNames.at(i));
                // A cleared row holds "0" in its name, so this tells a row that was filled from
                // one that was only passed.
                QVERIFY2(r.name != QLatin1String("0"), qPrintable(QStringLiteral("row %1 has no name").arg(row)));
                // The exception goes by name, not by address: a special name that occurred twice
                // in a table would be left out of the READ comparison in both rows.
                if (!specialNames.contains(r.name))
                    QCOMPARE(r.read, inttohex(im.registerimage[std::size_t(addresses.at(i) + readOffset)]));
                // The WRITE column is not filled by a refresh. It keeps the "0" of the cleared
                // table even in rows that show a register.
                QCOMPARE(t.value(row, QStringLiteral("WRITE")), QStringLiteral("0"));
            }
            // The refresh clears and fills rows 0 to 255, so the check stops there although the
            // register table has 512 rows.
            for (int row = lastRow + 1; row < 256; ++row) {
                const Row r = rowOf(t, row);
                QVERIFY2(r.name == "0" && r.address == "0" && r.read == "0",
                    qPrintable(QStringLiteral("row %1 not cleared").arg(row)));
            }
            if (!head && firstRow == 0) {
                // No head rows: row 0 is the member's.
                QCOMPARE(rowOf(t, 0).name, firstNames.at(0));
            }
        }
    }

    // The members over address runs, each as its summary states it: the
    // chip types the dispatch runs it for (none for a table no chip type
    // shows), the head rows before it, its rows, the address of every row,
    // the names at both ends of every run, the READ of every row from the
    // register at the address plus the READ offset in its READ form, and
    // nothing after its last row.
    void runRows_data()
    {
        using H = SfrHead;
        // The columns differ from those of memberRows in three ways: the kind of head rows instead
        // of a flag, the READ form, and runs with the names at their ends instead of blocks and
        // first names. The order must match the stream in add below.
        QTest::addColumn<QString>("member");
        QTest::addColumn<QList<int>>("types");
        // Holds an SfrHead as an int, cast when it is streamed in and cast back where the rows are
        // checked. A third kind, Chip56, occurs here, so a bool would not do.
        QTest::addColumn<int>("head");
        QTest::addColumn<int>("firstRow");
        QTest::addColumn<int>("lastRow");
        QTest::addColumn<bool>("twoLetters");
        QTest::addColumn<QString>("runs");
        QTest::addColumn<int>("readOffset");
        QTest::addColumn<QStringList>("specialNames");   // READ not the plain register
        // The number of addresses in runs must equal last - first + 1; runRows checks that first.
        // When a run is changed, the last row changes with it.
        auto add = [](const char* member, QList<int> types, H head, int first, int last, bool twoLetters,
                       const char* runs, int offset, QStringList special = {}) {
            QTest::newRow(member) << QString::fromLatin1(member) << types << int(head) << first << last << twoLetters
                                  << QString::fromLatin1(runs) << offset << special;
        };
        // The 47 addresses of the runs fill rows 0 to 46. Four addresses near the end of a bank
        // already shift the rest: 129 is row 14, and 396 is the last row, 46.
        add("sfrtablechip68", {68}, H::None, 0, 46, false,
            "1-6=TMR0..PORTB;10-12=PCLATH..PIR1;24-26=TMR3..T3MOD;30-31=ADRESH..ADCON0"
            ";129-134=OPTION_REG..TRISB;138-140=PCLATH..PIE1;142=PCON;149-150=WPUB..IOCB"
            ";157-158=ANSEL..ADRESL;257-260=TMR0..FSR;262=PORTB;266-271=PCLATH..PMADRH"
            ";385-388=OPTION_REG..FSR;390=TRISB;394-396=PCLATH..PMCON1", 0);
        // Two addresses more than the table of 68, 159 and 397, hence last row 48 instead of 46.
        // It also shows its values in the two-letter form.
        add("sfrtablechip73", {73}, H::None, 0, 48, true,
            "1-6=TMR0..PORTB;10-12=PCLATH..PIR1;24-26=TMR3..T3MOD;30-31=ADRESH..ADCON0"
            ";129-134=OPTION_REG..TRISB;138-140=PCLATH..PIE1;142=PCON;149-150=WPUB..IOCB"
            ";157-159=ANSEL..ADCON1;257-260=TMR0..FSR;262=PORTB;266-271=PCLATH..PMADRH"
            ";385-388=OPTION_REG..FSR;390=TRISB;394-397=PCLATH..WPUA", 0);
        add("sfrtablechip74", {74}, H::None, 0, 82, true,
            "1-7=TMR0..PORTC;10-12=PCLATH..PIR1;19-20=IICDAT..IICCON;30-31=IICDATL..IICDATH"
            ";129-135=OPTION_REG..TRISC;138-140=PCLATH..PIE1;142=PCON;148-150=IICSTS..IOCB"
            ";156=LVRCON;257-263=TMR0..PORTC;266-285=PCLATH..TMRC;385-391=OPTION_REG..TRISC"
            ";394-413=PCLATH..TPCTH", 0);
        add("sfrtablechip79", {79}, H::None, 0, 75, true,
            "1-7=TMR0..PORTC;10-12=PCLATH..PIR1;19-20=IICDAT..IICCON;28=SPCON"
            ";30-31=IICDATL..IICDATH;129-135=OPTION_REG..TRISC;138-140=PCLATH..PIE1;142=PCON"
            ";148-150=IICSTS..IOCB;156=PCON1;257-263=TMR0..PORTC;266-277=PCLATH..PWM2DH"
            ";280-281=PWMC..TMR1D;283-286=TMR2DL..MOD_RC32K;385-391=OPTION_REG..TRISC"
            ";394-407=PCLATH..TPCTH", 0);
        // One address longer than the table of 74, with 414 as row 83. The names inside a run may
        // differ too, where this table cannot see it: edgeRows expects TPCON1 at 405 here and CSA0
        // at the same address for 74.
        add("sfrtablechip72", {72}, H::None, 0, 83, true,
            "1-7=TMR0..PORTC;10-12=PCLATH..PIR1;19-20=IICDAT..IICCON;30-31=IICDATL..IICDATH"
            ";129-135=OPTION_REG..TRISC;138-140=PCLATH..PIE1;142=PCON;148-150=IICSTS..IOCB"
            ";156=LVRCON;257-263=TMR0..PORTC;266-285=PCLATH..TMRC;385-391=OPTION_REG..TRISC"
            ";394-414=PCLATH..TPCTH", 0);
        add("sfrtablechip18", {18}, H::Standard, 8, 22, false,
            "8-22=PS..CTL2", 0);
        add("sfrtablechip17", {17}, H::Standard, 8, 22, false,
            "8-22=PS..TMC1", 0);
        add("sfrtablechip16", {16}, H::Standard, 8, 25, false,
            "8-25=PS..FCR", 0);
        add("sfrtablechip21", {21}, H::Standard, 8, 39, false,
            "8-31=PS..TMR2C;288-295=TMF..TM1DBH", 0);
        // Three runs with gaps: 9 addresses, then 7, then the single 31. They fill the 17 rows
        // from 8 to 24 without a break, so 21 follows on 16 as rows 17 and 16.
        add("sfrtablechip22", {22}, H::Standard, 8, 24, false,
            "8-16=PS..PC;21-27=TBC..TMBC;31=MFC", 0);
        add("sfrtablechip25", {25}, H::Standard, 8, 41, false,
            "8-31=PS..PF;288-297=TCPFS..RESETF", 0);
        // The runs and their end names equal those of 25. What sets the two tables apart lies
        // inside a run: at address 289 edgeRows expects RFC for 25 and PWMC for 26.
        add("sfrtablechip26", {26}, H::Standard, 8, 41, false,
            "8-31=PS..PF;288-297=TCPFS..RESETF", 0);
        add("sfrtablechips28and48", {28, 48}, H::Standard, 8, 29, false,
            "8-29=PS..PID", 0);
        // The special names show the value of another register than their own address: TCPAL
        // stands at address 13 and reads entry 26. Address and name are still checked here, the
        // READ texts are in edgeRows.
        add("sfrtablechip29", {29}, H::Standard, 8, 24, false,
            "8-10=PS..INTF;12-25=TCPAC..PE", 0, {"TCPAL", "TCPAH", "TCPBLL", "TCPBLH", "TCPBHL", "TCPBHH"});
        // TCPAH is missing from the special names on purpose of the data: it reads entry 14, its
        // own address, while TCPAL and TCPAM beside it read entries 25 and 26.
        add("sfrtablechip71", {71}, H::Standard, 8, 27, false,
            "8-27=PS..OSCF", 0, {"TCPAL", "TCPAM", "TCPBLL", "TCPBLH", "TCPBHL", "TCPBHH"});
        add("sfrtablechip64", {64}, H::Standard, 8, 34, false,
            "8-30=PS..FSR;288-291=KEYRLL..KEYRHH", 0);
        add("sfrtablechip37", {37}, H::Standard, 8, 14, false,
            "8-13=PS..PD;15=WDTREN", 0);
        add("sfrtablechip30", {30}, H::Standard, 8, 32, false,
            "8-19=PS..PD;22-31=TBC/BZC..ADCTL1;288-289=PWMC..AD-SEL0;298=PWMCK", 0);
        add("sfrtablechip33", {33}, H::Standard, 8, 42, false,
            "8-27=PS..CPACK;30-31=PWMDL..PWMDH;288-291=MESDL..TZERO;295=TBCC"
            ";297-302=PAI..OPGFSEL;304-305=RESETF..MRO", 0);
        add("sfrtablechips34and51and57and70", {34, 51, 57, 70}, H::Standard, 8, 48, false,
            "8-31=PS..INTBC1;288-304=TBRB..RESETF", 0);
        add("sfrtablechips35and59", {35, 59}, H::Standard, 8, 39, false,
            "8-26=PS..TCPFS;28-31=CHRISS..TPCHS;288-294=TBCC..TPCT1;297-298=RESETF..MRO", 0);
        add("sfrtablechip63", {63}, H::Standard, 8, 46, false,
            "8-13=PS..INTF1;18-25=PAC..PD;30-31=TPINTC..TPINTF;512-521=TCP1C..PDI"
            ";524-532=TCPFS..TPTMRD;536-537=LDOFlag..CPUFS;768-769=RESETF..TBRB", 0);
        add("sfrtablechip62", {62}, H::Standard, 8, 45, false,
            "8-13=PS..INTF1;18-25=PAC..PD;30-31=TPINTC..TPINTF;512-521=TCP1C..PDI"
            ";524-531=TCPFS..TPCT1;536-537=LDOFlag..CPUFS;768-769=RESETF..TBRB", 0);
        add("sfrtablechip65", {65}, H::Standard, 8, 47, false,
            "8-13=PS..INTF1;18-27=PAC..PE;30-31=TPINTC..TPINTF;512-514=TCP1C..TCP1H"
            ";518-522=PAI..PEI;524-526=TCPFS..MCKS;529-533=TPCHS..TPCT2;535=CAS;538=ODATA"
            ";768-769=RESETF..TBRB;771-772=CLRWDT..LVREN", 0);
        add("sfrtablechip82", {82}, H::Standard, 8, 51, false,
            "8-13=PS..INTF1;18-27=PAC..PE;30-31=TPINTC..TPINTF;512-514=TCP1C..TCP1H"
            ";518-522=PAI..PEI;524-526=TCPFS..MCKS;529-533=TPCHS..TPCT2;535-540=CAS..OSCHADJ"
            ";768-771=RESETF..CLRWDT", 0);
        add("sfrtablechip89", {89}, H::Standard, 8, 52, false,
            "8-13=PS..INTF1;18-27=PAC..PE;30-31=TPINTC..TPINTF;512-514=TCP1C..TCP1H"
            ";518-522=PAI..PEI;524-526=TCPFS..MCKS;529-540=TPCHS..OSCHADJ"
            ";768-771=RESETF..CLRWDT", 0);
        add("sfrtablechip77", {77}, H::Standard, 8, 46, false,
            "8-13=PS..INTF1;18-25=PAC..PD;30-31=TPINTC..TPINTF;512-514=TCP1C..TCP1H"
            ";518-521=PAI..PDI;524-526=TCPFS..MCKS;529-533=TPCHS..TPCT2;535-538=CAS..ODATA"
            ";768-769=RESETF..TBRB;771-772=CLRWDT..LVREN", 0);
        add("sfrtablechip80", {80}, H::Standard, 8, 45, false,
            "8-13=PS..INTF1;18-25=PAC..PD;30-31=TPINTC..TPINTF;512-514=TCP1C..TCP1H"
            ";518-521=PAI..PDI;524-526=TCPFS..MCKS;529-533=TPCHS..TPCT2;535-538=CAS..ODATA"
            ";768-769=RESETF..TBRB;771=CLRWDT", 0);
        add("sfrtablechip75", {75}, H::Standard, 8, 59, false,
            "8-16=PS..PWM0H;18-31=PAC..TPINTF;512-521=TCP1C..PDI;524-538=TCPFS..ODATA"
            ";768-769=RESETF..TBRB;771-772=CLRWDT..LVREN", 0);
        add("sfrtablechip83", {83}, H::Standard, 8, 47, false,
            "8=PS;10-16=INTC..PWM0H;18-19=PAC..PA;22-23=PCC..PC;26-31=PWM1L..TPINTF"
            ";512-518=TCP1C..PAI;520=PCI;524-527=TCPFS..TPCHS0;530-533=TPCTL..TPCT2"
            ";537=SPCON1;539-540=ADJSTAT..OSCHADJ;768-769=RESETF..TBRB;771=CLRWDT", 0);
        add("sfrtablechip84", {84}, H::Standard, 8, 84, false,
            "8-23=PS..PD;512-515=PAI..PDI;522-526=TBC..SPCON1;528-534=TCPFS..TCP2H"
            ";537-540=ADJSTAT..LVRCON;543-545=ODATA..PWMSTS1;548-551=PWMC0..PWM0H"
            ";553-554=PWM1L..PWM1H;556-557=PWM2L..PWM2H;559-560=PWM3L..PWM3H"
            ";562-563=PWM4L..PWM4H;576-577=MCKS..TPCON0;579-581=TPCHS0..TPCHS2"
            ";584-588=TPCTL..CSA;590-592=TPNCT0..TPNCT2;608-616=IICCON0..IICRDATH1"
            ";768-771=RESETF..CLRWDT", 0);
        // The run 590-592 has no names. Its three rows, 55 to 57, must still show address and
        // value, and they count toward the last row 61.
        add("sfrtablechip85", {85}, H::Standard, 8, 61, false,
            "8=PS;10-17=INTC..PA;20-21=PCC..PC;512=PAI;514=PCI;522-525=TBC..SPCON0"
            ";528-534=TCPFS..TCP2H;537-540=ADJSTAT..LVRCON;544-545=PWMSTS0..PWMSTS1"
            ";548-551=PWMC0..PWM0H;553-554=PWM1L..PWM1H;559-560=PWM3L..PWM3H"
            ";562-563=PWM4L..PWM4H;576-577=MCKS..TPCON0;579=TPCHS0;584-587=TPCTL..TPCT2"
            ";590-592;768-771=RESETF..CLRWDT", 0);
        // The empty list of chip types says that the dispatch does not lead to this member.
        // runRows then checks that no dispatch entry names it and fills the table by hand.
        add("sfrtablechip86first", {}, H::Standard, 8, 68, false,
            "8-17=PS..PA;20-21=PCC..PC;512=PAI;514=PCI;521-525=LDOCON..SPCON0"
            ";527-535=TCPFS2..TCP2H;537-542=ADJSTAT..LVDFLAG;544-545=PWMSTS0..PWMSTS1"
            ";548-555=PWMC0..PWM1H;559-564=PWM3L..PWM4H;576-577=MCKS..TPCON0;579=TPCHS0"
            ";584-587=TPCTL..TPCT2;768-771=RESETF..CLRWDT", 0);
        add("sfrtablechips86to88", {86, 87, 88}, H::Standard, 8, 143, false,
            "8-23=PS..PD;30-31=IICINTC..IICINTF;512-515=PAI..PDI;521-526=LDOCON..SPCON"
            ";528-534=TCPFS..TCP2H;536-540=OSCHADJ..LVRCON;544-551=PWMSTS0..PWM0H"
            ";553-554=PWM1L..PWM1H;556-557=PWM2L..PWM2H;559-560=PWM3L..PWM3H"
            ";562-563=PWM4L..PWM4H;565-567=TCP3C..TCP3H;573-581=CMPRCTL..TPCHS2"
            ";584-607=TPCTL..TPACT52;609-633=IICCON..IICWDATH7;640=CSINIT"
            ";642-648=RPTTM..TPSLPLH2;672-674=DACDL..DACCTL;688-691=PC01DCS..PD23DCS"
            ";768-771=RESETF..CLRWDT", 0);
        add("sfrtablechip90", {90}, H::Standard, 8, 157, false,
            "8-27=PS..PF;30-31=IICINTC..IICINTF;512-517=PAI..PFI;521-534=LDOCON..TCP2C"
            ";536-539=OSCHADJ..TBLDRH;543-568=ODATA..TCP3C;574-588=CSAL..TPSLPS"
            ";590-607=TPACT00..TPACT52;609-633=IICCON..IICWDATH7;640=CSINIT"
            ";642-648=RPTTM..TPSLPLH2;656-660=ADL..ADCTL;662-664=ADCSTAT..ADSEL1"
            ";768-771=RESETF..CLRWDT", 0);
        add("sfrtablechip91", {91}, H::Standard, 8, 96, false,
            "8-23=PS..PD;30-31=INTC2..INTF2;512-515=PAI..PDI;521-525=LDOCON..SPCON"
            ";527-534=TCPFS2..TCP2C;536-541=OSCHADJ..LVRCON;543-545=ODATA..PWMSTS1"
            ";548-568=PWMC0..TCP3C;576-581=MCKS..TPCHS2;584-588=TPCTL..CSA"
            ";608-616=IICCON0..IICRDATH1;768-771=RESETF..CLRWDT", 0);
        add("sfrtablechip92", {92}, H::Standard, 8, 151, false,
            "8-27=PS..PF;30-31=IICINTC..IICINTF;512-517=PAI..PFI;522-524=TBC..INTTS"
            ";526-534=SPCON..TCP2C;537-539=ADJSTAT..TBLDRH;543-606=ODATA..CSAH"
            ";609-633=IICCON..IICWDATH7;656-660=ADL..ADCTL;662-664=ADCSTAT..ADSEL1"
            ";768-771=RESETF..CLRWDT", 0);
        add("sfrtablechip93", {93}, H::Standard, 8, 118, false,
            "8-17=PS..PA;20-21=PCC..PC;30-31=IICINTC..IICINTF;512=PAI;514=PCI"
            ";522-524=TBC..INTTS;527-534=TCPFS2..TCP2C;537-539=ADJSTAT..TBLDRH"
            ";542-544=PWMPS0..PWMSTS0;548=PWMC0;550-563=PWM0L..PWMHDH;565-572=TCP3L..TPENS0"
            ";577=TPCTOVF0;579-597=TPCON0..TPCON2;609-633=IICCON..IICWDATH7"
            ";641-646=TPSLPREP0..TPDIF3;768-771=RESETF..CLRWDT", 0);
        add("sfrtablechip76", {76}, H::Standard, 8, 86, false,
            "8-31=PS..TPINTF;512-526=TCP1C..TBC;528-562=TPCHS0..TBLDRH;768-772=RESETF..LVREN", 0);
        // This and the lists after it are in hex, so 12-1F means the addresses 18 to 31. The row
        // numbers beside them stay decimal.
        add("sfrtablechip81", {81}, H::Standard, 8, 66, false,
            "hex:8-D=PS..INTF1;12-1F=PAC..TPINTF;200-205=TCP1C..TCP2H;207-217=PAI..TPCT2"
            ";21A-21E=MCKS..LVDFLAG;230-235=ADJSTAT..PGI;300-304=RESETF..LVREN", 0);
        // Ends on address 3FF, which is 1023 and the last entry of the register image. With a READ
        // offset above 0 this row would read past its end.
        add("sfrtablechip41", {41}, H::Standard, 8, 51, false,
            "hex:8-1F=PS..INTBC1;120-132=TBCC..MRO;3FF=CLRWDT", 0);
        add("sfrtablechip46", {46}, H::Standard, 8, 66, false,
            "hex:8-1F=PS..TPINTF;200-217=TCPAC..ROMBBK;220-227=ADL..ADCSCK"
            ";300-301=RESETF..TBCC;303=CLRWDT", 0);
        add("sfrtablechip43", {43}, H::Standard, 8, 47, false,
            "hex:8-1F=PS..TPCT21;120-12F=TBCC..MRO", 0);
        add("sfrtablechip44", {44}, H::Standard, 8, 42, false,
            "hex:8-1F=PS..MESDH;120-128=TBCC..PWMDH;130-131=RESETF..MRO", 0);
        add("sfrtablechips47and60", {47, 60}, H::Standard, 8, 63, false,
            "hex:8-1F=PS..TPINTF;200-215=TCP1C..TPCT1;230-237=TTADRL..TTDRH"
            ";300-301=RESETF..TBRB", 0);
        add("sfrtablechip50", {50}, H::Standard, 8, 37, false,
            "hex:8-1F=PS..ADCTL1;120-122=PWMC..AD-SEL1;125-126=PWMBDL..PWMBDH;12A=PWMCK", 0);
        add("sfrtablechip52", {52}, H::Standard, 8, 49, false,
            "hex:8-1F=PS..INTBC1;120-131=TBCC..MRO", 0);
        // Has head rows of its own kind, whose row 7 is PMADRL, so the member's first name PMADRH
        // at address 8 follows on it.
        add("sfrtablechip56", {56}, H::Chip56, 8, 25, false,
            "hex:8-19=PMADRH..PDC", 0);
        // Starts at row 0 and adds 10 to the address for the READ: the last address, hex 19 or 25,
        // reads entry 35. ADCST2 shows "XX" and is left out of that comparison.
        add("sfrtablechip7", {7}, H::None, 0, 20, false,
            "hex:0-11=FUNC..PCC;17-19=TM1..TMCTL", 10, {"ADCST2"});
        add("sfrtablechip4", {4}, H::Standard, 8, 18, false,
            "hex:8-12=PS..LCDCN", 0);
    }
    void runRows()
    {
        QFETCH(QString, member);
        QFETCH(QList<int>, types);
        QFETCH(int, head);
        QFETCH(int, firstRow);
        QFETCH(int, lastRow);
        QFETCH(bool, twoLetters);
        QFETCH(QString, runs);
        QFETCH(int, readOffset);
        QFETCH(QStringList, specialNames);

        const SfrMember* m = findSfrMember(member);
        QVERIFY(m);
        QCOMPARE(QList<int>(m->chipTypes.begin(), m->chipTypes.end()), types);
        // Compares the form stored in the description, because the texts alone would not always
        // tell: a byte of 16 or more looks the same in both forms.
        QCOMPARE(m->readForm, twoLetters ? SfrMember::Hex2 : SfrMember::Hex);
        const QList<AddressRun> runList = addressRuns(runs);
        // Counts the addresses of the runs against the rows before anything is filled, so that a
        // slip in the data is reported as such and not as a wrong address many rows later.
        int count = 0;
        for (const AddressRun& r : runList)
            count += r.to - r.from + 1;
        QCOMPARE(count, lastRow - firstRow + 1);

        const TargetImages im = patternImages();
        // The refresh of each chip type; a table that no chip type runs is
        // checked on its own behind the head rows.
        QList<int> fills = types;
        // A description without chip types must really be out of the dispatch. Entries without a
        // member have a null name, which has to be ruled out before it is compared.
        if (types.isEmpty()) {
            for (const SfrDispatchEntry& e : sfrDispatchTable())
                QVERIFY(!e.member || member != QLatin1String(e.member));
            // Stands for "no chip type": one pass through the loop below that takes the branch
            // without dispatch.
            fills = {-1};
        }
        for (int type : fills) {
            // The table is filled twice below, first with another chip's rows. A new table already
            // holds "0" everywhere in these columns, so only the first fill makes the check for
            // cleared rows mean something.
            GridTable t(registerTableLayout());
            if (type >= 0) {
                const SfrDispatchEntry* e = sfrDispatch(type);
                QVERIFY(e && e->member);
                QCOMPARE(QString::fromLatin1(e->member), member);
                QCOMPARE(int(e->head), head);
                fillFor(t, 15, im);   // another chip's rows first
                fillFor(t, type, im);
            } else {
                // The table of 87 reaches row 143. The member checked in this branch ends at row
                // 68, so rows 69 to 143 must have been cleared for the check below to pass.
                fillFor(t, 87, im);
                fillWithMember(t, *m, SfrHead(head), im);
            }
            // Runs on across the runs and is never set back: the rows have no gaps even where the
            // addresses do.
            int row = firstRow;
            for (const AddressRun& r : runList)
                for (int a = r.from; a <= r.to; ++a, ++row) {
                    const Row got = rowOf(t, row);
                    // Holds what the row showed, so that one failed check out of thousands can be
                    // found without a debugger.
                    const QString where = QStringLiteral("type %1 row %2 address %3: %4 %5 %6")
                                              .arg(type)
                                              .arg(row)
                                              .arg(a)
                                              .arg(got.name, got.address, got.read);
                    QVERIFY2(got.address == inttohex(a), qPrintable(where));
                    // For a run without names the "0" is the expected name, not a sign that the
                    // row was skipped. The address check above has already shown that the row was
                    // visited.
                    if (!r.named)
                        QVERIFY2(got.name == QLatin1String("0"), qPrintable(where));
                    else if (a == r.from)
                        QVERIFY2(got.name == r.first, qPrintable(where + QStringLiteral(" expected ") + r.first));
                    else if (a == r.to)
                        QVERIFY2(got.name == r.last, qPrintable(where + QStringLiteral(" expected ") + r.last));
                    else
                        QVERIFY2(got.name != QLatin1String("0"), qPrintable(where));
                    // Rows with a special name are compared by address and name here; the value
                    // they show is listed in edgeRows for those chip types.
                    if (!specialNames.contains(got.name)) {
                        // For chip type 7 the address 25 with offset 10 gives entry 35, which is
                        // 35 * 7 + 3 = 248 and shows as "F8".
                        const int value = im.registerimage[std::size_t(a + readOffset)];
                        QVERIFY2(got.read == sfrReadText(value, twoLetters ? SfrMember::Hex2 : SfrMember::Hex),
                            qPrintable(where));
                    }
                    QCOMPARE(t.value(row, QStringLiteral("WRITE")), QStringLiteral("0"));
                }
            for (int after = lastRow + 1; after < 256; ++after) {
                const Row r = rowOf(t, after);
                QVERIFY2(r.name == "0" && r.address == "0" && r.read == "0",
                    qPrintable(QStringLiteral("type %1 row %2 not cleared").arg(type).arg(after)));
            }
            // The first and the last of the eight head rows are enough to see that the right head
            // was run. Tables without a head start at row 0, where the runs have already been
            // checked.
            if (SfrHead(head) == SfrHead::Standard) {
                QCOMPARE(rowOf(t, 0).name, QStringLiteral("DP1"));
                QCOMPARE(rowOf(t, 7).name, QStringLiteral("DPH"));
            } else if (SfrHead(head) == SfrHead::Chip56) {
                QCOMPARE(rowOf(t, 0).name, QStringLiteral("-"));
                QCOMPARE(rowOf(t, 7).name, QStringLiteral("PMADRL"));
            }
        }
    }

    // Single rows the chip types must show.
    void edgeRows_data()
    {
        // Each row names one cell group by chip type and row index from 0. The read column is not
        // the text itself but a description that expectedRead turns into it.
        QTest::addColumn<int>("chiptype");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("read");
        // The tags are built from the chip type where a loop adds rows. They have to differ from
        // each other so that a failure names one case.
        auto add = [](const char* tag, int type, int row, const char* name, const char* address, const char* read) {
            QTest::newRow(tag) << type << row << QString::fromLatin1(name) << QString::fromLatin1(address)
                               << QString::fromLatin1(read);
        };
        // The types that share a table are added one by one, as the dispatch looks each of them up
        // by itself.
        for (int type : {2, 11, 12}) {
            const QByteArray t = QByteArray::number(type);
            add(t + " PS", type, 0, "PS", "0", "XX");
            add(t + " IRC", type, 2, "IRC", "2", "reg:12");
            add(t + " TMRL", type, 8, "TMRL", "8", "XX");
            // The row behind the last one, expected as cleared. The table ends at row 8, so row 9
            // must show "0" in name, address and READ.
            add(t + " after", type, 9, "0", "0", "0");
        }
        for (int type : {19, 31, 32, 55}) {
            const QByteArray t = QByteArray::number(type);
            // Entry 26 is 26 * 7 + 3 = 185, "B9". The plain offset of 10 would lead to entry 10
            // and show "49", so the two cannot be mixed up.
            add(t + " PS", type, 0, "PS", "0", "reg:26");
            add(t + " WDT", type, 1, "WDT", "1", "XX");
            add(t + " TMRL", type, 8, "TMRL", "8", "reg:34");
            add(t + " PA", type, 4, "PA", "4", "reg:14");
        }
        add("1 PS", 1, 0, "PS", "0", "XX");
        add("1 PB", 1, 5, "PB", "5", "reg:15");
        add("14 PS", 14, 0, "PS", "0", "reg:10");
        add("14 PD", 14, 14, "PD", "E", "reg:24");
        add("14 after", 14, 15, "0", "0", "0");
        add("5 PB", 5, 12, "PB", "C", "reg:22");
        // The row after PB at address 12: the address goes on at 31 (1F), the row only by one, and
        // the READ still adds 10 and takes entry 41.
        add("5 NMIF", 5, 13, "NMIF", "1F", "reg:41");
        add("5 after", 5, 14, "0", "0", "0");
        add("23 PC", 23, 9, "PC", "9", "reg:19");
        add("23 PCC", 23, 10, "PCC", "A", "reg:20");
        // Chip types 23 and 24 agree in addresses and values; only names such as this one, with
        // its bit range, tell the two tables apart.
        add("24 PC", 24, 9, "PC[5:0]", "9", "reg:19");
        add("24 PCC", 24, 10, "PCC[5:0]", "A", "reg:20");
        add("24 DACD", 24, 11, "DACD", "B", "reg:21");
        add("9 PGC", 9, 31, "PGC", "1F", "reg:31");
        // The address shows in hex: 288 is "120". The row is 32 because 24 addresses from 8 to 31
        // came before it.
        add("9 PH/PHC", 9, 32, "PH/PHC", "120", "reg:288");
        add("9 TMC3", 9, 36, "TMC3", "124", "reg:292");
        add("9 after", 9, 37, "0", "0", "0");
        add("67 TMR0", 67, 0, "TMR0", "1", "reg:1");
        add("67 PCLATH", 67, 6, "PCLATH", "A", "reg:10");
        add("67 OPTION_REG", 67, 12, "OPTION_REG", "81", "reg:129");
        // TMR0 occurs a second time, now at 257 (101), on row 24. Row 0 has the same name, so only
        // the address shows which of the two a row is.
        add("67 TMR0 bank 2", 67, 24, "TMR0", "101", "reg:257");
        add("67 PCL bank 3", 67, 36, "PCL", "182", "reg:386");
        add("67 PMCON1", 67, 42, "PMCON1", "18C", "reg:396");
        add("67 after", 67, 43, "0", "0", "0");
        add("6 PS", 6, 8, "PS", "8", "reg:8");
        add("6 MFC", 6, 31, "MFC", "1F", "reg:31");
        add("27 MFC", 27, 31, "MFC", "1F", "reg:31");
        add("8 PS", 8, 8, "PS", "8", "reg:8");
        add("8 CTL3", 8, 26, "CTL3", "1A", "reg:26");
        add("8 after", 8, 27, "0", "0", "0");
        add("58 PBC", 58, 14, "PBC", "E", "reg:14");
        add("69 RFC1", 69, 28, "RFC1", "1C", "reg:28");
        add("13 PS", 13, 8, "PS", "8", "XX");
        add("13 INTF", 13, 9, "INTF", "9", "reg:9");
        add("13 INTC", 13, 10, "INTC", "A", "XX");
        add("13 SCNOP", 13, 20, "SCNOP", "14", "reg:20");
        add("10 KMSO", 10, 14, "KMSO", "E", "XX");
        add("10 RAMBK", 10, 23, "RAMBK", "17", "reg:23");
        for (int type : {66, 78}) {
            const QByteArray t = QByteArray::number(type);
            add(t + " PAC", type, 13, "PAC", "D", "reg:13");
            add(t + " PA", type, 14, "PA", "F", "reg:15");
            add(t + " PCC", type, 30, "PCC", "1F", "reg:31");
            // Entry 88 of the data memory is 255 - 88 = 167, "A7". Entry 88 of the register image
            // would give "6B", so a row that took the wrong image fails.
            add(t + " AD0_H", type, 31, "AD0_H", "58", "mem:88");
            add(t + " AD3_L", type, 38, "AD3_L", "5F", "mem:95");
            add(t + " ADC_D", type, 39, "ADC_D", "60", "reg:96");
            add(t + " MOD_RC16KH", type, 47, "MOD_RC16KH", "68", "reg:104");
            add(t + " after", type, 48, "0", "0", "0");
        }
        add("15 ADCTL1", 15, 31, "ADCTL1", "1F", "reg:31");
        add("15 PWMC", 15, 32, "PWMC", "120", "reg:288");
        add("15 PWMCK", 15, 42, "PWMCK", "12A", "reg:298");
        add("15 after", 15, 43, "0", "0", "0");
        // Banked tables from row 0: two-letter READ in four of them.
        add("68 TMR0", 68, 0, "TMR0", "1", "reg:1");
        add("68 PMCON1", 68, 46, "PMCON1", "18C", "reg:396");
        add("68 after", 68, 47, "0", "0", "0");
        // The "reg2:" cases in this group all give bytes of 16 or more, for which both forms read
        // alike; 397 gives 222, "DE". The leading zero itself is tested in readForms.
        add("73 WPUA", 73, 48, "WPUA", "18D", "reg2:397");
        add("73 after", 73, 49, "0", "0", "0");
        add("74 CSA0", 74, 74, "CSA0", "195", "reg2:405");
        add("74 TPCTH", 74, 82, "TPCTH", "19D", "reg2:413");
        add("74 after", 74, 83, "0", "0", "0");
        add("72 TPCON1", 72, 74, "TPCON1", "195", "reg2:405");
        add("72 TPCTH", 72, 83, "TPCTH", "19E", "reg2:414");
        add("79 PWMC", 79, 49, "PWMC", "118", "reg2:280");
        add("79 TMR2DL", 79, 51, "TMR2DL", "11B", "reg2:283");
        add("79 TPCTH", 79, 75, "TPCTH", "197", "reg2:407");
        add("18 PS", 18, 8, "PS", "8", "reg:8");
        add("18 CTL2", 18, 22, "CTL2", "16", "reg:22");
        add("18 after", 18, 23, "0", "0", "0");
        // Within 8..31, some with a run from 288.
        add("22 PC", 22, 16, "PC", "10", "reg:16");
        add("22 TBC", 22, 17, "TBC", "15", "reg:21");
        add("22 TMBC", 22, 23, "TMBC", "1B", "reg:27");
        add("22 MFC", 22, 24, "MFC", "1F", "reg:31");
        add("22 after", 22, 25, "0", "0", "0");
        add("21 TMR2C", 21, 31, "TMR2C", "1F", "reg:31");
        add("21 TMF", 21, 32, "TMF", "120", "reg:288");
        add("21 TM1DBH", 21, 39, "TM1DBH", "127", "reg:295");
        // Address 289 is the one to look at for 25 and 26: same row, same value, but RFC here and
        // PWMC in the line below.
        add("25 RFC", 25, 33, "RFC", "121", "reg:289");
        add("26 PWMC", 26, 33, "PWMC", "121", "reg:289");
        add("25 RESETF", 25, 41, "RESETF", "129", "reg:297");
        add("26 RESETF", 26, 41, "RESETF", "129", "reg:297");
        add("16 FCR", 16, 25, "FCR", "19", "reg:25");
        add("16 after", 16, 26, "0", "0", "0");
        add("28 PID", 28, 29, "PID", "1D", "reg:29");
        add("48 PID", 48, 29, "PID", "1D", "reg:29");
        add("17 SV/ADoff", 17, 11, "SV/ADoff", "B", "reg:11");
        add("17 AD/VR", 17, 17, "AD/VR", "11", "reg:17");
        add("17 after", 17, 23, "0", "0", "0");
        // Rows that show another register's value.
        add("29 INTF", 29, 10, "INTF", "A", "reg:10");
        add("29 TCPAC", 29, 11, "TCPAC", "C", "reg:12");
        // Address 13 shows entry 26, so "B9" and not the "5E" of entry 13. The rows of TCPAC
        // before it and PE after it read their own addresses again.
        add("29 TCPAL", 29, 12, "TCPAL", "D", "reg:26");
        add("29 TCPAH", 29, 13, "TCPAH", "E", "reg:27");
        add("29 TCPBLL", 29, 19, "TCPBLL", "14", "reg:28");
        add("29 TCPBHH", 29, 22, "TCPBHH", "17", "reg:31");
        add("29 PE", 29, 24, "PE", "19", "reg:25");
        add("71 TCPAL", 71, 12, "TCPAL", "C", "reg:25");
        add("71 TCPAM", 71, 13, "TCPAM", "D", "reg:26");
        // Between two rows that read elsewhere this one reads its own address, 14. That makes it
        // the boundary case of the special names of 71.
        add("71 TCPAH", 71, 14, "TCPAH", "E", "reg:14");
        add("71 TCPBLL", 71, 20, "TCPBLL", "14", "reg:28");
        add("71 PE", 71, 25, "PE", "19", "reg:25");
        add("71 PEC", 71, 26, "PEC", "1A", "reg:26");
        add("71 OSCF", 71, 27, "OSCF", "1B", "reg:27");
        // Runs from 288, 512 and 768.
        add("37 WDTREN", 37, 14, "WDTREN", "F", "reg:15");
        add("37 after", 37, 15, "0", "0", "0");
        add("64 FSR", 64, 30, "FSR", "1E", "reg:30");
        add("64 KEYRLL", 64, 31, "KEYRLL", "120", "reg:288");
        add("64 KEYRHH", 64, 34, "KEYRHH", "123", "reg:291");
        add("30 PD", 30, 19, "PD", "13", "reg:19");
        add("30 TBC/BZC", 30, 20, "TBC/BZC", "16", "reg:22");
        add("30 AD-SEL0", 30, 31, "AD-SEL0", "121", "reg:289");
        add("30 PWMCK", 30, 32, "PWMCK", "12A", "reg:298");
        add("33 CPACK", 33, 27, "CPACK", "1B", "reg:27");
        add("33 PWMDL", 33, 28, "PWMDL", "1E", "reg:30");
        add("33 TBCC", 33, 34, "TBCC", "127", "reg:295");
        add("33 PAI", 33, 35, "PAI", "129", "reg:297");
        add("33 MRO", 33, 42, "MRO", "131", "reg:305");
        for (int type : {34, 51, 57, 70}) {
            const QByteArray t = QByteArray::number(type);
            add(t + " RESETF", type, 48, "RESETF", "130", "reg:304");
            add(t + " after", type, 49, "0", "0", "0");
        }
        for (int type : {35, 59}) {
            const QByteArray t = QByteArray::number(type);
            add(t + " TCPFS", type, 26, "TCPFS", "1A", "reg:26");
            add(t + " CHRISS", type, 27, "CHRISS", "1C", "reg:28");
            add(t + " TPCT1", type, 37, "TPCT1", "126", "reg:294");
            add(t + " RESETF", type, 38, "RESETF", "129", "reg:297");
            add(t + " MRO", type, 39, "MRO", "12A", "reg:298");
        }
        add("63 TPINTF", 63, 23, "TPINTF", "1F", "reg:31");
        add("63 TCP1C", 63, 24, "TCP1C", "200", "reg:512");
        add("63 TPTMRD", 63, 42, "TPTMRD", "214", "reg:532");
        add("63 TBRB", 63, 46, "TBRB", "301", "reg:769");
        add("62 LDOFlag", 62, 42, "LDOFlag", "218", "reg:536");
        add("62 TBRB", 62, 45, "TBRB", "301", "reg:769");
        add("62 after", 62, 46, "0", "0", "0");
        // Address 770 is left out for this type, so CLRWDT at 771 follows directly on TBRB at 769
        // and is the last row.
        add("80 CLRWDT", 80, 45, "CLRWDT", "303", "reg:771");
        add("80 after", 80, 46, "0", "0", "0");
        add("77 LVREN", 77, 46, "LVREN", "304", "reg:772");
        add("77 TPINTC", 77, 22, "TPINTC", "1E", "reg:30");
        add("77 PDI", 77, 30, "PDI", "209", "reg:521");
        add("77 TCPFS", 77, 31, "TCPFS", "20C", "reg:524");
        add("65 CAS", 65, 42, "CAS", "217", "reg:535");
        add("65 ODATA", 65, 43, "ODATA", "21A", "reg:538");
        add("65 RESETF", 65, 44, "RESETF", "300", "reg:768");
        add("65 CLRWDT", 65, 46, "CLRWDT", "303", "reg:771");
        add("82 MRO", 82, 50, "MRO", "302", "reg:770");
        add("89 MRO", 89, 51, "MRO", "302", "reg:770");
        add("89 TPVREF", 89, 42, "TPVREF", "216", "reg:534");
        add("75 PWM1L", 75, 25, "PWM1L", "1A", "reg:26");
        add("75 PWM1H", 75, 26, "PWM1H", "1B", "reg:27");
        add("75 LDOFLAG", 75, 51, "LDOFLAG", "216", "reg:534");
        add("75 CSA", 75, 52, "CSA", "217", "reg:535");
        add("83 TBRB", 83, 46, "TBRB", "301", "reg:769");
        add("83 CLRWDT", 83, 47, "CLRWDT", "303", "reg:771");
        add("83 after", 83, 48, "0", "0", "0");
        add("84 CLRWDT", 84, 84, "CLRWDT", "303", "reg:771");
        add("84 after", 84, 85, "0", "0", "0");
        // Chip type 85 visits 590..592 without names.
        add("85 590", 85, 55, "0", "24E", "reg:590");
        add("85 591", 85, 56, "0", "24F", "reg:591");
        add("85 592", 85, 57, "0", "250", "reg:592");
        add("85 RESETF", 85, 58, "RESETF", "300", "reg:768");
        // The four rows from 58 to 61 hold the addresses 768 to 771. Row 62 is therefore the first
        // cleared one.
        add("85 after", 85, 62, "0", "0", "0");
        // Chip types 86, 87 and 88 show one table.
        for (int type : {86, 87, 88}) {
            const QByteArray t = QByteArray::number(type);
            add(t + " TCP2H", type, 42, "TCP2H", "216", "reg:534");
            add(t + " CLRWDT", type, 143, "CLRWDT", "303", "reg:771");
            add(t + " after", type, 144, "0", "0", "0");
        }
        add("90 IICINTC", 90, 28, "IICINTC", "1E", "reg:30");
        add("90 PAI", 90, 30, "PAI", "200", "reg:512");
        add("90 CSINIT", 90, 138, "CSINIT", "280", "reg:640");
        add("90 RPTTM", 90, 139, "RPTTM", "282", "reg:642");
        add("90 RESETF", 90, 154, "RESETF", "300", "reg:768");
        add("90 CLRWDT", 90, 157, "CLRWDT", "303", "reg:771");
        add("90 after", 90, 158, "0", "0", "0");
        add("91 INTC2", 91, 24, "INTC2", "1E", "reg:30");
        add("91 IICCON0", 91, 84, "IICCON0", "260", "reg:608");
        add("91 CLRWDT", 91, 96, "CLRWDT", "303", "reg:771");
        add("92 ODATA", 92, 51, "ODATA", "21F", "reg:543");
        add("92 CSAH", 92, 114, "CSAH", "25E", "reg:606");
        add("92 CLRWDT", 92, 151, "CLRWDT", "303", "reg:771");
        add("93 PAI", 93, 22, "PAI", "200", "reg:512");
        add("93 PCI", 93, 23, "PCI", "202", "reg:514");
        add("93 PWMC0", 93, 41, "PWMC0", "224", "reg:548");
        add("93 TPCTOVF0", 93, 64, "TPCTOVF0", "241", "reg:577");
        add("93 LDOCON", 93, 82, "LDOCON", "254", "reg:596");
        add("93 CLRWDT", 93, 118, "CLRWDT", "303", "reg:771");
        add("76 TCP1C", 76, 32, "TCP1C", "200", "reg:512");
        add("76 TBC", 76, 46, "TBC", "20E", "reg:526");
        add("76 TPCHS0", 76, 47, "TPCHS0", "210", "reg:528");
        add("76 LVREN", 76, 86, "LVREN", "304", "reg:772");
        add("76 after", 76, 87, "0", "0", "0");
        // Addresses told in hex.
        add("7 FUNC", 7, 0, "FUNC", "0", "reg:10");
        add("7 ADCST2", 7, 5, "ADCST2", "5", "XX");
        add("7 PCC", 7, 17, "PCC", "11", "reg:27");
        // After address 11 the walk goes on at 17, both in hex, so 23 in decimal: row 18 follows
        // on row 17, and the READ comes from entry 23 + 10 = 33.
        add("7 TM1", 7, 18, "TM1", "17", "reg:33");
        add("7 TM2", 7, 19, "TM2", "18", "reg:34");
        add("7 TMCTL", 7, 20, "TMCTL", "19", "reg:35");
        add("7 after", 7, 21, "0", "0", "0");
        // The highest address of the register tables here, 1023, reads the last entry of the
        // image: 1023 * 7 + 3 leaves 252, "FC".
        add("41 CLRWDT", 41, 51, "CLRWDT", "3FF", "reg:1023");
        add("46 TBCC", 46, 65, "TBCC", "301", "reg:769");
        add("46 CLRWDT", 46, 66, "CLRWDT", "303", "reg:771");
        add("56 head -", 56, 0, "-", "0", "reg:0");
        add("56 head FSR", 56, 1, "FSR", "1", "reg:1");
        add("56 INTC", 56, 11, "INTC", "B", "reg:11");
        // A dash is a name like others: the row was visited and shows address and value. A row
        // that was not filled would show "0" here.
        add("56 - at C", 56, 12, "-", "C", "reg:12");
        add("56 - at F", 56, 15, "-", "F", "reg:15");
        add("56 PDC", 56, 25, "PDC", "19", "reg:25");
        add("47 TBRB", 47, 63, "TBRB", "301", "reg:769");
        add("60 TBRB", 60, 63, "TBRB", "301", "reg:769");
        add("81 LVREN", 81, 66, "LVREN", "304", "reg:772");
        add("4 LCDCN", 4, 18, "LCDCN", "12", "reg:18");
        add("4 after", 4, 19, "0", "0", "0");
        // Head rows: the registers at 0..7, DP1 showing DPH:DPM:DPL.
        add("8 head ACC", 8, 1, "ACC", "1", "reg:1");
        add("8 head DPH", 8, 7, "DPH", "7", "reg:7");
        add("15 head TB1", 15, 2, "TB1", "2", "reg:2");
    }
    void edgeRows()
    {
        QFETCH(int, chiptype);
        QFETCH(int, row);
        QFETCH(QString, name);
        QFETCH(QString, address);
        QFETCH(QString, read);
        const TargetImages im = patternImages();
        // The whole refresh runs for one cell, so the case covers dispatch, head rows and member
        // together, as the window uses them.
        GridTable t(registerTableLayout());
        fillFor(t, chiptype, im);
        const Row r = rowOf(t, row);
        QCOMPARE(r.name, name);
        QCOMPARE(r.address, address);
        // expectedRead computes the text from the same image the table was filled with. If the
        // pattern changes, the cases stay right.
        QCOMPARE(r.read, expectedRead(read, im));
    }

    // The banked tables show a register that recurs in two or four banks
    // once per bank, each row with its own address and its own value.
    void recurringNames_data()
    {
        // The types share a list of addresses because their tables agree on this name. The
        // addresses must be in ascending order, the order in which the rows come.
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<int>>("addresses");
        // The types that show the registers of four banks, 128 addresses apart. They are split
        // below by whether their tables have a port C.
        const QList<int> all = {68, 73, 74, 79, 72};
        const QList<int> threePorts = {74, 79, 72};
        const QList<int> twoPorts = {68, 73};
        // One address in each bank: 2, then 128 further each time. A table that dropped a repeated
        // name would show fewer rows than these four.
        QTest::newRow("PCL") << all << "PCL" << QList<int>{2, 130, 258, 386};
        QTest::newRow("STATUS") << all << "STATUS" << QList<int>{3, 131, 259, 387};
        QTest::newRow("FSR") << all << "FSR" << QList<int>{4, 132, 260, 388};
        QTest::newRow("PCLATH") << all << "PCLATH" << QList<int>{10, 138, 266, 394};
        QTest::newRow("INTCON") << all << "INTCON" << QList<int>{11, 139, 267, 395};
        // Occurs only in the first and third bank, 256 apart, while OPTION_REG takes the other
        // two. So both names have two rows, but at different addresses.
        QTest::newRow("TMR0") << all << "TMR0" << QList<int>{1, 257};
        QTest::newRow("OPTION_REG") << all << "OPTION_REG" << QList<int>{129, 385};
        QTest::newRow("PORTB") << all << "PORTB" << QList<int>{6, 262};
        QTest::newRow("TRISB") << all << "TRISB" << QList<int>{134, 390};
        QTest::newRow("PORTA three ports") << threePorts << "PORTA" << QList<int>{5, 261};
        QTest::newRow("PORTC three ports") << threePorts << "PORTC" << QList<int>{7, 263};
        QTest::newRow("TRISA three ports") << threePorts << "TRISA" << QList<int>{133, 389};
        QTest::newRow("TRISC three ports") << threePorts << "TRISC" << QList<int>{135, 391};
        QTest::newRow("PORTA two ports") << twoPorts << "PORTA" << QList<int>{5};
        QTest::newRow("TRISA two ports") << twoPorts << "TRISA" << QList<int>{133};
        // An empty list means that the name must not occur in the table. The comparison of the two
        // lists then fails on the first row that has it.
        QTest::newRow("PORTC two ports") << twoPorts << "PORTC" << QList<int>{};
        QTest::newRow("TRISC two ports") << twoPorts << "TRISC" << QList<int>{};
    }
    void recurringNames()
    {
        QFETCH(QList<int>, types);
        QFETCH(QString, name);
        QFETCH(QList<int>, addresses);
        const TargetImages im = patternImages();
        for (int type : types) {
            GridTable t(registerTableLayout());
            fillFor(t, type, im);
            // Address and READ are joined to one text per row. Comparing the lists checks number,
            // order and values at once, so a missing row and a doubled row both fail.
            QStringList shown, expected;
            for (int row = 0; row < 256; ++row)
                if (rowOf(t, row).name == name)
                    shown << rowOf(t, row).address + QLatin1Char(' ') + rowOf(t, row).read;
            // Of the types in this test only 68 uses the short form; the other four write two
            // letters.
            const auto form = type == 68 ? SfrMember::Hex : SfrMember::Hex2;
            for (int a : addresses)
                expected << inttohex(a) + QLatin1Char(' ') + sfrReadText(im.registerimage[std::size_t(a)], form);
            // For PCL and type 68 both lists are "2 11", "82 91", "102 11", "182 91". Values
            // repeat after 256 entries, the addresses do not.
            QCOMPARE(shown, expected);
        }
    }

    // A register byte of 10 shows "A", or "0A" in the two-letter tables; a
    // byte of 0 shows "0" or "00", and 255 "FF" in both.
    void readForms_data()
    {
        // The row has to be one that shows a plain register. DP1 on row 0 of the standard head,
        // for example, is made of three entries and would give other texts.
        QTest::addColumn<int>("chiptype");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("texts");   // for the bytes 10, 0 and 255
        QTest::newRow("68") << 68 << 1 << QStringList{"A", "0", "FF"};
        QTest::newRow("18") << 18 << 8 << QStringList{"A", "0", "FF"};
        QTest::newRow("22") << 22 << 8 << QStringList{"A", "0", "FF"};
        // Row 44 is RESETF at address 768, so the short form is also checked for a register far up
        // in the image and not only near its start.
        QTest::newRow("65") << 65 << 44 << QStringList{"A", "0", "FF"};
        for (int type : {73, 74, 79, 72})
            QTest::newRow(QByteArray::number(type).constData()) << type << 1 << QStringList{"0A", "00", "FF"};
    }
    void readForms()
    {
        QFETCH(int, chiptype);
        QFETCH(int, row);
        QFETCH(QStringList, texts);
        // Same order as the texts in the data. 10 is the case that tells the forms apart, 0 must
        // not become an empty text, and 255 fills both letters.
        const int bytes[] = {10, 0, 255};
        for (int k = 0; k < 3; ++k) {
            TargetImages im;
            // Every entry gets the same byte, so the expected text does not depend on which
            // register the chosen row reads.
            im.registerimage.fill(bytes[k]);
            GridTable t(registerTableLayout());
            fillFor(t, chiptype, im);
            QCOMPARE(rowOf(t, row).read, texts.at(k));
        }
    }

    // Where the walk leaves the cursor: on the row below the last one, or
    // on the last row itself where the last jump leaves the Next guard
    // behind (772 -> 4131).
    void cursorAfterWalk_data()
    {
        // recNo counts from 1. A last row r is record r + 1, and a cursor that has moved on below
        // it stands on r + 2.
        QTest::addColumn<QString>("member");
        QTest::addColumn<int>("recNo");
        // The last row is 47, record 48, and the cursor has moved on to 49. The table below ends
        // on row 84 and stays there, on record 85.
        QTest::newRow("sfrtablechip83") << "sfrtablechip83" << 49;
        QTest::newRow("sfrtablechip84") << "sfrtablechip84" << 85;
        QTest::newRow("sfrtablechip85") << "sfrtablechip85" << 62;
        QTest::newRow("sfrtablechip86first") << "sfrtablechip86first" << 69;
        QTest::newRow("sfrtablechips86to88") << "sfrtablechips86to88" << 144;
        QTest::newRow("sfrtablechip90") << "sfrtablechip90" << 158;
        QTest::newRow("sfrtablechip93") << "sfrtablechip93" << 119;
        QTest::newRow("sfrtablechip76") << "sfrtablechip76" << 88;
        QTest::newRow("sfrtablechip81") << "sfrtablechip81" << 68;
        QTest::newRow("sfrtablechip41") << "sfrtablechip41" << 53;
        QTest::newRow("sfrtablechip7") << "sfrtablechip7" << 22;
        QTest::newRow("sfrtablechip68") << "sfrtablechip68" << 48;
    }
    void cursorAfterWalk()
    {
        QFETCH(QString, member);
        QFETCH(int, recNo);
        const SfrMember* m = findSfrMember(member);
        QVERIFY(m);
        // The member is run directly because the refresh puts the record back to where it was,
        // which would hide where the walk ended.
        GridTable t(registerTableLayout());
        runSfrMember(t, *m, patternImages());
        QCOMPARE(t.recNo(), recNo);
    }

    // The head rows' first row reads the data pointer's three nibbles; the
    // values show as one- or two-letter hex ("A" for 10, "0" for 0).
    void headAndByteTexts()
    {
        // The entries that are not set hold 0, which the check of row 8 uses: register 8 is
        // untouched and must show "0", not an empty text.
        TargetImages im;
        im.registerimage[5] = 0x3;   // DPL
        im.registerimage[6] = 0xC;   // DPM
        im.registerimage[7] = 0x1;   // DPH
        im.registerimage[9] = 10;
        im.registerimage[11] = 255;
        GridTable t(registerTableLayout());
        fillFor(t, 8, im);
        QCOMPARE(rowOf(t, 0).name, QStringLiteral("DP1"));
        // DPH comes first and DPL last: 1, C and 3 give 1 * 256 + 12 * 16 + 3 = 451, "1C3". With
        // the order turned round it would read "3C1".
        QCOMPARE(rowOf(t, 0).read, QStringLiteral("1C3"));
        QCOMPARE(rowOf(t, 8).read, QStringLiteral("0"));
        QCOMPARE(rowOf(t, 9).read, QStringLiteral("A"));
        QCOMPARE(rowOf(t, 11).read, QStringLiteral("FF"));
        // The data memory shows in the same one-or-two-letter form.
        im.memoryimage[88] = 5;
        // 171 is "AB", two letters, while the 5 in the entry before it shows as one: the form
        // depends on the value, not on the image it comes from.
        im.memoryimage[89] = 171;
        // Another value at the same index in the register image. If the row took that image, it
        // would show "77" instead of "5".
        im.registerimage[88] = 0x77;
        fillFor(t, 66, im);
        // Row 31 is address 88 for this chip type, and row 32 is address 89. The table was filled
        // for type 8 before, so this is also a change of chip type on one table.
        QCOMPARE(rowOf(t, 31).read, QStringLiteral("5"));
        QCOMPARE(rowOf(t, 32).read, QStringLiteral("AB"));
    }

    // A value made of several registers shows "not read" when any of its
    // parts was not read, never a number made of the others: DP1 (DPH, DPM,
    // DPL) in the grid, the stack levels and the 8-bit stack in the panel.
    void composedNotRead()
    {
        // Each of the three entries is left out in turn, because a mistake may show for one place
        // only: a missing high nibble could pass as a leading zero.
        for (const int missing : {5, 6, 7}) {
            TargetImages im;
            im.registerimage[5] = 0x3;
            im.registerimage[6] = 0xC;
            im.registerimage[7] = 0x1;
            // -1 marks an entry that was not read. It is set after the good values, so the other
            // two parts are valid in each pass.
            im.registerimage[std::size_t(missing)] = -1;
            GridTable t(registerTableLayout());
            fillFor(t, 8, im);
            QCOMPARE(rowOf(t, 0).read, QStringLiteral("XX"));
        }
        // The parts go in from the highest to the lowest, with the number of bits of each as
        // second argument: 1, C and 3 with 4 bits give 1C3.
        QCOMPARE(composed({0x1, 0xC, 0x3}, 4), 0x1C3);
        // The same with 8 bits for each part, 12 and 34 giving 1234. The width is the caller's
        // choice and not taken from the values.
        QCOMPARE(composed({0x12, 0x34}, 8), 0x1234);
        for (const int missing : {0, 1, 2}) {
            // Made new in each pass, so only one part is missing at a time. The result must be -1
            // itself, the same mark as for a single entry.
            QList<int> parts = {0x1, 0xC, 0x3};
            parts[missing] = -1;
            QCOMPARE(composed({parts[0], parts[1], parts[2]}, 4), -1);
        }
    }

    // The fill routine's rules on a small description: an unnamed visit in
    // either row mode, the two-letter READ form, the withheld range, and a
    // last jump beyond the Next guard that leaves the cursor on the last row.
    void fillRules()
    {
        // A description made by hand, so that the rules are tested apart from the real tables, and
        // a change to a chip's table does not touch this test.
        SfrMember m;
        m.name = "test";
        m.firstRow = 8;
        m.firstAddress = 8;
        m.rowMode = SfrMember::EveryVisitedRow;
        // A jump replaces the address as soon as the walk reaches its first number. After 11 comes
        // 12, which becomes 20; after 22 comes 23, which becomes 4131 and lies above both the
        // guard and the last address.
        m.jumps = {{12, 20}, {23, 4131}};
        m.nextGuard = 1023;
        m.lastAddress = 22;
        // A number and the names from that address on: 8 is A8, 9 has an empty name, 10 is A10.
        // Address 11 has no entry at all and is unnamed as well.
        m.names = {{8, {"A8", "", "A10"}}, {20, {"A20", "A21", "A22"}}};
        m.readForm = SfrMember::Hex2;
        TargetImages im;
        im.registerimage[9] = 10;
        GridTable t(registerTableLayout());
        // The walk visits 8, 9, 10, 11, 20, 21 and 22, so it fills the seven rows from 8 to 14.
        runSfrMember(t, m, im);
        QCOMPARE(rowOf(t, 8).name, QStringLiteral("A8"));
        QCOMPARE(rowOf(t, 8).read, QStringLiteral("00"));
        QCOMPARE(rowOf(t, 9).name, QStringLiteral("0"));   // unnamed: address and value only
        QCOMPARE(rowOf(t, 9).address, QStringLiteral("9"));
        QCOMPARE(rowOf(t, 9).read, QStringLiteral("0A"));
        QCOMPARE(rowOf(t, 12).name, QStringLiteral("A20"));
        // Row 14 is the last one, with address 22, "16" in hex. Row 15 below it must still be
        // untouched.
        QCOMPARE(rowOf(t, 14).address, QStringLiteral("16"));
        QCOMPARE(rowOf(t, 15).address, QStringLiteral("0"));
        QCOMPARE(t.recNo(), 15);   // no Next after the last row

        // Named rows only: an unnamed address changes nothing, and a
        // withheld range keeps its visits on one row.
        GridTable u(registerTableLayout());
        // The same description is used again with some fields changed. What is not set here, such
        // as the start at row 8 and the READ form, stays from the first part.
        m.rowMode = SfrMember::NamedRowsOnly;
        m.jumps = {};
        m.lastAddress = 40;
        // While the address is from 12 to 19 the cursor does not move on, though the addresses are
        // still visited. They have no names, so in this mode they do not overwrite the row they
        // stand on.
        m.withheldFrom = 12;
        m.withheldTo = 19;
        m.names = {{8, {"A8", "", "A10", "A11"}}, {20, {"A20"}}, {40, {"A40"}}};
        m.nextGuard = 1023;
        runSfrMember(u, m, im);
        // Address 9 has an empty name: its row is passed but not written, so the address text is
        // still "0". In the other mode the same row showed "9".
        QCOMPARE(rowOf(u, 9).address, QStringLiteral("0"));
        QCOMPARE(rowOf(u, 11).name, QStringLiteral("A11"));
        QCOMPARE(rowOf(u, 12).name, QStringLiteral("A20"));   // 12..19 stayed on row 11
        // From 20 on each address moves the cursor by one, named or not: 20 is row 12, so 40 is
        // row 12 + 20 = 32.
        QCOMPARE(rowOf(u, 32).name, QStringLiteral("A40"));
    }

    // Every description keeps its READ indices inside the image and writes
    // no row after 255; every chip type of the dispatch that names a member
    // of these tables finds it.
    void descriptionsInBounds()
    {
        // Walks each description with numbers only, without filling a table. A new or changed
        // description is checked here even if no other test has a row for it.
        for (const SfrMember& m : sfrMembers()) {
            const SfrMember* found = findSfrMember(QString::fromLatin1(m.name));
            // Compares the pointer, not only the name: if two descriptions had the same name, the
            // search would find the first one and the second would fail here.
            QCOMPARE(found, &m);
            for (int type : m.chipTypes)
                QCOMPARE(QString::fromLatin1(sfrDispatch(type)->member), QString::fromLatin1(m.name));
            // The loop follows the rules of the fill that fillRules shows on rows. If those rules
            // change, this copy has to change with them, or it checks another walk than the one
            // that runs.
            int address = m.firstAddress;
            int row = m.firstRow;
            for (;;) {
                // The image has 1024 entries. With an offset of 10, for example, the highest
                // address that can be visited is 1013.
                QVERIFY(address + m.readOffset >= 0 && address + m.readOffset <= 1023);
                // A null pointer means that the address has no exception. The two kinds checked
                // below read a different entry, k further on, so that index has to stay inside the
                // image as well.
                if (const SfrOverride* o = m.overrideAt(address))
                    if (o->kind == SfrOverride::OtherEntry || o->kind == SfrOverride::ShiftedRow)
                        QVERIFY(address + m.readOffset + o->k <= 1023);
                // The refresh clears rows 0 to 255 only. A row written after them would stay in
                // the table when the next chip type is shown.
                QVERIFY(row <= 255);
                // The order of the steps matters: first the next address, then a jump from it, and
                // only then the guard. A jump to 4131 must already be done when the guard is
                // asked, or the row would move on.
                ++address;
                for (const SfrJump& j : m.jumps)
                    if (address == j.from)
                        address = j.to;
                // Counts the move to the next row. It may run once more after the last address,
                // but the loop ends before that row is checked, as nothing is written to it.
                if (address <= m.nextGuard && !(address >= m.withheldFrom && address <= m.withheldTo))
                    ++row;
                // Ends the walk also after a jump beyond the last address. Each pass raises the
                // address by at least one unless a jump leads back, so a description with a
                // backward jump could keep this loop running.
                if (address > m.lastAddress)
                    break;
            }
        }
    }
};

// Tests the table that leads from a chip type to head rows and member. It checks both directions:
// each type is found once, and each member named there has a description for exactly those types.
class DispatchTest : public QObject {
    Q_OBJECT
private slots:
    // Every chip type 0..93 appears once; the head rows and routine names
    // as the dispatch table gives them.
    void table()
    {
        // Collects the types of all entries. An entry may hold several types, so neither the
        // number of entries nor their order says whether one is missing.
        QSet<int> seen;
        for (const SfrDispatchEntry& e : sfrDispatchTable())
            for (int type : e.chipTypes) {
                QVERIFY2(!seen.contains(type), qPrintable(QString::number(type)));
                seen.insert(type);
            }
        // 94 different types, and the loop below finds 0 to 93 among them, so there can be no
        // further type outside that range.
        QCOMPARE(seen.size(), 94);
        for (int type = 0; type <= 93; ++type)
            QVERIFY(seen.contains(type));
        // Outside the range the search gives a null pointer. A type without a table is something
        // else: it has an entry, but one without a member.
        QVERIFY(!sfrDispatch(94));
        QVERIFY(!sfrDispatch(-1));

        // Types that the dispatch knows but that have neither head rows nor a member. For them the
        // refresh leaves a cleared grid.
        for (int type : {0, 3, 20, 36, 38, 39, 40, 42, 45, 49, 53, 54, 61}) {
            QCOMPARE(sfrDispatch(type)->head, SfrHead::None);
            QVERIFY(!sfrDispatch(type)->member);
        }
        // These tables begin at row 0 themselves. Head rows before them would write to the rows
        // the member fills.
        for (int type : {1, 2, 5, 7, 11, 12, 14, 19, 23, 24, 31, 32, 55, 67, 68, 72, 73, 74, 79})
            QCOMPARE(sfrDispatch(type)->head, SfrHead::None);
        QCOMPARE(sfrDispatch(56)->head, SfrHead::Chip56);
        QCOMPARE(QString::fromLatin1(sfrDispatch(56)->member), QStringLiteral("sfrtablechip56"));
        for (int type : {86, 87, 88}) {
            QCOMPARE(sfrDispatch(type)->head, SfrHead::Standard);
            QCOMPARE(QString::fromLatin1(sfrDispatch(type)->member), QStringLiteral("sfrtablechips86to88"));
        }
        // Every routine the dispatch names is described, and runs for
        // exactly the chip types its description names.
        for (const SfrDispatchEntry& e : sfrDispatchTable()) {
            if (!e.member)
                continue;
            const SfrMember* m = findSfrMember(QString::fromLatin1(e.member));
            QVERIFY2(m, e.member);
            // Compares the two lists in their order. Together with descriptionsInBounds, which
            // goes from the description to the dispatch, a type added on one side only is found.
            QCOMPARE(QList<int>(m->chipTypes.begin(), m->chipTypes.end()),
                QList<int>(e.chipTypes.begin(), e.chipTypes.end()));
        }
        // The one table with a description that no chip type runs. It has to stay findable by
        // name, as runRows fills it by hand.
        QVERIFY(findSfrMember(QStringLiteral("sfrtablechip86first")));
        QCOMPARE(QString::fromLatin1(sfrDispatch(48)->member), QStringLiteral("sfrtablechips28and48"));
        QCOMPARE(QString::fromLatin1(sfrDispatch(60)->member), QStringLiteral("sfrtablechips47and60"));
    }

    // The chip-56 head rows, and a chip type without a table (or outside
    // the types) leaving rows 0..255 at "0".
    void headsAndEmptyTypes()
    {
        const TargetImages im = patternImages();
        // The head rows are run alone on a new table, so what is seen in rows 0 to 7 can only come
        // from them.
        GridTable t(registerTableLayout());
        runSfrHead(t, SfrHead::Chip56, im);
        // The dash stands twice, for addresses 0 and 2. It is shown as a name, so that these rows
        // do not look like cleared ones.
        const QStringList names = {"-", "FSR", "-", "PMDATL", "PMDATH", "ACC", "PCL", "PMADRL"};
        for (int a = 0; a < 8; ++a) {
            QCOMPARE(rowOf(t, a).name, names.at(a));
            QCOMPARE(rowOf(t, a).address, QString::number(a));
            QCOMPARE(rowOf(t, a).read, inttohex(im.registerimage[std::size_t(a)]));
        }
        // Eight rows are written, and the cursor stands on record 9, which is row 8. That is the
        // row where the tables with head rows begin.
        QCOMPARE(t.recNo(), 9);

        // Two types with an entry but no table, and two outside the range, for which the dispatch
        // gives null. The refresh must take both without filling a row.
        for (int type : {0, 61, 94, -1}) {
            // Fills 43 rows first, so that an empty grid afterwards is the work of the refresh and
            // not just the state of a new table.
            fillFor(t, 15, im);
            fillFor(t, type, im);
            for (int row = 0; row < 256; ++row)
                for (const char* f : {"NAME", "ADDRESS", "READ", "WRITE"})
                    QCOMPARE(t.value(row, QLatin1String(f)), QStringLiteral("0"));
        }
    }
};

// Tests the refresh as the window sees it: the stop program counter it returns and shows, the
// texts and controls of the panel in each mode, and what it may change in the table. FakePanel
// takes the place of the window, so no widgets are needed.
class RefreshTest : public QObject {
    Q_OBJECT
private slots:
    void stopProgramCounter_data()
    {
        // low and high are the two bytes of the counter before they are joined. Where they are
        // stored depends on body8, and stopProgramCounter puts them there.
        QTest::addColumn<int>("chiptype");
        QTest::addColumn<bool>("body8");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::addColumn<QString>("text");
        QTest::newRow("8-bit body: image 5:4") << 1 << true << 0x34 << 0x12 << "1234";
        QTest::newRow("4-bit: debug 11:10") << 8 << false << 0xCD << 0x0A << "0ACD";
        // Together with the next two rows this brackets the special case of type 10: 0FFF stays as
        // it is, 1000 shows as 1800, and another chip type shows 1000 unchanged.
        QTest::newRow("type 10 below 0x1000") << 10 << false << 0xFF << 0x0F << "0FFF";
        QTest::newRow("type 10 from 0x1000") << 10 << false << 0x00 << 0x10 << "1800";
        QTest::newRow("other type at 0x1000") << 15 << false << 0x00 << 0x10 << "1000";
    }
    void stopProgramCounter()
    {
        QFETCH(int, chiptype);
        QFETCH(bool, body8);
        QFETCH(int, low);
        QFETCH(int, high);
        QFETCH(QString, text);
        RegisterRefreshInput in;
        in.modes.chiptype = chiptype;
        in.modes.bodytype1mode = body8;
        // The source the mode does not use holds other values.
        in.images.registerimage[4] = body8 ? low : 0x11;
        in.images.registerimage[5] = body8 ? high : 0x22;
        // The values for the unused source are chosen so that a mix-up can be read from the text:
        // "2211" would come from the register image, "4433" from the debug block.
        in.images.debugstateblock[10] = body8 ? 0x33 : low;
        in.images.debugstateblock[11] = body8 ? 0x44 : high;
        GridTable t(registerTableLayout());
        FakePanel panel;
        const int pc = refreshregisterwindow(t, panel, in);
        // The counter is both returned and written to the panel. Both are compared with one text,
        // so the two cannot drift apart.
        QCOMPARE(korvan::inttohex4(pc), text);
        QCOMPARE(panel.texts.value("programcounterinregistervalue"), text);
    }

    void panelPerMode_data()
    {
        QTest::addColumn<int>("mode");   // 0 8-bit body, 1 RISC, 2 4-bit
        // The number of stack levels in use, as stored in the image. It decides which of the
        // levels show a value and which show X letters.
        QTest::addColumn<int>("depth");
        // Kept as the text "true" or "false", the form the mode field has. The rows for the 8-bit
        // body and RISC depth 0 set "true" to show that no FSR stack appears outside the 4-bit
        // body.
        QTest::addColumn<QString>("fsr");
        // Split at the first "=" only, and the rest is compared with its blanks: the padding in
        // front of a value, as in "   7", is part of what is tested.
        QTest::addColumn<QStringList>("expected");   // "control=text"
        QTest::newRow("8-bit body") << 0 << 0 << "true"
                                    << QStringList{"accumulatorinregistervalue=A5", "stackinregistervalue=01FE",
                                           "xregistervalue=   7", "yregistervalue=80", "statusinregistervalue=3"};
        QTest::newRow("RISC depth 0") << 1 << 0 << "true"
                                      << QStringList{"accumulatorinregistervalue=A5", "stackinregistervalue=       00",
                                             "xregistervalue=XX", "stack1pcvalue=XX", "stack2pcvalue=XX",
                                             "stack3pcvalue=XX"};
        // Depth 2 fills two levels: the newest shows in the X field as 0312, the next in stack1 as
        // 0734. The third and fourth are in the image too, but must show "XX".
        QTest::newRow("RISC depth 2") << 1 << 2 << "false"
                                      << QStringList{"stackinregistervalue=       02", "xregistervalue=0312",
                                             "stack1pcvalue=0734", "stack2pcvalue=XX", "stack3pcvalue=XX"};
        // A depth above the four levels shown: the pointer shows 17 as hex "11", and the fourth
        // level, 0F78, is visible.
        QTest::newRow("RISC depth 17") << 1 << 17 << "false"
                                       << QStringList{"stackinregistervalue=       11", "stack3pcvalue=0F78"};
        // The 4-bit texts have other widths: three letters for a program counter and one for its
        // status, so an unused level shows "XXX" and "X".
        QTest::newRow("4-bit depth 0") << 2 << 0 << "false"
                                       << QStringList{"statusinregistervalue=  9", "stackinregistervalue=       0",
                                              "xregistervalue=XXX", "yregistervalue=X", "stack1pcvalue=XXX",
                                              "stack1statusvalue=X", "stack2pcvalue=XXX", "stack2statusvalue=X",
                                              "stack3pcvalue=XXX", "stack3statusvalue=X"};
        // The top level is split over two fields, ABC in X and its status 1 in Y. The second level
        // stands in stack1 with status 2, and from the third on there is nothing to show.
        QTest::newRow("4-bit depth 2") << 2 << 2 << "false"
                                       << QStringList{"stackinregistervalue=       2", "xregistervalue=ABC",
                                              "yregistervalue=  1", "stack1pcvalue=123", "stack1statusvalue=2",
                                              "stack2pcvalue=XXX", "stack2statusvalue=X", "stack3pcvalue=XXX"};
        QTest::newRow("4-bit depth 6") << 2 << 6 << "false"
                                       << QStringList{"stackinregistervalue=       6", "xregistervalue=ABC",
                                              "stack2pcvalue=045", "stack2statusvalue=3", "stack3pcvalue=006",
                                              "stack3statusvalue=4"};
    }
    void panelPerMode()
    {
        QFETCH(int, mode);
        QFETCH(int, depth);
        QFETCH(QString, fsr);
        QFETCH(QStringList, expected);
        RegisterRefreshInput in;
        in.modes.chiptype = 8;
        // Two flags make three modes: the first alone is the 8-bit body, the second alone RISC,
        // and neither of them the 4-bit body.
        in.modes.bodytype1mode = mode == 0;
        in.modes.risc8bitmode = mode == 1;
        in.modes.fsrseriestext = fsr;
        auto& r = in.images.registerimage;
        if (mode == 0) {
            // By position: accumulator, X, Y and status, then the program counter in 4 and 5 and
            // the stack pointer in 6 and 7, low byte first. FE and 01 therefore show as "01FE".
            r = {0xA5, 0x07, 0x80, 0x03, 0x00, 0x00, 0xFE, 0x01};
        } else if (mode == 1) {
            r[0] = 0xA5;
            // The depth stands in entry 991, directly before the levels, which begin at 992.
            r[991] = depth;
            const int entries[4] = {0x0312, 0x0734, 0x0B56, 0x0F78};
            for (int k = 0; k < 4; ++k) {
                // Two entries for each level, low byte first: level 1 with 0734 puts 34 into entry
                // 994 and 07 into 995.
                r[std::size_t(992 + 2 * k)] = entries[k] & 0xFF;
                r[std::size_t(993 + 2 * k)] = entries[k] >> 8;
            }
        } else {
            // The top two entries hold the status and the depth. The levels lie below them and
            // grow downward, the other way round than in the RISC image.
            r[1023] = 9;
            r[1022] = depth;
            // Level k: status 1 + k at 1018 - 4k, nibbles low/mid/high above it.
            const int pcs[4] = {0xABC, 0x123, 0x045, 0x006};
            for (int k = 0; k < 4; ++k) {
                // Four entries for each level. Level 0 takes 1018 to 1021 with status 1 and the
                // nibbles C, B, A; level 3 takes 1006 to 1009 with status 4 and the nibbles 6, 0,
                // 0.
                r[std::size_t(1018 - 4 * k)] = 1 + k;
                r[std::size_t(1019 - 4 * k)] = pcs[k] & 0xF;
                r[std::size_t(1020 - 4 * k)] = (pcs[k] >> 4) & 0xF;
                // Needs no mask, because the program counters above have at most three hex digits.
                // A fourth digit would put more than a nibble into the entry.
                r[std::size_t(1021 - 4 * k)] = pcs[k] >> 8;
            }
        }
        GridTable t(registerTableLayout());
        FakePanel panel;
        refreshregisterwindow(t, panel, in);
        // Only the controls named in the data are compared. What must not be written in a mode is
        // checked after the loop.
        for (const QString& e : expected) {
            const QString control = e.section(QLatin1Char('='), 0, 0);
            // The stand-by text for a missing control makes a failure say that the refresh never
            // wrote it, where an empty text could mean either.
            QCOMPARE(panel.texts.value(control, QStringLiteral("<not written>")), e.section(QLatin1Char('='), 1));
        }
        if (mode == 1) {
            // In RISC mode title and value of the accumulator are moved together to 60. In the
            // other modes the refresh must not move a control, which the empty map below shows.
            QCOMPARE(panel.tops.value("accumulatorinregistertitle"), 60);
            QCOMPARE(panel.tops.value("accumulatorinregistervalue"), 60);
            QVERIFY(!panel.texts.contains("yregistervalue"));
            QVERIFY(!panel.texts.contains("statusinregistervalue"));
        } else {
            QVERIFY(panel.tops.isEmpty());
        }
        // The 4-bit body leaves the accumulator field alone; in the two other modes the data
        // expects A5 there.
        if (mode == 2)
            QVERIFY(!panel.texts.contains("accumulatorinregistervalue"));
        // The FSR stack only in the 4-bit body.
        QVERIFY(panel.shown.isEmpty());
    }

    // A 4-bit chip of the FSR series shows the 16-level stack.
    void fsrStack()
    {
        RegisterRefreshInput in;
        in.modes.chiptype = 8;
        // The field is a text, not a flag. With neither of the two mode flags set this is the
        // 4-bit body, the one case in which the FSR stack appears.
        in.modes.fsrseriestext = QStringLiteral("true");
        // Gives entry 991 the value 31 and each later one the next number, up to 63 in entry 1023.
        // The text of a control then tells which entry it was read from.
        for (int k = 991; k < 1024; ++k)
            in.images.registerimage[std::size_t(k)] = k - 960;
        GridTable t(registerTableLayout());
        FakePanel panel;
        refreshregisterwindow(t, panel, in);
        // The stack shows 33 entries: the pointer, 16 low and 16 high bytes. 66 controls are two
        // for each of them.
        QCOMPARE(panel.shown.size(), 66);
        for (const PanelLabel& l : fsrStackLabels())
            QVERIFY(panel.shown.contains(l.name));
        QCOMPARE(panel.texts.value("stackpointerfsrdata"), QStringLiteral("1F"));
        // "20" is entry 992, so the low bytes run from 992 to 1007. "30" below is entry 1008,
        // where the high bytes begin, and not the entry after the first low byte.
        QCOMPARE(panel.texts.value("stack0lowfsrdata"), QStringLiteral("20"));
        QCOMPARE(panel.texts.value("stack15lowfsrdata"), QStringLiteral("2F"));
        QCOMPARE(panel.texts.value("stack0highfsrdata"), QStringLiteral("30"));
        QCOMPARE(panel.texts.value("stack15highfsrdata"), QStringLiteral("3F"));
        QCOMPARE(fsrStackLabels().at(0).caption, QStringLiteral("stack pointer:"));
        QStringList captions;
        for (const PanelLabel& l : fsrStackLabels())
            captions.append(l.caption);
        // The blanks count: a level with one digit has two blanks before PCL or PCH, one with two
        // digits has one, so the captions have the same length. The last check makes sure that the
        // form with a single blank is not used for level 3.
        QVERIFY(captions.contains("stack3  PCL:"));
        QVERIFY(captions.contains("stack9  PCH:"));
        QVERIFY(captions.contains("stack15 PCH:"));
        QVERIFY(!captions.contains("stack3 PCL:"));
    }

    // The refresh keeps the current record, rewrites rows 0..255 only, never
    // NUMBER, writes the rows with the grid hidden, and gives the same rows
    // again for the same image.
    void rowsAndRecord()
    {
        GridTable t(registerTableLayout());
        // Record 300 is row 299, behind the 256 rows the refresh may touch. The name posted here
        // has to outlive it.
        t.moveTo(300);
        t.setFieldValue(QStringLiteral("NAME"), QStringLiteral("KEEP"));
        t.post();
        // The current record before the refresh. It lies inside the rows that are rewritten, so
        // the walk must have moved the cursor away and brought it back.
        t.moveTo(101);
        FakePanel panel;
        bool writtenWhileShown = false;
        // The lambda runs at once when a row changes, inside the refresh, so it sees the
        // visibility at the moment of the write. Checking after the refresh would be too late, as
        // the grid is shown again by then.
        QObject::connect(&t, &GridTable::rowChanged, [&] {
            if (panel.gridVisible)
                writtenWhileShown = true;
        });
        RegisterRefreshInput in;
        in.modes.chiptype = 66;
        in.images = patternImages();
        refreshregisterwindow(t, panel, in);
        QVERIFY(!writtenWhileShown);
        // The grid must be back at the end. Without this check a refresh that hid it and never
        // showed it again would pass the one above.
        QVERIFY(panel.gridVisible);
        QCOMPARE(t.recNo(), 101);
        QCOMPARE(t.value(299, QStringLiteral("NAME")), QStringLiteral("KEEP"));
        // Covers the 512 rows of the whole table, the cleared, the filled and the untouched ones:
        // NUMBER is the row index in hex and no refresh may alter it.
        for (int row = 0; row < 512; ++row)
            QCOMPARE(t.value(row, QStringLiteral("NUMBER")), inttohex(row));

        // Keeps the columns 1 to 4 by index. Column 0 is NUMBER, which has just been compared with
        // its expected text.
        QVector<QStringList> before;
        for (int row = 0; row < 512; ++row)
            before.append({t.value(row, 1), t.value(row, 2), t.value(row, 3), t.value(row, 4)});
        refreshregisterwindow(t, panel, in);
        for (int row = 0; row < 512; ++row)
            QCOMPARE(QStringList({t.value(row, 1), t.value(row, 2), t.value(row, 3), t.value(row, 4)}), before.at(row));

        // A chip with fewer rows after one with more leaves "0" behind it.
        in.modes.chiptype = 8;
        // Type 66 filled rows up to 47, type 8 ends at row 26. Row 27 is the first that must be
        // cleared and row 47 the last one the longer table had used.
        refreshregisterwindow(t, panel, in);
        QCOMPARE(rowOf(t, 27).name, QStringLiteral("0"));
        QCOMPARE(rowOf(t, 47).name, QStringLiteral("0"));
    }
};

// Tests the file behind a grid table: creating it, writing to it with and without a fill, and
// opening files that are already there. Each slot works in a temporary folder of its own, which is
// removed with its files when the slot ends.
class GridTableTest : public QObject {
    Q_OBJECT
private slots:
    // A missing file is created with the table's layout and start rows.
    void createdWhenMissing_data()
    {
        // Selects the layout in the test, as the data row holds only plain values: 0 is the
        // register table, 1 the memory table and 2 the trace table.
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("lastRow");
        // The last of 512 rows has index 511, "1FF" in NUMBER, and four more columns that start at
        // "0".
        QTest::newRow("registera.db") << 0 << "registera.db" << 512 << QStringList{"1FF", "0", "0", "0", "0"};
        // The first column counts 16 for each row: the last of 2048 rows begins at 2047 * 16 =
        // 32752, "7FF0". The 16 zeros added below are the other columns.
        QStringList mem = {"7FF0"};
        for (int i = 0; i < 16; ++i)
            mem << "0";
        QTest::newRow("memorya.db") << 1 << "memorya.db" << 2048 << mem;
        // Here the first two columns both start with the row index, 3FF for the last of 1024 rows,
        // and 15 columns of "0" follow.
        QStringList trace = {"3FF", "3FF"};
        for (int i = 0; i < 15; ++i)
            trace << "0";
        QTest::newRow("tracenew.db") << 2 << "tracenew.db" << 1024 << trace;
    }
    void createdWhenMissing()
    {
        QFETCH(int, which);
        QFETCH(QString, file);
        QFETCH(int, rows);
        QFETCH(QStringList, lastRow);
        const GridLayout& layout = which == 0 ? registerTableLayout() : which == 1 ? memoryTableLayout() : traceTableLayout();
        QTemporaryDir dir;
        const QString path = dir.filePath(file);
        {
            // The inner block closes the table before the file is looked at, so what is read
            // afterwards is what was really stored.
            GridTable t(layout);
            QString error;
            QVERIFY2(t.open(path, &error), qPrintable(error));
            QVERIFY(QFile::exists(path));
        }
        // Read back with plain SQL: one row per record number, every field.
        {
            // A connection of its own name, apart from the default one and from whatever GridTable
            // uses, so the file is read without the class under test.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery q(db);
            // The number of rows together with the smallest and largest record number: 512 rows
            // from 1 to 512 leave no room for a gap, given that no number occurs twice.
            QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*), MIN(RECNO), MAX(RECNO) FROM %1").arg(layout.tableName)));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), rows);
            QCOMPARE(q.value(1).toInt(), 1);
            QCOMPARE(q.value(2).toInt(), rows);
            // The fields are named in the order of the layout, so the values line up with lastRow.
            // The last row is read because its number also proves the count in the first column.
            QVERIFY(q.exec(QStringLiteral("SELECT %1 FROM %2 WHERE RECNO = %3")
                               .arg(layout.fieldNames().join(", "), layout.tableName)
                               .arg(rows)));
            QVERIFY(q.next());
            QStringList got;
            for (int i = 0; i < layout.fields.size(); ++i)
                got.append(q.value(i).toString());
            QCOMPARE(got, lastRow);
            // Drops the finished query before the database is closed. Query and database object
            // must both be gone when removeDatabase is called after the block, or Qt warns that
            // the connection is still in use.
            q = QSqlQuery();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("check"));
    }

    // Rows written in one run are there in the next; a fill reaches the
    // file only when it ends, all at once.
    void keptBetweenRunsAndWrittenPerFill()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("registera.db"));
        const TargetImages im = patternImages();
        {
            GridTable t(registerTableLayout());
            QVERIFY(t.open(path));
            {
                // Opens the fill for as long as the object lives. The end of its block writes the
                // rows to the file, and that is why the second reader below stands outside the
                // block.
                FillTransaction fill(t);
                fillFor(t, 15, im);
                // Another reader still sees the old rows.
                GridTable reader(registerTableLayout());
                // Opening the file from a second table while the fill is still running must work,
                // and it has to find the rows from before the fill.
                QVERIFY(reader.open(path));
                QCOMPARE(reader.value(8, QStringLiteral("NAME")), QStringLiteral("0"));
            }
            GridTable reader(registerTableLayout());
            QVERIFY(reader.open(path));
            // A new reader after the end of the fill finds PS in row 8. The first one was opened
            // too early to be used for this.
            QCOMPARE(reader.value(8, QStringLiteral("NAME")), QStringLiteral("PS"));
            t.moveTo(400);
            // 26 characters, longer than the field. The file must hold the first 16, "A NAME
            // LONGER TH", as the check at the end expects.
            t.setFieldValue(QStringLiteral("NAME"), QStringLiteral("A NAME LONGER THAN SIXTEEN"));
            t.post();   // outside a fill: written at once
        }
        // Opened after the first table has been destroyed, as in a later run of the program. The
        // rows can then come only from the file.
        GridTable again(registerTableLayout());
        QVERIFY(again.open(path));
        QCOMPARE(rowOf(again, 32).name, QStringLiteral("PWMC"));
        QCOMPARE(rowOf(again, 32).address, QStringLiteral("120"));
        // Row 32 is address 288 for chip type 15: 288 * 7 + 3 leaves 227, so the text kept in the
        // file is "E3".
        QCOMPARE(rowOf(again, 32).read, inttohex(im.registerimage[288]));
        QCOMPARE(again.value(399, QStringLiteral("NAME")), QStringLiteral("A NAME LONGER TH"));
        // The last row, which neither the fill nor the single post has touched, still has its
        // number.
        QCOMPARE(again.value(511, QStringLiteral("NUMBER")), QStringLiteral("1FF"));
    }

    // An existing file is never replaced: one that is damaged or of another
    // kind is reported and left as it was; one that lacks rows gets them.
    void existingFiles()
    {
        QTemporaryDir dir;
        const QString garbage = dir.filePath(QStringLiteral("registera.db"));
        {
            // The block closes the file, so its bytes are on disk before the table tries to open
            // it.
            QFile f(garbage);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a table file\r\n");
        }
        GridTable t(registerTableLayout());
        QString error;
        // open returns false instead of making a new file in this place. The message has to name
        // the path, so that the user can find the file.
        QVERIFY(!t.open(garbage, &error));
        QVERIFY(error.contains(garbage));
        QVERIFY(!t.isOpen());
        QFile f(garbage);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Compared byte by byte, with the line end, since a table that had been set up in the file
        // would show here even if open reported a failure.
        QCOMPARE(f.readAll(), QByteArray("not a table file\r\n"));
        // The rows still work in memory.
        fillFor(t, 8, patternImages());
        QCOMPARE(rowOf(t, 8).name, QStringLiteral("PS"));

        // A file holding another table.
        const QString other = dir.filePath(QStringLiteral("other.db"));
        {
            // A proper database file, but with the memory table in it. It differs from the case
            // above in that the file can be opened and only the expected table is missing.
            GridTable m(memoryTableLayout());
            QVERIFY(m.open(other));
        }
        GridTable wrong(registerTableLayout());
        QVERIFY(!wrong.open(other, &error));
        // The message names the table that was looked for, which tells this case from a damaged
        // file.
        QVERIFY(error.contains(QStringLiteral("registera")));

        // A table with rows missing.
        const QString shortFile = dir.filePath(QStringLiteral("short.db"));
        {
            // Makes a complete file first and marks record 3, so that the later opening can be
            // checked both for adding rows and for leaving old ones alone.
            GridTable s(registerTableLayout());
            QVERIFY(s.open(shortFile));
            s.moveTo(3);
            s.setFieldValue(QStringLiteral("NAME"), QStringLiteral("KEPT"));
            s.post();
        }
        {
            // Cuts the file through a connection of its own, after the table has let go of it, and
            // the records from 101 on are gone.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("cut"));
            db.setDatabaseName(shortFile);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("DELETE FROM registera WHERE RECNO > 100")));
            // The query has to be released before close, and the database object has to leave its
            // block before removeDatabase, as for the other plain connection in this class.
            q = QSqlQuery();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("cut"));
        GridTable s(registerTableLayout());
        QVERIFY(s.open(shortFile, &error));
        // Record 3 was among those that stayed. Had the rows been written anew from the start, the
        // name would be "0" again.
        QCOMPARE(s.value(2, QStringLiteral("NAME")), QStringLiteral("KEPT"));
        // Row 300 is record 301, one of those that were deleted. It is back with its number, 300
        // in hex, "12C".
        QCOMPARE(s.value(300, QStringLiteral("NUMBER")), QStringLiteral("12C"));
        // Writes to a row that was added by the opening. The empty error afterwards shows that the
        // post reached a record that exists in the file.
        s.moveTo(301);
        s.setFieldValue(QStringLiteral("READ"), QStringLiteral("5"));
        s.post();
        QVERIFY(s.lastError().isEmpty());
    }
};

// A test class runs only if it is named here. The moc file included below holds the code that
// Q_OBJECT needs for classes declared in a .cpp file, so it has to come after them.
KORVAN_TEST_MAIN(MembersTest, DispatchTest, RefreshTest, GridTableTest)

#include "test_sfrtables.moc"
