/*
 * Works on plain text lines and settings trees, without windows or state of its own. One part
 * reads C settings and data ROM ranges out of two trees. `collectcmodules` and `writerangeedit`
 * change those trees in place, so what they write is what the next load reads. The other part
 * searches a mixed C and assembly listing: upwards from a stop to its C line number and module
 * header, and downwards from a module and line number to the listing line that carries an address.
 * Both directions rely on fixed text columns and on each module's source starting at a "1:" line
 * right below its header.
 */
#include "emudesk/debugwin/cproject.h"

#include "emudesk/debugwin/listing.h"
#include "emudesk/state/windowplaces.h"

#include "shared/findstep.h"
#include "shared/hextext.h"
#include "shared/installfolder.h"

#include <algorithm>

namespace emudesk {

namespace {

constexpr int kModuleSlots = 8;
constexpr int kHeaderLength = 98;
// Five characters, so a module name begins at index 5; the literal 5 in `cmoduleheadername` and
// `mapcline` has to change together with this text.
const QString kHeaderStart = QStringLiteral("---  ");
const QString kFourBlanks = QStringLiteral("    ");

// Child i of node, made (with empty text) when the node has fewer children.
korvan::TreeNode* childmade(korvan::TreeNode* node, int i)
{
    // Adds as many children as are lacking: asking an empty node for child 2 makes three. The node
    // itself must not be null.
    while (node->childCount() <= i)
        node->addChild(QString());
    return node->child(i);
}

// A missing node reads as empty text, so an absent flag simply compares unequal to "true".
QString valueof(const korvan::TreeNode* node)
{
    return node ? node->text() : QString();
}

// The module starting at the first "1:" line at or above line `from`; the
// index of that line, or -1.
int modulestart(const QStringList& listing, int from)
{
    // The start is clamped to the last line, and a negative `from` skips the loop and gives -1.
    // The colon in the pattern keeps lines such as "11:" from matching.
    for (int i = std::min(from, int(listing.size()) - 1); i >= 0; --i)
        if (listing.at(i).startsWith(QLatin1String("1:")))
            return i;
    return -1;
}

// A file counts as standard only while its own first child says "true"; a listed file with the
// flag off is treated like the user's own module. The name must match exactly, including case.
[[nodiscard]] bool isstandardfile(const korvan::Tree& standardtree, const QString& filename)
{
    const korvan::TreeNode* groups = nthnode(standardtree, 4);
    if (!groups)
        return false;
    for (int g = 0; g < groups->childCount(); ++g) {
        const korvan::TreeNode* group = groups->child(g);
        for (int f = 0; f < group->childCount(); ++f) {
            const korvan::TreeNode* file = group->child(f);
            if (file->text() == filename && valueof(file->firstChild()) == QLatin1String("true"))
                return true;
        }
    }
    return false;
}

} // namespace

QString ctext::programCaptionFor(const QString& hexpath)
{
    return QStringLiteral("hex file ") + korvan::shownPath(hexpath) + QStringLiteral(" in the hex download form");
}

QString ctext::hexWindowCaptionFor(const QString& hexpath)
{
    return QStringLiteral("hex file  ") + korvan::shownPath(hexpath);
}

// Counts from 1 in the order of `next()`. An `n` below 1 gives null, as does a tree with fewer
// nodes.
korvan::TreeNode* nthnode(const korvan::Tree& tree, int n)
{
    korvan::TreeNode* node = tree.first();
    for (int i = 1; node && i < n; ++i)
        node = node->next();
    return n >= 1 ? node : nullptr;
}

// --- the C file-name tree ---------------------------------------------------------------

korvan::TreeNode* cmodulelistnode(const korvan::Tree& cfilenametree)
{
    return nthnode(cfilenametree, 4);
}

// The settings are the siblings after the module list, so setting 0 is one step on and setting 3
// four steps. The value sits two levels below its sibling, as first child of the first child.
korvan::TreeNode* csettingvaluenode(const korvan::Tree& cfilenametree, int i)
{
    korvan::TreeNode* node = cmodulelistnode(cfilenametree);
    for (int k = 0; node && k <= i; ++k)
        node = node->nextSibling();
    if (!node || !node->firstChild())
        return nullptr;
    return node->firstChild()->firstChild();
}

CSettings loadcsettings(const korvan::Tree& cfilenametree)
{
    CSettings s;
    for (int i = 0; i < 4; ++i) {
        const korvan::TreeNode* node = csettingvaluenode(cfilenametree, i);
        // `present` lets the caller tell a setting stored as off from one the tree does not have,
        // which keeps its default.
        s.present[std::size_t(i)] = node != nullptr;
        if (!node)
            continue;
        const bool on = node->text() == QLatin1String("true");
        switch (i) {
        case 0: {
            // The window offers 1 to 12 blanks; anything else keeps the
            // usual width.
            const int width = decimalValue(node->text()).value_or(0);
            s.ctabwidth = width >= 1 && width <= 12 ? width : 3;
            break;
        }
        case 1: s.cstandardincluded = on; break;
        case 2: s.ctxtdisplay = on; break;
        case 3: s.cprodisplay = on; break;
        }
    }
    return s;
}

// A name may contain single blanks, since only a double blank can end it. With "main.c" at 5 to
// 10, blanks at 11 and 12 and hyphens up to 97, `i` stops at 11 and six characters are returned.
// If the first double blank is followed by anything but hyphens, or there is none, the 92
// characters from index 5 are returned whole. Only a wrong length or start gives no name.
std::optional<QString> cmoduleheadername(const QString& header)
{
    if (header.size() != kHeaderLength || !header.startsWith(kHeaderStart))
        return std::nullopt;
    // The first blank from column 6 that is followed by a blank or stands
    // last starts the tail; two blanks and nothing but hyphens make it valid.
    for (int i = 5; i < kHeaderLength; ++i) {
        if (header.at(i) != QLatin1Char(' '))
            continue;
        if (i == kHeaderLength - 1)
            break;
        if (header.at(i + 1) != QLatin1Char(' '))
            continue;
        const QString rest = header.mid(i + 2);
        bool hyphens = true;
        for (QChar c : rest)
            hyphens = hyphens && c == QLatin1Char('-');
        if (hyphens)
            return header.mid(5, i - 5);
        break;
    }
    return header.mid(5, 92);
}

QStringList collectcmodules(const QStringList& listing, korvan::Tree& cfilenametree,
    const korvan::Tree& standardtree, bool standardincluded)
{
    QStringList messages;
    korvan::TreeNode* list = cmodulelistnode(cfilenametree);
    if (!list)
        return messages;
    // All slots are switched off first, so modules of an earlier listing do not stay active. Their
    // old names remain in the second child until a slot is reused.
    for (int k = 0; k < list->childCount(); ++k)
        childmade(list->child(k), 0)->setText(QStringLiteral("false"));
    int cursor = 0;
    int n = 0;
    // Starts at 1 because the header is read from the line before.
    for (int j = 1; j < listing.size(); ++j) {
        if (!listing.at(j).startsWith(QLatin1String("1:")))
            continue;
        const std::optional<QString> name = cmoduleheadername(listing.at(j - 1));
        if (!name) {
            messages << ctext::headerNotFound;
            continue;
        }
        if (name->endsWith(QLatin1String(".as")))
            continue;
        if (!standardincluded && isstandardfile(standardtree, korvan::fileNamePart(*name)))
            continue;
        // Counted after the skips above, so assembler and excluded standard modules use up no
        // slot. The ninth accepted module adds the message and ends the search; the first eight
        // stay entered.
        if (++n > kModuleSlots) {
            messages << ctext::eightWindows;
            break;
        }
        // A tree with fewer slots than modules gets the slots it lacks.
        while (list->childCount() <= cursor)
            list->addChild(QStringLiteral("slot%1").arg(list->childCount() + 1));
        korvan::TreeNode* slot = list->child(cursor++);
        childmade(slot, 0)->setText(QStringLiteral("true"));
        childmade(slot, 1)->setText(*name);
        // Only makes sure the third child exists; a text it already holds is kept.
        childmade(slot, 2);
    }
    return messages;
}

// Each tab becomes the same number of blanks whatever its column, so this does not align to tab
// stops: with width 3, a tab after one letter still gives three blanks. A width of 0 or less
// removes the tabs.
QStringList expandctabs(const QStringList& lines, int width)
{
    const QString blanks(std::max(width, 0), QLatin1Char(' '));
    QStringList out;
    out.reserve(lines.size());
    for (const QString& line : lines) {
        QString expanded = line;
        expanded.replace(QLatin1Char('\t'), blanks);
        out << expanded;
    }
    return out;
}

// --- the name tree ------------------------------------------------------------------------

korvan::TreeNode* dataromrangenode(const korvan::Tree& nametree)
{
    return nthnode(nametree, 4);
}

DataRomRanges loaddataromranges(const korvan::Tree& nametree, DataRomRangeTexts* texts)
{
    DataRomRanges ranges{};
    DataRomRangeTexts t;
    const korvan::TreeNode* node = dataromrangenode(nametree);
    for (int i = 0; node && i < 3; ++i) {
        const korvan::TreeNode* range = node->child(i);
        // Ranges after the first missing one keep their initial values, and `texts` is still
        // filled in.
        if (!range)
            break;
        t.enabled[std::size_t(i)] = valueof(range->child(0)) == QLatin1String("true");
        t.start[std::size_t(i)] = valueof(range->child(1));
        t.end[std::size_t(i)] = valueof(range->child(2));
        DataRomRange& r = ranges[std::size_t(i)];
        r.inuse = t.enabled[std::size_t(i)];
        r.first = korvan::hextoword(t.start[std::size_t(i)]);
        r.last = korvan::hextoword(t.end[std::size_t(i)]);
    }
    if (texts)
        *texts = t;
    return ranges;
}

// Empty text gives 0. Four hex digits at most keep the sum small, and the limit 8192 is hex 2000,
// so "1FFF" is the highest value accepted and "2000" is refused.
std::optional<int> rangeeditvalue(const QString& text)
{
    if (text.size() > 4)
        return std::nullopt;
    int value = 0;
    for (QChar c : text) {
        const int d = korvan::hexDigitValue(c);
        if (d < 0)
            return std::nullopt;
        value = value * 16 + d;
    }
    if (value >= 8192)
        return std::nullopt;
    return value;
}

// `value` must be the number `text` stands for, 0 for empty text, because the bound is written
// from one and compared using the other. A missing range returns false with the tree unchanged.
bool writerangeedit(korvan::Tree& nametree, int range, bool startedit, const QString& text, int value)
{
    korvan::TreeNode* node = dataromrangenode(nametree);
    korvan::TreeNode* r = node && range >= 0 && range < 3 ? node->child(range) : nullptr;
    if (!r)
        return false;
    korvan::TreeNode* enabled = childmade(r, 0);
    korvan::TreeNode* start = childmade(r, 1);
    korvan::TreeNode* end = childmade(r, 2);
    const QString bound = text.isEmpty() ? QStringLiteral("0000") : korvan::inttohex4(value);
    (startedit ? start : end)->setText(bound);
    const int other = korvan::hextoword((startedit ? end : start)->text());
    const bool reversed = startedit ? other < value : value < other;
    // The flag is worked out anew on every edit. Setting the start to 0200 with the end at 0100 is
    // reversed and switches the range off; 0000 to 0000 is off too, while equal non-zero bounds
    // are on.
    enabled->setText(!reversed && (value != 0 || other != 0) ? QStringLiteral("true") : QStringLiteral("false"));
    return true;
}

// --- the stop and the C lines -----------------------------------------------------------------

bool iscsourceline(const QString& line)
{
    // A line shorter than 14 characters yields fewer than four blanks and is not taken as source.
    return line.mid(10, 4) == kFourBlanks;
}

std::optional<int> clinenumber(const QString& line)
{
    const int colon = line.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return std::nullopt;
    // Source lines count from 1.
    const std::optional<int> number = decimalValue(line.left(colon));
    if (!number || *number < 1)
        return std::nullopt;
    return number;
}

// The search begins on the line above `cstoplistline`. The nearest source line decides: if its
// number is bad, the message is returned instead of a number from further up, which would belong
// to another statement.
CLineNumber findclinenumber(const QStringList& listing, int cstoplistline)
{
    CLineNumber out;
    for (int i = std::min(cstoplistline, int(listing.size())) - 1; i >= 0; --i) {
        const QString& line = listing.at(i);
        if (!iscsourceline(line))
            continue;
        // A line number that is not a decimal number counts as missing.
        const std::optional<int> n = clinenumber(line);
        if (!n)
            out.message = ctext::colonNotFound;
        else
            out.cstopcline = *n;
        return out;
    }
    out.message = ctext::fourSpaceNotFound;
    return out;
}

std::optional<QString> findcmoduleheader(const QStringList& listing, int cstoplistline)
{
    const int start = modulestart(listing, cstoplistline - 1);
    // A "1:" line at index 0 has no line above it to hold a header.
    if (start < 1)
        return std::nullopt;
    return cmoduleheadername(listing.at(start - 1));
}

CLineMapping mapcline(const QStringList& listing, const QString& module, int n)
{
    CLineMapping out;
    int header = -1;
    for (int i = 0; i < listing.size(); ++i) {
        const QString& line = listing.at(i);
        if (!line.startsWith(kHeaderStart))
            continue;
        if (header >= 0)
            break;
        if (line.mid(5, module.size()) == module)
            header = i;
    }
    if (header < 0)
        return out;
    const QString key = QString::number(n) + QLatin1Char(':');
    for (int i = header + 1; i < listing.size(); ++i) {
        if (!listing.at(i).startsWith(key))
            continue;
        if (i + 1 >= listing.size())
            return out;
        // Set before the address is checked, so `listline` can be filled while `found` is false;
        // `found` alone says that the address is usable.
        out.listline = i + 1;
        // The field a listing click on that line would read.
        out.address = listingaddresstext(listing.at(i + 1), ListingKind::CText, ListingFieldUse::Breakpoint);
        out.found = out.address != kNoListingAddress;
        return out;
    }
    return out;
}

int findcprogramline(const QStringList& lines, const QString& target)
{
    for (int i = 0; i < lines.size(); ++i)
        if (lines.at(i).left(254).mid(9, 4) == target)
            return i;
    return -1;
}

// Searching down starts behind the selection, so repeating a find moves on from the last hit. The
// early return for empty text also keeps the upward loop from standing still, as it advances by
// the length of `what`.
int cfindtext(const QString& text, int selStart, int selLength, const QString& what, bool matchCase, bool down)
{
    if (what.isEmpty())
        return -1;
    if (down) {
        const int start = selStart + selLength;
        return korvan::findInRange(text, what, start, int(text.size()) - start, matchCase);
    }
    // Up: the last occurrence that begins before the selection's start.
    int last = -1;
    int from = 0;
    for (;;) {
        const int p = korvan::findInRange(text, what, from, int(text.size()) - from, matchCase);
        // In "ab ab ab" with the selection at 6, "ab" is met at 0, 3 and 6; the hit at 6 ends the
        // loop and 3 is returned.
        if (p < 0 || p >= selStart)
            break;
        last = p;
        from = p + int(what.size());
    }
    return last;
}

} // namespace emudesk
