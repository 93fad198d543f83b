// The programmer's transfers against the simulated download board: the body
// downloads with the board version record, the mask option download with its
// six passes, the settle delay, Stop, the refusals of every command, the
// board port and the menu sets.
#include "transfertestsupport.h"

#include "support/manualclock.h"
#include "support/programclock.h"

#include "rigdesk/transfer/transferplans.h"
#include "rigdesk/transfer/transfertexts.h"
#include "link/transferend.h"
#include "support/testmain.h"

using namespace rigdesk;
using namespace transfertest;
using korvan::Prompter;

namespace {

// Compared whole with the prompter's text, so the missing space after the comma is part of what
// the tests expect.
const QString kSwitchText = QStringLiteral("Please switch to download mode,and repush the button again");

// Reads the simulated chip directly and leaves no frame in the board's transcript, so it can be
// mixed freely with framesOf(). The space is addressed flat, 64 KB a bank: bank 6, address 0 is
// read at 0x60000.
QByteArray flash(Rig& rig, Space space, int bank, int address, int length)
{
    return rig.board().peek(space, quint32(bank * 0x10000 + address), length);
}

// A small 8-bit body: two full records, one short one, the end record.
struct Body8 {
    // Goes to 0000 and b to 0010, so the two share page 00. The eight bytes of c go to 0100, which
    // gives the label a second page to show and leaves a gap that must stay erased.
    QByteArray a = hexData(QStringLiteral("00112233445566778899AABBCCDDEEFF"));
    QByteArray b = hexData(QStringLiteral("0F1E2D3C4B5A69788796A5B4C3D2E1F0"));
    QByteArray c = hexData(QStringLiteral("DEADBEEF01020304"));
    QStringList lines() const
    {
        // The fourth line is the end record. It closes the list but goes to no flash, so a
        // download of this body sends three record frames.
        return {hexLine(0x0000, a), hexLine(0x0010, b), hexLine(0x0100, c), QStringLiteral(":00000001FF")};
    }
};

// A small 4-bit body: its empty first line and two lines of eight words.
QStringList body4()
{
    // The words are split on their way out: 1234 5678 gives the low bytes 34 78 and the high bytes
    // 12 56. The address counts words, so the second line starts at 0008 after eight of them.
    return {QString(),
        QStringLiteral("@0000  1234  5678  9ABC  DEF0  0102  0304  0506  0708"),
        QStringLiteral("@0008  A1B2  C3D4  E5F6  0718  293A  4B5C  6D7E  8F90")};
}

// Every frame the board received since the start or the last clearTranscript(), in order of
// arrival. A frame the board left unanswered, or died on, is in the list too, which the fault
// tests count on.
QList<QByteArray> framesOf(Rig& rig)
{
    return rig.board().frames();
}

} // namespace

// QtTest runs each private slot as a test of its own; a slot with the same name and "_data"
// supplies its rows. Each test builds a fresh Rig, so no flash content, flag or message carries
// over from one to the next.
class BodyDownloadTest : public QObject {
    Q_OBJECT
private slots:
    void bodyGoesToTheFlashAndTheVersionRecordIsRewritten()
    {
        Rig rig;
        QVERIFY(rig.choose(QStringLiteral("ki02"), 1));
        const Body8 body;
        rig.view.lists[QStringLiteral("bodywriteeditbox")] = body.lines();
        rig.controller.bodycodedownloadClick();
        QCOMPARE(rig.view.page, QStringLiteral("bodycodesheet"));
        // Checked before runToEnd(), while the worker is still there: the lock has to be in place
        // as soon as the click returns, or a second click could start another transfer on the same
        // port.
        QVERIFY(!rig.controller.menuEnabled(QStringLiteral("bodycodedownload")));
        QVERIFY(rig.runToEnd(TransferThread::bodythread));

        // The flash holds the object's records.
        QCOMPARE(flash(rig, Space::Flash1, 0, 0x0000, 16), body.a);
        QCOMPARE(flash(rig, Space::Flash1, 0, 0x0010, 16), body.b);
        QCOMPARE(flash(rig, Space::Flash1, 0, 0x0100, 8), body.c);
        // The eight bytes after the short record are still FF, so the download neither pads a
        // short record to 16 bytes nor writes beyond its length.
        QCOMPARE(flash(rig, Space::Flash1, 0, 0x0108, 8), QByteArray(8, char(0xFF)));

        // Software 00FF differs from the chip's 0001: the record is rewritten
        // with the board's own hardware and circuit bytes.
        const QByteArray rewritten = bytes({0x00, 0x01, 0x03, 0x01, 0x01, 0xFF}) + QByteArray(10, char(0xFF));
        // Bytes 0 and 1 change from 00 FF to 00 01; the rest of the 16 bytes are as the board had
        // them. The record lives in bank 6 of the second flash, apart from the body.
        QCOMPARE(flash(rig, Space::Flash2, 6, 0, 16), rewritten);
        // The order matters as much as the content: the body's flash is erased first, then the
        // version record is read, and its area is erased and rewritten before the first body
        // record goes out.
        const QList<QByteArray> expected = {erasePacket(0x20, 0x20), versionRead(), erasePacket(0xA0, 0xA6),
            record(0x86, 0x0000, rewritten), record(0x00, 0x0000, body.a), record(0x00, 0x0010, body.b),
            record(0x00, 0x0100, body.c)};
        QCOMPARE(framesOf(rig), expected);

        // The version read shows on the version window's page.
        QVERIFY(rig.view.versionPageShown);
        // Seventeen columns for a 16-byte record: the leading 00 is not part of it. The record
        // itself starts with 00 FF, the old software number, which shows that the window gets the
        // record as read, before the rewrite.
        const QString line = QStringLiteral("00 00 FF 03 01 01 FF FF FF FF FF FF FF FF FF FF FF ");
        QCOMPARE(rig.view.lists.value(QStringLiteral("iceversionupreadeditbox")), QStringList{line});
        QCOMPARE(rig.view.lists.value(QStringLiteral("iceversionupread")), QStringList{line});
        // 10H is 16, the length of the record that was read.
        QCOMPARE(rig.view.labels.value(QStringLiteral("iceversionuplabel")), (QStringList{"0H", "10H"}));
        QCOMPARE(rig.view.labels.value(QStringLiteral("iceversionlabel")), QStringList{"0000H"});
        // The download board's circuit version FF differs from the chip's 01.
        QCOMPARE(rig.prompter.texts(),
            QStringList{transfertexts::circuitVersionText(QStringLiteral("01"))});
        QCOMPARE(rig.prompter.last()->caption, QStringLiteral("download board xilinx has new version message "));

        // The command sets the bar back to 0 and the label to 0H; the bar
        // starts at 5, follows the three records the board took (a third
        // each, never full before the end) and ends at its maximum; the
        // label follows the records the board took: the page of each record
        // it answered (its address-high digits and "00H"), to the last one's.
        QCOMPARE(rig.view.progress.value(QStringLiteral("bodyprogress")), (QList<int>{0, 5, 36, 68, 99, -1}));
        // The first 0H comes from the command, the other three from the records at 0000, 0010 and
        // 0100. The first two share a page, so the same text is set twice.
        QCOMPARE(rig.view.labels.value(QStringLiteral("bodylabel")), (QStringList{"0H", "0000H", "0000H", "0100H"}));

        // The end steps: port closed, menus back, stop byte 1.
        QVERIFY(!rig.controller.link().boardcomopen(1));
        QVERIFY(rig.controller.menuEnabled(QStringLiteral("bodycodedownload")));
        // The stop byte is 1 whenever a transfer is not running, whether it finished by itself,
        // lost the board or was stopped.
        QCOMPARE(rig.stopflag(TransferThread::bodythread), quint8(1));

        // A second run reads no version record.
        rig.board().clearTranscript();
        rig.controller.bodycodedownloadClick();
        QVERIFY(rig.runToEnd(TransferThread::bodythread));
        // Four frames are the erase and the three records. The first run marked the version check
        // as done for this command class, so the record goes out straight after the erase.
        QCOMPARE(framesOf(rig).size(), 4);
        QCOMPARE(framesOf(rig).at(1), record(0x00, 0x0000, body.a));
    }

