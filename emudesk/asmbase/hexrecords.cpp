#include "emudesk/asmbase/hexrecords.h"

#include "shared/hextext.h"

namespace emudesk::asm4 {

namespace {

int byteAt(const QString& s, int i)
{
    return korvan::hexDigitValue(s.at(i)) * 16 + korvan::hexDigitValue(s.at(i + 1));
}
} // namespace

bool parseHexRecord(const QString& line, int unitBytes, HexRecord* record, QString* why)
{
    auto fail = [why](const QString& text) {
        if (why)
            *why = text;
        return false;
    };
    if (!line.startsWith(QLatin1Char(':')) || line.size() < 11)
        return fail(QStringLiteral("not a HEX record"));
    for (qsizetype i = 1; i < line.size(); ++i)
        if (korvan::hexDigitValue(line.at(i)) < 0)
            return fail(QStringLiteral("not a hex letter at character %1").arg(i + 1));
    if ((line.size() - 1) % 2 != 0)
        return fail(QStringLiteral("odd number of hex letters"));
    const int count = byteAt(line, 1);
    if (line.size() != 11 + 2 * unitBytes * count)
        return fail(QStringLiteral("length does not match its count"));
    int sum = 0;
    for (qsizetype i = 1; i + 1 < line.size(); i += 2)
        sum += byteAt(line, int(i));
    if ((sum & 0xFF) != 0)
        return fail(QStringLiteral("check sum wrong"));
    if (record) {
        record->count = count;
        record->address = byteAt(line, 3) * 256 + byteAt(line, 5);
        record->type = byteAt(line, 7);
        record->text = line;
    }
    return true;
}

} // namespace emudesk::asm4
