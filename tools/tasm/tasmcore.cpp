/*
 * Turns assembler source into hex records and a listing, with the instruction set taken from a
 * text table rather than built in. The table must be parsed before assemble runs, since it decides
 * which words are instructions and which addressing modes each takes. assemble walks the lines
 * twice: splitLine cuts a line into label, operation and operand, and Expr computes operand values
 * from the symbol table. The first pass defines the symbols and settles each instruction's mode;
 * the second reuses both and writes the listing. Source errors are collected as text per line
 * instead of stopping the run.
 */
#include "tools/tasm/tasmcore.h"

#include "shared/hexrecord.h"

#include <QRegularExpression>

#include <limits>

namespace tasm {

namespace {

const QHash<QString, Mode>& modeNames()
{
    static const QHash<QString, Mode> names = {
        {"IMP", Mode::Implied}, {"ACC", Mode::Accumulator}, {"IMM", Mode::Immediate}, {"ZP", Mode::ZeroPage},
        {"ZPX", Mode::ZeroPageX}, {"ZPY", Mode::ZeroPageY}, {"ABS", Mode::Absolute}, {"ABSX", Mode::AbsoluteX},
        {"ABSY", Mode::AbsoluteY}, {"IND", Mode::Indirect}, {"INDX", Mode::IndirectX},
        {"INDY", Mode::IndirectY}, {"REL", Mode::Relative}};
    return names;
}

QString hex2(int v) { return QStringLiteral("%1").arg(v & 0xFF, 2, 16, QLatin1Char('0')).toUpper(); }
QString hex4(int v) { return QStringLiteral("%1").arg(v & 0xFFFF, 4, 16, QLatin1Char('0')).toUpper(); }

// A dot may open a name so that directives such as .ORG scan as one word; a digit may not, which
// keeps numbers apart from symbols.
[[nodiscard]] bool isIdentStart(QChar c) { return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('.'); }
[[nodiscard]] bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.'); }

// 32-bit two's-complement results of the operators: values wrap around as
// in the built-in assemblers instead of overflowing.
int wrapped(quint32 v) { return int(v); }
int addWrapped(int a, int b) { return wrapped(quint32(a) + quint32(b)); }
int subWrapped(int a, int b) { return wrapped(quint32(a) - quint32(b)); }
int mulWrapped(int a, int b) { return wrapped(quint32(a) * quint32(b)); }
int negWrapped(int a) { return wrapped(0u - quint32(a)); }

// Parentheses and prefix operators deeper than this are refused, so a
// hostile line cannot exhaust the stack.
constexpr int kMaxExpressionDepth = 256;

// Expression evaluation over the symbol table. Undefined symbols make the
// value unknown (pass 1) or an error (pass 2).
class Expr {
public:
    // A recursive-descent parser: each level from parseOr down to parseTerm binds tighter than the
    // one before, so 1|2+3*4 is 1|(2+(3*4)), which is 15. The symbol table is held by reference
    // and must outlive the object; pc is the value of a lone *.
    Expr(const QString& text, const QHash<QString, int>& symbols, int pc)
        : m_s(text), m_symbols(symbols), m_pc(pc) {}

