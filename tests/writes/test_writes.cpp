// The table of the writes the programs make into the installation folder or
// a project folder, each through the program's own objects (Emudesk,
// RigdeskApp, the touch-pad tool's and the sheets' windows), run twice:
//
//   link   a symbolic link at the target leads to a file outside both
//          folders: that file keeps its bytes, the link stays, and the user
//          is told once, by a text that names the link;
//   key    the key that names the place names a place outside both folders:
//          the write is refused, the file there keeps its bytes, and the user
//          is told once, by a text that names the key and the path.
//
// A write whose place no key names (a fixed file of the installation, a file
// beside the loaded program, whose folder is a project folder by its own
// right) has the first run only. A path the user picked in a file dialog is
// the one place a link is followed: the PDF row shows it.
//
// Which command may make each write at all is the command sweeps' one list,
// support/sweepwrites.cpp: a sweep fails on a press that changed a file it
// does not give to that press.
#include "emudesk/assembler/forms/assemblermenu.h"
#include "emudesk/debugwin/forms/cwindows.h"
#include "emudesk/debugwin/forms/tpfunctiontest.h"
#include "emudesk/debugwin/forms/tpprogram.h"
#include "emudesk/icelink/forms/tpchex.h"
#include "emudesk/shell/chipfixture.h"
#include "emudesk/shell/forms/allwindows.h"
#include "emudesk/shell/forms/deskrun.h"
#include "emudesk/shell/forms/romfileui.h"
#include "emudesk/shell/forms/tpmainwin.h"
#include "padtuner/forms/tpmain.h"
#include "rigdesk/shell/forms/listbox.h"
#include "rigdesk/shell/forms/rigdeskapp.h"
#include "rigdesk/shell/forms/shellwindows.h"
#include "rigdesk/shell/forms/tpicselecttop.h"
#include "rigdesk/shell/forms/tpkvice.h"
#include "rigdesk/state/forms/radiogroup.h"
#include "sheets/family/forms/sheetform.h"
#include "sheets/singlechip/forms/singlesheetapp.h"

#include "rigdesk/shell/forms/choosechip.h"
#include "rigdesk/shell/shelltestsupport.h"
#include "shared/installfolder.h"
#include "shared/selectiontree.h"
#include "shared/textfile.h"
#include "support/boardports.h"
#include "support/manualclock.h"
#include "support/recordinglauncher.h"
#include "support/scriptedprompter.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextEdit>

#include <functional>
#include <map>

using korvan::ScriptedPrompter;
using korvan::test::TestInstall;

