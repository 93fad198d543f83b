#pragma once
// Steps of a whole emudesk in a test, as a user takes them: the Assembler
// menu run to its end on the manual clock, and the events the workers
// posted last (and what those post in turn) handled; and a whole emudesk
// against the simulated board in this process.
#include "emudesk/assembler/forms/assemblermenu.h"
#include "emudesk/debugwin/forms/breakpointsui.h"
#include "emudesk/debugwin/forms/tpprogram.h"
#include "emudesk/shell/forms/allwindows.h"
#include "emudesk/shell/forms/romfileui.h"
#include "emudesk/shell/forms/tpmainwin.h"
#include "emudesk/shell/chipfixture.h"

#include "support/boardports.h"
#include "support/programclock.h"
#include "support/scriptedprompter.h"
#include "support/testinstall.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QTest>

#include <functional>
#include <memory>

namespace emudesk::test {

inline void handlePostedEvents()
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Whether every command the program began has ended as its windows see it:
// no ICE worker runs, the line is free (or held only by a window's read
// that gives way to any command, as the LCD window's continuous read), no
// breakpoint send, step display or ROM text build is still to come, and
// what the workers posted to the windows has been handled. A worker posts
// its last changes (the line's giveback, which opens the read commands
// again; a command's end steps) just before its thread ends: a wait on the
// workers alone can return while those changes still wait in the queue,
// and a command pressed then finds its door shut.
inline bool commandsEnded(Emudesk& desk)
{
    const auto quiet = [&desk] {
        EmudeskState& s = desk.state;
        RunControl* rc = s.runcontrol.get();
        if (rc && (rc->workers().running() != 0 || (rc->line().held() && !rc->line().yields())))
            return false;
        return s.steprefreshpending.load() == 0 && s.breaksendfinished.load() == 1
            && !(desk.romfileui && desk.romfileui->building());
    };
    if (!quiet())
        return false;
    // What they posted before they ended, and what that posts in turn; a
    // command those steps start is waited for in the next look.
    handlePostedEvents();
    return quiet();
}

// Waits for commandsEnded (only the hang bound ends a wait that never ends).
inline void waitCommandsEnded(Emudesk& desk)
{
    QVERIFY2(korvan::test::waitUntil([&desk] { return commandsEnded(desk); }), "the commands did not end");
}

// A click on a line of the program window's listing, as a user clicks it
// (a breakpoint set or cleared), and what it sends, to its end.
inline void clickListingLine(Emudesk& desk, int line)
{
    QListWidget* l = desk.pprogram->debuglistbox();
    QVERIFY2(l->item(line), qPrintable(QStringLiteral("no listing line %1").arg(line)));
    l->scrollToItem(l->item(line));
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(line)).center());
    waitCommandsEnded(desk);
    QVERIFY(korvan::test::waitUntil([&desk] { return desk.breakpoints->core().click.listclickbusy == 0; }));
    waitCommandsEnded(desk);
}

// "Assembler": true when it ended, whether or not the assembly succeeded.
// It has ended once the ROM text built after a 4-bit assembly is there too:
// that build holds the download commands (the tool button and F1) until it
// ends.
inline bool assemblyEnds(Emudesk& desk, korvan::ManualClock& clock)
{
    desk.pmainwin->item(QStringLiteral("assemblermenu"))->trigger();
    // The assembly polls for its end on the program's clock: each look
    // moves it on, and only the hang bound ends a wait that never ends.
    korvan::test::waitUntil([&] {
        if (!desk.assembler->busy() && desk.state.romafterassembly != 1)
            return true;
        clock.advance(20);
        return false;
    });
    return !desk.assembler->busy() && desk.state.romafterassembly == 0;
}

// "Assembler": true when it ended and the assembly succeeded.
inline bool assembleByMenu(Emudesk& desk, korvan::ManualClock& clock)
{
    return assemblyEnds(desk, clock) && desk.state.assembleok == 1;
}

// One emudesk on a private copy of the demo installation (kf02), COM1
// wired to a simulated board in this process with its switch on normal.
// The test makes the program (desk) with the prompter it wants, or start()
// makes it with the fixture's. A test that moves the working folder gets it
// back at the end.
struct DeskOnBoard {
    explicit DeskOnBoard(boardsim::BoardMode mode = boardsim::BoardMode::Normal) : boards(mode), board(boards.shared(1))
    {
    }
    ~DeskOnBoard()
    {
        if (desk) {
            desk->state.runcontrol->abandonruns();
            settle();
        }
        QDir::setCurrent(oldFolder);
    }
    // The program started on the chip of the type (kf02 when 8; edit
    // changes its keys), its system timer stopped.
    void start(int chiptype = 8, const std::function<void(korvan::TreeNode*)>& edit = {})
    {
        if (chiptype != 8 || edit)
            QVERIFY(selectChip(inst, chiptype, edit));
        desk = std::make_unique<Emudesk>(prompter, clock);
        desk->pmainwin->show();
        QVERIFY(desk->pmainwin->startupDone());
        desk->pmainwin->systemtimer()->stop();
        settle();
    }
    QAction* item(const char* name) const { return desk->pmainwin->item(QLatin1String(name)); }
    // The commands' end, and what they posted last.
    void settle() { waitCommandsEnded(*desk); }
    bool assemble() { return assembleByMenu(*desk, clock); }
    // The program window's program counter.
    QString programCounter() const
    {
        return desk->pprogram->findChild<QLabel*>(QStringLiteral("programcounterstatictext"))->text();
    }

    korvan::test::TestInstall inst;
    korvan::ScriptedPrompter prompter;
    // Each thread's waits count its own sleeps, and a sleep gives the other
    // threads real time: a worker's bound on another thread (the LCD
    // display giving the line back to Stop) is met by that thread, not
    // passed while it waits for the processor, as on the plain manual clock.
    korvan::test::ProgramClock clock;
    boardsim::InProcessBoards boards;
    std::shared_ptr<boardsim::BoardModel> board;
    std::unique_ptr<Emudesk> desk;
    QString oldFolder = QDir::currentPath();
};

} // namespace emudesk::test
