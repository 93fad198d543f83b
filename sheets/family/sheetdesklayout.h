#pragma once
// Building blocks of the multi-chip program's sheet layouts: the file rows,
// option and check rows, signature headings and texts at given places, and
// one standard arrangement for the sheets whose places are ours to choose.
#include "sheets/family/member.h"

#include <QPoint>

namespace sheets::desklayout {

// The file rows of the left column: CONFIRM across the sheet, then TITLE,
// customer, project, released-file heading, option file, code file,
// checksum and the option heading, one every `pitch` pixels from firstTop.
struct FileRows {
    int confirmLeft = 8;
    int confirmTop = 147;
    int confirmWidth = 937;
    int left = 8;
    int width = 465;
    int firstTop = 171;
    int pitch = 24;
    int height = 25;
    int codeFileHeight = 25;
};
QList<GridDef> fileRows(const FileRows& at);

// Option row n: OPTIONnID in a label cell labelWidth wide, then OPTIONn.
GridDef optionGrid(const QString& name, int n, int left, int top, int width = 465, int height = 25, int labelWidth = 160);
// Check row n: CHECKnID, then CHECKn in a value cell valueWidth wide; the
// fields named in editable accept typing.
GridDef checkGrid(const QString& name, int n, int left, int top, const QStringList& editable = {}, int width = 473,
    int height = 25, int valueWidth = 73);
// The signature headings CUSTOMERSIGID and KORVANSIGID side by side, the
// first cell `split` wide.
GridDef signatureHeadings(int left, int top, int width, int height, int split);
QList<MemoDef> signatureEdits(const QRect& customer, const QRect& korvan);
// The company lines (553 and 433 wide, 33 high, centred, 24 pixels), the
// version (16 pixels) and the bottom date. The version and the date get at
// least kVersionWidth and kDateWidth pixels, so that neither is cut (the
// date keeps its right edge).
inline constexpr int kVersionWidth = 160;
inline constexpr int kDateWidth = 110;
QList<TextDef> texts(const QPoint& company1, const QPoint& company2, const QRect& version, const QRect& date);
// A check box at its place on the form.
CheckBoxDef placed(const char* name, const char* caption, bool checked, int left, int top);

// The standard arrangement: the file rows and the first leftOptionRows
// option rows in the left column; the other option rows at the top of the
// right column, then the check list heading, the check rows, the signature
// headings and the two signature edits; the version and the date at the
// foot, below whichever column ends lower. The form's height follows unless
// it is given; then the signature edits reach down to the texts.
struct CheckRowDef {
    QString grid;
    int n = 1;
    QStringList editable;
};
struct DeskSheet {
    int width = 984;
    QStringList optionGrids;   // one grid name per option row, in option order
    int leftOptionRows = 0;
    int optionLabelWidth = 160;
    QList<CheckRowDef> checkRows;
    int checkValueWidth = 73;
    int height = 0;              // the form's height; 0: as the columns need
    int minEditHeight = 120;     // the signature edits' least height
};
SheetLayout deskSheet(const DeskSheet& d);

// The names optiongrid, option2grid, ..., option<last>grid.
QStringList optionGridNames(int last);
// Check rows check1grid .. check<last>grid; rows from editableFrom on let
// the user type their value.
QList<CheckRowDef> checkRows(int last, int editableFrom = 6);

} // namespace sheets::desklayout
