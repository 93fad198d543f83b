#pragma once
// The LCD option flags: byte flags (0 or 1) that the mask-option bodies copy
// from the option choices and that the LCD display window reads to leave out
// the LCD RAM bits those options switch off. One family per group of chip
// types, named after the lowest chip type that sets it.
#include "chip/maskoption/maskkinds.h"

#include <array>
#include <cstdint>

namespace rigdesk {

struct LcdOptionFlags {
    // Start values as the main window sets them when it is created.
    std::array<std::uint8_t, 3> lcdflags4{1, 1, 1};
    std::array<std::uint8_t, 1> lcdflags5{1};
    std::array<std::uint8_t, 12> lcdflags7{1};
    std::array<std::uint8_t, 13> lcdflags8{1};
    std::array<std::uint8_t, 7> lcdflags14{};
    std::array<std::uint8_t, 10> lcdflags16{};
    std::array<std::uint8_t, 6> lcdflags18{};
    std::array<std::uint8_t, 12> lcdflags21{};
    std::array<std::uint8_t, 9> lcdflags25{};
    std::array<std::uint8_t, 9> lcdflags26{};
    std::uint8_t lcdflag58 = 1;
    std::array<std::uint8_t, 8> lcdflags64{};

    // Entry e of a family; nullptr when the family has no such entry.
    std::uint8_t* entry(LcdFamily family, int e);
    const std::uint8_t* entry(LcdFamily family, int e) const;
    // Number of entries of a family.
    static int size(LcdFamily family);
};

} // namespace rigdesk
