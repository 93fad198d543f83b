/*
 * Computes the rectangle, enabled state and visibility of the option radio groups from a chip type
 * number and the number of choices of each option. placeOptionGroups takes one of two paths: six
 * chip types flow their groups from left to right and wrap, while the others start on a fixed
 * eight-column grid that a per-type exception table then adjusts. Nothing is stored between calls,
 * so equal input gives equal placement.
 */
#include "rigdesk/shell/optionlayout.h"

#include <algorithm>
#include <initializer_list>

namespace rigdesk {

namespace {

// Heights are looked up, not calculated; a small count without a case, such as 2 to 5, gets 70.
int gridHeight(int choices)
{
    switch (choices) {
    case 6: return 95;
    case 7: return 110;
    case 8: return 140;
    case 9: return 118;
    case 10:
    case 12: return 158;
    case 13: return 178;
    case 16: return 230;
    default: return 70;
    }
}

// Two choices get 70 instead of the 50 the formula would give, so they stand as tall as three;
// four give 90.
int flowHeight(int choices)
{
    return choices == 2 ? 70 : 20 * choices + 10;
}

int flowWidth(int t, int row, int col)
{
    // A list may be shorter than the eight columns: for type 81, column 4 lies past its four
    // widths and gets 90.
    auto pick = [col](std::initializer_list<int> widths) {
        return col < int(widths.size()) ? *(widths.begin() + col) : 90;
    };
    switch (t) {
    case 75:
        if (row == 0)
            return pick({140, 140, 140, 110, 110, 80, 115, 105});
        return 90;
    case 76:
        if (row == 0)
            return pick({120, 140, 140, 140, 120, 120, 180, 180});
        if (row == 1)
            return pick({180, 190, 130, 90, 110, 190});
        return 90;
    case 81:
        return row == 0 ? pick({120, 120, 180, 90}) : 90;
    case 82:
    case 89:
        return row == 0 ? pick({120, 120, 140, 120}) : 90;
    case 83:
        return row == 0 ? pick({140, 140, 140, 110, 110, 115}) : 90;
    default:
        return 90;
    }
}

// A change to the group at (row, col); -1 keeps the value.
struct Exception {
    int row;
    int col;
    // Table entries fill these members by position, so one that only locks or hides a group must
    // first spell out -1 for width, left and top.
    int width = -1;
    int left = -1;
    int top = -1;
    bool disable = false;
    bool hide = false;
};

// An entry does not push its neighbours. Type 15 widens column 2 to 200, which then ends at 468,
// so a second entry has to move column 3 from 397 to 473.
std::vector<Exception> exceptionsOf(int t)
{
    switch (t) {
    case 6: return {{0, 4, 200}};
    case 8: return {{2, 0, 260}};
    case 15: return {{0, 2, 200}, {0, 3, -1, 473}};
    case 16: return {{0, 4, 133}};
    case 19:
    case 38: return {{0, 0, 144}, {0, 1, 112, 155}, {1, 0, 238}};
    case 21: return {{2, 3, 320}, {2, 4, -1, 719}};
    case 22: return {{0, 2, 200}};
    case 23:
    case 24: return {{1, 1, 160}};
    case 29: return {{0, 2, 238}};
    case 30: return {{0, 5, 200}};
    case 31: return {{0, 0, 144}, {0, 1, 112, 155}, {1, 0, 238}, {1, 1, 188, 251, -1, true}};
    case 32:
        return {{0, 0, 158}, {0, 1, 112, 171}, {0, 2, 112, 284}, {1, 0, 238}, {1, 1, 188, 251, -1, true}};
    case 55:
        return {{0, 0, 158, -1, -1, true}, {0, 1, 112, 171}, {0, 2, 112, 284}, {1, 0, 238},
            {1, 1, 188, 251, -1, true}};
    case 36:
    case 39: return {{0, 2, 238}};
    case 40:
    case 42:
    case 53:
    case 54: return {{0, 0, 330}};
    case 49: return {{0, 0, 330, -1, -1, false, true}};
    case 48:
        return {{0, 0, -1, -1, -1, true}, {0, 1, -1, -1, -1, true}, {0, 2, -1, -1, -1, true},
            {0, 3, -1, -1, -1, true}, {0, 4, -1, -1, -1, true}, {0, 5, -1, -1, -1, false, true},
            {0, 6, -1, -1, -1, false, true}};
    case 51: return {{1, 2, 230}, {1, 3, 130}};
    case 59: return {{0, 3, 150}};
    case 62: return {{1, 1, 150}};
    case 63: return {{1, 0, 160}, {1, 1, 150, 178}};
    case 64: return {{0, 3, 136}, {0, 4, 238, 539}};
    case 67: return {{0, 4, 470}};
    case 68: return {{0, 6, 470}};
    case 70: return {{1, 2, 230}, {1, 3, 130, 530}};
    // Column 6 drops to where row 1 begins (10, 90), and column 7 moves left into the 784 it
    // vacated.
    case 73: return {{0, 6, 470, 10, 90}, {0, 7, -1, 784, 10}};
    case 79: return {{0, 7, 140}};
    default: return {};
    }
}

[[nodiscard]] bool everyGroupDisabled(int t)
{
    return t == 19 || t == 38 || t == 36 || t == 39 || t == 45;
}

} // namespace

// A type added here needs widths in flowWidth, or its groups are all 90 wide; entries in
// exceptionsOf do not reach it, because the flow path returns first.
bool isFlowLayoutType(int t)
{
    return t == 75 || t == 76 || t == 81 || t == 82 || t == 83 || t == 89;
}

std::vector<OptionGroupPlacement> placeOptionGroups(int t, const std::vector<int>& choiceCounts)
{
    const int count = std::min<int>(int(choiceCounts.size()), kMaxOptionGroups);
    std::vector<OptionGroupPlacement> out(count);
    if (isFlowLayoutType(t)) {
        int x = 10, y = 10, h = 0;
        for (int j = 0; j < count; ++j) {
            // The row here is the option's index divided by eight, not the line the group has
            // wrapped to.
            const int width = flowWidth(t, j / 8, j % 8);
            const int height = flowHeight(choiceCounts[j]);
            h = std::max(h, height);
            // For type 81 the groups start at 10, 140, 270, 460, 560 and 660; the seventh would
            // run from 760 to 850, so it wraps to x = 10.
            if (width + x > 790) {
                y += h + 10;
                h = height;
                x = 10;
            }
            out[j].geometry = QRect(x, y, width, height);
            x += width + 10;
        }
        return out;
    }
    const std::vector<Exception> exceptions = exceptionsOf(t);
    for (int j = 0; j < count; ++j) {
        const int row = j / 8, col = j % 8;
        QRect g(129 * col + 10, 80 * row + 10, 124, gridHeight(choiceCounts[j]));
        OptionGroupPlacement& p = out[j];
        for (const Exception& e : exceptions) {
            if (e.row != row || e.col != col)
                continue;
            // Setting the width keeps the left edge, and the moves keep the size, so each value
            // can be given alone.
            if (e.width >= 0)
                g.setWidth(e.width);
            if (e.left >= 0)
                g.moveLeft(e.left);
            if (e.top >= 0)
                g.moveTop(e.top);
            if (e.disable)
                p.enabled = false;
            if (e.hide)
                p.visible = false;
        }
        // Added after the table, so types 19, 38, 36 and 39 keep their special widths and places
        // and are locked as well.
        if (everyGroupDisabled(t))
            p.enabled = false;
        p.geometry = g;
    }
    return out;
}

} // namespace rigdesk
