/*
 * Turns a plan of rows into the grids, texts and signature edits of a member's layout, and fills
 * the member's boxes together with the rules that drive them. Two column cursors walk downwards,
 * each row starting where the one before it ended. A row's height follows from the boxes attached
 * to its option number, so the boxes must be added before the plan is applied. The plan replaces
 * the layout but keeps the boxes, changing only the places of those on rows that need several
 * lines.
 */
#include "sheets/family/sheetplan.h"

#include "sheets/family/members.h"

#include <algorithm>

namespace sheets::layout {

namespace {

constexpr int kLeft = 8;
constexpr int kLeftWidth = 465;
constexpr int kRight = 472;
constexpr int kRightWidth = 473;
constexpr int kAcrossWidth = 937;
constexpr int kFirstOptionTop = 363;   // the row below the option heading
constexpr int kRightTop = 171;         // the title line
constexpr int kBottom = 676;           // the version and date line
constexpr int kPitch = 24;
constexpr int kRowHeight = 25;
constexpr int kBoxInset = 8;
constexpr int kBoxGap = 12;
constexpr int kCheckValueWidth = 73;
constexpr int kMinimumMemo = 60;

// Where the boxes of one option row stand, relative to the row's value cell.
struct Flow {
    int lines = 1;
    QList<QPoint> places;
};

// Fills lines from left to right and wraps when a box would pass the cell width less 4. The first
// box of a line is never wrapped, so an overwide caption can't cause an empty line. With a 305
// wide cell, the four trigger captions measure 87, 108, 101 and 87: the first two start at 8 and
// 107, the third would end at 227 + 101 = 328, past 301, and opens a second line at y 26. No boxes
// still count as one line.
Flow flowBoxes(const QList<const CheckBoxDef*>& boxes, int cellWidth)
{
    Flow f;
    int x = kBoxInset;
    int line = 0;
    for (const CheckBoxDef* b : boxes) {
        const int w = estimatedBoxWidth(b->caption);
        if (x > kBoxInset && x + w > cellWidth - 4) {
            ++line;
            x = kBoxInset;
        }
        f.places.append(QPoint(x, 2 + kPitch * line));
        x += w + kBoxGap;
    }
    f.lines = line + 1;
    return f;
}

// Boxes with a left of 0 or more already have their place and take no part in the flow. The result
// points into m.boxes, so it holds only while that list is neither grown nor reallocated.
QList<const CheckBoxDef*> rowBoxes(const Member& m, int option)
{
    QList<const CheckBoxDef*> out;
    if (option <= 0)
        return out;
    for (const CheckBoxDef& b : m.boxes)
        if (b.left < 0 && b.row == option)
            out.append(&b);
    return out;
}

// A cursor down one column: m_top is where the next row will start, and adding a row both appends
// its grid to the member's layout and moves the cursor on. It keeps a reference to the member,
// which must outlive it.
class Column {
public:
    Column(Member& m, int left, int width, int top, int labelWidth)
        : m_member(m)
        , m_left(left)
        , m_width(width)
        , m_top(top)
        , m_labelWidth(labelWidth)
    {
    }

    int top() const { return m_top; }
    int left() const { return m_left; }
    int width() const { return m_width; }

    // The height the row takes in this column.
    int heightOf(const PlanRow& row) const
    {
        const Flow f = flowBoxes(rowBoxes(m_member, row.option), m_width - m_labelWidth);
        return kRowHeight + kPitch * (f.lines - 1);
    }

    // Has to reckon the height just as heightOf does, since the overflow test relies on that
    // figure before the row is added.
    void add(const PlanRow& row)
    {
        GridDef g;
        if (row.option > 0) {
            const QList<const CheckBoxDef*> boxes = rowBoxes(m_member, row.option);
            const Flow f = flowBoxes(boxes, m_width - m_labelWidth);
            const int height = kRowHeight + kPitch * (f.lines - 1);
            g = optionRow(row.grid, row.option, m_left, m_top, m_width, m_labelWidth, height);
            if (f.lines > 1) {
                g.style = GridDef::PlainTop;
                // The boxes of a grown row get their places on its lines.
                const int cellLeft = m_left + m_labelWidth + 1;
                // Matched by address, because the flow list gives only const pointers while the
                // places must be written to the member's own boxes. Boxes of a one-line row are
                // not touched and keep their negative left.
                for (int k = 0; k < boxes.size(); ++k) {
                    for (CheckBoxDef& b : m_member.boxes) {
                        if (&b == boxes.at(k)) {
                            b.left = cellLeft + f.places.at(k).x();
                            b.top = m_top + f.places.at(k).y();
                        }
                    }
                }
            }
            // Neighbouring rows share one pixel line as their border, so a 25 high row moves the
            // cursor by 24 and a two-line row of 49 by 48.
            m_top += height - 1;
        } else {
            // Only a row of exactly two fields gets explicit cell widths: in the right column 473
            // splits into 400 for the label and 73 for the value.
            g = grid(row.grid, row.fields, m_left, m_top, m_width, kRowHeight, GridDef::Plain,
                row.valueEditable && row.fields.size() > 1 ? QStringList{row.fields.at(1)} : QStringList{},
                row.fields.size() == 2 ? QList<int>{m_width - kCheckValueWidth, kCheckValueWidth} : QList<int>{});
            m_top += kPitch;
        }
        m_member.layout.grids.append(g);
    }

