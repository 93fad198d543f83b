#include "rigdesk/builders/optiontoitem.h"

#include "rigdesk/builders/conversionhost.h"
#include "shared/prompter.h"
#include "shared/treefile.h"

#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

namespace rigdesk {

using korvan::TreeNode;

namespace {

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
    if (!b)
        return v;
    return *b <= 7 ? 0 : *b - 7;
}

// 1, 11, 101 ... 1111 to 0 ... 7; 0 and the even patterns keep their number.
int oddValuesOfEight(int v)
{
    const auto b = binaryValue(v, 4);
    return b && (*b & 1) ? *b / 2 : v;
}

// Four binary digits up to a last pattern; later patterns keep their number.
int fourBinaryUpTo(int v, int last)
{
    const auto b = binaryValue(v, 4);
    return b && *b <= last ? *b : v;
}

// What one item gets: its choices unmarked and at most one marked.
struct ItemPlan {
    TreeNode* item = nullptr;
    int choiceCount = 0;
    int mark = -1;  // the choice to mark, -1 none (or past the choices)
};

struct Reader {
    const QStringList& list;
    QString error;

    const QString* line(int index)
    {
        if (index < 0 || index >= list.size()) {
            if (error.isEmpty())
                error = QStringLiteral("The option list has no line %1: it has %2 lines.")
                            .arg(index + 1)
                            .arg(list.size());
            return nullptr;
        }
        return &list[index];
    }

    // count characters of the field read as a decimal number; blanks after
    // the digits are not part of it.
    int number(const QString& field, int count, int lineIndex)
    {
        QString digits = field.left(count);
        while (digits.endsWith(QLatin1Char(' ')))
            digits.chop(1);
        bool ok = !digits.isEmpty();
        for (QChar ch : digits)
            ok = ok && ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
        if (!ok) {
            if (error.isEmpty())
                error = QStringLiteral("Line %1 of the option list, \"%2\", has no option value digits where they are "
                                       "expected (\"%3\").")
                            .arg(lineIndex + 1)
                            .arg(list.value(lineIndex), field.left(count));
            return -1;
        }
        return digits.toInt();
    }
};

} // namespace

int binaryDigitsIndex(int value, int maxDigits)
{
    return binaryValue(value, maxDigits).value_or(value);
}

namespace {

// The four characters of an option line's value field: after "OPTION", the
// item number and one blank ("OPTION4 01 buzzer 2khz"), one place further
// from item 10 on and for chip type 42. A line without an item number,
// "OPTION" and a blank ("OPTION 1 CLOCK3.64M SELECT", the form the option
// tree gives chip type 1's only option), has its value right after them.
QString valueField(const QString& line, int item, int chipType)
{
    if (line.size() > 6 && line.at(6) == QLatin1Char(' '))
        return line.mid(7, 4);
    return line.mid(item >= 9 || chipType == 42 ? 9 : 8, 4);
}

// The second digit of a three-choice item: the value digit of another
// option line, at character 9 ("OPTION2 0 RC SELECT"), or at character 10
// when that line's option number has two digits ("OPTION10 1 Built-in
// transistor ...", where type 19's option files hold it).
QString secondDigit(const QString& line)
{
    if (line.size() > 9 && line.at(8) == QLatin1Char(' ') && line.at(7).isDigit() && line.at(6).isDigit())
        return line.mid(9, 1);
    return line.mid(8, 1);
}

// Reads the whole list into one plan per item; nothing is changed. The
// error names the first line that cannot be read.
OptionToItemResult readOptionList(
    const QStringList& list, int t, TreeNode* optionNode, OptionListSource source, std::vector<ItemPlan>& plans)
{
    OptionToItemResult result;
    if (!optionNode)
        return result;
    const bool romToOpt = source == OptionListSource::RomToOpt;
    const int n = optionNode->childCount();
    const bool pairedTail = isOneOf(t, {19, 31, 32, 38, 55});
    Reader r{list, {}};

    // The kp04 family's option lines: a list that reaches line 19 is laid
    // out with the touch-pad lines first (type 42: option lines from line
    // 19, the value from character 10); the chip's own option files (the
    // option CAD file, whose LVR line the mask-option build writes at line
    // 9, the customer and confirmation option files copied from it) hold
    // them from line 9 on, read as every other chip's.
    const bool kp04 = isOneOf(t, {42, 49, 53, 54});
    const bool touchLines = t == 42 && list.size() > 19 + n;
    for (int i = 0; i < n; ++i) {
        const int lineIndex = t == 40 ? i + 6 : touchLines ? i + 19 : kp04 ? i + 9 : i + 3;
        const QString* own = r.line(lineIndex);
        if (!own)
            break;
        QString value = valueField(*own, i, touchLines ? 42 : 0);
        int valueLine = lineIndex;
        if (pairedTail && (i == n - 2 || i == n - 1)) {
            const QString* next = r.line(i + 4);
            if (!next)
                break;
            if (i == n - 1 && *next == QLatin1String("OPTION END"))
                break;
            value = next->mid(9, 4);
            valueLine = i + 4;
        }

        ItemPlan plan;
        plan.item = optionNode->child(i);
        plan.choiceCount = plan.item->childCount();
        const int c = plan.choiceCount;
        if (c == 2) {
            const int d = r.number(value, 1, valueLine);
            plan.mark = d == 1 ? 0 : d == 0 ? 1 : -1;
        } else if (c == 3) {
            int index = 0;
            if (isOneOf(t, {2, 11, 12, 19})) {
                index = r.number(value, 1, valueLine);
                const int secondLine = t == 19 ? i + 11 : i + 4;
                if (const QString* second = r.line(secondLine)) {
                    if (r.number(secondDigit(*second), 1, secondLine) == 0)
                        index = 2;
                }
            } else if (t == 25) {
                index = mapped(r.number(value, 2, valueLine), {{0, 0}, {1, 0}, {10, 1}, {11, 2}});
            } else if (t == 47 || t == 60) {
                index = mapped(r.number(value, 2, valueLine), {{0, 0}, {1, 1}, {10, 1}, {11, 2}});
            } else {
                index = binaryDigitsIndex(r.number(value, 2, valueLine), 2);
            }
            plan.mark = index;
        } else if (c == 4) {
            int index = binaryDigitsIndex(r.number(value, 2, valueLine), 2);
            if (romToOpt && (t == 47 || t == 60) && i == 14)
                index = mapped(r.number(value, 4, valueLine), {{1, 0}, {11, 1}, {101, 2}, {111, 3}});
            plan.mark = index;
        } else if (c >= 5) {
            int index = binaryDigitsIndex(r.number(value, 3, valueLine), 3);
            auto four = [&] { return r.number(value, 4, valueLine); };
            if (isOneOf(t, {16, 28, 48, 64}))
                index = upperEightOfSixteen(four());
            else if (t == 25 && c == 6)
                index = mapped(r.number(value, 3, valueLine),
                    {{0, 0}, {1, 0}, {10, 0}, {11, 1}, {100, 2}, {101, 3}, {110, 4}, {111, 5}});
            else if (isOneOf(t, {41, 46}))
                index = binaryDigitsIndex(four(), 4);
            else if ((t == 47 || t == 60) && c == 8)
                index = oddValuesOfEight(four());
            else if ((t == 47 || t == 60) && c == 16)
                index = binaryDigitsIndex(four(), 4);
            else if (isOneOf(t, {62, 72, 74}) && c == 16)
                index = binaryDigitsIndex(four(), 4);
            else if (isOneOf(t, {75, 83}) && c == 16 && romToOpt)
                index = binaryDigitsIndex(four(), 4);
            else if (t == 65 && c == 12)
                index = fourBinaryUpTo(four(), 11);
            else if (t == 65 && c == 14 && !romToOpt)
                index = fourBinaryUpTo(four(), 13);
            else if (isOneOf(t, {77, 80}) && c == 10)
                index = fourBinaryUpTo(four(), 9);
            else if (isOneOf(t, {82, 89}) && c == 14)
                index = fourBinaryUpTo(four(), 13);
            plan.mark = index;
        }
        if (!r.error.isEmpty())
            break;
        plans.push_back(plan);
    }
    result.error = r.error;
    return result;
}

} // namespace