    // nullopt with error set on a syntax error; known=false on an undefined symbol.
    [[nodiscard]] std::optional<int> eval(bool& known, QString& error)
    {
        m_known = true;
        m_error.clear();
        m_i = 0;
        m_depth = 0;
        const int v = parseOr();
        skip();
        // parseOr stops at the first character that no operator or value accepts; without this
        // check "5 5" would pass as 5.
        if (m_error.isEmpty() && m_i < m_s.size())
            m_error = QStringLiteral("unexpected text in expression: ") + m_s.mid(m_i);
        error = m_error;
        known = m_known;
        if (!m_error.isEmpty())
            return std::nullopt;
        // When known is false this value was computed with 0 in place of the undefined symbols, so
        // it is only a placeholder.
        return v;
    }
    QString undefinedName() const { return m_undefined; }

private:
    void skip()
    {
        while (m_i < m_s.size() && m_s.at(m_i).isSpace())
            ++m_i;
    }
    [[nodiscard]] bool take(QChar c)
    {
        skip();
        if (m_i < m_s.size() && m_s.at(m_i) == c) {
            ++m_i;
            return true;
        }
        return false;
    }
    int parseOr()
    {
        int v = parseXor();
        while (m_error.isEmpty() && take(QLatin1Char('|')))
            v |= parseXor();
        return v;
    }
    int parseXor()
    {
        int v = parseAnd();
        while (m_error.isEmpty() && take(QLatin1Char('^')))
            v ^= parseAnd();
        return v;
    }
    int parseAnd()
    {
        int v = parseSum();
        while (m_error.isEmpty() && take(QLatin1Char('&')))
            v &= parseSum();
        return v;
    }
    int parseSum()
    {
        int v = parseProduct();
        while (m_error.isEmpty()) {
            if (take(QLatin1Char('+')))
                v = addWrapped(v, parseProduct());
            else if (take(QLatin1Char('-')))
                v = subWrapped(v, parseProduct());
            else
                break;
        }
        return v;
    }
    int parseProduct()
    {
        int v = parseUnary();
        while (m_error.isEmpty()) {
            if (take(QLatin1Char('*'))) {
                v = mulWrapped(v, parseUnary());
            } else if (take(QLatin1Char('/'))) {
                const int d = parseUnary();
                if (d == 0) {
                    // An undefined symbol counts as 0, so once one was seen a zero divisor proves
                    // nothing: 8/LATER in pass 1 gives 0 without an error, and pass 2 divides by
                    // the real value.
                    if (m_known)
                        m_error = QStringLiteral("division by zero");
                    v = 0;
                } else if (d == -1 && v == std::numeric_limits<int>::min()) {
                    // The one quotient a 32-bit value cannot hold.
                    if (m_known)
                        m_error = QStringLiteral("division overflow");
                    v = 0;
                } else {
                    v /= d;
                }
            } else {
                break;
            }
        }
        return v;
    }
    int parseUnary()
    {
        // Every nesting, by parentheses or by prefix operators, passes here.
        if (!m_error.isEmpty())
            return 0;
        // The depth is raised on the way in and lowered on the way out, so nesting counts and
        // length does not: 255 parentheses around a value pass, 256 are refused.
        if (m_depth >= kMaxExpressionDepth) {
            m_error = QStringLiteral("expression nested too deeply");
            return 0;
        }
        ++m_depth;
        const int v = parsePrefixed();
        --m_depth;
        return v;
    }
    int parsePrefixed()
    {
        // An operator applies to the next prefixed term, and chains work from the right: -<$1234
        // is -($34), or -52. So < and > bind before +: <$12FF+1 gives 256, while <($12FF+1) gives
        // 0.
        if (take(QLatin1Char('-')))
            return negWrapped(parseUnary());
        if (take(QLatin1Char('<')))
            return parseUnary() & 0xFF;
        if (take(QLatin1Char('>')))
            return (parseUnary() >> 8) & 0xFF;
        if (take(QLatin1Char('~')))
            return ~parseUnary();
        return parseTerm();
    }
    int parseTerm()
    {
        skip();
        if (m_i >= m_s.size()) {
            m_error = QStringLiteral("missing value in expression");
            return 0;
        }
        const QChar c = m_s.at(m_i);
        if (c == QLatin1Char('(')) {
            ++m_i;
            const int v = parseOr();
            if (m_error.isEmpty() && !take(QLatin1Char(')')))
                m_error = QStringLiteral("missing )");
            return v;
        }
        // A * is the line's address only where a value is expected; after a value parseProduct
        // takes it as multiplication, so **2 is twice the address.
        if (c == QLatin1Char('*')) {
            ++m_i;
            return m_pc;
        }
        if (c == QLatin1Char('\'')) {
            // The closing quote must stand exactly two places on, so 'A' gives 65 and 'AB' is
            // refused. The mask undoes a signed char, which would make letters above 127 negative.
            if (m_i + 2 < m_s.size() && m_s.at(m_i + 2) == QLatin1Char('\'')) {
                const int v = m_s.at(m_i + 1).toLatin1() & 0xFF;
                m_i += 3;
                return v;
            }
            m_error = QStringLiteral("bad character constant");
            return 0;
        }
        if (c == QLatin1Char('$') || c == QLatin1Char('%') || c.isDigit())
            return parseNumber();
        if (isIdentStart(c)) {
            const int start = m_i;
            while (m_i < m_s.size() && isIdentChar(m_s.at(m_i)))
                ++m_i;
            const QString name = m_s.mid(start, m_i - start).toUpper();
            auto it = m_symbols.constFind(name);
            if (it == m_symbols.constEnd()) {
                // Not an error here: a forward reference is normal in pass 1, and the caller
                // decides. The first such name is kept in its source spelling for the message.
                m_known = false;
                if (m_undefined.isEmpty())
                    m_undefined = m_s.mid(start, m_i - start);
                return 0;
            }
            return it.value();
        }
        m_error = QStringLiteral("bad expression: ") + m_s.mid(m_i);
        return 0;
    }
    int parseNumber()
    {
        int base = 10;
        int start = m_i;
        if (m_s.at(m_i) == QLatin1Char('$')) {
            base = 16;
            start = ++m_i;
        } else if (m_s.at(m_i) == QLatin1Char('%')) {
            base = 2;
            start = ++m_i;
        } else if (m_s.mid(m_i, 2).compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0) {
            base = 16;
            m_i += 2;
            start = m_i;
        }
        while (m_i < m_s.size() && m_s.at(m_i).isLetterOrNumber())
            ++m_i;
        QString digits = m_s.mid(start, m_i - start);
        // The h suffix works only without a prefix, and the number must start with a digit, since
        // FFh would be read as a symbol: 0FFh gives 255.
        if (base == 10 && digits.endsWith(QLatin1Char('h'), Qt::CaseInsensitive)) {
            base = 16;
            digits.chop(1);
        }
        bool ok = false;
        const int v = digits.toInt(&ok, base);
        if (!ok || digits.isEmpty()) {
            m_error = QStringLiteral("bad number: ") + m_s.mid(start - (base == 10 ? 0 : 1), m_i - start + 1);
            return 0;
        }
        return v;
    }

