// The download window in the running programmer: the COM choice written to
// the status file, the mask-option build shown on the "Mask Option" page and
// in the warning window, a transfer started from the menu with its bar and
// label, and the Stop button.
#include "rigdesk/shell/forms/choosechip.h"
#include "rigdesk/shell/forms/listbox.h"
#include "rigdesk/state/forms/radiogroup.h"
#include "rigdesk/shell/forms/rigdeskapp.h"
#include "rigdesk/shell/forms/shellwindows.h"
#include "rigdesk/shell/forms/tpicselecttop.h"
#include "rigdesk/shell/forms/tpkvice.h"
#include "rigdesk/transfer/forms/tpdownloadtop.h"
#include "rigdesk/transfer/forms/transferwindows.h"
#include "rigdesk/transfer/transfercontroller.h"
#include "rigdesk/transfer/transfertexts.h"
#include "rigdesk/transfer/transferworker.h"
#include "support/boardports.h"

#include "support/scriptedprompter.h"
#include "support/recordinglauncher.h"
#include "shared/selectiontree.h"
#include "shared/statusfile.h"
#include "shared/textfile.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>

using namespace rigdesk;
using korvan::ScriptedPrompter;
using korvan::test::TestInstall;
using korvan::test::waitUntil;

namespace {

using rigtest::chooseChip;

// Reads a file of the test's own installation, named by its path within it, into lines. The read
// is checked with KORVAN_EXPECT because QVERIFY and QCOMPARE leave with a plain return, which a
// function that returns a value cannot have.
QStringList linesOf(const TestInstall& install, const QString& name)
{
    QStringList lines;
    KORVAN_EXPECT(korvan::readTextLines(install.path(name), lines));
    return lines;
}

// The whole programmer with its window shown, together with the install, prompter, launcher and
// simulated boards it works with. Each test builds its own, so status files, board contents and
// recorded boxes never pass from one test to the next.
struct App {
    explicit App(boardsim::BoardMode mode = boardsim::BoardMode::Download)
        : boards(mode, boardsim::BoardKind::Download)
    {
        app.pkvice->show();
    }
    // The order of these members matters: they are built from the top down and destroyed from the
    // bottom up, so the prompter and launcher that the programmer is handed, the files and the
    // boards are there before it and outlive it.
    TestInstall install;
    ScriptedPrompter prompter;
    korvan::RecordingLauncher launcher;
    boardsim::InProcessBoards boards;
    RigdeskApp app{prompter, launcher};

