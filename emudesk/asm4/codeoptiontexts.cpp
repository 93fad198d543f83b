/*
 * Expands the grouped code-option texts into one flat list per table and looks texts up by chip
 * type, slot and position. codeOptionIndex, fed by codeOptionLayout, serves both to fill the lists
 * and to read them, so the two sides agree on the place of a text. The lists are built once and
 * then kept; the functions that report chip types and groups read the source groups instead.
 */
#include "emudesk/asm4/codeoptiontexts.h"

#include "emudesk/asm4/codeoptiondata.h"

#include <QStringList>

#include <algorithm>

namespace emudesk::asm4 {

namespace {

struct FlatTable {
    CodeOptionLayout layout;
    QStringList entries;   // null QString where the table holds no text
    int textCount = 0;
};

std::span<const codeoptiondata::Group> groupsOf(CodeOptionTable table)
{
    switch (table) {
    case CodeOptionTable::FourBit: return codeoptiondata::fourBit;
    case CodeOptionTable::Risc8: return codeoptiondata::risc8;
    case CodeOptionTable::Outside: return codeoptiondata::outside;
    }
    return {};
}

FlatTable buildTable(CodeOptionTable table)
{
    FlatTable flat;
    flat.layout = codeOptionLayout(table);
    flat.entries.resize(qsizetype(flat.layout.chipTypes) * flat.layout.entriesPerType);
    for (const codeoptiondata::Group& group : groupsOf(table)) {
        for (int i = 0; i < group.typeCount; ++i) {
            const int type = group.types[std::size_t(i)];
            for (const codeoptiondata::Slot& slot : group.slotTexts) {
                // A null pointer ends a slot's texts. Places the layout has no room for, such as
                // position 4 in the outside table with its 4 positions, come back as -1 and are
                // left out.
                for (int p = 0; p < int(slot.texts.size()) && slot.texts[std::size_t(p)]; ++p) {
                    const int index = codeOptionIndex(table, type, slot.slot, p);
                    if (index < 0)
                        continue;
                    QString& entry = flat.entries[index];
                    // A place shared by two chip types can be written twice; the later text wins
                    // and the place is counted once.
                    if (entry.isNull())
                        ++flat.textCount;
                    entry = QString::fromLatin1(slot.texts[std::size_t(p)]);
                }
            }
        }
    }
    return flat;
}

const FlatTable& flatTable(CodeOptionTable table)
{
    // All three tables are built at the first call, whichever one is asked for, and later calls
    // hand out references to the same objects.
    static const FlatTable fourBit = buildTable(CodeOptionTable::FourBit);
    static const FlatTable risc8 = buildTable(CodeOptionTable::Risc8);
    static const FlatTable outside = buildTable(CodeOptionTable::Outside);
    switch (table) {
    case CodeOptionTable::Risc8: return risc8;
    case CodeOptionTable::Outside: return outside;
    case CodeOptionTable::FourBit: break;
    }
    return fourBit;
}

} // namespace

CodeOptionLayout codeOptionLayout(CodeOptionTable table)
{
    switch (table) {
    case CodeOptionTable::Risc8: return {86, 336, 16, 21};
    case CodeOptionTable::Outside: return {56, 104, 4, 26};
    case CodeOptionTable::FourBit: break;
    }
    return {99, 336, 16, 21};
}

int codeOptionIndex(CodeOptionTable table, int chiptype, int slot, int position)
{
    const CodeOptionLayout l = codeOptionLayout(table);
    if (chiptype < 0 || chiptype >= l.chipTypes || slot < 1 || slot > l.slotCount || position < 0
        || position >= l.positionsPerSlot)
        return -1;
    // Slot 21 of type 25 in the 4-bit table gives 336 x 25 + 16 x 21 = 8736, the same as slot 0 of
    // type 26. For the last type, 98, that slot gives 33264, one past the last entry, so -1.
    const int index = l.entriesPerType * chiptype + l.positionsPerSlot * slot + position;
    return index < l.chipTypes * l.entriesPerType ? index : -1;
}

QString codeOptionText(CodeOptionTable table, int chiptype, int slot, int position)
{
    const int index = codeOptionIndex(table, chiptype, slot, position);
    if (index < 0)
        return QString();
    return flatTable(table).entries.at(index);
}

int codeOptionTextCount(CodeOptionTable table)
{
    return flatTable(table).textCount;
}

QList<int> codeOptionChipTypes(CodeOptionTable table)
{
    QList<int> types;
    for (const codeoptiondata::Group& group : groupsOf(table))
        for (int i = 0; i < group.typeCount; ++i)
            types.append(group.types[std::size_t(i)]);
    // Duplicates are not removed, so a type listed in two groups would appear twice.
    std::sort(types.begin(), types.end());
    return types;
}

QList<QList<int>> codeOptionGroups(CodeOptionTable table)
{
    QList<QList<int>> groups;
    for (const codeoptiondata::Group& group : groupsOf(table)) {
        QList<int> types;
        for (int i = 0; i < group.typeCount; ++i)
            types.append(group.types[std::size_t(i)]);
        groups.append(types);
    }
    return groups;
}

} // namespace emudesk::asm4
