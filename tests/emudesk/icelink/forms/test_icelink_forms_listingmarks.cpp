// The listing's breakpoint marks after every command that loads the
// listing again, in a whole emudesk against the simulated board in this
// process, checked against the board's own slots: "Assembler" on each of
// the three paths (kf02: 4-bit; kw03: 8-bit RISC; ki07: the table
// assembler), with the source as it was, with its last instruction gone (an
// address the board holds has no line any more), after a failed assembly,
// "Assembler & Download", and on ka08 the C mode switched off and the
// RISC path's Assembler after it.
//
// Each row sets two breakpoints by clicks on a healthy board, reloads the
// listing, and then: every view shows exactly the board's breakpoints (a
// line is marked where its address is one of them); what the path does with
// the board's breakpoints is told once, or not at all when nothing is to
// tell; a click on a line does what the line shows (a marked line's click
// removes its breakpoint, another line's sets one); and Go stops only where
// a mark shows, or is told that no line holds the stop.
#include "emudesk/debugwin/forms/breakpointsui.h"
#include "emudesk/debugwin/stopline.h"
#include "writedesk.h"

#include "support/testmain.h"

#include <QPushButton>
#include <QTextDocument>

using namespace emudesk;
using test::chipname;
using test::kCLines;
using test::kKa08;
using test::kKf02;
using test::kKi07;
using test::kKw03;
using test::WriteDesk;

namespace {

enum class Reload {
    Same,             // "Assembler" on the source as it was
    LastGone,         // the last instruction taken out of the source, then "Assembler"
    Shifted,          // as LastGone, with a comment line put first: a listing as long as
                      // the last, each address on another line
    FailedThenGood,   // a source with an error, "Assembler", the source put back, "Assembler"
    AssembleDownload, // "Assembler & Download" (the 4-bit path's combined command)
};

const char* reloadname(Reload r)
{
    switch (r) {
    case Reload::Same: return "Assembler again";
    case Reload::LastGone: return "last instruction gone";
    case Reload::Shifted: return "lines shifted";
    case Reload::FailedThenGood: return "failed, then good";
    case Reload::AssembleDownload: return "Assembler & Download";
    }
    return "";
}

struct MarksDesk : WriteDesk {
    QTextDocument* source() const { return desk->pprogram->programedit()->document(); }
    void setSource(const QStringList& lines) { desk->pprogram->programedit()->setPlainText(lines.join('\n')); }
    QStringList sourceLines() const { return source()->toPlainText().split('\n'); }
    // The source without its last instruction (the line before the end
    // directive).
    QStringList withoutLastInstruction() const
    {
        QStringList lines = sourceLines();
        int end = int(lines.size()) - 1;
        while (end > 0 && !lines.at(end).trimmed().toLower().startsWith(QLatin1String(".end"))
            && lines.at(end).trimmed().toLower() != QLatin1String("end"))
            --end;
        lines.removeAt(end - 1);
        return lines;
    }
    // The address texts of the board's breakpoints.
    QStringList boardaddresses() const
    {
        QStringList out;
        for (int s = 0; s < 8; ++s)
            if (board->breakpoint(s).address != 0)
                out << boardsim::hex4(board->breakpoint(s).address);
        return out;
    }
    int boardslot(const QString& address) const
    {
        for (int s = 0; s < 8; ++s)
            if (boardsim::hex4(board->breakpoint(s).address) == address)
                return s;
        return -1;
    }
    // The frames of the board since its transcript was cleared, as text.
    QStringList frames() const { return test::hexFrames(*board); }
    // Those of them that write a breakpoint slot.
    QStringList breakpointframes() const
    {
        QStringList out;
        for (const QByteArray& f : board->frames())
            if (f.size() == 5 && quint8(f[0]) >= 0x08 && quint8(f[0]) <= 0x0F)
                out << boardsim::BoardModel::hex(f);
        return out;
    }
    bool reset()
    {
        item("menureset")->trigger();
        settle();
        return state().resetdone.load() == 1;
    }
};

// Eight frames that empty the eight slots.
QStringList clearframes()
{
    QStringList out;
    for (int s = 0; s < 8; ++s)
        out << QStringLiteral("%1 00 00 FF FF").arg(8 + s, 2, 16, QLatin1Char('0')).toUpper();
    return out;
}

} // namespace

Q_DECLARE_METATYPE(Reload)

