#pragma once
// Which chips take which way through the object, option and ROM text steps.
// The IDE and the programmer ask the same questions of a chip; they ask them
// here, so the two never disagree on a chip type.
#include <QString>

namespace korvan {

// The fixed-option chips (types 19, 36, 38, 39) and the touch-pad chips (type
// 40, or "touchprogramon" "true"): the programmer downloads them, with the
// options their customer option file or the touch-pad tool set. The IDE
// assembles them but sends no object of its own, and both programs load
// their customer option file into the ROM text window.
[[nodiscard]] bool downloadedByProgrammer(int chiptype, const QString& touchprogramon);

// The touch-pad chips whose option text carries the function number and the
// checksum (types 40 and 42, or "touchprogramon" "true"): their object is the
// chip's confirmation letter body, and their ROM text build reads the
// target's data memory first.
[[nodiscard]] bool touchPadOptionChip(int chiptype, const QString& touchprogramon);

// The customer option file of a chip type whose option text is fixed by the
// maker (19, 36, 38, 39, 40, 42, 49, 53, 54), in the Windows form; empty for
// every other chip type.
QString customerOptionFile(int chiptype);

} // namespace korvan
