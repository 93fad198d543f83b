#pragma once
// The touch-pad options as data: which controls show each option and where
// (the option table of the main window), where each option lives in a body
// of the configuration tree (sections and keys), how its value list is made
// from its mark, and which select keys readselectflags walks. One table set
// per build; the code that reads them is shared.
#include "padtuner/controls.h"
#include "padtuner/padstate.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace padtuner {

struct LabelSpec {
    QString name;       // empty: no such label
    QString caption;
    int left = 0;
    int top = 0;
};

// The controls of one option.
struct OptionControls {
    int n = 0;
    QStringList boxes;         // the single box (option 1: its two boxes)
    int width = 70;
    int left = 0;
    int top = 0;
    Panel panel = Panel::Ref;
    bool boxHidden = false;    // created invisible
    bool labelHidden = false;  // caption label created invisible
    QList<LabelSpec> labels;   // the caption label, or the column labels
    LabelSpec heading;         // options 1 and 3
    QStringList columns;       // per-key columns (eight boxes each)
    bool showAfterBuild = false;
    // The open command's rebuild makes these differently (0 / empty: the same).
    int rebuildWidth = 0;
    QString rebuildCaption;
};

// A per-key column: eight boxes, one per key row.
struct ColumnSpec {
    QString name;
    int option = 0;
    int left = 0;
    int width = 70;
};

inline constexpr int kKeyRows = 8;
inline int keyRowTop(int k) { return 96 + 28 * k; }
// Object name of box k of a per-key column, or of key label k.
inline QString columnBoxName(const QString& column, int k)
{
    return column + QLatin1Char('[') + QString::number(k) + QLatin1Char(']');
}
// Object name of the caption label made with a box.
inline QString labelName(const QString& box) { return box + QStringLiteral("label"); }

// One walk of readselectflags: the section, and its select keys with the
// option each feeds; the walk stops after the last one.
struct SelectWalk {
    QString section;
    QList<QPair<QString, int>> keys;
};

// Where an option's list and value live in a body.
struct OptionSource {
    int n = 0;
    QString section;       // the section that holds the list and data keys
    QString listKey;       // mark or text key
    QString dataKey;
    // Text options: count recorded while the items are added (so a key
    // without items leaves it), else before them.
    bool countWhileAdding = false;
};

enum class MarkForm {
    Count,       // characters 1-2: highest value
    WideCount,   // characters 1-4: highest value
    StepCount,   // characters 1-4: step; characters 10-11: highest count
};

enum class ItemForm {
    Decimal,     // n
    Ms,          // n x step, "ms"
    TenthsSec,   // tenths text of n x step, "sec"
    Sec,         // n x step, "sec"
};

// How a value list is made from its mark.
struct ValueListSpec {
    int option = 0;
    MarkForm form = MarkForm::Count;
    int PadState::*step = nullptr;       // StepCount only
    int PadState::*mark = nullptr;
    QStringList PadState::*list = nullptr;
    QString firstItem;                   // a fixed first item, or none
    int firstN = 0;                      // the counts n = firstN .. mark + lastExtra
    int lastExtra = 0;
    ItemForm item = ItemForm::Decimal;
    int guardOption = -1;                // made only while this option is shown
};

// The controls of the main window's design that the tool's routines set:
// name, caption, visible, enabled.
struct DesignControl {
    QString name;
    QString caption;
    bool visible;
    bool enabled;
};
const QList<DesignControl>& designControls();

// The kp04 builds' tables.
const QList<OptionControls>& kp04OptionControls();
const QList<ColumnSpec>& kp04Columns();
const QList<int>& kp04BuildOrder();
const QList<SelectWalk>& kp04SelectWalks();
const QList<OptionSource>& kp04OptionSources();
const QList<ValueListSpec>& kp04ValueLists();

// The kp01 build's tables: nineteen options (no key limit); the per-key
// columns are those of the kp04 builds.
const QList<OptionControls>& kp01OptionControls();
const QList<int>& kp01BuildOrder();
const QList<SelectWalk>& kp01SelectWalks();
const QList<OptionSource>& kp01OptionSources();
const QList<ValueListSpec>& kp01ValueLists();

} // namespace padtuner