    // The version record the board did not take, lost with it or left
    // unanswered: the version window's label names nothing and its bar
    // stays short of full; nothing of the body follows.
    void versionRecordNotTakenLeavesItsLabel_data()
    {
        // Both rows stop at the fourth frame. A lost board and a silent one end the wait in
        // different ways, but the window has to look the same after either.
        QTest::addColumn<bool>("lost");
        QTest::newRow("the board lost at the record") << true;
        QTest::newRow("the record unanswered") << false;
    }
    void versionRecordNotTakenLeavesItsLabel()
    {
        QFETCH(bool, lost);
        Rig rig;
        QVERIFY(rig.choose(QStringLiteral("ki02"), 1));
        boardsim::Faults faults;
        // The erase, the version read, the version area's erase, the record.
        if (lost)
            faults.dieAfter = 4;
        else
            faults.silentAfter = 3;
        // The faults count frames from the first one the board gets, so they must be in place
        // before the click: dieAfter 4 kills the board on the version record, silentAfter 3
        // answers three frames and keeps quiet on that same record.
        rig.board().setFaults(faults);
        rig.view.lists[QStringLiteral("bodywriteeditbox")] = Body8().lines();
        rig.controller.bodycodedownloadClick();
        QVERIFY(rig.runToEnd(TransferThread::bodythread));
        QCOMPARE(framesOf(rig).size(), 4);
        // The first byte of a frame is its command, and 86 is the write of the version record. The
        // cast is needed because QCOMPARE wants the same type on both sides and at() gives a char.
        QCOMPARE(framesOf(rig).at(3).at(0), char(0x86));
        // An empty list means the label was never set at all, not that it was set to an empty
        // text.
        QCOMPARE(rig.view.labels.value(QStringLiteral("iceversionlabel")), QStringList());
        // Full can be recorded in two ways, as -1 for the maximum or as a plain 100, so both are
        // ruled out.
        QVERIFY(!rig.view.progress.value(QStringLiteral("iceversionprogress")).contains(-1));
        QVERIFY(!rig.view.progress.value(QStringLiteral("iceversionprogress")).contains(100));
    }

    // In the two byte columns an empty value is a marker and not data: an empty record leaves the
    // board's default in place, an empty rewritten means the record must come out unchanged.
    void versionRecordCheck_data()
    {
        QTest::addColumn<bool>("iceBoard");
        QTest::addColumn<QByteArray>("record");      // empty: the board's default
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QByteArray>("rewritten");   // empty: not rewritten

        const QByteArray filler(10, char(0xFF));
        // The default record has FF as its sixth byte where the chip wants 01, hence the circuit
        // message. The rewrite corrects the software bytes alone and leaves that FF standing.
        QTest::newRow("download board, old software") << false << QByteArray()
                                                      << QStringList{transfertexts::circuitVersionText("01")}
                                                      << bytes({0x00, 0x01, 0x03, 0x01, 0x01, 0xFF}) + filler;
        // The software bytes 00 01 already match, so nothing is rewritten, even though the fourth
        // byte is 02 and the chip wants 01. A hardware difference is only told. The sixth byte is
        // 01, so no circuit message comes with it.
        QTest::newRow("same software, other hardware")
            << false << bytes({0x00, 0x01, 0x03, 0x02, 0x01, 0x01}) + filler
            << QStringList{transfertexts::hwVersionText("01")} << QByteArray();
        // Same old software number, but on the ICE board the FF in the sixth byte raises no
        // circuit message. The third and fifth bytes, 04 and 02, are this board's own and must
        // survive the rewrite.
        QTest::newRow("ICE board, old software")
            << true << QByteArray() << QStringList{} << bytes({0x00, 0x01, 0x04, 0x01, 0x02, 0xFF}) + filler;
    }

    void versionRecordCheck()
    {
        QFETCH(bool, iceBoard);
        QFETCH(QByteArray, record);
        QFETCH(QStringList, messages);
        QFETCH(QByteArray, rewritten);
        Rig rig(BoardMode::Download, iceBoard ? boardsim::BoardKind::Ice : boardsim::BoardKind::Download);
        QVERIFY(rig.choose(QStringLiteral("ki02"), 1));
        if (!record.isEmpty())
            rig.board().poke(Space::Flash2, 6 * 0x10000, record);
        // Has to be taken after the poke and before the click: it is the expected value for the
        // rows in which nothing is rewritten.
        const QByteArray before = flash(rig, Space::Flash2, 6, 0, 16);
        rig.view.lists[QStringLiteral("bodywriteeditbox")] = Body8().lines();
        rig.controller.bodycodedownloadClick();
        QVERIFY(rig.runToEnd(TransferThread::bodythread));
        QCOMPARE(rig.prompter.texts(), messages);
        QCOMPARE(flash(rig, Space::Flash2, 6, 0, 16), rewritten.isEmpty() ? before : rewritten);
        // The erase of the version area goes out exactly when a rewrite follows. An erase without
        // one would leave the board with no version record.
        QCOMPARE(framesOf(rig).contains(erasePacket(0xA0, 0xA6)), !rewritten.isEmpty());
    }

    // A short reply to the version read is no record and ends the download
    // there, told once in the command's words: nothing is rewritten, no
    // record goes out, the bar is not full; the next run checks again.
    void shortVersionReplyEndsTheDownload()
    {
        Rig rig;
        QVERIFY(rig.choose(QStringLiteral("ki02"), 1));
        boardsim::Faults faults;
        // The reply stops after five of the 16 record bytes, so the software, hardware and some
        // further bytes are there. A partial record must still not be compared or used for a
        // rewrite.
        faults.shortReply = 5;
        rig.board().setFaults(faults);
        rig.view.lists[QStringLiteral("bodywriteeditbox")] = Body8().lines();
        rig.controller.bodycodedownloadClick();
        QVERIFY(rig.runToEnd(TransferThread::bodythread));
        QCOMPARE(rig.prompter.texts(), QStringList{transfertexts::versionShortReply(QStringLiteral("Download 8 bit"), 5)});
        QCOMPARE(rig.prompter.last()->caption, transfertexts::versionReadCaption);
        QVERIFY(rig.prompter.last()->text.startsWith(QStringLiteral("Download 8 bit: the board version record came short")));
        // After the leading 00 come the five bytes that arrived, 00 FF 03 01 01; the eleven that
        // did not are shown as XX, so a missing byte cannot be mistaken for an erased FF.
        QCOMPARE(rig.view.lists.value(QStringLiteral("iceversionupreadeditbox")),
            QStringList{"00 00 FF 03 01 01 XX XX XX XX XX XX XX XX XX XX XX "});
        // The body's flash has been erased by then, so the board is left without a body until the
        // next complete download.
        QCOMPARE(framesOf(rig), (QList<QByteArray>{erasePacket(0x20, 0x20), versionRead()}));
        QVERIFY(!rig.view.progress.value(QStringLiteral("bodyprogress")).contains(-1));
        QVERIFY(!rig.controller.link().boardcomopen(1));
        QVERIFY(rig.controller.menuEnabled(QStringLiteral("bodycodedownload")));
        // The check is marked as done only after a whole record was read. Were the flag set here,
        // the next run would skip the version read and the old record would stay.
        QCOMPARE(rig.controller.flags().versioncheck(VersionCheckClass::bodythread).load(), quint8(0));
    }

    void oversizedVersionReplyEndsTheTransferThroughItsEndSteps()
    {
        Rig rig;
        QVERIFY(rig.choose(QStringLiteral("ki02"), 1));
        boardsim::Faults faults;
        // One more than 65535, the most a reply can hold, so the limit is passed whatever the
        // length of the reply proper.
        faults.oversizedReply = 65536;
        rig.board().setFaults(faults);
        rig.view.lists[QStringLiteral("bodywriteeditbox")] = Body8().lines();
        rig.controller.bodycodedownloadClick();
        QVERIFY(rig.runToEnd(TransferThread::bodythread));
        // The same two frames as after a short reply: the transfer ends at the version read, and
        // neither a rewrite nor a body record follows.
        QCOMPARE(framesOf(rig), (QList<QByteArray>{erasePacket(0x20, 0x20), versionRead()}));
        // The early end still has to pass through the common end steps. If it skipped them, the
        // port would stay open and the menus locked with no thread left to release them.
        QVERIFY(!rig.controller.link().boardcomopen(1));
        QVERIFY(rig.controller.menuEnabled(QStringLiteral("bodycodedownload")));
        // The end is told, as a read-back block's oversized reply is.
        QCOMPARE(rig.prompter.records.size(), 1);
        QCOMPARE(rig.prompter.last()->caption, QStringLiteral("board reply"));
        // The board's 65536 extra bytes (its most) come on top of the record's 16.
        QCOMPARE(rig.prompter.last()->text,
            QStringLiteral("Download 8 bit: the board sent 65552 bytes, more than a reply can hold (65535); they were "
                           "discarded and the transfer has ended.\n please check the board and repush the button again"));
    }

