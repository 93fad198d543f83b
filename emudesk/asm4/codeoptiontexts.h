#pragma once
// The code-option text tables of the three assembler paths. Every back end
// writes the option lines of its option file from its own table: option n of
// the chip with its choice at position p gives the text of (chip type, slot
// n, position p). The tables are constant; entries that hold no text read as
// an empty text.
#include <QList>
#include <QString>

namespace emudesk::asm4 {

enum class CodeOptionTable {
    FourBit,   // built-in 4-bit assembler: 336 entries a chip type (21 slots of 16), types 0..98
    Risc8,     // built-in 8-bit RISC assembler: 336 entries a chip type, types 0..85
    Outside,   // outside table assembler: 104 entries a chip type (26 slots of 4), types 0..55
};

struct CodeOptionLayout {
    int chipTypes;         // chip types 0 .. chipTypes - 1
    int entriesPerType;    // 336 or 104
    int positionsPerSlot;  // 16 or 4
    int slotCount;           // highest slot a chip type may look up (21 or 26)
};
CodeOptionLayout codeOptionLayout(CodeOptionTable table);

// Flat index of (chip type t, slot n, position p): entriesPerType * t +
// positionsPerSlot * n + p. The last slot of a chip type shares its place with
// slot 0 of the next type (chip type 25 of the 4-bit table keeps its option 21
// there). -1 when t is outside 0..chipTypes-1, n outside 1..slots or p outside
// 0..positionsPerSlot-1, or the index lies past the table's end.
int codeOptionIndex(CodeOptionTable table, int chiptype, int slot, int position);

// The text of (chip type, slot, position); empty when the table holds none.
QString codeOptionText(CodeOptionTable table, int chiptype, int slot, int position);

// Number of texts the table holds, counting each chip type of a group that
// shares texts on its own (a text at a shared place counts once).
int codeOptionTextCount(CodeOptionTable table);
// Chip types that have texts in the table, ascending.
QList<int> codeOptionChipTypes(CodeOptionTable table);
// The groups of chip types that share one set of texts (groups of one type
// included), in table order.
QList<QList<int>> codeOptionGroups(CodeOptionTable table);

} // namespace emudesk::asm4