    QString m_s;
    const QHash<QString, int>& m_symbols;
    int m_pc;
    int m_i = 0;
    int m_depth = 0;
    bool m_known = true;
    QString m_error;
    QString m_undefined;
};

struct Statement {
    QString label;
    QString op;        // upper case, may be empty
    QString operand;   // trimmed
};

[[nodiscard]] bool isDirective(const QString& op);

// Splits off the comment; a label stands in column 1 or ends in ':'. A word
// in column 1 without ':' that names an instruction or directive is taken as
// that instruction.
Statement splitLine(const QString& raw, const InstructionTable& table)
{
    // Copies the line up to a ; outside quotes, so the one in LDA #';' stays. A quote left open
    // keeps the rest of the line, comment included.
    QString line;
    bool inQuote = false;
    QChar quote;
    for (QChar c : raw) {
        if (inQuote) {
            if (c == quote)
                inQuote = false;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // A character constant 'x' is three letters; a string runs to its close.
            inQuote = true;
            quote = c;
        } else if (c == QLatin1Char(';')) {
            break;
        }
        line += c;
    }
    Statement st;
    int i = 0;
    const int n = int(line.size());
    auto skip = [&] {
        while (i < n && line.at(i).isSpace())
            ++i;
    };
    // A dot in column 1 is left to the operation scan below, which turns .ORG into the operation
    // and .loop: into a label.
    if (n > 0 && isIdentStart(line.at(0)) && line.at(0) != QLatin1Char('.')) {
        while (i < n && isIdentChar(line.at(i)))
            ++i;
        const QString word = line.left(i);
        if (i < n && line.at(i) == QLatin1Char(':')) {
            st.label = word;
            ++i;
        } else if (table.hasMnemonic(word.toUpper()) || isDirective(word.toUpper())) {
            // Rewinds so that the scan below reads the word again, this time as the operation.
            i = 0;
        } else {
            st.label = word;
        }
    }
    skip();
    int start = i;
    // *=$200 yields the operation *= here, but * = $200 yields * with the = still in the operand,
    // where assemble strips it.
    if (i < n && (isIdentStart(line.at(i)) || line.at(i) == QLatin1Char('*') || line.at(i) == QLatin1Char('='))) {
        if (line.at(i) == QLatin1Char('='))
            ++i;
        else if (line.at(i) == QLatin1Char('*')) {
            ++i;
            if (i < n && line.at(i) == QLatin1Char('='))
                ++i;
        } else {
            while (i < n && isIdentChar(line.at(i)))
                ++i;
            if (i < n && line.at(i) == QLatin1Char(':') && st.label.isEmpty()) {
                // An indented label.
                st.label = line.mid(start, i - start);
                ++i;
                skip();
                start = i;
                while (i < n && (isIdentChar(line.at(i)) || line.at(i) == QLatin1Char('=')))
                    ++i;
            }
        }
        st.op = line.mid(start, i - start).toUpper();
    }
    st.operand = line.mid(i).trimmed();
    return st;
}

// What pass 1 settles for one source line and hands to pass 2; info in assemble holds one per
// line, at the same index.
struct LineInfo {
    int pc = 0;
    int size = 0;          // bytes the line emits (fixed in pass 1)
    Mode mode = Mode::Implied;
    QStringList pass1Errors;   // what only the first pass can see
};

// Every spelling here needs its branch in assemble. splitLine asks only about words in column 1:
// without the entry ORG, ORG $200 there would define a label named ORG.
[[nodiscard]] bool isDirective(const QString& op)
{
    static const QStringList d = {".ORG", "ORG", "*=", "*", ".EQU", "EQU", "=", ".BYTE", ".DB", "DB", ".WORD",
        ".DW", "DW", ".TEXT", ".END", "END", ".BLOCK", ".DS", "DS"};
    return d.contains(op);
}

// Splits a data list on commas outside quotes.
QStringList splitArgs(const QString& s)
{
    // Quotes stay in the item, since .BYTE tells a string by them: "A,B",3 gives "A,B" and 3.
    QStringList out;
    QString cur;
    bool inQuote = false;
    QChar quote;
    for (QChar c : s) {
        if (inQuote) {
            cur += c;
            if (c == quote)
                inQuote = false;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            inQuote = true;
            quote = c;
            cur += c;
        } else if (c == QLatin1Char(',')) {
            out << cur.trimmed();
            cur.clear();
        } else {
            cur += c;
        }
    }
    // A trailing comma leaves an empty last item, which Expr rejects as a missing value; an empty
    // text gives no items at all.
    if (!cur.trimmed().isEmpty() || !out.isEmpty())
        out << cur.trimmed();
    return out;
}

} // namespace

std::optional<Mode> InstructionTable::modeByName(const QString& name)
{
    auto it = modeNames().constFind(name.toUpper());
    if (it == modeNames().constEnd())
        return std::nullopt;
    return it.value();
}

int InstructionTable::operandBytes(Mode mode)
{
    switch (mode) {
    case Mode::Implied:
    case Mode::Accumulator: return 0;
    case Mode::Absolute:
    case Mode::AbsoluteX:
    case Mode::AbsoluteY:
    case Mode::Indirect: return 2;
    default: return 1;
    }
}

// Reads one MNEMONIC MODE OPCODE per line, so LDA IMM A9 stores 0xA9 under LDA and Immediate; a
// repeated pair replaces the earlier code. The old content is cleared first, so after a false
// return the table may hold just the lines before the bad one.
bool InstructionTable::parse(const QString& text, QString* error)
{
    m_ops.clear();
    m_title.clear();
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        const int semi = line.indexOf(QLatin1Char(';'));
        if (semi >= 0)
            line.truncate(semi);
        // Also drops the carriage return of a CRLF file, as the text is split on the line feed
        // alone.
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1String(".TITLE"), Qt::CaseInsensitive)) {
            m_title = line.mid(6).trimmed();
            continue;
        }
        const QStringList f = line.split(QRegularExpression(QStringLiteral("\\s+")));
        bool ok = false;
        const int code = f.size() == 3 ? f.at(2).toInt(&ok, 16) : -1;
        const auto mode = f.size() == 3 ? modeByName(f.at(1)) : std::nullopt;
        if (!ok || !mode || code < 0 || code > 255) {
            if (error)
                *error = QStringLiteral("table line %1: expected MNEMONIC MODE OPCODE: %2").arg(i + 1).arg(lines.at(i));
            return false;
        }
        m_ops[f.at(0).toUpper()].insert(int(*mode), quint8(code));
    }
    if (m_ops.isEmpty()) {
        if (error)
            *error = QStringLiteral("the table holds no instructions");
        return false;
    }
    return true;
}