class ListingMarksTest : public QObject {
    Q_OBJECT
private slots:
    void assembler_data()
    {
        QTest::addColumn<int>("chip");
        QTest::addColumn<Reload>("reload");
        for (const int chip : {kKf02, kKw03, kKi07})
            for (const Reload r : {Reload::Same, Reload::LastGone, Reload::Shifted, Reload::FailedThenGood})
                QTest::addRow("%s, %s", chipname(chip), reloadname(r)) << chip << r;
        QTest::addRow("%s, %s", chipname(kKf02), reloadname(Reload::AssembleDownload))
            << kKf02 << Reload::AssembleDownload;
    }
    void assembler()
    {
        QFETCH(int, chip);
        QFETCH(Reload, reload);
        MarksDesk d;
        d.startassembled(chip);
        if (QTest::currentTestFailed())
            return;
        const QStringList good = d.sourceLines();

        // Two breakpoints by clicks: the first and the last address the
        // listing offers.
        QList<int> lines = d.breakpointlines();
        QVERIFY(lines.size() >= 3);
        const QString first = d.addressof(lines.first());
        const QString last = d.addressof(lines.last());
        d.clickline(lines.first());
        d.clickline(lines.last());
        QCOMPARE(d.boardaddresses(), (QStringList{first, last}));
        d.checkviews("set");
        d.desk->perrorice->clearIceErrors();
        d.board->clearTranscript();
        d.prompter.clear();

        // The listing loaded again.
        switch (reload) {
        case Reload::Same:
            QVERIFY(test::assembleByMenu(*d.desk, d.clock));
            break;
        case Reload::LastGone:
            d.setSource(d.withoutLastInstruction());
            QVERIFY(test::assembleByMenu(*d.desk, d.clock));
            break;
        case Reload::Shifted: {
            const int before = d.listing()->count();
            QStringList lines = d.withoutLastInstruction();
            lines.prepend(QStringLiteral("; a comment"));
            d.setSource(lines);
            QVERIFY(test::assembleByMenu(*d.desk, d.clock));
            QCOMPARE(d.listing()->count(), before);
            break;
        }
        case Reload::FailedThenGood: {
            QStringList broken = good;
            broken.insert(2, QStringLiteral("\tNOSUCHOP\t$12"));
            d.setSource(broken);
            QVERIFY(test::assemblyEnds(*d.desk, d.clock));
            QCOMPARE(d.state().assembleok.load(), 0);
            d.settle();
            // The failed assembly's listing takes no breakpoints and marks
            // none; the board keeps its own, and nothing is sent or told.
            for (int i = 0; i < d.listing()->count(); ++i)
                QVERIFY2(!d.listing()->item(i)->isSelected() || i == d.state().asmerrorsearchline,
                    qPrintable(QString::number(i)));
            QVERIFY(d.frames().isEmpty());
            QCOMPARE(d.boardaddresses(), (QStringList{first, last}));
            QCOMPARE(d.errorText(), QString());
            d.prompter.clear();
            d.setSource(good);
            QVERIFY(test::assembleByMenu(*d.desk, d.clock));
            break;
        }
        case Reload::AssembleDownload:
            d.board->setMode(boardsim::BoardMode::Download);
            d.item("tbtnassembleranddownload")->trigger();
            QVERIFY(korvan::test::waitUntil([&d] {
                d.clock.advance(20);
                return !d.desk->assembler->busy() && d.state().romafterassembly == 0;
            }));
            // The download the system timer starts once the assembly and its
            // ROM text are done (its other polls are left out here).
            QCOMPARE(d.state().assembleanddownload.load(), 2);
            d.state().hooks.menuobjdownloadClick();
            d.settle();
            QVERIFY(korvan::test::waitUntil([&d] {
                d.clock.advance(20);
                return test::commandsEnded(*d.desk) && d.state().assembleanddownload == 0;
            }));
            QCOMPARE(d.state().assembleok.load(), 1);
            d.board->setMode(boardsim::BoardMode::Normal);
            break;
        }
        d.settle();
        // (The assembly's own end: the table assembler's box.)
        d.prompter.clear();

        // What the path does with the board's breakpoints, told once.
        const bool cleared = chip == kKi07;
        const bool lost = (reload == Reload::LastGone || reload == Reload::Shifted) && !cleared;
        const QStringList lineless = lost ? QStringList{last} : QStringList();
        const QString told = d.errorText();
        if (cleared) {
            QCOMPARE(d.breakpointframes(), clearframes());
            QVERIFY(d.boardaddresses().isEmpty());
            QCOMPARE(told, bptext::clearedafterassembly({first, last}));
        } else {
            QCOMPARE(d.breakpointframes(), QStringList());
            QCOMPARE(d.boardaddresses(), (QStringList{first, last}));
            if (lost)
                QCOMPARE(told, bptext::keptwithoutline({last}));
            else
                QCOMPARE(told, QString());
        }
        d.stopline = d.state().stoplineindex;
        d.checkviews("after the listing was loaded again", lineless);

        // Go stops only where a mark shows (or is told that no line holds
        // the stop).
        QVERIFY(d.reset());
        d.desk->perrorice->clearIceErrors();
        d.stopline = d.state().stoplineindex;
        d.checkviews("after the Reset", lineless);
        for (const QString& at : d.boardaddresses()) {
            const int line = d.listingline(at.toInt(nullptr, 16));
            QVERIFY(line < 0 || line == d.stopline || d.listing()->item(line)->isSelected());
        }
        if (!cleared) {
            // A downloaded program runs on the board until a breakpoint
            // stops it; without one the board stops at the last breakpoint
            // when the test says so.
            d.item("menugo")->trigger();
            QVERIFY(korvan::test::waitUntil([&d] {
                QCoreApplication::processEvents();
                return d.board->targetRunning() || (d.state().gorunning.load() == 0 && test::commandsEnded(*d.desk));
            }));
            if (d.board->targetRunning()) {
                QVERIFY(korvan::test::waitUntil([&d] {
                    QCoreApplication::processEvents();
                    return d.enabled("menustop");
                }));
                QVERIFY(d.board->hitBreakpoint(d.boardslot(last)));
            }
            d.settle();
            const QString pc = boardsim::hex4(d.board->programCounter());
            QVERIFY2(d.boardaddresses().contains(pc), qPrintable(pc));
            if (lineless.contains(pc)) {
                QCOMPARE(d.state().stoplineindex, -1);
                QVERIFY2(d.errorText().contains(breakaddressnotfound(pc)), qPrintable(d.errorText()));
            } else {
                QCOMPARE(d.state().stoplineindex, d.listingline(pc.toInt(nullptr, 16)));
                QCOMPARE(d.errorText(), QString());
            }
            d.desk->perrorice->clearIceErrors();
            d.stopline = d.state().stoplineindex;
        }

        // A click does what its line shows: a marked line's click removes
        // its breakpoint, an unmarked line's sets one.
        lines = d.breakpointlines();
        QVERIFY(lines.size() >= 2);
        for (const int line : {lines.at(0), lines.at(1)}) {
            const QString at = d.addressof(line);
            const bool marked = d.listing()->item(line)->isSelected();
            QCOMPARE(marked, d.boardaddresses().contains(at));
            d.board->clearTranscript();
            d.clickline(line);
            QCOMPARE(d.frames().size(), 1);
            QCOMPARE(d.boardaddresses().contains(at), !marked);
            d.checkviews("after a click", lineless);
        }
        QCOMPARE(d.errorText(), QString());
        QVERIFY2(d.prompter.texts().isEmpty(), qPrintable(d.prompter.texts().join('|')));
    }

