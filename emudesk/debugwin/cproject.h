#pragma once
// The C project of the C-language mode: what an outside C tool chain left
// behind (its text and list listings, its assembler program file, the name
// tree with the data-ROM ranges, the C file-name tree with the module slots
// and the C settings) read by the rules the program window, the module
// windows and the stop display share. Everything here works on texts and
// trees; the windows that show the results are bound elsewhere.
//
// Text-format listing (the file of "text file in c"), positions from 1:
//   module header   exactly 98 characters: "---  " + module path + "  " + hyphens
//   first line      right after a header, beginning "1:"
//   C source line   decimal line number + ":", columns 11-14 blank
//   program line    address in columns 3-6 (four upper-case hex letters)
// The assembler program file ("program file in c") holds an address in
// columns 10-13.
//
// Headless: QtCore and the shared trees.
#include "emudesk/icelink/hextransform.h"

#include "shared/treefile.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace emudesk {

namespace ctext {
// Messages of the 8-bit assembler's ok/error window.
inline const QString headerNotFound = QStringLiteral("c module pointer file name not found");
inline const QString eightWindows = QStringLiteral("eight c window is reached");
inline const QString fourSpaceNotFound = QStringLiteral("c module four space not found");
inline const QString colonNotFound = QStringLiteral("c module line number stop pointer : not found in second way");
inline const QString runningNotFound = QStringLiteral("running pointer file name not found in c source file");
inline const QString mainNotFound = QStringLiteral("main( not found in c source file");
inline const QString mappingNameNotFound =
    QStringLiteral("*.txt breakpoint mapping file name not found in c source file");
// Messages of the module windows' line boxes.
inline const QString mappingNotFound = QStringLiteral("The breakpoint mapping from c to *.txt is not found");
inline const QString addressExists = QStringLiteral(
    "The breakpoint address already exists or 0000 is not allowed,please click another breakpoint");
// Warning boxes of a load: the file's path followed by a tail.
inline const QString hexTail = QStringLiteral("\n hex file not found.\n please confirm.\n");
inline const QString nameTreeTail = QStringLiteral("\n  name tree file not found.\n please confirm.\n");
inline const QString fileTail = QStringLiteral("\n file not found.\n please confirm.\n");
inline const QString loadedFileTail = QStringLiteral("\n loaded file not found.\n please confirm.\n");
inline const QString hexCaption = QStringLiteral("open hex file not found");
inline const QString nameTreeCaption = QStringLiteral("open name tree file not found");
inline const QString fileCaption = QStringLiteral("open file not found");
inline const QString programCaption = QStringLiteral("open assembler program file from c not found");
inline const QString fileNameTreeCaption = QStringLiteral("open c file name tree not found");
inline const QString moduleCaption = QStringLiteral("open c file not found");
// The C options window's range edits.
inline const QString rangeError = QStringLiteral(
    "There exists some ascii not the number from 0 to f,or exceeding 8192 in input \n,please delete first");
inline const QString rangeErrorCaption = QStringLiteral("number from 0 to 9 or from a to f or from A to F");
// The program window caption while a HEX file is loaded.
QString programCaptionFor(const QString& hexpath);
// The HEX download window's caption (two blanks).
QString hexWindowCaptionFor(const QString& hexpath);
} // namespace ctext

// The standard-library file-name tree of the installation folder.
inline const QString kStandardTreeFile = QStringLiteral("csourcefilenametree.dat");

// The n-th node (from 1) of a tree in depth-first order; nullptr when the
// tree has fewer nodes.
korvan::TreeNode* nthnode(const korvan::Tree& tree, int n);

// --- the C file-name tree ---------------------------------------------------------

// `cmodulelistnode`: the fourth node; its children are the module slots,
// each with the children open flag, module path, reload flag.
korvan::TreeNode* cmodulelistnode(const korvan::Tree& cfilenametree);
// The value node of C setting i (0 tab width, 1 standard library included,
// 2 *.txt display when run, 3 *.pro display when run): the first child of
// the first child of the i-th sibling after the module list; nullptr when
// the tree lacks it.
korvan::TreeNode* csettingvaluenode(const korvan::Tree& cfilenametree, int i);

