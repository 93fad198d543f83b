// The debugger's reads in a whole emudesk against the simulated board in
// this process: kf02 (chip type 8, a 4-bit body with an LCD) for Step,
// Reset, Go then Stop and Trace Go then Stop; ka08's C project (chip type
// 73, C mode) for the C-line step.
//
// ReadBackTable: each command after a good stop on a line that holds a
// breakpoint, and on one that does not, on a board that is silent from the
// start, falls silent after each of the command's reads, answers short,
// answers with more than a reply holds, or is lost. Each row checks, against
// the board's own records (its frames, its memories peeked): one message in
// the error window naming the command; nothing sent after the read that
// failed; the editor selecting nothing when the program counter was not
// read; every listing line looking as its breakpoint says (selected exactly
// when it holds one) on a white listing; no C module window marking a line;
// every register row and panel value the board's or not read ("XX",
// "XXXX"); the port closed, the line free and the controls back, and after a
// Stop the board did not take, Stop and Reset open and the run keys shut.
//
// RunReads: the LCD real-time display a run reads on its way is the run's:
// a board that falls silent, is lost or answers short under it ends the run
// once, in the run's words, which say the target may still run. That and a
// Stop the board does not take leave Stop and Reset open; Stop pressed
// again, on a board that answers, ends the run as any Stop; Reset restarts
// the target.
//
// LinePairs: two reads that can be started together. While the first holds
// the line, the second is shut at every door (menu item, button) or, where
// it takes the line from the first (a run key from the LCD window's read),
// waits its turn; pressed anyway (its handler called, as a key that
// arrives before the doors shut), it sends nothing and says why. Both end
// truly: the first as it would alone, the second when it is pressed again.
#include "emudesk/debugwin/forms/cwindows.h"
#include "emudesk/debugwin/forms/tpmemory.h"
#include "emudesk/debugwin/forms/tpprogram.h"
#include "emudesk/debugwin/forms/tpregister.h"
#include "emudesk/debugwin/forms/breakpointsui.h"
#include "emudesk/icelink/forms/tpreaddebug.h"
#include "emudesk/icelink/forms/tpreadmemory.h"
#include "emudesk/icelink/readbacktexts.h"
#include "emudesk/shell/chipfixture.h"
#include "emudesk/shell/forms/allwindows.h"
#include "emudesk/shell/forms/deskrun.h"
#include "emudesk/shell/forms/runcontrolui.h"
#include "emudesk/targetemu/forms/tpmainlcd.h"
#include "emudesk/targetemu/lcdreader.h"
#include "chip/lcdgraph/forms/lcdgraphwindow.h"
#include "tabledesk.h"
#include "link/frames.h"
#include "link/icetexts.h"

#include "support/boardports.h"
#include "support/manualclock.h"
#include "support/scriptedprompter.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTextDocument>
#include <QTextEdit>

using namespace emudesk;
using boardsim::BoardMode;
using boardsim::BoardModel;
using boardsim::Faults;
using boardsim::Space;
using korvan::ScriptedPrompter;
using test::hexFrames;
using test::items;
using test::pattern;

