// The breakpoint table against the simulated board: pass-count checks and
// the frame of a slot, listing clicks that set and remove breakpoints (the
// exact frames the board takes, the table and the pass-count rows after the
// answer, nothing of the change before it), the refusals, the 20-tick
// time-out and the wrong mode leaving what the board held, and the send of
// all eight slots. Time is ProgramClock (each thread's bound counts its own
// sleeps).
#include "emudesk/debugwin/breakpoints.h"
#include "link/icetexts.h"
#include "emudesk/shell/runbinding.h"

#include "support/manualclock.h"
#include "support/programclock.h"
#include "support/recordingiceerrorsink.h"
#include "support/recordingiceview.h"
#include "support/testinstall.h"
#include "support/testmain.h"
#include "support/boardports.h"

#include <QSet>
#include <QTest>

using namespace korvan::link;
using namespace emudesk;
using boardsim::BoardMode;
using boardsim::BoardModel;

namespace {

// A listing of the 4-bit assembler: line i holds address addresses[i].
QString fourbitline(int number, const QString& address)
{
    return QStringLiteral("%1 $%2    8 01 ---- $020 ---- |NOP").arg(number, 5, 10, QLatin1Char('0')).arg(address);
}

class FakeView : public BreakpointView {
public:
    QStringList lines;
    QSet<int> selected;
    bool enabled = true;
    bool timer = false;
    int findstart = -1;
    std::array<QStringList, 8> rows;
    QStringList messages;

    FakeView() { rows.fill({QStringLiteral("0000"), QStringLiteral("0")}); }
    int listingCount() const override { return int(lines.size()); }
    ListingKind listingKind() const override { return ListingKind::FourBit; }
    QString listingLine(int line) const override { return lines.value(line); }
    bool lineSelected(int line) const override { return selected.contains(line); }
    void setLineSelected(int line, bool on) override
    {
        if (on)
            selected.insert(line);
        else
            selected.remove(line);
    }
    void deselectAllLines() override { selected.clear(); }
    void setListingEnabled(bool on) override { enabled = on; }
    void setClickTimer(bool on) override { timer = on; }
    void setFindStartLine(int line) override { findstart = line; }
    void setPassCountRow(int slot, const QString& address, const QString& passcount) override
    {
        rows[std::size_t(slot)] = {address, passcount};
    }
    void message(const QString& caption, const QString& text) override { messages << caption + QLatin1Char('|') + text; }
};

struct Bench {
    korvan::test::ProgramClock clock;
    boardsim::InProcessBoards boards{BoardMode::Normal};
    BoardModel& board = boards.board(1);
    EmudeskState state;
    RecordingIceView view;
    RecordingIceErrorSink errors;
    std::unique_ptr<RunControl> rc;
    FakeView fake;
    std::unique_ptr<Breakpoints> bp;

    explicit Bench(const QStringList& addresses = {"0001", "0012", "0123", "1234", "----", "0000", "0A0B", "0C0D",
                       "0E0F", "0F00", "0F01"})
    {
        for (int i = 0; i < addresses.size(); ++i)
            fake.lines << fourbitline(i + 1, addresses[i]);
        rc = std::make_unique<RunControl>(clock, runFlags(state), view, errors);
        bp = std::make_unique<Breakpoints>(state, *rc, fake);
        state.assembleok = 1;
        state.resetdone = 1;
    }
    ~Bench()
    {
        settle();
        rc->shutdown();
    }
    // A click on a listing line: the list box toggles it, then the handler.
    void click(int line)
    {
        fake.setLineSelected(line, !fake.lineSelected(line));
        bp->debuglistboxMouseDown(line, ListingKind::FourBit);
    }
    // The send has ended and its end has run on this thread.
    void settle()
    {
        QVERIFY(korvan::test::waitUntil(
            [this] { return rc->workers().running() == 0 && state.breaksendfinished.load() == 1; }));
    }
    // A click, its send, and the click timer's tick.
    void clickAndSettle(int line)
    {
        click(line);
        settle();
        bp->timergoTimer();
    }
    QStringList frames() const
    {
        QStringList out;
        for (const QByteArray& f : board.frames())
            out << BoardModel::hex(f);
        return out;
    }
    // The last text a posted change gave a control.
    QString textOf(const QString& control) const
    {
        QString text;
        for (const UiChange& c : view.changes())
            if (c.kind == UiChange::Text && c.control == control)
                text = c.text;
        return text;
    }
    // The last enabled state a posted change gave a control (-1: none).
    int enabledOf(const QString& control) const
    {
        int on = -1;
        for (const UiChange& c : view.changes())
            if (c.kind == UiChange::Enabled && c.control == control)
                on = c.flag ? 1 : 0;
        return on;
    }
};

} // namespace

