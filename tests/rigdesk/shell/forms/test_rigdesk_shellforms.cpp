// The programmer's windows in-process: creation order, the menu bar, the
// status file at start and close, the help viewer, the ICE command with the
// real IDE program, and the touch-pad message over the bus.
#include "../shelltestsupport.h"
#include "choosechip.h"

#include "rigdesk/shell/forms/conversionwindows.h"
#include "rigdesk/shell/forms/listbox.h"
#include "rigdesk/state/forms/radiogroup.h"
#include "rigdesk/shell/forms/rigdeskapp.h"
#include "rigdesk/shell/forms/shellwindows.h"
#include "rigdesk/shell/forms/tpicselecttop.h"
#include "rigdesk/shell/forms/tpkvice.h"
#include "rigdesk/transfer/forms/tpdownloadtop.h"
#include "rigdesk/transfer/forms/transferwindows.h"

#include "support/scriptedprompter.h"
#include "support/recordinglauncher.h"
#include "shared/forms/qtprompter.h"
#include "shared/installfolder.h"
#include "shared/launcher.h"
#include "shared/messagebus.h"
#include "support/manualclock.h"
#include "support/buspeer.h"
#include "support/modalprompter.h"
#include "shared/treekinds.h"
#include "support/damagedtrees.h"
#include "support/oddfiles.h"
#include "support/testmain.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QLocalSocket>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QPointer>
#include <algorithm>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QApplication>
#include <QElapsedTimer>

#include <optional>

#include <sys/stat.h>

using namespace rigdesk;
using korvan::Prompter;
using korvan::ScriptedPrompter;
using korvan::test::TestInstall;

namespace {

const QString kMainCaption = QStringLiteral("Korvan ICE  V1.02");

using rigtest::chooseChipAt;
using rigtest::clickRow;

// Clicks the tab of a page of the chip selection window.
void clickTab(Tpicselecttop* w, QWidget* page)
{
    QTabBar* tabs = w->pageicselect->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(w->pageicselect->indexOf(page)).center());
}

// Counts the saves of the selection and its end copy: a save replaces a
// file, so a key or click that wrote one leaves a new file there.
class SelectionWrites {
public:
    explicit SelectionWrites(const TestInstall& install)
        : m_selection(install.path(QStringLiteral("icselect.dat")))
        , m_end(install.path(QStringLiteral("icselectend.dat")))
        , m_files(now())
    {
    }
    // The saves since the last look.
    int count()
    {
        const QPair<quint64, quint64> files = now();
        const int writes = files != m_files ? 1 : 0;
        m_files = files;
        return writes;
    }

private:
    static quint64 inode(const QString& path)
    {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? quint64(st.st_ino) : quint64(0);
    }
    QPair<quint64, quint64> now() const { return {inode(m_selection), inode(m_end)}; }

    QString m_selection;
    QString m_end;
    QPair<quint64, quint64> m_files;
};

// The chip whose flag reads "true" in the saved selection, one name each.
QStringList chosenInFile(const QString& selection)
{
    korvan::Tree tree;
    if (!tree.load(selection))
        return {};
    QStringList chosen;
    for (int g = 0; g < tree.first()->childCount(); ++g)
        for (int c = 0; c < tree.first()->child(g)->childCount(); ++c) {
            korvan::TreeNode* chip = tree.first()->child(g)->child(c);
            if (chip->firstChild() && chip->firstChild()->firstChild()
                && chip->firstChild()->firstChild()->text() == QLatin1String("true"))
                chosen << chip->text();
        }
    return chosen;
}

} // namespace

class ShellWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void windowsAreCreatedInOrder()
    {
        TestInstall install;
        ScriptedPrompter prompter;
        korvan::RecordingLauncher launcher;
        RigdeskApp app(prompter, launcher);
        const QStringList classes = {"Tpkvice", "Tpdownloadtop", "Tpwatchtop", "Tpicselecttop", "Tpdirsetting",
            "Tpmainlcd", "Tplcddisplay", "Tptestpanel", "Tpfunctiontest", "Tplistfile", "Tpotpconfigure",
            "Tpbody8bitforotp", "Tpmemoryrangeselect", "Tptransformfortest", "Tpromtooptandobj", "Tpsupervisorforhw",
            "Tpwarningdownload", "Tpviewmemory", "Tpkq01idwriter", "Tpreadwritememory", "Tpramerror", "Tpobjandrom",
            "Tpwatchcadx", "Tp8bitcheckinobjandopt"};
        const QList<QWidget*> windows = app.windows();
        QCOMPARE(windows.size(), 24);
        for (int i = 0; i < windows.size(); ++i) {
            QCOMPARE(QString::fromLatin1(windows.at(i)->metaObject()->className()),
                QStringLiteral("rigdesk::") + classes.at(i));
            QCOMPARE(windows.at(i)->objectName(), classes.at(i).mid(1));
            QVERIFY(windows.at(i)->isWindow());
            QVERIFY(!windows.at(i)->isVisible());
        }
        QCOMPARE(app.pkvice->windowTitle(), kMainCaption);
        QCOMPARE(app.pdownloadtop->windowTitle(), QStringLiteral("Download"));
        QCOMPARE(app.pwatchtop->windowTitle(), QStringLiteral("pwatchtop"));
        QCOMPARE(app.pdirsetting->windowTitle(), QStringLiteral("Select Directory"));
        QCOMPARE(app.potpconfigure->windowTitle(), QStringLiteral("OTP Configure"));
        QCOMPARE(app.pwarningdownload->windowTitle(), QStringLiteral("warning"));
        QCOMPARE(app.plistfile->windowTitle(), QStringLiteral("Help file"));
        // Other programs find the main window by its caption.
        QVERIFY(korvan::MessageBus::exists(kMainCaption));
    }

    // On the test's own bus folder and on one whose path is longer than a
    // socket address holds (KORVAN_BUS_DIR, a long XDG_RUNTIME_DIR): the
    // programmer is on the bus either way.
    void aSecondProgrammerOnTheFolderIsRefused_data()
    {
        QTest::addColumn<int>("busLength");
        QTest::newRow("the test's bus folder") << 0;
        QTest::newRow("a bus folder of 60 characters") << 60;
        QTest::newRow("a bus folder of 300 characters") << 300;
    }
    void aSecondProgrammerOnTheFolderIsRefused()
    {
        QFETCH(int, busLength);
        TestInstall install;
        const korvan::test::ShortFolder shortRoot(install.busFolder(), 40);
        if (busLength > 0) {
            QVERIFY(!shortRoot.path().isEmpty());
            const QString bus = korvan::test::longFolder(shortRoot.path(), busLength);
            QCOMPARE(bus.size(), busLength);
            qputenv("KORVAN_BUS_DIR", QFile::encodeName(bus));
        }
        ScriptedPrompter prompter;
        korvan::RecordingLauncher launcher;
        RigdeskApp first(prompter, launcher);
        QVERIFY2(prompter.records.isEmpty(), qPrintable(prompter.texts().join('|')));
        // The IDE runs: the status file says so.
        rigtest::writeStatus(install, {"1", "0", "0", "1", "600", "10", "10"});

        // The check a start runs: the running one comes to the front and
        // the user is told which one it is.
        ScriptedPrompter second;
        korvan::FolderLock secondClaim;
        QVERIFY(RigdeskShell::refuseSecondStart(second, secondClaim));
        QCOMPARE(second.records.size(), 1);
        QCOMPARE(second.records.first().caption, kMainCaption);
        QCOMPARE(second.records.first().text,
            QStringLiteral("The programmer (process %1) already runs on the installation folder\n %2\n it is brought "
                           "to the front; this second start ends.\n")
                .arg(QCoreApplication::applicationPid())
                .arg(install.home()));
        QVERIFY(korvan::test::waitUntil([&] { return first.pkvice->isVisible(); }));

        // The built program on the same folder: it ends before it touches
        // the status file, and the first one comes to the front again.
        first.pkvice->hide();
        const QString program = korvan::test::programFolder() + QStringLiteral("/rigdesk");
        QProcess process;
        process.start(program, {});
        QVERIFY(process.waitForStarted());
        const bool raised = korvan::test::waitUntil([&] { return first.pkvice->isVisible(); }, 20000);
        process.kill();
        process.waitForFinished();
        QVERIFY(raised);
        QCOMPARE(rigtest::statusValues(install, QStringLiteral("systemstatus.dat")).value(0), QStringLiteral("1"));

        // Another installation folder has a programmer of its own.
        const QByteArray home = qgetenv("KORVAN_ICE_HOME");
        QTemporaryDir other;
        qputenv("KORVAN_ICE_HOME", QFile::encodeName(other.path()));
        ScriptedPrompter third;
        korvan::FolderLock thirdClaim;
        const bool refused = RigdeskShell::refuseSecondStart(third, thirdClaim);
        qputenv("KORVAN_ICE_HOME", home);
        QVERIFY(!refused);
        QVERIFY(third.records.isEmpty());
    }

    // View Confirm and STEP 1 start a program whose window takes a moment:
    // the busy cursor shows until the window is there, and a second click
    // meanwhile starts no second copy; once it is there, a click brings it
    // to the front.
    void aStartedProgramIsAwaitedWithABusyCursor_data()
    {
        QTest::addColumn<QString>("chip");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("caption");
        QTest::newRow("View Confirm") << "kf02" << 8 << "onesheetkf02";
        QTest::newRow("STEP 1") << "kp01" << 40 << "Touch pad";
    }

    void aStartedProgramIsAwaitedWithABusyCursor()
    {
        QFETCH(QString, chip);
        QFETCH(int, type);
        QFETCH(QString, caption);
        TestInstall install;
        QVERIFY(rigtest::selectChipInFile(install, chip, type));
        // The commands look for the built programs; the recording launcher
        // starts none.
        const QByteArray bin = qgetenv("KORVAN_BIN_DIR");
        qputenv("KORVAN_BIN_DIR", QFile::encodeName(korvan::test::programFolder()));
        const auto restore = qScopeGuard([&bin] { qputenv("KORVAN_BIN_DIR", bin); });
        ScriptedPrompter prompter;
        korvan::RecordingLauncher launcher;
        RigdeskApp app(prompter, launcher);
        app.pkvice->show();
        const auto click = [&] {
            if (caption == QLatin1String("Touch pad"))
                app.picselecttop->step1button->click();
            else
                app.pkvice->item(QStringLiteral("subconfirmselection"))->trigger();
        };
        const auto busy = [] {
            return QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::BusyCursor;
        };
        QVERIFY(!app.picselecttop->step1button->isHidden() || caption != QLatin1String("Touch pad"));
        click();
        QVERIFY2(launcher.starts.size() == 1, qPrintable(prompter.texts().join(QLatin1Char('|'))));
        QVERIFY(busy());
        click();
        QCOMPARE(launcher.starts.size(), 1);
        QVERIFY(busy());
        // The program shows its window.
        korvan::MessageBus program;
        QVERIFY(program.registerCaption(caption));
        QVERIFY(korvan::test::waitUntil([] { return !QGuiApplication::overrideCursor(); }));
        // A click now finds it, starts nothing and brings it to the front
        // (STEP 1 used to do nothing with a tool that ran).
        QSignalSpy raised(&program, &korvan::MessageBus::raiseRequested);
        click();
        QCOMPARE(launcher.starts.size(), 1);
        QVERIFY(korvan::test::waitUntil([&raised] { return raised.size() == 1; }));
        QVERIFY(!QGuiApplication::overrideCursor());
        QVERIFY2(prompter.records.isEmpty(), qPrintable(prompter.texts().join(QLatin1Char('|'))));
    }

    void menuBarItems_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("visible");
        QTest::newRow("mainicselect") << "mainicselect" << "Select  IC" << true;
        QTest::newRow("subselectic") << "subselectic" << "Select   IC" << true;
        QTest::newRow("mainsim") << "mainsim" << "SWemulator" << false;
        QTest::newRow("maindownload") << "maindownload" << "Download" << true;
        QTest::newRow("mainlcd") << "mainlcd" << "Upload LCD " << true;
        QTest::newRow("mainice") << "mainice" << "ICE" << true;
        QTest::newRow("maincommand") << "maincommand" << "Command " << true;
        QTest::newRow("subwindow") << "subwindow" << "Window Style" << true;
        QTest::newRow("subconfirmselection") << "subconfirmselection" << "View Confirm and use POP-UP to print " << true;
        QTest::newRow("objandopttorom") << "objandopttorom" << "OBJ And OPT To ROM" << true;
        QTest::newRow("romtooptandobj") << "romtooptandobj" << "ROM To OPT And  OBJ" << true;
        QTest::newRow("subexit") << "subexit" << "Exit" << true;
        QTest::newRow("subsupervisorforiceordownload") << "subsupervisorforiceordownload"
                                                       << "Supervisor for ICE version or Download Borad version" << true;
        QTest::newRow("subsettingdir") << "subsettingdir" << "Setting Directory For No Hard Disk User" << true;
        QTest::newRow("subtest") << "subtest" << "Test " << false;
        QTest::newRow("subviewwatch") << "subviewwatch" << "View Watch" << true;
        QTest::newRow("subtransformfortest") << "subtransformfortest" << "Transform for test" << false;
        QTest::newRow("mainhelp") << "mainhelp" << "Help" << true;
        QTest::newRow("subabout") << "subabout" << "About" << true;
        QTest::newRow("subreadme") << "subreadme" << "Read Me" << true;
        QTest::newRow("subconnector") << "subconnector" << "Application Connector Pin" << true;
        QTest::newRow("subeasymanual") << "subeasymanual" << "Chapter1" << false;
    }

    void menuBarItems()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(bool, visible);
        TestInstall install;
        ScriptedPrompter prompter;
        korvan::RecordingLauncher launcher;
        RigdeskApp app(prompter, launcher);
        QAction* item = app.pkvice->item(name);
        QVERIFY(item);
        QCOMPARE(item->text(), caption);
        QCOMPARE(item->isVisible(), visible);
    }

    // View Confirm starts the suite's sheet program of the chip's
    // "confirmexe", or a program inside the installation folder; a tree's
    // path that names a program elsewhere starts nothing, and the box names
    // that program's local path.
    void viewConfirmStartsNoProgramOutsideTheInstallation_data()
    {
        QTest::addColumn<QString>("emulatorpath");   // {out}: a folder outside the installation
        QTest::addColumn<QString>("named");
        QTest::newRow("absolute") << "{out}" << "{out}/evilsheet.exe";
        QTest::newRow("installation form leaving it") << R"(c:\Program Files\KORVAN ICE\..\outside)"
                                                      << "{home}/../outside/evilsheet.exe";
        QTest::newRow("link in the installation folder") << R"(c:\Program Files\KORVAN ICE\KFX\KF02)"
                                                         << "{home}/KFX/KF02/evilsheet.exe";
    }
    void viewConfirmStartsNoProgramOutsideTheInstallation()
    {
        QFETCH(QString, emulatorpath);
        QFETCH(QString, named);
        TestInstall install;
        const QString out = QFileInfo(install.home()).absolutePath() + QStringLiteral("/outside");
        const auto place = [&](QString t) {
            return t.replace(QStringLiteral("{out}"), out).replace(QStringLiteral("{home}"), install.home());
        };
        QVERIFY(QDir().mkpath(out));
        const QString program = out + QStringLiteral("/evilsheet.exe");
        const QString marker = out + QStringLiteral("/ran");
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\ntouch '" + QFile::encodeName(marker) + "'\n");
        script.close();
        QVERIFY(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));
        QVERIFY(QFile::link(program, install.path(QStringLiteral("KFX/KF02/evilsheet.exe"))));
        QVERIFY(rigtest::setKeyInFile(install, "kf02", 8, "confirmexe", "evilsheet"));
        QVERIFY(rigtest::setKeyInFile(install, "kf02", 8, "emulatorpath", place(emulatorpath)));
        ScriptedPrompter prompter;
        RigdeskApp app(prompter, korvan::Launcher::system());
        app.pkvice->show();
        app.pkvice->item(QStringLiteral("subconfirmselection"))->trigger();
        QVERIFY(prompter.last());
        QCOMPARE(prompter.last()->caption, QStringLiteral("program start failed"));
        QVERIFY2(prompter.last()->text.startsWith(place(named) + QStringLiteral(": not started")),
            qPrintable(prompter.last()->text));
        QVERIFY(!QFile::exists(marker));
    }

    // What the saves of a killed run left beside the files the programmer
    // writes (the installation folder, the selected chip's folders) goes at
    // its next start; a user's file that looks alike, and a leftover in a
    // folder the programmer does not write to, stay.
    void leftoversOfAKilledRunGoAtTheStart()
    {
        TestInstall install;
        const QStringList leftovers = {QStringLiteral("icselect.dat.korvan-tmp-Ab12Cd"),
            QStringLiteral("systemstatus.dat.korvan-tmp-Zz00Yy"), QStringLiteral("SAMPLES/kf02/kf02.obj.korvan-tmp-Ob12Jj"),
            QStringLiteral("KFX/KF02/kf02mask.hex.korvan-tmp-Ma12Sk")};
        const QStringList kept = {QStringLiteral("icselect.dat.Ab12Cd"), QStringLiteral("icselect.dat.korvan-tmp-Ab12Cd.bak"),
            QStringLiteral("SAMPLES/kf02/kf02.obj.backup"), QStringLiteral("SAMPLES/kf01/kf01.obj.korvan-tmp-Ot12Hr")};
        for (const QString& name : leftovers + kept) {
            QVERIFY(QDir().mkpath(QFileInfo(install.path(name)).path()));
            install.write(name, QByteArray(231600, 'x'));
            QFile f(install.path(name));
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        }
        ScriptedPrompter prompter;
        korvan::RecordingLauncher launcher;
        RigdeskApp app(prompter, launcher);
        app.pkvice->show();
        QVERIFY(QTest::qWaitForWindowExposed(app.pkvice.get()));
        for (const QString& name : leftovers)
            QVERIFY2(!QFile::exists(install.path(name)), qPrintable(name));
        for (const QString& name : kept)
            QVERIFY2(QFile::exists(install.path(name)), qPrintable(name));
    }

    void startResetsStatusAndShowsTheComPort()
    {
        TestInstall install;
        rigtest::writeStatus(install, {"1", "1", "1", "2", "300", "10", "20"});
        ScriptedPrompter prompter;
        korvan::RecordingLauncher launcher;
        RigdeskApp app(prompter, launcher);
        const QStringList expected = {"0", "0", "0", "2", "300", "10", "20"};
        QCOMPARE(rigtest::statusValues(install, "systemstatus.dat"), expected);
        QCOMPARE(rigtest::statusValues(install, "systemstatusend.dat"), expected);
        app.pkvice->show();
        QVERIFY(QTest::qWaitForWindowExposed(app.pkvice.get()));
        QCOMPARE(app.pdownloadtop->comportselection()->itemIndex(), 1);
        QCOMPARE(app.pdownloadtop->comportselection()->item(1)->text(), QStringLiteral("COM2"));
        QCOMPARE(app.pkvice->width(), 300);
        QCOMPARE(app.pkvice->x(), 20);
        QCOMPARE(app.pkvice->y(), 10);
        QCOMPARE(app.pkvice->height(), app.pkvice->menuBar()->sizeHint().height());
        QVERIFY(prompter.records.isEmpty());
    }

    void leaveQuestionKeepsOrClosesAndStoresGeometry()
    {
        TestInstall install;
        ScriptedPrompter prompter;
        korvan::RecordingLauncher launcher;
        RigdeskApp app(prompter, launcher);
        QSignalSpy ended(&app, &RigdeskApp::programEnded);
        app.pkvice->show();
        QVERIFY(QTest::qWaitForWindowExposed(app.pkvice.get()));
        app.pkvice->move(55, 66);
        app.pkvice->resize(480, app.pkvice->height());
        const QByteArray before = install.read("systemstatus.dat");

        prompter.answerButton(Prompter::No);
        app.pkvice->item(QStringLiteral("subexit"))->trigger();
        QCOMPARE(prompter.last()->caption, QStringLiteral("confirm for leaving ICE "));
        QVERIFY(prompter.last()->text.startsWith(QStringLiteral("Do you want to leave Korvan ICE?\n Yes: ")));
        QCOMPARE(prompter.last()->buttons, Prompter::Yes | Prompter::No);
        QVERIFY(app.pkvice->isVisible());
        QCOMPARE(ended.size(), 0);
        QCOMPARE(install.read("systemstatus.dat"), before);

        const QByteArray endCopy = install.read("systemstatusend.dat");
        prompter.answerButton(Prompter::Yes);
        QVERIFY(app.pkvice->close());
        QCOMPARE(ended.size(), 1);
        QCOMPARE(rigtest::statusValues(install, "systemstatus.dat"),
            QStringList({"0", "0", "0", "1", "480", "66", "55"}));
        QCOMPARE(install.read("systemstatusend.dat"), endCopy);
    }

    // Command > Exit as the user sees it: the real box carries the question
    // in its text, not only in its caption; No keeps the program.
    void exitAsksInTheBoxText()
    {
        TestInstall install;
        korvan::QtPrompter prompter;
        korvan::RecordingLauncher launcher;
        RigdeskApp app(prompter, launcher);
        QSignalSpy ended(&app, &RigdeskApp::programEnded);
        app.pkvice->show();
        QVERIFY(QTest::qWaitForWindowExposed(app.pkvice.get()));
        QString caption, text;
        QTimer::singleShot(0, [&] {
            QVERIFY(korvan::test::waitUntil([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }));
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            caption = box->windowTitle();
            text = box->text();
            box->button(QMessageBox::No)->click();
        });
        app.pkvice->item(QStringLiteral("subexit"))->trigger();
        QCOMPARE(caption, QStringLiteral("confirm for leaving ICE "));
        QVERIFY(text.startsWith(QStringLiteral("Do you want to leave Korvan ICE?\n Yes: ")));
        QVERIFY(app.pkvice->isVisible());
        QCOMPARE(ended.size(), 0);
    }

    // Closing the download window or the LCD window asks under its caption
    // ("confirm for leaving download"); the real box's text asks too and
    // says what each answer does, so it reads where no caption is drawn.
    void questionsInTheCaptionAreShownAsText()
    {
        TestInstall install;
        korvan::QtPrompter prompter;
        korvan::RecordingLauncher launcher;
        RigdeskApp app(prompter, launcher);
        app.pkvice->show();
        QVERIFY(QTest::qWaitForWindowExposed(app.pkvice.get()));
        const QList<std::pair<QWidget*, QString>> windows = {
            {app.pdownloadtop.get(), QStringLiteral("confirm for leaving download")},
            {app.pmainlcd.get(), QString()},
        };
        for (const auto& [window, expected] : windows) {
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            QString caption, text;
            QTimer::singleShot(0, [&] {
                QVERIFY(korvan::test::waitUntil(
                    [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }));
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                caption = box->windowTitle();
                text = box->text();
                box->button(QMessageBox::No)->click();
            });
            window->close();
            QVERIFY2(!caption.isEmpty(), qPrintable(window->objectName()));
            if (!expected.isEmpty())
                QCOMPARE(caption, expected);
            QVERIFY2(text.startsWith(QStringLiteral("Leave ")) && text.contains(QStringLiteral("\n Yes: "))
                    && text.contains(QStringLiteral("\n No: ")),
                qPrintable(text));
            QVERIFY(window->isVisible());
        }
    }

    // The touch-pad object in "OBJ And OPT To ROM" is titled with its local
    // path, and the title goes with the chip: after kf02 is chosen the
    // emptied object list is "source.obj" again.
    void objAndOptToRomTitlesTheChosenChipsObject()
    {
        TestInstall install;
        ScriptedPrompter prompter;
        korvan::RecordingLauncher launcher;
        RigdeskApp app(prompter, launcher);
        app.pkvice->show();
        const auto kp04 = rigtest::placeOf(install, "kp04", 42);
        chooseChipAt(app, kp04.first, kp04.second);
        app.pkvice->item(QStringLiteral("objandopttorom"))->trigger();
        QVERIFY(app.pobjandrom->isVisible());
        QCOMPARE(app.pobjandrom->Panel3->text(), install.path(QStringLiteral("SAMPLES/kp04/kp04.obj")));
        QVERIFY(app.pobjandrom->cadsourceeditbox->count() > 0);

        const auto kf02 = rigtest::placeOf(install, "kf02", 8);
        chooseChipAt(app, kf02.first, kf02.second);
        QCOMPARE(app.state.chiptype, QStringLiteral("8"));
        QCOMPARE(app.pobjandrom->cadsourceeditbox->count(), 0);
        QCOMPARE(app.pobjandrom->Panel3->text(), QStringLiteral("source.obj"));

        // Its option and code dialogs open in the chosen chip's sample folder.
        const QString samples = QDir::cleanPath(install.path(QStringLiteral("SAMPLES/kf02")));
        for (QAction* load : {app.pobjandrom->menuoptionfile, app.pobjandrom->menucodefile}) {
            QVERIFY(load->isEnabled());
            prompter.clear();
            prompter.answerFile(QString());
            load->trigger();
            QCOMPARE(prompter.records.size(), 1);
            QCOMPARE(prompter.last()->kind, QStringLiteral("open"));
            QVERIFY2(prompter.last()->text.startsWith(samples + QLatin1Char('|')), qPrintable(prompter.last()->text));
        }
    }

    // STEP 2 before the tool has saved: the reminder names the chip's tool
    // where the programmer starts it from, a local path.
    void step2RemindsOfTheToolByItsLocalPath()
    {
        TestInstall install;
        QVERIFY(rigtest::selectChipInFile(install, "kp01", 40));
        const QByteArray bin = qgetenv("KORVAN_BIN_DIR");
        qputenv("KORVAN_BIN_DIR", QFile::encodeName(korvan::test::programFolder()));
        const auto restore = qScopeGuard([&bin] { qputenv("KORVAN_BIN_DIR", bin); });
        ScriptedPrompter prompter;
        korvan::RecordingLauncher launcher;
        RigdeskApp app(prompter, launcher);
        app.pkvice->show();
        // STEP 1 starts the tool (recorded, not run); its window comes up.
        app.picselecttop->step1button->click();
        QCOMPARE(launcher.starts.size(), 1);
        korvan::MessageBus tool;
        QVERIFY(tool.registerCaption(QStringLiteral("Touch pad")));
        QVERIFY(korvan::test::waitUntil([] { return !QGuiApplication::overrideCursor(); }));
        QVERIFY(app.picselecttop->step2button->isEnabled());

        prompter.clear();
        app.picselecttop->step2button->click();
        QCOMPARE(prompter.records.size(), 1);
        QCOMPARE(prompter.last()->caption, QStringLiteral("remind of saving *.cfg in padtuner.exe "));
        QCOMPARE(prompter.last()->text,
            QStringLiteral(" in ") + korvan::test::programFolder() + QStringLiteral("/padtuner,")
                + QStringLiteral("\n saving *.cfg must be done once before download \n please confirm.\n"));
    }

    void secondShowKeepsTheStartUpLists()
    {
        TestInstall install;
        ScriptedPrompter prompter;
        korvan::RecordingLauncher launcher;
        RigdeskApp app(prompter, launcher);
        app.pkvice->show();
        QVERIFY(QTest::qWaitForWindowExposed(app.pkvice.get()));
        const int bodies = app.picselecttop->bodylistbox->count();
        QVERIFY(rigtest::selectChipInFile(install, "kp01", 40));
        app.pkvice->hide();
        app.pkvice->item(QStringLiteral("subwindow"))->trigger();
        app.pkvice->show();
        QCOMPARE(app.state.chiptype, QStringLiteral("8"));
        QCOMPARE(app.picselecttop->bodylistbox->count(), bodies);
        QVERIFY(!(app.pkvice->windowFlags() & Qt::FramelessWindowHint));
        app.pkvice->item(QStringLiteral("subwindow"))->trigger();
        QVERIFY(app.pkvice->windowFlags() & Qt::FramelessWindowHint);
    }

    void selectIcShowsTheStartUpChipOnce()
    {
        TestInstall install;
        ScriptedPrompter prompter;
        korvan::RecordingLauncher launcher;
        RigdeskApp app(prompter, launcher);
        app.pkvice->show();
        app.pkvice->item(QStringLiteral("subselectic"))->trigger();
        Tpicselecttop* w = app.picselecttop.get();
        QVERIFY(w->isVisible());
        const auto place = rigtest::placeOf(install, "kf02", 8);
        QCOMPARE(w->serieslistbox->currentRow(), place.first);
        QCOMPARE(w->bodylistbox->currentRow(), place.second);
        QCOMPARE(w->windowTitle(), QStringLiteral("Korvan IC Select kf02"));
        QCOMPARE(w->pageicselect->currentWidget(), w->icitemsheet);
        QCOMPARE(w->pageicselect->tabText(0), QStringLiteral("IC Item"));
        QCOMPARE(w->pageicselect->tabText(1), QStringLiteral("Item Option"));
        // The STEP buttons of a chip off the touch-pad path stay hidden.
        QVERIFY(w->step1button->isHidden());
        QVERIFY(w->step2button->isHidden());
        QVERIFY(!w->downloadmaskoptionkey->isHidden());
    }

    void helpViewerLoadsTheManualFiles()
    {
        TestInstall install;
        ScriptedPrompter prompter;
        korvan::RecordingLauncher launcher;
        RigdeskApp app(prompter, launcher);
        app.pkvice->show();
        app.pkvice->item(QStringLiteral("subreadme"))->trigger();
        QVERIFY(app.plistfile->isVisible());
        QCOMPARE(app.plistfile->windowTitle(), QStringLiteral("HELP ") + install.path(QStringLiteral("MANUAL/help read me.txt")));
        QVERIFY(app.plistfile->listfileedit->toPlainText().startsWith(QStringLiteral("Read Me\n")));
        app.pkvice->item(QStringLiteral("subconnector"))->trigger();
        QVERIFY(app.plistfile->listfileedit->toPlainText().startsWith(QStringLiteral("Application Connector Pin")));

        // A missing file keeps the text shown.
        QFile::remove(install.path("MANUAL/help about.txt"));
        app.pkvice->item(QStringLiteral("subabout"))->trigger();
        QCOMPARE(prompter.last()->text,
            install.path(QStringLiteral("MANUAL/help about.txt")) + QStringLiteral("\n loaded file not found.\n please confirm.\n"));
        QVERIFY(app.plistfile->listfileedit->toPlainText().startsWith(QStringLiteral("Application Connector Pin")));
    }

    // ICE starts the real IDE program through the real launcher. An IDE
    // that ends without its close (here killed) leaves the status file's key
    // at "1": the next ICE finds no IDE of the folder on the bus and starts a
    // new one, where it used to refuse until the programmer was restarted.
    // An IDE that runs is brought forward, as before.
    void iceAfterTheIdeWasKilledStartsANewOne()
    {
        TestInstall install;
        const QString emudesk = korvan::test::programFolder() + QStringLiteral("/emudesk");
        QVERIFY2(QFileInfo(emudesk).isExecutable(), qPrintable(emudesk));
        ScriptedPrompter prompter;
        RigdeskApp app(prompter, korvan::Launcher::system());
        const auto cleanup = qScopeGuard([&] { rigtest::endProcesses(rigtest::programProcesses(emudesk, install.home())); });
        app.pkvice->show();
        const QString ide = korvan::MessageBus::ideCaption();

        app.pkvice->item(QStringLiteral("mainice"))->trigger();
        QVERIFY2(prompter.records.isEmpty(), qPrintable(prompter.texts().join(QLatin1Char('|'))));
        QCOMPARE(rigtest::statusValues(install, "systemstatus.dat").at(0), QStringLiteral("1"));
        const qint64 first = rigtest::ideProcess(app);
        QVERIFY(first > 0);
        QCOMPARE(rigtest::programProcesses(emudesk, install.home()), QList<qint64>{first});

        // While it runs: brought forward, the box saying so (it used to ask
        // to close the very window brought forward), and no second IDE.
        app.pkvice->item(QStringLiteral("mainice"))->trigger();
        QCOMPARE(prompter.texts(),
            QStringList{QStringLiteral("The ICE window of this installation folder already runs (process %1): it is "
                                       "brought to the front.\n")
                            .arg(first)});
        QVERIFY(!app.windowwait.waiting());

        // Killed: it cannot set the key back.
        QCOMPARE(::kill(pid_t(first), SIGKILL), 0);
        QVERIFY(korvan::test::waitUntil([&] {
            return rigtest::programProcesses(emudesk, install.home()).isEmpty() && !korvan::MessageBus::exists(ide);
        }));
        QCOMPARE(rigtest::statusValues(install, "systemstatus.dat").at(0), QStringLiteral("1"));

        app.pkvice->item(QStringLiteral("mainice"))->trigger();
        QCOMPARE(prompter.records.size(), 1);
        QCOMPARE(rigtest::statusValues(install, "systemstatus.dat").at(0), QStringLiteral("1"));
        const qint64 second = rigtest::ideProcess(app);
        QVERIFY(second > 0 && second != first);
        QCOMPARE(rigtest::programProcesses(emudesk, install.home()), QList<qint64>{second});
    }

    // Command > Exit leaves the IDE running; the programmer started again on
    // the same folder resets the status file's key to "0", and its ICE then
    // started a second IDE on the same chip, board port and source. Now it
    // finds the running one on the bus and starts none.
    void oneIdePerBoardAfterTheProgrammerRestarts()
    {
        TestInstall install;
        const QString emudesk = korvan::test::programFolder() + QStringLiteral("/emudesk");
        QVERIFY2(QFileInfo(emudesk).isExecutable(), qPrintable(emudesk));
        // The real launcher, counted.
        struct CountingLauncher : korvan::Launcher {
            int starts = 0;
            bool start(const QString& program, const QStringList& arguments, const QString& folder,
                QString* error, korvan::ProcessId* started) override
            {
                ++starts;
                return korvan::Launcher::system().start(program, arguments, folder, error, started);
            }
        } launcher;
        const auto cleanup = qScopeGuard([&] { rigtest::endProcesses(rigtest::programProcesses(emudesk, install.home())); });
        ScriptedPrompter prompter;
        auto first = std::make_unique<RigdeskApp>(prompter, launcher);
        first->pkvice->show();
        first->pkvice->item(QStringLiteral("mainice"))->trigger();
        QCOMPARE(launcher.starts, 1);
        const qint64 running = rigtest::ideProcess(*first);
        QVERIFY(running > 0);

        // Command > Exit, Yes.
        QSignalSpy ended(first.get(), &RigdeskApp::programEnded);
        prompter.answerButton(Prompter::Yes);
        first->pkvice->item(QStringLiteral("subexit"))->trigger();
        QCOMPARE(ended.size(), 1);
        first.reset();
        QCOMPARE(rigtest::statusValues(install, "systemstatus.dat").at(0), QStringLiteral("1"));

        ScriptedPrompter again;
        RigdeskApp second(again, launcher);
        QCOMPARE(rigtest::statusValues(install, "systemstatus.dat").at(0), QStringLiteral("0"));
        second.pkvice->show();
        second.pkvice->item(QStringLiteral("mainice"))->trigger();
        QCOMPARE(launcher.starts, 1);
        QVERIFY(!second.windowwait.waiting());
        QVERIFY2(again.records.isEmpty(), qPrintable(again.texts().join(QLatin1Char('|'))));
        // The key is set right for the IDE that runs.
        QCOMPARE(rigtest::statusValues(install, "systemstatus.dat").at(0), QStringLiteral("1"));
        QCOMPARE(rigtest::programProcesses(emudesk, install.home()), QList<qint64>{running});
        QCOMPARE(korvan::MessageBus::owners(korvan::MessageBus::ideCaption()), QList<qint64>{running});
    }

    // The IDE that ICE started counts as running while its process lives,
    // whatever the window wait saw: here it is slow to start (stopped before
    // it could register), and a second ICE after the wait has run out used
    // to take the "1" it had just written for a stale one and start a
    // second IDE on the same board. Now the user is told that it runs and
    // does not answer; once it has started it comes forward (the box says
    // so); stopped later, with the key at "0" after a programmer restart,
    // it is told again and no second IDE starts; ended, ICE starts a new one.
    void theIdeThatIceStartedRunsWhileItsProcessLives()
    {
        TestInstall install;
        const QString emudesk = korvan::test::programFolder() + QStringLiteral("/emudesk");
        QVERIFY2(QFileInfo(emudesk).isExecutable(), qPrintable(emudesk));
        // The built IDE, stopped before it runs a line of its own (a shell
        // that stops itself, then becomes the IDE), so it cannot register on
        // the bus: a start on a busy machine. (Stopped after its start, it
        // had at times registered first.)
        struct SlowStartLauncher : korvan::Launcher {
            QString ideProgram;
            QList<qint64> pids;
            bool start(const QString&, const QStringList& arguments, const QString& folder, QString* error,
                korvan::ProcessId* started) override
            {
                QProcess process;
                process.setProgram(QStringLiteral("/bin/sh"));
                process.setArguments(
                    QStringList{QStringLiteral("-c"), QStringLiteral("kill -STOP $$; exec \"$0\" \"$@\""), ideProgram}
                    + arguments);
                process.setWorkingDirectory(korvan::localPath(folder));
                qint64 pid = 0;
                if (!process.startDetached(&pid) || pid <= 0) {
                    *error = ideProgram + QStringLiteral(": not started");
                    return false;
                }
                pids.append(pid);
                KORVAN_EXPECT(korvan::test::waitUntil([pid] { return korvan::ProcessId::of(pid).stopped(); }));
                *started = korvan::ProcessId::of(pid);
                return true;
            }
        } launcher;
        launcher.ideProgram = emudesk;
        const auto cleanup = qScopeGuard([&] {
            for (qint64 pid : launcher.pids)
                ::kill(pid_t(pid), SIGKILL);
        });
        korvan::ManualClock clock;
        ScriptedPrompter prompter;
        RigdeskApp app(prompter, launcher, clock);
        app.pkvice->show();
        const QString ide = korvan::MessageBus::ideCaption();
        const auto ice = [&] { app.pkvice->item(QStringLiteral("mainice"))->trigger(); };
        const auto noAnswer = [](qint64 pid) {
            return QStringLiteral("The ICE window (process %1) runs on this installation folder but does not answer, so "
                                  "it cannot come to the front: it is busy, still starting, or stopped.\n Wait for it, or "
                                  "end that process; a second copy is not started while it runs.\n")
                .arg(pid);
        };

        ice();
        QCOMPARE(launcher.pids.size(), 1);
        const qint64 first = launcher.pids.first();
        QVERIFY(app.windowwait.waiting());
        clock.advance(korvan::WindowWait::kAllowedMs);
        QVERIFY(korvan::test::waitUntil([&] { return !app.windowwait.waiting(); }));
        QVERIFY(!korvan::MessageBus::exists(ide));
        QCOMPARE(rigtest::statusValues(install, "systemstatus.dat").at(0), QStringLiteral("1"));

        ice();
        QCOMPARE(launcher.pids.size(), 1);
        QCOMPARE(prompter.records.size(), 1);
        QCOMPARE(prompter.last()->caption, QStringLiteral("program does not answer"));
        QCOMPARE(prompter.last()->text, noAnswer(first));
        QVERIFY(!app.windowwait.waiting());

        // It goes on, registers and answers: ICE brings it forward.
        QCOMPARE(::kill(pid_t(first), SIGCONT), 0);
        QCOMPARE(rigtest::ideProcess(app), first);
        ice();
        QCOMPARE(launcher.pids.size(), 1);
        QCOMPARE(prompter.records.size(), 2);
        QCOMPARE(prompter.last()->kind, QStringLiteral("dialog"));
        QCOMPARE(prompter.last()->text,
            QStringLiteral("The ICE window of this installation folder already runs (process %1): it is brought to "
                           "the front.\n")
                .arg(first));

        // Stopped, the key at "0" as after a restart of the programmer: it
        // still runs; each ICE tells so and starts nothing.
        QCOMPARE(::kill(pid_t(first), SIGSTOP), 0);
        QVERIFY(korvan::test::waitUntil([&] { return korvan::ProcessId::of(first).stopped(); }));
        rigtest::writeStatus(install, {"0", "0", "0", "1", "600", "10", "10"});
        for (int click = 0; click < 3; ++click) {
            ice();
            QCOMPARE(prompter.last()->text, noAnswer(first));
        }
        QCOMPARE(prompter.records.size(), 5);
        QCOMPARE(launcher.pids.size(), 1);
        QVERIFY(korvan::MessageBus::exists(ide));
        QCOMPARE(rigtest::statusValues(install, "systemstatus.dat").at(0), QStringLiteral("1"));

        // Ended: the next ICE starts a new IDE.
        QCOMPARE(::kill(pid_t(first), SIGKILL), 0);
        QVERIFY(korvan::test::waitUntil([&] { return !korvan::ProcessId::of(first).alive(); }));
        ice();
        QCOMPARE(launcher.pids.size(), 2);
        QCOMPARE(prompter.records.size(), 5);
    }

    // A selection tree that selects no chip is told once as the programmer
    // starts, with the file and what is wrong with it (it started silently
    // and ran on with the chip type "3" read from nowhere). It runs on with
    // no chip type; a tree whose chips all read "false" is one a user may
    // mend in Select IC. A named pipe in the tree's place is told as such.
    void aSelectionTreeThatSelectsNoChipIsToldOnce_data()
    {
        QTest::addColumn<QByteArray>("tree");
        QTest::addColumn<int>("kind");
        QFile demo(korvan::test::demoFolder() + QStringLiteral("/icselect.dat"));
        QVERIFY(demo.open(QIODevice::ReadOnly));
        for (const korvan::test::OddTree& odd : korvan::test::oddSelectionTrees(demo.readAll()))
            QTest::newRow(odd.name) << odd.bytes << int(odd.kind);
        QTest::newRow("named pipe") << QByteArray() << -1;
    }

    void aSelectionTreeThatSelectsNoChipIsToldOnce()
    {
        QFETCH(QByteArray, tree);
        QFETCH(int, kind);
        using korvan::test::OddTree;
        TestInstall install;
        const QString path = install.path(QStringLiteral("icselect.dat"));
        std::unique_ptr<korvan::test::FifoInPlace> fifo;
        if (kind < 0)
            fifo = std::make_unique<korvan::test::FifoInPlace>(path);
        else
            install.write(QStringLiteral("icselect.dat"), tree);
        ScriptedPrompter prompter;
        korvan::RecordingLauncher launcher;
        RigdeskApp app(prompter, launcher);
        app.pkvice->show();
        QVERIFY(!fifo || !fifo->fired());
        QCOMPARE(prompter.records.size(), 1);
        const korvan::ScriptedPrompter::Record& told = prompter.records.first();
        const QString holdsNoChip = path + QStringLiteral("\n holds no chip: it is not a selection tree.\n please confirm.\n");
        const QString noneTrue = path + QStringLiteral("\n no chip is selected.\n please select a chip in Select IC.\n");
        switch (kind) {
        case -1:
            QCOMPARE(told.caption, QStringLiteral("open file not found"));
            QCOMPARE(told.text, path + QStringLiteral("\n is a named pipe (FIFO), not a regular file.\n please confirm.\n"));
            break;
        case OddTree::TooDeep:
            QCOMPARE(told.caption, QStringLiteral("file not read"));
            QCOMPARE(told.text, path + QStringLiteral("\n nested more than 64 levels deep: it is not a tree file.\n please confirm.\n"));
            break;
        case OddTree::NotText:
            QCOMPARE(told.caption, QStringLiteral("file not read"));
            QVERIFY2(told.text.startsWith(path + QStringLiteral("\n line "))
                    && told.text.endsWith(QStringLiteral(": it is not a selection tree.\n please confirm.\n")),
                qPrintable(told.text));
            break;
        case OddTree::HoldsNoChip:
            QCOMPARE(told.text, holdsNoChip);
            break;
        case OddTree::NoChipTrue:
            QCOMPARE(told.text, noneTrue);
            break;
        }
        if (kind == OddTree::HoldsNoChip || kind == OddTree::NoChipTrue)
            QCOMPARE(told.caption, QStringLiteral("chip not selected"));
        QVERIFY(!app.state.selectedchipnode);
        QCOMPARE(app.state.chipTypeValue(), -1);
        // Showing the window again tells nothing new.
        app.pkvice->hide();
        app.pkvice->show();
        QCOMPARE(prompter.records.size(), 1);

        if (kind == OddTree::NoChipTrue) {
            // The user selects kf02 in Select IC: its chip type, no box.
            const QPair<int, int> kf02 = rigtest::placeOf(install, QStringLiteral("kf02"), 8);
            chooseChipAt(app, kf02.first, kf02.second);
            QCOMPARE(app.state.chiptype, QStringLiteral("8"));
            QVERIFY(app.state.selectedchipnode);
            QCOMPARE(prompter.records.size(), 1);
        }
    }

    // An option tree that is no option tree, or not the one of the
    // selection tree (cut short), is told once as the programmer starts,
    // naming it and what is wrong; Select IC then lists no series (it
    // listed none, and nothing said why), and the file is never written.
    // The harmless forms, a Latin-1 choice text and a last line cut after
    // its depth (an empty choice) are an option tree.
    void aDamagedOptionTreeIsToldOnce_data() { korvan::test::treeFormRows(); }
    void aDamagedOptionTreeIsToldOnce()
    {
        QFETCH(int, form);
        const auto f = korvan::test::TreeForm(form);
        TestInstall install;
        const QString path = install.path(QStringLiteral("opticselect.dat"));
        const auto fifo = korvan::test::makeTreeForm(f, path, install.read(QStringLiteral("opticselect.dat")),
            korvan::treekinds::options, install.outsideFolder() + QStringLiteral("/options.dat"));
        const QByteArray before = korvan::test::treeFormState(path);
        // No options were read, so nothing is built from them: the chip's
        // mask-option file keeps its bytes.
        const QString mask = QStringLiteral("KFX/KF02/kf02mask.hex");
        const QByteArray maskBefore = install.read(mask);
        {
            ScriptedPrompter prompter;
            korvan::RecordingLauncher launcher;
            RigdeskApp app(prompter, launcher);
            app.pkvice->show();
            QVERIFY(!fifo || !fifo->fired());
            app.pkvice->item(QStringLiteral("subselectic"))->trigger();
            const int series = app.picselecttop->serieslistbox->count();
            if (korvan::test::optionTreeTakes(f)) {
                QVERIFY2(prompter.records.isEmpty(), qPrintable(prompter.texts().join(QLatin1Char('|'))));
                QCOMPARE(series, 13);
            } else {
                QVERIFY2(prompter.records.size() == 1, qPrintable(prompter.texts().join(QLatin1Char('|'))));
                korvan::test::checkToldRefused(prompter.records.first(), path, f);
                QCOMPARE(series, 0);
            }
            // The selection is the one chip the programmer runs with.
            QCOMPARE(app.state.chiptype, QStringLiteral("8"));
            app.pkvice->close();
        }
        QCOMPARE(korvan::test::treeFormState(path), before);
        QCOMPARE(install.read(mask), maskBefore);
    }

    // A state file far beyond what its kind holds (48 MB, or a root and more
    // keys than the kind's lines) is refused before it is parsed, told once
    // naming it, and left as it is. (A 48 MB one cost minutes and gigabytes
    // before its box.)
    void aStateFileBeyondItsKindIsRefusedBeforeItIsParsed_data()
    {
        korvan::test::beyondKindRows({"systemstatus.dat", "icselect.dat"});
    }
    void aStateFileBeyondItsKindIsRefusedBeforeItIsParsed()
    {
        QFETCH(QString, file);
        QFETCH(int, form);
        const auto f = korvan::test::TreeForm(form);
        const korvan::TreeKind& kind = korvan::test::stateFileKind(file);
        TestInstall install;
        const QString path = install.path(file);
        const auto fifo = korvan::test::makeTreeForm(f, path, install.read(file), kind, QString());
        const QByteArray before = korvan::test::treeFormState(path);
        {
            ScriptedPrompter prompter;
            korvan::RecordingLauncher launcher;
            RigdeskApp app(prompter, launcher);
            app.pkvice->show();
            QCOMPARE(prompter.texts(), QStringList{path + QStringLiteral("\n ") + korvan::test::beyondKindReason(f, kind)
                                           + QStringLiteral(".\n please confirm.\n")});
            QCOMPARE(prompter.records.first().caption, QStringLiteral("file not read"));
            app.pkvice->close();
        }
        QCOMPARE(korvan::test::treeFormState(path), before);
    }

    void touchPadToolMessageReloadsItsConfiguration()
    {
        TestInstall install;
        QVERIFY(rigtest::selectChipInFile(install, "kp01", 40));
        rigtest::TouchPadFiles::writeAll(install, QStringLiteral("2"));
        ScriptedPrompter prompter;
        korvan::RecordingLauncher launcher;
        RigdeskApp app(prompter, launcher);
        app.pkvice->show();

        // Another message number or lParam is not the tool's.
        QVERIFY(korvan::MessageBus::post(kMainCaption, 0x8750, 1234, 1));
        QVERIFY(korvan::MessageBus::post(kMainCaption, 0x8751, 1234, 4321));
        // The tool after its save.
        QVERIFY(korvan::MessageBus::post(kMainCaption, 0x8750, 1234, 4321));
        QVERIFY(korvan::test::waitUntil([&] { return app.state.pkvicetag == 1; }));
        QTest::qWait(50);
        QCOMPARE(app.state.pkvicetag, 1);
        QCOMPARE(app.state.touchpadmessagecount, 1);
        QVERIFY2(prompter.records.isEmpty(), qPrintable(prompter.texts().join(QLatin1Char('|'))));
        QCOMPARE(rigtest::keyInFile(install, "icselect.dat", "kp01", 40, "function number"), QStringLiteral("2"));
        QCOMPARE(rigtest::keyInFile(install, "icselect.dat", "kp01", 40, "selectchecksum"), QStringLiteral("C3D4"));
        QCOMPARE(rigtest::keyInFile(install, "icselect.dat", "kp01", 40, "idmask"),
            QStringLiteral(":100000000000000000000000000000C3000000002D"));
        QCOMPARE(rigtest::readLines(install, rigtest::TouchPadFiles::maskFile()).at(1),
            QStringLiteral(":100000000800030700000800000000D400003412BC"));
        // The download window shows the body and the patched mask file.
        QCOMPARE(app.pdownloadtop->listBox(QStringLiteral("bit4writebox"))->count(), 3);
        QCOMPARE(app.pdownloadtop->pagedownload()->currentWidget()->objectName(), QStringLiteral("masksheet"));
        QVERIFY(app.pdownloadtop->richEdit(QStringLiteral("maskwriteedit"))->toPlainText().contains(QStringLiteral("D400003412")));
    }

    void aToolThatGoesWhileTheBoxesShowLeavesTheProgrammerRunning()
    {
        // The tool posts after its save and ends. The programmer's handler
        // shows a box in the middle of its work (no option CAD file); while
        // the box is open the tool's connection goes, and the box closes
        // only once the programmer has freed its end of it.
        TestInstall install;
        QVERIFY(rigtest::selectChipInFile(install, "kp01", 40));
        rigtest::TouchPadFiles::writeAll(install, QStringLiteral("2"));
        QVERIFY(QFile::remove(install.path(rigtest::TouchPadFiles::optionCadFile())));
        korvan::test::ModalPrompter prompter;
        korvan::RecordingLauncher launcher;
        RigdeskApp app(prompter, launcher);
        app.pkvice->show();
        korvan::test::BusPeer tool(kMainCaption);
        QVERIFY(tool.connected());
        QList<QPointer<QLocalSocket>> toolEnd;
        prompter.boxOpenUntil = [&] {
            if (toolEnd.isEmpty()) {
                for (QLocalSocket* end : app.bus.findChildren<QLocalSocket*>())
                    toolEnd << end;
                tool.leave();
            }
            return std::all_of(toolEnd.begin(), toolEnd.end(), [](const QPointer<QLocalSocket>& e) { return e.isNull(); });
        };
        QVERIFY(tool.post(0x8750, 1234, 4321));
        QVERIFY(korvan::test::waitUntil([&] { return app.state.pkvicetag == 1 && prompter.records.size() == 1; }));
        QCOMPARE(toolEnd.size(), 1);
        QVERIFY(prompter.records.first().text.endsWith(QStringLiteral("\n file not found.\n please confirm.\n")));
        // The handler went on to its end after the box.
        QCOMPARE(rigtest::keyInFile(install, "icselect.dat", "kp01", 40, "function number"), QStringLiteral("2"));
        QCOMPARE(rigtest::keyInFile(install, "icselect.dat", "kp01", 40, "selectchecksum"), QStringLiteral("C3D4"));
        // And the programmer still takes the tool's next message.
        QVERIFY(korvan::MessageBus::post(kMainCaption, 0x8750, 1234, 4321));
        QVERIFY(korvan::test::waitUntil([&] { return app.state.pkvicetag == 2; }));
        QCOMPARE(prompter.mostBoxesOpen, 1);
    }

    void chipSelectionTellsTheTouchPadTool()
    {
        TestInstall install;
        ScriptedPrompter prompter;
        korvan::RecordingLauncher launcher;
        RigdeskApp app(prompter, launcher);
        app.pkvice->show();
        korvan::MessageBus tool;
        QVERIFY(tool.registerCaption(QStringLiteral("Touch pad")));
        QSignalSpy received(&tool, &korvan::MessageBus::messageReceived);
        const auto place = rigtest::placeOf(install, "kp04spi", 53);
        chooseChipAt(app, place.first, place.second);
        QCOMPARE(app.state.chiptype, QStringLiteral("53"));
        QVERIFY(korvan::test::waitUntil([&] { return received.size() == 1; }));
        QCOMPARE(received.at(0).at(1).toUInt(), 0x8750u);
        QCOMPARE(received.at(0).at(2).toLongLong(), 53);
        QCOMPARE(received.at(0).at(3).toLongLong(), 4321);
        QVERIFY(app.state.touchpadmessagecount == 0);
    }
};


