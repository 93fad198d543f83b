// The circuit code downloads, the OTP writer program download with its
// compare, the version window's writes and reads, the one-key sequences,
// and the download window's Check Blank and Compare commands.
#include "transfertestsupport.h"

#include "rigdesk/transfer/transferplans.h"
#include "rigdesk/transfer/transfertexts.h"
#include "shared/installfolder.h"
#include "support/testmain.h"

#include <memory>

using namespace rigdesk;
using namespace transfertest;
using korvan::Prompter;

namespace {

// Banks are 64 KB apart in the board's flat address space, so bank 6 at address 0 is peeked at
// 0x60000 and bank 7 at 0x0010 at 0x70010. The space argument picks the flash chip; the bank
// number alone does not.
QByteArray flash(Rig& rig, Space space, int bank, int address, int length)
{
    return rig.board().peek(space, quint32(bank * 0x10000 + address), length);
}

// Each value is one more than the last and wraps past FF to 00. Neighbouring ramps join up:
// ramp(0x40) followed by ramp(0x50) is the same as ramp(0x40, 32), which lets a test check two
// records with a single flash read.
QByteArray ramp(int start, int length = 16)
{
    QByteArray out;
    for (int i = 0; i < length; ++i)
        out.append(char((start + i) & 0xFF));
    return out;
}

// A dump of `lines` lines of FF in the plain layout, written out by hand.
QStringList blankDump(int lines)
{
    QStringList out;
    for (int n = 0; n < lines; ++n) {
        QString line = n == 0 ? QStringLiteral("00") : QString::number(n * 16, 16).toUpper();
        line += QLatin1Char(' ');
        for (int i = 0; i < 16; ++i)
            line += QStringLiteral("FF ");
        out.append(line);
    }
    return out;
}

// Writes byte values into a plain dump at an address.
void putBytes(QStringList& dump, int address, const QByteArray& data)
{
    // The address counts from the first line of the dump, not from the address printed there, so a
    // dump that starts at C000 takes 0x13 for C013. Data may run over the end of a line, since
    // line and column are worked out again for each byte.
    for (int i = 0; i < data.size(); ++i) {
        const int a = address + i;
        QString& line = dump[a / 16];
        // The search for the first blank skips an address of any width. For 0x2A7 the line is 2A
        // and the column 7: "2A0 " takes 4 characters, and 3 * 7 = 21 more lead to index 25.
        const int start = line.indexOf(QLatin1Char(' ')) + 1 + 3 * (a % 16);
        line.replace(start, 2, QString::fromLatin1(QByteArray(1, data.at(i)).toHex().toUpper()));
    }
}

// Writes a field's text (two or four letters, "XX" for a byte that did not
// come) into a dump line at the field of an address.
void putField(QStringList& dump, int line, int column, const QString& text)
{
    // The step between columns comes from the length of the text itself, 3 for "XX" and 5 for
    // "XXXX", so the text must be as wide as the dump's own fields or it lands in the wrong place.
    QString& l = dump[line];
    const int start = l.indexOf(QLatin1Char(' ')) + 1 + (text.size() + 1) * column;
    l.replace(start, text.size(), text);
}

// The end-of-file record of the Intel HEX format, which closes the hex lists used here. The
// ":02000004..." lines in the lists are the same format's extended address records, which give the
// upper 16 bits of the addresses that follow.
const QString kEnd = QStringLiteral(":00000001FF");

} // namespace

// Two of the tests run a download through a Rig and look at the frames the board received; the
// third calls plancircuit directly and checks the planned frames with no board at all. In a record
// frame the low digit of the first byte is the bank, and 0x80 is added for the second flash: 0x07
// lands in Flash1 bank 7 and 0x86 in Flash2 bank 6.
class CircuitTest : public QObject {
    Q_OBJECT
private slots:
    // The expected order is: erase bank 7, read the version record, erase and rewrite that record,
    // send the firmware lines, erase bank 4, send the circuit lines. Two further downloads then
    // show when the version record is read again.
    void downloadBoardCircuitRefreshesTheFirmwareFirst()
    {
        Rig rig;
        QVERIFY(rig.choose(QStringLiteral("ki02"), 1));
        rig.view.lists[QStringLiteral("iceboardbox")] = {hexLine(0x0000, ramp(0x10)), hexLine(0x0010, ramp(0x20)), kEnd};
        // The edit and its box get the same lines, so the result does not hang on which of the two
        // the download takes its circuit from.
        rig.view.lists[QStringLiteral("circuitwriteedit")] = rig.view.lists[QStringLiteral("circuitwriteeditbox")] = {
            QStringLiteral(":020000040000FA"), hexLine(0x0000, ramp(0x40)), hexLine(0x0010, ramp(0x50)), kEnd};
        QVERIFY(rig.controller.command(QStringLiteral("downloadcircuit")));
        // The page has already been turned when the command returns, before the test waits for the
        // thread.
        QCOMPARE(rig.view.page, QStringLiteral("circuitsheet"));
        QVERIFY(rig.runToEnd(TransferThread::serialcircuit));

        const QList<QByteArray> frames = rig.board().frames();
        QCOMPARE(frames.first(), erasePacket(0x20, 0x27));
        QCOMPARE(frames.at(1), versionRead());
        // The board's circuit bytes 01 FF are not the chip's 0101: the record is
        // rewritten with the board's own software and hardware bytes.
        const QByteArray rewritten = bytes({0x00, 0xFF, 0x03, 0x01, 0x01, 0x01}) + QByteArray(10, char(0xFF));
        // The version record has bank 6 of the second flash to itself in this test. The bank is
        // erased before the record is sent, as flash cells have to be erased before new bytes can
        // be programmed into them.
        QCOMPARE(frames.at(2), erasePacket(0xA0, 0xA6));
        QCOMPARE(frames.at(3), record(0x86, 0x0000, rewritten));
        QCOMPARE(flash(rig, Space::Flash2, 6, 0, 16), rewritten);
        // The first four frames are checked one by one above and the last five as a group below.
        // With the total fixed at nine, no frame can slip in between unseen.
        QCOMPARE(frames.size(), 9);
        QCOMPARE(rig.prompter.texts(), QStringList{transfertexts::swVersionText(QStringLiteral("01"))});
        // The firmware lines go to bank 7, which the very first frame erased, and bank 4 is erased
        // just before the circuit lines. Moving that erase behind the circuit records would wipe
        // what had just been written.
        QCOMPARE(frames.mid(frames.size() - 5),
            (QList<QByteArray>{record(0x07, 0x0000, ramp(0x10)), record(0x07, 0x0010, ramp(0x20)),
                erasePacket(0x20, 0x24), record(0x04, 0x0000, ramp(0x40)), record(0x04, 0x0010, ramp(0x50))}));
        QCOMPARE(flash(rig, Space::Flash1, 7, 0x0010, 16), ramp(0x20));
        // The two circuit records, ramp(0x40) and ramp(0x50), lie back to back and so read as one
        // ramp of 32 bytes.
        QCOMPARE(flash(rig, Space::Flash1, 4, 0x0000, 32), ramp(0x40, 32));
        // The last two labels belong to the circuit records and show the address after the
        // record's last byte: the record at 0x0000 gives 10H and the one at 0x0010 gives 20H.
        QCOMPARE(rig.view.labels.value(QStringLiteral("xilinxlabel")),
            (QStringList{"0H", "0H", "10H", "10H", "20H"}));
        QCOMPARE(rig.view.progress.value(QStringLiteral("circuitprogress")).mid(0, 2), (QList<int>{0, 5}));
        // A run that finishes closes its bar with -1. A stopped run does not, as
        // stopDuringAWriteRunsTheEndSteps shows with its bar left at 5.
        QCOMPARE(rig.view.progress.value(QStringLiteral("circuitprogress")).last(), -1);
        // The end of the run has to close the port and enable the menu again; otherwise the next
        // command could not be started from the window.
        QVERIFY(!rig.controller.link().boardcomopen(1));
        QVERIFY(rig.controller.menuEnabled(QStringLiteral("bodycodedownload")));

        // The ICE board's circuit checks the record on its own first run.
        rig.board().clearTranscript();
        rig.view.lists[QStringLiteral("circuit2writeeditbox")] = {
            QStringLiteral(":020000040000FA"), hexLine(0x0000, ramp(0x60)), kEnd, kEnd};
        QVERIFY(rig.controller.command(QStringLiteral("downloadcircuit2")));
        QVERIFY(rig.runToEnd(TransferThread::serial2circuit));
        QVERIFY(rig.board().frames().contains(versionRead()));
        // The transcript is emptied before each run, so the search for a version read sees the
        // frames of that run alone. The second run of the same download must not read the record
        // again.
        rig.board().clearTranscript();
        QVERIFY(rig.controller.command(QStringLiteral("downloadcircuit")));
        QVERIFY(rig.runToEnd(TransferThread::serialcircuit));
        QVERIFY(!rig.board().frames().contains(versionRead()));
    }

