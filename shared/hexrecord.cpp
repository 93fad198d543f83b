/*
 * Turns lines of Intel HEX text into records and back, and lays the records of a whole file out at
 * absolute addresses. A line passes wellFormed(), then the length, checksum and type tests of
 * read(); HexPlacer::take() adds the extended address in force and tests the space, and
 * readHexRecords() runs both over the lines in order. That order matters, because the placer keeps
 * the last extended address between calls. Writing goes the other way: text() builds the line from
 * the bytes held and works out the checksum afresh. Failures come back as a reason text, which the
 * caller may show.
 */
#include "shared/hexrecord.h"

#include "shared/hextext.h"

#include <algorithm>

namespace korvan {

namespace {

const char kHex[] = "0123456789ABCDEF";

void appendByte(QString& text, int value)
{
    text += QLatin1Char(kHex[(value >> 4) & 0xF]);
    text += QLatin1Char(kHex[value & 0xF]);
}

// Needs hex letters at both i and i + 1: hexDigitValue() gives -1 for anything else, which would
// silently spoil the value. So callers run wellFormed() or test the letters first.
int byteAt(const QString& s, qsizetype i)
{
    return hexDigitValue(s.at(i)) * 16 + hexDigitValue(s.at(i + 1));
}

void setWhy(QString* why, const QString& text)
{
    if (why)
        *why = text;
}

// The reason set, for a step that returns false.
[[nodiscard]] bool fail(QString* why, const QString& text)
{
    setWhy(why, text);
    return false;
}

// The low byte of the sum of every byte of the line from its count on, the
// checksum included: 0 for a record whose checksum matches. The line is ":"
// and an even number of hex letters.
int lineSum(const QString& line)
{
    int sum = 0;
    for (qsizetype i = 1; i + 1 < line.size(); i += 2)
        sum += byteAt(line, i);
    // ":00000001FF" sums to 01 + FF = 100, whose low byte is 0.
    return sum & 0xFF;
}

// The line as a record's letters: ":" then hex letters, an even number of
// them, at least count, address, type and checksum.
[[nodiscard]] bool wellFormed(const QString& line, QString* why)
{
    // The shortest record has 11 characters: the colon, two letters of count, four of address, two
    // of type and two of checksum.
    if (!line.startsWith(QLatin1Char(':')) || line.size() < 11)
        return fail(why, QStringLiteral("not a HEX record"));
    for (qsizetype i = 1; i < line.size(); ++i)
        if (hexDigitValue(line.at(i)) < 0)
            return fail(why, QStringLiteral("not a hex letter at character %1").arg(i + 1));
    // With an odd number the last letter would have no partner, and reading the checksum from the
    // end would start in the middle of a byte.
    if ((line.size() - 1) % 2 != 0)
        return fail(why, QStringLiteral("odd number of hex letters"));
    return true;
}

// "0400", "10000": an address as four hex letters at least.
QString addressText(qint64 address)
{
    return QStringLiteral("%1").arg(address, 4, 16, QLatin1Char('0')).toUpper();
}

QString typeName(int type)
{
    // The default can stand for data: typeFault() turns unknown types away before it asks for a
    // name, and take() asks only for extended address types.
    switch (type) {
    case HexRecord::EndType: return QStringLiteral("an end record (01)");
    case HexRecord::SegmentAddressType: return QStringLiteral("an extended segment address record (02)");
    case HexRecord::SegmentStartType: return QStringLiteral("a start segment address record (03)");
    case HexRecord::LinearAddressType: return QStringLiteral("an extended linear address record (04)");
    case HexRecord::LinearStartType: return QStringLiteral("a start linear address record (05)");
    default: return QStringLiteral("a data record (00)");
    }
}

// What is wrong with a record of its type holding `bytes` data bytes; empty
// when it holds what its type holds.
QString typeFault(int type, qsizetype bytes)
{
    qsizetype due = 0;
    switch (type) {
    case HexRecord::DataType: return QString();
    case HexRecord::EndType: due = 0; break;
    case HexRecord::SegmentAddressType:
    case HexRecord::LinearAddressType: due = 2; break;
    case HexRecord::SegmentStartType:
    case HexRecord::LinearStartType: due = 4; break;
    default:
        return QStringLiteral("its record type %1 is none of Intel HEX's six (00 to 05)")
            .arg(QStringLiteral("%1").arg(type, 2, 16, QLatin1Char('0')).toUpper());
    }
    if (bytes == due)
        return QString();
    return QStringLiteral("%1 holds %2 data bytes, this one %3").arg(typeName(type)).arg(due).arg(bytes);
}

} // namespace

HexRecord::HexRecord(int address, QByteArray data, int type)
    : m_address(quint16(address & 0xFFFF)), m_type(quint8(type & 0xFF)), m_data(std::move(data))
{
    // The count is written as two hex letters, so 255 is the largest a record can state.
    if (m_data.size() > 255)
        m_data.truncate(255);
}

bool HexRecord::setByte(int index, quint8 value)
{
    if (index < 0 || index >= m_data.size())
        return false;
    m_data[index] = char(value);
    return true;
}

bool HexRecord::setBytes(int index, const QByteArray& bytes)
{
    // An empty replacement passes for an index up to the size and changes nothing. Any other
    // covers just as many bytes as it brings, so the record's count stays as it was.
    if (index < 0 || index + bytes.size() > m_data.size())
        return false;
    m_data.replace(index, bytes.size(), bytes);
    return true;
}

quint8 HexRecord::checksum() const
{
    int sum = int(m_data.size()) + (m_address >> 8) + (m_address & 0xFF) + m_type;
    // char may be signed; the cast makes C4 count as 196 and not as -60.
    for (char b : m_data)
        sum += quint8(b);
    // For address F000 and data C4 AC the sum is 02 + F0 + 00 + 00 + C4 + AC = 262, its low byte
    // is 62, and 100 - 62 gives 9E. The outer mask turns 100 into 00 when the low byte is 0.
    return quint8((0x100 - (sum & 0xFF)) & 0xFF);
}

QString HexRecord::text() const
{
    QString out;
    out.reserve(11 + 2 * m_data.size());
    out += QLatin1Char(':');
    appendByte(out, int(m_data.size()));
    appendByte(out, m_address >> 8);
    appendByte(out, m_address & 0xFF);
    appendByte(out, m_type);
    for (char b : m_data)
        appendByte(out, quint8(b));
    appendByte(out, checksum());
    return out;
}

std::optional<HexRecord> HexRecord::read(const QString& line, HexSum sum, QString* why, int unitBytes)
{
    if (!wellFormed(line, why))
        return std::nullopt;
    // The 11 characters that wellFormed() asks for cover the fixed fields: count at 1, address at
    // 3 and 5, type at 7. Data starts at 9.
    const int count = byteAt(line, 1);
    // Only a data record counts in the file's units: an address, start or
    // end record of a word file holds what its type holds, counted in bytes
    // as in every Intel HEX file.
    const int type = byteAt(line, 7);
    const int unit = type == DataType ? unitBytes : 1;
    // Must come before the data is read, since the loop below takes its indexes from count. Count
    // 02 needs 11 + 4 = 15 characters in a byte file, but 11 + 8 = 19 for a data record of a word
    // file.
    if (line.size() != 11 + 2 * unit * count) {
        setWhy(why, QStringLiteral("length does not match its count"));
        return std::nullopt;
    }
    if (sum == HexSum::Checked && lineSum(line) != 0) {
        // Holds a value here: the line is well formed, and a sum other than 0 means that the found
        // and the due checksum differ.
        const std::optional<HexSumMismatch> m = hexSumMismatch(line);
        setWhy(why, QStringLiteral("check sum wrong: %1 where its bytes give %2").arg(m->found, m->due));
        return std::nullopt;
    }
    if (const QString fault = typeFault(type, unit * count); !fault.isEmpty()) {
        setWhy(why, fault);
        return std::nullopt;
    }
    QByteArray data;
    data.reserve(unit * count);
    for (int i = 0; i < unit * count; ++i)
        data.append(char(byteAt(line, 9 + 2 * i)));
    HexRecord record(byteAt(line, 3) * 256 + byteAt(line, 5), QByteArray(), type);
    // A word record's data may be longer than a byte count says: kept whole.
    record.m_data = data;
    return record;
}

std::optional<HexSumMismatch> hexSumMismatch(const QString& line)
{
    if (!wellFormed(line, nullptr))
        return std::nullopt;
    // The last two letters are the checksum; taking it out of the full sum leaves the sum of the
    // other bytes. For ":00000001FE" the full sum is FF, the rest FF - FE = 01, and the due value
    // 100 - 01 = FF. The mask on rest also covers a full sum smaller than found, where the
    // difference is negative.
    const int found = byteAt(line, line.size() - 2);
    const int rest = (lineSum(line) - found) & 0xFF;
    const int due = (0x100 - rest) & 0xFF;
    if (found == due)
        return std::nullopt;
    QString f;
    QString d;
    appendByte(f, found);
    appendByte(d, due);
    return HexSumMismatch{f, d};
}

// The changes go into a record of its own, and line is assigned only after every test has passed.
// The whole line is then written anew, so lower-case hex letters elsewhere in it come out upper
// case too.
bool patchHexRecord(QString& line, int column, const QString& letters, QString* why)
{
    std::optional<HexRecord> record = HexRecord::read(line, HexSum::Recomputed, why);
    if (!record)
        return false;
    // Two letters make a byte, so only the odd columns from 9 on begin one. The messages count
    // characters from 1: column 9 with four letters is named as characters 10 to 13.
    if (column < 9 || (column - 9) % 2 != 0 || letters.size() % 2 != 0)
        return fail(why, QStringLiteral("characters %1 to %2 are not whole data bytes of the record")
                             .arg(column + 1)
                             .arg(column + letters.size()));
    QByteArray bytes;
    for (qsizetype i = 0; i < letters.size(); i += 2) {
        if (hexDigitValue(letters.at(i)) < 0 || hexDigitValue(letters.at(i + 1)) < 0)
            return fail(why, QStringLiteral("\"%1\" is not hex").arg(letters));
        bytes.append(char(byteAt(letters, i)));
    }
    // Column 9 is byte 0, column 11 is byte 1. Two new bytes at column 11 of a record with two
    // data bytes would end at 3, past its size, and are refused.
    if (!record->setBytes((column - 9) / 2, bytes))
        return fail(why, QStringLiteral("characters %1 to %2 lie past the record's %3 data bytes")
                             .arg(column + 1)
                             .arg(column + letters.size())
                             .arg(record->count()));
    line = record->text();
    return true;
}

HexSpace HexSpace::sixteenBit(const QString& what, int unitBytes)
{
    // The empty range list makes take() pass its range test, not refuse every address.
    return HexSpace{{}, false, what, unitBytes};
}

HexSpace HexSpace::anywhere()
{
    return HexSpace{{{0, 0xFFFFFFFFLL}}, true, QStringLiteral("an Intel HEX file"), 1};
}

QString HexSpace::rangesText() const
{
    QStringList parts;
    for (const Range& r : ranges)
        parts << addressText(r.first) + QStringLiteral(" to ") + addressText(r.last);
    // One range or none needs no "and", and takeLast() below must have a part to take.
    if (parts.size() < 2)
        return parts.join(QString());
    const QString last = parts.takeLast();
    return parts.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

// Each extended address record sets the base for the data records after it, so one placer serves
// one file, from its first record on. A refusal returns before the base is touched, with taken and
// data still false.
HexPlacer::Place HexPlacer::take(const HexRecord& record, int line)
{
    Place p;
    auto refuse = [&p](const QString& why) {
        p.why = why;
        return p;
    };
    // A record made in memory rather than read is judged as read() judges.
    if (const QString fault = typeFault(record.type(), record.count()); !fault.isEmpty())
        return refuse(fault);
    const char* units = m_space.unitBytes == 2 ? "words" : "bytes";
    switch (record.type()) {
    case HexRecord::DataType: {
        // max() keeps a unitBytes of 0 from dividing by zero. In a word file a record of 8 bytes
        // covers 4 addresses.
        const qint64 count = record.count() / std::max(1, m_space.unitBytes);
        const qint64 first = m_base + record.address();
        const qint64 last = first + count - 1;
        // A data record without bytes has last one below first and occupies no address, so it
        // skips the bounds tests but still comes back as data.
        if (count > 0) {
            // An offset past FFFF is read on by some readers and wrapped
            // round to 0000 by others: in a file of extended addresses (one
            // has come, if only of 0, in a 16-bit target's file too) it
            // names no one address.
            if ((m_space.extended || m_baseType >= 0) && record.address() + count > 0x10000)
                return refuse(QStringLiteral("its %1 run past the record's own address FFFF, which readers take on "
                                             "or wrap round to 0000")
                                  .arg(QLatin1String(units)));
            // Starts true when no ranges are given. Otherwise the record must lie whole inside one
            // range: one that crosses into the next is refused even when the two touch.
            bool inside = m_space.ranges.isEmpty();
            for (const HexSpace::Range& r : m_space.ranges)
                inside = inside || (r.first <= first && last <= r.last);
            if (!inside) {
                QString why = QStringLiteral("holds %1 at %2 to %3, where %4 has none (its %5 addresses are %6)")
                                  .arg(QLatin1String(units), addressText(first), addressText(last), m_space.what,
                                      QLatin1String(m_space.unitBytes == 2 ? "word" : "byte"), m_space.rangesText());
                if (m_base != 0)
                    why += QStringLiteral(": %1 of line %2 moved them by %3")
                               .arg(typeName(m_baseType))
                               .arg(m_baseLine + 1)
                               .arg(addressText(m_base));
                return refuse(why);
            }
        }
        p.data = true;
        p.address = first;
        break;
    }
    case HexRecord::SegmentAddressType:
    case HexRecord::LinearAddressType: {
        // The typeFault() test above guarantees the two bytes read here, high byte first. Segment
        // value 1000 moves by 1000 << 4 = 10000, and linear value 0001 by 0001 << 16 = 10000 as
        // well.
        const qint64 value = qint64(record.byte(0)) << 8 | record.byte(1);
        const qint64 base = record.type() == HexRecord::SegmentAddressType ? value << 4 : value << 16;
        // Base 0 is let through and remembered below; from then on m_baseType makes the FFFF test
        // apply in a 16-bit space too.
        if (!m_space.extended && base != 0)
            return refuse(QStringLiteral("%1 moves the addresses that follow by %2, which %3 cannot take: its "
                                         "addresses are 16 bits, no extended address but 0")
                              .arg(typeName(record.type()), addressText(base), m_space.what));
        // Records of one type may follow each other, the later base replacing the earlier. A
        // change of type is refused while the base is not 0, even when the new record names 0;
        // after a base of 0 either type may come.
        if (m_base != 0 && record.type() != m_baseType)
            return refuse(QStringLiteral("%1 follows %2 (line %3) that moved the addresses by %4: readers add the "
                                         "two or take the later one, so the file names no one address")
                              .arg(typeName(record.type()), typeName(m_baseType))
                              .arg(m_baseLine + 1)
                              .arg(addressText(m_base)));
        m_base = base;
        m_baseType = record.type();
        m_baseLine = line;
        break;
    }
    default:
        // The end record and the start addresses hold no byte of data.
        break;
    }
    p.taken = true;
    return p;
}

HexRecords readHexRecords(const QStringList& lines, const HexSpace& space, HexSum sum)
{
    HexRecords out;
    // Records already placed are dropped, so a caller cannot go on with the first part of a file
    // that fails later.
    auto fail = [&out](int line, const QString& why) {
        out.data.clear();
        out.fault = HexFileFault{line, why};
        return out;
    };
    HexPlacer placer(space);
    for (int i = 0; i < lines.size(); ++i) {
        QString why;
        // The placer holds the same unitBytes within its space, so the data length read here and
        // the addresses counted there agree.
        const std::optional<HexRecord> record = HexRecord::read(lines.at(i), sum, &why, space.unitBytes);
        if (!record)
            return fail(i, why);
        const HexPlacer::Place place = placer.take(*record, i);
        if (!place.taken)
            return fail(i, place.why);
        if (place.data)
            out.data.append(PlacedRecord{i, *record, place.address});
        if (record->type() == HexRecord::EndType) {
            // Any line after the end record counts, a blank one too. The fault's line i + 1 is the
            // following line, counted from 0; the i + 1 in the text is the end record's own
            // number, counted from 1.
            if (i + 1 < lines.size())
                return fail(i + 1, QStringLiteral("comes after the end record of line %1").arg(i + 1));
            return out;
        }
    }
    return fail(int(lines.size()), QStringLiteral("no end record (\":00000001FF\") ends the records"));
}

std::optional<HexFileFault> hexFileFault(const QStringList& lines)
{
    return hexFileFault(lines, HexSpace::anywhere());
}

std::optional<HexFileFault> hexFileFault(const QStringList& lines, const HexSpace& space)
{
    return readHexRecords(lines, space).fault;
}

QStringList hexRecordLines(const QList<HexRecord>& records)
{
    QStringList out;
    out.reserve(records.size());
    for (const HexRecord& r : records)
        out << r.text();
    return out;
}

} // namespace korvan
