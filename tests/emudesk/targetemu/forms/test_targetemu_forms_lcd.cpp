// The ICE LCD window in a whole emudesk against the simulated board in this
// process: its controls, the LCD RAM read after a Reset on LCD chips, the
// continuous read while the target runs under a Go and its end at Stop
// (checked on the board's transcript), the window's own commands, the main
// window's "ICE  LCD" and the close question; an IDE on an LCD chip stays
// open through its timer's polls of the selection. Time is the program's
// clock of the tests (ProgramClock: the run thread's wait for the LCD
// display to give the line back counts its own sleeps, not the display
// thread's); controls are found by their object names.
#include "emudesk/debugwin/breakpoints.h"
#include "../lcdtestsupport.h"

#include "chip/lcdgraph/forms/lcdgraphwindow.h"
#include "chip/lcdgraph/lcdgraphcore.h"
#include "link/frames.h"
#include "link/icetexts.h"
#include "emudesk/targetemu/lcdwindow.h"
#include "emudesk/shell/chipfixture.h"
#include "emudesk/shell/forms/deskrun.h"
#include "emudesk/shell/forms/allwindows.h"
#include "emudesk/debugwin/forms/tpprogram.h"
#include "emudesk/shell/forms/runcontrolui.h"

#include "support/programclock.h"
#include "support/scriptedprompter.h"
#include "shared/selectiontree.h"
#include "support/testinstall.h"
#include "support/oddfiles.h"
#include "support/testmain.h"
#include "support/writelimit.h"
#include "support/boardports.h"

#include <QRegularExpression>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>

using namespace korvan::link;
using namespace emudesk;
using namespace emudesk::test;
using boardsim::BoardMode;
using boardsim::BoardModel;
using boardsim::Space;
using korvan::ScriptedPrompter;