    // Qt Test runs the function of the same name once for each row added here. The double CPU row
    // expects one erase more than the single one, 0xA4, which is bank 4 of the second flash.
    void iceCircuitErasesItsAreas_data()
    {
        QTest::addColumn<QString>("doublecpu");
        QTest::addColumn<QList<QByteArray>>("erases");
        QTest::newRow("single") << "false"
                                << QList<QByteArray>{erasePacket(0x20, 0x27), erasePacket(0x20, 0x24),
                                       erasePacket(0x20, 0x25)};
        QTest::newRow("double cpu") << "true"
                                    << QList<QByteArray>{erasePacket(0x20, 0x27), erasePacket(0x20, 0x24),
                                           erasePacket(0x20, 0x25), erasePacket(0xA0, 0xA4)};
    }

    void iceCircuitErasesItsAreas()
    {
        QFETCH(QString, doublecpu);
        QFETCH(QList<QByteArray>, erases);
        Rig rig(BoardMode::Download, boardsim::BoardKind::Ice);
        QVERIFY(rig.choose(QStringLiteral("kf02"), 8));
        // The setting is kept as the text "true" or "false" and not as a bool, which is why the
        // column is a QString and the test compares it with a literal.
        rig.state.doublecpuvalue = doublecpu;
        // Marks the version check of this download as already done, so that no version record is
        // rewritten and no erase of its bank turns up among the erases expected here.
        rig.controller.flags().versioncheck(VersionCheckClass::serial2circuit).store(1);
        rig.view.lists[QStringLiteral("iceboardbox")] = {hexLine(0x0000, ramp(1)), kEnd};
        QStringList circuit = {QStringLiteral(":020000040000FA"), hexLine(0x0000, ramp(0x70)),
            hexLine(0x0010, ramp(0x80)), kEnd, kEnd};
        // The double CPU list carries one more end line than the single one. In both rows the last
        // frame sent is still the circuit record at 0x0010.
        if (doublecpu == QLatin1String("true"))
            circuit.append(kEnd);
        rig.view.lists[QStringLiteral("circuit2writeeditbox")] = circuit;
        QVERIFY(rig.controller.command(QStringLiteral("downloadcircuit2")));
        QVERIFY(rig.runToEnd(TransferThread::serial2circuit));
        QList<QByteArray> seen;
        // Erase packets are picked out by their length of 36 bytes. A full record frame is 21
        // bytes long, five of header and 16 of data, so it cannot be mistaken for one.
        for (const QByteArray& f : rig.board().frames())
            if (f.size() == 36)
                seen.append(f);
        QCOMPARE(seen, erases);
        QCOMPARE(rig.board().frames().last(), record(0x04, 0x0010, ramp(0x80)));
        // The circuit is too short to reach its second bank, yet bank 5 is erased all the same and
        // has to read FF.
        QCOMPARE(flash(rig, Space::Flash1, 5, 0, 16), QByteArray(16, char(0xFF)));
        QCOMPARE(rig.view.labels.value(QStringLiteral("xilinx2label")).last(), QStringLiteral("20H"));
    }

    // A bank holds 4096 records of 16 bytes, exactly 0x10000. The list is long enough to fill two
    // banks and start a third, so both changes of bank can be checked on either side; the refusals
    // are then provoked by altering one line or shortening the list.
    void iceCircuitSwitchesBanksByCount()
    {
        // Header, 4096 records, segment line, 4096 records, segment line, 3 records, end, two spare lines.
        QStringList lines{QStringLiteral(":020000040000FA")};
        // Record r sits at r * 16, so the last one of a full bank is at 0xFFF0. The first record
        // of bank n is ramp(n * 16), which lets the checks below tell the banks apart by their
        // data. The separators come out as :020000040001F9 and :020000040002F8, the checksum
        // falling by one as the bank rises by one.
        for (int bank = 0; bank < 3; ++bank) {
            const int count = bank < 2 ? 4096 : 3;
            for (int r = 0; r < count; ++r)
                lines.append(hexLine((r * 16) & 0xFFFF, ramp(bank * 16 + r % 7)));
            if (bank < 2)
                lines.append(QStringLiteral(":02000004000%1F%2").arg(bank + 1).arg(9 - bank));
        }
        lines << kEnd << kEnd << kEnd;
        PlanError error;
        // The first argument chooses the board: true plans for the ICE board, false for the
        // download board, whose single bank is tried in the last refusal. The list {kEnd} stands
        // for firmware without a data line.
        const auto plan = plancircuit(true, {kEnd}, lines, QStringLiteral("false"), &error);
        QVERIFY(plan);
        QCOMPARE(plan->circuit.size(), int(lines.size()) - 3);
        // The cast to quint8 matters once the bank byte passes 0x7F: where char is signed, 0x84
        // would otherwise compare as a negative number.
        QCOMPARE(quint8(plan->circuit.at(4095).frame.at(0)), quint8(0x04));
        // Separators make no frames of their own here: index 4095 is the last record of the first
        // bank and index 4096 is already the first record of the second.
        QCOMPARE(quint8(plan->circuit.at(4096).frame.at(0)), quint8(0x05));
        QCOMPARE(plan->circuit.at(4096).frame, record(0x05, 0x0000, ramp(16)));
        QCOMPARE(quint8(plan->circuit.at(8191).frame.at(0)), quint8(0x05));
        // The third bank is not bank 6 of the first flash but 0x84, bank 4 of the second one.
        QCOMPARE(plan->circuit.at(8192).frame, record(0x84, 0x0000, ramp(32)));
        // The label counts through the banks and names the address after the record: 0x20000 +
        // 0x10 gives 20010H, although the frame itself carries address 0x0000.
        QCOMPARE(plan->circuit.at(8192).label, QStringLiteral("20010H"));

        // Each line goes to the bank its file's extended addresses put it
        // in: a separator missing, or one naming another bank, refuses the
        // plan at the line whose bytes would go elsewhere; the download
        // board's single bank refuses a separator at its place.
        QStringList noSeparator = lines;
        noSeparator[4097] = hexLine(0xFFF0, ramp(1));
        QVERIFY(!plancircuit(true, {kEnd}, noSeparator, QStringLiteral("false"), &error));
        QCOMPARE(error.line, 4098);
        QStringList otherBank = lines;
        otherBank[4097] = QStringLiteral(":020000040002F8");
        QVERIFY(!plancircuit(true, {kEnd}, otherBank, QStringLiteral("false"), &error));
        QCOMPARE(error.line, 4098);
        // Header, a full bank, the separator and one record after it. For the download board the
        // separator itself is the offending line, hence 4097 and not 4098.
        QStringList downloadBoard = lines.mid(0, 4099);
        downloadBoard << kEnd;
        QVERIFY(!plancircuit(false, {kEnd}, downloadBoard, QStringLiteral("false"), &error));
        QCOMPARE(error.line, 4097);

        // At most 4097 lines never leave the first bank.
        const QStringList small = lines.mid(0, 4097);
        const auto one = plancircuit(true, {kEnd}, small, QStringLiteral("false"), &error);
        QVERIFY(one);
        for (const RecordFrame& f : one->circuit)
            QCOMPARE(quint8(f.frame.at(0)), quint8(0x04));
    }
};

