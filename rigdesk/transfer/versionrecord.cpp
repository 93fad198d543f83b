/*
 * Turns a board's version reply into a dump line, and that line with the chip's keys into messages
 * and, where one is due, the record to write back. The checks pick bytes by column and touch
 * neither port nor window; acting on the result is left to the caller. Byte n of the reply, from
 * 0, stands in columns 4+3n and 5+3n of the dump line but in columns 10+2n and 11+2n of the
 * record, so byte 2 is read at 10 and written at 14.
 */
#include "rigdesk/transfer/versionrecord.h"

#include "rigdesk/transfer/transfertexts.h"
#include "shared/hexrecord.h"
#include "shared/hextext.h"
#include "shared/treefile.h"

namespace rigdesk {

VersionKeys readversionkeys(const korvan::TreeNode* chip)
{
    VersionKeys keys;
    // Without a chip all five keys stay empty, as they do for a chip that lacks them.
    if (!chip)
        return keys;
    for (int i = 0; i < chip->childCount(); ++i) {
        const korvan::TreeNode* key = chip->child(i);
        const korvan::TreeNode* value = key->firstChild();
        // A key node without a child reads as empty, and it also empties what an earlier key of
        // the same name gave.
        const QString text = value ? value->text() : QString();
        const QString& name = key->text();
        if (name == QLatin1String("xilinxversion"))
            keys.xilinxversion = text;
        else if (name == QLatin1String("xilinx2version"))
            keys.xilinx2version = text;
        else if (name == QLatin1String("icehwversion"))
            keys.icehwversion = text;
        else if (name == QLatin1String("downhwversion"))
            keys.downhwversion = text;
        else if (name == QLatin1String("iceswversion"))
            keys.iceswversion = text;
    }
    return keys;
}

QString versionbyte(const QString& key)
{
    // "0312" gives "12"; an empty key gives an empty text, which equals no byte of a dump line.
    return key.mid(2, 2);
}

QString characters(const QString& line, int a, int b)
{
    // Both ends count: 10 to 11 becomes mid(9, 2). A line that ends before column a gives an empty
    // text.
    return line.mid(a - 1, b - a + 1);
}

QString versiondumpline(const QByteArray& reply)
{
    QString line = QStringLiteral("00 ");
    // The line has 16 groups whatever the reply's length, so the fixed columns of the checks exist
    // even after a short or empty reply. Bytes past the 16th are dropped.
    for (int i = 0; i < 16; ++i)
        line += (i < reply.size() ? korvan::inttohex2(quint8(reply.at(i))) : QStringLiteral("XX")) + QLatin1Char(' ');
    return line;
}

namespace {

// The version record as it goes to the board: written again with the
// checksum of its bytes (a record with letters that are not hex, from a
// short reply, stays as it is and is refused where it is sent).
QString withChecksum(const QString& record)
{
    const std::optional<korvan::HexRecord> r = korvan::HexRecord::read(record, korvan::HexSum::Recomputed);
    return r ? r->text() : record;
}

QString replacedAtColumn(const QString& line, int a, const QString& with)
{
    // Overwrites in place and keeps the length, as long as the line reaches past the replaced
    // columns. The text's own size decides how many columns go, so a key must have its 4 letters
    // before it comes here.
    return line.left(a - 1) + with + line.mid(a - 1 + with.size());
}

} // namespace

BodyVersionCheck bodyversioncheck(const QString& L, const VersionKeys& keys, bool compare)
{
    BodyVersionCheck check;
    QString copy = kIceVersionTemplate;
    if (compare) {
        const QString d2 = characters(L, 10, 11), d3 = characters(L, 13, 14);
        const QString d4 = characters(L, 16, 17), d5 = characters(L, 19, 20);
        // The hardware version counts only under board code 03, the circuit version below only
        // under circuit code 01. With bytes 03 11 and the key "0312" the message names 12.
        if (d2 == QLatin1String("03") && d3 != versionbyte(keys.downhwversion))
            check.messages.append(
                {transfertexts::hwVersionCaption, transfertexts::hwVersionText(versionbyte(keys.downhwversion))});
        // The board's own bytes go into the copy, not the key's, so a rewrite for the software
        // version leaves a differing hardware version as it was. Without compare the template's
        // bytes stay here.
        copy = replacedAtColumn(copy, 14, d2 + d3);
        if (d4 == QLatin1String("01") && d5 != versionbyte(keys.xilinxversion))
            check.messages.append({transfertexts::circuitVersionCaption,
                transfertexts::circuitVersionText(versionbyte(keys.xilinxversion))});
        copy = replacedAtColumn(copy, 18, d4 + d5);
    }
    const QString software = characters(L, 4, 5) + characters(L, 7, 8);
    // Both software bytes must match, not just the version byte. The record stays empty then,
    // which tells the caller to write nothing, while messages gathered above still go out.
    if (software == keys.iceswversion)
        return check;
    // A key that is not a version would write a broken record over the
    // board's own.
    if (keys.iceswversion.size() != 4 || !korvan::isUpperHexText(keys.iceswversion)) {
        // A chip without the key ends here too: an empty key never equals the four letters read,
        // and it is not written.
        check.messages.append({transfertexts::versionReadCaption,
            transfertexts::versionKeyNotHex(QStringLiteral("iceswversion"), keys.iceswversion)});
        return check;
    }
    check.record = withChecksum(replacedAtColumn(copy, 10, keys.iceswversion));
    return check;
}

BodyVersionCheck circuitversioncheck(const QString& L, const VersionKeys& keys)
{
    BodyVersionCheck check;
    const QString sw = versionbyte(keys.iceswversion);
    // Only the low software byte is compared; the high one is carried into the copy unseen.
    if (characters(L, 7, 8) != sw)
        check.messages.append({transfertexts::swVersionCaption, transfertexts::swVersionText(sw)});
    const QString d2 = characters(L, 10, 11), d3 = characters(L, 13, 14);
    if (d2 == QLatin1String("03") && d3 != versionbyte(keys.downhwversion))
        check.messages.append(
            {transfertexts::hwVersionCaption, transfertexts::hwVersionText(versionbyte(keys.downhwversion))});
    QString copy = kIceVersionTemplate;
    // Software, board and hardware bytes are taken from the board, so the rewrite changes none of
    // them. The bytes after the circuit version come from the template.
    copy = replacedAtColumn(copy, 10, characters(L, 4, 5) + characters(L, 7, 8));
    copy = replacedAtColumn(copy, 14, d2 + d3);
    const QString circuit = characters(L, 16, 17) + characters(L, 19, 20);
    // Code and version are compared together: bytes 01 05 against the key "0106" give a record
    // with 0106 in columns 18 to 21. The difference raises no message of its own.
    if (circuit == keys.xilinxversion)
        return check;
    if (keys.xilinxversion.size() != 4 || !korvan::isUpperHexText(keys.xilinxversion)) {
        check.messages.append({transfertexts::versionReadCaption,
            transfertexts::versionKeyNotHex(QStringLiteral("xilinxversion"), keys.xilinxversion)});
        return check;
    }
    check.record = withChecksum(replacedAtColumn(copy, 18, keys.xilinxversion));
    return check;
}

QList<VersionMessage> maskversionmessages(const QString& L, const VersionKeys& keys)
{
    QList<VersionMessage> messages;
    const QString sw = versionbyte(keys.iceswversion);
    if (characters(L, 7, 8) != sw) {
        // With any other high byte the caption carries a trailing blank, so two messages with the
        // same text can still compare as different.
        const bool zeroHigh = characters(L, 4, 5) == QLatin1String("00");
        messages.append({zeroHigh ? transfertexts::swVersionCaption
                                  : transfertexts::swVersionCaption + QLatin1Char(' '),
            transfertexts::swVersionText(sw)});
    }
    if (characters(L, 10, 11) == QLatin1String("03") && characters(L, 13, 14) != versionbyte(keys.downhwversion))
        messages.append(
            {transfertexts::hwVersionCaption, transfertexts::hwVersionText(versionbyte(keys.downhwversion))});
    if (characters(L, 16, 17) == QLatin1String("01") && characters(L, 19, 20) != versionbyte(keys.xilinxversion))
        messages.append({transfertexts::circuitVersionCaption,
            transfertexts::circuitVersionText(versionbyte(keys.xilinxversion))});
    return messages;
}

} // namespace rigdesk