OptionToItemResult checkOptionList(const QStringList& list, int chipType, TreeNode* optionNode, OptionListSource source)
{
    std::vector<ItemPlan> plans;
    return readOptionList(list, chipType, optionNode, source, plans);
}

OptionToItemResult optiontoitemoption(const QStringList& list, int t, TreeNode* optionNode, OptionListSource source)
{
    std::vector<ItemPlan> plans;
    OptionToItemResult result = readOptionList(list, t, optionNode, source, plans);
    if (!result.ok())
        return result;

    // Every line read: now move the markers.
    for (const ItemPlan& plan : plans) {
        TreeNode* item = plan.item;
        const int c = plan.choiceCount;
        auto unmark = [item](int k) {
            if (TreeNode* choice = item->child(k); choice && choice->childCount() > 0)
                choice->removeChild(0);
        };
        unmark(0);
        unmark(1);
        if (c == 3)
            unmark(2);
        if (c == 4) {
            unmark(2);
            unmark(3);
        }
        if (c >= 5) {
            for (int k = 2; k < c; ++k) {
                if (item->child(k)->childCount() > 0) {
                    unmark(k);
                    break;
                }
            }
        }
        if (c >= 2 && plan.mark >= 0 && plan.mark < c)
            item->child(plan.mark)->addFirstChild(QStringLiteral("true"));
    }
    return result;
}

bool optionListReady(ConversionHost& host, const QStringList& list, OptionListSource source)
{
    korvan::Prompter& p = host.prompter();
    if (list.isEmpty()) {
        p.showMessage(kOptionListEmpty);
        return false;
    }
    if (host.portTransferRunning()) {
        p.showMessage(kPortTransferRunning);
        return false;
    }
    const OptionToItemResult r = checkOptionList(list, host.chiptype().toInt(), host.selectedoptionnode(), source);
    if (!r.ok()) {
        p.messageBox(korvan::Prompter::Warning, kOptionFileErrorCaption, r.error, korvan::Prompter::Ok);
        return false;
    }
    return true;
}

bool runOptionToItemOption(ConversionHost& host, const QStringList& list, OptionListSource source)
{
    if (!optionListReady(host, list, source))
        return false;
    // Read whole above: the markers move as the list says.
    const OptionToItemResult moved = optiontoitemoption(list, host.chiptype().toInt(), host.selectedoptionnode(), source);
    if (!moved.ok()) {
        // Nothing moved: the option tree is not written as if it had.
        host.prompter().showMessage(moved.error);
        return false;
    }
    if (!host.saveOptionTree())
        return false;
    if (source == OptionListSource::RomToOpt)
        host.reselectKeepingLists();
    return true;
}

} // namespace rigdesk
