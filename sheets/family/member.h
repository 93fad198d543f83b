#pragma once
// A member of the confirmation-sheet family: everything that makes one
// chip's sheet differ from another's, as data. The one fill engine
// (ConfirmSheet) and the one sheet form (SheetForm) run every member from
// its row; a new member is a new row (see members.cpp), plus at most one of
// the named rules below.
#include "sheets/family/boxrules.h"

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

namespace sheets {

// What the checksum sums.
enum class ChecksumKind {
    HexBytes,   // the code file as Intel HEX records: their data bytes
    ObjWords,   // the code file in word-line form: eight words a line from line 1
    RomDump,    // the ROM text named by "romname": 16 bytes a row from the start address
};

// What the checksum adds after the code sum, in the member's order.
enum class Adder {
    MaskOption,    // `addmaskoptionsum`: eight option bytes of the mask-option file's line 1
    MaskAddFile,   // `addmaskaddfilesum`: 48 words of the mask add file when "maskhiddenon" is "true"
    // `addmaskoptionsumki09`: as MaskOption, but when the chip's fourth
    // option has its third choice (and neither of the first two) marked, the
    // first option byte counts with bit 3 cleared (in the loaded lines only)
    // and the holder form is shown.
    MaskOptionKi09,
};

// Where CODEFILE, MASKFILE and the code file come from.
enum class NameSource {
    FileLoad,            // "fileload" less its extension + ".obj"/".opt"; code file "filepath" + "\" + base + ".obj"
    ConfirmLetterBody,   // "confirmletterbody" is the code file; MASKFILE from maskFileKey
};

// How CHECKSUM is written: the multi-chip program without leading zeros
// (`inttohex`), the single-chip programs as four digits (`inttohex4`).
enum class ChecksumText { NoLeadingZeros, FourDigits };

// When the option boxes are set: the family's last step, or right after the
// chip node is found (before the keys and the label copy).
enum class BoxStep { Last, BeforeKeys };

struct LabelCounts {
    int options = 0;       // n: OPTION1ID .. OPTIONnID
    int checkValues = 0;   // v: CHECK1 .. CHECKv
    int checkLabels = 0;   // i: CHECK1ID .. CHECKiID
};

// The option-tree chip node: the one at the selected chip's place (walk), or
// a fixed group and chip (counted from 0) whatever chip is selected.
struct ChipNodePlace {
    bool fixed = false;
    int group = 0;
    int chip = 0;
    static ChipNodePlace walk() { return {}; }
    static ChipNodePlace at(int group, int chip) { return {true, group, chip}; }
};

// One check box of the sheet: its control name, caption, state in the form
// before the first fill, and place (Left, Top). A box without a place
// (left < 0) is put on the value cell of option row `row`.
struct CheckBoxDef {
    QString name;
    QString caption;
    bool checked = false;
    int left = -1;
    int top = -1;
    int row = 0;
};

// A data-bound grid showing one record: its control name, the fields of its
// columns (label and value cells), its rectangle, the fields the user may
// type into, and optional column widths (else equal shares).
struct GridDef {
    enum Style { Plain, Heading, Centred, HeadingCentred, PlainTop };   // PlainTop: texts at the top of a tall row
    QString name;
    QStringList fields;
    QRect rect;
    QStringList editable;
    QList<int> widths;
    Style style = Plain;
};

// A data-bound text (label) and a data-bound signature edit.
struct TextDef {
    QString name;
    QString field;
    QRect rect;
    int pixelSize = 16;
    bool centred = false;
};

struct MemoDef {
    QString name;
    QString field;
    QRect rect;
};

struct SheetLayout {
    QSize size;
    QRect blockImage;
    QList<GridDef> grids;
    QList<TextDef> texts;
    QList<MemoDef> memos;
};

// Handlers a member wires beyond the family's customer, project and
// signature posts.
struct MemberHandlers {
    bool fileGridsPost = false;        // maskfilegrid, codefilegrid, checksumgrid post on click
    bool button1RunsLabelCopy = false; // hidden Button1 runs the label copy again
    bool printPopup = false;           // the sheet's own "Print" popup (single-chip programs)
    int liveCheckRows = 0;             // check rows 1..n show a tick or a cross and toggle on a click
};

struct Member {
    // Identity. Members are keyed by program and build (a class name can
    // stand for different sheets in different programs); in the multi-chip
    // program by the chip type it dispatches on.
    QString program;         // "sheetdesk", "onesheetkj01"
    int build = 1;           // a program delivered in two builds has 1 and 2
    QString code;            // chip code in the routine names: "kj01"
    QString formClass;       // "Tpconfirmkj01"; the object name is p + the rest
    QString caption;         // as stored
    int chipType = 0;        // the "confirmid" the multi-chip program shows it for; 0 in single-chip programs

    // Tables.
    QString table;           // "confirmakj01.DB"
    int fieldCount = 61;     // 61, 63, 79, 81, 87, 89 or 97
    LabelCounts labels;
    QString labelCopy;       // the copy routine's name; members with equal n/v/i share the code

    // Fill.
    ChipNodePlace chipNode;
    NameSource names = NameSource::FileLoad;
    QString maskFileKey = QStringLiteral("confirmletteroption");   // or "optioncad" (ConfirmLetterBody only)
    ChecksumKind checksum = ChecksumKind::ObjWords;
    int romDumpLineShift = 0;   // RomDump: the ROM text's header is this many lines longer
    QList<Adder> adders;
    ChecksumText checksumText = ChecksumText::NoLeadingZeros;
    QStringList extraKeys;   // keys read beyond those the columns above imply

    // Boxes.
    QList<CheckBoxDef> boxes;
    QList<BoxRule> rules;
    BoxStep boxStep = BoxStep::Last;
    int boxesOnlyForChipType = -1;   // >= 0: boxes set only when the fill read this chip type

    // Form.
    bool stayOnTop = false;
    MemberHandlers handlers;
    SheetLayout layout;

    QString objectName() const;      // "pconfirmkj01"
    // The keys the fill reads from the selected chip, in the order compared.
    QStringList keyNames() const;
    // The fields the label copy writes, in its order.
    QStringList labelFields() const;
    // Every field the fill and the form use (for checking a table on open).
    QStringList usedFields() const;
    // The control names of the boxes, in their listed order.
    QStringList boxNames() const;
};

} // namespace sheets
