// Go, Stop, Trace Go, Step, the C-line step and View Focus in a whole
// emudesk against the simulated board in this process: the frames the board
// takes and their order, the read-back after a breakpoint and after Stop,
// the stop line in the program window, the refusals, and the Run menu's
// items as each command locks and gives them back; a stop at an address no
// listing line holds. Time is a ManualClock; controls are found by their
// object names.
#include "emudesk/assembler/forms/assemblermenu.h"
#include "emudesk/assembler/clockdelay.h"
#include "link/frames.h"
#include "link/icetexts.h"
#include "emudesk/icelink/readbacktexts.h"
#include "emudesk/icelink/stepsequence.h"
#include "emudesk/shell/chipfixture.h"
#include "emudesk/shell/forms/deskrun.h"
#include "icedesk.h"
#include "tabledesk.h"
#include "emudesk/shell/forms/allwindows.h"
#include "emudesk/debugwin/forms/tpprogram.h"
#include "emudesk/shell/forms/runcontrolui.h"

#include "support/manualclock.h"
#include "support/scriptedprompter.h"
#include "shared/selectiontree.h"
#include "shared/textfile.h"
#include "support/testinstall.h"
#include "support/testmain.h"
#include "support/boardports.h"

#include <QAction>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

using namespace korvan::link;
using namespace emudesk;
using boardsim::BoardMode;
using boardsim::BoardModel;
using boardsim::Space;
using korvan::ScriptedPrompter;

namespace {

using test::hexFrames;
using test::pattern;

const QString kLcdFrame = QStringLiteral("60 A0 00 30 00 31");
const QStringList kReadBack = {"70 00 70 20 00 31", "E8 00 00 10 04 31", "50 00 00 10 01 31"};

// The commands a run locks (the Run menu's pairs, Reset, "Assembler").
const char* const kLocked[] = {"menugo", "buttongo", "menustepinto", "buttonstepinto", "menuruntostop",
    "buttonruntostop", "menuviewfocus", "buttonviewfocus", "menureset", "buttonreset", "menubreakclear",
    "menupasscount"};

// One emudesk on a private installation (the demo chip kf02: chip type 8,
// a 4-bit body with an LCD), COM1 wired to a board. The LCD display while
// running is off unless a test turns it on, so the frames of a run are
// exactly those of the run.
struct Desk : test::IceDesk {
    void start(bool lcd = true)
    {
        if (!lcd)
            QVERIFY(test::selectChip(inst, 8, [](korvan::TreeNode* chip) {
                korvan::writeKey(chip, QStringLiteral("lcdexe"), QStringLiteral("0"));
            }));
        desk = std::make_unique<Emudesk>(prompter, clock);
        desk->pmainwin->show();
        QVERIFY(desk->pmainwin->startupDone());
        state().lcdrunoption = 1;
        state().hooks.stopuserwatchrefresh = [this] { ++userwatchstops; };
        state().hooks.filltracetable = [this] { ++tracefills; };
        state().hooks.startlcdgraph = [this] { ++graphstarts; };
        board->clearTranscript();
    }
    // An assembled program whose listing holds the addresses 0 to 5 on
    // lines 0 to 5.
    void assembled()
    {
        QStringList lines;
        for (int a = 0; a < 6; ++a)
            lines.append(QStringLiteral("0000%1  000%1  8C01          NOP").arg(a));
        desk->pprogram->loadListing(lines, korvan::TextForm::Utf8);
        state().assembleok = 1;
        state().resetdone = 0;
        item("menureset")->setEnabled(true);
        item("buttonreset")->setEnabled(true);
    }
    void reset()
    {
        item("menureset")->trigger();
        settle();
        QCOMPARE(state().resetdone.load(), 1);
        board->clearTranscript();
    }
    // Waits until the run thread has sent its frame and Stop is enabled.
    void running()
    {
        QVERIFY(korvan::test::waitUntil([this] { return board->targetRunning() && enabled("menustop"); }));
        QCOMPARE(state().gorunning.load(), 1);
    }
    int stopline() const { return state().stoplineindex; }
    // The lock of a run: the commands off, Stop on.
    void checkLocked()
    {
        for (const char* name : kLocked)
            QVERIFY2(!enabled(name), name);
        QVERIFY(!enabled("assemblermenu"));
        QVERIFY(enabled("menustop"));
        QVERIFY(enabled("buttonstop"));
    }
    // Everything back after a run, Stop off.
    void checkUnlocked()
    {
        for (const char* name : kLocked)
            QVERIFY2(enabled(name), name);
        QVERIFY(enabled("assemblermenu"));
        QVERIFY(!enabled("menustop"));
        QVERIFY(!enabled("buttonstop"));
        QVERIFY(desk->pprogram->debuglistbox()->isEnabled());
    }

