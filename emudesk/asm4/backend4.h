#pragma once
// The rules of the 4-bit back end that need no window: the success test,
// the cut of the ROM code table out of the listing, the cut of the rows to
// the chip's ROM (and its second bank), the checks that no code lies beyond
// the ROM or in the embedded touch-pad program's area, the merge of that
// program, the upper-1K rule of chip type 71 and the trim of the listing
// lines. Headless.
#include <QString>
#include <QStringList>

#include <optional>

namespace korvan {
class TreeNode;
}

namespace emudesk::asm4 {

// Box texts (caption kErrorMessageCaption, warning icon, OK).
inline const QString kErrorMessageCaption = QStringLiteral("error message ");
inline const QString kOutOfRomText = QStringLiteral("error found \nout of program rom size \nfor program to assembler.\n");
inline const QString kEmbeddedAreaText = QStringLiteral(
    "error found \nembedded program rom size for touch pad is inhibited from 0x700 to 0xfff\nfor program to assembler.\n");
inline const QString kEmbeddedPositionText = QStringLiteral(
    "error found \nembedded program position 0002 0003 for touch pad is inhibited \nfor program to assembler.\n");
// Message dialogs at the end of an assembly.
inline const QString kNoErrorText = QStringLiteral("no error found \nfor program to assembler.\n");
inline const QString kErrorFoundText = QStringLiteral("error found\nplease modify program to assembler again\n");

struct Backend4Input {
    QStringList listing;                  // TEMP.LIST, line by line
    // The CAD information file's lines; nullopt when it could not be read
    // (read only after a successful assembly).
    std::optional<QStringList> cadLines;
    QString cadPath;                      // for messages
    int chiptype = 0;
    QString flag83fftext;
    bool embeddedincluded = false;
    QStringList embeddedLines;            // the embedded object, line 0 empty, then rows
    const korvan::TreeNode* chipOptions = nullptr;   // the chip's node in the option tree
    bool cadsecondbank = false;           // set by an earlier build of this run
};

struct [[nodiscard]] Backend4Result {
    bool assembled = false;               // the listing ends with the total line
    bool outOfRom = false;                // a word beyond the ROM (or the type-71 rule) failed
    bool embeddedError = false;
    // The CAD information file or the listing lacks what the build reads
    // (a box text naming it; empty when none). Counts as a failed build.
    QString problem;
    [[nodiscard]] bool built() const { return assembled && !outOfRom && !embeddedError && problem.isEmpty(); }

    QStringList programListing;           // the program window's listing after the cut and the trim
    QStringList cad4bitLines;             // "cad4bitfile.rom": empty line + 1024 rows (when assembled)
    QStringList abank, bbank, leftbank;   // the bank lists
    QStringList objectLines;              // TEMP.OBJ: empty line + the rows (when built)
    QStringList boxes;                    // texts of the "error message " boxes, in order
    bool cadsecondbank = false;           // the flag after this build
};

// The back end's decisions in order: success test; on success the cut of
// the code table, the bank lists, the ROM-size check, the embedded checks
// and merge, the type-71 rule; in both cases the trim of the listing.
Backend4Result buildFourBit(const Backend4Input& input);

// `trimlisting4bit` on a list of lines.
QStringList trimlisting4bit(const QStringList& lines);

// `fillupperromchip71` on the row list (line 0 empty, line k the row of word
// address (k - 1) x 8): true when a word in 0x400..0x7FF was in use (the
// caller shows the out-of-ROM box).
[[nodiscard]] bool fillupperromchip71(QStringList& rows, const korvan::TreeNode* chipOptions);

} // namespace emudesk::asm4