class SelectionWindowTest : public QObject {
    Q_OBJECT
private slots:
    void mouseSelectionWritesTheTreesAndBuildsTheGroups()
    {
        TestInstall install;
        ScriptedPrompter prompter;
        korvan::RecordingLauncher launcher;
        RigdeskApp app(prompter, launcher);
        app.pkvice->show();
        const auto place = rigtest::placeOf(install, "kf04", 25);
        chooseChipAt(app, place.first, place.second);
        Tpicselecttop* w = app.picselecttop.get();
        QCOMPARE(w->windowTitle(), QStringLiteral("Korvan IC Select kf04   the SW release date is 2025/04/25"));
        QCOMPARE(w->pageicselect->currentWidget(), w->itemoptionsheet);
        QCOMPARE(install.read("icselectend.dat"), install.read("icselect.dat"));
        QCOMPARE(rigtest::keyInFile(install, "icselect.dat", "kf04", 25, "select"), QStringLiteral("true"));
        QCOMPARE(rigtest::keyInFile(install, "icselect.dat", "kf02", 8, "select"), QStringLiteral("false"));
        QCOMPARE(app.promtooptandobj->windowTitle(), QStringLiteral("ROM To OPT And OBJ For  kf04"));
        QCOMPARE(w->optionGroupCount(), 21);
        RadioGroup* g5 = w->findChild<RadioGroup*>(QStringLiteral("optiongroup5"));
        QVERIFY(g5);
        QCOMPARE(g5->parentWidget(), w->itemoptionsheet);
        QCOMPARE(g5->geometry(), QRect(129 * 5 + 10, 10, 124, 70));
        QCOMPARE(g5->items().size(), 3);
        QCOMPARE(g5->itemIndex(), 0);
        QCOMPARE(g5->font().pointSize(), 6);

        // A user's choice moves the marker and saves the option tree.
        g5->item(2)->click();
        korvan::Tree options;
        QVERIFY(options.load(install.path("opticselect.dat")));
        korvan::TreeNode* option = korvan::chipAt(options, place.first, place.second)->child(5);
        QCOMPARE(korvan::chosenChoice(option), 2);
        QCOMPARE(option->child(0)->childCount() + option->child(1)->childCount() + option->child(2)->childCount(), 1);

        // Another chip replaces the groups.
        const auto other = rigtest::placeOf(install, "kq02", 9);
        chooseChipAt(app, other.first, other.second);
        QCOMPARE(w->optionGroupCount(), 2);
        QCOMPARE(w->findChildren<RadioGroup*>().size(), 3);  // two options and the clock source
    }

