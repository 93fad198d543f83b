// The grid windows' commands on their tables: Find and Find Previous (which
// cells a pass tests, where it goes on after a hit, what a miss leaves),
// row and page movement, Clear, the grid click; and the register window's
// refresh asked for on another thread.
#include "emudesk/debugwin/gridcommands.h"
#include "emudesk/debugwin/registerwindow.h"

#include "support/scriptedprompter.h"
#include "shared/hextext.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include <QTemporaryDir>
#include <QThread>

using namespace emudesk;
using korvan::Prompter;
using korvan::ScriptedPrompter;

namespace {

struct FakeGrid : GridCommandView {
    bool visible = true;
    int focused = -1;
    void setGridVisible(bool v) override { visible = v; }
    void focusColumn(int c) override { focused = c; }
};

struct FakePanel : RegisterPanelView {
    QHash<QString, QString> texts;
    void setGridVisible(bool) override {}
    void setPanelText(const QString& c, const QString& t) override { texts[c] = t; }
    void setPanelTop(const QString&, int) override {}
    void setPanelShown(const QString&, bool) override {}
};

// A register table after Clear, with its commands.
struct RegisterGrid {
    GridTable table{registerTableLayout()};
    ScriptedPrompter prompter;
    FakeGrid view;
    GridCommands commands{table, prompter, view, registerGridCommands()};

    RegisterGrid() { commands.clear(); }
    void set(int recNo, const char* field, const char* text)
    {
        table.moveTo(recNo);
        table.setFieldValue(QLatin1String(field), QLatin1String(text));
        table.post();
    }
    // Find or Find Previous for text, answering the questions after hits
    // (a search that ends "not found" is given no answer for them).
    void search(bool down, const QString& text, QList<Prompter::Button> answers = {Prompter::Cancel})
    {
        prompter.answerText(text);
        for (Prompter::Button b : answers)
            prompter.answerButton(b);
        if (down)
            commands.find();
        else
            commands.findPrevious();
    }
    int questions() const { return prompter.count(QStringLiteral("box")); }
    bool notFound() const
    {
        return prompter.count(QStringLiteral("dialog")) == 1 && prompter.last()->text == QLatin1String("not found");
    }
};

} // namespace

class FindTest : public QObject {
    Q_OBJECT
private slots:
    // The cells a first pass tests on its start row, and where the hit is.
    void firstPass_data()
    {
        QTest::addColumn<bool>("down");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("hitRecord");   // 0: not found
        QTest::addColumn<int>("hitColumn");
        QTest::newRow("after NUMBER on record 1") << true << 1 << 0 << "0" << 1 << 1;
        QTest::newRow("after READ on record 1") << true << 1 << 3 << "0" << 2 << 1;
        QTest::newRow("READ on the last record") << true << 512 << 3 << "0" << 0 << 0;
        QTest::newRow("number further down") << true << 1 << 1 << "1F" << 32 << 0;
        QTest::newRow("case counts") << true << 1 << 0 << "pa" << 0 << 0;
        QTest::newRow("whole cell only") << true << 1 << 0 << "P" << 0 << 0;
        QTest::newRow("previous from NUMBER on record 1") << false << 1 << 0 << "0" << 0 << 0;
        QTest::newRow("previous before READ") << false << 10 << 3 << "0" << 10 << 2;
        QTest::newRow("previous rows right to left") << false << 10 << 0 << "0" << 9 << 3;
        QTest::newRow("previous finds a number") << false << 300 << 0 << "A" << 11 << 0;
    }
    void firstPass()
    {
        QFETCH(bool, down);
        QFETCH(int, start);
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(int, hitRecord);
        QFETCH(int, hitColumn);
        RegisterGrid g;
        g.set(40, "NAME", "PA");
        g.table.moveTo(start);
        g.commands.setFindcolumn(column);
        g.search(down, text, hitRecord == 0 ? QList<Prompter::Button>{} : QList<Prompter::Button>{Prompter::Cancel});
        const ScriptedPrompter::Record& input = g.prompter.records.first();
        QCOMPARE(input.kind, QStringLiteral("input"));
        QCOMPARE(input.caption, down ? QStringLiteral("Register Find") : QStringLiteral("Register Find Previous"));
        QCOMPARE(input.text, QStringLiteral("Please enter the input which is case sensitive"));
        if (hitRecord == 0) {
            QVERIFY(g.notFound());
            QCOMPARE(g.questions(), 0);
            QCOMPARE(g.table.recNo(), start);
            QCOMPARE(g.commands.findcolumn(), column);
        } else {
            QCOMPARE(g.questions(), 1);
            const ScriptedPrompter::Record& q = g.prompter.records.at(1);
            QCOMPARE(q.text, QStringLiteral("Found,Find again or not"));
            QCOMPARE(q.caption, down ? QStringLiteral("Register Find Next ") : QStringLiteral("Register Find Previous "));
            QCOMPARE(q.buttons, Prompter::Ok | Prompter::Cancel);
            QCOMPARE(g.table.recNo(), hitRecord);
            QCOMPARE(g.commands.findcolumn(), hitColumn);
            QCOMPARE(g.view.focused, hitColumn);
        }
    }

