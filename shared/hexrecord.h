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
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace korvan {

// How a record's own checksum is taken when it is read. Checked refuses a
// record whose checksum does not match its bytes (a file the user brings);
// Recomputed reads the bytes and leaves the old checksum aside, for a record
// that is about to be written again from its bytes (its new text carries the
// right one).
enum class HexSum { Checked, Recomputed };

class HexRecord {
public:
    // The six record types of Intel HEX; read() refuses every other.
    enum : int {
        DataType = 0x00,
        EndType = 0x01,
        SegmentAddressType = 0x02,  // extended segment address: the addresses that follow move by value x 16
        SegmentStartType = 0x03,    // start segment address (CS:IP): no data
        LinearAddressType = 0x04,   // extended linear address: the addresses that follow move by value x 10000
        LinearStartType = 0x05      // start linear address: no data
    };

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
    // count of a data record is of 16-bit words (the 8-bit RISC assembler's
    // own HEX form), and data holds twice as many bytes; the other types
    // count bytes there too (an extended address holds two). nullopt with the reason when the
    // line is no whole record or, with HexSum::Checked, its checksum is not
    // the one of its bytes; also when its type is none of the six or it
    // does not hold what its type holds (an end record no data, an extended
    // address two bytes, a start address four).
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

// Where the data of a HEX file may lie for the one who takes it: the
// addresses its target holds, and whether extended address records (02,
// 04) may move the addresses that follow. A target whose addresses are 16
// bits (a board frame carries two address bytes) takes an extended address
// record only when it names address 0: one that moves the data elsewhere
// would put every byte after it at the address the record meant to leave.
//
// Every reader of a HEX file places its records through one HexPlacer (or
// readHexRecords), so no byte is ever taken at another address than its
// file says.
struct HexSpace {
    // first..last, both held; in the file's units (bytes, or words in the
    // 8-bit RISC assembler's own form, unitBytes 2). None: the reader bounds
    // its own image (a record's 16-bit address and count, laid from there).
    struct Range {
        qint64 first = 0;
        qint64 last = 0;
    };
    QList<Range> ranges;
    bool extended = false;
    // How a message names the target: "the download board's addresses".
    QString what;
    int unitBytes = 1;

    // No extended address but 0: the board frames' and the suite's own
    // images' 16-bit addresses; each reader bounds its image itself.
    static HexSpace sixteenBit(const QString& what, int unitBytes = 1);
    // Every address an Intel HEX file can name (32 bits), extended address
    // records taken: the file as a file, whatever takes it.
    static HexSpace anywhere();
    // "0000 to 1FFF and 4000 to FFFF".
    QString rangesText() const;
};

// The records of a HEX file taken one after another, in the file's order,
// each at the address its file gives it: the extended address records move
// the data records that follow, and every byte of a data record must lie in
// the space. A file that mixes extended segment and linear addresses (one
// after the other, not 0) is refused: readers add the two or take the later
// one, so the file says no one address.
class HexPlacer {
public:
    explicit HexPlacer(HexSpace space) : m_space(std::move(space)) {}

    struct [[nodiscard]] Place {
        bool taken = false;   // false: refused, why says why
        bool data = false;    // a data record: its units lie from address on
        qint64 address = 0;
        QString why;
    };
    // The next record of the file (read whole by HexRecord::read), from
    // its line (from 0; messages name the line of an extended address).
    Place take(const HexRecord& record, int line);

    // The extended address now in force: 0 when none moved the addresses.
    qint64 base() const { return m_base; }

private:
    HexSpace m_space;
    qint64 m_base = 0;
    int m_baseType = -1;   // the type of the last extended address record (-1: none came)
    int m_baseLine = -1;   // its line
};

// What makes lines no whole HEX file: a line that is no record as read()
// takes it (its reason), a record the space cannot take (HexPlacer), a line
// after the end record, or no end record at all (line: the line count,
// past the last). Nothing when every line is a whole record placed in the
// space and the last is the end record. A HEX file whose own checksums or
// letters say a byte is wrong is never sent on.
struct HexFileFault {
    int line = 0;  // from 0
    QString why;
};

// A data record of a file and where it lies.
struct PlacedRecord {
    int line = 0;        // from 0
    HexRecord record;
    qint64 address = 0;  // of its first unit, the extended address taken
};

struct [[nodiscard]] HexRecords {
    QList<PlacedRecord> data;   // every data record, in the file's order
    std::optional<HexFileFault> fault;
    [[nodiscard]] bool ok() const { return !fault; }
};

// The lines of a whole HEX file placed in the space: its data records, or
// (fault) the first line that makes it no whole file the space takes, and
// then no record at all.
[[nodiscard]] HexRecords readHexRecords(const QStringList& lines, const HexSpace& space,
    HexSum sum = HexSum::Checked);

// The fault of readHexRecords with HexSum::Checked: in the space given, or
// anywhere an Intel HEX file can place a byte.
[[nodiscard]] std::optional<HexFileFault> hexFileFault(const QStringList& lines);
[[nodiscard]] std::optional<HexFileFault> hexFileFault(const QStringList& lines, const HexSpace& space);

// The checksum two hex letters give for the record text of `line` whose sum
// is to be checked, and the one its bytes call for: used to name both in a
// message. Only for a line that read() refused for its checksum.
struct HexSumMismatch {
    QString found;
    QString due;
};
[[nodiscard]] std::optional<HexSumMismatch> hexSumMismatch(const QString& line);

} // namespace korvan