    // The words go out as low bytes to the first flash, high bytes to the same flash 0x8000
    // higher, and high bytes once more to the second flash, which needs an erase of its own before
    // that third pass.
    void fourBitBodyInThreePasses()
    {
        Rig rig;
        QVERIFY(rig.choose(QStringLiteral("kf02"), 8));
        rig.view.lists[QStringLiteral("bit4writebox")] = body4();
        rig.controller.download4bitClick();
        QVERIFY(rig.runToEnd(TransferThread::cpu4thread));
        // Built by hand from body4(): the high and low byte of each word, in word order. The word
        // 1234 puts 12 first in high1 and 34 first in low1.
        const QByteArray low1 = hexData("3478BCF002040608"), high1 = hexData("12569ADE01030507");
        const QByteArray low2 = hexData("B2D4F6183A5C7E90"), high2 = hexData("A1C3E507294B6D8F");
        const QList<QByteArray> frames = framesOf(rig);
        QCOMPARE(frames.size(), 11);  // erase, version, rewrite (2), 2 + 2 records, erase, 2 records
        QCOMPARE(frames.at(0), erasePacket(0x20, 0x20));
        QCOMPARE(frames.at(1), versionRead());
        // The first four frames are the erase, the version read and the two of the rewrite; from
        // the fifth on they are the body's. The command byte tells the flashes apart: 00 writes
        // the first one, 80 the second.
        QCOMPARE(frames.mid(4),
            (QList<QByteArray>{record(0x00, 0x0000, low1), record(0x00, 0x0008, low2), record(0x00, 0x8000, high1),
                record(0x00, 0x8008, high2), erasePacket(0xA0, 0xA0), record(0x80, 0x0000, high1),
                record(0x80, 0x0008, high2)}));
        // Eight words fill eight bytes of each half, so the second line's bytes follow directly at
        // 0008 and the 16 bytes read as one run.
        QCOMPARE(flash(rig, Space::Flash1, 0, 0x0000, 16), low1 + low2);
        QCOMPARE(flash(rig, Space::Flash1, 0, 0x8000, 16), high1 + high2);
        QCOMPARE(flash(rig, Space::Flash2, 0, 0x0000, 16), high1 + high2);
        QCOMPARE(rig.view.progress.value(QStringLiteral("cpu4progress")).last(), -1);
        // Each pass's label runs to the last word the board took: 0008 to 000F.
        QCOMPARE(rig.view.labels.value(QStringLiteral("cpu4label")),
            (QStringList{"0H", "0000H", "0000H", "0000H", "0000H", "0000H", "0000H"}));
    }

    // The board dies under a body download: the lost port is told once,
    // and the bar keeps the last value the transfer gave it (never its
    // maximum, never a later phase's start; the command first set it to 0):
    // what the board took of the whole download, every phase counted.
    void boardLostMidDownload_data()
    {
        QTest::addColumn<bool>("fourBit");
        QTest::addColumn<int>("dieAfter");
        QTest::addColumn<QList<int>>("bar");
        // 8-bit: erase, version read, erase, rewrite, then the records.
        QTest::newRow("8-bit, second record") << false << 6 << QList<int>{0, 5, 36};
        QTest::newRow("8-bit, version read") << false << 2 << QList<int>{0, 5};
        // 4-bit: the second low-byte record; the high bytes never start.
        QTest::newRow("4-bit, low bytes") << true << 6 << QList<int>{0, 5, 20};
        // Frame 9 is the erase after four preliminary frames and four records. Four of six taken
        // gives 5 + 95 * 4 / 6, rounded down to 68, and the bar does not start again for the third
        // pass.
        QTest::newRow("4-bit, second flash erase") << true << 9 << QList<int>{0, 5, 20, 36, 52, 68};
    }
    void boardLostMidDownload()
    {
        QFETCH(bool, fourBit);
        QFETCH(int, dieAfter);
        QFETCH(QList<int>, bar);
        Rig rig;
        boardsim::Faults faults;
        // The frame with this number still reaches the board and is the one it dies on, so the
        // transcript ends with it.
        faults.dieAfter = dieAfter;
        rig.board().setFaults(faults);
        TransferThread kind = TransferThread::bodythread;
        QString progress = QStringLiteral("bodyprogress");
        if (fourBit) {
            QVERIFY(rig.choose(QStringLiteral("kf02"), 8));
            rig.view.lists[QStringLiteral("bit4writebox")] = body4();
            rig.controller.download4bitClick();
            kind = TransferThread::cpu4thread;
            progress = QStringLiteral("cpu4progress");
        } else {
            QVERIFY(rig.choose(QStringLiteral("ki02"), 1));
            rig.view.lists[QStringLiteral("bodywriteeditbox")] = Body8().lines();
            rig.controller.bodycodedownloadClick();
        }
        QVERIFY(rig.runToEnd(kind));
        QVERIFY(rig.board().dead());
        // Nothing may be sent once the board is gone; a retry or a later pass would show up here
        // as an extra frame.
        QCOMPARE(framesOf(rig).size(), dieAfter);
        // (The version messages of the check may come before it.)
        const QString command = fourBit ? QStringLiteral("Download 4 bit") : QStringLiteral("Download 8 bit");
        // Both the wait that failed and the end of the transfer could report the loss, so the
        // messages are counted, and the loss has to be the last of them.
        QCOMPARE(lossesOf(rig.prompter.texts(), command), 1);
        QVERIFY(isLoss(rig.prompter.last()->text, command));
        QCOMPARE(rig.prompter.last()->caption, QStringLiteral("rs232"));
        // The whole history is compared, not just the last value, so a bar that jumped to full or
        // went back in between would fail too.
        QCOMPARE(rig.view.progress.value(progress), bar);
        QVERIFY(rig.controller.menuEnabled(fourBit ? QStringLiteral("download4bit") : QStringLiteral("bodycodedownload")));
        QCOMPARE(rig.stopflag(kind), quint8(1));
    }

    // A Stop while the board keeps a record's answer: the label names the
    // last byte of the record before it, the last one the board took, and
    // the bar stands where that record brought it.
    void aStopShowsWhatTheBoardTook()
    {
        // The waits' bounds never pass (the clock stands still); the
        // window's timer still ends the settle delay, a tick a turn.
        korvan::test::ProgramClock clock;
        clock.setFrozen(true);
        Rig rig(BoardMode::Download, boardsim::BoardKind::Download, clock);
        QVERIFY(rig.choose(QStringLiteral("ki02"), 1));
        // With the version check marked as done, the transfer goes from the erase straight to the
        // records. That makes the three frames below the erase, record a and record b.
        rig.controller.flags().versioncheck(rigdesk::VersionCheckClass::bodythread) = 1;
        boardsim::Faults faults;
        faults.silentAfter = 2;   // the erase and the first record
        rig.board().setFaults(faults);
        const Body8 body;
        rig.view.lists[QStringLiteral("bodywriteeditbox")] = body.lines();
        rig.controller.bodycodedownloadClick();
        // Frame 3 is record b, which has arrived but gets no answer. Stopping any earlier would
        // end the transfer in another wait and show another label and bar.
        QVERIFY(rig.drive([&] { return rig.board().frames().size() == 3; }));
        rig.controller.stopdownupClick();
        QVERIFY(rig.drive([&] { return rig.ended(TransferThread::bodythread); }));
        // Record b was sent, yet the label and the bar below count just record a: sent is not the
        // same as taken.
        QCOMPARE(framesOf(rig).mid(1), (QList<QByteArray>{record(0x00, 0x0000, body.a), record(0x00, 0x0010, body.b)}));
        QCOMPARE(rig.view.labels.value(QStringLiteral("bodylabel")), (QStringList{"0H", "0000H"}));
        QCOMPARE(rig.view.progress.value(QStringLiteral("bodyprogress")), (QList<int>{0, 5, 36}));
        QCOMPARE(flash(rig, Space::Flash1, 0, 0x0000, 16), body.a);
    }

