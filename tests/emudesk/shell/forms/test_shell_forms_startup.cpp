// emudesk's windows and start-up, in-process: the same Emudesk object that
// the program entry builds, with a ScriptedPrompter and a copy of the demo
// installation; controls found by their object names.
#include "emudesk/shell/forms/allwindows.h"
#include "emudesk/shell/systemtimer.h"

#include "../chipfixture.h"

#include "support/manualclock.h"
#include "shared/treekinds.h"
#include "support/damagedtrees.h"
#include "support/oddfiles.h"
#include "support/scriptedprompter.h"
#include "shared/messagebus.h"
#include "shared/statusfile.h"
#include "shared/textfile.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>

#include <sys/stat.h>

using namespace emudesk;
using korvan::ScriptedPrompter;
using korvan::TreeNode;

namespace {

// One emudesk on one private installation.
struct Desk {
    // Members are destroyed in reverse order of declaration, so the IDE goes first, while the
    // clock and prompter handed to it and the installation folder it works on still exist. Keep
    // desk last when a member is added.
    korvan::test::TestInstall inst;
    ScriptedPrompter prompter;
    korvan::ManualClock clock;
    // Null until create() or start() has run. The helpers below use it without a check, so a test
    // prepares the files in inst first, then starts, then asks for controls.
    std::unique_ptr<Emudesk> desk;

    // Builds the windows but does not show the main one. Tests of the state at creation stop here,
    // and cLanguageMode uses the gap before start() to put a hook in place.
    void create() { desk = std::make_unique<Emudesk>(prompter, clock); }
    // Starts the IDE on the installation as it is at this moment. An IDE that create() already
    // built is kept, so hooks set on it stay; otherwise one is built here. File changes that the
    // start-up is to see must therefore come before this call.
    void start()
    {
        if (!desk)
            create();
        // Showing the main window is what runs the start-up. The tests read startupDone() and the
        // prompter's boxes straight after this call, without waiting.
        desk->pmainwin->show();
    }
    QAction* item(const char* name) const { return desk->pmainwin->item(QLatin1String(name)); }
    QMenu* menu(const char* name) const { return desk->pmainwin->menu(QLatin1String(name)); }
    // A menu's place in the menu bar is its menuAction(), so the enabled state the user sees is
    // read there and not from the menu widget.
    bool menuEnabled(const char* name) const { return menu(name)->menuAction()->isEnabled(); }
    // Finds a control by its object name within one window. The cast yields null when the control
    // is of another class than T, so a test names the class it needs (QLabel, QTextEdit, QAction)
    // and leaves the default where being a widget is enough, as shown() does.
    template <typename T = QWidget>
    T* in(QWidget* form, const char* name) const
    {
        return qobject_cast<T*>(desk->control(form, QLatin1String(name)));
    }
    // Visible as far as the window decides (the window itself may be hidden).
    bool shown(QWidget* form, const char* name) const { return in(form, name)->isVisibleTo(form); }
    // Works for labels alone: a control of another class makes the cast null, and the text is then
    // asked of a null pointer.
    QString label(QWidget* form, const char* name) const { return in<QLabel>(form, name)->text(); }
};

} // namespace

// Checks what the IDE is like when built but not yet started. These tests go no further than
// constructing Emudesk, so the main window is not shown and no chip has been read. What they
// expect are the values at creation, which StartupTest then sees changed, as with cbuttonready
// going from 0 to 1.
class WindowsTest : public QObject {
    Q_OBJECT
private slots:
    // Walks the window list and the table side by side, so it checks the order of creation as well
    // as the names, classes and captions. A second loop then checks which windows sit in the main
    // window's MDI area and which are hidden.
    void createdInOrder()
    {
        Desk d;
        d.create();
        struct Expect {
            const char* instance;
            const char* cls;
            const char* caption;
        };
        // A row's position is the window's place in the order of creation. Captions are compared
        // exactly, so blanks count: "Function Test " ends in one and "ICE  LCD" has two inside.
        const Expect table[] = {{"pmainwin", "Tpmainwin", ""}, {"ptrace", "Tptrace", "Trace"},
            {"pmemory", "Tpmemory", "Memory"}, {"pprogram", "Tpprogram", "Program"},
            {"pconfigure", "Tpconfigure", "Configure"}, {"KeyPad", "TKeyPad", "72-Key Matrix"},
            {"pregister", "Tpregister", "Register"}, {"pwatch", "Tpwatch", "pwatch"},
            {"pdirsettingmain", "Tpdirsettingmain", "Displaying Select Directory"},
            {"plistfile", "Tplistfile", "Listfile"}, {"pwatchcadx", "Tpwatchcadx", "watchcad"},
            {"pobjandrom", "Tpobjandrom", "ROM File"}, {"pmainlcd", "Tpmainlcd", ""},
            {"plcddisplay", "Tplcddisplay", "ICE  LCD"}, {"preaddebug", "Tpreaddebug", "Read Debug and Trace"},
            {"preadmemory", "Tpreadmemory", "Read Memory"}, {"pfunctiontest", "Tpfunctiontest", "Function Test "},
            {"ptestpanel", "Tptestpanel", "Test Panel"},
            {"perrorice", "Tperrorice", "Message for error or warning"}, {"pversionup", "Tpversionup", "Version"},
            {"ppasscount", "Tppasscount", "Pass count for each of the eight break point"},
            {"pobjdownloadform", "Tpobjdownloadform", "OBJ Download"},
            {"pdebugfind", "Tpdebugfind", "Find in the right side of Program Sheet"},
            {"pdebugerrorfind", "Tpdebugerrorfind", "Find error in the right side of Program Sheet"},
            {"pemudesk8bitforotp", "Tpemudesk8bitforotp", "pemudesk8bitforotp"},
            {"pembeddedselect", "Tpembeddedselect", "embedded select"}, {"prisc8bit", "Tprisc8bit", "prisc8bit"},
            {"pdos", "Tpdos", "pdos"}, {"plist", "Tplist", "plist"}, {"phex", "Tphex", "phex"},
            {"p8bitwatch", "Tp8bitwatch", "p8bitwatch"},
            {"passemblerokerror", "Tpassemblerokerror", "message for ok or error of 8bit "},
            {"pchex", "Tpchex", "HEX download"}, {"pcconfigure", "Tpcconfigure", "c option"},
            {"pcprogram", "Tpcprogram", "c program    no click for breakpoint function"},
            {"pcmodule", "Tpcmodule", "c file"}, {"pcform1", "Tpcform1", "c form1:"},
            {"pcformn1", "Tpcformn1", "c form1"}, {"pcform2", "Tpcform2", "c form2:"},
            {"pcform3", "Tpcform3", "c form3:"}, {"pcform4", "Tpcform4", "c form4:"},
            {"pcform5", "Tpcform5", "c form5:"}, {"pcform6", "Tpcform6", "c form6:"},
            {"pcform7", "Tpcform7", "c form7:"}, {"pcform8", "Tpcform8", "c form8:"},
            {"puserwatch", "Tpuserwatch", "User Watch"}, {"puserwatchselect", "Tpuserwatchselect", "Watch select"}};
        const QList<QWidget*>& windows = d.desk->windows();
        // Checked before the loop, which indexes both lists up to 46. A new window needs its row
        // at the right place in the table and this number and the loop's bound raised together.
        QCOMPARE(windows.size(), 47);
        for (int i = 0; i < 47; ++i) {
            QWidget* w = windows.at(i);
            QCOMPARE(w->objectName(), QLatin1String(table[i].instance));
            // Qt's className() includes the namespace, so "emudesk::" is put before the table's
            // bare class name.
            QCOMPARE(QString::fromLatin1(w->metaObject()->className()), QStringLiteral("emudesk::") + table[i].cls);
            QCOMPARE(w->windowTitle(), QString::fromLatin1(table[i].caption));
            // Looking a window up by its name must lead back to the same object. Two windows
            // sharing an object name would fail here for at least one of them.
            QCOMPARE(d.desk->form(w->objectName()), w);
        }
        // MDI children are visible from creation, the rest hidden: the error
        // window too, until a message comes.
        const QStringList mdi = {"ptrace", "pmemory", "pprogram", "pregister", "puserwatch"};
        QCOMPARE(d.desk->pmainwin->mdiArea()->subWindowList().size(), 5);
        for (QWidget* w : windows) {
            if (w == d.desk->pmainwin)
                continue;
            const bool isMdi = mdi.contains(w->objectName());
            // QMdiArea wraps a widget added to it in a QMdiSubWindow, which becomes the widget's
            // parent. A parent of that class therefore marks an MDI child, and the cast gives null
            // for the others.
            QCOMPARE(qobject_cast<QMdiSubWindow*>(w->parentWidget()) != nullptr, isMdi);
            // isHidden() is asked, not isVisible(): the main window has not been shown, so
            // isVisible() would be false for its children whatever their own setting. The frame is
            // asked because for an MDI child it is the sub-window that is shown or hidden.
            QCOMPARE(!d.desk->frameOf(w)->isHidden(), isMdi);
        }
    }

