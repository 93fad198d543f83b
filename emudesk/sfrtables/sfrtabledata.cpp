// The member descriptions of the register tables: for each chip type (or
// group of chip types with one table) where its walk starts, which addresses
// it visits, the register names and the rows whose READ is not the plain
// image byte. The fill routine in sfrmember.cpp turns them into rows.
#include "emudesk/sfrtables/sfrmember.h"

namespace emudesk {

namespace {

using O = SfrOverride;
using M = SfrMember;

// Members without head rows that read the register at address a from image
// entry a + 10, from row 0 on.
M lowMember(const char* name, std::vector<int> types, int lastAddress, std::vector<const char*> names,
    std::vector<SfrOverride> overrides = {})
{
    // The walk visits 0 to lastAddress without jumps, so names must hold lastAddress + 1 entries
    // in address order. An inserted or dropped name shifts the label of each later row while the
    // values stay where they are. Address 4 is shown on row 4 and reads image entry 14.
    M m;
    m.name = name;
    m.chipTypes = std::move(types);
    m.firstRow = 0;
    m.firstAddress = 0;
    m.readOffset = 10;
    m.rowMode = M::EveryVisitedRow;
    // 255 lies above the last address of each member built here (20 at most), so Next follows each
    // visit, the final one included.
    m.nextGuard = 255;
    m.lastAddress = lastAddress;
    // One block from address 0 covers the whole walk, so the name of address n is the one at index
    // n.
    m.names = {{0, std::move(names)}};
    m.overrides = std::move(overrides);
    return m;
}

// Members below the head rows: row 8 on, address 8 on, READ index = address.
M headMember(const char* name, std::vector<int> types, M::RowMode mode, int nextGuard, int lastAddress,
    std::vector<SfrNameBlock> names, std::vector<SfrJump> jumps = {}, std::vector<SfrOverride> overrides = {})
{
    // The walk is stated by the caller: lastAddress and the jumps must agree with the name blocks,
    // because nothing here derives one from the other as blockMember does.
    M m;
    m.name = name;
    m.chipTypes = std::move(types);
    // Row and start address are both 8, since the head rows have filled rows 0 to 7 with the
    // registers 0 to 7. Until the first jump or withheld Next, the row number therefore equals the
    // address.
    m.firstRow = 8;
    m.firstAddress = 8;
    m.readOffset = 0;
    m.rowMode = mode;
    // The guard has to reach each address that needs a row of its own. A run from 288 needs 511:
    // with 255 there would be no Next after the jump to 288, and that visit would overwrite the
    // row before it.
    m.nextGuard = nextGuard;
    m.lastAddress = lastAddress;
    m.names = std::move(names);
    // The order given by the caller is kept, and the fill routine tests the jumps in that order
    // against the address as already changed by an earlier one. A jump target that equals a later
    // from would be carried on at once.
    m.jumps = std::move(jumps);
    m.overrides = std::move(overrides);
    return m;
}

// A member over address blocks, each given by its first address and the
// names of its consecutive addresses (an empty name: the address is visited
// without one). The walk runs from the first block to the end of the last;
// its jump rules are the gaps between the blocks. READ at the address.
M blockMember(const char* name, std::vector<int> types, int firstRow, M::RowMode mode, int nextGuard,
    std::vector<SfrNameBlock> blocks, std::vector<SfrOverride> overrides = {})
{
    // The list must not be empty, and its blocks must rise without overlap: front() and back() are
    // used unchecked, and the end of the walk is taken from the last block given. For chip type 37
    // the blocks {8, six names} and {15, one name} give start 8, the jump 14 -> 15 and last
    // address 15.
    M m;
    m.name = name;
    m.chipTypes = std::move(types);
    m.firstRow = firstRow;
    // Start address and first row are independent. Chip type 68 starts at address 1 with firstRow
    // 0, so its row 0 shows register 1.
    m.firstAddress = blocks.front().firstAddress;
    m.readOffset = 0;
    m.rowMode = mode;
    m.nextGuard = nextGuard;
    // Starts at the second block, because each jump belongs to a pair of neighbours; a member with
    // one block gets no jumps.
    for (std::size_t i = 1; i < blocks.size(); ++i) {
        // The address the walk holds on leaving the previous block, which is what a jump's from is
        // compared with. Three names from 8 give 11: a next block at 12 yields the jump 11 -> 12,
        // a next block at 11 would yield none. Even a gap of one address needs its jump, or that
        // address would be visited.
        const int after = blocks[i - 1].firstAddress + int(blocks[i - 1].names.size());
        if (after != blocks[i].firstAddress)
            m.jumps.push_back({after, blocks[i].firstAddress});
    }
    // Has to be taken before the blocks are moved into names below, as their content can't be
    // relied on afterwards. The 1 is subtracted because the walk ends once the address exceeds
    // this value: two names from 768 end at 769.
    m.lastAddress = blocks.back().firstAddress + int(blocks.back().names.size()) - 1;
    m.names = std::move(blocks);
    m.overrides = std::move(overrides);
    return m;
}

// READ as two letters ("0A") in every row.
M twoLetterRead(M m)
{
    // Changes the text form and leaves the walk as built. A byte of 10 shows as 0A instead of A,
    // and a value outside 0..255 shows XX in either form.
    m.readForm = M::Hex2;
    return m;
}

// The walk ends on address 771 with the jump 772 -> 4131: the address
// passes the Next guard and the last address at once, so the cursor stays
// on the last row written instead of stepping below it.
M lastRowStays(M m)
{
    // Fits a table whose last address is 771 and whose guard is below 4131. The run returns right
    // after the jump, so image entry 4131 is not read. A table with a register at 772 can't use
    // it, since the jump would take the place of that visit.
    m.jumps.push_back({772, 4131});
    return m;
}

// A routine name may occur once: findSfrMember returns the first match, so a second description
// under the same name would never be found. The name must also equal the one in the dispatch table
// letter for letter. The fill routine doesn't look at chipTypes, so changing the types here does
// not by itself change which table a chip type runs.
std::vector<SfrMember> makeMembers()
{
    std::vector<SfrMember> v;

    // --- members from row 0, READ at address + 10 -------------------------
    v.push_back(lowMember("sfrtablechip14", {14}, 14,
        {"PS", "TBF", "TMRC", "TMRA", "TMRB", "INTC", "INTF", "KS", "LCDCN", "PAC", "PA", "PBC", "PB", "PC", "PD"}));
    // PS and WDT show XX, which replaces the image byte written just before. IRC, FCR, PA and PB
    // at 2 to 5 read entries 12 to 15.
    v.push_back(lowMember("sfrtablechip1", {1}, 5, {"PS", "WDT", "IRC", "FCR", "PA", "PB"},
        {{0, O::Literal, 0}, {1, O::Literal, 0}}));
    // The names equal those of the next member, but PS, WDT, INTF, TMRH and TMRL show XX here.
    // That leaves IRC, FCR, PA and PB as the rows with a value from the image.
    v.push_back(lowMember("sfrtablechips2and11and12", {2, 11, 12}, 8,
        {"PS", "WDT", "IRC", "FCR", "PA", "PB", "INTF", "TMRH", "TMRL"},
        {{0, O::Literal, 0}, {1, O::Literal, 0}, {6, O::Literal, 0}, {7, O::Literal, 0}, {8, O::Literal, 0}}));
    // The 16 is added to the READ index, which already contains the offset of 10: PS at 0 reads
    // entry 26, and INTF, TMRH and TMRL at 6 to 8 read 32 to 34. ADDRESS goes on showing 0 and 6
    // to 8, which sets OtherEntry apart from ShiftedRow.
    v.push_back(lowMember("sfrtablechips19and31and32and55", {19, 31, 32, 55}, 8,
        {"PS", "WDT", "IRC", "FCR", "PA", "PB", "INTF", "TMRH", "TMRL"},
        {{0, O::OtherEntry, 16}, {1, O::Literal, 0}, {6, O::OtherEntry, 16}, {7, O::OtherEntry, 16},
            {8, O::OtherEntry, 16}}));
    // Twelve names for the addresses 0 to 11. WDT alone shows XX; PS reads entry 10 and INTF, TMRH
    // and TMRL read 16 to 18, their plain entries, unlike in the two members above.
    v.push_back(lowMember("sfrtablechip23", {23}, 11,
        {"PS", "WDT", "IRC", "FCR", "PA", "PB", "INTF", "TMRH", "TMRL", "PC", "PCC", "DACD"},
        {{1, O::Literal, 0}}));
    // Walk and override equal those of chip type 23. The labels at 9 and 10 differ, as they carry
    // a bit range.
    v.push_back(lowMember("sfrtablechip24", {24}, 11,
        {"PS", "WDT", "IRC", "FCR", "PA", "PB", "INTF", "TMRH", "TMRL", "PC[5:0]", "PCC[5:0]", "DACD"},
        {{1, O::Literal, 0}}));
    // NMIF, visited as address 13, shows the register 18 further on (31).
    v.push_back(lowMember("sfrtablechip5", {5}, 13,
        {"SCR", "WDT", "TBF", "TMRA", "TMRAC", "TMRB", "TMRBC", "INTC", "INTF", "PAC", "PA", "PBC", "PB", "NMIF"},
        {{13, O::ShiftedRow, 18}}));

    // --- chip type 67: four banks from row 0, READ at the address ----------
    {
        // Written field by field, yet it follows the rule of blockMember: the twelve jumps are the
        // gaps between the thirteen name blocks. Whoever changes a block here must change its
        // jump, and for the last block lastAddress, by hand.
        M m;
        m.name = "sfrtablechip67";
        m.chipTypes = {67};
        m.firstRow = 0;
        // Row 0 shows register 1, so the row is address - 1 up to PORTB at 6. After the jump 7 ->
        // 10, PCLATH at 10 stands on row 6.
        m.firstAddress = 1;
        m.readOffset = 0;
        m.rowMode = M::EveryVisitedRow;
        // Each from is one past the end of a name block. 13 -> 14 passes the single address 13,
        // and 17 -> 129 leads from T1CON to OPTION_REG in the next bank.
        m.jumps = {{7, 10}, {13, 14}, {17, 129}, {135, 138}, {141, 142}, {143, 149}, {151, 257}, {261, 262},
            {263, 266}, {272, 385}, {389, 390}, {391, 394}};
        // Higher than any address of this walk, so Next follows each visit and the 43 visits fill
        // rows 0 to 42.
        m.nextGuard = 1024;
        m.lastAddress = 396;
        // Several names recur at addresses 128 apart, such as STATUS at 3, 131, 259 and 387.
        // Lookup goes by address, so each recurrence needs its own entry, and the blocks must not
        // overlap because the first one holding an address wins.
        m.names = {{1, {"TMR0", "PCL", "STATUS", "FSR", "PORTA", "PORTB"}},
            {10, {"PCLATH", "INTCON", "PIR1"}},
            {14, {"TMR1L", "TMR1H", "T1CON"}},
            {129, {"OPTION_REG", "PCL", "STATUS", "FSR", "TRISA", "TRISB"}},
            {138, {"PCLATH", "INTCON", "PIE1"}},
            {142, {"PCON"}},
            {149, {"WPUB", "IOCB"}},
            {257, {"TMR0", "PCL", "STATUS", "FSR"}},
            {262, {"PORTB"}},
            {266, {"PCLATH", "INTCON", "PMDATL", "PMADRL", "PMDATH", "PMADRH"}},
            {385, {"OPTION_REG", "PCL", "STATUS", "FSR"}},
            {390, {"TRISB"}},
            {394, {"PCLATH", "INTCON", "PMCON1"}}};
        v.push_back(m);
    }

    // --- members below the head rows --------------------------------------
    {
        // Every address from 8 to 292 is visited; the visits of 32 to 287
        // fall on row 31 (no Next after them) and change nothing there.
        M m = headMember("sfrtablechip9", {9}, M::NamedRowsOnly, 511, 292,
            {{8, {"PS", "INTF", "INTC", "SV/ADoff", "PA", "PAC", "PAINT", "PB", "PBC", "AD/VR", "TB", "CHS", "TMR1L",
                     "TMR1H", "TMC1", "PC", "PCC", "PD", "PDC", "PE", "PF", "PFC", "PG", "PGC"}},
                {288, {"PH/PHC", "TMR2L", "TMR2H", "TMC2", "TMC3"}}});
        // The range is compared with the address after the increment. Leaving 31 gives 32, so the
        // cursor waits on row 31; leaving 287 gives 288, just outside, so Next runs and PH/PHC
        // gets row 32. If the range reached 288, PH/PHC would overwrite PGC on row 31.
        m.withheldFrom = 32;
        m.withheldTo = 287;
        v.push_back(m);
    }
    // Chip types 6 and 27 share this table. Its 24 names fill 8 to 31 without a gap, so each row
    // number equals its address, up to MFC on row 31.
    v.push_back(headMember("sfrtablechip6", {6, 27}, M::NamedRowsOnly, 255, 31,
        {{8, {"PS", "INTF", "INTC", "PAC", "PA", "PBC", "PB", "PCC", "PC", "PDC", "PD", "PEC", "PE", "TBC", "TMAL",
                 "TMAH", "TMAC", "TMBL", "TMBH", "TMBC", "PWM", "VCP", "PDSEL", "MFC"}}}));
    // The 19 names from 8 end at 26, which lastAddress has to match. In this row mode a surplus
    // visit would leave its row unwritten, while a name past 26 would never be reached.
    v.push_back(headMember("sfrtablechip8", {8}, M::NamedRowsOnly, 255, 26,
        {{8, {"PS", "INTF", "INTC", "PA", "PAC", "PB", "RFC", "CT0", "CT1", "CT2", "TMR1", "TMR2", "TMR3", "CTL1",
                 "CTL2", "PC", "PCC", "PD/PDC", "CTL3"}}}));
    // 21 names, ending with RFC1 at 28. PBC at 14 puts RFC at 15, whereas chip type 8 has RFC at
    // 14, so a run of names can't be copied between the two tables without checking its addresses.
    v.push_back(headMember("sfrtablechips58and69", {58, 69}, M::NamedRowsOnly, 255, 28,
        {{8, {"PS", "INTF", "INTC", "PA", "PAC", "PB", "PBC", "RFC", "CT0", "CT1", "CT2", "CT3", "TMR0", "TMR1",
                 "TMR2", "TMR3", "CTL1", "CTL2", "CTL3", "ELS", "RFC1"}}}));
    // The empty braces are the jumps, which precede the overrides in the parameter list. PS at 8
    // and INTC at 10 show XX, while INTF at 9 between them shows its image byte.
    v.push_back(headMember("sfrtablechip13", {13}, M::NamedRowsOnly, 255, 20,
        {{8, {"PS", "INTF", "INTC", "PAC", "PA", "PBC", "PB", "PCC", "TMRC", "TMRL", "TMRH", "LCDCN", "SCNOP"}}}, {},
        {{8, O::Literal, 0}, {10, O::Literal, 0}}));
    // 16 names fill 8 to 23. KMSO at 14 shows XX; KMSIL and KMSIH after it read entries 15 and 16.
    v.push_back(headMember("sfrtablechip10", {10}, M::NamedRowsOnly, 255, 23,
        {{8, {"PS", "INTF", "INTC", "PAC", "PA", "PB", "KMSO", "KMSIL", "KMSIH", "TMRC", "TMRL", "TMRH", "LCDCN",
                 "KOPT", "ROMBK", "RAMBK"}}},
        {}, {{14, O::Literal, 0}}));
    {
        // AD0_H .. AD3_L show the data-memory bytes of the same addresses.
        std::vector<SfrOverride> fromMemory;
        // For DataMemory, k is the memory address itself and not a distance as for OtherEntry and
        // ShiftedRow, hence a appears twice. The bounds belong to the eight names AD0_H (88) to
        // AD3_L (95); from ADC_D at 96 on, READ comes from the register image again.
        for (int a = 88; a <= 95; ++a)
            fromMemory.push_back({a, O::DataMemory, a});
        // The jumps repeat the gaps between the blocks: 13 is followed by 15, and 31 by 88. PA at
        // 15 is therefore on row 14, AD0_H at 88 on row 31, and MOD_RC16KH at 104 on row 47, the
        // last. Moving a block means changing its jump as well.
        v.push_back(headMember("sfrtablechip66", {66, 78}, M::EveryVisitedRow, 511, 104,
            {{8, {"PS", "INTC1", "INTF1", "CTLA", "TBC/BZC", "PAC"}},
                {15, {"PA", "PB", "PC", "WK_FG", "TCPBC", "TCPBDLL", "TCPBDLH", "TCPBDHL", "TCPBDHH", "INTC2", "INTF2",
                         "ADC_CTL1", "TCPCC", "TCPCDL", "TCPCDH", "PBC", "PCC"}},
                {88, {"AD0_H", "AD0_L", "AD1_H", "AD1_L", "AD2_H", "AD2_L", "AD3_H", "AD3_L", "ADC_D", "ADC_PA",
                         "AD_WKEN", "ADC_CTL2", "PB_PH", "PC_PH", "PT_WKEN", "MOD_RC16KL", "MOD_RC16KH"}}},
            {{14, 15}, {32, 88}}, fromMemory));
    }
    // 24 names fill 8 to 31 and 11 fill 288 to 298, and the jump puts PWMC on row 32. With a guard
    // of 255, Next would stop at that jump and the eleven upper registers would be written one
    // after another onto row 31.
    v.push_back(headMember("sfrtablechip15", {15}, M::EveryVisitedRow, 511, 298,
        {{8, {"PS", "INTF", "INTC", "PA0/CTL", "PAC", "PA", "PBC", "PB", "PCC", "PC", "PDC", "PD", "PEC", "PE",
                 "TBC/BZC", "TMR1L", "TMR1H", "TMR1C", "PWM1DL", "PWM1DH", "ADL", "ADH", "ADCTL0", "ADCTL1"}},
            {288, {"PWMC", "AD-SEL0", "AD-SEL1", "PFC", "PF", "PWM2DL", "PWM2DH", "TMR2L", "TMR2H", "TMR2C", "PWMCK"}}},
        {{32, 288}}));

    // --- banked members from row 0, READ at the address -------------------
    // Four banks of 128 addresses; a register can recur in two or four
    // banks, each time with its own row. Four of them show READ as two
    // letters.
    v.push_back(blockMember("sfrtablechip68", {68}, 0, M::EveryVisitedRow, 1024,
        {{1, {"TMR0", "PCL", "STATUS", "FSR", "PORTA", "PORTB"}},
            {10, {"PCLATH", "INTCON", "PIR1"}},
            {24, {"TMR3", "T3CON", "T3MOD"}},
            {30, {"ADRESH", "ADCON0"}},
            {129, {"OPTION_REG", "PCL", "STATUS", "FSR", "TRISA", "TRISB"}},
            {138, {"PCLATH", "INTCON", "PIE1"}},
            {142, {"PCON"}},
            {149, {"WPUB", "IOCB"}},
            {157, {"ANSEL", "ADRESL"}},
            {257, {"TMR0", "PCL", "STATUS", "FSR"}},
            {262, {"PORTB"}},
            {266, {"PCLATH", "INTCON", "PMDATL", "PMADRL", "PMDATH", "PMADRH"}},
            {385, {"OPTION_REG", "PCL", "STATUS", "FSR"}},
            {390, {"TRISB"}},
            {394, {"PCLATH", "INTCON", "PMCON1"}}}));
    // The blocks of chip type 68 with two more names, ADCON1 at 159 and WPUA at 397, each at the
    // end of its block. The longer last block alone moves the end of the walk from 396 to 397.
    v.push_back(twoLetterRead(blockMember("sfrtablechip73", {73}, 0, M::EveryVisitedRow, 1024,
        {{1, {"TMR0", "PCL", "STATUS", "FSR", "PORTA", "PORTB"}},
            {10, {"PCLATH", "INTCON", "PIR1"}},
            {24, {"TMR3", "T3CON", "T3MOD"}},
            {30, {"ADRESH", "ADCON0"}},
            {129, {"OPTION_REG", "PCL", "STATUS", "FSR", "TRISA", "TRISB"}},
            {138, {"PCLATH", "INTCON", "PIE1"}},
            {142, {"PCON"}},
            {149, {"WPUB", "IOCB"}},
            {157, {"ANSEL", "ADRESL", "ADCON1"}},
            {257, {"TMR0", "PCL", "STATUS", "FSR"}},
            {262, {"PORTB"}},
            {266, {"PCLATH", "INTCON", "PMDATL", "PMADRL", "PMDATH", "PMADRH"}},
            {385, {"OPTION_REG", "PCL", "STATUS", "FSR"}},
            {390, {"TRISB"}},
            {394, {"PCLATH", "INTCON", "PMCON1", "WPUA"}}})));
    // The blocks from 1, 129, 257 and 385 have seven names here, with PORTC or TRISC last, so the
    // first jump is 8 -> 10 instead of 7 -> 10. The 20 names from 394 end with TPCTH at 413.
    v.push_back(twoLetterRead(blockMember("sfrtablechip74", {74}, 0, M::EveryVisitedRow, 1024,
        {{1, {"TMR0", "PCL", "STATUS", "FSR", "PORTA", "PORTB", "PORTC"}},
            {10, {"PCLATH", "INTCON", "PIR1"}},
            {19, {"IICDAT", "IICCON"}},
            {30, {"IICDATL", "IICDATH"}},
            {129, {"OPTION_REG", "PCL", "STATUS", "FSR", "TRISA", "TRISB", "TRISC"}},
            {138, {"PCLATH", "INTCON", "PIE1"}},
            {142, {"PCON"}},
            {148, {"IICSTS", "WPUB", "IOCB"}},
            {156, {"LVRCON"}},
            {257, {"TMR0", "PCL", "STATUS", "FSR", "PORTA", "PORTB", "PORTC"}},
            {266, {"PCLATH", "INTCON", "PMDATL", "PMADRL", "PMDATH", "PMADRH", "PWM0DL", "PWM0DH", "PWM1DL",
                     "PWM1DH", "PWM2DL", "PWM2DH", "PWM3DL", "PWM3DH", "PWMC", "TMR1DL", "TMR1DH", "TMR2DL",
                     "TMR2DH", "TMRC"}},
            {385, {"OPTION_REG", "PCL", "STATUS", "FSR", "TRISA", "TRISB", "TRISC"}},
            {394, {"PCLATH", "INTCON", "PMCON1", "WPUA", "IOCA", "WPUC", "IOCC", "MCKS", "CHRIS", "TPCHS", "TPCON0",
                     "CSA0", "CSA1", "CSA2", "CSA3", "TPCTL0", "TPCTL1", "TPCTL2", "TPCTL3", "TPCTH"}}})));
    // Close to chip type 74 but with other gaps: SPCON at 28 is a block of its own between 20 and
    // 30, and 278, 279 and 282 are jumped over. The derived jumps there are 278 -> 280 and 282 ->
    // 283. The walk ends with TPCTH at 407.
    v.push_back(twoLetterRead(blockMember("sfrtablechip79", {79}, 0, M::EveryVisitedRow, 1024,
        {{1, {"TMR0", "PCL", "STATUS", "FSR", "PORTA", "PORTB", "PORTC"}},
            {10, {"PCLATH", "INTCON", "PIR1"}},
            {19, {"IICDAT", "IICCON"}},
            {28, {"SPCON"}},
            {30, {"IICDATL", "IICDATH"}},
            {129, {"OPTION_REG", "PCL", "STATUS", "FSR", "TRISA", "TRISB", "TRISC"}},
            {138, {"PCLATH", "INTCON", "PIE1"}},
            {142, {"PCON"}},
            {148, {"IICSTS", "WPUB", "IOCB"}},
            {156, {"PCON1"}},
            {257, {"TMR0", "PCL", "STATUS", "FSR", "PORTA", "PORTB", "PORTC"}},
            {266, {"PCLATH", "INTCON", "PMDATL", "PMADRL", "PMDATH", "PMADRH", "PWM0DL", "PWM0DH", "PWM1DL",
                     "PWM1DH", "PWM2DL", "PWM2DH"}},
            {280, {"PWMC", "TMR1D"}},
            {283, {"TMR2DL", "TMR2DH", "TMRC", "MOD_RC32K"}},
            {385, {"OPTION_REG", "PCL", "STATUS", "FSR", "TRISA", "TRISB", "TRISC"}},
            {394, {"PCLATH", "INTCON", "PMCON1", "WPUA", "IOCA", "WPUC", "IOCC", "MCKS", "TPENL", "TPENH", "TPCON",
                     "CSA", "TPCTL", "TPCTH"}}})));
    // Differs from the table of chip type 74 by one name, TPCON1 at 405. It moves CSA0 from 405 to
    // 406 and the end of the walk from 413 to 414: names count by position, so one insertion
    // shifts what follows in its block and nothing outside it.
    v.push_back(twoLetterRead(blockMember("sfrtablechip72", {72}, 0, M::EveryVisitedRow, 1024,
        {{1, {"TMR0", "PCL", "STATUS", "FSR", "PORTA", "PORTB", "PORTC"}},
            {10, {"PCLATH", "INTCON", "PIR1"}},
            {19, {"IICDAT", "IICCON"}},
            {30, {"IICDATL", "IICDATH"}},
            {129, {"OPTION_REG", "PCL", "STATUS", "FSR", "TRISA", "TRISB", "TRISC"}},
            {138, {"PCLATH", "INTCON", "PIE1"}},
            {142, {"PCON"}},
            {148, {"IICSTS", "WPUB", "IOCB"}},
            {156, {"LVRCON"}},
            {257, {"TMR0", "PCL", "STATUS", "FSR", "PORTA", "PORTB", "PORTC"}},
            {266, {"PCLATH", "INTCON", "PMDATL", "PMADRL", "PMDATH", "PMADRH", "PWM0DL", "PWM0DH", "PWM1DL",
                     "PWM1DH", "PWM2DL", "PWM2DH", "PWM3DL", "PWM3DH", "PWMC", "TMR1DL", "TMR1DH", "TMR2DL",
                     "TMR2DH", "TMRC"}},
            {385, {"OPTION_REG", "PCL", "STATUS", "FSR", "TRISA", "TRISB", "TRISC"}},
            {394, {"PCLATH", "INTCON", "PMCON1", "WPUA", "IOCA", "WPUC", "IOCC", "MCKS", "CHRIS", "TPCHS", "TPCON0",
                     "TPCON1", "CSA0", "CSA1", "CSA2", "CSA3", "TPCTL0", "TPCTL1", "TPCTL2", "TPCTL3", "TPCTH"}}})));

    // --- members below the head rows within 8..31 (some from 288 too) -----
    v.push_back(blockMember("sfrtablechip18", {18}, 8, M::NamedRowsOnly, 255,
        {{8, {"PS", "INTF", "INTC", "PA", "PAC", "PB", "RFC", "CT0", "CT1", "CT2", "TMR1", "TMR2", "TMR3",
                     "CTL1", "CTL2"}}}));
    // The same 15 names that open the table of chip type 9, here ending with TMC1 at 22. A single
    // block gives no jumps, and rows 8 to 22 match the addresses.
    v.push_back(blockMember("sfrtablechip17", {17}, 8, M::NamedRowsOnly, 255,
        {{8, {"PS", "INTF", "INTC", "SV/ADoff", "PA", "PAC", "PAINT", "PB", "PBC", "AD/VR", "TB", "CHS", "TMR1L",
                     "TMR1H", "TMC1"}}}));
    // 18 names end with FCR at 25. The table of chip types 28 and 48 begins with the same run and
    // goes on to 29.
    v.push_back(blockMember("sfrtablechip16", {16}, 8, M::NamedRowsOnly, 255,
        {{8, {"PS", "INTF", "INTC", "PAC", "PA", "PBC", "PB", "PCC", "PC", "PDC", "PD", "TMAC", "TMAL", "TMAH",
                     "TMBC", "TMBL", "TMBH", "FCR"}}}));
    // Two blocks and one derived jump, 32 -> 288. TMF follows TMR2C on row 32, and TM1DBH at 295
    // is on row 39, the last.
    v.push_back(blockMember("sfrtablechip21", {21}, 8, M::EveryVisitedRow, 511,
        {{8, {"PS", "INTF", "INTC", "PA/LVDF", "PAC", "PB", "PBC", "PC", "PCC", "PD", "PDC", "PE", "PEC", "PF",
                     "PFC", "ADCTL1", "TBC", "ADCTL2", "TMR1L", "TMR1H", "TMR1C", "TMR2L", "TMR2H", "TMR2C"}},
            {288, {"TMF", "TMR3L", "TMR3H", "TMR3C", "CTL2", "ADCTL3", "TM1DBL", "TM1DBH"}}}));
    // Keeps the addresses of chip type 6 but leaves out 17 to 20 and 28 to 30, through the jumps
    // 17 -> 21 and 28 -> 31. The rows close up: TBC at 21 is on row 17 and MFC at 31 on row 24.
    v.push_back(blockMember("sfrtablechip22", {22}, 8, M::NamedRowsOnly, 255,
        {{8, {"PS", "INTF", "INTC", "PAC", "PA", "PBC", "PB", "PCC", "PC"}},
            {21, {"TBC", "TMAL", "TMAH", "TMAC", "TMBL", "TMBH", "TMBC"}},
            {31, {"MFC"}}}));
    // The jump 32 -> 288 joins PF on row 31 to TCPFS on row 32. The ten upper names end with
    // RESETF at 297, on row 41.
    v.push_back(blockMember("sfrtablechip25", {25}, 8, M::EveryVisitedRow, 511,
        {{8, {"PS", "INTC", "INTF", "TBC", "TCPAC", "TCPAL", "TCPAH", "PAC", "PA", "PBC", "PB", "PCC", "PC",
                     "PDC", "PD", "PEC", "PE", "TCPBC", "TCPBL", "TCPBH", "PSP", "INTC1", "INTF1", "PF"}},
            {288, {"TCPFS", "RFC", "TCPCC", "TCPCL", "TCPCH", "TCPDC", "TCPDL", "TCPDH", "PG", "RESETF"}}}));
    // Walk and first block equal those of chip type 25. In the upper block just TCPFS at 288 and
    // RESETF at 297 agree; the eight addresses between them carry other names.
    v.push_back(blockMember("sfrtablechip26", {26}, 8, M::EveryVisitedRow, 511,
        {{8, {"PS", "INTC", "INTF", "TBC", "TCPAC", "TCPAL", "TCPAH", "PAC", "PA", "PBC", "PB", "PCC", "PC",
                     "PDC", "PD", "PEC", "PE", "TCPBC", "TCPBL", "TCPBH", "PSP", "INTC1", "INTF1", "PF"}},
            {288, {"TCPFS", "PWMC", "PWMDL", "PWMDH", "ADCL", "ADCH", "ADCC", "ADFS", "ADCVA", "RESETF"}}}));
    // The names of chip type 16 followed by PIA to PID at 26 to 29, in one block, so rows and
    // addresses match throughout.
    v.push_back(blockMember("sfrtablechips28and48", {28, 48}, 8, M::NamedRowsOnly, 255,
        {{8, {"PS", "INTF", "INTC", "PAC", "PA", "PBC", "PB", "PCC", "PC", "PDC", "PD", "TMAC", "TMAL", "TMAH",
                     "TMBC", "TMBL", "TMBH", "FCR", "PIA", "PIB", "PIC", "PID"}}}));

    // TCPAL and TCPAH (TCPAM) show the register 13 further on, TCPBLL to
    // TCPBHH the register 8 further on.
    v.push_back(blockMember("sfrtablechip29", {29}, 8, M::NamedRowsOnly, 255,
        {{8, {"PS", "INTC", "INTF"}},
            {12, {"TCPAC", "TCPAL", "TCPAH", "PA", "PB", "PC", "PD", "TCPBC", "TCPBLL", "TCPBLH", "TCPBHL",
                     "TCPBHH", "PSP", "PE"}}},
        {{13, O::OtherEntry, 13}, {14, O::OtherEntry, 13}, {20, O::OtherEntry, 8}, {21, O::OtherEntry, 8},
            {22, O::OtherEntry, 8}, {23, O::OtherEntry, 8}}));
    // TCPAC follows INTF directly at 11, so one block serves without a jump. Overrides are tied to
    // addresses and not to names, so they must move along when a name is inserted before them. 20
    // to 23 read entries 28 to 31 while ADDRESS shows 20 to 23; TCPAH at 14 has no override and
    // reads its own entry.
    v.push_back(blockMember("sfrtablechip71", {71}, 8, M::NamedRowsOnly, 255,
        {{8, {"PS", "INTC", "INTF", "TCPAC", "TCPAL", "TCPAM", "TCPAH", "PA", "PB", "PC", "PD", "TCPBC",
                     "TCPBLL", "TCPBLH", "TCPBHL", "TCPBHH", "PSP", "PE", "PEC", "OSCF"}}},
        {{12, O::OtherEntry, 13}, {13, O::OtherEntry, 13}, {20, O::OtherEntry, 8}, {21, O::OtherEntry, 8},
            {22, O::OtherEntry, 8}, {23, O::OtherEntry, 8}}));

    // --- members with runs from 288, 512 and 768 --------------------------
    v.push_back(blockMember("sfrtablechip64", {64}, 8, M::EveryVisitedRow, 511,
        {{8, {"PS", "INTC0", "INTF0", "INTC1", "TCPAC", "TCPAL", "TCPAH", "PAC", "PA", "PBC", "PB", "PCC", "PC",
                     "PDC", "PD", "TCPBC", "TCPBLL", "TCPBLH", "TCPBHL", "TCPBHH", "TBC", "PSP", "FSR"}},
            {288, {"KEYRLL", "KEYRLH", "KEYRHL", "KEYRHH"}}}));
    // The jump 14 -> 15 passes one address, so WDTREN at 15 is on row 14, directly below PD.
    v.push_back(blockMember("sfrtablechip37", {37}, 8, M::NamedRowsOnly, 255,
        {{8, {"PS", "PSP", "PA", "PB", "PC", "PD"}},
            {15, {"WDTREN"}}}));
    // Its registers sit at the addresses chip type 15 uses, with three gaps: 20 -> 22, 32 -> 288
    // and 290 -> 298. The rows close up, which puts PWMC on row 30 and PWMCK at 298 on row 32.
    v.push_back(blockMember("sfrtablechip30", {30}, 8, M::EveryVisitedRow, 511,
        {{8, {"PS", "INTF", "INTC", "PA0/CTL", "PAC", "PA", "PBC", "PB", "PCC", "PC", "PDC", "PD"}},
            {22, {"TBC/BZC", "TMR1L", "TMR1H", "TMR1C", "PWM1DL", "PWM1DH", "ADL", "ADH", "ADCTL0", "ADCTL1"}},
            {288, {"PWMC", "AD-SEL0"}},
            {298, {"PWMCK"}}}));
    // Five jumps come out of the six blocks, and 296 -> 297 and 303 -> 304 pass one address each.
    // Merging the blocks around such a gap would move the later names down an address, for example
    // PAI from 297 to 296, and its row would then show the wrong byte.
    v.push_back(blockMember("sfrtablechip33", {33}, 8, M::EveryVisitedRow, 511,
        {{8, {"PS", "INTC0", "INTF0", "TBC", "TCPAC", "TCPAL", "TCPAH", "PAC", "PA", "PBC", "PB", "PCC", "PC",
                     "PDC", "PD", "PSP", "INTC1", "INTF1", "TCPFS", "CPACK"}},
            {30, {"PWMDL", "PWMDH"}},
            {288, {"MESDL", "MESDH", "CPSEL", "TZERO"}},
            {295, {"TBCC"}},
            {297, {"PAI", "PBI", "PCI", "PDI", "MESCKSEL", "OPGFSEL"}},
            {304, {"RESETF", "MRO"}}}));
    // One description for four chip types, so an edit here changes the window for 34, 51, 57 and
    // 70 alike. 17 names from 288 end with RESETF at 304, on row 48.
    v.push_back(blockMember("sfrtablechips34and51and57and70", {34, 51, 57, 70}, 8, M::EveryVisitedRow, 511,
        {{8, {"PS", "INTAC", "INTF", "TB1C", "TCP1C", "TCP1L", "TCP1H", "PAC", "PA", "PBC", "PB", "PCC", "PC",
                     "PDC", "PD", "TCP2C", "TCP2L", "TCP2H", "PSP", "INTAC1", "INTF1", "TCPFS", "INTBC", "INTBC1"}},
            {288, {"TBRB", "PE", "PFI", "PAI", "PBI", "PCI", "PDI", "MCKS", "CHRISB", "TPCHS", "TPCT0", "TPCT1",
                     "TPINT", "TB2C", "TB2F", "CHRISS", "RESETF"}}}));
    // 27 is passed, so CHRISS at 28 is on row 27 and TBCC at 288 on row 31. 295 -> 297 then passes
    // two addresses and RESETF lands on row 38.
    v.push_back(blockMember("sfrtablechips35and59", {35, 59}, 8, M::EveryVisitedRow, 511,
        {{8, {"PS", "INTC", "INTF", "TBC", "TCPAC", "TCPAL", "TCPAH", "PAC", "PA", "PBC", "PB", "PCC", "PC",
                     "PDC", "PD", "PSP", "INTC1", "INTF1", "TCPFS"}},
            {28, {"CHRISS", "MCKS", "CHRISB", "TPCHS"}},
            {288, {"TBCC", "PAI", "PBI", "PCI", "PDI", "TPCT0", "TPCT1"}},
            {297, {"RESETF", "MRO"}}}));
    // The walk goes up to 769, so the guard is 1023; with 511, Next would stop at the jump 32 ->
    // 512. 14 -> 18 and 26 -> 30 pass four addresses each, which puts TPINTC at 30 on row 22. The
    // 39 visits end with TBRB on row 46.
    v.push_back(blockMember("sfrtablechip63", {63}, 8, M::EveryVisitedRow, 1023,
        {{8, {"PS", "PSP", "INTC", "INTF", "INTC1", "INTF1"}},
            {18, {"PAC", "PA", "PBC", "PB", "PCC", "PC", "PDC", "PD"}},
            {30, {"TPINTC", "TPINTF"}},
            {512, {"TCP1C", "TCP1L", "TCP1H", "TCP2C", "TCP2L", "TCP2H", "PAI", "PBI", "PCI", "PDI"}},
            {524, {"TCPFS", "TBC", "TPCTL0", "TPCTL1", "TPCTL", "TPCTM", "TPCTH", "TPKEYS", "TPTMRD"}},
            {536, {"LDOFlag", "CPUFS"}},
            {768, {"RESETF", "TBRB"}}}));
    // Differs from chip type 63 in the block from 524, where the names after TBC are others and
    // there are eight in all. The block ends at 531, so the derived jump is 532 -> 536 instead of
    // 533 -> 536.
    v.push_back(blockMember("sfrtablechip62", {62}, 8, M::EveryVisitedRow, 1023,
        {{8, {"PS", "PSP", "INTC", "INTF", "INTC1", "INTF1"}},
            {18, {"PAC", "PA", "PBC", "PB", "PCC", "PC", "PDC", "PD"}},
            {30, {"TPINTC", "TPINTF"}},
            {512, {"TCP1C", "TCP1L", "TCP1H", "TCP2C", "TCP2L", "TCP2H", "PAI", "PBI", "PCI", "PDI"}},
            {524, {"TCPFS", "TBC", "MCKS", "CHRISS", "CHRISB", "TPCHS", "TPCT0", "TPCT1"}},
            {536, {"LDOFlag", "CPUFS"}},
            {768, {"RESETF", "TBRB"}}}));
    // CAS at 535 and ODATA at 538 are blocks of one name, since 536 and 537 between them are
    // passed. 770 is passed too, and the walk ends with LVREN at 772.
    v.push_back(blockMember("sfrtablechip65", {65}, 8, M::EveryVisitedRow, 1023,
        {{8, {"PS", "PSP", "INTC", "INTF", "INTC1", "INTF1"}},
            {18, {"PAC", "PA", "PBC", "PB", "PCC", "PC", "PDC", "PD", "PEC", "PE"}},
            {30, {"TPINTC", "TPINTF"}},
            {512, {"TCP1C", "TCP1L", "TCP1H"}},
            {518, {"PAI", "PBI", "PCI", "PDI", "PEI"}},
            {524, {"TCPFS", "TBC", "MCKS"}},
            {529, {"TPCHS", "TPCTL", "TPCT0", "TPCT1", "TPCT2"}},
            {535, {"CAS"}},
            {538, {"ODATA"}},
            {768, {"RESETF", "TBRB"}},
            {771, {"CLRWDT", "LVREN"}}}));
    // 535 to 540 and 768 to 771 are unbroken runs here. After CLRWDT at 771 the address becomes
    // 772, still within the guard, so Next is called once more before the walk ends; the tables
    // wrapped in lastRowStays avoid just that step.
    v.push_back(blockMember("sfrtablechip82", {82}, 8, M::EveryVisitedRow, 1023,
        {{8, {"PS", "PSP", "INTC", "INTF", "INTC1", "INTF1"}},
            {18, {"PAC", "PA", "PBC", "PB", "PCC", "PC", "PDC", "PD", "PEC", "PE"}},
            {30, {"TPINTC", "TPINTF"}},
            {512, {"TCP1C", "TCP1L", "TCP1H"}},
            {518, {"PAI", "PBI", "PCI", "PDI", "PEI"}},
            {524, {"TCPFS", "TBC", "MCKS"}},
            {529, {"TPCHS", "TPCTL", "TPCT0", "TPCT1", "TPCT2"}},
            {535, {"CAS", "SPCON0", "SPCON1", "ODATA", "ADJSTAT", "OSCHADJ"}},
            {768, {"RESETF", "TBRB", "MRO", "CLRWDT"}}}));
    // TPVREF at 534 closes the gap that chip type 82 has between TPCT2 at 533 and CAS at 535. The
    // twelve names from 529 to 540 form one block, and each row from CAS on stands one lower than
    // in that table.
    v.push_back(blockMember("sfrtablechip89", {89}, 8, M::EveryVisitedRow, 1023,
        {{8, {"PS", "PSP", "INTC", "INTF", "INTC1", "INTF1"}},
            {18, {"PAC", "PA", "PBC", "PB", "PCC", "PC", "PDC", "PD", "PEC", "PE"}},
            {30, {"TPINTC", "TPINTF"}},
            {512, {"TCP1C", "TCP1L", "TCP1H"}},
            {518, {"PAI", "PBI", "PCI", "PDI", "PEI"}},
            {524, {"TCPFS", "TBC", "MCKS"}},
            {529, {"TPCHS", "TPCTL", "TPCT0", "TPCT1", "TPCT2", "TPVREF", "CAS", "SPCON0", "SPCON1", "ODATA",
                     "ADJSTAT", "OSCHADJ"}},
            {768, {"RESETF", "TBRB", "MRO", "CLRWDT"}}}));
    // Without PEC, PE and PEI the blocks from 18 and 518 end at 25 and 521, so the derived jumps
    // are 26 -> 30 and 522 -> 524. The last two blocks leave out 770.
    v.push_back(blockMember("sfrtablechip77", {77}, 8, M::EveryVisitedRow, 1023,
        {{8, {"PS", "PSP", "INTC", "INTF", "INTC1", "INTF1"}},
            {18, {"PAC", "PA", "PBC", "PB", "PCC", "PC", "PDC", "PD"}},
            {30, {"TPINTC", "TPINTF"}},
            {512, {"TCP1C", "TCP1L", "TCP1H"}},
            {518, {"PAI", "PBI", "PCI", "PDI"}},
            {524, {"TCPFS", "TBC", "MCKS"}},
            {529, {"TPCHS", "TPCTL", "TPCT0", "TPCT1", "TPCT2"}},
            {535, {"CAS", "SPCON0", "SPCON1", "ODATA"}},
            {768, {"RESETF", "TBRB"}},
            {771, {"CLRWDT", "LVREN"}}}));
    // The blocks of chip type 77 without LVREN. Shortening the last block is enough to move the
    // end of the walk from 772 to 771.
    v.push_back(blockMember("sfrtablechip80", {80}, 8, M::EveryVisitedRow, 1023,
        {{8, {"PS", "PSP", "INTC", "INTF", "INTC1", "INTF1"}},
            {18, {"PAC", "PA", "PBC", "PB", "PCC", "PC", "PDC", "PD"}},
            {30, {"TPINTC", "TPINTF"}},
            {512, {"TCP1C", "TCP1L", "TCP1H"}},
            {518, {"PAI", "PBI", "PCI", "PDI"}},
            {524, {"TCPFS", "TBC", "MCKS"}},
            {529, {"TPCHS", "TPCTL", "TPCT0", "TPCT1", "TPCT2"}},
            {535, {"CAS", "SPCON0", "SPCON1", "ODATA"}},
            {768, {"RESETF", "TBRB"}},
            {771, {"CLRWDT"}}}));
    // PWM1L to PWM2H fill 26 to 29, so TPINTC and TPINTF follow in the same block and still sit at
    // 30 and 31. 17 is the one address passed below 32. From 524 to 538 the names run without a
    // gap, which puts TPCTL at 530 and ODATA at 538.
    v.push_back(blockMember("sfrtablechip75", {75}, 8, M::EveryVisitedRow, 1023,
        {{8, {"PS", "PSP", "INTC", "INTF", "INTC1", "INTF1", "PWMC", "PWM0L", "PWM0H"}},
            {18, {"PAC", "PA", "PBC", "PB", "PCC", "PC", "PDC", "PD", "PWM1L", "PWM1H", "PWM2L", "PWM2H", "TPINTC",
                     "TPINTF"}},
            {512, {"TCP1C", "TCP1L", "TCP1H", "TCP2C", "TCP2L", "TCP2H", "PAI", "PBI", "PCI", "PDI"}},
            {524, {"TCPFS", "TBC", "MCKS", "TPCHS0", "TPCHS1", "TPCHS2", "TPCTL", "TPCT0", "TPCT1", "TPCT2",
                     "LDOFLAG", "CSA", "SPCON0", "SPCON1", "ODATA"}},
            {768, {"RESETF", "TBRB"}},
            {771, {"CLRWDT", "LVREN"}}}));
    // Names this table shares with chip type 75 stand at the same addresses, such as PCC at 22 and
    // PCI at 520. Thirteen blocks give twelve jumps, some of which pass a single address, like 9
    // -> 10 and 538 -> 539. Without them this row mode would give 9 and 538 a row with address and
    // value but no name.
    v.push_back(blockMember("sfrtablechip83", {83}, 8, M::EveryVisitedRow, 1023,
        {{8, {"PS"}},
            {10, {"INTC", "INTF", "INTC1", "INTF1", "PWMC", "PWM0L", "PWM0H"}},
            {18, {"PAC", "PA"}},
            {22, {"PCC", "PC"}},
            {26, {"PWM1L", "PWM1H", "PWM2L", "PWM2H", "TPINTC", "TPINTF"}},
            {512, {"TCP1C", "TCP1L", "TCP1H", "TCP2C", "TCP2L", "TCP2H", "PAI"}},
            {520, {"PCI"}},
            {524, {"TCPFS", "TBC", "MCKS", "TPCHS0"}},
            {530, {"TPCTL", "TPCT0", "TPCT1", "TPCT2"}},
            {537, {"SPCON1"}},
            {539, {"ADJSTAT", "OSCHADJ"}},
            {768, {"RESETF", "TBRB"}},
            {771, {"CLRWDT"}}}));

    // --- the larger tables up to 771 or 772 --------------------------------
    // sfrtablechip86first is the table of chip types 86 and 88 kept by
    // name; the dispatch shows sfrtablechips86to88 for all of 86, 87 and 88,
    // so no chip type runs it.
    v.push_back(lastRowStays(blockMember("sfrtablechip84", {84}, 8, M::EveryVisitedRow, 1023,
        {{8, {"PS", "PSP", "INTC", "INTF", "INTC1", "INTF1", "TPINTC", "TPINTF", "PAC", "PA", "PBC", "PB", "PCC",
                     "PC", "PDC", "PD"}},
            {512, {"PAI", "PBI", "PCI", "PDI"}},
            {522, {"TBC", "CPUFS", "INTTS", "SPCON0", "SPCON1"}},
            {528, {"TCPFS", "TCP1C", "TCP1L", "TCP1H", "TCP2C", "TCP2L", "TCP2H"}},
            {537, {"ADJSTAT", "TBLDRL", "TBLDRH", "LVRCON"}},
            {543, {"ODATA", "PWMSTS0", "PWMSTS1"}},
            {548, {"PWMC0", "PWMC1", "PWM0L", "PWM0H"}},
            {553, {"PWM1L", "PWM1H"}},
            {556, {"PWM2L", "PWM2H"}},
            {559, {"PWM3L", "PWM3H"}},
            {562, {"PWM4L", "PWM4H"}},
            {576, {"MCKS", "TPCON0"}},
            {579, {"TPCHS0", "TPCHS1", "TPCHS2"}},
            {584, {"TPCTL", "TPCT0", "TPCT1", "TPCT2", "CSA"}},
            {590, {"TPNCT0", "TPNCT1", "TPNCT2"}},
            {608, {"IICCON0", "IICCON1", "IICSTS", "IICDATL", "IICDATH", "IICRDATL0", "IICRDATH0", "IICRDATL1",
                     "IICRDATH1"}},
            {768, {"RESETF", "TBRB", "MRO", "CLRWDT"}}})));
    // 590..592 are visited without names: their rows show address and value.
    v.push_back(lastRowStays(blockMember("sfrtablechip85", {85}, 8, M::EveryVisitedRow, 1023,
        {{8, {"PS"}},
            {10, {"INTC", "INTF", "INTC1", "INTF1", "TPINTC", "TPINTF", "PAC", "PA"}},
            {20, {"PCC", "PC"}},
            {512, {"PAI"}},
            {514, {"PCI"}},
            {522, {"TBC", "CPUFS", "INTTS", "SPCON0"}},
            {528, {"TCPFS", "TCP1C", "TCP1L", "TCP1H", "TCP2C", "TCP2L", "TCP2H"}},
            {537, {"ADJSTAT", "TBLDRL", "TBLDRH", "LVRCON"}},
            {544, {"PWMSTS0", "PWMSTS1"}},
            {548, {"PWMC0", "PWMC1", "PWM0L", "PWM0H"}},
            {553, {"PWM1L", "PWM1H"}},
            {559, {"PWM3L", "PWM3H"}},
            {562, {"PWM4L", "PWM4H"}},
            {576, {"MCKS", "TPCON0"}},
            {579, {"TPCHS0"}},
            {584, {"TPCTL", "TPCT0", "TPCT1", "TPCT2"}},
            {590, {"", "", ""}},
            {768, {"RESETF", "TBRB", "MRO", "CLRWDT"}}})));
    // The empty type list doesn't matter to lookup: findSfrMember compares names and still returns
    // this entry. Its addresses are not interchangeable with those of sfrtablechips86to88: PWM0M
    // at 551 puts PWM0H at 552, while that table has PWM0H at 551.
    v.push_back(lastRowStays(blockMember("sfrtablechip86first", {}, 8, M::EveryVisitedRow, 1023,
        {{8, {"PS", "PSP", "INTC", "INTF", "INTC1", "INTF1", "TPINTC", "TPINTF", "PAC", "PA"}},
            {20, {"PCC", "PC"}},
            {512, {"PAI"}},
            {514, {"PCI"}},
            {521, {"LDOCON", "TBC", "CPUFS", "INTTS", "SPCON0"}},
            {527, {"TCPFS2", "TCPFS1", "TCP1C", "TCP1L", "TCP1H", "TCP2C", "TCP2L", "TCP2M", "TCP2H"}},
            {537, {"ADJSTAT", "TBLDRL", "TBLDRH", "LVRCON", "LVDCON", "LVDFLAG"}},
            {544, {"PWMSTS0", "PWMSTS1"}},
            {548, {"PWMC0", "PWMC1", "PWM0L", "PWM0M", "PWM0H", "PWM1L", "PWM1M", "PWM1H"}},
            {559, {"PWM3L", "PWM3M", "PWM3H", "PWM4L", "PWM4M", "PWM4H"}},
            {576, {"MCKS", "TPCON0"}},
            {579, {"TPCHS0"}},
            {584, {"TPCTL", "TPCT0", "TPCT1", "TPCT2"}},
            {768, {"RESETF", "TBRB", "MRO", "CLRWDT"}}})));
    // A long block can be checked by adding its name count to its first address: 584 + 24 = 608,
    // so TPACT52 is at 607 and the derived jump is 608 -> 609. In the same way the 25 names from
    // 609 end with IICWDATH7 at 633. 24 -> 30 near the start puts IICINTC on row 24 and PAI at 512
    // on row 26.
    v.push_back(lastRowStays(blockMember("sfrtablechips86to88", {86, 87, 88}, 8, M::EveryVisitedRow, 1023,
        {{8, {"PS", "PSP", "INTC", "INTF", "INTC1", "INTF1", "TPINTC", "TPINTF", "PAC", "PA", "PBC", "PB", "PCC",
                     "PC", "PDC", "PD"}},
            {30, {"IICINTC", "IICINTF"}},
            {512, {"PAI", "PBI", "PCI", "PDI"}},
            {521, {"LDOCON", "TBC", "CPUFS", "INTTS", "CDSC", "SPCON"}},
            {528, {"TCPFS", "TCP1C", "TCP1L", "TCP1H", "TCP2C", "TCP2L", "TCP2H"}},
            {536, {"OSCHADJ", "ADJSTAT", "TBLDRL", "TBLDRH", "LVRCON"}},
            {544, {"PWMSTS0", "PWMSTS1", "PWMPS0", "PWMPS1", "PWMC0", "PWMC1", "PWM0L", "PWM0H"}},
            {553, {"PWM1L", "PWM1H"}},
            {556, {"PWM2L", "PWM2H"}},
            {559, {"PWM3L", "PWM3H"}},
            {562, {"PWM4L", "PWM4H"}},
            {565, {"TCP3C", "TCP3L", "TCP3H"}},
            {573, {"CMPRCTL", "CMPR0", "CMPR1", "MCKS", "TPCON0", "TPCON1", "TPCHS0", "TPCHS1", "TPCHS2"}},
            {584, {"TPCTL", "TPCT0", "TPCT1", "TPCT2", "TPSLPS", "EMIR", "TPACT00", "TPACT01", "TPACT02", "TPACT10",
                     "TPACT11", "TPACT12", "TPACT20", "TPACT21", "TPACT22", "TPACT30", "TPACT31", "TPACT32",
                     "TPACT40", "TPACT41", "TPACT42", "TPACT50", "TPACT51", "TPACT52"}},
            {609, {"IICCON", "IICSTS", "IICDATL", "IICDATH", "IICRDATL0", "IICRDATH0", "IICRDATL1", "IICRDATH1",
                     "IICDACNT", "IICWDATL0", "IICWDATH0", "IICWDATL1", "IICWDATH1", "IICWDATL2", "IICWDATH2",
                     "IICWDATL3", "IICWDATH3", "IICWDATL4", "IICWDATH4", "IICWDATL5", "IICWDATH5", "IICWDATL6",
                     "IICWDATH6", "IICWDATL7", "IICWDATH7"}},
            {640, {"CSINIT"}},
            {642, {"RPTTM", "TPSLPLL0", "TPSLPLL1", "TPSLPLL2", "TPSLPLH0", "TPSLPLH1", "TPSLPLH2"}},
            {672, {"DACDL", "DACDH", "DACCTL"}},
            {688, {"PC01DCS", "PC23DCS", "PD01DCS", "PD23DCS"}},
            {768, {"RESETF", "TBRB", "MRO", "CLRWDT"}}})));
    // TCP1C comes after TCP1L and TCP1H here, at 531, while sfrtablechips86to88 has it before
    // them, at 529. The order inside a block is thus part of the data and must not be made
    // uniform. The 26 names from 543 give PWM0 to PWM4 three addresses each (L, M, H) and end with
    // TCP3C at 568.
    v.push_back(lastRowStays(blockMember("sfrtablechip90", {90}, 8, M::EveryVisitedRow, 1023,
        {{8, {"PS", "PSP", "INTC", "INTF", "INTC1", "INTF1", "TPINTC", "TPINTF", "PAC", "PA", "PBC", "PB", "PCC",
                     "PC", "PDC", "PD", "PEC", "PE", "PFC", "PF"}},
            {30, {"IICINTC", "IICINTF"}},
            {512, {"PAI", "PBI", "PCI", "PDI", "PEI", "PFI"}},
            {521, {"LDOCON", "TBC", "CPUFS", "INTTS", "CDSC", "SPCON", "TCPFS2", "TCPFS1", "TCP1L", "TCP1H",
                     "TCP1C", "TCP2L", "TCP2H", "TCP2C"}},
            {536, {"OSCHADJ", "ADJSTAT", "TBLDRL", "TBLDRH"}},
            {543, {"ODATA", "PWMSTS0", "PWMSTS1", "PWMPS0", "PWMPS1", "PWMC0", "PWMC1", "PWM0L", "PWM0M", "PWM0H",
                     "PWM1L", "PWM1M", "PWM1H", "PWM2L", "PWM2M", "PWM2H", "PWM3L", "PWM3M", "PWM3H", "PWM4L",
                     "PWM4M", "PWM4H", "TCP3L", "TCP3M", "TCP3H", "TCP3C"}},
            {574, {"CSAL", "CSAH", "MCKS", "TPCON0", "TPCON1", "TPCHS0", "TPCHS1", "TPCHS2", "TPCHS3", "TPCHS4",
                     "TPCTL", "TPCT0", "TPCT1", "TPCT2", "TPSLPS"}},
            {590, {"TPACT00", "TPACT01", "TPACT02", "TPACT10", "TPACT11", "TPACT12", "TPACT20", "TPACT21",
                     "TPACT22", "TPACT30", "TPACT31", "TPACT32", "TPACT40", "TPACT41", "TPACT42", "TPACT50",
                     "TPACT51", "TPACT52"}},
            {609, {"IICCON", "IICSTS", "IICDATL", "IICDATH", "IICRDATL0", "IICRDATH0", "IICRDATL1", "IICRDATH1",
                     "IICDACNT", "IICWDATL0", "IICWDATH0", "IICWDATL1", "IICWDATH1", "IICWDATL2", "IICWDATH2",
                     "IICWDATL3", "IICWDATH3", "IICWDATL4", "IICWDATH4", "IICWDATL5", "IICWDATH5", "IICWDATL6",
                     "IICWDATH6", "IICWDATL7", "IICWDATH7"}},
            {640, {"CSINIT"}},
            {642, {"RPTTM", "TPSLPLL0", "TPSLPLL1", "TPSLPLL2", "TPSLPLH0", "TPSLPLH1", "TPSLPLH2"}},
            {656, {"ADL", "ADM", "ADH", "ADCHS", "ADCTL"}},
            {662, {"ADCSTAT", "ADSEL0", "ADSEL1"}},
            {768, {"RESETF", "TBRB", "MRO", "CLRWDT"}}})));
    // 30 and 31 carry INTC2 and INTF2, where chip types 90 and 92 have IICINTC and IICINTF. LVDVS
    // at 540 moves LVRCON to 541, while chip type 84 has it at 540. The jump 589 -> 608 passes 19
    // addresses, yet IICCON0 stands directly below CSA in the table.
    v.push_back(lastRowStays(blockMember("sfrtablechip91", {91}, 8, M::EveryVisitedRow, 1023,
        {{8, {"PS", "PSP", "INTC", "INTF", "INTC1", "INTF1", "TPINTC", "TPINTF", "PAC", "PA", "PBC", "PB", "PCC",
                     "PC", "PDC", "PD"}},
            {30, {"INTC2", "INTF2"}},
            {512, {"PAI", "PBI", "PCI", "PDI"}},
            {521, {"LDOCON", "TBC", "CPUFS", "INTTS", "SPCON"}},
            {527, {"TCPFS2", "TCPFS1", "TCP1L", "TCP1H", "TCP1C", "TCP2L", "TCP2H", "TCP2C"}},
            {536, {"OSCHADJ", "ADJSTAT", "TBLDRL", "TBLDRH", "LVDVS", "LVRCON"}},
            {543, {"ODATA", "PWMSTS0", "PWMSTS1"}},
            {548, {"PWMC0", "PWMC1", "PWM0L", "PWM0M", "PWM0H", "PWM1L", "PWM1M", "PWM1H", "PWM2L", "PWM2M",
                     "PWM2H", "PWM3L", "PWM3M", "PWM3H", "PWM4L", "PWM4M", "PWM4H", "TCP3L", "TCP3M", "TCP3H",
                     "TCP3C"}},
            {576, {"MCKS", "TPCON0", "TPCON1", "TPCHS0", "TPCHS1", "TPCHS2"}},
            {584, {"TPCTL", "TPCT0", "TPCT1", "TPCT2", "CSA"}},
            {608, {"IICCON0", "IICCON1", "IICSTS", "IICDATL", "IICDATH", "IICRDATL0", "IICRDATH0", "IICRDATL1",
                     "IICRDATH1"}},
            {768, {"RESETF", "TBRB", "MRO", "CLRWDT"}}})));
    // The block from 543 holds 64 names and ends with CSAH at 606, so the derived jump is 607 ->
    // 609. A name lost from this run would move each later label to the address before and turn
    // the jump into 606 -> 609, with no error raised, so the names should be counted after an
    // edit.
    v.push_back(lastRowStays(blockMember("sfrtablechip92", {92}, 8, M::EveryVisitedRow, 1023,
        {{8, {"PS", "PSP", "INTC", "INTF", "INTC1", "INTF1", "TPINTC", "TPINTF", "PAC", "PA", "PBC", "PB", "PCC",
                     "PC", "PDC", "PD", "PEC", "PE", "PFC", "PF"}},
            {30, {"IICINTC", "IICINTF"}},
            {512, {"PAI", "PBI", "PCI", "PDI", "PEI", "PFI"}},
            {522, {"TBC", "CPUFS", "INTTS"}},
            {526, {"SPCON", "TCPFS2", "TCPFS1", "TCP1L", "TCP1H", "TCP1C", "TCP2L", "TCP2H", "TCP2C"}},
            {537, {"ADJSTAT", "TBLDRL", "TBLDRH"}},
            {543, {"ODATA", "PWMSTS0", "PWMSTS1", "PWMPS0", "PWMPS1", "PWMC0", "PWMC1", "PWM0L", "PWM0M", "PWM0H",
                     "PWM1L", "PWM1M", "PWM1H", "PWM2L", "PWM2M", "PWM2H", "PWM3L", "PWM3M", "PWM3H", "PWM4L",
                     "PWM4M", "PWM4H", "TCP3L", "TCP3M", "TCP3H", "TCP3C", "TPCHGT", "TPCHGIS", "TPCLKS", "TPENS0",
                     "TPENS1", "TPENS2", "TPENS3", "TPENS4", "TPCTOVF0", "TPCTOVF1", "TPCON0", "TPCON1", "TPCTL",
                     "TPDCGS", "TPSLPS", "TPCTI0", "TPCTI1", "TPCTI2", "TPCTI3", "TPCT00", "TPCT01", "TPCT02",
                     "TPCT03", "TPCT10", "TPCT11", "TPCT12", "TPCT13", "TPCT20", "TPCT21", "TPCT22", "TPCT30",
                     "TPCT31", "TPCT32", "TPCT40", "TPCT41", "TPCT42", "CSAL", "CSAH"}},
            {609, {"IICCON", "IICSTS", "IICDATL", "IICDATH", "IICRDATL0", "IICRDATH0", "IICRDATL1", "IICRDATH1",
                     "IICDACNT", "IICWDATL0", "IICWDATH0", "IICWDATL1", "IICWDATH1", "IICWDATL2", "IICWDATH2",
                     "IICWDATL3", "IICWDATH3", "IICWDATL4", "IICWDATH4", "IICWDATL5", "IICWDATH5", "IICWDATL6",
                     "IICWDATH6", "IICWDATL7", "IICWDATH7"}},
            {656, {"ADL", "ADM", "ADH", "ADCHS", "ADCTL"}},
            {662, {"ADCSTAT", "ADSEL0", "ADSEL1"}},
            {768, {"RESETF", "TBRB", "MRO", "CLRWDT"}}})));
    // Addresses don't carry over from chip type 92 for every name: PWMPS0 is at 542 here and at
    // 546 there. The 19 names from 579 end with LDOCON at 596 and TPCON2 at 597, followed by 598
    // -> 609. 513 is passed between PAI and PCI.
    v.push_back(lastRowStays(blockMember("sfrtablechip93", {93}, 8, M::EveryVisitedRow, 1023,
        {{8, {"PS", "PSP", "INTC", "INTF", "INTC1", "INTF1", "TPINTC", "TPINTF", "PAC", "PA"}},
            {20, {"PCC", "PC"}},
            {30, {"IICINTC", "IICINTF"}},
            {512, {"PAI"}},
            {514, {"PCI"}},
            {522, {"TBC", "CPUFS", "INTTS"}},
            {527, {"TCPFS2", "TCPFS1", "TCP1L", "TCP1H", "TCP1C", "TCP2L", "TCP2H", "TCP2C"}},
            {537, {"ADJSTAT", "TBLDRL", "TBLDRH"}},
            {542, {"PWMPS0", "PWMPS1", "PWMSTS0"}},
            {548, {"PWMC0"}},
            {550, {"PWM0L", "PWM0M", "PWM0H", "PWM1L", "PWM1M", "PWM1H", "PWM2L", "PWM2M", "PWM2H", "PWM3L",
                     "PWM3M", "PWM3H", "PWMHDL", "PWMHDH"}},
            {565, {"TCP3L", "TCP3M", "TCP3H", "TCP3C", "TPCHGT", "TPCHGIS", "TPCLKS", "TPENS0"}},
            {577, {"TPCTOVF0"}},
            {579, {"TPCON0", "TPCON1", "TPCTL", "TPDCGS", "TPSLPS", "TPCTI0", "TPCTI1", "TPCTI2", "TPCTI3",
                     "TPCT00", "TPCT01", "TPCT02", "TPCT03", "TPCT10", "TPCT11", "TPCT12", "TPCT13", "LDOCON",
                     "TPCON2"}},
            {609, {"IICCON", "IICSTS", "IICDATL", "IICDATH", "IICRDATL0", "IICRDATH0", "IICRDATL1", "IICRDATH1",
                     "IICDACNT", "IICWDATL0", "IICWDATH0", "IICWDATL1", "IICWDATH1", "IICWDATL2", "IICWDATH2",
                     "IICWDATL3", "IICWDATH3", "IICWDATL4", "IICWDATH4", "IICWDATL5", "IICWDATH5", "IICWDATL6",
                     "IICWDATH6", "IICWDATL7", "IICWDATH7"}},
            {641, {"TPSLPREP0", "TPSLPREP1", "TPDIF0", "TPDIF1", "TPDIF2", "TPDIF3"}},
            {768, {"RESETF", "TBRB", "MRO", "CLRWDT"}}})));
    // Ends with LVREN at 772, so it is not wrapped in lastRowStays, whose jump would replace that
    // visit. Between 512 and 562 just 527 is passed. The 35 names from 528 end with TBLDRH at 562,
    // and 563 -> 768 leads to the last block.
    v.push_back(blockMember("sfrtablechip76", {76}, 8, M::EveryVisitedRow, 1023,
        {{8, {"PS", "PSP", "INTC", "INTF", "INTC1", "INTF1", "PWMC", "PWM0L", "PWM0M", "PWM0H", "PAC", "PA",
                     "PBC", "PB", "PCC", "PC", "PDC", "PD", "PEC", "PE", "PFC", "PF", "TPINTC", "TPINTF"}},
            {512, {"TCP1C", "TCP1L", "TCP1H", "TCP2C", "TCP2L", "TCP2M", "TCP2H", "PAI", "PBI", "PCI", "PDI", "PEI",
                     "PFI", "TCPFS", "TBC"}},
            {528, {"TPCHS0", "TPCHS1", "TPCHS2", "TPCHS3", "TPCTL", "TPCT0", "TPCT1", "TPCT2", "CSAL", "CSAH",
                     "MCKS", "SPCON0", "SPCON1", "SPCON2", "LDOFLAG", "ODATA", "OSCHADJ", "IICCON0", "IICCON1",
                     "IICSTS", "IICDATL", "IICDATH", "IICRDATL0", "IICRDATH0", "IICRDATL1", "IICRDATH1", "PWM1L",
                     "PWM1M", "PWM1H", "PWM2L", "PWM2M", "PWM2H", "ADJSTAT", "TBLDRL", "TBLDRH"}},
            {768, {"RESETF", "TBRB", "MRO", "CLRWDT", "LVREN"}}}));

    // --- members with their addresses in hex -------------------------------
    v.push_back(blockMember("sfrtablechip81", {81}, 8, M::EveryVisitedRow, 0x3FF,
        {{0x8, {"PS", "PSP", "INTC", "INTF", "INTC1", "INTF1"}},
            {0x12, {"PAC", "PA", "PBC", "PB", "PCC", "PC", "PDC", "PD", "PEC", "PE", "PFC", "PF", "TPINTC",
                     "TPINTF"}},
            {0x200, {"TCP1C", "TCP1L", "TCP1H", "TCP2C", "TCP2L", "TCP2H"}},
            {0x207, {"PAI", "PBI", "PCI", "PDI", "PEI", "PFI", "TCPFS", "TBC", "TPCHS0", "TPCHS1", "TPCHS2",
                     "TPCHS3", "TPCHS4", "TPCTL", "TPCT0", "TPCT1", "TPCT2"}},
            {0x21A, {"MCKS", "TPCON0", "TPCON1", "LVDCON", "LVDFLAG"}},
            {0x230, {"ADJSTAT", "TBLDRL", "TBLDRH", "PGC", "PG", "PGI"}},
            {0x300, {"RESETF", "TBRB", "MRO", "CLRWDT", "LVREN"}}}));
    // The guard is one above the last address: after CLRWDT at 0x3FF the address is 0x400, still
    // within it, so Next follows the last visit too. The jump 0x133 -> 0x3FF puts CLRWDT on row
    // 51, directly below MRO.
    v.push_back(blockMember("sfrtablechip41", {41}, 8, M::EveryVisitedRow, 0x400,
        {{0x8, {"PS", "INTAC", "INTF", "TBC", "TCPAC", "TCPAL", "TCPAH", "PAC", "PA", "PBC", "PB", "PCC", "PC",
                     "PDC", "PD", "TCPBC", "TCPBL", "TCPBH", "PSP", "INTAC1", "INTF1", "TCPFS", "INTBC", "INTBC1"}},
            {0x120, {"TBCC", "PAI", "PBI", "PCI", "PDI", "PE", "PF", "MCKS", "CHRISB", "CHRISS", "LCHS", "HCHS",
                     "TPCT0", "TPCT1", "PINT0", "TBBF", "TBBC", "RESETF", "MRO"}},
            {0x3FF, {"CLRWDT"}}}));
    // CLRWDT at 0x303 is a block of its own because 0x302 is passed. 0x303 is 771, the last
    // address of several tables above that are written in decimal. The other jumps are 0x20 ->
    // 0x200, 0x218 -> 0x220 and 0x228 -> 0x300.
    v.push_back(blockMember("sfrtablechip46", {46}, 8, M::EveryVisitedRow, 0x400,
        {{0x8, {"PS", "PSP", "INTAC", "INTF", "INTBC", "TBBF", "INTAC1", "INTBC1", "INTF1", "INTF2", "PAC", "PA",
                     "PBC", "PB", "PCC", "PC", "PDC", "PD", "PEC", "PE", "PFC", "PF", "TPINTC", "TPINTF"}},
            {0x200, {"TCPAC", "TCPAL", "TCPAH", "TCPBC", "TCPBL", "TCPBH", "PAI", "PBI", "PCI", "PDI", "PEI", "PFI",
                     "TCPFS", "TBAC", "TBBC", "MCKS", "CHRISS", "CHRISB", "TPCHS", "TPCTL", "TPCT0", "TPCT1",
                     "ROMABK", "ROMBBK"}},
            {0x220, {"ADL", "ADH", "ADCTL", "ADINTC", "ADINTF", "ADSEL0", "ADSEL1", "ADCSCK"}},
            {0x300, {"RESETF", "TBCC"}},
            {0x303, {"CLRWDT"}}}));
    // 0x120 is 288 and 0x1FF is 511, so the walk has the same shape as the decimal tables with a
    // run from 288. 16 names from there end with MRO at 0x12F, on row 47.
    v.push_back(blockMember("sfrtablechip43", {43}, 8, M::EveryVisitedRow, 0x1FF,
        {{0x8, {"PS", "INTC", "INTF", "TBC", "TCPAC", "TCPAL", "TCPAH", "PAC", "PA", "PBC", "PB", "PCC", "PC",
                     "PDC", "PD", "PINT0", "INTC1", "INTF1", "TPCHS1", "TPCT10", "TPCT11", "TPCHS2", "TPCT20",
                     "TPCT21"}},
            {0x120, {"TBCC", "PAI", "PBI", "PCI", "PDI", "PEI", "PEC", "PE", "TCPFS", "MCKS", "CHRISS1", "CHRISB1",
                     "CHRISS2", "CHRISB2", "RESETF", "MRO"}}}));
    // Nine names from 0x120 end at 0x128, so the derived jump is 0x129 -> 0x130. RESETF stands on
    // row 41, directly below PWMDH.
    v.push_back(blockMember("sfrtablechip44", {44}, 8, M::EveryVisitedRow, 0x1FF,
        {{0x8, {"PS", "INTAC0", "INTF0", "TBC", "TCPAC", "TCPAL", "TCPAH", "PAC", "PA", "PBC", "PB", "PSP",
                     "INTAC1", "INTF1", "TCPFS", "INTBC0", "INTBC1", "IHINTC", "IHINTF", "CPSEL", "CPACK",
                     "MESCKSEL", "MESDL", "MESDH"}},
            {0x120, {"TBCC", "PAI", "PBI", "TBBC", "TBBF", "OPGFSEL", "TZERO", "PWMDL", "PWMDH"}},
            {0x130, {"RESETF", "MRO"}}}));
    // 0x216 -> 0x230 passes 26 addresses and 0x238 -> 0x300 passes 200, but the rows stay
    // together: TTADRL is on row 54 and RESETF on row 62. Chip types 47 and 60 share the table.
    v.push_back(blockMember("sfrtablechips47and60", {47, 60}, 8, M::EveryVisitedRow, 0x400,
        {{0x8, {"PS", "PSP", "INTAC", "INTAF", "INTBC", "INTBF", "INTAC1", "INTBC1", "INTF1", "INTF2", "PAC",
                     "PA", "PBC", "PB", "PCC", "PC", "PDC", "PD", "PEC", "PE", "PFC", "PF", "TPINTC", "TPINTF"}},
            {0x200, {"TCP1C", "TCP1L", "TCP1H", "TCP2C", "TCP2L", "TCP2H", "PAI", "PBI", "PCI", "PDI", "PEI", "PFI",
                     "TCPFS", "TB1C", "TB2C", "MCKS", "CHRISS", "CHRISB", "TPCHS", "TPCTL", "TPCT0", "TPCT1"}},
            {0x230, {"TTADRL", "TTADRH", "TTCT1", "TTCT2", "TTSR1", "TTSR2", "TTDRL", "TTDRH"}},
            {0x300, {"RESETF", "TBRB"}}}));
    // Short blocks after 0x120 give the jumps 0x123 -> 0x125 and 0x127 -> 0x12A. PWMCK at 0x12A is
    // address 298, as for chip types 15 and 30, though it lands on row 37 here.
    v.push_back(blockMember("sfrtablechip50", {50}, 8, M::EveryVisitedRow, 0x1FF,
        {{0x8, {"PS", "INTF", "INTC", "Edge_LVR", "PAC", "PA", "PBC", "PB", "PCC", "PC", "PDC", "PD", "PEC",
                     "PE", "TBC/BZC", "TMR1L", "TMR1H", "TMR1C", "PWMADL", "PWMADH", "ADL", "ADH", "ADCTL0",
                     "ADCTL1"}},
            {0x120, {"PWMC", "AD-SEL0", "AD-SEL1"}},
            {0x125, {"PWMBDL", "PWMBDH"}},
            {0x12A, {"PWMCK"}}}));
    // The first block equals that of chip type 41 but the second does not: PE and PF come before
    // PAI, which moves PAI from 0x121 to 0x123. The 18 names from 0x120 end with MRO at 0x131.
    v.push_back(blockMember("sfrtablechip52", {52}, 8, M::EveryVisitedRow, 0x1FF,
        {{0x8, {"PS", "INTAC", "INTF", "TBC", "TCPAC", "TCPAL", "TCPAH", "PAC", "PA", "PBC", "PB", "PCC", "PC",
                     "PDC", "PD", "TCPBC", "TCPBL", "TCPBH", "PSP", "INTAC1", "INTF1", "TCPFS", "INTBC", "INTBC1"}},
            {0x120, {"TBCC", "PE", "PF", "PAI", "PBI", "PCI", "PDI", "MCKS", "CHRISB", "TPCHS", "TPCT0", "TPCT1",
                     "PINT0", "TBBC", "TBBF", "CHRISS", "RESETF", "MRO"}}}));
    // The label - is a name like any other to the fill routine, so 0x0C and 0x0F get full rows
    // with -, their address and their image byte. Without a name this row mode would leave their
    // rows unwritten. The 18 labels end at 0x19.
    v.push_back(blockMember("sfrtablechip56", {56}, 8, M::NamedRowsOnly, 0xFF,
        {{0x8, {"PMADRH", "TBS", "STATUS", "INTC", "-", "TMR0", "TMR0C", "-", "TMR1", "TMR1C", "PA", "PAC", "PB",
                     "PBC", "PC", "PCC", "PD", "PDC"}}}));
    // Eleven names fill 0x08 to 0x12. Each visited address has a name, so the rows get the same
    // fields as under EveryVisitedRow; the difference is that NAME is written first.
    v.push_back(blockMember("sfrtablechip4", {4}, 8, M::NamedRowsOnly, 0xFF,
        {{0x8, {"PS", "INTF", "INTC", "PA", "PB", "PCC", "PC", "TMRC", "TMRL", "TMRH", "LCDCN"}}}));

    // --- chip type 7: from row 0, READ ten entries above the address -------
    // ADCST2 shows no value; TM1, TM2 and TMCTL, visited as addresses 0x12
    // to 0x14, show the registers at 0x17 to 0x19.
    {
        // lowMember supplies the walk from 0 and the offset of 10; 21 names match the last address
        // 20. TM1 at 18 shows ADDRESS 18 + 5 = 23 (0x17) and reads entry 18 + 10 + 5 = 33, and TM2
        // and TMCTL read 34 and 35. Address and READ index thus stay ten apart in the shifted rows
        // as well.
        M m = lowMember("sfrtablechip7", {7}, 20,
            {"FUNC", "PA", "PAIE", "PAIF", "PB", "ADCST2", "PD", "PDC", "PE", "AD_DATA", "AD_CTL", "PF", "PG", "TB",
                "IE", "IF", "PC", "PCC", "TM1", "TM2", "TMCTL"},
            {{5, O::Literal, 0}, {18, O::ShiftedRow, 5}, {19, O::ShiftedRow, 5}, {20, O::ShiftedRow, 5}});
        // Has to follow the call, since lowMember sets EveryVisitedRow. With a name at each
        // address from 0 to 20 the rows end up with the same text, and what changes is the order
        // of the field writes.
        m.rowMode = M::NamedRowsOnly;
        v.push_back(m);
    }

    return v;
}

} // namespace

// Gives callers a reference to one shared list that is const and lasts until the program ends. The
// pointers handed out by findSfrMember point into it and stay valid, because no entry is added or
// moved after the build.
const std::vector<SfrMember>& sfrMembers()
{
    // Built on the first call, so it doesn't depend on the order in which globals of different
    // source files are initialised. C++ runs this initialisation once even if several threads make
    // the first call together.
    static const std::vector<SfrMember> members = makeMembers();
    return members;
}

} // namespace emudesk
