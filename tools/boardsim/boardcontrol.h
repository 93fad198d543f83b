#pragma once
// The control commands of the simulated board, as icesim takes them on a
// control connection (and as a test can run them on an in-process board).
// One command a line; the answer starts with "ok" or "error".
//
//   mode normal|download|otp         the mode switch
//   fault none                       clears every fault
//   fault noanswer on|off            frames are swallowed
//   fault stuck on|off               the answer line never falls
//   fault short N|off                read replies carry at most N bytes
//   fault oversize N|off             read replies carry N extra bytes
//   fault wrongmode on|off           the lines show the other mode
//   fault flipram ADDRESS|off        an OTP-mode RAM read returns the byte at ADDRESS (hex) inverted
//   fault die N|off                  the board dies after N more frames (0: at once); off revives it
//   kill                             the board dies at once
//   stop PC                          the target stops at PC (hex)
//   break SLOT                       a running target stops at breakpoint slot SLOT
//   breakpoint SLOT                  "ok address=HHHH password=HHHH sent=0|1"
//   state                            "ok mode=... running=0|1 tracing=0|1 pc=HHHH
//                                     traceoption=N lines=HH host=0|1 dtr=0|1 rts=0|1"
//   peek SPACE ADDRESS LENGTH        "ok" and the bytes in hex (address hex, length decimal)
//   poke SPACE ADDRESS HEXBYTES      writes the bytes
//   frames                           "ok", then one line of hex per frame taken
//   transcript                       "ok", then the transcript lines
//   clear                            empties the transcript
//   core [auto|4bit|risc|table]      the core Step and Go follow (corestep.h)
//   help                             "ok", then these commands, one a line
//   quit                             icesim ends
// SPACE: debug register trace data lcd ram flash1 flash2 (a flash address is
// bank * 10000 + address within the bank).
#include "tools/boardsim/boardmodel.h"

namespace boardsim {

QString runControlCommand(BoardModel& board, const QString& command, bool* quit = nullptr);

// The text of "help": one line a command, its form and what it does.
QStringList controlCommandHelp();

} // namespace boardsim
