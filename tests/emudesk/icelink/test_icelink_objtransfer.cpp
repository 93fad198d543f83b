// The OBJ transfers headless, against the simulated board in this process:
// the OTP transfer image and "otptemp.dat", the board version check, the
// 8-bit and word-line downloads (the board's flash against the object), the
// read-backs into the dump, the compare, the settle delay, stops and faults,
// and the lock and end-step tables. Time is ProgramClock (each thread's
// bound counts its own sleeps; the settle delay passes at a tenth of real
// time) except where a transfer must hang until it is stopped.
#include "emudesk/icelink/objdownload.h"
#include "emudesk/icelink/objlines.h"
#include "link/icetexts.h"
#include "emudesk/icelink/otptransfer.h"
#include "emudesk/icelink/readbackdump.h"

#include "objbodies.h"
#include "objtransferrig.h"
#include "support/manualclock.h"
#include "support/programclock.h"
#include "support/recordingiceerrorsink.h"
#include "support/scriptedprompter.h"
#include "shared/hexrecord.h"
#include "link/transferend.h"
#include "shared/hextext.h"
#include "shared/installfolder.h"
#include "shared/textfile.h"
#include "support/testinstall.h"
#include "support/outsidehex.h"
#include "support/testmain.h"
#include "support/writelimit.h"
#include "tools/boardsim/boardmodel.h"
#include "support/boardports.h"

#include <QHash>
#include <QtTest>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <thread>

using namespace korvan::link;
using namespace emudesk;
using boardsim::BoardMode;
using boardsim::BoardModel;
using boardsim::Faults;
using boardsim::Space;
using korvan::ScriptedPrompter;

namespace {

using namespace objtest;

// The OTP area's bytes as the transfer file puts them on the board.
QByteArray otpImageBytes(const QStringList& otp, int from)
{
    QByteArray image(0x10000 - from, char(0xFF));
    for (int k = 0; k + 1 < otp.size(); ++k) {
        const std::optional<HexRecordLine> r = parsehexrecordline(otp[k]);
        for (int m = 0; r && m < r->count; ++m) {
            const int a = r->address + m;
            if (a >= from)
                image[a - from] = r->data[m];
        }
    }
    return image;
}

// A byte dump row as the read-back forms it.
QString byteRow(const QByteArray& flash, int address)
{
    QString row = address == 0 ? QStringLiteral("00 ") : korvan::inttohex(address) + QLatin1Char(' ');
    for (int i = 0; i < 16; ++i)
        row += korvan::inttohex2(quint8(flash[address + i])) + QLatin1Char(' ');
    return row;
}

} // namespace

// ---- the OTP transfer image and the dump compare, without a board ----------------------

class OtpImageTest : public QObject {
    Q_OBJECT
private slots:
    void background_data()
    {
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("records");
        QTest::addColumn<QString>("lastRecord");
        QTest::addColumn<QString>("filler");
        QTest::newRow("C000: a 16-byte filler") << 0xC000 << 682 << "FFD8" << ":10FFF000";
        QTest::newRow("8000: an 8-byte filler") << 0x8000 << 1365 << "FFE0" << ":08FFF800";
        QTest::newRow("4000: no filler") << 0x4000 << 2048 << "FFE8" << "";
    }
    void background()
    {
        QFETCH(int, base);
        QFETCH(int, records);
        QFETCH(QString, lastRecord);
        QFETCH(QString, filler);
        const QStringList lines = otpbackground(base);
        QCOMPARE(lines.size(), records + (filler.isEmpty() ? 1 : 2));
        QCOMPARE(lines.first(), korvan::HexRecord(base, QByteArray(24, '\0')).text());
        // Every record carries the checksum of the bytes it holds.
        for (const QString& line : lines)
            QVERIFY2(korvan::HexRecord::read(line, korvan::HexSum::Checked), qPrintable(line));
        QCOMPARE(lines.at(records - 1).mid(3, 4), lastRecord);
        for (int i = 0; i < records; ++i)
            QCOMPARE(lines.at(i).size(), 59);
        if (!filler.isEmpty()) {
            QCOMPARE(lines.at(records).left(9), filler);
            QCOMPARE(lines.at(records).size(), filler.startsWith(":10") ? 43 : 27);
        }
        QCOMPARE(lines.last(), QStringLiteral(":00000001FF"));
    }

    // Object bytes land in their columns, across record ends and in the
    // filler; each record is written with the checksum of its bytes.
    void overlay()
    {
        const QStringList object = {QStringLiteral(":10C014000102030405060708090A0B0C0D0E0F1000"),
            QStringLiteral(":02FFFE00abcdFF"), QStringLiteral(":00000001FF")};
        const OtpTransferImage image = buildotptransferimage(8, 0xC000, object);
        QCOMPARE(image.status, OtpTransferImage::Built);
        QCOMPARE(image.lines.size(), 684);
        QCOMPARE(image.lines[0], QStringLiteral(":18C00000") + QString(40, '0') + "01020304" + "1E");
        QCOMPARE(image.lines[1].left(57), QStringLiteral(":18C01800") + "05060708090A0B0C0D0E0F10" + QString(24, '0'));
        QCOMPARE(image.lines[682].left(41), QStringLiteral(":10FFF000") + QString(28, '0') + "ABCD");
        for (const QString& line : image.lines)
            QVERIFY2(korvan::HexRecord::read(line, korvan::HexSum::Checked), qPrintable(line));
        QCOMPARE(image.background, otpbackground(0xC000));
    }

    // The last line is laid over the image when it is a data record; end
    // records and empty lines are not.
    void lastDataLineIsKept()
    {
        const OtpTransferImage image = buildotptransferimage(8, 0xC000, {QString(), QStringLiteral(":01C00000AA55")});
        QCOMPARE(image.status, OtpTransferImage::Built);
        QCOMPARE(image.lines[0].mid(9, 2), QStringLiteral("AA"));
        // An extended address of 0 and a start address hold no byte of the
        // image: the image is the same.
        const OtpTransferImage same = buildotptransferimage(8, 0xC000,
            {QStringLiteral(":020000040000FA"), QStringLiteral(":01C00000AA55"), QStringLiteral(":0400000500000010E7")});
        QCOMPARE(same.status, OtpTransferImage::Built);
        QCOMPARE(same.lines, image.lines);
    }

    void chip24()
    {
        QStringList object = {QStringLiteral(":04C000001122334400")};
        // Record 1152 of base 0x1000 starts at 0x1000 + 1152 * 24 = 0x7C00.
        object.prepend(QStringLiteral(":107C0000A0A1A2A3A4A5A6A7A8A9AAABACADAEAF00"));
        const OtpTransferImage image = buildotptransferimage(24, 0x1000, object);
        QCOMPARE(image.status, OtpTransferImage::Built);
        QCOMPARE(image.lines.first(), QStringLiteral(":1003F000A0A1A2A3A4A5A6A7A8A9AAABACADAEAF85"));
        QCOMPARE(image.lines.at(1).left(9), QStringLiteral(":18100000"));
        QCOMPARE(image.lines.size(), otpbackground(0x1000).size() + 1);
        QCOMPARE(buildotptransferimage(24, 0x93F0, {QStringLiteral(":01FF0000AA55")}).status,
            OtpTransferImage::NoRecord1152);
        QCOMPARE(buildotptransferimage(24, 0x93E8, {QStringLiteral(":01FF0000AA55")}).status, OtpTransferImage::Built);
    }

