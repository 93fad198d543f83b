#pragma once
// What a test of the real programs must never race: a program that closes
// itself, and a box nobody answers. Every test program runs its test
// classes under this watch (KORVAN_TEST_MAIN), which fails the running test
// at once, naming what it saw:
// - a program that closes itself, as it tells on standard error
//   ("emudesk: ... emudesk closes."), unless the test expects that warning
//   (QTest::ignoreMessage);
// - a modal box or dialog that stays up unanswered for kHangBoundMs (the
//   box is named, then closed, so the test goes on instead of hanging);
// - a box of the modal prompter that the test's condition never closes;
// - a box of the scripted prompter that does not offer the answer the test
//   scripted for it (the test expected another box);
// - a command that ran while it was disabled, or while a check held the
//   commands (shared/forms/commanddoors.h: onRun refused it).
// A wait of the fixtures (waitUntil) that is running then ends at once, so
// the test stops at its next check rather than waiting for what cannot
// come.
#include <QString>
#include <QtGlobal>

class QObject;

namespace korvan::commands {
struct RefusedRun;
}

namespace korvan::test {

// Runs one test class under the watch (QTest::qExec's steps with the watch
// put over the test log's message handler).
int runWatched(QObject* test, int argc, char** argv);

// What a command run that the doors refused says in a failure.
QString refusedRunText(const commands::RefusedRun& run);

// Fails the running test now, naming what went wrong, and ends the waits
// that run.
void failRunningTest(const QString& what);

// How many times the watch failed a test so far.
int watchedFaults();

// How long a box may stay up unanswered: kHangBoundMs (the watch's own test
// makes it short through KORVAN_UNANSWERED_BOX_MS).
int unansweredBoxMs();

// For the watch's own test: this test program run again with only
// function of its planted test class (KORVAN_TEST_MAIN_WITH_PLANTS) under
// the watch; its status and what it printed.
struct PlantedRun {
    bool finished = false;
    int exitCode = -1;
    QString output;
};
PlantedRun runPlanted(const QString& function, int unansweredMs);

inline constexpr char kPlantVariable[] = "KORVAN_WATCH_PLANT";

} // namespace korvan::test