    Tpdownloadtop& window() { return *app.pdownloadtop; }
    TransferController& controller() { return app.pdownloadtop->controller(); }
    // The pointer is handed on as menuItem gives it, and the tests use it without a check, so a
    // menu renamed in the window must be renamed here too.
    QAction* item(const char* name) { return window().menuItem(QString::fromLatin1(name)); }
};

// A whole 4-bit body (its empty first line, its rows from 0000 on) up to the
// last of the rows given: each given row holds its words, the rows between
// them blank words.
QStringList wholeBody4(const QList<QPair<int, QString>>& rows)
{
    // Each row holds eight words, so the row of an address stands at line address / 8 + 1, after
    // the empty first line. A last row of 0x0100 gives 33 rows and 34 lines. The end is taken from
    // the last pair given, so the pairs must come in rising order, and an address that is no
    // multiple of 8 matches no row. Without pairs one blank row at 0000 remains.
    QStringList lines{QString()};
    const int last = rows.isEmpty() ? 0 : rows.last().first;
    for (int address = 0; address <= last; address += 8) {
        QString words = QStringLiteral("FFFF  FFFF  FFFF  FFFF  FFFF  FFFF  FFFF  FFFF");
        for (const auto& [at, given] : rows)
            if (at == address)
                words = given;
        // The upper case applies to the address part alone, as in "@01F8  "; the words go in just
        // as they were given.
        lines << QStringLiteral("@%1  ").arg(address, 4, 16, QLatin1Char('0')).toUpper() + words;
    }
    return lines;
}

// The body into the download window as a load puts it there.
void showBody4(RigdeskApp& app, const QStringList& lines)
{
    // A failed QCOMPARE here leaves only this helper: the test is marked failed, but its caller
    // goes on to the next statement.
    QCOMPARE(app.putbody(QStringLiteral("body.obj"), lines, true), BodyTake::Taken);
}

// kf02 chosen and a small 4-bit body on the "4 Bit Body Code" page.
struct Bit4Page {
    Bit4Page()
    {
        chooseChip(a.app, a.install, QStringLiteral("kf02"), 8);
        a.controller().timer().settleticks = 2;
        // The row at 0x0700 stretches the body to 225 rows, and the label of a whole download
        // therefore ends on 0700H, a value that differs clearly from the 0H of a fresh start.
        showBody4(a.app, wholeBody4({{0x0000, QStringLiteral("1234  5678  9ABC  DEF0  0102  0304  0506  0708")},
                             {0x0700, QStringLiteral("A1B2  C3D4  E5F6  0718  293A  4B5C  6D7E  8F90")}}));
        // Both are looked up by object name and belong to the window, so they stay valid as long
        // as this page does and are not deleted here.
        bar = a.window().findChild<QProgressBar*>(QStringLiteral("cpu4progress"));
        label = a.window().findChild<QLabel*>(QStringLiteral("cpu4label"));
    }
    // "Download 4 bit" from the menu, until its end.
    bool download()
    {
        // The boxes of earlier runs are dropped first, so that the texts read after this call are
        // those of this download alone.
        a.prompter.clear();
        a.item("download4bit")->trigger();
        // The menu item and the worker are both waited for, so a next step neither triggers a
        // disabled item nor meets a running thread. True means that the transfer ended, not that
        // it succeeded: a refused download and one that lost its port return true as well. False
        // means that ten seconds went by.
        return waitUntil([this] { return a.item("download4bit")->isEnabled() && !a.controller().workerRunning(); },
            10000);
    }
    App a;
    QProgressBar* bar = nullptr;
    QLabel* label = nullptr;
};

} // namespace

class DownloadWindowTest : public QObject {
    Q_OBJECT
private slots:
    void choosingCom2WritesStatusKey3()
    {
        App a;
        RadioGroup* group = a.window().comportselection();
        QCOMPARE(group->itemIndex(), 0);
        // The group counts from 0 and the ports from 1, so the click on item 1 must give port 2,
        // both in the status file and in the link.
        QTest::mouseClick(group->item(1), Qt::LeftButton);
        QCOMPARE(group->itemIndex(), 1);
        korvan::StatusFile status;
        // The file is loaded from disk into a new object, which shows that the click itself wrote
        // it, without any closing or saving step.
        QVERIFY(status.load(a.install.path(QStringLiteral("systemstatus.dat"))));
        QCOMPARE(status.value(korvan::StatusFile::ComPort), QStringLiteral("2"));
        QCOMPARE(a.controller().link().comport(), 2);
        // Nothing is opened by the choice alone.
        QVERIFY(!a.controller().link().boardcomopen(1) && !a.controller().link().boardcomopen(2));
    }

