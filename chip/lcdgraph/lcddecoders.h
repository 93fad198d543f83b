#pragma once
// The LCD RAM decoders of the LCD graph: per chip type they turn the LCD RAM
// image into one on-bit per (common, segment) pair, forcing off the commons
// and segments that the chip's mask options give to other pins.
#include "chip/lcdgraph/lcdramimage.h"

#include <QtGlobal>

#include <array>
#include <map>
#include <optional>

namespace korvan {
class TreeNode;
}

namespace emudesk {

// The on-bit tables: `lcdonbits` (16 commons x 4 words, segment 16w + b) and
// `lcdcodebits` (8 words, one-plane code 16w + b). Bits 0..15 of each word.
// Beside them, in the same shapes, the pairs whose LCD RAM byte was not read
// (unread, codeunread): such a pair is neither on nor off, and is drawn as
// not read.
struct LcdOnBits {
    std::array<std::array<quint32, 4>, 16> on{};
    std::array<quint32, 8> code{};
    std::array<std::array<quint32, 4>, 16> unread{};
    std::array<quint32, 8> codeunread{};
    void clear()
    {
        on = {};
        code = {};
        unread = {};
        codeunread = {};
    }
    [[nodiscard]] bool pair(int common, int segment) const { return (on[common][segment / 16] >> (segment % 16)) & 1u; }
    [[nodiscard]] bool pairUnread(int common, int segment) const
    {
        return (unread[common][segment / 16] >> (segment % 16)) & 1u;
    }
    void setPair(int common, int segment, bool value);
    void setPairUnread(int common, int segment, bool value);
};

// The option facts: for each rule family the first selected choice of each
// option the rules name (kNoChoice when none is selected). An option never
// read has no fact, and no rule of it applies.
class LcdOptionFacts {
public:
    static constexpr int kNoChoice = 1000;

    // `readlcdoptions`: stores the facts of chiptype's rules from the chip's
    // option node; options the node lacks keep their facts.
    void readFrom(int chiptype, const korvan::TreeNode* optionNode);
    // Sets one fact (the programmer's mask-option generation).
    void set(int chiptype, int option, int firstChoice);
    [[nodiscard]] std::optional<int> choice(int chiptype, int option) const;
    void clear() { m_facts.clear(); }

    // The rule family of a chip type (61 as 4, 28 and 48 as 16, 69 as 58);
    // -1 for a type without option rules.
    static int family(int chiptype);

private:
    std::map<int, std::map<int, int>> m_facts;
};

// Which types the decoders know: the IDE's table, or the programmer's with
// types 48 and 61 besides.
enum class LcdDecoderTable { Ice, Programmer };

// Runs the decoders of chiptype over the image into bits; a type without
// decoder changes nothing. Returns whether a decoder ran.
[[nodiscard]] bool decodeLcdRam(int chiptype, const LcdRamImage& ram, const LcdOptionFacts& facts, LcdOnBits& bits,
    LcdDecoderTable table = LcdDecoderTable::Ice);

} // namespace emudesk
