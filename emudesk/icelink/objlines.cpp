/*
 * Parses object file lines into numbers for the transfers, and refuses a whole line rather than
 * return part of it. Both parsers read through hexfield, whose -1 for a missing or non-hex letter
 * becomes an empty result.
 */
#include "emudesk/icelink/objlines.h"

#include "shared/hextext.h"

namespace emudesk {

QStringList withoutTrailingEmptyLines(QStringList lines)
{
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    return lines;
}

int hexfield(const QString& text, int from, int count)
{
    return korvan::checkedHexValue(text, from, count);
}

std::optional<HexRecordLine> parsehexrecordline(const QString& line)
{
    if (!line.startsWith(QLatin1Char(':')))
        return std::nullopt;
    HexRecordLine r;
    r.count = hexfield(line, 1, 2);
    r.address = hexfield(line, 3, 4);
    r.type = hexfield(line, 7, 2);
    if (r.count < 0 || r.address < 0 || r.type < 0)
        return std::nullopt;
    r.addresshigh = line.mid(3, 2);
    r.data.reserve(r.count);
    for (int m = 0; m < r.count; ++m) {
        // Byte m starts at index 9 + 2m, so a count of 16 reads up to index 40. A line shorter
        // than its count ends in -1 here.
        const int b = hexfield(line, 9 + 2 * m, 2);
        if (b < 0)
            return std::nullopt;
        r.data.append(char(b));
    }
    return r;
}

std::optional<WordLine> parsewordline(const QString& line)
{
    if (line.size() < kWordLineLength || !line.startsWith(QLatin1Char('@')))
        return std::nullopt;
    WordLine w;
    w.address = hexfield(line, 1, 4);
    if (w.address < 0)
        return std::nullopt;
    w.addresshigh = w.address >> 8;
    w.addresslow = w.address & 0xFF;
    w.addresshightext = line.mid(1, 2);
    for (int n = 0; n < 8; ++n) {
        // Word 0 fills indexes 7 to 10 after blanks at 5 and 6; word 7 fills 49 to 52, the end of
        // 53 characters. The length test above keeps these at() calls in range.
        const int at = 7 + 6 * n; // 0-based start of word n
        if (line.at(at - 2) != QLatin1Char(' ') || line.at(at - 1) != QLatin1Char(' '))
            return std::nullopt;
        const int v = hexfield(line, at, 4);
        if (v < 0)
            return std::nullopt;
        w.words[std::size_t(n)] = quint16(v);
    }
    return w;
}

} // namespace emudesk
