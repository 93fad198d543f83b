// The programmer shell's logic without windows: status file at start and
// on the ICE command, program starts, the touch-pad message and the body it
// brings in, help files.
#include "quietwindows.h"
#include "shelltestsupport.h"

#include "rigdesk/shell/rigdeskshell.h"

#include "support/scriptedprompter.h"
#include "support/recordinglauncher.h"
#include "shared/messagebus.h"
#include "shared/treekinds.h"
#include "support/damagedtrees.h"
#include "support/outsidehex.h"
#include "support/testmain.h"

#include <QSignalSpy>

#include <sys/stat.h>

using namespace rigdesk;
using korvan::Prompter;
using korvan::ScriptedPrompter;
using korvan::test::TestInstall;

namespace {

// Records what the logic asked of the windows.
struct RecordingWindows : rigtest::QuietWindows {
    // Holds the last value of each call. The ints start at -1, so a call that was not made cannot
    // pass for index 0, lock 0 or burn 0.
    QString downloadCaption;
    QStringList bit4Body;
    QStringList maskWrite;
    int comPortIndex = -1;
    int otplock = -1, otpburn = -1;
    void setDownloadCaption(const QString& c) override { downloadCaption = c; }
    // Answers Taken, so the shell carries on as with a window that accepted the body. Just a
    // four-bit body is kept, so bit4Body staying empty means that no such body was handed over.
    rigdesk::BodyTake putbody(const QString&, const QStringList& l, bool fourBit) override
    {
        if (fourBit)
            bit4Body = l;
        return rigdesk::BodyTake::Taken;
    }
    void showMaskWrite(const QStringList& l) override { maskWrite = l; }
    void setComPortIndex(int i) override { comPortIndex = i; }
    void showOtpSettings(int lock, int burn) override
    {
        otplock = lock;
        otpburn = burn;
    }
};

// The shell's logic over a test installation.
struct Shell {
    // Declared in the order of use: state is built from the prompter and launcher, context from
    // state and windows, shell from context. C++ initialises members in this order, so it must be
    // kept.
    ScriptedPrompter prompter;
    korvan::RecordingLauncher launcher;
    RecordingWindows windows;
    RigdeskState state{prompter, launcher};
    ShellContext context{state, windows};
    RigdeskShell shell{context};

    // Kept out of construction so that a test can call formCreate alone and look at the geometry
    // it returns, or change the fakes first. Files that the start should read must be written
    // before this call.
    void start()
    {
        shell.formCreate();
        shell.formShow();
    }
};

const QString kMainCaption = QStringLiteral("Korvan ICE  V1.02");

} // namespace

// Covers what the shell reads and writes by itself: the status file through start, ICE command and
// close, the programs it launches, the chip found at first show, and the help texts. Each test
// builds its own TestInstall and then a Shell over it, and judges by the files on disk and by what
// the prompter, launcher and windows recorded.
class StatusAndStartTest : public QObject {
    Q_OBJECT
private slots:
    // The seven values are three flags, the port, then width, top and left. The start clears the
    // flags and leaves the other four, and both files must end up with the same bytes.
    void startResetsKeysZeroToTwoInBothFiles()
    {
        TestInstall install;
        rigtest::writeStatus(install, {"1", "1", "1", "2", "300", "10", "20"});
        Shell s;
        const RigdeskShell::Geometry g = s.shell.formCreate();
        const QStringList expected = {"0", "0", "0", "2", "300", "10", "20"};
        QCOMPARE(rigtest::statusValues(install, "systemstatus.dat"), expected);
        QCOMPARE(rigtest::statusValues(install, "systemstatusend.dat"), expected);
        // The geometry fields are optional, and -1 stands in for an absent one, so a missing value
        // fails the comparison instead of reading an empty optional.
        QCOMPARE(g.width.value_or(-1), 300);
        QCOMPARE(g.top.value_or(-1), 10);
        QCOMPARE(g.left.value_or(-1), 20);
        QCOMPARE(install.read("systemstatus.dat"), install.read("systemstatusend.dat"));
        // The port is shown in formShow and not in formCreate. The file counts ports from 1 and
        // the list from 0, so "2" selects index 1.
        s.shell.formShow();
        QCOMPARE(s.windows.comPortIndex, 1);
    }

    // Without the file there is no stored geometry, so all three optionals stay empty. The start
    // tells this in one box and must not create the file, and neither may the ICE command
    // afterwards.
    void missingStatusFileIsReportedAndNotCreated()
    {
        TestInstall install;
        QFile::remove(install.path("systemstatus.dat"));
        Shell s;
        const RigdeskShell::Geometry g = s.shell.formCreate();
        QVERIFY(!g.width && !g.top && !g.left);
        QCOMPARE(s.prompter.count("box"), 1);
        QCOMPARE(s.prompter.last()->caption, QStringLiteral("open file not found"));
        QCOMPARE(s.prompter.last()->text,
            install.path(QStringLiteral("systemstatus.dat")) + QStringLiteral("\n file not found.\n please confirm.\n"));
        QVERIFY(!QFile::exists(install.path("systemstatus.dat")));
        // The ICE command cannot record an open ICE window and starts nothing.
        s.shell.mainiceClick();
        QVERIFY(s.launcher.starts.isEmpty());
        QVERIFY(!QFile::exists(install.path("systemstatus.dat")));
    }