    int userwatchstops = 0;
    int tracefills = 0;
    int graphstarts = 0;
};

// Sets breakpoint slot 0 on the board at address, through the program's
// own link while no action runs.
void setBreakpoint(Desk& d, int address)
{
    IceLink& link = d.rc().link();
    link.ensureiceport();
    QCOMPARE(sendbreakpointframe(link, d.rc().ticks(), breakpointpacket(0, address, 1)), HandshakeEnd::Answered);
    link.closeiceport();
    d.board->clearTranscript();
}

} // namespace

class GoTest : public QObject {
    Q_OBJECT
private slots:
    // After Reset, Go sends A8 55 55 01 00 and locks the commands; the
    // target stops at a breakpoint (RLSD) and the debug area, the RTS
    // pulse, the memory and, on an LCD chip, the LCD RAM are read in that
    // order; the program window marks the stop line; the commands come back.
    void breakpoint_data()
    {
        QTest::addColumn<bool>("lcd");
        QTest::addRow("LCD chip") << true;
        QTest::addRow("chip without LCD") << false;
    }
    void breakpoint()
    {
        QFETCH(bool, lcd);
        Desk d;
        d.start(lcd);
        d.assembled();
        d.reset();
        setBreakpoint(d, 3);
        d.board->poke(Space::Data, 0, pattern(256, 4));

        const int stops = d.userwatchstops;
        d.item("menugo")->trigger();
        QVERIFY(!d.enabled("menugo"));
        QCOMPARE(d.state().gobusy.load(), 1);
        QCOMPARE(d.userwatchstops, stops + 1);
        d.running();
        QCoreApplication::processEvents();
        d.checkLocked();
        QCOMPARE(hexFrames(*d.board), QStringList({"A8 55 55 01 00"}));

        QVERIFY(d.board->hitBreakpoint(0));
        d.settle();
        QStringList frames = QStringList({"A8 55 55 01 00"}) + kReadBack;
        if (lcd)
            frames.append(kLcdFrame);
        QCOMPARE(hexFrames(*d.board), frames);
        const QStringList t = d.board->transcriptLines();
        const int area = int(t.indexOf(QStringLiteral("frame E8 00 00 10 04 31 read register length 1024")));
        const int rts = int(t.indexOf(QStringLiteral("RTS 1")));
        const int memory = int(t.indexOf(QStringLiteral("frame 50 00 00 10 01 31 read data length 256")));
        QVERIFY(area > 0 && area < rts && rts < memory);
        QCOMPARE(t[rts + 1], QStringLiteral("RTS 0"));
        QVERIFY(!d.board->hostConnected());

        QCOMPARE(d.errorText(), QString());
        QCOMPARE(d.stopline(), 3);
        QCOMPARE(d.state().stopprogramcounter.load(), 3);
        QCOMPARE(d.desk->pprogram->debuglistbox()->currentRow(), 3);
        QCOMPARE(d.rc().images().memorybyte(0xFF), quint8(pattern(256, 4)[0xFF]));
        QCOMPARE(d.state().gobusy.load(), 0);
        QCOMPARE(d.state().gorunning.load(), 0);
        QCOMPARE(d.state().gothreadrunning.load(), 0);
        // The LCD display while running is off: no LCD graph.
        QCOMPARE(d.graphstarts, 0);
        d.checkUnlocked();
    }

