// Macro definitions and calls, EXITM, include and device files and the
// CONFIG statement of the 8-bit RISC assembler.
#include "emudesk/asm8/engine.h"

namespace emudesk::asm8::detail {

namespace {

// Exceeding this only brings a warning; the surplus arguments are still passed to the expansion.
constexpr std::size_t kMaxMacroArguments = 9;
constexpr std::size_t kMaxConfigPairs = 30;

[[nodiscard]] inline bool isBlankChar(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

} // namespace

void Engine::defineMacro(const std::string& name)
{
    // Kept so that a missing ENDM is reported at the line that opened the macro, not at the end of
    // the source.
    const int opened = m_lineSerial;
    nextToken();   // after "macro"
    if (m_tok.kind != TEol && m_tok.kind != TEoi)
        errorContinue("Extraneous characters after a valid source line");
    dropRestOfLine();
    writeListingLine();
    // A known symbol is reused whatever its kind was, and its body is cleared, so a later
    // definition replaces the earlier one instead of adding to it.
    Symbol* macro = m_global.find(name);
    if (!macro)
        macro = m_global.insert(name, false);
    macro->kind = SymbolKind::Macro;
    macro->subtype = SymbolSubtype::None;
    macro->body.clear();

    nextToken();
    for (;;) {
        // The current token is the first of a line.
        bool label = false;
        // A leading identifier is taken for a label, with or without a colon, so that a keyword
        // behind it is still seen.
        if (m_tok.kind == TIdent || m_tok.kind == TLocal) {
            label = true;
            nextToken();
            if (m_tok.kind == TColon)
                nextToken();
        }
        // An END inside the body counts as a missing ENDM, just like the end of the input.
        if (m_tok.kind == TEoi || m_tok.kind == KEnd) {
            fatalAbout(opened, "Macro definition not terminated");
            return;
        }
        if (m_tok.kind == KMacro) {
            // The definition still runs to its ENDM; the pass ends after it.
            fatal("Nested macro definitions not allowed");
            // Cleared so that the lines up to ENDM are still read as part of this definition.
            m_abandoned = false;
            continue;
        }
        if (m_tok.kind == KEndm) {
            if (label)
                errorContinue("Label not allowed with ENDM");
            nextToken();
            return;
        }
        // OPT takes effect while the macro is being defined and is not stored, so expansions do
        // not repeat it.
        if (m_tok.kind == KOpt) {
            nextToken();
            if (!statementOpt()) {
                m_abandoned = false;
                continue;   // the error moved on to the next line
            }
        } else {
            // The whole raw line is kept, label included; its first tokens were read only to spot
            // the lines that steer the definition.
            macro->body.emplace_back(m_line, static_cast<std::size_t>(m_lineLength));
        }
        writeListingLine();
        dropRestOfLine();
        nextToken();
    }
}

void Engine::expandMacro(Symbol* macro)
{
    writeListingLine();   // the call line

    // Arguments are cut from the raw text after the name.
    const std::string_view rest = restOfLine();
    std::vector<std::string> arguments;
    std::size_t i = 0;
    const std::size_t n = rest.size();
    auto skipBlanks = [&] {
        while (i < n && isBlankChar(rest[i]))
            ++i;
    };
    skipBlanks();
    // Nothing or only a comment after the name means no arguments at all, not one empty argument.
    if (i < n && rest[i] != ';') {
        for (;;) {
            const std::size_t from = i;
            int depth = 0;
            while (i < n) {
                const char c = rest[i];
                // A comma splits only outside parentheses and quotes: (a,b),'x y',c gives the
                // three arguments (a,b) and 'x y' and c. A blank ends an argument even inside
                // parentheses. Two commas in a row give an empty argument, and so does a comma at
                // the end.
                if (isBlankChar(c) || c == ';' || (c == ',' && depth == 0))
                    break;
                if (c == '"' || c == '\'') {
                    ++i;
                    // The quotes stay in the argument. A quote that is not closed takes in the
                    // rest of the line.
                    while (i < n && rest[i] != c)
                        ++i;
                    if (i < n)
                        ++i;
                    continue;
                }
                if (c == '(')
                    ++depth;
                else if (c == ')')
                    --depth;
                ++i;
            }
            arguments.emplace_back(rest.substr(from, i - from));
            skipBlanks();
            if (i < n && rest[i] == ',') {
                ++i;
                skipBlanks();
                continue;
            }
            break;
        }
    }
    if (arguments.size() > kMaxMacroArguments)
        warning("Too many macro arguments (max. 9)");
    // Reached when a blank ended an argument and something other than a comma or a comment
    // follows, as in "a b".
    if (i < n && rest[i] != ';')
        errorContinue("Extraneous characters after a valid source line");
    if (!canPush()) {
        fatal("Out of memory");
        return;
    }
    pushExpansion(macro, std::move(arguments), false);
    nextToken();   // the first body line
}

void Engine::statementExitm()
{
    // Only the innermost input is looked at, so a macro further out does not make EXITM valid.
    if (m_inputs.empty() || m_inputs.back().kind != Input::Macro) {
        errorAbandon("EXITM not allowed outside a macro");
        return;
    }
    // The line is listed as a line of the expansion, before the expansion
    // ends, so it does not take a number of the main source.
    writeListingLine();
    // Drops the IF levels opened since the expansion began, which EXITM may leave without their
    // ENDIF. The saved depth belongs to the current input, so it is read before endInput.
    setIfDepth(m_inputs.back().ifDepthAtPush);
    endInput();
}

void Engine::statementInclude()
{
    if (m_tok.kind != TString) {
        errorAbandon("Missing file name after INCLUDE");
        return;
    }
    // Copied before nextToken replaces the token, and cut to 255 characters.
    std::string name = m_tok.text.substr(0, 255);
    nextToken();
    if (m_tok.kind != TEol && m_tok.kind != TEoi)
        errorContinue("Extraneous characters after a valid source line");
    (void)openFile(name, false); // an include not opened is in the listing's errors; the source goes on
    writeListingLine();
    dropRestOfLine();
    nextToken();
}

void Engine::statementDevice()
{
    std::string name;
    if (m_tok.kind == TIdent || m_tok.kind == TString) {
        name = m_tok.text;
    } else {
        errorAbandon("DEVICE requires a device type");
        return;
    }
    // An "8bit" prefix in any case is taken off because the file name below brings its own:
    // "8BITX1" and "x1" both lead to "_8bitx1.i".
    if (name.size() >= 4) {
        std::string head = name.substr(0, 4);
        for (char& c : head)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        if (head == "8bit")
            name.erase(0, 4);
    }
    for (char& c : name)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    // With the five characters before and the two behind, the file name stays within 255.
    if (name.size() > 248)
        name.resize(248);
    const std::string file = "_8bit" + name + ".i";
    nextToken();
    if (m_tok.kind != TEol && m_tok.kind != TEoi) {
        errorContinue("Extraneous characters after a valid source line");
        dropToEndOfLine();
    }
    // Unlike INCLUDE, a file that cannot be opened ends the statement here.
    if (!openFile(file, true))
        return;
    writeListingLine();
    nextToken();
}

void Engine::statementConfig()
{
    Symbol* doConfig = m_global.find("__do_config");
    // CONFIG sets no bits itself but calls this macro once for each pair, so it must be defined
    // beforehand.
    if (!doConfig || doConfig->kind != SymbolKind::Macro) {
        errorAbandon("__do_config not defined, cannot set configuration bits");
        return;
    }
    // All pairs are collected before any is expanded, so a syntax error in a later pair means that
    // none takes effect.
    std::vector<std::pair<std::string, std::string>> pairs;
    for (;;) {
        if (m_tok.kind != TIdent) {
            errorAbandon("CONFIG syntax error");
            return;
        }
        std::string key = m_tok.text;
        std::string value;
        nextToken();
        if (m_tok.kind == TLocal) {
            // "key=value" without a blank lexes as one local identifier.
            value = m_tok.text;
        } else if (m_tok.kind == TAssign) {
            nextToken();
            // Keywords are allowed as values, so a word such as "set" can stand here. The value is
            // copied from the line as it was written.
            if (m_tok.kind == TIdent || (m_tok.kind >= KInclude && m_tok.kind <= KLast)) {
                value.assign(m_line + m_tok.start, static_cast<std::size_t>(m_tok.length));
            } else if (m_tok.kind == TNumber) {
                // A number is passed on by its spelling, not its value.
                value.assign(m_line + m_tok.start, static_cast<std::size_t>(m_tok.length));
            } else {
                errorAbandon("CONFIG syntax error");
                return;
            }
        } else {
            errorAbandon("'=' expected");
            return;
        }
        nextToken();
        // Tested after the pair is read: the thirty-first brings the error and is dropped, while
        // the first thirty are still expanded.
        if (pairs.size() == kMaxConfigPairs) {
            errorContinue("Too many config keyword=value pairs");
            break;
        }
        pairs.emplace_back(std::move(key), std::move(value));
        if (m_tok.kind != TComma)
            break;
        nextToken();
    }
    dropRestOfLine();
    writeListingLine();
    // Switched off for the expansions; finishConfig switches it on again once it has the result.
    m_listSwitch = 0;
    for (auto& p : pairs) {
        // The expansions are all pushed before the next token is read, so they pile up and room is
        // checked for each one.
        if (!canPush()) {
            fatal("configure expand Out of memory");
            return;
        }
        std::vector<std::string> arguments;
        arguments.push_back(std::move(p.first));
        arguments.push_back(std::move(p.second));
        pushExpansion(doConfig, std::move(arguments), true);
    }
    nextToken();
}

void Engine::finishConfig()
{
    const Symbol* s = m_global.find("__config");
    // The result comes back through the SET variable __config; a symbol of that name but another
    // kind is refused like a missing one.
    if (s && s->kind == SymbolKind::SetVariable) {
        m_configWord = static_cast<std::uint32_t>(s->value);
        m_listSwitch = 1;
        m_flags |= LValue;
        m_listValue = s->value;
        return;
    }
    errorContinue("Internal CONFIG error: __config not defined (or wrong type)");
}

} // namespace emudesk::asm8::detail
