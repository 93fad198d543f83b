// The one Intel HEX record writer and reader: a record's text always carries
// the checksum of its bytes, a patch rewrites the record from its new bytes,
// the reader refuses a damaged record, and an outside reader (objcopy) takes
// every record the writer makes as the same bytes.
#include "shared/hexrecord.h"
#include "shared/otpimage.h"
#include "shared/textfile.h"
#include "support/outsidehex.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include <QDirIterator>
#include <QTemporaryDir>

using namespace korvan;

class HexRecordTest : public QObject {
    Q_OBJECT
private slots:
    void textCarriesTheChecksumOfItsBytes_data()
    {
        QTest::addColumn<int>("address");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::newRow("end record") << 0 << QByteArray() << 1 << ":00000001FF";
        QTest::newRow("mask option bytes") << 0x0001 << QByteArray::fromHex("C4AC241716C544E2") << 0
                                           << ":08000100C4AC241716C544E24B";
        QTest::newRow("two bytes") << 0x0000 << QByteArray::fromHex("0400") << 0 << ":020000000400FA";
        QTest::newRow("blank OTP record") << 0xF000 << QByteArray(24, '\0') << 0
                                          << ":18F00000000000000000000000000000000000000000000000000000F8";
        QTest::newRow("checksum 00") << 0x0000 << QByteArray::fromHex("FFFF") << 0 << ":02000000FFFF00";
    }
    void textCarriesTheChecksumOfItsBytes()
    {
        QFETCH(int, address);
        QFETCH(QByteArray, data);
        QFETCH(int, type);
        QFETCH(QString, text);
        const HexRecord r(address, data, type);
        QCOMPARE(r.text(), text);
        const std::optional<HexRecord> back = HexRecord::read(text, HexSum::Checked);
        QVERIFY(back);
        QCOMPARE(back->address(), address);
        QCOMPARE(back->data(), data);
        QCOMPARE(back->type(), type);
    }

