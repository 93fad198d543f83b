/*
 * Builds, checks and edits fixed-width text rows that carry an address and eight 16-bit words in
 * hex. wordRow() lays out one row and imageRows() calls it for each group of eight words of an
 * image. The readers and setters find their fields by the same offsets: address at 1, word c at 7
 * + 6c. The setters return a changed copy and leave the row passed in untouched.
 */
#include "emudesk/asm4/wordrows.h"

namespace emudesk::asm4 {

namespace {

const char kHexDigits[] = "0123456789ABCDEF";

// Writes the low 16 bits only, high digit first: 0x12345 comes out as 2345.
void appendHex4(QString& out, unsigned value)
{
    out.append(QLatin1Char(kHexDigits[(value >> 12) & 0xF]));
    out.append(QLatin1Char(kHexDigits[(value >> 8) & 0xF]));
    out.append(QLatin1Char(kHexDigits[(value >> 4) & 0xF]));
    out.append(QLatin1Char(kHexDigits[value & 0xF]));
}

[[nodiscard]] bool isUpperHex(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// The text must reach at least from + 3; isWordRow() tests the length before it calls this.
[[nodiscard]] bool isHex4At(const QString& text, int from)
{
    for (int i = from; i < from + 4; ++i)
        if (!isUpperHex(text.at(i)))
            return false;
    return true;
}

} // namespace

QString wordRow(int address, const std::uint16_t* words)
{
    QString row;
    row.reserve(kWordRowLength);
    row.append(QLatin1Char('@'));
    appendHex4(row, unsigned(address));
    for (int c = 0; c < kWordsPerRow; ++c) {
        row.append(QLatin1String("  "));
        appendHex4(row, words[c]);
    }
    return row;
}

bool isWordRow(const QString& row)
{
    if (row.size() != kWordRowLength || row.at(0) != QLatin1Char('@') || !isHex4At(row, 1))
        return false;
    for (int c = 0; c < kWordsPerRow; ++c) {
        // Word 0 starts at 7 and word 7 at 49, so the last digit is at 52, the end of a
        // 53-character row.
        const int at = 7 + 6 * c;   // 0-based start of word c
        if (row.at(at - 2) != QLatin1Char(' ') || row.at(at - 1) != QLatin1Char(' ') || !isHex4At(row, at))
            return false;
    }
    return true;
}

QString rowWord(const QString& row, int c)
{
    const int at = 7 + 6 * c;
    if (c < 0 || c >= kWordsPerRow || row.size() < at + 4)
        return QString();
    return row.mid(at, 4);
}

QString setRowWord(const QString& row, int c, const QString& word)
{
    const int at = 7 + 6 * c;
    // Only the length of the word is tested, not its letters; four characters keep the later
    // columns in place.
    if (c < 0 || c >= kWordsPerRow || row.size() < at + 4 || word.size() != 4)
        return row;
    QString out = row;
    out.replace(at, 4, word);
    return out;
}

QString setRowAddress(const QString& row, int address)
{
    if (row.size() < 5)
        return row;
    QString field;
    appendHex4(field, unsigned(address));
    QString out = row;
    out.replace(1, 4, field);
    return out;
}

QStringList imageRows(const std::vector<std::uint16_t>& image, std::uint16_t fillWord)
{
    QStringList rows;
    // Rounded up: 9 words give 2 rows, the second with 7 fill words; an empty image gives no rows.
    const std::size_t count = (image.size() + kWordsPerRow - 1) / kWordsPerRow;
    rows.reserve(qsizetype(count));
    for (std::size_t r = 0; r < count; ++r) {
        std::uint16_t words[kWordsPerRow];
        for (int c = 0; c < kWordsPerRow; ++c) {
            const std::size_t a = r * kWordsPerRow + std::size_t(c);
            words[c] = a < image.size() ? image[a] : fillWord;
        }
        rows.append(wordRow(int(r * kWordsPerRow), words));
    }
    return rows;
}

} // namespace emudesk::asm4