namespace {

QStringList items(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

// One emudesk on a private installation (by default the demo chip kf02:
// chip type 8, a 4-bit body with an LCD), COM1 wired to a board.
struct Desk {
    explicit Desk(BoardMode mode = BoardMode::Normal) : boards(mode), board(boards.shared(1)) {}
    ~Desk()
    {
        if (desk) {
            desk->lcdreader->stopreads();
            settle();
        }
    }

    void start(int chiptype = 8)
    {
        if (chiptype != 8)
            QVERIFY(selectChip(inst, chiptype));
        desk = std::make_unique<Emudesk>(prompter, clock);
        desk->pmainwin->show();
        QVERIFY(desk->pmainwin->startupDone());
        board->clearTranscript();
    }
    Tpmainlcd* lcd() const { return desk->pmainlcd; }
    LcdReader& reader() const { return *desk->lcdreader; }
    RunControl& rc() const { return *desk->state.runcontrol; }
    EmudeskState& state() const { return desk->state; }
    QAction* item(const char* name) const { return desk->pmainwin->item(QLatin1String(name)); }
    void assembled(int bodytype = 2)
    {
        // A listing that holds the reset address, so the stop line is found:
        // the table core's sample starts at F000 (the outside assembler's
        // listing: line number, address, code bytes, source).
        desk->pprogram->loadListing({bodytype == 1 ? QStringLiteral("0003   F000  18 FF      START\tLDX\t#$FF")
                                                   : QStringLiteral("00001  0000  8C01          NOP")}, korvan::TextForm::Utf8);
        state().assembleok = 1;
        state().resetdone = 0;
        item("menureset")->setEnabled(true);
    }
    // The workers have ended and what they posted is applied.
    void settle() { emudesk::test::waitCommandsEnded(*desk); }
    void reset()
    {
        item("menureset")->trigger();
        settle();
    }
    QString errorText() const { return desk->perrorice->errorreadedit()->toPlainText(); }
    bool runControlsEnabled() const
    {
        return lcd()->subbegin()->isEnabled() && lcd()->subcontinuously()->isEnabled()
            && lcd()->rungobutton()->isEnabled() && lcd()->runoncebutton()->isEnabled();
    }

    korvan::test::TestInstall inst;
    ScriptedPrompter prompter;
    korvan::test::ProgramClock clock;
    boardsim::InProcessBoards boards;
    std::shared_ptr<BoardModel> board;
    std::unique_ptr<Emudesk> desk;
};

} // namespace

class LcdWindowTest : public QObject {
    Q_OBJECT
private slots:
    void layout()
    {
        Desk d;
        d.start();
        Tpmainlcd* w = d.lcd();
        QVERIFY(!w->isVisible());
        QCOMPARE(w->windowTitle(), QString());
        QVERIFY(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(w->menuBar()->objectName(), QStringLiteral("lcdmainmenu"));
        const QList<QAction*> menus = w->menuBar()->actions();
        QCOMPARE(menus.value(0)->text(), QStringLiteral("ICE    LCD       "));
        QCOMPARE(menus.value(1)->text(), QStringLiteral("View LCD Graph "));
        QCOMPARE(w->subbegin()->text(), QStringLiteral("Run Once"));
        QCOMPARE(w->subcontinuously()->text(), QStringLiteral("Run and run forward if go command is on"));
        QCOMPARE(w->subend()->text(), QStringLiteral("LCD Run Stop"));
        QCOMPARE(w->viewlcddisplay()->text(), QStringLiteral("LCD Graph"));
        QCOMPARE(w->rungobutton()->text(), QStringLiteral("Run and run forward if go  or trace command is on"));
        QCOMPARE(w->lcdendbutton()->text(), QStringLiteral("LCD Run Stop"));
        QCOMPARE(w->runoncebutton()->text(), QStringLiteral("Run Once"));
        for (const char* name : {"mainmenuuploadlcd", "mainmenuview", "pagelcd", "uploadlcdsheet", "lcdreadeditbox",
                 "lcdreadedit", "lcdupprogress", "lcddataselectgroup", "displayscrollbar", "Label1"})
            QVERIFY2(d.desk->control(w, QLatin1String(name)), name);
        QCOMPARE(w->pagelcd()->tabText(0), QStringLiteral("LCD Data"));
        QCOMPARE(w->lcdreadeditbox()->font().pointSize(), 16);
        QCOMPARE(w->lcdreadedit()->lineWrapMode(), QTextEdit::NoWrap);
        QCOMPARE(w->lcdupprogress()->maximum(), 100);
        QCOMPARE(w->displayscrollbar()->minimum(), 3);
        QCOMPARE(w->displayscrollbar()->maximum(), 15);
        QCOMPARE(w->displayscrollbar()->value(), 3);
        QCOMPARE(w->lcddataselectgroup()->title(), QStringLiteral("dataselect"));
        QVERIFY(!w->lcddataselectgroup()->isVisibleTo(w));
        QCOMPARE(w->lcddataselectindex(), 0);
        QVERIFY(d.runControlsEnabled());
        QVERIFY(w->lcdendbutton()->isEnabled() && w->subend()->isEnabled());
        QCOMPARE(d.state().lcdrunstop.load(), 1);
        QCOMPARE(d.state().lcdcontinuousstop.load(), 1);

        // The display speed goes to the tick and the state.
        w->displayscrollbar()->setValue(7);
        QCOMPARE(d.state().lcddisplayspeed, 7);
        QCOMPARE(d.rc().ticks().lcddisplayspeed(), 7);
    }

    // An IDE started for an LCD chip other than the demo's, with the
    // selection and its copy as rigdesk leaves them, stays open on it: each
    // second's poll of the copy finds its chip still selected. (The copy of
    // another chip's selection closed it within a second, and the next step
    // of a test raced that close.)
    void theIdeStaysOnItsChip_data()
    {
        QTest::addColumn<int>("chiptype");
        QTest::addRow("km01, type 4") << 4;
        QTest::addRow("kx03, type 14") << 14;
        QTest::addRow("kf04, type 25") << 25;
    }
    void theIdeStaysOnItsChip()
    {
        QFETCH(int, chiptype);
        Desk d;
        d.start(chiptype);
        for (int second = 0; second < 3; ++second) {
            d.clock.advance(1000);
            d.desk->pmainwin->systemtimerTimer();
            QCoreApplication::processEvents();
        }
        QCOMPARE(int(d.state().deselectclose), 0);
        QVERIFY(d.desk->pmainwin->isVisible());
        QCOMPARE(d.inst.read(QStringLiteral("icselectcheck.dat")), d.inst.read(QStringLiteral("icselectend.dat")));
    }

    // After a Reset on a chip with an LCD the LCD RAM is read last, with
    // the chip's frame and length, and lands in the window's list.
    void afterReset_data()
    {
        QTest::addColumn<int>("chiptype");
        QTest::addColumn<int>("bodytype");
        QTest::addRow("kf02, type 8") << 8 << 2;
        QTest::addRow("kx03, type 14") << 14 << 1;
        QTest::addRow("kf04, type 25") << 25 << 2;
    }
    void afterReset()
    {
        QFETCH(int, chiptype);
        QFETCH(int, bodytype);
        Desk d;
        d.start(chiptype);
        const LcdReadEntry* e = lcdreadentry(chiptype);
        QVERIFY(e);
        const QByteArray bytes = pattern(e->used, chiptype);
        d.board->poke(Space::Lcd, quint32(e->address), bytes);
        if (bodytype == 1) {
            // The table core's sample on the board (its first instruction
            // and its reset vector): Reset stops on the sample's first line.
            d.board->setCore(boardsim::Core::Table);
            d.board->poke(Space::Flash1, 0xF000, QByteArray::fromHex("18FF"));
            d.board->poke(Space::Flash1, 0xFFFC, QByteArray::fromHex("00F0"));
        }
        d.assembled(bodytype);
        d.reset();
        QCOMPARE(d.state().resetdone.load(), 1);
        // (The IDE's first Reset notes that it cleared the board's
        // breakpoint slots, its last frames.)
        QCOMPARE(d.errorText(), bptext::boardmet());

        // The LCD read on the port the Reset holds, given back at its end.
        const QStringList expectedTail = {
            "DTR 1", "DTR 0",
            QStringLiteral("frame %1 read lcd length %2").arg(BoardModel::hex(lcdreadpacket(*e))).arg(e->used),
            "CTS 1", "DTR 1", QStringLiteral("reply %1 bytes").arg(e->used), "CTS 0", "DTR 0",
        };
        const QStringList t = d.board->transcriptLines();
        const int clear = int(t.indexOf(QRegularExpression(QStringLiteral("frame 08 .*"))));
        QVERIFY(clear > int(expectedTail.size()));
        QCOMPARE(t.mid(clear - expectedTail.size(), expectedTail.size()), expectedTail);
        QCOMPARE(t.last(), QStringLiteral("host closes the line"));
        QCOMPARE(hexFrames(*d.board).count(BoardModel::hex(lcdreadpacket(*e))), 1);

        QCOMPARE(items(d.lcd()->lcdreadeditbox()), expectedLines(*e, bytes, bodytype == 1));
        auto* place = qobject_cast<QStackedWidget*>(d.lcd()->lcdreadeditbox()->parentWidget());
        QCOMPARE(place->currentWidget(), d.lcd()->lcdreadeditbox());
        QCOMPARE(d.lcd()->lcdupprogress()->value(), 100);
        QVERIFY(d.runControlsEnabled());
        QVERIFY(d.lcd()->lcdendbutton()->isEnabled());
        for (int i = 0; i < e->used; ++i)
            QCOMPARE(d.reader().lcdramimage().at(e->address + i), int(quint8(bytes[i])));
    }

    // A chip without an LCD: no LCD frame after a Reset.
    void resetWithoutLcd()
    {
        Desk d;
        d.start(9);
        QCOMPARE(d.state().lcdexevalue, 0);
        d.assembled();
        d.reset();
        QCOMPARE(d.state().resetdone.load(), 1);
        for (const QString& f : hexFrames(*d.board))
            QVERIFY2(!f.startsWith(QStringLiteral("60 ")), qPrintable(f));
        QVERIFY(items(d.lcd()->lcdreadeditbox()).isEmpty());
    }

    // Go on an LCD chip with the real-time display enabled: the LCD RAM is
    // read over and over while the target runs, Stop ends the reading
    // before the Stop frame goes out, and the read-back reads it once more.
    // No frame goes out while another waits for its answer.
    void continuousDuringGo()
    {
        Desk d;
        d.start();
        d.assembled();
        d.reset();
        QCOMPARE(d.state().resetdone.load(), 1);
        QCOMPARE(d.state().lcdrunoption, 0);
        const LcdReadEntry* e = lcdreadentry(8);
        const QByteArray before = pattern(32, 1);
        d.board->poke(Space::Lcd, 0xA0, before);
        d.board->clearTranscript();

        const ChipFacts chip = d.desk->runcontrolui->prepareCommand();
        d.item("menugo")->trigger();

        QVERIFY(korvan::test::waitUntil([&d] { return d.board->frames().size() >= 4; }));
        QVERIFY(korvan::test::waitUntil([&d, &before] { return d.reader().lcdramimage().at(0xA0 + 7) == int(quint8(before[7])); }));
        QVERIFY(d.reader().lcdreading());
        QCOMPARE(d.state().lcdcontinuousstop.load(), 0);
        // The window shows that a read holds the line; Run Once cannot start.
        QCoreApplication::processEvents();
        QVERIFY(!d.lcd()->runoncebutton()->isEnabled());
        QCOMPARE(d.reader().subbeginClick(chip), LcdStart::Busy);

        // The image follows the board while the target runs.
        const QByteArray during = pattern(32, 2);
        d.board->poke(Space::Lcd, 0xA0, during);
        QVERIFY(korvan::test::waitUntil([&d, &during] {
            QCoreApplication::processEvents();
            return d.reader().lcdramimage().at(0xA0 + 7) == int(quint8(during[7]));
        }));
        const QByteArray last = pattern(32, 3);
        d.board->poke(Space::Lcd, 0xA0, last);

        // Stop.
        QVERIFY(korvan::test::waitUntil([&d] { return d.item("menustop")->isEnabled(); }));
        d.item("menustop")->trigger();
        d.settle();
        QCOMPARE(d.errorText(), QString());

        const QStringList frames = hexFrames(*d.board);
        const QString lcdFrame = BoardModel::hex(lcdreadpacket(*e));
        const int stopAt = frames.indexOf(QStringLiteral("58 55 55 01 00"));
        QCOMPARE(frames.value(0), QStringLiteral("A8 55 55 01 00"));
        QVERIFY(stopAt >= 4);
        for (int i = 1; i < stopAt; ++i)
            QCOMPARE(frames[i], lcdFrame);
        QCOMPARE(frames.mid(stopAt + 1),
            QStringList({"70 00 70 20 00 31", "E8 00 00 10 04 31", "50 00 00 10 01 31", lcdFrame}));
        const QString why = interleaving(d.board->transcript());
        QVERIFY2(why.isEmpty(), qPrintable(why));
        // The continuous read ended its last pass (its answer taken) before
        // the Stop frame, on the port Go holds.
        const QStringList t = d.board->transcriptLines();
        const int stopLine = t.indexOf(QStringLiteral("frame 58 55 55 01 00 stop"));
        const int lastLcd = t.lastIndexOf(QStringLiteral("frame %1 read lcd length 32").arg(lcdFrame), stopLine);
        QVERIFY(lastLcd > 0 && stopLine > lastLcd);
        QVERIFY(t.mid(lastLcd, stopLine - lastLcd).contains(QStringLiteral("CTS 0")));
        QVERIFY(!t.mid(lastLcd, stopLine - lastLcd).contains(QStringLiteral("host closes the line")));

        QVERIFY(!d.reader().lcdreading());
        QCOMPARE(d.state().lcdrunstop.load(), 1);
        QCOMPARE(d.state().lcdcontinuousstop.load(), 1);
        QCOMPARE(items(d.lcd()->lcdreadeditbox()), expectedLines(*e, last, false));
        QVERIFY(d.runControlsEnabled());
        QVERIFY(!d.board->hostConnected());
    }

    // "Run Once" from the window: the LCD graph's Run first, then one read
    // in a worker; the wrong mode gives the window's two messages.
    void windowCommands()
    {
        {
            Desk d;
            d.start();
            int graphRuns = 0;
            d.state().hooks.lcdgraphrun = [&graphRuns] { ++graphRuns; };
            const QByteArray bytes = pattern(32, 9);
            d.board->poke(Space::Lcd, 0xA0, bytes);
            d.lcd()->runoncebutton()->click();
            d.settle();
            QCOMPARE(graphRuns, 1);
            QCOMPARE(hexFrames(*d.board), QStringList{"60 A0 00 30 00 31"});
            QCOMPARE(items(d.lcd()->lcdreadeditbox()), expectedLines(*lcdreadentry(8), bytes, false));
            QVERIFY(d.runControlsEnabled());
            QVERIFY(d.prompter.records.isEmpty());

            // The continuous read from the window, ended by "LCD Run Stop".
            d.lcd()->rungobutton()->click();
            QVERIFY(korvan::test::waitUntil([&d] { return d.board->frames().size() >= 4; }));
            QCoreApplication::processEvents();
            QVERIFY(!d.lcd()->subbegin()->isEnabled());
            QCOMPARE(graphRuns, 2);
            d.lcd()->lcdendbutton()->click();
            d.settle();
            QVERIFY(!d.reader().lcdreading());
            QVERIFY(d.runControlsEnabled());
            QVERIFY(!d.board->hostConnected());
            QVERIFY(interleaving(d.board->transcript()).isEmpty());
        }
        {
            Desk d(BoardMode::Download);
            d.start();
            d.lcd()->subbegin()->trigger();
            d.lcd()->subcontinuously()->trigger();
            d.settle();
            QCOMPARE(d.prompter.texts(), QStringList({icetexts::switchToNormalMode, icetexts::switchToNormalModeBox}));
            QVERIFY(d.board->frames().isEmpty());
            QVERIFY(d.runControlsEnabled());
        }
    }

    // "ICE  LCD": the chip type and LCD flag from the selected chip, the
    // data selection back to LCD data; the LCD graph (and the caption) only
    // for a chip with an LCD; the ICE LCD window itself stays hidden.
    void menuIceLcd()
    {
        Desk d;
        d.start();
        QVERIFY(d.item("menulcd")->isEnabled());
        korvan::TreeNode* chip = d.state().selectedchipnode;
        QVERIFY(chip);
        d.state().chiptype = 0;
        d.item("menulcd")->trigger();
        QCOMPARE(d.state().chiptype, 8);
        QCOMPARE(d.state().lcdexevalue, 1);
        QCOMPARE(d.lcd()->windowTitle(), QStringLiteral("ICE LCD ") + chip->text());
        QVERIFY(d.desk->plcddisplay->isVisible());
        QVERIFY(!d.lcd()->isVisible());

        d.desk->plcddisplay->hide();
        d.lcd()->setLcddataselectindex(1);
        korvan::keyValueNode(chip, QStringLiteral("lcdexe"))->setText(QStringLiteral("0"));
        korvan::keyValueNode(chip, QStringLiteral("confirmid"))->setText(QStringLiteral("3"));
        d.item("menulcd")->trigger();
        QCOMPARE(d.state().chiptype, 3);
        QCOMPARE(d.state().lcdexevalue, 0);
        QCOMPARE(d.lcd()->lcddataselectindex(), 0);
        QVERIFY(d.lcd()->lcddataselectgroup()->isEnabled());
        QVERIFY(!d.desk->plcddisplay->isVisible());
        QCOMPARE(d.lcd()->windowTitle(), QStringLiteral("ICE LCD ") + chip->text());

        // "LCD Graph" of the window shows the graph too.
        d.lcd()->viewlcddisplay()->trigger();
        QVERIFY(d.desk->plcddisplay->isVisible());
    }

    // A named pipe, a device or a folder named by the chip's "lcdfilename":
    // the first show of the graph tells it in a box that names it, without
    // waiting on the pipe or reading the device without end, and the window
    // goes on without a map.
    void mapThatIsNoFile_data()
    {
        korvan::test::notAFileRows(true);
    }
    void mapThatIsNoFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        Desk d;
        QString map = kind;
        std::unique_ptr<korvan::test::FifoInPlace> fifo;
        if (kind == QLatin1String("fifo")) {
            map = d.inst.path(QStringLiteral("KFX/KF02/kf02.lcd"));
            fifo = std::make_unique<korvan::test::FifoInPlace>(map);
            QVERIFY(fifo->made());
        } else if (kind == QLatin1String("folder")) {
            map = d.inst.path(QStringLiteral("KFX/KF02"));
        }
        d.start();
        korvan::writeKey(d.state().selectedchipnode, QStringLiteral("lcdfilename"), map);
        d.item("menulcd")->trigger();
        LcdGraphWindow* graph = d.desk->plcddisplay;
        QVERIFY(graph->isVisible());
        QVERIFY(graph->lcdfirstshowdone);
        QCOMPARE(d.prompter.records.size(), 1);
        QCOMPARE(d.prompter.last()->caption, QStringLiteral("file not read"));
        QVERIFY2(d.prompter.last()->text.startsWith(map + QStringLiteral("\n is ") + reason), qPrintable(d.prompter.last()->text));
        QVERIFY(d.prompter.last()->text.contains(QStringLiteral("lcdfilename")));
        if (fifo)
            QVERIFY(!fifo->fired());
        // The window goes on: its commands answer, and its next show asks
        // nothing again.
        QVERIFY(graph->findChild<QPushButton*>(QStringLiteral("Clear"))->isEnabled());
        graph->hide();
        d.item("menulcd")->trigger();
        QVERIFY(graph->isVisible());
        QCOMPARE(d.prompter.records.size(), 1);
    }

