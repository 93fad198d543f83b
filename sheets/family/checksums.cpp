/*
 * Adds up the hex digits found at fixed character positions in the lines of several text formats,
 * as 16-bit sums. Each public sum function knows one layout and reads its digits through readHex,
 * which accepts upper-case digits only. The first value that cannot be read ends the sum, and the
 * result then carries a message naming the line and the characters instead of a partial sum.
 * Positions count from 1 as in the messages, while line indexes count from 0 and are raised by one
 * only for display.
 */
#include "sheets/family/checksums.h"

namespace sheets {

namespace {

[[nodiscard]] bool upperHexDigit(QChar c, int& v)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') {
        v = u - u'0';
        return true;
    }
    if (u >= u'A' && u <= u'F') {
        v = u - u'A' + 10;
        return true;
    }
    return false;
}

// The whole field must lie inside the line, so a cut-off field fails before a digit is read. On
// failure value may hold 0 or the digits read so far, so only the return value tells whether it
// counts. "01F0" at position 1 gives 496.
[[nodiscard]] bool readHex(const QString& line, int position, int digits, int& value)
{
    value = 0;
    if (position < 1 || position - 1 + digits > line.size())
        return false;
    for (int k = 0; k < digits; ++k) {
        int d = 0;
        if (!upperHexDigit(line.at(position - 1 + k), d))
            return false;
        value = value * 16 + d;
    }
    return true;
}

// Names the line by its number in the file (counted from 1) and its text,
// and says what stands where the digits should: a line is "short" only when
// what it holds there are digits that stop too early.
QString badValue(int lineIndex, const QString& line, int position, int digits)
{
    const QString where = QStringLiteral("characters %1-%2").arg(position).arg(position + digits - 1);
    // Holds fewer characters than asked, or none, when the line ends early; an empty find counts
    // as digits so far and gets the "ends after" message.
    const QString found = line.mid(position - 1, digits);
    int v = 0;
    bool digitsSoFar = true;
    for (const QChar c : found)
        digitsSoFar = digitsSoFar && upperHexDigit(c, v);
    // One arg() call: the line's text may hold "%1".
    if (found.size() < digits && digitsSoFar)
        return QStringLiteral("line %1 of the file (\"%2\") ends after character %3, where %4 should hold %5 "
                              "upper-case hex digits")
            .arg(QString::number(lineIndex + 1), line, QString::number(line.size()), where, QString::number(digits));
    return QStringLiteral("line %1 of the file (\"%2\"): %3 hold \"%4\", not %5 upper-case hex digits")
        .arg(QString::number(lineIndex + 1), line, where, found, QString::number(digits));
}

SumResult failed(const QString& problem)
{
    SumResult r;
    r.problem = problem;
    return r;
}

// Keeps the low 16 bits, the same wrap the loops apply after each addition.
SumResult done(int sum)
{
    SumResult r;
    r.ok = true;
    r.sum = sum & 0xFFFF;
    return r;
}

// Adds the words at 8, 14, ..., 50 of one line.
[[nodiscard]] bool addEightWords(const QString& line, int lineIndex, int& sum, QString& problem)
{
    // Words start six characters apart, so the eighth covers characters 50-53 and a full row needs
    // at least 53. On a bad word sum already holds the words before it; the callers drop it and
    // return the problem.
    for (int k = 0; k < 8; ++k) {
        const int pos = 8 + 6 * k;
        int w = 0;
        if (!readHex(line, pos, 4, w)) {
            problem = badValue(lineIndex, line, pos, 4);
            return false;
        }
        sum = (sum + w) & 0xFFFF;
    }
    return true;
}

} // namespace

bool readUpperHexByte(const QString& line, int position, int& value)
{
    return readHex(line, position, 2, value);
}

bool readUpperHexWord(const QString& line, int position, int& value)
{
    return readHex(line, position, 4, value);
}

