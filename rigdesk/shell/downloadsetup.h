#pragma once
// What the main window's Download command sets up for the selected chip:
// the ICE-board firmware of its type and the captions of the download
// window's 4-bit commands. (What Upload LCD sets up, the memory ranges and
// the memory view grid, is the LCD upload's: rigdesk/transfer/lcdupload.h.)
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace rigdesk {

namespace downloadtexts {
inline const QString kMaskAddNotFound = QStringLiteral("\n mask add file not found.\n please confirm.\n");
inline const QString kXilinxNotFound = QStringLiteral("\n xilinx file not found.\n please confirm.\n");
inline const QString kIceboardNotFound = QStringLiteral("\n iceboard file not found.\n please confirm.\n");
inline const QString kOtpNotFound = QStringLiteral("\n otp file not found.\n please confirm.\n");
inline const QString kXilinx3NotFound = QStringLiteral("\n xilinx3 file not found.\n please confirm.\n");
inline const QString kXilinx2NotFound = QStringLiteral("\n xilinx2 file not found.\n please confirm.\n");
inline const QString kBodyNotFound = QStringLiteral("\n body file not found.\n please confirm.\n");
inline const QString kBody4NotFound = QStringLiteral("\n body4 file not found.\n please confirm.\n");
inline const QString kBody8Missing = QStringLiteral("body8 file not found");
inline const QString kBody4Missing = QStringLiteral("body4 file not found");
} // namespace downloadtexts

// The ICE-board firmware file of a chip type (Windows form).
QString iceboardfile(int chiptype);

// The download window's 4-bit controls and their captions for a chip with
// the given cpu8bit value: menu items, the page and the two caption panels
// above the lists ("bit4writepanel", "bit4readpanel") by object name.
std::vector<std::pair<QString, QString>> body4captions(const QString& cpu8bit);

} // namespace rigdesk
