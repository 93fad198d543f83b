// What a program killed outright (kill -9) leaves behind, and what the next
// starts make of it, through the programs' own objects.
//
// Each kind of save and selection below runs in a child process (this test
// program run again, see main) on a copy of the demo installation, killed
// with SIGKILL at one of the save layer's crash points (korvan::CrashPoint:
// the new file made, its bytes written, its name given), every point of the
// kind in turn: the kills are where a kill changes what is on the disk, each
// once, the same on every run. After each kill, the programmer and the IDE
// start on what it left (in either order) and must find:
//   - every state file whole: as it was before the kind ran, or as the whole
//     run leaves it;
//   - the chip selection's pair naming one chip, or told (once, in a box
//     naming both files and the chip kept), and no other box;
//   - the trees (its options, its clock keys and OTP lock) and the selected
//     chip's mask-option file saying one thing, or told (once, in a box
//     naming the files) and mended from the trees;
//   - an IDE that stays open (or closes with a box saying why);
//   - nothing left of the saves that never ended, once it is old enough to
//     be taken for a leftover.
// Beside the table: the chip selection that ends an IDE started for
// another chip, told in a box; two IDEs started by hand on one folder.
#include "emudesk/shell/forms/allwindows.h"
#include "emudesk/shell/forms/deskrun.h"
#include "emudesk/shell/forms/tpmainwin.h"
#include "emudesk/shell/startup.h"
#include "emudesk/shell/systemtimer.h"
#include "emudesk/state/windowplaces.h"
#include "rigdesk/builders/maskoptionhook.h"
#include "rigdesk/shell/forms/choosechip.h"
#include "rigdesk/shell/forms/rigdeskapp.h"
#include "rigdesk/shell/forms/shellwindows.h"
#include "rigdesk/shell/forms/tpicselecttop.h"
#include "rigdesk/shell/forms/tpkvice.h"
#include "rigdesk/state/forms/radiogroup.h"

#include "shared/crashpoint.h"
#include "shared/forms/treeeditbinding.h"
#include "shared/hextext.h"
#include "shared/installfolder.h"
#include "shared/messagebus.h"
#include "shared/selectiontree.h"
#include "shared/statusfile.h"
#include "shared/textfile.h"
#include "support/boardports.h"
#include "support/manualclock.h"
#include "support/oddfiles.h"
#include "support/recordinglauncher.h"
#include "support/scriptedprompter.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include <QAction>
#include <QApplication>
#include <QDirIterator>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QTreeWidgetItem>
#include <QScopeGuard>

#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using korvan::Prompter;
using korvan::ScriptedPrompter;
using korvan::test::TestInstall;