namespace {

const QString kBlock = QStringLiteral("70 00 70 20 00 31");
const QString kArea = QStringLiteral("E8 00 00 10 04 31");
const QString kMemory = QStringLiteral("50 00 00 10 01 31");
const QString kLcd = QStringLiteral("60 A0 00 30 00 31");
const QStringList kReads = {kBlock, kArea, kMemory, kLcd};
const QString kStepFrame = QStringLiteral("28 55 55 01 00");
const QString kStopFrame = QStringLiteral("58 55 55 01 00");

using test::kKa08;
using test::kKf02;

// The commands of the table.
enum class Command { Step, Reset, GoStop, TraceGoStop, CStep };

// How the board fails.
enum class Fault {
    SilentFromStart, // takes nothing: no answer to the command's frame
    SilentAfter,     // answers the command's frame and `after` reads, then nothing
    Short,           // every read reply short: the first read comes short
    Oversized,       // every read reply above what a reply holds
    Lost             // takes the command's frame and the first read, then dies
};

// The table's emudesk, with the commands of the table on its keys.
struct ReadDesk : test::TableDesk {
    // Presses a command's key and lets it end (Go and Trace Go: up to the
    // running target).
    void press(Command c)
    {
        switch (c) {
        case Command::Step:
            item("menustepinto")->trigger();
            break;
        case Command::Reset:
            item("menureset")->trigger();
            break;
        case Command::GoStop:
        case Command::TraceGoStop:
            item("menustop")->trigger();
            break;
        case Command::CStep:
            desk->pprogram->csinglestep()->click();
            break;
        }
        settle();
    }
};

struct Plan {
    QString name;       // the command as its message names it
    QString first;      // the frame that starts it
    QStringList reads;  // its reads' frames in order, when all go through
};

// A trace read's frame (the board's planes 0-3, then 4-6).
QString traceframe(int i)
{
    return BoardModel::hex(korvan::link::tracepacket(i));
}

Plan plan(Command c)
{
    switch (c) {
    case Command::Step:
        return {QStringLiteral("Step"), kStepFrame, kReads};
    case Command::Reset:
        return {QStringLiteral("Reset"), QStringLiteral("1A 55 55 01 00"), kReads};
    case Command::GoStop:
        return {QStringLiteral("Stop"), kStopFrame, kReads};
    case Command::TraceGoStop:
        return {QStringLiteral("Stop"), kStopFrame, QStringList({traceframe(0), traceframe(1)}) + kReads};
    case Command::CStep:
        break;
    }
    // The C-line step from led_init's line: one step, its block, then the
    // read-back's debug area and memory (ka08 has no LCD).
    return {QStringLiteral("C line step"), kStepFrame, QStringList({kBlock}) + kReads.mid(0, 3)};
}

const char* commandname(Command c)
{
    switch (c) {
    case Command::Step: return "Step";
    case Command::Reset: return "Reset";
    case Command::GoStop: return "Go, Stop";
    case Command::TraceGoStop: return "Trace Go, Stop";
    case Command::CStep: return "C step";
    }
    return "";
}

} // namespace

Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(Fault)

