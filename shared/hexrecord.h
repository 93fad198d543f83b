#pragma once
// Intel HEX records: ":", the data byte count, four address digits, the
// record type, the data and the checksum, two upper-case hex letters a byte.
// The checksum is the two's complement of the low byte of the sum of every
// other byte of the record, so that a reader (ours or any outside tool) can
// tell a damaged record.
//
// Every record the suite writes is made here, by HexRecord::text(), from the
// bytes the record holds: a writer builds a record from its bytes, and a
// place that changes bytes of a record read from a file (an option byte, the
// burn choice) reads the record, changes its bytes and writes it again
// (patchHexRecord). No record leaves the suite with a checksum that does not
// match its bytes.
//
//     HexRecord r(0xF000, bytes);          lines << r.text();
//     if (!patchHexRecord(line, 9, "C4AC", &why)) refuse(why);
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvan {

// How a record's own checksum is taken when it is read. Checked refuses a
// record whose checksum does not match its bytes (a file the user brings);
// Recomputed reads the bytes and leaves the old checksum aside, for a record
// that is about to be written again from its bytes (its new text carries the
// right one).
enum class HexSum { Checked, Recomputed };

class HexRecord {
public:
    enum : int { DataType = 0x00, EndType = 0x01 };

    // A record of type `type` at address (0..FFFF) holding data (at most 255
    // bytes; more are cut off, an address past FFFF keeps its low 16 bits).
    explicit HexRecord(int address = 0, QByteArray data = {}, int type = DataType);
    // The end record ":00000001FF".
    static HexRecord end() { return HexRecord(0, {}, EndType); }

    int address() const { return m_address; }
    int type() const { return m_type; }
    int count() const { return int(m_data.size()); }
    const QByteArray& data() const { return m_data; }
    quint8 byte(int index) const { return quint8(m_data.at(index)); }

    // Byte `index` of the data (from 0) set; false, nothing changed, when the
    // record holds no such byte.
    [[nodiscard]] bool setByte(int index, quint8 value);
    // The bytes from `index` on replaced; false, nothing changed, when they
    // run past the record's data.
    [[nodiscard]] bool setBytes(int index, const QByteArray& bytes);

    // The checksum of the bytes the record holds.
    quint8 checksum() const;
    // The whole record: ":" LL AAAA TT data CC.
    QString text() const;

    // One record read from a line: ":" and hex letters (either case) whose
    // number matches the count, plus the checksum. With unitBytes 2 the
    // count is of 16-bit words (the 8-bit RISC assembler's own HEX form),
    // and data holds twice as many bytes. nullopt with the reason when the
    // line is no whole record or, with HexSum::Checked, its checksum is not
    // the one of its bytes.
    [[nodiscard]] static std::optional<HexRecord> read(const QString& line, HexSum sum, QString* why = nullptr, int unitBytes = 1);

private:
    quint16 m_address = 0;
    quint8 m_type = DataType;
    QByteArray m_data;
};

// The record in `line` (read with HexSum::Recomputed) with its data from
// character `column` (0-based; 9 is the first data letter) replaced by the
// hex letters `letters` (two a byte), written again with the checksum of its
// new bytes. False, the line unchanged, with the reason, when the line is no
// whole record, the column is not the first letter of a data byte, a letter
// is not hex or the letters run past the record's data.
[[nodiscard]] bool patchHexRecord(QString& line, int column, const QString& letters, QString* why = nullptr);

// The text of each record, one a line.
QStringList hexRecordLines(const QList<HexRecord>& records);

// What makes lines no whole HEX file: a line that is no record as read()
// with HexSum::Checked takes it (its reason), a line after the end record,
// or no end record at all (line: the line count, past the last). Nothing
// when every line is a whole record and the last is the end record. A HEX
// file whose own checksums or letters say a byte is wrong is never sent on.
struct HexFileFault {
    int line = 0;  // from 0
    QString why;
};
[[nodiscard]] std::optional<HexFileFault> hexFileFault(const QStringList& lines);

// The checksum two hex letters give for the record text of `line` whose sum
// is to be checked, and the one its bytes call for: used to name both in a
// message. Only for a line that read() refused for its checksum.
struct HexSumMismatch {
    QString found;
    QString due;
};
[[nodiscard]] std::optional<HexSumMismatch> hexSumMismatch(const QString& line);

} // namespace korvan
