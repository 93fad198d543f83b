#pragma once
// The OTP image of an 8-bit chip's program ROM: the Intel HEX text in which
// the programmer downloads an 8-bit body ("downloadtemp.dat"), the IDE its
// OTP transfer ("otptemp.dat") and the ROM conversion saves the object it
// takes out of a ROM text. From the ROM start (the base) on: data records of
// 24 bytes at base, base + 24, ... while the address is below FFF0, then one
// filler record for the rest up to FFFF (16 bytes at FFF0 when 16 or more
// addresses are left after the last data record's start, 8 bytes at FFF8
// when 8 to 15 are, none with fewer), then the end record. Every byte starts
// at 00. The records' texts come from HexRecord, each with the checksum of
// the bytes it holds.
#include "shared/hexrecord.h"

#include <QList>
#include <QStringList>

namespace korvan {

class OtpImage {
public:
    explicit OtpImage(int base);

    // The data records and the filler, in order (the end record is not
    // among them).
    int recordCount() const { return int(m_records.size()); }
    const HexRecord& record(int index) const { return m_records.at(index); }
    // Byte `column` of record `index` set; false, nothing changed, when the
    // image has no such record or the record no such byte.
    [[nodiscard]] bool setByte(int index, int column, quint8 value);

    // Chip type 24: a record of 16 bytes at 03F0, a copy of the first 16
    // bytes of data record 1152 (zeros when the image has no such record),
    // put before all the others. The record indexes above count without it.
    void prependLowRecord();

    // Every record's text and the end record.
    QStringList lines() const;

private:
    QList<HexRecord> m_records;
    bool m_low = false;
};

} // namespace korvan
