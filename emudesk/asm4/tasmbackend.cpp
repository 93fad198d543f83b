#include "emudesk/asm4/tasmbackend.h"

#include "emudesk/asm4/codeoptiontexts.h"
#include "emudesk/asmbase/hexrecords.h"

#include "shared/hextext.h"
#include "shared/treefile.h"

#include <QHash>

namespace emudesk::asm4 {

bool tasmListingSucceeded(const QStringList& listing)
{
    return !listing.isEmpty() && listing.last() == kTasmSuccessLine;
}

std::optional<QString> cadRomStartText(const QStringList& cadLines)
{
    if (cadLines.size() < 3)
        return std::nullopt;
    const QString text = cadLines.at(2).mid(9);
    if (text.size() != 4)
        return std::nullopt;
    const QString upper = text.toUpper();
    if (!korvan::isUpperHexText(upper))
        return std::nullopt;
    return upper;
}

QStringList blankRomMap(const QString& startText)
{
    QStringList rows;
    const int start = korvan::hextoword(startText);
    QString row = startText + QStringLiteral("  ");
    for (int a = start; a <= 0xFFFF; ++a) {
        row += QStringLiteral("00 ");
        if ((a + 1) % 16 == 0) {
            rows << row;
            row = korvan::inttohex4(a + 1) + QStringLiteral("  ");
        }
    }
    return rows;
}

RomMapResult buildRomMap(const QString& startText, const QStringList& objectLines)
{
    RomMapResult r;
    if (objectLines.isEmpty() || objectLines.last() != kHexEndRecord) {
        r.status = RomMapResult::NoEndRecord;
        r.line = int(objectLines.size()) - 1;
        return r;
    }
    r.rows = blankRomMap(startText);
    // The first row that begins with a block's address.
    QHash<QString, int> rowOf;
    for (int i = int(r.rows.size()) - 1; i >= 0; --i)
        rowOf.insert(r.rows.at(i).left(4), i);

    for (int li = 0; li + 1 < objectLines.size(); ++li) {
        HexRecord rec;
        QString why;
        if (!parseHexRecord(objectLines.at(li), 1, &rec, &why)) {
            r.status = RomMapResult::BadRecord;
            r.line = li;
            r.why = why;
            return r;
        }
        const QString key = rec.text.mid(3, 3).toUpper() + QLatin1Char('0');
        auto it = rowOf.constFind(key);
        if (it == rowOf.constEnd()) {
            r.status = RomMapResult::OutOfRom;
            r.line = li;
            return r;
        }
        int row = it.value();
        int column = 6 + 3 * korvan::hexvalue(rec.text.mid(6, 1));
        for (int b = 0; b < rec.count; ++b) {
            QString& target = r.rows[row];
            const int groups = int(target.size() - 6) / 3;
            if (column >= 6 + 3 * groups) {
                // Past the last byte of the row: on in the next row.
                if (++row >= r.rows.size()) {
                    r.status = RomMapResult::OutOfRom;
                    r.line = li;
                    return r;
                }
                column = 6;
            }
            r.rows[row].replace(column, 2, rec.unitText(b, 1));
            column += 3;
        }
    }
    return r;
}

QStringList tasmOptionFileLines(const QStringList& templateLines, const korvan::TreeNode* chipOptions, int chiptype)
{
    QStringList lines = templateLines;
    const int n = chipOptions ? chipOptions->childCount() : 0;
    for (int i = 0; i < n; ++i)
        if (lines.size() > 3)
            lines.removeAt(3);

    auto insertAt = [&lines](int index, const QString& text) {
        if (index >= lines.size())
            lines.append(text);
        else
            lines.insert(std::max(0, index), text);
    };
    auto deleteAt = [&lines](int index) {
        if (index >= 0 && index < lines.size())
            lines.removeAt(index);
    };
    auto text = [chiptype](int slot, int position) {
        return codeOptionText(CodeOptionTable::Outside, chiptype, slot, position);
    };
    // The line of option k: its text, or where the table holds none the
    // template's own line k + 3 (the touch-pad tools' lines are never
    // blanked); an empty line only where the template has no line there.
    auto optionLine = [&](int k, int position) {
        const QString t = text(k + 1, position);
        return t.isEmpty() && k + 3 < templateLines.size() ? templateLines.at(k + 3) : t;
    };
    // An extra line of a chip type's rule replaces the line deleted for it;
    // without a text the line stays.
    auto replaceLine = [&](int deleteIndex, int insertIndex, const QString& t) {
        if (t.isEmpty())
            return;
        deleteAt(deleteIndex);
        insertAt(insertIndex, t);
    };
    const bool clockTriple = chiptype == 2 || chiptype == 11 || chiptype == 12;

    for (int k = 0; k < n; ++k) {
        const korvan::TreeNode* option = chipOptions->child(k);
        const int choices = option->childCount();
        auto marked = [option](int i) {
            const korvan::TreeNode* c = option->child(i);
            return c && c->childCount() > 0;
        };
        if (choices == 2) {
            insertAt(k + 3, optionLine(k, marked(0) ? 1 : 0));
            if (k == 8 && (chiptype == 31 || chiptype == 32 || chiptype == 55))
                replaceLine(12, 11, text(k + 2, 1));
        } else if (choices == 3) {
            const int p = marked(0) ? 0 : marked(1) ? 1 : 2;
            insertAt(k + 3, optionLine(k, p));
            if (p < 2) {
                if (clockTriple) {
                    replaceLine(4, k + 4, text(k + 2, 1));
                } else if (chiptype == 19) {
                    // Type 19 keeps its RC/resonator texts in slot 10 (slot 9
                    // is its transistor option, which has a line of its own).
                    replaceLine(4, k + 4, text(k + 10, 1));
                }
            } else if (clockTriple) {
                replaceLine(4, k + 3, text(k + 1, 0));
            }
        } else if (choices != 4) {
            // No text for an option of another choice count: its line stays.
            if (k + 3 < templateLines.size())
                insertAt(k + 3, templateLines.at(k + 3));
        } else {
            if (marked(0))
                continue;
            if (lines.size() > 1)
                lines[1] = lines.at(1) + QStringLiteral(" multiple programming");
            // Its line goes one further down; without a text, the line the
            // template has for the option goes there.
            const QString t = text(k + 2, marked(1) ? 1 : marked(2) ? 2 : 3);
            if (!t.isEmpty())
                insertAt(k + 4, t);
            else if (k + 3 < templateLines.size())
                insertAt(k + 4, templateLines.at(k + 3));
        }
    }
    return lines;
}

} // namespace emudesk::asm4