// These tests write and read the 16-byte version record from its own window. Unlike the circuit
// download, the window sends the record exactly as the list holds it, with no read and no
// comparison first.
class VersionWindowTest : public QObject {
    Q_OBJECT
private slots:
    // The write and the read share one Rig, so the read shows what the write has just left in the
    // board's flash. A change that breaks the write will therefore fail the second half too.
    void writingTheIceRecordSendsItUnchanged()
    {
        Rig rig(BoardMode::Download, boardsim::BoardKind::Ice);
        QVERIFY(rig.choose(QStringLiteral("kf02"), 8));
        rig.view.lists[QStringLiteral("iceversionwrite")] = {
            QStringLiteral(":1000000000FF040102FFFFFFFFFFFFFFFFFFFFFFFF"), kEnd};
        QVERIFY(rig.controller.command(QStringLiteral("subdownloadiceversion")));
        QCOMPARE(rig.view.page, QStringLiteral("icesupervisorsheet"));
        QVERIFY(rig.runToEnd(TransferThread::iceversiondownload));
        // The list line ends in twelve FF bytes. Eleven are data, making 16 bytes together with
        // the first five; the twelfth stands in the place of the checksum and is not sent.
        const QByteArray data = bytes({0x00, 0xFF, 0x04, 0x01, 0x02}) + QByteArray(11, char(0xFF));
        // Comparing the whole list proves that nothing else goes out: one erase, one record and no
        // version read before them.
        QCOMPARE(rig.board().frames(), (QList<QByteArray>{erasePacket(0xA0, 0xA6), record(0x86, 0x0000, data)}));
        QCOMPARE(rig.board().frames().at(1).size(), 21);
        QCOMPARE(flash(rig, Space::Flash2, 6, 0, 16), data);
        // Each command starts its label at "0H" and its bar at 0.
        QCOMPARE(rig.view.labels.value(QStringLiteral("iceversionlabel")), (QStringList{"0H", "0000H"}));
        QCOMPARE(rig.view.progress.value(QStringLiteral("iceversionprogress")).first(), 0);
        QCOMPARE(rig.view.progress.value(QStringLiteral("iceversionprogress")).last(), -1);

        // The read shows the record as one dump line.
        rig.board().clearTranscript();
        QVERIFY(rig.controller.command(QStringLiteral("subuploadiceversion")));
        QVERIFY(rig.runToEnd(TransferThread::iceversionupload));
        QCOMPARE(rig.board().frames(), QList<QByteArray>{versionRead()});
        // The first 00 is the printed address and the second is the first byte of the record. The
        // trailing blank belongs to the layout, as in the lines made by blankDump.
        const QString line = QStringLiteral("00 00 FF 04 01 02 FF FF FF FF FF FF FF FF FF FF FF ");
        QCOMPARE(rig.view.lists.value(QStringLiteral("iceversionupread")), QStringList{line});
        QCOMPARE(rig.view.labels.value(QStringLiteral("iceversionuplabel")), (QStringList{"0H", "10H"}));
        QCOMPARE(rig.view.progress.value(QStringLiteral("iceversionupprogress")), (QList<int>{0, 5, 30, -1}));
        QVERIFY(!rig.controller.link().boardcomopen(1));
    }

    // With the board silent, the thread is held waiting after its first frame, the erase. The stop
    // is pressed at that point, and the test checks that the thread still closes the port and
    // enables its menu item by itself.
    void stopDuringAWriteRunsTheEndSteps()
    {
        Rig rig;
        QVERIFY(rig.choose(QStringLiteral("kf02"), 8));
        boardsim::Faults silent;
        silent.noAnswer = true;
        rig.board().setFaults(silent);
        rig.view.lists[QStringLiteral("downloadboardversionwrite")] = {
            QStringLiteral(":1000000000FF030101FFFFFFFFFFFFFFFFFFFFFFFF"), kEnd};
        QVERIFY(rig.controller.command(QStringLiteral("subdownloaddownloadboardversion")));
        // Waits for the settling delay at the start of the run to pass, then sleeps a little
        // longer, so that the erase is out before the stop comes. A stop during the delay would
        // leave no frame at all, and the count of one below would fail.
        QVERIFY(rig.drive([&] { return rig.controller.flags().settledelayflag.load() == 0; }));
        QThread::msleep(30);
        // Guards the test itself: had the thread already ended, the stop would have nothing to
        // interrupt and the checks below would prove nothing.
        QVERIFY(rig.controller.workerRunning());
        // The version window's stop only sets the bytes; the thread's end steps do the rest.
        rig.controller.stopdownoruploadClick();
        QVERIFY(rig.runToEnd(TransferThread::boardversiondownload));
        // Only the erase went out: the bar stays at its start.
        QCOMPARE(rig.view.progress.value(QStringLiteral("downloadboardversionprogress")), (QList<int>{0, 5}));
        QCOMPARE(rig.view.labels.value(QStringLiteral("downloadboardversionlabel")), QStringList{"0H"});
        QVERIFY(!rig.controller.link().boardcomopen(1));
        QVERIFY(rig.controller.menuEnabled(QStringLiteral("subdownloaddownloadboardversion")));
        // The record that should follow the erase was never sent, so the stop took effect between
        // the two frames.
        QCOMPARE(rig.board().frames().size(), 1);
    }
};

// The OTP download has two parts, the writer program and the information, each with its own list,
// flash area and erase. The tests cover the plain download, the download with read-back and
// compare, and the latter when it is stopped.
class OtpWriterTest : public QObject {
    Q_OBJECT
private:
    // The writer program gets two records from C000, enough to show that a second line follows the
    // first. The information gets four bytes at 0x0105, a start in the middle of a dump line, so
    // that the fields in front of it can be checked too.
    static void load(Rig& rig)
    {
        rig.view.lists[QStringLiteral("otpexewriteedit")] = {hexLine(0xC000, ramp(0x30)), hexLine(0xC010, ramp(0x31)),
            kEnd};
        rig.view.lists[QStringLiteral("otpcommandwriteedit")] = {hexLine(0x0105, ramp(0x90, 4)), kEnd};
    }

private slots:
    // The chip type decides whether this download reads the version record: type 8 does and type
    // 45 does not. The second column gives the expectation for the first command; the second
    // command expects the opposite.
    void writerProgramAndInformationGoToTheirAreas_data()
    {
        QTest::addColumn<QString>("chiptype");
        QTest::addColumn<bool>("versionRead");
        QTest::newRow("type 8") << "8" << true;
        QTest::newRow("type 45") << "45" << false;
    }

    void writerProgramAndInformationGoToTheirAreas()
    {
        QFETCH(QString, chiptype);
        // This local hides the helper of the same name, so calls to the helper in this test have
        // to be written as transfertest::versionRead().
        QFETCH(bool, versionRead);
        Rig rig;
        QVERIFY(rig.choose(QStringLiteral("kf02"), 8));
        // Set after choose, so that the type from the row is the one in force when the command
        // runs.
        rig.state.chiptype = chiptype;
        load(rig);
        QVERIFY(rig.controller.command(QStringLiteral("downloadotpexe")));
        QCOMPARE(rig.view.page, QStringLiteral("otpexesheet"));
        QVERIFY(rig.runToEnd(TransferThread::otpexethread));
        QList<QByteArray> expected;
        if (versionRead)
            expected.append(transfertest::versionRead());
        // Each area is erased directly before its own records: bank 7 of the second flash for the
        // writer program, then bank 1 of the first flash for the information.
        expected << erasePacket(0xA0, 0xA7) << record(0x87, 0xC000, ramp(0x30)) << record(0x87, 0xC010, ramp(0x31))
                 << erasePacket(0x20, 0x21) << record(0x01, 0x0105, ramp(0x90, 4));
        QCOMPARE(rig.board().frames(), expected);
        QCOMPARE(flash(rig, Space::Flash2, 7, 0xC000, 32), ramp(0x30) + ramp(0x31));
        QCOMPARE(flash(rig, Space::Flash1, 1, 0x0105, 4), ramp(0x90, 4));
        // Where the record is read it causes neither a message nor a rewrite here, in contrast to
        // the circuit download of the first test.
        QVERIFY(rig.prompter.texts().isEmpty());
        // The last record starts at 0x0105, but the label shows 0100H.
        QCOMPARE(rig.view.labels.value(QStringLiteral("otpexelabel")).last(), QStringLiteral("0100H"));
        QCOMPARE(rig.view.progress.value(QStringLiteral("otpexeprogress")).last(), -1);

        // The other OTP thread reads the record only when none has.
        rig.board().clearTranscript();
        QVERIFY(rig.controller.command(QStringLiteral("otpexedownupcompare")));
        QVERIFY(rig.runToEnd(TransferThread::otpexeallthread));
        // For type 8 the first command has read the record, so the second must not. For type 45
        // nothing has read it yet, so the second command does. Hence the negation.
        QCOMPARE(rig.board().frames().contains(transfertest::versionRead()), !versionRead);
    }

