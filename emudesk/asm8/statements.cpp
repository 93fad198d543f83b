// The single pass of the 8-bit RISC assembler: the statement loop, labels,
// constants and the directives (ORG, DS, CBLOCK, EDATA, PICID, SET_TYPE,
// OPT, LOCAL, IF and their companions).
#include "emudesk/asm8/engine.h"

#include <algorithm>
#include <cstring>

namespace emudesk::asm8::detail {

namespace {

// The count is compared only between statements, so one long statement, such as a CBLOCK with many
// bad names, can take it past 20 before the pass gives up.
constexpr int kErrorLimit = 20;

// Looks ahead in raw text without consuming a token. Only the text is folded to lower case, so
// word must be given in lower case. The match must end at a word boundary: for "macro", "  MACRO
// x" matches, while "macros" and "macro.1" do not.
[[nodiscard]] bool restStartsWithWord(std::string_view rest, const char* word)
{
    std::size_t i = 0;
    while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\t' || rest[i] == '\r' || rest[i] == '\n'
                               || rest[i] == '\v' || rest[i] == '\f'))
        ++i;
    const std::size_t n = std::strlen(word);
    // i never exceeds rest.size(), so this unsigned subtraction cannot wrap, even when the rest is
    // empty or all blanks.
    if (rest.size() - i < n)
        return false;
    for (std::size_t k = 0; k < n; ++k) {
        char c = rest[i + k];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != word[k])
            return false;
    }
    if (i + n < rest.size()) {
        const char c = rest[i + n];
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'
            || c == '.')
            return false;
    }
    return true;
}

// Folds only the letters A to Z, so the result does not depend on the locale and other bytes pass
// through unchanged.
std::string lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

} // namespace

// Works with one token of lookahead: m_tok holds the first token of a statement when statement()
// is entered, and every path out of it has to leave the first token of the next one there. TEoi,
// m_stop and m_endSeen each end the loop, and the closing steps below run in all three cases.
void Engine::statementLoop()
{
    nextToken();
    while (m_tok.kind != TEoi && !m_stop && !m_endSeen) {
        if (m_errors >= kErrorLimit) {
            fatal("too many errors, aborting");
            break;
        }
        statement();
    }
    // End of the pass: close every input, innermost first.
    while (!m_inputs.empty())
        endInput();
    // Only the innermost open block is reported, at the line its LOCAL stood on, however many are
    // still open.
    if (!m_locals.empty())
        errorContinueAbout(m_locals.back()->line, "LOCAL not terminated with ENDLOCAL");
    // Global forward references can be settled only here, because a label may be defined as late
    // as the last line. References to local symbols are settled earlier, at their ENDLOCAL.
    resolvePatches(m_globalPatches, false);
}

// Expects m_tok to be the token after the statement's last operand and moves on to the next line.
// TEoi is left in place so that the caller's loop still sees it.
void Engine::endCheck()
{
    if (m_tok.kind == TEoi)
        return;
    if (m_tok.kind == TEol) {
        nextToken();
        return;
    }
    errorContinue("Extraneous characters after a valid source line");
    dropRestOfLine();
    nextToken();
}

// Leaves a made-up end-of-line token, so a caller that has already reported extra text can go on
// to list the line and call endCheck() without a second message.
void Engine::dropToEndOfLine()
{
    dropRestOfLine();
    m_tok.kind = TEol;
    m_tok.length = 0;
}

