#pragma once
// Patching an option data text into an object text of word lines. Line 0
// of the object holds no words; line n holds the eight words of addresses
// 8(n - 1) .. 8(n - 1) + 7, word m at columns 8 + 6m .. 11 + 6m (1-based).
// A data text has the same layout, whole or cut short: its address at
// columns 2-5 and its words from column 8 on.
#include <QString>
#include <QStringList>

namespace padtuner {

// The number of word columns (8, 14, 20, ...) that lie before the text's
// last character: 8 for a whole line, 1 for "@0012  ABCD" and for a word cut
// after its high byte, 0 for eight characters or fewer.
int datawordcount(const QString& data);

// The object line that holds the first word of data.
int dataline(const QString& data);

// Writes data into lines at its address. Eight words replace the whole line,
// address included; fewer are written word by word at their own columns, or
// with aligned each word j at column 8 + 6j whatever the address. A word
// whose column lies past the end of the line is appended to it. False (lines
// unchanged) when the address is not four upper-case hex digits or the
// object has no line for it.
[[nodiscard]] bool patchdata(QStringList& lines, const QString& data, bool aligned);

} // namespace padtuner
