#pragma once
// The OTP transfer image of the 8-bit body ("otptemp.dat"): the chip's whole
// OTP program area from its start address up to 0xFFFF, in Intel HEX records
// of 24 bytes (shared/otpimage.h), the object file's bytes laid over a
// background of zero bytes, then a 16- or 8-byte filler record that
// completes the area and the end record ":00000001FF". Every record carries
// the checksum of the bytes it holds. Chip type 24 gets, as its first line,
// a copy of the first 16 data bytes of data record 1152 placed at 0x03F0.
#include <QString>
#include <QStringList>

#include <optional>

namespace emudesk {

// "c:\Program Files\KORVAN ICE\otptemp.dat" as a local path.
QString otptemppath();

// The start address of the OTP area: four hex digits at characters 10-13 of
// line 3 of the CAD information file, or, for a sub-body, the first four
// characters of the chip's "motherrom" value. Nothing when they are missing
// or not hex.
[[nodiscard]] std::optional<int> otptransferbase(const QStringList& cadlines, bool subbody, const QString& motherrom);

// The background: a zero record for every 24 bytes from base below 0xFFF0,
// the filler record, the end record.
QStringList otpbackground(int base);

struct OtpTransferImage {
    enum [[nodiscard]] Status {
        Built,
        BaseOutOfArea,  // the base leaves no data record below 0xFFF0
        BaseNotAligned, // not a multiple of 8: the filler would overlap the last data record
        NoObject,       // the object file is empty
        BadObjectLine,  // a line that is not an Intel HEX record
        RecordRefused,  // a record no 16-bit image takes (an extended address not 0, an unknown type): why
        ObjectOutside,  // object bytes below the base or past 0xFFFF
        NoRecord1152    // chip type 24 with fewer than 1153 data records (base from 0x93F0 up)
    };
    Status status = Built;
    QStringList background; // the image before the object is laid over it
    QStringList lines;      // the finished image (Built only)
    int line = -1;          // the object line at fault
    int first = 0, last = 0; // the addresses it covers (ObjectOutside)
    QString why;            // RecordRefused
};

// Builds the image for a chip type, base address and the object file's lines.
// Empty lines are skipped; every record is placed as its file places it
// (korvan::HexPlacer, 16-bit addresses) and only data records are laid
// over the image.
OtpTransferImage buildotptransferimage(int chiptype, int base, const QStringList& objectlines);

} // namespace emudesk
