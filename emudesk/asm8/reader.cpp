// Input stack, line reader and lexer of the 8-bit RISC assembler.
#include "emudesk/asm8/engine.h"

#include "shared/installfolder.h"
#include "shared/textfile.h"
#include "shared/usertext.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace emudesk::asm8::detail {

namespace {

// Nested inputs (macros calling macros, files including files) beyond this
// depth can only come from endless recursion; the push then fails as a push
// without memory does.
constexpr std::size_t kMaxInputDepth = 4096;

// File lines are at most 254 characters; a longer line goes on as the next
// line.
constexpr std::size_t kMaxFileLine = 254;
constexpr int kMaxMacroLine = 255;

[[nodiscard]] inline bool isBlank(int c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}
[[nodiscard]] inline bool isDigit(int c)
{
    return c >= '0' && c <= '9';
}
[[nodiscard]] inline bool isAlpha(int c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
[[nodiscard]] inline bool isHexDigit(int c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
[[nodiscard]] inline bool isIdentChar(int c)
{
    return isAlpha(c) || isDigit(c) || c == '_' || c == '.';
}
inline int hexDigitValue(int c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return c - 'A' + 10;
}

} // namespace

// --- reading lines ---

bool Engine::readLine()
{
    for (;;) {
        if (m_inputs.empty())
            return false;
        Input& in = m_inputs.back();
        if (in.kind == Input::Macro) {
            if (in.nextBodyLine < in.macro->body.size()) {
                const std::string& body = in.macro->body[in.nextBodyLine++];
                ++in.lineCount;
                ++m_expandedLines;
                ++m_lineSerial;
                m_callerOf.push_back(in.caller);
                m_pos = 0;
                m_cursorNone = false;
                m_lineListed = false;
                substituteMacroLine(in, body);
                return true;
            }
            endInput();
            continue;
        }
        const std::string& bytes = in.file->bytes;
        if (in.position >= bytes.size()) {
            if (m_inputs.size() > 1) {
                endInput();
                continue;
            }
            return false;
        }
        const char* p = bytes.data() + in.position;
        const std::size_t avail = bytes.size() - in.position;
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', avail));
        const std::size_t len = nl ? static_cast<std::size_t>(nl - p) : avail;
        std::size_t content = len;
        if (content > 0 && p[content - 1] == '\r')
            --content;   // CR LF line end
        std::size_t take;
        if (content > kMaxFileLine) {
            take = kMaxFileLine;
            in.position += kMaxFileLine;
        } else {
            take = content;
            in.position += nl ? len + 1 : len;
        }
        std::memcpy(m_line, p, take);
        m_line[take] = 0;
        // A NUL byte ends the line as it ends the line buffer.
        m_lineLength = static_cast<int>(::strnlen(m_line, take));
        ++in.lineCount;
        ++m_sourceLines;
        ++m_lineSerial;
        m_callerOf.push_back(in.caller);
        m_pos = 0;
        m_cursorNone = false;
        m_lineListed = false;
        return true;
    }
}

void Engine::substituteMacroLine(Input& in, const std::string& body)
{
    int n = 0;
    bool overflow = false;
    auto put = [&](char c) {
        if (n < kMaxMacroLine)
            m_line[n++] = c;
        else
            overflow = true;
    };
    auto putText = [&](const char* s, std::size_t len) {
        for (std::size_t i = 0; i < len; ++i)
            put(s[i]);
    };
    const std::size_t size = body.size();
    for (std::size_t i = 0; i < size; ++i) {
        const char c = body[i];
        if (c == '\\' && i + 1 < size) {
            const char d = body[i + 1];
            if (d >= '1' && d <= '9') {
                const std::size_t k = static_cast<std::size_t>(d - '1');
                if (k < in.arguments.size())
                    putText(in.arguments[k].data(), in.arguments[k].size());
                ++i;
                continue;
            }
            if (d == '0' || d == '@') {
                const std::string t = format("%03d", in.invocation);
                putText(t.data(), t.size());
                ++i;
                continue;
            }
            if (d == '#') {
                const std::string t = format("%d", static_cast<int>(in.arguments.size()));
                putText(t.data(), t.size());
                ++i;
                continue;
            }
            // Any other escape passes through unchanged.
        }
        put(c);
    }
    m_line[n] = 0;
    m_lineLength = static_cast<int>(::strnlen(m_line, static_cast<std::size_t>(n)));
    if (overflow)
        errorContinue("Line buffer overflow");
}

void Engine::readChar()
{
    if (m_cursorNone) {
        if (!readLine()) {
            m_ch = -1;
            return;
        }
    }
    m_ch = static_cast<unsigned char>(m_line[m_pos++]);
    if (m_ch == 0)
        m_cursorNone = true;
}

void Engine::dropRestOfLine()
{
    m_cursorNone = true;
    m_ch = ' ';
}

int Engine::peekChar(int offset) const
{
    if (m_cursorNone || m_ch <= 0)
        return 0;
    const int i = m_pos - 1 + offset;
    return i < m_lineLength ? static_cast<unsigned char>(m_line[i]) : 0;
}

std::string_view Engine::restOfLine() const
{
    if (m_cursorNone || m_ch <= 0)
        return {};
    const int from = m_pos - 1;
    return std::string_view(m_line + from, static_cast<std::size_t>(m_lineLength - from));
}

// --- the input stack ---

QString Engine::resolvePath(const std::string& name) const
{
    // File-system bytes (the source's own name, or an include's name as the
    // source text spells it).
    const QString given = korvan::pathFromBytes(QByteArray(name.data(), static_cast<qsizetype>(name.size())));
    QString p = given;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!p.startsWith(QLatin1Char('/')) && !korvan::isInstallFolderPath(given)) {
        QString base = m_baseFolder;
        if (!base.isEmpty() && !base.endsWith(QLatin1Char('/')))
            base += QLatin1Char('/');
        p = base + p;
    }
    return korvan::localPath(p);
}

bool Engine::isReadableSource(const QString& path, QString& error)
{
    // Only a regular file has an end: a device such as /dev/zero would be
    // read until memory runs out and a named pipe would wait for ever.
    const QFileInfo info(path);
    if (!info.exists() || info.isFile())
        return true;   // a missing file is reported by the open
    error = info.isDir() ? QStringLiteral("Is a directory") : QStringLiteral("Not a regular file");
    return false;
}

bool Engine::loadFile(const std::string& name, std::shared_ptr<const FileText>& text, QString& path,
                      QString& error)
{
    // A file included many times is read once per assembly.
    auto it = m_fileCache.find(name);
    if (it != m_fileCache.end()) {
        text = it->second.first;
        path = it->second.second;
        return true;
    }
    path = resolvePath(name);
    if (!isReadableSource(path, error))
        return false;
    QFile f;
    if (!korvan::openRegularFile(f, path, &error)) {
        // The system's words for the reason, as the message gives them.
        error = error.mid(path.size() + 2);
        if (error == QLatin1String("file not found"))
            error = QString::fromLocal8Bit(std::strerror(ENOENT));
        return false;
    }
    auto t = std::make_shared<FileText>();
    // Read straight into the text: one copy of a big source, not two.
    qint64 size = f.size();
    t->bytes.resize(static_cast<std::size_t>(std::max<qint64>(size, 0)));
    qint64 got = size > 0 ? f.read(t->bytes.data(), size) : 0;
    if (got < 0) {
        error = f.errorString();
        return false;
    }
    t->bytes.resize(static_cast<std::size_t>(got));
    if (got == size) {
        // A file that grew (or a device without a size) is read to its end.
        const QByteArray more = f.readAll();
        t->bytes.append(more.constData(), static_cast<std::size_t>(more.size()));
    }
    // A source or include file an editor saved with a byte-order mark: the
    // mark is no character of its first line.
    t->bytes.erase(0, static_cast<std::size_t>(korvan::byteOrderMarkSize(
                           QByteArrayView(t->bytes.data(), static_cast<qsizetype>(t->bytes.size())))));
    text = t;
    m_fileCache.emplace(name, std::make_pair(text, path));
    return true;
}

bool Engine::openFile(const std::string& name, bool fatalOpen)
{
    std::shared_ptr<const FileText> text;
    QString path;
    QString error;
    if (!loadFile(name, text, path, error)) {
        const std::string reason = error.toLocal8Bit().toStdString();
        if (fatalOpen) {
            fatal(format("Can't open '%s': %s", name.c_str(), reason.c_str()));
        } else {
            errorContinue(format("Can't open include file '%s': %s", name.c_str(), reason.c_str()));
            dropRestOfLine();
        }
        return false;
    }
    if (m_inputs.size() >= kMaxInputDepth) {
        fatal("Out of memory");
        return false;
    }
    Input in;
    in.kind = Input::File;
    in.file = std::move(text);
    in.name = name;
    in.path = path;
    in.ifDepthAtPush = m_ifDepth;
    in.caller = m_lineSerial;
    // Lines of any file but the main source do not advance the listing's
    // line numbers.
    if (m_mainOpened)
        m_counting = false;
    m_mainOpened = true;
    pushInput(std::move(in));
    return true;
}

void Engine::pushInput(Input&& in)
{
    m_inputs.push_back(std::move(in));
    m_cursorNone = true;
    m_ch = ' ';
}

void Engine::pushExpansion(Symbol* macro, std::vector<std::string>&& arguments, bool config)
{
    Input in;
    in.kind = Input::Macro;
    in.macro = macro;
    in.arguments = std::move(arguments);
    in.invocation = m_invocation++;
    in.ifDepthAtPush = m_ifDepth;
    in.config = config;
    in.caller = m_lineSerial;
    pushInput(std::move(in));
    m_counting = false;
}

bool Engine::canPush() const
{
    return m_inputs.size() < kMaxInputDepth;
}

void Engine::endInput()
{
    if (m_inputs.empty())
        return;
    {
        const Input& in = m_inputs.back();
        if (in.ifDepthAtPush != m_ifDepth) {
            // About the innermost IF left open.
            errorContinueAbout(m_ifLines.empty() ? 0 : m_ifLines.back(), "conditional assembly not terminated by ENDIF");
            setIfDepth(m_inputs.back().ifDepthAtPush);
        }
    }
    const bool wasConfig = m_inputs.back().config;
    m_inputs.pop_back();
    if (wasConfig && (m_inputs.empty() || !m_inputs.back().config))
        finishConfig();
    // Numbering goes on once the main source is read again; a macro or
    // include file ending inside another include file leaves it off, so the
    // listing numbers keep matching the main source's lines.
    if (m_inputs.size() <= 1)
        m_counting = true;
}

// --- tokens ---

void Engine::endOfLineToken()
{
    m_tok.kind = TEol;
    m_tok.length = 0;
    // The line cursor is none already; the next token comes from the next
    // line.
    m_ch = ' ';
}

void Engine::nextToken()
{
    while (isBlank(m_ch))
        readChar();

    Token& t = m_tok;
    t.start = m_pos - 1;
    t.column = t.start;
    t.length = 1;
    const int c = m_ch;

    if (c == -1) {
        t.kind = TEoi;
        t.length = 0;
        return;
    }
    if (c == 0) {
        endOfLineToken();
        return;
    }
    if (c == ';') {
        t.kind = TEol;
        t.length = 0;
        dropRestOfLine();
        return;
    }
    if (c == '"') {
        readChar();
        t.text.clear();
        while (m_ch != '"' && m_ch > 0 && t.text.size() < 255) {
            t.text.push_back(static_cast<char>(m_ch));
            readChar();
        }
        if (m_ch == '"')
            readChar();
        else if (m_skipDepth == 0)
            errorContinue("String not terminated");
        t.kind = TString;
        t.length = (m_cursorNone ? m_lineLength : m_pos - 1) - t.start;
        return;
    }
    if (c == '\'') {
        const int c1 = peekChar(1);
        const int c2 = peekChar(2);
        if (c1 != 0 && c2 == '\'') {
            readChar();
            readChar();
            readChar();
            t.kind = TNumber;
            t.value = c1;
            t.length = 3;
            return;
        }
        readChar();
        t.kind = TInvalid;
        t.text.clear();
        if (m_skipDepth == 0)
            errorContinue("Invalid token");
        return;
    }
    if (isDigit(c)) {
        lexNumber();
        return;
    }
    if (peekChar(1) == '\'') {
        switch (c) {
        case 'b': case 'B': lexRadixNumber(2); return;
        case 'd': case 'D': lexRadixNumber(10); return;
        case 'h': case 'H': lexRadixNumber(16); return;
        case 'o': case 'O': lexRadixNumber(8); return;
        default: break;
        }
    }
    if (isAlpha(c) || c == '_' || c == '.') {
        if (c == '.') {
            const int n = peekChar(1);
            if (!(n == '_' || isAlpha(n) || isDigit(n))) {
                readChar();
                t.kind = TDot;
                return;
            }
        }
        lexIdentifier(false);
        return;
    }

    const int n = peekChar(1);
    auto two = [&](int kind) {
        readChar();
        readChar();
        t.kind = kind;
        t.length = 2;
    };
    auto one = [&](int kind) {
        readChar();
        t.kind = kind;
    };
    switch (c) {
    case ':': one(TColon); return;
    case ',': one(TComma); return;
    case '(': one(TLParen); return;
    case ')': one(TRParen); return;
    case '[': one(TLBracket); return;
    case ']': one(TRBracket); return;
    case '+': one(TPlus); return;
    case '-': one(TMinus); return;
    case '*': one(TStar); return;
    case '/': one(TSlash); return;
    case '%': one(TPercent); return;
    case '&': one(TAmp); return;
    case '|': one(TBar); return;
    case '^': one(TCaret); return;
    case '~': one(TTilde); return;
    case '\\': one(TBackslash); return;
    case '!':
        if (n == '=') {
            two(TNotEqual);
            return;
        }
        break;
    case '$':
        if (isHexDigit(n)) {
            readChar();
            std::uint32_t v = 0;
            int digits = 0;
            while (isHexDigit(m_ch) && digits < 255) {
                v = v * 16 + static_cast<std::uint32_t>(hexDigitValue(m_ch));
                ++digits;
                readChar();
            }
            t.kind = TNumber;
            t.value = static_cast<std::int32_t>(v);
            t.length = digits + 1;
            return;
        }
        one(TDollar);
        return;
    case '#': {
        static const char kWord[] = "include";
        bool match = true;
        for (int i = 0; i < 7; ++i) {
            int ch = peekChar(1 + i);
            if (ch >= 'A' && ch <= 'Z')
                ch = ch - 'A' + 'a';
            if (ch != kWord[i]) {
                match = false;
                break;
            }
        }
        if (match) {
            for (int i = 0; i < 8; ++i)
                readChar();
            t.kind = KInclude;
            t.text = "#include";
            t.length = 8;
            return;
        }
        break;
    }
    case '<':
        if (n == '<') { two(TShl); return; }
        if (n == '=') { two(TLessEqual); return; }
        if (n == '>') { two(TNotEqual); return; }
        one(TLess);
        return;
    case '>':
        if (n == '>') { two(TShr); return; }
        if (n == '=') { two(TGreaterEqual); return; }
        one(TGreater);
        return;
    case '=':
        if (n == '=') { two(TEqual); return; }
        if (n == '<') { two(TLessEqual); return; }
        if (n == '>') { two(TGreaterEqual); return; }
        if (n == '_' || n == '.' || isAlpha(n)) {
            readChar();
            lexIdentifier(true);
            return;
        }
        one(TAssign);
        return;
    default:
        break;
    }
    readChar();
    t.kind = TInvalid;
    t.text.clear();
    if (m_skipDepth == 0)
        errorContinue("Invalid token");
}

void Engine::lexIdentifier(bool local)
{
    Token& t = m_tok;
    const int from = m_pos - 1;
    int len = 0;
    while (isIdentChar(m_ch) && len < 255) {
        ++len;
        readChar();
    }
    t.text.assign(m_line + from, static_cast<std::size_t>(len));
    if (local) {
        t.kind = TLocal;
        t.length = len + 1;   // the "=" included; the column stays at the "="
        return;
    }
    t.length = len;
    t.kind = keywordKind(m_line + from, static_cast<std::size_t>(len));
}

void Engine::lexNumber()
{
    Token& t = m_tok;
    t.kind = TNumber;
    const int from = m_pos - 1;
    if (m_ch == '0' && (peekChar(1) == 'x' || peekChar(1) == 'X')) {
        readChar();
        readChar();
        std::uint32_t v = 0;
        while (isHexDigit(m_ch)) {
            v = v * 16 + static_cast<std::uint32_t>(hexDigitValue(m_ch));
            readChar();
        }
        t.value = static_cast<std::int32_t>(v);
        t.length = (m_cursorNone ? m_lineLength : m_pos - 1) - from;
        return;
    }
    char run[256];
    int n = 0;
    while (isHexDigit(m_ch) && n < 254) {
        run[n++] = static_cast<char>(m_ch);
        readChar();
    }
    int base = 10;
    int first = 0;
    int count = n;
    if (m_ch == 'H' || m_ch == 'h') {
        readChar();
        base = 16;
    } else if (m_ch == 'O' || m_ch == 'o') {
        readChar();
        base = 8;
    } else if (n >= 2 && run[0] == '0' && (run[1] == 'b' || run[1] == 'B')) {
        base = 2;
        first = 2;
    } else if (run[n - 1] == 'B' || run[n - 1] == 'b') {
        base = 2;
        count = n - 1;
    } else if (run[n - 1] == 'D' || run[n - 1] == 'd') {
        base = 10;
        count = n - 1;
    }
    std::uint32_t v = 0;
    bool bad = false;
    for (int i = first; i < count; ++i) {
        const int d = hexDigitValue(run[i]);
        if (d >= base) {
            bad = true;
            break;
        }
        v = v * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(d);
    }
    t.value = static_cast<std::int32_t>(v);
    t.length = (m_cursorNone ? m_lineLength : m_pos - 1) - from;
    if (bad && m_skipDepth == 0)
        errorContinue("Invalid digit in a number");
}

void Engine::lexRadixNumber(int base)
{
    Token& t = m_tok;
    const int from = m_pos - 1;
    readChar();   // the letter
    readChar();   // the quote
    std::uint32_t v = 0;
    bool bad = false;
    while (isHexDigit(m_ch)) {
        const int d = hexDigitValue(m_ch);
        if (d >= base)
            bad = true;
        else if (!bad)
            v = v * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(d);
        readChar();
    }
    if (m_ch != '\'') {
        t.kind = TInvalid;
        t.text.clear();
        if (m_skipDepth == 0)
            errorContinue("Invalid token");
        return;
    }
    readChar();
    t.kind = TNumber;
    t.value = static_cast<std::int32_t>(v);
    t.length = (m_cursorNone ? m_lineLength : m_pos - 1) - from;
    if (bad && m_skipDepth == 0)
        errorContinue("Invalid digit in a number");
}

} // namespace emudesk::asm8::detail
