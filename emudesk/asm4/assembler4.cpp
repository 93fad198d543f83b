/*
 * Turns assembly source lines into an image of 16-bit words in two passes. Pass 1 splits each line
 * into fields, gives statements their addresses, collects names and writes work lines in fixed
 * columns. Pass 2 parses those work lines again, puts values in for names and packs the words. An
 * error in pass 1 keeps pass 2 from running, and the work text then becomes the listing.
 * assembleSource() does this in memory, assemble4bit() on files. The column layout is the contract
 * between the passes, so both must change together.
 */
#include "emudesk/asm4/assembler4.h"

#include "emudesk/asm4/wordrows.h"
#include "shared/textfile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace emudesk::asm4 {

namespace {

// Error texts; the error count stands in front of each, right-aligned in
// three columns. Pass-1 errors are followed by the line's fields.
const char kLineLength[] = "   ******  line length over 256 chars  ******";
const char kOrgOverlap[] = "   ****** pass1 error .ORG  address overlaped  ******";
const char kOrgRange[] = "   ****** pass1 error .ORG  address over range  ******";
const char kOrgSyntax[] = "   ****** pass1 error .ORG   syntax error  ******";
const char kDwSign[] = "   ****** pass1 error .DW  $ sign missed  ******";
const char kDwSyntax[] = "   ****** pass1 error .DW   syntax error  ******";
const char kEqMissed[] = "   ****** pass1 error .EQ  operand  missed    ******";
const char kEqTooLong[] = "   ****** pass1 error .EQ  operand   >40 chars   ******";
const char kEqDollar[] = "   ****** pass1 error .EQ  1st operand with '$'  ******";
const char kEqRedefined[] = "   ****** pass1 error .EQ  Var redefined     ******";
const char kEqNotDigit[] = "   ****** pass1 error .EQ  2nd operand not digit ******";
const char kLabelMissed[] = "   ****** pass1 error Label  : missed    ******";
const char kUnused[] = "   ****** pass1 error  unused instruction    ******";
const char kAddrDestMissed[] = "   ****** pass1 error  address or destination missed    ******";
const char kRange[] = "   ****** pass1 error address over range    ******";
const char kRangeLabelled[] = "           ****** pass1 error  address over range    ******";
const char kRangeConstant[] = "           ****** pass1 error address over range    ******";
const char kDouble[] = "   ****** pass1 error double instructions    ******";
const char kOversize[] = "   ****** pass1 error  address oversize    ******";
const char kFirstOversize[] = "   ****** pass1 error 1st  operand oversize    ******";
const char kFirstOversizeAlu[] = "   ****** pass1 error 1st operand oversize    ******";
const char kFirstSyntax[] = "   ****** pass1 error 1st  operand syntax error ******";
const char kFirstSyntaxDollar[] = "   ****** pass1 error 1st  operand syntax error $-->#  ******";
const char kSecondSyntax[] = "   ****** pass1 error 2nd  operand syntax error ******";
const char kSyntax[] = "   ****** pass1 error  syntax error ******";
const char kUnusedOrSyntax[] = "   ****** pass1 error  unused instruction or Syntax error    ******";
// The texts from here on carry their own line end, because error1Bare and error2 add none. Those
// above get it from error1, after the line's fields.
const char kEndMissed[] = "   ****** pass1 error .END missed    ******\n";
const char kTooManyNames[] = "   ****** pass1 error lable & Variable total > 1024    ******\n";
const char kConstMiss[] = "   ****** pass2 error  value not defined 4 const miss ******\n";
const char kAddressMiss[] = "   ****** pass2 error  value not defined 5 register or label miss ******\n";
const char kLabelDuplicated[] = "   ****** pass2 error  label duplicated      ******\n";
const char kValueDuplicated[] = "   ****** pass2 error  value duplicated      ******\n";
const char kAbove400[] = "   ****** pass2 error address>$400    ******\n";
const char kAbove40[] = "   ****** pass2 error address>$40    ******\n";

const char kHex[] = "0123456789ABCDEF";

// "%0<digits>X": upper-case hex, zero-padded to at least digits letters.
QByteArray hexText(unsigned value, int digits)
{
    char buffer[16];
    int n = 0;
    // Digits come out lowest first and are turned round below. The digit count is a minimum and
    // cuts nothing: hexText(5, 3) gives 005, hexText(0x1234, 3) gives 1234. Zero still yields one
    // digit before the padding.
    do {
        buffer[n++] = kHex[value & 0xF];
        value >>= 4;
    } while (value != 0);
    QByteArray out;
    out.reserve(std::max(n, digits));
    for (int i = n; i < digits; ++i)
        out.append('0');
    while (n > 0)
        out.append(buffer[--n]);
    return out;
}

// "%<width>d" (pad ' ') or "%0<width>d" (pad '0') of a non-negative number.
QByteArray decText(unsigned value, int width, char pad)
{
    // A number wider than the field is not cut either: 12345 in four places stays 12345.
    QByteArray digits = QByteArray::number(value);
    if (digits.size() < width)
        digits.prepend(QByteArray(width - digits.size(), pad));
    return digits;
}

// The comma ranks with blank and tab, so "CMP #3,$20" and "CMP #3 $20" split alike.
[[nodiscard]] bool isSeparator(char c)
{
    return c == ' ' || c == ',' || c == '\t';
}

// Changes a to z and leaves other bytes as they are, accented Latin-1 letters included.
char upper(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

int digitValue(char c, int base)
{
    // 99 lies above the bases in use, so a character that is no hexadecimal digit fails the test
    // below, just as F (15) does in base 10.
    int v = 99;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
    return v < base ? v : -1;
}

// The digits of a base from position from up to the first other character,
// kept to 16 bits.
quint16 digitsAt(const QByteArray& text, int from, int base)
{
    // Stays 0 when there is no digit at the start position.
    quint32 value = 0;
    for (qsizetype i = from; i < text.size(); ++i) {
        const int d = digitValue(text.at(i), base);
        if (d < 0)
            break;
        // The mask at each step keeps the low 16 bits, so $12345 gives 0x2345 and the 32-bit value
        // cannot overflow.
        value = (value * quint32(base) + quint32(d)) & 0xFFFF;
    }
    return quint16(value);
}

// An operand number: "$#" decimal, "$" hexadecimal, "#$" hexadecimal, "#"
// decimal, else decimal digits.
quint16 operandNumber(const QByteArray& text)
{
    // The two-character prefixes must be tested before their first character alone. "$#10" is 10
    // here; under the "$" rule it would be 0, since "#" is no hexadecimal digit. "#$10" is 16.
    if (text.startsWith("$#"))
        return digitsAt(text, 2, 10);
    if (text.startsWith('$'))
        return digitsAt(text, 1, 16);
    if (text.startsWith("#$"))
        return digitsAt(text, 2, 16);
    if (text.startsWith('#'))
        return digitsAt(text, 1, 10);
    return digitsAt(text, 0, 10);
}

// An address number with more digits than its field holds: "$" and more than
// three hexadecimal digits, or "$#" and more than four decimal digits.
[[nodiscard]] bool addressOversize(const QByteArray& text)
{
    // The prefix counts in the size: "$400" has 4 characters and fits, "$0400" has 5 and does not,
    // although both mean the same address.
    return text.startsWith("$#") ? text.size() > 6 : text.size() > 4;
}

// The 32 places of the mnemonic table that a lookup compares; the op code is
// the place modulo 16 of the last match, 16 for none.
const char* const kMnemonics[32] = {
    "ADC", "ADD", "SBC", "SUB", "ORI", "XOR", "AND", "CMP", "LDA", "RLC", "LDP", "RTB", "JMP", "JPC", "JPZ", "CAL",
    "ADC", "ADD", "SBC", "SUB", "ORI", "XOR", "AND", "TST", "STX", "RRC", "LDP", "RET", "CDP", "SDP", "SEC", "CLC",
};

// Both halves of the table share the op codes 0 to 15. CMP at place 7 and TST at place 23 both
// give 7; pass 1 tells such a pair apart by the two-bit field it writes next to the op code.
int lookupMnemonic(const QByteArray& field)
{
    int op = 16;
    if (field.size() != 3)
        return op;
    for (int i = 0; i < 32; ++i)
        if (field == kMnemonics[i])
            op = i % 16;
    return op;
}

// The statement of a no-operand mnemonic after its address, or null.
const char* noOperandWork(const QByteArray& field)
{
    // The texts hold the rest of a work line: op code, two-bit field, constant, address and a
    // filler. Pass 2 packs them like other statements, so RET with B and $FFF becomes 0xBFFF, and
    // NOP with 8, 11 and $001 becomes 0x8C01.
    if (field == "CLC")
        return "    F -- ---- $FFF ---- |";
    if (field == "SEC")
        return "    E -- ---- $FFF ---- |";
    if (field == "SDP")
        return "    D -- ---- $FFF ---- |";
    if (field == "CDP")
        return "    C -- ---- $FFF ---- |";
    if (field == "NOP")
        return "    8 11 ---- $001 ---- |";
    if (field == "RTI" || field == "RET")
        return "    B -- ---- $FFF ---- |";
    if (field == "RTS")
        return "    8 00 ---- $000 ---- |";
    return nullptr;
}

// Ops 0 to 6 (ADC to AND) have an address form and a constant form, both with a destination. Op 9
// (RLC, RRC) has the address form alone, which is why callers test for it separately.
[[nodiscard]] bool isAluOp(int op)
{
    return op >= 0 && op <= 6;
}

// Output text that remembers, for every line it holds, the source line the
// line belongs to, and where its error lines stand. Every line end is
// written as CR LF. The text goes to a device a block at a time, so that a
// file is never held whole; a text that must be kept goes to a QBuffer.
class TextOut {
public:
    // The device is kept by reference and must outlive this object.
    TextOut(int pass, QIODevice& device, bool keepLineSources)
        : m_pass(pass), m_device(device), m_keepLineSources(keepLineSources)
    {
    }

    void put(const QByteArray& s, int sourceLine)
    {
        qsizetype from = 0;
        while (from < s.size()) {
            // A line is counted as soon as it begins, even if a line end is its whole content.
            // m_lines therefore includes a line that is still unfinished.
            if (m_atLineStart) {
                if (m_keepLineSources)
                    m_lineSource.append(sourceLine);
                ++m_lines;
                m_atLineStart = false;
            }
            const qsizetype nl = s.indexOf('\n', from);
            if (nl < 0) {
                m_pending.append(s.constData() + from, s.size() - from);
                break;
            }
            m_pending.append(s.constData() + from, nl - from);
            m_pending.append("\r\n", 2);
            m_atLineStart = true;
            from = nl + 1;
        }
        if (m_pending.size() >= kBlock)
            flush();
    }

    // An error text: its line (after any leading line ends) is recorded.
    void putError(const QByteArray& s, int sourceLine)
    {
        qsizetype lead = 0;
        while (lead < s.size() && s.at(lead) == '\n')
            ++lead;
        // The index counts from 0, and m_lines already includes an unfinished line, hence the
        // minus one. With m_lines at 5 and the fifth line (index 4) still open, an error text that
        // begins with a line end is recorded at 4 + 1 = 5, which is where put() then places it.
        qsizetype line = m_atLineStart ? m_lines : m_lines - 1;
        line += lead;
        qsizetype end = s.indexOf('\n', lead);
        if (end < 0)
            end = s.size();
        Asm4Diagnostic d;
        d.pass = m_pass;
        d.sourceLine = sourceLine;
        d.listingLine = int(line);
        d.text = QString::fromLatin1(s.mid(lead, end - lead));
        m_diagnostics.append(d);
        // Comes after the index is worked out, because put() moves m_lines.
        put(s, sourceLine);
    }

    // Hands what is held to the device; a refused write is kept in failed(),
    // which the end of the assembly reads.
    void flush()
    {
        // The failure sticks: a later write that succeeds does not clear it, and the refused text
        // is dropped.
        if (!m_pending.isEmpty() && m_device.write(m_pending) != m_pending.size())
            m_failed = true;
        m_pending.clear();
    }

    QIODevice& device() { return m_device; }
    [[nodiscard]] bool failed() const { return m_failed; }
    const QList<int>& lineSource() const { return m_lineSource; }
    const QList<Asm4Diagnostic>& diagnostics() const { return m_diagnostics; }

    // Takes over the lines of other, whose text has been copied to this
    // device.
    void copyFrom(const TextOut& other)
    {
        // Text still pending in other is not taken over, so other must be flushed before its
        // device is copied. The diagnostics keep the pass number they were made with.
        if (m_keepLineSources)
            m_lineSource = other.m_lineSource;
        m_lines = other.m_lines;
        m_diagnostics = other.m_diagnostics;
        m_atLineStart = other.m_atLineStart;
    }

private:
    static constexpr qsizetype kBlock = 64 * 1024;

    int m_pass;
    QIODevice& m_device;
    bool m_keepLineSources;
    QByteArray m_pending;
    qsizetype m_lines = 0;
    QList<int> m_lineSource;
    QList<Asm4Diagnostic> m_diagnostics;
    bool m_atLineStart = true;
    bool m_failed = false;
};

// Copies the whole of from (from its start) to the end of to.
[[nodiscard]] bool copyDevice(QIODevice& from, QIODevice& to)
{
    if (!from.seek(0))
        return false;
    QByteArray block(64 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 got = from.read(block.data(), block.size());
        // Zero bytes are the regular end of the data; a negative count is a failed read.
        if (got <= 0)
            return got == 0;
        if (to.write(block.constData(), got) != got)
            return false;
    }
}

// A label or .EQ name with its value and the line that defined it. One name can have several
// entries, which pass 2 reports.
struct NameEntry {
    QByteArray name;
    quint16 value = 0;
    int sourceLine = 0;
};

// Both passes over one source. The members are the assembler's state: the
// image, the name table, the location counter, the line number and the
// error count.
class Assembler {
public:
    // The work file goes to work (open for reading and writing, empty):
    // pass 2 reads it back. The listing goes to listing (open for writing,
    // empty); keepListingSources keeps the source line of each of its lines.
    Assembler(const Asm4Input& input, QIODevice& work, QIODevice& listing, bool keepListingSources)
        : m_input(input), m_workFile(1, work, true), m_listing(2, listing, keepListingSources)
    {
    }

    // Meant for one call per object: it moves the image out and does not reset the name table or
    // the counters.
    Asm4Result run();
    // True when the work file or the listing could not be written or read
    // back whole.
    [[nodiscard]] bool ioFailed() const { return m_workFile.failed() || m_listing.failed() || m_ioFailed; }

private:
    // pass 1
    [[nodiscard]] bool passOneLine(const QByteArray& raw);
    // The statement handlers return the work line up to and including its bar, and passOneLine
    // adds the source text. An empty result leaves the source text alone on the line.
    QByteArray org();
    QByteArray defineWords();
    QByteArray equate();
    QByteArray instruction();
    QByteArray oneOperand(const QByteArray& mnemonic, int op, const QByteArray& operand, bool labelled);
    QByteArray constantForm(const QByteArray& mnemonic, const QByteArray& constant, const QByteArray& address,
                            bool labelled);
    QByteArray aluForm(const QByteArray& mnemonic, int op, const QByteArray& address,
                       const QByteArray& destination, bool labelled);
    QByteArray aluConstantForm(int op, const QByteArray& constant, const QByteArray& address,
                               const QByteArray& destination);
    QByteArray noOperand(const char* work);
    void defineLabel(const QByteArray& field);
    void addName(const QByteArray& name, quint16 value);
    quint16 place();
    QByteArray prefix(int names) const;
    QByteArray failedTwoFields(quint16 address) const;
    QByteArray failedMoreFields(quint16 address) const;
    void error1(const char* message);
    void error1Bare(const char* message);
    // pass 2
    void passTwo();
    void error2(const QByteArray& lead, const char* message, int sourceLine);
    void store(quint32 address, quint16 word);

    // Held by reference, so the input must live until run() returns.
    const Asm4Input& m_input;
    std::vector<std::uint16_t> m_image;
    // Entries stand in the order of definition, duplicates included. m_nameIndex stores positions
    // in this table, so entries must not be moved or removed.
    std::vector<NameEntry> m_names;
    QHash<QByteArray, QList<int>> m_nameIndex;   // name -> table entries in order
    // The address of the last word placed, not of the next one. It starts at 0, so without .ORG
    // the first statement goes to word 1. .ORG $000 sets it to 0xFFFF, and the next step wraps it
    // to 0.
    quint16 m_locationCounter = 0;
    quint16 m_lineNumber = 0;
    // Runs through both passes. Pass 2 begins at 0, because it is entered only when pass 1 counted
    // nothing.
    quint16 m_errorCount = 0;
    int m_sourceLine = 0;   // the source line being read, from 1
    QList<QByteArray> m_fields;
    TextOut m_workFile;
    TextOut m_listing;
    // For failures that TextOut does not see itself: reading the work file back and copying it to
    // the listing.
    bool m_ioFailed = false;
};

// Returns the upper-case fields in front of the comment: "loop : lda $10 ; x" gives LOOP:, LDA and
// $10.
QList<QByteArray> splitFields(const QByteArray& line)
{
    QList<QByteArray> fields;
    QByteArray current;
    char previous = 0;
    for (const char c : line) {
        if (isSeparator(c)) {
            // A separator ends the field, unless it repeats the character
            // before it or follows "$" or "#" in operand position (so "# 5"
            // reads as "#5").
            const bool joins = c == previous || ((previous == '$' || previous == '#') && !fields.isEmpty());
            // A joining separator is dropped and the field goes on; otherwise the field is closed.
            // Empty fields do not arise, so ", " between operands counts as one gap.
            if (!current.isEmpty() && !joins) {
                fields.append(current);
                current.clear();
            }
        } else {
            current.append(upper(c));
        }
        // Separators are remembered too. That lets a run of blanks after "#" go on joining, so "#"
        // followed by two blanks and 5 is still "#5".
        previous = c;
    }
    if (!current.isEmpty())
        fields.append(current);
    // The comment is looked for at the start of a field, so the ";" inside "A;X" does not begin
    // one.
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (fields.at(i).startsWith(';')) {
            fields.resize(i);
            break;
        }
    }
    // A colon set apart from its label is put back, since defineLabel expects it at the end of the
    // first field. This also makes the field count the same for both spellings.
    if (fields.size() >= 2 && fields.at(1) == ":") {
        fields[0].append(':');
        fields.removeAt(1);
    }
    return fields;
}

QByteArray Assembler::prefix(int names) const
{
    return QByteArray::number(names) + decText(m_lineNumber, 4, '0');
}

// Shows the address of a refused statement in the listing. Pass 2 does not parse such a line,
// because the error that goes with it ends the assembly after pass 1.
QByteArray Assembler::failedTwoFields(quint16 address) const
{
    return prefix(0) + " $" + hexText(address, 4) + " -- ---- ---- ---- ---- |";
}

// Like failedTwoFields, but with the wide column in front of the narrow one.
QByteArray Assembler::failedMoreFields(quint16 address) const
{
    return prefix(0) + " $" + hexText(address, 4) + " ---- -- ---- ---- ---- |";
}

void Assembler::error1(const char* message)
{
    // Raised before it is printed, so the first error carries number 1. The fields are printed as
    // splitFields left them: in upper case and without the comment.
    ++m_errorCount;
    QByteArray line = decText(m_errorCount, 3, ' ') + message;
    for (const QByteArray& field : std::as_const(m_fields))
        line += field + ' ';
    line += '\n';
    m_workFile.putError(line, m_sourceLine);
}

void Assembler::error1Bare(const char* message)
{
    ++m_errorCount;
    m_workFile.putError(decText(m_errorCount, 3, ' ') + message, m_sourceLine);
}

void Assembler::addName(const QByteArray& name, quint16 value)
{
    // The size is read before the entry is pushed and so is the index of the new entry. The two
    // statements must keep this order.
    m_nameIndex[name].append(int(m_names.size()));
    m_names.push_back({name, value, m_sourceLine});
}

// Must run before the statement takes its word, because the label's value is the counter plus one.
// After .ORG $010 the counter is $00F and the label gets $010.
void Assembler::defineLabel(const QByteArray& field)
{
    if (!field.endsWith(':'))
        error1(kLabelMissed);
    addName(field.left(field.size() - 1), quint16(m_locationCounter + 1));
}

// Advances the location counter to the statement's word. A word beyond the
// 8192-word image is refused here, before anything could be stored there.
quint16 Assembler::place()
{
    ++m_locationCounter;
    // The address is returned even when it is refused, so that the work line can show it. The
    // error then keeps pass 2 from storing there.
    if (m_locationCounter >= kImageWords)
        error1(kRange);
    return m_locationCounter;
}

QByteArray Assembler::noOperand(const char* work)
{
    // Takes the address and completes the ready-made columns from noOperandWork with the line
    // number and that address.
    const quint16 address = place();
    return prefix(0) + " $" + hexText(address, 4) + work;
}

// Sets the counter to one below the origin, since place() and defineWords() add one before use:
// .ORG $100 leaves $0FF, and the next word goes to $100.
QByteArray Assembler::org()
{
    // The second column begins with a dot instead of "$", which tells pass 2 that the line has no
    // word to store.
    const QByteArray work = prefix(0) + " .---- ---- -- ---- ---- ---- |";
    // splitFields joins "$ 100", but a blank followed by a tab after the "$" closes the field. The
    // digits then arrive as the third field and have no prefix to skip.
    if (m_fields.size() >= 3 && m_fields.at(1) == "$") {
        const quint16 origin = digitsAt(m_fields.at(2), 0, 16);
        if (origin >= kImageWords)
            error1(kOrgRange);
        else
            m_locationCounter = quint16(origin - 1);
        return work;
    }
    if (m_fields.size() < 2 || !m_fields.at(1).startsWith('$')) {
        error1(kOrgSyntax);
        return work;
    }
    const quint16 origin = digitsAt(m_fields.at(1), 1, 16);
    // An origin at or below the last word placed would write over it: with the counter at $020,
    // .ORG $020 is reported and .ORG $021 is not. Origin 0 is exempt from this test.
    if (origin != 0 && origin <= m_locationCounter)
        error1(kOrgOverlap);
    else if (m_locationCounter >= 0x1FFF || origin >= kImageWords)
        error1(kOrgRange);
    // An origin outside the image is refused and leaves the counter.
    if (origin < kImageWords)
        m_locationCounter = quint16(origin - 1);
    return work;
}

QByteArray Assembler::defineWords()
{
    // The first field is .DW itself; the others are the words.
    const qsizetype count = m_fields.size() - 1;
    if (count <= 0) {
        error1(kDwSyntax);
        return failedMoreFields(quint16(m_locationCounter + 1));
    }
    QList<quint16> words;
    bool outside = false;
    for (qsizetype i = 0; i < count; ++i) {
        const QByteArray& operand = m_fields.at(i + 1);
        if (operand.startsWith('$')) {
            words.append(digitsAt(operand, 1, 16));
        } else {
            error1(kDwSign);
            // A value is taken even from a refused operand, so that words and operands keep the
            // same positions in the work line.
            words.append(digitsAt(operand, operand.size() > 4 ? 1 : 0, 16));
        }
        // The cast wraps the address as the counter wraps: after .ORG $000 the counter is 0xFFFF
        // and the first word lies at 0, not at 0x10000. However many words fall outside, the
        // statement gets one range error.
        if (quint16(m_locationCounter + 1 + i) >= kImageWords)
            outside = true;
    }
    if (outside)
        error1(kRange);
    const qsizetype written = std::min<qsizetype>(count, 16);
    QByteArray work;
    // Four words go on a work line, and each line has its own start address. Five words from $010
    // on give one line at $010 with four words and one at $014 with a single word and three
    // "----". The source text follows the last of these lines.
    for (qsizetype first = 0; first < written; first += 4) {
        if (first > 0)
            work += '\n';
        // The words are four digits wide. Pass 2 depends on that width to tell data from an
        // instruction, whose op code is one digit.
        work += prefix(0) + " $" + hexText(quint16(m_locationCounter + 1 + first), 4);
        for (qsizetype j = first; j < first + 4; ++j)
            work += j < written ? ' ' + hexText(words.at(j), 4) : QByteArray(" ----");
        work += "    |";
    }
    // Moves to the last word of the statement, which keeps the rule that the counter names the
    // word last placed.
    m_locationCounter = quint16(m_locationCounter + count);
    return work;
}

QByteArray Assembler::equate()
{
    // Absent operands count as empty, so the checks below can run on a line of any length.
    const QByteArray name = m_fields.size() > 1 ? m_fields.at(1) : QByteArray();
    const QByteArray value = m_fields.size() > 2 ? m_fields.at(2) : QByteArray();
    // At most one of these three errors is given for a line. A redefined name and a value with
    // letters are reported in addition.
    if (m_fields.size() != 3)
        error1(kEqMissed);
    else if (name.size() > 40 || value.size() > 40)
        error1(kEqTooLong);
    else if (name.startsWith('$'))
        error1(kEqDollar);
    // Finds a name that an earlier .EQ or label has defined. The opposite case, a label that
    // repeats an earlier name, is not tested in this pass and comes out in pass 2.
    if (m_nameIndex.contains(name))
        error1(kEqRedefined);
    quint16 number = operandNumber(value);
    bool letters = false;
    // A to F may be hexadecimal digits, so the test begins at G. Lower case needs no test, since
    // splitFields has already raised the letters.
    for (const char c : value)
        if (c >= 'G' && c <= 'Z')
            letters = true;
    if (letters) {
        error1(kEqNotDigit);
        number = 0xFFFF;
    }
    addName(name, number);
    return prefix(0) + " .---- ---- -- ---- ---- ---- |";
}

// Handles statements with one operand: the address forms of CMP, TST, LDA and STX, and ops 10 to
// 15, whose operand fills the whole lower part of the word.
QByteArray Assembler::oneOperand(const QByteArray& mnemonic, int op, const QByteArray& operand, bool labelled)
{
    const quint16 address = place();
    // Ops 0 to 6 and 9 need a destination besides the address, so one operand is too few.
    if (op < 7 || op == 9) {
        error1(kAddrDestMissed);
        return labelled ? failedMoreFields(address) : failedTwoFields(address);
    }
    const bool memory = op == 7 || op == 8;
    // CMP and LDA get 01, TST and STX 11. LDA $123 becomes 0x8000 + 0x400 + 0x123 = 0x8523, and
    // STX $123 becomes 0x8D23.
    const QByteArray field = memory ? QByteArray(mnemonic == "CMP" || mnemonic == "LDA" ? "01" : "11")
                                    : QByteArray("--");
    const QByteArray head = " $" + hexText(address, 4) + ' ' + hexText(unsigned(op), 1).rightJustified(4, ' ');
    if (operand.startsWith('$')) {
        const quint16 value = operandNumber(operand);
        if (labelled && addressOversize(operand))
            error1(kOversize);
        // Beside the two-bit field ten bits are left for the address, so $3FF is the highest for
        // the memory ops.
        if (value >= (memory ? 0x400 : 0x1FFF))
            error1(labelled ? kRangeLabelled : kRange);
        return prefix(0) + head + ' ' + field + " ---- $" + hexText(value, 3) + " ---- |";
    }
    // "00" and "--" both put zero into bits 10 and 11 of the word; the difference shows in the
    // listing alone.
    const QByteArray nameField = memory ? field : QByteArray(labelled ? "00" : "--");
    // The name stands in the address column, and the 1 in front sends pass 2 to look it up.
    return prefix(1) + head + ' ' + nameField + " ---- " + operand + " ---- |";
}

// Handles CMP, TST and STX with a constant and an address. CMP #3,$20 gives op 7, field 00,
// constant 3 and address $020, which pass 2 packs to 0x7000 + 3 * 64 + 0x20 = 0x70E0.
QByteArray Assembler::constantForm(const QByteArray& mnemonic, const QByteArray& constant,
                                   const QByteArray& address, bool labelled)
{
    const quint16 at = place();
    const int op = lookupMnemonic(mnemonic);
    // CMP and TST share op 7, so this field is what separates them. STX has op 8 and the same 10
    // as TST.
    const QByteArray field = mnemonic == "CMP" ? "00" : "10";
    int names = 0;
    bool constantOk = true;
    bool constantIsName = false;
    quint16 constantValue = 0;
    // Three characters hold "#$F" or "#15". A constant given by name is bound to the same length.
    if (constant.size() > 3) {
        error1(kFirstOversize);
        constantOk = false;
    } else if (constant.startsWith("#$")) {
        constantValue = digitsAt(constant, 2, 16);
    } else if (constant.startsWith('#') && constant.size() >= 2) {
        constantValue = digitsAt(constant, 1, 10);
    } else if (constant == "#") {
        error1(kFirstSyntax);
        constantOk = false;
    } else if (constant.startsWith('$') && !labelled) {
        error1(kFirstSyntaxDollar);
        constantOk = false;
    } else {
        // What is left counts as a name, and pass 2 reports it if it has no definition.
        constantIsName = true;
        ++names;
    }
    // Serves the listing: a refused number is still shown with the value that could be read from
    // it.
    if (!constantOk && (constant.startsWith('#') || constant.startsWith('$')))
        constantValue = operandNumber(constant);
    QByteArray addressField;
    if (address.startsWith('$')) {
        const quint16 value = operandNumber(address);
        // After a refused constant the address is not checked, so the line does not collect
        // further errors.
        if (constantOk) {
            if (addressOversize(address))
                error1(kOversize);
            // Beside a constant six bits are left for the address, so $3F is the highest.
            if (value >= 0x40)
                error1(kRange);
        }
        addressField = '$' + hexText(value, 3);
    } else {
        addressField = address;
        ++names;
    }
    // A number is rewritten as "#$" and hexadecimal digits, however it was spelled, because pass 2
    // skips two characters and reads base 16: "#15" becomes "#$0F".
    const QByteArray constantField = constantIsName ? constant : "#$" + hexText(constantValue, 2);
    return prefix(names) + " $" + hexText(at, 4) + ' ' + hexText(unsigned(op), 1).rightJustified(4, ' ') + ' '
        + field + ' ' + constantField + ' ' + addressField + " ---- |";
}

// Handles ops 0 to 6 and 9 with an address and a destination. ADD $100,M gives op 1, field 11 and
// address $100, which pass 2 packs to 0x1000 + 0xC00 + 0x100 = 0x1D00.
QByteArray Assembler::aluForm(const QByteArray& mnemonic, int op, const QByteArray& address,
                              const QByteArray& destination, bool labelled)
{
    const quint16 at = place();
    int names = 0;
    bool addressOk = true;
    QByteArray addressField;
    if (address.startsWith('$')) {
        const quint16 value = operandNumber(address);
        if (addressOversize(address)) {
            error1(kFirstOversize);
            addressOk = false;
        }
        if (value >= 0x400) {
            error1(kRange);
            addressOk = false;
        }
        addressField = '$' + hexText(value, 3);
    } else {
        addressField = address;
        names = 1;
    }
    int high = destination == "M" ? 1 : 0;
    // On a labelled line a refused address suppresses the destination error; on a line without a
    // label both are reported.
    if ((!labelled || addressOk) && destination != "A" && destination != "M")
        error1(kSecondSyntax);
    // For ops 0 to 6 a low bit of 1 marks the address form, as aluConstantForm writes 0 there. RLC
    // and RRC share op 9 and have no constant form, so for them the bit tells one from the other.
    const int low = mnemonic == "RLC" ? 0 : 1;
    return prefix(names) + " $" + hexText(at, 4) + ' ' + hexText(unsigned(op), 1).rightJustified(4, ' ') + ' '
        + char('0' + high) + char('0' + low) + " ---- " + addressField + " ---- |";
}

// Handles ops 0 to 6 with constant, address and destination. ADD #5,$12,A becomes 0x1000 + 5 * 64
// + 0x12 = 0x1152; destination M adds 0x800.
QByteArray Assembler::aluConstantForm(int op, const QByteArray& constant, const QByteArray& address,
                                      const QByteArray& destination)
{
    const quint16 at = place();
    int names = 0;
    bool constantIsName = false;
    quint16 constantValue = 0;
    if (constant.size() > 3) {
        error1(kFirstOversizeAlu);
        constantValue = operandNumber(constant);
    } else if (constant.size() == 3 && constant.startsWith("#$")) {
        // Needs a digit after the prefix. A bare "#$" matches neither this case nor the decimal
        // one and ends in the syntax error below.
        constantValue = digitsAt(constant, 2, 16);
    } else if (constant.startsWith('#') && constant.size() >= 2 && constant.at(1) != '$') {
        constantValue = digitsAt(constant, 1, 10);
    } else if (constant.startsWith('#')) {
        error1(kFirstSyntax);
    } else {
        constantIsName = true;
        ++names;
    }
    QByteArray addressField;
    if (address.startsWith('$')) {
        const quint16 value = operandNumber(address);
        if (addressOversize(address))
            error1(kOversize);
        // The same six-bit limit as in constantForm; the text differs in its spacing only.
        if (value >= 0x40)
            error1(kRangeConstant);
        addressField = '$' + hexText(value, 3);
    } else {
        addressField = address;
        ++names;
    }
    if (destination != "A" && destination != "M")
        error1(kSecondSyntax);
    const int high = destination == "M" ? 1 : 0;
    const QByteArray constantField = constantIsName ? constant : "#$" + hexText(constantValue, 2);
    return prefix(names) + " $" + hexText(at, 4) + ' ' + hexText(unsigned(op), 1).rightJustified(4, ' ') + ' '
        + char('0' + high) + '0' + ' ' + constantField + ' ' + addressField + " ---- |";
}

// Picks the form by the number of fields and by which of the first two is a mnemonic: in "LOOP:
// JMP LOOP" the second field is one, so the first is a label. The handlers it calls take the
// address, so each path must call place() at most once.
QByteArray Assembler::instruction()
{
    const QList<QByteArray>& f = m_fields;
    const qsizetype count = f.size();
    const auto isConstantMnemonic = [](const QByteArray& m) { return m == "CMP" || m == "TST" || m == "STX"; };

    if (count == 1) {
        if (const char* work = noOperandWork(f.at(0)))
            return noOperand(work);
        // A lone field that is no complete statement is taken for a label. It uses no word, so the
        // counter stays and the label names the next word.
        defineLabel(f.at(0));
        return prefix(0) + " #---- ---- -- ---- ---- ---- |";
    }

    // 16 means no mnemonic. A label with its colon cannot match the table.
    const int opF = lookupMnemonic(f.at(0));
    const int opS = lookupMnemonic(f.at(1));

    if (count == 2) {
        if (const char* work = noOperandWork(f.at(1))) {
            // The label comes first, because noOperand() moves the counter and the label would
            // then be one word too high. The labelled cases below keep the same order.
            defineLabel(f.at(0));
            return noOperand(work);
        }
        if (opF == 16) {
            const quint16 address = place();
            error1(kUnused);
            return failedTwoFields(address);
        }
        return oneOperand(f.at(0), opF, f.at(1), false);
    }

    if (count == 3) {
        if (opF != 16 && opS != 16) {
            // No address is taken here, and the empty result leaves only the source text as the
            // work line.
            error1(kDouble);
            return QByteArray();
        }
        if (opS != 16) {
            defineLabel(f.at(0));
            return oneOperand(f.at(1), opS, f.at(2), true);
        }
        // With two operands, CMP, TST and STX take a constant and an address, while ops 0 to 6 and
        // 9 take an address and a destination.
        if (isConstantMnemonic(f.at(0)))
            return constantForm(f.at(0), f.at(1), f.at(2), false);
        if (isAluOp(opF) || opF == 9)
            return aluForm(f.at(0), opF, f.at(1), f.at(2), false);
        const quint16 address = place();
        error1(kUnused);
        return failedMoreFields(address);
    }

    if (count == 4) {
        if (opF != 16 && opS != 16) {
            error1(kDouble);
            return QByteArray();
        }
        if (opS != 16) {
            defineLabel(f.at(0));
            if (isConstantMnemonic(f.at(1)))
                return constantForm(f.at(1), f.at(2), f.at(3), true);
            if (isAluOp(opS) || opS == 9)
                return aluForm(f.at(1), opS, f.at(2), f.at(3), true);
            const quint16 address = place();
            error1(kUnused);
            return failedMoreFields(address);
        }
        // Three operands fit ops 0 to 6 alone. RLC and RRC have no constant form and end in the
        // syntax error below.
        if (isAluOp(opF))
            return aluConstantForm(opF, f.at(1), f.at(2), f.at(3));
        if (opF != 16) {
            error1(kSyntax);
            return QByteArray();
        }
        const quint16 address = place();
        error1(kUnused);
        return failedMoreFields(address);
    }

    // Five fields: a label before an ALU mnemonic with constant, address and
    // destination. Six or more fields are no statement of this language and
    // get the same error.
    if (count == 5 && isAluOp(opS)) {
        defineLabel(f.at(0));
        return aluConstantForm(opS, f.at(2), f.at(3), f.at(4));
    }
    const quint16 address = place();
    error1(kUnusedOrSyntax);
    return failedMoreFields(address);
}

bool Assembler::passOneLine(const QByteArray& raw)
{
    m_fields = splitFields(raw);
    ++m_lineNumber;
    ++m_sourceLine;
    // The length is taken from the raw line, comment included. A line that is too long is reported
    // and still goes through the steps below.
    if (raw.size() > 256)
        error1(kLineLength);
    QByteArray work;
    bool end = false;
    if (m_fields.isEmpty()) {
        work = prefix(0) + " ;---- ---- -- ---- ---- ---- |";
    } else if (m_fields.at(0) == ".ORG") {
        work = org();
    } else if (m_fields.at(0) == ".END") {
        work = prefix(0) + " .---- ---- -- ---- ---- ---- |";
        end = true;
    } else if (m_fields.at(0) == ".DW") {
        work = defineWords();
    } else if (m_fields.at(0) == ".EQ") {
        work = equate();
    } else {
        work = instruction();
    }
    // The source text follows the bar unchanged. Pass 2 cuts at the first bar, so further bars in
    // a comment stay in the tail.
    work += raw;
    work += '\n';
    // Written last, so the errors of a line stand above it.
    m_workFile.put(work, m_sourceLine);
    return end;
}

// The lead is a line end when the statement already stands in the listing without one; otherwise
// it is empty.
void Assembler::error2(const QByteArray& lead, const char* message, int sourceLine)
{
    ++m_errorCount;
    m_listing.putError(lead + decText(m_errorCount, 3, ' ') + message, sourceLine);
}

void Assembler::store(quint32 address, quint16 word)
{
    // Pass 1 refuses every word outside the image; this only guards the image.
    if (address < quint32(kImageWords))
        m_image[address] = word;
}

// For each work line it looks up the names, writes the listing line and then packs and stores the
// word. It runs after a pass 1 without errors, so there are no error lines among the work lines
// and the columns can be relied on.
void Assembler::passTwo()
{
    // The work lines are read back from the work file, one at a time.
    m_workFile.flush();
    QIODevice& work = m_workFile.device();
    const bool readable = work.seek(0);
    korvan::LineReader reader(work);
    const QList<int>& lineSource = m_workFile.lineSource();
    int lineIndex = 0;
    static const QByteArray kNone("----");
    QByteArray line;
    while (readable && reader.next(line)) {
        // The list has one entry per work line. A .DW spread over several work lines thus leads
        // back to its one source line.
        const int source = lineIndex < lineSource.size() ? lineSource.at(lineIndex) : 0;
        ++lineIndex;

        const qsizetype bar = line.indexOf('|');
        const QByteArray head = bar < 0 ? line : line.left(bar);
        const QByteArray tail = bar < 0 ? QByteArray() : line.mid(bar);
        const QList<QByteArray> t = head.split(' ');
        // Runs of blanks give empty parts, which are dropped. The columns are then 0 name count
        // and line number, 1 address, 2 op code, 3 two-bit field, 4 constant, 5 address operand
        // and 6 filler. On a data line, 2 to 5 are the words.
        QList<QByteArray> fields;
        for (const QByteArray& part : t)
            if (!part.isEmpty())
                fields.append(part);
        // A missing column reads as empty, so short lines need no tests of their own.
        const auto field = [&fields](int i) { return i < fields.size() ? fields.at(i) : QByteArray(); };

        int constantValue = 16;    // 16: no constant looked up
        quint16 addressValue = 0;
        bool addressFound = false;
        QByteArray out;
        if (fields.isEmpty() || field(0).startsWith('0')) {
            out = line;
        } else {
            // The constant's name adds 3, and each definition of the address name adds 4. So 3, 4
            // and 7 stand for the constant, the address or both being found, and 8 or more for an
            // address name with several definitions.
            int score = 0;
            const QByteArray t4 = field(4);
            const QByteArray t5 = field(5);
            if (!t4.startsWith('#') && t4 != kNone) {
                const auto it = m_nameIndex.constFind(t4);
                if (it != m_nameIndex.constEnd() && !it->isEmpty()) {
                    // For a constant with several definitions the last one counts. The loop at the
                    // end of the pass reports the duplicates.
                    constantValue = m_names[std::size_t(it->last())].value;
                    score = 3;
                } else {
                    error2(QByteArray(), kConstMiss, source);
                }
            }
            if (!t5.startsWith('$') && t5 != kNone) {
                const auto it = m_nameIndex.constFind(t5);
                if (it != m_nameIndex.constEnd() && !it->isEmpty()) {
                    for (const int entry : *it) {
                        addressValue = m_names[std::size_t(entry)].value;
                        addressFound = true;
                        score += 4;
                    }
                } else {
                    error2(QByteArray(), kAddressMiss, source);
                }
            }
            const QByteArray t0 = field(0);
            if (score == 3) {
                // The four blanks put the op code back in its column, since splitting dropped the
                // padding. The name gives way to its value; the same is done in the two cases
                // below.
                out = '0' + t0.mid(1) + ' ' + field(1) + "    " + field(2) + ' ' + field(3) + " #$"
                    + hexText(unsigned(constantValue), 2) + ' ' + t5 + ' ' + field(6) + ' ';
            } else if (score == 4) {
                out = t0 + ' ' + field(1) + "    " + field(2) + ' ' + field(3) + ' ' + t4 + " $"
                    + hexText(addressValue, 3) + ' ' + field(6) + ' ';
            } else if (score == 7) {
                out = t0 + ' ' + field(1) + "    " + field(2) + ' ' + field(3) + " #$"
                    + hexText(unsigned(constantValue), 2) + " $" + hexText(addressValue, 3) + ' ' + field(6) + ' ';
            } else if (score > 7) {
                error2(QByteArray(), kLabelDuplicated, source);
                // The statement stays in the listing with its names unresolved.
                out = head;
            } else {
                error2(QByteArray(), kValueDuplicated, source);
                out = head;
            }
            out += tail;
        }
        // The line end follows after the checks below, which is why their errors begin with one.
        m_listing.put(out, source);

        // Lines without a word have ".", ";" or "#" at the start of this column and are passed
        // over.
        if (field(1).startsWith('$')) {
            const quint32 address = digitsAt(field(1), 1, 16);
            if (field(2).size() == 4) {
                store(address, digitsAt(field(2), 0, 16));
                // The first word went to the address itself, so column 3 goes to address + 1 and
                // column 5 to address + 3. "----" marks an unused place.
                for (int k = 3; k <= 5; ++k)
                    if (k < fields.size() && field(k) != kNone)
                        store(address + quint32(k - 2), digitsAt(field(k), 0, 16));
            } else {
                const quint32 op = digitsAt(field(2), 0, 16);
                const quint32 fieldBits = field(3).startsWith('-') ? 0 : digitsAt(field(3), 0, 2);
                quint32 constant = 0;
                // A number in the column follows the two characters "#$". A name was looked up
                // above, and its value is used instead.
                if (field(4).startsWith('#'))
                    constant = digitsAt(field(4), 2, 16);
                else if (constantValue != 16)
                    constant = quint32(constantValue);
                quint32 target = 0;
                if (field(5).startsWith('$'))
                    target = digitsAt(field(5), 1, 16);
                else if (addressFound)
                    target = addressValue;
                target &= 0xFFF;
                // The op code fills bits 12 to 15, the two-bit field 10 and 11, the constant
                // starts at bit 6, and the address lies at the bottom. Ops 10 to 15 have no field
                // or constant, so their address has all twelve bits: JMP $123 gives 0xC123.
                store(address, quint16((op * 4096 + fieldBits * 1024 + constant * 64 + target) & 0xFFFF));
                // These checks catch addresses that came from names, whose values pass 1 did not
                // look at. A number over the limit has already been refused there.
                if (op < 10 && constantValue == 16 && target >= 0x400)
                    error2("\n", kAbove400, source);
                else if ((field(4).startsWith('#') || constantValue < 16) && target >= 0x40)
                    error2("\n", kAbove40, source);
            }
        }
        m_listing.put("\n", source);
    }
    // Tested after the loop, because a failed read can end it just as the end of the text does.
    if (!readable || reader.failed())
        m_ioFailed = true;

    // Names defined more than once, each entry with the number of its later
    // namesakes plus one.
    QHash<QByteArray, int> seen;
    for (const NameEntry& entry : m_names) {
        const QList<int>& all = m_nameIndex[entry.name];
        // Counts the earlier entries of the same name. A name with three entries gets two errors:
        // "defined 3 times" at its second definition and "defined 2 times" at its third. The last
        // entry has no later namesake and gives none.
        const int k = seen[entry.name]++;
        const int later = int(all.size()) - k - 1;
        if (later > 0) {
            ++m_errorCount;
            m_listing.putError(entry.name + "   ****** pass2 error label defined " + QByteArray::number(later + 1)
                                   + " times   ******\n",
                               m_names[std::size_t(all.at(k + 1))].sourceLine);
        }
    }
}

Asm4Result Assembler::run()
{
    Asm4Result result;
    const std::uint16_t fill = fillWord(m_input.chiptype, m_input.flag83fftext);
    // Words that no statement reaches keep the fill word. After errors in pass 1 the whole image
    // consists of it.
    m_image.assign(kImageWords, fill);

    bool ended = false;
    // Lines after .END are not read, so they are missing from the work file and the listing too.
    for (const QString& line : m_input.marlo4bitlistbox) {
        if (passOneLine(line.toLatin1())) {
            ended = true;
            break;
        }
    }
    if (!ended) {
        error1Bare(kEndMissed);
        if (m_names.size() > 1024)
            error1Bare(kTooManyNames);
    }

    if (m_errorCount != 0) {
        m_workFile.put("\n\n\n   ****** pass1 total " + decText(m_errorCount, 3, ' ') + " errors    ******", 0);
        // The listing is the work file as it stands.
        m_workFile.flush();
        if (!copyDevice(m_workFile.device(), m_listing.device()))
            m_ioFailed = true;
        // Line sources and errors go along with the text, so the results below can be read from
        // the listing after either pass.
        m_listing.copyFrom(m_workFile);
        result.status = Asm4Status::Pass1Errors;
    } else {
        passTwo();
        if (m_errorCount != 0) {
            m_listing.put("\n\n\n   ****** pass2 total " + decText(m_errorCount, 3, ' ') + " errors    ******\n", 0);
            result.status = Asm4Status::Pass2Errors;
        } else {
            // Made only when neither pass found an error. After errors in pass 2 the image still
            // carries the words stored so far, but this table stays empty.
            result.codeTable = imageRows(m_image, fill);
            QByteArray table = QByteArray(kCodeTableHeading) + '\n';
            table.reserve(table.size() + kCodeTableRows * (kWordRowLength + 1) + 64);
            for (const QString& row : std::as_const(result.codeTable))
                table += '\n' + row.toLatin1();
            // listingSucceeded() looks for this text in the last line, so nothing may be written
            // after it.
            table += QByteArray("\n\n") + kTotalErrorLine + '\n';
            m_listing.put(table, 0);
            // Pass 2 has moved the position of this device by reading, so it is set to the end
            // before the table is appended.
            m_workFile.device().seek(m_workFile.device().size());
            m_workFile.put(table, 0);
            result.status = Asm4Status::Assembled;
        }
    }
    m_workFile.flush();
    m_listing.flush();
    result.errorCount = m_errorCount;
    result.listingSourceLines = m_listing.lineSource();
    result.diagnostics = m_listing.diagnostics();
    result.image = std::move(m_image);
    return result;
}

} // namespace

