// The memory and trace windows in a whole emudesk against the simulated
// board in this process: the memory grid after a Reset and after a Go stop,
// the trace grid after a Trace Go and its Save, Find over the shown columns
// of each ICE mode's layout, the commands behind the tool buttons and
// pop-up items, and the trace grid's height as the window is resized.
#include "emudesk/debugwin/forms/tpmemory.h"
#include "emudesk/debugwin/forms/tptrace.h"
#include "emudesk/shell/chipfixture.h"
#include "emudesk/shell/forms/deskrun.h"
#include "emudesk/shell/forms/allwindows.h"

#include "support/programclock.h"
#include "support/scriptedprompter.h"
#include "support/testinstall.h"
#include "support/testmain.h"
#include "support/boardports.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QTableView>
#include <QToolButton>

using namespace emudesk;
using boardsim::BoardMode;
using boardsim::Space;
using korvan::ScriptedPrompter;

namespace {

QByteArray pattern(int size, int seed)
{
    QByteArray b(size, 0);
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 13 + i / 256 + seed) & 0xFF);
    return b;
}

QString hex2(char c)
{
    return QStringLiteral("%1").arg(quint8(c), 2, 16, QLatin1Char('0')).toUpper();
}

// The texts a grid shows (through its model) in a row, columns from..to.
QString shown(QTableView* grid, int row, int from, int to)
{
    QStringList out;
    for (int c = from; c <= to; ++c)
        out.append(grid->model()->index(row, c).data().toString());
    return out.join(QLatin1Char(' '));
}

QString bytesOf(const QByteArray& data, int first)
{
    QStringList out;
    for (int b = 0; b < 16; ++b)
        out.append(hex2(data[first + b]));
    return out.join(QLatin1Char(' '));
}

// One emudesk on a private installation with COM1 wired to a board; the
// LCD display while running is off.
struct Desk {
    Desk() : boards(BoardMode::Normal), board(boards.shared(1)) {}
    ~Desk()
    {
        if (desk) {
            desk->state.runcontrol->abandonruns();
            settle();
        }
    }
    bool start(int chiptype = 8)
    {
        if (chiptype != 8 && !test::selectChip(inst, chiptype))
            return false;
        desk = std::make_unique<Emudesk>(prompter, clock);
        desk->pmainwin->show();
        if (!desk->pmainwin->startupDone())
            return false;
        desk->state.lcdrunoption = 1;
        QStringList lines;
        for (int a = 0; a < 6; ++a)
            lines.append(QStringLiteral("0000%1  000%1  8C01          NOP").arg(a));
        desk->pprogram->loadListing(lines, korvan::TextForm::Utf8);
        desk->state.assembleok = 1;
        desk->state.resetdone = 0;
        item("menureset")->setEnabled(true);
        return true;
    }
    QAction* item(const char* name) const { return desk->pmainwin->item(QLatin1String(name)); }
    void settle() { emudesk::test::waitCommandsEnded(*desk); }
    void reset()
    {
        item("menureset")->trigger();
        settle();
        QCOMPARE(desk->state.resetdone.load(), 1);
    }
    // A run command, then the board stops at a breakpoint.
    void runAndStop(const char* command)
    {
        item(command)->trigger();
        QVERIFY(korvan::test::waitUntil([this] { return board->targetRunning() && item("menustop")->isEnabled(); }));
        board->stopTarget(2);
        settle();
    }
    QTableView* memorygrid() const { return desk->pmemory->memorygrid(); }
    QTableView* tracegrid() const { return desk->ptrace->tracegrid(); }

    korvan::test::TestInstall inst;
    ScriptedPrompter prompter;
    korvan::test::ProgramClock clock;
    boardsim::InProcessBoards boards;
    std::shared_ptr<boardsim::BoardModel> board;
    std::unique_ptr<Emudesk> desk;
};

} // namespace

class MemoryReadBackTest : public QObject {
    Q_OBJECT
private slots:
    // The data memory the board holds reaches the grid after a Reset and
    // again after a Go stop; rows past the chip's read show the image's
    // zeros, rows past its blocks keep their cleared texts.
    void resetThenGoStop()
    {
        Desk d;
        QVERIFY(d.start());   // kf02: 256 bytes read
        const QByteArray first = pattern(2048, 1);
        d.board->poke(Space::Data, 0, first);
        d.reset();
        QTableView* grid = d.memorygrid();
        QCOMPARE(shown(grid, 0, 0, 0), QStringLiteral("00"));
        QCOMPARE(shown(grid, 1, 0, 0), QStringLiteral("10"));
        QCOMPARE(shown(grid, 0, 1, 16), bytesOf(first, 0));
        QCOMPARE(shown(grid, 15, 1, 16), bytesOf(first, 0xF0));
        QCOMPARE(shown(grid, 16, 1, 16), QStringList(16, QStringLiteral("00")).join(QLatin1Char(' ')));
        QCOMPARE(shown(grid, 48, 1, 16), QStringList(16, QStringLiteral("0")).join(QLatin1Char(' ')));
        QVERIFY(grid->isVisibleTo(d.desk->pmemory));
        QVERIFY(grid->isEnabled());

        const QByteArray second = pattern(2048, 77);
        d.board->poke(Space::Data, 0, second);
        d.desk->pmemory->memorytable().moveTo(40);
        d.runAndStop("menugo");
        QCOMPARE(shown(grid, 7, 1, 16), bytesOf(second, 0x70));
        QCOMPARE(d.desk->pmemory->memorytable().recNo(), 40);
        QCOMPARE(grid->currentIndex().row(), 39);
        QVERIFY(grid->isVisibleTo(d.desk->pmemory));
    }

