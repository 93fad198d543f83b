// Two programs on one installation: what one changes in the shared state
// files, no other undoes. The programmer (rigdesk) and the IDE (emudesk) run
// as a user runs them, through their own windows: in this process, one
// after the other's change (the IDE's copy of the trees older than the
// files), and as two processes changing their own keys in a loop at the same
// time, one of them killed at each of its writes or short of disk at each.
// The files are read back by the tree reader on its own.
#include "emudesk/shell/forms/allwindows.h"
#include "emudesk/shell/forms/tpmainwin.h"
#include "emudesk/shell/systemtimer.h"
#include "rigdesk/builders/forms/conversionwindows.h"
#include "rigdesk/shell/forms/choosechip.h"
#include "rigdesk/shell/forms/shellwindows.h"
#include "rigdesk/shell/forms/rigdeskapp.h"
#include "rigdesk/shell/forms/tpicselecttop.h"
#include "rigdesk/shell/forms/tpkvice.h"
#include "rigdesk/state/forms/radiogroup.h"

#include "emudesk/shell/forms/shellwindows.h"
#include "emudesk/state/chipkeys.h"
#include "rigdesk/state/chipkeys.h"
#include "shared/forms/treeeditbinding.h"
#include "shared/statefiles.h"
#include "shared/crashpoint.h"
#include "shared/hextext.h"
#include "shared/installfolder.h"
#include "shared/selectiontree.h"
#include "shared/textfile.h"
#include "shared/treefile.h"
#include "support/boardports.h"
#include "emudesk/shell/forms/deskrun.h"
#include "support/manualclock.h"
#include "support/oddfiles.h"
#include "support/recordinglauncher.h"
#include "support/scriptedprompter.h"
#include "support/testinstall.h"
#include "support/testmain.h"
#include "support/writelimit.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QTreeWidgetItem>
#include <QApplication>
#include <QComboBox>
#include <QProcess>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using korvan::ScriptedPrompter;
using korvan::test::TestInstall;