    // The lists are checked as a whole before anything is opened or sent. A bad line found halfway
    // through would leave the board erased and partly written.
    void emptyAndBrokenListsOpenNoPort_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty 8-bit") << "bodycodedownload" << "bodywriteeditbox" << QStringList{}
                                     << "Please load body file,otherwise it is empity now";
        QTest::newRow("empty 4-bit") << "download4bit" << "bit4writebox" << QStringList{}
                                     << "Please load 4Bit CPU file,otherwise it is empity now";
        // Positions are counted from 1 with the colon included: ":0400000012" takes eleven places,
        // so the G is character 12. The XX further on is not reported, since the first bad letter
        // ends the check. The line number, in contrast, is the index from 0.
        QTest::newRow("bad hex digit") << "bodycodedownload" << "bodywriteeditbox"
                                       << QStringList{":0400000012G45678XX", ":00000001FF"}
                                       << transfertexts::recordError("bodywriteeditbox", 0, ":0400000012G45678XX",
                                              "not a hex letter at character 12");
        // The empty first line is part of a word list and is passed over, so the bad line is
        // reported with index 1.
        QTest::newRow("short word line") << "download4bit" << "bit4writebox"
                                         << QStringList{"", "@0000  1234  5678"}
                                         << transfertexts::recordError("bit4writebox", 1, "@0000  1234  5678",
                                                "not a word line (\"@\", four hex digits of the address and eight "
                                                "words of four hex digits, two blanks before each)");
    }

    void emptyAndBrokenListsOpenNoPort()
    {
        QFETCH(QString, item);
        QFETCH(QString, list);
        QFETCH(QStringList, lines);
        QFETCH(QString, message);
        Rig rig;
        QVERIFY(rig.choose(QStringLiteral("kf02"), 8));
        rig.view.lists[list] = lines;
        // command() returns true although the download is refused: the result says that the item
        // was handled, not that a transfer started.
        QVERIFY(rig.controller.command(item));
        QCOMPARE(rig.prompter.texts(), QStringList{message});
        QVERIFY(!rig.controller.link().boardcomopen(1));
        // Looks from the board's side as well: the port was not opened and closed again in between
        // and left that way.
        QVERIFY(!rig.board().hostConnected());
        QVERIFY(rig.board().frames().isEmpty());
        QVERIFY(rig.controller.menuEnabled(item));
    }
};

class MaskDownloadTest : public QObject {
    Q_OBJECT
private slots:
    void builtMaskOptionFileGoesOutInSixPasses()
    {
        Rig rig;
        // The chip has to be chosen first, because the keys below are written into its node,
        // selectedchipnode.
        QVERIFY(rig.choose(QStringLiteral("kf02"), 8));
        // The mask add file and the touch program turn on passes 2 to 6.
        korvan::writeKey(rig.state.selectedchipnode, QStringLiteral("maskhiddenon"), QStringLiteral("true"));
        rig.state.touchprogramonvalue = QStringLiteral("true");
        const QString idLine = hexLine(0x0020, hexData("11223344"));
        // One record at 0020, in the same hex form as a body line. It becomes pass 5, and a job
        // without it has no id pass.
        rig.state.maskidedit = {idLine};
        // The first line is a heading and sends nothing. The addresses are picked for the page
        // rules: page 01 is moved in pass 6, page 18 in every pass that sends it.
        rig.view.lists[QStringLiteral("maskhiddenwrite")] = {QStringLiteral("kf02 mask add file"),
            QStringLiteral("@0100  1234  5678  9ABC  DEF0  0011  2233  4455  6677"),
            QStringLiteral("@1800  A1B2  C3D4  E5F6  0718  293A  4B5C  6D7E  8F90")};

        // The builder writes the chip's mask option file and shows it.
        buildmaskoption(rig.state);
        QCOMPARE(rig.windows.maskShown, 1);
        const QStringList mask = rig.view.lists.value(QStringLiteral("maskwriteedit"));
        QCOMPARE(mask, rig.state.maskfileedit);
        // Two lines with data and a third that sends nothing, so passes 1 and 4 have two records
        // each.
        QCOMPARE(mask.size(), 3);
        QStringList onDisk;
        // Read back from disk, so the file, the state and the window are all held to the same
        // three lines.
        QVERIFY(korvan::readTextLines(rig.install.path(QStringLiteral("KFX/KF02/kf02mask.hex")), onDisk));
        QCOMPARE(onDisk, mask);
        // The expected frames are made from the builder's own lines. The test checks where and how
        // often they are sent, and does not fix the option bytes themselves.
        const HexRecord option0 = parseHexLine(mask.at(0));
        const HexRecord option1 = parseHexLine(mask.at(1));
        // Guards the comparison below: lines that did not parse would make the expected frames as
        // empty as the sent ones.
        QVERIFY(!option0.data.isEmpty() && !option1.data.isEmpty());

        rig.controller.downloadmaskClick();
        QCOMPARE(rig.view.page, QStringLiteral("masksheet"));
        // Raised by the command itself, not by the thread, so the ticks are watched from the start
        // of the download.
        QCOMPARE(rig.controller.flags().masktickson.load(), quint8(1));
        QVERIFY(rig.runToEnd(TransferThread::maskthread));

        // Split as in the 4-bit download: 0011 2233 at the end of the first line gives low bytes
        // 11 33 and high bytes 00 22.
        const QByteArray low1 = hexData("3478BCF011335577"), high1 = hexData("12569ADE00224466");
        const QByteArray low2 = hexData("B2D4F6183A5C7E90"), high2 = hexData("A1C3E507294B6D8F");
        // Pass 1 at the records' addresses; passes 2 and 3 on page' (18 -> 10);
        // pass 4 the option records again; pass 5 the id; pass 6 page'' (01 -> 09).
        // (Pass 4 moving page 01 to 0130 is in maskPlanPages.)
        const auto page01 = [](const HexRecord& r) { return (r.address >> 8) == 0x01 ? 0x0130 : r.address; };
        // No erase A6 and no 86 record in the list: the mask download reads the version record and
        // tells of the differences, but does not rewrite it as the body downloads do.
        const QList<QByteArray> expected = {erasePacket(0x20, 0x26), versionRead(),
            record(0x06, option0.address, option0.data), record(0x06, option1.address, option1.data),
            erasePacket(0x20, 0x23), record(0x03, 0x0100, low1), record(0x03, 0x1000, low2),
            erasePacket(0xA0, 0xA3), record(0x83, 0x0100, high1), record(0x83, 0x1000, high2),
            record(0x03, page01(option0), option0.data), record(0x03, page01(option1), option1.data),
            record(0x03, 0x0020, hexData("11223344")),
            record(0x03, 0x0900, high1), record(0x03, 0x1000, high2)};
        QCOMPARE(framesOf(rig), expected);
        // Area 6 holds the option records (programming only clears bits).
        QByteArray area6(0x200, char(0xFF));
        // Flash programming can turn a 1 into a 0 but not back, so bytes written twice end up as
        // the AND of both: F0 and 3C leave 30. Starting from FF, the erased state, this holds
        // whether or not the two records overlap.
        for (const HexRecord& r : {option0, option1})
            for (int i = 0; i < r.data.size(); ++i)
                area6[r.address + i] = char(quint8(area6.at(r.address + i)) & quint8(r.data.at(i)));
        QCOMPARE(flash(rig, Space::Flash1, 6, 0, 0x200), area6);
        QCOMPARE(flash(rig, Space::Flash2, 3, 0x1000, 8), high2);

        // The label names the page of each record the board took, its
        // address-high digits and "00H": the option records', the word lines'
        // (0100, 1800), the id's.
        const auto page = [](const HexRecord& r) { return korvan::link::recordLabel(r.address >> 8); };
        const QString last0 = page(option0);
        const QString last1 = page(option1);
        // Twelve entries: the command's 0H, two for each of the passes 1 to 4, one for the id at
        // 0020, and two for pass 6.
        QCOMPARE(rig.view.labels.value(QStringLiteral("masklabel")),
            (QStringList{"0H", last0, last1, "0100H", "1800H", "0100H", "1800H", last0, last1, "0000H", "0100H",
                "1800H"}));
        // Makes sure the second option record has a label different from the starting one;
        // otherwise the list above could match without the label having moved.
        QVERIFY(last1 != QLatin1String("0H"));
        QCOMPARE(rig.view.progress.value(QStringLiteral("maskprogress")).last(), -1);
        // Both must be back at 0 at the end. A watch left on would go on counting ticks with no
        // board to answer and raise the heartbeat.
        QCOMPARE(rig.controller.flags().masktickson.load(), quint8(0));
        QCOMPARE(rig.controller.flags().maskheartbeat.load(), quint8(0));
        QVERIFY(rig.controller.menuEnabled(QStringLiteral("downloadmask")));
        // The version messages of the mask download: software and circuit.
        QCOMPARE(rig.prompter.texts(), (QStringList{transfertexts::swVersionText("01"),
                                           transfertexts::circuitVersionText("01")}));
        QCOMPARE(rig.prompter.records.first().caption, QStringLiteral("ice board or download board sw has new version message"));
    }

