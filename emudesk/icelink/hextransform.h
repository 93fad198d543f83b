#pragma once
// The HEX import transform: an outside C compiler's Intel HEX file of 14-bit
// program words is rewritten record by record so that the ICE board runs it:
// the high byte of each instruction word is replaced by the board's own
// opcode byte of the word's instruction class; the low byte (operand) stays.
//
// It gives the transformed records (shown in the HEX download window and
// saved as base + ".ins"), a report of every line read with the warnings and
// errors (base + ".tra") and `hextransformok`. A record whose letters the
// transform changes is written with the checksum of its new bytes (the
// board does not check it, but every other reader of the ".ins" does).
#include "shared/hexrecord.h"
#include "shared/textfile.h"
#include "shared/usertext.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace emudesk {

// A range of word addresses that holds data, not instructions.
struct DataRomRange {
    bool inuse = false;
    int first = 0;
    int last = 0;
};
using DataRomRanges = std::array<DataRomRange, 3>;

// Where the bytes of a C compiler's HEX file may lie: the ICE board's
// program memory the download sends (word addresses 0000 to 0FFF, bytes
// 0000 to 1FFF), and the configuration words from word 2000 on (bytes 4000
// to FFFF), which the transform reports and leaves out. Extended address
// records move the addresses that follow; a byte anywhere else (words 1000
// to 1FFF, which the board does not hold, or past FFFF, where no word of
// the chip lies) is refused at the load, the line named: the download never
// sends a file of which it would drop a byte or put one elsewhere.
korvan::HexSpace heximportspace();

// The new high byte of program word w (0..0x3FFF): the same byte when the
// class keeps it, nothing for an unknown word.
[[nodiscard]] std::optional<int> transformedhighbyte(int w);

// The reader of the HEX lines and the transform over them. The member names
// are the reader's own state; a new transform starts with a clear state.
class HexTransformer {
public:
    explicit HexTransformer(const DataRomRanges& ranges = {}) : m_ranges(ranges) {}

    // Runs the transform over the lines of a HEX file (without line ends).
    // The report ends with "Warning number: N\n" and "errors exists\n" or
    // "No error\n".
    void transform(const QStringList& lines);

    const QStringList& transformed() const { return hextransform; }
    // The report text, lines ended by "\n".
    const QString& report() const { return m_report; }
    [[nodiscard]] bool ok() const { return hextransformok != 0; }
    int warnings() const { return hexwarningcount; }

    // The next program word, -1 after the end record, -2 on an error or a
    // missing end record.
    int readhexword();

private:
    // Value of a hex letter (either case); any other character is reported,
    // the line echoed and the error mark set.
    int hexdigitvalue(QChar c);
    // Two and four letters of hexline from the 0-based position.
    int hexbytevalue(int position);
    int hexwordvalue(int position);
    void echo();
    // The record of hexline (line `line` of the file) placed: a data
    // record's address (dataaddress: its own 16-bit address); nothing, the
    // error reported, when it lies nowhere.
    [[nodiscard]] std::optional<qint64> placed(int line, std::optional<int> dataaddress);
    void write(const QString& text) { m_report += text; }

    DataRomRanges m_ranges;
    // Where each record lies: the extended addresses move the data records
    // that follow.
    korvan::HexPlacer m_placer{heximportspace()};
    QStringList m_lines;
    int m_next = 0;
    QString m_report;

    QStringList hextransform;
    QString hexline;
    QString hexlinecopy;
    int hexlineposition = -1; // 0-based; -1: none
    int hexcolumn = 0;
    int hexwordsleft = 0;
    int hexchecksum = 0;
    int hexwordaddress = 0;
    bool hexnewline = false;
    bool hexlinechanged = false; // the transform changed letters of hexline
    bool hexreaderror = false;
    int hexwarningcount = 0;
    int hextransformok = 0;
};

// The files of an import beside the HEX file, named after it with ".tra",
// ".ins", ".obj", ".opt", ".lst" ... in place of its extension
// (korvan::outputPath: a name without an extension is kept whole). A file
// that is there under the name in another case ("BLINK.HEX" beside
// "blink.txt", as a compiler may write them) is that file, as every path
// of the installation is looked up: the files are found, written and named
// in the boxes and the chip's keys as they are on the disk.
QString heximportfile(const QString& hexpath, const QString& extension);
// The HEX file as the chip's "hexcode file in c" names it (or a load chose
// it), with the folders the files beside it may be written in.
korvan::DataPath hexdatapath(const QString& hexpath, const QStringList& projectFolders);
// The file beside the HEX file named after it with extension: a path of the
// HEX file's key, written only inside the same folders.
korvan::DataPath besidehex(const korvan::DataPath& hex, const QString& extension);

// The one reader of an outside C compiler's HEX file, for every door that
// takes one (the load, the start-up, the reload after the compiler wrote it
// again, the download's transform): the file judged as a HEX file
// (korvan::readUserText): its lines when every one is a whole record with
// the checksum of its bytes, every record placed in heximportspace() and
// the last is the end record; otherwise Refused (the line named and what is
// wrong with it) or Missing. Bytes the file's own checksum says are wrong,
// or that the board cannot hold where the file puts them, never reach it.
[[nodiscard]] korvan::UserTextRead readhexfile(const QString& localpath, QStringList& lines);

struct HexTransformFiles {
    enum [[nodiscard]] Status {
        Done,          // the transform ran; see ok
        HexMissing,    // the HEX file could not be read
        HexRefused,    // the HEX file is no whole HEX file (refusal): nothing was written
        ReportFailed   // the report file could not be created
    };
    Status status = Done;
    korvan::UserTextRead refusal; // HexRefused: what is wrong, and where
    bool ok = false;
    QStringList transformed;
    QStringList report; // the report file's lines
    QString reportError; // ReportFailed: the file and why
    bool insSaved = false; // Done: whether the transformed lines were saved
    QString insError;   // Done, but the transformed lines were not saved: the file and why
};

// `transformhexfile` on files: reads the HEX file (readhexfile: a file
// refused there is not transformed, and nothing is written), writes the
// report as base + ".tra" and the transformed lines as base + ".ins". The HEX file's path
// comes from the chip's keys: the files beside it are written as paths of
// hex's key, only inside its folders.
HexTransformFiles transformhexfile(const korvan::DataPath& hex, const DataRomRanges& ranges);

namespace hextexts {
inline const QString reportCreateFailed = QStringLiteral("\n can not create instruction transform file \n ");
inline const QString reportCreateFailedCaption = QStringLiteral("instruction transform file create error");
} // namespace hextexts

} // namespace emudesk
