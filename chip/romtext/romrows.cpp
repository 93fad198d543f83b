/*
 * Turns the fixed-column text of code rows into numbers and checks that the rows come in order. A
 * row reader first cuts trailing blanks, then compares the exact length, and only then looks at
 * single columns, so later index arithmetic stays within the text. One field that does not fit
 * gives up the whole row. The walk is separate: it is fed one object address after another through
 * next, keeps its count between calls, and is closed by end.
 */
#include "chip/romtext/romrows.h"

#include "shared/hextext.h"

namespace rigdesk {

namespace {

[[nodiscard]] bool blanksAt(const QString& text, qsizetype from, int count)
{
    for (int i = 0; i < count; ++i)
        if (text.at(from + i) != QLatin1Char(' '))
            return false;
    return true;
}

} // namespace

QString withoutTrailingBlanks(const QString& text)
{
    // Only the space character is cut; a trailing tab stays and makes a row's length wrong.
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end);
}

int WordRow::sum() const
{
    // The address is not part of the sum, and the sum is not cut to 16 bits.
    int s = 0;
    for (int w : words)
        s += w;
    return s;
}

int ByteRow::sum() const
{
    int s = 0;
    for (int b : bytes)
        s += b;
    return s;
}

std::optional<WordRow> readWordRow(const QString& text)
{
    const QString row = withoutTrailingBlanks(text);
    if (row.size() != 4 + 8 * 6)
        return std::nullopt;
    WordRow out;
    out.address = korvan::checkedHexValue(row, 0, 4);
    if (out.address < 0)
        return std::nullopt;
    for (int j = 0; j < 8; ++j) {
        // The last word, j = 7, starts at 46 with its digits at 48 to 51, the end of the 52
        // characters.
        const int at = 4 + 6 * j;
        if (!blanksAt(row, at, 2))
            return std::nullopt;
        out.words[std::size_t(j)] = korvan::checkedHexValue(row, at + 2, 4);
        if (out.words[std::size_t(j)] < 0)
            return std::nullopt;
    }
    return out;
}

std::optional<ByteRow> readByteRow(const QString& text)
{
    const QString row = withoutTrailingBlanks(text);
    // The last byte's blank is already cut, hence the - 1: 53 characters, with byte 15 at 51 and
    // 52.
    if (row.size() != 6 + 16 * 3 - 1)
        return std::nullopt;
    ByteRow out;
    out.address = korvan::checkedHexValue(row, 0, 4);
    if (out.address < 0 || !blanksAt(row, 4, 2))
        return std::nullopt;
    for (int j = 0; j < 16; ++j) {
        const int at = 6 + 3 * j;
        if (j > 0 && !blanksAt(row, at - 1, 1))
            return std::nullopt;
        out.bytes[std::size_t(j)] = korvan::checkedHexValue(row, at, 2);
        if (out.bytes[std::size_t(j)] < 0)
            return std::nullopt;
    }
    return out;
}

int wordRowAddress(int row)
{
    // Row 511 gives 0FF8 and row 512 gives 0800, a label row 256 also has, so labels are not
    // unique.
    return row < 512 ? 8 * row : 8 * row - 0x800;
}

int wordObjectAddress(int row)
{
    return 8 * row;
}

int cadRomWords(const QStringList& cad)
{
    bool ok = false;
    // A list too short yields an empty text here, which fails to convert and ends as 0.
    const int words = cad.value(4).mid(7, 4).trimmed().toInt(&ok, 10);
    return ok && words > 0 ? words : 0;
}

QString WordRowWalk::next(int address)
{
    QString why;
    if (m_last < 0) {
        if (address != 0)
            why = QStringLiteral("holds address %1 where the first code row, that of address 0000, belongs")
                      .arg(korvan::inttohex4(address));
    } else if (address == m_last + 8) {
        if (m_last < 0x1000 && address >= 0x1000 && m_firstBankRows == 0)
            m_firstBankRows = m_rows;
    } else if (m_last < 0x1000 && address >= 0x1000 && address % 8 == 0 && m_firstBankRows == 0) {
        // After rows up to 07F8, a step to 1000 stores 256 as the first bank's count; being
        // nonzero, it bars a second step.
        m_firstBankRows = m_rows;  // the second bank starts
    } else {
        why = QStringLiteral("holds address %1, which does not follow %2 (a row is missing, extra or out of order)")
                  .arg(korvan::inttohex4(address), korvan::inttohex4(m_last));
    }
    if (!why.isEmpty())
        return why;
    // A refused address changes no state.
    if (m_firstBankRows == 0 && m_romRows > 0 && m_rows >= m_romRows)
        return QStringLiteral("is a code row more than the ROM's %1 rows (%2 words) below address 1000")
            .arg(m_romRows)
            .arg(8 * m_romRows);
    m_last = address;
    ++m_rows;
    return QString();
}

QString WordRowWalk::end() const
{
    // Without a second bank every accepted row counts as the first, so too few rows show up only
    // here.
    const int first = m_firstBankRows == 0 ? m_rows : m_firstBankRows;
    if (m_romRows > 0 && first != m_romRows)
        return QStringLiteral("the code has %1 rows below address 1000 where the ROM holds %2 (%3 words)")
            .arg(first)
            .arg(m_romRows)
            .arg(8 * m_romRows);
    return QString();
}

bool hasBankOneEnd(int chipType, int bodytype)
{
    return bodytype != 1 && (chipType == 10 || chipType == 13 || chipType == 46);
}

} // namespace rigdesk