class ReadBackTable : public QObject {
    Q_OBJECT
private slots:
    void readback_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<int>("after");
        QTest::addColumn<bool>("breakpoint");
        int row = 0;
        const auto add = [&row](Command c, Fault f, int after, const char* label) {
            for (const bool breakpoint : {true, false})
                if (korvan::test::inShard(row++))
                    QTest::addRow("%s, %s, %s", commandname(c), label,
                        breakpoint ? "stop line with a breakpoint" : "stop line without")
                        << c << f << after << breakpoint;
        };
        for (const Command c : {Command::Step, Command::Reset, Command::GoStop, Command::TraceGoStop, Command::CStep}) {
            add(c, Fault::SilentFromStart, 0, "silent from the start");
            for (int after = 1; after < int(plan(c).reads.size()); ++after)
                add(c, Fault::SilentAfter, after, qPrintable(QStringLiteral("silent after read %1").arg(after)));
            add(c, Fault::Short, 0, "short");
            add(c, Fault::Oversized, 0, "oversized");
            add(c, Fault::Lost, 0, "lost");
        }
    }
    void readback()
    {
        QFETCH(Command, command);
        QFETCH(Fault, fault);
        QFETCH(int, after);
        QFETCH(bool, breakpoint);
        const Plan p = plan(command);
        ReadDesk d;
        d.startat(command == Command::CStep ? kKa08 : kKf02, breakpoint);
        if (QTest::currentTestFailed())
            return;
        const bool stop = command == Command::GoStop || command == Command::TraceGoStop;
        if (stop) {
            d.run(command == Command::TraceGoStop);
            d.board->clearTranscript();
        }

        Faults f;
        int sent = 0; // the reads that go out, the last of them the one that fails
        switch (fault) {
        case Fault::SilentFromStart:
            f.noAnswer = true;
            // A Stop the board does not take: no stop signal, nothing read.
            sent = stop ? 0 : 1;
            break;
        case Fault::SilentAfter:
            f.silentAfter = 1 + after;
            sent = after + 1;
            break;
        case Fault::Short:
            f.shortReply = 8;
            sent = 1;
            break;
        case Fault::Oversized:
            // Above what a debug block's reply holds; a trace read holds
            // more, so Trace Go's two trace reads go through and its block
            // read is the first to fail.
            f.oversizedReply = 2000;
            sent = command == Command::TraceGoStop ? 3 : 1;
            break;
        case Fault::Lost:
            f.dieAfter = 2;
            sent = 1;
            break;
        }
        d.board->setFaults(f);
        d.press(command);
        const bool untaken = stop && fault == Fault::SilentFromStart;

        // One message, naming the command.
        const QStringList lines = d.desk->perrorice->lines();
        QVERIFY2(!lines.isEmpty() && lines.first().startsWith(p.name + QStringLiteral(": ")),
            qPrintable(lines.join(QLatin1Char('|'))));
        QCOMPARE(lines.join(QLatin1Char('\n')).count(p.name + QStringLiteral(": ")), 1);
        if (fault == Fault::SilentAfter && !p.reads.isEmpty())
            QVERIFY2(lines.first().contains(QStringLiteral("after %1 of %2 reads").arg(after).arg(p.reads.size())),
                qPrintable(lines.first()));
        if (untaken)
            QCOMPARE(lines.join(QLatin1Char('\n')), readbacktexts::stopNotTaken(p.name, 800));
        QVERIFY(d.prompter.texts().isEmpty());

        // Nothing after the read that failed.
        QCOMPARE(hexFrames(*d.board), QStringList({p.first}) + p.reads.mid(0, sent));

        // What the read-back brought: the debug block (the program counter)
        // and the register area are its reads after the trace's and, in the
        // C-line step, after the step's own block (whose counter the debug
        // area's block replaces).
        const int traces = command == Command::TraceGoStop ? 2 : 0;
        const int blocks = command == Command::CStep ? 1 : 0;
        const int whole = fault == Fault::SilentAfter ? after : 0;
        const bool pcread = whole >= traces + blocks + 1;
        const bool debugread = whole >= traces + blocks + 2;
        const bool memoryread = whole >= traces + blocks + 3;
        const TargetImages& shown = d.desk->targetimages;
        const QByteArray regs = d.board->peek(Space::Register, 0, 1024);
        const QByteArray data = d.board->peek(Space::Data, 0, 256);
        for (int i = 0; i < 1024; ++i)
            QCOMPARE(shown.registerimage[std::size_t(i)], debugread ? int(quint8(regs[i])) : -1);
        for (int i = 0; i < 256; ++i)
            QCOMPARE(shown.memoryimage[std::size_t(i)], memoryread ? int(quint8(data[i])) : -1);

        // Every register row: the board's, or not read (composite rows too).
        QTableWidget* grid = d.desk->pregister->registergrid();
        int named = 0;
        for (int r = 0; r < grid->rowCount(); ++r) {
            const QString name = grid->item(r, 1) ? grid->item(r, 1)->text() : QString();
            if (name.isEmpty() || name == QLatin1String("0"))
                continue;
            ++named;
            const QString read = grid->item(r, 3)->text();
            if (!debugread)
                QVERIFY2(read == QLatin1String("XX"), qPrintable(name + QLatin1Char(' ') + read));
        }
        QVERIFY(named > 8);
        if (debugread && !d.cmode) {
            const int dp = (quint8(regs[7]) << 8) | (quint8(regs[6]) << 4) | quint8(regs[5]);
            QCOMPARE(grid->item(0, 3)->text(), QStringLiteral("%1").arg(dp, 3, 16, QLatin1Char('0')).toUpper());
        }
        // The memory window's first row: the board's bytes or "--".
        QTableView* memory = d.desk->pmemory->memorygrid();
        for (int c = 1; c <= 16; ++c)
            QCOMPARE(memory->model()->index(0, c).data().toString(),
                memoryread ? QStringLiteral("%1").arg(quint8(data[c - 1]), 2, 16, QLatin1Char('0')).toUpper()
                           : QStringLiteral("--"));

        // The program counter, and the stop line: where the board is, or no
        // place in any window.
        const quint16 pc = d.board->programCounter();
        const QString pctext = pcread ? QStringLiteral("%1").arg(pc, 4, 16, QLatin1Char('0')).toUpper()
                                      : QStringLiteral("XXXX");
        QCOMPARE(d.label(d.desk->pprogram, "programcounterstatictext"), pctext);
        QCOMPARE(d.label(d.desk->pregister, "programcounterinregistervalue"), pctext);
        QCOMPARE(d.state().stoplineindex, pcread ? d.listingline(pc) : -1);
        if (!pcread) {
            QVERIFY2(d.desk->pprogram->programedit()->textCursor().selectedText().isEmpty(),
                qPrintable(d.desk->pprogram->programedit()->textCursor().selectedText()));
            if (d.cmode)
                QCOMPARE(d.markedmodules(), 0);
        }
        // Every listing line looks as its breakpoint says, on white (a good
        // stop's line flashes red first, for its few milliseconds).
        QListWidget* listing = d.listing();
        if (pcread) {
            d.clock.advance(kStopFlashMs);
            d.desk->pprogram->stopflashtimerTimer();
            QVERIFY(korvan::test::waitUntil([listing] {
                QCoreApplication::processEvents();
                return listing->palette().color(QPalette::Base) == QColor(Qt::white);
            }));
        }
        QCOMPARE(listing->palette().color(QPalette::Base), QColor(Qt::white));
        for (int i = 0; i < listing->count(); ++i)
            if (!pcread || i != d.state().stoplineindex)
                QVERIFY2(listing->item(i)->isSelected() == d.breakpointlines.contains(i), qPrintable(QString::number(i)));

        // The command has ended: the port closed, the line free, the
        // controls back; after a Stop the board did not take, the target may
        // still run: Stop and Reset open, the run keys shut.
        QVERIFY(!d.board->hostConnected());
        QVERIFY(!d.rc().line().held());
        QVERIFY(d.enabled("menureset"));
        QCOMPARE(d.enabled("menustop"), untaken);
        QCOMPARE(d.enabled("menustepinto"), !untaken);
        QCOMPARE(d.enabled("menugo"), !untaken);
        QCOMPARE(d.enabled("menuruntostop"), !untaken);
        QCOMPARE(d.state().gorunning.load(), untaken ? 1 : 0);
        if (d.cmode)
            QVERIFY(d.desk->pprogram->csinglestep()->isEnabled());
    }
};

