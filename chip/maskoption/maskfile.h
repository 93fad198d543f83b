#pragma once
// The one reader of a chip's mask-option file ("emulatorpath" + "\" +
// "mask", "kf02mask.hex"): the programmer's start, its mask-option build at
// every option click, the touch-pad body's patch, the ROM texts of both
// programs and the sheet programs read it here, and each takes and refuses
// the same files.
//
// A mask-option file is a few Intel HEX records (the largest real one, a
// touch-pad chip's, is 75 bytes in three lines): a file past 64 KB is no
// mask-option file (a log, an image or a file grown by mistake) and is
// refused before a byte of it is read, so a start or a click costs no more
// for it than for a missing file. Within the bound its text is judged as a
// state file's (no more lines than a mask-option file holds, no NUL or
// other control character, no line longer than a record:
// korvan::judgeKindText). What its records hold is judged where they are
// used: the build takes only whole records of Intel HEX's types
// (buildMaskLines), the mask download sends only data records.
#include "shared/treefile.h"

#include <QString>
#include <QStringList>

namespace korvan {
class Prompter;
}

namespace rigdesk {

inline constexpr qint64 kMaskOptionFileMaxBytes = 64 * 1024;
// A HEX record of 255 data bytes is 521 characters.
inline constexpr korvan::TreeKind kMaskOptionFileKind{
    "a mask-option file", kMaskOptionFileMaxBytes, 1024, 521, false, nullptr, false};

struct [[nodiscard]] MaskFileRead {
    enum [[nodiscard]] Outcome { Read, Missing, Refused };
    Outcome outcome = Read;
    // Missing: why it could not be read ("<path>: <reason>"); Refused: what
    // is wrong with it ("<path>: <reason>").
    QString error;
    [[nodiscard]] bool ok() const { return outcome == Read; }
};

// The file at the local path read and judged; lines are left as they were
// unless it is Read.
MaskFileRead readMaskOptionFile(const QString& localPath, QStringList& lines);

// The bytes of a mask-option file as the programs write it (its lines each
// ended by CR LF), judged as its reader judges a file: what the programs
// write is never a file they would refuse to read (a file of LF lines that
// the reader took at its bound grows past it with CR LF). refusal names the
// file (shownPath) and why, empty when the reader takes the bytes.
struct MaskFileText {
    QByteArray bytes;
    QString refusal;
    [[nodiscard]] bool ok() const { return refusal.isEmpty(); }
};
MaskFileText maskFileText(const QStringList& lines, const QString& shownPath);

// A refused file told in one box naming it (shownPath: the path as the
// chip's keys give it): "file not read" with what is wrong. A missing file
// is the caller's to tell, each with its own words; nothing is told for it
// here.
void tellMaskFileRefused(korvan::Prompter& prompter, const QString& shownPath, const MaskFileRead& read);

} // namespace rigdesk
