// What the 8-bit RISC assembler writes: diagnostics with their location
// lines, listing lines, the totals, the HEX records and the symbol table.
#include "emudesk/asm8/engine.h"
#include "shared/textfile.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace emudesk::asm8::detail {

namespace {

const char kHexDigits[] = "0123456789ABCDEF";
constexpr std::size_t kFlushSize = 1 << 16;

// printf "%0*X": at least minDigits upper-case digits.
void appendHex(std::string& out, std::uint32_t v, int minDigits)
{
    char buf[16];
    int n = 0;
    do {
        buf[n++] = kHexDigits[v & 0xF];
        v >>= 4;
    } while (v);
    while (n < minDigits)
        buf[n++] = '0';
    while (n)
        out.push_back(buf[--n]);
}

// printf "%0*x".
void appendHexLower(std::string& out, std::uint32_t v, int minDigits)
{
    static const char digits[] = "0123456789abcdef";
    char buf[16];
    int n = 0;
    do {
        buf[n++] = digits[v & 0xF];
        v >>= 4;
    } while (v);
    while (n < minDigits)
        buf[n++] = '0';
    while (n)
        out.push_back(buf[--n]);
}

// printf "%0*d".
void appendDecimal(std::string& out, int v, int minDigits)
{
    char buf[16];
    int n = 0;
    const bool negative = v < 0;
    std::uint32_t u = negative ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
    do {
        buf[n++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u);
    if (negative)
        out.push_back('-');
    while (n < minDigits) {
        buf[n++] = '0';
    }
    while (n)
        out.push_back(buf[--n]);
}

} // namespace

std::string format(const char* pattern, ...)
{
    char buf[1024];
    va_list args;
    va_start(args, pattern);
    const int n = std::vsnprintf(buf, sizeof buf, pattern, args);
    va_end(args);
    if (n < 0)
        return {};
    return std::string(buf, static_cast<std::size_t>(std::min<int>(n, sizeof buf - 1)));
}

// --- diagnostics ---

void Engine::messageLine(std::string_view line, bool toListing)
{
    const QString text = QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size()));
    m_messageLines.append(text);
    if (m_onMessageLine)
        m_onMessageLine(text);
    if (m_dosOpen) {
        m_dos.append(line);
        m_dos.append("\r\n");
        if (m_dos.size() >= kFlushSize)
            flush(m_dos, m_dosDevice);
    }
    if (toListing && m_listingOpen) {
        listingText(line);
        listingEnd();
    }
}

void Engine::writeLocationLines(Risc8Diagnostic& d)
{
    if (m_inputs.empty())
        return;
    const Input& top = m_inputs.back();
    if (top.kind == Input::Macro) {
        messageLine(format("(Macro %-.99s line %d)", top.macro->name.c_str(), top.lineCount), false);
        d.macroName = QString::fromLatin1(top.macro->name.data(), static_cast<qsizetype>(top.macro->name.size()));
        d.macroLine = top.lineCount;
    }
    std::size_t f = m_inputs.size();
    while (f > 0 && m_inputs[f - 1].kind != Input::File)
        --f;
    if (f > 0) {
        const Input& file = m_inputs[f - 1];
        messageLine(format("%-.99s:%d:", file.name.c_str(), file.lineCount), false);
        d.fileName = korvan::pathFromBytes(QByteArray(file.name.data(), static_cast<qsizetype>(file.name.size())));
        d.filePath = file.path;
        d.fileLine = file.lineCount;
        d.inMainSource = f == 1 && top.kind == Input::File;
    }
    d.mainSourceLine = m_inputs.front().lineCount;
    const std::size_t shown = std::min<std::size_t>(static_cast<std::size_t>(m_lineLength), 100);
    messageLine(std::string_view(m_line, shown), false);
    d.sourceText = QString::fromLatin1(m_line, static_cast<qsizetype>(m_lineLength));
}