class RunReads : public QObject {
    Q_OBJECT
private slots:
    // Go and Trace Go with the LCD display following the target: the board
    // falls silent, is lost, or answers short under the display's read. The
    // run ends at once, told once as the run's, with no read-back; nothing
    // stopped the target, so the message says it may still run, and Stop and
    // Reset stay open with Go, Step and Trace Go shut; nothing shows as
    // read, and the LCD bytes that did not come are drawn as not read,
    // never as 00. Stop, on the board that came back, then ends the run as
    // any Stop.
    void lcdFollowing_data()
    {
        QTest::addColumn<bool>("trace");
        QTest::addColumn<QString>("fault");
        for (const bool trace : {false, true})
            for (const char* fault : {"silent", "lost", "short"})
                QTest::addRow("%s, %s", trace ? "Trace Go" : "Go", fault) << trace << QString::fromLatin1(fault);
    }
    void lcdFollowing()
    {
        QFETCH(bool, trace);
        QFETCH(QString, fault);
        ReadDesk d;
        d.startat(kKf02, false);
        if (QTest::currentTestFailed())
            return;
        d.state().lcdrunoption = 0;
        d.run(trace);
        QVERIFY(korvan::test::waitUntil([&d] { return hexFrames(*d.board).contains(kLcd); }));
        Faults f;
        if (fault == QLatin1String("lost"))
            f.dieAfter = 0;
        else if (fault == QLatin1String("silent"))
            f.noAnswer = true;
        else
            f.shortReply = 8;
        d.board->setFaults(f);
        d.settle();

        const QString command = trace ? QStringLiteral("Trace Go") : QStringLiteral("Go");
        const QStringList lines = d.desk->perrorice->lines();
        QVERIFY2(!lines.isEmpty() && lines.first().startsWith(command + QStringLiteral(": ")), qPrintable(lines.join('|')));
        const QString why = fault == QLatin1String("lost") ? QStringLiteral("the serial port was lost")
            : fault == QLatin1String("silent")             ? QStringLiteral("the board did not answer within 1.0 s")
                                                           : QStringLiteral("1 read came short");
        QVERIFY2(lines.first().contains(why), qPrintable(lines.first()));
        QVERIFY2(lines.join('\n').contains(QStringLiteral("the target may still run")), qPrintable(lines.join('|')));
        QVERIFY(!lines.join('\n').contains(QStringLiteral("LCD real-time display")));
        QCOMPARE(lines.join('\n').count(command + QStringLiteral(": ")), 1);
        // No Stop, no read-back: the run's frame and its display's reads.
        for (const QString& frame : hexFrames(*d.board).mid(1))
            QCOMPARE(frame, kLcd);
        QCOMPARE(d.label(d.desk->pprogram, "programcounterstatictext"), QStringLiteral("XXXX"));
        QCOMPARE(d.state().stoplineindex, -1);
        // The target may still run: Stop and Reset open, the run keys shut,
        // the line free.
        QVERIFY(d.enabled("menustop") && d.enabled("buttonstop"));
        QVERIFY(d.enabled("menureset") && d.enabled("buttonreset"));
        for (const char* name : {"menugo", "buttongo", "menustepinto", "menuruntostop", "menuviewfocus"})
            QVERIFY2(!d.enabled(name), name);
        QCOMPARE(d.state().gorunning.load(), 1);
        QVERIFY(!d.rc().line().held());
        QVERIFY(d.desk->pmainlcd->subbegin()->isEnabled());
        if (fault == QLatin1String("short")) {
            // The 8 bytes that came are the board's; the rest are not read,
            // in the image and on the graph.
            const QByteArray lcd = d.board->peek(Space::Lcd, 0xA0, 32);
            for (int i = 0; i < 32; ++i)
                QCOMPARE(d.desk->lcdreader->lcdramimage().at(0xA0 + i), i < 8 ? int(quint8(lcd[i])) : LcdRamImage::kNotRead);
            d.desk->plcddisplay->Timer1Timer();
            const LcdGraphCore& g = d.desk->plcddisplay->core();
            int unread = 0;
            for (int i = 0; i < kLcdDots; ++i) {
                const int common = g.lcdcommonplane[std::size_t(i)];
                const int segment = g.lcdsegmentplane[std::size_t(i)];
                if (common > 3 || segment < 8 || segment > 31 || !g.bits.pairUnread(common, segment))
                    continue;
                ++unread;
                QCOMPARE(d.desk->plcddisplay->dotColour(i % kLcdColumns, i / kLcdColumns), QColor(Qt::gray));
            }
            QVERIFY(unread > 0);
        }

        // Stop on the board that came back: the Stop frame, the read-back,
        // the run over.
        d.board->setFaults(Faults());
        d.board->clearTranscript();
        d.press(Command::GoStop);
        const QStringList frames = hexFrames(*d.board);
        QVERIFY2(!frames.isEmpty() && frames.first() == kStopFrame, qPrintable(frames.join('|')));
        QVERIFY2(d.errorText().isEmpty(), qPrintable(d.errorText()));
        QVERIFY(!d.board->targetRunning());
        QCOMPARE(d.label(d.desk->pprogram, "programcounterstatictext"),
            QStringLiteral("%1").arg(d.board->programCounter(), 4, 16, QLatin1Char('0')).toUpper());
        d.checkRunOver();
    }

