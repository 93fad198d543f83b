// Reset, the read-back and the read windows in a whole emudesk against the
// simulated board in this process: the board's transcript of a Reset, the
// run commands' gate, the dumps of the Read Debug and Trace and Read Memory
// windows, the error texts, and the windows' own commands. Time is a
// ManualClock; controls are found by their object names.
#include "link/frames.h"
#include "link/icetexts.h"
#include "emudesk/icelink/readbacktexts.h"
#include "emudesk/shell/forms/deskrun.h"
#include "icedesk.h"
#include "emudesk/shell/forms/allwindows.h"
#include "emudesk/debugwin/breakpoints.h"
#include "emudesk/debugwin/forms/tpprogram.h"
#include "emudesk/shell/forms/runcontrolui.h"

#include "support/manualclock.h"
#include "support/scriptedprompter.h"
#include "shared/textfile.h"
#include "support/testinstall.h"
#include "support/testmain.h"
#include "support/boardports.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>

using namespace korvan::link;
using namespace emudesk;
using boardsim::BoardMode;
using boardsim::BoardModel;
using boardsim::Faults;
using boardsim::Space;
using korvan::ScriptedPrompter;

namespace {

QByteArray pattern(int size, int seed)
{
    return test::pattern(size, seed, 0xFF, 11);
}

using test::hexFrames;
using test::items;

// One emudesk on a private installation (the demo chip kf02: chip type 8,
// a 4-bit body with an LCD, "fsrseries" false), COM1 wired to a board.
struct Desk : test::IceDesk {
    explicit Desk(BoardMode mode = BoardMode::Normal) : IceDesk(mode) {}

    void start()
    {
        desk = std::make_unique<Emudesk>(prompter, clock);
        desk->pmainwin->show();
        QVERIFY(desk->pmainwin->startupDone());
        board->clearTranscript();
    }
    // What the assembler's back end leaves after an assembly without error.
    void assembled()
    {
        // A listing that holds the reset address, so the stop line is found.
        desk->pprogram->loadListing({QStringLiteral("00001  0000  8C01          NOP")}, korvan::TextForm::Utf8);
        state().assembleok = 1;
        state().resetdone = 0;
        item("menureset")->setEnabled(true);
        item("buttonreset")->setEnabled(true);
    }
    void reset()
    {
        item("menureset")->trigger();
        settle();
        QVERIFY(enabled("menureset"));
    }
    // Starts the target running: a Go frame through a port of its own.
    void runTarget()
    {
        std::unique_ptr<SerialPort> port = createPort(1);
        QCOMPARE(port->open(), SerialPort::OpenResult::Opened);
        const QByteArray go = runpacket(runop::go);
        QCOMPARE(port->write(go), qint64(go.size()));
        port->close();
        board->clearTranscript();
    }
};

const char* const kRunCommands[] = {"menugo", "buttongo", "menustepinto", "buttonstepinto", "menuruntostop",
    "buttonruntostop", "menuviewfocus", "buttonviewfocus"};

} // namespace

