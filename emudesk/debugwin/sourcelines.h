#pragma once
// From a listing line to the line of the program source in the program
// window's editor. Shared by the stop-line display and the assembler error
// locator: both find a listing line, read the source line number it carries
// and select that source line in the editor.
//
// The 4-bit listing carries the number in columns 2 to 5 (after the one-digit
// names count), the 8-bit listing in columns 1 to 4 and the table
// assembler's listing in columns 1 to 4. The 8-bit assembler numbers the
// lines of the file it read, which may differ from the editor by a fixed
// amount; the first ORG line of the listing and of the editor gives it.
//
// Headless: QtCore only. Editor positions count a line break as two
// characters (CR LF), as the editor bridge of the shared forms does.
#include "emudesk/debugwin/listing.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace emudesk {

// The source line number of a listing line: the four letters at column
// first (from 1), when all four are decimal digits. A line too short or with
// any other letter there has no number (and moves nothing).
[[nodiscard]] std::optional<int> listingsourcenumber(const QString& line, int first);
// Where the listing of an assembly path names a line's source line: the
// column of its four-digit number (0 for a listing that names none, the C
// files) and whether the number counts from the 8-bit ORG offset. The stop
// display and the error locator both map through it, so a listing line leads
// to the same source line whichever of them maps it.
struct SourceNumberField {
    int column = 0;
    bool orgoffset = false;
};
SourceNumberField sourcenumberfield(ListingKind kind);

// An ORG line: scanning from the first letter to the third from last, "org"
// or "ORG" starts at some letter before any ";" (a comment ends the scan).
[[nodiscard]] bool isorgline(const QString& line);

// The ORG offset of the 8-bit listing (`findorgoffset`).
struct OrgOffset {
    bool orgfound = false;        // the listing has a numbered ORG line
    bool editororgfound = false;  // the editor has an ORG line
    int orglistingnumber = 0;     // the listing's ORG line number
    int orgeditorline = 0;        // the editor's ORG line index
    int orgoffset = 0;            // orgeditorline - orglistingnumber + 1
    // Both ORG lines found: the offset can be used.
    [[nodiscard]] bool usable() const { return orgfound && editororgfound; }
};
// listLines: the list window's lines; listingCount: the number of lines of
// the listing box (the lines 0 .. listingCount - 2 are scanned); editorLines:
// the editor's lines (0 .. count - 2 scanned). The listing's ORG line must
// carry a decimal line number in columns 1 to 4; one that does not is passed
// over.
OrgOffset findorgoffset(const QStringList& listLines, int listingCount, const QStringList& editorLines);

// "no ogr found in the program edit ,please have org first": the ok/error
// window's line when the listing has no ORG line.
inline const QString kNoOrgFound = QStringLiteral("no ogr found in the program edit ,please have org first");

// What selecting a source line does in the editor: put the caret at caret
// (a CR LF position, the start of the line) and search the line's text from
// there with the main window's find dialog.
struct SourceLineTarget {
    int editorline = 0;
    int caret = 0;
    QString findtext;
};
// The editor line index e (from 0); nullopt when e is outside the editor.
[[nodiscard]] std::optional<SourceLineTarget> sourcelinetarget(const QStringList& editorLines, int e);
// `selectsourceline`: editor line asmsourceline - 1.
[[nodiscard]] std::optional<SourceLineTarget> selectsourceline(const QStringList& editorLines, int asmsourceline);
// `selectsourcelinewithorg`: editor line asmsourceline + orgoffset - 1.
[[nodiscard]] std::optional<SourceLineTarget> selectsourcelinewithorg(const QStringList& editorLines, int asmsourceline,
    int orgoffset);

} // namespace emudesk