namespace {

enum class Way { Link, Key };

// A folder outside the installation and every project folder, with the
// user's own file in it.
struct Outside {
    QTemporaryDir dir;
    QByteArray kept = "the user's own file\r\nits second line\r\n";
    Outside() { QVERIFY(korvan::saveFileAtomic(victim(), kept)); }
    QString folder() const { return dir.path(); }
    QString victim() const { return dir.filePath(QStringLiteral("victim.txt")); }
    // The user's file is a copy of a file of the installation (a tree the
    // program reads through the link before it writes).
    void holdCopyOf(const QString& path)
    {
        QVERIFY(korvan::readFileBytes(path, kept));
        QVERIFY(korvan::saveFileAtomic(victim(), kept));
    }
    bool untouched() const
    {
        QByteArray now;
        return korvan::readFileBytes(victim(), now) && now == kept;
    }
    // The target path becomes a link to the user's file.
    void linkAt(const QString& path) const
    {
        QFile::remove(path);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QVERIFY2(QFile::link(victim(), path), qPrintable(path));
    }
};

// How many of the texts told name the path with the reason.
int told(const QStringList& texts, const QString& path, const QString& reason)
{
    int n = 0;
    for (const QString& t : texts)
        if (t.contains(path) && t.contains(reason))
            ++n;
    return n;
}

// What a run must leave: the user's file as it was, a link still a link,
// and one text that says why, naming the link (or the key and the path).
void verifyRefused(const Outside& out, Way way, const QStringList& texts, const QString& target,
    const QString& key = QString())
{
    QVERIFY2(out.untouched(), qPrintable(target));
    const QString all = texts.join(QStringLiteral("\n----\n"));
    if (way == Way::Link) {
        // Refused as a link, or (where a build resolves a file of the
        // installation before it reads it) as leading outside the folder.
        QVERIFY(QFileInfo(target).isSymLink());
        QVERIFY2(told(texts, target, korvan::kThroughLink)
                    + told(texts, target, QStringLiteral("outside the installation folder")) == 1,
            qPrintable(all));
    } else {
        QVERIFY2(told(texts, QStringLiteral("\"") + key + QStringLiteral("\""), QStringLiteral("names a place outside")) == 1,
            qPrintable(all));
        QVERIFY2(told(texts, target, QStringLiteral("names a place outside")) == 1, qPrintable(all));
    }
}

// ---- emudesk ---------------------------------------------------------------------------------------

// The program on its simulated board; what its runs told the user.
struct Ide : emudesk::test::DeskOnBoard {
    QString sample(const char* name) const { return inst.path(QStringLiteral("SAMPLES/") + QLatin1String(name)); }
    // Assembler to its end: a refused write may fail the assembly.
    bool assemble() { return emudesk::test::assemblyEnds(*desk, clock); }
    QStringList texts() const
    {
        return prompter.texts() + desk->passemblerokerror->lines()
            + desk->perrorice->errorreadedit()->toPlainText().split(QLatin1Char('\n'));
    }
};

constexpr int kKa08 = 73;

void sourceSave(Way way, const Outside& out)
{
    Ide ide;
    ide.start();
    const QString source = ide.sample("kf02/kf02.asm");
    out.linkAt(source);
    ide.desk->pprogram->programedit()->setPlainText(QStringLiteral("START: NOP"));
    ide.item("menusave")->trigger();
    verifyRefused(out, Way::Link, ide.texts(), source);
}

// A file the Assembler writes beside the program: the object file, the ROM
// text the 4-bit back end builds after it.
void assemblerOutput(Way way, const Outside& out, const char* file)
{
    Ide ide;
    ide.start();
    const QString target = ide.sample("kf02/") + QLatin1String(file);
    out.linkAt(target);
    QVERIFY(ide.assemble());
    verifyRefused(out, Way::Link, ide.texts(), target);
}

// The C project's two trees: the C file-name tree rewritten at the C
// mode's start, the name tree at every change of a data ROM range typed in
// the C options window (each a save of its own: told once all the same).
// The user's file is a copy of the tree, so the program reads it (a file
// that is no tree of its kind is refused unread, and so never written).
void cTree(Way way, Outside& out, const char* key, const char* file)
{
    Ide ide;
    const QString tree = ide.sample("chex/") + QLatin1String(file);
    out.holdCopyOf(tree);
    if (way == Way::Link)
        out.linkAt(tree);
    ide.start(kKa08, [&](korvan::TreeNode* chip) {
        if (way == Way::Key)
            korvan::writeKey(chip, QLatin1String(key), out.victim());
    });
    if (QLatin1String(key) == QLatin1String("nametree")) {
        auto* range = ide.desk->pcconfigure->findChild<QLineEdit*>(QStringLiteral("start1edit"));
        QVERIFY(range);
        QTest::keyClicks(range, QStringLiteral("1000"));
    }
    verifyRefused(out, way, ide.texts(), way == Way::Link ? tree : out.victim(), QLatin1String(key));
}

// "HEX download": the transform's files and the object and option files
// beside the HEX file.
void hexFile(Way way, const Outside& out, const char* file)
{
    Ide ide;
    const QString target = ide.sample("chex/") + QLatin1String(file);
    out.linkAt(target);
    ide.start(kKa08);
    ide.board->setMode(boardsim::BoardMode::Download);
    ide.prompter.clear();
    ide.desk->pchex->findChild<QAction*>(QStringLiteral("menuobjdownload"))->trigger();
    ide.settle();
    verifyRefused(out, Way::Link, ide.texts(), target);
}

// The function test's dump, in the working folder the Assembler made the
// project folder.
void functionTestDump(Way way, const Outside& out)
{
    Ide ide;
    ide.start();
    QDir::setCurrent(ide.sample("kf02"));
    const QString dump = ide.sample("kf02/downloadtemp.dat");
    out.linkAt(dump);
    emudesk::Tpfunctiontest* test = ide.desk->pfunctiontest;
    test->findChild<QPushButton*>(QStringLiteral("runoncebutton"))->click();
    QVERIFY(korvan::test::waitUntil([&] {
        QCoreApplication::processEvents();
        return !test->reading() && !ide.prompter.records.isEmpty();
    }));
    verifyRefused(out, Way::Link, ide.texts(), dump);
}

// ---- rigdesk ---------------------------------------------------------------------------------------

struct Rig {
    TestInstall install;
    ScriptedPrompter prompter;
    korvan::RecordingLauncher launcher;
    std::unique_ptr<rigdesk::RigdeskApp> app;

