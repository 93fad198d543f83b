#pragma once
// The texts of run control and the read-back, byte for byte as emudesk
// shows them (trailing blanks and spellings included).
#include <QString>

namespace emudesk::readbacktexts {

// The read-backs as their commands call them, in their end messages.
inline const QString uploadDebugItem = QStringLiteral("Upload Debug Data");
inline const QString uploadTraceItem = QStringLiteral("Upload Trace Data");
inline const QString uploadMemoryItem = QStringLiteral("Upload Memory Data");

// "Upload Debug Data" while the target runs (message box).
inline const QString debugNoResponseBox =
    QStringLiteral("Reading debug data mode is of no response,and repush the button again");

} // namespace emudesk::readbacktexts
