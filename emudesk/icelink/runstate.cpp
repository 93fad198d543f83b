/*
 * Holds the target bytes that the reads bring and hands them to other threads, with one mutex
 * guarding all four images. Entries are marked -1 ahead of a read and then overwritten by what
 * arrives, so gaps stay visible. The whole-image getters return copies, which a caller can use
 * without the lock. No image changes size: range writers and single-entry readers check the index
 * instead.
 */
#include "emudesk/icelink/runstate.h"

#include <algorithm>

namespace emudesk {

std::array<int, ReadBackImages::kDebugBlockSize> ReadBackImages::debugstateblock() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_debug;
}

std::vector<int> ReadBackImages::registerimage() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_registers;
}

std::vector<int> ReadBackImages::memoryimage() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_memory;
}

std::vector<int> ReadBackImages::tracebuffer() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_trace;
}

int ReadBackImages::debugstate(int index) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The 0 for an index outside the block looks the same as a stored 0; -1 comes only from an
    // entry inside it.
    return index >= 0 && index < kDebugBlockSize ? m_debug[std::size_t(index)] : 0;
}

int ReadBackImages::registerbyte(int index) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return index >= 0 && index < int(m_registers.size()) ? m_registers[std::size_t(index)] : 0;
}

int ReadBackImages::memorybyte(int index) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return index >= 0 && index < int(m_memory.size()) ? m_memory[std::size_t(index)] : 0;
}

int ReadBackImages::tracebyte(int index) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return index >= 0 && index < int(m_trace.size()) ? m_trace[std::size_t(index)] : 0;
}

void ReadBackImages::setDebugstateblock(const std::array<int, kDebugBlockSize>& block)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_debug = block;
}

void ReadBackImages::setRegisters(int first, const std::vector<int>& values)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const int at = first + int(i);
        // Values that fall outside are dropped singly: with first 1022, four values fill entries
        // 1022 and 1023 and the last two are lost.
        if (at >= 0 && at < int(m_registers.size()))
            m_registers[std::size_t(at)] = values[i];
    }
}

void ReadBackImages::setMemory(int first, const std::vector<int>& values)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const int at = first + int(i);
        if (at >= 0 && at < int(m_memory.size()))
            m_memory[std::size_t(at)] = values[i];
    }
}

void ReadBackImages::setTrace(int first, const std::vector<int>& values)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const int at = first + int(i);
        if (at >= 0 && at < int(m_trace.size()))
            m_trace[std::size_t(at)] = values[i];
    }
}

int ReadBackImages::debugprogramcounter() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Tested before the sum, because 18 and -1 would give 4607, a believable address. One lock
    // covers both bytes, so they belong to the same block.
    if (m_debug[11] < 0 || m_debug[10] < 0)
        return -1;
    return m_debug[11] * 256 + m_debug[10];
}

void ReadBackImages::unread(int registers, int memory)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_debug.fill(-1);
    // The clamp turns a negative count into 0 and keeps a large one from filling past the end. The
    // trace image is left alone.
    std::fill_n(m_registers.begin(), std::clamp(registers, 0, int(m_registers.size())), -1);
    std::fill_n(m_memory.begin(), std::clamp(memory, 0, int(m_memory.size())), -1);
}

} // namespace emudesk
