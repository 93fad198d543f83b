#pragma once
// The programmer's shared state: the trees of the hidden tree store, the
// selected chip and the values read from its keys, the touch-pad values, the
// OTP settings, the clock state of the chip selection window and the stop
// requests of the transfer threads. One object per running programmer; every
// part of the programmer that needs these values is handed it.
#include "rigdesk/state/maskbuildstate.h"
#include "shared/launcher.h"
#include "shared/statefiles.h"
#include "shared/statusfile.h"
#include "shared/treefile.h"
#include "shared/treesave.h"

#include <QString>
#include <QStringList>

#include <array>
#include <atomic>

namespace korvan {
class Prompter;
} // namespace korvan

namespace rigdesk {

class RigdeskWindows;

// The transfer thread classes, one stop request each.
enum class TransferThread {
    serialcircuit,
    serialcircuitup,
    bodythread,
    bodyupthread,
    otpexethread,
    otpexeupthread,
    cpu4thread,
    cpu4upthread,
    serial2circuit,
    serial2circuitup,
    eraseflash1thread,
    eraseflash2thread,
    erasebodythread,
    erase4bitthread,
    erasemaskthread,
    erasexilinx1,
    erasexilinx2thread,
    eraseotpthread,
    maskthread,
    maskupthread,
    lcdupthreadonce,
    lcdupthreadcontinuous,
    otpbodyupthread,
    cpu4upforotpthread,
    functiontestonce,
    functiontestcontinuous,
    iceversiondownload,
    iceversionupload,
    boardversiondownload,
    boardversionupload,
    otpexeallthread,
    Count
};

// Windows-form paths of the installation folder files the shell uses; map
// them with korvan::localPath() before opening.
namespace paths {
inline const QString kStatus = QStringLiteral("c:\\Program Files\\Korvan ICE\\systemstatus.dat");
inline const QString kStatusUpper = QStringLiteral("c:\\Program Files\\KORVAN ICE\\systemstatus.dat");
inline const QString kStatusEnd = QStringLiteral("c:\\Program Files\\KORVAN ICE\\systemstatusend.dat");
inline const QString kSelection = QStringLiteral("c:\\Program Files\\Korvan ICE\\icselect.dat");
inline const QString kSelectionUpper = QStringLiteral("c:\\Program Files\\KORVAN ICE\\icselect.dat");
inline const QString kSelectionEnd = QStringLiteral("c:\\Program Files\\KORVAN ICE\\icselectend.dat");
inline const QString kOptions = QStringLiteral("c:\\Program Files\\Korvan ICE\\opticselect.dat");
inline const QString kOptionsUpper = QStringLiteral("c:\\Program Files\\KORVAN ICE\\opticselect.dat");
inline const QString kEmudesk = QStringLiteral("c:\\Program Files\\Korvan ICE\\emudesk.exe");
inline const QString kManualFolder = QStringLiteral("c:\\Program Files\\KORVAN ICE\\MANUAL\\");
} // namespace paths

// Window captions the programs find each other by, and the private message.
namespace bus {
// The programmer's main window; another programmer on the same installation
// folder finds it by this name too.
inline const QString kMainCaption = QStringLiteral("Korvan ICE  V1.02");
inline const QString kTouchPadCaption = QStringLiteral("Touch pad");
constexpr quint32 kTouchPadSelectMessage = 0x8750;
constexpr qint64 kTouchPadSelectLParam = 4321;
constexpr qint64 kStep2WParam = 1234;
} // namespace bus

// The selection tree and the option tree: what the selected chip's
// mask-option bytes are built from (its keys, its choices), and files the
// IDE writes keys into while the programmer runs. Neither is written whole:
// their one save merges the keys the programmer changed into the files as
// they are, with the chip's mask-option file (masksources.h); a tree's own
// saves, and the told-once saves of whole trees, do not compile for them.
using MaskSourceTree = korvan::SharedStateTree;


struct RigdeskState {
    RigdeskState(korvan::Prompter& prompter, korvan::Launcher& launcher);
    RigdeskState(const RigdeskState&) = delete;
    RigdeskState& operator=(const RigdeskState&) = delete;

    korvan::Prompter& prompter;
    korvan::Launcher& launcher;
    // The IDE, the sheet programs and the touch-pad tools, started through
    // launcher and found on the bus by their captions: each counts as
    // running while its process lives.
    korvan::ProgramStarts programs{launcher};