    // Reads the state directly after construction, before a chip or a program file has had an
    // effect on it. A changed default shows up here and not as an odd failure in a start-up test.
    void creationSetsStartValues()
    {
        Desk d;
        d.desk = std::make_unique<Emudesk>(d.prompter, d.clock);
        EmudeskState& s = d.desk->state;
        QCOMPARE(s.bodytype1mode.load(), 1);
        QCOMPARE(s.sendallrequest.load(), 1);
        QCOMPARE(s.breaksendfinished.load(), 1);
        QCOMPARE(s.lcdrunstop.load(), 1);
        QCOMPARE(s.lcdcontinuousstop.load(), 1);
        QCOMPARE(s.lcddisplayspeed, 3);
        QCOMPARE(s.programlinetimer.ticklimit, 1);
        QCOMPARE(s.cformlinetimers[7].ticklimit, 5);
        QCOMPARE(s.breakpointtable[0].addresstext, QStringLiteral("0000"));
        QCOMPARE(s.clanguagebuttontext, QStringLiteral("false"));
        QCOMPARE(s.cbuttonready, Byte(0));
        QVERIFY(d.desk->pmainwin->acceptDrops());
        // The system timer already runs before the main window is shown. Its 100 ms interval is
        // the step by which the start-up tests move their clock, so 600 calls stand for a minute.
        QVERIFY(d.desk->pmainwin->systemtimer()->isActive());
        QCOMPARE(d.desk->pmainwin->systemtimer()->interval(), 100);
        // The run, step, reset and stop commands start disabled, menu item and tool button alike.
        // The name goes into the failure message because the line number is the same for the whole
        // list.
        for (const char* name : {"menugo", "buttongo", "menustepinto", "buttonstepinto", "menubreaksend",
                 "buttonbreaksend", "menureset", "buttonreset", "menustop", "buttonstop", "menuruntostop",
                 "buttonruntostop", "menuviewfocus", "buttonviewfocus", "menuinsert", "menubreakclear", "menubreakstatus"})
            QVERIFY2(!d.item(name)->isEnabled(), name);
        QVERIFY(d.item("menuopen")->isEnabled());
        QVERIFY(d.desk->missingControls.isEmpty());
    }

    // Compares menu texts letter for letter, trailing blanks included, since they are part of the
    // captions. The keys are compared as QKeySequence values, so the test does not depend on how a
    // key is spelled.
    void menuBarAndToolBar()
    {
        Desk d;
        d.create();
        // Captions with their trailing blanks; keys.
        QCOMPARE(d.menu("menufile")->title(), QStringLiteral("File           "));
        QCOMPARE(d.item("assemblermenu")->text(), QStringLiteral("Assembler         "));
        QCOMPARE(d.menu("menuedit")->title(), QStringLiteral("Edit              "));
        QCOMPARE(d.menu("menubreakpoint")->title(), QStringLiteral("Break Point           "));
        QCOMPARE(d.menu("menuconfirm")->title(), QStringLiteral("Obj and Rom File  "));
        QCOMPARE(d.item("menustepinto")->text(), QStringLiteral("Step "));
        QCOMPARE(d.item("Objdownloadform")->text(), QStringLiteral("Obj  download  form"));
        QCOMPARE(d.item("menulcd")->text(), QStringLiteral("ICE  LCD"));
        QCOMPARE(d.item("menugo")->shortcut(), QKeySequence(Qt::Key_F7));
        QCOMPARE(d.item("menustepinto")->shortcut(), QKeySequence(Qt::Key_F6));
        QCOMPARE(d.item("menureset")->shortcut(), QKeySequence(Qt::Key_F5));
        QCOMPARE(d.item("menustop")->shortcut(), QKeySequence(Qt::Key_F8));
        QCOMPARE(d.item("objdownloadshortkey")->shortcut(), QKeySequence(Qt::Key_F1));
        // These items exist and can be found by name but are not offered to the user. Looking them
        // up and asking for visibility tells a hidden item from a removed one.
        for (const char* hidden : {"menuinput", "menuwatchcad", "menuinsert", "menudirforassem", "subtest",
                 "menuconfirmview", "menuconfirmprint", "menutransformtohex"})
            QVERIFY2(!d.item(hidden)->isVisible(), hidden);
        QCOMPARE(d.item("tbtnassembleranddownload")->toolTip(), QStringLiteral("Assembler & Download"));
        QCOMPARE(d.item("ToolButton24")->toolTip(), QStringLiteral("View User Watch"));
        QCOMPARE(d.item("buttonruntostop")->toolTip(), QStringLiteral("Trace Run To Stop"));
    }
};

