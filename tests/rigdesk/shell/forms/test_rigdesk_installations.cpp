// Two installation folders on one message bus, as a user runs two releases
// side by side: the programs of each find, message, start and raise their
// own only. The first folder's programmer is the real RigdeskApp in this
// process; the second folder's programs are the real program objects made
// as that folder's programs (the programmer, the touch-pad tool) or the
// built programs started on it (the IDE, the sheet program, a second
// programmer).
#include "../shelltestsupport.h"
#include "choosechip.h"

#include "padtuner/forms/tpmain.h"
#include "padtuner/profile.h"
#include "rigdesk/shell/forms/listbox.h"
#include "rigdesk/shell/forms/rigdeskapp.h"
#include "rigdesk/shell/forms/tpicselecttop.h"
#include "rigdesk/shell/forms/tpkvice.h"

#include "shared/installfolder.h"
#include "shared/launcher.h"
#include "shared/messagebus.h"
#include "support/recordinglauncher.h"
#include "support/scriptedprompter.h"
#include "support/testmain.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>

#include <algorithm>
#include <utility>

using namespace rigdesk;
using korvan::Prompter;
using korvan::ScriptedPrompter;
using korvan::test::AtHome;
using korvan::test::OtherInstall;
using korvan::test::TestInstall;
using korvan::test::waitUntil;

namespace {

const QString kTool = QStringLiteral("Touch pad");
const QString kProgrammer = QStringLiteral("Korvan ICE  V1.02");

// Whether a program of installation folder home registered caption.
bool existsAt(const QString& home, const QString& caption)
{
    AtHome at(home);
    return korvan::MessageBus::exists(caption);
}

// A built program started on installation folder home (the bus stays).
struct ProgramRun {
    QProcess process;
    ProgramRun(const QString& name, const QString& home)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KORVAN_ICE_HOME"), home);
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(home);
        process.setProcessChannelMode(QProcess::MergedChannels); // what it says names a start that never came
        process.start(korvan::test::programFolder() + QLatin1Char('/') + name, {});
    }
    ~ProgramRun()
    {
        if (process.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(process.processId()), SIGKILL);
        process.waitForFinished(korvan::test::kHangBoundMs);
    }
};

// What this process was sent and posted itself so far, handled: the bus's
// frames waiting on its sockets and the events they post in turn.
void deliverPending()
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// A save of the touch-pad tool as its user makes one: an output type picked,
// the protected default configuration saved under a name of the user's.
void saveConfiguration(padtuner::Tpmain& tool, ScriptedPrompter& prompter, const QString& cfg)
{
    tool.findChild<QComboBox*>(QStringLiteral("outputtypebox"))->setCurrentIndex(1);
    prompter.answerFile(cfg);
    tool.findChild<QAction*>(QStringLiteral("savefilecfg"))->trigger();
    QCOMPARE(tool.tool().st.saveok, 1);
}

} // namespace

