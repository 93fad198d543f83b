// The register window: its controls and commands found by their object
// names, and in the whole emudesk the rows and panel texts it shows for
// chip types of each ICE mode and each kind of register table after a
// refresh, with its table file kept between runs.
#include "emudesk/shell/forms/allwindows.h"

#include "emudesk/sfrtables/gridtable.h"
#include "emudesk/shell/chipfixture.h"

#include "support/programclock.h"
#include "support/scriptedprompter.h"
#include "shared/hextext.h"
#include "shared/selectiontree.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

using namespace emudesk;
using korvan::ScriptedPrompter;

namespace {

QString cell(QTableWidget* grid, int row, int column)
{
    QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QStringLiteral("<none>");
}

// Row r of the grid as "NAME ADDRESS READ".
QString gridRow(QTableWidget* grid, int row)
{
    // Column 0, the NUMBER, is left out. The texts are joined untrimmed, so the digit count of
    // READ matters: "DP1 0 000" and "DP1 0 0" are different rows.
    return cell(grid, row, 1) + QLatin1Char(' ') + cell(grid, row, 2) + QLatin1Char(' ') + cell(grid, row, 3);
}

// Nothing is built by default, so a test can select the chip in inst before the Emudesk exists.
// inst, prompter and clock are declared before desk, so they are built before it and destroyed
// after it.
struct Desk {
    korvan::test::TestInstall inst;
    ScriptedPrompter prompter;
    korvan::test::ProgramClock clock;
    std::unique_ptr<Emudesk> desk;

    // Builds the program without showing it. keptBetweenRuns needs this state to see the stored
    // rows before start-up replaces them.
    void create() { desk = std::make_unique<Emudesk>(prompter, clock); }
    void start()
    {
        // A desk made earlier by create() is kept; a second one is not built over it.
        if (!desk)
            create();
        desk->pmainwin->show();
    }
    QTableWidget* grid() const { return desk->pregister->registergrid(); }
    // The cast gives null for a missing control as well as for one that is not a QLabel; both come
    // back as "<no label>", which then shows up in the failed comparison.
    QString label(QWidget* form, const char* name) const
    {
        auto* l = qobject_cast<QLabel*>(desk->control(form, QLatin1String(name)));
        return l ? l->text() : QStringLiteral("<no label>");
    }
    // isVisibleTo asks whether the control would show if the register window did, so the result
    // does not depend on that window being open. False stands for a missing control as well as for
    // a hidden one.
    bool shown(const char* name) const
    {
        auto* w = qobject_cast<QWidget*>(desk->control(desk->pregister, QLatin1String(name)));
        return w && w->isVisibleTo(desk->pregister);
    }
    // Runs the refresh through the hook in the program state. The tests read grid and labels
    // straight after this call without waiting, so the refresh has to be finished when the hook
    // returns.
    void refresh() { desk->state.hooks.refreshregisterwindow(); }
};

} // namespace