    // OK after a hit and a new Find both go on from the hit's cell.
    void goesOnFromTheHit()
    {
        RegisterGrid g;
        g.set(20, "NAME", "PA");
        g.set(20, "READ", "PA");
        g.set(21, "NAME", "PA");
        g.table.moveTo(5);
        g.search(true, "PA", {Prompter::Ok, Prompter::Cancel});
        QCOMPARE(g.questions(), 2);
        QCOMPARE(g.table.recNo(), 20);
        QCOMPARE(g.commands.findcolumn(), 3);   // READ of record 20 before record 21
        g.prompter.clear();
        g.search(true, "PA");
        QCOMPARE(g.table.recNo(), 21);
        QCOMPARE(g.commands.findcolumn(), 1);
        // Going on past the last hit: "not found", back on the pass's start.
        g.prompter.clear();
        g.search(true, "PA", {});
        QVERIFY(g.notFound());
        QCOMPARE(g.table.recNo(), 21);
        // Find Previous from NAME of record 21: its NUMBER, then record 20
        // from READ leftwards, each OK going on from the hit.
        g.prompter.clear();
        g.search(false, "PA", {Prompter::Ok, Prompter::Ok});
        QCOMPARE(g.questions(), 2);   // READ and NAME of record 20, then not found
        QVERIFY(g.notFound());
        QCOMPARE(g.table.recNo(), 20);
        QCOMPARE(g.commands.findcolumn(), 1);
    }

    // An empty answer or Cancel searches nothing.
    void emptyAnswer()
    {
        RegisterGrid g;
        g.table.moveTo(7);
        g.prompter.answerText(QString());
        g.commands.find();
        g.prompter.answerText(QStringLiteral("PS"), false);
        g.commands.findPrevious();
        QCOMPARE(g.prompter.records.size(), 2);
        QCOMPARE(g.table.recNo(), 7);
    }

    // The memory window's table with the same component: after Clear on
    // row 1 with the column on ADDRESS, "0" hits A0 and "00" is not found.
    void memoryTable()
    {
        GridTable table(memoryTableLayout());
        ScriptedPrompter prompter;
        FakeGrid view;
        GridCommands c(table, prompter, view, memoryGridCommands());
        c.clear();
        prompter.answerText(QStringLiteral("0"));
        prompter.answerButton(Prompter::Cancel);
        c.find();
        QCOMPARE(table.recNo(), 1);
        QCOMPARE(c.findcolumn(), 1);
        QCOMPARE(prompter.records.at(1).caption, QStringLiteral("Memory Find Next "));
        c.setFindcolumn(0);
        prompter.clear();
        prompter.answerText(QStringLiteral("00"));
        c.find();
        QCOMPARE(prompter.last()->text, QStringLiteral("not found"));
        QCOMPARE(table.recNo(), 1);
        QCOMPARE(table.value(2047, QStringLiteral("ADDRESS")), QStringLiteral("7FF0"));
    }

