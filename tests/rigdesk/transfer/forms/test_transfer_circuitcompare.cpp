// Compare > "Circuit Xilinx Code" after long runs of transfers, in the
// running programmer against the simulated board in download mode, with the
// demo chip kf02's files loaded by the main window's "Download". The compare
// reads only the circuit page's two sides, and each read-back starts from
// an emptied page and a new thread, so nothing of an earlier transfer (a
// buffer, a length, a page) reaches it: after any run that leaves area 4 of
// the first flash alone it says "compare ok". The board keeps both circuits
// in that area, though: "Circuit Xilnx ICE Code (for  ICE board)" writes
// the first 64 KB of the ICE-board circuit there, and erasing "Circuit
// Xilinx Code" or "Flash1" clears it. After those the board no longer holds
// the download-board circuit, and "compare error" is the true answer.
#include "rigdesk/shell/forms/rigdeskapp.h"
#include "rigdesk/shell/forms/tpkvice.h"
#include "rigdesk/transfer/forms/tpdownloadtop.h"
#include "rigdesk/transfer/transfercontroller.h"
#include "support/boardports.h"

#include "support/scriptedprompter.h"
#include "support/shortpause.h"
#include "support/recordinglauncher.h"
#include "shared/textfile.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include <QAction>
#include <QPushButton>
#include <QTextEdit>
#include <QThread>

using namespace rigdesk;
using boardsim::Space;

namespace {

const QString kOk = QStringLiteral("compare ok,no error found");
const QString kError = QStringLiteral("compare error");

struct Rig {
    Rig() : boards(boardsim::BoardMode::Download, boardsim::BoardKind::Download)
    {
        app.pkvice->show();
        // The settle delay after each erase ends at the window's next tick.
        controller().timer().settleticks = 0;
        app.pkvice->item(QStringLiteral("maindownload"))->trigger();
        prompter.clear();
    }
    TransferController& controller() { return app.pdownloadtop->controller(); }
    QAction* item(const QString& name) { return app.pdownloadtop->menuItem(name); }
    // Presses a command of the download window (or of its test mode) and
    // waits for its transfer to end.
    bool run(const QString& name)
    {
        QAction* a = item(name);
        if (!a || !a->isEnabled()) {
            qWarning("%s cannot be pressed", qPrintable(name));
            return false;
        }
        a->trigger();
        return korvan::test::waitUntil([this] {
            korvan::test::letOthersRun();
            return !controller().workerRunning() && item(QStringLiteral("uploadcircuit"))->isEnabled();
        }, 30000);
    }
    bool runAll(const QStringList& names)
    {
        for (const QString& n : names)
            if (!run(n))
                return false;
        return true;
    }
    // Upload of the circuit area, then the compare: the compare's answer.
    QString uploadAndCompare()
    {
        if (!run(QStringLiteral("uploadcircuit")))
            return QStringLiteral("upload did not end");
        prompter.clear();
        item(QStringLiteral("comparecircuitxilinxcode"))->trigger();
        return prompter.last() ? prompter.last()->text : QString();
    }
    // An erase of the test mode: the toggle brings its menus back after
    // each transfer.
    bool erase(const QString& name)
    {
        for (int i = 0; i < 2 && !item(name)->isEnabled(); ++i)
            app.pdownloadtop->findChild<QPushButton*>(QStringLiteral("testtogglebutton"))->click();
        return run(name);
    }
    QStringList file(const char* name) const
    {
        QStringList lines;
        KORVAN_EXPECT(korvan::readTextLines(install.path(QStringLiteral("KFX/KF02/") + QLatin1String(name)), lines));
        return lines;
    }