    // kf02 with two breakpoints on the board, the IDE closed and another
    // started on the same board, of kf02 again or of another chip (kw03, and
    // ki07 the table assembler's): no frame reads a breakpoint slot back, so
    // the new IDE shows none while the board still holds both, until its
    // first Reset, the command that lets the target run, empties the board's
    // slots with the frames of "BP clear on screen and HW ICE" and notes it
    // once. Then every view shows what the board holds (nothing), and a click
    // on the old breakpoint's line sets it and a second removes it, leaving
    // nothing on the board.
    void aNewIdeMeetsTheBoardsBreakpoints_data()
    {
        QTest::addColumn<int>("chip");
        QTest::newRow("kf02 again") << kKf02;
        QTest::newRow("kw03") << kKw03;
        QTest::newRow("ki07") << kKi07;
    }
    void aNewIdeMeetsTheBoardsBreakpoints()
    {
        QFETCH(int, chip);
        MarksDesk d;
        d.startassembled(kKf02);
        if (QTest::currentTestFailed())
            return;
        QList<int> lines = d.breakpointlines();
        QVERIFY(lines.size() >= 2);
        const QString first = d.addressof(lines.first());
        const QString last = d.addressof(lines.last());
        d.clickline(lines.first());
        d.clickline(lines.last());
        QCOMPARE(d.boardaddresses(), (QStringList{first, last}));

        // The IDE closed, and a new one started on the same board.
        d.settle();
        d.desk.reset();
        d.board->clearTranscript();
        d.launch(chip);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(test::assembleByMenu(*d.desk, d.clock));
        d.settle();
        QVERIFY(d.breakpointframes().isEmpty());
        QCOMPARE(d.boardaddresses(), (QStringList{first, last}));
        d.desk->perrorice->clearIceErrors();
        d.prompter.clear();

        QVERIFY(d.reset());
        QCOMPARE(d.breakpointframes(), clearframes());
        QVERIFY(d.boardaddresses().isEmpty());
        // (The table assembler's program was not downloaded: its Reset may
        // also tell of a stop where no line is.)
        QCOMPARE(d.errorText().count(bptext::boardmet()), 1);
        QVERIFY2(d.prompter.texts().isEmpty(), qPrintable(d.prompter.texts().join('|')));
        d.stopline = d.state().stoplineindex;
        d.checkviews("after the first Reset");
        // Told once: the next Reset sends no breakpoint frame.
        d.board->clearTranscript();
        QVERIFY(d.reset());
        QVERIFY(d.breakpointframes().isEmpty());
        QVERIFY(!d.errorText().contains(bptext::boardmet()));
        d.stopline = d.state().stoplineindex;

        // The old breakpoint's line (or, on another chip, a line of its
        // own): set by one click, removed by the next.
        lines = d.breakpointlines();
        const int line = chip == kKf02 ? d.listingline(last.toInt(nullptr, 16)) : lines.value(0, -1);
        QVERIFY(line >= 0 && line != d.stopline);
        const QString at = d.addressof(line);
        d.clickline(line);
        QCOMPARE(d.boardaddresses(), QStringList{at});
        d.checkviews("set again");
        d.clickline(line);
        QVERIFY(d.boardaddresses().isEmpty());
        d.checkviews("removed");
    }

