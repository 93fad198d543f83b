// The RAM images of the programmer's RAM test and the ID writer station:
// every line as a RAM write record, the image as the station rewrites it
// (IDs, lock byte, code checksum), and the checksum of an object and a mask
// option text.
#include "fuzzinput.h"
#include "rigdesk/transfer/idwriter.h"
#include "rigdesk/transfer/ramtest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QStringList lines = fuzz::lines(fuzz::bytes(data, size));
    for (const QString& line : lines) {
        fuzz::take(rigdesk::ramrecordpacket(line));
        fuzz::take(rigdesk::checkid(line));
        rigdesk::rollid(line, (line.size() & 1) != 0);
    }
    QStringList image = lines;
    if (rigdesk::idimagefits(image)) {
        QString id1 = lines.value(0).left(16);
        QString id2 = lines.value(1).left(16);
        if (rigdesk::checkid(id1) == rigdesk::IdCheck::Ok && rigdesk::checkid(id2) == rigdesk::IdCheck::Ok)
            rigdesk::writeids(image, id1, id2, (size & 1) != 0, (size & 2) != 0);
    }
    rigdesk::writelock(image, (size & 4) != 0);
    const rigdesk::IdChecksum sum = rigdesk::idchecksum(lines, lines);
    rigdesk::writechecksum(image, sum.total());
    for (const QString& line : image)
        fuzz::take(rigdesk::ramrecordpacket(line));
    return 0;
}