// Tests the window alone, built from a prompter and a test installation without an Emudesk, so no
// chip is selected and the grid holds only what its table file gives it.
class RegisterFormTest : public QObject {
    Q_OBJECT
private slots:
    // The controls and their texts; the table file is created in the
    // installation folder and shown in the grid.
    void controls()
    {
        // The installation comes before the window because the constructor already creates the
        // table file in it; the two exists checks around the constructor prove that.
        korvan::test::TestInstall inst;
        QVERIFY(!QFile::exists(inst.path(QStringLiteral("registera.db"))));
        ScriptedPrompter prompter;
        Tpregister w(prompter);
        QVERIFY(QFile::exists(inst.path(QStringLiteral("registera.db"))));
        // Creating a missing file is silent. Only a file that cannot be opened brings a box, see
        // damagedTable.
        QCOMPARE(prompter.records.size(), 0);
        QCOMPARE(w.windowTitle(), QStringLiteral("Register"));
        for (const char* n : {"pageregister", "registersheet", "Splitter1", "ToolBar1", "PopupMenu1", "Button1"})
            QVERIFY2(w.findChild<QObject*>(QLatin1String(n)), n);
        // The button is present but hidden; commands() still clicks it from code to run the table
        // initialisation.
        QVERIFY(!w.findChild<QPushButton*>(QStringLiteral("Button1"))->isVisibleTo(&w));

        QTableWidget* grid = w.findChild<QTableWidget*>(QStringLiteral("registergrid"));
        QVERIFY(grid);
        // The rows are numbered in hexadecimal from 0, so the last of the 512 is row 511 with
        // NUMBER 1FF.
        QCOMPARE(grid->rowCount(), 512);
        QCOMPARE(grid->horizontalHeaderItem(2)->text(), QStringLiteral("ADR"));
        QVERIFY(grid->isColumnHidden(4));
        QCOMPARE(grid->columnWidth(0), 34);
        QCOMPARE(grid->columnWidth(2), 43);
        QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
        // "0 0 0" is the look of an unused row. The refresh tests use the same text to show where
        // a chip's rows end.
        QCOMPARE(gridRow(grid, 0), QStringLiteral("0 0 0"));
        QCOMPARE(cell(grid, 511, 0), QStringLiteral("1FF"));

        // Each entry holds a button's object name, its tool tip, the object name of the matching
        // pop-up item and that item's text. The names are lookup keys, so the three t's in
        // "butttonregisterfindprevious" have to match the button's object name exactly.
        const char* commands[][4] = {{"buttonregisterfind", "Find", "registerfindpop", "Find"},
            {"butttonregisterfindprevious", "Find Previous", "registerfindpreviouspop", "Find Previous"},
            {"buttonregisternext", "Next", "registernextpop", "Next"},
            {"buttonregisternextpage", "Next Page", "registernextpagepop", "Next Page"},
            {"buttonregisterend", "End", "registerendpop", "End"},
            {"buttonregisterprevious", "Previous", "registerpreviouspop", "Previous"},
            {"buttonregisterpreviouspage", "Previous Page", "registerpreviouspagepop", "Previous Page"},
            {"buttonregisterstart", "Start", "registerstartpop", "Start"},
            {"buttonregisterclear", "Clear", "registerclearpop", "Clear"}};
        for (const auto& c : commands) {
            auto* button = w.findChild<QToolButton*>(QLatin1String(c[0]));
            QVERIFY2(button, c[0]);
            QCOMPARE(button->toolTip(), QLatin1String(c[1]));
            auto* item = w.findChild<QAction*>(QLatin1String(c[2]));
            QVERIFY2(item, c[2]);
            QCOMPARE(item->text(), QLatin1String(c[3]));
        }

        // Panel captions as designed; the FSR stack hidden.
        const char* captions[][2] = {{"programcounterinregistertitle", "Program Counter:"},
            {"programcounterinregistervalue", "0000"}, {"stackinregistervalue", "XXXX"}, {"statuscomment", "(IEZC)"},
            {"xregistervalue", "   XX"}, {"stack1statustitle", "Stack1 status:"}, {"stack3statuscomment", "(EZC)"},
            {"stackpointerfsr", "stack pointer:"}, {"stack3lowfsr", "stack3  PCL:"}, {"stack9highfsr", "stack9  PCH:"},
            {"stack15lowfsrdata", "xx"}};
        for (const auto& c : captions) {
            auto* l = w.findChild<QLabel*>(QLatin1String(c[0]));
            QVERIFY2(l, c[0]);
            QCOMPARE(l->text(), QLatin1String(c[1]));
        }
        QVERIFY(!w.findChild<QLabel*>(QStringLiteral("stack0highfsrdata"))->isVisibleTo(&w));
    }