    void downloadUploadCompareFindsNoDifference()
    {
        Rig rig;
        QVERIFY(rig.choose(QStringLiteral("kf02"), 8));
        load(rig);
        QVERIFY(rig.controller.command(QStringLiteral("otpexedownupcompare")));
        QVERIFY(rig.runToEnd(TransferThread::otpexeallthread));
        // The thread may be over before the message has reached the prompter, so the test waits
        // for the text and does not expect it at once.
        QVERIFY(rig.drive([&] { return !rig.prompter.texts().isEmpty(); }));
        // Two parts are compared, but a match of both is told with a single message.
        QCOMPARE(rig.prompter.texts(), QStringList{transfertexts::compareOk});
        QCOMPARE(rig.prompter.last()->caption, QStringLiteral("ok message"));
        // 1024 lines of 16 bytes are 16 KB, the whole range from C000 to FFFF, although only the
        // first two lines were written.
        QCOMPARE(rig.view.lists.value(QStringLiteral("otpexereadedit")).size(), 1024);
        QVERIFY(rig.view.lists.value(QStringLiteral("otpexereadedit")).at(1).startsWith(QStringLiteral("C010 31 32 ")));
        QCOMPARE(rig.view.lists.value(QStringLiteral("otpcommandreadedit")).at(16).left(18),
            QStringLiteral("100 FF FF FF FF FF"));
        QVERIFY(!rig.controller.link().boardcomopen(1));
    }

    // A stopped run still goes on to its compare. Nothing has been read back by then, so each part
    // gives its own message about missing data, and neither a match nor a difference is told.
    void stoppedDownloadUploadCompareSaysBothSidesAreEmpty()
    {
        Rig rig;
        QVERIFY(rig.choose(QStringLiteral("kf02"), 8));
        load(rig);
        boardsim::Faults silent;
        silent.noAnswer = true;
        rig.board().setFaults(silent);
        QVERIFY(rig.controller.command(QStringLiteral("otpexedownupcompare")));
        // Waits until something has gone to the silent board, so that the stop meets a run already
        // under way and not one about to start.
        QVERIFY(rig.drive([&] { return !rig.board().transcript().isEmpty(); }));
        QThread::msleep(30);
        rig.controller.stopdownupClick();
        QVERIFY(rig.runToEnd(TransferThread::otpexeallthread));
        QVERIFY(rig.drive([&] { return rig.prompter.texts().size() >= 2; }));
        QCOMPARE(rig.prompter.texts(),
            (QStringList{transfertexts::emptyOtpExeCompare, transfertexts::emptyOtpInformationAfterDownload}));
    }
};

// The hidden "Mask Code" button sends its test record on the open port; a
// record that did not go out (the device went under the open handle) is
// told as a transfer tells a lost port, and nothing more is sent.
class MaskCodeTest : public QObject {
    Q_OBJECT
private slots:
    // Runs the same click twice, each time with a new Rig: first on a working port, where the
    // record must arrive, then on a port closed behind the link's back, where one message must
    // appear and the line must be free again.
    void aRecordThatDidNotGoIsTold()
    {
        for (const bool lost : {false, true}) {
            Rig rig(BoardMode::Otp);
            QVERIFY(rig.choose(QStringLiteral("kf02"), 8));
            rig.controller.link().openboardport();
            // The test shares ownership of the port object, so it can close the very port that the
            // link goes on holding. The link is not told, which is how a device vanishing under an
            // open handle looks to the sender.
            const std::shared_ptr<korvan::link::SerialPort> port = rig.controller.link().port();
            QVERIFY(port);
            if (lost)
                port->close();
            rig.controller.pages().Button1Click();
            // Five header bytes and then the data 00 to 09; the fourth header byte, 0x0A, is the
            // length of 10. The local name hides the helper record() within the loop body.
            const QByteArray record = bytes({0x10, 0x00, 0x00, 0x0A, 0x00}) + ramp(0, 10);
            if (!lost) {
                QCOMPARE(rig.board().frames(), QList<QByteArray>{record});
                QVERIFY(rig.prompter.records.isEmpty());
                continue;
            }
            QVERIFY(rig.board().frames().isEmpty());
            QCOMPARE(rig.prompter.records.size(), 1);
            QVERIFY2(rig.prompter.last()->text.startsWith(QStringLiteral("Mask Code: the serial port was lost")),
                qPrintable(rig.prompter.last()->text));
            // The port is free for the next command.
            QVERIFY(rig.controller.link().line().take(QStringLiteral("next")));
        }
    }
};

// The page commands talk to no board: one installation serves every case.
class PageCommandTest : public QObject {
    Q_OBJECT
private:
    // Made once in initTestCase and shared by all rows of all tests in this class, so whatever
    // fresh() does not clear is carried from one row to the next.
    std::unique_ptr<Rig> m_rig;
    // Has to be called at the start of a test, before any list is filled, since it empties the
    // lists as well. The chosen chip is kept. If a test starts to check another part of the view,
    // that part needs clearing here too, or a result from an earlier row could satisfy the check.
    Rig& fresh()
    {
        Rig& rig = *m_rig;
        rig.view.lists.clear();
        rig.view.page.clear();
        rig.view.tabs.clear();
        rig.view.fronts.clear();
        rig.view.finds.clear();
        rig.view.searchDown.clear();
        rig.prompter.records.clear();
        rig.board().clearTranscript();
        return rig;
    }

private slots:
    void initTestCase()
    {
        m_rig = std::make_unique<Rig>();
        QVERIFY(m_rig->choose(QStringLiteral("kf02"), 8));
    }
    // Qt Test calls this after the last test of the class, so the Rig is torn down there and not
    // left to the destructor of the test object.
    void cleanupTestCase() { m_rig.reset(); }