namespace {

const char kCrashRunVariable[] = "KORVAN_TEST_CRASH_RUN";

// The kinds of save and selection, as a user makes them.
const QStringList kKinds = {
    QStringLiteral("chip selection"),    // rigdesk's Select IC: the tree, its copy (and what else it saves)
    QStringLiteral("programmer start"),  // rigdesk's start: the status file and its end copy
    QStringLiteral("IDE Save As"),       // the program file, the selection tree's keys
    QStringLiteral("IDE exit"),          // the window places, the status file and its end copy
    QStringLiteral("option click"),      // rigdesk's option group: the option tree and the mask-option file
    QStringLiteral("IDE Assembler"),     // the 4-bit path's work files, its outputs, the selection tree's keys
    QStringLiteral("clock click"),       // rigdesk's clock source: the selection tree and the mask-option file
    QStringLiteral("OTP lock toggle"),   // rigdesk's OTP lock: the selection tree and the mask-option file
    // A hand edit in rigdesk's tree store, taken to its file by a later
    // save: kf02's clock number by the OTP Body toggle's save of the
    // selection tree, its option 1 by Save Tree over the option tree.
    QStringLiteral("tree store key"),
    QStringLiteral("tree store option"),
};

// The kinds that change what kf02's mask-option bytes are built from (its
// option 1, its clock source and number, its OTP lock) in rigdesk.
const QStringList kMaskChanges = {QStringLiteral("option click"), QStringLiteral("clock click"),
    QStringLiteral("OTP lock toggle"), QStringLiteral("tree store key"), QStringLiteral("tree store option")};

// What a killed 4-bit assembly leaves in the project folder, until the next
// start of the IDE removes it.
const QString kAssemblyScratch = QStringLiteral("SAMPLES/kf02/TEMPfalse.ASM");

// The state files whose whole bytes the table compares.
const QStringList kStateFiles = {QStringLiteral("icselect.dat"), QStringLiteral("icselectend.dat"),
    QStringLiteral("opticselect.dat"), QStringLiteral("systemstatus.dat"), QStringLiteral("systemstatusend.dat"),
    QStringLiteral("icwinpos.dat"), QStringLiteral("icwinposinc.dat")};

// --- the child: one kind run, killed at its n-th crash point --------------

int g_killAt = 0;
int g_passed = 0;
bool g_armed = false;

void countPoint(korvan::CrashPoint point, const QByteArray&)
{
    if (!g_armed || point == korvan::CrashPoint::BusBound)
        return;
    if (++g_passed == g_killAt)
        ::raise(SIGKILL);
}

// The place of the chip of that name and type in the installation's tree.
QPair<int, int> placeInHome(const QString& name, int type)
{
    korvan::Tree tree;
    if (!tree.load(korvan::installPath(QStringLiteral("icselect.dat"))))
        return {-1, -1};
    const korvan::TreeNode* chip = rigtest::findChip(tree, name, type);
    return chip ? qMakePair(chip->parent()->index(), chip->index()) : qMakePair(-1, -1);
}

// Runs the kind of "kind:n", killed at its n-th crash point (n 0: never);
// prints how many points it passed.
int crashRun(const QString& killPoint)
{
    const QString kind = killPoint.section(QLatin1Char(':'), 0, 0);
    g_killAt = killPoint.section(QLatin1Char(':'), 1, 1).toInt();
    korvan::setCrashHook(&countPoint);
    ScriptedPrompter prompter;
    korvan::RecordingLauncher launcher;
    korvan::ManualClock clock;
    if (kind == kKinds.at(0)) {
        rigdesk::RigdeskApp app(prompter, launcher, clock);
        app.pkvice->show();
        const auto place = placeInHome(QStringLiteral("kq02"), 9);
        g_armed = true;
        rigtest::chooseChipAt(app, place.first, place.second);
    } else if (kind == kKinds.at(1)) {
        g_armed = true;
        rigdesk::RigdeskApp app(prompter, launcher, clock);
        app.pkvice->show();
    } else if (kMaskChanges.contains(kind)) {
        rigdesk::RigdeskApp app(prompter, launcher, clock);
        app.pkvice->show();
        const auto place = placeInHome(QStringLiteral("kf02"), 8);
        rigtest::chooseChipAt(app, place.first, place.second);
        auto* option = app.picselecttop->findChild<rigdesk::RadioGroup*>(QStringLiteral("optiongroup0"));
        auto* source = app.picselecttop->findChild<rigdesk::RadioGroup*>(QStringLiteral("clocksourceradiogroup"));
        auto* lock = app.potpconfigure->findChild<QPushButton*>(QStringLiteral("otplockvaluetoggle"));
        auto* body = app.potpconfigure->findChild<QPushButton*>(QStringLiteral("otpbodytoggle"));
        if (!option || !source || !lock || !body)
            return 2;
        // The hand edits in the tree store, which change nothing on disk.
        if (kind == QLatin1String("tree store key") || kind == QLatin1String("tree store option"))
            app.pkvice->item(QStringLiteral("subviewwatch"))->trigger();
        if (kind == QLatin1String("tree store key")) {
            korvan::TreeNode* number = korvan::keyValueNode(app.state.selectedchipnode, QStringLiteral("clock number"));
            app.pwatchtop->selectBinding->itemOf(number)->setText(0, QStringLiteral("8"));
        } else if (kind == QLatin1String("tree store option")) {
            korvan::TreeEditBinding* tree = app.pwatchtop->microBinding;
            tree->selectNode(app.state.selectedoptionnode->child(0)->child(0)->firstChild());
            tree->popup()->findChild<QAction*>(QStringLiteral("deletetree"))->trigger();
            tree->selectNode(app.state.selectedoptionnode->child(0)->child(1));
            tree->popup()->findChild<QAction*>(QStringLiteral("addtree"))->trigger();
            prompter.answerFile(korvan::installPath(QStringLiteral("opticselect.dat")));
        }
        g_armed = true;
        if (kind == QLatin1String("option click"))
            option->item(1)->click();
        else if (kind == QLatin1String("clock click"))
            source->item(1)->click();
        else if (kind == QLatin1String("OTP lock toggle"))
            lock->click();
        else if (kind == QLatin1String("tree store key"))
            body->click();
        else
            app.pwatchtop->microBinding->popup()->findChild<QAction*>(QStringLiteral("savetree"))->trigger();
    } else {
        boardsim::InProcessBoards boards;
        emudesk::Emudesk desk(prompter, clock);
        desk.pmainwin->show();
        if (kind == kKinds.at(2)) {
            prompter.answerFile(korvan::installPath(QStringLiteral("SAMPLES/kf02/saved.asm")));
            g_armed = true;
            desk.pmainwin->item(QStringLiteral("menusaveas"))->trigger();
        } else if (kind == kKinds.at(5)) {
            g_armed = true;
            if (!emudesk::test::assemblyEnds(desk, clock))
                std::fprintf(stderr, "the assembly did not end\n");
        } else {
            desk.frameOf(desk.pmemory)->setGeometry(33, 44, 300, 200);
            g_armed = true;
            desk.pmainwin->item(QStringLiteral("menuexit"))->trigger();
        }
    }
    std::printf("%d\n", g_passed);
    return 0;
}

// --- the parent -----------------------------------------------------------

struct Run {
    bool killed = false;
    int passed = -1;
    QString output;
};

Run runKind(const QString& kind, int killAt)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kCrashRunVariable), QStringLiteral("%1:%2").arg(kind).arg(killAt));
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), {});
    Run run;
    if (!p.waitForFinished(korvan::test::kHangBoundMs)) {
        p.kill();
        p.waitForFinished(korvan::test::kHangBoundMs);
        run.output = QStringLiteral("hung");
        return run;
    }
    run.killed = p.exitStatus() == QProcess::CrashExit;
    bool ok = false;
    run.passed = QString::fromLatin1(p.readAllStandardOutput()).trimmed().toInt(&ok);
    if (!ok)
        run.passed = -1;
    run.output = QString::fromLocal8Bit(p.readAllStandardError());
    return run;
}

