// The programmer's windows as a user sees them on a 1366 x 800 screen with
// this platform's fonts: the chip selection window's "Item Option" page shows
// the start-up chip's options at once and the options of every demo chip
// whole; every other window shown in turn with no label, button, radio
// button, check box, group caption or heading cut and none past the screen.
#include "../shelltestsupport.h"
#include "rigdesk/shell/forms/choosechip.h"

#include "rigdesk/shell/forms/listbox.h"
#include "rigdesk/state/forms/radiogroup.h"
#include "rigdesk/shell/forms/rigdeskapp.h"
#include "rigdesk/shell/forms/tpicselecttop.h"
#include "rigdesk/shell/forms/tpkvice.h"
#include "rigdesk/transfer/forms/tpmainlcd.h"

#include "support/scriptedprompter.h"
#include "shared/forms/mainbars.h"
#include "support/keyboard.h"
#include "shared/forms/qtprompter.h"
#include "shared/messagebus.h"
#include "shared/launcher.h"
#include "shared/forms/windowfit.h"
#include "support/cuttexts.h"
#include "support/recordinglauncher.h"
#include "support/buspeer.h"
#include "support/windowwalk.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>
#include <QTabWidget>
#include <QScopeGuard>
#include <QScreen>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

using namespace rigdesk;
using korvan::ScriptedPrompter;
using korvan::test::TestInstall;

namespace {

using rigtest::clickRow;

} // namespace

class RigdeskTextsFitTest : public QObject {
    Q_OBJECT
private slots:
    void itemOptionPageShowsTheStartUpChip()
    {
        TestInstall install;
        ScriptedPrompter prompter;
        korvan::RecordingLauncher launcher;
        RigdeskApp app(prompter, launcher);
        app.pkvice->show();
        const QByteArray selection = install.read(QStringLiteral("icselect.dat"));
        const QByteArray options = install.read(QStringLiteral("opticselect.dat"));
        app.pkvice->item(QStringLiteral("subselectic"))->trigger();
        Tpicselecttop* w = app.picselecttop.get();
        QCOMPARE(w->pageicselect->currentWidget(), w->icitemsheet);

        // kf02, the chip selected at start, with its options as the option
        // tree holds them; nothing was written.
        korvan::Tree tree;
        QVERIFY(tree.load(install.path(QStringLiteral("opticselect.dat"))));
        const auto place = rigtest::placeOf(install, "kf02", 8);
        korvan::TreeNode* chip = tree.first()->child(place.first)->child(place.second);
        QCOMPARE(chip->text(), QStringLiteral("kf02"));
        QVERIFY(chip->childCount() > 0);
        QCOMPARE(w->optionGroupCount(), chip->childCount());
        for (int j = 0; j < chip->childCount(); ++j) {
            RadioGroup* g = w->optionGroup(j);
            QVERIFY(g);
            QCOMPARE(g->title(), chip->child(j)->text());
            QCOMPARE(g->items().size(), chip->child(j)->childCount());
            QCOMPARE(g->itemIndex(), korvan::chosenChoice(chip->child(j)));
            QVERIFY(g->isVisibleTo(w->itemoptionsheet));
        }
        QCOMPARE(install.read(QStringLiteral("icselect.dat")), selection);
        QCOMPARE(install.read(QStringLiteral("opticselect.dat")), options);

        // The user's first click on a group is taken.
        RadioGroup* first = w->optionGroup(0);
        const int other = first->itemIndex() == 0 ? 1 : 0;
        w->pageicselect->setCurrentWidget(w->itemoptionsheet);
        korvan::test::settle();
        QTest::mouseClick(first->item(other), Qt::LeftButton);
        QCOMPARE(app.selection.optiongroupsbuilt, quint8(1));
        QVERIFY(tree.load(install.path(QStringLiteral("opticselect.dat"))));
        QCOMPARE(korvan::chosenChoice(tree.first()->child(place.first)->child(place.second)->child(0)), other);
    }

