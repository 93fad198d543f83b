// The main window's Download and Upload LCD commands on the demo chip kf02
// (4-bit, LCD, OTP writer, both circuits) and on variants of its keys: the
// download window's pages, captions and loaded files, the missing-file
// warnings, the body checks run on the loaded body, the LCD/memory window's
// set-up and the memory view grid.
#include "../shelltestsupport.h"

#include "rigdesk/shell/bodychecks.h"
#include "rigdesk/shell/downloadsetup.h"
#include "rigdesk/shell/forms/conversionwindows.h"
#include "rigdesk/state/forms/radiogroup.h"
#include "rigdesk/shell/forms/rigdeskapp.h"
#include "rigdesk/shell/forms/shellwindows.h"
#include "rigdesk/shell/forms/tpkvice.h"
#include "rigdesk/shell/forms/transfersetup.h"
#include "rigdesk/transfer/forms/tpdownloadtop.h"
#include "rigdesk/transfer/forms/transferwindows.h"
#include "rigdesk/transfer/transfercontroller.h"

#include "rigdesk/state/masksources.h"
#include "shared/textfile.h"
#include "shared/treefile.h"
#include "shared/installfolder.h"
#include "support/scriptedprompter.h"
#include "shared/hextext.h"
#include "support/recordinglauncher.h"
#include "support/oddfiles.h"
#include "support/testmain.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>

using namespace rigdesk;
using korvan::Prompter;
using korvan::ScriptedPrompter;
using korvan::test::TestInstall;

namespace {

// The installation folder as the chip's keys spell it: a DOS path with backslashes that ends in
// one. Tests put it before a file name when they set a key, while the boxes and captions are
// expected to show install.path() of the same file.
const QString kHome = QStringLiteral("c:\\Program Files\\KORVAN ICE\\");
const QString kObj = QStringLiteral("SAMPLES/kf02/kf02.obj");

// One programmer on an installation of its own. The members are destroyed in reverse order, so the
// rigdesk goes first, while the prompter, the launcher and the installation it was built on are
// still there; keep app the last member.
struct App {
    TestInstall install;
    ScriptedPrompter prompter;
    korvan::RecordingLauncher launcher;
    std::unique_ptr<RigdeskApp> app;

    App()
    {
        app = std::make_unique<RigdeskApp>(prompter, launcher);
        app->pkvice->show();
    }
    // Changes a key in the chip's node of the tree the program holds. Windows already set up don't
    // follow by themselves: a test sets its keys first and then runs the command that reads them.
    void setKey(const char* key, const QString& value)
    {
        korvan::writeKey(app->state.selectedchipnode, QString::fromLatin1(key), value);
    }
    Tpdownloadtop& download() { return *app->pdownloadtop; }
    // QTabWidget keeps a hidden page at its index, so indexOf() finds the page whether its tab
    // shows or not, and only isTabVisible() tells the two apart.
    bool tabVisible(const char* page)
    {
        return download().pagedownload()->isTabVisible(download().pagedownload()->indexOf(download().page(page)));
    }
    // The item as the user presses it. A disabled QAction ignores trigger(), so a test that uses
    // this also depends on the item being enabled at that moment.
    QAction* mainItem(const char* name) { return app->pkvice->item(QString::fromLatin1(name)); }
    QStringList fileLines(const QString& name) { return rigtest::readLines(install, name); }
};

} // namespace

