/*
 * Builds the LCD option facts that hold until a mask-option run sets those of its own chip.
 */
#include "rigdesk/state/maskbuildstate.h"

namespace rigdesk {

emudesk::LcdOptionFacts presetlcdoptionfacts()
{
    emudesk::LcdOptionFacts facts;
    const int notZero = emudesk::LcdOptionFacts::kNoChoice;
    for (int option : {1, 8, 9})
        facts.set(4, option, notZero);
    facts.set(5, 1, notZero);
    facts.set(7, 12, notZero);
    return facts;
}

} // namespace rigdesk