class PassCountFrameTest : public QObject {
    Q_OBJECT
private slots:
    void checkpasscount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("passcount");
        QTest::addColumn<QString>("caption");
        QTest::addRow("empty") << "" << qint64(0) << "";
        QTest::addRow("leading zeros") << "007" << qint64(7) << "";
        QTest::addRow("highest") << "65535" << qint64(65535) << "";
        QTest::addRow("above") << "70000" << qint64(70000) << bptext::aboveCaption;
        QTest::addRow("letter") << "12a" << qint64(0) << bptext::notDigitCaption;
        QTest::addRow("blank") << " 1" << qint64(0) << bptext::notDigitCaption;
        QTest::addRow("sign") << "-1" << qint64(0) << bptext::notDigitCaption;
    }
    void checkpasscount()
    {
        QFETCH(QString, text);
        QFETCH(qint64, passcount);
        QFETCH(QString, caption);
        const PassCountEntry e = emudesk::checkpasscount(text);
        QCOMPARE(e.passcount, passcount);
        QCOMPARE(e.caption, caption);
        QCOMPARE(e.text.isEmpty(), caption.isEmpty());
    }

    void frame_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("address");
        QTest::addColumn<qint64>("passcount");
        QTest::addColumn<QString>("bytes");
        QTest::addRow("new breakpoint") << 2 << 0x1234 << qint64(1) << "0A 34 12 00 00";
        QTest::addRow("highest count") << 2 << 0x1234 << qint64(65535) << "0A 34 12 FF FE";
        QTest::addRow("count 0") << 2 << 0x1234 << qint64(0) << "0A 34 12 FF FF";
        QTest::addRow("count above") << 2 << 0x1234 << qint64(70000) << "0A 34 12 FF FF";
        QTest::addRow("free slot") << 7 << 0 << qint64(5) << "0F 00 00 FF FF";
        QTest::addRow("count 300") << 0 << 0x00FF << qint64(300) << "08 FF 00 01 2B";
    }
    void frame()
    {
        QFETCH(int, slot);
        QFETCH(int, address);
        QFETCH(qint64, passcount);
        QFETCH(QString, bytes);
        const SlotFrame f{slot, address, address >> 8, address & 0xFF, passcount};
        QCOMPARE(BoardModel::hex(f.frame()), bytes);
    }
};