    // The read windows the user opened are hidden by a run key's read-back
    // (as the read-back prescribes); while hidden their commands are shut
    // at every door, and showing them again gives the commands back.
    void readWindowsHiddenByTheReadBack()
    {
        ReadDesk d;
        d.startat(kKf02, false);
        if (QTest::currentTestFailed())
            return;
        Tpreaddebug* rd = d.desk->preaddebug;
        Tpreadmemory* rm = d.desk->preadmemory;
        d.item("menudebugandtrace")->trigger();
        d.item("menumemorytemp")->trigger();
        QVERIFY(rd->isVisible() && rm->isVisible());
        QVERIFY(rd->subuploaddebugdata()->isEnabled() && rd->uploaddebugdatabutton()->isEnabled());
        QVERIFY(rm->subuploadmemorydata()->isEnabled() && rm->uploadmemorydatabutton()->isEnabled());
        QVERIFY(rm->savememorybutton()->isEnabled());

        d.press(Command::Step);
        QVERIFY(!rd->isVisible() && !rm->isVisible());
        for (QAction* a : {rd->subuploaddebugdata(), rd->subuploadtracedata(), rd->subuploaddatastop(),
                 rm->subuploadmemorydata(), rm->subuploadmemorydatastop()})
            QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
        for (QAbstractButton* b : {static_cast<QAbstractButton*>(rd->uploaddebugdatabutton()),
                 static_cast<QAbstractButton*>(rm->uploadmemorydatabutton()),
                 static_cast<QAbstractButton*>(rm->savememorybutton())})
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));

        d.item("menudebugandtrace")->trigger();
        d.item("menumemorytemp")->trigger();
        QVERIFY(rd->subuploaddebugdata()->isEnabled() && rd->uploaddebugdatabutton()->isEnabled());
        QVERIFY(rm->subuploadmemorydata()->isEnabled() && rm->savememorybutton()->isEnabled());
    }

    // A Stop the board does not take: Stop and Reset stay open, the run
    // keys shut, and the message says what to do. Stop again, on a board
    // that answers, sends the Stop frame again and ends the run as any Stop;
    // Reset instead restarts the target and gives the run keys back.
    void untakenStop_data()
    {
        QTest::addColumn<bool>("trace");
        QTest::addColumn<bool>("reset");
        for (const bool trace : {false, true})
            for (const bool reset : {false, true})
                QTest::addRow("%s, then %s", trace ? "Trace Go" : "Go", reset ? "Reset" : "Stop again") << trace << reset;
    }
    void untakenStop()
    {
        QFETCH(bool, trace);
        QFETCH(bool, reset);
        ReadDesk d;
        d.startat(kKf02, false);
        if (QTest::currentTestFailed())
            return;
        d.run(trace);
        Faults f;
        f.noAnswer = true;
        d.board->setFaults(f);
        d.press(Command::GoStop);
        QCOMPARE(d.errorText(), readbacktexts::stopNotTaken(QStringLiteral("Stop"), 800));
        QVERIFY(d.enabled("menustop") && d.enabled("buttonstop"));
        QVERIFY(d.enabled("menureset") && d.enabled("buttonreset"));
        for (const char* name : {"menugo", "buttongo", "menustepinto", "menuruntostop", "menuviewfocus"})
            QVERIFY2(!d.enabled(name), name);
        QVERIFY(d.board->targetRunning());

        d.board->setFaults(Faults());
        d.board->clearTranscript();
        if (reset) {
            d.press(Command::Reset);
            QCOMPARE(hexFrames(*d.board).first(), QStringLiteral("1A 55 55 01 00"));
        } else {
            d.press(Command::GoStop);
            const QStringList frames = hexFrames(*d.board);
            QCOMPARE(frames.first(), kStopFrame);
            QCOMPARE(frames.mid(1).mid(trace ? 2 : 0), kReads);
            QCOMPARE(d.label(d.desk->pprogram, "programcounterstatictext"),
                QStringLiteral("%1").arg(d.board->programCounter(), 4, 16, QLatin1Char('0')).toUpper());
        }
        QVERIFY2(d.errorText().isEmpty(), qPrintable(d.errorText()));
        QVERIFY(!d.board->targetRunning());
        d.checkRunOver();
    }
};