    // The tree store (status tree of the main window; the trees and text
    // lists of the hidden tree store window).
    korvan::StatusFile statustree;
    MaskSourceTree selecttree;      // "icselect.dat"
    MaskSourceTree microtree;       // "opticselect.dat"
    korvan::Tree updateselecttree;  // the disk copy read before each key change
    korvan::Tree defaulttree;       // the touch-pad tool's default configuration
    QStringList maskfileedit;       // mask option file lines
    QStringList optionfileedit;     // option file lines
    QStringList maskidedit;         // touch-pad id text

    // The selection. The nodes lie in selecttree and microtree; they are
    // null when no chip is selected (or the option tree is shorter), and
    // read as null once a node is gone. After a hand edit of either tree
    // the shell looks them up again (RigdeskShell::findselectedchip).
    QString chiptype = QStringLiteral("3");
    int selectedseriesindex = -1;
    int selectedchipindex = -1;
    korvan::NodeRef selectedseriesnode;
    korvan::NodeRef selectedchipnode;
    korvan::NodeRef selectedoptionseriesnode;
    korvan::NodeRef selectedoptionnode;
    int pressedbodyindex = 0;

    // Values of the selected chip's keys.
    QString touchprogramonvalue = QStringLiteral("false");
    QString standclockvalue = QStringLiteral("false");
    QString xilinxselectvalue = QStringLiteral("false");
    QString xilinx2selectvalue = QStringLiteral("false");
    QString lcdcpu8bitvalue = QStringLiteral("false");
    int lcdexevalue = 0;   // the chip's lcdexe as Upload LCD last read it
    int lcdchiptype = 0;   // the integer of confirmid as Upload LCD last read it
    QString clockselectvalue = QStringLiteral("false");
    int bodytypevalue = 0;
    QString comporttext;  // status key 3 as read at start

    // Touch-pad path.
    int pkvicetag = 0;  // the main window's count of touch-pad messages since start
    int touchpadmessagecount = 0;
    QString touchpadcfgpath;
    QString touchpadcfgkey;  // the default configuration's key that names touchpadcfgpath
    QString touchpadfunctionnumber;
    QString touchpadobjpath;
    QString chipchecksumtext;
    QString idmasktext;

    // OTP settings of the selected chip.
    int otplockvalue = 0;
    quint8 otplockflag = 0;
    int otpburnvalue = 0;

    // Chip selection window and one-key chains.
    quint8 conversionreselect = 0;
    quint8 fastkeyrequest = 0;
    quint8 step2chain = 0;
    quint8 maskdownloadrefused = 0;
    int transferwindowsshown = 0;
    QString downloadcaption;  // base of the download window's caption
    // The chip's "double cpu" value as the Download command last read it:
    // the ICE-board circuit then spans a third area.
    QString doublecpuvalue = QStringLiteral("false");
    // The ROM file of "ROM download to ICE board", also read by the ROM build.
    QString romfilepath;

    // Clock state of the chip selection window. The three clock flags are set
    // while the option groups are built, from the groups' initial choices:
    // clockkeepflag (types 2, 11, 12, 19 keep their HOSC widgets),
    // clockshowflag (the types whose clock follows an option, and the
    // standclock chips) and clockdisableflag (type 73 disables the widgets).
    int hoscsource = 0;
    int hoscnumber = -1;
    int loscnumber = 0;
    quint8 flag455k = 0;
    quint8 flag364m = 0;
    quint8 clockkeepflag = 0;
    quint8 clockshowflag = 0;
    quint8 clockdisableflag = 0;
    quint8 optionclicked = 0;  // read and cleared by the mask-option build

    // The mask-option builder's own state, kept between runs, and the
    // windows its result is shown on (set by the shell's context).
    MaskBuilderState maskbuilder;
    RigdeskWindows* windows = nullptr;

    // Set by the body-code checks when the loaded body does not fit the
    // chip's program ROM: the body download stays disabled.
    quint8 bodycoderejected = 0;

    // Stop request of each transfer thread class: 1 stopped (or asked to
    // stop), 0 running. Written by the threads and the UI thread.
    std::array<std::atomic<quint8>, std::size_t(TransferThread::Count)> threadstopflags;
    [[nodiscard]] bool anyTransferRunning() const;
    void requestStopAll();

    // The integer of chiptype; -1 when it is not a decimal number.
    int chipTypeValue() const;
    // The PIR serial-ID writer's chip (type 45): its selection turns the main
    // window's "Download", "Upload LCD " and "Help" off, and nothing that
    // re-enables the transfer commands turns them on again for it.
    [[nodiscard]] bool idWriterChip() const { return chipTypeValue() == 45; }
    // Text of the selected chip's node, empty when none.
    QString selectedChipName() const;
};

} // namespace rigdesk