    // After a Reset the LCD graph follows the chip's LCD RAM: "ICE  LCD"
    // shows it running, its map commands and editor modes disabled (they do
    // nothing while it runs) and Stop enabled; Stop gives them back.
    void graphShowsThatItRuns()
    {
        Desk d;
        d.start();
        d.assembled();
        d.reset();
        d.item("menulcd")->trigger();
        LcdGraphWindow* graph = d.desk->plcddisplay;
        QVERIFY(graph->isVisible());
        QVERIFY(graph->timer()->isActive());
        const auto button = [graph](const char* name) {
            return graph->findChild<QPushButton*>(QLatin1String(name));
        };
        const char* idleOnly[] = {"Load", "Ldlcd", "Save", "Clear", "Draw", "Fill", "Block", "Probe", "Run"};
        for (const char* name : idleOnly)
            QVERIFY2(!button(name)->isEnabled(), name);
        QVERIFY(button("Stop")->isEnabled());
        QVERIFY(!graph->findChild<QComboBox*>(QStringLiteral("Common"))->isEnabled());
        QTest::mouseClick(button("Ldlcd"), Qt::LeftButton);
        QVERIFY(d.prompter.records.isEmpty());

        QTest::mouseClick(button("Stop"), Qt::LeftButton);
        QVERIFY(!graph->timer()->isActive());
        for (const char* name : idleOnly)
            QVERIFY2(button(name)->isEnabled(), name);
        QVERIFY(!button("Stop")->isEnabled());
        QVERIFY(graph->findChild<QComboBox*>(QStringLiteral("Common"))->isEnabled());
        QTest::mouseClick(button("Ldlcd"), Qt::LeftButton);
        QCOMPARE(d.prompter.count(QStringLiteral("open")), 1);

        QTest::mouseClick(button("Run"), Qt::LeftButton);
        QVERIFY(graph->timer()->isActive());
        QVERIFY(!button("Load")->isEnabled() && button("Stop")->isEnabled());
    }

