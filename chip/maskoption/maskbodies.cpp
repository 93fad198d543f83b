// The mask-option body rows. Each row reads as the body block it stands for:
//   bit(k, X, b)                  item k: X.b = 1 when its first choice carries the marker, else 0
//   field(k, X, h, l, {p, q}, s)  item k: X[h:l] = p / q, none s (first marked of the listed choices)
//   whole(k, X, {p, q}, s)        item k: X = p / q, none s
//   number(k, X, h, l, n)         item k: n-choice rule, X[h:l] := number of the last marked choice
// with side effects chained behind the rule:
//   .flag(family, {entries}, first, other)   flag entries := first / other (one-choice rules)
//   .fieldFlags(family, {entries})           entries := the bits of the chosen field value
//   .ladder(family, first, count, tail)      the k-th choice sets the last k - 1 entries to tail and
//                                            the others to its opposite; none sets all to tail
//   .clockOn({choices}) / .clockOnNone()     those outcomes set the clock-read flag
//   .clockNumberOn({{choice, n}})            that choice makes the written clock number n
//   .widgetsOn({choices}, w)                 those choices set the clock widgets to w
#include "chip/maskoption/maskbody.h"

#include <algorithm>
#include <bit>
#include <initializer_list>

namespace rigdesk {
namespace {

// Builds the table of mask-option rows, one for each group of chip types that share a body, and
// finds the row for a given type. Small builders (bit, field, whole, number) make an R holding one
// item's outcomes, chained calls add flags or clock requests to it, and it turns into an ItemRule
// when a row lists it. makeBodies collects and sorts the rows, maskBodies keeps them for the life
// of the program, and maskBodyFor searches them. The letters stand for 0 to 9 and index the
// working bytes in a row's own start list, so B in one row has nothing to do with B in another.
enum : int { A, B, C, D, E, F, G, H, I, J };

// Short names for the flag families. A family can serve more than one row: L4 is used for types 4
// and 61, and L16 for type 16 and for types 28 and 48, so a change to the meaning of an entry
// touches both rows.
constexpr LcdFamily L4 = LcdFamily::Flags4;
constexpr LcdFamily L5 = LcdFamily::Flags5;
constexpr LcdFamily L7 = LcdFamily::Flags7;
constexpr LcdFamily L8 = LcdFamily::Flags8;
constexpr LcdFamily L14 = LcdFamily::Flags14;
constexpr LcdFamily L16 = LcdFamily::Flags16;
constexpr LcdFamily L18 = LcdFamily::Flags18;
constexpr LcdFamily L21 = LcdFamily::Flags21;
constexpr LcdFamily L25 = LcdFamily::Flags25;
constexpr LcdFamily L26 = LcdFamily::Flags26;
constexpr LcdFamily L58 = LcdFamily::Flag58;
constexpr LcdFamily L64 = LcdFamily::Flags64;

// Mask of bits hi down to lo, for 0 <= lo <= hi <= 7. The arithmetic is done in unsigned int, so
// the full byte works too: (7, 0) gives 0x100 - 1 = 0xFF, and (3, 2) gives 3 << 2 = 0x0C.
std::uint8_t fieldMask(int hi, int lo)
{
    return std::uint8_t(((1u << (hi - lo + 1)) - 1u) << lo);
}

// An ItemRule under construction. The chained methods are &&-qualified, so they work on the
// temporary a builder returns and hand it on by move; a named R would need std::move first.
struct R {
    ItemRule rule;
    // Lowest bit of the field the rule writes, which fieldFlags needs to shift a written value
    // back down. It is lost on conversion to ItemRule, so chained calls have to come before that.
    int lowBit = 0;

    // Implicit on purpose: a braced row can mix plain builders, chained ones and ready ItemRules,
    // and each R is converted as the vector is filled.
    operator ItemRule() const { return rule; } // NOLINT: rows list rules directly

    // Ties the same entries to whether the item is marked. With first 0 and other 1 the flag runs
    // opposite to a bit that is set by marking: bit(1, B, 2).flag(L4, {0}, 0, 1) gives B.2 = 1 and
    // flag 0, or B.2 = 0 and flag 1.
    R flag(LcdFamily family, std::initializer_list<int> entries, int first, int other) &&
    {
        for (int e : entries) {
            // Every case gets the same value, so with several choices the flag could only tell
            // marked from unmarked, not which choice it was.
            for (RuleCase& c : rule.cases)
                c.flags.push_back({family, std::uint8_t(e), std::uint8_t(first)});
            rule.none.flags.push_back({family, std::uint8_t(e), std::uint8_t(other)});
        }
        return std::move(*this);
    }

    // Entry i := bit i of the field value the outcome writes.
    R fieldFlags(LcdFamily family, std::initializer_list<int> entries) &&
    {
        // The none outcome of a number rule has no write and hence no value to take bits from; it
        // then gets no flags at all.
        auto add = [&](RuleCase& c) {
            if (c.writes.empty())
                return;
            // Only the first write counts, and it is stored already shifted into place, so it is
            // moved back down before its bits are read. For field(19, E, 2, 0, ...) the second
            // choice 011 gives entries 0, 1, 2 the values 1, 1, 0.
            const int value = c.writes.front().value >> lowBit;
            int i = 0;
            for (int e : entries)
                c.flags.push_back({family, std::uint8_t(e), std::uint8_t((value >> i++) & 1)});
        };
        for (RuleCase& c : rule.cases)
            add(c);
        add(rule.none);
        return std::move(*this);
    }

    // Turns a choice's position into a row of flags in which each later choice moves one more
    // entry, from the end, to tail. The position decides, not the field value, so reordering the
    // values in the builder changes the flags. Tail must be 0 or 1, since the opposite is formed
    // as 1 - tail.
    R ladder(LcdFamily family, int first, int count, int tail) &&
    {
        for (int k = 1; k <= int(rule.cases.size()); ++k) {
            for (int i = 0; i < count; ++i) {
                // With ladder(L16, 2, 8, 0), choice 1 has no tail and sets entries 2 to 9 to 1;
                // choice 2 sets entry 9 to 0; choice 8 sets entries 3 to 9 to 0 and leaves only
                // entry 2 at 1.
                const bool inTail = i >= count - (k - 1);
                rule.cases[k - 1].flags.push_back(
                    {family, std::uint8_t(first + i), std::uint8_t(inTail ? tail : 1 - tail)});
            }
        }
        // None goes one step past the last choice: in the same example entry 2 drops to 0 as well,
        // so no entry is left at 1.
        for (int i = 0; i < count; ++i)
            rule.none.flags.push_back({family, std::uint8_t(first + i), std::uint8_t(tail)});
        return std::move(*this);
    }

    // Choices count from 0 here, unlike the ladder's k: clockOn({1, 2}) means the second and third
    // choice. The index is not checked, so it must be below the number of cases the builder made.
    R clockOn(std::initializer_list<int> choices) &&
    {
        for (int c : choices)
            rule.cases[std::size_t(c)].readClock = true;
        return std::move(*this);
    }

    // For rows where leaving all the listed choices unmarked is what calls for the clock, as in
    // whole(0, B, {0x07, 0x06}, 0x06).clockOnNone().
    R clockOnNone() &&
    {
        rule.none.readClock = true;
        return std::move(*this);
    }

    // Pairs of a choice index from 0 and the number for it. Cases that are not listed keep their
    // clockNumber as it was; for type 73 that leaves the 2 of the row's clockWrite rule in force.
    R clockNumberOn(std::initializer_list<std::pair<int, int>> numbers) &&
    {
        for (const auto& [choice, n] : numbers)
            rule.cases[std::size_t(choice)].clockNumber = n;
        return std::move(*this);
    }