// The listed chip types get 0x83FF whatever the flag says. For the others the text must be exactly
// "true", in lower case; anything else, empty text included, gives 0xC000.
std::uint16_t fillWord(int chiptype, const QString& flag83fftext)
{
    switch (chiptype) {
    case 34: case 35: case 41: case 43: case 46: case 47: case 51: case 59:
    case 60: case 62: case 63: case 64: case 65: case 77:
        return 0x83FF;
    default:
        return flag83fftext == QLatin1String("true") ? 0x83FF : 0xC000;
    }
}

QString fillWordText(int chiptype, const QString& flag83fftext)
{
    return fillWord(chiptype, flag83fftext) == 0x83FF ? QStringLiteral("83FF") : QStringLiteral("C000");
}

bool listingSucceeded(const QStringList& listingLines)
{
    // An empty listing, which assemble4bit leaves behind when it fails, counts as no success.
    return !listingLines.isEmpty() && listingLines.last() == QLatin1String(kTotalErrorLine);
}

Asm4Result assembleSource(const Asm4Input& input)
{
    QByteArray work;
    QByteArray listing;
    QBuffer workDevice(&work);
    QBuffer listingDevice(&listing);
    workDevice.open(QIODevice::ReadWrite);
    listingDevice.open(QIODevice::WriteOnly);
    Asm4Result result = Assembler(input, workDevice, listingDevice, true).run();
    // The buffers write into the two arrays, so they are closed before the arrays are moved into
    // the result.
    workDevice.close();
    listingDevice.close();
    result.workFile = std::move(work);
    result.listing = std::move(listing);
    result.listingLines = korvan::splitLines(result.listing);
    return result;
}

