#include "emudesk/asm4/tasmbackend.h"
#include "chip/romtext/optionlines.h"

#include "emudesk/asm4/codeoptiontexts.h"
#include "emudesk/asm4/optionfile.h"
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

    // Each record where its file places it: an extended address other than
    // 0 would move the records that follow off the 16-bit ROM map.
    korvan::HexPlacer placer(korvan::HexSpace::sixteenBit(QStringLiteral("the ROM map")));
    for (int li = 0; li + 1 < objectLines.size(); ++li) {
        HexRecord rec;
        QString why;
        korvan::HexPlacer::Place place;
        if (parseHexRecord(objectLines.at(li), 1, &rec, &why)) {
            place = placer.take(rec.record, li);
            why = place.why;
        }
        if (!place.taken) {
            r.status = RomMapResult::BadRecord;
            r.line = li;
            r.why = why;
            return r;
        }
        if (!place.data)
            continue;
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
    auto text = [chiptype](int slot, int position) {
        return codeOptionText(CodeOptionTable::Outside, chiptype, slot, position);
    };
    // The line of option k is replaced only where the template has it and
    // the table holds a text for it.
    auto put = [&lines](int index, const QString& t) {
        if (!t.isEmpty() && index >= 0 && index < lines.size())
            lines[index] = t;
    };
    // Where the table holds no text: the chosen choice's own line.
    auto putOwn = [&](int k, const QString& t) {
        put(k + 3, t.isEmpty() ? rigdesk::untabledOptionLine(chipOptions->child(k), templateLines, k + 3) : t);
    };
    // The clock's RC/resonator line, by its option number, after the
    // option lines.
    auto companion = [&lines, n](const QString& label) {
        for (int i = 3 + n; i < lines.size(); ++i)
            if (lines.at(i).startsWith(label + QLatin1Char(' ')))
                return i;
        return -1;
    };
    const bool clockTriple = chiptype == 2 || chiptype == 11 || chiptype == 12;
    const bool clockNine = chiptype == 19 || chiptype == 38;

    for (int k = 0; k < n; ++k) {
        const korvan::TreeNode* option = chipOptions->child(k);
        const int choices = option->childCount();
        auto marked = [option](int i) {
            const korvan::TreeNode* c = option->child(i);
            return c && c->childCount() > 0;
        };
        if (choices == 2) {
            putOwn(k, text(k + 1, marked(0) ? 1 : 0));
            // Types 31, 32, 55 write their RC/resonator line as a resonator,
            // where the template has one.
            if (k == 8 && (chiptype == 31 || chiptype == 32 || chiptype == 55))
                put(companion(QStringLiteral("OPTION9")), text(k + 2, 1));
        } else if (choices == 3) {
            const int p = marked(0) ? 0 : marked(1) ? 1 : 2;
            if (clockTriple) {
                // The third choice (RC) is the 455K line and "OPTION2 0 RC
                // SELECT"; the others "OPTION2 1 RESONATOR SELECT".
                putOwn(k, text(k + 1, p < 2 ? p : 0));
                put(companion(QStringLiteral("OPTION2")), p < 2 ? text(k + 2, 1) : text(k + 1, 2));
            } else {
                putOwn(k, text(k + 1, p));
                if (clockNine)
                    put(companion(QStringLiteral("OPTION9")), text(k + 10, p < 2 ? 1 : 0));
            }
        } else if (choices == 4) {
            const int p = marked(0) ? 0 : marked(1) ? 1 : marked(2) ? 2 : 3;
            putOwn(k, text(k + 2, p));
            if (p > 0 && lines.size() > 1)
                lines[1] = lines.at(1) + QStringLiteral(" multiple programming");
        } else {
            // Options of other choice counts have no text in the outside
            // table: the chosen choice's own line.
            putOwn(k, QString());
        }
    }
    return lines;
}

} // namespace emudesk::asm4
