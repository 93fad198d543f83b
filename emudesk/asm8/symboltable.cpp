/*
 * Records live in a deque, whose elements stay put as it grows, and a separate pointer array finds
 * them by linear probing. That array's size stays a power of two, so m_mask turns a hash into a
 * start slot. After clear, pointers handed out by find or insert dangle.
 */
#include "emudesk/asm8/symboltable.h"

namespace emudesk::asm8::detail {

SymbolTable::SymbolTable()
{
    m_slots.assign(256, nullptr);
    m_mask = m_slots.size() - 1;
}

std::uint64_t SymbolTable::hashOf(std::string_view name)
{
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : name) {
        h ^= c;
        h *= 1099511628211ull;
    }
    // Folds high bits into the low ones, which alone pick the start slot.
    return h ^ (h >> 29);
}

Symbol* SymbolTable::find(std::string_view name) const
{
    const std::uint64_t h = hashOf(name);
    for (std::size_t i = h & m_mask;; i = (i + 1) & m_mask) {
        Symbol* s = m_slots[i];
        if (!s)
            return nullptr;
        if (s->hash == h && s->name == name)
            return s;
    }
}

Symbol* SymbolTable::insert(std::string_view name, bool local)
{
    // At least half the slots stay empty, so probing always ends at a null: with 256 slots, the
    // 129th record gives 258 and grows first.
    if ((m_records.size() + 1) * 2 > m_slots.size())
        grow();
    Symbol& s = m_records.emplace_back();
    s.name.assign(name);
    s.local = local;
    s.hash = hashOf(name);
    std::size_t i = s.hash & m_mask;
    while (m_slots[i])
        i = (i + 1) & m_mask;
    m_slots[i] = &s;
    return &s;
}

void SymbolTable::grow()
{
    std::vector<Symbol*> grown(m_slots.size() * 2, nullptr);
    const std::size_t mask = grown.size() - 1;
    for (Symbol* s : m_slots) {
        if (!s)
            continue;
        std::size_t i = s->hash & mask;
        while (grown[i])
            i = (i + 1) & mask;
        grown[i] = s;
    }
    m_slots.swap(grown);
    m_mask = mask;
}

void SymbolTable::clear()
{
    m_records.clear();
    m_slots.assign(256, nullptr);
    m_mask = m_slots.size() - 1;
}

} // namespace emudesk::asm8::detail
