// Members of the multi-chip sheet program `sheetdesk` whose forms come with
// their places: ki03b, ki04, kq01, kw01, kx03, kf01, km02, ka05 and kx01.
#include "sheets/family/members.h"
#include "sheets/family/sheetdesklayout.h"

namespace sheets {

namespace sheetdesk3 {
namespace {

using namespace desklayout;
using layout::names;
using layout::pairRule;

// Turns the literals below into QString. fromLatin1 maps one byte to one character, so a caption
// written in UTF-8 with accents would come out garbled.
QString s(const char* text)
{
    return QString::fromLatin1(text);
}

// Fills in what the nine sheets have in common and derives the form class, table and label copy
// names from the code: kq01 gives Tpconfirmkq01, confirmakq01.DB and copyconfirmtotalkq01. Boxes,
// rules and layout stay at their defaults, so a caller has to add them before it returns the
// member.
Member deskMember(const char* code, const char* caption, int chipType, int fields, const LabelCounts& labels,
    ChipNodePlace place, ChecksumKind kind)
{
    Member m;
    m.program = QStringLiteral("sheetdesk");
    m.code = s(code);
    m.formClass = QStringLiteral("Tpconfirm") + m.code;
    m.caption = s(caption);
    m.chipType = chipType;
    m.table = QStringLiteral("confirma") + m.code + QStringLiteral(".DB");
    m.fieldCount = fields;
    m.labels = labels;
    // Holds unless the caller replaces it: ki03b sets another name after this call.
    m.labelCopy = QStringLiteral("copyconfirmtotal") + m.code;
    m.chipNode = place;
    m.names = NameSource::FileLoad;
    m.checksum = kind;
    m.checksumText = ChecksumText::NoLeadingZeros;
    return m;
}

// The sheets with 25-high rows at a 24-pixel pitch: the file rows from
// `top` (TITLE) in the left column at Left 8, CONFIRM 24 above.
QList<GridDef> narrowFileRows(int confirmTop, int titleTop, int codeFileHeight = 25)
{
    // The left edge, pitch and row height are not set here and come from the defaults of FileRows,
    // so a change to those moves ki04, kx03, kf01 and km02 together.
    FileRows at;
    at.confirmTop = confirmTop;
    // Eight rows start here, one every 24 pixels, so the first option row of a caller belongs at
    // titleTop + 192: 184 gives 376 for ki04 and kx03, 171 gives 363 for kf01, and 160 gives 352
    // for km02.
    at.firstTop = titleTop;
    // Only the CODEFILE row takes this height. The rows after it keep their pitch, so the 30 of
    // kf01 and km02 reaches 6 pixels into the CHECKSUM row.
    at.codeFileHeight = codeFileHeight;
    return fileRows(at);
}

// The sheets with 33-high rows at a 32-pixel pitch from Left 40: CONFIRM at
// 40/128, TITLE at 160.
QList<GridDef> wideFileRows(int confirmLeft = 40)
{
    FileRows at;
    // Moves only the CONFIRM row: kq01 passes 38 while its other file rows stay at 40.
    at.confirmLeft = confirmLeft;
    at.confirmTop = 128;
    at.left = 40;
    // The eight rows take 8 * 32 pixels, so the options of kq01, kw01, ka05 and kx01 start at 160
    // + 256 = 416.
    at.firstTop = 160;
    at.pitch = 32;
    // One more than the pitch, so neighbouring rows overlap by a pixel and leave no gap.
    at.height = 33;
    // Has to be set along with the height, because fileRows takes the height of the CODEFILE row
    // from this field alone.
    at.codeFileHeight = 33;
    return fileRows(at);
}

// ki03b, chip type 12: the ki03 oscillator rule at group 0, chip 3, the
// boxes set before the keys; ki03's label copy.
Member ki03b()
{
    Member m = deskMember("ki03b", "confirm ki03b", 12, 63, {2, 8, 5}, ChipNodePlace::at(0, 3), ChecksumKind::HexBytes);
    m.labelCopy = QStringLiteral("copyconfirmtotalks02");
    m.boxStep = BoxStep::BeforeKeys;
    // The boxes lie in the value column of their option row: the row starts at 8 and its label
    // takes 190, so values start at 198 and the boxes at 208. The tops are 8 below those of the
    // rows, 424 for option 1 and 456 for option 2.
    m.boxes = {
        placed("a455kbox", "455KHz", false, 208, 432),
        placed("a364mbox", "3.64MHz", false, 312, 432),
        placed("rcbox", "RC", false, 208, 464),
        placed("resonatorbox", "RESONATOR", false, 312, 464),
    };
    // One rule on option 1 covers the boxes of both rows: each branch names a frequency box
    // together with an oscillator box, and option 2 has a grid but no rule of its own. The rule
    // refers to boxes by name, so renaming a box means changing it here too.
    m.rules = {BoxRule::branchRule(1, {{1, names({"a455kbox", "resonatorbox"})}, {2, names({"a364mbox", "resonatorbox"})}},
        names({"rcbox", "a455kbox"}))};

    SheetLayout& l = m.layout;
    l.size = QSize(965, 714);
    l.blockImage = QRect(88, 24, 145, 105);
    // Neither helper above fits: the rows have the wide pitch but keep the default left edge and
    // start at 168, which puts option 1 at 168 + 256 = 424.
    FileRows at;
    at.confirmTop = 136;
    at.firstTop = 168;
    at.pitch = 32;
    at.height = 33;
    at.codeFileHeight = 33;
    l.grids = fileRows(at);
    l.grids.append(optionGrid(s("optiongrid"), 1, 8, 424, 465, 33, 190));
    l.grids.append(optionGrid(s("option2grid"), 2, 8, 456, 465, 33, 190));
    l.grids.append(layout::grid(s("checklistgrid"), {s("CHECKLIST")}, 472, 168, 473, 33, GridDef::Heading));
    // The empty list leaves CHECK1 to CHECK5 without an editable column. The rows run from 200 to
    // 328, and CHECK6 follows at 360.
    for (int n = 1; n <= 5; ++n)
        l.grids.append(checkGrid(QStringLiteral("check%1grid").arg(n), n, 472, 200 + 32 * (n - 1), {}, 473, 33));
    l.grids.append(checkGrid(s("check6grid"), 6, 472, 360, {s("CHECK6")}, 473, 33));
    l.grids.append(checkGrid(s("check7grid"), 7, 472, 392, {s("CHECK7")}, 473, 33));
    // CHECK8ID is in the editable list as well, so both the label and the value of this row can be
    // changed; in CHECK6 and CHECK7 it is the value alone.
    l.grids.append(checkGrid(s("check8grid"), 8, 472, 424, {s("CHECK8ID"), s("CHECK8")}, 473, 33));
    l.grids.append(checkGrid(s("check9grid"), 9, 472, 456, {}, 473, 33));
    // One heading grid spans both columns: 8 + 937 = 945 is also the right edge of the check grids
    // (472 + 473). The split at 465 puts the second heading at 473, over the right signature box
    // that starts at 472.
    l.grids.append(signatureHeadings(8, 488, 937, 33, 465));
    l.memos = signatureEdits(QRect(8, 520, 465, 113), QRect(472, 520, 473, 113));
    // The footer (the form version and the date) once, as on every sheet:
    // at the places of the form's second copies, below the signature boxes
    // (the first copies lie under them).
    l.texts = texts(QPoint(200, 40), QPoint(256, 88), QRect(8, 632, 121, 25), QRect(848, 632, 97, 33));
    return m;
}

// ki04, chip type 19: the oscillator rows of option 1 and the NMOS or CMOS
// setting of PB1 to PB7; the chip node walked.
Member ki04()
{
    Member m = deskMember("ki04", "confirm ki04", 19, 79, {9, 8, 5}, ChipNodePlace::walk(), ChecksumKind::HexBytes);
    m.boxes = {
        placed("a455kbox", "455KHz", false, 208, 384),
        placed("a364mbox", "3.64MHz", true, 344, 384),
    };
    // PB1 to PB7 are options 2 to 8, hence n + 1 in the rule. PB1 to PB6 start as NMOS and PB7
    // starts as CMOS.
    for (int n = 1; n <= 7; ++n) {
        // The boxes follow the 24-pixel pitch up to PB6 at 403 + 24 * 5 = 523; PB7 would fall on
        // 547 but stands at 551.
        const int top = n == 7 ? 551 : 403 + 24 * (n - 1);
        const QString nmos = QStringLiteral("pb%1nmosbox").arg(n), cmos = QStringLiteral("pb%1cmosbox").arg(n);
        // Built field by field because placed takes C strings and these names are computed.
        m.boxes.append({nmos, QStringLiteral("PB%1 NMOS").arg(n), n != 7, 208, top, 0});
        m.boxes.append({cmos, n == 7 ? s("PB7 C MOS") : QStringLiteral("PB%1 CMOS").arg(n), n == 7, 344, top, 0});
        // The CMOS box is named first in the rule although the NMOS box comes first in m.boxes;
        // the order of the arguments counts here, not that of the list.
        m.rules.append(BoxRule::pair(n + 1, cmos, nmos));
    }
    // These two lie in the row of option 9, which starts at 568, yet option 9 gets no rule: the
    // rule of option 1 below names them.
    m.boxes.append(placed("rcbox", "RC", false, 208, 576));
    m.boxes.append(placed("resonatorbox", "RESONATOR", true, 344, 576));
    // Prepended because the loop has already added the rules of options 2 to 8; this keeps the
    // list in option order.
    m.rules.prepend(BoxRule::branchRule(1,
        {{1, names({"a455kbox", "resonatorbox"})}, {2, names({"a364mbox", "resonatorbox"})}}, names({"a455kbox", "rcbox"})));

    SheetLayout& l = m.layout;
    l.size = QSize(986, 711);
    l.blockImage = QRect(88, 24, 145, 105);
    l.grids = narrowFileRows(160, 184);
    l.grids.append(optionGrid(s("optiongrid"), 1, 8, 376, 465, 25, 190));
    // The grid of option 1 has no number in its name, so the loop starts at 2. Option 9 lands at
    // 400 + 24 * 7 = 568.
    for (int n = 2; n <= 9; ++n)
        l.grids.append(optionGrid(QStringLiteral("option%1grid").arg(n), n, 8, 400 + 24 * (n - 2), 465, 25, 190));
    l.grids.append(layout::grid(s("checklistgrid"), {s("CHECKLIST")}, 472, 184, 473, 25, GridDef::Heading));
    for (int n = 1; n <= 5; ++n)
        l.grids.append(checkGrid(QStringLiteral("check%1grid").arg(n), n, 472, 208 + 24 * (n - 1)));
    l.grids.append(checkGrid(s("check6grid"), 6, 472, 328, {s("CHECK6")}));
    l.grids.append(checkGrid(s("check7grid"), 7, 472, 352, {s("CHECK7")}));
    l.grids.append(checkGrid(s("check8grid"), 8, 472, 376, {s("CHECK8ID"), s("CHECK8")}));
    l.grids.append(checkGrid(s("check9grid"), 9, 472, 400));
    l.grids.append(signatureHeadings(472, 424, 473, 25, 241));
    // 448 + 145 = 593 is also the bottom of the option 9 row (568 + 25), so both columns end
    // level.
    l.memos = signatureEdits(QRect(472, 448, 241, 145), QRect(712, 448, 233, 145));
    l.texts = texts(QPoint(200, 40), QPoint(256, 88), QRect(8, 592, 121, 25), QRect(848, 592, 97, 33));
    return m;
}

// kq01, chip type 17: supply voltage and power type at group 6, chip 0;
// CHECK6 shown four times.
Member kq01()
{
    Member m = deskMember("kq01", "pconfirmkq01", 17, 97, {2, 8, 5}, ChipNodePlace::at(6, 0), ChecksumKind::ObjWords);
    m.boxes = {
        placed("voltage3vbox", "3V", true, 248, 424),
        placed("voltage5vbox", "5V", false, 368, 422),
        placed("powertypedcbox", "DC", true, 248, 456),
        placed("powertypeacbox", "AC", false, 368, 454),
    };
    // In each pair the box that starts unchecked is named first, the reverse of the order in
    // m.boxes.
    m.rules = {pairRule(1, "voltage5vbox", "voltage3vbox"), pairRule(2, "powertypeacbox", "powertypedcbox")};

    SheetLayout& l = m.layout;
    l.size = QSize(983, 715);
    l.blockImage = QRect(88, 24, 145, 105);
    l.grids = wideFileRows(38);
    l.grids.append(optionGrid(s("optiongrid"), 1, 40, 416, 465, 33, 190));
    // DBGrid4 holds option 2 on this sheet, so the repeats of CHECK6 below go from DBGrid3
    // straight to DBGrid5.
    l.grids.append(optionGrid(s("DBGrid4"), 2, 40, 448, 465, 33, 190));
    l.grids.append(layout::grid(s("checklistgrid"), {s("CHECKLIST")}, 498, 160, 477, 33, GridDef::Heading));
    for (int n = 1; n <= 5; ++n)
        l.grids.append(checkGrid(QStringLiteral("check%1grid").arg(n), n, 500, 192 + 32 * (n - 1), {}, 473, 33));
    l.grids.append(checkGrid(s("check6grid"), 6, 500, 352, {s("CHECK6")}, 473, 33));
    // The repeats pass the same number 6 and so show the same CHECK6ID and CHECK6 columns under
    // another grid name; they are not further checks.
    l.grids.append(checkGrid(s("DBGrid2"), 6, 500, 384, {s("CHECK6")}, 473, 33));
    l.grids.append(checkGrid(s("DBGrid3"), 6, 500, 416, {s("CHECK6")}, 473, 33));
    l.grids.append(checkGrid(s("DBGrid5"), 6, 502, 448, {s("CHECK6")}, 473, 33));
    l.grids.append(signatureHeadings(38, 480, 937, 33, 465));
    l.memos = signatureEdits(QRect(40, 507, 465, 126), QRect(503, 512, 472, 129));
    l.texts = texts(QPoint(200, 24), QPoint(256, 72), QRect(48, 632, 121, 25), QRect(878, 640, 97, 33));
    return m;
}

// kw01, chip type 22: PC1 or buzzer, the buzzer clock, the oscillator; the
// chip node walked. The form is kept scrolled by 22 pixels: its places are
// the stored ones moved down by that much.
Member kw01()
{
    // The first label count is entered by hand and need not equal the number of option rows: it is
    // 4 here for three rows, and 15 in kf01 for nine.
    Member m = deskMember("kw01", "pconfirmkw01", 22, 97, {4, 8, 5}, ChipNodePlace::walk(), ChecksumKind::ObjWords);
    // Goes on each stored top in this function, but not on the rows of wideFileRows, whose 128 and
    // 160 are final places. The two meet at the options: 394 + 22 = 416 = 160 + 8 * 32.
    constexpr int dy = 22;
    m.boxes = {
        placed("pc1box", "PC1", false, 248, 402 + dy),
        placed("buzzerbox", "Buzzer", true, 360, 400 + dy),
        placed("rc2kbox", "RC2K", false, 248, 434 + dy),
        placed("rc4kbox", "RC4K", false, 304, 434 + dy),
        placed("rc6kbox", "RC5.3K", false, 360, 432 + dy),
        placed("buzzerpfdbox", "PFD", true, 432, 434 + dy),
        placed("externalbox", "crystal or external", true, 248, 466 + dy),
        placed("rcbox", "RC", false, 416, 466 + dy),
    };
    // Names link the rules to the boxes, not captions: rc6kbox shows RC5.3K here and RC6K in ka05
    // and kx01. PFD closes the list of option 2 here but opens the one in kx01, so a list should
    // not be copied from sheet to sheet unchecked.
    m.rules = {
        pairRule(1, "buzzerbox", "pc1box"),
        BoxRule::firstMarked(2, names({"rc2kbox", "rc4kbox", "rc6kbox", "buzzerpfdbox"})),
        pairRule(3, "rcbox", "externalbox"),
    };

    SheetLayout& l = m.layout;
    l.size = QSize(999, 738);
    l.blockImage = QRect(88, 2 + dy, 145, 105);
    l.grids = wideFileRows();
    // The first option grid has no number in its name, hence the case for n == 1. The tops come to
    // 416, 448 and 480.
    for (int n = 1; n <= 3; ++n)
        l.grids.append(optionGrid(n == 1 ? s("optiongrid") : QStringLiteral("option%1grid").arg(n), n, 40,
            394 + dy + 32 * (n - 1), 465, 33, 190));
    l.grids.append(layout::grid(s("checklistgrid"), {s("CHECKLIST")}, 504, 138 + dy, 473, 33, GridDef::Heading));
    for (int n = 1; n <= 5; ++n)
        l.grids.append(checkGrid(QStringLiteral("check%1grid").arg(n), n, 501, 170 + dy + 32 * (n - 1), {}, 473, 33));
    l.grids.append(checkGrid(s("check6grid"), 6, 501, 330 + dy, {s("CHECK6")}, 473, 33));
    // Four repeats of CHECK6 from 384 to 480, which leaves 512 for the signature heading: 490 +
    // 22.
    for (int g = 2; g <= 5; ++g)
        l.grids.append(checkGrid(QStringLiteral("DBGrid%1").arg(g), 6, 501, 362 + dy + 32 * (g - 2), {s("CHECK6")}, 473, 33));
    l.grids.append(signatureHeadings(40, 490 + dy, 937, 33, 465));
    l.memos = signatureEdits(QRect(40, 522 + dy, 465, 126), QRect(501, 522 + dy, 476, 129));
    l.texts = texts(QPoint(200, 2 + dy), QPoint(256, 50 + dy), QRect(40, 654 + dy, 121, 25), QRect(880, 654 + dy, 97, 33));
    return m;
}

// kx03, chip type 14: nine pairs at group 7, chip 2.
Member kx03()
{
    Member m = deskMember("kx03", "confirm kx03", 14, 79, {10, 8, 5}, ChipNodePlace::at(7, 2), ChecksumKind::HexBytes);
    // The order matters: the rules below pick boxes by position, so each option needs exactly two
    // neighbouring entries, in option order. A box added in the middle would shift every later
    // pair. Option 3, for example, reads entries 4 and 5, seg42box and pc1box.
    m.boxes = {
        placed("enablekeyscanbox", "key scan enable", true, 344, 384),
        placed("disablekeyscanbox", "key scan disable", false, 208, 384),
        placed("seg41box", "SEG41", false, 344, 403),
        placed("pc0box", "PC0", true, 208, 403),
        placed("seg42box", "SEG42", false, 344, 427),
        placed("pc1box", "PC1", true, 208, 427),
        placed("seg43box", "SEG43", false, 344, 451),
        placed("pc2box", "PC2", true, 208, 451),
        placed("seg44box", "SEG44", false, 344, 475),
        placed("pc3box", "PC3", true, 208, 475),
        placed("seg4845box", "SEG48 to SEG45", false, 344, 499),
        placed("pblowbox", "PB Low", true, 208, 499),
        placed("seg5249box", "SEG52 to SEG49", false, 344, 523),
        placed("pbhighbox", "PB High", true, 208, 523),
        placed("common8box", "8 common", true, 344, 551),
        placed("common9box", "9 common", false, 208, 551),
        placed("rtcenable", "RTC enable", true, 344, 576),
        placed("rtcdisable", "RTC disable", false, 208, 576),
    };
    // Each option's first listed box belongs to its marked first choice.
    for (int option = 1; option <= 9; ++option)
        m.rules.append(BoxRule::pair(option, m.boxes.at(2 * (option - 1)).name, m.boxes.at(2 * option - 1).name));

    SheetLayout& l = m.layout;
    l.size = QSize(1036, 693);
    l.blockImage = QRect(88, 24, 145, 105);
    l.grids = narrowFileRows(160, 184);
    l.grids.append(optionGrid(s("optiongrid"), 1, 8, 376, 465, 25, 190));
    for (int n = 2; n <= 9; ++n)
        l.grids.append(optionGrid(QStringLiteral("option%1grid").arg(n), n, 8, 400 + 24 * (n - 2), 465, 25, 190));
    l.grids.append(layout::grid(s("checklistgrid"), {s("CHECKLIST")}, 472, 184, 473, 25, GridDef::Heading));
    // The last check row is at 208 + 24 * 8 = 400, so the signature heading follows at 424.
    for (int n = 1; n <= 9; ++n)
        l.grids.append(checkGrid(QStringLiteral("check%1grid").arg(n), n, 472, 208 + 24 * (n - 1)));
    l.grids.append(signatureHeadings(472, 424, 473, 25, 241));
    l.memos = signatureEdits(QRect(472, 448, 241, 145), QRect(712, 448, 233, 145));
    l.texts = texts(QPoint(200, 40), QPoint(256, 88), QRect(8, 592, 121, 25), QRect(848, 592, 97, 33));
    return m;
}

// kf01, chip type 18: seven pairs and two four-way options at group 5, chip 0.
Member kf01()
{
    Member m = deskMember("kf01", "pconfirmkf01", 18, 79, {15, 8, 5}, ChipNodePlace::at(5, 0), ChecksumKind::ObjWords);
    // The first fourteen entries are the pairs of options 1 to 7, which the loop below finds by
    // position; the two groups of four have to stay behind them.
    m.boxes = {
        placed("rc32kbox", "RC", true, 344, 371),
        placed("rtcbox", "RTC", false, 208, 371),
        placed("rt1box", "RT1", false, 344, 395),
        placed("pb0box", "PB0", true, 208, 395),
        placed("seg12box", "SEG12", true, 344, 419),
        placed("pb1box", "PB1", false, 208, 419),
        placed("seg13box", "SEG13", false, 344, 443),
        placed("pb2box", "PB2", true, 208, 443),
        placed("seg14box", "SEG14", false, 344, 467),
        placed("pb3box", "PB3", true, 208, 467),
        placed("seg11seg10box", "SEG11  SEG10", false, 344, 491),
        placed("el2el1box", "EL2  EL1", true, 208, 491),
        placed("common3box", "3 common", false, 344, 515),
        placed("common4box", "4 common", true, 208, 515),
        placed("rc32koscbox", "32khz", true, 208, 539),
        placed("rc64kbox", "64khz", true, 264, 539),
        placed("rc128kbox", "rc128khz", false, 320, 536),
        placed("rc256kbox", "rc256khz", false, 392, 536),
        placed("nobuzzerbox", "no buzzer", true, 208, 560),
        placed("buzzer2kbox", "2khz", false, 288, 560),
        placed("buzzer4kbox", "4khz", false, 336, 560),
        placed("buzzer5point3kbox", "5.3khz", false, 392, 560),
    };
    // Option 7 reads entries 12 and 13, common3box and common4box. The loop stops there because
    // options 8 and 9 have four choices each and need another kind of rule.
    for (int option = 1; option <= 7; ++option)
        m.rules.append(BoxRule::pair(option, m.boxes.at(2 * (option - 1)).name, m.boxes.at(2 * option - 1).name));
    // These boxes are given by name, so unlike the pairs they do not depend on their position in
    // m.boxes.
    m.rules.append(BoxRule::firstMarked(8, names({"rc32koscbox", "rc64kbox", "rc128kbox", "rc256kbox"})));
    m.rules.append(BoxRule::firstMarked(9, names({"nobuzzerbox", "buzzer2kbox", "buzzer4kbox", "buzzer5point3kbox"})));

    SheetLayout& l = m.layout;
    l.size = QSize(995, 664);
    l.blockImage = QRect(88, 24, 145, 105);
    l.grids = narrowFileRows(147, 171, 30);
    l.grids.append(optionGrid(s("optiongrid"), 1, 8, 363, 465, 25, 190));
    for (int n = 2; n <= 9; ++n)
        l.grids.append(optionGrid(QStringLiteral("option%1grid").arg(n), n, 8, 387 + 24 * (n - 2), 465, 25, 190));
    l.grids.append(layout::grid(s("checklistgrid"), {s("CHECKLIST")}, 472, 171, 473, 25, GridDef::Heading));
    for (int n = 1; n <= 7; ++n)
        l.grids.append(checkGrid(QStringLiteral("check%1grid").arg(n), n, 472, 195 + 24 * (n - 1)));
    // Four pixels taller than the pitch, but the signature heading still comes one pitch later, at
    // 363 + 24 = 387.
    l.grids.append(checkGrid(s("check8grid"), 8, 472, 363, {}, 473, 28));
    l.grids.append(signatureHeadings(472, 387, 473, 25, 241));
    l.memos = signatureEdits(QRect(472, 411, 241, 169), QRect(712, 411, 233, 169));
    l.texts = texts(QPoint(200, 40), QPoint(256, 88), QRect(8, 588, 121, 25), QRect(848, 588, 97, 33));
    return m;
}

// km02, chip type 16: thirteen options at group 2, chip 1; options 11 to
// 13 in the right column above the check list.
Member km02()
{
    Member m = deskMember("km02", "pconfirmkm02", 16, 79, {13, 8, 5}, ChipNodePlace::at(2, 1), ChecksumKind::ObjWords);
    // Only the boxes of options 1 to 4 are written out here; those of the pins and of the last
    // option are appended further down, after the first four rules.
    m.boxes = {
        placed("rtcbox", "RTC", false, 208, 355),
        placed("rc32kbox", "RC32k", true, 344, 355),
        placed("bias2box", "1/2 bias", true, 208, 384),
        placed("bias3box", "1/3 bias", false, 344, 384),
        placed("lcdrtypebox", "R-type", false, 208, 408),
        placed("lcdctypebox", "C-type", true, 344, 408),
        placed("buzzerpfdbox", "PFD", true, 208, 432),
        placed("buzzer2kbox", "2khz", false, 272, 432),
        placed("buzzer4kbox", "4khz", false, 328, 432),
        placed("buzzer6kbox", "6khz", false, 392, 432),
    };
    m.rules = {
        pairRule(1, "rc32kbox", "rtcbox"),
        pairRule(2, "bias3box", "bias2box"),
        pairRule(3, "lcdctypebox", "lcdrtypebox"),
        BoxRule::firstMarked(4, names({"buzzerpfdbox", "buzzer2kbox", "buzzer4kbox", "buzzer6kbox"})),
    };
    // Options 5 to 12: a port pin or a segment; the marked first choice
    // checks the segment.
    struct PinRow {
        // Used as it stands for the box name and in upper case for the caption: pc0 gives pc0box
        // and PC0.
        const char* pin;
        int segment;
        // Place of the pin box; the segment box goes 136 to the right of it, at 344 or 808.
        int left;
        int top;
    };
    // The order sets the option numbers, since the counter runs up from 5: pc0 is option 5 and pd3
    // is option 12. The last two rows sit in the right column, over the grids of options 11 and 12
    // at 160 and 184.
    const PinRow pins[] = {{"pc0", 29, 208, 451}, {"pc1", 30, 208, 475}, {"pc2", 31, 208, 499}, {"pc3", 32, 208, 523},
        {"pd0", 33, 208, 547}, {"pd1", 34, 208, 571}, {"pd2", 35, 672, 163}, {"pd3", 36, 672, 187}};
    int option = 5;
    for (const PinRow& p : pins) {
        const QString pin = s(p.pin) + QStringLiteral("box"), seg = QStringLiteral("seg%1box").arg(p.segment);
        m.boxes.append({pin, s(p.pin).toUpper(), true, p.left, p.top, 0});
        m.boxes.append({seg, QStringLiteral("SEG%1").arg(p.segment), true, p.left + 136, p.top, 0});
        // The counter moves on once for each pin and ends at 13, the option of the four common
        // boxes after the loop.
        m.rules.append(BoxRule::pair(option++, seg, pin));
    }
    m.boxes.append(placed("common3box", "3 com", true, 672, 211));
    m.boxes.append(placed("common4box", "4 com", true, 736, 211));
    m.boxes.append(placed("common5box", "5 com", true, 808, 211));
    m.boxes.append(placed("common6box", "6 com", true, 872, 211));
    m.rules.append(BoxRule::firstMarked(13, names({"common3box", "common4box", "common5box", "common6box"})));

    SheetLayout& l = m.layout;
    l.size = QSize(987, 725);
    l.blockImage = QRect(88, 13, 145, 105);
    l.grids = narrowFileRows(136, 160, 30);
    l.grids.append(optionGrid(s("optiongrid"), 1, 8, 352, 465, 25, 190));
    // The left column ends with option 10 at 376 + 24 * 8 = 568. Options 11 to 13 take three rows
    // on the right, so the check list starts at 160 + 72 = 232.
    for (int n = 2; n <= 10; ++n)
        l.grids.append(optionGrid(QStringLiteral("option%1grid").arg(n), n, 8, 376 + 24 * (n - 2), 465, 25, 190));
    l.grids.append(optionGrid(s("option11grid"), 11, 472, 160, 473, 25, 190));
    l.grids.append(optionGrid(s("option12grid"), 12, 472, 184, 473, 25, 190));
    // Other sheets here use the name DBGrid2 for a repeat of CHECK6, so a grid's name alone does
    // not tell what it shows.
    l.grids.append(optionGrid(s("DBGrid2"), 13, 472, 208, 473, 25, 190));
    l.grids.append(layout::grid(s("checklistgrid"), {s("CHECKLIST")}, 472, 232, 473, 25, GridDef::Heading));
    for (int n = 1; n <= 5; ++n)
        l.grids.append(checkGrid(QStringLiteral("check%1grid").arg(n), n, 472, 256 + 24 * (n - 1)));
    l.grids.append(checkGrid(s("check6grid"), 6, 472, 376, {s("CHECK6")}));
    l.grids.append(signatureHeadings(472, 400, 473, 25, 241));
    l.memos = signatureEdits(QRect(472, 424, 241, 169), QRect(712, 424, 233, 169));
    l.texts = texts(QPoint(200, 29), QPoint(256, 77), QRect(8, 597, 121, 25), QRect(848, 597, 97, 33));
    return m;
}

// The sheets of 33-high rows whose check list shows CHECK1 to CHECK6 and
// CHECK6 again below (ka05, kx01).
void addWideCheckColumn(SheetLayout& l, int check6Again)
{
    // The caller's signature heading has to come at 384 + 32 * check6Again: four repeats give 512
    // in ka05, two give 448 in kx01.
    l.grids.append(layout::grid(s("checklistgrid"), {s("CHECKLIST")}, 504, 160, 473, 33, GridDef::Heading));
    for (int n = 1; n <= 5; ++n)
        l.grids.append(checkGrid(QStringLiteral("check%1grid").arg(n), n, 501, 192 + 32 * (n - 1), {}, 473, 33));
    l.grids.append(checkGrid(s("check6grid"), 6, 501, 352, {s("CHECK6")}, 473, 33));
    // The names start at DBGrid2, hence the bound 2 + check6Again; with 0 nothing is added and the
    // column ends with CHECK6 at 352.
    for (int g = 2; g < 2 + check6Again; ++g)
        l.grids.append(checkGrid(QStringLiteral("DBGrid%1").arg(g), 6, 501, 384 + 32 * (g - 2), {s("CHECK6")}, 473, 33));
}

// ka05, chip type 15: the time base, the buzzer clock and the oscillator at
// group 8, chip 0.
Member ka05()
{
    Member m = deskMember("ka05", "confirm ka05", 15, 97, {3, 8, 5}, ChipNodePlace::at(8, 0), ChecksumKind::ObjWords);
    m.boxes = {
        placed("timebasercbox", "internal RC", false, 248, 424),
        placed("timebasertcbox", "RTC 32KHz", true, 368, 422),
        placed("rc2kbox", "RC2K", false, 248, 456),
        placed("rc4kbox", "RC4K", false, 304, 456),
        placed("rc6kbox", "RC6K", false, 368, 454),
        placed("buzzerpfdbox", "PFD", true, 440, 456),
        placed("externalbox", "resonator or external", true, 248, 488),
        placed("rcbox", "RC", false, 416, 488),
    };
    m.rules = {
        pairRule(1, "timebasertcbox", "timebasercbox"),
        BoxRule::firstMarked(2, names({"rc2kbox", "rc4kbox", "rc6kbox", "buzzerpfdbox"})),
        pairRule(3, "rcbox", "externalbox"),
    };

    SheetLayout& l = m.layout;
    l.size = QSize(1006, 707);
    l.blockImage = QRect(88, 24, 145, 105);
    l.grids = wideFileRows();
    for (int n = 1; n <= 3; ++n)
        l.grids.append(optionGrid(n == 1 ? s("optiongrid") : QStringLiteral("option%1grid").arg(n), n, 40,
            416 + 32 * (n - 1), 465, 33, 190));
    addWideCheckColumn(l, 4);
    // Both columns end here: 416 + 3 * 32 for the options on the left and 384 + 4 * 32 for the
    // repeats on the right. Another option or repeat would have to move this heading and all that
    // follows.
    l.grids.append(signatureHeadings(40, 512, 937, 33, 465));
    l.memos = signatureEdits(QRect(40, 544, 465, 94), QRect(501, 544, 476, 97));
    l.texts = texts(QPoint(200, 24), QPoint(256, 72), QRect(48, 644, 121, 25), QRect(880, 645, 97, 33));
    return m;
}

// kx01, chip type 13: the buzzer clock of option 1 at group 7, chip 0.
Member kx01()
{
    Member m = deskMember("kx01", "confirm kx01", 13, 97, {4, 8, 5}, ChipNodePlace::at(7, 0), ChecksumKind::ObjWords);
    m.boxes = {
        placed("buzzerpfdbox", "PFD", true, 248, 424),
        placed("rc2kbox", "RC2K", false, 312, 424),
        placed("rc4kbox", "RC4K", false, 376, 424),
        placed("rc6kbox", "RC6K", false, 440, 422),
    };
    m.rules = {BoxRule::firstMarked(1, names({"buzzerpfdbox", "rc2kbox", "rc4kbox", "rc6kbox"}))};

    SheetLayout& l = m.layout;
    l.size = QSize(1008, 727);
    l.blockImage = QRect(88, 24, 145, 105);
    l.grids = wideFileRows();
    l.grids.append(optionGrid(s("optiongrid"), 1, 40, 416, 465, 33, 190));
    addWideCheckColumn(l, 2);
    l.grids.append(signatureHeadings(40, 448, 937, 33, 465));
    // With a single option row the signature boxes can start at 480, and they take up the free
    // height: 190 and 193 against 94 and 97 in ka05.
    l.memos = signatureEdits(QRect(40, 480, 465, 190), QRect(501, 480, 476, 193));
    l.texts = texts(QPoint(200, 24), QPoint(256, 72), QRect(48, 668, 121, 25), QRect(880, 672, 97, 33));
    return m;
}

} // namespace
} // namespace sheetdesk3

QList<Member> sheetdeskPlacedMembers()
{
    using namespace sheetdesk3;
    // Builds the nine members anew on each call. They share no state, so a further sheet needs its
    // own function and an entry here.
    return {ki03b(), ki04(), kq01(), kw01(), kx03(), kf01(), km02(), ka05(), kx01()};
}

} // namespace sheets