namespace {

// The pairs' emudesk: kf02 after its good stop.
struct Desk : ReadDesk {
    void start()
    {
        startat(kKf02, false);
        // The user opens the two read windows (the Step's read-back hid them).
        item("menudebugandtrace")->trigger();
        item("menumemorytemp")->trigger();
    }
};

} // namespace

class LinePairs : public QObject {
    Q_OBJECT
private slots:
    // While the LCD window reads continuously, every upload and the
    // function test are shut; one pressed anyway sends nothing and is told;
    // LCD Run Stop ends the LCD read (no message), and the upload then goes
    // through whole.
    void lcdContinuousWithUploads_data()
    {
        QTest::addColumn<QString>("second");
        for (const char* s : {"Upload Debug Data", "Upload Trace Data", "Upload Memory Data", "Run Once"})
            QTest::addRow("%s", s) << QString::fromLatin1(s);
    }
    void lcdContinuousWithUploads()
    {
        QFETCH(QString, second);
        Desk d;
        d.start();
        if (QTest::currentTestFailed())
            return;
        Tpreaddebug* rd = d.desk->preaddebug;
        Tpreadmemory* rm = d.desk->preadmemory;
        QWidget* ft = d.desk->pfunctiontest;
        QAction* cmd = second == QLatin1String("Upload Debug Data") ? rd->subuploaddebugdata()
            : second == QLatin1String("Upload Trace Data")          ? rd->subuploadtracedata()
            : second == QLatin1String("Upload Memory Data")         ? rm->subuploadmemorydata()
                                                                    : d.command(ft, "subbegin");
        QVERIFY(cmd);
        QAbstractButton* button = second == QLatin1String("Upload Debug Data") ? rd->uploaddebugdatabutton()
            : second == QLatin1String("Upload Trace Data") ? static_cast<QAbstractButton*>(rd->uploadtracedatabutton())
            : second == QLatin1String("Upload Memory Data") ? static_cast<QAbstractButton*>(rm->uploadmemorydatabutton())
                                                            : qobject_cast<QAbstractButton*>(d.desk->control(ft, QStringLiteral("runoncebutton")));
        QVERIFY(button);
        QVERIFY(cmd->isEnabled());

        d.desk->pmainlcd->subcontinuously()->trigger();
        QVERIFY(korvan::test::waitUntil([&d] { return d.board->frames().size() >= 3; }));
        QCoreApplication::processEvents();
        // Shut at all of its doors.
        QVERIFY(!cmd->isEnabled());
        QVERIFY(!button->isEnabled());
        // Pressed anyway: nothing of it goes to the board; it says why.
        if (second == QLatin1String("Upload Debug Data"))
            rd->subuploaddebugdataClick();
        else if (second == QLatin1String("Upload Trace Data"))
            rd->subuploadtracedataClick();
        else if (second == QLatin1String("Upload Memory Data"))
            rm->subuploadmemorydataClick();
        else
            d.desk->pfunctiontest->subbeginClick();
        QCoreApplication::processEvents();
        QVERIFY2(d.errorText().startsWith(second + QStringLiteral(": the serial line is busy with Run and run forward")),
            qPrintable(d.errorText()));
        for (const QString& f : hexFrames(*d.board))
            QCOMPARE(f, kLcd);

        // The LCD read ends by its Stop, with no message of its own.
        d.desk->pmainlcd->subend()->trigger();
        d.settle();
        QVERIFY(!d.rc().line().held());
        QVERIFY(!d.board->hostConnected());
        QVERIFY(cmd->isEnabled());
        QVERIFY(button->isEnabled());
        QVERIFY(d.desk->pmainlcd->subcontinuously()->isEnabled());

        // Now the second goes through, whole, on its own.
        d.board->clearTranscript();
        cmd->trigger();
        d.settle();
        QVERIFY2(d.errorText().isEmpty(), qPrintable(d.errorText()));
        QVERIFY(!hexFrames(*d.board).isEmpty());
        QVERIFY(!hexFrames(*d.board).contains(kLcd));
        QVERIFY(!d.rc().line().held());
        QVERIFY(cmd->isEnabled());
    }