class ListingClickTest : public QObject {
    Q_OBJECT
private slots:
    // A click sets a breakpoint in the first free slot and sends that slot
    // alone; a second click on the line removes it once the board answers.
    void insertThenRemove()
    {
        Bench b;
        // The send's end comes back through the event loop: until then the
        // windows show what the board held.
        b.click(1);
        QCOMPARE(b.fake.findstart, 1);
        QVERIFY(!b.fake.enabled);
        // Nothing of the change shows before the board has taken it.
        QCOMPARE(b.state.breakpointtable[0].used, Byte(0));
        QCOMPARE(b.state.breakpointcount, 0);
        QVERIFY(!b.fake.lineSelected(1));
        QCOMPARE(b.fake.rows[0], (QStringList{"0000", "0"}));
        b.settle();
        QCOMPARE(b.frames(), QStringList{"08 12 00 00 00"});
        QCOMPARE(b.board.breakpoint(0).address, quint16(0x12));
        QCOMPARE(b.state.breakpointtable[0].used, Byte(1));
        QCOMPARE(b.state.breakpointtable[0].addresstext, QStringLiteral("0012"));
        QCOMPARE(b.state.breakpointcount, 1);
        QVERIFY(b.fake.lineSelected(1));
        QCOMPARE(b.fake.rows[0], (QStringList{"0012", "1"}));
        QCOMPARE(b.state.icebreakpointaddress, 0x12);
        QCOMPARE(b.textOf("breakpointonicevalue"), QStringLiteral("0012"));
        QCOMPARE(b.enabledOf("menubreaksend"), 1);
        QCOMPARE(b.enabledOf("menugo"), 1);
        b.bp->timergoTimer();
        QVERIFY(b.fake.lineSelected(1));
        QVERIFY(b.fake.enabled);
        QVERIFY(!b.fake.timer);

        b.board.clearTranscript();
        b.click(1);
        // The slot stays used, its line selected, until the board has
        // answered.
        QCOMPARE(b.state.breakpointtable[0].used, Byte(1));
        QCOMPARE(b.state.breakpointremoval, Byte(1));
        QVERIFY(b.fake.lineSelected(1));
        b.settle();
        b.bp->timergoTimer();
        QCOMPARE(b.frames(), QStringList{"08 00 00 FF FF"});
        QCOMPARE(b.state.breakpointtable[0].used, Byte(0));
        QCOMPARE(b.state.breakpointtable[0].addresstext, QStringLiteral("0000"));
        QCOMPARE(b.state.breakpointcount, 0);
        QCOMPARE(b.fake.rows[0], (QStringList{"0000", "0"}));
        QCOMPARE(b.textOf("breakpointonicevalue"), QStringLiteral("----"));
        QVERIFY(!b.fake.lineSelected(1));
        QCOMPARE(b.state.breakpointremoval, Byte(0));
    }

    // Removing the breakpoint of slot 5 sends 0D 00 00 FF FF; the other
    // slots stay.
    void removeSlotFive()
    {
        Bench b;
        for (int line : {0, 1, 2, 3, 6, 7})
            b.clickAndSettle(line);
        QCOMPARE(b.state.breakpointtable[5].listingline, 7);
        b.board.clearTranscript();
        b.clickAndSettle(7);
        QCOMPARE(b.frames(), QStringList{"0D 00 00 FF FF"});
        QCOMPARE(b.state.breakpointtable[5].used, Byte(0));
        QCOMPARE(b.state.breakpointcount, 5);
        // The freed slot is the next one taken.
        b.board.clearTranscript();
        b.clickAndSettle(8);
        QCOMPARE(b.frames(), QStringList{"0D 0F 0E 00 00"});
    }

    // Lines without a usable address are refused with their message and
    // nothing is sent; so is a ninth breakpoint.
    void refused_data()
    {
        QTest::addColumn<int>("line");
        QTest::addRow("no address field") << 4;
        QTest::addRow("address 0000") << 5;
    }
    void refused()
    {
        QFETCH(int, line);
        Bench b;
        b.click(line);
        QCOMPARE(b.fake.messages, QStringList{QLatin1Char('|') + bptext::notAllowed});
        QVERIFY(!b.fake.lineSelected(line));
        QVERIFY(b.fake.enabled);
        b.bp->timergoTimer();
        QVERIFY(!b.fake.lineSelected(line));
        QCOMPARE(b.state.breakpointcount, 0);
        QVERIFY(b.frames().isEmpty());
        QCOMPARE(b.rc->workers().running(), 0);
    }
    void ninthRefused()
    {
        Bench b;
        for (int line : {0, 1, 2, 3, 6, 7, 8, 9})
            b.clickAndSettle(line);
        QCOMPARE(b.state.breakpointcount, 8);
        b.board.clearTranscript();
        b.click(10);
        QCOMPARE(b.fake.messages, QStringList{QLatin1Char('|') + bptext::eighthReached});
        QVERIFY(!b.fake.lineSelected(10));
        QVERIFY(b.frames().isEmpty());
        b.bp->timergoTimer();
        // Removing one makes room.
        b.clickAndSettle(0);
        b.clickAndSettle(10);
        QCOMPARE(b.state.breakpointtable[0].addresstext, QStringLiteral("0F01"));
        QVERIFY(b.fake.lineSelected(10));
    }

