#pragma once
// Every command of the programmer that would use the board's port, at its
// window: the download window's transfers and its port buttons, the mask
// test frame, the ROM download and the option load that puts to the system,
// the version window's transfers, the LCD and function-test reads, the RAM
// test's transfers, the ID writer station's runs and its download, and the
// IC select window's one-key sequences. While a command holds the port every
// one of these is shut at all of its doors (the program's LineDoors) and
// comes back to its own state when the port is free. A command that starts
// on the port belongs in this list: the door table test presses every
// enabled command while another holds the port.
#include "shared/linedoor.h"

namespace rigdesk {

QList<korvan::LineDoor> portdoors();

} // namespace rigdesk
