#pragma once
// The board version record: the 16 bytes a board keeps in area 6 of its
// second flash (software version, board code, hardware version, circuit
// code and version, filler), read back as one dump line and, by the body
// downloads, written back when the software version differs from the
// chip's.
#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace korvan {
class TreeNode;
} // namespace korvan

namespace rigdesk {

// The ICE board's record template, the first line of the version window's
// `iceversionwrite`; the download threads start from it.
inline const QString kIceVersionTemplate = QStringLiteral(":1000000000FF040102FFFFFFFFFFFFFFFFFFFFFFFF");
inline const QString kVersionEndLine = QStringLiteral(":00000001FF");

// The five version keys of the selected chip, 4 hex letters each
// (empty when the chip has no such key).
struct VersionKeys {
    QString xilinxversion;
    QString xilinx2version;
    QString icehwversion;
    QString downhwversion;
    QString iceswversion;
};
// Reads them as the threads do: a later key of the same name wins.
VersionKeys readversionkeys(const korvan::TreeNode* selectedchipnode);

// The version byte of a key: its 3rd and 4th letters.
QString versionbyte(const QString& key);

// The dump line of the reply: "00 " then each of the first 16 bytes as two
// letters and a blank; a byte that did not come shows "XX".
QString versiondumpline(const QByteArray& reply);

// The letters a to b (from 1) of a line.
QString characters(const QString& line, int a, int b);

struct VersionMessage {
    QString caption;
    QString text;
    [[nodiscard]] bool operator==(const VersionMessage& o) const { return caption == o.caption && text == o.text; }
};

// The body downloads' check: the hardware and circuit comparisons (made
// when `compare` is true) and the rewrite. The result's record is the line
// to write back, or empty when no rewrite is due.
struct [[nodiscard]] BodyVersionCheck {
    QList<VersionMessage> messages;
    QString record;
};
BodyVersionCheck bodyversioncheck(const QString& dumpLine, const VersionKeys& keys, bool compare);

// The circuit downloads' check: the software message and the hardware
// comparison; the working copy takes the board's software, board and
// hardware bytes, and the record is rewritten with the chip's
// "xilinxversion" when the board's circuit bytes differ from it.
BodyVersionCheck circuitversioncheck(const QString& dumpLine, const VersionKeys& keys);

// The mask option download's comparisons (it never rewrites).
QList<VersionMessage> maskversionmessages(const QString& dumpLine, const VersionKeys& keys);

} // namespace rigdesk