class TwoInstallationsTest : public QObject {
    Q_OBJECT
private slots:
    // kp01 in both folders, B's programmer and touch-pad tool running. A's
    // STEP 1 used to see B's tool and start none, A's chip click and STEP 2
    // brought up B's close question, and B's save reached A's programmer,
    // which reloaded its own body and let STEP 2 download for it.
    void eachFoldersTouchPadToolAndProgrammerKeepToThemselves()
    {
        TestInstall a;
        OtherInstall b;
        QVERIFY(b.isValid());
        QVERIFY(rigtest::selectChipInFile(a, QStringLiteral("kp01"), 40));
        QVERIFY(korvan::test::selectChipOfType(b.home(), 40));
        // STEP 1 looks for the built tool.
        const QByteArray bin = qgetenv("KORVAN_BIN_DIR");
        qputenv("KORVAN_BIN_DIR", QFile::encodeName(korvan::test::programFolder()));
        const auto restore = qScopeGuard([&bin] { qputenv("KORVAN_BIN_DIR", bin); });

        // B's programmer and tool, made as programs of B.
        ScriptedPrompter rigPromptB, toolPromptB;
        korvan::RecordingLauncher launcherB;
        std::unique_ptr<RigdeskApp> rigB;
        std::unique_ptr<padtuner::Tpmain> toolB;
        {
            AtHome atB(b.home());
            rigB = std::make_unique<RigdeskApp>(rigPromptB, launcherB);
            rigB->pkvice->show();
            toolB = std::make_unique<padtuner::Tpmain>(padtuner::BuildProfile::kp01(), toolPromptB);
            toolB->show();
        }
        QVERIFY(existsAt(b.home(), kTool));
        QVERIFY(!korvan::MessageBus::exists(kTool));

        // A's programmer: STEP 1 starts A's own tool.
        ScriptedPrompter rigPromptA;
        korvan::RecordingLauncher launcherA;
        RigdeskApp rigA(rigPromptA, launcherA);
        rigA.pkvice->show();
        rigA.picselecttop->step1button->click();
        QCOMPARE(launcherA.starts.size(), 1);
        QCOMPARE(launcherA.starts.first().program, QStringLiteral("c:\\Program Files\\Korvan ICE\\padtuner.exe"));
        // It shows, and a second STEP 1 finds it.
        ScriptedPrompter toolPromptA;
        padtuner::Tpmain toolA(padtuner::BuildProfile::kp01(), toolPromptA);
        toolA.show();
        QVERIFY(waitUntil([&] { return !rigA.windowwait.waiting(); }));
        rigA.picselecttop->step1button->click();
        QCOMPARE(launcherA.starts.size(), 1);

        // A's chip click and STEP 2 ask A's tool to close (Cancel keeps it).
        toolPromptA.answerButton(Prompter::Cancel);
        toolPromptA.answerButton(Prompter::Cancel);
        rigtest::chooseChip(rigA, a, QStringLiteral("kp01"), 40);
        QCOMPARE(rigA.state.chiptype, QStringLiteral("40"));
        QVERIFY(waitUntil([&] { return toolPromptA.records.size() == 1; }));
        rigA.picselecttop->step1button->click();
        QVERIFY(rigA.picselecttop->step2button->isEnabled());
        rigA.picselecttop->step2button->click();
        QVERIFY(waitUntil([&] { return toolPromptA.records.size() == 2; }));
        QCOMPARE(toolPromptA.records.at(1).caption, toolPromptA.records.at(0).caption);
        QVERIFY(toolA.isVisible());
        // No save in A yet: STEP 2 reminds of it and downloads nothing.
        QCOMPARE(rigPromptA.last()->caption, QStringLiteral("remind of saving *.cfg in padtuner.exe "));

        // B's save reaches B's programmer only.
        {
            AtHome atB(b.home());
            saveConfiguration(*toolB, toolPromptB, b.path(QStringLiteral("mine.cfg")));
            QVERIFY(waitUntil([&] { return rigB->state.pkvicetag == 1; }));
        }
        // A post is taken by one program, B's here; what else the save
        // sent on the bus is handled before A is looked at. That another
        // folder's program cannot take a post at all is the bus's own test.
        deliverPending();
        QCOMPARE(rigA.state.pkvicetag, 0);
        QCOMPARE(rigA.state.touchpadmessagecount, 0);
        const int reminders = rigPromptA.count(QStringLiteral("box"));
        rigA.picselecttop->step1button->click();
        rigA.picselecttop->step2button->click();
        QCOMPARE(rigPromptA.count(QStringLiteral("box")), reminders + 1);
        QCOMPARE(rigPromptA.last()->caption, QStringLiteral("remind of saving *.cfg in padtuner.exe "));
        // A's save reaches A's programmer only.
        saveConfiguration(toolA, toolPromptA, a.path(QStringLiteral("mine.cfg")));
        QVERIFY(waitUntil([&] { return rigA.state.pkvicetag == 1; }));
        deliverPending();
        QCOMPARE(rigB->state.pkvicetag, 1);

        // B's tool heard nothing of A's programmer: no close question.
        QVERIFY2(toolPromptB.count(QStringLiteral("box")) == 0, qPrintable(toolPromptB.texts().join(QLatin1Char('|'))));
        QVERIFY(toolB->isVisible());
        QVERIFY(existsAt(b.home(), kTool));
    }

