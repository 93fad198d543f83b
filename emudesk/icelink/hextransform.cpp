/*
 * Recodes the high bytes of the 14-bit instruction words in a HEX file and saves the result and a
 * report beside that file. transformhexfile() reads and judges the file, then hands its lines to a
 * HexTransformer. There transform() pulls one word at a time from readhexword(), which walks the
 * records, and patches the letters of the current line in place. Lines leave through echo(), into
 * the transformed lines and the report together. The current line, the position in it and the
 * lasting hexreaderror flag are shared by these methods, so the order of their calls matters.
 */
#include "emudesk/icelink/hextransform.h"

#include "shared/hexrecord.h"
#include "shared/installfolder.h"
#include "shared/outputname.h"
#include "shared/textfile.h"

namespace emudesk {

// readhexfile() judges a file by this space and transform() places its records by it, so both go
// by the same limits. 0x2000 to 0x3FFF lies in neither range.
korvan::HexSpace heximportspace()
{
    return korvan::HexSpace{{{0x0000, 0x1FFF}, {0x4000, 0xFFFF}}, true,
        QStringLiteral("the ICE board"),
        1};
}

// Expects a word of at most 0x3FFF, as readhexword() masks it. Only the high byte is mapped, the
// low byte stays as it is; nothing is returned for a word without a counterpart.
std::optional<int> transformedhighbyte(int w)
{
    const int high = (w >> 8) & 0xFF;
    if (w < 0x0080) {
        switch (w) {
        case 0x0000: case 0x0008: case 0x0009: case 0x0020:
        case 0x0040: case 0x0060: case 0x0063: case 0x0064:
            return high;
        default:
            return std::nullopt;
        }
    }
    if (w < 0x0100)
        return high; // movwf
    if (w < 0x1000) {
        // The upper half of the sixteen codes moves up by eight: 0x0A05 has o = 10 and gives 0x12,
        // while 0x0705 keeps 0x07.
        const int o = (w >> 8) & 0x0F;
        return o <= 7 ? o : 0x10 + (o - 8);
    }
    if (w < 0x2000) {
        // Bits 11 and 10 pick the new base, bits 9 and 8 are carried over: 0x1683 picks 0x24, adds
        // 2 and gives 0x26.
        static constexpr int kBit[4] = {0x20, 0x24, 0x30, 0x34};
        return kBit[(w >> 10) & 3] | ((w >> 8) & 3);
    }
    if (w < 0x2800)
        return 0x08 | ((w >> 8) & 7); // call
    if (w < 0x3000)
        return 0x18 | ((w >> 8) & 7); // goto
    // Indexed by the second hex digit of a word from 0x3000 on. Several digits share one code:
    // 0x3155 and 0x3055 both give 0x28; 0x3B00 has none.
    static constexpr int kLiteral[16] = {0x28, 0x28, 0x28, 0x28, 0x2C, 0x2C, 0x2C, 0x2C,
                                         0x38, 0x39, 0x3A, -1,   0x3C, 0x3C, 0x3E, 0x3E};
    const int b = kLiteral[(w >> 8) & 0x0F];
    if (b < 0)
        return std::nullopt;
    return b;
}

// The report gets the line as it was read, the transformed lines get the patched one. Call it once
// for each line, after its last patch, or the line is doubled or loses changes.
void HexTransformer::echo()
{
    // A record whose letters the transform changed is written again with
    // the checksum of its new bytes; every other line goes out as it came.
    QString line = hexline;
    if (hexlinechanged)
        if (const std::optional<korvan::HexRecord> record = korvan::HexRecord::read(hexline, korvan::HexSum::Recomputed))
            line = record->text();
    hextransform << line;
    write(hexlinecopy);
}

// Only the first bad letter is reported. The 0 returned for it lets the sums run on, so callers
// must test hexreaderror before they use a value.
int HexTransformer::hexdigitvalue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (!hexreaderror) {
        // A missing letter (a line cut short) is reported as a blank.
        const QChar shown = c.isNull() ? QChar(' ') : c;
        write(QStringLiteral("Error:Invalid hex digit '%1'\n").arg(shown));
        echo();
    }
    hexreaderror = true;
    return 0;
}

int HexTransformer::hexbytevalue(int position)
{
    const int h = hexdigitvalue(position < hexline.size() ? hexline.at(position) : QChar());
    const int l = hexdigitvalue(position + 1 < hexline.size() ? hexline.at(position + 1) : QChar());
    return h * 16 + l;
}

// High byte first, as a record writes its address: "1F40" gives 0x1F * 256 + 0x40 = 8000. Data
// words are stored the other way round.
int HexTransformer::hexwordvalue(int position)
{
    const int h = hexbytevalue(position);
    return h * 256 + hexbytevalue(position + 2);
}