    // Hidden columns are never searched (the trace window's hidden fields).
    void hiddenColumns()
    {
        GridTable table(traceTableLayout());
        ScriptedPrompter prompter;
        FakeGrid view;
        GridCommandConfig config = traceGridCommands();
        const int nmib = traceTableLayout().fieldIndex(QStringLiteral("NMIB"));
        config.columnVisible = [nmib](int column) { return column != nmib; };
        GridCommands c(table, prompter, view, config);
        table.moveTo(50);
        table.setFieldValue(QStringLiteral("NMIB"), QStringLiteral("Q"));
        table.post();
        table.first();
        prompter.answerText(QStringLiteral("Q"));
        c.find();
        QCOMPARE(prompter.last()->text, QStringLiteral("not found"));
    }
};

class MoveTest : public QObject {
    Q_OBJECT
private slots:
    void rows_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("furthest");   // the furthest record the cursor passed (brought into view)
        QTest::newRow("next") << "next" << 5 << 6 << 6;
        QTest::newRow("next on the last") << "next" << 512 << 512 << 512;
        QTest::newRow("previous") << "previous" << 5 << 4 << 5;
        QTest::newRow("previous on the first") << "previous" << 1 << 1 << 1;
        QTest::newRow("end") << "end" << 5 << 512 << 512;
        QTest::newRow("start") << "start" << 300 << 1 << 300;
        QTest::newRow("next page") << "nextPage" << 1 << 17 << 32;
        QTest::newRow("next page to 496") << "nextPage" << 480 << 496 << 511;
        QTest::newRow("next page from 496") << "nextPage" << 496 << 512 << 512;
        QTest::newRow("next page from 497 stays") << "nextPage" << 497 << 497 << 512;
        QTest::newRow("next page from 500 stays") << "nextPage" << 500 << 500 << 512;
        QTest::newRow("previous page") << "previousPage" << 40 << 24 << 40;
        QTest::newRow("previous page from 17") << "previousPage" << 17 << 1 << 17;
        QTest::newRow("previous page on 16 stays") << "previousPage" << 16 << 16 << 16;
        QTest::newRow("previous page on 1 stays") << "previousPage" << 1 << 1 << 1;
    }
    void rows()
    {
        QFETCH(QString, command);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, furthest);
        GridTable table(registerTableLayout());
        ScriptedPrompter prompter;
        FakeGrid view;
        GridCommands c(table, prompter, view, registerGridCommands());
        table.moveTo(from);
        int seen = from;
        QObject::connect(&table, &GridTable::cursorMoved, [&](int r) { seen = std::max(seen, r); });
        if (command == "next")
            c.next();
        else if (command == "previous")
            c.previous();
        else if (command == "end")
            c.end();
        else if (command == "start")
            c.start();
        else if (command == "nextPage")
            c.nextPage();
        else
            c.previousPage();
        QCOMPARE(table.recNo(), to);
        QCOMPARE(seen, furthest);
    }

    // Clear writes "0" into NAME, ADDRESS, READ and WRITE of all 512 rows
    // (NUMBER stays) with the grid hidden, and ends on the first row; the
    // trace table's Clear ends on the last.
    void clear()
    {
        GridTable table(registerTableLayout());
        ScriptedPrompter prompter;
        FakeGrid view;
        GridCommands c(table, prompter, view, registerGridCommands());
        for (int r : {1, 256, 300, 512}) {
            table.moveTo(r);
            table.setFieldValue(QStringLiteral("NAME"), QStringLiteral("X"));
            table.setFieldValue(QStringLiteral("READ"), QStringLiteral("FF"));
            table.setFieldValue(QStringLiteral("WRITE"), QStringLiteral("1"));
            table.setFieldValue(QStringLiteral("NUMBER"), QStringLiteral("N"));
            table.post();
        }
        bool whileShown = false;
        QObject::connect(&table, &GridTable::rowChanged, [&] { whileShown = whileShown || view.visible; });
        c.clear();
        QVERIFY(!whileShown);
        QVERIFY(view.visible);
        QCOMPARE(table.recNo(), 1);
        for (int row = 0; row < 512; ++row)
            for (const char* f : {"NAME", "ADDRESS", "READ", "WRITE"})
                QCOMPARE(table.value(row, QLatin1String(f)), QStringLiteral("0"));
        QCOMPARE(table.value(299, QStringLiteral("NUMBER")), QStringLiteral("N"));
        QCOMPARE(table.value(298, QStringLiteral("NUMBER")), QStringLiteral("12A"));

        GridTable trace(traceTableLayout());
        GridCommands t(trace, prompter, view, traceGridCommands());
        trace.moveTo(10);
        trace.setFieldValue(QStringLiteral("NUMBER"), QStringLiteral("Z"));
        trace.post();
        t.clear();
        QCOMPARE(trace.recNo(), 1024);
        QCOMPARE(trace.value(9, QStringLiteral("NUMBER")), QStringLiteral("9"));
    }

    // A grid click moves the cursor and sets the find column; a click
    // outside the searched columns leaves the column.
    void gridClick()
    {
        GridTable table(registerTableLayout());
        ScriptedPrompter prompter;
        FakeGrid view;
        GridCommands c(table, prompter, view, registerGridCommands());
        c.cellClicked(9, 2);
        QCOMPARE(table.recNo(), 10);
        QCOMPARE(c.findcolumn(), 2);
        c.cellClicked(3, 4);
        QCOMPARE(table.recNo(), 4);
        QCOMPARE(c.findcolumn(), 2);
    }
};

