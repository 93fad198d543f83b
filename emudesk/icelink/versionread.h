#pragma once
// The Version window's board version read-back: the 16-byte version record
// of the board on the serial line (download mode), shown as one version line
// ("00 " + 16 bytes, each two hex digits and a blank) in the window and in
// "downloadtemp.dat". The start checks run on the UI thread; the read runs
// in a worker of the run control and changes the window through the view.
#include "emudesk/icelink/runcontrol.h"

#include <atomic>

namespace emudesk {

namespace versiontexts {
inline const QString lcdBusy = QStringLiteral("please close LCD real time display,let the RS232 channel is not busy ");
inline const QString stopButton =
    QStringLiteral("Stop version upload if ICE or download board power is not on when generate .ROM");
inline const QString uploadItem = QStringLiteral("Upload ICE or Download Borad Version");
inline const QString page = QStringLiteral("Version for ICE or Download Borad");
// A reply of fewer than 16 bytes: no version line is kept.
inline QString shortReply(int bytes)
{
    return QStringLiteral("Reading the board version fails (%1 of 16 bytes came back),no version line is kept for "
                          "the ROM text.\nCheck the power and the mode switch, and repush the button again")
        .arg(bytes);
}
} // namespace versiontexts

// What the end step reads of the IDE when it gives the commands back.
struct VersionUnlockFacts {
    int chiptype = 0;
};

class VersionRead {
public:
    explicit VersionRead(RunControl& rc) : m_rc(rc) {}

    enum class [[nodiscard]] Start {
        Started,
        LcdReading, // versiontexts::lcdBusy is the message
        LinkFailed, // the port did not open (the link reported it)
        WrongMode,  // the board is in normal mode: refusal() is the message
        Busy,       // another command holds the line: refusal() is the message
        Running     // a read is still under way
    };
    // `subuploadiceordownloadversionClick` (UI thread).
    Start subuploadiceordownloadversionClick(const VersionUnlockFacts& facts);
    // `Button1Click`: versionuploadstop := 1.
    void Button1Click() { versionuploadstop = 1; }
    QString refusal() const { return m_refusal; }
    [[nodiscard]] bool running() const { return m_running.load() != 0; }

    // 0 while a read may go on; 1 to stop it and after its end.
    std::atomic<int> versionuploadstop{1};

    // The controls disabled while the read runs / enabled at its end.
    static UiChanges lockcontrols();
    static UiChanges unlockcontrols(int assembleok, int resetdone, int chiptype);

private:
    void execute(const VersionUnlockFacts& facts);

    RunControl& m_rc;
    QString m_refusal;
    korvan::link::LineHold m_hold; // taken by the start, given back by the read's end
    std::atomic<int> m_running{0};
};

} // namespace emudesk
