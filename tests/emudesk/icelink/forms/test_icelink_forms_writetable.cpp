// The breakpoint writes in a whole emudesk against the simulated board in
// this process, in the manner of the read-back table: every write that
// changes what the board holds (a listing click that sets or removes a
// breakpoint, "BP clear on screen and HW ICE", the pass-count window's send
// with a typed count, and in C mode a C line checked or unchecked by Space)
// on every kind of chip (kf02: 4-bit listing; kw03: 8-bit RISC; ki07: table
// assembler; ka08: C mode), with every way the write can fail: a board that
// does not answer, one that is lost under the frames, one whose port does
// not open, the board on the wrong mode, the line held by another command,
// and a board that takes a frame but never answers it.
//
// WriteTable: each row first sets two breakpoints through the same doors on
// a healthy board, then makes the write fail, brings the board back and
// checks every view against the board's own slots: the breakpoint table,
// the pass-count rows, the listing's selection and the C lines' checks show
// exactly the breakpoints the board holds, with the pass counts it holds;
// the error window tells the failure once, in the send's words, and where a
// frame went out without its answer, that the board's slot is not known.
// The pass-count window's send then (the remedy the message offers) leaves
// the board and every view alike, the board that took an unanswered frame
// among them.
#include "emudesk/debugwin/breakpoints.h"
#include "emudesk/debugwin/forms/breakpointsui.h"
#include "emudesk/debugwin/forms/cwindows.h"
#include "emudesk/debugwin/forms/tppasscount.h"
#include "emudesk/icelink/forms/tpreadmemory.h"
#include "emudesk/shell/forms/cmodeui.h"
#include "link/frames.h"
#include "link/icetexts.h"
#include "tabledesk.h"

#include "support/testinstall.h"
#include "support/testmain.h"

#include <QLineEdit>
#include <QPushButton>

using namespace emudesk;
using boardsim::BoardMode;
using boardsim::Faults;
using test::kKa08;
using test::kKf02;

namespace {

const int kKw03 = 67;
const int kKi07 = 24;

enum class Write { Set, Remove, Clear, PassCount, CSet, CRemove };
enum class Failure { NoAnswer, Lost, PortNotOpened, WrongMode, Busy, TakenNotAnswered };

const char* writename(Write w)
{
    switch (w) {
    case Write::Set: return "listing click sets";
    case Write::Remove: return "listing click removes";
    case Write::Clear: return "BP clear";
    case Write::PassCount: return "pass-count send";
    case Write::CSet: return "C line checked";
    case Write::CRemove: return "C line unchecked";
    }
    return "";
}

const char* failurename(Failure f)
{
    switch (f) {
    case Failure::NoAnswer: return "no answer";
    case Failure::Lost: return "lost";
    case Failure::PortNotOpened: return "port not opened";
    case Failure::WrongMode: return "wrong mode";
    case Failure::Busy: return "line busy";
    case Failure::TakenNotAnswered: return "taken, not answered";
    }
    return "";
}

const char* chipname(int type)
{
    switch (type) {
    case kKf02: return "kf02";
    case kKw03: return "kw03";
    case kKi07: return "ki07";
    case kKa08: return "ka08";
    }
    return "";
}

// A sent frame of every slot: the slot sets its breakpoint (address not 0).
bool sendsall(Write w)
{
    return w == Write::Clear || w == Write::PassCount;
}

// The pass word a pass-count text travels as.
int password(const QString& text)
{
    return korvan::link::passcountword(text.toLongLong());
}

int password(int passcount)
{
    return korvan::link::passcountword(passcount);
}

// The C lines of ka08's demo project that hold code, by address: main.c
// (window 0) line 8 "led_step();" and line 9 "delay(10);", led.c (window 1)
// line 14 "step++;".
struct CLine {
    int window;
    int line;
    quint16 address;
};
const CLine kCLines[] = {{0, 7, 0x0002}, {1, 13, 0x000A}, {0, 8, 0x0003}};

struct WriteDesk : test::TableDesk {
    // kw03 and ki07: the chip's demo sample assembled by the Assembler
    // menu, and a Reset the board answered.
    void startassembled(int chiptype)
    {
        QVERIFY(test::selectChip(inst, chiptype));
        inst.installTasm();
        desk = std::make_unique<Emudesk>(prompter, clock);
        desk->pmainwin->show();
        QVERIFY(desk->pmainwin->startupDone());
        desk->pmainwin->systemtimer()->stop();
        settle();
        state().lcdrunoption = 1;
        QVERIFY(test::assembleByMenu(*desk, clock));
        // Nothing was downloaded: the board may stop where no line is
        // (told), which leaves no stop line.
        item("menureset")->trigger();
        settle();
        QCOMPARE(state().resetdone.load(), 1);
        desk->perrorice->clearIceErrors();
        stopline = state().stoplineindex;
    }
    void start(int chiptype)
    {
        if (chiptype == kKf02 || chiptype == kKa08)
            startat(chiptype, false);
        else
            startassembled(chiptype);
        board->clearTranscript();
        prompter.clear();
    }

