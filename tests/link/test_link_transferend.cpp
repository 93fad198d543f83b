// The one end of every board transfer: which of a program's end steps run
// for each way a transfer can end, what the one message says, and where a
// bar stands for the values a transfer gives it.
#include "link/exchangeend.h"
#include "link/transferend.h"
#include "support/testmain.h"

#include <QtTest>

#include <cstdlib>

using namespace korvan::link;

Q_DECLARE_METATYPE(korvan::link::TransferEnd)

namespace {

struct RecordingEnd : TransferEndSteps {
    QStringList steps;
    TransferMessage message;
    void fillbars() override { steps << QStringLiteral("fill"); }
    void endfollowers() override { steps << QStringLiteral("follow"); }
    void tell(const TransferMessage& m) override
    {
        steps << QStringLiteral("tell");
        message = m;
    }
    void giveback() override { steps << QStringLiteral("back"); }
};

// An outcome that ended as asked, with 3 of 8 units done on its way.
TransferOutcome ended(TransferEnd how)
{
    TransferOutcome o;
    o.setTotal(8);
    o.addDone(3);
    switch (how) {
    case TransferEnd::Completed:
        break;
    case TransferEnd::Stopped:
        o.stop();
        break;
    case TransferEnd::Lost:
        o.lose(QStringLiteral("0300H"));
        break;
    case TransferEnd::Short:
        o.shortreply();
        o.shortreply();
        break;
    case TransferEnd::Refused:
        o.refuse(QStringLiteral("own refusal"), QStringLiteral("own caption"));
        break;
    case TransferEnd::TimedOut:
        o.timeout(QStringLiteral("please switch to otp mode or set the power on"));
        break;
    case TransferEnd::Oversized:
        o.oversize(70000, 16384);
        break;
    }
    return o;
}

} // namespace

class TransferEndTest : public QObject {
    Q_OBJECT
private slots:
    // The rule: only a whole transfer fills its bar; every other end ends
    // what was to follow; the controls come back after each; one message,
    // none for a whole transfer or a Stop.
    void steps_data()
    {
        QTest::addColumn<TransferEnd>("how");
        QTest::addColumn<bool>("writes");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        const QString tail = QStringLiteral("\n please check the port and the board, and repush the button again");
        QTest::newRow("completed") << TransferEnd::Completed << true << QStringList{"fill", "back"} << "" << "";
        QTest::newRow("stopped") << TransferEnd::Stopped << true << QStringList{"follow", "back"} << "" << "";
        QTest::newRow("lost, a write")
            << TransferEnd::Lost << true << QStringList{"follow", "tell", "back"} << "rs232"
            << QStringLiteral("Download 4 bit: the serial port was lost after 3 of 8 records (at 0300H); the transfer "
                              "has ended.\n what the board holds now is not whole: send it again.")
                + tail;
        QTest::newRow("lost, a read")
            << TransferEnd::Lost << false << QStringList{"follow", "tell", "back"} << "rs232"
            << QStringLiteral("Download 4 bit: the serial port was lost after 3 of 8 records (at 0300H); the transfer "
                              "has ended.\n only what came before is shown.")
                + tail;
        QTest::newRow("short") << TransferEnd::Short << false << QStringList{"follow", "tell", "back"} << "board reply"
                               << "Download 4 bit: 2 of 8 records came short from the board: the bytes that did not "
                                  "come show as not read and the read is not whole.\n please check the board and repush the "
                                  "button again";
        QTest::newRow("refused") << TransferEnd::Refused << true << QStringList{"follow", "tell", "back"}
                                 << "own caption" << "own refusal";
        QTest::newRow("timed out") << TransferEnd::TimedOut << true << QStringList{"follow", "tell", "back"}
                                   << "board reply" << "please switch to otp mode or set the power on";
        QTest::newRow("oversized") << TransferEnd::Oversized << false << QStringList{"follow", "tell", "back"}
                                   << "board reply"
                                   << "Download 4 bit: the board sent 70000 bytes, more than a reply can hold (16384); "
                                      "they were discarded and the transfer has ended.\n please check the board and "
                                      "repush the button again";
    }
    void steps()
    {
        QFETCH(TransferEnd, how);
        QFETCH(bool, writes);
        QFETCH(QStringList, steps);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        const TransferOutcome o = ended(how);
        QCOMPARE(o.end(), how);
        RecordingEnd end;
        endtransfer(o, TransferWords{QStringLiteral("Download 4 bit"), writes, QStringLiteral("record")}, end);
        QCOMPARE(end.steps, steps);
        QCOMPARE(end.message.caption, caption);
        QCOMPARE(end.message.text, text);
    }