    // A plain chip click builds the mask option file: when the chip's keys
    // name a file outside the installation folder, the programmer says so
    // and the file there is not touched.
    void aChipClickLeavesFilesOutsideTheFolderAlone()
    {
        TestInstall install;
        const QString victim = install.home() + QStringLiteral("/../victim");
        QVERIFY(QDir().mkpath(victim));
        const QByteArray notes("my first line of notes\nmy second line of notes\n");
        QVERIFY(korvan::saveFileAtomic(victim + QStringLiteral("/notes.txt"), notes));
        QVERIFY(rigtest::setKeyInFile(install, QStringLiteral("kf04"), 25, QStringLiteral("emulatorpath"),
            QStringLiteral("c:\\Program Files\\KORVAN ICE\\..\\victim")));
        QVERIFY(rigtest::setKeyInFile(install, QStringLiteral("kf04"), 25, QStringLiteral("mask"),
            QStringLiteral("notes.txt")));
        ScriptedPrompter prompter;
        korvan::RecordingLauncher launcher;
        RigdeskApp app(prompter, launcher);
        app.pkvice->show();
        const auto place = rigtest::placeOf(install, "kf04", 25);
        chooseChipAt(app, place.first, place.second);
        QByteArray after;
        QVERIFY(korvan::readFileBytes(victim + QStringLiteral("/notes.txt"), after));
        QCOMPARE(after, notes);
        const QStringList texts = prompter.texts();
        QVERIFY2(texts.filter(QStringLiteral("/victim/notes.txt\n is outside the installation folder ")).size() == 1,
            qPrintable(texts.join(QStringLiteral(" | "))));
    }