    // Listing lines that can take a breakpoint (an address other than 0000,
    // each address once), the stop line left out.
    QList<int> breakpointlines() const
    {
        QList<int> out;
        QSet<QString> seen;
        for (int i = 0; i < listing()->count(); ++i) {
            const QString a =
                listingaddresstext(listing()->item(i)->text(), desk->pprogram->shownKind(), ListingFieldUse::Breakpoint);
            if (i == stopline || a == QLatin1String("0000") || a == kNoListingAddress || seen.contains(a))
                continue;
            seen.insert(a);
            out.append(i);
        }
        return out;
    }
    QString addressof(int line) const
    {
        return listingaddresstext(listing()->item(line)->text(), desk->pprogram->shownKind(), ListingFieldUse::Breakpoint);
    }
    CModuleWindow* cform(int k) const { return qobject_cast<CModuleWindow*>(desk->cform(k)); }

    // The doors: a mouse click on a listing line; Space on a C line (the
    // keyboard's click on its check box) and the busy period's ticks.
    void clickline(int line) { test::clickListingLine(*desk, line); }
    void spaceonline(int k, int line)
    {
        CModuleWindow* w = cform(k);
        w->show();
        w->linelist()->setFocus();
        w->linelist()->setCurrentRow(line);
        QTest::keyClick(w->linelist(), Qt::Key_Space);
        settle();
        for (int i = 0; i < state().cformbusylimit; ++i)
            desk->cmodeui->cformtimergoTimer(k);
    }
    QLineEdit* passcountedit(int slot) const
    {
        static const char* const names[8] = {"onepasscount", "twopasscount", "threepasscount", "fourpasscount",
            "fivepasscount", "sixpasscount", "sevenpasscount", "eighthpasscount"};
        return desk->ppasscount->findChild<QLineEdit*>(QLatin1String(names[slot]));
    }
    QLineEdit* addressedit(int slot) const
    {
        static const char* const names[8] = {"oneaddress", "twoaddress", "threeaddress", "fouraddress",
            "fiveaddress", "sixaddress", "sevenaddress", "eightaddress"};
        return desk->ppasscount->findChild<QLineEdit*>(QLatin1String(names[slot]));
    }

    // Every view against the board's own slots.
    void checkviews(const char* when)
    {
        const QString at = QString::fromLatin1(when);
        QSet<QString> onboard;
        for (int s = 0; s < 8; ++s) {
            const boardsim::Breakpoint b = board->breakpoint(s);
            const BreakpointSlot& slot = state().breakpointtable[std::size_t(s)];
            const bool set = b.address != 0;
            const QString where = at + QStringLiteral(", slot %1").arg(s);
            QVERIFY2((slot.used == 1) == set, qPrintable(where));
            QCOMPARE(slot.used == 1 ? slot.address : 0, int(b.address));
            // The pass-count row: the board's address and pass count.
            QCOMPARE(addressedit(s)->text(), set ? boardsim::hex4(b.address) : QStringLiteral("0000"));
            if (set) {
                onboard.insert(boardsim::hex4(b.address));
                QCOMPARE(password(slot.passcount), int(b.password));
                QVERIFY2(password(passcountedit(s)->text()) == int(b.password),
                    qPrintable(where + QLatin1Char(' ') + passcountedit(s)->text()));
            } else {
                QCOMPARE(passcountedit(s)->text(), QStringLiteral("0"));
            }
        }
        // The listing: a line selected exactly where a breakpoint of the
        // board is (the stop line shows the stop).
        QSet<QString> shown;
        for (int i = 0; i < listing()->count(); ++i) {
            if (i == state().stoplineindex || !listing()->item(i)->isSelected())
                continue;
            const QString a = addressof(i);
            QVERIFY2(onboard.contains(a), qPrintable(at + QStringLiteral(": line %1 (%2) selected").arg(i).arg(a)));
            QVERIFY2(!shown.contains(a), qPrintable(a));
            shown.insert(a);
        }
        for (const QString& a : onboard) {
            const int line = listingline(a.toInt(nullptr, 16));
            QVERIFY2(shown.contains(a) || line == state().stoplineindex, qPrintable(at + QStringLiteral(": ") + a));
        }
        // The C lines: checked exactly where a breakpoint of the board is.
        if (cmode) {
            for (int k = 0; k < 8; ++k) {
                CModuleWindow* w = cform(k);
                for (int line = 0; w && line < w->linelist()->count(); ++line) {
                    bool expected = false;
                    for (const CLine& c : kCLines)
                        expected = expected || (c.window == k && c.line == line && onboard.contains(boardsim::hex4(c.address)));
                    QVERIFY2(w->lineChecked(line) == expected,
                        qPrintable(at + QStringLiteral(": C window %1 line %2").arg(k).arg(line + 1)));
                }
            }
        }
    }
};

} // namespace