// The mnemonic must come in upper case, the form parse stores; nullopt means that it is unknown or
// lacks this mode.
std::optional<quint8> InstructionTable::opcode(const QString& upperMnemonic, Mode mode) const
{
    auto it = m_ops.constFind(upperMnemonic);
    if (it == m_ops.constEnd())
        return std::nullopt;
    auto m = it->constFind(int(mode));
    if (m == it->constEnd())
        return std::nullopt;
    return m.value();
}

// Counts mnemonic and mode pairs, so an instruction with three modes adds 3.
int InstructionTable::size() const
{
    int n = 0;
    for (const auto& modes : m_ops)
        n += int(modes.size());
    return n;
}

// Writes only used addresses, so gaps left by ORG or .BLOCK produce no records. A record ends at a
// gap or before an address divisible by 16: 20 bytes from $1005 give 11 bytes up to $100F and 9
// from $1010.
QStringList hexRecords(const std::array<quint8, 65536>& image, const std::vector<bool>& used)
{
    QStringList out;
    int a = 0;
    while (a < 65536) {
        if (!used[size_t(a)]) {
            ++a;
            continue;
        }
        int start = a;
        QByteArray bytes;
        while (a < 65536 && used[size_t(a)] && bytes.size() < 16) {
            bytes.append(char(image[size_t(a)]));
            ++a;
            if (a % 16 == 0)
                break;
        }
        out << korvan::HexRecord(start, bytes).text();
    }
    out << korvan::HexRecord::end().text();
    return out;
}