// Handles one line in order: an optional name, then a macro call or a keyword. The name is either
// defined here as a label or handed to EQU, SET or MACRO, which need it as their own operand.
void Engine::statement()
{
    // Both members belong to a single statement. A leftover m_abandoned would suppress this line's
    // listing, and a leftover m_labelSymbol would let DS change the label of an earlier line.
    m_abandoned = false;
    m_labelSymbol = nullptr;
    bool hasLabel = false;
    bool labelColon = false;

    if (m_tok.kind == TIdent || m_tok.kind == TLocal) {
        const bool local = m_tok.kind == TLocal;
        if (local && m_locals.empty()) {
            errorAbandon("Local symbol outside a LOCAL block");
            return;
        }
        // The column and the name are saved now because nextToken() below replaces m_tok, and both
        // are needed after it.
        const bool column0 = m_tok.column == 0;
        const std::string name = m_tok.text;
        Symbol* sym = lookup(name, local);
        if (sym && sym->kind == SymbolKind::Macro) {
            // A known macro name at the start is either a call or a second definition. Peeking at
            // the raw text tells them apart while the name is still the current token, which is
            // how expandMacro() is entered here and after a label.
            if (restStartsWithWord(restOfLine(), "macro")) {
                errorAbandon(format("Multiple definition of macro '%s'", name.c_str()));
                return;
            }
            expandMacro(sym);
            return;
        }
        nextToken();
        // The token after the name decides its role. "X = 5" acts like EQU, and only SET makes a
        // variable. After a colon the name is already a label, so "X: equ 5" defines X at the
        // current location and then fails in the keyword switch with "SET/EQU syntax error".
        switch (m_tok.kind) {
        case TColon:
            labelColon = true;
            nextToken();
            break;
        case TAssign:
        case KEqu:
        case KSet:
            if (!defineConstant(name, local, m_tok.kind == KSet))
                return;
            writeListingLine();
            endCheck();
            return;
        case KMacro:
            if (sym) {
                errorAbandon(format("Multiply defined symbol '%s%s'", local ? "=" : "", name.c_str()));
                return;
            }
            defineMacro(name);
            if (m_abandoned)
                return;
            writeListingLine();
            endCheck();
            return;
        default:
            // Any name not followed by a colon, an assignment or MACRO is taken as a label, so an
            // indented misspelt mnemonic ends up here too. The warning is then the hint to its
            // cause.
            if (!column0)
                warning("Label not in the beginning of a line");
            break;
        }
        defineLabel(sym, name, local);
        hasLabel = true;
    }

    if (m_tok.kind == TEol) {
        writeListingLine();
        nextToken();
        return;
    }
    // The macro test at the top saw only the label, so a call that follows a label on the same
    // line has to be recognised here.
    if (hasLabel && m_tok.kind == TIdent) {
        Symbol* m = m_global.find(m_tok.text);
        if (m && m->kind == SymbolKind::Macro) {
            expandMacro(m);
            return;
        }
    }
    // A label in front of END has been defined by now. Setting the flag makes statementLoop() stop
    // before it reads another statement.
    if (m_tok.kind == KEnd) {
        m_endSeen = true;
        return;
    }
    if (m_tok.kind == TEoi)
        return;

    // Saved because the next call moves m_tok to the first operand, which is where each directive
    // handler expects it.
    const int keyword = m_tok.kind;
    nextToken();
    // Cases that break share the tail below, which lists the line and checks its end. Cases that
    // return have already dealt with their line, or have read past it, as CBLOCK and IF do.
    switch (keyword) {
    case TAssign:
    case KEqu:
    case KSet:
        errorAbandon(labelColon ? "SET/EQU syntax error" : "SET/EQU without a label");
        return;
    case KInclude:
        statementInclude();
        return;
    case KMacro:
        errorAbandon("MACRO without a macro name");
        return;
    case KEndm:
        errorAbandon("ENDM not allowed outside a macro");
        return;
    case KExitm:
        statementExitm();
        break;
    case KIf:
        statementIf(hasLabel);
        return;
    case KElse:
        statementElse(hasLabel);
        return;
    case KEndif:
        statementEndif(hasLabel);
        break;
    case KOrg:
        statementOrg();
        break;
    case KDs:
        statementDs();
        break;
    case KCblock:
        statementCblock(hasLabel);
        return;
    case KEdata:
        statementEdata();
        break;
    case KConfig:
        statementConfig();
        return;
    case KPicid:
        statementPicid();
        break;
    case KDevice:
        statementDevice();
        return;
    case KSetType:
        statementSetType();
        break;
    case KOpt:
        (void)statementOpt(); // its syntax error abandons the line in the listing
        break;
    case KLocal:
        m_locals.push_back(std::make_unique<LocalBlock>());
        // Kept so that a missing ENDLOCAL can be reported at the line that opened the block.
        m_locals.back()->line = m_lineSerial;
        break;
    case KEndlocal:
        statementEndlocal();
        break;
    default:
        if (!assembleInstruction(keyword))
            return;
        break;
    }
    // An abandoned line has been listed and left already. Going on would list again and make
    // endCheck() judge a token of the following line.
    if (m_abandoned)
        return;
    writeListingLine();
    endCheck();
}

