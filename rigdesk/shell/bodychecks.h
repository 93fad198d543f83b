#pragma once
// The body-code checks: the object code of a body must lie inside the
// program ROM that the chip's CAD information file describes. An 8-bit body
// for an OTP chip is expanded into the OTP body image (24-byte Intel HEX
// records from the ROM start to the top of the 64 KB space, the object's
// bytes laid over them); a 4-bit body must leave every word beyond the ROM
// size blank. A failed check keeps the matching download or ROM generate
// command disabled (RigdeskState::bodycoderejected).
#include "rigdesk/state/shellviews.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace korvan {
class OtpImage;
}

namespace rigdesk {

struct RigdeskState;

namespace bodytexts {
inline const QString kCadNotFound = QStringLiteral("\n cad information file not found.\n please confirm.\n");
inline const QString kRomRejected = QStringLiteral(
    "error found due to\nout of program rom size \nthe  8bit(*.obj) is inhibited \nplease load 8bit correct *.obj file again");
inline const QString kDownload8Rejected = QStringLiteral("error found due to\nout of program rom size \nthe download "
                                                         "8bit(*.obj) is inhibited \nplease load 8bit correct *.obj file again");
inline const QString kDownload4Rejected = QStringLiteral("error found due to\nout of program rom size \nthe download "
                                                         "4bit(*.obj) is inhibited \nplease load 4bit correct *.obj file again");
inline const QString kLineCountOne =
    QStringLiteral("error found due to\n no program rom size match \n please load  correct *.obj file again");
inline const QString kLineCountTwo =
    QStringLiteral("error found due to\n no program rom size match for all\n please load  correct *.obj file again");
inline const QString kBody8Empty = QStringLiteral("Please download 8bit body code,otherwise it is empity now");
// A body file that is not whole, refused at its load.
inline const QString kBodyRefusedCaption = QStringLiteral("object file error");
inline const QString kBodyNotLoaded =
    QStringLiteral("\nThe body is not loaded: nothing of it is downloaded, and the download window holds no body now.");
inline const QString kOtpImagePath = QStringLiteral("c:\\Program Files\\KORVAN ICE\\downloadtemp.dat");
} // namespace bodytexts

// The CAD information file's fields (lines from 0, characters from 1).
// Program ROM start: line 2 without its first 9 characters, hex.
int cadromstart(const QStringList& cad);
// A decimal size at characters 8 to 11 of a line; 0 when the line is
// missing or the field is not a decimal number.
int cadsize(const QStringList& cad, int line);
// The number of lines a 4-bit object of the chip must have: the 8-word
// lines of the program ROM (and of the second range when the file has more
// than 6 lines), plus the object's empty first line.
int expectedobjlines(const QStringList& cad);

// The blank OTP body image from `base` (shared/otpimage.h): blank 24-byte
// records up to FFEF, the filler that ends the image at FFFF, and the end
// record, each record with the checksum of its bytes.
QStringList blankotpimage(int base);
// Lays the Intel HEX data records of `object` (every line but the last)
// over the image, each where its file places it (korvan::HexPlacer). A
// record below `base`, one that is no record of 16-bit addresses (an
// extended address other than 0) and every record after that one are
// skipped and reported through `rejected` (with its line, from 0, and why
// it has no place, as a reason: "its address lies below the program ROM's
// start F000"); bytes that would fall beyond the image are dropped. (Chip
// type 24 with otpadd "1" then puts the low record first:
// OtpImage::prependLowRecord.)
void overlayobject(korvan::OtpImage& image, const QStringList& object, int base,
    const std::function<void(int line, const QString& why)>& rejected);

// The blank word of a 4-bit object line of the chip.
QString blank4bitword(const QString& cpu8bit, int chiptype, const QString& flag83ff);
// The index of the first line from romLines + 1 on (below address 1000)
// holding a word that is not blank; -1 when there is none.
int first4bitoverflow(const QStringList& object, int romLines, const QString& blank);

// No body, circuit, OTP, mask, version or LCD transfer is running.
[[nodiscard]] bool transferidle(const RigdeskState& state);

// The windows the checks read and write.
class BodyCheckHost {
public:
    virtual ~BodyCheckHost() = default;
    // The ROM window ("OBJ And OPT To ROM"): its object list, its generate
    // command and its 8-bit check image (p8bitcheckinobjandopt).
    virtual QStringList cadsourceeditbox() const = 0;
    virtual void setGenerateEnabled(bool enabled) = 0;
    virtual void setCheckImage(const QStringList& image) = 0;
    // The download window: the body lists, the OTP transfer image
    // (pbody8bitforotp), the image as the body to download ("8 bit Body
    // Code" page active) and its download commands.
    virtual QStringList bodywriteeditbox() const = 0;
    virtual QStringList bit4writebox() const = 0;
    virtual void setOtpImage(const QStringList& image) = 0;
    virtual void setBody8Image(const QStringList& lines) = 0;
    virtual void setDownloadItemEnabled(const QString& item, bool enabled) = 0;
    // The download window's body (the 8-bit or the 4-bit edit and list
    // box) set to the lines, its page brought forward; no lines empty it.
    virtual void setBodyLines(bool fourBit, const QStringList& lines) = 0;
};

class BodyChecks {
public:
    BodyChecks(RigdeskState& state, BodyCheckHost& host) : m_state(state), m_host(host) {}

    // The CAD information file as last loaded (the main window's hidden
    // list box).
    QStringList romrangelistbox;

    // True when the ROM window's object fits the chip's program ROM; a
    // refusal is told in one box and turns the generate command off. The
    // box names the object's file (objectShown, when given), its line and
    // what it holds against what the ROM takes.
    [[nodiscard]] bool checkobjromsize(const QString& objectShown = QString());
    [[nodiscard]] bool checkobjromrange(const QString& objectShown = QString());
    // The 8-bit body's OTP image; a record it cannot place is told in one
    // box naming the body's file (objectShown, when given), the first such
    // line and why, and turns the body download off.
    void buildotpbodyimage(const QString& objectShown = QString());
    // The 4-bit body against the program ROM: a word beyond the ROM that is
    // not blank, or rows that end before the ROM does (a cut object),
    // turn the body download off, told in one box (naming the body's file,
    // objectShown, when given). A cut body is emptied from the window: no
    // row of it can be sent.
    void check4bitobjsize(const QString& objectShown = QString());

    // The body file `path` into the download window, as every door of the
    // window takes a body (its two loads, the chip selection's Download, the
    // ID writer): read whole by the one object reader (readObjectFile) in
    // the body's form, put into the body lists and checked against the
    // program ROM (buildotpbodyimage, check4bitobjsize). A file whose own
    // checksums, lines or end say it is not whole is refused in one box
    // naming the file and its line: the body lists are emptied and the body
    // download turned off, so neither it nor the body shown before can be
    // sent.
    BodyTake takebody(const QString& path, bool fourBit);
    // A body made in memory (the ROM conversion's "OBJ to Body Code") into
    // the window: its lines judged as a file's are, `shown` naming it, and
    // refused alike; taken as they are, without the ROM checks.
    BodyTake putbody(const QString& shown, const QStringList& lines, bool fourBit);

private:
    // A body refused: told, the lists emptied, the download turned off.
    void refusebody(bool fourBit, const QString& text);
    void checkbody(const QString& path, bool fourBit);
    [[nodiscard]] bool loadcadinformation();
    int imagebase() const;
    QString key(const char* name, const QString& absent = QString()) const;

    RigdeskState& m_state;
    BodyCheckHost& m_host;
};

} // namespace rigdesk
