#pragma once
// emudesk's ROM text (".rom"): the release form of a chip program, built from
// the last assembly's option and object texts, the selected chip's files and
// the board versions of the last Version window read-back. The line layout is
// the one rigdesk's ROM conversion writes and reads (chip/romtext/
// rombuilder.h); emudesk's text differs only in its last three lines, which
// carry the board versions read back last.
#include "chip/romtext/rombuilder.h"
#include "emudesk/icelink/icecontext.h"

#include <QString>
#include <QStringList>

namespace korvan {
class TreeNode;
}

namespace emudesk {

namespace romtexts {
inline const QString noOption =
    QStringLiteral("Please assembler to have source.opt or load source.opt,otherwise it is empity now");
inline const QString noObject =
    QStringLiteral("Please assembler to have source.obj or load source.obj,otherwise it is empity now");
inline const QString bigFile = QStringLiteral("The file is big,please wait! ,thanks");
// The build as the line's holder is named.
inline const QString buildCommand = QStringLiteral("Generate .Rom After Assembler");
inline const QString touchPowerOff =
    QStringLiteral("The power is not on,please turn on the power,otherwise reading memory data fails");
inline const QString customerOptionCaption = QStringLiteral("open file for confirm option not found");
inline const QString customerObjectCaption = QStringLiteral("open file for *.obj not found");
// The save dialog's three filters, and the extension a name typed without
// one gets.
inline const QString saveFilter = QStringLiteral("ROM Files(*.rom);;All Files(*.*);;OTP Files(*.otp)");
inline const QString saveDefaultExt = QStringLiteral("rom");
inline const QString cad4bitfile = QStringLiteral("c:\\Program Files\\KORVAN ICE\\cad4bitfile.rom");
} // namespace romtexts

// The three board version lines from the Version window's version line
// ("00 " + 16 bytes, each two hex digits and a blank): SW from characters
// 4,5,7,8, HW from 10,11,13,14, Xilinx from 16,17,19,20 (from 1). A short or
// empty line gives fewer or no digits, and so does a field holding a byte
// that did not arrive ("--").
QStringList boardversionlines(const QString& versionline);

// The version line of a board version record reply: "00 " + the first 16
// bytes, each as two upper-case hex digits and a blank. A byte the reply
// does not hold shows as "--".
QString versionline(const QByteArray& reply);

// The automatic save name of a word-line program's ROM text: the source's
// output ".rom" beside it (korvan::outputPath: "demo.ASM" gives "demo.rom",
// "noext" "noext.rom", "a.b.c" "a.b.rom").
QString autoromname(const QString& sourcepath);

// The ROM File window's touch-pad preview on the option lines it shows
// (chip type 40: function number at line 9 position 17, selectchecksum at
// line 10 positions 26-29; chip type 42: selectchecksum at line 17 26-29).
void touchpreview(QStringList& cadmapeditbox, int chiptype, const QString& functionnumber,
                  const QString& selectchecksum);

// What the build reads besides the two texts, gathered on the UI thread.
struct RomTextJob {
    rigdesk::RomBuildInput input;
    QString versionline;      // first line of iceversionupread
    QString romname;          // the "romname" key: the save dialog's file name
    QString sourcepath;       // the loaded source (auto save)
    bool autosaverom = false; // the 4-bit back end started the build
    bool missingMask = false; // the mask option file is missing
    QString maskShown;        // its path as the key names it
};

// Reads the selected chip's keys, its option template and its options
// (refused with the option tree: the build then builds nothing) into a
// job; paths are mapped to local ones.
RomTextJob romtextjob(const korvan::TreeNode* chip, const rigdesk::ChipOptions& options, int chiptype,
                      const QString& touchprogramon);

// The build's touch-pad memory read (chip types 40 and 42, or
// "touchprogramon" "true"), in the calling thread, under the build's own
// hold of the line: the Read Memory window hidden, the data memory read
// within its bound. A board that did not answer is told as
// romtexts::touchPowerOff, any other early end in the read's words; the
// build goes on either way (the memory read is not part of the ROM text).
// False when the read did not go through whole.
[[nodiscard]] bool touchmemoryread(IceContext& ctx, int chiptype, const korvan::link::StopFlag& shutdown);

// The build itself (any thread): rigdesk's layout with the board version
// lines of the job. The result's notices hold the hidden-mask box only; the
// missing mask option file goes to the error window (job.missingMask).
rigdesk::RomBuildResult buildromtext(const RomTextJob& job);

} // namespace emudesk