    // A run key pressed while the LCD window reads continuously takes the
    // line from it: the LCD read ends its pass first, then the Reset's
    // frames go; no frame goes out while another waits for its answer.
    void lcdContinuousWithReset()
    {
        Desk d;
        d.start();
        if (QTest::currentTestFailed())
            return;
        d.desk->pmainlcd->subcontinuously()->trigger();
        QVERIFY(korvan::test::waitUntil([&d] { return d.board->frames().size() >= 3; }));
        QCoreApplication::processEvents();
        QVERIFY(d.enabled("menureset"));
        d.item("menureset")->trigger();
        d.settle();
        QCOMPARE(d.errorText(), QString());
        const QStringList frames = hexFrames(*d.board);
        const int reset = frames.indexOf(QStringLiteral("1A 55 55 01 00"));
        QVERIFY(reset >= 3);
        for (int i = 0; i < reset; ++i)
            QCOMPARE(frames[i], kLcd);
        QCOMPARE(frames.mid(reset + 1), kReads);
        QVERIFY(!d.rc().line().held());
        QVERIFY(d.desk->pmainlcd->subcontinuously()->isEnabled());
        // The Reset's read-back hid the read window; shown again, its upload
        // is there.
        d.item("menumemorytemp")->trigger();
        QVERIFY(d.desk->preadmemory->subuploadmemorydata()->isEnabled());
    }