    // A second click before the click timer's tick is taken back.
    void secondClickIgnored()
    {
        Bench b;
        b.click(1);
        b.click(2);
        QVERIFY(!b.fake.lineSelected(2));
        b.settle();
        b.bp->timergoTimer();
        QCOMPARE(b.frames(), QStringList{"08 12 00 00 00"});
        QCOMPARE(b.state.breakpointcount, 1);
    }

    // The stop line that holds a breakpoint is shown unselected; a click
    // selects it and removes that breakpoint.
    void stopLineRemoves()
    {
        Bench b;
        b.clickAndSettle(3);
        b.state.stoplineindex = 3;
        b.fake.setLineSelected(3, false);
        b.board.clearTranscript();
        b.clickAndSettle(3);
        QCOMPARE(b.frames(), QStringList{"08 00 00 FF FF"});
        QCOMPARE(b.state.breakpointcount, 0);
        QVERIFY(!b.fake.lineSelected(3));
    }

    // An address that another line already holds: that breakpoint goes.
    void addressOnOtherLine()
    {
        Bench b({"0012", "0012"});
        b.clickAndSettle(0);
        b.board.clearTranscript();
        b.clickAndSettle(1);
        QCOMPARE(b.frames(), QStringList{"08 00 00 FF FF"});
        QCOMPARE(b.state.breakpointcount, 0);
        QVERIFY(b.fake.selected.isEmpty());
    }

    // The C views hear of each set and removal, and give the C line a set
    // marks; the slot takes the mark with the board's answer, and the C
    // checks are shown from the marks after every send (the clear's too).
    void cViews()
    {
        Bench b;
        QStringList calls;
        b.bp->mapbreakpointtocline = [&](int line, bool removal) {
            calls << QStringLiteral("%1 %2 slot %3").arg(line).arg(removal).arg(b.bp->send.currentbreakpointslot);
            return removal ? CBreakpointMark() : CBreakpointMark{1, 4, line + 10};
        };
        b.bp->showcmarks = [&] {
            QStringList marks;
            for (const CBreakpointMark& m : b.bp->send.cbreakpointmark)
                if (m.marked == 1)
                    marks << QString::number(m.line);
            calls << QStringLiteral("marks %1").arg(marks.join(QLatin1Char(',')));
        };
        b.clickAndSettle(2);
        b.clickAndSettle(3);
        b.clickAndSettle(2);
        b.bp->menubreakclearClick();
        b.settle();
        QCOMPARE(calls, (QStringList{"2 0 slot 0", "marks 12", "3 0 slot 1", "marks 12,13", "2 1 slot 0", "marks 13",
                             "marks "}));
        QCOMPARE(b.bp->send.cbreakpointmark[1].window, 0);
    }

    // A listing of a failed assembly: a click only chooses the line the
    // error searches go on from.
    void errorListing()
    {
        Bench b;
        b.state.assembleok = 0;
        b.state.asmerrorlisting = 1;
        b.fake.selected = {0, 2};
        b.click(3);
        QCOMPARE(b.state.asmerrorsearchline, 3);
        QCOMPARE(b.fake.findstart, 3);
        QCOMPARE(b.fake.selected, QSet<int>{3});
        QVERIFY(b.frames().isEmpty());
    }
};

