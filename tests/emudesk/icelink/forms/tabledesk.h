#pragma once
// The emudesk of the run-control tables (the read-back table and the
// breakpoint write table): one emudesk on a private installation, COM1
// wired to the simulated board in this process, after a good stop.
#include "emudesk/debugwin/forms/cwindows.h"
#include "emudesk/debugwin/forms/tpprogram.h"
#include "emudesk/shell/chipfixture.h"
#include "icedesk.h"

#include "support/boardports.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QSet>
#include <QTextEdit>

namespace emudesk::test {

inline constexpr int kKf02 = 8;
inline constexpr int kKa08 = 73;

// One emudesk on a private installation, COM1 wired to a board whose every
// memory holds distinct bytes, after a good stop on line 1 of the listing
// (the Step from 0 on kf02, the C-line step from main's first line on ka08),
// with a breakpoint on that line or not. The LCD display while running is
// off: a run's frames are the run's.
struct TableDesk : IceDesk {
    // The chip selected and the emudesk started on it, its system timer
    // stopped (the tests press what it would start) and the LCD display
    // while running off.
    void launch(int chiptype)
    {
        QVERIFY(selectChip(inst, chiptype));
        desk = std::make_unique<Emudesk>(prompter, clock);
        desk->pmainwin->show();
        QVERIFY(desk->pmainwin->startupDone());
        desk->pmainwin->systemtimer()->stop();
        settle();
        state().lcdrunoption = 1;
    }
    void startat(int chiptype, bool breakpoint)
    {
        cmode = chiptype == kKa08;
        launch(chiptype);
        if (QTest::currentTestFailed())
            return;
        if (!cmode) {
            // An assembled program whose listing holds the addresses 0 to 7
            // on lines 0 to 7, each naming its own line of the editor.
            QStringList lines;
            QStringList source;
            for (int a = 0; a < 8; ++a) {
                source.append(QStringLiteral("LDA $%1").arg(0x20 + a, 2, 16, QLatin1Char('0')).toUpper());
                lines.append(QStringLiteral("%1 $%2    8 01 ---- $020 ---- |")
                                 .arg(a + 1, 5, 10, QLatin1Char('0'))
                                 .arg(QStringLiteral("%1").arg(a, 4, 16, QLatin1Char('0')).toUpper())
                    + source.last());
            }
            desk->pprogram->loadListing(lines, korvan::TextForm::Utf8);
            desk->pprogram->programedit()->setPlainText(source.join(QLatin1Char('\n')));
            desk->pprogram->programedit()->document()->setModified(false);
            state().assembleok = 1;
            state().resetdone = 0;
            item("menureset")->setEnabled(true);
        }
        // What the target holds: distinct bytes in every memory the
        // read-backs read (register values in the low nibble, as a 4-bit
        // body keeps them).
        board->poke(boardsim::Space::Debug, 0x7000, pattern(16, 0x31));
        board->poke(boardsim::Space::Register, 0, pattern(1024, 0x52, 0x0F));
        board->poke(boardsim::Space::Data, 0, pattern(256, 0x17));
        board->poke(boardsim::Space::Lcd, 0xA0, pattern(32, 0x63));
        board->poke(boardsim::Space::Trace, 0, pattern(7168, 0x29));
        item("menureset")->trigger();
        settle();
        QCOMPARE(state().resetdone.load(), 1);
        // The IDE's first Reset notes that it cleared the board's breakpoint
        // slots, and nothing else is told (the C mode's start cleared them
        // with "BP clear on screen and HW ICE" already).
        QCOMPARE(errorText(), cmode ? QString() : bptext::boardmet());
        desk->perrorice->clearIceErrors();
        // The good stop on line 1, with its breakpoint set from the listing
        // first.
        stopline = listingline(1);
        QVERIFY(stopline >= 0);
        if (breakpoint) {
            clickListingLine(*desk, stopline);
            QVERIFY(listing()->item(stopline)->isSelected());
        }
        if (cmode)
            desk->pprogram->csinglestep()->click();
        else
            item("menustepinto")->trigger();
        settle();
        QCOMPARE(board->programCounter(), quint16(1));
        QCOMPARE(state().stoplineindex, stopline);
        // The good stop marks its line where the user looks.
        if (cmode)
            QVERIFY(markedmodules() > 0);
        else
            QVERIFY(!desk->pprogram->programedit()->textCursor().selectedText().isEmpty());
        QCOMPARE(errorText(), QString());
        breakpointlines.clear();
        for (const BreakpointSlot& slot : state().breakpointtable)
            if (slot.used == 1)
                breakpointlines.insert(slot.listingline);
        QCOMPARE(breakpointlines.contains(stopline), breakpoint);
        board->clearTranscript();
        prompter.clear();
    }
    QListWidget* listing() const { return desk->pprogram->debuglistbox(); }
    int listingline(int address) const
    {
        const QString text = QStringLiteral("%1").arg(address, 4, 16, QLatin1Char('0')).toUpper();
        return findstopline(ListingModel(items(listing())), desk->pprogram->shownKind(), text);
    }
    // The C module windows that mark a line (current row or selected text).
    int markedmodules() const
    {
        int n = 0;
        for (int k = 0; k < 8; ++k) {
            auto* w = qobject_cast<CModuleWindow*>(desk->cform(k));
            if (w && (w->linelist()->currentRow() >= 0 || !w->sourceedit()->textCursor().selectedText().isEmpty()))
                ++n;
        }
        return n;
    }
    // Go or Trace Go, running on the board.
    void run(bool trace)
    {
        item(trace ? "menuruntostop" : "menugo")->trigger();
        QVERIFY(korvan::test::waitUntil([this] {
            QCoreApplication::processEvents();
            return board->targetRunning() && enabled("menustop");
        }));
    }

    // No run is left: Stop shut, the run keys and Reset open, the line free.
    void checkRunOver()
    {
        QCOMPARE(state().gorunning.load(), 0);
        QVERIFY(!rc().line().held());
        QVERIFY(!enabled("menustop"));
        for (const char* name : {"menugo", "menustepinto", "menuruntostop", "menureset"})
            QVERIFY2(enabled(name), name);
    }

    bool cmode = false;
    int stopline = -1;
    QSet<int> breakpointlines;
};

} // namespace emudesk::test