    // A status file that is empty, a stub or bytes that are no status tree
    // is told once and kept as it is, by the start, the ICE command and the
    // close alike: no key is made up, the end copy is not written from it,
    // and what the programmer read before stands for no file.
    void aStatusFileThatIsNoStatusTreeIsKeptAsItIs_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        // The three rows fail at different checks: no tree at all, too few keys, and a key whose
        // value cannot be used.
        QTest::newRow("empty") << QByteArray() << "it holds no tree: it is not a status file";
        QTest::newRow("stub") << QByteArray("systemstatus\r\n\tkey0\r\n\t\t0\r\n")
                              << "it holds 1 keys, a status tree 7: it is not a status file";
        // The fourth key, d, has an empty value. The message names it by its position counted from
        // 0, hence "3", and not by its text.
        QTest::newRow("no port") << QByteArray("s\r\n\ta\r\n\t\t0\r\n\tb\r\n\t\t0\r\n\tc\r\n\t\t0\r\n\td\r\n\t\t\r\n")
                                 << "key \"3\" is not a number: \"\"";
    }
    void aStatusFileThatIsNoStatusTreeIsKeptAsItIs()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        TestInstall install;
        install.write(QStringLiteral("systemstatus.dat"), bytes);
        // Read before the start, because a start with a usable file rewrites the end copy. Here it
        // has to keep these bytes through to the close.
        const QByteArray endCopy = install.read("systemstatusend.dat");
        Shell s;
        s.start();
        // Checked straight after the start, so the single message is the one the start gave.
        QCOMPARE(s.prompter.texts(),
            QStringList{install.path(QStringLiteral("systemstatus.dat")) + QStringLiteral("\n ") + reason
                + QStringLiteral(".\n please confirm.\n")});
        s.shell.mainiceClick();
        QVERIFY(s.launcher.starts.isEmpty());
        // With a usable file these three numbers would be written as the geometry. Here the file
        // must keep the bytes the test put there.
        s.shell.formClose(420, 33, 44);
        QCOMPARE(install.read("systemstatus.dat"), bytes);
        QCOMPARE(install.read("systemstatusend.dat"), endCopy);
    }

    // The arguments go to the last three values as width, top and left. The flags are "0" from the
    // start, and the port keeps the "1" of the installation.
    void closeWritesGeometryToTheStatusFileOnly()
    {
        TestInstall install;
        Shell s;
        s.start();
        // Read after the start, since the start itself writes the end copy. The comparison then
        // covers the close alone.
        const QByteArray endCopy = install.read("systemstatusend.dat");
        s.shell.formClose(420, 33, 44);
        QCOMPARE(rigtest::statusValues(install, "systemstatus.dat"),
            QStringList({"0", "0", "0", "1", "420", "33", "44"}));
        QCOMPARE(install.read("systemstatusend.dat"), endCopy);
    }

    // The ICE command asks the message bus whether an IDE of this
    // installation folder runs, rather than trust the status file's key: a
    // killed IDE leaves it at "1", a restart of the programmer sets it to
    // "0" under a running IDE. A running IDE comes forward (with a box
    // saying so when the key records it open) and no second one starts;
    // none running, a new one starts. Without a usable bus only the key
    // tells, with the refusal to close the recorded one.
    void iceCommandFollowsTheRunningIde_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("ideRuns");
        QTest::addColumn<bool>("busUsable");
        QTest::addColumn<bool>("starts");
        QTest::addColumn<QString>("told");
        const QString forward = QStringLiteral(
            "The ICE window of this installation folder already runs (process %1): it is brought to the front.\n")
                                    .arg(QCoreApplication::applicationPid());
        const QString refusal = QStringLiteral(
            "The original ICE window must be closed now,then the ICE window for new body can be selected ");
        QTest::newRow("no IDE, none recorded") << "0" << false << true << true << QString();
        QTest::newRow("no IDE, one recorded (it was killed)") << "1" << false << true << true << QString();
        // Both rows with a running IDE bring it forward and start nothing. They differ in the
        // message, which is told when the key records the IDE as open and left out when it does
        // not.
        QTest::newRow("an IDE, recorded") << "1" << true << true << false << forward;
        QTest::newRow("an IDE, not recorded (programmer restarted)") << "0" << true << true << false << QString();
        // Without the bus the shell cannot ask, so the key decides: "1" refuses with the message,
        // "0" starts a new IDE.
        QTest::newRow("no bus, one recorded") << "1" << false << false << false << refusal;
        QTest::newRow("no bus, none recorded") << "0" << false << false << true << QString();
    }

    void iceCommandFollowsTheRunningIde()
    {
        QFETCH(QString, key);
        QFETCH(bool, ideRuns);
        QFETCH(bool, busUsable);
        QFETCH(bool, starts);
        QFETCH(QString, told);
        TestInstall install;
        Shell s;
        s.start();
        // A stand-in for the IDE on the bus, under its installation folder.
        korvan::MessageBus ide;
        // The spy must be connected before the command runs, or a raise request that arrives early
        // would go uncounted.
        QSignalSpy raised(&ide, &korvan::MessageBus::raiseRequested);
        if (ideRuns)
            QVERIFY(ide.registerCaption(korvan::MessageBus::ideCaption()));
        // Opening the bus folder to other users, mode 0755, is how this test makes the bus
        // unusable. Mode 0700 is put back right after the click.
        if (!busUsable)
            ::chmod(QFile::encodeName(install.busFolder()).constData(), 0755);
        // Written after the start on purpose: the start resets the first three values to "0", so a
        // "1" written earlier would be gone by the time of the click.
        rigtest::writeStatus(install, {key, "0", "0", "1", "600", "10", "10"});
        const QString awaited = s.shell.mainiceClick();
        ::chmod(QFile::encodeName(install.busFolder()).constData(), 0700);

        // The checks begin after the folder mode is restored, because a failing QCOMPARE returns
        // from the function at once and would skip the restoring.
        QCOMPARE(s.launcher.starts.size(), starts ? 1 : 0);
        // The command returns the caption of the window to wait for. That makes sense just when a
        // program was started and the bus can tell of its window; otherwise the result is empty.
        QCOMPARE(awaited, starts && busUsable ? korvan::MessageBus::ideCaption() : QString());
        if (starts)
            QCOMPARE(s.launcher.starts.at(0).program, QStringLiteral("c:\\Program Files\\Korvan ICE\\emudesk.exe"));
        if (!told.isEmpty()) {
            QCOMPARE(s.prompter.texts(), QStringList{told});
            QCOMPARE(s.prompter.count("dialog"), 1);
        } else {
            QVERIFY2(s.prompter.records.isEmpty(), qPrintable(s.prompter.texts().join(QLatin1Char('|'))));
        }
        // The key reads "1" whenever an IDE runs or was started.
        QCOMPARE(rigtest::statusValues(install, "systemstatus.dat").at(0), QStringLiteral("1"));
        // The request travels over the bus and needs the event loop, so the test waits for it
        // instead of looking at once.
        if (ideRuns)
            QVERIFY(korvan::test::waitUntil([&] { return raised.size() == 1; }));
        else
            QCOMPARE(raised.size(), 0);
    }

    // The launcher records an attempt even when it is set to fail, so one entry here means tried,
    // not running. The key must read "0" after the failure, and the second click must lead to a
    // second attempt that sets it to "1".
    void failedIceStartIsReportedAndLeavesTheCommandOpen()
    {
        TestInstall install;
        Shell s;
        s.start();
        s.launcher.succeed = false;
        s.shell.mainiceClick();
        QCOMPARE(s.launcher.starts.size(), 1);
        QCOMPARE(s.prompter.last()->caption, QStringLiteral("program start failed"));
        QCOMPARE(rigtest::statusValues(install, "systemstatus.dat").at(0), QStringLiteral("0"));
        s.launcher.succeed = true;
        s.shell.mainiceClick();
        QCOMPARE(s.launcher.starts.size(), 2);
        QCOMPARE(rigtest::statusValues(install, "systemstatus.dat").at(0), QStringLiteral("1"));
    }

    void iceCommandWithoutTheIdeReportsTheMissingProgram()
    {
        TestInstall install;
        // The variable belongs to the whole process, so the old value is kept and put back before
        // the first check, which could leave the function early.
        const QByteArray oldBin = qgetenv("KORVAN_BIN_DIR");
        // Points the program lookup at a folder that does not exist in the installation, so
        // emudesk cannot be found there.
        qputenv("KORVAN_BIN_DIR", QFile::encodeName(install.path("nobin")));
        Shell s;
        s.start();
        s.shell.mainiceClick();
        qputenv("KORVAN_BIN_DIR", oldBin);
        QVERIFY(s.launcher.starts.isEmpty());
        // The message names the program in the installation folder, not the folder the variable
        // points to. Nothing is launched and the key stays "0".
        QCOMPARE(s.prompter.last()->text,
            install.path(QStringLiteral("emudesk.exe")) + QStringLiteral("\n file not found.\n please confirm.\n"));
        QCOMPARE(rigtest::statusValues(install, "systemstatus.dat").at(0), QStringLiteral("0"));
    }

    void softwareEmulatorStartsFromTheChipsFolder()
    {
        TestInstall install;
        // Set in the file before the start, since the first show reads the selected chip's keys
        // from there.
        QVERIFY(rigtest::setKeyInFile(install, "kf02", 8, "emulatorexe", "kf02sim.exe"));
        Shell s;
        s.start();
        s.shell.mainsimClick();
        QCOMPARE(s.launcher.starts.size(), 1);
        // The four backslashes in the literal are two in the path: the folder and the program name
        // are joined with a doubled separator, and the test expects precisely that text.
        QCOMPARE(s.launcher.starts.at(0).program,
            QStringLiteral("c:\\Program Files\\KORVAN ICE\\KFX\\KF02\\\\kf02sim.exe"));
        QVERIFY(s.prompter.records.isEmpty());
    }

    // Asks twice with a transfer running. After No the window stays and the transfer keeps
    // running; after Yes the shell itself must stop it, which anyTransferRunning then shows.
    void leavingAsksAndStopsRunningTransfers()
    {
        TestInstall install;
        Shell s;
        s.start();
        // A stop flag of 0 means that this transfer is running, so clearing a single one is enough
        // to make anyTransferRunning true without a real thread.
        s.state.threadstopflags[std::size_t(TransferThread::cpu4thread)] = 0;
        // The answer is given ahead of the call that asks, because formCloseQuery puts its
        // question and reads the reply before it returns.
        s.prompter.answerButton(Prompter::No);
        QVERIFY(!s.shell.formCloseQuery());
        QVERIFY(s.state.anyTransferRunning());
        s.prompter.answerButton(Prompter::Yes);
        QVERIFY(s.shell.formCloseQuery());
        QVERIFY(!s.state.anyTransferRunning());
        QCOMPARE(s.prompter.last()->caption, QStringLiteral("confirm for leaving ICE "));
    }

    // The first click finds no window on the bus and starts the program. The second finds one
    // under the name of the program without ".exe" and sends a raise request, so the number of
    // starts stays at one.
    void viewConfirmRaisesARunningSheetOrStartsIt()
    {
        TestInstall install;
        QVERIFY(rigtest::selectChipInFile(install, "kp01", 40));
        // The sheet program lies in the chip's folder.
        const QString sheet = install.path("TOUCH PAD/KP01/onesheetkp01.exe");
        rigtest::writeLines(install, "TOUCH PAD/KP01/onesheetkp01.exe", {"#!/bin/sh"});
        // The file was written as plain text, so the owner's execute permission is added to make
        // it a program that can be started.
        QFile::setPermissions(sheet, QFile::permissions(sheet) | QFileDevice::ExeOwner);
        Shell s;
        s.start();
        s.shell.subconfirmselectionClick();
        QCOMPARE(s.launcher.starts.size(), 1);
        QCOMPARE(s.launcher.starts.at(0).program,
            QStringLiteral("c:\\Program Files\\KORVAN ICE\\TOUCH PAD\\KP01\\//onesheetkp01.exe"));

        // Once it runs (its window on the bus), it is raised instead.
        korvan::MessageBus running;
        QVERIFY(running.registerCaption(QStringLiteral("onesheetkp01")));
        // Connected before the second click for the same reason as in the ICE test: a request that
        // arrives early must still be counted.
        QSignalSpy raised(&running, &korvan::MessageBus::raiseRequested);
        s.shell.subconfirmselectionClick();
        QVERIFY(korvan::test::waitUntil([&] { return raised.size() == 1; }));
        QCOMPARE(s.launcher.starts.size(), 1);
    }

    // A chip whose keys name no sheet program: View Confirm says so, rather
    // than naming the chip folder's ".exe" as a missing file.
    void viewConfirmWithoutSheetProgramSaysSo()
    {
        TestInstall install;
        QVERIFY(rigtest::selectChipInFile(install, "kc0", 0));  // no sheet program
        Shell s;
        s.start();
        s.shell.subconfirmselectionClick();
        QVERIFY(s.launcher.starts.isEmpty());
        QCOMPARE(s.prompter.last()->caption, QStringLiteral("no confirmation program"));
        QCOMPARE(s.prompter.last()->text,
            QStringLiteral("The chip kc0 has no confirmation program (its key confirmexe is empty)."));
    }

    // Nothing is clicked here: the series and chip rows, the type and the option node all come
    // from the selection saved in the installation. The expected rows are looked up in the same
    // file, so they follow a change in its order.
    void firstShowFindsTheSelectedChipOnce()
    {
        TestInstall install;
        Shell s;
        s.start();
        const auto place = rigtest::placeOf(install, "kf02", 8);
        QCOMPARE(s.state.selectedseriesindex, place.first);
        QCOMPARE(s.state.selectedchipindex, place.second);
        QCOMPARE(s.state.chiptype, QStringLiteral("8"));
        QCOMPARE(s.state.selectedChipName(), QStringLiteral("kf02"));
        QCOMPARE(s.state.selectedoptionnode->text(), QStringLiteral("kf02"));
        QCOMPARE(s.context.select.seriesItems.size(), 13);
        QVERIFY(s.context.select.bodyItems.contains(QStringLiteral("kf02")));
        QCOMPARE(s.windows.otplock, 0);
        // The burn value 7 is 1 + 2 + 4, so body, mask option and information are all chosen.
        QCOMPARE(s.windows.otpburn, 7);
        // A second show reads nothing again.
        QVERIFY(rigtest::selectChipInFile(install, "kp01", 40));
        // By now the file selects another chip, of type 40. That the type stays "8" shows that the
        // second show worked from what the first one had loaded.
        s.shell.formShow();
        QCOMPARE(s.state.chiptype, QStringLiteral("8"));
    }

    // The two groups of buttons exclude each other in these rows: the three touch-pad chips show
    // step 1 and no mask keys, kf02 shows the mask keys and no steps. The embedded variant has
    // step 1 without step 2.
    void stepButtonsFollowTheTouchPadPath_data()
    {
        QTest::addColumn<QString>("chip");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("step1");
        QTest::addColumn<bool>("step2");
        QTest::addColumn<bool>("maskKeys");
        QTest::newRow("kp01, touchprogramon false") << "kp01" << 40 << true << true << false;
        QTest::newRow("kp04embedded") << "kp04embedded" << 49 << true << false << false;
        QTest::newRow("kp04spi") << "kp04spi" << 53 << true << true << false;
        QTest::newRow("kf02") << "kf02" << 8 << false << false << true;
    }

    // Step 2 is expected to be disabled in all rows, also where it is visible, because directly
    // after the start no step has been taken.
    void stepButtonsFollowTheTouchPadPath()
    {
        QFETCH(QString, chip);
        QFETCH(int, type);
        QFETCH(bool, step1);
        QFETCH(bool, step2);
        QFETCH(bool, maskKeys);
        TestInstall install;
        QVERIFY(rigtest::selectChipInFile(install, chip, type));
        Shell s;
        s.start();
        QCOMPARE(s.context.select.step1Visible, step1);
        QCOMPARE(s.context.select.step2Visible, step2);
        QCOMPARE(s.context.select.step2Enabled, false);
        QCOMPARE(s.context.select.maskKeysVisible, maskKeys);
    }

    // Loads a plain file, a rich text file and one that is missing. For rich text the checks make
    // sure that neither a control word nor the font name reaches the reader; tabs and paragraph
    // breaks must survive.
    void helpFilesLoadPlainAndRichText()
    {
        TestInstall install;
        Shell s;
        const RigdeskShell::HelpFile about = s.shell.helpFile(QStringLiteral("help about.txt"));
        QVERIFY(about.loaded);
        QCOMPARE(about.caption, QStringLiteral("HELP ") + install.path(QStringLiteral("MANUAL/help about.txt")));
        QVERIFY(about.text.startsWith(QStringLiteral("Korvan ICE  V1.02\n")));
        const RigdeskShell::HelpFile pins = s.shell.helpFile(QStringLiteral("help connector.rtf"));
        QVERIFY(pins.loaded);
        QVERIFY(pins.text.startsWith(QStringLiteral("Application Connector Pin\n\nPin 1  VDD\tsupply")));
        QVERIFY(!pins.text.contains(QLatin1Char('\\')));
        QVERIFY(!pins.text.contains(QStringLiteral("Courier")));
        QVERIFY(s.prompter.records.isEmpty());

        // A missing help file comes back with loaded set to false and one message, so a caller can
        // tell it from an empty help text.
        const RigdeskShell::HelpFile missing = s.shell.helpFile(QStringLiteral("help nothing.txt"));
        QVERIFY(!missing.loaded);
        QCOMPARE(s.prompter.last()->text,
            install.path(QStringLiteral("MANUAL/help nothing.txt")) + QStringLiteral("\n loaded file not found.\n please confirm.\n"));
    }

    void rtfSpecialCharacters()
    {
        // The expected text is split after the hex escapes because C++ takes as many hex digits as
        // follow: b and e are hex digits and would otherwise be read into the escape.
        QCOMPARE(rtfToPlainText(R"({\rtf1{\*\generator x;}a\'e9b\{c\}\line d\u8364?e})"),
            QString::fromUtf8("a\xc3\xa9" "b{c}\nd\xe2\x82\xac" "e"));
    }
};

