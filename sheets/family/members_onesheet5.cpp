// Members of the third group of single-chip sheet programs beyond kd04 to
// kd01: kh01 (both builds carry the ka02 sheet), kw02, ka01 (also ka01d),
// ka04, ka03, kx01, kw01, ka05, kx02, ki01v (also ki01w), ki01, kp04iic
// (also kp04, kp01 and kp04spi), ki08, kq01 and kq02.
//
// These sheets put their option rows below the file rows on the left and at
// the head of the right column, the check list and its rows below them on
// the right, and the signature headings and edits across the sheet below
// both columns.
#include "sheets/family/members.h"
#include "sheets/family/sheetplan.h"

namespace sheets {

namespace onesheet5 {
namespace {

using namespace layout;

Member row(const char* code, const char* formClass, const char* caption, const char* table, const LabelCounts& labels,
    const char* labelCopy, NameSource names = NameSource::ConfirmLetterBody)
{
    Member m = singleSheetMember(QString::fromLatin1(code), QString::fromLatin1(caption), QString::fromLatin1(table),
        97, labels);
    m.formClass = QString::fromLatin1(formClass);
    m.labelCopy = QString::fromLatin1(labelCopy);
    m.names = names;
    m.maskFileKey = QStringLiteral("confirmletteroption");
    return m;
}

void layOut(Member& m, const QList<PlanRow>& left, const QList<PlanRow>& right, const QList<PlanRow>& afterChecks)
{
    SheetPlan plan;
    plan.left = left;
    plan.right = right;
    plan.overflowRight = false;
    plan.checkRows = 5;
    plan.afterChecks = afterChecks;
    plan.signaturesAcross = true;
    applyPlan(m, plan);
}

// Further rows showing CHECK6.
QList<PlanRow> check6Rows(std::initializer_list<const char*> grids)
{
    QList<PlanRow> rows;
    for (const char* g : grids)
        rows.append(checkAt(g, 6));
    return rows;
}

// The ka02 sheet of both builds of onesheetkh01: the names from
// "confirmletterbody" (build 1) or "fileload" (build 2). The two rows after
// CHECK6 show CHECK7 and CHECK8, which its label copy fills.
Member kh01(int build)
{
    Member m = row("kh01", "Tpconfirmka02", "confirm ka02", "confirmaka02.DB", {6, 8, 7}, "copyconfirmtotalsingleka02",
        build == 1 ? NameSource::ConfirmLetterBody : NameSource::FileLoad);
    m.code = QStringLiteral("ka02");
    m.build = build;
    addFirstMarked(m, 1, {{"lowlevel", "low"}, {"fallingedge", "falling"}, {"risingedge", "rising"},
                             {"dualedge", "dual", true}});
    addFirstMarked(m, 2, {{"lowlevel1", "low"}, {"fallingedge1", "falling"}, {"risingedge1", "rising"},
                             {"dualedge1", "dual", true}});
    addPair(m, 3, {"pfdboutputdisable", "disable"}, {"pfdboutputenable", "enable", true}, "pfdboutputenable");
    // CHECK7 and CHECK8 are shown as they were copied: only the CHECK6 value
    // may be typed into.
    PlanRow check7 = checkAt("DBGrid2", 7), check8 = checkAt("DBGrid3", 8);
    check7.valueEditable = check8.valueEditable = false;
    layOut(m, {optionAt("optiongrid", 1), optionAt("option2grid", 2)}, {optionAt("option3grid", 3)},
        {checkAt("check6grid", 6), check7, check8});
    return m;
}

// kw02: a form and code of its own under the multi-chip program's class name.
Member kw02()
{
    Member m = row("kw02", "Tpconfirmkw02icenew", "confirm kw02", "confirmakw02.DB", {5, 8, 5},
        "copyconfirmtotalsinglekw02");
    addPair(m, 1, {"pc1selectbox", "PC1", true}, {"buzzerselectbox", "buzzer"}, "buzzerselectbox");
    addPair(m, 2, {"voltageenablebox", "enable", true}, {"voltagedisablebox", "disable"}, "voltagedisablebox");
    addPair(m, 3, {"timebasercbox", "builtin RC"}, {"timebasertcbox", "RTC 32KHz", true}, "timebasertcbox");
    addFirstMarked(m, 4, {{"rc2kbox", "RC2K"}, {"rc4kbox", "RC4K"}, {"rc6kbox", "RC5.3K"}, {"buzzerpfdbox", "PFD", true}});
    addPair(m, 5, {"externalbox", "crystal or external", true}, {"rcbox", "RC"}, "rcbox");
    layOut(m,
        {optionAt("DBGrid6", 1), optionAt("optiongrid", 2), optionAt("option2grid", 3), optionAt("option3grid", 4)},
        {optionAt("option4grid", 5)}, check6Rows({"check6grid", "DBGrid2", "DBGrid3", "DBGrid4", "DBGrid5"}));
    return m;
}

// ka01 (also delivered as ka01d): its caption names ka03.
Member ka01()
{
    Member m = row("ka01", "Tpconfirmka01", "confirm ka03", "confirmaka01.DB", {6, 8, 5}, "copyconfirmtotalsingleka01");
    addPair(m, 1, {"builtinbox", "internal 910kHz"}, {"externalbox", "external osc"}, "externalbox");
    addFirstMarked(m, 2, {{"rc2kbox", "2.0V"}, {"rc4kbox", "2.2V"}, {"rc6kbox", "3.3V"}, {"buzzerpfdbox", "4.5V", true}});
    addPair(m, 3, {"int0fall", "falling edge"}, {"int0rise", "rising edge", true}, "int0rise");
    addPair(m, 4, {"int1fall", "falling edge"}, {"int1rise", "rising edge", true}, "int1rise");
    addPair(m, 5, {"int2fall", "falling edge"}, {"int2rise", "rising edge", true}, "int2rise");
    addPair(m, 6, {"int3fall", "falling edge"}, {"int3rise", "rising edge", true}, "int3rise");
    layOut(m, {optionAt("optiongrid", 1), optionAt("option2grid", 2), optionAt("option3grid", 3)},
        {optionAt("option4grid", 4), optionAt("DBGrid2", 5), optionAt("DBGrid5", 6)}, check6Rows({"DBGrid3", "DBGrid4"}));
    return m;
}

// ka04: names from "fileload".
Member ka04()
{
    Member m = row("ka04", "Tpconfirmka04", "confirm ka04", "confirmaka04.DB", {6, 8, 5}, "copyconfirmtotalsingleka04",
        NameSource::FileLoad);
    addPair(m, 1, {"bzbdisable", "disable"}, {"bzbenable", "enable", true}, "bzbenable");
    addPair(m, 2, {"pwma2disable", "disable"}, {"pwma2enable", "enable", true}, "pwma2enable");
    addPair(m, 3, {"lvrendisable", "disable"}, {"lvrenenable", "enable", true}, "lvrenenable");
    addFirstMarked(m, 4, {{"rc2kbox", "RC2K"}, {"rc4kbox", "RC4K"}, {"rc6kbox", "RC6K"}, {"buzzerpfdbox", "PFD", true}});
    addPair(m, 5, {"externalrbox", "external R", true}, {"internalrbox", "internal R"}, "internalrbox");
    addPair(m, 6, {"externalbox", "resonator or external", true}, {"rcbox", "RC"}, "rcbox");
    layOut(m, {optionAt("optiongrid", 1), optionAt("option2grid", 2), optionAt("option3grid", 3)},
        {optionAt("option4grid", 4), optionAt("DBGrid3", 5), optionAt("DBGrid4", 6)},
        check6Rows({"check6grid", "DBGrid2"}));
    return m;
}

// The four buzzer boxes of ka03, kw01 and ka05 (the third caption differs).
void buzzer(Member& m, int option, const char* third)
{
    addFirstMarked(m, option, {{"rc2kbox", "RC2K"}, {"rc4kbox", "RC4K"}, {"rc6kbox", third}, {"buzzerpfdbox", "PFD", true}});
}

// ka03: its own label copy.
Member ka03()
{
    Member m = row("ka03", "Tpconfirmka03", "confirm ka03", "confirmaka03.DB", {4, 8, 5}, "copyconfirmtotalsingleka03");
    addFirstMarked(m, 1, {{"builtinbox", "built-in"}, {"resonatorbox", "resonator"}, {"externalbox", "external"},
                             {"builtin2box", "built-in", true}});
    buzzer(m, 2, "RC6K");
    addPair(m, 3, {"inputportbox", "input port", true}, {"resetbox", "reset pin"}, "resetbox");
    addPair(m, 4, {"lvrendisable", "disable"}, {"lvrenenable", "enable", true}, "lvrenenable");
    layOut(m, optionRows(1, 3), {optionAt("option4grid", 4)}, check6Rows({"check6grid"}));
    return m;
}

// kx01 and kx02: one option, whose first choice checks "PFD".
Member kx(const char* code, NameSource names)
{
    const QByteArray c(code);
    const QByteArray formClass = "Tpconfirm" + c, caption = "confirm " + c, table = "confirma" + c + ".DB",
                     copy = "copyconfirmtotal" + c;
    Member m = row(code, formClass.constData(), caption.constData(), table.constData(), {4, 8, 5}, copy.constData(),
        names);
    addFirstMarked(m, 1, {{"buzzerpfdbox", "PFD", true}, {"rc2kbox", "RC2K"}, {"rc4kbox", "RC4K"}, {"rc6kbox", "RC6K"}});
    layOut(m, optionRows(1, 1), {}, check6Rows({"check6grid"}));
    return m;
}

Member kw01()
{
    Member m = row("kw01", "Tpconfirmkw01", "confirm kw01", "confirmakw01.DB", {4, 8, 5}, "copyconfirmtotalkw01");
    addPair(m, 1, {"pc1box", "PC1"}, {"buzzerbox", "Buzzer", true}, "buzzerbox");
    buzzer(m, 2, "RC5.3K");
    addPair(m, 3, {"externalbox", "crystal or external", true}, {"rcbox", "RC"}, "rcbox");
    layOut(m, optionRows(1, 3), {}, check6Rows({"check6grid"}));
    return m;
}

// ka05: the multi-chip program's kw02 copy, with four option labels.
Member ka05()
{
    Member m = row("ka05", "Tpconfirmka05", "confirm ka05", "confirmaka05.DB", {4, 8, 5}, "copyconfirmtotalkw02icenew");
    addPair(m, 1, {"timebasercbox", "internal RC"}, {"timebasertcbox", "RTC 32KHz", true}, "timebasertcbox");
    buzzer(m, 2, "RC6K");
    addPair(m, 3, {"externalbox", "resonator or external", true}, {"rcbox", "RC"}, "rcbox");
    addPair(m, 4, {"lvrendisable", "disable"}, {"lvrenenable", "enable", true}, "lvrenenable");
    layOut(m, optionRows(1, 3), {optionAt("option4grid", 4)}, check6Rows({"check6grid"}));
    return m;
}

// The ki01 sheet: ki01v (also delivered as ki01w) takes MASKFILE from
// "optioncad", ki01 from "confirmletteroption".
Member ki01(const char* code, const char* caption, const char* table, const char* maskFileKey)
{
    Member m = row(code, "Tpconfirmki01", caption, table, {3, 8, 5}, "copyconfirmtotalsingleki01v");
    m.maskFileKey = QString::fromLatin1(maskFileKey);
    addPair(m, 1, {"pd2nmosbox", "NMOS", true}, {"pd2cmosbox", "CMOS"}, "pd2cmosbox");
    addPair(m, 2, {"pd3nmosbox", "NMOS"}, {"pd3cmosbox", "CMOS", true}, "pd3cmosbox");
    addPair(m, 3, {"externalnpnbox", "external npn"}, {"externalpnpbox", "built-in or external pnp", true},
        "externalpnpbox");
    layOut(m, optionRows(1, 3), {}, check6Rows({"check6grid", "DBGrid2", "DBGrid3", "DBGrid4", "DBGrid5"}));
    return m;
}

// kp04iic (also delivered as kp04, kp01 and kp04spi): one option row at the
// head of the right column.
Member kp04iic()
{
    Member m = row("kp04iic", "Tpconfirmkp04", "confirm kp04 iic", "confirmakp04iic.DB", {1, 8, 5},
        "copyconfirmtotalsinglekp04iic");
    addPair(m, 1, {"v3box", "disable"}, {"v5box", "enable", true}, "v5box");
    layOut(m, {}, optionRows(1, 1), check6Rows({"check6grid"}));
    return m;
}

// ki08: no option row and no box; the form class and table carry ki01b.
Member ki08()
{
    Member m = row("ki08", "Tpconfirmki01b", "confirm ki08", "confirmaki01b.DB", {2, 8, 5}, "copyconfirmtotalsingleki08");
    layOut(m, {}, {}, check6Rows({"check6grid", "DBGrid2"}));
    return m;
}

Member kq01()
{
    Member m = row("kq01", "Tpconfirmkq01", "confirm kq01", "confirmakq01.DB", {2, 8, 5}, "copyconfirmtotalkq01");
    addPair(m, 1, {"voltage3vbox", "3V", true}, {"voltage5vbox", "5V"}, "voltage5vbox");
    addPair(m, 2, {"powertypedcbox", "DC", true}, {"powertypeacbox", "AC"}, "powertypeacbox");
    layOut(m, {optionAt("optiongrid", 1), optionAt("DBGrid4", 2)}, {},
        check6Rows({"check6grid", "DBGrid2", "DBGrid3", "DBGrid5"}));
    return m;
}

Member kq02()
{
    Member m = row("kq02", "Tpconfirmkq02", "confirm kq02", "confirmakq02.DB", {2, 8, 5}, "copyconfirmtotalkq02");
    addPair(m, 1, {"voltage3vbox", "3V", true}, {"voltage5vbox", "5V"}, "voltage5vbox");
    addPair(m, 2, {"onepinrcbox", "one pin RC"}, {"rtc32kbox", "RTC 32KHz", true}, "rtc32kbox");
    layOut(m, optionRows(1, 2), {}, check6Rows({"check6grid", "DBGrid2", "DBGrid3", "DBGrid4"}));
    return m;
}

Member as(const Member& m, const char* program, const char* formClass, const char* caption, const char* table)
{
    return deliveredAs(m, QString::fromLatin1(program), QString::fromLatin1(caption), QString::fromLatin1(table),
        QString::fromLatin1(formClass));
}

} // namespace
} // namespace onesheet5

QList<Member> onesheetThirdGroupMoreMembers()
{
    using namespace onesheet5;
    const Member ka01Row = ka01();
    const Member ki01vRow = ki01("ki01v", "confirm ki01(for ku01b verification only)", "confirmaki01v.DB", "optioncad");
    const Member kp04Row = kp04iic();
    return {
        kh01(1),
        kh01(2),
        kw02(),
        ka01Row,
        as(ka01Row, "onesheetka01d", "Tpconfirmka01d", "confirm ka01d", "confirmaka01d.DB"),
        ka04(),
        ka03(),
        kx("kx01", NameSource::FileLoad),
        kw01(),
        ka05(),
        kx("kx02", NameSource::ConfirmLetterBody),
        ki01vRow,
        as(ki01vRow, "onesheetki01w", "Tpconfirmki01", "confirm ki01(for ku01c verification only)", "confirmaki01w.DB"),
        ki01("ki01", "confirm ki01", "confirmaki01.DB", "confirmletteroption"),
        kp04Row,
        as(kp04Row, "onesheetkp04", "Tpconfirmkp04", "confirm kp04 direct", "confirmakp04.DB"),
        as(kp04Row, "onesheetkp01", "Tpconfirmkp01", "confirm kp01", "confirmakp01.DB"),
        as(kp04Row, "onesheetkp04spi", "Tpconfirmkp04", "confirm kp04 spi", "confirmakp04spi.DB"),
        ki08(),
        kq01(),
        kq02(),
    };
}

} // namespace sheets