    void optionChoiceRebuildsTheMaskOptionFileAndShowsIt()
    {
        App a;
        chooseChip(a.app, a.install, QStringLiteral("kf02"), 8);
        const QString file = QStringLiteral("KFX/KF02/kf02mask.hex");
        const QStringList before = linesOf(a.install, file);
        // Another page is brought to the front and the edit emptied before the click, so the "Mask
        // Option" page and its text found afterwards can only come from the click.
        a.window().showPage(QStringLiteral("bodycodesheet"));
        a.window().richEdit(QStringLiteral("maskwriteedit"))->clear();

        // Option 1 ("RC on" / "RTC on") sets bit 1 of the first option byte.
        RadioGroup* g0 = a.app.picselecttop->optionGroup(0);
        QVERIFY(g0);
        g0->item(1)->click();
        const QStringList after = linesOf(a.install, file);
        QCOMPARE(after.size(), 3);
        QVERIFY(after != before);
        // The first nine characters of an Intel HEX record are the colon, length, address and
        // type; the data begin at column 9. So the record must keep its place and length while its
        // first data byte, the two characters from column 9, changes.
        QCOMPARE(after.at(1).left(9), before.at(1).left(9));
        QVERIFY(after.at(1).mid(9, 2) != before.at(1).mid(9, 2));
        QCOMPARE(a.window().richEdit(QStringLiteral("maskwriteedit"))->toPlainText(), after.join(QLatin1Char('\n')));
        QCOMPARE(a.window().pagedownload()->currentWidget()->objectName(), QStringLiteral("masksheet"));
        QCOMPARE(a.app.state.maskfileedit, after);
        QVERIFY(a.prompter.records.isEmpty());

        // Back to the first choice: the file is as it was.
        g0->item(0)->click();
        // Going back must restore the whole file, checksum included, and not just clear the one
        // bit.
        QCOMPARE(linesOf(a.install, file), before);
    }

    void fsysClockWarningOfAnOptionClickShowsInTheWarningWindow()
    {
        App a;
        // Chip type 31 with clock source 1 and clock number 4: 455k while
        // option 1 chooses fcpu = fsys/2.
        QVERIFY(QDir().mkpath(a.install.path(QStringLiteral("IR/KI04"))));
        // The mask file is put in place before the chip is chosen, so that it is already there
        // when the selection and the later option click work with it.
        QVERIFY(korvan::writeTextLines(a.install.path(QStringLiteral("IR/KI04/ki04mask.hex")),
            {QStringLiteral(":0400000004000000F8"), QStringLiteral(":100100000006010000FFFFFFFFFFFFFFFFFFFFFF00"),
                QStringLiteral(":00000001FF")}));
        chooseChip(a.app, a.install, QStringLiteral("ki04-31"), 31);
        a.app.picselecttop->findChild<RadioGroup*>(QStringLiteral("clocksourceradiogroup"))->item(1)->click();
        // The window is emptied and hidden after the clock source was clicked, as that click may
        // have warned already; what shows below then stems from the option click alone.
        a.app.pwarningdownload->warningedit->clear();
        a.app.pwarningdownload->hide();
        a.prompter.clear();
        RadioGroup* g0 = a.app.picselecttop->optionGroup(0);
        g0->item(0)->click();
        QVERIFY(a.app.pwarningdownload->isVisible());
        QCOMPARE(a.app.pwarningdownload->warningedit->toPlainText(), QStringLiteral("Clock is 455k,but fcpu=fsys/2"));
        QCOMPARE(a.app.state.optionclicked, quint8(0));
        QCOMPARE(a.window().pagedownload()->currentWidget()->objectName(), QStringLiteral("masksheet"));
    }

