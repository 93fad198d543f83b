/*
 * Reads a chip's option lines into one choice index per option and compares them with the option
 * tree. The layout check, the line inserter and valueOf all rest on optionLabel, which finds a
 * line's option number. readOptionChoices goes by line position and not by label, so a missing
 * line has to be inserted and the layout checked before it runs; optionListFault does the check
 * and the reading in that order. Values travel as the decimal reading of their digits, so "0101"
 * is the number 101 until a decoder turns it into an index.
 */
#include "chip/romtext/optionlines.h"

#include "shared/selectiontree.h"

#include "shared/treefile.h"
#include "shared/usertext.h"

#include <initializer_list>
#include <optional>
#include <utility>

namespace rigdesk {

namespace {

const QString kOptionWord = QStringLiteral("OPTION");
const QString kOptionEnd = QStringLiteral("OPTION END");

[[nodiscard]] bool isOneOf(int v, std::initializer_list<int> set)
{
    for (int x : set)
        if (x == v)
            return true;
    return false;
}

// A mapping from the decimal reading of a value to a choice index; a value
// that the table does not list keeps its number.
int mapped(int value, std::initializer_list<std::pair<int, int>> table)
{
    // The keys are decimal readings of the digits in the text: a key of 10 stands for the text
    // "10" or "010", not for binary two.
    for (const auto& [from, to] : table)
        if (from == value)
            return to;
    return value;
}

// The value of a decimal reading made of at most maxDigits binary digits.
[[nodiscard]] std::optional<int> binaryValue(int v, int maxDigits)
{
    if (v < 0)
        return std::nullopt;
    // Leading zeros are already gone, so the digits are taken from the number again: "0101"
    // arrives as 101 and gives 5. With four digits allowed, 1111 gives 15, while 102 and 10000
    // give nothing.
    const QString text = QString::number(v);
    if (text.size() > maxDigits)
        return std::nullopt;
    int result = 0;
    for (QChar ch : text) {
        if (ch != QLatin1Char('0') && ch != QLatin1Char('1'))
            return std::nullopt;
        result = result * 2 + (ch == QLatin1Char('1') ? 1 : 0);
    }
    return result;
}

// 0 to 111 to 0, 1000 to 1, 1001 to 2 ... 1111 to 8.
int upperEightOfSixteen(int v)
{
    const auto b = binaryValue(v, 4);
    // A number that is no binary pattern goes back unchanged and is left to the range check in
    // readOptionChoices: 1200 is then refused for an option of nine choices.
    if (!b)
        return v;
    return *b <= 7 ? 0 : *b - 7;
}

// 1, 11, 101 ... 1111 to 0 ... 7; 0 and the even patterns keep their number.
int oddValuesOfEight(int v)
{
    const auto b = binaryValue(v, 4);
    // Halving drops the low bit that is set in each of these patterns: 101 is 5 and gives 2, 1011
    // is 11 and gives 5. An even pattern such as 10 stays the number 10, past the last of eight
    // choices.
    return b && (*b & 1) ? *b / 2 : v;
}

// Four binary digits up to a last pattern; later patterns keep their number.
int fourBinaryUpTo(int v, int last)
{
    const auto b = binaryValue(v, 4);
    // With last at 11, 1011 gives 11, but 1100 would be 12 and stays 1100, which the range check
    // refuses.
    return b && *b <= last ? *b : v;
}

// The value of an option line: the characters after its option number and
// the blanks that follow it, up to the next blank ("OPTION13 0001 touch"
// gives "0001", "OPTION 1 CLOCK" gives "1").
QString valueOf(const QString& line)
{
    const QString label = optionLabel(line);
    if (label.isEmpty() || label == kOptionEnd)
        return QString();
    // The label is a literal start of the line, so its length is also the place where the value
    // part begins.
    qsizetype at = label.size();
    if (at >= line.size() || line.at(at) != QLatin1Char(' '))
        return QString();
    while (at < line.size() && line.at(at) == QLatin1Char(' '))
        ++at;
    qsizetype end = at;
    while (end < line.size() && line.at(end) != QLatin1Char(' '))
        ++end;
    return line.mid(at, end - at);
}

// The first `count` characters of a value read as a decimal number; -1 when
// they are not all decimal digits.
int number(const QString& value, int count)
{
    const QString digits = value.left(count);
    // Cutting comes before the digit test, so characters past count do no harm: "1x" gives 1 for
    // one character and -1 for two. A value shorter than count is read whole. Callers ask for four
    // characters at most, so toInt cannot overflow.
    if (digits.isEmpty())
        return -1;
    for (QChar ch : digits)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return -1;
    return digits.toInt();
}

// The line labelled `label` from line 3 on; -1 when there is none.
int lineLabelled(const QStringList& list, const QString& label)
{
    for (int i = 3; i < list.size(); ++i)
        if (optionLabel(list.at(i)) == label)
            return i;
    return -1;
}

QString quoted(const QString& text)
{
    return QLatin1Char('"') + korvan::lineExcerpt(text) + QLatin1Char('"');
}

} // namespace

QString TakenOptions::refusedText() const
{
    return optionsRefusedText(m_refusal);
}

OptionItems optionItems(const korvan::TreeNode* chipOptions)
{
    OptionItems out;
    // A null node gives an empty list. Options and choices keep the order of the tree, and an
    // option without a marked choice is still added, so an index here is the child index there.
    for (int i = 0; chipOptions && i < chipOptions->childCount(); ++i) {
        const korvan::TreeNode* item = chipOptions->child(i);
        OptionItem o;
        for (int k = 0; k < item->childCount(); ++k) {
            o.choices << item->child(k)->text();
            // A choice is marked by having a child node of its own; when several have one, the
            // first counts.
            if (o.marked < 0 && item->child(k)->childCount() > 0)
                o.marked = k;
        }
        out << o;
    }
    return out;
}

// The label is "OPTION" with the digits directly after it: "OPTION13 0001 touch" gives "OPTION13",
// and "OPTION 1 CLOCK" gives the bare "OPTION". A word running on, as in "OPTIONS", gives an empty
// label.
QString optionLabel(const QString& line)
{
    if (!line.startsWith(kOptionWord))
        return QString();
    QString rest = line.mid(kOptionWord.size());
    while (rest.endsWith(QLatin1Char(' ')))
        rest.chop(1);
    // This test must come before the digit scan, which would stop at the blank and turn "OPTION
    // END" into a bare "OPTION".
    if (rest == QLatin1String(" END"))
        return kOptionEnd;
    qsizetype end = 0;
    // isDigit also accepts digits of other scripts; the second test keeps to ASCII.
    while (end < rest.size() && rest.at(end).isDigit() && rest.at(end).unicode() < 0x80)
        ++end;
    if (end < rest.size() && rest.at(end) != QLatin1Char(' '))
        return QString();
    return kOptionWord + rest.left(end);
}

LayoutFault optionLayoutFault(const QStringList& list, const QStringList& optionTemplate)
{
    LayoutFault out;
    if (optionTemplate.isEmpty())
        return out;
    // The template's lines from 3 to its "OPTION END" (or its last line).
    int last = int(optionTemplate.size()) - 1;
    for (int i = 3; i < optionTemplate.size(); ++i)
        if (optionLabel(optionTemplate.at(i)) == kOptionEnd) {
            last = i;
            break;
        }
    // Labels alone are compared, so values and wording may differ from the template. A template
    // line without a label needs a list line without one in the same place.
    for (int i = 3; i <= last; ++i) {
        const QString expected = optionLabel(optionTemplate.at(i));
        if (i >= list.size()) {
            out.line = int(list.size()) - 1;
            out.why = QStringLiteral("is the list's last line: the chip's option lines go on with %1")
                          .arg(quoted(optionTemplate.at(i)));
            return out;
        }
        if (optionLabel(list.at(i)) != expected) {
            out.line = i;
            out.why = QStringLiteral("stands where the chip's option template has %1").arg(quoted(optionTemplate.at(i)));
            return out;
        }
    }
    for (int i = last + 1; i < list.size(); ++i) {
        if (!list.at(i).trimmed().isEmpty()) {
            out.line = i;
            out.why = QStringLiteral("stands after the line \"OPTION END\", which ends the chip's option lines");
            return out;
        }
    }
    return out;
}

// The list is changed in place, and this has to happen before optionLayoutFault, which compares
// line by line and would report the gap as a wrong layout.
void insertMissingTransistorLine(QStringList& list, int t, const QStringList& optionTemplate)
{
    QString label;
    QString line;
    if (t == 29) {
        label = QStringLiteral("OPTION3");
        line = QStringLiteral("OPTION3 1 Built-in transistor or external PNP transistor");
    } else if (t == 31 || t == 32 || t == 55) {
        label = QStringLiteral("OPTION10");
        line = QStringLiteral("OPTION10 1 Built-in transistor or external PNP transistor");
    } else {
        return;
    }
    const int at = lineLabelled(optionTemplate, label);
    // A list that already has the line is left alone, so a second call changes nothing. A list
    // ending exactly at this place is accepted and gets the line at its end.
    if (at < 0 || lineLabelled(list, label) >= 0 || at > list.size())
        return;
    // Only where the line is missing: the list goes on there with the
    // template's next line.
    const QString next = optionLabel(optionTemplate.value(at + 1));
    if (at < list.size() && optionLabel(list.at(at)) != next)
        return;
    list.insert(at, line);
}

int binaryDigitsIndex(int value, int maxDigits)
{
    return binaryValue(value, maxDigits).value_or(value);
}

int firstOptionLine(const QStringList& list, int t, int itemCount)
{
    if (t == 40)
        return 6;
    // The kp04 family: a list laid out with the touch-pad lines first holds
    // the option lines from line 19; the chips' own option files (the option
    // CAD file, whose LVR line the mask-option build writes at line 9, and
    // the customer and confirmation files copied from it) from line 9.
    if (t == 42 && list.size() > 19 + itemCount)
        return 19;
    if (isOneOf(t, {42, 49, 53, 54}))
        return 9;
    return 3;
}

OptionReading readOptionChoices(const QStringList& list, int t, const OptionItems& items)
{
    OptionReading out;
    const int n = int(items.size());
    const int first = firstOptionLine(list, t, n);
    // Choices read before the fault stay in the result, so a caller must ask ok() before using
    // them.
    auto fault = [&out](int line, const QString& why) {
        out.line = line;
        out.why = why;
        return out;
    };
    for (int i = 0; i < n; ++i) {
        const int at = first + i;
        if (at >= list.size())
            return fault(int(list.size()) - 1,
                QStringLiteral("is the list's last line: the line of option %1 is missing").arg(i + 1));
        const QString& own = list.at(at);
        const QString value = valueOf(own);
        const int c = int(items.at(i).choices.size());
        auto digits = [&](int count) {
            const int v = number(value, count);
            return v;
        };
        int index = -1;
        bool read = true;
        if (c == 2) {
            const int d = digits(1);
            read = d >= 0;
            // The first choice is written as 1 and the second as 0, so the digit is turned round.
            // Another digit gives -1 and is refused below.
            index = d == 1 ? 0 : d == 0 ? 1 : -1;
        } else if (c == 3) {
            if (isOneOf(t, {2, 11, 12, 19, 38})) {
                // The clock's third choice (RC) is told by a line of its own:
                // the value of "OPTION2" (types 2, 11, 12: the line after the
                // clock's) or "OPTION9" (types 19, 38); 0 there is RC.
                const int d = digits(1);
                read = d >= 0;
                index = d;
                // Types 19 and 38 find the second line by its label wherever it stands; the others
                // look just at the next line. For type 2, "OPTION1 1" followed by "OPTION2 0"
                // first gives 1 and then 2. A second value other than 0 leaves the clock line's
                // digit as the index.
                const int second = isOneOf(t, {19, 38}) ? lineLabelled(list, QStringLiteral("OPTION9"))
                                   : optionLabel(list.value(at + 1)) == QLatin1String("OPTION2") ? at + 1
                                                                                                  : -1;
                if (read && second >= 0) {
                    const int s = number(valueOf(list.at(second)), 1);
                    if (s < 0)
                        return fault(second, QStringLiteral("holds no option value digit"));
                    if (s == 0)
                        index = 2;
                }
            } else if (t == 25) {
                // "00" and "01" both give the first choice, "10" the second and "11" the third.
                index = mapped(digits(2), {{0, 0}, {1, 0}, {10, 1}, {11, 2}});
                read = digits(2) >= 0;
            } else if (t == 46 || t == 47 || t == 60) {
                // "00", "10", "11": the choices of the clock dividers of
                // these chips (type 46 writes them so too).
                index = mapped(digits(2), {{0, 0}, {1, 1}, {10, 1}, {11, 2}});
                read = digits(2) >= 0;
            } else {
                index = binaryDigitsIndex(digits(2), 2);
                read = digits(2) >= 0;
            }
        } else if (c == 4) {
            read = digits(2) >= 0;
            index = binaryDigitsIndex(digits(2), 2);
            // Option 15 of these types replaces the two-digit reading above: for "0101" that would
            // see "01", while four digits give 101 and so choice index 2.
            if ((t == 47 || t == 60) && i == 14) {
                read = digits(4) >= 0;
                index = mapped(digits(4), {{1, 0}, {11, 1}, {101, 2}, {111, 3}});
            }
        } else if (c >= 5) {
            const int three = digits(3);
            const int four = digits(4);
            read = three >= 0;
            index = binaryDigitsIndex(three, 3);
            // Replaces both the index and the read flag of the three-digit default. The width
            // matters: "0101" cut to three digits is "010" and gives 2, while all four give 5.
            auto byFour = [&](int decoded) {
                read = four >= 0;
                index = decoded;
            };
            // The order of these tests counts: type 46 with eight choices must be caught before
            // the general test for types 41 and 46, which would read 101 as 5 instead of 2.
            if (isOneOf(t, {16, 28, 48, 64}))
                byFour(upperEightOfSixteen(four));
            else if (t == 25 && c == 6)
                index = mapped(three, {{0, 0}, {1, 0}, {10, 0}, {11, 1}, {100, 2}, {101, 3}, {110, 4}, {111, 5}});
            else if (t == 46 && c == 8)
                byFour(oddValuesOfEight(four));
            else if (isOneOf(t, {41, 46}))
                byFour(binaryDigitsIndex(four, 4));
            else if ((t == 47 || t == 60) && c == 8)
                byFour(oddValuesOfEight(four));
            else if (isOneOf(t, {47, 60, 62, 72, 74, 75, 83}) && c == 16)
                byFour(binaryDigitsIndex(four, 4));
            else if (t == 65 && c == 12)
                byFour(fourBinaryUpTo(four, 11));
            else if ((t == 65 || t == 82 || t == 89) && c == 14)
                byFour(fourBinaryUpTo(four, 13));
            else if (isOneOf(t, {77, 80}) && c == 10)
                byFour(fourBinaryUpTo(four, 9));
        }
        // An unreadable value also leaves a negative index, so this test comes first to report it
        // as no number and not as an unknown choice.
        if (!read)
            return fault(at, value.isEmpty() ? QStringLiteral("holds no option value after its option number")
                                             : QStringLiteral("holds the value \"%1\", which is no number")
                                                   .arg(korvan::lineExcerpt(value, 8)));
        // Numbers the decoders passed through unchanged are stopped here, such as "12" for an
        // option of three choices. An option with fewer than two choices ends here too, since no
        // branch gives it an index.
        if (index < 0 || index >= c) {
            return fault(at, QStringLiteral("names no choice of option %1 (value \"%2\"; the option has %3 choices)")
                                 .arg(i + 1)
                                 .arg(korvan::lineExcerpt(value, 8))
                                 .arg(c));
        }
        out.choices << index;
    }
    return out;
}

QString optionListFault(const QStringList& list, int chipType, const QStringList& optionTemplate,
    const OptionItems& items, const QString& what)
{
    // The layout goes first because the reading below trusts positions: with one line missing it
    // would take the next option's value as this one's.
    if (const LayoutFault layout = optionLayoutFault(list, optionTemplate); !layout.ok())
        return korvan::lineFault(what, layout.line, list.value(layout.line), layout.why)
            + QStringLiteral("\nThe %1 is not laid out as the chip's option template: it was made for another chip, "
                             "or lines are missing.")
                  .arg(what);
    if (const OptionReading reading = readOptionChoices(list, chipType, items); !reading.ok())
        return korvan::lineFault(what, reading.line, list.value(reading.line), reading.why);
    return QString();
}

QStringList optionChoiceDifferences(const QStringList& list, int t, const OptionItems& items,
    const OptionReading& reading, const QString& listName)
{
    QStringList out;
    const int first = firstOptionLine(list, t, int(items.size()));
    // The second bound matters when the reading stopped at a fault: the options it did not reach
    // are left out.
    for (int i = 0; i < items.size() && i < reading.choices.size(); ++i) {
        const OptionItem& item = items.at(i);
        if (reading.choices.at(i) == item.marked)
            continue;
        // The choices by their places too: two choices of one text differ
        // only there.
        const QString tree = item.marked >= 0
            ? QStringLiteral("choice %1, %2").arg(item.marked + 1).arg(quoted(item.choices.value(item.marked)))
            : QStringLiteral("no choice of it");
        out << QStringLiteral("line %1 of the %2, %3: it names choice %4 of option %5, the option tree has %6")
                   .arg(first + i + 1)
                   .arg(listName, quoted(list.value(first + i)))
                   .arg(reading.choices.at(i) + 1)
                   .arg(i + 1)
                   .arg(tree);
    }
    return out;
}

QString untabledOptionLine(const korvan::TreeNode* option, const QStringList& templateLines, int line)
{
    const QString own = templateLines.value(line);
    const int chosen = korvan::chosenChoice(option);
    const QString choice = chosen >= 0 ? option->child(chosen)->text() : QString();
    const QString label = optionLabel(own);
    // The choice's text replaces the template line when both carry the same option number. For the
    // line "OPTION5 0 A", a chosen "OPTION5 1 B" is returned, while a choice without that label,
    // or none chosen, leaves the template line.
    if (!label.isEmpty() && label != QLatin1String("OPTION END") && optionLabel(choice) == label)
        return choice;
    return own;
}

} // namespace rigdesk
