// The fixed keyword table of the 8-bit RISC assembler: directives and
// expression functions, the mnemonics of all three families, and
// "set_type". A keyword's token kind is 34 plus its position.
#include "emudesk/asm8/engine.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace emudesk::asm8::detail {

namespace {

// The order is part of the contract, because a word's place gives its kind: "include" is 34,
// "error" 63 and "addlw" 64. A word put in the middle shifts the kinds of all words behind it. The
// words must be in lower case, as lookups fold to it.
constexpr const char* kWords[] = {
    // 34..63
    "include", "macro", "endm", "exitm", "if", "else", "endif", "equ", "set", "end",
    "org", "ds", "edata", "dt", "data", "cblock", "endc", "config", "picid", "device",
    "defined", "hibyte", "streq", "streqcase", "isstr", "chrval", "opt", "local", "endlocal", "error",
    // 64..179
    "addlw", "addn", "addwf", "andlw", "andn", "andwf", "bcf", "bclr", "bsf", "bset",
    "btfsc", "btfss", "tstsc", "tstss", "call", "clrf", "clrm", "clrw", "clra", "clrwdt",
    "comf", "decf", "decfsz", "goto", "jump", "incf", "incfsz", "iorlw", "iorn", "iorwf",
    "movlw", "movn", "movf", "movwf", "stx", "nop", "option", "retfie", "reti", "retlw",
    "retn", "return", "rets", "rlf", "rrf", "sleep", "slp", "sublw", "subn", "subwf",
    "swapf", "tris", "xorlw", "xorn", "xorwf", "tbrdm", "tbrda", "adda", "addm", "anda",
    "andm", "compla", "complm", "deca", "decm", "decasz", "decmsz", "inca", "incm", "incasz",
    "incmsz", "iora", "iorm", "mova", "movm", "rlca", "rlcm", "rrca", "rrcm", "suba",
    "subm", "swapa", "swapm", "xora", "xorm", "adca", "adcm", "sbca", "sbcm", "addwfc",
    "btg", "cpfseq", "cpfsgt", "cpfslt", "daw", "dcfsnz", "infsnz", "lcall", "movfp", "movpf",
    "movlb", "movlr", "mullw", "mulwf", "negw", "rlcf", "rlncf", "rrcf", "rrncf", "setf",
    "subwfb", "tablrd", "tablwt", "tlrd", "tlwt", "tstfsz",
    // 180
    "set_type",
};
constexpr int kWordCount = sizeof(kWords) / sizeof(kWords[0]);
static_assert(kWordCount == 147, "the keyword table holds 147 words");
// 34 + 147 - 1 is 180; this ties the table's end to the token kinds of the engine.
static_assert(34 + kWordCount - 1 == KLast, "the last keyword is set_type");

// Also the size of the buffer in keywordKind, so a longer keyword needs a larger value here or it
// is never found.
constexpr std::size_t kMaxWord = 9;   // "streqcase"
// Must be a power of two, since indexes are wrapped by masking, and larger than the word count,
// since a lookup of an unknown word stops only at an empty slot.
constexpr std::size_t kSlots = 512;

struct Table {
    std::array<std::int16_t, kSlots> slot{};   // keyword index + 1, 0 empty

    static std::size_t hash(const char* s, std::size_t n)
    {
        // The length seeds the hash. For "if" it goes 62, then 62 * 131 + 105 = 8227, then 8227 *
        // 131 + 102 = 1077839, whose low nine bits give slot 79.
        std::size_t h = n * 31;
        for (std::size_t i = 0; i < n; ++i)
            h = h * 131 + static_cast<unsigned char>(s[i]);
        return h & (kSlots - 1);
    }

    Table()
    {
        // The first of equal words wins; the table has none twice.
        for (int k = 0; k < kWordCount; ++k) {
            const std::size_t n = std::strlen(kWords[k]);
            std::size_t i = hash(kWords[k], n);
            // A taken slot passes the word on to the next one, from 511 round to 0. keywordKind
            // must walk the same way.
            while (slot[i])
                i = (i + 1) & (kSlots - 1);
            slot[i] = static_cast<std::int16_t>(k + 1);
        }
    }
};

const Table& table()
{
    // Built on the first call and shared by all later ones.
    static const Table t;
    return t;
}

} // namespace

int keywordKind(const char* text, std::size_t length)
{
    // This also keeps the copy below within its buffer.
    if (length == 0 || length > kMaxWord)
        return TIdent;
    char lower[kMaxWord];
    for (std::size_t i = 0; i < length; ++i) {
        const char c = text[i];
        // Only the letters A to Z are folded, whatever the locale.
        lower[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    const Table& t = table();
    for (std::size_t i = Table::hash(lower, length);; i = (i + 1) & (kSlots - 1)) {
        const int k = t.slot[i];
        if (!k)
            return TIdent;
        const char* w = kWords[k - 1];
        // Equal lengths are required first, so "end" does not match "endm" and memcmp stays within
        // both texts. The slot holds the index plus 1: "end" has index 9, is stored as 10 and
        // gives kind 43.
        if (std::strlen(w) == length && std::memcmp(w, lower, length) == 0)
            return 34 + k - 1;
    }
}

const char* keywordText(int kind)
{
    // A kind that is no keyword gives an empty string, not null.
    if (kind < 34 || kind > KLast)
        return "";
    return kWords[kind - 34];
}

} // namespace emudesk::asm8::detail
