#include "emudesk/shell/forms/lcdwiring.h"

#include "emudesk/shell/forms/allwindows.h"
#include "emudesk/shell/forms/runcontrolui.h"

#include <QAction>

namespace emudesk {

void wireLcdWindow(Emudesk& desk)
{
    RunControl* rc = desk.state.runcontrol.get();
    if (!rc)
        return;
    desk.lcdreader = std::make_unique<LcdReader>(*rc);
    rc->setLcdReading(desk.lcdreader.get());

    LcdWindowBinding binding;
    binding.reader = desk.lcdreader.get();
    binding.prompter = &desk.prompter;
    binding.prepare = [&desk] { return desk.runcontrolui->prepareCommand(); };
    binding.graphrun = [&desk] { callHook(desk.state.hooks.lcdgraphrun); };
    binding.showgraph = [&desk] { desk.showAndRestore(desk.plcddisplay); };
    binding.closegraph = [&desk] { desk.plcddisplay->close(); };
    binding.speedchanged = [&desk](int speed) { desk.state.lcddisplayspeed = speed; };
    desk.pmainlcd->bind(binding);
    desk.lcdreader->setLcddisplayspeed(desk.state.lcddisplayspeed);

    if (QAction* menulcd = desk.pmainwin->item(QStringLiteral("menulcd"))) {
        QObject::connect(menulcd, &QAction::triggered, desk.pmainlcd, [&desk] {
            desk.pmainlcd->menulcdClick(desk.state.selectedchipnode, desk.state.chiptype, desk.state.lcdexevalue);
        });
    }
}

} // namespace emudesk
