/*
 * Produces the text of an OTP transfer image by laying object-file bytes over a prepared
 * background. The start address is read first, from the CAD lines or the sub-body's ROM text, and
 * then passed to the builder. The builder checks that address, fills in the background, places the
 * object records one by one and renders the lines last. The first problem ends the build with a
 * status, leaving the finished lines empty.
 */
#include "emudesk/icelink/otptransfer.h"

#include "emudesk/icelink/objlines.h"

#include "shared/hexrecord.h"
#include "shared/hextext.h"
#include "shared/installfolder.h"
#include "shared/otpimage.h"

namespace emudesk {

namespace {

constexpr int kRecordBytes = 24;
constexpr int kAreaLimit = 0xFFF0; // data records start below it
constexpr int kChip24Record = 1152;

} // namespace

QString otptemppath()
{
    return korvan::installPath(QStringLiteral("otptemp.dat"));
}

std::optional<int> otptransferbase(const QStringList& cadlines, bool subbody, const QString& motherrom)
{
    // Offsets count from 0, so 9 is the tenth character. With fewer than three CAD lines the base
    // becomes -1 and takes the same exit as unreadable hex.
    const int base = subbody ? hexfield(motherrom, 0, 4) : (cadlines.size() > 2 ? hexfield(cadlines.at(2), 9, 4) : -1);
    if (base < 0)
        return std::nullopt;
    return base;
}

QStringList otpbackground(int base)
{
    return korvan::OtpImage(base).lines();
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
    // Set before the object is looked at, so a NoObject result and every later failure still carry
    // the background.
    result.background = otpbackground(base);
    if (objectlines.isEmpty()) {
        result.status = OtpTransferImage::NoObject;
        return result;
    }

    korvan::OtpImage image(base);
    // Every index the overlay reaches: the data records and the filler,
    // which starts exactly where the next data record would (the base is a
    // multiple of 8).
    const int places = image.recordCount();
    korvan::HexPlacer placer(korvan::HexSpace::sixteenBit(QStringLiteral("the OTP image")));
    for (int k = 0; k < objectlines.size(); ++k) {
        const QString& line = objectlines.at(k);
        if (line.trimmed().isEmpty())
            continue;
        const std::optional<HexRecordLine> rec = parsehexrecordline(line);
        if (!rec) {
            result.status = OtpTransferImage::BadObjectLine;
            // Index from 0 into objectlines, with skipped blank lines counted.
            result.line = k;
            return result;
        }
        const korvan::HexPlacer::Place place = placer.take(korvan::HexRecord(rec->address, rec->data, rec->type), k);
        if (!place.taken) {
            result.status = OtpTransferImage::RecordRefused;
            result.line = k;
            result.why = place.why;
            return result;
        }
        // Also keeps a zero count away from the range check, where last would fall one below
        // first.
        if (!place.data || rec->count == 0)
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
        // With base 0x0100, a record at 0x013A has offset 58, so it starts in image record 2 at
        // byte 10. Sixteen bytes fill 10 to 23 there, and the last two carry over into record 3.
        const int offset = first - base;
        int q = offset / kRecordBytes;
        int c = offset % kRecordBytes;
        for (int m = 0; m < rec->count; ++m) {
            // A byte past the last record, or past the shorter filler's
            // data, has no place (cannot happen with last <= 0xFFFF).
            if (q >= places || !image.setByte(q, c, quint8(rec->data.at(m))))
                break;
            ++c;
            if (c == kRecordBytes) {
                ++q;
                c = 0;
            }
        }
    }

    if (chiptype == 24) {
        int datarecords = 0;
        // Only full 24-byte records count, which leaves out the shorter filler.
        for (int r = 0; r < places; ++r)
            datarecords += image.record(r).count() == kRecordBytes ? 1 : 0;
        // Index 1152 needs 1153 records. Base 0x93F0 leaves 27648 bytes below 0xFFF0, exactly 1152
        // records, and is refused.
        if (datarecords <= kChip24Record) {
            result.status = OtpTransferImage::NoRecord1152;
            return result;
        }
        // Must follow the overlay, so that the copied bytes are the object's and not the
        // background's.
        image.prependLowRecord();
    }
    result.lines = image.lines();
    result.status = OtpTransferImage::Built;
    return result;
}

} // namespace emudesk