// Starts the whole IDE on a private copy of the demo and looks at the result. A test first changes
// the installation (a file, a key of the chosen chip), then calls start(), then reads windows,
// state and the prompter's boxes. Where it compares the complete list of prompter.texts(), an
// extra box fails it just as a missing one does, and so does a changed order.
class StartupTest : public QObject {
    Q_OBJECT
private slots:
    // A bus folder that is not private: the IDE starts without the bus and
    // says so once, whatever its caption does afterwards.
    void aBusFolderOthersCanReachIsToldOnce()
    {
        Desk d;
        ::chmod(QFile::encodeName(d.inst.busFolder()).constData(), 0755);
        // The IDE is built inside this call, after the chmod above, so it meets the folder with
        // mode 0755 from its first use of the bus.
        d.start();
        QVERIFY(d.desk->pmainwin->startupDone());
        // Programs are found on the bus by caption, so a new caption is a fresh occasion to use
        // the bus. It must not bring a second box.
        d.desk->pmainwin->setWindowTitle(QStringLiteral("Korvan ICE another caption"));
        // Keeps the boxes that mention the bus variable, so the count below is of this complaint
        // alone.
        const QStringList told = d.prompter.texts().filter(QStringLiteral("KORVAN_BUS_DIR"));
        QCOMPARE(told.size(), 1);
        QVERIFY(told.first().startsWith(d.inst.busFolder() + QStringLiteral(": not a private folder")));
        ::chmod(QFile::encodeName(d.inst.busFolder()).constData(), 0700);
        // Asked after the folder is back at 0700. The answer "no" then comes from the IDE not
        // being on the bus and not from a folder that is still open to others.
        QVERIFY(!korvan::MessageBus::exists(d.desk->pmainwin->windowTitle()));
    }

    // The state files rigdesk writes, missing (no chip chosen on the folder
    // yet, a file removed) or bad: each cause is told once, naming the file
    // rigdesk writes and what is wrong with it, by the start-up or the
    // system timer, never by both; then the IDE is quiet and usable.
    void stateFilesRigdeskWritesAreToldOnce_data()
    {
        QTest::addColumn<QStringList>("missing");
        QTest::addColumn<QString>("bad");   // systemstatus.dat: "folder" or "no port"
        QTest::addColumn<QStringList>("told");
        // Gives the box's text from the bare file name on, because no installation exists yet when
        // the rows are built. The test puts the folder in front later.
        const auto notFound = [](const char* file) {
            return QStringLiteral("%1\n file not found.\n please confirm.\n").arg(QLatin1String(file));
        };
        QTest::newRow("no icselectend.dat") << QStringList{QStringLiteral("icselectend.dat")} << QString()
                                            << QStringList{notFound("icselectend.dat")};
        QTest::newRow("no systemstatus.dat") << QStringList{QStringLiteral("systemstatus.dat")} << QString()
                                             << QStringList{notFound("systemstatus.dat")};
        // With both files gone the order of the boxes is part of the expectation: systemstatus.dat
        // is told first, then icselectend.dat.
        QTest::newRow("neither") << QStringList{QStringLiteral("icselectend.dat"), QStringLiteral("systemstatus.dat")}
                                 << QString() << QStringList{notFound("systemstatus.dat"), notFound("icselectend.dat")};
        QTest::newRow("systemstatus.dat a folder")
            << QStringList() << QStringLiteral("folder")
            << QStringList{QStringLiteral("systemstatus.dat\n is a folder, not a file.\n please confirm.\n")};
        // The file itself is sound here and one value in it is wrong, so the box names the key and
        // quotes the value, where the other rows complain of the file as a whole.
        QTest::newRow("systemstatus.dat without a port")
            << QStringList() << QStringLiteral("no port")
            << QStringList{QStringLiteral("systemstatus.dat\n key \"3\" is not a number: \"COM2\"\n please confirm.\n")};
    }
    // Removes or spoils the files, starts, lets a minute of timer calls go by and compares the
    // complete list of boxes. A cause told by the start-up and again by the timer would appear
    // twice in that list.
    void stateFilesRigdeskWritesAreToldOnce()
    {
        QFETCH(QStringList, missing);
        QFETCH(QString, bad);
        QFETCH(QStringList, told);
        Desk d;
        for (const QString& file : missing)
            QVERIFY(QFile::remove(d.inst.path(file)));
        const QString status = d.inst.path(QStringLiteral("systemstatus.dat"));
        if (bad == QLatin1String("folder")) {
            QVERIFY(QFile::remove(status));
            QVERIFY(QDir().mkdir(status));
        } else if (bad == QLatin1String("no port")) {
            // Changes one value through the program's own reader and writer, so the rest of the
            // file stays well formed. "COM2" is the wrong kind of value because the entry has to
            // be a number.
            korvan::StatusFile file;
            QVERIFY(file.load(status));
            QVERIFY(file.setValue(korvan::StatusFile::ComPort, QStringLiteral("COM2")));
            QVERIFY(file.save(status));
        }
        d.start();
        QVERIFY(d.desk->pmainwin->startupDone());
        // A minute of the system timer.
        for (int i = 0; i < 600; ++i) {
            // The clock moves first, then the timer's handler is called by hand, so the handler
            // sees 100 ms more at each call. With 600 rounds that makes 60,000 ms without a real
            // wait.
            d.clock.advance(SystemTimer::kIntervalMs);
            d.desk->pmainwin->systemtimerTimer();
        }
        // A row's text begins with the file name, so path() on the whole text puts the folder in
        // front and leaves the rest as it is: "systemstatus.dat\n file not found..." becomes the
        // full path followed by the same lines.
        QStringList expected;
        for (const QString& text : told)
            expected << d.inst.path(text);
        QCOMPARE(d.prompter.texts(), expected);
        QVERIFY(d.desk->pmainwin->systemtimer()->isActive());
        // Usable: an edit is saved.
        d.desk->pprogram->programedit()->setPlainText(QStringLiteral("START: NOP"));
        d.item("menusave")->trigger();
        // The saved text is the editor's line with CR LF added: the editor held "START: NOP"
        // without a line end, and the file ends in one.
        QCOMPARE(d.inst.read(QStringLiteral("SAMPLES/kf02/kf02.asm")), QByteArray("START: NOP\r\n"));
        // Compared again after the save, since saving must not bring up the complaint about the
        // state files a second time.
        QCOMPARE(d.prompter.texts(), expected);
    }