    void optionsOfEveryDemoChipAreWhole()
    {
        TestInstall install;
        ScriptedPrompter prompter;
        korvan::RecordingLauncher launcher;
        RigdeskApp app(prompter, launcher);
        app.pkvice->show();
        app.pkvice->item(QStringLiteral("subselectic"))->trigger();
        Tpicselecttop* w = app.picselecttop.get();
        korvan::test::settle();
        QStringList cut = korvan::test::lookAt(w);
        int chips = 0;
        for (int s = 0; s < w->serieslistbox->count(); ++s) {
            w->pageicselect->setCurrentWidget(w->icitemsheet);
            clickRow(w->serieslistbox, s);
            const int bodies = w->bodylistbox->count();
            for (int c = 0; c < bodies; ++c) {
                w->pageicselect->setCurrentWidget(w->icitemsheet);
                korvan::test::settle();
                clickRow(w->bodylistbox, c);
                korvan::test::settle();
                QCOMPARE(w->pageicselect->currentWidget(), w->itemoptionsheet);
                const QString chip = w->bodylistbox->item(c)->text();
                for (const QString& t : korvan::cutTexts(w))
                    cut.append(chip + QStringLiteral(": ") + t);
                if (!w->screen()->availableGeometry().contains(w->frameGeometry()))
                    cut.append(chip + QStringLiteral(": window outside the screen"));
                ++chips;
            }
        }
        QVERIFY(chips > 50);
        QVERIFY(korvan::test::allWhole(cut));
    }

    // Every window of the programmer without a window manager, with an IDE
    // up (its main window maximised, its menu and tool bars at the top):
    // inside the screen, clear of the programmer's bar and of the IDE's
    // bars, and left by Esc; the bar itself by its Exit. (The download
    // window opened at 0,0 over both, and Esc did nothing.)
    void everyWindowOpensClearOfTheBarsAndIsLeftByKey()
    {
        TestInstall install;
        ScriptedPrompter prompter;
        korvan::RecordingLauncher launcher;
        RigdeskApp app(prompter, launcher);
        app.pkvice->show();
        QMainWindow ide;
        ide.setObjectName(QStringLiteral("idestandin"));
        ide.menuBar()->addMenu(QStringLiteral("File"));
        ide.addToolBar(QStringLiteral("run"))->addAction(QStringLiteral("Reset"));
        ide.setCentralWidget(new QWidget);
        ide.showMaximized();
        korvan::setMainWindow(&ide, nullptr);
        korvan::test::settle();
        QVERIFY(korvan::barsOf(&ide).isValid());
        const QStringList faults =
            korvan::test::reachableAndLeft(app.windows(), {{app.pkvice.get(), app.pkvice->item(QStringLiteral("subexit"))}});
        QVERIFY(korvan::test::allWhole(faults));

        // A window left by Esc hands the keyboard back to the bar, where no
        // window manager would: the next Alt reaches its menus.
        ide.hide();
        RigdeskApp::showWindow(app.pkvice.get());
        RigdeskApp::showWindow(app.picselecttop.get());
        QVERIFY(QTest::qWaitForWindowActive(app.picselecttop.get()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        korvan::test::settle();
        QVERIFY(!app.picselecttop->isVisible());
        QCOMPARE(QApplication::activeWindow(), static_cast<QWidget*>(app.pkvice.get()));
    }

    // The programmer as a user starts it, and the IDE started from it by ICE
    // (the built program, on this screen): the IDE opens below the
    // programmer's bar across the screen, and every window of the programmer
    // opened by its item's key, without a window manager, has the keyboard,
    // lies inside the screen and clear of both programs' bars, and Esc gives
    // the keyboard back to a window of the programmer. The programmer's bar
    // keeps its place. Then the keyboard comes back to the bar when another
    // program (whose last window closed) hands it over on the bus.
    void everyWindowOpensByItsKeyWithTheKeyboard()
    {
        TestInstall install;
        const QString bin = korvan::test::programFolder();
        const auto endIde = qScopeGuard([&] {
            rigtest::endProcesses(rigtest::programProcesses(bin + QStringLiteral("/emudesk"), install.home()));
        });
        const QByteArray binBefore = qgetenv("KORVAN_BIN_DIR");
        qputenv("KORVAN_BIN_DIR", QFile::encodeName(bin));
        const auto restore = qScopeGuard([&binBefore] { qputenv("KORVAN_BIN_DIR", binBefore); });
        ScriptedPrompter prompter;
        RigdeskApp app(prompter, korvan::Launcher::system());
        RigdeskApp::showWindow(app.pkvice.get());
        QVERIFY(QTest::qWaitForWindowActive(app.pkvice.get()));
        const QPoint barAt = app.pkvice->pos();
        const QRect bar = korvan::barsOf(app.pkvice.get());
        const QRect avail = app.pkvice->screen()->availableGeometry();

        app.pkvice->item(QStringLiteral("mainice"))->trigger();
        QVERIFY(rigtest::ideProcess(app) > 0);
        QList<QRect> others;
        QVERIFY(korvan::test::waitUntil([&] {
            others = korvan::MessageBus::barsOfOthers();
            return others.size() == 1;
        }));
        const QRect ide = others.first();
        QVERIFY2(!ide.intersects(bar) && ide.top() > bar.bottom(), qPrintable(QStringLiteral("%1,%2 %3x%4")
                .arg(ide.x()).arg(ide.y()).arg(ide.width()).arg(ide.height())));
        QCOMPARE(ide.left(), avail.left());
        QCOMPARE(ide.width(), avail.width());
        QVERIFY2(prompter.records.isEmpty(), qPrintable(prompter.texts().join(QLatin1Char('|'))));
        RigdeskApp::showWindow(app.pkvice.get());
        QVERIFY(QTest::qWaitForWindowActive(app.pkvice.get()));

        QList<QAction*> commands;
        for (const char* name : {"subselectic", "maindownload", "mainlcd", "romtooptandobj",
                 "subsupervisorforiceordownload", "subsettingdir", "subviewwatch", "subabout", "subreadme",
                 "subconnector", "objandopttorom"})
            commands.append(app.pkvice->item(QString::fromLatin1(name)));
        const QStringList faults = korvan::test::openedByCommands(commands, [&app] { return app.windows(); });
        QVERIFY(korvan::test::allWhole(faults));
        QCOMPARE(app.pkvice->pos(), barAt);
        // (Each window was kept clear of the IDE's bars as the IDE told them.)
        QCOMPARE(korvan::MessageBus::barsOfOthers(), QList<QRect>{ide});

        // Another program's last window closed: the bar takes the keyboard
        // (meanwhile a window that is none of the programmer's had it).
        QWidget elsewhere(nullptr, Qt::SplashScreen);
        elsewhere.show();
        elsewhere.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
        // (The programs whose main window has bars answer on this caption.)
        korvan::test::BusPeer other(QStringLiteral("korvan main window bars"));
        QVERIFY(other.connected());
        QVERIFY(other.ask(2));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), static_cast<QWidget*>(app.pkvice.get()),
            korvan::test::kHangBoundMs);
    }