    void refusals_data()
    {
        QTest::addColumn<int>("base");
        QTest::addColumn<QStringList>("object");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("line");
        QTest::newRow("below the area") << 0xC000 << QStringList{":02BFFF000102FF"} << int(OtpTransferImage::ObjectOutside) << 0;
        QTest::newRow("past FFFF") << 0xC000 << QStringList{":01C00000AA55", ":02FFFF000102FF"}
                                   << int(OtpTransferImage::ObjectOutside) << 1;
        QTest::newRow("not a record") << 0xC000 << QStringList{":10C0000001"} << int(OtpTransferImage::BadObjectLine) << 0;
        QTest::newRow("bad digit") << 0xC000 << QStringList{":01C00000G055"} << int(OtpTransferImage::BadObjectLine) << 0;
        // The image has 16-bit addresses: an extended address other than 0
        // is refused, not laid over it as two data bytes at 0000.
        QTest::newRow("extended linear address 1") << 0x0000 << QStringList{":020000040001F9", ":01C00000AA55"}
                                                   << int(OtpTransferImage::RecordRefused) << 0;
        QTest::newRow("extended segment address C00") << 0xC000 << QStringList{":020000020C00F0", ":0100000055AA"}
                                                      << int(OtpTransferImage::RecordRefused) << 0;
        QTest::newRow("empty object") << 0xC000 << QStringList{} << int(OtpTransferImage::NoObject) << -1;
        QTest::newRow("base not a multiple of 8") << 0xC004 << QStringList{":01C00400AA55"}
                                                  << int(OtpTransferImage::BaseNotAligned) << -1;
        QTest::newRow("base above the area") << 0xFFF0 << QStringList{":01FFF000AA55"}
                                             << int(OtpTransferImage::BaseOutOfArea) << -1;
    }
    void refusals()
    {
        QFETCH(int, base);
        QFETCH(QStringList, object);
        QFETCH(int, status);
        QFETCH(int, line);
        const OtpTransferImage image = buildotptransferimage(8, base, object);
        QCOMPARE(int(image.status), status);
        QCOMPARE(image.line, line);
        QVERIFY(image.lines.isEmpty());
    }

    void base_data()
    {
        QTest::addColumn<QStringList>("cad");
        QTest::addColumn<bool>("subbody");
        QTest::addColumn<QString>("motherrom");
        QTest::addColumn<int>("base");
        QTest::newRow("line 3") << QStringList{"a", "b", "OTPSTART=C000 rest"} << false << "8000" << 0xC000;
        QTest::newRow("sub-body") << QStringList{"a", "b", "OTPSTART=C000"} << true << "8000xx" << 0x8000;
        QTest::newRow("two lines") << QStringList{"a", "b"} << false << "" << -1;
        QTest::newRow("short line 3") << QStringList{"a", "b", "OTPSTART=C0"} << false << "" << -1;
        QTest::newRow("not hex") << QStringList{"a", "b", "OTPSTART=XY00"} << false << "" << -1;
    }
    void base()
    {
        QFETCH(QStringList, cad);
        QFETCH(bool, subbody);
        QFETCH(QString, motherrom);
        QFETCH(int, base);
        QCOMPARE(otptransferbase(cad, subbody, motherrom).value_or(-1), base);
    }
};

class CompareTest : public QObject {
    Q_OBJECT
private:
    static QStringList byteDump(const QByteArray& flash)
    {
        QStringList rows;
        for (int a = 0; a < 0x10000; a += 16)
            rows.append(byteRow(flash, a));
        return rows;
    }
    // A word dump of words (rows 256 on hold the words 0x1800 on).
    static QStringList wordDump(const std::vector<int>& words)
    {
        QStringList rows;
        for (int r = 0; r < 384; ++r) {
            const int first = r < 256 ? r * 16 : 0x1800 + (r - 256) * 16;
            QString row = (r < 256 ? korvan::inttohex3(first) : korvan::inttohex(first)) + QLatin1Char(' ');
            for (int i = 0; i < 16; ++i)
                row += korvan::inttohex4(words[std::size_t(first + i)] < 0 ? 0 : words[std::size_t(first + i)])
                    + QLatin1Char(' ');
            rows.append(row);
        }
        return rows;
    }
    static QString wordLine(int address, int first)
    {
        QString line = QLatin1Char('@') + korvan::inttohex4(address);
        for (int n = 0; n < 8; ++n)
            line += QStringLiteral("  ") + korvan::inttohex4(first + n);
        return line;
    }

private slots:
    // The whole OTP area is compared, its zero bytes too; a difference is
    // found at its row and entry with the offset of the read-back view.
    void bytes_data()
    {
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("offset");
        QTest::newRow("row 16, entry 0") << 0x0100 << 853;
        QTest::newRow("row 0, entry 3") << 0x0003 << 13;
        QTest::newRow("row 0x123, entry 4") << 0x1234 << (0x123 - 256) * 55 + 3 * 4 + 6 + 13808;
        QTest::newRow("a zero byte of the area") << 0xFFFF << (0xFFF - 256) * 55 + 3 * 15 + 6 + 13808;
    }
    void bytes()
    {
        QFETCH(int, address);
        QFETCH(int, offset);
        const QStringList otp = buildotptransferimage(8, 0x0000,
            {QStringLiteral(":100100000102030405060708090A0B0C0D0E0F1000"), QStringLiteral(":041230001122334400")})
                                    .lines;
        QByteArray flash = otpImageBytes(otp, 0);
        QCOMPARE(compareobjdownloadandupload(true, otp, byteDump(flash)).status, CompareOutcome::Same);
        flash[address] = char(quint8(flash[address]) ^ 0x40);
        const CompareOutcome o = compareobjdownloadandupload(true, otp, byteDump(flash));
        QCOMPARE(o.status, CompareOutcome::Different);
        QVERIFY(o.located);
        QCOMPARE(o.address, address);
        QCOMPARE(o.offset, offset);
        QCOMPARE(o.selectionstart(true), offset - 2);
        QCOMPARE(o.selectionstart(false), offset);
        QCOMPARE(o.entry, korvan::inttohex2(quint8(flash[address])));
        // The offset counts the view's text with CR LF line breaks: the
        // entry starts one character before it.
        const QString text = byteDump(flash).join(QStringLiteral("\r\n"));
        QCOMPARE(text.mid(offset - 1, 2), o.entry);
    }

    void words()
    {
        std::vector<int> words(0x2000, 0);
        QStringList lines = {QString(), wordLine(0x0010, 0x1234), wordLine(0x1400, 0x7777), wordLine(0x1800, 0x4000)};
        for (int k = 1; k < lines.size(); ++k) {
            const int a = lines[k].mid(1, 4).toInt(nullptr, 16);
            for (int n = 0; n < 8; ++n)
                words[std::size_t(a + n)] = k == 2 ? 0 : lines[k].mid(7 + 6 * n, 4).toInt(nullptr, 16);
        }
        // The line at 0x1400 is not compared (the dump has no row for it).
        QCOMPARE(compareobjdownloadandupload(false, lines, wordDump(words)).status, CompareOutcome::Same);

        words[0x1803] = 0xBEEF;
        CompareOutcome o = compareobjdownloadandupload(false, lines, wordDump(words));
        QCOMPARE(o.status, CompareOutcome::Different);
        QCOMPARE(o.row, 256);
        QCOMPARE(o.column, 3);
        QCOMPARE(o.offset, 5 * 3 + 6 + 22016);
        QCOMPARE(o.entry, QStringLiteral("BEEF"));
        QCOMPARE(o.selectionstart(true), o.offset - 4);
        QCOMPARE(wordDump(words).join(QStringLiteral("\r\n")).mid(o.offset - 1, 4), QStringLiteral("BEEF"));

        words[0x0011] = 0;
        o = compareobjdownloadandupload(false, lines, wordDump(words));
        QCOMPARE(o.row, 1);
        QCOMPARE(o.column, 1);
        QCOMPARE(o.offset, 86 + 5 + 5);
        QCOMPARE(o.entry, QStringLiteral("0000"));
    }

