// HEX records and word lines as the transfers, the ROM builders and the
// 8-bit back end read them: every line of the input through each parser,
// and the whole input as a HEX file against a CAD file.
#include "emudesk/asmbase/hexrecords.h"
#include "emudesk/asm8/backend8.h"
#include "emudesk/icelink/objlines.h"
#include "fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QStringList lines = fuzz::lines(fuzz::bytes(data, size));
    for (const QString& line : lines) {
        fuzz::take(emudesk::parsehexrecordline(line));
        fuzz::take(emudesk::parsewordline(line));
        emudesk::asm4::HexRecord record;
        QString why;
        fuzz::take(emudesk::asm4::parseHexRecord(line, 1, &record, &why));
        fuzz::take(emudesk::asm4::parseHexRecord(line, 2, &record, &why));
    }
    // The first lines stand for the CAD file, the rest for the HEX file.
    const qsizetype split = qMin<qsizetype>(lines.size(), 5);
    fuzz::take(emudesk::asm8::buildObjectRows(lines.mid(0, split), lines.mid(split)));
    return 0;
}