    void checkBlank_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("page");
        QStringList at2a = blankDump(4096);
        putBytes(at2a, 0x2A7, hexData("00"));
        QStringList first = blankDump(3);
        putBytes(first, 0x0000, hexData("FE"));
        QStringList shortLine = blankDump(3);
        shortLine[1].chop(3);
        QTest::newRow("all blank") << "checkblankbody" << "bodyreadeditbox" << blankDump(4096) << "all are blank"
                                   << "bodycodesheet";
        QTest::newRow("line 2A") << "checkblankxilinx1" << "circuitreadeditbox" << at2a << "2B0 are not blank "
                                 << "circuitsheet";
        QTest::newRow("line 0") << "checkblankmaskoption" << "maskreadeditbox" << first << "10 are not blank "
                                << "masksheet";
        QTest::newRow("short line") << "checkblankxilinx2" << "circuit2readeditbox" << shortLine
                                    << "20 are not blank " << "circuit2sheet";
        QTest::newRow("empty otp") << "checkblankotp" << "otpexereadeditbox" << QStringList{}
                                   << "Please upload otp data,otherwise it is empity now" << "otpexesheet";
        QTest::newRow("empty 4 bit") << "checkblank4bit" << "bit4readeditbox" << QStringList{}
                                     << "Please upload 4bit data,otherwise it is empity now" << "bit4cpusheet";
        QTest::newRow("erased 4 bit words")
            << "checkblank4bit" << "bit4readeditbox"
            << QStringList{QStringLiteral("000") + QStringLiteral(" FFFF").repeated(16) + QLatin1Char(' ')}
            << "all are blank" << "bit4cpusheet";
    }

    void checkBlank()
    {
        QFETCH(QString, item);
        QFETCH(QString, list);
        QFETCH(QStringList, lines);
        QFETCH(QString, message);
        QFETCH(QString, page);
        Rig& rig = fresh();
        rig.view.lists[list] = lines;
        QVERIFY(rig.controller.pages().checkblank(item));
        QCOMPARE(rig.prompter.texts(), QStringList{message});
        QCOMPARE(rig.view.page, page);
        if (item == QLatin1String("checkblankotp"))
            QVERIFY(rig.view.tabs.value(QStringLiteral("otpexesheet")));
        // The check works on the lists already in the window; it must not start a transfer to
        // fetch newer data.
        QVERIFY(rig.board().frames().isEmpty());
    }

    void byteCompare_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("first");      // first write line compared
        QTest::addColumn<int>("wrong");      // the address made to differ; -1: none
        QTest::addColumn<bool>("down");
        QTest::addColumn<int>("caret");
        QTest::newRow("body ok") << "compare8bitbodycode" << "bodywriteeditbox" << "bodyreadeditbox"
                                 << "bodyreadedit" << "bodyupfinddialog" << 0 << -1 << false << 0;
        // 0x105: line 16, letter 5 + 15 = 20, position 16 * 54 - 16 + 20.
        QTest::newRow("body at 105") << "bodyupcomparepop" << "bodywriteeditbox" << "bodyreadeditbox"
                                     << "bodyreadedit" << "bodyupfinddialog" << 0 << 0x105 << false << 868;
        QTest::newRow("body at 105, down") << "compare8bitbodycode" << "bodywriteeditbox" << "bodyreadeditbox"
                                           << "bodyreadedit" << "bodyupfinddialog" << 0 << 0x105 << true << 866;
        // 0x0E: line 0, letter 4 + 42 = 46; the record runs on into line 1.
        QTest::newRow("circuit at 0E") << "comparecircuitxilinxcode" << "circuitwriteedit" << "circuitreadedit"
                                       << "circuitreadedit" << "circuitupfinddialog" << 1 << 0x0E << false << 46;
        QTest::newRow("circuit at 11") << "circuitupcomparepop" << "circuitwriteedit" << "circuitreadedit"
                                       << "circuitreadedit" << "circuitupfinddialog" << 1 << 0x11 << false
                                       << 53 + 4 + 3;
    }

    void byteCompare()
    {
        QFETCH(QString, item);
        QFETCH(QString, write);
        QFETCH(QString, read);
        QFETCH(QString, edit);
        QFETCH(QString, dialog);
        QFETCH(int, first);
        QFETCH(int, wrong);
        QFETCH(bool, down);
        QFETCH(int, caret);
        Rig& rig = fresh();
        QStringList lines;
        if (first == 1)
            lines.append(QStringLiteral(":020000040000FA"));
        lines << hexLine(0x0008, ramp(0xA0)) << hexLine(0x0100, ramp(0xB0)) << kEnd;
        rig.view.lists[write] = lines;
        QStringList dump = blankDump(4096);
        putBytes(dump, 0x0008, ramp(0xA0));
        putBytes(dump, 0x0100, ramp(0xB0));
        // Each address used here holds something other than 00 in the written data, for example B5
        // at 0x105 and A6 at 0x0E, so putting 00 there always makes a real difference.
        if (wrong >= 0)
            putBytes(dump, wrong, hexData("00"));
        // The compare and the search that follows can work on different lists, the box and the
        // visible edit, so both get the same dump, the wrong byte included.
        rig.view.lists[read] = dump;
        rig.view.lists[edit] = dump;
        rig.view.searchDown[dialog] = down;
        // The return value is true for a difference as well, so it tells nothing about the
        // outcome; that has to be taken from the prompter.
        QVERIFY(rig.controller.pages().compare(item));
        if (wrong < 0) {
            QCOMPARE(rig.prompter.texts(), QStringList{"compare ok,no error found"});
            QCOMPARE(rig.prompter.last()->caption, QStringLiteral("ok message"));
            QVERIFY(rig.view.finds.isEmpty());
            return;
        }
        QCOMPARE(rig.prompter.texts(), QStringList{"compare error"});
        QCOMPARE(rig.prompter.last()->caption, QStringLiteral("error message"));
        QCOMPARE(rig.view.finds.size(), 1);
        const FakeView::FindRun& run = rig.view.finds.first();
        QCOMPARE(run.dialog, dialog);
        QCOMPARE(run.edit, edit);
        QCOMPARE(run.caret, caret);
        // The search looks for what was read back, not for what was written. "00" also occurs in
        // printed addresses such as 100, so the starting caret decides whether the field or some
        // address is found.
        QCOMPARE(run.text, QStringLiteral("00"));
        // Searching down from the blank in front, the step lands on the field itself.
        QVERIFY(run.found);
        if (down)
            QCOMPARE(run.selStart, caret + 1);
    }

    // An OTP compare gives two messages, one for each of its parts, while the row for the OTP body
    // expects no message at all.
    void compareWithoutAReadBack_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("body") << "compare8bitbodycode" << QStringList{transfertexts::empty8bitCompare};
        QTest::newRow("circuit") << "comparecircuitxilinxcode" << QStringList{transfertexts::emptyCircuitCompare};
        QTest::newRow("ICE circuit") << "circuit2upcomparepop" << QStringList{transfertexts::emptyCircuit2Compare};
        QTest::newRow("4 bit") << "compare4bitbodycode" << QStringList{transfertexts::empty4bitCompare};
        QTest::newRow("otp") << "compareotpexecode"
                             << QStringList{transfertexts::emptyOtpExeCompare,
                                    transfertexts::emptyOtpInformationCompare};
        QTest::newRow("otp body") << "compareotpbodycode" << QStringList{};
    }

    void compareWithoutAReadBack()
    {
        QFETCH(QString, item);
        QFETCH(QStringList, messages);
        Rig& rig = fresh();
        // The body's written list is filled, so in that row the missing read-back alone is the
        // reason for the message. In the other rows both sides are empty.
        rig.view.lists[QStringLiteral("bodywriteeditbox")] = {hexLine(0, ramp(1)), kEnd};
        // True is returned even though there was nothing to compare.
        QVERIFY(rig.controller.pages().compare(item));
        QCOMPARE(rig.prompter.texts(), messages);
    }

    // Every compare of the window against read-backs that hold fields that
    // did not come ("XX" from a short reply, a word of one pass, a line cut
    // short, a line missing): such a field is never equal to what was
    // written, whatever that is (00 and FF among it), and the compare says
    // so where it is.
    void fieldsThatDidNotComeNeverCompareEqual_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("how");    // "XX", "word of one pass", "cut", "missing"
        QTest::addColumn<int>("value");     // the byte (or word) written there
        QTest::addColumn<QString>("message");
        // Five of the names are commands of the window. "otp information" is not: the test turns
        // it into compareotpexecode and then fills the information lists in place of the writer
        // program's.
        const struct {
            const char* item;
            const char* message;
        } compares[] = {{"compare8bitbodycode", "compare error"}, {"comparecircuitxilinxcode", "compare error"},
            {"comparecircuitxilinxicecode", "compare error"}, {"compare4bitbodycode", "compare error"},
            {"compareotpexecode", "compare error for otp exe"}, {"otp information", "compare error for otp information"}};
        // Five byte compares with three ways and three values give 45 rows, and the word compare
        // adds 12 for its four ways, 57 in all. The values 00 and FF (FFFF for words) are there
        // because a field that cannot be read could easily be turned into one of them and then
        // match by accident.
        for (const auto& c : compares) {
            const bool words = QLatin1String(c.item) == QLatin1String("compare4bitbodycode");
            QStringList hows{"XX", "cut", "missing"};
            if (words)
                hows << "word of one pass";
            for (const QString& how : hows)
                for (const int value : {0x00, words ? 0xFFFF : 0xFF, words ? 0x0034 : 0x34})
                    QTest::addRow("%s, %s, %X", c.item, qPrintable(how), value)
                        << QString::fromLatin1(c.item) << how << value << QString::fromLatin1(c.message);
        }
    }
    void fieldsThatDidNotComeNeverCompareEqual()
    {
        QFETCH(QString, item);
        QFETCH(QString, how);
        QFETCH(int, value);
        QFETCH(QString, message);
        Rig& rig = fresh();
        const bool words = item == QLatin1String("compare4bitbodycode");
        const bool otpexe = item == QLatin1String("compareotpexecode");
        const bool otpinfo = item == QLatin1String("otp information");
        // The record written: 16 bytes (8 words) from 0x20 (0xC020 for the
        // OTP writer program), byte (word) 5 the value.
        QByteArray data = ramp(0x40);
        data[5] = char(value);
        const int address = otpexe ? 0xC020 : 0x20;
        QStringList write;
        if (item == QLatin1String("comparecircuitxilinxcode") || item == QLatin1String("comparecircuitxilinxicecode"))
            write.append(QStringLiteral(":020000040000FA"));
        // The word list replaces what was collected so far, as its format has no hex header or end
        // line. Word 5 would be 4545 in the pattern and is replaced by the value in four digits,
        // so 0x34 becomes 0034.
        if (words) {
            write = {QStringLiteral("@FFFF"), QStringLiteral("@0020  4040  4141  4242  4343  4444  %1  4646  4747")
                                                  .arg(value, 4, 16, QLatin1Char('0'))
                                                  .toUpper()};
        } else {
            write << hexLine(address, data);
            // The ICE circuit's compare leaves the last two lines out.
            if (item == QLatin1String("comparecircuitxilinxicecode"))
                write << QStringLiteral(":020000040001F9");
            write << kEnd;
        }
        // The dump: what was written, but for the field of byte (word) 5.
        QStringList dump;
        if (words) {
            for (int n = 0; n < 4; ++n) {
                QString line = QString::number(n * 16, 16).toUpper().rightJustified(3, QLatin1Char('0')) + QLatin1Char(' ');
                for (int i = 0; i < 16; ++i)
                    line += QStringLiteral("FFFF ");
                dump.append(line);
            }
            for (int i = 0; i < 8; ++i)
                putField(dump, 2, i, i == 5 ? QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper()
                                            : QStringLiteral("%1%1").arg(0x40 + i, 2, 16, QLatin1Char('0')).toUpper());
        } else if (otpexe) {
            // This dump starts at C000, and putBytes counts from the first line, so the record at
            // C020 is put in at 0x20.
            for (int n = 0; n < 4; ++n)
                dump.append(QString::number(0xC000 + n * 16, 16).toUpper() + QLatin1Char(' ') + QStringLiteral("FF ").repeated(16));
            putBytes(dump, 0x20, data);
        } else {
            dump = blankDump(4);
            putBytes(dump, 0x20, data);
        }
        if (how == QLatin1String("XX"))
            putField(dump, 2, 5, words ? QStringLiteral("XXXX") : QStringLiteral("XX"));
        else if (how == QLatin1String("word of one pass"))
            putField(dump, 2, 5, QStringLiteral("XX%1").arg(value & 0xFF, 2, 16, QLatin1Char('0')).toUpper());
        else if (how == QLatin1String("cut"))
            dump[2].truncate(dump[2].indexOf(QLatin1Char(' ')) + 1 + (words ? 5 : 3) * 5);
        else
            dump = dump.mid(0, 2);

        // The lists do not follow one naming pattern: some compares take the edit and others its
        // box. A wrong name here would leave one side empty and bring up the message for missing
        // data in place of the expected one.
        const QString writelist = otpexe ? QStringLiteral("otpexewriteedit")
            : otpinfo                    ? QStringLiteral("otpcommandwriteedit")
            : words                      ? QStringLiteral("bit4writebox")
            : item == QLatin1String("compare8bitbodycode") ? QStringLiteral("bodywriteeditbox")
            : item == QLatin1String("comparecircuitxilinxcode") ? QStringLiteral("circuitwriteedit")
                                                                : QStringLiteral("circuit2writeeditbox");
        const QString readlist = otpexe ? QStringLiteral("otpexereadeditbox")
            : otpinfo                   ? QStringLiteral("otpcommandreadedit")
            : words                     ? QStringLiteral("bit4readeditbox")
            : item == QLatin1String("compare8bitbodycode") ? QStringLiteral("bodyreadeditbox")
            : item == QLatin1String("comparecircuitxilinxcode") ? QStringLiteral("circuitreadedit")
                                                                : QStringLiteral("circuit2readeditbox");
        rig.view.lists[writelist] = write;
        rig.view.lists[readlist] = dump;
        // The OTP command compares both parts in one go, so the part not under test needs data
        // that matches; otherwise its own message would mix with the one looked for.
        if (otpexe) {
            // The information compares equal: only the writer program differs.
            rig.view.lists[QStringLiteral("otpcommandwriteedit")] = {hexLine(0, ramp(1)), kEnd};
            QStringList info = blankDump(1);
            putBytes(info, 0, ramp(1));
            rig.view.lists[QStringLiteral("otpcommandreadedit")] = info;
        }
        QVERIFY(rig.controller.pages().compare(otpinfo ? QStringLiteral("compareotpexecode") : item));
        const QStringList told = rig.prompter.texts();
        QVERIFY2(told.contains(message), qPrintable(told.join(QLatin1Char('|'))));
        // In the writer program rows the information part matches and may say so itself, so the ok
        // text is ruled out for the other rows only.
        if (!otpexe)
            QVERIFY2(!told.contains(transfertexts::compareOk), qPrintable(told.join(QLatin1Char('|'))));
        QVERIFY(rig.board().frames().isEmpty());
    }

    void fourBitCompareReadsWords()
    {
        Rig& rig = fresh();
        rig.view.lists[QStringLiteral("bit4writebox")] = {QStringLiteral("@FFFF"),
            QStringLiteral("@0000  1234  5678  9ABC  DEF0  0102  0304  0506  0708"),
            QStringLiteral("@1000  AAAA  AAAA  AAAA  AAAA  AAAA  AAAA  AAAA  AAAA"),
            QStringLiteral("@1800  0F0F  1E1E  2D2D  3C3C  4B4B  5A5A  6969  7878")};
        QStringList dump;
        for (int n = 0; n < 384; ++n) {
            const int address = n < 256 ? n * 16 : 0x1800 + (n - 256) * 16;
            QString line = QString::number(address, 16).toUpper().rightJustified(3, QLatin1Char('0'));
            line += QLatin1Char(' ');
            for (int i = 0; i < 16; ++i)
                line += QStringLiteral("FFFF ");
            dump.append(line);
        }
        dump[0] = QStringLiteral("000 1234 5678 9ABC DEF0 0102 0304 0506 0708") + QStringLiteral(" FFFF").repeated(8)
            + QLatin1Char(' ');
        dump[256] = QStringLiteral("1800 0F0F 1E1E 2D2D 3C3C 4B4B 5A5A 6969 7878") + QStringLiteral(" FFFF").repeated(8)
            + QLatin1Char(' ');
        rig.view.lists[QStringLiteral("bit4readeditbox")] = dump;
        QVERIFY(rig.controller.pages().compare(QStringLiteral("compare4bitbodycode")));
        QCOMPARE(rig.prompter.texts(), QStringList{"compare ok,no error found"});

        // Word 3 of line 1800: letter 6 + 15 = 21, position 256 * 87 - 256 + 21, less 4 searching down.
        rig.view.searchDown[QStringLiteral("bit4upfinddialog")] = true;
        // Index 20 is the start of word 3: "1800 " takes 5 characters and three words with their
        // blanks take 15. The change from 3C3C to 3C3D touches only the last digit, so the compare
        // has to look at the whole word.
        dump[256].replace(21 - 1, 4, QStringLiteral("3C3D"));
        rig.view.lists[QStringLiteral("bit4readeditbox")] = dump;
        rig.view.lists[QStringLiteral("bit4read")] = dump;
        QVERIFY(rig.controller.pages().compare(QStringLiteral("bit4upcomparepop")));
        QCOMPARE(rig.prompter.texts().last(), QStringLiteral("compare error"));
        QCOMPARE(rig.view.finds.last().caret, 256 * 87 - 256 + 21 - 4);
        QCOMPARE(rig.view.finds.last().selStart, 256 * 87 - 256 + 21 - 1);
        QCOMPARE(rig.view.finds.last().text, QStringLiteral("3C3D"));
        QVERIFY(rig.view.finds.last().found);
    }

    // Runs the compare twice with the difference first in one part and then in the other, to show
    // which messages and searches each case gives.
    void otpCompareReportsTheWriterProgramFirst()
    {
        Rig& rig = fresh();
        rig.view.lists[QStringLiteral("otpexewriteedit")] = {hexLine(0xC010, ramp(0x30)), kEnd};
        rig.view.lists[QStringLiteral("otpcommandwriteedit")] = {hexLine(0x0105, ramp(0x90, 4)), kEnd};
        QStringList exe;
        for (int n = 0; n < 1024; ++n)
            exe.append(QString::number(0xC000 + n * 16, 16).toUpper() + QLatin1Char(' ')
                + QStringLiteral("FF ").repeated(16));
        putBytes(exe, 0x10, ramp(0x30));
        // Offset 0x13 is address C013, where the written record, starting at C010, has 33.
        putBytes(exe, 0x13, hexData("77"));
        QStringList info = blankDump(256);
        putBytes(info, 0x105, ramp(0x90, 4));
        rig.view.lists[QStringLiteral("otpexereadeditbox")] = exe;
        rig.view.lists[QStringLiteral("otpexereadedit")] = exe;
        rig.view.lists[QStringLiteral("otpcommandreadedit")] = info;
        rig.view.searchDown[QStringLiteral("otpexeupfinddialog")] = false;
        rig.view.searchDown[QStringLiteral("otpinformationfinddialog")] = false;
        QVERIFY(rig.controller.pages().compare(QStringLiteral("compareotpexecode")));
        // Line 1, field 3: 55 + 6 + 9; the information compares equal.
        QCOMPARE(rig.prompter.texts(), (QStringList{"compare error for otp exe", "compare ok,no error found"}));
        // There is one search, for the writer program's difference; the matching information adds
        // a message but no search of its own.
        QCOMPARE(rig.view.finds.size(), 1);
        QCOMPARE(rig.view.finds.first().caret, 55 + 6 + 9);
        QCOMPARE(rig.view.finds.first().text, QStringLiteral("77"));
        QVERIFY(rig.view.fronts.contains(QStringLiteral("otpcommandreadedit")));

        // A difference in the information at 0x107: line 16, character 5 + 21.
        putBytes(info, 0x107, hexData("00"));
        rig.view.lists[QStringLiteral("otpcommandreadedit")] = info;
        // Puts the written value back, so the writer program matches again and the information is
        // the only part that differs.
        putBytes(exe, 0x13, hexData("33"));
        // The box alone is updated, and otpexereadedit still holds the 77. No difference in the
        // writer program is told afterwards, so the compare goes by the box.
        rig.view.lists[QStringLiteral("otpexereadeditbox")] = exe;
        rig.prompter.records.clear();
        rig.view.finds.clear();
        QVERIFY(rig.controller.pages().compare(QStringLiteral("compareotpexecode")));
        // A matching writer program is passed over in silence when the information differs: the
        // one message is the error.
        QCOMPARE(rig.prompter.texts(), QStringList{"compare error for otp information"});
        QCOMPARE(rig.view.finds.first().caret, 848 + 5 + 21);
        QCOMPARE(rig.view.finds.first().dialog, QStringLiteral("otpinformationfinddialog"));
    }
};

class PageFileTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<Rig> m_rig;
    // Clears what these tests look at, which includes the button captions and the calls recorded
    // by the fake windows. The lists are emptied too, so the files and lists of a test have to be
    // set up after this call.
    Rig& fresh()
    {
        Rig& rig = *m_rig;
        rig.view.lists.clear();
        rig.view.page.clear();
        rig.view.tabs.clear();
        rig.view.fronts.clear();
        rig.view.captions.clear();
        rig.prompter.records.clear();
        rig.windows.calls.clear();
        rig.windows.downloadCaption.clear();
        return rig;
    }

private slots:
    void initTestCase()
    {
        m_rig = std::make_unique<Rig>();
        QVERIFY(m_rig->choose(QStringLiteral("kf02"), 8));
    }
    void cleanupTestCase() { m_rig.reset(); }

    void loadingABodyFile_data()
    {
        QTest::addColumn<bool>("fourBit");
        QTest::newRow("8 bit") << false;
        QTest::newRow("4 bit") << true;
    }

    // Goes through the load twice: first with a file that exists, then with one that does not. The
    // second pass relies on the lists left by the first to show that a failed load keeps the old
    // body.
    void loadingABodyFile()
    {
        QFETCH(bool, fourBit);
        Rig& rig = fresh();
        rig.state.downloadcaption = QStringLiteral("download for kf02 ");
        const QString path = rig.install.path(QStringLiteral("mine.obj"));
        const QStringList lines{hexLine(0, ramp(1)), kEnd};
        QVERIFY(korvan::writeTextLines(path, lines));
        // The answer has to be waiting before the click, since the click itself brings up the file
        // dialog.
        rig.prompter.answerFile(path);
        if (fourBit)
            rig.controller.pages().load4bitfileClick();
        else
            rig.controller.pages().bodycodeloadfileClick();
        QCOMPARE(rig.windows.downloadCaption, QStringLiteral("download for kf02 ") + path);
        const QString edit = fourBit ? QStringLiteral("bit4write") : QStringLiteral("bodywriteedit");
        const QString box = fourBit ? QStringLiteral("bit4writebox") : QStringLiteral("bodywriteeditbox");
        QCOMPARE(rig.view.lists.value(edit), lines);
        QCOMPARE(rig.view.lists.value(box), lines);
        QCOMPARE(rig.view.page, fourBit ? QStringLiteral("bit4cpusheet") : QStringLiteral("bodycodesheet"));
        QCOMPARE(rig.windows.calls, QStringList{QStringLiteral("takebody")});
        // The key is on disk before the image is built.
        korvan::Tree saved;
        // The selection file is read again from disk rather than from memory, so a path that was
        // only changed in the loaded tree would not pass.
        QVERIFY(saved.load(rig.install.path(QStringLiteral("icselect.dat"))));
        const auto chip = korvan::findSelectedChip(saved);
        QVERIFY(chip.chipNode);
        QCOMPARE(korvan::localPath(korvan::keyValue(chip.chipNode, fourBit ? QStringLiteral("body4load") : QStringLiteral("bodyload"))),
            path);

        // A file that is not there: the caption says so, nothing else changes.
        rig.windows.calls.clear();
        rig.prompter.answerFile(rig.install.path(QStringLiteral("gone.obj")));
        if (fourBit)
            rig.controller.pages().load4bitfileClick();
        else
            rig.controller.pages().bodycodeloadfileClick();
        // The caption is built anew from the stored beginning, so the path of the file loaded
        // before is gone and the message does not follow it.
        QCOMPARE(rig.windows.downloadCaption,
            QStringLiteral("download for kf02 ") + (fourBit ? "body4 file not found" : "body8 file not found"));
        QCOMPARE(rig.prompter.last()->caption, QStringLiteral("open file not found"));
        QCOMPARE(rig.view.lists.value(box), lines);
        QVERIFY(rig.windows.calls.isEmpty());
    }

    // Each caption belongs to one of two texts. A click changes the caption to the other name and
    // brings the text of that name to the front.
    void switchButtonsAlternate_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("firstText");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("secondText");
        QTest::newRow("otp") << "otpbutton" << "OTP EXE" << "otpexewriteedit" << "OTP Information"
                             << "otpcommandwriteedit";
        QTest::newRow("otp up") << "otpupbutton" << "OTP EXE" << "otpexereadedit" << "OTP Information"
                                << "otpcommandreadedit";
        QTest::newRow("mask") << "maskhiddenbutton" << "mask original" << "maskwriteedit" << "mask add file"
                              << "maskhiddenwrite";
        QTest::newRow("mask up") << "maskhiddenupbutton" << "mask original" << "maskreadedit" << "mask add file"
                                 << "maskhiddenread";
    }

    void switchButtonsAlternate()
    {
        QFETCH(QString, button);
        QFETCH(QString, first);
        QFETCH(QString, firstText);
        QFETCH(QString, second);
        QFETCH(QString, secondText);
        Rig& rig = fresh();
        rig.view.captions[button] = first;
        QVERIFY(rig.controller.pages().switchClick(button));
        QCOMPARE(rig.view.captions.value(button), second);
        QVERIFY(rig.controller.pages().switchClick(button));
        QCOMPARE(rig.view.captions.value(button), first);
        // The first click leads to the second text and the second click back to the first, so the
        // order here is the reverse of the columns.
        QCOMPARE(rig.view.fronts, (QStringList{secondText, firstText}));
    }

    // "ROM download to ICE board" queues the mask and body downloads only
    // when the ROM window has put the chosen ROM's body and options to the
    // system; a cancelled dialog does nothing.
    void romDownloadQueuesTheChainOnlyForAPutRom()
    {
        Rig& rig = fresh();
        const QString rom = rig.install.path(QStringLiteral("code.rom"));
        struct Case {
            QString file;
            bool put;
            QStringList calls;
            int chain;
        };
        // In order: a ROM chosen and put to the system, a ROM chosen but not put, and a cancelled
        // dialog, which gives an empty path and must not reach putRomToSystem at all. A chain
        // value of 0 means queued and -1 means nothing queued.
        const Case cases[] = {
            {rom, true, {"loadRomForDownload", "putRomToSystem"}, 0},
            {rom, false, {"loadRomForDownload", "putRomToSystem"}, -1},
            {QString(), true, {"loadRomForDownload"}, -1},
        };
        for (const Case& c : cases) {
            // The cases share one Rig, so the calls, the path and the chain value are reset by
            // hand. Otherwise the 0 from the first case would still stand when the second expects
            // -1.
            rig.windows.calls.clear();
            rig.state.romfilepath.clear();
            rig.controller.flags().queuedchainstate.store(-1);
            rig.windows.romFile = c.file;
            rig.windows.romPut = c.put;
            rig.controller.pages().ROMdownloadtoICEBoardClick();
            QCOMPARE(rig.windows.calls, c.calls);
            // The chosen path is kept even if the ROM was not put to the system; it is the queued
            // chain that tells the two cases apart.
            QCOMPARE(rig.state.romfilepath, c.file);
            QCOMPARE(rig.controller.flags().queuedchainstate.load(), c.chain);
        }
    }

    void optionFileRequestAndCloseItems()
    {
        Rig& rig = fresh();
        rig.controller.pages().downloadloadoptionfileClick();
        QCOMPARE(rig.windows.calls, QStringList{"loadOptionFileToSystem"});
        QVERIFY(rig.controller.pages().closeClick(QStringLiteral("otpexeupclose")));
        QVERIFY(rig.controller.pages().closeClick(QStringLiteral("otpinformationclose")));
        // The default of true makes a missing entry fail the check: the close item must really
        // have stored false for its tab.
        QCOMPARE(rig.view.tabs.value(QStringLiteral("otpexesheet"), true), false);
        QCOMPARE(rig.view.tabs.value(QStringLiteral("otpbodycodesheet"), true), false);
        rig.controller.pages().hiddenchord();
        QCOMPARE(rig.controller.maskfullview, quint8(1));
    }
};