    void withoutMaskAddFileOnlyTheFirstPassGoesOut()
    {
        Rig rig;
        QVERIFY(rig.choose(QStringLiteral("kf02"), 8));
        rig.state.fastkeyrequest = 1;  // a one-key sequence: no version message
        buildmaskoption(rig.state);
        const QStringList mask = rig.view.lists.value(QStringLiteral("maskwriteedit"));
        rig.controller.downloadmaskClick();
        QVERIFY(rig.runToEnd(TransferThread::maskthread));
        const QList<QByteArray> frames = framesOf(rig);
        // The erase, the version read and the two option records. Without the mask add file and
        // the touch program there is no second erase, so areas the job does not fill are not
        // cleared.
        QCOMPARE(frames.size(), 4);
        QCOMPARE(frames.at(0), erasePacket(0x20, 0x26));
        const HexRecord option1 = parseHexLine(mask.at(1));
        QCOMPARE(frames.at(3), record(0x06, option1.address, option1.data));
        QVERIFY(rig.prompter.records.isEmpty());
        // The request lasts for one download and is cleared at its end, so the next one started by
        // hand shows its version messages again.
        QCOMPARE(rig.state.fastkeyrequest, quint8(0));
    }

    void maskPlanPages()
    {
        // Pages up to 17 stay as they are; from 18 on they go eight lower, 18 to 10 and 1F to 17.
        QCOMPARE(maskpage(0x17), quint8(0x17));
        QCOMPARE(maskpage(0x18), quint8(0x10));
        QCOMPARE(maskpage(0x1F), quint8(0x17));
        // Page 01 moves to 09 and 09 stays, so applying the rule to a page already moved changes
        // nothing.
        QCOMPARE(maskpageagain(0x01), quint8(0x09));
        QCOMPARE(maskpageagain(0x09), quint8(0x09));
        // Chip type 16 sends data bytes 4 to 6 of the second record as FD FF FC in pass 1 only.
        MaskPlanInput in;
        // planmask() and plancpu4() turn lists into finished frames with no rig, port or thread,
        // so page rules and chip exceptions can be checked on their own.
        in.chiptype = QStringLiteral("16");
        in.maskhiddenon = QStringLiteral("true");
        in.maskwriteedit = {hexLine(0, hexData("0102")), hexLine(0x0100, hexData("0011223344556677")),
            QStringLiteral(":00000001FF")};
        // A list with nothing but its heading holds no word lines, so even with maskhiddenon set
        // the plan has no low-byte records.
        in.maskhiddenwrite = {QStringLiteral("header")};
        const std::optional<MaskPlan> plan = planmask(in, nullptr);
        QVERIFY(plan);
        // Data bytes counted from 0: 44 55 66 at places 4 to 6 are replaced, and 77 after them is
        // kept.
        QCOMPARE(plan->optionRecords.at(1).frame, record(0x06, 0x0100, hexData("00112233FDFFFC77")));
        // The same record in pass 4 has its own bytes back and moves from 0100 to 0130, so the
        // exception must work on a copy of the data and not on the parsed record that both passes
        // use.
        QCOMPARE(plan->optionAgain.at(1).frame, record(0x03, 0x0130, hexData("0011223344556677")));
        QVERIFY(plan->hiddenLow.isEmpty() && !plan->idPass);
        // Chip type 7 sends word addresses from 1800 up 0x800 lower.
        const std::optional<Cpu4Plan> cpu4 = plancpu4({QString(),
            QStringLiteral("@0000  0000  0000  0000  0000  0000  0000  0000  0000"),
            QStringLiteral("@1800  0001  0002  0003  0004  0005  0006  0007  0008")}, QStringLiteral("7"), nullptr);
        QVERIFY(cpu4);
        // The first three bytes of a frame are the command, the low and the high address byte.
        // 1800 less 800 is 1000, sent as 00 10.
        QCOMPARE(cpu4->lowBytes.at(1).frame.left(3), bytes({0x00, 0x00, 0x10}));
        // The upper half adds 8000 after the shift: 1000 becomes 9000. Taking the shift off a
        // second time, or leaving it out, would give 88 or 98 here.
        QCOMPARE(cpu4->highBytesUpper.at(1).frame.left(3), bytes({0x00, 0x00, 0x90}));
        // The label keeps the address the file gives, so the operator can find the line; the shift
        // shows in the frame alone.
        QCOMPARE(cpu4->lowBytes.at(1).label, QStringLiteral("1800H"));
    }
};

class SchemeTest : public QObject {
    Q_OBJECT
private slots:
    void settleDelayCounts58TicksAfterAFlashCommand()
    {
        // The link's clock stands still: only the window's timer ends the
        // delay here.
        korvan::ManualClock still;
        still.setFrozen(true);
        Rig rig(BoardMode::Download, boardsim::BoardKind::Download, still);
        QVERIFY(rig.choose(QStringLiteral("ki02"), 1));
        rig.view.lists[QStringLiteral("bodywriteeditbox")] = Body8().lines();
        rig.controller.bodycodedownloadClick();
        // Set by the command before the thread sends anything, so a thread that gets to its wait
        // quickly cannot find the flag still down and run on.
        QCOMPARE(rig.controller.flags().settledelayflag.load(), quint8(1));
        // waitUntil() and not rig.drive(): drive() runs the window's timer while it waits, and
        // every tick it gave would be missing from the count below.
        QVERIFY(korvan::test::waitUntil([&] { return rig.board().frames().size() == 1; }));
        // One short of the 58 ticks, so the 58th is given alone and can be seen to be the one that
        // ends the delay.
        for (int tick = 1; tick <= 57; ++tick)
            rig.controller.systemtimerTimer();
        // Real time for the worker thread. Without it a thread that had wrongly left its wait
        // might not have sent its next frame yet, and the check would pass by luck.
        QThread::msleep(30);
        // The thread still waits: nothing but the erase packet went out.
        QCOMPARE(rig.controller.flags().settledelayflag.load(), quint8(1));
        QCOMPARE(rig.board().frames().size(), 1);
        rig.controller.systemtimerTimer();
        QCOMPARE(rig.controller.flags().settledelayflag.load(), quint8(0));
        QVERIFY(rig.runToEnd(TransferThread::bodythread));
        QCOMPARE(flash(rig, Space::Flash1, 0, 0, 16), Body8().a);
    }

    // The window's timer does not run (its window busy, or gone): the
    // settle delay ends all the same, counted on the link's own clock from
    // the erase packet, and the download goes through. No wait of a
    // transfer leans on a window's timer.
    void settleDelayEndsOnItsOwnClock()
    {
        korvan::ManualClock clock;
        clock.setFrozen(true);
        Rig rig(BoardMode::Download, boardsim::BoardKind::Download, clock);
        QVERIFY(rig.choose(QStringLiteral("ki02"), 1));
        // Skips the version read, so the first frame after the delay is already a body record.
        rig.controller.flags().versioncheck(VersionCheckClass::bodythread) = 1;
        rig.view.lists[QStringLiteral("bodywriteeditbox")] = Body8().lines();
        rig.controller.bodycodedownloadClick();
        QVERIFY(korvan::test::waitUntil([&] { return rig.board().frames().size() == 1; }));
        // Lets the thread get into its wait before the clock moves, so that the time below is
        // counted from the erase packet.
        QThread::msleep(30);
        // 570 ms is 57 ticks of 10 ms, one short of the 58 that the window's timer would count.
        // Both ways of ending the delay have the same length.
        clock.advance(570);
        QThread::msleep(30);
        QCOMPARE(rig.board().frames().size(), 1);
        QCOMPARE(rig.controller.flags().settledelayflag.load(), quint8(1));
        // Brings the total to 580 ms, the whole delay. The thread then lowers the flag by itself,
        // with no tick from the window.
        clock.advance(10);
        QVERIFY(korvan::test::waitUntil([&] { return rig.board().frames().size() > 1; }));
        QCOMPARE(rig.controller.flags().settledelayflag.load(), quint8(0));
        // The later waits have time bounds on this clock as well, so it runs again for the rest of
        // the download. From here on waitUntil() is still used, so the window's timer stays out of
        // it to the end.
        clock.setFrozen(false);
        QVERIFY(korvan::test::waitUntil([&] { return rig.ended(TransferThread::bodythread); }));
        QCOMPARE(flash(rig, Space::Flash1, 0, 0, 16), Body8().a);
    }

