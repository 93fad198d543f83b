#pragma once
// The body transfers of the OBJ Download window (and of the HEX download
// window, which runs the same word-line algorithms): the 8-bit OTP body
// download with the board version check, the word-line downloads of the
// 4-bit and 8-bit RISC bodies, the read-backs into the dump, the settle delay
// after a flash erase packet, and the lock and end-step tables of the
// window's commands.
//
// Every transfer runs in a worker thread of its own and never touches a
// widget: it posts its window changes (progress bars, labels, dump rows,
// enabled controls) to the IceView, which applies them on the UI thread.
// A transfer ends by its stop request (the window's stop button), by the
// program shutting down, or when the port is lost; the handshakes have no
// time-out of their own, as the board may take long for an erase.
#include "emudesk/icelink/icecontext.h"

#include "link/transferend.h"
#include "shared/installfolder.h"

#include <QStringList>

#include <atomic>
#include <functional>
#include <mutex>

namespace emudesk {

// ---- names ----------------------------------------------------------------------

// The windows of the transfers beside icewin's.
namespace objwin {
inline const QString pemudesk8bitforotp = QStringLiteral("pemudesk8bitforotp");
inline const QString pchex = QStringLiteral("pchex");
} // namespace objwin

// The OBJ Download window's controls (the HEX download window's transfer
// controls carry the same names).
namespace objctl {
inline const QString pageobjdownload = QStringLiteral("pageobjdownload");
inline const QString objdownloadsheet = QStringLiteral("objdownloadsheet");
inline const QString objdownloadwrite = QStringLiteral("objdownloadwrite");
inline const QString objdownloadwritebox = QStringLiteral("objdownloadwritebox");
inline const QString objdownloadprogress = QStringLiteral("objdownloadprogress");
inline const QString objdownloadlabel = QStringLiteral("objdownloadlabel");
inline const QString objuploadread = QStringLiteral("objuploadread");
inline const QString objuploadreadbox = QStringLiteral("objuploadreadbox");
inline const QString objuploadprogress = QStringLiteral("objuploadprogress");
inline const QString objuploadlabel = QStringLiteral("objuploadlabel");
inline const QString sopbuttonforobjdownload = QStringLiteral("sopbuttonforobjdownload");
inline const QString menuobjdownload = QStringLiteral("menuobjdownload");
inline const QString menuobjupload = QStringLiteral("menuobjupload");
inline const QString menucompareobjdownloadandupload = QStringLiteral("menucompareobjdownloadandupload");
inline const QString timerfordownload = QStringLiteral("timerfordownload");
inline const QString bodypop = QStringLiteral("bodypop");
inline const QString bodyfind = QStringLiteral("bodyfind");
inline const QString Viewforotptransferfile1 = QStringLiteral("Viewforotptransferfile1");
inline const QString bodyuppop = QStringLiteral("bodyuppop");
inline const QString bodyupfind = QStringLiteral("bodyupfind");
inline const QString bodyfinddialog = QStringLiteral("bodyfinddialog");
inline const QString bodyupfinddialog = QStringLiteral("bodyupfinddialog");
// The HEX download window's own.
inline const QString hexsheet = QStringLiteral("hexsheet");
inline const QString menuloadfile = QStringLiteral("menuloadfile");
} // namespace objctl

// The OTP transfer window's lists.
namespace otpctl {
inline const QString body8bitotplistbox = QStringLiteral("body8bitotplistbox");
inline const QString otpdownloadwritebox = QStringLiteral("otpdownloadwritebox");
} // namespace otpctl

// The Version window's controls the version check writes.
namespace versionctl {
inline const QString iceversionwrite = QStringLiteral("iceversionwrite");
inline const QString iceversionupread = QStringLiteral("iceversionupread");
inline const QString iceversionupreadeditbox = QStringLiteral("iceversionupreadeditbox");
inline const QString iceversionupprogress = QStringLiteral("iceversionupprogress");
inline const QString iceversionuplabel = QStringLiteral("iceversionuplabel");
inline const QString iceversionprogress = QStringLiteral("iceversionprogress");
inline const QString iceversionlabel = QStringLiteral("iceversionlabel");
} // namespace versionctl

// ---- texts ----------------------------------------------------------------------

namespace objtexts {
inline const QString objEmpty = QStringLiteral("Please assembler file,otherwise the OBJ is empity now");
inline const QString otpObjEmpty = QStringLiteral("Please download 8bit body code,otherwise it is empity now");
inline const QString uploadEmpty = QStringLiteral("Please upload 8bit body code,otherwise it is empity now");
inline const QString compareDownloadEmpty = QStringLiteral(
    "Please assembler,otherwise the OBJ Download is empity now or without do the download first on ice");
inline const QString compareError = QStringLiteral("compare error");
inline const QString compareErrorCaption = QStringLiteral("error message");
inline const QString compareOk = QStringLiteral("compare ok,no error found");
inline const QString compareOkCaption = QStringLiteral("ok message");
inline const QString cadNotFoundCaption = QStringLiteral("open file not found");
inline QString cadNotFound(const QString& path)
{
    return korvan::shownPath(path) + QStringLiteral("\n cad information file not found.\n please confirm.\n");
}
inline const QString byProgrammerCaption = QStringLiteral("OBJ download");
inline const QString byProgrammer = QStringLiteral(
    "OBJ download is off for this chip: the programmer (rigdesk) downloads touch-pad and fixed-option chips "
    "together with their options (its Download window, or STEP 2 for a touch-pad chip).\nNothing was sent.");
inline const QString defaultVersionRecord = QStringLiteral(":1000000000FF020102FFFFFFFFFFFFFFFFFFFFFFFF");

// Refusals and transfer faults, in the transfers' own words.
inline const QString refusalCaption = QStringLiteral("error message");
QString badWordLine(int line, const QString& text);
// An object whose own checksums, lines or end say it is not whole (why).
QString notWholeObject(int line, const QString& text, const QString& why);
QString badObjectLine(int line, const QString& text);
// A record the OTP image cannot take where its file puts it (why).
QString refusedObjectRecord(int line, const QString& text, const QString& why);
QString noOtpBase(const QString& cadpath, bool subbody, const QString& motherrom);
// Where the OTP start address was read: the CAD information file (its path
// as the keys give it) or, for a sub-body chip, the key motherrom.
struct OtpBaseSource {
    QString cadpath;
    bool subbody = false;
    QString motherrom;
};
// A start address the OTP image cannot be built from: each names where it
// was read and the start address the chip needs.
QString otpBaseOutOfArea(const OtpBaseSource& source, int base);
QString otpBaseNotAligned(const OtpBaseSource& source, int base);
QString objectOutsideOtp(int line, int first, int last, int base);
QString noRecord1152(const OtpBaseSource& source, int base);
QString versionReplyShort(int bytes);
QString versionKeyBad(const QString& value);
QString versionTemplateBad(const QString& line);
} // namespace objtexts

// ---- threads, locks and end steps ---------------------------------------------------

enum class ObjThread {
    Download8bit,  // objdownloadthread: the OTP transfer file
    Download4bit,  // obj4bitdownload: the word lines of the OBJ Download window
    Upload8bit,    // objuploadthread
    Upload4bit,    // obj4bituploadthread
    RiscDownload,  // objriscdownloadthread: the word lines of the HEX download window
    RiscUpload     // objriscuploadthread
};

[[nodiscard]] bool isdownload(ObjThread t);
// The window whose controls the thread writes: pobjdownloadform or pchex.
QString objthreadwindow(ObjThread t);

// `lockobjtransfer`: what both commands of the window disable once the board
// has been found in download mode.
UiChanges lockobjtransfer();
// What the end steps of a thread enable (flags as they stand then).
UiChanges endobjtransfercontrols(ObjThread t, bool resetdone, bool assembleok);

// The settle delay after a flash erase packet (`erasewaitflag` and its
// counters): the thread arms it before it writes the packet and waits until
// the window's 10 ms timer has counted the limits (58 ticks and 0 seconds)
// and cleared the flag. The ticks are counted on the program's clock, so a
// test's ManualClock passes them as fast as the waiting thread sleeps.
class SettleDelay {
public:
    static constexpr int kTickMs = 10;