class RegisterWindowTest : public QObject {
    Q_OBJECT
private slots:
    // A refresh asked for on another thread gives the stop program counter
    // at once and writes the rows on the window's thread.
    void refreshFromAnotherThread()
    {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        FakePanel panel;
        FakeGrid grid;
        RegisterWindow w(prompter, panel, grid);
        QVERIFY(w.openTable(dir.filePath(QStringLiteral("registera.db"))));
        RegisterRefreshInput in;
        in.modes.chiptype = 15;
        in.images.debugstateblock[10] = 0x34;
        in.images.debugstateblock[11] = 0x02;
        in.images.registerimage[8] = 0x5A;
        w.setRefreshSource([&in] { return in; });
        int sunk = -1;
        QThread* sinkThread = nullptr;
        w.setStopProgramCounterSink([&](int pc) {
            sunk = pc;
            sinkThread = QThread::currentThread();
        });
        int pc = -1;
        QThread* worker = QThread::create([&] { pc = w.refreshregisterwindow(); });
        worker->start();
        QVERIFY(worker->wait(korvan::test::kHangBoundMs));
        delete worker;
        QCOMPARE(pc, 0x234);
        QCOMPARE(w.registertable().value(8, QStringLiteral("NAME")), QStringLiteral("0"));
        QVERIFY(korvan::test::waitUntil([&] { return sunk >= 0; }));
        QCOMPARE(sunk, 0x234);
        QCOMPARE(sinkThread, QThread::currentThread());
        QCOMPARE(w.registertable().value(8, QStringLiteral("NAME")), QStringLiteral("PS"));
        QCOMPARE(w.registertable().value(8, QStringLiteral("READ")), QStringLiteral("5A"));
        QCOMPARE(panel.texts.value("programcounterinregistervalue"), QStringLiteral("0234"));
    }
};

KORVAN_TEST_MAIN(FindTest, MoveTest, RegisterWindowTest)

#include "test_debugwin_gridcommands.moc"