// SET may change a symbol that SET made, while EQU and "=" may only complete a forward reference.
// After "A set 1", "A set A+1" gives 2, but "A equ 2" is an error. A conflict is reported and the
// new value is stored all the same. Returns false when the expression failed, and then the symbol
// is untouched.
bool Engine::defineConstant(const std::string& name, bool local, bool setVariable)
{
    Symbol* s = lookup(name, local);
    if (s && (setVariable ? s->kind != SymbolKind::SetVariable : s->kind != SymbolKind::Forward))
        errorContinue(format("Multiply defined symbol '%s%s'", local ? "=" : "", name.c_str()));
    nextToken();
    std::int32_t v = 0;
    if (!evaluate(v))
        return false;
    if (!s)
        s = create(name, local);
    s->kind = setVariable ? SymbolKind::SetVariable : SymbolKind::Constant;
    s->subtype = SymbolSubtype::Constant;
    s->value = v;
    m_flags |= LValue;
    m_listValue = v;
    return true;
}

// Without a location nothing is defined. A redefinition is counted as an error but still moves the
// symbol to the new location.
void Engine::defineLabel(Symbol* sym, const std::string& name, bool local)
{
    const std::int32_t location = currentLocation();
    if (location < 0) {
        errorContinue("ORG value not set");
        return;
    }
    if (sym && sym->kind != SymbolKind::Forward)
        errorContinue(format("Multiply defined symbol '%s%s'", local ? "=" : "", name.c_str()));
    if (!sym)
        sym = create(name, local);
    sym->kind = SymbolKind::Constant;
    // Just after ORG the mode is None and the memory is not known yet, so neither branch applies
    // and the subtype stays as it was. A DS on the same line settles it through m_labelSymbol.
    if (m_mode == OrgMode::Code)
        sym->subtype = SymbolSubtype::Label;
    else if (m_mode == OrgMode::Register)
        sym->subtype = SymbolSubtype::RegisterFile;
    sym->value = location;
    m_flags |= LAddress;
    m_listAddress = location;
    m_labelSymbol = sym;
}

// --- location counters ---

void Engine::statementOrg()
{
    // Cleared before the operand is evaluated, so that a failed ORG leaves no old start address
    // for a later DS or EDATA to pick up in mode None.
    m_orgValue = -1;
    std::int32_t v = 0;
    if (!evaluate(v))
        return;
    // The limit is the program size, whichever memory the address turns out to be for. With a size
    // of 1024, values 0 to 1023 pass.
    if (v < 0 || v >= m_programSize) {
        errorAbandon("ORG value out of range");
        return;
    }
    m_orgValue = v;
    // ORG does not choose the memory. The first DS or EDATA after it does, by setting the mode and
    // copying m_orgValue into its own counter.
    m_mode = OrgMode::None;
    m_flags |= LAddress;
    m_listAddress = v;
}

// Reserves n registers and lists the address of the first. After "ORG 0x20", "DS 2" lists 0x20 and
// leaves the counter at 0x22.
void Engine::statementDs()
{
    std::int32_t n = 0;
    if (!evaluate(n))
        return;
    if (m_labelSymbol && m_labelSymbol->subtype == SymbolSubtype::None)
        m_labelSymbol->subtype = SymbolSubtype::RegisterFile;
    if (m_mode == OrgMode::None) {
        m_mode = OrgMode::Register;
        m_registerCounter = m_orgValue;
        if (m_orgValue < 0) {
            errorContinue("ORG value not set");
            m_registerCounter = 0;
        }
    } else if (m_mode != OrgMode::Register) {
        errorContinue("ORG mode conflict");
        return;
    }
    if (m_registerCounter >= kRegisterFileSize) {
        fatal("Register file address out of range");
        return;
    }
    m_flags |= LAddress;
    m_listAddress = m_registerCounter;
    // Added as unsigned because signed overflow would be undefined behaviour for a huge operand.
    m_registerCounter = static_cast<std::int32_t>(static_cast<std::uint32_t>(m_registerCounter)
                                                  + static_cast<std::uint32_t>(n));
}

