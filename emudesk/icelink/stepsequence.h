#pragma once
// Step, the C-line step and View Focus. Step and the C-line step run on the
// UI thread from their handler to their end steps, with the plain-call
// forms of the reads (the step form of the read-back); only the stop line
// is shown afterwards, by the focus step (`focusthread`), which View Focus
// uses too.
#include "emudesk/icelink/gosequence.h"

#include <QStringList>

namespace emudesk {

namespace runtexts {
// Step while the LCD window reads continuously.
inline const QString closeLcdDisplay = QStringLiteral("please close LCD real time display to increase STEP speed");
// A C-line step that reached no C line within its bound.
inline QString cstepNoCLine(int steps)
{
    return QStringLiteral("The C line step has stepped %1 times without reaching a C line and stops here").arg(steps);
}
} // namespace runtexts

enum class [[nodiscard]] StepStart {
    Stepped,    // the step ran
    NotReady,   // no Reset the ICE answered, or the last step's stop line not shown yet
    LcdReading  // the LCD window reads: "please close LCD real time display to increase STEP speed"
};

// `Tpmainwin::menustepintoClick` (UI thread), with `icestep`. The caller
// shows the message of LcdReading.
StepStart stephandler(IceContext& ctx, const RunRequest& request);
// `icestep`: the Step frame 28 55 55 01 00 and the step form of the
// read-back (UI thread).
void icestep(IceContext& ctx, const RunRequest& request);

// What the C-line step's stop test reads.
struct CStepFacts {
    // The C list (or text) file the listing was loaded from, line by line.
    QStringList clistlines;
    // The program window's listing (`debuglistbox`).
    QStringList listing;
    // The C list file was missing at its last load (`clistmissing`).
    bool clistmissing = false;
    // Where the program counter of each step goes (`stopprogramcounter`).
    std::atomic<int>* stopprogramcounter = nullptr;
    // The most repeats (each two Step frames) before the step gives up.
    int maxrepeats = 500;
};

enum class CStepTest {
    StepOn,    // the line before the program counter's line in the listing holds code
    Stop,      // a C line is reached (or the counter is not in the C list file)
    Undecided  // no assembled program, or the C list file is missing
};

// `cstepstoptest` for the program counter pc.
CStepTest cstepstoptest(bool assembleok, const CStepFacts& facts, int pc);

// `icecstep` (UI thread): steps until the target reaches the first
// instruction of a C line. Undecided ends it after the first step; the
// repeats are bounded (the error window then tells so).
void icecstep(IceContext& ctx, const RunRequest& request, const CStepFacts& facts);

// `Tpmainwin::menuviewfocusClick` (UI thread): refuses before a Reset the
// ICE answered; else the focus to the listing, viewfocusrequest set and
// the focus step started. True when it started it.
[[nodiscard]] bool viewfocushandler(IceContext& ctx, const std::function<void()>& startfocusthread);
// `focusthread`: the stop line of View Focus (viewfocusrequest cleared) or
// of a step (steprefreshpending cleared after it).
void focusthread(IceContext& ctx);

} // namespace emudesk