// The Download command from the keys of the selected chip to the window it leaves: pages,
// captions, lists, boxes and enabled items. Most tests start a programmer of their own because a
// set-up leaves its marks in the state; only the missing-file rows share one, in m_shared.
class DownloadCommandTest : public QObject {
    Q_OBJECT
    std::unique_ptr<App> m_shared;
private slots:
    // The chip as delivered, with no key changed: the base case the other tests vary. It goes
    // through the menu item, so the whole path from the press to the unlocked window is covered.
    void downloadPreparesTheWindowForA4BitChip()
    {
        App a;
        QVERIFY(a.app->state.selectedchipnode);
        a.mainItem("maindownload")->trigger();
        QVERIFY2(a.prompter.records.isEmpty(), qPrintable(a.prompter.texts().join('|')));
        Tpdownloadtop& w = a.download();
        QVERIFY(w.isVisible());
        QCOMPARE(w.windowTitle(), QStringLiteral("Korvan Download kf02 bodycode= ") + a.install.path(kObj));
        // The state keeps the caption without its ending. The set-up appends the path of the
        // loaded body, or a "not found" text when the body is missing.
        QCOMPARE(a.app->state.downloadcaption, QStringLiteral("Korvan Download kf02 bodycode= "));
        QVERIFY(!a.tabVisible("bodycodesheet"));
        QVERIFY(a.tabVisible("bit4cpusheet"));
        QVERIFY(a.tabVisible("circuitsheet"));
        QVERIFY(a.tabVisible("circuit2sheet"));
        QVERIFY(a.tabVisible("otpexesheet"));
        QCOMPARE(w.pagedownload()->currentWidget(), w.page(QStringLiteral("bit4cpusheet")));
        QCOMPARE(w.pagedownload()->tabText(w.pagedownload()->indexOf(w.page(QStringLiteral("bit4cpusheet")))),
            QStringLiteral("4 bit Body Code"));
        QCOMPARE(w.menuItem(QStringLiteral("download4bit"))->text(), QStringLiteral("Download 4 bit"));
        QCOMPARE(w.menuItem(QStringLiteral("load4bitfile"))->text(), QStringLiteral("Load 4 bit File(*.obj)"));

        // Each list must hold its file line for line, so a file loaded into the wrong list shows
        // up here even when nothing is reported missing.
        QCOMPARE(w.lines(QStringLiteral("bit4writebox")), a.fileLines(QStringLiteral("SAMPLES/kf02/kf02.obj")));
        QCOMPARE(w.lines(QStringLiteral("circuitwriteeditbox")), a.fileLines(QStringLiteral("KFX/KF02/kf02xilinx.hex")));
        QCOMPARE(w.lines(QStringLiteral("circuit2writeeditbox")), a.fileLines(QStringLiteral("KFX/KF02/kf02xilinx2.hex")));
        QCOMPARE(w.lines(QStringLiteral("iceboardbox")), a.fileLines(QStringLiteral("iceboard.hex")));
        QCOMPARE(w.lines(QStringLiteral("otpexewriteedit")), a.fileLines(QStringLiteral("KFX/KF02/kf02otp.hex")));
        // The body went to the 4-bit list, so the list of the hidden 8-bit page has to stay empty.
        QVERIFY(w.lines(QStringLiteral("bodywriteeditbox")).isEmpty());
        // The CAD file of the chip was read by the 4-bit check.
        QCOMPARE(a.app->transfersetup->checks.romrangelistbox, a.fileLines(QStringLiteral("KFX/KF02/kf02cad.txt")));

        // The version window was filled and hidden again; the first run's
        // lock left the main commands enabled and the unlock enabled the
        // 4-bit download.
        QVERIFY(!a.app->psupervisorforhw->isVisible());
        QCOMPARE(a.app->state.transferwindowsshown, 1);
        QVERIFY(a.mainItem("maindownload")->isEnabled());
        QVERIFY(a.mainItem("mainlcd")->isEnabled());
        QVERIFY(w.controller().menuEnabled(QStringLiteral("download4bit")));
        // Unlocking is not wholesale: the 8-bit download stays off for a chip whose body is a
        // 4-bit one.
        QVERIFY(!w.controller().menuEnabled(QStringLiteral("bodycodedownload")));
        // Every later lock disables the main window's commands.
        w.controller().locktransfermenus();
        QVERIFY(!a.mainItem("maindownload")->isEnabled());
        QVERIFY(!a.mainItem("subsupervisorforiceordownload")->isEnabled());
    }