    void stopEndsATransferWithTheMenusUnlocked()
    {
        Rig rig;
        QVERIFY(rig.choose(QStringLiteral("ki02"), 1));
        boardsim::Faults silent;
        silent.noAnswer = true;
        rig.board().setFaults(silent);
        rig.view.lists[QStringLiteral("bodywriteeditbox")] = Body8().lines();
        rig.controller.bodycodedownloadClick();
        // The board takes the erase packet and never answers: the thread
        // waits in its handshake, whose bound is seconds away.
        QVERIFY(rig.drive([&] { return rig.controller.flags().settledelayflag.load() == 0; }));
        // Gives the thread time to go from the settle delay into the handshake, the wait this test
        // wants to interrupt.
        QThread::msleep(50);
        QVERIFY(rig.controller.workerRunning());
        QVERIFY(rig.controller.link().boardcomopen(1));
        QVERIFY(!rig.controller.menuEnabled(QStringLiteral("bodycodedownload")));
        // The port's own close item is locked as well, since closing the port under a running
        // thread would look to it like a lost board.
        QVERIFY(!rig.controller.menuEnabled(QStringLiteral("closecom")));

        rig.controller.stopdownupClick();
        QVERIFY(rig.runToEnd(TransferThread::bodythread));
        QVERIFY(!rig.controller.workerRunning());
        // The stop ends the handshake at once and sends nothing more: no retry of the erase and no
        // version read.
        QCOMPARE(rig.board().frames().size(), 1);
        QVERIFY(!rig.controller.link().boardcomopen(1));
        QVERIFY(rig.controller.menuEnabled(QStringLiteral("bodycodedownload")));
        QVERIFY(rig.controller.menuEnabled(QStringLiteral("closecom")));
        // Only the erase packet went out: the bar stays where the stop left
        // it, at the start, and never fills.
        QCOMPARE(rig.view.progress.value(QStringLiteral("bodyprogress")), (QList<int>{0, 5}));
        QCOMPARE(rig.controller.flags().onekeyabort.load(), quint8(1));
    }

    void stopItemEndsItsOwnTransfer()
    {
        Rig rig;
        QVERIFY(rig.choose(QStringLiteral("kf02"), 8));
        boardsim::Faults silent;
        silent.noAnswer = true;
        rig.board().setFaults(silent);
        buildmaskoption(rig.state);
        rig.controller.downloadmaskClick();
        QVERIFY(rig.drive([&] { return rig.controller.flags().settledelayflag.load() == 0; }));
        // The bodythread's stop item leaves the mask download running.
        QVERIFY(rig.controller.stopitem(QStringLiteral("bodystop")));
        QThread::msleep(30);
        QVERIFY(rig.controller.workerRunning());
        // A board that does not answer raises the heartbeat after 100 ticks.
        QVERIFY(rig.drive([&] { return rig.controller.flags().maskheartbeat.load() == 1; }));
        QVERIFY(rig.controller.stopitem(QStringLiteral("maskstoppop")));
        QVERIFY(rig.runToEnd(TransferThread::maskthread));
        QCOMPARE(rig.controller.flags().maskheartbeat.load(), quint8(0));
        QVERIFY(rig.controller.menuEnabled(QStringLiteral("downloadmask")));
    }

    void stopWhileNothingRuns()
    {
        Rig rig;
        QVERIFY(rig.choose(QStringLiteral("kf02"), 8));
        // Port open, menus locked and stop bytes at 0, but no worker: the state of a running
        // transfer without its thread. What changes after the click is therefore the work of the
        // Stop button alone.
        rig.controller.link().ensureboardport();
        QVERIFY(rig.controller.link().boardcomopen(1));
        rig.controller.locktransfermenus();
        for (auto& flag : rig.state.threadstopflags)
            flag.store(0);
        rig.controller.stopdownupClick();
        // Every transfer of the window but the 4-bit read-back for OTP; the
        // version window's own stay as they were.
        for (const TransferCommand& c : transfercommands())
            QCOMPARE(rig.stopflag(c.thread), quint8(c.thread == TransferThread::cpu4upforotpthread ? 0 : 1));
        QCOMPARE(rig.stopflag(TransferThread::cpu4upforotpthread), quint8(0));
        for (const TransferCommand& c : versioncommands())
            QCOMPARE(rig.stopflag(c.thread), quint8(0));
        QVERIFY(!rig.controller.link().boardcomopen(1));
        QVERIFY(rig.controller.menuEnabled(QStringLiteral("downloadmask")));
        QVERIFY(rig.context.select.step2Enabled);
    }

    void normalModeRefusesEveryCommand_data()
    {
        // The download window's 23 commands and the version window's four,
        // with the read-backs each clears when it starts.
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("clears");
        // The name serves both as the row's title and as the item passed to command(). The second
        // part lists the controls a read-back empties, and stays empty for downloads and erases.
        const QList<std::pair<const char*, QStringList>> commands = {
            {"downloadcircuit", {}},
            {"uploadcircuit", {"circuitreadedit"}},
            {"bodycodedownload", {}},
            {"uploadbodycode", {"bodyreadedit", "bodyreadeditbox"}},
            {"download4bit", {}},
            {"uploadcpu4", {"bit4read", "bit4readeditbox"}},
            {"upload4bitforotp", {"bit4read", "bit4readeditbox"}},
            {"downloadcircuit2", {}},
            {"uploadcircuit2", {"circuit2readedit"}},
            {"downloadmask", {}},
            {"uploadmask", {"maskreadedit"}},
            {"downloadotpexe", {}},
            {"uploadotpexe", {"otpexereadedit"}},
            {"otpexedownupcompare", {"otpexereadedit"}},
            {"uploadotpbodycode", {"otpbodyreadedit", "otpbodyreadeditbox"}},
            {"eraseflash1", {}},
            {"eraseflash2", {}},
            {"erasebody", {}},
            {"erase4bit", {}},
            {"erasemaskoption", {}},
            {"erasexilinx1menu", {}},
            {"erasexilinx2", {}},
            {"eraseotp", {}},
            {"subdownloadiceversion", {}},
            {"subdownloaddownloadboardversion", {}},
            {"subuploadiceversion", {"iceversionupread"}},
            {"subuploaddownloadboardversion", {"downloadboardversionupread"}},
        };
        for (const auto& [item, clears] : commands)
            QTest::newRow(item) << QString::fromLatin1(item) << clears;
    }

    void normalModeRefusesEveryCommand()
    {
        QFETCH(QString, item);
        QFETCH(QStringList, clears);
        Rig rig(BoardMode::Normal);
        QVERIFY(rig.choose(QStringLiteral("kf02"), 8));
        // Both body lists are filled, so the two body downloads get as far as asking for the
        // board. With empty lists they would end earlier, with the message about the missing file.
        rig.view.lists[QStringLiteral("bodywriteeditbox")] = Body8().lines();
        rig.view.lists[QStringLiteral("bit4writebox")] = {QString(),
            QStringLiteral("@0000  1234  5678  9ABC  DEF0  0102  0304  0506  0708")};
        const QStringList readBack = {QStringLiteral("last read-back")};
        // Filled with a known text beforehand: a refused read-back must not clear what the last
        // one showed, so clearing has to wait until the board has agreed.
        for (const QString& control : clears)
            rig.view.lists[control] = readBack;
        // Set for all commands, though just one of them is expected to clear it; see the last
        // check.
        rig.state.fastkeyrequest = 1;

        QVERIFY(rig.controller.command(item));
        QCOMPARE(rig.prompter.texts(), QStringList{kSwitchText});
        // Only the ICE-board circuit download leaves the port open.
        QCOMPARE(rig.controller.link().boardcomopen(1), item == QLatin1String("downloadcircuit2"));
        QVERIFY(!rig.controller.workerRunning());
        QVERIFY(rig.controller.menuEnabled(QStringLiteral("closecom")));
        for (const QString& control : clears)
            QCOMPARE(rig.view.lists.value(control), readBack);
        QCOMPARE(rig.board().frames().size(), 0);
        // The mask download is the step that starts a sequence, so its refusal is kept in the
        // state and withdraws the one-key request. The other commands leave both as they were.
        QCOMPARE(rig.state.maskdownloadrefused, quint8(item == QLatin1String("downloadmask") ? 1 : 0));
        QCOMPARE(rig.state.fastkeyrequest, quint8(item == QLatin1String("downloadmask") ? 0 : 1));
    }

