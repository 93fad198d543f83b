#pragma once
// Where the option radio groups of a chip stand on the "Item Option" page:
// a grid of 124-pixel columns for most chips, a wrapping flow for a few, and
// per-chip widths, places and locks.
#include <QRect>

#include <vector>

namespace rigdesk {

// At most this many options get a group.
constexpr int kMaxOptionGroups = 64;

struct OptionGroupPlacement {
    QRect geometry;
    bool enabled = true;
    bool visible = true;
};

[[nodiscard]] bool isFlowLayoutType(int chipType);

// One placement per option, for the first kMaxOptionGroups options;
// choiceCounts[j] is the number of choices of option j.
std::vector<OptionGroupPlacement> placeOptionGroups(int chipType, const std::vector<int>& choiceCounts);

} // namespace rigdesk