// The sequences start with the mask download and then go on by step2chain: 0 leads to the ICE
// circuit and 1 to the 4-bit body. The test key leaves out the mask. The tests follow which worker
// threads come into being, since a worker that was never started stays null.
class OneKeyTest : public QObject {
    Q_OBJECT
private slots:
    void maskThenIceCircuit()
    {
        Rig rig(BoardMode::Download, boardsim::BoardKind::Ice);
        QVERIFY(rig.choose(QStringLiteral("kf02"), 8));
        buildmaskoption(rig.state);
        rig.state.step2chain = 0;
        rig.view.lists[QStringLiteral("iceboardbox")] = {hexLine(0x0000, ramp(1)), kEnd};
        rig.view.lists[QStringLiteral("circuit2writeeditbox")] = {QStringLiteral(":020000040000FA"),
            hexLine(0x0000, ramp(0x70)), kEnd, kEnd};
        // A 4-bit body is ready to send, so the check below that cpu4thread was never started
        // shows that the chain value decides and not a lack of data.
        rig.view.lists[QStringLiteral("bit4writebox")] = {QString(),
            QStringLiteral("@0000  1234  5678  9ABC  DEF0  0102  0304  0506  0708")};
        // The mask download is started first and the sequence then follows it; the sequence
        // started here does not launch the mask by itself.
        rig.controller.downloadmaskClick();
        rig.controller.startMaskOptionFastKeyThread();
        // As soon as the circuit's worker exists, the mask thread must already have ended, which
        // shows that the two run one after the other and never share the port.
        QVERIFY(rig.drive([&] { return rig.controller.worker(TransferThread::serial2circuit) != nullptr; }));
        QVERIFY(rig.ended(TransferThread::maskthread));
        QVERIFY(rig.drive([&] { return !rig.controller.sequence().running(); }, 15000));
        QVERIFY(rig.ended(TransferThread::serial2circuit));
        QCOMPARE(flash(rig, Space::Flash1, 4, 0, 16), ramp(0x70));
        QVERIFY(!rig.controller.worker(TransferThread::cpu4thread));
        QVERIFY(!rig.controller.worker(TransferThread::otpexethread));
        QVERIFY(rig.context.select.step2Enabled);
        QVERIFY(!rig.windows.downloadVisible);
    }