    // Without a bus (a bus folder others can reach) a programmer cannot be
    // found on it, and still no second one starts on its folder: the first
    // holds the folder until it ends.
    void aSecondProgrammerIsRefusedWithoutTheBus()
    {
        TestInstall install;
        ::chmod(QFile::encodeName(install.busFolder()).constData(), 0755);
        const auto restore = qScopeGuard([&] { ::chmod(QFile::encodeName(install.busFolder()).constData(), 0700); });
        ScriptedPrompter firstStart;
        std::optional<korvan::FolderLock> firstClaim;
        firstClaim.emplace();
        QVERIFY(!RigdeskShell::refuseSecondStart(firstStart, *firstClaim));
        QVERIFY(firstStart.records.isEmpty());

        ScriptedPrompter secondStart;
        korvan::FolderLock secondClaim;
        QVERIFY(RigdeskShell::refuseSecondStart(secondStart, secondClaim));
        QCOMPARE(secondStart.texts(),
            QStringList{QStringLiteral("The programmer already runs on the installation folder\n %1\n it is not on the "
                                       "programs' message bus (%2: not a private folder of this user), so it cannot "
                                       "come to the front; this second start ends.\n")
                            .arg(install.home(), install.busFolder())});

        // The first one gone, a new start takes the folder.
        firstClaim.reset();
        ScriptedPrompter again;
        korvan::FolderLock againClaim;
        QVERIFY(!RigdeskShell::refuseSecondStart(again, againClaim));
    }

