#pragma once
// The member table: one row per sheet of every sheet program, keyed by
// program and build, and in the multi-chip program by chip type. The rows
// live in members_*.cpp, one file per group of programs; the helpers below
// build the parts of a row that repeat from member to member.
#include "sheets/family/member.h"

#include <initializer_list>

namespace sheets {

// Every member of every program, in creation order within a program.
const QList<Member>& memberTable();

// The members of one program, in its creation order.
QList<const Member*> programMembers(const QString& program);
// The member of a single-chip program (build 1 or 2); nullptr when there is none.
const Member* findMember(const QString& program, int build = 1);
// The member a program shows for a chip type; nullptr when there is none.
const Member* findMemberForChipType(const QString& program, int chipType);

// A member whose code another program delivers with its own caption and
// chip table (and, where it has one, its own form class).
Member deliveredAs(const Member& member, const QString& program, const QString& caption, const QString& table,
    const QString& formClass = QString());

// A single-chip program's row with the columns every such program shares:
// program "onesheet" + code, form class "Tpconfirm" + code, the member's own
// label copy "copyconfirmtotalsingle" + code, the chip node walked, the
// mask-option adder, CHECKSUM in four digits and the sheet's "Print" popup.
Member singleSheetMember(const QString& code, const QString& caption, const QString& table, int fieldCount,
    const LabelCounts& labels);

// The rows of each group of programs (called by memberTable()). Each
// members_*.cpp keeps its helpers and rows in a namespace of its own: the
// library's sources compile together in batches, where one file's row
// kf02() must not meet another's.
QList<Member> sheetdeskMembers();
QList<Member> sheetdeskOwnLayoutMembers();   // members_sheetdesk2.cpp
QList<Member> sheetdeskPlacedMembers();      // members_sheetdesk3.cpp
QList<Member> onesheetFirstGroupMembers();   // members_onesheet1.cpp
QList<Member> onesheetThirdGroupMembers();   // members_onesheet3.cpp
QList<Member> onesheetKm02ToKp01iceMembers();   // members_onesheet4.cpp
QList<Member> onesheetThirdGroupMoreMembers();   // members_onesheet5.cpp
QList<Member> onesheetSecondGroupMembers();  // members_onesheet2.cpp

namespace layout {

GridDef grid(const QString& name, const QStringList& fields, int left, int top, int width, int height = 25,
    GridDef::Style style = GridDef::Plain, const QStringList& editable = {}, const QList<int>& widths = {});
// One option row: OPTIONnID and OPTIONn, the label cell labelWidth wide.
GridDef optionRow(const QString& name, int n, int left, int top, int width, int labelWidth, int height = 25);
// One check row: CHECKnID and CHECKn.
GridDef checkRow(const QString& name, int n, int left, int top, int width, int valueWidth, bool valueEditable = false);

// The family's header and file rows in the left column (CONFIRM across the
// sheet, then TITLE, customer, project, released-file heading, option file,
// code file, checksum and the option heading), from the Tops given.
struct CommonRows {
    int left = 8;
    int width = 465;
    int confirmTop = 147;
    int confirmWidth = 937;
    int firstRowTop = 171;     // TITLE; every further row 24 lower
    int codeFileHeight = 30;
};
QList<GridDef> commonRows(const CommonRows& at);

// The company lines, the version and the bottom date.
QList<TextDef> commonTexts(int bottomTop, int dateLeft);

// The right-hand column's lower part: the check list heading at top, its
// rows CHECK1 .. CHECK<checkRows> (values from row editableFrom on accept
// typing), the signature headings and the two signature edits down to
// bottom. Adds the grids and sets the memos of l.
void addCheckColumn(SheetLayout& l, int top, int checkRows, int editableFrom, int bottom);

// A check box at its place on the form, and one laid on the value cell of
// its option row.
CheckBoxDef placedBox(const char* name, const char* caption, bool checked, int left, int top);
CheckBoxDef rowBox(const char* name, const char* caption, bool checked, int option);
// The rule of a pair of boxes for option: firstChoiceBox ticked when the
// option takes its first choice, otherwiseBox when not.
BoxRule pairRule(int option, const char* firstChoiceBox, const char* otherwiseBox);
QStringList names(std::initializer_list<const char*> list);

} // namespace layout

} // namespace sheets
