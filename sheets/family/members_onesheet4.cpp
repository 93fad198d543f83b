// Members of the single-chip sheet programs from km02 to ki04c: km02, kp06,
// kr05 (also kr07), kr04, kp10, km02l, km01l, kr02, kf03l (also kf03),
// ka08, kr02m, kp07, kf01, kr01, kn01, ki05, ka07, kw03, ki04 (also ki04f and
// ki04d), ki09, kr03mc, kr08 (and the eight programs that deliver it), ki04c
// (also ki04b) and kp01ice.
#include "sheets/family/members.h"
#include "sheets/family/sheetplan.h"

namespace sheets {

namespace onesheet4 {
namespace {

using namespace layout;

// A member of its own program: program "onesheet" + code, the form class,
// caption, chip table and label copy given.
Member row(const char* code, const char* formClass, const char* caption, const char* table, int fields,
    const LabelCounts& labels, const char* labelCopy, NameSource names = NameSource::ConfirmLetterBody)
{
    Member m = singleSheetMember(QString::fromLatin1(code), QString::fromLatin1(caption), QString::fromLatin1(table),
        fields, labels);
    m.formClass = QString::fromLatin1(formClass);
    m.labelCopy = QString::fromLatin1(labelCopy);
    m.names = names;
    m.maskFileKey = QStringLiteral("confirmletteroption");
    return m;
}

// The plain sheets: option rows 1..options in the left column (running on at
// the head of the right one), then the check list, its rows and the
// signatures in the right column.
void plainSheet(Member& m, int options, int checkRows, int editableFrom = 6)
{
    SheetPlan plan;
    plan.left = optionRows(1, options);
    plan.checkRows = checkRows;
    plan.editableFrom = editableFrom;
    applyPlan(m, plan);
}

// km02: seven groups, among them nine segment layouts of which the first
// marked choice checks one.
Member km02()
{
    Member m = row("km02", "Tpconfirmkm02", "confirm km02", "confirmakm025v.DB", 79, {15, 8, 6},
        "copyconfirmtotalsinglekm02");
    addPair(m, 1, {"rtcbox", "RTC"}, {"rc32kbox", "RC16k", true}, "rc32kbox");
    addPair(m, 2, {"bias2box", "c:1/2 bias r:1/3 bias", true}, {"bias3box", "c:1/3 bias r:1/4 bias"}, "bias3box");
    addFirstMarked(m, 3, {{"common3box", "3 com", true}, {"common4box", "4 com", true}, {"common5box", "5 com", true},
                      {"common6box", "6 com", true}});
    addFirstMarked(m, 4, {{"buzzerpfdbox", "PFD", true}, {"buzzer2kbox", "2khz"}, {"buzzer4kbox", "4khz"},
                      {"buzzer6kbox", "6khz"}});
    addWalk(m, 5, {{"segbox", "SEG36-SEG29", true}, {"pd3xbox", "SEG35-SEG29,PD3", true},
                   {"pd2xbox", "SEG34-SEG29,PD3-PD2", true}, {"pd1xbox", "SEG33-SEG29,PD3-PD1", true},
                   {"pd0xbox", "SEG32-SEG29,PD3-PD0", true}, {"pc3xbox", "SEG31-SEG29,PD3-PD0,PC3", true},
                   {"pc2xbox", "SEG30-SEG29,PD3-PD0,PC3-PC2", true}, {"pc1xbox", "SEG29,PD3-PD0,PC3-PC1", true},
                   {"pc0xbox", "PD3-PD0,PC3-PC0", true}});
    addPair(m, 6, {"biastyperbox", "R type"}, {"biastypecbox", "C type", true}, "biastypecbox");
    addPair(m, 7, {"ua10box", "10uA"}, {"ua300box", "300uA", true}, "ua300box");
    plainSheet(m, 15, 6);
    return m;
}

// kp06: its own label copy, which ki05, ka07, kw03 and kr03mc run too; the
// sixteen touch-pad boxes each follow their own choice.
Member kp06()
{
    Member m = row("kp06", "Tpconfirmkp06", "confirm kp06", "confirmkp06.DB", 79, {13, 8, 6},
        "copyconfirmtotalsinglekp06");
    addPair(m, 1, {"disablebox", "disable"}, {"enablebox", "enable", true}, "enablebox");
    addPair(m, 2, {"mclredisablebox", "enable"}, {"mclreenablebox", "disable", true}, "mclreenablebox");
    addFirstMarked(m, 3, {{"v45box", "4.2v"}, {"v42box", "3.3v"}, {"v27box", "3.15v"}, {"v25box", "2.1v", true}});
    addPair(m, 4, {"pwm1box", "timer1"}, {"pwm2box", "timer2", true}, "pwm2box");
    addPair(m, 5, {"disablepc3box", "disable", true}, {"enablepc3box", "enable"}, "enablepc3box");
    addPair(m, 6, {"start0box", "start0"}, {"start1box", "start1", true}, "start1box");
    addTouchPads(m, 7, 16, true);
    plainSheet(m, 13, 6);
    return m;
}

// The trigger, I/O, touch-pad and input groups of kr05 and kr02m.
void krBoxes(Member& m, int pads)
{
    addTrigger(m, 1, "lowbox", "fallingbox", "risingbox", "dualbox", true);
    addPair(m, 2, {"specialiobox", "special io"}, {"normaliobox", "normal io", true}, "specialiobox");
    addTouchPads(m, 3, pads, true);
    addPair(m, 4, {"cmpbox", "CMP", true}, {"smtbox", "SMT"}, "cmpbox");
}

// kr05: its own label copy (kp08's list), which kr02 and kr02m run too.
Member kr05()
{
    Member m = row("kr05", "Tpconfirmkr05", "confirm kr05", "confirmkr05.DB", 89, {17, 5, 5},
        "copyconfirmtotalsinglekr05");
    krBoxes(m, 14);
    plainSheet(m, 4, 5);
    return m;
}

// kr04: two trigger groups, a pin pair and an LVR pair; kp08's label copy.
// The form of this program has no pop-up menu of its own; it is given the
// family's "Print" so that the sheet can be printed at all.
Member kr04()
{
    Member m = row("kr04", "Tpconfirmkr04", "confirm kr04", "confirmkr04.DB", 89, {17, 5, 5},
        "copyconfirmtotalsinglekp08");
    addTrigger(m, 1, "int0low", "int0falling", "int0rising", "int0dual", false);
    addTrigger(m, 2, "int1low", "int1falling", "int1rising", "int1dual", false);
    addPair(m, 3, {"int1pb0", "PB0"}, {"int1pb2", "PB2"}, "int1pb0");
    addPair(m, 4, {"lvrenable", "enable"}, {"lvrdisable", "disable"}, "lvrenable");
    plainSheet(m, 4, 5);
    return m;
}

// The three PWM start pairs of kp10 and kp07.
void pwmStarts(Member& m)
{
    addPair(m, 1, {"pwm0start1", "start1"}, {"pwm0start0", "start0"}, "pwm0start1");
    addPair(m, 2, {"pwm1start1", "start1"}, {"pwm1start0", "start0"}, "pwm1start1");
    addPair(m, 3, {"pwm2start1", "start1"}, {"pwm2start0", "start0"}, "pwm2start1");
    addTrigger(m, 4, "int0low", "int0falling", "int0rising", "int0dual", false);
    addTrigger(m, 5, "int1low", "int1falling", "int1rising", "int1dual", false);
}

Member kp10()
{
    Member m = row("kp10", "Tpconfirmkp10", "confirm kp10", "confirmkp10.DB", 89, {17, 5, 5},
        "copyconfirmtotalsinglekp08");
    pwmStarts(m);
    addPair(m, 6, {"cmp", "CMP"}, {"smt", "SMT"}, "cmp");
    plainSheet(m, 6, 5);
    return m;
}

// km02l: the class name of km02's sheet with a form, table and code of its
// own; the label list of kp06's copy.
Member km02l()
{
    Member m = row("km02l", "Tpconfirmkm02", "confirm km02L", "confirmakm02.DB", 79, {13, 8, 6},
        "copyconfirmtotalsinglekm02l");
    addPair(m, 1, {"rtcbox", "RTC"}, {"rc32kbox", "RC16k", true}, "rc32kbox");
    addPair(m, 2, {"bias2box", "1/2 bias", true}, {"bias3box", "1/3 bias"}, "bias3box");
    addFirstMarked(m, 3, {{"common3box", "3 com", true}, {"common4box", "4 com", true}, {"common5box", "5 com", true},
                      {"common6box", "6 com", true}});
    addFirstMarked(m, 4, {{"buzzerpfdbox", "PFD", true}, {"buzzer2kbox", "2khz"}, {"buzzer4kbox", "4khz"},
                      {"buzzer6kbox", "6khz"}});
    addWalk(m, 5, {{"segbox", "SEG36-SEG29", true}, {"pd3xbox", "SEG35-SEG29,PD3", true},
                   {"pd2xbox", "SEG34-SEG29,PD3-PD2", true}, {"pd1xbox", "SEG33-SEG29,PD3-PD1", true},
                   {"pd0xbox", "SEG32-SEG29,PD3-PD0", true}, {"pc3xbox", "SEG31-SEG29,PD3-PD0,PC3", true},
                   {"pc2xbox", "SEG30-SEG29,PD3-PD0,PC3-PC2", true}, {"pc1xbox", "SEG29,PD3-PD0,PC3-PC1", true},
                   {"pc0xbox", "PD3-PD0,PC3-PC0", true}});
    plainSheet(m, 13, 6);
    return m;
}

// km01l: the multi-chip program's km01 label copy; a stay-on-top form whose
// file grids post on a click and whose hidden Button1 copies the labels
// again; nine check rows (6 to 9 shown as the table holds them).
Member km01l()
{
    Member m = row("km01l", "Tpconfirmkm01", "confirm km01L", "confirmakm01.DB", 79, {10, 8, 5},
        "copyconfirmtotalkm01");
    m.stayOnTop = true;
    m.handlers.fileGridsPost = true;
    m.handlers.button1RunsLabelCopy = true;
    addPair(m, 1, {"enable32kbox", "32k enable", true}, {"disable32kbox", "32k disable"}, "disable32kbox");
    addPair(m, 2, {"common4box", "4 common", true}, {"common3box", "3 common"}, "common3box");
    addPair(m, 3, {"timer2kbox", "timer 128hz"}, {"timer32box", "timer 2hz", true}, "timer32box");
    addFirstMarked(m, 4, {{"buzzerpfdbox", "PFD", true}, {"buzzer2kbox", "2khz"}, {"buzzer4kbox", "4khz"},
                      {"buzzer6kbox", "6khz"}});
    for (int pin = 0; pin <= 3; ++pin) {
        const QByteArray p = "pa" + QByteArray::number(pin);
        const QByteArray a = p + "phrkbwbox", b = p + "phrnokbwbox", c = p + "nophrnokbwbox";
        addFirstMarked(m, 5 + pin, {{a.constData(), "phr_kbw", true}, {b.constData(), "phr_NOkbw"},
                                {c.constData(), "NOphr_NOkbw"}});
    }
    addPair(m, 9, {"seg11selectbox", "SEG11 select", true}, {"pb0selectbox", "PB0 select"}, "pb0selectbox");
    addPair(m, 10, {"seg12selectbox", "SEG12 select", true}, {"pb1selectbox", "PB1 select"}, "pb1selectbox");
    plainSheet(m, 10, 9);
    return m;
}

Member kr02()
{
    Member m = row("kr02", "Tpconfirmkr02", "confirm kr02", "confirmkr02.DB", 89, {17, 5, 5},
        "copyconfirmtotalsinglekr05");
    addTrigger(m, 1, "lowbox", "fallingbox", "risingbox", "dualbox", true);
    addPair(m, 2, {"lvrenbox", "enable"}, {"lvrdisbox", "disable"}, "lvrenbox");
    addPair(m, 3, {"specialiobox", "special io"}, {"normaliobox", "normal io", true}, "specialiobox");
    addTouchPads(m, 4, 10, true);
    addPair(m, 5, {"cmpbox", "CMP", true}, {"smtbox", "SMT"}, "cmpbox");
    plainSheet(m, 5, 5);
    return m;
}

// kf03l (delivered as kf03 too): kf02's label list; options 5 to 8 in grids
// named DBGrid2 to DBGrid5.
Member kf03l()
{
    Member m = row("kf03l", "Tpconfirmkf03l", "confirm kf03L", "confirmakf03l.DB", 81, {17, 8, 5},
        "copyconfirmtotalsinglekf03l");
    addPair(m, 1, {"externalrcbox", "external", true}, {"builtinrcbox", "built-in", true}, "externalrcbox");
    addFirstMarked(m, 2, {{"rc128kbox", "128khz"}, {"rc64kbox", "64khz", true}, {"rc32koscbox", "32khz", true}});
    addFirstMarked(m, 3, {{"nobuzzerbox", "no buzzer", true}, {"buzzer2kbox", "2khz"}, {"buzzer4kbox", "4khz"},
                      {"buzzer5point3kbox", "5.3khz"}});
    addPair(m, 4, {"common3box", "3 common", true}, {"common2box", "2 common"}, "common3box");
    addPair(m, 5, {"fastbox", "fast", true}, {"slowbox", "slow"}, "fastbox");
    SheetPlan plan;
    plan.left = optionRows(1, 4);
    plan.left << optionAt("DBGrid2", 5) << optionAt("DBGrid3", 6) << optionAt("DBGrid4", 7) << optionAt("DBGrid5", 8);
    plan.checkRows = 6;
    applyPlan(m, plan);
    return m;
}

// The oscillator boxes of ka08, ka07 and kw03 (the third reads "HS
// oscillator" on ka08's form, "reserved" on the others).
void oscillators(Member& m, int option, const char* third)
{
    addWalk(m, option, {{"lpbox", "LP oscillator"}, {"xtbox", "XT oscillator"}, {"nobox", third},
                        {"ecbox", "EC: io,clkin"}, {"intrcbox", "INTRC: io,io"}, {"intrc2box", "INTRC: clkout,io"},
                        {"erbox", "ER: io,resistor"}, {"er2box", "ER: clkout,resistor"}});
}

// ka08: kp06's steps under its own name; names and captions are paired as
// the form has them, even where a name says otherwise.
Member ka08()
{
    Member m = row("ka08", "Tpconfirmka08", "confirm ka08", "confirmka08.DB", 79, {13, 8, 6},
        "copyconfirmtotalsingleka08");
    addPair(m, 1, {"disablebox", "enable"}, {"enablebox", "disable", true}, "disablebox");
    addPair(m, 2, {"lvrdisablebox", "disable"}, {"lvrenablebox", "enable", true}, "lvrenablebox");
    addPair(m, 3, {"inputbox", "mclreb"}, {"resetbox", "input", true}, "resetbox");
    addFirstMarked(m, 4, {{"v45box", "4.5v"}, {"v42box", "3.3v"}, {"v27box", "2.4v"}, {"v25box", "2.1v", true}});
    addPair(m, 5, {"pb0box", "PB0", true}, {"pb7box", "PB7"}, "pb7box");
    addPair(m, 6, {"enableadcbox", "vdd 3v"}, {"disableadcbox", "vdd 5v", true}, "disableadcbox");
    oscillators(m, 7, "HS oscillator");
    addFirstMarked(m, 8, {{"box10ns", "10ns"}, {"box0ns", "0ns"}, {"box30ns", "30ns"}, {"box20ns", "20ns", true}});
    plainSheet(m, 13, 5);
    return m;
}

Member kr02m()
{
    Member m = row("kr02m", "Tpconfirmkr02m", "confirm kr02m", "confirmkr02m.DB", 89, {17, 5, 5},
        "copyconfirmtotalsinglekr05");
    krBoxes(m, 10);
    plainSheet(m, 4, 5);
    return m;
}

Member kp07()
{
    Member m = row("kp07", "Tpconfirmkp07", "confirm kp07", "confirmkp07.DB", 89, {17, 5, 5},
        "copyconfirmtotalsinglekp08");
    pwmStarts(m);
    addPair(m, 6, {"lvrenable", "enable"}, {"lvrdisable", "disable"}, "lvrenable");
    addPair(m, 7, {"cmp", "CMP"}, {"smt", "SMT"}, "cmp");
    addPair(m, 8, {"specialio", "special IO"}, {"normalio", "Normal IO"}, "specialio");
    plainSheet(m, 8, 5);
    return m;
}

// kf01: names from "fileload"; the multi-chip program's kf01 label copy;
// check values 6 to 8 may be typed into.
Member kf01()
{
    Member m = row("kf01", "Tpconfirmkf01", "confirmkf01", "confirmakf01.DB", 79, {15, 8, 5}, "copyconfirmtotalkf01",
        NameSource::FileLoad);
    addPair(m, 1, {"rc32kbox", "RC", true}, {"rtcbox", "RTC"}, "rc32kbox");
    addPair(m, 2, {"rt1box", "RT1"}, {"pb0box", "PB0", true}, "rt1box");
    addPair(m, 3, {"seg12box", "SEG12", true}, {"pb1box", "PB1"}, "seg12box");
    addPair(m, 4, {"seg13box", "SEG13"}, {"pb2box", "PB2", true}, "seg13box");
    addPair(m, 5, {"seg14box", "SEG14"}, {"pb3box", "PB3", true}, "seg14box");
    addPair(m, 6, {"seg11seg10box", "SEG11  SEG10"}, {"el2el1box", "EL2  EL1", true}, "seg11seg10box");
    addPair(m, 7, {"common3box", "3 common"}, {"common4box", "4 common", true}, "common3box");
    addFirstMarked(m, 8, {{"rc32koscbox", "32khz", true}, {"rc64kbox", "64khz", true}, {"rc128kbox", "rc128khz"},
                      {"rc256kbox", "rc256khz"}});
    addFirstMarked(m, 9, {{"nobuzzerbox", "no buzzer", true}, {"buzzer2kbox", "2khz"}, {"buzzer4kbox", "4khz"},
                      {"buzzer5point3kbox", "5.3khz"}});
    plainSheet(m, 9, 8);
    return m;
}

Member kr01()
{
    Member m = row("kr01", "Tpconfirmkr01", "confirm kr01", "confirmkr01.DB", 89, {17, 5, 5},
        "copyconfirmtotalsinglekr01");
    addTrigger(m, 1, "lowbox", "fallingbox", "risingbox", "dualbox", true);
    addPair(m, 2, {"a5vbox", "enable", true}, {"a3vbox", "disable"}, "a5vbox");
    addPair(m, 3, {"specialiobox", "special io"}, {"normaliobox", "normal io", true}, "specialiobox");
    addTouchPads(m, 4, 12, true);
    addPair(m, 5, {"cmpbox", "CMP", true}, {"smtbox", "SMT"}, "cmpbox");
    plainSheet(m, 5, 5);
    return m;
}

// kn01: the ROM text is summed; the code file only gives CODEFILE its name.
// Stay-on-top form, file grids that post, Button1 that copies again.
Member kn01()
{
    Member m = row("kn01", "Tpconfirmkn01", "confirm kn01", "confirmakn01.DB", 79, {15, 5, 5},
        "copyconfirmtotalkn01");
    m.checksum = ChecksumKind::RomDump;
    m.stayOnTop = true;
    m.handlers.fileGridsPost = true;
    m.handlers.button1RunsLabelCopy = true;
    addPair(m, 1, {"crystalbox", "crystal"}, {"rcbox", "RC", true}, "rcbox");
    addPair(m, 2, {"common4box", "4 common", true}, {"common3box", "3 common"}, "common3box");
    addPair(m, 3, {"lcdrtypebox", "R-type"}, {"lcdctypebox", "C-type", true}, "lcdctypebox");
    const char* pins[] = {"pa0", "pa1", "pa2", "pa3", "pa4", "pa5", "pa6", "pa7", "pb4", "pb5", "pb6", "pb7"};
    int option = 4;
    for (const char* pin : pins) {
        const QByteArray yes = QByteArray(pin) + "wakeupbox", no = QByteArray(pin) + "nowakeupbox";
        addPair(m, option++, {yes.constData(), "Yes", true}, {no.constData(), "No"}, no.constData());
    }
    plainSheet(m, 15, 6);
    return m;
}

// ki05: kp06's label copy; the option grids are named as the form has them.
Member ki05()
{
    Member m = row("ki05", "Tpconfirmki05", "confirm ki05", "confirmaki05.DB", 79, {13, 8, 6},
        "copyconfirmtotalsinglekp06");
    addFirstMarked(m, 1, {{"builtinbox", "built-in"}, {"resonatorbox", "resonator"}, {"externalbox", "external"},
                      {"builtin2box", "built-in", true}});
    addPair(m, 2, {"timebasercbox", "internal RC"}, {"timebasertcbox", "RTC 32KHz", true}, "timebasertcbox");
    addPair(m, 3, {"biastyperbox", "R type"}, {"biastypecbox", "C type", true}, "biastypecbox");
    addWalk(m, 4, {{"segbox", "SEG33-SEG26", true}, {"pd3xbox", "SEG32-SEG26,PD3", true},
                   {"pd2xbox", "SEG31-SEG26,PD3-PD2", true}, {"pd1xbox", "SEG30-SEG26,PD3-PD1", true},
                   {"pd0xbox", "SEG29-SEG26,PD3-PD0", true}, {"pc3xbox", "SEG28-SEG26,PD3-PD0,PC3", true},
                   {"pc2xbox", "SEG27-SEG26,PD3-PD0,PC3-PC2", true}, {"pc1xbox", "SEG26,PD3-PD0,PC3-PC1", true},
                   {"pc0xbox", "PD3-PD0,PC3-PC0", true}});
    addPair(m, 5, {"externalnpnbox", "external npn"}, {"externalpnpbox", "built-in or external pnp", true},
        "externalpnpbox");
    SheetPlan plan;
    plan.left = {optionAt("optiongrid", 1), optionAt("option2grid", 2), optionAt("option3grid", 3),
        optionAt("option5grid", 4), optionAt("DBGrid2", 5), optionAt("option6grid", 6), optionAt("option7grid", 7),
        optionAt("option8grid", 8), optionAt("option9grid", 9), optionAt("option10grid", 10), optionAt("DBGrid3", 11),
        optionAt("option11grid", 12), optionAt("option12grid", 13)};
    plan.checkRows = 6;
    applyPlan(m, plan);
    return m;
}

// The first four groups of ka07 and kw03.
void ka07Boxes(Member& m)
{
    addPair(m, 1, {"disablebox", "disable"}, {"enablebox", "enable", true}, "enablebox");
    addPair(m, 2, {"lvrdisablebox", "disable"}, {"lvrenablebox", "enable", true}, "lvrenablebox");
    addPair(m, 3, {"inputbox", "input"}, {"resetbox", "resetb", true}, "resetbox");
    addFirstMarked(m, 4, {{"v45box", "4.5v"}, {"v42box", "4.2v"}, {"v27box", "2.7v"}, {"v25box", "2.5v", true}});
}

Member ka07()
{
    Member m = row("ka07", "Tpconfirmka07", "confirm ka07", "confirmka07.DB", 79, {13, 8, 6},
        "copyconfirmtotalsinglekp06");
    ka07Boxes(m);
    addPair(m, 5, {"pb7box", "PB7"}, {"pb0box", "PB0", true}, "pb0box");
    addPair(m, 6, {"enableadcbox", "enable"}, {"disableadcbox", "disable", true}, "disableadcbox");
    oscillators(m, 7, "reserved");
    plainSheet(m, 13, 6);
    return m;
}

// kw03: names from "fileload"; its sheet carries km02l's caption and shows
// no row for option 6.
Member kw03()
{
    Member m = row("kw03", "Tpconfirmkw03", "confirm km02L", "confirmkw03.DB", 79, {13, 8, 6},
        "copyconfirmtotalsinglekp06", NameSource::FileLoad);
    ka07Boxes(m);
    oscillators(m, 5, "reserved");
    SheetPlan plan;
    plan.left = optionRows(1, 5) + optionRows(7, 13);
    plan.checkRows = 6;
    applyPlan(m, plan);
    return m;
}

// The boxes of ki04 and ki04c: the clock pair that keeps its state when
// neither of its choices is marked, the port pairs and the transistor pair.
void ki04Boxes(Member& m)
{
    m.boxes.append(rowBox("a455kbox", "fcpu=fsys", false, 1));
    m.boxes.append(rowBox("a364mbox", "fcpu=fsys/2", true, 1));
    m.rules.append(BoxRule::firstMarkedOrKeep(1, {QStringLiteral("a364mbox"), QStringLiteral("a455kbox")}));
    for (int n = 1; n <= 7; ++n) {
        const QByteArray p = "pb" + QByteArray::number(n);
        const QByteArray nmos = p + "nmosbox", cmos = p + "cmosbox";
        const QByteArray nmosText = "PB" + QByteArray::number(n) + " NMOS";
        const QByteArray cmosText = n == 7 ? QByteArray("PB7 C MOS") : "PB" + QByteArray::number(n) + " CMOS";
        addPair(m, n + 1, {nmos.constData(), nmosText.constData(), n != 7}, {cmos.constData(), cmosText.constData(), n == 7},
            cmos.constData());
    }
    addPair(m, 9, {"externalnpnbox", "external npn"}, {"externalpnpbox", "built-in or external pnp", true},
        "externalpnpbox");
}

// ki04 (also delivered as ki04f and ki04d): the ROM text is summed.
Member ki04()
{
    Member m = row("ki04", "Tpconfirmki04", "confirm ki04", "confirmaki04.DB", 79, {11, 8, 5},
        "copyconfirmtotalsingleki04");
    m.checksum = ChecksumKind::RomDump;
    ki04Boxes(m);
    addFirstMarked(m, 10, {{"yesnobox", "no", true}, {"firsttimebox", "1st  time", true},
                       {"secondtimebox", "2nd  time", true}, {"thirdtimebox", "3rd  time", true}});
    plainSheet(m, 11, 9);
    return m;
}

// ki09: its own mask adder, which counts the first option byte with bit 3
// cleared when the fourth option picks its third choice; six rows of CHECK6.
Member ki09()
{
    Member m = row("ki09", "Tpconfirmki09", "confirm ki09", "confirmaki09.DB", 97, {4, 8, 5},
        "copyconfirmtotalsingleki09");
    m.adders = {Adder::MaskOptionKi09};
    addPair(m, 1, {"resonatorbox", "RESONATOR", true}, {"rcbox", "RC"}, "rcbox");
    addPair(m, 2, {"pd2nmosbox", "NMOS", true}, {"pd2cmosbox", "CMOS"}, "pd2cmosbox");
    addPair(m, 3, {"pd3nmosbox", "NMOS"}, {"pd3cmosbox", "CMOS", true}, "pd3cmosbox");
    addFirstMarked(m, 4, {{"k1box", "1K"}, {"k2box", "2K", true}, {"k1reservedbox", "1K reused", true}});
    SheetPlan plan;
    plan.left = optionRows(1, 4);
    plan.checkRows = 5;
    plan.afterChecks = {checkAt("check6grid", 6), checkAt("DBGrid2", 6), checkAt("DBGrid3", 6),
        checkAt("DBGrid4", 6), checkAt("DBGrid5", 6), checkAt("DBGrid6", 6)};
    applyPlan(m, plan);
    return m;
}

// kr03mc: eight pairs, kp06's label copy.
Member kr03mc()
{
    Member m = row("kr03mc", "Tpconfirmkr03mc", "confirm kr03mc", "confirmkr03mc.DB", 79, {13, 8, 6},
        "copyconfirmtotalsinglekp06");
    addPair(m, 1, {"WDTEenable", "enable", true}, {"WDTEdisable", "disable"}, "WDTEenable");
    addPair(m, 2, {"MCLREBdisable", "disable", true}, {"MCLREBenable", "enable"}, "MCLREBdisable");
    addPair(m, 3, {"LDOS27v", "2.7V"}, {"LDOS42v", "4.2V", true}, "LDOS27v");
    addPair(m, 4, {"LVRS21v", "2.1V"}, {"LVRS33v", "3.3V", true}, "LVRS21v");
    addPair(m, 5, {"INTSpb0", "PB0", true}, {"INTSpc0", "PC0"}, "INTSpb0");
    addPair(m, 6, {"PWM0Spb0", "PB0"}, {"PWM0Spc3", "PC3", true}, "PWM0Spb0");
    addPair(m, 7, {"PWM1Spb1", "PB1"}, {"PWM1Spc4", "PC4"}, "PWM1Spb1");
    addPair(m, 8, {"PWMstart1", "start1"}, {"PWMstart0", "start0"}, "PWMstart1");
    plainSheet(m, 8, 6);
    return m;
}

// kr08: no option boxes; eight other programs deliver it.
Member kr08()
{
    Member m = row("kr08", "Tpconfirmkr08", "confirm kr08", "confirmkr08.DB", 89, {17, 5, 5},
        "copyconfirmtotalsinglekp08");
    plainSheet(m, 6, 5);
    return m;
}

// ki04c (also delivered as ki04b): ki04's form without its last two option
// rows and the four multi-programming boxes; MASKFILE from "optioncad"; the
// ROM text read one line further on.
Member ki04c()
{
    Member m = row("ki04c", "Tpconfirmki04", "confirm ki04(for ki01c verification only)", "confirmaki04C.DB", 79,
        {9, 8, 5}, "copyconfirmtotalsingleki04c");
    m.maskFileKey = QStringLiteral("optioncad");
    m.checksum = ChecksumKind::RomDump;
    m.romDumpLineShift = 1;
    ki04Boxes(m);
    plainSheet(m, 9, 9);
    return m;
}

// kp01ice: the form class and object carry kd01's code; its chip table is
// kd01's; its label copy is the one kd04 and kd01 run.
Member kp01ice()
{
    Member m = row("kp01ice", "Tpconfirmkd01", "confirm tkp01ice", "confirmakd01.DB", 97, {4, 8, 5},
        "copyconfirmtotalsinglekp01ice");
    addPair(m, 1, {"pfdbenablebox", "enable", true}, {"pfdbdisablebox", "disable"}, "pfdbenablebox");
    addTrigger(m, 2, "lowbox", "fallingbox", "risingbox", "dualbox", true);
    addTouchPads(m, 3, 8, false);
    addPair(m, 4, {"v5box", "on(2.1V~3.5V)", true}, {"v3box", "off"}, "v5box");
    SheetPlan plan;
    plan.left = {optionAt("optiongrid", 1), optionAt("option2grid", 2), optionAt("option4grid", 3),
        optionAt("DBGrid2", 4)};
    plan.checkRows = 6;
    applyPlan(m, plan);
    return m;
}

Member as(const Member& m, const char* program, const char* formClass, const char* caption, const char* table)
{
    return deliveredAs(m, QString::fromLatin1(program), QString::fromLatin1(caption), QString::fromLatin1(table),
        QString::fromLatin1(formClass));
}

} // namespace
} // namespace onesheet4

QList<Member> onesheetKm02ToKp01iceMembers()
{
    using namespace onesheet4;
    const Member kr05Row = kr05();
    const Member kf03lRow = kf03l();
    const Member ki04Row = ki04();
    const Member kr08Row = kr08();
    const Member ki04cRow = ki04c();
    return {
        km02(),
        kp06(),
        kr05Row,
        as(kr05Row, "onesheetkr07", "Tpconfirmkr07", "confirm kr07", "confirmkr07.DB"),
        kr04(),
        kp10(),
        km02l(),
        km01l(),
        kr02(),
        kf03lRow,
        as(kf03lRow, "onesheetkf03", "Tpconfirmkf03", "confirm kf03", "confirmakf03.DB"),
        ka08(),
        kr02m(),
        kp07(),
        kf01(),
        kr01(),
        kn01(),
        ki05(),
        ka07(),
        kw03(),
        ki04Row,
        ki09(),
        as(ki04Row, "onesheetki04f", "Tpconfirmki04", "confirm ki04D", "confirmaki04F.DB"),
        as(ki04Row, "onesheetki04d", "Tpconfirmki04", "confirm ki04D", "confirmaki04D.DB"),
        kr03mc(),
        kr08Row,
        as(kr08Row, "onesheetkr09", "Tpconfirmkr09", "confirm kr09", "confirmkr09.DB"),
        as(kr08Row, "onesheetkp12", "Tpconfirmkp12", "confirm kp12", "confirmkp11B.DB"),
        as(kr08Row, "onesheetkp11", "Tpconfirmkp11", "confirm kp11", "confirmkp11.DB"),
        as(kr08Row, "onesheetkp09", "Tpconfirmkp09", "confirm kp09", "confirmkp09.DB"),
        as(kr08Row, "onesheetkr11", "Tpconfirmkr11", "confirm kr11", "confirmkr11.DB"),
        as(kr08Row, "onesheetkr10mc", "Tpconfirmkr10MC", "confirm kr10MC", "confirmkr10MC.DB"),
        as(kr08Row, "onesheetkp11b", "Tpconfirmkp11B", "confirm kp11B", "confirmkp11B.DB"),
        as(kr08Row, "onesheetkr06", "Tpconfirmkr06b", "confirm kr06b", "confirmkr06b.DB"),
        ki04cRow,
        as(ki04cRow, "onesheetki04b", "Tpconfirmki04", "confirm ki04(for ku01b verification only)", "confirmaki04B.DB"),
        kp01ice(),
    };
}

} // namespace sheets