// Gives the byte address of the current line's record. Nothing means the error is already
// reported, the line echoed and hexreaderror set, so the caller only has to stop.
std::optional<qint64> HexTransformer::placed(int line, std::optional<int> dataaddress)
{
    QString why;
    const std::optional<korvan::HexRecord> record = korvan::HexRecord::read(hexline, korvan::HexSum::Recomputed, &why);
    // A data record whose letters are not all hex lies where the extended
    // address in force puts its address: the reader reports the letter.
    if (!record && dataaddress)
        return m_placer.base() + *dataaddress;
    korvan::HexPlacer::Place place;
    if (record)
        place = m_placer.take(*record, line);
    if (record && place.taken)
        return place.address;
    // The file was judged whole before: only a line changed since gets here.
    write(QStringLiteral("Error: %1\n").arg(record ? place.why : why));
    hexreaderror = true;
    echo();
    return std::nullopt;
}

// Returns the next data word, -1 at the end record and -2 after an error, which then repeats on
// every call. Lines without data words are echoed here; a line with words is left for transform()
// to echo.
int HexTransformer::readhexword()
{
    if (hexreaderror)
        return -2;
    if (hexnewline) {
        hexnewline = false;
        hexlineposition = -1;
    }
    while (hexlineposition < 0) {
        if (m_next >= m_lines.size()) {
            write(QStringLiteral("Error: EOF in object file\n"));
            hexreaderror = true;
            return -2;
        }
        hexline = m_lines.at(m_next++);
        hexlinechanged = false;
        hexlinecopy = hexline + QLatin1Char('\n');
        const int length = int(hexlinecopy.size()); // line end included
        if (!hexline.startsWith(QLatin1Char(':'))) {
            write(QStringLiteral("Warning: line started without :\n"));
            ++hexwarningcount;
            echo();
            continue;
        }
        // Nine characters, colon to record type, and the line end are the least that the type can
        // be read from.
        if (length < 10) {
            write(QStringLiteral("Error: hex format line too short\n"));
            hexreaderror = true;
            echo();
            return -2;
        }
        const int type = hexbytevalue(7);
        if (hexreaderror)
            return -2;
        if (type == 1) {
            echo();
            return -1;
        }
        if (type != 0) {
            // An extended address moves the data records that follow; a
            // start address holds no data.
            if (!placed(m_next - 1, std::nullopt))
                return -2;
            echo();
            continue;
        }
        const int count = hexbytevalue(1);
        if (hexreaderror)
            return -2;
        // The checksum is not counted here: with 16 data bytes the line needs 42 characters, 44
        // with the checksum. Missing checksum letters are reported when they are read.
        if (2 * count + 10 > length) {
            write(QStringLiteral("Error: hex format line too short when count is counted\n"));
            hexreaderror = true;
            echo();
            return -2;
        }
        // Letters past the checksum are no part of the record: a record
        // read without them would be taken for another than the line holds.
        if (2 * count + 12 < length) {
            write(QStringLiteral("Error: hex format line too long when count is counted\n"));
            hexreaderror = true;
            echo();
            return -2;
        }
        const int address = hexwordvalue(3);
        if (hexreaderror)
            return -2;
        if ((count & 1) || (address & 1)) {
            write(QStringLiteral("Error: Odd length/address\n"));
            echo();
            hexreaderror = true;
            return -2;
        }
        const std::optional<qint64> at = placed(m_next - 1, address);
        if (!at)
            return -2;
        if (count == 0) {
            // A data record without data holds no word.
            echo();
            continue;
        }
        // The type byte is 0 for a data record, so it can be left out of the sum.
        hexchecksum = count + (address >> 8) + (address & 0xFF);
        hexwordsleft = count / 2;
        // The record's address as its file places it, extended address and
        // all.
        hexwordaddress = int(*at / 2);
        hexlineposition = 9;
        // Runs along with hexlineposition but survives the record's last word, where that is set
        // to -1; transform() still needs the column to patch that word.
        hexcolumn = 9;
    }
    const int low = hexbytevalue(hexlineposition);
    const int high = hexbytevalue(hexlineposition + 2);
    if (hexreaderror)
        return -2;
    hexchecksum += low + high;
    hexlineposition += 4;
    hexcolumn += 4;
    --hexwordsleft;
    if (hexwordsleft == 0) {
        const int sum = hexbytevalue(hexlineposition);
        if (hexreaderror)
            return -2;
        // The outer remainder turns 256 into 0 when the sum is a multiple of 256. A mismatch only
        // counts as a warning.
        if (sum != (256 - hexchecksum % 256) % 256) {
            write(QStringLiteral("Warning:Object file checksum error\n"));
            ++hexwarningcount;
        }
        hexlineposition = -1;
    }
    return (high & 0x3F) * 256 + low;
}

