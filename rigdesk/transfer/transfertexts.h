#pragma once
// The texts of the programmer's board transfers, byte for byte as the
// programmer shows them.
#include <QString>

namespace rigdesk::transfertexts {

// The board port cannot be opened: from a transfer command, and from the
// "Open Communication" button.
inline const QString connectFail = QStringLiteral(
    "rs232 Connect Fail! or to STOP each emudesk.exe's RS232 \nlike ice form 's go or trace go\n"
    "like ice LCD form's LCD run\nand repush the button again");
inline const QString connectFailOpenButton = QStringLiteral(
    "rs232 Connect Fail! or STOP each ice*.exe's RS232 \nlike ice form 's go or trace go\n"
    "like ice LCD form's LCD run\nand repush the button again");

inline QString alreadyConnected(int port)
{
    return QStringLiteral("COM%1 already connected").arg(port);
}
inline QString disconnectedBox(int port)
{
    return QStringLiteral("Disconnect COM%1 !").arg(port);
}
inline QString originallyClosed(int port)
{
    return QStringLiteral("COM%1 originally is closed").arg(port);
}
// The note the "Open Communication" button adds on success (lower-case s).
inline QString connectSuccessOpenButton(int port)
{
    return QStringLiteral("Connect COM%1 success").arg(port);
}

// The board's switch is not on download mode.
inline const QString switchToDownloadMode = QStringLiteral("Please switch to download mode,and repush the button again");

// Empty write lists.
inline const QString emptyBody = QStringLiteral("Please load body file,otherwise it is empity now");
inline const QString emptyBody4 = QStringLiteral("Please load 4Bit CPU file,otherwise it is empity now");

// The window's close question.
inline const QString leaveDownloadCaption = QStringLiteral("confirm for leaving download");

// Board version messages.
inline QString swVersionText(const QString& version)
{
    return QStringLiteral("the new ice board or download board sw version is ") + version
        + QStringLiteral(", please download program code to run ice board or download board again.");
}
inline const QString swVersionCaption = QStringLiteral("ice board or download board sw has new version message");
inline QString hwVersionText(const QString& version)
{
    return QStringLiteral("the download board hw version is ") + version
        + QStringLiteral(", please contact KORVAN to change download board or get the ICE board.");
}
inline const QString hwVersionCaption = QStringLiteral("download board hw has new version message ");
inline QString circuitVersionText(const QString& version)
{
    return QStringLiteral("the new download board xilinx version is ") + version
        + QStringLiteral(", please download Circuit Xilinx Code for download board to have the newest version.");
}
inline const QString circuitVersionCaption = QStringLiteral("download board xilinx has new version message ");

// Messages of this build where the programmer had none.
inline const QString recordErrorCaption = QStringLiteral("download file error");
inline QString recordError(const QString& list, int line, const QString& text)
{
    return QStringLiteral("line %1 of %2 is not a record that can be sent:\n%3\n nothing has been sent.\n please confirm.\n")
        .arg(line + 1)
        .arg(list, text);
}
inline const QString versionReadCaption = QStringLiteral("board version record");
inline QString versionShortReply(int count)
{
    return QStringLiteral("the board version record was not read: %1 of 16 bytes came.\n"
                          "the version is not checked and the record is not rewritten.")
        .arg(count);
}
inline QString versionKeyNotHex(const QString& key, const QString& value)
{
    return QStringLiteral("the chip's key %1 \"%2\" is not 4 hex letters: the board version record is not rewritten.")
        .arg(key, value);
}
inline const QString portLostCaption = QStringLiteral("rs232");
inline const QString portLost =
    QStringLiteral("the serial port was lost during the transfer; the transfer has ended.\n please check the port and repush the button again");
inline const QString notAvailableCaption = QStringLiteral("transfer not available");
inline QString notAvailable(const QString& caption)
{
    return QStringLiteral("\"%1\" is not available in this version of the programmer.").arg(caption);
}

} // namespace rigdesk::transfertexts