// Each test prepares the selection and the files of the touch-pad tool first, then starts the
// shell and calls the handler directly, without a window message. Results are read back from
// icselect.dat and the mask file, so an unsaved change does not count.
class TouchPadMessageTest : public QObject {
    Q_OBJECT
private slots:
    // Both numbers have to match. The refused pairs are each off by one in a single number, so a
    // check of just one of them would fail here.
    void onlyTheTouchPadMessageIsTaken()
    {
        QVERIFY(RigdeskShell::isTouchPadSelectMessage(0x8750, 4321));
        QVERIFY(!RigdeskShell::isTouchPadSelectMessage(0x8750, 4320));
        QVERIFY(!RigdeskShell::isTouchPadSelectMessage(0x8751, 4321));
    }

    // Follows one message through to its results: the default configuration names the saved one,
    // this gives the body and the function number, and from them come the mask file, the keys, the
    // option file and the caption.
    void savedConfigurationIsPatchedIntoMaskAndSelection()
    {
        TestInstall install;
        QVERIFY(rigtest::selectChipInFile(install, "kp01", 40));
        rigtest::TouchPadFiles::writeAll(install, QStringLiteral("2"));
        Shell s;
        s.start();
        // Gives the caption a known beginning, so the check further down can expect this text
        // followed by the path of the body.
        s.state.downloadcaption = QStringLiteral("Korvan Download kp01 bodycode= ");
        s.shell.ontouchpadselect();
        QVERIFY2(s.prompter.records.isEmpty(), qPrintable(s.prompter.texts().join(QLatin1Char('|'))));
        QCOMPARE(s.state.touchpadmessagecount, 1);
        QCOMPARE(s.state.touchpadcfgpath, rigtest::TouchPadFiles::cfgWindowsPath());

        // Function number 2 takes the second group "C3D4" of "A1B2 C3D4 E5F6";
        // the body sum 1234 goes in low byte first.
        const QStringList mask = rigtest::readLines(install, rigtest::TouchPadFiles::maskFile());
        QCOMPARE(mask.size(), 3);
        // The group C3D4 is split: its low byte D4 goes into data byte 11 of this record, counted
        // from 0, and C3 into the same byte of the idmask record. The body sum takes the last two
        // data bytes as 34 12. All bytes before the checksum add up to 144; the low byte 44 gives
        // BC.
        QCOMPARE(mask.at(1), QStringLiteral(":100000000800030700000800000000D400003412BC"));
        QCOMPARE(mask.at(0), QStringLiteral(":020000000240BC"));
        QCOMPARE(s.windows.maskWrite, mask);
        // Each record carries the checksum of its bytes: an outside reader
        // takes the file.
        const QString outside = korvan::test::outsideReaderDisagrees(install.path(rigtest::TouchPadFiles::maskFile()));
        QVERIFY2(outside.isEmpty(), qPrintable(outside));

        // Reads from the saved selection file, so these checks cover the save as well as the
        // value.
        auto key = [&](const char* name) {
            return rigtest::keyInFile(install, "icselect.dat", "kp01", 40, QString::fromLatin1(name));
        };
        QCOMPARE(key("function number"), QStringLiteral("2"));
        QCOMPARE(key("selectchecksum"), QStringLiteral("C3D4"));
        // The bytes 10 and C3 add up to D3, so the checksum is 2D.
        QCOMPARE(key("idmask"), QStringLiteral(":100000000000000000000000000000C3000000002D"));
        const QString obj = QStringLiteral("c:\\Program Files\\KORVAN ICE\\SAMPLES\\kp01\\keys.obj");
        // The keys hold the path in its Windows spelling, while the caption checked below shows
        // the path in the file system of the test.
        QCOMPARE(key("body4load"), obj);
        QCOMPARE(key("confirmletterbody"), obj);
        QCOMPARE(key("confirmletteroption"), QStringLiteral("c:\\Program Files\\KORVAN ICE\\SAMPLES\\kp01\\keys.opt"));
        QCOMPARE(s.state.maskidedit, QStringList{key("idmask")});
        // The chip's option file sits beside the body for the sheets.
        QCOMPARE(install.read(rigtest::TouchPadFiles::optFile()), install.read(rigtest::TouchPadFiles::optionCadFile()));
        QCOMPARE(s.windows.downloadCaption,
            QStringLiteral("Korvan Download kp01 bodycode= ") + install.path(rigtest::TouchPadFiles::objFile()));
        QCOMPARE(s.windows.bit4Body, rigtest::readLines(install, rigtest::TouchPadFiles::objFile()));
    }