    // An option tree that is no option tree, or not the one of the
    // selection tree (cut short), is told once at the start, naming it and
    // what is wrong; the IDE runs without the chip's options, and neither
    // the start nor the exit writes the file. (An empty, one-line or random
    // one was taken without a word.)
    void aDamagedOptionTreeIsToldOnce_data() { korvan::test::treeFormRows(); }
    // Puts one form of damage in the option tree's place, starts the IDE and leaves it through its
    // Exit item. Two outcomes are possible, depending on the form: it is taken without a box, or
    // it is refused with one box.
    void aDamagedOptionTreeIsToldOnce()
    {
        QFETCH(int, form);
        const auto f = korvan::test::TreeForm(form);
        Desk d;
        const QString path = d.inst.path(QStringLiteral("opticselect.dat"));
        // The damaged form is made from the demo's own bytes. The result is null for forms that
        // need no pipe, which is why it is tested before use below.
        const auto fifo = korvan::test::makeTreeForm(f, path, d.inst.read(QStringLiteral("opticselect.dat")),
            korvan::treekinds::options, d.inst.outsideFolder() + QStringLiteral("/options.dat"));
        // Recorded after the damage and before the start. The comparison at the end therefore
        // covers both moments at which the IDE might write the file, its start and its exit.
        const QByteArray before = korvan::test::treeFormState(path);
        d.start();
        QVERIFY(d.desk->pmainwin->startupDone());
        QVERIFY(!fifo || !fifo->fired());
        // Some forms still count as an option tree. For those the start has to be quiet and the
        // option node set; a box would be wrong there.
        if (korvan::test::optionTreeTakes(f)) {
            QCOMPARE(d.prompter.texts(), QStringList());
            QVERIFY(d.desk->state.selectedoptionnode);
        } else {
            // The size is checked first because the next line takes the first record, which an
            // empty list does not have. On failure the texts are printed, joined by a bar.
            QVERIFY2(d.prompter.records.size() == 1, qPrintable(d.prompter.texts().join(QLatin1Char('|'))));
            korvan::test::checkToldRefused(d.prompter.records.first(), path, f);
            QVERIFY(!d.desk->state.selectedoptionnode);
            // The chip comes from the selection tree, so it stays chosen although its options
            // could not be read.
            QVERIFY(d.desk->state.selectedchipnode);
        }
        d.item("menuexit")->trigger();
        QVERIFY(!d.desk->pmainwin->isVisible());
        QCOMPARE(korvan::test::treeFormState(path), before);
    }

    // A state file far beyond what its kind holds (48 MB, or a root and more
    // keys than the kind's lines) is refused before it is parsed, told once
    // naming it, and left as it is; the IDE starts and runs on. (A 48 MB one
    // cost minutes and gigabytes.)
    void aStateFileBeyondItsKindIsRefusedBeforeItIsParsed_data()
    {
        // Pairs these three state files with the oversized forms, one row for each pair. The
        // option tree has its own test above.
        korvan::test::beyondKindRows({"systemstatus.dat", "icselect.dat", "icselectend.dat"});
    }
    void aStateFileBeyondItsKindIsRefusedBeforeItIsParsed()
    {
        QFETCH(QString, file);
        QFETCH(int, form);
        const auto f = korvan::test::TreeForm(form);
        // The kind holds the limits for this file. It is used twice, to build a file beyond them
        // and to word the reason expected in the box.
        const korvan::TreeKind& kind = korvan::test::stateFileKind(file);
        Desk d;
        const QString path = d.inst.path(file);
        const auto fifo = korvan::test::makeTreeForm(f, path, d.inst.read(file), kind, QString());
        const QByteArray before = korvan::test::treeFormState(path);
        d.start();
        QVERIFY(d.desk->pmainwin->startupDone());
        // A minute of the system timer, which reads the files rigdesk writes.
        for (int i = 0; i < 600; ++i) {
            d.clock.advance(SystemTimer::kIntervalMs);
            d.desk->pmainwin->systemtimerTimer();
        }
        // One box after the start and 600 timer calls: the timer comes back to these files, and a
        // refused one must not be told again.
        QCOMPARE(d.prompter.texts(), QStringList{path + QStringLiteral("\n ") + korvan::test::beyondKindReason(f, kind)
                                                + QStringLiteral(".\n please confirm.\n")});
        QCOMPARE(d.prompter.records.first().caption, QStringLiteral("file not read"));
        d.item("menuexit")->trigger();
        QVERIFY(!d.desk->pmainwin->isVisible());
        QCOMPARE(korvan::test::treeFormState(path), before);
    }

