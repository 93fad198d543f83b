#pragma once
// The "Rom To OPT And OBJ" window's logic: a released ROM text taken apart
// into the selected chip's option list and object lines, saved as option and
// object files, put into the download window as body code and into the
// option tree. Also the pure split (splitRomText) the window runs.
//
// The ROM text is read by the layout OBJ And OPT To ROM writes (chip/romtext/
// rombuilder.h): the option text up to the "KORVAN_BYTE " line, the three
// mask lines, the CAD information file's lines but its last, the code rows,
// "CHECKSUM ...", ("BANK 1 END"), "BANK 0 END", "ROM END" and three version
// lines. A text whose rows are not whole (a row that is no code row, a row
// missing, extra or out of order, a sum that does not match its line, a
// text cut short) is refused with the line named, and nothing is taken
// from it.
#include "rigdesk/builders/optiontoitem.h"
#include "chip/romtext/optionlines.h"

#include "shared/textfile.h"
#include "shared/usertext.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace rigdesk {

class ConversionHost;

// The ROM text and the selected chip the split reads it for. A ROM text is
// taken back only for the chip it was made for: its CAD information lines
// (the chip's title, body and ROM) must be the selected chip's, its option
// lines laid out as the chip's option template and each naming a choice the
// chip's option tree has.
struct RomSplitInput {
    QStringList rom;
    int chipType = 0;
    int bodytype = 0;
    bool subbody = false;
    QString motherrom;
    QString chipName;            // the selected chip, as the messages name it
    QStringList cadInfo;         // its CAD information file
    QStringList optionTemplate;  // its option CAD file
    OptionItems optionItems;     // its options in the option tree
};

struct [[nodiscard]] RomSplitResult {
    QString error;          // empty on success; else nothing is to change
    QStringList options;    // the option list (cadopteditbox)
    QStringList object;     // the object lines (cadobjeditbox)
    bool objectImage = false;  // 8-bit: object is the Intel HEX image for "temptransform.obj"
    [[nodiscard]] bool ok() const { return error.isEmpty(); }
};

RomSplitResult splitRomText(const RomSplitInput& input);

// The blank object image of an 8-bit chip from base to 0xFFFF: records of
// 24 bytes, one filler record of 16 or 8 bytes (or none), the end record.
QStringList blankObjectImage(int base);

inline const QString kRomTextErrorCaption = QStringLiteral("ROM text error");
inline const QString kRomListEmpty = QStringLiteral("Please load source.rom,otherwise it is empity now");
inline const QString kOptListEmptyForSave = QStringLiteral("Please generate source.opt,otherwise it is empity now");
inline const QString kObjListEmpty = QStringLiteral("Please generate source.obj,otherwise it is empity now");
inline const QString kTempTransformPath = QStringLiteral("c:\\Program Files\\KORVAN ICE\\temptransform.obj");

class RomToOptAndObj {
public:
    explicit RomToOptAndObj(ConversionHost& host);

    enum Page { MapPage, RomPage };

    // The window's lists and state.
    QStringList cadromeditbox;
    QStringList cadopteditbox;
    QStringList cadobjeditbox;
    Page page = MapPage;
    QString romfilename;     // set only by "ROM File(*.rom)"
    QString savedobjfilename;
    bool objsaveflag = false;
    // `puttosystemrequest`: set by the download window's "Load option
    // file(*.opt) and put to system"; the next option file loaded here is
    // then also put into the option tree.
    quint8 puttosystemrequest = 0;

    // Caption the window takes when shown.
    QString caption() const;

    void menuromfileClick();
    // The option file command; with a put to the system requested, a
    // successful load also runs Option To Item Option.
    void menuloadoptionfileClick();
    void menuloadobjfileClick();
    void menugenerateoptandobjClick();
    // True when the last Generate OPT And OBJ split the ROM text.
    [[nodiscard]] bool lastGenerateOk() const { return m_lastGenerateOk; }
    void menusaveasoptClick();
    void menusaveasobjClick();
    void menuobjtobodycodeClick();
    void menuoptiontoitemoptionClick();
    // "Generate And Put To System": putRomToSystem.
    void menugenerateandputtosystemClick();

    // The download window's "ROM download to ICE board", this window's
    // part. loadRomForDownload: this window's ROM dialog, the chosen file
    // into the ROM list (its page in front, the option and object lists
    // emptied; the remembered ROM file name stays); the chosen path, empty
    // when the dialog was cancelled or the file is missing (reported).
    QString loadRomForDownload();
    // Then Generate OPT And OBJ, OBJ to Body Code and Option To Item Option
    // in turn (the empty-list message when there is no ROM text; a ROM text
    // that cannot be split puts nothing). True only when the ROM's own body
    // and options are now the system's: its object saved now and put to the
    // download window, its options in the option tree.
    [[nodiscard]] bool putRomToSystem();
    // The download window's "Load option file(*.opt) and put to system": the
    // option file command with a put to the system requested.
    void loadOptionFileToSystem();
    // Loads an option file into the option list (the ID writer and the
    // read/write memory window do this before Option To Item Option).
    [[nodiscard]] bool loadOptionList(const QString& path);

    // Called when the lists change; the window copies them to its controls.
    std::function<void()> changed;

private:
    QString openromdialog();
    // Generate OPT And OBJ in two halves: the split of the ROM list (the
    // CAD files read, a refusal shown; nothing changed), then the split
    // taken into the option and object lists (the 8-bit image written to
    // "temptransform.obj" first).
    [[nodiscard]] std::optional<RomSplitResult> splitShownRom();
    // The empty-list message, naming the ROM file that holds no line.
    QString romListEmptyText() const;
    [[nodiscard]] bool takeSplit(const RomSplitResult& r);
    // OBJ to Body Code; true when the object saved by this run's save
    // dialog was put to the download window (with the chip's key naming it,
    // as one change).
    [[nodiscard]] bool objtobodycode();
    // The object file's save dialog.
    korvan::ChosenPath chooseObjPath();
    void notify();
    // A file the user picked, read as its kind is read everywhere; a missing
    // file or one that is refused is told in one box (naming the file and
    // the line), and false.
    [[nodiscard]] bool readUserFile(const QString& path, korvan::UserTextKind kind, QStringList& lines);
    // A file of the chip's installation (its CAD information file, its
    // option template); a missing one is told.
    [[nodiscard]] bool readChipFile(const QString& path, QStringList& lines);
    // An option list made ready for the chip: the transistor line a list
    // of older make lacks put in, then checked against the chip's option
    // template and option tree; a refusal is told in one box naming the file
    // and the line. False: the list is not taken.
    [[nodiscard]] bool takeOptionList(const QString& path, QStringList& lines);
    // Where this window's dialogs open: the selected chip's sample folder.
    QString dialogfolder();
    // What the save dialogs propose: the ROM text's name with the
    // extension (".opt", ".obj") in the ROM's folder; without a ROM text,
    // the dialog folder alone.
    QString proposedName(const QString& extension);
    ConversionHost& m_host;
    // The ROM file whose text the ROM list holds, however it was loaded
    // (the remembered ROM file name is only that of "ROM File(*.rom)").
    QString m_romshown;
    bool m_lastGenerateOk = false;
    bool m_objsavednow = false;  // the last "OBJ File" save wrote the list
};

} // namespace rigdesk
