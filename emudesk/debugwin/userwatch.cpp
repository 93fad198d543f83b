/*
 * Cuts program lines into tokens, collects the .EQ names with their value texts, and shows 4-bit
 * values for the ones chosen to be watched. Control runs from select, which fills the parameter
 * table, through add, which copies entries from it into the watch table, to refresh, which parses
 * each row's address text and asks one of two callbacks for the byte. Indexes given to add, and
 * those filter returns, refer to the latest select. The grid keeps two rows more than there are
 * watches, the header and an empty last row, and add and remove both restore that count.
 */
#include "emudesk/debugwin/userwatch.h"

#include "shared/hextext.h"

#include <algorithm>
#include <climits>

namespace emudesk {

namespace {
constexpr int kMaxTokens = 40;
constexpr int kMaxTokenLength = 255;

[[nodiscard]] bool isDelimiter(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char(',') || c == QLatin1Char('\t');
}
} // namespace

// Traced on ".EQ temp,$ 3F": the blank ends ".EQ", the comma ends "TEMP", the blank after "$" is
// skipped, and the end of the line closes "$3F".
QStringList userwatchtokens(const QString& line)
{
    QStringList tokens;
    QString current;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        const QChar before = i > 0 ? line.at(i - 1) : QChar();
        if (!isDelimiter(c)) {
            // Characters past the limit are dropped, and the token goes on to its delimiter in its
            // cut form.
            if (current.size() < kMaxTokenLength)
                current.append(c.toUpper());
            continue;
        }
        // An empty token means a run of delimiters such as ", ". The second test matters after a
        // skipped blank: in "$  3F" the second blank follows another blank, not "$", and would
        // otherwise end the token.
        if (current.isEmpty() || before == c)
            continue;
        if ((before == QLatin1Char('$') || before == QLatin1Char('#')) && !tokens.isEmpty())
            continue;
        // Tokens past the limit are lost, but the text is still cleared so that it cannot run into
        // the next one.
        if (tokens.size() < kMaxTokens)
            tokens.append(current);
        current.clear();
    }
    if (!current.isEmpty() && tokens.size() < kMaxTokens)
        tokens.append(current);
    return tokens;
}

std::vector<WatchEntry> findeqnames(const QStringList& lines)
{
    std::vector<WatchEntry> found;
    for (const QString& line : lines) {
        const QStringList tokens = userwatchtokens(line);
        // Tokens are upper-cased, so ".eq" in the program text matches as well.
        if (tokens.isEmpty() || tokens.at(0) != QLatin1String(".EQ"))
            continue;
        // QStringList::value gives an empty string for a missing token, so a bare ".EQ" line still
        // makes an entry, with empty name and value.
        found.push_back({tokens.value(1), tokens.value(2)});
    }
    return found;
}

UserWatch::UserWatch() : m_rows(2) {}

QStringList UserWatch::headers()
{
    return {QStringLiteral("Name"), QStringLiteral("Address"), QStringLiteral("Dec"), QStringLiteral("Hex"),
            QStringLiteral("Bin")};
}

// Replaces the parameter table, so indexes from before are void. Watches already added are copies
// and stay.
QStringList UserWatch::select(const QStringList& programLines)
{
    m_eqnametable = findeqnames(programLines);
    if (m_eqnametable.size() > std::size_t(kTableSize))
        m_eqnametable.resize(std::size_t(kTableSize));
    QStringList names;
    for (const WatchEntry& e : m_eqnametable)
        names.append(e.name);
    return names;
}

QStringList UserWatch::watchnames() const
{
    QStringList names;
    for (const WatchEntry& e : m_watchtable)
        names.append(e.name);
    return names;
}

// Row r shows watch r - 1; rows beyond the last watch get an empty name and address. The value
// cells are left for the next refresh.
void UserWatch::rewriteRows(int fromRow, int toRow)
{
    for (int r = fromRow; r <= toRow && r < rowcount(); ++r) {
        const bool entry = r >= 1 && r <= int(m_watchtable.size());
        m_rows[std::size_t(r)].name = entry ? m_watchtable[std::size_t(r - 1)].name : QString();
        m_rows[std::size_t(r)].address = entry ? m_watchtable[std::size_t(r - 1)].value : QString();
    }
}

QStringList UserWatch::add(const std::vector<int>& selectedParameters)
{
    QStringList added;
    for (int i : selectedParameters) {
        // Checked for each index, so the adding stops exactly at the full table. A parameter that
        // is already watched is added again.
        if (i < 0 || i >= int(m_eqnametable.size()) || int(m_watchtable.size()) >= kTableSize)
            continue;
        m_watchtable.push_back(m_eqnametable[std::size_t(i)]);
        added.append(m_eqnametable[std::size_t(i)].name);
    }
    const int count = int(m_watchtable.size());
    // Must come before the rewriting, which stops at the current row count and would miss the new
    // rows.
    m_rows.resize(std::size_t(count + 2));
    rewriteRows(1, count);
    return added;
}

