#include "shared/hexrecord.h"

#include "shared/hextext.h"

namespace korvan {

namespace {

const char kHex[] = "0123456789ABCDEF";

void appendByte(QString& text, int value)
{
    text += QLatin1Char(kHex[(value >> 4) & 0xF]);
    text += QLatin1Char(kHex[value & 0xF]);
}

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
    return sum & 0xFF;
}

// The line as a record's letters: ":" then hex letters, an even number of
// them, at least count, address, type and checksum.
[[nodiscard]] bool wellFormed(const QString& line, QString* why)
{
    if (!line.startsWith(QLatin1Char(':')) || line.size() < 11)
        return fail(why, QStringLiteral("not a HEX record"));
    for (qsizetype i = 1; i < line.size(); ++i)
        if (hexDigitValue(line.at(i)) < 0)
            return fail(why, QStringLiteral("not a hex letter at character %1").arg(i + 1));
    if ((line.size() - 1) % 2 != 0)
        return fail(why, QStringLiteral("odd number of hex letters"));
    return true;
}

} // namespace

HexRecord::HexRecord(int address, QByteArray data, int type)
    : m_address(quint16(address & 0xFFFF)), m_type(quint8(type & 0xFF)), m_data(std::move(data))
{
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
    if (index < 0 || index + bytes.size() > m_data.size())
        return false;
    m_data.replace(index, bytes.size(), bytes);
    return true;
}

quint8 HexRecord::checksum() const
{
    int sum = int(m_data.size()) + (m_address >> 8) + (m_address & 0xFF) + m_type;
    for (char b : m_data)
        sum += quint8(b);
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
    const int count = byteAt(line, 1);
    if (line.size() != 11 + 2 * unitBytes * count) {
        setWhy(why, QStringLiteral("length does not match its count"));
        return std::nullopt;
    }
    if (sum == HexSum::Checked && lineSum(line) != 0) {
        const std::optional<HexSumMismatch> m = hexSumMismatch(line);
        setWhy(why, QStringLiteral("check sum wrong: %1 where its bytes give %2").arg(m->found, m->due));
        return std::nullopt;
    }
    QByteArray data;
    data.reserve(unitBytes * count);
    for (int i = 0; i < unitBytes * count; ++i)
        data.append(char(byteAt(line, 9 + 2 * i)));
    HexRecord record(byteAt(line, 3) * 256 + byteAt(line, 5), QByteArray(), byteAt(line, 7));
    // A word record's data may be longer than a byte count says: kept whole.
    record.m_data = data;
    return record;
}

std::optional<HexSumMismatch> hexSumMismatch(const QString& line)
{
    if (!wellFormed(line, nullptr))
        return std::nullopt;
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

bool patchHexRecord(QString& line, int column, const QString& letters, QString* why)
{
    std::optional<HexRecord> record = HexRecord::read(line, HexSum::Recomputed, why);
    if (!record)
        return false;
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
    if (!record->setBytes((column - 9) / 2, bytes))
        return fail(why, QStringLiteral("characters %1 to %2 lie past the record's %3 data bytes")
                             .arg(column + 1)
                             .arg(column + letters.size())
                             .arg(record->count()));
    line = record->text();
    return true;
}

std::optional<HexFileFault> hexFileFault(const QStringList& lines)
{
    for (int i = 0; i < lines.size(); ++i) {
        QString why;
        const std::optional<HexRecord> record = HexRecord::read(lines.at(i), HexSum::Checked, &why);
        if (!record)
            return HexFileFault{i, why};
        if (record->type() == HexRecord::EndType) {
            if (i + 1 < lines.size())
                return HexFileFault{i + 1, QStringLiteral("comes after the end record of line %1").arg(i + 1)};
            return std::nullopt;
        }
    }
    return HexFileFault{int(lines.size()), QStringLiteral("no end record (\":00000001FF\") ends the records")};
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