    // The tool buttons, the pop-up items and the grid run the commands and
    // the grid follows the table.
    void commands()
    {
        korvan::test::TestInstall inst;
        ScriptedPrompter prompter;
        Tpregister w(prompter);
        QTableWidget* grid = w.registergrid();
        w.findChild<QToolButton*>(QStringLiteral("buttonregisternextpage"))->click();
        // Records count from 1 and grid rows from 0. A page is 16 records, so the step goes from
        // record 1 to record 17, which is grid row 16.
        QCOMPARE(w.registertable().recNo(), 17);
        QCOMPARE(grid->currentRow(), 16);
        w.findChild<QAction*>(QStringLiteral("registerendpop"))->trigger();
        QCOMPARE(grid->currentRow(), 511);
        w.findChild<QToolButton*>(QStringLiteral("buttonregisterstart"))->click();
        QCOMPARE(grid->currentRow(), 0);

        // Find "1F" from the NAME column: the NUMBER of record 32.
        w.registergridCellClick(0, 1);
        QCOMPARE(w.registerfindcolumn(), 1);
        // Both answers are queued before the click, because the click runs the whole search,
        // prompts included, before it returns.
        prompter.answerText(QStringLiteral("1F"));
        prompter.answerButton(korvan::Prompter::Cancel);
        w.findChild<QToolButton*>(QStringLiteral("buttonregisterfind"))->click();
        // NUMBER 1F is 31, so the match is grid row 31, record 32. The search began in column 1
        // and matched in column 0, and both the current cell and the find column follow the match.
        QCOMPARE(grid->currentRow(), 31);
        QCOMPARE(grid->currentColumn(), 0);
        QCOMPARE(w.registerfindcolumn(), 0);

        // Moving in the grid moves the table.
        grid->setCurrentCell(40, 1);
        QCOMPARE(w.registertable().recNo(), 41);

        // Clear through the pop-up, the table initialisation through Button1.
        w.registertable().moveTo(5);
        w.registertable().setFieldValue(QStringLiteral("NAME"), QStringLiteral("ZZ"));
        w.registertable().setFieldValue(QStringLiteral("NUMBER"), QStringLiteral("Q"));
        w.registertable().post();
        QCOMPARE(cell(grid, 4, 1), QStringLiteral("ZZ"));
        w.findChild<QAction*>(QStringLiteral("registerclearpop"))->trigger();
        QCOMPARE(cell(grid, 4, 1), QStringLiteral("0"));
        // The odd NUMBER "Q" tells the two commands apart: Clear resets NAME to "0" but leaves
        // NUMBER alone, while Button1 writes the row's own number, 4, back.
        QCOMPARE(cell(grid, 4, 0), QStringLiteral("Q"));
        QCOMPARE(grid->currentRow(), 0);
        QVERIFY(grid->isVisibleTo(&w));
        w.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        QCOMPARE(cell(grid, 4, 0), QStringLiteral("4"));
    }

    // A table file that cannot be opened is reported once; the window works.
    void damagedTable()
    {
        korvan::test::TestInstall inst;
        // The bad file has to be in place before the window is built, since the constructor opens
        // it.
        inst.write(QStringLiteral("registera.db"), "damaged");
        ScriptedPrompter prompter;
        Tpregister w(prompter);
        QCOMPARE(prompter.count(QStringLiteral("box")), 1);
        QVERIFY(prompter.last()->text.contains(QStringLiteral("registera.db")));
        // The file's bytes stay as they were: the window must not replace a table it could not
        // open.
        QCOMPARE(inst.read(QStringLiteral("registera.db")), QByteArray("damaged"));
        w.buttonregisternextClick();
        // Next moves from row 0 to row 1, so the grid has rows to move through even without its
        // file.
        QCOMPARE(w.registergrid()->currentRow(), 1);
    }
};