    // The grid must already be built at top() and be one row high; the cursor moves by a fixed
    // pitch whatever the grid's real height.
    void addGrid(const GridDef& g)
    {
        m_member.layout.grids.append(g);
        m_top += kPitch;
    }

private:
    Member& m_member;
    int m_left;
    int m_width;
    int m_top;
    int m_labelWidth;
};

} // namespace

PlanRow optionAt(const char* grid, int option)
{
    PlanRow r;
    r.grid = QString::fromLatin1(grid);
    r.option = option;
    return r;
}

// Leaves option at 0, which sends the row down the field branch of Column::add. Its value is
// editable whatever the plan's editableFrom says.
PlanRow checkAt(const char* grid, int check)
{
    PlanRow r;
    r.grid = QString::fromLatin1(grid);
    r.fields = {QStringLiteral("CHECK%1ID").arg(check), QStringLiteral("CHECK%1").arg(check)};
    r.valueEditable = true;
    return r;
}

QList<PlanRow> optionRows(int first, int last)
{
    QList<PlanRow> rows;
    for (int n = first; n <= last; ++n) {
        PlanRow r;
        r.grid = n == 1 ? QStringLiteral("optiongrid") : QStringLiteral("option%1grid").arg(n);
        r.option = n;
        rows.append(r);
    }
    return rows;
}

int estimatedBoxWidth(const QString& caption)
{
    // The indicator and its spacing, and a generous width per character
    // (capitals and digits run wider than small letters).
    int width = 24;
    for (const QChar c : caption)
        width += (c.isUpper() || c.isDigit()) ? 9 : 7;
    return width;
}

// The order of the steps matters: the left rows go first because their overflow heads the right
// column, and the signatures come last because they start where the columns end and fill the room
// down to kBottom.
void applyPlan(Member& m, const SheetPlan& plan)
{
    SheetLayout& l = m.layout;
    l = SheetLayout();
    l.size = plan.size;
    l.blockImage = QRect(88, 24, 145, 105);
    l.grids = commonRows({});
    l.texts = commonTexts(kBottom, 848);

    // With the signatures across, room is kept for their heading and a least edit height: 676 - 24
    // - 60 = 592. Nine one-line rows then fit below 363, against thirteen when the limit is 676.
    const int leftBottom = plan.signaturesAcross ? kBottom - kPitch - kMinimumMemo : kBottom;
    Column left(m, kLeft, kLeftWidth, kFirstOptionTop, plan.labelWidth);
    Column right(m, kRight, kRightWidth, kRightTop, plan.labelWidth);
    QList<PlanRow> rightRows;
    bool overflowing = false;
    for (const PlanRow& row : plan.left) {
        // Once one row overflows, all later ones follow it, even a shorter one that would still
        // fit, so the option order is kept.
        if (!overflowing && plan.overflowRight && left.top() + left.heightOf(row) > leftBottom)
            overflowing = true;
        if (overflowing)
            rightRows.append(row);
        else
            left.add(row);
    }
    rightRows += plan.right;
    for (const PlanRow& row : rightRows)
        right.add(row);

    right.addGrid(grid(QStringLiteral("checklistgrid"), {QStringLiteral("CHECKLIST")}, kRight, right.top(), kRightWidth,
        kRowHeight, GridDef::Heading));
    for (int n = 1; n <= plan.checkRows; ++n)
        right.addGrid(checkRow(QStringLiteral("check%1grid").arg(n), n, kRight, right.top(), kRightWidth,
            kCheckValueWidth, n >= plan.editableFrom));
    for (const PlanRow& row : plan.afterChecks)
        right.add(row);

    if (plan.signaturesAcross) {
        // The headings span both columns, so they must start below the longer one.
        const int sigTop = std::max(left.top(), right.top());
        l.grids.append(grid(QStringLiteral("customersiggrid"),
            {QStringLiteral("CUSTOMERSIGID"), QStringLiteral("KORVANSIGID")}, kLeft, sigTop, kAcrossWidth, kRowHeight,
            GridDef::Heading, {}, {kLeftWidth, kAcrossWidth - kLeftWidth}));
        const int editTop = sigTop + kPitch;
        l.memos = {
            {QStringLiteral("customersigedit"), QStringLiteral("CUSTOMERSIG"),
                QRect(kLeft, editTop, kLeftWidth, kBottom - editTop)},
            {QStringLiteral("korvansigedit"), QStringLiteral("KORVANSIG"),
                QRect(kRight, editTop, kRightWidth, kBottom - editTop)},
        };
    } else {
        const int sigTop = right.top();
        l.grids.append(grid(QStringLiteral("customersiggrid"),
            {QStringLiteral("CUSTOMERSIGID"), QStringLiteral("KORVANSIGID")}, kRight, sigTop, kRightWidth, kRowHeight,
            GridDef::Heading, {}, {241, 232}));
        const int editTop = sigTop + kPitch;
        // The edits share a border pixel: 472 + 241 - 1 = 712, and 712 + 233 = 945 is the right
        // edge of the column.
        l.memos = {
            {QStringLiteral("customersigedit"), QStringLiteral("CUSTOMERSIG"), QRect(kRight, editTop, 241, kBottom - editTop)},
            {QStringLiteral("korvansigedit"), QStringLiteral("KORVANSIG"), QRect(712, editTop, 233, kBottom - editTop)},
        };
    }
}

namespace {

void appendBoxes(Member& m, int option, std::initializer_list<BoxItem> boxes)
{
    for (const BoxItem& b : boxes)
        m.boxes.append(rowBox(b.name, b.caption, b.on, option));
}

QStringList itemNames(std::initializer_list<BoxItem> boxes)
{
    QStringList out;
    for (const BoxItem& b : boxes)
        out.append(QString::fromLatin1(b.name));
    return out;
}

} // namespace

void addPair(Member& m, int option, BoxItem first, BoxItem second, const char* a)
{
    appendBoxes(m, option, {first, second});
    // The names are compared by content, not by pointer. If `a` is not the first box's name, the
    // first box becomes the other one, so `a` must name one of the two.
    const char* other = qstrcmp(first.name, a) == 0 ? second.name : first.name;
    m.rules.append(BoxRule::pair(option, QString::fromLatin1(a), QString::fromLatin1(other)));
}

void addFirstMarked(Member& m, int option, std::initializer_list<BoxItem> boxes)
{
    appendBoxes(m, option, boxes);
    m.rules.append(BoxRule::firstMarked(option, itemNames(boxes)));
}

void addWalk(Member& m, int option, std::initializer_list<BoxItem> boxes)
{
    appendBoxes(m, option, boxes);
    m.rules.append(BoxRule::firstMarkedWalk(option, itemNames(boxes)));
}

void addEach(Member& m, int option, std::initializer_list<BoxItem> boxes)
{
    appendBoxes(m, option, boxes);
    m.rules.append(BoxRule::eachMarked(option, itemNames(boxes)));
}

void addTouchPads(Member& m, int option, int count, bool eachMarked)
{
    QStringList names;
    for (int k = 0; k < count; ++k) {
        // The number is padded to two digits in the name but not in the caption: k = 1 gives
        // "tp01box" with "tp0-1", k = 10 gives "tp10box" with "tp0-10".
        const QByteArray name = k == 0 ? QByteArray("tp0box")
                                       : QByteArray("tp") + QByteArray::number(k).rightJustified(2, '0') + "box";
        const QByteArray caption = k == 0 ? QByteArray("tp0") : QByteArray("tp0-") + QByteArray::number(k);
        m.boxes.append(rowBox(name.constData(), caption.constData(), false, option));
        names.append(QString::fromLatin1(name));
    }
    m.rules.append(eachMarked ? BoxRule::eachMarked(option, names) : BoxRule::firstMarkedWalk(option, names));
}

// Only the dual edge box can start checked. As the last of the group, it is also the one checked
// when none of the first three choices is marked.
void addTrigger(Member& m, int option, const char* low, const char* falling, const char* rising, const char* dual,
    bool dualOn)
{
    addFirstMarked(m, option,
        {{low, "low level"}, {falling, "falling edge"}, {rising, "rising edge"}, {dual, "dual edge", dualOn}});
}

} // namespace sheets::layout