class ResetTest : public QObject {
    Q_OBJECT
private slots:
    // The board's transcript of a Reset: the mode probe, the reset frame,
    // the probe after the stop signal, the debug block and register area,
    // the RTS pulse, then the memory and the LCD reads; on this IDE's first
    // Reset the frames of "BP clear" that empty the board's breakpoint slots
    // it has not set (told once); all on the one port the Reset holds until
    // its end. A second Reset sends no breakpoint frame.
    void transcript()
    {
        Desk d;
        d.start();
        d.assembled();
        d.reset();
        QStringList expected = {
            "host opens the line",
            "DTR 1", "DTR 0",
            "frame 1A 55 55 01 00 reset, trace option 0",
            "DTR 1", "DTR 0",
            "frame 70 00 70 20 00 31 read debug length 16",
            "CTS 1", "DTR 1", "reply 16 bytes", "CTS 0", "DTR 0",
            "frame E8 00 00 10 04 31 read register length 1024",
            "CTS 1", "DTR 1", "reply 1024 bytes", "CTS 0", "DTR 0",
            "RTS 1", "RTS 0",
            "DTR 1", "DTR 0",
            "frame 50 00 00 10 01 31 read data length 256",
            "CTS 1", "DTR 1", "reply 256 bytes", "CTS 0", "DTR 0",
            // kf02 has an LCD: its LCD RAM is read last.
            "DTR 1", "DTR 0",
            "frame 60 A0 00 30 00 31 read lcd length 32",
            "CTS 1", "DTR 1", "reply 32 bytes", "CTS 0", "DTR 0",
        };
        const QStringList reads = expected;
        for (int slot = 0; slot < 8; ++slot)
            expected << QStringLiteral("frame 0%1 00 00 FF FF breakpoint slot %2 address 0000 pass word FFFF")
                            .arg(QString::number(8 + slot, 16).toUpper())
                            .arg(slot)
                     << "CTS 1" << "DTR 1" << "CTS 0" << "DTR 0";
        expected << "host closes the line";
        QCOMPARE(d.board->transcriptLines(), expected);
        QCOMPARE(d.errorText(), bptext::boardmet());
        QVERIFY(d.prompter.texts().isEmpty());

        d.board->clearTranscript();
        d.reset();
        QCOMPARE(d.board->transcriptLines(), reads + QStringList{"host closes the line"});
        QCOMPARE(d.errorText(), QString());
    }

    // Go, Step, Trace Go and View Focus stay off until a Reset the ICE
    // answers: not without an assembly, not when the ICE gives no stop
    // signal; Reset itself comes back each time.
    void gate()
    {
        Desk d;
        d.start();
        for (const char* name : kRunCommands)
            QVERIFY2(!d.enabled(name), name);

        // No good assembly: the handler stops before any frame.
        d.desk->runcontrolui->menuresetClick();
        d.settle();
        QVERIFY(d.board->frames().isEmpty());

        d.assembled();
        d.runTarget();
        Faults f;
        f.noAnswer = true;
        d.board->setFaults(f);
        d.reset();
        QCOMPARE(d.state().resetdone.load(), 0);
        QCOMPARE(d.state().icenoresponse.load(), 1);
        for (const char* name : kRunCommands)
            QVERIFY2(!d.enabled(name), name);
        // The stop signal is the board's answer to the reset frame.
        QVERIFY2(d.errorText().startsWith(
                     QStringLiteral("Reset: the board did not answer within 0.8 s after 0 of 4 reads; the transfer has ended.")),
            qPrintable(d.errorText()));

        d.board->setFaults(Faults());
        d.board->stopTarget(0x0123);
        d.reset();
        QCOMPARE(d.state().resetdone.load(), 1);
        QCOMPARE(d.state().icenoresponse.load(), 0);
        for (const char* name : kRunCommands)
            QVERIFY2(d.enabled(name), name);
        QVERIFY(!d.enabled("menustop"));
        // The IDE's first good Reset notes that it cleared the board's
        // breakpoint slots.
        QCOMPARE(d.errorText(), bptext::boardmet());
        // The first good Reset after the assembly arms "BP clear on screen
        // and HW ICE" once.
        QCOMPARE(d.state().breakclearenabledonce, Byte(1));
        QVERIFY(d.enabled("menubreakclear"));
        QVERIFY(!d.enabled("menuinsert"));
        QVERIFY(d.enabled("assemblermenu"));
        QVERIFY(d.desk->pprogram->debuglistbox()->isEnabled());
    }