    void aConfigurationNotNamedCfgFindsItsOwnObject()
    {
        // The touch-pad tool names the object of "keys.cf" "keys.cf.cfg.obj":
        // cutting four characters would give "key.obj", which a
        // configuration "key.cfg" owns.
        TestInstall install;
        QVERIFY(rigtest::selectChipInFile(install, "kp01", 40));
        rigtest::TouchPadFiles::writeAll(install, QStringLiteral("2"));
        const QString folder = QStringLiteral("c:\\Program Files\\KORVAN ICE\\SAMPLES\\kp01\\");
        // Replaces the default configuration written by writeAll with one that names keys.cf, and
        // keeps function number 2.
        rigtest::TouchPadFiles::writeDefaultConfiguration(
            install, QStringLiteral("default.cfg"), folder + QStringLiteral("keys.cf"), QStringLiteral("2"));
        // The object gets its new name and keys.obj is removed, so looking under the usual name
        // would end in a message instead of passing unnoticed.
        install.write(QStringLiteral("SAMPLES/kp01/keys.cf.cfg.obj"), install.read(rigtest::TouchPadFiles::objFile()));
        QVERIFY(QFile::remove(install.path(rigtest::TouchPadFiles::objFile())));
        Shell s;
        s.start();
        s.shell.ontouchpadselect();
        QVERIFY2(s.prompter.records.isEmpty(), qPrintable(s.prompter.texts().join(QLatin1Char('|'))));
        auto key = [&](const char* name) {
            return rigtest::keyInFile(install, "icselect.dat", "kp01", 40, QString::fromLatin1(name));
        };
        QCOMPARE(key("body4load"), folder + QStringLiteral("keys.cf.cfg.obj"));
        // The option file is named by the same rule as the object: the whole name keys.cf stays,
        // and .cfg.opt is added.
        QCOMPARE(key("confirmletteroption"), folder + QStringLiteral("keys.cf.cfg.opt"));
        QCOMPARE(s.windows.bit4Body, rigtest::readLines(install, QStringLiteral("SAMPLES/kp01/keys.cf.cfg.obj")));
    }