    // Each listed choice gets its own copy of the same change; the other cases and the none
    // outcome keep no change of widgets.
    R widgetsOn(std::initializer_list<int> choices, const ClockWidgetsChange& w) &&
    {
        for (int c : choices)
            rule.cases[std::size_t(c)].widgets = w;
        return std::move(*this);
    }
};

// One case for each value in list order, so a case index is a place in the list and not the value.
// Values are given unshifted; repeats are allowed, as in the row for type 24 where two choices
// both write 0.
R field(int item, int byte, int hi, int lo, std::initializer_list<int> values, int none)
{
    const std::uint8_t mask = fieldMask(hi, lo);
    R r;
    r.lowBit = lo;
    r.rule.item = item;
    // Each write carries its mask, which lets several items share a byte without disturbing each
    // other. A value too wide for the field is cut to the mask instead of running into the next
    // bits.
    for (int v : values)
        r.rule.cases.push_back({.writes = {{std::uint8_t(byte), mask, std::uint8_t((v << lo) & mask)}}});
    r.rule.none = {.writes = {{std::uint8_t(byte), mask, std::uint8_t((none << lo) & mask)}}};
    return r;
}

// A field one bit wide with one choice. None writes the opposite of v, so the bit is set either
// way and its start value does not survive the rule; with v = 0, as in bit(0, B, 2, 0), marking
// clears B.2. The v passed must be 0 or 1.
R bit(int item, int byte, int b, int v = 1)
{
    return field(item, byte, b, b, {v}, 1 - v);
}

// The mask is 0xFF, so the rule replaces the byte outright, including bits that other rules or the
// OTP lock put there earlier.
R whole(int item, int byte, std::initializer_list<int> values, int none)
{
    return field(item, byte, 7, 0, values, none);
}

// Choice number i, from 0, writes i, so sixteen choices fill a four-bit field with 0 to F. More
// choices than the field can count would wrap at the mask.
R number(int item, int byte, int hi, int lo, int choices)
{
    const std::uint8_t mask = fieldMask(hi, lo);
    R r;
    r.lowBit = lo;
    r.rule.item = item;
    // This differs from field, where the first marked choice decides: with choices 3 and 9 both
    // marked, the field gets 9.
    r.rule.lastMarkedWins = true;
    for (int v = 0; v < choices; ++v)
        r.rule.cases.push_back({.writes = {{std::uint8_t(byte), mask, std::uint8_t((v << lo) & mask)}}});
    return r; // none: the field keeps its value
}

// Items first .. first + count - 1 set bits lowBit .. of one byte in turn.
std::vector<ItemRule> bitRun(int firstItem, int byte, int lowBit, int count)
{
    // bitRun(1, C, 1, 7) ties item 1 to C.1 and so on up to item 7 and C.7. Items and bits rise
    // together, and lowBit + count must not pass 8, or the mask becomes 0 and the rule writes
    // nothing.
    std::vector<ItemRule> rules;
    for (int i = 0; i < count; ++i)
        rules.push_back(bit(firstItem + i, byte, lowBit + i));
    return rules;
}

// Keeps the order of the parts and of the rules in them. That order matters where two rules write
// the same bits, as items 4 and 6 do for type 67.
std::vector<ItemRule> join(std::initializer_list<std::vector<ItemRule>> parts)
{
    std::vector<ItemRule> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Byte, bit, then the inversion. Among the rows that lock A.0, only the one for types 2, 11 and 12
// has a rule that writes that bit too: its whole() sets A to 30, 32 or 20, bit 0 clear, so a lock
// applied before that rule would be lost.
constexpr OtpLockSpec otpA0{A, 0, false};
constexpr OtpLockSpec otpA0Inverted{A, 0, true};
constexpr OtpLockSpec noOtp{};

// The two most common fields: 00 / 01 / 10, none 11 and 000 .. 110, none 111.
R field3(int item, int byte, int hi, int lo)
{
    return field(item, byte, hi, lo, {0b00, 0b01, 0b10}, 0b11);
}
// The listed values count up from 0, as in field3, so choice index and field value agree; with
// field3 a clockOn({1, 2}) therefore names the values 01 and 10.
R field7(int item, int byte, int hi, int lo)
{
    return field(item, byte, hi, lo, {0b000, 0b001, 0b010, 0b011, 0b100, 0b101, 0b110}, 0b111);
}

ClockSpec clockAlways(int number, int flag, bool clearing)
{
    return {ClockRead::Always, number, flag, clearing};
}
// Needs an outcome that asks for the clock: every row using it has a rule with clockOn or
// clockOnNone. Without one the start values of the two bytes would be all that is written.
ClockSpec clockOnRequest(int number, int flag, bool clearing)
{
    return {ClockRead::OnRequest, number, flag, clearing};
}

// These strings are ordinary globals that the rows copy when the table is built, so the first call
// of maskBodies has to come after the static initialisation of this source file.
const QString kLvrEnable4 = QStringLiteral("OPTION4 1 LVR(2.0V~3.5V) enable");
const QString kLvrDisable4 = QStringLiteral("OPTION4 0 LVR(2.0V~3.5V) disable");
const QString kLvrEnable7 = QStringLiteral("OPTION7 1 LVR(2.0V~3.5V) enable");
const QString kLvrDisable7 = QStringLiteral("OPTION7 0 LVR(2.0V~3.5V) disable");

// Number and flag are byte letters, as in the clock helpers. The second entry holds 04 and 40,
// which are the start values of F and G in the row that uses this rule.
FsysWarningRule fsysWarning(int number, int flag)
{
    return {number, flag,
        {{1, 0x00, 0x40, QStringLiteral("Clock is 3.64M,but fcpu=fsys")},
            {0, 0x04, 0x40, QStringLiteral("Clock is 455k,but fcpu=fsys/2")}}};
}

// Start values are listed in letter order, and bits that no rule touches go out as they start. An
// output piece gives line, first character, length, and then letters or fixed text; a letter takes
// two characters, so {1, 10, 8, {A, "FF", "FF", "FF"}} has length 8. Keep the length in step when
// adding a piece.
std::vector<MaskBody> makeBodies()
{
    std::vector<MaskBody> rows;

    // Chip type 1: item 0's first choice picks between two fixed texts.
    rows.push_back({.chipTypes = {1},
        .start = {0x24, 0x04},
        .rules = {bit(0, A, 1), bit(0, B, 2, 0)},
        .otp = noOtp,
        .out = {{0, 10, 4, {B, "40"}}, {1, 10, 16, {A, "FFFFFFFFFFFFFF"}}}});

    // Item 0 drives two bytes: its first choice gives A = 30, B = 04, its second A = 32, B = 00,
    // and with neither A = 20, B = 04. Only that last outcome asks for the clock, whose number
    // byte is B as well.
    rows.push_back({.chipTypes = {2, 11, 12},
        .start = {0x30, 0x04, 0x40},
        .rules = {whole(0, A, {0x30, 0x32}, 0x20), whole(0, B, {0x04, 0x00}, 0x04).clockOnNone()},
        .clock = clockOnRequest(B, C, true),
        .otp = otpA0,
        .out = {{1, 10, 8, {A, "FF", "FF", "FF"}}, {0, 10, 4, {B, C}}}});

    // Items 8 and 9 cross over: they use flags 2 and 1. B.0 has no rule and stays 1 from the start
    // value 09. With nothing marked, B becomes 1010 0001 = A1, C becomes 1100 1010 = CA, and the
    // three flags are 1.
    rows.push_back({.chipTypes = {4},
        .start = {0xFE, 0x09, 0x00},
        .rules = {bit(0, B, 1), bit(1, B, 2).flag(L4, {0}, 0, 1), bit(2, B, 3),
            field(3, C, 7, 6, {0b00, 0b01, 0b10}, 0b11), field(4, B, 5, 4, {0b00, 0b01}, 0b10),
            field(5, B, 7, 6, {0b00, 0b01}, 0b10), field(6, C, 1, 0, {0b00, 0b01}, 0b10),
            field(7, C, 3, 2, {0b00, 0b01}, 0b10), bit(8, C, 4).flag(L4, {2}, 0, 1),
            bit(9, C, 5).flag(L4, {1}, 0, 1)},
        .otp = otpA0,
        .out = {{1, 10, 16, {A, "FFFFFFFFFF", B, C}}}});

    // Line 0 is left to the clock routine, which also warns for this type.
    rows.push_back({.chipTypes = {5},
        .start = {0x02, 0x00, 0x10},
        .rules = join({{bit(0, A, 1), bit(1, C, 5).flag(L5, {0}, 0, 1), bit(2, C, 4)}, bitRun(3, B, 0, 8),
            bitRun(11, C, 0, 4)}),
        .otp = otpA0,
        .out = {{1, 10, 8, {A, "00", B, C}}}});

    rows.push_back({.chipTypes = {6},
        .start = {0x0C, 0x07, 0x01, 0x08, 0x00},
        .rules = {bit(0, C, 0), bit(1, B, 0), bit(2, A, 2), field(3, B, 2, 1, {0b00, 0b01, 0b10}, 0b11),
            bit(4, A, 1)},
        .clock = clockAlways(D, E, false),
        .otp = otpA0,
        .out = {{1, 10, 12, {A, "00", "00", "00", B, C}}, {0, 10, 4, {D, E}}}});

    {
        std::vector<ItemRule> rules = join({bitRun(0, B, 0, 8), bitRun(8, C, 0, 4)});
        // Items 12 to 19 each set one bit of D and clear the flag of the same number; unmarked,
        // the bit is 0 and the flag 1.
        for (int i = 0; i < 8; ++i)
            rules.push_back(bit(12 + i, D, i).flag(L7, {i}, 0, 1));
        // The flags go on where D's stopped, so items 20 to 23 drive flags 8 to 11. Only the low
        // half of E has rules; its high half stays F.
        for (int i = 0; i < 4; ++i)
            rules.push_back(bit(20 + i, E, i).flag(L7, {8 + i}, 0, 1));
        rules.push_back(bit(24, A, 1));
        rows.push_back({.chipTypes = {7},
            .start = {0x06, 0x00, 0xFF, 0x00, 0xF0},
            .rules = rules,
            .otp = otpA0,
            .out = {{1, 10, 16, {A, B, "FC", "FF", "FF", C, D, E}}}});
    }

    // Characters 20 and 21 of line 1 keep what the file holds.
    rows.push_back({.chipTypes = {8},
        .start = {0xF8, 0xF0, 0xF0, 0xF0, 0xF0, 0xFF, 0x08, 0x00},
        .rules = {bit(0, A, 1), bit(1, B, 0), bit(2, B, 1).flag(L8, {1}, 1, 0), bit(3, B, 2).flag(L8, {2}, 1, 0),
            bit(4, B, 3).flag(L8, {3}, 1, 0), bit(5, C, 0).flag(L8, {4}, 1, 0), bit(6, C, 1).flag(L8, {5}, 1, 0),
            bit(7, C, 2).flag(L8, {6}, 1, 0), bit(8, C, 3).flag(L8, {7}, 1, 0),
            bit(9, D, 0).flag(L8, {8, 9}, 1, 0), bit(10, D, 1).flag(L8, {0}, 0, 1),
            bit(11, D, 2).flag(L8, {10, 11, 12}, 1, 0), bit(12, D, 3),
            field(13, E, 1, 0, {0b00, 0b01, 0b10}, 0b11), field(14, E, 3, 2, {0b00, 0b01, 0b10}, 0b11),
            bit(15, F, 0), bit(16, F, 1)},
        .clock = clockAlways(G, H, false),
        .otp = otpA0,
        .out = {{1, 10, 10, {A, B, C, D, E}}, {1, 22, 2, {F}}, {0, 10, 4, {G, H}}}});

    // A can end as F8 with neither item marked, FA, FC, or FE with both; A.0 is left to the OTP
    // lock.
    rows.push_back({.chipTypes = {9},
        .start = {0xFC},
        .rules = {bit(0, A, 1), bit(1, A, 2)},
        .otp = otpA0,
        .out = {{1, 10, 8, {A, "FF", "FF", "FF"}}}});

    // Only A[5:4] changes, so A ends as C8, D8 or E8 for the three choices and F8 for none.
    rows.push_back({.chipTypes = {10, 13},
        .start = {0xF8},
        .rules = {field(0, A, 5, 4, {0b00, 0b01, 0b10}, 0b11)},
        .otp = noOtp,
        .out = {{1, 10, 8, {A, "00", "00", "00"}}}});

    {
        std::vector<ItemRule> rules{bit(0, A, 7)};
        // Flags 1 to 6 follow their bits, while flag 0, set by item 7 below, is the opposite of
        // B.6. The offset of one between bit and flag comes from flag 0 being taken by that item.
        for (int i = 0; i < 6; ++i)
            rules.push_back(bit(1 + i, B, i).flag(L14, {1 + i}, 1, 0));
        rules.push_back(bit(7, B, 6).flag(L14, {0}, 0, 1));
        rules.push_back(bit(8, B, 7));
        rows.push_back({.chipTypes = {14},
            .start = {0x80, 0x80},
            .rules = rules,
            .otp = noOtp,
            .out = {{1, 10, 16, {"000000000000", A, B}}}});
    }

    // Items 0 and 2 share A, as bits 2 and 1. C holds nothing but item 1's field, so it ends as
    // 00, 02, 04 or 06.
    rows.push_back({.chipTypes = {15},
        .start = {0x08, 0x00, 0x06, 0x0E, 0x00},
        .rules = {bit(0, A, 2), field(1, C, 2, 1, {0b00, 0b01, 0b10}, 0b11), bit(2, A, 1), bit(3, B, 1)},
        .clock = clockAlways(D, E, false),
        .otp = otpA0,
        .out = {{1, 10, 10, {A, "20", B, "00", C}}, {0, 10, 4, {D, E}}}});

    // Item 2 mirrors both bits of B[1:0] in flags 0 and 1, and item 4 drives flags 2 to 9 as a
    // ladder. Item 4's first choice gives C = F0 with all eight at 1, its second C = F8 with flag
    // 9 at 0, and none gives C = FF with all at 0.
    rows.push_back({.chipTypes = {16},
        .start = {0xFE, 0xFD, 0xFF, 0xFC},
        .rules = {bit(0, A, 1), bit(1, B, 2), field(2, B, 1, 0, {0b00, 0b01, 0b10}, 0b11).fieldFlags(L16, {0, 1}),
            field(3, D, 1, 0, {0b00, 0b01, 0b10}, 0b11),
            field(4, C, 3, 0, {0b0000, 0b1000, 0b1001, 0b1010, 0b1011, 0b1100, 0b1101, 0b1110}, 0b1111)
                .ladder(L16, 2, 8, 0)},
        .otp = otpA0,
        .out = {{1, 10, 8, {A, B, C, D}}}});

    // Chip type 45 has the same body.
    rows.push_back({.chipTypes = {17, 45},
        .start = {0xFC, 0xFA},
        .rules = {bit(0, A, 1), bit(1, B, 0)},
        .otp = otpA0,
        .out = {{1, 10, 8, {A, B, "FF", "FF"}}}});

    // Item 5 moves two flags with one bit, and item 6 works flag 0 the opposite way to C.1. The
    // high halves of B, C and D have no rules and stay F, so items 5 and 6 both marked give C =
    // F3.
    rows.push_back({.chipTypes = {18},
        .start = {0xF8, 0xF0, 0xF0, 0xF0},
        .rules = {bit(0, A, 1), bit(1, B, 0), bit(2, B, 1).flag(L18, {1}, 1, 0), bit(3, B, 2).flag(L18, {2}, 1, 0),
            bit(4, B, 3).flag(L18, {3}, 1, 0), bit(5, C, 0).flag(L18, {4, 5}, 1, 0),
            bit(6, C, 1).flag(L18, {0}, 0, 1), field(7, D, 1, 0, {0b00, 0b01, 0b10}, 0b11),
            field(8, D, 3, 2, {0b00, 0b01, 0b10}, 0b11)},
        .otp = noOtp,
        .out = {{1, 10, 16, {A, B, "FF", C, D, "FF", "FF", "FF"}}}});

    // Item 0 picks the CPU clock; only with neither of its first two choices
    // are the clock keys read.
    rows.push_back({.chipTypes = {19, 38},
        .start = {0x00, 0x06, 0xFE, 0x04, 0x40},
        .rules = join({{whole(0, B, {0x07, 0x06}, 0x06).clockOnNone()}, bitRun(1, C, 1, 7), {bit(8, C, 0)}}),
        .clock = clockOnRequest(D, E, true),
        .otp = otpA0,
        .out = {{1, 10, 8, {A, B, C, "00"}}, {0, 10, 4, {D, E}}}});

    // Items 0 to 7 take C.0 to C.3 and then D.0 to D.3, with flags 1 to 8. Item 12 sets E.3
    // without a flag, and flag 0 belongs to item 14, opposite to B.1. G has no rule and is written
    // as it starts.
    rows.push_back({.chipTypes = {21},
        .start = {0x0C, 0x00, 0x0F, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00},
        .rules = {bit(0, C, 0).flag(L21, {1}, 1, 0), bit(1, C, 1).flag(L21, {2}, 1, 0),
            bit(2, C, 2).flag(L21, {3}, 1, 0), bit(3, C, 3).flag(L21, {4}, 1, 0), bit(4, D, 0).flag(L21, {5}, 1, 0),
            bit(5, D, 1).flag(L21, {6}, 1, 0), bit(6, D, 2).flag(L21, {7}, 1, 0), bit(7, D, 3).flag(L21, {8}, 1, 0),
            bit(8, B, 3), bit(9, E, 0).flag(L21, {9}, 1, 0), bit(10, E, 1).flag(L21, {10}, 1, 0),
            bit(11, E, 2).flag(L21, {11}, 1, 0), bit(12, E, 3), bit(13, B, 0), bit(14, B, 1).flag(L21, {0}, 0, 1),
            bit(15, B, 2), field(16, F, 3, 2, {0b00, 0b01, 0b10}, 0b11), bit(17, A, 2), bit(18, A, 1)},
        .clock = clockAlways(H, I, false),
        .otp = otpA0,
        .out = {{0, 10, 4, {H, I}}, {1, 10, 16, {A, B, C, D, E, "00", F, G}}}});

    // B starts at F8 and only its low three bits have rules: item 0 marked with item 1's first
    // choice gives F9, both without a mark give FE.
    rows.push_back({.chipTypes = {22},
        .start = {0xFC, 0xF8, 0x08, 0x00},
        .rules = {bit(0, B, 0), field(1, B, 2, 1, {0b00, 0b01, 0b10}, 0b11), bit(2, A, 1)},
        .clock = clockAlways(C, D, false),
        .otp = otpA0,
        .out = {{1, 10, 10, {A, "FC", "FF", "FF", B}}, {0, 10, 4, {C, D}}}});

    // The first eight items cover C completely, so its start value does not matter once they have
    // run. B.2 is fixed at 1, which leaves F4 to F7 for B; A can change only through the OTP lock.
    rows.push_back({.chipTypes = {23},
        .start = {0xF6, 0xF4, 0x00, 0x04, 0x40},
        .rules = join({bitRun(0, C, 0, 8), bitRun(8, B, 0, 2)}),
        .clock = clockAlways(D, E, true),
        .otp = otpA0,
        .out = {{1, 10, 8, {A, B, C, "FF"}}, {0, 10, 4, {D, E}}}});

    // Item 0 sets B.3 and C.0 together: (0, 0) / (0, 1), none (1, 0).
    rows.push_back({.chipTypes = {24},
        .start = {0x00, 0x04, 0x00, 0x04, 0x40},
        .rules = join({{field(0, B, 3, 3, {0, 0}, 1), field(0, C, 0, 0, {0, 1}, 0)}, bitRun(1, C, 1, 7),
            bitRun(8, B, 0, 2)}),
        .clock = clockAlways(D, E, true),
        .otp = otpA0,
        .out = {{1, 10, 6, {A, B, C}}, {0, 10, 4, {D, E}}}});

    // A starts from the file, so the bits no rule touches keep what it held.
    rows.push_back({.chipTypes = {25},
        .start = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x00},
        .startFromLine1 = A,
        .rules = join({{bit(0, A, 2)}, bitRun(1, B, 0, 4), {field(5, F, 1, 0, {0b00, 0b10}, 0b11)},
            bitRun(6, F, 2, 2), bitRun(8, G, 0, 4), bitRun(12, H, 0, 3),
            {field(15, C, 1, 0, {0b00, 0b01, 0b10}, 0b11), field(16, C, 3, 2, {0b00, 0b01, 0b10}, 0b11),
                bit(17, D, 0), bit(18, E, 3),
                field(19, E, 2, 0, {0b000, 0b011, 0b100, 0b101, 0b110}, 0b111).fieldFlags(L25, {0, 1, 2}),
                field(20, D, 3, 1, {0b000, 0b001, 0b010, 0b011, 0b100, 0b101}, 0b110).ladder(L25, 3, 6, 1)}}),
        .clock = clockAlways(I, J, false),
        .otp = otpA0,
        .out = {{1, 10, 16, {A, B, C, D, E, F, G, H}}, {0, 10, 4, {I, J}}}});

    // Item 14 joins a shifted field to a ladder with tail 1: its third choice writes 010 to
    // D[3:1], which is 04 in the byte, sets flags 7 and 8 to 1 and flags 3 to 6 to 0. Item 13's
    // none value is 101, not 111, so its flags 0, 1, 2 then read 1, 0, 1.
    rows.push_back({.chipTypes = {26},
        .start = {0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0F, 0x00, 0x02, 0x00},
        .rules = join({{bit(0, A, 2), field(1, B, 1, 0, {0b00, 0b01}, 0b10), field(2, B, 3, 2, {0b00, 0b01}, 0b10),
                           field(3, C, 1, 0, {0b00, 0b01, 0b10}, 0b11)},
            bitRun(4, G, 0, 4),
            {bit(8, H, 2), bit(9, H, 3), field(10, C, 3, 2, {0b00, 0b01, 0b10}, 0b11), bit(11, D, 0), bit(12, E, 3),
                field(13, E, 2, 0, {0b000, 0b001, 0b010, 0b011, 0b100}, 0b101).fieldFlags(L26, {0, 1, 2}),
                field(14, D, 3, 1, {0b000, 0b001, 0b010, 0b011, 0b100, 0b101}, 0b110).ladder(L26, 3, 6, 1),
                field(15, F, 2, 0, {0b000, 0b001, 0b010, 0b011, 0b100, 0b101, 0b110}, 0b111), bit(16, F, 3)}}),
        .clock = clockAlways(I, J, false),
        .otp = otpA0,
        .out = {{1, 10, 16, {A, B, C, D, E, F, G, H}}, {0, 10, 4, {I, J}}}});

    // The two items in A are not neighbours: item 1 sets A.2 and item 3 sets A.1. Item 0 marked
    // with item 2's second choice gives B = 011 = 03.
    rows.push_back({.chipTypes = {27},
        .start = {0x0C, 0x07, 0x08, 0x00},
        .rules = {bit(0, B, 0), bit(1, A, 2), field(2, B, 2, 1, {0b00, 0b01, 0b10}, 0b11), bit(3, A, 1)},
        .clock = clockAlways(C, D, false),
        .otp = otpA0,
        .out = {{1, 10, 10, {A, "00", "00", "00", B}}, {0, 10, 4, {C, D}}}});

    // Chip type 48 has the same body.
    rows.push_back({.chipTypes = {28, 48},
        .start = {0xFE, 0xFD, 0xFF, 0xFC, 0xFD},
        .rules = {bit(0, A, 1), bit(1, B, 2), field(2, B, 1, 0, {0b00, 0b01, 0b10}, 0b11).fieldFlags(L16, {0, 1}),
            field(3, D, 1, 0, {0b00, 0b01, 0b10}, 0b11),
            field(4, C, 3, 0, {0b0000, 0b1000, 0b1001, 0b1010, 0b1011, 0b1100, 0b1101, 0b1110}, 0b1111)
                .ladder(L16, 2, 8, 0),
            bit(5, E, 0), bit(6, E, 1)},
        .otp = otpA0,
        .out = {{1, 10, 10, {A, B, C, D, E}}}});

    // The rules match those for types 36 and 39; only the start of B differs, 01 here and 00
    // there, in the bit that item 2 rewrites whenever its rule runs.
    rows.push_back({.chipTypes = {29},
        .start = {0x08, 0x01},
        .rules = {bit(0, B, 1), bit(1, B, 2), bit(2, B, 0)},
        .otp = otpA0,
        .out = {{1, 10, 4, {A, B}}}});

    // Items 0, 1, 2 and 4 fill B from bit 3 down to bit 0. Items 0 and 4 marked alone give 1001 =
    // 09.
    rows.push_back({.chipTypes = {30},
        .start = {0x08, 0x0F, 0x06},
        .rules = {bit(0, B, 3), bit(1, B, 2), bit(2, B, 1), field(3, C, 2, 1, {0b00, 0b01, 0b10}, 0b11),
            bit(4, B, 0), bit(5, A, 1)},
        .otp = otpA0,
        .out = {{1, 10, 10, {A, "00", B, "00", C}}}});

    // F and G are the clock pair of the warning; they are never written.
    // Chip type 55 has the same body.
    rows.push_back({.chipTypes = {31, 32, 55},
        .start = {0x00, 0x06, 0x01, 0x00, 0x00, 0x04, 0x40},
        .rules = join({{whole(0, B, {0x07, 0x06}, 0x06)}, bitRun(1, C, 1, 7),
            {bit(8, C, 0), whole(9, D, {0x00, 0xF0, 0xF4}, 0xFC), whole(9, E, {0x00, 0xF8, 0xF9}, 0xFB)}}),
        .otp = otpA0,
        .out = {{1, 10, 10, {A, B, C, D, E}}},
        .fsysWarning = fsysWarning(F, G)});

    // Chip type 44 has the same body.
    rows.push_back({.chipTypes = {33, 44},
        .start = {0x08, 0x00, 0x00},
        .rules = {field(0, B, 1, 0, {0b00, 0b01, 0b10}, 0b11), field(1, B, 3, 2, {0b00, 0b01, 0b10}, 0b11),
            bit(2, C, 0)},
        .otp = otpA0,
        .out = {{1, 10, 6, {A, B, C}}}});

    // Chip type 52 has the same body.
    rows.push_back({.chipTypes = {34, 52},
        .start = {0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00},
        .rules = join({bitRun(0, E, 0, 4),
            {field(4, B, 1, 0, {0b00, 0b01, 0b10}, 0b11), field(5, B, 3, 2, {0b00, 0b01, 0b10}, 0b11), bit(6, F, 3),
                field(7, F, 2, 0, {0b000, 0b001, 0b010, 0b011, 0b100, 0b101, 0b110}, 0b111),
                field(8, C, 1, 0, {0b00, 0b01, 0b10}, 0b11).clockOn({1, 2}), bit(9, C, 2), bit(10, C, 3)}}),
        .clock = clockOnRequest(H, I, true),
        .otp = otpA0,
        .out = {{1, 10, 16, {A, B, C, D, E, "00", F, G}}, {0, 10, 4, {H, I}}}});

    // Items 4 to 9 have no rule; F and G are written as they start.
    rows.push_back({.chipTypes = {35},
        .start = {0x08, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00},
        .rules = {bit(0, B, 2), field(1, C, 1, 0, {0b00, 0b01, 0b10}, 0b11),
            field(2, D, 2, 0, {0b000, 0b001, 0b010, 0b011, 0b100, 0b101, 0b110}, 0b111), bit(3, E, 3),
            field(10, B, 1, 0, {0b00, 0b01, 0b10}, 0b11)},
        .otp = otpA0,
        .out = {{1, 10, 14, {A, B, C, D, "00", "00", E}}, {0, 10, 4, {F, G}}}});

    // Items 0 and 1 take B.1 and B.2, and item 2 takes B.0, so item 2 marked alone gives B = 01.
    rows.push_back({.chipTypes = {36, 39},
        .start = {0x08, 0x00},
        .rules = {bit(0, B, 1), bit(1, B, 2), bit(2, B, 0)},
        .otp = otpA0,
        .out = {{1, 10, 4, {A, B}}}});

    // There are no rules at all: A goes out as 08, apart from what the OTP lock does to bit 0.
    rows.push_back({.chipTypes = {37}, .start = {0x08}, .otp = otpA0, .out = {{1, 10, 2, {A}}}});

    // One item has a rule, giving E = 08 when marked and 00 otherwise. B, C and D go out as the
    // fixed values 00, 03 and 07.
    rows.push_back({.chipTypes = {40},
        .start = {0x08, 0x00, 0x03, 0x07, 0x08},
        .rules = {bit(0, E, 3)},
        .otp = otpA0,
        .out = {{1, 10, 14, {A, B, C, D, "00", "00", E}}},
        .lvr = LvrLineRule{6, kLvrEnable4, kLvrDisable4}});

    // Item 8 asks for the clock with the values 01 and 10, not with 00 or with none's 11. Item 13
    // leaves G at its start value 00 when nothing is marked, the same byte as its first choice
    // gives. H has no rule.
    rows.push_back({.chipTypes = {41},
        .start = {0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00},
        .rules = join({bitRun(0, D, 0, 4), bitRun(4, E, 0, 4),
            {field(8, C, 1, 0, {0b00, 0b01, 0b10}, 0b11).clockOn({1, 2}), bit(9, C, 2), bit(10, C, 3),
                field(11, B, 1, 0, {0b00, 0b01, 0b10}, 0b11), field(12, B, 3, 2, {0b00, 0b01, 0b10}, 0b11),
                number(13, G, 3, 0, 16), bit(14, F, 3)}}),
        .clock = clockOnRequest(I, J, true),
        .otp = otpA0,
        .out = {{1, 10, 16, {A, B, C, D, E, F, G, H}}, {0, 10, 4, {I, J}}}});

    // Chip types 49, 53 and 54 have the same body; the frame gives them the
    // option CAD paths only on the touch-pad path.
    rows.push_back({.chipTypes = {42, 49, 53, 54},
        .start = {0x08, 0x0F, 0x00, 0x00, 0x07},
        .rules = {bit(0, E, 3)},
        .otp = otpA0,
        .out = {{1, 10, 14, {A, B, C, D, "0F", "00", E}}},
        .lvr = LvrLineRule{9, kLvrEnable7, kLvrDisable7}});

    // There is no clock rule, so F and G go out as 02 and 00. Items 0 and 2 use three bits each,
    // and bit 3 of B and of D stays 0.
    rows.push_back({.chipTypes = {43},
        .start = {0x08, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00},
        .rules = {field(0, B, 2, 0, {0b000, 0b001, 0b010, 0b011, 0b100, 0b101, 0b110}, 0b111),
            field(1, C, 1, 0, {0b00, 0b01, 0b10}, 0b11),
            field(2, D, 2, 0, {0b000, 0b001, 0b010, 0b011, 0b100, 0b101, 0b110}, 0b111), bit(3, E, 3)},
        .otp = otpA0,
        .out = {{1, 10, 14, {A, B, C, D, "00", "00", E}}, {0, 10, 4, {F, G}}}});

    // Several fields skip values. Item 9 writes 00, 10 or 11 to F[2:1], and none equals its first
    // choice; item 12 writes 1, 3, 5 or 7 to D, and 0 for none; item 13 has thirteen choices, so G
    // ends at C at most. F combines three items: item 8, item 9's second choice and item 11
    // together give 1101 = 0D.
    rows.push_back({.chipTypes = {46},
        .start = {0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00},
        .rules = {field(0, C, 1, 0, {0b00, 0b01, 0b10}, 0b11).clockOn({1, 2}), bit(1, C, 2), bit(2, C, 3),
            field(3, B, 1, 0, {0b00, 0b01, 0b10}, 0b11), field(4, B, 3, 2, {0b00, 0b01, 0b10}, 0b11),
            bit(5, A, 1), bit(6, E, 2), bit(7, E, 3), bit(8, F, 3), field(9, F, 2, 1, {0b00, 0b10, 0b11}, 0b00),
            bit(10, E, 0), bit(11, F, 0), field(12, D, 3, 0, {0b0001, 0b0011, 0b0101, 0b0111}, 0b0000),
            number(13, G, 3, 0, 13), bit(14, H, 2), bit(15, A, 2), bit(16, H, 3)},
        .clock = clockOnRequest(I, J, true),
        .otp = otpA0,
        .out = {{1, 10, 16, {A, B, C, D, E, F, G, H}}, {0, 10, 4, {I, J}}}});
    // Item 14 writes odd values from 1 to D and F for none, so D.0 is 1 in every outcome. Item 0
    // sits in F.3 above item 12's field and item 11's F.0: item 0 marked, item 12's third choice
    // and item 11 unmarked give 1110 = 0E.
    rows.push_back({.chipTypes = {47, 60},
        .start = {0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00},
        .rules = join({{bit(0, F, 3), bit(1, A, 1), field3(2, B, 1, 0), field3(3, B, 3, 2)}, bitRun(4, E, 0, 4),
            {field3(8, C, 1, 0).clockOn({1, 2}), bit(9, C, 2), bit(10, C, 3), bit(11, F, 0),
                field(12, F, 2, 1, {0b00, 0b10, 0b11}, 0b00), number(13, G, 3, 0, 16),
                field(14, D, 3, 0, {0b0001, 0b0011, 0b0101, 0b0111, 0b1001, 0b1011, 0b1101}, 0b1111), bit(15, A, 2),
                bit(16, H, 2), bit(17, H, 3)}}),
        .clock = clockOnRequest(I, J, true),
        .otp = otpA0,
        .out = {{1, 10, 16, {A, B, C, D, E, F, G, H}}, {0, 10, 4, {I, J}}}});

    // B combines item 0's field and item 2's bit: the second choice of item 0 with item 2 marked
    // gives 101 = 05 and asks for the clock. A has no rule.
    rows.push_back({.chipTypes = {50},
        .start = {0x08, 0x00, 0x00, 0x00, 0x02, 0x00},
        .rules = {field3(0, B, 1, 0).clockOn({1, 2}), field3(1, D, 1, 0), bit(2, B, 2), bit(3, C, 1)},
        .clock = clockOnRequest(E, F, true),
        .otp = otpA0,
        .out = {{1, 10, 8, {A, B, C, D}}, {0, 10, 4, {E, F}}}});

    // D and G are written as they start.
    rows.push_back({.chipTypes = {51},
        .start = {0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00},
        .rules = join({bitRun(0, E, 0, 4),
            {field3(4, B, 1, 0), field3(5, B, 3, 2), bit(6, C, 3), field7(7, F, 2, 0),
                field3(8, C, 1, 0).clockOn({1, 2}), bit(9, C, 2), bit(10, F, 3)}}),
        .clock = clockOnRequest(H, I, true),
        .otp = otpA0,
        .out = {{1, 10, 16, {A, B, C, D, E, "00", F, G}}, {0, 10, 4, {H, I}}}});

    // D and H are written as they start.
    rows.push_back({.chipTypes = {57},
        .start = {0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00},
        .rules = join({bitRun(0, E, 0, 4),
            {field3(4, B, 1, 0), field3(5, B, 3, 2), bit(6, G, 3), field7(7, G, 2, 0),
                field3(8, C, 1, 0).clockOn({1, 2}), bit(9, C, 2), bit(10, C, 3), bit(11, F, 3)}}),
        .clock = clockOnRequest(I, J, true),
        .otp = otpA0,
        .out = {{1, 10, 16, {A, B, C, D, E, F, G, H}}, {0, 10, 4, {I, J}}}});

    // Chip type 69 has the same body.
    rows.push_back({.chipTypes = {58, 69},
        .start = {0x08, 0x00, 0x00},
        .rules = {bit(0, A, 2), field(1, B, 3, 2, {0b00, 0b01, 0b10}, 0b00), field3(2, B, 1, 0),
            bit(3, C, 1).flag(L58, {0}, 1, 0), bit(4, C, 0)},
        .otp = otpA0,
        .out = {{1, 10, 6, {A, B, C}}}});

    // F and G are written as they start.
    rows.push_back({.chipTypes = {59},
        .start = {0x08, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00},
        .rules = {bit(0, B, 2), field3(1, C, 1, 0), field7(2, D, 2, 0), bit(3, E, 3)},
        .otp = otpA0,
        .out = {{1, 10, 14, {A, B, C, D, "00", "00", E}}, {0, 10, 4, {F, G}}}});

    // Each item sets a field of F or G and the same field again in A .. E.
    rows.push_back({.chipTypes = {61},
        .start = {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0x09, 0x00},
        .rules = {bit(0, F, 1), bit(0, A, 1), bit(1, F, 2).flag(L4, {0}, 0, 1), bit(1, B, 2), bit(2, F, 3),
            bit(2, B, 3), field3(3, G, 7, 6), field3(3, E, 3, 2), field(4, F, 5, 4, {0b00, 0b01}, 0b10),
            field(4, C, 1, 0, {0b00, 0b01}, 0b10), field(5, F, 7, 6, {0b00, 0b01}, 0b10),
            field(5, C, 3, 2, {0b00, 0b01}, 0b10), field(6, G, 1, 0, {0b00, 0b01}, 0b10),
            field(6, D, 1, 0, {0b00, 0b01}, 0b10), field(7, G, 3, 2, {0b00, 0b01}, 0b10),
            field(7, D, 3, 2, {0b00, 0b01}, 0b10), bit(8, G, 4).flag(L4, {2}, 0, 1), bit(8, E, 0),
            bit(9, G, 5).flag(L4, {1}, 0, 1), bit(9, E, 1)},
        .otp = otpA0,
        .out = {{1, 10, 16, {A, B, C, D, E, "FF", F, G}}}});

    // Item 7 takes all of D[3:0], the last marked choice winning and D staying 00 when none is
    // marked. Types 63 have a near twin of this row that splits D between items 7 and 8, so an
    // edit here may not fit there.
    rows.push_back({.chipTypes = {62},
        .start = {0x08, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00},
        .rules = {field3(0, C, 1, 0), field3(1, C, 3, 2), bit(2, A, 1), bit(3, A, 2), field3(4, B, 1, 0),
            field3(5, B, 3, 2), bit(6, E, 0), number(7, D, 3, 0, 16), bit(8, E, 1), bit(9, E, 3)},
        .otp = otpA0,
        .out = {{1, 10, 10, {A, B, C, D, E}}, {0, 10, 4, {F, G}}}});

    // Item 7 covers only D[2:0], the first marked choice decides and none gives 111. Item 8 is the
    // bit above it, D.3, where type 62 uses item 8 for E.1; here E.1 has no rule and stays 0.
    rows.push_back({.chipTypes = {63},
        .start = {0x08, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00},
        .rules = {field3(0, C, 1, 0), field3(1, C, 3, 2), bit(2, A, 1), bit(3, A, 2), field3(4, B, 1, 0),
            field3(5, B, 3, 2), bit(6, E, 0), field7(7, D, 2, 0), bit(8, D, 3), bit(9, E, 3)},
        .otp = otpA0,
        .out = {{1, 10, 10, {A, B, C, D, E}}, {0, 10, 4, {F, G}}}});

    // Item 3 gives D and eight flags counted from 0: its third choice writes 1001 = 09, sets flags
    // 6 and 7 to 0 and flags 0 to 5 to 1. The request for the clock comes from item 0 alone.
    rows.push_back({.chipTypes = {64},
        .start = {0x08, 0x00, 0x00, 0x00, 0x02, 0x00},
        .rules = {field3(0, B, 1, 0).clockOn({1, 2}), bit(1, B, 2), bit(2, C, 1),
            field(3, D, 3, 0, {0b0000, 0b1000, 0b1001, 0b1010, 0b1011, 0b1100, 0b1101, 0b1110}, 0b1111)
                .ladder(L64, 0, 8, 0),
            bit(4, C, 0)},
        .clock = clockOnRequest(E, F, true),
        .otp = otpA0,
        .out = {{1, 10, 8, {A, B, C, D}}, {0, 10, 4, {E, F}}}});

    // B keeps its start value; G and H are written as they start.
    rows.push_back({.chipTypes = {65},
        .start = {0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00},
        .rules = {field3(0, C, 1, 0), bit(1, E, 3), bit(2, F, 1), number(3, D, 3, 0, 12), bit(4, F, 0)},
        .otp = otpA0,
        .out = {{1, 10, 12, {A, B, C, D, E, F}}, {0, 10, 4, {G, H}}}});

    // Item 0 picks the clock: its first choice lets the window's clock keys
    // count; otherwise the chip runs on source 1, divider 2, which the body
    // writes into the keys and shows, with the clock widgets disabled.
    rows.push_back({.chipTypes = {66, 78},
        .start = {0x08, 0x00, 0x00, 0x00, 0x02, 0x00},
        .rules = join({{bit(0, B, 0).clockOn({0}), field3(1, C, 1, 0)}, bitRun(2, D, 0, 4)}),
        .clock = clockOnRequest(E, F, true),
        .otp = otpA0,
        .out = {{1, 10, 8, {A, B, C, D}}, {0, 10, 4, {E, F}}},
        .clockWrite = ClockKeyWriteRule{.onlyWhenClockNotRead = true,
            .source = 1,
            .number = 2,
            .numberByte = E,
            .flagByte = F,
            .widgets = ClockWidgetsChange{1, 2, QStringLiteral("0.91M"), false},
            .widgetsWhenRead = ClockWidgetsChange{.enabled = true}}});

    // Item 6 decides A[7:5] when the chip has both items 4 and 6.
    rows.push_back({.chipTypes = {67},
        .start = {0x1A, 0x07, 0x08, 0x00},
        .rules = {bit(0, A, 1), bit(1, A, 2), bit(2, B, 0), field3(3, B, 2, 1), field7(4, A, 7, 5),
            field7(6, A, 7, 5)},
        .clock = clockAlways(C, D, false),
        .otp = otpA0,
        .out = {{1, 10, 4, {A, B}}, {0, 10, 4, {C, D}}}});

    // A.3 and A.4 have no rule and stay 1 from 1A. Item 6's third choice, 010, with item 0 marked
    // and item 1 not, gives 0101 1010 = 5A before the OTP lock.
    rows.push_back({.chipTypes = {68},
        .start = {0x1A, 0x07, 0x08, 0x00},
        .rules = {bit(0, A, 1), bit(1, A, 2), bit(2, B, 0), field3(3, B, 2, 1), bit(4, B, 3), bit(5, B, 4),
            field7(6, A, 7, 5)},
        .clock = clockAlways(C, D, false),
        .otp = otpA0,
        .out = {{1, 10, 4, {A, B}}, {0, 10, 4, {C, D}}}});

    // D and H are written as they start.
    rows.push_back({.chipTypes = {70},
        .start = {0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00},
        .rules = join({bitRun(0, E, 0, 4),
            {field3(4, B, 1, 0), field3(5, B, 3, 2), bit(6, C, 3), field7(7, G, 2, 0),
                field3(8, C, 1, 0).clockOn({1, 2}), bit(9, C, 2), bit(10, G, 3), bit(11, F, 3)}}),
        .clock = clockOnRequest(I, J, true),
        .otp = otpA0,
        .out = {{1, 10, 16, {A, B, C, D, E, F, G, H}}, {0, 10, 4, {I, J}}}});

    {
        // Item 3: its first or second choice sets A.1, D.2 and D.3; its third
        // moves what items 0 to 2 chose (C.3, D.0, D.1) to A.1, D.2 and D.3,
        // clears those three bits and moves the OTP lock from A.0 to A.2.
        ItemRule threeWay;
        // Built by hand because the builders make one write for each case, while this item needs
        // several writes, bit copies and a lock change. Its none outcome stays empty, so A.1, D.2
        // and D.3 then keep their start value 1.
        threeWay.item = 3;
        RuleCase setAll;
        setAll.writes = {{A, 0x02, 0x02}, {D, 0x0C, 0x0C}};
        RuleCase moved;
        // Each entry is source byte and bit, then target byte and bit. The copies have to read
        // their sources before the writes below clear them. With items 0 and 2 marked and item 1
        // not, A.1 = 1, D.2 = 0 and D.3 = 1, after which C is F7 and D is F8.
        moved.copies = {{C, 3, A, 1}, {D, 0, D, 2}, {D, 1, D, 3}};
        moved.writes = {{C, 0x08, 0x00}, {D, 0x03, 0x00}};
        // Selects the row's otpMoved place, A.2, instead of its otp place, A.0; both use the
        // inverted form.
        moved.moveOtp = true;
        // The position is the choice, so the shared outcome is listed twice to keep the third
        // choice at index 2.
        threeWay.cases = {setAll, setAll, moved};
        // The hand-made rule stands last because its third choice copies bits that the rules for
        // items 0 to 2 set; placed earlier it would copy start values instead.
        rows.push_back({.chipTypes = {71},
            .start = {0xEF, 0xFF, 0xF7, 0xFF, 0x00, 0x40},
            .rules = {bit(0, C, 3).clockOnNone(), bit(1, D, 0), bit(2, D, 1), threeWay},
            .clock = clockOnRequest(E, F, true),
            .otp = otpA0Inverted,
            .otpMoved = OtpLockSpec{A, 2, true},
            .out = {{1, 10, 8, {A, B, C, D}}, {0, 10, 4, {E, F}}}});
    }

    // Bits 7 to 4 of D stay 1111; E and F are written as they start.
    rows.push_back({.chipTypes = {72, 74},
        .start = {0xF7, 0xFF, 0xFF, 0xFF, 0x01, 0x00},
        .rules = join({{bit(0, A, 1), bit(1, B, 0), field3(2, B, 2, 1)}, bitRun(3, C, 0, 3),
            {number(6, D, 3, 0, 16)}}),
        .otp = otpA0Inverted,
        .out = {{1, 10, 8, {A, B, C, D}}, {0, 10, 4, {E, F}}}});

    // Item 6 picks the CPU clock and with it the clock divider that the body
    // writes into the clock keys (source 0): 250 for its first choice, 1 for
    // its third, 2 otherwise; its fifth and sixth choices show source 0,
    // divider 2 ("4M") on the clock widgets.
    rows.push_back({.chipTypes = {73},
        .start = {0x91, 0xE7, 0x08, 0x00},
        .rules = {bit(0, A, 1), bit(1, A, 2), bit(2, B, 0), field3(3, B, 2, 1), bit(4, B, 3), bit(5, B, 5),
            field7(6, A, 7, 5)
                .clockNumberOn({{0, 250}, {2, 1}})
                .widgetsOn({4, 5}, ClockWidgetsChange{0, 2, QStringLiteral("4M"), std::nullopt}),
            field3(7, B, 7, 6)},
        .otp = otpA0Inverted,
        .out = {{1, 10, 4, {A, B}}, {0, 10, 4, {C, D}}},
        .clockWrite = ClockKeyWriteRule{.source = 0, .number = 2, .numberByte = C, .flagByte = D}});

    // Items 3 and 4 share C: the third choice of both gives 1010 = 0A. With nothing marked they
    // leave C at 00, just as their first choices do. D, G and H have no rules.
    rows.push_back({.chipTypes = {75},
        .start = {0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00},
        .rules = join({bitRun(0, B, 0, 3),
            {number(3, C, 1, 0, 4), number(4, C, 3, 2, 4), bit(5, E, 3), bit(6, F, 0), bit(7, F, 1)}}),
        .otp = otpA0,
        .out = {{1, 10, 16, {A, B, C, D, E, F, G, H}}, {0, 10, 4, {I, J}}}});

    // F.0 has no rule and stays 0 while items 12 and 13 use the bits above it: item 12 marked with
    // item 13's second choice gives 0110 = 06. Item 0 marked turns A from 08 into 0A.
    rows.push_back({.chipTypes = {76},
        .start = {0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00},
        .rules = join({{bit(0, A, 1)}, bitRun(1, B, 0, 3), {number(4, C, 1, 0, 4), number(5, C, 3, 2, 4)},
            bitRun(6, D, 0, 4), {bit(10, E, 0), bit(11, E, 3), bit(12, F, 1), number(13, F, 3, 2, 4)}}),
        .otp = otpA0,
        .out = {{1, 10, 16, {A, B, C, D, E, F, G, H}}, {0, 10, 4, {I, J}}}});

    // The same as the row for type 65 except that item 3 has ten choices instead of twelve, so D
    // ends at 9 at most.
    rows.push_back({.chipTypes = {77},
        .start = {0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00},
        .rules = {field3(0, C, 1, 0), bit(1, E, 3), bit(2, F, 1), number(3, D, 3, 0, 10), bit(4, F, 0)},
        .otp = otpA0,
        .out = {{1, 10, 12, {A, B, C, D, E, F}}, {0, 10, 4, {G, H}}}});

    // A.3 is 0 and C.3 is 1, both fixed by the start values. With nothing marked, A = F5, B = F0
    // and C = F8, with A.0 still subject to the inverted lock.
    rows.push_back({.chipTypes = {79},
        .start = {0xF7, 0xFF, 0xFF, 0xFF, 0x01, 0x00},
        .rules = join({{bit(0, A, 1)}, bitRun(1, B, 0, 4), bitRun(5, C, 0, 3)}),
        .otp = otpA0Inverted,
        .out = {{1, 10, 8, {A, B, C, D}}, {0, 10, 4, {E, F}}}});

    // Type 77's bits without the item for E.3, so the later items move down by one and E stays 00.
    rows.push_back({.chipTypes = {80},
        .start = {0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00},
        .rules = {field3(0, C, 1, 0), bit(1, F, 1), number(2, D, 3, 0, 10), bit(3, F, 0)},
        .otp = otpA0,
        .out = {{1, 10, 12, {A, B, C, D, E, F}}, {0, 10, 4, {G, H}}}});

    // Item 1's fourth choice over item 0's first gives C = 1100 = 0C. Only C, D.1 and E.3 have
    // rules.
    rows.push_back({.chipTypes = {81},
        .start = {0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00},
        .rules = {number(0, C, 1, 0, 4), number(1, C, 3, 2, 4), bit(2, D, 1), bit(3, E, 3)},
        .otp = otpA0,
        .out = {{1, 10, 16, {A, B, C, D, E, F, G, H}}, {0, 10, 4, {I, J}}}});

    // Chip types 82 and 89 differ only in the start value of I.
    for (const auto& [type, i] : {std::pair{82, 0x02}, std::pair{89, 0x01}}) {
        // The cast on i is required: braces do not accept an int variable for a byte without it.
        // Item 2 has fourteen choices, so D runs from 0 to D.
        rows.push_back({.chipTypes = {type},
            .start = {0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, std::uint8_t(i), 0x00},
            .rules = {field3(0, C, 1, 0), bit(1, F, 1), number(2, D, 3, 0, 14), bit(3, F, 0)},
            .otp = otpA0,
            .out = {{1, 10, 16, {A, B, C, D, E, F, G, H}}, {0, 10, 4, {I, J}}}});
    }

    // B.0 to B.2 come from items 0 to 2 and both halves of C from number rules, so C keeps 00 when
    // items 3 and 4 have no mark. F.0 is the only other bit with a rule.
    rows.push_back({.chipTypes = {83},
        .start = {0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00},
        .rules = join({bitRun(0, B, 0, 3), {number(3, C, 1, 0, 4), number(4, C, 3, 2, 4), bit(5, F, 0)}}),
        .otp = otpA0,
        .out = {{1, 10, 16, {A, B, C, D, E, F, G, H}}, {0, 10, 4, {I, J}}}});

    // No item has a rule; the two groups differ only in the start value of I.
    for (const auto& [types, i] : {std::pair{std::vector<int>{84, 85, 86, 88, 90, 91}, 0x01},
             std::pair{std::vector<int>{87, 92, 93}, 0x00}}) {
        // With no rules, A to H go out as 08 followed by seven 00 bytes, and only the OTP lock can
        // alter them, at A.0.
        rows.push_back({.chipTypes = types,
            .start = {0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, std::uint8_t(i), 0x00},
            .otp = otpA0,
            .out = {{1, 10, 16, {A, B, C, D, E, F, G, H}}, {0, 10, 4, {I, J}}}});
    }

    // Rows in ascending order of their lowest chip type.
    std::sort(rows.begin(), rows.end(), [](const MaskBody& a, const MaskBody& b) {
        // Sorting is needed because rows are not added in type order: the loop above puts 89
        // before 83. Taking the smallest type means the list inside a row need not be sorted, but
        // it must not be empty, as the result of min_element is dereferenced. No type stands in
        // two rows, so there are no ties.
        return *std::min_element(a.chipTypes.begin(), a.chipTypes.end())
            < *std::min_element(b.chipTypes.begin(), b.chipTypes.end());
    });
    return rows;
}

} // namespace

// The table is built on the first call and once only, as the language guarantees for a local
// static even with several threads. References and pointers into it stay valid until the program's
// statics are destroyed.
const std::vector<MaskBody>& maskBodies()
{
    static const std::vector<MaskBody> rows = makeBodies();
    return rows;
}

// Searches the rows one by one for the type in their lists, and returns a pointer into the shared
// table that the caller must not delete. A type that no row lists, such as 3, 20 or 56, gives
// null, so callers have to check. If a type were ever listed twice, the row with the lower first
// type would win.
const MaskBody* maskBodyFor(int chipType)
{
    for (const MaskBody& body : maskBodies()) {
        if (std::find(body.chipTypes.begin(), body.chipTypes.end(), chipType) != body.chipTypes.end())
            return &body;
    }
    return nullptr;
}

} // namespace rigdesk
