#pragma once
// The commands of the HEX download window, headless: "load file" brings an
// outside C compiler's HEX file and the files beside it into the project,
// "download" transforms it, builds the object and option files and starts
// the word-line download, "upload" starts the read-back and "compare" checks
// the downloaded words against the dump. They run on the UI thread and reach
// the windows and the program's state through a HexDownloadHost.
#include "emudesk/icelink/hextransform.h"
#include "emudesk/icelink/readbackdump.h"

#include <QPair>
#include <QStringList>

#include <functional>
#include <optional>

namespace korvan {
class Prompter;
class TreeNode;
} // namespace korvan

namespace emudesk {

class ObjTransfer;

namespace hexctl {
inline const QString hexdownloadwrite = QStringLiteral("hexdownloadwrite");
inline const QString hextransform = QStringLiteral("hextransform");
inline const QString hexerroredit = QStringLiteral("hexerroredit");
inline const QString menucompare = QStringLiteral("menucompare");
inline const QString chexdownpop = QStringLiteral("chexdownpop");
inline const QString chexuppop = QStringLiteral("chexuppop");
inline const QString chexdownfinddialog = QStringLiteral("chexdownfinddialog");
inline const QString chexupfinddialog = QStringLiteral("chexupfinddialog");
inline const QString cprogramopendialog = QStringLiteral("cprogramopendialog");
} // namespace hexctl

namespace hexdownloadtexts {
inline const QString notLoaded = QStringLiteral("Please load hex file,or the related system file is not found");
inline const QString transformError = QStringLiteral("the transform process has error");
inline const QString uploadEmpty = QStringLiteral("Please upload obj code,otherwise it is empity now");
inline const QString downloadEmpty = QStringLiteral("Please download,otherwise the OBJ Download is empity now ");
inline const QString fileNotFoundCaption = QStringLiteral("open file not found");
inline const QString programNotFoundCaption = QStringLiteral("open assembler program file from c not found");
inline const QString treeNotFoundCaption = QStringLiteral("open c file name tree not found");
inline const QString txtNotUpdated =
    QStringLiteral(" *.txt not updated.please update *.txt and then load *.hex again.\n");
inline const QString sampleRecord = QStringLiteral(":1000000000FF020102FFFFFFFFFFFFFFFFFFFFFFFF");
inline const QString sampleEnd = QStringLiteral(":00000001FF");
inline const QString openFilter = QStringLiteral("HEX Files(*.hex)|*.hex|All Files(*.*)|*.*");
// A HEX file that is no whole HEX file (a record whose checksum or letters
// are wrong, a line that is no record, no end record): a warning box naming
// the file, the line and what is wrong, and what was not done.
inline const QString refusedCaption = QStringLiteral("hex file refused");
inline const QString notLoadedTail = QStringLiteral("\n the file is not loaded.\n");
inline const QString notSentTail = QStringLiteral("\n nothing was sent to the board.\n");
// The lines of the transform window, changed by hand into what is no whole
// HEX file: nothing is built from them.
QString refusedText(const QString& path, const QString& error, const QString& tail);
QString refusedTransformText(const QString& error);
} // namespace hexdownloadtexts

// The HEX file at path (local or Windows form) through readhexfile; a
// refused one is told in the box above with tail, a missing or unreadable
// one as korvan::prompts::fileNotRead tells it. Nothing when not read.
[[nodiscard]] std::optional<QStringList> readhexfileOrTell(korvan::Prompter& prompter, const QString& path,
    const QString& tail);

// The program's state the commands read and write.
struct HexImportFlags {
    int hexfileloaded = 0;
    QString hexfilestamp;
    int clistmissing = 0;
    int cprogrammissing = 0;
    int cfilenametreemissing = 0;
    int clanguagemode = 0;
    int hextransformok = 0;
};

// What the commands need of the program and the windows (UI thread only).
class HexDownloadHost {
public:
    virtual ~HexDownloadHost() = default;

    // The project: the kept "hexcode file in c" path, the "option in c"
    // number, `cprojectok`, the flags.
    virtual QString hexcodefile() = 0;
    virtual int optionnumber() = 0;
    [[nodiscard]] virtual bool cprojectok() = 0;
    virtual HexImportFlags& flags() = 0;

