// The debugger's reads in a whole emudesk against the simulated board in
// this process (kf02: chip type 8, a 4-bit body with an LCD).
//
// ReadBackTable: the run keys' read-backs (Step, Reset, Go then Stop) on a
// board that falls silent from the start, after the debug read, after the
// memory read, at the LCD read, or answers with more than a reply holds.
// Each row checks one message in the error window naming the command and
// why, nothing sent after the read that failed, every value the windows are
// built from either the board's own (peeked from the board) or not read,
// the program counter and stop line marked only when the debug read
// brought them, the end within the failed read's bound on the program's
// clock, and the port closed with the line free.
//
// LinePairs: two reads that can be started together. While the first holds
// the line, the second is shut at every door (menu item, button) or, where
// it takes the line from the first (a run key from the LCD window's read),
// waits its turn; pressed anyway (its handler called, as a key that
// arrives before the doors shut), it sends nothing and says why. Both end
// truly: the first as it would alone, the second when it is pressed again.
#include "emudesk/icelink/forms/tpreaddebug.h"
#include "emudesk/icelink/forms/tpreadmemory.h"
#include "emudesk/shell/chipfixture.h"
#include "emudesk/shell/forms/deskrun.h"
#include "emudesk/shell/forms/allwindows.h"
#include "emudesk/shell/forms/runcontrolui.h"
#include "emudesk/targetemu/forms/tpmainlcd.h"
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
#include <QTextEdit>

using namespace emudesk;
using boardsim::BoardMode;
using boardsim::BoardModel;
using boardsim::Faults;
using boardsim::Space;
using korvan::ScriptedPrompter;