void HexTransformer::transform(const QStringList& lines)
{
    m_lines = lines;
    m_next = 0;
    m_placer = korvan::HexPlacer(heximportspace());
    m_report.clear();
    hextransform.clear();
    hexline.clear();
    hexlinecopy.clear();
    hexlinechanged = false;
    hexlineposition = -1;
    hexcolumn = 0;
    hexwordsleft = 0;
    hexchecksum = 0;
    hexwarningcount = 0;
    hexreaderror = false;
    hexnewline = true;
    hexwordaddress = 0;

    for (;;) {
        const int w = readhexword();
        if (w < 0)
            break;
        const int a = hexwordaddress;
        // Word addresses, not bytes. The line is echoed now and hexnewline drops the rest of its
        // record, whose words go out unchanged.
        if (a >= 0x2000) {
            write(QStringLiteral("Warning:rom address out of 8K '%1'\n").arg(a, 4, 16, QLatin1Char('0')));
            ++hexwarningcount;
            echo();
            hexnewline = true;
            continue;
        }
        bool data = false;
        // Both ends of a range belong to it. Words in it are data, and recoding them would corrupt
        // them.
        for (const DataRomRange& r : m_ranges)
            data = data || (r.inuse && r.first <= a && a <= r.last);
        if (data) {
            if (hexwordsleft == 0)
                echo();
            ++hexwordaddress;
            continue;
        }
        const std::optional<int> high = transformedhighbyte(w);
        if (!high) {
            // Names the high byte, counted from 1: after the first word hexcolumn is 13, which
            // gives byte 2.
            write(QStringLiteral("Warning:unknown instruction in byte%1\n").arg((hexcolumn - 11) / 2 + 1));
            ++hexwarningcount;
            echo();
            hexnewline = true;
            ++hexwordaddress;
            continue;
        }
        // The letters "8316" hold the word 0x1683 and become "8326"; only the second pair is
        // replaced.
        if (*high != ((w >> 8) & 0xFF)) {
            // hexcolumn is 1-based and points just past the high byte's letters.
            hexline.replace(hexcolumn - 2, 2, QStringLiteral("%1").arg(*high, 2, 16, QLatin1Char('0')).toUpper());
            hexlinechanged = true;
        }
        if (hexreaderror)
            break;
        if (hexwordsleft == 0)
            echo();
        ++hexwordaddress;
    }
    write(QStringLiteral("Warning number: %1\n").arg(hexwarningcount));
    // Warnings alone leave the result usable; only a reader error clears hextransformok.
    if (hexreaderror) {
        write(QStringLiteral("errors exists\n"));
        hextransformok = 0;
    } else {
        hextransformok = 1;
        write(QStringLiteral("No error\n"));
    }
}

QString heximportfile(const QString& hexpath, const QString& extension)
{
    return korvan::localPath(korvan::outputPath(hexpath, extension));
}

korvan::DataPath hexdatapath(const QString& hexpath, const QStringList& projectFolders)
{
    return {QStringLiteral("hexcode file in c"), hexpath, projectFolders};
}

// Key and project folders are carried over, so the new file is bound to the same folders as the
// HEX file.
korvan::DataPath besidehex(const korvan::DataPath& hex, const QString& extension)
{
    return {hex.key, heximportfile(korvan::localDataPath(hex), extension), hex.projectFolders};
}

// lines is assigned only on success; after a refusal or a failed read the caller's list is
// untouched.
korvan::UserTextRead readhexfile(const QString& localpath, QStringList& lines)
{
    QStringList read;
    korvan::UserTextRead out = korvan::readUserText(localpath, korvan::UserTextKind::HexFile, read);
    if (!out.ok())
        return out;
    // A whole HEX file: its records must also lie where the board takes them.
    if (const std::optional<korvan::HexFileFault> f = korvan::hexFileFault(read, heximportspace())) {
        out.outcome = korvan::UserTextRead::Refused;
        out.fault = korvan::UserTextRead::NoRecord;
        out.line = f->line;
        out.error = korvan::lineFault(korvan::userTextName(korvan::UserTextKind::HexFile), f->line, read.value(f->line), f->why);
        return out;
    }
    lines = std::move(read);
    return out;
}

// A file that was read but refused is told apart from one that could not be read. The report is
// saved first, and if that fails no transformed lines are returned.
HexTransformFiles transformhexfile(const korvan::DataPath& hex, const DataRomRanges& ranges)
{
    HexTransformFiles out;
    QStringList lines;
    const QString hexpath = korvan::localDataPath(hex);
    const korvan::UserTextRead read = readhexfile(hexpath, lines);
    if (read.outcome == korvan::UserTextRead::Refused) {
        out.status = HexTransformFiles::HexRefused;
        out.refusal = read;
        return out;
    }
    if (!read.ok()) {
        out.status = HexTransformFiles::HexMissing;
        return out;
    }
    HexTransformer t(ranges);
    t.transform(lines);
    out.report = t.report().split(QLatin1Char('\n'));
    // The report ends with a line feed, so the split leaves an empty last entry.
    if (!out.report.isEmpty() && out.report.last().isEmpty())
        out.report.removeLast();
    if (!korvan::writeTextLines(besidehex(hex, QStringLiteral(".tra")), out.report, &out.reportError)) {
        out.status = HexTransformFiles::ReportFailed;
        return out;
    }
    out.ok = t.ok();
    out.transformed = t.transformed();
    // Written even when ok is false; the lines then stop at the error.
    out.insSaved = korvan::writeTextLines(besidehex(hex, QStringLiteral(".ins")), out.transformed, &out.insError);
    return out;
}

} // namespace emudesk