    // The dumps the read-back leaves in the two read windows, and the
    // images behind them.
    void dumps()
    {
        Desk d;
        d.start();
        QByteArray block = pattern(16, 0x21);
        block[15] = char(0xFE);
        d.board->poke(Space::Debug, 0x7000, block);
        d.board->poke(Space::Register, 0, pattern(1024, 0x42));
        d.board->poke(Space::Data, 0, pattern(256, 0x07));
        d.assembled();
        d.reset();

        // The reset frame puts the target at 0: the board's debug block
        // holds program counter 0 in bytes 10 and 11.
        block[10] = block[11] = 0;
        Tpreaddebug* rd = d.desk->preaddebug;
        const QStringList debug = items(rd->debugreadeditbox());
        QCOMPARE(debug.size(), 65);
        QString first = QStringLiteral("7000 ");
        for (int i = 0; i < 16; ++i)
            first += QStringLiteral("%1 ").arg(i == 15 ? 2 : quint8(block[i]), 2, 16, QLatin1Char('0')).toUpper();
        QCOMPARE(debug[0], first);
        // Low nibbles for the 4-bit body.
        const QByteArray regs = pattern(1024, 0x42);
        QString line = QStringLiteral("3F0 ");
        for (int i = 0x3F0; i < 0x400; ++i)
            line += QStringLiteral("0%1 ").arg(quint8(regs[i]) & 0x0F, 1, 16).toUpper();
        QCOMPARE(debug[64], line);
        QCOMPARE(rd->readdebuguplabel()->text(), QStringLiteral("400H"));
        QCOMPARE(rd->readdebugprogress()->value(), 100);
        // The read-back hid the window: its uploads are shut while it is
        // hidden, and open again once the user shows it.
        QVERIFY(!rd->isVisible());
        QVERIFY(!rd->uploaddebugdatabutton()->isEnabled());
        QVERIFY(!rd->subuploadtracedata()->isEnabled());
        d.item("menudebugandtrace")->trigger();
        QVERIFY(rd->isVisible());
        QVERIFY(rd->uploaddebugdatabutton()->isEnabled());
        QVERIFY(rd->subuploadtracedata()->isEnabled());

        Tpreadmemory* rm = d.desk->preadmemory;
        const QStringList memory = items(rm->memoryreadeditbox());
        QCOMPARE(memory.size(), 16);
        const QByteArray data = pattern(256, 0x07);
        QString last = QStringLiteral("F0 ");
        for (int i = 0xF0; i < 0x100; ++i)
            last += QStringLiteral("%1 ").arg(quint8(data[i]), 2, 16, QLatin1Char('0')).toUpper();
        QCOMPARE(memory[15], last);
        QCOMPARE(memory[0].left(3), QStringLiteral("00 "));
        QCOMPARE(rm->readmemoryuplabel()->text(), QStringLiteral("100H"));
        QCOMPARE(rm->readmemoryprogress()->value(), 100);
        QVERIFY(!rm->isVisible());
        QVERIFY(!rm->subuploadmemorydata()->isEnabled());
        d.item("menumemorytemp")->trigger();
        QVERIFY(rm->isVisible());
        QVERIFY(rm->subuploadmemorydata()->isEnabled());
        QVERIFY(rm->memoryreadedit()->toPlainText().isEmpty());

        QCOMPARE(d.rc().images().debugprogramcounter(), 0);
        QCOMPARE(d.rc().images().debugstate(9), quint8(block[9]));
        QCOMPARE(d.rc().images().registerbyte(0x3FF), quint8(regs[0x3FF]) & 0x0F);
        QCOMPARE(d.rc().images().memorybyte(0xFF), quint8(data[0xFF]));
        // The windows' refresh works on the program's images, which took
        // the read-back's.
        const TargetImages& shown = d.desk->targetimages;
        QCOMPARE(shown.debugstateblock[9], quint8(block[9]));
        QCOMPARE(shown.registerimage[0x3FF], quint8(regs[0x3FF]) & 0x0F);
        QCOMPARE(shown.memoryimage[0xFF], quint8(data[0xFF]));
    }