void Engine::report(Risc8Diagnostic::Kind kind, const std::string& message)
{
    Risc8Diagnostic d;
    d.kind = kind;
    writeLocationLines(d);
    std::string line;
    switch (kind) {
    case Risc8Diagnostic::Error:
        line = "Error: " + message.substr(0, 120);
        break;
    case Risc8Diagnostic::Warning:
        line = "Warning: " + message.substr(0, 118);
        break;
    case Risc8Diagnostic::Fatal:
        line = "Error: fatal" + message.substr(0, 115);
        break;
    }
    if (line.size() > 127)
        line.resize(127);
    d.message = QString::fromLatin1(message.data(), static_cast<qsizetype>(message.size()));
    d.text = QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size()));
    d.listingIndex = m_listingOpen ? m_listingLines : -1;
    d.listingNumber = m_lineCounter;
    m_diagnosticLines.push_back(m_aboutLine > 0 ? m_aboutLine : m_lineSerial);
    messageLine(line, true);
    if (kind == Risc8Diagnostic::Warning)
        ++m_warnings;
    else
        ++m_errors;
    m_diagnostics.append(d);
}

void Engine::abandonLine()
{
    writeListingLine();
    dropRestOfLine();
    nextToken();
    m_abandoned = true;
}

void Engine::errorAbandon(const std::string& message)
{
    report(Risc8Diagnostic::Error, message);
    abandonLine();
}

void Engine::errorContinue(const std::string& message)
{
    report(Risc8Diagnostic::Error, message);
}

void Engine::errorContinueAbout(int line, const std::string& message)
{
    m_aboutLine = line;
    errorContinue(message);
    m_aboutLine = 0;
}

void Engine::fatalAbout(int line, const std::string& message)
{
    m_aboutLine = line;
    report(Risc8Diagnostic::Fatal, message);
    m_aboutLine = 0;
    m_stop = true;
    abandonLine();
}

void Engine::warning(const std::string& message)
{
    report(Risc8Diagnostic::Warning, message);
}

void Engine::fatal(const std::string& message)
{
    report(Risc8Diagnostic::Fatal, message);
    m_stop = true;
    abandonLine();
}

// --- the listing ---

void Engine::listingText(std::string_view text)
{
    m_listing.append(text);
}

void Engine::listingEnd()
{
    m_listing.append("\r\n");
    ++m_listingLines;
    if (m_listing.size() >= kFlushSize)
        flush(m_listing, m_listingDevice);
}

void Engine::flush(std::string& buffer, QIODevice* device)
{
    // A failed write is remembered by the file and reported when it is
    // committed. A write cut short (the disk filled up) reports nothing by
    // itself, so the rest is written again until the device takes it all or
    // records why it cannot.
    qint64 done = 0;
    const qint64 size = static_cast<qint64>(buffer.size());
    while (device && done < size) {
        const qint64 n = device->write(buffer.data() + done, size - done);
        if (n <= 0)
            break;
        done += n;
    }
    buffer.clear();
}

void Engine::writeListingLine(bool skipMarker)
{
    if (m_listingOpen && m_listSwitch != 0 && !m_inputs.empty() && !m_lineListed) {
        if (m_lineSerial > 0) {
            if (m_listingIndexOf.size() < std::size_t(m_lineSerial))
                m_listingIndexOf.resize(std::size_t(m_lineSerial), -1);
            m_listingIndexOf[std::size_t(m_lineSerial) - 1] = m_listingLines;
        }
        const bool inMacro = m_inputs.back().kind == Input::Macro;
        if (m_counting && !inMacro)
            ++m_lineCounter;
        const char mark = inMacro ? '+' : ' ';
        std::string& out = m_listing;
        appendDecimal(out, m_lineCounter, 4);
        out.push_back(mark);
        out.push_back(skipMarker ? '!' : ' ');
        if (m_lineLength == 0) {
            listingEnd();
        } else {
            const unsigned wordFlags = m_flags & (LCode | LEeprom | LWordList);
            auto cell = [this](std::int32_t address) -> std::uint32_t {
                if (m_flags & LCode)
                    return (address >= 0 && address < kProgramCells) ? m_program[static_cast<std::size_t>(address)]
                                                                     : kEmpty;
                return (address >= 0 && address < kEepromCells) ? m_eeprom[static_cast<std::size_t>(address)]
                                                                : kEmpty;
            };
            if (m_flags & LValue) {
                out.push_back(' ');
                appendHex(out, static_cast<std::uint32_t>(m_listValue), 8);
                out.push_back(' ');
            } else {
                if (m_flags & LAddress)
                    appendHex(out, static_cast<std::uint32_t>(m_listAddress), 4);
                else
                    out.append("    ");
                if (wordFlags) {
                    out.push_back((m_flags & LUnresolved) ? '?' : ' ');
                    if (m_flags & (LCode | LEeprom)) {
                        appendHex(out, cell(m_listAddress) & 0xFFFF, 4);
                        out.push_back(' ');
                    }
                } else {
                    out.append(" ---- ");
                }
            }
            listingText(std::string_view(m_line, static_cast<std::size_t>(m_lineLength)));
            listingEnd();
            std::int32_t address = m_listAddress;
            for (int i = 1; i < m_wordCount; ++i) {
                ++address;
                appendDecimal(out, m_lineCounter, 4);
                out.push_back(mark);
                out.push_back(' ');
                if (m_flags & LAddress)
                    appendHex(out, static_cast<std::uint32_t>(address), 4);
                else
                    out.append("++++");
                if (m_flags & (LCode | LEeprom)) {
                    out.push_back(' ');
                    appendHex(out, cell(address) & 0xFFFF, 4);
                    listingEnd();
                } else if (m_flags & LWordList) {
                    out.push_back(' ');
                    const std::uint32_t w = m_wordListPos < 4 ? m_idWords[m_wordListPos] : kEmpty;
                    ++m_wordListPos;
                    appendHex(out, w & 0xFFFF, 4);
                    listingEnd();
                } else {
                    out.append("++++  ");
                }
            }
        }
        m_lineListed = true;
        if (m_listSwitch == -1)
            m_listSwitch = 0;
    }
    m_flags = 0;
    m_wordCount = 0;
    m_listAddress = 0;
    m_listValue = 0;
    m_wordListPos = 0;
}

