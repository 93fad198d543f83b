/*
 * Turns read-back replies into hex dump lines and compares written files with such dumps. A dump
 * line is an address, a space and 16 fields; an address divided by 16 gives the line index, so a
 * dump must start at its first address and hold no heading lines. The comparisons stop at the
 * first difference or unreadable written line, and give its line, letter and text position. The
 * letter and position formulas must change together with the line layout.
 */
#include "rigdesk/transfer/dumplines.h"

#include "link/transferend.h"

#include "shared/hextext.h"

namespace rigdesk {

namespace {

// The value of `count` hex letters from 0-based index i; -1 when the text
// is too short or a letter is not hex.
int hexValue(const QString& text, int i, int count)
{
    return korvan::checkedHexValue(text, i, count);
}

// The field of `length` letters from letter `letter` (from 1) of a line.
QString fieldAt(const QString& line, int letter, int length)
{
    return line.mid(letter - 1, length);
}

// The first field's letter in a byte dump line headed by the address a.
int byteBase(int a)
{
    // Two address digits and a space put the first field at letter 4; each further digit moves it
    // one on.
    if (a < 0x100)
        return 4;
    if (a < 0x1000)
        return 5;
    if (a < 0x10000)
        return 6;
    return 7;
}

CompareFinding different(int writeLine, const QStringList& dump, int line, int letter, int position, int length)
{
    CompareFinding f;
    f.status = CompareFinding::Different;
    f.writeLine = writeLine;
    f.line = line;
    f.letter = letter;
    f.position = position;
    f.fieldLength = length;
    // A line outside the dump has no field to show, so the field stays empty.
    f.located = line >= 0 && line < dump.size();
    f.field = f.located ? fieldAt(dump.at(line), letter, length) : QString();
    return f;
}

CompareFinding badLine(int writeLine)
{
    CompareFinding f;
    f.status = CompareFinding::BadWriteLine;
    f.writeLine = writeLine;
    f.located = false;
    return f;
}

// One record against a byte dump from address a; nullopt when equal.
[[nodiscard]] std::optional<CompareFinding> compareRecord(int writeLine, const CompareRecord& record, int a,
    const QStringList& dump, ByteDump kind)
{
    if (a < 0) {
        // Below the dump's first address: nothing was read back for it.
        CompareFinding f = different(writeLine, dump, -1, 0, 0, 2);
        f.located = false;
        return f;
    }
    const auto base = [kind](int address) { return kind == ByteDump::OtpExe ? 6 : byteBase(address); };
    const auto position = [kind](int line, int letter) {
        return kind == ByteDump::OtpExe ? line * 55 + letter : bytedumpposition(line, letter);
    };
    int n = a / 16;
    int column = a % 16;
    int letterBase = base(a);
    QString line = dump.value(n);
    for (int value : record.data) {
        const int letter = column * 3 + letterBase;
        const int read = hexValue(line, letter - 1, 2);
        // An unreadable written byte is -1, and so is an unreadable or absent dump field; without
        // the first test the two would count as equal.
        if (value < 0 || read != value)
            return different(writeLine, dump, n, letter, position(n, letter), 2);
        ++a;
        if (++column == 16) {
            column = 0;
            ++n;
            a = n * 16;
            line = dump.value(n);
            // The address may gain a digit on the new line, as from 0xF0 to 0x100, which shifts
            // its fields.
            letterBase = base(a);
        }
    }
    return std::nullopt;
}

} // namespace

QString dumpaddress(quint32 address, DumpLayout layout)
{
    if (layout == DumpLayout::ThreeDigit)
        return address == 0 ? QStringLiteral("000") : korvan::inttohex3(int(address));
    if (address == 0)
        return QStringLiteral("00");
    return address > 0xFFFF ? korvan::longtohex(int(address)) : korvan::inttohex(int(address));
}

QString dumpfield(const QByteArray& reply, int pos)
{
    // XX is not hex, so a byte that the reply lacks can neither match a written byte nor pass for
    // a blank FF.
    return pos >= 0 && pos < reply.size() ? korvan::inttohex2(quint8(reply.at(pos))) : QStringLiteral("XX");
}

QString dumpline(quint32 address, DumpLayout layout, const QByteArray& reply, int first)
{
    QString line = dumpaddress(address, layout) + QLatin1Char(' ');
    for (int k = 0; k < 16; ++k)
        line += dumpfield(reply, first + k) + QLatin1Char(' ');
    return line;
}

QString dumplabel(int lines)
{
    return korvan::link::addressLabel(qint64(lines) * 16);
}

QString mergeline(const QString& line, const QByteArray& reply, int first)
{
    QString out = line;
    const int blank = out.indexOf(QLatin1Char(' '));
    const int start = blank < 0 ? out.size() : blank + 1;
    for (int k = 0; k < 16; ++k) {
        // After k merged fields each field ahead is five letters long.
        const int at = std::min<int>(start + 5 * k, int(out.size()));
        // Each reply byte goes in front of the field already there: "000 34 78 " merged with 12
        // and 56 becomes "000 1234 5678 ". On a line that is too short the fields go to its end.
        out.insert(at, dumpfield(reply, first + k));
    }
    return out;
}

std::optional<int> firstnotblank(const QStringList& lines, bool wordFields)
{
    const int length = wordFields ? 4 : 2;
    const QString blank = wordFields ? QStringLiteral("FFFF") : QStringLiteral("FF");
    for (int n = 0; n < lines.size(); ++n) {
        const QString& line = lines.at(n);
        const int space = line.indexOf(QLatin1Char(' '));
        const int start = space < 0 ? 0 : space + 1;
        for (int k = 0; k < 16; ++k) {
            // A missing or cut-off field differs from the blank text too, so a short line counts
            // as not blank.
            if (line.mid(start + k * (length + 1), length) != blank)
                return n;
        }
    }
    return std::nullopt;
}

std::optional<CompareRecord> comparerecord(const QString& line)
{
    const int count = hexValue(line, 1, 2);
    const int high = hexValue(line, 3, 2);
    const int low = hexValue(line, 5, 2);
    // A count of 16 needs at least 41 letters. Data letters that are not hex do not refuse the
    // line; they stay as -1 and show up as a difference.
    if (count < 0 || high < 0 || low < 0 || line.size() < 9 + 2 * count)
        return std::nullopt;
    CompareRecord r;
    r.address = high * 256 + low;
    for (int m = 0; m < count; ++m)
        r.data.append(hexValue(line, 9 + 2 * m, 2));
    return r;
}

int bytedumpposition(int n, int f)
{
    if (n < 16)
        return n * 53 + f;
    if (n < 256)
        return n * 54 - 16 + f;
    if (n < 4096)
        return n * 55 - 272 + f;
    return n * 56 - 4368 + f;
}

int worddumpposition(int n, int f)
{
    return n < 256 ? n * 86 + f : n * 87 - 256 + f;
}

CompareFinding comparebytes(const QStringList& write, int first, const QStringList& dump, ByteDump kind, int base)
{
    // The last line is left out of the comparison.
    for (int i = first; i < write.size() - 1; ++i) {
        const std::optional<CompareRecord> record = comparerecord(write.at(i));
        if (!record)
            return badLine(i);
        if (auto f = compareRecord(i, *record, record->address - base, dump, kind))
            return *f;
    }
    return {};
}

CompareFinding comparecircuit2(const QStringList& write, const QStringList& dump)
{
    int r = 1;
    int i = 1;
    int bank = 0;
    while (r < write.size() - 2 && i < write.size()) {
        const std::optional<CompareRecord> record = comparerecord(write.at(i));
        if (!record)
            return badLine(i);
        if (auto f = compareRecord(i, *record, record->address + bank, dump, ByteDump::Addressed))
            return *f;
        ++r;
        ++i;
        if (r == 4097) {
            ++i;
            bank = 0x10000;
        } else if (r == 8193) {
            ++i;
            bank = 0x20000;
        }
    }
    return {};
}

CompareFinding comparewords(const QStringList& write, const QStringList& dump)
{
    for (int i = 1; i < write.size(); ++i) {
        const QString& w = write.at(i);
        int a = hexValue(w, 1, 4);
        int words[8];
        bool ok = a >= 0;
        for (int k = 0; k < 8 && ok; ++k) {
            words[k] = hexValue(w, 7 + 6 * k, 4);
            ok = words[k] >= 0;
        }
        // This comes before the range test, so an unreadable line is reported even where its words
        // would be skipped.
        if (!ok)
            return badLine(i);
        if (a >= 0x1000 && a < 0x1800)
            continue;
        if (a >= 0x1800)
            a -= 0x800;
        int n = a / 16;
        int column = a % 16;
        int base = a < 0x1000 ? 5 : 6;
        QString line = dump.value(n);
        for (int word : words) {
            const int letter = column * 5 + base;
            if (hexValue(line, letter - 1, 4) != word)
                return different(i, dump, n, letter, worddumpposition(n, letter), 4);
            ++a;
            if (++column == 16) {
                column = 0;
                ++n;
                a = n * 16;
                line = dump.value(n);
                base = a < 0x1000 ? 5 : 6;
            }
        }
    }
    return {};
}

} // namespace rigdesk
