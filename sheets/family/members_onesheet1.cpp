// Members of the first group of single-chip sheet programs: kf04 and kf02.
#include "sheets/family/members.h"

namespace sheets {

namespace onesheet1 {
namespace {

using namespace layout;

// Left and top are form coordinates, not offsets within an option row. kf04's first box at 120,
// 365 lies in the row whose top is 357, so moving a row means changing the numbers of its boxes by
// hand.
CheckBoxDef box(const char* name, const char* caption, bool checked, int left, int top)
{
    return placedBox(name, caption, checked, left, top);
}

// kf04: 21 options, 56 boxes at the places of the form; 89-field table.
Member kf04()
{
    // Options 1 to 21 run through three lists kept by hand: the boxes, the rules and the grid
    // rows. They are tied together by box name and option number alone, so an option that is added
    // or renumbered has to change in all three.
    Member m = singleSheetMember(QStringLiteral("kf04"), QStringLiteral("confirm kf04"), QStringLiteral("confirmkf04.DB"),
        89, {21, 8, 5});
    m.names = NameSource::FileLoad;

    // The tops follow the rows of the layout below: the row of option 2 starts at 381 and its
    // boxes at 389. Option 21 needs three lines for its seven boxes, at 338, 362 and 386.
    m.boxes = {
        box("vbvrefbox", "Vref", true, 120, 365),
        box("vbvddbox", "VDD/2", true, 288, 365),
        box("highexternalbox", "R external adjustable", false, 120, 389),
        box("highinternalbox", "RC built-in,input port enable", false, 288, 389),
        box("highcrystalbox", "crystal/resonator", false, 120, 413),
        box("highrcbox", "RC", true, 288, 413),
        box("lowexternalbox", "R external adjustable", true, 120, 437),
        box("lowinternalbox", "RC built-in,input port enable", true, 288, 437),
        box("lowcrystalbox", "crystal/resonator", true, 120, 461),
        box("lowrcbox", "RC", true, 288, 461),
        box("rfone00box", "PA,PE3 select", false, 120, 485),
        box("rfone10box", "RF1,PE3 select", true, 240, 485),
        box("rfone11box", "RF1 select", true, 368, 485),
        box("rftwo0box", "PB0-PB3 select", false, 120, 509),
        box("rftwo1box", "RF2 select", true, 288, 509),
        box("fpdb0box", "disable at PC port", false, 120, 533),
        box("fpdb1box", "enable at PC port", true, 288, 533),
        box("pf0nobox", "no pull-up", false, 120, 557),
        box("pf0withbox", "with pull-up", true, 288, 557),
        box("pf1nobox", "no pull-up", false, 120, 581),
        box("pf1withbox", "with pull-up", false, 288, 581),
        box("pf2nobox", "no pull-up", true, 120, 605),
        box("pf2withbox", "with pull-up", true, 288, 605),
        box("pf3nobox", "no pull-up", true, 120, 629),
        box("pf3withbox", "with pull-up", false, 288, 626),
        box("pg0nobox", "no pull-up", true, 120, 653),
        box("pg0withbox", "with pull-up", false, 288, 650),
        box("pg1nobox", "no pull-up", false, 584, 170),
        box("pg1withbox", "with pull-up", false, 768, 170),
        box("pg2nobox", "no pull-up", true, 584, 194),
        box("pg2withbox", "with pull-up", false, 768, 194),
        box("lvrc00box", "2.2/3VDD", false, 584, 218),
        box("lvrc01box", "2.4/3VDD", false, 672, 218),
        box("lvrc10box", "3/5VDD", false, 760, 218),
        box("lvrc11box", "2/3VDD", false, 848, 218),
        box("lcd00box", "R 5u C  1k", false, 584, 242),
        box("lcd01box", "R 10u C 2k", false, 672, 242),
        box("lcd10box", "R 30u C 4k", false, 760, 242),
        box("lcd11box", "R 100u C 8k", true, 848, 242),
        box("lcdrbox", "R type,PG2,PF0-3 enable", false, 584, 266),
        box("lcdcbox", "C type", false, 760, 266),
        box("lcd3box", "1/3 bias,V1 V2 PF3 enable", false, 584, 290),
        box("lcd4box", "1/4 bias V1-V3 enable", false, 760, 290),
        box("lcd3combox", "3 com", false, 584, 314),
        box("lcd4combox", "4com", false, 640, 314),
        box("lcd5combox", "5com", false, 696, 314),
        box("lcd6combox", "6com ", true, 752, 314),
        box("lcd7combox", "7com", false, 808, 314),
        box("lcd8combox", "8com ", true, 864, 314),
        box("seg000box", "PC2-PC3,PD0-PD3", false, 584, 338),
        box("seg001box", "PC2-PC3,PD0-PD2,SEG5", false, 744, 338),
        box("seg010box", "PC2-PC3,PD0-PD1,SEG4-SEG5", false, 504, 362),
        box("seg011box", "PC2-PC3,PD0,SEG3-SEG5", false, 744, 362),
        box("seg100box", "PC2-PC3,SEG2-SEG5", false, 504, 386),
        box("seg101box", "PC2,SEG1-SEG5", false, 680, 386),
        box("seg110box", "SEG0-SEG5", false, 824, 386),
    };
    // A rule refers to its boxes by name, so a misspelled name still compiles. In pairRule the
    // first name is the box for a marked first choice, and that can be the right-hand one: for
    // option 1 it is vbvddbox at 288, not vbvrefbox at 120. In the longer lists the order of the
    // names is the order of the choices, so sorting them would change which box a mark checks.
    m.rules = {
        pairRule(1, "vbvddbox", "vbvrefbox"),
        pairRule(2, "highinternalbox", "highexternalbox"),
        pairRule(3, "highrcbox", "highcrystalbox"),
        pairRule(4, "lowinternalbox", "lowexternalbox"),
        pairRule(5, "lowrcbox", "lowcrystalbox"),
        BoxRule::firstMarked(6, names({"rfone00box", "rfone10box", "rfone11box"})),
        pairRule(7, "rftwo1box", "rftwo0box"),
        pairRule(8, "fpdb1box", "fpdb0box"),
        pairRule(9, "pf0withbox", "pf0nobox"),
        pairRule(10, "pf1withbox", "pf1nobox"),
        pairRule(11, "pf2withbox", "pf2nobox"),
        pairRule(12, "pf3withbox", "pf3nobox"),
        pairRule(13, "pg0withbox", "pg0nobox"),
        pairRule(14, "pg1withbox", "pg1nobox"),
        pairRule(15, "pg2withbox", "pg2nobox"),
        BoxRule::firstMarked(16, names({"lvrc00box", "lvrc01box", "lvrc10box", "lvrc11box"})),
        BoxRule::firstMarked(17, names({"lcd00box", "lcd01box", "lcd10box", "lcd11box"})),
        pairRule(18, "lcdcbox", "lcdrbox"),
        pairRule(19, "lcd4box", "lcd3box"),
        BoxRule::firstMarkedWalk(20,
            names({"lcd3combox", "lcd4combox", "lcd5combox", "lcd6combox", "lcd7combox", "lcd8combox"})),
        BoxRule::firstMarkedWalk(21,
            names({"seg000box", "seg001box", "seg010box", "seg011box", "seg100box", "seg101box", "seg110box"})),
    };

    // The form: 1005 x 737; options 1 to 13 in the left column from 357,
    // 14 to 21 in the right one from 165 (21 shows its label only, tall
    // enough for the three lines of segment boxes), then the check list.
    SheetLayout& l = m.layout;
    // The reference writes straight into m.layout, so the layout leaves with m and needs no copy
    // back.
    l.size = QSize(1005, 737);
    l.blockImage = QRect(88, 24, 145, 105);
    CommonRows rows;
    // The two tops have to be set before commonRows reads them; the other fields of rows keep
    // their defaults.
    rows.confirmTop = 141;
    rows.firstRowTop = 165;
    // This assignment replaces the whole list, so it has to come before the rows appended below.
    l.grids = commonRows(rows);
    l.grids.append(optionRow(QStringLiteral("optiongrid"), 1, 8, 357, 465, 110));
    // The step is 24: option 2 lands at 381 and option 13 at 381 + 24 * 11 = 645.
    for (int n = 2; n <= 13; ++n)
        l.grids.append(optionRow(QStringLiteral("option%1grid").arg(n), n, 8, 381 + 24 * (n - 2), 465, 110));
    for (int n = 14; n <= 17; ++n)
        l.grids.append(optionRow(QStringLiteral("option%1grid").arg(n), n, 472, 165 + 24 * (n - 14), 473, 110));
    // The step of 24 from option 14 would give 261 here, but this row stands at 258; options 19
    // and 20 are back on the step at 285 and 309. The grid names change as well, to option19id and
    // option20id, so these rows cannot simply join the loop above.
    l.grids.append(optionRow(QStringLiteral("option18grid"), 18, 472, 258, 473, 110));
    l.grids.append(optionRow(QStringLiteral("option19id"), 19, 472, 285, 473, 110));
    l.grids.append(optionRow(QStringLiteral("option20id"), 20, 472, 309, 473, 110));
    // A height of 70 takes the row from 333 to 403, past the last line of boxes at 386, and the
    // check column can start at 405.
    l.grids.append(grid(QStringLiteral("DBGrid2"), {QStringLiteral("OPTION21ID")}, 472, 333, 473, 70, GridDef::PlainTop));
    addCheckColumn(l, 405, 5, 6, 676);
    l.texts = commonTexts(676, 848);
    return m;
}

// kf02: 17 options, 38 boxes on their option rows; 81-field table; the code
// file named by "confirmletterbody".
Member kf02()
{
    // The table name has an extra letter, confirmakf02.DB, so it cannot be built from the code
    // kf02.
    Member m = singleSheetMember(QStringLiteral("kf02"), QStringLiteral("confirm kf02"), QStringLiteral("confirmakf02.DB"),
        81, {17, 8, 5});
    m.names = NameSource::ConfirmLetterBody;
    m.maskFileKey = QStringLiteral("confirmletteroption");

    // rowBox takes the option number in place of coordinates, so a wrong number puts a box on
    // another option's row. Options 14 and 15 have four boxes, the others two.
    m.boxes = {
        rowBox("rc32kbox", "RC", true, 1),                    rowBox("rtcbox", "RTC", false, 1),
        rowBox("rt1box", "RT1", false, 2),                    rowBox("pb0box", "PB0", true, 2),
        rowBox("seg12box", "SEG12", true, 3),                 rowBox("pb1box", "PB1", false, 3),
        rowBox("seg13box", "SEG13", false, 4),                rowBox("pb2box", "PB2", true, 4),
        rowBox("seg14box", "SEG14", false, 5),                rowBox("pb3box", "PB3", true, 5),
        rowBox("seg24box", "SEG24", false, 6),                rowBox("pc0box", "PC0", true, 6),
        rowBox("seg25box", "SEG25", false, 7),                rowBox("pc1box", "PC1", true, 7),
        rowBox("seg26box", "SEG26", false, 8),                rowBox("pc2box", "PC2", true, 8),
        rowBox("seg27box", "SEG27", false, 9),                rowBox("pc3box", "PC3", true, 9),
        rowBox("seg11seg10box", "SEG11  SEG10", false, 10),   rowBox("el2el1box", "EL2  EL1", true, 10),
        rowBox("common3box", "3 common", false, 11),          rowBox("common4box", "4 common", true, 11),
        rowBox("seg31seg30seg29box", "SEG31 SEG30 SEG29", false, 12),
        rowBox("rt2rr2cx2box", "RT2 RR2 CX2", true, 12),
        rowBox("ctypebox", "C type", false, 13),              rowBox("rtypebox", "R type", true, 13),
        rowBox("rc32koscbox", "32khz", true, 14),             rowBox("rc64kbox", "64khz", true, 14),
        rowBox("rc128kbox", "rc128khz", false, 14),           rowBox("rc256kbox", "rc256khz", false, 14),
        rowBox("nobuzzerbox", "no buzzer", true, 15),         rowBox("buzzer2kbox", "2khz", false, 15),
        rowBox("buzzer4kbox", "4khz", false, 15),             rowBox("buzzer5point3kbox", "5.3khz", false, 15),
        rowBox("builtinrcbox", "built-in", true, 16),         rowBox("externalrcbox", "external", true, 16),
        rowBox("rcselectbox", "RCOSC", true, 17),             rowBox("crystalselectbox", "crystal/resonator", true, 17),
    };
    // In the pairs here the box for the first choice is the one listed first in m.boxes, while
    // kf04 lists it second. Do not carry the argument order over from one sheet to the other.
    m.rules = {
        pairRule(1, "rc32kbox", "rtcbox"),
        pairRule(2, "rt1box", "pb0box"),
        pairRule(3, "seg12box", "pb1box"),
        pairRule(4, "seg13box", "pb2box"),
        pairRule(5, "seg14box", "pb3box"),
        pairRule(6, "seg24box", "pc0box"),
        pairRule(7, "seg25box", "pc1box"),
        pairRule(8, "seg26box", "pc2box"),
        pairRule(9, "seg27box", "pc3box"),
        pairRule(10, "seg11seg10box", "el2el1box"),
        pairRule(11, "common3box", "common4box"),
        pairRule(12, "seg31seg30seg29box", "rt2rr2cx2box"),
        pairRule(13, "ctypebox", "rtypebox"),
        BoxRule::firstMarked(14, names({"rc32koscbox", "rc64kbox", "rc128kbox", "rc256kbox"})),
        BoxRule::firstMarked(15, names({"nobuzzerbox", "buzzer2kbox", "buzzer4kbox", "buzzer5point3kbox"})),
        pairRule(16, "builtinrcbox", "externalrcbox"),
        pairRule(17, "rcselectbox", "crystalselectbox"),
    };

    // The form: 984 x 737; options 1 to 13 in the left column, 14 to 17 at
    // the top of the right one, then the check list with six rows (the
    // sixth value may be typed into) and the signatures.
    SheetLayout& l = m.layout;
    l.size = QSize(984, 737);
    l.blockImage = QRect(88, 24, 145, 105);
    // The empty braces keep the default places of the common rows, where kf04 sets two tops of its
    // own. Like there, the assignment has to precede the appends.
    l.grids = commonRows({});
    l.grids.append(optionRow(QStringLiteral("optiongrid"), 1, 8, 363, 465, 150));
    // Option 2 lands at 387 and option 13 at 363 + 24 * 12 = 651. The label cell is 150 wide in
    // this column and 110 in the right one.
    for (int n = 2; n <= 13; ++n)
        l.grids.append(optionRow(QStringLiteral("option%1grid").arg(n), n, 8, 363 + 24 * (n - 1), 465, 150));
    for (int n = 14; n <= 17; ++n)
        l.grids.append(optionRow(QStringLiteral("option%1grid").arg(n), n, 472, 171 + 24 * (n - 14), 473, 110));
    // 267 is one step of 24 below option 17, which the loop above puts at 171 + 24 * 3 = 243.
    addCheckColumn(l, 267, 6, 6, 676);
    l.texts = commonTexts(676, 848);
    return m;
}

} // namespace
} // namespace onesheet1

QList<Member> onesheetFirstGroupMembers()
{
    using namespace onesheet1;
    // Both members are built anew on each call and returned by value. The using directive reaches
    // them through the unnamed namespace that keeps them local to this file.
    return {kf04(), kf02()};
}

} // namespace sheets