    // The counts of a message name their unit, one or more of it.
    void countsNameTheirUnits_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("shortreplies");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("counted");
        QTest::newRow("one pass of one") << "pass" << 1 << 1 << "1 of 1 pass came short";
        QTest::newRow("passes, no total") << "pass" << 2 << 0 << "2 passes came short";
        QTest::newRow("one of passes") << "pass" << 1 << 3 << "1 of 3 passes came short";
        QTest::newRow("records") << "record" << 2 << 8 << "2 of 8 records came short";
        QTest::newRow("one block") << "block" << 1 << 0 << "1 block came short";
    }
    void countsNameTheirUnits()
    {
        QFETCH(QString, unit);
        QFETCH(int, shortreplies);
        QFETCH(int, total);
        QFETCH(QString, counted);
        TransferOutcome o;
        o.setTotal(total);
        for (int i = 0; i < shortreplies; ++i)
            o.shortreply();
        const QString text = transferendmessage(o, TransferWords{QStringLiteral("Upload LCD Run Once"), false, unit}).text;
        QVERIFY2(text.startsWith(QStringLiteral("Upload LCD Run Once: ") + counted + QLatin1Char(' ')), qPrintable(text));
    }

    // The first end stands: a Stop pressed once the port was lost does not
    // hide the loss, a loss after a Stop is no loss; short replies make a
    // transfer that ran to its end a short one, but not a stopped one.
    void theFirstEndStands()
    {
        TransferOutcome lost;
        lost.lose();
        lost.stop();
        QCOMPARE(lost.end(), TransferEnd::Lost);
        QVERIFY(lost.broken());
        TransferOutcome stopped;
        stopped.shortreply();
        stopped.stop();
        stopped.lose();
        QCOMPARE(stopped.end(), TransferEnd::Stopped);
        QVERIFY(!stopped.broken());
        TransferOutcome shortened;
        shortened.shortreply();
        QCOMPARE(shortened.end(), TransferEnd::Short);
        QVERIFY(!shortened.broken());
        QVERIFY(!shortened.whole());
        // A short reply that ended a read of passes stands against the Stop
        // pressed after it.
        TransferOutcome passended;
        passended.shortend();
        passended.stop();
        QCOMPARE(passended.end(), TransferEnd::Short);
        QVERIFY(passended.broken());
        QCOMPARE(passended.shortreplies(), 1);
        // A loss where nothing was counted names neither count nor place.
        TransferOutcome bare;
        bare.lose();
        QCOMPARE(transferendmessage(bare, TransferWords{QStringLiteral("read memory"), false}).text,
            QStringLiteral("read memory: the serial port was lost; the transfer has ended.\n please check the port and "
                           "the board, and repush the button again"));
    }

    // One pass of a read of passes: only a whole reply lets the read go on;
    // a short one (answered short, or a part queued by the bound) is shown
    // and ends it; nothing to show ends it too, each with its own end.
    void meetpassEndsAReadOfPasses_data()
    {
        QTest::addColumn<int>("handshake"); // HandshakeEnd
        QTest::addColumn<int>("status");    // Reply::Status
        QTest::addColumn<int>("bytes");
        QTest::addColumn<int>("reply");     // PassReply
        QTest::addColumn<TransferEnd>("end");
        const int answered = int(HandshakeEnd::Answered);
        const int limit = int(HandshakeEnd::Limit);
        const int ok = int(Reply::Status::Ok);
        QTest::newRow("whole") << answered << ok << 32 << int(PassReply::Whole) << TransferEnd::Completed;
        QTest::newRow("one byte short") << answered << ok << 31 << int(PassReply::Short) << TransferEnd::Short;
        QTest::newRow("eight bytes short") << answered << ok << 24 << int(PassReply::Short) << TransferEnd::Short;
        QTest::newRow("part by the bound") << limit << ok << 3 << int(PassReply::Short) << TransferEnd::Short;
        QTest::newRow("nothing by the bound") << limit << ok << 0 << int(PassReply::None) << TransferEnd::TimedOut;
        QTest::newRow("port lost") << int(HandshakeEnd::PortLost) << int(Reply::Status::PortLost) << 0
                                   << int(PassReply::None) << TransferEnd::Lost;
        QTest::newRow("oversized") << answered << int(Reply::Status::Oversized) << 0 << int(PassReply::None)
                                   << TransferEnd::Oversized;
    }
    void meetpassEndsAReadOfPasses()
    {
        QFETCH(int, handshake);
        QFETCH(int, status);
        QFETCH(int, bytes);
        QFETCH(int, reply);
        QFETCH(TransferEnd, end);
        ReadExchange x;
        x.handshake = HandshakeEnd(handshake);
        x.reply.status = Reply::Status(status);
        x.reply.bytes = QByteArray(bytes, 'a');
        x.reply.queued = status == int(Reply::Status::Oversized) ? 70000 : bytes;
        x.boundMs = 1000;
        TransferOutcome o;
        QCOMPARE(int(meetpass(o, x, 32, receivecap::large)), reply);
        // A Stop pressed after the pass hides no end it met.
        o.stop();
        QCOMPARE(o.end(), reply == int(PassReply::Whole) ? TransferEnd::Stopped : end);
    }

    // A bar is full only for the full-bar value; a count that gets to the
    // maximum first stays one short of it.
    void barPositions_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("position");
        QTest::newRow("full") << kFullBar << 100 << 100;
        QTest::newRow("a count") << 35 << 100 << 35;
        QTest::newRow("a count at the maximum") << 100 << 100 << 99;
        QTest::newRow("a count beyond it") << 105 << 100 << 99;
        QTest::newRow("below 0 is full") << -7 << 100 << 100;
        QTest::newRow("no room") << 3 << 0 << 0;
    }
    void barPositions()
    {
        QFETCH(int, value);
        QFETCH(int, maximum);
        QFETCH(int, position);
        QCOMPARE(barposition(value, maximum), position);
    }

    // A bar follows what the board took of the whole command, within a
    // tenth of it at every count, and is never full before the end: 515 of
    // 771 records stand at two thirds (the count of ten a percent showed
    // 52, and a transfer of 2000 records full at half way).
    void barsFollowTheFramesTaken()
    {
        for (int total : {1, 2, 16, 771, 2000}) {
            int last = 0;
            for (int done = 0; done <= total; ++done) {
                const int bar = transferBar(done, total);
                QVERIFY2(std::abs(bar - 100 * done / total) <= 10, qPrintable(QStringLiteral("%1 of %2: %3").arg(done).arg(total).arg(bar)));
                QVERIFY(bar >= last && bar >= kBarStart && bar < 100);
                last = bar;
            }
        }
        QCOMPARE(transferBar(515, 771), 68);
        QCOMPARE(transferBar(0, 0), kBarStart);
    }

    // Every address label in one form, from "0H".
    void addressLabels()
    {
        QCOMPARE(addressLabel(0), QStringLiteral("0H"));
        QCOMPARE(addressLabel(0x0700), QStringLiteral("700H"));
        QCOMPARE(addressLabel(0xFF00), QStringLiteral("FF00H"));
        QCOMPARE(addressLabel(0x10), QStringLiteral("10H"));
    }
};

KORVAN_TEST_MAIN(TransferEndTest)
#include "test_link_transferend.moc"