void UserWatch::remove(const std::vector<int>& selectedWatches)
{
    std::vector<int> doomed = selectedWatches;
    // Erasing from the highest index down keeps the lower ones valid: for 1 and 3, entry 3 goes
    // first and entry 1 has not moved. Duplicates are taken out because a second erase at the same
    // index would remove the following watch.
    std::sort(doomed.begin(), doomed.end(), std::greater<int>());
    doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());
    for (int index : doomed) {
        if (index < 0 || index >= int(m_watchtable.size()))
            continue;
        m_watchtable.erase(m_watchtable.begin() + index);
        const int count = int(m_watchtable.size());
        // With three watches and one removed, count is 2: rows 1 to 3 are rewritten, row 3 becomes
        // the empty one, and the resize to 4 drops the old last row.
        rewriteRows(1, count + 1);
        m_rows.resize(std::size_t(count + 2));
    }
}

std::vector<int> UserWatch::filter(const QString& text) const
{
    std::vector<int> selected;
    // startsWith is true for an empty text, so without this every parameter would be selected.
    // Names are upper-cased, so a text with a small letter from a to z finds nothing.
    if (text.isEmpty())
        return selected;
    for (int i = 0; i < int(m_eqnametable.size()); ++i)
        if (m_eqnametable[std::size_t(i)].name.startsWith(text, Qt::CaseSensitive))
            selected.push_back(i);
    return selected;
}

int UserWatch::watchaddress(const QString& value)
{
    qint64 a = 0;
    // Starts behind the first character without testing it; refresh checks for the "$". "$1F"
    // gives 1 * 16 + 15 = 31, while small hex letters give -1.
    for (int i = 1; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char(' '))
            break;
        int digit;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digit = c.unicode() - '0';
        else if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
            digit = c.unicode() - 'A' + 10;
        else
            return -1;
        // Held at INT_MAX so that a long run of digits cannot overflow; the result then lies past
        // both images.
        a = std::min<qint64>(a * 16 + digit, INT_MAX);
    }
    return int(a);
}

void UserWatch::refresh(const ImageRead& memoryimage, const ImageRead& registerimage)
{
    for (int r = 1; r < rowcount(); ++r) {
        UserWatchRow& row = m_rows[std::size_t(r)];
        const QString& text = row.address;
        if (text.isEmpty()) {
            row.dec.clear();
            row.hex.clear();
            row.bin.clear();
            continue;
        }
        // The cells and lastaddress of such a row keep what they had.
        if (!text.startsWith(QLatin1Char('$')) || text.size() == 1)
            continue;
        const int a = watchaddress(text);
        if (a < 0)
            continue; // not a hex address: left as it is, like a text without "$"
        int x = -1;
        bool held = true; // an address the images hold
        // The memory range is tested first, so the register image serves 1 to 31 and 512 to 1023:
        // "$1FF" reads memory, "$200" a register. An empty callback counts as a byte of 0.
        if (a >= kDataMemoryFirst && a <= kDataMemoryLast)
            x = memoryimage ? memoryimage(a) : 0;
        else if (a > 0 && a < kRegisterImageSize)
            x = registerimage ? registerimage(a) : 0;
        else
            held = false;
        if (a == 0 || !held) {
            // Address 0, or one past the register image: nothing to show.
            row.dec.clear();
            row.hex.clear();
            row.bin.clear();
            row.changed = 0;
        } else if (x < 0) {
            // A byte the last read did not bring: shown as not read, never
            // as the value an earlier read left.
            row.dec = kNotRead;
            row.hex = kNotRead;
            row.bin = kNotReadBits;
            row.changed = 0;
        } else {
            // Only the low four bits are shown: a byte of 0x3A gives 10 and "A".
            const int v = x & 0x0F;
            const QString letter = korvan::inttohex2(x & 0xFF).right(1);
            // Must be worked out before the hex cell is overwritten. A row counts as changed only
            // if it showed a real value of the same address before, so a first reading, a moved
            // row or a return from "--" does not count.
            row.changed = row.lastaddress == a && !row.hex.isEmpty() && row.hex != kNotRead && row.hex != letter ? 1 : 0;
            row.dec = QString::number(v);
            row.hex = letter;
            row.bin = korvan::hextobinary(letter);
        }
        row.lastaddress = a;
    }
}

QString UserWatch::refreshcaption() const
{
    // The caption names what the next press will do, not the present state.
    return refreshon() ? QStringLiteral("stopContinuously") : QStringLiteral("runContinuously");
}

QString UserWatch::toggleuserwatchrefresh()
{
    // Only 1 counts as on, so any other value in a shared flag is switched to 1.
    m_refreshon->store(refreshon() ? 0 : 1);
    return refreshcaption();
}

QString UserWatch::stopuserwatchrefresh()
{
    m_refreshon->store(0);
    return refreshcaption();
}

} // namespace emudesk
