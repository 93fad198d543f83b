#pragma once
// The option lines of a chip: an option file, the option text of a ROM text.
// Both programs and both ROM conversions read them here, so one option line
// names one choice wherever it is read.
//
// Layout. The chip's option template (its option CAD file) fixes it: three
// header lines, then the template's option lines (one per option of the
// chip's option tree, and the lines some chips carry besides: the touch-pad
// tool's lines, a clock's RC/resonator line), then "OPTION END". An option
// list is laid out as the chip's when its lines from line 3 on carry the
// template's option numbers ("OPTION4", "OPTION" without one, "OPTION END")
// in the template's order; header lines are free text.
//
// Choices. Item i of the option tree reads its own line: list line i + 3
// (chip type 40: i + 6; the kp04 chips 42, 49, 53, 54: i + 9, or i + 19 in
// a list laid out with the touch-pad lines first). The value is the digits
// after the option number and its blank ("OPTION13 0001 ..." -> "0001"),
// decoded by the choice count and the chip type's rule. A value that names
// no choice of the item is refused, with the line named.
//
//     const OptionItems items = optionItems(chipOptionNode);
//     const OptionReading r = readOptionChoices(list, chipType, items);
//     if (!r.ok()) refuse(lineFault("option file", r.line, list.value(r.line), r.why));
#include "chip/maskoption/maskbytes.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace korvan {
class TreeNode;
}

namespace rigdesk {

// One option of the chip as the option tree holds it: its choices' texts
// and the first choice that carries the marker (-1: none).
struct OptionItem {
    QStringList choices;
    int marked = -1;
};
using OptionItems = QList<OptionItem>;

// The options (children) of a chip's node in the option tree; none for null.
OptionItems optionItems(const korvan::TreeNode* chipOptions);

// A chip's options as a build that runs on another thread takes them: a copy
// of what ChipOptions gives (its items), refused with it. None given is
// refused too: no mask byte is built from no options.
class TakenOptions {
public:
    TakenOptions() : m_refusal(ChipOptions().refusal()) {}
    explicit TakenOptions(const ChipOptions& options)
        : m_items(optionItems(options.node())), m_refusal(options.refusal())
    {
    }
    [[nodiscard]] const QString& refusal() const { return m_refusal; }
    const OptionItems& items() const { return m_items; }
    // What a build refused for them says (optionsRefusedText).
    QString refusedText() const;

private:
    OptionItems m_items;
    QString m_refusal;
};

// "OPTION" and the number that follows it ("OPTION10"), "OPTION" for a line
// without a number, "OPTION END" for the end line (blanks after it aside);
// empty for a line that is no option line.
QString optionLabel(const QString& line);

// Where an option list (with its end line) departs from the template's
// layout: `line` the list line at fault (from 0; -1 when the list follows
// the template) and `why` what is wrong with it. An empty template checks
// nothing.
struct LayoutFault {
    int line = -1;
    QString why;
    [[nodiscard]] bool ok() const { return line < 0; }
};
[[nodiscard]] LayoutFault optionLayoutFault(const QStringList& list, const QStringList& optionTemplate);

// An option list of chip types 29, 31, 32 and 55 made without the
// transistor option's line (as older option files are) gets the line
// "OPTION3 1 Built-in transistor or external PNP transistor" (29) or
// "OPTION10 1 ..." (31, 32, 55) where the template has that option. A list
// that has the line, or a template without it, is left as it is.
void insertMissingTransistorLine(QStringList& list, int chipType, const QStringList& optionTemplate);

// The choice each item's line names: `choices` one index per item, or the
// line at fault (from 0) and why.
struct [[nodiscard]] OptionReading {
    QList<int> choices;
    int line = -1;
    QString why;
    [[nodiscard]] bool ok() const { return why.isEmpty(); }
};
OptionReading readOptionChoices(const QStringList& list, int chipType, const OptionItems& items);

// The list line that holds item 0's value.
int firstOptionLine(const QStringList& list, int chipType, int itemCount);

// The choice index of a decimal reading of binary digits: "0","1","10","11",
// ... to 0, 1, 2, 3 ...; a value that is not made of at most maxDigits
// binary digits keeps its number.
int binaryDigitsIndex(int value, int maxDigits);

// An option list checked for the chip: laid out as its option template and
// every option line naming a choice its option tree has. Empty when it
// fits; else the line at fault ("Line N of the <what>, "...", why.").
QString optionListFault(const QStringList& list, int chipType, const QStringList& optionTemplate,
    const OptionItems& items, const QString& what);

// The items whose chosen choice differs between the option lines and the
// option tree, as the lines of a message (one per item: the list line, its
// text, the choice it names and the tree's choice, each by its place and the
// tree's by its text too); empty when they agree. The list must have read
// (readOptionChoices ok).
QStringList optionChoiceDifferences(const QStringList& list, int chipType, const OptionItems& items,
    const OptionReading& reading, const QString& listName);

// The line of an option at template line `line` where the code-option table
// holds no text for its choice (a chip type without texts): the chosen
// choice's own text when it is an option line of the option the template
// has there (the option tree's choices are the option file's texts), so the
// file still says what is chosen; else the template's own line; an empty
// text where the template has no such line.
QString untabledOptionLine(const korvan::TreeNode* option, const QStringList& templateLines, int line);

} // namespace rigdesk
