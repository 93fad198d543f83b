#pragma once
// The windows of the 8-bit RISC assembler path created at start-up: the
// assembler's window and the holders of its messages, listing and HEX
// output. (The ok/error message window is the Assembler menu's.)
#include "emudesk/asm8/forms/tpdos.h"
#include "emudesk/asm8/forms/tphex.h"
#include "emudesk/asm8/forms/tplist.h"
#include "emudesk/asm8/forms/tprisc8bit.h"
