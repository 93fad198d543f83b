#pragma once
// Reading the hex fields of the touch-pad configuration's marks and data
// texts. Positions are 1-based, as the configuration layout counts them; a
// position past the end of a short text reads as "0".
#include <QString>

namespace padtuner {

// Characters first .. first + count - 1 (1-based) of text; shorter at the end.
QString chars(const QString& text, int first, int count);

// The first character as one upper-case hex digit.
int hextonibble(const QString& text);
// The first three characters as upper-case hex digits (0..4095).
int hextoword12(const QString& text);
// The first four characters as upper-case hex digits (0..65535); lower-case
// letters are not digits here.
int hextowordupper(const QString& text);
// The first two characters as upper-case hex digits (0..255).
int hextobyte(const QString& text);

// Whether characters first .. first + count - 1 (1-based) of text are all
// there and all upper-case hex digits: how a field is checked before it is
// trusted, since the readers above read anything else as 0.
[[nodiscard]] bool upperhexfield(const QString& text, int first, int count);

// The decimal form of t with a point before its last digit: 0 gives ".0",
// 25 gives "2.5".
QString tenthstext(int t);

// Writes t at column (1-based) of text: as many characters as t has are
// taken out there and t put in their place; past the end t is appended.
QString writetext(const QString& text, int column, const QString& t);

// A field of an option data text: value as digits upper-case hex digits,
// zero-padded, written at column. A value too wide for the field keeps only
// its low digits, so a field never spills into its neighbour.
QString fieldtext(int value, int digits);
QString writefield(const QString& text, int column, int value, int digits);

} // namespace padtuner
