#pragma once
// An assembler back end's wait for its listing, on a ClockDelay.
#include <QString>

#include <functional>

namespace emudesk::asm8 {

class ClockDelay;

// An assembler back end's wait for its listing: a look at the file at path
// (read at every look), then, ms of clock time later, seen when that look
// found it, another look when fewer than tries looks were made, else gaveUp.
void waitForFile(ClockDelay& delay, const QString& path, int tries, int ms, std::function<void()> seen,
                 std::function<void()> gaveUp);

} // namespace emudesk::asm8
