/*
 * Converts between numbers and hexadecimal text, in two manners. The lenient functions answer 0 or
 * an empty text for what they cannot convert, so a caller cannot tell a bad letter from a real 0.
 * The checked ones, built on hexDigitValue(), answer -1 or false instead. The number writers put
 * their text together digit by digit through digittohex(), whose empty answer outside 0 to 15
 * decides what comes out for numbers out of range.
 */
#include "shared/hextext.h"

namespace korvan {

namespace {
const char kUpper[] = "0123456789ABCDEF";
const char kLower[] = "0123456789abcdef";
} // namespace

int hexvalue(const QString& letter)
{
    if (letter.size() != 1)
        return 0;
    const QChar c = letter.at(0);
    for (int i = 0; i < 16; ++i)
        if (c == QLatin1Char(kLower[i]))
            return i;
    // The first loop has already tried the digits, so only A to F are left.
    for (int i = 10; i < 16; ++i)
        if (c == QLatin1Char(kUpper[i]))
            return i;
    return 0;
}

int hexvalueupper(const QString& letter)
{
    if (letter.size() != 1)
        return 0;
    const QChar c = letter.at(0);
    for (int i = 0; i < 16; ++i)
        if (c == QLatin1Char(kUpper[i]))
            return i;
    return 0;
}

QString digittohex(int value)
{
    if (value < 0 || value > 15)
        return QString();
    return QString(QLatin1Char(kUpper[value]));
}

QString hextobinary(const QString& letter)
{
    if (letter.size() != 1)
        return QString();
    const QChar c = letter.at(0).toUpper();
    for (int i = 0; i < 16; ++i) {
        if (c == QLatin1Char(kUpper[i])) {
            QString bits;
            // Runs from bit 3 down to bit 0, so "C" (12) gives "1100".
            for (int b = 3; b >= 0; --b)
                bits += QLatin1Char((i >> b) & 1 ? '1' : '0');
            return bits;
        }
    }
    return QString();
}

int hextobyte(const QString& text)
{
    // mid() past the end gives an empty text, which counts as 0: "A" gives A0 (160), not 0A. A
    // lower-case letter counts as 0 too, so "c4" gives 4.
    return hexvalueupper(text.mid(0, 1)) * 16 + hexvalueupper(text.mid(1, 1));
}

int hextoword(const QString& text)
{
    // Letters are weighed from the left, so the short text "1F" gives 1F00 (7936).
    return hexvalue(text.mid(0, 1)) * 4096 + hexvalue(text.mid(1, 1)) * 256
        + hexvalue(text.mid(2, 1)) * 16 + hexvalue(text.mid(3, 1));
}

namespace {
// The digits of value, built band by band as the programs always have.
QString hexDigits(int value, int minLetters)
{
    QString digits;
    int letters;
    if (value < 16) {
        // Negative values fall in this band too: digittohex gives nothing,
        // so only the band's padding remains.
        digits = digittohex(value);
        letters = 1;
    } else if (value < 256) {
        digits = digittohex(value / 16) + digittohex(value % 16);
        letters = 2;
    } else if (value < 4096) {
        digits = digittohex(value / 256) + digittohex((value % 256) / 16) + digittohex(value % 16);
        letters = 3;
    } else {
        // For 12345 hex the top part is 12 hex, which digittohex() turns into nothing, and "345"
        // remains.
        digits = digittohex(value / 4096) + digittohex((value & 0xFFF) / 256)
            + digittohex((value & 0xFF) / 16) + digittohex(value & 0xF);
        letters = 4;
    }
    // letters is the width of the band, not the length of digits: 1F with minLetters 4 gets two
    // zeros, but a text that lost its top digit is not filled up.
    if (letters < minLetters)
        digits.prepend(QString(minLetters - letters, QLatin1Char('0')));
    return digits;
}
} // namespace

QString inttohex(int value) { return hexDigits(value, 0); }
QString inttohex2(int value) { return hexDigits(value, 2); }
QString inttohex3(int value) { return hexDigits(value, 3); }
QString inttohex4(int value) { return hexDigits(value, 4); }

QString bytetohex(int value)
{
    // Negative values enter here and come out empty.
    if (value < 16)
        return digittohex(value);
    if (value < 256)
        return digittohex(value / 16) + digittohex(value % 16);
    return QString();
}

QString longtohex(int value)
{
    if (value < 16)
        return digittohex(value);
    if (value < 256)
        return digittohex(value / 16) + digittohex(value % 16);
    if (value < 4096)
        return digittohex(value / 256) + digittohex((value % 256) / 16) + digittohex(value % 16);
    // Takes 0 to 65535 and keeps all zeros, which a fifth digit in front needs: 10000 hex becomes
    // "1" and "0000".
    auto four = [](int v) {
        return digittohex(v / 4096) + digittohex((v % 4096) / 256) + digittohex((v % 256) / 16)
            + digittohex(v % 16);
    };
    if (value < 65536)
        return four(value);
    return digittohex(value / 65536) + four(value % 65536);
}

void HexLetterCheck::checkhexletter()
{
    bool found = false;
    // The whole text is compared, so an empty or longer one counts as no hex letter.
    for (int i = 0; i < 16; ++i)
        if (hexcheckletter == QString(QLatin1Char(kUpper[i])))
            found = true;
    nothexletter = found ? 0 : 1;
}

bool isUpperHexText(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
            return false;
    return true;
}

int hexDigitValue(QChar c)
{
    // Compares the code unit itself, so digits of other scripts, which QChar::isDigit() would
    // take, give -1.
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

bool isHexText(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (hexDigitValue(c) < 0)
            return false;
    return true;
}

int checkedHexValue(const QString& text, int from, int count)
{
    // Must come first, since at() needs a valid index. A count of 0 is refused, not read as 0.
    if (from < 0 || count <= 0 || from + count > text.size())
        return -1;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const int d = hexDigitValue(text.at(from + i));
        if (d < 0)
            return -1;
        // "0400" builds up as 0, 4, 40 and 400 hex, which is 1024.
        value = value * 16 + d;
    }
    return value;
}

} // namespace korvan
