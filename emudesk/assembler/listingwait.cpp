/*
 * Polls for a file by chaining delays, each callback either reporting the outcome or starting the
 * next look.
 */
#include "emudesk/assembler/listingwait.h"

#include "emudesk/assembler/clockdelay.h"

#include <QFileInfo>

namespace emudesk::asm8 {

namespace {
void lookForFile(ClockDelay& delay, const QString& path, int tries, int ms, std::function<void()> seen,
                 std::function<void()> gaveUp, int looks)
{
    ++looks;
    const bool found = QFileInfo(path).isFile();
    // path is captured by reference and must outlive the whole wait. The look comes before the
    // delay, so a file just found gets ms more to fill before seen runs.
    delay.start(ms, [&delay, &path, tries, ms, seen = std::move(seen), gaveUp = std::move(gaveUp), looks, found]() mutable {
        if (found)
            seen();
        else if (looks < tries)
            lookForFile(delay, path, tries, ms, std::move(seen), std::move(gaveUp), looks);
        else
            gaveUp();
    });
}
} // namespace

void waitForFile(ClockDelay& delay, const QString& path, int tries, int ms, std::function<void()> seen,
                 std::function<void()> gaveUp)
{
    lookForFile(delay, path, tries, ms, std::move(seen), std::move(gaveUp), 0);
}

} // namespace emudesk::asm8