    void damagedRecordsAreRefused_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("takenWithoutItsSum");
        QTest::addColumn<QString>("why");
        QTest::newRow("checksum kept after a patch") << ":08000100C4AC241716C544E300" << true
                                                     << "check sum wrong: 00 where its bytes give 4A";
        QTest::newRow("checksum 00 of the old ROM conversion")
            << ":18F00000000000000000000000000000000000000000000000000000" "00" << true << "check sum wrong";
        // Every length but the one its count gives: short and long, by a
        // byte and by a letter, the count of an empty record, the end record.
        QTest::newRow("cut short") << ":08000100C4AC2417" << false << "length does not match its count";
        QTest::newRow("a byte short") << ":0200000004FA" << false << "length does not match its count";
        QTest::newRow("a byte past its count") << ":02000000040000FA" << false << "length does not match its count";
        QTest::newRow("two bytes past its count") << ":020000000400FAFAFA" << false << "length does not match its count";
        QTest::newRow("a letter short") << ":020000000400F" << false << "odd number of hex letters";
        QTest::newRow("data behind a count of 0") << ":000000000400FC" << false << "length does not match its count";
        QTest::newRow("count past the line") << ":FF0000000400FA" << false << "length does not match its count";
        QTest::newRow("end record, a byte long") << ":00000001FF00" << false << "length does not match its count";
        QTest::newRow("checksum missing") << ":020000000400" << false << "length does not match its count";
        QTest::newRow("not hex") << ":02000000G400FA" << false << "not a hex letter at character 10";
        QTest::newRow("odd") << ":020000000400FA0" << false << "odd number of hex letters";
        QTest::newRow("no colon") << "020000000400FA" << false << "not a HEX record";
        QTest::newRow("empty") << "" << false << "not a HEX record";
    }
    void damagedRecordsAreRefused()
    {
        QFETCH(QString, line);
        QFETCH(bool, takenWithoutItsSum);
        QFETCH(QString, why);
        QString reason;
        QVERIFY(!HexRecord::read(line, HexSum::Checked, &reason));
        QVERIFY2(reason.startsWith(why), qPrintable(reason));
        QCOMPARE(bool(HexRecord::read(line, HexSum::Recomputed)), takenWithoutItsSum);
    }

    void patchRewritesTheRecordFromItsBytes_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("letters");
        QTest::addColumn<QString>("result");  // empty: refused, line unchanged
        QTest::newRow("one option byte") << ":08000100C4AC241716C544E24B" << 9 << "F8" << ":08000100F8AC241716C544E217";
        QTest::newRow("last data byte") << ":08000100C4AC241716C544E24B" << 23 << "00" << ":08000100C4AC241716C544002D";
        // A record whose checksum an earlier patch left wrong comes out whole.
        QTest::newRow("mends an old checksum") << ":08000100C4AC241716C544E200" << 11 << "AC"
                                               << ":08000100C4AC241716C544E24B";
        QTest::newRow("lower case in, upper case out") << ":020000000400fa" << 9 << "0a" << ":020000000A00F4";
        QTest::newRow("past the data") << ":020000000400FA" << 11 << "0000" << "";
        QTest::newRow("into the checksum") << ":020000000400FA" << 13 << "00" << "";
        QTest::newRow("the count") << ":020000000400FA" << 1 << "03" << "";
        QTest::newRow("half a byte") << ":020000000400FA" << 10 << "40" << "";
        QTest::newRow("not hex") << ":020000000400FA" << 9 << "XX" << "";
        QTest::newRow("no record") << "BURN SELECT 00" << 9 << "00" << "";
    }
    void patchRewritesTheRecordFromItsBytes()
    {
        QFETCH(QString, line);
        QFETCH(int, column);
        QFETCH(QString, letters);
        QFETCH(QString, result);
        QString patched = line;
        QString why;
        QCOMPARE(patchHexRecord(patched, column, letters, &why), !result.isEmpty());
        QCOMPARE(patched, result.isEmpty() ? line : result);
        QCOMPARE(why.isEmpty(), !result.isEmpty());
    }

    void otpImageRecordsAreWhole()
    {
        OtpImage image(0x1000);
        QVERIFY(image.setByte(0, 0, 0xA5));
        QVERIFY(image.setByte(1152, 15, 0x5A));
        QVERIFY(!image.setByte(image.recordCount(), 0, 1));
        image.prependLowRecord();
        const QStringList lines = image.lines();
        QCOMPARE(lines.first(), HexRecord(0x03F0, QByteArray(15, '\0') + char(0x5A)).text());
        QCOMPARE(lines.last(), QStringLiteral(":00000001FF"));
        for (const QString& line : lines)
            QVERIFY2(HexRecord::read(line, HexSum::Checked), qPrintable(line));
    }

    // objcopy takes what the writer makes as the bytes the suite's reader
    // takes; a checksum left wrong (the fault this writer exists for) is
    // refused by both.
    void outsideReaderAgrees()
    {
        QTemporaryDir dir;
        OtpImage image(0xF000);
        for (int k = 0; k < 24; ++k)
            QVERIFY(image.setByte(3, k, quint8(0x10 + k)));
        QStringList lines = image.lines();
        const QString path = dir.filePath(QStringLiteral("image.hex"));
        QVERIFY(writeTextLines(path, lines));
        const QString disagreement = test::outsideReaderDisagrees(path);
        QVERIFY2(disagreement.isEmpty(), qPrintable(disagreement));
        QByteArray bytes;
        QString error;
        QVERIFY(test::suiteBinary(lines, bytes, error));
        QCOMPARE(bytes.size(), 0x1000);
        QCOMPARE(quint8(bytes.at(3 * 24 + 5)), quint8(0x15));

        lines[3].replace(lines[3].size() - 2, 2, QStringLiteral("00"));
        QVERIFY(writeTextLines(path, lines));
        QVERIFY(!test::objcopyBinary(path, bytes, error));
        QVERIFY2(error.contains(QStringLiteral("checksum")), qPrintable(error));
        QVERIFY(!test::suiteBinary(lines, bytes, error));
        QVERIFY2(error.startsWith(QStringLiteral("line 4")), qPrintable(error));
    }

    // The demo installation's Intel HEX files (mask-option, OTP information,
    // objects, firmware, the C project's HEX) are whole: objcopy reads each
    // as the suite's reader does.
    void demoFilesAreWhole()
    {
        int files = 0;
        QDirIterator it(test::demoFolder(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QStringList lines;
            if (!readTextLines(path, lines) || lines.isEmpty())
                continue;
            bool records = true;
            for (const QString& line : lines)
                records = records && line.startsWith(QLatin1Char(':'));
            if (!records)
                continue;
            ++files;
            const QString disagreement = test::outsideReaderDisagrees(path);
            QVERIFY2(disagreement.isEmpty(), qPrintable(disagreement));
        }
        QVERIFY(files > 100);
    }
};

KORVAN_TEST_MAIN(HexRecordTest)
#include "test_hexrecord.moc"