    void menuCommandRunsAFourBitDownload()
    {
        App a;
        a.controller().timer().settleticks = 2;  // as after "set" with a short stopwatch reading
        const QStringList body = wholeBody4({{0x0000, QStringLiteral("1234  5678  9ABC  DEF0  0102  0304  0506  0708")},
            {0x0100, QStringLiteral("A1B2  C3D4  E5F6  0718  293A  4B5C  6D7E  8F90")}});
        showBody4(a.app, body);
        // No chip is chosen in this test, so the menus are set by hand after the body is in. The
        // item has to be enabled before it is triggered, since QAction::trigger does nothing on a
        // disabled action and the test would then wait for a transfer that never began.
        a.app.setotpmenus();
        a.app.set4bitbodymenus();
        QVERIFY(a.item("download4bit")->isEnabled());
        QVERIFY(!a.item("bodycodedownload")->isEnabled());
        a.item("download4bit")->trigger();
        // The trigger returns while the transfer still runs. By then its own item and the commands
        // of the two other windows must already be disabled, so that no second command can be
        // started beside it.
        QVERIFY(!a.item("download4bit")->isEnabled());
        QVERIFY(!a.app.pmainlcd->findChild<QAction*>(QStringLiteral("subbegin"))->isEnabled());
        QVERIFY(!a.app.psupervisorforhw->findChild<QAction*>(QStringLiteral("subdownloadiceversion"))->isEnabled());
        QVERIFY(waitUntil([&] { return a.item("download4bit")->isEnabled(); }, 10000));

        auto* bar = a.window().findChild<QProgressBar*>(QStringLiteral("cpu4progress"));
        QCOMPARE(bar->value(), bar->maximum());
        // The label ends on the address of the last row sent, here 0x0100, and not on the number
        // of words or bytes.
        QCOMPARE(a.window().findChild<QLabel*>(QStringLiteral("cpu4label"))->text(), QStringLiteral("0100H"));
        // Each word is split over the two flashes at its word address: of A1B2 and C3D4 the low
        // bytes B2 D4 go to Flash1 and the high bytes A1 C3 to Flash2, both from 0x0100 on.
        QCOMPARE(a.boards.board(1).peek(boardsim::Space::Flash1, 0x0100, 2), QByteArray::fromHex("B2D4"));
        QCOMPARE(a.boards.board(1).peek(boardsim::Space::Flash2, 0x0100, 2), QByteArray::fromHex("A1C3"));
        // The board's version record shows on the version window.
        QCOMPARE(a.app.psupervisorforhw->pagesupervisor->currentWidget(), a.app.psupervisorforhw->icesupervisorsheet);
        // The leading 00 is the offset of the dump line; the record itself starts with the second
        // 00.
        QVERIFY(a.app.psupervisorforhw->findChild<QTextEdit*>(QStringLiteral("iceversionupread"))
                    ->toPlainText()
                    .startsWith(QStringLiteral("00 00 FF 03 01 01 FF")));
        QVERIFY(a.app.pmainlcd->findChild<QAction*>(QStringLiteral("subbegin"))->isEnabled());
        QVERIFY(!a.controller().link().boardcomopen(1));
    }

