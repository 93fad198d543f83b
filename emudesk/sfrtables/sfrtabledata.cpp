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
    M m;
    m.name = name;
    m.chipTypes = std::move(types);
    m.firstRow = 0;
    m.firstAddress = 0;
    m.readOffset = 10;
    m.rowMode = M::EveryVisitedRow;
    m.nextGuard = 255;
    m.lastAddress = lastAddress;
    m.names = {{0, std::move(names)}};
    m.overrides = std::move(overrides);
    return m;
}

// Members below the head rows: row 8 on, address 8 on, READ index = address.
M headMember(const char* name, std::vector<int> types, M::RowMode mode, int nextGuard, int lastAddress,
    std::vector<SfrNameBlock> names, std::vector<SfrJump> jumps = {}, std::vector<SfrOverride> overrides = {})
{
    M m;
    m.name = name;
    m.chipTypes = std::move(types);
    m.firstRow = 8;
    m.firstAddress = 8;
    m.readOffset = 0;
    m.rowMode = mode;
    m.nextGuard = nextGuard;
    m.lastAddress = lastAddress;
    m.names = std::move(names);
    m.jumps = std::move(jumps);
    m.overrides = std::move(overrides);
    return m;
}

std::vector<SfrMember> makeMembers()
{
    std::vector<SfrMember> v;

    // --- members from row 0, READ at address + 10 -------------------------
    v.push_back(lowMember("sfrtablechip14", {14}, 14,
        {"PS", "TBF", "TMRC", "TMRA", "TMRB", "INTC", "INTF", "KS", "LCDCN", "PAC", "PA", "PBC", "PB", "PC", "PD"}));
    v.push_back(lowMember("sfrtablechip1", {1}, 5, {"PS", "WDT", "IRC", "FCR", "PA", "PB"},
        {{0, O::Literal, 0}, {1, O::Literal, 0}}));
    v.push_back(lowMember("sfrtablechips2and11and12", {2, 11, 12}, 8,
        {"PS", "WDT", "IRC", "FCR", "PA", "PB", "INTF", "TMRH", "TMRL"},
        {{0, O::Literal, 0}, {1, O::Literal, 0}, {6, O::Literal, 0}, {7, O::Literal, 0}, {8, O::Literal, 0}}));
    v.push_back(lowMember("sfrtablechips19and31and32and55", {19, 31, 32, 55}, 8,
        {"PS", "WDT", "IRC", "FCR", "PA", "PB", "INTF", "TMRH", "TMRL"},
        {{0, O::OtherEntry, 16}, {1, O::Literal, 0}, {6, O::OtherEntry, 16}, {7, O::OtherEntry, 16},
            {8, O::OtherEntry, 16}}));
    v.push_back(lowMember("sfrtablechip23", {23}, 11,
        {"PS", "WDT", "IRC", "FCR", "PA", "PB", "INTF", "TMRH", "TMRL", "PC", "PCC", "DACD"},
        {{1, O::Literal, 0}}));
    v.push_back(lowMember("sfrtablechip24", {24}, 11,
        {"PS", "WDT", "IRC", "FCR", "PA", "PB", "INTF", "TMRH", "TMRL", "PC[5:0]", "PCC[5:0]", "DACD"},
        {{1, O::Literal, 0}}));
    // NMIF, visited as address 13, shows the register 18 further on (31).
    v.push_back(lowMember("sfrtablechip5", {5}, 13,
        {"SCR", "WDT", "TBF", "TMRA", "TMRAC", "TMRB", "TMRBC", "INTC", "INTF", "PAC", "PA", "PBC", "PB", "NMIF"},
        {{13, O::ShiftedRow, 18}}));

    // --- chip type 67: four banks from row 0, READ at the address ----------
    {
        M m;
        m.name = "sfrtablechip67";
        m.chipTypes = {67};
        m.firstRow = 0;
        m.firstAddress = 1;
        m.readOffset = 0;
        m.rowMode = M::EveryVisitedRow;
        m.jumps = {{7, 10}, {13, 14}, {17, 129}, {135, 138}, {141, 142}, {143, 149}, {151, 257}, {261, 262},
            {263, 266}, {272, 385}, {389, 390}, {391, 394}};
        m.nextGuard = 1024;
        m.lastAddress = 396;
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
        m.withheldFrom = 32;
        m.withheldTo = 287;
        v.push_back(m);
    }
    v.push_back(headMember("sfrtablechip6", {6, 27}, M::NamedRowsOnly, 255, 31,
        {{8, {"PS", "INTF", "INTC", "PAC", "PA", "PBC", "PB", "PCC", "PC", "PDC", "PD", "PEC", "PE", "TBC", "TMAL",
                 "TMAH", "TMAC", "TMBL", "TMBH", "TMBC", "PWM", "VCP", "PDSEL", "MFC"}}}));
    v.push_back(headMember("sfrtablechip8", {8}, M::NamedRowsOnly, 255, 26,
        {{8, {"PS", "INTF", "INTC", "PA", "PAC", "PB", "RFC", "CT0", "CT1", "CT2", "TMR1", "TMR2", "TMR3", "CTL1",
                 "CTL2", "PC", "PCC", "PD/PDC", "CTL3"}}}));
    v.push_back(headMember("sfrtablechips58and69", {58, 69}, M::NamedRowsOnly, 255, 28,
        {{8, {"PS", "INTF", "INTC", "PA", "PAC", "PB", "PBC", "RFC", "CT0", "CT1", "CT2", "CT3", "TMR0", "TMR1",
                 "TMR2", "TMR3", "CTL1", "CTL2", "CTL3", "ELS", "RFC1"}}}));
    v.push_back(headMember("sfrtablechip13", {13}, M::NamedRowsOnly, 255, 20,
        {{8, {"PS", "INTF", "INTC", "PAC", "PA", "PBC", "PB", "PCC", "TMRC", "TMRL", "TMRH", "LCDCN", "SCNOP"}}}, {},
        {{8, O::Literal, 0}, {10, O::Literal, 0}}));
    v.push_back(headMember("sfrtablechip10", {10}, M::NamedRowsOnly, 255, 23,
        {{8, {"PS", "INTF", "INTC", "PAC", "PA", "PB", "KMSO", "KMSIL", "KMSIH", "TMRC", "TMRL", "TMRH", "LCDCN",
                 "KOPT", "ROMBK", "RAMBK"}}},
        {}, {{14, O::Literal, 0}}));
    {
        // AD0_H .. AD3_L show the data-memory bytes of the same addresses.
        std::vector<SfrOverride> fromMemory;
        for (int a = 88; a <= 95; ++a)
            fromMemory.push_back({a, O::DataMemory, a});
        v.push_back(headMember("sfrtablechip66", {66, 78}, M::EveryVisitedRow, 511, 104,
            {{8, {"PS", "INTC1", "INTF1", "CTLA", "TBC/BZC", "PAC"}},
                {15, {"PA", "PB", "PC", "WK_FG", "TCPBC", "TCPBDLL", "TCPBDLH", "TCPBDHL", "TCPBDHH", "INTC2", "INTF2",
                         "ADC_CTL1", "TCPCC", "TCPCDL", "TCPCDH", "PBC", "PCC"}},
                {88, {"AD0_H", "AD0_L", "AD1_H", "AD1_L", "AD2_H", "AD2_L", "AD3_H", "AD3_L", "ADC_D", "ADC_PA",
                         "AD_WKEN", "ADC_CTL2", "PB_PH", "PC_PH", "PT_WKEN", "MOD_RC16KL", "MOD_RC16KH"}}},
            {{14, 15}, {32, 88}}, fromMemory));
    }
    v.push_back(headMember("sfrtablechip15", {15}, M::EveryVisitedRow, 511, 298,
        {{8, {"PS", "INTF", "INTC", "PA0/CTL", "PAC", "PA", "PBC", "PB", "PCC", "PC", "PDC", "PD", "PEC", "PE",
                 "TBC/BZC", "TMR1L", "TMR1H", "TMR1C", "PWM1DL", "PWM1DH", "ADL", "ADH", "ADCTL0", "ADCTL1"}},
            {288, {"PWMC", "AD-SEL0", "AD-SEL1", "PFC", "PF", "PWM2DL", "PWM2DH", "TMR2L", "TMR2H", "TMR2C", "PWMCK"}}},
        {{32, 288}}));

    return v;
}

} // namespace

const std::vector<SfrMember>& sfrMembers()
{
    static const std::vector<SfrMember> members = makeMembers();
    return members;
}

} // namespace emudesk