    // The LCD graph follows the board's LCD RAM in the program's own
    // windows: on km01 (its LCD RAM 010..01F) after "ICE  LCD" and a Reset
    // it runs, the Reset has read the LCD RAM, and its canvas is white while
    // that RAM is 0; once the board's LCD RAM is set, the read of the next
    // Step brings the dots up black, and the reads while the program runs
    // take them down again, all while the graph still runs.
    void graphFollowsTheBoard()
    {
        Desk d;
        d.start(4);
        d.assembled();
        d.item("menulcd")->trigger();
        d.reset();
        QCOMPARE(d.state().resetdone.load(), 1);
        const LcdReadEntry* e = lcdreadentry(4);
        QVERIFY(e);
        QCOMPARE(e->address, 0x010);
        QVERIFY(hexFrames(*d.board).contains(BoardModel::hex(lcdreadpacket(*e))));
        LcdGraphWindow* graph = d.desk->plcddisplay;
        QVERIFY(graph->isVisible());
        QVERIFY(graph->timer()->isActive());
        const auto blackDots = [graph] {
            graph->Timer1Timer();
            int n = 0;
            for (int row = 0; row < kLcdRows; ++row)
                for (int column = 0; column < kLcdColumns; ++column)
                    n += graph->dotColour(column, row) == QColor(Qt::black) ? 1 : 0;
            return n;
        };
        QCOMPARE(blackDots(), 0);

        d.board->poke(Space::Lcd, quint32(e->address), QByteArray(e->used, char(0xFF)));
        d.item("menustepinto")->trigger();
        d.settle();
        QVERIFY(blackDots() > 0);
        QVERIFY(graph->timer()->isActive());

        d.board->poke(Space::Lcd, quint32(e->address), QByteArray(e->used, char(0x00)));
        QVERIFY(korvan::test::waitUntil([&d] { return d.item("menugo")->isEnabled(); }));
        d.item("menugo")->trigger();
        QVERIFY(korvan::test::waitUntil([&] {
            QCoreApplication::processEvents();
            return blackDots() == 0;
        }));
        QVERIFY(graph->timer()->isActive());
        QVERIFY(korvan::test::waitUntil([&d] { return d.item("menustop")->isEnabled(); }));
        d.item("menustop")->trigger();
        d.settle();
        // Every read of the LCD RAM was answered.
        QVERIFY2(!d.errorText().contains(QStringLiteral("did not answer")), qPrintable(d.errorText()));
    }

