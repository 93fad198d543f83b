// The chip selection's logic without windows: the selection trees and
// their copy, the keys a running IDE wrote, the option groups with their
// layout, markers and the type-17 interlock, the clock widgets and the
// frequency texts, the STEP buttons and the one-key commands.
#include "quietwindows.h"
#include "shelltestsupport.h"

#include "rigdesk/shell/chipselection.h"
#include "rigdesk/shell/rigdeskshell.h"

#include "support/deafprogram.h"
#include "support/scriptedprompter.h"
#include "support/recordinglauncher.h"
#include "shared/messagebus.h"
#include "support/testmain.h"

#include <QSignalSpy>

using namespace rigdesk;
using korvan::Prompter;
using korvan::ScriptedPrompter;
using korvan::test::TestInstall;

namespace {

// Stands in for the real windows and writes the calls the tests care about into one list, in the
// order they arrive. One shared list lets a test check the order across different methods, not
// just that each was called. Captions, warnings and OTP values go into fields of their own, so
// they don't disturb the sequences compared against calls.
struct RecordingWindows : rigtest::QuietWindows {
    QStringList calls;
    QStringList warnings;
    QString romToOptCaption;
    bool downloadVisible = false;
    // Both start at -1, a value no test here expects, so a selection that never calls
    // showOtpSettings() can't pass for one that handed over 0.
    int otplock = -1, otpburn = -1;
    void maindownload() override { calls << QStringLiteral("maindownload"); }
    void mainlcd() override { calls << QStringLiteral("mainlcd"); }
    void objandopttorom() override { calls << QStringLiteral("objandopttorom"); }
    void downloadmask() override { calls << QStringLiteral("downloadmask"); }
    void startMaskOptionFastKeyThread() override { calls << QStringLiteral("fastkeythread"); }
    void setotpmenus() override { calls << QStringLiteral("setotpmenus"); }
    void set8bitbodymenus() override { calls << QStringLiteral("set8bitbodymenus"); }
    void set4bitbodymenus() override { calls << QStringLiteral("set4bitbodymenus"); }
    bool downloadWindowVisible() const override { return downloadVisible; }
    // Besides logging, this stores the new state, so code that asks downloadWindowVisible()
    // afterwards gets the answer a real window would give.
    void setDownloadWindowVisible(bool v) override
    {
        calls << (v ? QStringLiteral("showdownload") : QStringLiteral("hidedownload"));
        downloadVisible = v;
    }
    void setRomToOptCaption(const QString& c) override { romToOptCaption = c; }
    void showWarning(const QString& line) override { warnings << line; }
    void showIdWriter() override { calls << QStringLiteral("idwriter"); }
    void showOtpSettings(int lock, int burn) override
    {
        otplock = lock;
        otpburn = burn;
    }
};

// Everything a test needs for one programmer without windows. The members are initialised in the
// order they are declared, and each later one is built from those above it: state from prompter
// and launcher, context from state and windows, shell and selection from context. Moving a
// declaration up would hand out a reference to an object not yet constructed. A TestInstall has to
// exist before this is created.
struct Selection {
    ScriptedPrompter prompter;
    korvan::RecordingLauncher launcher;
    RecordingWindows windows;
    RigdeskState state{prompter, launcher};
    ShellContext context{state, windows};
    RigdeskShell shell{context};
    ChipSelection selection{context};

    Selection()
    {
        shell.formCreate();
        selection.formCreate();
        shell.formShow();
    }
    // Plays a mouse choice in its three steps: the series click, the press that notes the chip's
    // row, and the click that selects. The press can't be left out, since the click takes its chip
    // from the last press and not from the highlighted row.
    void choose(int group, int chip)
    {
        selection.serieslistboxClick(group);
        selection.bodylistboxMouseDown(chip);
        selection.bodylistboxClick();
    }
    // Looks the chip up by name and type together; a negative group means it was not found.
    // QVERIFY returns only from this helper, so on failure the calling test is marked failed but
    // runs on with the previous chip still selected.
    void choose(const TestInstall& install, const QString& name, int type)
    {
        const auto place = rigtest::placeOf(install, name, type);
        QVERIFY(place.first >= 0);
        choose(place.first, place.second);
    }
    const OptionGroupView& group(int j) const { return context.select.groups.at(std::size_t(j)); }
    const ClockWidgetsView& clock() const { return context.select.clock; }
};

// Counts the selected chips in a selection file's bytes. Below the first node come the series
// groups and below these the chips, so two nested loops reach each chip once.
int countTrue(const QByteArray& selection)
{
    korvan::Tree tree;
    KORVAN_EXPECT(tree.fromBytes(selection));
    int n = 0;
    korvan::TreeNode* root = tree.first();
    for (int g = 0; g < root->childCount(); ++g)
        for (int c = 0; c < root->child(g)->childCount(); ++c)
            n += korvan::chipIsSelected(root->child(g)->child(c)) ? 1 : 0;
    return n;
}

// The markers of one chip's option in the option tree file.
QList<int> markedChoices(const TestInstall& install, int group, int chip, int option)
{
    // The tree is loaded from disk, not taken from the running state, so the result shows what was
    // really saved. A choice counts as marked as soon as it has a child, whatever its text: with a
    // child under choices 0 and 2 the list is {0, 2}.
    korvan::Tree tree;
    KORVAN_EXPECT(tree.load(install.path(QStringLiteral("opticselect.dat"))));
    korvan::TreeNode* node = korvan::chipAt(tree, group, chip)->child(option);
    QList<int> out;
    for (int k = 0; k < node->childCount(); ++k)
        if (node->child(k)->childCount() > 0)
            out.append(k);
    return out;
}

} // namespace

