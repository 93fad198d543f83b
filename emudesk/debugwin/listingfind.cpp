/*
 * Finds the next listing line that holds a text, going round the list from a start line, and turns
 * the start edit's text into that start line. Both functions work on their arguments alone and
 * keep no state.
 */
#include "emudesk/debugwin/listingfind.h"

#include <algorithm>
#include <climits>

namespace emudesk {

namespace {

[[nodiscard]] bool matches(const QString& line, const QString& text)
{
    return text.isEmpty() || line.contains(text, Qt::CaseSensitive);
}

} // namespace

int findlistingline(const QStringList& lines, const QString& text, int startline, bool forward)
{
    const int count = int(lines.size());
    if (count == 0)
        return -1;
    const int start = std::max(startline, 0);
    const int last = count - 1;
    if (forward) {
        for (int i = start + 1; i <= last; ++i)
            if (matches(lines.at(i), text))
                return i;
        // The start line comes last, so a sole match there is found again: with 5 lines and start
        // 2 the order is 3, 4, 0, 1, 2.
        for (int i = 0; i <= std::min(start, last); ++i)
            if (matches(lines.at(i), text))
                return i;
    } else {
        for (int i = std::min(start - 1, last); i >= 0; --i)
            if (matches(lines.at(i), text))
                return i;
        for (int i = last; i >= start; --i)
            if (matches(lines.at(i), text))
                return i;
    }
    return -1;
}

StartLineValue parsestartline(const QString& text)
{
    StartLineValue v;
    qint64 value = 0;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            v.valid = false;
            v.line = 0;
            return v;
        }
        // Capping after each digit keeps the next multiplication far inside qint64, however long
        // the text.
        value = std::min<qint64>(value * 10 + (c.unicode() - '0'), INT_MAX);
    }
    v.line = int(value);
    return v;
}

} // namespace emudesk