    // The LCD graph keeps the map's path in the selection tree; when that
    // save fails the user is told which file.
    void graphSelectionThatCannotBeSaved()
    {
        Desk d;
        d.start();
        d.item("menulcd")->trigger();
        auto* save = d.desk->plcddisplay->findChild<QPushButton*>(QStringLiteral("Save"));
        auto* load = d.desk->plcddisplay->findChild<QPushButton*>(QStringLiteral("Ldlcd"));
        QVERIFY(save && load);
        const QString map = d.inst.path(QStringLiteral("panel.lcd"));
        d.prompter.answerFile(map);
        save->click();
        QVERIFY(QFile::exists(map));
        const QByteArray tree = d.inst.read(QStringLiteral("icselect.dat"));
        d.prompter.clear();
        // Another map: the key changes (the same map would change nothing,
        // and nothing would be written).
        const QString other = d.inst.path(QStringLiteral("panel2.lcd"));
        QVERIFY(QFile::copy(map, other));
        {
            korvan::test::WriteLimit full(0);
            d.prompter.answerFile(other);
            load->click();
        }
        QCOMPARE(korvan::test::failedSaves(d.prompter, d.inst.path(QStringLiteral("icselect.dat"))), 1);
        QCOMPARE(d.inst.read(QStringLiteral("icselect.dat")), tree);
    }

