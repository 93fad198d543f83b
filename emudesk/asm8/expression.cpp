// Expressions and symbol look-up of the 8-bit RISC assembler. All
// arithmetic is 32-bit signed with wrap-around.
#include "emudesk/asm8/engine.h"

#include <climits>
#include <cstring>

namespace emudesk::asm8::detail {

namespace {

// Arithmetic is done on unsigned values, where overflow is defined, and the bits are then read
// back as signed. 0x7FFFFFFF + 1 thus gives the most negative value instead of undefined
// behaviour.
inline std::int32_t wrap(std::uint32_t v)
{
    return static_cast<std::int32_t>(v);
}

// Folds only the ASCII letters A to Z, independent of the locale; other bytes must match exactly.
[[nodiscard]] bool equalNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

// A local name is sought only in the innermost LOCAL block, with no fallback to enclosing blocks
// or to the global table. Outside a block the result is null, the same as for an unknown name.
Symbol* Engine::lookup(const std::string& name, bool local)
{
    if (local)
        return m_locals.empty() ? nullptr : m_locals.back()->table.find(name);
    return m_global.find(name);
}

// For a local name the caller must have made sure that a LOCAL block is open, as back() on an
// empty list is undefined.
Symbol* Engine::create(const std::string& name, bool local)
{
    if (local)
        return m_locals.back()->table.insert(name, true);
    return m_global.insert(name, false);
}

// A negative result means that no location is set, since the counters start at -1. Before a mode
// is chosen, the plain ORG value stands in.
std::int32_t Engine::currentLocation() const
{
    switch (m_mode) {
    case OrgMode::Code: return m_codeCounter;
    case OrgMode::Register: return m_registerCounter;
    case OrgMode::Eeprom: return m_eepromCounter;
    case OrgMode::None: break;
    }
    return m_orgValue;
}

// The parsers return bare integers, so this flag is what tells their callers to unwind; the number
// returned along with it means nothing.
void Engine::expressionFailure(const std::string& message)
{
    errorAbandon(message);
    m_expressionError = true;
}

// Only checks the token. The caller steps past it with nextToken(), after taking any text it still
// needs from m_tok.
bool Engine::expectToken(int kind, const char* message)
{
    if (m_tok.kind != kind) {
        expressionFailure(message);
        return false;
    }
    return true;
}

// Entry to the recursive descent: comparison, sum, product, unary, primary, from loosest to
// tightest binding. On success m_tok is the first token that is not part of the expression, left
// for the caller to judge. On failure value keeps its old content.
bool Engine::evaluate(std::int32_t& value)
{
    m_expressionError = false;
    const std::int32_t v = parseComparison();
    if (m_expressionError)
        return false;
    value = v;
    return true;
}

// Comparisons yield 1 or 0 and chain from the left: 3 > 2 > 1 becomes 1 > 1, which is 0.
std::int32_t Engine::parseComparison()
{
    std::int32_t v = parseSum();
    while (!m_expressionError) {
        const int op = m_tok.kind;
        if (op != TEqual && op != TNotEqual && op != TLess && op != TLessEqual && op != TGreater
            && op != TGreaterEqual)
            break;
        nextToken();
        const std::int32_t r = parseSum();
        if (m_expressionError)
            break;
        bool b = false;
        switch (op) {
        case TEqual: b = v == r; break;
        case TNotEqual: b = v != r; break;
        case TLess: b = v < r; break;
        case TLessEqual: b = v <= r; break;
        case TGreater: b = v > r; break;
        default: b = v >= r; break;
        }
        v = b ? 1 : 0;
    }
    return v;
}

// Shifts, OR and XOR share one level with plus and minus, unlike in C, and group from the left: 1
// | 2 + 4 is (1 | 2) + 4 = 7.
std::int32_t Engine::parseSum()
{
    std::int32_t v = parseProduct();
    while (!m_expressionError) {
        const int op = m_tok.kind;
        if (op != TPlus && op != TMinus && op != TBar && op != TCaret && op != TShl && op != TShr)
            break;
        nextToken();
        const std::int32_t r = parseProduct();
        if (m_expressionError)
            break;
        const std::uint32_t a = static_cast<std::uint32_t>(v);
        const std::uint32_t b = static_cast<std::uint32_t>(r);
        switch (op) {
        case TPlus: v = wrap(a + b); break;
        case TMinus: v = wrap(a - b); break;
        case TBar: v = wrap(a | b); break;
        case TCaret: v = wrap(a ^ b); break;
        // The mask keeps the count in 0 to 31, as a larger shift is undefined in C++. A count of
        // 32 leaves the value unchanged, and -1 shifts by 31.
        case TShl: v = wrap(a << (b & 31)); break;
        default: v = v >> (b & 31); break;   // arithmetic
        }
    }
    return v;
}

// AND binds as tightly as multiplication, so 6 & 3 + 1 is 2 + 1 = 3. Division truncates toward
// zero and the remainder takes the sign of the dividend: -7 / 2 is -3 and -7 % 2 is -1.
std::int32_t Engine::parseProduct()
{
    std::int32_t v = parseUnary();
    while (!m_expressionError) {
        const int op = m_tok.kind;
        if (op != TStar && op != TSlash && op != TPercent && op != TAmp)
            break;
        nextToken();
        const std::int32_t r = parseUnary();
        if (m_expressionError)
            break;
        switch (op) {
        case TStar:
            v = wrap(static_cast<std::uint32_t>(v) * static_cast<std::uint32_t>(r));
            break;
        case TAmp:
            v = v & r;
            break;
        case TSlash:
        case TPercent:
            if (r == 0) {
                expressionFailure("Division by zero");
                return 0;
            }
            // The one quotient that does not fit 32 bits; dividing directly would be undefined and
            // can trap, so the wrapped results are given here.
            if (v == INT_MIN && r == -1)
                v = op == TSlash ? INT_MIN : 0;
            else
                v = op == TSlash ? v / r : v % r;
            break;
        default:
            break;
        }
    }
    return v;
}

// Takes at most one prefix operator, because the operand is a primary: -~1 is a syntax error,
// while -(~1) is accepted.
std::int32_t Engine::parseUnary()
{
    if (m_tok.kind == TMinus) {
        nextToken();
        const std::int32_t v = parsePrimary();
        return wrap(0u - static_cast<std::uint32_t>(v));
    }
    if (m_tok.kind == TTilde) {
        nextToken();
        return ~parsePrimary();
    }
    return parsePrimary();
}

std::int32_t Engine::parsePrimary()
{
    switch (m_tok.kind) {
    case TNumber: {
        // Copied first, because nextToken() overwrites m_tok.
        const std::int32_t v = m_tok.value;
        nextToken();
        return v;
    }
    case TIdent:
    case TLocal: {
        const bool local = m_tok.kind == TLocal;
        if (local && m_locals.empty()) {
            expressionFailure("Local symbol outside a LOCAL block");
            return 0;
        }
        const Symbol* s = lookup(m_tok.text, local);
        if (s && s->kind == SymbolKind::Macro) {
            expressionFailure(format("Invalid usage of macro name '%s'", m_tok.text.c_str()));
            return 0;
        }
        // A symbol known only as a forward reference has no value yet, so it fails just like an
        // unknown name.
        if (!s || s->kind == SymbolKind::Forward) {
            expressionFailure(format("Undefined symbol '%s%s'", local ? "=" : "", m_tok.text.c_str()));
            return 0;
        }
        const std::int32_t v = s->value;
        nextToken();
        return v;
    }
    case TLParen: {
        nextToken();
        const std::int32_t v = parseComparison();
        if (m_expressionError || !expectToken(TRParen, "')' expected"))
            return 0;
        nextToken();
        return v;
    }
    // A bit list builds a mask from bit numbers written one after another without commas: [0 3 7]
    // gives 1 + 8 + 128 = 137. Repeated numbers are harmless, and an empty list is a syntax error.
    // Each item is a full expression, so [3 -1] is the single bit 2.
    case TLBracket: {
        nextToken();
        std::uint32_t bits = 0;
        do {
            const std::int32_t b = parseComparison();
            if (m_expressionError)
                return 0;
            if (b < 0 || b > 31) {
                expressionFailure("bit number out of range");
                return 0;
            }
            bits |= 1u << b;
        } while (m_tok.kind != TRBracket);
        nextToken();
        return wrap(bits);
    }
    case TDot:
    case TDollar: {
        const std::int32_t loc = currentLocation();
        if (loc < 0) {
            expressionFailure("ORG value not set");
            return 0;
        }
        nextToken();
        return loc;
    }
    // The name is looked up directly rather than parsed as an expression, where an undefined
    // symbol would be an error. True is -1 here, not the 1 of a comparison, and a label or macro
    // name gives 0.
    case KDefined: {
        nextToken();
        if (!expectToken(TLParen, "'(' expected"))
            return 0;
        nextToken();
        if (m_tok.kind != TIdent && m_tok.kind != TLocal) {
            expressionFailure("Symbol expected");
            return 0;
        }
        const bool local = m_tok.kind == TLocal;
        if (local && m_locals.empty()) {
            expressionFailure("Local symbol outside a LOCAL block");
            return 0;
        }
        const Symbol* s = lookup(m_tok.text, local);
        const std::int32_t v
            = (s && (s->kind == SymbolKind::Constant || s->kind == SymbolKind::SetVariable)) ? -1 : 0;
        nextToken();
        if (!expectToken(TRParen, "')' expected"))
            return 0;
        nextToken();
        return v;
    }
    case KHibyte: {
        nextToken();
        if (!expectToken(TLParen, "'(' expected"))
            return 0;
        nextToken();
        const std::int32_t v = parseComparison();
        if (m_expressionError || !expectToken(TRParen, "')' expected"))
            return 0;
        nextToken();
        // Bits 8 to 15 only: 0x1234 gives 0x12, and -1 gives 0xFF.
        return (v >> 8) & 0xFF;
    }
    case KStreq:
    case KStreqcase: {
        // KStreq compares exactly; KStreqcase is the one that ignores case.
        const bool withCase = m_tok.kind == KStreq;
        nextToken();
        if (!expectToken(TLParen, "'(' expected"))
            return 0;
        nextToken();
        if (!expectToken(TString, "Quoted string expected"))
            return 0;
        const std::string a = m_tok.text;
        nextToken();
        if (!expectToken(TComma, "',' expected"))
            return 0;
        nextToken();
        if (!expectToken(TString, "Quoted string expected"))
            return 0;
        const std::string b = m_tok.text;
        nextToken();
        if (!expectToken(TRParen, "')' expected"))
            return 0;
        nextToken();
        const bool equal = withCase ? a == b : equalNoCase(a, b);
        return equal ? -1 : 0;
    }
    // True (-1) only if the argument is exactly one quoted string. Anything else up to the first
    // closing parenthesis is skipped unparsed and gives 0, so undefined names raise no error; a
    // comma or the line end before it does.
    case KIsstr: {
        nextToken();
        if (!expectToken(TLParen, "'(' expected"))
            return 0;
        nextToken();
        bool single = false;
        if (m_tok.kind == TString) {
            nextToken();
            single = m_tok.kind == TRParen;
        }
        while (m_tok.kind != TRParen && m_tok.kind != TComma && m_tok.kind != TEol && m_tok.kind != TEoi)
            nextToken();
        if (!expectToken(TRParen, "')' expected"))
            return 0;
        nextToken();
        return single ? -1 : 0;
    }
    case KChrval: {
        nextToken();
        if (!expectToken(TLParen, "'(' expected"))
            return 0;
        nextToken();
        if (!expectToken(TString, "Quoted string expected"))
            return 0;
        const std::string s = m_tok.text;
        nextToken();
        if (!expectToken(TComma, "',' expected"))
            return 0;
        nextToken();
        const std::int32_t index = parseComparison();
        if (m_expressionError || !expectToken(TRParen, "')' expected"))
            return 0;
        nextToken();
        // The index counts from 0, and one outside the string gives -1 rather than an error, so a
        // macro can detect the end: for "AB", index 1 gives 66 and index 2 gives -1.
        if (index < 0 || static_cast<std::size_t>(index) >= s.size())
            return -1;
        // Without the unsigned cast, bytes from 0x80 up could turn negative and 0xFF would look
        // like the -1 end mark.
        return static_cast<unsigned char>(s[static_cast<std::size_t>(index)]);
    }
    default:
        break;
    }
    expressionFailure("Expression syntax error");
    return 0;
}

} // namespace emudesk::asm8::detail
