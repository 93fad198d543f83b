/*
 * Answers look-ups of sheet rows by program, build or chip type, and supplies the builders such
 * rows are put together from. The table is joined once from the group functions and then scanned
 * from the front, and the look-ups hand out pointers into it. The builders return plain values and
 * share no state, so a row can be started with one of them and then adjusted field by field.
 */
#include "sheets/family/members.h"

namespace sheets {

const QList<Member>& memberTable()
{
    // Built on the first call and constant afterwards, so pointers to its rows stay valid for the
    // rest of the program. The group functions run during this initialisation and must not call
    // memberTable() or the look-ups, which would re-enter it.
    static const QList<Member> table = [] {
        QList<Member> all;
        // The order of these lines matters: programMembers() returns rows in table order, and the
        // find functions take the first match.
        all += sheetdeskMembers();
        all += onesheetFirstGroupMembers();
        all += onesheetThirdGroupMembers();
        all += onesheetSecondGroupMembers();
        all += onesheetKm02ToKp01iceMembers();
        all += onesheetThirdGroupMoreMembers();
        return all;
    }();
    return table;
}

QList<const Member*> programMembers(const QString& program)
{
    QList<const Member*> out;
    for (const Member& m : memberTable())
        if (m.program == program)
            out.append(&m);
    return out;
}

// Two rows with the same program and build would hide the later one, since the first match wins.
const Member* findMember(const QString& program, int build)
{
    for (const Member& m : memberTable())
        if (m.program == program && m.build == build)
            return &m;
    return nullptr;
}

const Member* findMemberForChipType(const QString& program, int chipType)
{
    // Single-chip rows carry chip type 0, so the test for a positive type keeps a request for 0
    // from matching one of them.
    for (const Member& m : memberTable())
        if (m.program == program && m.chipType == chipType && chipType > 0)
            return &m;
    return nullptr;
}

Member deliveredAs(const Member& member, const QString& program, const QString& caption, const QString& table,
    const QString& formClass)
{
    // Works on a copy, so the source row is untouched. Chip code, labels, boxes, rules and layout
    // carry over as they are.
    Member m = member;
    m.program = program;
    // Reset so that findMember() with its default build finds the new row even when the source was
    // a second build.
    m.build = 1;
    m.caption = caption;
    m.table = table;
    if (!formClass.isEmpty())
        m.formClass = formClass;
    return m;
}

// Code "kj01" gives program "onesheetkj01" and class "Tpconfirmkj01". Build, chip type and name
// source keep their defaults; boxes, rules and layout start empty and are left to the caller.
Member singleSheetMember(const QString& code, const QString& caption, const QString& table, int fieldCount,
    const LabelCounts& labels)
{
    Member m;
    m.program = QStringLiteral("onesheet") + code;
    m.code = code;
    m.formClass = QStringLiteral("Tpconfirm") + code;
    m.caption = caption;
    m.table = table;
    m.fieldCount = fieldCount;
    m.labels = labels;
    m.labelCopy = QStringLiteral("copyconfirmtotalsingle") + code;
    m.chipNode = ChipNodePlace::walk();
    m.checksum = ChecksumKind::ObjWords;
    m.adders = {Adder::MaskOption};
    m.checksumText = ChecksumText::FourDigits;
    m.handlers.printPopup = true;
    return m;
}

namespace layout {

GridDef grid(const QString& name, const QStringList& fields, int left, int top, int width, int height,
    GridDef::Style style, const QStringList& editable, const QList<int>& widths)
{
    GridDef g;
    g.name = name;
    g.fields = fields;
    g.rect = QRect(left, top, width, height);
    g.style = style;
    g.editable = editable;
    g.widths = widths;
    return g;
}

GridDef optionRow(const QString& name, int n, int left, int top, int width, int labelWidth, int height)
{
    // The value cell takes what the label leaves, so the two widths add up to the grid's.
    return grid(name, {QStringLiteral("OPTION%1ID").arg(n), QStringLiteral("OPTION%1").arg(n)}, left, top, width, height,
        GridDef::Plain, {}, {labelWidth, width - labelWidth});
}

GridDef checkRow(const QString& name, int n, int left, int top, int width, int valueWidth, bool valueEditable)
{
    const QString value = QStringLiteral("CHECK%1").arg(n);
    // Here the value width is given and the label takes the rest: 473 with a value of 73 leaves
    // 400.
    return grid(name, {QStringLiteral("CHECK%1ID").arg(n), value}, left, top, width, 25, GridDef::Plain,
        valueEditable ? QStringList{value} : QStringList{}, {width - valueWidth, valueWidth});
}

// Rows are 25 high but start 24 apart, so neighbours overlap by one pixel. With the default first
// Top of 171 the customer row lies at 195 and the option heading, the last, at 339. Option rows
// placed below should continue from there in the same step.
QList<GridDef> commonRows(const CommonRows& at)
{
    const int l = at.left, w = at.width;
    int top = at.firstRowTop;
    QList<GridDef> rows;
    rows.append(grid(QStringLiteral("confirmgrid"), {QStringLiteral("CONFIRM")}, l, at.confirmTop, at.confirmWidth, 25,
        GridDef::HeadingCentred));
    rows.append(grid(QStringLiteral("titlegrid"), {QStringLiteral("TITLE")}, l, top, w, 25, GridDef::Centred));
    top += 24;
    // The first three cells take 302 together; at the default width of 465 the last gets 163. A
    // width of 302 or less would leave it nothing.
    const QList<int> four = {92, 130, 80, w - 302};
    rows.append(grid(QStringLiteral("customergrid"),
        {QStringLiteral("CUSTOMERID"), QStringLiteral("CUSTOMER"), QStringLiteral("DATEID"), QStringLiteral("DATE")}, l, top,
        w, 25, GridDef::Plain, {QStringLiteral("CUSTOMER")}, four));
    top += 24;
    rows.append(grid(QStringLiteral("projectgrid"),
        {QStringLiteral("PROJECTID"), QStringLiteral("PROJECT"), QStringLiteral("CODENOID"), QStringLiteral("CODENO")}, l,
        top, w, 25, GridDef::Plain, {QStringLiteral("PROJECT")}, four));
    top += 24;
    rows.append(grid(QStringLiteral("releasefilegrid"), {QStringLiteral("RELEASEFILE")}, l, top, w, 25, GridDef::Heading));
    top += 24;
    const QList<int> two = {190, w - 190};
    rows.append(grid(QStringLiteral("maskfilegrid"), {QStringLiteral("MASKFILEID"), QStringLiteral("MASKFILE")}, l, top, w,
        25, GridDef::Plain, {}, two));
    top += 24;
    rows.append(grid(QStringLiteral("codefilegrid"), {QStringLiteral("CODEFILEID"), QStringLiteral("CODEFILE")}, l, top, w,
        at.codeFileHeight, GridDef::Plain, {}, two));
    // The step stays 24 whatever codeFileHeight is, so a taller code file row reaches into the
    // checksum row instead of moving it down.
    top += 24;
    rows.append(grid(QStringLiteral("checksumgrid"), {QStringLiteral("CHECKSUMID"), QStringLiteral("CHECKSUM")}, l, top, w,
        25, GridDef::Plain, {}, two));
    top += 24;
    rows.append(grid(QStringLiteral("releaseoptiongrid"), {QStringLiteral("RELEASEOPTION")}, l, top, w, 25,
        GridDef::Heading));
    return rows;
}

// The company lines have fixed places; bottomTop moves the version and date together, and dateLeft
// just the date.
QList<TextDef> commonTexts(int bottomTop, int dateLeft)
{
    return {
        {QStringLiteral("company1text"), QStringLiteral("COMPANY1"), QRect(200, 40, 553, 33), 24, true},
        {QStringLiteral("company2text"), QStringLiteral("COMPANY2"), QRect(256, 88, 433, 33), 24, true},
        {QStringLiteral("vetsiontext"), QStringLiteral("VERSION"), QRect(8, bottomTop, 160, 25), 16, false},
        {QStringLiteral("datetext"), QStringLiteral("BOTTOMDATE"), QRect(dateLeft, bottomTop, 120, 33), 16, false},
    };
}

// Grids are appended but memos are replaced, so further memos must be added after this call. With
// top 171 and 10 check rows, the rows run from 195 to 411, the signature headings lie at 435 and
// the edits start at 459; bottom must lie below that for the edits to have any height.
void addCheckColumn(SheetLayout& l, int top, int checkRows, int editableFrom, int bottom)
{
    l.grids.append(grid(QStringLiteral("checklistgrid"), {QStringLiteral("CHECKLIST")}, 472, top, 473, 25, GridDef::Heading));
    // An editableFrom above checkRows makes no value editable, and 1 makes them all so.
    for (int n = 1; n <= checkRows; ++n)
        l.grids.append(checkRow(QStringLiteral("check%1grid").arg(n), n, 472, top + 24 * n, 473, 73, n >= editableFrom));
    const int sigTop = top + 24 * (checkRows + 1);
    l.grids.append(grid(QStringLiteral("customersiggrid"), {QStringLiteral("CUSTOMERSIGID"), QStringLiteral("KORVANSIGID")},
        472, sigTop, 473, 25, GridDef::Heading, {}, {241, 232}));
    const int editTop = sigTop + 24;
    // The second edit starts on the first one's last pixel column, 712, and ends level with the
    // 473 wide grids above.
    l.memos = {
        {QStringLiteral("customersigedit"), QStringLiteral("CUSTOMERSIG"), QRect(472, editTop, 241, bottom - editTop)},
        {QStringLiteral("korvansigedit"), QStringLiteral("KORVANSIG"), QRect(712, editTop, 233, bottom - editTop)},
    };
}

BoxRule pairRule(int option, const char* firstChoiceBox, const char* otherwiseBox)
{
    return BoxRule::pair(option, QString::fromLatin1(firstChoiceBox), QString::fromLatin1(otherwiseBox));
}

CheckBoxDef placedBox(const char* name, const char* caption, bool checked, int left, int top)
{
    return {QString::fromLatin1(name), QString::fromLatin1(caption), checked, left, top, 0};
}

CheckBoxDef rowBox(const char* name, const char* caption, bool checked, int option)
{
    // The negative place marks the box as unplaced, so the option number decides the row it is
    // laid on.
    return {QString::fromLatin1(name), QString::fromLatin1(caption), checked, -1, -1, option};
}

QStringList names(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* n : list)
        out.append(QString::fromLatin1(n));
    return out;
}

} // namespace layout

} // namespace sheets
