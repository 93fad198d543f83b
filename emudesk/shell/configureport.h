#pragma once
// The Configure window's port test: "Open Communication  for test" and
// "Close Communication for test" open and close the ICE port by hand, so the
// user can check the serial connection. They act on the ICE link the ICE
// actions use: a port opened here stays open for the next ICE command, one
// closed here is opened again by it. Unlike the ICE actions, every outcome is
// told in a message, and a failed open neither fills the error window nor
// marks the link failed.
#include "emudesk/state/emudeskstate.h"

#include <QString>

namespace korvan::link {
class PortLink;
}

namespace korvan {
class Prompter;
}

namespace emudesk {


namespace configuretext {
// n is 1 or 2.
QString alreadyConnected(int n);   // "COM1 already connected"
QString disconnectedByTest(int n); // "Disconnect COM1 !" (no trailing blank)
QString originallyClosed(int n);   // "COM1 originally is closed"
// The failed test open ("download LCD form's" where the ICE actions' text
// says "upload LCD form's").
inline const QString kTestConnectFail = QStringLiteral(
    "rs232 Connect Fail! or STOP rigdesk.exe's RS232 \nlike download form 's download or upload\n"
    "like download LCD form's LCD run\nand repush the button again");
} // namespace configuretext

// The port the test's messages and flags name for a COM port number: 1 for
// 1, 2 for any other number.
int testPortOf(int comport);

// `Tpconfigure::opencomClick`: re-reads "systemstatus.dat" into statustree,
// takes comport from key 3 and opens that port (closing the other one).
void opencomClick(EmudeskState& state, korvan::link::PortLink& link, korvan::Prompter& prompter);
// `Tpconfigure::closecomClick`: closes the port of comport as last read.
// Nothing happens while no port was ever opened.
void closecomClick(EmudeskState& state, korvan::link::PortLink& link, korvan::Prompter& prompter);

} // namespace emudesk