    explicit SettleDelay(korvan::Clock& clock);

    // `FormCreate`: flag and counters 0, limits 58 ticks and 0 seconds.
    void formcreate();
    // `erasewaitflag` := 1. The counters go on from where they are when a
    // wait is already under way (they are reset only when a wait ends).
    void arm();
    // The flag, with the ticks due by the clock counted first.
    [[nodiscard]] bool waiting();
    // One tick of `timerfordownload`.
    void tick();
    // Counts the ticks due by the clock.
    void update();

    int erasewaitflag() const;
    int erasewaitticks() const;
    int erasewaitseconds() const;
    void setLimits(int ticks, int seconds);

private:
    void tickLocked();
    void catchUpLocked();

    korvan::Clock& m_clock;
    mutable std::mutex m_mutex;
    int m_flag = 0;
    int m_ticks = 0;
    int m_seconds = 0;
    int m_ticklimit = 58;
    int m_secondlimit = 0;
    qint64 m_periodStartMs = 0;
};

// The shared state of the transfers: the stop request of each thread (1
// while it does not run or is asked to stop) and the settle delay.
struct ObjTransferState {
    explicit ObjTransferState(korvan::Clock& clock) : settle(clock) {}

    std::atomic<int> objdownloadstop{1};
    std::atomic<int> obj4bitdownloadstop{1};
    std::atomic<int> objuploadstop{1};
    std::atomic<int> obj4bituploadstop{1};
    std::atomic<int> hexdownloadstop{1};
    std::atomic<int> hexuploadstop{1};
    SettleDelay settle;

    std::atomic<int>& stoprequest(ObjThread t);
};

// `versionchecked8bit`, `versionchecked4bit`: 1 once that kind of download
// has run its board version check in this program run.
struct VersionFlags {
    std::atomic<int>& versionchecked8bit;
    std::atomic<int>& versionchecked4bit;
};

// What a transfer thread works with, taken on the UI thread when its command
// starts (a worker never reads a widget).
struct ObjJob {
    ObjThread thread = ObjThread::Download8bit;
    int chiptype = 0;
    // The lines it sends: the OTP transfer file's lines, or the word lines
    // (line 0 is never sent).
    QStringList lines;
    // The Version window's version record lines (`iceversionwrite`) and the
    // chip's "iceswversion" (empty when the chip has none).
    QStringList iceversionwrite;
    QString iceswversion;
    // Where a word read-back saves its first pass ("downloadtemp.dat" of
    // the current folder).
    QString firstpassfolder;
    // Called by the thread before its end steps (the word-line download
    // moves "Assembler & Download" from 3 to 0 with it).
    std::function<void()> atend;
};

struct ObjTransferContext {
    IceContext ice;
    ObjTransferState& state;
    VersionFlags versions;
    korvan::link::StopFlag shutdown; // the program is closing
};

// The thread body of job.thread, run in the calling thread; how it ended.
// Every end runs the end steps, through the one end of every transfer: the
// bar full only after a whole transfer, one message in the error window,
// the port closed, the controls back, the stop request 1 again.
korvan::link::TransferEnd runobjthread(ObjTransferContext& ctx, const ObjJob& job);

} // namespace emudesk
