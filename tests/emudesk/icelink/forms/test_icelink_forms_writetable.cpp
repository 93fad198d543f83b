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
#include "writedesk.h"

#include "support/testinstall.h"
#include "support/testmain.h"

#include <QLineEdit>
#include <QPushButton>

using namespace emudesk;
using boardsim::BoardMode;
using boardsim::Faults;
using test::chipname;
using test::CLine;
using test::kCLines;
using test::kKa08;
using test::kKf02;
using test::kKi07;
using test::kKw03;
using test::WriteDesk;

namespace {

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

// A sent frame of every slot: the slot sets its breakpoint (address not 0).
bool sendsall(Write w)
{
    return w == Write::Clear || w == Write::PassCount;
}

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
