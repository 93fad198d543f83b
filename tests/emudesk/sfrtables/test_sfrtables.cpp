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
    for (int k = 0; k < 1024; ++k)
        im.registerimage[std::size_t(k)] = (k * 7 + 3) & 0xFF;
    for (int k = 0; k < 1024; ++k)
        im.memoryimage[std::size_t(k)] = 0xFF - (k & 0xFF);
    return im;
}

// Records what the refresh does to the window; the grid's visibility is
// checked whenever a row changes.
struct FakePanel : RegisterPanelView {
    QHash<QString, QString> texts;
    QHash<QString, int> tops;
    QSet<QString> shown;
    bool gridVisible = true;
    void setGridVisible(bool v) override { gridVisible = v; }
    void setPanelText(const QString& c, const QString& t) override { texts[c] = t; }
    void setPanelTop(const QString& c, int top) override { tops[c] = top; }
    void setPanelShown(const QString& c, bool s) override
    {
        if (s)
            shown.insert(c);
        else
            shown.remove(c);
    }
};

struct Row {
    QString name, address, read;
};

Row rowOf(const GridTable& t, int row)
{
    return {t.value(row, QStringLiteral("NAME")), t.value(row, QStringLiteral("ADDRESS")),
        t.value(row, QStringLiteral("READ"))};
}

// A table as the refresh leaves it for a chip type.
void fillFor(GridTable& t, int chiptype, const TargetImages& im)
{
    FakePanel panel;
    RegisterRefreshInput in;
    in.modes.chiptype = chiptype;
    in.images = im;
    refreshregisterwindow(t, panel, in);
}

// "8-13,15-31,88-104" to the list of addresses.
QList<int> addressList(const QString& blocks)
{
    QList<int> out;
    for (const QString& part : blocks.split(QLatin1Char(','))) {
        const QStringList ends = part.split(QLatin1Char('-'));
        const int from = ends.at(0).toInt();
        const int to = ends.size() > 1 ? ends.at(1).toInt() : from;
        for (int a = from; a <= to; ++a)
            out.append(a);
    }
    return out;
}

// The expected READ: "reg:N", "mem:N", or a literal.
QString expectedRead(const QString& desc, const TargetImages& im)
{
    if (desc.startsWith(QLatin1String("reg:")))
        return inttohex(im.registerimage[std::size_t(desc.mid(4).toInt())]);
    if (desc.startsWith(QLatin1String("mem:")))
        return inttohex(im.memoryimage[std::size_t(desc.mid(4).toInt())]);
    return desc;
}

} // namespace

class MembersTest : public QObject {
    Q_OBJECT
private slots:
    // Each member as the register-table summary states it: the chip types
    // that run it, the rows it fills, the addresses those rows show, the
    // first names, and nothing after its last row.
    void memberRows_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<bool>("head");
        QTest::addColumn<int>("firstRow");
        QTest::addColumn<int>("lastRow");
        QTest::addColumn<QString>("blocks");
        QTest::addColumn<QStringList>("firstNames");
        QTest::addColumn<int>("readOffset");
        QTest::addColumn<QStringList>("specialNames");   // READ not the plain register at address + offset

