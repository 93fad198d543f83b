/*
 * Keeps the map from grid dots to common and segment pairs that the user edits, and shows decoded
 * LCD bits on it during a run. The map has two forms, chosen by lcdtwoplaneform: one code byte a
 * dot, or separate common and segment planes; bit 7 of the code or common byte marks a dot
 * unassigned. Mouse moves record the dot under the pointer, and presses, drags and releases edit
 * the map by mode and selection. startRun switches mouse editing off and stopRun restores it; in
 * between, repaint paints the dots whose look has changed. Painting goes out through callbacks
 * that may be unset.
 */
#include "chip/lcdgraph/lcdgraphcore.h"

#include <vector>

namespace emudesk {

namespace {

int le32(const QByteArray& b, int at)
{
    if (at + 4 > b.size())
        return -1;
    return int(quint8(b[at])) | int(quint8(b[at + 1])) << 8 | int(quint8(b[at + 2])) << 16
        | int(quint8(b[at + 3])) << 24;
}

// Bytes past the end read as 0xFF, whose high bit means unassigned, so a short or empty map file
// loads with its missing dots unassigned.
quint8 byteAt(const QByteArray& b, int at)
{
    return at < b.size() ? quint8(b[at]) : quint8(0xFF);
}

} // namespace

LcdGraphCore::LcdGraphCore()
{
    lcdcommonplane.fill(0x80);
    lcdsegmentplane.fill(0);
    lcdcodeplane.fill(0x80);
}

int LcdGraphCore::selCommon() const
{
    // The entries after "15" name no common: they act as "*".
    return lcdselcommon > 16 ? 0 : lcdselcommon;
}

// A one-plane code has two bits for the common and five for the segment, so entries up to 4 and 32
// fit. Entry 0 matches any value and passes too.
bool LcdGraphCore::selectionFitsCode() const
{
    return selCommon() <= 4 && lcdselsegment <= 32;
}

bool LcdGraphCore::assigned(int i) const
{
    return lcdtwoplaneform ? !(lcdcommonplane[std::size_t(i)] & 0x80) : !(lcdcodeplane[std::size_t(i)] & 0x80);
}

// The one-plane mask drops bit 7, so an unassigned 0x80 would read as common 0; callers test
// assigned first.
int LcdGraphCore::dotCommon(int i) const
{
    return lcdtwoplaneform ? lcdcommonplane[std::size_t(i)] : (lcdcodeplane[std::size_t(i)] & 0x60) / 32;
}

int LcdGraphCore::dotSegment(int i) const
{
    return lcdtwoplaneform ? lcdsegmentplane[std::size_t(i)] : lcdcodeplane[std::size_t(i)] & 0x1F;
}

bool LcdGraphCore::matches(int i) const
{
    if (!assigned(i))
        return false;
    const int c = selCommon();
    const int s = lcdselsegment;
    return (c == 0 || dotCommon(i) == c - 1) && (s == 0 || dotSegment(i) == s - 1);
}

LcdColour LcdGraphCore::editColour(int i) const
{
    if (!assigned(i))
        return LcdColour::White;
    return matches(i) ? LcdColour::Red : LcdColour::Black;
}

void LcdGraphCore::fill(int i, LcdColour colour)
{
    if (fillCell)
        fillCell(i % kLcdColumns, i / kLcdColumns, colour);
}

void LcdGraphCore::paintEditView()
{
    for (int i = 0; i < kLcdDots; ++i)
        fill(i, editColour(i));
}

// The first byte decides the form: 0xFF, which saveBytes writes ahead of the planes, means two
// planes, and anything else is already the code of dot 0. An empty file counts as two-plane. With
// lcdexe a one-plane file is converted, so editing goes on in the two planes.
void LcdGraphCore::loadDotMap(const QByteArray& file, bool lcdexe)
{
    if (file.isEmpty() || quint8(file[0]) == 0xFF) {
        for (int i = 0; i < kLcdDots; ++i) {
            lcdcommonplane[std::size_t(i)] = byteAt(file, 1 + i);
            lcdsegmentplane[std::size_t(i)] = byteAt(file, 1 + kLcdDots + i);
        }
        lcdtwoplaneform = true;
    } else {
        for (int i = 0; i < kLcdDots; ++i)
            lcdcodeplane[std::size_t(i)] = byteAt(file, i);
        lcdtwoplaneform = false;
        paintEditView();
        if (lcdexe) {
            for (int i = 0; i < kLcdDots; ++i) {
                // Code 69 splits into common 2 and segment 5. A code with bit 7 set has to become
                // 0x80, as dividing it would give a common of 4 or more and make the dot look
                // assigned.
                const quint8 b = lcdcodeplane[std::size_t(i)];
                lcdsegmentplane[std::size_t(i)] = b & 0x1F;
                lcdcommonplane[std::size_t(i)] = (b & 0x80) ? 0x80 : b / 32;
            }
            lcdtwoplaneform = true;
        }
    }
    if (lcdtwoplaneform)
        paintEditView();
}

QByteArray LcdGraphCore::saveBytes(bool lcdexe) const
{
    if (!lcdexe)
        return QByteArray(reinterpret_cast<const char*>(lcdcodeplane.data()), kLcdDots);
    QByteArray out(1, char(0xFF));
    out.append(reinterpret_cast<const char*>(lcdcommonplane.data()), kLcdDots);
    out.append(reinterpret_cast<const char*>(lcdsegmentplane.data()), kLcdDots);
    return out;
}

bool LcdGraphCore::bitmapHeaderFits(const QByteArray& file)
{
    return file.size() >= 30 && file[0] == 'B' && file[1] == 'M' && le32(file, 18) == kLcdColumns
        && le32(file, 22) == kLcdRows && quint8(file[28]) == 1 && quint8(file[29]) == 0;
}

bool LcdGraphCore::importBitmap(const QByteArray& file)
{
    // A file cut short would read its missing rows as set bits and clear
    // the whole map: it is refused like one of another size.
    if (!bitmapHeaderFits(file) || file.size() < kBitmapBytes)
        return false;
    for (int k = 0; k < kLcdRows; ++k) {
        const int row = kLcdRows - 1 - k;
        for (int c = 0; c < kLcdColumns; ++c) {
            // Bitmap rows are stored bottom up, 16 bytes each, with the leftmost dot in the
            // highest bit. Column 10 of the last grid row is bit 5 of byte 63.
            const quint8 byte = byteAt(file, 62 + 16 * k + c / 8);
            const bool set = (byte >> (7 - c % 8)) & 1;
            const int i = index(c, row);
            if (lcdtwoplaneform) {
                lcdcommonplane[std::size_t(i)] = set ? 0x80 : 0;
                lcdsegmentplane[std::size_t(i)] = 0;
            } else {
                lcdcodeplane[std::size_t(i)] = set ? 0x80 : 0;
            }
            fill(i, set ? LcdColour::White : LcdColour::Red);
        }
    }
    // Clear bits have just become common 0, segment 0, which is entry 1 in both lists, so the
    // selection matches the dots painted red. Fill mode then lets a click give a whole region
    // another pair.
    lcdselcommon = 1;
    lcdselsegment = 1;
    if (selectionShown)
        selectionShown(1, 1);
    lcdgraphstate = LcdMode::Fill;
    return true;
}

void LcdGraphCore::clearMap()
{
    lcdcodeplane.fill(0x80);
    lcdcommonplane.fill(0x80);
    lcdsegmentplane.fill(0);
    for (int i = 0; i < kLcdDots; ++i)
        fill(i, LcdColour::White);
}

void LcdGraphCore::setSelection(int common, int segment)
{
    lcdselcommon = common;
    lcdselsegment = segment;
    for (int i = 0; i < kLcdDots; ++i)
        if (assigned(i))
            fill(i, editColour(i));
}

void LcdGraphCore::setMode(LcdMode mode)
{
    if (lcdgraphstate != LcdMode::Running)
        lcdgraphstate = mode;
}

// Entry 0 of either list leaves that half of the dot as it is, so a common can be changed without
// losing the segment. A dot holding 0x80 gets 0 for the half not selected. In one-plane form,
// entries 3 and 6 turn 0x80 first into 5 and then into 5 + 2 * 32 = 69. Callers check
// selectionFitsCode beforehand, since a larger segment would spill into the common bits.
void LcdGraphCore::assign(int i)
{
    const std::size_t k = std::size_t(i);
    if (lcdtwoplaneform) {
        if (lcdselsegment != 0) {
            lcdsegmentplane[k] = quint8(lcdselsegment - 1);
            lcdcommonplane[k] &= 0x7F;
        }
        if (selCommon() != 0)
            lcdcommonplane[k] = quint8(selCommon() - 1);
    } else {
        if (lcdselsegment != 0)
            lcdcodeplane[k] = quint8((lcdcodeplane[k] & 0x60) + lcdselsegment - 1);
        if (selCommon() != 0)
            lcdcodeplane[k] = quint8((lcdcodeplane[k] & 0x1F) + (selCommon() - 1) * 32);
    }
}

void LcdGraphCore::unassign(int i)
{
    if (lcdtwoplaneform) {
        lcdcommonplane[std::size_t(i)] = 0x80;
        lcdsegmentplane[std::size_t(i)] = 0;
    } else {
        lcdcodeplane[std::size_t(i)] = 0x80;
    }
    fill(i, LcdColour::White);
}

void LcdGraphCore::drawAction(const LcdDot& dot)
{
    if (!anySelection() || !dot.inGrid())
        return;
    const int i = index(dot.column, dot.row);
    if (lcdleftbutton) {
        if (!lcdtwoplaneform && !selectionFitsCode())
            return;
        assign(i);
        fill(i, LcdColour::Red);
    } else if (lcdrightbutton && matches(i)) {
        unassign(i);
    }
}

// Takes over the pair of an assigned dot as the selection, in two-plane form only. Entries are one
// above the stored numbers, because 0 stands for any. The dot has to lie in the grid, which
// mouseDown checks.
void LcdGraphCore::probeAction(const LcdDot& dot)
{
    const int i = index(dot.column, dot.row);
    if (!lcdtwoplaneform || !assigned(i))
        return;
    lcdselcommon = lcdcommonplane[std::size_t(i)] + 1;
    lcdselsegment = lcdsegmentplane[std::size_t(i)] + 1;
    if (selectionShown)
        selectionShown(lcdselcommon, lcdselsegment);
    for (int k = 0; k < kLcdDots; ++k)
        if (assigned(k))
            fill(k, matches(k) ? LcdColour::Red : LcdColour::Black);
}

// Spreads from start to its four neighbours, stopping at unassigned dots and at dots that already
// carry the selection. assign makes a dot stop differing, so it is pushed only once and the loop
// ends. That depends on the selection fitting the map's form: a cut-off code could still differ
// after assign. mouseDown checks this and assigns the start dot itself.
void LcdGraphCore::fillRegion(const LcdDot& start)
{
    const int c = selCommon();
    const int s = lcdselsegment;
    auto differs = [&](int i) {
        return (c != 0 && dotCommon(i) != c - 1) || (s != 0 && dotSegment(i) != s - 1);
    };
    std::vector<LcdDot> pending;
    pending.reserve(kLcdDots);
    pending.push_back(start);
    while (!pending.empty()) {
        const LcdDot d = pending.back();
        pending.pop_back();
        const LcdDot next[4] = {{d.column - 1, d.row}, {d.column + 1, d.row}, {d.column, d.row - 1}, {d.column, d.row + 1}};
        for (const LcdDot& n : next) {
            if (!n.inGrid())
                continue;
            const int i = index(n.column, n.row);
            if (!assigned(i) || !differs(i))
                continue;
            assign(i);
            fill(i, LcdColour::Red);
            pending.push_back(n);
        }
    }
}

void LcdGraphCore::mouseMove(int x, int y)
{
    // Recorded even with no button down, because mouseDown gets no coordinates and works on this
    // dot. Cells are 5 pixels wide and high: x 104, y 53 is column 20, row 10.
    lcdpointerdot = {(x - 4) / 5, (y - 3) / 5};
    if (!lcdmousedown || lcdgraphstate == LcdMode::Running)
        return;
    if (!(x > 4 && x < 604 && y > 3 && y < 453))
        return;
    const LcdDot p = lcdpointerdot;
    if (!p.inGrid())
        return;
    if (lcdgraphstate == LcdMode::Draw) {
        drawAction(p);
        return;
    }
    // The pointer's dot is the exclusive end of the block: from column 10, row 5 to column 13, row
    // 7 it covers columns 10 to 12 and rows 5 and 6. A pointer not both right of and below the
    // start leaves the last block standing.
    if (lcdgraphstate != LcdMode::Block || !anySelection() || p.column <= lcdblockstart.column
        || p.row <= lcdblockstart.row)
        return;
    if (lcdleftbutton || lcdrightbutton) {
        for (int r = lcdblockstart.row; r < p.row; ++r) {
            for (int col = lcdblockstart.column; col < p.column; ++col) {
                const int i = index(col, r);
                if (lcdleftbutton)
                    fill(i, LcdColour::Red);
                else if (matches(i))
                    fill(i, LcdColour::White);
                else if (lcdtwoplaneform)
                    fill(i, assigned(i) ? LcdColour::Black : LcdColour::White);
            }
        }
    }
    // When the block shrinks, the rows and columns it gave up get their edit colours back. This
    // works because the drag only paints; the map itself changes in mouseUp.
    if (p.column < lcdblockend.column || p.row < lcdblockend.row) {
        for (int r = p.row; r < lcdblockend.row; ++r)
            for (int col = lcdblockstart.column; col < lcdblockend.column; ++col)
                fill(index(col, r), editColour(index(col, r)));
        for (int r = lcdblockstart.row; r < lcdblockend.row; ++r)
            for (int col = p.column; col < lcdblockend.column; ++col)
                fill(index(col, r), editColour(index(col, r)));
    }
    lcdblockend = p;
}

void LcdGraphCore::mouseDown(LcdButton button)
{
    lcdmousedown = true;
    lcdleftbutton = button == LcdButton::Left;
    lcdrightbutton = button == LcdButton::Right;
    const LcdDot p = lcdpointerdot;
    if (lcdgraphstate == LcdMode::Running || !p.inGrid())
        return;
    const int i = index(p.column, p.row);
    switch (lcdgraphstate) {
    case LcdMode::Draw:
        drawAction(p);
        break;
    case LcdMode::Fill:
        if (assigned(i) && anySelection() && (lcdtwoplaneform || selectionFitsCode())) {
            assign(i);
            fill(i, LcdColour::Red);
            fillRegion(p);
        }
        break;
    case LcdMode::Block:
        // Start and end are equal at first, so a click without a drag leaves mouseUp an empty
        // block and changes only this dot. In two-plane form the probe then makes the dot's full
        // pair the selection that mouseUp assigns.
        lcdblockstart = lcdblockend = p;
        drawAction(p);
        probeAction(p);
        break;
    case LcdMode::Probe:
        probeAction(p);
        break;
    default:
        break;
    }
}

void LcdGraphCore::mouseUp()
{
    if (lcdgraphstate == LcdMode::Block && lcdmousedown) {
        const bool fits = lcdtwoplaneform || selectionFitsCode();
        for (int r = lcdblockstart.row; r < lcdblockend.row; ++r) {
            for (int c = lcdblockstart.column; c < lcdblockend.column; ++c) {
                const int i = index(c, r);
                if (lcdleftbutton && anySelection() && fits)
                    assign(i);
                else if (lcdrightbutton && matches(i))
                    unassign(i);
            }
        }
    }
    lcdmousedown = false;
    lcdleftbutton = false;
}

void LcdGraphCore::startRun()
{
    // bits and m_shown are emptied together to agree with the cells painted white below. An old
    // m_shown would make repaint take dots for already drawn and skip them.
    bits.clear();
    m_shown.clear();
    if (drawGrid)
        drawGrid(true);
    for (int i = 0; i < kLcdDots; ++i)
        fill(i, LcdColour::White);
    lcdgraphstate = LcdMode::Running;
}

void LcdGraphCore::stopRun()
{
    if (lcdgraphstate != LcdMode::Running)
        return;
    if (drawGrid)
        drawGrid(false);
    // Unassigned dots are still white from startRun, as repaint passes over them.
    for (int i = 0; i < kLcdDots; ++i)
        if (assigned(i))
            fill(i, editColour(i));
    lcdgraphstate = LcdMode::Draw;
}

void LcdGraphCore::repaint()
{
    if (lcdgraphstate != LcdMode::Running)
        return;
    auto paint = [this](int i, LcdColour colour) {
        if (paintDot)
            paintDot(i % kLcdColumns, i / kLcdColumns, colour);
    };
    // A dot is painted when its pair's look changed: on (black), off
    // (white) or not read (grey).
    const auto look = [](quint32 on, quint32 unread, quint32 bit) {
        return (unread & bit) ? LcdColour::NotRead : ((on & bit) ? LcdColour::Black : LcdColour::White);
    };
    if (lcdtwoplaneform) {
        for (int col = 0; col < kLcdColumns; ++col) {
            for (int r = 0; r < kLcdRows; ++r) {
                const int i = index(col, r);
                const int m = lcdcommonplane[std::size_t(i)];
                const int s = lcdsegmentplane[std::size_t(i)];
                // Unassigned dots have 0x80 as their common and are skipped here, as is any pair
                // beyond the 16 by 64 table.
                if (m > 15 || s > 63)
                    continue;
                const std::size_t w = std::size_t(s / 16);
                const quint32 bit = 1u << (s % 16);
                const LcdColour now = look(bits.on[std::size_t(m)][w], bits.unread[std::size_t(m)][w], bit);
                if (now != look(m_shown.on[std::size_t(m)][w], m_shown.unread[std::size_t(m)][w], bit))
                    paint(i, now);
            }
        }
        // Copied only after the loop, because many dots can share one pair: updating it at the
        // first dot would make the others look unchanged and leave them unpainted.
        m_shown.on = bits.on;
        m_shown.unread = bits.unread;
    } else {
        for (int col = 0; col < kLcdColumns; ++col) {
            for (int r = 0; r < kLcdRows; ++r) {
                const int i = index(col, r);
                const int b = lcdcodeplane[std::size_t(i)];
                if (b >= 0x80)
                    continue;
                const std::size_t w = std::size_t(b / 16);
                const quint32 bit = 1u << (b % 16);
                const LcdColour now = look(bits.code[w], bits.codeunread[w], bit);
                if (now != look(m_shown.code[w], m_shown.codeunread[w], bit))
                    paint(i, now);
            }
        }
        m_shown.code = bits.code;
        m_shown.codeunread = bits.codeunread;
    }
}

} // namespace emudesk