    // Stop during a run: the DTR pulse, 58 55 55 01 00, then the read-back
    // after the stop signal; the stop line is where the target stopped
    // (two steps on from the Reset).
    void stop()
    {
        Desk d;
        d.start();
        d.assembled();
        d.reset();
        d.item("menustepinto")->trigger();
        d.item("buttonstepinto")->trigger();
        QCOMPARE(d.stopline(), 2);
        d.board->clearTranscript();

        d.item("buttongo")->trigger();
        d.running();
        d.item("menustop")->trigger();
        QVERIFY(!d.enabled("menustop"));
        d.settle();
        QCOMPARE(hexFrames(*d.board), QStringList({"A8 55 55 01 00", "58 55 55 01 00"}) + kReadBack + QStringList({kLcdFrame}));
        const QStringList t = d.board->transcriptLines();
        const int stopAt = int(t.indexOf(QStringLiteral("frame 58 55 55 01 00 stop")));
        QVERIFY(stopAt > 2);
        QCOMPARE(t.mid(stopAt - 2, 2), QStringList({"DTR 1", "DTR 0"}));
        QCOMPARE(d.errorText(), QString());
        QCOMPARE(d.stopline(), 2);
        QCOMPARE(d.state().stoprequest.load(), 0);
        QVERIFY(!d.board->targetRunning());
        d.checkUnlocked();

        // Stop with nothing running does nothing but stop the user watch.
        const int stops = d.userwatchstops;
        d.board->clearTranscript();
        d.desk->runcontrolui->menustopClick();
        QCOMPARE(d.state().stoprequest.load(), 0);
        QCOMPARE(d.userwatchstops, stops + 1);
        QVERIFY(d.board->transcript().isEmpty());
    }

    // Go before any Reset the ICE answered only stops the user watch; Go
    // with the board in download mode gives the refusal and sends nothing.
    void refusals()
    {
        Desk d;
        d.start();
        d.assembled();
        d.desk->runcontrolui->menugoClick();
        d.settle();
        QCOMPARE(d.userwatchstops, 1);
        QCOMPARE(d.state().gobusy.load(), 0);
        QVERIFY(d.board->transcript().isEmpty());

        d.reset();
        d.board->setMode(BoardMode::Download);
        d.board->clearTranscript();
        d.item("menugo")->trigger();
        d.settle();
        QCOMPARE(d.errorText(), icetexts::switchToNormalMode);
        QVERIFY(d.board->frames().isEmpty());
        QVERIFY(!d.board->hostConnected());
        QVERIFY(d.enabled("menugo"));
        QVERIFY(!d.enabled("menustop"));
        QCOMPARE(d.state().gobusy.load(), 0);
        QCOMPARE(d.state().gorunning.load(), 0);

        // Step refuses the same way, in the error window, and comes back.
        d.item("menustepinto")->trigger();
        QCOMPARE(d.errorText(), icetexts::switchToNormalMode);
        QVERIFY(d.board->frames().isEmpty());
        QVERIFY(d.enabled("menustepinto"));
        QCOMPARE(d.state().stepbusy.load(), 0);

        // A port that does not open: the connect-failure text, nothing sent.
        d.board->setMode(BoardMode::Normal);
        d.board->clearTranscript();
        d.boards.failNextOpen(1, SerialPort::OpenResult::NotOpened);
        d.item("menugo")->trigger();
        d.settle();
        QCOMPARE(d.errorText(), icetexts::connectFail);
        QVERIFY(d.board->transcript().isEmpty());
        QVERIFY(d.enabled("menugo"));
        QCOMPARE(d.state().gobusy.load(), 0);
    }

    // The program closing while Go runs with the LCD real-time display:
    // the close's worker stop ends the run loop and the LCD reading without
    // a Stop frame; the target keeps running.
    void closeDuringRun()
    {
        Desk d;
        d.start();
        d.assembled();
        d.reset();
        d.state().lcdrunoption = 0;
        d.item("menugo")->trigger();
        d.running();
        QVERIFY(korvan::test::waitUntil([&d] { return d.board->frames().size() >= 2; }));
        QCOMPARE(d.state().workers.stopAll(WorkerStops::kExitBoundMs), QStringList());
        const QStringList frames = hexFrames(*d.board);
        QCOMPARE(frames.first(), QStringLiteral("A8 55 55 01 00"));
        QCOMPARE(frames.mid(1), QStringList(frames.size() - 1, kLcdFrame));
        QVERIFY(d.board->targetRunning());
        QCOMPARE(d.state().gobusy.load(), 0);
        QCOMPARE(d.state().lcdcontinuousstop.load(), 1);
        QCOMPARE(d.graphstarts, 1);
    }

