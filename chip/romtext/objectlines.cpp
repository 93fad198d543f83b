/*
 * Turns the text of an object file into checked lines in one fixed form, or into a single fault.
 * readObjectFile loads the text and hands its lines to readObjectLines, which walks them once in
 * file order and stops at the first bad one. objectLinesFault then words that fault from the lines
 * as they were loaded, so the user sees the text of the file itself and not the rewritten form.
 */
#include "chip/romtext/objectlines.h"

#include "chip/romtext/romrows.h"
#include "shared/hexrecord.h"
#include "shared/hextext.h"
#include "shared/installfolder.h"
#include "shared/usertext.h"

#include <algorithm>

namespace rigdesk {

namespace {

// The word line in upper case: "@", the address, the eight words.
QString wordLineText(const WordRow& row)
{
    QString out = QStringLiteral("@") + korvan::inttohex4(row.address);
    for (int w : row.words)
        out += QStringLiteral("  ") + korvan::inttohex4(w);
    return out;
}

} // namespace

ObjectLines readObjectLines(const QStringList& lines, bool eightBit)
{
    ObjectLines out;
    // The lines gathered so far are dropped, so a refusal carries no partial object. ok() looks at
    // why alone, so each call must give a text that is not empty.
    auto fault = [&out](int line, const QString& why) {
        out.lines.clear();
        out.line = line;
        out.why = why;
        return out;
    };
    // Word lines follow one another from address 0000, eight words apart
    // (and once a step up to the second bank): a row out of order, missing
    // or twice is refused here, before anything is taken, as the ROM text's
    // rows are.
    WordRowWalk walk(0);
    // Each record where its file places it: the ROM text's rows have 16-bit
    // addresses, so an extended address other than 0 is no object of it.
    korvan::HexPlacer placer(korvan::HexSpace::sixteenBit(QStringLiteral("the ROM text")));
    for (int l = 0; l < lines.size(); ++l) {
        const QString line = withoutTrailingBlanks(lines.at(l));
        if (eightBit) {
            QString why;
            const std::optional<korvan::HexRecord> record = korvan::HexRecord::read(line, korvan::HexSum::Checked, &why);
            if (!record) {
                if (korvan::hexSumMismatch(line))
                    why += QStringLiteral(" (the record is damaged, or it was saved by \"ROM To OPT And  OBJ\" of an "
                                          "earlier version, which wrote 00 in place of every checksum: take the "
                                          "object out of its ROM text again)");
                return fault(l, QStringLiteral("not a whole Intel HEX record: ") + why);
            }
            // One placer sees the records in file order, because an extended address record
            // decides where the records after it land.
            if (const korvan::HexPlacer::Place place = placer.take(*record, l); !place.taken)
                return fault(l, QStringLiteral("no record of the ROM text: ") + place.why);
            out.lines << record->text();
        } else if (l == 0) {
            if (!line.isEmpty())
                return fault(l, QStringLiteral("not empty: the first line of a word-line object carries no code"));
            // The empty line is kept, so an index into the result stays the same as the line's
            // index in the file.
            out.lines << QString();
        } else {
            // The "@" is tested and cut off here; readWordRow gets the address and the words that
            // follow.
            const std::optional<WordRow> row =
                line.startsWith(QLatin1Char('@')) ? readWordRow(line.mid(1)) : std::nullopt;
            if (!row)
                return fault(l, QStringLiteral("not a word line (\"@\", four hex digits of the address and eight "
                                               "words of four hex digits, two blanks before each)"));
            if (const QString why = walk.next(row->address); !why.isEmpty())
                return fault(l, why);
            out.lines << wordLineText(*row);
        }
    }
    // Word lines have no end mark, so a cut can be noticed by a missing end record in the 8-bit
    // form alone. An empty 8-bit file fails here as well and is reported at line index 0, where
    // size minus one would give -1.
    if (eightBit) {
        const std::optional<korvan::HexRecord> last =
            out.lines.isEmpty() ? std::nullopt : korvan::HexRecord::read(out.lines.last(), korvan::HexSum::Checked);
        if (!last || last->type() != korvan::HexRecord::EndType)
            return fault(std::max(0, int(lines.size()) - 1), QStringLiteral("the last line is no end record (\":00000001FF\"): the "
                                                               "object may have been cut short"));
    }
    return out;
}

QString objectLinesFault(const ObjectLines& read, const QStringList& lines, const QString& fileShown)
{
    const QString file = fileShown.isEmpty() ? QStringLiteral("Object file")
                                             : QStringLiteral("Object file ") + korvan::shownPath(fileShown);
    // value() gives an empty excerpt when the line does not exist, as with an empty file. The four
    // texts go in with one arg call, so a "%1" inside the path or excerpt is not taken for a place
    // marker.
    return QStringLiteral("%1, line %2 (\"%3\"): %4.")
        .arg(file, QString::number(read.line + 1), korvan::lineExcerpt(lines.value(read.line)), read.why);
}

ObjectFile readObjectFile(const QString& path, bool eightBit, const QString& shown)
{
    ObjectFile out;
    const QString named = shown.isEmpty() ? path : shown;
    QStringList lines;
    const korvan::UserTextRead r = korvan::readUserText(path, korvan::UserTextKind::ObjectFile, lines);
    if (r.outcome == korvan::UserTextRead::Missing) {
        out.outcome = ObjectFile::Missing;
        out.fault = r.error;
        return out;
    }
    if (r.outcome == korvan::UserTextRead::Refused) {
        out.outcome = ObjectFile::Refused;
        out.fault = QStringLiteral("Object file ") + korvan::shownPath(named) + QLatin1Char('\n') + r.error;
        return out;
    }
    ObjectLines object = readObjectLines(lines, eightBit);
    if (!object.ok()) {
        out.outcome = ObjectFile::Refused;
        out.fault = objectLinesFault(object, lines, named);
        return out;
    }
    out.lines = std::move(object.lines);
    return out;
}

} // namespace rigdesk