    // Each row changes one key so that one file can't be found. The text column is the path below
    // the installation with the message already joined to it, so the test needs a single
    // install.path() around the whole string.
    void missingFilesAreReportedAndDownloadGoesOn_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        // The boxes show the paths as local paths under the installation
        // folder ("" is the folder itself).
        QTest::newRow("circuit") << "xilinx" << "gone.hex" << "KFX/KF02/gone.hex" + downloadtexts::kXilinxNotFound;
        QTest::newRow("ice circuit") << "xilinx2" << "gone.hex" << "KFX/KF02/gone.hex" + downloadtexts::kXilinx2NotFound;
        // This key is a switch and not a file name: turning it on makes the set-up look for a
        // further circuit file, kf02xilinx3.hex, which the demo installation doesn't have.
        QTest::newRow("double cpu") << "double cpu" << "true" << "KFX/KF02/kf02xilinx3.hex" + downloadtexts::kXilinx3NotFound;
        QTest::newRow("otp writer") << "otpexe" << "gone.hex" << "KFX/KF02/gone.hex" + downloadtexts::kOtpNotFound;
        QTest::newRow("mask add") << "maskhiddenon" << "true" << "KFX/KF02/" + downloadtexts::kMaskAddNotFound;
        // Here the key leads to a firmware file that the installation does have, so the test
        // removes that file before it runs the command.
        QTest::newRow("firmware") << "confirmid" << "19" << "IR/KI04B/iceki04B.hex" + downloadtexts::kIceboardNotFound;
    }
    void missingFilesAreReportedAndDownloadGoesOn()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, text);
        // One programmer serves every row: each row changes one key and
        // puts it back.
        if (!m_shared)
            m_shared = std::make_unique<App>();
        App& a = *m_shared;
        // The boxes of earlier rows are still recorded in the shared prompter; without this a row
        // could pass on a warning that an earlier one caused.
        a.prompter.clear();
        // The removed file isn't put back in the shared installation. That disturbs no other row
        // as long as this one stays last.
        if (QTest::currentDataTag() == QLatin1String("firmware"))
            QVERIFY(QFile::remove(a.install.path(QStringLiteral("IR/KI04B/iceki04B.hex"))));
        const QString old = korvan::keyValue(a.app->state.selectedchipnode, key);
        a.setKey(key.toLatin1().constData(), value);
        // The click handler is called directly, so the row runs whatever state the locks of the
        // row before left the menu item in.
        a.app->transfersetup->maindownloadClick();
        // Put back before anything is checked: a failing QVERIFY returns from the function at
        // once, and the changed key would then spoil the rows that follow.
        a.setKey(key.toLatin1().constData(), old);
        QStringList warnings;
        for (const auto& r : a.prompter.records)
            if (r.caption == QLatin1String("open file not found") && r.icon == Prompter::Warning)
                warnings << r.text;
        // Only asks that the expected warning is among those shown, since a changed key may bring
        // up other boxes as well.
        QVERIFY2(warnings.contains(a.install.path(text)), qPrintable(a.prompter.texts().join('|')));
        // The body is still loaded.
        QCOMPARE(a.download().windowTitle(), QStringLiteral("Korvan Download kf02 bodycode= ") + a.install.path(kObj));
        QVERIFY(!a.download().lines(QStringLiteral("bit4writebox")).isEmpty());
    }
    // Qt Test calls this after the last test function of the class, so the shared programmer is
    // taken down there and doesn't wait for the test object's own end.
    void cleanupTestCase() { m_shared.reset(); }

    // The bodytype value decides which key names the body: "2" reads body4load and "1" reads
    // bodyload. The ending column is what the caption shows in place of the path.
    void missingBodyLeavesTheListsEmpty_data()
    {
        QTest::addColumn<QString>("bodytype");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QString>("text");
        QTest::newRow("4 bit") << "2" << "body4load" << "body4 file not found" << downloadtexts::kBody4NotFound;
        QTest::newRow("8 bit") << "1" << "bodyload" << "body8 file not found" << downloadtexts::kBodyNotFound;
    }
    void missingBodyLeavesTheListsEmpty()
    {
        QFETCH(QString, bodytype);
        QFETCH(QString, key);
        QFETCH(QString, ending);
        QFETCH(QString, text);
        App a;
        // A first run with the body in place fills the lists. Only then do empty lists after the
        // second run prove that the set-up clears them, and not just that nothing was loaded.
        a.app->transfersetup->maindownloadClick();
        QVERIFY(!a.download().lines(QStringLiteral("bit4writebox")).isEmpty());
        a.prompter.clear();
        // The key gets the DOS spelling, while the box is expected to name the same file by its
        // local path.
        const QString gone = kHome + QStringLiteral("SAMPLES\\kf02\\gone.obj");
        a.setKey("bodytype", bodytype);
        a.setKey(key.toLatin1().constData(), gone);
        a.app->transfersetup->maindownloadClick();
        QCOMPARE(a.download().windowTitle(), QStringLiteral("Korvan Download kf02 bodycode= ") + ending);
        QCOMPARE(a.prompter.records.size(), 1);
        QCOMPARE(a.prompter.records.first().caption, QStringLiteral("open file not found"));
        QCOMPARE(a.prompter.records.first().text, a.install.path(QStringLiteral("SAMPLES/kf02/gone.obj")) + text);
        // All four lists are checked in both rows, so the old 4-bit body mustn't remain when the
        // missing one is an 8-bit body.
        for (const char* list : {"bodywriteedit", "bodywriteeditbox", "bit4write", "bit4writebox"})
            QVERIFY2(a.download().lines(QString::fromLatin1(list)).isEmpty(), list);
    }

    // Only cpu8bit changes here, not the body type: both rows look at the same page and the same
    // lists, and just the wording differs.
    void bodyPageCaptions_data()
    {
        QTest::addColumn<QString>("cpu8bit");
        QTest::addColumn<QString>("download");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("writeSide");
        QTest::addColumn<QString>("readSide");
        QTest::newRow("4-bit cpu") << "false" << "Download 4 bit" << "4 bit Body Code" << "4 bit Download"
                                   << "4 bit Upload";
        QTest::newRow("8-bit cpu") << "true" << "Download obj" << "obj Body Code" << "obj Download" << "obj Upload";
    }
    void bodyPageCaptions()
    {
        QFETCH(QString, cpu8bit);
        QFETCH(QString, download);
        QFETCH(QString, tab);
        QFETCH(QString, writeSide);
        QFETCH(QString, readSide);
        App a;
        a.setKey("cpu8bit", cpu8bit);
        a.app->transfersetup->maindownloadClick();
        Tpdownloadtop& w = a.download();
        QCOMPARE(w.menuItem(QStringLiteral("download4bit"))->text(), download);
        if (cpu8bit == QLatin1String("true"))
            QCOMPARE(w.menuItem(QStringLiteral("compare4bitbodycode"))->text(),
                QStringLiteral("obj Body Code(or obj Bodey Code for Otp)"));
        QCOMPARE(w.pagedownload()->tabText(w.pagedownload()->indexOf(w.page(QStringLiteral("bit4cpusheet")))), tab);
        // Each side's caption is the label that shares its column with the
        // side's list: the write side holds the loaded object.
        auto captionOver = [&w](const char* list) {
            // Climbs from the list's parent outwards and looks at each level only at labels
            // directly inside it, so the nearest caption wins over one further out. A list that
            // isn't found skips the loop and gives "<no caption>", which makes the comparison fail
            // with a readable text.
            QWidget* l = w.findChild<QWidget*>(QString::fromLatin1(list));
            for (QWidget* side = l ? l->parentWidget() : nullptr; side; side = side->parentWidget())
                for (QLabel* label : side->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
                    if (!label->objectName().endsWith(QLatin1String("label")))   // not the address label
                        return label->text();
            return QStringLiteral("<no caption>");
        };
        QCOMPARE(captionOver("bit4writebox"), writeSide);
        QCOMPARE(captionOver("bit4readeditbox"), readSide);
        QVERIFY(!w.lines(QStringLiteral("bit4writebox")).isEmpty());
    }

    void rejected4BitBodyKeepsItsDownloadDisabled()
    {
        App a;
        QStringList obj = a.fileLines(QStringLiteral("SAMPLES/kf02/kf02.obj"));
        // kf02 has 256 ROM lines: a line beyond them must be blank.
        for (int i = obj.size(); i <= 257; ++i)
            obj << QStringLiteral("@%1  C000  C000  C000  C000  C000  C000  C000  C000")
                       .arg(korvan::inttohex4(8 * (i - 1)));
        // In "@0800  C000 ..." the address takes characters 0 to 4 and two blanks follow, so the
        // first word is characters 7 to 10. C000 stands for a blank word here; 0001 makes the line
        // count as used.
        obj[257].replace(7, 4, QStringLiteral("0001"));
        rigtest::writeLines(a.install, QStringLiteral("SAMPLES/kf02/kf02.obj"), obj);
        a.app->transfersetup->maindownloadClick();
        QCOMPARE(a.prompter.texts(), QStringList{bodytexts::kDownload4Rejected});
        QCOMPARE(a.app->state.bodycoderejected, quint8(1));
        // The unlock at the end of the set-up must respect the rejection: the box alone wouldn't
        // keep the user from sending this body.
        QVERIFY(!a.download().controller().menuEnabled(QStringLiteral("download4bit")));
    }

    void an8BitBodyBecomesItsOtpImage()
    {
        App a;
        // Intel HEX: 04 data bytes at address 0030, type 00, the bytes 01 02 03 04 and the
        // checksum. The bytes before it add up to 3E, and 100 - 3E = C2. The second line is the
        // end record.
        rigtest::writeLines(a.install, QStringLiteral("SAMPLES/kf02/body8.obj"),
            {QStringLiteral(":0400300001020304C2"), QStringLiteral(":00000001FF")});
        a.setKey("bodytype", QStringLiteral("1"));
        a.setKey("bodyload", kHome + QStringLiteral("SAMPLES\\kf02\\body8.obj"));
        a.app->transfersetup->maindownloadClick();
        Tpdownloadtop& w = a.download();
        QVERIFY(a.tabVisible("bodycodesheet"));
        QVERIFY(!a.tabVisible("bit4cpusheet"));
        const QStringList image = w.lines(QStringLiteral("bodywriteeditbox"));
        // Each blank line covers 24 bytes: FFD8 is 65496 = 24 * 2729, so the lines from 0000 to
        // FFD8 are 2730. The next address is FFF0, the filler's.
        QCOMPARE(image.size(), 2730 + 2);  // from 0000: blanks to FFD8, the filler at FFF0, the end
        QCOMPARE(image.at(2).mid(9, 8), QStringLiteral("01020304"));
        // The same image has to be in three places: the window's list, this file and the list of
        // the OTP window.
        QCOMPARE(image, a.fileLines(QStringLiteral("downloadtemp.dat")));
        QCOMPARE(a.app->pbody8bitforotp->body8bitotplistbox->count(), image.size());
        QCOMPARE(w.pagedownload()->currentWidget(), w.page(QStringLiteral("bodycodesheet")));
        QVERIFY(w.controller().menuEnabled(QStringLiteral("bodycodedownload")));
    }
};

