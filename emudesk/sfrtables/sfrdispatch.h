#pragma once
// Which rows the register window shows for a chip type: the head rows 0..7
// (where the chip's table starts below them) and the chip's register table,
// both chosen from one dispatch table.
#include "emudesk/sfrtables/gridtable.h"
#include "emudesk/sfrtables/targetimages.h"

#include <QString>

#include <vector>

namespace emudesk {

enum class SfrHead {
    None,
    Standard,   // sfrtablehead: DP1 ACC TB1 TB2 TB3 DPL DPM DPH
    Chip56,     // sfrtableheadchip56: - FSR - PMDATL PMDATH ACC PCL PMADRL
};

struct SfrDispatchEntry {
    std::vector<int> chipTypes;
    SfrHead head = SfrHead::None;
    const char* member = nullptr;   // routine name; nullptr for a chip type without a table
};

// The dispatch table, one entry per group of chip types 0..93.
const std::vector<SfrDispatchEntry>& sfrDispatchTable();
// The entry of a chip type; nullptr outside the table (such a type runs nothing).
const SfrDispatchEntry* sfrDispatch(int chiptype);

// The head rows: rows 0..7 of the table hold the registers at addresses 0..7;
// the table is left on row 8.
void runSfrHead(GridTable& table, SfrHead head, const TargetImages& images);

// Runs the head rows and the register table of a chip type. A routine name
// without a description would run nothing after the head rows.
void runSfrTables(GridTable& table, int chiptype, const TargetImages& images);

} // namespace emudesk
