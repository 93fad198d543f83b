#pragma once
// The texts of the serial link, byte for byte as the programs show them.
#include <QString>

namespace korvan::link::icetexts {

// The port cannot be opened or configured (emudesk's error window).
inline const QString connectFail = QStringLiteral(
    "rs232 Connect Fail! or STOP rigdesk.exe's RS232 \nlike download form 's download or upload\n"
    "like upload LCD form's LCD run\nand repush the button again");

// The board's switch is not on the mode the action needs (after the DTR probe).
inline const QString switchToNormalMode = QStringLiteral("please switch to normal mode,and repush the button again");
inline const QString switchToNormalModeBox = QStringLiteral("Please switch to normal mode,and repush the button again");
inline const QString switchToDownloadMode = QStringLiteral("Please switch to download mode,and repush the button again");

// The breakpoint handshake's 20-tick limit.
inline const QString breakpointTimeout =
    QStringLiteral("time has exceed 200m sec and sending breakpoint fails,please resend");

// A command pressed while another holds the serial line: nothing was sent.
inline QString lineBusy(const QString& command, const QString& holder)
{
    return QStringLiteral("%1: the serial line is busy with %2; nothing was sent.\n please wait until it has ended, "
                          "and repush the button again")
        .arg(command, holder.isEmpty() ? QStringLiteral("another read") : holder);
}

// Notes of the link status text.
inline QString connectSuccess(int port)
{
    return QStringLiteral("Connect COM%1 Success").arg(port);
}
inline QString disconnected(int port)
{
    return QStringLiteral("Disconnect COM%1 ! ").arg(port);
}

} // namespace korvan::link::icetexts
