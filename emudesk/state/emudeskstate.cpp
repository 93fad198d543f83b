#include "emudesk/state/emudeskstate.h"

namespace emudesk {

EmudeskState::EmudeskState()
{
    setStartValues();
}

QString* EmudeskState::keptcprojectpath(const QString& key)
{
    if (key == QLatin1String("hexcode file in c"))
        return &hexcodefileinctext;
    if (key == QLatin1String("list file in c"))
        return &listfileinctext;
    if (key == QLatin1String("text file in c"))
        return &textfileinctext;
    if (key == QLatin1String("program file in c"))
        return &programfileinctext;
    return nullptr;
}

void EmudeskState::setStartValues()
{
    // System timer and change watches.
    systemtick = 0;
    secondpair = 0;
    userwatchtick = 0;
    userwatchrunning = 0;
    deselectclose = 0;
    programfilechanged = 0;
    hexfilechanged = 0;
    programfileloaded = 0;
    hexfileloaded = 0;

    // ICE link.
    icelink.com1connected = 0;
    icelink.com2connected = 0;
    icelink.linkfailed = 0;

    // Run control.
    resetdone = 0;
    stepbusy = 0;
    risc8bitmode = 0;
    stopprogramcounter = 0;
    resetbusy = 0;
    gobusy = 0;
    tracebusy = 0;
    steprefreshpending = 0;
    viewfocusrequest = 0;
    firstresetdone = 0;
    gorunning = 0;
    gothreadrunning = 0;
    tracerunning = 0;
    bodytype1mode = 1;

    // Breakpoints.
    breakpointtable.fill(BreakpointSlot());
    breakpointcount = 0;
    screenbreakpoint = ScreenBreakpoint();
    icebreakpointaddress = 0;
    breakpointremoval = 0;
    breakclearenabledonce = 0;
    sendallrequest = 1;
    breaksendfinished = 1;

    // Configure window.
    traceoption = 0;
    lcdrunoption = 0;

    // Timed line selection: the program window selects after one tick, the C
    // module windows after five.
    programlinetimer = LineSelectTimer();
    programlinetimer.ticklimit = 1;
    for (LineSelectTimer& t : cformlinetimers) {
        t = LineSelectTimer();
        t.ticklimit = 5;
    }
    cformbusy = 0;
    cformbusyticks = 0;
    cformbusylimit = 5;
    programclickflag = 0;
    programclickpending = 0;
    clickedlistingline = 0;

    // LCD window.
    lcdrunstop = 1;
    lcdcontinuousstop = 1;
    lcddisplayspeed = 3;

    // OBJ download.
    versionchecked8bit = 0;
    versionchecked4bit = 0;

    // First-use flags of the Assembler menu, the ROM File command and the
    // pass-count command, and the assembler paths' own flags.
    assemblerfirstuse = 0;
    objandromfirstuse = 0;
    passcountfirstuse = 0;
    assembleok = 0;
    assembleanddownload = 0;
}

} // namespace emudesk
