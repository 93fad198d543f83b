#include "emudesk/icelink/otptransfer.h"

#include "emudesk/icelink/objlines.h"

#include "shared/hextext.h"
#include "shared/installfolder.h"

namespace emudesk {

namespace {

constexpr int kRecordBytes = 24;
constexpr int kAreaLimit = 0xFFF0; // data records start below it
constexpr int kChip24Record = 1152;
const QString kEndRecord = QStringLiteral(":00000001FF");

QString zeroRecord(int address)
{
    return QStringLiteral(":18") + korvan::inttohex4(address) + QStringLiteral("00") + QString(48, QLatin1Char('0'))
        + QStringLiteral("00");
}

} // namespace

QString otptemppath()
{
    return korvan::installPath(QStringLiteral("otptemp.dat"));
}

std::optional<int> otptransferbase(const QStringList& cadlines, bool subbody, const QString& motherrom)
{
    const int base = subbody ? hexfield(motherrom, 0, 4) : (cadlines.size() > 2 ? hexfield(cadlines.at(2), 9, 4) : -1);
    if (base < 0)
        return std::nullopt;
    return base;
}

QStringList otpbackground(int base)
{
    QStringList out;
    int last = -1;
    for (int a = base; a < kAreaLimit; a += kRecordBytes) {
        out.append(zeroRecord(a));
        last = a;
    }
    if (last >= 0) {
        const int r = (0xFFEF - last) % kRecordBytes;
        if (r >= 16)
            out.append(QStringLiteral(":10FFF000") + QString(32, QLatin1Char('0')) + QStringLiteral("00"));
        else if (r >= 8)
            out.append(QStringLiteral(":08FFF800") + QString(16, QLatin1Char('0')) + QStringLiteral("00"));
    }
    out.append(kEndRecord);
    return out;
}

OtpTransferImage buildotptransferimage(int chiptype, int base, const QStringList& objectlines)
{
    OtpTransferImage result;
    if (base < 0 || base >= kAreaLimit) {
        result.status = OtpTransferImage::BaseOutOfArea;
        return result;
    }
    if (base % 8 != 0) {
        result.status = OtpTransferImage::BaseNotAligned;
        return result;
    }
    result.background = otpbackground(base);
    if (objectlines.isEmpty()) {
        result.status = OtpTransferImage::NoObject;
        return result;
    }

    QStringList image = result.background;
    // Every index the overlay reaches below the end record: the data
    // records and the filler, which starts exactly where the next data
    // record would (the base is a multiple of 8).
    const int places = int(image.size()) - 1;
    for (int k = 0; k < objectlines.size(); ++k) {
        const QString& line = objectlines.at(k);
        if (line.trimmed().isEmpty())
            continue;
        const std::optional<HexRecordLine> rec = parsehexrecordline(line);
        if (!rec) {
            result.status = OtpTransferImage::BadObjectLine;
            result.line = k;
            return result;
        }
        if (rec->isEndRecord() || rec->count == 0)
            continue;
        const int first = rec->address;
        const int last = rec->address + rec->count - 1;
        if (first < base || last > 0xFFFF) {
            result.status = OtpTransferImage::ObjectOutside;
            result.line = k;
            result.first = first;
            result.last = last;
            return result;
        }
        const int offset = first - base;
        int q = offset / kRecordBytes;
        int c = offset % kRecordBytes;
        for (int m = 0; m < rec->count; ++m) {
            if (q >= places)
                break; // cannot happen with last <= 0xFFFF
            QString& record = image[q];
            const int at = 9 + 2 * c; // 0-based: characters 10 + 2c and 11 + 2c
            if (at + 1 < record.size() - 2)
                record.replace(at, 2, line.mid(9 + 2 * m, 2));
            ++c;
            if (c == kRecordBytes) {
                ++q;
                c = 0;
            }
        }
    }

    if (chiptype == 24) {
        int datarecords = 0;
        for (const QString& record : result.background)
            datarecords += record.startsWith(QStringLiteral(":18")) ? 1 : 0;
        if (datarecords <= kChip24Record) {
            result.status = OtpTransferImage::NoRecord1152;
            return result;
        }
        image.prepend(QStringLiteral(":1003F000") + image.at(kChip24Record).mid(9, 32) + QStringLiteral("00"));
    }
    result.lines = image;
    result.status = OtpTransferImage::Built;
    return result;
}

} // namespace emudesk
