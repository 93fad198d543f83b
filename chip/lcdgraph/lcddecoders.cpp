/*
 * Turns an LCD RAM image into on and unread bits, with pairs held off where the chip's mask
 * options say so. decodeLcdRam first lets forcedOff work out from the stored option facts which
 * commons and segments are off, then walks the address ranges of the chip type with nibbles or
 * bytes. The facts have to be stored before decoding, since an option without a fact triggers no
 * rule. Pairs outside the walked ranges keep their earlier bits, except for type 14, which empties
 * the pair tables first.
 */
#include "chip/lcdgraph/lcddecoders.h"

#include "shared/treefile.h"

#include <bitset>

namespace emudesk {

namespace {

// Pairs outside the 16 by 64 table are dropped silently. Each word holds 16 segments in its low
// bits, so segment 37 goes to word 2, bit 5. A false value clears the bit, so decoding again
// removes pairs that have gone off.
void setBit(std::array<std::array<quint32, 4>, 16>& table, int common, int segment, bool value)
{
    if (common < 0 || common > 15 || segment < 0 || segment > 63)
        return;
    const quint32 bit = 1u << (segment % 16);
    quint32& word = table[std::size_t(common)][std::size_t(segment / 16)];
    word = value ? (word | bit) : (word & ~bit);
}

} // namespace

void LcdOnBits::setPair(int common, int segment, bool value)
{
    setBit(on, common, segment, value);
}

void LcdOnBits::setPairUnread(int common, int segment, bool value)
{
    setBit(unread, common, segment, value);
}

// Facts are both stored and looked up under this number, so the types of one group share them: an
// option set for 61 is also seen by 4. The result picks the case in forcedOff as well.
int LcdOptionFacts::family(int chiptype)
{
    switch (chiptype) {
    case 4:
    case 61:
        return 4;
    case 16:
    case 28:
    case 48:
        return 16;
    case 58:
    case 69:
        return 58;
    case 5:
    case 7:
    case 8:
    case 14:
    case 18:
    case 21:
    case 25:
    case 26:
    case 64:
        return chiptype;
    default:
        return -1;
    }
}

// An option's number is its position under optionNode, and its fact is the index of the first
// choice node that has children. With three choices of which only the last has children, the fact
// is 2. An option without such a choice gets kNoChoice, which is still a fact and can trigger
// rules. A null node or a type without rules leaves the stored facts alone.
void LcdOptionFacts::readFrom(int chiptype, const korvan::TreeNode* optionNode)
{
    const int fam = family(chiptype);
    if (fam < 0 || !optionNode)
        return;
    for (int n = 0; n < optionNode->childCount(); ++n) {
        const korvan::TreeNode* option = optionNode->child(n);
        int first = kNoChoice;
        for (int k = 0; k < option->childCount(); ++k) {
            if (option->child(k)->childCount() > 0) {
                first = k;
                break;
            }
        }
        m_facts[fam][n] = first;
    }
}

void LcdOptionFacts::set(int chiptype, int option, int firstChoice)
{
    const int fam = family(chiptype);
    if (fam >= 0)
        m_facts[fam][option] = firstChoice < 0 ? kNoChoice : firstChoice;
}

std::optional<int> LcdOptionFacts::choice(int chiptype, int option) const
{
    const auto f = m_facts.find(family(chiptype));
    if (f == m_facts.end())
        return std::nullopt;
    const auto o = f->second.find(option);
    if (o == f->second.end())
        return std::nullopt;
    return o->second;
}

namespace {

// What the rules force off for one decoding.
struct Forced {
    std::bitset<16> commons;
    std::array<std::bitset<64>, 2> segments; // per range
    // The two ranges are the address ranges a type may have, each counting segments from its own
    // start, so one number can be off in one range and free in the other. The default -1 turns it
    // off in both.
    void segment(int s, int range = -1)
    {
        if (range != 1)
            segments[0].set(std::size_t(s));
        if (range != 0)
            segments[1].set(std::size_t(s));
    }
    void segmentRange(int from, int to, int range = -1)
    {
        for (int s = from; s <= to; ++s)
            segment(s, range);
    }
};

class Rules {
public:
    Rules(int type, const LcdOptionFacts& facts) : m_type(type), m_facts(facts) {}
    // choice 0 selected / not selected; an unknown option matches neither.
    [[nodiscard]] bool zero(int option) const { return is(option, [](int c) { return c == 0; }); }
    // kNoChoice counts as not zero, so an option read with nothing selected triggers these rules.
    [[nodiscard]] bool notZero(int option) const { return is(option, [](int c) { return c != 0; }); }
    template <class F>
    [[nodiscard]] bool is(int option, F f) const
    {
        const auto c = m_facts.choice(m_type, option);
        return c && f(*c);
    }
    [[nodiscard]] std::optional<int> choice(int option) const { return m_facts.choice(m_type, option); }

private:
    int m_type;
    const LcdOptionFacts& m_facts;
};

Forced forcedOff(int type, const LcdOptionFacts& facts)
{
    Forced f;
    const Rules r(type, facts);
    switch (LcdOptionFacts::family(type)) {
    case 4:
        if (r.zero(1))
            f.commons.set(3);
        if (r.notZero(1))
            f.segment(0);
        if (r.zero(8))
            f.segment(11);
        if (r.zero(9))
            f.segment(12);
        break;
    case 5:
        if (r.zero(1)) {
            f.commons.set(3);
            f.segment(33);
        }
        break;
    case 7:
        if (r.zero(12))
            f.commons.set(3);
        for (int n = 13; n <= 23; ++n)
            if (r.zero(n))
                f.segment(n - 8);
        break;
    case 8:
        if (r.zero(10))
            f.commons.set(3);
        if (r.notZero(10))
            f.segment(0);
        for (int n = 2; n <= 4; ++n)
            if (r.notZero(n))
                f.segment(n + 10);
        if (r.notZero(9))
            f.segmentRange(10, 11);
        for (int n = 5; n <= 8; ++n)
            if (r.notZero(n))
                f.segment(n + 19);
        if (r.notZero(11))
            f.segmentRange(29, 31);
        break;
    case 14:
        if (r.notZero(7))
            f.segment(0);
        for (int n = 1; n <= 4; ++n)
            if (r.notZero(n))
                f.segment(n + 40);
        if (r.notZero(5))
            f.segmentRange(45, 48);
        if (r.notZero(6))
            f.segmentRange(49, 52);
        break;
    case 16: {
        // The choice trades commons 3 to 5 against the low segments of range 0. Choice 0 turns off
        // all three commons and none of those segments; choice 2 turns off common 5 and segments 0
        // and 1; above 2, kNoChoice included, segments 0 to 2 go and the commons stay.
        if (const auto c = r.choice(2)) {
            if (*c == 0) {
                f.commons.set(3);
                f.commons.set(4);
                f.commons.set(5);
            } else if (*c == 1) {
                f.segment(0, 0);
                f.commons.set(4);
                f.commons.set(5);
            } else if (*c == 2) {
                f.segmentRange(0, 1, 0);
                f.commons.set(5);
            } else {
                f.segmentRange(0, 2, 0);
            }
            if (*c == 1 || *c > 2)
                f.segment(2, 1);
        }
        // Applies whatever the options say. The two address ranges overlap at 547 and 548, which
        // are segments 35 and 36 of the first and 0 and 1 of the second; without this the same
        // bytes could also light commons 4 and 5.
        f.segmentRange(0, 1, 1);
        if (const auto c = r.choice(4)) {
            // Takes as many segments from the top as the choice number, up to eight: choice 3
            // turns off 34 to 36, and kNoChoice turns off 29 to 36.
            if (*c >= 1 && *c <= 7)
                f.segmentRange(37 - *c, 36);
            else if (*c > 7)
                f.segmentRange(29, 36);
        }
        break;
    }
    case 18:
        if (r.zero(6))
            f.commons.set(3);
        if (r.notZero(6))
            f.segment(0);
        if (r.notZero(5))
            f.segmentRange(10, 11);
        for (int n = 2; n <= 4; ++n)
            if (r.notZero(n))
                f.segment(n + 10);
        break;
    case 21:
        if (r.zero(14))
            f.commons.set(3);
        if (r.notZero(14))
            f.segment(0);
        for (int n = 0; n <= 7; ++n)
            if (r.notZero(n))
                f.segment(n + 14);
        if (r.notZero(9))
            f.segmentRange(22, 25);
        if (r.notZero(10))
            f.segmentRange(26, 29);
        if (r.notZero(11))
            f.segmentRange(30, 31);
        break;
    case 25:
    case 26: {
        const bool t25 = LcdOptionFacts::family(type) == 25;
        const int segOption = t25 ? 20 : 14;
        const int comOption = t25 ? 19 : 13;
        const int lastSeg = t25 ? 36 : 35;
        if (const auto c = r.choice(segOption); c && *c <= 5)
            f.segmentRange(0, 5 - *c);
        if (const auto c = r.choice(comOption)) {
            // Each step up to 5 frees one more common and costs one segment at the top. For type
            // 25, choice 2 leaves commons 0 to 4 and turns off segments 35 and 36; kNoChoice acts
            // as 5.
            const int k = *c > 5 ? 5 : *c;
            for (int common = 3 + k; common < 16; ++common)
                f.commons.set(std::size_t(common));
            if (k > 0)
                f.segmentRange(lastSeg + 1 - k, lastSeg);
        }
        break;
    }
    case 58:
        f.commons.set(3);
        if (r.zero(3))
            f.segment(13);
        if (r.notZero(3))
            f.commons.set(2);
        break;
    case 64:
        if (const auto c = r.choice(3)) {
            if (*c >= 1 && *c <= 7)
                f.segmentRange(34 - *c, 33);
            else if (*c > 7)
                f.segmentRange(26, 33);
        }
        break;
    default:
        break;
    }
    return f;
}

// Nibble scheme: one segment an address; bit k = common firstCommon + k. A
// pair whose byte was not read is not read, unless a rule forces it off
// (then it is off whatever the byte).
void nibbles(const LcdRamImage& ram, int first, int last, int firstCommon, int bitCount, int range,
    const Forced& forced, LcdOnBits& bits)
{
    for (int a = first; a <= last; ++a) {
        const int s = a - first;
        const int byte = ram.at(a);
        for (int k = 0; k < bitCount; ++k) {
            const int common = firstCommon + k;
            const bool free =
                !forced.commons.test(std::size_t(common)) && !forced.segments[std::size_t(range)].test(std::size_t(s));
            // The on and unread bits are written together, so a pair never has both set, and a
            // forced pair ends with both clear. Bits of kNotRead are no RAM data and must not
            // reach the on table.
            const bool unread = byte == LcdRamImage::kNotRead && free;
            bits.setPair(common, s, !unread && ((byte >> k) & 1) && free);
            bits.setPairUnread(common, s, unread);
        }
    }
}

// Byte scheme: two segments an address, commons 0..3; set(common, segment,
// on, unread).
template <class Set>
void bytes(const LcdRamImage& ram, int first, int last, const Forced& forced, Set set)
{
    for (int a = first; a <= last; ++a) {
        const int n = a - first;
        const int byte = ram.at(a);
        // The low nibble is the even segment, the high nibble the odd one: bit 6 of the byte at
        // first + 3 is common 2 of segment 7.
        for (int half = 0; half < 2; ++half) {
            const int s = 2 * n + half;
            for (int c = 0; c < 4; ++c) {
                const bool free = !forced.commons.test(std::size_t(c)) && !forced.segments[0].test(std::size_t(s));
                const bool unread = byte == LcdRamImage::kNotRead && free;
                set(c, s, !unread && ((byte >> (4 * half + c)) & 1) && free, unread);
            }
        }
    }
}

} // namespace

bool decodeLcdRam(int chiptype, const LcdRamImage& ram, const LcdOptionFacts& facts, LcdOnBits& bits,
    LcdDecoderTable table)
{
    int type = chiptype;
    if (table == LcdDecoderTable::Programmer) {
        if (type == 61)
            type = 4;
        else if (type == 48)
            type = 16;
    }
    const Forced forced = forcedOff(chiptype, facts);
    auto onSet = [&bits](int c, int s, bool on, bool unread) {
        bits.setPair(c, s, on);
        bits.setPairUnread(c, s, unread);
    };
    switch (type) {
    case 3:
        // Fills only the one-plane tables. Word and bit follow from the code 32 * common +
        // segment: common 2, segment 17 is code 81, in word 5, bit 1.
        bytes(ram, 118, 127, forced, [&bits](int c, int s, bool on, bool unread) {
            const quint32 bit = 1u << (s % 16);
            const std::size_t w = std::size_t(2 * c + s / 16);
            bits.code[w] = on ? (bits.code[w] | bit) : (bits.code[w] & ~bit);
            bits.codeunread[w] = unread ? (bits.codeunread[w] | bit) : (bits.codeunread[w] & ~bit);
        });
        return true;
    case 4:
        nibbles(ram, 19, 31, 0, 4, 0, forced, bits);
        return true;
    case 5:
        // Choice 0 of option 1 adds one byte and with it segments 32 and 33, of which forcedOff
        // turns 33 off again. An unknown option compares unequal to 0 and keeps the short range.
        bytes(ram, 32, facts.choice(5, 1) == 0 ? 48 : 47, forced, onSet);
        return true;
    case 7:
        bytes(ram, 120, 127, forced, onSet);
        return true;
    case 8:
        nibbles(ram, 160, 191, 0, 4, 0, forced, bits);
        return true;
    case 10:
        nibbles(ram, 64, 103, 0, 4, 0, forced, bits);
        return true;
    case 13:
        nibbles(ram, 64, 93, 0, 4, 0, forced, bits);
        return true;
    case 14:
        // Common 8 is decoded only for a nonzero choice of option 7, so its bits from an earlier
        // decoding would stay if the tables were not emptied here.
        for (auto& common : bits.on)
            common = {};
        for (auto& common : bits.unread)
            common = {};
        nibbles(ram, 1792, 1852, 0, 8, 0, forced, bits);
        if (facts.choice(14, 7).value_or(0) != 0)
            nibbles(ram, 1856, 1916, 8, 1, 1, forced, bits);
        return true;
    case 16:
    case 28:
        nibbles(ram, 512, 548, 0, 4, 0, forced, bits);
        nibbles(ram, 547, 583, 4, 2, 1, forced, bits);
        return true;
    case 18:
        nibbles(ram, 160, 174, 0, 4, 0, forced, bits);
        return true;
    case 20:
        bytes(ram, 0, 15, forced, onSet);
        return true;
    case 21:
        nibbles(ram, 512, 543, 0, 4, 0, forced, bits);
        return true;
    case 25:
        nibbles(ram, 640, 676, 0, 4, 0, forced, bits);
        nibbles(ram, 896, 932, 4, 4, 1, forced, bits);
        return true;
    case 26:
        nibbles(ram, 640, 675, 0, 4, 0, forced, bits);
        nibbles(ram, 896, 931, 4, 4, 1, forced, bits);
        return true;
    case 58:
    case 69:
        nibbles(ram, 160, 173, 0, 4, 0, forced, bits);
        return true;
    case 64:
        nibbles(ram, 512, 545, 0, 4, 0, forced, bits);
        return true;
    default:
        return false;
    }
}

} // namespace emudesk