void Engine::writeHeader(const QString& sourceName, const QDateTime& stamp)
{
    static const char* const kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate date = stamp.date();
    const QTime time = stamp.time();
    // The standard 24-character time text: "Wed Jun 30 21:49:08 1993".
    const std::string when = format("%.3s %.3s%3d %.2d:%.2d:%.2d %d", kDays[(date.dayOfWeek() + 6) % 7],
                                    kMonths[(date.month() + 11) % 12], date.day(), time.hour(),
                                    time.minute(), time.second(), date.year());
    const QByteArray name = korvan::pathBytes(sourceName);
    listingText("** 8bit assembler v1.18 ");
    listingEnd();
    listingText("**  ");
    listingText(std::string_view(name.constData(), static_cast<std::size_t>(name.size())));
    listingText("  assembled   ");
    listingText(when);
    listingEnd();
    listingText(" ");
    listingEnd();
}

void Engine::writeTotals()
{
    if (m_errors > 0) {
        if (m_listingOpen) {
            listingText(format("%d %s found", m_errors, m_errors == 1 ? "error" : "errors"));
            listingEnd();
        }
    } else if (m_codeGenerated) {
        writeHex();
    } else if (m_listingOpen) {
        listingText("No code generated");
        listingEnd();
    }
    if (m_warnings > 0 && m_listingOpen) {
        listingText(format("%d %s", m_warnings, m_warnings == 1 ? "warning" : "warnings"));
        listingEnd();
    }
}

// --- HEX records ---

void Engine::hexRecord(int address, const std::uint32_t* words, int count)
{
    std::string& out = m_hex;
    unsigned sum = static_cast<unsigned>(count) + ((static_cast<unsigned>(address) >> 8) & 0xFF)
        + (static_cast<unsigned>(address) & 0xFF);
    out.push_back(':');
    appendHex(out, static_cast<std::uint32_t>(count), 2);
    appendHex(out, static_cast<std::uint32_t>(address) & 0xFFFF, 4);
    out.append("00");
    for (int i = 0; i < count; ++i) {
        const std::uint32_t w = words[i] & 0xFFFF;
        appendHex(out, w, 4);
        sum += (w >> 8) + (w & 0xFF);
    }
    appendHex(out, (256 - (sum & 0xFF)) & 0xFF, 2);
    out.append("\r\n");
}