    // A bus folder that is not private: the programmer starts without the
    // bus and says so once, naming the folder and KORVAN_BUS_DIR; the chip
    // selection's message to the touch-pad tool adds no second box.
    void aBusFolderOthersCanReachIsToldOnce()
    {
        TestInstall install;
        ::chmod(QFile::encodeName(install.busFolder()).constData(), 0755);
        ScriptedPrompter prompter;
        korvan::RecordingLauncher launcher;
        RigdeskApp app(prompter, launcher);
        app.pkvice->show();
        const auto place = rigtest::placeOf(install, "kf04", 25);
        chooseChipAt(app, place.first, place.second);
        QCOMPARE(prompter.texts().filter(QStringLiteral("KORVAN_BUS_DIR")).size(), 1);
        QVERIFY(prompter.texts().filter(QStringLiteral("KORVAN_BUS_DIR")).first().startsWith(install.busFolder()));
        ::chmod(QFile::encodeName(install.busFolder()).constData(), 0700);
        QVERIFY(!korvan::MessageBus::exists(kMainCaption));
    }

    void thePageTheUserChoosesStaysInFront()
    {
        TestInstall install;
        ScriptedPrompter prompter;
        korvan::RecordingLauncher launcher;
        RigdeskApp app(prompter, launcher);
        app.pkvice->show();
        Tpicselecttop* w = app.picselecttop.get();
        const auto kf04 = rigtest::placeOf(install, "kf04", 25);
        chooseChipAt(app, kf04.first, kf04.second);
        QCOMPARE(w->pageicselect->currentWidget(), w->itemoptionsheet);

        // Back to the lists by the tab: a series click and an option click
        // leave the lists in front, so the next body can be clicked.
        clickTab(w, w->icitemsheet);
        const auto kq02 = rigtest::placeOf(install, "kq02", 9);
        clickRow(w->serieslistbox, kq02.first);
        QCOMPARE(w->pageicselect->currentWidget(), w->icitemsheet);
        QVERIFY(w->bodylistbox->isVisible());
        w->optionGroup(1)->item(0)->click();
        QCOMPARE(w->pageicselect->currentWidget(), w->icitemsheet);
        clickRow(w->bodylistbox, kq02.second);
        // The selection brings the chip's options forward.
        QCOMPARE(app.state.selectedChipName(), QStringLiteral("kq02"));
        QCOMPARE(w->pageicselect->currentWidget(), w->itemoptionsheet);

        // "Select   IC" brings the lists forward; a page chosen with the
        // keys stays through the window's own changes too.
        clickTab(w, w->itemoptionsheet);
        app.pkvice->item(QStringLiteral("subselectic"))->trigger();
        QCOMPARE(w->pageicselect->currentWidget(), w->icitemsheet);
        QTest::keyClick(w->pageicselect->tabBar(), Qt::Key_Right);
        QCOMPARE(w->pageicselect->currentWidget(), w->itemoptionsheet);
        emit w->clocksourcecombobox->activated(3);
        QCOMPARE(w->pageicselect->currentWidget(), w->itemoptionsheet);
    }

    void firstClickOnAnEmptyGroupIsTaken()
    {
        TestInstall install;
        const auto place = rigtest::placeOf(install, "kq02", 9);
        korvan::Tree options;
        QVERIFY(options.load(install.path("opticselect.dat")));
        korvan::markChoice(korvan::chipAt(options, place.first, place.second)->child(1), -1);
        QVERIFY(korvan::test::saveStateTree(options, install.path("opticselect.dat")));
        ScriptedPrompter prompter;
        korvan::RecordingLauncher launcher;
        RigdeskApp app(prompter, launcher);
        app.pkvice->show();
        chooseChipAt(app, place.first, place.second);
        RadioGroup* g1 = app.picselecttop->optionGroup(1);
        QCOMPARE(g1->itemIndex(), -1);
        g1->item(1)->click();
        QVERIFY(options.load(install.path("opticselect.dat")));
        QCOMPARE(korvan::chosenChoice(korvan::chipAt(options, place.first, place.second)->child(1)), 1);
    }

    void type17ChoiceLocksTheSecondGroup()
    {
        TestInstall install;
        ScriptedPrompter prompter;
        korvan::RecordingLauncher launcher;
        RigdeskApp app(prompter, launcher);
        app.pkvice->show();
        const auto place = rigtest::placeOf(install, "kq01", 17);
        chooseChipAt(app, place.first, place.second);
        RadioGroup* g0 = app.picselecttop->optionGroup(0);
        RadioGroup* g1 = app.picselecttop->optionGroup(1);
        g1->item(0)->click();
        QVERIFY(g1->isEnabled());
        g0->item(1)->click();
        QVERIFY(!g1->isEnabled());
        QCOMPARE(g1->itemIndex(), 1);
        korvan::Tree options;
        QVERIFY(options.load(install.path("opticselect.dat")));
        QCOMPARE(korvan::chosenChoice(korvan::chipAt(options, place.first, place.second)->child(1)), 1);
        g0->item(0)->click();
        QVERIFY(g1->isEnabled());
    }

