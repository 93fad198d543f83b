/*
 * Finds what the register table shows for a chip type and writes it into the grid table. A fixed
 * list maps each type to a kind of head rows and the name of a member table. runSfrTables() looks
 * the type up, lets runSfrHead() fill the first eight records, and then finds the member by its
 * name and runs it on the same table and images. Both steps share the table's cursor, so their
 * order matters.
 */
#include "emudesk/sfrtables/sfrdispatch.h"

#include "emudesk/sfrtables/sfrmember.h"

#include "shared/hextext.h"

#include <algorithm>

namespace emudesk {

namespace {

using H = SfrHead;

// Each chip type from 0 to 93 stands in exactly one entry. A new type should be added to one entry
// alone, because the search stops at the first match. The first group has neither head nor member,
// so its rows stay as the caller left them. The names are looked up as text, and a misspelt one
// shows up when the table is run, not when it is built.
std::vector<SfrDispatchEntry> makeDispatch()
{
    // Chip types 86, 87 and 88 all show the table of sfrtablechips86to88.
    // sfrtablechip86first describes the table of types 86 and 88 as well,
    // but no chip type runs it.
    return {
        {{0, 3, 20, 36, 38, 39, 40, 42, 45, 49, 53, 54, 61}, H::None, nullptr},
        {{1}, H::None, "sfrtablechip1"},
        {{2, 11, 12}, H::None, "sfrtablechips2and11and12"},
        {{4}, H::Standard, "sfrtablechip4"},
        {{5}, H::None, "sfrtablechip5"},
        {{6, 27}, H::Standard, "sfrtablechip6"},
        {{7}, H::None, "sfrtablechip7"},
        {{8}, H::Standard, "sfrtablechip8"},
        {{9}, H::Standard, "sfrtablechip9"},
        {{10}, H::Standard, "sfrtablechip10"},
        {{13}, H::Standard, "sfrtablechip13"},
        {{14}, H::None, "sfrtablechip14"},
        {{15}, H::Standard, "sfrtablechip15"},
        {{16}, H::Standard, "sfrtablechip16"},
        {{17}, H::Standard, "sfrtablechip17"},
        {{18}, H::Standard, "sfrtablechip18"},
        {{19, 31, 32, 55}, H::None, "sfrtablechips19and31and32and55"},
        {{21}, H::Standard, "sfrtablechip21"},
        {{22}, H::Standard, "sfrtablechip22"},
        {{23}, H::None, "sfrtablechip23"},
        {{24}, H::None, "sfrtablechip24"},
        {{25}, H::Standard, "sfrtablechip25"},
        {{26}, H::Standard, "sfrtablechip26"},
        {{28, 48}, H::Standard, "sfrtablechips28and48"},
        {{29}, H::Standard, "sfrtablechip29"},
        {{30}, H::Standard, "sfrtablechip30"},
        {{33}, H::Standard, "sfrtablechip33"},
        {{34, 51, 57, 70}, H::Standard, "sfrtablechips34and51and57and70"},
        {{35, 59}, H::Standard, "sfrtablechips35and59"},
        {{37}, H::Standard, "sfrtablechip37"},
        {{41}, H::Standard, "sfrtablechip41"},
        {{43}, H::Standard, "sfrtablechip43"},
        {{44}, H::Standard, "sfrtablechip44"},
        {{46}, H::Standard, "sfrtablechip46"},
        {{47, 60}, H::Standard, "sfrtablechips47and60"},
        {{50}, H::Standard, "sfrtablechip50"},
        {{52}, H::Standard, "sfrtablechip52"},
        {{56}, H::Chip56, "sfrtablechip56"},
        {{58, 69}, H::Standard, "sfrtablechips58and69"},
        {{62}, H::Standard, "sfrtablechip62"},
        {{63}, H::Standard, "sfrtablechip63"},
        {{64}, H::Standard, "sfrtablechip64"},
        {{65}, H::Standard, "sfrtablechip65"},
        {{66, 78}, H::Standard, "sfrtablechip66"},
        {{67}, H::None, "sfrtablechip67"},
        {{68}, H::None, "sfrtablechip68"},
        {{71}, H::Standard, "sfrtablechip71"},
        {{72}, H::None, "sfrtablechip72"},
        {{73}, H::None, "sfrtablechip73"},
        {{74}, H::None, "sfrtablechip74"},
        {{75}, H::Standard, "sfrtablechip75"},
        {{76}, H::Standard, "sfrtablechip76"},
        {{77}, H::Standard, "sfrtablechip77"},
        {{79}, H::None, "sfrtablechip79"},
        {{80}, H::Standard, "sfrtablechip80"},
        {{81}, H::Standard, "sfrtablechip81"},
        {{82}, H::Standard, "sfrtablechip82"},
        {{83}, H::Standard, "sfrtablechip83"},
        {{84}, H::Standard, "sfrtablechip84"},
        {{85}, H::Standard, "sfrtablechip85"},
        {{86, 87, 88}, H::Standard, "sfrtablechips86to88"},
        {{89}, H::Standard, "sfrtablechip89"},
        {{90}, H::Standard, "sfrtablechip90"},
        {{91}, H::Standard, "sfrtablechip91"},
        {{92}, H::Standard, "sfrtablechip92"},
        {{93}, H::Standard, "sfrtablechip93"},
    };
}

// The index is both the row and the register address, so the order of the names is fixed and all
// eight must be given.
struct HeadRows {
    const char* names[8];
};

const HeadRows kStandardHead = {{"DP1", "ACC", "TB1", "TB2", "TB3", "DPL", "DPM", "DPH"}};
const HeadRows kChip56Head = {{"-", "FSR", "-", "PMDATL", "PMDATH", "ACC", "PCL", "PMADRL"}};

} // namespace

const std::vector<SfrDispatchEntry>& sfrDispatchTable()
{
    static const std::vector<SfrDispatchEntry> table = makeDispatch();
    return table;
}

// The pointer leads into the static list: it stays valid until the program ends and is not the
// caller's to delete. A type not listed gives null, unlike a listed type with nothing to show,
// which gives an entry with a null member.
const SfrDispatchEntry* sfrDispatch(int chiptype)
{
    for (const SfrDispatchEntry& e : sfrDispatchTable())
        if (std::find(e.chipTypes.begin(), e.chipTypes.end(), chiptype) != e.chipTypes.end())
            return &e;
    return nullptr;
}

void runSfrHead(GridTable& table, SfrHead head, const TargetImages& images)
{
    if (head == SfrHead::None)
        return;
    const HeadRows& rows = head == SfrHead::Standard ? kStandardHead : kChip56Head;
    // The head belongs in records 1 to 8 wherever the cursor was; an edit still open is posted by
    // this move.
    table.first();
    for (int a = 0; a < 8; ++a) {
        table.edit();
        table.setFieldValue(QStringLiteral("NAME"), QString::fromLatin1(rows.names[a]));
        table.setFieldValue(QStringLiteral("ADDRESS"), korvan::inttohex(a));
        // Each row shows the image entry at its own address. WRITE is not set here and keeps its
        // text.
        QString read = sfrReadText(images.reg(a), SfrMember::Hex);
        // DP1 shows the data pointer DPH:DPM:DPL (addresses 7, 6, 5), one
        // nibble each, as one value.
        if (head == SfrHead::Standard && a == 0) {
            // DPH 1, DPM 2 and DPL 3 give 0x123. One missing nibble makes the whole value
            // negative, and the row then gets the same text as any other missing register.
            const int dp = composed({images.reg(7), images.reg(6), images.reg(5)}, 4);
            read = dp < 0 ? sfrReadText(-1, SfrMember::Hex) : korvan::inttohex3(dp);
        }
        table.setFieldValue(QStringLiteral("READ"), read);
        table.post();
        // After the eighth row the cursor stands on record 9, just behind the head.
        table.next();
    }
}

void runSfrTables(GridTable& table, int chiptype, const TargetImages& images)
{
    const SfrDispatchEntry* entry = sfrDispatch(chiptype);
    if (!entry)
        return;
    // Runs before the member because it moves the cursor to the first record. Without a head the
    // cursor stays where the caller put it, which is the first record after sfrtableclear().
    runSfrHead(table, entry->head, images);
    if (!entry->member)
        return;
    // A name that is not found leaves the head rows alone in the table and reports nothing.
    if (const SfrMember* member = findSfrMember(QString::fromLatin1(entry->member)))
        runSfrMember(table, *member, images);
}

} // namespace emudesk