Q_DECLARE_METATYPE(Write)
Q_DECLARE_METATYPE(Failure)

class WriteTable : public QObject {
    Q_OBJECT
private slots:
    void write_data()
    {
        QTest::addColumn<int>("chip");
        QTest::addColumn<Write>("write");
        QTest::addColumn<Failure>("failure");
        int row = 0;
        for (const int chip : {kKf02, kKw03, kKi07, kKa08}) {
            QList<Write> writes{Write::Set, Write::Remove, Write::Clear, Write::PassCount};
            if (chip == kKa08)
                writes += {Write::CSet, Write::CRemove};
            for (const Write w : writes)
                for (const Failure f : {Failure::NoAnswer, Failure::Lost, Failure::PortNotOpened, Failure::WrongMode,
                         Failure::Busy, Failure::TakenNotAnswered})
                    if (korvan::test::inShard(row++))
                        QTest::addRow("%s, %s, %s", chipname(chip), writename(w), failurename(f)) << chip << w << f;
        }
    }
    void write()
    {
        QFETCH(int, chip);
        QFETCH(Write, write);
        QFETCH(Failure, failure);
        WriteDesk d;
        d.start(chip);
        if (QTest::currentTestFailed())
            return;

        // Two breakpoints on the board, through the doors the row's write
        // uses: the C lines' in C mode, the listing's otherwise.
        int setline = -1;    // the listing line a set click takes
        int removeline = -1; // the listing line a removal click takes
        if (d.cmode) {
            d.spaceonline(kCLines[0].window, kCLines[0].line);
            d.spaceonline(kCLines[1].window, kCLines[1].line);
            setline = d.listingline(kCLines[2].address);
            removeline = d.listingline(kCLines[0].address);
        } else {
            const QList<int> lines = d.breakpointlines();
            QVERIFY(lines.size() >= 3);
            d.clickline(lines[0]);
            d.clickline(lines[1]);
            setline = lines[2];
            removeline = lines[0];
        }
        QVERIFY(d.board->breakpoint(0).address != 0 && d.board->breakpoint(1).address != 0);
        QCOMPARE(d.errorText(), QString());
        d.checkviews("before");
        // A count typed for the first slot, which the pass-count send takes.
        if (write == Write::PassCount) {
            QLineEdit* count = d.passcountedit(0);
            count->clear();
            QTest::keyClicks(count, QStringLiteral("7"));
        }
        // The read window whose upload holds the line in a busy row.
        if (failure == Failure::Busy)
            d.item("menumemorytemp")->trigger();
        d.board->clearTranscript();

        // The failure.
        Faults f;
        switch (failure) {
        case Failure::NoAnswer:
            f.noAnswer = true;
            break;
        case Failure::Lost:
            // The board takes the first frame of a send of all slots, and
            // dies at the next; a single frame is the one it dies at.
            f.dieAfter = sendsall(write) ? 2 : 1;
            break;
        case Failure::PortNotOpened:
            f.dieAfter = 0;
            break;
        case Failure::WrongMode:
            d.board->setMode(BoardMode::Download);
            break;
        case Failure::Busy:
            f.noAnswer = true;
            break;
        case Failure::TakenNotAnswered:
            f.stuckAnswer = true;
            break;
        }
        d.board->setFaults(f);
        if (failure == Failure::Busy) {
            // An upload holds the line (the board silent, the clock
            // standing); the write is pressed anyway (its handler called,
            // as a key that comes before the doors shut).
            d.clock.setFrozen(true);
            // Its frame is out: it has begun on its empty error window.
            d.desk->preadmemory->subuploadmemorydata()->trigger();
            QVERIFY(korvan::test::waitUntil([&d] { return d.board->frames().size() == 1; }));
            QCoreApplication::processEvents();
            QVERIFY(d.rc().line().held());
        }

        // The write, through its door.
        const bool busy = failure == Failure::Busy;
        switch (write) {
        case Write::Set:
        case Write::Remove: {
            const int line = write == Write::Set ? setline : removeline;
            if (busy) {
                QListWidgetItem* item = d.listing()->item(line);
                item->setSelected(!item->isSelected());
                emit d.desk->pprogram->debuglistboxMouseDown(line);
            } else {
                d.clickline(line);
            }
            break;
        }
        case Write::Clear:
            if (busy)
                d.desk->breakpoints->core().menubreakclearClick();
            else
                d.item("menubreakclear")->trigger();
            break;
        case Write::PassCount:
            if (busy)
                d.desk->ppasscount->passcountselectokClick();
            else
                d.desk->ppasscount->findChild<QPushButton*>(QStringLiteral("passcountselectok"))->click();
            break;
        case Write::CSet:
        case Write::CRemove: {
            const CLine& c = write == Write::CSet ? kCLines[2] : kCLines[0];
            if (busy) {
                CModuleWindow* w = d.cform(c.window);
                w->setLineChecked(c.line, !w->lineChecked(c.line));
                d.desk->cmodeui->cformboxClick(c.window, c.line);
                for (int i = 0; i < d.state().cformbusylimit; ++i)
                    d.desk->cmodeui->cformtimergoTimer(c.window);
            } else {
                d.spaceonline(c.window, c.line);
            }
            break;
        }
        }
        if (busy) {
            // The upload still holds the line: the write's end is waited for
            // alone.
            QVERIFY(korvan::test::waitUntil([&d] {
                QCoreApplication::processEvents();
                return d.state().breaksendfinished.load() == 1 && d.rc().workers().running() <= 1;
            }));
            test::handlePostedEvents();
        } else {
            d.settle();
        }
        const QString told = d.errorText();

        // The board comes back.
        if (busy) {
            d.desk->preadmemory->subuploadmemorydatastop()->trigger();
            d.clock.setFrozen(false);
        }
        d.board->setMode(BoardMode::Normal);
        d.board->setFaults(Faults());
        d.settle();
        if (d.listing()->isEnabled() == false)
            QVERIFY(korvan::test::waitUntil([&d] {
                QCoreApplication::processEvents();
                return d.listing()->isEnabled();
            }));

        // What the write sent: nothing when it could not start; the frames
        // up to the one that failed otherwise.
        const QStringList frames = test::hexFrames(*d.board);
        const bool started = failure == Failure::NoAnswer || failure == Failure::Lost
            || failure == Failure::TakenNotAnswered;
        if (busy)
            QVERIFY2(frames.size() == 1 && frames.first().startsWith(QStringLiteral("50 ")),
                qPrintable(frames.join(QLatin1Char('|'))));
        else if (!started)
            QVERIFY2(frames.isEmpty(), qPrintable(frames.join(QLatin1Char('|'))));
        else
            QCOMPARE(frames.size(), failure == Failure::Lost && sendsall(write) ? 2 : 1);

        // Told once, in the send's words; a frame that went out without its
        // answer leaves the board's slot unknown, and the message says so.
        const QString bpsend = QStringLiteral("BP send to ICE: ");
        switch (failure) {
        case Failure::NoAnswer:
        case Failure::TakenNotAnswered:
            QVERIFY2(told.startsWith(bpsend + QStringLiteral("the board did not answer within 0.2 s")), qPrintable(told));
            QVERIFY2(told.contains(QStringLiteral("is not known")), qPrintable(told));
            break;
        case Failure::Lost:
            QVERIFY2(told.startsWith(bpsend + QStringLiteral("the serial port was lost after %1 of %2")
                                                  .arg(sendsall(write) ? 1 : 0)
                                                  .arg(sendsall(write) ? 8 : 1)),
                qPrintable(told));
            QVERIFY2(told.contains(QStringLiteral("is not known")), qPrintable(told));
            break;
        case Failure::PortNotOpened:
            QCOMPARE(told, korvan::link::icetexts::connectFail);
            break;
        case Failure::WrongMode:
            QCOMPARE(told, korvan::link::icetexts::switchToNormalMode);
            break;
        case Failure::Busy:
            QVERIFY2(told.startsWith(bpsend + QStringLiteral("the serial line is busy with Upload Memory Data")),
                qPrintable(told));
            break;
        }
        QCOMPARE(told.count(bpsend), busy || started ? 1 : 0);
        QVERIFY2(d.prompter.texts().isEmpty(), qPrintable(d.prompter.texts().join(QLatin1Char('|'))));

        // Every view shows the board's slots: what it took, and what it
        // held before where it took nothing. A board that took a frame it
        // never answered holds what the windows do not show: that slot is
        // the unknown one the message named.
        if (failure != Failure::TakenNotAnswered)
            d.checkviews("after the failed write");

        // The remedy offered: the pass-count window's send, on the board
        // that came back, leaves the board and every view alike.
        d.item("menupasscount")->trigger();
        d.desk->ppasscount->findChild<QPushButton*>(QStringLiteral("passcountselectok"))->click();
        d.settle();
        QVERIFY2(d.errorText().isEmpty(), qPrintable(d.errorText()));
        d.checkviews("after the send of all slots");
        QVERIFY(!d.rc().line().held());
        QVERIFY(!d.board->hostConnected());
    }
};

KORVAN_TEST_MAIN(WriteTable)
#include "test_icelink_forms_writetable.moc"