    void queuedChainRunsMaskThenFourBit()
    {
        Rig rig;
        QVERIFY(rig.choose(QStringLiteral("kf02"), 8));
        buildmaskoption(rig.state);
        rig.view.lists[QStringLiteral("bit4writebox")] = {QString(),
            QStringLiteral("@0000  1234  5678  9ABC  DEF0  0102  0304  0506  0708")};
        // 0 asks for the chain; the next timer tick takes it to 1 and starts the mask download. At
        // 1 it waits for that download to end, at 2 it starts the body, and -1 means that no chain
        // is running.
        rig.controller.flags().queuedchainstate.store(0);
        rig.controller.systemtimerTimer();
        QCOMPARE(rig.controller.flags().queuedchainstate.load(), 1);
        QVERIFY(rig.controller.worker(TransferThread::maskthread));
        // Nobody clicks for the second step: the timer ticks given by drive() start it once the
        // mask download has ended. For this chip the body step is the 4-bit download.
        QVERIFY(rig.drive([&] { return rig.controller.worker(TransferThread::cpu4thread) != nullptr; }));
        QVERIFY(rig.runToEnd(TransferThread::cpu4thread));
        QVERIFY(rig.drive([&] { return rig.controller.flags().queuedchainstate.load() == -1; }));
        // The low bytes of the first two words, 1234 and 5678, so the 4-bit body did reach the
        // flash after the mask download.
        QCOMPARE(flash(rig, Space::Flash1, 0, 0, 2), hexData("3478"));
    }

    // The chain's mask download refused (no board in download mode): the
    // chain ends there; nothing of it waits for a later mask download.
    void chainWithoutBoardEndsAtTheMaskStep()
    {
        Rig rig(BoardMode::Normal);
        QVERIFY(rig.choose(QStringLiteral("kf02"), 8));
        rig.controller.flags().queuedchainstate.store(0);
        // More ticks than the chain needs, so a step that was merely postponed would show up as a
        // second message or a cpu4thread.
        for (int i = 0; i < 5; ++i)
            rig.controller.systemtimerTimer();
        QCOMPARE(rig.controller.flags().queuedchainstate.load(), -1);
        QCOMPARE(rig.prompter.texts(), QStringList{kSwitchText});
        QVERIFY(!rig.controller.worker(TransferThread::cpu4thread));
    }
};

class TimerTest : public QObject {
    Q_OBJECT
private slots:
    void settleDelayLength_data()
    {
        // -1 is a marker in the rows: the start values are then left alone and stopwatchset() is
        // not called.
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("hundredths");
        QTest::addColumn<int>("ticks");
        QTest::newRow("start values") << -1 << -1 << 58;
        QTest::newRow("0 s 37") << 0 << 37 << 37;
        // Two seconds at 100 ticks each and five more: 2 * 100 + 5 = 205.
        QTest::newRow("2 s 5") << 2 << 5 << 205;
        // A delay of zero still takes one tick, because it is a tick that lowers the flag.
        QTest::newRow("0 s 0") << 0 << 0 << 1;
    }

    void settleDelayLength()
    {
        QFETCH(int, seconds);
        QFETCH(int, hundredths);
        QFETCH(int, ticks);
        DownloadTimerState t;
        if (seconds >= 0) {
            t.stopwatchseconds = seconds;
            t.stopwatchhundredths = hundredths;
            stopwatchset(t);
            QCOMPARE(t.settleticks, hundredths);
            QCOMPARE(t.settleseconds, 0 + (seconds >= 1 ? seconds : 0));
        }
        // The same delay for the link's own clock, at 10 ms a tick: 58 ticks give 580, 205 give
        // 2050. The two values must agree, as whichever runs out first ends the wait.
        QCOMPARE(settledelayms(t), std::max(ticks, 1) * 10);
        TransferFlags flags;
        flags.armsettle();
        int counted = 0;
        // The bound is well above the longest row, 205, and keeps a flag that is never lowered
        // from hanging the test.
        while (flags.settledelayflag.load() && counted < 1000) {
            advancesettledelay(t, flags);
            ++counted;
        }
        QCOMPARE(counted, ticks);
        // Setting the flag again starts a fresh count.
        flags.armsettle();
        counted = 0;
        while (flags.settledelayflag.load() && counted < 1000) {
            advancesettledelay(t, flags);
            ++counted;
        }
        QCOMPARE(counted, ticks);
        // So does a settle armed while the last was still counted (its wait
        // ended by its own clock): never a shorter one.
        flags.armsettle();
        // Half of the count, 29 of 58. If armsettle() did not start afresh, the next settle would
        // end after the remaining 29 ticks, too early for the flash.
        for (int i = 0; i < ticks / 2; ++i)
            advancesettledelay(t, flags);
        flags.settledelayflag.store(0);
        flags.armsettle();
        counted = 0;
        while (flags.settledelayflag.load() && counted < 1000) {
            advancesettledelay(t, flags);
            ++counted;
        }
        QCOMPARE(counted, ticks);
    }

    void stopwatchAndTickCounter()
    {
        DownloadTimerState t;
        // False while the stopwatch is not running; a tick then changes nothing that the window
        // would have to show.
        QVERIFY(!advancestopwatch(t));
        stopwatchstart(t);
        // The last hundredth before the carry: one tick gives 0 hundredths and one second more.
        // Below, 59 seconds and 99 hundredths carry on into the minutes in the same way.
        t.stopwatchhundredths = 99;
        QVERIFY(advancestopwatch(t));
        QCOMPARE(t.stopwatchhundredths, 0);
        QCOMPARE(t.stopwatchseconds, 1);
        t.stopwatchseconds = 59;
        t.stopwatchhundredths = 99;
        QVERIFY(advancestopwatch(t));
        QCOMPARE(t.stopwatchminutes, 1);
        QCOMPARE(t.stopwatchseconds, 0);
        stopwatchreset(t);
        QCOMPARE(t.stopwatchrunning, quint8(0));
        QCOMPARE(t.stopwatchminutes, 0);

        TransferFlags flags;
        // Two below 10000 hex. One watched tick takes the counter to 0 and not to FFFF, and
        // without masktickson it does not move at all.
        flags.boardtickcounter.store(0xFFFE);
        advancemaskwatch(flags);
        QCOMPARE(flags.boardtickcounter.load(), 0xFFFE);  // not watched
        flags.masktickson.store(1);
        advancemaskwatch(flags);
        QCOMPARE(flags.boardtickcounter.load(), 0);

        std::atomic<int> chain{0};
        QCOMPARE(advancequeuedchain(chain), ChainCommand::MaskOptionCode);
        // At 1 the chain asks for nothing and stays where it is, however many ticks pass. It is
        // not the timer that takes it on to 2, hence the store() below.
        QCOMPARE(advancequeuedchain(chain), ChainCommand::None);
        QCOMPARE(chain.load(), 1);
        chain.store(2);
        QCOMPARE(advancequeuedchain(chain), ChainCommand::DownloadBody);
        QCOMPARE(chain.load(), 3);
        // From 3 the next tick puts the chain back to -1 without a command, so the body download
        // is asked for once.
        QCOMPARE(advancequeuedchain(chain), ChainCommand::None);
        QCOMPARE(chain.load(), -1);
    }
};

class PortAndMenuTest : public QObject {
    Q_OBJECT
private slots:
    void portButtonsAndTheOtherPort()
    {
        Rig rig;
        BoardLink& link = rig.controller.link();
        // Before any port was opened, Close says nothing. The message that the port is closed
        // already comes further down, after a port has been in use.
        rig.controller.closecomClick();  // never opened: nothing
        QVERIFY(rig.prompter.records.isEmpty());
        rig.controller.opencomClick();
        QCOMPARE(rig.prompter.last()->text, QStringLiteral("Connect COM1 success"));
        rig.controller.opencomClick();
        QCOMPARE(rig.prompter.last()->text, QStringLiteral("COM1 already connected"));
        // The argument is the index in the selection, counted from 0, so 1 means COM2.
        // boardcomopen() in contrast takes the port's own number.
        rig.controller.comportChanged(1);
        rig.controller.closecomClick();
        QCOMPARE(rig.prompter.last()->text, QStringLiteral("COM2 originally is closed"));
        // Works on the selected port, COM2, which is not open; COM1 has to stay open until a
        // command really needs the other port.
        link.closeboardport();
        QVERIFY(link.boardcomopen(1));
        // A command on COM2 closes COM1 first.
        QVERIFY(rig.controller.command(QStringLiteral("uploadmask")));
        QCOMPARE(link.boardlinkstatustext(), QStringLiteral("Disconnect COM1 ! Connect COM2 Success"));
        QVERIFY(!link.boardcomopen(1));
        QVERIFY(rig.runToEnd(TransferThread::maskupthread));
        QVERIFY(!link.boardcomopen(2));
        rig.controller.comportChanged(0);
        rig.controller.closecomClick();
        QCOMPARE(rig.prompter.last()->text, QStringLiteral("COM1 originally is closed"));
    }

