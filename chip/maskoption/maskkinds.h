#pragma once
// What a mask-option body does besides its bytes, named where both the
// bodies and the programmer's state that carries it out can see it: the
// LCD option flag families a body writes, and what a body asks of the chip
// selection window's clock widgets.
#include <QString>

#include <cstdint>
#include <optional>

namespace rigdesk {

// The LCD option flags: byte flags (0 or 1) that the mask-option bodies copy
// from the option choices and that the LCD display window reads to leave out
// the LCD RAM bits those options switch off. One family per group of chip
// types, named after the lowest chip type that sets it.
enum class LcdFamily : std::uint8_t {
    Flags4, Flags5, Flags7, Flags8, Flags14, Flags16, Flags18, Flags21, Flags25, Flags26, Flag58, Flags64
};

// What a run asks of the clock widgets of the chip selection window
// (clocksourceradiogroup, clocksourcecombobox, resultlabel). Members left
// unset stay as they are. The rows are set as if from code: the keys and
// bytes that the group's click handler would write are the ones the run has
// already written, so applying them needs no further build.
struct ClockWidgetsChange {
    int sourceRow = -1;            // chosen item of clocksourceradiogroup, -1: unchanged
    int numberRow = -1;            // chosen item of clocksourcecombobox, -1: unchanged
    QString resultText;            // caption of resultlabel, empty: unchanged
    std::optional<bool> enabled;   // clocksourcecombobox and clocksourceradiogroup

    [[nodiscard]] bool operator==(const ClockWidgetsChange&) const = default;
};

} // namespace rigdesk