// Tests what a chip selection does to the files, menus, messages and STEP buttons. Each test makes
// its own TestInstall before its Selection, so no test sees keys or flags that another one wrote.
class ChipSelectionTest : public QObject {
    Q_OBJECT
private slots:
    void selectionWritesOneFlagAndTheEndCopy()
    {
        TestInstall install;
        Selection s;
        s.choose(install, "kp04spi", 53);
        QVERIFY2(s.prompter.records.isEmpty(), qPrintable(s.prompter.texts().join(QLatin1Char('|'))));
        const QByteArray selection = install.read("icselect.dat");
        // The install starts with the type 8 chip selected, so a count of 1 shows that the old
        // flag was cleared as well as the new one set.
        QCOMPARE(countTrue(selection), 1);
        QCOMPARE(rigtest::keyInFile(install, "icselect.dat", "kp04spi", 53, "select"), QStringLiteral("true"));
        QCOMPARE(install.read("icselectend.dat"), selection);
        QCOMPARE(s.context.select.caption,
            QStringLiteral("Korvan IC Select kp04spi   the SW release date is 2025/04/25"));
        QCOMPARE(s.context.select.page, SelectWindowView::ItemOptionPage);
        QCOMPARE(s.state.chiptype, QStringLiteral("53"));
        QCOMPARE(s.windows.romToOptCaption, QStringLiteral("ROM To OPT And OBJ For  kp04spi"));
        QCOMPARE(s.windows.calls, QStringList({"setotpmenus", "set4bitbodymenus"}));
        // STEP 2 is shown with STEP 1 but stays disabled: it becomes available only once the tool
        // has been started by STEP 1.
        QVERIFY(s.context.select.step1Visible && s.context.select.step2Visible && !s.context.select.step2Enabled);
    }

    // The order matters: Selection is created first, so the programmer already holds its own copy
    // of the file when the keys are written behind its back. A save that wrote out that whole copy
    // would wipe them.
    void keysTheIdeWroteSurviveTheSelection()
    {
        TestInstall install;
        Selection s;
        // The running IDE saved its file keys for the chip it runs.
        QVERIFY(rigtest::setKeyInFile(install, "kf02", 8, "fileload", "/work/mine.asm"));
        QVERIFY(rigtest::setKeyInFile(install, "kf02", 8, "confirmletterbody", "/work/mine.obj"));
        QVERIFY(rigtest::setKeyInFile(install, "kf02", 8, "embedded file", "/work/embed.obj"));
        QVERIFY(rigtest::setKeyInFile(install, "kf02", 8, "romname", "/work/kept.rom"));
        s.choose(install, "kq02", 9);
        QCOMPARE(rigtest::keyInFile(install, "icselect.dat", "kf02", 8, "fileload"), QStringLiteral("/work/mine.asm"));
        QCOMPARE(rigtest::keyInFile(install, "icselect.dat", "kf02", 8, "confirmletterbody"),
            QStringLiteral("/work/mine.obj"));
        QCOMPARE(rigtest::keyInFile(install, "icselect.dat", "kf02", 8, "embedded file"), QStringLiteral("/work/embed.obj"));
        // Whatever another program wrote stays: the programmer writes only
        // the keys it changed (the selection flags here).
        QCOMPARE(rigtest::keyInFile(install, "icselect.dat", "kf02", 8, "romname"), QStringLiteral("/work/kept.rom"));
        // kf02 is the chip being left, so its entry is changed by this very save. Only the flag
        // may differ; the four keys beside it must come through.
        QCOMPARE(rigtest::keyInFile(install, "icselect.dat", "kf02", 8, "select"), QStringLiteral("false"));
    }