    // The default configuration the touch-pad tool records its saves in is
    // read as the tool reads it: one that is no configuration is told once,
    // naming it and what is wrong, and nothing is taken from it (the body,
    // the function number and every key stay as they were).
    void aDamagedDefaultConfigurationGivesNothing_data() { korvan::test::treeFormRows(); }
    // Runs once for each form of file that treeFormRows lists. Harmless forms must work like the
    // normal file; the others must be refused with one message and leave the selection, the state,
    // the window and the file itself as they were.
    void aDamagedDefaultConfigurationGivesNothing()
    {
        QFETCH(int, form);
        const auto f = korvan::test::TreeForm(form);
        TestInstall install;
        QVERIFY(rigtest::selectChipInFile(install, "kp01", 40));
        rigtest::TouchPadFiles::writeAll(install, QStringLiteral("2"));
        const QString path = install.path(QStringLiteral("default.cfg"));
        // Turns default.cfg into the form of this row, using its present content. For some forms
        // there may be no fifo object, so the pointer is tested before use. Where there is one, it
        // must not have fired after the message was handled.
        const auto fifo = korvan::test::makeTreeForm(f, path, install.read(QStringLiteral("default.cfg")),
            korvan::treekinds::touchpadConfiguration, install.outsideFolder() + QStringLiteral("/good.cfg"));
        // Taken after the file was given its form and before the shell runs, so any change the
        // shell makes to it shows.
        const QByteArray before = korvan::test::treeFormState(path);
        Shell s;
        s.start();
        // Read after the start, so that whatever the start does to the selection is not charged to
        // the message.
        const QByteArray selection = install.read("icselect.dat");
        s.prompter.clear();
        s.shell.ontouchpadselect();
        QVERIFY(!fifo || !fifo->fired());
        // These forms are readable in the normal way, so the function number 2 must arrive in the
        // key. The early return keeps them away from the checks for a refusal.
        if (korvan::test::harmlessForm(f)) {
            QVERIFY2(s.prompter.records.isEmpty(), qPrintable(s.prompter.texts().join(QLatin1Char('|'))));
            QCOMPARE(rigtest::keyInFile(install, "icselect.dat", "kp01", 40, "function number"), QStringLiteral("2"));
            return;
        }
        QVERIFY2(s.prompter.records.size() == 1, qPrintable(s.prompter.texts().join(QLatin1Char('|'))));
        korvan::test::checkToldRefused(s.prompter.records.first(), path, f, korvan::treekinds::touchpadConfiguration.what);
        QCOMPARE(install.read("icselect.dat"), selection);
        QVERIFY(s.state.touchpadcfgpath.isEmpty());
        QVERIFY(s.windows.bit4Body.isEmpty());
        QCOMPARE(korvan::test::treeFormState(path), before);
    }