void Engine::writeHex()
{
    if (!m_hexOpen)
        return;
    auto runs = [this](const std::vector<std::uint32_t>& image, int size, int base, bool used8bit) {
        std::uint32_t words[8];
        int a = 0;
        while (a < size) {
            auto used = [&](int i) {
                const std::uint32_t v = image[static_cast<std::size_t>(i)];
                return used8bit ? v < 0x100 : v != kEmpty;
            };
            if (!used(a)) {
                ++a;
                continue;
            }
            int n = 0;
            while (n < 8 && a + n < size && used(a + n)) {
                words[n] = image[static_cast<std::size_t>(a + n)];
                ++n;
            }
            hexRecord(base + a, words, n);
            a += n;
        }
    };
    runs(m_program, m_programSize, 0, false);
    if (m_idWords[0] != kEmpty) {
        if (m_core == CoreType::Bit12)
            hexRecord(m_programSize, m_idWords, 4);
        else if (m_core == CoreType::Bit14)
            hexRecord(0x2000, m_idWords, 4);
    }
    if (m_configWord != kEmpty) {
        const int address = m_core == CoreType::Bit12 ? 0xFFF : m_core == CoreType::Bit14 ? 0x2007 : 0xFE00;
        hexRecord(address, &m_configWord, 1);
    }
    if (m_eepromSize > 0)
        runs(m_eeprom, m_eepromSize, 0x2100, true);
    m_hex.append(":00000001FF\r\n");
}

// --- symbol table ---

void Engine::writeSymbolTable(Risc8AssemblyResult& result)
{
    std::vector<const Symbol*> all;
    all.reserve(m_global.size());
    for (const Symbol& s : m_global.records())
        all.push_back(&s);
    std::stable_sort(all.begin(), all.end(), [](const Symbol* a, const Symbol* b) {
        const std::size_t n = std::min(a->name.size(), b->name.size());
        const int c = std::memcmp(a->name.data(), b->name.data(), n);
        return c != 0 ? c < 0 : a->name.size() < b->name.size();
    });
    result.symbols.reserve(static_cast<qsizetype>(all.size()));
    if (m_listingOpen) {
        listingEnd();
        listingEnd();
        listingText("Symbol Table:");
        listingEnd();
        listingText("name                 decimal    hex");
        listingEnd();
    }
    for (const Symbol* s : all) {
        Risc8Symbol r;
        r.name = QString::fromLatin1(s->name.data(), static_cast<qsizetype>(s->name.size()));
        r.value = s->value;
        switch (s->kind) {
        case SymbolKind::Macro: r.kind = Risc8Symbol::Macro; break;
        case SymbolKind::Forward: r.kind = Risc8Symbol::Undefined; break;
        case SymbolKind::SetVariable: r.kind = Risc8Symbol::SetVariable; break;
        case SymbolKind::Constant: r.kind = Risc8Symbol::Constant; break;
        }
        switch (s->subtype) {
        case SymbolSubtype::None: r.subtype = Risc8Symbol::None; break;
        case SymbolSubtype::Label: r.subtype = Risc8Symbol::Label; break;
        case SymbolSubtype::RegisterFile: r.subtype = Risc8Symbol::RegisterFile; break;
        case SymbolSubtype::Constant: r.subtype = Risc8Symbol::Value; break;
        }
        result.symbols.append(r);
        if (!m_listingOpen || s->name.compare(0, 2, "__") == 0)
            continue;
        // "%-20s  %6ld  0x%04lx", written without printf: big sources have
        // tens of thousands of symbols.
        std::string& out = m_listing;
        out.append(s->name);
        if (s->name.size() < 20)
            out.append(20 - s->name.size(), ' ');
        switch (s->kind) {
        case SymbolKind::Macro:
            out.append("   MACRO");
            break;
        case SymbolKind::Forward:
            out.append("  UNDEFINED");
            break;
        case SymbolKind::SetVariable:
        case SymbolKind::Constant: {
            out.append("  ");
            std::string number;
            appendDecimal(number, s->value, 1);
            if (number.size() < 6)
                out.append(6 - number.size(), ' ');
            out.append(number);
            out.append("  0x");
            appendHexLower(out, static_cast<std::uint32_t>(s->value), 4);
            if (s->kind == SymbolKind::SetVariable)
                out.append(" (set)");
            else if (s->subtype == SymbolSubtype::Label)
                out.append(" (label)");
            else if (s->subtype == SymbolSubtype::RegisterFile)
                out.append(" (regfile)");
            break;
        }
        }
        listingEnd();
    }
}

} // namespace emudesk::asm8::detail
