#include "support/outsidehex.h"

#include "shared/hexrecord.h"
#include "shared/textfile.h"

#include <QProcess>
#include <QTemporaryDir>

#include <map>

namespace korvan::test {

bool objcopyBinary(const QString& hexPath, QByteArray& bytes, QString& error)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.bin"));
    QProcess objcopy;
    objcopy.start(QStringLiteral("objcopy"),
        {QStringLiteral("-I"), QStringLiteral("ihex"), QStringLiteral("-O"), QStringLiteral("binary"),
            QStringLiteral("--gap-fill=0"), hexPath, out});
    if (!objcopy.waitForFinished(-1) || objcopy.exitStatus() != QProcess::NormalExit || objcopy.exitCode() != 0) {
        error = QStringLiteral("objcopy refused %1: %2%3")
                    .arg(hexPath, QString::fromLocal8Bit(objcopy.readAllStandardError()).trimmed(),
                        objcopy.error() == QProcess::FailedToStart ? QStringLiteral("(objcopy could not be started)")
                                                                   : QString());
        return false;
    }
    if (!korvan::readFileBytes(out, bytes, &error))
        return false;
    return true;
}

bool suiteBinary(const QStringList& lines, QByteArray& bytes, QString& error)
{
    std::map<qint64, quint8> image;
    qint64 base = 0;  // from extended address records (a firmware file's)
    for (int i = 0; i < lines.size(); ++i) {
        QString why;
        const std::optional<korvan::HexRecord> r = korvan::HexRecord::read(lines.at(i), korvan::HexSum::Checked, &why);
        if (!r) {
            error = QStringLiteral("line %1 (\"%2\"): %3").arg(i + 1).arg(lines.at(i), why);
            return false;
        }
        if (r->type() == korvan::HexRecord::EndType)
            break;
        if (r->type() == 0x02 || r->type() == 0x04) {
            const qint64 value = r->count() == 2 ? (r->byte(0) << 8) | r->byte(1) : 0;
            base = r->type() == 0x04 ? value << 16 : value << 4;
            continue;
        }
        if (r->type() == 0x03 || r->type() == 0x05)
            continue;  // a start address: no data
        if (r->type() != korvan::HexRecord::DataType) {
            error = QStringLiteral("line %1: record type %2 is no Intel HEX record type").arg(i + 1).arg(r->type());
            return false;
        }
        for (int k = 0; k < r->count(); ++k)
            image[base + r->address() + k] = r->byte(k);
    }
    bytes.clear();
    if (image.empty())
        return true;
    const qint64 first = image.begin()->first;
    bytes = QByteArray(qsizetype(image.rbegin()->first - first + 1), '\0');
    for (const auto& [address, value] : image)
        bytes[address - first] = char(value);
    return true;
}

QString outsideReaderDisagrees(const QString& hexPath)
{
    QStringList lines;
    QString error;
    if (!korvan::readTextLines(hexPath, lines, &error))
        return error;
    QByteArray suite;
    if (!suiteBinary(lines, suite, error))
        return hexPath + QStringLiteral(": the suite's reader refuses it: ") + error;
    QByteArray outside;
    if (!objcopyBinary(hexPath, outside, error))
        return error;
    if (outside != suite) {
        int at = 0;
        while (at < outside.size() && at < suite.size() && outside[at] == suite[at])
            ++at;
        return QStringLiteral("%1: objcopy gives %2 bytes, the suite's reader %3; they differ from byte %4 on")
            .arg(hexPath)
            .arg(outside.size())
            .arg(suite.size())
            .arg(at);
    }
    return QString();
}

} // namespace korvan::test
