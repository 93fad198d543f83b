/*
 * Supplies the wording for the transfer code as shared QStrings: fixed sentences are constants,
 * and sentences that carry a port, version, line number or byte count are built by small
 * functions. Nothing here sends, shows or remembers anything; a caller picks a text and passes it
 * on, often with the caption defined beside it. TransferWorker::checkversion, for instance, hands
 * versionShortReply and versionReadCaption to the transfer's outcome, which is told when the
 * transfer ends. Line breaks, blanks and spelling are part of what the user sees.
 */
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
// Differs from connectFail only in its first line, so the two cannot share one constant without
// changing what one of the doors shows.
inline const QString connectFailOpenButton = QStringLiteral(
    "rs232 Connect Fail! or STOP each ice*.exe's RS232 \nlike ice form 's go or trace go\n"
    "like ice LCD form's LCD run\nand repush the button again");

// The port number goes in as given, with no offset: 3 reads "COM3 already connected".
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

// A command pressed while another holds the board's port: nothing of it
// starts, and the running one goes on.
inline QString portInUse(const QString& command, const QString& holder)
{
    // Joined with + and not with arg(), so a percent sign in either name stays as it is.
    return command + QStringLiteral(": the board's port is in use by ") + holder
        + QStringLiteral("; nothing was sent.\n wait for its end (or stop it), and repush the button again");
}
inline const QString openCommunication = QStringLiteral("Open Communication");
inline const QString closeCommunication = QStringLiteral("Close Communication");

// The board's switch is not on download mode.
inline const QString switchToDownloadMode = QStringLiteral("Please switch to download mode,and repush the button again");

// Empty write lists.
inline const QString emptyBody = QStringLiteral("Please load body file,otherwise it is empity now");
// Spelled "empity" like most of these texts, while empty4bitCompare has "empty"; a search and
// replace over the file would change what is shown.
inline const QString emptyBody4 = QStringLiteral("Please load 4Bit CPU file,otherwise it is empity now");

// The window's close question.
inline const QString leaveDownloadCaption = QStringLiteral("confirm for leaving download");
// The answers promise what closing does: the OTP body upload and the OTP run survive a Yes. If the
// closing code changes, this text has to change with it.
inline const QString leaveDownloadQuestion = QStringLiteral(
    "Leave the download window?\n Yes: its transfers are stopped (the OTP body upload and the OTP run go on) and the "
    "window closes.\n No: the window stays open.\n");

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
// The blank at the end belongs to the caption, as in circuitVersionCaption; swVersionCaption has
// none.
inline const QString hwVersionCaption = QStringLiteral("download board hw has new version message ");
inline QString circuitVersionText(const QString& version)
{
    return QStringLiteral("the new download board xilinx version is ") + version
        + QStringLiteral(", please download Circuit Xilinx Code for download board to have the newest version.");
}
inline const QString circuitVersionCaption = QStringLiteral("download board xilinx has new version message ");

// Messages of this build where the programmer had none.
inline const QString recordErrorCaption = QStringLiteral("download file error");
inline QString recordError(const QString& list, int line, const QString& text, const QString& why = QString())
{
    // The number fills %1 first, then the three texts fill %2, %3 and %4 in a single pass, so a
    // "%1" inside the quoted line is not taken for a place to fill. The arguments follow the
    // numbers, not the sentence: `why` is %4 although it is shown before the line's text.
    if (!why.isEmpty())
        return QStringLiteral("line %1 of %2 makes it no whole body: %4:\n%3\n nothing has been sent.\n please load the "
                              "body again.\n")
            .arg(line + 1)
            .arg(list, text, why);
    return QStringLiteral("line %1 of %2 is not a record that can be sent:\n%3\n nothing has been sent.\n please confirm.\n")
        .arg(line + 1)
        .arg(list, text);
}
inline const QString versionReadCaption = QStringLiteral("board version record");
inline QString versionShortReply(const QString& command, int count)
{
    // checkversion asks for this text when fewer than 16 bytes came, so 10 bytes read "10 of 16
    // bytes came". The 16 is written out here and must stay equal to the limit in readversion. The
    // command is filled in before the count, so it must not contain a place marker itself.
    return QStringLiteral("%1: the board version record came short: %2 of 16 bytes came, so the version was not "
                          "checked; the transfer has ended.\n what the board holds now is not whole: send it again.\n"
                          " please check the board and repush the button again")
        .arg(command)
        .arg(count);
}
inline QString versionKeyNotHex(const QString& key, const QString& value)
{
    // Both texts go in with one arg() call, so a percent sign in the value is shown unchanged. The
    // quotes make an empty value visible as "".
    return QStringLiteral("the chip's key %1 \"%2\" is not 4 hex letters: the board version record is not rewritten.")
        .arg(key, value);
}
// A transfer's loss, short replies and oversized replies are told by the
// one end of every transfer (link/transferend.h), in the command's words.
inline QString compareLineError(int line)
{
    // Counted from 0 by the caller and from 1 on screen, as in recordError.
    return QStringLiteral("line %1 of the downloaded code is not a record that can be compared.\n please confirm.\n")
        .arg(line + 1);
}