    // The reference case: the demo installation unchanged, with a 4-bit chip and no C mode. The
    // other start-up tests change one thing and look for what differs from this.
    void demoChip()
    {
        Desk d;
        d.start();
        Emudesk& e = *d.desk;
        QVERIFY(e.pmainwin->startupDone());
        QCOMPARE(d.prompter.texts(), QStringList());
        QVERIFY(e.missingControls.isEmpty());
        // The caption shows the program file as one local path.
        const QString path = d.inst.path(QStringLiteral("SAMPLES/kf02/kf02.asm"));
        // The caption is made of the program's name, the chip's name with its version, and the
        // program file in brackets. When no file could be loaded the part in brackets is missing,
        // as programPathWarnings shows.
        const QString caption = QStringLiteral("Korvan ICE kf02 V2.0 [") + path + QLatin1Char(']');
        QCOMPARE(e.pmainwin->windowTitle(), caption);
        QCOMPARE(e.pprogram->windowTitle(), QStringLiteral("Program "));
        QVERIFY(e.pprogram->programedit()->toPlainText().startsWith(QStringLiteral(";kf02 demo program")));
        // Filling the editor from the file must not count as an edit, or an untouched program
        // would look like one with unsaved changes.
        QVERIFY(!e.pprogram->programedit()->document()->isModified());
        QVERIFY(e.pmainwin->isMaximized());
        // Other programs find emudesk by its caption.
        QVERIFY(korvan::MessageBus::exists(caption));

        // 4-bit layout of the register and trace windows (the values are the
        // start-up refresh's, from the empty register image).
        QCOMPARE(d.label(e.pregister, "statusinregistervalue"), QStringLiteral("  0"));
        QCOMPARE(d.label(e.pregister, "stackinregistervalue"), QStringLiteral("       0"));
        // The X and Y labels are reused for the first stack level on a 4-bit chip. The same label
        // reads "X register:" in the table assembler's layout, which iceModes checks.
        QCOMPARE(d.label(e.pregister, "xregistertitle"), QStringLiteral("Stack0 PC"));
        QCOMPARE(d.label(e.pregister, "yregistertitle"), QStringLiteral("Stack0 status"));
        QVERIFY(!d.shown(e.pregister, "accumulatorinregistertitle"));
        QVERIFY(d.shown(e.pregister, "stack1pcvalue"));
        // The trace's fields are relabelled in the same way: NMIB is hidden, and RWB and IRQB
        // carry the RAM address and data.
        QVERIFY(!e.ptrace->isFieldVisible(QStringLiteral("NMIB")));
        QCOMPARE(e.ptrace->fieldLabel(QStringLiteral("RWB")), QStringLiteral("RAM ADDRESS"));
        QCOMPARE(e.ptrace->fieldLabel(QStringLiteral("IRQB")), QStringLiteral("RAM DATA"));
        QVERIFY(d.in<QTableWidget>(e.pregister, "registergrid")->isEnabled());

        // Menus of a chip that is not a touch-pad chip, outside the C mode.
        for (const char* m : {"menufile", "menuview", "menuedit", "menubreakpoint", "menurun", "menuwindow", "menuconfigure"})
            QVERIFY2(d.menuEnabled(m), m);
        QVERIFY(d.item("assemblermenu")->isEnabled());
        QVERIFY(d.item("objdownloadshortkey")->isEnabled());
        QVERIFY(d.item("objdownloadbutton")->isVisible());
        // Reset and clearing of break points are off here although the start-up has finished. In
        // the C mode the same two items are on, see cLanguageMode.
        QVERIFY(!d.item("menureset")->isEnabled());
        QVERIFY(!d.item("menubreakclear")->isEnabled());
        QVERIFY(d.item("menulcd")->isEnabled());
        // Hidden after start-up whatever the chip.
        QVERIFY(!d.item("menubreakstatus")->isVisible());
        QVERIFY(!d.item("menubreaksend")->isVisible());
        QVERIFY(!d.item("buttonbreaksend")->isVisible());
        for (const char* n : {"breakpointonscreentitle", "breakpointonscreenvalue", "breakpointonicetitle",
                 "breakpointonicevalue", "passcounttitle", "passcountvalue", "clanguagebutton", "hexcodeincbutton",
                 "csinglestep", "embeddedbutton"})
            QVERIFY2(!d.shown(e.pprogram, n), n);

        // Read-back texts emptied, default version record.
        QCOMPARE(d.in<QTextEdit>(e.pversionup, "iceversionwrite")->toPlainText(),
            QStringLiteral(":1000000000FF020102FFFFFFFFFFFFFFFFFFFFFFFF\n:00000001FF"));
        // The error window keeps its frame size although nothing was reported and it stays hidden.
        QCOMPARE(e.frameOf(e.perrorice)->size(), QSize(750, 200));
        QVERIFY(!e.frameOf(e.pwatch)->isVisible());
        // It was 0 at creation, so a 1 shows that the start-up reached the step that sets it.
        QCOMPARE(e.state.cbuttonready, Byte(1));
    }

    // An empty bodytype leaves the chip's keys as the demo tree has them, and cpu8bit is then not
    // written either. The last two rows take the demo's 4-bit chip, type 8, and turn it into a
    // table assembler chip by its keys alone.
    void iceModes_data()
    {
        QTest::addColumn<int>("chiptype");
        QTest::addColumn<QString>("bodytype");   // empty: as in the demo tree
        QTest::addColumn<QString>("cpu8bit");
        QTest::addColumn<QString>("mode");
        QTest::newRow("kw03 RISC") << 67 << "" << "" << "risc";
        QTest::newRow("ki02 table assembler") << 1 << "" << "" << "table";
        QTest::newRow("bodytype 1 cpu8bit true") << 8 << "1" << "true" << "table";
        QTest::newRow("bodytype 3") << 8 << "3" << "false" << "table";
    }
    // Starts the IDE with one chip and checks the mode flags together with the layout of the
    // register and trace windows, since the layout is what the mode decides for the user.
    void iceModes()
    {
        QFETCH(int, chiptype);
        QFETCH(QString, bodytype);
        QFETCH(QString, cpu8bit);
        QFETCH(QString, mode);
        Desk d;
        // The callback gets the chosen chip's node and changes its keys before the IDE is built,
        // so the start-up reads them like any keys of the tree.
        QVERIFY(test::selectChip(d.inst, chiptype, [&](TreeNode* chip) {
            if (!bodytype.isEmpty()) {
                korvan::writeKey(chip, QStringLiteral("bodytype"), bodytype);
                korvan::writeKey(chip, QStringLiteral("cpu8bit"), cpu8bit);
            }
        }));
        d.start();
        Emudesk& e = *d.desk;
        QCOMPARE(d.prompter.texts(), QStringList());
        QVERIFY(e.missingControls.isEmpty());
        QVERIFY(!e.pprogram->programedit()->toPlainText().isEmpty());
        if (mode == QLatin1String("risc")) {
            // The two flags exclude each other here: 0 and 1 for a RISC chip, 1 and 0 for a table
            // assembler one.
            QCOMPARE(e.state.bodytype1mode.load(), 0);
            QCOMPARE(e.state.risc8bitmode.load(), 1);
            // The blanks are part of the value. A RISC chip shows two digits where the 4-bit one
            // shows a single 0.
            QCOMPARE(d.label(e.pregister, "stackinregistervalue"), QStringLiteral("       00"));
            QCOMPARE(d.label(e.pregister, "xregistervalue"), QStringLiteral("XX"));
            QCOMPARE(d.label(e.pregister, "xregistertitle"), QStringLiteral("Stack0 PC"));
            // The RISC layout drops the status register and the status of the stack levels but
            // keeps their program counters, as the two checks after the loop confirm.
            for (const char* n : {"statuscomment", "stack0statuscomment", "stack3statuscomment", "stack1statustitle",
                     "stack3statusvalue", "yregistertitle", "yregistervalue", "statusinregistertitle",
                     "statusinregistervalue"})
                QVERIFY2(!d.shown(e.pregister, n), n);
            QVERIFY(d.shown(e.pregister, "accumulatorinregistervalue"));
            QVERIFY(d.shown(e.pregister, "stack2pcvalue"));
            QVERIFY(!e.ptrace->isFieldVisible(QStringLiteral("NMIB")));
            QCOMPARE(e.ptrace->fieldLabel(QStringLiteral("RWB")), QStringLiteral("RAM ADDRESS"));
        } else {
            // 1 is also the value at creation, so this line alone would not prove that the chip
            // was read. The layout checks below do that.
            QCOMPARE(e.state.bodytype1mode.load(), 1);
            QCOMPARE(e.state.risc8bitmode.load(), 0);
            // Here the stack levels disappear altogether, program counters included, and the X and
            // Y labels get their own meaning back.
            for (const char* n : {"statuscomment", "stack0statuscomment", "stack1pctitle", "stack2pcvalue",
                     "stack3statustitle", "stack3statusvalue"})
                QVERIFY2(!d.shown(e.pregister, n), n);
            QVERIFY(d.shown(e.pregister, "yregistervalue"));
            QCOMPARE(d.label(e.pregister, "xregistertitle"), QStringLiteral("X register:"));
            QVERIFY(e.ptrace->isFieldVisible(QStringLiteral("NMIB")));
            QCOMPARE(e.ptrace->fieldLabel(QStringLiteral("RWB")), QStringLiteral("RWB"));
        }
    }