// What the installation holds before a kind runs: for the programmer's
// start, the status file of an IDE that was open (its key 0 "1"), which the
// start sets to "0" (a start finding every key as it sets it writes nothing).
void prepare(const QString& kind, const TestInstall& inst)
{
    if (kind != kKinds.at(1))
        return;
    korvan::Tree status;
    KORVAN_EXPECT(status.load(inst.path(QStringLiteral("systemstatus.dat"))));
    status.first()->child(korvan::StatusFile::IceOpen)->firstChild()->setText(QStringLiteral("1"));
    KORVAN_EXPECT(korvan::test::saveStateTree(status, inst.path(QStringLiteral("systemstatus.dat"))));
}

// The bytes of the state files, the installation's own folder in them (a
// path the IDE keeps) written as "<home>": installations compare.
QHash<QString, QByteArray> stateBytes(const TestInstall& inst)
{
    QHash<QString, QByteArray> out;
    for (const QString& name : kStateFiles)
        out.insert(name, inst.read(name).replace(QFile::encodeName(inst.home()), "<home>"));
    return out;
}

// The files left of saves that never ended, anywhere in the installation.
QStringList leftovers(const QString& home)
{
    QStringList out;
    QDirIterator it(home, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (korvan::isSaveLeftoverName(it.fileName()))
            out << path;
    }
    return out;
}

// The time passes: what a killed save left is as old as a leftover is.
void ageLeftovers(const QString& home)
{
    for (const QString& path : leftovers(home)) {
        const struct timespec when[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
        ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), when, AT_SYMLINK_NOFOLLOW);
    }
}

// The chip each file of the selection pair selects ("group/chip name").
QString selectedIn(const QString& path)
{
    korvan::Tree tree;
    if (!tree.load(path))
        return QStringLiteral("unread");
    const korvan::SelectedChip chip = korvan::findSelectedChip(tree);
    return chip.valid() ? QStringLiteral("%1/%2 %3").arg(chip.group).arg(chip.chip).arg(chip.chipNode->text())
                        : QStringLiteral("none");
}