    void stopButtonEndsATransfer()
    {
        App a;
        boardsim::Faults silent;
        // The board takes the frame but never answers, which keeps the worker waiting long enough
        // for Stop to be pressed in the middle of a transfer.
        silent.noAnswer = true;
        a.boards.board(1).setFaults(silent);
        a.app.showMaskWrite({QStringLiteral(":0400000004000000F8"), QStringLiteral(":00000001FF")});
        a.item("downloadmask")->trigger();
        QVERIFY(!a.item("downloadmask")->isEnabled());
        // Stop is pressed only once the settle delay is over and the worker is seen running, so
        // that the test ends a live transfer and not one still waiting to begin.
        QVERIFY(waitUntil([&] { return a.controller().flags().settledelayflag.load() == 0; }));
        QVERIFY(a.controller().workerRunning());
        QTest::mouseClick(a.window().findChild<QPushButton*>(QStringLiteral("stopdownup")), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return a.item("downloadmask")->isEnabled(); }));
        // Only the erase frame went out: the bar stays at its start.
        auto* bar = a.window().findChild<QProgressBar*>(QStringLiteral("maskprogress"));
        // 5 is the value a bar takes when its transfer starts; it is not 0, which is what a
        // refused transfer leaves.
        QCOMPARE(bar->value(), 5);
        QVERIFY(!a.controller().link().boardcomopen(1));
        // The menu can come back before the thread has finished, so the worker is waited for
        // before the board's frames are counted; otherwise a late frame could slip past the count.
        QVERIFY(a.controller().waitForWorkers(korvan::test::kHangBoundMs));
        QCOMPARE(a.boards.board(1).frames().size(), 1);
    }

    // A bar tells only of the transfer that runs: a refused transfer, and
    // one that loses the board before any body frame, show nothing of the
    // download before them.
    void barsOfALaterTransferStartFromZero()
    {
        Bit4Page p;
        QVERIFY(p.download());
        QCOMPARE(p.bar->value(), p.bar->maximum());
        QCOMPARE(p.label->text(), QStringLiteral("0700H"));

        // Refused: the board's switch is on normal.
        p.a.boards.board(1).setMode(boardsim::BoardMode::Normal);
        // The refused download still returns true here, as the helper only waits for the end; the
        // box and the bar tell that nothing was sent.
        QVERIFY(p.download());
        QCOMPARE(p.a.prompter.texts(),
            QStringList{QStringLiteral("Please switch to download mode,and repush the button again")});
        QCOMPARE(p.bar->value(), 0);
        QCOMPARE(p.label->text(), QStringLiteral("0H"));

        // The board is lost at the first erase: the bar shows the start.
        p.a.boards.board(1).setMode(boardsim::BoardMode::Download);
        // A whole download fills the bar once more, so that the 5 found after the lost one is a
        // true restart and not what the refusal left behind.
        QVERIFY(p.download());
        QCOMPARE(p.bar->value(), p.bar->maximum());
        boardsim::Faults faults;
        // The board dies at its first frame, the erase, so the transfer has started, which puts
        // the bar at 5, but no row was sent and the label stays at 0H.
        faults.dieAfter = 1;
        p.a.boards.board(1).setFaults(faults);
        QVERIFY(p.download());
        QCOMPARE(p.a.prompter.texts(),
            QStringList{QStringLiteral("Download 4 bit: the serial port was lost; the transfer has ended.\n what the "
                                       "board holds now is not whole: send it again.\n please check the port and "
                                       "the board, and repush the button again")});
        QCOMPARE(p.bar->value(), 5);
        QCOMPARE(p.label->text(), QStringLiteral("0H"));
    }

    // A chip selection sets every bar of the window back to 0: kf02's full
    // 4-bit bar is not kf01's, nor kp01's.
    void chipSelectionSetsEveryBarBackToZero()
    {
        Bit4Page p;
        QVERIFY(p.download());
        QCOMPARE(p.bar->value(), p.bar->maximum());
        for (const auto& [chip, type] : {std::pair{"kf01", 18}, std::pair{"kp01", 40}}) {
            chooseChip(p.a.app, p.a.install, QString::fromLatin1(chip), type);
            // The bars are gathered from the window itself, so a bar added later is covered
            // without a change here; the message names the chip and the bar that kept its value.
            for (QProgressBar* b : p.a.window().findChildren<QProgressBar*>())
                QVERIFY2(b->value() == 0, qPrintable(QString::fromLatin1(chip) + QLatin1Char(' ') + b->objectName()));
            QCOMPARE(p.label->text(), QStringLiteral("0H"));
        }
        QCOMPARE(p.a.window().pagedownload()->currentWidget()->objectName(), QStringLiteral("bit4cpusheet"));
    }

    // The read-back of a chip belongs to it: kf01's 4-bit body downloaded
    // and read back compares ok; once kp01 (and then an 8-bit chip) is
    // chosen, nothing of kf01's read-back is left, and Compare says nothing
    // was read, sending nothing.
    void anotherChipComparesNothingOfTheLast()
    {
        App a;
        chooseChip(a.app, a.install, QStringLiteral("kf01"), 18);
        a.controller().timer().settleticks = 2;
        showBody4(a.app, wholeBody4({{0x0000, QStringLiteral("1234  5678  9ABC  DEF0  0102  0304  0506  0708")}}));
        // Both transfers end in the same way, with their own item enabled again and no worker
        // left, so one helper serves for the download and the read-back.
        const auto run = [&a](const char* item) {
            a.item(item)->trigger();
            return waitUntil([&a, item] { return a.item(item)->isEnabled() && !a.controller().workerRunning(); }, 20000);
        };
        QVERIFY(run("download4bit"));
        QVERIFY(run("uploadcpu4"));
        a.prompter.clear();
        a.item("compare4bitbodycode")->trigger();
        // This good compare is the ground for the rest: it proves that there was a read-back to
        // lose, so the empty lists below are the work of the chip change.
        QCOMPARE(a.prompter.texts(), QStringList{transfertexts::compareOk});
        for (const auto& [chip, type] : {std::pair{"kp01", 40}, std::pair{"ki02", 1}}) {
            chooseChip(a.app, a.install, QString::fromLatin1(chip), type);
            QVERIFY2(a.window().listBox(QStringLiteral("bit4readeditbox"))->count() == 0, chip);
            QVERIFY2(a.window().richEdit(QStringLiteral("bit4read"))->toPlainText().isEmpty(), chip);
            a.prompter.clear();
            // The transcript still holds the frames of the download and the read-back; it is
            // cleared so that any frame found below would be one sent by Compare.
            a.boards.board(1).clearTranscript();
            // Compare is called on the pages directly, so the check does not depend on whether the
            // menu is enabled for the chip. It returns true even with nothing read, so the answer
            // has to be taken from the prompter.
            QVERIFY(a.controller().pages().compare(QStringLiteral("compare4bitbodycode")));
            QCOMPARE(a.prompter.texts(), QStringList{transfertexts::empty4bitCompare});
            QVERIFY(a.boards.board(1).frames().isEmpty());
        }
    }

    // Every read-back list and view of the window is emptied by a chip
    // change; where a Compare reads the list, it then says nothing was read.
    void chipChangeEmptiesEveryReadBack_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("compare");
        QTest::addColumn<QString>("message");
        // A row without a compare command stands for a control that is only checked for being
        // emptied. The control's name is also the row's name, so it must not occur twice.
        const auto row = [](const char* control, const char* compare = "", const QString& message = QString()) {
            QTest::newRow(control) << QString::fromLatin1(control) << QString::fromLatin1(compare) << message;
        };
        row("bodyreadeditbox", "compare8bitbodycode", transfertexts::empty8bitCompare);
        row("bodyreadedit");
        row("bit4readeditbox", "compare4bitbodycode", transfertexts::empty4bitCompare);
        row("bit4read");
        row("maskreadeditbox");
        row("maskreadedit");
        row("maskhiddenread");
        row("circuitreadedit", "comparecircuitxilinxcode", transfertexts::emptyCircuitCompare);
        row("circuitreadeditbox");
        row("circuit2readeditbox", "comparecircuitxilinxicecode", transfertexts::emptyCircuit2Compare);
        row("circuit2readedit");
        row("otpexereadeditbox", "compareotpexecode", transfertexts::emptyOtpExeCompare);
        row("otpexereadedit");
        // The same command as for the exe code, but with another message: it reports on the exe
        // read-back and on the information read-back separately.
        row("otpcommandreadedit", "compareotpexecode", transfertexts::emptyOtpInformationCompare);
        row("otpinformationread");
        row("otpbodyreadeditbox");
        row("otpbodyreadedit");
    }
    void chipChangeEmptiesEveryReadBack()
    {
        QFETCH(QString, control);
        QFETCH(QString, compare);
        QFETCH(QString, message);
        App a;
        chooseChip(a.app, a.install, QStringLiteral("kf01"), 18);
        // A dump line as a read-back shows it: the offset 00, sixteen bytes and a trailing blank.
        const QStringList lines{QStringLiteral("00 12 34 56 78 9A BC DE F0 12 34 56 78 9A BC DE F0 ")};
        a.window().setLines(control, lines);
        // Checks that the control really took the line; for a control that ignored it, the
        // emptiness after the chip change would prove nothing.
        QCOMPARE(a.window().lines(control), lines);
        chooseChip(a.app, a.install, QStringLiteral("kp01"), 40);
        QCOMPARE(a.window().lines(control), QStringList());
        if (compare.isEmpty())
            return;
        a.prompter.clear();
        QVERIFY(a.controller().pages().compare(compare));
        // The texts are searched rather than compared whole, because one command can give more
        // than one box, as compareotpexecode does.
        QVERIFY2(a.prompter.texts().contains(message), qPrintable(a.prompter.texts().join(QLatin1Char('|'))));
        QVERIFY(!a.prompter.texts().contains(transfertexts::compareOk) || compare == QLatin1String("compareotpexecode"));
        QVERIFY(!a.prompter.texts().contains(transfertexts::compareError));
        QVERIFY(a.boards.board(1).frames().isEmpty());
    }

    // The 8-bit read-back (ki02: 16 blocks) that loses the board at its
    // last block: the lost port is told in one box, the bar stays below its
    // maximum; a read-back that goes through fills it.
    void readBackLosingTheBoardAtItsLastBlock()
    {
        App a;
        chooseChip(a.app, a.install, QStringLiteral("ki02"), 1);
        auto* bar = a.window().findChild<QProgressBar*>(QStringLiteral("bodyupprogress"));
        const auto readback = [&] {
            a.prompter.clear();
            a.item("uploadbodycode")->trigger();
            return waitUntil(
                [&] { return a.item("uploadbodycode")->isEnabled() && !a.controller().workerRunning(); }, 20000);
        };
        // The whole read-back comes first and fills the bar, so the shorter value after the lost
        // one also shows that the bar was set back at the start.
        QVERIFY(readback());
        QCOMPARE(bar->value(), bar->maximum());
        QVERIFY(a.prompter.records.isEmpty());

        boardsim::Faults faults;
        // Each block takes one frame, so a board that dies at frame 16 has delivered fifteen
        // blocks and fails on the last, the case in which a bar could most easily be taken for
        // full.
        faults.dieAfter = 16;
        a.boards.board(1).setFaults(faults);
        QVERIFY(readback());
        QVERIFY(a.boards.board(1).dead());
        QCOMPARE(a.prompter.texts(),
            QStringList{QStringLiteral("Upload 8 bit Body Code: the serial port was lost after 15 of 16 blocks; the "
                                       "transfer has ended.\n only what came before is shown.\n please check the "
                                       "port and the board, and repush the button again")});
        QVERIFY2(bar->value() < bar->maximum(), qPrintable(QString::number(bar->value())));
        // A block is 0x1000 bytes, shown as 256 lines of sixteen. Fifteen of them end at 0xF000
        // and leave 3840 lines in the view; the sixteenth adds no line.
        QCOMPARE(a.window().findChild<QLabel*>(QStringLiteral("bodyuplabel"))->text(), QStringLiteral("F000H"));
        QCOMPARE(a.window().richEdit(QStringLiteral("bodyreadedit"))->document()->blockCount(), 15 * 256);
    }

    void versionWindowWritesAndReadsTheRecord()
    {
        App a;
        Tpsupervisorforhw* version = a.app.psupervisorforhw.get();
        auto* write = version->findChild<QAction*>(QStringLiteral("subdownloadiceversion"));
        QVERIFY(write);
        write->trigger();
        QVERIFY(!write->isEnabled());
        QVERIFY(waitUntil([&] { return write->isEnabled(); }, 10000));
        // The record is sixteen bytes long: five that are given, then eleven of FF. It lies at the
        // start of area 6 of Flash2, at 0x60000, as an area is 0x10000 bytes.
        const QByteArray record = QByteArray::fromHex("00FF040102") + QByteArray(11, char(0xFF));
        QCOMPARE(a.boards.board(1).peek(boardsim::Space::Flash2, 6 * 0x10000, 16), record);
        auto* bar = version->findChild<QProgressBar*>(QStringLiteral("iceversionprogress"));
        QCOMPARE(bar->value(), bar->maximum());
        QCOMPARE(version->findChild<QLabel*>(QStringLiteral("iceversionlabel"))->text(), QStringLiteral("0000H"));

        auto* read = version->findChild<QAction*>(QStringLiteral("subuploadiceversion"));
        read->trigger();
        QVERIFY(waitUntil([&] { return read->isEnabled(); }, 10000));
        // The dump sets its offset 00 before the sixteen bytes, so the line begins with two 00,
        // the second being the record's first byte.
        QCOMPARE(version->findChild<QTextEdit*>(QStringLiteral("iceversionupread"))->toPlainText(),
            QStringLiteral("00 00 FF 04 01 02 FF FF FF FF FF FF FF FF FF FF FF "));
        // After the read the label gives 10H, the sixteen bytes that came, whereas after the write
        // it gave 0000H, the address that was written.
        QCOMPARE(version->findChild<QLabel*>(QStringLiteral("iceversionuplabel"))->text(), QStringLiteral("10H"));
        QVERIFY(!a.controller().link().boardcomopen(1));
    }

    void readBackThenCheckBlankFromTheMenus()
    {
        App a;
        a.boards.board(1).poke(boardsim::Space::Flash1, 6 * 0x10000 + 0x20, QByteArray::fromHex("5A"));
        a.item("uploadmask")->trigger();
        QCOMPARE(a.window().pagedownload()->currentWidget()->objectName(), QStringLiteral("masksheet"));
        QVERIFY(waitUntil([&] { return a.item("uploadmask")->isEnabled(); }, 10000));
        const QStringList dump =
            a.window().findChild<QTextEdit*>(QStringLiteral("maskreadedit"))->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(dump.size(), 256);
        QCOMPARE(dump.at(2), QStringLiteral("20 5A FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF "));
        QCOMPARE(a.window().findChild<QLabel*>(QStringLiteral("maskuplabel"))->text(), QStringLiteral("1000H"));

        // Check Blank is a test-mode menu.
        QVERIFY(!a.item("checkblankmaskoption")->isEnabled());
        // The button switches the window to its test mode, which enables the Check Blank and erase
        // menus used from here on.
        QTest::mouseClick(a.window().findChild<QPushButton*>(QStringLiteral("testtogglebutton")), Qt::LeftButton);
        QVERIFY(a.item("checkblankmaskoption")->isEnabled());
        a.item("checkblankmaskoption")->trigger();
        QCOMPARE(a.prompter.last()->text, QStringLiteral("30 are not blank "));

        // Erase the area, read it again: blank.
        a.item("erasemaskoption")->trigger();
        // The idle thread and the enabled menu are awaited one after the other: the read-back
        // below is triggered through its menu item, and a trigger that came while it was still
        // disabled would be lost without a sign.
        QVERIFY(waitUntil([&] { return a.controller().transferidle(TransferThread::erasemaskthread); }, 10000));
        QVERIFY(waitUntil([&] { return a.item("uploadmask")->isEnabled(); }, 10000));
        a.item("uploadmask")->trigger();
        QVERIFY(waitUntil([&] { return a.controller().transferidle(TransferThread::maskupthread); }, 10000));
        QVERIFY(waitUntil([&] { return a.item("uploadmask")->isEnabled(); }, 10000));
        a.item("checkblankmaskoption")->trigger();
        QCOMPARE(a.prompter.last()->text, QStringLiteral("all are blank"));
    }

    void closeQuestionKeepsOrHidesTheWindow()
    {
        App a;
        // The window has to be visible first, or the check after the No would fail and the one
        // after the Yes would hold without any closing.
        RigdeskApp::showWindow(a.app.pdownloadtop.get());
        // The answer is laid ready before close() is called, because the question is asked and
        // answered within that call.
        a.prompter.answerButton(korvan::Prompter::No);
        a.window().close();
        QVERIFY(a.window().isVisible());
        a.prompter.answerButton(korvan::Prompter::Yes);
        a.window().close();
        QVERIFY(!a.window().isVisible());
        QCOMPARE(a.prompter.last()->caption, QStringLiteral("confirm for leaving download"));
    }
};

KORVAN_TEST_MAIN(DownloadWindowTest)

#include "test_transfer_forms.moc"