    // The five types are touch-pad chips by their number. The last row is an ordinary chip, type
    // 8, that is made one by the key "touchprogramon".
    void touchPadMenus_data()
    {
        QTest::addColumn<int>("chiptype");
        QTest::addColumn<bool>("touchprogramon");
        for (int t : {19, 36, 38, 39, 40})
            QTest::newRow(qPrintable(QStringLiteral("type %1").arg(t))) << t << false;
        QTest::newRow("kf02 with touchprogramon") << 8 << true;
    }
    // Checks the menus after two steps of the start-up that work on the same items: one disables
    // them for the chip, the next enables some again. What is compared is the result of both, so a
    // change in their order shows here.
    void touchPadMenus()
    {
        QFETCH(int, chiptype);
        QFETCH(bool, touchprogramon);
        Desk d;
        QVERIFY(test::selectChip(d.inst, chiptype, [&](TreeNode* chip) {
            if (touchprogramon)
                korvan::writeKey(chip, QStringLiteral("touchprogramon"), QStringLiteral("true"));
        }));
        d.start();
        // Disabled by the chip, re-enabled in part by the C-mode step. The
        // File menu stays with its Exit; F1 follows the tool button (the
        // download then says why it sends nothing).
        for (const char* m : {"menubreakpoint", "menurun", "menuwindow", "menuconfigure"})
            QVERIFY2(!d.menuEnabled(m), m);
        QVERIFY(d.menuEnabled("menufile"));
        QVERIFY(d.item("menuexit")->isEnabled());
        QVERIFY(d.item("objdownloadbutton")->isVisible());
        // The key and the button are compared with each other and not with a fixed value, because
        // the rule is that F1 does what the button does.
        QCOMPARE(d.item("objdownloadshortkey")->isEnabled(), d.item("objdownloadbutton")->isEnabled());
        QVERIFY(d.menuEnabled("menuview"));
        QVERIFY(d.menuEnabled("menuedit"));
        QVERIFY(d.item("assemblermenu")->isEnabled());
        for (const char* i : {"menunew", "menuopen", "menusave", "menusaveas", "menuprint"})
            QVERIFY2(d.item(i)->isEnabled(), i);
    }

    // Starts a chip that is programmed in C. The File menu stays but its program file items and
    // the Edit menu are off, the C buttons appear, and reset and break-point clearing are on.
    void cLanguageMode()
    {
        Desk d;
        QVERIFY(test::selectChip(d.inst, 73));
        int cProjectLoads = 0;
        // Built separately so that the hook can be set before the window is shown. start() finds
        // the IDE made and does not build a second one, which would have lost the hook.
        d.create();
        // Stands in for the loading of the C project and counts the calls. The start-up must ask
        // for it exactly once.
        d.desk->state.hooks.loadcprojectatstartup = [&] { ++cProjectLoads; };
        d.start();
        Emudesk& e = *d.desk;
        QCOMPARE(d.prompter.texts(), QStringList());
        QCOMPARE(cProjectLoads, 1);
        // The editor is empty although the program file was loaded.
        QCOMPARE(e.pprogram->programedit()->toPlainText(), QString());
        // The state keeps the path in its Windows form, hence the backslash before the file name,
        // while captions and boxes show a local path.
        QVERIFY(e.state.programfilepath.endsWith(QStringLiteral("\\ka08.asm")));
        QCOMPARE(e.state.programfileloaded, Byte(1));
        for (const char* n : {"clanguagebutton", "hexcodeincbutton", "optionincbutton", "programincbutton", "moduleincbutton"})
            QVERIFY2(d.shown(e.pprogram, n), n);
        QVERIFY(!d.shown(e.pprogram, "csinglestep"));
        QVERIFY(!d.item("objdownloadbutton")->isVisible());
        for (const char* i : {"menunew", "menuopen", "menusave", "menusaveas", "menuprint", "assemblermenu"})
            QVERIFY2(!d.item(i)->isEnabled(), i);
        QVERIFY(!d.menuEnabled("menuedit"));
        QVERIFY(d.menuEnabled("menufile"));
        QVERIFY(d.item("menureset")->isEnabled());
        QVERIFY(d.item("buttonreset")->isEnabled());
        QVERIFY(d.item("menubreakclear")->isEnabled());
        // "with c property" alone shows the C button only.
        Desk d2;
        // Type 8 with one key added: the button that leads to the C mode appears, but the mode
        // itself is not entered, so the normal file items stay enabled.
        QVERIFY(test::selectChip(d2.inst, 8, [](TreeNode* chip) {
            korvan::writeKey(chip, QStringLiteral("with c property"), QStringLiteral("true"));
        }));
        d2.start();
        QVERIFY(d2.shown(d2.desk->pprogram, "clanguagebutton"));
        QVERIFY(!d2.shown(d2.desk->pprogram, "hexcodeincbutton"));
        QVERIFY(d2.item("menunew")->isEnabled());
    }