namespace {

const char kRunVariable[] = "KORVAN_TEST_SHARED_RUN";
const QString kKf02 = QStringLiteral("kf02");
const QString kMask = QStringLiteral("KFX/KF02/kf02mask.hex");
const int kLoops = 12;

QString inInstallForm(const QString& relative)
{
    return QStringLiteral("c:\\Program Files\\KORVAN ICE\\") + QString(relative).replace(QLatin1Char('/'), QLatin1Char('\\'));
}

// A key of a chip as the file holds it now.
QString keyIn(const TestInstall& inst, const char* file, const QString& chip, int type, const char* key)
{
    return rigtest::keyInFile(inst, QLatin1String(file), chip, type, QLatin1String(key));
}

// kf02 as its files say it: the trees (option 1's choice, the clock number,
// the OTP lock), and the bits of its mask-option file that carry them.
struct Kf02 {
    QList<int> trees;
    QList<int> mask;
};
Kf02 kf02(const TestInstall& inst)
{
    Kf02 out;
    korvan::Tree options;
    korvan::Tree selection;
    const auto place = rigtest::placeOf(inst, kKf02, 8);
    if (options.load(inst.path(QStringLiteral("opticselect.dat"))) && selection.load(inst.path(QStringLiteral("icselect.dat")))) {
        const korvan::TreeNode* chip = korvan::chipAt(selection, place.first, place.second);
        out.trees = {korvan::chosenChoice(korvan::chipAt(options, place.first, place.second)->child(0)),
            korvan::keyValue(chip, QStringLiteral("clock number")).toInt(),
            korvan::keyValue(chip, QStringLiteral("otplock")).toInt()};
    }
    QStringList mask;
    if (korvan::readTextLines(inst.path(kMask), mask)) {
        const int a = korvan::hextobyte(mask.value(1).mid(9, 2));
        out.mask = {(a & 0x02) ? 0 : 1, korvan::hextobyte(mask.value(0).mid(9, 2)), a & 0x01};
    }
    return out;
}

// A tree store's Save Tree over the file the user picks, with a key of the
// selected chip edited first as the user types it (none: nothing edited).
void saveTreeStore(korvan::TreeEditBinding* binding, ScriptedPrompter& prompter, const QString& file,
    korvan::TreeNode* chip = nullptr, const QString& key = QString(), const QString& value = QString())
{
    binding->refresh();
    if (chip && !key.isEmpty())
        binding->itemOf(korvan::keyValueNode(chip, key))->setText(0, value);
    prompter.answerFile(file);
    binding->popup()->findChild<QAction*>(QStringLiteral("savetree"))->trigger();
}

// The code and option files rigdesk loads in place of kf02's own: back.obj
// and back.opt beside them, copies of them.
void writeBackFiles(const TestInstall& inst)
{
    inst.write(QStringLiteral("SAMPLES/kf02/back.obj"), inst.read(QStringLiteral("SAMPLES/kf02/kf02.obj")));
    inst.write(QStringLiteral("SAMPLES/kf02/back.opt"), inst.read(QStringLiteral("SAMPLES/kf02/kf02.opt")));
}

// The project's own check of every chip's mask-option file against its
// options and keys (the demo's generator, --check): true when each says
// what the trees give.
bool masksAgree(const TestInstall& inst)
{
    QProcess check;
    check.start(korvan::test::programFolder() + QStringLiteral("/demomasks"), {QStringLiteral("--check"), inst.home()});
    if (!check.waitForFinished(korvan::test::kHangBoundMs) || check.exitStatus() != QProcess::NormalExit
        || check.exitCode() != 0) {
        qWarning("%s", check.readAllStandardError().constData());
        return false;
    }
    return true;
}

// The programmer, on the installation of this process.
struct Programmer {
    ScriptedPrompter prompter;
    korvan::RecordingLauncher launcher;
    korvan::ManualClock clock;
    rigdesk::RigdeskApp app{prompter, launcher, clock};
    QStringList toldAtStart;
    Programmer()
    {
        app.pkvice->show();
        toldAtStart = prompter.boxes();
        prompter.records.clear();
    }
    template <typename T>
    T* in(QWidget* w, const char* name) const
    {
        return korvan::test::namedChild<T>(w, name);
    }
    void clockNumber(int n)
    {
        auto* box = in<QComboBox>(app.picselecttop.get(), "clocksourcecombobox");
        box->setCurrentIndex(n);
        emit box->activated(n);
    }
    void toggleLock() { in<QPushButton>(app.potpconfigure.get(), "otplockvaluetoggle")->click(); }
    // OBJ And OPT To ROM: the option file, then the code file the user picks
    // (either may be left out).
    void loadOptionAndCode(const QString& option, const QString& code)
    {
        app.pkvice->findChild<QAction*>(QStringLiteral("objandopttorom"))->trigger();
        QWidget* window = app.pobjandrom.get();
        if (!option.isEmpty()) {
            prompter.answerFile(option);
            in<QAction>(window, "menuoptionfile")->trigger();
        }
        if (!code.isEmpty()) {
            prompter.answerFile(code);
            in<QAction>(window, "menucodefile")->trigger();
        }
    }
    QString key(const char* name) const { return korvan::keyValue(app.state.selectedchipnode, QLatin1String(name)); }
    void putReleaseToSystem()
    {
        app.pkvice->findChild<QAction*>(QStringLiteral("romtooptandobj"))->trigger();
        QWidget* back = app.promtooptandobj.get();
        prompter.answerFile(korvan::installPath(QStringLiteral("SAMPLES/kf02/kf02release.rom")));
        in<QAction>(back, "menuromfile")->trigger();
        prompter.answerFile(korvan::installPath(QStringLiteral("SAMPLES/kf02/back.obj")));
        in<QAction>(back, "menugenerateandputtosystem")->trigger();
    }
    // View Watch, then its selection tree's Save Tree over icselect.dat,
    // with a key of the selected chip edited first (none: nothing edited).
    void saveTree(const QString& key = QString(), const QString& value = QString())
    {
        app.pkvice->findChild<QAction*>(QStringLiteral("subviewwatch"))->trigger();
        saveTreeStore(app.pwatchtop->selectBinding, prompter, korvan::installPath(QStringLiteral("icselect.dat")),
            app.state.selectedchipnode, key, value);
    }
};

// The IDE, on kf02 of the installation of this process, its timer driven by
// hand.
struct Ide {
    ScriptedPrompter prompter;
    korvan::ManualClock clock;
    boardsim::InProcessBoards boards;
    emudesk::Emudesk desk{prompter, clock};
    Ide() { desk.pmainwin->show(); }
    // A command of the main window; the Assembler run to its end (with the
    // ROM text built after it).
    void run(const char* command)
    {
        if (QLatin1String(command) == QLatin1String("assemblermenu"))
            KORVAN_EXPECT(emudesk::test::assemblyEnds(desk, clock));
        else
            desk.pmainwin->item(QLatin1String(command))->trigger();
    }
    QString key(const char* name) const { return korvan::keyValue(desk.state.selectedchipnode, QLatin1String(name)); }
    // File > Open, File > Save As of the file the user picks.
    void open(const QString& file)
    {
        prompter.answerFile(file);
        run("menuopen");
    }
    void saveAs(const QString& file)
    {
        prompter.answerFile(file);
        run("menusaveas");
    }
    // "Watch for check", then its Save Tree over icselect.dat, with a key of
    // the selected chip edited first (none: nothing edited).
    void saveTree(const QString& key = QString(), const QString& value = QString())
    {
        run("menuwatch");
        saveTreeStore(desk.pwatch->selectBinding(), prompter, korvan::installPath(QStringLiteral("icselect.dat")),
            desk.state.selectedchipnode, key, value);
    }
    void ticks(int n)
    {
        for (int i = 0; i < n && desk.pmainwin->isVisible(); ++i) {
            clock.advance(emudesk::SystemTimer::kIntervalMs);
            desk.pmainwin->systemtimerTimer();
        }
    }
    // An edit of the program, then File > Save.
    void editAndSave(const QString& text)
    {
        desk.pprogram->programedit()->insertPlainText(text);
        desk.pmainwin->item(QStringLiteral("menusave"))->trigger();
    }
};

// --- two processes ----------------------------------------------------------

// What a child does: "rig", "rig-kill:N" (killed at its N-th save step),
// "rig-full:N" (its N-th new file finds the disk full), "ide".
int g_killAt = 0;
int g_fullAt = 0;
int g_made = 0;
int g_passed = 0;
std::unique_ptr<korvan::test::WriteLimit> g_limit;
void childPoint(korvan::CrashPoint point, const QByteArray&)
{
    if (point == korvan::CrashPoint::BusBound)
        return;
    ++g_passed;
    if (g_killAt && g_passed == g_killAt)
        ::raise(SIGKILL);
    if (point == korvan::CrashPoint::SaveMade) {
        g_limit.reset();
        if (g_fullAt && ++g_made == g_fullAt)
            g_limit = std::make_unique<korvan::test::WriteLimit>(0);
    }
}

// One command of a sequence of the two programs as two processes: "now-X"
// runs its command at once, "then-X" starts, says "ready" and runs its
// command once the go file is there (the other program's command done).
// Both print the selected chip's program file keys as their tree holds
// them, and the boxes they showed.
const char kGoFile[] = "sequence-go";
int sequenceRun(const QString& role, const QString& command)
{
    const auto printKeys = [](const korvan::TreeNode* chip, int boxes) {
        for (const char* key : {"fileload", "confirmletterbody", "confirmletteroption"})
            std::printf("%s=%s\n", key, qPrintable(korvan::keyValue(chip, QLatin1String(key))));
        std::printf("boxes=%d\n", boxes);
    };
    const auto waitForGo = [&role] {
        if (!role.startsWith(QLatin1String("then-")))
            return true;
        std::printf("ready\n");
        std::fflush(stdout);
        return korvan::test::waitUntil([] { return QFileInfo::exists(korvan::installPath(QLatin1String(kGoFile))); });
    };
    if (role.endsWith(QLatin1String("ide"))) {
        Ide ide;
        if (!waitForGo())
            return 2;
        if (command == QLatin1String("assembler"))
            ide.run("assemblermenu");
        else if (command == QLatin1String("open"))
            ide.open(korvan::installPath(QStringLiteral("SAMPLES/kf02/kf02.asm")));
        else if (command == QLatin1String("saveas"))
            ide.saveAs(korvan::installPath(QStringLiteral("SAMPLES/kf02/p1.asm")));
        else
            ide.saveTree();
        printKeys(ide.desk.state.selectedchipnode, int(ide.prompter.boxes().size()));
        return 0;
    }
    Programmer rig;
    if (!waitForGo())
        return 2;
    if (command == QLatin1String("code")) {
        rig.loadOptionAndCode(korvan::installPath(QStringLiteral("SAMPLES/kf02/back.opt")),
            korvan::installPath(QStringLiteral("SAMPLES/kf02/back.obj")));
    } else if (command == QLatin1String("release")) {
        rig.clockNumber(9);
        rig.toggleLock();
        rig.putReleaseToSystem();
    } else {
        rig.saveTree();
    }
    printKeys(rig.app.state.selectedchipnode, int(rig.prompter.boxes().size()));
    return 0;
}

// Prints what the child holds at its end: the keys it changed, as its own
// trees hold them.
int childRun(const QString& what)
{
    const QString role = what.section(QLatin1Char(':'), 0, 0);
    const int n = what.section(QLatin1Char(':'), 1, 1).toInt();
    if (role.startsWith(QLatin1String("now-")) || role.startsWith(QLatin1String("then-")))
        return sequenceRun(role, what.section(QLatin1Char(':'), 1));
    if (role == QLatin1String("ide")) {
        Ide ide;
        for (int i = 0; i < kLoops; ++i) {
            // Save As gives the chip's program file keys a name of this
            // round's; the timer looks at the selection between rounds.
            ide.prompter.answerFile(korvan::installPath(QStringLiteral("SAMPLES/kf02/p%1.asm").arg(i)));
            ide.desk.pmainwin->item(QStringLiteral("menusaveas"))->trigger();
            ide.ticks(2);
        }
        const korvan::TreeNode* chip = ide.desk.state.selectedchipnode;
        std::printf("fileload=%s\n", qPrintable(korvan::keyValue(chip, QStringLiteral("fileload"))));
        std::printf("boxes=%d\n", int(ide.prompter.boxes().size()));
        return 0;
    }
    korvan::setCrashHook(&childPoint);
    g_killAt = role == QLatin1String("rig-kill") ? n : 0;
    g_fullAt = role == QLatin1String("rig-full") ? n : 0;
    Programmer rig;
    for (int i = 0; i < kLoops; ++i) {
        rig.clockNumber(10 + i);
        rig.toggleLock();
    }
    g_limit.reset();
    const korvan::TreeNode* chip = rig.app.state.selectedchipnode;
    std::printf("clock number=%s\n", qPrintable(korvan::keyValue(chip, QStringLiteral("clock number"))));
    std::printf("otplock=%s\n", qPrintable(korvan::keyValue(chip, QStringLiteral("otplock"))));
    std::printf("shown=%d\n", rig.in<QComboBox>(rig.app.picselecttop.get(), "clocksourcecombobox")->currentIndex());
    std::printf("boxes=%d\n", int(rig.prompter.boxes().size()));
    std::printf("passed=%d\n", g_passed);
    return 0;
}

struct Child {
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    void start(const QString& what)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kRunVariable), what);
        process->setProcessEnvironment(env);
        process->start(QCoreApplication::applicationFilePath(), {});
    }
    // Whether it said it is ready (it waits for the go file then).
    bool ready()
    {
        return korvan::test::waitUntil([this] {
            return process->canReadLine() || process->state() == QProcess::NotRunning
                || (process->waitForReadyRead(10), process->canReadLine());
        }) && process->readLine().trimmed() == "ready";
    }
    // What it printed, by key; empty when it did not end by itself.
    QHash<QString, QString> finish()
    {
        QHash<QString, QString> out;
        if (!process->waitForFinished(korvan::test::kHangBoundMs)) {
            process->kill();
            process->waitForFinished(korvan::test::kHangBoundMs);
            return out;
        }
        out.insert(QStringLiteral("killed"), process->exitStatus() == QProcess::CrashExit ? "1" : "0");
        for (const QString& line : QString::fromLocal8Bit(process->readAllStandardOutput()).split(QLatin1Char('\n')))
            if (line.contains(QLatin1Char('=')))
                out.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));
        return out;
    }
};

} // namespace

