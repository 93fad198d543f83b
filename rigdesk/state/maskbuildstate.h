#pragma once
// What the programmer's state keeps of the mask-option build, below the
// state and the builder: the builder's state between runs.
#include "rigdesk/state/lcdoptionflags.h"

#include "chip/lcdgraph/lcddecoders.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace rigdesk {

// The LCD option facts as the main window's creation leaves them: options
// 1, 8 and 9 of chip types 4 and 61, option 1 of type 5 and option 12 of
// type 7 read as though their choice 0 were not selected.
emudesk::LcdOptionFacts presetlcdoptionfacts();

// What the builder keeps and shares between runs.
struct MaskBuilderState {
    // "emulatorpath" + "\" + "mask" of the last run, as the tree holds it
    // (Windows form); the touch-pad body load opens the same file.
    QString maskoptionpath;
    // Set by the chip selection window's option click for the chip types
    // that warn about the fsys clock; the body checks it and clears it.
    std::uint8_t clockwarnrequest = 0;
    // Read by the LCD display window.
    LcdOptionFlags lcd;
    // The LCD option facts the programmer's LCD graph decodes with: a run
    // sets those of the chip it builds, from the same options and choices
    // (type 61 as type 4, type 48 as types 16 and 28); the facts of other
    // chip types keep their values.
    emudesk::LcdOptionFacts lcdfacts = presetlcdoptionfacts();
};

} // namespace rigdesk