    // STEP 2 with no 4-bit body: the refusal ends the sequence, and the OTP
    // writer program is not sent on its own.
    void step2WithoutAFourBitBodySendsNothingMore()
    {
        Rig rig;
        QVERIFY(rig.choose(QStringLiteral("kf02"), 8));
        buildmaskoption(rig.state);
        rig.state.step2chain = 1;
        // Both OTP lists are filled, so the writer program could be sent. That its worker stays
        // null is therefore due to the refusal and not to an empty list.
        rig.view.lists[QStringLiteral("otpexewriteedit")] = {hexLine(0xC000, ramp(0x30)), kEnd};
        rig.view.lists[QStringLiteral("otpcommandwriteedit")] = {hexLine(0x0000, ramp(0x90, 4)), kEnd};
        rig.controller.downloadmaskClick();
        rig.controller.startMaskOptionFastKeyThread();
        QVERIFY(rig.drive([&] { return !rig.controller.sequence().running(); }, 15000));
        QVERIFY(rig.prompter.texts().contains(transfertexts::emptyBody4));
        QVERIFY(!rig.controller.worker(TransferThread::otpexethread));
        QVERIFY(!rig.controller.worker(TransferThread::cpu4thread));
        QVERIFY(!rig.controller.worker(TransferThread::serial2circuit));
        // STEP 2 is enabled again even though the sequence ended in a refusal, so the user can
        // load a body and try once more.
        QVERIFY(rig.context.select.step2Enabled);
    }

    void stopDuringTheFourBitBodyStartsNothingMore()
    {
        Rig rig;
        QVERIFY(rig.choose(QStringLiteral("kf02"), 8));
        buildmaskoption(rig.state);
        rig.state.step2chain = 1;
        rig.view.lists[QStringLiteral("bit4writebox")] = {QString(),
            QStringLiteral("@0000  1234  5678  9ABC  DEF0  0102  0304  0506  0708")};
        rig.view.lists[QStringLiteral("otpexewriteedit")] = {hexLine(0xC000, ramp(0x30)), kEnd};
        rig.controller.downloadmaskClick();
        rig.controller.startMaskOptionFastKeyThread();
        QVERIFY(rig.drive([&] { return rig.controller.worker(TransferThread::cpu4thread) != nullptr; }));
        boardsim::Faults silent;
        silent.noAnswer = true;
        // The board falls silent only now, because the mask download has to succeed before the
        // 4-bit body is started at all. From here on that thread gets no answers, so the stop
        // meets it at work.
        rig.board().setFaults(silent);
        rig.controller.stopdownupClick();
        QVERIFY(rig.drive([&] { return !rig.controller.sequence().running(); }));
        // The sequence may be over before its last thread is, so the workers are waited for before
        // checking that none was started for the OTP program.
        QVERIFY(rig.controller.waitForWorkers(korvan::test::kHangBoundMs));
        QVERIFY(!rig.controller.worker(TransferThread::otpexethread));
        QVERIFY(rig.context.select.step2Enabled);
        QVERIFY(!rig.windows.downloadVisible);
    }

    void testSequenceRunsTheFourBitBodyAlone()
    {
        Rig rig;
        QVERIFY(rig.choose(QStringLiteral("kf02"), 8));
        rig.state.step2chain = 1;
        rig.view.lists[QStringLiteral("bit4writebox")] = {QString(),
            QStringLiteral("@0000  1234  5678  9ABC  DEF0  0102  0304  0506  0708")};
        rig.view.lists[QStringLiteral("otpexewriteedit")] = {hexLine(0xC000, ramp(0x30)), kEnd};
        // No mask download first: the 4-bit body starts at once.
        rig.controller.startMaskOptionTestKeyThread();
        QVERIFY(rig.controller.worker(TransferThread::cpu4thread));
        QVERIFY(!rig.controller.worker(TransferThread::maskthread));
        QVERIFY(rig.drive([&] { return !rig.controller.sequence().running(); }, 15000));
        QVERIFY(rig.ended(TransferThread::cpu4thread));
        // The first two words are 1234 and 5678, and bank 0 of the first flash starts with their
        // low bytes, 34 and 78. The high bytes do not lie between them.
        QCOMPARE(flash(rig, Space::Flash1, 0, 0, 2), hexData("3478"));
        // The OTP list is filled, yet the test sequence stops after the 4-bit body.
        QVERIFY(!rig.controller.worker(TransferThread::otpexethread));
    }

    // With a board that never answers, the sequence gives up while the mask thread is still alive.
    // It must start nothing further, leave STEP 2 disabled and keep the download window open, so
    // that the user can still press stop.
    void stalledMaskDownloadChainsNothing()
    {
        Rig rig;
        QVERIFY(rig.choose(QStringLiteral("kf02"), 8));
        buildmaskoption(rig.state);
        rig.state.step2chain = 0;
        boardsim::Faults silent;
        silent.noAnswer = true;
        rig.board().setFaults(silent);
        rig.controller.downloadmaskClick();
        rig.controller.startMaskOptionFastKeyThread();
        QVERIFY(rig.drive([&] { return !rig.controller.sequence().running(); }));
        QVERIFY(!rig.controller.worker(TransferThread::serial2circuit));
        QVERIFY(!rig.context.select.step2Enabled);
        QVERIFY(rig.windows.downloadVisible);
        // The heartbeat has dropped to 0, with no answer from the board to show that the mask
        // download is getting anywhere.
        QCOMPARE(rig.controller.flags().maskheartbeat.load(), quint8(0));
        // The sequence has ended but the mask thread has not, so the test has to stop it and wait
        // for its end before the Rig is destroyed.
        rig.controller.stopdownupClick();
        QVERIFY(rig.runToEnd(TransferThread::maskthread));
    }
};

// A new test class has to be added to this list. The .moc include must stay below the classes:
// they use Q_OBJECT inside a .cpp file, and the code moc generates for them needs their full
// definitions.
KORVAN_TEST_MAIN(CircuitTest, VersionWindowTest, OtpWriterTest, MaskCodeTest, PageCommandTest, PageFileTest, OneKeyTest)

#include "test_transfer_circuitotp.moc"