namespace {

QByteArray pattern(int size, int seed, int mask = 0xFF)
{
    QByteArray b(size, 0);
    for (int i = 0; i < size; ++i)
        b[i] = char(((i * 13 + seed) & 0xFF) & mask);
    return b;
}

QStringList hexFrames(const BoardModel& board)
{
    QStringList out;
    for (const QByteArray& f : board.frames())
        out.append(BoardModel::hex(f));
    return out;
}

QStringList items(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

const QString kBlock = QStringLiteral("70 00 70 20 00 31");
const QString kArea = QStringLiteral("E8 00 00 10 04 31");
const QString kMemory = QStringLiteral("50 00 00 10 01 31");
const QString kLcd = QStringLiteral("60 A0 00 30 00 31");
const QStringList kReads = {kBlock, kArea, kMemory, kLcd};

// One emudesk on a private installation (kf02), COM1 wired to a board. The
// LCD display while running is off, so a run's frames are the run's.
struct Desk {
    Desk() : boards(BoardMode::Normal), board(boards.shared(1)) {}
    ~Desk()
    {
        if (desk) {
            desk->state.runcontrol->abandonruns();
            settle();
        }
    }
    void start()
    {
        desk = std::make_unique<Emudesk>(prompter, clock);
        desk->pmainwin->show();
        QVERIFY(desk->pmainwin->startupDone());
        state().lcdrunoption = 1;
        // An assembled program whose listing holds the addresses 0 to 7 on
        // lines 0 to 7.
        QStringList lines;
        for (int a = 0; a < 8; ++a)
            lines.append(QStringLiteral("0000%1  000%1  8C01          NOP").arg(a));
        desk->pprogram->loadListing(lines);
        state().assembleok = 1;
        state().resetdone = 0;
        item("menureset")->setEnabled(true);
        // What the target holds: distinct bytes in every memory the
        // read-back reads (register values in the low nibble, as a 4-bit
        // body keeps them).
        board->poke(Space::Debug, 0x7000, pattern(16, 0x31));
        board->poke(Space::Register, 0, pattern(1024, 0x52, 0x0F));
        board->poke(Space::Data, 0, pattern(256, 0x17));
        board->poke(Space::Lcd, 0xA0, pattern(32, 0x63));
        item("menureset")->trigger();
        settle();
        QCOMPARE(state().resetdone.load(), 1);
        QCOMPARE(errorText(), QString());
        board->clearTranscript();
    }
    QAction* item(const char* name) const { return desk->pmainwin->item(QLatin1String(name)); }
    bool enabled(const char* name) const { return item(name)->isEnabled(); }
    RunControl& rc() const { return *desk->state.runcontrol; }
    EmudeskState& state() const { return desk->state; }
    QAction* command(QWidget* form, const char* name) const
    {
        return qobject_cast<QAction*>(desk->control(form, QLatin1String(name)));
    }
    void settle()
    {
        QVERIFY(korvan::test::waitUntil(
            [this] { return emudesk::test::commandsEnded(*desk) && !desk->pfunctiontest->reading(); }));
    }
    QString errorText() const { return desk->perrorice->errorreadedit()->toPlainText(); }
    QString label(QWidget* form, const char* name) const
    {
        auto* l = qobject_cast<QLabel*>(desk->control(form, QLatin1String(name)));
        return l ? l->text() : QStringLiteral("<no label>");
    }

    korvan::test::TestInstall inst;
    ScriptedPrompter prompter;
    korvan::ManualClock clock;
    boardsim::InProcessBoards boards;
    std::shared_ptr<BoardModel> board;
    std::unique_ptr<Emudesk> desk;
};

enum class Silence { FromStart, AfterDebug, AfterMemory, AtLcd, Oversized };

} // namespace

Q_DECLARE_METATYPE(Silence)

class ReadBackTable : public QObject {
    Q_OBJECT
private slots:
    void readback_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<Silence>("how");
        const QList<QPair<const char*, Silence>> hows = {{"silent from the start", Silence::FromStart},
            {"silent after the debug read", Silence::AfterDebug}, {"silent after the memory read", Silence::AfterMemory},
            {"silent at the LCD read", Silence::AtLcd}, {"oversized", Silence::Oversized}};
        int row = 0;
        for (const char* command : {"Step", "Reset", "Stop"})
            for (const auto& [label, how] : hows)
                if (korvan::test::inShard(row++))
                    QTest::addRow("%s, %s", command, label) << QString::fromLatin1(command) << how;
    }
    void readback()
    {
        QFETCH(QString, command);
        QFETCH(Silence, how);
        Desk d;
        d.start();
        if (QTest::currentTestFailed())
            return;
        const bool stop = command == QLatin1String("Stop");
        if (stop) {
            // Go (the board answers), then the fault, then Stop.
            d.item("menugo")->trigger();
            QVERIFY(korvan::test::waitUntil([&d] {
                QCoreApplication::processEvents();
                return d.board->targetRunning() && d.enabled("menustop");
            }));
            d.board->clearTranscript();
        }
        // The frame that starts the command, then the reads the read-back
        // makes in order: the read that fails is the last frame the board
        // takes.
        const QString first = command == QLatin1String("Step") ? QStringLiteral("28 55 55 01 00")
            : command == QLatin1String("Reset")                ? QStringLiteral("1A 55 55 01 00")
                                                               : QStringLiteral("58 55 55 01 00");
        Faults f;
        int reads = 0; // the reads that go out, the last of them the one that fails
        QString why = QStringLiteral("the board did not answer within 1.0 s after %1 of 4 reads; the transfer has ended.");
        switch (how) {
        case Silence::FromStart:
            f.noAnswer = true;
            // Stop: the stop signal never comes, and nothing is read.
            reads = stop ? 0 : 1;
            if (stop)
                why = QStringLiteral("the board did not answer within 0.8 s after %1 of 4 reads; the transfer has ended.");
            break;
        case Silence::AfterDebug:
            f.silentAt = int(Space::Data);
            reads = 3;
            break;
        case Silence::AfterMemory:
            // The frame that starts the command and three reads answered.
            f.silentAfter = 4;
            reads = 4;
            break;
        case Silence::AtLcd:
            f.mute = int(Space::Lcd);
            reads = 4;
            break;
        case Silence::Oversized:
            f.oversizedReply = 2000;
            reads = 1;
            why = QStringLiteral("the board sent 2016 bytes, more than a reply can hold (1280); they were discarded");
            break;
        }
        d.board->setFaults(f);
        const quint16 pcBefore = d.board->programCounter();
        const qint64 started = d.clock.nowMs();
        d.item(command == QLatin1String("Step") ? "menustepinto" : command == QLatin1String("Reset") ? "menureset" : "menustop")
            ->trigger();
        d.settle();
        const qint64 took = d.clock.nowMs() - started;

        // One message naming the command and why (and, when reads came
        // before it, that only those are shown).
        const QStringList lines = d.desk->perrorice->lines();
        const int done = how == Silence::Oversized ? 0 : qMax(reads - 1, 0);
        QCOMPARE(lines.size(), done > 0 ? 3 : 2);
        if (done > 0)
            QCOMPARE(lines.at(1), QStringLiteral(" only what came before is shown."));
        const QString expected = command + QStringLiteral(": ") + why.arg(done);
        QVERIFY2(lines.first().startsWith(expected), qPrintable(lines.first() + QStringLiteral(" | ") + expected));
        QVERIFY2(lines.last().startsWith(QStringLiteral(" please check the board")), qPrintable(lines.last()));

        // Nothing after the read that failed.
        QCOMPARE(hexFrames(*d.board), QStringList({first}) + kReads.mid(0, reads));

        // Told within the failed read's bound on the program's clock (and
        // what the command does besides: its pauses, pulses and probes).
        const qint64 bound = how == Silence::Oversized ? 0 : stop && how == Silence::FromStart ? 800 : 1000;
        QVERIFY2(took <= bound + 900, qPrintable(QStringLiteral("%1 ms for a bound of %2 ms").arg(took).arg(bound)));

        // Every value the windows are built from is the board's, or not read.
        const bool debugread = reads >= 3;
        const bool memoryread = reads >= 4;
        const TargetImages& shown = d.desk->targetimages;
        const QByteArray debug = d.board->peek(Space::Debug, 0x7000, 16);
        const QByteArray regs = d.board->peek(Space::Register, 0, 1024);
        const QByteArray data = d.board->peek(Space::Data, 0, 256);
        for (int i = 0; i < 16; ++i)
            QCOMPARE(shown.debugstateblock[std::size_t(i)], debugread ? quint8(debug[i]) & (i == 15 ? 0x03 : 0xFF) : -1);
        for (int i = 0; i < 1024; ++i)
            QCOMPARE(shown.registerimage[std::size_t(i)], debugread ? int(quint8(regs[i])) : -1);
        for (int i = 0; i < 256; ++i)
            QCOMPARE(shown.memoryimage[std::size_t(i)], memoryread ? int(quint8(data[i])) : -1);
        // The memory window's first row: the board's bytes or "--".
        QTableView* grid = d.desk->pmemory->memorygrid();
        for (int c = 1; c <= 16; ++c) {
            const QString cell = grid->model()->index(0, c).data().toString();
            QCOMPARE(cell, memoryread ? QStringLiteral("%1").arg(quint8(data[c - 1]), 2, 16, QLatin1Char('0')).toUpper()
                                      : QStringLiteral("--"));
        }
        // The program counter and the stop line: where the board is, or no
        // place at all.
        const quint16 pc = d.board->programCounter();
        if (how == Silence::FromStart && !stop)
            QCOMPARE(pc, pcBefore); // the board took no command
        const QString pctext = debugread ? QStringLiteral("%1").arg(pc, 4, 16, QLatin1Char('0')).toUpper()
                                         : QStringLiteral("XXXX");
        QCOMPARE(d.label(d.desk->pprogram, "programcounterstatictext"), pctext);
        QCOMPARE(d.label(d.desk->pregister, "programcounterinregistervalue"), pctext);
        QCOMPARE(d.state().stoplineindex, debugread ? int(pc) : -1);
        // The LCD window lists nothing as read that did not come, and nothing
        // of the Reset's read when this read-back never got to its own.
        const QStringList lcd = items(d.desk->pmainlcd->lcdreadeditbox());
        if (reads == 4) {
            QCOMPARE(lcd.size(), 2);
            for (const QString& line : lcd)
                QVERIFY2(line.mid(line.indexOf(QLatin1Char(' ')) + 1) == QStringLiteral("-- ").repeated(16),
                    qPrintable(line));
        } else {
            QCOMPARE(lcd, QStringList());
        }

        // The command has ended: the port closed, the line free, the keys
        // back.
        QVERIFY(!d.board->hostConnected());
        QVERIFY(!d.rc().line().held());
        QVERIFY(d.enabled("menureset"));
        QVERIFY(d.enabled("menustepinto"));
        QVERIFY(!d.enabled("menustop"));
        QCOMPARE(d.state().gorunning.load(), 0);
    }
};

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
        QCOMPARE(hexFrames(*d.board), QStringList({QStringLiteral("A8 55 55 01 00")}));
        d.item("menustop")->trigger();
        d.settle();
        QCOMPARE(hexFrames(*d.board), QStringList({QStringLiteral("A8 55 55 01 00"), QStringLiteral("58 55 55 01 00")}) + kReads);
        QVERIFY(upload->isEnabled());
        QVERIFY(!d.rc().line().held());
    }
};

KORVAN_TEST_MAIN(ReadBackTable, LinePairs)
#include "test_icelink_forms_readbacktable.moc"
