#pragma once
// `lcdramimage`: the chip's LCD RAM as the last LCD read left it, one byte
// (0..255) an entry, indexed by LCD RAM address, or kNotRead for a byte the
// last read did not bring (a short or missing reply): such a byte is shown
// as not read, never as a value. The read thread writes it while the LCD
// graph reads it on the user-interface thread; each entry is an atomic, so
// a reader sees a whole entry, old or new.
#include <atomic>
#include <vector>

namespace emudesk {

class LcdRamImage {
public:
    // Every address the LCD reads write (0x010 .. 0x77F) and the decoders read.
    static constexpr int kSize = 2048;
    // The programmer's image also holds the data memory its upload reads
    // (up to 0x23FF).
    static constexpr int kProgrammerSize = 0x10000;
    // An entry the last read did not bring.
    static constexpr int kNotRead = -1;

    explicit LcdRamImage(int size = kSize) : m_entries(std::size_t(size > 0 ? size : 0)) {}

    // The entry (kNotRead for a byte not read); 0 outside the image.
    int at(int address) const
    {
        return inside(address) ? m_entries[std::size_t(address)].load(std::memory_order_relaxed) : 0;
    }
    void set(int address, int value)
    {
        if (inside(address))
            m_entries[std::size_t(address)].store(value & 0xFF, std::memory_order_relaxed);
    }
    // The byte at address did not come with the last read.
    void forget(int address)
    {
        if (inside(address))
            m_entries[std::size_t(address)].store(kNotRead, std::memory_order_relaxed);
    }
    // Entries first .. first + count - 1 (0 outside the image, kNotRead for
    // a byte not read).
    std::vector<int> snapshot(int first, int count) const
    {
        std::vector<int> out;
        out.reserve(std::size_t(count > 0 ? count : 0));
        for (int i = 0; i < count; ++i)
            out.push_back(at(first + i));
        return out;
    }

private:
    [[nodiscard]] bool inside(int address) const { return address >= 0 && std::size_t(address) < m_entries.size(); }

    std::vector<std::atomic<int>> m_entries;
};

} // namespace emudesk