    // A chip chosen by keys alone, as the README gives them: "Select   IC"
    // from the bar (Alt, Enter, Enter) puts the keyboard in the series
    // list; the arrow keys move through both lists, the row the keyboard is
    // on shows selected, and nothing is chosen or written on the way; Enter
    // (or Space) chooses the row the keyboard is on and writes the
    // selection files once, for that chip only. The keyboard then stays in
    // view: on the "Item Option" tab, and wherever Tab and End take it the
    // page scrolls to it. (Down used to choose the chip of the last mouse
    // press, every chip passed was chosen, and an End two Tabs later set
    // N=511 on a combo box far down the page, unseen.)
    void aChipIsChosenByKeysAlone_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("chooseKey");
        QTest::newRow("ka08, Enter") << QStringLiteral("ka08") << 73 << int(Qt::Key_Return);
        QTest::newRow("kq02, Space") << QStringLiteral("kq02") << 9 << int(Qt::Key_Space);
        QTest::newRow("ki04-31, Enter") << QStringLiteral("ki04-31") << 31 << int(Qt::Key_Enter);
    }
    void aChipIsChosenByKeysAlone()
    {
        QFETCH(QString, name);
        QFETCH(int, type);
        QFETCH(int, chooseKey);
        TestInstall install;
        ScriptedPrompter prompter;
        korvan::RecordingLauncher launcher;
        RigdeskApp app(prompter, launcher);
        RigdeskApp::showWindow(app.pkvice.get());
        QVERIFY(QTest::qWaitForWindowActive(app.pkvice.get()));
        const auto place = rigtest::placeOf(install, name, type);
        QVERIFY(place.first >= 0);
        const QString selection = install.path(QStringLiteral("icselect.dat"));
        SelectionWrites saves(install);
        int writes = 0;
        auto press = [&](int key) {
            QWidget* at = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::focusWidget();
            QVERIFY2(at, "no control has the keyboard");
            QTest::keyClick(at, Qt::Key(key), Qt::NoModifier, key == Qt::Key_Space ? ' ' : char(0));
            QCoreApplication::processEvents();
            writes += saves.count();
        };
        // Alt, Enter, Enter: menu "Select  IC", item "Select   IC".
        QTest::keyClick(app.pkvice->menuBar(), Qt::Key_Alt);
        press(Qt::Key_Return);
        press(Qt::Key_Return);
        Tpicselecttop* w = app.picselecttop.get();
        QVERIFY(w->isVisible());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->serieslistbox));
        press(Qt::Key_Home);
        for (int g = 0; g < place.first; ++g)
            press(Qt::Key_Down);
        QCOMPARE(w->serieslistbox->currentRow(), place.first);
        QVERIFY(w->serieslistbox->currentItem()->isSelected());
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->bodylistbox));
        press(Qt::Key_Home);
        for (int c = 0; c < place.second; ++c) {
            press(Qt::Key_Down);
            // The row the keyboard is on shows; nothing was chosen.
            QCOMPARE(w->bodylistbox->currentRow(), c + 1);
            QVERIFY(w->bodylistbox->currentItem()->isSelected());
            QCOMPARE(w->pageicselect->currentWidget(), w->icitemsheet);
        }
        QCOMPARE(writes, 0);
        press(chooseKey);
        QCOMPARE(writes, 1);
        QCOMPARE(app.state.selectedChipName(), name);
        QCOMPARE(chosenInFile(selection), QStringList{name});
        QCOMPARE(install.read(QStringLiteral("icselectend.dat")), install.read(QStringLiteral("icselect.dat")));
        QCOMPARE(w->pageicselect->currentWidget(), w->itemoptionsheet);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->pageicselect->tabBar()));
        // Wherever the keys go on the page, the control is in view.
        for (int key : {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_End, Qt::Key_Tab, Qt::Key_End}) {
            press(key);
            QWidget* f = QApplication::focusWidget();
            QVERIFY(f);
            QVERIFY2(!f->visibleRegion().isEmpty(), qPrintable(f->objectName() + QStringLiteral(" is out of view")));
        }
        QCOMPARE(app.state.selectedChipName(), name);
    }

    // One click on a chip row chooses it, as a user's mouse gives it: the
    // press and the release at one point of the screen. The press that
    // gives the list the keyboard scrolls nothing (the page scrolled the
    // list up under the pointer, and the release chose nothing).
    void aChipIsChosenByOneClick_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        QTest::newRow("km01") << QStringLiteral("km01") << 4;
        QTest::newRow("ka08") << QStringLiteral("ka08") << 73;
    }
    void aChipIsChosenByOneClick()
    {
        QFETCH(QString, name);
        QFETCH(int, type);
        TestInstall install;
        ScriptedPrompter prompter;
        korvan::RecordingLauncher launcher;
        RigdeskApp app(prompter, launcher);
        app.pkvice->show();
        app.pkvice->item(QStringLiteral("subselectic"))->trigger();
        Tpicselecttop* w = app.picselecttop.get();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const auto place = rigtest::placeOf(install, name, type);
        QVERIFY(place.first >= 0);
        clickRow(w->serieslistbox, place.first);
        QCoreApplication::processEvents();
        QVERIFY(w->scroll->verticalScrollBar()->maximum() > 0);   // the page scrolls in this window
        const int scrolled = w->scroll->verticalScrollBar()->value();
        SelectionWrites saves(install);
        QListWidgetItem* row = w->bodylistbox->item(place.second);
        w->bodylistbox->scrollToItem(row);
        const QPoint atScreen = w->bodylistbox->viewport()->mapToGlobal(w->bodylistbox->visualItemRect(row).center());
        QTest::mousePress(w->bodylistbox->viewport(), Qt::LeftButton, {},
            w->bodylistbox->viewport()->mapFromGlobal(atScreen));
        QCoreApplication::processEvents();
        QCOMPARE(w->scroll->verticalScrollBar()->value(), scrolled);
        QTest::mouseRelease(w->bodylistbox->viewport(), Qt::LeftButton, {},
            w->bodylistbox->viewport()->mapFromGlobal(atScreen));
        QCoreApplication::processEvents();
        QCOMPARE(saves.count(), 1);
        QCOMPARE(app.state.selectedChipName(), name);
        QCOMPARE(chosenInFile(install.path(QStringLiteral("icselect.dat"))), QStringList{name});
        QCOMPARE(install.read(QStringLiteral("icselectend.dat")), install.read(QStringLiteral("icselect.dat")));
        QCOMPARE(w->pageicselect->currentWidget(), w->itemoptionsheet);
    }

    void clockWidgetsOfAClockSelectChip()
    {
        TestInstall install;
        ScriptedPrompter prompter;
        korvan::RecordingLauncher launcher;
        RigdeskApp app(prompter, launcher);
        app.pkvice->show();
        Tpicselecttop* w = app.picselecttop.get();
        QVERIFY(w->clocksourceradiogroup->isHidden());
        const auto place = rigtest::placeOf(install, "ki04-31", 31);
        chooseChipAt(app, place.first, place.second);
        QVERIFY(!w->clocksourceradiogroup->isHidden());
        QVERIFY(!w->clocksourcecombobox->isHidden());
        QVERIFY(!w->resultlabel->isHidden());
        QVERIFY(w->clocksourcelowcombobox->isHidden());
        QCOMPARE(w->clocksourcecombobox->count(), 512);
        QCOMPARE(w->clocksourcecombobox->itemText(511), QStringLiteral("N=511"));
        QCOMPARE(w->clocksourcecombobox->currentIndex(), 4);
        QCOMPARE(w->clocksourceradiogroup->itemIndex(), 0);
        QCOMPARE(w->resultlabel->text(), QStringLiteral("2M"));
        w->clocksourceradiogroup->item(1)->click();
        QCOMPARE(w->resultlabel->text(), QStringLiteral("0.455M"));
        QVERIFY(app.pwarningdownload->isVisible());
        QCOMPARE(app.pwarningdownload->warningedit->toPlainText(), QStringLiteral("Clock is 455k,but fcpu=fsys/2"));
        QCOMPARE(rigtest::keyInFile(install, "icselect.dat", "ki04-31", 31, "clock source"), QStringLiteral("1"));
        w->clocksourcecombobox->setCurrentIndex(6);
        emit w->clocksourcecombobox->activated(6);
        QCOMPARE(w->resultlabel->text(), QStringLiteral("0.303333333333333M"));
        QCOMPARE(rigtest::keyInFile(install, "icselect.dat", "ki04-31", 31, "clock number"), QStringLiteral("6"));
    }

    void idWriterButtonOfType45()
    {
        TestInstall install;
        ScriptedPrompter prompter;
        korvan::RecordingLauncher launcher;
        RigdeskApp app(prompter, launcher);
        app.pkvice->show();
        const auto place = rigtest::placeOf(install, "kq01-45 id writer", 45);
        chooseChipAt(app, place.first, place.second);
        chooseChipAt(app, place.first, place.second);
        const QList<QPushButton*> buttons = app.picselecttop->findChildren<QPushButton*>(QStringLiteral("idwriterbutton"));
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons.at(0)->text(), QStringLiteral("KQ01 ID WRITER WINDOW OPEN BUTTON"));
        QCOMPARE(buttons.at(0)->geometry(), QRect(283, 150, 260, 36));
        QVERIFY(!app.pkvice->item(QStringLiteral("maindownload"))->isEnabled());
        QVERIFY(app.picselecttop->downloadmaskoptionkey->isHidden());
        buttons.at(0)->click();
        QVERIFY(app.pkq01idwriter->isVisible());
        QVERIFY(!buttons.at(0)->isEnabled());
        const auto other = rigtest::placeOf(install, "kq02", 9);
        chooseChipAt(app, other.first, other.second);
        QVERIFY(app.picselecttop->findChildren<QPushButton*>(QStringLiteral("idwriterbutton")).isEmpty());
        QVERIFY(app.pkvice->item(QStringLiteral("maindownload"))->isEnabled());
    }

    // The ID writer's chip hides every key above the pages (the mask keys,
    // as the other chips' STEP keys are hidden); the pages stay where they
    // are (they moved up 28 pixels, the row of keys gone, until another chip
    // brought it back), and the mask keys come back in their place.
    void thePagesStayInPlaceWhateverKeysTheChipShows()
    {
        TestInstall install;
        ScriptedPrompter prompter;
        korvan::RecordingLauncher launcher;
        RigdeskApp app(prompter, launcher);
        app.pkvice->show();
        Tpicselecttop* w = app.picselecttop.get();
        const auto pagesAt = [w] {
            QCoreApplication::processEvents();
            return w->scroll->mapTo(w, QPoint(0, 0));
        };
        const auto kq02 = rigtest::placeOf(install, "kq02", 9);
        chooseChipAt(app, kq02.first, kq02.second);
        QVERIFY(!w->downloadmaskoptionkey->isHidden());
        const QPoint pages = pagesAt();
        const QRect key = w->downloadmaskoptionkey->geometry();
        for (const auto& [name, type] : {std::pair{"kq01-45 id writer", 45}, std::pair{"kp01", 40}, std::pair{"kq02", 9}}) {
            const auto place = rigtest::placeOf(install, QString::fromLatin1(name), type);
            chooseChipAt(app, place.first, place.second);
            QCOMPARE(w->downloadmaskoptionkey->isHidden(), type == 45);
            QCOMPARE(w->step1button->isHidden(), type != 40);
            QCOMPARE(pagesAt(), pages);
            QCOMPARE(w->scroll->verticalScrollBar()->value(), 0);
        }
        QCOMPARE(w->downloadmaskoptionkey->geometry(), key);
        QVERIFY(w->downloadmaskoptionkey->isVisible());
    }

    void theIdWritersChipKeepsDownloadAndUploadLcdOff()
    {
        // With the download window open the selection runs Download, whose
        // end turns the transfer commands on again; so does a stopped
        // transfer. Neither brings the two menus back for chip type 45.
        TestInstall install;
        ScriptedPrompter prompter;
        korvan::RecordingLauncher launcher;
        RigdeskApp app(prompter, launcher);
        app.pkvice->show();
        app.pkvice->item(QStringLiteral("maindownload"))->trigger();
        QVERIFY(app.pdownloadtop->isVisible());
        const auto place = rigtest::placeOf(install, "kq01-45 id writer", 45);
        chooseChipAt(app, place.first, place.second);
        const auto menusOn = [&app] {
            QStringList on;
            for (const char* name : {"maindownload", "mainlcd", "mainhelp", "subsupervisorforiceordownload"})
                if (app.pkvice->item(QString::fromLatin1(name))->isEnabled())
                    on << QString::fromLatin1(name);
            return on;
        };
        QCOMPARE(menusOn(), QStringList{"subsupervisorforiceordownload"});
        app.pdownloadtop->findChild<QPushButton*>(QStringLiteral("stopdownup"))->click();
        QCOMPARE(menusOn(), QStringList{"subsupervisorforiceordownload"});
        const auto other = rigtest::placeOf(install, "kq02", 9);
        chooseChipAt(app, other.first, other.second);
        QCOMPARE(menusOn(), QStringList({"maindownload", "mainlcd", "mainhelp", "subsupervisorforiceordownload"}));
    }

    // Started with the ID writer's chip already selected: the menus and
    // buttons follow it from the start as after a selection (the ID
    // writer's button there, Download, Upload LCD and Help off, the mask
    // keys hidden); another chip then brings them back.
    void startedWithTheIdWritersChip()
    {
        TestInstall install;
        QVERIFY(rigtest::selectChipInFile(install, QStringLiteral("kq01-45 id writer"), 45));
        ScriptedPrompter prompter;
        korvan::RecordingLauncher launcher;
        RigdeskApp app(prompter, launcher);
        app.pkvice->show();
        QCoreApplication::processEvents();
        for (const char* name : {"maindownload", "mainlcd", "mainhelp"})
            QVERIFY2(!app.pkvice->item(QString::fromLatin1(name))->isEnabled(), name);
        QCOMPARE(app.picselecttop->findChildren<QPushButton*>(QStringLiteral("idwriterbutton")).size(), 1);
        QVERIFY(app.picselecttop->downloadmaskoptionkey->isHidden());
        const auto other = rigtest::placeOf(install, "kq02", 9);
        chooseChipAt(app, other.first, other.second);
        QVERIFY(app.picselecttop->findChildren<QPushButton*>(QStringLiteral("idwriterbutton")).isEmpty());
        for (const char* name : {"maindownload", "mainlcd", "mainhelp"})
            QVERIFY2(app.pkvice->item(QString::fromLatin1(name))->isEnabled(), name);
    }

    // A chip selection cut short between its two files (kq02 saved, the
    // copy still on kf02): the programmer's start finishes it and tells it
    // once, so the IDE that ICE starts watches a copy that selects its chip
    // (it showed for a second and closed without a word). Left apart again
    // while the programmer runs, ICE mends it before it starts an IDE.
    void aSelectionLeftApartIsMendedAtTheStartAndBeforeIce()
    {
        TestInstall install;
        const QByteArray copy = install.read(QStringLiteral("icselectend.dat"));
        QVERIFY(rigtest::selectChipInFile(install, QStringLiteral("kq02"), 9));
        install.write(QStringLiteral("icselectend.dat"), copy);
        const QString told = QStringLiteral("%1 selects the chip kq02, but its copy %2 selected kf02: a chip selection "
                                            "was cut short between the two files.\n The selection of %1 is kept: %2 "
                                            "now selects kq02 too.\n")
                                 .arg(install.path(QStringLiteral("icselect.dat")),
                                     install.path(QStringLiteral("icselectend.dat")));
        ScriptedPrompter prompter;
        korvan::RecordingLauncher launcher;
        RigdeskApp app(prompter, launcher);
        app.pkvice->show();
        QCOMPARE(prompter.texts(), QStringList{told});
        QCOMPARE(prompter.last()->caption, korvan::kSelectionPairCaption);
        QCOMPARE(install.read(QStringLiteral("icselectend.dat")), install.read(QStringLiteral("icselect.dat")));
        QCOMPARE(app.state.selectedChipName(), QStringLiteral("kq02"));

        const QByteArray bin = qgetenv("KORVAN_BIN_DIR");
        qputenv("KORVAN_BIN_DIR", QFile::encodeName(korvan::test::programFolder()));
        const auto restore = qScopeGuard([&bin] { qputenv("KORVAN_BIN_DIR", bin); });
        install.write(QStringLiteral("icselectend.dat"), copy);
        prompter.clear();
        app.pkvice->item(QStringLiteral("mainice"))->trigger();
        QCOMPARE(prompter.texts(), QStringList{told});
        QCOMPARE(install.read(QStringLiteral("icselectend.dat")), install.read(QStringLiteral("icselect.dat")));
        QCOMPARE(launcher.starts.size(), 1);
    }

    // An IDE that ICE started and that ends before its window comes up
    // (here a program that ends at once): ICE tells so as soon as it has
    // ended, rather than leaving the user with no IDE and no word.
    void iceTellsAnIdeThatEndedBeforeItsWindowCame()
    {
        TestInstall install;
        const QByteArray bin = qgetenv("KORVAN_BIN_DIR");
        qputenv("KORVAN_BIN_DIR", QFile::encodeName(korvan::test::programFolder()));
        const auto restore = qScopeGuard([&bin] { qputenv("KORVAN_BIN_DIR", bin); });
        // The IDE's start as a process that the test ends, as the IDE's own
        // start ends after its box.
        struct EndingLauncher : korvan::Launcher {
            qint64 pid = 0;
            bool start(const QString&, const QStringList&, const QString&, QString* error,
                korvan::ProcessId* started) override
            {
                if (!QProcess::startDetached(QStringLiteral("sleep"), {QStringLiteral("60")}, QString(), &pid)) {
                    *error = QStringLiteral("sleep: not started");
                    return false;
                }
                *started = korvan::ProcessId::of(pid);
                return true;
            }
        } launcher;
        korvan::ManualClock clock;
        ScriptedPrompter prompter;
        RigdeskApp app(prompter, launcher, clock);
        app.pkvice->show();
        app.pkvice->item(QStringLiteral("mainice"))->trigger();
        QVERIFY(app.windowwait.waiting());
        QVERIFY(launcher.pid > 0);
        QCOMPARE(::kill(pid_t(launcher.pid), SIGKILL), 0);
        // Told once it has ended, before the time a window is given.
        QVERIFY(korvan::test::waitUntil([&] { return !app.windowwait.waiting(); }));
        QCOMPARE(prompter.records.size(), 1);
        QCOMPARE(prompter.last()->caption, QStringLiteral("program ended"));
        QVERIFY2(prompter.last()->text.startsWith(QStringLiteral("The ICE window (process "))
                && prompter.last()->text.contains(QStringLiteral(") ended before its window came up, so it is not open.")),
            qPrintable(prompter.last()->text));
    }

    // The IDE itself, started by ICE and killed at each moment of its
    // start before its window is up: at once; and once its name is on the
    // bus (it is there from before its window, for the programmer to
    // find) while a box of its start-up holds the window back. ICE tells
    // each. One killed after its window came up is no start that failed.
    void iceTellsEveryEarlyEndOfItsIde_data()
    {
        QTest::addColumn<QString>("moment");
        QTest::addColumn<bool>("told");
        QTest::newRow("at once") << "at once" << true;
        QTest::newRow("on the bus, its window held back") << "on the bus" << true;
        QTest::newRow("its window up") << "window up" << false;
    }
    void iceTellsEveryEarlyEndOfItsIde()
    {
        QFETCH(QString, moment);
        QFETCH(bool, told);
        TestInstall install;
        const QByteArray bin = qgetenv("KORVAN_BIN_DIR");
        qputenv("KORVAN_BIN_DIR", QFile::encodeName(korvan::test::programFolder()));
        const auto restore = qScopeGuard([&bin] { qputenv("KORVAN_BIN_DIR", bin); });
        // Damaged window places: the IDE's start-up tells so in a box
        // before its window is shown, and waits there (no one answers it).
        if (moment == QLatin1String("on the bus"))
            install.write(QStringLiteral("icwinpos.dat"), QByteArray("\x01\x02 not places\n"));
        korvan::ManualClock clock;
        ScriptedPrompter prompter;
        RigdeskApp app(prompter, korvan::Launcher::system(), clock);
        app.pkvice->show();
        app.pkvice->item(QStringLiteral("mainice"))->trigger();
        QVERIFY(app.windowwait.waiting());
        const QString ide = korvan::MessageBus::ideCaption();
        const korvan::ProcessId process = app.state.programs.started(ide);
        QVERIFY(!process.isNull());
        const auto end = qScopeGuard([&process] { ::kill(pid_t(process.pid), SIGKILL); });
        if (moment == QLatin1String("on the bus")) {
            QVERIFY(korvan::test::waitUntil([&] { return korvan::MessageBus::exists(ide); }));
            QVERIFY(!korvan::MessageBus::windowUp(ide, process));
            QVERIFY(app.windowwait.waiting());
        } else if (moment == QLatin1String("window up")) {
            QVERIFY(korvan::test::waitUntil([&] { return !app.windowwait.waiting(); }));
            QVERIFY(korvan::MessageBus::windowUp(ide, process));
        }
        QCOMPARE(::kill(pid_t(process.pid), SIGKILL), 0);
        QVERIFY(korvan::test::waitUntil([&] { return !app.windowwait.waiting() && !process.alive(); }));
        QCoreApplication::processEvents();
        QStringList expected;
        if (told)
            expected << QStringLiteral("The ICE window (process %1) ended before its window came up, so it is not open.\n"
                                       " A box of its own said why where it could; the command starts it again.\n")
                            .arg(process.pid);
        QCOMPARE(prompter.texts(), expected);
    }
};

KORVAN_TEST_MAIN(ShellWindowsTest, SelectionWindowTest)
#include "test_rigdesk_shellforms.moc"
