#pragma once
// The ROM text builder of the "objandopttorom" window: the option text, the
// eight mask-option bytes, the chip's CAD information, the program code and
// three checksums packed into one text file.
//
// Layout, n the option text's line count and m the CAD information file's:
//   0 .. n-2      the option text but its last line (touch-pad edits applied)
//   n-1           "KORVAN_BYTE " + the eight option bytes the option lines
//                 give (chip/maskoption: built into the chip's mask-option
//                 file's records, line 1 characters 10-25), or "NOT FOUND"
//                 without that file
//   n             "KORVAN_SUM " + mask byte sum (4 hex digits)
//   n+1           "KORVAN_TOTAL " + total sum
//   n+2 .. n+m    the CAD information file but its last line
//   then          code lines (4-bit) or dump rows base..FFFF (8-bit)
//   then          "CHECKSUM " + code sum, ["BANK 1 END"], "BANK 0 END", "ROM END",
//                 "Board SW Version 0000", "Board HW Version 0000", "Board Xilinx Version 0000"
//
// buildRomText reads only its input and the files it names, so it runs on the
// builder thread; everything it would say is handed back in the result.
#include "chip/maskoption/maskbytes.h"
#include "chip/romtext/optionlines.h"

#include <QString>
#include <QStringList>
#include <QThread>

namespace rigdesk {

struct RomBuildInput {
    QStringList tempedit;        // the option text
    // Where the option text came from (its file, as the messages name it),
    // and whether it is the chip's customer option file, fixed by the maker.
    QString optionTextShown;
    bool fixedOptionText = false;
    // The chip's option template (its option CAD file) and the chip's
    // options as the option tree holds them, from which its mask-option
    // bytes are built. The option text must be laid out as the template and
    // choose what the option tree chooses: a ROM text never says one thing
    // in its option lines and another in its mask-option bytes. Without a
    // template, or from a refused option tree (none given, too), nothing is
    // built.
    QStringList optionTemplate;
    QString optionTemplateShown;
    TakenOptions options;
    QStringList cadsourceeditbox;  // the object file's lines
    int chipType = 0;
    int bodytype = 0;            // 1: 8-bit body
    // 8-bit: a sub-body chip's ROM text starts at its mother ROM's address
    // ("motherrom", four hex digits) instead of the CAD file's ROM start.
    bool subbody = false;
    QString motherrom;
    // The object's file as the chip's key names it, for the messages.
    QString objectfileShown;
    QString touchprogramonvalue;
    QString functionnumber;      // "function number"
    QString selectchecksum;
    // Local paths (already mapped from the keys' Windows form); the Windows
    // form of each is kept for the messages.
    QString cadinformationfile;
    QString maskoptionfile, maskoptionfileShown;
    bool maskhiddenon = false;
    QString maskaddfile, maskaddfileShown;
    QString cad4bitfile;         // scratch copy of the 4-bit object
    // The chip's keys its mask-option bytes are built with besides the
    // options (the clock keys, the OTP lock).
    MaskKeys maskKeys;
};

struct RomBuildNotice {
    QString caption;
    QString text;
};

struct [[nodiscard]] RomBuildResult {
    // Empty when built; else a message naming the file and line, and no
    // ROM text.
    QString error;
    QStringList rom;
    int optionlinecount = 0;
    QStringList romtexteditbox, maskchecksumbox, addmaskchecksumbox;
    // Missing-file boxes, in the order met (warning icon).
    QList<RomBuildNotice> notices;
    quint16 maskSum = 0, totalSum = 0, codeSum = 0;
    [[nodiscard]] bool ok() const { return error.isEmpty(); }
};

RomBuildResult buildRomText(const RomBuildInput& input);

// Whether the option text fits the chip: laid out as its option template,
// every option line naming a choice the option tree has, and the same
// choices the option tree holds. Empty when it does; else the message
// (naming the option text's file and line).
QString optionTextFault(const RomBuildInput& input);

// The builder thread: one per build, started once; its result is read on
// the user interface thread after finished() (queued there).
class objandromthreadforkorvan : public QThread {
    Q_OBJECT
public:
    explicit objandromthreadforkorvan(RomBuildInput input, QObject* parent = nullptr)
        : QThread(parent), m_input(std::move(input))
    {
    }
    const RomBuildResult& result() const { return m_result; }

protected:
    void run() override { m_result = buildRomText(m_input); }

private:
    RomBuildInput m_input;
    RomBuildResult m_result;
};

} // namespace rigdesk