    // Entries that did not come ("--" from a short reply, a word of one
    // pass, a row cut short, a row missing) are never equal to what was
    // downloaded, whatever that is (00 and FF among it), in the 8-bit and
    // the word compare (the OBJ Download window's and the HEX download
    // window's).
    void entriesThatDidNotComeNeverCompareEqual_data()
    {
        QTest::addColumn<bool>("bytes");
        QTest::addColumn<QString>("how"); // "--", "word of one pass", "cut", "missing"
        QTest::addColumn<int>("value");
        for (const bool bytes : {true, false}) {
            QStringList hows{"--", "cut", "missing"};
            if (!bytes)
                hows << "word of one pass";
            for (const QString& how : hows)
                for (const int value : {0x00, bytes ? 0xFF : 0xFFFF, bytes ? 0x34 : 0x0034})
                    QTest::addRow("%s, %s, %X", bytes ? "8-bit" : "words", qPrintable(how), value) << bytes << how << value;
        }
    }
    void entriesThatDidNotComeNeverCompareEqual()
    {
        QFETCH(bool, bytes);
        QFETCH(QString, how);
        QFETCH(int, value);
        // The code at 0x20: 16 bytes (8 words), entry 5 the value.
        QStringList download;
        QStringList dump;
        if (bytes) {
            QByteArray code(16, 0x40);
            code[5] = char(value);
            download = {QStringLiteral(":10002000") + QString::fromLatin1(code.toHex().toUpper()) + QStringLiteral("00"),
                QStringLiteral(":00000001FF")};
            QByteArray flash(0x40, char(0xFF));
            flash.replace(0x20, 16, code);
            for (int a = 0; a < 0x40; a += 16)
                dump.append(byteRow(flash, a));
        } else {
            QString line = QStringLiteral("@0020");
            for (int n = 0; n < 8; ++n)
                line += QStringLiteral("  ") + korvan::inttohex4(n == 5 ? value : 0x4040);
            download = {QString(), line};
            std::vector<int> words(0x2000, 0xFFFF);
            for (int n = 0; n < 8; ++n)
                words[std::size_t(0x20 + n)] = n == 5 ? value : 0x4040;
            dump = wordDump(words).mid(0, 4);
        }
        const int digits = bytes ? 2 : 4;
        const int entry = dump[2].indexOf(QLatin1Char(' ')) + 1 + (digits + 1) * 5;
        if (how == QLatin1String("--"))
            dump[2].replace(entry, digits, QString(digits, QLatin1Char('-')));
        else if (how == QLatin1String("word of one pass"))
            dump[2].replace(entry, digits, QStringLiteral("--") + korvan::inttohex2(value & 0xFF));
        else if (how == QLatin1String("cut"))
            dump[2].truncate(entry);
        else
            dump = dump.mid(0, 2);
        const CompareOutcome o = compareobjdownloadandupload(bytes, download, dump);
        QCOMPARE(o.status, CompareOutcome::Different);
        QCOMPARE(o.row, 2);
        QCOMPARE(o.column, how == QLatin1String("missing") ? 0 : 5);
    }

    void refusalsAndMissingRows()
    {
        QCOMPARE(compareobjdownloadandupload(true, {":00000001FF"}, {}).status, CompareOutcome::UploadEmpty);
        QCOMPARE(compareobjdownloadandupload(false, {}, {"000 "}).status, CompareOutcome::DownloadEmpty);
        // A read-back stopped after its first rows has no row for the code:
        // that is a difference, never "ok".
        const CompareOutcome o = compareobjdownloadandupload(
            true, {QStringLiteral(":01020000AA55"), QStringLiteral(":00000001FF")}, {byteRow(QByteArray(32, 0), 0)});
        QCOMPARE(o.status, CompareOutcome::Different);
        QVERIFY(!o.located);
        // A word dump of low bytes only (a stopped second pass) never
        // compares equal.
        const CompareOutcome low = compareobjdownloadandupload(false, {QString(), wordLine(0, 0x0012)},
            {QStringLiteral("000 12 13 14 15 16 17 18 19 00 00 00 00 00 00 00 00 ")});
        QCOMPARE(low.status, CompareOutcome::Different);
    }

    void lineParsers()
    {
        const std::optional<WordLine> w = parsewordline(QStringLiteral("@1a00  12ab  0000  FFFF  1111  2222  3333  4444  5555"));
        QVERIFY(w);
        QCOMPARE(w->address, 0x1A00);
        QCOMPARE(w->addresshightext, QStringLiteral("1a"));
        QCOMPARE(w->words[0], quint16(0x12AB));
        QVERIFY(!parsewordline(QStringLiteral("@0000  1234  5678")));
        QVERIFY(!parsewordline(QStringLiteral("@0000 12345  5678  9ABC  DEF0  0000  1111  2222  3333")));
        const std::optional<HexRecordLine> r = parsehexrecordline(QStringLiteral(":02c0f000ab0d00"));
        QVERIFY(r);
        QCOMPARE(r->address, 0xC0F0);
        QCOMPARE(r->data, hexBytes("AB 0D"));
        QVERIFY(!parsehexrecordline(QStringLiteral("02C0F000AB0D00")));
    }
};

// ---- the transfers against the board ------------------------------------------------------

class ObjTransferTest : public QObject {
    Q_OBJECT
private slots:
    void settleDelay()
    {
        korvan::test::ProgramClock clock;
        SettleDelay d(clock);
        d.formcreate();
        QVERIFY(!d.waiting());
        d.arm();
        clock.advance(570);
        QVERIFY(d.waiting());
        QCOMPARE(d.erasewaitticks(), 57);
        clock.advance(10);
        QVERIFY(!d.waiting());
        QCOMPARE(d.erasewaitticks(), 0);
        // The window's own ticks count the same way.
        d.arm();
        for (int i = 0; i < 57; ++i)
            d.tick();
        QVERIFY(d.erasewaitflag() == 1);
        d.tick();
        QCOMPARE(d.erasewaitflag(), 0);
    }

    // A table-assembler body: "otptemp.dat" built, the body area erased
    // and written (the flash equals the OTP image), read back into 4096
    // rows, compared ok; a byte changed on the board is found.
    void eightBitBody()
    {
        Rig r;
        r.flags.bodytype1mode = 1;
        r.flags.resetdone = 1;
        r.cad(QStringLiteral("C000"));
        QString why;
        const QStringList object = objtest::tasmBody(&why);
        QVERIFY2(!object.isEmpty(), qPrintable(why));
        r.object(object);

        QCOMPARE(r.transfer.menuobjdownloadClick(), ObjTransfer::Start::Started);
        QVERIFY(r.idle());
        QCOMPARE(r.transfer.lastend(), TransferEnd::Completed);
        QCOMPARE(r.errors.entries(), QStringList());

        // The transfer file, as built and as reloaded.
        QStringList file;
        QVERIFY(korvan::readTextLines(r.inst.path(QStringLiteral("otptemp.dat")), file));
        QCOMPARE(r.inst.read(QStringLiteral("otptemp.dat")).count("\r\n"), 684);
        QCOMPARE(file.size(), 684);
        QCOMPARE(r.otp(), file);
        QCOMPARE(file, buildotptransferimage(8, 0xC000, object).lines);
        // An outside reader takes the file as the suite's reader does.
        const QString outside = korvan::test::outsideReaderDisagrees(r.inst.path(QStringLiteral("otptemp.dat")));
        QVERIFY2(outside.isEmpty(), qPrintable(outside));

        // Frames: the version read (the board's version 00FF matches the
        // key), the body erase, 682 records of 29 bytes and the 21-byte filler.
        const QList<QByteArray> frames = r.board->frames();
        QCOMPARE(frames.size(), 1 + 1 + 683);
        QCOMPARE(frames[0], hexBytes("C6 00 00 20 00 31"));
        QCOMPARE(frames[1], hexBytes("20 55 55 01 00 AA 20 AA 2A 01 00 55 20 55 55 01 00 80 20 55 55 01 00 AA "
                                     "20 AA 2A 01 00 55 20 00 00 01 00 30"));
        QCOMPARE(frames[2].size(), 29);
        QCOMPARE(frames[2].left(5), hexBytes("00 00 C0 18 00"));
        // The filler record carries the sample's reset vector (F000 at FFFC).
        QCOMPARE(frames.last(), hexBytes("00 F0 FF 10 00") + QByteArray(12, 0) + hexBytes("00 F0 00 00"));
        QCOMPARE(r.board->peek(Space::Flash1, 0xC000, 0x4000), otpImageBytes(file, 0xC000));
        // Every byte of the object is in the flash at its address.
        for (const QString& line : object) {
            const std::optional<HexRecordLine> rec = parsehexrecordline(line);
            QVERIFY(rec);
            QCOMPARE(r.board->peek(Space::Flash1, quint32(rec->address), rec->count), rec->data);
        }

        // Progress and the end steps.
        const QString w = icewin::pobjdownloadform;
        QCOMPARE(r.view.text(w, objctl::objdownloadlabel), QStringLiteral("FF00H"));
        QCOMPARE(r.view.value(w, objctl::objdownloadprogress), 100);
        // The bar followed the records: two thirds along it stood at two thirds.
        QVERIFY(r.view.values(w, objctl::objdownloadprogress).contains(transferBar(455, 683)));
        QCOMPARE(r.view.visible(w), std::optional<bool>(false));
        QCOMPARE(r.view.enabled(icewin::pmainwin, QStringLiteral("menugo")), std::optional<bool>(true));
        QCOMPARE(r.view.enabled(w, objctl::menuobjdownload), std::optional<bool>(true));
        QVERIFY(!r.view.enabled(icewin::pmainwin, QStringLiteral("tbtnassembleranddownload")).value_or(false));
        QCOMPARE(r.transfer.state().objdownloadstop.load(), 1);
        QCOMPARE(r.checked8.load(), 1);
        QVERIFY(!r.board->hostConnected());

        // Read back.
        r.board->clearTranscript();
        QCOMPARE(r.transfer.menuobjuploadClick(), ObjTransfer::Start::Started);
        QVERIFY(r.idle());
        const QStringList dump = r.dump();
        QCOMPARE(dump.size(), 4096);
        QCOMPARE(dump[0].left(3), QStringLiteral("00 "));
        QCOMPARE(dump[1].left(3), QStringLiteral("10 "));
        QCOMPARE(dump[16].left(4), QStringLiteral("100 "));
        QCOMPARE(dump[256].left(5), QStringLiteral("1000 "));
        QCOMPARE(dump.last().left(5), QStringLiteral("FFF0 "));
        const QByteArray flash = r.board->peek(Space::Flash1, 0, 0x10000);
        QCOMPARE(dump[0xC00], byteRow(flash, 0xC000));
        QCOMPARE(r.view.text(w, objctl::objuploadlabel), QStringLiteral("10000H"));
        QCOMPARE(r.view.lines(w, objctl::objuploadread), dump);
        QStringList saved;
        QVERIFY(korvan::readTextLines(r.inst.path(QStringLiteral("downloadtemp.dat")), saved));
        QCOMPARE(saved, dump);
        QCOMPARE(r.board->frames().size(), 16);
        QCOMPARE(r.board->frames()[15], hexBytes("40 00 F0 10 10 31"));

        r.prompter.clear();
        CompareOutcome o = r.transfer.menucompareobjdownloadanduploadClick();
        QCOMPARE(o.status, CompareOutcome::Same);
        QCOMPARE(r.prompter.last()->text, QStringLiteral("compare ok,no error found"));
        QCOMPARE(r.prompter.last()->caption, QStringLiteral("ok message"));

        // A byte changed in the board: the compare points at it.
        const char changed = char(quint8(flash[0xF003]) ^ 0xFF);
        r.board->poke(Space::Flash1, 0xF003, QByteArray(1, changed));
        QCOMPARE(r.transfer.menuobjuploadClick(), ObjTransfer::Start::Started);
        QVERIFY(r.idle());
        QString selected;
        o = r.transfer.menucompareobjdownloadanduploadClick([&](const CompareOutcome& c) { selected = c.entry; });
        QCOMPARE(o.status, CompareOutcome::Different);
        QCOMPARE(o.address, 0xF003);
        QCOMPARE(selected, korvan::inttohex2(quint8(changed)));
        QCOMPARE(o.offset, (0xF00 - 256) * 55 + 3 * 3 + 6 + 13808);
        QCOMPARE(r.prompter.last()->text, QStringLiteral("compare error"));
        QCOMPARE(r.prompter.last()->caption, QStringLiteral("error message"));
    }

