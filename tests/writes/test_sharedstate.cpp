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

#include "emudesk/state/chipkeys.h"
#include "shared/crashpoint.h"
#include "shared/hextext.h"
#include "shared/installfolder.h"
#include "shared/selectiontree.h"
#include "shared/textfile.h"
#include "shared/treefile.h"
#include "support/boardports.h"
#include "support/manualclock.h"
#include "support/recordinglauncher.h"
#include "support/scriptedprompter.h"
#include "support/testinstall.h"
#include "support/testmain.h"
#include "support/writelimit.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QProcess>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <memory>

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
    void putReleaseToSystem(const TestInstall& inst)
    {
        app.pkvice->findChild<QAction*>(QStringLiteral("romtooptandobj"))->trigger();
        QWidget* back = app.promtooptandobj.get();
        prompter.answerFile(inst.path(QStringLiteral("SAMPLES/kf02/kf02release.rom")));
        in<QAction>(back, "menuromfile")->trigger();
        prompter.answerFile(inst.path(QStringLiteral("SAMPLES/kf02/back.obj")));
        in<QAction>(back, "menugenerateandputtosystem")->trigger();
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

// Prints what the child holds at its end: the keys it changed, as its own
// trees hold them.
int childRun(const QString& what)
{
    const QString role = what.section(QLatin1Char(':'), 0, 0);
    const int n = what.section(QLatin1Char(':'), 1, 1).toInt();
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
        rig.putReleaseToSystem(inst);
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