// Character 1 is not checked, and characters 4-9 are not read. The count in characters 2-3 says
// how many bytes follow from character 10: ":020000000A0BE9" adds 0A and 0B, giving 15 hex, and
// leaves out the closing E9. A record with count 00 adds nothing.
SumResult sumHexBytes(const QStringList& lines)
{
    int sum = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (line.isEmpty())
            continue;
        int count = 0;
        if (!readHex(line, 2, 2, count))
            return failed(badValue(i, line, 2, 2));
        for (int b = 0; b < count; ++b) {
            const int pos = 10 + 2 * b;
            int v = 0;
            if (!readHex(line, pos, 2, v))
                return failed(badValue(i, line, pos, 2));
            sum = (sum + v) & 0xFFFF;
        }
    }
    return done(sum);
}

SumResult sumObjWords(const QStringList& lines)
{
    int sum = 0;
    QString problem;
    // Starts at the second line: the first is neither read nor checked.
    for (int i = 1; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (line.isEmpty())
            continue;
        if (!addEightWords(line, i, sum, problem))
            return failed(problem);
    }
    return done(sum);
}

// The header grows by one line per option, so optionCount places both the start-address line and
// the first row; lineShift moves both together. With 5 options and no shift, the address is at
// index 14 and the rows start at index 17.
SumResult sumRomDump(const QStringList& lines, int optionCount, int lineShift)
{
    if (optionCount < 0)
        return failed(QStringLiteral("the chip has no options node to count the header lines by"));
    const int header = optionCount + 9 + lineShift;
    if (header >= lines.size())
        return failed(QStringLiteral("the ROM text ends before its start-address line %1").arg(header + 1));
    int address = 0;
    if (!readHex(lines.at(header), 10, 4, address))
        return failed(badValue(header, lines.at(header), 10, 4));
    int sum = 0;
    int lineIndex = optionCount + 12 + lineShift;
    // The start address sets how many rows are needed: E000 asks for 512 rows of 16 bytes, up to
    // FFFF. The address printed in a row is not compared with the one counted here. Lines after
    // the last row are not read, and an empty line among the rows fails instead of being skipped.
    for (; address < 0x10000; address += 16, ++lineIndex) {
        if (lineIndex >= lines.size())
            return failed(QStringLiteral("the ROM text ends at line %1 before address FFFF (the row of address %2 is missing)")
                              .arg(lines.size())
                              .arg(QString::number(address, 16).toUpper().rightJustified(4, QLatin1Char('0'))));
        const QString& line = lines.at(lineIndex);
        for (int j = 0; j < 16; ++j) {
            const int pos = 7 + 3 * j;
            int v = 0;
            if (!readHex(line, pos, 2, v))
                return failed(badValue(lineIndex, line, pos, 2));
            sum = (sum + v) & 0xFFFF;
        }
    }
    return done(sum);
}

// Reads eight bytes from the second line, at characters 10-25, whatever count the line itself
// states; other lines are ignored.
SumResult maskOptionBytes(const QStringList& maskLines)
{
    if (maskLines.size() < 2)
        return failed(QStringLiteral("the mask option file has fewer than two lines"));
    const QString& line = maskLines.at(1);
    int sum = 0;
    for (int k = 0; k < 8; ++k) {
        const int pos = 10 + 2 * k;
        int v = 0;
        if (!readHex(line, pos, 2, v))
            return failed(badValue(1, line, pos, 2));
        sum = (sum + v) & 0xFFFF;
    }
    return done(sum);
}

SumResult maskAddFileWords(const QStringList& addLines)
{
    if (addLines.size() < 7)
        return failed(QStringLiteral("the mask add file has fewer than seven lines"));
    int sum = 0;
    QString problem;
    // Exactly the second to seventh lines are added. Unlike in sumObjWords, an empty line here is
    // a failure, since all six rows must be there.
    for (int i = 1; i <= 6; ++i)
        if (!addEightWords(addLines.at(i), i, sum, problem))
            return failed(problem);
    return done(sum);
}

} // namespace sheets