        const QStringList six = {"PS", "WDT", "IRC", "FCR", "PA", "PB"};
        auto add = [](const char* member, QList<int> types, bool head, int first, int last, const char* blocks,
                       QStringList names, int offset, QStringList special = {}) {
            QTest::newRow(member) << QString::fromLatin1(member) << types << head << first << last
                                  << QString::fromLatin1(blocks) << names << offset << special;
        };
        add("sfrtablechip14", {14}, false, 0, 14, "0-14", {"PS", "TBF", "TMRC", "TMRA", "TMRB", "INTC"}, 10);
        add("sfrtablechip1", {1}, false, 0, 5, "0-5", six, 10, {"PS", "WDT"});
        add("sfrtablechips2and11and12", {2, 11, 12}, false, 0, 8, "0-8", six, 10, {"PS", "WDT", "INTF", "TMRH", "TMRL"});
        add("sfrtablechips19and31and32and55", {19, 31, 32, 55}, false, 0, 8, "0-8", six, 10,
            {"PS", "WDT", "INTF", "TMRH", "TMRL"});
        add("sfrtablechip23", {23}, false, 0, 11, "0-11", six, 10, {"WDT"});
        add("sfrtablechip24", {24}, false, 0, 11, "0-11", six, 10, {"WDT"});
        add("sfrtablechip5", {5}, false, 0, 13, "0-12,31", {"SCR", "WDT", "TBF", "TMRA", "TMRAC", "TMRB"}, 10);
        add("sfrtablechip9", {9}, true, 8, 36, "8-31,288-292", {"PS", "INTF", "INTC", "SV/ADoff", "PA", "PAC"}, 0);
        add("sfrtablechip67", {67}, false, 0, 42,
            "1-6,10-12,14-16,129-134,138-140,142,149-150,257-260,262,266-271,385-388,390,394-396",
            {"TMR0", "PCL", "STATUS", "FSR", "PORTA", "PORTB"}, 0);
        add("sfrtablechip6", {6, 27}, true, 8, 31, "8-31", {"PS", "INTF", "INTC", "PAC", "PA", "PBC"}, 0);
        add("sfrtablechip8", {8}, true, 8, 26, "8-26", {"PS", "INTF", "INTC", "PA", "PAC", "PB"}, 0);
        add("sfrtablechips58and69", {58, 69}, true, 8, 28, "8-28", {"PS", "INTF", "INTC", "PA", "PAC", "PB"}, 0);
        add("sfrtablechip13", {13}, true, 8, 20, "8-20", {"PS", "INTF", "INTC", "PAC", "PA", "PBC"}, 0, {"PS", "INTC"});
        add("sfrtablechip10", {10}, true, 8, 23, "8-23", {"PS", "INTF", "INTC", "PAC", "PA", "PB"}, 0, {"KMSO"});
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