    // The key is set to false for kp04, so its messages are counted but nothing is loaded. For
    // kp01 the same key being false does not stop the load.
    void otherTouchPadChipsNeedTheTouchProgramKey()
    {
        TestInstall install;
        QVERIFY(rigtest::selectChipInFile(install, "kp04", 42));
        QVERIFY(rigtest::setKeyInFile(install, "kp04", 42, "touchprogramon", "false"));
        // The default configuration of this chip is present, so the missing result comes from the
        // key and not from a missing file.
        rigtest::TouchPadFiles::writeDefaultConfiguration(
            install, QStringLiteral("defaultk04.cfg"), rigtest::TouchPadFiles::cfgWindowsPath(), QStringLiteral("1"));
        Shell s;
        s.start();
        const QByteArray selection = install.read("icselect.dat");
        s.shell.ontouchpadselect();
        s.shell.ontouchpadselect();
        QCOMPARE(s.state.touchpadmessagecount, 2);
        QVERIFY(s.state.touchpadcfgpath.isEmpty());
        QVERIFY(s.prompter.records.isEmpty());
        QCOMPARE(install.read("icselect.dat"), selection);
    }

    // Three stages in one shell, each supplying what the stage before lacked: first no default
    // configuration, then no body, then no mask option file. The message list is cleared in
    // between, so the counts belong to one stage.
    void missingFilesStopOrSkipThePatch()
    {
        TestInstall install;
        QVERIFY(rigtest::selectChipInFile(install, "kp01", 40));
        QVERIFY(QFile::remove(install.path("default.cfg")));
        Shell s;
        s.start();
        // No default configuration: the warning names it.
        s.shell.ontouchpadselect();
        QCOMPARE(s.prompter.last()->text,
            install.path(QStringLiteral("default.cfg")) + QStringLiteral("\n file not found.\n please confirm.\n"));

        // No body: the command stops before it records anything.
        rigtest::TouchPadFiles::writeDefaultConfiguration(
            install, QStringLiteral("default.cfg"), rigtest::TouchPadFiles::cfgWindowsPath(), QStringLiteral("2"));
        // The reference for the second stage: without a body the selection file must keep these
        // bytes.
        const QByteArray selection = install.read("icselect.dat");
        s.prompter.clear();
        s.shell.ontouchpadselect();
        QCOMPARE(s.prompter.count("box"), 1);
        QVERIFY(s.prompter.last()->text.endsWith(QStringLiteral("keys.obj\n body4 file not found.\n please confirm.\n")));
        QVERIFY(s.windows.downloadCaption.endsWith(QStringLiteral("body4 file not found")));
        QCOMPARE(install.read("icselect.dat"), selection);

        // No mask option file: nothing is written in its place.
        QVERIFY(QFile::remove(install.path(rigtest::TouchPadFiles::maskFile())));
        // Body and option file are now present, so the mask option file is the one thing still
        // missing.
        rigtest::TouchPadFiles::writeBody(install);
        rigtest::writeLines(install, rigtest::TouchPadFiles::optionCadFile(), {"OPTION END"});
        s.prompter.clear();
        s.shell.ontouchpadselect();
        QVERIFY(!QFile::exists(install.path(rigtest::TouchPadFiles::maskFile())));
        const QStringList texts = s.prompter.texts();
        // Two messages are expected, in this order: first that there will be no mask option, then
        // that the mask file for the patch was not found.
        QCOMPARE(texts.size(), 2);
        QVERIFY(texts.at(0).endsWith(QStringLiteral("kp01mask.hex\n file not found.\n please confirm.\n otherwise no mask option\n")));
        QVERIFY(texts.at(1).endsWith(QStringLiteral("kp01mask.hex\n mask file not found.\n please confirm.\n")));
        // The missing mask file stops the patch of that file but not the keys: the second group is
        // still recorded.
        QCOMPARE(rigtest::keyInFile(install, "icselect.dat", "kp01", 40, "selectchecksum"), QStringLiteral("C3D4"));
    }

