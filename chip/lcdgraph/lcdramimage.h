#pragma once
// `lcdramimage`: the chip's LCD RAM as the last LCD read left it, one byte
// (0..255) an entry, indexed by LCD RAM address. The read thread writes it
// while the LCD graph reads it on the user-interface thread; each entry is
// an atomic, so a reader sees a whole byte, old or new.
#include <array>
#include <atomic>
#include <vector>

namespace emudesk {

class LcdRamImage {
public:
    // Every address the reads write (0x010 .. 0x77F) and the decoders read.
    static constexpr int kSize = 2048;

    // The entry; 0 outside the image.
    int at(int address) const
    {
        return inside(address) ? m_entries[std::size_t(address)].load(std::memory_order_relaxed) : 0;
    }
    void set(int address, int value)
    {
        if (inside(address))
            m_entries[std::size_t(address)].store(value & 0xFF, std::memory_order_relaxed);
    }
    // Entries first .. first + count - 1 (0 outside the image).
    std::vector<int> snapshot(int first, int count) const
    {
        std::vector<int> out;
        out.reserve(std::size_t(count > 0 ? count : 0));
        for (int i = 0; i < count; ++i)
            out.push_back(at(first + i));
        return out;
    }

private:
    static bool inside(int address) { return address >= 0 && address < kSize; }

    std::array<std::atomic<int>, kSize> m_entries{};
};

} // namespace emudesk
