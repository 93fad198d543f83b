// Members of the third group of single-chip sheet programs that have a
// member of their own: kd04, kx03, ki07, ki06 and kd01.
#include "sheets/family/members.h"

namespace sheets {

namespace onesheet3 {
namespace {

using namespace layout;

// The four-option sheets (kd04, kd01): the option rows run across the whole
// sheet below the file rows, so that a row of eight boxes fits its value
// cell; the check list with six rows stands in the right column above them,
// the signatures below them.
SheetLayout fourOptionLayout()
{
    SheetLayout l;
    l.size = QSize(984, 737);
    l.blockImage = QRect(88, 24, 145, 105);
    l.grids = commonRows({});
    l.grids.append(optionRow(QStringLiteral("optiongrid"), 1, 8, 363, 937, 190));
    for (int n = 2; n <= 4; ++n)
        l.grids.append(optionRow(QStringLiteral("option%1grid").arg(n), n, 8, 363 + 24 * (n - 1), 937, 190));
    l.grids.append(grid(QStringLiteral("checklistgrid"), {QStringLiteral("CHECKLIST")}, 472, 171, 473, 25, GridDef::Heading));
    for (int n = 1; n <= 6; ++n)
        l.grids.append(checkRow(QStringLiteral("check%1grid").arg(n), n, 472, 171 + 24 * n, 473, 73));
    // The signatures across the sheet below the options.
    l.grids.append(grid(QStringLiteral("customersiggrid"), {QStringLiteral("CUSTOMERSIGID"), QStringLiteral("KORVANSIGID")},
        8, 483, 937, 25, GridDef::Heading, {}, {465, 472}));
    l.memos = {
        {QStringLiteral("customersigedit"), QStringLiteral("CUSTOMERSIG"), QRect(8, 507, 465, 169)},
        {QStringLiteral("korvansigedit"), QStringLiteral("KORVANSIG"), QRect(472, 507, 473, 169)},
    };
    l.texts = commonTexts(676, 848);
    return l;
}

// The sheets of nine or ten options (kx03, ki07, ki06): the options in the
// left column below the file rows, the check list with nine rows and the
// signatures in the right one.
SheetLayout leftOptionsLayout(int options)
{
    SheetLayout l;
    l.size = QSize(984, 737);
    l.blockImage = QRect(88, 24, 145, 105);
    l.grids = commonRows({});
    l.grids.append(optionRow(QStringLiteral("optiongrid"), 1, 8, 363, 465, 160));
    for (int n = 2; n <= options; ++n)
        l.grids.append(optionRow(QStringLiteral("option%1grid").arg(n), n, 8, 363 + 24 * (n - 1), 465, 160));
    // Nothing the user types into the check rows is kept: the rows are
    // read-only here.
    addCheckColumn(l, 171, 9, 10, 676);
    l.texts = commonTexts(676, 848);
    return l;
}

// The rules kd04 and kd01 share for options 2 to 4: the trigger edge
// (choices 1 to 3, else dual edge), the touch-pad range of eight boxes, the
// supply voltage.
void addKdRules(Member& m)
{
    m.rules.append(BoxRule::firstMarked(2, names({"lowbox", "fallingbox", "risingbox", "dualbox"})));
    m.rules.append(BoxRule::firstMarkedWalk(3,
        names({"tp0box", "tp01box", "tp02box", "tp03box", "tp04box", "tp05box", "tp06box", "tp07box"})));
    m.rules.append(pairRule(4, "v5box", "v3box"));
}

QList<CheckBoxDef> kdBoxes()
{
    return {
        rowBox("lowbox", "low level", false, 2),
        rowBox("fallingbox", "falling edge", false, 2),
        rowBox("risingbox", "rising edge", false, 2),
        rowBox("dualbox", "dual edge", true, 2),
        rowBox("tp0box", "tp0", false, 3),
        rowBox("tp01box", "tp0-1", false, 3),
        rowBox("tp02box", "tp0-2", false, 3),
        rowBox("tp03box", "tp0-3", false, 3),
        rowBox("tp04box", "tp0-4", false, 3),
        rowBox("tp05box", "tp0-5", false, 3),
        rowBox("tp06box", "tp0-6", false, 3),
        rowBox("tp07box", "tp0-7", false, 3),
        rowBox("v3box", "3 V", false, 4),
        rowBox("v5box", "5 V", true, 4),
    };
}

// kd04: the mask add file instead of the mask option bytes; its sheet
// carries the caption of kd01's.
Member kd04()
{
    Member m = singleSheetMember(QStringLiteral("kd04"), QStringLiteral("confirm kd01"), QStringLiteral("confirmakd04.DB"),
        97, {4, 8, 5});
    m.labelCopy = QStringLiteral("copyconfirmtotalsinglekp01ice");
    m.names = NameSource::FileLoad;
    m.adders = {Adder::MaskAddFile};
    m.boxes = {
        rowBox("tp0ybox", "tp0", false, 1),
        rowBox("tp1ybox", "tp0-1", false, 1),
        rowBox("tp2ybox", "tp0-2", false, 1),
        rowBox("tp3ybox", "tp0-3", false, 1),
        rowBox("tp4ybox", "tp0-4", false, 1),
        rowBox("tp5ybox", "tp0-5", false, 1),
        rowBox("tp6ybox", "tp0-6", false, 1),
        rowBox("tp7ybox", "tp0-7", false, 1),
    };
    m.boxes += kdBoxes();
    m.rules.append(BoxRule::firstMarkedWalk(1,
        names({"tp0ybox", "tp1ybox", "tp2ybox", "tp3ybox", "tp4ybox", "tp5ybox", "tp6ybox", "tp7ybox"})));
    addKdRules(m);
    m.layout = fourOptionLayout();
    return m;
}

// kd01: the names and the code file from "confirmletterbody".
Member kd01()
{
    Member m = singleSheetMember(QStringLiteral("kd01"), QStringLiteral("confirm kd01"), QStringLiteral("confirmakd01.DB"),
        97, {4, 8, 5});
    m.labelCopy = QStringLiteral("copyconfirmtotalsinglekp01ice");
    m.names = NameSource::ConfirmLetterBody;
    m.maskFileKey = QStringLiteral("confirmletteroption");
    m.boxes = {
        rowBox("pfdbdisablebox", "disable", false, 1),
        rowBox("pfdbenablebox", "enable", true, 1),
    };
    m.boxes += kdBoxes();
    m.rules.append(pairRule(1, "pfdbenablebox", "pfdbdisablebox"));
    addKdRules(m);
    m.layout = fourOptionLayout();
    return m;
}

// kx03: Intel HEX code file; its boxes always follow the option tree's
// group 7, chip 2, whichever chip is selected.
Member kx03()
{
    Member m = singleSheetMember(QStringLiteral("kx03"), QStringLiteral("confirm kx03"), QStringLiteral("confirmakx03.DB"),
        79, {10, 8, 5});
    m.labelCopy = QStringLiteral("copyconfirmtotalkx03");
    m.chipNode = ChipNodePlace::at(7, 2);
    m.names = NameSource::FileLoad;
    m.checksum = ChecksumKind::HexBytes;
    m.boxes = {
        rowBox("disablekeyscanbox", "key scan disable", false, 1),
        rowBox("enablekeyscanbox", "key scan enable", true, 1),
        rowBox("pc0box", "PC0", true, 2),
        rowBox("seg41box", "SEG41", false, 2),
        rowBox("pc1box", "PC1", true, 3),
        rowBox("seg42box", "SEG42", false, 3),
        rowBox("pc2box", "PC2", true, 4),
        rowBox("seg43box", "SEG43", false, 4),
        rowBox("pc3box", "PC3", true, 5),
        rowBox("seg44box", "SEG44", false, 5),
        rowBox("pblowbox", "PB Low", true, 6),
        rowBox("seg4845box", "SEG48 to SEG45", false, 6),
        rowBox("pbhighbox", "PB High", true, 7),
        rowBox("seg5249box", "SEG52 to SEG49", false, 7),
        rowBox("common9box", "9 common", false, 8),
        rowBox("common8box", "8 common", true, 8),
        rowBox("rtcdisable", "RTC disable", false, 9),
        rowBox("rtcenable", "RTC enable", true, 9),
    };
    m.rules = {
        pairRule(1, "enablekeyscanbox", "disablekeyscanbox"),
        pairRule(2, "seg41box", "pc0box"),
        pairRule(3, "seg42box", "pc1box"),
        pairRule(4, "seg43box", "pc2box"),
        pairRule(5, "seg44box", "pc3box"),
        pairRule(6, "seg4845box", "pblowbox"),
        pairRule(7, "seg5249box", "pbhighbox"),
        pairRule(8, "common8box", "common9box"),
        pairRule(9, "rtcenable", "rtcdisable"),
    };
    m.layout = leftOptionsLayout(9);
    return m;
}

// The port boxes of options 2 to 10 that ki07 and ki06 share.
void addPortBoxes(Member& m)
{
    for (int n = 1; n <= 7; ++n) {
        const QByteArray nmos = QByteArray("pb") + QByteArray::number(n) + "nmosbox";
        const QByteArray cmos = QByteArray("pb") + QByteArray::number(n) + "cmosbox";
        const QByteArray nmosText = QByteArray("PB") + QByteArray::number(n) + " NMOS";
        const QByteArray cmosText = n == 7 ? QByteArray("PB7 C MOS") : QByteArray("PB") + QByteArray::number(n) + " CMOS";
        m.boxes.append(rowBox(nmos.constData(), nmosText.constData(), n != 7, n + 1));
        m.boxes.append(rowBox(cmos.constData(), cmosText.constData(), n == 7, n + 1));
        m.rules.append(BoxRule::pair(n + 1, QString::fromLatin1(cmos), QString::fromLatin1(nmos)));
    }
    m.boxes.append(rowBox("fsysbox", "System", false, 9));
    m.boxes.append(rowBox("fsysby2box", "System/2", true, 9));
    m.boxes.append(rowBox("rcbox", "RC", false, 10));
    m.boxes.append(rowBox("resonatorbox", "resonator", false, 10));
    m.rules.append(pairRule(9, "fsysby2box", "fsysbox"));
    m.rules.append(pairRule(10, "resonatorbox", "rcbox"));
}

// ki07: the ROM text named by "romname" is summed.
Member ki07()
{
    Member m = singleSheetMember(QStringLiteral("ki07"), QStringLiteral("confirm ki07"), QStringLiteral("confirmaki07.DB"),
        79, {10, 8, 5});
    m.names = NameSource::FileLoad;
    m.checksum = ChecksumKind::RomDump;
    m.boxes = {
        rowBox("pb0nmosbox", "PB0 NMOS", false, 1),
        rowBox("pb0cmosbox", "PB0 CMOS", false, 1),
        rowBox("dacbox", "DAC", true, 1),
    };
    m.rules.append(BoxRule::firstMarked(1, names({"pb0nmosbox", "pb0cmosbox", "dacbox"})));
    addPortBoxes(m);
    m.layout = leftOptionsLayout(10);
    return m;
}

// ki06: ki07's label copy; an Intel HEX code file; option 1 two-way.
Member ki06()
{
    Member m = singleSheetMember(QStringLiteral("ki06"), QStringLiteral("confirm ki06"), QStringLiteral("confirmaki06.DB"),
        79, {10, 8, 5});
    m.labelCopy = QStringLiteral("copyconfirmtotalsingleki07");
    m.names = NameSource::FileLoad;
    m.checksum = ChecksumKind::HexBytes;
    m.boxes = {
        rowBox("pb0nmosbox", "PB0 NMOS", false, 1),
        rowBox("dacbox", "DAC", true, 1),
    };
    m.rules.append(pairRule(1, "dacbox", "pb0nmosbox"));
    addPortBoxes(m);
    m.layout = leftOptionsLayout(10);
    return m;
}

} // namespace
} // namespace onesheet3

QList<Member> onesheetThirdGroupMembers()
{
    using namespace onesheet3;
    return {kd04(), kx03(), ki07(), ki06(), kd01()};
}

} // namespace sheets
