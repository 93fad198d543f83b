// Members of the first group of single-chip sheet programs beyond kf04 and
// kf02: kp05, kd05, kz01, kd03, ka06, both builds of kd02, kp03, kj01,
// kp13, kp04cpu, kd02c and kp08.
#include "sheets/family/members.h"

#include <QHash>

namespace sheets {

namespace onesheet2 {
namespace {

using namespace layout;

// The arguments end in left and then top, two ints that would swap without a compiler error. The
// places do not depend on the grid rows, so the box tables and the layouts below have to be
// changed together.
CheckBoxDef box(const char* name, const char* caption, bool checked, int left, int top)
{
    return placedBox(name, caption, checked, left, top);
}

// The option row of option n: label and value, the label cell 110 wide; a
// row taller than one line keeps its texts at the top, so that the boxes on
// its lower lines leave them readable.
GridDef option(const QString& name, int n, int left, int top, int width = 465, int height = 25, int labelWidth = 110)
{
    // optionRow takes the label width before the height, the other way round from this function.
    // Both are ints, so mixing them up would compile and turn a default row into one 110 high with
    // a label 25 wide.
    GridDef g = optionRow(name, n, left, top, width, labelWidth, height);
    // 25 is the height of one line. A default row keeps the style that optionRow gave it, while
    // the rows of 46, 70, 118 and 142 used below get PlainTop.
    if (height > 25)
        g.style = GridDef::PlainTop;
    return g;
}

// Serves plain literals, while names made with QStringLiteral and arg go to the overload above.
// The default values stand in both declarations and have to be changed together, or the same short
// call would give rows of different sizes depending on the type of its name.
GridDef option(const char* name, int n, int left, int top, int width = 465, int height = 25, int labelWidth = 110)
{
    return option(QString::fromLatin1(name), n, left, top, width, height, labelWidth);
}

// The check list with its rows (read-only), the signature headings and the
// two signature edits from editTop down to bottom, in the column at left.
void checkColumn(SheetLayout& l, int left, int top, int rows, int editTop, int bottom, int editableFrom = 0)
{
    // Everything steps down by 24 from the heading. kd03FormLayout passes top 435 and 5 rows, so
    // the check rows run from 459 to 555 and the signature headings go to 435 + 24 * 6 = 579.
    // editTop is not derived from this, so a caller that changes top or rows has to work it out
    // again.
    l.grids.append(grid(QStringLiteral("checklistgrid"), {QStringLiteral("CHECKLIST")}, left, top, 473, 25, GridDef::Heading));
    // With editableFrom at its default of 0 the whole list stays read-only. kz01 passes 6 rows and
    // 6, so the test is false for rows 1 to 5 and true for the sixth.
    for (int n = 1; n <= rows; ++n)
        l.grids.append(checkRow(QStringLiteral("check%1grid").arg(n), n, left, top + 24 * n, 473, 73,
            editableFrom > 0 && n >= editableFrom));
    // The column widths 241 and 232 add up to the grid's 473 and match the edits below, so a
    // change of one has to go with the other.
    l.grids.append(grid(QStringLiteral("customersiggrid"), {QStringLiteral("CUSTOMERSIGID"), QStringLiteral("KORVANSIGID")},
        left, top + 24 * (rows + 1), 473, 25, GridDef::Heading, {}, {241, 232}));
    // The edits share one pixel column: the first is 241 wide, the second starts at left + 240 and
    // is 233 wide, which makes 473 together. The height is bottom - editTop, 49 for 600 to 649, so
    // bottom has to be the larger. The list is assigned while the grids are appended, so a second
    // call on one layout would replace the edits but double the grids.
    l.memos = {
        {QStringLiteral("customersigedit"), QStringLiteral("CUSTOMERSIG"), QRect(left, editTop, 241, bottom - editTop)},
        {QStringLiteral("korvansigedit"), QStringLiteral("KORVANSIG"), QRect(left + 240, editTop, 233, bottom - editTop)},
    };
}

// The company lines with the version and date texts where the sheet has them.
QList<TextDef> texts(const QRect& version, const QRect& date)
{
    // commonTexts takes just the version's top and the date's left; the full rectangles are then
    // put over entries 2 and 3. This counts on the version being third and the date fourth in that
    // list, so a text inserted before them in commonTexts would make these lines move the wrong
    // entries.
    QList<TextDef> t = commonTexts(version.top(), date.left());
    t[2].rect = version;
    t[3].rect = date;
    return t;
}

// Returns a complete new layout with the common rows in their default places. A sheet that assigns
// it to m.layout has to do so before appending rows or setting texts, since whatever was there is
// overwritten. kz01 does without it because its columns start at 32 and 496 and its common rows
// have other tops.
SheetLayout baseLayout(int width, int height)
{
    SheetLayout l;
    l.size = QSize(width, height);
    l.blockImage = QRect(88, 24, 145, 105);
    l.grids = commonRows({});
    return l;
}

// Gives the names in the order of the choices: low, falling, rising, dual. The suffix tells the
// two edge options of a sheet apart: an empty one gives lowbox to dualbox, "1" gives lowbox1 to
// dualbox1. The box tables spell these names out by hand, so both have to agree letter for letter.
QStringList edgeBoxes(const char* suffix)
{
    QStringList out;
    for (const char* b : {"lowbox", "fallingbox", "risingbox", "dualbox"})
        out.append(QString::fromLatin1(b) + QString::fromLatin1(suffix));
    return out;
}

// Touch-pad boxes "tp0box", "tp01box" ... "tp15box" with the captions "tp0",
// "tp0-1" ... at the places given.
QList<CheckBoxDef> touchPadBoxes(const QList<QPoint>& places)
{
    // The number of places decides how many boxes are made: eight give tp0box to tp07box, sixteen
    // go on to tp15box. They start unchecked.
    QList<CheckBoxDef> out;
    for (int k = 0; k < places.size(); ++k) {
        // Pad 0 has a short name of its own; from 1 on the number is padded to two digits in the
        // name but not in the caption. So k = 3 gives tp03box with "tp0-3", and k = 12 gives
        // tp12box with "tp0-12". Both texts are held in locals so that the pointers from constData
        // stay valid during the call to box.
        const QByteArray name = k == 0 ? QByteArray("tp0box") : "tp" + QByteArray::number(k).rightJustified(2, '0') + "box";
        const QByteArray caption = k == 0 ? QByteArray("tp0") : "tp0-" + QByteArray::number(k);
        out.append(box(name.constData(), caption.constData(), false, places.at(k).x(), places.at(k).y()));
    }
    return out;
}

// Builds the same names as touchPadBoxes by another route, so the two have to change together, or
// a pad rule would name boxes the sheet does not have. The arg call pads to two digits in base 10,
// so k = 7 gives tp07box. The index in the list is the choice number less one, and a count of 0
// gives an empty list.
QStringList touchPadNames(int count)
{
    QStringList out;
    for (int k = 0; k < count; ++k)
        out.append(k == 0 ? QStringLiteral("tp0box") : QStringLiteral("tp%1box").arg(k, 2, 10, QLatin1Char('0')));
    return out;
}

// The sixteen pad boxes of the kd03 form (kp05 and kd03).
QList<CheckBoxDef> kd03FormPads()
{
    // The index of a place becomes the pad's number, so the order matters: the fourth place, 496,
    // 224, belongs to tp03box. The tops from 200 to 288 lie inside option 14's row, which
    // kd03FormLayout puts at 195 with a height of 118.
    return touchPadBoxes({{584, 200}, {696, 200}, {816, 200}, {496, 224}, {584, 224}, {696, 224}, {816, 224},
        {496, 248}, {584, 248}, {696, 248}, {816, 248}, {496, 264}, {584, 272}, {696, 272}, {816, 272}, {496, 288}});
}

// The form class `Tpconfirmkd03` that kp05 and kd03 share: options 1 to 12 in
// the left column, 13 to 18 in the right one, then the check list.
SheetLayout kd03FormLayout()
{
    SheetLayout l = baseLayout(1005, 732);
    l.grids.append(option("optiongrid", 1, 8, 363));
    // Rows 25 high at a step of 24 overlap by one pixel, so neighbours leave no gap. Option 2
    // lands at 387 and option 12 at 363 + 24 * 11 = 627.
    for (int n = 2; n <= 12; ++n)
        l.grids.append(option(QStringLiteral("option%1grid").arg(n), n, 8, 363 + 24 * (n - 1)));
    l.grids.append(option("option13grid", 13, 472, 171, 473));
    // From here the grid names and the option numbers part: option16grid shows option 14 and
    // DBGrid2 option 15. The number argument decides which option a row shows. The tall rows fix
    // the tops below them: 195 + 118 = 313, so option 15 starts at 315, and 315 + 46 = 361, so
    // option 16 starts at 363.
    l.grids.append(option("option16grid", 14, 472, 195, 473, 118));
    l.grids.append(option("DBGrid2", 15, 472, 315, 473, 46));
    l.grids.append(option("DBGrid3", 16, 472, 363, 473));
    l.grids.append(option("DBGrid4", 17, 472, 387, 473));
    l.grids.append(option("DBGrid5", 18, 472, 411, 473));
    // 435 is one step below option 18 at 411.
    checkColumn(l, 472, 435, 5, 600, 649);
    l.texts = commonTexts(676, 848);
    return l;
}

// The rules kp05 and kd03 share; option 15 differs.
void addKd03FormRules(Member& m)
{
    // This assigns the list, so kp05 and kd03 call it first and append their own rule for option
    // 15 afterwards. Called later, it would drop that rule. Both sheets have to keep the box names
    // used here, whatever captions they give the boxes.
    m.rules = {
        pairRule(1, "v5box", "v3box"),
        pairRule(2, "singlecpubox", "dualcpubox"),
        BoxRule::firstMarked(3, edgeBoxes("")),
        BoxRule::firstMarked(4, edgeBoxes("1")),
        pairRule(5, "cpubbox", "cpuabox"),
        pairRule(6, "iiccpubbox", "iiccpuabox"),
        pairRule(7, "pf2withbox", "pf2nobox"),
        pairRule(8, "pf3withbox", "pf3nobox"),
        BoxRule::firstMarked(9, names({"builtinbox", "resonatorbox", "externalbox", "builtin2box"})),
        pairRule(10, "pfdbenablebox", "pfdbdisablebox"),
        pairRule(11, "irobenablebox", "irobdisablebox"),
        pairRule(12, "box1k", "box05k"),
        BoxRule::firstMarked(13, names({"f1cpuaf2cpubbox", "f1f2cpuabox", "f1f2cpubbox"})),
        // Any number of pads: every marked choice checks its box.
        BoxRule::eachMarked(14, touchPadNames(16)),
        pairRule(16, "lvr30vbox", "lvr22vbox"),
        pairRule(17, "voltage5box", "voltage3box"),
        pairRule(18, "ldo33vbox", "ldo27vbox"),
    };
}

// kp05: the sheet of class `Tpconfirmkd03` with its caption "confirm kd03";
// names from "confirmletterbody"; 63 boxes for 18 options.
Member kp05()
{
    // The table, confirmkp05.DB, is kp05's own although the caption says kd03, so the window title
    // does not tell which of the two sheets is open.
    Member m = singleSheetMember(QStringLiteral("kp05"), QStringLiteral("confirm kd03"), QStringLiteral("confirmkp05.DB"),
        89, {18, 5, 5});
    m.formClass = QStringLiteral("Tpconfirmkd03");
    m.names = NameSource::ConfirmLetterBody;
    m.maskFileKey = QStringLiteral("confirmletteroption");
    m.extraKeys = names({"filepath", "maskhiddenon", "hiddenfilename"});
    // In the pairs of this table the right-hand box comes first; kd03 lists the same boxes with
    // the left-hand one first. The shared rules name their boxes, so they serve both orders.
    m.boxes = {
        box("v5box", "enable", true, 288, 371),
        box("v3box", "disable", false, 120, 371),
        box("singlecpubox", "single cpu", true, 288, 395),
        box("dualcpubox", "dual cpu", false, 120, 395),
        box("lowbox", "low level", false, 120, 416),
        box("fallingbox", "falling edge", false, 192, 416),
        box("risingbox", "rising edge", false, 288, 416),
        box("dualbox", "dual edge", true, 384, 416),
        box("lowbox1", "low level", false, 120, 440),
        box("fallingbox1", "falling edge", false, 192, 440),
        box("risingbox1", "rising edge", false, 288, 440),
        box("dualbox1", "dual edge", true, 384, 440),
        box("cpubbox", "CPUB", true, 288, 467),
        box("cpuabox", "CP UA", false, 120, 467),
        box("iiccpubbox", "CPUB", false, 288, 491),
        box("iiccpuabox", "CPUA", false, 120, 491),
        box("pf2withbox", "with pull-up", true, 288, 515),
        box("pf2nobox", "no pull-up", true, 120, 515),
        box("pf3withbox", "with pull-up", false, 288, 536),
        box("pf3nobox", "no pull-up", true, 120, 539),
        box("builtinbox", "built-in", false, 120, 560),
        box("resonatorbox", "resonator", false, 192, 560),
        box("externalbox", "external", false, 288, 560),
        box("builtin2box", "built-in", true, 384, 560),
        box("pfdbenablebox", "enable", true, 288, 587),
        box("pfdbdisablebox", "disable", false, 120, 587),
        box("irobenablebox", "enable", true, 288, 611),
        box("irobdisablebox", "disable", false, 120, 611),
        box("box1k", "no 0.5K", true, 288, 635),
        box("box05k", "offset 0.5K", false, 120, 635),
        box("f1cpuaf2cpubbox", "f1 cpua,f2 cpub", false, 584, 176),
        box("f1f2cpuabox", "cpua", false, 736, 176),
        box("f1f2cpubbox", "cpub", false, 840, 176),
    };
    // The shared pads tp0box to tp15box belong to option 14. They are separate from box01 to box15
    // below, which belong to option 15, although captions such as "tp0-1" occur in both groups.
    m.boxes += kd03FormPads();
    m.boxes += {
        box("box01", "tp0-1", false, 584, 320),
        box("box03", "tp0-3", false, 664, 312),
        box("box05", "tp0-5", false, 744, 320),
        box("box07", "tp0-7", false, 840, 320),
        box("box09", "tp0-9", false, 584, 344),
        box("box11", "tp0-11", false, 664, 336),
        box("box13", "tp0-13", false, 744, 344),
        box("box15", "tp0-15", false, 840, 344),
        box("lvr30vbox", "3.0V", true, 752, 371),
        box("lvr22vbox", "2.2 V", false, 584, 371),
        box("voltage5box", "5V", true, 752, 395),
        box("voltage3box", "3V", false, 584, 395),
        box("ldo33vbox", "3.3V", true, 752, 419),
        box("ldo27vbox", "2.7 V", false, 584, 419),
    };
    addKd03FormRules(m);
    // The eight odd pads: only the first four are cleared before the walk.
    m.rules.append(BoxRule::eachMarkedClearing(15,
        names({"box01", "box03", "box05", "box07", "box09", "box11", "box13", "box15"}), 4));
    m.layout = kd03FormLayout();
    return m;
}

// kd03: kp05's form and template copy; the mask add file instead of the
// mask option bytes; 59 boxes.
Member kd03()
{
    Member m = singleSheetMember(QStringLiteral("kd03"), QStringLiteral("confirm kd03"), QStringLiteral("confirmkd03.DB"),
        89, {18, 5, 5});
    m.labelCopy = QStringLiteral("copyconfirmtotalsinglekp05");
    m.names = NameSource::FileLoad;
    m.adders = {Adder::MaskAddFile};
    // box05k and box1k keep the names that addKd03FormRules uses but have captions of their own:
    // box05k reads "no 0.5K" here and "offset 0.5K" on kp05. Compare the captions, not the names,
    // when carrying a change from one sheet to the other.
    m.boxes = {
        box("v3box", "disable", false, 120, 371),
        box("v5box", "enable", true, 288, 371),
        box("dualcpubox", "dual cpu", false, 120, 395),
        box("singlecpubox", "single cpu", true, 288, 395),
        box("lowbox", "low level", false, 120, 416),
        box("fallingbox", "falling edge", false, 192, 416),
        box("risingbox", "rising edge", false, 288, 416),
        box("dualbox", "dual edge", true, 384, 416),
        box("lowbox1", "low level", false, 120, 440),
        box("fallingbox1", "falling edge", false, 192, 440),
        box("risingbox1", "rising edge", false, 288, 440),
        box("dualbox1", "dual edge", true, 384, 440),
        box("cpuabox", "CP UA", false, 120, 467),
        box("cpubbox", "CPUB", true, 288, 467),
        box("iiccpuabox", "CPUA", false, 120, 491),
        box("iiccpubbox", "CPUB", false, 288, 491),
        box("pf2nobox", "no pull-up", true, 120, 515),
        box("pf2withbox", "with pull-up", true, 288, 515),
        box("pf3nobox", "no pull-up", true, 120, 539),
        box("pf3withbox", "with pull-up", false, 288, 536),
        box("builtinbox", "built-in", false, 120, 560),
        box("resonatorbox", "resonator", false, 192, 560),
        box("externalbox", "external", false, 288, 560),
        box("builtin2box", "built-in", true, 384, 560),
        box("pfdbdisablebox", "disable", false, 120, 587),
        box("pfdbenablebox", "enable", true, 288, 587),
        box("irobdisablebox", "disable", false, 120, 611),
        box("irobenablebox", "enable", true, 288, 611),
        box("box05k", "no 0.5K", false, 120, 635),
        box("box1k", "use 0.5K", true, 288, 635),
        box("f1cpuaf2cpubbox", "f1 cpua,f2 cpub", false, 584, 176),
        box("f1f2cpuabox", "cpua", false, 736, 176),
        box("f1f2cpubbox", "cpub", false, 840, 176),
    };
    m.boxes += kd03FormPads();
    // Option 15 has four boxes here against eight on kp05, which is why its rule is not among the
    // shared ones.
    m.boxes += {
        box("box01", "tp0-1", false, 584, 320),
        box("box03", "tp0-3", false, 696, 312),
        box("box05", "tp0-5", false, 816, 320),
        box("box07", "tp0-7", false, 496, 344),
        box("lvr22vbox", "2.2 V", false, 584, 371),
        box("lvr30vbox", "3.0V", true, 752, 371),
        box("voltage3box", "3V", false, 584, 395),
        box("voltage5box", "5V", true, 752, 395),
        box("ldo27vbox", "2.7 V", false, 584, 419),
        box("ldo33vbox", "3.3V", true, 752, 419),
    };
    addKd03FormRules(m);
    // The four names stand for choices 1 to 4, so a marked third choice checks box05. No limit on
    // the clearing is passed here, unlike on kp05.
    m.rules.append(BoxRule::eachMarked(15, names({"box01", "box03", "box05", "box07"})));
    m.layout = kd03FormLayout();
    return m;
}

// kd05: 57 boxes for 17 options; the pad option checks the box of its first
// marked choice, and only the first thirteen pads can be checked.
Member kd05()
{
    // Many box names are those of the kd03 form, but the option numbers are not: the group from
    // builtinbox to builtin2box is option 1 here and option 9 there. So neither addKd03FormRules
    // nor kd03FormLayout fits this sheet.
    Member m = singleSheetMember(QStringLiteral("kd05"), QStringLiteral("confirm kd05"), QStringLiteral("confirmkd05.DB"),
        89, {17, 5, 5});
    m.names = NameSource::FileLoad;
    m.extraKeys = names({"maskhiddenon", "hiddenfilename"});
    // A box name does not tell what the form shows: f1f2cpuabox is captioned "cpub" here and
    // "cpua" on kp05. The rules go by the name, the reader of the sheet by the caption.
    m.boxes = {
        box("builtinbox", "built-in", false, 120, 368),
        box("resonatorbox", "resonator", false, 192, 368),
        box("externalbox", "external", false, 288, 368),
        box("builtin2box", "built-in", true, 376, 368),
        box("pfdbenablebox", "enable", true, 288, 395),
        box("pfdbdisablebox", "disable", false, 120, 395),
        box("irobenablebox", "enable", true, 288, 419),
        box("irobdisablebox", "disable", false, 120, 419),
        box("lowbox", "low level", false, 120, 440),
        box("fallingbox", "falling edge", false, 192, 440),
        box("risingbox", "rising edge", false, 288, 440),
        box("dualbox", "dual edge", true, 376, 440),
        box("lowbox1", "low level", false, 120, 464),
        box("fallingbox1", "falling edge", false, 192, 464),
        box("risingbox1", "rising edge", false, 288, 464),
        box("dualbox1", "dual edge", true, 376, 464),
        box("singlecpubox", "single cpu", true, 288, 491),
        box("dualcpubox", "dual cpu", false, 120, 491),
        box("pf2withbox", "with pull-up", true, 288, 515),
        box("pf2nobox", "no pull-up", true, 120, 515),
        box("pf3withbox", "with pull-up", false, 288, 536),
        box("pf3nobox", "no pull-up", true, 120, 539),
        box("v5box", "enable", true, 288, 563),
        box("v3box", "disable", false, 120, 563),
        box("f1cpuaf2cpubbox", "f1 cpub,f2 cpua", false, 120, 584),
        box("f1f2cpuabox", "cpub", false, 272, 584),
        box("f1f2cpubbox", "cpua", false, 376, 584),
        box("cpubbox", "CPUB", true, 288, 611),
        box("cpuabox", "CP UA", false, 120, 611),
        box("ua10box", "1uA", true, 288, 635),
        box("ua05box", "0.5uA", false, 120, 635),
        box("box01", "tp0-1", false, 584, 176),
        box("box03", "tp0-3", false, 704, 176),
        box("box05", "tp0-5", false, 832, 176),
        box("box07", "tp0-7", false, 496, 200),
    };
    // These are the sixteen places of option 14, with tops from 224 to 320, inside its row at 219
    // with a height of 118.
    m.boxes += touchPadBoxes({{584, 224}, {704, 224}, {832, 224}, {480, 248}, {584, 256}, {704, 256}, {832, 256},
        {480, 272}, {584, 280}, {704, 280}, {832, 280}, {480, 296}, {584, 304}, {704, 304}, {832, 304}, {480, 320}});
    m.boxes += {
        box("nopumpbox", "5 V no pump ", true, 760, 347),
        box("pumpbox", "3 V pump", false, 584, 347),
        box("lvrvoltagehigh", "3.0V", true, 760, 371),
        box("lvrvoltagelow", "2.2V", false, 584, 371),
        box("ldo33vbox", "3.3V", true, 752, 395),
        box("ldo27vbox", "2.7 V", false, 584, 395),
    };
    // Option 13 can check several boxes at once, option 14 a single one. The 13 passed to
    // firstMarkedWalkUpTo is a count and not a pad number: the last pad it reaches is tp12box, and
    // tp13box to tp15box stand on the form without being checked by it.
    m.rules = {
        BoxRule::firstMarked(1, names({"builtinbox", "resonatorbox", "externalbox", "builtin2box"})),
        pairRule(2, "pfdbenablebox", "pfdbdisablebox"),
        pairRule(3, "irobenablebox", "irobdisablebox"),
        BoxRule::firstMarked(4, edgeBoxes("")),
        BoxRule::firstMarked(5, edgeBoxes("1")),
        pairRule(6, "singlecpubox", "dualcpubox"),
        pairRule(7, "pf2withbox", "pf2nobox"),
        pairRule(8, "pf3withbox", "pf3nobox"),
        pairRule(9, "v5box", "v3box"),
        BoxRule::firstMarked(10, names({"f1cpuaf2cpubbox", "f1f2cpuabox", "f1f2cpubbox"})),
        pairRule(11, "cpubbox", "cpuabox"),
        pairRule(12, "ua10box", "ua05box"),
        BoxRule::eachMarked(13, names({"box01", "box03", "box05", "box07"})),
        BoxRule::firstMarkedWalkUpTo(14, touchPadNames(16), 13),
        pairRule(15, "nopumpbox", "pumpbox"),
        pairRule(16, "lvrvoltagehigh", "lvrvoltagelow"),
        pairRule(17, "ldo33vbox", "ldo27vbox"),
    };

    SheetLayout& l = m.layout;
    // l refers to m.layout, so this fills the member itself and has to come before the appends.
    l = baseLayout(1005, 738);
    l.grids.append(option("optiongrid", 1, 8, 363));
    for (int n = 2; n <= 11; ++n)
        l.grids.append(option(QStringLiteral("option%1grid").arg(n), n, 8, 363 + 24 * (n - 1)));
    // Option 12 keeps to the step, 363 + 24 * 11 = 627, but stands outside the loop because its
    // grid is called DBGrid2 and not option12grid.
    l.grids.append(option("DBGrid2", 12, 8, 627));
    // Option 13 has boxes on two lines, at 176 and 200, and so takes 46 down to 217. Option 14
    // follows at 219 and reaches 337, and option 15 starts at 339. A change to either height moves
    // the rows, boxes and check list below.
    l.grids.append(option("option13grid", 13, 472, 171, 473, 46));
    l.grids.append(option("option14grid", 14, 472, 219, 473, 118));
    l.grids.append(option("DBGrid3", 15, 472, 339, 473));
    l.grids.append(option("DBGrid4", 16, 472, 363, 473));
    l.grids.append(option("DBGrid5", 17, 472, 387, 473));
    checkColumn(l, 472, 411, 5, 576, 649);
    l.texts = commonTexts(676, 848);
    return m;
}

// kz01: the ROM text summed; the boxes only for chip type 7, where a marked
// first choice checks the second box of its pair; the file rows post on a
// click and the hidden Button1 copies the labels again.
Member kz01()
{
    // The table is confirmcamera.DB, a name that does not follow from the code kz01.
    Member m = singleSheetMember(QStringLiteral("kz01"), QStringLiteral("confirm kz01"), QStringLiteral("confirmcamera.DB"),
        97, {25, 5, 5});
    m.labelCopy = QStringLiteral("copyconfirmtotalkz01");
    m.names = NameSource::ConfirmLetterBody;
    m.maskFileKey = QStringLiteral("confirmletteroption");
    m.checksum = ChecksumKind::RomDump;
    m.extraKeys = names({"filepath"});
    m.boxesOnlyForChipType = 7;
    m.handlers.fileGridsPost = true;
    m.handlers.button1RunsLabelCopy = true;

    // (first box, caption, second box, caption) of options 1 to 25, and the
    // boxes' places: options 1 to 14 in the left column, 15 to 25 in the right.
    struct PairDef {
        // QByteArray keeps its own copy of the text. That is needed because most names are put
        // together at run time, and a plain pointer into such a temporary would dangle after the
        // append.
        QByteArray first, firstCaption, second, secondCaption;
    };
    // The index in this list is the option number less one, so the order of the loops below is the
    // numbering: the PA pairs are options 1 to 8, PE and AD 9 to 12, COM3 13, SEG5 to SEG15 14 to
    // 24 and the resonator 25. A pair inserted in the middle would renumber those after it.
    QList<PairDef> pairs;
    for (int k = 0; k <= 7; ++k)
        pairs.append({"pa" + QByteArray::number(k) + "pullupbox", "Yes", "pa" + QByteArray::number(k) + "nopullupbox", "No"});
    for (int k = 0; k <= 3; ++k)
        pairs.append({"pe" + QByteArray::number(k) + "selectbox", "PE" + QByteArray::number(k),
            "ad" + QByteArray::number(k) + "selectbox", "AD" + QByteArray::number(k)});
    pairs.append({"com3box", "COM3", "pf0box", "PF0"});
    // The PF number is the SEG number less 4: SEG5 goes with PF1 and SEG11 with PF7. PF0 is
    // already paired with COM3 above.
    for (int k = 5; k <= 11; ++k)
        pairs.append({"seg" + QByteArray::number(k) + "box", "SEG" + QByteArray::number(k),
            "pf" + QByteArray::number(k - 4) + "box", "PF" + QByteArray::number(k - 4)});
    // Here the offset is 12, so SEG12 goes with PG0 and SEG15 with PG3, as options 21 to 24.
    for (int k = 12; k <= 15; ++k)
        pairs.append({"seg" + QByteArray::number(k) + "box", "SEG" + QByteArray::number(k),
            "pg" + QByteArray::number(k - 12) + "box", "PG" + QByteArray::number(k - 12)});
    // This pair brings the list to the 25 entries that the loop below reads; with fewer, the last
    // call of at would be out of range.
    pairs.append({"resonatorbox", "resonator", "rcbox", "RC"});
    // Tops of the second boxes where they differ from the first's.
    const QHash<int, int> secondTop = {{12, 608}, {13, 632}, {14, 656}, {15, 153}, {16, 177}, {17, 201}, {18, 225},
        {19, 249}, {20, 273}, {21, 297}, {22, 321}, {23, 345}, {24, 369}, {25, 387}};
    // For n = 16 the pair is entry 15, SEG7 and PF3. It belongs to the right column, its top is
    // 155 + 24 = 179, and the first box goes to 696, 179, checked. The second goes to 832 and is
    // clear, with the top 177 from the table. One pass makes both boxes and the rule, so their
    // names cannot drift apart.
    for (int n = 1; n <= 25; ++n) {
        const PairDef& p = pairs.at(n - 1);
        // The layout below splits the columns at the same option, so 14 has to change in both
        // places.
        const bool left = n <= 14;
        // Option 25 has a top of its own, 393, where the step would give 155 + 24 * 10 = 395.
        const int top = left ? 347 + 24 * (n - 1) : (n == 25 ? 393 : 155 + 24 * (n - 15));
        // The form has the pull-ups, AD, COM3, SEG and RC boxes checked.
        const bool firstChecked = n != 25 && !(n >= 9 && n <= 12);
        // 232 and 696 are both 200 to the right of their column's left edge, 32 or 496, which
        // clears the label cell of 190.
        m.boxes.append(box(p.first.constData(), p.firstCaption.constData(), firstChecked, left ? 232 : 696, top));
        // An option without an entry in secondTop falls back to the top of the first box: option
        // 11 gives 347 + 24 * 10 = 587 for both, while option 12 has 611 for the first and 608 for
        // the second.
        m.boxes.append(box(p.second.constData(), p.secondCaption.constData(), !firstChecked, left ? 368 : 832,
            secondTop.value(n, top)));
        // The second name is passed first, because here a marked first choice checks the
        // right-hand box: for option 1 that is pa0nopullupbox, "No". Putting the arguments in the
        // order of the pair would invert all 25 options.
        m.rules.append(pairRule(n, p.second.constData(), p.first.constData()));
    }

    // The form: 1024 x 738; the left column at 32, the right one at 496.
    SheetLayout& l = m.layout;
    l.size = QSize(1024, 738);
    l.blockImage = QRect(88, 24, 145, 105);
    CommonRows rows;
    // The common rows have to move with the option rows, so the left edge of 32 is set here and
    // repeated in the calls for options 1 to 14.
    rows.left = 32;
    rows.confirmTop = 123;
    rows.firstRowTop = 147;
    l.grids = commonRows(rows);
    l.grids.append(option("optiongrid", 1, 32, 339, 465, 25, 190));
    // Option 14 lands at 339 + 24 * 13 = 651. The row tops are 8 above the tops of the first
    // boxes, which start at 347, so both formulas have to move together.
    for (int n = 2; n <= 14; ++n)
        l.grids.append(option(QStringLiteral("option%1grid").arg(n), n, 32, 339 + 24 * (n - 1), 465, 25, 190));
    l.grids.append(option("option15grid", 15, 496, 147, 473, 25, 190));
    // The grid number is the option number less 14: option 16 is DBGrid2 at 171 and option 25 is
    // DBGrid11 at 387. The check list follows one step lower, at 411.
    for (int n = 16; n <= 25; ++n)
        l.grids.append(option(QStringLiteral("DBGrid%1").arg(n - 14), n, 496, 171 + 24 * (n - 16), 473, 25, 190));
    // Six check rows; the sixth, which the label copy leaves alone, takes
    // what the user types.
    checkColumn(l, 496, 411, 6, 600, 673, 6);
    l.texts = commonTexts(676, 848);
    return m;
}

// ka06: 55 boxes for 17 options; three three-way and three first-marked
// groups; DBGrid2 shows the label of option 15 alone.
Member ka06()
{
    // Many box names are shared with kf04, but the grouping is not: the crystal, external and
    // internal boxes form the three-way options 2 and 3 here, while kf04 splits them into pairs
    // over options 2 to 5.
    Member m = singleSheetMember(QStringLiteral("ka06"), QStringLiteral("confirm ka06"), QStringLiteral("confirmka06.DB"),
        89, {17, 5, 5});
    m.names = NameSource::FileLoad;
    // Options 15 and 16 have three lines of boxes each. The first line starts at 584, right of the
    // label cell that ends at 582; the lower lines start at 504, under the label.
    m.boxes = {
        box("vbvrefbox", "Vref", true, 120, 371),
        box("vbvddbox", "VDD/2", true, 288, 371),
        box("highcrystalbox", "crystal/resonator", false, 120, 395),
        box("highexternalbox", "R external ", false, 240, 395),
        box("highinternalbox", "RC built-in,input port ", false, 328, 395),
        box("lowcrystalbox", "crystal/resonator", true, 120, 419),
        box("lowexternalbox", "R external", true, 240, 419),
        box("lowinternalbox", "RC built-in,input port", true, 328, 419),
        box("lvrc00box", "2.2/3VDD", false, 120, 440),
        box("lvrc01box", "2.4/3VDD", false, 200, 440),
        box("lvrc10box", "3/5VDD", false, 280, 440),
        box("lvrc11box", "2/3VDD", false, 352, 440),
        box("pf0nobox", "no pull-up", false, 120, 467),
        box("pf0withbox", "with pull-up", true, 288, 467),
        box("pf1nobox", "no pull-up", false, 120, 491),
        box("pf1withbox", "with pull-up", false, 288, 491),
        box("pf2nobox", "no pull-up", true, 120, 515),
        box("pf2withbox", "with pull-up", true, 288, 515),
        box("pf3nobox", "no pull-up", true, 120, 539),
        box("pf3withbox", "with pull-up", false, 288, 536),
        box("pfdbpb10box", "iro enable pfdb disable", false, 120, 563),
        box("pfdbpb11box", "iro disable pfdb enable", true, 288, 563),
        box("pfdbpd20box", "iro enable pfdb disable", false, 120, 587),
        box("pfdbpd21box", "iro disable pfdb enable", true, 288, 587),
        box("lcd00box", "R 5u ", false, 120, 608),
        box("lcd01box", "R 10u ", false, 200, 608),
        box("lcd10box", "R 30u ", false, 288, 608),
        box("lcd11box", "R 100u ", true, 360, 608),
        box("lcdrbox", "R type,PE0-PE2,PF0-PF1 enable", false, 120, 632),
        box("lcdcbox", "C type", false, 360, 632),
        box("lcd3box", "1/3 bias,V3 disable,PE2  enable", false, 584, 176),
        box("lcd4box", "1/4 bias ", false, 816, 176),
        box("lcd3combox", "3 com", false, 584, 200),
        box("lcd4combox", "4com", false, 640, 200),
        box("lcd5combox", "5com", false, 696, 200),
        box("lcd6combox", "6com ", true, 752, 200),
        box("lcd7combox", "7com", false, 816, 200),
        box("lcd8combox", "8com ", true, 872, 200),
        box("seg000box", "PC2-PC3,PD0-PD3", false, 584, 224),
        box("seg001box", "PC2-PC3,PD0-PD2,SEG5", false, 736, 224),
        box("seg010box", "PC2-PC3,PD0-PD1,SEG4-SEG5", false, 504, 248),
        box("seg011box", "PC2-PC3,PD0,SEG3-SEG5", false, 736, 248),
        box("seg100box", "PC2-PC3,SEG2-SEG5", false, 504, 272),
        box("seg101box", "PC2,SEG1-SEG5", false, 672, 272),
        box("seg110box", "SEG0-SEG5", false, 816, 272),
        box("adc000box", "AI0,PA1-PA3,PB0-PB3", false, 584, 296),
        box("adc001box", "AI0-AI1,PA2-PA3,PB0-PB3", false, 760, 296),
        box("adc010box", "AI0-AI2,PA3,PB0-PB3", false, 504, 320),
        box("adc011box", "AI0-AI3,PB0-PB3", false, 664, 320),
        box("adc100box", "AI0-AI4,PB1-PB3", false, 800, 320),
        box("adc101box", "AI0-AI5,PB2-PB3", false, 504, 344),
        box("adc110box", "AI0-AI6,PB3", false, 664, 344),
        box("adc111box", "AI0-AI7", false, 800, 344),
        box("eldisplaydisablebox", "disable", false, 584, 363),
        box("eldisplayenablebox", "enable", true, 744, 363),
    };
    // The place of a name in its list is the choice it stands for: when the third choice of option
    // 16 is the first one marked, adc010box is checked. Keep the lists in choice order, whatever
    // the order of the boxes on the form.
    m.rules = {
        pairRule(1, "vbvddbox", "vbvrefbox"),
        BoxRule::firstMarked(2, names({"highcrystalbox", "highexternalbox", "highinternalbox"})),
        BoxRule::firstMarked(3, names({"lowcrystalbox", "lowexternalbox", "lowinternalbox"})),
        BoxRule::firstMarked(4, names({"lvrc00box", "lvrc01box", "lvrc10box", "lvrc11box"})),
        pairRule(5, "pf0withbox", "pf0nobox"),
        pairRule(6, "pf1withbox", "pf1nobox"),
        pairRule(7, "pf2withbox", "pf2nobox"),
        pairRule(8, "pf3withbox", "pf3nobox"),
        pairRule(9, "pfdbpb11box", "pfdbpb10box"),
        pairRule(10, "pfdbpd21box", "pfdbpd20box"),
        BoxRule::firstMarked(11, names({"lcd00box", "lcd01box", "lcd10box", "lcd11box"})),
        pairRule(12, "lcdcbox", "lcdrbox"),
        pairRule(13, "lcd4box", "lcd3box"),
        BoxRule::firstMarkedWalk(14,
            names({"lcd3combox", "lcd4combox", "lcd5combox", "lcd6combox", "lcd7combox", "lcd8combox"})),
        BoxRule::firstMarkedWalk(15,
            names({"seg000box", "seg001box", "seg010box", "seg011box", "seg100box", "seg101box", "seg110box"})),
        BoxRule::firstMarkedWalk(16, names({"adc000box", "adc001box", "adc010box", "adc011box", "adc100box",
                                         "adc101box", "adc110box", "adc111box"})),
        pairRule(17, "eldisplayenablebox", "eldisplaydisablebox"),
    };

    SheetLayout& l = m.layout;
    l = baseLayout(1005, 713);
    l.grids.append(option("optiongrid", 1, 8, 363));
    for (int n = 2; n <= 12; ++n)
        l.grids.append(option(QStringLiteral("option%1grid").arg(n), n, 8, 363 + 24 * (n - 1)));
    l.grids.append(option("option13grid", 13, 472, 171, 473));
    l.grids.append(option("option14grid", 14, 472, 195, 473));
    // This grid is given a single field, so there is no value cell on the lines of the segment
    // boxes. It reaches from 219 to 289, and option 16 follows at 291.
    l.grids.append(grid(QStringLiteral("DBGrid2"), {QStringLiteral("OPTION15ID")}, 472, 219, 473, 70, GridDef::PlainTop));
    // The height of 70 is over one line, so option sets PlainTop and the texts stay clear of the
    // boxes on the lines at 320 and 344.
    l.grids.append(option("option16grid", 16, 472, 291, 473, 70));
    l.grids.append(option("option17grid", 17, 472, 363, 473));
    checkColumn(l, 472, 387, 5, 552, 652);
    l.texts = commonTexts(676, 848);
    return m;
}

// kd02, first build: both mask adders, the option bytes first; 46 boxes.
Member kd02()
{
    Member m = singleSheetMember(QStringLiteral("kd02"), QStringLiteral("confirm kd02"), QStringLiteral("confirmkd02.DB"),
        89, {17, 5, 5});
    m.names = NameSource::FileLoad;
    m.adders = {Adder::MaskOption, Adder::MaskAddFile};
    // The order of the ports is the order of options 1 to 8, so a port cannot be moved within this
    // list without changing which option it reads.
    for (const char* port : {"pe0", "pe1", "pe2", "pe3", "pf0", "pf1", "pf2", "pf3"}) {
        // The option number is worked out from the boxes made so far, two to a pass: pe0 finds
        // none and gets 1, pf3 finds 14 and gets 8. So the list has to be empty before the loop,
        // and a pass has to add exactly two boxes.
        const int n = int(m.boxes.size()) / 2 + 1;
        const QByteArray no = QByteArray(port) + "nobox";
        const QByteArray with = QByteArray(port) + "withbox";
        // The form has every pull-up checked but PF1's and PF3's, and PF2's
        // and PF3's "no pull-up" as well.
        const bool withChecked = n != 6 && n != 8;
        // PF1, n = 6, starts with neither box checked and PF2, n = 7, with both, so one flag
        // cannot be derived from the other.
        const bool noChecked = n == 7 || n == 8;
        // The step gives 539 for n = 8 as well, 371 + 24 * 7; what differs on that row is the
        // right-hand box, which is placed at 536 below.
        const int top = n == 8 ? 539 : 371 + 24 * (n - 1);
        m.boxes.append(box(no.constData(), "no pull-up", noChecked, 120, top));
        m.boxes.append(box(with.constData(), "with pull-up", withChecked, 288, n == 8 ? 536 : top));
        m.rules.append(pairRule(n, with.constData(), no.constData()));
    }
    m.boxes += {
        box("builtinbox", "built-in", false, 120, 560),
        box("resonatorbox", "resonator", false, 192, 560),
        box("externalbox", "external", false, 288, 560),
        box("builtin2box", "built-in", true, 384, 560),
        box("pfdbdisablebox", "disable", false, 120, 587),
        box("pfdbenablebox", "enable", true, 288, 587),
        box("irobdisablebox", "disable", false, 120, 611),
        box("irobenablebox", "enable", true, 288, 611),
        box("lowbox", "low level", false, 120, 632),
        box("fallingbox", "falling edge", false, 200, 632),
        box("risingbox", "rising edge", false, 288, 632),
        box("dualbox", "dual edge", true, 384, 632),
        box("lowbox1", "low level", false, 584, 176),
        box("fallingbox1", "falling edge", false, 664, 176),
        box("risingbox1", "rising edge", false, 752, 176),
        box("dualbox1", "dual edge", true, 848, 176),
    };
    // The eight pads take three lines, at 200, 224 and 248, inside option 14's row at 195 with a
    // height of 70.
    m.boxes += touchPadBoxes({{584, 200}, {760, 200}, {504, 224}, {664, 224}, {800, 224}, {504, 248}, {664, 248},
        {800, 248}});
    m.boxes += {
        box("ostenablebox", "enable", false, 600, 272),
        box("ostdisablebox", "disable", true, 760, 272),
        box("clk4box", "4 clk", false, 600, 291),
        box("clk16box", "16 clk", true, 760, 299),
        box("v3box", "3 V", false, 600, 323),
        box("v5box", "5 V", true, 760, 323),
    };
    // This adds to the eight rules made in the loop; a plain assignment, as the other sheets use,
    // would drop options 1 to 8.
    m.rules += {
        BoxRule::firstMarked(9, names({"builtinbox", "resonatorbox", "externalbox", "builtin2box"})),
        pairRule(10, "pfdbenablebox", "pfdbdisablebox"),
        pairRule(11, "irobenablebox", "irobdisablebox"),
        BoxRule::firstMarked(12, edgeBoxes("")),
        BoxRule::firstMarked(13, edgeBoxes("1")),
        BoxRule::firstMarkedWalk(14, touchPadNames(8)),
        // A marked first choice checks the right-hand boxes "disable" and "16 clk".
        pairRule(15, "ostdisablebox", "ostenablebox"),
        pairRule(16, "clk16box", "clk4box"),
        pairRule(17, "v5box", "v3box"),
    };

    SheetLayout& l = m.layout;
    l = baseLayout(1005, 713);
    l.grids.append(option("optiongrid", 1, 8, 363));
    for (int n = 2; n <= 12; ++n)
        l.grids.append(option(QStringLiteral("option%1grid").arg(n), n, 8, 363 + 24 * (n - 1)));
    l.grids.append(option("option13grid", 13, 472, 171, 473));
    // Grid names and option numbers cross here: option16grid shows option 14, option14grid option
    // 15 and option17grid option 16. The rows themselves are in option order, so find a row by its
    // number argument and not by its name.
    l.grids.append(option("option16grid", 14, 472, 195, 473, 70));
    l.grids.append(option("option14grid", 15, 472, 267, 473));
    l.grids.append(option("option17grid", 16, 472, 291, 473));
    l.grids.append(option("DBGrid2", 17, 472, 315, 473));
    checkColumn(l, 472, 339, 5, 504, 652);
    l.texts = commonTexts(676, 848);
    return m;
}

// The option rows 1 to 8 of the touch-key sheets (kp03, kp13, kd02's second
// build, kp04cpu, kd02c): the left column under the file rows, option 8 a
// tall row for its pad boxes.
void addTouchKeyRows(SheetLayout& l, int padRowHeight)
{
    // The grid names follow no sequence, so they are listed, and entry n - 1 belongs to option n.
    // option8grid therefore shows option 4, while option 8 is shown by option16grid.
    const char* grids[] = {"option5grid", "option6grid", "option7grid", "option8grid", "option12grid", "option13grid",
        "DBGrid2"};
    // The bound has to match the seven names above. The rows run from 363 to 363 + 24 * 6 = 507.
    for (int n = 1; n <= 7; ++n)
        l.grids.append(option(grids[n - 1], n, 8, 363 + 24 * (n - 1)));
    // 531 is the next step after option 7. The row ends at 531 + 70 = 601 or 531 + 142 = 673, and
    // the callers pass the same figures to checkColumn as the bottom of the signature edits, so
    // that both columns end level. Change the two together.
    l.grids.append(option("option16grid", 8, 8, 531, 473, padRowHeight));
}

// kp03 and kp13: edge, voltage, psr and pin options, the touch keys of
// option 8 (first marked choice only), offset and enable.
Member touchKeySheet(const QString& code, bool sixteenKeys)
{
    // Caption and table are both made from the code: kp13 gives "confirm kp13" and confirmkp13.DB.
    // A code passed here therefore has to fit the name of its table.
    const QString caption = QStringLiteral("confirm ") + code;
    // The 17 is not the number of options on this sheet; rows and rules exist for options 1 to 10.
    Member m = singleSheetMember(code, caption, QStringLiteral("confirm%1.DB").arg(code), 89, {17, 5, 5});
    // kp13 is given the label copy named after kp03, while kp03 itself keeps what
    // singleSheetMember set.
    if (!sixteenKeys)
        m.labelCopy = QStringLiteral("copyconfirmtotalsinglekp03");
    m.names = NameSource::ConfirmLetterBody;
    m.maskFileKey = QStringLiteral("confirmletteroption");
    // Both sheets share this table, and just the captions of v42box and v27box depend on the
    // sheet: "4.2V" and "2.7v" with sixteen keys, "3.0V" and "2.4v" with eight. The names stay the
    // same, so rule 7 serves both.
    m.boxes = {
        box("lowbox", "low level", false, 120, 368),
        box("fallingbox", "falling edge", false, 192, 368),
        box("risingbox", "rising edge", false, 288, 368),
        box("dualbox", "dual edge", true, 376, 368),
        box("lowbox1", "low level", false, 120, 392),
        box("fallingbox1", "falling edge", false, 192, 392),
        box("risingbox1", "rising edge", false, 288, 392),
        box("dualbox1", "dual edge", true, 376, 392),
        box("v30box", "3.0v", true, 288, 419),
        box("v22box", "2.2v", true, 120, 419),
        box("highpsrbox", "high psr", false, 288, 440),
        box("lowpsrbox", "low psr", true, 120, 443),
        box("disablebox", "disable", false, 120, 464),
        box("pwmbox", "pwm/pfd2", false, 200, 464),
        box("pfdbox", "pfd1", false, 288, 464),
        box("int0box", "int0", true, 376, 464),
        box("disablebox1", "disable", false, 120, 488),
        box("pwmbox1", "pwm/pfd2", false, 200, 488),
        box("pfdbox1", "pfd1", false, 288, 488),
        box("int1box", "int1", true, 376, 488),
        sixteenKeys ? box("v42box", "4.2V", true, 288, 515) : box("v42box", "3.0V", true, 288, 515),
        sixteenKeys ? box("v27box", "2.7v", false, 120, 515) : box("v27box", "2.4v", false, 120, 515),
    };
    m.boxes += touchPadBoxes({{120, 536}, {288, 536}, {48, 560}, {192, 560}, {328, 560}, {48, 584}, {192, 584},
        {328, 584}});
    // The order of this list is the choice order of option 8. Choices 1 to 8 are tp0box to
    // tp07box; on the sixteen-key sheet choice 9 is tpnobox, "no touch key", and choice 16 is
    // tp17box.
    QStringList keys = touchPadNames(8);
    if (sixteenKeys) {
        // tp12box to tp15box stand for "tp1-2" to "tp1-5" here, whereas touchPadBoxes would give
        // those names to "tp0-12" to "tp0-15". The eight places above end at tp07box, so the names
        // stay unique; thirteen or more places there would bring a clash.
        m.boxes += {
            box("tpnobox", "no touch key", false, 48, 608),
            box("tp1box", "tp1", false, 192, 608),
            box("tp12box", "tp1-2", false, 328, 608),
            box("tp13box", "tp1-3", false, 48, 632),
            box("tp14box", "tp1-4", false, 192, 632),
            box("tp15box", "tp1-5", false, 328, 632),
            box("tp16box", "tp1-6", false, 48, 656),
            box("tp17box", "tp1-7", false, 192, 656),
            box("nooffsetbox", "no offset", true, 760, 176),
            box("offsetbox", "offset 0.5k", false, 584, 176),
            box("a5vbox", "enable", true, 760, 203),
            box("a3vbox", "disable", false, 584, 203),
        };
        keys += names({"tpnobox", "tp1box", "tp12box", "tp13box", "tp14box", "tp15box", "tp16box", "tp17box"});
    } else {
        // The names match those of the sixteen-key sheet so that rules 9 and 10 fit both. The
        // captions and the left edges differ, with "on" and "off" in place of the offset texts.
        m.boxes += {
            box("nooffsetbox", "on", true, 792, 176),
            box("offsetbox", "off", false, 632, 176),
            box("a5vbox", "enable", true, 792, 203),
            box("a3vbox", "disable", false, 632, 203),
        };
    }
    // Rule 8 is the one that changes with the sheet, through the 8 or 16 names in keys.
    m.rules = {
        BoxRule::firstMarked(1, edgeBoxes("")),
        BoxRule::firstMarked(2, edgeBoxes("1")),
        pairRule(3, "v30box", "v22box"),
        pairRule(4, "highpsrbox", "lowpsrbox"),
        BoxRule::firstMarked(5, names({"disablebox", "pwmbox", "pfdbox", "int0box"})),
        BoxRule::firstMarked(6, names({"disablebox1", "pwmbox1", "pfdbox1", "int1box"})),
        pairRule(7, "v42box", "v27box"),
        BoxRule::firstMarkedWalk(8, keys),
        pairRule(9, "nooffsetbox", "offsetbox"),
        pairRule(10, "a5vbox", "a3vbox"),
    };

    // Options 1 to 8 in the left column, 9 and 10 at the top of the right
    // one, then the check list and the signatures down to the bottom.
    SheetLayout& l = m.layout;
    l = baseLayout(1005, sixteenKeys ? 743 : 690);
    addTouchKeyRows(l, sixteenKeys ? 142 : 70);
    l.grids.append(option("option9grid", 9, 472, 171, 473));
    l.grids.append(option("option10grid", 10, 472, 195, 473));
    // 219 is one step below option 10. Five check rows put the signature headings at 219 + 24 * 6
    // = 363, and the edits start at 392.
    checkColumn(l, 472, 219, 5, 392, sixteenKeys ? 673 : 601);
    l.texts = sixteenKeys ? texts(QRect(8, 676, 89, 25), QRect(864, 668, 81, 33))
                          : texts(QRect(8, 620, 89, 25), QRect(864, 620, 81, 33));
    return m;
}

// The sheet of class `Tpconfirmkd02` with eleven or twelve options (kd02's
// second build, kd02c) and kp04cpu's sheet on the same form: pull-ups of PF0
// to PF3, two edges, option 7's pair, eight pads (first marked choice),
// oscillator, PFDB and a last pair or two.
struct BoxPair {
    const char* firstChoiceBox;   // checked when the first choice is marked; checked in the form
    const char* firstCaption;
    const char* otherBox;
    const char* otherCaption;
    // Option 7's row reads this value too. The first-choice box needs no such field because its
    // left edge is fixed, 288 on option 7's row and 760 on option 11's.
    int otherLeft;                // the other box's place on option 11's row
};

// The sheets below fill this by position in brace lists, so the order of the fields matters:
// option7 and option11 have the same type and would swap without a compiler error. The text fields
// are bare pointers, which the callers fill with literals that outlive the call.
struct ElevenOptionSheet {
    const char* code;
    const char* caption;
    const char* table;
    NameSource names;
    BoxPair option7;
    BoxPair option11;
    // nullptr leaves the captions as touchPadBoxes made them.
    const char* firstPadsCaption;   // kp04cpu: its first three pads "cann't be used"
    bool twelfthOption;             // kd02c: single / dual
};

Member elevenOptionSheet(const ElevenOptionSheet& s)
{
    Member m = singleSheetMember(QString::fromLatin1(s.code), QString::fromLatin1(s.caption), QString::fromLatin1(s.table),
        89, {17, 5, 5});
    m.names = s.names;
    // This key is set for the three sheets alike, whether their names come from FileLoad or from
    // ConfirmLetterBody.
    m.maskFileKey = QStringLiteral("confirmletteroption");
    m.boxes = {
        box("pf0withbox", "with pull-up", true, 288, 363),
        box("pf0nobox", "no pull-up", false, 120, 363),
        box("pf1withbox", "with pull-up", false, 288, 395),
        box("pf1nobox", "no pull-up", false, 120, 395),
        box("pf2withbox", "with pull-up", true, 288, 419),
        box("pf2nobox", "no pull-up", true, 120, 419),
        box("pf3withbox", "with pull-up", false, 288, 440),
        box("pf3nobox", "no pull-up", true, 120, 443),
        box("lowbox", "low level", false, 120, 464),
        box("fallingbox", "falling edge", false, 200, 464),
        box("risingbox", "rising edge", false, 296, 464),
        box("dualbox", "dual edge", true, 384, 464),
        box("lowbox1", "low level", false, 120, 488),
        box("fallingbox1", "falling edge", false, 200, 488),
        box("risingbox1", "rising edge", false, 296, 488),
        box("dualbox1", "dual edge", true, 384, 488),
        box(s.option7.firstChoiceBox, s.option7.firstCaption, true, 288, 515),
        box(s.option7.otherBox, s.option7.otherCaption, false, s.option7.otherLeft, 515),
    };
    // The pads are held in a list of their own first, so that they can be reached by pad index
    // before they join the other boxes.
    QList<CheckBoxDef> pads = touchPadBoxes({{120, 536}, {288, 536}, {48, 560}, {192, 560}, {328, 560}, {48, 584},
        {192, 584}, {328, 584}});
    // Just the captions are replaced. The names stay tp0box to tp02box, so rule 8 still covers
    // these three pads.
    if (s.firstPadsCaption)
        for (int k = 0; k < 3; ++k)
            pads[k].caption = QString::fromLatin1(s.firstPadsCaption);
    m.boxes += pads;
    m.boxes += {
        box("builtinbox", "built-in", false, 584, 176),
        box("resonatorbox", "resonator", false, 664, 176),
        box("externalbox", "external", false, 760, 176),
        box("builtin2box", "built-in", true, 856, 176),
        box("pfdbenablebox", "enable", true, 760, 203),
        box("pfdbdisablebox", "disable", false, 584, 203),
        box(s.option11.firstChoiceBox, s.option11.firstCaption, true, 760, 227),
        box(s.option11.otherBox, s.option11.otherCaption, false, s.option11.otherLeft, 227),
    };
    // Options 7 and 11 take their boxes from the pairs in s, and the first box of a pair answers
    // to choice 1. kp04cpu has irobenablebox on option 7 and v5box on option 11, the two kd02
    // sheets the reverse, so a box name does not tell its option here.
    m.rules = {
        pairRule(1, "pf0withbox", "pf0nobox"),
        pairRule(2, "pf1withbox", "pf1nobox"),
        pairRule(3, "pf2withbox", "pf2nobox"),
        pairRule(4, "pf3withbox", "pf3nobox"),
        BoxRule::firstMarked(5, edgeBoxes("")),
        BoxRule::firstMarked(6, edgeBoxes("1")),
        pairRule(7, s.option7.firstChoiceBox, s.option7.otherBox),
        BoxRule::firstMarkedWalk(8, touchPadNames(8)),
        BoxRule::firstMarked(9, names({"builtinbox", "resonatorbox", "externalbox", "builtin2box"})),
        pairRule(10, "pfdbenablebox", "pfdbdisablebox"),
        pairRule(11, s.option11.firstChoiceBox, s.option11.otherBox),
    };
    // The boxes and the rule of option 12 are added here and its row further down under the same
    // flag. The boxes at 251 belong to that row, which starts at 243.
    if (s.twelfthOption) {
        m.boxes += {box("singlecpubox", "single", true, 760, 251), box("dualcpubox", "dual", false, 584, 251)};
        m.rules.append(pairRule(12, "singlecpubox", "dualcpubox"));
    }

    // Options 1 to 8 in the left column, 9 to 11 (12) at the top of the
    // right one, the check list and the signatures below them.
    SheetLayout& l = m.layout;
    l = baseLayout(1005, 690);
    addTouchKeyRows(l, 70);
    l.grids.append(option("option9grid", 9, 472, 171, 473));
    l.grids.append(option("option10grid", 10, 472, 195, 473));
    l.grids.append(option("option11grid", 11, 472, 219, 473));
    // Option 12 pushes the check list from 243 to 267 and the edits from 416 to 432. The bottom
    // stays at 601, level with the pad row, so the edits give up the height: 169 instead of 185.
    if (s.twelfthOption) {
        l.grids.append(option("DBGrid3", 12, 472, 243, 473));
        checkColumn(l, 472, 267, 5, 432, 601);
    } else {
        checkColumn(l, 472, 243, 5, 416, 601);
    }
    l.texts = texts(QRect(8, 620, 89, 25), QRect(864, 620, 81, 33));
    return m;
}

// kd02's second build: the table of the first build, the template copy of kd02c.
Member kd02SecondBuild()
{
    // The two braces are options 7 and 11, and the number closing each is the left edge of the
    // other box: 120 in the left column, 584 in the right one.
    Member m = elevenOptionSheet({"kd02", "confirm kd02", "confirmkd02.DB", NameSource::FileLoad,
        {"v5box", "5 V", "v3box", "3 V", 120}, {"irobenablebox", "enable", "irobdisablebox", "disable", 584}, nullptr,
        false});
    // The build number tells this member from the one kd02() returns, as both have the code kd02
    // and the table confirmkd02.DB.
    m.build = 2;
    m.labelCopy = QStringLiteral("copyconfirmtotalsinglekd02c");
    return m;
}

// kp04cpu: names from "confirmletterbody"; the caption "confirm kp04".
Member kp04cpu()
{
    // The caption leaves out the end of the code, "confirm kp04" against kp04cpu, so the one
    // cannot be derived from the other. v3box, "off", goes to 624 on option 11's row instead of
    // the 584 that the kd02 sheets use.
    return elevenOptionSheet({"kp04cpu", "confirm kp04", "confirmkp04cpu.DB", NameSource::ConfirmLetterBody,
        {"irobenablebox", "enable", "irobdisablebox", "disable", 120}, {"v5box", "on", "v3box", "off", 624},
        "cann't be used", false});
}

// kd02c: the form class, caption and table of kd02, one option more.
Member kd02c()
{
    // v5box and v3box read "enable" and "disable" here but "5 V" and "3 V" in the second build of
    // kd02. The closing true adds option 12.
    Member m = elevenOptionSheet({"kd02c", "confirm kd02", "confirmkd02.DB", NameSource::FileLoad,
        {"v5box", "enable", "v3box", "disable", 120}, {"irobenablebox", "enable", "irobdisablebox", "disable", 584},
        nullptr, true});
    // The class name lacks the final letter of the code kd02c, so it is set by hand.
    m.formClass = QStringLiteral("Tpconfirmkd02");
    return m;
}

// kj01, the single-chip program's own sheet: 40 boxes for 19 options, the
// buzzer four-way.
Member kj01()
{
    // The table name has an extra letter, confirmakj01.DB, as the one of kf02 has.
    Member m = singleSheetMember(QStringLiteral("kj01"), QStringLiteral("confirm kj01"), QStringLiteral("confirmakj01.DB"),
        89, {19, 8, 5});
    m.names = NameSource::FileLoad;
    // On option 13 names and captions part: pgbox shows "LVD" and seg3128box shows "PA3". The rule
    // below uses the names, so renaming a box to fit its caption means changing the pairs table
    // too.
    m.boxes = {
        box("seg8box", "SEG8", true, 288, 371),
        box("pb0box", "PB0", true, 120, 371),
        box("seg9box", "SEG9", false, 288, 395),
        box("pb1box", "PB1", false, 120, 395),
        box("seg10box", "SEG10", false, 288, 419),
        box("pb2box", "PB2", true, 120, 419),
        box("seg11box", "SEG11", true, 288, 443),
        box("pb3box", "PB3", true, 120, 443),
        box("seg12box", "SEG12", true, 288, 467),
        box("pc0box", "PC0", true, 120, 467),
        box("seg13box", "SEG13", false, 288, 491),
        box("pc1box", "PC1", true, 120, 491),
        box("seg14box", "SEG14", false, 288, 515),
        box("pc2box", "PC2", true, 120, 515),
        box("seg15box", "SEG15", false, 288, 539),
        box("pc3box", "PC3", true, 120, 539),
        box("vrefbox", "3.6~5.5", true, 288, 563),
        box("vddpumpbox", "2.4~3.3", false, 120, 563),
        box("seg1916box", "SEG19 to SEG16", false, 288, 587),
        box("pdbox", "PD", false, 120, 587),
        box("seg2320box", "SEG23 to SEG20", true, 288, 611),
        box("pebox", "PE", true, 120, 611),
        box("seg2724box", "SEG25 to SEG24", true, 288, 635),
        box("pfbox", "PF1 to PF0", false, 120, 632),
        box("pgbox", "LVD", false, 288, 656),
        box("seg3128box", "PA3", true, 120, 659),
        box("v40box", "external", false, 808, 176),
        box("vddbox", "internal", false, 672, 176),
        box("duty3box", "1/3 duty", false, 808, 200),
        box("duty4box", "1/4 duty", true, 672, 200),
        box("ua100box", "100uA", false, 808, 224),
        box("ua20box", "10uA", false, 672, 224),
        box("buzzer2kbox", "2khz", false, 672, 248),
        box("buzzer4kbox", "4khz", false, 736, 248),
        box("buzzer6kbox", "6khz", false, 808, 248),
        box("buzzerpfdbox", "PFD", true, 872, 248),
        box("rtcbox", "RTCO/RTCI", false, 808, 272),
        box("pf3box", "PF3/PF2", false, 672, 272),
        box("crystalbox", "crystal", false, 816, 296),
        box("rcbox", "RC", false, 672, 296),
    };
    // Entry n - 1 belongs to option n, and its first name is the box for choice 1: for option 15
    // that is duty3box, "1/3 duty". The loop bound of 16 is written by hand, so an added pair has
    // to raise it and shift the three rules that follow.
    const char* pairs[][2] = {
        {"seg8box", "pb0box"},      {"seg9box", "pb1box"},     {"seg10box", "pb2box"},     {"seg11box", "pb3box"},
        {"seg12box", "pc0box"},     {"seg13box", "pc1box"},    {"seg14box", "pc2box"},     {"seg15box", "pc3box"},
        {"vrefbox", "vddpumpbox"},  {"seg1916box", "pdbox"},   {"seg2320box", "pebox"},    {"seg2724box", "pfbox"},
        {"pgbox", "seg3128box"},    {"v40box", "vddbox"},      {"duty3box", "duty4box"},   {"ua100box", "ua20box"},
    };
    for (int n = 1; n <= 16; ++n)
        m.rules.append(pairRule(n, pairs[n - 1][0], pairs[n - 1][1]));
    // Option 17 has four choices and so cannot come from the pairs table. Options 18 and 19 are
    // pairs again and are written out to keep the rules in number order.
    m.rules.append(BoxRule::firstMarked(17, names({"buzzer2kbox", "buzzer4kbox", "buzzer6kbox", "buzzerpfdbox"})));
    m.rules.append(pairRule(18, "rtcbox", "pf3box"));
    m.rules.append(pairRule(19, "crystalbox", "rcbox"));

    SheetLayout& l = m.layout;
    l = baseLayout(984, 715);
    l.grids.append(option("optiongrid", 1, 8, 363));
    for (int n = 2; n <= 13; ++n)
        l.grids.append(option(QStringLiteral("option%1grid").arg(n), n, 8, 363 + 24 * (n - 1)));
    // Option 14 lands at 171 and option 18 at 267. Option 19 is the next step, 291, but stands
    // apart because its grid is called option19id; the check list follows at 315.
    for (int n = 14; n <= 18; ++n)
        l.grids.append(option(QStringLiteral("option%1grid").arg(n), n, 472, 171 + 24 * (n - 14), 473));
    l.grids.append(option("option19id", 19, 472, 291, 473));
    checkColumn(l, 472, 315, 5, 480, 676);
    l.texts = texts(QRect(8, 676, 121, 25), QRect(848, 676, 97, 33));
    return m;
}

// kp08: 34 boxes, all clear in the form; the box of choice 1 is the
// leftmost of its row.
Member kp08()
{
    Member m = singleSheetMember(QStringLiteral("kp08"), QStringLiteral("confirm kp08"), QStringLiteral("confirmkp08.DB"),
        89, {17, 5, 5});
    m.names = NameSource::ConfirmLetterBody;
    m.maskFileKey = QStringLiteral("confirmletteroption");
    // pwm2pa0_1 and pwm2pa0_2 both show "PA0" but are choices 1 and 2 of option 14. The suffix
    // keeps the names unique, and on the form just the places, 176 and 240, tell them apart.
    m.boxes = {
        box("lvr30v", "3.0V", false, 128, 367),
        box("lvr22v", "2.2V", false, 240, 367),
        box("pwm0start1", "start1", false, 128, 391),
        box("pwm0start0", "start0", false, 240, 391),
        box("pwm1start1", "start1", false, 128, 415),
        box("pwm1start0", "start0", false, 240, 415),
        box("pwm2start1", "start1", false, 128, 439),
        box("pwm2start0", "start0", false, 240, 439),
        box("int0low", "low level", false, 128, 463),
        box("int0falling", "falling edge", false, 202, 463),
        box("int0rising", "rising edge", false, 296, 463),
        box("int0dual", "dual edge", false, 385, 463),
        box("int1low", "low level", false, 128, 487),
        box("int1falling", "falling edge", false, 202, 487),
        box("int1rising", "rising edge", false, 296, 487),
        box("int1dual", "dual edge", false, 385, 487),
        box("int0pa0", "PA0", false, 168, 511),
        box("int0pb3", "PB3", false, 296, 511),
        box("int1pb0", "PB0", false, 168, 535),
        box("int1pb2", "PB2", false, 296, 535),
        box("pwm0pb0", "PB0", false, 176, 559),
        box("pwm0pa2", "PA2", false, 296, 559),
        box("pwm1pb1", "PB1", false, 176, 583),
        box("pwm1pa1", "PA1", false, 296, 583),
        box("ldo42v", "4.2V", false, 128, 607),
        box("ldo27v", "2.7V", false, 240, 607),
        box("lvrenable", "enable", false, 128, 631),
        box("lvrdisable", "disable", false, 240, 631),
        box("specialio", "special IO", false, 128, 655),
        box("normalio", "normal IO", false, 240, 655),
        box("pwm2pa0_1", "PA0", false, 176, 679),
        box("pwm2pa0_2", "PA0", false, 240, 679),
        box("pwm2pb2", "PB2", false, 312, 679),
        // The form shows one ampersand ("PA0 && PB2" as stored in the form).
        box("pwm2pa0andpb2", "PA0 & PB2", false, 376, 679),
    };
    // The option numbers are kept as text because the entries of this array are character
    // pointers. Options 5, 6 and 14 are left out, as they have four choices and get their rules
    // after the loop.
    const char* pairs[][3] = {
        {"1", "lvr30v", "lvr22v"},     {"2", "pwm0start1", "pwm0start0"}, {"3", "pwm1start1", "pwm1start0"},
        {"4", "pwm2start1", "pwm2start0"}, {"7", "int0pa0", "int0pb3"}, {"8", "int1pb0", "int1pb2"},
        {"9", "pwm0pb0", "pwm0pa2"},   {"10", "pwm1pb1", "pwm1pa1"},   {"11", "ldo42v", "ldo27v"},
        {"12", "lvrenable", "lvrdisable"}, {"13", "specialio", "normalio"},
    };
    // toInt turns "7" into 7 but gives 0 for text that is not a number, so a slip in the table
    // would still compile.
    for (const auto& p : pairs)
        m.rules.append(pairRule(QByteArray(p[0]).toInt(), p[1], p[2]));
    // Rules 5 and 6 end up behind rule 13 in the list. What ties a rule to its option is the
    // number it carries, as with option 15 of kp05 and kd03.
    m.rules.append(BoxRule::firstMarked(5, names({"int0low", "int0falling", "int0rising", "int0dual"})));
    m.rules.append(BoxRule::firstMarked(6, names({"int1low", "int1falling", "int1rising", "int1dual"})));
    m.rules.append(BoxRule::firstMarked(14, names({"pwm2pa0_1", "pwm2pa0_2", "pwm2pb2", "pwm2pa0andpb2"})));

    // Fourteen option rows down the left column, the check list and the
    // signatures in the right one.
    SheetLayout& l = m.layout;
    l = baseLayout(1004, 756);
    // Option 13 lands at 363 + 24 * 12 = 651. Option 14 takes the next step, 675, and stands
    // outside the loop because its grid is called DBGrid2.
    for (int n = 1; n <= 13; ++n)
        l.grids.append(option(QStringLiteral("option%1grid").arg(n), n, 8, 363 + 24 * (n - 1)));
    l.grids.append(option("DBGrid2", 14, 8, 675));
    // No option rows stand in the right column, so the check list starts at 171, where the other
    // sheets of this file with the default common rows put their first right-hand option. The
    // headings come to 315 and the edits run from 336 to 697.
    checkColumn(l, 472, 171, 5, 336, 697);
    l.texts = texts(QRect(8, 700, 160, 25), QRect(872, 700, 81, 29));
    return m;
}

} // namespace
} // namespace onesheet2

// The builders sit in an unnamed namespace, so this function is the way to them from outside. It
// builds the whole list anew on each call and keeps nothing between calls.
QList<Member> onesheetSecondGroupMembers()
{
    using namespace onesheet2;
    // The code kd02 occurs twice, from kd02() and from kd02SecondBuild(), so a code alone does not
    // single out an entry; the build number has to be compared as well. kd02c is a third sheet on
    // the same table, with a code of its own.
    return {
        kp05(),
        kd05(),
        kz01(),
        kd03(),
        ka06(),
        kd02(),
        touchKeySheet(QStringLiteral("kp03"), true),
        kj01(),
        touchKeySheet(QStringLiteral("kp13"), false),
        kd02SecondBuild(),
        kp04cpu(),
        kd02c(),
        kp08(),
    };
}

} // namespace sheets
