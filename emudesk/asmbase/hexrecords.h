#pragma once
// Intel HEX records as the assembler paths write them: ":" + count + four
// address digits + two type digits + data + check sum. The outside
// assembler counts bytes; the 8-bit RISC assembler counts 16-bit words and
// addresses words. Every record a back end reads is checked here first, so
// a damaged object file is reported and never laid half over an image (the
// reading is shared/hexrecord.h's, the suite's one record reader and writer).
#include "shared/hexrecord.h"

#include <QString>
#include <QStringList>

namespace emudesk::asm4 {

struct HexRecord {
    int count = 0;       // data units (bytes or words)
    int address = 0;
    int type = 0;
    QString text;        // the record as it stands
    korvan::HexRecord record;  // as the suite's reader took it: what a HexPlacer places
    // Unit u (from 0) of the data as its hex letters, as they stand.
    QString unitText(int u, int unitBytes) const { return text.mid(9 + 2 * unitBytes * u, 2 * unitBytes); }
};

// Reads one record. unitBytes is 1 for byte records and 2 for word records.
// False with the reason when the line is not ":" and hex letters, its length
// does not match its count, or its check sum is wrong.
[[nodiscard]] bool parseHexRecord(const QString& line, int unitBytes, HexRecord* record, QString* why);

// The end record ":00000001FF".
inline const QString kHexEndRecord = QStringLiteral(":00000001FF");

} // namespace emudesk::asm4
