/*
 * Creates the LCD reader on the run control, then binds the LCD window, the graph window and the
 * menu command to it and to the program's state. The reader must come first, since both windows
 * are given pointers into it. Most callbacks read desk when they run, so they follow later changes
 * of chip or option node.
 */
#include "emudesk/shell/forms/lcdwiring.h"

#include "shared/forms/commanddoors.h"

#include "emudesk/shell/forms/allwindows.h"
#include "emudesk/shell/forms/runcontrolui.h"
#include "emudesk/state/chipkeys.h"

#include "shared/installfolder.h"

#include <QAction>

namespace emudesk {

namespace {

// The LCD graph window on the program's selection, option tree and LCD RAM.
void wireLcdGraph(Emudesk& desk)
{
    LcdGraphBinding g;
    g.prompter = &desk.prompter;
    // This address is taken once, so the graph depends on this very reader staying alive.
    g.ram = &desk.lcdreader->lcdramimage();
    g.chipNode = [&desk] { return desk.state.selectedchipnode; };
    g.saveSelection = [&desk] {
        (void)saveSelectTree(desk.state, desk.prompter, // a failed save is told in the prompter
            QStringLiteral("The chip's keys do not record the LCD graph's setting."));
    };
    g.lcdexevalue = [&desk] { return desk.state.lcdexevalue; };
    g.chiptype = [&desk] { return desk.state.chiptype; };
    // The execution value is stored every time, the chip type only when a confirm id came with it;
    // otherwise the previous type stays.
    g.chipKeysRead = [&desk](int lcdexe, int confirmid, bool hasConfirmid) {
        desk.state.lcdexevalue = lcdexe;
        if (hasConfirmid)
            desk.state.chiptype = confirmid;
    };
    g.optionNode = [&desk]() -> const korvan::TreeNode* { return desk.state.selectedoptionnode; };
    // The state keeps a non-const node pointer while the loader returns a const one, hence the
    // cast. Storing the result lets optionNode return the same node afterwards.
    g.loadOptions = [&desk]() -> const korvan::TreeNode* {
        desk.state.selectedoptionnode = const_cast<korvan::TreeNode*>(loadLcdOptionTree(desk.prompter,
            desk.state.microtree, desk.state.selectedgroupindex, desk.state.selectedchipindex));
        return desk.state.selectedoptionnode;
    };
    desk.plcddisplay->bind(g);
    desk.state.hooks.lcdgraphrun = [&desk] { desk.plcddisplay->RunClick(); };
    desk.state.hooks.startlcdgraph = [&desk] { desk.plcddisplay->startlcdgraph(); };
}

} // namespace

void wireLcdWindow(Emudesk& desk)
{
    RunControl* rc = desk.state.runcontrol.get();
    // Without a run control no reader is made, and the menu command stays unconnected too.
    if (!rc)
        return;
    desk.lcdreader = std::make_unique<LcdReader>(*rc);
    rc->setLcdReading(desk.lcdreader.get());

    LcdWindowBinding binding;
    binding.reader = desk.lcdreader.get();
    binding.prompter = &desk.prompter;
    binding.prepare = [&desk] { return desk.runcontrolui->prepareCommand(); };
    // The graph window's FormShow runs before the hook, which wireLcdGraph points at RunClick.
    binding.graphrun = [&desk] {
        desk.plcddisplay->FormShow();
        callHook(desk.state.hooks.lcdgraphrun);
    };
    binding.showgraph = [&desk] { desk.showAndRestore(desk.plcddisplay); };
    binding.closegraph = [&desk] { desk.plcddisplay->close(); };
    binding.speedchanged = [&desk](int speed) { desk.state.lcddisplayspeed = speed; };
    desk.pmainlcd->bind(binding);
    desk.lcdreader->setLcddisplayspeed(desk.state.lcddisplayspeed);
    wireLcdGraph(desk);

    if (QAction* menulcd = desk.pmainwin->item(QStringLiteral("menulcd"))) {
        korvan::commands::onRun(menulcd, desk.pmainlcd, [&desk] {
            desk.pmainlcd->menulcdClick(desk.state.selectedchipnode, desk.state.chiptype, desk.state.lcdexevalue);
        });
    }
}

} // namespace emudesk