    // Runs three installations with the same chip, type 49: as it is, with the embedded object
    // file removed, and with the chip's "embedded select" key set to false.
    void embeddedObject()
    {
        Desk d;
        QVERIFY(test::selectChip(d.inst, 49));
        d.start();
        Emudesk& e = *d.desk;
        QCOMPARE(d.prompter.texts(), QStringList());
        QVERIFY(d.shown(e.pprogram, "embeddedbutton"));
        QVERIFY(e.pembeddedselect->embeddedcheckbox()->isChecked());
        QVERIFY(e.pembeddedselect->openembeddedobjbutton()->isVisibleTo(e.pembeddedselect));
        QCOMPARE(e.pembeddedselect->embeddedsourceeditbox()->count(), 2);
        // The window's caption carries the loaded file after two blanks, so it shows which object
        // was taken as well as that one was.
        QCOMPARE(e.pembeddedselect->windowTitle(),
            QStringLiteral("embedded select  ") + d.inst.path(QStringLiteral("SAMPLES/kp04embedded/embedded.obj")));
        QCOMPARE(e.state.embeddedobjloaded, Byte(1));

        // The file gone: one warning, nothing loaded.
        Desk missing;
        QVERIFY(test::selectChip(missing.inst, 49));
        // Removed after the chip is chosen and before the start, which is when the file is looked
        // for.
        QVERIFY(QFile::remove(missing.inst.path(QStringLiteral("SAMPLES/kp04embedded/embedded.obj"))));
        missing.start();
        QCOMPARE(missing.prompter.texts(),
            QStringList{missing.inst.path(QStringLiteral("SAMPLES/kp04embedded/embedded.obj"))
                + QStringLiteral("\n embedded file not found.\n please confirm.\n")});
        QCOMPARE(missing.desk->state.embeddedobjloaded, Byte(0));

        // "embedded select" off: the box unchecked, its button hidden.
        Desk off;
        QVERIFY(test::selectChip(off.inst, 49, [](TreeNode* chip) {
            korvan::writeKey(chip, QStringLiteral("embedded select"), QStringLiteral("false"));
        }));
        off.start();
        QVERIFY(!off.desk->pembeddedselect->embeddedcheckbox()->isChecked());
        QVERIFY(!off.desk->pembeddedselect->openembeddedobjbutton()->isVisibleTo(off.desk->pembeddedselect));
        // The button in the Program window stays. It belongs to the chip's ability to embed an
        // object and not to whether the choice is switched on.
        QVERIFY(off.shown(off.desk->pprogram, "embeddedbutton"));
    }

    // Shows how the program's path depends on the order of the chip's keys, and what remains in
    // the state when the file cannot be loaded.
    void programPathWarnings()
    {
        // "filepath" after "fileload": the path is "\" + the file name.
        Desk after;
        // The path is put together when "fileload" is reached, from the folder known so far. With
        // "filepath" moved behind it the folder is still empty, which gives "\kf02.asm" in the
        // state and "/kf02.asm" in the box.
        QVERIFY(test::selectChip(after.inst, 8, [](TreeNode* chip) { test::moveKeyToEnd(chip, QStringLiteral("filepath")); }));
        after.start();
        QCOMPARE(after.prompter.texts(), QStringList{QStringLiteral("/kf02.asm\n loaded file not found.\n please confirm.\n")});
        QCOMPARE(after.desk->pmainwin->windowTitle(), QStringLiteral("Korvan ICE kf02 V2.0 "));
        // programfilepath names a file that was loaded, so it stays empty here. asmfilepath on the
        // next line keeps the path that was tried.
        QVERIFY(after.desk->state.programfilepath.isEmpty());
        QCOMPARE(after.desk->state.asmfilepath, QStringLiteral("\\kf02.asm"));
        // Without the trailing blank that the caption has after a successful load in demoChip.
        QCOMPARE(after.desk->pprogram->windowTitle(), QStringLiteral("Program"));

        // No "fileload": the warning names the empty path.
        Desk none;
        QVERIFY(test::selectChip(none.inst, 8, [](TreeNode* chip) { test::removeKey(chip, QStringLiteral("fileload")); }));
        none.start();
        // The text starts with the line break because the path in front of it is empty. This looks
        // at the first box alone and says nothing about later ones.
        QCOMPARE(none.prompter.records.at(0).text, QStringLiteral("\n loaded file not found.\n please confirm.\n"));
        QCOMPARE(none.prompter.records.at(0).caption, QStringLiteral("open file not found"));
    }

    // Two items depend on the chip and not on its mode. Type 27 has both switched off, and the
    // demo's chip, started without a change, is the counter-check.
    void chipSpecialCases()
    {
        // Type 27 disables the ROM File window's generate item; "lcdexe" 0
        // disables "ICE  LCD".
        Desk d;
        QVERIFY(test::selectChip(d.inst, 27));
        d.start();
        QCOMPARE(d.desk->state.lcdexevalue, 0);
        QVERIFY(!d.item("menulcd")->isEnabled());
        QVERIFY(!d.in<QAction>(d.desk->pobjandrom, "menugenerate8bit")->isEnabled());
        // A chip with an LCD keeps both.
        Desk kf02;
        kf02.start();
        QVERIFY(kf02.item("menulcd")->isEnabled());
        QVERIFY(kf02.in<QAction>(kf02.desk->pobjandrom, "menugenerate8bit")->isEnabled());
    }