struct CSettings {
    int ctabwidth = 3;
    bool cstandardincluded = false;
    bool ctxtdisplay = true;
    bool cprodisplay = false;
    // Which of the four settings the tree holds (the others keep their
    // values above).
    std::array<bool, 4> present{};
};
// `loadcsettings`: the four settings as the tree holds them. A tab width
// that is not a decimal number from 1 to 12 keeps 3.
CSettings loadcsettings(const korvan::Tree& cfilenametree);

// The module name of a header line H: the characters from 6 up to the blank
// that starts H's tail (a single blank at 98, or two blanks followed by
// nothing but hyphens up to 98), else the 92 characters 6 to 97. Nothing
// when H does not begin "---  " or is not 98 characters long.
[[nodiscard]] std::optional<QString> cmoduleheadername(const QString& header);

// `collectcmodules` steps 2 and 3: the slots' open flags and names refilled
// from the header lines of the listing, in listing order. Modules whose name
// ends ".as" get no slot; with standardincluded false neither does a file
// that the standard-library tree marks. The messages of the scan, in order.
QStringList collectcmodules(const QStringList& listing, korvan::Tree& cfilenametree,
    const korvan::Tree& standardtree, bool standardincluded);

// `expandctabs`: every TAB becomes width blanks, whatever its column.
QStringList expandctabs(const QStringList& lines, int width);

// --- the name tree ------------------------------------------------------------------

// `dataromrangenode`: the fourth node of the name tree.
korvan::TreeNode* dataromrangenode(const korvan::Tree& nametree);
// The three ranges as the tree holds them: enabled, start and end texts.
struct DataRomRangeTexts {
    std::array<bool, 3> enabled{};
    std::array<QString, 3> start;
    std::array<QString, 3> end;
};
// `loaddataromranges`: the ranges from the tree (missing nodes read as
// disabled and empty).
DataRomRanges loaddataromranges(const korvan::Tree& nametree, DataRomRangeTexts* texts = nullptr);

// A range edit's text checked: 1 to 4 hex letters of either case (empty is
// 0) below 8192; nothing when it breaks the rule.
[[nodiscard]] std::optional<int> rangeeditvalue(const QString& text);
// Writes a checked range edit into range r (0..2) of the name tree: its
// start (or end) node := four upper-case hex letters ("0000" for an empty
// text), its enabled node from both bounds. False when the tree has no such
// range.
[[nodiscard]] bool writerangeedit(korvan::Tree& nametree, int range, bool startedit, const QString& text, int value);

// --- the stop and the C lines ------------------------------------------------------------

// `findclinenumber` steps 1 to 3 for the listing line cstoplistline.
struct CLineNumber {
    int cstopcline = 0;   // the C line number
    QString message;      // set when no C line was found
};
CLineNumber findclinenumber(const QStringList& listing, int cstoplistline);

// `findcmoduleheader`: the module of the listing line cstoplistline; nothing
// when no valid header stands above its module's "1:" line.
[[nodiscard]] std::optional<QString> findcmoduleheader(const QStringList& listing, int cstoplistline);

// Whether a listing line is a C source line (columns 11-14 blank) and its
// line number (the decimal text before its first ":"; nothing without one
// or when that text is not a number).
[[nodiscard]] bool iscsourceline(const QString& line);
[[nodiscard]] std::optional<int> clinenumber(const QString& line);

// `mapcline`: the first instruction of C line n of module M in the listing.
struct CLineMapping {
    bool found = false;
    QString address;   // its four letters ("----" when not found)
    int listline = -1; // its listing line
};
CLineMapping mapcline(const QStringList& listing, const QString& module, int n);

// The first line of the assembler program file whose columns 10-13 equal
// target; -1 for none.
int findcprogramline(const QStringList& lines, const QString& target);

// The find of a module window's editor on its text (line breaks counted as
// two characters): down from the end of the selection, or up to the last
// occurrence that begins before the selection's start. -1 when not found.
int cfindtext(const QString& text, int selStart, int selLength, const QString& what, bool matchCase, bool down);

} // namespace emudesk
