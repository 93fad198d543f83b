#pragma once
// The texts of run control and the read-back, byte for byte as emudesk
// shows them (trailing blanks and spellings included).
#include <QString>
#include <QStringList>

namespace emudesk::readbacktexts {

// The read-backs as their commands call them, in their end messages.
inline const QString uploadDebugItem = QStringLiteral("Upload Debug Data");
inline const QString uploadTraceItem = QStringLiteral("Upload Trace Data");
inline const QString uploadMemoryItem = QStringLiteral("Upload Memory Data");
// The user watch's continuous refresh, as its button names it.
inline const QString userWatchRefresh = QStringLiteral("User Watch \"runContinuously\"");

// "Upload Debug Data" while the target runs (message box).
inline const QString debugNoResponseBox =
    QStringLiteral("Reading debug data mode is of no response,and repush the button again");

// A Stop the board did not take: the target may still run, and Stop and
// Reset stay open for it.
inline QString stopNotTaken(const QString& command, int boundMs)
{
    return QStringLiteral("%1: the board did not take the stop: no stop signal came within %2 s, and the target "
                          "may still run; nothing was read.\n press Stop again, or Reset to restart the target; if "
                          "the board stays silent, check it and its mode switch")
        .arg(command, QString::number(boundMs / 1000.0, 'f', 1));
}
// A run ended by a failed read on its way (its LCD display's, the port):
// what its message says after why it ended.
inline const QString runMayStillRun = QStringLiteral(
    "\n the target may still run; nothing was read.\n press Stop to stop it and read it back, or Reset to restart "
    "the target");
inline QString stopLost(const QString& command)
{
    return QStringLiteral("%1: the serial port was lost before the board took the stop, and the target may still "
                          "run; nothing was read.\n check the port and the board, then press Stop again, or Reset "
                          "to restart the target")
        .arg(command);
}

} // namespace emudesk::readbacktexts
