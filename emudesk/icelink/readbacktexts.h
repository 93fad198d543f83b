#pragma once
// The texts of run control and the read-back, byte for byte as emudesk
// shows them (trailing blanks and spellings included).
#include <QString>

namespace emudesk::readbacktexts {

// The read-backs as their commands call them, in their end messages.
inline const QString uploadDebugItem = QStringLiteral("Upload Debug Data");
inline const QString uploadTraceItem = QStringLiteral("Upload Trace Data");
inline const QString uploadMemoryItem = QStringLiteral("Upload Memory Data");

// No stop signal after a Stop or Reset frame (the debug read's starter).
inline const QString debugNoResponse = QStringLiteral(
    "Reading debug data mode is of no response,maybe the HW clock is into sleep or check the power or check the "
    "mode switch to normal or repush the button again");
// No stop signal after a Stop frame (the trace read's starter).
inline const QString traceNoResponse = QStringLiteral(
    "Reading trace data mode is of no response,and check the power or check the mode switch to normal or repush "
    "the button again ");
// "Upload Debug Data" while the target runs (message box).
inline const QString debugNoResponseBox =
    QStringLiteral("Reading debug data mode is of no response,and repush the button again");

// The read-back waits that reach their limit.
inline const QString resetDebugFails = QStringLiteral("Reading debug data fails,please push the reset button again");
inline const QString memoryFails = QStringLiteral("Reading memory data fails,please push the reset button again");
inline const QString lcdFailsCheck = QStringLiteral("Reading LCD data fails,please check");
inline const QString goDebugRunningFails = QStringLiteral("Reading debug running data fails,or push the reset button again");
inline const QString goDebugStopFails = QStringLiteral("Reading debug stop data fails,please push the reset button again");
inline const QString traceRunningFails = QStringLiteral("Reading trace running data fails,and repush the button again");
inline const QString traceStopFails = QStringLiteral("Reading trace stop data fails ,and repush the button again");
inline const QString traceDebugFails = QStringLiteral("Reading debug data fails,please check");
inline const QString traceMemoryFails = QStringLiteral("Reading memory data fails,please check");
inline const QString lcdFailsReset = QStringLiteral("Reading LCD data fails,please push the reset button again");

} // namespace emudesk::readbacktexts