// Each test selects a chip in the installation, starts the program, pokes bytes into the target
// images, refreshes and reads grid and labels. Start-up does a refresh of its own, so the values
// before any poke are checked as well.
class RegisterRefreshTest : public QObject {
    Q_OBJECT
private slots:
    // Start-up fills the rows of the selected chip from the (still empty)
    // images; a refresh after a stop shows the images.
    void fourBitChip()
    {
        Desk d;
        QVERIFY(test::selectChip(d.inst, 15));
        d.start();
        // Row and address are separate things: row 8 has address 8, but row 32 has address 120
        // hexadecimal, which is 288.
        QCOMPARE(gridRow(d.grid(), 0), QStringLiteral("DP1 0 000"));
        QCOMPARE(gridRow(d.grid(), 8), QStringLiteral("PS 8 0"));
        QCOMPARE(gridRow(d.grid(), 32), QStringLiteral("PWMC 120 0"));
        QCOMPARE(d.label(d.desk->pregister, "stackinregistervalue"), QStringLiteral("       0"));
        QVERIFY(d.grid()->isEnabled());

        TargetImages& im = d.desk->targetimages;
        // The stop address is built low byte first: 0x45 from entry 10 and 0x03 from entry 11 give
        // 0x345, shown with four digits as "0345".
        im.debugstateblock[10] = 0x45;
        im.debugstateblock[11] = 0x03;
        im.registerimage[8] = 0xB;
        im.registerimage[288] = 0x7;
        im.registerimage[1022] = 1;                                // depth 1
        // The digits are read from the higher index down, so entries 1021, 1020 and 1019 show as
        // "123". Entry 1018 fills yregistervalue, and with depth 1 the next level, stack1pcvalue,
        // stays "XXX".
        im.registerimage[1021] = 0x1, im.registerimage[1020] = 0x2, im.registerimage[1019] = 0x3;
        im.registerimage[1018] = 0x5;
        im.registerimage[1023] = 0xC;
        // The refresh rewrites the rows, and the check for row 100 further down proves that it
        // leaves the user's place in the grid alone.
        d.grid()->setCurrentCell(100, 1);
        d.refresh();
        QCOMPARE(d.desk->state.stopprogramcounter.load(), 0x345);
        QCOMPARE(d.label(d.desk->pregister, "programcounterinregistervalue"), QStringLiteral("0345"));
        QCOMPARE(d.label(d.desk->pprogram, "programcounterstatictext"), QStringLiteral("0345"));
        QCOMPARE(gridRow(d.grid(), 8), QStringLiteral("PS 8 B"));
        QCOMPARE(gridRow(d.grid(), 32), QStringLiteral("PWMC 120 7"));
        QCOMPARE(gridRow(d.grid(), 43), QStringLiteral("0 0 0"));
        QCOMPARE(d.label(d.desk->pregister, "xregistervalue"), QStringLiteral("123"));
        QCOMPARE(d.label(d.desk->pregister, "yregistervalue"), QStringLiteral("  5"));
        QCOMPARE(d.label(d.desk->pregister, "stack1pcvalue"), QStringLiteral("XXX"));
        QCOMPARE(d.label(d.desk->pregister, "statusinregistervalue"), QStringLiteral("  C"));
        QCOMPARE(d.grid()->currentRow(), 100);
        QVERIFY(d.grid()->isVisibleTo(d.desk->pregister));
        QVERIFY(!d.shown("stackpointerfsr"));
    }

    // The 8-bit body: rows from row 0 without head rows, the stop address
    // from the register image.
    void eightBitBody()
    {
        Desk d;
        QVERIFY(test::selectChip(d.inst, 19));
        d.start();
        QCOMPARE(d.desk->state.bodytype1mode.load(), 1);
        TargetImages& im = d.desk->targetimages;
        // The bytes all differ, so a mixed-up index shows. Entries 4 and 5 give the stop address
        // 5678 and entries 6 and 7 the stack value 019A, both low byte first; entry 1 gives 22 and
        // entry 0 the accumulator 11.
        im.registerimage = {0x11, 0x22, 0x33, 0x44, 0x78, 0x56, 0x9A, 0x01};
        im.registerimage[12] = 0xE;
        im.registerimage[26] = 0x3C;
        d.refresh();
        QCOMPARE(d.label(d.desk->pprogram, "programcounterstatictext"), QStringLiteral("5678"));
        QCOMPARE(d.label(d.desk->pregister, "stackinregistervalue"), QStringLiteral("019A"));
        QCOMPARE(d.label(d.desk->pregister, "xregistervalue"), QStringLiteral("   22"));
        QCOMPARE(d.label(d.desk->pregister, "accumulatorinregistervalue"), QStringLiteral("11"));
        // READ does not come from the image entry at the row's own address here: row 0 shows entry
        // 26 (3C), not entry 0 (11), and row 2 shows entry 12 (E), not entry 2 (33). Row 1 has no
        // value to show and reads "XX".
        QCOMPARE(gridRow(d.grid(), 0), QStringLiteral("PS 0 3C"));
        QCOMPARE(gridRow(d.grid(), 1), QStringLiteral("WDT 1 XX"));
        QCOMPARE(gridRow(d.grid(), 2), QStringLiteral("IRC 2 E"));
        QCOMPARE(gridRow(d.grid(), 9), QStringLiteral("0 0 0"));
    }