    void start()
    {
        app = std::make_unique<rigdesk::RigdeskApp>(prompter, launcher);
        app->pkvice->show();
    }
    // "Select  IC", then a click on the chip, as a user does.
    void chooseChip(const char* name, int type) { rigtest::chooseChip(*app, install, QLatin1String(name), type); }
    QString key(const char* chip, int type, const char* name) const
    {
        return rigtest::keyInFile(install, QStringLiteral("icselect.dat"), QLatin1String(chip), type, QLatin1String(name));
    }
};

void selectionTree(Way way, Outside& out, const char* file)
{
    Rig rig;
    rig.start();
    const QString tree = rig.install.path(QLatin1String(file));
    out.holdCopyOf(tree);
    out.linkAt(tree);
    rig.chooseChip("kf04", 25);
    verifyRefused(out, Way::Link, rig.prompter.texts(), tree);
}

void optionTree(Way way, Outside& out)
{
    Rig rig;
    rig.start();
    rig.chooseChip("kf04", 25);
    const QString tree = rig.install.path(QStringLiteral("opticselect.dat"));
    out.holdCopyOf(tree);
    out.linkAt(tree);
    rig.prompter.clear();
    auto* group = rig.app->picselecttop->findChild<rigdesk::RadioGroup*>(QStringLiteral("optiongroup5"));
    QVERIFY(group);
    group->item(2)->click();
    verifyRefused(out, Way::Link, rig.prompter.texts(), tree);
}

// The mask option file a chip click builds in the chip's folder of the
// installation ("emulatorpath" + "mask").
void maskFile(Way way, const Outside& out)
{
    Rig rig;
    const QString victimName = QFileInfo(out.victim()).fileName();
    QString target;
    if (way == Way::Link) {
        target = korvan::localPath(rig.key("kf04", 25, "emulatorpath") + QLatin1Char('\\') + rig.key("kf04", 25, "mask"));
        out.linkAt(target);
    } else {
        QVERIFY(rigtest::setKeyInFile(rig.install, QStringLiteral("kf04"), 25, QStringLiteral("emulatorpath"), out.folder()));
        QVERIFY(rigtest::setKeyInFile(rig.install, QStringLiteral("kf04"), 25, QStringLiteral("mask"), victimName));
        target = out.victim();
    }
    rig.start();
    rig.chooseChip("kf04", 25);
    // The build refuses a file that resolves outside the installation
    // before it reads it, with its own box.
    QVERIFY(out.untouched());
    QVERIFY(QFileInfo(target).isSymLink() == (way == Way::Link));
    QVERIFY2(told(rig.prompter.texts(), way == Way::Link ? target : out.victim(),
                 QStringLiteral("is outside the installation folder")) == 1,
        qPrintable(rig.prompter.texts().join(QStringLiteral("\n----\n"))));
}

// The touch-pad body load (the tool's save message, or Button1 for chip
// type 40): the mask option file patched in the chip's folder of the
// installation ("emulatorpath") and the option file copied beside the
// configuration the tool saved, which the tool's default configuration
// records ("last cfg"): that place is judged against the installation and
// the chip's project folder, not against its own folder.
void touchPadBody(Way way, const Outside& out, bool optionCopy)
{
    Rig rig;
    QVERIFY(rigtest::selectChipInFile(rig.install, QStringLiteral("kp01"), 40));
    rigtest::TouchPadFiles::writeAll(rig.install, QStringLiteral("2"));
    QString target;
    if (way == Way::Link) {
        target = rig.install.path(optionCopy ? rigtest::TouchPadFiles::optFile() : rigtest::TouchPadFiles::maskFile());
        out.linkAt(target);
    } else if (optionCopy) {
        // The configuration recorded outside both folders, with its body;
        // the option file beside it is the user's own.
        const QString cfg = out.folder() + QStringLiteral("/keys.cfg");
        QVERIFY(korvan::copyFileOverwrite(rig.install.path(rigtest::TouchPadFiles::objFile()), out.folder() + QStringLiteral("/keys.obj")));
        target = out.folder() + QStringLiteral("/keys.opt");
        QVERIFY(korvan::saveFileAtomic(target, out.kept));
        rigtest::TouchPadFiles::writeDefaultConfiguration(rig.install, QStringLiteral("default.cfg"), cfg, QStringLiteral("2"));
    } else {
        // The chip's folder named outside the installation, its mask option
        // file there.
        target = out.folder() + QStringLiteral("/kp01mask.hex");
        QVERIFY(korvan::writeTextLines(target, rigtest::readLines(rig.install, rigtest::TouchPadFiles::maskFile())));
        QVERIFY(rigtest::setKeyInFile(rig.install, QStringLiteral("kp01"), 40, QStringLiteral("emulatorpath"), out.folder()));
        QVERIFY(rigtest::setKeyInFile(rig.install, QStringLiteral("kp01"), 40, QStringLiteral("mask"), QStringLiteral("kp01mask.hex")));
    }
    QByteArray before;
    QVERIFY(korvan::readFileBytes(target, before));
    rig.start();
    rig.prompter.clear();
    rig.app->pkvice->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    QByteArray after;
    QVERIFY(korvan::readFileBytes(target, after));
    QCOMPARE(after, before);
    verifyRefused(out, way, rig.prompter.texts(), target,
        optionCopy ? QStringLiteral("last cfg") : QStringLiteral("emulatorpath"));
    if (way == Way::Key && optionCopy) {
        // A refused place is not taken into the chip's keys either.
        QVERIFY(!rig.key("kp01", 40, "confirmletterbody").startsWith(out.folder()));
        QVERIFY(!rig.key("kp01", 40, "confirmletteroption").startsWith(out.folder()));
    }
}

// ---- the touch-pad tool ----------------------------------------------------------------------------

// Save writes the configuration in use and the transform object beside
// it. Where the default configuration's record ("last configuration")
// named the configuration, not the user, both go only inside the
// installation folder or the selected chip's project folder.
void padtunerSave(Way way, Outside& out, bool object)
{
    TestInstall install;
    ScriptedPrompter prompter;
    if (way == Way::Key) {
        const QString defaults = install.path(QStringLiteral("defaultk04spi.cfg"));
        out.holdCopyOf(defaults);
        korvan::Tree tree;
        QVERIFY(tree.load(defaults));
        tree.first()->child(1)->child(0)->firstChild()->setText(out.victim());
        QVERIFY(tree.save(defaults));
        padtuner::Tpmain w(padtuner::BuildProfile::kp04spi(), prompter);
        w.show();
        QCOMPARE(w.tool().st.currentcfgpath, out.victim());
        QVERIFY2(prompter.records.isEmpty(), qPrintable(prompter.texts().join('|')));
        w.findChild<QAction*>(QStringLiteral("savefilecfg"))->trigger();
        QCOMPARE(w.tool().st.saveok, 0);
        verifyRefused(out, Way::Key, prompter.texts(), out.victim(), QStringLiteral("last configuration"));
        QVERIFY(!QFileInfo::exists(w.tool().st.transformobjpath));
        return;
    }
    padtuner::Tpmain w(padtuner::BuildProfile::kp04spi(), prompter);
    w.show();
    prompter.answerFile(install.path(QStringLiteral("mine")));
    w.findChild<QAction*>(QStringLiteral("saveasfilecfg"))->trigger();
    QCOMPARE(w.tool().st.saveok, 1);
    const QString target = install.path(object ? QStringLiteral("mine.obj") : QStringLiteral("mine.cfg"));
    out.linkAt(target);
    prompter.clear();
    w.findChild<QAction*>(QStringLiteral("savefilecfg"))->trigger();
    QCOMPARE(w.tool().st.saveok, 0);
    verifyRefused(out, Way::Link, prompter.texts(), target);
}

// ---- the confirmation sheets -----------------------------------------------------------------------

void sheetTable(Way way, const Outside& out)
{
    TestInstall install;
    ScriptedPrompter prompter;
    korvan::ManualClock clock;
    const QString table = install.path(QStringLiteral("confirmakf02.DB"));
    QVERIFY(QFile::exists(table));
    out.linkAt(table);
    sheets::singlechip::SingleSheetApp app(prompter, clock, QStringLiteral("onesheetkf02"));
    QVERIFY(!app.start());
    verifyRefused(out, Way::Link, prompter.texts(), table);
}

using Run = std::function<void(Way, Outside&)>;

struct Write {
    const char* name;
    Run run;
    bool keyed;   // a key names its place
};

const QList<Write>& writes()
{
    static const QList<Write> table = {
        {"emudesk source save", sourceSave, false},
        {"emudesk Assembler object file", [](Way w, Outside& o) { assemblerOutput(w, o, "kf02.obj"); }, false},
        {"emudesk ROM text", [](Way w, Outside& o) { assemblerOutput(w, o, "kf02.rom"); }, false},
        {"emudesk C file-name tree", [](Way w, Outside& o) { cTree(w, o, "cfilenametree", "blinkcfilenametree.dat"); }, true},
        {"emudesk name tree", [](Way w, Outside& o) { cTree(w, o, "nametree", "blinknametree.dat"); }, true},
        {"emudesk HEX transform report", [](Way w, Outside& o) { hexFile(w, o, "blink.tra"); }, false},
        {"emudesk HEX transform lines", [](Way w, Outside& o) { hexFile(w, o, "blink.ins"); }, false},
        {"emudesk HEX object file", [](Way w, Outside& o) { hexFile(w, o, "blink.obj"); }, false},
        {"emudesk HEX option file", [](Way w, Outside& o) { hexFile(w, o, "blink.opt"); }, false},
        {"emudesk function test dump", functionTestDump, false},
        {"rigdesk selection tree", [](Way w, Outside& o) { selectionTree(w, o, "icselect.dat"); }, false},
        {"rigdesk selection tree copy", [](Way w, Outside& o) { selectionTree(w, o, "icselectend.dat"); }, false},
        {"rigdesk option tree", optionTree, false},
        {"rigdesk mask option file", maskFile, true},
        {"rigdesk touch-pad mask file", [](Way w, Outside& o) { touchPadBody(w, o, false); }, true},
        {"rigdesk touch-pad option copy", [](Way w, Outside& o) { touchPadBody(w, o, true); }, true},
        {"padtuner configuration", [](Way w, Outside& o) { padtunerSave(w, o, false); }, true},
        {"padtuner transform object", [](Way w, Outside& o) { padtunerSave(w, o, true); }, false},
        {"sheet table", sheetTable, false},
    };
    return table;
}

} // namespace

