// The members of the multi-chip sheet program `sheetdesk`, in the order the
// program creates their forms.
#include "sheets/family/members.h"

namespace sheets {

namespace sheetdesk1 {
namespace {

using namespace layout;

// Makes a box at fixed form coordinates with 0 in its option field, whereas the row boxes of the
// other `sheetdesk` sheets carry -1, -1 and their option number. For kj01 the tie between a box
// and its option is therefore made by the rules alone, through the box name.
CheckBoxDef box(const char* name, const char* caption, bool checked, int left, int top)
{
    return {QString::fromLatin1(name), QString::fromLatin1(caption), checked, left, top, 0};
}

// kj01, chip type 21: twenty options in two columns, 44 boxes.
Member kj01()
{
    // Fields not set below, such as handlers and boxStep, stay as Member constructs them.
    Member m;
    m.program = QStringLiteral("sheetdesk");
    m.code = QStringLiteral("kj01");
    m.formClass = QStringLiteral("Tpconfirmkj01");
    m.caption = QStringLiteral("pconfirmkj01");
    m.chipType = 21;
    m.table = QStringLiteral("confirmakj01.DB");
    m.fieldCount = 87;
    m.labels = {20, 8, 5};
    m.labelCopy = QStringLiteral("copyconfirmtotalkj01");
    m.chipNode = ChipNodePlace::walk();
    m.names = NameSource::FileLoad;
    m.checksum = ChecksumKind::ObjWords;
    m.checksumText = ChecksumText::NoLeadingZeros;

    // The tops follow the grid rows set further down: pb0box at 371 sits 8 below option row 1 at
    // 363, v40box at 176 sits 5 below row 14 at 171. Moving a row means moving its boxes too.
    // Captions need not match names (seg3128box shows "PA3"), and the rules go by name.
    m.boxes = {
        box("pb0box", "PB0", true, 288, 371),          box("seg8box", "SEG8", true, 120, 371),
        box("pb1box", "PB1", false, 288, 395),         box("seg9box", "SEG9", false, 120, 395),
        box("pb2box", "PB2", true, 288, 419),          box("seg10box", "SEG10", false, 120, 419),
        box("pb3box", "PB3", true, 288, 443),          box("seg11box", "SEG11", true, 120, 443),
        box("pc0box", "PC0", true, 288, 467),          box("seg12box", "SEG12", true, 120, 467),
        box("pc1box", "PC1", true, 288, 491),          box("seg13box", "SEG13", false, 120, 491),
        box("pc2box", "PC2", true, 288, 515),          box("seg14box", "SEG14", false, 120, 515),
        box("pc3box", "PC3", true, 288, 539),          box("seg15box", "SEG15", false, 120, 539),
        box("vrefbox", "Vref*2", true, 288, 563),      box("vddpumpbox", "1/2VDD", false, 120, 563),
        box("pdbox", "PD", false, 288, 587),           box("seg1916box", "SEG19 to SEG16", false, 120, 587),
        box("pebox", "PE", true, 288, 611),            box("seg2320box", "SEG23 to SEG20", true, 120, 611),
        box("pfbox", "PF1 to PF0", false, 288, 632),   box("seg2724box", "SEG25 to SEG24", true, 120, 635),
        box("pgbox", "LVD", false, 288, 656),          box("seg3128box", "PA3", true, 120, 659),
        box("v40box", "VA", false, 808, 176),          box("vddbox", "VDD", false, 672, 176),
        box("duty3box", "1/3 duty", false, 808, 200),  box("duty4box", "1/4 duty", true, 672, 200),
        box("ua100box", "100uA", false, 808, 224),     box("ua20box", "10uA", false, 672, 224),
        box("buzzer2kbox", "2khz", false, 672, 248),   box("buzzer4kbox", "4khz", false, 736, 248),
        box("buzzer6kbox", "6khz", false, 808, 248),   box("buzzerpfdbox", "PFD", true, 872, 248),
        box("rtcbox", "RTCO/RTCI", false, 808, 272),   box("pf3box", "PF3/PF2", false, 672, 272),
        box("crystalbox", "crystal", false, 816, 296), box("rcbox", "RC", false, 672, 296),
        box("allbox", "all", false, 672, 320),         box("twooffbox", "sip1", false, 736, 320),
        box("fouroffbox", "sip2", false, 816, 320),    box("sixoffbox", "sip3", true, 880, 320),
    };
    // Two-box options: the first box belongs to a marked first choice.
    const char* pairs[][3] = {
        {"1", "pb0box", "seg8box"},     {"2", "pb1box", "seg9box"},      {"3", "pb2box", "seg10box"},
        {"4", "pb3box", "seg11box"},    {"5", "pc0box", "seg12box"},     {"6", "pc1box", "seg13box"},
        {"7", "pc2box", "seg14box"},    {"8", "pc3box", "seg15box"},     {"9", "vrefbox", "vddpumpbox"},
        {"10", "pdbox", "seg1916box"},  {"11", "pebox", "seg2320box"},   {"12", "pfbox", "seg2724box"},
        {"13", "pgbox", "seg3128box"},  {"14", "v40box", "vddbox"},      {"15", "duty3box", "duty4box"},
        {"16", "ua100box", "ua20box"},  {"18", "rtcbox", "pf3box"},      {"19", "crystalbox", "rcbox"},
    };
    // The option number is held as text beside the names, so it is converted here. The 18 pairs
    // skip 17 and 20, which have four boxes each and get their own rules below.
    for (const auto& p : pairs)
        m.rules.append(BoxRule::pair(QString::fromLatin1(p[0]).toInt(), QString::fromLatin1(p[1]), QString::fromLatin1(p[2])));
    // The names stand in choice order, so reordering them would change which box a marked choice
    // checks.
    m.rules.append(BoxRule::firstMarked(17, {QStringLiteral("buzzer2kbox"), QStringLiteral("buzzer4kbox"),
                                                QStringLiteral("buzzer6kbox"), QStringLiteral("buzzerpfdbox")}));
    m.rules.append(BoxRule::firstMarked(20, {QStringLiteral("allbox"), QStringLiteral("twooffbox"),
                                                QStringLiteral("fouroffbox"), QStringLiteral("sixoffbox")}));

    // The form: 984 x 737, option rows 1 to 13 in the left column, 14 to 20
    // in the right one above the check list; CHECK6 to CHECK8 have no row.
    SheetLayout& l = m.layout;
    l.size = QSize(984, 737);
    l.blockImage = QRect(88, 24, 145, 105);
    // This assigns the whole list, so it has to come before the appends.
    l.grids = commonRows({});
    // Row 1 stays outside the loop because its grid name has no number. Its top, 363, is one
    // 24-pixel step above row 2.
    l.grids.append(optionRow(QStringLiteral("optiongrid"), 1, 8, 363, 465, 110));
    // Row 13 lands at 387 + 24 * 11 = 651.
    for (int n = 2; n <= 13; ++n)
        l.grids.append(optionRow(QStringLiteral("option%1grid").arg(n), n, 8, 387 + 24 * (n - 2), 465, 110));
    // Tops run from 171 for row 14 to 267 for row 18.
    for (int n = 14; n <= 18; ++n)
        l.grids.append(optionRow(QStringLiteral("option%1grid").arg(n), n, 472, 171 + 24 * (n - 14), 473, 194));
    // Rows 19 and 20 keep the 24-pixel step (291, 315) but their names end in "id", so the loop's
    // name pattern can't make them.
    l.grids.append(optionRow(QStringLiteral("option19id"), 19, 472, 291, 473, 194));
    l.grids.append(optionRow(QStringLiteral("option20id"), 20, 472, 315, 473, 194));
    l.grids.append(grid(QStringLiteral("checklistgrid"), {QStringLiteral("CHECKLIST")}, 472, 339, 473, 25, GridDef::Heading));
    // The rows run from 363 to 459, which puts the signature heading one step on, at 483.
    for (int n = 1; n <= 5; ++n)
        l.grids.append(checkRow(QStringLiteral("check%1grid").arg(n), n, 472, 363 + 24 * (n - 1), 473, 73));
    // The two column widths add up to the grid's 473 and line up with the edits below.
    l.grids.append(grid(QStringLiteral("customersiggrid"), {QStringLiteral("CUSTOMERSIGID"), QStringLiteral("KORVANSIGID")},
        472, 483, 473, 25, GridDef::Heading, {}, {241, 232}));
    // Neighbours share a one-pixel border: the first edit ends at 472 + 241 = 713 and the second
    // starts at 712.
    l.memos = {
        {QStringLiteral("customersigedit"), QStringLiteral("CUSTOMERSIG"), QRect(472, 507, 241, 169)},
        {QStringLiteral("korvansigedit"), QStringLiteral("KORVANSIG"), QRect(712, 507, 233, 169)},
    };
    // 676 equals the bottom of the signature edits, 507 + 169, so a change to their height affects
    // this value too.
    l.texts = commonTexts(676, 848);
    return m;
}

} // namespace
} // namespace sheetdesk1

QList<Member> sheetdeskMembers()
{
    using namespace sheetdesk1;
    // The order of the three parts is the order of the forms: kj01 comes first, then kz01, the
    // head of the second list.
    return QList<Member>{kj01()} + sheetdeskOwnLayoutMembers() + sheetdeskPlacedMembers();
}

} // namespace sheets
