#pragma once
// Layout of the compiled-in code-option texts (codeoptiondata.cpp). Read only
// through codeoptiontexts.h.
#include <array>
#include <span>

namespace emudesk::asm4::codeoptiondata {

// One option slot of a chip: the texts of choice positions 0, 1, 2 ...; the
// places after the last text are null.
struct Slot {
    int slot;
    std::array<const char*, 16> texts;
};

// Chip types that share one set of texts, and those texts.
struct Group {
    std::array<int, 3> types;   // unused places -1
    int typeCount;
    std::span<const Slot> slotTexts;
};

extern const std::span<const Group> fourBit;
extern const std::span<const Group> risc8;
extern const std::span<const Group> outside;

} // namespace emudesk::asm4::codeoptiondata
