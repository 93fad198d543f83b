#pragma once
// The commands of the OBJ Download window, headless: download, read-back
// ("upload"), compare, the stop button and the OTP transfer file build. They
// run on the UI thread, take what they need from the window and the selected
// chip through an ObjTransferHost, show their messages through the prompter
// and start the transfer threads as workers of the program's run control.
#include "emudesk/icelink/objtransfer.h"
#include "emudesk/icelink/readbackdump.h"
#include "emudesk/icelink/runcontrol.h"

#include <QStringList>

#include <atomic>
#include <functional>
#include <optional>

namespace korvan {
class Prompter;
}

namespace emudesk {

// What the commands read of the IDE (UI thread only).
class ObjTransferHost {
public:
    virtual ~ObjTransferHost() = default;
    // The selected chip's facts now (the link's port number brought up to
    // date too).
    virtual ChipFacts prepare() = 0;
    // A key of the selected chip; nothing when the chip has no such key.
    [[nodiscard]] virtual std::optional<QString> chipkey(const QString& key) = 0;
    // The working lists: the OBJ Download window's `objdownloadwritebox` and
    // `objuploadreadbox`, the OTP transfer window's `otpdownloadwritebox`, the
    // Version window's `iceversionwrite`.
    virtual QStringList objdownloadwritebox() = 0;
    virtual QStringList objuploadreadbox() = 0;
    virtual QStringList otpdownloadwritebox() = 0;
    virtual QStringList iceversionwrite() = 0;
    // The main window's hidden list that holds the CAD information file.
    virtual QStringList& otptemplistbox() = 0;
    // "Assembler & Download" (`assembleanddownload`).
    virtual int assembleanddownload() = 0;
    virtual void setassembleanddownload(int value) = 0;
    // Runs fn on the UI thread, after the window changes posted before it.
    virtual void runonui(std::function<void()> fn) = 0;
    // The program's current folder (a word read-back saves its first pass there).
    virtual QString currentfolder() = 0;
};

class ObjTransfer {
public:
    ObjTransfer(RunControl& runcontrol, VersionFlags versions, ObjTransferHost& host, korvan::Prompter& prompter);
    ObjTransfer(const ObjTransfer&) = delete;
    ObjTransfer& operator=(const ObjTransfer&) = delete;

    ObjTransferState& state() { return m_state; }
    RunControl& runcontrol() { return m_rc; }

    enum class [[nodiscard]] Start {
        Started,
        Empty,      // nothing to download: "Please assembler file,otherwise the OBJ is empity now"
        Refused,    // the object or the OTP transfer file could not be made (its message shown)
        LinkFailed, // the port did not open (the link reported it)
        WrongMode,  // "Please switch to download mode,and repush the button again"
        Busy        // another command holds the line (its message shown): nothing sent
    };

    // `menuobjdownloadClick` after the window is shown: the checks, the lock,
    // the OTP transfer file (8-bit body), the thread.
    Start menuobjdownloadClick();
    // `menuobjuploadClick`: the checks, the lock, the thread.
    Start menuobjuploadClick();
    // `sopbuttonforobjdownloadClick`: every stop request of the window to 1.
    void sopbuttonforobjdownloadClick();

    // `buildotptransferfile`: rebuilds the OTP transfer window's lists and
    // "otptemp.dat". The lines loaded into `otpdownloadwritebox`, or nothing
    // when the build stopped (its message shown).
    [[nodiscard]] std::optional<QStringList> buildotptransferfile();

    // `menucompareobjdownloadanduploadClick`: the compare and its message.
    // Before "compare error" is shown, selectentry (the window's) selects the
    // differing entry in the read-back view.
    CompareOutcome menucompareobjdownloadanduploadClick(
        const std::function<void(const CompareOutcome&)>& selectentry = {});

    // Starts a transfer thread for a command that has made its own checks,
    // opened the port and locked its controls: the HEX download window's
    // download and upload (ObjThread::RiscDownload, RiscUpload) run the
    // word-line algorithms with that window's controls and stop requests.
    void startthread(const ObjJob& job) { start(job); }
    // The line for a transfer command, taken on the UI thread before its
    // port is opened: from an LCD window's read, which gives way, or free.
    // False when another command holds it (a message box says so). The
    // transfer thread started next gives it back at its end; a command that
    // ends before it starts one gives it back with givebackline().
    [[nodiscard]] bool takeline(const QString& command);
    void givebackline() { m_hold.giveback(); }

    // The bar and label of a window's download (or read-back) side back to 0
    // and "0H", as a transfer command starts: whatever the command comes
    // to, the side no longer tells of an earlier transfer.
    void resetside(const QString& window, bool download);

    // How the last transfer thread ended; for tests.
    korvan::link::TransferEnd lastend() const { return korvan::link::TransferEnd(m_lastend.load()); }
    int threadsended() const { return m_ended.load(); }

private:
    void start(ObjJob job);
    Start opentransfer(const QString& command);


    RunControl& m_rc;
    VersionFlags m_versions;
    ObjTransferHost& m_host;
    korvan::Prompter& m_prompter;
    ObjTransferState m_state;
    korvan::link::LineHold m_hold; // taken by a command's start, handed to its thread
    std::atomic<int> m_lastend{int(korvan::link::TransferEnd::Completed)};
    std::atomic<int> m_ended{0};
};

} // namespace emudesk
