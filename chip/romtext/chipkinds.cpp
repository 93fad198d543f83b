/*
 * Answers, from the chip type and the "touchprogramon" key, which download and option path a chip
 * takes, with fixed type lists and no state.
 */
#include "chip/romtext/chipkinds.h"

namespace korvan {

namespace {
[[nodiscard]] bool touchProgramOn(const QString& value)
{
    // The match is exact: "True", "true " or an empty value count as off.
    return value == QLatin1String("true");
}
} // namespace

bool downloadedByProgrammer(int chiptype, const QString& touchprogramon)
{
    // The listed types answer before the key is looked at. Type 42 is not among them, so with the
    // key off it gives false here but true in touchPadOptionChip.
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

QString customerOptionFile(int chiptype)
{
    const QString base = QStringLiteral("c:\\Program Files\\KORVAN ICE\\");
    switch (chiptype) {
    case 19: return base + QStringLiteral("IR\\KI04B\\ki04Bcustomer.opt");
    case 36: return base + QStringLiteral("IR\\KI01V\\ki01vcustomer.opt");
    case 38: return base + QStringLiteral("IR\\KI04C\\ki04Ccustomer.opt");
    case 39: return base + QStringLiteral("IR\\KI01W\\ki01wcustomer.opt");
    case 40: return base + QStringLiteral("TOUCH PAD\\KP01\\kp01customer.opt");
    case 42: return base + QStringLiteral("TOUCH PAD\\KP04\\kp04customer.opt");
    case 49: return base + QStringLiteral("TOUCH PAD\\KP04embedded\\kp04embeddedcustomer.opt");
    case 53: return base + QStringLiteral("TOUCH PAD\\KP04spi\\kp04spicustomer.opt");
    case 54: return base + QStringLiteral("TOUCH PAD\\KP04iic\\kp04iiccustomer.opt");
    default: return QString();
    }
}

} // namespace korvan