// Reads its own lines up to ENDC and gives each new name the next register. "CBLOCK 0x20" followed
// by "a, b" and "c" gives 0x20, 0x21 and 0x22. Without a start value it continues from
// m_registerCounter, which DS also advances. The ORG mode is neither checked nor changed.
void Engine::statementCblock(bool hasLabel)
{
    const int opened = m_lineSerial;
    if (hasLabel)
        errorContinue("Label not allowed with CBLOCK");
    bool listed = false;
    if (m_tok.kind != TEol && m_tok.kind != TEoi) {
        std::int32_t v = 0;
        if (evaluate(v)) {
            m_registerCounter = v;
            if (m_tok.kind != TEol && m_tok.kind != TEoi) {
                errorContinue("Extraneous characters after a valid source line");
                dropToEndOfLine();
            }
        } else {
            // The failed expression has listed and left its line already.
            warning("no cblock start data position");
            listed = true;
        }
    }
    if (m_registerCounter < 0) {
        warning("ORG/CBLOCK register address not set");
        m_registerCounter = 0;
    }
    if (!listed) {
        m_flags = 0;   // the CBLOCK line shows no address
        writeListingLine();
        dropRestOfLine();
        nextToken();
    }
    for (;;) {
        if (m_stop)
            return;
        if (m_tok.kind == TEoi) {
            errorContinueAbout(opened, "Unexpected EOF inside a CBLOCK");
            return;
        }
        // ENDC is recognised only as the first token of a line. After a name on the same line it
        // is not an identifier, so it raises "identifier expected" and ends the block that way.
        if (m_tok.kind == KEndc) {
            nextToken();
            writeListingLine();
            endCheck();
            return;
        }
        bool any = false;
        while (m_tok.kind != TEol && m_tok.kind != TEoi) {
            // Commas are simply skipped, so names may also be separated by blanks alone, and
            // doubled or trailing commas do no harm.
            if (m_tok.kind == TComma) {
                nextToken();
                continue;
            }
            if (m_tok.kind != TIdent) {
                // The block ends here; what follows is read as statements.
                errorContinue("identifier expected");
                writeListingLine();
                dropRestOfLine();
                nextToken();
                return;
            }
            if (!any) {
                any = true;
                m_flags |= LAddress;
                m_listAddress = m_registerCounter;
            }
            // Any global symbol of that name conflicts, whatever its kind. The name then takes no
            // register, so the names after it move down by one.
            Symbol* s = m_global.find(m_tok.text);
            if (s) {
                errorContinue(format("Symbol type conflict (%s)", m_tok.text.c_str()));
            } else {
                if (m_registerCounter >= kRegisterFileSize) {
                    fatal("Register file address out of range");
                    return;
                }
                s = m_global.insert(m_tok.text, false);
                s->kind = SymbolKind::Constant;
                s->subtype = SymbolSubtype::RegisterFile;
                s->value = m_registerCounter++;
            }
            nextToken();
        }
        writeListingLine();
        if (m_tok.kind == TEol)
            nextToken();
    }
}

// --- EEPROM data ---

void Engine::statementEdata()
{
    if (m_eepromSize == 0) {
        errorAbandon(format("%s does not have data EEPROM", m_deviceName.c_str()));
        return;
    }
    for (;;) {
        if (m_tok.kind == TString) {
            const std::string text = m_tok.text;
            // The unsigned type matters: where char is signed, a byte of 0x80 or more would turn
            // negative and be stored as a huge cell value.
            for (unsigned char c : text) {
                placeEepromByte(c);
                if (m_abandoned)
                    return;
            }
            nextToken();
        } else {
            std::int32_t v = 0;
            if (!evaluate(v))
                return;
            if (v < 0 || v > 255) {
                errorContinue("Data EEPROM byte out of range");
            } else {
                placeEepromByte(v);
                if (m_abandoned)
                    return;
            }
        }
        if (m_tok.kind != TComma)
            break;
        nextToken();
    }
}

