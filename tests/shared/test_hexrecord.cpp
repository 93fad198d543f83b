// The one Intel HEX record writer and reader: a record's text always carries
// the checksum of its bytes, a patch rewrites the record from its new bytes,
// the reader refuses a damaged record and every record type's wrong shape,
// the one placement puts each record where its file says (extended
// addresses taken or refused by what the reader's target holds), and an
// outside reader (objcopy) takes every record the writer makes, and every
// file the placement takes, as the same bytes.
#include "shared/hexrecord.h"
#include "shared/otpimage.h"
#include "shared/textfile.h"
#include "support/outsidehex.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include <QDirIterator>
#include <QTemporaryDir>

using namespace korvan;

namespace {
// A whole record of the type at the address holding the bytes of the hex
// letters.
QString rec(int address, int type, const char* bytes)
{
    return HexRecord(address, QByteArray::fromHex(bytes), type).text();
}
} // namespace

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

    // Each of Intel HEX's six record types holds what the format gives it;
    // another type, or another count, is no record any reader takes.
    void recordTypes_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("why");  // empty: taken
        QTest::newRow("data") << ":02000000A3005B" << "";
        QTest::newRow("end") << ":00000001FF" << "";
        QTest::newRow("end holding data") << ":02900001EEEE91"
                                          << "an end record (01) holds 0 data bytes, this one 2";
        QTest::newRow("extended segment address") << ":020000021000EC" << "";
        QTest::newRow("extended segment address of one byte")
            << ":0100000210ED" << "an extended segment address record (02) holds 2 data bytes, this one 1";
        QTest::newRow("start segment address") << ":0400000300000010E9" << "";
        QTest::newRow("start segment address of two bytes")
            << ":020000030000FB" << "a start segment address record (03) holds 4 data bytes, this one 2";
        QTest::newRow("extended linear address") << ":020000040001F9" << "";
        QTest::newRow("extended linear address of three bytes")
            << ":03000004000100F8" << "an extended linear address record (04) holds 2 data bytes, this one 3";
        QTest::newRow("start linear address") << ":0400000500000010E7" << "";
        QTest::newRow("start linear address of five bytes")
            << ":050000050000001000E6" << "a start linear address record (05) holds 4 data bytes, this one 5";
        QTest::newRow("type 06") << ":00000006FA" << "its record type 06 is none of Intel HEX's six (00 to 05)";
        QTest::newRow("type FF") << ":000000FF01" << "its record type FF is none of Intel HEX's six (00 to 05)";
    }
    void recordTypes()
    {
        QFETCH(QString, line);
        QFETCH(QString, why);
        for (const HexSum sum : {HexSum::Checked, HexSum::Recomputed}) {
            QString reason;
            QCOMPARE(bool(HexRecord::read(line, sum, &reason)), why.isEmpty());
            QCOMPARE(reason, why);
        }
        // A record made in memory is placed only when it is one of them.
        const std::optional<HexRecord> shape = HexRecord::read(line, HexSum::Recomputed);
        HexPlacer placer(HexSpace::anywhere());
        const HexRecord made(0, QByteArray::fromHex(line.mid(9, line.size() - 11).toLatin1()),
            line.mid(7, 2).toInt(nullptr, 16));
        const HexPlacer::Place place = placer.take(made, 0);
        QCOMPARE(place.taken, bool(shape));
        QCOMPARE(place.why, why);
    }

    // A word file (the 8-bit RISC assembler's form) counts the data of its
    // data records in words; its address, start and end records hold what
    // their types hold, counted in bytes as in any Intel HEX file, and are
    // placed as there.
    void wordFileRecords_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QByteArray>("data");  // as read
        QTest::addColumn<QString>("why");      // empty: taken
        QTest::newRow("two words") << ":020010001234ABCD30" << QByteArray::fromHex("1234ABCD") << "";
        QTest::newRow("two words counted as bytes") << ":040010001234ABCD2E" << QByteArray()
                                                    << "length does not match its count";
        QTest::newRow("end") << ":00000001FF" << QByteArray() << "";
        QTest::newRow("extended linear address 0") << ":020000040000FA" << QByteArray::fromHex("0000") << "";
        QTest::newRow("extended segment address 0") << ":020000020000FC" << QByteArray::fromHex("0000") << "";
        QTest::newRow("extended linear address counted as one word")
            << ":010000040000FB" << QByteArray() << "length does not match its count";
        QTest::newRow("start linear address") << ":0400000500000010E7" << QByteArray::fromHex("00000010") << "";
        QTest::newRow("start segment address counted as two words")
            << ":0200000300000010EB" << QByteArray() << "length does not match its count";
    }
    void wordFileRecords()
    {
        QFETCH(QString, line);
        QFETCH(QByteArray, data);
        QFETCH(QString, why);
        QString reason;
        const std::optional<HexRecord> r = HexRecord::read(line, HexSum::Checked, &reason, 2);
        QCOMPARE(reason, why);
        QCOMPARE(bool(r), why.isEmpty());
        if (!r)
            return;
        QCOMPARE(r->data(), data);
        // The file as a whole: an address record moves nothing (0), the data
        // record's words lie from its address.
        QStringList file{QStringLiteral(":0200200000010002DB"), HexRecord::end().text()};
        if (r->type() != HexRecord::EndType)
            file.prepend(line);
        const HexRecords read = readHexRecords(file, HexSpace::sixteenBit(QStringLiteral("the program image"), 2));
        QVERIFY2(read.ok(), qPrintable(read.fault ? read.fault->why : QString()));
        QCOMPARE(read.data.last().address, qint64(0x0020));
    }

    // Every address form of a file: where the one placement puts each data
    // record (extended segment and linear addresses moving the records that
    // follow, start addresses holding none), for a reader that takes every
    // address, one of 16-bit addresses and one that holds two ranges; and
    // what it refuses, the line named. objcopy reads each file the
    // placement takes anywhere as the same bytes.
    void everyAddressForm_data()
    {
        QTest::addColumn<QStringList>("records");       // the end record follows
        QTest::addColumn<int>("space");                 // 0 anywhere, 1 16-bit, 2 0000-1FFF and 4000-FFFF
        QTest::addColumn<QList<qint64>>("placed");      // each data record's address
        QTest::addColumn<int>("faultLine");             // from 0; -1: taken
        QTest::addColumn<QString>("why");
        const QString a = rec(0x0000, 0, "A300A400");
        const QString b = rec(0x0010, 0, "B100B200");
        const QString c = rec(0x0020, 0, "C100");
        const QString linear0 = rec(0, 4, "0000"), linear1 = rec(0, 4, "0001");
        const QString segment0 = rec(0, 2, "0000"), segment100 = rec(0, 2, "0100"), segment1000 = rec(0, 2, "1000");
        const QString startSegment = rec(0, 3, "00000010"), startLinear = rec(0, 5, "00000010");
        using L = QList<qint64>;
        for (int space : {0, 1, 2}) {
            const QString in = space == 0 ? "anywhere" : space == 1 ? "16-bit" : "two ranges";
            auto row = [&](const char* name) -> QTestData& { return QTest::newRow(qPrintable(in + QStringLiteral(", ") + QLatin1String(name))); };
            row("data records") << QStringList{a, b} << space << L{0x00, 0x10} << -1 << "";
            row("extended linear address 0") << QStringList{linear0, b} << space << L{0x10} << -1 << "";
            row("extended segment address 0") << QStringList{segment0, b} << space << L{0x10} << -1 << "";
            row("start addresses") << QStringList{startSegment, a, startLinear, b} << space << L{0x00, 0x10} << -1 << "";
            // The edge of a record's own addresses, after an extended
            // address: its last byte at FFFF, and one byte past it.
            for (const QString& moved : {segment0, linear0}) {
                const QString kind = moved == segment0 ? QStringLiteral("segment") : QStringLiteral("linear");
                row(qPrintable(QStringLiteral("extended %1 address 0, bytes up to FFFF").arg(kind)))
                    << QStringList{moved, rec(0xFFF8, 0, "0102030405060708")} << space << L{0xFFF8} << -1 << "";
                row(qPrintable(QStringLiteral("extended %1 address 0, a byte past FFFF").arg(kind)))
                    << QStringList{moved, rec(0xFFF8, 0, "010203040506070809")} << space << L{} << 1
                    << "its bytes run past the record's own address FFFF, which readers take on or wrap round to 0000";
            }
            if (space == 1) {
                row("extended linear address 1") << QStringList{a, linear1, b} << space << L{} << 1
                    << "an extended linear address record (04) moves the addresses that follow by 10000, which the "
                       "board cannot take: its addresses are 16 bits, no extended address but 0";
                row("extended segment address 100") << QStringList{segment100, b} << space << L{} << 0
                    << "an extended segment address record (02) moves the addresses that follow by 1000, which the "
                       "board cannot take: its addresses are 16 bits, no extended address but 0";
                continue;
            }
            row("extended segment address 100, then 0")
                << QStringList{a, segment100, b, segment0, c} << space << L{0x00, 0x1010, 0x20} << -1 << "";
            row("extended segment address into the second range")
                << QStringList{rec(0, 2, "0400"), rec(0x000E, 0, "723F")} << space << L{0x400E} << -1 << "";
            row("extended linear after segment")
                << QStringList{segment100, b, linear0, c} << space << L{} << 2
                << "an extended linear address record (04) follows an extended segment address record (02) (line 1) "
                   "that moved the addresses by 1000: readers add the two or take the later one, so the file names "
                   "no one address";
            row("data past its record's address FFFF")
                << QStringList{segment100, rec(0xFFF8, 0, "00000000000000000000000000000000")} << space << L{} << 1
                << "its bytes run past the record's own address FFFF, which readers take on or wrap round to 0000";
            if (space == 0) {
                row("extended linear address 1, then 0")
                    << QStringList{a, linear1, b, linear0, c} << space << L{0x00, 0x10010, 0x20} << -1 << "";
                row("extended segment address 1000") << QStringList{segment1000, b} << space << L{0x10010} << -1 << "";
                continue;
            }
            row("extended linear address 1") << QStringList{a, linear1, b} << space << L{} << 2
                << "holds bytes at 10010 to 10013, where the board has none (its byte addresses are 0000 to 1FFF "
                   "and 4000 to FFFF): an extended linear address record (04) of line 2 moved them by 10000";
            row("extended segment address 1000") << QStringList{segment1000, b} << space << L{} << 1
                << "holds bytes at 10010 to 10013, where the board has none (its byte addresses are 0000 to 1FFF "
                   "and 4000 to FFFF): an extended segment address record (02) of line 1 moved them by 10000";
            row("the last bytes of the first range") << QStringList{rec(0x1FFE, 0, "A300")} << space << L{0x1FFE} << -1 << "";
            row("a byte past the first range") << QStringList{rec(0x1FFE, 0, "A300A400")} << space << L{} << 0
                << "holds bytes at 1FFE to 2001, where the board has none (its byte addresses are 0000 to 1FFF and 4000 to FFFF)";
        }
    }
    void everyAddressForm()
    {
        QFETCH(QStringList, records);
        QFETCH(int, space);
        QFETCH(QList<qint64>, placed);
        QFETCH(int, faultLine);
        QFETCH(QString, why);
        const HexSpace spaces[] = {HexSpace::anywhere(), HexSpace::sixteenBit(QStringLiteral("the board")),
            HexSpace{{{0x0000, 0x1FFF}, {0x4000, 0xFFFF}}, true, QStringLiteral("the board"), 1}};
        const QStringList lines = records + QStringList{HexRecord::end().text()};
        const HexRecords read = readHexRecords(lines, spaces[space]);
        QList<qint64> addresses;
        for (const PlacedRecord& r : read.data) {
            addresses << r.address;
            QCOMPARE(lines.at(r.line), r.record.text());
        }
        QCOMPARE(addresses, placed);
        QCOMPARE(read.fault ? read.fault->line : -1, faultLine);
        QCOMPARE(read.fault ? read.fault->why : QString(), why);
        if (space != 0 || faultLine >= 0)
            return;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("forms.hex"));
        QVERIFY(writeTextLines(path, lines));
        const QString disagreement = test::outsideReaderDisagrees(path);
        QVERIFY2(disagreement.isEmpty(), qPrintable(disagreement));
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