    // The 8-bit RISC body: the stack entries by depth, the accumulator
    // moved up; rows in four banks.
    void riscBody()
    {
        Desk d;
        QVERIFY(test::selectChip(d.inst, 67));
        d.start();
        QCOMPARE(d.label(d.desk->pregister, "stackinregistervalue"), QStringLiteral("       00"));
        QCOMPARE(d.label(d.desk->pregister, "xregistervalue"), QStringLiteral("XX"));
        TargetImages& im = d.desk->targetimages;
        im.registerimage[0] = 0x5F;
        // Entry 991 is the depth, and the stack entries follow as pairs, low byte first: 0x10,
        // 0x02 show as "0210" and 0x20, 0x03 as "0320". With depth 2 the third level,
        // stack2pcvalue, stays "XX".
        im.registerimage[991] = 2;
        im.registerimage[992] = 0x10, im.registerimage[993] = 0x02;
        im.registerimage[994] = 0x20, im.registerimage[995] = 0x03;
        // 386 is 182 hexadecimal, the address of PCL in row 36.
        im.registerimage[386] = 0x99;
        im.debugstateblock[10] = 0x00;
        im.debugstateblock[11] = 0x10;
        d.refresh();
        QCOMPARE(d.label(d.desk->pregister, "accumulatorinregistervalue"), QStringLiteral("5F"));
        // control() hands back an object whose position is read through the Qt property, so no
        // cast to a widget is needed.
        QCOMPARE(d.desk->control(d.desk->pregister, QStringLiteral("accumulatorinregistertitle"))->property("pos").toPoint().y(), 60);
        QCOMPARE(d.label(d.desk->pregister, "stackinregistervalue"), QStringLiteral("       02"));
        QCOMPARE(d.label(d.desk->pregister, "xregistervalue"), QStringLiteral("0210"));
        QCOMPARE(d.label(d.desk->pregister, "stack1pcvalue"), QStringLiteral("0320"));
        QCOMPARE(d.label(d.desk->pregister, "stack2pcvalue"), QStringLiteral("XX"));
        QCOMPARE(d.label(d.desk->pregister, "programcounterinregistervalue"), QStringLiteral("1000"));
        QCOMPARE(gridRow(d.grid(), 0), QStringLiteral("TMR0 1 0"));
        QCOMPARE(gridRow(d.grid(), 36), QStringLiteral("PCL 182 99"));
        QCOMPARE(gridRow(d.grid(), 42), QStringLiteral("PMCON1 18C 0"));
    }

    // A 4-bit chip of the FSR series shows the 16-level stack; chip type 66
    // shows data-memory bytes; chip type 10 moves high stop addresses.
    void chipSpecials()
    {
        Desk d;
        // The callback changes the chip's node before the program is built, so start-up already
        // sees the fsrseries key and shows the stack labels.
        QVERIFY(test::selectChip(d.inst, 66, [](korvan::TreeNode* chip) {
            korvan::writeKey(chip, QStringLiteral("fsrseries"), QStringLiteral("true"));
        }));
        d.start();
        QVERIFY(d.shown("stackpointerfsr"));
        QVERIFY(d.shown("stack15highfsrdata"));
        TargetImages& im = d.desk->targetimages;
        im.registerimage[991] = 0xD;
        im.registerimage[1008] = 0x42;
        // Both images get a different byte at 88, which is 58 hexadecimal. Row 31 must show AB
        // from the memory image, not 1 from the register image.
        im.registerimage[88] = 0x01;
        im.memoryimage[88] = 0xAB;
        d.refresh();
        QCOMPARE(d.label(d.desk->pregister, "stackpointerfsrdata"), QStringLiteral("D"));
        QCOMPARE(d.label(d.desk->pregister, "stack0highfsrdata"), QStringLiteral("42"));
        QCOMPARE(gridRow(d.grid(), 31), QStringLiteral("AD0_H 58 AB"));
        QCOMPARE(gridRow(d.grid(), 14), QStringLiteral("PA F 0"));

        Desk k;
        QVERIFY(test::selectChip(k.inst, 10));
        k.start();
        // The block gives address 0x1000, and this chip type shows it as 1800.
        k.desk->targetimages.debugstateblock[11] = 0x10;
        k.refresh();
        QCOMPARE(k.label(k.desk->pprogram, "programcounterstatictext"), QStringLiteral("1800"));
        QCOMPARE(gridRow(k.grid(), 14), QStringLiteral("KMSO E XX"));
    }

