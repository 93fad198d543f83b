/*
 * Leads from a listing line to an editor line in steps: the kind gives the column of the source
 * number, the number is read there, and an index, caret and search text are made from it. Where
 * the kind asks for it, an offset taken from the first ORG lines of listing and editor is added to
 * the number.
 */
#include "emudesk/debugwin/sourcelines.h"

#include <algorithm>

namespace emudesk {

// With first = 2, "10042" skips the leading 1, reads "0042" and gives 42.
std::optional<int> listingsourcenumber(const QString& line, int first)
{
    if (first < 1 || line.size() < first + 3)
        return std::nullopt;
    int value = 0;
    for (int i = first - 1; i < first + 3; ++i) {
        const QChar c = line.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

SourceNumberField sourcenumberfield(ListingKind kind)
{
    switch (kind) {
    case ListingKind::FourBit:
        return {2, false};
    case ListingKind::OutsideAssembler:
        return {1, false};
    case ListingKind::Risc8bit:
        return {1, true};
    // Column 0 is also refused by listingsourcenumber, so such a kind can't yield a number by
    // mistake.
    default:
        return {};
    }
}

bool isorgline(const QString& line)
{
    for (int p = 0; p + 3 <= line.size(); ++p) {
        if (line.at(p) == QLatin1Char(';'))
            return false;
        const QStringView three = QStringView(line).mid(p, 3);
        if (three == QLatin1String("org") || three == QLatin1String("ORG"))
            return true;
    }
    return false;
}

OrgOffset findorgoffset(const QStringList& listLines, int listingCount, const QStringList& editorLines)
{
    OrgOffset r;
    // The cap keeps at(i) inside listLines when listingCount is larger than the list.
    const int listLast = std::min(listingCount - 1, int(listLines.size()));
    for (int i = 0; i < listLast; ++i) {
        const QString& line = listLines.at(i);
        if (!isorgline(line))
            continue;
        if (const auto number = listingsourcenumber(line, 1)) {
            r.orgfound = true;
            r.orglistingnumber = *number;
            break;
        }
    }
    if (!r.orgfound)
        return r;
    for (int i = 0; i < int(editorLines.size()) - 1; ++i) {
        if (isorgline(editorLines.at(i))) {
            r.editororgfound = true;
            r.orgeditorline = i;
            r.orgoffset = i - r.orglistingnumber + 1;
            break;
        }
    }
    return r;
}

std::optional<SourceLineTarget> sourcelinetarget(const QStringList& editorLines, int e)
{
    if (e < 0 || e >= int(editorLines.size()))
        return std::nullopt;
    SourceLineTarget t;
    t.editorline = e;
    // Each earlier line adds its length plus 2 for CR LF: after "ab" and "c" the caret is 4 + 3 =
    // 7.
    for (int i = 0; i < e; ++i)
        t.caret += int(editorLines.at(i).size()) + 2;
    t.findtext = editorLines.at(e);
    return t;
}

std::optional<SourceLineTarget> selectsourceline(const QStringList& editorLines, int asmsourceline)
{
    // Source numbers count from 1, so number 0 becomes index -1 and gives nullopt.
    return sourcelinetarget(editorLines, asmsourceline - 1);
}

std::optional<SourceLineTarget> selectsourcelinewithorg(const QStringList& editorLines, int asmsourceline,
    int orgoffset)
{
    // The offset may push the index past either end of the editor; sourcelinetarget then gives
    // nullopt.
    return sourcelinetarget(editorLines, asmsourceline + orgoffset - 1);
}

} // namespace emudesk
