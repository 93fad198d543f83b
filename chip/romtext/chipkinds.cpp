#include "chip/romtext/chipkinds.h"

namespace korvan {

namespace {
[[nodiscard]] bool touchProgramOn(const QString& value)
{
    return value == QLatin1String("true");
}
} // namespace

bool downloadedByProgrammer(int chiptype, const QString& touchprogramon)
{
    switch (chiptype) {
    case 19:
    case 36:
    case 38:
    case 39:
    case 40:
        return true;
    default:
        return touchProgramOn(touchprogramon);
    }
}

bool touchPadOptionChip(int chiptype, const QString& touchprogramon)
{
    return chiptype == 40 || chiptype == 42 || touchProgramOn(touchprogramon);
}

} // namespace korvan
