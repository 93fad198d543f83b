#include "emudesk/asmbase/hexrecords.h"

#include "shared/hexrecord.h"

namespace emudesk::asm4 {

bool parseHexRecord(const QString& line, int unitBytes, HexRecord* record, QString* why)
{
    // The suite's one reader of Intel HEX records, with the checksum checked.
    const std::optional<korvan::HexRecord> r = korvan::HexRecord::read(line, korvan::HexSum::Checked, why, unitBytes);
    if (!r)
        return false;
    if (record) {
        record->count = int(r->data().size()) / unitBytes;
        record->address = r->address();
        record->type = r->type();
        record->text = line;
        record->record = *r;
    }
    return true;
}

} // namespace emudesk::asm4
