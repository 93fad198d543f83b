/*
 * Works out one find step on plain text: the current selection goes in, the new one comes out, and
 * no widget is touched. A downward step searches once from the selection's end; an upward one
 * repeats the forward search towards the selection's start.
 */
#include "shared/findstep.h"

#include <algorithm>

namespace korvan {

int findInRange(const QString& text, const QString& what, int start, int length, bool matchCase)
{
    if (what.isEmpty() || length <= 0)
        return -1;
    start = std::max(start, 0);
    // The bound holds for where a match starts, not where it ends: "abc" in "abcabc" from 1 is
    // found at 3 with length 3, but not with length 2.
    const int end = start + length;   // exclusive bound of the start position
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const int pos = int(text.indexOf(what, start, cs));
    if (pos < 0 || pos >= end)
        return -1;
    return pos;
}

FindOutcome findinrichedit(const QString& text, int selStart, int selLength, const FindRequest& request,
    FindPair& pair)
{
    FindOutcome out;
    // A search that finds nothing hands the selection back unchanged.
    out.selStart = selStart;
    out.selLength = selLength;
    const QString& what = request.text;
    const int textLength = int(text.size());

    if (request.down) {
        pair.findstart = selStart + selLength;
        pair.findposition = findInRange(text, what, pair.findstart, textLength - pair.findstart, request.matchCase);
        if (pair.findposition == -1)
            return out;
        out.found = true;
        out.selStart = pair.findposition;
        out.selLength = int(what.size());
        return out;
    }

    // Up: repeated forward searches from the start find the last occurrence
    // that starts before the caret.
    pair.findstart = selStart;
    int from = 0;
    int previous = -1;
    int count = 0;
    bool found = false;
    int currentLength = selLength;
    // For "ab" in "x ab ab" with the caret at 7, the hits are 2, then 5, then none; previous
    // catches up with from at 5, which ends the loop and is the result. A selection at 0 never
    // enters it and leaves findposition as the caller had it.
    while (previous < from && from < pair.findstart) {
        pair.findposition = findInRange(text, what, from + currentLength, pair.findstart - from, request.matchCase);
        // The searched range can reach past the caret, because its start moves on by
        // currentLength. A first hit there counts as none; a later one ends the loop through from,
        // with previous on the hit before it.
        if (pair.findposition >= pair.findstart && count == 0)
            pair.findposition = -1;
        if (pair.findposition == -1) {
            previous = from;
        } else {
            ++count;
            previous = from;
            from = pair.findposition;
            found = true;
            currentLength = int(what.size());
        }
    }
    out.selLength = currentLength;
    if (found) {
        out.found = true;
        out.selStart = previous;
        out.selLength = int(what.size());
    }
    return out;
}

QString notFoundMessage(const QString& findText)
{
    return QStringLiteral("not find ") + findText + QStringLiteral(" word string!");
}

} // namespace korvan