        const SfrMember* m = findSfrMember(member);
        QVERIFY(m);
        QCOMPARE(QList<int>(m->chipTypes.begin(), m->chipTypes.end()), types);
        const QList<int> addresses = addressList(blocks);
        QCOMPARE(addresses.size(), lastRow - firstRow + 1);
        const TargetImages im = patternImages();
        for (int type : types) {
            const SfrDispatchEntry* e = sfrDispatch(type);
            QVERIFY(e && e->member);
            QCOMPARE(QString::fromLatin1(e->member), member);
            QCOMPARE(e->head == SfrHead::Standard, head);

            GridTable t(registerTableLayout());
            fillFor(t, type, im);
            for (int i = 0; i < addresses.size(); ++i) {
                const int row = firstRow + i;
                const Row r = rowOf(t, row);
                QVERIFY2(r.address == inttohex(addresses.at(i)), qPrintable(QStringLiteral("row %1").arg(row)));
                if (i < firstNames.size())
                    QCOMPARE(r.name, firstNames.at(i));
                QVERIFY2(r.name != QLatin1String("0"), qPrintable(QStringLiteral("row %1 has no name").arg(row)));
                if (!specialNames.contains(r.name))
                    QCOMPARE(r.read, inttohex(im.registerimage[std::size_t(addresses.at(i) + readOffset)]));
                QCOMPARE(t.value(row, QStringLiteral("WRITE")), QStringLiteral("0"));
            }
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

    // Single rows the chip types must show.
    void edgeRows_data()
    {
        QTest::addColumn<int>("chiptype");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("read");
        auto add = [](const char* tag, int type, int row, const char* name, const char* address, const char* read) {
            QTest::newRow(tag) << type << row << QString::fromLatin1(name) << QString::fromLatin1(address)
                               << QString::fromLatin1(read);
        };
        for (int type : {2, 11, 12}) {
            const QByteArray t = QByteArray::number(type);
            add(t + " PS", type, 0, "PS", "0", "XX");
            add(t + " IRC", type, 2, "IRC", "2", "reg:12");
            add(t + " TMRL", type, 8, "TMRL", "8", "XX");
            add(t + " after", type, 9, "0", "0", "0");
        }
        for (int type : {19, 31, 32, 55}) {
            const QByteArray t = QByteArray::number(type);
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
        add("5 NMIF", 5, 13, "NMIF", "1F", "reg:41");
        add("5 after", 5, 14, "0", "0", "0");
        add("23 PC", 23, 9, "PC", "9", "reg:19");
        add("23 PCC", 23, 10, "PCC", "A", "reg:20");
        add("24 PC", 24, 9, "PC[5:0]", "9", "reg:19");
        add("24 PCC", 24, 10, "PCC[5:0]", "A", "reg:20");
        add("24 DACD", 24, 11, "DACD", "B", "reg:21");
        add("9 PGC", 9, 31, "PGC", "1F", "reg:31");
        add("9 PH/PHC", 9, 32, "PH/PHC", "120", "reg:288");
        add("9 TMC3", 9, 36, "TMC3", "124", "reg:292");
        add("9 after", 9, 37, "0", "0", "0");
        add("67 TMR0", 67, 0, "TMR0", "1", "reg:1");
        add("67 PCLATH", 67, 6, "PCLATH", "A", "reg:10");
        add("67 OPTION_REG", 67, 12, "OPTION_REG", "81", "reg:129");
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
        GridTable t(registerTableLayout());
        fillFor(t, chiptype, im);
        const Row r = rowOf(t, row);
        QCOMPARE(r.name, name);
        QCOMPARE(r.address, address);
        QCOMPARE(r.read, expectedRead(read, im));
    }

    // The head rows' first row reads the data pointer's three nibbles; the
    // values show as one- or two-letter hex ("A" for 10, "0" for 0).
    void headAndByteTexts()
    {
        TargetImages im;
        im.registerimage[5] = 0x3;   // DPL
        im.registerimage[6] = 0xC;   // DPM
        im.registerimage[7] = 0x1;   // DPH
        im.registerimage[9] = 10;
        im.registerimage[11] = 255;
        GridTable t(registerTableLayout());
        fillFor(t, 8, im);
        QCOMPARE(rowOf(t, 0).name, QStringLiteral("DP1"));
        QCOMPARE(rowOf(t, 0).read, QStringLiteral("1C3"));
        QCOMPARE(rowOf(t, 8).read, QStringLiteral("0"));
        QCOMPARE(rowOf(t, 9).read, QStringLiteral("A"));
        QCOMPARE(rowOf(t, 11).read, QStringLiteral("FF"));
        // The data memory shows in the same one-or-two-letter form.
        im.memoryimage[88] = 5;
        im.memoryimage[89] = 171;
        im.registerimage[88] = 0x77;
        fillFor(t, 66, im);
        QCOMPARE(rowOf(t, 31).read, QStringLiteral("5"));
        QCOMPARE(rowOf(t, 32).read, QStringLiteral("AB"));
    }

    // The fill routine's rules on a small description: an unnamed visit in
    // either row mode, the two-letter READ form, the withheld range, and a
    // last jump beyond the Next guard that leaves the cursor on the last row.
    void fillRules()
    {
        SfrMember m;
        m.name = "test";
        m.firstRow = 8;
        m.firstAddress = 8;
        m.rowMode = SfrMember::EveryVisitedRow;
        m.jumps = {{12, 20}, {23, 4131}};
        m.nextGuard = 1023;
        m.lastAddress = 22;
        m.names = {{8, {"A8", "", "A10"}}, {20, {"A20", "A21", "A22"}}};
        m.readForm = SfrMember::Hex2;
        TargetImages im;
        im.registerimage[9] = 10;
        GridTable t(registerTableLayout());
        runSfrMember(t, m, im);
        QCOMPARE(rowOf(t, 8).name, QStringLiteral("A8"));
        QCOMPARE(rowOf(t, 8).read, QStringLiteral("00"));
        QCOMPARE(rowOf(t, 9).name, QStringLiteral("0"));   // unnamed: address and value only
        QCOMPARE(rowOf(t, 9).address, QStringLiteral("9"));
        QCOMPARE(rowOf(t, 9).read, QStringLiteral("0A"));
        QCOMPARE(rowOf(t, 12).name, QStringLiteral("A20"));
        QCOMPARE(rowOf(t, 14).address, QStringLiteral("16"));
        QCOMPARE(rowOf(t, 15).address, QStringLiteral("0"));
        QCOMPARE(t.recNo(), 15);   // no Next after the last row

        // Named rows only: an unnamed address changes nothing, and a
        // withheld range keeps its visits on one row.
        GridTable u(registerTableLayout());
        m.rowMode = SfrMember::NamedRowsOnly;
        m.jumps = {};
        m.lastAddress = 40;
        m.withheldFrom = 12;
        m.withheldTo = 19;
        m.names = {{8, {"A8", "", "A10", "A11"}}, {20, {"A20"}}, {40, {"A40"}}};
        m.nextGuard = 1023;
        runSfrMember(u, m, im);
        QCOMPARE(rowOf(u, 9).address, QStringLiteral("0"));
        QCOMPARE(rowOf(u, 11).name, QStringLiteral("A11"));
        QCOMPARE(rowOf(u, 12).name, QStringLiteral("A20"));   // 12..19 stayed on row 11
        QCOMPARE(rowOf(u, 32).name, QStringLiteral("A40"));
    }

    // Every description keeps its READ indices inside the image and writes
    // no row after 255; every chip type of the dispatch that names a member
    // of these tables finds it.
    void descriptionsInBounds()
    {
        for (const SfrMember& m : sfrMembers()) {
            const SfrMember* found = findSfrMember(QString::fromLatin1(m.name));
            QCOMPARE(found, &m);
            for (int type : m.chipTypes)
                QCOMPARE(QString::fromLatin1(sfrDispatch(type)->member), QString::fromLatin1(m.name));
            int address = m.firstAddress;
            int row = m.firstRow;
            for (;;) {
                QVERIFY(address + m.readOffset >= 0 && address + m.readOffset <= 1023);
                if (const SfrOverride* o = m.overrideAt(address))
                    if (o->kind == SfrOverride::OtherEntry || o->kind == SfrOverride::ShiftedRow)
                        QVERIFY(address + m.readOffset + o->k <= 1023);
                QVERIFY(row <= 255);
                ++address;
                for (const SfrJump& j : m.jumps)
                    if (address == j.from)
                        address = j.to;
                if (address <= m.nextGuard && !(address >= m.withheldFrom && address <= m.withheldTo))
                    ++row;
                if (address > m.lastAddress)
                    break;
            }
        }
    }
};

class DispatchTest : public QObject {
    Q_OBJECT
private slots:
    // Every chip type 0..93 appears once; the head rows and routine names
    // as the dispatch table gives them.
    void table()
    {
        QSet<int> seen;
        for (const SfrDispatchEntry& e : sfrDispatchTable())
            for (int type : e.chipTypes) {
                QVERIFY2(!seen.contains(type), qPrintable(QString::number(type)));
                seen.insert(type);
            }
        QCOMPARE(seen.size(), 94);
        for (int type = 0; type <= 93; ++type)
            QVERIFY(seen.contains(type));
        QVERIFY(!sfrDispatch(94));
        QVERIFY(!sfrDispatch(-1));

        for (int type : {0, 3, 20, 36, 38, 39, 40, 42, 45, 49, 53, 54, 61}) {
            QCOMPARE(sfrDispatch(type)->head, SfrHead::None);
            QVERIFY(!sfrDispatch(type)->member);
        }
        for (int type : {1, 2, 5, 7, 11, 12, 14, 19, 23, 24, 31, 32, 55, 67, 68, 72, 73, 74, 79})
            QCOMPARE(sfrDispatch(type)->head, SfrHead::None);
        QCOMPARE(sfrDispatch(56)->head, SfrHead::Chip56);
        QCOMPARE(QString::fromLatin1(sfrDispatch(56)->member), QStringLiteral("sfrtablechip56"));
        for (int type : {86, 87, 88}) {
            QCOMPARE(sfrDispatch(type)->head, SfrHead::Standard);
            QCOMPARE(QString::fromLatin1(sfrDispatch(type)->member), QStringLiteral("sfrtablechips86to88"));
        }
        QCOMPARE(QString::fromLatin1(sfrDispatch(48)->member), QStringLiteral("sfrtablechips28and48"));
        QCOMPARE(QString::fromLatin1(sfrDispatch(60)->member), QStringLiteral("sfrtablechips47and60"));
    }

    // The chip-56 head rows, and a chip type without a table (or outside
    // the types) leaving rows 0..255 at "0".
    void headsAndEmptyTypes()
    {
        const TargetImages im = patternImages();
        GridTable t(registerTableLayout());
        runSfrHead(t, SfrHead::Chip56, im);
        const QStringList names = {"-", "FSR", "-", "PMDATL", "PMDATH", "ACC", "PCL", "PMADRL"};
        for (int a = 0; a < 8; ++a) {
            QCOMPARE(rowOf(t, a).name, names.at(a));
            QCOMPARE(rowOf(t, a).address, QString::number(a));
            QCOMPARE(rowOf(t, a).read, inttohex(im.registerimage[std::size_t(a)]));
        }
        QCOMPARE(t.recNo(), 9);

        for (int type : {0, 61, 94, -1}) {
            fillFor(t, 15, im);
            fillFor(t, type, im);
            for (int row = 0; row < 256; ++row)
                for (const char* f : {"NAME", "ADDRESS", "READ", "WRITE"})
                    QCOMPARE(t.value(row, QLatin1String(f)), QStringLiteral("0"));
        }
    }
};

class RefreshTest : public QObject {
    Q_OBJECT
private slots:
    void stopProgramCounter_data()
    {
        QTest::addColumn<int>("chiptype");
        QTest::addColumn<bool>("body8");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::addColumn<QString>("text");
        QTest::newRow("8-bit body: image 5:4") << 1 << true << 0x34 << 0x12 << "1234";
        QTest::newRow("4-bit: debug 11:10") << 8 << false << 0xCD << 0x0A << "0ACD";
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
        in.images.debugstateblock[10] = body8 ? 0x33 : low;
        in.images.debugstateblock[11] = body8 ? 0x44 : high;
        GridTable t(registerTableLayout());
        FakePanel panel;
        const int pc = refreshregisterwindow(t, panel, in);
        QCOMPARE(korvan::inttohex4(pc), text);
        QCOMPARE(panel.texts.value("programcounterinregistervalue"), text);
    }

    void panelPerMode_data()
    {
        QTest::addColumn<int>("mode");   // 0 8-bit body, 1 RISC, 2 4-bit
        QTest::addColumn<int>("depth");
        QTest::addColumn<QString>("fsr");
        QTest::addColumn<QStringList>("expected");   // "control=text"
        QTest::newRow("8-bit body") << 0 << 0 << "true"
                                    << QStringList{"accumulatorinregistervalue=A5", "stackinregistervalue=01FE",
                                           "xregistervalue=   7", "yregistervalue=80", "statusinregistervalue=3"};
        QTest::newRow("RISC depth 0") << 1 << 0 << "true"
                                      << QStringList{"accumulatorinregistervalue=A5", "stackinregistervalue=       00",
                                             "xregistervalue=XX", "stack1pcvalue=XX", "stack2pcvalue=XX",
                                             "stack3pcvalue=XX"};
        QTest::newRow("RISC depth 2") << 1 << 2 << "false"
                                      << QStringList{"stackinregistervalue=       02", "xregistervalue=0312",
                                             "stack1pcvalue=0734", "stack2pcvalue=XX", "stack3pcvalue=XX"};
        QTest::newRow("RISC depth 17") << 1 << 17 << "false"
                                       << QStringList{"stackinregistervalue=       11", "stack3pcvalue=0F78"};
        QTest::newRow("4-bit depth 0") << 2 << 0 << "false"
                                       << QStringList{"statusinregistervalue=  9", "stackinregistervalue=       0",
                                              "xregistervalue=XXX", "yregistervalue=X", "stack1pcvalue=XXX",
                                              "stack1statusvalue=X", "stack2pcvalue=XXX", "stack2statusvalue=X",
                                              "stack3pcvalue=XXX", "stack3statusvalue=X"};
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
        in.modes.bodytype1mode = mode == 0;
        in.modes.risc8bitmode = mode == 1;
        in.modes.fsrseriestext = fsr;
        auto& r = in.images.registerimage;
        if (mode == 0) {
            r = {0xA5, 0x07, 0x80, 0x03, 0x00, 0x00, 0xFE, 0x01};
        } else if (mode == 1) {
            r[0] = 0xA5;
            r[991] = depth;
            const int entries[4] = {0x0312, 0x0734, 0x0B56, 0x0F78};
            for (int k = 0; k < 4; ++k) {
                r[std::size_t(992 + 2 * k)] = entries[k] & 0xFF;
                r[std::size_t(993 + 2 * k)] = entries[k] >> 8;
            }
        } else {
            r[1023] = 9;
            r[1022] = depth;
            // Level k: status 1 + k at 1018 - 4k, nibbles low/mid/high above it.
            const int pcs[4] = {0xABC, 0x123, 0x045, 0x006};
            for (int k = 0; k < 4; ++k) {
                r[std::size_t(1018 - 4 * k)] = 1 + k;
                r[std::size_t(1019 - 4 * k)] = pcs[k] & 0xF;
                r[std::size_t(1020 - 4 * k)] = (pcs[k] >> 4) & 0xF;
                r[std::size_t(1021 - 4 * k)] = pcs[k] >> 8;
            }
        }
        GridTable t(registerTableLayout());
        FakePanel panel;
        refreshregisterwindow(t, panel, in);
        for (const QString& e : expected) {
            const QString control = e.section(QLatin1Char('='), 0, 0);
            QCOMPARE(panel.texts.value(control, QStringLiteral("<not written>")), e.section(QLatin1Char('='), 1));
        }
        if (mode == 1) {
            QCOMPARE(panel.tops.value("accumulatorinregistertitle"), 60);
            QCOMPARE(panel.tops.value("accumulatorinregistervalue"), 60);
            QVERIFY(!panel.texts.contains("yregistervalue"));
            QVERIFY(!panel.texts.contains("statusinregistervalue"));
        } else {
            QVERIFY(panel.tops.isEmpty());
        }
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
        in.modes.fsrseriestext = QStringLiteral("true");
        for (int k = 991; k < 1024; ++k)
            in.images.registerimage[std::size_t(k)] = k - 960;
        GridTable t(registerTableLayout());
        FakePanel panel;
        refreshregisterwindow(t, panel, in);
        QCOMPARE(panel.shown.size(), 66);
        for (const PanelLabel& l : fsrStackLabels())
            QVERIFY(panel.shown.contains(l.name));
        QCOMPARE(panel.texts.value("stackpointerfsrdata"), QStringLiteral("1F"));
        QCOMPARE(panel.texts.value("stack0lowfsrdata"), QStringLiteral("20"));
        QCOMPARE(panel.texts.value("stack15lowfsrdata"), QStringLiteral("2F"));
        QCOMPARE(panel.texts.value("stack0highfsrdata"), QStringLiteral("30"));
        QCOMPARE(panel.texts.value("stack15highfsrdata"), QStringLiteral("3F"));
        QCOMPARE(fsrStackLabels().at(0).caption, QStringLiteral("stack pointer:"));
        QStringList captions;
        for (const PanelLabel& l : fsrStackLabels())
            captions.append(l.caption);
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
        t.moveTo(300);
        t.setFieldValue(QStringLiteral("NAME"), QStringLiteral("KEEP"));
        t.post();
        t.moveTo(101);
        FakePanel panel;
        bool writtenWhileShown = false;
        QObject::connect(&t, &GridTable::rowChanged, [&] {
            if (panel.gridVisible)
                writtenWhileShown = true;
        });
        RegisterRefreshInput in;
        in.modes.chiptype = 66;
        in.images = patternImages();
        refreshregisterwindow(t, panel, in);
        QVERIFY(!writtenWhileShown);
        QVERIFY(panel.gridVisible);
        QCOMPARE(t.recNo(), 101);
        QCOMPARE(t.value(299, QStringLiteral("NAME")), QStringLiteral("KEEP"));
        for (int row = 0; row < 512; ++row)
            QCOMPARE(t.value(row, QStringLiteral("NUMBER")), inttohex(row));

        QVector<QStringList> before;
        for (int row = 0; row < 512; ++row)
            before.append({t.value(row, 1), t.value(row, 2), t.value(row, 3), t.value(row, 4)});
        refreshregisterwindow(t, panel, in);
        for (int row = 0; row < 512; ++row)
            QCOMPARE(QStringList({t.value(row, 1), t.value(row, 2), t.value(row, 3), t.value(row, 4)}), before.at(row));

        // A chip with fewer rows after one with more leaves "0" behind it.
        in.modes.chiptype = 8;
        refreshregisterwindow(t, panel, in);
        QCOMPARE(rowOf(t, 27).name, QStringLiteral("0"));
        QCOMPARE(rowOf(t, 47).name, QStringLiteral("0"));
    }
};

class GridTableTest : public QObject {
    Q_OBJECT
private slots:
    // A missing file is created with the table's layout and start rows.
    void createdWhenMissing_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("lastRow");
        QTest::newRow("registera.db") << 0 << "registera.db" << 512 << QStringList{"1FF", "0", "0", "0", "0"};
        QStringList mem = {"7FF0"};
        for (int i = 0; i < 16; ++i)
            mem << "0";
        QTest::newRow("memorya.db") << 1 << "memorya.db" << 2048 << mem;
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
            GridTable t(layout);
            QString error;
            QVERIFY2(t.open(path, &error), qPrintable(error));
            QVERIFY(QFile::exists(path));
        }
        // Read back with plain SQL: one row per record number, every field.
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*), MIN(RECNO), MAX(RECNO) FROM %1").arg(layout.tableName)));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), rows);
            QCOMPARE(q.value(1).toInt(), 1);
            QCOMPARE(q.value(2).toInt(), rows);
            QVERIFY(q.exec(QStringLiteral("SELECT %1 FROM %2 WHERE RECNO = %3")
                               .arg(layout.fieldNames().join(", "), layout.tableName)
                               .arg(rows)));
            QVERIFY(q.next());
            QStringList got;
            for (int i = 0; i < layout.fields.size(); ++i)
                got.append(q.value(i).toString());
            QCOMPARE(got, lastRow);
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
                FillTransaction fill(t);
                fillFor(t, 15, im);
                // Another reader still sees the old rows.
                GridTable reader(registerTableLayout());
                QVERIFY(reader.open(path));
                QCOMPARE(reader.value(8, QStringLiteral("NAME")), QStringLiteral("0"));
            }
            GridTable reader(registerTableLayout());
            QVERIFY(reader.open(path));
            QCOMPARE(reader.value(8, QStringLiteral("NAME")), QStringLiteral("PS"));
            t.moveTo(400);
            t.setFieldValue(QStringLiteral("NAME"), QStringLiteral("A NAME LONGER THAN SIXTEEN"));
            t.post();   // outside a fill: written at once
        }
        GridTable again(registerTableLayout());
        QVERIFY(again.open(path));
        QCOMPARE(rowOf(again, 32).name, QStringLiteral("PWMC"));
        QCOMPARE(rowOf(again, 32).address, QStringLiteral("120"));
        QCOMPARE(rowOf(again, 32).read, inttohex(im.registerimage[288]));
        QCOMPARE(again.value(399, QStringLiteral("NAME")), QStringLiteral("A NAME LONGER TH"));
        QCOMPARE(again.value(511, QStringLiteral("NUMBER")), QStringLiteral("1FF"));
    }

    // An existing file is never replaced: one that is damaged or of another
    // kind is reported and left as it was; one that lacks rows gets them.
    void existingFiles()
    {
        QTemporaryDir dir;
        const QString garbage = dir.filePath(QStringLiteral("registera.db"));
        {
            QFile f(garbage);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a table file\r\n");
        }
        GridTable t(registerTableLayout());
        QString error;
        QVERIFY(!t.open(garbage, &error));
        QVERIFY(error.contains(garbage));
        QVERIFY(!t.isOpen());
        QFile f(garbage);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("not a table file\r\n"));
        // The rows still work in memory.
        fillFor(t, 8, patternImages());
        QCOMPARE(rowOf(t, 8).name, QStringLiteral("PS"));

        // A file holding another table.
        const QString other = dir.filePath(QStringLiteral("other.db"));
        {
            GridTable m(memoryTableLayout());
            QVERIFY(m.open(other));
        }
        GridTable wrong(registerTableLayout());
        QVERIFY(!wrong.open(other, &error));
        QVERIFY(error.contains(QStringLiteral("registera")));

        // A table with rows missing.
        const QString shortFile = dir.filePath(QStringLiteral("short.db"));
        {
            GridTable s(registerTableLayout());
            QVERIFY(s.open(shortFile));
            s.moveTo(3);
            s.setFieldValue(QStringLiteral("NAME"), QStringLiteral("KEPT"));
            s.post();
        }
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("cut"));
            db.setDatabaseName(shortFile);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("DELETE FROM registera WHERE RECNO > 100")));
            q = QSqlQuery();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("cut"));
        GridTable s(registerTableLayout());
        QVERIFY(s.open(shortFile, &error));
        QCOMPARE(s.value(2, QStringLiteral("NAME")), QStringLiteral("KEPT"));
        QCOMPARE(s.value(300, QStringLiteral("NUMBER")), QStringLiteral("12C"));
        s.moveTo(301);
        s.setFieldValue(QStringLiteral("READ"), QStringLiteral("5"));
        s.post();
        QVERIFY(s.lastError().isEmpty());
    }
};

KORVAN_TEST_MAIN(MembersTest, DispatchTest, RefreshTest, GridTableTest)

#include "test_sfrtables.moc"
