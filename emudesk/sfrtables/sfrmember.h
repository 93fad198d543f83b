#pragma once
// The register tables of the chip types: one fill routine driven by one
// description per member. A member walks the chip's register addresses and
// writes one row of the register table per visit: the register's name, its
// address and the value read back for it, as hex text.
#include "emudesk/sfrtables/gridtable.h"
#include "emudesk/sfrtables/targetimages.h"

#include <QString>

#include <vector>

namespace emudesk {

struct SfrNameBlock {
    int firstAddress = 0;
    // Names of consecutive addresses; an empty name means none.
    std::vector<const char*> names;
};

struct SfrJump {
    int from = 0;   // the incremented address ...
    int to = 0;     // ... becomes this one (the READ index moves with it)
};

struct SfrOverride {
    enum Kind {
        Literal,      // READ := "XX"
        OtherEntry,   // READ := register image [READ index + k]
        ShiftedRow,   // ADDRESS := address + k, READ := register image [READ index + k]
        DataMemory,   // READ := data memory [k]
    };
    int address = 0;
    Kind kind = Literal;
    int k = 0;
};

struct SfrMember {
    enum RowMode {
        EveryVisitedRow,   // ADDRESS and READ at every visit, then NAME where there is one
        NamedRowsOnly,     // NAME, ADDRESS and READ at named addresses only
    };
    enum ReadForm { Hex, Hex2 };   // without leading zero / at least two letters

    const char* name = "";
    std::vector<int> chipTypes;   // the chip types the dispatch runs it for
    int firstRow = 0;             // 0, or 8 below the head rows
    int firstAddress = 0;
    int readOffset = 0;           // READ index minus address
    RowMode rowMode = EveryVisitedRow;
    std::vector<SfrJump> jumps;   // tested in this order after every visit
    int nextGuard = 255;          // Next follows a visit while the address is at most this ...
    int withheldFrom = 1;         // ... and not within withheldFrom..withheldTo
    int withheldTo = 0;
    int lastAddress = 0;          // the walk ends once the address exceeds it
    std::vector<SfrNameBlock> names;
    std::vector<SfrOverride> overrides;
    ReadForm readForm = Hex;

    // The name of an address, empty when it has none.
    QString nameAt(int address) const;
    const SfrOverride* overrideAt(int address) const;
};

// Every member description, and one by its routine name (nullptr for none).
const std::vector<SfrMember>& sfrMembers();
const SfrMember* findSfrMember(const QString& name);

// Runs one member on the register table with the table operations in the
// fill routine's order: First (and MoveBy 8), then per visit Edit, the field
// writes, Post and (within the Next guard) Next.
void runSfrMember(GridTable& table, const SfrMember& member, const TargetImages& images);

// The READ text of an image value in a form: "XX" for a value outside 0..255.
QString sfrReadText(int value, SfrMember::ReadForm form);

} // namespace emudesk
