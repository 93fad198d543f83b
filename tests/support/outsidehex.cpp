/*
 * Reads one Intel HEX file along two separate paths and compares the resulting bytes.
 * outsideReaderDisagrees takes the file's lines through suiteBinary first and starts objcopy only
 * when that succeeds, then compares the two results. Both readers return false with a text in
 * error, which the comparison hands on as its own answer.
 */
#include "support/outsidehex.h"

#include "shared/hexrecord.h"
#include "shared/textfile.h"

#include <QProcess>
#include <QTemporaryDir>

#include <map>

namespace korvan::test {

bool objcopyBinary(const QString& hexPath, QByteArray& bytes, QString& error)
{
    // The folder is deleted with its output when the function returns, so the bytes must be read
    // before that.
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.bin"));
    QProcess objcopy;
    objcopy.start(QStringLiteral("objcopy"),
        {QStringLiteral("-I"), QStringLiteral("ihex"), QStringLiteral("-O"), QStringLiteral("binary"),
            QStringLiteral("--gap-fill=0"), hexPath, out});
    // The wait has no time limit. It returns false when the program could not start, and the exit
    // code means something only after a normal exit.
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
    // The suite's one placement of a file's records (shared/hexrecord.h),
    // extended addresses taken.
    const korvan::HexRecords read = korvan::readHexRecords(lines, korvan::HexSpace::anywhere());
    if (!read.ok()) {
        error = QStringLiteral("line %1 (\"%2\"): %3").arg(read.fault->line + 1).arg(lines.value(read.fault->line), read.fault->why);
        return false;
    }
    // Ordered by address, so the first and last keys give the span; a later record overwrites an
    // earlier byte at the same address.
    std::map<qint64, quint8> image;
    for (const korvan::PlacedRecord& r : read.data)
        for (int k = 0; k < r.record.count(); ++k)
            image[r.address + k] = r.record.byte(k);
    bytes.clear();
    // An empty map has no first key to read; a file without data records is a success with no
    // bytes.
    if (image.empty())
        return true;
    const qint64 first = image.begin()->first;
    // Single bytes at 0x10 and 0x13 give a size of 4: offsets 0 and 3 hold them, 1 and 2 stay 00.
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
        // The search stops at the end of the shorter one: 01 02 03 against 01 02 reports byte 2,
        // counted from 0.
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