// Stores one byte and advances the counter. The error paths that return early drop the byte, while
// an overlap is reported and the new byte replaces the old one.
void Engine::placeEepromByte(std::int32_t value)
{
    if (m_mode == OrgMode::None) {
        m_mode = OrgMode::Eeprom;
        m_eepromCounter = m_orgValue;
        if (m_orgValue < 0) {
            errorContinue("ORG value not set");
            m_eepromCounter = 0;
            return;
        }
    } else if (m_mode != OrgMode::Eeprom) {
        errorContinue("ORG mode conflict");
        // Switching the mode after the message keeps the remaining bytes from raising the same
        // conflict again.
        m_mode = OrgMode::Eeprom;
        return;
    }
    if (m_eepromCounter < 0) {
        // EEPROM mode reached through a conflict before any EEPROM ORG.
        errorContinue("ORG value not set");
        m_eepromCounter = 0;
        return;
    }
    if (m_eepromCounter >= m_eepromSize) {
        fatal("Data EEPROM address out of range");
        return;
    }
    const std::size_t a = static_cast<std::size_t>(m_eepromCounter);
    // An unused cell holds kEmpty, which lies above any byte, so a value below 0x100 means that
    // this address was already filled.
    if (m_eeprom[a] < 0x100)
        errorContinue(format("Overlapping EEPROM data at 0x%x", static_cast<unsigned>(a)));
    // Done at most once a line: later bytes find LAddress set and leave the listed address alone.
    if (!(m_flags & LAddress)) {
        m_listAddress = m_eepromCounter;
        m_flags = LAddress | LEeprom;
    }
    ++m_wordCount;
    m_eeprom[a] = static_cast<std::uint32_t>(value);
    ++m_eepromCounter;
    m_codeGenerated = true;
}

// --- ID words, core type, OPT, LOCAL ---

void Engine::statementPicid()
{
    // The first word doubles as the mark that a PICID has been seen, since it differs from kEmpty
    // once a valid value is stored.
    if (m_idWords[0] != kEmpty) {
        errorAbandon("Multiple ID definitions");
        return;
    }
    if (m_core == CoreType::Bit16 || m_core == CoreType::Bit16NoMul) {
        errorAbandon(format("ID locations not supported on %s", m_deviceName.c_str()));
        return;
    }
    int positions = 0;
    for (;;) {
        // Tested before a value is read, so four values pass and the message comes only when a
        // comma leads to a fifth.
        if (positions == 4) {
            errorAbandon("ID too long (max 4 bytes)");
            break;
        }
        std::int32_t v = 0;
        if (!evaluate(v))
            break;
        if (v < 0 || v > 0x3FFF) {
            errorContinue("ID value out of range");
            m_idWords[positions] = kEmpty;
        } else {
            m_idWords[positions] = static_cast<std::uint32_t>(v);
        }
        ++positions;
        if (m_tok.kind != TComma)
            break;
        nextToken();
    }
    if (positions > 0) {
        // Positions not given are filled up: "PICID 1,2" leaves 1, 2, 0x3FFF, 0x3FFF.
        for (int i = positions; i < 4; ++i)
            m_idWords[i] = 0x3FFF;
        if (!m_abandoned) {
            m_flags |= LWordList;
            m_wordCount = positions + 1;
            m_wordListPos = 0;
        }
    }
}