// kf02's pair as each file says it: in the trees its option 1 (the choice),
// clock source, clock number and OTP lock; in its mask-option file the bits
// that carry them (line 2's first byte: bit 1 set on option 1's first
// choice, bit 0 the lock; line 1 the clock number byte, then the clock flag
// byte, bit 6 set for clock source 1).
struct OptionPair {
    QList<int> tree;
    QList<int> mask;
    [[nodiscard]] bool apart() const { return tree != mask; }
};

OptionPair kf02Pair(const TestInstall& inst)
{
    OptionPair out;
    korvan::Tree options;
    korvan::Tree selection;
    if (options.load(inst.path(QStringLiteral("opticselect.dat")))
        && selection.load(inst.path(QStringLiteral("icselect.dat")))) {
        const korvan::TreeNode* chip = korvan::chipAt(selection, 5, 1);
        out.tree = {korvan::chosenChoice(korvan::chipAt(options, 5, 1)->child(0)),
            korvan::keyValue(chip, QStringLiteral("clock source")).toInt(),
            korvan::keyValue(chip, QStringLiteral("clock number")).toInt(),
            korvan::keyValue(chip, QStringLiteral("otplock")).toInt()};
    }
    QStringList mask;
    if (korvan::readTextLines(inst.path(QStringLiteral("KFX/KF02/kf02mask.hex")), mask)) {
        const int a = korvan::hextobyte(mask.value(1).mid(9, 2));
        out.mask = {(a & 0x02) ? 0 : 1, (korvan::hextobyte(mask.value(0).mid(11, 2)) & 0x40) ? 1 : 0,
            korvan::hextobyte(mask.value(0).mid(9, 2)), a & 0x01};
    }
    return out;
}

// The programmer and the IDE start on what the kill left, in the order
// given, the IDE's timer runs two seconds; what each said.
struct Starts {
    ScriptedPrompter rigPrompter;
    ScriptedPrompter idePrompter;
    korvan::RecordingLauncher launcher;
    korvan::ManualClock clock;
    boardsim::InProcessBoards boards;
    std::unique_ptr<rigdesk::RigdeskApp> rig;
    std::unique_ptr<emudesk::Emudesk> ide;
    bool ideClosed = false;

    void run(bool ideFirst)
    {
        const auto startRig = [this] {
            rig = std::make_unique<rigdesk::RigdeskApp>(rigPrompter, launcher, clock);
            rig->pkvice->show();
        };
        const auto startIde = [this] {
            ide = std::make_unique<emudesk::Emudesk>(idePrompter, clock);
            ide->pmainwin->show();
        };
        if (ideFirst) {
            startIde();
            startRig();
        } else {
            startRig();
            startIde();
        }
        for (int i = 0; i < 20 && ide->pmainwin->isVisible(); ++i) {
            clock.advance(emudesk::SystemTimer::kIntervalMs);
            ide->pmainwin->systemtimerTimer();
        }
        ideClosed = !ide->pmainwin->isVisible();
    }
    QStringList boxes() const
    {
        QStringList out;
        for (const auto* p : {&rigPrompter, &idePrompter})
            for (const auto& r : p->records)
                out << r.caption + QStringLiteral(": ") + r.text;
        return out;
    }
};

} // namespace