class BreakSendTest : public QObject {
    Q_OBJECT
private slots:
    // A board whose CTS never drops: the send fails after 20 ticks with its
    // text, which says the board's slot is not known; the table, the line
    // and the row show what the board held before; the send of all slots
    // then makes the board's the windows' again.
    void timeout()
    {
        Bench b;
        b.clickAndSettle(0);
        b.board.setFaults(boardsim::Faults{false, true});
        const qint64 start = b.clock.nowMs();
        b.click(1);
        b.settle();
        // The send's own words: its command, how far it got and its bound.
        QCOMPARE(b.errors.entries(),
            QStringList{icetexts::breakpointSendTimeout(QStringLiteral("BP send to ICE"), 0, 1, 200)
                + bptext::boardslotunknown(1)});
        QVERIFY(b.errors.entries().first().startsWith(
            QStringLiteral("BP send to ICE: the board did not answer within 0.2 s after 0 of 1 breakpoint frames")));
        QVERIFY(b.clock.nowMs() - start >= 200);
        QCOMPARE(b.state.breakpointcount, 1);
        QCOMPARE(b.state.breakpointtable[1].used, Byte(0));
        QCOMPARE(b.fake.rows[1], (QStringList{"0000", "0"}));
        QVERIFY(!b.fake.lineSelected(1));
        // The ICE value keeps the last acknowledged address; Go stays off.
        QCOMPARE(b.state.icebreakpointaddress, 0x01);
        QCOMPARE(b.enabledOf("menugo"), 0);
        QCOMPARE(b.enabledOf("menubreaksend"), 1);
        b.bp->timergoTimer();
        QVERIFY(!b.fake.lineSelected(1));
        // The stuck board took the frame all the same: the send of all slots
        // on the board that came back makes its slots the windows' again.
        QCOMPARE(b.board.breakpoint(1).address, quint16(0x12));
        b.board.setFaults(boardsim::Faults());
        b.board.clearTranscript();
        QVERIFY(b.bp->startbreaksendall());
        b.settle();
        QCOMPARE(b.frames().size(), 8);
        QCOMPARE(b.board.breakpoint(0).address, quint16(0x01));
        QCOMPARE(b.board.breakpoint(1).address, quint16(0));
    }

    // A removal that times out leaves the slot used and its line selected.
    void removalTimeout()
    {
        Bench b;
        b.clickAndSettle(2);
        b.board.setFaults(boardsim::Faults{false, true});
        b.click(2);
        b.bp->timergoTimer();
        b.settle();
        QCOMPARE(b.state.breakpointtable[0].used, Byte(1));
        QVERIFY(b.fake.lineSelected(2));
    }

    // The board in download mode: refused after the DTR probe, no frame,
    // the new breakpoint rolled back.
    void wrongMode()
    {
        Bench b;
        b.board.setMode(BoardMode::Download);
        b.clickAndSettle(1);
        QCOMPARE(b.errors.entries(), QStringList{icetexts::switchToNormalMode});
        QVERIFY(b.frames().isEmpty());
        QCOMPARE(b.state.breakpointcount, 0);
        QVERIFY(!b.fake.lineSelected(1));
        QCOMPARE(b.enabledOf("menubreaksend"), 1);
    }

    // "BP clear on screen and HW ICE" empties the table and sends the
    // eight empty slots; the ICE value and "BP status" read "----".
    void clearSendsEightEmptySlots()
    {
        Bench b;
        b.clickAndSettle(1);
        b.clickAndSettle(3);
        b.board.clearTranscript();
        b.bp->menubreakclearClick();
        // The windows still show what the board holds.
        QCOMPARE(b.fake.selected, (QSet<int>{1, 3}));
        QCOMPARE(b.state.breakpointcount, 2);
        b.settle();
        QVERIFY(b.fake.selected.isEmpty());
        QCOMPARE(b.state.breakpointcount, 0);
        QCOMPARE(b.fake.rows[1], (QStringList{"0000", "0"}));
        QStringList expected;
        for (int slot = 0; slot < 8; ++slot)
            expected << QStringLiteral("%1 00 00 FF FF").arg(0x08 + slot, 2, 16, QLatin1Char('0')).toUpper();
        QCOMPARE(b.frames(), expected);
        QCOMPARE(b.textOf("breakpointonicevalue"), QStringLiteral("----"));
        QCOMPARE(b.bp->menubreakstatusClick(), (QStringList{"----", "----"}));
        QCOMPARE(b.fake.messages.last(),
            bptext::statusCaption + "|Breakaddress on ICE is ----\nBreakaddress on SCREEN is ----");
        QCOMPARE(b.state.sendallrequest.load(), 0);
    }