    // The ICE gives no stop signal after the Stop frame: it did not take
    // the Stop, told once in Stop's words; nothing read after it; the
    // target may still run, so Stop and Reset stay open and the run keys
    // shut (the table test presses Stop again and Reset).
    void stopWithoutAnswer()
    {
        Desk d;
        d.start();
        d.assembled();
        d.reset();
        d.item("menugo")->trigger();
        d.running();
        boardsim::Faults f;
        f.noAnswer = true;
        d.board->setFaults(f);
        d.item("menustop")->trigger();
        d.settle();
        QCOMPARE(d.errorText(), readbacktexts::stopNotTaken(QStringLiteral("Stop"), 800));
        QCOMPARE(hexFrames(*d.board).last(), QStringLiteral("58 55 55 01 00"));
        QCOMPARE(d.state().gorunning.load(), 1);
        QVERIFY(d.enabled("menustop"));
        QVERIFY(d.enabled("menureset"));
        for (const char* name : {"menugo", "menustepinto", "menuruntostop"})
            QVERIFY2(!d.enabled(name), name);
    }
};

class TraceGoTest : public QObject {
    Q_OBJECT
private slots:
    // Trace Go sends the op of the Trace Options item; at the breakpoint
    // stop the trace memory is read first (two reads for the 4-bit body),
    // then the debug area, memory and LCD RAM; the trace buffer, the trace
    // text and the trace window's table follow.
    void breakpoint()
    {
        Desk d;
        d.start();
        d.assembled();
        d.reset();
        const QStringList ops = {"3C 55 55 01 00", "39 55 55 01 00", "3A 55 55 01 00"};
        for (int option = 0; option < 3; ++option) {
            d.state().traceoption = option;
            const QByteArray trace = pattern(8192, option);
            d.board->poke(Space::Trace, 0, trace);
            d.board->clearTranscript();

            d.item("menuruntostop")->trigger();
            QVERIFY(!d.enabled("menuruntostop"));
            QCOMPARE(d.state().tracebusy.load(), 1);
            d.running();
            QCoreApplication::processEvents();
            d.checkLocked();
            QCOMPARE(d.board->traceOption(), option);
            QVERIFY(d.board->tracing());

            d.board->stopTarget(quint16(option + 3));
            d.settle();
            QCOMPARE(hexFrames(*d.board),
                QStringList({ops[option], "78 00 00 10 10 31", "78 00 10 10 0C 31"}) + kReadBack
                    + QStringList({kLcdFrame}));
            for (int i : {0, 1023, 4096, 4096 + 3071})
                QCOMPARE(d.rc().images().tracebyte(i), quint8(trace[i]));
            QCOMPARE(d.tracefills, option + 1);
            QStringList text;
            QVERIFY(korvan::readTextLines(d.inst.path(QStringLiteral("icetemp.dat")), text));
            QCOMPARE(text.size(), 512);
            QCOMPARE(text[256].left(5), QStringLiteral("1000 "));
            QCOMPARE(d.desk->preaddebug->tracereadedit()->toPlainText().split(QLatin1Char('\n')), text);
            QCOMPARE(d.errorText(), QString());
            QCOMPARE(d.stopline(), option + 3);
            QCOMPARE(d.state().tracebusy.load(), 0);
            QCOMPARE(d.state().tracerunning.load(), 0);
            QCOMPARE(d.state().gorunning.load(), 0);
            d.checkUnlocked();
        }
    }

    // Stop during a trace run: the Stop frame, then the trace read after
    // the stop signal and the rest of the read-back.
    void stop()
    {
        Desk d;
        d.start();
        d.assembled();
        d.reset();
        d.item("buttonruntostop")->trigger();
        d.running();
        d.item("buttonstop")->trigger();
        d.settle();
        QCOMPARE(hexFrames(*d.board),
            QStringList({"3C 55 55 01 00", "58 55 55 01 00", "78 00 00 10 10 31", "78 00 10 10 0C 31"}) + kReadBack
                + QStringList({kLcdFrame}));
        QCOMPARE(d.tracefills, 1);
        QCOMPARE(d.errorText(), QString());
        d.checkUnlocked();
    }

