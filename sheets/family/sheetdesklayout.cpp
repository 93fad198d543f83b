/*
 * Turns a few coordinates into the grids, signature boxes and texts of a desk sheet. The row
 * functions return finished definitions, so a sheet with places of its own can call them one by
 * one. deskSheet instead puts a whole layout together from a short description: file rows and
 * options on the left, further options and the checks on the right, then signatures and footer
 * placed from where those end. Nothing here keeps state between calls.
 */
#include "sheets/family/sheetdesklayout.h"

#include "sheets/family/members.h"

namespace sheets::desklayout {

using layout::grid;

// Eight rows hang on a running top and follow each other by at.pitch, whatever their height;
// CONFIRM is placed apart. RELEASEOPTION ends up at firstTop + 7 * pitch, so option rows go on at
// firstTop + 8 * pitch.
QList<GridDef> fileRows(const FileRows& at)
{
    const int l = at.left, w = at.width, h = at.height;
    int top = at.firstTop;
    QList<GridDef> rows;
    rows.append(grid(QStringLiteral("confirmgrid"), {QStringLiteral("CONFIRM")}, at.confirmLeft, at.confirmTop,
        at.confirmWidth, h, GridDef::HeadingCentred));
    rows.append(grid(QStringLiteral("titlegrid"), {QStringLiteral("TITLE")}, l, top, w, h, GridDef::Centred));
    top += at.pitch;
    // The last column takes the rest, so the four add up to w: 163 for a width of 465. The width
    // has to exceed 302.
    const QList<int> four = {92, 130, 80, w - 302};
    rows.append(grid(QStringLiteral("customergrid"),
        {QStringLiteral("CUSTOMERID"), QStringLiteral("CUSTOMER"), QStringLiteral("DATEID"), QStringLiteral("DATE")}, l, top,
        w, h, GridDef::Plain, {QStringLiteral("CUSTOMER")}, four));
    top += at.pitch;
    rows.append(grid(QStringLiteral("projectgrid"),
        {QStringLiteral("PROJECTID"), QStringLiteral("PROJECT"), QStringLiteral("CODENOID"), QStringLiteral("CODENO")}, l,
        top, w, h, GridDef::Plain, {QStringLiteral("PROJECT")}, four));
    top += at.pitch;
    rows.append(grid(QStringLiteral("releasefilegrid"), {QStringLiteral("RELEASEFILE")}, l, top, w, h, GridDef::Heading));
    top += at.pitch;
    const QList<int> two = {190, w - 190};
    rows.append(grid(QStringLiteral("maskfilegrid"), {QStringLiteral("MASKFILEID"), QStringLiteral("MASKFILE")}, l, top, w,
        h, GridDef::Plain, {}, two));
    top += at.pitch;
    rows.append(grid(QStringLiteral("codefilegrid"), {QStringLiteral("CODEFILEID"), QStringLiteral("CODEFILE")}, l, top, w,
        at.codeFileHeight, GridDef::Plain, {}, two));
    top += at.pitch;
    rows.append(grid(QStringLiteral("checksumgrid"), {QStringLiteral("CHECKSUMID"), QStringLiteral("CHECKSUM")}, l, top, w,
        h, GridDef::Plain, {}, two));
    top += at.pitch;
    rows.append(grid(QStringLiteral("releaseoptiongrid"), {QStringLiteral("RELEASEOPTION")}, l, top, w, h,
        GridDef::Heading));
    return rows;
}

GridDef optionGrid(const QString& name, int n, int left, int top, int width, int height, int labelWidth)
{
    // Row 3 shows OPTION3ID and OPTION3; a width of 465 with a label of 190 leaves 275 for the
    // value.
    return grid(name, {QStringLiteral("OPTION%1ID").arg(n), QStringLiteral("OPTION%1").arg(n)}, left, top, width, height,
        GridDef::Plain, {}, {labelWidth, width - labelWidth});
}

GridDef checkGrid(const QString& name, int n, int left, int top, const QStringList& editable, int width, int height,
    int valueWidth)
{
    // Here the value width is given and the label takes the rest, the reverse of optionGrid.
    return grid(name, {QStringLiteral("CHECK%1ID").arg(n), QStringLiteral("CHECK%1").arg(n)}, left, top, width, height,
        GridDef::Plain, editable, {width - valueWidth, valueWidth});
}

GridDef signatureHeadings(int left, int top, int width, int height, int split)
{
    return grid(QStringLiteral("customersiggrid"), {QStringLiteral("CUSTOMERSIGID"), QStringLiteral("KORVANSIGID")}, left,
        top, width, height, GridDef::Heading, {}, {split, width - split});
}

QList<MemoDef> signatureEdits(const QRect& customer, const QRect& korvan)
{
    return {
        {QStringLiteral("customersigedit"), QStringLiteral("CUSTOMERSIG"), customer},
        {QStringLiteral("korvansigedit"), QStringLiteral("KORVANSIG"), korvan},
    };
}

QRect atLeast(const QRect& r, int width)
{
    return QRect(r.topLeft(), QSize(std::max(r.width(), width), r.height()));
}

// The date grows to the left: its right edge stays where the form has it.
QRect atLeastToTheLeft(const QRect& r, int width)
{
    // Keeps left + width: 848 and 97 end at 945, so a minimum of 120 would move the left edge to
    // 825.
    return r.width() >= width ? r : QRect(r.left() + r.width() - width, r.top(), width, r.height());
}

QList<TextDef> texts(const QPoint& company1, const QPoint& company2, const QRect& version, const QRect& date)
{
    return {
        {QStringLiteral("company1text"), QStringLiteral("COMPANY1"), QRect(company1, QSize(553, 33)), 24, true},
        {QStringLiteral("company2text"), QStringLiteral("COMPANY2"), QRect(company2, QSize(433, 33)), 24, true},
        {QStringLiteral("vetsiontext"), QStringLiteral("VERSION"), atLeast(version, kVersionWidth), 16, false},
        {QStringLiteral("datetext"), QStringLiteral("BOTTOMDATE"), atLeastToTheLeft(date, kDateWidth), 16, false},
    };
}

CheckBoxDef placed(const char* name, const char* caption, bool checked, int left, int top)
{
    return layout::placedBox(name, caption, checked, left, top);
}

SheetLayout deskSheet(const DeskSheet& d)
{
    SheetLayout l;
    l.blockImage = QRect(88, 24, 145, 105);
    l.grids = fileRows({});
    // Keeps the loop within the list when fewer grids are given than the left column may hold.
    const int leftRows = std::min(d.leftOptionRows, int(d.optionGrids.size()));
    int leftEnd = 363;
    for (int i = 0; i < leftRows; ++i) {
        // The 363 is fixed, so it has to match the place where the rows of fileRows({}) end.
        l.grids.append(optionGrid(d.optionGrids.at(i), i + 1, 8, 363 + 24 * i, 465, 25, d.optionLabelWidth));
        leftEnd = 363 + 24 * i + 25;
    }
    const int right = 472, rightWidth = d.width - 39 - right;
    int top = 171;
    // Options beyond the left column go on here with their numbering unbroken; without them the
    // check list starts at 171.
    for (int i = leftRows; i < d.optionGrids.size(); ++i, top += 24)
        l.grids.append(optionGrid(d.optionGrids.at(i), i + 1, right, top, rightWidth, 25, d.optionLabelWidth));
    l.grids.append(grid(QStringLiteral("checklistgrid"), {QStringLiteral("CHECKLIST")}, right, top, rightWidth, 25,
        GridDef::Heading));
    top += 24;
    for (const CheckRowDef& c : d.checkRows) {
        l.grids.append(checkGrid(c.grid, c.n, right, top, c.editable, rightWidth, 25, d.checkValueWidth));
        top += 24;
    }
    l.grids.append(signatureHeadings(right, top, rightWidth, 25, 241));
    const int editTop = top + 24;
    // A given height wins and leaves 40 pixels for the footer whatever the rows need, so it must
    // exceed editTop + 40. Otherwise the boxes reach 8 below the left column or further: nine left
    // options end at 580, which gives 588 and a sheet 628 high unless minEditHeight asks for more.
    const int bottom = d.height > 0 ? d.height - 40 : std::max(leftEnd + 8, editTop + d.minEditHeight);
    l.memos = signatureEdits(QRect(right, editTop, 241, bottom - editTop),
        QRect(right + 240, editTop, rightWidth - 240, bottom - editTop));
    l.texts = texts(QPoint(200, 40), QPoint(256, 88), QRect(8, bottom + 4, 160, 25), QRect(d.width - 150, bottom + 4, 120, 25));
    l.size = QSize(d.width, d.height > 0 ? d.height : bottom + 40);
    return l;
}

QStringList optionGridNames(int last)
{
    QStringList names;
    // A last of 3 gives optiongrid, option2grid and option3grid; below 1 the list is empty.
    for (int n = 1; n <= last; ++n)
        names.append(n == 1 ? QStringLiteral("optiongrid") : QStringLiteral("option%1grid").arg(n));
    return names;
}

QList<CheckRowDef> checkRows(int last, int editableFrom)
{
    QList<CheckRowDef> rows;
    // With last 7 and editableFrom 6, CHECK6 and CHECK7 are editable, but not their labels; an
    // editableFrom above last makes none editable.
    for (int n = 1; n <= last; ++n)
        rows.append({QStringLiteral("check%1grid").arg(n), n,
            n >= editableFrom ? QStringList{QStringLiteral("CHECK%1").arg(n)} : QStringList{}});
    return rows;
}

} // namespace sheets::desklayout