class SharedStateTest : public QObject {
    Q_OBJECT
private slots:
    // The programmer puts a release to the system while the IDE runs; the
    // IDE's Saves after it (its copy of the tree still the one it read at
    // its start) leave the object the release named, in the installation's
    // own form, with the options and mask bytes the release gave.
    void aPutToSystemOutlivesTheIdesSaves()
    {
        TestInstall inst;
        Ide ide;
        Programmer rig;
        rig.putReleaseToSystem();
        QCOMPARE(rig.prompter.boxes(), QStringList());
        const QString object = inInstallForm(QStringLiteral("SAMPLES/kf02/back.obj"));
        QCOMPARE(keyIn(inst, "icselect.dat", kKf02, 8, "body4load"), object);
        const Kf02 released = kf02(inst);
        QCOMPARE(released.trees, released.mask);
        for (int i = 0; i < 3; ++i)
            ide.editAndSave(QStringLiteral("; save %1\n").arg(i));
        QCOMPARE(ide.prompter.boxes(), QStringList());
        QCOMPARE(keyIn(inst, "icselect.dat", kKf02, 8, "body4load"), object);
        QCOMPARE(keyIn(inst, "icselectend.dat", kKf02, 8, "body4load"), object);
        QCOMPARE(kf02(inst).trees, released.trees);
        QCOMPARE(kf02(inst).mask, released.mask);
        // A copy of the installation downloads its own object.
        korvan::test::OtherInstall copy(false);
        QVERIFY(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), inst.home() + QStringLiteral("/."), copy.home()}) == 0);
        korvan::test::AtHome there(copy.home());
        QCOMPARE(korvan::localPath(keyIn(inst, "icselect.dat", kKf02, 8, "body4load")),
            copy.path(QStringLiteral("SAMPLES/kf02/back.obj")));
    }

    // A chip chosen in the programmer, then at once an IDE Save (its timer
    // has not looked yet), or the IDE's leaving question answered Yes with
    // the program changed: the files select the chip chosen.
    void aChipChoiceOutlivesTheIdesSave_data()
    {
        QTest::addColumn<bool>("leavingYes");
        QTest::newRow("a Save at once") << false;
        QTest::newRow("the leaving question's Yes") << true;
    }
    void aChipChoiceOutlivesTheIdesSave()
    {
        QFETCH(bool, leavingYes);
        TestInstall inst;
        Ide ide;
        Programmer rig;
        ide.desk.pprogram->programedit()->insertPlainText(QStringLiteral("; unsaved\n"));
        rigtest::chooseChip(rig.app, inst, QStringLiteral("kq02"), 9);
        if (leavingYes) {
            // "chip deselected" first, then the leaving question.
            ide.prompter.answerButton(korvan::Prompter::Ok);
            ide.prompter.answerButton(korvan::Prompter::Yes);
            ide.ticks(20);
            QVERIFY(!ide.desk.pmainwin->isVisible());
            QVERIFY(ide.prompter.last() && ide.prompter.last()->answer == QLatin1String("Yes"));
        } else {
            ide.desk.pmainwin->item(QStringLiteral("menusave"))->trigger();
        }
        for (const char* file : {"icselect.dat", "icselectend.dat"}) {
            QCOMPARE(keyIn(inst, file, QStringLiteral("kq02"), 9, "select"), QStringLiteral("true"));
            QCOMPARE(keyIn(inst, file, kKf02, 8, "select"), QStringLiteral("false"));
        }
        // The IDE's own key (the program it saved) is there too.
        QVERIFY(inst.read(QStringLiteral("SAMPLES/kf02/kf02.asm")).contains("; unsaved"));
        Programmer again;
        QCOMPARE(again.toldAtStart, QStringList());
        QCOMPARE(again.app.state.selectedChipName(), QStringLiteral("kq02"));
    }

    // A hundred clock and lock changes in the programmer, the IDE saving
    // after each: the last change is in the selection tree and the
    // mask-option file, and the next start has nothing to mend.
    void clockAndLockChangesOutliveTheIdesSaves()
    {
        TestInstall inst;
        Ide ide;
        Programmer rig;
        for (int i = 0; i < 100; ++i) {
            if (i % 2)
                rig.toggleLock();
            else
                rig.clockNumber(i % 60);
            ide.editAndSave(QStringLiteral(";%1\n").arg(i));
        }
        QCOMPARE(rig.prompter.boxes(), QStringList());
        QCOMPARE(ide.prompter.boxes(), QStringList());
        const Kf02 now = kf02(inst);
        QCOMPARE(now.trees.value(1), 98 % 60);
        QCOMPARE(now.trees.value(2), 0);  // toggled fifty times
        QCOMPARE(now.trees, now.mask);
        Programmer again;
        QCOMPARE(again.toldAtStart, QStringList());
    }

    // A key the IDE sets again to the value its copy has held since its
    // start is the IDE's change: rigdesk's OBJ And OPT To ROM loads back.obj
    // (and back.opt) as the chip's code (and option file), then the IDE's
    // Assembler makes kf02.obj and kf02.opt again, or its File > Open opens
    // kf02.asm again: both selection files, and both programs, hold the
    // IDE's. And after rigdesk's tree store saved another program file in
    // "fileload", the IDE's File > Save puts its own back.
    void aKeyTheIdeSetsAgainIsWritten_data()
    {
        QTest::addColumn<QString>("ide");
        QTest::newRow("Assembler after load code file") << "assembler";
        QTest::newRow("File > Open after load option and code file") << "open";
        QTest::newRow("File > Save after a tree store's fileload") << "save";
    }
    void aKeyTheIdeSetsAgainIsWritten()
    {
        QFETCH(QString, ide);
        TestInstall inst;
        writeBackFiles(inst);
        Ide desk;
        Programmer rig;
        QStringList keys;
        const QString sample = inInstallForm(QStringLiteral("SAMPLES/kf02/kf02"));
        const QString back = inInstallForm(QStringLiteral("SAMPLES/kf02/back"));
        if (ide == QLatin1String("save")) {
            keys = {QStringLiteral("fileload")};
            rig.saveTree(QStringLiteral("fileload"), back + QStringLiteral(".asm"));
        } else {
            keys = {QStringLiteral("confirmletterbody"), QStringLiteral("confirmletteroption")};
            rig.loadOptionAndCode(inst.path(QStringLiteral("SAMPLES/kf02/back.opt")), inst.path(QStringLiteral("SAMPLES/kf02/back.obj")));
        }
        QCOMPARE(rig.prompter.boxes(), QStringList());
        const auto extension = [](const QString& key) {
            return key == QLatin1String("fileload") ? QStringLiteral(".asm")
                : key == QLatin1String("confirmletterbody") ? QStringLiteral(".obj")
                                                             : QStringLiteral(".opt");
        };
        for (const QString& key : std::as_const(keys))
            QCOMPARE(keyIn(inst, "icselect.dat", kKf02, 8, qPrintable(key)), back + extension(key));
        // The IDE's copy still holds what it read at its start.
        for (const QString& key : std::as_const(keys))
            QCOMPARE(desk.key(qPrintable(key)), sample + extension(key));
        if (ide == QLatin1String("assembler")) {
            desk.run("assemblermenu");
        } else if (ide == QLatin1String("open")) {
            desk.open(inst.path(QStringLiteral("SAMPLES/kf02/kf02.asm")));
        } else {
            desk.desk.pprogram->programedit()->insertPlainText(QStringLiteral("; saved\n"));
            desk.run("menusave");
        }
        QCOMPARE(desk.prompter.boxes(), QStringList());
        for (const QString& key : std::as_const(keys)) {
            for (const char* file : {"icselect.dat", "icselectend.dat"})
                QCOMPARE(keyIn(inst, file, kKf02, 8, qPrintable(key)), sample + extension(key));
            QCOMPARE(desk.key(qPrintable(key)), sample + extension(key));
        }
        QVERIFY(masksAgree(inst));
        // The programmer's next look at the file.
        rigdesk::reloadselectedfilekeys(rig.app.state);
        for (const QString& key : std::as_const(keys))
            QCOMPARE(rig.key(qPrintable(key)), sample + extension(key));
    }

    // Both tree stores save what the user edited in them, merged into the
    // file as it is now. The IDE's "Watch for check" Save Tree over
    // icselect.dat after rigdesk changed the clock, the OTP lock and put a
    // release to the system; rigdesk's View Watch Save Tree after the IDE's
    // Save As gave "fileload" another program: with nothing edited neither
    // undoes the other's keys, and the mask-option file still says what the
    // trees say, the next start mending nothing; with a key edited, that
    // key is saved too. A tree whose chips the user changed by hand is saved
    // whole only once he answered the question that lists what the save
    // puts back.
    void aTreeStoreSavesWhatWasEditedMerged_data()
    {
        QTest::addColumn<QString>("store");   // "ide", "rig"
        QTest::addColumn<QString>("edit");    // "", "key", "frame-no", "frame-yes"
        for (const char* store : {"ide", "rig"}) {
            const QString s = QLatin1String(store);
            QTest::newRow(qPrintable(s + QStringLiteral(", nothing edited"))) << s << "";
            QTest::newRow(qPrintable(s + QStringLiteral(", a key edited"))) << s << "key";
            QTest::newRow(qPrintable(s + QStringLiteral(", a chip renamed, not saved whole"))) << s << "frame-no";
            QTest::newRow(qPrintable(s + QStringLiteral(", a chip renamed, saved whole"))) << s << "frame-yes";
        }
    }
    void aTreeStoreSavesWhatWasEditedMerged()
    {
        QFETCH(QString, store);
        QFETCH(QString, edit);
        TestInstall inst;
        Ide desk;
        Programmer rig;
        // What the other program changes first.
        const QString saveAs = inst.path(QStringLiteral("SAMPLES/kf02/p1.asm"));
        if (store == QLatin1String("ide")) {
            rig.clockNumber(9);
            rig.toggleLock();
            rig.putReleaseToSystem();
            QCOMPARE(rig.prompter.boxes(), QStringList());
        } else {
            desk.saveAs(saveAs);
            QCOMPARE(desk.prompter.boxes(), QStringList());
        }
        const QByteArray before = inst.read(QStringLiteral("icselect.dat"));
        const Kf02 changed = kf02(inst);
        ScriptedPrompter& prompter = store == QLatin1String("ide") ? desk.prompter : rig.prompter;
        korvan::TreeEditBinding* binding = nullptr;
        if (store == QLatin1String("ide")) {
            desk.run("menuwatch");
            binding = desk.desk.pwatch->selectBinding();
        } else {
            rig.app.pkvice->findChild<QAction*>(QStringLiteral("subviewwatch"))->trigger();
            binding = rig.app.pwatchtop->selectBinding;
        }
        korvan::TreeNode* chip = store == QLatin1String("ide") ? desk.desk.state.selectedchipnode : rig.app.state.selectedchipnode;
        if (edit == QLatin1String("key")) {
            saveTreeStore(binding, prompter, inst.path(QStringLiteral("icselect.dat")), chip, QStringLiteral("otpname"),
                QStringLiteral("edited.rom"));
        } else if (edit.startsWith(QLatin1String("frame"))) {
            binding->refresh();
            binding->itemOf(chip->nextSibling())->setText(0, QStringLiteral("renamed"));
            prompter.answerButton(edit == QLatin1String("frame-yes") ? korvan::Prompter::Yes : korvan::Prompter::No);
            saveTreeStore(binding, prompter, inst.path(QStringLiteral("icselect.dat")));
        } else {
            saveTreeStore(binding, prompter, inst.path(QStringLiteral("icselect.dat")));
        }
        if (edit.startsWith(QLatin1String("frame"))) {
            // One question, naming what the whole save puts back.
            const QStringList boxes = prompter.boxes();
            QCOMPARE(boxes.size(), 1);
            QVERIFY2(boxes.at(0).startsWith(korvan::kWholeWriteCaption + QStringLiteral(": ")), qPrintable(boxes.at(0)));
            const QString putBack = store == QLatin1String("ide") ? QStringLiteral("kf02: clock number 9")
                                                                 : QStringLiteral("kf02: fileload ") + inInstallForm(QStringLiteral("SAMPLES/kf02/p1.asm"));
            QVERIFY2(boxes.at(0).contains(putBack), qPrintable(boxes.at(0)));
            if (edit == QLatin1String("frame-no")) {
                QCOMPARE(inst.read(QStringLiteral("icselect.dat")), before);
            } else {
                // Whole, as the user answered: the other's change put back.
                QVERIFY(inst.read(QStringLiteral("icselect.dat")).contains("\t\trenamed\r\n"));
                if (store == QLatin1String("ide"))
                    QCOMPARE(keyIn(inst, "icselect.dat", kKf02, 8, "clock number"), QStringLiteral("4"));
                else
                    QCOMPARE(keyIn(inst, "icselect.dat", kKf02, 8, "fileload"),
                        inInstallForm(QStringLiteral("SAMPLES/kf02/kf02.asm")));
            }
            return;
        }
        QCOMPARE(prompter.boxes(), QStringList());
        if (store == QLatin1String("ide")) {
            QCOMPARE(kf02(inst).trees, changed.trees);
            QCOMPARE(kf02(inst).trees, kf02(inst).mask);
            QCOMPARE(keyIn(inst, "icselect.dat", kKf02, 8, "body4load"), inInstallForm(QStringLiteral("SAMPLES/kf02/back.obj")));
            QCOMPARE(inst.read(QStringLiteral("icselectend.dat")), inst.read(QStringLiteral("icselect.dat")));
        } else {
            QCOMPARE(keyIn(inst, "icselect.dat", kKf02, 8, "fileload"), inInstallForm(QStringLiteral("SAMPLES/kf02/p1.asm")));
            // The IDE's next Save keeps its own program.
            desk.run("menusave");
            QCOMPARE(keyIn(inst, "icselect.dat", kKf02, 8, "fileload"), inInstallForm(QStringLiteral("SAMPLES/kf02/p1.asm")));
        }
        QVERIFY(masksAgree(inst));
        if (edit == QLatin1String("key"))
            QCOMPARE(keyIn(inst, "icselect.dat", kKf02, 8, "otpname"), QStringLiteral("edited.rom"));
        else if (store == QLatin1String("ide"))
            QCOMPARE(inst.read(QStringLiteral("icselect.dat")), before);
        Programmer again;
        QCOMPARE(again.toldAtStart, QStringList());
    }

    // Every command of both programs that changes the shared state files
    // changes them through their one change, under the installation's
    // lock, and a change refused is told each time: with the lock file no
    // lock of this user's programs (a named pipe at its name, refused at
    // once; root's file when the tests run as another user, or another
    // user's when they run as root), or the lock held by another program
    // of this user (refused after a bounded wait), each press leaves the
    // shared files and the mask-option file as they were and tells it in
    // one box naming the lock file, at the first press and at the second.
    // With the lock file cleared the same command changes the files, and
    // says nothing. A command that wrote a shared file by another door
    // would be refused by the file layer in other words, or change the
    // file under a lock it never took.
    void everyStateCommandGoesThroughTheLockedChange_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("lock");  // "fifo", "held", "other user"
        const QStringList rig = {QStringLiteral("chip selection"), QStringLiteral("option choice"),
            QStringLiteral("clock source"), QStringLiteral("clock number"), QStringLiteral("OTP lock"),
            QStringLiteral("OTP body burn"), QStringLiteral("Generate And Put To System"),
            QStringLiteral("load option file"), QStringLiteral("load code file"), QStringLiteral("View Watch Save Tree"),
            QStringLiteral("ICE")};
        const QStringList ide = {QStringLiteral("Save"), QStringLiteral("Save As"), QStringLiteral("Open"),
            QStringLiteral("Assembler"), QStringLiteral("Watch for check Save Tree")};
        for (const QString& c : rig)
            QTest::newRow(qPrintable(QStringLiteral("rigdesk %1, a named pipe").arg(c))) << "rig" << c << "fifo";
        for (const QString& c : ide)
            QTest::newRow(qPrintable(QStringLiteral("emudesk %1, a named pipe").arg(c))) << "ide" << c << "fifo";
        QTest::newRow("rigdesk OTP lock, held") << "rig" << "OTP lock" << "held";
        QTest::newRow("emudesk Save, held") << "ide" << "Save" << "held";
        QTest::newRow("rigdesk option choice, another user's file") << "rig" << "option choice" << "other user";
        QTest::newRow("emudesk Assembler, another user's file") << "ide" << "Assembler" << "other user";
    }
    void everyStateCommandGoesThroughTheLockedChange()
    {
        QFETCH(QString, program);
        QFETCH(QString, command);
        QFETCH(QString, lock);
        if (lock == QLatin1String("other user") && ::geteuid() != 0)
            QSKIP("a lock file of another user can only be made by root (the named pipe rows refuse the same way)");
        TestInstall inst;
        writeBackFiles(inst);
        std::unique_ptr<Ide> ide;
        std::unique_ptr<Programmer> rig;
        if (program == QLatin1String("ide"))
            ide = std::make_unique<Ide>();
        else
            rig = std::make_unique<Programmer>();
        ScriptedPrompter& prompter = ide ? ide->prompter : rig->prompter;
        int presses = 0;
        const auto press = [&] {
            ++presses;
            if (rig) {
                rigdesk::RigdeskApp& app = rig->app;
                if (command == QLatin1String("chip selection"))
                    rigtest::chooseChip(app, inst, QStringLiteral("kq02"), 9);
                else if (command == QLatin1String("option choice"))
                    app.picselecttop->findChild<rigdesk::RadioGroup*>(QStringLiteral("optiongroup0"))->item(1)->click();
                else if (command == QLatin1String("clock source"))
                    app.picselecttop->findChild<rigdesk::RadioGroup*>(QStringLiteral("clocksourceradiogroup"))->item(1)->click();
                else if (command == QLatin1String("clock number"))
                    rig->clockNumber(9);
                else if (command == QLatin1String("OTP lock"))
                    rig->toggleLock();
                else if (command == QLatin1String("OTP body burn"))
                    rig->in<QPushButton>(app.potpconfigure.get(), "otpbodytoggle")->click();
                else if (command == QLatin1String("Generate And Put To System"))
                    rig->putReleaseToSystem();
                else if (command == QLatin1String("load option file"))
                    rig->loadOptionAndCode(inst.path(QStringLiteral("SAMPLES/kf02/back.opt")), QString());
                else if (command == QLatin1String("load code file"))
                    rig->loadOptionAndCode(QString(), inst.path(QStringLiteral("SAMPLES/kf02/back.obj")));
                else if (command == QLatin1String("ICE"))
                    app.pkvice->item(QStringLiteral("mainice"))->trigger();
                else
                    rig->saveTree(QStringLiteral("otpname"), QStringLiteral("edited%1.rom").arg(presses));
                return;
            }
            if (command == QLatin1String("Save")) {
                ide->desk.pprogram->programedit()->insertPlainText(QStringLiteral("; saved\n"));
                ide->run("menusave");
            } else if (command == QLatin1String("Save As")) {
                ide->saveAs(inst.path(QStringLiteral("SAMPLES/kf02/p%1.asm").arg(presses)));
            } else if (command == QLatin1String("Open")) {
                ide->open(inst.path(QStringLiteral("SAMPLES/kf02/kf02.asm")));
            } else if (command == QLatin1String("Assembler")) {
                ide->run("assemblermenu");
            } else {
                ide->saveTree(QStringLiteral("otpname"), QStringLiteral("edited%1.rom").arg(presses));
            }
        };
        // The selection window shows kf02's options and clock (the chip
        // chosen there, as a user does before he clicks them).
        if (rig && command != QLatin1String("chip selection"))
            rigtest::chooseChip(rig->app, inst, kKf02, 8);
        // Set the key the IDE's commands set to another value first, so that
        // each of them has a change to save.
        if (ide) {
            korvan::Tree tree;
            QVERIFY(tree.load(inst.path(QStringLiteral("icselect.dat"))));
            const auto place = rigtest::placeOf(inst, kKf02, 8);
            korvan::TreeNode* chip = korvan::chipAt(tree, place.first, place.second);
            for (const char* key : {"fileload", "confirmletterbody", "confirmletteroption"})
                korvan::writeKey(chip, QLatin1String(key), QStringLiteral("elsewhere"));
            QVERIFY(korvan::test::saveStateTree(tree, inst.path(QStringLiteral("icselect.dat"))));
        }
        const QStringList files = {QStringLiteral("icselect.dat"), QStringLiteral("icselectend.dat"),
            QStringLiteral("opticselect.dat"), QStringLiteral("systemstatus.dat"), kMask};
        const auto bytes = [&] {
            QList<QByteArray> out;
            for (const QString& f : files)
                out << inst.read(f);
            return out;
        };
        const QString lockPath = korvan::StateFilesLock::path();
        const QByteArray lockName = QFile::encodeName(lockPath);
        std::unique_ptr<korvan::test::FifoInPlace> fifo;
        int held = -1;
        if (lock == QLatin1String("fifo")) {
            fifo = std::make_unique<korvan::test::FifoInPlace>(lockPath);
        } else if (lock == QLatin1String("held")) {
            held = ::open(lockName.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            QVERIFY(held >= 0 && ::flock(held, LOCK_EX | LOCK_NB) == 0);
        } else {
            inst.write(QFileInfo(lockPath).fileName(), QByteArray());
            QCOMPARE(::chmod(lockName.constData(), 0666), 0);
            QCOMPARE(::chown(lockName.constData(), 65534, 65534), 0);
        }
        const QList<QByteArray> before = bytes();
        // (ICE's first press starts the IDE, whose key 0 is what is refused:
        // a second press finds it running.)
        const int attempts = command == QLatin1String("ICE") ? 1 : 2;
        for (int attempt = 1; attempt <= attempts; ++attempt) {
            prompter.clear();
            press();
            const QStringList boxes = prompter.boxes();
            QVERIFY2(boxes.size() == 1 && boxes.at(0).contains(lockPath + QStringLiteral(": ")),
                qPrintable(QStringLiteral("press %1: ").arg(attempt) + boxes.join(QStringLiteral(" | "))));
            for (qsizetype i = 0; i < files.size(); ++i)
                QVERIFY2(inst.read(files.at(i)) == before.at(i), qPrintable(files.at(i)));
        }
        // The lock this user's again: the command changes the files.
        fifo.reset();
        if (held >= 0)
            ::close(held);
        QFile::remove(lockPath);
        if (command == QLatin1String("ICE"))
            rig = std::make_unique<Programmer>();  // its IDE gone: a programmer started anew
        ScriptedPrompter& now = ide ? ide->prompter : rig->prompter;
        now.clear();
        press();
        QCOMPARE(now.boxes(), QStringList());
        QVERIFY(bytes() != before);
    }

    // The sequences above with the programs as two processes, each as the
    // user starts it: the program whose command comes second started first
    // (its copy of the trees from before the other's command), the other's
    // command run and ended, then the second's. Each key holds the value of
    // the last command that set it, in both files and both programs, and
    // the mask-option file says what the trees say.
    void theSequencesAsTwoProcesses_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("Assembler after load code file") << "now-rig:code" << "then-ide:assembler";
        QTest::newRow("File > Open after load code file") << "now-rig:code" << "then-ide:open";
        QTest::newRow("the IDE's Save Tree after clock, lock and release") << "now-rig:release" << "then-ide:savetree";
        QTest::newRow("rigdesk's Save Tree after Save As") << "now-ide:saveas" << "then-rig:savetree";
    }
    void theSequencesAsTwoProcesses()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        TestInstall inst;
        writeBackFiles(inst);
        Child later;
        Child now;
        later.start(second);
        QVERIFY2(later.ready(), "the second program did not start");
        now.start(first);
        const QHash<QString, QString> firstSaw = now.finish();
        QCOMPARE(firstSaw.value(QStringLiteral("boxes")), QStringLiteral("0"));
        const Kf02 afterFirst = kf02(inst);
        inst.write(QLatin1String(kGoFile), QByteArray());
        const QHash<QString, QString> secondSaw = later.finish();
        QCOMPARE(secondSaw.value(QStringLiteral("boxes")), QStringLiteral("0"));
        const QString sample = inInstallForm(QStringLiteral("SAMPLES/kf02/kf02"));
        if (second.endsWith(QLatin1String("assembler")) || second.endsWith(QLatin1String("open"))) {
            for (const auto& [key, extension] : {std::pair{"confirmletterbody", ".obj"}, std::pair{"confirmletteroption", ".opt"}}) {
                for (const char* file : {"icselect.dat", "icselectend.dat"})
                    QCOMPARE(keyIn(inst, file, kKf02, 8, key), sample + QLatin1String(extension));
                QCOMPARE(secondSaw.value(QLatin1String(key)), sample + QLatin1String(extension));
            }
        } else if (second.endsWith(QLatin1String("ide:savetree"))) {
            QCOMPARE(kf02(inst).trees, afterFirst.trees);
            QCOMPARE(kf02(inst).trees.value(1), 9);
            QCOMPARE(keyIn(inst, "icselect.dat", kKf02, 8, "body4load"), inInstallForm(QStringLiteral("SAMPLES/kf02/back.obj")));
            QCOMPARE(inst.read(QStringLiteral("icselectend.dat")), inst.read(QStringLiteral("icselect.dat")));
        } else {
            QCOMPARE(keyIn(inst, "icselect.dat", kKf02, 8, "fileload"), inInstallForm(QStringLiteral("SAMPLES/kf02/p1.asm")));
            QCOMPARE(secondSaw.value(QStringLiteral("fileload")), inInstallForm(QStringLiteral("SAMPLES/kf02/p1.asm")));
        }
        QCOMPARE(kf02(inst).trees, kf02(inst).mask);
        QVERIFY(masksAgree(inst));
        // The programs started next read what the last commands set, and
        // find nothing to mend.
        Programmer again;
        QCOMPARE(again.toldAtStart, QStringList());
        if (second.endsWith(QLatin1String("assembler")) || second.endsWith(QLatin1String("open")))
            QCOMPARE(again.key("confirmletterbody"), sample + QStringLiteral(".obj"));
    }

    // The programmer and the IDE as two processes, each changing its own
    // keys in a loop while the other saves: every key holds the last value
    // its program saved, the trees and the mask-option file say one thing,
    // the pair of selection files one chip. The programmer is run whole,
    // killed at each of the first steps of its saves, or short of disk at
    // each of its first new files; after a kill a restart mends what the
    // kill cut short and says so once, and the IDE's keys stand.
    void twoProcessesChangingTheirOwnKeys_data()
    {
        QTest::addColumn<QString>("rig");
        QTest::newRow("whole") << "rig";
        for (int n = 1; n <= 12; ++n)
            QTest::newRow(qPrintable(QStringLiteral("killed at step %1").arg(n))) << QStringLiteral("rig-kill:%1").arg(n);
        for (int n = 1; n <= 6; ++n)
            QTest::newRow(qPrintable(QStringLiteral("disk full at file %1").arg(n))) << QStringLiteral("rig-full:%1").arg(n);
    }
    void twoProcessesChangingTheirOwnKeys()
    {
        QFETCH(QString, rig);
        TestInstall inst;
        Child ideRun;
        Child rigRun;
        ideRun.start(QStringLiteral("ide"));
        rigRun.start(rig);
        const QHash<QString, QString> ide = ideRun.finish();
        const QHash<QString, QString> programmer = rigRun.finish();
        QVERIFY2(!ide.isEmpty() && ide.value(QStringLiteral("killed")) == QLatin1String("0"), "the IDE did not end");
        QCOMPARE(ide.value(QStringLiteral("boxes")), QStringLiteral("0"));
        QCOMPARE(keyIn(inst, "icselect.dat", kKf02, 8, "fileload"), ide.value(QStringLiteral("fileload")));
        QCOMPARE(ide.value(QStringLiteral("fileload")), inInstallForm(QStringLiteral("SAMPLES/kf02/p%1.asm").arg(kLoops - 1)));
        const bool killed = programmer.value(QStringLiteral("killed")) == QLatin1String("1");
        if (!killed) {
            QVERIFY2(!programmer.isEmpty(), "the programmer did not end");
            QCOMPARE(keyIn(inst, "icselect.dat", kKf02, 8, "clock number"), programmer.value(QStringLiteral("clock number")));
            QCOMPARE(keyIn(inst, "icselect.dat", kKf02, 8, "otplock"), programmer.value(QStringLiteral("otplock")));
            // What the window shows is what was saved.
            QCOMPARE(programmer.value(QStringLiteral("shown")), programmer.value(QStringLiteral("clock number")));
            QCOMPARE(kf02(inst).trees, kf02(inst).mask);
            if (rig == QLatin1String("rig"))
                QCOMPARE(programmer.value(QStringLiteral("boxes")), QStringLiteral("0"));
            else if (rig.startsWith(QLatin1String("rig-full")))
                QCOMPARE(programmer.value(QStringLiteral("boxes")), QStringLiteral("1"));
        }
        QCOMPARE(inst.read(QStringLiteral("icselectend.dat")).isEmpty(), false);
        // The next start: at most the cut-short pair mended, told once each.
        Programmer again;
        for (const QString& told : again.toldAtStart)
            QVERIFY2(told.startsWith(rigdesk::kMaskPairCaption + QStringLiteral(": "))
                    || told.startsWith(korvan::kSelectionPairCaption + QStringLiteral(": ")),
                qPrintable(told));
        QVERIFY(killed || again.toldAtStart.isEmpty());
        QCOMPARE(kf02(inst).trees, kf02(inst).mask);
        QCOMPARE(rigtest::keyInFile(inst, QStringLiteral("icselect.dat"), kKf02, 8, QStringLiteral("fileload")),
            ide.value(QStringLiteral("fileload")));
        QCOMPARE(rigtest::keyInFile(inst, QStringLiteral("icselectend.dat"), kKf02, 8, QStringLiteral("select")),
            QStringLiteral("true"));
    }
};

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(kRunVariable)) {
        QApplication app(argc, argv);
        return childRun(qEnvironmentVariable(kRunVariable));
    }
    return korvan::test::runTests<SharedStateTest>(argc, argv);
}

#include "test_sharedstate.moc"