    // Word-line bodies of the 4-bit and the 8-bit RISC assembler: two
    // erases and three records a line, the words spread over the two
    // flashes, read back into 384 rows, compared ok; a changed word is found.
    void wordBodies_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("4-bit") << "asm4";
        QTest::newRow("8-bit RISC") << "risc";
    }
    void wordBodies()
    {
        QFETCH(QString, kind);
        Rig r;
        QString why;
        const QStringList object = kind == "asm4" ? objtest::asm4Body(&why) : objtest::riscBody(r.inst.home(), &why);
        QVERIFY2(object.size() > 1, qPrintable(why));
        r.object(object);
        r.host.aad = 2;
        r.flags.resetdone = 1;
        r.host.folder = r.inst.path(QStringLiteral("work"));
        QDir().mkpath(r.host.folder);

        QCOMPARE(r.transfer.menuobjdownloadClick(), ObjTransfer::Start::Started);
        QCOMPARE(r.host.aad.load(), 3);
        QVERIFY(r.idle());
        QCOMPARE(r.transfer.lastend(), TransferEnd::Completed);
        QCOMPARE(r.host.aad.load(), 0);
        const int n = object.size();
        QCOMPARE(r.board->frames().size(), 1 + 2 + 3 * (n - 1));
        QCOMPARE(r.framesStarting(0x20), 1);
        QCOMPARE(r.framesStarting(0xA0), 1);
        QCOMPARE(r.framesStarting(0x80), n - 1);

        const std::vector<int> words = objtest::wordsOf(object);
        const QByteArray f1 = r.board->peek(Space::Flash1, 0, 0x10000);
        const QByteArray f2 = r.board->peek(Space::Flash2, 0, 0x10000);
        for (int a = 0; a < 0x2000; ++a) {
            const int wv = words[std::size_t(a)];
            if (wv < 0)
                continue;
            QCOMPARE(quint8(f1[a]), quint8(wv & 0xFF));
            QCOMPARE(quint8(f1[a + 0x8000]), quint8(wv >> 8));
            QCOMPARE(quint8(f2[a]), quint8(wv >> 8));
        }
        // Go and the other run commands stay off after a word-line download.
        QVERIFY(!r.view.enabled(icewin::pmainwin, QStringLiteral("menugo")).value_or(false));
        QCOMPARE(r.view.enabled(icewin::pmainwin, QStringLiteral("tbtnassembleranddownload")), std::optional<bool>(true));
        QCOMPARE(r.view.visible(icewin::pobjdownloadform), std::optional<bool>(false));

        QCOMPARE(r.transfer.menuobjuploadClick(), ObjTransfer::Start::Started);
        QVERIFY(r.idle());
        const QStringList dump = r.dump();
        QCOMPARE(dump.size(), 384);
        QCOMPARE(dump[0].left(4), QStringLiteral("000 "));
        QCOMPARE(dump[1].left(4), QStringLiteral("010 "));
        QCOMPARE(dump[255].left(4), QStringLiteral("FF0 "));
        QCOMPARE(dump[256].left(5), QStringLiteral("1800 "));
        QCOMPARE(dump[383].left(5), QStringLiteral("1FF0 "));
        QCOMPARE(dump[0].size(), 84);
        QCOMPARE(dump[0].mid(4, 4), korvan::inttohex4(words[0]));
        QCOMPARE(r.view.text(icewin::pobjdownloadform, objctl::objuploadlabel), QStringLiteral("1800H"));
        // The first pass (low bytes) went to the current folder's scratch
        // file, the whole dump to the installation folder's.
        QStringList first, saved;
        QVERIFY(korvan::readTextLines(QDir(r.host.folder).filePath(QStringLiteral("downloadtemp.dat")), first));
        QCOMPARE(first.size(), 384);
        QCOMPARE(first[0].left(7), QStringLiteral("000 ") + korvan::inttohex2(words[0] & 0xFF) + " ");
        QCOMPARE(first[0].size(), 4 + 48);
        QVERIFY(korvan::readTextLines(r.inst.path(QStringLiteral("downloadtemp.dat")), saved));
        QCOMPARE(saved, dump);
        QVERIFY(r.view.enabled(icewin::pmainwin, QStringLiteral("menugo")).value_or(false));

        QCOMPARE(r.transfer.menucompareobjdownloadanduploadClick().status, CompareOutcome::Same);
        const quint8 high = quint8(r.board->peek(Space::Flash2, 5, 1).at(0) ^ 0x40);
        r.board->poke(Space::Flash2, 0x0005, QByteArray(1, char(high)));
        QCOMPARE(r.transfer.menuobjuploadClick(), ObjTransfer::Start::Started);
        QVERIFY(r.idle());
        const CompareOutcome o = r.transfer.menucompareobjdownloadanduploadClick();
        QCOMPARE(o.status, CompareOutcome::Different);
        QCOMPARE(o.address, 5);
        QCOMPARE(o.entry, korvan::inttohex2(high) + korvan::inttohex2(words[5] & 0xFF));
    }

    // The frames of one word line, and the chip type 7 address shift.
    void wordFrames_data()
    {
        QTest::addColumn<int>("chiptype");
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("high");
        QTest::newRow("0010") << 8 << "0010" << 0x00;
        QTest::newRow("chip 7, 1800") << 7 << "1800" << 0x10;
        QTest::newRow("chip 7, 1000 stays") << 7 << "1000" << 0x10;
        QTest::newRow("chip 8, 1800") << 8 << "1800" << 0x18;
    }
    void wordFrames()
    {
        QFETCH(int, chiptype);
        QFETCH(QString, address);
        QFETCH(int, high);
        Rig r;
        r.checked4 = 1;
        r.host.chip.chiptype = chiptype;
        const QString line = QLatin1Char('@') + address + "  1234  5678  9ABC  DEF0  0000  1111  2222  3333";
        r.object({QStringLiteral("anything: line 0 is never sent"), line});
        QCOMPARE(r.transfer.menuobjdownloadClick(), ObjTransfer::Start::Started);
        QVERIFY(r.idle());
        const quint8 low = quint8(address.right(2).toInt(nullptr, 16));
        const QList<QByteArray> frames = r.board->frames();
        QCOMPARE(frames.size(), 5);
        QCOMPARE(frames[1], QByteArray(1, 0) + char(low) + char(high) + hexBytes("08 00 34 78 BC F0 00 11 22 33"));
        QCOMPARE(frames[2], QByteArray(1, 0) + char(low) + char(high + 0x80) + hexBytes("08 00 12 56 9A DE 00 11 22 33"));
        QCOMPARE(frames[4], QByteArray(1, char(0x80)) + char(low) + char(high) + hexBytes("08 00 12 56 9A DE 00 11 22 33"));
        QCOMPARE(r.view.text(icewin::pobjdownloadform, objctl::objdownloadlabel), recordLabel(address.left(2).toInt(nullptr, 16)));
    }

    // Chip type 46 shows the second half of the reply to block 1 in rows
    // 256 to 383; other chips the first half.
    void chip46ReadBack()
    {
        for (int chiptype : {46, 8}) {
            Rig r;
            r.host.chip.chiptype = chiptype;
            r.board->poke(Space::Flash1, 0x1000, QByteArray(0x800, char(0x11)));
            r.board->poke(Space::Flash1, 0x1800, QByteArray(0x800, char(0x22)));
            QCOMPARE(r.transfer.menuobjuploadClick(), ObjTransfer::Start::Started);
            QVERIFY(r.idle());
            QCOMPARE(r.dump()[256].mid(5, 4), chiptype == 46 ? QStringLiteral("FF22") : QStringLiteral("FF11"));
        }
    }

    // The dump file of a read-back and of the version check cannot be
    // written: the rows are still shown, and the failure is handed to the
    // UI thread with the file's name.
    void dumpThatCannotBeSaved()
    {
        Rig r;
        r.board->poke(Space::Flash2, 6 * 0x10000, hexBytes("01 02 04 01 02 FF"));
        r.host.keys[QStringLiteral("iceswversion")] = QStringLiteral("0102");
        r.object({QString(), QStringLiteral("@0000  1234  5678  9ABC  DEF0  0000  1111  2222  3333")});
        const QString dumpfile = r.inst.path(QStringLiteral("downloadtemp.dat"));
        auto failures = [&r] {
            QStringList out;
            for (const UiChange& c : r.view.all())
                if (c.kind == UiChange::Call && c.call == UiCall::SaveFailed)
                    out << c.text;
            return out;
        };
        {
            korvan::test::WriteLimit full(0);
            QCOMPARE(r.transfer.menuobjdownloadClick(), ObjTransfer::Start::Started);
            QVERIFY(r.idle());
        }
        QCOMPARE(r.view.lines(icewin::pversionup, versionctl::iceversionupread).size(), 1);
        QCOMPARE(failures().size(), 1);
        QVERIFY2(failures().first().startsWith(dumpfile + QStringLiteral(": ")), qPrintable(failures().first()));
        QVERIFY(!QFile::exists(dumpfile));

        r.view.clearLog();
        {
            korvan::test::WriteLimit full(0);
            QCOMPARE(r.transfer.menuobjuploadClick(), ObjTransfer::Start::Started);
            QVERIFY(r.idle());
        }
        QVERIFY(!r.dump().isEmpty());
        // The read-back's own dump and the shared dump file.
        QCOMPARE(failures().size(), 2);
        QVERIFY2(failures().last().startsWith(dumpfile + QStringLiteral(": ")), qPrintable(failures().last()));
        QVERIFY(!QFile::exists(dumpfile));
    }

    // The board version check: rewritten only when the software version
    // differs, with the board's own bytes 2 to 5; once per kind and run.
    void versionCheck_data()
    {
        QTest::addColumn<QByteArray>("board");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("record");
        QTest::newRow("same") << hexBytes("01 02 04 01 02 FF") << "0102" << QByteArray();
        QTest::newRow("differs") << hexBytes("01 01 04 01 02 FF") << "0102"
                                 << hexBytes("86 00 00 10 00 01 02 04 01 02 FF") + QByteArray(10, char(0xFF));
    }
    void versionCheck()
    {
        QFETCH(QByteArray, board);
        QFETCH(QString, key);
        QFETCH(QByteArray, record);
        Rig r;
        r.board->poke(Space::Flash2, 6 * 0x10000, board);
        r.host.keys[QStringLiteral("iceswversion")] = key;
        r.object({QString(), QStringLiteral("@0000  1234  5678  9ABC  DEF0  0000  1111  2222  3333")});
        QCOMPARE(r.transfer.menuobjdownloadClick(), ObjTransfer::Start::Started);
        QVERIFY(r.idle());
        const QString row = QStringLiteral("00 ") + QString::fromLatin1(board.toHex(' ').toUpper()) + " FF FF FF FF FF FF FF "
            + "FF FF FF ";
        QCOMPARE(r.view.lines(icewin::pversionup, versionctl::iceversionupread), QStringList{row});
        QCOMPARE(r.view.lines(icewin::pversionup, versionctl::iceversionupreadeditbox), QStringList{row});
        QStringList saved;
        QVERIFY(korvan::readTextLines(r.inst.path(QStringLiteral("downloadtemp.dat")), saved));
        QCOMPARE(saved, QStringList{row});
        const QList<QByteArray> frames = r.board->frames();
        QCOMPARE(frames[0], hexBytes("C6 00 00 20 00 31"));
        if (record.isEmpty()) {
            QCOMPARE(frames[1].left(1), hexBytes("20"));
        } else {
            QCOMPARE(frames[1].left(6), hexBytes("A0 55 55 01 00 AA"));
            QCOMPARE(frames[1].mid(30), hexBytes("A6 00 00 01 00 30"));
            QCOMPARE(frames[2], record);
            QCOMPARE(r.board->peek(Space::Flash2, 6 * 0x10000, 16), record.mid(5));
            QCOMPARE(r.view.text(icewin::pversionup, versionctl::iceversionlabel), QStringLiteral("0000H"));
        }
        QCOMPARE(r.checked4.load(), 1);
        QCOMPARE(r.checked8.load(), 0);

        // The next download of the kind goes straight to the erase.
        r.board->clearTranscript();
        QCOMPARE(r.transfer.menuobjdownloadClick(), ObjTransfer::Start::Started);
        QVERIFY(r.idle());
        QCOMPARE(r.board->frames().first().left(1), hexBytes("20"));
        QCOMPARE(r.framesStarting(0xC6), 0);
    }

    // The rewritten version record the board did not take, lost with it or
    // left unanswered: the version window's label stays as it was and its
    // bar short of full; nothing of the object follows.
    void versionRecordNotTakenLeavesItsLabel_data()
    {
        QTest::addColumn<bool>("lost");
        QTest::newRow("the board lost at the record") << true;
        QTest::newRow("the record unanswered") << false;
    }
    void versionRecordNotTakenLeavesItsLabel()
    {
        QFETCH(bool, lost);
        Rig r;
        r.board->poke(Space::Flash2, 6 * 0x10000, hexBytes("01 01 04 01 02 FF"));
        r.host.keys[QStringLiteral("iceswversion")] = QStringLiteral("0102");
        r.object({QString(), QStringLiteral("@0000  1234  5678  9ABC  DEF0  0000  1111  2222  3333")});
        const QString before = r.view.text(icewin::pversionup, versionctl::iceversionlabel);
        Faults f;
        // The version read, the version area's erase, the record.
        if (lost)
            f.dieAfter = 3;
        else
            f.silentAfter = 2;
        r.board->setFaults(f);
        QCOMPARE(r.transfer.menuobjdownloadClick(), ObjTransfer::Start::Started);
        QVERIFY(r.idle());
        QCOMPARE(int(r.board->frames().size()), 3);
        QCOMPARE(r.board->frames().at(2).left(1), hexBytes("86"));
        QCOMPARE(r.view.text(icewin::pversionup, versionctl::iceversionlabel), before);
        QVERIFY(r.view.value(icewin::pversionup, versionctl::iceversionprogress) < 100);
    }

    // A short version reply shows what came (in the list, in front), is no
    // record (the read view and the dump file keep nothing of it, the bar
    // stays short of full), rewrites nothing and stops the download before
    // anything is erased; the controls come back.
    void versionShortReply()
    {
        Rig r;
        r.host.keys[QStringLiteral("iceswversion")] = QStringLiteral("0102");
        Faults f;
        f.shortReply = 4;
        r.board->setFaults(f);
        r.object({QString(), QStringLiteral("@0000  1234  5678  9ABC  DEF0  0000  1111  2222  3333")});
        QCOMPARE(r.transfer.menuobjdownloadClick(), ObjTransfer::Start::Started);
        QVERIFY(r.idle());
        QCOMPARE(r.transfer.lastend(), TransferEnd::Refused);
        QCOMPARE(r.board->frames().size(), 1);
        QCOMPARE(r.view.lines(icewin::pversionup, versionctl::iceversionupreadeditbox),
            QStringList{QStringLiteral("00 00 FF 04 01 ") + QStringLiteral("-- ").repeated(12)});
        QCOMPARE(r.view.lines(icewin::pversionup, versionctl::iceversionupread), QStringList());
        QVERIFY(!QFile::exists(r.inst.path(QStringLiteral("downloadtemp.dat"))));
        QCOMPARE(r.view.values(icewin::pversionup, versionctl::iceversionupprogress), (QList<int>{5, 30}));
        QCOMPARE(r.errors.entries(), QStringList{objtexts::versionReplyShort(4)});
        QCOMPARE(r.view.enabled(icewin::pobjdownloadform, objctl::menuobjdownload), std::optional<bool>(true));
        QCOMPARE(r.transfer.state().obj4bitdownloadstop.load(), 1);
        QVERIFY(!r.board->hostConnected());
    }

    // A board that never answers: the stop button ends the transfer; a read
    // stopped before any reply gives no version line and rewrites nothing.
    void stopBeforeAnyReply()
    {
        FrozenClock frozen;
        Rig r(BoardMode::Download, &frozen);
        r.host.keys[QStringLiteral("iceswversion")] = QStringLiteral("0102");
        r.inst.write(QStringLiteral("downloadtemp.dat"), "00 12 34 \r\n");
        Faults f;
        f.noAnswer = true;
        r.board->setFaults(f);
        r.object({QString(), QStringLiteral("@0000  1234  5678  9ABC  DEF0  0000  1111  2222  3333")});
        QCOMPARE(r.transfer.menuobjdownloadClick(), ObjTransfer::Start::Started);
        QVERIFY(korvan::test::waitUntil([&] { return r.board->frames().size() == 1; }));
        QCOMPARE(r.transfer.state().obj4bitdownloadstop.load(), 0);
        r.transfer.sopbuttonforobjdownloadClick();
        QVERIFY(r.idle());
        QCOMPARE(r.board->frames().size(), 1);
        QCOMPARE(r.view.lines(icewin::pversionup, versionctl::iceversionupread), QStringList());
        // The version window's bar stays where the read left it, and the
        // last dump file is not overwritten with an empty one.
        QCOMPARE(r.view.values(icewin::pversionup, versionctl::iceversionupprogress), QList<int>{5});
        QCOMPARE(r.inst.read(QStringLiteral("downloadtemp.dat")), QByteArray("00 12 34 \r\n"));
        QVERIFY(r.errors.entries().isEmpty());
        QCOMPARE(r.checked4.load(), 0);
        QCOMPARE(r.view.enabled(icewin::pmainwin, QStringLiteral("objdownloadbutton")), std::optional<bool>(true));
        QCOMPARE(r.transfer.state().obj4bitdownloadstop.load(), 1);
        QCOMPARE(r.transfer.state().objuploadstop.load(), 1);
    }

    // A stop during the settle delay ends the wait at once; no further
    // packet is written and the end steps run. The bar stays at its start.
    void stopDuringSettleDelay()
    {
        FrozenClock frozen;
        Rig r(BoardMode::Download, &frozen);
        r.checked4 = 1;
        r.object({QString(), QStringLiteral("@0000  1234  5678  9ABC  DEF0  0000  1111  2222  3333")});
        QCOMPARE(r.transfer.menuobjdownloadClick(), ObjTransfer::Start::Started);
        QVERIFY(korvan::test::waitUntil([&] { return r.board->frames().size() == 1; }));
        QVERIFY(r.transfer.state().settle.waiting());
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        QCOMPARE(r.board->frames().size(), 1);
        r.transfer.sopbuttonforobjdownloadClick();
        QVERIFY(r.idle());
        QCOMPARE(r.board->frames().size(), 1);
        QCOMPARE(r.view.value(icewin::pobjdownloadform, objctl::objdownloadprogress), 5);
        QCOMPARE(r.view.enabled(icewin::pmainwin, QStringLiteral("assemblermenu")), std::optional<bool>(true));
        QVERIFY(!r.board->hostConnected());
    }

    // A stop during the first pass of a word read-back skips the second
    // pass: no high-byte read is sent. Nothing was read: the bar stays at its
    // start and the last dump file stays as it was.
    void stoppedReadBack()
    {
        FrozenClock frozen;
        Rig r(BoardMode::Download, &frozen);
        r.inst.write(QStringLiteral("downloadtemp.dat"), "00 12 34 \r\n");
        const QByteArray before = r.inst.read(QStringLiteral("downloadtemp.dat"));
        Faults f;
        f.noAnswer = true;
        r.board->setFaults(f);
        QCOMPARE(r.transfer.menuobjuploadClick(), ObjTransfer::Start::Started);
        QVERIFY(korvan::test::waitUntil([&] { return r.board->frames().size() == 1; }));
        r.transfer.sopbuttonforobjdownloadClick();
        QVERIFY(r.idle());
        QCOMPARE(r.board->frames().size(), 1);
        QCOMPARE(r.framesStarting(0xC0), 0);
        QCOMPARE(r.dump(), QStringList());
        QCOMPARE(r.view.value(icewin::pobjdownloadform, objctl::objuploadprogress), 5);
        QCOMPARE(r.inst.read(QStringLiteral("downloadtemp.dat")), before);
        QCOMPARE(r.transfer.state().obj4bituploadstop.load(), 1);
    }

    // The board dies under a download: after the port's own text the error
    // window says the download was cut short, and at which program
    // address; the end steps give the controls back.
    void boardLostMidDownload_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("dieAfter"); // frames; for 4-bit, after the first pass
        QTest::addColumn<int>("record");   // the line whose address is told
        // Version read, erase, then the records.
        QTest::newRow("8-bit, third record") << "tasm" << 5 << 2;
        QTest::newRow("8-bit, body erase") << "tasm" << 2 << 0;
        QTest::newRow("8-bit, two thirds of the records") << "tasm" << 2 + 456 << 455;
        // 4-bit: version read, erase, the low bytes, then the high bytes.
        QTest::newRow("4-bit, second pass") << "asm4" << 6 << 5;
    }
    void boardLostMidDownload()
    {
        QFETCH(QString, kind);
        QFETCH(int, dieAfter);
        QFETCH(int, record);
        Rig r;
        QString why;
        QStringList object;
        if (kind == QLatin1String("tasm")) {
            r.flags.bodytype1mode = 1;
            r.cad(QStringLiteral("C000"));
            object = objtest::tasmBody(&why);
        } else {
            object = objtest::asm4Body(&why);
        }
        QVERIFY2(!object.isEmpty(), qPrintable(why));
        r.object(object);
        r.flags.resetdone = 1;
        if (kind == QLatin1String("asm4"))
            dieAfter += 2 + int(object.size()) - 1;
        Faults f;
        f.dieAfter = dieAfter;
        r.board->setFaults(f);
        QCOMPARE(r.transfer.menuobjdownloadClick(), ObjTransfer::Start::Started);
        QVERIFY(r.idle());
        QCOMPARE(r.transfer.lastend(), TransferEnd::Lost);
        QCOMPARE(r.board->frames().size(), dieAfter);
        int address = 0;
        if (kind == QLatin1String("tasm")) {
            const std::optional<HexRecordLine> line = parsehexrecordline(r.otp().value(record));
            QVERIFY(line);
            address = line->address;
        } else {
            const std::optional<WordLine> line = parsewordline(object.value(1 + record));
            QVERIFY(line);
            address = line->address;
        }
        // One entry, in the download's own words: where the program on the
        // board was cut short (no word of another program's port).
        QCOMPARE(r.errors.entries(),
            QStringList{QStringLiteral("OBJ download: the serial port was lost (at address %1H); the transfer has "
                                       "ended.\n what the board holds now is not whole: send it again.\n please "
                                       "check the port and the board, and repush the button again")
                            .arg(korvan::inttohex4(address))});
        // The bar stays where the download was cut short: at what the board
        // took of the whole download (every pass), within a tenth of it; the
        // label at the address of the last record it took.
        const int taken = std::max(0, dieAfter - 3);
        const int total = kind == QLatin1String("tasm") ? int(r.otp().size()) - 1 : 3 * (int(object.size()) - 1);
        const int bar = r.view.value(icewin::pobjdownloadform, objctl::objdownloadprogress);
        QVERIFY2(bar < 100 && std::abs(bar - 100 * taken / total) <= 10,
            qPrintable(QStringLiteral("bar %1 at %2 of %3").arg(bar).arg(taken).arg(total)));
        if (kind == QLatin1String("tasm") && taken > 0) {
            const std::optional<HexRecordLine> last = parsehexrecordline(r.otp().value(record - 1));
            QVERIFY(last);
            QCOMPARE(r.view.text(icewin::pobjdownloadform, objctl::objdownloadlabel), addressLabel(last->address & 0xFF00));
        }
        QCOMPARE(r.view.enabled(icewin::pobjdownloadform, objctl::menuobjdownload), std::optional<bool>(true));
        QCOMPARE(r.transfer.state().objdownloadstop.load(), 1);
        QCOMPARE(r.transfer.state().obj4bitdownloadstop.load(), 1);
        QVERIFY(!r.board->hostConnected());
    }

    // The download's address label names the last record the board took:
    // the board lost at a record (or an erase) leaves it at the record before
    // (the start's "0H" when none was taken), on every download path: the
    // OBJ Download window's word lines and 8-bit records, and the HEX
    // download window's word lines. The word lines lie 100 apart, so each
    // record's label is its own; the 8-bit records change their label at
    // C100 (the twelfth record).
    void labelNamesTheLastRecordTaken_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("lostAt");  // the frame the board is lost at (from 1; no version read)
        QTest::addColumn<QString>("label");
        // Word lines: erase, three low-byte records, three high-byte
        // records, erase, three records into the second flash.
        for (const char* path : {"OBJ download, word lines", "HEX download, word lines"}) {
            const auto row = [path](const char* where, int lostAt, const char* label) {
                QTest::addRow("%s, %s", path, where) << QString::fromLatin1(path) << lostAt << QString::fromLatin1(label);
            };
            row("the first record", 2, "0H");
            row("the second record", 3, "0000H");
            row("the first high-byte record", 5, "0200H");
            row("the second high-byte record", 6, "0000H");
            row("the second erase", 8, "0200H");
            row("the last record", 11, "0100H");
        }
        QTest::newRow("OBJ download, 8-bit records, the first record") << "OBJ download, 8-bit records" << 2 << "0H";
        QTest::newRow("OBJ download, 8-bit records, the first at C100") << "OBJ download, 8-bit records" << 2 + 11
                                                                          << "C000H";
        QTest::newRow("OBJ download, 8-bit records, the second at C100") << "OBJ download, 8-bit records" << 3 + 11
                                                                           << "C100H";
    }
    void labelNamesTheLastRecordTaken()
    {
        QFETCH(QString, path);
        QFETCH(int, lostAt);
        QFETCH(QString, label);
        Rig r;
        r.checked4 = 1;
        r.checked8 = 1;
        const QString words = QStringLiteral("  1234  5678  9ABC  DEF0  0000  1111  2222  3333");
        const QStringList lines = {QString(), QStringLiteral("@0000") + words, QStringLiteral("@0100") + words,
            QStringLiteral("@0200") + words};
        Faults f;
        f.dieAfter = lostAt;
        r.board->setFaults(f);
        QString window = icewin::pobjdownloadform;
        if (path.startsWith(QLatin1String("HEX"))) {
            window = objwin::pchex;
            // As the window's download command leaves it.
            r.view.post(UiChange::setText(window, objctl::objdownloadlabel, QStringLiteral("0H")));
            r.rc.link().ensureiceport();
            ObjJob job;
            job.thread = ObjThread::RiscDownload;
            job.lines = lines;
            r.transfer.startthread(job);
        } else {
            if (path.endsWith(QLatin1String("8-bit records"))) {
                r.flags.bodytype1mode = 1;
                r.cad(QStringLiteral("C000"));
                QString why;
                const QStringList object = objtest::tasmBody(&why);
                QVERIFY2(!object.isEmpty(), qPrintable(why));
                r.object(object);
            } else {
                r.object(lines);
            }
            QCOMPARE(r.transfer.menuobjdownloadClick(), ObjTransfer::Start::Started);
        }
        QVERIFY(r.idle());
        QCOMPARE(r.transfer.lastend(), TransferEnd::Lost);
        QCOMPARE(int(r.board->frames().size()), lostAt);
        QCOMPARE(r.view.text(window, objctl::objdownloadlabel), label);
        QVERIFY(r.view.value(window, objctl::objdownloadprogress) < 100);
    }

    // Too many bytes after a read: the input is discarded, the transfer
    // reports it and gives the controls back.
    void oversizedReply()
    {
        Rig r;
        Faults f;
        f.oversizedReply = 20000;
        r.board->setFaults(f);
        QCOMPARE(r.transfer.menuobjuploadClick(), ObjTransfer::Start::Started);
        QVERIFY(r.idle());
        QCOMPARE(r.transfer.lastend(), TransferEnd::Oversized);
        QCOMPARE(r.board->frames().size(), 1);
        QCOMPARE(r.errors.entries(),
            QStringList{QStringLiteral("OBJ upload: the board sent 24096 bytes, more than a reply can hold (16384); "
                                       "they were discarded and the transfer has ended.\n please check the board and "
                                       "repush the button again")});
        QCOMPARE(r.dump(), QStringList());
        QCOMPARE(r.view.enabled(icewin::pobjdownloadform, objctl::menuobjupload), std::optional<bool>(true));
        QCOMPARE(r.transfer.state().obj4bituploadstop.load(), 1);
        QVERIFY(!r.board->hostConnected());
    }

    // The refusals before any frame.
    void refusals()
    {
        {
            Rig r;
            QCOMPARE(r.transfer.menuobjdownloadClick(), ObjTransfer::Start::Empty);
            QCOMPARE(r.prompter.texts(), QStringList{objtexts::objEmpty});
            QVERIFY(r.board->transcriptLines().isEmpty());
        }
        {
            Rig r;
            r.object({QString(), QStringLiteral("@0000  1234  5678")});
            QCOMPARE(r.transfer.menuobjdownloadClick(), ObjTransfer::Start::Refused);
            QVERIFY(r.prompter.last()->text.startsWith(QStringLiteral("OBJ line 2 is not a word line")));
            QVERIFY(r.board->transcriptLines().isEmpty());
        }
        for (bool upload : {false, true}) {
            Rig r(BoardMode::Normal);
            r.object({QString(), QStringLiteral("@0000  1234  5678  9ABC  DEF0  0000  1111  2222  3333")});
            const ObjTransfer::Start s = upload ? r.transfer.menuobjuploadClick() : r.transfer.menuobjdownloadClick();
            QCOMPARE(s, ObjTransfer::Start::WrongMode);
            QCOMPARE(r.prompter.texts(), QStringList{QStringLiteral("Please switch to download mode,and repush the button again")});
            QVERIFY(r.board->frames().isEmpty());
            QVERIFY(!r.board->hostConnected());
            for (const UiChange& c : r.view.all())
                QVERIFY(!(c.kind == UiChange::Enabled && !c.flag));
        }
    }

    // OBJ download of a table-assembler body that is not whole: a record
    // whose checksum is not that of its bytes, one without its end record,
    // one cut inside a record. Each is refused naming its line, and the
    // board gets nothing; the whole body is sent.
    void damagedEightBitBodiesSendNothing_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("line");  // from 1; 0: sent
        QTest::newRow("whole") << "whole" << 0;
        QTest::newRow("a data byte changed") << "a data byte changed" << 1;
        QTest::newRow("no end record") << "no end record" << -1;
        QTest::newRow("cut inside a record") << "cut inside a record" << -2;
    }
    void damagedEightBitBodiesSendNothing()
    {
        QFETCH(QString, form);
        QFETCH(int, line);
        Rig r;
        r.flags.bodytype1mode = 1;
        r.flags.resetdone = 1;
        r.cad(QStringLiteral("C000"));
        QString why;
        QStringList object = objtest::tasmBody(&why);
        QVERIFY2(object.size() >= 2, qPrintable(why));
        if (form == QLatin1String("a data byte changed"))
            object[0].replace(9, 2, object[0].mid(9, 2) == QLatin1String("00") ? QStringLiteral("01") : QStringLiteral("00"));
        else if (form == QLatin1String("no end record"))
            object.removeLast();
        else if (form == QLatin1String("cut inside a record"))
            object = object.mid(0, object.size() - 1), object.last().chop(5);
        if (line < 0)
            line = int(object.size());
        r.object(object);
        const ObjTransfer::Start s = r.transfer.menuobjdownloadClick();
        QVERIFY(r.idle());
        if (line == 0) {
            QCOMPARE(s, ObjTransfer::Start::Started);
            QVERIFY(!r.board->frames().isEmpty());
            return;
        }
        QCOMPARE(s, ObjTransfer::Start::Refused);
        QVERIFY(r.board->frames().isEmpty());
        QCOMPARE(r.prompter.records.size(), 1);
        QVERIFY2(r.prompter.last()->text.startsWith(QStringLiteral("OBJ line %1 makes the object no whole one").arg(line)),
            qPrintable(r.prompter.last()->text));
    }

    // The OTP transfer build's messages: a missing CAD file goes on with the
    // list it had; a missing start address or an empty object stops it, and
    // the download then gives back what it locked.
    void otpBuildMessages()
    {
        Rig r;
        r.flags.bodytype1mode = 1;
        r.object({QStringLiteral(":01C00000AA95"), QStringLiteral(":00000001FF")});
        r.host.otptemp = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("OTPSTART=C000")};
        QVERIFY(r.transfer.buildotptransferfile());
        QCOMPARE(r.prompter.records.size(), 1);
        QCOMPARE(r.prompter.last()->caption, QStringLiteral("open file not found"));
        // The path built from the keys is shown as one local path.
        QCOMPARE(r.prompter.last()->text,
            korvan::localPath(QStringLiteral("c:\\Program Files\\KORVAN ICE\\IR\\KI02\\ki02cad.txt"))
                + QStringLiteral("\n cad information file not found.\n please confirm.\n"));
        QCOMPARE(r.otp().first().mid(9, 2), QStringLiteral("AA"));

        r.prompter.clear();
        r.object({});
        const QStringList before = r.otp();
        QVERIFY(!r.transfer.buildotptransferfile());
        QCOMPARE(r.prompter.last()->text, objtexts::otpObjEmpty);
        QCOMPARE(r.otp(), before);

        r.prompter.clear();
        r.host.otptemp.clear();
        r.object({QStringLiteral(":01C00000AA55")});
        QCOMPARE(r.transfer.menuobjdownloadClick(), ObjTransfer::Start::Refused);
        QVERIFY(r.prompter.last()->text.startsWith(QStringLiteral("The OTP start address is not found")));
        QVERIFY(r.board->frames().isEmpty());
        QVERIFY(!r.board->hostConnected());
        QCOMPARE(r.view.enabled(icewin::pobjdownloadform, objctl::menuobjdownload), std::optional<bool>(true));
    }

    // The HEX download window's threads: the same word-line algorithms with
    // that window's controls and stop requests; no version check; the
    // download puts the window back on its HEX page and hides it.
    void hexWindowThreads()
    {
        Rig r;
        r.rc.link().ensureiceport();
        const QString line = QStringLiteral("@0010  1234  5678  9ABC  DEF0  0000  1111  2222  3333");
        ObjJob job;
        job.thread = ObjThread::RiscDownload;
        job.lines = {QString(), line};
        r.transfer.startthread(job);
        QVERIFY(r.idle());
        QCOMPARE(r.board->frames().size(), 5);
        QCOMPARE(r.checked4.load(), 0);
        QCOMPARE(r.view.text(objwin::pchex, objctl::objdownloadlabel), QStringLiteral("0000H"));
        QCOMPARE(r.view.value(objwin::pchex, objctl::objdownloadprogress), 100);
        QCOMPARE(r.view.visible(objwin::pchex), std::optional<bool>(false));
        QCOMPARE(r.view.enabled(objwin::pchex, objctl::menuloadfile), std::optional<bool>(true));
        QCOMPARE(r.transfer.state().hexdownloadstop.load(), 1);
        bool hexPage = false;
        for (const UiChange& c : r.view.all())
            hexPage = hexPage || (c.kind == UiChange::Front && c.window == objwin::pchex && c.control == objctl::hexsheet);
        QVERIFY(hexPage);

        r.rc.link().ensureiceport();
        job.thread = ObjThread::RiscUpload;
        job.lines.clear();
        job.firstpassfolder = r.inst.home();
        r.transfer.startthread(job);
        QVERIFY(r.idle());
        const QStringList dump = r.view.lines(objwin::pchex, objctl::objuploadreadbox);
        QCOMPARE(dump.size(), 384);
        QCOMPARE(dump[1].mid(4, 19), QStringLiteral("1234 5678 9ABC DEF0"));
        QCOMPARE(r.transfer.state().hexuploadstop.load(), 1);
        QVERIFY(r.dump().isEmpty());
    }

    void lockAndEndTables()
    {
        const UiChanges lock = lockobjtransfer();
        QCOMPARE(lock.size(), 2 + 18 + 3);
        for (const UiChange& c : lock)
            QVERIFY(c.kind == UiChange::Enabled && !c.flag);
        auto has = [](const UiChanges& cs, const QString& w, const char* c) {
            for (const UiChange& u : cs)
                if (u.window == w && u.control == QLatin1String(c) && u.kind == UiChange::Enabled && u.flag)
                    return true;
            return false;
        };
        const UiChanges d8 = endobjtransfercontrols(ObjThread::Download8bit, true, false);
        QVERIFY(has(d8, icewin::pmainwin, "menugo"));
        QVERIFY(!has(d8, icewin::pmainwin, "menureset"));
        QVERIFY(!has(d8, icewin::pmainwin, "tbtnassembleranddownload"));
        const UiChanges d4 = endobjtransfercontrols(ObjThread::Download4bit, true, true);
        QVERIFY(!has(d4, icewin::pmainwin, "menugo"));
        QVERIFY(has(d4, icewin::pmainwin, "menubreaksend"));
        QVERIFY(has(d4, icewin::pprogram, "debuglistbox"));
        const UiChanges rd = endobjtransfercontrols(ObjThread::RiscDownload, false, false);
        QVERIFY(has(rd, icewin::pmainwin, "menureset"));
        QVERIFY(!has(rd, icewin::pmainwin, "assemblermenu"));
        QVERIFY(has(rd, objwin::pchex, "menuloadfile"));
    }
};

KORVAN_TEST_MAIN(OtpImageTest, CompareTest, ObjTransferTest)
#include "test_icelink_objtransfer.moc"
