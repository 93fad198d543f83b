#pragma once
// What both assemblers' back ends read of the chip's CAD information file.
// Headless.
#include <QStringList>

#include <optional>

namespace emudesk::asm4 {

// The ROM size in words from the CAD information file's line 4, characters
// 8 to 11 (decimal); nullopt when absent or not a number.
[[nodiscard]] std::optional<int> cadRomWords(const QStringList& cadLines);

} // namespace emudesk::asm4