    korvan::test::TestInstall install;
    korvan::ScriptedPrompter prompter;
    korvan::RecordingLauncher launcher;
    boardsim::InProcessBoards boards;
    RigdeskApp app{prompter, launcher};
};

// Every transfer of kf02's pages that leaves area 4 of the first flash alone
// (the ICE-board circuit's read-back reads it too).
const QStringList kOtherTransfers = {QStringLiteral("download4bit"), QStringLiteral("downloadmask"),
    QStringLiteral("downloadotpexe"), QStringLiteral("otpexedownupcompare"), QStringLiteral("uploadcpu4"),
    QStringLiteral("uploadmask"), QStringLiteral("uploadotpexe"), QStringLiteral("upload4bitforotp"),
    QStringLiteral("uploadotpbodycode")};

} // namespace

class CircuitCompareTest : public QObject {
    Q_OBJECT
private slots:
    void longRunsLeaveTheCompareAlone()
    {
        Rig r;
        QCOMPARE(r.file("kf02xilinx.hex").size(), 98);
        // Alone: download, upload, compare.
        QVERIFY(r.run(QStringLiteral("downloadcircuit")));
        QCOMPARE(r.uploadAndCompare(), kOk);

        // Two rounds of every other transfer, the circuit read back and
        // compared after each; before the second the circuit downloaded once
        // more and the other areas erased (test mode).
        for (int round = 0; round < 2; ++round) {
            QVERIFY(r.runAll(kOtherTransfers));
            if (round == 0) {
                QVERIFY(r.run(QStringLiteral("uploadcircuit2")));
            } else {
                QVERIFY(r.run(QStringLiteral("downloadcircuit")));
                for (const QString& erase : {QStringLiteral("erase4bit"), QStringLiteral("erasemaskoption"),
                         QStringLiteral("eraseotp"), QStringLiteral("eraseflash2")})
                    QVERIFY(r.erase(erase));
                QVERIFY(r.runAll({QStringLiteral("download4bit"), QStringLiteral("uploadcpu4")}));
            }
            QCOMPARE(r.uploadAndCompare(), kOk);
        }
        QVERIFY(r.prompter.count(QStringLiteral("box")) > 0);
    }

    void whatChangesAreaFourChangesTheAnswer()
    {
        Rig r;
        const QByteArray first = QByteArray::fromHex(r.file("kf02xilinx.hex").at(1).mid(9, 32).toLatin1());
        const QByteArray ice = QByteArray::fromHex(r.file("kf02xilinx2.hex").at(1).mid(9, 32).toLatin1());
        QVERIFY(first != ice);

        // The ICE-board circuit's first 64 KB go to the same area.
        QVERIFY(r.runAll({QStringLiteral("downloadcircuit"), QStringLiteral("downloadcircuit2")}));
        QCOMPARE(r.boards.board(1).peek(Space::Flash1, 4 * 0x10000, 16), ice);
        QCOMPARE(r.uploadAndCompare(), kError);
        // The first byte of the dump is selected: it is the board's, not the file's.
        QTextEdit* read = r.app.pdownloadtop->findChild<QTextEdit*>(QStringLiteral("circuitreadedit"));
        QCOMPARE(read->textCursor().selectedText(), QString::fromLatin1(ice.left(1).toHex().toUpper()));

        // Downloaded again, the circuit compares equal.
        QVERIFY(r.run(QStringLiteral("downloadcircuit")));
        QCOMPARE(r.boards.board(1).peek(Space::Flash1, 4 * 0x10000, 16), first);
        QCOMPARE(r.uploadAndCompare(), kOk);

        // The erases of "Circuit Xilinx Code" and of "Flash1" clear it.
        for (const QString& erase : {QStringLiteral("erasexilinx1menu"), QStringLiteral("eraseflash1")}) {
            QVERIFY(r.erase(erase));
            QCOMPARE(r.uploadAndCompare(), kError);
            QVERIFY(r.run(QStringLiteral("downloadcircuit")));
            QCOMPARE(r.uploadAndCompare(), kOk);
        }
    }
};

KORVAN_TEST_MAIN(CircuitCompareTest)
#include "test_transfer_circuitcompare.moc"