    void windowPlacesRestored()
    {
        Desk d;
        // Five numbers for a window: state, top, left, height, width. State 0 is maximised, 1
        // normal and 2 minimised. The program's 1, 10, 20, 600, 400 thus becomes QRect(20, 10,
        // 400, 600), since QRect wants left and top, then width and height.
        d.inst.write(QStringLiteral("icwinpos.dat"),
            "1\r\n10\r\n20\r\n600\r\n400\r\n"     // program normal
            "0\r\n5\r\n6\r\n70\r\n80\r\n"         // register maximised
            "2\r\n1\r\n1\r\n1\r\n1\r\n"           // memory minimised
            "1\r\n640\r\n0\r\n100\r\n300\r\n"     // trace normal, below the program
            "1\r\n0\r\n900\r\n300\r\n300\r\n");  // user watch normal, beside it
        // The demo's C window places: the first placed anew, the second
        // minimised, the third not kept.
        QByteArray cplaces = d.inst.read(QStringLiteral("icwinposinc.dat"));
        // The pattern has to occur exactly once. With no match the file would stay as it was and
        // the test would check the demo's places; with several, other windows would change too.
        const auto replaced = [&cplaces](const QByteArray& from, const QByteArray& to) {
            KORVAN_EXPECT(cplaces.count(from) == 1);
            cplaces.replace(from, to);
        };
        // An entry holds the name, a flag whether the place is kept, the state, then top, left,
        // height and width. The new numbers 40, 30, 200, 250 are expected below as position (30,
        // 40) and size 250 by 200. The five tabs are part of the pattern.
        replaced("pcform1\r\n\t\t\t\t\ttrue\r\n\t\t\t\t\t1\r\n\t\t\t\t\t40\r\n\t\t\t\t\t20\r\n\t\t\t\t\t300\r\n\t\t\t\t\t420",
            "pcform1\r\n\t\t\t\t\ttrue\r\n\t\t\t\t\t1\r\n\t\t\t\t\t40\r\n\t\t\t\t\t30\r\n\t\t\t\t\t200\r\n\t\t\t\t\t250");
        // Changes the state from 1 to 2 and nothing else, so this window has to come up minimised.
        replaced("pcform2\r\n\t\t\t\t\ttrue\r\n\t\t\t\t\t1", "pcform2\r\n\t\t\t\t\ttrue\r\n\t\t\t\t\t2");
        replaced("pcform3\r\n\t\t\t\t\ttrue", "pcform3\r\n\t\t\t\t\tfalse");
        d.inst.write(QStringLiteral("icwinposinc.dat"), cplaces);
        d.start();
        Emudesk& e = *d.desk;
        QCOMPARE(d.prompter.texts(), QStringList());
        // The place belongs to the MDI frame and not to the form inside it, so the frame is what
        // the geometry is compared with.
        QWidget* program = e.frameOf(e.pprogram);
        QCOMPARE(program->geometry(), QRect(20, 10, 400, 600));
        QVERIFY(!program->isMaximized() && !program->isMinimized());
        QVERIFY(e.frameOf(e.pregister)->isMaximized());
        QVERIFY(e.frameOf(e.pmemory)->isMinimized());
        QCOMPARE(e.frameOf(e.ptrace)->pos(), QPoint(0, 640));
        QCOMPARE(e.frameOf(e.puserwatch)->pos(), QPoint(900, 0));
        // The editor takes half the program window plus 5 (the listing the rest).
        QCOMPARE(e.pprogram->editorHeight(), 600 / 2 + 5);

        // C windows: the first placed, the second minimised, the third left alone.
        QCOMPARE(e.pcform1->pos(), QPoint(30, 40));
        QCOMPARE(e.pcform1->size(), QSize(250, 200));
        // Window state is a set of flags, so one bit is tested and others may be set beside it.
        QVERIFY(e.pcform2->windowState() & Qt::WindowMinimized);
        QVERIFY(!(e.pcform3->windowState() & Qt::WindowMaximized));
        // Restoring a place must not open the window: the C windows stay hidden outside the C
        // mode.
        QVERIFY(!e.pcform1->isVisible());
    }

    // The IDE is on the bus under its installation folder from its start,
    // and comes forward when asked by that name: the programmer's ICE
    // command finds it there.
    void theIdeIsFoundByItsInstallationFolder()
    {
        Desk d;
        d.create();
        const QString ide = korvan::MessageBus::ideCaption();
        // On the bus after construction, before the main window is shown. The IDE runs inside the
        // test, so the one owner expected is the test's own process.
        QCOMPARE(korvan::MessageBus::owners(ide), QList<qint64>{QCoreApplication::applicationPid()});
        d.start();
        // A new caption changes the name that goes with the caption. The name for the folder has
        // to outlast it, or the programmer would lose the IDE whenever another file is opened.
        d.desk->pmainwin->setWindowTitle(QStringLiteral("Korvan ICE another caption"));
        QVERIFY(korvan::MessageBus::exists(ide));
        d.desk->pmainwin->hide();
        QVERIFY(korvan::MessageBus::raise(ide));
        // Waited for and not checked at once, because the request reaches the window by way of the
        // bus.
        QVERIFY(korvan::test::waitUntil([&] { return d.desk->pmainwin->isVisible(); }));
        // Destroying the IDE must take its name off the bus, so that nobody is sent to a window
        // that no longer exists.
        d.desk.reset();
        QVERIFY(!korvan::MessageBus::exists(ide));
    }

    // A named pipe in the selection tree's place: the IDE came up with no
    // window and no message, held in the open for ever. Now it starts with
    // one box naming the file and what it is, and no chip type.
    void aNamedPipeForTheSelectionTreeIsToldAtStart()
    {
        Desk d;
        // The pipe takes the file's place before the IDE is built, so the first attempt to read
        // the selection tree meets it.
        korvan::test::FifoInPlace fifo(d.inst.path(QStringLiteral("icselect.dat")));
        QVERIFY(fifo.made());
        d.start();
        QVERIFY(!fifo.fired());
        QVERIFY(d.desk->pmainwin->startupDone());
        QCOMPARE(d.prompter.texts(),
            QStringList{d.inst.path(QStringLiteral("icselect.dat"))
                + QStringLiteral("\n is a named pipe (FIFO), not a regular file.\n please confirm.\n")});
        // -1 means that no chip is chosen. The start-up still runs to its end and shows the main
        // window.
        QCOMPARE(d.desk->state.chiptype, -1);
        QVERIFY(d.desk->pmainwin->isVisible());
    }

    // An idle IDE writes nothing: thirty seconds of its system timer on the
    // clock, with no file of the folder changing, make not one write call.
    // It rewrote "systemstatus.dat"'s copy, synced, every two seconds.
    void anIdleIdeWritesNothing()
    {
        Desk d;
        d.start();
        QVERIFY(d.desk->pmainwin->startupDone());
        // One round moves the clock by 100 ms, calls the timer's handler and lets pending events
        // run, so that work the handler leaves to the event loop falls inside the measured time
        // too.
        const auto tick = [&](int n) {
            for (int i = 0; i < n; ++i) {
                d.clock.advance(100);
                d.desk->pmainwin->systemtimerTimer();
                QCoreApplication::processEvents();
            }
        };
        // 20 rounds are two seconds. The first copy of systemstatus.dat is due in that time and
        // must be written before counting begins.
        tick(20);  // the first copies
        const QString copy = d.inst.path(QStringLiteral("systemstatus2.dat"));
        QCOMPARE(d.inst.read(QStringLiteral("systemstatus2.dat")), d.inst.read(QStringLiteral("systemstatus.dat")));
        const QString stamp = korvan::fileStamp(copy);
        const korvan::test::WriteCount before = korvan::test::writesSoFar();
        // A negative count would mean the measure is not to be had. Without this check two such
        // readings could differ by 0 and the test would pass without having measured anything.
        QVERIFY(before.bytes >= 0);
        // 300 rounds of 100 ms make the thirty seconds.
        tick(300);
        QCOMPARE(korvan::test::writesSoFar().bytes - before.bytes, qint64(0));
        // The stamp supports the byte count for the one file most likely to be touched: its
        // contents would look the same after a rewrite, so comparing them would not be enough.
        QCOMPARE(korvan::fileStamp(copy), stamp);
        QCOMPARE(d.prompter.texts(), QStringList());
        QCOMPARE(d.desk->state.deselectclose, Byte(0));
    }
};

KORVAN_TEST_MAIN(WindowsTest, StartupTest)
#include "test_shell_forms_startup.moc"