    // In download mode Trace Go refuses with a message box (not the error
    // window) and comes back.
    void downloadMode()
    {
        Desk d;
        d.start();
        d.assembled();
        d.reset();
        d.board->setMode(BoardMode::Download);
        d.board->clearTranscript();
        d.item("menuruntostop")->trigger();
        d.settle();
        QCOMPARE(d.prompter.records.size(), 1);
        QCOMPARE(d.prompter.records[0].caption, runtexts::messageCaption);
        QCOMPARE(d.prompter.records[0].text, icetexts::switchToNormalMode);
        QCOMPARE(d.errorText(), QString());
        QVERIFY(d.board->frames().isEmpty());
        QVERIFY(d.enabled("menuruntostop"));
        QVERIFY(!d.enabled("menustop"));
        QCOMPARE(d.state().tracebusy.load(), 0);
    }
};

class StepTest : public QObject {
    Q_OBJECT
private slots:
    // Step: 28 55 55 01 00, the step form of the read-back, the stop line
    // one on; Step comes back. Refused before Reset, while the last step's
    // stop line is pending, and while the LCD window reads.
    void step()
    {
        Desk d;
        d.start();
        d.assembled();
        d.item("menustepinto")->setEnabled(true);
        d.item("menustepinto")->trigger();
        QVERIFY(d.board->transcript().isEmpty());

        d.reset();
        d.item("menustepinto")->trigger();
        QCOMPARE(hexFrames(*d.board), QStringList({"28 55 55 01 00"}) + kReadBack + QStringList({kLcdFrame}));
        QCoreApplication::processEvents();
        QCOMPARE(d.stopline(), 1);
        QCOMPARE(d.state().steprefreshpending.load(), 0);
        QCOMPARE(d.state().stepbusy.load(), 0);
        QCOMPARE(d.errorText(), QString());
        QVERIFY(d.enabled("menustepinto"));
        QVERIFY(d.enabled("buttonstepinto"));
        d.checkUnlocked();

        d.board->clearTranscript();
        d.state().steprefreshpending = 1;
        d.item("menustepinto")->trigger();
        QVERIFY(d.board->transcript().isEmpty());
        d.state().steprefreshpending = 0;

        d.state().lcdcontinuousstop = 0;
        d.item("buttonstepinto")->trigger();
        QCOMPARE(d.prompter.texts(), QStringList({runtexts::closeLcdDisplay}));
        QVERIFY(d.board->transcript().isEmpty());
        d.state().lcdcontinuousstop = 1;
    }

    // The C single-step button's step: with no C list file to decide by, a
    // single step and the whole read-back; Step and the button come back.
    void cstep()
    {
        Desk d;
        d.start();
        d.assembled();
        d.reset();
        d.state().clistmissing = 1;
        // The button as the C mode shows it: it stands for its command (and
        // its key), which is shown and enabled with it.
        QPushButton* button = d.desk->pprogram->csinglestep();
        button->setVisible(true);
        button->setEnabled(true);
        QVERIFY(d.desk->pprogram->csinglestepaction()->isEnabled());
        button->click();
        QCOMPARE(hexFrames(*d.board),
            QStringList({"28 55 55 01 00", "70 00 70 20 00 31"}) + kReadBack + QStringList({kLcdFrame}));
        QCoreApplication::processEvents();
        QVERIFY(button->isEnabled());
        QVERIFY(d.desk->pprogram->csinglestepaction()->isEnabled());
        QVERIFY(d.enabled("menustepinto"));
        QCOMPARE(d.stopline(), 1);
    }

    // View Focus shows the stop line again; before Reset it does nothing.
    void viewFocus()
    {
        Desk d;
        d.start();
        d.assembled();
        d.desk->runcontrolui->menuviewfocusClick();
        d.settle();
        QCOMPARE(d.state().viewfocusrequest.load(), 0);
        QCOMPARE(d.stopline(), -1);

        d.reset();
        d.item("menustepinto")->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(d.stopline(), 1);
        d.board->clearTranscript();
        d.desk->pprogram->debuglistbox()->setCurrentRow(5);
        d.item("menuviewfocus")->trigger();
        d.settle();
        QCOMPARE(d.state().viewfocusrequest.load(), 0);
        QCOMPARE(d.desk->pprogram->debuglistbox()->currentRow(), 1);
        QVERIFY(d.board->transcript().isEmpty());
    }
};