// The Upload LCD command, first for a chip with an LCD and then, by changed keys, for chips with
// memory only. The same window and grid serve both, so the tests also watch what a second set-up
// leaves of the first.
class UploadLcdCommandTest : public QObject {
    Q_OBJECT
private slots:
    void uploadLcdSetsUpTheWindowAndTheGrid()
    {
        App a;
        a.mainItem("mainlcd")->trigger();
        QVERIFY(a.prompter.records.isEmpty());
        Tpmainlcd& lcd = *a.app->pmainlcd;
        QVERIFY(lcd.isVisible());
        QCOMPARE(lcd.windowTitle(), QStringLiteral("Upload LCD/memory kf02"));
        // With an LCD the group starts at item 0 and the user may change it; a memory-only chip
        // gets item 1 with the group disabled.
        QCOMPARE(lcd.lcddataselectgroup->itemIndex(), 0);
        QVERIFY(lcd.lcddataselectgroup->isEnabled());
        QVERIFY(!lcd.findChild<QAction*>(QStringLiteral("mainmemoryrangeselect"))->isEnabled());
        QCOMPARE(a.app->state.transferwindowsshown, 1);
        QCOMPARE(a.app->state.lcdexevalue, 1);
        QCOMPARE(a.app->state.lcdchiptype, 8);

        auto* grid = a.app->pviewmemory->findChild<QTableWidget*>(QStringLiteral("memoryviewgrid"));
        QVERIFY(grid);
        // One heading row and 48 rows of 16 addresses, one label column and 16 cells. Row r begins
        // at 16 * (r - 1), so row 48 is labelled 16 * 47 = 752 = 2F0, and column 16 is 0F.
        QCOMPARE(grid->rowCount(), 49);
        QCOMPARE(grid->columnCount(), 17);
        QCOMPARE(grid->geometry(), QRect(25, 10, 660, 1060));
        QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("RAM"));
        QCOMPARE(grid->item(48, 0)->text(), QStringLiteral("2F0"));
        QCOMPARE(grid->item(0, 16)->text(), QStringLiteral("0F"));
        for (int r = 1; r < 49; ++r)
            for (int c = 1; c < 17; ++c)
                QCOMPARE(grid->item(r, c)->text(), QStringLiteral("F"));
    }

    // The programmer's LCD window loads the chip's dot map when it is set up:
    // a named pipe or a device named by "lcdfilename" is told in a box that
    // names it, never waited on or read without end, and the window is up.
    void lcdMapThatIsNoFile_data()
    {
        korvan::test::notAFileRows(false);
    }
    void lcdMapThatIsNoFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        App a;
        // For a device the row's kind is itself the path given to the key; only "fifo" is a mere
        // word, and its pipe is made inside the installation.
        QString map = kind;
        std::unique_ptr<korvan::test::FifoInPlace> fifo;
        if (kind == QLatin1String("fifo")) {
            map = a.install.path(QStringLiteral("KFX/KF02/kf02.lcd"));
            fifo = std::make_unique<korvan::test::FifoInPlace>(map);
            QVERIFY(fifo->made());
        }
        a.setKey("lcdfilename", map);
        a.mainItem("mainlcd")->trigger();
        QVERIFY(a.app->pmainlcd->isVisible());
        // Exactly one box: the set-up reports the map and goes on without asking anything else.
        QCOMPARE(a.prompter.records.size(), 1);
        QCOMPARE(a.prompter.last()->caption, QStringLiteral("file not read"));
        QVERIFY2(a.prompter.last()->text.startsWith(map + QStringLiteral("\n is ") + reason),
            qPrintable(a.prompter.last()->text));
        if (fifo)
            QVERIFY(!fifo->fired());
        // The upload's run shows the graph, which goes on without a map.
        a.app->pmainlcd->graphrun();
        QVERIFY(a.app->plcddisplay->lcdfirstshowdone);
        // Showing the graph mustn't report the same map a second time.
        QCOMPARE(a.prompter.records.size(), 1);
    }

    // The memory ranges offered depend on the chip's type number. The first entry is the default;
    // an empty list stands for a type that brings no ranges of its own.
    void memoryOnlyChipWithRanges_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("ranges");
        QTest::newRow("10") << 10
                            << QStringList{"00 to 1FF(default)", "200 to 3FF", "1200 to 13FF", "2200 to 23FF"};
        QTest::newRow("14") << 14 << QStringList{"00 to FF(default)", "200 to 3FF", "400 to 4FF"};
        QTest::newRow("12") << 12 << QStringList{};
    }
    void memoryOnlyChipWithRanges()
    {
        QFETCH(int, type);
        QFETCH(QStringList, ranges);
        App a;
        // The first set-up runs with the chip's own keys, as an LCD chip. The changed keys then
        // have to turn that window round: caption, selection, range command and cell width.
        a.mainItem("mainlcd")->trigger();
        a.setKey("lcdexe", QStringLiteral("0"));
        a.setKey("confirmid", QString::number(type));
        a.setKey("cpu8bit", QStringLiteral("true"));
        RadioGroup* group = a.app->pmemoryrangeselect->memoryselectgroup;
        // Taken after the first set-up and before the second, so a type without ranges can be
        // shown to leave the items alone.
        const QStringList before = group->items();
        a.app->transfersetup->mainlcdClick();
        Tpmainlcd& lcd = *a.app->pmainlcd;
        QCOMPARE(lcd.windowTitle(), QStringLiteral("Upload memory kf02"));
        QCOMPARE(lcd.lcddataselectgroup->itemIndex(), 1);
        QVERIFY(!lcd.lcddataselectgroup->isEnabled());
        QCOMPARE(lcd.findChild<QAction*>(QStringLiteral("mainmemoryrangeselect"))->isEnabled(), !ranges.isEmpty());
        if (!ranges.isEmpty()) {
            QCOMPARE(group->items(), ranges);
            QCOMPARE(group->itemIndex(), 0);
        } else {
            // A type without ranges of its own leaves the items as they are.
            QCOMPARE(group->items(), before);
        }
        // One grid, blanked again to the wider cells, its labels from 00 to
        // 2F0 and 00 to 0F.
        const auto grids = a.app->pviewmemory->findChildren<QTableWidget*>(QStringLiteral("memoryviewgrid"));
        // findChildren() would return two grids if the second set-up had added one and left the
        // old one in place.
        QCOMPARE(grids.size(), 1);
        QCOMPARE(grids.first()->item(0, 0)->text(), QStringLiteral("RAM"));
        QCOMPARE(grids.first()->item(48, 0)->text(), QStringLiteral("2F0"));
        QCOMPARE(grids.first()->item(0, 16)->text(), QStringLiteral("0F"));
        // Two digits to a cell now that cpu8bit is "true"; the 4-bit chip's blank cells show a
        // single F.
        QCOMPARE(grids.first()->item(1, 1)->text(), QStringLiteral("FF"));
        QCOMPARE(grids.first()->item(48, 16)->text(), QStringLiteral("FF"));
    }
};

