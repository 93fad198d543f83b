#pragma once
// Hexadecimal text helpers used by every program: addresses, bytes, words and
// checksums are shown as upper-case hex text and read back from edits, list
// lines, object files and tree values.
#include <QString>

namespace korvan {

// One letter "0".."9", "a".."f", "A".."F" to 0..15. Any other text (empty,
// longer, not a hex letter) gives 0, so a damaged file never yields an
// undefined value.
int hexvalue(const QString& letter);
// As hexvalue, but only "0".."9" and "A".."F"; a lower-case letter gives 0.
int hexvalueupper(const QString& letter);
// 0..15 to "0".."9","A".."F"; any other value gives the empty text.
QString digittohex(int value);
// A hex letter (either case) to four binary digits, highest bit first;
// anything else gives the empty text.
QString hextobinary(const QString& letter);

// Letters 1 and 2 (upper case only) to 0..255; letters after the second are
// not read. A short text reads the missing letters as 0.
int hextobyte(const QString& text);
// Letters 1..4 (either case) to 0..65535; letters after the fourth are not read.
int hextoword(const QString& text);

// Number to upper-case hex text without padding, and padded with "0" to at
// least 2, 3 or exactly 4 letters. Written for 0..65535: from 65536 up only
// the three lowest digits remain (the top digit is out of range and drops
// out) and a negative value gives the padding alone.
QString inttohex(int value);
QString inttohex2(int value);
QString inttohex3(int value);
QString inttohex4(int value);

// Without leading zeros: bytetohex for 0..255 (empty from 256 up and for
// negative values), longtohex up to five letters (from hex 100000 up only
// the four letters of the low 16 bits remain).
QString bytetohex(int value);
QString longtohex(int value);

// The letter test callers use to check an address text one letter at a
// time: the caller writes hexcheckletter, calls checkhexletter() and reads
// nothexletter (0 for an upper-case hex letter, 1 otherwise).
struct [[nodiscard]] HexLetterCheck {
    QString hexcheckletter;
    unsigned char nothexletter = 1;
    void checkhexletter();
};

// Convenience for new code: true when every letter of text is 0-9/A-F
// (upper case) and the text is not empty.
[[nodiscard]] bool isUpperHexText(const QString& text);

// Checked reading for file and frame fields: the value of one hex letter
// (either case), -1 when it is not one; the value of count letters from
// 0-based index from, -1 when the text is too short or a letter is not hex.
int hexDigitValue(QChar c);
// Every letter of text a hex letter of either case, and text not empty.
[[nodiscard]] bool isHexText(QStringView text);
int checkedHexValue(const QString& text, int from, int count);

} // namespace korvan