    // The error texts: the board switched to download mode, a port that
    // does not open, a board that answers no read.
    void errorTexts()
    {
        {
            Desk d(BoardMode::Download);
            d.start();
            d.assembled();
            d.reset();
            QCOMPARE(d.errorText(), icetexts::switchToNormalMode);
            QVERIFY(d.board->frames().isEmpty());
            QVERIFY(!d.enabled("menugo"));
            QCOMPARE(d.state().resetdone.load(), 0);
            QVERIFY(d.desk->perrorice->isVisible());
        }
        {
            Desk d;
            d.start();
            d.assembled();
            d.boards.failNextOpen(1, SerialPort::OpenResult::NotOpened);
            d.reset();
            QCOMPARE(d.errorText(), icetexts::connectFail);
            QVERIFY(d.board->transcript().isEmpty());
            QVERIFY(!d.enabled("menugo"));
        }
        {
            // The stop signal is there but no read frame is answered: the
            // read-back ends at its debug read, within that read's bound,
            // with one message naming Reset; nothing is read after it, and
            // the read windows show nothing as this stop's.
            Desk d;
            d.start();
            d.assembled();
            Faults f;
            f.noAnswer = true;
            d.board->setFaults(f);
            d.reset();
            QVERIFY2(d.errorText().startsWith(
                         QStringLiteral("Reset: the board did not answer within 1.0 s after 0 of 4 reads; the transfer has ended.")),
                qPrintable(d.errorText()));
            QCOMPARE(d.errorText().count(QLatin1Char('\n')), 1);
            QCOMPARE(hexFrames(*d.board), QStringList({"1A 55 55 01 00", "70 00 70 20 00 31"}));
            QVERIFY(items(d.desk->preadmemory->memoryreadeditbox()).isEmpty());
            QCOMPARE(d.desk->preadmemory->readmemoryuplabel()->text(), QStringLiteral("0H"));
            QVERIFY(items(d.desk->preaddebug->debugreadeditbox()).isEmpty());
            QCOMPARE(d.desk->preaddebug->readdebuguplabel()->text(), QStringLiteral("0H"));
        }
    }

    // COM2 from the status tree is the port a Reset opens.
    void comPortFromStatus()
    {
        Desk d;
        d.start();
        d.state().icelink.comport = 2;
        d.assembled();
        d.reset();
        QVERIFY(d.board->frames().isEmpty());
        // reset, debug, register, memory, LCD, and (this IDE's first Reset)
        // the eight breakpoint slots emptied
        QCOMPARE(d.boards.board(2).frames().size(), 5 + 8);
    }
};

class ReadWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void layout()
    {
        Desk d;
        d.start();
        Tpreaddebug* rd = d.desk->preaddebug;
        QCOMPARE(rd->windowTitle(), QStringLiteral("Read Debug and Trace"));
        QVERIFY(rd->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(rd->size(), QSize(696, 475));
        QCOMPARE(rd->menuBar()->actions().value(0)->text(), QStringLiteral("Upload Data     "));
        QCOMPARE(rd->subuploaddebugdata()->text(), QStringLiteral("Upload Debug Data"));
        QCOMPARE(rd->subuploadtracedata()->text(), QStringLiteral("Upload Trace Data"));
        QCOMPARE(rd->subuploaddatastop()->text(), QStringLiteral("Upload Data Stop"));
        for (const char* name : {"uploaddebugdatabutton", "uploaddatastopbutton", "uploadtracedatabutton",
                 "debugreadeditbox", "debugreadedit", "tracereadeditbox", "tracereadedit", "readdebuguplabel",
                 "readdebugprogress", "pagedebugtrace", "uploaddebugtracesheet"})
            QVERIFY2(d.desk->control(rd, QLatin1String(name)), name);
        auto* tabs = rd->findChild<QTabWidget*>(QStringLiteral("pagedebugtrace"));
        QCOMPARE(tabs->tabText(0), QStringLiteral("Debug and Trace "));
        QCOMPARE(rd->readdebuguplabel()->text(), QStringLiteral("0H"));
        QCOMPARE(rd->readdebugprogress()->maximum(), 100);

        Tpreadmemory* rm = d.desk->preadmemory;
        QCOMPARE(rm->windowTitle(), QStringLiteral("Read Memory"));
        QVERIFY(rm->stayOnTop());
        QCOMPARE(rm->size(), QSize(696, 480));
        QCOMPARE(rm->subuploadmemorydata()->text(), QStringLiteral("Upload Memory Data"));
        QCOMPARE(rm->subuploadmemorydatastop()->text(), QStringLiteral("Upload Memory Data Stop"));
        QCOMPARE(rm->uploadmemorystopbutton()->text(), QStringLiteral("Upload Memory Stop"));
        QCOMPARE(rm->savememorybutton()->text(), QStringLiteral("save memory to file"));
        auto* mtabs = rm->findChild<QTabWidget*>(QStringLiteral("pagememory"));
        QCOMPARE(mtabs->tabText(0), QStringLiteral("Memory "));
        QCOMPARE(rm->readmemoryuplabel()->text(), QStringLiteral("0H"));
    }

    // "Upload Debug Data": the board's mode and the stop signal are checked
    // with the window's own message boxes; then the dump.
    void uploadDebugData()
    {
        {
            Desk d(BoardMode::Download);
            d.start();
            d.item("menudebugandtrace")->trigger(); // the user opens the window
            d.desk->preaddebug->uploaddebugdatabutton()->click();
            QCOMPARE(d.prompter.texts(), QStringList({icetexts::switchToNormalModeBox}));
            QVERIFY(d.board->frames().isEmpty());
        }
        {
            Desk d;
            d.start();
            d.runTarget();
            d.item("menudebugandtrace")->trigger(); // the user opens the window
            d.desk->preaddebug->subuploaddebugdata()->trigger();
            QCOMPARE(d.prompter.texts(), QStringList({readbacktexts::debugNoResponseBox}));
            QVERIFY(d.desk->preaddebug->uploaddebugdatabutton()->isEnabled());
        }
        {
            Desk d;
            d.start();
            d.item("menudebugandtrace")->trigger(); // the user opens the window
            d.board->poke(Space::Register, 0, pattern(1024, 3));
            d.desk->preaddebug->uploaddebugdatabutton()->click();
            d.settle();
            QVERIFY(d.prompter.records.isEmpty());
            QCOMPARE(items(d.desk->preaddebug->debugreadeditbox()).size(), 65);
            QVERIFY(d.desk->preaddebug->uploaddebugdatabutton()->isEnabled());
            QVERIFY(!d.board->hostConnected());
            QCOMPARE(d.board->frames().size(), 2);
        }
    }

    void uploadMemoryData()
    {
        {
            Desk d(BoardMode::Download);
            d.start();
            d.item("menumemorytemp")->trigger(); // the user opens the window
            d.desk->preadmemory->uploadmemorydatabutton()->click();
            QCOMPARE(d.prompter.texts(), QStringList({icetexts::switchToNormalModeBox}));
            QCOMPARE(d.errorText(), QString());
        }
        {
            Desk d;
            d.start();
            d.item("menumemorytemp")->trigger(); // the user opens the window
            d.board->poke(Space::Data, 0, pattern(256, 9));
            d.desk->preadmemory->subuploadmemorydata()->trigger();
            d.settle();
            QCOMPARE(items(d.desk->preadmemory->memoryreadeditbox()).size(), 16);
            QCOMPARE(d.desk->preadmemory->readmemoryuplabel()->text(), QStringLiteral("100H"));
            QVERIFY(d.desk->preadmemory->uploadmemorydatabutton()->isEnabled());
            QCOMPARE(d.board->frames().value(0), QByteArray::fromHex("500000100131"));
        }
    }

    // "save memory to file": the list's lines with CR LF; a cancelled
    // dialog writes nothing; the window stays on top either way.
    void saveMemory()
    {
        Desk d;
        d.start();
        d.item("menumemorytemp")->trigger(); // the user opens the window
        Tpreadmemory* rm = d.desk->preadmemory;
        rm->memoryreadeditbox()->addItems({QStringLiteral("00 01 02 "), QStringLiteral("10 11 12 ")});
        d.prompter.answerFile(QString());
        rm->savememorybutton()->click();
        QVERIFY(rm->stayOnTop());
        QCOMPARE(d.prompter.count(QStringLiteral("save")), 1);

        const QString path = d.inst.path(QStringLiteral("ram"));
        d.prompter.answerFile(path);
        rm->savememorybutton()->click();
        QVERIFY(rm->stayOnTop());
        QCOMPARE(d.inst.read(QStringLiteral("ram.txt")), QByteArray("00 01 02 \r\n10 11 12 \r\n"));
        QVERIFY(!QFile::exists(path));
    }
};

KORVAN_TEST_MAIN(ResetTest, ReadWindowsTest)
#include "test_icelink_forms_runcontrol.moc"
