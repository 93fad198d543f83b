#pragma once
// Symbols of the 8-bit RISC assembler: one global table and one table per
// open LOCAL block. Names are compared with case. Records never move once
// created (patches and macro expansions point at them), and lookups cost
// one hash and a short probe, so big sources stay linear.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace emudesk::asm8::detail {

enum class SymbolKind { Macro, Forward, SetVariable, Constant };
enum class SymbolSubtype { None, Label, RegisterFile, Constant };

struct Symbol {
    std::string name;
    std::int32_t value = 0;
    SymbolKind kind = SymbolKind::Forward;
    SymbolSubtype subtype = SymbolSubtype::None;
    bool local = false;
    std::vector<std::string> body;   // a macro's lines
    std::uint64_t hash = 0;
};

class SymbolTable {
public:
    SymbolTable();
    Symbol* find(std::string_view name) const;
    // A new record; the caller makes sure the name is not in the table.
    Symbol* insert(std::string_view name, bool local);
    void clear();
    std::size_t size() const { return m_records.size(); }
    // Records in the order they were created.
    const std::deque<Symbol>& records() const { return m_records; }

    static std::uint64_t hashOf(std::string_view name);

private:
    void grow();
    std::deque<Symbol> m_records;
    std::vector<Symbol*> m_slots;
    std::size_t m_mask = 0;
};

} // namespace emudesk::asm8::detail