    // The list "A1B2 C3D4 E5F6" is counted from 1, so 1 to 3 are valid. The rows take the numbers
    // on both sides of that range and a text that is no number.
    void functionNumberOutsideTheChecksumListRecordsNothing_data()
    {
        QTest::addColumn<QString>("number");
        QTest::newRow("4 of three groups") << "4";
        QTest::newRow("0") << "0";
        QTest::newRow("not a number") << "x";
    }

    // The keys must keep what the installation holds, number 1 with group A1B2. In the mask record
    // byte 11 stays AB, while the body sum still goes in as 34 12; the checksum is then E5 instead
    // of the BC of a full patch.
    void functionNumberOutsideTheChecksumListRecordsNothing()
    {
        QFETCH(QString, number);
        TestInstall install;
        QVERIFY(rigtest::selectChipInFile(install, "kp01", 40));
        rigtest::TouchPadFiles::writeAll(install, number);
        Shell s;
        s.start();
        s.shell.ontouchpadselect();
        QCOMPARE(s.prompter.count("box"), 1);
        QCOMPARE(s.prompter.last()->caption, QStringLiteral("touch pad function number"));
        QCOMPARE(rigtest::keyInFile(install, "icselect.dat", "kp01", 40, "selectchecksum"), QStringLiteral("A1B2"));
        QCOMPARE(rigtest::keyInFile(install, "icselect.dat", "kp01", 40, "function number"), QStringLiteral("1"));
        // The body checksum still goes in; the id letters stay.
        QCOMPARE(rigtest::readLines(install, rigtest::TouchPadFiles::maskFile()).at(1),
            QStringLiteral(":100000000800030700000800000000AB00003412E5"));
    }

    // The button does the same load as the message, here with the third group E5F6, but the
    // message counter must stay at 0.
    void hiddenButtonReloadsWithoutCounting()
    {
        TestInstall install;
        QVERIFY(rigtest::selectChipInFile(install, "kp01", 40));
        rigtest::TouchPadFiles::writeAll(install, QStringLiteral("3"));
        Shell s;
        s.start();
        s.shell.Button1Click();
        QCOMPARE(s.state.pkvicetag, 0);
        QCOMPARE(s.state.touchpadmessagecount, 0);
        QCOMPARE(rigtest::keyInFile(install, "icselect.dat", "kp01", 40, "selectchecksum"), QStringLiteral("E5F6"));
    }
};

// Runs both classes from one program. The moc include below it is needed because the Q_OBJECT
// classes are defined in this source file.
KORVAN_TEST_MAIN(StatusAndStartTest, TouchPadMessageTest)
#include "test_rigdesk_shell.moc"