    // The pass counts of the table travel with a send of all slots; the
    // status then shows the last slot sent.
    void passCountsTravel()
    {
        Bench b;
        for (int line : {0, 1, 2, 3, 6, 7, 8, 9})
            b.clickAndSettle(line);
        b.bp->storepasscount(2, 65535);
        b.bp->storepasscount(3, 70000);
        b.bp->storepasscount(4, 0);
        b.bp->storepasscount(5, 300);
        b.board.clearTranscript();
        QVERIFY(b.bp->startbreaksendall());
        b.settle();
        QCOMPARE(b.frames(),
            (QStringList{"08 01 00 00 00", "09 12 00 00 00", "0A 23 01 FF FE", "0B 34 12 FF FF", "0C 0B 0A FF FF",
                "0D 0D 0C 01 2B", "0E 0F 0E 00 00", "0F 00 0F 00 00"}));
        QCOMPARE(b.bp->menubreakstatusClick(), (QStringList{"0F00", "0F00"}));
    }

    // A send of all slots stops at the first frame that is not answered.
    void sendAllStopsAtFailure()
    {
        Bench b;
        b.board.setFaults(boardsim::Faults{false, true});
        QVERIFY(b.bp->startbreaksendall());
        b.settle();
        QCOMPARE(b.frames(), QStringList{"08 00 00 FF FF"});
        QCOMPARE(b.errors.entries(),
            QStringList{icetexts::breakpointSendTimeout(QStringLiteral("BP send to ICE"), 0, 8, 200)
                + bptext::boardslotunknown(0)});
    }

    // Without an assembled program nothing is sent but the clear: a table
    // the board holds a breakpoint of is emptied only as the board takes
    // the clear (never on the screen alone, the board keeping its slot); a
    // table of nothing the board holds is cleared without a frame.
    void notAssembled()
    {
        Bench b;
        b.clickAndSettle(1);
        QCOMPARE(b.board.breakpoint(0).address, quint16(0x0012));
        b.state.assembleok = 0;
        b.board.clearTranscript();
        QVERIFY(!b.bp->menubreaksendClick());
        QVERIFY(b.frames().isEmpty());
        b.bp->menubreakclearClick();
        b.settle();
        QCOMPARE(b.frames().size(), 8);
        QCOMPARE(b.board.breakpoint(0).address, quint16(0));
        QCOMPARE(b.state.breakpointcount, 0);
        QCOMPARE(b.state.breakpointtable[0].used, Byte(0));

        b.board.clearTranscript();
        b.bp->menubreakclearClick();
        QCOMPARE(b.rc->workers().running(), 0);
        QVERIFY(b.frames().isEmpty());
    }

    // Reset's gate: without a good Reset the run commands stay off after a
    // send, the rest of the lock comes back.
    void runCommandsNeedReset()
    {
        Bench b;
        b.state.resetdone = 0;
        b.clickAndSettle(1);
        QCOMPARE(b.enabledOf("menugo"), 0);
        QCOMPARE(b.enabledOf("menustepinto"), 0);
        QCOMPARE(b.enabledOf("menureset"), 1);
        QCOMPARE(b.enabledOf("passcountselectok"), 1);
        QCOMPARE(b.enabledOf("menubreakclear"), 1);
    }
};

KORVAN_TEST_MAIN(PassCountFrameTest, ListingClickTest, BreakSendTest)
#include "test_debugwin_breakpoints.moc"
