#pragma once
// The program window's listing: the lines of the current list file held in
// memory, and where each kind of listing keeps its program address.
//
// Four kinds of listing reach the window: the outside table assembler's
// TEMP.LST, the built-in 4-bit assembler's TEMP.LIST, the 8-bit RISC
// assembler's listing and, in the C mode of an 8-bit RISC chip, the C tool
// chain's text file ("option in c" 1) or list file ("option in c" 0). The
// listing click (breakpoints), the stop-line display and the C views all read
// the same four-letter address field of a line; listingaddresstext() is the
// one place that knows its columns.
//
// Headless: QtCore only.
#include <QString>
#include <QStringList>

namespace emudesk {

enum class ListingKind {
    None,              // chip keys name no assembly path: no address field
    OutsideAssembler,  // "bodytype" 1, "cpu8bit" "false": TEMP.LST of the table assembler
    FourBit,           // "bodytype" 2, "cpu8bit" "false": TEMP.LIST of the 4-bit assembler
    Risc8bit,          // "bodytype" 2, "cpu8bit" "true", C mode off
    CText,             // 8-bit RISC in C mode, "option in c" 1: the C text file
    CList,             // 8-bit RISC in C mode, "option in c" 0: the C list file
};

// Who reads the field. The stop display also tests the 8-bit listing's code
// field (directive and label lines carry "----" there); a listing click does
// not. The C list file's code field is tested by both.
enum class ListingFieldUse { Breakpoint, StopLine };

// The assembly path of a chip from its keys "bodytype" (decimal text) and
// "cpu8bit" ("true" / "false"); None for any other combination.
ListingKind bodyListingKind(const QString& bodytype, const QString& cpu8bit);
// The listing the program window shows: the 8-bit RISC path's listing turns
// into the C text or list file while C mode is on (the "H" button shown),
// by "option in c"; another value of that key names no listing.
ListingKind shownListingKind(ListingKind body, bool cmode, const QString& optioninc);

// Columns of the four-letter fields, counted from 1; 0 for none.
struct ListingColumns {
    int address = 0;
    int code = 0;
};
ListingColumns listingColumns(ListingKind kind, ListingFieldUse use);

// The address field of a listing line: four upper-case hex letters, or
// "----" when the kind has no field, the line is too short, a letter of the
// field is not 0-9/A-F, or a tested code field fails the same test. For a
// stop, an outside assembler's line must hold code bytes after its address.
QString listingaddresstext(const QString& line, ListingKind kind, ListingFieldUse use);

inline const QString kNoListingAddress = QStringLiteral("----");

// The lines of the listing. Lines are kept whole, without their line ends
// (CR LF or LF); a CR left at the end of a line given to setLines is dropped
// as well.
class ListingModel {
public:
    ListingModel() = default;
    explicit ListingModel(const QStringList& lines) { setLines(lines); }

    void setLines(const QStringList& lines);
    void clear() { m_lines.clear(); }
    // Reads a list file whole; false (and the model unchanged) with a message
    // naming the file when it cannot be read.
    [[nodiscard]] bool loadFile(const QString& path, QString* error = nullptr);

    const QStringList& lines() const { return m_lines; }
    int count() const { return int(m_lines.size()); }
    // Line i; the empty text outside the listing.
    QString line(int i) const { return i >= 0 && i < count() ? m_lines.at(i) : QString(); }

private:
    QStringList m_lines;
};

} // namespace emudesk