// Expects two strings, device and core type, and treats any other form as fatal. The core name is
// matched without regard to case.
void Engine::statementSetType()
{
    if (m_tok.kind != TString) {
        fatal("Invalid set_type parameters");
        return;
    }
    const std::string device = m_tok.text;
    nextToken();
    if (m_tok.kind != TComma) {
        fatal("Invalid set_type parameters");
        return;
    }
    nextToken();
    if (m_tok.kind != TString) {
        fatal("Invalid set_type parameters");
        return;
    }
    const std::string core = lower(m_tok.text);
    CoreType type;
    if (core == "12-bit" || core == "12bit")
        type = CoreType::Bit12;
    else if (core == "14-bit" || core == "001")
        type = CoreType::Bit14;
    else if (core == "16-bit-no-mul" || core == "16bit_nomul")
        type = CoreType::Bit16NoMul;
    else if (core == "16-bit" || core == "16bit")
        type = CoreType::Bit16;
    else {
        fatal("Invalid set_type parameters");
        return;
    }
    nextToken();
    m_deviceName = device;
    m_core = type;
    // Defines a symbol named after the device with the value 1, dropping a leading "pic" in any
    // case: "PIC16F84" gives "__16F84". The rest of the name keeps its case.
    std::string marker = device;
    if (marker.size() >= 3 && lower(marker.substr(0, 3)) == "pic")
        marker.erase(0, 3);
    marker = "__" + marker;
    Symbol* s = m_global.find(marker);
    if (!s)
        s = m_global.insert(marker, false);
    s->kind = SymbolKind::Constant;
    s->subtype = SymbolSubtype::Constant;
    s->value = 1;

    // Accepts only symbols that have a value. For a missing name, a forward reference or a macro
    // it returns false and the size in force stays.
    auto sizeOf = [this](const char* name, std::int32_t& out) {
        const Symbol* v = m_global.find(name);
        if (v && (v->kind == SymbolKind::Constant || v->kind == SymbolKind::SetVariable)) {
            out = v->value;
            return true;
        }
        return false;
    };
    // The two size symbols are read at this moment only, so they must be defined before SET_TYPE.
    // Defining them later changes nothing until another SET_TYPE.
    std::int32_t size = 0;
    if (sizeOf("__progmem_size", size)) {
        if (size < 0) {
            fatal("Invalid __progmem_size");
            return;
        }
        // The program image holds 16384 words.
        m_programSize = std::min<std::int32_t>(size, kProgramCells);
    }
    if (sizeOf("__data_eeprom_size", size)) {
        if (size < 0) {
            fatal("Invalid __data_eeprom_size");
            return;
        }
        // The EEPROM image holds 256 bytes.
        m_eepromSize = std::min<std::int32_t>(size, kEepromCells);
    }
}

bool Engine::statementOpt()
{
    // 2 stands for "no known word", as the valid results are 1 for listing on and -1 for off.
    int value = 2;
    if (m_tok.kind == TIdent) {
        const std::string word = lower(m_tok.text);
        if (word == "nol" || word == "nolist")
            value = -1;
        else if (word == "l" || word == "list")
            value = 1;
    }
    if (value == 2) {
        errorAbandon("OPT syntax error");
        return false;
    }
    m_listSwitch = value;
    nextToken();
    return true;
}

void Engine::statementEndlocal()
{
    if (m_locals.empty()) {
        errorAbandon("ENDLOCAL without LOCAL");
        return;
    }
    // The patches must be resolved before the pop, which destroys the block that owns them.
    resolvePatches(m_locals.back()->patches, true);
    m_locals.pop_back();
}

// --- conditional assembly ---

bool Engine::ifOpenInCurrentInput() const
{
    // Compares with the depth at which the current input was entered, so an include file or macro
    // cannot close an IF of its caller. Entered at depth 1, a stray ENDIF sees 1 > 1, which is
    // false, and is reported.
    return !m_inputs.empty() && m_ifDepth > m_inputs.back().ifDepthAtPush;
}