class WritesTest : public QObject {
    Q_OBJECT
private slots:
    void everyWrite_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("way");
        for (int i = 0; i < writes().size(); ++i) {
            QTest::addRow("%s, link at the target", writes().at(i).name) << i << int(Way::Link);
            if (writes().at(i).keyed)
                QTest::addRow("%s, key naming a place outside", writes().at(i).name) << i << int(Way::Key);
        }
    }
    void everyWrite()
    {
        QFETCH(int, row);
        QFETCH(int, way);
        Outside out;
        writes().at(row).run(Way(way), out);
    }

    // A print to a file the user chose in the print dialog writes where a
    // link there leads: the one place a link is followed.
    void aPdfTheUserChoseFollowsItsLink()
    {
        TestInstall install;
        ScriptedPrompter prompter;
        korvan::ManualClock clock;
        const Outside out;
        sheets::singlechip::SingleSheetApp app(prompter, clock, QStringLiteral("onesheetkf02"));
        QVERIFY(app.start());
        app.show();
        const QString pdf = install.path(QStringLiteral("sheet.pdf"));
        out.linkAt(pdf);
        prompter.answerPrinterPdf(pdf);
        app.sheet()->findChild<QAction*>(QStringLiteral("printpopmenu"))->trigger();
        QVERIFY2(prompter.count(QStringLiteral("box")) == 0, qPrintable(prompter.texts().join('|')));
        QVERIFY(QFileInfo(pdf).isSymLink());
        QCOMPARE(korvan::test::pdfPageCount(out.victim()), 1);
    }
};

KORVAN_TEST_MAIN(WritesTest)
#include "test_writes.moc"