Result assemble(const QStringList& sourceLines, const InstructionTable& table)
{
    Result result;
    QHash<QString, int> symbols;
    std::vector<LineInfo> info(size_t(sourceLines.size()));

    // Operand syntax to the candidate modes, in order of preference.
    auto candidates = [&](const QString& mnemonic, const QString& operand, QString& expr) -> QList<Mode> {
        const QString o = operand;
        const QString u = o.toUpper();
        // With no operand expr stays empty and is not evaluated. Accumulator is offered second, so
        // a bare ASL works when the table gives it ACC but not IMP.
        if (o.isEmpty())
            return {Mode::Implied, Mode::Accumulator};
        if (u == QLatin1String("A"))
            return {Mode::Accumulator};
        if (o.startsWith(QLatin1Char('#'))) {
            expr = o.mid(1).trimmed();
            return {Mode::Immediate};
        }
        // The table, not the syntax, marks a branch: its operand looks like any plain address, so
        // this must come before the patterns below.
        if (table.opcode(mnemonic, Mode::Relative)) {
            expr = o;
            return {Mode::Relative};
        }
        static const QRegularExpression indX(QStringLiteral("^\\((.*),\\s*[xX]\\s*\\)$"));
        static const QRegularExpression indY(QStringLiteral("^\\((.*)\\)\\s*,\\s*[yY]$"));
        static const QRegularExpression ind(QStringLiteral("^\\((.*)\\)$"));
        static const QRegularExpression idxX(QStringLiteral("^(.*),\\s*[xX]$"));
        static const QRegularExpression idxY(QStringLiteral("^(.*),\\s*[yY]$"));
        QRegularExpressionMatch m;
        // The order matters: ($20,X) also fits the plain parenthesis pattern and ($20),Y the ,Y
        // pattern, so the indexed indirect forms are tried first.
        if ((m = indX.match(o)).hasMatch()) {
            expr = m.captured(1);
            return {Mode::IndirectX};
        }
        if ((m = indY.match(o)).hasMatch()) {
            expr = m.captured(1);
            return {Mode::IndirectY};
        }
        // Without an indirect mode in the table the parentheses belong to the expression, so LDA
        // ($20) falls through and is read as LDA $20.
        if ((m = ind.match(o)).hasMatch() && table.opcode(mnemonic, Mode::Indirect)) {
            expr = m.captured(1);
            return {Mode::Indirect};
        }
        if ((m = idxX.match(o)).hasMatch()) {
            expr = m.captured(1);
            return {Mode::ZeroPageX, Mode::AbsoluteX};
        }
        if ((m = idxY.match(o)).hasMatch()) {
            expr = m.captured(1);
            return {Mode::ZeroPageY, Mode::AbsoluteY};
        }
        expr = o;
        return {Mode::ZeroPage, Mode::Absolute};
    };

    // Both passes run the same code from address 0 with an empty image; symbols and info carry
    // over from the first to the second.
    for (int pass = 1; pass <= 2; ++pass) {
        int pc = 0;
        std::array<quint8, 65536> image{};
        std::vector<bool> used(65536, false);
        result.listing.clear();
        result.errors = 0;
        bool ended = false;

        // ended is tested before the next line, so the END line itself is still listed and the
        // lines after it are neither assembled nor listed.
        for (int li = 0; li < sourceLines.size() && !ended; ++li) {
            const QString raw = sourceLines.at(li);
            const Statement st = splitLine(raw, table);
            LineInfo& inf = info[size_t(li)];
            QStringList errors;
            QList<int> bytes;
            // Where the line's bytes go and what * means in its operands; pc itself may be moved
            // by the line.
            int linePc = pc;
            bool showAddress = false;

            auto value = [&](const QString& text, bool& known) -> int {
                QString err;
                Expr e(text, symbols, linePc);
                const auto v = e.eval(known, err);
                if (!v) {
                    errors << err;
                    // A syntax error counts as a known 0, so callers do not add a second complaint
                    // about an unknown value.
                    known = true;
                    return 0;
                }
                if (!known && pass == 2)
                    errors << QStringLiteral("label not found: (%1)").arg(e.undefinedName());
                return *v;
            };

            const bool isEqu = st.op == QLatin1String(".EQU") || st.op == QLatin1String("EQU")
                || st.op == QLatin1String("=");
            // Labels are entered in pass 1 only; pass 2 would find each one defined already. The
            // address is taken before the operation runs, so a label on an ORG line keeps the old
            // address.
            if (!st.label.isEmpty() && !isEqu && pass == 1) {
                const QString key = st.label.toUpper();
                if (symbols.contains(key))
                    errors << QStringLiteral("label defined twice: (%1)").arg(st.label);
                else
                    symbols.insert(key, pc);
            }

            if (st.op.isEmpty()) {
                showAddress = !st.label.isEmpty();
            } else if (isEqu) {
                if (st.label.isEmpty()) {
                    errors << QStringLiteral("missing label for EQU");
                } else {
                    bool known = true;
                    const int v = value(st.operand, known);
                    const QString key = st.label.toUpper();
                    // The value must be known on this line in pass 1, so an EQU may use only
                    // symbols defined above it.
                    if (pass == 1) {
                        if (symbols.contains(key))
                            errors << QStringLiteral("label defined twice: (%1)").arg(st.label);
                        else if (known)
                            symbols.insert(key, v);
                        else
                            errors << QStringLiteral("label not found in EQU: (%1)").arg(st.operand);
                    }
                    bytes.clear();
                }
            } else if (st.op == QLatin1String(".ORG") || st.op == QLatin1String("ORG") || st.op == QLatin1String("*=")
                || st.op == QLatin1String("*")) {
                QString operand = st.operand;
                if (st.op == QLatin1String("*") && operand.startsWith(QLatin1Char('=')))
                    operand = operand.mid(1);
                bool known = true;
                const int v = value(operand, known);
                // Later addresses depend on this one, so a forward reference is refused even if
                // pass 2 could resolve it.
                if (!known && pass == 1)
                    errors << QStringLiteral("ORG needs a known address");
                else if (v < 0 || v > 0xFFFF)
                    errors << QStringLiteral("address out of range: (%1)").arg(operand);
                else
                    pc = v;
                linePc = pc;
                showAddress = true;
            } else if (st.op == QLatin1String(".END") || st.op == QLatin1String("END")) {
                ended = true;
            } else if (st.op == QLatin1String(".BYTE") || st.op == QLatin1String(".DB") || st.op == QLatin1String("DB")
                || st.op == QLatin1String(".TEXT")) {
                for (const QString& a : splitArgs(st.operand)) {
                    // Only double quotes make a string, one Latin-1 byte per character; 'A' goes
                    // to Expr as a value.
                    if (a.size() >= 2 && a.startsWith(QLatin1Char('"')) && a.endsWith(QLatin1Char('"'))) {
                        for (QChar c : a.mid(1, a.size() - 2))
                            bytes << (c.toLatin1() & 0xFF);
                        continue;
                    }
                    bool known = true;
                    const int v = value(a, known);
                    // Takes both the signed and the unsigned reading of a byte: -1 and 255 both
                    // emit FF, 256 is an error.
                    if (known && (v < -128 || v > 255))
                        errors << QStringLiteral("value out of byte range: (%1)").arg(a);
                    // Emitted even when the value is unknown or out of range, so the line keeps
                    // its length in both passes.
                    bytes << (v & 0xFF);
                }
                showAddress = true;
            } else if (st.op == QLatin1String(".WORD") || st.op == QLatin1String(".DW") || st.op == QLatin1String("DW")) {
                for (const QString& a : splitArgs(st.operand)) {
                    bool known = true;
                    const int v = value(a, known);
                    if (known && (v < -32768 || v > 0xFFFF))
                        errors << QStringLiteral("value out of word range: (%1)").arg(a);
                    // Low byte first: $1234 gives 34 12.
                    bytes << (v & 0xFF) << ((v >> 8) & 0xFF);
                }
                showAddress = true;
            } else if (st.op == QLatin1String(".BLOCK") || st.op == QLatin1String(".DS") || st.op == QLatin1String("DS")) {
                bool known = true;
                const int v = value(st.operand, known);
                // A block may end exactly at the top of memory: at $FFF0 up to 16 bytes fit. It
                // only moves pc; no byte is marked used.
                if (!known && pass == 1)
                    errors << QStringLiteral("block size must be known");
                else if (v < 0 || v > 0x10000 - pc)
                    errors << QStringLiteral("block out of range: (%1)").arg(st.operand);
                else
                    pc += v;
                showAddress = true;
            } else if (table.hasMnemonic(st.op)) {
                QString expr;
                const QList<Mode> modes = candidates(st.op, st.operand, expr);
                Mode mode = modes.first();
                int v = 0;
                bool known = true;
                if (InstructionTable::operandBytes(mode) > 0 || mode == Mode::Relative)
                    v = value(expr, known);
                if (pass == 1) {
                    // Choose the mode once, so both passes agree on the size.
                    QList<Mode> usable;
                    for (Mode m : modes)
                        if (table.opcode(st.op, m))
                            usable << m;
                    // A pair lists the short mode first. LDA $20 takes zero page, LDA $1234
                    // absolute, and a label not yet defined takes absolute even if it proves to be
                    // below 256, because the size is needed now. A single usable mode is taken
                    // whatever the value, leaving a misfit to the range check of pass 2.
                    if (usable.isEmpty()) {
                        errors << QStringLiteral("addressing mode not valid for %1: (%2)").arg(st.op, st.operand);
                        mode = modes.first();
                    } else if (usable.size() == 2 && known && v >= 0 && v <= 255) {
                        mode = usable.first();
                    } else {
                        mode = usable.last();
                    }
                    inf.mode = mode;
                    inf.size = usable.isEmpty() ? 0 : 1 + InstructionTable::operandBytes(mode);
                } else {
                    // Choosing again could shorten an instruction whose label is known by now and
                    // shift the addresses after it.
                    mode = info[size_t(li)].mode;
                }
                const auto op = table.opcode(st.op, mode);
                if (op) {
                    bytes << *op;
                    switch (mode) {
                    case Mode::Relative: {
                        // Branches count from the following instruction, two bytes on: at $0200 a
                        // branch to $0200 gives -2, emitted as FE.
                        const int offset = subWrapped(v, linePc + 2);
                        if (pass == 2 && known && (offset < -128 || offset > 127))
                            errors << QStringLiteral("branch out of range: (%1)").arg(st.operand);
                        bytes << (offset & 0xFF);
                        break;
                    }
                    case Mode::Immediate:
                    case Mode::ZeroPage:
                    case Mode::ZeroPageX:
                    case Mode::ZeroPageY:
                    case Mode::IndirectX:
                    case Mode::IndirectY:
                        if (pass == 2 && known && (v < -128 || v > 255))
                            errors << QStringLiteral("value out of byte range: (%1)").arg(st.operand);
                        bytes << (v & 0xFF);
                        break;
                    case Mode::Absolute:
                    case Mode::AbsoluteX:
                    case Mode::AbsoluteY:
                    case Mode::Indirect:
                        if (pass == 2 && known && (v < 0 || v > 0xFFFF))
                            errors << QStringLiteral("address out of range: (%1)").arg(st.operand);
                        bytes << (v & 0xFF) << ((v >> 8) & 0xFF);
                        break;
                    default:
                        break;
                    }
                }
                showAddress = true;
            } else {
                errors << QStringLiteral("unrecognized instruction: (%1)").arg(st.op);
            }

            if (pass == 1)
                inf.pc = linePc;

            // Store the bytes.
            for (int k = 0; k < bytes.size(); ++k) {
                const int a = linePc + k;
                // Reported once per line, and the rest of its bytes are dropped; pc still moves
                // past them below.
                if (a > 0xFFFF) {
                    errors << QStringLiteral("code past address FFFF");
                    break;
                }
                image[size_t(a)] = quint8(bytes.at(k));
                used[size_t(a)] = true;
            }
            // Lines without bytes must keep the pc that ORG or .BLOCK set; resetting it from
            // linePc would undo the block.
            if (!bytes.isEmpty())
                pc = linePc + int(bytes.size());

            if (pass == 1) {
                inf.pass1Errors = errors;
            } else {
                // An error both passes see, such as a byte out of range, is listed once; one that
                // only pass 1 sees, such as a label defined twice, is added here.
                for (const QString& e : inf.pass1Errors)
                    if (!errors.contains(e))
                        errors.prepend(e);
            }

            if (pass == 2) {
                const QString number = QStringLiteral("%1").arg((li + 1) % 10000, 4, 10, QLatin1Char('0'));
                QString code;
                for (int k = 0; k < std::min<qsizetype>(bytes.size(), 3); ++k)
                    code += hex2(bytes.at(k)) + QLatin1Char(' ');
                // EQU and END lines get blanks, as they place nothing at an address.
                const QString address = (showAddress || !bytes.isEmpty()) ? hex4(linePc) : QStringLiteral("    ");
                result.listing << (number + QStringLiteral("   ") + address + QStringLiteral("  ")
                    + code.leftJustified(9, QLatin1Char(' ')) + QStringLiteral("  ") + raw);
                // The first row has room for three bytes, the longest instruction; longer data
                // goes on below, eight to a row. Twelve bytes at $0200 put 3 there, 8 at $0203 and
                // 1 at $020B.
                for (int k = 3; k < bytes.size(); k += 8) {
                    QString more;
                    for (int j = k; j < std::min<qsizetype>(bytes.size(), k + 8); ++j)
                        more += hex2(bytes.at(j)) + QLatin1Char(' ');
                    result.listing << (number + QStringLiteral("   ") + hex4(linePc + k) + QStringLiteral("  ")
                        + more.trimmed());
                }
                for (const QString& e : errors) {
                    result.listing << QStringLiteral("tasm: Line %1: %2").arg(number, e);
                    ++result.errors;
                }
            }
        }
        if (pass == 2) {
            // Records are made even when there were errors, so the caller has to look at
            // result.errors.
            result.hexRecords = hexRecords(image, used);
            result.listing << QStringLiteral("tasm: Number of errors = %1").arg(result.errors);
        }
    }
    return result;
}

} // namespace tasm
