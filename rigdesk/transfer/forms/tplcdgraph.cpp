/*
 * Sets up the shared LCD graph window for the programmer: fixed captions and pixel positions go in
 * at construction, and the program's state is bound afterwards. The binding must come before a
 * reload.
 */
#include "rigdesk/transfer/forms/tplcdgraph.h"

#include "rigdesk/state/chipkeys.h"
#include "rigdesk/state/rigdeskstate.h"

#include "shared/installfolder.h"
#include "shared/selectiontree.h"

namespace rigdesk {

namespace {

emudesk::LcdGraphLayout programmerLayout()
{
    emudesk::LcdGraphLayout l;
    l.caption = QStringLiteral("LCD Emulator V1.0");
    l.stayOnTop = false;
    l.position = QPoint(203, 120);
    l.size = QSize(652, 475);
    l.image = QRect(0, 24, 609, 457);
    l.label1x = 503;
    l.commonx = 528;
    l.label2x = 575;
    l.segmentx = 600;
    l.commonExtra = QStringList{QString(), QString(), QStringLiteral(" ")};
    return l;
}

} // namespace

Tplcddisplay::Tplcddisplay(QWidget* parent)
    : emudesk::LcdGraphWindow(emudesk::LcdGraphVariant::Programmer, programmerLayout(), parent)
{
}

void Tplcddisplay::bindProgram(RigdeskState& state, korvan::Prompter& prompter, const emudesk::LcdRamImage& lcdramimage)
{
    // The binding keeps addresses and captures state by reference, so state, prompter and
    // lcdramimage must outlive the window's use of them. Chip node and chip type are looked up at
    // each call, so a newly selected chip is followed without binding again.
    emudesk::LcdGraphBinding b;
    b.prompter = &prompter;
    b.ram = &lcdramimage;
    b.facts = &state.maskbuilder.lcdfacts;
    b.chipNode = [&state] { return state.selectedchipnode; };
    b.saveSelection = [&state] {
        (void)saveSelectionTree(state, QStringLiteral("The chip's keys do not record the LCD graph's setting.")); // told
    };
    b.chiptype = [&state] { return state.chipTypeValue(); };
    b.lcdexevalue = [&state] {
        return state.selectedchipnode ? korvan::keyValue(state.selectedchipnode, QStringLiteral("lcdexe")).toInt() : 0;
    };
    bind(b);
}

void Tplcddisplay::reloadForUpload()
{
    // Cleared before FormShow, so that this show counts as a first one again.
    lcdfirstshowdone = false;
    StopClick();
    FormShow();
}

} // namespace rigdesk
