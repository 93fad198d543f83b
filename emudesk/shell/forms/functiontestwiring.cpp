/*
 * Hands the Function Test window a set of callbacks and its test panel. The run control and LCD
 * reader are looked up in desk at each call, so callers get null or no action while either is
 * absent. The callbacks hold desk by reference, so desk must outlive them.
 */
#include "emudesk/shell/forms/functiontestwiring.h"

#include "emudesk/icelink/runcontrol.h"
#include "emudesk/shell/forms/allwindows.h"
#include "emudesk/shell/forms/emudesk.h"
#include "emudesk/targetemu/lcdreader.h"

using namespace korvan::link;

namespace emudesk {

void wireFunctionTest(Emudesk& desk)
{
    FunctionTestLinks links;
    links.link = [&desk]() -> PortLink* { return desk.state.runcontrol ? &desk.state.runcontrol->link() : nullptr; };
    links.ticks = [&desk]() -> IceTicks* { return desk.state.runcontrol ? &desk.state.runcontrol->ticks() : nullptr; };
    links.line = [&desk]() -> LineHolder* { return desk.state.runcontrol ? &desk.state.runcontrol->line() : nullptr; };
    links.prompter = &desk.prompter;
    // Does nothing when there is no LCD reader to switch.
    links.enablelcdrun = [&desk] {
        if (desk.lcdreader)
            desk.lcdreader->enablelcdrun();
    };
    links.disablelcdrun = [&desk] {
        if (desk.lcdreader)
            desk.lcdreader->disablelcdrun();
    };
    links.showiceerror = [&desk](const QString& text) { desk.perrorice->showIceError(text); };
    links.cleariceerrors = [&desk] { desk.perrorice->clearIceErrors(); };
    desk.pfunctiontest->bind(links, desk.ptestpanel);
}

} // namespace emudesk