// The mask-option build the Download window runs each time it opens (STEP
// 1's too, on the way to the touch-pad tool): afterwards the files hold what
// it gives (the mask-option file its trees' bytes, the selection file the
// clock keys a body writes, as the program shows them), and a build that
// gives what the files hold rewrites none of them.
class DownloadBuildTest : public QObject {
    Q_OBJECT
private slots:
    void theFilesHoldWhatTheBuildGives_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("handEdited");   // the mask-option file changed by hand meanwhile
        QTest::addColumn<bool>("otherKey");     // another program changed a key of the selection file meanwhile
        QTest::addColumn<bool>("noCad");        // the option CAD file missing: the build's box, shown once
        QTest::addColumn<bool>("written");      // the build has something to write
        QTest::newRow("kf02 as the files hold it") << 8 << false << false << false << false;
        QTest::newRow("kp01 as the files hold it") << 40 << false << false << false << false;
        QTest::newRow("kp01, its mask-option file changed by hand") << 40 << true << false << false << true;
        // Nothing is to be written here although the selection file was changed: the change is
        // made before the bytes are noted, and the program has to take it over, not overwrite it.
        QTest::newRow("kp01, a key changed by another program") << 40 << false << true << false << false;
        QTest::newRow("kp01 without its option CAD file") << 40 << false << false << true << false;
        // The missing CAD file brings its box but doesn't stop the build: the hand-edited
        // mask-option file is still put right.
        QTest::newRow("kp01 without its option CAD file, its mask-option file changed by hand")
            << 40 << true << false << true << true;
        QTest::newRow("ka08, its body writing clock keys") << 73 << false << false << false << true;
    }
    void theFilesHoldWhatTheBuildGives()
    {
        QFETCH(int, type);
        QFETCH(bool, handEdited);
        QFETCH(bool, otherKey);
        QFETCH(bool, noCad);
        QFETCH(bool, written);
        TestInstall install;
        // The chip is selected in the installation's files before the programmer is created,
        // because it takes its start-up chip from them.
        QVERIFY(korvan::test::selectChipOfType(install.home(), type));
        ScriptedPrompter prompter;
        korvan::RecordingLauncher launcher;
        RigdeskApp app(prompter, launcher);
        app.pkvice->show();
        RigdeskState& s = app.state;
        const std::optional<SelectedMaskFile> before = selectedMaskFile(s);
        QVERIFY(before);
        // The folder comes from the chip's key and the name from the last part of the shown path:
        // section() with -1 gives what follows the last backslash.
        const QString mask = korvan::localPath(korvan::keyValue(s.selectedchipnode, QStringLiteral("emulatorpath"))
            + QLatin1Char('\\') + before->shown.section(QLatin1Char('\\'), -1));
        // The files must agree at the start, or a row could count as written because of the demo
        // data and not because of its own change.
        QVERIFY(!before->differs());
        if (handEdited) {
            // Every option byte another: the trees give them back.
            QStringList lines = before->onDisk;
            QVERIFY(lines.size() > 1 && lines.at(1).startsWith(QLatin1String(":10000100")));
            // The record stays valid, so only the option bytes differ: 10 + 00 + 01 + 00 = 11,
            // sixteen bytes of FF add FF0, the sum is 1001, and its low byte 01 needs the checksum
            // FF.
            lines[1] = QStringLiteral(":10000100") + QString(32, QLatin1Char('F')) + QStringLiteral("FF");
            QVERIFY(korvan::writeTextLines(mask, lines));
            QVERIFY(selectedMaskFile(s)->differs());
        }
        const QString cad = korvan::localPath(korvan::keyValue(s.selectedchipnode, QStringLiteral("emulatorpath"))
            + QLatin1Char('\\') + korvan::keyValue(s.selectedchipnode, QStringLiteral("optioncad")));
        if (noCad)
            QVERIFY(QFile::remove(cad));
        if (otherKey) {
            // The program takes it as the build runs, and shows it.
            korvan::Tree other;
            // A second tree read from the disk plays the other program. The change goes to the
            // file only, and the running programmer's own tree still has the old value until the
            // build.
            QVERIFY(other.load(install.path(QStringLiteral("icselect.dat"))));
            korvan::writeKey(korvan::findSelectedChip(other).chipNode, QStringLiteral("fileload"),
                QStringLiteral("c:\\Program Files\\KORVAN ICE\\SAMPLES\\kp01\\other.asm"));
            QVERIFY(korvan::test::saveStateTree(other, install.path(QStringLiteral("icselect.dat"))));
        }
        // KORVAN_EXPECT and not QVERIFY: QVERIFY leaves by a plain return, which a lambda that
        // returns bytes can't have.
        const auto bytesOf = [](const QString& path) {
            QByteArray b;
            KORVAN_EXPECT(korvan::readFileBytes(path, b));
            return b;
        };
        const QStringList files{install.path(QStringLiteral("icselect.dat")), install.path(QStringLiteral("opticselect.dat")), mask};
        // Noted after the row's own changes to the files, so what differs later was written by the
        // command.
        QList<QByteArray> was;
        for (const QString& f : files)
            was << bytesOf(f);
        app.pkvice->item(QStringLiteral("maindownload"))->trigger();
        const QStringList boxes = prompter.texts();
        if (!noCad)
            QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('|')));
        else
            QVERIFY2(boxes.size() == 1 && boxes.first().contains(QLatin1String("file not found")), qPrintable(boxes.join('|')));
        // The mask-option file as the trees give it, the selection file's
        // keys of the chip as the program holds them.
        const std::optional<SelectedMaskFile> after = selectedMaskFile(s);
        QVERIFY(after && !after->differs());
        korvan::Tree onDisk;
        QVERIFY(onDisk.load(files.at(0)));
        // The selection file is read afresh and compared with the tree in memory. In the row with
        // the other program's key this shows that the programmer took the new value: with the old
        // one still held, the two would differ.
        QVERIFY(onDisk.toBytes() == s.selecttree.toBytes());
        QList<QByteArray> now;
        for (const QString& f : files)
            now << bytesOf(f);
        // An unchanged row needs all three files byte for byte the same; a written row needs a
        // change in at least one, the mask-option file after a hand edit or the selection file for
        // the clock keys.
        if (!written)
            QCOMPARE(now, was);
        else
            QVERIFY(now != was);
    }
};

// A test class runs only if it is listed here, so a new one has to be added.
KORVAN_TEST_MAIN(DownloadCommandTest, UploadLcdCommandTest, DownloadBuildTest)
#include "test_rigdesk_transfersetup.moc"