    // While an upload holds the line (a silent board, the clock standing),
    // the run keys and the LCD window's reads are shut; pressed anyway,
    // each sends nothing and says why. The upload's Stop ends it; every
    // command comes back and the run key then goes through.
    void uploadWithRunKeys_data()
    {
        QTest::addColumn<QString>("second");
        for (const char* s : {"Step", "Reset", "Go", "Run Once"})
            QTest::addRow("%s", s) << QString::fromLatin1(s);
    }
    void uploadWithRunKeys()
    {
        QFETCH(QString, second);
        Desk d;
        d.start();
        if (QTest::currentTestFailed())
            return;
        Faults f;
        f.noAnswer = true;
        d.board->setFaults(f);
        d.clock.setFrozen(true);
        d.desk->preadmemory->subuploadmemorydata()->trigger();
        QVERIFY(korvan::test::waitUntil([&d] { return d.board->frames().size() == 1; }));
        QCoreApplication::processEvents();
        QVERIFY(d.rc().line().held());

        QAction* cmd = second == QLatin1String("Step") ? d.item("menustepinto")
            : second == QLatin1String("Reset")         ? d.item("menureset")
            : second == QLatin1String("Go")            ? d.item("menugo")
                                                       : d.desk->pmainlcd->subbegin();
        QVERIFY(!cmd->isEnabled());
        if (second != QLatin1String("Run Once")) {
            const QString button = second == QLatin1String("Step") ? QStringLiteral("buttonstepinto")
                : second == QLatin1String("Reset")                 ? QStringLiteral("buttonreset")
                                                                   : QStringLiteral("buttongo");
            QVERIFY(!d.desk->pmainwin->item(button)->isEnabled());
        } else {
            QVERIFY(!d.desk->pmainlcd->runoncebutton()->isEnabled());
        }

        // Pressed anyway: refused, told, nothing sent.
        RunControlUi& ui = *d.desk->runcontrolui;
        if (second == QLatin1String("Step"))
            ui.menustepintoClick();
        else if (second == QLatin1String("Reset"))
            ui.menuresetClick();
        else if (second == QLatin1String("Go"))
            ui.menugoClick();
        else
            d.desk->pmainlcd->subbeginClick();
        QVERIFY(korvan::test::waitUntil([&d] {
            QCoreApplication::processEvents();
            return d.rc().workers().running() <= 1;
        }));
        QCoreApplication::processEvents();
        const QString busy = (second == QLatin1String("Go") ? QStringLiteral("Go")
                                 : second == QLatin1String("Run Once") ? QStringLiteral("Run Once")
                                                                       : second)
            + QStringLiteral(": the serial line is busy with Upload Memory Data");
        const QStringList told = d.errorText().split(QLatin1Char('\n')) + d.prompter.texts();
        bool found = false;
        for (const QString& t : told)
            found = found || t.startsWith(busy);
        QVERIFY2(found, qPrintable(told.join(QLatin1Char('|'))));
        QCOMPARE(hexFrames(*d.board), QStringList({kMemory}));

        // The upload's Stop: it ends (no message), everything comes back.
        d.desk->preadmemory->subuploadmemorydatastop()->trigger();
        d.clock.setFrozen(false);
        d.settle();
        QVERIFY(!d.rc().line().held());
        QVERIFY(!d.board->hostConnected());
        QVERIFY(cmd->isEnabled());
        QVERIFY(d.desk->preadmemory->subuploadmemorydata()->isEnabled());

        // The second goes through whole now.
        d.board->setFaults(Faults());
        d.board->clearTranscript();
        d.desk->perrorice->clearIceErrors();
        if (second == QLatin1String("Go")) {
            cmd->trigger();
            QVERIFY(korvan::test::waitUntil([&d] {
                QCoreApplication::processEvents();
                return d.board->targetRunning() && d.enabled("menustop");
            }));
            d.item("menustop")->trigger();
        } else {
            cmd->trigger();
        }
        d.settle();
        QVERIFY2(d.errorText().isEmpty(), qPrintable(d.errorText()));
        QVERIFY(!hexFrames(*d.board).isEmpty());
        QVERIFY(!d.rc().line().held());
    }

    // While a run holds the line, the uploads are shut; pressed anyway they
    // send nothing and say why; after Stop they come back.
    void goWithUpload()
    {
        Desk d;
        d.start();
        if (QTest::currentTestFailed())
            return;
        d.item("menugo")->trigger();
        QVERIFY(korvan::test::waitUntil([&d] {
            QCoreApplication::processEvents();
            return d.board->targetRunning() && d.enabled("menustop");
        }));
        QAction* upload = d.desk->preadmemory->subuploadmemorydata();
        QVERIFY(!upload->isEnabled());
        QVERIFY(!d.desk->preadmemory->uploadmemorydatabutton()->isEnabled());
        QVERIFY(!d.desk->preaddebug->subuploaddebugdata()->isEnabled());
        d.desk->preadmemory->subuploadmemorydataClick();
        QCoreApplication::processEvents();
        QVERIFY2(d.errorText().startsWith(QStringLiteral("Upload Memory Data: the serial line is busy with Go")),
            qPrintable(d.errorText()));
        // The ICE LCD window's reads, pressed anyway, say so in their words
        // and leave the error window's message as it is.
        d.desk->pmainlcd->subbeginClick();
        d.desk->pmainlcd->subcontinuouslyClick();
        QCoreApplication::processEvents();
        QCOMPARE(d.prompter.texts(),
            QStringList({korvan::link::icetexts::lineBusy(QStringLiteral("Run Once"), QStringLiteral("Go")),
                korvan::link::icetexts::lineBusy(QStringLiteral("Run and run forward if go command is on"), QStringLiteral("Go"))}));
        QVERIFY(d.errorText().startsWith(QStringLiteral("Upload Memory Data: the serial line is busy with Go")));
        QCOMPARE(hexFrames(*d.board), QStringList({QStringLiteral("A8 55 55 01 00")}));
        d.item("menustop")->trigger();
        d.settle();
        QCOMPARE(hexFrames(*d.board), QStringList({QStringLiteral("A8 55 55 01 00"), QStringLiteral("58 55 55 01 00")}) + kReads);
        // The Stop's read-back hid the read window; shown again, its upload
        // is there.
        d.item("menumemorytemp")->trigger();
        QVERIFY(upload->isEnabled());
        QVERIFY(!d.rc().line().held());
    }
};

KORVAN_TEST_MAIN(ReadBackTable, RunReads, LinePairs)
#include "test_icelink_forms_readbacktable.moc"