    // Upload LCD for a chip whose mask-option file is missing: the window
    // opens, then the box saying so; once the box is answered (Enter, as a
    // user does) the keyboard is in the window it came after, not in the
    // bar that ran the command.
    void aBoxAfterAnOpeningHandsTheKeyboardToTheWindowOpened()
    {
        TestInstall install;
        QVERIFY(rigtest::selectChipInFile(install, QStringLiteral("kw03"), 67));
        korvan::RecordingLauncher launcher;
        RigdeskApp app(korvan::QtPrompter::instance(), launcher);
        RigdeskApp::showWindow(app.pkvice.get());
        QVERIFY(QTest::qWaitForWindowActive(app.pkvice.get()));
        QString caption;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, &answer, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            caption = box->windowTitle();
            answer.stop();
            QTest::keyClick(box, Qt::Key_Return);
        });
        answer.start(1);
        app.pkvice->item(QStringLiteral("mainlcd"))->trigger();
        QCOMPARE(caption, QStringLiteral("open file not found"));
        QWidget* lcd = app.pmainlcd.get();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), lcd, korvan::test::kHangBoundMs);
        // Esc there asks whether to leave it (Enter leaves).
        answer.start(1);
        QVERIFY(korvan::test::pressKey(Qt::Key_Escape));
        QCOMPARE(caption, QStringLiteral("confirm for leaving LCD "));
        QVERIFY(!lcd->isVisible());
    }

    void everyWindowShowsItsTextsWhole()
    {
        TestInstall install;
        ScriptedPrompter prompter;
        korvan::RecordingLauncher launcher;
        RigdeskApp app(prompter, launcher);
        app.pkvice->show();
        korvan::test::settle();
        const QStringList cut = korvan::test::lookAtAll(app.windows());
        QVERIFY(korvan::test::allWhole(cut));
    }
};

KORVAN_WINDOW_TEST_MAIN(RigdeskTextsFitTest)
#include "test_rigdesk_textsfit.moc"