    // kf02 in both folders; B's sheet program, IDE and programmer running as
    // built programs of B. A's View Confirm used to raise B's sheet and
    // start none; A's ICE and a second programmer on A act on A's own.
    void eachFoldersSheetIdeAndProgrammerKeepToThemselves()
    {
        TestInstall a;
        OtherInstall b;
        QVERIFY(b.isValid());
        QVERIFY(rigtest::selectChipInFile(a, QStringLiteral("kf02"), 8));
        QVERIFY(korvan::test::selectChipOfType(b.home(), 8));
        const QString bin = korvan::test::programFolder();
        const auto endA = qScopeGuard([&] {
            for (const char* name : {"emudesk", "onesheetkf02", "rigdesk"})
                rigtest::endProcesses(rigtest::programProcesses(bin + QLatin1Char('/') + QLatin1String(name), a.home()));
        });
        ProgramRun sheetB(QStringLiteral("onesheetkf02"), b.home());
        ProgramRun ideB(QStringLiteral("emudesk"), b.home());
        ProgramRun rigB(QStringLiteral("rigdesk"), b.home());
        const std::pair<QString, ProgramRun*> runsB[] = {{QStringLiteral("onesheetkf02"), &sheetB},
            {korvan::MessageBus::ideCaption(), &ideB}, {kProgrammer, &rigB}};
        const auto allOfB = [&] {
            return std::all_of(std::begin(runsB), std::end(runsB), [&b](const auto& r) { return existsAt(b.home(), r.first); });
        };
        QVERIFY2(waitUntil(allOfB), qPrintable([&] {
            QStringList missing;
            for (const auto& [caption, run] : runsB)
                if (!existsAt(b.home(), caption))
                    missing << QStringLiteral("%1 (%2; %3)")
                                   .arg(caption,
                                       run->process.state() == QProcess::NotRunning
                                           ? QStringLiteral("ended with %1").arg(run->process.exitCode())
                                           : QStringLiteral("running"),
                                       QString::fromLocal8Bit(run->process.readAll()));
            return QStringLiteral("B's programs not on the bus: ") + missing.join(QStringLiteral(", "));
        }()));

        // The real launcher, counted.
        struct CountingLauncher : korvan::Launcher {
            QStringList starts;
            bool start(const QString& program, const QStringList& arguments, const QString& folder, QString* error,
                korvan::ProcessId* started) override
            {
                starts << korvan::fileNamePart(program);
                return korvan::Launcher::system().start(program, arguments, folder, error, started);
            }
        } launcher;
        const QByteArray binBefore = qgetenv("KORVAN_BIN_DIR");
        qputenv("KORVAN_BIN_DIR", QFile::encodeName(bin));
        const auto restore = qScopeGuard([&binBefore] { qputenv("KORVAN_BIN_DIR", binBefore); });

        // A's programmer starts though B's runs: no refusal on A.
        ScriptedPrompter told;
        korvan::FolderLock claim;
        QVERIFY(!RigdeskShell::refuseSecondStart(told, claim));
        QVERIFY(told.records.isEmpty());
        ScriptedPrompter prompter;
        RigdeskApp rigA(prompter, launcher);
        rigA.pkvice->show();

        // View Confirm starts A's sheet program; once it is there, a second
        // View Confirm brings it forward and starts none.
        rigA.pkvice->item(QStringLiteral("subconfirmselection"))->trigger();
        QCOMPARE(launcher.starts, QStringList{QStringLiteral("onesheetkf02.exe")});
        // On the bus within the test's bound, and the programmer's wait for
        // its window over: that wait (its busy cursor) may end first on a
        // busy machine.
        QVERIFY(waitUntil([&rigA] {
            return korvan::MessageBus::exists(QStringLiteral("onesheetkf02")) && !rigA.windowwait.waiting();
        }));
        QVERIFY(waitUntil([&] { return korvan::MessageBus::raise(QStringLiteral("onesheetkf02")); }));
        rigA.pkvice->item(QStringLiteral("subconfirmselection"))->trigger();
        QCOMPARE(launcher.starts.size(), 1);

        // ICE starts A's IDE; the next ICE brings that one forward.
        rigA.pkvice->item(QStringLiteral("mainice"))->trigger();
        QCOMPARE(launcher.starts.size(), 2);
        QCOMPARE(launcher.starts.last(), QStringLiteral("emudesk.exe"));
        const qint64 ideA = rigtest::ideProcess(rigA);
        QVERIFY(ideA > 0 && ideA != ideB.process.processId());
        QVERIFY2(prompter.records.isEmpty(), qPrintable(prompter.texts().join(QLatin1Char('|'))));
        rigA.pkvice->item(QStringLiteral("mainice"))->trigger();
        QCOMPARE(launcher.starts.size(), 2);
        QCOMPARE(prompter.texts(),
            QStringList{QStringLiteral("The ICE window of this installation folder already runs (process %1): it is "
                                       "brought to the front.\n")
                            .arg(ideA)});

        // A second programmer on A is refused (its box tells so) and brings
        // A's forward, not B's.
        rigA.pkvice->hide();
        ProgramRun secondA(QStringLiteral("rigdesk"), a.home());
        QVERIFY(waitUntil([&] { return rigA.pkvice->isVisible(); }));
        QCOMPARE(korvan::MessageBus::owners(kProgrammer), QList<qint64>{QCoreApplication::applicationPid()});

        // B's programs all still run, each the only one of its name on B.
        for (const QString& caption : {QStringLiteral("onesheetkf02"), korvan::MessageBus::ideCaption(), kProgrammer}) {
            AtHome atB(b.home());
            QCOMPARE(korvan::MessageBus::owners(caption).size(), 1);
        }
    }
};

KORVAN_TEST_MAIN(TwoInstallationsTest)
#include "test_rigdesk_installations.moc"
