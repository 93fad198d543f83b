#pragma once
// A sheet form laid out from a short plan: which option rows stand in the
// left column below the file rows and which at the head of the right one,
// how many check rows follow, which further rows close the right column and
// where the signatures go. The option boxes of a row lie over its value cell
// from left to right; a row whose boxes need more than one line of the cell
// grows by a line for each further line, and its boxes get their places.
#include "sheets/family/member.h"

#include <initializer_list>

namespace sheets::layout {

struct PlanRow {
    QString grid;          // the grid's control name
    int option = 0;        // the option row it shows (OPTIONnID, OPTIONn); 0: `fields` instead
    QStringList fields;    // a two-field row of other fields (label, value)
    bool valueEditable = false;
};

PlanRow optionAt(const char* grid, int option);
// A row of a check label and value (the value may be typed into).
PlanRow checkAt(const char* grid, int check);

struct SheetPlan {
    QSize size = QSize(984, 737);
    QList<PlanRow> left;           // below the option heading, in this order
    QList<PlanRow> right;          // at the head of the right column, from the title line
    // Left rows that would pass the bottom of the left column continue at the
    // head of the right column, before the rows of `right`.
    bool overflowRight = true;
    int checkRows = 5;             // check1grid .. check<n>grid
    int editableFrom = 6;          // check values from this row on may be typed into
    QList<PlanRow> afterChecks;    // further rows of the right column below the check rows
    // The signature headings and edits across the sheet below both columns;
    // else below the check rows in the right column.
    bool signaturesAcross = false;
    int labelWidth = 160;          // the label cell of an option row
};

// The rows 1..n as option rows named `optiongrid`, `option2grid`, ...
QList<PlanRow> optionRows(int first, int last);

// The width a check box is given for its caption when its row lays it out.
int estimatedBoxWidth(const QString& caption);

// Lays out m's form from the plan and places its row boxes (see above).
void applyPlan(Member& m, const SheetPlan& plan);

// One check box of a group on an option row: control name, caption, state
// in the form before the first fill.
struct BoxItem {
    const char* name;
    const char* caption;
    bool on = false;
};

// The groups of a box table, each added with its rule on option `option`:
// a pair whose marked first choice checks `a` (the other box otherwise);
// first-marked of k (choices 1..k-1 check their boxes, none of them the
// last); the first-marked walk (no fallback); each-marked.
void addPair(Member& m, int option, BoxItem first, BoxItem second, const char* a);
void addFirstMarked(Member& m, int option, std::initializer_list<BoxItem> boxes);
void addWalk(Member& m, int option, std::initializer_list<BoxItem> boxes);
void addEach(Member& m, int option, std::initializer_list<BoxItem> boxes);
// The touch-pad range boxes tp0box "tp0", tp01box "tp0-1", ... (count of
// them), every marked choice checking its box or only the first marked one.
void addTouchPads(Member& m, int option, int count, bool eachMarked);
// "low level", "falling edge", "rising edge", "dual edge" as first-marked of 4.
void addTrigger(Member& m, int option, const char* low, const char* falling, const char* rising, const char* dual,
    bool dualOn);

} // namespace sheets::layout