    // Each key another program wrote into the selection file since the
    // programmer read it stays as written: the programmer's save writes the
    // keys it changed, not its copy of the others (the ROM text's name,
    // which both programs write, too).
    void everyKeyTheIdeKeepsSurvivesTheSelection_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("survives");
        for (const char* key : {"filepath", "fileload", "embedded button", "embedded select", "embedded file",
                 "confirmletterbody", "confirmletteroption", "clanguage button", "option in c", "romname", "body4load",
                 "clock number", "otplock"})
            QTest::newRow(key) << QString::fromLatin1(key) << true;
    }
    void everyKeyTheIdeKeepsSurvivesTheSelection()
    {
        QFETCH(QString, key);
        QFETCH(bool, survives);
        TestInstall install;
        Selection s;
        // The value is built from the key, for example "/work/ide/embeddedfile" for "embedded
        // file", so each row writes a text of its own that can't be mistaken for a value already
        // in the file.
        const QString written = QStringLiteral("/work/ide/") + QString(key).remove(QLatin1Char(' '));
        QVERIFY(rigtest::setKeyInFile(install, "kf02", 8, key, written));
        s.choose(install, "kq02", 9);
        QCOMPARE(rigtest::keyInFile(install, "icselect.dat", "kf02", 8, key) == written, survives);
        // Shows that the selection really was saved. Without this check the key would also survive
        // if choose() had written nothing at all.
        QCOMPARE(rigtest::keyInFile(install, "icselect.dat", "kq02", 9, "select"), QStringLiteral("true"));
    }

    void runningTransferBlocksTheSelection()
    {
        TestInstall install;
        Selection s;
        const QByteArray before = install.read("icselect.dat");
        // A stop flag of 0 means that this transfer thread is still running. One running thread is
        // enough to refuse the selection, before the file or the state is touched.
        s.state.threadstopflags[std::size_t(TransferThread::maskthread)] = 0;
        s.choose(install, "kq02", 9);
        QCOMPARE(s.prompter.last()->text,
            QStringLiteral("The rs232 must be closed now no matter what download or upload is in progress,then new body "
                           "can be selected"));
        QCOMPARE(install.read("icselect.dat"), before);
        // Type 8 is the chip selected at the start, so the state still matches the unchanged file.
        QCOMPARE(s.state.chiptype, QStringLiteral("8"));
    }

    void keyboardChoiceSelectsTheChipOfTheLastPress()
    {
        TestInstall install;
        Selection s;
        const auto place = rigtest::placeOf(install, "kf04", 25);
        s.selection.serieslistboxClick(place.first);
        s.selection.bodylistboxMouseDown(0);
        // The arrow keys moved the highlight on; the click selects row 0.
        s.context.select.bodyRow = place.second;
        s.selection.bodylistboxClick();
        QCOMPARE(s.state.selectedChipName(), QStringLiteral("kf01"));
        // The click also moves the highlight back to the pressed row, so the list shows the chip
        // that was selected and not the one the arrow keys had reached.
        QCOMPARE(s.context.select.bodyRow, 0);
    }

    void selectionPostsTheChipTypeToTheTouchPadTool()
    {
        TestInstall install;
        korvan::MessageBus tool;
        // The programmer finds a tool by its registered caption, so the tool has to be registered
        // before the selection is made or nothing would be posted to it.
        QVERIFY(tool.registerCaption(QStringLiteral("Touch pad")));
        QSignalSpy received(&tool, &korvan::MessageBus::messageReceived);
        Selection s;
        // Any value other than 0 would do here: it makes the reset visible, because STEP 2 must
        // ask for a new save of the tool after each chip change.
        s.state.touchpadmessagecount = 3;
        s.choose(install, "kq02", 9);
        QCOMPARE(s.state.touchpadmessagecount, 0);
        // The message passes through the event loop and is not there yet when choose() returns, so
        // the test waits for it instead of checking at once.
        QVERIFY(korvan::test::waitUntil([&] { return received.size() == 1; }));
        QCOMPARE(received.at(0).at(2).toLongLong(), 9);
        QCOMPARE(received.at(0).at(3).toLongLong(), 4321);
    }

    // A tool that runs but takes no message (stopped, hung) is not asked
    // in vain: the user is told that it still shows the chip it was started
    // for, at the chip selection and at STEP 2 alike.
    void aToolThatTakesNoMessageIsTold()
    {
        TestInstall install;
        korvan::test::DeafProgram tool(QStringLiteral("Touch pad"));
        // Both checks fix the case under test: the tool must be found as running and still not
        // take a message. If it weren't found, the programmer would have nobody to post to and the
        // box would not be due.
        QVERIFY(tool.listening());
        QVERIFY(korvan::MessageBus::exists(QStringLiteral("Touch pad")));
        Selection s;
        s.choose(install, "kq02", 9);
        const QString told = QStringLiteral("The touch-pad tool runs but does not take the programmer's message to "
                                            "close: it still shows the configuration of the chip it was started "
                                            "for.\n close it there before you go on with that chip's touch-pad "
                                            "options.\n");
        // Counting the exact text shows that the user is told once for each attempt: 1 after the
        // selection, 2 after STEP 2. The earlier box does not silence the later one.
        QCOMPARE(s.prompter.texts().count(told), 1);
        s.selection.step2buttonClick();
        QCOMPARE(s.prompter.texts().count(told), 2);
    }

    void menusAndKeysFollowTheChipType_data()
    {
        QTest::addColumn<QString>("chip");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("iceEnabled");
        QTest::addColumn<bool>("downloadEnabled");
        QTest::addColumn<bool>("maskKeys");
        QTest::addColumn<bool>("idwriter");
        // View Confirm: off for the types without a sheet and for a chip
        // whose keys name no confirmation program (the ID writer's).
        QTest::addColumn<bool>("confirmEnabled");
        // The flags are not simply on or off together. The first two chips lose the ICE menu but
        // keep the download and the mask keys; the ID writer's chip is the reverse, with the ICE
        // menu on, download and mask keys off and a button of its own.
        QTest::newRow("kc48") << "kc48" << 48 << false << true << true << false << false;
        QTest::newRow("km01l") << "km01l" << 61 << false << true << true << false << false;
        QTest::newRow("kq01 id writer") << "kq01-45 id writer" << 45 << true << false << false << true << false;
        QTest::newRow("kf01") << "kf01" << 18 << true << true << true << false << true;
    }

    void menusAndKeysFollowTheChipType()
    {
        QFETCH(QString, chip);
        QFETCH(int, type);
        QFETCH(bool, iceEnabled);
        QFETCH(bool, downloadEnabled);
        QFETCH(bool, maskKeys);
        QFETCH(bool, idwriter);
        QFETCH(bool, confirmEnabled);
        TestInstall install;
        Selection s;
        s.choose(install, chip, type);
        QCOMPARE(s.context.menu.mainiceEnabled, iceEnabled);
        QCOMPARE(s.context.menu.subconfirmselectionEnabled, confirmEnabled);
        QCOMPARE(s.context.menu.maindownloadEnabled, downloadEnabled);
        QCOMPARE(s.context.menu.mainhelpEnabled, downloadEnabled);
        QCOMPARE(s.context.select.maskKeysVisible, maskKeys);
        QCOMPARE(s.context.select.idwriterbuttonExists, idwriter);
        // Another chip frees the id writer button and turns the menus on.
        s.choose(install, "kf02", 8);
        QVERIFY(!s.context.select.idwriterbuttonExists);
        QVERIFY(s.context.menu.mainiceEnabled && s.context.menu.maindownloadEnabled);
    }

    void otpSettingsAreShownForTheChip()
    {
        TestInstall install;
        // The keys are written before Selection is created, so they are part of what the
        // programmer reads at its start.
        QVERIFY(rigtest::setKeyInFile(install, "kq02", 9, "otplock", "1"));
        QVERIFY(rigtest::setKeyInFile(install, "kq02", 9, "otpburn", "5"));
        Selection s;
        s.choose(install, "kq02", 9);
        QCOMPARE(s.state.otplockflag, quint8(1));
        QCOMPARE(s.windows.otplock, 1);
        QCOMPARE(s.windows.otpburn, 5);
    }

    void step1StartsTheToolOrReportsItMissing()
    {
        TestInstall install;
        Selection s;
        s.choose(install, "kp01", 40);
        // The program directory is pointed at an empty folder for one click, so the tool can't be
        // found there either. The old value is put back before the checks, because a failing check
        // leaves the function at once and would pass the empty folder on to later tests.
        const QByteArray bin = qgetenv("KORVAN_BIN_DIR");
        QTemporaryDir noPrograms;
        qputenv("KORVAN_BIN_DIR", noPrograms.path().toLocal8Bit());
        s.selection.step1buttonClick();
        qputenv("KORVAN_BIN_DIR", bin);
        QVERIFY(s.launcher.starts.isEmpty());
        QCOMPARE(s.prompter.last()->text,
            install.path(QStringLiteral("padtuner.exe")) + QStringLiteral("\n file not found.\n please confirm.\n"));
        QVERIFY(!s.context.select.step2Enabled);

        rigtest::writeLines(install, "padtuner.exe", {"#!/bin/sh"});
        // The script only has to exist and be executable. The recording launcher notes the start
        // and runs nothing.
        QFile::setPermissions(install.path("padtuner.exe"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        s.selection.step1buttonClick();
        QCOMPARE(s.launcher.starts.size(), 1);
        // The start is recorded with the Windows path, while the box for a missing file names the
        // local path the user can look up.
        QCOMPARE(s.launcher.starts.at(0).program, QStringLiteral("c:\\Program Files\\Korvan ICE\\padtuner.exe"));
        QVERIFY(s.context.select.step2Enabled);
        // The list is cut at the first "showdownload" to drop the menu calls of the selection. As
        // exactly three calls follow from there, the failed first click has not shown the download
        // window.
        QCOMPARE(s.windows.calls.mid(s.windows.calls.indexOf("showdownload")),
            QStringList({"showdownload", "maindownload", "hidedownload"}));

        // A running tool is not started twice.
        korvan::MessageBus tool;
        QVERIFY(tool.registerCaption(QStringLiteral("Touch pad")));
        s.selection.step1buttonClick();
        QCOMPARE(s.launcher.starts.size(), 1);
    }

    void step2NeedsASaveOfTheTool()
    {
        TestInstall install;
        Selection s;
        s.choose(install, "kp04", 42);
        korvan::MessageBus tool;
        QVERIFY(tool.registerCaption(QStringLiteral("Touch pad")));
        QSignalSpy received(&tool, &korvan::MessageBus::messageReceived);
        // The selection has logged its menu calls by now. They are dropped so that the lists below
        // hold only what the STEP 2 clicks cause.
        s.windows.calls.clear();
        s.selection.step2buttonClick();
        QCOMPARE(s.prompter.last()->caption, QStringLiteral("remind of saving *.cfg in padtuner.exe "));
        // kp04's tool is not built: the box names it where the programmer
        // would start it from, as a local path.
        QCOMPARE(s.prompter.last()->text,
            QStringLiteral(" in ") + install.path(QStringLiteral("padtunerkp04.exe"))
                + QStringLiteral(",\n saving *.cfg must be done once before download \n please confirm.\n"));
        QVERIFY(s.windows.calls.isEmpty());

        // A count of at least one message from the tool stands for a saved configuration; it was 0
        // after the selection, which is why the first click ended in the reminder. The button is
        // enabled by hand because this test never runs STEP 1.
        s.state.touchpadmessagecount = 1;
        s.context.select.step2Enabled = true;
        s.selection.step2buttonClick();
        QCOMPARE(s.windows.calls, QStringList({"maindownload", "downloadmask", "fastkeythread"}));
        QCOMPARE(s.state.step2chain, quint8(1));
        QCOMPARE(s.state.fastkeyrequest, quint8(1));
        QVERIFY(!s.context.select.step2Enabled);
        // The chip was chosen before the tool registered, so its selection message never reached
        // this receiver. Both messages counted here come from the STEP 2 clicks.
        QVERIFY(korvan::test::waitUntil([&] { return received.size() == 2; }));
        QCOMPARE(received.at(0).at(2).toLongLong(), 1234);
        QCOMPARE(received.at(0).at(3).toLongLong(), 4321);

        // A refused mask download starts no chain thread.
        s.windows.calls.clear();
        // The flag is set by hand because the recorded downloadmask() only logs its name. The
        // command must then leave out the thread, clear the flag for the next attempt and take
        // step2chain back to 0, or the earlier chain would seem to go on.
        s.state.maskdownloadrefused = 1;
        s.selection.downloadmaskoptionandicexilinxkeyClick();
        QCOMPARE(s.windows.calls, QStringList({"maindownload", "downloadmask"}));
        QCOMPARE(s.state.maskdownloadrefused, quint8(0));
        QCOMPARE(s.state.step2chain, quint8(0));
    }
};

// Tests the option groups. A group's index is also the index of its option below the chip's node
// in the option tree, and a choice's index that of the node below the option, so the view and the
// file can be compared by number.
class OptionGroupsTest : public QObject {
    Q_OBJECT
private slots:
    void groupsShowTheChipsOptions()
    {
        TestInstall install;
        Selection s;
        s.choose(install, "kf04", 25);
        const auto& groups = s.context.select.groups;
        QCOMPARE(int(groups.size()), 21);
        QCOMPARE(s.selection.optioncount, 21);
        QCOMPARE(groups[0].tag, 0);
        QCOMPARE(groups[0].caption, s.state.selectedoptionnode->child(0)->text());
        QCOMPARE(groups[5].items.size(), 3);
        QCOMPARE(groups[0].choice, 0);
        // Grid: 124 wide, placed by row and column, height by choices.
        QCOMPARE(groups[9].geometry, QRect(129 * 1 + 10, 80 * 1 + 10, 124, 70));
        // The grid has eight columns, 129 apart, and rows 80 apart, so group 9 is in row 1, column
        // 1. A seventh choice adds 15 to the height, 95 to 110. Both are taller than a row step,
        // but groups 19 and 20 are in the last row, with no group below them.
        QCOMPARE(groups[19].geometry.height(), 95);   // six choices
        QCOMPARE(groups[20].geometry.height(), 110);  // seven choices
    }

    void choiceLeavesOneMarkerAndSavesTheOptionTree()
    {
        TestInstall install;
        Selection s;
        s.choose(install, "kf04", 25);
        const auto place = rigtest::placeOf(install, "kf04", 25);
        // Two markers left in the file by hand.
        korvan::markChoice(s.state.selectedoptionnode->child(5), 0);
        // markChoice() leaves one marker, so the second is added straight to the tree: choices 0
        // and 2 are now both marked. The click on 2 must then remove 0 although 2 is marked
        // already.
        s.state.selectedoptionnode->child(5)->child(2)->addChild(QStringLiteral("true"));
        s.selection.radiogrouparrayClick(5, 2);
        QCOMPARE(markedChoices(install, place.first, place.second, 5), QList<int>{2});
        QCOMPARE(s.group(5).choice, 2);
        s.selection.radiogrouparrayClick(5, 1);
        QCOMPARE(markedChoices(install, place.first, place.second, 5), QList<int>{1});
        korvan::Tree tree;
        QVERIFY(tree.load(install.path("opticselect.dat")));
        // markedChoices() only sees that a marker is there, so its text is checked here.
        QCOMPARE(korvan::chipAt(tree, place.first, place.second)->child(5)->child(1)->child(0)->text(),
            QStringLiteral("true"));
    }

    void firstClickOnAGroupWithoutChoiceCounts()
    {
        TestInstall install;
        Selection s;
        const auto place = rigtest::placeOf(install, "kq02", 9);
        s.choose(place.first, place.second);
        // An index of -1 marks no choice. The chip is then selected again because the groups are
        // built from the tree during a selection; until then the view would keep the old choice.
        korvan::markChoice(s.state.selectedoptionnode->child(1), -1);
        s.choose(place.first, place.second);
        QCOMPARE(s.group(1).choice, -1);
        s.selection.radiogrouparrayClick(1, 1);
        QCOMPARE(markedChoices(install, place.first, place.second, 1), QList<int>{1});
    }

    void type17InterlocksTheSecondGroup()
    {
        TestInstall install;
        Selection s;
        const auto place = rigtest::placeOf(install, "kq01", 17);
        s.choose(place.first, place.second);
        QVERIFY(s.group(1).enabled);
        // Choice 1 of the first group locks the second and forces it to choice 1, in the view and
        // in the file. A forced choice that was only shown would be lost at the next load.
        s.selection.radiogrouparrayClick(0, 1);
        QVERIFY(!s.group(1).enabled);
        QCOMPARE(s.group(1).choice, 1);
        QCOMPARE(markedChoices(install, place.first, place.second, 0), QList<int>{1});
        QCOMPARE(markedChoices(install, place.first, place.second, 1), QList<int>{1});
        // The lock stays when the chip is selected again.
        s.choose(place.first, place.second);
        QVERIFY(!s.group(1).enabled);
        s.selection.radiogrouparrayClick(0, 0);
        QVERIFY(s.group(1).enabled);
        // Unlocking gives the group back to the user but does not bring back its earlier choice:
        // the forced marker stays until another choice is clicked.
        QCOMPARE(markedChoices(install, place.first, place.second, 1), QList<int>{1});
    }

    void atMost64GroupsAreShown()
    {
        TestInstall install;
        const auto place = rigtest::placeOf(install, "kf02", 8);
        korvan::Tree options;
        QVERIFY(options.load(install.path("opticselect.dat")));
        korvan::TreeNode* chip = korvan::chipAt(options, place.first, place.second);
        chip->removeChildren();
        for (int j = 0; j < 70; ++j) {
            korvan::TreeNode* option = chip->addChild(QStringLiteral("OPTION%1").arg(j + 1));
            option->addChild(QStringLiteral("on"))->addChild(QStringLiteral("true"));
            option->addChild(QStringLiteral("off"));
        }
        // The tree is saved before Selection is created, so the programmer reads the 70 options at
        // its start.
        QVERIFY(korvan::test::saveStateTree(options, install.path("opticselect.dat")));
        Selection s;
        s.choose(place.first, place.second);
        // optioncount keeps the chip's real number of options, while the views stop at 64, eight
        // rows of eight. Code that loops over the views must therefore use the size of groups, not
        // optioncount.
        QCOMPARE(s.selection.optioncount, 70);
        QCOMPARE(int(s.context.select.groups.size()), 64);
        // Group 63 is the last place of the grid, row 7 and column 7, with its corner at (913,
        // 570).
        QCOMPARE(s.group(63).geometry.topLeft(), QPoint(129 * 7 + 10, 80 * 7 + 10));
        const int generation = s.context.select.groupsGeneration;
        s.choose(install, "kq02", 9);
        QCOMPARE(int(s.context.select.groups.size()), 2);
        // The generation is only compared for being different: a new value says that the groups
        // were replaced, and its size means nothing.
        QVERIFY(s.context.select.groupsGeneration != generation);
    }

    void gridExceptionsByChipType()
    {
        // placeOptionGroups() needs just the type and the number of choices of each group, so the
        // layout is tested without an install or a selection.
        std::vector<int> ten(10, 2);
        auto g31 = placeOptionGroups(31, ten);
        QCOMPARE(g31[0].geometry.width(), 144);
        // The first group is 144 wide and ends at 154, so the second starts at 155 instead of the
        // usual 139. Its width of 112 takes it to 267, just short of the third column at 268, and
        // the rest of the row can keep its places.
        QCOMPARE(g31[1].geometry, QRect(155, 10, 112, 70));
        QCOMPARE(g31[8].geometry.width(), 238);
        QVERIFY(!g31[9].enabled);
        QCOMPARE(g31[9].geometry.left(), 251);
        auto g55 = placeOptionGroups(55, ten);
        QVERIFY(!g55[0].enabled);
        QVERIFY(!g55[9].enabled);
        QVERIFY(g55[1].enabled);
        for (const auto& p : placeOptionGroups(19, std::vector<int>(9, 2)))
            QVERIFY(!p.enabled);
        auto g49 = placeOptionGroups(49, {2});
        QVERIFY(!g49[0].visible);
        QCOMPARE(g49[0].geometry.width(), 330);
        auto g73 = placeOptionGroups(73, {2, 2, 2, 4, 2, 2, 8, 4});
        // The group with eight choices leaves its place in the first row and takes a wide area
        // below it. The next group moves up into the free column 6: 129 * 6 + 10 = 784.
        QCOMPARE(g73[6].geometry, QRect(10, 90, 470, 140));
        QCOMPARE(g73[7].geometry.topLeft(), QPoint(784, 10));
        auto g48 = placeOptionGroups(48, std::vector<int>(7, 2));
        // Disabled and hidden are separate states: group 4 can be read but not changed, while
        // groups 5 and 6 are not shown at all.
        QVERIFY(!g48[4].enabled && g48[4].visible);
        QVERIFY(!g48[5].visible && !g48[6].visible);
    }

    void flowLayoutWrapsPastTheRightEdge()
    {
        // Type 75, row 0: widths 140 140 140 110 110 80 115 105.
        const std::vector<int> choices = {2, 2, 2, 4, 4, 2, 2, 2};
        const auto p = placeOptionGroups(75, choices);
        // Each group starts 10 after the right edge of the one before. Three groups of 140 put the
        // fourth at 10 + 3 * 150 = 460, and two of 110 put the sixth at 460 + 2 * 120 = 700.
        QCOMPARE(p[0].geometry, QRect(10, 10, 140, 70));
        QCOMPARE(p[3].geometry, QRect(460, 10, 110, 90));
        QCOMPARE(p[5].geometry, QRect(700, 10, 80, 70));
        // 115 + 790 > 790: the seventh group starts a new row below the
        // tallest group so far (90).
        QCOMPARE(p[6].geometry, QRect(10, 110, 115, 70));
        // In the new row the same gap applies: 10 + 115 + 10 = 135. The row's top is 10 + 90 + 10
        // = 110, taken from the tallest group above and not from the last one, which is only 70
        // high.
        QCOMPARE(p[7].geometry, QRect(135, 110, 105, 70));
        // Flow types show their groups in the demo as well.
        TestInstall install;
        Selection s;
        s.choose(install, "kp07", 75);
        QCOMPARE(s.group(6).geometry, QRect(10, 110, 115, 70));
    }
};

// Tests the clock widgets: first the two functions that turn a base and N into a text, then how
// selections, option clicks and clock clicks show, enable and store the clock.
class ClockWidgetsTest : public QObject {
    Q_OBJECT
private slots:
    void frequencyTexts_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("text");
        // Source 1 is the 3.64M base and source 0 the 16M base. N = 0 means the undivided base, so
        // it must never reach the division; any other N divides by 2 * N, here 3.64 / 8 = 0.455.
        QTest::newRow("3.64M base N=4") << 1 << 4 << "0.455M";
        QTest::newRow("3.64M base N=0") << 1 << 0 << "3.64M";
        QTest::newRow("3.64M base N=2") << 1 << 2 << "0.91M";
        // 16 / (2 x 3): the quotient 16 / 6 in its 15-digit form.
        QTest::newRow("16M base N=3") << 0 << 3 << "2.66666666666667M";
        QTest::newRow("16M base N=6") << 0 << 6 << "1.33333333333333M";
        QTest::newRow("16M base N=0") << 0 << 0 << "16M";
        QTest::newRow("16M base N=4") << 0 << 4 << "2M";
        // 16 / 1022 at the largest N. The 15 digits are significant ones, so the zeros after the
        // point don't count. Results that come out even, such as 2M, have no zeros added.
        QTest::newRow("16M base N=511") << 0 << 511 << "0.0156555772994129M";
    }

    void frequencyTexts()
    {
        QFETCH(int, source);
        QFETCH(int, number);
        QFETCH(QString, text);
        QCOMPARE(ChipSelection::hoscFrequencyText(source, number), text);
    }

    void lowClockTexts()
    {
        // The low clock is 4096K / (2 * N) with the fraction cut off, not rounded: 4096 / 6 =
        // 682.67 gives 682K, and 4096 / 1022 = 4.008 gives 4K. N = 0 again means the undivided
        // base and is written in M.
        QCOMPARE(ChipSelection::loscFrequencyText(3), QStringLiteral("682K"));
        QCOMPARE(ChipSelection::loscFrequencyText(0), QStringLiteral("4.096M"));
        QCOMPARE(ChipSelection::loscFrequencyText(511), QStringLiteral("4K"));
    }

    void clockSelectChipShowsAndStoresItsClock()
    {
        TestInstall install;
        Selection s;
        s.choose(install, "ki04-31", 31);
        QVERIFY(s.clock().hoscVisible);
        QVERIFY(s.clock().hoscEnabled);
        QCOMPARE(s.clock().sourceCaption, QStringLiteral("clock source HOSC"));
        QCOMPARE(s.clock().sourceItems,
            QStringList({"16M/2*N when N=1 to 511 or 16M when N=0", "3.64M/2*N when N=1 to 511 or 3.64M when N=0"}));
        QCOMPARE(s.clock().sourceRow, 0);
        QCOMPARE(s.clock().numberRow, 4);
        // Row 4 of the number list is N = 4, so the 16M base gives 16 / 8 = 2M.
        QCOMPARE(s.clock().resultText, QStringLiteral("2M"));
        QVERIFY(!s.clock().loscVisible);

        // The 3.64M base with N=4 warns once for the fsys/2 choice.
        s.selection.clocksourceradiogroupClick(1);
        QCOMPARE(s.clock().resultText, QStringLiteral("0.455M"));
        QCOMPARE(s.windows.warnings, QStringList{"Clock is 455k,but fcpu=fsys/2"});
        // A clock click is saved at once, without a new selection of the chip.
        QCOMPARE(rigtest::keyInFile(install, "icselect.dat", "ki04-31", 31, "clock source"), QStringLiteral("1"));
        s.selection.clocksourcecomboboxClick(0);
        QCOMPARE(s.clock().resultText, QStringLiteral("3.64M"));
        // The number click keeps the base chosen before, so N = 0 gives 3.64M and not 16M.
        QCOMPARE(rigtest::keyInFile(install, "icselect.dat", "ki04-31", 31, "clock number"), QStringLiteral("0"));
        QCOMPARE(s.windows.warnings.size(), 1);  // option 0's first choice is marked, not the second
        s.selection.radiogrouparrayClick(0, 1);
        // The click asks the mask-option build for its clock warning; the
        // build reads the request and clears it.
        QCOMPARE(s.state.optionclicked, quint8(0));
        // Number 0 is chosen already, but the click checks the clock against option 0 again. Since
        // its second choice is now marked, the same clock that passed before brings a warning.
        s.selection.clocksourcecomboboxClick(0);
        QCOMPARE(s.windows.warnings.last(), QStringLiteral("Clock is 3.64M,but fcpu=fsys"));
        // The end copy follows only the next selection.
        s.choose(install, "ki04-31", 31);
        QCOMPARE(install.read("icselectend.dat"), install.read("icselect.dat"));
        // The base comes back from the saved key: the chip started with row 0, and only the click
        // above made it 1.
        QCOMPARE(s.clock().sourceRow, 1);
        QCOMPARE(s.clock().resultText, QStringLiteral("3.64M"));
    }

    void chipsWithoutAClockHideTheWidgets()
    {
        TestInstall install;
        Selection s;
        // A chip with a clock comes first, so the widgets are visible and the next selection
        // really has to hide them.
        s.choose(install, "ki04-31", 31);
        QVERIFY(s.clock().hoscVisible);
        s.choose(install, "kq02", 9);
        QVERIFY(!s.clock().hoscVisible);
    }

    void optionChoicesShowTheClock()
    {
        TestInstall install;
        Selection s;
        // Type 2: the clock option's third choice keeps the widgets.
        s.choose(install, "ki03", 2);
        QVERIFY(!s.clock().hoscVisible);
        s.selection.radiogrouparrayClick(0, 2);
        QVERIFY(s.clock().hoscVisible);
        s.selection.radiogrouparrayClick(0, 1);
        QVERIFY(!s.clock().hoscVisible);
        s.selection.radiogrouparrayClick(0, 2);
        // Selecting the chip again must show the clock from the saved marker alone, with no click
        // on the option.
        s.choose(install, "ki03", 2);
        QVERIFY(s.clock().hoscVisible);

        // Type 71: option 0 shows the clock and forces N by the base.
        s.choose(install, "ki09", 71);
        // For this type N follows the base and isn't chosen freely: the 3.64M base sets it to 0,
        // the 16M base to 2, which gives 16 / 4 = 4M. The forced N is stored too, so the file
        // agrees with the text shown.
        QVERIFY(!s.clock().hoscVisible);
        s.selection.radiogrouparrayClick(0, 1);
        QVERIFY(s.clock().hoscVisible);
        s.selection.clocksourceradiogroupClick(1);
        QCOMPARE(s.clock().numberRow, 0);
        QCOMPARE(rigtest::keyInFile(install, "icselect.dat", "ki09", 71, "clock number"), QStringLiteral("0"));
        s.selection.clocksourceradiogroupClick(0);
        QCOMPARE(rigtest::keyInFile(install, "icselect.dat", "ki09", 71, "clock number"), QStringLiteral("2"));
        QCOMPARE(s.clock().resultText, QStringLiteral("4M"));
    }

    void type73DisablesTheClockByOption6()
    {
        TestInstall install;
        Selection s;
        s.choose(install, "ka08", 73);
        QVERIFY(s.clock().hoscVisible);
        QVERIFY(s.clock().hoscEnabled);
        // Choice 4 of option 6 disables the clock and choice 6 enables it again. The selection in
        // between shows that the state is worked out from the marker each time and doesn't depend
        // on the click.
        s.selection.radiogrouparrayClick(6, 4);
        QVERIFY(!s.clock().hoscEnabled);
        s.choose(install, "ka08", 73);
        QVERIFY(!s.clock().hoscEnabled);
        s.selection.radiogrouparrayClick(6, 6);
        QVERIFY(s.clock().hoscEnabled);
    }

    void lowClockOfType21()
    {
        TestInstall install;
        Selection s;
        s.choose(install, "kj01", 21);
        QVERIFY(!s.clock().loscVisible);
        // The low clock's row and text are filled in even while its widgets are hidden, so they
        // are right as soon as they are shown: N = 3 gives 682K.
        QCOMPARE(s.clock().lowNumberRow, 3);
        QCOMPARE(s.clock().lowResultText, QStringLiteral("682K"));
    }
};

// The classes to run are named here, so a new test class has to be added to the list. As the
// Q_OBJECT classes are defined in this source file, their moc output is included after them.
KORVAN_TEST_MAIN(ChipSelectionTest, OptionGroupsTest, ClockWidgetsTest)
#include "test_rigdesk_chipselection.moc"