// Check Blank.
inline const QString allBlank = QStringLiteral("all are blank");
// The blanks at both ends are part of the text, unlike in allBlank; trimming them changes what is
// shown.
inline const QString notBlank = QStringLiteral(" are not blank ");
// This text and the five after it are one sentence in which only the kind of data changes.
inline const QString emptyBodyUpload = QStringLiteral("Please upload body data,otherwise it is empity now");
inline const QString empty4bitUpload = QStringLiteral("Please upload 4bit data,otherwise it is empity now");
inline const QString emptyMaskUpload = QStringLiteral("Please upload mask option data,otherwise it is empity now");
inline const QString emptyXilinx1Upload = QStringLiteral("Please upload xilinx1 data,otherwise it is empity now");
inline const QString emptyXilinx2Upload = QStringLiteral("Please upload xilinx2 data,otherwise it is empity now");
inline const QString emptyOtpUpload = QStringLiteral("Please upload otp data,otherwise it is empity now");

// Compare.
inline const QString compareOk = QStringLiteral("compare ok,no error found");
inline const QString compareOkCaption = QStringLiteral("ok message");
inline const QString compareError = QStringLiteral("compare error");
inline const QString compareErrorCaption = QStringLiteral("error message");
inline const QString compareErrorOtpExe = QStringLiteral("compare error for otp exe");
inline const QString compareErrorOtpInformation = QStringLiteral("compare error for otp information");
// The compare texts ask for "code" where the Check Blank ones ask for "data", so the two sets are
// not interchangeable.
inline const QString empty8bitCompare = QStringLiteral("Please upload 8bit body code,otherwise it is empity now");
inline const QString emptyCircuitCompare = QStringLiteral("Please upload circuit xilinx code,otherwise it is empity now");
inline const QString emptyCircuit2Compare =
    QStringLiteral("Please upload circuit xilinx ICE code,otherwise it is empity now");
inline const QString empty4bitCompare =
    QStringLiteral("Please upload 4bit body code or 4bit body code for otp,otherwise it is empty now");
inline const QString emptyOtpExeCompare = QStringLiteral("Please upload OTP.EXE code,otherwise it is empity now");
// The menu's OTP compare and the OTP writer's download-upload-compare word
// the empty information read-back apart.
inline const QString emptyOtpInformationCompare =
    QStringLiteral("Please upload OTP.EXE code,otherwise otp information is empity now");
// Only the word "the" before "otp information" sets this apart from emptyOtpInformationCompare.
inline const QString emptyOtpInformationAfterDownload =
    QStringLiteral("Please upload OTP.EXE code,otherwise the otp information is empity now");

// The body file loads.
inline const QString body8NotFound = QStringLiteral("body8 file not found");
inline const QString body4NotFound = QStringLiteral("body4 file not found");
// In Qt's file dialog format ";;" separates the filters and the parentheses hold the patterns; the
// first filter is the one normally preselected.
inline const QString objFilter = QStringLiteral("OBJ Files(*.obj);;All Files(*.*)");
inline const QString romFilter = QStringLiteral("ROM Files(*.rom);;All Files(*.*)");
inline const QString emptyRom = QStringLiteral("Please load source.rom,otherwise it is empity now");

} // namespace rigdesk::transfertexts
