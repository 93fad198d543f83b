#pragma once
// The built-in two-pass assembler of the 4-bit core.
//
// Pass 1 reads the source lines, checks them, places instructions and .DW
// words, collects labels and .EQ variables and writes the work file "a.dat"
// (one work line per source line, error lines before the line they belong
// to). When pass 1 found errors, the listing "TEMP.LIST" is a copy of the work
// file and the assembly ends. Otherwise pass 2 reads the work lines back,
// resolves the names, encodes every word into the 8192-word image and writes
// the listing; without errors the listing and the work file end with the ROM
// code table (1024 word lines) and the line kTotalErrorLine, which is what
// tells a back end that the assembly succeeded.
//
// Files are 8-bit text; every line end is written as CR LF.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace emudesk::asm4 {

inline constexpr int kImageWords = 8192;
inline constexpr int kCodeTableRows = 1024;
// The heading of the ROM code table in the listing.
inline constexpr char kCodeTableHeading[] = "****** ROM code table   ******";
// The last line of the listing of a successful assembly, exactly.
inline constexpr char kTotalErrorLine[] = "****** Total error= 0     ******";

// The word every image place holds until the program fills it: 0x83FF for
// chip types 34, 35, 41, 43, 46, 47, 51, 59, 60, 62, 63, 64, 65, 77 and for a
// chip whose "flag83ff" text is exactly "true", else 0xC000.
std::uint16_t fillWord(int chiptype, const QString& flag83fftext);
// The same as four letters ("83FF" or "C000"), as the back end compares rows.
QString fillWordText(int chiptype, const QString& flag83fftext);

// True when the listing's last line is exactly kTotalErrorLine (an empty
// listing is a failed assembly).
[[nodiscard]] bool listingSucceeded(const QStringList& listingLines);

struct Asm4Input {
    QStringList marlo4bitlistbox;   // the source, one item per line, without line ends
    int chiptype = 0;               // the chip's "confirmid"
    QString flag83fftext;           // the chip's "flag83ff" value (empty when absent)
};

// One error line of the work file or the listing.
struct Asm4Diagnostic {
    int pass = 1;          // 1 or 2
    int sourceLine = 0;    // source line it belongs to, from 1 (index in marlo4bitlistbox + 1)
    int listingLine = 0;   // index of the error line in listingLines
    QString text;          // the error line as written
};

enum class [[nodiscard]] Asm4Status {
    Assembled,         // no error: the listing ends with the code table and kTotalErrorLine
    Pass1Errors,       // the listing is the work file with its pass-1 error lines
    Pass2Errors,       // the listing holds the pass-2 error lines; no code table
    WorkFileFailed,    // TEMP.ASM, a.dat or TEMP.LIST could not be opened or written (fileError)
};

struct [[nodiscard]] Asm4Result {
    Asm4Status status = Asm4Status::WorkFileFailed;
    int errorCount = 0;                   // errors of the pass that failed (0 when assembled)
    // The two texts, from assembleSource only: assemble4bit leaves them in
    // a.dat and TEMP.LIST and these four empty.
    QByteArray workFile;                  // a.dat as written (CR LF)
    QByteArray listing;                   // TEMP.LIST as written (CR LF)
    QStringList listingLines;             // TEMP.LIST's lines
    QList<int> listingSourceLines;        // per listing line: its source line (from 1), 0 for none
    QList<Asm4Diagnostic> diagnostics;    // every error line, in listing order
    QStringList codeTable;                // the 1024 rows (only when assembled)
    std::vector<std::uint16_t> image;     // the 8192 words (fill word where nothing was placed)
    QString fileError;                    // why the work files failed
    [[nodiscard]] bool succeeded() const { return status == Asm4Status::Assembled; }
};

// Runs both passes in memory; writes no file.
Asm4Result assembleSource(const Asm4Input& input);

// The work-file paths of an assembly (full local paths).
struct Asm4Paths {
    QString tempasmpath;       // TEMP.ASM: opened (created when missing) and held while assembling; empty: not used
    QString asmworkfilepath;   // a.dat
    QString asmlistpath;       // TEMP.LIST
    // TEMP.ASM, a.dat and TEMP.LIST in the project folder.
    static Asm4Paths inFolder(const QString& projectFolder);
};

// assemble4bit: opens TEMP.ASM for appending (creating it; nothing is written
// to it) and returns WorkFileFailed at once, writing nothing, when that fails;
// creates a.dat and TEMP.LIST empty, runs both passes and writes both files
// whole. Neither text is held in memory: the work file goes through a
// scratch file beside a.dat, so a long source costs little more than its
// lines. A file that cannot be written gives WorkFileFailed with fileError;
// a.dat and TEMP.LIST are then empty or missing, never the listing of an
// earlier assembly. Nothing is written to the process's current folder.
Asm4Result assemble4bit(const Asm4Input& input, const Asm4Paths& paths);

} // namespace emudesk::asm4