    // Chip type 10 reads 2048 bytes shown in three blocks.
    void threeBlocks()
    {
        Desk d;
        if (!d.start(10))
            QSKIP("no chip of type 10 in the demo selection");
        const QByteArray data = pattern(2048, 5);
        d.board->poke(Space::Data, 0, data);
        d.reset();
        QTableView* grid = d.memorygrid();
        QCOMPARE(shown(grid, 63, 1, 16), bytesOf(data, 0x3F0));
        QCOMPARE(shown(grid, 288, 0, 0), QStringLiteral("1200"));
        QCOMPARE(shown(grid, 288, 1, 16), bytesOf(data, 0x400));
        QCOMPARE(shown(grid, 575, 1, 16), bytesOf(data, 0x7F0));
        QCOMPARE(shown(grid, 64, 1, 1), QStringLiteral("0"));
    }
};

class TraceWindowTest : public QObject {
    Q_OBJECT
private slots:
    // A wrapped 4-bit trace with the first trace option: row 1 shows the
    // step after the pointer; Save writes the 4-bit header and rows.
    void traceGoFillAndSave()
    {
        Desk d;
        QVERIFY(d.start());
        d.reset();
        QByteArray trace(8192, 0);
        for (int j = 0; j < 1024; ++j) {
            trace[1024 + j] = char(j & 0xFF);            // RAM address bits 0-7
            trace[2 * 1024 + j] = char(0x04 | (j >> 8)); // RAM data 1, RAM address bits 8-9
            trace[3 * 1024 + j] = char(0x2A);            // DATA low
            trace[4 * 1024 + j] = char(0x01);            // DATA high
            trace[5 * 1024 + j] = char(j & 0xFF);        // ADDRESS low
            trace[6 * 1024 + j] = char(0xE0 | (j >> 8)); // ADDRESS bits 8-12 (upper bits ignored)
        }
        d.board->poke(Space::Trace, 0, trace);
        // Pointer 210 (hex), wrapped.
        d.board->poke(Space::Debug, 0x700C, QByteArray::fromHex("08001002"));
        d.desk->state.traceoption = 0;
        d.runAndStop("menuruntostop");

        QTableView* grid = d.tracegrid();
        // NUMBER ADDRESS DATA; RWB and IRQB (RAM ADDRESS, RAM DATA)
        QCOMPARE(shown(grid, 0, 0, 2), QStringLiteral("0 211 12A"));
        QCOMPARE(shown(grid, 0, 4, 5), QStringLiteral("211 1"));
        QCOMPARE(shown(grid, 1022, 0, 2), QStringLiteral("3FE 20F 12A"));
        QCOMPARE(shown(grid, 1023, 0, 2), QStringLiteral("3FF 210 12A"));
        QVERIFY(grid->isVisibleTo(d.desk->ptrace));

        const QString path = d.inst.path(QStringLiteral("mytrace.dat"));
        d.prompter.answerFile(path);
        auto* save = d.desk->ptrace->findChild<QToolButton*>(QStringLiteral("ToolButton10"));
        QVERIFY(save);
        save->click();
        const QByteArray bytes = d.inst.read(QStringLiteral("mytrace.dat"));
        const QList<QByteArray> lines = bytes.split('\n');
        QCOMPARE(lines.size(), 1053);   // 1052 lines, each ending in CR LF
        QCOMPARE(lines[0], QByteArray("NUM  ADDR DATA RAM_ADDRESS RAM_DATA\r"));
        QCOMPARE(lines[1], QByteArray("0    211  12A   211           1   \r"));
        QCOMPARE(lines[38], lines[0]);
        QCOMPARE(lines[1051], QByteArray("3FF  210  12A   210           1   \r"));
        QCOMPARE(d.desk->ptrace->tracetable().recNo(), 1024);
    }

