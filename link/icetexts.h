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
// The breakpoint send's failures in its own words: the command, the slot it
// got to, and the bound the board did not answer within (the text above
// kept whole), or the port that was lost under it.
inline QString breakpointSendTimeout(const QString& command, int sent, int frames, int boundMs)
{
    return QStringLiteral("%1: the board did not answer within %2 s after %3 of %4 breakpoint frames: ")
               .arg(command, QString::number(boundMs / 1000.0, 'f', 1))
               .arg(sent)
               .arg(frames)
        + breakpointTimeout;
}
inline QString breakpointSendLost(const QString& command, int sent, int frames)
{
    return QStringLiteral("%1: the serial port was lost after %2 of %3 breakpoint frames; the send has ended.\n"
                          " please check the port and the board, and resend")
        .arg(command)
        .arg(sent)
        .arg(frames);
}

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
