#pragma once
// The rules of the outside-assembler back end that need no window: the
// success test on its listing, the ROM map "ROM.dat" built from the CAD
// information file's start address and laid over with the assembler's byte
// records, and the option file with the outside table's texts and its
// per-chip-type exceptions. Headless.
#include <QString>
#include <QStringList>

#include <optional>

namespace korvan {
class TreeNode;
}

namespace emudesk::asm4 {

// The last line of a listing without errors, exactly.
inline const QString kTasmSuccessLine = QStringLiteral("tasm: Number of errors = 0");
// True when the listing's last line is exactly kTasmSuccessLine (an empty
// listing has failed).
[[nodiscard]] bool tasmListingSucceeded(const QStringList& listing);

// The first ROM address of the CAD information file: its line 2 (from 0)
// less its first nine characters, which must be four hex letters. The text
// is returned upper case; nullopt when the file is too short or the letters
// are not hex.
[[nodiscard]] std::optional<QString> cadRomStartText(const QStringList& cadLines);

// The blank ROM map from start (four hex letters) to FFFF: the first row
// begins with start and runs to the end of its 16-byte block, every later
// row covers one block and begins with its address; each byte is "00 ".
QStringList blankRomMap(const QString& startText);

struct [[nodiscard]] RomMapResult {
    enum [[nodiscard]] Status {
        Ok,
        OutOfRom,        // a record's block has no row, or its data run past FFFF
        BadRecord,       // a line of the object file is not a valid record, or no record of 16-bit addresses
        NoEndRecord,     // the object file does not end with ":00000001FF"
    };
    Status status = Ok;
    QStringList rows;    // the map; complete only when Ok
    int line = -1;       // the object line at fault (from 0)
    QString why;         // for BadRecord
};

// Lays every data record of the object's lines but the last (the end
// record) over the blank map, each placed by korvan::HexPlacer (an extended
// address other than 0 refused, start addresses skipped): the row is the first that begins with the record's address digits 1 to 3
// and "0", the column that of the fourth digit; after the last byte of a row
// the data go on in the next row. The merge stops at the first line at
// fault.
RomMapResult buildRomMap(const QString& startText, const QStringList& objectLines);

// The option file's lines of the outside-assembler path: every line of the
// chip's option template, its lines 3 .. 3+N-1 (N the chip's options) each
// replaced by the outside table's text of its option's chosen choice. A
// four-choice option (the multi programming of chip types 31, 32, 55) takes
// its texts from the slot after its own and, past its first choice, marks
// the header ("multiple programming"); the clock's RC/resonator line that
// chip types 2, 11, 12 (label "OPTION2") and 19, 38 (label "OPTION9") carry
// after their option lines says the clock's choice, where the template has
// it. Where the table holds no text (options of other choice counts among
// them), the option's line stays the template's: no line the template has
// is lost, blanked or doubled.
QStringList tasmOptionFileLines(const QStringList& templateLines, const korvan::TreeNode* chipOptions, int chiptype);

} // namespace emudesk::asm4