class DemoTest : public QObject {
    Q_OBJECT
private slots:
    // What a new user does with the demo chip: the Assembler command on the
    // demo program, Reset, Go, Stop, Step; each stop marks its line in the
    // assembled listing.
    void assembleResetGoStopStep()
    {
        Desk d;
        const QString oldFolder = QDir::currentPath();
        d.start();
        d.desk->pmainwin->systemtimer()->stop();
        d.item("assemblermenu")->trigger();
        for (int i = 0; i < 4000 && d.desk->assembler->busy(); ++i) {
            d.clock.advance(20);
            QTest::qWait(2 * asm8::ClockDelay::kLookMs);
        }
        QDir::setCurrent(oldFolder);
        QVERIFY(!d.desk->assembler->busy());
        QCOMPARE(d.state().assembleok.load(), 1);
        QVERIFY(d.desk->pprogram->listing().count() > 2);

        d.reset();
        // (The IDE's first Reset notes that it cleared the board's
        // breakpoint slots.)
        QCOMPARE(d.errorText(), bptext::boardmet());
        const int resetLine = d.stopline();
        QVERIFY(resetLine >= 0);
        QVERIFY(d.desk->pprogram->listing().line(resetLine).contains(QStringLiteral("0000")));

        d.item("menugo")->trigger();
        d.running();
        d.item("menustop")->trigger();
        d.settle();
        QCOMPARE(d.errorText(), QString());
        QCOMPARE(d.stopline(), resetLine);
        d.checkUnlocked();

        d.item("menustepinto")->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(d.errorText(), QString());
        QVERIFY(d.stopline() > resetLine);
        QVERIFY(d.desk->pprogram->listing().line(d.stopline()).contains(QStringLiteral("0001")));
        QCOMPARE(hexFrames(*d.board).filter(QStringLiteral("55 55 01 00")),
            QStringList({"A8 55 55 01 00", "58 55 55 01 00", "28 55 55 01 00"}));
    }
};

class UnlistedStopTest : public QObject {
    Q_OBJECT
private slots:
    // A stop at an address no listing line holds, after a good stop on a
    // line (and a breakpoint on another): the program counter the board's,
    // the stop told once (in C mode too), and no stop mark anywhere: the
    // editor selects no source line, no listing line is the stop line (each
    // looks as its breakpoint says), no C window marks a line.
    void noMarkAnywhere_data()
    {
        QTest::addColumn<int>("chip");
        QTest::newRow("kf02") << test::kKf02;
        QTest::newRow("ka08, C mode") << test::kKa08;
    }
    void noMarkAnywhere()
    {
        QFETCH(int, chip);
        test::TableDesk d;
        d.startat(chip, false);
        if (QTest::currentTestFailed())
            return;
        const int breakline = d.listingline(d.cmode ? 2 : 3);
        QVERIFY(breakline >= 0);
        test::clickListingLine(*d.desk, breakline);
        QVERIFY(d.listing()->item(breakline)->isSelected());
        d.desk->perrorice->clearIceErrors();

        d.run(false);
        d.board->stopTarget(0x0F00);
        d.settle();
        QCOMPARE(d.board->programCounter(), quint16(0x0F00));
        QCOMPARE(d.label(d.desk->pprogram, "programcounterstatictext"), QStringLiteral("0F00"));
        QCOMPARE(d.desk->perrorice->lines(),
            QStringList{QStringLiteral("Breakaddress  0F00  on ICE is not found for instruction run ")});
        QCOMPARE(d.state().stoplineindex, -1);
        QVERIFY2(d.desk->pprogram->programedit()->textCursor().selectedText().isEmpty(),
            qPrintable(d.desk->pprogram->programedit()->textCursor().selectedText()));
        for (int i = 0; i < d.listing()->count(); ++i)
            QVERIFY2(d.listing()->item(i)->isSelected() == (i == breakline), qPrintable(QString::number(i)));
        QCOMPARE(d.markedmodules(), 0);
        // The run is over as after any stop.
        d.checkRunOver();
    }
};

KORVAN_TEST_MAIN(GoTest, TraceGoTest, StepTest, DemoTest, UnlistedStopTest)
#include "test_icelink_forms_gostep.moc"