    // The close question: No leaves a running read alone; Yes stops the
    // reads and closes the LCD graph.
    void closeQuestion()
    {
        Desk d;
        d.start();
        d.lcd()->rungobutton()->click();
        QVERIFY(korvan::test::waitUntil([&d] { return d.board->frames().size() >= 2; }));
        d.lcd()->show();
        d.desk->plcddisplay->show();

        d.prompter.answerButton(korvan::Prompter::No);
        QVERIFY(!d.lcd()->close());
        QCOMPARE(d.prompter.records.size(), 1);
        QCOMPARE(d.prompter.records[0].caption, QStringLiteral("confirm for leaving LCD "));
        QCOMPARE(d.prompter.records[0].text, lcdtexts::closeQuestion);
        QCOMPARE(d.prompter.records[0].buttons, korvan::Prompter::Yes | korvan::Prompter::No);
        QVERIFY(d.lcd()->isVisible());
        QCOMPARE(d.state().lcdcontinuousstop.load(), 0);
        QVERIFY(d.reader().lcdreading());

        d.prompter.answerButton(korvan::Prompter::Yes);
        QVERIFY(d.lcd()->close());
        QVERIFY(!d.desk->plcddisplay->isVisible());
        d.settle();
        QVERIFY(!d.reader().lcdreading());
        QCOMPARE(d.state().lcdcontinuousstop.load(), 1);
        QVERIFY(d.runControlsEnabled());
    }
};

KORVAN_TEST_MAIN(LcdWindowTest)
#include "test_targetemu_forms_lcd.moc"
