// The instruction set of the 8-bit RISC assembler: 14-bit program words,
// the program image and the patching of forward references.
#include "emudesk/asm8/engine.h"

#include <array>
#include <cstring>

namespace emudesk::asm8::detail {

namespace {

enum class Form : unsigned char { Invalid, Literal, RegisterDest, Register, RegisterBit, Address, Fixed, Data };

// The default form is Invalid, so a keyword with no entry in kInstructions ends as a syntax error
// in assembleInstruction().
struct Instruction {
    Form form = Form::Invalid;
    std::uint16_t word = 0;
};

struct Definition {
    const char* name;
    Form form;
    std::uint16_t word;
};

// Each word holds the opcode with its operand bits zero, because assembleInstruction() adds the
// operands to it. A RegisterDest entry leaves bit 7 to the destination operand, while the Register
// entries have it fixed: addwf is 0x0700, adda is 0x0700 and addm is 0x0780. Names with the same
// form and word are synonyms.
constexpr Definition kInstructions[] = {
    {"addlw", Form::Literal, 0x3E00}, {"addn", Form::Literal, 0x3E00},
    {"andlw", Form::Literal, 0x3900}, {"andn", Form::Literal, 0x3900},
    {"iorlw", Form::Literal, 0x3800}, {"iorn", Form::Literal, 0x3800},
    {"movlw", Form::Literal, 0x2800}, {"movn", Form::Literal, 0x2800},
    {"sublw", Form::Literal, 0x3C00}, {"subn", Form::Literal, 0x3C00},
    {"xorlw", Form::Literal, 0x3A00}, {"xorn", Form::Literal, 0x3A00},
    {"retlw", Form::Literal, 0x2C00}, {"retn", Form::Literal, 0x2C00}, {"dt", Form::Literal, 0x2C00},
    {"addwf", Form::RegisterDest, 0x0700}, {"andwf", Form::RegisterDest, 0x0500},
    {"comf", Form::RegisterDest, 0x1100}, {"decf", Form::RegisterDest, 0x0300},
    {"decfsz", Form::RegisterDest, 0x1300}, {"incf", Form::RegisterDest, 0x1200},
    {"incfsz", Form::RegisterDest, 0x1700}, {"iorwf", Form::RegisterDest, 0x0400},
    {"movf", Form::RegisterDest, 0x1000}, {"rlf", Form::RegisterDest, 0x1500},
    {"rrf", Form::RegisterDest, 0x1400}, {"subwf", Form::RegisterDest, 0x0200},
    {"swapf", Form::RegisterDest, 0x1600}, {"xorwf", Form::RegisterDest, 0x0600},
    {"adda", Form::Register, 0x0700}, {"addm", Form::Register, 0x0780},
    {"anda", Form::Register, 0x0500}, {"andm", Form::Register, 0x0580},
    {"compla", Form::Register, 0x1100}, {"complm", Form::Register, 0x1180},
    {"deca", Form::Register, 0x0300}, {"decm", Form::Register, 0x0380},
    {"decasz", Form::Register, 0x1300}, {"decmsz", Form::Register, 0x1380},
    {"inca", Form::Register, 0x1200}, {"incm", Form::Register, 0x1280},
    {"incasz", Form::Register, 0x1700}, {"incmsz", Form::Register, 0x1780},
    {"iora", Form::Register, 0x0400}, {"iorm", Form::Register, 0x0480},
    {"mova", Form::Register, 0x1000}, {"movm", Form::Register, 0x1080},
    {"rlca", Form::Register, 0x1500}, {"rlcm", Form::Register, 0x1580},
    {"rrca", Form::Register, 0x1400}, {"rrcm", Form::Register, 0x1480},
    {"suba", Form::Register, 0x0200}, {"subm", Form::Register, 0x0280},
    {"swapa", Form::Register, 0x1600}, {"swapm", Form::Register, 0x1680},
    {"xora", Form::Register, 0x0600}, {"xorm", Form::Register, 0x0680},
    {"adca", Form::Register, 0x3F00}, {"adcm", Form::Register, 0x3F80},
    {"sbca", Form::Register, 0x3D00}, {"sbcm", Form::Register, 0x3D80},
    {"clrf", Form::Register, 0x0180}, {"clrm", Form::Register, 0x0180},
    {"movwf", Form::Register, 0x0080}, {"stx", Form::Register, 0x0080},
    {"tbrdm", Form::Register, 0x3B80},
    {"bcf", Form::RegisterBit, 0x2000}, {"bclr", Form::RegisterBit, 0x2000},
    {"bsf", Form::RegisterBit, 0x2400}, {"bset", Form::RegisterBit, 0x2400},
    {"btfsc", Form::RegisterBit, 0x3000}, {"tstsc", Form::RegisterBit, 0x3000},
    {"btfss", Form::RegisterBit, 0x3400}, {"tstss", Form::RegisterBit, 0x3400},
    {"call", Form::Address, 0x0800},
    {"goto", Form::Address, 0x1800}, {"jump", Form::Address, 0x1800},
    {"nop", Form::Fixed, 0x0000},
    {"clrw", Form::Fixed, 0x0103}, {"clra", Form::Fixed, 0x0103},
    {"clrwdt", Form::Fixed, 0x0064},
    {"retfie", Form::Fixed, 0x0009}, {"reti", Form::Fixed, 0x0009},
    {"return", Form::Fixed, 0x0008}, {"rets", Form::Fixed, 0x0008},
    {"sleep", Form::Fixed, 0x0063}, {"slp", Form::Fixed, 0x0063},
    {"tbrda", Form::Fixed, 0x3B00},
    {"data", Form::Data, 0},
};

// Turns the name list into an array indexed by keyword kind, so a lookup needs no string compare.
// The kind is used as an index unchecked: every name in kInstructions must be one that
// keywordKind() maps to 0..KLast.
struct InstructionTable {
    std::array<Instruction, KLast + 1> byKind{};
    InstructionTable()
    {
        for (const Definition& d : kInstructions) {
            const int kind = keywordKind(d.name, std::strlen(d.name));
            byKind[static_cast<std::size_t>(kind)] = Instruction{d.form, d.word};
        }
    }
};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. A kind outside the array gives the Invalid entry.
const Instruction& instruction(int kind)
{
    static const InstructionTable table;
    static const Instruction none;
    if (kind < 0 || kind > KLast)
        return none;
    return table.byKind[static_cast<std::size_t>(kind)];
}

[[nodiscard]] inline bool isBlankLookahead(int c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

} // namespace

// Puts one word at the code counter and advances it. False comes only after the fatal range error;
// after an ORG error the word is dropped but the result is still true, so the caller carries on
// with the statement.
bool Engine::emitWord(std::uint32_t word)
{
    // The first word after an ORG of undecided mode makes it a code ORG and starts the counter at
    // its value. With no ORG value the counter goes to 0, so the next words have an address and
    // the error is not repeated for each.
    if (m_mode == OrgMode::None) {
        m_mode = OrgMode::Code;
        m_codeCounter = m_orgValue;
        if (m_orgValue < 0) {
            errorContinue("ORG value not set");
            m_codeCounter = 0;
            return true;
        }
    } else if (m_mode != OrgMode::Code) {
        // The word is dropped, but the mode is now Code, so the words that follow are placed from
        // the code counter.
        errorContinue("ORG mode conflict");
        m_mode = OrgMode::Code;
        return true;
    }
    if (m_codeCounter < 0) {
        // Code mode reached through a conflict before any code ORG.
        errorContinue("ORG value not set");
        m_codeCounter = 0;
        return true;
    }
    if (m_codeCounter >= m_programSize) {
        fatal("Code address out of range");
        return false;
    }
    const std::size_t a = static_cast<std::size_t>(m_codeCounter);
    // An overlap is reported and the new word still replaces the old one.
    if (m_program[a] != kEmpty)
        errorContinue(format("Overlapping code at 0x%x", static_cast<unsigned>(a)));
    // Only the first word of a line sets the listed address. The flags are assigned, not added, so
    // a flag a caller wants to keep must be set after this call.
    if (!(m_flags & LCode)) {
        m_listAddress = m_codeCounter;
        m_flags = LAddress | LCode;
    }
    ++m_wordCount;
    m_program[a] = word;
    ++m_codeCounter;
    m_codeGenerated = true;
    return true;
}

// Notes that the word about to be emitted needs a symbol's value later. It must run before
// emitWord(), since it records the code counter as the word's address and emitWord() moves it on.
// For that reason it settles an undecided ORG mode itself, as emitWord() would.
bool Engine::createPatch(Symbol* symbol, bool jump, bool highByte)
{
    if (m_mode == OrgMode::None) {
        m_mode = OrgMode::Code;
        m_codeCounter = m_orgValue;
        if (m_orgValue < 0) {
            errorContinue("ORG value not set");
            m_codeCounter = 0;
            return false;
        }
    }
    // A local symbol's patch goes to the innermost LOCAL block, which must exist; the operand
    // methods refuse a local symbol when m_locals is empty. The line serial lets resolvePatches()
    // report an undefined label at the line that used it.
    std::vector<Patch>& list = symbol->local ? m_locals.back()->patches : m_globalPatches;
    list.push_back(Patch{symbol, m_codeCounter, highByte, jump, m_lineSerial});
    return true;
}

// Reads a register address and keeps 7 bits of it: 0x85 gives a warning and register 5.
bool Engine::operandF(std::int32_t& reg)
{
    std::int32_t v = 0;
    if (!evaluate(v))
        return false;
    if (v < 0 || v > 127)
        warning("Register file address out of range");
    reg = v & 0x7F;
    return true;
}

// Reads an 8-bit operand: a one-character string, the high byte of something in parentheses, a
// symbol or an expression. True means either a value in literal, or unresolved set with
// patchSymbol naming the symbol to wait for and literal left 0. False means an error ended the
// operand.
bool Engine::operandLiteral(std::int32_t& literal, bool& unresolved, Symbol*& patchSymbol, bool& high)
{
    unresolved = false;
    patchSymbol = nullptr;
    high = false;
    literal = 0;

    if (m_tok.kind == TString) {
        if (m_tok.text.size() != 1) {
            errorAbandon("single character expected");
            return false;
        }
        // Through unsigned char, so a character above 127 gives 128..255 and not a negative
        // number.
        literal = static_cast<unsigned char>(m_tok.text[0]);
        nextToken();
        return true;
    }
    if (m_tok.kind == KHibyte) {
        nextToken();
        if (m_tok.kind != TLParen) {
            errorAbandon("'(' expected");
            return false;
        }
        nextToken();
        if (m_tok.kind == TIdent || m_tok.kind == TLocal) {
            // A symbol is all there may be inside.
            const bool local = m_tok.kind == TLocal;
            if (local && m_locals.empty()) {
                errorAbandon("Local symbol outside a LOCAL block");
                return false;
            }
            // Copied because nextToken() moves m_tok on before create() needs the name.
            const std::string name = m_tok.text;
            Symbol* s = lookup(name, local);
            // Tested here since this path reads the symbol's value directly and does not go
            // through evaluate().
            if (s && s->kind == SymbolKind::Macro) {
                errorAbandon("Invalid symbol type");
                return false;
            }
            nextToken();
            if (m_tok.kind != TRParen) {
                errorAbandon("')' expected");
                return false;
            }
            nextToken();
            if (s && s->kind != SymbolKind::Forward) {
                // A value of 0x1234 gives 0x12.
                literal = (s->value >> 8) & 0xFF;
                return true;
            }
            if (!s)
                s = create(name, local);
            patchSymbol = s;
            high = true;
            unresolved = true;
            return true;
        }
        std::int32_t v = 0;
        if (!evaluate(v))
            return false;
        if (m_tok.kind != TRParen) {
            errorAbandon("')' expected");
            return false;
        }
        nextToken();
        literal = (v >> 8) & 0xFF;
        return true;
    }
    if (m_tok.kind == TIdent || m_tok.kind == TLocal) {
        const bool local = m_tok.kind == TLocal;
        if (local && m_locals.empty()) {
            errorAbandon("Local symbol outside a LOCAL block");
            return false;
        }
        Symbol* s = lookup(m_tok.text, local);
        // An unknown or still undefined symbol is taken as the whole operand, with no expression
        // begun. A defined one is left unread for evaluate(), so it can start an expression.
        if (!s || s->kind == SymbolKind::Forward) {
            if (!s)
                s = create(m_tok.text, local);
            patchSymbol = s;
            unresolved = true;
            nextToken();
            return true;
        }
    }
    std::int32_t v = 0;
    if (!evaluate(v))
        return false;
    // Out of range keeps its word (low 8 bits) so later addresses stay put.
    if (v < -128 || v > 255)
        warning("8-bit literal out of range");
    // -1 becomes 0xFF; 300 becomes 0x2C, after the warning.
    literal = v & 0xFF;
    return true;
}

// Reads a jump target. A non-null patchSymbol means the target is not known yet; address is then 0
// and resolvePatches() fills it in.
bool Engine::operandAddress(std::int32_t& address, Symbol*& patchSymbol)
{
    patchSymbol = nullptr;
    address = 0;
    if (m_tok.kind == TIdent || m_tok.kind == TLocal) {
        const bool local = m_tok.kind == TLocal;
        if (local && m_locals.empty()) {
            errorAbandon("Local symbol outside a LOCAL block");
            return false;
        }
        Symbol* s = lookup(m_tok.text, local);
        if (!s || s->kind == SymbolKind::Forward) {
            if (!s)
                s = create(m_tok.text, local);
            patchSymbol = s;
            nextToken();
            return true;
        }
    }
    std::int32_t v = 0;
    if (!evaluate(v))
        return false;
    // The error does not stop the operand: the word is still emitted with the low 11 bits, so
    // later addresses do not move. A large value can draw this error and the 2K warning together.
    if (v < 0 || v >= m_programSize)
        errorContinue("GOTO/CALL address out of range");
    if (v >= 2048)
        warning("GOTO/CALL address out of 2K");
    // The instruction holds 11 address bits: 0x834 is encoded as 0x034.
    address = v & 0x7FF;
    return true;
}

// Reads the operands that the keyword's form asks for, adds them to the opcode and emits the word.
// False means that an operand failed or emitWord() met its fatal error.
bool Engine::assembleInstruction(int keyword)
{
    if (m_core == CoreType::Bit16 || m_core == CoreType::Bit16NoMul) {
        // No encoder for the 16-bit cores: the statement places nothing.
        dropToEndOfLine();
        return true;
    }
    const Instruction& ins = instruction(keyword);
    std::int32_t f = 0;
    switch (ins.form) {
    case Form::Invalid:
        errorAbandon("Syntax error");
        return false;
    case Form::Fixed:
        return emitWord(ins.word);
    case Form::Literal: {
        std::int32_t k = 0;
        bool unresolved = false;
        bool high = false;
        Symbol* patch = nullptr;
        if (!operandLiteral(k, unresolved, patch, high))
            return false;
        // Before emitWord(), while the code counter still holds this word's address.
        if (patch)
            (void)createPatch(patch, false, high); // an unset ORG is in the listing's errors
        // For an unresolved operand k is 0, so the low byte stays clear until resolvePatches()
        // fills it.
        if (!emitWord(ins.word + static_cast<std::uint32_t>(k)))
            return false;
        // After emitWord(), which may assign m_flags afresh and would wipe the mark.
        if (unresolved)
            m_flags |= LUnresolved;
        return true;
    }
    case Form::RegisterDest: {
        if (!operandF(f))
            return false;
        std::int32_t d = 0;
        if (m_tok.kind == TComma) {
            nextToken();
            if (!evaluate(d))
                return false;
            if (d != 0 && d != 1)
                warning("Destination specifier not 0 or 1");
            // Only the low bit counts: 2 gives destination 0 and 3 gives 1, both with the warning.
            d &= 1;
        } else if (isBlankLookahead(m_ch)) {
            d = 1;
            warning("Destination speficier omitted");
        } else {
            errorAbandon("Syntax error");
            return false;
        }
        // addwf with register 5 and destination 1 gives 0x0700 + 0x80 + 5 = 0x0785, the same word
        // as addm 5.
        return emitWord(ins.word + (d ? 0x80u : 0u) + static_cast<std::uint32_t>(f));
    }
    case Form::Register:
        if (!operandF(f))
            return false;
        return emitWord(ins.word + static_cast<std::uint32_t>(f));
    case Form::RegisterBit: {
        if (!operandF(f))
            return false;
        if (m_tok.kind != TComma) {
            errorAbandon("',' expected");
            return false;
        }
        nextToken();
        std::int32_t b = 0;
        if (!evaluate(b))
            return false;
        if (b < 0 || b > 7)
            warning("Bit number out of range");
        // The bit number sits in bits 7 to 9: bsf with register 3 and bit 2 gives 0x2400 + 0x100 +
        // 3 = 0x2503. A number above 7 keeps its low three bits.
        return emitWord(ins.word + (static_cast<std::uint32_t>(b & 7) << 7) + static_cast<std::uint32_t>(f));
    }
    case Form::Address: {
        std::int32_t a = 0;
        Symbol* patch = nullptr;
        if (!operandAddress(a, patch))
            return false;
        if (patch)
            (void)createPatch(patch, true, false); // an unset ORG is in the listing's errors
        if (!emitWord(ins.word + static_cast<std::uint32_t>(a)))
            return false;
        if (patch)
            m_flags |= LUnresolved;
        return true;
    }
    case Form::Data:
        // One word per value of the comma list, at successive addresses. If a later value fails,
        // the words before it stay in the image. Values are cut to 14 bits: -1 warns and stores
        // 0x3FFF.
        for (;;) {
            std::int32_t v = 0;
            if (!evaluate(v))
                return false;
            if (v < 0 || v > 0x3FFF)
                warning("DATA value out of range");
            if (!emitWord(static_cast<std::uint32_t>(v) & 0x3FFF))
                return false;
            if (m_tok.kind != TComma)
                break;
            nextToken();
        }
        return true;
    }
    return false;
}

// Fills the symbols' values into the words emitted earlier; the symbols must still exist at this
// point. It works from the last patch to the first, so undefined labels are reported in that
// order. The local argument only adds "=" to the name in the message.
void Engine::resolvePatches(std::vector<Patch>& patches, bool local)
{
    for (auto it = patches.rbegin(); it != patches.rend(); ++it) {
        const Symbol* s = it->symbol;
        // Still Forward here means that no definition came; the word keeps its zero operand.
        if (s->kind == SymbolKind::Forward) {
            errorContinueAbout(it->line, format("Undefined label '%s%s'", local ? "=" : "", s->name.c_str()));
            continue;
        }
        // A word that an error kept out of the image is not filled in.
        if (it->address < 0 || it->address >= kProgramCells)
            continue;
        std::uint32_t& w = m_program[static_cast<std::size_t>(it->address)];
        if (w == kEmpty)
            continue;
        const std::int32_t v = s->value;
        if (it->jump) {
            // The bits above the 11-bit address hold the opcode and are kept: a goto word 0x1800
            // with target 0x123 becomes 0x1923.
            w = (w & 0xF800u) | (static_cast<std::uint32_t>(v) & 0x7FFu);
            if (v >= 2048)
                warning(s->name + " GOTO/CALL address out of 2K");
        } else if (it->highByte) {
            // Only the low byte is replaced: retlw's 0x2C00 with a symbol of 0x1234 becomes 0x2C12
            // here, or 0x2C34 in the low-byte case. Neither case warns about a value too large for
            // 8 bits.
            w = (w & 0xFF00u) | (static_cast<std::uint32_t>(v >> 8) & 0xFFu);
        } else {
            w = (w & 0xFF00u) | (static_cast<std::uint32_t>(v) & 0xFFu);
        }
    }
    // Emptied so that no patch is applied or reported a second time.
    patches.clear();
}

} // namespace emudesk::asm8::detail
