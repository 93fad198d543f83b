#pragma once
// Steps of a whole emudesk in a test, as a user takes them: the Assembler
// menu run to its end on the manual clock, and the events the workers
// posted last (and what those post in turn) handled.
#include "emudesk/assembler/forms/assemblermenu.h"
#include "emudesk/shell/forms/allwindows.h"

#include "support/manualclock.h"

#include <QAction>
#include <QCoreApplication>
#include <QTest>

namespace emudesk::test {

inline void handlePostedEvents()
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// "Assembler": true when it ended and the assembly succeeded. It has ended
// once the ROM text built after a 4-bit assembly is there too: that build
// holds the download commands (the tool button and F1) until it ends.
inline bool assembleByMenu(Emudesk& desk, korvan::ManualClock& clock)
{
    desk.pmainwin->item(QStringLiteral("assemblermenu"))->trigger();
    for (int i = 0; i < 4000 && (desk.assembler->busy() || desk.state.romafterassembly == 1); ++i) {
        clock.advance(20);
        QTest::qWait(2);
    }
    return !desk.assembler->busy() && desk.state.romafterassembly == 0 && desk.state.assembleok == 1;
}

} // namespace emudesk::test