Asm4Paths Asm4Paths::inFolder(const QString& projectFolder)
{
    // The braces fill the struct in member order: source, work file, listing.
    const QDir folder(projectFolder);
    return {folder.filePath(QStringLiteral("TEMP.ASM")), folder.filePath(QStringLiteral("a.dat")),
            folder.filePath(QStringLiteral("TEMP.LIST"))};
}

namespace {

// Empties a work file; when that fails the file is removed, so no earlier
// content survives.
[[nodiscard]] bool startEmpty(const QString& path, QString* error)
{
    if (korvan::saveFileAtomic(path, QByteArray(), error))
        return true;
    QString why;
    // Removal is tried only when the path is no refused link, and it is tried even if the caller
    // wants no message. The answer stays false after a removal that succeeds, because the empty
    // file was still not written.
    if (korvan::linkRefusal(path).isEmpty() && !korvan::removeFile(path, &why) && error)
        *error += QStringLiteral("\n") + why;   // its earlier content is still there
    return false;
}

} // namespace

Asm4Result assemble4bit(const Asm4Input& input, const Asm4Paths& paths)
{
    // Returned by the early exits, with fileError set by the step that failed.
    Asm4Result failed;
    failed.status = Asm4Status::WorkFileFailed;
    // TEMP.ASM, the source just saved, is held open for reading while the
    // assembly runs (made empty when missing).
    QFile tempAsm;
    // An empty path skips this step. The assembly takes its lines from input, not from this file,
    // which stays open until the function returns.
    if (!paths.tempasmpath.isEmpty()
        && ((!QFileInfo::exists(paths.tempasmpath) && !korvan::saveFileAtomic(paths.tempasmpath, {}, &failed.fileError))
            || !korvan::openRegularFile(tempAsm, paths.tempasmpath, &failed.fileError)))
        return failed;
    // Both sit in the project folder, where nothing is written through a
    // symbolic link; a link is left as it is.
    for (const QString& path : {paths.asmlistpath, paths.asmworkfilepath}) {
        failed.fileError = korvan::linkRefusal(path);
        if (!failed.fileError.isEmpty())
            return failed;
    }
    // The listing first: a back end must never find the listing of an
    // earlier assembly after this one failed to write its own.
    if (!startEmpty(paths.asmlistpath, &failed.fileError) || !startEmpty(paths.asmworkfilepath, &failed.fileError))
        return failed;
    // Neither text is held whole: pass 1 writes the work file to a scratch
    // file beside a.dat, pass 2 reads it back from there and writes the
    // listing as it goes; a.dat and TEMP.LIST replace the empty files whole
    // at the end.
    korvan::ScratchFile work(paths.asmworkfilepath);
    if (!work.create(&failed.fileError))
        return failed;
    korvan::SaveFile listing(paths.asmlistpath);
    if (!listing.create(&failed.fileError))
        return failed;
    // The listing's line sources are not kept here, so listingSourceLines stays empty. The
    // diagnostics are still there.
    Assembler assembler(input, work.device(), listing, false);
    Asm4Result result = assembler.run();
    korvan::SaveFile workFile(paths.asmworkfilepath);
    // Errors in the source do not matter here: a listing with error lines is saved like any other,
    // and the status from run() stands.
    bool written = !assembler.ioFailed();
    if (!written) {
        result.fileError = listing.failed()
            ? QStringLiteral("%1: %2").arg(paths.asmlistpath, listing.errorString())
            : QStringLiteral("%1: %2").arg(paths.asmworkfilepath, work.device().errorString());
    }
    if (written && !workFile.create(&result.fileError))
        written = false;
    if (written && !copyDevice(work.device(), workFile)) {
        result.fileError = QStringLiteral("%1: %2").arg(paths.asmworkfilepath,
            workFile.failed() ? workFile.errorString() : work.device().errorString());
        workFile.cancel();
        written = false;
    }
    // The listing is committed last, and only after the work file went through. A listing in place
    // therefore goes with an a.dat from the same run.
    written = written && workFile.commit(&result.fileError) && listing.commit(&result.fileError);
    if (!written) {
        result.status = Asm4Status::WorkFileFailed;
        // Discards the listing text of this run, whose status has just been turned into a file
        // failure.
        listing.cancel();
        // No listing of an earlier run may stand for this one: when it cannot
        // be emptied either, the error says so.
        QString why;
        if (!startEmpty(paths.asmlistpath, &why))
            result.fileError += QStringLiteral("\n") + why;
    }
    return result;
}

} // namespace emudesk::asm4
