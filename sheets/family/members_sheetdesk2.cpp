// Members of the multi-chip sheet program `sheetdesk` whose sheets are laid
// out by us: kz01, kw02, kn01, km01, kf02, ki02 (form `Tpconfirmki90`), ki03
// (form `Tpconfirmks02`), ki03a, kx02 and kq02.
#include "sheets/family/members.h"
#include "sheets/family/sheetdesklayout.h"

namespace sheets {

namespace sheetdesk2 {
namespace {

using namespace desklayout;
using layout::pairRule;
using layout::rowBox;

QString s(const char* text)
{
    return QString::fromLatin1(text);
}

// The columns every member here shares: the multi-chip program, names from
// "fileload", CHECKSUM without leading zeros, no adders.
Member deskMember(const char* code, const char* formClass, const char* caption, int chipType, const char* table,
    int fields, const LabelCounts& labels, ChipNodePlace place, ChecksumKind kind)
{
    Member m;
    m.program = QStringLiteral("sheetdesk");
    m.code = s(code);
    m.formClass = s(formClass);
    m.caption = s(caption);
    m.chipType = chipType;
    m.table = s(table);
    m.fieldCount = fields;
    m.labels = labels;
    m.labelCopy = QStringLiteral("copyconfirmtotal") + m.formClass.mid(9);
    m.chipNode = place;
    m.names = NameSource::FileLoad;
    m.checksum = kind;
    m.checksumText = ChecksumText::NoLeadingZeros;
    return m;
}

// Check rows 1..6, CHECK6 editable, then further grids showing CHECK6 again.
QList<CheckRowDef> checksWithCheck6Again(const QStringList& again)
{
    QList<CheckRowDef> rows = checkRows(6);
    for (const QString& g : again)
        rows.append({g, 6, {QStringLiteral("CHECK6")}});
    return rows;
}

// kz01, chip type 7: 25 two-way options (pull-ups, AD or PE, PF or COM3 and
// SEG, PG or SEG, the oscillator); the boxes are set only for chip type 7.
Member kz01()
{
    Member m = deskMember("kz01", "Tpconfirmkz01", "confirm kz01", 7, "confirma.DB", 97, {25, 5, 5},
        ChipNodePlace::walk(), ChecksumKind::HexBytes);
    m.boxesOnlyForChipType = 7;
    m.stayOnTop = true;
    m.handlers.fileGridsPost = true;
    m.handlers.button1RunsLabelCopy = true;
    auto add = [&m](int option, const QString& first, const QString& firstCaption, bool firstChecked,
                   const QString& second, const QString& secondCaption) {
        m.boxes.append({first, firstCaption, firstChecked, -1, -1, option});
        m.boxes.append({second, secondCaption, !firstChecked, -1, -1, option});
        m.rules.append(BoxRule::pair(option, first, second));
    };
    for (int k = 0; k < 8; ++k)
        add(k + 1, QStringLiteral("pa%1nopullupbox").arg(k), QStringLiteral("No"), false,
            QStringLiteral("pa%1pullupbox").arg(k), QStringLiteral("Yes"));
    for (int k = 0; k < 4; ++k)
        add(k + 9, QStringLiteral("ad%1selectbox").arg(k), QStringLiteral("AD%1").arg(k), true,
            QStringLiteral("pe%1selectbox").arg(k), QStringLiteral("PE%1").arg(k));
    add(13, QStringLiteral("pf0box"), QStringLiteral("PF0"), false, QStringLiteral("com3box"), QStringLiteral("COM3"));
    for (int k = 1; k <= 7; ++k)
        add(k + 13, QStringLiteral("pf%1box").arg(k), QStringLiteral("PF%1").arg(k), false,
            QStringLiteral("seg%1box").arg(k + 4), QStringLiteral("SEG%1").arg(k + 4));
    for (int k = 0; k < 4; ++k)
        add(k + 21, QStringLiteral("pg%1box").arg(k), QStringLiteral("PG%1").arg(k), false,
            QStringLiteral("seg%1box").arg(k + 12), QStringLiteral("SEG%1").arg(k + 12));
    add(25, QStringLiteral("rcbox"), QStringLiteral("RC"), true, QStringLiteral("resonatorbox"), QStringLiteral("resonator"));

    // Rows 1 to 15 in optiongrid, option2grid .. option15grid, rows 16 to
    // 25 in DBGrid2 .. DBGrid11; rows 15 to 25 in the right column, so that
    // the form keeps its 1036 by 756.
    DeskSheet d;
    d.width = 1036;
    d.height = 756;
    d.optionGrids = optionGridNames(15);
    for (int g = 2; g <= 11; ++g)
        d.optionGrids.append(QStringLiteral("DBGrid%1").arg(g));
    d.leftOptionRows = 14;
    d.checkRows = checkRows(6);
    m.layout = deskSheet(d);
    return m;
}

// kw02, chip type 6 (form `Tpconfirmkw02icenew`): voltage, time base, the
// RC or buzzer clock, the oscillator; CHECK6 shown six times.
Member kw02()
{
    Member m = deskMember("kw02icenew", "Tpconfirmkw02icenew", "confirm kw02", 6, "confirmakw02.DB", 97, {4, 8, 5},
        ChipNodePlace::at(4, 0), ChecksumKind::ObjWords);
    m.boxes = {
        rowBox("voltagedisablebox", "disable", false, 1),
        rowBox("voltageenablebox", "enable", true, 1),
        rowBox("timebasertcbox", "RTC 32KHz", true, 2),
        rowBox("timebasercbox", "builtin RC", false, 2),
        rowBox("rc2kbox", "RC2K", false, 3),
        rowBox("rc4kbox", "RC4K", false, 3),
        rowBox("rc6kbox", "RC6K", false, 3),
        rowBox("buzzerpfdbox", "PFD", true, 3),
        rowBox("rcbox", "RC", false, 4),
        rowBox("externalbox", "crystal or external", true, 4),
    };
    m.rules = {
        pairRule(1, "voltagedisablebox", "voltageenablebox"),
        pairRule(2, "timebasertcbox", "timebasercbox"),
        BoxRule::firstMarked(3, layout::names({"rc2kbox", "rc4kbox", "rc6kbox", "buzzerpfdbox"})),
        pairRule(4, "rcbox", "externalbox"),
    };
    DeskSheet d;
    d.optionGrids = optionGridNames(4);
    d.leftOptionRows = 4;
    d.checkRows = checksWithCheck6Again(layout::names({"DBGrid2", "DBGrid3", "DBGrid4", "DBGrid5", "DBGrid6"}));
    m.layout = deskSheet(d);
    return m;
}

// kn01, chip type 5: oscillator, LCD commons and type, wake-up of PA0..PA7
// and PB4..PB7, fifteen pairs.
Member kn01()
{
    Member m = deskMember("kn01", "Tpconfirmkn01", "confirm kn01", 5, "confirmakn01.DB", 79, {15, 5, 5},
        ChipNodePlace::at(3, 0), ChecksumKind::HexBytes);
    m.handlers.fileGridsPost = true;
    m.handlers.button1RunsLabelCopy = true;
    m.boxes = {
        rowBox("rcbox", "RC", true, 1),
        rowBox("crystalbox", "crystal", false, 1),
        rowBox("common3box", "3 common", false, 2),
        rowBox("common4box", "4 common", true, 2),
        rowBox("lcdctypebox", "C-type", true, 3),
        rowBox("lcdrtypebox", "R-type", false, 3),
    };
    m.rules = {pairRule(1, "rcbox", "crystalbox"), pairRule(2, "common3box", "common4box"), pairRule(3, "lcdctypebox", "lcdrtypebox")};
    auto wake = [&m](int option, const QString& pin) {
        const QString no = pin + QStringLiteral("nowakeupbox"), yes = pin + QStringLiteral("wakeupbox");
        m.boxes.append({no, QStringLiteral("No"), false, -1, -1, option});
        m.boxes.append({yes, QStringLiteral("Yes"), true, -1, -1, option});
        m.rules.append(BoxRule::pair(option, no, yes));
    };
    for (int k = 0; k < 8; ++k)
        wake(4 + k, QStringLiteral("pa%1").arg(k));
    for (int k = 4; k < 8; ++k)
        wake(8 + k, QStringLiteral("pb%1").arg(k));
    DeskSheet d;
    d.optionGrids = optionGridNames(15);
    d.leftOptionRows = 15;
    d.checkRows = checkRows(6);
    m.layout = deskSheet(d);
    return m;
}

// km01, chip type 4: 32k, commons, timer, buzzer, the PA0..PA3 pull-up and
// wake-up choices, PB0/PB1 or segments; nine check rows.
Member km01()
{
    Member m = deskMember("km01", "Tpconfirmkm01", "confirm km01", 4, "confirmakm01.DB", 79, {10, 8, 5},
        ChipNodePlace::at(2, 0), ChecksumKind::ObjWords);
    m.handlers.fileGridsPost = true;
    m.handlers.button1RunsLabelCopy = true;
    m.boxes = {
        rowBox("disable32kbox", "32k disable", false, 1),
        rowBox("enable32kbox", "32k enable", true, 1),
        rowBox("common3box", "3 common", false, 2),
        rowBox("common4box", "4 common", true, 2),
        rowBox("timer32box", "timer 2hz", true, 3),
        rowBox("timer2kbox", "timer 128hz", false, 3),
        rowBox("buzzerpfdbox", "PFD", true, 4),
        rowBox("buzzer2kbox", "2khz", false, 4),
        rowBox("buzzer4kbox", "4khz", false, 4),
        rowBox("buzzer6kbox", "6khz", false, 4),
    };
    m.rules = {
        pairRule(1, "disable32kbox", "enable32kbox"),
        pairRule(2, "common3box", "common4box"),
        pairRule(3, "timer32box", "timer2kbox"),
        BoxRule::firstMarked(4, layout::names({"buzzerpfdbox", "buzzer2kbox", "buzzer4kbox", "buzzer6kbox"})),
    };
    for (int k = 0; k < 4; ++k) {
        const QString pin = QStringLiteral("pa%1").arg(k);
        const QStringList three = {pin + QStringLiteral("phrkbwbox"), pin + QStringLiteral("phrnokbwbox"),
            pin + QStringLiteral("nophrnokbwbox")};
        m.boxes.append({three[0], QStringLiteral("phr_kbw"), true, -1, -1, 5 + k});
        m.boxes.append({three[1], QStringLiteral("phr_NOkbw"), false, -1, -1, 5 + k});
        m.boxes.append({three[2], QStringLiteral("NOphr_NOkbw"), false, -1, -1, 5 + k});
        m.rules.append(BoxRule::firstMarked(5 + k, three));
    }
    m.boxes.append(rowBox("pb0selectbox", "PB0 select", false, 9));
    m.boxes.append(rowBox("seg11selectbox", "SEG11 select", true, 9));
    m.boxes.append(rowBox("pb1selectbox", "PB1 select", false, 10));
    m.boxes.append(rowBox("seg12selectbox", "SEG12 select", true, 10));
    m.rules.append(pairRule(9, "pb0selectbox", "seg11selectbox"));
    m.rules.append(pairRule(10, "pb1selectbox", "seg12selectbox"));

    // Option 10 in DBGrid2; CHECK6, CHECK7 and both cells of row 8 editable.
    DeskSheet d;
    d.optionGrids = optionGridNames(9) << QStringLiteral("DBGrid2");
    d.leftOptionRows = 10;
    d.optionLabelWidth = 130;   // three wide boxes on the pin rows
    d.checkRows = checkRows(9, 10);
    d.checkRows[5].editable = QStringList{QStringLiteral("CHECK6")};
    d.checkRows[6].editable = QStringList{QStringLiteral("CHECK7")};
    d.checkRows[7].editable = QStringList{QStringLiteral("CHECK8ID"), QStringLiteral("CHECK8")};
    m.layout = deskSheet(d);
    return m;
}

// kf02, chip type 8: thirteen pairs and two four-way options.
Member kf02()
{
    Member m = deskMember("kf02", "Tpconfirmkf02", "confirm kf02", 8, "confirmakf02.DB", 79, {15, 8, 5},
        ChipNodePlace::at(5, 1), ChecksumKind::ObjWords);
    m.boxes = {
        rowBox("rc32kbox", "RC", true, 1),          rowBox("rtcbox", "RTC", false, 1),
        rowBox("rt1box", "RT1", false, 2),          rowBox("pb0box", "PB0", true, 2),
        rowBox("seg12box", "SEG12", true, 3),       rowBox("pb1box", "PB1", false, 3),
        rowBox("seg13box", "SEG13", false, 4),      rowBox("pb2box", "PB2", true, 4),
        rowBox("seg14box", "SEG14", false, 5),      rowBox("pb3box", "PB3", true, 5),
        rowBox("seg24box", "SEG24", false, 6),      rowBox("pc0box", "PC0", true, 6),
        rowBox("seg25box", "SEG25", false, 7),      rowBox("pc1box", "PC1", true, 7),
        rowBox("seg26box", "SEG26", false, 8),      rowBox("pc2box", "PC2", true, 8),
        rowBox("seg27box", "SEG27", false, 9),      rowBox("pc3box", "PC3", true, 9),
        rowBox("seg11seg10box", "SEG11  SEG10", false, 10), rowBox("el2el1box", "EL2  EL1", true, 10),
        rowBox("common3box", "3 common", false, 11), rowBox("common4box", "4 common", true, 11),
        rowBox("seg31seg30seg29box", "SEG31 SEG30 SEG29", false, 12), rowBox("rt2rr2cx2box", "RT2 RR2 CX2", true, 12),
        rowBox("ctypebox", "C type", false, 13),    rowBox("rtypebox", "R type", true, 13),
        rowBox("rc32koscbox", "32khz", true, 14),   rowBox("rc64kbox", "64khz", true, 14),
        rowBox("rc128kbox", "rc128khz", false, 14), rowBox("rc256kbox", "rc256khz", false, 14),
        rowBox("nobuzzerbox", "no buzzer", true, 15), rowBox("buzzer2kbox", "2khz", false, 15),
        rowBox("buzzer4kbox", "4khz", false, 15),   rowBox("buzzer5point3kbox", "5.3khz", false, 15),
    };
    // The boxes are listed in choice order: each pair's first box belongs to
    // a marked first choice.
    for (int option = 1; option <= 13; ++option)
        m.rules.append(BoxRule::pair(option, m.boxes.at(2 * (option - 1)).name, m.boxes.at(2 * option - 1).name));
    m.rules.append(BoxRule::firstMarked(14, layout::names({"rc32koscbox", "rc64kbox", "rc128kbox", "rc256kbox"})));
    m.rules.append(
        BoxRule::firstMarked(15, layout::names({"nobuzzerbox", "buzzer2kbox", "buzzer4kbox", "buzzer5point3kbox"})));
    DeskSheet d;
    d.optionGrids = optionGridNames(15);
    d.leftOptionRows = 15;
    d.checkRows = checkRows(6);
    m.layout = deskSheet(d);
    return m;
}

// ki02, chip type 1 (form `Tpconfirmki90`): the oscillator frequency, set
// before the keys are read. Its footer (the form version and the date) is
// the family's, shown and printed once.
Member ki02()
{
    Member m = deskMember("ki90", "Tpconfirmki90", "confirm ki02", 1, "confirmaki02.DB", 61, {1, 8, 5},
        ChipNodePlace::at(0, 0), ChecksumKind::HexBytes);
    m.boxStep = BoxStep::BeforeKeys;
    m.boxes = {rowBox("a364mbox", "3.64MHz", false, 1), rowBox("a455kbox", "455KHz", false, 1)};
    m.rules = {pairRule(1, "a364mbox", "a455kbox")};
    DeskSheet d;
    d.optionGrids = optionGridNames(1);
    d.leftOptionRows = 1;
    d.checkRows = checkRows(8, 9);
    d.checkRows[5].editable = QStringList{QStringLiteral("CHECK6")};
    d.checkRows[6].editable = QStringList{QStringLiteral("CHECK7")};
    d.checkRows[7].editable = QStringList{QStringLiteral("CHECK8ID"), QStringLiteral("CHECK8")};
    m.layout = deskSheet(d);
    for (GridDef& g : m.layout.grids)
        if (g.name == QLatin1String("customergrid"))
            g.editable.append(QStringLiteral("DATE"));
    return m;
}

// The oscillator rule of ki03, ki03a and ki03b: a marked first choice is
// 455 kHz with a resonator, else a marked second choice 3.64 MHz with a
// resonator, else RC at 455 kHz.
void addKi03Boxes(Member& m)
{
    m.boxes = {
        rowBox("a455kbox", "455KHz", false, 1),
        rowBox("a364mbox", "3.64MHz", false, 1),
        rowBox("rcbox", "RC", false, 2),
        rowBox("resonatorbox", "RESONATOR", false, 2),
    };
    m.rules = {BoxRule::branchRule(1,
        {{1, layout::names({"a455kbox", "resonatorbox"})}, {2, layout::names({"a364mbox", "resonatorbox"})}},
        layout::names({"rcbox", "a455kbox"}))};
}

// ki03, chip type 2 (form `Tpconfirmks02`): boxes before the keys; both
// cells of check row 8 editable.
Member ki03()
{
    Member m = deskMember("ks02", "Tpconfirmks02", "confirm ki03", 2, "confirmaki03.DB", 63, {2, 8, 5},
        ChipNodePlace::at(0, 1), ChecksumKind::HexBytes);
    m.boxStep = BoxStep::BeforeKeys;
    addKi03Boxes(m);
    DeskSheet d;
    d.optionGrids = optionGridNames(2);
    d.leftOptionRows = 2;
    d.checkRows = checkRows(9, 10);
    d.checkRows[5].editable = QStringList{QStringLiteral("CHECK6")};
    d.checkRows[6].editable = QStringList{QStringLiteral("CHECK7")};
    d.checkRows[7].editable = QStringList{QStringLiteral("CHECK8ID"), QStringLiteral("CHECK8")};
    m.layout = deskSheet(d);
    return m;
}

// ki03a, chip type 11: the same rule; every check field copied.
Member ki03a()
{
    Member m = deskMember("ki03a", "Tpconfirmki03a", "confirm ki03a", 11, "confirmaki03a.DB", 63, {2, 9, 9},
        ChipNodePlace::at(0, 2), ChecksumKind::HexBytes);
    m.boxStep = BoxStep::BeforeKeys;
    addKi03Boxes(m);
    DeskSheet d;
    d.optionGrids = optionGridNames(2);
    d.leftOptionRows = 2;
    d.checkRows = checkRows(9, 10);
    d.checkRows[5].editable = QStringList{QStringLiteral("CHECK6")};
    d.checkRows[6].editable = QStringList{QStringLiteral("CHECK7")};
    m.layout = deskSheet(d);
    return m;
}

// kx02, chip type 10: live check rows 1 to 5; the buzzer clock of option 1.
Member kx02()
{
    Member m = deskMember("kx02", "Tpconfirmkx02", "confirm kx02", 10, "confirmakx02.DB", 97, {4, 8, 5},
        ChipNodePlace::at(7, 1), ChecksumKind::ObjWords);
    m.handlers.liveCheckRows = 5;
    m.boxes = {
        rowBox("buzzerpfdbox", "PFD", true, 1),
        rowBox("rc2kbox", "RC2K", false, 1),
        rowBox("rc4kbox", "RC4K", false, 1),
        rowBox("rc6kbox", "RC6K", false, 1),
    };
    m.rules = {BoxRule::firstMarked(1, layout::names({"buzzerpfdbox", "rc2kbox", "rc4kbox", "rc6kbox"}))};
    DeskSheet d;
    d.optionGrids = optionGridNames(1);
    d.leftOptionRows = 1;
    d.checkRows = checksWithCheck6Again(layout::names({"DBGrid2", "DBGrid3"}));
    m.layout = deskSheet(d);
    return m;
}

// kq02, chip type 9: supply voltage and clock; CHECK6 shown four times.
Member kq02()
{
    Member m = deskMember("kq02", "Tpconfirmkq02", "confirm kq02", 9, "confirmakq02.DB", 97, {2, 8, 5},
        ChipNodePlace::at(6, 1), ChecksumKind::ObjWords);
    // Listed in their places on the rows: "3V" before "5V", "one pin RC"
    // before "RTC 32KHz".
    m.boxes = {
        rowBox("voltage3vbox", "3V", true, 1),
        rowBox("voltage5vbox", "5V", false, 1),
        rowBox("onepinrcbox", "one pin RC", false, 2),
        rowBox("rtc32kbox", "RTC 32KHz", true, 2),
    };
    m.rules = {pairRule(1, "voltage5vbox", "voltage3vbox"), pairRule(2, "rtc32kbox", "onepinrcbox")};
    DeskSheet d;
    d.optionGrids = optionGridNames(2);
    d.leftOptionRows = 2;
    d.checkRows = checksWithCheck6Again(layout::names({"DBGrid2", "DBGrid3", "DBGrid4"}));
    m.layout = deskSheet(d);
    return m;
}

} // namespace
} // namespace sheetdesk2

QList<Member> sheetdeskOwnLayoutMembers()
{
    using namespace sheetdesk2;
    return {kz01(), kw02(), kn01(), km01(), kf02(), ki02(), ki03(), ki03a(), kx02(), kq02()};
}

} // namespace sheets
