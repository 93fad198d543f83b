// The programmer's function-test memory read against the simulated ICE board.
#include "transfertestsupport.h"

#include "rigdesk/transfer/functionupload.h"
#include "support/testmain.h"

#include "shared/hextext.h"

#include <QDir>
#include <QTest>

using namespace transfertest;
using rigdesk::FunctionUpload;
using rigdesk::TransferThread;

namespace {

// Each test builds its own rig, so no board memory, flag or counter carries over to the next. The
// hooks only count their calls; a test starts a read through a click method, waits in idle() and
// then compares the counters, the board's frames and what shown() returns.
struct FunctionRig : Rig {
    FunctionRig() : Rig(BoardMode::Normal, boardsim::BoardKind::Ice)
    {
        upload.locktransfermenus = [this] { ++locks; };
        upload.unlocktransfermenus = [this] { ++unlocks; };
        upload.testtimeroff = [this] { ++timeroffs; };
        upload.dumpfile = install.path(QStringLiteral("downloadtemp.dat"));
    }
    // Gives the live atomic in the rig's state, the same one the upload is handed below, so a test
    // reads what the read itself left there.
    std::atomic<quint8>& flag(TransferThread t) { return state.threadstopflags[std::size_t(t)]; }
    FunctionUpload upload{controller.link(), controller.flags(), flag(TransferThread::functiontestonce),
        flag(TransferThread::functiontestcontinuous), prompter};
    int locks = 0;
    int unlocks = 0;
    int timeroffs = 0;
    // False if the read still runs after 8000 ms. The further event pass lets work queued for this
    // thread run before a test compares counters.
    bool idle()
    {
        const bool done = korvan::test::waitUntil([this] { return !upload.running(); }, 8000);
        QCoreApplication::processEvents();
        return done;
    }
};

} // namespace

class FunctionReadTest : public QObject {
    Q_OBJECT
private slots:
    // One read: the frame, 16 lines from 00 to F0, the label at 100H, the
    // dump file and the rich edit, the flags and the menus.
    void singleRead()
    {
        FunctionRig rig;
        QByteArray data;
        for (int i = 0; i < 256; ++i)
            data.append(char(255 - i));
        rig.board().poke(Space::Data, 0, data);
        QCOMPARE(rig.upload.subbeginClick(), FunctionUpload::Start::Started);
        QVERIFY(rig.idle());
        // The count goes low byte first: 0x10 + 256 * 0x01 = 272. The board sends 16 fewer than
        // asked, which leaves the 256 bytes of 16 lines.
        QCOMPARE(rig.board().frames(), QList<QByteArray>{bytes({0x50, 0x00, 0x00, 0x10, 0x01, 0x31})});
        const rigdesk::FunctionShown s = rig.upload.shown();
        QCOMPARE(s.list.size(), 16);
        for (int l = 0; l < 16; ++l) {
            QString expected = (l == 0 ? QStringLiteral("00") : korvan::inttohex(l * 16)) + QLatin1Char(' ');
            for (int i = 0; i < 16; ++i)
                expected += korvan::inttohex2(quint8(data[l * 16 + i])) + QLatin1Char(' ');
            QCOMPARE(s.list[l], expected);
        }
        QCOMPARE(s.label, QStringLiteral("100H"));
        QCOMPARE(s.edit, s.list);
        QCOMPARE(s.front, QStringLiteral("functionreadedit"));
        QCOMPARE(s.page, QStringLiteral("Memory  DATA"));
        QCOMPARE(s.progress, -1);
        QStringList dumped;
        QVERIFY(korvan::readTextLines(rig.upload.dumpfile, dumped));
        QCOMPARE(dumped, s.list);
        QCOMPARE(rig.flag(TransferThread::functiontestonce).load(), quint8(1));
        QCOMPARE(rig.flag(TransferThread::functiontestcontinuous).load(), quint8(1));
        QCOMPARE(rig.locks, 1);
        QCOMPARE(rig.unlocks, 1);
        QCOMPARE(rig.timeroffs, 1);
        QVERIFY(!rig.controller.link().port());
        QVERIFY(!rig.upload.timergo());
    }

    // With the speed never set (0) every tick sets the list pacing back to
    // 1 and the pass pacing to 0, so a continuous read lists every pass.
    void continuousRefreshesEveryPass()
    {
        FunctionRig rig;
        QCOMPARE(rig.upload.functiondisplayspeed(), 0);
        QCOMPARE(rig.upload.subcontinuouslyClick(), FunctionUpload::Start::Started);
        QCOMPARE(rig.upload.subbeginClick(), FunctionUpload::Start::Busy);
        for (int i = 0; i < 5; ++i) {
            // The tick is called by hand and repeated, since the pacing must hold at these values
            // and not count on from tick to tick.
            rig.upload.functiontimergoTimer();
            QCOMPARE(rig.upload.functionlistpace(), 1u);
            QCOMPARE(rig.upload.functionpasspace(), 0u);
        }
        QVERIFY(korvan::test::waitUntil([&] { return rig.upload.passes() >= 2; }));
        rig.board().poke(Space::Data, 0xF5, QByteArray(1, char(0xA5)));
        const int seen = rig.upload.passes();
        // Two more passes, because one under way at the poke may already have fetched the old
        // byte; the second starts after it.
        QVERIFY(korvan::test::waitUntil([&] { return rig.upload.passes() >= seen + 2; }));
        rig.upload.subendClick();
        QVERIFY(rig.idle());
        QVERIFY(rig.upload.shown().edit.value(15).contains(QStringLiteral(" A5 ")));
        QCOMPARE(rig.flag(TransferThread::functiontestcontinuous).load(), quint8(1));
        QVERIFY(!rig.controller.link().port());
    }

    // The two texts differ only in the case of their first letter, and the comparison is
    // case-sensitive.
    void wrongMode_data()
    {
        QTest::addColumn<bool>("continuous");
        QTest::addColumn<QString>("text");
        QTest::newRow("once") << false << "please switch to normal mode,and repush the button again";
        QTest::newRow("continuous") << true << "Please switch to normal mode,and repush the button again";
    }
    void wrongMode()
    {
        QFETCH(bool, continuous);
        QFETCH(QString, text);
        FunctionRig rig;
        rig.board().setMode(BoardMode::Download);
        const auto s = continuous ? rig.upload.subcontinuouslyClick() : rig.upload.subbeginClick();
        QCOMPARE(s, FunctionUpload::Start::WrongMode);
        QCOMPARE(rig.prompter.texts(), QStringList{text});
        QVERIFY(!rig.controller.link().port());
        QVERIFY(rig.board().frames().isEmpty());
        // The mode is refused before the menus are locked, so no unlock is owed.
        QCOMPARE(rig.locks, 0);
    }

    // A silent board: "Memory Run Stop" ends the wait.
    void stopEndsWait()
    {
        FunctionRig rig;
        boardsim::Faults f;
        f.noAnswer = true;
        rig.board().setFaults(f);
        QCOMPARE(rig.upload.subbeginClick(), FunctionUpload::Start::Started);
        QTest::qWait(30);
        // Shows the read is still waiting after 30 ms, so it is the stop that ends it.
        QVERIFY(rig.upload.running());
        rig.upload.subendClick();
        QVERIFY(rig.idle());
        QCOMPARE(rig.unlocks, 1);
    }
};

// The .moc include after this is needed because the Q_OBJECT class is declared in a .cpp file.
KORVAN_TEST_MAIN(FunctionReadTest)
#include "test_transfer_functionupload.moc"
