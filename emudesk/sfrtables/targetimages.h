#pragma once
// What the register window is built from: the images that the debug and
// memory read-backs leave after a stop, and the selected chip's mode.
#include <QString>

#include <array>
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
