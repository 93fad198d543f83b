#pragma once
// The frames of the body and mask option downloads, built from the write
// lists before anything is sent. A line that cannot be turned into its
// frame stops the whole plan (a list is sent whole or not at all), so a
// wrong byte never reaches the board.
//
// Line forms:
//   Intel HEX:  ":" LL AAAA TT data.. CC  (count at characters 2-3, address
//               high 4-5, low 6-7, data byte m at 10+2m, counted from 1)
//   word line:  "@" AAAA, then eight 4-letter words, word k at 8+6k
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace rigdesk {

// One frame and the address text the page's label shows once the board took
// it: its line's address-high digits + "00H" (korvan::link::recordLabel).
struct RecordFrame {
    QByteArray frame;
    QString label;
};

// The label of an Intel HEX line's record.
[[nodiscard]] QString hexLineLabel(const QString& line);

struct PlanError {
    QString list;  // the control the line came from
    int line = 0;  // from 0
    QString text;
    QString why;   // what makes the list no whole body (empty: the line is no record)
};

// Intel HEX lines first .. last (inclusive) as record frames with command.
// `list` names the list for an error.
[[nodiscard]] std::optional<QList<RecordFrame>> hexrecordframes(quint8 command, const QStringList& lines, int first, int last,
    const QString& list, PlanError* error);

// A word line's parts; nullopt when the line is not a full word line.
struct WordLine {
    quint8 addressHigh = 0;
    quint8 addressLow = 0;
    QString addressHighText;  // characters 2-3
    quint8 low[8] = {};       // the low byte of each word
    quint8 high[8] = {};      // the high byte of each word
};
[[nodiscard]] std::optional<WordLine> parsewordline(const QString& line);

// `bodythread`: records 0x00 of lines 0 .. n-2 (the end record is not sent).
// The list is sent only as a whole Intel HEX file: every record's checksum
// the one of its bytes, at 16-bit addresses, the end record last; the list
// of a body that is not whole (whatever door put it there) sends nothing.
struct BodyPlan {
    QList<RecordFrame> records;
};
[[nodiscard]] std::optional<BodyPlan> planbody(const QStringList& bodywriteeditbox, PlanError* error);

// `cpu4thread`: the word lines 1 .. n-1 in three passes: the low bytes
// (command 0x00), the high bytes at address + 0x8000 (0x00) and, after
// the second flash is erased, the high bytes again (0x80). Chip type 7
// sends addresses from 0x1800 up 0x800 lower. The list is sent only as a
// whole word-line object (rigdesk::readObjectLines: its empty first line,
// its rows in order from 0000); one that is not whole sends nothing.
struct Cpu4Plan {
    QList<RecordFrame> lowBytes;
    QList<RecordFrame> highBytesUpper;
    QList<RecordFrame> highBytes;
};
[[nodiscard]] std::optional<Cpu4Plan> plancpu4(const QStringList& bit4writebox, const QString& chiptype, PlanError* error);

// `maskthread`: the six passes. Passes 2 to 6 only with the mask add file
// ("maskhiddenon" "true"); pass 5 only for chip type 40 or a touch program.
struct MaskPlan {
    bool hidden = false;
    bool idPass = false;
    QList<RecordFrame> optionRecords;   // pass 1: 0x06
    QList<RecordFrame> hiddenLow;       // pass 2: 0x03, page'
    QList<RecordFrame> hiddenHigh;      // pass 3: 0x83, page'
    QList<RecordFrame> optionAgain;     // pass 4: 0x03, low byte 0x30 on page 01
    QList<RecordFrame> maskId;          // pass 5: 0x03
    QList<RecordFrame> hiddenHighAgain; // pass 6: 0x03, page''
};
struct MaskPlanInput {
    QStringList maskwriteedit;
    QStringList maskhiddenwrite;
    QStringList maskidedit;
    QString chiptype;
    QString maskhiddenon;
    QString touchprogramon;
};
[[nodiscard]] std::optional<MaskPlan> planmask(const MaskPlanInput& input, PlanError* error);

// `serialcircuit` and `serial2circuit`: the ICE-board firmware records
// (0x07, every line of `iceboardbox` but the last, labelled by the row
// just sent) and the circuit records. The circuit file's first line is not
// a record and is never sent. `serialcircuit` sends lines 1 .. n-2 with 0x04;
// `serial2circuit` spreads its records over three banks by count alone:
// the first 4096 with 0x04, the next 4096 with 0x05, the rest with 0x84,
// skipping the file's segment line before each further bank (the last
// n-3 records, or n-4 with a double CPU). Labels: the bytes sent, in hex.
// A line whose bytes its file places in another bank than its place sends
// it to (circuitbanks), or a data line the places skip, refuses the plan:
// no byte goes to another address than its file says.
struct CircuitPlan {
    QList<RecordFrame> firmware;
    QList<RecordFrame> circuit;
};
// The 64 KB bank of each line of a circuit file as its extended address
// records place it (korvan::HexPlacer): -1 for a record without data, -2
// for a line that is no record or lies nowhere (and every line after one
// that lies nowhere).
QList<int> circuitbanks(const QStringList& lines);
[[nodiscard]] std::optional<CircuitPlan> plancircuit(bool iceBoard, const QStringList& iceboardbox, const QStringList& circuit,
    const QString& doublecpuvalue, PlanError* error);

// The records 0x86 of a version record text (every line but the last).
[[nodiscard]] std::optional<QList<RecordFrame>> planversionrecord(const QStringList& lines, const QString& list, PlanError* error);

// page': the high address byte less 8 from 0x18 up; page'': page' with
// 0x01 moved to 0x09.
quint8 maskpage(quint8 high);
quint8 maskpageagain(quint8 high);

} // namespace rigdesk