    // A key of the selected chip; nothing when it has none.
    [[nodiscard]] virtual std::optional<QString> chipkey(const QString& key) = 0;
    // The folders besides the installation folder where the files beside the
    // HEX file may be written (the chip's project folders).
    virtual QStringList projectfolders() = 0;
    // Sets keys of the selected chip and saves the selection tree.
    virtual void setchipkeys(const QList<QPair<QString, QString>>& keys) = 0;

    // Load steps 3 to 6 and 8: the window emptied and showing the HEX file,
    // the captions, the kept path, `assembleok` 1, the run commands locked
    // until a Reset.
    virtual void beginload(const QString& path, const QStringList& hexlines) = 0;
    // The listing into the program window (empty lines and path: emptied).
    virtual void loadlisting(const QString& path, const QStringList& lines) = 0;
    // The assembler program file into the C program window.
    virtual void loadcprogram(const QStringList& lines) = 0;
    // The C file-name tree (present) into its holder; moduleswindows: the C
    // module windows are to be loaded from it. False, told, when it is no C
    // file-name tree (damaged).
    [[nodiscard]] virtual bool loadcfilenametree(const QString& path, bool modulewindows) = 0;
    // An entry in the error window (emptied first).
    virtual void showiceerror(const QString& text) = 0;
    // "BP clear on screen and HW ICE".
    virtual void breakclear() = 0;

    // The window shown (restored when minimized); its pages.
    virtual void showwindow() = 0;
    virtual void showpage(bool objpage) = 0;
    // The transform's results into `hextransform` and `hexerroredit`;
    // the lines of `hextransform` now (the user may have edited them).
    virtual void settransform(const QStringList& transformed, const QStringList& report) = 0;
    virtual QStringList hextransformlines() = 0;
    // The object lines into `objdownloadwrite` and the ROM File window's
    // `cadsourceeditbox`; their lines now; the read-back rows.
    virtual void setobjectlines(const QStringList& lines) = 0;
    virtual QStringList objdownloadlines() = 0;
    virtual QStringList objuploadrows() = 0;
    // The option tree node of the selected chip after "opticselect.dat" was
    // read again (nothing when the file or the node is missing; error then
    // says why the file was not read, "<path>: <reason>", and the box is
    // the caller's); the option text into `tempedit` and `cadmapeditbox`,
    // and the ROM build's option line count.
    virtual const korvan::TreeNode* reloadoptionnode(QString& error) = 0;
    virtual void setoptionlines(const QStringList& lines) = 0;
    // The words whose addresses are data, not instructions.
    virtual DataRomRanges dataromranges() = 0;
    // Selects the differing entry of the read-back view (with the up find
    // dialog's rules) before "compare error" is shown.
    virtual void selectdumpentry(const CompareOutcome& o) = 0;
};

class HexDownload {
public:
    HexDownload(HexDownloadHost& host, korvan::Prompter& prompter, ObjTransfer* transfer = nullptr);

    // `menuloadfileClick` after the open dialog: path is its (first) file,
    // empty when it was cancelled.
    void loadfile(const QString& path);

    enum class [[nodiscard]] Start { Started, NotRun, LinkFailed, WrongMode, Busy };
    // `menuobjdownloadClick`; the result is the thread start's.
    Start menuobjdownloadClick();
    Start menuobjuploadClick();
    CompareOutcome menucompareClick();
    // The stop button: both stop requests.
    void sopbuttonforobjdownloadClick();

    // `buildhexobj` and `buildhexopt` on the HEX file's base path.
    void buildhexobj();
    void buildhexopt();
    // The start of the word-line download or read-back.
    Start starthexdownload();
    Start starthexupload();

private:
    // The loaded HEX file as a local path; the files built beside it take
    // its folder and base name.
    QString hexfile() const;
    Start openport(const QString& command);
    void warn(const QString& caption, const QString& path);
    // A file beside the HEX file, named after it: its path comes from the
    // chip's "hexcode file in c" (or a load), so it is written only inside
    // the project's folders.
    korvan::DataPath besideHex(const QString& extension);
    void save(const korvan::DataPath& path, const QStringList& lines);

    HexDownloadHost& m_host;
    korvan::Prompter& m_prompter;
    ObjTransfer* m_transfer;
};

} // namespace emudesk
