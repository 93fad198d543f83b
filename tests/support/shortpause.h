#pragma once
// What a test's thread does to let the program's other threads run while
// it waits for them: a sleep of a few microseconds. Never a yield: on a
// loaded machine a yield hands the core to any busy program for the rest of
// its time slice (milliseconds), so a wait of many of them, each a clock's
// millisecond, takes a thousand times as long as it should; and on an idle
// core a loop of yields keeps the core busy.

#include <functional>

namespace korvan::test {

void letOthersRun();

// Waits up to ms of wall time for done, taking no event meanwhile (what the
// program posts to its windows stays posted), looking each millisecond.
// Whether done came.
[[nodiscard]] bool waitTakingNoEvents(const std::function<bool()>& done, int ms);

} // namespace korvan::test
