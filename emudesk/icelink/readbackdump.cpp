#include "emudesk/icelink/readbackdump.h"

#include "shared/hexrecord.h"

#include "link/transferend.h"

#include "emudesk/icelink/objlines.h"

#include "shared/hextext.h"
#include "shared/installfolder.h"

#include <optional>

namespace emudesk {

QString dumpentry(const QByteArray& reply, int pos)
{
    if (pos < 0 || pos >= reply.size())
        return QStringLiteral("--");
    return korvan::inttohex2(quint8(reply.at(pos)));
}

QString dumprowlabel(int rows)
{
    return korvan::link::addressLabel(qint64(rows) * 16);
}

QString downloadtemppath()
{
    return korvan::installPath(QStringLiteral("downloadtemp.dat"));
}

namespace {

// Characters per row of the read-back view, line break (two) included, and
// where each address range of the dump starts in its text.
struct Band {
    int firstrow;
    int rowlength;
    int start;
};

// 8-bit dump: rows below 0x100 have a 2-digit address, below 0x1000 a
// 3-digit one, the rest 4 digits.
Band byteBand(int address)
{
    if (address < 0x100)
        return {0, 53, 0};
    if (address < 0x1000)
        return {16, 54, 848};
    return {256, 55, 13808};
}

// Word dump: rows 0-255 have a 3-digit address, rows 256 on 4 digits.
Band wordBand(int rowaddress)
{
    if (rowaddress < 0x1000)
        return {0, 86, 0};
    return {256, 87, 22016};
}

CompareOutcome missing(int line, int address, int row, int column)
{
    CompareOutcome o;
    o.status = CompareOutcome::Different;
    o.located = false;
    o.downloadline = line;
    o.address = address;
    o.row = row;
    o.column = column;
    return o;
}

// How one dump shows its entries: hex letters an entry (a blank before
// each), where entry 0 of the row of an address stands (1-based), and the
// band of that address.
struct DumpLayout {
    int digits;
    int (*base)(int address);
    Band (*band)(int address);
};

// The count values of download line k, from address a on, against the dump
// rows, 16 entries a row; the first entry that differs, or the first row the
// dump lacks, ends the comparison.
template <typename ValueAt>
[[nodiscard]] std::optional<CompareOutcome> compareLine(int k, int a, int count, ValueAt valueAt, const DumpLayout& layout,
                                          const QStringList& dump)
{
    int r = a / 16;
    int c = a % 16;
    QString row;
    bool atHand = false;
    int base = 0;
    for (int m = 0; m < count; ++m) {
        if (!atHand) {
            if (r >= dump.size())
                return missing(k, a, r, c);
            row = dump.at(r);
            base = layout.base(a);
            atHand = true;
        }
        const int p = (layout.digits + 1) * c + base;
        const QString entry = row.mid(p - 1, layout.digits);
        if (hexfield(entry, 0, layout.digits) != valueAt(m)) {
            CompareOutcome o;
            o.status = CompareOutcome::Different;
            o.located = entry.size() == layout.digits;
            o.downloadline = k;
            o.address = a;
            o.row = r;
            o.column = c;
            o.position = p;
            const Band band = layout.band(a);
            o.offset = (r - band.firstrow) * band.rowlength + p + band.start;
            o.entry = entry;
            o.entrylength = layout.digits;
            return o;
        }
        ++a;
        ++c;
        if (c == 16) {
            c = 0;
            ++r;
            a = r * 16;
            atHand = false;
        }
    }
    return std::nullopt;
}

// 8-bit dump: two letters an entry, after a 2-, 3- or 4-digit row address.
const DumpLayout kByteDump{2, [](int a) { return a < 0x100 ? 4 : (a < 0x1000 ? 5 : 6); }, byteBand};
// Word dump: four letters an entry, after a 3- or 4-digit row address.
const DumpLayout kWordDump{4, [](int a) { return a < 0x1000 ? 5 : 6; }, wordBand};

CompareOutcome compareBytes(const QStringList& download, const QStringList& dump)
{
    // Every record but the last line (the end record), each where its file
    // places it; a record that lies nowhere (an extended address not 0) or
    // holds no data has no bytes on the board to compare.
    korvan::HexPlacer placer(korvan::HexSpace::sixteenBit(QStringLiteral("the download board")));
    for (int k = 0; k + 1 < download.size(); ++k) {
        const std::optional<HexRecordLine> rec = parsehexrecordline(download.at(k));
        if (!rec)
            return missing(k, 0, 0, 0);
        const korvan::HexPlacer::Place place = placer.take(korvan::HexRecord(rec->address, rec->data, rec->type), k);
        if (!place.taken)
            return missing(k, 0, 0, 0);
        if (!place.data)
            continue;
        const auto byteAt = [&rec](int m) { return int(quint8(rec->data.at(m))); };
        if (const auto o = compareLine(k, rec->address, int(rec->data.size()), byteAt, kByteDump, dump))
            return *o;
    }
    return {};
}

CompareOutcome compareWords(const QStringList& download, const QStringList& dump)
{
    // Line 0 is never part of the code.
    for (int k = 1; k < download.size(); ++k) {
        const std::optional<WordLine> w = parsewordline(download.at(k));
        if (!w)
            return missing(k, 0, 0, 0);
        int a = w->address;
        // The dump has no rows for the words 0x1000-0x17FF; it keeps the
        // words from 0x1800 on in rows 256 to 383.
        if (a >= 0x1000 && a < 0x1800)
            continue;
        if (a >= 0x1800)
            a -= 0x800;
        const auto wordAt = [&w](int n) { return int(w->words[std::size_t(n)]); };
        if (const auto o = compareLine(k, a, int(w->words.size()), wordAt, kWordDump, dump))
            return *o;
    }
    return {};
}

} // namespace

CompareOutcome compareobjdownloadandupload(bool bodytype1mode, const QStringList& download, const QStringList& dump)
{
    CompareOutcome o;
    if (dump.isEmpty()) {
        o.status = CompareOutcome::UploadEmpty;
        return o;
    }
    if (download.isEmpty()) {
        o.status = CompareOutcome::DownloadEmpty;
        return o;
    }
    return bodytype1mode ? compareBytes(download, dump) : compareWords(download, dump);
}

} // namespace emudesk