    // Find tests the shown columns only: NMIB is hidden for the 4-bit body,
    // shown for the 8-bit body.
    void findOverShownColumns_data()
    {
        QTest::addColumn<int>("chiptype");
        QTest::addColumn<bool>("nmibShown");
        QTest::newRow("4-bit body") << 8 << false;
        QTest::newRow("8-bit body") << 14 << true;
    }
    void findOverShownColumns()
    {
        QFETCH(int, chiptype);
        QFETCH(bool, nmibShown);
        Desk d;
        if (!d.start(chiptype))
            QSKIP("no such chip in the demo selection");
        Tptrace* w = d.desk->ptrace;
        QCOMPARE(w->isFieldVisible(QStringLiteral("NMIB")), nmibShown);
        GridTable& t = w->tracetable();
        t.moveTo(6);
        t.setFieldValue(QStringLiteral("NMIB"), QStringLiteral("Z"));
        t.post();
        t.moveTo(1);
        d.prompter.answerText(QStringLiteral("Z"));
        // Cancel for the question after the hit; "not found" only shows Ok.
        if (nmibShown)
            d.prompter.answerButton(korvan::Prompter::Cancel);
        w->findChild<QAction*>(QStringLiteral("tracefind"))->trigger();
        if (nmibShown) {
            QCOMPARE(d.prompter.last()->caption, QStringLiteral("Trace Find Next "));
            QCOMPARE(t.recNo(), 6);
            QCOMPARE(w->tracefindcolumn(), 14);
        } else {
            QCOMPARE(d.prompter.last()->text, QStringLiteral("not found"));
            QCOMPARE(t.recNo(), 1);
        }
    }

    // The grid's height follows a normal window; a maximised one gives it
    // the sheet's height.
    void gridFollowsTheWindow()
    {
        Desk d;
        QVERIFY(d.start());
        QWidget* frame = d.desk->frameOf(d.desk->ptrace);
        frame->showNormal();
        frame->resize(500, 400);
        QCoreApplication::processEvents();
        QCOMPARE(d.tracegrid()->height(), 320);
        frame->resize(500, 700);
        QCoreApplication::processEvents();
        QCOMPARE(d.tracegrid()->height(), 560);
        frame->showMaximized();
        QCoreApplication::processEvents();
        QCOMPARE(d.tracegrid()->height(), d.tracegrid()->parentWidget()->height());
    }
};

class CommandItemsTest : public QObject {
    Q_OBJECT
private slots:
    // Each tool button and its pop-up item run the same command (one
    // program for the whole table: the windows keep no state between rows
    // but the record moved to first).
    void pairs()
    {
        struct Case {
            const char* window;
            const char* button;
            const char* item;
            int from;
            int to;   // record number after the command
        };
        const Case cases[] = {
            {"pmemory", "ToolButton3", "memorynext", 5, 6},
            {"pmemory", "ToolButton7", "memorynextpage", 5, 21},
            {"pmemory", "ToolButton4", "memoryend", 5, 2048},
            {"pmemory", "ToolButton5", "memoryprevious", 5, 4},
            {"pmemory", "ToolButton8", "memorypreviouspage", 40, 24},
            {"pmemory", "ToolButton6", "memorystart", 5, 1},
            {"ptrace", "ToolButton4", "tracenext", 5, 6},
            {"ptrace", "ToolButton3", "tracenextpage", 5, 29},
            {"ptrace", "ToolButton5", "traceend", 5, 1024},
            {"ptrace", "ToolButton6", "traceprevious", 5, 4},
            {"ptrace", "ToolButton8", "tracepreviouspage", 40, 16},
            {"ptrace", "ToolButton7", "tracestart", 5, 1},
        };
        Desk d;
        QVERIFY(d.start());
        for (const Case& c : cases) {
            const QString window = QLatin1String(c.window);
            QWidget* w = d.desk->form(window);
            GridTable& t = window == QLatin1String("pmemory") ? d.desk->pmemory->memorytable()
                                                              : d.desk->ptrace->tracetable();
            auto* b = w->findChild<QToolButton*>(QLatin1String(c.button));
            auto* a = w->findChild<QAction*>(QLatin1String(c.item));
            QVERIFY2(b && a, c.item);
            t.moveTo(c.from);
            b->click();
            QVERIFY2(t.recNo() == c.to, c.button);
            t.moveTo(c.from);
            a->trigger();
            QVERIFY2(t.recNo() == c.to, c.item);
        }
    }

    // Clear lays a table out afresh: memory ends on the first row, the
    // trace on the last.
    void clear()
    {
        Desk d;
        QVERIFY(d.start());
        GridTable& m = d.desk->pmemory->memorytable();
        m.moveTo(3);
        m.setFieldValue(QStringLiteral("A5"), QStringLiteral("7E"));
        m.post();
        d.desk->pmemory->findChild<QAction*>(QStringLiteral("memoryclear"))->trigger();
        QCOMPARE(shown(d.memorygrid(), 2, 0, 6), QStringLiteral("20 0 0 0 0 0 0"));
        QCOMPARE(m.recNo(), 1);
        d.desk->ptrace->findChild<QToolButton*>(QStringLiteral("ToolButton9"))->click();
        QCOMPARE(shown(d.tracegrid(), 1023, 0, 2), QStringLiteral("3FF 3FF 0"));
        QCOMPARE(d.desk->ptrace->tracetable().recNo(), 1024);
    }
};

KORVAN_TEST_MAIN(MemoryReadBackTest, TraceWindowTest, CommandItemsTest)
#include "test_debugwin_forms_memorytrace.moc"