    // The stop line clicked to set a breakpoint: the line shows it (marked,
    // not kept in the stop's look) and the board holds its slot; clicked
    // again, the breakpoint goes from the line and from the board.
    void clickOnTheStopLine()
    {
        MarksDesk d;
        d.startat(kKf02, false);
        if (QTest::currentTestFailed())
            return;
        const int line = d.state().stoplineindex;
        QVERIFY(line >= 0);
        d.stopline = line;
        const QString at = d.addressof(line);
        QVERIFY(at != QLatin1String("0000"));
        QVERIFY(d.boardaddresses().isEmpty());

        // The click, its send to its end; the listing's click timer (which
        // looks at the clicked line again) held, so what shows the line is
        // the board's answer.
        QListWidget* l = d.listing();
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(line)).center());
        d.desk->pprogram->timergo()->stop();
        d.settle();
        QCOMPARE(d.boardaddresses(), QStringList{at});
        QCOMPARE(d.state().stoplineindex, line);
        QVERIFY(l->item(line)->isSelected());
        d.desk->breakpoints->core().timergoTimer();
        QVERIFY(l->item(line)->isSelected());
        d.checkviews("the stop line set");

        // The next stop elsewhere gives the line back the breakpoint's look.
        d.item("menustepinto")->trigger();
        d.settle();
        QVERIFY(d.state().stoplineindex != line);
        QVERIFY(l->item(line)->isSelected());
        d.stopline = d.state().stoplineindex;
        d.checkviews("a stop elsewhere");

        d.clickline(line);
        QVERIFY(d.boardaddresses().isEmpty());
        QVERIFY(!d.listing()->item(line)->isSelected());
        d.checkviews("the stop line cleared");
    }

    // ka08: C breakpoints on the board, the C mode switched off (no program
    // is assembled then): the board's breakpoints are cleared with the
    // frames of "BP clear on screen and HW ICE", never on the screen alone.
    // Then the RISC path's Assembler, two breakpoints, and Assembler again
    // keeps and marks them.
    void cModeOffThenAssembler()
    {
        MarksDesk d;
        d.startat(kKa08, false);
        d.board->clearTranscript();
        d.spaceonline(kCLines[0].window, kCLines[0].line);
        d.spaceonline(kCLines[1].window, kCLines[1].line);
        QCOMPARE(d.boardaddresses().size(), 2);
        d.checkviews("C lines checked");
        d.board->clearTranscript();

        d.desk->pprogram->clanguagebutton()->click();
        d.settle();
        QVERIFY(!d.desk->pprogram->cmode());
        QCOMPARE(d.state().assembleok.load(), 0);
        QCOMPARE(d.frames(), clearframes());
        QVERIFY(d.boardaddresses().isEmpty());
        d.cmode = false;
        d.checkviews("C mode off");

        QVERIFY(test::assembleByMenu(*d.desk, d.clock));
        d.settle();
        QVERIFY(d.reset());
        d.stopline = d.state().stoplineindex;
        const QList<int> lines = d.breakpointlines();
        QVERIFY(lines.size() >= 2);
        d.clickline(lines.first());
        d.clickline(lines.last());
        QCOMPARE(d.boardaddresses().size(), 2);
        d.desk->perrorice->clearIceErrors();
        d.board->clearTranscript();
        QVERIFY(test::assembleByMenu(*d.desk, d.clock));
        d.settle();
        QVERIFY(d.frames().isEmpty());
        QCOMPARE(d.boardaddresses().size(), 2);
        QCOMPARE(d.errorText(), QString());
        d.stopline = d.state().stoplineindex;
        d.checkviews("Assembler again");
    }
};

KORVAN_TEST_MAIN(ListingMarksTest)
#include "test_icelink_forms_listingmarks.moc"