    void portThatCannotBeOpened()
    {
        Rig rig;
        QVERIFY(rig.choose(QStringLiteral("kf02"), 8));
        // Holds for one open on COM1; the second failure further down has to be set up again.
        rig.boards.failNextOpen(1, korvan::link::SerialPort::OpenResult::NotOpened);
        rig.state.fastkeyrequest = 1;
        rig.controller.downloadmaskClick();
        QCOMPARE(rig.prompter.texts(), QStringList{transfertexts::connectFail});
        QCOMPARE(rig.state.maskdownloadrefused, quint8(1));
        QCOMPARE(rig.state.fastkeyrequest, quint8(0));
        // A port that could not be opened is not a lost link. Were it marked as one, the next
        // command would start with a failure it never had.
        QVERIFY(!rig.controller.link().linkfailed());
        QVERIFY(rig.controller.menuEnabled(QStringLiteral("downloadmask")));
        rig.boards.failNextOpen(1, korvan::link::SerialPort::OpenResult::NotConfigured);
        rig.controller.opencomClick();
        QCOMPARE(rig.prompter.last()->text, transfertexts::connectFailOpenButton);
        QVERIFY(!rig.controller.link().linkfailed());
    }

    void comPortChoiceGoesIntoStatusKey3()
    {
        Rig rig;
        rig.controller.comportselectionClick(1);
        // A new object loaded from disk, so the check is on the file itself and not on a copy the
        // controller may hold.
        korvan::StatusFile status;
        QVERIFY(status.load(rig.install.path(QStringLiteral("systemstatus.dat"))));
        // The file stores the port's number, not the index: selection 1 is written as 2.
        QCOMPARE(status.value(korvan::StatusFile::ComPort), QStringLiteral("2"));
        QCOMPARE(rig.controller.link().comport(), 2);
        QVERIFY(rig.prompter.records.isEmpty());
        // A missing status file: the warning; the port is taken, but no
        // tree held stands in for the file, which stays missing.
        QFile::remove(rig.install.path(QStringLiteral("systemstatus.dat")));
        rig.controller.comportselectionClick(0);
        QCOMPARE(rig.prompter.last()->caption, QStringLiteral("open file not found"));
        // Only the start is compared, the path and the first words; the message may go on after
        // that.
        QVERIFY(rig.prompter.last()->text.startsWith(
            rig.install.path(QStringLiteral("systemstatus.dat")) + QStringLiteral("\n file not found.")));
        // Writing back a tree kept in memory would create a file holding nothing but old values,
        // and the warning would never come again.
        QVERIFY(!QFile::exists(rig.install.path(QStringLiteral("systemstatus.dat"))));
        QCOMPARE(rig.controller.link().comport(), 1);
    }

    void otpMenus_data()
    {
        QTest::addColumn<QString>("bodytype");
        QTest::addColumn<QString>("otpexeload");
        QTest::addColumn<int>("enabled");
        // The last column is a count of enabled items, not a bit mask: seven of the eight OTP
        // items, all but the 4-bit read-back for OTP.
        QTest::newRow("8-bit with OTP") << "1" << "1" << 7;
        QTest::newRow("4-bit with OTP") << "2" << "1" << 8;
        QTest::newRow("no OTP") << "2" << "0" << 0;
    }

    void otpMenus()
    {
        QFETCH(QString, bodytype);
        QFETCH(QString, otpexeload);
        QFETCH(int, enabled);
        Rig rig;
        QVERIFY(rig.choose(QStringLiteral("kf02"), 8));
        // Written after choose(), straight into the chip's node. The menus do not follow by
        // themselves, hence the lock and unlock below, which read the keys again.
        korvan::writeKey(rig.state.selectedchipnode, QStringLiteral("bodytype"), bodytype);
        korvan::writeKey(rig.state.selectedchipnode, QStringLiteral("otpexeload"), otpexeload);
        rig.controller.locktransfermenus();
        rig.controller.unlocktransfermenus();
        int count = 0;
        for (const char* item : {"downloadotpexe", "uploadotpexe", "uploadotpbodycode", "compareotpexecode",
                 "compareotpbodycode", "subotpconfigure", "upload4bitforotp", "otpexedownupcompare"})
            count += rig.controller.menuEnabled(QString::fromLatin1(item)) ? 1 : 0;
        QCOMPARE(count, enabled);
        // The count alone would not say which item is missing; this pins it to the 4-bit
        // read-back, which needs both a 4-bit body and OTP.
        QCOMPARE(rig.controller.menuEnabled(QStringLiteral("upload4bitforotp")), enabled == 8);
        QCOMPARE(rig.controller.menuEnabled(QStringLiteral("bodycodedownload")), bodytype == QLatin1String("1"));
        QCOMPARE(rig.controller.menuEnabled(QStringLiteral("download4bit")), bodytype != QLatin1String("1"));
    }

    void unlockFollowsTheCircuitKeysAndLeavesEraseOff()
    {
        Rig rig;
        QVERIFY(rig.choose(QStringLiteral("kf02"), 8));
        rig.state.transferwindowsshown = 1;
        // Switches the erase items on first, so that finding them off after the unlock below shows
        // something.
        rig.controller.testtogglebuttonClick();
        QVERIFY(rig.controller.menuEnabled(QStringLiteral("erasebody")));
        QVERIFY(rig.controller.menuEnabled(QStringLiteral("BitBtn1")));
        rig.controller.locktransfermenus();
        QVERIFY(!rig.context.menu.maindownloadEnabled);
        QVERIFY(!rig.context.select.maskKeyEnabled);
        // The value is a text, as it comes from the chip's keys, and not a bool. It is changed
        // between lock and unlock, because the unlock is what reads it.
        rig.state.xilinx2selectvalue = QStringLiteral("false");
        rig.controller.unlocktransfermenus();
        // On before the lock and off after the unlock: the unlock does not restore the old state,
        // so after every transfer erasing has to be switched on again on purpose.
        QVERIFY(!rig.controller.menuEnabled(QStringLiteral("erasebody")));
        QVERIFY(!rig.controller.menuEnabled(QStringLiteral("downloadcircuit2")));
        QVERIFY(!rig.controller.menuEnabled(QStringLiteral("comparecircuitxilinxicecode")));
        QVERIFY(!rig.context.select.maskIceKeyEnabled);
        QVERIFY(rig.controller.menuEnabled(QStringLiteral("downloadcircuit")));
        QVERIFY(rig.context.menu.maindownloadEnabled && rig.context.menu.subsupervisorforiceordownloadEnabled);
        QVERIFY(rig.controller.menuEnabled(QStringLiteral("subbegin")));
        QVERIFY(rig.controller.menuEnabled(QStringLiteral("subdownloadiceversion")));
        // The button still counts as on from the first click, so it takes two more to come back to
        // on and enable the erase items again.
        rig.controller.testtogglebuttonClick();
        rig.controller.testtogglebuttonClick();
        QVERIFY(rig.controller.menuEnabled(QStringLiteral("erasebody")));
        QVERIFY(rig.controller.menuEnabled(QStringLiteral("subcheckblank")));
    }

    void closeQuestion()
    {
        Rig rig;
        rig.prompter.answerButton(Prompter::No);
        // Cleared, so that a 1 found later can only come from the close question.
        for (auto& flag : rig.state.threadstopflags)
            flag.store(0);
        // With No the window stays open and the running transfers are left alone; the stop byte is
        // checked for that below.
        QVERIFY(!rig.controller.FormCloseQuery());
        QCOMPARE(rig.prompter.last()->caption, QStringLiteral("confirm for leaving download"));
        QCOMPARE(rig.prompter.last()->text, transfertexts::leaveDownloadQuestion);
        QCOMPARE(rig.stopflag(TransferThread::maskthread), quint8(0));
        rig.prompter.answerButton(Prompter::Yes);
        QVERIFY(rig.controller.FormCloseQuery());
        // Yes stops the transfers before the window goes. The three checked after it are not among
        // those it stops, so their stop bytes stay at 0.
        QCOMPARE(rig.stopflag(TransferThread::maskthread), quint8(1));
        QCOMPARE(rig.stopflag(TransferThread::otpbodyupthread), quint8(0));
        QCOMPARE(rig.stopflag(TransferThread::cpu4upforotpthread), quint8(0));
        QCOMPARE(rig.stopflag(TransferThread::otpexeallthread), quint8(0));
    }
};

// The test classes are declared in this .cpp file, so Qt's moc output for it has to be included
// after them; without that the build lacks their meta-objects and the slots could not be found.
KORVAN_TEST_MAIN(BodyDownloadTest, MaskDownloadTest, SchemeTest, TimerTest, PortAndMenuTest)

#include "test_transfer_downloads.moc"