    // The tables of the banked, the 288/512/768 and the hex-told chip
    // types in the whole emudesk: the selected chip's rows after a refresh
    // show the image bytes poked at their addresses.
    void moreChipTables_data()
    {
        // Poke addresses are decimal indexes into the register image, while the ADDRESS in an
        // expected row is hexadecimal: 386 appears as 182. The "0 0 0" rows mark the first row
        // past the chip's table.
        QTest::addColumn<int>("chiptype");
        QTest::addColumn<QList<int>>("pokes");   // address, byte, address, byte ...
        QTest::addColumn<QStringList>("rows");   // "row=NAME ADDRESS READ"
        QTest::newRow("73 banked, two letters") << 73 << QList<int>{386, 0x0A}
                                                << QStringList{"0=TMR0 1 00", "41=PCL 182 0A", "48=WPUA 18D 00",
                                                       "49=0 0 0"};
        QTest::newRow("26 run from 288") << 26 << QList<int>{289, 0x3C}
                                         << QStringList{"0=DP1 0 000", "33=PWMC 121 3C", "41=RESETF 129 0",
                                                "42=0 0 0"};
        // Address D is 13, yet row 12 has to show the 0x12 from entry 26. The 0x77 in entry 13 is
        // there to catch a read by the row's own address.
        QTest::newRow("29 other entries") << 29 << QList<int>{26, 0x12, 13, 0x77}
                                          << QStringList{"12=TCPAL D 12", "24=PE 19 0"};
        QTest::newRow("80 runs to 771") << 80 << QList<int>{771, 0xFF}
                                        << QStringList{"45=CLRWDT 303 FF", "46=0 0 0"};
        QTest::newRow("88 the table of 87") << 88 << QList<int>{534, 0x5}
                                            << QStringList{"42=TCP2H 216 5", "143=CLRWDT 303 0", "144=0 0 0"};
        QTest::newRow("90 largest") << 90 << QList<int>{640, 0x80}
                                    << QStringList{"138=CSINIT 280 80", "157=CLRWDT 303 0", "158=0 0 0"};
        // The first rows carry "-" as their name and run up to address C; row 25 is address 19
        // hexadecimal, which is entry 25.
        QTest::newRow("56 own head rows") << 56 << QList<int>{25, 0x7}
                                          << QStringList{"0=- 0 0", "12=- C 0", "25=PDC 19 7", "26=0 0 0"};
    }
    void moreChipTables()
    {
        QFETCH(int, chiptype);
        QFETCH(QList<int>, pokes);
        QFETCH(QStringList, rows);
        Desk d;
        QVERIFY(test::selectChip(d.inst, chiptype));
        d.start();
        // Takes the list in pairs; the bound k + 1 keeps a last address without a byte from being
        // read past the end.
        for (int k = 0; k + 1 < pokes.size(); k += 2)
            d.desk->targetimages.registerimage[std::size_t(pokes.at(k))] = pokes.at(k + 1);
        d.refresh();
        // The text before "=" is the grid row and the rest is the expected row, so "33=PWMC 121
        // 3C" compares row 33 with "PWMC 121 3C".
        for (const QString& r : rows)
            QCOMPARE(gridRow(d.grid(), r.section(QLatin1Char('='), 0, 0).toInt()), r.section(QLatin1Char('='), 1));
    }

    // The table file keeps the last refresh's rows: the next run's window
    // shows them until its own start-up refreshes.
    void keptBetweenRuns()
    {
        Desk d;
        QVERIFY(test::selectChip(d.inst, 15));
        d.start();
        d.desk->targetimages.registerimage[8] = 0x5A;
        d.refresh();
        // Ends the first run before the file is opened here. The installation belongs to Desk and
        // not to the program, so the same folder and file serve the second run.
        d.desk.reset();

        GridTable file(registerTableLayout());
        QVERIFY(file.open(d.inst.path(QStringLiteral("registera.db"))));
        // value() counts rows from 0 like the grid, unlike recNo(), so 8 is the PS row.
        QCOMPARE(file.value(8, QStringLiteral("READ")), QStringLiteral("5A"));
        QCOMPARE(file.value(32, QStringLiteral("NAME")), QStringLiteral("PWMC"));

        d.create();
        QCOMPARE(gridRow(d.grid(), 8), QStringLiteral("PS 8 5A"));
        d.start();
        // The new program starts with empty images, so its start-up refresh replaces the stored 5A
        // with 0.
        QCOMPARE(gridRow(d.grid(), 8), QStringLiteral("PS 8 0"));
        QCOMPARE(gridRow(d.grid(), 42), QStringLiteral("PWMCK 12A 0"));
    }
};

// The test classes are declared with Q_OBJECT in a .cpp file, so the generated .moc file has to be
// included after them.
KORVAN_TEST_MAIN(RegisterFormTest, RegisterRefreshTest)

#include "test_debugwin_forms_register.moc"