class KillTest : public QObject {
    Q_OBJECT
private slots:
    // Every kind, killed at each of its crash points.
    void whatAKillLeavesIsWholeAndTold_data()
    {
        QTest::addColumn<QString>("kind");
        // Each kind is a run of kills and starts: the kinds are spread over
        // the shards CTest runs side by side.
        for (int row = 0; row < kKinds.size(); ++row)
            if (korvan::test::inShard(row))
                QTest::newRow(qPrintable(kKinds.at(row))) << kKinds.at(row);
    }
    void whatAKillLeavesIsWholeAndTold()
    {
        QFETCH(QString, kind);
        // The kind run whole: the bytes it leaves, and how many points it
        // passes.
        QHash<QString, QByteArray> before;
        QHash<QString, QByteArray> after;
        int points = 0;
        {
            TestInstall whole;
            prepare(kind, whole);
            before = stateBytes(whole);
            const Run run = runKind(kind, 0);
            QVERIFY2(!run.killed && run.passed > 0, qPrintable(run.output));
            points = run.passed;
            after = stateBytes(whole);
            QVERIFY(leftovers(whole.home()).isEmpty());
        }
        QStringList failures;
        int mended = 0;
        for (int n = 1; n <= points; ++n) {
            TestInstall inst;
            prepare(kind, inst);
            const Run run = runKind(kind, n);
            QVERIFY2(run.killed, qPrintable(QStringLiteral("not killed at point %1: %2").arg(n).arg(run.output)));
            const QString at = QStringLiteral("killed at point %1 of %2: ").arg(n).arg(points);
            // Every state file whole, old or new.
            const QHash<QString, QByteArray> left = stateBytes(inst);
            for (const QString& name : kStateFiles) {
                const QByteArray now = left.value(name);
                if (now != before.value(name) && now != after.value(name))
                    failures << at + name + QStringLiteral(" is neither as it was nor as the whole run leaves it");
            }
            const bool apart = selectedIn(inst.path(QStringLiteral("icselect.dat")))
                != selectedIn(inst.path(QStringLiteral("icselectend.dat")));
            const bool optionsApart = kf02Pair(inst).apart();
            ageLeftovers(inst.home());
            Starts starts;
            starts.run(n % 2 == 0);
            // One chip and one choice, each told once when it was mended, and
            // nothing else told.
            const QStringList boxes = starts.boxes();
            const QStringList mends = boxes.filter(korvan::kSelectionPairCaption + QStringLiteral(": "));
            const QStringList optionMends = boxes.filter(rigdesk::kMaskPairCaption + QStringLiteral(": "));
            mended += mends.size() + optionMends.size();
            if (mends.size() != (apart ? 1 : 0) || optionMends.size() != (optionsApart ? 1 : 0)
                || boxes.size() != mends.size() + optionMends.size())
                failures << at + QStringLiteral("told: ") + boxes.join(QStringLiteral(" | "));
            if (selectedIn(inst.path(QStringLiteral("icselect.dat")))
                != selectedIn(inst.path(QStringLiteral("icselectend.dat"))))
                failures << at + QStringLiteral("the selection pair names two chips");
            if (kf02Pair(inst).apart())
                failures << at + QStringLiteral("the trees and the mask-option file say two things");
            if (starts.ideClosed)
                failures << at + QStringLiteral("the IDE closed");
            // The starts took what the saves left, and what the assembly did.
            if (const QStringList left = leftovers(inst.home()); !left.isEmpty())
                failures << at + QStringLiteral("left behind: ") + left.join(QLatin1Char(' '));
            if (QFileInfo::exists(inst.path(kAssemblyScratch)))
                failures << at + QStringLiteral("left behind: ") + kAssemblyScratch;
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
        // The chip selection's copy comes after its tree, the mask-option
        // file after the trees: some kills fall between them, and those were
        // mended.
        if (kind == kKinds.at(0) || kMaskChanges.contains(kind))
            QVERIFY(mended > 0);
    }

    // The programmer selects another chip while the IDE started for kf02
    // runs: the IDE says so in a box and closes (it closed with a line on
    // standard error only).
    void anIdeForAnotherChipClosesWithABox()
    {
        TestInstall inst;
        ScriptedPrompter rigPrompter;
        korvan::RecordingLauncher launcher;
        korvan::ManualClock clock;
        rigdesk::RigdeskApp rig(rigPrompter, launcher, clock);
        rig.pkvice->show();
        boardsim::InProcessBoards boards;
        ScriptedPrompter idePrompter;
        emudesk::Emudesk ide(idePrompter, clock);
        ide.pmainwin->show();
        const auto ticks = [&](int n) {
            for (int i = 0; i < n; ++i) {
                clock.advance(emudesk::SystemTimer::kIntervalMs);
                ide.pmainwin->systemtimerTimer();
            }
        };
        ticks(20);
        QVERIFY(ide.pmainwin->isVisible());
        rigtest::chooseChip(rig, inst, QStringLiteral("kq02"), 9);
        ticks(10);
        QVERIFY(!ide.pmainwin->isVisible());
        QCOMPARE(idePrompter.records.size(), 1);
        QCOMPARE(idePrompter.records.at(0).caption, emudesk::timertext::kDeselectedCaption);
        QCOMPARE(idePrompter.records.at(0).text,
            emudesk::timertext::deselected(inst.path(QStringLiteral("icselectend.dat")), QStringLiteral("kf02"),
                QStringLiteral("kq02")));
    }

    // emudesk started by hand while an IDE runs on the folder: the running
    // one comes to the front, the second says so and ends (two IDE windows
    // ran on one board port). On the bus; and, where the bus cannot be
    // used, by the IDE's lock in the folder.
    void aSecondIdeByHandBringsTheFirstForward()
    {
        TestInstall inst;
        boardsim::InProcessBoards boards;
        ScriptedPrompter prompter;
        korvan::ManualClock clock;
        emudesk::Emudesk first(prompter, clock);
        first.pmainwin->show();
        const QString ide = korvan::MessageBus::ideCaption();
        QCOMPARE(korvan::MessageBus::owners(ide), QList<qint64>{QCoreApplication::applicationPid()});

        // The check a start runs, here.
        first.pmainwin->hide();
        ScriptedPrompter second;
        {
            korvan::FolderLock claim;
            QVERIFY(emudesk::refuseSecondStart(second, claim));
        }
        QCOMPARE(second.texts(),
            QStringList{QStringLiteral("The ICE window (process %1) already runs on the installation folder\n %2\n it is "
                                       "brought to the front; this second start ends.\n")
                            .arg(QCoreApplication::applicationPid())
                            .arg(inst.home())});
        QVERIFY(korvan::test::waitUntil([&] { return first.pmainwin->isVisible(); }));

        // The built program started by hand: the first comes forward, and
        // the second never comes on the bus.
        first.pmainwin->hide();
        QProcess byHand;
        byHand.start(korvan::test::programFolder() + QStringLiteral("/emudesk"), {});
        QVERIFY(byHand.waitForStarted());
        const auto end = qScopeGuard([&] {
            byHand.kill();
            byHand.waitForFinished();
        });
        QVERIFY(korvan::test::waitUntil([&] { return first.pmainwin->isVisible(); }, 20000));
        QCOMPARE(korvan::MessageBus::owners(ide), QList<qint64>{QCoreApplication::applicationPid()});
        // Its box waits for a user here; it holds the IDE's lock until it
        // ends.
        byHand.kill();
        QVERIFY(byHand.waitForFinished());

        // Without the bus: the lock the running IDE holds.
        ::chmod(QFile::encodeName(inst.busFolder()).constData(), 0755);
        const auto restore = qScopeGuard([&] { ::chmod(QFile::encodeName(inst.busFolder()).constData(), 0700); });
        korvan::FolderLock running;
        QCOMPARE(running.take(inst.home(), emudesk::kIdeLockName), korvan::FolderLock::Claim::Taken);
        ScriptedPrompter third;
        korvan::FolderLock thirdClaim;
        QVERIFY(emudesk::refuseSecondStart(third, thirdClaim));
        QCOMPARE(third.texts(),
            QStringList{QStringLiteral("The ICE window already runs on the installation folder\n %1\n it is not on the "
                                       "programs' message bus (%2: not a private folder of this user), so it cannot "
                                       "come to the front; this second start ends.\n")
                            .arg(inst.home(), inst.busFolder())});
    }

    // A read-only installation folder without the IDE's lock file: the IDE
    // started by hand cannot make the file, and holds the folder by its lock
    // in the user's private folder. A second start, also where the programs
    // cannot use their message bus, is refused while the first runs;
    // nothing is made in the folder; a start after the first ended is told
    // once that its lock file could not be made, and runs. The test waits
    // for the first to hold its lock (the system's table of locks), never
    // for a step before the hold.
    void anIdeOnAReadOnlyFolderIsStillOne()
    {
        TestInstall inst;
        const QString lock = inst.path(emudesk::kIdeLockName);
        QVERIFY(!QFileInfo::exists(lock));
        const QByteArray home = QFile::encodeName(inst.home());
        const QByteArray bus = QFile::encodeName(inst.busFolder());
        QCOMPARE(::chmod(home.constData(), 0555), 0);
        QCOMPARE(::chmod(bus.constData(), 0755), 0);
        const auto restore = qScopeGuard([&] {
            ::chmod(home.constData(), 0755);
            ::chmod(bus.constData(), 0700);
        });
        // The IDE's private lock on the folder, as the system lists the
        // locks held.
        struct stat st;
        QCOMPARE(::stat(home.constData(), &st), 0);
        const QString privateLock = korvan::privateLockFolder()
            + QStringLiteral("/%1-%2").arg(quint64(st.st_dev)).arg(quint64(st.st_ino)) + emudesk::kIdeLockName;
        const auto held = [&privateLock] { return korvan::test::heldByFlock(privateLock); };

        // The first, by hand, as a user who may not write the folder. Its
        // boxes wait for a user here: it holds the folder from before them.
        QProcess first;
        const QStringList command =
            korvan::test::AsOrdinaryUser::command(korvan::test::programFolder() + QStringLiteral("/emudesk"));
        first.start(command.first(), command.mid(1));
        QVERIFY(first.waitForStarted());
        const auto end = qScopeGuard([&] {
            first.kill();
            first.waitForFinished();
        });
        QVERIFY(korvan::test::waitUntil(held, 20000));

        const korvan::test::AsOrdinaryUser ordinary;
        ScriptedPrompter second;
        {
            korvan::FolderLock claim;
            QVERIFY(emudesk::refuseSecondStart(second, claim));
        }
        QCOMPARE(second.texts(),
            QStringList{QStringLiteral("The ICE window already runs on the installation folder\n %1\n it is not on the "
                                       "programs' message bus (%2: not a private folder of this user), so it cannot "
                                       "come to the front; this second start ends.\n")
                            .arg(inst.home(), inst.busFolder())});
        QVERIFY(!QFileInfo::exists(lock));

        first.kill();
        QVERIFY(first.waitForFinished());
        QVERIFY(korvan::test::waitUntil([&] { return !held(); }));
        ScriptedPrompter third;
        korvan::FolderLock thirdClaim;
        QVERIFY(!emudesk::refuseSecondStart(third, thirdClaim));
        QCOMPARE(third.texts(),
            QStringList{QStringLiteral("The ICE window could not make its lock on the installation folder:\n %1: "
                                       "Permission denied.\n It holds the folder by its lock in %2 instead: a second "
                                       "start on this folder is still refused while it runs.\n")
                            .arg(lock, korvan::privateLockFolder())});
        QVERIFY(held());
        ScriptedPrompter fourth;
        korvan::FolderLock fourthClaim;
        QVERIFY(emudesk::refuseSecondStart(fourth, fourthClaim));
        QCOMPARE(fourth.records.size(), 1);
        QVERIFY(!QFileInfo::exists(lock));

        // Where neither lock can be had (the folder is not there), a start
        // does not run blind beside one it cannot see: it says why and ends.
        const QByteArray homeBefore = qgetenv("KORVAN_ICE_HOME");
        const QString gone = inst.home() + QStringLiteral("-gone");
        qputenv("KORVAN_ICE_HOME", QFile::encodeName(gone));
        const auto homeBack = qScopeGuard([&homeBefore] { qputenv("KORVAN_ICE_HOME", homeBefore); });
        ScriptedPrompter blind;
        korvan::FolderLock blindClaim;
        QVERIFY(emudesk::refuseSecondStart(blind, blindClaim));
        QCOMPARE(blind.records.size(), 1);
        QVERIFY2(blind.records.at(0).text.startsWith(
                     QStringLiteral("The ICE window cannot tell whether another one already runs on the installation "
                                    "folder\n %1\n (%1/.emudesk.lock: No such file or directory; %1: No such file or "
                                    "directory); this start ends.\n")
                         .arg(gone)),
            qPrintable(blind.records.at(0).text));
        QVERIFY(!QFileInfo::exists(gone));
    }
};

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(kCrashRunVariable)) {
        QApplication app(argc, argv);
        return crashRun(qEnvironmentVariable(kCrashRunVariable));
    }
    return korvan::test::runTests<KillTest>(argc, argv);
}

#include "test_crashes.moc"