// A true condition opens the IF and assembly simply continues. A false one skips ahead, and the IF
// is opened only if an ELSE was found, because a skip that ends at ENDIF leaves nothing to close.
void Engine::statementIf(bool hasLabel)
{
    // Saved because skipConditional() reads further lines, while openIf() needs the line of the IF
    // itself.
    const int line = m_lineSerial;
    if (hasLabel)
        errorContinue("Label not allowed with IF");
    std::int32_t v = 0;
    if (!evaluate(v)) {
        // The error has counted, so the pass fails whichever part is taken;
        // the IF part is assembled so that its ELSE and ENDIF still pair.
        openIf(line);
        return;
    }
    if (m_tok.kind != TEol && m_tok.kind != TEoi) {
        errorContinue("Extraneous characters after a valid source line");
        dropToEndOfLine();
    }
    if (v != 0) {
        openIf(line);
        writeListingLine();
        endCheck();
        return;
    }
    // Listed before the skip, whose first step drops this line and reads the next.
    writeListingLine();
    const int stop = skipConditional();
    if (stop < 0)
        return;
    if (stop == KElse)
        openIf(line);
    endCheck();
}

// An ELSE is met here when the part before it was assembled, so its own part is skipped. A second
// ELSE ends the skip as ENDIF would: it is reported, the IF is closed, and the lines after it are
// assembled.
void Engine::statementElse(bool hasLabel)
{
    if (hasLabel)
        errorContinue("Label not allowed with ELSE");
    const bool open = ifOpenInCurrentInput();
    if (!open)
        errorContinue("ELSE without IF");
    writeListingLine();
    const int stop = skipConditional();
    if (stop < 0)
        return;
    if (stop == KElse)
        errorContinue("Multiple ELSE statements with one IF");
    if (open)
        closeIf();
    endCheck();
}

void Engine::statementEndif(bool hasLabel)
{
    if (hasLabel)
        errorContinue("Label not allowed with ENDIF");
    if (!ifOpenInCurrentInput())
        errorContinue("ENDIF without IF");
    else
        closeIf();
}

// m_ifDepth and m_ifLines move together, so that the last entry is the line of the innermost open
// IF.
void Engine::openIf(int line)
{
    ++m_ifDepth;
    m_ifLines.push_back(line);
}

void Engine::closeIf()
{
    --m_ifDepth;
    if (!m_ifLines.empty())
        m_ifLines.pop_back();
}

void Engine::setIfDepth(int depth)
{
    m_ifDepth = depth;
    m_ifLines.resize(std::size_t(std::max(depth, 0)), 0);
}

// Returns KElse or KEndif with m_tok on the token after that word, ready for endCheck(), or -1
// after a fatal error. Only the start of each line is examined, so skipped macro calls are not
// expanded and labels are not defined.
int Engine::skipConditional()
{
    // About the IF or ELSE whose part is skipped.
    const int opened = m_lineSerial;
    // Raised for the whole skip, so every way out has to lower it again.
    ++m_skipDepth;
    int nesting = 0;
    for (;;) {
        dropRestOfLine();
        nextToken();
        if (m_tok.kind == TEoi) {
            --m_skipDepth;
            fatalAbout(opened, "Conditional not terminated");
            return -1;
        }
        // This also lists the ELSE or ENDIF that ends the skip, which is why the callers do not
        // list it themselves.
        writeListingLine(true);
        bool label = false;
        if (m_tok.kind == TIdent || m_tok.kind == TLocal) {
            label = true;
            nextToken();
            if (m_tok.kind == TColon)
                nextToken();
        }
        const int k = m_tok.kind;
        // END inside a skipped part does not end the program quietly; it counts as a missing
        // ENDIF.
        if (k == TEoi || k == KEnd) {
            --m_skipDepth;
            fatalAbout(opened, "Conditional not terminated");
            return -1;
        }
        int stop = 0;
        // Inner blocks are only counted. An inner IF raises nesting to 1, its ELSE is then
        // ignored, its ENDIF brings the count back to 0, and the next ELSE or ENDIF belongs to the
        // part being skipped.
        if (k == KIf) {
            ++nesting;
        } else if (k == KEndif) {
            if (nesting == 0)
                stop = KEndif;
            else
                --nesting;
        } else if (k == KElse && nesting == 0) {
            stop = KElse;
        }
        if (stop) {
            if (label)
                errorContinue(format("Label not allowed with %s", stop == KElse ? "ELSE" : "ENDIF"));
            nextToken();
            --m_skipDepth;
            return stop;
        }
    }
}

} // namespace emudesk::asm8::detail
