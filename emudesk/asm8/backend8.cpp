/*
 * Trims a listing and turns an assembler's HEX records into rows of program words.
 * buildObjectRows() takes the ROM size from the CAD lines, lays out zeroed rows for it, then
 * passes the HEX lines in order through a parser and a placer before it overwrites the row text.
 * It stops at the first line at fault and reports its index.
 */
#include "emudesk/asm8/backend8.h"

#include "emudesk/asmbase/cadinfo.h"
#include "emudesk/asmbase/hexrecords.h"

#include "shared/hextext.h"

namespace emudesk::asm8 {

QStringList cutSymbolTable(const QStringList& listing)
{
    for (int i = 0; i < listing.size(); ++i)
        if (listing.at(i).contains(QLatin1String("Symbol Table:")))
            return listing.mid(0, std::max(0, i - 1));
    return listing.mid(0, std::max<qsizetype>(0, listing.size() - 2));
}

ObjectRowsResult buildObjectRows(const QStringList& cadLines, const QStringList& hexLines)
{
    ObjectRowsResult r;
    const auto words = asm4::cadRomWords(cadLines);
    if (!words || *words / 8 < 1 || *words > kFirstNonProgramWord) {
        r.status = ObjectRowsResult::NoRomSize;
        return r;
    }
    const int romRows = *words / 8;
    // This empty line shifts the rows by one: word address a is in r.rows[a / 8 + 1].
    r.rows << QString();
    for (int i = 0; i < romRows; ++i) {
        QString row = QLatin1Char('@') + korvan::inttohex4(8 * i);
        for (int c = 0; c < 8; ++c)
            row += QStringLiteral("  0000");
        r.rows << row;
    }
    // Each record where its file places it (word addresses of 16 bits).
    korvan::HexPlacer placer(korvan::HexSpace::sixteenBit(QStringLiteral("the program image"), 2));
    for (int li = 0; li < hexLines.size(); ++li) {
        asm4::HexRecord rec;
        QString why;
        korvan::HexPlacer::Place place;
        if (asm4::parseHexRecord(hexLines.at(li), 2, &rec, &why)) {
            place = placer.take(rec.record, li);
            why = place.why;
        }
        if (!place.taken) {
            r.status = ObjectRowsResult::BadRecord;
            r.line = li;
            r.why = why;
            return r;
        }
        // Skipped only after the placer has taken the record, so a faulty line is still reported
        // at these addresses.
        if (!place.data || rec.count == 0 || rec.address >= kFirstNonProgramWord)
            continue;
        // Tested before any word is laid down: with 128 rows (0x400 words), 4 words at 0x3FE end
        // at 0x402 and are refused whole.
        if (rec.address + rec.count > 8 * romRows) {
            r.status = ObjectRowsResult::OutOfRom;
            r.line = li;
            return r;
        }
        int line = rec.address / 8 + 1;
        int column = rec.address % 8;
        for (int m = 0; m < rec.count; ++m) {
            r.rows[line].replace(7 + 6 * column, 4, rec.unitText(m, 2).toUpper());
            if (++column == 8) {
                column = 0;
                ++line;
            }
        }
    }
    return r;
}

} // namespace emudesk::asm8
