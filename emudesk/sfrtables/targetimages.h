#pragma once
// What the register window is built from: the images that the debug and
// memory read-backs leave after a stop, and the selected chip's mode.
#include <QString>

#include <array>
#include <initializer_list>
#include <vector>

namespace emudesk {

struct TargetImages {
    // One byte (0..255) of the target's register file an entry.
    std::array<int, 1024> registerimage{};
    // The ICE's debug block; entries 10 and 11 hold the stop address outside
    // the 8-bit body.
    std::array<int, 16> debugstateblock{};
    // The target's data memory, one byte an entry.
    std::vector<int> memoryimage = std::vector<int>(65535, 0);

    // Entry k of an image; an index outside the image reads as -1, which the
    // tables show as "XX" (never a read outside the array).
    int reg(int k) const { return k >= 0 && k < int(registerimage.size()) ? registerimage[std::size_t(k)] : -1; }
    int debug(int k) const { return k >= 0 && k < int(debugstateblock.size()) ? debugstateblock[std::size_t(k)] : -1; }
    int memory(int k) const { return k >= 0 && k < int(memoryimage.size()) ? memoryimage[std::size_t(k)] : -1; }
};

// A value the window makes of several entries (a data pointer of three
// nibbles, a stack level of two bytes): the entries, highest first, each
// weighing 2^bits times the next (value x 2^bits + next). -1 (not read)
// when any of them was not read, so no part of it shows a number made of
// what did not come.
inline int composed(std::initializer_list<int> entries, int bits)
{
    int value = 0;
    for (const int e : entries) {
        if (e < 0)
            return -1;
        value = value * (1 << bits) + e;
    }
    return value;
}

struct RegisterModes {
    int chiptype = 0;             // the selected chip's "confirmid"
    bool bodytype1mode = false;   // 8-bit body (tested first)
    bool risc8bitmode = false;    // 8-bit RISC body; neither: 4-bit body
    QString fsrseriestext;        // the chip's key "fsrseries"
};

struct RegisterRefreshInput {
    RegisterModes modes;
    TargetImages images;
};

} // namespace emudesk
